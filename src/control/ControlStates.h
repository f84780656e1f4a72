#pragma once
#include <atomic>

// The send states of the control-send paths, as for DMX.
extern int gnMidiSendState;
extern int gnNetworkSendState;

// ---- Raised by MIDI and DMX cue control while they carry out a
// command, so that the cue-list moves do not take the keyboard focus.
extern bool gbInputInProgress;

// ---- Raised while an outside control input (MIDI, network, DMX) carries
// out its action: the cue grid then keeps away from the keyboard focus. Set
// on the input's own thread (the network thread for network commands).
extern std::atomic<bool> gbExternalControlAction;
