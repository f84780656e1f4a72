// Texts drawn on an image: the program keeps each text it draws shaped, and
// what it draws, the first time and from what it kept, is to the pixel what
// the toolkit draws for the text at that point in that font.
#include "GuiEnv.h"
#include "UiTestEnv.h"

#include "platform/gui/internal/GuiInternal.h"
#include "platform/gui/Gui.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kImage = 9301, kFont = 9302;
constexpr int kWidth = 420, kHeight = 40;

struct tyFontCase {
  const char* sName;
  int nFont;  // 0: the default font
  int nStyle;
};
void PrintTo(const tyFontCase& c, std::ostream* os) { *os << c.sName; }

// The texts a cue list shows, and those that take other paths through the
// toolkit's shaping: accents, joined and wide scripts, right-to-left
// letters among left-to-right ones, a tab and a line break.
const std::vector<std::string> kTexts = {
    "Q12",
    "Cue 2500 - Lights fade, 00:01.50",
    "Éclairage – scène 3 « entrée »",
    "ﬁnal ﬂight: ff fi fl",
    "音楽のキュー 12",
    "Music שלום 12 end",
    "שלום 12",
    "Tab\there",
    "Two\nlines",
    "",
};

QImage referenceFor(const QImage& blank, const QFont& font, int x, int y, const std::string& text, QColor pen) {
  QImage img = blank.copy();
  QPainter p(&img);
  p.setFont(font);
  p.setPen(pen);
  p.drawText(x, y + QFontMetrics(font).ascent(), guiint::qs(text));
  p.end();
  return img;
}

class DrawText : public ::testing::TestWithParam<tyFontCase> {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiCreateImage(kImage, kWidth, kHeight, 24));
    if (GetParam().nFont) {
      ASSERT_TRUE(guiLoadFont(kFont, "", 14, GetParam().nStyle));
    }
  }
  void TearDown() override { guiFreeImage(kImage); }

  // The image after the program draws the text at (x, y) over blank.
  QImage drawn(const QImage& blank, int x, int y, const std::string& text) {
    *guiint::imageOf(kImage) = blank.copy();
    EXPECT_TRUE(guiStartDrawingImage(kImage));
    if (GetParam().nFont) guiDrawingFont(kFont);
    guiDrawText(x, y, text, 0x0000FF, -1);
    guiStopDrawing();
    return guiint::imageOf(kImage)->copy();
  }
};

TEST_P(DrawText, EachTextIsDrawnAsTheToolkitDrawsItTheFirstTimeAndAfter) {
  QImage blank = guiint::imageOf(kImage)->copy();
  blank.fill(Qt::white);
  const QFont font = guiint::fontOf(GetParam().nFont ? kFont : 0);
  for (const std::string& text : kTexts) {
    const QImage want = referenceFor(blank, font, 5, 7, text, QColor(0xFF, 0, 0));
    for (int nRound = 0; nRound < 2; nRound++)
      EXPECT_TRUE(drawn(blank, 5, 7, text) == want) << "\"" << text << "\", round " << nRound + 1;
    // Kept shaped, it is drawn where it is asked for.
    const QImage wantElsewhere = referenceFor(blank, font, 31, 3, text, QColor(0xFF, 0, 0));
    EXPECT_TRUE(drawn(blank, 31, 3, text) == wantElsewhere) << "\"" << text << "\" at another place";
  }
  EXPECT_FALSE(referenceFor(blank, font, 5, 7, kTexts[0], Qt::red) == blank) << "the texts are drawn at all";
}

INSTANTIATE_TEST_SUITE_P(Fonts, DrawText,
                         ::testing::Values(tyFontCase{"Default", 0, 0}, tyFontCase{"Bold", kFont, GUI_FONT_BOLD},
                                           tyFontCase{"Italic", kFont, GUI_FONT_ITALIC},
                                           tyFontCase{"Underlined", kFont, GUI_FONT_UNDERLINE},
                                           tyFontCase{"StruckOut", kFont, GUI_FONT_STRIKEOUT | GUI_FONT_BOLD}),
                         [](const auto& i) { return std::string(i.param.sName); });

}  // namespace

