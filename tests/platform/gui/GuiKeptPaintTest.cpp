// The layer's labels, fields, combo boxes and buttons are painted from the
// picture kept of one of their last paints where their look and the pixels
// beneath them are as they were: a window painted so into its picture on the
// screen is the same to the pixel as the toolkit paints it itself, across
// every change of state that must show, and a widget's pictures are let go
// with it.
#include "GuiEnv.h"
#include "GuiTestEnv.h"
#include "TempHome.h"
#include "TestFonts.h"
#include "platform/gui/GuiFontFiles.h"
#include "platform/gui/internal/GuiInternal.h"
#include "platform/gui/internal/GuiKeptPaint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window's picture on the screen after the area of its gadgets was
// painted whole (or, given a widget and a rectangle, after that part of it
// alone was painted).
QImage screenPicture(QWidget* area, QWidget* part = nullptr, QRect r = QRect()) {
  if (part) part->repaint(r);
  else area->repaint();
  QBackingStore* store = area->window()->backingStore();
  if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image) return QImage();
  return static_cast<const QImage*>(store->paintDevice())->copy();
}

struct tyDifference {
  int nPixels = 0, nFirstX = -1, nFirstY = -1;
};

tyDifference differenceOf(const QImage& a, const QImage& b) {
  tyDifference d;
  if (a.size() != b.size()) {
    d.nPixels = -1;
    return d;
  }
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      if (a.pixel(x, y) != b.pixel(x, y) && d.nPixels++ == 0) {
        d.nFirstX = x;
        d.nFirstY = y;
      }
  return d;
}

// A widget that paints itself in one colour, as a panel's own drawing does.
struct tyBackdrop : QWidget {
  using QWidget::QWidget;
  QColor colour;
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

class GuiKeptPaint : public ::testing::Test {
protected:
  static constexpr int kWindow = 7;
  // The gadgets: captions, fields, a combo box and buttons.
  enum {
    kCaption = 200, kCentred, kBoxed, kLink, kShort, kLong, kReadOnly, kCentredField, kCombo, kPlay, kToggle,
    kImage, kEnd
  };

  void SetUp() override {
    guiint::setWidgetPaintsKept(true);
    guiint::forgetKeptPaints();
    nFlash_ = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);   // a focused field's cursor shown steadily
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 420, 260, "Kept paints", GUI_WINDOW_SYSTEM_MENU));
    // An earlier sibling painted under the first two captions and fields:
    // its colour is the pixels beneath them, and none of theirs.
    content_ = guiint::currentParent();
    ASSERT_NE(content_, nullptr);
    backdrop_ = new tyBackdrop(content_);
    backdrop_->setGeometry(0, 0, 295, 58);
    setBackdrop(QColor(0xd8, 0xe0, 0xe8));
    backdrop_->show();
    ASSERT_TRUE(guiCreateText(kCaption, 8, 8, 150, 20, "Fade time", 0));
    ASSERT_TRUE(guiCreateText(kCentred, 8, 32, 150, 20, "Centred caption", GUI_TEXT_CENTER));
    ASSERT_TRUE(guiCreateText(kBoxed, 8, 62, 150, 40, "In a border, on two lines of text", GUI_TEXT_BORDER));
    ASSERT_TRUE(guiCreateHyperLink(kLink, 8, 106, 150, 20, "A link", 0x2020C0, 0));
    ASSERT_TRUE(guiCreateString(kShort, 170, 8, 120, 22, "Cue 1", 0));
    ASSERT_TRUE(guiCreateString(kLong, 170, 34, 120, 22,
                                "A field's text far longer than the field is wide, scrolled as its cursor moves", 0));
    ASSERT_TRUE(guiCreateString(kReadOnly, 170, 60, 120, 22, "Read only", GUI_STRING_READONLY));
    ASSERT_TRUE(guiCreateString(kCentredField, 170, 86, 120, 22, "Middle", GUI_STRING_CENTER));
    ASSERT_TRUE(guiCreateCombo(kCombo, 170, 112, 120, 24, 0));
    guiAddGadgetItem(kCombo, -1, "Fade out", 0, 0);
    guiAddGadgetItem(kCombo, -1, "Stop all", 0, 0);
    guiSetGadgetState(kCombo, 0);
    ASSERT_TRUE(guiCreateButton(kPlay, 300, 8, 100, 26, "Play", GUI_BUTTON_DEFAULT));
    ASSERT_TRUE(guiCreateButton(kToggle, 300, 40, 100, 26, "Loop", GUI_BUTTON_TOGGLE));
    ASSERT_TRUE(guiCreateButtonImage(kImage, 300, 72, 40, 30, 0, GUI_BUTTON_TOGGLE));
    ASSERT_EQ(gadget(kCaption)->parentWidget(), content_);
    content_->setFont(QFont(QString::fromStdString(jixtest::testFontFamily()), 10));
    // A caption's own colour in an inactive window, so that the window made
    // inactive shows.
    QPalette p = gadget(kBoxed)->palette();
    p.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0xa0, 0x20, 0x20));
    gadget(kBoxed)->setPalette(p);
    top_ = content_->window();
    QApplication::setActiveWindow(top_);
    gadget(kShort)->setFocus();   // the one field focused, painted by the toolkit alone
    settle();
  }
  void TearDown() override {
    guiint::setWidgetPaintsKept(true);
    guiCloseWindow(kWindow);
    QApplication::setCursorFlashTime(nFlash_);
    settle();
  }

  static QWidget* gadget(int n) { return guiint::gadgetWidget(n); }
  template <class T>
  static T* as(int n) {
    return qobject_cast<T*>(gadget(n));
  }
  static QRect longFieldCursor() { return gadget(kLong)->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
  static void settle() {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != 0) {
    }
  }
  void setBackdrop(QColor c) {
    backdrop_->colour = c;
    backdrop_->update();
  }

  QWidget* content_ = nullptr;
  QWidget* top_ = nullptr;
  tyBackdrop* backdrop_ = nullptr;
  int nFlash_ = 0;
};

