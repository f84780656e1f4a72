// Display panels as a show runs on the WAV-file device and the virtual clock,
// offscreen: the playing cue's panel moves its progress on, shows its state
// on the playing colours, its transport buttons and its levels, and the next
// cue's panel carries the next-manual-cue mark; panels are given to cues as
// they start and end; the label, description and state text a fill gives a
// panel; and the one-line information texts of items and control-send
// messages.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CuePanelFixture.h"
#include "GuiEnv.h"
#include "PicturePixels.h"
#include "ShowFixture.h"
#include "TimecodeSender.h"
#include "common/DisplayTexts.h"
#include "common/TimeText.h"
#include "control/MTC.h"
#include "control/MIDI.h"
#include "control/RS232.h"
#include "dialogs/ColorHandler.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/RequestWord.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

using showtest::framesOf;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING;

int pixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

class PanelRefresh : public paneltest::PanelShow {
protected:
  void SetUp() override {
    PanelShow::SetUp();
    grGeneralOptions.nDoubleClickTime = 0;
    addOutput("Front", "1-2");
  }
  static void picture(const std::string& sName) { EXPECT_TRUE(PanelShow::picture(sName)); }
  // The cue labels of the panels in use, top down.
  static std::vector<std::string> panelCues() {
    std::vector<std::string> v;
    for (int n = 0; n <= gnLastDispPanel; n++) v.push_back(gaDispPanel[n].nCuePtr > 0 ? aCue[gaDispPanel[n].nCuePtr].sCue : "-");
    return v;
  }
  static bool shown(int g) { return !guiGadgetHidden(g); }
  // The first panel that shows an item of cue q, -1 none.
  static int itemPanelOf(int q) {
    for (int n = 0; n <= gnLastDispPanel; n++)
      if (gaDispPanel[n].nCuePtr == q && gaDispPanel[n].nAudPtr >= 0) return n;
    return -1;
  }
  static bool enabled(int g) { return getEnabled(g) != 0; }
  // The show back at its first cue, cue q given the hide option, hidden
  // cues shown, and the panels given out again.
  static void restartWithHideOption(int q, int nHide) {
    resetCueStates(1, 0);
    setCueToGo(1, -1);
    aCue[q].nHideCueOpt = nHide;
    gaOperModeOptions[0].bShowHiddenCues = true;
    gbLoadAllDispPanels = true;
    loadDispPanels();
  }
  // Cue q of one 3 s file, with a warning in its last second, set playing.
  void playWarnedCue(int q) {
    addAudioSub(q, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
    aCue[q].sDescr = "Storm";
    openShow();
    grProd.nVisualWarning = 1000;
    aCue[q].bWarningBeforeEnd = true;
    run(100);
    go();
    ASSERT_TRUE(reaches(q, PLAY, 300));
  }
  // Two cues of one 3 s file each, opened; returns the second, which is
  // ready but not the next to go.
  int openTwoReadyCues() {
    const int q1 = addCue("Q1"), q2 = addCue("Q2");
    addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
    addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(3000))});
    openShow();
    run(100);
    return q2;
  }
};

TEST_F(PanelRefresh, ThePlayingPanelMovesOnAndTheNextCueIsMarked) {
  const int q1 = addCue("Q1");
  tyItemSpec item{indexTone("Q1.wav", framesOf(4000))};
  item.sDBLevel = "-6";
  item.nFadeOutTime = 500;
  addAudioSub(q1, item);
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(1000), 1000000)});
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(400);
  ASSERT_EQ(panelCues(), (std::vector<std::string>{"Q1", "Q2"}));
  const tyPnlVars& p0 = gaPnlVars[0];
  const tyPnlVars& p1 = gaPnlVars[1];
  const int k1 = gaDispPanel[0].nAudPtr;
  ASSERT_GE(k1, 0);

  const int sld = p0.sldProgress;
  const int cvs = Sld_GetCanvas(sld);
  const int y = aSldVars[sld].nHalfHeight;
  const int v1 = Sld_GetValue(sld), x1 = aSldVars[sld].nPointerX1;
  EXPECT_EQ(Sld_GetMax(sld), aAud[k1].nCueDuration);
  EXPECT_EQ(v1, aAud[k1].nCuePos);
  const int nPointer = pixel(cvs, x1 + 1, y);
  picture("panel-refresh-t1.png");
  run(1200);
  const int v2 = Sld_GetValue(sld), x2 = aSldVars[sld].nPointerX1;
  picture("panel-refresh-t2.png");
  EXPECT_EQ(v2, aAud[k1].nCuePos);
  EXPECT_GT(v2, v1 + 1000);
  EXPECT_GT(x2, x1);
  EXPECT_EQ(pixel(cvs, x2 + 1, y), nPointer) << "the pointer is drawn where the item now plays";
  EXPECT_NE(pixel(cvs, x1 + 1, y), nPointer) << "and no longer where it was";

  // The running indicator: the state on the playing colours.
  EXPECT_EQ(guiGetGadgetText(p0.lblRunningInd), decodeCueStateL(PLAY));
  EXPECT_EQ(guiGetGadgetColor(p0.lblRunningInd, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_RU));
  EXPECT_EQ(guiGetGadgetColor(p0.lblRunningInd, GUI_COLOR_FRONT), getTextColorFromColorScheme(JIX_COL_RU));
  EXPECT_EQ(p0.bRunning, 1);
  // The transport row of a playing file: Pause instead of Play, Stop and
  // Fade out can act, Release has no loop to release.
  EXPECT_FALSE(shown(p0.btnPlay));
  EXPECT_TRUE(shown(p0.btnPause) && enabled(p0.btnPause));
  EXPECT_TRUE(enabled(p0.btnStop));
  EXPECT_TRUE(enabled(p0.btnFadeOut));
  EXPECT_FALSE(enabled(p0.btnRelease));
  // The fader at the item's -6 dB, the fade-out in the information line.
  EXPECT_NEAR(20 * std::log10(sliderValueToLevel(Sld_GetValue(p0.sldLevel[0]), aAud[k1].fTrimFactor[0])), -6.0, 0.1);
  EXPECT_EQ(guiGetGadgetText(p0.lblOtherInfo), "Fade out " + timeToStringBWZ(500, 0));

  // The next cue: ready, marked as the next manual cue.
  ASSERT_EQ(gnCueToGo, q2);
  EXPECT_EQ(guiGetGadgetText(p1.lblSoundCue), "  Q2");
  EXPECT_EQ(guiGetGadgetText(p1.lblRunningInd), "Next Manual Cue");
  EXPECT_EQ(p1.bNextManualCue, 1);
  EXPECT_TRUE(shown(p1.btnPlay) && enabled(p1.btnPlay));
  EXPECT_FALSE(enabled(p1.btnStop));
  EXPECT_FALSE(Pnl_ActiveOrComplete(1));
}

// A ready time-of-day cue shows its start time in the running indicator,
// one set to manual start does not. The Go moved on to a ready cue gives
// its panel the next-manual-cue mark; moved back again, that panel gives
// up the mark, its text and its colours.
TEST_F(PanelRefresh, TheNextCueMarkLeavesAPanelWhenTheGoMovesBack) {
  const int q1 = addCue("Q1"), q2 = addCue("Q2"), q3 = addCue("Q3");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(3000))});
  addAudioSub(q3, tyItemSpec{indexTone("Q3.wav", framesOf(3000))});
  openShow();
  aCue[q3].nActivationMethod = JIX_ACT_TIME;
  aCue[q3].sCurrTimeOfDay = "20:30";
  gbLoadAllDispPanels = true;
  loadDispPanels();
  run(200);
  ASSERT_EQ(gnCueToGo, q1);
  ASSERT_EQ(panelCues(), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
  const tyPnlVars& p0 = gaPnlVars[0];
  const tyPnlVars& p1 = gaPnlVars[1];
  const tyPnlVars& p2 = gaPnlVars[2];
  ASSERT_EQ(guiGetGadgetText(p0.lblRunningInd), "Next Manual Cue");
  EXPECT_EQ(guiGetGadgetText(p2.lblRunningInd), "20:30");
  EXPECT_EQ(p2.bNextManualCue, 0);
  aCue[q3].sCurrTimeOfDay = "Manual";
  guiSetGadgetText(p2.lblRunningInd, "");
  setRunningInd(2, JIX_CUE_STATE_READY);
  EXPECT_EQ(guiGetGadgetText(p2.lblRunningInd), "") << "a manual start shows no time";
  const std::string sReady = guiGetGadgetText(p1.lblRunningInd);
  EXPECT_NE(sReady, "Next Manual Cue");
  const int nMarkedBack = guiGetGadgetColor(p0.lblSoundCue, GUI_COLOR_BACK);
  const int nPlainBack = guiGetGadgetColor(p1.lblSoundCue, GUI_COLOR_BACK);
  ASSERT_NE(nMarkedBack, nPlainBack);

  GoToCue(q2, 1, 0);
  run(800);
  ASSERT_EQ(gnCueToGo, q2);
  int n2 = -1;
  for (int n = 0; n <= gnLastDispPanel; n++)
    if (gaDispPanel[n].nCuePtr == q2) n2 = n;
  ASSERT_GE(n2, 0);
  EXPECT_EQ(gaPnlVars[n2].bNextManualCue, 1);
  EXPECT_EQ(guiGetGadgetText(gaPnlVars[n2].lblRunningInd), "Next Manual Cue");

  GoToCue(q1, 1, 0);
  run(800);
  ASSERT_EQ(gnCueToGo, q1);
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  ASSERT_EQ(gaDispPanel[1].nCuePtr, q2);
  EXPECT_EQ(p1.bNextManualCue, 0);
  EXPECT_EQ(guiGetGadgetText(p1.lblRunningInd), sReady);
  EXPECT_EQ(guiGetGadgetColor(p1.lblRunningInd, GUI_COLOR_BACK), 0xC0FFFF);
  EXPECT_EQ(guiGetGadgetColor(p1.lblSoundCue, GUI_COLOR_BACK), nPlainBack);
  EXPECT_EQ(p0.bNextManualCue, 1);
  EXPECT_EQ(guiGetGadgetColor(p0.lblSoundCue, GUI_COLOR_BACK), nMarkedBack);
}

