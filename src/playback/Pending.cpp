#include "playback/Pending.h"

#include "common/DisplayTexts.h"

void setDMXEnabled(int) {}
void resetSessionOptions() {}
void setCueToGo(int nCuePtr, int) { gnCueToGo = nCuePtr; }
void waitForAThreadToStop(int, int, int) {}
void setDefaults_PropogateProdDevs() {}
void resetLevelAdjust() {}