// The window is painted from the kept pictures before and after each
// change and then by the toolkit alone; the first shows any picture kept
// under a look that left out what the change touched, the second a picture
// kept wrongly, and each change is seen to show in the toolkit's own paint.
TEST_F(GuiKeptPaint, AWindowPaintedFromKeptPicturesIsTheToolkitsToThePixel) {
  const struct {
    const char* sName;
    std::function<void()> change;
    bool bShows = true;
    int nPart = 0;   // a gadget painted alone, half of it, instead of the window
    bool bTwice = false;   // changed, painted, and changed again
  } kSteps[] = {
      {"as made", [] {}, false},
      {"texts", [] {
         guiSetGadgetText(kCaption, "Fade in");
         guiSetGadgetText(kShort, "Cue 22");
         guiSetGadgetState(kCombo, 1);
         guiSetGadgetText(kPlay, "Pause");
       }},
      {"font", [] {
         QFont f = gadget(kCentred)->font();
         f.setBold(true);
         for (const int n : {kCentred, kReadOnly, kToggle}) gadget(n)->setFont(f);
       }},
      {"colours", [] {
         guiSetGadgetColor(kCaption, GUI_COLOR_FRONT, 0x2080C0);
         guiSetGadgetColor(kShort, GUI_COLOR_BACK, 0xC0F0F0);
       }},
      {"palettes changed in place", [] {
         for (const int n : {kCentredField, kCombo, kToggle, kLink}) {
           QPalette p = gadget(n)->palette();
           p.setColor(QPalette::Button, QColor(0xf0, 0xc0, 0x80));
           p.setColor(QPalette::ButtonText, QColor(0x30, 0x30, 0x90));
           p.setColor(QPalette::Text, QColor(0x90, 0x30, 0x30));
           p.setColor(QPalette::WindowText, QColor(0x20, 0x90, 0x30));
           gadget(n)->setPalette(p);
         }
       }},
      {"disabled", [] {
         for (const int n : {kCentred, kLong, kCombo, kToggle}) guiDisableGadget(n, true);
       }},
      {"enabled", [] {
         for (const int n : {kCentred, kLong, kCombo, kToggle}) guiDisableGadget(n, false);
       }},
      {"focus in", [] { gadget(kLong)->setFocus(); }},
      {"focus out", [] { gadget(kPlay)->setFocus(); }},
      {"cursor to the start of a long text", [] { as<QLineEdit>(kLong)->setCursorPosition(0); }},
      {"cursor past the field's end", [] { as<QLineEdit>(kLong)->setCursorPosition(40); }},
      {"cursor to the end", [] { as<QLineEdit>(kLong)->end(false); }},
      {"cursor back within the scrolled text", [] { as<QLineEdit>(kLong)->setCursorPosition(72); }, false},
      // The field scrolls from where it was last painted (here in a grab,
      // which keeps nothing): at the same cursor position it then shows
      // another part of its text.
      {"cursor to the start and back, painted between", [this] {
         as<QLineEdit>(kLong)->setCursorPosition(0);
         (void)content_->grab();
         as<QLineEdit>(kLong)->setCursorPosition(72);
       }, true, 0, true},
      {"selection", [] { as<QLineEdit>(kShort)->setSelection(1, 3); }},
      {"under the mouse", [] {
         for (const int n : {kPlay, kCombo, kImage}) gadget(n)->setAttribute(Qt::WA_UnderMouse, true);
       }, false},
      {"pressed and checked", [] {
         as<QPushButton>(kPlay)->setDown(true);
         as<QPushButton>(kToggle)->setChecked(true);
         as<QToolButton>(kImage)->setChecked(true);
       }},
      {"window inactive", [] { QApplication::setActiveWindow(nullptr); }},
      {"window active", [] { QApplication::setActiveWindow(gadget(kCaption)->window()); }},
      {"resized", [] {
         guiResizeGadget(kCentred, GUI_KEEP, GUI_KEEP, 120, 24);
         guiResizeGadget(kShort, GUI_KEEP, GUI_KEEP, 100, GUI_KEEP);
         guiResizeGadget(kPlay, GUI_KEEP, GUI_KEEP, 90, GUI_KEEP);
       }},
      {"background beneath", [this] { setBackdrop(QColor(0x40, 0x50, 0x60)); }},
      {"right to left", [] {
         for (const int n : {kCentred, kLink, kCentredField, kCombo, kToggle})
           gadget(n)->setLayoutDirection(Qt::RightToLeft);
       }},
      {"a part repainted", [] { guiSetGadgetText(kBoxed, "Another caption"); }, true, kBoxed},
  };
  QImage before = screenPicture(content_);
  ASSERT_FALSE(before.isNull()) << "the window paints into a picture on the screen";
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.sName);
    // Each widget's picture kept as it stands before the change.
    (void)screenPicture(content_);
    step.change();
    if (step.bTwice) {
      (void)screenPicture(content_);
      step.change();
    }
    QWidget* part = step.nPart ? gadget(step.nPart) : nullptr;
    const QRect half = part ? QRect(0, 0, part->width() / 2, part->height()) : QRect();
    const QImage kept = screenPicture(content_, part, half);
    const qint64 nFrom = guiint::widgetPaintsFromKept();
    const QImage keptAgain = screenPicture(content_, part, half);
    // Painted again as they stand, the widgets are painted from their kept
    // pictures: all but the focused field as the window is made.
    if (!part) {
      EXPECT_GE(guiint::widgetPaintsFromKept() - nFrom, &step == kSteps ? kEnd - kCaption - 1 : 1);
    }
    // The long field scrolled as the toolkit scrolls it, which places the
    // cursor and the clicks.
    const QRect cursorKept = longFieldCursor();
    guiint::setWidgetPaintsKept(false);
    const QImage own = screenPicture(content_, part, half);
    guiint::setWidgetPaintsKept(true);
    EXPECT_EQ(cursorKept, longFieldCursor());
    const tyDifference d = differenceOf(kept, own), dAgain = differenceOf(keptAgain, own);
    EXPECT_EQ(d.nPixels, 0) << "first at " << d.nFirstX << "," << d.nFirstY;
    EXPECT_EQ(dAgain.nPixels, 0) << "painted again, first at " << dAgain.nFirstX << "," << dAgain.nFirstY;
    if (step.bShows) {
      EXPECT_GT(differenceOf(before, own).nPixels, 0) << "the change shows";
    }
    if (d.nPixels != 0 || dAgain.nPixels != 0) {
      const QString dir = QString::fromStdString(jixtest::artefactDir());
      kept.save(dir + "/kept-paint-" + QString(step.sName).replace(' ', '-') + ".png");
      own.save(dir + "/kept-paint-" + QString(step.sName).replace(' ', '-') + "-own.png");
    }
    before = own;
  }
}

