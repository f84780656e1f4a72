// The splash window and the start-up continuation that runs while it shows.
// The whole continuation runs on the main thread before the event loop
// exists, so the splash is painted by letting the window system run between
// the steps (showSplashNow); the events that arrive meanwhile are kept, in
// their order, for the event loop.
#include "startup/Splash.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "audio/VUDisplay.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/Diagnostic.h"
#include "mainwin/FileCommands.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/SliderControl.h"
#include "mainwin/ToolBar.h"
#include "mainwin/fmMain.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/MutexMonitor.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartOptions.h"
#include "startup/StartUp.h"
#include "startup/StartUpPhases.h"
#include "common/StringUtils.h"
#include "ui/IconSets.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

bool gbStartUpBlocksInput = true;
bool gbMayOpenMostRecentFile = true;
bool gbDialogShownWhileLoading = false;
bool gbSplashCloseAtOnce = false;
bool gbSplashShowing = false;
int64_t gqSplashPrimedTime = 0;
int64_t gqSplashLastDotTime = 0;
std::string gsSplashStatusText;
std::string gsExtraAudioPatterns;
std::string gsExtraAudioFilter;
std::string gsSupportAddress = "support@jixplay.org";

namespace {

int gnSplashCanvas = 0;

// Places on the canvas, in units of 96 DPI.
constexpr int kWidth = 637;
constexpr int kRuleY = 291;
constexpr int kVersionY = 296;
constexpr int kHeight = 316;
struct tyBox {
  int x, y, w, h;
};
constexpr tyBox kTitleBox{12, 176, 613, 40};
constexpr tyBox kStatusBox{12, 220, 613, 20};
constexpr tyBox kDevMapBox{12, 246, 300, 40};
constexpr tyBox kTimeProfileBox{325, 246, 300, 40};

// Fonts of the numbered set: bold 12 pt, 10 pt, bold 9 pt, 8 pt.
constexpr int kTitleFont = 14, kStatusFont = 11, kCaptionFont = 9, kSmallFont = 1;

constexpr int kBackColor = 0x100808;   // the dark of the picture's floor
constexpr int kTextColor = 0xF0F0F0;
constexpr int kRuleColor = 0x807070;
constexpr int kVersionColor = 0xBEF0FF;

constexpr int kSplashTimer = 1;
constexpr int kTimerMs = 100;

int sx(int n) { return int(std::lround(n * _ScaleDPI_X_)); }
int sy(int n) { return int(std::lround(n * _ScaleDPI_Y_)); }

bool canvasReady() { return gnSplashCanvas && guiIsGadget(gnSplashCanvas); }

// A window just shown is painted only once the display has exposed it. The
// start-up step that follows may keep the main thread busy for long, so the
// splash's first showing waits (a little at most) for the display first;
// once is enough, as a splash covered by another window is never exposed.
bool gbSplashSeenOnDisplay = false;

void waitForSplashOnDisplay() {
  if (gbSplashSeenOnDisplay || !guiStarted() || !guiIsMainThread() || guiWindowHidden(WSP)) return;
  gbSplashSeenOnDisplay = true;
  std::vector<tyGuiEvent> kept;
  tyGuiEvent ev;
  const auto tUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!guiWindowExposed(WSP) && std::chrono::steady_clock::now() < tUntil)
    if (guiWaitEvent(10, ev) != GUI_EVENT_NONE) kept.push_back(ev);
  for (const tyGuiEvent& e : kept) guiPostEvent(e);
}

void showSplashNow() {
  if (!guiIsWindow(WSP)) return;
  waitForSplashOnDisplay();
  repaintWindowsNow();
}

void drawCaptionAndName(const tyBox& b, const std::string& sCaption, const std::string& sName) {
  const int nHalf = b.h / 2;
  WSP_drawText(b.x, b.y, b.w, nHalf, sCaption, kCaptionFont, false, true);
  WSP_drawText(b.x, b.y + nHalf, b.w, b.h - nHalf, sName, kSmallFont, false, true);
}

