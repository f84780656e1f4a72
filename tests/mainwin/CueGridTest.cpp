// The main window's cue grid in an offscreen window: rows of the shown cues
// and the End row, cell texts and row colours read back from the grid for
// cues in several states, the position mark, refreshes asked for from
// another thread, clicks, the columns and their stored layout, the view that
// follows the playing cues, and a picture of the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "audio/AudOpen.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "startup/Fonts.h"
#include "mainwin/CueGrid.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/PaintAfterStart.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "mainwin/ToolBar.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiGridSupport.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/CommonText.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/GridInfo.h"
#include "ui/MyGrid.h"

namespace {

constexpr int kWin = 73;
constexpr int RDY = JIX_CUE_STATE_READY, PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED,
              ERR = JIX_CUE_STATE_ERROR, CD = JIX_CUE_STATE_COUNTDOWN_TO_START, IGN = JIX_CUE_STATE_IGNORED;

// Colour items of the scheme, each pair its own so a wrong pick shows.
constexpr int kEN = 17, kHK = 20, kCQ = 21, kRU = 22, kCT = 23, kCM = 24, kNX = 25;
int backOf(int item) { return 0x101010 * (item - 10); }
int textOf(int item) { return 0x000100 * item; }
constexpr int kOwnBack = 0xC0FFEE, kOwnText = 0x123456;

class CueGrid : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadENUS();
    loadCommonText();
    setIndependantDefaults();
    bSavedInitialising_ = gbInitialising;
    gbInitialising = false;
    sSavedFontName_ = gsDefFontName;
    nSavedFontSize_ = gnDefFontSize;
    gsDefFontName = jixtest::testFontFamily();
    gnDefFontSize = jixtest::kTestFontPoints;
    gnOperMode = 0;
    for (auto& m : gaOperModeOptions) m = tyOperModeOptions{}, m.nCueListFontSize = 9;
    for (int i = 0; i <= JIX_LAST_COLOR_ITEM; ++i) {
      grColorScheme.aColorItem[i].nBackColor = backOf(i);
      grColorScheme.aColorItem[i].nTextColor = textOf(i);
    }
    grColorScheme.nColNXAction = JIX_COLNX_USE_CUE_COLORS;
    aCue.ensureSize(60);
    aSub.ensureSize(60);
    aAud.ensureSize(60);
    for (int i = 0; i < 60; i++) aCue[i] = grCueDef, aSub[i] = tySub{}, aAud[i] = tyAud{};
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    grProd = tyProd{};
    gnCueToGo = 0;
    gnHighlightedCue = -1;
    gnLastGridClickRow = -1;
    gbHoldGridWindow = false;
    gnEditorCueReqd = 0;
    gbEditorAndOptionsLocked = false;
    gnGUISpeedLimiter = 0;
    samInit();
    gnMainThreadRequest = 0;
    ASSERT_TRUE(guiOpenWindow(kWin, 0, 0, 1000, 320, "cues", GUI_WINDOW_SYSTEM_MENU));
    ASSERT_GT(WMN_createGrdCues(kWin, 0, 0, 1000, 320), 0);
    WMN_setupGridDefaults();
    WMN_setupGrid();
  }
  void TearDown() override {
    WMN_freeGrdCues();
    guiCloseWindow(kWin);
    samInit();
    gnMainThreadRequest = 0;
    // The font of the tests before: fonts made later measure as they did.
    gsDefFontName = sSavedFontName_;
    gnDefFontSize = nSavedFontSize_;
    // Start-up as the tests before left it: while it runs the loop leaves the
    // requests a later test's command queues for the test to read.
    gbInitialising = bSavedInitialising_;
  }
  bool bSavedInitialising_ = true;
  std::string sSavedFontName_;
  int nSavedFontSize_ = 0;

  int addCue(const std::string& label, int state = RDY, int method = JIX_ACT_MAN) {
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    tyCue& c = aCue[i];
    c.sCue = label;
    c.sDescr = "Cue " + label;
    c.nCueState = state;
    c.nActivationMethod = c.nActivationMethodReqd = method;
    c.bHotkey = (method & JIX_ACT_HOTKEY_BIT) != 0;
    c.bExtAct = (method & JIX_ACT_EXT_BIT) != 0;
    c.bCallable = method == JIX_ACT_CALL_CUE;
    c.nBackColor = kOwnBack;
    c.nTextColor = kOwnText;
    return i;
  }
  int addAudioSub(int cue, const std::string& file, const std::string& dev, int ms) {
    const int j = ++gnLastSub, k = ++gnLastAud;
    tySub& s = aSub[j];
    s.sSubType = "F";
    s.bSubTypeF = true;
    s.nCueIndex = cue;
    s.nFirstAudIndex = s.nFirstPlayIndex = s.nLastPlayIndex = k;
    s.nAudCount = 1;
    tyAud& a = aAud[k];
    a.sFileName = file;
    a.nFileFormat = 1;
    a.sLogicalDev[0] = dev;
    a.nFirstDev = a.nLastDev = 0;
    a.nCueDuration = ms;
    a.sFileType = "WAV (44100Hz, 16 Bit, Stereo)";
    a.nSubIndex = j;
    a.nCueIndex = cue;
    int last = -1;
    for (int x = aCue[cue].nFirstSubIndex; x >= 0; x = aSub[x].nNextSubIndex) last = x;
    if (last < 0) aCue[cue].nFirstSubIndex = j;
    else aSub[last].nNextSubIndex = j;
    return j;
  }

  static tyMyGrid* g() { return MyGrid_Record(gnGrdCues); }
  // The text shown in a cue-grid row under a column number, read back from the grid.
  static std::string cell(int row, int col) {
    const int pos = gaGrdCuesLayout[gnOperMode].aCol[col].nCurrentPos;
    return pos < 0 ? "<hidden>" : MyGrid_GetText(gnGrdCues, row + 1, pos + 1);
  }
  static std::vector<std::string> titles() {
    std::vector<std::string> t;
    for (int c = 1; c <= g()->nLastCol; ++c) t.push_back(MyGrid_GetText(gnGrdCues, 0, c));
    return t;
  }
  static std::pair<int, int> colors(int row) {
    const tyMyGridStyle& s = _MyGrid_SelectStyle(g(), row + 1, 1);
    return {s.nBackColor, s.nTextColor};
  }
  static std::pair<int, int> item(int i) { return {backOf(i), textOf(i)}; }
};

