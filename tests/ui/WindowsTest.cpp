// The window table and the modal-window stack; own-drawn boxes; the gallery.
#include "UiTestEnv.h"

#include "TempHome.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiCanvasKey.h"
#include "platform/gui/GuiVideoSink.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/MenuBuilders.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "ui/RichEdit.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// A failed ASSERT returns from this helper only, before the window is registered; the calling test
// goes on.
void openRegistered(int n, const std::string& name) {
  ASSERT_TRUE(guiOpenWindow(n, 0, 0, 200, 100, name, GUI_WINDOW_INVISIBLE));
  registerWindow(n, name);
}

// Filled by noteReturn, and left as they are when no modal return is queued. A test that expects
// none must therefore clear them first.
int gReturnFunction = 0, gReturnValue = 0, gReturnParam = 0;
// The modal return as the request queue holds it: request 1002 with the
// function code, the saved return parameter and the window's result. The
// queue is emptied after the look.
void noteReturn() {
  for (const tySamRequest& r : samPendingRequests()) {
    if (r.nRequest != JIX_SAM_CALL_MODRETURN_FUNCTION) continue;
    gReturnFunction = r.nParam1;
    gReturnValue = r.nParam3;
    gReturnParam = static_cast<int>(r.fParam2);
  }
  samInit();
}

}  // namespace

TEST(ModalStack, PushSavesAndPopRestoresEnabledStates) {
  // Four windows in different states: 5 is enabled, 7 is disabled, 9 becomes the modal one and 61
  // is exempt. Number 8 is never opened, to give the snapshot a closed entry.
  openRegistered(5, "W05(fm5)");
  openRegistered(7, "W07(fm7)");
  openRegistered(9, "W09(fm9)");
  openRegistered(61, "W61(fm61)");
  setWindowEnabled(5, 1);
  setWindowEnabled(7, 0);
  setWindowEnabled(9, 1);
  // Empties the request queue, so that noteReturn later finds nothing but what this test's pop has
  // queued.
  samInit();
  // The function code 1234 and the parameter 55 are kept with the modal state and come back in the
  // request that the pop queues.
  setWindowModal(9, 1, 1234, 55);
  // The pointer is -1 with no modal window and 0 after the first push. Each level is a snapshot
  // indexed by window number, telling which windows were open and which of them enabled.
  EXPECT_EQ(gnModalWindowStackPtr, 0);
  EXPECT_EQ(gbModalWindowActive, 1);
  EXPECT_EQ(gaModalWindowStack[0][5].bOpen, 1);
  EXPECT_EQ(gaModalWindowStack[0][5].bEnabled, 1);
  EXPECT_EQ(gaModalWindowStack[0][7].bOpen, 1);
  EXPECT_EQ(gaModalWindowStack[0][7].bEnabled, 0);
  EXPECT_EQ(gaModalWindowStack[0][8].bOpen, 0);
  EXPECT_TRUE(guiWindowDisabled(5));
  EXPECT_FALSE(guiWindowDisabled(9)) << "the modal window stays enabled";
  EXPECT_FALSE(guiWindowDisabled(61)) << "window 61 is never touched";
  EXPECT_EQ(gaWindowProps[9].bModal, 1);

  // The result 3 joins the saved code and parameter in the queued request, and the snapshot's
  // enabled states are put back.
  unsetWindowModal(9, 3);
  noteReturn();
  EXPECT_EQ(gnModalWindowStackPtr, -1);
  EXPECT_EQ(gbModalWindowActive, 0);
  EXPECT_FALSE(guiWindowDisabled(5));
  EXPECT_TRUE(guiWindowDisabled(7)) << "disabled before, disabled after";
  EXPECT_EQ(gReturnFunction, 1234);
  EXPECT_EQ(gReturnValue, 3);
  EXPECT_EQ(gReturnParam, 55);
  // Cleared because noteReturn would leave the 1234 in place, and the check below could not tell
  // an old value from a new request.
  gReturnFunction = 0;
  // The first call has already ended the modal state, so this one must neither pop a level nor
  // queue a return.
  unsetWindowModal(9, 3);
  noteReturn();
  EXPECT_EQ(gReturnFunction, 0) << "a window that is not modal queues nothing";
  EXPECT_EQ(gnModalWindowStackPtr, -1);
  for (int n : {5, 7, 9, 61}) jixCloseWindow(n);
}

