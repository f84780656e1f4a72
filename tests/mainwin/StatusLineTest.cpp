// The status line on an offscreen canvas: which kind of text replaces which,
// the colours of each kind read back from the canvas, when each asks to be
// cleared, one line from several, the call from another thread, the half
// second a warning stays at least, and the notice of disabled control inputs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "CueListHeldElsewhere.h"
#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "Watchdog.h"
#include "common/DisplayTexts.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/MutexMonitor.h"
#include "playback/SamQueue.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

constexpr int kWin = 74;
constexpr int kWidth = 600, kHeight = 17;
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

int64_t gqFakeNow = 0;
int64_t fakeClock() { return gqFakeNow; }

class StatusLine : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadENUS();
    initColorHandler("");
    sysSetMillisecondClock(fakeClock);
    gqFakeNow = 100000;
    gbStoppingEverything = false;
    ASSERT_TRUE(guiOpenWindow(kWin, 0, 0, kWidth, 40, "status", GUI_WINDOW_SYSTEM_MENU));
    guiUseWindow(kWin);
    gWMN.cvsStatusBar = jixCanvasGadget(0, 20, kWidth, kHeight, 0, "cvsStatusBar");
    WMN_setStatusField("", 0, 0, 0);
    gnMainThreadRequest = 0;
  }
  void TearDown() override {
    WMN_setStatusField("", 0, 0, 0);
    jixCloseWindow(kWin);
    gWMN = tyWMNGadgets{};
    sysSetMillisecondClock(nullptr);
  }
  static int pixel(int x, int y) {
    if (!guiStartDrawingCanvas(gWMN.cvsStatusBar)) return -1;
    const int c = guiPoint(x, y);
    guiStopDrawing();
    return c;
  }
};

TEST_F(StatusLine, AHigherKindReplacesALowerOneAndAReplaceableTextGivesWay) {
  struct {
    const char* sText;
    int nKind;
    int bReplaceable;
    const char* sShown;
    int nShownKind;
  } const aStep[] = {
      {"A notice", 2, 0, "A notice", 2},
      {"A held warning", 4, 0, "A held warning", 4},
      {"A notice under the warning", 2, 0, "A held warning", 4},
      {"An error", 5, 0, "An error", 5},
      {"A warning that may go", 5, 1, "A warning that may go", 5},
      {"A notice over it", 2, 0, "A notice over it", 2},
      {"", 0, 0, "", 0},
  };
  for (const auto& s : aStep) {
    SCOPED_TRACE(s.sText);
    WMN_setStatusField(s.sText, s.nKind, 0, s.bReplaceable);
    EXPECT_EQ(gsStatusText, s.sShown);
    EXPECT_EQ(gnStatusKind, s.nShownKind);
  }
}

TEST_F(StatusLine, EachKindHasItsColoursAndItsClearingTime) {
  const int nSchemeBack = getBackColorFromColorScheme(JIX_COL_MW);
  struct {
    int nKind;
    int nDurationMs;
    int nBack;
    int64_t qClearAfter;
    bool bWarning;
  } const aCase[] = {
      {2, 3000, nSchemeBack, 3000, false},
      {3, 6000, rgb(248, 131, 14), 6000, true},
      {4, 0, rgb(255, 255, 0), 36000000, true},
      {5, 1000, rgb(255, 0, 0), 6000, true},
      {6, 0, rgb(0, 0, 0), 36000000, false},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.nKind);
    WMN_setStatusField("", 0, 0, 0);
    WMN_setStatusField("x", c.nKind, c.nDurationMs, 0);
    EXPECT_EQ(pixel(2, kHeight - 2), c.nBack);
    EXPECT_TRUE(gbStatusLineSelfClearing);
    EXPECT_EQ(gqStatusLineShownTime.load(), gqFakeNow + c.qClearAfter);
    EXPECT_EQ(gbStatusWarningHeld, c.nKind == 4);
  }
  WMN_setStatusField("", 0, 0, 0);
  WMN_setStatusField("A notice", 2, 0, 0);
  EXPECT_EQ(pixel(2, 0), rgb(64, 64, 64)) << "a notice has a grey line along its top";
  WMN_setStatusField("", 0, 0, 0);
  EXPECT_FALSE(gbStatusLineSelfClearing);
  EXPECT_EQ(pixel(2, kHeight - 2), nSchemeBack);
}

