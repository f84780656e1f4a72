#include "playback/Pending.h"
#include "playback/CuePlay.h"
#include "model/CueCommon.h"
#include "common/DisplayTexts.h"
#include "model/CueListHandler.h"
#include "ui/PreWindows.h"
#include <algorithm>
#include <cstdlib>
#include "control/Pending.h"
#include "playback/CueLoad.h"

std::atomic<bool> gbCallRefreshDispPanels{false};
void deriveSendState(int& nState, int nDevGrp, int nDevType, int bDevChgs) {
  if (!checkDevTypePresent(nDevGrp, nDevType, bDevChgs != 0))
    nState = 0;
  else if (nState == 0)
    nState = 1;
}
bool openedFilesForCue(int pCuePtr) {
  openFilesForCueIfReqd(pCuePtr);
  return true;
}

// ---- Sub-cue starters of later types: nothing is started.
int playSubTypeG(int, int) { return 0; }
int playSubTypeJ(int, int) { return 0; }
int playSubTypeL(int, int) { return 0; }
int playSubTypeP(int, int, int, int, int) { return 0; }
int playSubTypeQ(int, int) { return 0; }
int playSubTypeS(int, int, int, int, int) { return 0; }
int playSubTypeT(int, int) { return 0; }

// Only the cues' run-time flags change until the whole procedure is built
// (no refresh of the production details, no pre-opening again).
void EnableDisableCues(int bEnable, int nFirstCue, int nLastCue) {
  const int nLast = nLastCue == -1 ? nFirstCue : nLastCue;
  for (int i = std::max(nFirstCue, 1); i <= nLast && i <= gnLastCue; i++) aCue[i].bCueCurrentlyEnabled = bEnable != 0;
}

// ---- Threads: no lock time-out monitor runs yet, so no wait needs exempting.
void suspendMutexLockTimeoutChecks() {}
void applyThreadExecutionState() {}

// ---- Cue links, flags and play order. The array growth and the two flag
// rules are the ones this subsystem states.
void checkMaxCue(int nCount) {
  if (nCount + 5 >= aCue.size()) aCue.ensureSize(nCount + 25 + 1);
}


// No random or edited play order yet: the play order is the file order.
void generatePlayOrder(int nSubPtr, bool) {
  if (nSubPtr < 1 || nSubPtr > gnLastSub) return;
  tySub& s = aSub[nSubPtr];
  int prev = -1, n = 0;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    aAud[k].nPrevPlayIndex = prev;
    aAud[k].nNextPlayIndex = -1;
    aAud[k].nPlayNo = ++n;
    if (prev > 0) aAud[prev].nNextPlayIndex = k;
    prev = k;
  }
  s.nFirstPlayIndex = s.nFirstAudIndex > 0 ? s.nFirstAudIndex : -1;
  s.nLastPlayIndex = prev;
  if (s.nCurrPlayIndex < 0) s.nCurrPlayIndex = s.nFirstPlayIndex;
}
void setLinksForCue(int) {}
void setLinksForAudsWithinSubsForCue(int) {}
// Until the run's enables are built, a send path is enabled while the
// production has a device of its kind, and "not required" without one.
void setMidiEnabled(int bDevChgs) { deriveSendState(gnMidiSendState, 5, 5, bDevChgs); }
void setRS232Enabled(int bDevChgs) { deriveSendState(gnRS232SendState, 5, 6, bDevChgs); }
std::atomic<bool> gbRepopulateGridReqd{false};
std::atomic<bool> gbReloadCuePanelsReqd{false};

// ---- Start states.
int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;
int gnResetTODDay = 0;
void setTimeBasedCues(int) {}
void openNextCues() {}
int openNextCues(int, int, int, int, int, int, int) { return 0; }
void calcPLTotalTime(int) {}
void clearLinksForCue(int) {}
void processProdTimerAction(int, int, int) {}

// ---- Used by the device maps and the opening and closing of productions.
void resetSessionOptions(int nFlag) {
  setMidiEnabled(nFlag);
  setRS232Enabled(nFlag);
  setNetworkEnabled(nFlag);
  setDMXEnabled(nFlag);
}

// The least report: the message box and the end of the program, through the
// same exit as the toolkit's error report (tests replace it).
void displayFatalErrorAndExit(const std::string& sProcName, const std::string& sMessage, const std::string& sDetail) {
  std::string s = "A program error was detected:\n\nError Message:  " + sMessage + "\nProcedure: " + sProcName;
  if (!sDetail.empty()) s += "\n" + sDetail;
  jixMessageRequester("JIX 11", s, MB_ICONERROR);
  gpfnJixErrorExit(1);
  std::_Exit(1);
}
void clearStandbyCue() {}
void goToPendingCueOrRefreshButtons() {}
void reopenCuesAfterDevChange() {}
void setDMXEnabled(int bDevChgs) { deriveSendState(gnDMXSendState, 4, 4, bDevChgs); }
void resetLevelAdjust() {}