std::string versionText() { return " JIX 11.5.3 (x86) "; }

// The unclean-run check: "I" left behind means the previous start never
// finished initialising; "R" a run that did not close down, reported when
// the mutex monitor wrote a diagnostic file for it.
void checkPreviousRunState() {
  const bool bWasOpen = gbPrefsOpen;
  const std::string sPrevGroup = gsPrefsGroup;
  if (!bWasOpen && !openPrefsFile(true)) return;
  iniSelectGroup("Init");
  const std::string sRunState = iniReadString("RunState", "C");
  const long long nSession = iniReadLong("SessionId", 0);
  if (bWasOpen) iniSelectGroup(sPrevGroup);
  else closePrefsFile();
  if (sRunState == "I") gbMayOpenMostRecentFile = false;
  if (sRunState == "R" && nSession > 0) {
    const std::string sFile = findDiagnosticFileForSessionId(nSession);
    if (!sFile.empty()) {
      const std::string sName = getFileNamePart(sFile);
      const std::string sFolder = sFile.substr(0, sFile.size() - sName.size());
      unstickSplashWindow();
      jixMessageRequester("JIX 11",
                          "The previous run of JIX did not close down properly and a diagnostic file was "
                          "automatically created.\n\nIf you need JIX support to investigate the cause, please email "
                          "the file \"" + sName + "\"\n from the folder \"" + sFolder + "\"\n to " +
                              gsSupportAddress + ", together with an explanation of how the program failed.",
                          MB_OK | MB_ICONWARNING);
    }
  }
  setRunState("I", false);
}

// Audio plug-ins add file patterns of their formats. The audio library
// loads no plug-in file (FFmpeg decodes every format); the formats beyond
// its own come as plug-ins built into it.
void loadAudioPlugins() { loadAudioPluginFormats(); }

// The splash waits while the engine is still settling after a load.
bool engineBusy() {
  return gbStartingUp || gbReloadDispPanelsReqd || gnSamPendingCount > 0 || gbCallLoadDispPanels.load() ||
         gnCallOpenNextCues.load() != 0;
}

}  // namespace

void repaintWindowsNow() {
  if (!guiStarted() || !guiIsMainThread()) return;
  std::vector<tyGuiEvent> kept;
  tyGuiEvent ev;
  for (int round = 0; round < 3; ++round)
    while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) kept.push_back(ev);
  for (const tyGuiEvent& e : kept) guiPostEvent(e);
}

void createfmSplash() {
  if (!guiStarted() || guiIsWindow(WSP)) return;
  // The splash has nothing to type into: a key pressed while it shows goes
  // to the window the user works in (the main window, once it is shown),
  // not to the splash.
  const int nFlags = GUI_WINDOW_BORDERLESS | GUI_WINDOW_SCREEN_CENTERED | GUI_WINDOW_INVISIBLE | GUI_WINDOW_NO_FOCUS;
  if (!guiOpenWindow(WSP, 0, 0, sx(kWidth), sy(kHeight), "JIX 11", nFlags)) return;
  gbSplashSeenOnDisplay = false;
  registerWindow(WSP, "WSP(fmSplash)", 0);
  guiSetWindowColor(WSP, kBackColor);
  gnSplashCanvas = jixCanvasGadget(0, 0, sx(kWidth), sy(kHeight), 0, "cvsSplash");
}

void WSP_drawSplash() {
  if (!canvasReady() || !guiStartDrawingCanvas(gnSplashCanvas)) return;
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), kBackColor);
  if (gnSplashImage && guiIsImage(gnSplashImage)) guiDrawImage(gnSplashImage, 0, 0);
  guiLine(0, sy(kRuleY), guiOutputWidth(), sy(kRuleY), kRuleColor);
  jixDrawingFont(kSmallFont);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  const std::string sVersion = versionText();
  const int nRight = guiOutputWidth() - 2 * guiEdgeWidth();
  guiDrawText(nRight - guiTextWidth(sVersion), sy(kVersionY), sVersion, kVersionColor);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

