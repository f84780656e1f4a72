#include "mainwin/RequestWord.h"

#include <iterator>

#include "audio/AudLoops.h"
#include "audio/VUMeters.h"
#include "editor/EditorShared.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "playback/CuePlay.h"
#include "playback/MidiFile.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"

std::atomic<uint32_t> gnMainThreadRequest{0};

namespace {
// The bit whose service the main thread is running (main thread only).
uint32_t nServingBit = 0;
void (*pfnAfterServiceForTest)(uint32_t nBit) = nullptr;
}  // namespace

void setMainThreadRequest(uint32_t nBits) {
  // A service that asks for itself again would run on every turn: its own
  // run stands for that request. Another thread's request made meanwhile may
  // carry a newly noted value the run read too early, so it stays set.
  if (onMainThread()) nBits &= ~nServingBit;
  if (nBits == 0) return;
  gnMainThreadRequest.fetch_or(nBits);
  wakeMainLoop();
}

void setAfterRequestServiceForTest(void (*pfn)(uint32_t nBit)) { pfnAfterServiceForTest = pfn; }

void wakeMainLoop() { guiEndRest(); }

void wakeMainLoopAtOnce() { guiEndBeat(); }

namespace {

constexpr int kLockSiteMainThreadRequests = 123;

struct tyRequestService {
  uint32_t nBit;
  void (*pfnService)();
  bool bNeedsMainWindow;  // cleared unserved while the main window does not exist
};

// The order of service: a pause before a resume, the status line cleared
// before a noted text is shown, the file-save state last.
const tyRequestService kServices[] = {
    {JIX_MTR_PAUSE_ALL, [] { pauseAll(); }, false},
    {JIX_MTR_RESUME_ALL, [] { resumeAll(); }, false},
    {JIX_MTR_DISPLAY_HOTKEYS, [] { WMN_displayOrHideHotkeys(); }, false},
    {JIX_MTR_SET_GRID_WINDOW, [] { WMN_setGridWindow(); }, false},
    {JIX_MTR_REFRESH_GRID, [] { WMN_refreshGrdCues(); }, false},
    {JIX_MTR_REFRESH_DISP_PANEL, [] { refreshDispPanel(gnRefreshDispCuePtr, gnRefreshDispSubPtr, gnRefreshDispAudPtr, 0); },
     true},
    {JIX_MTR_SET_NAVIGATE_BUTTONS, [] { setNavigateButtons(); }, false},
    {JIX_MTR_HIGHLIGHT_LINE, [] { highlightLine(gnPendingHighlightCue); }, false},
    {JIX_MTR_SET_CUE_TO_GO, [] { setCueToGo(1, -1); }, false},
    {JIX_MTR_FIND_CUE_TO_GO_AFTER_EDIT, [] { findCueToGoAfterEdit(); }, false},
    {JIX_MTR_CLEAR_VU_DISPLAY, [] { clearVUDisplay(); }, true},
    {JIX_MTR_VISUAL_WARNING, [] { displayVisualWarningIfReqd(); }, false},
    {JIX_MTR_UPDATE_DISP_PANELS, [] { updateDispPanels(); }, true},
    {JIX_MTR_EDIT_UPDATE_DISPLAY, [] { editUpdateDisplay(0); }, true},
    {JIX_MTR_DRAW_GRAPH, [] { drawEditorGraphForTip(); }, true},
    {JIX_MTR_CLEAR_STATUS_LINE, [] { WMN_setStatusField("", 0, 0, 0); }, false},
    {JIX_MTR_STATUS_FIELD, [] { WMN_showPendingStatus(); }, false},
    {JIX_MTR_HIDE_WARNING_MSG, [] { WMN_hideWarningMsg(); }, false},
    // The sequencer's modes need no window.
    {JIX_MTR_GET_MIDI_MODE, [] { readAskedMidiModes(); }, false},
    {JIX_MTR_WET_SET_NODE, [] { WET_setNode(-1); }, true},
    {JIX_MTR_PLAY_SUBS, [] { playSubsInMainThread(); }, false},
    {JIX_MTR_STOP_ALL, [] { WMN_processStopAll(); }, false},
    {JIX_MTR_PAUSE_RESUME_ALL, [] { WMN_processPauseResumeAll(); }, false},
    {JIX_MTR_SET_FILE_SAVE, [] { setFileSave(false); }, false},
};

// Takes a bit out of the word; true when it was set.
bool takeRequest(uint32_t nBit) { return (gnMainThreadRequest.fetch_and(~nBit) & nBit) != 0; }

}  // namespace

void doMainThreadRequests() {
  if (gbClosingDown || gnMainThreadRequest.load() == 0) return;
  CueListTryLock lock(kLockSiteMainThreadRequests);
  if (!lock.owns()) return;
  applyPendingLoopWork();
  const bool bMainWindow = guiIsWindow(WMN);
  // A service may run a nested turn of the loop that serves other bits.
  const uint32_t nOuterServingBit = nServingBit;
  for (const tyRequestService& r : kServices) {
    if (!takeRequest(r.nBit)) continue;
    if (r.bNeedsMainWindow && !bMainWindow) continue;
    nServingBit = r.nBit;
    r.pfnService();
    if (pfnAfterServiceForTest) pfnAfterServiceForTest(r.nBit);
    nServingBit = nOuterServingBit;
  }
}
