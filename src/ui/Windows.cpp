// The window table, the modal-window stack and window placement.
#include "ui/MyGrid.h"
#include "common/MenuItems.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "ui/CaptionFit.h"
#include "ui/PreWindows.h"

// Keeps a row of state for each window number beside the toolkit's own windows, and a stack of
// modal levels over it. setWindowModal pushes a level that notes which windows were enabled and
// disables the others; unsetWindowModal enables the noted ones again, pops the level and queues
// the return function. Both rely on setWindowEnabled, which changes the toolkit window and its row
// together, so the row can be read as the current state. Further helpers centre windows and
// measure panel offsets.
tyWindowProps gaWindowProps[JIX_LAST_WINDOW + 1];
tyModalCell gaModalWindowStack[JIX_MODAL_LEVELS][JIX_LAST_WINDOW + 1];
// Index of the top level in use, so -1 means that no modal level is open.
int gnModalWindowStackPtr = -1;
int gbModalWindowActive = 0;
int gnPanelContentXOffset = 0;
int gnPanelContentYOffset = 0;

namespace {

constexpr int WED = 11;   // the editor window: never centred larger than the work area

bool validWindowNo(int nWindowNo) { return nWindowNo >= 0 && nWindowNo <= JIX_LAST_WINDOW; }

// "WMN(fmMain)" -> "WMN".
std::string codeOfName(const std::string& sName) {
  const size_t open = sName.find('(');
  std::string s = sName.substr(0, open);
  std::erase(s, '#');
  return s;
}

}  // namespace

void registerWindow(int nWindowNo, const std::string& sName, int nParentWindow) {
  // Main thread only: a call from another thread is reported.
  assertThreadProc(JIX_THREAD_MAIN, "registerWindow(" + codeOfName(sName) + ")");
  if (!validWindowNo(nWindowNo)) return;
  tyWindowProps& w = gaWindowProps[nWindowNo];
  w.sFormName = sName;
  w.nOrigX = guiWindowX(nWindowNo);
  w.nOrigY = guiWindowY(nWindowNo);
  w.nOrigWidth = guiWindowWidth(nWindowNo);
  w.nOrigHeight = guiWindowHeight(nWindowNo);
  w.nParentWindowNo = nParentWindow;
  // The toolkit window must be open by now: with none, the row is marked neither visible nor
  // enabled.
  w.bVisible = guiIsWindow(nWindowNo) && !guiWindowHidden(nWindowNo);
  w.bEnabled = guiIsWindow(nWindowNo) && !guiWindowDisabled(nWindowNo);
  gnCurrentWindow = nWindowNo;
  gsCurrentWindowCode = codeOfName(sName);
  gnCurrentCuePanelNo = -1;
  gnCurrentSliderNo = -1;
  gnContainerLevel = 0;
  gaContainerStack[0] = 0;
  guiUseWindow(nWindowNo);
}

void jixCloseWindow(int nWindowNo) {
  // A closed window's grids are not kept: they would stay in the grid table
  // and still be visited by the scroll and resize dispatch.
  MyGrid_FreeWindowGrids(nWindowNo);
  if (guiIsWindow(nWindowNo)) guiCloseWindow(nWindowNo);
  // Gadget numbers start at 4097, which is entry 1 of the table. The entries stay, but no longer
  // point at a window number that may be opened again.
  for (int n = 4097; n <= gnLastGadgetNo; ++n)
    if (gaGadgetProps[n - 4096].nWindowNo == nWindowNo) gaGadgetProps[n - 4096].nWindowNo = -1;
}

void setWindowEnabled(int nWindowNo, int bEnabled) {
  if (!validWindowNo(nWindowNo)) return;
  if (guiIsWindow(nWindowNo)) guiDisableWindow(nWindowNo, !bEnabled);
  gaWindowProps[nWindowNo].bEnabled = bEnabled ? 1 : 0;
}

int getWindowEnabled(int nWindowNo) { return validWindowNo(nWindowNo) ? gaWindowProps[nWindowNo].bEnabled : 0; }

void setWindowVisible(int nWindowNo, int bVisible) {
  if (!validWindowNo(nWindowNo) || !guiIsWindow(nWindowNo)) return;
  if (bVisible) fitCaptions(nWindowNo);
  const int nActive = guiGetActiveWindow();
  guiHideWindow(nWindowNo, !bVisible, false);
  gaWindowProps[nWindowNo].bVisible = bVisible ? 1 : 0;
  // Showing or hiding can move the activation, so the window that had it gets it back if it still
  // exists.
  if (nActive >= 0 && guiIsWindow(nActive)) guiSetActiveWindow(nActive);
}

