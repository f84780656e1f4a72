/*
 * Holds the storage and start values of the globals RunState.h declares.
 */
#include "playback/RunState.h"

tyPassRequest<bool> gbCallRefreshDispPanels{false};

int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;

std::atomic<bool> gbEditorInFront{false};
