// The application's style keeps the line-edit frames and one-line texts it
// draws: drawn so, they look as the style draws them itself, over the states
// that matter (enabled, disabled, focused, read-only, in an inactive window,
// coloured by the program, right to left), for texts cut short, empty, on
// two lines, with a mnemonic, bold and underlined, and in a window of the
// layer's own gadgets.
#include "GuiEnv.h"
#include "GuiTestEnv.h"
#include "TempHome.h"
#include "TestFonts.h"
#include "platform/gui/GuiFontFiles.h"
#include "platform/gui/internal/GuiInternal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// How far two pictures of one size differ: the pixels that differ and the
// largest difference of a channel among them.
struct tyDifference {
  int nPixels = 0, nLargest = 0, nFirstX = -1, nFirstY = -1;
};

tyDifference differenceOf(const QImage& a, const QImage& b) {
  tyDifference d;
  if (a == b) return d;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (p == q) continue;
      if (d.nPixels++ == 0) {
        d.nFirstX = x;
        d.nFirstY = y;
      }
      for (const int n : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
        d.nLargest = std::max(d.nLargest, std::abs(n));
    }
  return d;
}

// The tests' font at the size the window layer's captions use.
QFont testFont() {
  QFont f(QString::fromStdString(jixtest::testFontFamily()));
  f.setPointSize(10);
  return f;
}

// Each drawing from what was kept the same to the pixel as the style's.
void expectAlike(std::initializer_list<std::pair<const QImage*, const QImage*>> drawings) {
  for (const auto& [kept, by] : drawings) {
    const tyDifference d = differenceOf(*kept, *by);
    EXPECT_EQ(d.nPixels, 0) << "first at " << d.nFirstX << "," << d.nFirstY << ", by up to " << d.nLargest;
  }
}

int pixelsUnlike(const QImage& a, QRgb background) {
  int n = 0;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++) n += a.pixel(x, y) != background ? 1 : 0;
  return n;
}

class GuiKeptDrawing : public ::testing::Test {
protected:
  static QStyle* app() { return QApplication::style(); }
  // The base style on its own: what the application's style draws with
  // nothing kept.
  static QStyle* reference() {
    static std::unique_ptr<QStyle> s;
    if (!s) {
      const auto* proxy = dynamic_cast<const QProxyStyle*>(app());
      if (proxy) s.reset(QStyleFactory::create(proxy->baseStyle()->name()));
    }
    return s.get();
  }
  void SetUp() override {
    const auto* proxy = dynamic_cast<const QProxyStyle*>(app());
    ASSERT_NE(proxy, nullptr) << "the application's style keeps what it draws";
    ASSERT_EQ(proxy->baseStyle()->name().toLower().toStdString(), "fusion");
    ASSERT_NE(reference(), nullptr);
    // Each test counts what it had kept from nothing.
    guiint::forgetKeptStyleDrawings();
  }

  // The program's own colour scheme: dark panels, light text, an orange
  // selection.
  static QPalette colourScheme() {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(0x30, 0x34, 0x3a));
    p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe0));
    p.setColor(QPalette::Base, QColor(0x1c, 0x20, 0x24));
    p.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Highlight, QColor(0xe0, 0x80, 0x20));
    p.setColor(QPalette::Button, QColor(0x40, 0x44, 0x4c));
    p.setColor(QPalette::ButtonText, QColor(0xff, 0xe0, 0xa0));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    return p;
  }
};

// A line edit's frame and panel, drawn from the kept picture of its frame,
// against the style's own drawing, over the states, palettes, sizes,
// directions and backgrounds that matter. Inside its edge the picture is
// opaque and drawn as on the screen, so it is the same to the pixel; on its
// edge the outline's antialiased corners are blended into the picture's
// transparency and then over what lies beneath, where the style blends them
// straight over it, and the two round apart: two pixels a corner may differ
// by one level of a channel (seen over a dark background), never more.
TEST_F(GuiKeptDrawing, LineEditFramesLookAsTheStyleDrawsThem) {
  const struct {
    const char* sName;
    QStyle::State state;
  } kStates[] = {
      {"enabled", QStyle::State_Enabled | QStyle::State_Active},
      {"disabled", QStyle::State_Active},
      {"focused", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus},
      {"focused by key", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus |
                              QStyle::State_KeyboardFocusChange},
      {"read-only", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_ReadOnly},
      {"inactive window", QStyle::State_Enabled},
  };
  const struct {
    const char* sName;
    QPalette palette;
  } kPalettes[] = {{"default colours", QApplication::palette()}, {"colour scheme", colourScheme()}};
  const QSize kSizes[] = {{120, 22}, {37, 19}, {260, 30}};
  const QRgb kBackgrounds[] = {QApplication::palette().color(QPalette::Window).rgb(), qRgb(0xc0, 0xe0, 0xff),
                               qRgb(0x30, 0x34, 0x3a)};
  int nCases = 0, nOffByOne = 0;
  for (const auto& st : kStates)
    for (const auto& pal : kPalettes)
      for (const QSize size : kSizes)
        for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft})
          for (const QRgb back : kBackgrounds) {
            SCOPED_TRACE(std::string(st.sName) + ", " + pal.sName + ", " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()) + (dir == Qt::RightToLeft ? ", right to left" : "") +
                         ", background " + std::to_string(back));
            auto draw = [&](QStyle* style) {
              QImage image(size + QSize(10, 8), QImage::Format_ARGB32_Premultiplied);
              image.fill(back);
              QPainter p(&image);
              p.translate(3, 2);
              QStyleOptionFrame o;
              o.rect = QRect(QPoint(0, 0), size);
              o.state = st.state;
              o.direction = dir;
              o.palette = pal.palette;
              o.palette.setCurrentColorGroup(!(st.state & QStyle::State_Enabled) ? QPalette::Disabled
                                             : st.state & QStyle::State_Active   ? QPalette::Active
                                                                                 : QPalette::Inactive);
              o.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, nullptr);
              style->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, nullptr);
              return image;
            };
            const QImage byStyle = draw(reference());
            const QImage first = draw(app()), again = draw(app());
            ASSERT_GT(pixelsUnlike(byStyle, back), size.width() + size.height()) << "a frame and panel are drawn";
            for (const QImage* kept : {&first, &again}) {
              const tyDifference d = differenceOf(*kept, byStyle);
              EXPECT_LE(d.nLargest, 1) << d.nPixels << " pixels differ, first at " << d.nFirstX << "," << d.nFirstY;
              EXPECT_LE(d.nPixels, 8) << "first at " << d.nFirstX << "," << d.nFirstY;
              nOffByOne += d.nPixels;
            }
            nCases++;
          }
  EXPECT_GT(guiint::keptStyleDrawings(), 0u) << "the panels were drawn from kept pictures";
  RecordProperty("off_by_one_pixels", nOffByOne);
  RecordProperty("cases", nCases);
}