// A production of cues in many states, shown the way an operator sees it.
TEST_F(CueGrid, RowsCellsAndColoursOfCuesInSeveralStates) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, "/show/audio/Thunder.wav", "Front", 65250);
  const int q2 = addCue("Q2");
  addAudioSub(q2, "/show/audio/Rain.wav", "Front", 3000);
  addAudioSub(q2, "/show/audio/Wind.wav", "Rear", 1000);
  aCue[q2].bContainsGapless = true;
  aCue[q2].bExclusive = true;
  const int off = addCue("OFF");
  aCue[off].bCueCurrentlyEnabled = false;
  const int hiddenEC = addCue("HEC");
  aCue[hiddenEC].nHideCueOpt = 2;
  const int hiddenCP = addCue("HCP");
  aCue[hiddenCP].nHideCueOpt = 1;
  const int ignored = addCue("IGN", IGN);
  const int err = addCue("ERR", ERR);
  const int play = addCue("PLAY", PLAY);
  const int count = addCue("CD", CD);
  aCue[count].nCountdownRemaining = 4000;
  const int done = addCue("DONE", DONE);
  const int hot = addCue("HOT", DONE, JIX_ACT_HK_TRIGGER);
  const int call = addCue("CALL", RDY, JIX_ACT_CALL_CUE);
  aCue[q1].sPageNo = "p12";
  aCue[q1].sWhenReqd = "after the bow";
  gnCueToGo = q1;
  populateGrid();
  highlightLine(q1);

  // Which cues have rows; the rows below the hidden ones close up.
  const struct {
    int cue;
    int row;
  } rows[] = {{q1, 0},    {q2, 1},   {off, -1},  {hiddenEC, -1}, {hiddenCP, 2}, {ignored, -1},
              {err, 3},   {play, 4}, {count, 5}, {done, 6},      {hot, 7},      {call, 8}};
  for (const auto& r : rows) EXPECT_EQ(aCue[r.cue].nGrdCuesRow, r.row) << aCue[r.cue].sCue;
  EXPECT_EQ(gnGrdCuesEndRow, 9);
  EXPECT_EQ(g()->nLastRow, 10);
  EXPECT_EQ(getCuePtrForGridRow(9), gnCueEnd);
  EXPECT_EQ(getCuePtrForGridRow(2), hiddenCP);
  EXPECT_EQ(getCuePtrForGridRow(10), -1);

  // Cell texts by column.
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_CU), "Q1");
  EXPECT_EQ(cell(1, JIX_GRDCUES_COL_CU), "Q2+ //");
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_DE), "Cue Q1");
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_PG), "p12");
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_CS), "Next Manual");
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_CT), decodeSubTypeL("F", aCue[q1].nFirstSubIndex));
  EXPECT_EQ(cell(1, JIX_GRDCUES_COL_CT), decodeSubTypeL("F", aCue[q2].nFirstSubIndex) + " *");
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_FN), "Thunder.wav");
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_DU), timeToStringBWZ(65250, 65250));
  EXPECT_EQ(cell(1, JIX_GRDCUES_COL_SD), "Front+");
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_SD), "Front");
  EXPECT_EQ(cell(6, JIX_GRDCUES_COL_CU), "DONE");
  EXPECT_EQ(cell(6, JIX_GRDCUES_COL_CS), getCueStateForGrid(done));
  EXPECT_NE(cell(6, JIX_GRDCUES_COL_CS), "");
  EXPECT_EQ(cell(9, JIX_GRDCUES_COL_CU), "End");
  for (int c = 1; c <= JIX_GRDCUES_LAST_COL; ++c) {
    if (cell(9, c) != "<hidden>") {
      EXPECT_EQ(cell(9, c), "") << "End row column " << c;
    }
  }
  // Hidden by default: When Required, MIDI Cue #, File Type.
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_WR), "<hidden>");

  // Row colours by state.
  const struct {
    int row;
    std::pair<int, int> colors;
    const char* why;
  } shades[] = {
      {0, {kOwnBack, kOwnText}, "the position keeps its own colours"},
      {1, {kOwnBack, kOwnText}, "ready"},
      {2, {kOwnBack, kOwnText}, "hidden from the panels only"},
      {3, {0x0000FF, 0xFFFFFF}, "error: white on red"},
      {4, item(kRU), "playing"},
      {5, item(kCT), "counting down"},
      {6, item(kCM), "completed"},
      {7, item(kHK), "a completed hotkey cue keeps the hotkey colours"},
      {8, item(kCQ), "callable"},
      {9, item(kEN), "End row"},
  };
  for (const auto& s : shades) EXPECT_EQ(colors(s.row), s.colors) << s.why;

  // The picture, and the values behind it: a row's pixels are its back colour.
  const std::string path = jixtest::artefactDir() + "/cuegrid.png";
  ASSERT_TRUE(guiSaveWindowPNG(kWin, path));
  EXPECT_FALSE(jixtest::readFile(path).empty());
  ASSERT_TRUE(guiStartDrawingCanvas(gnGrdCues));
  const int y = g()->nRowHeight[0] + 4 * g()->nRowHeight[1] + g()->nRowHeight[1] / 2;
  const int redPixel = guiPoint(g()->nColWidth[1] - 3, y);  // row 4 is playing
  guiStopDrawing();
  EXPECT_EQ(redPixel, backOf(kRU));
}

