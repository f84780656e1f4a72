// The DMX send thread (id 9): a send pass about every 5 ms while frames or
// fades wait to be sent, and a wait for the next output change while none
// do. It lives from the first DMX output to close-down; a stop of
// everything before any frame went out ends it, and the next DMX output
// creates it again.
#include "control/DMX.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"

namespace {
constexpr int kPassMs = 5;

int sendCycle() {
  // Taken before the flags are read: an output change from then on ends the wait.
  const uint64_t nMark = threadWakeMark(JIX_THREAD_DMX_SEND);
  // While frames have been sent and close-down has not yet blacked the
  // outputs out, the thread runs on so that the blackout goes out.
  if ((gbClosingDown || gbStoppingEverything.load()) && !gbDMXSent) return -1;
  if (gbDMXSendRequired) {
    processDMXSendThread();
    return kPassMs;
  }
  // Every change of the output raises the flag and wakes the thread, and so
  // does a stop of everything.
  sleepUntilWoken(JIX_THREAD_DMX_SEND, nMark, -1);
  return 0;
}
}  // namespace

void runDMXSendThread() {
  sysNameThisThread("DMX send");
  runThreadLoop(JIX_THREAD_DMX_SEND, sendCycle);
}