// A frame filled as the rectangles of its lines against the style's own
// drawing, to the pixel: each shape and shadow, line widths and middle line
// widths, sizes from the smallest kept to a whole panel, the states and
// colours that matter, right to left, and painters that smooth their lines
// or are clipped inside the frame.
TEST_F(GuiKeptDrawing, FramesLookAsTheStyleDrawsThem) {
  const struct {
    const char* sName;
    QFrame::Shape shape;
  } kShapes[] = {{"no frame", QFrame::NoFrame}, {"box", QFrame::Box},           {"panel", QFrame::Panel},
                 {"win panel", QFrame::WinPanel}, {"styled panel", QFrame::StyledPanel},
                 {"horizontal line", QFrame::HLine}, {"vertical line", QFrame::VLine}};
  const struct {
    const char* sName;
    QStyle::State state;
  } kShadows[] = {{"plain", QStyle::State_None}, {"raised", QStyle::State_Raised}, {"sunken", QStyle::State_Sunken}};
  const struct {
    const char* sName;
    QStyle::State state;
  } kStates[] = {{"enabled", QStyle::State_Enabled | QStyle::State_Active},
                 {"disabled", QStyle::State_Active},
                 {"focused", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus},
                 {"inactive window", QStyle::State_Enabled}};
  const struct {
    const char* sName;
    QPalette palette;
  } kPalettes[] = {{"default colours", QApplication::palette()}, {"colour scheme", colourScheme()}};
  const struct {
    int nLine, nMidLine;
  } kWidths[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {3, 2}};
  const QSize kSizes[] = {{400, 260}, {120, 22}, {13, 40}, {7, 7}, {3, 90}};
  const QRgb back = qRgb(0xc0, 0xe0, 0xff);
  int nCases = 0;
  for (const auto& shape : kShapes)
    for (const auto& shadow : kShadows)
      for (const auto& st : kStates)
        for (const auto& pal : kPalettes)
          for (const auto& width : kWidths)
            for (const QSize size : kSizes)
              for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
                SCOPED_TRACE(std::string(shape.sName) + ", " + shadow.sName + ", " + st.sName + ", " + pal.sName +
                             ", lines " + std::to_string(width.nLine) + "/" + std::to_string(width.nMidLine) + ", " +
                             std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             (dir == Qt::RightToLeft ? ", right to left" : ""));
                bool bSmooth = false, bClipped = false;
                auto draw = [&](QStyle* style) {
                  QImage image(size + QSize(10, 8), QImage::Format_ARGB32_Premultiplied);
                  image.fill(back);
                  QPainter p(&image);
                  p.translate(3, 2);
                  p.setRenderHint(QPainter::Antialiasing, bSmooth);
                  if (bClipped) p.setClipRect(QRect(1, 2, size.width() / 2, size.height() - 3));
                  QStyleOptionFrame o;
                  o.rect = QRect(QPoint(0, 0), size);
                  o.state = st.state | shadow.state;
                  o.direction = dir;
                  o.palette = pal.palette;
                  o.palette.setCurrentColorGroup(!(st.state & QStyle::State_Enabled) ? QPalette::Disabled
                                                 : st.state & QStyle::State_Active   ? QPalette::Active
                                                                                     : QPalette::Inactive);
                  o.frameShape = shape.shape;
                  o.lineWidth = width.nLine;
                  o.midLineWidth = width.nMidLine;
                  style->drawControl(QStyle::CE_ShapedFrame, &o, &p, nullptr);
                  return image;
                };
                const QImage byStyle = draw(reference());
                const QImage first = draw(app()), again = draw(app());
                bSmooth = true;
                const QImage byStyleSmooth = draw(reference()), smooth = draw(app());
                bSmooth = false;
                bClipped = true;
                const QImage byStyleClipped = draw(reference()), clipped = draw(app());
                expectAlike({{&first, &byStyle}, {&again, &byStyle}, {&smooth, &byStyleSmooth},
                             {&clipped, &byStyleClipped}});
                nCases++;
              }
  EXPECT_GT(guiint::keptStyleDrawings(), 0u) << "frames were filled as the rectangles of their lines";
  RecordProperty("cases", nCases);
}

