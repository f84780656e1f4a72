// The control thread: every 20 ms one pass under the cue-list mutex that
// carries every playing cue forward through the status check, then turns the
// flags other code raised into requests for the main thread. A pass that
// finds nothing due (nothing plays, fades, counts down or waits on a time
// within reach, no input or flag waits) works out when something next falls
// due, and the thread waits until then or until a wake says that something
// may have become due sooner.
//
// The pass (doControlThreadPass) is apart from the thread's loop so that a
// test can run it on the virtual clock: it reads the time only through
// sysMilliseconds() and never sleeps.
#include "playback/Threads.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/BassChanInfo.h"
#include "audio/AudLoops.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "dialogs/AudFileRequester.h"
#include "platform/audio/JixAudio.h"
#include "editor/EditorShared.h"
#include "mainwin/Diagnostic.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "ui/SaveState.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "playback/sam.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/ChangeState.h"
#include "common/DisplayTexts.h"
#include "common/TimeText.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "video/Blender.h"
#include "video/VideoPlay.h"

std::atomic<int> gnPassDelay{gnControlThreadDelay};
std::atomic<int> gnGUISpeedLimiter{0};
std::atomic<bool> gbRefreshDisplaysTick{false};
std::atomic<int64_t> gqLastPlayingTime{0};
tyPassRequest<bool> gbCallSetCueToGo{false};
tyPassRequest<bool> gbCallSetGoButton{false};
tyPassRequest<bool> gbCallLoadDispPanels{false};
tyPassRequest<bool> gbCallSetNavigateButtons{false};
tyPassRequest<bool> gbCallPopulateGrid{false};
tyPassRequest<bool> gbCallRefreshDispPanel{false};
int gnRefreshDispCuePtr = -1, gnRefreshDispSubPtr = -1, gnRefreshDispAudPtr = -1;
tyPassRequest<int> gnCallOpenNextCues{0};
tyPassRequest<bool> gbCallForceOpenNextCues{false};

namespace {
std::atomic<bool> gbDispPanelsToUpdate{false};
}  // namespace

void markCueForPanels(tyCue& c, int nBits) {
  c.nDispUpdateFlags |= nBits;
  if (nBits != 0) askDispPanelsUpdate();
}

void askDispPanelsUpdate() { gbDispPanelsToUpdate.store(true); }

bool takeDispPanelsToUpdate() { return gbDispPanelsToUpdate.exchange(false); }

