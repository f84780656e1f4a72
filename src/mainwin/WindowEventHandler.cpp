#include "mainwin/WindowEventHandler.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/Decoders.h"
#include "common/MenuItems.h"
#include "control/MTC.h"
#include "control/CtrlSurface.h"
#include "control/fmCtrlSetup.h"
#include "control/fmDMXTest.h"
#include "control/fmMidiTest.h"
#include "dialogs/fmColorScheme.h"
#include "playback/LockTable.h"
#include "prodeditor/fmCopyProps.h"
#include "prodeditor/fmEditModal.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmFileRename.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmLockEditor.h"
#include "dialogs/fmOptions.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "control/MIDI.h"
#include "control/DMX.h"
#include "editor/CueEditor.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/RequestWord.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ShowWindows.h"
#include "common/StringUtils.h"
#include "editor/EditorShared.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmFind.h"
#include "prodeditor/fmLabelChange.h"
#include "prodeditor/fmBulkEdit.h"
#include "prodfile/CueFileLifecycle.h"
#include "platform/sys/Sys.h"
#include "playback/MutexMonitor.h"
#include "startup/Lang.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/MidiFile.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "playback/StopAll.h"
#include "playback/TimeOfDay.h"
#include "startup/FatalError.h"
#include "startup/Globals.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/fmPrintCueList.h"
#include "video/MonitorManager.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"

int gnCurrentEventType = 0;
int gnCurrentEventDropX = 0, gnCurrentEventDropY = 0;
int gnCurrentEventGadget = 0;
int gnValidateGadgetNo = 0;
int gnEventGadgetNo = 0;
int gnCurrentEventKind = 0;
int gnCurrentEventWindow = -1;
int gnCurrentEventMenu = 0;
int gnCurrentEventTimer = 0;
int gnCurrentEventSlider = 0;
int gnCurrentEventPanel = -1;
int gnCurrentEventButton = 0;
int gnCurrentSliderEvent = 0;
int64_t gqCurrentEventData = 0;
int gnEventGadgetArrayIndex = 0;
int gnLastEditorGadget = 0;
std::string gsCurrentEventText;
int gnLastButtonClickGadget = 0;
int64_t gqLastButtonClickTaken = INT64_MIN / 2;