TEST(ModalStack, NestedWindowsRestoreTheirOwnLevels) {
  for (int n : {4, 6, 8, 10}) openRegistered(n, "W" + std::to_string(n) + "(fm)");
  for (int n : {4, 6, 8, 10}) setWindowEnabled(n, 1);
  // Disabled before any push, so that a pop which simply enabled every window would be caught.
  setWindowEnabled(6, 0);
  setWindowModal(8, 1);     // outer: 4 and 10 are disabled, 6 already was
  EXPECT_TRUE(guiWindowDisabled(4));
  EXPECT_TRUE(guiWindowDisabled(10));
  setWindowModal(10, 1);    // inner: takes 10 back out of the disabled set
  setWindowEnabled(10, 1);
  EXPECT_EQ(gnModalWindowStackPtr, 1);
  EXPECT_TRUE(guiWindowDisabled(8)) << "the outer modal window waits for the inner one";
  // Goes back to the moment the inner window opened: 8 was enabled then, while 4 and 6 were
  // disabled. Level 0 stays on the stack, so a modal window is still active.
  unsetWindowModal(10);
  EXPECT_EQ(gnModalWindowStackPtr, 0);
  EXPECT_EQ(gbModalWindowActive, 1);
  EXPECT_FALSE(guiWindowDisabled(8)) << "enabled when the inner one opened";
  EXPECT_TRUE(guiWindowDisabled(4)) << "disabled when the inner one opened";
  EXPECT_TRUE(guiWindowDisabled(6));
  // Level 0 was taken with 4 enabled and 6 disabled, so these two now end differently.
  unsetWindowModal(8);
  EXPECT_EQ(gnModalWindowStackPtr, -1);
  EXPECT_EQ(gbModalWindowActive, 0);
  EXPECT_FALSE(guiWindowDisabled(4));
  EXPECT_TRUE(guiWindowDisabled(6)) << "disabled before either opened";
  for (int n : {4, 6, 8, 10}) jixCloseWindow(n);
}

// A window opened while two modal windows are up joins their state: it takes
// no input while either is up and gets it back only with the last pop.
TEST(ModalStack, AWindowOpenedUnderNestedModalWindowsIsEnabledByTheLastPopOnly) {
  for (int n : {4, 8, 10}) openRegistered(n, "W" + std::to_string(n) + "(fm)");
  for (int n : {4, 8, 10}) setWindowEnabled(n, 1);
  setWindowModal(8, 1);
  setWindowModal(10, 1);
  openRegistered(6, "W06(fm)");
  // Window 6 was not open when the two snapshots were taken. Joining disables it now and settles
  // what each pop does with it: the inner one leaves it disabled, the outer one enables it.
  joinModalLevels(6);
  EXPECT_TRUE(guiWindowDisabled(6)) << "opened under the inner modal window";
  unsetWindowModal(10);
  EXPECT_TRUE(guiWindowDisabled(6)) << "the outer modal window is still up";
  EXPECT_FALSE(guiWindowDisabled(8));
  unsetWindowModal(8);
  EXPECT_FALSE(guiWindowDisabled(6)) << "no modal window is left";
  EXPECT_FALSE(guiWindowDisabled(4));
  // The stack is empty here, so the call must not disable the window.
  joinModalLevels(6);
  EXPECT_FALSE(guiWindowDisabled(6)) << "with no modal window up nothing changes";
  for (int n : {4, 6, 8, 10}) jixCloseWindow(n);
}

TEST(ModalStack, The22ndLevelIsRefused) {
  BoxLog log;
  openRegistered(3, "W03(fm3)");
  // Pushes the same window 21 times, which fills levels 0 to 20 without a message.
  for (int i = 0; i < 21; ++i) setWindowModal(3, 1);
  EXPECT_EQ(gnModalWindowStackPtr, 20);
  EXPECT_EQ(log.text(), "");
  // One push too many: the pointer stays at 20, and the error is reported in a box, which the log
  // holds as title, tab and text.
  setWindowModal(3, 1);
  EXPECT_EQ(gnModalWindowStackPtr, 20);
  EXPECT_EQ(log.text(), "JIX 11\tModal Window Stack Overflow: gnModalWindowStackPtr=20\n");
  while (gnModalWindowStackPtr >= 0) {
    // A pop clears the modal mark, and a window without it is not popped. Without setting it again
    // the pointer would stop moving and this loop would never end.
    gaWindowProps[3].bModal = 1;
    unsetWindowModal(3);
  }
  jixCloseWindow(3);
}