namespace {
// The lock site of the control pass.
constexpr int kSiteControlPass = 2;
constexpr const char* kProcName = "runControlThread";
constexpr int kSamHoldTime = 500;     // ms a cue stays off the pass after a request named it
constexpr int kDefaultRefreshInterval = 30;
constexpr int kStatusLineClearAfter = 4000;
constexpr int kFocusCheckInterval = 1000;
constexpr int kDeviceCheckInterval = 5000;
constexpr int kIdleTraceInterval = 300000;
constexpr int kLoadPanelsDelay = 500;
constexpr int kEditorWindow = 11;
constexpr int kRunModeNonLinearDemand = 1;

// What the pass keeps from pass to pass.
struct tyPassState {
  int64_t qLastRefreshTick = 0;
  int64_t qLastFocusCheck = 0;
  int64_t qLastDeviceCheck = 0;
  int nForcedOpen = 0;
  bool bInitialised = false;
};
tyPassState grPass;
// Until when the last pass found nothing to do (see controlPassRestsUntil):
// the main loop reads it between passes, so it lives outside the pass's own
// state, which only this thread touches.
std::atomic<int64_t> gqPassRestsUntil{0};
int gnCuesVisited = 0;  // by the last pass
std::atomic<uint64_t> gnPassesMade{0};

bool itemIsFading(int nState) {
  return nState == JIX_CUE_STATE_FADING_IN || nState == JIX_CUE_STATE_TRANS_FADING_IN ||
         nState == JIX_CUE_STATE_TRANS_MIXING_OUT || nState == JIX_CUE_STATE_TRANS_FADING_OUT ||
         nState == JIX_CUE_STATE_FADING_OUT;
}
bool subIsFading(int nState) { return nState == JIX_CUE_STATE_FADING_IN || nState == JIX_CUE_STATE_FADING_OUT; }

void addRequest(int nRequest, int nParam1 = 0, int nParam3 = 0, int64_t qNotBefore = 0) {
  samAddRequest(kProcName, nRequest, nParam1, 0.0f, nParam3, "", qNotBefore, 0, -1);
}

void refreshDisplaysTick(int64_t qNow) {
  const int nInterval = gnGUISpeedLimiter.load() > 0 ? gnGUISpeedLimiter.load() : kDefaultRefreshInterval;
  if (qNow - grPass.qLastRefreshTick < nInterval) {
    gbRefreshDisplaysTick.store(false);
    return;
  }
  // The meters' tick only where someone can see them.
  if (!gbClosingDown && gbVURunning && guiWindowsSeen()) gbRefreshDisplaysTick.store(true);
  grPass.qLastRefreshTick = qNow;
}

void checkItem(int i, int j, int k, bool& rbFading) {
  if (aAud[k].nAudState >= JIX_CUE_STATE_COMPLETED) return;
  statusCheck(i, j, k);
  if (itemIsFading(aAud[k].nAudState)) rbFading = true;
}

// A list being stopped or faded as a whole: every item still playing.
void checkWholeList(int i, int j, bool& rbFading) {
  tySub& rSub = aSub[j];
  // A fade-out to a pause that has finished leaves the items alone.
  if (!(rSub.bPauseAfterFadeOut && !rSub.bPauseAfterFadeOutActive)) {
    bool bAny = false;
    for (int k = rSub.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
      if (aAud[k].nAudState >= JIX_CUE_STATE_COMPLETED || aAud[k].bStopInProgress) continue;
      statusCheck(i, j, k);
      bAny = true;
      if (itemIsFading(aAud[k].nAudState)) rbFading = true;
    }
    if (bAny) setCueState(i, 0, 0, 0);
  }
  if (rSub.bPauseAfterFadeOutActive && !rbFading) rSub.bPauseAfterFadeOutActive = false;
}

// A list in normal play: the current item and the one after it, or the one
// before it while that still fades or mixes out (over a file in error
// between them, which the list passed over).
void checkPlayingList(int i, int j, bool& rbFading) {
  const tySub& rSub = aSub[j];
  int k = rSub.nCurrPlayIndex;
  if (k > 0) {
    const int nPrev = prevPlayAudOf(j, k);
    if (nPrev > 0 && nPrev != k && aAud[nPrev].nAudState >= JIX_CUE_STATE_FADING_IN &&
        aAud[nPrev].nAudState <= JIX_CUE_STATE_FADING_OUT)
      k = nPrev;
  }
  const int nFirst = k;
  for (int n = 0; n < 2 && k > 0; n++) {
    checkItem(i, j, k, rbFading);
    const int nNext = nextPlayAudOf(j, k);
    // A list of one item is checked once per pass.
    if (nNext == nFirst) break;
    k = nNext;
  }
}

void checkSub(int i, int j, bool& rbFading) {
  tySub& rSub = aSub[j];
  if (rSub.nSubState == JIX_CUE_STATE_COMPLETED) {
    if (rSub.bSubTypeL && rSub.bLCEditorPreview) statusCheck(i, j, -1);
    return;
  }
  if (rSub.bSubTypeF || rSub.bSubTypeI) {
    if (rSub.nFirstAudIndex > 0) statusCheck(i, j, rSub.nFirstAudIndex);
    if (subIsFading(rSub.nSubState)) rbFading = true;
  } else if (rSub.bSubTypeAorP) {
    if (rSub.bStopOrFadeRequested) checkWholeList(i, j, rbFading);
    else checkPlayingList(i, j, rbFading);
    if (subIsFading(rSub.nSubState)) rbFading = true;
  } else if (rSub.bSubTypeM) {
    statusCheck(i, j, rSub.nFirstAudIndex);
  } else {
    statusCheck(i, j, -1);
  }
}

bool cueTakesPart(int i, int64_t qNow) {
  tyCue& rCue = aCue[i];
  if (rCue.nCueState == JIX_CUE_STATE_IGNORED || !rCue.bCueCurrentlyEnabled) return false;
  if (rCue.nCueState == JIX_CUE_STATE_COMPLETED) {
    bool bPreview = false;
    for (int j = rCue.nFirstSubIndex; j > 0 && !bPreview; j = aSub[j].nNextSubIndex)
      bPreview = aSub[j].bStartedInEditor;
    if (!bPreview) return false;
  }
  if (rCue.qSamHoldTime > 0) {
    // The main thread works on the cue: keep off it for a while.
    if (qNow - rCue.qSamHoldTime < kSamHoldTime) return false;
    rCue.qSamHoldTime = 0;
  }
  return true;
}

void visitCue(int i, int64_t qNow, bool& rbFading) {
  if (!cueTakesPart(i, qNow)) return;
  gnCuesVisited++;
  for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) checkSub(i, j, rbFading);
  if (aCue[i].nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START) updateGrid(i);
}

