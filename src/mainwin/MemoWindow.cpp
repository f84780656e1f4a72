// The memo windows: a small frameless window with a drag bar, a read-only
// rich-text area and a status bar with a sizing grip. WE1 shows the memo of
// the running show; WE2 is the editor's preview, at the size the memo will
// be shown.
#include <algorithm>
#include <cmath>

#include "common/Labels.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/GuiRichEdit.h"
#include "playback/CueStop.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "ui/RichEdit.h"
#include "video/Memos.h"
#include "video/fmVideo.h"

tyWEN gaWEN[2];
int gnWE1SubPtr = -1;
int gnWE2SubPtr = -1;

namespace {

constexpr int kEditorWindow = 11;          // the editor window, owner of the preview
constexpr int kBarColor = 0x303030;        // RGB(48, 48, 48)
constexpr int kWhite = 0xFFFFFF;
constexpr int kFirstMainShortcut = 307;    // menu ids of the main window's shortcuts
constexpr int kLastMainShortcut = 424;

// Drag and resize state, shared by both windows.
struct tyMemoDrag {
  bool bDragging = false;
  bool bResizing = false;
  int nStartX = 0, nStartY = 0;  // window position or size at the press
  int nMouseX = 0, nMouseY = 0;  // desktop mouse position at the press
};
tyMemoDrag grMemoDrag;
bool gbInFormResize = false;
// The page colour each window shows, so it is set only on change.
int gaWindowColor[2] = {-1, -1};

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

int indexOf(int nWindowNo) { return nWindowNo - WE1; }
bool validMemoWindow(int nWindowNo) { return nWindowNo == WE1 || nWindowNo == WE2; }
int& shownSub(int nWindowNo) { return nWindowNo == WE1 ? gnWE1SubPtr : gnWE2SubPtr; }
const char* posKey(int nWindowNo) { return nWindowNo == WE1 ? "MemoMain" : "MemoPreview"; }

int desktopMouseX(int nWindowNo, int nCanvas) {
  return guiWindowInnerX(nWindowNo) + guiGadgetX(nCanvas) + guiCanvasMouseX(nCanvas);
}
int desktopMouseY(int nWindowNo, int nCanvas) {
  return guiWindowInnerY(nWindowNo) + guiGadgetY(nCanvas) + guiCanvasMouseY(nCanvas);
}

void fillCanvas(int nCanvas) {
  if (!nCanvas || !guiStartDrawingCanvas(nCanvas)) return;
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), kBarColor);
  guiStopDrawing();
}

void drawCloseIcon(int nCanvas) {
  if (!nCanvas || !guiStartDrawingCanvas(nCanvas)) return;
  const int c = guiOutputWidth();
  guiBox(0, 0, c, guiOutputHeight(), kBarColor);
  guiLine(0, 3, c - 11, 12, kWhite);
  guiLine(1, 3, c - 10, 12, kWhite);
  guiLine(0, 12, c - 11, 3, kWhite);
  guiLine(1, 12, c - 10, 3, kWhite);
  guiStopDrawing();
}

void drawResizeIcon(int nCanvas) {
  if (!nCanvas || !guiStartDrawingCanvas(nCanvas)) return;
  const int c = guiOutputWidth(), h = guiOutputHeight();
  guiBox(0, 0, c, h, kBarColor);
  for (int i = 0; i <= h; i += 5) guiLine(c - i, h, c, h - i, kWhite);
  guiStopDrawing();
}

// Hides the window and forgets its sub-cue; the preview also leaves its
// modal state and resets the editor's Preview button.
void hideMemoWindow(int nWindowNo) {
  getFormPosition(nWindowNo, windowPrefs(posKey(nWindowNo)), false);
  setWindowVisible(nWindowNo, 0);
  shownSub(nWindowNo) = -1;
  if (nWindowNo == WE2) {
    unsetWindowModal(WE2);
    WQE_setPreviewBtn(0);
  }
}