TEST(WindowTable, RecordsAndVisibility) {
  openRegistered(12, "WAB(fmAbout)");
  EXPECT_EQ(gaWindowProps[12].sFormName, "WAB(fmAbout)");
  // The original size is that of the window when it was registered, 200 by 100 as the helper
  // opened it.
  EXPECT_EQ(gaWindowProps[12].nOrigWidth, 200);
  EXPECT_EQ(gaWindowProps[12].nOrigHeight, 100);
  // The window code is the part of the name before the bracket.
  EXPECT_EQ(gsCurrentWindowCode, "WAB");
  EXPECT_EQ(buildWindowProcName("build", 12), "build[WAB(fmAbout)]");
  // Window number 0 stands for no window, so the name stays without a bracketed part.
  EXPECT_EQ(buildWindowProcName("build", 0), "build");
  EXPECT_EQ(getWindowVisible(12), 0);
  setWindowVisible(12, 1);
  EXPECT_EQ(getWindowVisible(12), 1);
  EXPECT_FALSE(guiWindowHidden(12));
  setWindowSticky(12, 1);
  EXPECT_EQ(getWindowSticky(12), 1);
  EXPECT_FALSE(guiWindowHidden(12)) << "stay-on-top does not hide";
  jixCloseWindow(12);
  setWindowVisible(12, 0);
  EXPECT_EQ(getWindowVisible(12), 1) << "no window: nothing recorded";
  // Unlike visibility, the enabled state is recorded although the window is closed.
  setWindowEnabled(12, 0);
  EXPECT_EQ(getWindowEnabled(12), 0) << "only the record changes";
}

TEST(WindowTable, CentreFormKeepsTheEditorInsideTheWorkArea) {
  const tyGuiRect area = guiWorkArea();
  // Opened 300 pixels larger than the work area in both directions, so centring has to shrink it
  // and put it at the left edge.
  ASSERT_TRUE(guiOpenWindow(11, 0, 0, area.w + 300, area.h + 300, "editor", GUI_WINDOW_INVISIBLE));
  centreForm(11);
  EXPECT_LE(guiWindowWidth(11), area.w);
  EXPECT_EQ(guiWindowX(11), 0);
  guiCloseWindow(11);
  ASSERT_TRUE(guiOpenWindow(13, 0, 0, 200, 100, "small", GUI_WINDOW_INVISIBLE));
  centreForm(13);
  // Half the area less half the window's own width, 200 / 2 = 100.
  EXPECT_EQ(guiWindowX(13), area.w / 2 - 100);
  guiCloseWindow(13);
}

TEST(StartMeasures, SplitterSeparatorsAndPanelOffsets) {
  obtainSplitterSeparatorSizes();
  EXPECT_EQ(gnSplitterSeparatorHeight, 7);
  EXPECT_EQ(gnSplitterSeparatorWidth, 7);
  obtainPanelContentOffsets();
  EXPECT_GE(gnPanelContentXOffset, 0);
  EXPECT_GT(gnPanelContentYOffset, 10) << "the tab row has a height";
  // Taking these measures must leave no window 60 open.
  EXPECT_FALSE(guiIsWindow(60));
}

class OwnBoxes : public ::testing::Test {
protected:
  void SetUp() override { openRegistered(25, "WOB(fmOwn)"); }
  void TearDown() override { jixCloseWindow(25); }
  // Reads one pixel of a gadget's canvas. Drawing is stopped before the return, so that the caller
  // can go on to draw or read elsewhere. EXPECT is used because an ASSERT cannot return from a
  // function with a result.
  static int pixel(int g, int x, int y) {
    EXPECT_TRUE(guiStartDrawingCanvas(g));
    const int c = guiPoint(x, y);
    guiStopDrawing();
    return c;
  }
};

TEST_F(OwnBoxes, CheckBoxFitsItsTextAndDrawsItsState) {
  const int noText = jixCheckBoxGadget2(0, 0, 0, 21, "", 0, "chkNoText");
  EXPECT_EQ(guiGadgetWidth(noText), 100) << "needing no more than the box keeps the default width";
  const std::string longText = "A much longer caption that needs room";
  // A width of 0 asks the box to size itself to its text.
  const int longBox = jixCheckBoxGadget2(0, 30, 0, 21, longText, 0, "chkLong");
  const int reqd = getOwnGadgetReqdWidth(longBox);
  // The text is measured while drawing on the box's own canvas, so that the width is taken in the
  // font the box uses.
  ASSERT_TRUE(guiStartDrawingCanvas(longBox));
  const int textWidth = guiTextWidth(longText);
  guiStopDrawing();
  // The box and its gap take 16 pixels ahead of the text, which is also the full width needed
  // without a text.
  EXPECT_EQ(reqd, 16 + textWidth);
  EXPECT_EQ(guiGadgetWidth(longBox), reqd);
  // The box starts at x 0, so the next free x equals its width.
  EXPECT_EQ(gnNextX, reqd);

  const int empty = jixCheckBoxGadget2(0, 60, 50, 21, "", 0, "chkEmpty");
  EXPECT_EQ(getOwnGadgetReqdWidth(empty), 16);
  // 21 high: the box's top at y = 4, its edge drawn, its inside white.
  const int edge = pixel(empty, 0, 4);
  EXPECT_NE(edge, pixel(empty, 0, 2)) << "above the box is background";
  // The middle of the 13-pixel box: 6 across from x 0 and 6 down from y 4.
  EXPECT_EQ(pixel(empty, 6, 10), 0xFFFFFF);
  // State -1 is the in-between state, 0 is cleared and 1 is ticked.
  setOwnState(empty, -1);
  EXPECT_NE(pixel(empty, 6, 10), 0xFFFFFF) << "the in-between mark fills the middle";
  setOwnState(empty, 0);
  EXPECT_EQ(pixel(empty, 6, 10), 0xFFFFFF);
}

