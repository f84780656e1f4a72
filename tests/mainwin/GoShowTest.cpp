// A show run from the main window, offscreen, on the WAV-file device and the
// virtual clock: a click on the Go button plays the cue to go while the
// grid's state column, the Go button and the next-manual-cue box follow; a
// right click acts as Go with its double-click guard, and Space at each
// press, wherever its release went; Pause and Stop on the
// tool bar are heard in the rendered file; an exclusive cue refuses Go and
// the moves with its reason in the status line; the cue-list moves skip the
// cues Go never steps to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "ShowFixture.h"
#include "audio/VUDisplay.h"
#include "mainwin/SliderControl.h"
#include "playback/CueStop.h"
#include "video/Memos.h"
#include "playback/SamQueue.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiGridSupport.h"
#include "playback/GoControl.h"
#include "prodfile/CueFileHandler.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/TimeOfDay.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "TempHome.h"
#include "ui/IconSets.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

using audiotest::indexOf;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::tyItemSpec;

constexpr int RDY = JIX_CUE_STATE_READY, FIN = JIX_CUE_STATE_FADING_IN, PLAY = JIX_CUE_STATE_PLAYING,
              DONE = JIX_CUE_STATE_COMPLETED;

int64_t firstSound(const tyWav& w, int64_t from = 0) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) return f;
  return -1;
}

// Frames from..to-1 of channel 0 that are not silent; the first, or -1.
int64_t firstSoundIn(const tyWav& w, int64_t from, int64_t to) {
  for (int64_t f = from; f < to && f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) return f;
  return -1;
}

class GoShow : public showtest::ShowFixture {
protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    sAppDataPath_ = gsAppDataPath;
    gsAppDataPath = home_.path() + "/";
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    prepareWindowLayer();
    jixtest::freshMainWindowState();
    addOutput("Front", "1-2");
  }
  void TearDown() override {
    jixtest::closeMainWindow();
    jixCloseWindow(WNE);
    // The show's home goes with the show: no preferences file stays open in
    // it, and the folder the load made current is left.
    if (gbPrefsOpen) closePrefsFile();
    std::filesystem::current_path(cwd_);
    gsAppDataPath = sAppDataPath_;
  }
  std::filesystem::path cwd_;
  std::string sAppDataPath_;

  // Fonts and pictures of the main window, made once for the test program.
  static void prepareWindowLayer() {
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    loadENUS();
    loadCommonText();
    setUpGENFonts();
    setUpWMNFonts(0);
    setUpCUEFonts(1.0f);
    catchCueTypeImages();
    catchMainToolBarImages();
    drawDropDownArrows();
  }

  // An exclusive cue Q1 of nMs started by Go, with a cue Q2 after it: the
  // two cues' indexes, Q1's first.
  std::pair<int, int> goOnExclusiveQ1(int nMs) {
    const int q1 = cueOf("Q1", nMs);
    aCue[q1].bExclusive = true;
    const int q2 = cueOf("Q2", 300, -2, 1000000);
    openShow();
    run(100);
    WMN_processGo(1, 0);
    mainThreadTurn();
    EXPECT_TRUE(reaches(q1, PLAY, 200));
    return {q1, q2};
  }

  // The production loaded, then the main window opened on it, as at start-up.
  void openShow() {
    load();
    gbMainFormLoaded = false;
    WMN_Form_Load();
    ASSERT_TRUE(guiIsWindow(WMN));
    mainThreadTurn();
  }

  int cueOf(const std::string& sLabel, int nMs, int nFadeIn = -2, int64_t nBase = 0) {
    const int q = addCue(sLabel);
    tyItemSpec item{indexTone(sLabel + ".wav", framesOf(nMs), nBase)};
    item.nFadeInTime = nFadeIn;
    addAudioSub(q, item);
    return q;
  }

  // The text of the cue's row under a grid column, read back from the grid.
  static std::string cell(int nCue, int nCol) {
    const int pos = gaGrdCuesLayout[gnOperMode].aCol[nCol].nCurrentPos;
    if (pos < 0 || aCue[nCue].nGrdCuesRow < 0) return "<none>";
    return MyGrid_GetText(gWMN.grdCues, aCue[nCue].nGrdCuesRow + 1, pos + 1);
  }

  // A left click on a tool-bar button, as the operator makes it: the window
  // layer queues it and the event loop hands it to the main window. A
  // second press of the same button comes past the double-click time.
  int64_t clickButton(int nButton) {
    if (const int nWait = msToPressAgain(gaToolBarBtn[nButton].nCanvas)) run(nWait);
    return clickButtonAtOnce(nButton);
  }
  // The same click made now, however soon after the last (the second click
  // of a double click).
  int64_t clickButtonAtOnce(int nButton) {
    const int nCanvas = gaToolBarBtn[nButton].nCanvas;
    EXPECT_NE(nCanvas, 0);
    guiInjectClick(nCanvas, 4, 4);
    const int64_t f = frame();
    for (int i = 0; i < 50; i++) {
      if (handleOneWindowEvent(5) == GUI_EVENT_GADGET && gnCurrentEventType == GUI_TYPE_LEFT_CLICK &&
          gnCurrentEventGadget == nCanvas) {
        mainThreadTurn();
        return f;
      }
    }
    ADD_FAILURE() << "no click reached tool-bar button " << nButton;
    return -1;
  }


  // Every event the window layer has queued, handled as the event loop does.
  void pumpEvents() {
    for (int i = 0; i < 50 && handleOneWindowEvent(5) != GUI_EVENT_NONE; i++) {
    }
    mainThreadTurn();
  }
  // A left click on the middle of the cue's row, where the list shows it;
  // false when the row is out of view.
  bool clickRowOf(int nCue) {
    tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
    if (!g) return false;
    MyGrid_Redraw(gWMN.grdCues);
    const auto it = g->mVisRow.find(aCue[nCue].nGrdCuesRow + 1);
    if (it == g->mVisRow.end()) return false;
    const tyMyGridVisible& v = g->aVisRow[it->second];
    guiInjectClick(gWMN.grdCues, 30, v.nPos + v.nSize / 2);
    pumpEvents();
    return true;
  }
  // The back and text colours the list draws the cue's row in.
  static std::pair<int, int> rowColours(int nCue) {
    const tyMyGridStyle& s = _MyGrid_SelectStyle(MyGrid_Record(gWMN.grdCues), aCue[nCue].nGrdCuesRow + 1, 1);
    return {s.nBackColor, s.nTextColor};
  }

  static std::string goCaption() { return getToolBarBtnCaption(JIX_TBMB_GO); }
  static std::string goInfo() { return guiGetGadgetText(gWMN.lblGoInfo); }

  static void picture(const std::string& sName) {
    guiHideWindow(WMN, false);
    const std::string path = jixtest::artefactDir() + "/" + sName;
    EXPECT_TRUE(guiSaveWindowPNG(WMN, path)) << path;
  }
};

// A production opened while the window is open shows its cues' states in
// the grid from the start, not the rows of the production before it.
TEST_F(GoShow, AProductionOpenedFromTheWindowShowsItsOwnStates) {
  const int q1 = cueOf("Q1", 200);
  const int q2 = cueOf("Q2", 200);
  openShow();
  clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q1, DONE, 1000));
  run(60);
  ASSERT_EQ(cell(q1, JIX_GRDCUES_COL_CS), "Completed");
  load();
  mainThreadTurn();
  EXPECT_EQ(aCue[q1].nCueState, RDY);
  EXPECT_EQ(cell(q1, JIX_GRDCUES_COL_CS), "Next Manual");
  EXPECT_EQ(cell(q2, JIX_GRDCUES_COL_CS), getCueStateForGrid(q2));
  EXPECT_NE(cell(q2, JIX_GRDCUES_COL_CS), "");
}