// Both sides of a display size in the one value the undo record compares:
// a change of the height alone is a change too, not one the undo drops.
int32_t displaySizeValue(int w, int h) { return (std::clamp(w, 0, 0x7FFF) << 16) | std::clamp(h, 0, 0xFFFF); }

// The preview's text area was sized by the user: its size becomes the
// memo's display size, as one undoable change.
void storePreviewSize() {
  const int pSubPtr = gnWE2SubPtr;
  const RichEditObject* re = gaWEN[1].rchMemoObject;
  if (!validSub(pSubPtr) || !re) return;
  const int w = guiGadgetWidth(re->nGadgetNo), h = guiGadgetHeight(re->nGadgetNo);
  tySub& s = aSub[pSubPtr];
  if (w == s.nMemoDisplayWidth && h == s.nMemoDisplayHeight) return;
  const int32_t nHandle =
      preChangeSubL(displaySizeValue(s.nMemoDisplayWidth, s.nMemoDisplayHeight), Lang("WEN", "Resize"), pSubPtr);
  s.nMemoDisplayWidth = w;
  s.nMemoDisplayHeight = h;
  postChangeSubL(nHandle, displaySizeValue(w, h), pSubPtr);
}

// The show's memo takes a right click as Go: its text is kept from the press
// (the window's handler still gets it), so it opens no menu of its own,
// which would hold the main loop in the menu's wait until it closed.
tyGuiMessageProc gpfnMemoTextProc = nullptr;
int64_t keepRightButtonFromMemoText(int nGadget, int nMessage, int64_t wParam, int64_t lParam) {
  if (nMessage == GUI_MSG_RBUTTONDOWN) return 0;
  return gpfnMemoTextProc ? gpfnMemoTextProc(nGadget, nMessage, wParam, lParam) : 0;
}

}  // namespace

int createfmMemo(int nWindowNo) {
  if (!validMemoWindow(nWindowNo) || !guiStarted()) return 0;
  const int nOwner = nWindowNo == WE1 ? WMN : kEditorWindow;
  const int w = sx(320), nBar = sy(15), nText = sy(240), nIcon = sx(20);
  if (!guiOpenWindow(nWindowNo, 0, 0, w, nBar + nText + nBar, "", GUI_WINDOW_BORDERLESS | GUI_WINDOW_INVISIBLE,
                     guiIsWindow(nOwner) ? nOwner : -1))
    return 0;
  registerWindow(nWindowNo, nWindowNo == WE1 ? "WE1(fmMemo1)" : "WE2(fmMemo2)", nOwner);
  // The show's memo holds the main window's keys: made under a modal dialog
  // it takes none until the dialog ends, like the main window. (The preview
  // is made modal itself when it is shown.)
  joinModalLevels(nWindowNo);
  tyWEN& g = gaWEN[indexOf(nWindowNo)];
  g.cvsDragBar = jixCanvasGadget(0, 0, w - nIcon, nBar, 0, "cvsDragBar");
  g.cvsCloseIcon = jixCanvasGadget(w - nIcon, 0, nIcon, nBar, 0, "cvsCloseIcon");
  jixGadgetToolTip(g.cvsCloseIcon, Lang("WEN", "CloseTT"));
  // The object of a window closed before is the only thing left of it.
  RichEdit_Release(g.rchMemoObject);
  g.rchMemoObject = RichEdit_New(0, nBar, w, nText);
  g.rchMemo = g.rchMemoObject ? g.rchMemoObject->nGadgetNo : 0;
  if (g.rchMemoObject) g.rchMemoObject->lpVtbl->SetReadOnly(g.rchMemoObject, 1);
  if (nWindowNo == WE1 && g.rchMemo) gpfnMemoTextProc = guiSetGadgetProc(g.rchMemo, keepRightButtonFromMemoText);
  g.cvsStatusBar = jixCanvasGadget(0, nBar + nText, w - nIcon, nBar, 0, "cvsStatusBar");
  g.cvsResizeIcon = jixCanvasGadget(w - nIcon, nBar + nText, nIcon, nBar, 0, "cvsResizeIcon");
  jixGadgetToolTip(g.cvsResizeIcon, Lang("WEN", "ResizeTT"));
  gaWindowColor[indexOf(nWindowNo)] = -1;
  return 1;
}

