#include "startup/StartUp.h"

extern const char kJixBuildDateTime[];
extern const int kJixBuildDate;
extern const unsigned char kJixProgramIcon[];
extern const std::size_t kJixProgramIconSize;

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/BassChanInfo.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/TextNum.h"
#include "common/common.h"
#include "control/DMX.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "startup/CommandLine.h"
#include "startup/FatalError.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "mainwin/CueGrid.h"
#include "platform/net/Net.h"

std::string gsCommandLineFile;

namespace {

// Any fixed 13 characters, the same in every copy, then "JIX 11".
const char* const kInstanceName = "Q7XK2M9RB4TZ0JIX 11";

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Creates the folder and any missing folder above it (on a first run even the
// XDG base folder may be missing). The outcome is not checked: later writes
// fail on their own.
void makeFolder(const std::string& path) {
  for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1)) {
    std::string upTo = path.substr(0, p);
    if (!FolderExists(upTo)) sysCreateFolder(upTo);
  }
  if (!FolderExists(path)) sysCreateFolder(path);
}

// Qt's abort text names a reinstall as the fix, which it never is here.
[[noreturn]] void windowSystemFailed(const std::string&) {
  std::fprintf(stderr, "jixplay: the window system could not be started "
                       "(set QT_QPA_PLATFORM=offscreen to run without windows)\n");
  std::fflush(stderr);
  std::_Exit(JIX_EXIT_NO_DISPLAY);
}

std::string programName(int argc, char** argv) {
  std::string name = argc > 0 && argv[0] ? argv[0] : "";
  name = name.substr(name.find_last_of('/') + 1);
  return name.empty() ? std::string("jixplay") : name;
}

// Help and version are answered before any window exists; -1 to go on.
int answerInformationOptions(int argc, char** argv) {
  const tyCommandLine cl = parseCommandLine(argc, argv);
  if (cl.nAction == CMDLINE_RUN) return -1;
  const std::string name = programName(argc, argv);
  const std::string text = cl.nAction == CMDLINE_HELP ? commandLineUsage(name) : commandLineVersion();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? JIX_EXIT_OK : JIX_EXIT_NO_DISPLAY;
}

// A session without a runtime folder of the user's own (a login by su, a
// service, a container) gets a private one in the user's cache folder, for
// the single-instance lock and for the window system, which would otherwise
// make a stand-in under a fixed name in the shared temporary folder. The
// programs a show starts inherit it as the user's runtime folder.
void provideRuntimeFolder() {
  if (!sysRuntimeDir().empty()) return;
  const std::string folder = sysCacheHome() + "Orvane/runtime";
  if (sysMakePrivateFolder(folder)) setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

bool startWindowSystem(int& argc, char** argv) {
  const std::string problem = guiDisplayProblem(argc, argv);
  if (!problem.empty()) {
    std::fprintf(stderr, "jixplay: %s (is a display server running there, and may this user use it? "
                         "Set QT_QPA_PLATFORM=offscreen to run without windows)\n", problem.c_str());
    return false;
  }
  if (!guiStartOrFail(argc, argv, windowSystemFailed)) {
    std::fprintf(stderr, "jixplay: the window system could not be started\n");
    return false;
  }
  guiSetProgramIcon(kJixProgramIcon, kJixProgramIconSize);
  letGoOfCueListInModalWaits();
  return true;
}

// The box of a fault's report, shown by a fresh start of the program for the
// copy that faulted (installGeneralErrorHandler): the window system and the
// box, nothing else. The report is on standard error already.
int showFaultReportBox(char* sProgram, const char* sReport) {
  int argc = 1;
  char* argv[] = {sProgram, nullptr};
  if (!startWindowSystem(argc, argv)) return JIX_EXIT_NO_DISPLAY;
  guiMessageBox(0, "JIX 11", sReport, GUI_MB_OK | GUI_MB_ALREADY_SAID);
  guiStop();
  return JIX_EXIT_OK;
}

// The refused copy says so and ends with its own exit code; a close request
// also closes its box.
[[noreturn]] void refuseSecondCopy() {
  jixMessageRequester("JIX 11", Lang("Init", "AlreadyRunning"), MB_ICONERROR);
  guiStop();
  std::exit(JIX_EXIT_ALREADY_RUNNING);
}

void initialiseGlobalsAndLibraries() {
  initGlobals();
  installGeneralErrorHandler(true);
  registerLanguages();
  // The video-capture kit of the other platform has no Linux build: its
  // availability stays false and the other video paths serve.
  gbFTD2XXAvailable = loadFTD2XXLibrary();
  gbXVideoAvailable = bindXVideoLibrary();
}

}  // namespace