TEST_F(StatusLine, SeveralLinesAreShownAsOne) {
  WMN_setStatusField("  The file is missing.\r\nPlease find it\r\nand reload  ", 2, 0, 0);
  EXPECT_EQ(gsStatusText, "The file is missing. Please find it. and reload");
}

TEST_F(StatusLine, DuringStopEverythingOnlyWarningsAndErrorsAreShown) {
  gbStoppingEverything = true;
  WMN_setStatusField("A timed warning", 3, 3000, 0);
  EXPECT_EQ(gsStatusText, "");
  WMN_setStatusField("Stopping", 4, 0, 0);
  EXPECT_EQ(gsStatusText, "Stopping");
  gbStoppingEverything = false;
}

TEST_F(StatusLine, ACallFromAnotherThreadIsShownByTheMainThread) {
  std::thread([] { WMN_setStatusField("From the control thread", 3, 3000, 0); }).join();
  EXPECT_EQ(gsStatusText, "") << "other threads never draw";
  EXPECT_NE(gnMainThreadRequest.load() & JIX_MTR_STATUS_FIELD, 0u);
  doMainThreadRequests();
  EXPECT_EQ(gsStatusText, "From the control thread");
  EXPECT_EQ(gnStatusKind, 3);
  EXPECT_EQ(gnMainThreadRequest.load() & JIX_MTR_STATUS_FIELD, 0u);
}

// The request word's service: the line is cleared before a noted text is
// shown, whichever bit came first, and nothing is served while another
// thread holds the cue-list mutex: the bits wait for a later turn.
TEST_F(StatusLine, TheRequestWordServesInItsOrderAndWaitsForTheCueListMutex) {
  std::thread([] { WMN_setStatusField("Noted", 3, 3000, 0); }).join();
  setMainThreadRequest(JIX_MTR_CLEAR_STATUS_LINE);
  const jixtest::Watchdog watch("the thread holding the cue-list lock", std::chrono::seconds(30));
  jixtest::CueListHeldElsewhere held;
  doMainThreadRequests();
  EXPECT_EQ(gsStatusText, "");
  EXPECT_EQ(gnMainThreadRequest.load() & (JIX_MTR_STATUS_FIELD | JIX_MTR_CLEAR_STATUS_LINE),
            JIX_MTR_STATUS_FIELD | JIX_MTR_CLEAR_STATUS_LINE)
      << "both bits wait while the mutex is held";
  held.release();
  doMainThreadRequests();
  EXPECT_EQ(gsStatusText, "Noted") << "cleared first, then the noted text";
  EXPECT_EQ(gnMainThreadRequest.load(), 0u);
}

