// Cue state derivation: a cue's state from its sub-cues, an items sub-cue's
// from its items, with the start and end times that go with them.
#include "playback/Threads.h"

#include "model/CueCommon.h"
#include "model/SharedConsts.h"

int gnStartSeqNo = 0;
bool gbHoldCueStates = false;
JixCueStateObserver gpfnCueStateObserver = nullptr;

void setCueState(int, int, int, int) {
  // i12-pending
}

// The trace of states is not kept; the hook stays for its callers.
void listCueStates(int, int) {}