// While a Go starts its sound the grid's rows take their new colours at
// once, but the grid is painted only as the outermost hold ends.
TEST_F(CueGrid, APaintHeldWhileAGoStartsComesOnceTheOutermostHoldEnds) {
  const int a = addCue("A"), b = addCue("B");
  gnCueToGo = b;
  populateGrid();
  highlightLine(b);
  auto shownBack = [&] {
    if (!guiStartDrawingCanvas(gnGrdCues)) return -1;
    const int c = guiPoint(g()->nColWidth[1] - 3, g()->nRowHeight[0] + g()->nRowHeight[1] / 2);
    guiStopDrawing();
    return c;
  };
  const int before = shownBack();
  ASSERT_NE(before, backOf(kRU));
  {
    const tyPaintAfterStart outer;
    {
      const tyPaintAfterStart inner;
      aCue[a].nCueState = PLAY;
      colorLine(a);
      EXPECT_EQ(colors(0), item(kRU)) << "the row's colours change at once";
    }
    EXPECT_EQ(shownBack(), before) << "painted while the outer hold lasts";
  }
  EXPECT_EQ(shownBack(), backOf(kRU)) << "not painted after the hold";
}

// A playlist waiting out a "wait" transition between its items plays on: its
// row keeps the running colours, as before and after the wait.
TEST_F(CueGrid, APlaylistWaitingBetweenItsItemsKeepsTheRunningColours) {
  const int a = addCue("A"), pl = addCue("PL", PLAY);
  gnCueToGo = a;
  populateGrid();
  highlightLine(a);
  EXPECT_EQ(colors(1), item(kRU));
  aCue[pl].nCueState = JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
  colorLine(pl);
  EXPECT_EQ(colors(1), item(kRU)) << "during the wait";
  aCue[pl].nCueState = PLAY;
  colorLine(pl);
  EXPECT_EQ(colors(1), item(kRU));
}

TEST_F(CueGrid, PositionMarkMovesAndTheOldPositionShowsItsOwnState) {
  const int a = addCue("A", CD), b = addCue("B"), err = addCue("E", ERR);
  aCue[err].sErrorMsg = "file missing";
  gnCueToGo = b;
  populateGrid();
  highlightLine(a);
  EXPECT_EQ(colors(0), std::make_pair(kOwnBack, kOwnText)) << "the counting-down position keeps next-cue colours";
  highlightLine(b);
  EXPECT_EQ(colors(0), item(kCT)) << "no longer the position";
  EXPECT_EQ(cell(1, JIX_GRDCUES_COL_CS), "Next Manual");
  EXPECT_EQ(gnHighlightedRow, 1);
  EXPECT_EQ(gnLastHighlightedCue, b);
  // The cue to go moves on: the old position's state cell shows its own state.
  gnCueToGo = err;
  highlightLine(err);
  EXPECT_EQ(cell(1, JIX_GRDCUES_COL_CS), getCueStateForGrid(b));
  EXPECT_NE(cell(1, JIX_GRDCUES_COL_CS), "Next Manual");
  EXPECT_EQ(colors(2), std::make_pair(0x0000FF, 0xFFFFFF)) << "an error stays white on red as the position";
  highlightLine(0);  // ignored
  EXPECT_EQ(gnHighlightedCue, err);
}

// A cue in error names its error in the status line when the position
// reaches it and again when the position leaves it; either time the next
// message, of whatever kind, takes the line over rather than being lost
// for the seconds the error would stand.
TEST_F(CueGrid, APositionCuesErrorInTheStatusLineGivesWayToTheNextMessage) {
  const int a = addCue("A"), err = addCue("E", ERR);
  aCue[err].sErrorMsg = "file missing";
  gnCueToGo = err;
  populateGrid();
  WMN_setStatusField("", 0, 0);
  highlightLine(err);
  ASSERT_EQ(gsStatusText, "E: file missing");
  ASSERT_EQ(gnStatusKind, 5);
  WMN_setStatusField("first notice", 2, 0);
  EXPECT_EQ(gsStatusText, "first notice") << "the error shown as the position reached it";
  EXPECT_EQ(gnStatusKind, 2);
  gnCueToGo = a;
  highlightLine(a);
  ASSERT_EQ(gsStatusText, "E: file missing");
  WMN_setStatusField("second notice", 2, 0);
  EXPECT_EQ(gsStatusText, "second notice") << "the error shown as the position left it";
  WMN_setStatusField("", 0, 0);
}

// The position can move onto a cue the list does not show (a manual cue
// hidden from it): the row it leaves no longer reads as the position.
TEST_F(CueGrid, ThePositionMovedOntoAHiddenCueLeavesNoRowMarked) {
  const int a = addCue("A"), hidden = addCue("H"), b = addCue("B");
  aCue[hidden].nHideCueOpt = 2;
  grColorScheme.nColNXAction = JIX_COLNX_USE_NX_COLORS;
  gnCueToGo = a;
  populateGrid();
  highlightLine(a);
  ASSERT_EQ(colors(0), item(kNX));
  ASSERT_EQ(cell(0, JIX_GRDCUES_COL_CS), "Next Manual");
  gnCueToGo = hidden;
  highlightLine(hidden);
  EXPECT_EQ(gnHighlightedCue, hidden);
  EXPECT_EQ(colors(0), std::make_pair(kOwnBack, kOwnText)) << "the row left shows its own colours";
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_CS), getCueStateForGrid(a));
  EXPECT_NE(cell(0, JIX_GRDCUES_COL_CS), "Next Manual");
  // And on to a shown cue again: only that row is marked.
  gnCueToGo = b;
  highlightLine(b);
  EXPECT_EQ(colors(1), item(kNX));
  EXPECT_EQ(colors(0), std::make_pair(kOwnBack, kOwnText));
}

