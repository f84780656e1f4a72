// Least stand-ins for run-time cue control not built yet (see Pending.h).
#include "playback/Pending.h"

#include "prodfile/LifecycleSeams.h"

void resetSessionOptions(int nFlag) {
  setMidiEnabled(nFlag);
  setRS232Enabled(nFlag);
}
