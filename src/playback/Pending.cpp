// Least stand-ins for run-time cue control not built yet (see Pending.h).
#include "playback/Pending.h"

#include "common/DisplayTexts.h"
#include "prodfile/LifecycleSeams.h"

void resetSessionOptions(int nFlag) {
  setMidiEnabled(nFlag);
  setRS232Enabled(nFlag);
  setDMXEnabled(nFlag);
}
void setDMXEnabled(int) {}
void setCueToGo(int nCuePtr, int) { gnCueToGo = nCuePtr; }
void waitForAThreadToStop(int, int, int) {}
void setDefaults_PropogateProdDevs() {}
void resetLevelAdjust() {}