void WEN_Form_Show(int nWindowNo, int pSubPtr) {
  if (!validMemoWindow(nWindowNo)) return;
  if (!guiIsWindow(nWindowNo)) WEN_Form_Load(nWindowNo);
  if (!guiIsWindow(nWindowNo)) return;
  if (nWindowNo == WE1) activateMainWindow();
  WEN_setInitialSize(nWindowNo, pSubPtr);
  shownSub(nWindowNo) = pSubPtr;
  // The window has no title bar, but the desktop's window lists name it.
  if (validSub(pSubPtr)) guiSetWindowTitle(nWindowNo, getSubLabel(pSubPtr) + " - " + aSub[pSubPtr].sSubDescr.str());
  // The bars and the text area follow the size the memo asked for.
  WEN_Form_Resize(nWindowNo);
  if (nWindowNo == WE2) setWindowModal(WE2, 1);
  WEN_displayMemo(pSubPtr, indexOf(nWindowNo));
  setWindowVisible(nWindowNo, 1);
  // The operator's keyboard stays with the main window.
  if (nWindowNo == WE1) activateMainWindow();
}

void WEN_Form_Load(int nWindowNo) {
  if (!validMemoWindow(nWindowNo)) return;
  if (!guiIsWindow(nWindowNo)) {
    if (!createfmMemo(nWindowNo)) return;
    WEN_drawCanvases(nWindowNo, 1);
  }
  setFormPosition(nWindowNo, windowPrefs(posKey(nWindowNo)), -1, false);
  if (nWindowNo == WE1) WMN_setKeyboardShortcuts(WE1);
  setWindowVisible(nWindowNo, 1);
}

void WEN_setInitialSize(int nWindowNo, int pSubPtr) {
  if (!validSub(pSubPtr) || !guiIsWindow(nWindowNo)) return;
  const tySub& s = aSub[pSubPtr];
  if (s.nMemoDisplayWidth <= 0 || s.nMemoDisplayHeight <= 0) return;
  const tyWEN& g = gaWEN[indexOf(nWindowNo)];
  const int nBars = guiGadgetHeight(g.cvsDragBar) + guiGadgetHeight(g.cvsStatusBar);
  guiResizeWindow(nWindowNo, GUI_KEEP, GUI_KEEP, s.nMemoDisplayWidth, s.nMemoDisplayHeight + nBars);
}

void WEN_displayMemo(int pSubPtr, int nWindowIndex) {
  if (!validSub(pSubPtr) || nWindowIndex < 0 || nWindowIndex > 1) return;
  RichEditObject* re = gaWEN[nWindowIndex].rchMemoObject;
  if (!re) return;
  const tySub& s = aSub[pSubPtr];
  if (gaWindowColor[nWindowIndex] != s.nMemoPageColor) {
    guiSetWindowColor(WE1 + nWindowIndex, s.nMemoPageColor);
    gaWindowColor[nWindowIndex] = s.nMemoPageColor;
  }
  re->lpVtbl->SetBackColor(re, s.nMemoPageColor);
  const int w = re->lpVtbl->GetWidth(re), h = re->lpVtbl->GetHeight(re);
  re->lpVtbl->SetRTF(re, resizeMemoFonts(pSubPtr, w, h));
  // The memo's text colours go on the text once it is there (the text
  // brings its own formats): on what has no colour of its own, so words
  // written in their own colours keep them.
  guiRichSetUnsetColors(gaWEN[nWindowIndex].rchMemo, s.nMemoTextColor, s.nMemoTextBackColor);
}