// Sixty cues: fifty panels show the first fifty, no panel past the
// fiftieth is made, and the panel area is as high as fifty panels. With
// fewer cues later, the panels past the last in use are hidden and the
// area shrinks to the panels in use.
TEST_F(PanelRefresh, SixtyCuesGetFiftyPanelsAndFewerCuesGiveThemBack) {
  for (int i = 1; i <= 60; i++) addSub(addCue("Q" + std::to_string(i)), "N");
  openShow();
  gbLoadAllDispPanels = true;
  loadDispPanels();
  run(200);
  EXPECT_EQ(gnLastDispPanel, gnMaxDispPanel);
  EXPECT_LE(gnMaxCuePanelCreated, gnMaxDispPanel) << "no panel past the fiftieth";
  EXPECT_EQ(gnMaxCuePanelCreated, gnMaxDispPanel);
  ASSERT_EQ(aCue[gaDispPanel[gnMaxDispPanel].nCuePtr].sCue, "Q50");
  EXPECT_EQ(guiGetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_HEIGHT), 50 * grPanelArea.nPanelPitch);
  for (int i = 6; i <= 60; i++) aCue[i].bCueCurrentlyEnabled = false;
  gbLoadAllDispPanels = true;
  loadDispPanels();
  run(200);
  EXPECT_EQ(gnLastDispPanel, 4);
  EXPECT_EQ(guiGetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_HEIGHT), 5 * grPanelArea.nPanelPitch);
  for (int n = 5; n <= gnMaxCuePanelCreated; n++) EXPECT_EQ(gaDispPanel[n].nCuePtr, -1) << n;
  EXPECT_EQ(panelCues(), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "Q5"}));
}

TEST_F(PanelRefresh, PanelsGoToCuesAsTheyStartAndEnd) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(2500))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(5000))});
  const int q3 = addCue("Q3");
  addAudioSub(q3, tyItemSpec{indexTone("Q3.wav", framesOf(5000))});
  const int q4 = addCue("Q4");
  addAudioSub(q4, tyItemSpec{indexTone("Q4.wav", framesOf(5000))});
  openShow();
  run(100);

  struct tyCase {
    const char* sWhat;
    int nGoes;   // Go presses before the check
    int nRunMs;  // then the show runs this long
    std::vector<std::string> vPanels;
    std::vector<int> vPlaying;  // which panels show a playing cue
  };
  const std::vector<tyCase> cases = {
      {"nothing plays: the cues in list order", 0, 0, {"Q1", "Q2", "Q3", "Q4"}, {}},
      {"Q1 plays on top", 1, 200, {"Q1", "Q2", "Q3", "Q4"}, {0}},
      {"Q2 starts later and stands under Q1", 1, 100, {"Q1", "Q2", "Q3", "Q4"}, {0, 1}},
      {"Q1 has ended: its panel goes to the cues after it", 0, 1200, {"Q2", "Q3", "Q4"}, {0}},
      {"Q3 starts: both playing cues on top", 1, 200, {"Q2", "Q3", "Q4"}, {0, 1}},
  };
  for (const tyCase& c : cases) {
    for (int i = 0; i < c.nGoes; i++) {
      go();
      run(20);
    }
    run(c.nRunMs + 600);  // a reassignment is due 500 ms after the change
    EXPECT_EQ(panelCues(), c.vPanels) << c.sWhat;
    std::vector<int> vPlaying;
    for (int n = 0; n <= gnLastDispPanel; n++)
      if (aCue[gaDispPanel[n].nCuePtr].nCueState == PLAY) vPlaying.push_back(n);
    EXPECT_EQ(vPlaying, c.vPlaying) << c.sWhat;
    for (int n = 0; n <= gnLastDispPanel; n++) {
      EXPECT_TRUE(shown(gaPnlVars[n].cntCuePanel)) << c.sWhat << " panel " << n;
      EXPECT_EQ(guiGetGadgetText(gaPnlVars[n].lblSoundCue), "  " + c.vPanels[n]) << c.sWhat;
      EXPECT_EQ(guiGadgetY(gaPnlVars[n].cntCuePanel), n * grPanelArea.nPanelPitch) << c.sWhat;
    }
  }
}

// A show whose timecode device sends on the MIDI layer's loopback port.
class PanelTimecode : public PanelRefresh {
protected:
  void TearDown() override {
    showtest::endTimecodeSending();
    PanelRefresh::TearDown();
  }
  // Loaded once to make the device map, the timecode device bound to its
  // port in it, and opened on the map.
  void openBoundShow() {
    ASSERT_TRUE(showtest::loadAndBindTimecodeDevice(*this));
    openShow();
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_EQ(getMTCCuesPortNo(), 0);
  }
  // The running indicator of a panel shows timecode sent from 00:00:10:00.
  static bool showsSentTime(int nPnl) {
    return guiGetGadgetText(gaPnlVars[nPnl].lblRunningInd).rfind("00:00:1", 0) == 0;
  }
  // Waits in real time, the show standing still, until the timecode runs
  // and has asked for its time to be shown; false after nWallMs.
  static bool timeToShow(int nWallMs) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWallMs);
    while (grMTCSendControl.nState != JIX_MTC_STATE_RUNNING || !grMTCSendControl.bDisplayPending) {
      if (std::chrono::steady_clock::now() >= tEnd) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

// The time being sent shows on the panel of its cue: when the cue above
// ends and the panels move up, the time goes up with its cue, and the panel
// it left, which now shows the next cue, keeps its next-manual-cue mark.
TEST_F(PanelTimecode, TheSentTimeMovesUpWithItsCue) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(1500))});
  showtest::addTimecodeDevice(0);
  const int q2 = addCue("Q2");
  showtest::addTimecodeSub(*this, q2, 10000);
  const int q3 = addCue("Q3");
  addAudioSub(q3, tyItemSpec{indexTone("Q3.wav", framesOf(1000))});
  openBoundShow();
  ASSERT_FALSE(HasFatalFailure());
  run(100);
  go();
  run(100);
  go();
  ASSERT_TRUE(reaches(q2, PLAY, 300));
  ASSERT_TRUE(timeToShow(5000));
  run(100);
  ASSERT_EQ(panelCues(), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
  EXPECT_TRUE(showsSentTime(1)) << "Q2's panel shows the time sent";

  ASSERT_TRUE(runUntil([] { return panelCues() == std::vector<std::string>{"Q2", "Q3"}; }, 3000));
  ASSERT_TRUE(timeToShow(5000));
  run(100);
  EXPECT_TRUE(showsSentTime(0)) << "the time went up with Q2";
  EXPECT_EQ(gnCueToGo, q3);
  EXPECT_EQ(guiGetGadgetText(gaPnlVars[1].lblRunningInd), "Next Manual Cue");
}

// A refresh the audio channels ask for without naming a cue (as they do while
// the editor is closed) leaves a panel that shows no cue as it is: such a
// panel is never loaded from a sub-cue that does not exist.
TEST_F(PanelRefresh, ARefreshNamingNoCueLeavesAPanelOfNoCue) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(2500))});
  openShow();
  run(100);
  ASSERT_TRUE(gbDispPanelsLoaded);
  setDispPanelCuesToNone();
  gbCallRefreshDispPanels = true;
  EXPECT_NO_THROW(run(200));
  EXPECT_EQ(gaDispPanel[0].nCuePtr, -1);
  EXPECT_EQ(gaDispPanel[0].nSubPtr, -1);
}

// An edit refreshes the panel of the cue edited, also of a hidden cue that
// the hidden-cues option shows.
TEST_F(PanelRefresh, AnEditRefreshesThePanelOfAShownCue) {
  const int q1 = addCue("Q1");
  const int j = addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(2500))});
  addAudioSub(addCue("Q2"), tyItemSpec{indexTone("Q2.wav", framesOf(2500))});
  openShow();
  run(100);
  for (const int nHide : {0, 2}) {
    SCOPED_TRACE(nHide);
    restartWithHideOption(q1, nHide);
    ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
    const std::string sDescr = "Rain " + std::to_string(nHide);
    aSub[j].sSubDescr = sDescr;
    refreshDispPanel(q1, j, aSub[j].nFirstAudIndex, 1);
    EXPECT_EQ(guiGetGadgetText(gaPnlVars[0].lblDescriptionA), " " + sDescr);
  }
}

// Which cues and sub-cues get panels, by their options and states.
TEST_F(PanelRefresh, TheEntriesFollowTheDisplayOptions) {
  addAudioSub(addCue("Q0"), tyItemSpec{indexTone("Z.wav", framesOf(5000))});
  const int q1 = addCue("Q1");
  const int j1 = addAudioSub(q1, tyItemSpec{indexTone("A.wav", framesOf(5000))});
  const int j2 = addAudioSub(q1, tyItemSpec{indexTone("B.wav", framesOf(5000))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("C.wav", framesOf(5000))});
  openShow();
  run(100);
  ASSERT_GT(j1, 0);
  ASSERT_GT(j2, 0);

  struct tyCase {
    const char* sWhat;
    int nHide;           // Q2's hide option
    bool bShowHidden;
    bool bShowSubCues;
    bool bQ1Playing;     // Q1's first sub-cue completed and its second playing
    std::vector<std::string> vPanels;
  };
  const std::vector<tyCase> cases = {
      {"all cues shown", 0, false, false, false, {"Q0", "Q1", "Q2"}},
      {"a cue hidden from the panels never shows", 1, true, false, false, {"Q0", "Q1"}},
      {"a hidden cue shows only with the hidden cues option", 2, false, false, false, {"Q0", "Q1"}},
      {"and does with it", 2, true, false, false, {"Q0", "Q1", "Q2"}},
      {"the playing second sub-cue shows, on top, though the first has completed", 0, false, false, true,
       {"Q1", "Q0", "Q2"}},
      {"with the sub-cues option each sub-cue of a cue has a panel", 0, false, true, false, {"Q0", "Q1", "Q1", "Q2"}},
  };
  for (const tyCase& c : cases) {
    aCue[q2].nHideCueOpt = c.nHide;
    gaOperModeOptions[0].bShowHiddenCues = c.bShowHidden;
    gaOperModeOptions[0].bShowSubCues = c.bShowSubCues;
    aSub[j1].nSubState = c.bQ1Playing ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_READY;
    aSub[j2].nSubState = c.bQ1Playing ? PLAY : JIX_CUE_STATE_READY;
    gbLoadAllDispPanels = true;
    loadDispPanels();
    EXPECT_EQ(panelCues(), c.vPanels) << c.sWhat;
    if (c.bQ1Playing) {
      EXPECT_EQ(gaDispPanel[0].nSubPtr, j2) << c.sWhat;
    }
  }
}