// The cues a pass has to visit. A quiet cue's visit changes nothing, so a
// pass visits only the cues found awake, as long as nothing has changed a
// cue's records since they were sorted (gnCueRecordsEpoch); otherwise it
// sorts every cue again. Each pass also sorts a few cues afresh in turn, so
// that a change that no code marked is still seen within a few seconds. A
// production that waits for its next Go is then passed over in a few steps,
// whatever its size.
struct tyCueWatch {
  bool bValid = false;
  uint32_t nEpoch = 0;
  int nLastCue = -1;
  int nNextResort = 1;           // the next cue of the turn-by-turn sorting
  std::vector<int> aAwake;       // ascending
  std::vector<tyCueRest> aKind;  // by cue, as last sorted (index 0 unused)
  int64_t qLastPass = 0;         // of the turn-by-turn sorting
};
tyCueWatch grWatch;
constexpr int kResortPerPass = 8;

bool visitsEveryCue() { return gbEditorOpen || gbEditDisplayRefreshReqd; }

bool mustSortEveryCue() {
  // While the editor may be looking at any cue, every cue is visited.
  return visitsEveryCue() || !grWatch.bValid || grWatch.nLastCue != gnLastCue ||
         grWatch.nEpoch != gnCueRecordsEpoch.load(std::memory_order_relaxed);
}

// A quiet cue that a visit of every cue would have reached between two
// visits: its status check would lower the hold of cue states first thing.
void passOverQuietCue(int i) {
  const size_t n = static_cast<size_t>(i);
  if (n < grWatch.aKind.size() && grWatch.aKind[n] == tyCueRest::QuietResetsHold) gbHoldCueStates = false;
}

void sortAndVisitEveryCue(int64_t qNow, bool& rbFading) {
  std::vector<int>& awake = grWatch.aAwake;
  grWatch.aKind.assign(static_cast<size_t>(gnLastCue) + 1, tyCueRest::TakesNoPart);
  awake.clear();
  const bool bVisitAll = visitsEveryCue();
  // The bound is read again at every step: a pass may add cues.
  for (int i = 1; i <= gnLastCue; i++) {
    if (static_cast<size_t>(i) >= grWatch.aKind.size()) grWatch.aKind.resize(static_cast<size_t>(i) + 1);
    const tyCueRest k = bVisitAll ? tyCueRest::Awake : cueRestKind(i);
    grWatch.aKind[static_cast<size_t>(i)] = k;
    if (k != tyCueRest::Awake) {
      passOverQuietCue(i);
      continue;
    }
    visitCue(i, qNow, rbFading);
    awake.push_back(i);
  }
}