TEST_F(CueGrid, NextCueActionOfTheSchemeMarksThePosition) {
  const int pos = addCue("POS"), other = addCue("OTHER"), play = addCue("PLAY", PLAY), err = addCue("ERR", ERR);
  gnCueToGo = pos;
  populateGrid();
  int lightBack = 0, lightText = 0, darkBack = 0, darkText = 0;
  grColorScheme.nColNXAction = JIX_COLNX_LIGHTEN_OTHERS;
  setColorsForOtherCues(kOwnBack, kOwnText, lightBack, lightText);
  grColorScheme.nColNXAction = JIX_COLNX_DARKEN_OTHERS;
  setColorsForOtherCues(kOwnBack, kOwnText, darkBack, darkText);
  const std::pair<int, int> own{kOwnBack, kOwnText};
  const struct {
    int action;
    std::pair<int, int> position, other;
  } cases[] = {
      {JIX_COLNX_USE_NX_COLORS, item(kNX), own},
      {JIX_COLNX_USE_CUE_COLORS, own, own},
      {JIX_COLNX_SWAP_CUE_COLORS, {kOwnText, kOwnBack}, own},
      {JIX_COLNX_LIGHTEN_OTHERS, own, {lightBack, lightText}},
      {JIX_COLNX_DARKEN_OTHERS, own, {darkBack, darkText}},
  };
  for (const auto& c : cases) {
    grColorScheme.nColNXAction = c.action;
    gnLastHighlightedCue = -1;
    highlightLine(pos);
    for (int cue : {other, play, err}) colorLine(cue);
    EXPECT_EQ(colors(0), c.position) << "action " << c.action;
    EXPECT_EQ(colors(1), c.other) << "action " << c.action;
    EXPECT_EQ(colors(2), item(kRU)) << "state colours are never changed, action " << c.action;
    EXPECT_EQ(colors(3), std::make_pair(0x0000FF, 0xFFFFFF)) << "action " << c.action;
  }
  EXPECT_NE(std::make_pair(lightBack, lightText), own);
}

TEST_F(CueGrid, CountdownIsRewrittenOnlyAfterTheRefreshInterval) {
  const int c = addCue("C", CD);
  aCue[c].nCountdownRemaining = 10000;
  populateGrid();
  const std::string first = timeToString(10000, aCue[c].nAutoActTime, false);
  struct Step {
    int interval, remaining;
    std::string shown;
  };
  gnGUISpeedLimiter = 500;
  const Step steps[] = {{500, 10000, first},
                        {500, 9700, first},  // fell by 300: not rewritten
                        {500, 9400, timeToString(9400, aCue[c].nAutoActTime, false)},
                        {0, 9390, timeToString(9390, aCue[c].nAutoActTime, false)},  // every call
                        {500, 20, timeToString(20, aCue[c].nAutoActTime, false)},
                        // The cue counts down again (played again from the top):
                        // its new time shows at once, then falls by the interval.
                        {500, 8000, timeToString(8000, aCue[c].nAutoActTime, false)},
                        {500, 7800, timeToString(8000, aCue[c].nAutoActTime, false)}};
  for (const Step& s : steps) {
    gnGUISpeedLimiter = s.interval;
    aCue[c].nCountdownRemaining = s.remaining;
    updateGrid(c);
    EXPECT_EQ(cell(0, JIX_GRDCUES_COL_CS), s.shown) << s.remaining;
  }
}

TEST_F(CueGrid, RefreshesFromAnotherThreadWaitForTheMainThread) {
  const int a = addCue("A"), b = addCue("B");
  populateGrid();
  highlightLine(a);
  aCue[a].sDescr = "changed";
  std::thread worker([&] {
    setThreadNo(JIX_THREAD_CONTROL);
    loadGridRow(a);
    highlightLine(b);
  });
  worker.join();
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_DE), "Cue A") << "nothing changes at once";
  EXPECT_EQ(gnHighlightedCue, a);
  EXPECT_EQ(gnPendingHighlightCue.load(), b);
  samProcess();
  doMainThreadRequests();
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_DE), "changed");
  EXPECT_EQ(gnHighlightedCue, b);
}

// Positions noted by other threads (the control thread, a network or MIDI
// Go) are taken by the main thread while they go on noting: the last one
// noted is the position once they stop. (A race on the noted cue shows in the
// thread-sanitizer build.)
TEST_F(CueGrid, PositionsNotedByOtherThreadsWhileTheMainThreadTakesThem) {
  const int a = addCue("A"), b = addCue("B");
  populateGrid();
  highlightLine(a);
  std::atomic<bool> bDone{false};
  auto noter = [&](int nFirst, int nSecond) {
    return std::thread([&, nFirst, nSecond] {
      setThreadNo(JIX_THREAD_CONTROL);
      for (int i = 0; i < 2000; i++) highlightLine(i % 2 ? nFirst : nSecond);
    });
  };
  std::thread one = noter(a, b), two = noter(b, a);
  std::thread stopper([&] {
    one.join();
    two.join();
    std::thread([&] {
      setThreadNo(JIX_THREAD_CONTROL);
      highlightLine(b);
    }).join();
    bDone = true;
  });
  while (!bDone) doMainThreadRequests();
  stopper.join();
  doMainThreadRequests();
  EXPECT_EQ(gnHighlightedCue, b);
  EXPECT_EQ(gnHighlightedRow, aCue[b].nGrdCuesRow);
}

namespace {
int gnCueNotedAtServiceEnd = 0;

void noteHighlightFromControlThread(int nCuePtr) {
  std::thread([nCuePtr] {
    setThreadNo(JIX_THREAD_CONTROL);
    highlightLine(nCuePtr);
  }).join();
}
}  // namespace

