#include "playback/Pending.h"

#include "control/Pending.h"
#include "model/CueCommon.h"
#include "playback/CueLoad.h"

std::atomic<bool> gbCallRefreshDispPanels{false};
int gnRefreshDispPanelCuePtr = -1;
int gnRefreshDispPanelSubPtr = -1;
int gnRefreshDispPanelAudPtr = -1;

// No lock time-out monitor runs yet, so no wait needs exempting.
void suspendMutexLockTimeoutChecks() {}

void deriveSendState(int& nState, int nDevGrp, int nDevType, int bDevChgs) {
  if (!checkDevTypePresent(nDevGrp, nDevType, bDevChgs != 0))
    nState = 0;
  else if (nState == 0)
    nState = 1;
}

// Until the run's enables are built, a send path is enabled while the
// production has a device of its kind, and "not required" without one.
void setMidiEnabled(int bDevChgs) { deriveSendState(gnMidiSendState, 5, 5, bDevChgs); }
void setRS232Enabled(int bDevChgs) {
  deriveSendState(gnRS232InState, 7, 10, bDevChgs);
  deriveSendState(gnRS232SendState, 5, 6, bDevChgs);
}
void setDMXEnabled(int bDevChgs) { deriveSendState(gnDMXSendState, 4, 4, bDevChgs); }

void resetSessionOptions(int nFlag) {
  setMidiEnabled(nFlag);
  setRS232Enabled(nFlag);
  setNetworkEnabled(nFlag);
  setDMXEnabled(nFlag);
}

std::atomic<bool> gbRepopulateGridReqd{false};
std::atomic<bool> gbReloadCuePanelsReqd{false};

int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;
int gnLastPlayingCue = -1;
void clearStandbyCue() {}

void goToPendingCueOrRefreshButtons() {}
void reopenCuesAfterDevChange() {}
void resetLevelAdjust() {}

std::atomic<bool> gbEditorInFront{false};

// No MIDI sequencer yet: a MIDI file is not opened and does not play.
bool openMidiFile(int) { return false; }
void closeMidiFile(int) {}
void setMidiFilePosition(int, int) {}
int playMidiFile(int, int, int) { return 0; }
void pauseMidiFile(int) {}
void resumeMidiFile(int) {}
void stopMidiFile(int) {}
std::string getMidiMode(int) { return ""; }
// No sequencer is built, so it reports no error.
void displayMidiError(int, const std::string&, const std::string&) {}
// No MCI device is opened yet.
void closeAllMciDevices() {}