int gnRefreshDispPanelCuePtr = -1;
int gnRefreshDispPanelSubPtr = -1;
int gnRefreshDispPanelAudPtr = -1;
// No MIDI sequencer yet: a MIDI file is not opened.
bool openMidiFile(int) { return false; }
void closeMidiFile(int) {}
void setMidiFilePosition(int, int) {}
int gnLastPlayingCue = -1;    //
// ---- No pause-all, stop-everything, daily reset or MIDI files yet.
bool gbGlobalPause = false;
std::atomic<bool> gbStoppingEverything{false};
bool gbDailyResetArmed = false;
std::string getMidiMode(int) { return ""; }
// The later sub-cue types' sections do nothing yet.
void statusCheckVidPicItem(tyStatusCheckCall&) {}
void statusCheckPlaylistItem(tyStatusCheckCall&) {}
void statusCheckLevelChangeSub(tyStatusCheckCall&) {}
void statusCheckStopFadeSub(tyStatusCheckCall&) {}

// No sequencer is built, so it reports no error.
void displayMidiError(int, const std::string&, const std::string&) {}

// ---- Later run control: no pause-all, hotkey banks or
// set-position sub-cues yet.
std::atomic<bool> gbEditorInFront{false};
void reposCue(int, int) {}
void calcPLUnplayedFilesTime(int) {}

// ---- No earlier-cue actions, loop release or lighting yet: they do nothing.
void stopAllEarlierCues(int, const std::string&, bool, bool, bool, bool, int, bool, bool, bool, bool) {}
void releaseSubLoop(int) {}

int playMidiFile(int, int, int) { return 0; }
void pauseMidiFile(int) {}
void resumeMidiFile(int) {}
void stopMidiFile(int) {}

// No sequencer is built, so it reports no error.

// ---- No MCI device is opened yet.
void closeAllMciDevices() {}

#include "playback/CueStop.h"
#include "playback/WorkerThreads.h"
#include "model/SharedConsts.h"
#include "mainwin/fmMain.h"
#include "startup/Tracing.h"
void stopEverything(int, int, int) {
  logKeyEvent("stopEverything", "not available yet: only the cues are stopped");
  gbStoppingEverything = true;
  {
    CueListLock lock(90);
    // Every cue that counts down or plays stops (hibernating ones only when
    // the production says so), then all are reset.
    for (int i = 1; i <= gnLastCue; i++) {
      const int nState = aCue[i].nCueState;
      if (nState < JIX_CUE_STATE_COUNTDOWN_TO_START || nState > JIX_CUE_STATE_LAST_ACTIVE + 2 ||
          nState == JIX_CUE_STATE_PL_READY)
        continue;
      if (nState == JIX_CUE_STATE_HIBERNATING && !grProd.bStopAllInclHib) continue;
      stopCue(i, "ALL", false, false);
    }
    stopAll(false, true, grProd.bStopAllInclHib);
    for (int j = 1; j <= gnLastSub; j++) aSub[j].bPausedByPauseAll = false;
  }
  gbGlobalPause = false;
  gbStoppingEverything = false;
  setGoButton();
  setNavigateButtons();
}
tyProdTimer grProdTimer;
// Until the whole pause is built (the control thread at rest, the queue
// emptied, the last item started paused first) the stand-ins pause and
// resume the playing cues, and say in the log what they leave out.
void pauseAll() {
  logKeyEvent("pauseAll", "not available yet: only the playing cues are paused");
  CueListLock lock(91);
  gbGlobalPause = true;
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (c.bCuePaused || c.nCueState < JIX_CUE_STATE_FIRST_ACTIVE || c.nCueState > JIX_CUE_STATE_LAST_ACTIVE) continue;
    pauseCue(i, false);
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) aSub[j].bPausedByPauseAll = true;
  }
}
void resumeAll() {
  logKeyEvent("resumeAll", "not available yet: only the cues paused by pause-all are resumed");
  CueListLock lock(92);
  for (int i = 1; i <= gnLastCue; i++) {
    bool bPausedByAll = false;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (aSub[j].bPausedByPauseAll) bPausedByAll = true, aSub[j].bPausedByPauseAll = false;
    if (bPausedByAll) resumeCue(i);
  }
  gbGlobalPause = false;
}