// A memo cue set to standby, stopped as the Stop of its panel stops it:
// the grid shows it standing by, as Standby Go offers it, and Standby Go
// shows the memo again.
TEST_F(GoShow, AMemoCueStoppedIntoStandbyIsShownStandingBy) {
  const int q1 = addCue("Q1");
  const int s = addSub(q1, "E");
  aSub[s].sMemoRTFText = "{\\rtf1 Memo}";
  aSub[s].bMemoContinuous = true;
  aCue[q1].nStandby = 1;
  cueOf("Q2", 300, -2, 1000000);
  openShow();
  run(100);
  WMN_processGo(1, 0);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  stopCue(q1, "ALL", true, false);
  run(300);
  ASSERT_EQ(gnStandbyCue, q1);
  EXPECT_EQ(WMN_standbyGoMenuItemText(), LangWithParams("Menu", "mnuStandbyCueGo", "Q1"));
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_STANDBY);
  EXPECT_EQ(cell(q1, JIX_GRDCUES_COL_CS), "Standby");
  standbyGoClicked();
  mainThreadTurn();
  run(100);
  EXPECT_EQ(aSub[s].nSubState, PLAY) << "Standby Go plays the memo again";
  EXPECT_EQ(gnWE1SubPtr, s);
}

TEST_F(GoShow, AClickOnGoPlaysTheCueAndTheWindowFollowsIt) {
  const int q1 = cueOf("Q1", 600, 100);
  aCue[q1].sDescr = "Overture";
  aCue[q1].sWhenReqd = "[Act 1]";
  const int q2 = cueOf("Q2", 400, -2, 1000000);
  aCue[q2].sDescr = "Thunder";
  aCue[q2].sWhenReqd = "door slams";
  aCue[q2].sPageNo = "12";
  openShow();
  run(100);

  EXPECT_EQ(gnCueToGo, q1);
  EXPECT_EQ(goCaption(), "Q1 - Go!\n(Right Click)");
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_GO));
  EXPECT_EQ(goInfo(), "Q1 [Act 1] Overture ");
  EXPECT_FALSE(guiGadgetHidden(gWMN.cntGoInfo));
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_GO].sToolTip[0],
            "Activate cue by clicking this button, or by a right mouse-click almost anywhere on the Run Screen");
  EXPECT_EQ(cell(q1, JIX_GRDCUES_COL_CS), "Next Manual");
  picture("go-before.png");

  const int64_t fGo = clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q1, FIN, 200));
  EXPECT_EQ(cell(q1, JIX_GRDCUES_COL_CS), "Fading In");
  run(60);
  // The cue to go has moved on: the box and the button name cue 2.
  EXPECT_EQ(gnCueToGo, q2);
  EXPECT_EQ(goCaption(), "Q2 - Go!\n(Right Click)");
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_GO));
  EXPECT_EQ(goInfo(), "Q2 (door slams) 12  Thunder ");
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  EXPECT_EQ(cell(q1, JIX_GRDCUES_COL_CS), "Playing");
  picture("go-playing.png");
  ASSERT_TRUE(reaches(q1, DONE, 1000));
  run(60);
  EXPECT_EQ(cell(q1, JIX_GRDCUES_COL_CS), "Completed");
  EXPECT_EQ(cell(q2, JIX_GRDCUES_COL_CS), "Next Manual");

  const std::vector<int> states = statesOf(q1);
  const auto at = [&](int s) { return std::find(states.begin(), states.end(), s) - states.begin(); };
  ASSERT_LT(at(DONE), static_cast<long>(states.size()));
  EXPECT_LT(at(FIN), at(PLAY));
  EXPECT_LT(at(PLAY), at(DONE));

  const int64_t fGo2 = clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q2, DONE, 1000));
  run(60);
  // The end of the list: "End", disabled, the box hidden.
  EXPECT_EQ(gnGoButtonState, 3);
  EXPECT_EQ(goCaption(), "End");
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_GO));
  EXPECT_TRUE(guiGadgetHidden(gWMN.cntGoInfo));
  picture("go-end.png");

  const tyWav w = heard();
  // Its linear fade-in starts from silence: heard within the first step after the click.
  const int64_t fHeard = firstSound(w);
  EXPECT_GE(fHeard, fGo);
  EXPECT_LT(fHeard, fGo + showtest::kStepFrames) << "the first cue is heard from the click";
  EXPECT_EQ(indexOf(w.at(fGo + framesOf(300), 0), 0), framesOf(300)) << "past its fade, the file plays as it is";
  EXPECT_EQ(firstSound(w, fGo + framesOf(600)), fGo2) << "the second cue only with the second click";
}

TEST_F(GoShow, ASecondRightClickWithinTheDoubleClickTimeIsIgnored) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, -2, 1000000);
  grGeneralOptions.nDoubleClickTime = 400;
  openShow();
  run(100);
  MouseDown(2);
  mainThreadTurn();
  run(300);
  ASSERT_EQ(gnCueToGo, q2);
  ASSERT_TRUE(getToolBarBtnEnabled(JIX_TBMB_GO));
  MouseDown(2);
  mainThreadTurn();
  EXPECT_EQ(gsStatusText,
            "'Go' ignored - assuming double click as only 0.300 seconds since last click (double-click timeout "
            "set to 0.400 seconds in your JIX Options)");
  EXPECT_EQ(gnStatusKind, 3);
  run(60);
  EXPECT_EQ(aCue[q2].nCueState, RDY) << "the second click did not start cue 2";
  run(200);
  MouseDown(2);
  mainThreadTurn();
  EXPECT_TRUE(reaches(q2, PLAY, 300)) << "a click after the double-click time is a Go";
  EXPECT_NE(aCue[q1].nCueState, RDY);
}

// Go on its key: Space let go while another window had the keyboard, so
// that no key-up came to the main window, still leaves the next Space a Go
// of its own, not the first one's repeat.
TEST_F(GoShow, SpaceLetGoInAnotherWindowIsAGoAgainAtTheNextPress) {
  constexpr int kVkSpace = 0x20, kOtherWindow = 59;
  const int q1 = cueOf("Q1", 3000);
  const int q2 = cueOf("Q2", 3000, -2, 1000000);
  initShortcutTables();  // the main window's keys, as start-up makes them
  openShow();
  run(100);
  ASSERT_TRUE(guiOpenWindow(kOtherWindow, 0, 0, 200, 80, "other", GUI_WINDOW_INVISIBLE));
  struct Closer {
    ~Closer() { guiCloseWindow(kOtherWindow); }
  } closer;
  const int nOther = 999000;  // far above the program's own gadget numbers
  ASSERT_TRUE(guiCreateString(nOther, 5, 5, 100, 22, "", 0));
  // Turns of the event loop that hand on what the window layer queued.
  auto turns = [] {
    for (int i = 0; i < 10; i++) handleOneWindowEvent(5);
  };
  guiInjectKey(gWMN.txtDummy, kVkSpace, true);
  turns();
  mainThreadTurn();
  ASSERT_TRUE(reaches(q1, PLAY, 500)) << "Space is Go";
  ASSERT_EQ(gnCueToGo, q2);
  guiInjectKey(nOther, kVkSpace, false);
  turns();
  run(500);
  guiInjectKey(gWMN.txtDummy, kVkSpace, true);
  turns();
  mainThreadTurn();
  EXPECT_TRUE(reaches(q2, PLAY, 500)) << "the second Space was taken for a repeat of the first";
  guiInjectKey(gWMN.txtDummy, kVkSpace, false);
  turns();
}

