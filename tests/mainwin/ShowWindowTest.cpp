// The show-time windows offscreen: the memo window with its rich text, size
// and close icon, the preview's resize as an undoable change; the timecode,
// timer and near-end displays with their readings, titles, widening, hidden
// marks, dragging and sizing; the production timer actions window with its
// rows, Apply state, history-file labels and one undo group; the time
// profile window's choices. Pictures of each go to the test artefacts.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "PicturePixels.h"
#include "RightClickThroughWindow.h"
#include "TempHome.h"
#include "common/Decoders.h"
#include "common/MenuItems.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "editor/CueEditor.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "mainwin/fmMain.h"
#include "mainwin/FileCommands.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/Shortcuts.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/gui/internal/GuiInternal.h"
#include "platform/sys/Sys.h"
#include "playback/Housekeeping.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Tracing.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Splash.h"
#include "startup/StartUpPhases.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "ui/RichEdit.h"

namespace {

constexpr int kYellow = 0x00FFFF, kStrip = 0x303030, kBlack = 0, kTitleOlive = 0x00AAAA;

// Takes every queued event and hands it to the show windows' dispatcher.
void pump() {
  tyGuiEvent ev;
  for (int i = 0; i < 200 && guiWaitEvent(0, ev) != GUI_EVENT_NONE; i++) dispatchShowWindowEvent(ev);
}

// Injects one mouse action on a gadget and handles it at once (a canvas
// reports the mouse position of its latest event).
void mouse(int gadget, int action, int x, int y) {
  guiInjectMouse(gadget, action, x, y, GUI_BUTTON_LEFT);
  pump();
}

// Counts the pixels of a colour in a rectangle of a canvas; with a
// tolerance, also the smoothed edges of text drawn in it.
int countColor(int canvas, int x0, int y0, int w, int h, int color, int tolerance = 0) {
  if (!guiStartDrawingCanvas(canvas)) return -1;
  int n = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++) {
      const int p = guiPoint(x, y);
      bool near = true;
      for (int shift = 0; shift < 24; shift += 8)
        near = near && std::abs(((p >> shift) & 0xFF) - ((color >> shift) & 0xFF)) <= tolerance;
      if (near) n++;
    }
  guiStopDrawing();
  return n;
}
constexpr int kNear = 60;

// A display window sized to twice its size while its text stays: the text
// and the title strip are drawn at once at the new size, and nothing is
// left unpainted (the part a canvas grows by is white until drawn).
void expectDrawnWholeAtTwiceTheSize(int nWindow, int cvs, int th, void (*pfnResize)()) {
  const int w0 = guiGadgetWidth(cvs), h0 = guiGadgetHeight(cvs);
  const int digits0 = countColor(cvs, 0, th, w0, h0 - th - 16, kYellow);
  ASSERT_GT(digits0, 20);
  guiResizeWindow(nWindow, GUI_KEEP, GUI_KEEP, 2 * w0, 2 * h0);
  pfnResize();
  const int w = guiGadgetWidth(cvs), h = guiGadgetHeight(cvs);
  ASSERT_EQ(w, 2 * w0);
  EXPECT_EQ(countColor(cvs, 0, 0, w, h, 0xFFFFFF, 30), 0) << "no part of the window left unpainted";
  EXPECT_GT(countColor(cvs, 0, th, w, h - th - 16, kYellow), 2 * digits0) << "the digits at the larger size";
  EXPECT_GT(countColor(cvs, w0, 0, w - w0, th, kStrip), 0) << "the strip across the new width";
}

// A display window sized by its corner narrower than its reading while the
// text stays (paused timecode, a paused timer, a cue paused in its warning):
// blank while the mouse still sizes it, nothing unpainted and no cut-off
// digits of the old size; when the mouse lets go, the window widens to the
// reading and shows it whole.
void expectShownWholeWhenSizedNarrowerByTheCorner(int nWindow, int cvs, int th) {
  const int w0 = guiGadgetWidth(cvs), h0 = guiGadgetHeight(cvs);
  ASSERT_GT(countColor(cvs, 0, th, w0, h0 - th - 16, kYellow), 20);
  mouse(cvs, GUI_INJECT_PRESS, w0 - 5, h0 - 5);
  mouse(cvs, GUI_INJECT_MOVE, 5, h0 - 5);
  ASSERT_EQ(guiWindowWidth(nWindow), scaledX(110)) << "sized to the minimum";
  int w = guiGadgetWidth(cvs), h = guiGadgetHeight(cvs);
  EXPECT_EQ(countColor(cvs, 0, 0, w, h, 0xFFFFFF, 30), 0) << "no part left unpainted while sizing";
  EXPECT_LT(countColor(cvs, 0, th, w - 16, h - th - 16, kYellow), 5) << "no cut-off digits while sizing";
  mouse(cvs, GUI_INJECT_RELEASE, 5, h0 - 5);
  w = guiGadgetWidth(cvs), h = guiGadgetHeight(cvs);
  EXPECT_GT(w, scaledX(110)) << "widened to the reading";
  EXPECT_EQ(guiWindowWidth(nWindow), w);
  EXPECT_EQ(countColor(cvs, 0, 0, w, h, 0xFFFFFF, 30), 0) << "no part left unpainted";
  EXPECT_GT(countColor(cvs, 0, th, w, h - th - 16, kYellow), 20) << "the digits";
  EXPECT_GT(countColor(cvs, 0, 0, w, th, kStrip), w * th / 2) << "the strip across the new width";
}

// The right end of the yellow title text in a display window's strip, -1
// when the strip shows none.
int titleRightEnd(int cvs, int nTitleHeight) {
  for (int x = guiGadgetWidth(cvs) - 1; x >= 0; x--)
    if (countColor(cvs, x, 0, 1, nTitleHeight, kYellow, kNear) > 0) return x;
  return -1;
}
// Where a title centred in a strip of width w ends: its text measured in the
// strip's font.
int centredTitleEnd(int w, const std::string& sTitle) {
  const int tw = GetTextWidth(sTitle, 25);
  return (tw < w ? (w - tw) >> 1 : 0) + tw;
}

int undoGroups() { return grUndo.nUndoGroupPtr + 1; }
const std::string& lastUndoDescr() { return gaUndoGroup[grUndo.nUndoGroupPtr].sDescr; }

void savePicture(int nWindow, const std::string& name) {
  const std::string path = jixtest::artefactDir() + "/" + name;
  EXPECT_TRUE(guiSaveWindowPNG(nWindow, path)) << path;
}

// The pixels of a picture savePicture saved that are near the colour (BGR).
int pixelsNear(const std::string& name, int bgr, int tolerance = 24) {
  return jixtest::picturePixelsNear(jixtest::artefactDir() + "/" + name, bgr, tolerance);
}

class ShowWindows : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    // A memo window an earlier show left would be shown again as it was
    // built, with that test's tooltips.
    closeShowWindows();
    jixtest::forgetWindowPlaces();
    sSavedAppDataPath_ = gsAppDataPath;
    bSavedToolTips_ = gbShowToolTips;
    sSavedFontName_ = gsDefFontName;
    nSavedFontSize_ = gnDefFontSize;
    gsAppDataPath = home_.path() + "/";
    loadENUS();
    loadCommonText();
    gsDefFontName = jixtest::testFontFamily();
    gnDefFontSize = jixtest::kTestFontPoints;
    setUpGENFonts();
    setUpWMNFonts(0);
    gbClosingDown = false;
    gbShowToolTips = true;
    aCue.ensureSize(20);
    aSub.ensureSize(20);
    aAud.ensureSize(20);
    for (int i = 0; i < 20; i++) aCue[i] = tyCue{}, aSub[i] = tySub{}, aAud[i] = tyAud{};
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    grProd = tyProd{};
    // Undo finds records by their ids, as a loaded production has them.
    grProd.nProdRef = 1;
    for (int i = 1; i < 20; i++) aCue[i].nCueId = 200000 + i, aSub[i].nSubId = 300000 + i;
    // No change to undo, as after a load: a group an earlier test left under
    // the same description would take this test's change into it.
    forgetUndo();
    samInit();
  }
  // The changes a test recorded go with its production, as a load drops
  // them: a later test would find a change to save.
  static void forgetUndo() {
    clearUndoItems();
    setLatestUndoGroupIdAtSave();
  }
  static void closeShowWindows() {
    // The preview is modal: its unload ends that.
    if (gnWE2SubPtr >= 0) WEN_Form_Unload(WE2);
    // So are the timer-actions and time-profile windows: closed without
    // their unload, each would leave a modal level that keeps every window a
    // later test opens from taking input. A test's unapplied choices are
    // dropped unasked.
    gbWPTChanges = false;
    WPT_Form_Unload();
    WTP_Form_Unload();
    for (int w : {WE1, WE2, WTC, WTI, WNE, WPT, WTP})
      if (guiIsWindow(w)) jixCloseWindow(w);
    gnWE1SubPtr = gnWE2SubPtr = -1;
  }
  void TearDown() override {
    closeShowWindows();
    grWTC = tyWTC{};
    grWTI = tyWTI{};
    grWNE = tyWNE{};
    gbClosingDown = false;
    gsCueFile.clear();
    forgetUndo();
    samInit();
    gsAppDataPath = sSavedAppDataPath_;
    gbShowToolTips = bSavedToolTips_;
    // The fonts of the tests before: captions measured later keep their widths.
    gsDefFontName = sSavedFontName_;
    gnDefFontSize = nSavedFontSize_;
    setUpGENFonts();
  }
  int addCue(const std::string& label, const std::string& descr = "") {
    const int i = ++gnLastCue;
    aCue[i].bEnabled = true;
    gnCueEnd = gnLastCue + 1;
    aCue[i].sCue = label;
    aCue[i].sDescr = descr.empty() ? "Cue " + label : descr;
    return i;
  }
  int addMemo(int cue, const std::string& rtf) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sSubType = "E";
    s.bSubTypeE = true;
    s.nCueIndex = cue;
    s.sCue = aCue[cue].sCue;
    s.nSubNo = 1;
    s.sMemoRTFText = rtf;
    s.nMemoPageColor = 0xCCFFFF;
    s.nMemoTextColor = 0x800000;
    aCue[cue].nFirstSubIndex = j;
    return j;
  }
  std::string sSavedAppDataPath_;
  bool bSavedToolTips_ = false;
  std::string sSavedFontName_;
  int nSavedFontSize_ = 0;
  jixtest::TempHome home_;
  // No box ever waits for a click: each is logged and answered by its default button.
  jixtest::BoxLog boxes_;
};

// ---- Memo windows.

