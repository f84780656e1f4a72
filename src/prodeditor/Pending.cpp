/*
 * Defines the editor's shared device pointer and audio-test flag, both starting idle.
 */
#include "prodeditor/Pending.h"

int gnCurrVidAudDevMapDevPtr = -1;
bool gbVidAudTestRunning = false;