// The next few cues in turn sorted afresh; one found awake joins the list.
// After a rest, as many as the passes of the time slept would have sorted,
// so that the whole list is still gone through in the same time.
void resortSomeCues(int64_t qNow) {
  std::vector<int>& awake = grWatch.aAwake;
  const int64_t qSince = grWatch.qLastPass > 0 ? qNow - grWatch.qLastPass : 0;
  const int64_t nPasses = std::max<int64_t>(1, qSince / gnControlThreadDelay);
  const int nSort = static_cast<int>(std::min<int64_t>(kResortPerPass * nPasses, gnLastCue));
  for (int n = 0; n < nSort; n++) {
    if (grWatch.nNextResort > gnLastCue) grWatch.nNextResort = 1;
    const int i = grWatch.nNextResort++;
    const tyCueRest k = cueRestKind(i);
    if (k == tyCueRest::Awake && grWatch.aKind[static_cast<size_t>(i)] != tyCueRest::Awake)
      awake.insert(std::lower_bound(awake.begin(), awake.end(), i), i);
    grWatch.aKind[static_cast<size_t>(i)] = k;
  }
}

void visitAndKeepIfAwake(int i, int64_t qNow, bool& rbFading, std::vector<int>& still) {
  visitCue(i, qNow, rbFading);
  const tyCueRest k = cueRestKind(i);
  grWatch.aKind[static_cast<size_t>(i)] = k;
  if (k == tyCueRest::Awake) still.push_back(i);
}

// A cue found quiet when it was last sorted. Once this pass has changed the
// cue records, it is sorted afresh and visited when it has woken, as a walk
// of every cue would visit it: a cue that starts at another's end (or start)
// starts in the pass that saw that end, not one pass later.
void passOrVisitQuietCue(int q, uint32_t nEpoch, int64_t qNow, bool& rbFading, std::vector<int>& still) {
  const size_t n = static_cast<size_t>(q);
  if (gnCueRecordsEpoch.load(std::memory_order_relaxed) != nEpoch && n < grWatch.aKind.size()) {
    grWatch.aKind[n] = cueRestKind(q);
    if (grWatch.aKind[n] == tyCueRest::Awake) {
      visitAndKeepIfAwake(q, qNow, rbFading, still);
      return;
    }
  }
  if (gbHoldCueStates) passOverQuietCue(q);
}

void visitAwakeCues(int64_t qNow, uint32_t nEpoch, bool& rbFading) {
  resortSomeCues(qNow);
  std::vector<int> still;
  still.reserve(grWatch.aAwake.size());
  // While nothing changes, the quiet cues between are passed over unlooked at.
  auto mayPassOverAll = [&] {
    return !gbHoldCueStates && gnCueRecordsEpoch.load(std::memory_order_relaxed) == nEpoch;
  };
  int nPrev = 0;
  for (const int i : grWatch.aAwake) {
    for (int q = nPrev + 1; q < i && !mayPassOverAll(); q++) passOrVisitQuietCue(q, nEpoch, qNow, rbFading, still);
    visitAndKeepIfAwake(i, qNow, rbFading, still);
    nPrev = i;
  }
  // Up to the cues that were sorted: a cue this pass added is sorted by the next.
  for (int q = nPrev + 1; q <= grWatch.nLastCue && !mayPassOverAll(); q++)
    passOrVisitQuietCue(q, nEpoch, qNow, rbFading, still);
  grWatch.aAwake.swap(still);
}

void walkCues(int64_t qNow, bool& rbFading) {
  const bool bSortAll = mustSortEveryCue();
  gnCuesVisited = 0;
  // Changes made from here on, this pass's own among them, are seen by the next.
  const uint32_t nEpoch = gnCueRecordsEpoch.load(std::memory_order_relaxed);
  if (bSortAll) sortAndVisitEveryCue(qNow, rbFading);
  else visitAwakeCues(qNow, nEpoch, rbFading);
  grWatch.bValid = true;
  grWatch.nEpoch = nEpoch;
  grWatch.nLastCue = gnLastCue;
  grWatch.qLastPass = qNow;
}