TEST_F(ShowWindows, TheShowsMemoWindowShowsTheMemoTextInItsOwnFramelessWindow) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 Hello \b stage\b0  crew\par})");
  WEN_Form_Show(WE1, s);
  ASSERT_TRUE(guiIsWindow(WE1));
  EXPECT_FALSE(guiWindowHidden(WE1));
  EXPECT_EQ(gnWE1SubPtr, s);
  EXPECT_TRUE(memoWindowShowsSub(s));
  EXPECT_FALSE(memoWindowShowsSub(s + 1));
  RichEditObject* re = gaWEN[0].rchMemoObject;
  ASSERT_NE(re, nullptr);
  EXPECT_NE(re->lpVtbl->GetText(re).find("Hello stage crew"), std::string::npos) << re->lpVtbl->GetText(re);
  // A memo without a display size opens at the default size: 320 wide, the
  // text area 240 high between two 15-pixel bars.
  EXPECT_EQ(guiWindowWidth(WE1), 320);
  EXPECT_EQ(guiWindowHeight(WE1), 270);
  EXPECT_EQ(guiGadgetY(gaWEN[0].rchMemo), 15);
  EXPECT_EQ(guiGadgetHeight(gaWEN[0].rchMemo), 240);
  EXPECT_EQ(guiGadgetX(gaWEN[0].cvsCloseIcon), 300);
  EXPECT_EQ(guiGetGadgetToolTip(gaWEN[0].cvsCloseIcon), "Close");
  EXPECT_EQ(guiGetGadgetToolTip(gaWEN[0].cvsResizeIcon), "Drag to resize memo");
  // The bars are dark; the close icon carries a white cross.
  EXPECT_EQ(countColor(gaWEN[0].cvsDragBar, 0, 0, 300, 15, kStrip), 300 * 15);
  EXPECT_GT(countColor(gaWEN[0].cvsCloseIcon, 0, 0, 20, 15, 0xFFFFFF), 10);
  savePicture(WE1, "memo-window.png");
  // The text, which names no colour of its own, is in the memo's text colour.
  EXPECT_GT(pixelsNear("memo-window.png", aSub[s].nMemoTextColor), 20);
  EXPECT_EQ(pixelsNear("memo-window.png", 0x000000, 0), 0) << "no text left black";
}

// A right click on the show's memo text is Go, as anywhere on that window:
// the text opens no menu of its own (which would hold the main loop in the
// menu's wait until it closed).
TEST_F(ShowWindows, ARightClickOnTheShowsMemoTextIsGoAndOpensNoMenu) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Right click\par})");
  WEN_Form_Show(WE1, s);
  ASSERT_TRUE(guiIsWindow(WE1));
  auto* text = qobject_cast<QAbstractScrollArea*>(guiint::gadgetWidget(gaWEN[0].rchMemo));
  ASSERT_NE(text, nullptr);
  QWidget* area = text->viewport();
  const QPoint local(area->width() / 2, area->height() / 2);
  ASSERT_EQ(area->window()->childAt(area->mapTo(area->window(), local)), area);
  grGeneralOptions.nDoubleClickTime = 0;
  gbRightClickSeen = false;
  gqLastRightClickTime = 0;
  bool bChecked = false;
  const bool bMenuOpened = jixtest::rightClickThroughWindowOpensMenu(area, local, bChecked);
  ASSERT_TRUE(bChecked);
  for (int i = 0; i < 10 && handleOneWindowEvent(0) != GUI_EVENT_NONE; ++i) {
  }
  EXPECT_FALSE(bMenuOpened) << "the memo text opened its menu";
  EXPECT_TRUE(gbRightClickSeen) << "the right click reached the main window as Go";
}

// The show's memo window belongs to the main window, the editor's preview to
// the editor; each is registered under its own name.
TEST_F(ShowWindows, EachMemoWindowIsRegisteredUnderItsOwnNameWithItsOwner) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Names\par})");
  const struct {
    int nWindow;
    const char* sName;
    int nOwner;
  } kMemos[] = {{WE1, "WE1(fmMemo1)", WMN}, {WE2, "WE2(fmMemo2)", WET}};
  for (const auto& m : kMemos) {
    SCOPED_TRACE(m.sName);
    WEN_Form_Show(m.nWindow, s);
    ASSERT_TRUE(guiIsWindow(m.nWindow));
    EXPECT_EQ(gaWindowProps[m.nWindow].sFormName, m.sName);
    EXPECT_EQ(gaWindowProps[m.nWindow].nParentWindowNo, m.nOwner);
  }
}

namespace {

// The function a main-window key pressed on the show's memo reports, 0 none.
int functionOfKeyOnMemo(int nKey) {
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
  }
  guiInjectKey(gaWEN[0].rchMemo, nKey & 0xFFFF, true, nKey & ~0xFFFF);
  guiInjectKey(gaWEN[0].rchMemo, nKey & 0xFFFF, false, nKey & ~0xFFFF);
  int nMenu = 0;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE)
    if (ev.kind == GUI_EVENT_MENU && ev.window == WE1 && nMenu == 0) nMenu = ev.menu;
  return nMenu;
}

}  // namespace

TEST_F(ShowWindows, TheMainWindowsGoKeyWorksWhileTheShowsMemoHasTheFocus) {
  initHotkeyKeyTable();
  initShortcutTables();
  gbInitialising = false;
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Focus\par})");
  WEN_Form_Show(WE1, s);
  const auto go = std::find_if(gaShortcutsMain.begin(), gaShortcutsMain.end(),
                               [](const tyShortcut& k) { return k.sFunction == "FnGo"; });
  ASSERT_NE(go, gaShortcutsMain.end());
  const int nGo = textToShortcut(go->sShortcutStr);
  ASSERT_NE(nGo, 0);
  const int nMenu = functionOfKeyOnMemo(nGo);
  EXPECT_EQ(nMenu, go->nFunctionNo) << "the memo window reports the main window's Go function";
  EXPECT_GE(nMenu, 307);
  EXPECT_LE(nMenu, 424);
  gbInitialising = true;
}

// A memo first shown while a modal dialog is up (a cue started by a timer or
// a remote) holds the main window's keys: like the main window it takes none
// until the dialog ends, so Go, Stop All and a favourite file's key cannot
// act beneath the dialog; then it passes them on again.
TEST_F(ShowWindows, AMemoFirstShownUnderAModalDialogTakesTheMainKeysOnlyAfterIt) {
  const std::string sFavWas = gaFavFiles[1];
  gaFavFiles[1] = home_.path() + "/other.jix";
  initHotkeyKeyTable();
  initShortcutTables();
  gbInitialising = false;
  struct {
    const char* sFunction;
    int nFunction;
  } kKeys[] = {{"FnGo", JIX_WMNF_Go}, {"FnStopAll", JIX_WMNF_StopAll}, {"", JIX_WMNF_FavFile1}};
  auto keyOf = [](const std::string& sFunction) {
    if (sFunction.empty()) return gaFavFileShortcut[0];
    const auto k = std::find_if(gaShortcutsMain.begin(), gaShortcutsMain.end(),
                                [&](const tyShortcut& r) { return r.sFunction == sFunction; });
    return k == gaShortcutsMain.end() ? 0 : textToShortcut(k->sShortcutStr);
  };
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Under the dialog\par})");
  WAB_Form_Show(WMN);
  ASSERT_TRUE(guiIsWindow(WAB));
  WEN_Form_Show(WE1, s);
  ASSERT_FALSE(guiWindowHidden(WE1));
  EXPECT_TRUE(guiWindowDisabled(WE1)) << "the memo is on show but takes no input";
  {
    // The event loop's answer to an activation: a window that takes no input
    // hands the focus back to the modal dialog.
    tyGuiEvent ev;
    for (int i = 0; i < 200 && guiWaitEvent(0, ev) != GUI_EVENT_NONE; i++)
      if (ev.kind == GUI_EVENT_ACTIVATE) keepModalWindowActive(ev.window);
  }
  EXPECT_EQ(guiGetActiveWindow(), WAB) << "the dialog keeps the focus";
  for (const auto& k : kKeys) {
    ASSERT_NE(keyOf(k.sFunction), 0) << k.nFunction;
    EXPECT_EQ(functionOfKeyOnMemo(keyOf(k.sFunction)), 0) << "function " << k.nFunction << " under the dialog";
  }
  WAB_Form_Unload();
  pump();
  EXPECT_FALSE(guiWindowDisabled(WE1)) << "the dialog's end gives the memo its input back";
  for (const auto& k : kKeys)
    EXPECT_EQ(functionOfKeyOnMemo(keyOf(k.sFunction)), k.nFunction) << "after the dialog";
  gbInitialising = true;
  gaFavFiles[1] = sFavWas;
}

namespace {

constexpr int kOtherWindow = 74;  // a window of the program that is none of the show's

// The show's memo window and another window of the program open, and the
// focus watch armed and past its quiet time after the start; all put back as
// it was at the end.
struct FocusWatchOn {
  const bool bWasStarting = gbStartingUp, bWasArmed = gbFocusWatchArmed;
  const int64_t qStart = gqStartTime;
  explicit FocusWatchOn(int pMemoSub) {
    WEN_Form_Show(WE1, pMemoSub);
    guiOpenWindow(kOtherWindow, 0, 0, 200, 100, "other", GUI_WINDOW_SYSTEM_MENU);
    gbStartingUp = false;
    gbFocusWatchArmed = true;
    gqStartTime = sysMilliseconds() - 60000;
  }
  ~FocusWatchOn() {
    WMN_setStatusField("", 0, 0, 0);
    gqStartTime = qStart;
    gbFocusWatchArmed = bWasArmed;
    gbStartingUp = bWasStarting;
    jixCloseWindow(kOtherWindow);
  }
};

}  // namespace

// The show's memo window passes the main window's keys on, so the operator
// who clicks into it is not warned that the main window lost the focus; a
// window of the program that passes nothing on is warned of.
TEST_F(ShowWindows, TheShowsMemoWindowWithTheFocusIsNoLostFocus) {
  const FocusWatchOn watch(addMemo(addCue("Q1"), R"({\rtf1 Focus\par})"));
  ASSERT_TRUE(guiIsWindow(WE1) && guiIsWindow(kOtherWindow));
  const struct {
    int nWindow;
    bool bWarns;
  } kActive[] = {{WE1, false}, {kOtherWindow, true}};
  for (const auto& c : kActive) {
    SCOPED_TRACE(decodeWindow(c.nWindow));
    EXPECT_EQ(jixtest::lostFocusWarnedWhileActive(c.nWindow), c.bWarns);
    EXPECT_EQ(guiGetActiveWindow(), c.nWindow);
  }
}

// Coming back to the show clears the lost-focus warning, but not an error
// shown over it meanwhile: the operator has not read that one yet.
TEST_F(ShowWindows, ComingBackClearsOnlyTheLostFocusWarning) {
  const FocusWatchOn watch(addMemo(addCue("Q1"), R"({\rtf1 Focus\par})"));
  ASSERT_TRUE(guiIsWindow(WE1) && guiIsWindow(kOtherWindow));
  const std::string sLostFocus = Lang("Main", "LostFocus");
  ASSERT_FALSE(sLostFocus.empty());
  const auto activate = [](int nWindow) {
    guiSetActiveWindow(nWindow);
    for (int i = 0; i < 200 && handleOneWindowEvent(0) != GUI_EVENT_NONE; ++i) {
    }
    checkMainHasFocus();
    doMainThreadRequests();
  };
  const std::string sError = "The file cannot be opened";
  for (const bool bErrorOver : {false, true}) {
    SCOPED_TRACE(bErrorOver ? "an error shown over the warning" : "the warning alone");
    WMN_setStatusField("", 0, 0, 0);
    gbMainLostFocus = false;
    activate(kOtherWindow);
    ASSERT_NE(gsStatusText.find(sLostFocus), std::string::npos);
    if (bErrorOver) {
      WMN_setStatusField(sError, 5, 3000, 0);
      ASSERT_EQ(gsStatusText, sError);
    }
    activate(WE1);
    EXPECT_EQ(gsStatusText, bErrorOver ? sError : "");
    EXPECT_FALSE(gbMainLostFocus.load());
  }
}