// Which frames are filled as the rectangles of their lines and which the
// style draws itself: the common frames of panels and boxed captions are
// filled, lines, smoothing painters and frames too small to hold their
// lines with a middle between are left to it.
TEST_F(GuiKeptDrawing, FramesOfStraightEdgesAreFilledAndOthersLeftToTheStyle) {
  const struct {
    const char* sName;
    QFrame::Shape shape;
    int nLine;
    QSize size;
    bool bSmooth;
    bool bKept;
  } kCases[] = {
      {"a boxed caption", QFrame::Box, 1, {140, 20}, false, true},
      {"a styled panel", QFrame::StyledPanel, 1, {300, 200}, false, true},
      {"a raised panel", QFrame::Panel, 2, {300, 200}, false, true},
      {"a horizontal line", QFrame::HLine, 1, {300, 3}, false, false},
      {"no frame", QFrame::NoFrame, 1, {300, 200}, false, false},
      {"smoothed", QFrame::Box, 1, {140, 20}, true, false},
      {"too small", QFrame::Box, 2, {10, 20}, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sName);
    QImage image(320, 220, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, c.bSmooth);
    QStyleOptionFrame o;
    o.rect = QRect(QPoint(0, 0), c.size);
    o.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised;
    o.palette = QApplication::palette();
    o.frameShape = c.shape;
    o.lineWidth = c.nLine;
    const size_t nBefore = guiint::keptStyleDrawings();
    app()->drawControl(QStyle::CE_ShapedFrame, &o, &p, nullptr);
    EXPECT_EQ(guiint::keptStyleDrawings(), nBefore + (c.bKept ? 1 : 0));
  }
}

// A scroll bar drawn from its kept picture against the style's own drawing,
// to the pixel: both ways, long and short, at either end and in between, an
// empty range, each part hovered or pressed, disabled, right to left, in the
// program's colours.
TEST_F(GuiKeptDrawing, ScrollBarsLookAsTheStyleDrawsThem) {
  const struct {
    const char* sName;
    QStyle::State state;
    QStyle::SubControls active;
  } kStates[] = {
      {"at rest", QStyle::State_Enabled | QStyle::State_Active, QStyle::SC_None},
      {"disabled", QStyle::State_Active, QStyle::SC_None},
      {"slider hovered", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver,
       QStyle::SC_ScrollBarSlider},
      {"slider pressed", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken,
       QStyle::SC_ScrollBarSlider},
      {"down arrow pressed", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken,
       QStyle::SC_ScrollBarAddLine},
      {"up arrow hovered", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver,
       QStyle::SC_ScrollBarSubLine},
      {"inactive window", QStyle::State_Enabled, QStyle::SC_None},
  };
  const struct {
    const char* sName;
    int nMinimum, nMaximum, nPage, nPosition;
  } kRanges[] = {{"at the start", 0, 100, 10, 0}, {"in between", 0, 100, 10, 37}, {"at the end", 0, 100, 10, 100},
                 {"an empty range", 0, 0, 10, 0}, {"a long list", 0, 5000, 20, 4321}};
  const struct {
    const char* sName;
    QPalette palette;
  } kPalettes[] = {{"default colours", QApplication::palette()}, {"colour scheme", colourScheme()}};
  int nCases = 0;
  for (const Qt::Orientation orient : {Qt::Vertical, Qt::Horizontal})
    for (const int nLength : {240, 50})
      for (const auto& st : kStates)
        for (const auto& range : kRanges)
          for (const auto& pal : kPalettes)
            for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
              if (orient == Qt::Vertical && dir == Qt::RightToLeft) continue;
              SCOPED_TRACE(std::string(orient == Qt::Vertical ? "vertical " : "horizontal ") +
                           std::to_string(nLength) + ", " + st.sName + ", " + range.sName + ", " + pal.sName +
                           (dir == Qt::RightToLeft ? ", right to left" : ""));
              // Drawn for a scroll bar widget of its size, clipped to it as
              // the widget's drawing is.
              const QSize size = orient == Qt::Vertical ? QSize(16, nLength) : QSize(nLength, 16);
              QScrollBar bar(orient);
              bar.resize(size);
              bool bClip = true, bSmooth = false;
              auto draw = [&](QStyle* style) {
                QImage image(size + QSize(8, 6), QImage::Format_ARGB32_Premultiplied);
                image.fill(qRgb(0x80, 0x20, 0x20));
                QPainter p(&image);
                p.translate(4, 3);
                if (bClip) p.setClipRect(QRect(QPoint(0, 0), size));
                p.setRenderHint(QPainter::Antialiasing, bSmooth);
                QStyleOptionSlider o;
                o.rect = QRect(QPoint(0, 0), size);
                o.state = st.state | (orient == Qt::Horizontal ? QStyle::State_Horizontal : QStyle::State_None);
                o.direction = dir;
                o.palette = pal.palette;
                o.palette.setCurrentColorGroup(!(st.state & QStyle::State_Enabled) ? QPalette::Disabled
                                               : st.state & QStyle::State_Active   ? QPalette::Active
                                                                                   : QPalette::Inactive);
                o.orientation = orient;
                o.minimum = range.nMinimum;
                o.maximum = range.nMaximum;
                o.pageStep = range.nPage;
                o.singleStep = 1;
                o.sliderPosition = o.sliderValue = range.nPosition;
                o.subControls = QStyle::SC_All;
                o.activeSubControls = st.active;
                style->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, &bar);
                return image;
              };
              const QImage byStyle = draw(reference());
              const QImage first = draw(app()), again = draw(app());
              // And by a painter that smooths its lines.
              bSmooth = true;
              const QImage byStyleSmooth = draw(reference()), smooth = draw(app());
              bSmooth = false;
              // And drawn unclipped for a scroll bar widget of another size,
              // where the style draws beyond the rectangle.
              bar.resize(size + QSize(1, 1));
              bClip = false;
              const QImage byStyleElsewhere = draw(reference()), elsewhere = draw(app());
              expectAlike({{&first, &byStyle}, {&again, &byStyle}, {&smooth, &byStyleSmooth},
                           {&elsewhere, &byStyleElsewhere}});
              nCases++;
            }
  EXPECT_GT(guiint::keptStyleDrawings(), 0u) << "the scroll bars were drawn from kept pictures";
  RecordProperty("cases", nCases);
}

