// The DMX test window offscreen: its controls, the monitor texts of frames
// read from a simulated DMX USB PRO in its list instead of commands carried
// out, and the levels in its grid (the pixels behind the PNG).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DMXTestSupport.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "control/fmDMXTest.h"
#include "playback/RunEnables.h"
#include "playback/SamQueue.h"
#include "ui/PreWindows.h"

namespace {

using dmxtest::DMXFixture;

constexpr int kGo = 1, kMaster = 2;

std::vector<std::string> listLines() {
  std::vector<std::string> a;
  for (int i = 0; i < guiCountGadgetItems(gWDT.lstTestDMXInfo); i++)
    a.push_back(guiGetGadgetItemText(gWDT.lstTestDMXInfo, i));
  return a;
}

// The darkest grey level (0 black, 255 white) in a channel's cell.
int darkestIn(int nChannel) {
  const tyWDTCell c = WDT_levelCell(nChannel);
  int nDarkest = 255;
  if (!guiStartDrawingCanvas(gWDT.cvsDMXReceived)) return -1;
  for (int y = c.y; y < c.y + c.h; y++)
    for (int x = c.x; x < c.x + c.w; x++) {
      const int p = guiPoint(x, y);
      nDarkest = std::min(nDarkest, std::max({p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF}));
    }
  guiStopDrawing();
  return nDarkest;
}

class DMXTestWindow : public DMXFixture {
 protected:
  void SetUp() override {
    DMXFixture::SetUp();
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    bWasInitialising_ = gbInitialising;
    gbInitialising = false;
    grSession.nDMXInEnabled = 1;
    useInterfaces({dmxSimDevice("DMX USB PRO", "EN7")});
    tyCueCtrlLogicalDev& d = addDMXIn(0, 0);
    d.nDMXPref = 1;  // percentages
    d.nDMXTrgCtrl = 1;
    d.aDMXCommand[JIX_DMX_CMD_GO] = kGo;
    d.aDMXCommand[JIX_DMX_CMD_MASTER_FADER] = kMaster;
    loadDMXControl(false);
    openDMXDevs();
    ASSERT_GE(getDMXHandleForControlPtr(gnDMXInControlPtr), 1);
  }
  void TearDown() override {
    WDT_Form_Unload();
    clearDMXInStack();
    grSession.nDMXInEnabled = 0;
    gbInitialising = bWasInitialising_;
    DMXFixture::TearDown();
  }
  void level(int nChannel, int nLevel) {
    dmxSimSetInput(0, nChannel, nLevel);
    DMX_pollInput();
    ASSERT_EQ(gnDMXInCount, 1);
    doDMXIn_Proc();
  }
  bool bWasInitialising_ = false;
};

TEST_F(DMXTestWindow, ListsWhatFiresAndShowsTheLevelsWithoutCarryingAnythingOut) {
  WDT_Form_Show(-1);
  ASSERT_TRUE(guiIsWindow(WDT));
  EXPECT_TRUE(gbDMXTestWindowOpen);
  EXPECT_EQ(guiGetWindowTitle(WDT), "DMX Test");
  EXPECT_EQ(guiGetGadgetText(gWDT.lblChannelValues), "Channel Values (0-100%)");
  EXPECT_EQ(guiGetGadgetText(gWDT.cmdClear), "Clear");
  EXPECT_EQ(guiGetGadgetText(gWDT.cmdOK), "Close");
  const int nRequestsBefore = gnSamPendingCount;
  level(kGo, 255);  // the first frame: the master's level is taken too
  level(kMaster, 127);
  level(33, 255);   // a channel of no command: no line
  EXPECT_EQ(listLines(), (std::vector<std::string>{"Set Master Fader to 0%, 'Go' Button", "Set Master Fader to 50%"}));
  EXPECT_EQ(gnSamPendingCount, nRequestsBefore) << "a command was carried out";
  EXPECT_LT(darkestIn(33), 0x40) << "255 (100 %) is drawn in black";
  EXPECT_GE(darkestIn(34), 0x60) << "a level of 0 is drawn in grey";
  EXPECT_TRUE(guiSaveWindowPNG(WDT, jixtest::artefactDir() + "/dmx-test-window.png"));
  WDT_cmdClear_Click();
  EXPECT_TRUE(listLines().empty());
  EXPECT_LT(darkestIn(33), 0x40) << "clearing leaves the grid";
  WDT_Form_Unload();
  EXPECT_FALSE(guiIsWindow(WDT));
  EXPECT_FALSE(gbDMXTestWindowOpen);
}

}  // namespace