TEST_F(ShowWindows, AMemoWithADisplaySizeSizesTheWindowAndOneWithoutKeepsThePreviousSize) {
  const int q = addCue("Q1");
  const int big = addMemo(q, R"({\rtf1 Big\par})");
  aSub[big].nMemoDisplayWidth = 400;
  aSub[big].nMemoDisplayHeight = 200;
  WEN_Form_Show(WE1, big);
  EXPECT_EQ(guiWindowWidth(WE1), 400);
  EXPECT_EQ(guiWindowHeight(WE1), 230);
  EXPECT_EQ(guiGadgetWidth(gaWEN[0].rchMemo), 400);
  EXPECT_EQ(guiGadgetHeight(gaWEN[0].rchMemo), 200);
  EXPECT_EQ(guiGadgetY(gaWEN[0].cvsStatusBar), 215);
  const int q2 = addCue("Q2");
  const int unsized = addMemo(q2, R"({\rtf1 Small\par})");
  aSub[unsized].nMemoDisplayWidth = 0;
  aSub[unsized].nMemoDisplayHeight = 150;
  WEN_Form_Show(WE1, unsized);
  EXPECT_EQ(gnWE1SubPtr, unsized) << "another memo replaces the text in the same window";
  EXPECT_EQ(guiWindowWidth(WE1), 400);
  EXPECT_EQ(guiWindowHeight(WE1), 230);
  RichEditObject* re = gaWEN[0].rchMemoObject;
  EXPECT_NE(re->lpVtbl->GetText(re).find("Small"), std::string::npos);
}

TEST_F(ShowWindows, TheCloseIconHidesTheWindowAndLoadingAnotherProductionClosesBoth) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Done\par})");
  aSub[s].nSubState = JIX_CUE_STATE_COMPLETED;
  WEN_Form_Show(WE1, s);
  guiInjectClick(gaWEN[0].cvsCloseIcon, 5, 5);
  pump();
  EXPECT_TRUE(guiIsWindow(WE1)) << "hidden, not destroyed";
  EXPECT_TRUE(guiWindowHidden(WE1));
  EXPECT_EQ(gnWE1SubPtr, -1);
  EXPECT_EQ(aSub[s].nSubState, JIX_CUE_STATE_COMPLETED);
  // Both windows showing: the production's close hides both and saves their places.
  WEN_Form_Show(WE1, s);
  guiResizeWindow(WE1, 140, 90, GUI_KEEP, GUI_KEEP);
  WEN_Form_Show(WE2, s);
  ASSERT_EQ(gnWE2SubPtr, s);
  WEN_closeMemoWindowsIfOpen();
  EXPECT_TRUE(guiWindowHidden(WE1));
  EXPECT_TRUE(guiWindowHidden(WE2));
  EXPECT_EQ(gnWE1SubPtr, -1);
  EXPECT_EQ(gnWE2SubPtr, -1);
  EXPECT_TRUE(windowPrefs("MemoMain").bPosSaved);
  EXPECT_EQ(windowPrefs("MemoMain").nLeft, 140);
}

// New and Open (from the menus, the recent files or a favourite) leave the
// show's memo on show until the production is really left: a cancelled save
// question or open dialog, or a recent file no longer there, keeps it, as the
// memo it shows still runs.
TEST_F(ShowWindows, TheShowsMemoStaysUntilNewOrOpenReallyLeavesTheProduction) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Running\par})");
  aSub[s].nSubState = JIX_CUE_STATE_PLAYING;
  aCue[q].nCueState = JIX_CUE_STATE_PLAYING;
  const auto fnSavedDialog = gfnOpenFileDialog;
  std::string sChosen;
  gfnOpenFileDialog = [&sChosen](const std::string&, const std::string&, const std::string&) { return sChosen; };
  // A change since the last save, so that New and Open ask about it first.
  const auto changeSinceSave = [] {
    tyUndoGroup g;
    g.nUndoGroupId = 4321;
    g.sDescr = "Change Level";
    gaUndoGroup.assign(1, g);
    grUndo.nUndoGroupPtr = 0;
  };
  // A recent file and a favourite that are there, and a recent file gone.
  const std::string sThere = home_.path() + "/There.jix11";
  if (std::FILE* f = std::fopen(sThere.c_str(), "w")) std::fclose(f);
  const auto savedRecent = gaRecentFiles;
  const int nSavedRecentCount = gnRecentFileCount;
  const auto savedFav = gaFavFiles;
  gaRecentFiles[1] = sThere;
  gaRecentFiles[2] = home_.path() + "/Gone.jix11";
  gnRecentFileCount = 2;
  gaFavFiles[1] = sThere;
  const struct {
    const char* sWhat;
    bool bChange;
    int nAnswer;  // to the save question, 0 when none is asked
    const char* sChosen;
    void (*fnCommand)();
    bool bLeft;
  } aCase[] = {
      {"New, the save question cancelled", true, IDCANCEL, "", WMN_processFileNew, false},
      {"Open, the save question cancelled", true, IDCANCEL, "", WMN_FileOpen_Click, false},
      {"Open, the dialog cancelled", false, 0, "", WMN_FileOpen_Click, false},
      {"a recent file, the save question cancelled", true, IDCANCEL, "", [] { openRecentFile(1); }, false},
      {"a recent file no longer there", false, 0, "", [] { openRecentFile(2); }, false},
      {"a favourite, the save question cancelled", true, IDCANCEL, "", [] { openFavouriteFile(1, "test"); }, false},
      {"the editor's New, the save question cancelled", true, IDCANCEL, "", newProd, false},
      {"the editor's Open, the save question cancelled", true, IDCANCEL, "", openProd, false},
      {"the editor's Open, the dialog cancelled", false, 0, "", openProd, false},
      {"the editor's Open, a file chosen", false, 0, "/shows/Next.jix11", openProd, true},
      {"Open, a file chosen", false, 0, "/shows/Next.jix11", WMN_FileOpen_Click, true},
      {"a recent file opened", false, 0, "", [] { openRecentFile(1); }, true},
      {"a favourite opened", false, 0, "", [] { openFavouriteFile(1, "test"); }, true},
      {"New, nothing to save", false, 0, "", WMN_processFileNew, true},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    gaUndoGroup.clear();
    grUndo.nUndoGroupPtr = -1;
    setLatestUndoGroupIdAtSave();
    if (c.bChange) changeSinceSave();
    sChosen = c.sChosen;
    WEN_Form_Show(WE1, s);
    ASSERT_EQ(gnWE1SubPtr, s);
    if (c.nAnswer) guiQueueRequesterAnswer(std::to_string(c.nAnswer));
    c.fnCommand();
    EXPECT_FALSE(guiHasQueuedAnswer());
    EXPECT_EQ(guiWindowHidden(WE1), c.bLeft);
    EXPECT_EQ(gnWE1SubPtr, c.bLeft ? -1 : s);
    samInit();
    gsCueFile.clear();
    gsCueFolder.clear();
  }
  gaUndoGroup.clear();
  grUndo.nUndoGroupPtr = -1;
  setLatestUndoGroupIdAtSave();
  gfnOpenFileDialog = fnSavedDialog;
  gaRecentFiles = savedRecent;
  gnRecentFileCount = nSavedRecentCount;
  gaFavFiles = savedFav;
}

// A recent file that its read refuses, once its load is under way, leaves
// the production open as it was, and with it the memo on show.
TEST_F(ShowWindows, ARecentFileRefusedByItsReadLeavesTheShowsMemoOnShow) {
  const auto writeText = [](const std::string& sPath, const std::string& sText) {
    std::FILE* f = std::fopen(sPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(sText.data(), 1, sText.size(), f);
    std::fclose(f);
  };
  const std::string sDecl = "<?xml version=\"1.0\"?>\r\n";
  const std::string sGood = home_.path() + "/Good.jix11", sBad = home_.path() + "/Bad.jix11";
  writeText(sGood, sDecl + "<Production>\r\n<Cue><CueId>Q1</CueId></Cue>\r\n</Production>\r\n");
  writeText(sBad, sDecl + "<Production>\r\n<Cue>\r\n</Production>\r\n</Cue>\r\n");
  // The load of the good file puts it on the list too.
  const auto savedRecent = gaRecentFiles;
  const int nSavedRecentCount = gnRecentFileCount;
  gsCueFile = sGood;
  loadCueFile();
  ASSERT_EQ(gnLastCue, 1) << gsLoadRefusal;
  const int q = addCue("Q2");
  const int s = addMemo(q, R"({\rtf1 Running\par})");
  aSub[s].nSubState = JIX_CUE_STATE_PLAYING;
  aCue[q].nCueState = JIX_CUE_STATE_PLAYING;
  gaRecentFiles[1] = sBad;
  gnRecentFileCount = 1;
  WEN_Form_Show(WE1, s);
  ASSERT_EQ(gnWE1SubPtr, s);
  boxes_.take();
  EXPECT_TRUE(openRecentFile(1));
  const bool bInit = gbInitialising;
  gbInitialising = false;  // the queue waits while start-up runs
  samProcess();
  gbInitialising = bInit;
  EXPECT_NE(boxes_.take().find("Bad.jix11"), std::string::npos) << "the refusal is shown";
  EXPECT_EQ(gsCueFile, sGood) << "the production stays open";
  EXPECT_FALSE(guiWindowHidden(WE1));
  EXPECT_EQ(gnWE1SubPtr, s);
  gaRecentFiles = savedRecent;
  gnRecentFileCount = nSavedRecentCount;
}

TEST_F(ShowWindows, TheCloseIconStopsAMemoThatIsStillRunning) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Running\par})");
  aSub[s].nSubState = JIX_CUE_STATE_PLAYING;
  aCue[q].nCueState = JIX_CUE_STATE_PLAYING;
  WEN_Form_Show(WE1, s);
  guiInjectClick(gaWEN[0].cvsCloseIcon, 5, 5);
  pump();
  EXPECT_GE(aSub[s].nSubState, JIX_CUE_STATE_COMPLETED) << "stopped by the close";
  EXPECT_TRUE(guiWindowHidden(WE1));
  EXPECT_EQ(gnWE1SubPtr, -1);
}

TEST_F(ShowWindows, ResizingThePreviewStoresItsTextSizeAsOneUndoableChangeOnlyWhenItChanged) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Preview\par})");
  WEN_Form_Show(WE2, s);
  ASSERT_EQ(gnWE2SubPtr, s);
  const int icon = gaWEN[1].cvsResizeIcon;
  const int groups = undoGroups();
  mouse(icon, GUI_INJECT_PRESS, 10, 7);
  mouse(icon, GUI_INJECT_MOVE, 50, 27);
  mouse(icon, GUI_INJECT_RELEASE, 50, 27);
  EXPECT_EQ(guiWindowWidth(WE2), 360);
  EXPECT_EQ(guiWindowHeight(WE2), 290);
  EXPECT_EQ(aSub[s].nMemoDisplayWidth, 360);
  EXPECT_EQ(aSub[s].nMemoDisplayHeight, 260);
  EXPECT_EQ(undoGroups(), groups + 1);
  EXPECT_NE(lastUndoDescr().find("Resize"), std::string::npos) << lastUndoDescr();
  // A press and release without a move records nothing.
  const int icon2 = gaWEN[1].cvsResizeIcon;
  mouse(icon2, GUI_INJECT_PRESS, 10, 7);
  mouse(icon2, GUI_INJECT_RELEASE, 10, 7);
  EXPECT_EQ(undoGroups(), groups + 1);
}