int getWindowVisible(int nWindowNo) { return validWindowNo(nWindowNo) ? gaWindowProps[nWindowNo].bVisible : 0; }

void setWindowSticky(int nWindowNo, int bSticky) {
  if (!validWindowNo(nWindowNo)) return;
  const int nActive = guiGetActiveWindow();
  if (guiIsWindow(nWindowNo)) guiStickyWindow(nWindowNo, bSticky);
  gaWindowProps[nWindowNo].bSticky = bSticky ? 1 : 0;
  if (nActive >= 0 && guiIsWindow(nActive)) guiSetActiveWindow(nActive);
}

int getWindowSticky(int nWindowNo) { return validWindowNo(nWindowNo) ? gaWindowProps[nWindowNo].bSticky : 0; }

namespace {
constexpr int kVkEscape = 0x1B;
}  // namespace

bool focusGoneToButton(int nButton) {
  if (!guiIsGadget(nButton)) return false;
  // A lost focus handled late (a busy turn, clicks queued behind it) tells
  // where the focus went when it left; the focus may have come back since.
  if (gnCurrentEventKind == GUI_EVENT_GADGET && gnCurrentEventType == GUI_TYPE_LOST_FOCUS)
    return gqCurrentEventData == nButton;
  return guiGetActiveGadget(guiGadgetWindow(nButton)) == nButton;
}

void closeOnEscape(int nWindowNo) {
  if (!guiIsWindow(nWindowNo)) return;
  guiAddKeyboardShortcut(nWindowNo, kVkEscape, JIX_mnuCloseOnEscape);
  if (validWindowNo(nWindowNo)) gaWindowProps[nWindowNo].bCloseOnEscape = 1;
}

bool closesOnEscape(int nWindowNo) { return validWindowNo(nWindowNo) && gaWindowProps[nWindowNo].bCloseOnEscape; }

// Sends a different menu item from closeOnEscape and leaves bCloseOnEscape alone, so it does not
// make closesOnEscape true.
void cancelOnEscape(int nWindowNo) {
  if (guiIsWindow(nWindowNo)) guiAddKeyboardShortcut(nWindowNo, kVkEscape, JIX_mnuKeyboardEscape);
}

void keepModalWindowActive(int nActivatedWindowNo) {
  if (gnModalWindowStackPtr < 0 || !validWindowNo(nActivatedWindowNo)) return;
  if (gaWindowProps[nActivatedWindowNo].bEnabled || !guiIsWindow(nActivatedWindowNo)) return;
  // The modal window of the top level is the one modal window still enabled.
  for (int n = 0; n <= 60; ++n)
    if (gaWindowProps[n].bModal && gaWindowProps[n].bEnabled && guiIsWindow(n) && !guiWindowHidden(n)) {
      guiSetActiveWindow(n);
      return;
    }
}

// With bModal 0 no level is pushed or popped: the window is enabled, its modal mark cleared, and
// the return function and parameter are stored.
void setWindowModal(int nWindowNo, int bModal, int nReturnFunction, int nReturnParam) {
  if (!validWindowNo(nWindowNo)) return;
  if (bModal) {
    gbModalWindowActive = 1;
    if (gnModalWindowStackPtr == JIX_MODAL_LEVELS - 1) {
      jixMessageRequester("JIX 11", "Modal Window Stack Overflow: gnModalWindowStackPtr=" +
                                        std::to_string(gnModalWindowStackPtr), MB_ICONERROR);
      return;
    }
    ++gnModalWindowStackPtr;
    for (int n = 0; n <= 60; ++n) {
      tyModalCell& c = gaModalWindowStack[gnModalWindowStackPtr][n];
      if (guiIsWindow(n)) {
        c.bOpen = 1;
        // Read before the window is disabled, or the pop would find nothing to enable. If A opens
        // over the main window and B over A, level 0 holds main 1, and level 1 holds main 0 and A
        // 1, so ending B enables A and ending A enables main.
        c.bEnabled = gaWindowProps[n].bEnabled;
        if (n != nWindowNo) setWindowEnabled(n, 0);
      } else {
        // Clears what an earlier use of this level left, so that the pop does not enable a window
        // opened later under this number.
        c = tyModalCell();
      }
    }
  }
  setWindowEnabled(nWindowNo, 1);
  gaWindowProps[nWindowNo].bModal = bModal ? 1 : 0;
  gaWindowProps[nWindowNo].nModReturnFunction = nReturnFunction;
  gaWindowProps[nWindowNo].nModReturnParam = nReturnParam;
}

