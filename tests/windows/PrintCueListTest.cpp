// The print cue list window offscreen over a production held in memory: the
// rows it reports for the type and include choices, the clipboard's
// tab-separated lines, the columns chosen from its menu, the PDF it prints
// (read back with pdftotext), the "Print" preferences it keeps, and its
// layout (PNG with the values behind it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "mainwin/PrefsFile.h"
#include "platform/sys/Sys.h"
#include "model/CueCommon.h"
#include "model/CueTypeTexts.h"
#include "startup/CommonText.h"
#include "model/SharedConsts.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "platform/gui/GuiGridSupport.h"
#include "platform/gui/GuiListSupport.h"
#include "ui/GridInfo.h"
#include "ui/PreWindows.h"
#include "windows/fmPrintCueList.h"

namespace {

using Lines = std::vector<std::string>;
// Window numbers that stand in for the parents the report is opened from; open() makes a plain
// invisible window under either number when none exists yet.
constexpr int WMN = 36, WET = 11;

// Whether the preferences text holds the line (whatever its line ends).
bool hasLine(const std::string& sText, const std::string& sLine) {
  for (std::string s : splitAt(sText, '\n')) {
    // Splitting at the line feed leaves a carriage return at the end of a CRLF line, so it is
    // dropped before the compare.
    if (!s.empty() && s.back() == '\r') s.pop_back();
    // The whole line must match, not a part of it: "CueTypes = " stands for an empty value here,
    // and a search for that text would also accept a line with letters after it.
    if (s == sLine) return true;
  }
  return false;
}

// Each test gets its own production, options and preferences folder. SetUp builds them through
// globals the window reads, and TearDown closes the windows and puts back the two globals saved as
// members, so the tests do not depend on their order.
class PrintCueList : public ::testing::Test {
protected:
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  // These are filled when the fixture is constructed, which is before SetUp overwrites both
  // globals, so they hold the values to restore.
  const std::string sSavedAppData = gsAppDataPath, sSavedFont = gsDefFontName;

  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    // The preferences are moved into the temporary home, and the folder is created, before any
    // window can save its choices there.
    gsAppDataPath = home.config() + "/prefs/";
    std::filesystem::create_directories(gsAppDataPath);
    LoadLanguage("ENUS", 0);
    gsDefFontName = jixtest::testFontFamily();  // the program's fonts in the tests' face
    setUpGENFonts();
    loadCommonText();
    loadCueTypeTexts();
    setIndependantDefaults();
    gsPrefsGroup.clear();
    // A fresh record drops the column layout and the ticks an earlier test may have kept on
    // closing its window.
    grPrintOptions = tyPrintOptions{};
    grPrintOptions.bIncludeSubType.fill(true);  // a new installation's
    gaOperModeOptions[0].bShowHiddenCues = false;
    // Mode 0 is current, so a test switches hidden cues on and off through entry 0 of
    // gaOperModeOptions.
    gnOperMode = 0;
    windowPrefs("PrintCueList") = tyWindowPos{};
    // The assignment before this cleared the name along with the position, so the entry is named
    // again.
    windowPrefs("PrintCueList").sWindowName = "PrintCueList";
    buildProduction();
  }
  void TearDown() override {
    // The report window is closed before its possible parents. The check is needed because a test
    // may have closed it itself and only one test opens the report from WET.
    for (int w : {WPR, WMN, WET})
      if (guiIsWindow(w)) jixCloseWindow(w);
    // The preferences are closed and marked as closed while the path still points at this test's
    // home.
    iniClose();
    gbPrefsOpen = false;
    gsAppDataPath = sSavedAppData;
    gsDefFontName = sSavedFont;
  }