void openNextCuesIfDue(bool bFading) {
  if (!(grPass.nForcedOpen == 1 || (!bFading && !gbBlenderBusy))) return;
  if (gbTimeProfileChangePending) WTP_changeTimeProfile();
  const int nOpenAfter = gnCallOpenNextCues.load();
  if (nOpenAfter > 0 && !gbDevChgsRequired) {
    int nCue = nOpenAfter;
    if (nCue == 1 && grProd.nRunMode == kRunModeNonLinearDemand && gnCueToGo > 0) nCue = gnCueToGo;
    addRequest(JIX_SAM_OPEN_NEXT_CUES, nCue);
    gnCallOpenNextCues.store(0);
  }
  if (gbCallPopulateGrid.exchange(false)) addRequest(JIX_SAM_POPULATE_GRID);
}

void callFlagsToRequests(int64_t qNow) {
  if (gbCallSetCueToGo.exchange(false)) addRequest(JIX_SAM_SET_CUE_TO_GO, 1, -1);
  if (gbCallSetGoButton.exchange(false)) addRequest(JIX_SAM_SET_GO_BUTTON);
  if (gbCallLoadDispPanels.exchange(false)) {
    gbCallRefreshDispPanel.store(false);
    addRequest(JIX_SAM_LOAD_CUE_PANELS, 0, 0, qNow + kLoadPanelsDelay);
  }
  // The audio channels raise the flag under its other name.
  // Both flags are taken, whichever was raised.
  const bool bRefreshOne = gbCallRefreshDispPanel.exchange(false);
  const bool bRefreshAll = gbCallRefreshDispPanels.exchange(false);
  if (bRefreshOne || bRefreshAll) setMainThreadRequest(JIX_MTR_REFRESH_DISP_PANEL);
  if (gbCallSetNavigateButtons.exchange(false)) addRequest(JIX_SAM_SET_NAVIGATE_BUTTONS);
}

// The recovery write is timed from the writer's own stamp (set when it
// writes, and when the file is removed), not from this pass's last call: a
// call that found the change too fresh does not put off the next by 5 s.
bool recoveryIntervalPassed(int64_t qNow) { return qNow - gnRecoveryFileTime.load() > kRecoveryIntervalMs; }

// When the recovery writer will write at its next call: a change its last
// write does not hold, or one that write failed to keep, rested and the
// interval over; never while Save is not offered.
int64_t recoveryWriteDueAt() {
  if (!gbSaveEnabled || !recoveryHasUnwrittenChange()) return INT64_MAX;
  const int64_t qWritten = gnRecoveryFileTime.load(), qChanged = gqLastChangeTime.load();
  return std::max(qWritten + kRecoveryIntervalMs + 1, qChanged + kRecoveryRestMs);
}

