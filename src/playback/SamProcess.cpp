// The main thread's processing of deferred requests: one pass over the ring,
// each due request run by its code with the cue-list mutex held.
#include "playback/sam.h"

#include "mainwin/Pending.h"
#include "model/CueCommon.h"
#include "playback/Pending.h"
#include "playback/Threads.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"

std::function<void(const tySamRequest&)> gfnSamRequestRan;

namespace {

// Runs one request by its code. Returns true when the handler defers the
// request to a later pass instead of running it.
bool runSamRequest(const tySamRequest& r, bool& bLoadCuePanels) {
  // i12-pending
  if (r.nRequest == JIX_SAM_LOAD_CUE_PANELS) bLoadCuePanels = true;
  return false;
}

}  // namespace

int samProcess() {
  if (gbClosingDown) {
    samInit();
    return 0;
  }
  if (gbStoppingEverything || gbInitialising) return 0;
  CueListTryLock lock(43);
  if (!lock.owns()) return 0;
  gbSamProcessing = true;
  samMoveInboxRequests();
  const int64_t qPassTime = sysMilliseconds();
  int nDeferred = 0;
  gnSamFirstDeferred = -1;
  int nVisited = 0;
  bool bLoadCuePanels = false;
  while (gnSamPendingCount - nDeferred >= 1) {
    gnSamRunningSlot = gnSamReadPtr;
    if (gaSamRequest[gnSamRunningSlot].nRequest != 0 && !gaSamRequest[gnSamRunningSlot].bDone) {
      // A copy: a handler that queues requests may grow the ring under it
      // (which moves gnSamRunningSlot with its request).
      const tySamRequest r = gaSamRequest[gnSamRunningSlot];
      bool bDeferred = r.qNotBefore != 0 && r.qNotBefore > qPassTime;
      if (!bDeferred) {
        gbSamStoppingEverything = r.bStoppingEverything;
        bDeferred = runSamRequest(r, bLoadCuePanels);
        gbSamStoppingEverything = false;
      }
      if (bDeferred) {
        nDeferred++;
        if (gnSamFirstDeferred < 0) gnSamFirstDeferred = gnSamRunningSlot;
      } else {
        if (r.nCuePtr >= 1 && r.nCuePtr <= gnLastCue) aCue[r.nCuePtr].qSamHoldTime = 0;
        // A handler that cancelled its own request has counted it already.
        tySamRequest& rSlot = gaSamRequest[gnSamRunningSlot];
        if (!rSlot.bDone) {
          rSlot.bDone = true;
          gnSamPendingCount--;
        }
        if (gfnSamRequestRan) gfnSamRequestRan(r);
      }
    }
    gnSamReadPtr = (gnSamRunningSlot >= gnSamMaxIndex) ? 0 : gnSamRunningSlot + 1;
    if (++nVisited >= gnSamMaxIndex + 1) {
      int n = 0;
      for (int i = 0; i <= gnSamMaxIndex; i++)
        if (gaSamRequest[i].nRequest != 0 && !gaSamRequest[i].bDone) n++;
      gnSamPendingCount = n;
      break;
    }
  }
  gnSamRunningSlot = -1;
  if (gnSamFirstDeferred >= 0) gnSamReadPtr = gnSamFirstDeferred;
  gnSamFirstDeferred = -1;
  if (bLoadCuePanels) loadDispPanels();
  gbSamProcessing = false;
  return 0;
}
