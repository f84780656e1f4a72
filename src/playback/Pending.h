#pragma once
// Run-time cue-control procedures that other subsystems call and that are
// not built yet; each is the least that keeps its callers at their place.

// Derives this run's enables of MIDI, serial, network and DMX control from
// the production's devices (0: the live production).
void resetSessionOptions(int nFlag);

#include <string>

// The fatal error report: shows what failed and ends the program.
[[noreturn]] void displayFatalErrorAndExit(const std::string& sProcName, const std::string& sMessage,
                                           const std::string& sDetail);
// Stops every cue and resets states.
void stopAll(int a, int b, int c);
void clearStandbyCue();
// After a device change: the pending go-to target or position, else the Go
// and navigation buttons.
void goToPendingCueOrRefreshButtons();
// After a device change: the control thread reopens the next cues'
// media, repopulates the grid and reloads the display panels.
void reopenCuesAfterDevChange();
