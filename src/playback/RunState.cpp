#include "playback/RunState.h"

tyPassRequest<bool> gbCallRefreshDispPanels{false};

// The program runs no lock time-out monitor, so no wait needs exempting.
void suspendMutexLockTimeoutChecks() {}

std::atomic<bool> gbRepopulateGridReqd{false};
std::atomic<bool> gbReloadCuePanelsReqd{false};

int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;

std::atomic<bool> gbEditorInFront{false};