// A memo cue shown in the panels ends, by itself or stopped: the panels are
// given out again, to the cues to come, also for a hidden cue that the
// hidden-cues option shows.
TEST_F(PanelRefresh, AShownCueThatEndsGivesUpItsPanel) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "E");
  aSub[j].bMemoContinuous = false;
  aSub[j].nMemoDisplayTime = 300;
  addAudioSub(addCue("Q2"), tyItemSpec{indexTone("B.wav", framesOf(5000))});
  openShow();
  run(100);
  for (const auto& [nHide, bStop] : {std::pair{0, false}, {2, false}, {0, true}, {2, true}}) {
    SCOPED_TRACE(std::to_string(nHide) + (bStop ? " stopped" : " ended"));
    restartWithHideOption(q1, nHide);
    ASSERT_EQ(panelCues(), (std::vector<std::string>{"Q1", "Q2"}));
    go();
    if (bStop) {
      ASSERT_TRUE(reaches(q1, PLAY, 200));
      CueListLock lock(1);
      stopCue(q1, "ALL", true, false);
    }
    ASSERT_TRUE(runUntil([&] { return aSub[j].nSubState == JIX_CUE_STATE_COMPLETED; }, 2000));
    run(1000);
    EXPECT_EQ(panelCues(), std::vector<std::string>{"Q2"});
  }
}

// A cue that starts by itself 1.5 s after the one before it has ended moves
// to the top of the panels, over the cue to go, also a hidden cue that the
// hidden-cues option shows.
TEST_F(PanelRefresh, ACueThatStartsByItselfMovesToTheTop) {
  addAudioSub(addCue("Q1"), tyItemSpec{indexTone("A.wav", framesOf(300))});
  addAudioSub(addCue("Q2"), tyItemSpec{indexTone("B.wav", framesOf(5000))});
  const int q3 = addCue("Q3", JIX_ACT_AUTO);
  aCue[q3].sAutoActCue = "Q1";
  aCue[q3].nAutoActPosn = 2;
  aCue[q3].nAutoActTime = 1500;
  addAudioSub(q3, tyItemSpec{indexTone("C.wav", framesOf(5000))});
  openShow();
  run(100);
  for (const int nHide : {0, 2}) {
    SCOPED_TRACE(nHide);
    restartWithHideOption(q3, nHide);
    run(100);
    go();
    ASSERT_TRUE(reaches(q3, PLAY, 3000));
    run(1000);
    EXPECT_EQ(panelCues(), (std::vector<std::string>{"Q3", "Q2"}));
    {
      CueListLock lock(1);
      stopCue(q3, "ALL", true, false);
    }
    run(300);
  }
}

// In a non-linear run, a cue started from a serial port or by its MIDI cue
// number takes its panel on top, also a hidden cue that the hidden-cues
// option shows.
TEST_F(PanelRefresh, ACueStartedFromOutsideInANonLinearRunGetsItsPanel) {
  addAudioSub(addCue("Q1"), tyItemSpec{indexTone("A.wav", framesOf(5000))});
  addAudioSub(addCue("Q2"), tyItemSpec{indexTone("B.wav", framesOf(5000))});
  const int q3 = addCue("Q3");
  aCue[q3].sMidiCue = "3";
  addAudioSub(q3, tyItemSpec{indexTone("C.wav", framesOf(5000))});
  grProd.nRunMode = 1;
  openShow();
  run(100);
  ASSERT_TRUE(aCue[q3].bNonLinearCue);
  const std::vector<std::pair<const char*, std::function<void()>>> starts = {
      {"serial", [] { processRS232GoCommand("Q3"); }},
      {"MIDI", [] { processMidiPlayCueCmd(0, "3"); }},
  };
  for (const auto& [sFrom, fStart] : starts) {
    for (const int nHide : {0, 2}) {
      SCOPED_TRACE(std::string(sFrom) + " " + std::to_string(nHide));
      restartWithHideOption(q3, nHide);
      run(100);
      ASSERT_EQ(panelCues(), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
      fStart();
      ASSERT_TRUE(reaches(q3, PLAY, 300));
      run(1000);
      EXPECT_EQ(panelCues(), (std::vector<std::string>{"Q3", "Q1", "Q2"}));
      {
        CueListLock lock(1);
        stopCue(q3, "ALL", true, false);
      }
      run(1000);  // the reassignment after the stop is over before the next start
    }
  }
}

// A cue put to sleep has no panel while it hibernates: the panels go to the
// cues to come, and the cue that wakes it gives it its panel back on top.
TEST_F(PanelRefresh, AHibernatingCueHasNoPanelUntilItIsWoken) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(6000))});
  // Q2 puts Q1 to sleep at once, Q3 wakes it.
  for (const auto& [sCue, nAction] : {std::pair<const char*, int>{"Q2", JIX_SFR_ACT_PAUSE_HIB},
                                      {"Q3", JIX_SFR_ACT_RESUME_HIB}}) {
    const int j = addSub(addCue(sCue), "S");
    aSub[j].nSFRAction[0] = nAction;
    aSub[j].nSFRCueType[0] = JIX_SFR_SEL;
    aSub[j].sSFRCue[0] = "Q1";
  }
  addAudioSub(addCue("Q4"), tyItemSpec{indexTone("Q4.wav", framesOf(5000))});
  openShow();
  run(100);

  struct tyCase {
    const char* sWhat;
    int nState;  // Q1's state after the Go
    std::vector<std::string> vPanels;
  };
  const std::vector<tyCase> cases = {
      {"Q1 plays on top", PLAY, {"Q1", "Q2", "Q3", "Q4"}},
      {"Q2 has put Q1 to sleep: the cues to come", JIX_CUE_STATE_HIBERNATING, {"Q3", "Q4"}},
      {"Q3 has woken Q1: on top again", PLAY, {"Q1", "Q4"}},
  };
  for (const tyCase& c : cases) {
    go();
    run(20);
    ASSERT_EQ(aCue[q1].nCueState, c.nState) << c.sWhat;
    run(600);  // a reassignment is due 500 ms after the change
    EXPECT_EQ(panelCues(), c.vPanels) << c.sWhat;
    for (int n = 0; n <= gnLastDispPanel && n < static_cast<int>(c.vPanels.size()); n++)
      EXPECT_EQ(guiGetGadgetText(gaPnlVars[n].lblSoundCue), "  " + c.vPanels[n]) << c.sWhat;
  }
}

