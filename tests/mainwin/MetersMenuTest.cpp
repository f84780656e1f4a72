// The Meters menu and the VU display settings in an offscreen main window:
// the meter mode limited to what the audio output can feed, the peak and
// bar-width choices with their check marks, the VU canvases placed right of
// the tool bar or hidden, the faders window refused without the mixer, and
// paging the meters from the labels canvas.
#include <gtest/gtest.h>

#include <string>

#include "BoxLog.h"
#include "HotkeyWindowFixture.h"
#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/MenuItems.h"
#include "control/CtrlSurface.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/SharedConsts.h"
#include "ui/SaveState.h"
#include "windows/Menus.h"

namespace {

using hotkeytest::MainWindowFixture;

// A meter mode chosen from the menu on an audio output, and the mode that
// output puts in force.
struct tyModeCase {
  const char* sWhat;
  int nDriver;
  bool bMixer;
  int nItem;
  int nInForce;
};

constexpr int MENU = WMN_mnuMtrs;  // the tool bar's Meters pop-up

class MetersMenu : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    jixCreatePopupMenu(MENU);
    WMN_buildMenuGroup_Mtrs();
    WMN_createToolBar(0, 0, scaledX(602), guiGadgetHeight(gWMN.cntToolbarAndVU), gWMN.cntToolbarAndVU);
    gbStartingUp = false;
    WMN_applyDisplayOptions(0, 0);
    saved_ = {gnCurrAudioDriver, gbUseBASSMixer, gbUseBASS, gnMixerStreamCount, gnVUMixerPtr, gnSMSOutputCount};
  }
  void TearDown() override {
    guiFreeMenu(MENU);
    gnCurrAudioDriver = saved_.nDriver;
    gbUseBASSMixer = saved_.bMixer;
    gbUseBASS = saved_.bBass;
    gnMixerStreamCount = saved_.nMixers;
    gnVUMixerPtr = saved_.nVUMixer;
    gnSMSOutputCount = saved_.nSMSOutputs;
    gnSMSVUFirstOutput = 0;
    gaSMSOutput.clear();
    grVU = tyVU{};
    MainWindowFixture::TearDown();
  }
  bool checked(int nItem) { return guiGetMenuItemState(MENU, nItem); }
  bool shown(int n) { return n && !guiGadgetHidden(n); }

  // Arrows on the labels canvas as its drawing lays them out: the meters'
  // width is the display canvas's in whole steps of four pixels (another
  // width is a layout change, which starts the meters afresh).
  void arrowsAt(int nLabelsWidth) {
    const int nWidth = guiGadgetWidth(gWMN.cvsVUDisplay) & ~3;
    ASSERT_GT(nWidth, 2 * 6 + 4) << "labels canvas " << nLabelsWidth;
    grVU.bArrowsShown = true;
    grVU.nWidth = nWidth;
    grVU.nArrowHeight = 9;
    grVU.nArrowWidth = 6;
    grVU.nArrowBaseY = 14;
    grVU.nRightArrowLeft = nWidth - 2 * grVU.nArrowWidth + 1;
  }
  void clickLabel(int x) {
    guiInjectMouse(gWMN.cvsVULabels, GUI_INJECT_MOVE, x, 10, 0);
    WMN_cvsVULabels_LeftClick();
  }

  struct {
    int nDriver;
    bool bMixer, bBass;
    int nMixers, nVUMixer, nSMSOutputs;
  } saved_{};
};