void housekeeping(int64_t qNow, bool bFading) {
  // The recovery file only while nothing waits to be done.
  if (gbSaveEnabled && nCasCount == 0 && gnSamPendingCount == 0 && recoveryIntervalPassed(qNow))
    writeXMLRecoveryFile();
  if (gnFreeStreamsPending > 0 && !bFading) freeStreams(false);
  if (qNow - grPass.qLastFocusCheck > kFocusCheckInterval) {
    checkMainHasFocus();
    grPass.qLastFocusCheck = qNow;
    if (qNow - grPass.qLastDeviceCheck > kDeviceCheckInterval) {
      // Not while anything fades: the check may pause the outputs.
      if (gbUseBASS && !bFading) checkDevicesStillAvailable();
      grPass.qLastDeviceCheck = qNow;
    }
  }
  if (qNow - gqLastPlayingTime.load() > kIdleTraceInterval) {
    writeTempTrace("cue to go: " + std::to_string(gnCueToGo));
    gqLastPlayingTime.store(qNow);
  }
  if (gbDailyResetArmed && grProd.nResetTOD >= 0) {
    const int nToday = sysLocalDateTime().day;
    if (nToday != gnLastResetDay && getTimeOfDayInSeconds() >= grProd.nResetTOD) {
      gnLastResetDay = nToday;
      gbResetTODDue = true;
      wakeMainLoop();  // its turn serves the reset; a pass at rest asks the main thread nothing else
    }
  }
  // Go, pre-opening and the cue states follow whether the editor is in front.
  gbEditorHasFocus = gbEditorOpen && guiGetActiveWindow() == kEditorWindow;
  if (nPendingNodeKey >= 0) {
    const int nKey = nPendingNodeKey;
    nPendingNodeKey = -1;
    WET_publicNodeClick(nKey, 0, 0);
    bEditorStarting = false;
  }
  // Both the status check and the request queue ask for the editor back.
  const bool bFromCheck = gbReactivateEditorWindow.exchange(false);
  const bool bFromQueue = gbReactivateEditor.exchange(false);
  if ((bFromCheck || bFromQueue) && gbEditorOpen) addRequest(JIX_SAM_SET_EDIT_WINDOW_ACTIVE);
}

// ---- Resting.

// Something other code left for the pass to act on.
bool passInputWaits() {
  return gbCallSetCueToGo || gbCallSetGoButton || gbCallLoadDispPanels || gbCallSetNavigateButtons ||
         gbCallPopulateGrid || gbCallRefreshDispPanel || gbCallRefreshDispPanels || gnCallOpenNextCues > 0 ||
         gbCallForceOpenNextCues || gbTimeProfileChangePending || gbReactivateEditor || gbReactivateEditorWindow ||
         nPendingNodeKey >= 0 || gnFreeStreamsPending > 0 || gnVideoAudToPlayWhenReady > 0 || gnRS232InCount > 0 ||
         gnDMXInCount > 0 || samInboxWaits() || gbTransportClicked;
}

// Whether the passes must follow one another on their beat: something is
// carried forward, fades or is polled, or the pass left something for the
// next one (a change of the cue records made during it, say). The forced
// result of the opening stays raised after its request went out; it
// matters only while an opening waits, which is an input that waits.
bool passesFollowOnTheirBeat(bool bFading) {
  if (gbClosingDown || bFading || gbBlenderBusy || visitsEveryCue() || gbUseSMS || gbPreviewPlaying) return true;
  if (gnCueRecordsEpoch.load(std::memory_order_relaxed) != grWatch.nEpoch || grWatch.nLastCue != gnLastCue)
    return true;
  return passInputWaits();
}

// The daily reset of the time-of-day cues at its second today, if it is
// still to come today.
int64_t dailyResetDueAt(int64_t qNow) {
  if (!gbDailyResetArmed || grProd.nResetTOD < 0) return INT64_MAX;
  const tySysDateTime t = sysLocalDateTime();
  if (t.day == gnLastResetDay) return INT64_MAX;
  const int nNow = t.hour * 3600 + t.minute * 60 + t.second;
  return qNow + std::max<int64_t>(0, (grProd.nResetTOD - nNow) * int64_t{1000} - t.millisecond);
}

// When the pass's own intervals and the awake cues make the next pass due.
int64_t nextPassDueAt(int64_t qNow) {
  // The focus check, and the device check that goes with it; the idle
  // trace's line waits for its pass, at most a second after its mark, rather
  // than making a pass, and a turn, of its own.
  int64_t q = grPass.qLastFocusCheck + kFocusCheckInterval + 1;
  q = std::min(q, recoveryWriteDueAt());
  // A self-clearing text's time, until the pass has asked the main thread to
  // clear it (then the focus check's pass asks again, should it still show).
  if (gbStatusLineSelfClearing && qNow - gqStatusLineShownTime <= kStatusLineClearAfter)
    q = std::min(q, gqStatusLineShownTime + kStatusLineClearAfter + 1);
  q = std::min(q, dailyResetDueAt(qNow));
  for (const int i : grWatch.aAwake) {
    if (q <= qNow) break;
    q = std::min(q, cueVisitDueAt(i, qNow));
  }
  return q;
}