void WEN_Form_Unload(int nWindowNo) {
  if (!validMemoWindow(nWindowNo) || !guiIsWindow(nWindowNo)) {
    if (validMemoWindow(nWindowNo)) shownSub(nWindowNo) = -1;
    return;
  }
  hideMemoWindow(nWindowNo);
  if (nWindowNo == WE1) {
    activateMainWindow();
  } else if (guiIsWindow(kEditorWindow)) {
    guiSetActiveWindow(kEditorWindow);
  }
}

namespace {

// The show's memo that the last close took down, -1 none: a load refused
// after it leaves the production open, and this memo on show again.
int snClosedShowMemo = -1;

}  // namespace

void WEN_closeMemoWindowsIfOpen() {
  snClosedShowMemo = guiIsWindow(WE1) ? shownSub(WE1) : -1;
  for (int nWindowNo : {WE1, WE2})
    if (shownSub(nWindowNo) >= 0 && guiIsWindow(nWindowNo)) hideMemoWindow(nWindowNo);
}

void WEN_showMemoClosedForLoad() {
  const int s = snClosedShowMemo;
  snClosedShowMemo = -1;
  if (s >= 1 && s <= gnLastSub && aSub[s].bSubTypeE && shownSub(WE1) < 0) WEN_Form_Show(WE1, s);
}

void WEN_forgetMemoClosedForLoad() { snClosedShowMemo = -1; }

bool memoWindowShowsSub(int pSubPtr) { return pSubPtr >= 0 && pSubPtr == gnWE1SubPtr; }

void WEN_EventHandler(const tyGuiEvent& ev) {
  const int w = ev.window;
  if (!validMemoWindow(w)) return;
  switch (ev.kind) {
    case GUI_EVENT_CLOSE_WINDOW: WEN_Form_Unload(w); return;
    case GUI_EVENT_SIZE: WEN_Form_Resize(w); return;
    // A main-window shortcut works while the show's memo has the focus.
    case GUI_EVENT_MENU:
      if (w == WE1 && ev.menu >= kFirstMainShortcut && ev.menu <= kLastMainShortcut) WMN_processShortcut(ev.menu);
      return;
    // A right click on the show's memo, on the window or any of its gadgets
    // (reported once for the window), acts as on the main window.
    case GUI_RAW_RBUTTONDOWN:
    case GUI_RAW_NCRBUTTONDOWN:
      if (w == WE1) WMN_processRightClick();
      return;
    case GUI_RAW_KEYUP:
    case GUI_RAW_SYSKEYUP:
      if (w == WE1 && gnHeldShortcutFunction != 0) WMN_processKeyboardReleased();
      return;
    case GUI_EVENT_GADGET: break;
    default: return;
  }
  if (ev.type == GUI_TYPE_RIGHT_BUTTON_DOWN || ev.type == GUI_TYPE_RIGHT_CLICK) return;
  const tyWEN& g = gaWEN[indexOf(w)];
  if (ev.gadget == g.cvsCloseIcon && ev.type == GUI_TYPE_LEFT_CLICK) {
    const int pSubPtr = shownSub(w);
    if (w == WE1 && validSub(pSubPtr) && aSub[pSubPtr].bSubTypeE && aSub[pSubPtr].nSubState < JIX_CUE_STATE_COMPLETED)
      stopSub(pSubPtr, "E", true, false, false, false);
    WEN_Form_Unload(w);
  } else if (ev.gadget == g.cvsDragBar) {
    WEN_cvsDragBar_Event(w, ev);
  } else if (ev.gadget == g.cvsResizeIcon) {
    WEN_cvsResizer_Event(w, ev);
  }
}