// The transport row and running indicator of an item panel, state by state.
TEST_F(PanelRefresh, TheTransportRowFollowsTheItemsState) {
  const int q1 = addCue("Q1");
  tyItemSpec item{indexTone("Q1.wav", framesOf(3000))};
  item.nFadeOutTime = 500;
  addAudioSub(q1, item);
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(3000))});
  openShow();
  run(100);
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  const tyPnlVars& p = gaPnlVars[0];
  const int k = gaDispPanel[0].nAudPtr, k2 = aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex;
  const tyAud a0 = aAud[k];
  struct tyCase {
    const char* sWhat;
    int nState, nPos, nLinkedTo;
    bool bPlay, bPlayOn, bPause, bRewindOn, bStopOn, bFadeOutOn, bLinked;
  };
  const std::vector<tyCase> cases = {
      {"ready at the start", JIX_CUE_STATE_READY, 0, -1, true, true, false, false, false, false, false},
      {"ready after positioning", JIX_CUE_STATE_READY, 1000, -1, true, true, false, true, false, false, false},
      {"playing", PLAY, 1000, -1, false, false, true, true, true, true, false},
      {"fading out", JIX_CUE_STATE_FADING_OUT, 1000, -1, false, false, true, true, true, false, false},
      {"paused", JIX_CUE_STATE_PAUSED, 1000, -1, true, true, false, true, true, false, false},
      {"in error", JIX_CUE_STATE_ERROR, 0, -1, true, false, false, false, false, false, false},
      {"linked to another item", PLAY, 1000, k2, false, false, false, false, false, false, true},
  };
  for (const tyCase& c : cases) {
    aAud[k].nAudState = c.nState, aAud[k].nCuePos = c.nPos;
    setDisplayButtons(0, c.nState, c.nLinkedTo, -1);
    EXPECT_EQ(shown(p.btnPlay), c.bPlay) << c.sWhat;
    if (c.bPlay) {
      EXPECT_EQ(enabled(p.btnPlay), c.bPlayOn) << c.sWhat;
    }
    EXPECT_EQ(shown(p.btnPause), c.bPause) << c.sWhat;
    EXPECT_EQ(shown(p.lblLinked), c.bLinked) << c.sWhat;
    if (c.bLinked) {
      EXPECT_EQ(guiGetGadgetText(p.lblLinked), "Linked to " + aAud[k2].sAudLabel) << c.sWhat;
      EXPECT_FALSE(shown(p.btnStop)) << c.sWhat;
      continue;
    }
    EXPECT_EQ(enabled(p.btnRewind), c.bRewindOn) << c.sWhat;
    EXPECT_EQ(enabled(p.btnStop), c.bStopOn) << c.sWhat;
    EXPECT_EQ(enabled(p.btnFadeOut), c.bFadeOutOn) << c.sWhat;
    EXPECT_FALSE(enabled(p.btnRelease)) << c.sWhat << ": nothing to release";
  }
  EXPECT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_RU));
  setRunningInd(0, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK), 0x0000FF) << "red";
  EXPECT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_FRONT), 0xFFFFFF) << "white";
  setRunningInd(0, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_CM));

  // An error text wider than its label reaches over the fader column, which
  // then ends where the label begins; a normal text puts both back.
  const int nWidth = guiGadgetWidth(p.lblOtherInfo), nHeight = guiGadgetHeight(p.cntFaderAndPanCtls);
  aAud[k] = a0;
  aAud[k].nAudState = JIX_CUE_STATE_ERROR;
  aAud[k].sErrorMsg = "The file could not be opened because it lies on a disk that is no longer there";
  loadOneDispPanel(0, aAud[k].nSubIndex, k, 0);
  EXPECT_EQ(guiGetGadgetText(p.lblOtherInfo), " " + aAud[k].sErrorMsg + " ");
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK), 0x0000FF);
  EXPECT_GT(guiGadgetWidth(p.lblOtherInfo), nWidth);
  EXPECT_EQ(guiGadgetHeight(p.cntFaderAndPanCtls), guiGadgetY(p.lblOtherInfo) - guiGadgetY(p.cntFaderAndPanCtls));
  picture("panel-error-text.png");
  aAud[k] = a0;
  loadOneDispPanel(0, aAud[k].nSubIndex, k, 0);
  EXPECT_EQ(guiGadgetWidth(p.lblOtherInfo), nWidth);
  EXPECT_EQ(guiGadgetHeight(p.cntFaderAndPanCtls), nHeight);
  EXPECT_NE(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK), 0x0000FF);

  // An error text that even the widened label cannot hold within the panel
  // is read whole in the label's tip; one the panel holds has no tip.
  const bool bToolTips = gbShowToolTips;
  gbShowToolTips = true;
  const std::string sCut = "Cannot open " + std::string(40, 'x') + " and the rest of a very long name of a file " +
                           std::string(60, 'y') + ".wav (Unsupported file format)";
  for (const std::string& sError : {sCut, std::string("Cannot open a.wav")}) {
    aAud[k] = a0;
    aAud[k].nAudState = JIX_CUE_STATE_ERROR;
    aAud[k].sErrorMsg = sError;
    aAud[k].nFileState = 0;
    loadOneDispPanel(0, aAud[k].nSubIndex, k, 0);
    // No length is shown for a file that could not be opened, neither the one
    // the panel showed before nor the one its times keep from the file the
    // item had before.
    EXPECT_EQ(Sld_GetMax(p.sldProgress), 0) << sError;
    EXPECT_EQ(aSldVars[static_cast<size_t>(p.sldProgress)].sCaptionRight, timeToString(0, 0, false)) << sError;
    const bool bCut = guiGadgetX(p.lblOtherInfo) + guiGadgetWidth(p.lblOtherInfo) > guiGadgetWidth(p.cntCuePanel);
    EXPECT_EQ(bCut, sError == sCut) << sError;
    EXPECT_EQ(guiGetGadgetToolTip(p.lblOtherInfo), bCut ? sError : "") << sError;
    if (bCut) {
      guiInjectToolTipRest(p.lblOtherInfo, 20, 5);
      for (int i = 0; i < 200 && guiShownToolTip() != sError; i++) pumpEvents();
      EXPECT_EQ(guiShownToolTip(), sError);
    }
  }
  aAud[k] = a0;
  loadOneDispPanel(0, aAud[k].nSubIndex, k, 0);
  EXPECT_EQ(guiGetGadgetToolTip(p.lblOtherInfo), "");
  gbShowToolTips = bToolTips;
}

// A file that could not be opened keeps its error text as the fill laid it
// out (widened over the fader column, read whole) through the refreshes
// that follow, as long as the file stays in error.
TEST_F(PanelRefresh, AnErrorTextStaysLaidOutThroughARefresh) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
  openShow();
  run(100);
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  const tyPnlVars& p = gaPnlVars[0];
  const int k = gaDispPanel[0].nAudPtr;
  const int j = aAud[k].nSubIndex;
  const int nWidth = guiGadgetWidth(p.lblOtherInfo);
  aAud[k].nAudState = aSub[j].nSubState = aCue[q1].nCueState = JIX_CUE_STATE_ERROR;
  aAud[k].sErrorMsg = "The file could not be opened because it lies on a disk that is no longer there";
  loadOneDispPanel(0, j, k, 0);
  const std::string sShown = " " + aAud[k].sErrorMsg + " ";
  ASSERT_EQ(guiGetGadgetText(p.lblOtherInfo), sShown);
  const int nErrorWidth = guiGadgetWidth(p.lblOtherInfo), nFaders = guiGadgetHeight(p.cntFaderAndPanCtls);
  ASSERT_GT(nErrorWidth, nWidth);
  updateDisplayPanel(0, q1, j, k, 4);
  EXPECT_EQ(guiGetGadgetText(p.lblOtherInfo), sShown);
  EXPECT_EQ(guiGadgetWidth(p.lblOtherInfo), nErrorWidth) << "still read whole";
  EXPECT_EQ(guiGadgetHeight(p.cntFaderAndPanCtls), nFaders);
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK), 0x0000FF) << "red";
}

// A file that falls into error between two fills shows its error text in
// white on red as a fill would show it, and a file out of error again
// loses the red with the text.
TEST_F(PanelRefresh, AnErrorTextMetInARefreshIsWhiteOnRed) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
  openShow();
  run(100);
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  const tyPnlVars& p = gaPnlVars[0];
  const int k = gaDispPanel[0].nAudPtr;
  const int j = aAud[k].nSubIndex;
  const tyAud a0 = aAud[k];
  const int nPlainBack = guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK);
  const int nPlainText = guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_FRONT);
  ASSERT_NE(nPlainBack, 0x0000FF);
  aAud[k].nAudState = JIX_CUE_STATE_ERROR;
  aAud[k].sErrorMsg = "Cannot open Q1.wav";
  updateDisplayPanel(0, q1, j, k, 4);
  EXPECT_EQ(guiGetGadgetText(p.lblOtherInfo), " Cannot open Q1.wav ");
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK), 0x0000FF) << "red";
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_FRONT), 0xFFFFFF) << "white";
  aAud[k] = a0;
  updateDisplayPanel(0, q1, j, k, 4);
  EXPECT_NE(guiGetGadgetText(p.lblOtherInfo), " Cannot open Q1.wav ");
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK), nPlainBack);
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_FRONT), nPlainText);

  // An error text of blanks alone has nothing to say: a fill and a refresh
  // both show the normal line on the normal colours.
  aAud[k].nFadeInTime = 2000;
  const std::string sNormal = "Fade in " + timeToStringBWZ(2000, 0);
  aAud[k].nAudState = JIX_CUE_STATE_ERROR;
  aAud[k].sErrorMsg = "   ";
  loadOneDispPanel(0, j, k, 0);
  EXPECT_EQ(guiGetGadgetText(p.lblOtherInfo), sNormal) << "a fill";
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK), nPlainBack) << "a fill";
  updateDisplayPanel(0, q1, j, k, 4);
  EXPECT_EQ(guiGetGadgetText(p.lblOtherInfo), sNormal) << "a refresh";
  EXPECT_EQ(guiGetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK), nPlainBack) << "a refresh";
  aAud[k] = a0;
}

// Near its end a playing item's description flashes: into the active
// panel's background, then back to its text colour.
TEST_F(PanelRefresh, TheDescriptionFlashesNearTheEnd) {
  const int q1 = addCue("Q1");
  ASSERT_NO_FATAL_FAILURE(playWarnedCue(q1));
  const int lbl = gaPnlVars[0].lblDescriptionA;
  const int nHidden = getBackColorFromColorScheme(JIX_COL_DA), nShown = getTextColorFromColorScheme(JIX_COL_DA);
  run(1000);
  EXPECT_NE(guiGetGadgetColor(lbl, GUI_COLOR_FRONT), nHidden) << "no flash while more than 1 s is left";
  std::vector<int> vColours;
  for (int t = 0; t < 3000 && aCue[q1].nCueState == PLAY; t += showtest::kStepMs) {
    const int k = gaDispPanel[0].nAudPtr;
    if (k >= 0 && aAud[k].nCueDuration - aAud[k].nCuePos <= 900) {
      const int c = guiGetGadgetColor(lbl, GUI_COLOR_FRONT);
      if (vColours.empty() || vColours.back() != c) vColours.push_back(c);
    }
    step();
  }
  ASSERT_GE(vColours.size(), 3u) << "the colour changes more than once in the last second";
  EXPECT_EQ(vColours[0], nHidden);
  EXPECT_EQ(vColours[1], nShown);
  EXPECT_EQ(vColours[2], nHidden);
}

// The operator clicks an item's progress bar near its start while the
// description is in the hidden phase of the near-end flash: the item plays on
// far from its end and its description is readable again, not left in the
// panel's background colour.
TEST_F(PanelRefresh, MovedBackFromItsEndTheDescriptionShowsAgain) {
  const int q1 = addCue("Q1");
  ASSERT_NO_FATAL_FAILURE(playWarnedCue(q1));
  const int lbl = gaPnlVars[0].lblDescriptionA;
  const int nHidden = getBackColorFromColorScheme(JIX_COL_DA), nShown = getTextColorFromColorScheme(JIX_COL_DA);
  ASSERT_NE(nHidden, nShown);
  bool bHidden = false;
  for (int t = 0; t < 3000 && aCue[q1].nCueState == PLAY && !bHidden; t += showtest::kStepMs) {
    step();
    bHidden = guiGetGadgetColor(lbl, GUI_COLOR_FRONT) == nHidden;
  }
  ASSERT_TRUE(bHidden) << "the description flashes into the background near the end";
  const int sld = gaPnlVars[0].sldProgress;
  clickSliderAt(sld, aSldVars[sld].nClickX1 + 2);
  run(600);
  ASSERT_EQ(aCue[q1].nCueState, PLAY);
  const int k = gaDispPanel[0].nAudPtr;
  ASSERT_GE(k, 0);
  ASSERT_GT(aAud[k].nCueDuration - aAud[k].nCuePos, 1500) << "the item plays on from near its start";
  EXPECT_EQ(guiGetGadgetColor(lbl, GUI_COLOR_FRONT), nShown);
}