// At a display scale above 100 % both kinds of box are drawn at the scaled
// size: their pictures are made after the start-up's scaling of the
// built-in pictures, so neither may rely on that.
TEST_F(OwnBoxes, BothKindsOfBoxAreDrawnAtTheDisplayScale) {
  // Doubles the display scale before the boxes are built. The destructor sets it back to 1 when
  // the test ends, as the factors are globals that later drawing reads.
  struct tyScale {
    tyScale() { _ScaleDPI_X_ = _ScaleDPI_Y_ = 2.0; }
    ~tyScale() { _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.0; }
  } scale;
  const int check = jixCheckBoxGadget2(0, 0, 120, 40, "", 0, "chkScaled");
  const int option = jixOptionGadget2(0, 50, 120, 40, "", "optScaled");
  // A 13-pixel box drawn twice as large spans x 0 to 25 and, in a canvas 40
  // high, y 7 to 32: it shows well right of and below the unscaled size.
  for (int g : {check, option}) {
    constexpr int kBack = 0x0000C0;
    // Part 2 is the back colour. With a known one, a pixel that differs from it must belong to the
    // box.
    setOwnColor(g, 2, kBack);
    EXPECT_EQ(pixel(g, 100, 20), kBack);
    EXPECT_NE(pixel(g, 20, 20), kBack) << getGadgetName(g) << ": the box reaches x 20";
    // Unscaled, the box would cover x 0 to 12 and y 13 to 25, since (40 - 13) / 2 gives 13. This
    // point lies just outside that, but inside the doubled box.
    EXPECT_NE(pixel(g, 13, 26), kBack) << getGadgetName(g) << ": the box reaches y 26";
    EXPECT_EQ(pixel(g, 30, 20), kBack) << getGadgetName(g) << ": nothing beyond the box";
  }
}

TEST_F(OwnBoxes, DisabledLookAndRecordedColours) {
  const int o = jixOptionGadget2(0, 0, 120, 21, "Option", "optA");
  EXPECT_EQ(getGType("t", o), JIX_GTYPE_OWN_OPTION);
  // Gadget numbers start at 4096, so a gadget's record is found at its number less 4096.
  EXPECT_EQ(gaGadgetProps[o - 4096].bAllowEditorColors, 1);
  setOwnColor(o, 2, 0x00FFFF);
  EXPECT_EQ(pixel(o, 100, 2), 0x00FFFF);
  setOwnState(o, 5);
  // Read before the box is disabled, to have the selected look for comparison.
  const int selected = pixel(o, 6, 10);
  setOwnEnabled(o, 0);
  EXPECT_TRUE(guiGadgetDisabled(o));
  EXPECT_NE(pixel(o, 6, 10), selected) << "the disabled picture differs";
  setEnabled(o, 0, 1);   // already recorded: nothing changes
  EXPECT_EQ(getEnabled(o), 0);
}

// Disabled through the plain setter, as many panes do, an own box is drawn
// greyed as through its own setter, and drawn enabled again.
TEST_F(OwnBoxes, ABoxDisabledThroughThePlainSetterIsDrawnDisabled) {
  const int a = jixCheckBoxGadget2(0, 0, 120, 21, "Check", 0, "chkA");
  const int b = jixCheckBoxGadget2(0, 30, 120, 21, "Check", 0, "chkB");
  // Both boxes have the same size, caption and state, so this pixel of the first serves as the
  // enabled look of the second too.
  const int enabledFace = pixel(a, 6, 10);
  setOwnEnabled(a, 0);
  setEnabled(b, 0);
  EXPECT_TRUE(guiGadgetDisabled(b));
  EXPECT_NE(pixel(b, 6, 10), enabledFace);
  EXPECT_EQ(pixel(b, 6, 10), pixel(a, 6, 10));
  setEnabled(b, 1);
  EXPECT_EQ(pixel(b, 6, 10), enabledFace);
}

