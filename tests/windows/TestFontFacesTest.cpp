// Every face the program names is drawn in the tests' own font, in each
// style, so no width a window test measures depends on the fonts a machine
// has installed (a machine with one of these faces, or a font configuration
// preferring another, would otherwise change them).
#include <gtest/gtest.h>

#include <string>

#include "GuiEnv.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kNamedFont = 9101, kTestFont = 9102;
const std::string kSample = "Fade Out Time W0123456789 »«▶■";

int widthIn(const std::string& sFace, int nStyle, int nPoints, int nFont) {
  EXPECT_TRUE(guiLoadFont(nFont, sFace, nPoints, nStyle));
  return GetTextWidth(kSample, nFont);
}

TEST(TestFontFaces, EveryFaceTheProgramNamesIsTheTestsFontInEveryStyle) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  const std::string sTest = jixtest::testFontFamily();
  ASSERT_FALSE(sTest.empty());
  const std::string faces[] = {"Tahoma", "Arial", "Verdana", "Wingdings", gsSymbolFontName, gsFixedPitchFontName,
                               "Sans", "sans-serif"};
  const int styles[] = {0, GUI_FONT_BOLD, GUI_FONT_ITALIC, GUI_FONT_BOLD | GUI_FONT_ITALIC};
  for (const std::string& sFace : faces)
    for (int nStyle : styles)
      for (int nPoints : {8, 12, 36})
        EXPECT_EQ(widthIn(sFace, nStyle, nPoints, kNamedFont), widthIn(sTest, nStyle, nPoints, kTestFont))
            << sFace << ", style " << nStyle << ", " << nPoints << " points";
  // The bold is a face of its own, not the regular one: the captions the
  // layouts size in bold are measured wider.
  EXPECT_GT(widthIn(sTest, GUI_FONT_BOLD, 12, kTestFont), widthIn(sTest, 0, 12, kNamedFont));
  guiFreeFont(kNamedFont);
  guiFreeFont(kTestFont);
}

}  // namespace