TEST_F(ShowWindows, ResizingThePreviewInOneDirectionAloneIsAnUndoableChangeToSave) {
  struct tyCase {
    const char* sWhat;
    int dx, dy;
  };
  const tyCase aCases[] = {
      {"taller only", 0, 30},
      {"wider only", 40, 0},
      {"both", 40, 30},
  };
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Preview\par})");
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    aSub[s].nMemoDisplayWidth = 300;
    aSub[s].nMemoDisplayHeight = 200;
    WEN_Form_Show(WE2, s);
    ASSERT_EQ(gnWE2SubPtr, s);
    setLatestUndoGroupIdAtSave();  // as a save leaves it
    ASSERT_FALSE(changedSinceLastSave());
    const int groups = undoGroups();
    const int icon = gaWEN[1].cvsResizeIcon;
    mouse(icon, GUI_INJECT_PRESS, 10, 7);
    mouse(icon, GUI_INJECT_MOVE, 10 + c.dx, 7 + c.dy);
    mouse(icon, GUI_INJECT_RELEASE, 10 + c.dx, 7 + c.dy);
    EXPECT_EQ(aSub[s].nMemoDisplayWidth, 300 + c.dx);
    EXPECT_EQ(aSub[s].nMemoDisplayHeight, 200 + c.dy);
    EXPECT_EQ(undoGroups(), groups + 1);
    EXPECT_TRUE(changedSinceLastSave()) << "the new size is there to save";
    WEN_Form_Unload(WE2);
    tyUndoRedoResult r;
    undoLastGroup(r);
    EXPECT_EQ(aSub[s].nMemoDisplayWidth, 300);
    EXPECT_EQ(aSub[s].nMemoDisplayHeight, 200);
  }
}

// ---- The display-window family.

TEST_F(ShowWindows, TheTimecodeWindowShowsSentTimecodeUnderTheSendingSubCuesLabel) {
  const int q = addCue("Q7");
  const int s = addMemo(q, "");
  aSub[s].sSubLabel = "Q7<1>";
  grWTC.bHidden = true;
  WTC_displayMTC("01:02:03:04", s, "");
  ASSERT_TRUE(guiIsWindow(WTC)) << "a text for a window marked hidden opens it";
  EXPECT_FALSE(guiWindowHidden(WTC));
  EXPECT_FALSE(grWTC.bHidden);
  EXPECT_EQ(grWTC.sCurrText, "01:02:03:04");
  EXPECT_EQ(grWTC.nSubPtr, s);
  EXPECT_TRUE(grWTC.bNoExtraText);
  const int cvs = grWTC.cvsMTC;
  const int w = guiGadgetWidth(cvs), th = grWTC.nTitleHeight;
  EXPECT_GT(countColor(cvs, 0, th, w, guiGadgetHeight(cvs) - th - 16, kYellow), 20) << "the digits";
  EXPECT_GT(countColor(cvs, 0, 0, w, th, kYellow, kNear), 5) << "the title";
  EXPECT_GT(countColor(cvs, 0, 0, w, th, kStrip), w * th / 2);
  savePicture(WTC, "timecode-window.png");
  // The same text and extra text again changes nothing; the fast path draws
  // only the digits.
  WTC_displayMTC("01:02:03:04", s, "");
  WTC_drawTime("01:02:03:05");
  EXPECT_EQ(grWTC.sCurrText, "01:02:03:05");
}

// A frame too wide for the window widens it and is drawn at once: a single
// located time (or timecode that stops there) has no next frame to show it.
TEST_F(ShowWindows, ReceivedTimecodeSaysExternalMTCAndATextTooWideWidensTheWindowAndIsDrawnAtOnce) {
  gbMTCReceiveRunning = true;
  WTC_Form_Load(1);
  ASSERT_TRUE(guiIsWindow(WTC));
  guiResizeWindow(WTC, GUI_KEEP, GUI_KEEP, 110, 60);
  WTC_Form_Resize();
  const int cvs = grWTC.cvsMTC;
  WTC_displayMTC("10:11:12:13", -1, "");
  const int wide = guiWindowWidth(WTC);
  EXPECT_GT(wide, 110) << "the window grew";
  EXPECT_EQ(guiGadgetWidth(cvs), wide);
  const int th = grWTC.nTitleHeight;
  EXPECT_GT(countColor(cvs, 0, th, wide, guiGadgetHeight(cvs) - th - 16, kYellow), 20) << "drawn at once";
  EXPECT_EQ(countColor(cvs, 0, 0, wide, guiGadgetHeight(cvs), 0xFFFFFF, 30), 0) << "nothing left unpainted";
  WTC_displayMTC("10:11:12:14", -1, "");
  EXPECT_EQ(guiWindowWidth(WTC), wide);
  EXPECT_GT(countColor(cvs, 0, th, wide, guiGadgetHeight(cvs) - th - 16, kYellow), 20) << "the next frame";
  EXPECT_GT(countColor(cvs, 0, 0, wide / 2, th, kYellow, kNear), 5) << "External MTC at the left of the title";
  gbMTCReceiveRunning = false;
  // Inactive timecode hides the window and marks it, so the next text shows it.
  gbMTCSendRunning = true;
  WTC_hideWindowIfInactive();
  gbMTCSendRunning = false;
  EXPECT_TRUE(guiWindowHidden(WTC));
  EXPECT_TRUE(grWTC.bHidden);
  WTC_displayMTC("10:11:12:15", -1, "");
  EXPECT_FALSE(guiWindowHidden(WTC));
  // After close-down began nothing changes.
  gbClosingDown = true;
  WTC_displayMTC("23:00:00:00", -1, "");
  EXPECT_EQ(grWTC.sCurrText, "10:11:12:15");
}

// A show window standing while a modal window (here the about window) comes
// and goes takes clicks again afterwards: the memo's close icon closes it and
// the timecode window's title strip drags it.
TEST_F(ShowWindows, ShowWindowsTakeClicksAgainAfterAModalWindowCloses) {
  const int q = addCue("Q1");
  const int s = addMemo(q, R"({\rtf1 Standing by\par})");
  WEN_Form_Show(WE1, s);
  WTC_Form_Load(1);
  WTI_Form_Load(1);
  WNE_Form_Load(1);
  WAB_Form_Show(0);
  ASSERT_TRUE(guiIsWindow(WAB));
  WAB_Form_Unload();
  pump();
  for (int w : {WE1, WTC, WTI, WNE}) EXPECT_FALSE(guiWindowDisabled(w)) << "window " << w;
  const int cvs = grWTC.cvsMTC;
  guiResizeWindow(WTC, 100, 100, 200, 90);
  WTC_Form_Resize();
  mouse(cvs, GUI_INJECT_PRESS, 50, 5);
  mouse(cvs, GUI_INJECT_MOVE, 80, 25);
  mouse(cvs, GUI_INJECT_RELEASE, 80, 25);
  EXPECT_EQ(guiWindowX(WTC), 130) << "the timecode window drags";
  guiInjectClick(gaWEN[0].cvsCloseIcon, 5, 5);
  pump();
  EXPECT_TRUE(guiWindowHidden(WE1)) << "the memo's close icon closes it";
  EXPECT_EQ(gnWE1SubPtr, -1);
}

TEST_F(ShowWindows, DisplayWindowsDragByTheTitleStripAndSizeByTheCornerButNotBelowTheirMinimum) {
  WTC_Form_Load(1);
  const int cvs = grWTC.cvsMTC;
  guiResizeWindow(WTC, 100, 100, 200, 90);
  WTC_Form_Resize();
  // A press in the middle does nothing.
  mouse(cvs, GUI_INJECT_PRESS, 100, 40);
  mouse(cvs, GUI_INJECT_MOVE, 130, 60);
  mouse(cvs, GUI_INJECT_RELEASE, 130, 60);
  EXPECT_EQ(guiWindowX(WTC), 100);
  EXPECT_EQ(guiWindowWidth(WTC), 200);
  // The top strip drags.
  mouse(cvs, GUI_INJECT_PRESS, 50, 5);
  mouse(cvs, GUI_INJECT_MOVE, 80, 25);
  mouse(cvs, GUI_INJECT_RELEASE, 80, 25);
  EXPECT_EQ(guiWindowX(WTC), 130);
  EXPECT_EQ(guiWindowY(WTC), 120);
  // The bottom-right corner sizes, at least 110 by 50.
  mouse(cvs, GUI_INJECT_PRESS, 195, 85);
  mouse(cvs, GUI_INJECT_MOVE, 35, 5);
  mouse(cvs, GUI_INJECT_RELEASE, 35, 5);
  EXPECT_EQ(guiWindowWidth(WTC), 110);
  EXPECT_EQ(guiWindowHeight(WTC), 50);
  EXPECT_EQ(guiGadgetWidth(cvs), 110);
  EXPECT_TRUE(grWTC.bRedrawTitle);
  // The close request saves place and size, and closes the window.
  guiInjectCloseRequest(WTC);
  pump();
  EXPECT_FALSE(guiIsWindow(WTC));
  EXPECT_EQ(windowPrefs("MTCDisplay").nWidth, 110);
}

// The timecode window as a timecode sub-cue's send fills it, frame by frame.
class TimecodeWindowSend : public ShowWindows {
 protected:
  void TearDown() override {
    grMTCSendControl.nSubPtr = -1;
    grMTCSendControl.nState = JIX_MTC_STATE_IDLE;
    grMTCSendControl.nFrames = 0;
    grMTCSendControl.bDisplayPending = false;
    gaOperModeOptions[gnOperMode].nMTCDispLocn = nSavedLocn_;
    gnThreadNo = nSavedThreadNo_;
    ShowWindows::TearDown();
  }
  // One frame as the timecode thread hands it over, then the main loop's
  // full display when the frame asked for one.
  static void frame(int nFrame) {
    grMTCSendControl.nFrames = nFrame;
    drawMTCSend(false, true);
    if (grMTCSendControl.bDisplayPending) drawMTCSend(false, false);
  }
  // A cue's sub-cue that sends timecode, shown in the window, and its first
  // two frames sent; returns the sub-cue.
  int startSending(const std::string& sCue) {
    gnThreadNo = JIX_THREAD_MAIN;
    gaOperModeOptions[gnOperMode].nMTCDispLocn = JIX_MTC_DISP_WINDOW;
    const int s = addMemo(addCue(sCue), "");
    aSub[s].sSubLabel = sCue + "<1>";
    grMTCSendControl.nDispPanel = -1;
    grMTCSendControl.nSubPtr = s;
    grMTCSendControl.nState = JIX_MTC_STATE_RUNNING;
    frame(1);
    frame(2);
    EXPECT_TRUE(guiIsWindow(WTC));
    return s;
  }
  int nSavedLocn_ = gaOperModeOptions[gnOperMode].nMTCDispLocn;
  int nSavedThreadNo_ = gnThreadNo;
};