namespace {

constexpr int kEditorWindow = 11;
constexpr int kLockSiteEditorEvent = 818;
constexpr int kLockSiteCasProcess = 124;

// Leaves the event in the globals the window handlers read; a gadget's
// slider, display panel and tool-bar button come from its property record.
void noteCurrentEvent(const tyGuiEvent& ev) {
  gnCurrentEventKind = ev.kind;
  gnCurrentEventWindow = ev.window;
  gnCurrentEventType = ev.type;
  gnCurrentEventGadget = ev.gadget;
  gnCurrentEventMenu = ev.menu;
  gnCurrentEventTimer = ev.kind == GUI_EVENT_TIMER ? ev.timer : 0;
  gqCurrentEventData = ev.data;
  gnCurrentEventSlider = 0;
  gnCurrentEventPanel = -1;
  gnCurrentEventButton = 0;
  gnCurrentSliderEvent = 0;
  gsCurrentEventText = ev.text;
  gnCurrentEventDropX = ev.kind == GUI_EVENT_GADGET_DROP ? ev.x : 0;
  gnCurrentEventDropY = ev.kind == GUI_EVENT_GADGET_DROP ? ev.y : 0;
  gnEventGadgetNo = ev.gadget;
  gnEventGadgetArrayIndex = 0;
  const bool bGadget = ev.kind == GUI_EVENT_GADGET || ev.kind == GUI_EVENT_GADGET_DROP;
  if (!bGadget || ev.gadget < 4096 || ev.gadget > gnLastGadgetNo) return;
  const tyGadgetProps& r = gaGadgetProps[ev.gadget - 4096];
  gnCurrentEventSlider = r.nSliderNo > 0 ? r.nSliderNo : 0;
  gnCurrentEventPanel = r.nCuePanelNo >= 0 ? r.nCuePanelNo : -1;
  gnCurrentEventButton = r.nButtonType;
  // An element of a gadget array is handled as its array's first element.
  gnEventGadgetNo = r.nGadgetNoForEvHdlr > 0 ? r.nGadgetNoForEvHdlr : ev.gadget;
  gnEventGadgetArrayIndex = r.nArrayIndex;
  if (r.nWindowNo == kEditorWindow) gnLastEditorGadget = ev.gadget;
}

// The events of pointer, focus, typing and plain clicks come too often to
// tell the operator's actions apart in the recent-event log.
bool frequentGadgetEvent(int nType) {
  switch (nType) {
    case GUI_TYPE_MOUSE_ENTER:
    case GUI_TYPE_MOUSE_LEAVE:
    case GUI_TYPE_MOUSE_MOVE:
    case GUI_TYPE_MOUSE_WHEEL:
    case GUI_TYPE_LEFT_BUTTON_DOWN:
    case GUI_TYPE_LEFT_BUTTON_UP:
    case GUI_TYPE_LEFT_CLICK:
    case GUI_TYPE_FOCUS:
    case GUI_TYPE_LOST_FOCUS:
    case GUI_TYPE_CHANGE:
    case GUI_TYPE_KEY_DOWN:
    case GUI_TYPE_KEY_UP:
    case GUI_TYPE_INPUT:
      return true;
    default:
      return false;
  }
}

std::string registeredWindowName(int nWindow) {
  if (nWindow >= 0 && nWindow <= JIX_LAST_WINDOW && !gaWindowProps[nWindow].sFormName.empty())
    return gaWindowProps[nWindow].sFormName;
  return decodeWindow(nWindow, true);
}

// The operator's actions go into the recent-event log that diagnostic files
// carry: gadget events but the frequent ones, drops, the window's own
// events (close, minimise, maximise, restore, size) and menu choices.
void logWindowEvent(const tyGuiEvent& ev) {
  const bool bRegistered = ev.gadget >= 4096 && ev.gadget <= gnLastGadgetNo;
  std::string sText;
  switch (ev.kind) {
    case GUI_EVENT_GADGET:
      if (!bRegistered || frequentGadgetEvent(ev.type)) return;
      sText = registeredWindowName(ev.window) + "\\" + getGadgetName(ev.gadget) + ": " + decodeEventType(-999);
      break;
    case GUI_EVENT_GADGET_DROP:
      if (!bRegistered) return;
      sText = decodeEvent(ev.kind) + " " + registeredWindowName(ev.window) + "\\" + getGadgetName(ev.gadget) + ": " +
              decodeEventType(-999);
      break;
    case GUI_EVENT_CLOSE_WINDOW:
    case GUI_EVENT_MINIMIZE:
    case GUI_EVENT_MAXIMIZE:
    case GUI_EVENT_RESTORE:
    case GUI_EVENT_SIZE:
      sText = decodeEvent(ev.kind) + ": " + decodeWindow(ev.window);
      break;
    case GUI_EVENT_MENU:
      sText = decodeEvent(ev.kind) + ": " + decodeMenuItem(ev.menu);
      break;
    default:
      return;
  }
  logKeyEvent("handleWindowEvents", sText);
}

bool isTextField(const tyGadgetProps& r) {
  return r.nGType == JIX_GTYPE_STRING || r.nGType == JIX_GTYPE_STRING_NO_SELECT;
}

// The editor's fields are validated when they lose the focus: a change the
// user types marks the field and remembers it, and while it is unvalidated
// the focus events of other fields are dropped; a lost focus of the field
// that still has it is no leaving. True when the event goes no further.
bool editorFieldEventDropped(const tyGuiEvent& ev) {
  if (ev.kind != GUI_EVENT_GADGET || ev.window != kEditorWindow || ev.gadget < 4096 || ev.gadget > gnLastGadgetNo)
    return false;
  tyGadgetProps& r = gaGadgetProps[ev.gadget - 4096];
  if (ev.type == GUI_TYPE_FOCUS && isTextField(r) && gnValidateGadgetNo > 0 &&
      gnValidateGadgetNo != ev.gadget)
    return true;
  if (ev.type == GUI_TYPE_LOST_FOCUS && guiGetActiveGadget(kEditorWindow) == ev.gadget) return true;
  if (ev.type == GUI_TYPE_CHANGE && isTextField(r) && ev.data == GUI_CHANGE_TYPED) {
    if (r.bUpperCase) applyUpperCase(ev.gadget);
    if (r.bValidChars) applyValidChars(ev.gadget, r.sValidChars);
    r.bValidationReqd = 1;
    gnValidateGadgetNo = ev.gadget;
  }
  return false;
}

// A text field that takes the focus (a click into it, Tab, a field given
// back the focus) has its whole text selected, so that what is typed
// replaces the value; the find window's field keeps its caret.
void selectTextOnFocus(const tyGuiEvent& ev) {
  if (ev.kind != GUI_EVENT_GADGET || ev.type != GUI_TYPE_FOCUS || ev.gadget < 4096 || ev.gadget > gnLastGadgetNo) return;
  if (gaGadgetProps[ev.gadget - 4096].nGType != JIX_GTYPE_STRING) return;
  if (guiGetActiveGadget(ev.window) == ev.gadget) selectAllText(ev.gadget);
}

// A left click on an enabled own check box toggles it (an in-between one
// becomes checked); on an own option it selects it and clears the other
// options of its group, the container it was made in (a row's On and Off),
// not of its array, whose elements are the same option of other rows. An
// option made outside any container clears none. The window's handler then
// reads the new state.
void toggleOwnGadgetOnClick(const tyGuiEvent& ev) {
  if (ev.kind != GUI_EVENT_GADGET || ev.type != GUI_TYPE_LEFT_CLICK || ev.gadget < 4096 || ev.gadget > gnLastGadgetNo)
    return;
  const tyGadgetProps& r = gaGadgetProps[ev.gadget - 4096];
  if (!r.bEnabled) return;
  if (r.nGType == JIX_GTYPE_OWN_CHECKBOX) {
    setOwnState(ev.gadget, r.nOwnState == 1 ? 0 : 1);
  } else if (r.nGType == JIX_GTYPE_OWN_OPTION) {
    const int nGroup = r.nContainerGadgetNo;
    for (int g = 4096; nGroup > 0 && g <= gnLastGadgetNo; g++) {
      const tyGadgetProps& o = gaGadgetProps[g - 4096];
      if (g != ev.gadget && o.nGType == JIX_GTYPE_OWN_OPTION && o.nContainerGadgetNo == nGroup && o.nOwnState != 0)
        setOwnState(g, 0);
    }
    setOwnState(ev.gadget, 1);
  }
}

// A canvas slider's event goes to the slider, whose answer the window's
// handler reads; an event of another gadget takes the focus mark away.
void routeSliderEvent(const tyGuiEvent& ev) {
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int n = gnCurrentEventSlider;
  if (n > 0) {
    // A vertical fader shows no focus mark, so it is not recorded as the
    // slider showing it (the mark of a slider in another window stays known).
    if (ev.type == GUI_TYPE_FOCUS && n != gnSliderWithFocus && Sld_GetEnabled(n) &&
        !aSldVars[static_cast<size_t>(n)].bVerticalFader) {
      gnSliderWithFocus = n;
      Sld_GotFocus(n);
    }
    gnCurrentSliderEvent = Sld_Event(n, ev.kind, ev.window, ev.gadget, ev.type, 1);
    return;
  }
  const int t = ev.type;
  if (gnSliderWithFocus > 0 && t != GUI_TYPE_LOST_FOCUS && t != GUI_TYPE_MOUSE_ENTER && t != GUI_TYPE_MOUSE_LEAVE &&
      t != GUI_TYPE_MOUSE_MOVE && t != GUI_TYPE_MOUSE_WHEEL) {
    // A slider still its own window's keyboard place (that window is not
    // the active one) keeps its mark and stays recorded, so that the loop's
    // check takes the mark away once that window's keyboard moves on.
    Sld_LostFocus(gnSliderWithFocus);
  }
}

void dispatchWindowEvent(const tyGuiEvent& ev) {
  if (ev.window == WMN) WMN_EventHandler();
  if (ev.window == kEditorWindow) {
    // The editor's events add, link, relink and change the records that the
    // control thread's pass walks: each runs under the cue list, as a node
    // click does. Its file dialogs and waits for the control thread let go.
    // A paste, a renumbering or an Undo over a large production takes long.
    const LongLockHold longHold;
    CueListLock lock(kLockSiteEditorEvent);
    WET_EventHandler();
  }
  if (ev.window == WSP) WSP_EventHandler(ev);
  if (ev.window == WUP) WUP_EventHandler(ev);  // the update-status window
  if (ev.window == WAB) WAB_EventHandler(ev);  // the about window
  if (ev.window == WMT) WMT_EventHandler(ev);  // the device test monitor
  if (ev.window == WDT) WDT_EventHandler(ev);  // the DMX test window
  if (ev.window == WCN) WCN_EventHandler(ev);  // the control surface's actions
  if (ev.window == WCM) WCM_EventHandler(ev);  // the control-surface setup window
  if (ev.window == WOP) WOP_EventHandler(ev);  // the options window
  if (ev.window == WLE) WLE_EventHandler(ev);  // the editing lock
  if (ev.window == WCS) WCS_EventHandler(ev);  // the colour scheme designer
  if (ev.window == WFL) WFL_EventHandler(ev);  // the missing-file locator
  if (ev.window == WFR) WFR_EventHandler(ev);  // the file rename window
  if (ev.window == WEM) WEM_EventHandler(ev);  // the position and fade picker
  if (ev.window == WCP) WCP_EventHandler(ev);  // the copy properties tool
  if (ev.window == WIM) WIM_EventHandler(ev);  // the import-cues window
  if (ev.window == WMC) WMC_EventHandler(ev);  // copying, moving or deleting a range of cues
  if (ev.window == WIC) WIC_EventHandler(ev);  // the CSV cue-list import window
  if (ev.window == WEX) WEX_EventHandler(ev);  // the export-cues window
  if (ev.window == WFF) WFF_EventHandler(ev);  // the favourite files
  if (ev.window == WFS) WFS_EventHandler(ev);  // the favourite-file selector
  if (ev.window == WID) WID_EventHandler(ev);  // the device import window
  if (ev.window == WPF) WPF_EventHandler(ev);  // the collect production files window
  if (ev.window == WPR) WPR_EventHandler(ev);  // the print cue list window
  if (ev.window == WLC) WLC_EventHandler(ev);  // the renumber-cues window
  if (ev.window == WFI) WFI_EventHandler(ev);  // the find window
  if (ev.window == WBE) WBE_EventHandler(ev);  // the bulk edit window
  dispatchShowWindowEvent(ev);  // memo, display, timer-action and time-profile windows
  if (ev.window >= WVN_FIRST && ev.window <= WVN_LAST) WVN_EventHandler(ev);  // output screens
  if (ev.window >= WMO_FIRST && ev.window <= WMO_LAST) WMO_EventHandler(ev);  // their monitors
}

}  // namespace