// A position the control thread notes just as the main thread's highlight
// service ends (after it read the earlier one) is marked on the next turn,
// not taken as served by the run that marked the earlier cue.
TEST_F(CueGrid, APositionNotedAsTheHighlightServiceEndsIsMarkedOnTheNextTurn) {
  const int a = addCue("A"), b = addCue("B");
  populateGrid();
  highlightLine(a);
  gnCueNotedAtServiceEnd = b;
  setAfterRequestServiceForTest([](uint32_t nBit) {
    if (nBit != JIX_MTR_HIGHLIGHT_LINE || gnCueNotedAtServiceEnd == 0) return;
    const int nCue = gnCueNotedAtServiceEnd;
    gnCueNotedAtServiceEnd = 0;
    noteHighlightFromControlThread(nCue);
  });
  noteHighlightFromControlThread(a);
  doMainThreadRequests();
  EXPECT_EQ(gnHighlightedCue, a);
  EXPECT_NE(gnMainThreadRequest.load() & JIX_MTR_HIGHLIGHT_LINE, 0u) << "B's request is still waiting";
  doMainThreadRequests();
  setAfterRequestServiceForTest(nullptr);
  EXPECT_EQ(gnHighlightedCue, b);
  EXPECT_EQ(gnHighlightedRow, aCue[b].nGrdCuesRow);
  EXPECT_EQ(gnMainThreadRequest.load() & JIX_MTR_HIGHLIGHT_LINE, 0u);
}

TEST_F(CueGrid, ClicksByTheGridClickAction) {
  const int a = addCue("A"), b = addCue("B"), c = addCue("C");
  gnCueToGo = a;
  populateGrid();
  setCueToGo(0, -1);
  highlightLine(a);
  auto clickRow = [&](int row) {
    g()->nSelRow = row + 1;
    g()->nSelCol = 1;
    WMN_grdCues_Click();
  };
  // GoBtnOnly: the Go button moves to the clicked cue, the mark stays.
  grProd.nGridClickAction = 1;
  clickRow(2);
  EXPECT_EQ(gnGridClickCue, c);
  EXPECT_EQ(gnHighlightedCue, a);
  // The pre-opening it asks for keeps the clicked cue open whatever the
  // limits: the cues before it, still ready, would otherwise fill them and
  // close the cue the next Go plays.
  const std::vector<tySamRequest> pending = samPendingRequests();
  EXPECT_TRUE(std::any_of(pending.begin(), pending.end(), [&](const tySamRequest& r) {
    return r.nRequest == JIX_SAM_OPEN_NEXT_CUES && r.nParam1 == c && r.nParam3 == c;
  }));
  // Ignore: the mark stays and the grid keeps no selection.
  grProd.nGridClickAction = 2;
  gnGridClickCue = -1;
  clickRow(1);
  EXPECT_EQ(gnHighlightedCue, a);
  EXPECT_EQ(g()->nSelRow, -1);
  // GoToCue: a click moves the position; a second click on the same row
  // within the double-click time opens the editor; another row never does.
  grProd.nGridClickAction = 0;
  grGeneralOptions.nDoubleClickTime = 60000;
  const int64_t nEventsBefore = gqKeyEventCount;
  clickRow(1);
  // The position goes to B; as none of these cues holds a sub-cue, the Go
  // button then finds no cue to go and marks the End row.
  const std::vector<tyKeyEvent> events = recentKeyEvents();
  const auto since = events.end() - std::min<int64_t>(gqKeyEventCount - nEventsBefore, events.size());
  const std::string sMove = "WMN_grdCues_Click: calling GoToCue(" + aCue[b].sCue + ", #True, #True)";
  EXPECT_TRUE(std::any_of(since, events.end(),
                          [&](const tyKeyEvent& e) { return e.sText.find(sMove) != std::string::npos; }));
  EXPECT_FALSE(gbEditorOpen);
  clickRow(2);
  EXPECT_FALSE(gbEditorOpen);
  initColorHandler("");
  setUpGENFonts();
  jixtest::loadEditorResources();
  clickRow(2);
  EXPECT_TRUE(gbEditorOpen) << "the double click opens the editor";
  EXPECT_EQ(nEditCuePtr, c) << "on the cue of the row";
  jixtest::closeEditorWindow();
  gbEditorAndOptionsLocked = true;
  clickRow(2);
  clickRow(2);
  EXPECT_FALSE(gbEditorOpen) << "editing locked";
  gbEditorAndOptionsLocked = false;
  // While an exclusive cue plays the position stays.
  aCue[a].bExclusive = true;
  aCue[a].nCueState = PLAY;
  const int before = gnHighlightedCue;
  clickRow(0);
  EXPECT_EQ(gnHighlightedCue, before);
}

TEST_F(CueGrid, ColumnsFromTheStoredLayout) {
  const std::vector<std::string> defaults = {"Cue",    "Page",        "Description", "Cue Type", "State",
                                             "Activation", "File / Info", "Length",      "Device"};
  EXPECT_EQ(titles(), defaults);
  const int cueDefault = gaGrdCuesLayout[0].aCol[JIX_GRDCUES_COL_CU].nDefaultWidth;
  EXPECT_GT(gaGrdCuesLayout[0].aCol[JIX_GRDCUES_COL_DE].nDefaultWidth, cueDefault);
  EXPECT_GT(cueDefault, 10);

  const struct {
    const char* layout;
    std::vector<std::string> titles;
  } cases[] = {
      {"", defaults},
      {"CU:61:0;DE:200:1", {"Cue", "Description"}},
      {"CU:61:0;DE:200:0", {"Cue"}},                    // second claim on position 0 is skipped
      {"CU:61:0;CU:61:1;DE:200:0", {"Description", "Cue"}},  // a column named twice frees its first place
      {"XX:50:0;DE:80:1;CU:60:3", {"Description", "Cue"}},  // unknown code skipped, the gap closes
      // A position that is missing or not a number reads as the leftmost place.
      {"CU:61:1;DE:200", {"Description", "Cue"}},
      {"DE:200:left;CU:61:1", {"Description", "Cue"}},
      {"FT:120:0;WR:160:-1;CU:5:1", {"File Type", "Cue"}},  // last: its Cue width is checked below
  };
  for (const auto& c : cases) {
    gaOperModeOptions[0].sMainGridColLayout = c.layout;
    WMN_setupGridDefaults();
    WMN_setupGrid();
    EXPECT_EQ(titles(), c.titles) << c.layout;
  }
  // The narrow Cue column (5 pixels) got its default width back.
  EXPECT_EQ(g()->nColWidth[2], cueDefault);
  // A cell goes under its own title even after the gap closed.
  gaOperModeOptions[0].sMainGridColLayout = "XX:50:0;DE:80:1;CU:60:3";
  WMN_setupGridDefaults();
  WMN_setupGrid();
  addCue("Q1");
  populateGrid();
  EXPECT_EQ(MyGrid_GetText(gnGrdCues, 1, 1), "Cue Q1");
  EXPECT_EQ(MyGrid_GetText(gnGrdCues, 1, 2), "Q1");
}