int64_t passRestsUntil(int64_t qNow, bool bFading) {
  if (passesFollowOnTheirBeat(bFading)) return 0;
  const int64_t q = nextPassDueAt(qNow);
  return q > qNow ? q : 0;
}

void afterWalk(int64_t qNow, bool bFading) {
  // What library threads queued meanwhile joins the queue in its order.
  samMoveInboxRequests();
  if (gbUseSMS && gnSMSSyncPointCount > 0) checkSMSSyncPoints();
  // The panels' progress and the visual warning are for eyes: offscreen
  // nothing asks the main thread for them.
  const bool bSeen = guiWindowsSeen();
  if (bSeen && takeDispPanelsToUpdate()) setMainThreadRequest(JIX_MTR_UPDATE_DISP_PANELS);
  if (gbPreviewPlaying) {
    if (gbPreviewEnded) previewEnded();
    else updatePreviewProgressTrackbar(0);
  }
  if (gnRS232InCount > 0) doRS232In_Proc();
  if (gnDMXInCount > 0) doDMXIn_Proc();
  if (gbStatusLineSelfClearing && qNow - gqStatusLineShownTime > kStatusLineClearAfter)
    setMainThreadRequest(JIX_MTR_CLEAR_STATUS_LINE);
  const int nVideo = gnVideoAudToPlayWhenReady;
  if (nVideo > 0 && aAud[nVideo].nAudState >= JIX_CUE_STATE_READY) {
    playAud(nVideo, 0, 0, -1, 0, 1);
    gnVideoAudToPlayWhenReady = -1;
  }
  if (bFading && gnCallOpenNextCues.load() > 0) grPass.nForcedOpen = checkForceOpenNextCues();
  if (gbCallForceOpenNextCues.exchange(false)) forceOpenNextCues();
  openNextCuesIfDue(bFading);
  callFlagsToRequests(qNow);
  if (bSeen && visualWarningWanted()) setMainThreadRequest(JIX_MTR_VISUAL_WARNING);
  housekeeping(qNow, bFading);
}

// The item's successor in play order, its sub-cue's successor, or a cue that
// starts at its end is not loaded.
bool followerNotLoaded(int i, int j, int k) {
  const int nNext = aAud[k].nNextPlayIndex;
  if (nNext > 0) return aAud[nNext].nAudState == JIX_CUE_STATE_NOT_LOADED;
  const int nNextSub = aSub[j].nNextSubIndex;
  if (nNextSub > 0) return aSub[nNextSub].nSubState == JIX_CUE_STATE_NOT_LOADED;
  for (int n = i + 1; n <= gnLastCue; n++) {
    const tyCue& rCue = aCue[n];
    if ((rCue.nActivationMethod == JIX_ACT_AUTO || rCue.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF) &&
        rCue.nAutoActCuePtr == i && rCue.nCueState == JIX_CUE_STATE_NOT_LOADED)
      return true;
  }
  return false;
}

bool itemIsEnding(int nState) {
  return nState == JIX_CUE_STATE_PLAYING || nState == JIX_CUE_STATE_TRANS_MIXING_OUT ||
         nState == JIX_CUE_STATE_TRANS_FADING_OUT || nState == JIX_CUE_STATE_FADING_OUT;
}

// The sleep after a pass on the beat: the pass delay, or less when a
// countdown runs out sooner.
int beatSleep() {
  const int64_t qLeft = nextCountdownDueAt() - sysMilliseconds();
  return static_cast<int>(std::clamp<int64_t>(qLeft, 0, gnPassDelay.load()));
}
}  // namespace

int controlPassCuesVisited() { return gnCuesVisited; }

