#pragma once
// Stand-ins for the cue run control, the main-thread request queue, run-time
// cue control, the worker threads and the status check (not built yet). Each
// is the least that keeps its call at its place; when this subsystem lands,
// its own definition replaces the entry here (delete the entry, keep the call).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// ---- Stop-everything is in progress: no cue starts meanwhile.
extern std::atomic<bool> gbStoppingEverything;

// ---- The control thread's call flags, turned into deferred requests at the
// end of its pass; any thread raises them. stand-in until control lands it.
extern std::atomic<int> gnCallOpenNextCues;  // cue after which to pre-open, 0 none
extern std::atomic<bool> gbCallPopulateGrid;
extern std::atomic<bool> gbCallLoadDispPanels;
extern std::atomic<bool> gbCallSetGoButton;
extern std::atomic<bool> gbCallSetNavigateButtons;
extern std::atomic<bool> gbCallRefreshDispPanels;

// ---- The starters of the sub-cue types that a later issue builds. Each
// returns 1 when it started the sub-cue; until then none starts anything.
int playSubTypeE(int pSubPtr, int bStartedInEditor);
int playSubTypeG(int pSubPtr, int bStartedInEditor);
int playSubTypeI(int pSubPtr, int bStartedInEditor);
int playSubTypeJ(int pSubPtr, int bStartedInEditor);
int playSubTypeK(int pSubPtr, int bStartedInEditor);
int playSubTypeL(int pSubPtr, int bStartedInEditor);
int playSubTypeM(int pSubPtr, int bStartedInEditor, int nCtrlSendItemNo);
int playSubTypeN(int pSubPtr, int bStartedInEditor);
int playSubTypeP(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nStartAtAudNo);
int playSubTypeQ(int pSubPtr, int bStartedInEditor);
int playSubTypeR(int pSubPtr, int bStartedInEditor);
int playSubTypeS(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nToggleState);
int playSubTypeT(int pSubPtr, int bStartedInEditor);
int playSubTypeU(int pSubPtr, int bStartedInEditor);
void casInit();

// ---- Worker threads: the thread assertion and thread control.
void assertThreadProc(int nThreadNo, const std::string& sProcName);
// Exempts the current mutex waits from the lock time-out monitor.
void suspendMutexLockTimeoutChecks();
void waitForCueStatusChecksToEnd(int nLimitMs);
void suspendAThreadAndWait(int nThreadId, int nPollMs, int nLimitMs);
void resumeAThread(int nThreadId);
void applyThreadExecutionState();

// ---- Cue links, flags and play order.
void checkMaxCue(int nCount);
void setNonLinearCueFlags();
void setGoOkIfExclPlaying(int pCuePtr);
void loadHotkeyArray();
// The text of a hotkey key index 0 to 47.
std::string hotkeyIndexToText(int nIndex);
void generatePlayOrder(int nSubPtr, bool bSetDescr);
void setAudDescrsForAorP(int pSubPtr, int nFlag);
void setLinksForCue(int pCuePtr);
void setLinksForAudsWithinSubsForCue(int pCuePtr);
void setCueBassDevsAndMidiPortNos();
void setMidiEnabled(int n);
void setRS232Enabled(int n);
// Sub-cue lengths and item positions.
int getSubLength(int pSubPtr, bool bPrimaryFile);
void calcCuePosition(int pAudPtr);
// Requests to the control thread after the production header was restored.
extern std::atomic<bool> gbRepopulateGridReqd;
extern std::atomic<bool> gbReloadCuePanelsReqd;

// ---- Go state, start states, time-based cues.
extern bool gbGoInProgress;
extern bool gbGoPending;
extern int gnRowToGo;
extern int gnStandbyCuePtr;
extern int gnPLTestSubPtr;
extern int gnCtrlThreadCueMarkerA;  // idle 0
extern int gnCtrlThreadCueMarkerB;  // idle -1
extern int gnNonLinearGoToCueA;
extern int gnNonLinearGoToCueB;
extern int gnResetTODDay;  // day of the month of the last daily reset
void GoToCue(int nCuePtr, int nFlag1, int nFlag2);
int getFirstEnabledCue();
void setInitCueStates(int nCuePtr, int a, int b, int c, int d);
void setTimeBasedCues(int nCuePtr);
void setDelayHideInds();
void openNextCues();

// ---- Session options, the fatal report and what a device change asks of
// run control.
// Derives this run's enables of MIDI, serial, network and DMX control from
// the production's devices (0: the live production).
void resetSessionOptions(int nFlag);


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
// ---- Used by the device maps and the opening and closing of productions.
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
