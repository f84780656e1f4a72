// Every face the program names is drawn in the tests' own font, in each
// style, so no width a window test measures depends on the fonts a machine
// has installed (a machine with one of these faces, or a font configuration
// preferring another, would otherwise change them).
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "ChildTest.h"
#include "GuiEnv.h"
#include "TempHome.h"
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

// The widths of the sample in the program's main faces, as one line.
std::string measuredWidths() {
  std::string s;
  for (const std::string& sFace : {std::string("Tahoma"), std::string("Arial"), jixtest::testFontFamily()})
    for (int nStyle : {0, GUI_FONT_BOLD})
      for (int nPoints : {7, 8, 9, 12})
        s += std::to_string(widthIn(sFace, nStyle, nPoints, kNamedFont)) + " ";
  guiFreeFont(kNamedFont);
  return s;
}

// A machine whose font configuration hints fully and prefers another face
// for everything measures the same widths as this one.
TEST(TestFontFaces, AForeignFontConfigurationChangesNoWidth) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  jixtest::TempDir dir("jixtest-foreign-fonts");
  ASSERT_FALSE(dir.path().empty());
  jixtest::writeFile(dir.path() + "/fonts.conf",
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "<dir>/usr/share/fonts</dir><cachedir>" + dir.path() + "/cache</cachedir>\n"
                     "<match target=\"pattern\"><edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
                     "<string>DejaVu Serif</string></edit></match>\n"
                     "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const>"
                     "</edit></match>\n</fontconfig>\n");
  std::string sOut;
  EXPECT_EQ(jixtest::runTestInOwnProcess("TestFontFaces.DISABLED_WidthsMeasured",
                                         {"FONTCONFIG_FILE=" + dir.path() + "/fonts.conf"},
                                         dir.path() + "/child.txt", &sOut),
            0)
      << sOut;
  EXPECT_NE(sOut.find("widths: " + measuredWidths() + "\n"), std::string::npos) << sOut;
}

TEST(TestFontFaces, DISABLED_WidthsMeasured) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  std::cout << "widths: " << measuredWidths() << "\n";
}

}  // namespace
