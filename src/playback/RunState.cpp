#include "playback/RunState.h"

tyPassRequest<bool> gbCallRefreshDispPanels{false};

std::atomic<bool> gbRepopulateGridReqd{false};
std::atomic<bool> gbReloadCuePanelsReqd{false};

int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;

std::atomic<bool> gbEditorInFront{false};