// Three panels are filled at once, the rest three per main-loop turn.
TEST_F(PanelRefresh, PanelsBeyondTheThirdAreFilledInBatches) {
  const std::string tone = indexTone("A.wav", framesOf(2000));
  for (int c = 1; c <= 8; c++) addAudioSub(addCue("Q" + std::to_string(c)), tyItemSpec{tone});
  openShow();
  run(100);
  auto pending = [] {
    std::vector<int> v;
    for (int n = 0; n <= gnLastDispPanel; n++)
      if (gaDispPanel[n].bLoadPending) v.push_back(n);
    return v;
  };
  gbLoadAllDispPanels = false;
  loadDispPanels();
  ASSERT_EQ(gnLastDispPanel, 7);
  EXPECT_EQ(pending(), (std::vector<int>{3, 4, 5, 6, 7}));
  mainThreadTurn();
  EXPECT_EQ(pending(), (std::vector<int>{6, 7})) << "one batch of three per turn";
  mainThreadTurn();
  EXPECT_TRUE(pending().empty());
  EXPECT_TRUE(gbDispPanelsLoaded);
  for (int n = 0; n <= 7; n++) EXPECT_EQ(guiGetGadgetText(gaPnlVars[n].lblSoundCue), "  Q" + std::to_string(n + 1));
}

// The order of the entries: playing cues by start time, then the list.
TEST(PanelOrder, PlayingEntriesFirstEarliestOnTop) {
  gqTimeNow = 100000;
  struct tyEntry {
    int nCue, nState;
    int64_t qStarted;
  };
  struct tyCase {
    const char* sWhat;
    std::vector<tyEntry> vEntries;
    std::vector<int> vOrder;
    int nLastPanel;
  };
  const std::vector<tyCase> cases = {
      {"nothing", {}, {}, -1},
      {"ready cues in list order", {{1, 2, 0}, {2, 2, 0}}, {0, 1}, 1},
      {"the later playing cue under the earlier", {{1, 2, 0}, {2, PLAY, 90000}, {3, PLAY, 80000}}, {2, 1, 0}, 2},
      {"equal start times: the earlier in the list first", {{1, PLAY, 90000}, {2, PLAY, 90000}}, {0, 1}, 1},
      {"a start 30 s ahead is not taken as playing", {{1, 2, 0}, {2, PLAY, 130000}}, {0, 1}, 1},
      {"a cue's entry before its playing one is left out, one after it follows",
       {{1, 2, 0}, {2, 2, 0}, {2, PLAY, 90000}, {2, 2, 0}},
       {2, -2, 0, 1},
       2},
  };
  for (const tyCase& c : cases) {
    gaDisplayable.clear();
    for (const tyEntry& e : c.vEntries) gaDisplayable.push_back({e.nCue, 0, -1, e.nState, e.qStarted, -1});
    setDisplayOrder();
    std::vector<int> vOrder;
    for (const tyDisplayable& e : gaDisplayable) vOrder.push_back(e.nDisplayOrder);
    EXPECT_EQ(vOrder, c.vOrder) << c.sWhat;
    EXPECT_EQ(gnLastDispPanel, c.nLastPanel) << c.sWhat;
  }
  gaDisplayable.assign(60, tyDisplayable{1, 0, -1, 2, 0, -1});
  setDisplayOrder();
  EXPECT_EQ(gnLastDispPanel, gnMaxDispPanel) << "entries past 50 get no panel";
  gaDisplayable.clear();
}

// The other-information line of an item, case by case on one item.
TEST_F(PanelRefresh, TheOtherInformationOfAnItem) {
  const int q = addCue("Q1");
  const int j = addAudioSub(q, tyItemSpec{indexTone("A.wav", framesOf(5000))});
  load();
  const int k = aSub[j].nFirstAudIndex;
  ASSERT_GE(k, 0);
  const tyAud a0 = aAud[k];
  const tySub s0 = aSub[j];
  const tyCue c0 = aCue[q];
  const std::string FI = "Fade in " + timeToStringBWZ(2000, 0), FO = "Fade out " + timeToStringBWZ(3000, 0);
  struct tyCase {
    const char* sWhat;
    std::function<void(tyAud&, tySub&, tyCue&)> change;
    std::string sPrefix;
    int bPanel;
    std::string sExpected;
  };
  const std::vector<tyCase> cases = {
      {"nothing to tell", [](tyAud&, tySub&, tyCue&) {}, "", 1, ""},
      {"fades, three blanks apart",
       [](tyAud& a, tySub&, tyCue&) { a.nFadeInTime = 2000, a.nFadeOutTime = 3000; }, "", 1, FI + "   " + FO},
      {"the prefix leads on the first item", [](tyAud& a, tySub&, tyCue&) { a.nFadeInTime = 2000; }, "Rel.Start S+1", 1,
       "Rel.Start S+1   " + FI},
      {"but not on a later one",
       [](tyAud& a, tySub&, tyCue&) { a.nFadeInTime = 2000, a.nPrevPlayIndex = 0; }, "Rel.Start S+1", 1, FI},
      {"a loop of three passes before playing",
       [](tyAud& a, tySub&, tyCue&) { a.nRelLoopEnd = 4000, a.nNumLoops = 3; }, "", 1, "Loops (3)"},
      {"in its second pass",
       [](tyAud& a, tySub&, tyCue&) { a.nRelLoopEnd = 4000, a.nNumLoops = 3, a.nLoopPassCount = 2; }, "", 1,
       "Loops (2/3)"},
      {"a released loop",
       [](tyAud& a, tySub&, tyCue&) { a.nRelLoopEnd = 4000, a.nNumLoops = 3, a.bLoopReleased = true; }, "", 1,
       "Loop released"},
      {"a cross-faded loop", [](tyAud& a, tySub&, tyCue&) { a.nRelLoopEnd = 4000, a.nLoopXFadeTime = 100; }, "", 1,
       "XFade Loops"},
      {"an error text alone",
       [](tyAud& a, tySub&, tyCue&) { a.nAudState = JIX_CUE_STATE_ERROR, a.sErrorMsg = "  No file  ", a.nFadeInTime = 2000; },
       "P", 1, "No file"},
      {"an error without text gets the normal line",
       [](tyAud& a, tySub&, tyCue&) { a.nAudState = JIX_CUE_STATE_ERROR, a.nFadeInTime = 2000; }, "", 1, FI},
      {"exclusive on a panel", [](tyAud&, tySub&, tyCue& c) { c.bExclusive = true; }, "", 1, "Excl."},
      {"not in the editor", [](tyAud&, tySub&, tyCue& c) { c.bExclusive = true; }, "", 0, ""},
      {"standby", [](tyAud&, tySub&, tyCue& c) { c.nStandby = 1; }, "", 1, "Set standby"},
      {"a start timer mark alone", [](tyAud&, tySub&, tyCue& c) { c.nProdTimerAction = 1; }, "", 1, "(TS)"},
      {"an end timer mark after two blanks",
       [](tyAud& a, tySub&, tyCue& c) { c.nProdTimerAction = 2, a.nFadeOutTime = 3000; }, "", 1, FO + "  (TSe)"},
      {"a list's first item shows the list's fade-in until a second has started",
       [](tyAud& a, tySub& s, tyCue&) {
         a.bAudTypeP = a.bAudTypeAorP = true, a.bAudTypeF = false;
         a.nFadeInTime = 500, s.nPLFadeInTime = 2000, s.nSubPlayCount = 1;
       },
       "", 1, FI},
      {"and its own after that",
       [](tyAud& a, tySub& s, tyCue&) {
         a.bAudTypeP = a.bAudTypeAorP = true, a.bAudTypeF = false;
         a.nFadeInTime = 2000, s.nPLFadeInTime = 500, s.nSubPlayCount = 2;
       },
       "", 1, FI},
      {"the last item of a list that repeats says so",
       [](tyAud& a, tySub& s, tyCue&) {
         a.bAudTypeP = a.bAudTypeAorP = true, a.bAudTypeF = false;
         s.bVideoRepeat = true;
       },
       "", 1, "P/L repeat"},
  };
  for (const tyCase& c : cases) {
    aAud[k] = a0, aSub[j] = s0, aCue[q] = c0;
    c.change(aAud[k], aSub[j], aCue[q]);
    EXPECT_EQ(loadOtherInfoTextForAud(k, c.sPrefix, c.bPanel), c.sExpected) << c.sWhat;
  }
  aAud[k] = a0, aSub[j] = s0, aCue[q] = c0;
}