// A timecode sub-cue sent again after the window was hidden (at rest after
// the last send, marked; or by a stop of the timecode, unmarked) brings the
// window back with its first frames, whichever thread started it: the
// sender's frames between full displays draw only into a window shown.
struct tyHiddenTimecodeWindow {
  const char* sName;
  bool bAtRest;  // hidden as inactive (marked), else as a stop hides it
};
void PrintTo(const tyHiddenTimecodeWindow& c, std::ostream* os) { *os << c.sName; }

class TimecodeWindowHidden : public TimecodeWindowSend,
                             public ::testing::WithParamInterface<tyHiddenTimecodeWindow> {};

TEST_P(TimecodeWindowHidden, ComesBackWhenTheSameSubCueSendsAgain) {
  const int s = startSending("Q3");
  ASSERT_FALSE(guiWindowHidden(WTC));
  ASSERT_EQ(grWTC.nSubPtr, s);
  // The send ends and the window is hidden.
  grMTCSendControl.nSubPtr = -1;
  grMTCSendControl.nState = JIX_MTC_STATE_STOPPED;
  if (GetParam().bAtRest) {
    WTC_hideWindowIfInactive();
    ASSERT_TRUE(grWTC.bHidden);
  } else {
    setWindowVisible(WTC, 0);
  }
  ASSERT_TRUE(guiWindowHidden(WTC));
  // The same sub-cue sends again.
  grMTCSendControl.nSubPtr = s;
  grMTCSendControl.nState = JIX_MTC_STATE_RUNNING;
  frame(3);
  frame(4);
  EXPECT_FALSE(guiWindowHidden(WTC)) << "the window stays hidden while the timecode is sent";
  EXPECT_EQ(grWTC.sCurrText, "00:00:00:04");
  const int cvs = grWTC.cvsMTC, th = grWTC.nTitleHeight;
  EXPECT_GT(countColor(cvs, 0, th, guiGadgetWidth(cvs), guiGadgetHeight(cvs) - th - 16, kYellow), 20) << "the digits";
}

INSTANTIATE_TEST_SUITE_P(Hides, TimecodeWindowHidden,
                         ::testing::Values(tyHiddenTimecodeWindow{"AtRest", true},
                                           tyHiddenTimecodeWindow{"ByAStop", false}),
                         [](const auto& i) { return std::string(i.param.sName); });

// A window closed while its sub-cue sends and opened again for it is drawn
// whole with the next frame: the title strip names the sub-cue again.
TEST_F(TimecodeWindowSend, OpenedAgainForTheSameSubCueItsTitleIsDrawnAgain) {
  startSending("Q4");
  WTC_Form_Unload();
  ASSERT_FALSE(guiIsWindow(WTC));
  // The sub-cue is started again, which opens the window.
  WTC_Form_Load(1);
  frame(3);
  const int cvs = grWTC.cvsMTC, w = guiGadgetWidth(cvs), th = grWTC.nTitleHeight;
  EXPECT_GT(countColor(cvs, 0, 0, w, th, kYellow, kNear), 5) << "the title";
  EXPECT_GT(countColor(cvs, 0, th, w, guiGadgetHeight(cvs) - th - 16, kYellow), 20) << "the digits";
}

// Paused timecode sends no new frame: a window sized larger meanwhile shows
// the last frame and its title at the new size at once, nothing unpainted,
// and the frame after the pause is a full display again.
TEST_F(TimecodeWindowSend, SizedWhileTheTimecodeIsPausedItShowsTheFrameAtTheNewSize) {
  startSending("Q5");
  grMTCSendControl.nState = JIX_MTC_STATE_PAUSED;
  const int cvs = grWTC.cvsMTC, th = grWTC.nTitleHeight;
  expectDrawnWholeAtTwiceTheSize(WTC, cvs, th, WTC_Form_Resize);
  EXPECT_GT(countColor(cvs, 0, 0, guiGadgetWidth(cvs), th, kYellow, kNear), 5) << "the title";
  EXPECT_EQ(grWTC.sCurrText, "00:00:00:02");
  EXPECT_FALSE(grWTC.bNoExtraText) << "the next frame is a full display, laid out for the new size";
}

// The title names the sending sub-cue as it is labelled now: sent again
// after its cue was renumbered, or another production's sub-cue in the same
// place sending, the strip shows the new label, whether the window was
// hidden between the sends or stayed up.
TEST_F(TimecodeWindowSend, ATitleFollowsTheSendingSubCuesLabelAsItIsNow) {
  for (const bool bHiddenBetween : {true, false}) {
    SCOPED_TRACE(bHiddenBetween ? "hidden between the sends" : "shown between the sends");
    gnLastCue = gnLastSub = 0;
    const int s = startSending("Q1");
    const int cvs = grWTC.cvsMTC, th = grWTC.nTitleHeight;
    guiResizeWindow(WTC, GUI_KEEP, GUI_KEEP, 400, guiWindowHeight(WTC));
    WTC_Form_Resize();
    frame(3);
    frame(4);
    const int w = guiGadgetWidth(cvs);
    EXPECT_NEAR(titleRightEnd(cvs, th), centredTitleEnd(w, "Q1<1>"), 3);
    grMTCSendControl.nSubPtr = -1;
    grMTCSendControl.nState = JIX_MTC_STATE_STOPPED;
    if (bHiddenBetween) WTC_hideWindowIfInactive();
    aSub[s].sSubLabel = "Q1234567890<1>";
    grMTCSendControl.nSubPtr = s;
    grMTCSendControl.nState = JIX_MTC_STATE_RUNNING;
    frame(5);
    frame(6);
    EXPECT_NEAR(titleRightEnd(cvs, th), centredTitleEnd(w, "Q1234567890<1>"), 3) << "the label as it is now";
    grMTCSendControl.nSubPtr = -1;
    grMTCSendControl.nState = JIX_MTC_STATE_IDLE;
    if (guiIsWindow(WTC)) jixCloseWindow(WTC);
    grWTC = tyWTC{};
  }
}

TEST_F(ShowWindows, TheTimerWindowOpensForTheFirstTextAndQueuesTextsFromOtherThreads) {
  grWTI.bHidden = true;
  WTI_displayTimer("0:12");
  ASSERT_TRUE(guiIsWindow(WTI));
  EXPECT_FALSE(guiWindowHidden(WTI));
  const int cvs = grWTI.cvsTimer;
  const int w = guiGadgetWidth(cvs), th = grWTI.nTitleHeight;
  EXPECT_GT(countColor(cvs, 0, 0, w, th, kTitleOlive, 30), 5) << "\"Production Timer\" in the strip";
  EXPECT_GT(countColor(cvs, 0, th, w, guiGadgetHeight(cvs) - th - 16, kYellow), 20);
  savePicture(WTI, "timer-window.png");
  // Hidden from outside, the text stays; the same text shows nothing anew.
  setWindowVisible(WTI, 0);
  WTI_displayTimer("0:12");
  EXPECT_TRUE(guiWindowHidden(WTI));
  // Off the main thread each text becomes a request of its own, in order.
  std::thread t([] {
    WTI_displayTimer("0:13");
    WTI_displayTimer("0:14");
  });
  t.join();
  std::vector<std::string> texts;
  for (const tySamRequest& r : samPendingRequests())
    if (r.nRequest == JIX_SAM_DISPLAY_TIMER) texts.push_back(r.sParam4);
  EXPECT_EQ(texts, (std::vector<std::string>{"0:13", "0:14"}));
  EXPECT_EQ(grWTI.sCurrText, "0:12");
}

// A timer text that outgrows the window (the timer passing ten hours, or
// ten minutes in a window made narrow) widens it; the next text is drawn
// across the new width, title strip and title included.
TEST_F(ShowWindows, ATimerTextTooWideWidensTheWindowAndTheNextTextRedrawsTheWholeTitleStrip) {
  grWTI.bHidden = true;
  WTI_displayTimer("0:12");
  ASSERT_TRUE(guiIsWindow(WTI));
  const int cvs = grWTI.cvsTimer, th = grWTI.nTitleHeight;
  const int narrow = guiGadgetWidth(cvs);
  WTI_displayTimer("1234:56:78");
  const int wide = guiGadgetWidth(cvs);
  ASSERT_GT(wide, narrow) << "the window grew";
  WTI_displayTimer("1234:56:79");
  EXPECT_EQ(countColor(cvs, 0, 0, wide, th, 0xFFFFFF, 30), 0) << "no part of the strip left unpainted";
  EXPECT_GT(countColor(cvs, narrow, 0, wide - narrow, th, kStrip), 0) << "the strip reaches the new width";
  // The title is centred in the new width.
  int left = wide, right = -1;
  for (int x = 0; x < wide; x++)
    if (countColor(cvs, x, 0, 1, th, kTitleOlive, 30) > 0) left = std::min(left, x), right = x;
  ASSERT_GE(right, left) << "the title";
  EXPECT_NEAR((left + right) / 2, wide / 2, 3);
  EXPECT_GT(countColor(cvs, 0, th, wide, guiGadgetHeight(cvs) - th - 16, kYellow), 20) << "the digits";
}

// A paused timer sends no new text: a window sized larger meanwhile shows
// its reading at the new size at once, with nothing left unpainted.
TEST_F(ShowWindows, TheTimerWindowSizedWhileTheTimerIsPausedShowsTheReadingAtTheNewSize) {
  grWTI.bHidden = true;
  WTI_displayTimer("0:12");
  ASSERT_TRUE(guiIsWindow(WTI));
  expectDrawnWholeAtTwiceTheSize(WTI, grWTI.cvsTimer, grWTI.nTitleHeight, WTI_Form_Resize);
  EXPECT_EQ(grWTI.sCurrText, "0:12");
}

// The operator closes the timer window during the show: a cue switching
// cues on or off (which refreshes the production shown in the main window)
// leaves it closed; another production's first timer text opens it again.
TEST_F(ShowWindows, ATimerWindowClosedDuringTheShowStaysClosedUntilAnotherProduction) {
  const int q1 = addCue("Q1"), q2 = addCue("Q2");
  aCue[q1].bCueCurrentlyEnabled = aCue[q2].bCueCurrentlyEnabled = true;
  grWTI.bHidden = true;
  WTI_displayTimer("0:12");
  ASSERT_TRUE(guiIsWindow(WTI));
  guiInjectCloseRequest(WTI);
  pump();
  ASSERT_FALSE(guiIsWindow(WTI));
  EnableDisableCues(0, q2, -1);
  ASSERT_FALSE(aCue[q2].bCueCurrentlyEnabled);
  WTI_displayTimer("0:13");
  EXPECT_FALSE(guiIsWindow(WTI)) << "closed by the operator, it stays closed";
  newCueFile();
  WTI_displayTimer("0:01");
  ASSERT_TRUE(guiIsWindow(WTI)) << "another production's first text opens it";
  EXPECT_FALSE(guiWindowHidden(WTI));
}