namespace {

// What the custom events that other threads post ask of the main thread;
// the event then goes on to window dispatch like any other.
void actOnCustomEvent(int nKind, const tyGuiEvent& ev) {
  switch (nKind) {
    case JIX_EVENT_GO: goIfOK(); break;
    case JIX_EVENT_NEXT_CUE: WMN_NextCue(); break;
    case JIX_EVENT_PREV_CUE: WMN_PrevCue(); break;
    case JIX_EVENT_TOP_CUE: WMN_TopCue(); break;
    case JIX_EVENT_FADER_ASSIGNMENTS: setFaderAssignments(); break;
    case JIX_EVENT_STOP_EVERYTHING: stopEverything(-1, 1, 1); break;
    case JIX_EVENT_PLAY_MIDI_CUE: playMidiCue(std::to_string(ev.data)); break;
    case JIX_EVENT_MTC_SEND_DISPLAY: drawMTCSend((ev.data & 1) != 0, (ev.data & 2) != 0); break;
    // The mutex monitor wrote a diagnostic file: the operator sees where,
    // without a box that would stop the show.
    case JIX_EVENT_LOCK_REPORT: WMN_setStatusField(LangWithParams("WMN", "DiagFileCreated", ev.text), 4, 0); break;
    case JIX_EVENT_WEB_PAGE_NOT_SHOWN: tellWebPageNotShown(ev.text); break;
    default: break;
  }
}

constexpr int kTurnMs = 10;
constexpr int kHeapCheckMs = 500;
constexpr int kSliderFocusMs = 2000;
int64_t gqLastSliderFocusCheck = 0;

bool isButtonClick(const tyGuiEvent& ev) {
  return ev.kind == GUI_EVENT_GADGET && ev.type == GUI_TYPE_LEFT_CLICK && gnCurrentEventButton != 0;
}

// A second click on a button (a tool-bar button or a standard button)
// within the double-click time of the click it took last is the second half
// of a double click, not a second press: a double click on Pause All would
// otherwise pause and at once resume. The guard is kept per button, not
// across all of them: a click on another button is a press of its own,
// however soon it follows, so that a Stop All pressed just after a Go
// always stops. A time of 0 takes every click.
bool buttonClickRefused(int nGadget, int64_t qNow) {
  const int nGuardMs = grGeneralOptions.nDoubleClickTime;
  // A clock that went back (another clock put in its place) leaves no click
  // to be near.
  const int64_t qSince = qNow - gqLastButtonClickTaken;
  return nGuardMs > 0 && nGadget == gnLastButtonClickGadget && qSince >= 0 && qSince <= nGuardMs;
}

// The event a wait returned, handed on; then the turn's work, event or not.
int handleEventAndTurn(int kind, tyGuiEvent ev) {
  // A stop of everything asked for off the main thread comes first, before
  // the event and the starts that wait for this turn: its clearing of the
  // deferred requests drops them instead of their cues being started (and
  // their sends going out) only to be stopped at once.
  if (gbStopEverythingRequested) stopEverything(-1, 1, 1);
  if (kind == GUI_EVENT_MENU && ev.menu == JIX_mnuCloseOnEscape && closesOnEscape(ev.window))
    ev.kind = GUI_EVENT_CLOSE_WINDOW;
  if (kind == GUI_EVENT_ACTIVATE) keepModalWindowActive(ev.window);
  bool bButtonClickTaken = false;
  // Raw key and right-button messages go to the handler of the window they
  // came for, never handed on to the active window: the window system here
  // gives keys to the window that has the keyboard, which is the active one,
  // and a click to the window under the pointer, the one the click activates
  // (every show window takes a right click as Go itself). The layer's note
  // of the active window follows the window manager's activation, which
  // comes after the click and may not have arrived when the click is
  // handled: handed on by that note, a right click on the main window made
  // while the editor was active could reach the editor and be no Go.
  if (kind != GUI_EVENT_NONE) {
    noteCurrentEvent(ev);
    logWindowEvent(ev);
    const bool bButtonClick = isButtonClick(ev);
    if (bButtonClick && buttonClickRefused(ev.gadget, sysMilliseconds())) {
      routeSliderEvent(ev);
    } else {
      if (editorFieldEventDropped(ev)) return kind;
      selectTextOnFocus(ev);
      bButtonClickTaken = bButtonClick;
      toggleOwnGadgetOnClick(ev);
      routeSliderEvent(ev);
      actOnCustomEvent(kind, ev);
      dispatchWindowEvent(ev);
    }
    reloadSlidersWhereRequested();
    redrawSlidersWhereRequested();
  }
  doMainLoopTurnWork();
  // Timed from the end of the turn, so that a press whose work takes long
  // does not let a click made while it ran count as a second press.
  if (bButtonClickTaken) {
    gnLastButtonClickGadget = ev.gadget;
    gqLastButtonClickTaken = sysMilliseconds();
  }
  return kind;
}

// Work of the turn that is there to do now.
bool turnWorkWaits() {
  return vuMetersDue() || mtcMainLoopWorkDue() || gnMidiInQueueCount.load() > 0 || DMX_inputWaiting() ||
         gnMainThreadRequest.load() != 0 || gbPrimeVideoReqd || nCasCount.load() > 0 || gbStopEverythingRequested ||
         gbResetTODDue || gbMoviesToCheck || (gnEditorCueReqd != 0 && gbMainWindowOpened) ||
         gnFocusGadgetAfterValidation > 0 || gbShowSplashReqd || (gbMainWindowOpened && WMN_prodTimerDisplayBehind()) ||
         heldShortcutKeyReleasedUnseen() ||
         (guiTerminationSignalled() && !gbClosingDown);
}

}  // namespace

