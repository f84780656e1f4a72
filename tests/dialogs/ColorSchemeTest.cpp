// The colour-scheme model: the built-in schemes, the current scheme and the
// colour getters the grid, the Go button and the panels read.
#include <gtest/gtest.h>

#include <string>

#include "GuiEnv.h"
#include "common/ErrorRecord.h"
#include "dialogs/ColorHandler.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

// Red sits in the low byte and blue in the third, so rgb(11, 22, 33) is 0x21160B. Nothing is
// masked: a component above 255 would spill into the next channel.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Fixed system colours, so the "JIX WinDef" scheme does not hang on the machine's theme.
constexpr int kFace = rgb(11, 22, 33);
constexpr int kWinText = rgb(44, 55, 66);

// The model under test lives in globals, so tests are kept apart by SetUp rebuilding the schemes
// and emptying the cue counters. A test that changes further globals has to put them back itself.
class ColorScheme : public ::testing::Test {
protected:
  // Order matters here: the two system colours and their flag must be set before initColorHandler,
  // which builds "JIX WinDef" from them, and gsColorScheme must be set because the same call makes
  // the scheme of that name current.
  void SetUp() override {
    // The language table outlives a single test, so it is loaded once per process. The keyword
    // test compares texts that come from it.
    static bool bLangLoaded = false;
    if (!bLangLoaded) loadENUS();
    bLangLoaded = true;
    gnSysBtnFaceColor = kFace;
    gnSysWindowTextColor = kWinText;
    // While this flag is true, initColorHandler keeps the two values above; when it is false, it
    // reads them from the window layer and overwrites them.
    gbSysColorsRead = true;
    gsColorScheme = "JIX Default";
    // This also cuts gaColorScheme back to the four built-in schemes and copies a fresh one into
    // grColorScheme, so schemes added or colours edited by an earlier test are gone.
    initColorHandler("");
    // Indices start at 1, because addCue increments before it uses the counter.
    gnLastCue = gnLastSub = 0;
    gnCueEnd = 1;
    // -1 means that no cue is at the current position, which matters because the position changes
    // the colours of playing and completed cues.
    gnHighlightedCue = -1;
    nEditSubPtr = -1;
    // addCue writes by index and does not grow the arrays, so a test that needs more cues than
    // this must raise both sizes.
    aCue.ensureSize(16);
    aSub.ensureSize(16);
  }

  // A cue with its own colours and one sub-cue, as the derived-field pass leaves it.
  int addCue(int nState, bool bHotkey = false, bool bExtAct = false, bool bCallable = false,
             const std::string& sType = "F") {
    // The counter is the only record of what is in use: a test that sets gnLastCue and gnLastSub
    // back to 0 gets cue 1 and sub-cue 1 again on its next call.
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    tyCue& c = aCue[i];
    // Slots are reused within a test, so the old contents are wiped first; otherwise a flag from
    // the previous table row would leak into this one.
    c = tyCue{};
    c.nCueState = nState;
    c.bHotkey = bHotkey;
    c.bExtAct = bExtAct;
    c.bCallable = bCallable;
    // These two colours occur nowhere in the default scheme, so a result of (1,2,3) on (4,5,6) can
    // only have come from the cue itself.
    c.nBackColor = rgb(1, 2, 3);
    c.nTextColor = rgb(4, 5, 6);
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s = tySub{};
    s.nCueIndex = i;
    // The activation flags go on both the cue and its sub-cue, so the cue getters and the sub-cue
    // getters are tested against the same state.
    s.sSubType = sType;
    s.bHotkey = bHotkey;
    s.bExtAct = bExtAct;
    s.bCallable = bCallable;
    return i;
  }

  // Reads the stored colours directly. The scheme getters differ: for an item flagged use-default
  // they return DF's colours whatever the item itself holds. The index is not checked here.
  static std::pair<int, int> item(int n) {
    return {grColorScheme.aColorItem[n].nBackColor, grColorScheme.aColorItem[n].nTextColor};
  }
  static std::pair<int, int> cueColors(int pCuePtr) {
    // No rgb() value is negative, so an output that the call fails to set shows up as -1 in the
    // comparison.
    int b = -1, t = -1;
    getCurrColorsForCue(pCuePtr, b, t);
    return {b, t};
  }
  static std::pair<int, int> subColors(int pSubPtr) { return {getSubBackColor(pSubPtr), getSubTextColor(pSubPtr)}; }
  static void makeCurrent(const std::string& sName) { loadGlobalColorScheme(sName); }
};

