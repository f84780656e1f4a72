// Time-of-day cues: arming for today under the profile in force, the check
// whether the daily reset is to be watched, and the daily reset itself.
#include "playback/TimeOfDay.h"

#include <cctype>
#include <optional>
#include <string>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/ToolBar.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/CueStop.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

std::atomic<bool> gbDailyResetArmed{false};
std::atomic<int> gnLastResetDay{0};
std::atomic<bool> gbResetTODDue{false};

namespace {

// A cue found this long after its time of day is still armed for it (s).
constexpr int kLateArmSeconds = 60;
// A cue that ended this recently is not armed again (ms).
constexpr int kReArmAfterEnd = 2000;
// The end time given to a cue completed by arming, so that the rule above
// does not hold back a later arming (ms).
constexpr int kCompletedEndBack = 3000;
// stringToDateSeconds and the arming's own marks.
constexpr int64_t kNoTime = -1;
constexpr int64_t kManualTime = -99;
constexpr int kLockSiteResetTOD = 93;

bool isProfileNamed(const std::string& sName) {
  for (const std::string& s : grProd.sTimeProfile)
    if (s == sName) return true;
  return false;
}

// The slot of the cue's start time under the current profile, -1 none. The
// names are matched without regard to letter case, as the cue editor shows
// them: a cue imported from a production that wrote the name otherwise
// keeps its times.
int profileSlotOf(const tyCue& c) {
  const std::string sCurr = upperCaseText(gsCurrTimeProfile);
  for (int j = 0; j < JIX_MAX_TIME_PROFILE; j++)
    if (upperCaseText(c.sACTimeProfile[static_cast<size_t>(j)]) == sCurr) return j;
  return -1;
}

bool isManualText(const std::string& s) { return !s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == 'M'; }

bool countsDownOrActive(int nState) {
  return nState >= JIX_CUE_STATE_COUNTDOWN_TO_START && nState <= JIX_CUE_STATE_FADING_OUT;
}

// The cue on the main cue list's current row, -1 when there is no list or
// no row. The list leaves out the cues it does not show (set aside, disabled
// or hidden), so a row number is not a cue index: the cue is looked up.
int cueOnCurrentRow() {
  const tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
  if (!g || g->nSelRow < 1) return -1;  // row 0 is the heading
  return getCuePtrForGridRow(g->nSelRow - 1);
}

// Today's start of the cue under the current profile: seconds as the date
// routines count them, kManualTime, or kNoTime when it has none.
int64_t startTimeOf(tyCue& c) {
  const int j = profileSlotOf(c);
  if (j < 0) return kNoTime;
  c.sCurrTimeOfDay = c.sACTimeStart[static_cast<size_t>(j)];
  if (isManualText(c.sCurrTimeOfDay)) return kManualTime;
  return stringToDateSeconds(c.sCurrTimeOfDay);
}

// The state the arming gives the cue (and its start, when it has one today).
int armedState(int pCuePtr, int64_t qNow, int64_t t, bool bReleased) {
  tyCue& c = aCue[pCuePtr];
  const int st = c.nCueState;
  if (countsDownOrActive(st)) return st;
  if (t == kNoTime) return JIX_CUE_STATE_IGNORED;
  if (t == kManualTime) {
    if (!bReleased) c.nActivationMethodReqd = JIX_ACT_MAN;
    if (st < JIX_CUE_STATE_COMPLETED) return st;
    const int nCurrent = cueOnCurrentRow();
    if (pCuePtr < nCurrent) return JIX_CUE_STATE_COMPLETED;
    if (pCuePtr == nCurrent) return JIX_CUE_STATE_NOT_LOADED;
    // Set aside under a profile that gave it no time, it now waits for its
    // Go as any cue after the position does: kept ignored, it would stay out
    // of the list and never be the cue to go.
    return st == JIX_CUE_STATE_IGNORED ? JIX_CUE_STATE_NOT_LOADED : st;
  }
  if (qNow - t <= kLateArmSeconds) {
    c.nTODStartDate = static_cast<int>(t);
    return st >= JIX_CUE_STATE_COMPLETED ? JIX_CUE_STATE_NOT_LOADED : st;
  }
  // Long past: a stop of everything never marks it done.
  if ((c.bEndedInStopAll && c.nActivationMethodReqd == JIX_ACT_MAN) || gbStoppingEverything) return st;
  c.nTODStartDate = static_cast<int>(t);
  c.qTimeCueEnded = sysMilliseconds() - kCompletedEndBack;
  c.bTimeCueEndedSet = true;
  c.bEndedInStopAll = false;
  return JIX_CUE_STATE_COMPLETED;
}

void applyArmedState(int pCuePtr, int n) {
  if (n != JIX_CUE_STATE_IGNORED && n != JIX_CUE_STATE_COMPLETED && n != JIX_CUE_STATE_NOT_LOADED) return;
  closeCue(pCuePtr, false, false);
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    if (s.bSubTypeHasAuds)
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].nAudState = n;
    if (n == JIX_CUE_STATE_COMPLETED)
      endOfSub(j, JIX_CUE_STATE_COMPLETED);
    else
      s.nSubState = n;
  }
  setCueState(pCuePtr);
}