// Push buttons, tool buttons and combo boxes, their panels drawn from kept
// pictures, against the style's own drawing, to the pixel: at rest,
// disabled, hovered, pressed, checked, focused by the mouse and by the key,
// in an inactive window; default, flat and menu buttons, raised and
// auto-raised tool buttons, editable and frameless combo boxes; in the
// program's colours and right to left. An editable combo box holds a
// line-edit panel, whose corners may differ by one level, as such a panel
// does on its own.
TEST_F(GuiKeptDrawing, ButtonsAndComboBoxesLookAsTheStyleDrawsThem) {
  const struct {
    const char* sName;
    QStyle::State state;
    QStyle::SubControls active;
  } kStates[] = {
      {"at rest", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised, QStyle::SC_None},
      {"disabled", QStyle::State_Active | QStyle::State_Raised, QStyle::SC_None},
      {"hovered", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised | QStyle::State_MouseOver,
       QStyle::SC_ToolButton},
      {"pressed", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken, QStyle::SC_ToolButton},
      {"checked", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_On, QStyle::SC_None},
      {"focused", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised | QStyle::State_HasFocus,
       QStyle::SC_None},
      {"focused by key",
       QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised | QStyle::State_HasFocus |
           QStyle::State_KeyboardFocusChange,
       QStyle::SC_None},
      {"inactive window", QStyle::State_Enabled | QStyle::State_Raised, QStyle::SC_None},
  };
  const struct {
    const char* sName;
    QPalette palette;
  } kPalettes[] = {{"default colours", QApplication::palette()}, {"colour scheme", colourScheme()}};
  const QSize kSizes[] = {{96, 26}, {30, 22}, {140, 40}};
  enum tyKind { PUSH, DEFAULT_PUSH, FLAT_PUSH, MENU_PUSH, TOOL, AUTO_RAISED_TOOL, COMBO, EDITABLE_COMBO, FRAMELESS_COMBO };
  const struct {
    const char* sName;
    tyKind kind;
  } kKinds[] = {{"push button", PUSH},          {"default push button", DEFAULT_PUSH},
                {"flat push button", FLAT_PUSH}, {"menu push button", MENU_PUSH},
                {"tool button", TOOL},           {"auto-raised tool button", AUTO_RAISED_TOOL},
                {"combo box", COMBO},            {"editable combo box", EDITABLE_COMBO},
                {"frameless combo box", FRAMELESS_COMBO}};
  const QFont font = testFont();
  int nCases = 0;
  for (const auto& kind : kKinds)
    for (const auto& st : kStates)
      for (const auto& pal : kPalettes)
        for (const QSize size : kSizes)
          for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(std::string(kind.sName) + ", " + st.sName + ", " + pal.sName + ", " +
                         std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                         (dir == Qt::RightToLeft ? ", right to left" : ""));
            auto draw = [&](QStyle* style) {
              QImage image(size + QSize(10, 8), QImage::Format_ARGB32_Premultiplied);
              image.fill(qRgb(0xc0, 0xe0, 0xff));
              QPainter p(&image);
              p.setFont(font);
              p.translate(4, 3);
              auto init = [&](QStyleOption& o) {
                o.rect = QRect(QPoint(0, 0), size);
                o.state = st.state;
                o.direction = dir;
                o.palette = pal.palette;
                o.palette.setCurrentColorGroup(!(st.state & QStyle::State_Enabled) ? QPalette::Disabled
                                               : st.state & QStyle::State_Active   ? QPalette::Active
                                                                                   : QPalette::Inactive);
                o.fontMetrics = QFontMetrics(font);
              };
              switch (kind.kind) {
                case PUSH: case DEFAULT_PUSH: case FLAT_PUSH: case MENU_PUSH: {
                  QStyleOptionButton o;
                  init(o);
                  o.text = QStringLiteral("Play");
                  o.features = kind.kind == DEFAULT_PUSH ? QStyleOptionButton::DefaultButton
                               : kind.kind == FLAT_PUSH  ? QStyleOptionButton::Flat
                               : kind.kind == MENU_PUSH  ? QStyleOptionButton::HasMenu
                                                         : QStyleOptionButton::None;
                  style->drawControl(QStyle::CE_PushButton, &o, &p, nullptr);
                  break;
                }
                case TOOL: case AUTO_RAISED_TOOL: {
                  QStyleOptionToolButton o;
                  init(o);
                  if (kind.kind == AUTO_RAISED_TOOL) o.state |= QStyle::State_AutoRaise;
                  o.text = QStringLiteral("Go");
                  o.toolButtonStyle = Qt::ToolButtonTextOnly;
                  o.subControls = QStyle::SC_ToolButton;
                  o.activeSubControls = st.active;
                  o.font = font;
                  style->drawComplexControl(QStyle::CC_ToolButton, &o, &p, nullptr);
                  break;
                }
                case COMBO: case EDITABLE_COMBO: case FRAMELESS_COMBO: {
                  QStyleOptionComboBox o;
                  init(o);
                  o.editable = kind.kind == EDITABLE_COMBO;
                  o.frame = kind.kind != FRAMELESS_COMBO;
                  o.currentText = QStringLiteral("Fade out");
                  o.subControls = QStyle::SC_All;
                  o.activeSubControls = st.active == QStyle::SC_None ? QStyle::SC_None : QStyle::SC_ComboBoxArrow;
                  style->drawComplexControl(QStyle::CC_ComboBox, &o, &p, nullptr);
                  style->drawControl(QStyle::CE_ComboBoxLabel, &o, &p, nullptr);
                  break;
                }
              }
              return image;
            };
            const QImage byStyle = draw(reference());
            const QImage first = draw(app()), again = draw(app());
            const bool bPanelInside = kind.kind == EDITABLE_COMBO;
            for (const QImage* kept : {&first, &again}) {
              const tyDifference d = differenceOf(*kept, byStyle);
              EXPECT_LE(d.nLargest, bPanelInside ? 1 : 0) << "first at " << d.nFirstX << "," << d.nFirstY;
              EXPECT_LE(d.nPixels, bPanelInside ? 8 : 0) << "first at " << d.nFirstX << "," << d.nFirstY
                                                         << ", by up to " << d.nLargest;
            }
            nCases++;
          }
  EXPECT_GT(guiint::keptStyleDrawings(), 0u) << "the panels were drawn from kept pictures";
  RecordProperty("cases", nCases);
}

