// The main window's event handler: menu commands and keyboard shortcuts,
// right clicks as Go, Ctrl over an exclusive cue, gadget events, timers and
// the window's own events.
#include "mainwin/WindowEventHandler.h"

#include <cstdio>
#include <initializer_list>

#include "audio/VUMeters.h"
#include "common/DisplayTexts.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "mainwin/CueGrid.h"
#include "mainwin/Meters.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "playback/GoControl.h"
#include "playback/sam.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"

bool gbCtrlKeyDown = false;
bool gbRightClickSeen = false;
int64_t gqLastRightClickTime = 0;

namespace {

constexpr int kVKControl = 0x11;
constexpr int kDMXInputTimer = 4;
constexpr int kEditorWindow = 11;
// The layout waits this long after the last step of a resize.
constexpr int kResizeSettleMs = 500;

bool ctrlHeldIn(int64_t qKeyCode) {
  return (qKeyCode & GUI_MOD_CTRL) != 0 || (qKeyCode & 0xFFFF) == kVKControl || guiKeyDown(kVKControl);
}

// The Go button's block by an exclusive cue is lifted while Ctrl is held,
// when the options allow it.
void processKeyDown(int64_t qKeyCode) {
  gbCtrlKeyDown = ctrlHeldIn(qKeyCode);
  if (!grGeneralOptions.bCtrlOverridesExclCue || !gbCtrlKeyDown) return;
  if (gnCueToGo >= 0 && !getToolBarBtnEnabled(JIX_TBMB_GO)) {
    WMN_setStatusField("", 0, 0, 1);
    setCueToGo(1, -1);
    setGoButton();
  }
}

void processKeyUp() {
  if (gbCtrlKeyDown) {
    gbCtrlKeyDown = false;
    if (grGeneralOptions.bCtrlOverridesExclCue && getToolBarBtnEnabled(JIX_TBMB_GO)) {
      setCueToGo(1, -1);
      setGoButton();
    }
  }
  // Any key-up ends a held shortcut, not only the key that started it.
  if (gnHeldShortcutFunction != 0) WMN_processKeyboardReleased();
}

bool isOneOf(int nGadget, std::initializer_list<int> aGadgets) {
  if (nGadget == 0) return false;
  for (int g : aGadgets)
    if (g == nGadget) return true;
  return false;
}

bool belongsToEditor(int nGadget) {
  return nGadget >= 4096 && nGadget <= gnLastGadgetNo && gaGadgetProps[nGadget - 4096].nWindowNo == kEditorWindow;
}

int processGadgetEvent() {
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  // The cue grid is an own grid: its scroll bars and its canvas take their
  // events first (scrolling, the row a press selects, column sizes and
  // moves), and the click handling below reads the row selected. Keys are
  // not the grid's here: the list shows the position by the row's colour,
  // the cue-list keys are the window's shortcuts, and the grid's own cell
  // moves would frame, mark or scroll to rows that are not the position.
  if (MyGrid_DispatchEvent(GUI_EVENT_GADGET, WMN, g, t)) return 0;
  if (g != 0 && g == gWMN.grdCues && t != GUI_TYPE_KEY_DOWN && t != GUI_TYPE_INPUT) MyGrid_ManageEvent(g, t);
  if (gnCurrentEventSlider > 0) {
    if (gnCurrentEventSlider == gWMN.sldMasterFader) {
      if (gnCurrentSliderEvent == JIX_SLD_EVENT_MOUSE_DOWN || gnCurrentSliderEvent == JIX_SLD_EVENT_MOUSE_UP ||
          gnCurrentSliderEvent == JIX_SLD_EVENT_SCROLL)
        WMN_sldMasterFader_Common();
      return 0;
    }
    if (gnCurrentEventPanel >= 0) {
      Pnl_SliderEventHandler(gnCurrentEventPanel);
      return 0;
    }
  }
  if (gnCurrentEventPanel >= 0) {
    Pnl_ButtonEventHandler(gnCurrentEventPanel);
    return 0;
  }
  if (gnCurrentEventButton != 0) {
    if (t == GUI_TYPE_LEFT_CLICK) WMN_tbMain_ButtonClick(gnCurrentEventButton);
    else if (t == GUI_TYPE_MOUSE_ENTER || t == GUI_TYPE_MOUSE_LEAVE) setToolBarBtnHover(gnCurrentEventButton, t);
    return 0;
  }
  const tyWMNGadgets& w = gWMN;
  if (isOneOf(g, {w.cntCtrlPanel, w.cntDummyVideoForXVideo, w.cntGoAndMaster, w.cntGoInfo, w.cntMasterFader,
                  w.cntNorth, w.cntSouth, w.cntToolbarAndVU, w.cntWarning, w.cvsVUDisplay, w.treHotkeys, w.txtDummy}))
    return 0;
  if (g == w.cvsStatusBar) {
    if (t == GUI_TYPE_LEFT_CLICK) checkMainHasFocus();
  } else if (g == w.cvsVULabels) {
    if (t == GUI_TYPE_LEFT_CLICK) WMN_cvsVULabels_LeftClick();
    else if (t == GUI_TYPE_MOUSE_MOVE) hitTestVULabels(guiCanvasMouseX(g), guiCanvasMouseY(g));
  } else if (g == w.grdCues) {
    if (t == GUI_TYPE_LEFT_CLICK) {
      WMN_grdCues_Click();
      checkMainHasFocus();
    } else if (t == GUI_TYPE_LEFT_DOUBLE_CLICK) {
      WMN_grdCues_DblClick();
    }
  } else if (g == w.splMain1) {
    WMN_splitterRepositioned();
  } else if (t == GUI_TYPE_LEFT_CLICK && !belongsToEditor(g)) {
    checkMainHasFocus();
  }
  return 0;
}

// A resize arrives in many steps: one layout follows, once they settle.
void processResize() {
  if (guiWindowWidth(WMN) == grWMN.nInnerWidth && guiWindowHeight(WMN) == grWMN.nInnerHeight) return;
  samAddRequest("WMN_EventHandler", JIX_SAM_WMN_RESIZED, 0, 0.0f, 0, "", sysMilliseconds() + kResizeSettleMs);
}

}  // namespace

int WMN_EventHandler() {
  switch (gnCurrentEventKind) {
    case GUI_EVENT_MENU: WMN_processMenuCommand(gnCurrentEventMenu); return 0;
    case GUI_RAW_RBUTTONDOWN:
    case GUI_RAW_NCRBUTTONDOWN: return WMN_processRightClick();
    case GUI_RAW_KEYDOWN:
    case GUI_RAW_SYSKEYDOWN: processKeyDown(gqCurrentEventData); return 0;
    case GUI_RAW_KEYUP:
    case GUI_RAW_SYSKEYUP: processKeyUp(); return 0;
    case GUI_EVENT_GADGET: return processGadgetEvent();
    case GUI_EVENT_TIMER:
      if (gnCurrentEventTimer == kDMXInputTimer) DMX_pollInput();
      return 0;
    case GUI_EVENT_SIZE: processResize(); return 0;
    case GUI_EVENT_MAXIMIZE: checkMonitorInfo(); return 0;
    case GUI_EVENT_CLOSE_WINDOW: return WMN_Form_Unload();
    default: return 0;
  }
}

int WMN_processRightClick() {
  const int64_t qNow = sysMilliseconds();
  if (gbRightClickSeen && qNow - gqLastRightClickTime <= grGeneralOptions.nDoubleClickTime) return 0;
  gqLastRightClickTime = qNow;
  gbRightClickSeen = true;
  MouseDown(2);
  checkMainHasFocus();
  return 1;
}
