#pragma once
#include <atomic>

#include "playback/WorkerThreads.h"

// The display panels' refresh flag under the name the request queue uses.
extern tyPassRequest<bool> gbCallRefreshDispPanels;

// ---- Worker threads: the lock time-out monitor.
// Exempts the current mutex waits from the lock time-out monitor.
void suspendMutexLockTimeoutChecks();

// Requests to the control thread after the production header was restored.
extern std::atomic<bool> gbRepopulateGridReqd;
extern std::atomic<bool> gbReloadCuePanelsReqd;

// ---- Start states.
extern int gnPLTestSubPtr;
extern int gnCtrlThreadCueMarkerA;  // idle 0
extern int gnCtrlThreadCueMarkerB;  // idle -1
extern int gnLastPlayingCue;
void clearStandbyCue();

// ---- What a device change asks of run control.
// After a device change: the pending go-to target or position, else the Go
// and navigation buttons.
void goToPendingCueOrRefreshButtons();
// Forgets the level-adjust state of the previous production.
void resetLevelAdjust();

// The editor window is the foreground window (refreshed by the control pass).
extern std::atomic<bool> gbEditorInFront;