void WEN_cvsDragBar_Event(int nWindowNo, const tyGuiEvent& ev) {
  const int cvs = gaWEN[indexOf(nWindowNo)].cvsDragBar;
  switch (ev.type) {
    case GUI_TYPE_LEFT_BUTTON_DOWN:
      grMemoDrag = {true, false, guiWindowX(nWindowNo), guiWindowY(nWindowNo), desktopMouseX(nWindowNo, cvs),
                    desktopMouseY(nWindowNo, cvs)};
      break;
    case GUI_TYPE_MOUSE_MOVE:
      if (grMemoDrag.bDragging)
        guiResizeWindow(nWindowNo, grMemoDrag.nStartX + desktopMouseX(nWindowNo, cvs) - grMemoDrag.nMouseX,
                        grMemoDrag.nStartY + desktopMouseY(nWindowNo, cvs) - grMemoDrag.nMouseY, GUI_KEEP, GUI_KEEP);
      break;
    case GUI_TYPE_LEFT_BUTTON_UP:
      grMemoDrag.bDragging = false;
      if (nWindowNo == WE1) activateMainWindow();
      break;
    default: break;
  }
}

void WEN_cvsResizer_Event(int nWindowNo, const tyGuiEvent& ev) {
  const int cvs = gaWEN[indexOf(nWindowNo)].cvsResizeIcon;
  switch (ev.type) {
    case GUI_TYPE_LEFT_BUTTON_DOWN:
      grMemoDrag = {false, true, guiWindowWidth(nWindowNo), guiWindowHeight(nWindowNo),
                    desktopMouseX(nWindowNo, cvs), desktopMouseY(nWindowNo, cvs)};
      break;
    case GUI_TYPE_MOUSE_MOVE:
      if (grMemoDrag.bResizing) {
        guiResizeWindow(nWindowNo, GUI_KEEP, GUI_KEEP,
                        grMemoDrag.nStartX + desktopMouseX(nWindowNo, cvs) - grMemoDrag.nMouseX,
                        grMemoDrag.nStartY + desktopMouseY(nWindowNo, cvs) - grMemoDrag.nMouseY);
        WEN_Form_Resize(nWindowNo);
      }
      break;
    case GUI_TYPE_LEFT_BUTTON_UP:
      grMemoDrag.bResizing = false;
      if (nWindowNo == WE2 && gnWE2SubPtr >= 0) storePreviewSize();
      if (nWindowNo == WE1) activateMainWindow();
      break;
    default: break;
  }
}

void WEN_Form_Resize(int nWindowNo) {
  if (gbInFormResize || !validMemoWindow(nWindowNo) || !guiIsWindow(nWindowNo) || shownSub(nWindowNo) < 0) return;
  gbInFormResize = true;
  const tyWEN& g = gaWEN[indexOf(nWindowNo)];
  const int W = guiWindowWidth(nWindowNo), H = guiWindowHeight(nWindowNo);
  const int C = guiGadgetWidth(g.cvsCloseIcon), D = guiGadgetHeight(g.cvsDragBar), S = guiGadgetHeight(g.cvsStatusBar);
  // Laid out again on every size change, height-only ones included, so the
  // text area and the status bar always follow the window's bottom edge.
  guiResizeGadget(g.cvsDragBar, 0, 0, W - C, D);
  guiResizeGadget(g.cvsCloseIcon, W - C, 0, C, D);
  if (g.rchMemoObject) g.rchMemoObject->lpVtbl->Resize(g.rchMemoObject, 0, D, W, std::max(0, H - D - S));
  WEN_displayMemo(shownSub(nWindowNo), indexOf(nWindowNo));
  guiResizeGadget(g.cvsStatusBar, 0, H - S, W - C, S);
  guiResizeGadget(g.cvsResizeIcon, W - C, H - S, C, S);
  WEN_drawCanvases(nWindowNo, 0);
  gbInFormResize = false;
}

void WEN_drawCanvases(int nWindowNo, int bAll) {
  if (!validMemoWindow(nWindowNo)) return;
  const tyWEN& g = gaWEN[indexOf(nWindowNo)];
  fillCanvas(g.cvsDragBar);
  fillCanvas(g.cvsStatusBar);
  if (!bAll) return;
  drawCloseIcon(g.cvsCloseIcon);
  drawResizeIcon(g.cvsResizeIcon);
}
