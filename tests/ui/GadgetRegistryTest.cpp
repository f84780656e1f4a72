// The gadget registry: numbers, names, indexes, event numbers, containers,
// and the program error report for bad numbers.
#include "UiTestEnv.h"

#include "platform/gui/Gui.h"
#include "startup/CommandLine.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Number of the window the fixture opens for each test; WTST + 1 serves as a second window where a
// test needs one.
constexpr int WTST = 20;

// Gives each test an invisible window that is already registered, so that the jix...Gadget calls
// have a window and a window code to record. Gadget numbers are not set back between tests in one
// process, which is why the tests compare with the numbers returned to them and not with literals.
class Registry : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(WTST, 0, 0, 400, 300, "Registry", GUI_WINDOW_INVISIBLE));
    // Registering comes after opening. The part before the bracket, "WTS", becomes the window code
    // stored in gadget records and used in their paths.
    registerWindow(WTST, "WTS(fmTest)");
  }
  void TearDown() override { jixCloseWindow(WTST); }
  // Gadget numbers start at 4097, so taking off 4096 gives the table index: 4097 is entry 1. There
  // is no range check here, so pass in just numbers the registry has handed out. Don't hold the
  // reference while adding gadgets, because the table grows and its entries may move.
  static const tyGadgetProps& rec(int n) { return gaGadgetProps[n - 4096]; }
};

}  // namespace

// Literal numbers can be expected here because the test skips itself unless the last number is
// still 4096, the value before any gadget exists.
TEST_F(Registry, FirstGadgetIs4097AndNumbersRise) {
  // Each test runs in its own process under CTest; run alone, others may come first.
  if (gnLastGadgetNo != 4096) GTEST_SKIP() << "gadgets were registered before this test";
  const int a = jixTextGadget(0, 0, 50, 20, "a", 0, "lblA");
  EXPECT_EQ(a, 4097);
  EXPECT_EQ(getGadgetPropsIndex("test", 4097), 1);
  EXPECT_EQ(getGadgetPropsIndex("test", 4096), 0);
  jixCloseWindow(WTST);
  // The first window is closed before the second opens, which shows that closing a window does not
  // give its gadget numbers back: the next one is 4098, not 4097 again.
  ASSERT_TRUE(guiOpenWindow(WTST + 1, 0, 0, 100, 100, "Other", GUI_WINDOW_INVISIBLE));
  registerWindow(WTST + 1, "WTT(fmOther)");
  EXPECT_EQ(jixTextGadget(0, 0, 50, 20, "b", 0, "lblB"), 4098) << "whatever window it belongs to";
  jixCloseWindow(WTST + 1);
  // The number of a gadget whose window was closed can still be asked about; it answers -1 for the
  // window and raises no program error.
  EXPECT_EQ(getWindowNo(a), -1);
}

// Checks what one creation call leaves in the record, then how the type and the colour permission
// depend on the kind of gadget and its flags.
TEST_F(Registry, RecordFields) {
  const int n = jixStringGadget(5, 6, 70, 21, "x", 0, "txtName");
  const tyGadgetProps& r = rec(n);
  EXPECT_EQ(r.sName, "txtName");
  EXPECT_EQ(r.sBaseName, "txtName");
  EXPECT_EQ(r.nGType, JIX_GTYPE_STRING);
  EXPECT_EQ(r.nWindowNo, WTST);
  EXPECT_EQ(r.sWindowCode, "WTS");
  EXPECT_EQ(r.sPath, "WTS\\txtName");
  EXPECT_EQ(r.nGadgetNoForEvHdlr, n);
  EXPECT_EQ(r.bVisible, 1);
  EXPECT_EQ(r.bEnabled, 1);
  EXPECT_EQ(r.nOwnFrontColor, -1);
  EXPECT_EQ(r.nOwnBackColor, -1);
  EXPECT_EQ(r.nOrigX, 5);
  EXPECT_EQ(r.nOrigHeight, 21);
  // The next free x position is x plus width, 5 + 70 = 75. It has to be read before another gadget
  // is made, since the following calls have positions of their own.
  EXPECT_EQ(gnNextX, 75);
  EXPECT_EQ(rec(jixStringGadget(0, 0, 10, 10, "", JIX_STRING_READONLY, "txtRO")).nGType, JIX_GTYPE_STRING_READONLY);
  EXPECT_EQ(rec(jixTextGadget(0, 0, 10, 10, "", 0, "lbl")).bAllowEditorColors, 1);
  EXPECT_EQ(rec(jixButtonGadget(0, 0, 10, 10, "", 0, "btn")).bAllowEditorColors, 0);
}

