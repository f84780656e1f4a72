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
int playSubTypeG(int pSubPtr, int bStartedInEditor);
int playSubTypeJ(int pSubPtr, int bStartedInEditor);
int playSubTypeL(int pSubPtr, int bStartedInEditor);
int playSubTypeP(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nStartAtAudNo);
int playSubTypeQ(int pSubPtr, int bStartedInEditor);
int playSubTypeS(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nToggleState);
int playSubTypeT(int pSubPtr, int bStartedInEditor);

// ---- Switches the cues nFirstCue to nLastCue (-1: nFirstCue alone) on
// (bEnable 1) or off for this run.
void EnableDisableCues(int bEnable, int nFirstCue, int nLastCue);

// ---- Worker threads: the lock time-out monitor and power management.
// Exempts the current mutex waits from the lock time-out monitor.
void suspendMutexLockTimeoutChecks();
void applyThreadExecutionState();

// ---- Cue links, flags and play order.
void checkMaxCue(int nCount);
void generatePlayOrder(int nSubPtr, bool bSetDescr);
void setLinksForCue(int pCuePtr);
void setLinksForAudsWithinSubsForCue(int pCuePtr);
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
extern int gnResetTODDay;  // day of the month of the last daily reset
void setTimeBasedCues(int nCuePtr);
void openNextCues();
// Opens the media of the cues that follow (the pre-opening); returns 0.
int openNextCues(int pFirstCuePtr, int pLastCuePtr, int pLastCuePtrIfGoTo, int bNoActivityChecks,
                 int bCallSetCueToGo, int pForceCuePtr, int bScreensChanged);
// The total play time of an items sub-cue (playlists).
void calcPLTotalTime(int pSubPtr);
// Item link sets: clears the links of the cue's items.
void clearLinksForCue(int pCuePtr);
// Carries out a production-timer action for a cue.
void processProdTimerAction(int nAction, int nFlag, int pCuePtr);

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
// Raised by pause-all: no countdown advances.
extern bool gbGlobalPause;
// Raised while stop-everything runs: no cue starts meanwhile.
extern std::atomic<bool> gbStoppingEverything;
// Raised while stop-everything runs.
// Declared again for the callers that took them from here: the real ones
// are in playback/StatusCheck.h.
extern std::atomic<int64_t> gqTimeNow;
void endOfAud(int pAudPtr, int nNewState);
// The control pass watches for the daily reset.
extern bool gbDailyResetArmed;
// The sequencer's mode text of a MIDI-file item ("playing", "paused", "stopped").
std::string getMidiMode(int pAudPtr);
// ---- Status check sections of the sub-cue types that come later: video and
// pictures, playlists, level changes and stop/fade/release.
struct tyStatusCheckCall;
void statusCheckVidPicItem(tyStatusCheckCall& rCall);
void statusCheckPlaylistItem(tyStatusCheckCall& rCall);
void statusCheckLevelChangeSub(tyStatusCheckCall& rCall);
void statusCheckStopFadeSub(tyStatusCheckCall& rCall);
// ---- MIDI files through the sequencer: shows a sequencer error to the user.
void displayMidiError(int nErrorCode, const std::string& sCommand, const std::string& sProcName);
// ---- Deferred-request work of later parts of run control.
// The editor window is the foreground window (refreshed by the control pass).
extern std::atomic<bool> gbEditorInFront;
// Pausing and resuming everything.
void pauseAll();
void resumeAll();
// The set-position sub-cue's repositioning of a cue.
void reposCue(int pCuePtr, int nPos);
// The time still to play of an items sub-cue (playlists, timelines).
void calcPLUnplayedFilesTime(int pSubPtr);
// ---- What stopping, pausing, fading and loading call of the requests and of
// the earlier-cue actions, lighting and loop release.
// Acts on every cue before nBeforeCue (the stop/fade/release actions).
void stopAllEarlierCues(int nBeforeCue, const std::string& sSubTypes, bool bNoGridUpdate, bool bFlag4, bool bFlag5,
                        bool bFlag6, int nSkipCuePtr, bool bFlag8, bool bFlag9, bool bFlag10,
                        bool bIncludeHibernating);
// Lets a looping sub-cue's items run on to their ends.
void releaseSubLoop(int pSubPtr);
// Blacks out the channels a lighting sub-cue set.
// ---- The program clock of the operation under way (the status check's
// gqTimeNow) and the last cue started.

// ---- What stopping, pausing, fading and loading call of the requests and of
// the earlier-cue actions, lighting and loop release.
// Acts on every cue before nBeforeCue (the stop/fade/release actions).
void stopAllEarlierCues(int nBeforeCue, const std::string& sSubTypes, bool bNoGridUpdate, bool bFlag4, bool bFlag5,
                        bool bFlag6, int nSkipCuePtr, bool bFlag8, bool bFlag9, bool bFlag10,
                        bool bIncludeHibernating);

// ---- MIDI-file items: play, pause, resume, stop (stand-ins until MIDI-file
// playback lands). playMidiFile returns 0 when the file did not start.
int playMidiFile(int pAudPtr, int bUseCas, int nCasGroupId);
void pauseMidiFile(int pAudPtr);
void resumeMidiFile(int pAudPtr);
void stopMidiFile(int pAudPtr);
// Request codes of the item procedures

// ---- Close-down closes the MCI devices of MIDI-file cues.
void closeAllMciDevices();

// ---- Stopping everything. Until the whole stop is built (the
// control thread brought to rest, the queue emptied, the devices restarted,
// the list repositioned) the stand-in stops every cue and refreshes the Go
// and navigation buttons, and says in the log what it leaves out.
void stopEverything(int pCuePtr, int bFullReset, int bResumeControlThread);
// The production timer that the production-timer actions keep (state 0
// stopped, 1 running, 2 paused); it stays stopped until they are built.
struct tyProdTimer {
  int nState = 0;
  int64_t qStartTime = 0;
  int64_t qTotalPausedTime = 0;
  bool bRedraw = false;
};
extern tyProdTimer grProdTimer;