TEST_F(MetersMenu, MeterModeIsLimitedToWhatTheOutputCanFeed) {
  const tyModeCase aCase[] = {
      {"shared mode, no mixer: FFT graph", JIX_DRV_BASS_DS, false, WMN_mnuMtrsVUFFTGraph, JIX_VIS_LEVELS},
      {"shared mode, no mixer: FFT bars", JIX_DRV_BASS_DS, false, WMN_mnuMtrsVUFFTBar, JIX_VIS_LEVELS},
      {"shared mode, mixer: FFT graph", JIX_DRV_BASS_DS, true, WMN_mnuMtrsVUFFTGraph, JIX_VIS_FFTGRAPH},
      {"ASIO, mixer: FFT bars", JIX_DRV_BASS_ASIO, true, WMN_mnuMtrsVUFFTBar, JIX_VIS_FFTBARS},
      {"audio server: FFT bars", JIX_DRV_SMS_ASIO, true, WMN_mnuMtrsVUFFTBar, JIX_VIS_LEVELS},
      {"audio server: levels", JIX_DRV_SMS_ASIO, false, WMN_mnuMtrsVULevels, JIX_VIS_LEVELS},
      {"none", JIX_DRV_BASS_DS, false, WMN_mnuMtrsVUNone, JIX_VIS_NONE},
  };
  const int nChosen[] = {JIX_VIS_FFTGRAPH, JIX_VIS_FFTBARS, JIX_VIS_FFTGRAPH, JIX_VIS_FFTBARS,
                         JIX_VIS_FFTBARS, JIX_VIS_LEVELS, JIX_VIS_NONE};
  int i = 0;
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    gnCurrAudioDriver = c.nDriver;
    gbUseBASSMixer = c.bMixer;
    WMN_mnuMtrsVUVarious_Click(c.nItem);
    EXPECT_EQ(gaOperModeOptions[0].nVisMode, nChosen[i++]) << "the mode's record keeps the choice";
    EXPECT_EQ(gnVisMode, c.nInForce);
    EXPECT_EQ(checked(WMN_mnuMtrsVULevels), c.nInForce == JIX_VIS_LEVELS);
    EXPECT_EQ(checked(WMN_mnuMtrsVUNone), c.nInForce == JIX_VIS_NONE);
    EXPECT_EQ(shown(gWMN.cvsVUDisplay), c.nInForce != JIX_VIS_NONE);
    EXPECT_EQ(shown(gWMN.cvsVULabels), c.nInForce != JIX_VIS_NONE);
  }
  WMN_mnuMtrsVUVarious_Click(WMN_mnuMtrsVUWave);  // not handled
  EXPECT_EQ(gaOperModeOptions[0].nVisMode, JIX_VIS_NONE);
}

// The display is cleared again after a load, a device change, a resize or a
// stop: it takes the mode's record afresh, under the same limit, so that an
// output that cannot feed a spectrum keeps its level bars.
TEST_F(MetersMenu, TheLimitHoldsWhenTheDisplayIsClearedAgain) {
  const tyModeCase aCase[] = {
      {"shared mode, no mixer: FFT graph", JIX_DRV_BASS_DS, false, WMN_mnuMtrsVUFFTGraph, JIX_VIS_LEVELS},
      {"audio server: FFT bars", JIX_DRV_SMS_ASIO, true, WMN_mnuMtrsVUFFTBar, JIX_VIS_LEVELS},
      {"shared mode, mixer: FFT bars", JIX_DRV_BASS_DS, true, WMN_mnuMtrsVUFFTBar, JIX_VIS_FFTBARS},
      {"none", JIX_DRV_BASS_DS, false, WMN_mnuMtrsVUNone, JIX_VIS_NONE},
  };
  const bool bWasOpened = gbMainWindowOpened;
  gbMainWindowOpened = true;  // the display is cleared only in a loaded main window
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    gnCurrAudioDriver = c.nDriver;
    gbUseBASSMixer = c.bMixer;
    WMN_mnuMtrsVUVarious_Click(c.nItem);
    ASSERT_EQ(gnVisMode, c.nInForce);
    gbVUClearRequested = true;  // as a rebinding of the devices asks
    clearVUDisplay();
    EXPECT_EQ(gnVisMode, c.nInForce);
    EXPECT_FALSE(gbVUClearRequested);
    EXPECT_EQ(checked(WMN_mnuMtrsVULevels), gnVisMode == JIX_VIS_LEVELS) << "the menu's mark and the meters agree";
  }
  WMN_mnuMtrsVUVarious_Click(WMN_mnuMtrsVULevels);
  gbMainWindowOpened = bWasOpened;
}