// The expected colours are spelled out rather than taken from gaBuiltInScheme, so a changed
// built-in colour fails here instead of agreeing with itself.
TEST_F(ColorScheme, TheDefaultSchemeHoldsItsColours) {
  struct Row {
    const char* sCode;
    int nBack, nText;
  } rows[] = {
      {"DF", rgb(179, 228, 255), rgb(15, 46, 91)},   {"QF", rgb(179, 228, 255), rgb(15, 46, 91)},
      {"QP", rgb(224, 241, 124), rgb(96, 16, 0)},    {"QA", rgb(244, 228, 227), rgb(176, 76, 72)},
      {"QI", rgb(208, 228, 232), rgb(15, 46, 91)},   {"QK", rgb(249, 249, 44), rgb(83, 41, 0)},
      {"QS", rgb(253, 253, 172), rgb(144, 56, 24)},  {"QL", rgb(253, 253, 172), rgb(128, 64, 0)},
      {"QM", rgb(136, 228, 80), rgb(0, 0, 0)},       {"QG", rgb(225, 252, 205), rgb(96, 16, 0)},
      {"QT", rgb(225, 252, 205), rgb(96, 16, 0)},    {"QU", rgb(225, 252, 205), rgb(96, 16, 0)},
      {"QR", rgb(225, 252, 205), rgb(96, 16, 0)},    {"QQ", rgb(255, 255, 223), rgb(128, 0, 128)},
      {"QJ", rgb(96, 16, 0), rgb(255, 255, 223)},    {"QE", rgb(96, 16, 0), rgb(255, 255, 223)},
      {"QN", rgb(96, 16, 0), rgb(255, 255, 223)},    {"EN", rgb(96, 16, 0), rgb(255, 255, 223)},
      {"DP", rgb(152, 152, 152), rgb(255, 255, 192)}, {"DA", rgb(192, 192, 192), rgb(0, 0, 0)},
      {"HK", rgb(248, 248, 248), rgb(0, 0, 0)},      {"CQ", rgb(215, 157, 157), rgb(0, 0, 0)},
      {"RU", rgb(188, 248, 143), rgb(0, 0, 0)},      {"CT", rgb(255, 255, 128), rgb(0, 0, 0)},
      {"CM", rgb(128, 128, 128), rgb(229, 229, 229)}, {"NX", rgb(0, 0, 0), rgb(255, 255, 255)},
      {"PR", rgb(247, 249, 155), rgb(0, 0, 0)},      {"CP", rgb(136, 228, 80), rgb(152, 68, 32)},
      {"MW", rgb(128, 128, 128), rgb(255, 255, 255)},
  };
  // Guards the table against a lost row: the item indices run from 0 to 28, and 29 is the first
  // one that the model refuses.
  ASSERT_EQ(std::size(rows), 29u);
  EXPECT_EQ(grColorScheme.sSchemeName, "JIX Default");
  EXPECT_EQ(grColorScheme.nColNXAction, JIX_COLNX_USE_NX_COLORS);
  for (const Row& r : rows) {
    const int n = encodeColorItem(r.sCode);
    // An unknown code encodes to DF, so without this way back a misspelt code would quietly test
    // DF's colours.
    EXPECT_EQ(decodeColorItem(n), r.sCode);
    EXPECT_EQ(getBackColorFromColorScheme(n), r.nBack) << r.sCode;
    EXPECT_EQ(getTextColorFromColorScheme(n), r.nText) << r.sCode;
    // The flag needs its own check: QF and DF have equal colours in this scheme, so a QF wrongly
    // set to use the default would still pass the two lines above.
    EXPECT_EQ(grColorScheme.aColorItem[n].bUseDflt, 0) << r.sCode;
  }
}