void armOneCue(int pCuePtr, int64_t qNow) {
  tyCue& c = aCue[pCuePtr];
  bool bReleased = false;
  if (gbStoppingEverything || gbInStopAllChain) {
    // Running, counting down or waiting when everything was stopped: out of
    // automatic starting until armed again outside a stop.
    if (countsDownOrActive(c.nStateBeforeStopAll) || c.bEndedInStopAll) {
      c.nActivationMethodReqd = JIX_ACT_MAN;
      c.bTimeOfDayDone = false;
      bReleased = true;
    }
  }
  if (c.bTimeOfDayDone || !c.bCueCurrentlyEnabled) return;
  if (c.bTimeCueEndedSet && sysMilliseconds() - c.qTimeCueEnded < kReArmAfterEnd) return;
  setCueState(pCuePtr, 0, 0, 0);
  if (!bReleased) c.nActivationMethodReqd = c.nActivationMethod;
  noteCueRecordsChanged();
  int64_t t = kNoTime;
  const int st = c.nCueState;
  if (!gsCurrTimeProfile.empty() && (st <= JIX_CUE_STATE_READY || st >= JIX_CUE_STATE_COMPLETED)) t = startTimeOf(c);
  const int n = armedState(pCuePtr, qNow, t, bReleased);
  const int nMethodInForce = c.nActivationMethodReqd;
  applyArmedState(pCuePtr, n);
  // Closing a completed cue derives it completed once more on the way, and a
  // time-of-day cue that completes turns manual: armed again for a time to
  // come (another profile chosen, say), it keeps the method just set.
  if (n != JIX_CUE_STATE_COMPLETED) c.nActivationMethodReqd = nMethodInForce;
}

}  // namespace

void setTimeBasedCues(int pCuePtr) {
  // The clock is read once, and only when a time cue is there to arm: the
  // initial states of a load ask for every cue.
  int64_t qNow = 0;
  bool bNowRead = false;
  int nFirst = 1, nLast = gnLastCue;
  if (pCuePtr != -1) {
    if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
    nFirst = nLast = pCuePtr;
  }
  if (pCuePtr == -1 && gbMainWindowOpened) enableTimeProfileChoice();
  if (gsCurrTimeProfile.empty() || !isProfileNamed(gsCurrTimeProfile)) gsCurrTimeProfile = grProd.sDefaultTimeProfile;
  for (int i = nFirst; i <= nLast; i++)
    if (aCue[i].nActivationMethod == JIX_ACT_TIME) {
      if (!bNowRead) {
        qNow = sysDateTimeSeconds();
        bNowRead = true;
      }
      armOneCue(i, qNow);
    }
  if (pCuePtr == -1) setCheckForResetTOD();
}

void armTimeBasedCuesForNewProfile() {
  // A timed cue counting down to its start under the profile just left is
  // taken back first: the arming leaves counting-down cues alone, and this
  // one would start at a time the profile in force does not give it.
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];
    if (c.nActivationMethod != JIX_ACT_TIME || c.nActivationMethodReqd != JIX_ACT_TIME || c.bCueStartedOnce ||
        c.nCueState != JIX_CUE_STATE_COUNTDOWN_TO_START)
      continue;
    c.qTimeToStartCue = tyCue{}.qTimeToStartCue;
    c.bTimeToStartCueSet = false;
    c.bCuePaused = false;
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      if (s.nSubState == JIX_CUE_STATE_COUNTDOWN_TO_START) s.nSubState = JIX_CUE_STATE_READY;
      if (s.bSubTypeHasAuds)
        for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
          if (aAud[k].nAudState == JIX_CUE_STATE_COUNTDOWN_TO_START) aAud[k].nAudState = JIX_CUE_STATE_READY;
    }
    setCueState(i);
  }
  setTimeBasedCues(-1);
}

