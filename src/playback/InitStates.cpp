// Initial states of cues, sub-cues and items, and the resets of a
// repositioning and of a paused countdown.
#include "playback/Threads.h"

#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"

void setInitCueStates(int pCuePtr, int, int, int bDeriveSubFields, int) {
  // i12-pending
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    setDerivedSubFields(j, bDeriveSubFields != 0);
}

void resetInitialStateOfCue(int, int) {
  // i12-pending
}

void resetCueStates(int, int) {
  // i12-pending
}

void resetSubStatesForSFRsIfReqd() {
  // i12-pending
}

void resetSubTimeToStart(int) {
  // i12-pending
}

void resetCueTimeToStart(int) {
  // i12-pending
}