  // ---- The production.
  int addCue(const std::string& sLabel, const std::string& sDescr, const std::string& sPage) {
    // Counting up first means the first cue takes slot 1. Slot 0 stays unused, which lets an index
    // of 0 or less mean "none" in the chains built by addSub.
    const int i = ++gnLastCue;
    // gnCueEnd is kept one past the last cue and has to move together with gnLastCue.
    gnCueEnd = gnLastCue + 1;
    tyCue& c = aCue[i];
    c.sCue = sLabel;
    c.sDescr = sDescr;
    c.sPageNo = sPage;
    c.nCueState = JIX_CUE_STATE_READY;
    return i;
  }
  // Appends a sub-cue to the end of its cue's chain and returns its index, which addFile and the
  // callers use to fill in the rest.
  int addSub(int nCue, char cType, const std::string& sDescr) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sSubType = std::string(1, cType);
    s.sSubDescr = sDescr;
    s.nCueIndex = nCue;
    // A flag is set for the four letters the production uses; a sub-cue of another type would need
    // its own flag added here.
    s.bSubTypeE = cType == 'E', s.bSubTypeF = cType == 'F', s.bSubTypeL = cType == 'L', s.bSubTypeN = cType == 'N';
    int nLast = -1, nNo = 1;
    // Walks the chain to its last member and counts as it goes. For Q2's third sub-cue it passes
    // slots 2 and 3, so nLast is 3 and the new sub-cue gets number 3.
    for (int k = aCue[nCue].nFirstSubIndex; k > 0; k = aSub[k].nNextSubIndex) nLast = k, ++nNo;
    s.nSubNo = nNo;
    // An empty chain takes the new sub-cue as its head; otherwise it is linked both ways to the
    // last one.
    if (nLast < 0) aCue[nCue].nFirstSubIndex = j;
    else aSub[nLast].nNextSubIndex = j, s.nPrevSubIndex = nLast;
    return j;
  }
  // Gives a sub-cue its one audio file on one logical device. A second call for the same sub-cue
  // would replace the first file's indexes rather than add to them, as the count is set to 1.
  void addFile(int nSub, const std::string& sFile, const std::string& sDev, int nDuration) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.sFileName = sFile;
    a.nFileFormat = 1;
    a.nSubIndex = nSub;
    a.nCueIndex = aSub[nSub].nCueIndex;
    a.sLogicalDev[0] = sDev;
    a.nFirstDev = 0;
    a.nLastDev = 0;
    a.nCueDuration = nDuration;
    tySub& s = aSub[nSub];
    s.nFirstAudIndex = s.nFirstPlayIndex = s.nLastPlayIndex = k;
    s.nAudCount = 1;
  }

  // Q1 one audio file; Q2 three sub-cues (file, a level change 2.5 s after
  // the cue, a memo at no set time); Q3 disabled, Q4 ignored, Q5 hidden;
  // H1 a hotkey cue; Q6 a note.
  void buildProduction() {
    // The paging test ends at cue 97 and sub-cue 99, which fits. The add functions do not grow the
    // arrays, so a test that adds more entries must raise this number.
    constexpr int kSlots = 120;
    aCue.ensureSize(kSlots);
    aSub.ensureSize(kSlots);
    aAud.ensureSize(kSlots);
    // All slots are reset, not just the used ones, since the adders set some fields and rely on
    // the rest, such as the chain links, being at their defaults.
    for (int i = 0; i < kSlots; i++) aCue[i] = grCueDef, aSub[i] = tySub{}, aAud[i] = tyAud{};
    gnLastCue = gnLastSub = gnLastAud = 0;
    grProd = tyProd{};
    grProd.sTitle = "The Tempest";
    const int q1 = addCue("Q1", "Opening storm", "p1");
    addFile(addSub(q1, 'F', "Thunder"), "/show/Thunder.wav", "Front", 65250);
    const int q2 = addCue("Q2", "Shipwreck", "p2");
    aCue[q2].sWhenReqd = "After the crash";
    addFile(addSub(q2, 'F', "Rain"), "/show/Rain.wav", "Rear", 4000);
    // The time is in milliseconds and shows up in the report as a relative start of 2.5 seconds.
    aSub[addSub(q2, 'L', "Rain down")].nRelStartTime = 2500;
    // With -2 the memo's Activation cell stays empty, unlike the level change before it.
    aSub[addSub(q2, 'E', "Stand by")].nRelStartTime = -2;
    // The cue is changed through the index addCue returns, and gnLastCue still names it when its
    // note is added on the next line.
    aCue[addCue("Q3", "Cut scene", "p3")].bEnabled = false;
    addSub(gnLastCue, 'N', "Cut");
    aCue[addCue("Q4", "Skipped", "p3")].nCueState = JIX_CUE_STATE_IGNORED;
    addSub(gnLastCue, 'N', "Skip");
    // This cue is left out of the report until the operating mode shows hidden cues.
    aCue[addCue("Q5", "Hidden", "p4")].nHideCueOpt = 2;
    addSub(gnLastCue, 'N', "Hid");
    const int h1 = addCue("H1", "Thunderclap", "");
    aCue[h1].nActivationMethod = JIX_ACT_HK_TRIGGER;
    aCue[h1].bHotkey = true;
    aCue[h1].sHotkey = "F3";
    addFile(addSub(h1, 'F', "Clap"), "/show/Clap.wav", "Front", 1000);
    addSub(addCue("Q6", "Curtain", "p9"), 'N', "Curtain");
  }

  // ---- The window.
  static void open(int nParent = WMN) {
    // The parent is made once and kept, so opening twice from the same number finds the same
    // window.
    if (!guiIsWindow(nParent)) guiOpenWindow(nParent, 0, 0, 200, 100, "parent", GUI_WINDOW_INVISIBLE);
    WPR_Form_Show(nParent, 1);
  }
  static void pump() {
    // Handles what is queued without waiting. The limit of 50 events keeps a stream of events that
    // never dries up from hanging the test.
    tyGuiEvent ev;
    for (int i = 0; i < 50 && guiWaitEvent(0, ev) != GUI_EVENT_NONE; ++i) WPR_EventHandler(ev);
  }
  static void click(int nGadget) {
    // The click goes through the event queue, so pump() must run before the result can be read.
    guiInjectClick(nGadget, 4, 4);
    pump();
  }
  static void menu(int nItem) {
    // The menu event is handed straight to the window's handler, so nothing has to be pumped
    // afterwards.
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = WPR;
    ev.menu = nItem;
    WPR_EventHandler(ev);
  }
  static int box(char cLetter) {
    // The boxes stand in the order of JIX_SUB_TYPE_LETTERS, so a letter's position there is its
    // box's index. The letter must occur in that string, as a failed search is not caught.
    return gWPR.checkBoxes()[std::string(JIX_SUB_TYPE_LETTERS).find(cLetter)];
  }
  // The grid's column nCol, row by row.
  static Lines column(int nCol) {
    Lines a;
    for (int r = 0; r < guiCountGadgetItems(gWPR.grdCuePrint); ++r)
      a.push_back(guiGetGadgetItemText(gWPR.grdCuePrint, r, nCol));
    return a;
  }
  // Prints the report into a PDF among the artefacts (for a person to look
  // at) and reads each page's text back.
  static Lines printedPages(const std::string& sName) {
    const std::string pdf = jixtest::artefactDir() + "/" + sName;
    // The PDF has to be named before printing starts, since the print call itself takes no target.
    guiPrintIntoPdf(pdf);
    WPR_printCueList();
    const std::string sInfo = jixtest::commandOutput("pdfinfo '" + pdf + "'");
    const size_t nAt = sInfo.find("Pages:");
    // The 6 skips the word "Pages:" and atoi skips the blanks after it. If pdfinfo gives no such
    // line the count is 0, the list comes back empty and the caller's size check fails.
    const int nPages = nAt == std::string::npos ? 0 : std::atoi(sInfo.c_str() + nAt + 6);
    Lines a;
    // Pages are read one at a time so that footers and headings can be checked per page.
    for (int n = 1; n <= nPages; ++n)
      a.push_back(jixtest::commandOutput("pdftotext -layout -f " + std::to_string(n) + " -l " + std::to_string(n) +
                                         " '" + pdf + "' -"));
    return a;
  }
  // The operator drags the heading whose middle is at x to the left edge.
  static void dragHeadingToLeftEdge(int x) {
    const int nGrid = gWPR.grdCuePrint, y = getGridHeaderHeight(nGrid) / 2;
    guiInjectMouse(nGrid, GUI_INJECT_PRESS, x, y, GUI_BUTTON_LEFT);
    // The pointer moves left in steps of 14 and never goes below 4. From 210 it passes 200, 186
    // and so on down to 4, where the button is released.
    for (int nAt = x - 10; nAt >= 4; nAt -= 14) guiInjectDrag(nGrid, nAt, y, GUI_BUTTON_LEFT);
    guiInjectMouse(nGrid, GUI_INJECT_RELEASE, 4, y, GUI_BUTTON_LEFT);
    pump();
  }
  static Lines titles() {
    Lines a;
    // The headings come from the report text rather than the grid, so they are in the order the
    // operator sees, also after a drag.
    for (const std::string& s : splitAt(splitAt(WPR_reportText(), '\r')[0], '\t')) a.push_back(s);
    return a;
  }
};

