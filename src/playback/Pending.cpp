#include "playback/Pending.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "model/SharedConsts.h"
#include "model/CueCommon.h"
#include "common/DisplayTexts.h"
#include "model/CueListHandler.h"
#include "ui/PreWindows.h"
#include <algorithm>
#include <cstdlib>
#include "control/Pending.h"
#include "playback/CueLoad.h"

std::atomic<bool> gbCallRefreshDispPanels{false};
void deriveSendState(int& nState, int nDevGrp, int nDevType, int bDevChgs) {
  if (!checkDevTypePresent(nDevGrp, nDevType, bDevChgs != 0))
    nState = 0;
  else if (nState == 0)
    nState = 1;
}
bool openedFilesForCue(int pCuePtr) {
  openFilesForCueIfReqd(pCuePtr);
  return true;
}

// ---- Sub-cue starters of later types: nothing is started.

// ---- Threads: no lock time-out monitor runs yet, so no wait needs exempting.
void suspendMutexLockTimeoutChecks() {}

// ---- Cue links, flags and play order. The array growth and the two flag
// rules are the ones this subsystem states.


// Until the run's enables are built, a send path is enabled while the
// production has a device of its kind, and "not required" without one.
void setMidiEnabled(int bDevChgs) { deriveSendState(gnMidiSendState, 5, 5, bDevChgs); }
void setRS232Enabled(int bDevChgs) { deriveSendState(gnRS232SendState, 5, 6, bDevChgs); }
std::atomic<bool> gbRepopulateGridReqd{false};
std::atomic<bool> gbReloadCuePanelsReqd{false};

// ---- Start states.
int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;

// ---- Used by the device maps and the opening and closing of productions.
void resetSessionOptions(int nFlag) {
  setMidiEnabled(nFlag);
  setRS232Enabled(nFlag);
  setNetworkEnabled(nFlag);
  setDMXEnabled(nFlag);
}

void clearStandbyCue() {}
void goToPendingCueOrRefreshButtons() {}
void reopenCuesAfterDevChange() {}
void setDMXEnabled(int bDevChgs) { deriveSendState(gnDMXSendState, 4, 4, bDevChgs); }
void resetLevelAdjust() {}

int gnRefreshDispPanelCuePtr = -1;
int gnRefreshDispPanelSubPtr = -1;
int gnRefreshDispPanelAudPtr = -1;
// No MIDI sequencer yet: a MIDI file is not opened.
bool openMidiFile(int) { return false; }
void closeMidiFile(int) {}
void setMidiFilePosition(int, int) {}
int gnLastPlayingCue = -1;    //
// ---- No pause-all, stop-everything, daily reset or MIDI files yet.
std::string getMidiMode(int) { return ""; }
// The later sub-cue types' sections do nothing yet.

// No sequencer is built, so it reports no error.
void displayMidiError(int, const std::string&, const std::string&) {}

// ---- Later run control: no pause-all, hotkey banks or
// set-position sub-cues yet.
std::atomic<bool> gbEditorInFront{false};

// ---- No earlier-cue actions, loop release or lighting yet: they do nothing.

int playMidiFile(int, int, int) { return 0; }
void pauseMidiFile(int) {}
void resumeMidiFile(int) {}
void stopMidiFile(int) {}

// No sequencer is built, so it reports no error.

// ---- No MCI device is opened yet.
void closeAllMciDevices() {}