void wakeControlPass() {
  if (gnThreadNo != JIX_THREAD_CONTROL) wakeAThread(JIX_THREAD_CONTROL);
}

int64_t controlPassRestsUntil() { return gqPassRestsUntil.load(); }

uint64_t controlPassesMade() { return gnPassesMade.load(); }

int checkForceOpenNextCues() {
  for (int i = 1; i <= gnLastCue; i++) {
    if (aCue[i].nCueState < JIX_CUE_STATE_FADING_IN || aCue[i].nCueState > JIX_CUE_STATE_FADING_OUT) continue;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bSubTypeHasAuds) continue;
      for (int k = aSub[j].nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex)
        if (itemIsEnding(aAud[k].nAudState) && followerNotLoaded(i, j, k)) return 1;
    }
  }
  return 0;
}

void forceOpenNextCues() {
  grPass.nForcedOpen = 1;
  int nNone = 0;
  gnCallOpenNextCues.compare_exchange_strong(nNone, 1);
}

void initControlThreadPass() {
  const int64_t qNow = sysMilliseconds();
  grPass = tyPassState{};
  grWatch = tyCueWatch{};
  gqPassRestsUntil.store(0);
  // The first pass is a display tick.
  grPass.qLastRefreshTick = qNow - 1000;
  grPass.qLastFocusCheck = qNow;
  grPass.qLastDeviceCheck = qNow;
  grPass.bInitialised = true;
}

void doControlThreadPass() {
  if (!grPass.bInitialised) initControlThreadPass();
  CueListLock lock(kSiteControlPass);
  // A request pass that gave way runs as soon as this one lets go.
  if (gbCtrlWaitingForSam.exchange(false)) wakeMainLoopAsCueListGoes();
  gbCueStatusChecksRunning.store(true);
  // What loop procedures left while the cue list was busy comes first.
  applyPendingLoopWork();
  bool bFading = false;
  const int64_t qNow = sysMilliseconds();
  gqTimeNow.store(qNow);
  refreshDisplaysTick(qNow);
  if (gbUseSMS) getSMSCurrInfo(gbRefreshDisplaysTick.load());
  if (!gbInMessageRequester) {
    gbEditorIsActiveWindow.store(guiGetActiveWindow() == kEditorWindow);
    gbEditorInFront.store(gbEditorIsActiveWindow.load());
  }
  resetCountdownsDue();
  walkCues(qNow, bFading);
  statusCheckTransportClicked();
  statusCheckEditorMessagesOnPass();
  afterWalk(qNow, bFading);
  gqPassRestsUntil.store(passRestsUntil(qNow, bFading));
  gnPassesMade.fetch_add(1);
  gbCueStatusChecksRunning.store(false);
}

void runControlThread() {
  initControlThreadPass();
  runThreadLoop(JIX_THREAD_CONTROL, [] {
    if (gbClosingDown) return -1;
    // A request pass of the main thread (or another holder) has the cue
    // list: the pass below waits on the lock itself and takes it as the
    // holder lets go, and the next request pass gives way meanwhile. Looked
    // at every few milliseconds instead, passes run back to back would be
    // found running nearly every time, and the control thread kept off the
    // list for as long as requests kept coming.
    if (gbSamProcessing || gnCueListMutexHolder.load() != 0) gbCtrlWaitingForSam = true;
    // Taken before the pass looks at anything: a wake from then on ends the rest.
    const uint64_t nMark = threadWakeMark(JIX_THREAD_CONTROL);
    doControlThreadPass();
    const int64_t qRestsUntil = controlPassRestsUntil();
    if (qRestsUntil == 0) return beatSleep();
    const int64_t qLeft = std::clamp<int64_t>(qRestsUntil - sysMilliseconds(), 0, INT32_MAX);
    sleepUntilWoken(JIX_THREAD_CONTROL, nMark, static_cast<int>(qLeft));
    return 0;
  });
}