// An edit and its Undo show a panel in one state and the other in turn: the
// widgets shown so are painted from their kept pictures in either state.
TEST_F(GuiKeptPaint, WidgetsShownInTurnInTwoStatesArePaintedFromTheirKeptPictures) {
  const auto show = [](const std::string& sText, int nItem) {
    for (const int n : {kCaption, kReadOnly, kPlay}) guiSetGadgetText(n, sText);
    guiSetGadgetState(kCombo, nItem);
  };
  for (int nTurn = 0; nTurn < 2; nTurn++) {
    show("Fade in", 0);
    (void)screenPicture(content_);
    show("Stop all cues", 1);
    (void)screenPicture(content_);
  }
  show("Fade in", 0);
  const qint64 nFrom = guiint::widgetPaintsFromKept();
  const QImage kept = screenPicture(content_);
  // Every gadget but the focused field.
  EXPECT_EQ(guiint::widgetPaintsFromKept() - nFrom, kEnd - kCaption - 1);
  guiint::setWidgetPaintsKept(false);
  const tyDifference d = differenceOf(kept, screenPicture(content_));
  EXPECT_EQ(d.nPixels, 0) << "first at " << d.nFirstX << "," << d.nFirstY;
}

// A font added to the application's fonts draws a caption's own font
// otherwise: its kept picture is not taken again.
TEST_F(GuiKeptPaint, ACaptionIsPaintedAgainWhenAFontOfItsFamilyIsAdded) {
  const std::filesystem::path mono =
      std::filesystem::path(jixtest::testFontFile()).parent_path() / "DejaVuSansMono.ttf";
  if (!std::filesystem::exists(mono)) GTEST_SKIP() << mono << " is not there (fonts-dejavu-core)";
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(11);
  if (QFontInfo(font).family() == QStringLiteral("DejaVu Sans Mono")) GTEST_SKIP() << "the family is known already";
  gadget(kBoxed)->setFont(font);
  const QImage before = screenPicture(content_);
  (void)screenPicture(content_);
  ASSERT_EQ(guiAddFontFile(mono.string()), "DejaVu Sans Mono");
  const QImage kept = screenPicture(content_);
  guiint::setWidgetPaintsKept(false);
  const QImage own = screenPicture(content_);
  ASSERT_GT(differenceOf(before, own).nPixels, 0) << "the family's own font draws the caption otherwise";
  const tyDifference d = differenceOf(kept, own);
  EXPECT_EQ(d.nPixels, 0) << "first at " << d.nFirstX << "," << d.nFirstY;
}