// A text another thread notes just as the status service ends (after it read
// the earlier one) is shown on the next turn rather than lost, and the main
// thread's own request for the service it runs sets off no second run.
TEST_F(StatusLine, ATextNotedAsTheStatusServiceEndsIsShownOnTheNextTurn) {
  static bool bNoteAgain;
  bNoteAgain = true;
  setAfterRequestServiceForTest([](uint32_t nBit) {
    if (nBit != JIX_MTR_STATUS_FIELD || !bNoteAgain) return;
    bNoteAgain = false;
    std::thread([] { WMN_setStatusField("Second", 3, 3000, 0); }).join();
  });
  std::thread([] { WMN_setStatusField("First", 3, 3000, 1); }).join();
  doMainThreadRequests();
  EXPECT_EQ(gsStatusText, "First");
  doMainThreadRequests();
  setAfterRequestServiceForTest(nullptr);
  EXPECT_EQ(gsStatusText, "Second");
  EXPECT_EQ(gnMainThreadRequest.load() & JIX_MTR_STATUS_FIELD, 0u);
  // The main thread asking again for the service it is running would have it
  // run on every turn: that request is the run's own.
  setAfterRequestServiceForTest([](uint32_t nBit) {
    if (nBit == JIX_MTR_STATUS_FIELD) setMainThreadRequest(JIX_MTR_STATUS_FIELD);
  });
  std::thread([] { WMN_setStatusField("Third", 3, 3000, 0); }).join();
  doMainThreadRequests();
  setAfterRequestServiceForTest(nullptr);
  EXPECT_EQ(gsStatusText, "Third");
  EXPECT_EQ(gnMainThreadRequest.load() & JIX_MTR_STATUS_FIELD, 0u);
}

// A warning stays at least half a second, and asking to hide it sooner
// holds up nothing: neither a hide on the main thread (the request word's)
// nor the deferred request that a Stop All queues as it ends waits out the
// rest, which kept the cue list from a remote Go meanwhile. The clock is
// the test's: a wait would leave it where it is and clear the warning.
TEST_F(StatusLine, AWarningStaysAtLeastHalfASecondAndAnEarlierHideWaitsForNothing) {
  const struct {
    const char* sRoute;
    void (*fnHide)();
  } aRoute[] = {
      {"the hide on the main thread", [] { WMN_hideWarningMsg(); }},
      {"the deferred request", [] {
         samAddRequest("test", JIX_SAM_HIDE_WARNING_MSG);
         samProcess();
       }},
  };
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;  // the deferred requests run
  for (const auto& r : aRoute) {
    samInit();
    WMN_displayWarningMsg("Repositioning");
    EXPECT_EQ(gnStatusKind, 4);
    gqFakeNow += 100;
    r.fnHide();
    EXPECT_EQ(gsStatusText, "Repositioning") << r.sRoute << ": shown for 100 ms";
    gqFakeNow += 300;
    samProcess();
    EXPECT_EQ(gsStatusText, "Repositioning") << r.sRoute << ": shown for 400 ms";
    gqFakeNow += 100;
    samProcess();
    EXPECT_EQ(gsStatusText, "") << r.sRoute << ": cleared once half a second is up";
    EXPECT_FALSE(gbStatusWarningHeld) << r.sRoute;
    EXPECT_EQ(gnSamPendingCount, 0) << r.sRoute;
  }
  gbInitialising = bWasInitialising;
}

// A clearing that waits out the half second of the warning it was asked for
// leaves a warning shown meanwhile (the lost-focus warning, say) in place.
TEST_F(StatusLine, AWarningShownWhileAnEarlierOneWaitsToGoStays) {
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;  // the deferred requests run
  samInit();
  WMN_displayWarningMsg("Repositioning");
  gqFakeNow += 100;
  WMN_hideWarningMsg();
  EXPECT_EQ(gsStatusText, "Repositioning") << "shown for 100 ms";
  gqFakeNow += 200;
  WMN_setStatusField("Main window lost focus", 4, 0, 1);
  for (const int nLater : {200, 400, 2000}) {
    gqFakeNow += nLater;
    samProcess();
    EXPECT_EQ(gsStatusText, "Main window lost focus") << nLater << " ms later";
  }
  EXPECT_EQ(gnSamPendingCount, 0);
  // Asked to go itself, it goes once its own half second is up.
  WMN_hideWarningMsg();
  EXPECT_EQ(gsStatusText, "");
  gbInitialising = bWasInitialising;
}