// With the timer shown in its own window: another production clears and
// hides the timer of the production left, and the new production's timer,
// once a cue starts it, shows the window again.
TEST_F(ShowWindows, TheTimerWindowComesBackForTheNextProductionsTimer) {
  const int nSavedLocn = gaOperModeOptions[0].nTimerDispLocn, nSavedMode = gnOperMode;
  gnOperMode = 0;
  gaOperModeOptions[0].nTimerDispLocn = 1;
  grWTI.bHidden = true;
  processProdTimerAction(1, 0, -1);  // a cue's start starts the timer
  WMN_displayProdTimer();
  ASSERT_TRUE(guiIsWindow(WTI));
  ASSERT_FALSE(guiWindowHidden(WTI));
  newCueFile();
  WMN_displayProdTimer();
  EXPECT_TRUE(!guiIsWindow(WTI) || guiWindowHidden(WTI)) << "the timer of the production left goes";
  processProdTimerAction(1, 0, -1);
  WMN_displayProdTimer();
  ASSERT_TRUE(guiIsWindow(WTI));
  EXPECT_FALSE(guiWindowHidden(WTI)) << "the new production's timer shows its window";
  gaOperModeOptions[0].nTimerDispLocn = nSavedLocn;
  gnOperMode = nSavedMode;
}

TEST_F(ShowWindows, TheNearEndWarningShowsWholeSecondsRoundedUpAndTheCueInTheTitle) {
  const int q = addCue("Q3");
  grProd.nVisualWarningFormat = 0;
  WNE_Form_Load(1);
  ASSERT_TRUE(guiIsWindow(WNE));
  struct {
    int ms;
    const char* text;
  } cases[] = {{4001, "5"}, {4000, "4"}, {999, "1"}, {1, "1"}, {0, "0"}};
  for (const auto& c : cases) {
    WNE_displayNearEndTime(c.ms, q);
    EXPECT_EQ(grWNE.sCurrText, c.text) << c.ms;
  }
  EXPECT_EQ(grWNE.nCuePtr, q);
  WNE_displayNearEndTime(800, q);
  const int cvs = grWNE.cvsNearEnd;
  const int w = guiGadgetWidth(cvs), th = grWNE.nTitleHeight;
  EXPECT_GT(countColor(cvs, 0, 0, w, th, kYellow, kNear), 5) << "\"Cue Q3\"";
  // Within the last second a call redraws even with the same text.
  if (guiStartDrawingCanvas(cvs)) {
    guiBox(0, th, w, guiGadgetHeight(cvs) - th, 0x0000FF);
    guiStopDrawing();
  }
  WNE_displayNearEndTime(600, q);
  EXPECT_GT(countColor(cvs, 0, th, w, guiGadgetHeight(cvs) - th, kBlack), 100);
  // Above one second an unchanged text draws nothing.
  WNE_displayNearEndTime(3500, q);
  if (guiStartDrawingCanvas(cvs)) {
    guiBox(0, th, w, guiGadgetHeight(cvs) - th, 0x0000FF);
    guiStopDrawing();
  }
  WNE_displayNearEndTime(3200, q);
  EXPECT_EQ(countColor(cvs, 0, th, w, guiGadgetHeight(cvs) - th, kBlack), 0);
}

// The title names the cue warned of as it is labelled now: another cue
// whose reading is the same as the one before, or a cue relabelled (or
// another production's cue in the same place) since its last warning.
TEST_F(ShowWindows, TheNearEndTitleNamesTheCueWarnedOfAsItIsLabelledNow) {
  const int q1 = addCue("Q1");
  const int q2 = addCue("Q2345678");
  grProd.nVisualWarningFormat = 0;
  WNE_Form_Load(1);
  guiResizeWindow(WNE, GUI_KEEP, GUI_KEEP, 400, guiWindowHeight(WNE));
  WNE_Form_Resize();
  const int cvs = grWNE.cvsNearEnd, th = grWNE.nTitleHeight;
  const int w = guiGadgetWidth(cvs);
  const std::string sCue = grText.sCue + " ";
  struct {
    const char* sWhat;
    int nTime;
    int nCue;
    const char* sRelabel;  // the cue's label from now on, nullptr unchanged
    std::string sTitle;
  } cases[] = {
      {"the first warning", 5000, q1, nullptr, sCue + "Q1"},
      {"the same cue relabelled", 4000, q1, "Q4567", sCue + "Q4567"},
      {"another cue at the same reading", 4000, q2, nullptr, sCue + "Q2345678"},
      {"relabelled, at the same reading", 4000, q2, "Q1234567890", sCue + "Q1234567890"},
  };
  for (const auto& c : cases) {
    if (c.sRelabel) aCue[c.nCue].sCue = c.sRelabel;
    WNE_displayNearEndTime(c.nTime, c.nCue);
    EXPECT_NEAR(titleRightEnd(cvs, th), centredTitleEnd(w, c.sTitle), 3) << c.sWhat;
  }
  // Closed and opened again for the same reading, the window shows it whole.
  WNE_Form_Unload();
  WNE_Form_Load(1);
  WNE_displayNearEndTime(4000, q2);
  const int cvs2 = grWNE.cvsNearEnd, w2 = guiGadgetWidth(cvs2);
  EXPECT_NEAR(titleRightEnd(cvs2, th), centredTitleEnd(w2, sCue + "Q1234567890"), 3) << "opened again";
  EXPECT_GT(countColor(cvs2, 0, th, w2, guiGadgetHeight(cvs2) - th - 16, kYellow), 20) << "the reading, opened again";
}

// A cue paused in its warning sends the same text: a window sized larger
// meanwhile shows the reading and the title at the new size at once.
TEST_F(ShowWindows, TheNearEndWarningSizedWhileItsTextStaysShowsItAtTheNewSize) {
  const int q = addCue("Q6");
  grProd.nVisualWarningFormat = 0;
  WNE_Form_Load(1);
  WNE_displayNearEndTime(4000, q);
  expectDrawnWholeAtTwiceTheSize(WNE, grWNE.cvsNearEnd, grWNE.nTitleHeight, WNE_Form_Resize);
  EXPECT_GT(countColor(grWNE.cvsNearEnd, 0, 0, guiGadgetWidth(grWNE.cvsNearEnd), grWNE.nTitleHeight, kYellow, kNear), 5)
      << "\"Cue Q6\"";
  EXPECT_EQ(grWNE.sCurrText, "4");
}

// Sized narrower than its reading, in the last second too, the window keeps
// the size it was given while it is sized; the next reading widens it, also
// the same reading again from a cue paused in its warning.
TEST_F(ShowWindows, TheNearEndWarningSizedNarrowerThanItsReadingIsWidenedByTheNextReading) {
  struct {
    const char* sWhat;
    int nBefore, nNext;
  } cases[] = {{"in the last second", 800, 700}, {"paused, the same reading", 5000, 5000}};
  for (const auto& c : cases) {
    const int q = addCue("Q7");
    grProd.nVisualWarningFormat = 1;
    WNE_Form_Load(1);
    WNE_displayNearEndTime(c.nBefore, q);
    guiResizeWindow(WNE, GUI_KEEP, GUI_KEEP, 20, 60);
    ASSERT_EQ(guiWindowWidth(WNE), 20) << c.sWhat;
    WNE_Form_Resize();
    EXPECT_EQ(guiWindowWidth(WNE), 20) << c.sWhat << ": not widened back as it is sized";
    WNE_displayNearEndTime(c.nNext, q);
    const int cvs = grWNE.cvsNearEnd, w = guiGadgetWidth(cvs), th = grWNE.nTitleHeight;
    EXPECT_GT(guiWindowWidth(WNE), 20) << c.sWhat << ": widened by the next reading";
    EXPECT_GT(countColor(cvs, 0, th, w, guiGadgetHeight(cvs) - th, kYellow), 0) << c.sWhat << ": the reading";
    WNE_Form_Unload();
    grWNE = tyWNE{};
  }
}

TEST_F(ShowWindows, ANearEndTextTooWideWidensTheWindowAndIsShownAtOnce) {
  const int q = addCue("Q4");
  grProd.nVisualWarningFormat = 2;
  WNE_Form_Load(1);
  guiResizeWindow(WNE, GUI_KEEP, GUI_KEEP, 110, 60);
  WNE_Form_Resize();
  WNE_displayNearEndTime((12 * 3600 + 34 * 60 + 56) * 1000, q);
  EXPECT_EQ(grWNE.sCurrText, "12:34:56");
  const int cvs = grWNE.cvsNearEnd;
  const int w = guiGadgetWidth(cvs);
  EXPECT_GT(w, 110);
  EXPECT_EQ(guiWindowWidth(WNE), w);
  const int th = grWNE.nTitleHeight;
  EXPECT_GT(countColor(cvs, 0, th, w, guiGadgetHeight(cvs) - th - 16, kYellow), 20);
  savePicture(WNE, "near-end-window.png");
}

// ---- Production timer actions.

class ProdTimerWindow : public ShowWindows {
protected:
  // The row of a cue, 0 when it has none.
  int rowOf(int cue) {
    for (int n = 1; n < static_cast<int>(gaWPTRow.size()); n++)
      if (gaWPTRow[n].nCuePtr == cue) return n;
    return 0;
  }
  void choose(int cue, int action) {
    const int cbo = gaWPTRow[rowOf(cue)].cboProdTimer;
    for (int i = 0; i < guiCountGadgetItems(cbo); i++)
      if (guiGetGadgetItemData(cbo, i) == action) guiSetGadgetState(cbo, i);
    pump();
  }
  bool applyEnabled() { return !guiGadgetDisabled(gWPT.cmdApply); }
  // More cues than the list shows at once; the first one's index.
  int addManyCues(int n) {
    aCue.ensureSize(n + 2);
    for (int i = gnLastCue + 1; i <= n + 1; i++) aCue[i] = tyCue{};
    const int nFirst = gnLastCue + 1;
    for (int i = 1; i <= n; i++) addCue("Q" + std::to_string(i), "Cue " + std::to_string(i));
    return nFirst;
  }
};

// With more cues than the list shows at once, a vertical scroll bar takes
// its room beside the rows, which still fit: nothing scrolls sideways, in
// whatever width the desktop's style gives a scroll bar.
TEST_F(ProdTimerWindow, TheRowsFitBesideTheVerticalScrollBar) {
  addManyCues(30);
  WPT_Form_Show(WMN, 1);
  ASSERT_TRUE(guiIsWindow(WPT));
  const int sca = gWPT.scaCueList;
  EXPECT_GT(guiGetGadgetAttribute(sca, GUI_ATTR_INNER_HEIGHT), guiGadgetHeight(sca)) << "more rows than it shows";
  const int nInner = guiGetGadgetAttribute(sca, GUI_ATTR_INNER_WIDTH);
  EXPECT_LE(nInner + guiScrollBarWidth() + 2 * guiGadgetFrameWidth(sca), guiGadgetWidth(sca));
  for (const tyWPTRow& r : gaWPTRow)
    if (r.nCuePtr > 0) {
      EXPECT_LE(guiGadgetX(r.cboProdTimer) + guiGadgetWidth(r.cboProdTimer), nInner);
    }
}

