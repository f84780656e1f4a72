// Least stand-ins for run-time cue control not built yet (see Pending.h).
#include "playback/Pending.h"

#include "prodfile/LifecycleSeams.h"
#include "ui/PreWindows.h"

#include <cstdlib>

void resetSessionOptions(int nFlag) {
  setMidiEnabled(nFlag);
  setRS232Enabled(nFlag);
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
void stopAll(int, int, int) {}
void clearStandbyCue() {}
void goToPendingCueOrRefreshButtons() {}
void reopenCuesAfterDevChange() {}