TEST_F(PrintCueList, ANewInstallationCopiesEveryReportedCueAsTabSeparatedLines) {
  open();
  ASSERT_TRUE(guiIsWindow(WPR));
  EXPECT_EQ(guiGetGadgetText(gWPR.txtCueListTitle), "The Tempest");
  for (int n : gWPR.checkBoxes()) EXPECT_EQ(guiGetGadgetState(n), 1);
  // The clipboard is emptied first, so text left from before cannot make the comparison pass.
  guiSetClipboardText("");
  click(gWPR.cmdCopy);
  EXPECT_EQ(boxes.take(), "Print Cue List\tCue List copied to the clipboard\n");
  // The lengths come from the program's own formatter, so the test fixes which duration lands in
  // which row, not how a time is written.
  const std::string sLen = timeToStringBWZ(65250, 65250), sRain = timeToStringBWZ(4000, 4000),
                    sClap = timeToStringBWZ(1000, 1000);
  // A cue with one sub-cue shares a row with it, while Q2 gets a header row and then <1> to <3>.
  // The disabled, ignored and hidden cues are absent. Empty cells keep their tabs, so each line
  // has seven.
  const std::string sExpected =
      "Cue\tPage\tDescription\tCue Type\tActivation\tFile / Info\tLength\tDevice\r\n"
      "Q1\tp1\tOpening storm\tAudio File\tManual\tThunder.wav\t" + sLen + "\tFront\r\n"
      "Q2\tp2\tShipwreck\t\tManual\t\t\t\r\n"
      "<1>\t\tRain\tAudio File\t\tRain.wav\t" + sRain + "\tRear\r\n"
      "<2>\t\tRain down\tLevel Change\trel " + timeToString(2500, 2500, false) + "\tChange level/pan of\t\t\r\n"
      "<3>\t\tStand by\tMemo\t\t\t\t\r\n"
      "H1\t\tThunderclap\tAudio File\tHKey(trig) F3\tClap.wav\t" + sClap + "\tFront\r\n"
      "Q6\tp9\tCurtain\tNote\tManual\t\t\t\r\n";
  EXPECT_EQ(guiGetClipboardText(), sExpected);
}

