#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include "playback/SamQueue.h"     // request codes and queue values the control pass took from here
#include "playback/StatusCheck.h"  // gqTimeNow, which the grouped start took from here
#include "playback/StatusCheck.h"

// The status check asks whether a cue's files were opened on its own thread;
// openFilesForCueIfReqd opens audio files there and tells nothing back.
bool openedFilesForCue(int pCuePtr);

// ---- The display panels' refresh flag under the name the request queue
// uses
extern std::atomic<bool> gbCallRefreshDispPanels;
// The clock value of the pass (it was a stand-in here; its callers keep
// finding it through this file).

// ---- The starters of the sub-cue types that a later issue builds. Each
// returns 1 when it started the sub-cue; until then none starts anything.

// ---- Worker threads: the lock time-out monitor and power management.
// Exempts the current mutex waits from the lock time-out monitor.
void suspendMutexLockTimeoutChecks();

// ---- Cue links, flags and play order.
void setMidiEnabled(int n);
void setRS232Enabled(int n);
// A send state (0 no device, 1 enabled, 2 disabled for this run) in step
// with whether the production has a device of the group and type.
void deriveSendState(int& nState, int nDevGrp, int nDevType, int bDevChgs);
// Requests to the control thread after the production header was restored.
extern std::atomic<bool> gbRepopulateGridReqd;
extern std::atomic<bool> gbReloadCuePanelsReqd;

// ---- Start states, time-based cues.
// The standby cue (gnStandbyCue of Threads.h) under the media layer's name.
extern int& gnStandbyCuePtr;
extern int gnPLTestSubPtr;
extern int gnCtrlThreadCueMarkerA;  // idle 0
extern int gnCtrlThreadCueMarkerB;  // idle -1

// ---- Session options, the fatal report and what a device change asks of
// run control.
// Derives this run's enables of MIDI, serial, network and DMX control from
// the production's devices (0: the live production).
void resetSessionOptions(int nFlag);
void clearStandbyCue();
// After a device change: the pending go-to target or position, else the Go
// and navigation buttons.
void goToPendingCueOrRefreshButtons();
// After a device change: the control thread reopens the next cues'
// media, repopulates the grid and reloads the display panels.
void reopenCuesAfterDevChange();
// ---- Used by the device maps and the opening and closing of productions.
// Derives this run's DMX enables again.
void setDMXEnabled(int nFlag);
// Forgets the level-adjust state of the previous production.
void resetLevelAdjust();

// ---- Requests of the audio file channels
// The display panels' refresh asked for by any thread.
extern int gnRefreshDispPanelCuePtr;
extern int gnRefreshDispPanelSubPtr;
extern int gnRefreshDispPanelAudPtr;
// ---- MIDI files.
bool openMidiFile(int pAudPtr);
void closeMidiFile(int pAudPtr);
void setMidiFilePosition(int pAudPtr, int nPos);
// ---- The program clock of the operation under way and the last cue started.
extern int gnLastPlayingCue;      //
// ---- Pause-all and stop-everything, the daily reset and MIDI files, as the
// status check and the control pass read them.
// Raised while stop-everything runs.
// Declared again for the callers that took them from here: the real ones
// are in playback/StatusCheck.h.
extern std::atomic<int64_t> gqTimeNow;
void endOfAud(int pAudPtr, int nNewState);
// The sequencer's mode text of a MIDI-file item ("playing", "paused", "stopped").
std::string getMidiMode(int pAudPtr);
// ---- Status check sections of the sub-cue types that come later: video and
// pictures, playlists, level changes and stop/fade/release.
struct tyStatusCheckCall;
// ---- MIDI files through the sequencer: shows a sequencer error to the user.
void displayMidiError(int nErrorCode, const std::string& sCommand, const std::string& sProcName);
// ---- Deferred-request work of later parts of run control.
// The editor window is the foreground window (refreshed by the control pass).
extern std::atomic<bool> gbEditorInFront;
// ---- What stopping, pausing, fading and loading call of the requests and of
// the earlier-cue actions, lighting and loop release.
// Blacks out the channels a lighting sub-cue set.
// ---- The program clock of the operation under way (the status check's
// gqTimeNow) and the last cue started.

// ---- What stopping, pausing, fading and loading call of the requests and of
// the earlier-cue actions, lighting and loop release.

// ---- MIDI-file items: play, pause, resume, stop (stand-ins until MIDI-file
// playback lands). playMidiFile returns 0 when the file did not start.
int playMidiFile(int pAudPtr, int bUseCas, int nCasGroupId);
void pauseMidiFile(int pAudPtr);
void resumeMidiFile(int pAudPtr);
void stopMidiFile(int pAudPtr);
// Request codes of the item procedures

// ---- Close-down closes the MCI devices of MIDI-file cues.
void closeAllMciDevices();