// A box asked to draw itself as it stands keeps the picture it has; after
// each change of what it shows, or of its canvas's pixels or size, it shows
// to the pixel what it shows when drawn afresh.
TEST_F(OwnBoxes, ABoxKeepsItsPictureOnlyWhileNothingItShowsChanged) {
  constexpr int kFont = 9501;
  ASSERT_TRUE(guiLoadFont(kFont, "", 11, GUI_FONT_BOLD));
  // Copies the whole picture as shown, so comparing two results compares every pixel and, through
  // the length, the size as well.
  const auto shown = [](int g) {
    tyVideoFrame f;
    EXPECT_TRUE(guiCanvasShownFrame(g, f));
    return f.rgba;
  };
  // Each row is one change together with whether the picture should end up different. The
  // functions are plain pointers, so they capture nothing and get the gadget number as their
  // argument.
  const struct {
    const char* sWhat;
    bool bOption;
    bool bShows;  // whether it ends other than it began
    void (*change)(int);
  } kChanges[] = {
      {"ticked", false, true, [](int g) { setOwnState(g, 1); }},
      {"in between", false, true, [](int g) { setOwnState(g, -1); }},
      {"ticked, then cleared", false, false, [](int g) {
         // Two changes that cancel out: the box must end with the picture it started with.
         setOwnState(g, 1);
         setOwnState(g, 0);
       }},
      {"set", true, true, [](int g) { setOwnState(g, 1); }},
      {"another text", false, true, [](int g) { setOwnText(g, "Another, longer text"); }},
      {"no text", true, true, [](int g) { setOwnText(g, ""); }},
      {"a text colour", false, true, [](int g) { setOwnColor(g, 1, 0x0000C0); }},
      {"a back colour", true, true, [](int g) { setOwnColor(g, 2, 0x00FFFF); }},
      {"disabled", false, true, [](int g) { setOwnEnabled(g, 0); }},
      {"enabled behind its back, then set as it stands", false, false,
       [](int g) {
         setOwnEnabled(g, 0);
         setEnabled(g, 1);
         // Passes the state the box already has, which must still leave the enabled look on show.
         setOwnState(g, getOwnState(g));
       }},
      {"a font", true, true, [](int g) { setOwnFont(g, kFont); }},
      {"its font loaded at another size, then set as it stands", false, true,
       [](int g) {
         setOwnFont(g, kFont);
         // The font number stays the same while the font behind it changes, so a box that compared
         // numbers alone would keep its old picture.
         ASSERT_TRUE(guiLoadFont(kFont, "", 15, 0));
         setOwnState(g, getOwnState(g));
       }},
      {"widened, then set as it stands", true, true,
       [](int g) {
         // From 120 to 160 wide: the picture has more pixels, so it counts as changed although the
         // box and its text look the same.
         guiResizeGadget(g, GUI_KEEP, GUI_KEEP, 160, GUI_KEEP);
         setOwnState(g, getOwnState(g));
       }},
      {"drawn over, then set as it stands", false, false,
       [](int g) {
         ASSERT_TRUE(guiStartDrawingCanvas(g));
         // Paints straight onto the canvas without the box's own functions. Setting the state it
         // already has must then draw the box again.
         guiBox(2, 2, 60, 12, 0x00FF00);
         guiStopDrawing();
         setOwnState(g, getOwnState(g));
       }},
  };
  int y = 0;
  for (const auto& c : kChanges) {
    // Loaded again in every round, because one row leaves this number with another size and style.
    ASSERT_TRUE(guiLoadFont(kFont, "", 11, GUI_FONT_BOLD));
    // The running y position also gives each box a name of its own.
    const std::string sName = std::string("own") + std::to_string(y);
    const int g = c.bOption ? jixOptionGadget2(0, y, 120, 21, "Option text", sName)
                            : jixCheckBoxGadget2(0, y, 120, 21, "Check text", 0, sName);
    y += 22;
    const std::vector<uint8_t> before = shown(g);
    const int64_t nKey = guiCanvasDrawnKey(g);
    // Neither setter changes a value here, so the canvas must keep its key; a different key would
    // mean a needless redraw.
    setOwnState(g, getOwnState(g));
    setOwnText(g, getOwnText(g));
    EXPECT_EQ(guiCanvasDrawnKey(g), nKey) << c.sWhat << ": a box set as it stands is not drawn again";
    c.change(g);
    const std::vector<uint8_t> after = shown(g);
    // Taken before the forced redraw, which must arrive at the same required width.
    const int nReqdWidth = getOwnGadgetReqdWidth(g);
    // Drawn afresh: its picture's pixels changed behind its back first.
    ASSERT_TRUE(guiStartDrawingCanvas(g));
    // 200 by 30 covers even the box widened to 160 by 21, so nothing of the old picture is left.
    // The check that follows makes sure that the paint shows, or the comparison after the redraw
    // would prove nothing.
    guiBox(0, 0, 200, 30, 0xFF00FF);
    guiStopDrawing();
    ASSERT_NE(shown(g), after);
    // The redraw needs the kind of box, which it gets from the gadget's record.
    redrawOwnGadget(g, gaGadgetProps[g - 4096].nGType);
    EXPECT_EQ(shown(g), after) << c.sWhat;
    EXPECT_EQ(getOwnGadgetReqdWidth(g), nReqdWidth) << c.sWhat;
    if (c.bShows) EXPECT_NE(after, before) << c.sWhat << ": the change shows";
    else EXPECT_EQ(after, before) << c.sWhat << ": it shows what it showed";
  }
  guiFreeFont(kFont);
}

