#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "platform/gui/Gui.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"

TEST(Monitors, DesktopsAreCappedAndEmptyOnesSkipped)
{
    std::vector<tyDesktop> desks(12, tyDesktop{0, 0, 800, 600});
    setMonitorsFromDesktops(desks);
    EXPECT_EQ(gnMonitors, 9);
    EXPECT_EQ(gnRealMonitors, 9);

    setMonitorsFromDesktops({{0, 0, 1920, 1080}, {1920, 0, 0, 768}, {3000, 10, 1280, 720}});
    ASSERT_EQ(gnMonitors, 2);
    EXPECT_EQ(gaMonitors[2].nDisplayNo, 2);
    EXPECT_EQ(gaMonitors[2].nLeft, 3000);
    EXPECT_EQ(gaMonitors[2].nWidth, 1280);
    EXPECT_EQ(gnXAdjForAbsScreenPos, 0);
}

TEST(Monitors, SplitScreensFollowTheMonitorsPresent)
{
    tyVideoDriver& v = grVideoDriver;
    v = tyVideoDriver{};
    v.nMaxSplitScreenInfo = 1;
    v.aSplitScreenInfo[0] = {2, "800x600", 800, 600, 3, -1, ""};
    v.aSplitScreenInfo[1] = {1, "1280x720", 1280, 720, 2, -1, ""};
    setMonitorsFromDesktops({{0, 0, 1920, 1080}, {1920, 0, 800, 600}});
    updateSplitScreenArray();
    ASSERT_EQ(v.nMaxSplitScreenInfo, 2);
    // Ordered by display number; display 1 keeps its old resolution unused.
    EXPECT_EQ(v.aSplitScreenInfo[0].nDisplayNo, 1);
    EXPECT_EQ(v.aSplitScreenInfo[1].nDisplayNo, 1);
    EXPECT_EQ(v.aSplitScreenInfo[2].nDisplayNo, 2);
    for (int i = 0; i < 2; ++i) {
        const tySplitScreenInfo& e = v.aSplitScreenInfo[i];
        if (e.sRealScreenSize == "1920x1080") {
            EXPECT_EQ(e.nCurrentMonitorIndex, 1);
            EXPECT_EQ(e.nSplitScreenCount, 1);
        } else {
            EXPECT_EQ(e.sRealScreenSize, "1280x720");
            EXPECT_EQ(e.nCurrentMonitorIndex, -1);
        }
    }
    EXPECT_EQ(v.aSplitScreenInfo[2].nCurrentMonitorIndex, 2);
    EXPECT_EQ(v.aSplitScreenInfo[2].nSplitScreenCount, 3);
    EXPECT_EQ(v.nSplitScreenMonitors, 2);

    // A full table gives a monitor at a new resolution no entry.
    v.nMaxSplitScreenInfo = JIX_MAX_SPLIT_SCREEN_INFO;
    for (int i = 0; i <= JIX_MAX_SPLIT_SCREEN_INFO; ++i) v.aSplitScreenInfo[i] = {5, "1x1", 1, 1, 1, -1, ""};
    setMonitorsFromDesktops({{0, 0, 640, 480}});
    updateSplitScreenArray();
    EXPECT_EQ(v.nMaxSplitScreenInfo, JIX_MAX_SPLIT_SCREEN_INFO);
}

// An entry made for a monitor takes nothing from the one its slot held: a
// key left over there would be removed from the file at the next save.
TEST(Monitors, ANewSplitScreenEntryCarriesNoKeyOfTheSlotsLastEntry)
{
    tyVideoDriver& v = grVideoDriver;
    v = tyVideoDriver{};
    v.aSplitScreenInfo[0] = {3, "640x480", 640, 480, 4, -1, "SplitScreenCount_03:640x480"};
    v.nMaxSplitScreenInfo = -1;  // the table read again, with nothing in it
    setMonitorsFromDesktops({{0, 0, 1920, 1080}});
    updateSplitScreenArray();
    ASSERT_EQ(v.nMaxSplitScreenInfo, 0);
    EXPECT_EQ(v.aSplitScreenInfo[0].sRealScreenSize, "1920x1080");
    EXPECT_EQ(v.aSplitScreenInfo[0].nSplitScreenCount, 1);
    EXPECT_EQ(v.aSplitScreenInfo[0].sPrefsKey, "");
}

TEST(Monitors, DesktopsComeFromTheWindowSystemsScreens)
{
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    populateMonitorInfo();
    ASSERT_EQ(gnRealMonitors, guiScreenCount());
    ASSERT_GE(gnRealMonitors, 1);
    const tyGuiRect r = guiScreenRect(0);
    EXPECT_EQ(gaMonitors[1].nWidth, r.w);
    EXPECT_EQ(gaMonitors[1].nHeight, r.h);
}