TEST_F(MetersMenu, PeakChoiceSetsItsMarksAndResetIsOnlyOfferedInHold) {
  gaLevelPeak.assign(1, tyPeak{40, 1});
  WMN_mnuMtrsPeakVarious_Click(WMN_mnuMtrsPeakHold);
  EXPECT_EQ(gaOperModeOptions[0].nPeakMode, JIX_PEAK_HOLD);
  EXPECT_EQ(gnPeakMode, JIX_PEAK_HOLD);
  EXPECT_TRUE(checked(WMN_mnuMtrsPeakHold));
  EXPECT_FALSE(checked(WMN_mnuMtrsPeakOff));
  EXPECT_FALSE(guiMenuItemDisabled(MENU, WMN_mnuMtrsPeakReset));
  EXPECT_EQ(gaLevelPeak[0].nHeight, 0) << "the held peaks were not reset";
  for (int nItem : {WMN_mnuMtrsPeakOff, WMN_mnuMtrsPeakAuto}) {
    WMN_mnuMtrsPeakVarious_Click(nItem);
    EXPECT_TRUE(checked(nItem));
    EXPECT_FALSE(checked(WMN_mnuMtrsPeakHold));
    EXPECT_TRUE(guiMenuItemDisabled(MENU, WMN_mnuMtrsPeakReset));
  }
  EXPECT_EQ(gnPeakMode, JIX_PEAK_AUTO);
}

TEST_F(MetersMenu, BarWidthChoiceIsKeptAndMarked) {
  const struct {
    int nItem, nWidth;
  } aCase[] = {{WMN_mnuVUWide, 2}, {WMN_mnuVUNarrow, 0}, {WMN_mnuVUMedium, 1}};
  for (const auto& c : aCase) {
    WMN_mnuVUWidth_Click(c.nItem);
    EXPECT_EQ(gaOperModeOptions[0].nVUBarWidth, c.nWidth);
    for (int nItem : {WMN_mnuVUNarrow, WMN_mnuVUMedium, WMN_mnuVUWide})
      EXPECT_EQ(checked(nItem), nItem == c.nItem) << c.nItem << " " << nItem;
  }
}

TEST_F(MetersMenu, CanvasesSitRightOfTheToolBarOrAreHidden) {
  gaOperModeOptions[0].nVisMode = JIX_VIS_LEVELS;
  WMN_setupVUDisplay();
  const int x = guiGadgetX(gWMN.tbMain) + guiGadgetWidth(gWMN.tbMain);
  EXPECT_EQ(guiGadgetX(gWMN.cvsVUDisplay), x);
  EXPECT_EQ(guiGadgetWidth(gWMN.cvsVUDisplay), guiWindowWidth(WMN) - x);
  EXPECT_EQ(guiGadgetX(gWMN.cvsVULabels), x);
  EXPECT_TRUE(shown(gWMN.cvsVUDisplay));

  gaOperModeOptions[0].nCtrlPanelPos = JIX_CTRLPANEL_NONE;
  WMN_setupVUDisplay();
  EXPECT_FALSE(shown(gWMN.cvsVUDisplay));
  EXPECT_FALSE(shown(gWMN.cvsVULabels));
  gaOperModeOptions[0].nCtrlPanelPos = 0;

  // At most 40 pixels right of the tool bar: no meters at all.
  guiResizeWindow(WMN, GUI_KEEP, GUI_KEEP, x + 40, GUI_KEEP);
  ASSERT_EQ(guiWindowWidth(WMN), x + 40);
  WMN_setupVUDisplay();
  EXPECT_FALSE(shown(gWMN.cvsVUDisplay));
  EXPECT_FALSE(shown(gWMN.cvsVULabels));
  guiResizeWindow(WMN, GUI_KEEP, GUI_KEEP, x + 41, GUI_KEEP);
  WMN_setupVUDisplay();
  EXPECT_TRUE(shown(gWMN.cvsVUDisplay));
  EXPECT_EQ(guiGadgetWidth(gWMN.cvsVUDisplay), 41);
}