TEST_F(PrintCueList, TheChoicesDecideWhichCuesAndSubCuesAreReported) {
  const struct {
    const char* sWhat;
    // Functions rather than gadget numbers, because the numbers are not known until open() has
    // built the window.
    std::vector<int (*)()> aUntick;
    bool bShowHidden;
    Lines aCueColumn;
  } aCase[] = {
      {"sub-cues left out: one row per cue, the first sub-cue's", {[] { return gWPR.chkIncludeSubCues; }}, false,
       {"Q1", "Q2", "H1", "Q6"}},
      {"hotkey cues left out", {[] { return gWPR.chkIncludeHotkeys; }}, false, {"Q1", "Q2", "<1>", "<2>", "<3>", "Q6"}},
      {"audio files left out: Q2 keeps its header", {[] { return box('F'); }}, false, {"Q2", "<2>", "<3>", "Q6"}},
      {"audio files and sub-cues left out: Q2's first is a file",
       {[] { return box('F'); }, [] { return gWPR.chkIncludeSubCues; }}, false, {"Q6"}},
      {"the mode shows hidden cues", {}, true, {"Q1", "Q2", "<1>", "<2>", "<3>", "Q5", "H1", "Q6"}},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    // The mode is set before the window opens, so the first load of the rows already follows it.
    gaOperModeOptions[0].bShowHiddenCues = c.bShowHidden;
    open();
    for (auto fn : c.aUntick) click(fn());
    EXPECT_EQ(column(0), c.aCueColumn);
    // Choices are kept when the window closes, so everything is ticked again for the next case.
    click(gWPR.cmdSelectAll);
    WPR_Form_Unload();
  }
  open();
  gaOperModeOptions[0].bShowHiddenCues = false;
  // The last case left hidden cues shown. With that switched off, selecting all loads the rows
  // afresh, and leaving out sub-cues then gives Q1, Q2, H1 and Q6.
  WPR_cmdSelectAll_Click();
  click(gWPR.chkIncludeSubCues);
  ASSERT_EQ(column(0).size(), 4u);
  EXPECT_EQ(guiGetGadgetItemText(gWPR.grdCuePrint, 1, 5), "Rain.wav") << "Q2's row has its first sub-cue's file";
  EXPECT_EQ(guiGetGadgetItemText(gWPR.grdCuePrint, 1, 3), "Audio File");
  EXPECT_EQ(guiGetGadgetItemText(gWPR.grdCuePrint, 1, 7), "Rear");
  click(gWPR.cmdClearAll);
  EXPECT_EQ(guiCountGadgetItems(gWPR.grdCuePrint), 0);
  EXPECT_EQ(WPR_reportText(), "Cue\tPage\tDescription\tCue Type\tActivation\tFile / Info\tLength\tDevice\r\n");
}