// A row refresh the control thread asks for while the editor is filling its
// cue panel (the operator has just picked a cue there) waits for the main
// thread like any other, and is not lost.
TEST_F(CueGrid, ARowRefreshAskedWhileTheEditorFillsItsPanelIsServedAfterwards) {
  const int a = addCue("A");
  populateGrid();
  aCue[a].sDescr = "changed";
  gbInDisplayCue = true;
  std::thread worker([&] {
    setThreadNo(JIX_THREAD_CONTROL);
    loadGridRow(a);
  });
  worker.join();
  gbInDisplayCue = false;
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_DE), "Cue A") << "nothing changes at once";
  samProcess();
  EXPECT_EQ(cell(0, JIX_GRDCUES_COL_DE), "changed");
}

// Opening an item writes its length and file type into its row as the whole
// row shows them: an item whose file has gone shows no length, and the file
// type is in the language's words.
TEST_F(CueGrid, AnOpenedItemsLengthAndTypeReadAsItsWholeRow) {
  gaOperModeOptions[0].sMainGridColLayout = "CU:61:0;DU:80:1;FT:200:2";
  WMN_setupGridDefaults();
  WMN_setupGrid();
  const int q1 = addCue("Q1");
  const int j = addAudioSub(q1, "/show/audio/Gone.wav", "Front", 65250);
  const int k = aSub[j].nFirstAudIndex;
  aAud[k].bAudTypeF = true;
  aAud[k].sFileType = "PCM, 48000 Hz, 24 bits, 6 multichannel";
  populateGrid();
  ASSERT_EQ(cell(0, JIX_GRDCUES_COL_DU), timeToStringBWZ(65250, 65250));

  const int nThread = gnThreadNo;
  gnThreadNo = 1;  // the main thread writes the row itself
  ASSERT_GT(LoadLanguage("FR", 0), 0);
  const int nResult = openMediaFile(k, 0, -1, 0, false, false);
  const std::string sLength = cell(0, JIX_GRDCUES_COL_DU), sType = cell(0, JIX_GRDCUES_COL_FT);
  const std::string sTypeShown = getSubFileTypeForGrid(j);
  loadENUS();
  gnThreadNo = nThread;

  EXPECT_EQ(nResult, 1);
  EXPECT_EQ(aAud[k].nAudState, ERR) << aAud[k].sErrorMsg;
  EXPECT_EQ(sLength, "") << "a file that has gone has no length to show";
  EXPECT_NE(sTypeShown.find("6 canaux"), std::string::npos) << sTypeShown;
  EXPECT_EQ(sType, sTypeShown);
}

// Columns the operator widened in the grid are kept in the preferences the
// program writes, in the group of the mode in use.
TEST_F(CueGrid, ThePreferencesKeepTheWidthsDraggedInTheGrid) {
  jixtest::TempHome home;
  const std::string sAppDataPath = gsAppDataPath;
  gsAppDataPath = home.path() + "/";
  gaOperModeOptions[0].sMainGridColLayout = "CU:61:0;DE:200:1;WR:160:-1";
  WMN_setupGridDefaults();
  WMN_setupGrid();
  _MyGrid_SetColWidth(g(), 2, 240, false);  // the operator widened Description
  savePreferences();
  const std::string sPrefs = jixtest::readFile(prefsFilePath());
  gsAppDataPath = sAppDataPath;
  const size_t nGroup = sPrefs.find("[OM_Design]");
  ASSERT_NE(nGroup, std::string::npos) << sPrefs;
  const size_t nKey = sPrefs.find("MainGridColLayout2 = ", nGroup);
  ASSERT_NE(nKey, std::string::npos) << sPrefs;
  const std::string sLine = sPrefs.substr(nKey, sPrefs.find('\n', nKey) - nKey);
  EXPECT_NE(sLine.find("CU:61:0;DE:240:1;"), std::string::npos) << sLine;
}

TEST_F(CueGrid, LayoutTextReadsWidthsBackFromTheGrid) {
  gaOperModeOptions[0].sMainGridColLayout = "CU:61:0;DE:200:1;WR:160:-1";
  WMN_setupGridDefaults();
  WMN_setupGrid();
  _MyGrid_SetColWidth(g(), 2, 240, false);  // the operator widened Description
  const std::string text = WMN_getGridLayoutString(0);
  std::string expected;
  const char* codes[] = {"CU", "DE", "CT", "CS", "AC", "FN", "DU", "SD", "WR", "MC", "FT", "PG"};
  for (int c = 0; c <= JIX_GRDCUES_LAST_COL; ++c) {
    const auto& col = gaGrdCuesLayout[0].aCol[c];
    const int width = c == 0 ? 61 : c == 1 ? 240 : c == 8 ? 160 : col.nDefaultWidth;
    const int pos = c == 0 ? 0 : c == 1 ? 1 : -1;
    expected += std::string(c ? ";" : "") + codes[c] + ":" + std::to_string(width) + ":" + std::to_string(pos);
  }
  EXPECT_EQ(text, expected);
  EXPECT_EQ(gaOperModeOptions[0].sMainGridColLayout, expected);
  // Read back, it gives the same columns and widths.
  WMN_setupGridDefaults();
  WMN_setupGrid();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Cue", "Description"}));
  EXPECT_EQ(g()->nColWidth[2], 240);
}

