// The output screens made from the monitors and their split-screen counts,
// the monitor free of video, keeping a window off the video screens, and the
// resize grip of the display windows.
#include <gtest/gtest.h>

#include <vector>

#include "GuiEnv.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"

namespace {

constexpr int kVideoWindow = 51;     // the first video output window
constexpr int kPlainWindow = 2001;   // a window of the test's own

class OutputScreens : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    savedMonitors_ = gaMonitors;
    savedCount_ = gnMonitors;
    savedDriver_ = grVideoDriver;
  }
  void TearDown() override {
    for (int w : {kVideoWindow, kVideoWindow + 1, kPlainWindow})
      if (guiIsWindow(w)) guiCloseWindow(w);
    gaMonitors = savedMonitors_;
    gnMonitors = savedCount_;
    grVideoDriver = savedDriver_;
    populateScreenArray();
  }

  // Monitors side by side from x 0, each given as (width, height).
  static void setMonitors(const std::vector<std::pair<int, int>>& aSizes) {
    gaMonitors.assign(aSizes.size() + 1, tyMonitor{});
    int x = 0;
    for (size_t i = 0; i < aSizes.size(); ++i) {
      gaMonitors[i + 1] = {static_cast<int>(i) + 1, x, 0, aSizes[i].first, aSizes[i].second};
      x += aSizes[i].first;
    }
    gnMonitors = static_cast<int>(aSizes.size());
  }
  // A split-screen entry of the table, present on monitor nMonitor (-1 absent).
  static void setSplit(int nEntry, int nDisplayNo, int nCount, int nMonitor) {
    tySplitScreenInfo& e = grVideoDriver.aSplitScreenInfo[nEntry];
    e = tySplitScreenInfo{};
    e.nDisplayNo = nDisplayNo;
    e.nSplitScreenCount = nCount;
    e.nCurrentMonitorIndex = nMonitor;
    grVideoDriver.nMaxSplitScreenInfo = std::max(grVideoDriver.nMaxSplitScreenInfo, nEntry);
  }
  static void openWindowAt(int nWindow, int x, int y, int w, int h) {
    ASSERT_TRUE(guiOpenWindow(nWindow, x, y, w, h, "w", GUI_WINDOW_BORDERLESS));
    guiResizeWindow(nWindow, x, y, w, h);
  }

  std::vector<tyMonitor> savedMonitors_;
  int savedCount_ = 0;
  tyVideoDriver savedDriver_;
};

