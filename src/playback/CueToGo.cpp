// The cue to go, the cue-list position and its repositionings, and the
// activation method in force of auto-start cues.
#include "playback/Threads.h"

#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

int gnGoButtonState = 0;
int gnCueToGoRowNo = -1;
int gnHighlightedCue = -1;
int gnNonLinearCue = -1;
int gnGoingToNonLinearCue = -1;
bool gbInSetCueToGo = false;

void setCueToGo(int, int) {
  // i12-pending
}

void GoToCue(int pCuePtr, int, int) {
  // i12-pending
  gnCueToGo = pCuePtr;
}

void goToCueNonLinear(int, int) {
  // i12-pending
}

int goToCueLabel(const std::string&, int) {
  // i12-pending
  return -1;
}

int getNextManualCue(int pCuePtr) {
  if (grProd.nRunMode == 1 || grProd.nRunMode == 2) return -1;
  for (int i = pCuePtr + 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (c.bCueCurrentlyEnabled &&
        (c.nActivationMethodReqd == JIX_ACT_MAN || c.nActivationMethodReqd == JIX_ACT_MAN_PLUS_CONF))
      return i;
  }
  return -1;
}

int getFirstEnabledCue() {
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].bCueCurrentlyEnabled) return i;
  return 1;
}

void setCuePosition(int) {
  // i12-pending
}

void resetRelatedCueActivationMethodReqd(int) {
  // i12-pending
}

void resetAllActivationMethodReqdEtc() {
  // i12-pending
}

void applyActivationInForce(int, int) {
  // i12-pending
}