// Elements of a gadget array share the event number of element 0, so one handler number covers the
// whole array. Element 0 is made first here, so that the later elements find it.
TEST_F(Registry, NamesIndexesAndEventNumbers) {
  const int a0 = jixTextGadget(0, 0, 10, 10, "", 0, "txtLevel[0]");
  const int a1 = jixTextGadget(0, 0, 10, 10, "", 0, "txtLevel[1]");
  const int a2 = jixTextGadget(0, 0, 10, 10, "", 0, "txtLevel[2]");
  EXPECT_EQ(rec(a0).nGadgetNoForEvHdlr, a0);
  EXPECT_EQ(rec(a1).nGadgetNoForEvHdlr, a0);
  EXPECT_EQ(rec(a2).nGadgetNoForEvHdlr, a0);
  EXPECT_EQ(getGadgetArrayIndex(a2), 2);
  EXPECT_EQ(rec(a2).sBaseName, "txtLevel");

  const int lone = jixTextGadget(0, 0, 10, 10, "", 0, "txtLone[2]");
  EXPECT_EQ(rec(lone).nGadgetNoForEvHdlr, lone) << "no index-0 partner";

  // The base name ends at the first round or square bracket. An index that is missing, negative or
  // not a number reads as 0, so "neg[-3]" gives "neg" and 0.
  struct Case { const char* name; const char* base; int index; };
  const Case cases[] = {
      {"row(5)", "row", 5}, {"row[5]", "row", 5}, {"open[", "open", 0},
      {"neg[-3]", "neg", 0}, {"word[x]", "word", 0}, {"plain", "plain", 0},
  };
  for (const Case& c : cases) {
    const int n = jixTextGadget(0, 0, 10, 10, "", 0, c.name);
    EXPECT_EQ(rec(n).sBaseName, c.base) << c.name;
    EXPECT_EQ(rec(n).nArrayIndex, c.index) << c.name;
  }

  // 3505 lies below the gadget range and so cannot be a gadget. Such a number is kept for a name
  // with an index and replaced by the gadget's own number for a name without one.
  const int fixed = jixTextGadget(0, 0, 10, 10, "", 0, "txtCol[1]", 3505);
  EXPECT_EQ(rec(fixed).nGadgetNoForEvHdlr, 3505) << "fixed row numbers kept for indexed names";
  const int plain = jixTextGadget(0, 0, 10, 10, "", 0, "txtCol", 3505);
  EXPECT_EQ(rec(plain).nGadgetNoForEvHdlr, plain) << "not for unindexed ones";
  // For a name without an index, the number of a registered gadget is accepted as the event
  // number.
  const int shared = jixTextGadget(0, 0, 10, 10, "", 0, "txtShared", a0);
  EXPECT_EQ(rec(shared).nGadgetNoForEvHdlr, a0);
  const int unknown = jixTextGadget(0, 0, 10, 10, "", 0, "txtShared2", gnLastGadgetNo + 50);
  EXPECT_EQ(rec(unknown).nGadgetNoForEvHdlr, unknown) << "a number that is no control";
  // The setter takes the number as given: the result is a1, although a1 itself reports its events
  // under a0.
  setGadgetNoForEvHdlr(unknown, a1);
  EXPECT_EQ(rec(unknown).nGadgetNoForEvHdlr, a1);
}

// Fills the table up to its first limit by number, so it works from any starting point below 5097;
// beyond that the first growth has already happened.
TEST_F(Registry, TableGrowsBy200) {
  if (gnLastGadgetNo >= 5097) GTEST_SKIP() << "the table grew before this test";
  while (gnLastGadgetNo < 5096) newGadget("g", 0, 0, 1, 1, 0, 0);
  // Gadget 5096 has index 5096 - 4096 = 1000, and entry 0 is not used by a gadget, hence 1001
  // entries.
  EXPECT_EQ(gaGadgetProps.size(), 1001u) << "1000 gadgets fit the first table";
  // Index 1001 no longer fits. The table is then made to reach 200 past the index needed, 1001 +
  // 200 = 1201, which is 1202 entries.
  EXPECT_EQ(newGadget("g", 0, 0, 1, 1, 0, 0), 5097);
  EXPECT_EQ(gaGadgetProps.size(), 1202u) << "last index 1201";
}

