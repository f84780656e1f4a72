// Go entry points: the Go of the main window and of outside controllers, the
// standby Go, and the flags that decide what may start over an exclusive cue.
#include "playback/Threads.h"

#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "editor/EditorShared.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/ToolBar.h"
#include "platform/sys/Sys.h"
#include "playback/StatusCheck.h"
#include "playback/sam.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "common/StringUtils.h"
#include "model/CueListHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "ui/InterfaceUtils.h"

#include <limits>

bool gbGoInProgress = false;
bool gbGoPending = false;
// Far in the past until the first Go, so that no guard time holds the first one back.
int64_t gqLastGoTime = std::numeric_limits<int64_t>::min() / 2;
int gnGridClickCue = -1;
int gnStandbyCue = -1;
int& gnStandbyCuePtr = gnStandbyCue;
bool gbNothingToDoShown = false;

namespace {

// Guard against a double click: a Go within the time of the one before is dropped.
bool withinGuardTime(int64_t now, int nGuardMs) { return now - gqLastGoTime < static_cast<int64_t>(nGuardMs); }

// After a Go no button keeps the keyboard focus (so the Go key is not taken by it).
void afterGo() {
  if (!gbEditorOpen) focusMainDummyField();
  gnGridClickCue = -1;
}

}  // namespace

int checkExclusiveCuePlaying();

namespace {

// A Go that has passed the double-click guard: it starts the cue to go, or
// waits while the next cue to go is still being worked out. False when there
// is nothing it may start.
bool startCueToGo(bool bOverrideExclusive) {
  if (gbGoInProgress) {
    gbGoPending = true;
    return true;
  }
  if (gnCueToGo < 1 || gnCueToGo > gnCueEnd - 1) return false;
  // A playing exclusive cue holds back every cue not allowed over it
  // (a Go button left enabled from before it started), unless the
  // operator overrides it.
  const bool bOverride = bOverrideExclusive || ctrlOverridesExclusiveCue();
  if (!bOverride && checkExclusiveCuePlaying() > 0 && !aCue[gnCueToGo].bGoOkIfExclPlaying) return false;
  gbGoInProgress = true;
  playCueViaCas(gnCueToGo, -1, false);
  setMainThreadRequest(JIX_MTR_SET_CUE_TO_GO);
  return true;
}

}  // namespace

void goClicked(bool bAlwaysApplyTimeout, bool bOverrideExclusive) {
  const int nGuardMs =
      bAlwaysApplyTimeout || grGeneralOptions.bApplyTimeout ? grGeneralOptions.nDoubleClickTime : 0;
  const int64_t now = sysMilliseconds();
  gqTimeNow = now;
  if (!withinGuardTime(now, nGuardMs)) {
    gqLastGoTime = now;
    if (!startCueToGo(bOverrideExclusive)) return;
  }
  afterGo();
}

void carryOutPendingGo() {
  // The press was timed against the Go before it when it came; timed again
  // now, soon after its own press, it would be lost.
  gqTimeNow = sysMilliseconds();
  if (startCueToGo(false)) afterGo();
}

int goIfOK() {
  if (!getToolBarBtnEnabled(1)) return 0;
  const int nGuardMs = grGeneralOptions.bApplyTimeout ? grGeneralOptions.nDoubleClickTime : 0;
  const int64_t now = sysMilliseconds();
  gqTimeNow = now;
  if (!withinGuardTime(now, nGuardMs)) {
    gqLastGoTime = now;
    if (gbGoInProgress) {
      // A Go of the main window is still working out the next cue to go:
      // started now, this Go would start the same cue again and pass over
      // the next one. It waits for that cue, as a second Go there does.
      gbGoPending = true;
    } else {
      playCueViaCas(gnCueToGo, -1, false);
      setCueToGo(1, -1);
    }
  }
  gnGridClickCue = -1;
  return 1;
}

void standbyGoClicked() {
  if (gnStandbyCue <= 0) return;
  playCueViaCas(gnStandbyCue, -1, false);
  gbCallLoadDispPanels = true;
}

bool ctrlOverridesExclusiveCue() { return grGeneralOptions.bCtrlOverridesExclCue && isCtrlKeyDown(); }

int checkExclusiveCuePlaying() {
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (c.bCueCurrentlyEnabled && c.bExclusive && c.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START &&
        c.nCueState <= JIX_CUE_STATE_FADING_OUT)
      return i;
  }
  return -1;
}

void setGoOkIfExclPlaying(int pCuePtr) {
  if (pCuePtr < 0) return;
  tyCue& c = aCue[pCuePtr];
  bool ok = false;
  if (c.bCueCurrentlyEnabled) {
    ok = true;
    // A hotkey may always play over an exclusive cue; any other cue only
    // when it holds nothing that plays media.
    if (!c.bHotkey)
      for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
        if (aSub[j].bSubTypeForP || aSub[j].bSubTypeA) {
          ok = false;
          break;
        }
  }
  if (c.bGoOkIfExclPlaying != ok) c.bGoOkIfExclPlaying = ok;
}

namespace {

// What the cue to go would act on: 0 undecided, 1 only on what has completed
// (sLabel the last such target), 2 something still to do.
int cueToGoWork(std::string& sLabel) {
  int result = 0;
  for (int j = aCue[gnCueToGo].nFirstSubIndex; j > 0 && result != 2; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (s.bSubTypeS) {
      for (int r = 0; r < 5; r++) {
        const int t = s.nSFRCuePtr[r];
        if (s.nSFRCueType[r] != 12 || t <= 0) continue;
        const int st = aCue[t].nCueState;
        if (st < JIX_CUE_STATE_COMPLETED && st > JIX_CUE_STATE_WAITING_FOR_CONFIRM) {
          result = 2;
          break;
        }
        if (st >= JIX_CUE_STATE_COMPLETED) {
          result = 1;
          sLabel = aCue[t].sCue;
        }
      }
    } else if (s.bSubTypeL) {
      if (s.nLCSubPtr > 0) {
        if (aSub[s.nLCSubPtr].nSubState < JIX_CUE_STATE_COMPLETED) {
          result = 2;
        } else {
          result = 1;
          sLabel = aSub[s.nLCSubPtr].sSubLabel;
        }
      }
    } else if (s.bSubTypeT) {
      const int t = getCuePtr(s.sSetPosCue);
      if (t > 0) {
        if (aCue[t].nCueState < JIX_CUE_STATE_COMPLETED) {
          result = 2;
        } else {
          result = 1;
          sLabel = aCue[t].sCue;
        }
      }
    } else {
      result = 2;
    }
  }
  return result;
}

}  // namespace

void checkCueToGoForWarning() {
  int result = 0;
  std::string sList;
  if (gnCueToGo >= 1 && gnCueToGo <= gnCueEnd - 1) {
    const tyCue& c = aCue[gnCueToGo];
    if (c.bSubTypeS || c.bSubTypeL || c.bSubTypeT) result = cueToGoWork(sList);
  }
  if (result == 1) {
    std::string sText = Lang("WMN", "NothingToDo");
    replaceAllText(sText, "$1", aCue[gnCueToGo].sCue);
    replaceAllText(sText, "$2", sList);
    WMN_setStatusField(sText, 4, 0);
    gbNothingToDoShown = true;
  } else if (gbNothingToDoShown) {
    WMN_setStatusField("", 0, 0);
    gbNothingToDoShown = false;
  } else {
    clearOldStatusWarning(2000);
  }
}