TEST_F(GoShow, WithRightClickAsGoSwitchedOffTheCaptionAndTipSayNothingOfIt) {
  cueOf("Q1", 300);
  grGeneralOptions.bDisableRightClickAsGo = true;
  openShow();
  setGoButtonTip();
  EXPECT_EQ(goCaption(), "Q1 - Go!");
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_GO].sToolTip[0], "Activate cue by clicking this button");
  MouseDown(2);
  mainThreadTurn();
  run(100);
  EXPECT_EQ(aCue[1].nCueState, RDY) << "the right click is no Go";
  grGeneralOptions.bDisableRightClickAsGo = false;
  setGoButtonTip();
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_GO].sToolTip[0],
            "Activate cue by clicking this button, or by a right mouse-click almost anywhere on the Run Screen");
}

TEST_F(GoShow, PauseAndStopOnTheToolBarSilenceEverything) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {constTone("long.wav", framesOf(3000), 0.25f)});
  openShow();
  run(100);
  clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q1, PLAY, 200));
  run(300);
  const int64_t fPause = clickButton(JIX_TBMB_PAUSE_RESUME);
  run(400);
  const int64_t fResume = clickButton(JIX_TBMB_PAUSE_RESUME);
  run(400);
  const int64_t fStop = clickButton(JIX_TBMB_STOP_EVERYTHING);
  run(500);
  const int nStopped = aCue[q1].nCueState;
  EXPECT_TRUE(nStopped < JIX_CUE_STATE_FIRST_ACTIVE || nStopped > JIX_CUE_STATE_LAST_ACTIVE)
      << "stopped, the cue is not active: " << nStopped;
  const tyWav w = heard();
  ASSERT_GE(w.frames(), fStop + framesOf(500));
  // Allow each a slide of its own; then nothing is heard until the next action.
  const int64_t slide = framesOf(120);
  EXPECT_NE(firstSoundIn(w, fPause - framesOf(100), fPause), -1) << "playing before the pause";
  EXPECT_EQ(firstSoundIn(w, fPause + slide, fResume), -1) << "silent while paused";
  EXPECT_NE(firstSoundIn(w, fResume, fResume + framesOf(200)), -1) << "heard again after the resume";
  EXPECT_EQ(firstSoundIn(w, fStop + slide, w.frames()), -1) << "silent after Stop";
}

// A double click on Pause All is one press: its second click, within the
// double-click time of the first, reaches no handler, so the show stays
// paused instead of resuming at once. A click past that time is a press of
// its own, and with a time of 0 every click is. A click on another button
// is taken however soon it follows: a Stop All just after a Go stops.
TEST_F(GoShow, ADoubleClickOnPauseAllPausesOnce) {
  const int q1 = cueOf("Q1", 4000);
  const int q2 = cueOf("Q2", 4000);
  openShow();
  run(100);
  grGeneralOptions.nDoubleClickTime = 400;
  clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q1, PLAY, 200));
  run(300);
  const int64_t fPause = clickButton(JIX_TBMB_PAUSE_RESUME);
  ASSERT_TRUE(gbGlobalPause);
  run(100);
  clickButtonAtOnce(JIX_TBMB_PAUSE_RESUME);
  EXPECT_TRUE(gbGlobalPause) << "the second click of a double click resumed the show";
  run(200);
  const int64_t fResume = clickButton(JIX_TBMB_PAUSE_RESUME);
  EXPECT_FALSE(gbGlobalPause) << "a click past the double-click time is a press of its own";
  run(300);
  grGeneralOptions.nDoubleClickTime = 0;
  clickButtonAtOnce(JIX_TBMB_PAUSE_RESUME);
  EXPECT_TRUE(gbGlobalPause) << "with no double-click time every click counts";
  clickButtonAtOnce(JIX_TBMB_PAUSE_RESUME);
  EXPECT_FALSE(gbGlobalPause) << "with no double-click time every click counts";

  grGeneralOptions.nDoubleClickTime = 400;
  run(300);
  clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q2, PLAY, 200));
  run(100);
  const int64_t fStop = clickButtonAtOnce(JIX_TBMB_STOP_EVERYTHING);
  run(300);
  for (int q : {q1, q2})
    EXPECT_FALSE(isActiveState(aCue[q].nCueState)) << "Stop All just after Go stops: " << aCue[q].nCueState;

  const tyWav w = heard();
  const int64_t slide = framesOf(120);
  EXPECT_EQ(firstSoundIn(w, fPause + slide, fResume), -1) << "silent through the double click";
  EXPECT_NE(firstSoundIn(w, fResume, fResume + framesOf(200)), -1) << "heard again after the later click";
  EXPECT_EQ(firstSoundIn(w, fStop + slide, w.frames()), -1) << "silent after the Stop All";
}

// Whether the watched cue became active while the observer was set.
bool gbWatchedCueWasActive = false;
int gnWatchedCue = 0;
void watchActive(int pCuePtr, int, int nNewState) {
  if (pCuePtr == gnWatchedCue && isActiveState(nNewState)) gbWatchedCueWasActive = true;
}

// A Stop All asked for off the main thread (an outside controller) is served
// first thing in the main loop's next turn: a start that waited for that
// turn (a countdown that ran out, an outside Go) is dropped with the queue,
// instead of being started, its sends going out, and stopped at once.
TEST_F(GoShow, AStopAllFromAnotherThreadComesBeforeTheStartsWaitingForTheTurn) {
  const int q1 = cueOf("Q1", 2000);
  openShow();
  run(100);
  const JixCueStateObserver pBefore = gpfnCueStateObserver;
  gnWatchedCue = q1;
  gbWatchedCueWasActive = false;
  gpfnCueStateObserver = watchActive;
  samAddRequest("test", JIX_SAM_PLAY_CUE, q1);
  std::thread([] { stopEverything(-1, 1, 1); }).join();
  ASSERT_TRUE(gbStopEverythingRequested);
  handleOneWindowEvent(0);
  gpfnCueStateObserver = pBefore;
  EXPECT_FALSE(gbStopEverythingRequested);
  EXPECT_FALSE(gbWatchedCueWasActive) << "the start queued before the Stop All was played";
  run(200);
  EXPECT_FALSE(isActiveState(aCue[q1].nCueState)) << aCue[q1].nCueState;
}