struct tyScreenRect {
  int nDisplayNo, nOutputNo, nLeft, nTop, nWidth, nHeight;
  bool operator==(const tyScreenRect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const tyScreenRect& r) {
  return os << "display " << r.nDisplayNo << " output " << r.nOutputNo << " (" << r.nLeft << ", " << r.nTop
            << ", " << r.nWidth << ", " << r.nHeight << ")";
}
std::vector<tyScreenRect> screens() {
  std::vector<tyScreenRect> v;
  for (int i = 1; i <= gnScreenCount; ++i) {
    const tyScreen& s = gaScreens[i];
    v.push_back({s.nDisplayNo, s.nOutputNo, s.nLeft, s.nTop, s.nWidth, s.nHeight});
  }
  return v;
}

TEST_F(OutputScreens, SplitDisplaysGiveEqualOutputsLeftToRight) {
  setMonitors({{1920, 1080}, {5760, 1080}});
  grVideoDriver.nMaxSplitScreenInfo = -1;
  setSplit(0, 1, 1, 1);
  setSplit(1, 2, 3, 2);
  populateScreenArray();
  EXPECT_EQ(screens(), (std::vector<tyScreenRect>{{1, 1, 0, 0, 1920, 1080},
                                                  {2, 1, 1920, 0, 1920, 1080},
                                                  {2, 2, 3840, 0, 1920, 1080},
                                                  {2, 3, 5760, 0, 1920, 1080}}));
  EXPECT_GE(static_cast<int>(gaScreens.size()), gnScreenCount + 1 + 6) << "spare slots are kept";
}

TEST_F(OutputScreens, AnAbsentDisplayAddsNoScreens) {
  setMonitors({{1024, 768}, {800, 600}});
  grVideoDriver.nMaxSplitScreenInfo = -1;
  setSplit(0, 1, 2, -1);  // unplugged
  setSplit(1, 2, 2, 2);
  populateScreenArray();
  EXPECT_EQ(screens(), (std::vector<tyScreenRect>{{2, 1, 1024, 0, 400, 600}, {2, 2, 1424, 0, 400, 600}}));
}

TEST_F(OutputScreens, FirstMonitorWithoutVideoCountsEdgesForBothMonitors) {
  setMonitors({{800, 600}, {800, 600}});
  EXPECT_EQ(findFirstNonVideoMonitor(), 1) << "no video window";
  openWindowAt(kVideoWindow, 100, 100, 400, 300);  // centred on monitor 1
  EXPECT_EQ(findFirstNonVideoMonitor(), 2);
  guiResizeWindow(kVideoWindow, 600, 100, 400, 300);  // centre x 800: the shared edge
  EXPECT_EQ(findFirstNonVideoMonitor(), -1) << "a centre on the shared edge counts for both";
}

TEST_F(OutputScreens, AWindowBehindVideoMovesToAFreeMonitorAndFitsIt) {
  setMonitors({{800, 600}, {640, 480}});
  openWindowAt(kVideoWindow, 0, 0, 800, 600);
  openWindowAt(kPlainWindow, 100, 100, 700, 500);  // wider and taller than monitor 2
  ensureWindowNotBehindVideoScreen(kPlainWindow);
  EXPECT_EQ(guiWindowX(kPlainWindow), 800);
  EXPECT_EQ(guiWindowY(kPlainWindow), 0);
  EXPECT_EQ(guiWindowWidth(kPlainWindow), 640);
  EXPECT_EQ(guiWindowHeight(kPlainWindow), 480);

  // A smaller window is centred on the free monitor at its own size.
  guiResizeWindow(kPlainWindow, 200, 200, 320, 240);
  ensureWindowNotBehindVideoScreen(kPlainWindow);
  EXPECT_EQ(guiWindowX(kPlainWindow), 800 + (640 - 320) / 2);
  EXPECT_EQ(guiWindowY(kPlainWindow), (480 - 240) / 2);
  EXPECT_EQ(guiWindowWidth(kPlainWindow), 320);

  // With video on every monitor the window stays.
  openWindowAt(kVideoWindow + 1, 800, 0, 640, 480);
  guiResizeWindow(kPlainWindow, 900, 100, 320, 240);
  ensureWindowNotBehindVideoScreen(kPlainWindow);
  EXPECT_EQ(guiWindowX(kPlainWindow), 900);
  EXPECT_EQ(guiWindowY(kPlainWindow), 100);
}

TEST_F(OutputScreens, ResizeGripIsThreeStrokesInTheBottomRightCorner) {
  ASSERT_TRUE(guiOpenWindow(kPlainWindow, 0, 0, 60, 40, "w", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateCanvas(2002, 0, 0, 60, 40, 0));
  constexpr int kGrip = 0x0000FF, kBack = 0xFFFFFF;
  ASSERT_TRUE(guiStartDrawingCanvas(2002));
  guiBox(0, 0, 60, 40, kBack);
  drawWindowBorders(kGrip);
  // On each stroke from (W - d, H) to (W, H - d); between them the background.
  const int w = 60, h = 40;
  const int aOn[][2] = {{w - 3, h - 2}, {w - 8, h - 2}, {w - 13, h - 2}, {w - 2, h - 13}};
  for (const auto& p : aOn) EXPECT_EQ(guiPoint(p[0], p[1]), kGrip) << p[0] << "," << p[1];
  EXPECT_EQ(guiPoint(w - 5, h - 2), kBack) << "between the strokes";
  EXPECT_EQ(guiPoint(w - 20, h - 2), kBack) << "nothing beyond the longest stroke";
  EXPECT_EQ(guiPoint(10, 10), kBack);
  guiStopDrawing();
}

}  // namespace