TEST_F(PrintCueList, ColumnsChosenFromTheMenuGoLastAndRevertRestoresTheOpeningLayout) {
  // Each entry is a column's key, width and position. Columns that are not named, such as the
  // page, start hidden.
  grPrintOptions.sPrintGridColLayout = "CU:60:0;DE:200:1";
  open();
  EXPECT_EQ(titles(), (Lines{"Cue", "Description"}));
  EXPECT_TRUE(guiGetMenuItemState(WPR_mnuWindowMenu, WPR_mnuColDE));
  EXPECT_FALSE(guiGetMenuItemState(WPR_mnuWindowMenu, WPR_mnuColPG));
  EXPECT_EQ(guiColumnWidth(gWPR.grdCuePrint, 1), 200);

  menu(WPR_mnuColPG);
  menu(WPR_mnuColCU);
  EXPECT_EQ(titles(), (Lines{"Description", "Page"}));
  EXPECT_FALSE(guiGetMenuItemState(WPR_mnuWindowMenu, WPR_mnuColCU));
  // A column shown again goes to the end instead of back to its old place in front.
  menu(WPR_mnuColCU);
  EXPECT_EQ(titles(), (Lines{"Description", "Page", "Cue"}));
  EXPECT_EQ(column(2)[0], "Q1") << "the cells follow their columns";
  EXPECT_EQ(column(1)[0], "p1");
  menu(WPR_mnuColMC);
  EXPECT_EQ(titles().back(), "MIDI Cue #");
  menu(WPR_mnuColMC);

  menu(WPR_mnuColRevert);
  EXPECT_EQ(titles(), (Lines{"Cue", "Description"}));
  EXPECT_EQ(guiColumnWidth(gWPR.grdCuePrint, 0), 60);
  menu(WPR_mnuColDefaults);
  EXPECT_EQ(titles(), (Lines{"Cue", "Page", "Description", "Cue Type", "Activation", "File / Info", "Length", "Device"}));
  EXPECT_TRUE(guiGetMenuItemState(WPR_mnuWindowMenu, WPR_mnuColSD));
  EXPECT_FALSE(guiGetMenuItemState(WPR_mnuWindowMenu, WPR_mnuColWR));

  // Two columns and one row: two lines of one tab each.
  WPR_Form_Unload();
  grPrintOptions.sPrintGridColLayout = "CU:60:0;PG:50:1";
  open();
  // With all types cleared, the two boxes are set by hand and the grid is loaded explicitly. Of
  // the four notes in the production only Q6 is neither disabled, ignored nor hidden.
  WPR_cmdClearAll_Click();
  guiSetGadgetState(box('N'), 1);
  guiSetGadgetState(gWPR.chkIncludeSubCues, 1);
  WPR_loadPrintGrid();
  EXPECT_EQ(WPR_reportText(), "Cue\tPage\r\nQ6\tp9\r\n");
}

TEST_F(PrintCueList, AHeaderDraggedOnScreenIsTheOrderCopiedAndKept) {
  grPrintOptions.sPrintGridColLayout = "CU:60:0;PG:50:1;DE:200:2";
  open();
  const int nGrid = gWPR.grdCuePrint;
  // Description starts after 60 and 50 pixels and is 200 wide, so 210 is its middle.
  dragHeadingToLeftEdge(60 + 50 + 100);  // Description
  ASSERT_EQ(guiColumnOrder(nGrid), (std::vector<int>{2, 0, 1})) << "the drag moved the heading";

  // Copying also rebuilds the grid, so the dragged order becomes the columns' own order and the
  // shown order counts from 0 again.
  WPR_copyToWindowsClipboard();
  EXPECT_EQ(splitAt(guiGetClipboardText(), '\r')[0], "Description\tCue\tPage");
  EXPECT_EQ(titles(), (Lines{"Description", "Cue", "Page"}));
  EXPECT_EQ(guiColumnOrder(nGrid), (std::vector<int>{0, 1, 2})) << "rebuilt in the order shown";
  EXPECT_EQ(column(0)[0], "Opening storm");
  WPR_Form_Unload();
  // The entries stay in a fixed sequence and their last number carries the order shown, here
  // Description at 0 and Cue at 1. The 24 characters end at the minus sign of a hidden column's
  // position.
  EXPECT_EQ(grPrintOptions.sPrintGridColLayout.substr(0, 24), "CU:60:1;DE:200:0;CT:96:-")
      << grPrintOptions.sPrintGridColLayout;
}