// The order is relied on by index: 0 is the scheme that others are copied from, 3 is "JIX WinDef",
// and added schemes start at 4.
TEST_F(ColorScheme, TheFourBuiltInSchemesComeFirstInOrder) {
  ASSERT_EQ(gaColorScheme.size(), 4u);
  const char* kNames[] = {"JIX Default", "JIX Light", "JIX Dark", "JIX WinDef"};
  for (int n = 0; n < 4; n++) {
    EXPECT_EQ(gaColorScheme[n].sSchemeName, kNames[n]);
    EXPECT_EQ(gaBuiltInScheme[n].sSchemeName, kNames[n]);
    EXPECT_EQ(gaColorScheme[n].bBuiltIn, 1);
  }
  // Light and Dark are Default with another next-cue setting only.
  for (int n : {1, 2}) {
    EXPECT_EQ(gaColorScheme[n].nColNXAction, n == 1 ? JIX_COLNX_LIGHTEN_OTHERS : JIX_COLNX_DARKEN_OTHERS);
    for (int i = 0; i <= JIX_LAST_COLOR_ITEM; i++) {
      const tyColorItem& a = gaColorScheme[0].aColorItem[i];
      const tyColorItem& b = gaColorScheme[n].aColorItem[i];
      EXPECT_EQ(a.nBackColor, b.nBackColor) << n << " " << i;
      EXPECT_EQ(a.nTextColor, b.nTextColor) << n << " " << i;
      EXPECT_EQ(a.bUseDflt, b.bUseDflt) << n << " " << i;
    }
  }
}

TEST_F(ColorScheme, WinDefFollowsTheSystemColoursWhereItUsesTheDefault) {
  makeCurrent("JIX WinDef");
  // An unknown name falls back to "JIX Default" without an error, so the test stops here rather
  // than compare the wrong scheme.
  ASSERT_EQ(gsColorScheme, "JIX WinDef");
  const std::pair<int, int> kSystem{kFace, kWinText};
  // Items with colours of their own in this scheme.
  struct Own {
    int n, nBack, nText;
  } own[] = {
      {JIX_COL_DP, rgb(152, 152, 152), rgb(255, 255, 192)}, {JIX_COL_DA, rgb(216, 216, 216), 0},
      {JIX_COL_RU, rgb(188, 248, 143), 0},                  {JIX_COL_CT, rgb(255, 255, 128), 0},
      {JIX_COL_CM, rgb(216, 216, 216), 0},                  {JIX_COL_NX, 0, rgb(255, 255, 255)},
      {JIX_COL_MW, rgb(128, 128, 128), rgb(255, 255, 255)},
  };
  for (int n = 0; n <= JIX_LAST_COLOR_ITEM; n++) {
    // Stays null for an item that is not in the table above, which then must show the system
    // colours.
    const Own* o = nullptr;
    for (const Own& r : own)
      if (r.n == n) o = &r;
    if (o) {
      EXPECT_EQ(item(n), std::make_pair(o->nBack, o->nText)) << decodeColorItem(n);
      EXPECT_EQ(grColorScheme.aColorItem[n].bUseDflt, 0) << decodeColorItem(n);
    } else {
      EXPECT_EQ(item(n), kSystem) << decodeColorItem(n);
      // Item 0 is DF, the source of the default colours, so it holds the system pair itself with
      // its flag off; the others hold a copy with the flag on.
      EXPECT_EQ(grColorScheme.aColorItem[n].bUseDflt, n == 0 ? 0 : 1) << decodeColorItem(n);
    }
  }
}

TEST_F(ColorScheme, SystemColoursAreReadOnceFromTheWindowLayer) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  // Undoes what SetUp set, so that the next call really asks the window layer.
  gbSysColorsRead = false;
  initColorHandler("");
  const int nFace = guiSystemColor(GUI_SYSCOLOR_BTNFACE);
  const int nText = guiSystemColor(GUI_SYSCOLOR_WINDOWTEXT);
  EXPECT_EQ(gnSysBtnFaceColor, nFace);
  EXPECT_EQ(gnSysWindowTextColor, nText);
  // HK uses the default in "JIX WinDef", so it shows the face colour just read, which proves that
  // the read came before the scheme was built.
  EXPECT_EQ(gaColorScheme[3].aColorItem[JIX_COL_HK].nBackColor, nFace);
  // A later rebuild keeps what was read at start.
  gnSysBtnFaceColor = kFace;
  // The first call has set the flag again, so the planted kFace must survive. A second read would
  // put the machine's own face colour back.
  initColorHandler("");
  EXPECT_EQ(gaColorScheme[3].aColorItem[JIX_COL_QF].nBackColor, kFace);
}