TEST_F(GoShow, AnExclusiveCueRefusesGoAndTheMovesWithItsReason) {
  const auto [q1, q2] = goOnExclusiveQ1(800);
  ASSERT_FALSE(HasFailure());
  run(60);
  ASSERT_FALSE(getToolBarBtnEnabled(JIX_TBMB_GO));

  struct {
    bool bCtrlOverrides;
    const char* sText;
  } const aCase[] = {
      {false, "'Go' button disabled because exclusive cue Q1 is currently playing"},
      {true, "'Go' button disabled because exclusive cue Q1 is currently playing, but you can enable 'Go' by "
             "holding down Ctrl"},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.bCtrlOverrides);
    grGeneralOptions.bCtrlOverridesExclCue = c.bCtrlOverrides;
    WMN_setStatusField("", 0, 0, 0);
    WMN_processGo(1, 0);
    EXPECT_EQ(gsStatusText, c.sText);
    EXPECT_EQ(gnStatusKind, 5);
    WMN_setStatusField("", 0, 0, 0);
    MouseDown(2);
    EXPECT_EQ(gsStatusText, c.sText) << "a right click says the same";
  }
  WMN_setStatusField("", 0, 0, 0);
  const int nPosition = gnHighlightedCue;
  WMN_reposCueList(325);
  EXPECT_EQ(gsStatusText, "Cue list navigation disabled because exclusive cue Q1 is currently playing");
  EXPECT_EQ(gnHighlightedCue, nPosition);
  run(100);
  EXPECT_EQ(aCue[q2].nCueState, RDY) << "nothing started cue 2";
}

// With the options letting Ctrl override an exclusive cue, the override Go
// (Ctrl with the Go key) starts the cue to go over the playing exclusive cue.
TEST_F(GoShow, TheOverrideGoStartsTheCueToGoOverAPlayingExclusiveCue) {
  const auto [q1, q2] = goOnExclusiveQ1(3000);
  ASSERT_FALSE(HasFailure());
  run(500);  // past the double-click time of the first Go
  ASSERT_FALSE(getToolBarBtnEnabled(JIX_TBMB_GO));
  grGeneralOptions.bCtrlOverridesExclCue = true;
  WMN_processGo(1, 1);
  mainThreadTurn();
  const bool bStarted = reaches(q2, PLAY, 300);
  grGeneralOptions.bCtrlOverridesExclCue = false;
  EXPECT_TRUE(bStarted) << "cue 2 plays over the exclusive cue";
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the exclusive cue plays on";
}

// The disabled Go button still takes the click, for the handler to decide
// on it (Ctrl may override the exclusive cue's block at the click); a plain
// click there starts nothing and leaves the status line as it was.
TEST_F(GoShow, TheDisabledGoButtonTakesTheClickAndAPlainOneDoesNothing) {
  const auto [q1, q2] = goOnExclusiveQ1(3000);
  ASSERT_FALSE(HasFailure());
  run(500);  // past the double-click time of the first Go
  ASSERT_FALSE(getToolBarBtnEnabled(JIX_TBMB_GO));
  for (const bool bCtrlOverrides : {false, true}) {
    SCOPED_TRACE(bCtrlOverrides);
    grGeneralOptions.bCtrlOverridesExclCue = bCtrlOverrides;
    WMN_setStatusField("earlier text", 1, 0, 0);
    clickButtonAtOnce(JIX_TBMB_GO);
    const bool bStarted = reaches(q2, PLAY, 100);
    grGeneralOptions.bCtrlOverridesExclCue = false;
    EXPECT_FALSE(bStarted) << aCue[q2].nCueState;
    EXPECT_EQ(gsStatusText, "earlier text");
    EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the exclusive cue plays on";
    EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_GO));
  }
}

// The production's details shown again while cues play (after an edit that
// moved or merged cues, say) leave the list position on the cue to go: the
// row marked and the moves go on from there, not from the first cue.
TEST_F(GoShow, TheDetailsShownAgainMidShowKeepTheListPosition) {
  const int q1 = cueOf("Q1", 2000);
  const int q2 = cueOf("Q2", 300, -2, 1000000);
  const int q3 = cueOf("Q3", 300);
  openShow();
  run(100);
  clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(60);
  ASSERT_EQ(gnCueToGo, q2);
  ASSERT_EQ(gnHighlightedCue, q2);

  setCueDetailsInMain();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q2);
  EXPECT_EQ(cell(q2, JIX_GRDCUES_COL_CS), "Next Manual");
  EXPECT_EQ(goCaption(), "Q2 - Go!\n(Right Click)");
  WMN_NextCue();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q3) << "Next steps on from the cue to go";
}

TEST_F(GoShow, TheCueListMovesSkipTheCuesGoNeverStepsTo) {
  const int q1 = cueOf("Q1", 300);
  const int hk = cueOf("HK", 300);
  aCue[hk].nActivationMethod = JIX_ACT_HK_TRIGGER;
  const int q3 = cueOf("Q3", 300);
  const int q4 = cueOf("Q4", 300);
  openShow();
  run(100);
  ASSERT_EQ(gnHighlightedCue, q1);
  ASSERT_TRUE(aCue[hk].bHotkey);

  WMN_reposCueList(322);  // one row down: the hotkey's row is passed over
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q3);
  EXPECT_EQ(gnCueToGo, q3);
  EXPECT_EQ(goCaption(), "Q3 - Go!\n(Right Click)");
  WMN_reposCueList(321);  // one row up: past the hotkey to the first row
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q1);
  WMN_reposCueList(321);  // up from the first row does nothing
  EXPECT_EQ(gnHighlightedCue, q1);

  WMN_NextCue();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q3) << "Next goes to the first manual cue after the cue to go";
  WMN_EndCue();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, gnCueEnd);
  EXPECT_EQ(gnGoButtonState, 3);
  EXPECT_EQ(goCaption(), "End");
  // The move to the end closed the cues before it: Previous steps back
  // through them, passing over the hotkey.
  WMN_PrevCue();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q4);
  WMN_PrevCue();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q3);
  WMN_TopCue();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q1);
  EXPECT_EQ(gnCueToGo, q1);
  WMN_PrevCue();
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q1) << "nothing before the first cue";
  WMN_reposCueList(326);  // end
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, gnCueEnd);
}

// A manual cue hidden from the list is still a cue to go, and the position
// then stands between the rows either side of it: the moves count from
// there, so that one down is the next row, not a row back.
TEST_F(GoShow, TheMovesFromACueHiddenFromTheListCountFromWhereItStands) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  const int q3 = cueOf("Q3", 300);
  aCue[q3].nHideCueOpt = 2;  // hidden from the list and the panels
  const int q4 = cueOf("Q4", 300);
  openShow();
  run(100);
  ASSERT_EQ(gnHighlightedCue, q1);
  ASSERT_LT(aCue[q3].nGrdCuesRow, 0);
  // Go on Q1 and Q2 leaves the position on the hidden Q3.
  for (int i = 0; i < 2; i++) {
    WMN_processGo(1, 0);
    mainThreadTurn();
    run(700);
  }
  ASSERT_EQ(gnHighlightedCue, q3);
  ASSERT_EQ(gnCueToGo, q3);
  const struct {
    int nShortcutId;
    int nWanted;
    const char* sMove;
  } aCases[] = {{322, q4, "one row down"},
                {321, q2, "one row up"},
                {324, gnCueEnd, "one page down"},
                {323, q1, "one page up"},
                {326, gnCueEnd, "end"},
                {325, q1, "top"}};
  for (const auto& c : aCases) {
    GoToCue(q3, 1, 0);
    mainThreadTurn();
    ASSERT_EQ(gnHighlightedCue, q3) << c.sMove;
    WMN_reposCueList(c.nShortcutId);
    mainThreadTurn();
    EXPECT_EQ(gnHighlightedCue, c.nWanted) << c.sMove;
  }
}