// The video-driver defaults that the video-driver preferences read later
// override; the renderer numbers are those of the renderer codec.
void setVideoDriverDefaults() {
  grVideoDriver.nDShowVideoRenderer = 9;  // VMR-9 windowless
  gnXVDefaultRenderer = 14;               // what "XV_Default" stands for
  grVideoDriver.nTVGVideoRenderer = 0;    // automatic selection
  grVideoDriver.bTVGUse2DDrawingForImages = true;
}

void beginTimePeriod() {
  if (sysACLineStatus() != 1) return;
  gnTimePeriod = sysTimerMinPeriodMs();
  if (gnTimePeriod > 0) sysBeginTimePeriod(gnTimePeriod);
}

void endTimePeriod() {
  if (gnTimePeriod > 0) sysEndTimePeriod(gnTimePeriod);
}

bool isAlreadyRunning() { return !sysAcquireSingleInstance(kInstanceName); }

void loadChosenLanguage() {
  const std::string sCode = chosenLanguageCode();
  LoadLanguage("ENUS", 0);
  if (sCode != "ENUS") LoadLanguage(sCode, 0);
  loadCommonText();
  // Numbers and the toolkit's own windows (its file, colour and print
  // dialogs, the buttons of message boxes) as the language's readers write.
  gsDecimalMarker = std::string(1, decimalMarkerOfLanguage(sCode));
  if (guiStarted()) guiUseToolkitLanguage(localeOfLanguage(sCode));
}

void initialisePart0A() {
  getOSVersion();
  gsAppDataPath = defaultAppDataFolder();
  makeFolder(gsAppDataPath);
  gsDefFontName = "Tahoma";
  gnDefFontSize = 8;
  gdFontScale = 1.0;
  loadPrefsPreSpecialStart();
  setUpGENFonts();
  setUpWMNFonts(0);
  setUpCUEFonts(0);
  setUpWOPFonts();
  gnGap5 = int(std::lround(5 * _ScaleDPI_X_));
  gnGap8 = int(std::lround(8 * _ScaleDPI_X_));
  gnRowHeight21 = int(std::lround(21 * _ScaleDPI_Y_));
  loadChosenLanguage();
  setVideoDriverDefaults();
  initCuePanels(4);
}