// On screen no sideways bar lies over the last row shown: its description
// box shows its blank field down to its lower edge.
TEST_F(ProdTimerWindow, NoSidewaysBarHidesTheLastRowShown) {
  addManyCues(30);
  WPT_Form_Show(WMN, 1);
  ASSERT_TRUE(guiIsWindow(WPT));
  savePicture(WPT, "prod-timer-last-row.png");
  const int n = jixLoadImage(jixtest::artefactDir() + "/prod-timer-last-row.png");
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(n && guiGetImagePixels(n, px, w, h));
  guiFreeImage(n);
  const int sca = gWPT.scaCueList, box = gaWPTRow[18].txtDescr, nFrame = guiGadgetFrameWidth(sca);
  const int x = guiGadgetX(sca) + nFrame + guiGadgetX(box) + guiGadgetWidth(box) - 12;
  const int y0 = guiGadgetY(sca) + nFrame + guiGadgetY(box);
  const int nFirstRow = gaWPTRow[1].txtDescr;
  const uint32_t field = px[(guiGadgetY(sca) + nFrame + guiGadgetY(nFirstRow) + guiGadgetHeight(nFirstRow) / 2) * w + x];
  int nBlank = 0;
  for (int y = y0 + 4; y < y0 + guiGadgetHeight(box) - 4; y++) nBlank += px[y * w + x] == field;
  EXPECT_EQ(nBlank, guiGadgetHeight(box) - 8) << "the eighteenth row's field, seen whole as the first row's";
}

// Eighteen rows show at once and the list scrolls one row per step; the
// two history check boxes stand side by side, centred as a pair; the four
// buttons are centred below them.
TEST_F(ProdTimerWindow, ShowsEighteenRowsAndCentresTheHistoryPairAndTheButtons) {
  addManyCues(30);
  WPT_Form_Show(WMN, 1);
  ASSERT_TRUE(guiIsWindow(WPT));
  const int sca = gWPT.scaCueList;
  EXPECT_EQ(guiGetGadgetAttribute(sca, GUI_ATTR_INNER_HEIGHT), 30 * 22);
  const int nFrame = guiGadgetFrameWidth(sca);
  EXPECT_GE(guiGadgetHeight(sca) - 2 * nFrame, 18 * 22) << "eighteen rows show";
  EXPECT_LT(guiGadgetHeight(sca) - 2 * nFrame, 19 * 22) << "and no more";
  EXPECT_EQ(guiGadgetY(gaWPTRow[2].cboProdTimer) - guiGadgetY(gaWPTRow[1].cboProdTimer), 22);
  EXPECT_GT(guiGadgetX(gWPT.lblProdTimer), guiGadgetX(sca) + guiGadgetX(gaWPTRow[1].cboProdTimer))
      << "the heading stands over the action column";
  const int nSave = gWPT.chkSaveProdTimerHistory, nStamp = gWPT.chkTimeStampProdTimerHistoryFiles;
  EXPECT_EQ(guiGadgetY(nSave), guiGadgetY(nStamp)) << "side by side";
  const int nLeft = guiGadgetX(nSave);
  const int nRight = guiGadgetWidth(gWPT.cntHistFile) - (guiGadgetX(nStamp) + guiGadgetWidth(nStamp));
  EXPECT_GT(nLeft, 0);
  EXPECT_LE(std::abs(nLeft - nRight), 1) << "centred as a pair";
  const int aButton[4] = {gWPT.cmdOK, gWPT.cmdCancel, gWPT.cmdApply, gWPT.btnHelp};
  for (int i = 1; i < 4; i++) {
    EXPECT_EQ(guiGadgetY(aButton[i]), guiGadgetY(aButton[0]));
    EXPECT_GT(guiGadgetX(aButton[i]), guiGadgetX(aButton[i - 1]));
  }
  const int nEnd = guiGadgetX(aButton[3]) + guiGadgetWidth(aButton[3]);
  EXPECT_LE(std::abs(guiGadgetX(aButton[0]) - (guiWindowWidth(WPT) - nEnd)), 1) << "buttons centred";
  EXPECT_GT(guiGadgetY(aButton[0]), guiGadgetY(gWPT.cntHistFile) + guiGadgetHeight(gWPT.cntHistFile));
  EXPECT_LE(guiGadgetY(aButton[0]) + guiGadgetHeight(aButton[0]), guiWindowHeight(WPT));
  savePicture(WPT, "prod-timer-thirty-cues.png");
}

// With no enabled cue the list is empty yet shows its eighteen rows' room,
// the heading stays where it was laid out, and building the window while it
// is open makes it anew, where showing it again keeps the one open.
TEST_F(ProdTimerWindow, WithNoEnabledCueTheListIsEmptyAtItsFullSize) {
  const int q1 = addCue("Q1", "House lights");
  aCue[q1].bEnabled = false;
  WPT_Form_Show(WMN, 1);
  ASSERT_TRUE(guiIsWindow(WPT));
  EXPECT_EQ(gaWPTRow.size(), 1u);
  EXPECT_EQ(guiGadgetX(gWPT.lblProdTimer), 15);
  const int sca = gWPT.scaCueList;
  EXPECT_EQ(guiGadgetHeight(sca) - 2 * guiGadgetFrameWidth(sca), 18 * 22);
  const int nFirst = gWPT.scaCueList;
  // Loaded again while open, the window is kept (its modal level is the
  // first show's: a second show would stack another that no unload ends).
  WPT_Form_Load(WMN);
  EXPECT_EQ(gWPT.scaCueList, nFirst);
  createfmProdTimer(WMN);
  EXPECT_NE(gWPT.scaCueList, nFirst);
  WPT_Form_Unload();
}

TEST_F(ProdTimerWindow, ListsEveryEnabledCueWithItsActionAndApplyFollowsTheChanges) {
  addCue("Q1", "House lights");
  const int q2 = addCue("Q2", "Preshow");
  aCue[q2].bEnabled = false;
  const int q3 = addCue("Q3", "Act one");
  aCue[q3].nProdTimerAction = 1;
  WPT_Form_Show(WMN, 1);
  ASSERT_TRUE(guiIsWindow(WPT));
  EXPECT_EQ(guiGetWindowTitle(WPT), "Production Timer Actions");
  ASSERT_EQ(gaWPTRow.size(), 3u) << "two enabled cues, slot 0 unused";
  EXPECT_EQ(rowOf(q2), 0);
  const tyWPTRow& r3 = gaWPTRow[rowOf(q3)];
  EXPECT_EQ(guiGetGadgetText(r3.txtCue), "Q3");
  EXPECT_EQ(guiGetGadgetText(r3.txtDescr), "Act one");
  ASSERT_EQ(guiCountGadgetItems(r3.cboProdTimer), 7);
  EXPECT_EQ(guiGetGadgetItemText(r3.cboProdTimer, guiGetGadgetState(r3.cboProdTimer)),
            "Start timer (at 0:00) when cue starts");
  EXPECT_EQ(guiGetGadgetItemText(r3.cboProdTimer, 6), "Resume timer when cue ends");
  EXPECT_EQ(guiGetGadgetText(gWPT.lblProdTimer), "Production Timer Action");
  savePicture(WPT, "prod-timer-window.png");
  pump();
  EXPECT_FALSE(applyEnabled()) << "nothing changed yet";
  EXPECT_FALSE(gbWPTChanges);
  choose(q3, 4);
  EXPECT_TRUE(applyEnabled());
  EXPECT_TRUE(gbWPTChanges);
  choose(q3, 1);
  EXPECT_FALSE(applyEnabled()) << "back to the stored action";
  // Closing with nothing changed asks nothing.
  auto& boxes = boxes_;
  boxes.take();
  WPT_Form_Unload();
  EXPECT_FALSE(guiIsWindow(WPT));
  EXPECT_EQ(boxes.text(), "");
}

TEST_F(ProdTimerWindow, OnlyTheUsersChoiceOfAnActionIsLoggedAsTheirs) {
  const int q1 = addCue("Q1");
  addCue("Q2");
  const auto choicesLogged = [] {
    int n = 0;
    for (const tyKeyEvent& e : recentKeyEvents()) n += e.sText.find("cboProdTimer") != std::string::npos;
    return n;
  };
  const int nBefore = choicesLogged();
  WPT_Form_Show(WMN, 1);
  pump();
  EXPECT_EQ(choicesLogged(), nBefore) << "the window's own filling of the lists is no choice";
  choose(q1, 4);
  EXPECT_EQ(choicesLogged(), nBefore + 1);
}

TEST_F(ProdTimerWindow, TheHistoryCheckBoxesSetTheFileLabels) {
  gsCueFile = home_.path() + "/a/rather/long/folder/name/for/the/production/files/of/this/show/kept/in/the/"
              "archive/of/the/theatre/company/season/two/thousand/and/twenty/six/Show.jix11";
  grProd.bProdTimerSaveHist = true;
  addCue("Q1");
  WPT_Form_Show(WMN, 1);
  pump();
  EXPECT_FALSE(guiGadgetDisabled(gWPT.chkTimeStampProdTimerHistoryFiles));
  EXPECT_EQ(guiGetGadgetText(gWPT.lblHistFileName), "Production Timer History will be saved to file:");
  EXPECT_EQ(guiGetGadgetText(gWPT.lblHistFileName2), "\"Show (PT).csv\"") << "a long path shows its file only";
  guiSetGadgetState(gWPT.chkTimeStampProdTimerHistoryFiles, 1);
  pump();
  EXPECT_EQ(guiGetGadgetText(gWPT.lblHistFileName), "Production Timer History will be saved to a file named like:");
  EXPECT_EQ(guiGetGadgetText(gWPT.lblHistFileName2).substr(0, 12), "\"Show (PT) 2");
  EXPECT_TRUE(applyEnabled());
  guiSetGadgetState(gWPT.chkSaveProdTimerHistory, 0);
  pump();
  EXPECT_TRUE(guiGadgetDisabled(gWPT.chkTimeStampProdTimerHistoryFiles));
  EXPECT_EQ(guiGetGadgetText(gWPT.lblHistFileName), "");
  EXPECT_EQ(guiGetGadgetText(gWPT.lblHistFileName2), "");
  // A short path shows in full.
  gsCueFile = "/s/Show.jix11";
  guiSetGadgetState(gWPT.chkSaveProdTimerHistory, 1);
  guiSetGadgetState(gWPT.chkTimeStampProdTimerHistoryFiles, 0);
  pump();
  EXPECT_EQ(guiGetGadgetText(gWPT.lblHistFileName2), "\"/s/Show (PT).csv\"");
}

