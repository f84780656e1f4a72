// Stand-ins for run control, requests, threads and the status check (see
// Pending.h).
#include "playback/Pending.h"

#include "model/CueCommon.h"
#include "common/DisplayTexts.h"
#include "model/CueListHandler.h"
#include "ui/PreWindows.h"

#include <cstdlib>

// ---- Deferred requests: no queue yet; a hook may take them.
std::function<void(int, int, int)> gfnSamAddRequest;
std::function<void(const std::string&, int, int, float, int)> gfnSamAddRequestFull;

int samAddRequest(const std::string& sCallerLabel, int nRequest, int nParam1, float fParam2,
                  int nParam3, const std::string&, int64_t, int, int, bool, bool, int64_t) {
  if (gfnSamAddRequest) gfnSamAddRequest(nRequest, nParam1, nParam3);
  if (gfnSamAddRequestFull) gfnSamAddRequestFull(sCallerLabel, nRequest, nParam1, fParam2, nParam3);
  return 1;
}
void samInit() {}

// ---- Threads: no lock time-out monitor runs yet, so no wait needs exempting.
void suspendMutexLockTimeoutChecks() {}
void applyThreadExecutionState() {}

// ---- Cue links, flags and play order. The array growth and the two flag
// rules are the ones this subsystem states.
void checkMaxCue(int nCount) {
  if (nCount + 5 >= aCue.size()) aCue.ensureSize(nCount + 25 + 1);
}
void loadHotkeyArray() {}

std::string hotkeyIndexToText(int nIndex) {
  if (nIndex >= 0 && nIndex <= 35) return std::string(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890"[nIndex]);
  if (nIndex >= 36 && nIndex <= 47) return "F" + std::to_string(nIndex - 35);
  return "";
}

// The play order is not built; the order stays the file order.
void generatePlayOrder(int, bool) {}
void setLinksForCue(int) {}
void setLinksForAudsWithinSubsForCue(int) {}
void setMidiEnabled(int) {}
void setRS232Enabled(int) {}
std::atomic<bool> gbRepopulateGridReqd{false};
std::atomic<bool> gbReloadCuePanelsReqd{false};

// ---- Start states.
int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;
int gnResetTODDay = 0;
void setTimeBasedCues(int) {}
void openNextCues() {}

// ---- Used by the device maps and the opening and closing of productions.
void resetSessionOptions(int nFlag) {
  setMidiEnabled(nFlag);
  setRS232Enabled(nFlag);
  setDMXEnabled(nFlag);
}

// The least report: the message box and the end of the program, through the
// same exit as the toolkit's error report (tests replace it).
void displayFatalErrorAndExit(const std::string& sProcName, const std::string& sMessage, const std::string& sDetail) {
  std::string s = "A program error was detected:\n\nError Message:  " + sMessage + "\nProcedure: " + sProcName;
  if (!sDetail.empty()) s += "\n" + sDetail;
  jixMessageRequester("JIX 11", s, MB_ICONERROR);
  gpfnJixErrorExit(1);
  std::_Exit(1);
}
void clearStandbyCue() {}
void goToPendingCueOrRefreshButtons() {}
void reopenCuesAfterDevChange() {}
void setDMXEnabled(int) {}
void resetLevelAdjust() {}

int gnRefreshDispPanelCuePtr = -1;
int gnRefreshDispPanelSubPtr = -1;
int gnRefreshDispPanelAudPtr = -1;
std::atomic<bool> gbCallRefreshDispPanels{false};
// No MIDI sequencer yet: a MIDI file is not opened.
bool openMidiFile(int) { return false; }
void closeMidiFile(int) {}
void setMidiFilePosition(int, int) {}
// ---- No pause-all, stop-everything, daily reset or MIDI files yet.
bool gbGlobalPause = false;
bool gbStoppingEverything = false;
bool gbDailyResetArmed = false;
std::string getMidiMode(int) { return ""; }
int gnPositioningMidi = 0;
// The later sub-cue types' sections do nothing yet.
void statusCheckVidPicItem(tyStatusCheckCall&) {}
void statusCheckPlaylistItem(tyStatusCheckCall&) {}
void statusCheckLevelChangeSub(tyStatusCheckCall&) {}
void statusCheckTimedSub(tyStatusCheckCall&) {}
void statusCheckStopFadeSub(tyStatusCheckCall&) {}
void statusCheckSubPauseTimeAndEditor(tyStatusCheckCall&) {}
int gnLastPlayingCue = -1;    // stand-in until control lands it
// No sequencer is built, so it reports no error.
void displayMidiError(int, const std::string&, const std::string&) {}

int playMidiFile(int, int, int) { return 0; }
void pauseMidiFile(int) {}
void resumeMidiFile(int) {}
void stopMidiFile(int) {}
void calcPLUnplayedFilesTime(int) {}