// A move that shows its warning (here to the end of the list) keeps it up at
// least half a second, as every warning does, however soon the move is done.
TEST_F(GoShow, TheRepositioningWarningStaysUpHalfASecond) {
  cueOf("Q1", 300);
  cueOf("Q2", 300);
  openShow();
  run(100);
  const std::string sWarning = "Repositioning Cue List - Please Wait";
  WMN_EndCue();
  ASSERT_EQ(gnHighlightedCue, gnCueEnd);
  EXPECT_EQ(gsStatusText, sWarning);
  EXPECT_EQ(gnStatusKind, 4);
  run(300);
  EXPECT_EQ(gsStatusText, sWarning) << "the move's own request to hide it waits out the half second";
  run(400);
  EXPECT_EQ(gsStatusText, "") << "then it goes";
}

// Time-of-day cues that wait for a Go under the current profile ("Manual")
// and have played: armed again (as when a profile is chosen), the one on the
// cue list's current row is made ready to play again and the one above it
// stays completed. A cue of another profile only, set aside and so not in
// the list, does not shift which cue is on which row.
TEST_F(GoShow, ArmedAgainAPlayedManualTimeCueOnTheCurrentRowIsReadyAgain) {
  grProd.sTimeProfile[0] = "Show";
  grProd.sTimeProfile[1] = "Matinee";
  grProd.sDefaultTimeProfile = "Show";
  gsCurrTimeProfile.clear();
  const auto timeCue = [&](const std::string& sLabel, const std::string& sProfile, const std::string& sStart) {
    const int q = cueOf(sLabel, 200);
    aCue[q].nActivationMethod = JIX_ACT_TIME;
    aCue[q].sACTimeProfile[0] = sProfile;
    aCue[q].sACTimeStart[0] = sStart;
    return q;
  };
  const int qMatinee = timeCue("M1", "Matinee", "14:00:00");
  const int q2 = timeCue("Q2", "Show", "Manual");
  const int q3 = timeCue("Q3", "Show", "Manual");
  cueOf("Q4", 200);
  openShow();
  ASSERT_EQ(aCue[qMatinee].nCueState, JIX_CUE_STATE_IGNORED);
  ASSERT_EQ(aCue[qMatinee].nGrdCuesRow, -1) << "set aside, not in the list";
  for (int q : {q2, q3}) {
    ASSERT_EQ(gnCueToGo, q);
    WMN_processGo(1, 0);
    mainThreadTurn();
    ASSERT_TRUE(reaches(q, DONE, 1000));
    run(1000);  // past the guard against a double click of Go
  }
  run(1500);  // the ends are long enough ago to arm again
  setGridRow(q3);
  setTimeBasedCues(-1);
  EXPECT_EQ(aCue[q2].nCueState, DONE) << "above the current row";
  EXPECT_EQ(aCue[q3].nCueState, JIX_CUE_STATE_NOT_LOADED) << "on the current row";
}

// A time-of-day cue that waits for a Go ("Manual") under one profile only is
// set aside while another profile is in force. Chosen in the time profile
// window, that profile brings it back into the list, where it waits for its
// Go as a manual cue after the position does: Go plays it after the cue
// before it.
TEST_F(GoShow, AManualTimeCueOfTheProfileChosenIsInTheListAndPlaysAtItsGo) {
  grProd.sTimeProfile[0] = "Show";
  grProd.sTimeProfile[1] = "Matinee";
  grProd.sDefaultTimeProfile = "Show";
  gsCurrTimeProfile.clear();
  const int q1 = cueOf("Q1", 200);
  const int q2 = cueOf("M2", 200);
  aCue[q2].nActivationMethod = JIX_ACT_TIME;
  aCue[q2].sACTimeProfile[0] = "Matinee";
  aCue[q2].sACTimeStart[0] = "Manual";
  const int q3 = cueOf("Q3", 200);
  openShow();
  ASSERT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_IGNORED);
  ASSERT_EQ(aCue[q2].nGrdCuesRow, -1) << "set aside under Show";
  ASSERT_EQ(gnCueToGo, q1);
  run(2500);  // a cue set aside counts as ended: it is armed again 2 s on
  WTP_Form_Show(1, WMN);
  ASSERT_TRUE(guiIsWindow(WTP));
  ASSERT_EQ(guiGetGadgetItemText(gWTP.cboTimeProfile, 1), "Matinee");
  guiSetGadgetState(gWTP.cboTimeProfile, 1);
  guiInjectClick(gWTP.btnOK, 5, 5);
  for (int i = 0; i < 50 && guiIsWindow(WTP); i++) handleOneWindowEvent(5);
  ASSERT_FALSE(guiIsWindow(WTP));
  ASSERT_EQ(gsCurrTimeProfile, "Matinee");
  run(300);  // the control pass applies the choice and the grid is filled again
  mainThreadTurn();
  EXPECT_NE(aCue[q2].nCueState, JIX_CUE_STATE_IGNORED);
  EXPECT_GE(aCue[q2].nGrdCuesRow, 0) << "in the list under Matinee";
  EXPECT_EQ(aCue[q2].nActivationMethodReqd, JIX_ACT_MAN);
  ASSERT_EQ(gnCueToGo, q1);
  go();
  ASSERT_TRUE(reaches(q1, DONE, 1000));
  run(1000);  // past the guard against a double click of Go
  EXPECT_EQ(gnCueToGo, q2) << "the Matinee cue waits for its Go";
  go();
  EXPECT_TRUE(reaches(q2, DONE, 1000));
  EXPECT_EQ(gnCueToGo, q3);
}

// Up while an auto-start cue counts down to its start: the position goes
// back to it, it waits for a manual Go (its trigger is behind the position
// now) instead of starting by itself, and Go plays it.
TEST_F(GoShow, UpOntoACountingDownAutoStartCueMakesItTheCueToGo) {
  const int q1 = cueOf("Q1", 3000);
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  aCue[q2].nAutoActTime = 2000;
  addOutput("Back", "3-4");
  tyItemSpec back{indexTone("Q2.wav", framesOf(500))};
  back.sOutput = "Back";
  addAudioSub(q2, back);
  const int q3 = cueOf("Q3", 300);
  openShow();
  run(100);
  go();
  run(300);
  ASSERT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  ASSERT_EQ(gnHighlightedCue, q3);
  WMN_reposCueList(321);
  mainThreadTurn();
  EXPECT_EQ(gnHighlightedCue, q2);
  EXPECT_EQ(gnCueToGo, q2);
  EXPECT_EQ(aCue[q2].nCueState, RDY);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "Q1 plays on";
  EXPECT_EQ(goCaption(), "Q2 - Go!\n(Right Click)");
  EXPECT_EQ(cell(q2, JIX_GRDCUES_COL_CS), "Next Manual") << cell(q2, JIX_GRDCUES_COL_AC);
  run(2500);
  EXPECT_EQ(aCue[q2].nCueState, RDY) << "no start of its own";
  const int64_t f2 = go();
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  EXPECT_EQ(gnCueToGo, q3);
  const tyWav w = heard();
  int64_t fBack = 0;
  while (fBack < w.frames() && w.at(fBack, 2) == 0.0f) fBack++;
  EXPECT_EQ(fBack, f2) << "Back silent until the operator's Go";
  EXPECT_EQ(showtest::firstWrongIndex(w, 2, f2, 0, framesOf(500)), -1) << "Q2 whole from the operator's Go";
}