// Pops the top level whichever modal window is named, so modal windows have to be ended in the
// reverse of the order they were opened. A second call for the same window finds bModal 0 and does
// nothing.
void unsetWindowModal(int nWindowNo, int nValue) {
  if (!validWindowNo(nWindowNo)) return;
  tyWindowProps& w = gaWindowProps[nWindowNo];
  if (!w.bModal || gnModalWindowStackPtr < 0) return;
  for (int n = 0; n <= 60; ++n) {
    const tyModalCell& c = gaModalWindowStack[gnModalWindowStackPtr][n];
    if (c.bOpen && c.bEnabled && guiIsWindow(n)) setWindowEnabled(n, 1);
  }
  --gnModalWindowStackPtr;
  w.bModal = 0;
  if (gnModalWindowStackPtr < 0) gbModalWindowActive = 0;
  const int nFunction = w.nModReturnFunction;
  const int nParam = w.nModReturnParam;
  w.nModReturnFunction = 0;
  w.nModReturnParam = 0;
  // The main thread calls the return function at its next pass: the function
  // code, the saved return parameter and the window's result.
  if (nFunction != 0)
    samAddRequest("unsetWindowModal", JIX_SAM_CALL_MODRETURN_FUNCTION, nFunction, static_cast<float>(nParam),
                  nValue);
}

void joinModalLevels(int nWindowNo) {
  if (gnModalWindowStackPtr < 0 || nWindowNo < 0 || nWindowNo > 60 || !guiIsWindow(nWindowNo)) return;
  // Each level records what its pop gives back: the bottom one the window's
  // own state, every level above it the disabled state the level below holds.
  for (int nLevel = 0; nLevel <= gnModalWindowStackPtr; ++nLevel) {
    tyModalCell& c = gaModalWindowStack[nLevel][nWindowNo];
    c.bOpen = 1;
    c.bEnabled = nLevel == 0 ? gaWindowProps[nWindowNo].bEnabled : 0;
  }
  // Comes last because level 0 records the state in the table: after this line it would read 0,
  // and no pop would enable the window.
  setWindowEnabled(nWindowNo, 0);
}

void centreForm(int nWindowNo) {
  if (!guiIsWindow(nWindowNo)) return;
  const tyGuiRect area = guiWorkArea();
  const int nAvailHeight = area.h - guiCaptionHeight() - 2 * guiDialogFrameHeight() - 7;
  const int nAvailWidth = area.w;
  int nWidth = guiWindowWidth(nWindowNo);
  int nHeight = guiWindowHeight(nWindowNo);
  if (nWindowNo == WED) {
    if (nWidth > nAvailWidth) nWidth = nAvailWidth;
    if (nHeight > nAvailHeight) nHeight = nAvailHeight;
  }
  // An 800 wide window on a 1920 area lands at 560. One 2200 wide would land at -140, which is
  // raised to 0 below so that its left edge stays in view.
  int nLeft = nAvailWidth / 2 - nWidth / 2;
  int nTop = nAvailHeight / 2 - nHeight / 2;
  if (nLeft < 0) nLeft = 0;
  if (nTop < 0) nTop = 0;
  guiResizeWindow(nWindowNo, nLeft, nTop, nWidth, nHeight);
}

// Measures a throwaway panel in a hidden window. Number 60 has to be free for it; if the window
// does not open, both offsets stay as they were.
void obtainPanelContentOffsets() {
  constexpr int WYY = 60;
  if (!guiOpenWindow(WYY, 0, 0, 260, 300, "", GUI_WINDOW_INVISIBLE | GUI_WINDOW_BORDERLESS)) return;
  constexpr int PANEL = 1;
  guiCreatePanel(PANEL, 0, 0, 200, 180);
  guiAddGadgetItem(PANEL, -1, "Panel 1");
  guiCloseGadgetList();
  const int nContentWidth = guiGetGadgetAttribute(PANEL, GUI_ATTR_TAB_CONTENT_WIDTH);
  const int nDiff = guiGadgetWidth(PANEL) - nContentWidth;
  // Halves with rounding down on both sides of zero: 7 gives 3 and -3 gives -2, where plain
  // division would give -1.
  gnPanelContentXOffset = nDiff >= 0 ? nDiff / 2 : -((-nDiff + 1) / 2);
  gnPanelContentYOffset = guiGetGadgetAttribute(PANEL, GUI_ATTR_TAB_ROW_HEIGHT);
  guiFreeGadget(PANEL);
  guiCloseWindow(WYY);
}

std::string buildWindowProcName(const std::string& sProcName, int nWindowNo) {
  // Window 0 counts as no window here, unlike in validWindowNo. With the form name "WMN(fmMain)",
  // "open" becomes "open[WMN(fmMain)]".
  if (nWindowNo < 1 || nWindowNo > JIX_LAST_WINDOW) return sProcName;
  return sProcName + "[" + gaWindowProps[nWindowNo].sFormName + "]";
}