// The cue label and description a fill gives a panel, case by case.
TEST_F(PanelRefresh, TheCueLabelAndDescriptionOfAFilledPanel) {
  const int q1 = addCue("Q1");
  const int j1 = addAudioSub(q1, tyItemSpec{indexTone("A.wav", framesOf(2000))});
  const int j2 = addSub(q1, "N");
  const int q2 = addCue("Q2");
  const int j3 = addAudioSub(q2, tyItemSpec{indexTone("B.wav", framesOf(2000))});
  openShow();
  const tySub s1 = aSub[j1], s2 = aSub[j2], s3 = aSub[j3];
  const tyCue c1 = aCue[q1], c2 = aCue[q2];
  struct tyCase {
    const char* sWhat;
    int j;
    std::function<void(tySub&, tyCue&)> change;
    std::string sLabel, sDescr;
    bool bNote;
  };
  const std::vector<tyCase> cases = {
      {"a cue's only sub-cue", j3, [](tySub& s, tyCue&) { s.sSubDescr = "Rain"; }, "  Q2", " Rain", false},
      {"an empty description takes the cue's", j3,
       [](tySub& s, tyCue& c) { s.sSubDescr = "", c.sDescr = "Storm"; }, "  Q2", " Storm", false},
      {"the page leads", j3, [](tySub& s, tyCue& c) { s.sSubDescr = "", c.sDescr = "Storm", c.sPageNo = "12"; },
       "  Q2", " 12  Storm", false},
      {"a when-required note goes in brackets", j3,
       [](tySub& s, tyCue& c) { s.sSubDescr = "Rain", c.sWhenReqd = " after bell "; }, "  Q2", " Rain  (after bell)",
       false},
      {"one in brackets already stays as it is", j3,
       [](tySub& s, tyCue& c) { s.sSubDescr = "Rain", c.sWhenReqd = "[bell]"; }, "  Q2", " Rain  [bell]", false},
      {"a gapless sub-cue", j3, [](tySub& s, tyCue&) { s.sSubDescr = "Rain", s.bGapless = true; }, "  Q2 //",
       " Rain", false},
      {"the first of two sub-cues", j1, [](tySub& s, tyCue&) { s.sSubDescr = "Rain"; }, "  Q1 <1>", " Rain", false},
      {"a note shows the cue's description in its own label", j2,
       [](tySub& s, tyCue& c) { s.sSubDescr = "Read", c.sDescr = "Storm"; }, "  Q1 <2>", "Storm", true},
  };
  const tyPnlVars& p = gaPnlVars[0];
  for (const tyCase& c : cases) {
    aSub[j1] = s1, aSub[j2] = s2, aSub[j3] = s3, aCue[q1] = c1, aCue[q2] = c2;
    tySub& s = aSub[c.j];
    c.change(s, aCue[s.nCueIndex]);
    loadOneDispPanel(0, c.j, s.bSubTypeHasAuds ? s.nFirstAudIndex : -1, 0);
    EXPECT_EQ(guiGetGadgetText(p.lblSoundCue), c.sLabel) << c.sWhat;
    const int lbl = c.bNote ? p.lblDescriptionB : p.lblDescriptionA;
    EXPECT_EQ(guiGetGadgetText(lbl), c.sDescr) << c.sWhat;
    EXPECT_TRUE(shown(lbl)) << c.sWhat;
    EXPECT_FALSE(shown(c.bNote ? p.lblDescriptionA : p.lblDescriptionB)) << c.sWhat;
  }
  aSub[j1] = s1, aSub[j2] = s2, aSub[j3] = s3, aCue[q1] = c1, aCue[q2] = c2;
}

// The state text a fill gives a panel that starts by itself.
TEST_F(PanelRefresh, TheStateTextOfAFilledPanelThatStartsByItself) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("A.wav", framesOf(2000))});
  const int j2 = addSub(q1, "N");
  // Of another length, so that it is not linked to the first file.
  const int j3 = addAudioSub(q1, tyItemSpec{indexTone("B.wav", framesOf(3000))});
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  const int j4 = addAudioSub(q2, tyItemSpec{indexTone("C.wav", framesOf(2000))});
  openShow();
  const tyPnlVars& p = gaPnlVars[0];
  const std::string sNotLoaded = decodeCueStateL(JIX_CUE_STATE_NOT_LOADED);
  // A later sub-cue without items, not yet loaded.
  aSub[j2].nSubState = JIX_CUE_STATE_NOT_LOADED;
  loadOneDispPanel(0, j2, -1, 0);
  EXPECT_EQ(guiGetGadgetText(p.lblRunningInd), sNotLoaded + " (auto)");
  // A later sub-cue's item, not yet loaded.
  aSub[j3].nSubState = JIX_CUE_STATE_NOT_LOADED;
  aAud[aSub[j3].nFirstAudIndex].nAudState = JIX_CUE_STATE_NOT_LOADED;
  loadOneDispPanel(0, j3, aSub[j3].nFirstAudIndex, 0);
  EXPECT_EQ(guiGetGadgetText(p.lblRunningInd), sNotLoaded + " (auto)");
  // The ready first sub-cue of an auto cue shows how the cue starts.
  aSub[j4].nSubState = JIX_CUE_STATE_READY;
  aAud[aSub[j4].nFirstAudIndex].nAudState = JIX_CUE_STATE_READY;
  const std::string sStarts = getCueActivationMethodForDisplay(q2);
  ASSERT_FALSE(sStarts.empty());
  loadOneDispPanel(0, j4, aSub[j4].nFirstAudIndex, 0);
  EXPECT_EQ(guiGetGadgetText(p.lblRunningInd), sStarts);
}

// The display text of a control-send message.
TEST(PanelTexts, TheDisplayTextOfAControlSendMessage) {
  loadENUS();
  struct tyCase {
    const char* sWhat;
    tyCtrlSend m;
    std::string sExpected;
  };
  auto midi = [](int nKind, int nChannel, int nParam1, int nParam2) {
    tyCtrlSend m;
    m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
    m.nMSMsgType = nKind, m.nMSChannel = nChannel, m.nMSParam1 = nParam1, m.nMSParam2 = nParam2;
    return m;
  };
  tyCtrlSend mscGo = midi(6, 1, 1, 1);
  mscGo.sMSQNumber = "12";
  tyCtrlSend mscFire = midi(6, 128, 127, 7);
  mscFire.nMSMacro = 5;
  tyCtrlSend rs232;
  rs232.nCSDevType = JIX_DEVTYPE_RS232_OUT;
  rs232.sEnteredString = "ON";
  tyCtrlSend http;
  http.nCSDevType = JIX_DEVTYPE_HTTP_REQUEST;
  http.sCMLogicalDev = "Web";
  http.sEnteredString = "http://127.0.0.1/go";
  tyCtrlSend freeMidi = midi(8, 0, -1, -1);
  freeMidi.sEnteredString = "F0 7F F7";
  // A device the production does not have gives the message no device type.
  tyCtrlSend elsewhere = midi(1, 1, 10, -1);
  elsewhere.nCSDevType = -1;
  elsewhere.sCMLogicalDev = "Ghost";
  const std::vector<tyCase> cases = {
      {"program change 0-127", midi(1, 1, 10, -1), "Prg.Chg.(0-127)  Ch 1  Prg 10(0AH)"},
      {"program change 1-128 counts from 1", midi(2, 2, 0, -1), "Prg.Chg.(1-128)  Ch 2  Prg 1(00H)"},
      {"controller and value", midi(3, 16, 7, 127), "Ctrl.Chg.  Ch 16  Ctrl 7(07H)  Val 127(7FH)"},
      {"only the low two hex digits", midi(3, 1, 256, 255), "Ctrl.Chg.  Ch 1  Ctrl 256(00H)  Val 255(FFH)"},
      {"note on, missing values left out", midi(4, 0, 60, -1), "Note ON  Note 60(3CH)"},
      {"MSC GO with a cue number", mscGo, "MSC  Dev 00H  Fmt 01H  Cmd 01H  Data 12"},
      {"MSC FIRE to device 127", mscFire, "MSC  Dev 7FH  Fmt 7FH  Cmd 07H  Data 5"},
      {"free MIDI bytes", freeMidi, "MIDI  F0 7F F7"},
      {"a MIDI message of no kind", midi(0, 1, 1, 1), ""},
      {"a kind no MIDI device sends, from a file edited by hand, is named by its keyword", midi(11, 1, 1, 1),
       "RS232"},
      {"a kind outside the list is named by its number, as a file would write it", midi(13, 1, 1, 1), "13"},
      {"RS232 on a device without a name", rs232, "ON"},
      {"HTTP", http, "Web http://127.0.0.1/go"},
      {"no device", tyCtrlSend{}, ""},
      {"a device the production does not have", elsewhere, "Ghost (device not in this production)"},
  };
  for (const tyCase& c : cases) {
    tySub s;
    s.aCtrlSend[3] = c.m;
    buildDisplayInfoForCtrlSend(s, 3);
    EXPECT_EQ(s.aCtrlSend[3].sDisplayInfo, c.sExpected) << c.sWhat;
  }
}

// A playlist of three 600 ms files whose first waits 1000 ms before the
// second, and a cue after it; the panel showing each item.
class PanelRefreshList : public PanelRefresh {
protected:
  void SetUp() override {
    PanelRefresh::SetUp();
    q1_ = addCue("Q1");
    std::vector<std::string> names;
    for (int i = 0; i < 3; i++) names.push_back(indexTone("w" + std::to_string(i) + ".wav", framesOf(600)));
    const int s = addPlaylist(q1_, names);
    for (int k = aSub[s].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) items_.push_back(k);
    aAud[items_[0]].nTransType = 3;
    aAud[items_[0]].nTransTime = 1000;
    addAudioSub(addCue("Q2"), tyItemSpec{indexTone("Q2.wav", framesOf(3000))});
  }
  static int panelOf(int k) {
    for (int n = 0; n <= gnLastDispPanel; n++)
      if (gaDispPanel[n].nAudPtr == k) return n;
    return -1;
  }
  static std::string runningInd(int n) { return guiGetGadgetText(gaPnlVars[n].lblRunningInd); }
  int q1_ = 0;
  std::vector<int> items_;
};

// Before the Go every panel of the cue to go carries the next-manual mark;
// once the cue has started, the panel of its second file, still waiting its
// turn, shows that file's own state, not the mark of a cue it no longer is.
TEST_F(PanelRefreshList, AStartedListsLaterFileShowsItsStateNotTheNextCueMark) {
  openShow();
  run(100);
  const int n = panelOf(items_[1]);
  ASSERT_GE(n, 0);
  const std::string sNext = runningInd(panelOf(items_[0]));
  ASSERT_EQ(runningInd(n), sNext) << "the whole cue to go is marked";
  go();
  run(200);
  ASSERT_EQ(aAud[items_[1]].nAudState, JIX_CUE_STATE_PL_READY);
  EXPECT_EQ(runningInd(n), decodeCueStateL(JIX_CUE_STATE_PL_READY));
}