// The Go button's refresh takes down a held warning once it has been read,
// but leaves timed warnings and errors their own time.
TEST_F(StatusLine, TheGoButtonsRefreshClearsOnlyAHeldWarningAfterTwoSeconds) {
  const int nWasCueToGo = gnCueToGo;
  gnCueToGo = 0;  // no cue to go, so no nothing-to-do warning of its own
  gbNothingToDoShown = false;
  struct {
    int nKind;
    int nDurationMs;
    int nAgeMs;
    bool bCleared;
  } const aCase[] = {
      {4, 0, 2500, true},       // held warning, read long enough
      {4, 0, 1500, false},      // held warning, too new
      {3, 6000, 2500, false},   // timed warning
      {5, 1000, 2500, false},   // error
      {2, 3000, 2500, false},   // notice
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " after " << c.nAgeMs << " ms");
    WMN_setStatusField("", 0, 0, 0);
    WMN_setStatusField("Shown", c.nKind, c.nDurationMs, 0);
    gqFakeNow += c.nAgeMs;
    checkCueToGoForWarning();
    EXPECT_EQ(gsStatusText, c.bCleared ? "" : "Shown");
  }
  gnCueToGo = nWasCueToGo;
}

// The cue to go warns that it has nothing to do while everything it acts on
// has completed: a stop of a chosen cue, a level change of a sub-cue, a
// set-position of a cue. One target still running, a sub-cue of another
// kind, or a target not yet started keeps the warning away; the next
// refresh that finds work clears it.
TEST_F(StatusLine, TheCueToGoWarnsWhenEverythingItActsOnHasCompleted) {
  constexpr int kSel = 12;  // a stop/fade/release row naming one cue
  const int nWasCueToGo = gnCueToGo, nWasCueEnd = gnCueEnd;
  struct tyCase {
    const char* sWhat;
    char cType;         // the cue to go's first sub-cue: S, L or T
    int nState1;        // state of Q1, the first target
    int nState2;        // state of Q2, the second row's target (S), -1 no second row
    bool bMemoAfter;    // a memo sub-cue follows
    const char* sList;  // the label shown as completed, nullptr no warning
  };
  const tyCase aCase[] = {
      {"stop of a completed cue", 'S', JIX_CUE_STATE_COMPLETED, -1, false, "Q1"},
      {"second row on a playing cue", 'S', JIX_CUE_STATE_COMPLETED, JIX_CUE_STATE_PLAYING, false, nullptr},
      {"both rows on completed cues", 'S', JIX_CUE_STATE_COMPLETED, JIX_CUE_STATE_COMPLETED, false, "Q2"},
      {"a ready target changes nothing", 'S', JIX_CUE_STATE_COMPLETED, JIX_CUE_STATE_READY, false, "Q1"},
      {"stop of a cue not started", 'S', JIX_CUE_STATE_READY, -1, false, nullptr},
      {"a memo after it", 'S', JIX_CUE_STATE_COMPLETED, -1, true, nullptr},
      {"level change of a completed sub-cue", 'L', JIX_CUE_STATE_COMPLETED, -1, false, "Q1 <1>"},
      {"level change of a playing sub-cue", 'L', JIX_CUE_STATE_PLAYING, -1, false, nullptr},
      {"set position of a completed cue", 'T', JIX_CUE_STATE_COMPLETED, -1, false, "Q1"},
      {"set position of a ready cue", 'T', JIX_CUE_STATE_READY, -1, false, nullptr},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    jixtest::emptyRecords(10);
    gnLastCue = 3;
    gnCueEnd = 4;
    gnLastSub = 3;
    const char* aLabel[] = {"", "Q1", "Q2", "Q3"};
    for (int i = 1; i <= 3; i++) {
      aCue[i].sCue = aLabel[i];
      aCue[i].nFirstSubIndex = i;
      aSub[i].bExists = true;
      aSub[i].nCueIndex = i;
      aSub[i].sCue = aLabel[i];
      aSub[i].sSubLabel = std::string(aLabel[i]) + " <1>";
    }
    aCue[1].nCueState = aSub[1].nSubState = c.nState1;
    aCue[2].nCueState = aSub[2].nSubState = c.nState2 < 0 ? JIX_CUE_STATE_READY : c.nState2;
    tySub& s = aSub[3];
    aCue[3].nCueState = s.nSubState = JIX_CUE_STATE_READY;
    if (c.cType == 'S') {
      aCue[3].bSubTypeS = s.bSubTypeS = true;
      s.nSFRCueType[0] = kSel;
      s.nSFRCuePtr[0] = 1;
      if (c.nState2 >= 0) {
        s.nSFRCueType[1] = kSel;
        s.nSFRCuePtr[1] = 2;
      }
    } else if (c.cType == 'L') {
      aCue[3].bSubTypeL = s.bSubTypeL = true;
      s.nLCSubPtr = 1;
    } else {
      aCue[3].bSubTypeT = s.bSubTypeT = true;
      s.sSetPosCue = "q1";
    }
    if (c.bMemoAfter) {
      gnLastSub = 4;
      s.nNextSubIndex = 4;
      aSub[4].bExists = aSub[4].bSubTypeE = true;
      aSub[4].nCueIndex = 3;
      aCue[3].bSubTypeE = true;
    }
    gnCueToGo = 3;
    WMN_setStatusField("", 0, 0, 0);
    gbNothingToDoShown = false;
    checkCueToGoForWarning();
    if (c.sList) {
      EXPECT_EQ(gsStatusText, std::string("WARNING! Next Manual Cue has nothing to do!  Q3 acts on ") + c.sList +
                                  " which has completed.  Press GO to complete Q3.");
      EXPECT_TRUE(gbNothingToDoShown);
      // Once there is work again, the next refresh takes the warning away.
      aCue[3].bSubTypeS = aCue[3].bSubTypeL = aCue[3].bSubTypeT = false;
      checkCueToGoForWarning();
      EXPECT_EQ(gsStatusText, "");
      EXPECT_FALSE(gbNothingToDoShown);
    } else {
      EXPECT_EQ(gsStatusText, "");
      EXPECT_FALSE(gbNothingToDoShown);
    }
  }
  jixtest::emptyRecords(10);
  gnCueToGo = nWasCueToGo;
  gnCueEnd = nWasCueEnd;
}

