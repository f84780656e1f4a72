/*
 * Defines the shared control flags, all starting idle; only the flag that input threads raise is
 * atomic.
 */
#include "control/ControlStates.h"

int gnMidiSendState = 0;
int gnNetworkSendState = 0;

bool gbInputInProgress = false;

std::atomic<bool> gbExternalControlAction{false};