// While the second file waits out the pause after the first, its panel
// counts the wait down; the panel of the third file, which is not waiting,
// shows its state, during the wait and after it.
TEST_F(PanelRefreshList, OnlyTheWaitingFileCountsDown) {
  openShow();
  run(100);
  go();
  ASSERT_TRUE(runUntil([&] { return aAud[items_[1]].nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START &&
                                    panelOf(items_[2]) >= 0; }, 2000));
  run(100);
  const int nWaiting = panelOf(items_[1]), nThird = panelOf(items_[2]);
  ASSERT_GE(nWaiting, 0);
  ASSERT_EQ(aAud[items_[1]].nAudState, JIX_CUE_STATE_AUD_COUNTDOWN_TO_START);
  EXPECT_EQ(runningInd(nWaiting), timeToString(gaDispPanel[nWaiting].nCountDownShown, 0, false));
  EXPECT_EQ(runningInd(nThird), decodeCueStateL(JIX_CUE_STATE_PL_READY));
  ASSERT_TRUE(runUntil([&] { return aAud[items_[1]].nAudState == PLAY; }, 1500));
  run(100);
  EXPECT_EQ(runningInd(panelOf(items_[2])), decodeCueStateL(JIX_CUE_STATE_PL_READY));
}

// A file of a list ends, the first while the second plays on and the last
// as the list ends: until the panels are given out again, its panel shows
// that it has completed, not the state it had while it played.
TEST_F(PanelRefreshList, AListFileThatEndedShowsItHasCompleted) {
  aAud[items_[0]].nTransType = 0;
  openShow();
  run(100);
  go();
  for (const int k : {items_[0], items_[2]}) {
    ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_COMPLETED; }, 3000));
    run(60);
    const int n = panelOf(k);
    ASSERT_GE(n, 0) << "the panels are not given out again at once";
    EXPECT_EQ(runningInd(n), decodeCueStateL(JIX_CUE_STATE_COMPLETED)) << k;
  }
}

// Which files of a list have panels: the current one and the next, the
// outgoing one while it still fades, wrapping round for a list that repeats.
TEST_F(PanelRefreshList, TheFilesOfAListThatGetPanels) {
  openShow();
  run(100);
  const int j = aAud[items_[0]].nSubIndex;
  const tySub s0 = aSub[j];
  std::vector<tyAud> a0;
  for (const int k : items_) a0.push_back(aAud[k]);
  struct tyCase {
    const char* sWhat;
    int nCurr;          // index in items_ of the current file
    int nFading;        // index in items_ of a file still fading out, -1 none
    bool bRepeat;
    int nAudCount;
    std::vector<int> vWanted;  // indexes in items_
  };
  const std::vector<tyCase> cases = {
      {"the current file and the next", 0, -1, false, 3, {0, 1}},
      {"a cross-fade shows the outgoing and the incoming file", 1, 0, false, 3, {0, 1}},
      {"an outgoing file that has ended gives way", 1, -1, false, 3, {1, 2}},
      {"the last file of a list that ends alone", 2, -1, false, 3, {2}},
      {"the last file of a repeating list and the first", 2, -1, true, 3, {2, 0}},
      {"a repeating list's first file fading in from its last", 0, 2, true, 3, {2, 0}},
      {"a list of one file has one panel", 0, -1, true, 1, {0}},
  };
  for (const tyCase& c : cases) {
    aSub[j] = s0;
    for (size_t i = 0; i < items_.size(); i++) aAud[items_[i]] = a0[i];
    aSub[j].nCurrPlayIndex = items_[static_cast<size_t>(c.nCurr)];
    aSub[j].bVideoRepeat = c.bRepeat;
    aSub[j].nAudCount = c.nAudCount;
    for (size_t i = 0; i < items_.size(); i++)
      aAud[items_[i]].nAudState = static_cast<int>(i) == c.nFading ? JIX_CUE_STATE_FADING_OUT
                                  : static_cast<int>(i) < c.nCurr ? JIX_CUE_STATE_COMPLETED
                                                                  : JIX_CUE_STATE_PL_READY;
    std::vector<int> vWanted;
    for (const int i : c.vWanted) vWanted.push_back(items_[static_cast<size_t>(i)]);
    EXPECT_EQ(getPanelItemsOfSub(j), vWanted) << c.sWhat;
  }
  aSub[j] = s0;
  for (size_t i = 0; i < items_.size(); i++) aAud[items_[i]] = a0[i];
}

// A list of three 600 ms files, some way into the first: the first file's
// information line ends with what is left of the whole list; a list whose
// total is not known tells nothing of it.
TEST_F(PanelRefreshList, TheFirstFilesLineTellsWhatIsLeftOfTheList) {
  aAud[items_[0]].nTransType = 0;
  openShow();
  run(100);
  go();
  const int k = items_[0];
  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == PLAY && aAud[k].nCuePos >= 200; }, 1000));
  const int n = panelOf(k);
  ASSERT_GE(n, 0);
  const int j = aAud[k].nSubIndex;
  const std::string sRemain = "  " + Lang("OtherInfo", "PLRemain") + " ";
  updateDisplayPanel(n, q1_, j, k, 0);
  const std::string sLine = guiGetGadgetText(gaPnlVars[n].lblOtherInfo);
  const std::string sWanted = sRemain + timeToString(3 * 600 - aAud[k].nCuePos, 0, false);
  ASSERT_GE(sLine.size(), sWanted.size());
  EXPECT_EQ(sLine.substr(sLine.size() - sWanted.size()), sWanted) << sLine;
  aSub[j].nPLTotalTime = JIX_ENDLESS_DURATION;
  updateDisplayPanel(n, q1_, j, k, 0);
  EXPECT_EQ(guiGetGadgetText(gaPnlVars[n].lblOtherInfo).find(sRemain), std::string::npos);
}

// A list's time left is counted against the total its place counts in:
// the whole list when the show plays it while the editor shows it under a
// test mode (the first and last 5 s of each file), the test's own total
// when the editor previews it so.
TEST_F(PanelRefresh, AListsTimeLeftCountsInTheTotalItPlays) {
  const int q = addCue("Q1");
  std::vector<std::string> names;
  for (int i = 0; i < 3; i++) names.push_back(indexTone("t" + std::to_string(i) + ".wav", framesOf(12000)));
  const int j = addPlaylist(q, names);
  const int k = aSub[j].nFirstAudIndex;
  openShow();
  run(100);
  go();
  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == PLAY && aAud[k].nCuePos >= 200; }, 2000));
  int n = -1;
  for (int p = 0; p <= gnLastDispPanel; p++)
    if (gaDispPanel[p].nAudPtr == k) n = p;
  ASSERT_GE(n, 0);
  const std::string sRemain = "  " + Lang("OtherInfo", "PLRemain") + " ";
  const auto timeLeftShown = [&] {
    calcPLUnplayedFilesTime(j);
    updateDisplayPanel(n, q, j, k, 0);
    const std::string sLine = guiGetGadgetText(gaPnlVars[n].lblOtherInfo);
    const size_t at = sLine.rfind(sRemain);
    return at == std::string::npos ? std::string() : sLine.substr(at + sRemain.size());
  };
  nEditSubPtr = j;
  gnPLTestMode = 2;
  gnPLTestSegment = 5000;
  calcPLTotalTime(j);
  const std::string sShow = timeLeftShown();
  const int nShowPos = aAud[k].nCuePos;
  aSub[j].bStartedInEditor = true;
  const std::string sPreview = timeLeftShown();
  const int nPreviewPos = aAud[k].nCuePos;
  aSub[j].bStartedInEditor = false;
  nEditSubPtr = -1;
  gnPLTestMode = 0;
  gnPLTestSegment = -1;
  // Read to the tenth of a second: the file moves on as the texts are made.
  const auto tenths = [](const std::string& sTime) { return sTime.substr(0, sTime.find('.') + 2); };
  EXPECT_EQ(tenths(sShow), tenths(timeToString(36000 - nShowPos, 0, false))) << "the whole list";
  EXPECT_EQ(tenths(sPreview), tenths(timeToString(30000 - nPreviewPos, 0, false))) << "the test's two parts of each file";
}

// A level change of 1 s on a playing cue: its panel's progress bar moves
// with the change, as far on as the change has run.
TEST_F(PanelRefresh, ALevelChangesProgressFollowsTheChange) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(4000))});
  const int l = addLevelChange(addCue("Q2"), "Q1", "-10", 1000, 1);
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  go();
  ASSERT_TRUE(runUntil([&] { return aSub[l].nSubState == JIX_CUE_STATE_CHANGING_LEVEL; }, 300));
  int n = -1;
  for (int i = 0; i <= gnLastDispPanel; i++)
    if (gaDispPanel[i].nSubPtr == l) n = i;
  ASSERT_GE(n, 0);
  const int sld = gaPnlVars[n].sldProgress;
  EXPECT_EQ(Sld_GetMax(sld), 1000);
  run(500);
  ASSERT_EQ(aSub[l].nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  EXPECT_GE(Sld_GetValue(sld), 400);
  EXPECT_LE(Sld_GetValue(sld), 600);
}

// A fading item's running indicator reads "Fading Out" in white on red,
// whether the operator pressed Fade out (Q1) or the item fades to its end
// (Q2).
TEST_F(PanelRefresh, AFadingItemsIndicatorIsRed) {
  const int q1 = addCue("Q1");
  tyItemSpec item1{indexTone("Q1.wav", framesOf(6000))};
  item1.nFadeOutTime = 1000;
  addAudioSub(q1, item1);
  const int q2 = addCue("Q2");
  tyItemSpec item2{indexTone("Q2.wav", framesOf(2500), 1000000)};
  item2.nFadeOutTime = 1500;
  addAudioSub(q2, item2);
  openShow();
  run(100);
  for (const int q : {q1, q2}) {
    SCOPED_TRACE(aCue[q].sCue);
    go();
    ASSERT_TRUE(reaches(q, PLAY, 300));
    run(300);
    const int n = itemPanelOf(q);
    ASSERT_GE(n, 0);
    const tyPnlVars& p = gaPnlVars[n];
    ASSERT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_RU));
    if (q == q1) clickGadget(p.btnFadeOut);
    const int k = gaDispPanel[n].nAudPtr;
    ASSERT_TRUE(runUntil([k] { return aAud[k].nAudState == JIX_CUE_STATE_FADING_OUT; }, 2000));
    run(200);
    ASSERT_EQ(itemPanelOf(q), n);
    EXPECT_EQ(guiGetGadgetText(p.lblRunningInd), decodeCueStateL(JIX_CUE_STATE_FADING_OUT));
    EXPECT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK), 0x0000F3) << "RGB(243, 0, 0)";
    EXPECT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_FRONT), 0xFFFFFF);
    ASSERT_TRUE(reaches(q, JIX_CUE_STATE_COMPLETED, 3000));
    run(600);
  }
}