TEST_F(ColorScheme, AnUnknownSchemeNameFallsBackToTheDefault) {
  // Starting away from the default makes the first fallback a visible change. In the list that
  // follows, "jix dark" would bring the Dark setting back if names were matched without regard to
  // case.
  makeCurrent("JIX Dark");
  EXPECT_EQ(grColorScheme.nColNXAction, JIX_COLNX_DARKEN_OTHERS);
  for (const char* s : {"No Such Scheme", "jix dark", ""}) {
    makeCurrent(s);
    EXPECT_EQ(gsColorScheme, "JIX Default") << s;
    EXPECT_EQ(grColorScheme.sSchemeName, "JIX Default") << s;
    EXPECT_EQ(grColorScheme.nColNXAction, JIX_COLNX_USE_NX_COLORS) << s;
  }
  // The start-up path: a preference naming a vanished scheme.
  gsColorScheme = "Gone";
  // This path takes the name from gsColorScheme rather than from an argument, and writes the name
  // of the fallback back into it.
  initColorHandler("");
  EXPECT_EQ(gsColorScheme, "JIX Default");
}

TEST_F(ColorScheme, TheCurrentSchemeIsACopyAndTheFirstOfAGivenNameWins) {
  // The argument is the highest index needed, not a count: 5 gives six entries, 0 to 5.
  checkMaxScheme(5);
  ASSERT_EQ(gaColorScheme.size(), 6u);
  checkMaxScheme(2);
  EXPECT_EQ(gaColorScheme.size(), 6u) << "never shrinks";
  for (int n : {4, 5}) {
    // Starting from a full copy gives the remaining items valid colours; RU then tells the two
    // namesakes apart, (4,4,4) in slot 4 and (5,5,5) in slot 5.
    gaColorScheme[n] = gaColorScheme[0];
    gaColorScheme[n].sSchemeName = "Mine";
    gaColorScheme[n].bBuiltIn = 0;
    setColorItem(gaColorScheme[n], JIX_COL_RU, rgb(n, n, n), rgb(9, 9, 9), false);
  }
  makeCurrent("Mine");
  EXPECT_EQ(item(JIX_COL_RU), std::make_pair(rgb(4, 4, 4), rgb(9, 9, 9)));
  // Edits of the array show only once the scheme is made current again.
  setColorItem(gaColorScheme[4], JIX_COL_RU, rgb(7, 7, 7), 0, false);
  // grColorScheme still holds the copy taken by makeCurrent, so an editor of the array must make
  // the scheme current again before the getters see the change.
  EXPECT_EQ(item(JIX_COL_RU).first, rgb(4, 4, 4));
  makeCurrent("Mine");
  EXPECT_EQ(item(JIX_COL_RU).first, rgb(7, 7, 7));
  // A rebuild cuts the array back to the built-in schemes.
  initColorHandler("");
  EXPECT_EQ(gaColorScheme.size(), 4u);
  // "Mine" was current but went with the added entries, so the rebuild ends in the same fallback
  // as an unknown name.
  EXPECT_EQ(gsColorScheme, "JIX Default");
}

