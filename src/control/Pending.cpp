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

int openInputsForSMS(int pAudPtr) {
  logKeyEvent("openInputsForSMS", "not available yet: the inputs of item " + std::to_string(pAudPtr) +
                                      " would be opened on the audio server");
  return -2;
}
int openFileForSMS(int) { return -2; }
void setSyncPChanListForAud(int) {}
int gnSMSSyncPointCount = 0;
void checkSMSSyncPoints() {}
// No sequencer exists yet: every command is taken as carried out.

// ---- No remote app, MIDI, network or audio server yet.
int gnMidiSendState = 0;
int gnNetworkSendState = 0;
void setSyncPChanListForCue(int) {}

void removeSMSSyncPoint(int, int) {}
void setSMSLoopEnd(int) {}
void setGainCommandStringsForInputs(int) {}

// The texts by the actions' file keywords until the network control is built.

bool gbInputInProgress = false;

// ---- No sync points on the audio server yet.
int setSMSSyncPoint(int, int, int, const std::string&, int) { return -1; }

// ---- No outside control input acts yet.
std::atomic<bool> gbExternalControlAction{false};