// Which button panels and combo boxes are drawn from kept pictures: the
// common ones are, and a flat button and a combo box focused by the key are
// left to the style. A combo box keeps its own picture and the button panel
// the style draws within it.
TEST_F(GuiKeptDrawing, ButtonPanelsAndComboBoxesAreKeptAndOthersLeftToTheStyle) {
  const QStyle::State kAtRest = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised;
  const struct {
    const char* sName;
    bool bCombo;
    QStyleOptionButton::ButtonFeatures features;
    QStyle::State state;
    size_t nKept;
  } kCases[] = {
      {"a button", false, QStyleOptionButton::None, kAtRest, 1},
      {"a default button", false, QStyleOptionButton::DefaultButton, kAtRest, 1},
      {"a flat button", false, QStyleOptionButton::Flat, kAtRest, 0},
      {"a combo box", true, QStyleOptionButton::None, kAtRest, 2},
      {"a combo box focused by the mouse", true, QStyleOptionButton::None, kAtRest | QStyle::State_HasFocus, 2},
      {"a combo box focused by the key", true, QStyleOptionButton::None,
       kAtRest | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sName);
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    const size_t nBefore = guiint::keptStyleDrawings();
    if (c.bCombo) {
      QStyleOptionComboBox o;
      o.rect = QRect(0, 0, 100, 24);
      o.state = c.state;
      o.palette = QApplication::palette();
      o.subControls = QStyle::SC_All;
      app()->drawComplexControl(QStyle::CC_ComboBox, &o, &p, nullptr);
    } else {
      QStyleOptionButton o;
      o.rect = QRect(0, 0, 100, 24);
      o.state = c.state;
      o.palette = QApplication::palette();
      o.features = c.features;
      app()->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, &p, nullptr);
    }
    EXPECT_EQ(guiint::keptStyleDrawings(), nBefore + c.nKept);
  }
}

// A palette changed in place between two drawings, and a second palette of
// the same colours: each panel, frame and scroll bar is drawn in the colours
// it is given, as the style draws it, and the same colours in another
// palette draw from what was kept for the first.
TEST_F(GuiKeptDrawing, KeptDrawingsFollowTheirPalettesColours) {
  QScrollBar bar(Qt::Horizontal);
  const QSize size(140, 24);
  bar.resize(size);
  const struct {
    const char* sName;
    std::function<void(QStyle*, QPainter&, const QPalette&)> draw;
    int nOffByOne;
  } kKinds[] = {
      {"line-edit panel",
       [&](QStyle* style, QPainter& p, const QPalette& pal) {
         QStyleOptionFrame o;
         o.rect = QRect(QPoint(0, 0), size);
         o.state = QStyle::State_Enabled | QStyle::State_Active;
         o.palette = pal;
         o.lineWidth = 1;
         style->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, nullptr);
       },
       8},
      {"box frame",
       [&](QStyle* style, QPainter& p, const QPalette& pal) {
         QStyleOptionFrame o;
         o.rect = QRect(QPoint(0, 0), size);
         o.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken;
         o.palette = pal;
         o.frameShape = QFrame::Box;
         o.lineWidth = 1;
         o.midLineWidth = 1;
         style->drawControl(QStyle::CE_ShapedFrame, &o, &p, nullptr);
       },
       0},
      {"scroll bar",
       [&](QStyle* style, QPainter& p, const QPalette& pal) {
         QStyleOptionSlider o;
         o.rect = QRect(QPoint(0, 0), size);
         o.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Horizontal;
         o.palette = pal;
         o.orientation = Qt::Horizontal;
         o.maximum = 100;
         o.pageStep = 10;
         o.sliderPosition = o.sliderValue = 30;
         o.subControls = QStyle::SC_All;
         style->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, &bar);
       },
       0},
  };
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.sName);
    auto draw = [&](QStyle* style, const QPalette& pal) {
      QImage image(size, QImage::Format_ARGB32_Premultiplied);
      image.fill(qRgb(0x30, 0x34, 0x3a));
      QPainter p(&image);
      kind.draw(style, p, pal);
      return image;
    };
    QPalette pal = QApplication::palette();
    const QImage before = draw(app(), pal);
    EXPECT_LE(differenceOf(before, draw(reference(), pal)).nPixels, kind.nOffByOne);
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::Dark, QPalette::Shadow,
          QPalette::Light, QPalette::Mid, QPalette::Midlight, QPalette::Highlight})
      pal.setColor(role, QColor(0xe0, 0x40 + int(role) * 9, 0x30));
    const QImage byStyle = draw(reference(), pal);
    ASSERT_GT(differenceOf(before, byStyle).nPixels, 0) << "the new colours draw it otherwise";
    const QImage after = draw(app(), pal);
    const tyDifference d = differenceOf(after, byStyle);
    EXPECT_LE(d.nLargest, 1) << "first at " << d.nFirstX << "," << d.nFirstY;
    EXPECT_LE(d.nPixels, kind.nOffByOne) << "first at " << d.nFirstX << "," << d.nFirstY;
    // The same colours, set one by one in a palette of their own.
    QPalette same;
    for (int g = 0; g < QPalette::NColorGroups; g++)
      for (int r = 0; r < QPalette::NColorRoles; r++)
        same.setBrush(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                      pal.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
    ASSERT_NE(same.cacheKey(), pal.cacheKey());
    const size_t nKept = guiint::keptStyleDrawings();
    EXPECT_EQ(differenceOf(draw(app(), same), after).nPixels, 0);
    EXPECT_EQ(guiint::keptStyleDrawings(), nKept) << "the same colours are drawn from what was kept";
  }
}