// Clearing the timer after a pause erases the bracketed reading, and no
// further left: the status text beside it stays drawn.
TEST_F(StatusLine, ClearingAPausedTimerLeavesWhatLiesLeftOfItsBracket) {
  const int nSavedLocn = gaOperModeOptions[0].nTimerDispLocn, nSavedMode = gnOperMode;
  gnOperMode = 0;
  gaOperModeOptions[0].nTimerDispLocn = 0;  // on the status line
  grProdTimer = tyProdTimer{};
  grProdTimer.nPTState = 2;
  grProdTimer.qPTStartTime = grProdTimer.qPTPauseStartTime = gqFakeNow - 83000;
  WMN_displayProdTimer();
  const std::string sTime = TimeInSecsToString(prodTimerSecs());
  ASSERT_TRUE(guiStartDrawingCanvas(gWMN.cvsStatusBar));
  if (guiIsFont(38)) guiDrawingFont(38);
  const int xTimer = kWidth - guiTextWidth(sTime) - static_cast<int>(std::lround(12 * _ScaleDPI_X_));
  const int xBracket = xTimer - guiTextWidth("[");
  const int nMark = rgb(1, 2, 3);
  guiBox(xBracket - 3, 1, 1, 1, nMark);  // stands for the status text's last letter
  guiStopDrawing();
  grProdTimer.nPTState = 0;
  WMN_displayProdTimer();
  EXPECT_EQ(pixel(xBracket - 3, 1), nMark);
  int nLeft = 0;  // drawn pixels left of the reading once cleared
  for (int x = xBracket; x < kWidth; x++)
    for (int y = 0; y < kHeight; y++) nLeft += pixel(x, y) != statusLineBackColor();
  EXPECT_EQ(nLeft, 0) << "the bracketed reading is gone";
  gaOperModeOptions[0].nTimerDispLocn = nSavedLocn;
  gnOperMode = nSavedMode;
}

