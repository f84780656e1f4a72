#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>
#include <functional>
#include <mutex>

#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RemoteApp.h"  // gnRAIStatus, flagRemoteAppChange

// ---- DMX lighting and DMX input (built: the chief header).
#include "control/DMX.h"

// ---- Control surfaces: the master fader.
extern bool gbCtrlHoldsMasterFader;

// ---- Audio server client (built: the chief header).
#include "control/SMSControl.h"

// ---- Used by the device maps and the opening and closing of productions.
struct tyProd;

// The control surface is brought to its start state after its ports open;
// the faders window is closed with the production and told when the device
// map file was written.
#include "control/CtrlSurface.h"

// ---- Serial ports, their send strings and serial cue control; network
// send strings.
#include "control/NetworkSend.h"
#include "control/RS232.h"

// ---- The device test monitor: while it is open, cue-control input is
// listed there instead of carried out.
#include "control/fmMidiTest.h"

// ---- The network control table and connections.
#include "control/Network.h"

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

