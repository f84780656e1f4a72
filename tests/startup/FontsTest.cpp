/*
 * Each test sets the global size, scale and factor values, runs the font set-up functions and
 * reads the resulting entries of gaFontInfo. The functions take most of their input from those
 * globals, so a test must set them before the call and call again after a change.
 */
#include <gtest/gtest.h>

#include "platform/gui/Gui.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

class Fonts : public ::testing::Test {
protected:
    // The globals outlive a test, so a factor of 2.0 or an options flag left by one would change
    // the sizes the next one expects.
    void SetUp() override
    {
        gsDefFontName = "Tahoma";
        gnDefFontSize = 8;
        gdFontScale = 1.0;
        gfMainYFactor = 1.0f;
        gnOperMode = 0;
        gaOperModeOptions[0].nCueListFontSize = -1;
        gbCueListFontFromOptions = false;
    }
};

}  // namespace

TEST_F(Fonts, SizesAreTheWholePartOfTheScaledSize)
{
    setUpGENFonts();
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(gaFontInfo[n].nPoints, 8) << n;
    EXPECT_EQ(gaFontInfo[7].nPoints, 7);
    EXPECT_EQ(gaFontInfo[18].nPoints, 24);
    EXPECT_EQ(gaFontInfo[18].nStyle, GUI_FONT_BOLD);
    EXPECT_EQ(gaFontInfo[4].nStyle, GUI_FONT_BOLD | GUI_FONT_STRIKEOUT);
    EXPECT_EQ(gaFontInfo[19].sFace, "Wingdings");
    EXPECT_EQ(gaFontInfo[20].nPoints, 9);
    EXPECT_TRUE(gaFontInfo[22].sFace.empty());  // no font under 22 to 24

    setUpWTCFont(0.75f);
    setUpWTIFont(0.75f);
    setUpWNEFont(0.75f);
    for (int n = 44; n <= 46; ++n) {
        EXPECT_EQ(gaFontInfo[n].nPoints, 27) << n;
        EXPECT_EQ(gaFontInfo[n].sFace, "Verdana");
    }

    gnDefFontSize = 9;
    EXPECT_FLOAT_EQ(setUpCUEFonts(0.5f), 0.5f);
    // 9 times 0.5 is 4.5, cut to 4; below, 9 times 2.0 gives 18.
    EXPECT_EQ(gaFontInfo[37].nPoints, 4);
    EXPECT_EQ(gaFontInfo[38].nPoints, 4);
    gfMainYFactor = 2.0f;
    EXPECT_FLOAT_EQ(setUpCUEFonts(0.0f), 2.0f);  // 0.0 stands for the main window's factor
    EXPECT_EQ(gaFontInfo[37].nPoints, 18);
}

// The main window's factor is its height over its designed height: sizes
// that come out whole keep their point, fractions still round down.
TEST_F(Fonts, WindowFactorsKeepWholeSizes)
{
    gnDefFontSize = 10;
    const struct {
        int nHeight;
        int nDefSize;  // fonts 25, 37: the default size times the factor
        int n12Size;   // fonts 33: 12 times the factor
    } kCases[] = {
        {648, 9, 10},  // 0.9
        {504, 7, 8},   // 0.7
        {540, 7, 9},   // 0.75: 7.5 rounds down
        {792, 11, 13}, // 1.1
    };
    for (const auto& c : kCases) {
        // As a float, 0.9 is stored slightly low, so cutting 10 times it without care could give 8
        // instead of 9.
        gfMainYFactor = static_cast<float>(c.nHeight) / 720;
        setUpWMNFonts(0);
        setUpCUEFonts(0.0f);
        EXPECT_EQ(gaFontInfo[25].nPoints, c.nDefSize) << c.nHeight;
        EXPECT_EQ(gaFontInfo[37].nPoints, c.nDefSize) << c.nHeight;
        EXPECT_EQ(gaFontInfo[33].nPoints, c.n12Size) << c.nHeight;
    }
}

TEST_F(Fonts, CueListFontFollowsTheModeOrTheOptionsWindow)
{
    gfMainYFactor = 1.5f;
    setUpWMNFonts(0);
    // With -1 as the mode's size, font 35 takes that of font 25: 8 times 1.5 is 12.
    EXPECT_EQ(gaFontInfo[35].nPoints, gaFontInfo[25].nPoints);
    EXPECT_EQ(gaFontInfo[25].nPoints, 12);
    gaOperModeOptions[0].nCueListFontSize = 14;
    setUpWMNFonts(1);
    // The mode's own size is used unscaled: 14, not 21.
    EXPECT_EQ(gaFontInfo[35].nPoints, 14);
    // The flag puts the options window's size ahead of the mode's 14.
    gbCueListFontFromOptions = true;
    gnOptionsCueListFontSize = 20;
    setUpWMNFonts(1);
    EXPECT_EQ(gaFontInfo[35].nPoints, 20);
}

TEST_F(Fonts, VersionTextsAndTheRunningSystem)
{
    EXPECT_EQ(osVersionText(80), "Windows 7");
    EXPECT_EQ(osVersionText(200), "Windows ?");
    EXPECT_EQ(osVersionText(63), "Windows OSVersion()=63");
    getOSVersion();
    EXPECT_TRUE(gbVistaOrLater);
    // The version text varies by machine, so just one word of it is checked.
    EXPECT_NE(gsOSVersion.find("kernel"), std::string::npos);
}