void WSP_drawText(int x, int y, int nWidth, int nHeight, const std::string& sText, int nFont, bool bTransparent,
                  bool bCentred) {
  if (!canvasReady() || !guiStartDrawingCanvas(gnSplashCanvas)) return;
  x = sx(x), y = sy(y), nWidth = sx(nWidth), nHeight = sy(nHeight);
  if (!bTransparent) guiBox(x, y, nWidth, nHeight, kBackColor);
  jixDrawingFont(nFont);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  const int nTextWidth = guiTextWidth(sText);
  const int nLeft = bCentred && nTextWidth < nWidth ? x + (nWidth - nTextWidth) / 2 : x;
  guiDrawText(nLeft, y, sText, kTextColor);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

void WSP_wrapTextLeft(int x, int y, int nWidth, int nHeight, const std::string& sText, int nFont,
                      bool bTransparent) {
  if (!canvasReady() || !guiStartDrawingCanvas(gnSplashCanvas)) return;
  x = sx(x), y = sy(y), nWidth = sx(nWidth), nHeight = sy(nHeight);
  if (!bTransparent) guiBox(x, y, nWidth, nHeight, kBackColor);
  jixDrawingFont(nFont);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  WrapTextLeft(x, y, sText, nWidth, kTextColor, kBackColor);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

void WSP_setTitle(const std::string& sTitle) {
  WSP_wrapTextLeft(kTitleBox.x, kTitleBox.y, kTitleBox.w, kTitleBox.h, sTitle + " ", kTitleFont, false);
  showSplashNow();
}

void WSP_setStatusText(const std::string& sText) {
  gsSplashStatusText = sText;
  WSP_drawText(kStatusBox.x, kStatusBox.y, kStatusBox.w, kStatusBox.h, sText, kStatusFont, false, false);
  showSplashNow();
}

void WSP_setDevMap(const std::string& sDevMapName) {
  drawCaptionAndName(kDevMapBox, Lang("WSP", "lblDevMap"), sDevMapName);
  showSplashNow();
}

void WSP_setTimeProfile(const std::string& sTimeProfile) {
  drawCaptionAndName(kTimeProfileBox, Lang("WSP", "lblTimeProfile"), sTimeProfile);
  showSplashNow();
}

void WSP_Form_Load() {
  if (!guiIsWindow(WSP)) createfmSplash();
  gbSplashShowing = guiIsWindow(WSP);
  WSP_drawSplash();
  if (!gbStartingUp) {
    if (guiIsWindow(WSP)) guiHideWindow(WSP, false);
  } else {
    if (guiIsWindow(WSP)) guiHideWindow(WSP, false);
    WSP_setStatusText(Lang("WSP", "Initializing"));
    gbMayOpenMostRecentFile = !grSpecialStart.bDoNotOpenMRF;
    gsSessionId = std::to_string(gnStartDate);
    checkPreviousRunState();
    loadPrefsPart1();
    setFileTypeList();
    showSplashNow();
    WSP_continueLoadingA();
  }
  if (gbDialogShownWhileLoading) gbSplashCloseAtOnce = true;
}

int WSP_continueLoadingA() {
  gbSplashSticky = false;
  // The program folder holds no libraries to look for: a failed change of
  // folder leaves the current one.
  const int changed = chdir(gsAppPath.c_str());
  (void)changed;
  setMouseCursorBusy();
  loadAudioPlugins();
  setRecoveryFilePath();
  initialisePart1A();
  showSplashNow();
  initialisePart1B();
  showSplashNow();
  WSP_continueLoadingB();
  return 1;
}

void WSP_continueLoadingB() {
  gbRecoveryInUse = false;
  if (sysFileExists(gsRecoveryFile)) {
    gbRecoveryInUse = getRecoveryFileInfo();
    // Answered, the file is this run's to keep or to drop; a question ended
    // by a close request was not answered, and the file stays for the next start.
    if (grRecoveryInfo.bOffer && !guiTerminationSignalled()) takeUpRecoveryFile();
  }
  loadPrefsPart2();
  loadGlobalColorScheme(WMN_currentDisplayOptions().sColorScheme);
  WSP_primeSplash();
  // The production opened at start, the command line's among them, goes to
  // the top of the recent files as every later one does.
  keepRecentFiles();
  openMostRecentFile();
  showSplashNow();
  WMN_Form_Load();
  // The main window starts the guard times afresh: a recovered production is
  // a change all the same, whose recovery file follows once edits rest.
  if (gbRecoveryInUse) gqLastChangeTime = sysMilliseconds();
  setGoButtonTip();
  gnCallOpenNextCues.store(1);
  gbCallLoadDispPanels.store(true);
  setCueToGo(1, -1);
  gbCallSetNavigateButtons.store(true);
  if (gbRecoveryInUse && grRecoveryInfo.fMasterLevel >= 0.0f) {
    setMasterFaderSliderValue(levelToSliderValue(grRecoveryInfo.fMasterLevel, 1.0f), true);
    setMasterFader(grRecoveryInfo.fMasterLevel, false);
    setAllInputGains(false);
    setAllLiveEQ();
  }
  gbStartUpBlocksInput = false;
  startMutexMonitor();
  createOrResumeAThread(JIX_THREAD_CONTROL);
}

void WSP_primeSplash() {
  if (!guiIsWindow(WSP)) return;
  WSP_setTitle(grProd.sTitle);
  WSP_setStatusText(Lang("WSP", "Loading") + "...");
  if (!gsCurrTimeProfile.empty()) WSP_setTimeProfile(gsCurrTimeProfile);
  guiHideWindow(WSP, false);
  gbSplashSticky = true;
  if (!gbDoTrace) setWindowSticky(WSP, 1);
  gqSplashPrimedTime = sysMilliseconds();
  gqSplashLastDotTime = gqSplashPrimedTime;
  guiAddWindowTimer(WSP, kSplashTimer, kTimerMs);
  showSplashNow();
}

void WSP_tmrSplash_Timer() {
  // A box up (a device binding's or the load's own question) keeps the
  // splash as it is: the main window is not brought up beside the box.
  if (gbMappingDevs || gbModalDisplayed) return;
  if (!gbSplashCloseAtOnce && engineBusy()) {
    const int64_t now = sysMilliseconds();
    if (now - gqSplashLastDotTime >= 1000) {
      WSP_setStatusText(gsSplashStatusText + ".");
      gqSplashLastDotTime = now;
    }
    return;
  }
  guiRemoveWindowTimer(WSP, kSplashTimer);
  if (guiIsWindow(WSP)) setWindowSticky(WSP, 0);
  gbSplashSticky = false;
  if (!gbMainWindowOpened) WMN_Form_Load();
  setMouseCursorNormal();
  // Any cue of the production, the last one too (often the one just added).
  if (gbRecoveryInUse && grRecoveryInfo.nEditCuePtr > 0 && grRecoveryInfo.nEditCuePtr <= gnLastCue)
    askForEditor(grRecoveryInfo.nEditCuePtr);
  gbRecoveryInUse = false;
  if (countReasonsForSave() == 0) gbFocusWatchArmed = true;
  WSP_Form_Unload();
  if (!gbChgDevMapReqd && !gbEditorOpen && gbMainWindowOpened) {
    guiSetActiveWindow(WMN);
    focusMainDummyField();
  }
}

void WSP_Form_Unload() {
  gbSplashCloseAtOnce = false;
  gbDialogShownWhileLoading = false;
  if (gbStartingUp) return;
  if (guiIsWindow(WSP)) guiCloseWindow(WSP);
  gnSplashCanvas = 0;
  gbSplashShowing = false;
}

void WSP_EventHandler(const tyGuiEvent& ev) {
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) WSP_Form_Unload();
  else if (ev.kind == GUI_EVENT_TIMER && ev.timer == kSplashTimer) WSP_tmrSplash_Timer();
}