// The cue list as the operator uses it, through the window's own events: a
// click on a cue's row makes that cue the one to go, the mouse wheel and
// the scroll bar move the rows shown, and a click on a row scrolled into
// view picks the cue shown there.
TEST_F(GoShow, TheCueListTakesClicksTheWheelAndItsScrollBar) {
  std::vector<int> q;
  for (int i = 1; i <= 16; i++) q.push_back(cueOf("Q" + std::to_string(i), 200));
  openShow();
  run(100);
  ASSERT_EQ(gnCueToGo, q[0]);
  tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(g, nullptr);
  ASSERT_GT(g->nMaxTopRow, 3) << "more cues than the list shows at once";
  ASSERT_GE(g->nVScroll, 0);
  const auto pump = [&] { pumpEvents(); };

  ASSERT_TRUE(clickRowOf(q[2]));
  EXPECT_EQ(gnCueToGo, q[2]) << "a click on Q3's row";

  const int nTop = g->nTopRow;
  guiInjectWheel(gWMN.grdCues, 30, g->nHeight / 2, -2);
  pump();
  EXPECT_EQ(g->nTopRow, nTop + 2) << "the wheel turned towards the operator shows the rows below";
  guiInjectWheel(gWMN.grdCues, 30, g->nHeight / 2, 1);
  pump();
  EXPECT_EQ(g->nTopRow, nTop + 1) << "and away from the operator the rows above";

  // The bar moved to its end shows the last rows.
  guiSetGadgetState(g->nVScroll, g->nVMaxPos);
  pump();
  EXPECT_EQ(g->nTopRow, g->nMaxTopRow) << "the scroll bar at its end";
  ASSERT_TRUE(clickRowOf(q.back())) << "the last cue is in view";
  EXPECT_EQ(gnCueToGo, q.back()) << "a click on the row scrolled into view";

  // A title dragged onto another's moves its column there.
  const auto title = [&](int nPos) { return MyGrid_GetText(gWMN.grdCues, 0, nPos); };
  const std::string sFirst = title(1), sSecond = title(2);
  ASSERT_NE(sFirst, sSecond);
  const auto xOf = [&](int nPos) {
    const tyMyGridVisible& v = g->aVisCol[g->mVisCol.at(nPos)];
    return v.nPos + v.nSize / 2;
  };
  const int yTitle = g->aVisRow[g->mVisRow.at(0)].nPos + g->aVisRow[g->mVisRow.at(0)].nSize / 2;
  const int fromX = xOf(1), toX = xOf(2);
  guiInjectMouse(gWMN.grdCues, GUI_INJECT_PRESS, fromX, yTitle, GUI_BUTTON_LEFT);
  pump();
  guiInjectDrag(gWMN.grdCues, fromX + 1, yTitle, GUI_BUTTON_LEFT);
  pump();
  guiInjectDrag(gWMN.grdCues, toX, yTitle, GUI_BUTTON_LEFT);
  pump();
  guiInjectMouse(gWMN.grdCues, GUI_INJECT_RELEASE, toX, yTitle, GUI_BUTTON_LEFT);
  pump();
  g = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(title(1), sSecond) << "the title dropped on the second column";
  EXPECT_EQ(title(2), sFirst);
}

// With the click action "Set 'Go' button to the selected cue, but do not
// 'go to' the cue", a click on a row names that cue on the Go button while
// the list stays where it stands: the position row keeps its mark and the
// clicked row shows it is the cue to go. The Go then plays the clicked cue
// and the list goes on after it.
TEST_F(GoShow, AClickSettingOnlyTheGoButtonLeavesThePositionMarked) {
  const int q1 = cueOf("Q1", 300), q2 = cueOf("Q2", 300), q3 = cueOf("Q3", 300), q4 = cueOf("Q4", 300);
  grProd.nGridClickAction = 1;
  openShow();
  run(100);
  ASSERT_EQ(gnCueToGo, q1);
  ASSERT_EQ(gnHighlightedCue, q1);
  const std::pair<int, int> marked = rowColours(q1), plain = rowColours(q2);
  ASSERT_NE(marked, plain) << "the scheme draws the position apart";
  ASSERT_TRUE(clickRowOf(q3));
  run(100);
  mainThreadTurn();
  EXPECT_EQ(goCaption(), "Q3 - Go!\n(Right Click)");
  EXPECT_EQ(gnHighlightedCue, q1) << "the position stays";
  EXPECT_EQ(rowColours(q1), marked) << "the position row keeps its mark";
  EXPECT_EQ(rowColours(q3), plain) << "the clicked row is not marked";
  EXPECT_EQ(cell(q3, JIX_GRDCUES_COL_CS), grText.sNextManual) << "the clicked cue is the next to go";
  EXPECT_EQ(cell(q1, JIX_GRDCUES_COL_CS), getCueStateForGrid(q1));
  EXPECT_NE(cell(q1, JIX_GRDCUES_COL_CS), grText.sNextManual);
  clickButton(JIX_TBMB_GO);
  ASSERT_TRUE(reaches(q3, PLAY, 200));
  run(100);
  mainThreadTurn();
  EXPECT_NE(aCue[q1].nCueState, PLAY) << "Q1 is passed over";
  EXPECT_EQ(gnCueToGo, q4);
  EXPECT_EQ(gnHighlightedCue, q4) << "the list goes on after the clicked cue";
  EXPECT_EQ(rowColours(q4), marked);
}

// A click whose pointer slid over other rows before the release goes to
// the cue pressed, and leaves no block of rows marked in the list.
TEST_F(GoShow, AClickThatSlidOverOtherRowsPicksThePressedCueAndMarksNoBlock) {
  std::vector<int> q;
  for (int i = 1; i <= 5; i++) q.push_back(cueOf("Q" + std::to_string(i), 200));
  openShow();
  run(100);
  const tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(g, nullptr);
  const auto yOf = [&](int nCue) {
    const tyMyGridVisible& v = g->aVisRow[g->mVisRow.at(aCue[nCue].nGrdCuesRow + 1)];
    return v.nPos + v.nSize / 2;
  };
  const auto pump = [&] {
    for (int i = 0; i < 50 && handleOneWindowEvent(5) != GUI_EVENT_NONE; i++) {
    }
  };
  MyGrid_Redraw(gWMN.grdCues);
  const int x = 30, yFrom = yOf(q[1]), yTo = yOf(q[3]);
  guiInjectMouse(gWMN.grdCues, GUI_INJECT_PRESS, x, yFrom, GUI_BUTTON_LEFT);
  pump();
  guiInjectDrag(gWMN.grdCues, x, yOf(q[2]), GUI_BUTTON_LEFT);
  pump();
  guiInjectDrag(gWMN.grdCues, x, yTo, GUI_BUTTON_LEFT);
  pump();
  guiInjectMouse(gWMN.grdCues, GUI_INJECT_RELEASE, x, yTo, GUI_BUTTON_LEFT);
  pump();
  mainThreadTurn();
  EXPECT_EQ(gnCueToGo, q[1]) << "the cue whose row was pressed";
  EXPECT_FALSE(_MyGrid_HasBlock(g)) << "no block of rows left marked";
  EXPECT_EQ(g->rSelection.w, 0);
}