TEST_F(Registry, ContainerLevels) {
  // Creating a container opens it for the gadgets that follow. A container's own record holds the
  // level it was made at, so the inner one is at level 1 and its label at level 2.
  const int area = jixScrollAreaGadget(0, 0, 200, 200, 400, 400, 10, 0, "scaArea");
  const int cnt = jixContainerGadget(0, 0, 100, 100, 0, "cntInner");
  const int inner = jixTextGadget(0, 0, 10, 10, "", 0, "lblInner");
  EXPECT_EQ(rec(cnt).nContainerLevel, 1);
  EXPECT_EQ(rec(cnt).nContainerGadgetNo, area);
  EXPECT_EQ(rec(inner).nContainerLevel, 2);
  EXPECT_EQ(rec(inner).nContainerGadgetNo, cnt);
  // Two containers are open, so two closes are needed to get back to level 0, where the container
  // number is 0 as well.
  jixCloseGadgetList();
  jixCloseGadgetList();
  const int after = jixTextGadget(0, 0, 10, 10, "", 0, "lblAfter");
  EXPECT_EQ(rec(after).nContainerLevel, 0);
  EXPECT_EQ(rec(after).nContainerGadgetNo, 0);
  // Nesting does not hide the window: a gadget two containers deep still reports the window it is
  // in.
  EXPECT_EQ(guiGadgetWindow(inner), WTST);

  // Registering a window resets the level even with a container left open.
  jixContainerGadget(0, 0, 100, 100, 0, "cntLeftOpen");
  registerWindow(WTST, "WTS(fmTest)");
  EXPECT_EQ(rec(jixTextGadget(0, 0, 10, 10, "", 0, "lbl")).nContainerLevel, 0);
}

TEST_F(Registry, SplitterBecomesItsChildrensContainer) {
  const int a = jixListViewGadget(0, 0, 100, 50, 0, "lstA");
  const int b = jixListViewGadget(0, 0, 100, 50, 0, "lstB");
  // The two lists exist before the splitter and were recorded without it, so creating the splitter
  // has to go back and change their records.
  const int s = jixSplitterGadget(0, 0, 200, 150, a, b, 0, "splAB");
  EXPECT_EQ(rec(a).nContainerGadgetNo, s);
  EXPECT_EQ(rec(b).nContainerGadgetNo, s);
}

// A gadget built for an editor panel is named by that panel's code, which
// the panel's number alone gives.
TEST_F(Registry, EditorPanelPath) {
  struct Case {
    int nPanel;
    const char* sCode;
  };
  for (const Case& c : {Case{1000, "WEP"}, Case{1005, "WQG"}, Case{1016, "WQU"}}) {
    SCOPED_TRACE(c.nPanel);
    // The panel number counts at the moment a gadget is created. It goes back to 0 straight
    // afterwards, so that no later gadget is named by this panel.
    gnCurrentEditorPanelNo = c.nPanel;
    const int n = jixTextGadget(0, 0, 10, 10, "", 0, "lblCue");
    gnCurrentEditorPanelNo = 0;
    // The panel code takes the place of the window code in the path, "WEP\lblCue", while the
    // procedure name puts the window in front again: "proc[#WTS\WEP\lblCue]".
    EXPECT_EQ(rec(n).sPath, std::string(c.sCode) + "\\lblCue");
    EXPECT_EQ(buildGadgetProcName("proc", n), "proc[#WTS\\" + std::string(c.sCode) + "\\lblCue]");
  }
}

// Zero, negative numbers and numbers past the last gadget give an empty name and no error. This
// does not hold for 1 to 4095, which end the program.
TEST_F(Registry, NameServices) {
  const int n = jixButtonGadget(0, 0, 10, 10, "", 0, "btnGo");
  EXPECT_EQ(getGadgetName(n), "btnGo");
  EXPECT_EQ(getGadgetName(0), "");
  EXPECT_EQ(getGadgetName(-5), "");
  EXPECT_EQ(getGadgetName(gnLastGadgetNo + 1), "");
  EXPECT_EQ(buildGadgetProcName("doIt", n), "doIt[#WTS\\btnGo]");
  EXPECT_EQ(buildGadgetProcName("doIt", 0), "doIt");
  // Without a name there is no path worth showing, so the number itself goes in the brackets.
  const int unnamed = jixButtonGadget(0, 0, 10, 10, "", 0, "");
  EXPECT_EQ(buildGadgetProcName("doIt", unnamed), "doIt[" + std::to_string(unnamed) + "]");
  setGType(n, JIX_GTYPE_STRING_NO_SELECT);
  EXPECT_EQ(getGType("t", n), JIX_GTYPE_STRING_NO_SELECT);
}

