#include "control/Pending.h"
#include <algorithm>
#include "model/CueCommon.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>
#include "common/Labels.h"
#include "platform/net/Net.h"
#include "common/StringUtils.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "common/Labels.h"
#include "playback/Pending.h"
#include "platform/net/Net.h"

// No sequencer exists yet: every command is taken as carried out.

// ---- No remote app, MIDI or network yet.
int gnMidiSendState = 0;
int gnNetworkSendState = 0;

// The texts by the actions' file keywords until the network control is built.

bool gbInputInProgress = false;

// ---- No outside control input acts yet.
std::atomic<bool> gbExternalControlAction{false};