// A click into a cue list scrolled to its right-hand columns, the list not
// holding the keyboard, picks the row and leaves those columns in view.
TEST_F(GoShow, AClickIntoAListScrolledSidewaysKeepsItsColumnsInView) {
  std::vector<int> q;
  for (int i = 1; i <= 5; i++) q.push_back(cueOf("Q" + std::to_string(i), 200));
  openShow();
  run(100);
  tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(g, nullptr);
  for (int c = 1; c <= g->nLastCol; c++)
    if (g->nColWidth[c] > 0) _MyGrid_SetColWidth(g, c, 400, true);
  MyGrid_Redraw(gWMN.grdCues);
  ASSERT_GT(g->nMaxLeftCol, 1) << "columns wider than the list";
  ASSERT_GE(g->nHScroll, 0);
  const auto pump = [&] {
    for (int i = 0; i < 50 && handleOneWindowEvent(5) != GUI_EVENT_NONE; i++) {
    }
    mainThreadTurn();
  };
  guiSetGadgetState(g->nHScroll, g->nHMaxPos);
  pump();
  ASSERT_EQ(g->nLeftCol, g->nMaxLeftCol) << "scrolled to the last columns";
  for (int nCue : {q[2], q[4]}) {
    SCOPED_TRACE(aCue[nCue].sCue);
    guiSetActiveGadget(gWMN.txtDummy);  // the keyboard elsewhere in the window
    pump();
    MyGrid_Redraw(gWMN.grdCues);
    const tyMyGridVisible& v = g->aVisRow[g->mVisRow.at(aCue[nCue].nGrdCuesRow + 1)];
    guiInjectClick(gWMN.grdCues, 30, v.nPos + v.nSize / 2);
    pump();
    EXPECT_EQ(gnCueToGo, nCue);
    EXPECT_EQ(g->nLeftCol, g->nMaxLeftCol) << "the columns in view stay";
  }
}

TEST_F(GoShow, TheNavigationItemsFollowThePosition) {
  cueOf("Q1", 300);
  cueOf("Q2", 300);
  gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_NONE;
  openShow();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  struct {
    void (*fnMove)();
    bool bTop, bBack, bNext, bEnd;
  } const aCase[] = {
      {WMN_TopCue, false, false, true, true},
      {WMN_NextCue, true, true, false, true},
      {WMN_EndCue, true, true, false, false},
  };
  for (const auto& c : aCase) {
    c.fnMove();
    mainThreadTurn();
    SCOPED_TRACE(gnHighlightedCue);
    EXPECT_EQ(!guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuNavTop), c.bTop);
    EXPECT_EQ(!guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuNavBack), c.bBack);
    EXPECT_EQ(!guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuNavNext), c.bNext);
    EXPECT_EQ(!guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuNavEnd), c.bEnd);
  }
}

TEST_F(GoShow, TheNearEndWarningNamesTheFirstPlayingCueWithinItsTime) {
  const int q1 = cueOf("Q1", 3000);
  const int q2 = cueOf("Q2", 1000, -2, 1000000);
  openShow();
  grProd.nVisualWarning = 10000;  // count down the last 10 seconds
  run(100);
  WMN_processGo(1, 0);
  mainThreadTurn();
  run(600);
  WMN_processGo(1, 0);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q2, PLAY, 200));
  run(100);
  ASSERT_EQ(aCue[q1].nCueState, PLAY);
  // Cue 2 is nearer its end, but the first cue in cue order is the one shown.
  ASSERT_TRUE(guiIsWindow(WNE));
  EXPECT_FALSE(guiWindowHidden(WNE));
  EXPECT_EQ(grWNE.nCuePtr, q1);
  // The reading changes once a second: the time last shown lies in the cue's last three seconds.
  EXPECT_GT(grWNE.nCurrTime, 2000);
  EXPECT_LE(grWNE.nCurrTime, 3000);
  const std::string path = jixtest::artefactDir() + "/go-near-end.png";
  EXPECT_TRUE(guiSaveWindowPNG(WNE, path));
  // Once nothing plays, the window goes.
  ASSERT_TRUE(reaches(q1, DONE, 3000));
  run(100);
  EXPECT_TRUE(guiWindowHidden(WNE));
}

// The master fader as a production's load leaves it: the faders window of an
// earlier test keeps the master until the next load.
class MasterFader : public ::testing::Test {
protected:
  void SetUp() override {
    grMasterFader = tyMasterFader{};
    bSavedInitialising_ = gbInitialising;
  }
  // The tests that run the queue as after start-up leave start-up's state as
  // they found it.
  void TearDown() override { gbInitialising = bSavedInitialising_; }
  bool bSavedInitialising_ = true;
};

// The master fader beside the Go button: a local driver takes each level at
// once; the outside audio server gets one pending request that follows the drag.
TEST_F(MasterFader, ALocalDriverAppliesTheLevelAndTheServerGetsTheLatestOnly) {
  const int nDriver = gnCurrAudioDriver;
  const auto pendingLevels = [] {
    std::vector<float> v;
    for (int i = 0; i <= gnSamMaxIndex && i < static_cast<int>(gaSamRequest.size()); i++)
      if (gaSamRequest[i].nRequest == JIX_SAM_SET_MASTER_FADER) v.push_back(gaSamRequest[i].fParam2);
    return v;
  };
  samInit();
  gnCurrAudioDriver = JIX_DRV_BASS_DS;
  setMasterFaderSliderValue(7000, true);
  WMN_sldMasterFader_Common();
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, sliderValueToLevel(7000, 1.0f));
  EXPECT_TRUE(pendingLevels().empty());

  gnCurrAudioDriver = JIX_DRV_SMS_ASIO;
  for (int n : {8000, 6500, 6000}) {
    setMasterFaderSliderValue(n, true);
    WMN_sldMasterFader_Common();
  }
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, sliderValueToLevel(6000, 1.0f));
  const std::vector<float> v = pendingLevels();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_FLOAT_EQ(v[0], sliderValueToLevel(6000, 1.0f));
  samInit();
  gnCurrAudioDriver = nDriver;
}

// With the faders window holding the master, the main fader moved sets the
// faders window's master and the main level alike, whichever driver plays:
// the outputs the window does not hold follow the main fader too.
TEST_F(MasterFader, TheMainFaderMovedWhileTheFadersWindowHoldsTheMasterSetsBothLevels) {
  const int nDriver = gnCurrAudioDriver;
  const bool bInit = gbInitialising;
  gbInitialising = false;  // the queue waits while start-up runs
  for (int nDrv : {JIX_DRV_BASS_DS, JIX_DRV_SMS_ASIO}) {
    SCOPED_TRACE(nDrv);
    samInit();
    gnCurrAudioDriver = nDrv;
    grMasterFader = tyMasterFader{};
    grMasterFader.fMasterFaderLevel = 0.5f;
    grMasterFader.fFadersMasterLevel = 0.8f;
    grMasterFader.bFadersMasterActive = true;
    setMasterFaderSliderValue(7000, true);
    WMN_sldMasterFader_Common();
    samProcess();  // the server's request, where one was queued
    const float fLevel = sliderValueToLevel(7000, 1.0f);
    EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fLevel);
    EXPECT_FLOAT_EQ(grMasterFader.fFadersMasterLevel, fLevel);
    EXPECT_FLOAT_EQ(grMasterFader.fLastMasterFaderLevel, fLevel);
    EXPECT_TRUE(grMasterFader.bFadersMasterActive);
  }
  samInit();
  gnCurrAudioDriver = nDriver;
  gbInitialising = bInit;
}