TEST_F(PrintCueList, AColumnChosenFromTheMenuKeepsTheOrderDraggedOnScreen) {
  grPrintOptions.sPrintGridColLayout = "CU:60:0;PG:50:1;DE:200:2";
  open();
  dragHeadingToLeftEdge(60 + 50 + 100);  // Description
  ASSERT_EQ(guiColumnOrder(gWPR.grdCuePrint), (std::vector<int>{2, 0, 1})) << "the drag moved the heading";
  // Its right edge dragged 40 pixels to the right.
  const int nGrid = gWPR.grdCuePrint, y = getGridHeaderHeight(nGrid) / 2;
  // Description now stands first, so its right edge is at its width of 200.
  guiInjectMouse(nGrid, GUI_INJECT_PRESS, 200, y, GUI_BUTTON_LEFT);
  for (int x = 205; x <= 240; x += 5) guiInjectDrag(nGrid, x, y, GUI_BUTTON_LEFT);
  guiInjectMouse(nGrid, GUI_INJECT_RELEASE, 240, y, GUI_BUTTON_LEFT);
  pump();
  ASSERT_EQ(guiColumnWidth(nGrid, 2), 240) << "the drag widened the column";

  menu(WPR_mnuColMC);
  EXPECT_EQ(guiColumnWidth(nGrid, 0), 240) << "the width as dragged";
  EXPECT_EQ(titles(), (Lines{"Description", "Cue", "Page", "MIDI Cue #"})) << "shown last, after the dragged order";
  EXPECT_EQ(column(0)[0], "Opening storm") << "the cells follow their columns";
  // The new heading starts at 240 + 60 + 50 = 350; 20 pixels further is inside it whatever its
  // default width.
  dragHeadingToLeftEdge(240 + 60 + 50 + 20);  // MIDI Cue #
  menu(WPR_mnuColPG);
  EXPECT_EQ(titles(), (Lines{"MIDI Cue #", "Description", "Cue"})) << "hidden, the dragged order kept";
  WPR_Form_Unload();
  const Lines aKept = splitAt(grPrintOptions.sPrintGridColLayout, ';');
  // Shown positions count from 0 and a hidden column gets -1, but it keeps its width of 50 for
  // when it is shown again.
  for (const char* sEntry : {"CU:60:2", "DE:240:1", "PG:50:-1"})
    EXPECT_NE(std::find(aKept.begin(), aKept.end(), sEntry), aKept.end()) << sEntry << " in "
                                                                         << grPrintOptions.sPrintGridColLayout;
  // The default width of this column is not fixed here, so its entry is found by key and only the
  // position after the last colon is compared.
  const auto mc = std::find_if(aKept.begin(), aKept.end(), [](const std::string& e) { return e.rfind("MC:", 0) == 0; });
  ASSERT_NE(mc, aKept.end());
  EXPECT_EQ(mc->substr(mc->rfind(':')), ":0") << *mc;
}

TEST_F(PrintCueList, AHiddenColumnStoredWithoutAWidthIsShownFromTheMenuAtItsDefaultWidth) {
  constexpr int kMC = 8;
  // A hidden column's stored width (none, as the main cue list's layout
  // writes a hidden column, or 0), and the width it is shown at.
  const struct {
    const char* sWidth;
    bool bDefault;
  } aCase[] = {{"", true}, {"0", true}, {"150", false}};
  for (const auto& c : aCase) {
    SCOPED_TRACE(std::string("stored width \"") + c.sWidth + "\"");
    grPrintOptions.sPrintGridColLayout = std::string("CU:60:0;MC:") + c.sWidth + ":-1";
    open();
    menu(WPR_mnuColMC);
    ASSERT_EQ(titles(), (Lines{"Cue", "MIDI Cue #"}));
    const int nDefault = grPrintGridInfo.aCol[kMC].nDefWidth;
    // Without this a default width of 0 would let the first two cases pass with a column nobody
    // can see.
    ASSERT_GT(nDefault, 0);
    EXPECT_EQ(guiColumnWidth(gWPR.grdCuePrint, 1), c.bDefault ? nDefault : 150);
    WPR_Form_Unload();
  }
}

