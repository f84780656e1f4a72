// Stop, pause and resume everything. Each works in a fixed order that keeps
// the control thread and the deferred-request queue out of the way while it
// changes the records.
#include "playback/StopAll.h"

#include <chrono>
#include <thread>

#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/MenuItems.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "mainwin/RequestWord.h"
#include "mainwin/ToolBar.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/TimeOfDay.h"
#include "playback/sam.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/ChangeState.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/mmedia2.h"
#include "windows/MainWindowBuilder.h"
#include "playback/WorkerThreads.h"

std::atomic<bool> gbStopEverythingRequested{false};
std::atomic<bool> gbStoppingEverything{false};
bool gbGlobalPause = false;
int64_t gqTimePausedAll = 0;

namespace {

// The control thread's waits while everything is stopped (ms).
constexpr int kCtrlSuspendPoll = 100;
constexpr int kCtrlSuspendLimit = 4000;
// The streams still sliding to silence get this long before they are freed (ms).
constexpr int kFreeStreamsDelay = 120;
constexpr int kLockSiteStopEverything = 90;
constexpr int kLockSitePauseAll = 91;
constexpr int kLockSiteResumeAll = 92;

bool isStoppable(int nState) {
  if (nState < JIX_CUE_STATE_COUNTDOWN_TO_START || nState > JIX_CUE_STATE_STANDBY) return false;
  if (nState == JIX_CUE_STATE_PL_READY) return false;
  return nState != JIX_CUE_STATE_HIBERNATING || grProd.bStopAllInclHib;
}

void stopItemChannels(int k) { stopAudChannels(k, 0, 0, 0, aAud[k].nVidPicTarget, 1); }

void stopAllItemChannels() {
  const int nLast = gnLastStartedAudPtr;
  if (nLast > 0 && nLast <= gnLastAud &&
      !(aAud[nLast].nAudState == JIX_CUE_STATE_HIBERNATING && !grProd.bStopAllInclHib))
    stopItemChannels(nLast);
  for (int k = 1; k <= gnLastAud; k++)
    if (k != nLast && aAud[k].bExists && isStoppable(aAud[k].nAudState)) stopItemChannels(k);
}

// The devices in use are started again: a stop may have left an output
// paused. WASAPI devices restart by themselves.
void restartAudioDevices() {
  for (int n = 0; n < gnPhysicalDevCount && n < static_cast<int>(gaPhysicalDevs.size()); n++) {
    const tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(n)];
    if (!d.bInitialized || d.nAudioDriver == JIX_DRV_BASS_WASAPI) continue;
    if (d.bASIODev) {
      if (d.nBassASIODevice > 0 && BASS_ASIO_SetDevice(static_cast<DWORD>(d.nBassASIODevice)) && !BASS_ASIO_IsStarted())
        BASS_ASIO_Start(0, 0);
    } else if (d.nBassDevice > 0 && BASS_SetDevice(static_cast<DWORD>(d.nBassDevice))) {
      BASS_Start();
    }
  }
}

void focusCueGrid() {
  if (gbExternalControlAction) return;
  if (const tyMyGrid* g = MyGrid_Record(gWMN.grdCues)) guiSetActiveGadget(g->nCanvas);
}

void reposition(int pCuePtr) {
  if (pCuePtr > 0) {
    GoToCue(pCuePtr, 1, 0);
  } else if (gnNonLinearCue > 0 && grProd.nRunMode != 0) {
    // Only while the run mode has non-linear cues: one gone to before the
    // production was made linear is no longer where the Go stands.
    GoToCue(gnNonLinearCue, 1, 0);
  } else if (gnFirstStoppedCuePtr > 0) {
    setCuePosition(gnFirstStoppedCuePtr);
  } else {
    setGoButton();
    setNavigateButtons();
    return;
  }
  focusCueGrid();
}

void fullReset(int pCuePtr) {
  std::this_thread::sleep_for(std::chrono::milliseconds(kFreeStreamsDelay));
  freeStreams(true);
  setTimeBasedCues(-1);
  if (gbUseBASS) restartAudioDevices();
  reposition(pCuePtr);
  if (gbUseSMS) buildGetSMSCurrInfoCommandStrings();
  WCN_setLiveOnInds();
}

// What plays now. A hibernating item or sub-cue is already asleep: paused
// with everything, the resume of everything would wake it.
bool pausableState(int nState) {
  return nState >= JIX_CUE_STATE_FADING_IN && nState <= JIX_CUE_STATE_FADING_OUT && nState != JIX_CUE_STATE_PAUSED &&
         nState != JIX_CUE_STATE_HIBERNATING;
}

// The sub-cue types that pause as a whole; the others pause through their items.
bool pausesAsSub(const tySub& s) { return s.bSubTypeE || s.bSubTypeK || s.bSubTypeM || s.bSubTypeU; }

void pauseItemForAll(int k) {
  tyAud& a = aAud[k];
  a.bPausedByPauseAll = pausableState(a.nAudState);
  if (a.bPausedByPauseAll) pauseAud(k, 0);
}

}  // namespace

void repositionAfterStop(int pCuePtr) { reposition(pCuePtr); }

void showPauseAllAs(bool bResume) {
  setToolBarCurrentImageIndex(JIX_TBMB_PAUSE_RESUME, bResume ? 1 : 0);
  jixSetMenuItemText(WMN_mnuWindowMenu, WMN_mnuPauseAll, Lang("Menu", bResume ? "mnuResumeAll" : "mnuPauseAll"));
}