TEST_F(ProdTimerWindow, ApplyChangesThreeCuesInOneUndoGroupAndTheCloseBoxAsksFirst) {
  const int q1 = addCue("Q1"), q2 = addCue("Q2"), q3 = addCue("Q3");
  addCue("Q4");
  WPT_Form_Show(WMN, 1);
  pump();
  choose(q1, 1);
  choose(q2, 3);
  choose(q3, 6);
  guiSetGadgetState(gWPT.chkSaveProdTimerHistory, 1);
  pump();
  const int groups = undoGroups();
  grWTI.bHidden = false;
  guiInjectClick(gWPT.cmdApply, 5, 5);
  pump();
  EXPECT_EQ(aCue[q1].nProdTimerAction, 1);
  EXPECT_EQ(aCue[q2].nProdTimerAction, 3);
  EXPECT_EQ(aCue[q3].nProdTimerAction, 6);
  EXPECT_EQ(aCue[4].nProdTimerAction, 0);
  EXPECT_TRUE(grProd.bProdTimerSaveHist);
  ASSERT_EQ(undoGroups(), groups + 1) << "one group for the whole apply";
  EXPECT_NE(lastUndoDescr().find("Production Timer Actions"), std::string::npos) << lastUndoDescr();
  EXPECT_TRUE(grWTI.bHidden) << "the next timer text opens the timer window";
  EXPECT_FALSE(applyEnabled());
  // An unapplied change is not dropped by the close box: the question is
  // asked and its default answer (Yes) applies it.
  choose(q1, 5);
  auto& boxes = boxes_;
  boxes.take();
  guiInjectCloseRequest(WPT);
  pump();
  EXPECT_NE(boxes.text().find("Do you want to save your changes?"), std::string::npos) << boxes.text();
  EXPECT_EQ(aCue[q1].nProdTimerAction, 5);
  EXPECT_FALSE(guiIsWindow(WPT));
  // Escape discards without asking.
  WPT_Form_Show(WMN, 1);
  pump();
  choose(q2, 0);
  boxes.take();
  tyGuiEvent esc;
  esc.kind = GUI_EVENT_MENU;
  esc.window = WPT;
  esc.menu = 2;
  WPT_EventHandler(esc);
  EXPECT_FALSE(guiIsWindow(WPT));
  EXPECT_EQ(boxes.text(), "");
  EXPECT_EQ(aCue[q2].nProdTimerAction, 3);
}

// Each history setting changed alone is one undoable change that marks the
// production as changed; its undo puts the setting back and its redo
// takes it again.
TEST_F(ProdTimerWindow, AHistorySettingChangedAloneIsAnUndoableChange) {
  struct tyCase {
    const char* sWhat;
    bool bSaveBefore, bStampBefore, bSaveAfter, bStampAfter;
  };
  const tyCase aCases[] = {
      {"time-stamping on", true, false, true, true},
      {"time-stamping off", true, true, true, false},
      {"saving on", false, false, true, false},
      {"saving off", true, false, false, false},
  };
  addCue("Q1");
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    grProd.bProdTimerSaveHist = c.bSaveBefore;
    grProd.bProdTimerTimeStampHist = c.bStampBefore;
    setLatestUndoGroupIdAtSave();  // as a save leaves it
    ASSERT_FALSE(changedSinceLastSave());
    WPT_Form_Show(WMN, 1);
    pump();
    guiSetGadgetState(gWPT.chkSaveProdTimerHistory, c.bSaveAfter ? 1 : 0);
    guiSetGadgetState(gWPT.chkTimeStampProdTimerHistoryFiles, c.bStampAfter ? 1 : 0);
    pump();
    ASSERT_TRUE(applyEnabled());
    const int groups = undoGroups();
    guiInjectClick(gWPT.cmdApply, 5, 5);
    pump();
    EXPECT_EQ(grProd.bProdTimerSaveHist, c.bSaveAfter);
    EXPECT_EQ(grProd.bProdTimerTimeStampHist, c.bStampAfter);
    EXPECT_EQ(undoGroups(), groups + 1);
    EXPECT_TRUE(changedSinceLastSave()) << "the change is there to save";
    WPT_Form_Unload();
    tyUndoRedoResult r;
    undoLastGroup(r);
    EXPECT_EQ(grProd.bProdTimerSaveHist, c.bSaveBefore);
    EXPECT_EQ(grProd.bProdTimerTimeStampHist, c.bStampBefore);
    redoLastGroup(r);
    EXPECT_EQ(grProd.bProdTimerSaveHist, c.bSaveAfter);
    EXPECT_EQ(grProd.bProdTimerTimeStampHist, c.bStampAfter);
  }
}

// ---- Time profiles.

// The choice window stands as its layout draws it: the question across the
// top, the list below it and OK and Cancel side by side underneath.
TEST_F(ShowWindows, TheTimeProfileWindowStandsAsItsLayoutPutsIt) {
  grProd.sTimeProfile = {"Matinee", "Evening"};
  WTP_Form_Show(1, WMN);
  ASSERT_TRUE(guiIsWindow(WTP));
  EXPECT_EQ(guiWindowWidth(WTP), 348);
  EXPECT_EQ(guiWindowHeight(WTP), 154);
  EXPECT_EQ(gaWindowProps[WTP].sFormName, "WTP(fmTimeProfile)");
  const struct {
    int n, x, y, w, h;
  } kRects[] = {{gWTP.lblTimeProfile, 10, 26, 328, 15},
                {gWTP.cboTimeProfile, 71, 51, 206, 21},
                {gWTP.btnOK, 83, 107, 81, 25},
                {gWTP.btnCancel, 183, 107, 81, 25}};
  for (const auto& r : kRects) {
    SCOPED_TRACE(getGadgetName(r.n));
    EXPECT_EQ(guiGadgetX(r.n), r.x);
    EXPECT_EQ(guiGadgetY(r.n), r.y);
    EXPECT_EQ(guiGadgetWidth(r.n), r.w);
    EXPECT_EQ(guiGadgetHeight(r.n), r.h);
  }
  WTP_Form_Unload();
  pump();
}

TEST_F(ShowWindows, TheTimeProfileWindowOffersTheNamedProfilesAndOKMakesTheChoiceCurrent) {
  grProd.sTimeProfile = {"Matinee", "", "Evening", ""};
  gsCurrTimeProfile = "Evening";
  gbTimeProfileChangePending = false;
  WTP_Form_Show(1, WMN);
  ASSERT_TRUE(guiIsWindow(WTP));
  EXPECT_EQ(guiGetWindowTitle(WTP), "Time Profile Selection");
  EXPECT_EQ(guiGetGadgetText(gWTP.lblTimeProfile), "Select the Time Profile you wish to use for this run:");
  ASSERT_EQ(guiCountGadgetItems(gWTP.cboTimeProfile), 2);
  EXPECT_EQ(guiGetGadgetItemText(gWTP.cboTimeProfile, 0), "Matinee");
  EXPECT_EQ(guiGetGadgetState(gWTP.cboTimeProfile), 1);
  savePicture(WTP, "time-profile-window.png");
  // Cancel leaves the profile as it was.
  guiInjectClick(gWTP.btnCancel, 5, 5);
  pump();
  EXPECT_FALSE(guiIsWindow(WTP));
  EXPECT_EQ(gsCurrTimeProfile, "Evening");
  EXPECT_FALSE(gbTimeProfileChangePending);
  // OK takes the chosen one and asks the control thread to apply it, even
  // when it is the profile already current.
  WTP_Form_Show(1, WMN);
  guiSetGadgetState(gWTP.cboTimeProfile, 0);
  guiInjectClick(gWTP.btnOK, 5, 5);
  pump();
  EXPECT_EQ(gsCurrTimeProfile, "Matinee");
  EXPECT_TRUE(gbTimeProfileChangePending);
  gbCallSetCueToGo = false;
  WTP_changeTimeProfile();
  EXPECT_FALSE(gbTimeProfileChangePending);
  EXPECT_TRUE(gbCallSetCueToGo.exchange(false));
  EXPECT_TRUE(gbCallPopulateGrid.exchange(false));
  EXPECT_TRUE(gbCallLoadDispPanels.exchange(false));
}

// A profile chosen while the splash still shows (it stays a while after a
// production is opened) is the one the splash names.
TEST_F(ShowWindows, AProfileChosenWhileTheSplashShowsIsTheOneItNames) {
  const auto splash = [](const std::string& name) {
    savePicture(WSP, name);
    const int n = jixLoadImage(jixtest::artefactDir() + "/" + name);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(n && guiGetImagePixels(n, px, w, h)) << name;
    if (n) guiFreeImage(n);
    return px;
  };
  catchSplashScreenImages();
  createfmSplash();
  ASSERT_TRUE(guiIsWindow(WSP));
  gbSplashShowing = true;
  WSP_drawSplash();
  WSP_setTimeProfile("Matinee");
  const std::vector<uint32_t> matinee = splash("splash-matinee.png");
  WSP_setTimeProfile("Evening");
  const std::vector<uint32_t> evening = splash("splash-evening.png");
  ASSERT_NE(matinee, evening) << "the two names look different";

  grProd.sTimeProfile = {"Matinee", "", "Evening", ""};
  gsCurrTimeProfile = "Evening";
  WTP_Form_Show(1, WMN);
  guiSetGadgetState(gWTP.cboTimeProfile, 0);
  guiInjectClick(gWTP.btnOK, 5, 5);
  pump();
  EXPECT_EQ(gsCurrTimeProfile, "Matinee");
  EXPECT_TRUE(splash("splash-after-choice.png") == matinee) << "the splash names the profile chosen";
  WTP_changeTimeProfile();
  gbCallSetCueToGo.exchange(false);
  gbCallPopulateGrid.exchange(false);
  gbCallLoadDispPanels.exchange(false);
  WSP_Form_Unload();
}

}  // namespace

TEST_F(ShowWindows, DisplayWindowsSizedNarrowerThanTheirStillReadingShowItWholeWhenTheMouseLetsGo) {
  grWTC.bHidden = true;
  WTC_displayMTC("10:11:12:13", -1, "");
  ASSERT_TRUE(guiIsWindow(WTC));
  {
    SCOPED_TRACE("timecode");
    expectShownWholeWhenSizedNarrowerByTheCorner(WTC, grWTC.cvsMTC, grWTC.nTitleHeight);
  }
  grWTI.bHidden = true;
  WTI_displayTimer("2:34:56");
  ASSERT_TRUE(guiIsWindow(WTI));
  {
    SCOPED_TRACE("timer");
    expectShownWholeWhenSizedNarrowerByTheCorner(WTI, grWTI.cvsTimer, grWTI.nTitleHeight);
  }
  const int q = addCue("Q6");
  grProd.nVisualWarningFormat = 1;
  WNE_Form_Load(1);
  WNE_displayNearEndTime(123450, q);
  {
    SCOPED_TRACE("near-end warning");
    expectShownWholeWhenSizedNarrowerByTheCorner(WNE, grWNE.cvsNearEnd, grWNE.nTitleHeight);
  }
}

// A cue disabled since the last opening has no row at the next; the action
// chosen in the row after it goes to that row's own cue.
TEST_F(ProdTimerWindow, AReopeningDropsACueDisabledMeanwhileAndTheNextRowActsOnItsOwnCue) {
  const int q1 = addCue("Q1"), q2 = addCue("Q2"), q3 = addCue("Q3");
  WPT_Form_Show(WMN, 1);
  pump();
  ASSERT_EQ(gaWPTRow.size(), 4u);
  WPT_Form_Unload();
  aCue[q2].bEnabled = false;
  WPT_Form_Show(WMN, 1);
  pump();
  ASSERT_EQ(gaWPTRow.size(), 3u);
  EXPECT_EQ(gaWPTRow[1].nCuePtr, q1);
  EXPECT_EQ(gaWPTRow[2].nCuePtr, q3);
  EXPECT_EQ(guiGetGadgetText(gaWPTRow[2].txtCue), "Q3");
  choose(q3, 2);
  guiInjectClick(gWPT.cmdApply, 5, 5);
  pump();
  EXPECT_EQ(aCue[q3].nProdTimerAction, 2);
  EXPECT_EQ(aCue[q2].nProdTimerAction, 0);
  EXPECT_EQ(aCue[q1].nProdTimerAction, 0);
  WPT_Form_Unload();
}