// The main window made narrower while the timer runs: the reading moves to
// the status line's new right end rather than staying where it was.
TEST_F(StatusLine, TheRunningTimerFollowsTheRightEndOfAResizedStatusLine) {
  const int nSavedLocn = gaOperModeOptions[0].nTimerDispLocn, nSavedMode = gnOperMode;
  gnOperMode = 0;
  gaOperModeOptions[0].nTimerDispLocn = 0;  // on the status line
  grProdTimer = tyProdTimer{};
  grProdTimer.nPTState = 1;
  grProdTimer.qPTStartTime = gqFakeNow - 83000;
  WMN_displayProdTimer();
  const int nNarrow = kWidth - 200;
  guiResizeGadget(gWMN.cvsStatusBar, GUI_KEEP, GUI_KEEP, nNarrow, GUI_KEEP);
  WMN_redrawStatusLine();
  WMN_displayProdTimer();
  const std::string sTime = TimeInSecsToString(prodTimerSecs());
  ASSERT_TRUE(guiStartDrawingCanvas(gWMN.cvsStatusBar));
  if (guiIsFont(38)) guiDrawingFont(38);
  const int xTimer = nNarrow - guiTextWidth(sTime) - static_cast<int>(std::lround(12 * _ScaleDPI_X_));
  guiStopDrawing();
  int nDrawn = 0;  // pixels of the reading where it now belongs
  for (int x = std::max(0, xTimer); x < nNarrow; x++)
    for (int y = 0; y < kHeight; y++) nDrawn += pixel(x, y) != statusLineBackColor();
  EXPECT_GT(nDrawn, 0) << "the reading stands at the narrowed line's right end";
  grProdTimer = tyProdTimer{};
  WMN_displayProdTimer();
  gaOperModeOptions[0].nTimerDispLocn = nSavedLocn;
  gnOperMode = nSavedMode;
}

TEST_F(StatusLine, TheDisabledControlInputsAndOutputsAreNamed) {
  gbMidiInEnabled = gbMidiOutEnabled = gbRS232InEnabled = gbRS232OutEnabled = true;
  gbNetworkInEnabled = gbNetworkOutEnabled = gbDMXInEnabled = gbDMXOutEnabled = true;
  WMN_setMidiEtcDisabledLabel();
  EXPECT_EQ(gsStatusText, "") << "nothing disabled, nothing said";
  gbMidiInEnabled = false;
  gbDMXOutEnabled = false;
  WMN_setMidiEtcDisabledLabel();
  EXPECT_EQ(gsStatusText, "MIDI Control, DMX Send Disabled");
  EXPECT_EQ(gnStatusKind, 2);
  gbMidiInEnabled = gbDMXOutEnabled = true;
}

}  // namespace

// The mutex monitor's report reaches the operator through the main loop,
// without a box that would hold up the show.
TEST_F(StatusLine, TheMutexMonitorsReportIsShownWithTheFilesPath) {
  tyGuiEvent ev;
  ev.kind = JIX_EVENT_LOCK_REPORT;
  ev.window = 0;
  ev.text = "Diagnostics/jix11diag_2027-01-01_030405.jixz";
  guiPostEvent(ev);
  const jixtest::Watchdog watch("the main loop's turn", std::chrono::seconds(30));
  for (int n = 0; n < 100 && gsStatusText.empty(); ++n) handleOneWindowEvent(10);
  EXPECT_EQ(gsStatusText, "Diagnostic file created: Diagnostics/jix11diag_2027-01-01_030405.jixz");
  EXPECT_EQ(gnStatusKind, 4) << "held until something replaces it";
}