TEST_F(OwnBoxes, ClicksReachTheQueueWithTheBoxNumber) {
  const int check = jixCheckBoxGadget2(0, 0, 120, 21, "Check", 0, "chkClick");
  const int option = jixOptionGadget2(0, 30, 120, 21, "Option", "optClick");
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev)) {}   // drop what building queued
  for (int g : {check, option}) {
    guiInjectClick(g, 5, 10);
    bool seen = false;
    // Skips other events and gives up once 100 ms pass without one. The event then still holds the
    // click, so its window can be checked below.
    while (!seen && guiWaitEvent(100, ev))
      seen = ev.kind == GUI_EVENT_GADGET && ev.gadget == g && ev.type == GUI_TYPE_LEFT_CLICK;
    EXPECT_TRUE(seen) << getGadgetName(g);
    EXPECT_EQ(ev.window, 25);
  }
}

TEST_F(OwnBoxes, VisibilityRecordAndTextFieldColours) {
  const int t = jixStringGadget(0, 0, 50, 20, "", 0, "txtEdit");
  guiHideGadget(t, true);   // hidden behind the record's back
  setVisible(t, 1);
  EXPECT_TRUE(guiGadgetHidden(t)) << "recorded visible already: nothing is done";
  const int window = guiSystemColor(GUI_SYSCOLOR_WINDOW), face = guiSystemColor(GUI_SYSCOLOR_BTNFACE);
  // If the two system colours were the same, the colour checks below could not tell an enabled
  // field from a disabled one.
  ASSERT_NE(window, face);
  setEnabled(t, 0, 1);
  EXPECT_EQ(guiGetGadgetColor(t, GUI_COLOR_BACK), face) << "disabled editable field";
  setEnabled(t, 1, 1);
  EXPECT_EQ(guiGetGadgetColor(t, GUI_COLOR_BACK), window);
  const int r = jixStringGadget(0, 30, 50, 20, "", JIX_STRING_READONLY, "txtShow");
  // The read-only flag gives the field a kind of its own, and that kind keeps the window colour
  // when disabled where an editable field turns to the face colour.
  EXPECT_EQ(gaGadgetProps[r - 4096].nGType, JIX_GTYPE_STRING_READONLY);
  setEnabled(r, 0, 1);
  EXPECT_EQ(guiGetGadgetColor(r, GUI_COLOR_BACK), window) << "disabled read-only field";
}

TEST_F(OwnBoxes, SettersRecord) {
  const int t = jixStringGadget(0, 0, 50, 20, "", 0, "txtX");
  setValidChars(t, "0123456789");
  EXPECT_EQ(gaGadgetProps[t - 4096].bValidChars, 1);
  // An empty set of characters lifts the restriction.
  setValidChars(t, "");
  EXPECT_EQ(gaGadgetProps[t - 4096].bValidChars, 0);
  setVisible(t, 0);
  EXPECT_EQ(getVisible(t), 0);
  EXPECT_TRUE(guiGadgetHidden(t));
  setEnabled(t, 0);
  EXPECT_TRUE(guiGadgetDisabled(t));
  setResizeFlags(t, 6);
  EXPECT_EQ(getResizeFlags(t), 6);
  // Closes the window directly: the control goes, but its record can still be read and written.
  guiCloseWindow(25);
  setVisible(t, 1);
  EXPECT_EQ(getVisible(t), 1) << "recorded even when the control is gone";
}

TEST(FontsOfGadgets, DefaultFontOnlyForLaterGadgets) {
  openRegistered(26, "WFN(fmFont)");
  ASSERT_TRUE(guiLoadFont(2, "Tahoma", 11, 0));
  const int before = jixTextGadget(0, 0, 50, 20, "", 0, "lblBefore");
  // Gadget number -1 sets the default for gadgets built from now on; those already there keep
  // their font.
  jixSetGadgetFont(-1, 2);
  const int after = jixTextGadget(0, 0, 50, 20, "", 0, "lblAfter");
  EXPECT_EQ(gaGadgetProps[before - 4096].nFontNo, 0);
  EXPECT_EQ(gaGadgetProps[after - 4096].nFontNo, 2);
  // The default is held in these two globals and in the window layer. With any of them left at
  // font 2, gadgets of later tests could still be affected.
  gnCurrentGadgetFont = 0;
  gnDefaultGadgetFont = 0;
  guiSetDefaultGadgetFont(0);
  jixCloseWindow(26);
}