// Once a looping file's loop is released its panel's Release button can no
// longer be pressed: released by the button with the switch on the file or
// on the whole cue, or by the loop's own count of passes.
TEST_F(PanelRefresh, ReleaseIsDisabledOnceTheLoopIsReleased) {
  struct tyCase {
    const char* sWhat;
    bool bCueScope;
    int nNumLoops;  // 0: until released by the button
  };
  const tyCase cases[] = {
      {"Release pressed", false, 0},
      {"Release pressed with the switch on the cue", true, 0},
      {"the loop's passes counted out", false, 2},
  };
  for (const tyCase& c : cases) addCue(c.sWhat);
  int nTone = 0;
  for (int q = 1; q <= gnLastCue; q++) {
    const tyCase& c = cases[q - 1];
    const int sub = addAudioSub(q, tyItemSpec{indexTone("L" + std::to_string(q) + ".wav", framesOf(6000), nTone)});
    nTone += 1000000;
    const int k = itemOf(sub);
    aAud[k].bContainsLoop = true;
    aAud[k].nLoopStart = 200;
    aAud[k].nLoopEnd = 700;
    aAud[k].nNumLoops = c.nNumLoops;
  }
  openShow();
  run(100);
  for (int q = 1; q <= gnLastCue; q++) {
    const tyCase& c = cases[q - 1];
    SCOPED_TRACE(c.sWhat);
    ASSERT_EQ(gnCueToGo, q);
    go();
    ASSERT_TRUE(reaches(q, PLAY, 300));
    run(300);
    const int n = itemPanelOf(q);
    ASSERT_GE(n, 0);
    const tyPnlVars& p = gaPnlVars[n];
    const int k = gaDispPanel[n].nAudPtr;
    if (c.bCueScope) {
      guiClearGadgetItems(p.cboSwitch);
      jixAddGadgetItem(p.cboSwitch, "Sub", 3);
      jixAddGadgetItem(p.cboSwitch, "Cue", 2);
      guiSetGadgetState(p.cboSwitch, 1);
      pumpEvents();
      ASSERT_EQ(gaDispPanel[n].nSwitchScope, 100);
    }
    ASSERT_TRUE(enabled(p.btnRelease)) << "a loop to release";
    if (c.nNumLoops == 0) clickGadget(p.btnRelease);
    ASSERT_TRUE(runUntil([k] { return aAud[k].bLoopReleased; }, 3000));
    run(200);
    EXPECT_EQ(aAud[k].nAudState, PLAY) << "the file plays on past its loop";
    EXPECT_FALSE(enabled(p.btnRelease));
    run(grGeneralOptions.nDoubleClickTime + 100);  // past the guard against a double click of Go
  }
}

}  // namespace

// A cue that is not the next to go turns to waiting for its confirmation:
// its indicator keeps a ready cue's colours, but the panel is an active
// one, its device labels and background in the active panel's colours,
// and back in the inactive ones once the cue is ready again.
TEST_F(PanelRefresh, APanelWaitingForConfirmationTakesTheActiveColours) {
  const int q2 = openTwoReadyCues();
  ASSERT_NE(gnCueToGo, q2);
  ASSERT_EQ(gaDispPanel[1].nCuePtr, q2);
  const int nActive = getBackColorFromColorScheme(JIX_COL_DA), nInactive = getBackColorFromColorScheme(JIX_COL_DP);
  ASSERT_NE(nActive, nInactive);
  const tyPnlVars& p = gaPnlVars[1];
  const int k = gaDispPanel[1].nAudPtr, j = aAud[k].nSubIndex;
  ASSERT_EQ(guiGetGadgetColor(p.lblDevice[0], GUI_COLOR_BACK), nInactive);
  const int nIndBack = guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK);
  auto setState = [&](int n) {
    aCue[q2].nCueState = aSub[j].nSubState = aAud[k].nAudState = n;
    updateDisplayPanel(1, q2, j, k, 4);
  };
  // What the user sees: the panel's area in the active background.
  auto activePixels = [&](const std::string& sName) {
    picture(sName);
    return jixtest::picturePixelsNear(jixtest::artefactDir() + "/" + sName, nActive, 2);
  };
  const int nBefore = activePixels("panel-ready.png");
  setState(JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  ASSERT_EQ(guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK), nIndBack) << "the indicator keeps its colours";
  EXPECT_GT(activePixels("panel-waiting.png"),
            nBefore + guiGadgetWidth(p.lblDevice[0]) * guiGadgetHeight(p.lblDevice[0]));
  EXPECT_EQ(guiGetGadgetColor(p.lblDevice[0], GUI_COLOR_BACK), nActive);
  EXPECT_EQ(guiGetGadgetColor(p.lblDevice[0], GUI_COLOR_FRONT), getTextColorFromColorScheme(JIX_COL_DA));
  EXPECT_EQ(guiGetGadgetColor(p.cntCuePanel, GUI_COLOR_BACK), nActive);
  setState(JIX_CUE_STATE_READY);
  EXPECT_EQ(guiGetGadgetColor(p.lblDevice[0], GUI_COLOR_BACK), nInactive);
  EXPECT_EQ(guiGetGadgetColor(p.cntCuePanel, GUI_COLOR_BACK), nInactive);
}

// The panels given out again with only their states brought up to date: a
// panel whose cue now waits for its confirmation is drawn as an active one.
TEST_F(PanelRefresh, AStateOnlyFillDrawsThePanelForItsNewState) {
  const int q2 = openTwoReadyCues();
  ASSERT_EQ(gaDispPanel[1].nCuePtr, q2);
  const tyPnlVars& p = gaPnlVars[1];
  const int k = gaDispPanel[1].nAudPtr, j = aAud[k].nSubIndex;
  const int nActive = getBackColorFromColorScheme(JIX_COL_DA);
  ASSERT_NE(guiGetGadgetColor(p.lblDevice[0], GUI_COLOR_BACK), nActive);
  aCue[q2].nCueState = aSub[j].nSubState = aAud[k].nAudState = JIX_CUE_STATE_WAITING_FOR_CONFIRM;
  loadOneDispPanel(1, j, k, 1);
  EXPECT_EQ(guiGetGadgetColor(p.lblDevice[0], GUI_COLOR_BACK), nActive);
  EXPECT_EQ(guiGetGadgetColor(p.cntCuePanel, GUI_COLOR_BACK), nActive);
  updateDisplayPanel(1, q2, j, k, 4);
  EXPECT_EQ(guiGetGadgetColor(p.lblDevice[0], GUI_COLOR_BACK), nActive) << "and the refresh keeps them";
}

namespace {
int gnPanelCueNotedAtServiceEnd = 0;

// Notes a state refresh of the panel of cue q's first item from the control
// thread, as its pass does for the main thread.
void notePanelRefreshFromControlThread(int q) {
  std::thread([q] {
    setThreadNo(JIX_THREAD_CONTROL);
    const int j = aCue[q].nFirstSubIndex;
    gnRefreshDispCuePtr = q;
    gnRefreshDispSubPtr = j;
    gnRefreshDispAudPtr = aSub[j].nFirstAudIndex;
    setMainThreadRequest(JIX_MTR_REFRESH_DISP_PANEL);
  }).join();
}
}  // namespace

// A panel the control thread notes for a refresh just as the main thread's
// refresh of another panel ends (after it read the earlier one) is refreshed
// on the next turn, not taken as served by that run.
TEST_F(PanelRefresh, APanelNotedAsTheRefreshServiceEndsIsRefreshedOnTheNextTurn) {
  const int q2 = openTwoReadyCues(), q1 = gaDispPanel[0].nCuePtr;
  ASSERT_EQ(gaDispPanel[1].nCuePtr, q2);
  const int nActive = getBackColorFromColorScheme(JIX_COL_DA);
  for (const int q : {q1, q2}) {
    const int j = aCue[q].nFirstSubIndex;
    aCue[q].nCueState = aSub[j].nSubState = aAud[aSub[j].nFirstAudIndex].nAudState = JIX_CUE_STATE_WAITING_FOR_CONFIRM;
  }
  gnPanelCueNotedAtServiceEnd = q2;
  setAfterRequestServiceForTest([](uint32_t nBit) {
    if (nBit != JIX_MTR_REFRESH_DISP_PANEL || gnPanelCueNotedAtServiceEnd == 0) return;
    const int q = gnPanelCueNotedAtServiceEnd;
    gnPanelCueNotedAtServiceEnd = 0;
    notePanelRefreshFromControlThread(q);
  });
  notePanelRefreshFromControlThread(q1);
  doMainThreadRequests();
  EXPECT_EQ(guiGetGadgetColor(gaPnlVars[0].cntCuePanel, GUI_COLOR_BACK), nActive);
  EXPECT_NE(guiGetGadgetColor(gaPnlVars[1].cntCuePanel, GUI_COLOR_BACK), nActive) << "not refreshed by the first run";
  EXPECT_NE(gnMainThreadRequest.load() & JIX_MTR_REFRESH_DISP_PANEL, 0u) << "the second panel's request is still waiting";
  doMainThreadRequests();
  setAfterRequestServiceForTest(nullptr);
  EXPECT_EQ(guiGetGadgetColor(gaPnlVars[1].cntCuePanel, GUI_COLOR_BACK), nActive);
  EXPECT_EQ(gnMainThreadRequest.load() & JIX_MTR_REFRESH_DISP_PANEL, 0u);
}
