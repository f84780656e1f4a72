#pragma once
// Run-time cue-control procedures that other subsystems call and that are
// not built yet; each is the least that keeps its callers at their place.

// Derives this run's enables of MIDI, serial, network and DMX control from
// the production's devices (0: the live production).
void resetSessionOptions(int nFlag);
// Derives this run's DMX enables again.
void setDMXEnabled(int nFlag);
// Makes the cue the one to go (-1 no sub-cue).
void setCueToGo(int nCuePtr, int nSubPtr);
// Asks a worker thread to stop and waits up to nTimeOutMs for it.
void waitForAThreadToStop(int nThreadId, int nTimeOutMs, int nFlag);
// Copies the production's default devices into the sub-cues and items.
void setDefaults_PropogateProdDevs();
// Forgets the level-adjust state of the previous production.
void resetLevelAdjust();
