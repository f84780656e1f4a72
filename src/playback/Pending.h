#pragma once
// Stand-ins for the cue run control, the main-thread request queue, run-time
// cue control, the worker threads and the status check (not built yet). Each
// is the least that keeps its call at its place; when this subsystem lands,
// its own definition replaces the entry here (delete the entry, keep the call).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The clock value of the pass (it was a stand-in here; its callers keep
// finding it through this file).
#include "playback/StatusCheck.h"

// ---- Deferred requests to the main thread.
int samAddRequest(const std::string& sCallerLabel, int nRequest, int nParam1 = 0,
                  float fParam2 = 0.0f, int nParam3 = 0, const std::string& sParam4 = "",
                  int64_t qNotBefore = 0, int nParam5 = 0, int nCuePtr = -1,
                  bool bMoveNotBefore = true, bool bExactMatch = false, int64_t qParam6 = 0);
// Until the queue exists, a caller (or a test) may take the requests here:
// the code with the two integer parameters, or the code with the caller's
// name and the first three parameters.
extern std::function<void(int nRequest, int nParam1, int nParam3)> gfnSamAddRequest;
extern std::function<void(const std::string& sCallerLabel, int nRequest, int nParam1, float fParam2,
                          int nParam3)>
    gfnSamAddRequestFull;
void samInit();

// ---- Worker threads: the lock time-out monitor and power management.
// Exempts the current mutex waits from the lock time-out monitor.
void suspendMutexLockTimeoutChecks();
void applyThreadExecutionState();

// ---- Cue links, flags and play order.
void checkMaxCue(int nCount);
void loadHotkeyArray();
// The text of a hotkey key index 0 to 47.
std::string hotkeyIndexToText(int nIndex);
void generatePlayOrder(int nSubPtr, bool bSetDescr);
void setLinksForCue(int pCuePtr);
void setLinksForAudsWithinSubsForCue(int pCuePtr);
void setMidiEnabled(int n);
void setRS232Enabled(int n);
// Requests to the control thread after the production header was restored.
extern std::atomic<bool> gbRepopulateGridReqd;
extern std::atomic<bool> gbReloadCuePanelsReqd;

// ---- Start states, time-based cues.
// The standby cue (gnStandbyCue of Threads.h) under the media layer's name.
extern int& gnStandbyCuePtr;
extern int gnPLTestSubPtr;
extern int gnCtrlThreadCueMarkerA;  // idle 0
extern int gnCtrlThreadCueMarkerB;  // idle -1
extern int gnResetTODDay;  // day of the month of the last daily reset
void setTimeBasedCues(int nCuePtr);
void openNextCues();

// ---- Session options, the fatal report and what a device change asks of
// run control.
// Derives this run's enables of MIDI, serial, network and DMX control from
// the production's devices (0: the live production).
void resetSessionOptions(int nFlag);


// The fatal error report: shows what failed and ends the program.
[[noreturn]] void displayFatalErrorAndExit(const std::string& sProcName, const std::string& sMessage,
                                           const std::string& sDetail);
void clearStandbyCue();
// After a device change: the pending go-to target or position, else the Go
// and navigation buttons.
void goToPendingCueOrRefreshButtons();
// After a device change: the control thread reopens the next cues'
// media, repopulates the grid and reloads the display panels.
void reopenCuesAfterDevChange();
// ---- Used by the device maps and the opening and closing of productions.
void resetSessionOptions(int nFlag);
// Derives this run's DMX enables again.
void setDMXEnabled(int nFlag);
// Forgets the level-adjust state of the previous production.
void resetLevelAdjust();

// ---- Requests of the audio file channels (stand-ins until cueplay lands them).
constexpr int JIX_SAM_CHANNEL_SLIDE = 1003;
constexpr int JIX_SAM_LOAD_GRID_ROW = 1020;
// The display panels' refresh asked for by any thread.
extern int gnRefreshDispPanelCuePtr;
extern int gnRefreshDispPanelSubPtr;
extern int gnRefreshDispPanelAudPtr;
extern std::atomic<bool> gbCallRefreshDispPanels;
// ---- MIDI files.
bool openMidiFile(int pAudPtr);
void closeMidiFile(int pAudPtr);
void setMidiFilePosition(int pAudPtr, int nPos);
// ---- Pause-all and stop-everything, the daily reset and MIDI files, as the
// status check and the control pass read them.
// Raised by pause-all: no countdown advances.
extern bool gbGlobalPause;
// Raised while stop-everything runs.
extern bool gbStoppingEverything;
// The control pass watches for the daily reset.
extern bool gbDailyResetArmed;
// The sequencer's mode text of a MIDI-file item ("playing", "paused", "stopped").
std::string getMidiMode(int pAudPtr);
// MIDI-file repositionings in progress.
extern int gnPositioningMidi;
// ---- Status check sections of the sub-cue types that come later: video and
// pictures, playlists, level changes, timed sub-cues (timecode, memo, call,
// lighting, control send) with the editor display, and stop/fade/release.
struct tyStatusCheckCall;
void statusCheckVidPicItem(tyStatusCheckCall& rCall);
void statusCheckPlaylistItem(tyStatusCheckCall& rCall);
void statusCheckLevelChangeSub(tyStatusCheckCall& rCall);
void statusCheckTimedSub(tyStatusCheckCall& rCall);
void statusCheckStopFadeSub(tyStatusCheckCall& rCall);
void statusCheckSubPauseTimeAndEditor(tyStatusCheckCall& rCall);
// ---- The program clock of the operation under way and the last cue started.
extern int gnLastPlayingCue;      // stand-in until control lands it
// ---- MIDI files through the sequencer: shows a sequencer error to the user.
void displayMidiError(int nErrorCode, const std::string& sCommand, const std::string& sProcName);

// ---- MIDI-file items: play, pause, resume, stop (stand-ins until MIDI-file
// playback lands). playMidiFile returns 0 when the file did not start.
int playMidiFile(int pAudPtr, int bUseCas, int nCasGroupId);
void pauseMidiFile(int pAudPtr);
void resumeMidiFile(int pAudPtr);
void stopMidiFile(int pAudPtr);
// The time of an items sub-cue's items not played yet (playlists).
void calcPLUnplayedFilesTime(int pSubPtr);
// Request codes of the item procedures (stand-ins until cueplay lands them).
constexpr int JIX_SAM_REWIND_AUD = 1037;
constexpr int JIX_SAM_STOP_AUD = 1047;
constexpr int JIX_SAM_REPOS_AUDS = 2004;

// ---- The program clock of the operation under way (the status check's
// gqTimeNow) and the last cue started.
#include "playback/StatusCheck.h"
extern int gnLastPlayingCue;      // stand-in until control lands it
