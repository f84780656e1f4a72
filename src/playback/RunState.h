#pragma once
#include <atomic>

#include "playback/WorkerThreads.h"

// The display panels' refresh flag under the name the request queue uses.
extern tyPassRequest<bool> gbCallRefreshDispPanels;


// ---- Start states.
extern int gnPLTestSubPtr;
extern int gnCtrlThreadCueMarkerA;  // idle 0
extern int gnCtrlThreadCueMarkerB;  // idle -1

// The editor window is the foreground window (refreshed by the control pass).
extern std::atomic<bool> gbEditorInFront;