TEST_F(Registry, AddGadgetItemKeepsData) {
  const int c = jixComboBoxGadget(0, 0, 100, 21, 0, "cboX");
  jixAddGadgetItem(c, "one", 11);
  jixAddGadgetItem(c, "two", 22);
  EXPECT_EQ(guiCountGadgetItems(c), 2);
  EXPECT_EQ(guiGetGadgetItemData(c, 1), 22);
}

// In these tests the end of the program arrives as a ProgramEnded exception, so the test can carry
// on and read the report that BoxLog collected.
TEST_F(Registry, BadNumbersEndTheProgramWithTheReport) {
  BoxLog log;
  struct Case { int number; int code; const char* message; };
  const Case cases[] = {
      {0, 1, "Gadget No. not set"},
      {4095, 2, "Gadget No. out of range (4095)"},
      {gnLastGadgetNo + 1, 2, nullptr},
      {-7, 2, "Gadget No. out of range (-7)"},
  };
  for (const Case& c : cases) {
    try {
      getGadgetName(4000) ;  // 1 to 4095 is checked by getGadgetName too
      FAIL() << "getGadgetName(4000) returned";
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.exitCode, JIX_EXIT_FATAL_ERROR);  // a program error never ends as a success
    }
    try {
      setGType(c.number, 1);
      FAIL() << "no report for " << c.number;
    } catch (const ProgramEnded&) {
    }
    const std::string t = log.text();
    // The line break in the search text ends the number, so code 2 cannot be found inside a code
    // such as 20.
    EXPECT_NE(t.find("Error Code: " + std::to_string(c.code) + "\n"), std::string::npos) << t;
    if (c.message) {
      EXPECT_NE(t.find(std::string("Error Message:  ") + c.message + "\n"), std::string::npos) << t;
    }
    EXPECT_NE(t.find("Procedure: setGType\n"), std::string::npos) << t;
  }
}

// The two numbers passed in fill the message for the code: 4095 goes in the brackets for code 2,
// and -1 and 10 become value and max for code 6. Extra text follows after a comma. A code without
// a message still gets a full report with its number.
TEST(ErrorReport, TextsOfTheCodes) {
  const std::string r = jixErrorReportText(2, "getX", 4095, 0, "");
  EXPECT_EQ(r, "A program error was detected:\n\nError Message:  Gadget No. out of range (4095)\n"
               "Error Code: 2\nProcedure: getX\nJIX version: 11.5.3\n");
  EXPECT_NE(jixErrorReportText(6, "p", -1, 10, "aCue()").find(
                "Error Message:  Subscript out of range (value=-1, max=10), aCue()\n"),
            std::string::npos);
  const std::string r9 = jixErrorReportText(9, "p", 0, 0, "");
  EXPECT_NE(r9.find("(unhandled error code)"), std::string::npos);
  EXPECT_NE(r9.find("Error Code: 9\n"), std::string::npos);
}

TEST(ErrorReport, HidesTheSplashAndIsTitledJix11) {
  BoxLog log;
  constexpr int WSP = 44;
  ASSERT_TRUE(guiOpenWindow(WSP, 0, 0, 100, 50, "splash", GUI_WINDOW_BORDERLESS));
  // Checked first, so that the hidden state found later must come from the error handler.
  EXPECT_FALSE(guiWindowHidden(WSP));
  EXPECT_THROW(jixErrorHandler(4, "jixDrawingFont", 0, 0, ""), ProgramEnded);
  EXPECT_TRUE(guiWindowHidden(WSP));
  // rfind with position 0 tests for a prefix: the log entry begins with the box title and a tab.
  EXPECT_EQ(log.text().rfind("JIX 11\t", 0), 0u) << log.text();
  guiCloseWindow(WSP);
}

TEST(Fonts, DrawingFontChecksItsNumber) {
  BoxLog log;
  EXPECT_THROW(jixDrawingFont(0), ProgramEnded);
  EXPECT_NE(log.text().find("Font No. not set"), std::string::npos);
  EXPECT_THROW(jixDrawingFont(39), ProgramEnded);
  EXPECT_NE(log.text().find("Font No. invalid (39)"), std::string::npos);
  EXPECT_THROW(jixSetGadgetFont(4097, 0), ProgramEnded);
}