// A picture is kept only where the widget paints into the window's picture
// on the screen: a grab paints into a pixmap and takes nothing from them; a
// freed widget's picture goes with it, and what is kept stays within its
// budget of memory however large the widgets.
TEST_F(GuiKeptPaint, PicturesAreKeptForTheScreenOnlyAndLetGoWithTheirWidgets) {
  (void)screenPicture(content_);
  const size_t nKept = guiint::keptWidgetPaints();
  EXPECT_GE(nKept, size_t(kEnd - kCaption - 1)) << "a picture for each gadget but the focused field";
  const qint64 nFrom = guiint::widgetPaintsFromKept();
  const QImage grabbed = content_->grab().toImage();
  EXPECT_EQ(guiint::widgetPaintsFromKept(), nFrom) << "a grab paints every widget itself";
  EXPECT_FALSE(grabbed.isNull());
  // Widgets given a style of their own are painted by it alone.
  auto fromKept = [&] {
    const qint64 n = guiint::widgetPaintsFromKept();
    (void)screenPicture(content_);
    return guiint::widgetPaintsFromKept() - n;
  };
  const qint64 nAll = fromKept();
  const std::unique_ptr<QStyle> own(QStyleFactory::create(QStringLiteral("fusion")));
  ASSERT_NE(own, nullptr);
  for (const int n : {kCaption, kPlay}) gadget(n)->setStyle(own.get());
  (void)screenPicture(content_);
  EXPECT_EQ(fromKept(), nAll - 2);
  for (const int n : {kCaption, kPlay}) gadget(n)->setStyle(nullptr);
  guiFreeGadget(kCaption);
  guiFreeGadget(kPlay);
  EXPECT_EQ(guiint::keptWidgetPaints(), nKept - 2);
  // Captions far larger than the budget holds, a few at a time.
  guiResizeWindow(kWindow, 0, 0, 820, 520);
  settle();
  for (int n = 0; n < 12; n++) {
    ASSERT_TRUE(guiCreateText(300 + n, 0, 0, 800, 500, "Large " + std::to_string(n), 0));
    (void)screenPicture(content_);
    EXPECT_GT(guiint::keptWidgetPaintBytes(), 0);
    EXPECT_LE(guiint::keptWidgetPaintBytes(), guiint::kKeptWidgetPaintBytes);
  }
  for (int n = 0; n < 12; n++) guiFreeGadget(300 + n);
  EXPECT_LE(guiint::keptWidgetPaints(), nKept);
}

}  // namespace