// A scroll bar is kept at each position it is drawn at: scrolled through a
// long list, what is kept stays within its memory, and each position is
// still drawn as the style draws it.
TEST_F(GuiKeptDrawing, AScrollBarScrolledThroughALongListKeepsLittleMemory) {
  const QSize size(16, 2000);  // 128 KB a picture
  QScrollBar bar(Qt::Vertical);
  bar.resize(size);
  auto draw = [&](QStyle* style, int nPosition) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(0x80, 0x20, 0x20));
    QPainter p(&image);
    QStyleOptionSlider o;
    o.initFrom(&bar);
    o.rect = QRect(QPoint(0, 0), size);
    o.orientation = Qt::Vertical;
    o.minimum = 0;
    o.maximum = 5000;
    o.pageStep = 20;
    o.singleStep = 1;
    o.sliderPosition = o.sliderValue = nPosition;
    o.subControls = QStyle::SC_All;
    style->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, &bar);
    return image;
  };
  qint64 nMost = 0;
  for (int nPosition = 0; nPosition <= 5000; nPosition += 25) {  // 201 positions, 25 MB of pictures
    const QImage kept = draw(app(), nPosition);
    nMost = std::max(nMost, guiint::keptStyleDrawingBytes());
    if (nPosition % 1000 == 0) {
      const tyDifference d = differenceOf(kept, draw(reference(), nPosition));
      EXPECT_EQ(d.nPixels, 0) << "at " << nPosition << ": first at " << d.nFirstX << "," << d.nFirstY;
    }
  }
  EXPECT_GT(nMost, 0) << "the scroll bar was drawn from kept pictures";
  EXPECT_LE(nMost, qint64(8) << 20) << "the kept pictures hold " << nMost << " bytes";
}