// A master level set from outside (the remote app's fader) with its
// move-the-slider flag moves the main window's master fader slider too.
TEST_F(MasterFader, AnOutsideLevelWithItsFlagMovesTheSlider) {
  gbInitialising = false;  // the queue waits while start-up runs
  samInit();
  setMasterFaderSliderValue(10000, true);
  samAddRequest("test", JIX_SAM_SET_MASTER_FADER, 0, 0.25f, 1);
  samProcess();
  EXPECT_EQ(masterFaderSliderValue(), levelToSliderValue(0.25f, 1.0f));
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, 0.25f);
  samAddRequest("test", JIX_SAM_SET_MASTER_FADER, 0, 0.5f, 0);
  samProcess();
  EXPECT_EQ(masterFaderSliderValue(), levelToSliderValue(0.25f, 1.0f));
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, 0.5f);
  samInit();
}

}  // namespace

// The cue list holding the keyboard: the cue-list keys move the cue to go,
// and no key moves the list's own cell, marks a block or scrolls it, since
// the list shows the position by the row's colour alone.
TEST_F(GoShow, KeysPressedInTheCueListMoveOnlyTheCueToGo) {
  std::vector<int> q;
  for (int i = 1; i <= 30; i++) q.push_back(cueOf("Q" + std::to_string(i), 200));
  initShortcutTables();  // the main window's keys, as start-up makes them
  openShow();
  run(100);
  tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(g, nullptr);
  ASSERT_GT(g->nMaxTopRow, 3) << "more cues than the list shows at once";
  const auto pump = [&] {
    for (int i = 0; i < 50 && handleOneWindowEvent(5) != GUI_EVENT_NONE; i++) {
    }
    mainThreadTurn();
  };
  const auto press = [&](int vk, int mods) {
    guiInjectKey(gWMN.grdCues, vk, true, mods);
    pump();
    guiInjectKey(gWMN.grdCues, vk, false, mods);
    pump();
  };
  MyGrid_Redraw(gWMN.grdCues);
  const tyMyGridVisible& v = g->aVisRow[g->mVisRow.at(aCue[q[2]].nGrdCuesRow + 1)];
  guiInjectClick(gWMN.grdCues, 30, v.nPos + v.nSize / 2);
  pump();
  ASSERT_EQ(gnCueToGo, q[2]) << "a click on Q3's row";
  guiSetActiveGadget(gWMN.grdCues);
  pump();
  ASSERT_EQ(guiGetActiveGadget(WMN), gWMN.grdCues) << "the list holds the keyboard";

  constexpr int kUp = 0x26, kDown = 0x28, kLeft = 0x25, kRight = 0x27, kPgDn = 0x22, kHome = 0x24, kEnd = 0x23;
  const int nCurRow = g->nCurRow, nCurCol = g->nCurCol;
  struct tyCase {
    const char* sKey;
    int vk, mods;
    int nCueAfter;  // index into q, -1 for the end of the list
  };
  // Each case starts where the one before it left the cue to go.
  const tyCase aCases[] = {
      {"Down", kDown, 0, 3},          {"Up", kUp, 0, 2},
      {"Right", kRight, 0, 2},        {"Left", kLeft, 0, 2},
      {"Tab", 0x09, 0, 2},            {"Shift+Down", kDown, GUI_MOD_SHIFT, 2},
      {"Ctrl+Down", kDown, GUI_MOD_CTRL, 2}, {"Shift+Page Down", kPgDn, GUI_MOD_SHIFT, 2},
      {"Return", 0x0D, 0, 2},         {"Delete", 0x2E, 0, 2},
      {"Ctrl+End", kEnd, GUI_MOD_CTRL, 2},   {"a letter", 'K', 0, 2},
      {"Home", kHome, 0, 0},          {"End", kEnd, 0, -1},
  };
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sKey);
    guiSetActiveGadget(gWMN.grdCues);
    pump();
    const int nTop = g->nTopRow, nLeft = g->nLeftCol;
    const std::string sBefore = MyGrid_GetText(gWMN.grdCues, aCue[q[2]].nGrdCuesRow + 1, 1);
    press(c.vk, c.mods);
    EXPECT_EQ(gnCueToGo, c.nCueAfter < 0 ? gnCueEnd : q[static_cast<size_t>(c.nCueAfter)]) << "the cue to go";
    g = MyGrid_Record(gWMN.grdCues);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->nCurRow, nCurRow) << "the list's own cell stays out of sight";
    EXPECT_EQ(g->nCurCol, nCurCol);
    EXPECT_FALSE(_MyGrid_HasBlock(g)) << "no block marked";
    EXPECT_EQ(g->nLeftCol, nLeft) << "no columns scrolled";
    if (c.nCueAfter == 2) {
      EXPECT_EQ(g->nTopRow, nTop) << "no rows scrolled";
    }
    EXPECT_EQ(MyGrid_GetText(gWMN.grdCues, aCue[q[2]].nGrdCuesRow + 1, 1), sBefore) << "no cell text changed";
  }
}

TEST_F(GoShow, TheCuePanelsLoadedAgainLeaveTheListsKeyboardWhileASliderElsewhereKeepsItsMark) {
  cueOf("Q1", 300);
  cueOf("Q2", 300);
  openShow();
  run(100);
  // A slider with the focus mark in another window, as the editor's faders.
  constexpr int kOther = 60;
  ASSERT_TRUE(guiOpenWindow(kOther, 0, 0, 420, 60, "Other", GUI_WINDOW_SYSTEM_MENU));
  registerWindow(kOther, "WSO(Other)");
  const int nBox = jixContainerGadget(0, 0, 420, 60, 0, "cntOther");
  jixCloseGadgetList();
  const int n = Sld_New("Level", nBox, 0, 10, 10, 400, 24, JIX_ST_PLAIN, 0, 1000, 500, JIX_SLD_NO_BASE, 1, 0, 0, "", "");
  const auto pump = [&] {
    for (int i = 0; i < 40; ++i) handleOneWindowEvent(5);
    mainThreadTurn();
  };
  guiSetActiveWindow(kOther);
  guiSetActiveGadget(aSldVars[static_cast<size_t>(n)].cvsSlider);
  pump();
  ASSERT_EQ(gnSliderWithFocus, n);
  guiSetActiveWindow(WMN);
  guiSetActiveGadget(gWMN.grdCues);
  pump();
  loadDispPanels();
  pump();
  EXPECT_EQ(guiGetActiveGadget(WMN), gWMN.grdCues);
  guiCloseWindow(kOther);
}

// A stop of what plays that leaves the cue list where it stands (as when
// the audio server's group is rebuilt for other devices) gives the Go
// button back for the cue to go, whether anything played or not.
TEST_F(GoShow, AStopThatLeavesTheListWhereItStandsGivesTheGoButtonBack) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {constTone("one.wav", framesOf(3000), 0.25f)});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {constTone("two.wav", framesOf(3000), 0.25f)});
  openShow();
  run(100);
  for (const bool bPlaying : {false, true}) {
    SCOPED_TRACE(bPlaying ? "with a cue playing" : "with nothing playing");
    if (bPlaying) {
      clickButton(JIX_TBMB_GO);
      ASSERT_TRUE(reaches(q1, PLAY, 200));
    }
    const int nCueToGo = gnCueToGo;
    ASSERT_TRUE(getToolBarBtnEnabled(JIX_TBMB_GO));
    stopEverything(-1, 0, 1);
    run(300);
    EXPECT_EQ(gnCueToGo, nCueToGo) << "the list stands where it stood";
    EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_GO)) << "cue to go " << gnCueToGo;
    EXPECT_EQ(goCaption().substr(0, 2), getCueLabel(gnCueToGo));
  }
}