int64_t mainLoopRestsUntil(int64_t qNow) {
  // Whatever plays, fades, counts down or waits on the control pass moves
  // on the windows too, where they can be seen; offscreen the turns come
  // only as something asks the main thread for work.
  if ((controlPassRestsUntil() == 0 && guiWindowsSeen()) || turnWorkWaits()) return 0;
  int64_t q = samNextDueAt(qNow);
  q = std::min(q, tvgFreeCheckDueAt());
  if (gbMainWindowOpened) q = std::min(q, prodTimerNextSecondAt(qNow));
  if (gnSliderWithFocus > 0) q = std::min(q, gqLastSliderFocusCheck + kSliderFocusMs);
  if (const int64_t nStallIn = asioStallWatchDueIn(); nStallIn >= 0) q = std::min(q, qNow + nStallIn);
  return q > qNow ? q : 0;
}

int handleOneWindowEvent(int nTimeoutMs) {
  tyGuiEvent ev;
  const int kind = guiWaitEvent(nTimeoutMs, ev);
  return handleEventAndTurn(kind, ev);
}

void doMainLoopTurnWork() {
  // The meters follow the sound, once a turn while they run and can be seen.
  if (gbVURunning && guiWindowsSeen()) gbUseSMS ? updateSpectrumSMS() : updateSpectrumBASS();
  // The sent timecode's pending display and the timecode-activated cues.
  doMTCMainLoopWork();
  // After every turn, event or not: MIDI input, one DMX-in message, the
  // request word, the grouped starts and the deferred requests (a resize's
  // layout and a splitter's move among them), which only the main thread
  // serves.
  if (gnMidiInQueueCount.load() > 0) doMidiIn_Proc();
  if (gnDMXInControlPtr >= 0) DMX_pollInput();
  if (gnMainThreadRequest.load() != 0) doMainThreadRequests();
  if (gbPrimeVideoReqd) checkForPrimeVideoReqd();
  // A screen connected or removed is noticed at the next turn, whether or
  // not a window changed size; before start-up has counted the screens
  // there is nothing to compare with.
  if (gnRealMonitors > 0) checkMonitorInfo();
  // The grouped starts under the cue list, taken without waiting: a start on
  // another thread may be filling the ring; a turn that finds the cue list
  // held leaves the requests to a later turn.
  if (nCasCount.load() > 0) {
    CueListTryLock lock(kLockSiteCasProcess);
    if (lock.owns()) casProcess();
  }
  // A pass gives way only while the control thread waits on the cue list,
  // until it has taken it (it wakes this loop as it lets go): held any
  // longer, stops and Go's waited behind a control thread that a loaded
  // machine ran late. A pass that finds the list held is left to a later turn.
  if (gnSamPendingCount > 0) samProcess();
  // A stop of everything asked for while this turn worked, and the daily
  // reset that the control thread found due.
  if (gbStopEverythingRequested) stopEverything(-1, 1, 1);
  if (gbResetTODDue.exchange(false)) resetTOD();
  if (gbMoviesToCheck) checkMoviesToBeCleared();
  // Video players left to free once nothing plays.
  checkFreeWaitingTVGControls();
  // The editor asked for from the splash, a load or the request queue.
  if (gnEditorCueReqd != 0 && gbMainWindowOpened) callEditor(gnEditorCueReqd);
  // A field that failed its validation gets the focus back.
  if (gnFocusGadgetAfterValidation > 0) {
    const int g = gnFocusGadgetAfterValidation;
    gnFocusGadgetAfterValidation = 0;
    if (guiIsGadget(g) && guiGetActiveGadget(guiGadgetWindow(g)) != g) guiSetActiveGadget(g);
  }
  if (gbMainWindowOpened) WMN_displayProdTimer();
  // A held shortcut key let go where no window saw it: Space released while
  // a box or another window had the keyboard would otherwise leave the next
  // Go taken for the key's repeat.
  releaseHeldShortcutKeyIfUp();
  // Interface outputs whose procedure has stopped running are told of.
  watchAsioStall();
  // A production loaded later shows the splash until it settles.
  if (gbShowSplashReqd) {
    gbShowSplashReqd = false;
    WSP_Form_Load();
    WSP_primeSplash();
  }
}