// Follows one colour through the chain: QF's (10,10,10) goes to DF through setDefaultColorItem,
// and from DF to each flagged item through applyUseDfltColors. Run the other way round, the
// flagged items would receive DF's old colours.
TEST_F(ColorScheme, UseDefaultItemsTakeTheDefaultColours) {
  tyColorScheme s;
  setColorItem(s, JIX_COL_QF, rgb(10, 10, 10), rgb(20, 20, 20), false);
  // Setting the flag does not replace the colours yet: the given ones stay stored until
  // applyUseDfltColors runs, as MW shows below by still holding (50,50,50).
  setColorItem(s, JIX_COL_QP, rgb(30, 30, 30), rgb(40, 40, 40), true);
  setColorItem(s, JIX_COL_MW, rgb(50, 50, 50), rgb(60, 60, 60), true);
  setColorItem(s, JIX_COL_DF, rgb(1, 1, 1), rgb(2, 2, 2), true);
  // Replaces DF's own (1,1,1) with QF's colours and clears its flag, since DF has no other item to
  // fall back on.
  setDefaultColorItem(s);
  EXPECT_EQ(s.aColorItem[JIX_COL_DF].nBackColor, rgb(10, 10, 10));
  EXPECT_EQ(s.aColorItem[JIX_COL_DF].nTextColor, rgb(20, 20, 20));
  EXPECT_EQ(s.aColorItem[JIX_COL_DF].bUseDflt, 0);
  applyUseDfltColors(s, JIX_COL_QP);  // one item only
  EXPECT_EQ(s.aColorItem[JIX_COL_QP].nBackColor, rgb(10, 10, 10));
  EXPECT_EQ(s.aColorItem[JIX_COL_MW].nBackColor, rgb(50, 50, 50));
  // -1 stands for all items, so MW, skipped by the call for QP alone, now takes the default too.
  applyUseDfltColors(s, -1);
  EXPECT_EQ(s.aColorItem[JIX_COL_MW].nTextColor, rgb(20, 20, 20));
  // DF is never touched, even when its flag was set by hand.
  s.aColorItem[JIX_COL_DF].bUseDflt = 1;
  s.aColorItem[JIX_COL_DF].nBackColor = rgb(99, 99, 99);
  applyUseDfltColors(s, 0);
  applyUseDfltColors(s, -1);
  EXPECT_EQ(s.aColorItem[JIX_COL_DF].nBackColor, rgb(99, 99, 99));
  // The item getters read DF's colours for a use-default item.
  grColorScheme = s;
  // The stored 77 must not come out: QP is still flagged, so the getter goes to DF and returns 99.
  grColorScheme.aColorItem[JIX_COL_QP].nBackColor = rgb(77, 77, 77);
  EXPECT_EQ(getBackColorFromColorScheme(JIX_COL_QP), rgb(99, 99, 99));
  // The two ends of the range behave differently: a negative index gives black without an error,
  // while an index past the last one raises.
  EXPECT_EQ(getBackColorFromColorScheme(-1), 0);
  EXPECT_EQ(getTextColorFromColorScheme(-3), 0);
  // An item beyond the last is a program error, reported with the array and the procedure.
  try {
    getBackColorFromColorScheme(JIX_LAST_COLOR_ITEM + 1);
    ADD_FAILURE() << "no error raised";
  } catch (const JixProgramError& e) {
    EXPECT_EQ(e.code(), JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
    EXPECT_NE(gsGlobalError.find("getBackColorFromColorScheme"), std::string::npos) << gsGlobalError;
  }
  EXPECT_THROW(setColorItem(s, 29, 0, 0, false), JixProgramError);
}

// The rows fix the precedence. Error wins over everything, then an active state over the hotkey
// flag (a playing hotkey shows RU), then the activation flags over completed (a completed hotkey
// shows HK). A plain playing or completed cue at the current position shows its own colours.
TEST_F(ColorScheme, CueColoursByStateFlagsAndPosition) {
  struct Row {
    const char* sWhat;
    int nState;
    bool bHotkey, bExtAct, bCallable, bAtPosition;
    int nItem;  // -1: the cue's own colours, -2: red on white
  } rows[] = {
      {"ready", JIX_CUE_STATE_READY, false, false, false, false, -1},
      {"error", JIX_CUE_STATE_ERROR, false, false, false, false, -2},
      {"error at position", JIX_CUE_STATE_ERROR, false, false, false, true, -2},
      {"error hotkey", JIX_CUE_STATE_ERROR, true, false, false, false, -2},
      {"hotkey ready", JIX_CUE_STATE_READY, true, false, false, false, JIX_COL_HK},
      {"external ready", JIX_CUE_STATE_READY, false, true, false, false, JIX_COL_HK},
      {"callable ready", JIX_CUE_STATE_READY, false, false, true, false, JIX_COL_CQ},
      {"completed", JIX_CUE_STATE_COMPLETED, false, false, false, false, JIX_COL_CM},
      {"completed at position", JIX_CUE_STATE_COMPLETED, false, false, false, true, -1},
      {"completed hotkey", JIX_CUE_STATE_COMPLETED, true, false, false, false, JIX_COL_HK},
      {"completed callable", JIX_CUE_STATE_COMPLETED, false, false, true, false, JIX_COL_CQ},
      {"playing hotkey", JIX_CUE_STATE_PLAYING, true, false, false, false, JIX_COL_RU},
      {"playing at position", JIX_CUE_STATE_PLAYING, false, false, false, true, -1},
      {"hibernating", JIX_CUE_STATE_HIBERNATING, false, false, false, false, -1},
      {"counting down 3", 3, false, false, false, false, JIX_COL_CT},
      {"counting down 5", 5, false, false, false, false, JIX_COL_CT},
      {"waiting for confirm", 6, false, false, false, false, -1},
      {"standby", 20, false, false, false, false, -1},
  };
  for (const Row& r : rows) {
    // Each row starts with an empty list, so its cue is number 1 again and the slot count does not
    // grow with the table.
    gnLastCue = gnLastSub = 0;
    const int i = addCue(r.nState, r.bHotkey, r.bExtAct, r.bCallable);
    gnHighlightedCue = r.bAtPosition ? i : -1;
    // The negative codes must be sorted out before item() is reached, as it would index the colour
    // array with them. For -2 the background is red and the text white.
    std::pair<int, int> want = r.nItem == -1   ? std::make_pair(rgb(1, 2, 3), rgb(4, 5, 6))
                               : r.nItem == -2 ? std::make_pair(rgb(255, 0, 0), rgb(255, 255, 255))
                                               : item(r.nItem);
    EXPECT_EQ(cueColors(i), want) << r.sWhat;
  }
  // Every active state but hibernating shows as playing.
  for (int n = 7; n <= 18; n++) {
    // These cues count as away from the current position because the last table row left
    // gnHighlightedCue at -1. A new last row with bAtPosition set would turn the expected RU into
    // the cue's own colours.
    gnLastCue = gnLastSub = 0;
    const int i = addCue(n);
    EXPECT_EQ(cueColors(i), n == 15 ? std::make_pair(rgb(1, 2, 3), rgb(4, 5, 6)) : item(JIX_COL_RU)) << n;
  }
}

// The end row is the index after the last cue, here 3. Being at the current position, which gives
// an ordinary cue its own colours, must not change it.
TEST_F(ColorScheme, TheEndRowIsAlwaysEnd) {
  addCue(JIX_CUE_STATE_READY);
  addCue(JIX_CUE_STATE_PLAYING);
  for (int nPos : {-1, 3}) {
    gnHighlightedCue = nPos;
    EXPECT_EQ(cueColors(gnLastCue + 1), item(JIX_COL_EN)) << nPos;
  }
}

// Activation decides before type: an "E" that is callable shows CQ, and hotkey beats callable when
// both are set. An empty or unknown type falls back to DF.
TEST_F(ColorScheme, SubCueColoursByTypeAndActivation) {
  struct Row {
    const char* sType;
    bool bHotkey, bExtAct, bCallable;
    int nItem;
  } rows[] = {
      {"F", false, false, false, JIX_COL_QF}, {"P", false, false, false, 2},  {"A", false, false, false, 3},
      {"I", false, false, false, 4},          {"K", false, false, false, 5},  {"S", false, false, false, 6},
      {"L", false, false, false, 7},          {"M", false, false, false, 8},  {"G", false, false, false, 9},
      {"T", false, false, false, 10},         {"U", false, false, false, 11}, {"R", false, false, false, 12},
      {"Q", false, false, false, 13},         {"J", false, false, false, 14}, {"E", false, false, false, 15},
      {"N", false, false, false, JIX_COL_QN}, {"F", true, false, false, JIX_COL_HK},
      {"M", false, true, false, JIX_COL_HK},  {"E", false, false, true, JIX_COL_CQ},
      {"A", true, false, true, JIX_COL_HK},   {"", false, false, false, JIX_COL_DF},
      {"Z", false, false, false, JIX_COL_DF},
  };
  // Give every item colours of its own, so a wrong item shows.
  for (int n = 0; n <= JIX_LAST_COLOR_ITEM; n++) setColorItem(grColorScheme, n, 1000 + n, 2000 + n, false);
  for (const Row& r : rows) {
    // The reset puts every row's sub-cue at index 1, which the literal index below depends on. A
    // "P" row, for example, must then give 1002 and 2002.
    gnLastCue = gnLastSub = 0;
    addCue(JIX_CUE_STATE_READY, r.bHotkey, r.bExtAct, r.bCallable, r.sType);
    EXPECT_EQ(subColors(1), std::make_pair(1000 + r.nItem, 2000 + r.nItem)) << "'" << r.sType << "'";
    if (!r.bHotkey && !r.bExtAct && !r.bCallable) {
      // Ties the type to its item code: "F" becomes "QF", while "Q" from the empty type and "QZ"
      // are no codes and encode to DF, the same item that the getters chose.
      EXPECT_EQ(encodeColorItem(std::string("Q") + r.sType), r.nItem) << r.sType;
    }
  }
  // -5 is the sub-cue shown in the editor; other negatives are black.
  nEditSubPtr = 1;
  // Sub-cue 1 is still the last row's "Z" with colours 1000 and 2000, so a match here cannot be
  // confused with the black returned when nothing is being edited.
  EXPECT_EQ(subColors(-5), subColors(1));
  nEditSubPtr = -1;
  EXPECT_EQ(subColors(-5), std::make_pair(0, 0));
  EXPECT_EQ(subColors(-1), std::make_pair(0, 0));
}

// USE_NX and SWAP change the next manual cue and leave the others alone; LIGHTEN and DARKEN do the
// reverse; USE_CUE changes neither.
TEST_F(ColorScheme, NextManualAndOtherCuesUnderEachSetting) {
  // Darkening takes four fifths of each channel, and 45 gives exactly 36. The reddish text makes
  // it visible that lighten and darken choose black or white text and drop the cue's own.
  const int kBack = rgb(45, 45, 45), kText = rgb(200, 10, 10);
  const std::pair<int, int> kSame{kBack, kText};
  struct Row {
    int nAction;
    std::pair<int, int> next, other;
  } rows[] = {
      {JIX_COLNX_USE_NX_COLORS, {0, rgb(255, 255, 255)}, kSame},
      {JIX_COLNX_USE_CUE_COLORS, kSame, kSame},
      {JIX_COLNX_SWAP_CUE_COLORS, {kText, kBack}, kSame},
      {JIX_COLNX_LIGHTEN_OTHERS, kSame, {rgb(192, 192, 192), 0}},
      {JIX_COLNX_DARKEN_OTHERS, kSame, {rgb(36, 36, 36), rgb(255, 255, 255)}},
  };
  for (const Row& r : rows) {
    grColorScheme.nColNXAction = r.nAction;
    int b = -1, t = -1;
    setColorsForNextManualCue(kBack, kText, b, t);
    EXPECT_EQ(std::make_pair(b, t), r.next) << r.nAction;
    setColorsForOtherCues(kBack, kText, b, t);
    EXPECT_EQ(std::make_pair(b, t), r.other) << r.nAction;
  }
  int b = -1, t = -1;
  grColorScheme.nColNXAction = JIX_COLNX_DARKEN_OTHERS;
  // White darkens to 204 and stays light enough for black text. Black in the next call stays 0,
  // and its text must turn white to remain readable.
  setColorsForOtherCues(rgb(255, 255, 255), 0, b, t);
  EXPECT_EQ(std::make_pair(b, t), std::make_pair(rgb(204, 204, 204), 0));
  setColorsForOtherCues(0, 0, b, t);
  EXPECT_EQ(std::make_pair(b, t), std::make_pair(0, rgb(255, 255, 255)));
}

// The sample has one function for both roles: NX and swap show how the next cue would look,
// lighten and darken how the others would.
TEST_F(ColorScheme, TheDesignerSampleFollowsTheWorkScheme) {
  grWorkScheme = gaColorScheme[0];
  // The current scheme's NX is white on black, so colours of 7 and 8 can only come from
  // grWorkScheme.
  setColorItem(grWorkScheme, JIX_COL_NX, rgb(7, 7, 7), rgb(8, 8, 8), false);
  grColorScheme.nColNXAction = JIX_COLNX_SWAP_CUE_COLORS;  // must not matter
  const int kBack = rgb(45, 45, 45), kText = rgb(1, 1, 1);
  struct Row {
    // The item decides whether the setting applies at all: DF and the sub-cue items follow it,
    // while EN, MW and -1 return the colours passed in. The unknown action 99 acts like USE_NX.
    int nAction, nItem;
    std::pair<int, int> want;
  } rows[] = {
      {JIX_COLNX_USE_NX_COLORS, JIX_COL_QF, {rgb(7, 7, 7), rgb(8, 8, 8)}},
      {99, JIX_COL_DF, {rgb(7, 7, 7), rgb(8, 8, 8)}},
      {JIX_COLNX_USE_CUE_COLORS, JIX_COL_QN, {kBack, kText}},
      {JIX_COLNX_SWAP_CUE_COLORS, JIX_COL_QP, {kText, kBack}},
      {JIX_COLNX_LIGHTEN_OTHERS, JIX_COL_QA, {rgb(192, 192, 192), 0}},
      {JIX_COLNX_DARKEN_OTHERS, JIX_COL_QE, {rgb(36, 36, 36), rgb(255, 255, 255)}},
      {JIX_COLNX_USE_NX_COLORS, JIX_COL_EN, {kBack, kText}},
      {JIX_COLNX_SWAP_CUE_COLORS, JIX_COL_MW, {kBack, kText}},
      {JIX_COLNX_SWAP_CUE_COLORS, -1, {kBack, kText}},
  };
  for (const Row& r : rows) {
    grWorkScheme.nColNXAction = r.nAction;
    int b = -1, t = -1;
    setNXColorsForItemColors(r.nItem, kBack, kText, b, t);
    EXPECT_EQ(std::make_pair(b, t), r.want) << r.nAction << " item " << r.nItem;
  }
}

TEST_F(ColorScheme, CodesAndKeywordsBothWays) {
  for (int n = 0; n <= JIX_LAST_COLOR_ITEM; n++) EXPECT_EQ(encodeColorItem(decodeColorItem(n)), n) << n;
  // Codes match in full and by case, with no trimming; whatever does not match becomes DF rather
  // than an error.
  for (const char* s : {"", "qf", "Q", "QFX", "ZZ", " QF"}) EXPECT_EQ(encodeColorItem(s), JIX_COL_DF) << s;
  // Unlike the colour getters, which raise beyond the last item, this lookup answers a bad index
  // on either side with an empty string.
  for (int n : {-1, 29, 1000}) EXPECT_EQ(decodeColorItem(n), "") << n;

  struct Row {
    int n;
    const char* sKeyword;
    const char* sText;
  } rows[] = {
      {0, "UseNXColors", "Use 'Next Manual Cue' colors specified above"},
      {1, "UseCueColors", "Use cue colors"},
      {2, "SwapCueColors", "Swap cue background and text colors"},
      {3, "LightenOthers", "Lighten colors of OTHER cues"},
      {4, "DarkenOthers", "Darken colors of OTHER cues"},
  };
  for (const Row& r : rows) {
    // These keywords are what a colour file stores in its ColNXAction element, so renaming one
    // would make files already saved read back as UseNXColors.
    EXPECT_EQ(decodeColNXAction(r.n), r.sKeyword);
    EXPECT_EQ(encodeColNXAction(r.sKeyword), r.n);
    // This variant returns the text from the loaded language, so it relies on the loadENUS call in
    // SetUp.
    EXPECT_EQ(decodeColNXActionL(r.n), r.sText);
  }
  for (int n : {-1, 5, 77}) EXPECT_EQ(decodeColNXAction(n), "UseNXColors") << n;
  // The match is by case, and an unknown keyword gives 0, the same setting that an unknown number
  // decodes to above.
  for (const char* s : {"", "darkenothers", "Nonsense"}) EXPECT_EQ(encodeColNXAction(s), 0) << s;
  EXPECT_EQ(Lang("WCS", "ColCodeCQ"), "Callable Cues");
}

TEST_F(ColorScheme, ColourToRGBSwapsRedAndBlue) {
  // The low byte 01 moves to the top and the top byte 03 to the bottom, while green stays in the
  // middle. Applying the swap twice gives the first value again, so it serves in both directions.
  EXPECT_EQ(colorToRGB(0x030201), 0x010203);
  EXPECT_EQ(colorToRGB(0x0000FF), 0xFF0000);
  EXPECT_EQ(colorToRGB(0xFF0000), 0x0000FF);
  EXPECT_EQ(colorToRGB(0x00FF00), 0x00FF00);
  EXPECT_EQ(colorToRGB(0xFFFFFF), 0xFFFFFF);
}

}  // namespace