namespace {

// Every countdown and elapsed-time measure of the cue moves on by the pause,
// except those paused on their own before it: their own resume moves them on
// by the whole time they stood, the pause of everything included. A list
// item's wait transition stands still in the status check meanwhile.
void moveCueTimesOn(tyCue& c, int nPause) {
  if (c.bCuePaused) return;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    if (s.bCountDownPaused) continue;
    // One paused as a sub-cue has the whole time it stood paused added at its own resume.
    const bool bCountsOwnPause = pausesAsSub(s);
    if (s.nSubState >= JIX_CUE_STATE_COUNTDOWN_TO_START && s.nSubState <= JIX_CUE_STATE_FADING_OUT && !bCountsOwnPause)
      s.nSubTotalTimeOnPause += nPause;
    if (s.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START) s.qTimeToStartSub += nPause;
  }
  if (c.nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START) c.qTimeToStartCue += nPause;
}

}  // namespace

void stopEverything(int pCuePtr, int bFullReset, int bResumeControlThread) {
  if (!onMainThread()) {
    gbStopEverythingRequested = true;
    wakeMainLoop();
    return;
  }
  gbStopEverythingRequested = false;
  gbStoppingEverything = true;
  // A DMX send thread that has sent nothing ends at a stop of everything,
  // also when it waits for output.
  wakeAThread(JIX_THREAD_DMX_SEND);
  gqTimeNow.store(sysMilliseconds());
  {
    // A caller may hold the cue list (the editor's device changes), for
    // which a control pass may be waiting: that pass could never come to
    // rest, and the stop would wait out its whole limit. The list is let go
    // for the wait and taken back.
    const CueListLetGo letGo(kLockSiteStopEverything);
    suspendAThreadAndWait(JIX_THREAD_CONTROL, kCtrlSuspendPoll, kCtrlSuspendLimit);
  }
  {
    CueListLock lock(kLockSiteStopEverything);
    if (!gbLoadingCueFile) samInit();
    gnGridClickCue = -1;
    for (int i = 1; i <= gnLastCue; i++) aCue[i].nStateBeforeStopAll = aCue[i].nCueState;
    stopAllItemChannels();
    WMN_disableGoButtons();
    setMouseCursorBusy();
    WMN_displayWarningMsg(Lang("Common", "StoppingEverything"));
    stopAll(false, true, grProd.bStopAllInclHib);
    if (gbWindowedVideo)
      hideVideoWindowsNotInUse();
    else
      hideMonitorsNotInUse();
    if (gbUseBASS && grDriverSettings.bUseBASSMixer) lockAllMixerStreams("stopEverything", 0, 1, kLockSiteStopEverything);
    for (tyVidPicTarget& t : grVidPicTarget)
      t.nPrimaryAudPtr = t.nPrevPrimaryAudPtr = t.nVideoAudPtr = t.nShownAudPtr = -1;
    freeWaitingTVGControls();
    if (bFullReset) {
      fullReset(pCuePtr);
    } else {
      // The list stays where it stood: the Go buttons disabled above are
      // given back for the cue to go.
      WMN_enableGoButtons();
    }
    clearVUDisplay();
    showPauseAllAs(false);
    gbGlobalPause = false;
  }
  if (bResumeControlThread) resumeAThread(JIX_THREAD_CONTROL);
  gbStoppingEverything = false;
  samAddRequest("stopEverything", JIX_SAM_HIDE_WARNING_MSG);
  setMouseCursorNormal();
}

void pauseAll() {
  if (!onMainThread()) {
    setMainThreadRequest(JIX_MTR_PAUSE_ALL);
    return;
  }
  setMouseCursorBusy();
  suspendAThread(JIX_THREAD_CONTROL);
  {
    CueListLock lock(kLockSitePauseAll);
    gbGlobalPause = true;
    samInit();
    const int64_t qNow = sysMilliseconds();
    gqTimeNow.store(qNow);
    gqTimePausedAll = qNow;
    const int nLast = gnLastStartedAudPtr;
    if (nLast > 0 && nLast <= gnLastAud) pauseItemForAll(nLast);
    for (int k = 1; k <= gnLastAud; k++)
      if (k != nLast) pauseItemForAll(k);
    // Every mark is set afresh, as the items' are: a pause of everything
    // that a stop of everything ended left its marks behind, and the next
    // resume would start a sub-cue the operator has paused since.
    for (int i = 1; i <= gnLastCue; i++) {
      for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
        tySub& s = aSub[j];
        s.bPausedByPauseAll = pausesAsSub(s) && pausableState(s.nSubState);
        if (s.bPausedByPauseAll) pauseSub(j, false);
      }
    }
    showPauseAllAs(true);
  }
  resumeAThread(JIX_THREAD_CONTROL);
  setMouseCursorNormal();
}

void resumeAll() {
  if (!onMainThread()) {
    setMainThreadRequest(JIX_MTR_RESUME_ALL);
    return;
  }
  if (!gbGlobalPause) return;
  CueListLock lock(kLockSiteResumeAll);
  const int64_t qNow = sysMilliseconds();
  gqTimeNow.store(qNow);
  const int nPause = static_cast<int32_t>(qNow - gqTimePausedAll);
  for (int i = 1; i <= gnLastCue; i++) moveCueTimesOn(aCue[i], nPause);
  // Only what still stands paused resumes: an item or sub-cue stopped (or
  // resumed on its own) meanwhile would otherwise take up its old state again.
  for (int k = 1; k <= gnLastAud; k++) {
    if (!aAud[k].bPausedByPauseAll) continue;
    aAud[k].bPausedByPauseAll = false;
    if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED) resumeAud(k, 0);
  }
  continueLevelChangesAfterPauseAll();
  for (int i = 1; i <= gnLastCue; i++) {
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bPausedByPauseAll) continue;
      aSub[j].bPausedByPauseAll = false;
      if (aSub[j].nSubState == JIX_CUE_STATE_PAUSED) resumeSub(j);
    }
  }
  showPauseAllAs(false);
  gbGlobalPause = false;
}