TEST_F(MetersMenu, FadersWindowNeedsTheMixerWithSharedModeDevices) {
  jixtest::BoxLog boxes;
  gaDevMap.assign(1, tyDevMap{});
  gaDevMap[0].nAudioDriver = JIX_DRV_BASS_DS;
  grProd.nDevMapPtr = 0;
  gbUseBASSMixer = false;
  gbFadersWindowOpen = false;
  WMN_mnuMtrsFaders_Click();
  EXPECT_EQ(boxes.take(),
            "Faders\tThe Faders window is not available with ALSA / PipeWire outputs unless you select the Mixer "
            "option. The window is always available with JACK.\n");
  gbUseBASSMixer = true;
  WMN_mnuMtrsFaders_Click();
  EXPECT_EQ(boxes.take(), "");
  gbFadersWindowOpen = true;
  gbUseBASSMixer = false;
  WMN_mnuMtrsFaders_Click();  // an open window is closed, whatever the driver
  EXPECT_FALSE(gbFadersWindowOpen);
  EXPECT_EQ(boxes.take(), "");
  grProd.nDevMapPtr = -1;
  gaDevMap.clear();
}

TEST_F(MetersMenu, LabelArrowsPageTheMetersAndWrap) {
  const int nWidth = guiGadgetWidth(gWMN.cvsVULabels);
  const int xLeft = 3, xRight = nWidth - 4;
  gbUseBASS = true;
  // Four slots counted, the third left empty by a device merged into
  // another's mixer: the arrows step over it.
  gnMixerStreamCount = 4;
  gaMixerStreams.ensureSize(4);
  for (int m = 0; m < 4; m++) gaMixerStreams[m].nMixerHandle = m == 2 ? 0 : 0x10001u + m;
  gnVUMixerPtr = -1;
  const struct {
    int x, nPage;
  } aLocal[] = {{xRight, 1}, {xRight, 3}, {xRight, 0}, {xLeft, 3}, {xLeft, 1}, {nWidth / 2, 1}};
  for (const auto& c : aLocal) {
    arrowsAt(nWidth);
    clickLabel(c.x);
    EXPECT_EQ(gnVUMixerPtr, c.nPage) << "x " << c.x;
  }
  for (int m = 0; m < 4; m++) gaMixerStreams[m].nMixerHandle = 0;

  gbUseBASS = false;  // the audio server: pages of 32 outputs
  gnSMSOutputCount = 70;
  gaSMSOutput.assign(70, tySMSOutput{});
  gnSMSVUFirstOutput = 0;
  const struct {
    int x, nFirst;
  } aServer[] = {{xRight, 32}, {xRight, 64}, {xRight, 0}, {xLeft, 64}};
  for (const auto& c : aServer) {
    arrowsAt(nWidth);
    clickLabel(c.x);
    EXPECT_EQ(gnSMSVUFirstOutput, c.nFirst) << "x " << c.x;
  }
}

// A fader moved in a cue panel during the show builds the menu bar again
// (its Save Settings group): its Meters items keep showing the choices in
// force, as the tool bar's pop-up does.
TEST_F(MetersMenu, TheMenuBarBuiltAgainMarksTheMeterChoicesInForce) {
  const bool bHadBar = guiIsMenu(WMN_mnuWindowMenu);
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  WMN_mnuMtrsVUVarious_Click(WMN_mnuMtrsVUNone);
  WMN_mnuVUWidth_Click(WMN_mnuVUWide);
  WMN_mnuMtrsPeakVarious_Click(WMN_mnuMtrsPeakHold);
  WMN_buildPopupMenu_SaveSettings();
  const struct {
    int nItem;
    bool bChecked;
  } aCase[] = {{WMN_mnuMtrsVUNone, true},    {WMN_mnuMtrsVULevels, false}, {WMN_mnuVUWide, true},
               {WMN_mnuVUNarrow, false},     {WMN_mnuVUMedium, false},     {WMN_mnuMtrsPeakHold, true},
               {WMN_mnuMtrsPeakOff, false},  {WMN_mnuMtrsPeakAuto, false}};
  for (const auto& c : aCase) {
    EXPECT_EQ(guiGetMenuItemState(WMN_mnuWindowMenu, c.nItem), c.bChecked) << "bar item " << c.nItem;
    EXPECT_EQ(checked(c.nItem), c.bChecked) << "pop-up item " << c.nItem;
  }
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuMtrsPeakReset)) << "Reset Peak Hold offered in Hold";
  if (!bHadBar) guiFreeMenu(WMN_mnuWindowMenu);
}

}  // namespace