// The operator drags a column's title onto another's: the column moves
// there, its cells with it, and the mode's layout (which the preferences
// keep) has the new order and the widths as shown. With editing locked as
// the grid is made the titles do not move.
TEST_F(CueGrid, DraggingAColumnTitleMovesTheColumnUnlessEditingIsLocked) {
  gaOperModeOptions[0].sMainGridColLayout = "CU:61:0;PG:50:1;DE:200:2;WR:160:-1";
  WMN_setupGridDefaults();
  WMN_setupGrid();
  addCue("Q1");
  populateGrid();
  auto pump = [] {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != GUI_EVENT_NONE)
      if (ev.kind == GUI_EVENT_GADGET && ev.gadget == gnGrdCues) MyGrid_ManageEvent(gnGrdCues, ev.type);
  };
  auto dropTitle = [&pump](int fromCol, int toCol) {
    MyGrid_Redraw(gnGrdCues);
    const tyMyGrid* r = g();
    auto x = [r](int c) { return r->aVisCol[r->mVisCol.at(c)].nPos + r->aVisCol[r->mVisCol.at(c)].nSize / 2; };
    const int y = r->aVisRow[r->mVisRow.at(0)].nPos + r->aVisRow[r->mVisRow.at(0)].nSize / 2;
    const int fromX = x(fromCol), toX = x(toCol);
    guiInjectMouse(gnGrdCues, GUI_INJECT_PRESS, fromX, y, GUI_BUTTON_LEFT);
    pump();
    guiInjectDrag(gnGrdCues, fromX + 1, y, GUI_BUTTON_LEFT);
    pump();
    guiInjectDrag(gnGrdCues, toX, y, GUI_BUTTON_LEFT);
    pump();
    guiInjectMouse(gnGrdCues, GUI_INJECT_RELEASE, toX, y, GUI_BUTTON_LEFT);
    pump();
    guiInjectMouse(gnGrdCues, GUI_INJECT_MOVE, toX, y + 40, 0);
    pump();
  };
  _MyGrid_SetColWidth(g(), 3, 230, false);  // Description widened first
  dropTitle(1, 3);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Page", "Description", "Cue"}));
  EXPECT_EQ(MyGrid_GetText(gnGrdCues, 1, 3), "Q1");
  EXPECT_EQ(MyGrid_GetText(gnGrdCues, 1, 2), "Cue Q1");
  EXPECT_EQ(g()->nColWidth[2], 230) << "the width dragged before stays";
  // Each column's code and position in the stored layout text.
  std::map<std::string, std::string> positions;
  for (const std::string& entry : splitAt(gaOperModeOptions[0].sMainGridColLayout, ';')) {
    const std::vector<std::string> f = splitAt(entry, ':');
    if (f.size() == 3) positions[f[0]] = f[2];
  }
  EXPECT_EQ(positions["PG"], "0");
  EXPECT_EQ(positions["DE"], "1");
  EXPECT_EQ(positions["CU"], "2");
  EXPECT_EQ(positions["WR"], "-1");
  dropTitle(3, 2);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Page", "Cue", "Description"}));

  WMN_freeGrdCues();
  gbEditorAndOptionsLocked = true;
  ASSERT_GT(WMN_createGrdCues(kWin, 0, 0, 1000, 320), 0);
  WMN_setupGrid();
  populateGrid();
  dropTitle(1, 3);
  gbEditorAndOptionsLocked = false;
  EXPECT_EQ(titles(), (std::vector<std::string>{"Page", "Cue", "Description"}));
}

// Without a chosen size the cue list's font follows the window's size (a
// maximised window has a larger one) and the columns widen with it. The
// widths the preferences keep are those of the font the next start reads
// them in, so that a layout is not widened again at every start.
TEST_F(CueGrid, StoredWidthsAreTheStartFontsHoweverTheFontGrew) {
  for (auto& m : gaOperModeOptions) m.nCueListFontSize = 0;
  const float fFactor = gfMainYFactor;
  auto startAndMaximise = [&](const std::string& sLayout) {
    gfMainYFactor = 1.0f;
    WMN_setCueListFontSize();
    gaOperModeOptions[0].sMainGridColLayout = sLayout;
    WMN_setupGridDefaults();
    WMN_setupGrid();
    gfMainYFactor = 1.4f;
    WMN_setCueListFontSize();
  };
  auto storedWidth = [](const std::string& sText, const std::string& sCode) {
    const size_t p = sText.find(sCode + ":");
    return p == std::string::npos ? -1 : std::atoi(sText.c_str() + p + sCode.size() + 1);
  };
  startAndMaximise("CU:61:0;DE:200:1");
  const int nCue = g()->nColWidth[1], nDescr = g()->nColWidth[2];
  EXPECT_GT(nDescr, 240) << "the columns widen with the font";
  for (int nStart = 2; nStart <= 4; ++nStart) {
    SCOPED_TRACE("start " + std::to_string(nStart));
    const std::string sText = WMN_getGridLayoutString(0);
    EXPECT_NEAR(storedWidth(sText, "CU"), 61, 1) << sText;
    EXPECT_NEAR(storedWidth(sText, "DE"), 200, 1) << sText;
    startAndMaximise(sText);
    EXPECT_NEAR(g()->nColWidth[1], nCue, 1);
    EXPECT_NEAR(g()->nColWidth[2], nDescr, 1);
  }
  gfMainYFactor = fFactor;
}