namespace {

// Texts drawn one after another in one drawing, in fonts set again and
// changed, in several colours, on their own backgrounds or none, left to
// right and right to left: each is what the toolkit draws for it in the font
// and colours it was given.
TEST(DrawTextSequence, TextsInChangingFontsAndColoursAreEachDrawnAsTheToolkitDrawsThem) {
  constexpr int kBold = 9303, kSmall = 9304;
  ASSERT_TRUE(guiCreateImage(kImage, kWidth, 120, 24));
  ASSERT_TRUE(guiLoadFont(kBold, "", 14, GUI_FONT_BOLD));
  ASSERT_TRUE(guiLoadFont(kSmall, "", 9, GUI_FONT_ITALIC));
  const struct {
    int nFont;  // 0: the default font
    const char* sText;
    int nFront;  // 0x00BBGGRR
    int nBack;   // -1: none
  } kSteps[] = {
      {kBold, "Q12", 0x0000FF, -1},
      {kBold, "Cue 2500 - Lights fade", 0xFF0000, 0x00FFFF},
      {kSmall, "音楽のキュー 12", 0x008000, -1},
      {kSmall, "Music שלום 12 end", 0x000000, 0xFFFFFF},
      {kBold, "שלום 12", 0x0000FF, 0xC0C0C0},
      {kBold, "Éclairage – scène 3", 0x804020, 0x203040},
      {0, "Tab\there", 0xFF00FF, -1},
      {0, "Go", 0x00FF00, 0x000080},
      {kSmall, "ﬁnal ﬂight", 0x0000FF, -1},
  };
  QImage blank = guiint::imageOf(kImage)->copy();
  blank.fill(Qt::white);
  *guiint::imageOf(kImage) = blank;
  const auto qcolor = [](int n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); };
  QImage want = blank.copy();
  QPainter p(&want);
  ASSERT_TRUE(guiStartDrawingImage(kImage));
  int y = 0;
  for (const auto& s : kSteps) {
    if (s.nFont) guiDrawingFont(s.nFont);
    else guiDrawingFont(0);
    guiDrawText(4 + y / 3, y, s.sText, s.nFront, s.nBack);
    const QFont font = guiint::fontOf(s.nFont);
    const QFontMetrics fm(font);
    p.setFont(font);
    if (s.nBack >= 0) p.fillRect(4 + y / 3, y, fm.horizontalAdvance(guiint::qs(s.sText)), fm.height(), qcolor(s.nBack));
    p.setPen(qcolor(s.nFront));
    p.drawText(4 + y / 3, y + fm.ascent(), guiint::qs(s.sText));
    y += 12;
  }
  guiStopDrawing();
  p.end();
  EXPECT_TRUE(*guiint::imageOf(kImage) == want);
  EXPECT_FALSE(want == blank);
  guiFreeImage(kImage);
  guiFreeFont(kBold);
  guiFreeFont(kSmall);
}

}  // namespace

namespace {

// The fonts a text was shaped in end with the window layer: once it is
// stopped and started again (as each show test does in one test program),
// the texts kept shaped are not drawn from what died with it, and a text
// is drawn as the toolkit draws it.
TEST(DrawTextRestart, TextsKeptShapedAreLetGoWhenTheWindowLayerStops) {
  const std::string text = "Go";
  const auto drawOnce = [&text] {
    EXPECT_TRUE(guiCreateImage(kImage, kWidth, kHeight, 24));
    QImage blank = guiint::imageOf(kImage)->copy();
    blank.fill(Qt::white);
    *guiint::imageOf(kImage) = blank;
    EXPECT_TRUE(guiStartDrawingImage(kImage));
    guiDrawText(5, 7, text, 0x0000FF, -1);
    guiStopDrawing();
    const bool bSame = *guiint::imageOf(kImage) == referenceFor(blank, guiint::fontOf(0), 5, 7, text, QColor(0xFF, 0, 0));
    guiFreeImage(kImage);
    return bSame;
  };
  EXPECT_TRUE(drawOnce());
  jixtest::stopGui();
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  EXPECT_TRUE(drawOnce()) << "after the window layer started again";
}

}  // namespace
