// Go entry points: the Go of the main window and of outside controllers, the
// standby Go, and the flags that decide what may start over an exclusive cue.
#include "playback/Threads.h"

#include "common/DisplayTexts.h"
#include "model/CueListHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

bool gbGoInProgress = false;
bool gbGoPending = false;
int64_t gqLastGoTime = 0;
int gnGridClickCue = -1;
int gnStandbyCue = -1;
int& gnStandbyCuePtr = gnStandbyCue;
bool gbNothingToDoShown = false;

void goClicked(bool) {
  // i12-pending
}

int goIfOK() {
  // i12-pending
  return 0;
}

void standbyGoClicked() {
  // i12-pending
}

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

// The production's "no pre-load of video hotkeys" option is applied here as
// well: this runs after every relink, and dropping the option there would
// pre-open video hotkeys that the production asked to keep closed.
void setNonLinearCueFlags() {
  for (int i = 1; i <= gnLastCue; i++) {
    setCueNonLinear(aCue[i], grProd);
    setCuePreOpen(aCue[i], grProd);
  }
}

void checkCueToGoForWarning() {
  // i12-pending
}
