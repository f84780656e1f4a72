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

std::atomic<bool> gbCallRefreshDispPanels{false};
bool openedFilesForCue(int pCuePtr) {
  openFilesForCueIfReqd(pCuePtr);
  return true;
}

// ---- Sub-cue starters of later types: nothing is started.
int playSubTypeE(int, int) { return 0; }
int playSubTypeI(int, int) { return 0; }
int playSubTypeK(int, int) { return 0; }
int playSubTypeM(int, int, int) { return 0; }
int playSubTypeN(int, int) { return 0; }
int playSubTypeR(int, int) { return 0; }
int playSubTypeU(int, int) { return 0; }

// ---- Threads: no lock time-out monitor runs yet, so no wait needs exempting.
void suspendMutexLockTimeoutChecks() {}

// ---- Cue links, flags and play order. The array growth and the two flag
// rules are the ones this subsystem states.


void setMidiEnabled(int) {}
void setRS232Enabled(int) {}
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
  setDMXEnabled(nFlag);
}

void clearStandbyCue() {}
void goToPendingCueOrRefreshButtons() {}
void reopenCuesAfterDevChange() {}
void setDMXEnabled(int) {}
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
void statusCheckTimedSub(tyStatusCheckCall&) {}
void statusCheckSubPauseTimeAndEditor(tyStatusCheckCall&) {}

// No sequencer is built, so it reports no error.
void displayMidiError(int, const std::string&, const std::string&) {}

// ---- Later run control: no confirmation, pause-all, hotkey banks or
// set-position sub-cues yet.
void confirmGo(int) {}
void setWholeCueState(int pCuePtr, int nFromState, int nToState) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  tyCue& c = aCue[pCuePtr];
  if (c.nCueState == nFromState) c.nCueState = nToState;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    if (aSub[j].nSubState == nFromState) aSub[j].nSubState = nToState;
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
      if (aAud[k].nAudState == nFromState) aAud[k].nAudState = nToState;
  }
}
std::atomic<bool> gbEditorInFront{false};

// ---- No earlier-cue actions, loop release or lighting yet: they do nothing.

int playMidiFile(int, int, int) { return 0; }
void pauseMidiFile(int) {}
void resumeMidiFile(int) {}
void stopMidiFile(int) {}

// No sequencer is built, so it reports no error.

// ---- No MCI device is opened yet.
void closeAllMciDevices() {}