TEST_F(CueGrid, GridWindowFollowsThePlayingCuesOrTheCueToGo) {
  for (int i = 1; i <= 50; ++i) addCue("Q" + std::to_string(i));
  populateGrid();
  const int V = g()->nHeight / g()->nRowHeight[1] - 1;
  ASSERT_GT(V, 4);
  ASSERT_LT(V, 20);
  // The row is in view and no more than a row off the middle of it.
  auto centredOn = [&](int row) {
    const int top = gnGridWindowTopRow;
    return row >= top && row <= top + V - 1 && std::abs((row - top) - V / 2) <= 1;
  };
  gnCueToGo = 1;
  // Focus on the next manual cue: centred on the cue to go.
  gnCueToGoRowNo = 30;
  WMN_setGridWindow();
  EXPECT_TRUE(centredOn(30)) << gnGridWindowTopRow;
  EXPECT_EQ(gnGrdCuesVisibleRows, V);
  highlightLine(2);  // reads the row facts the navigation keys page by
  EXPECT_EQ(grGridRowInfo.nVisibleRows, V);
  EXPECT_EQ(grGridRowInfo.nTopRow, gnGridWindowTopRow);
  EXPECT_EQ(grGridRowInfo.nBottomRow, gnGridWindowTopRow + V - 1);
  // Focus "Playing": one cue playing far below comes to the middle.
  g()->nTopRow = 1;
  grProd.nFocusPoint = 1;
  aCue[36].nCueState = PLAY;
  aCue[36].nCueStartSeqNo = 5;
  WMN_setGridWindow();
  EXPECT_TRUE(centredOn(35)) << gnGridWindowTopRow;
  // Two playing, the later one below the view: the view starts at the earlier one.
  g()->nTopRow = 1;
  aCue[36].nCueState = RDY;
  aCue[11].nCueState = PLAY;
  aCue[11].nCueStartSeqNo = 1;
  aCue[31].nCueState = PLAY;
  aCue[31].nCueStartSeqNo = 2;
  WMN_setGridWindow();
  EXPECT_EQ(gnGridWindowTopRow, 10);
  // A playing hotkey cue is not followed: the view goes back to the cue to go.
  aCue[11].nCueState = aCue[31].nCueState = RDY;
  aCue[45].nCueState = PLAY;
  aCue[45].bHotkey = true;
  WMN_setGridWindow();
  EXPECT_TRUE(centredOn(30)) << gnGridWindowTopRow;
  // The operator moved the position: the view follows the cue to go again.
  aCue[11].nCueState = PLAY;
  gbHoldGridWindow = true;
  gnCueToGoRowNo = 20;
  WMN_setGridWindow();
  EXPECT_TRUE(centredOn(20)) << gnGridWindowTopRow;
  // With the cue list hidden nothing scrolls, but the mark is refreshed.
  const int top = gnGridWindowTopRow;
  gaOperModeOptions[0].bHideCueList = true;
  gnHighlightedCue = 3;
  gnCueToGoRowNo = 2;
  WMN_setGridWindow();
  EXPECT_EQ(gnGridWindowTopRow, top);
  EXPECT_EQ(gnLastHighlightedCue, 3);
}

int64_t gPrevCalls = 0;
int64_t prevProc(int, int, int64_t, int64_t) {
  ++gPrevCalls;
  return 77;
}

TEST_F(CueGrid, RightButtonNeverReachesTheGridOrTheHotkeyList) {
  gpfnPrevCuesProc = prevProc;
  gpfnPrevHotkeysProc = prevProc;
  const struct {
    int message;
    int64_t expected, window;
    int calls;
  } cases[] = {{JIX_WM_RBUTTONDOWN, 0, 0, 0}, {JIX_WM_NCRBUTTONDOWN, 0, 0, 0}, {0x201, 77, JIX_PROCESS_DEFAULT, 1},
               {0x205, 77, JIX_PROCESS_DEFAULT, 1}};
  for (const auto& c : cases) {
    gPrevCalls = 0;
    EXPECT_EQ(WMN_callback_cues(kWin, c.message, 0, 0), c.expected);
    EXPECT_EQ(WMN_callback_hotkeys(kWin, c.message, 0, 0), c.expected);
    EXPECT_EQ(gPrevCalls, 2 * c.calls) << c.message;
    EXPECT_EQ(WMN_callback_window(kWin, c.message, 0, 0), c.window);
  }
  gpfnPrevCuesProc = gpfnPrevHotkeysProc = nullptr;
  // The grid itself moves no selection on a right click.
  addCue("A");
  populateGrid();
  guiInjectMouse(gnGrdCues, GUI_INJECT_PRESS, 20, g()->nRowHeight[0] + 5, GUI_BUTTON_RIGHT);
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE)
    if (ev.kind == GUI_EVENT_GADGET && ev.gadget == gnGrdCues) MyGrid_ManageEvent(gnGrdCues, ev.type);
  EXPECT_LT(g()->nSelRow, 1) << "no cue row selected";
}

}  // namespace

// The control thread readies a standby cue right after a refresh of the
// same cue's colours: the Standby Go button still comes to name it.
TEST_F(CueGrid, AStandbyCueReadiedAfterAColourRefreshStillNamesTheStandbyButton) {
  addCue("A");
  const int b = addCue("B");
  populateGrid();
  gaToolBarBtn[JIX_TBMB_STANDBY_GO] = tyToolBarBtn{};
  std::thread worker([&] {
    setThreadNo(JIX_THREAD_CONTROL);
    colorLine(b);
    updateScreenForCue(b, 1);
  });
  worker.join();
  samProcess();
  doMainThreadRequests();
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0], LangWithParams("Menu", "mnuStandbyCueGo", "B"));
  EXPECT_TRUE(gaToolBarBtn[JIX_TBMB_STANDBY_GO].bEnabled);
  gaToolBarBtn[JIX_TBMB_STANDBY_GO] = tyToolBarBtn{};
}