void handleWindowEvents() {
  tyGuiEvent ev;
  // The heap check follows the turns that work: a loop at rest changes nothing.
  int64_t qLastHeapCheck = sysMilliseconds();
  gqLastSliderFocusCheck = qLastHeapCheck;
  while (!guiIsWindow(WSP) && !gbMainWindowOpened) guiWaitEvent(200, ev);
  while (!gbClosingDown) {
    const int nTimeout = gnWaitEventTime;
    gnWaitEventTime = kTurnMs;
    // The turn's own beat while anything is due; else a wait until the next
    // thing due, which whatever makes something due sooner ends (a window
    // event, a posted event, a request bit, a deferred request).
    const uint64_t nRestMark = guiRestMark();
    const uint64_t nBeatMark = guiBeatMark();
    const int64_t qNow = sysMilliseconds();
    const int64_t qRestsUntil = nTimeout == kTurnMs ? mainLoopRestsUntil(qNow) : 0;
    // An operator's command that an outside control hands this thread (a
    // remote Go) ends the beat too: it is served now, not at the beat's end.
    if (qRestsUntil == 0) {
      const int kind = guiBeatEvent(nTimeout, nBeatMark, ev);
      handleEventAndTurn(kind, ev);
    } else {
      const int nRestMs = static_cast<int>(std::min<int64_t>(qRestsUntil - qNow, INT32_MAX));
      const int kind = guiRestEvent(qRestsUntil == INT64_MAX ? -1 : nRestMs, nRestMark, ev);
      handleEventAndTurn(kind, ev);
    }
    // A close request whose event a question's own wait took closes down all
    // the same.
    if (guiTerminationSignalled() && !gbClosingDown) WMN_Form_Unload();
    if (sysMilliseconds() - qLastHeapCheck >= kHeapCheckMs) {
      qLastHeapCheck = sysMilliseconds();
      checkHeaps("handleWindowEvents", __LINE__);
    }
    if (gnSliderWithFocus > 0 && sysMilliseconds() - gqLastSliderFocusCheck >= kSliderFocusMs) {
      gqLastSliderFocusCheck = sysMilliseconds();
      clearFocusSlider(0);
    }
  }
}