void initialisePart0B() {
  grBuild.sBuildDateTime = kJixBuildDateTime;
  grBuild.nBuildDate = kJixBuildDate;
  gnAboutColour = 0 | (169 << 8) | (166 << 16);  // red 0, green 169, blue 166
  if (isAlreadyRunning()) refuseSecondCopy();
  gqStartTime = sysMilliseconds();
  gqStatusBaseTime = gqStartTime;
  tySysDateTime now = sysLocalDateTime();
  gnStartDate = sysDateTimeSeconds();
  std::string date = std::to_string(now.year) + "/" + twoDigits(now.month) + "/" + twoDigits(now.day);
  gsStartDateTime = date + " " + twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);
  gsStartStamp = std::to_string(now.year) + "-" + twoDigits(now.month) + "-" + twoDigits(now.day) + "_" +
                 twoDigits(now.hour) + twoDigits(now.minute) + twoDigits(now.second);
  gbNetworkAvailable = netInit();  // false when sockets cannot be made
  gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  gpReceiveBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  gsMyDocumentsPath = SHGetKnownFolderPath(FOLDERID_Documents, 0, 0);
  gsMyDocumentsFolder = getLastPathComponent(gsMyDocumentsPath);
  if (gbDoTrace || gbDoSMSLog) openTraceLog();
  if (gbDoSQLLog) openSQLLog();
  loadCommonText();
  gsMinDBLevel = singleToString1(-75.0f);
  gfMinLevel = dbStringToLevel(gsMinDBLevel);
  gfMinLevelPt = gfMinLevel;
  gsZeroDBLevel = singleToString1(0.0f);
  gfZeroDBLevel = dbStringToLevel(gsZeroDBLevel);
  gsPlusZeroDBLevel = "+" + gsZeroDBLevel;
  gfPlusZeroDBLevel = dbStringToLevel(gsPlusZeroDBLevel);
  gfPlus12DBLevel = dbStringToLevel(singleToString1(12.0f));
  setIndependantDefaults();
  gsAppPath = sysProgramDir();
  gsTempFolderPath = sysTempDir();
  gsStateFolderPath = sysStateHome() + "Orvane/";
  gsCacheFolderPath = sysCacheHome() + "Orvane/";
  gsRuntimeFolderPath = sysRuntimeDir().empty() ? std::string() : sysRuntimeDir() + "Orvane/";
  gsDevMapsPath = gsAppDataPath + "DevMaps/";
  makeFolder(gsDevMapsPath);
  std::string common = SHGetKnownFolderPath(FOLDERID_ProgramData, 0, 0);
  gsCommonAppDataPath = common + "Orvane/";
  makeFolder(gsCommonAppDataPath);
  setPrefOperModeDefaults();
  loadPrefsPart0();
  obtainSplitterSeparatorSizes();
  obtainPanelContentOffsets();
  initHotkeyKeyTable();
  catchSplashScreenImages();
  loadCursors();
}

int jixMain(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], JIX_FAULT_REPORT_BOX_OPTION) == 0) return showFaultReportBox(argv[0], argv[2]);
  try {
    sysIgnoreBrokenPipes();
    // A close request from the session or the terminal waits until the event
    // loop runs, so one sent at any moment of start-up also closes down.
    guiWatchTerminationSignals(WMN);
    const int answered = answerInformationOptions(argc, argv);
    if (answered >= 0) return answered;
    provideRuntimeFolder();
    if (!startWindowSystem(argc, argv)) return JIX_EXIT_NO_DISPLAY;
    guiWatchTerminationSignals(WMN);  // now the event loop can take them
    // The window system has taken its own options out: what is left that
    // looks like an option is refused, as a file name it would only fail.
    const tyCommandLine cl = parseCommandLine(argc, argv);
    const std::string complaint = commandLineComplaint(cl, programName(argc, argv));
    std::fwrite(complaint.data(), 1, complaint.size(), stderr);
    if (!cl.sUnknownOption.empty()) {
      guiStop();
      return JIX_EXIT_USAGE;
    }
    initialiseGlobalsAndLibraries();
    setThreadNo(JIX_THREAD_MAIN);
    gbUseBASS = true;
    gbUseSMS = false;
    gsCommandLineFile = commandLinePath(cl.sFile);
    beginTimePeriod();
    initialisePart0A();
    loadPrefsFavFiles();
    // Asked of the window system, which is up by now: the keyboard's state
    // is the display's, not the process's.
    if (guiKeyDown(0x10) && !WSS_Form_Show()) {
      endTimePeriod();
      guiStop();
      return 0;
    }
    initialisePart0B();
    WSP_Form_Load();
    handleWindowEvents();
    endTimePeriod();
    guiStop();
  } catch (const JixProgramError& e) {
    reportProgramError(e);
  }
  return 0;
}