// Every gadget kind built through the constructors, rendered to a PNG for a
// person to look at.
TEST(Gallery, EveryKindRenders) {
  constexpr int WGA = 30;
  ASSERT_TRUE(guiOpenWindow(WGA, 0, 0, 760, 690, "Gallery", GUI_WINDOW_SYSTEM_MENU));
  registerWindow(WGA, "WGA(fmGallery)");
  ASSERT_TRUE(jixCreateMenu(9001, WGA));
  guiMenuTitle(Lang("Menu", "mnuHelp"));
  WMN_buildMenuGroup_Help();
  std::vector<int> all;
  // Notes every gadget number for the two checks at the end and passes it on, so that a gadget can
  // be built and used in one line.
  auto add = [&](int n) { all.push_back(n); return n; };
  const int icon = jixCreateImage(16, 16, 32);
  ASSERT_TRUE(guiStartDrawingImage(icon));
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
  guiCircle(8, 8, 7, 0xFF2080E0LL);
  guiStopDrawing();

  add(jixTextGadget(10, 10, 150, 20, "Static text", 0, "lblText"));
  add(jixButtonGadget(10, 35, 90, 25, "Button", 0, "btnPush"));
  add(jixButtonImageGadget(105, 35, 30, 25, icon, 0, "btnImage"));
  add(jixCheckBoxGadget(10, 65, 120, 20, "Check box", 0, "chkPlatform"));
  add(jixCheckBoxGadget2(10, 88, 0, 21, "Own check box", 0, "chkOwn"));
  // The last number noted is that of the gadget just built.
  setOwnState(all.back(), 1);
  add(jixOptionGadget(10, 112, 120, 20, "Option A", "optA"));
  add(jixOptionGadget(10, 132, 120, 20, "Option B", "optB"));
  add(jixOptionGadget2(10, 155, 140, 21, "Own option", "optOwn"));
  setOwnState(all.back(), 1);
  add(jixStringGadget(10, 180, 150, 22, "Text field", 0, "txtString"));
  const int combo = add(jixComboBoxGadget(10, 207, 150, 24, 0, "cboCombo"));
  jixAddGadgetItem(combo, "Combo item", 1);
  guiSetGadgetState(combo, 0);
  add(jixIPAddressGadget(10, 236, 150, 22, "ipAddress"));
  // The four parts are packed with the first in the lowest byte.
  guiSetGadgetState(all.back(), 192 | (168 << 8) | (1 << 16) | (20 << 24));  // 192.168.1.20
  add(jixShortcutGadget(10, 263, 150, 22, 0x74 | GUI_MOD_CTRL, "shcKey"));
  add(jixProgressBarGadget(10, 290, 150, 18, 0, 100, 0, "prgBar"));
  guiSetGadgetState(all.back(), 60);
  add(jixTrackBarGadget(10, 312, 150, 26, 0, 10, 0, "trbBar"));
  guiSetGadgetState(all.back(), 4);
  add(jixHyperLinkGadget(10, 342, 150, 20, "A hyperlink", 0xFF0000, 1, "hypLink"));
  add(jixLineGadget(10, 366, 150, 2, 0x808080, 0, "lnLine"));
  add(jixImageGadget(10, 372, 16, 16, icon, 0, "imgIcon"));
  add(jixFrameGadget(180, 10, 270, 120, "Frame", 0, "frmFrame"));
  const int list = add(jixListViewGadget(190, 30, 120, 90, 0, "lstList"));
  for (const char* s : {"List line 1", "List line 2", "List line 3"}) jixAddGadgetItem(list, s, 0);
  const int tree = add(jixTreeGadget(320, 30, 120, 90, 0, "trTree"));
  // The last argument is the depth in the tree: the two cues at depth 1 become children of the
  // item at depth 0 added before them.
  guiAddGadgetItem(tree, -1, "Production", 0, 0);
  guiAddGadgetItem(tree, -1, "Cue Q1", 0, 1);
  guiAddGadgetItem(tree, -1, "Cue Q2", 0, 1);
  guiTreeExpand(tree, 0, true);
  const int report = add(jixListIconGadget(180, 140, 270, 100, "Cue", 50, 0x40000000 | 0x10000, "lviReport"));
  guiAddColumn(report, 1, "Description", 150);
  // A line break separates the texts of the columns, so each string fills both.
  guiAddGadgetItem(report, -1, "Q1\nOpening music");
  guiAddGadgetItem(report, -1, "Q2\nThunder");
  guiSetGadgetState(report, 0);

  const int panel = add(jixPanelGadget(180, 250, 270, 110, "pnlTabs"));
  guiAddGadgetItem(panel, -1, "First tab");
  // A gadget goes to the tab added last, so this one has to be built before the second tab. Its
  // position counts from the tab's corner, not the window's.
  add(jixTextGadget(10, 10, 200, 20, "On the first tab", 0, "lblOnTab"));
  guiAddGadgetItem(panel, -1, "Second tab");
  // Ends the panel, so that what follows is placed on the window again. The container and the
  // scroll area need the same call.
  jixCloseGadgetList();

  add(jixContainerGadget(470, 10, 280, 100, 4, "cntBox"));
  add(jixTextGadget(10, 10, 200, 20, "Inside a container", 0, "lblInContainer"));
  jixCloseGadgetList();
  add(jixScrollAreaGadget(470, 120, 280, 100, 500, 300, 10, 0, "scaArea"));
  add(jixTextGadget(10, 10, 200, 20, "Inside a scroll area", 0, "lblInScroll"));
  jixCloseGadgetList();

  // The two lists must exist before the splitter, which takes their numbers and then sets their
  // place and size.
  const int s1 = add(jixListViewGadget(0, 0, 130, 100, 0, "lstLeft"));
  jixAddGadgetItem(s1, "Left of a splitter", 0);
  const int s2 = add(jixListViewGadget(0, 0, 130, 100, 0, "lstRight"));
  jixAddGadgetItem(s2, "Right", 0);
  add(jixSplitterGadget(470, 230, 280, 100, s1, s2, GUI_SPLITTER_VERTICAL | GUI_SPLITTER_SEPARATOR, "splPair"));

  const int canvas = add(jixCanvasGadget(470, 340, 280, 100, GUI_CANVAS_BORDER, "cvsCanvas"));
  ASSERT_TRUE(guiStartDrawingCanvas(canvas));
  guiBox(0, 0, 280, 100, 0xFFFFFF);
  // A drawing mode holds until the next one is set, so the order of these calls decides how each
  // shape is painted.
  guiDrawingMode(GUI_DRAW_GRADIENT);
  guiGradientColors(0xFF8000, 0x0080FF);
  guiLinearGradient(0, 0, 280, 0);
  guiBox(10, 10, 260, 30, 0);
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiCircle(40, 70, 20, 0x0000C0);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText(80, 60, "Canvas drawing", 0x000000);
  guiStopDrawing();
  add(jixEditorGadget(180, 370, 270, 70, 0, "edgEditor"));
  guiSetGadgetText(all.back(), "A rich-text editor field");

  int sx = 10;
  for (int code : {0x4001, 0x4002, 0x4003, 0x4004, 0x4005, 0x4006, 0x4007, 0x4008, 0x4009, 0x400A, 0x400B}) {
    add(jixStandardButton(sx, 460, 24, 24, code, "btnTransport"));
    // 24 pixels of button and a gap of 4. The longer row of 17 ends at 10 + 16 * 28 + 24 = 482,
    // well within the window's 760.
    sx += 28;
  }
  sx = 10;
  for (int code = 1; code <= 17; ++code) {
    add(jixStandardButton(sx, 500, 24, 24, code, "btnSide"));
    sx += 28;
  }
  // This is the button with code 17, so the picture also shows a disabled one.
  setEnabled(all.back(), 0);

  add(jixMenuButtonGadget(10, 540, 120, 24, "Menu button", 0, "btnMenu"));
  const int grid = add(jixMyGridGadget(WGA, 180, 540, 270, 140, 4, 3, 0, 0, 0, "grdOwnGrid", 0));
  const char* cells[][3] = {{"Q1", "Opening music", "0:32"}, {"Q2", "Thunder", "0:05"}, {"Q3", "Blackout", ""}};
  // The array counts from 0 and the grid's cells from 1 here, so cells[0][0] lands in row 1,
  // column 1.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) MyGrid_SetText(grid, r + 1, c + 1, cells[r][c]);
  MyGrid_Redraw(grid);
  RichEditObject* memo = RichEdit_New(470, 540, 280, 120);
  ASSERT_NE(memo, nullptr);
  // The functions are reached through the object's table and take the object itself as first
  // argument, so it must not be null.
  memo->lpVtbl->SetRTF(memo, "{\\rtf1{\\fonttbl{\\f0 Sans;}}{\\colortbl;\\red200\\green0\\blue0;}"
                             "\\f0\\fs24 A \\b memo\\b0  in \\cf1 rich text\\cf0.\\par}");
  add(memo->nGadgetNo);
  for (int n : all) EXPECT_TRUE(guiIsGadget(n)) << getGadgetName(n);
  tyGuiEvent ev;
  guiWaitEvent(20, ev);   // let queued repaints run
  const std::string path = jixtest::artefactDir() + "/ui_gallery.png";
  ASSERT_TRUE(guiSaveWindowPNG(WGA, path));
  // Guards against a missing or nearly empty picture; how it looks is left to the person who opens
  // it.
  EXPECT_GT(jixtest::readFile(path).size(), 5000u);
  // Freed while its window is still open. Its gadget number stays in the list for the last check.
  memo->lpVtbl->Free(memo);
  jixCloseWindow(WGA);
  // Closing the window must clear the records of its gadgets, nested ones included, so that none
  // still names a window.
  for (int n : all) EXPECT_EQ(getWindowNo(n), -1);
}
