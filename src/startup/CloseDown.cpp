// Close-down in its fixed order: the workers stop before any device or
// shared table is released, the preferences are written, the windows close,
// and the run state records a clean end.
#include "startup/CloseDown.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "audio/BassChanInfo.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "mainwin/Diagnostic.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/fmMain.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/Housekeeping.h"
#include "playback/MidiFile.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/ProdTimerHist.h"
#include "prodfile/SideDatabase.h"
#include "startup/CommandLine.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

int gnExitCode = 0;

namespace {

constexpr int kEditorWindow = 11;
constexpr int kLastFormWindow = 60;

// The windows that keep their place, with the key of their record and
// whether the size is kept too: as each window keeps it when it closes
// itself, so that leaving one open at close-down loses nothing.
struct tyKeptPlace {
  int nWindow;
  const char* sName;
  bool bSize;
};
constexpr tyKeptPlace kKeptPlaces[] = {
    {2, "BulkEdit", true},          {3, "CtrlSetup", false},        {4, "Controllers", false},
    {6, "ColorScheme", false},      {7, "DMXTest", false},          {8, "MemoMain", false},
    {9, "MemoPreview", false},      {10, "EditModal", false},       {13, "Export", true},
    {14, "FavFiles", false},        {15, "Find", false},            {17, "FileRename", false},
    {18, "FavFileSelector", false}, {19, "ImportCSV", true},        {20, "ImportDevs", true},
    {21, "Import", true},           {22, "LabelChange", false},     {37, "MIDITest", false},
    {39, "Options", false},         {40, "ProdFolder", false},      {41, "PrintCueList", false},
    {42, "ProdTimer", false},       {49, "TimeProfile", false},     {11, "Editor", true},
    {38, "NearEndWarning", true},   {47, "MTCDisplay", true},       {48, "TimerDisplay", true},
    {23, "Lock", false},
};

void recordPlaceIfKept(int nWindow) {
  for (const tyKeptPlace& k : kKeptPlaces)
    if (k.nWindow == nWindow) {
      tyWindowPos& r = windowPrefs(k.sName);
      if (!r.sWindowName.empty()) getFormPosition(nWindow, r, k.bSize);
      return;
    }
}

void recordMainWindowPlace() {
  if (!guiIsWindow(WMN) || gbStartingUp) return;
  getFormPosition(WMN, windowPrefs("Main"), true);
  // With the options window open the cue area is laid out for the options
  // being tried, which the close gives up: the mode in force keeps the
  // place its splitter was last dragged to.
  if (gbOptionsWindowOpen) return;
  if (gWMN.splMain1 && guiIsGadget(gWMN.splMain1))
    gaOperModeOptions[gnOperMode == 1 ? 1 : 0].nSplitterPosMain1 = guiGetGadgetState(gWMN.splMain1);
}

void deleteTempTraceFile() {
  std::error_code ec;
  if (!gsTempTraceFile.empty() && std::filesystem::exists(gsTempTraceFile, ec))
    std::filesystem::remove(gsTempTraceFile, ec);
}

}  // namespace

int doUnloadMain() {
  if (gbMainFormLoadSkipped) {
    gbClosingDown = true;
    return 0;
  }
  // A close request from a signal is not cancelled: its save question ended
  // as Cancel, which writes nothing and keeps the recovery file. A close the
  // user cancelled leaves the show's memo on show.
  const bool bCancelled = checkDataChanged(1) != 0;
  if (bCancelled && !guiTerminationSignalled()) return 0;
  WEN_closeMemoWindowsIfOpen();
  // The program ends, and changes declined for its production with it.
  if (!bCancelled) dropRecoveryFileOfProdLeft();
  gbClosingDown = true;
  saveProdTimerHistIfReqd();
  recordMainWindowPlace();
  if (gbEditorOpen && guiIsWindow(kEditorWindow)) guiHideWindow(kEditorWindow, true);
  closeDown(0, 1);
  return 1;
}

void closeDown(int closeMainWindow, int stopThreads) {
  gbClosingDown = true;
  // Held from the start: the event loop's work after this turn would
  // otherwise measure and draw the meters, poll the audio server or prime a
  // video once more, on devices and windows already let go.
  gnSMSBusyCount = 99999999;
  gbVURunning = false;
  gbPrimeVideoReqd = false;
  if (!guiIsWindow(WMN) && !gbMainWindowOpened) {
    closeLogsBeforeExit();
    std::exit(0);
  }
  WMN_setStatusField(Lang("WMN", "ClosingJIX"), 6, 0);
  blackOutBeforeCloseDown();
  if (stopThreads) stopAllTimersAndThreads();
  samInit();
  // The open-file dialog frees its preview stream itself as it ends (a close
  // request ends its wait too), and no audio plug-in is ever loaded: closing
  // the devices leaves no stream or plug-in of the audio library behind.
  closeAllDevices();
  closeAllMciDevices();
  // The video engine's play threads end here, while what they use is still
  // there; the exit frees it.
  freeXVideo();
  // With editing and options locked the file keeps the settings the lock was
  // put on with (locking writes them first): what was changed in a locked run,
  // such as the meters' peak mode, is not kept for the next start.
  if (!gbEditorAndOptionsLocked) savePreferences();
  deleteTempTraceFile();
  listImageLog();
  closeAllForms(closeMainWindow);
  mmTerminate();
  if (smsConnectionIsOpen()) closeSMSConnection();
  closeTempDatabase();
  // The computer may sleep and the display go dark by its own rules again.
  resetThreadExecutionState();
  // The libraries bound at run time: MIDI lets go of the sequencer, DMX of
  // the FTDI library.
  closeWinmm();
  freeFTD2XXLibrary();
  setRunState("C", false);
}

void closeAllForms(int closeMainWindow) {
  setMonitorPin();
  for (int n = 1; n <= kLastFormWindow; ++n) {
    if (n == WMN || !guiIsWindow(n)) continue;
    recordPlaceIfKept(n);
    jixCloseWindow(n);
  }
  if (closeMainWindow && guiIsWindow(WMN)) jixCloseWindow(WMN);
}

// A start that cannot go on is a failure: the exit code says so to scripts.
void earlyCloseDown() {
  setRunState("C", false);
  closeLogsBeforeExit();
  std::exit(JIX_EXIT_NO_DISPLAY);
}