void setCheckForResetTOD() {
  gbDailyResetArmed = false;
  if (grProd.nResetTOD < 0 || gsCurrTimeProfile.empty()) return;
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!c.bCueCurrentlyEnabled || c.nActivationMethod != JIX_ACT_TIME) continue;
    const int j = profileSlotOf(c);
    if (j >= 0 && !isManualText(c.sACTimeStart[static_cast<size_t>(j)])) {
      gbDailyResetArmed = true;
      return;
    }
  }
}

// A weekday default counts only while it names one of the profiles: a name
// no profile has (a file edited by hand) would leave every timed cue
// without a start time that day.
std::string timeProfileForToday() {
  const int nWeekday = sysLocalDateTime().weekday;
  if (nWeekday >= 0 && nWeekday < 7) {
    const std::string sDay = upperCaseText(grProd.sDefaultTimeProfileForDay[static_cast<size_t>(nWeekday)]);
    for (const std::string& s : grProd.sTimeProfile)
      if (!sDay.empty() && upperCaseText(s) == sDay) return s;
  }
  return grProd.sDefaultTimeProfile;
}

void resetTOD() {
  stopEverything(-1, 1, 1);
  {
    CueListLock lock(kLockSiteResetTOD);
    for (int i = 1; i <= gnLastCue; i++) {
      tyCue& c = aCue[i];
      if (c.nActivationMethod == JIX_ACT_TIME) {
        c.bTimeOfDayDone = false;
        c.nActivationMethodReqd = JIX_ACT_TIME;
        noteCueRecordsChanged();
      }
      // A random playlist draws a new order at its next pre-opening.
      for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
        if (aSub[j].bSubTypeP && aSub[j].bPLRandom) aSub[j].sPlayOrder.clear();
    }
    gsCurrTimeProfile = timeProfileForToday();
    setTimeBasedCues(-1);
  }
  WMN_setWindowTitle();
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  GoToCue(getFirstEnabledCue(), 1, 0);
}

namespace {
// The profile a blanking took out of force, its slot and the profile that
// took over: an undo that brings the name back brings it back into force.
struct tyHandOver {
  size_t nSlot = 0;
  std::string sBlanked, sTakenOver;
};
std::optional<tyHandOver> gHandOver;
}  // namespace

// A profile blanked while in force is in force no more: the default takes
// over, as it would at the next arming, and the title stops naming it. An
// undo of the blanking puts it back in force; a name typed into the empty
// slot afterwards does not.
void followRenamedTimeProfile(const std::array<std::string, 4>& aBefore, bool bUndoRedo) {
  if (gHandOver && bUndoRedo && aBefore[gHandOver->nSlot].empty() &&
      grProd.sTimeProfile[gHandOver->nSlot] == gHandOver->sBlanked && gsCurrTimeProfile == gHandOver->sTakenOver) {
    gsCurrTimeProfile = gHandOver->sBlanked;
    gHandOver.reset();
    WMN_setWindowTitle();
    return;
  }
  if (!bUndoRedo && aBefore != grProd.sTimeProfile) gHandOver.reset();
  for (size_t i = 0; i < aBefore.size(); i++) {
    // Matched without regard to letter case, as the cues are: a default
    // written otherwise (a file edited by hand) is the profile in force too.
    if (aBefore[i].empty() || upperCaseText(aBefore[i]) != upperCaseText(gsCurrTimeProfile)) continue;
    const std::string& sNow = grProd.sTimeProfile[i];
    if (sNow == aBefore[i]) return;
    gsCurrTimeProfile = sNow.empty() ? grProd.sDefaultTimeProfile : sNow;
    if (sNow.empty()) gHandOver = tyHandOver{i, aBefore[i], gsCurrTimeProfile};
    else gHandOver.reset();
    WMN_setWindowTitle();
    // The timed cues take the new profile's times at once, as after a choice
    // of profile: left armed, they would start at the blanked profile's
    // times, and a cue timed only under the new one would not start. An undo
    // or redo arms them itself once its records are back.
    if (sNow.empty() && !bUndoRedo) armTimeBasedCuesForNewProfile();
    return;
  }
}
