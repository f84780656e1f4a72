#pragma once
// Run-time cue-control procedures that other subsystems call and that are
// not built yet; each is the least that keeps its callers at their place.

// Derives this run's enables of MIDI, serial, network and DMX control from
// the production's devices (0: the live production).
void resetSessionOptions(int nFlag);