// A scroll area's scroll bars, in a dark area and a light one, each look as
// the style draws them: the style may read the colour a scroll bar is set
// against from the area it serves rather than from the scroll bar.
TEST_F(GuiKeptDrawing, AScrollAreasScrollBarLooksAsTheStyleDrawsIt) {
  for (const QColor base : {QColor(0x20, 0x22, 0x28), QColor(0xff, 0xff, 0xf0)}) {
    SCOPED_TRACE(base.name().toStdString());
    QScrollArea area;
    QPalette pal = area.palette();
    pal.setColor(QPalette::Base, base);
    area.setPalette(pal);
    area.resize(200, 150);
    auto* inner = new QWidget;
    inner->resize(400, 900);
    area.setWidget(inner);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.verticalScrollBar()->setValue(300);
    // The scroll bars in the same colours whatever the area's: only the
    // colour they are set against differs.
    QPalette own = QApplication::palette();
    for (int g = 0; g < QPalette::NColorGroups; g++)
      for (int r = 0; r < QPalette::NColorRoles; r++)
        own.setBrush(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                     own.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
    for (QScrollBar* bar : {area.verticalScrollBar(), area.horizontalScrollBar()}) bar->setPalette(own);
    area.ensurePolished();
    area.show();
    for (QScrollBar* bar : {area.verticalScrollBar(), area.horizontalScrollBar()}) {
      bar->ensurePolished();
      const QImage kept = bar->grab().toImage();
      bar->setStyle(reference());
      const QImage byStyle = bar->grab().toImage();
      bar->setStyle(nullptr);
      ASSERT_EQ(kept.size(), byStyle.size());
      ASSERT_FALSE(kept.isNull());
      const tyDifference d = differenceOf(kept, byStyle);
      EXPECT_EQ(d.nPixels, 0) << "first at " << d.nFirstX << "," << d.nFirstY << ", by up to " << d.nLargest;
    }
    area.hide();
  }
  EXPECT_GT(guiint::keptStyleDrawings(), 0u) << "the scroll bars were drawn from kept pictures";
}

// A text drawn by the style into a rectangle, from the kept layout where it
// is plain, against the style's own drawing: to the pixel, over alignments,
// directions, wrapping, fonts, rectangles it fits, overflows or is cut short
// by, spaces at its ends, line feeds, and texts the style must lay out
// itself.
TEST_F(GuiKeptDrawing, TextsLookAsTheStyleDrawsThem) {
  const QFont plain = testFont();
  QFont bold = plain;
  bold.setBold(true);
  QFont underlined = plain;
  underlined.setUnderline(true);
  QFont spaced = plain;
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  const struct {
    const char* sName;
    QFont font;
  } kFonts[] = {{"plain", plain}, {"bold", bold}, {"underlined", underlined}, {"spaced", spaced}};
  const char* const kTexts[] = {
      "Fade time",
      "Q12 A description far too long for the rectangle it is drawn into",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",  // right to left
      "two\nlines",
      "a\ttab",
      "&Open file",
      "",
      " spaced out ",
      "Jump (5) \xC3\xA9t\xC3\xA9 \xE2\x80\x94 ff fi 0:01.50",
      " Sub-Cue Q1 <1> : Audio File",
      "Graph Device: Front  ",
      "Fade Out\n(2.0 s)",
      "carriage\rreturn",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
  };
  const int kFlags[] = {
      Qt::AlignLeft | Qt::AlignTop,
      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
      Qt::AlignHCenter | Qt::AlignVCenter,
      Qt::AlignRight | Qt::AlignBottom,
      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceRightToLeft,
      Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap | Qt::TextForceRightToLeft,
      Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic,
      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextHideMnemonic,
      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
      Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
      Qt::AlignRight | Qt::AlignVCenter | Qt::TextWrapAnywhere,
      Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
  };
  const QRect kRects[] = {{4, 3, 220, 30}, {2, 5, 61, 16}, {0, 0, 300, 9}, {3, 2, 90, 70}};
  const struct {
    const char* sName;
    QPalette palette;
    bool bEnabled;
    QPalette::ColorRole role;
  } kLooks[] = {
      {"label", QApplication::palette(), true, QPalette::WindowText},
      {"button, colour scheme", colourScheme(), true, QPalette::ButtonText},
      {"disabled", [] {
         QPalette p = QApplication::palette();
         p.setCurrentColorGroup(QPalette::Disabled);
         return p;
       }(), false, QPalette::WindowText},
      {"no role", colourScheme(), true, QPalette::NoRole},
  };
  for (const auto& f : kFonts)
    for (const char* text : kTexts)
      for (const int nFlags : kFlags)
        for (const QRect& r : kRects)
          for (const auto& look : kLooks) {
            SCOPED_TRACE(std::string(f.sName) + " \"" + text + "\", flags " + std::to_string(nFlags) + ", " +
                         std::to_string(r.width()) + "x" + std::to_string(r.height()) + ", " + look.sName);
            const QString s = QString::fromUtf8(text);
            auto draw = [&](QStyle* style) {
              QImage image(320, 84, QImage::Format_ARGB32_Premultiplied);
              image.fill(qRgb(0xfa, 0xf8, 0xf0));
              QPainter p(&image);
              p.translate(5, 4);
              p.setFont(f.font);
              p.setPen(QColor(0x20, 0x60, 0x20));
              style->drawItemText(&p, r, nFlags, look.palette, look.bEnabled, s, look.role);
              return image;
            };
            const QImage byStyle = draw(reference());
            const QImage first = draw(app()), again = draw(app());
            for (const QImage* kept : {&first, &again}) {
              const tyDifference d = differenceOf(*kept, byStyle);
              EXPECT_EQ(d.nPixels, 0) << "first at " << d.nFirstX << "," << d.nFirstY << ", by up to " << d.nLargest;
            }
          }
  EXPECT_GT(guiint::keptStyleDrawings(), 0u) << "plain texts were drawn from kept layouts";
}

// Which texts are kept laid out and which the style lays out itself: the
// keeping is used for the common captions, and left alone where the painter
// does more than lay the text out.
TEST_F(GuiKeptDrawing, PlainTextsAreKeptAndOthersLeftToTheStyle) {
  const QFont plain = testFont();
  QFont underlined = plain;
  underlined.setUnderline(true);
  const QString kHebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D");
  const int kLeft = Qt::AlignLeft | Qt::AlignTop, kWrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  const struct {
    const char* sName;
    QString sText;
    int nFlags;
    QFont font;
    QRect rect;
    bool bKept;
  } kCases[] = {
      {"a caption", "Fade time", kLeft, plain, {0, 0, 200, 20}, true},
      {"a caption wrapped onto two lines", "Loop Cross-Fade Time", kWrap, plain, {0, 0, 67, 40}, true},
      {"a button's two lines", "Fade Out\n(2.0 s)", Qt::AlignCenter | Qt::TextShowMnemonic, plain, {0, 0, 90, 40}, true},
      {"spaces at both ends", "  Q1 ", kLeft, plain, {0, 0, 80, 19}, true},
      {"cut short", "A caption far too long for its label", kLeft, plain, {0, 0, 50, 19}, true},
      {"right to left on one line", kHebrew, Qt::AlignRight | Qt::TextForceRightToLeft, plain, {0, 0, 200, 20}, true},
      {"an empty text", "", kLeft, plain, {0, 0, 80, 19}, false},
      {"a tab", "a\tb", kLeft | Qt::TextExpandTabs, plain, {0, 0, 80, 19}, false},
      {"a mnemonic", "&Open", kLeft | Qt::TextShowMnemonic, plain, {0, 0, 80, 19}, false},
      {"underlined", "Fade time", kLeft, underlined, {0, 0, 200, 20}, false},
      {"broken within words", "Loop Cross-Fade Time", kLeft | Qt::TextWrapAnywhere, plain, {0, 0, 67, 40}, false},
      {"right to left, wrapped after a space", kHebrew, kWrap | Qt::TextForceRightToLeft, plain, {0, 0, 40, 40}, false},
      {"trailing spaces asked for", "Q1 ", kLeft | Qt::TextIncludeTrailingSpaces, plain, {0, 0, 80, 19}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sName);
    QImage image(220, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(c.font);
    const size_t nBefore = guiint::keptStyleDrawings();
    app()->drawItemText(&p, c.rect, c.nFlags, QApplication::palette(), true, c.sText, QPalette::WindowText);
    EXPECT_EQ(guiint::keptStyleDrawings(), nBefore + (c.bKept ? 1 : 0));
  }
}

// A text kept laid out in a family the program has no font for is laid out
// again once a font of that family is added, as the style then draws it.
TEST_F(GuiKeptDrawing, ATextIsLaidOutAgainWhenAFontOfItsFamilyIsAdded) {
  const std::filesystem::path serif = std::filesystem::path(jixtest::testFontFile()).parent_path() / "DejaVuSerif.ttf";
  if (!std::filesystem::exists(serif)) GTEST_SKIP() << serif << " is not there (fonts-dejavu-core)";
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPointSize(12);
  ASSERT_NE(QFontInfo(font).family(), QStringLiteral("DejaVu Serif")) << "the family is not yet known";
  auto draw = [&](QStyle* style) {
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    style->drawItemText(&p, QRect(2, 2, 190, 24), Qt::AlignLeft | Qt::AlignVCenter, QApplication::palette(), true,
                        QStringLiteral("Fade time 0:02.50"), QPalette::WindowText);
    return image;
  };
  const QImage before = draw(app());
  EXPECT_EQ(differenceOf(before, draw(reference())).nPixels, 0);
  ASSERT_EQ(guiAddFontFile(serif.string()), "DejaVu Serif");
  ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Serif"));
  const QImage byStyle = draw(reference());
  ASSERT_GT(differenceOf(before, byStyle).nPixels, 0) << "the family's own font draws the text otherwise";
  const tyDifference d = differenceOf(draw(app()), byStyle);
  EXPECT_EQ(d.nPixels, 0) << "first at " << d.nFirstX << "," << d.nFirstY << ", by up to " << d.nLargest;
}

// A window of the layer's own gadgets, drawn by the application's style, and
// drawn again with every gadget drawn by the base style on its own.
TEST_F(GuiKeptDrawing, AWindowOfGadgetsLooksAsTheStyleDrawsIt) {
  constexpr int kWindow = 3;
  ASSERT_EQ(guiint::keptStyleDrawings(), 0u);
  // The focused field's cursor shown steadily, so that both drawings show it.
  const int nFlash = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);
  ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 460, 300, "Kept", GUI_WINDOW_SYSTEM_MENU));
  int n = 100;
  const struct {
    std::string sText;
    int nFlags;
  } kLabels[] = {{"Fade time", 0},
                 {"Centred caption", GUI_TEXT_CENTER},
                 {"Right", GUI_TEXT_RIGHT},
                 {"In a border", GUI_TEXT_BORDER},
                 {"A caption far too long for its narrow label", 0},
                 {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 0},
                 {"", 0}};
  int y = 4;
  for (const auto& l : kLabels) {
    ASSERT_TRUE(guiCreateText(n, 4, y, l.sText.size() > 30 ? 90 : 140, 20, l.sText, l.nFlags));
    if (y == 4 + 24 * 2) guiDisableGadget(n, true);
    if (y == 4 + 24 * 3) guiSetGadgetColor(n, GUI_COLOR_FRONT, 0x2020C0);
    n++;
    y += 24;
  }
  const int kStrings[] = {0, GUI_STRING_READONLY, GUI_STRING_BORDERLESS, GUI_STRING_CENTER, 0, 0};
  y = 4;
  for (size_t i = 0; i < std::size(kStrings); i++) {
    ASSERT_TRUE(guiCreateString(n, 160, y, 150 + int(i) * 7, 22, i == 5 ? "" : "Cue " + std::to_string(i), kStrings[i]));
    if (i == 4) guiDisableGadget(n, true);
    if (i == 1) guiSetGadgetColor(n, GUI_COLOR_BACK, 0xC0F0F0);
    n++;
    y += 26;
  }
  ASSERT_TRUE(guiCreateButton(n++, 330, 4, 110, 26, "Play", 0));
  ASSERT_TRUE(guiCreateCheckBox(n++, 330, 34, 110, 22, "Loop", 0));
  ASSERT_TRUE(guiCreateScrollBar(n++, 330, 92, 110, 16, 0, 100, 10, 0));
  ASSERT_TRUE(guiCreateScrollBar(n++, 444, 4, 16, 200, 0, 100, 10, GUI_SCROLLBAR_VERTICAL));
  guiSetGadgetState(n - 1, 40);
  ASSERT_TRUE(guiCreateCombo(n, 330, 60, 110, 24, 0));
  guiAddGadgetItem(n, -1, "Fade out", 0, 0);
  guiSetGadgetState(n, 0);
  n++;
  // Framed containers and a scroll area, each holding a caption.
  const struct {
    int nX, nY, nFlags;
  } kContainers[] = {{330, 116, GUI_CONTAINER_RAISED},
                     {330, 172, GUI_CONTAINER_SINGLE},
                     {330, 228, GUI_CONTAINER_DOUBLE},
                     {4, 232, GUI_CONTAINER_FLAT}};
  for (const auto& c : kContainers) {
    ASSERT_TRUE(guiCreateContainer(n++, c.nX, c.nY, 110, 50, c.nFlags));
    ASSERT_TRUE(guiCreateText(n++, 6, 6, 90, 20, "Inside", 0));
    guiCloseGadgetList();
  }
  ASSERT_TRUE(guiCreateScrollArea(n++, 160, 232, 150, 60, 300, 200, 10, 0));
  ASSERT_TRUE(guiCreateText(n++, 6, 6, 90, 20, "Scrolled", 0));
  guiCloseGadgetList();
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != 0) {
  }
  QWidget* content = guiint::gadgetWidget(100)->parentWidget();
  ASSERT_NE(content, nullptr);
  const QImage kept = content->grab().toImage();
  // Eight captions, five framed fields and two scroll bars, drawn from what
  // was kept, and the frames of a boxed caption, three containers and a
  // scroll area filled as their lines.
  EXPECT_GE(guiint::keptStyleDrawings(), 20u) << "the window drew kept panels, texts and frames";
  for (int g = 100; g < n; g++) guiint::gadgetWidget(g)->setStyle(reference());
  while (guiWaitEvent(0, ev) != 0) {
  }
  const QImage byStyle = content->grab().toImage();
  for (int g = 100; g < n; g++) guiint::gadgetWidget(g)->setStyle(nullptr);
  guiCloseWindow(kWindow);
  QApplication::setCursorFlashTime(nFlash);
  while (guiWaitEvent(0, ev) != 0) {
  }
  ASSERT_EQ(kept.size(), byStyle.size());
  const QString dir = QString::fromStdString(jixtest::artefactDir());
  EXPECT_TRUE(kept.save(dir + "/kept-drawing-window.png"));
  EXPECT_TRUE(byStyle.save(dir + "/kept-drawing-window-by-style.png"));
  const tyDifference d = differenceOf(kept, byStyle);
  EXPECT_LE(d.nLargest, 1) << d.nPixels << " pixels differ, first at " << d.nFirstX << "," << d.nFirstY;
  // At most two pixels a corner of each of the five framed fields.
  EXPECT_LE(d.nPixels, 5 * 8) << "first at " << d.nFirstX << "," << d.nFirstY;
}

}  // namespace