TEST(Images, NumbersStayUsedOnFailure) {
  const int before = gnLastImageNo;
  EXPECT_EQ(jixLoadImage("/nonexistent/x.png"), 0);
  EXPECT_EQ(gnLastImageNo, before) << "a missing file takes no number";
  const int img = jixCreateImage(10, 10, 24);
  EXPECT_EQ(img, before + 1);
  // A size of 0 fails, but unlike the missing file it has already used up a number: before + 1 is
  // the good image and before + 2 is lost.
  EXPECT_EQ(jixCreateImage(0, 10, 24), 0);
  EXPECT_EQ(gnLastImageNo, before + 2);
  condFreeImage(img);
  EXPECT_FALSE(guiIsImage(img));
  condFreeImage(img);   // not an image any more: nothing happens
}

TEST(Images, SharedImageStaysUntilItsLastUserFreesIt) {
  const int shared = jixCreateImage(10, 10, 24);
  const int other = jixCreateImage(10, 10, 24);
  // The shared image is put in the second entry, so the search has to go past an entry for another
  // image. gnImageCacheLast is the last valid index and must agree with the array.
  gaImageCache.assign(2, tyImageCacheEntry{});
  gaImageCache[0].nImageNo = other, gaImageCache[0].nUseCount = 1;
  gaImageCache[1].nImageNo = shared, gaImageCache[1].nUseCount = 2;
  gnImageCacheLast = 1;
  condFreeImage(shared);
  EXPECT_TRUE(guiIsImage(shared)) << "shared twice: the first free keeps it";
  EXPECT_EQ(gaImageCache[1].nUseCount, 1);
  condFreeImage(shared);
  EXPECT_FALSE(guiIsImage(shared)) << "the last user lets it go";
  EXPECT_TRUE(guiIsImage(other));
  // Emptying the cache leaves the other image with no entry, which is the case tested next; -1
  // marks an empty cache.
  gaImageCache.clear();
  gnImageCacheLast = -1;
  condFreeImage(other);
  EXPECT_FALSE(guiIsImage(other)) << "an image outside the cache is freed at once";
}

// The separators measured at start-up are what a splitter takes between its
// two halves (layouts subtract them when they size the halves), and using a
// window's list without a container goes back one container level.
TEST_F(Registry, MeasuredSeparatorsFitSplittersAndAListWithoutContainerPops) {
  obtainSplitterSeparatorSizes();
  EXPECT_GT(gnSplitterSeparatorHeight, 0);
  EXPECT_GT(gnSplitterSeparatorWidth, 0);
  registerWindow(WTST, "WTS(fmTest)");  // the measurement used a window of its own
  const int a = jixListViewGadget(0, 0, 100, 50, 0, "lstA");
  const int b = jixListViewGadget(0, 0, 100, 50, 0, "lstB");
  const int s = jixSplitterGadget(0, 0, 300, 200, a, b, GUI_SPLITTER_SEPARATOR, "splAB");
  guiSetGadgetState(s, 80);
  // The separator comes out of the splitter's own height, so both halves and the separator must
  // add up to the full 200.
  EXPECT_EQ(guiGadgetHeight(a) + guiGadgetHeight(b) + gnSplitterSeparatorHeight, guiGadgetHeight(s));
  const int c = jixListViewGadget(0, 0, 100, 50, 0, "lstC");
  const int d = jixListViewGadget(0, 0, 100, 50, 0, "lstD");
  const int v = jixSplitterGadget(0, 0, 300, 200, c, d, GUI_SPLITTER_SEPARATOR | GUI_SPLITTER_VERTICAL, "splCD");
  guiSetGadgetState(v, 120);
  EXPECT_EQ(guiGadgetWidth(c) + guiGadgetWidth(d) + gnSplitterSeparatorWidth, guiGadgetWidth(v));

  const int cnt = jixContainerGadget(0, 0, 100, 100, 0, "cntA");
  EXPECT_EQ(gnContainerLevel, 1);
  // Using a list with a container goes one level deeper, even for the container that is already
  // open. Giving 0 takes back one level, so cnt is still the current container and one close
  // remains.
  jixUseGadgetList(WTST, cnt);
  EXPECT_EQ(gnContainerLevel, 2);
  jixUseGadgetList(WTST, 0);
  EXPECT_EQ(gnContainerLevel, 1);
  EXPECT_EQ(rec(jixTextGadget(0, 0, 10, 10, "", 0, "lblIn")).nContainerGadgetNo, cnt);
  jixCloseGadgetList();
  EXPECT_EQ(gnContainerLevel, 0);
}
