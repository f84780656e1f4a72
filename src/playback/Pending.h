#pragma once
// Stand-ins for run-time cue control that the device maps and the opening
// and closing of productions call and that are not built yet.

// Derives this run's DMX enables again.
void setDMXEnabled(int nFlag);
// Re-applies this run's enables of MIDI, serial, DMX and network control.
void resetSessionOptions();
// Makes the cue the one to go (-1 no sub-cue).
void setCueToGo(int nCuePtr, int nSubPtr);
// Asks a worker thread to stop and waits up to nTimeOutMs for it.
void waitForAThreadToStop(int nThreadId, int nTimeOutMs, int nFlag);
// Copies the production's default devices into the sub-cues and items.
void setDefaults_PropogateProdDevs();
// Forgets the level-adjust state of the previous production.
void resetLevelAdjust();
