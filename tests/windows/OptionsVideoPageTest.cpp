// The video driver page's split-screen rows: one row per display in display
// order, each on the entry of the screen attached now, whatever order the
// table holds its entries in; a split chosen there is in force, written and
// read back.
#include "OptionsWindowFixture.h"

#include "mainwin/WindowEventHandler.h"
#include "startup/Monitors.h"
#include "ui/InterfaceUtils.h"
#include "video/MonitorManager.h"

namespace {

using jixtest::OptionsWindow;

tySplitScreenInfo entry(int nDisplay, int w, int h, int nCount, int nMonitor) {
  tySplitScreenInfo e;
  e.nDisplayNo = nDisplay;
  e.sRealScreenSize = std::to_string(w) + "x" + std::to_string(h);
  e.nRealScreenWidth = w;
  e.nRealScreenHeight = h;
  e.nSplitScreenCount = nCount;
  e.nCurrentMonitorIndex = nMonitor;
  return e;
}

class OptionsVideoPage : public OptionsWindow {
protected:
  void SetUp() override {
    OptionsWindow::SetUp();
    aSavedMonitors = gaMonitors;
    nSavedMonitors = gnMonitors;
    rSavedVideo = grVideoDriver;
  }
  void TearDown() override {
    OptionsWindow::TearDown();
    gaMonitors = aSavedMonitors;
    gnMonitors = nSavedMonitors;
    grVideoDriver = rSavedVideo;
  }
  // Monitors side by side, display n at index n.
  static void attach(const std::vector<std::pair<int, int>>& aSizes) {
    gaMonitors.assign(1, tyMonitor{});
    int x = 0;
    for (const auto& [w, h] : aSizes) {
      tyMonitor m;
      m.nDisplayNo = static_cast<int>(gaMonitors.size());
      m.nLeft = x;
      m.nWidth = w;
      m.nHeight = h;
      gaMonitors.push_back(m);
      x += w;
    }
    gnMonitors = static_cast<int>(aSizes.size());
  }
  // One display w x 1080 split in nCount, the window open on the video page.
  void openOnOneDisplay(int w, int nCount) {
    attach({{w, 1080}});
    grVideoDriver = tyVideoDriver{};
    grVideoDriver.aSplitScreenInfo[0] = entry(1, w, 1080, nCount, 1);
    grVideoDriver.nMaxSplitScreenInfo = 0;
    grVideoDriver.nSplitScreenMonitors = gnMonitors;
    open(13);
    ASSERT_TRUE(guiIsWindow(WOP));
  }
  // One 1920 x 1080 display, the window open on the video page with the
  // display split in two there.
  void openWithDisplay1SplitInTwo() {
    openOnOneDisplay(1920, 1);
    if (HasFatalFailure()) return;
    const int nCombo = gWOP.cboSplitScreenCount[0];
    ASSERT_GT(nCombo, 0);
    const int nItem = indexForComboBoxData(nCombo, 2, -1);
    ASSERT_GE(nItem, 0);
    choose(nCombo, nItem);
  }
  std::vector<tyMonitor> aSavedMonitors;
  int nSavedMonitors = 0;
  tyVideoDriver rSavedVideo;
};

TEST_F(OptionsVideoPage, EachDisplaysRowShowsTheScreenAttachedNowAndItsSplitIsSaved) {
  const struct {
    const char* sWhat;
    std::vector<std::pair<int, int>> aMonitors;
    std::vector<tySplitScreenInfo> aTable;
    std::vector<std::string> aRowTexts;  // display order
  } cases[] = {
      {"display 2 listed before display 1",
       {{1920, 1080}, {3840, 1080}},
       {entry(2, 3840, 1080, 1, 2), entry(1, 1920, 1080, 1, 1)},
       {"1: 1920x1080", "2: 3840x1080"}},
      // The split of a screen once attached to display 1 stays in the table.
      {"an earlier screen of display 1 after the present one",
       {{1920, 1080}},
       {entry(1, 1920, 1080, 1, 1), entry(1, 1280, 1024, 2, -1)},
       {"1: 1920x1080"}},
      {"an earlier screen of display 1 before the present one",
       {{1920, 1080}},
       {entry(1, 1280, 1024, 2, -1), entry(1, 1920, 1080, 1, 1)},
       {"1: 1920x1080"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    attach(c.aMonitors);
    grVideoDriver = tyVideoDriver{};
    for (size_t i = 0; i < c.aTable.size(); i++) grVideoDriver.aSplitScreenInfo[i] = c.aTable[i];
    grVideoDriver.nMaxSplitScreenInfo = static_cast<int>(c.aTable.size()) - 1;
    grVideoDriver.nSplitScreenMonitors = gnMonitors;
    open(13);
    ASSERT_TRUE(guiIsWindow(WOP));
    for (size_t r = 0; r < c.aRowTexts.size(); r++)
      EXPECT_EQ(guiGetGadgetText(gWOP.txtRealScreenSize[r]), c.aRowTexts[r]) << "row " << r;
    // Display 1 split in two: its second half is the cues' screen 2 (the
    // first holds the main window).
    const int nCombo = gWOP.cboSplitScreenCount[0];
    ASSERT_GT(nCombo, 0);
    const int nItem = indexForComboBoxData(nCombo, 2, -1);
    ASSERT_GE(nItem, 0) << "1920 pixels split in two";
    choose(nCombo, nItem);
    EXPECT_EQ(guiGetGadgetText(gWOP.txtScreens[0]), "2");
    EXPECT_EQ(guiCountGadgetItems(gWOP.grdOutputScreens), static_cast<int>(c.aMonitors.size()) + 1);
    click(WOP, gWOP.cmdOK);
    ASSERT_FALSE(guiIsWindow(WOP));
    int nLiveCount = 0;
    for (int i = 0; i <= grVideoDriver.nMaxSplitScreenInfo; i++)
      if (grVideoDriver.aSplitScreenInfo[i].sRealScreenSize == "1920x1080")
        nLiveCount = grVideoDriver.aSplitScreenInfo[i].nSplitScreenCount;
    EXPECT_EQ(nLiveCount, 2) << "in force on the screen attached";
    EXPECT_NE(prefsText().find("SplitScreenCount_1:1920x1080 = 2"), std::string::npos) << prefsText();
    std::remove(prefsFilePath().c_str());
  }
}

// A split count the list would not offer (a hand-edited preferences file)
// splits the display all the same: the list shows that count, not "Do not
// split", beside the screens it gives; choosing another takes its place.
TEST_F(OptionsVideoPage, ASplitCountTheListDoesNotOfferIsShownAsTheSplitInForce) {
  const struct {
    int w, nCount;
    const char *sShown, *sScreens;
  } cases[] = {{3840, 4, "4 x [960x1080]", "2, 3, 4"}, {1920, 3, "3 x [640x1080]", "2, 3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sShown);
    openOnOneDisplay(c.w, c.nCount);
    if (HasFatalFailure()) return;
    const int nCombo = gWOP.cboSplitScreenCount[0];
    ASSERT_GT(nCombo, 0);
    EXPECT_EQ(guiGetGadgetText(nCombo), c.sShown);
    EXPECT_EQ(guiGetGadgetText(gWOP.txtScreens[0]), c.sScreens);
    EXPECT_EQ(guiCountGadgetItems(gWOP.grdOutputScreens), c.nCount);
    EXPECT_TRUE(getEnabled(nCombo));
    choose(nCombo, indexForComboBoxData(nCombo, 1, -1));
    EXPECT_EQ(guiGetGadgetText(gWOP.txtScreens[0]), "");
    EXPECT_EQ(indexForComboBoxData(nCombo, c.nCount, -1), -1) << "offered only while in force";
    click(WOP, gWOP.cmdOK);
    ASSERT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(grVideoDriver.aSplitScreenInfo[0].nSplitScreenCount, 1);
    std::remove(prefsFilePath().c_str());
  }
}

// A screen connected while the window is open is in the table of screens
// in force at once; applying the window's choices keeps it there, with the
// split chosen in the window for the screen that was attached before.
TEST_F(OptionsVideoPage, AScreenConnectedWhileTheWindowIsOpenStaysAfterOK) {
  openWithDisplay1SplitInTwo();
  if (HasFatalFailure()) return;

  // What a change of the screens does to the table while the window is open.
  attach({{1920, 1080}, {1280, 1024}});
  updateSplitScreenArray();
  populateScreenArray();

  click(WOP, gWOP.cmdOK);
  ASSERT_FALSE(guiIsWindow(WOP));
  int nSplitOf1 = 0, nMonitorOf2 = -1;
  for (int i = 0; i <= grVideoDriver.nMaxSplitScreenInfo; i++) {
    const tySplitScreenInfo& e = grVideoDriver.aSplitScreenInfo[static_cast<size_t>(i)];
    if (e.nDisplayNo == 1) nSplitOf1 = e.nSplitScreenCount;
    if (e.nDisplayNo == 2) nMonitorOf2 = e.nCurrentMonitorIndex;
  }
  EXPECT_EQ(nSplitOf1, 2) << "the split chosen in the window";
  EXPECT_EQ(nMonitorOf2, 2) << "the screen connected meanwhile";
  EXPECT_EQ(gnScreenCount, 3) << "two halves of display 1 and display 2";
  std::remove(prefsFilePath().c_str());
}

// The open page follows a screen connected and then removed again: the new
// display gets its row and its output screen at once, display 1 keeps the
// split chosen in the window, and OK puts that split in force.
TEST_F(OptionsVideoPage, TheOpenPageShowsAScreenConnectedOrRemovedAndKeepsTheSplitChosen) {
  openWithDisplay1SplitInTwo();
  if (HasFatalFailure()) return;
  ASSERT_EQ(guiCountGadgetItems(gWOP.grdOutputScreens), 2);

  attach({{1920, 1080}, {1280, 1024}});
  updateForMonitorsFound();
  ASSERT_GT(gWOP.cboSplitScreenCount[1], 0) << "a row for display 2";
  EXPECT_FALSE(guiGadgetHidden(gWOP.cboSplitScreenCount[1]));
  EXPECT_EQ(guiGetGadgetText(gWOP.txtRealScreenSize[1]), "2: 1280x1024");
  EXPECT_EQ(guiGetGadgetText(gWOP.txtScreens[0]), "2") << "display 1 still split in two";
  EXPECT_EQ(guiGetGadgetText(gWOP.txtScreens[1]), "3");
  ASSERT_EQ(guiCountGadgetItems(gWOP.grdOutputScreens), 3);
  EXPECT_EQ(guiGetGadgetItemText(gWOP.grdOutputScreens, 2, 1), "X=1920, Y=0, W=1280, H=1024");
  EXPECT_LE(guiGadgetY(gWOP.cntSplitScreenInfo) + guiGadgetHeight(gWOP.cntSplitScreenInfo),
            guiGadgetY(gWOP.grdOutputScreens))
      << "the output screens below the grown group";

  attach({{1920, 1080}});
  updateForMonitorsFound();
  EXPECT_TRUE(guiGadgetHidden(gWOP.cboSplitScreenCount[1])) << "display 2's row gone";
  EXPECT_EQ(guiCountGadgetItems(gWOP.grdOutputScreens), 2);
  EXPECT_EQ(guiGetGadgetText(gWOP.txtScreens[0]), "2");

  click(WOP, gWOP.cmdOK);
  ASSERT_FALSE(guiIsWindow(WOP));
  EXPECT_EQ(gnScreenCount, 2) << "the two halves of display 1";
  std::remove(prefsFilePath().c_str());
}

}  // namespace