TEST_F(PrintCueList, ThePrintGroupIsSavedOnClosingAndReadBackAtStartUp) {
  grPrintOptions.sPrintGridColLayout = "CU:60:0;DE:200:1;PG:50:2";
  open();
  click(box('A'));
  click(box('U'));
  click(gWPR.chkIncludeHotkeys);
  menu(WPR_mnuColDE);
  click(gWPR.cmdClose);
  EXPECT_FALSE(guiIsWindow(WPR));
  const std::string sPrefs = jixtest::readFile(prefsFilePath());
  EXPECT_NE(sPrefs.find("[Print]"), std::string::npos) << sPrefs;
  // The letters saved are those still ticked, so A and U are missing from the list.
  for (const char* sLine : {"CueTypes = EFGIJKLMNPQRST", "IncludeHotkeys = 0", "IncludeSubCues = 1"})
    EXPECT_TRUE(hasLine(sPrefs, sLine)) << sLine << "\n" << sPrefs;

  // The options are wiped before loading, so what is checked next can only have come from the
  // saved preferences.
  grPrintOptions = tyPrintOptions{};
  loadPrefsPart1();
  loadPrefsPart2();
  buildProduction();
  // Fourteen letters were saved and two cleared, so the flags run from 0 for A to 15 for U.
  EXPECT_FALSE(grPrintOptions.bIncludeSubType[0]);
  EXPECT_TRUE(grPrintOptions.bIncludeSubType[1]);
  EXPECT_FALSE(grPrintOptions.bIncludeSubType[15]);
  EXPECT_FALSE(grPrintOptions.bIncludeHotkeys);
  EXPECT_TRUE(grPrintOptions.bIncludeSubCues);
  open();
  EXPECT_EQ(titles(), (Lines{"Cue", "Page"})) << grPrintOptions.sPrintGridColLayout;
  EXPECT_EQ(guiColumnWidth(gWPR.grdCuePrint, 1), 50);
  EXPECT_EQ(guiGetGadgetState(box('A')), 0);
  EXPECT_EQ(guiGetGadgetState(gWPR.chkIncludeHotkeys), 0);
  // H1 is missing because the hotkey choice was read back as off.
  EXPECT_EQ(column(0), (Lines{"Q1", "Q2", "<1>", "<2>", "<3>", "Q6"}));

  // Every type cleared is saved as an empty text.
  click(gWPR.cmdClearAll);
  WPR_Form_Unload();
  EXPECT_TRUE(hasLine(jixtest::readFile(prefsFilePath()), "CueTypes = ")) << jixtest::readFile(prefsFilePath());
}

TEST_F(PrintCueList, APrintedReportIsPagedWithFootersAndHeadingsOnTheFirstPage) {
  open();
  const Lines aShort = printedPages("print-cue-list-short.pdf");
  ASSERT_EQ(aShort.size(), 1u) << "seven rows fit one page";
  for (const char* s : {"The Tempest", "File / Info", "Opening storm", "Curtain", "Page 1"})
    EXPECT_NE(aShort[0].find(s), std::string::npos) << s << "\n" << aShort[0];
  WPR_Form_Unload();

  // Ninety more cues, one with a description far wider than its column.
  const std::string sLong(300, 'x');
  // The 90 notes take one row each, which with the 7 rows of the production makes 97.
  for (int i = 0; i < 90; ++i)
    addSub(addCue("N" + std::to_string(i + 1), i == 0 ? sLong : "Row " + std::to_string(i + 1), ""), 'N', "");
  open();
  const Lines aLong = printedPages("print-cue-list.pdf");
  ASSERT_GE(aLong.size(), 2u) << "ninety-seven rows do not fit one page";
  for (size_t n = 1; n <= aLong.size(); ++n) {
    SCOPED_TRACE(n);
    const std::string& sPage = aLong[n - 1];
    EXPECT_NE(sPage.find("Page " + std::to_string(n)), std::string::npos) << sPage;
    // A page must not carry the next page's footer, which would mean two pages' text had been read
    // as one.
    EXPECT_EQ(sPage.find("Page " + std::to_string(n + 1)), std::string::npos);
    EXPECT_EQ(sPage.find("File / Info") != std::string::npos, n == 1) << "headings on the first page only";
    EXPECT_EQ(sPage.find("The Tempest") != std::string::npos, n == 1) << "the title on the first page only";
  }
  EXPECT_EQ(aLong[0].find(sLong), std::string::npos) << "the long description is cut";
  EXPECT_NE(aLong[0].find("xxx..."), std::string::npos) << aLong[0];
  EXPECT_NE(aLong.back().find("Row 90"), std::string::npos) << aLong.back();
}

TEST_F(PrintCueList, ATitleTypedByTheOperatorIsKeptThroughReloadsAndPrinted) {
  open();
  ASSERT_EQ(guiGetGadgetText(gWPR.txtCueListTitle), "The Tempest");
  const int nTitle = gWPR.txtCueListTitle;
  guiSetActiveGadget(nTitle);
  // Ctrl+A selects the production's title, so the typed text replaces it instead of being added to
  // it.
  guiInjectKey(nTitle, 'A', true, GUI_MOD_CTRL);
  guiInjectKey(nTitle, 'A', false, GUI_MOD_CTRL);
  guiInjectText(nTitle, "Act One Sound Plot");
  pump();
  ASSERT_EQ(guiGetGadgetText(nTitle), "Act One Sound Plot");
  // Rows reloaded by a type box and by a column chosen from the menu.
  click(box('N'));
  menu(WPR_mnuColWR);
  EXPECT_EQ(guiGetGadgetText(nTitle), "Act One Sound Plot");
  const Lines aPages = printedPages("print-cue-list-typed-title.pdf");
  ASSERT_EQ(aPages.size(), 1u);
  EXPECT_NE(aPages[0].find("Act One Sound Plot"), std::string::npos) << aPages[0];
  EXPECT_EQ(aPages[0].find("The Tempest"), std::string::npos) << aPages[0];
  EXPECT_EQ(guiGetGadgetText(nTitle), "Act One Sound Plot");
  WPR_Form_Unload();
  // The next opening starts from the production's title again.
  open();
  EXPECT_EQ(guiGetGadgetText(gWPR.txtCueListTitle), "The Tempest");
}

TEST_F(PrintCueList, TheLayoutStandsAsDrawnAndIsBuiltOncePerParent) {
  // Tool tips are switched on before the window is built, as the copy button's tip is compared
  // below.
  gbShowToolTips = true;
  open(WMN);
  EXPECT_EQ(guiGetWindowTitle(WPR), "Print Cue List");
  EXPECT_EQ(guiWindowWidth(WPR), 750);
  EXPECT_EQ(guiWindowHeight(WPR), 480);
  EXPECT_EQ(gaWindowProps[WPR].sFormName, "WPR(fmPrintCueList)");
  const struct {
    int nGadget, x, y, w, h;
  } aPlace[] = {
      {gWPR.txtCueListTitle, 136, 4, 413, 21}, {gWPR.cntCueSel, 10, 30, 730, 106},
      {gWPR.chkE, 346, 36, 114, 17},           {gWPR.chkR, 346, 54, 114, 17},
      {gWPR.chkIncludeHotkeys, 131, 80, 150, 17}, {gWPR.chkIncludeSubCues, 281, 80, 150, 17},
      {gWPR.cmdSelectAll, 431, 80, 81, 23},    {gWPR.cmdClearAll, 512, 80, 81, 23},
      {gWPR.grdCuePrint, 10, 136, 730, 286},   {gWPR.cmdCopy, 166, 430, 166, 23},
      {gWPR.cmdPrint, 343, 430, 73, 23},       {gWPR.cmdClose, 427, 430, 73, 23},
      {gWPR.cmdHelp, 511, 430, 73, 23},
  };
  for (const auto& p : aPlace) {
    SCOPED_TRACE(getGadgetName(p.nGadget));
    EXPECT_EQ(guiGadgetX(p.nGadget), p.x);
    EXPECT_EQ(guiGadgetY(p.nGadget), p.y);
    EXPECT_EQ(guiGadgetWidth(p.nGadget), p.w);
    EXPECT_EQ(guiGadgetHeight(p.nGadget), p.h);
  }
  // The first row's last caption is too long for the row's 114-pixel places
  // in the tests' face: the row is laid out by its captions, each whole, side
  // by side, within the frame.
  int nRight = 0;
  // nRight carries the right edge of the previous box, so each box has to start at or after it.
  for (const int n : {gWPR.chkF, gWPR.chkA, gWPR.chkI, gWPR.chkK, gWPR.chkL, gWPR.chkS}) {
    SCOPED_TRACE(getGadgetName(n));
    EXPECT_EQ(guiGadgetY(n), 18);
    EXPECT_GE(guiGadgetX(n), nRight);
    EXPECT_EQ(guiGadgetWidth(n), guiGadgetRequiredWidth(n));
    nRight = guiGadgetX(n) + guiGadgetWidth(n);
  }
  EXPECT_EQ(guiGadgetX(gWPR.chkF), 4);
  // The frame is 730 wide and the first box starts at 4, so 726 leaves the same margin on the
  // right.
  EXPECT_LE(nRight, 726) << "the last of a row fits its caption inside the frame";
  EXPECT_EQ(guiGetGadgetText(gWPR.chkS), "SFR (Stop/Fade/Release)");
  EXPECT_EQ(guiGetGadgetText(gWPR.chkIncludeSubCues), "Include Sub-Cues");
  EXPECT_EQ(guiGetGadgetToolTip(gWPR.cmdCopy), "Copy to the clipboard for pasting into a spreadsheet or other programs");
  EXPECT_EQ(guiColumnCount(gWPR.grdCuePrint), 8);
  // Seven rows are Q1, Q2 with its three sub-cues, H1 and Q6.
  EXPECT_EQ(guiCountGadgetItems(gWPR.grdCuePrint), 7);
  EXPECT_TRUE(guiSaveWindowPNG(WPR, jixtest::artefactDir() + "/print-cue-list.png"));

  const int nGrid = gWPR.grdCuePrint;
  open(WMN);
  EXPECT_EQ(gWPR.grdCuePrint, nGrid) << "opened again from the same parent: not built again";
  open(WET);
  EXPECT_NE(gWPR.grdCuePrint, nGrid) << "from the editor: built anew";
  EXPECT_EQ(gaWindowProps[WPR].nParentWindowNo, WET);
}

}  // namespace
