// The main window's menu commands and keyboard-shortcut functions, each
// carried to the routine that does its work, and the few small commands
// that only the main window's menus give.
#include "mainwin/WindowEventHandler.h"

#include <string>

#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/MenuItems.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmOptions.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/Diagnostic.h"
#include "mainwin/FileCommands.h"
#include "mainwin/Meters.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ShowWindows.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmFind.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/fmPrintCueList.h"

namespace {

constexpr int WMN_mnuHotkeyBank_0 = 96;
constexpr int WMN_mnuHotkeyBank_12 = 108;
constexpr int kOptionsWindow = 39;
constexpr int kFirstShortcutFunction = 307;
constexpr int kLastShortcutFunction = 424;
// The support forum the Help menu opens.
constexpr const char* kSupportForumAddress = "https://forum.jixplay.org/";

// A navigation command moves the cue list: the grid keeps the operator's place.
void navigate(void (*pfnMove)()) {
  gbHoldGridWindow = true;
  pfnMove();
}

void createDiagnosticFileFromMenu() {
  std::string sTried;
  const std::string sFile = createDiagnosticFile("", 0, 0, 0, 0, "", &sTried);
  unstickSplashWindow();
  // Asked for from the menu, a file that could not be written is said so.
  if (sFile.empty())
    jixMessageRequester("JIX 11", LangWithParams("Requesters", "CreateError", sTried), GUI_MB_OK | GUI_MB_ICONERROR);
  else
    jixMessageRequester("JIX 11", LangWithParams("WMN", "DiagFileCreated", sFile), GUI_MB_OK);
  guiSetActiveWindow(WMN);
}

// The save-settings commands write the production file, which stays as it
// is while editing is locked (a menu built before the lock still holds them).
void unlessLocked(void (*pfnSave)()) {
  if (!gbEditorAndOptionsLocked) pfnSave();
}

void exitFromMenu() {
  // The same way out as a close of the window.
  WMN_Form_Unload();
}

// One command: the ids it covers, the routine it reaches (for the log and
// the tests) and how it is run.
struct tyMenuCommand {
  int nFirstId;
  int nLastId;
  const char* sTarget;
  void (*pfnRun)(int nId);
};

void stopAllFromMenu() {
  gqTimeNow = sysMilliseconds();
  stopEverything(-1, 1, 1);
}

const tyMenuCommand kMenuCommands[] = {
    {WMN_mnuCurrInfo, WMN_mnuCurrInfo, "WMN_mnuCurrInfo_Click", [](int) { WMN_mnuCurrInfo_Click(); }},
    {WMN_mnuDiagFile, WMN_mnuDiagFile, "createDiagnosticFile", [](int) { createDiagnosticFileFromMenu(); }},
    {WMN_mnuEditor, WMN_mnuEditor, "WMN_callEditor",
     [](int) {
       WMN_callEditor();
       WET_refreshTBSButtons();
       WET_refreshMiscButtons();
     }},
    {WMN_mnuFavFiles, WMN_mnuFavFiles, "WFF_Form_Show",
     [](int) {
       WFF_setupFavFilesForm(WMN, 1);
       WFF_Form_Show(WMN, 1, 0);
     }},
    {WMN_mnuFileExit, WMN_mnuFileExit, "doUnloadMain", [](int) { exitFromMenu(); }},
    {WMN_mnuFileNew, WMN_mnuFileNew, "WMN_processFileNew", [](int) { WMN_processFileNew(); }},
    {WMN_mnuFileOpen, WMN_mnuFileOpen, "WMN_FileOpen_Click", [](int) { WMN_FileOpen_Click(); }},
    {WMN_mnuFilePrint, WMN_mnuFilePrint, "WPR_Form_Show", [](int) { WPR_Form_Show(WMN, 1); }},
    {WMN_mnuGo, WMN_mnuGo, "goClicked", [](int) { goClicked(true); }},
    {WMN_mnuHelpAbout, WMN_mnuHelpAbout, "WAB_Form_Show", [](int) { WAB_Form_Show(WMN); }},
    {WMN_mnuHelpCheckForUpdates, WMN_mnuHelpCheckForUpdates, "WUP_Form_Show", [](int) { WUP_Form_Show(WMN); }},
    {WMN_mnuHelpClearDTMAInds, WMN_mnuHelpClearDTMAInds, "WMN_mnuHelpClearDTMAInds_Click",
     [](int) { WMN_mnuHelpClearDTMAInds_Click(); }},
    {WMN_mnuHelpContents, WMN_mnuHelpContents, "displayHelpContents", [](int) { displayHelpContents(); }},
    {WMN_mnuHelpForums, WMN_mnuHelpForums, "OpenURL", [](int) { OpenURL(kSupportForumAddress); }},
    {WMN_mnuMastFaderReset, WMN_mnuMastFaderReset, "resetMasterFader", [](int) { resetMasterFader(); }},
    {WMN_mnuMastFaderSave, WMN_mnuMastFaderSave, "WMN_mnuMastVolSave_Click",
     [](int) { unlessLocked(WMN_mnuMastVolSave_Click); }},
    {WMN_mnuMtrsFaders, WMN_mnuMtrsFaders, "WMN_mnuMtrsFaders_Click", [](int) { WMN_mnuMtrsFaders_Click(); }},
    {WMN_mnuMtrsPeakAuto, WMN_mnuMtrsPeakAuto, "WMN_mnuMtrsPeakVarious_Click",
     [](int nId) { WMN_mnuMtrsPeakVarious_Click(nId); }},
    {WMN_mnuMtrsPeakHold, WMN_mnuMtrsPeakOff, "WMN_mnuMtrsPeakVarious_Click",
     [](int nId) { WMN_mnuMtrsPeakVarious_Click(nId); }},
    {WMN_mnuMtrsPeakReset, WMN_mnuMtrsPeakReset, "WMN_mnuMtrsPeakReset_Click",
     [](int) { WMN_mnuMtrsPeakReset_Click(); }},
    {WMN_mnuMtrsVUFFTBar, WMN_mnuMtrsVUFFTGraph, "WMN_mnuMtrsVUVarious_Click",
     [](int nId) { WMN_mnuMtrsVUVarious_Click(nId); }},
    {WMN_mnuMtrsVULevels, WMN_mnuMtrsVUWave, "WMN_mnuMtrsVUVarious_Click",
     [](int nId) { WMN_mnuMtrsVUVarious_Click(nId); }},
    {WMN_mnuNavBack, WMN_mnuNavBack, "WMN_PrevCue", [](int) { navigate(WMN_PrevCue); }},
    {WMN_mnuNavEnd, WMN_mnuNavEnd, "WMN_EndCue", [](int) { navigate(WMN_EndCue); }},
    {WMN_mnuNavFind, WMN_mnuNavFind, "WFI_Form_Show", [](int) { WFI_Form_Show(1, WMN); }},
    {WMN_mnuNavNext, WMN_mnuNavNext, "WMN_NextCue", [](int) { navigate(WMN_NextCue); }},
    {WMN_mnuNavTop, WMN_mnuNavTop, "WMN_TopCue", [](int) { navigate(WMN_TopCue); }},
    {WMN_mnuOptions, WMN_mnuOptions, "WMN_mnuOptions_Click", [](int) { WMN_mnuOptions_Click(); }},
    {WMN_mnuPauseAll, WMN_mnuPauseAll, "WMN_processPauseResumeAll", [](int) { WMN_processPauseResumeAll(); }},
    {WMN_mnuRecentFile_0, WMN_mnuRecentFile_9, "openRecentFile",
     [](int nId) { openRecentFile(nId - WMN_mnuRecentFile_0 + 1); }},
    {WMN_mnuSave, WMN_mnuSave, "WMN_mnuSave_Click", [](int) { WMN_mnuSave_Click(); }},
    {WMN_mnuSaveAs, WMN_mnuSaveAs, "WMN_mnuSaveAs_Click", [](int) { WMN_mnuSaveAs_Click(); }},
    // The save-file pop-up's own number comes only from the save shortcut.
    {WMN_mnuSaveFile, WMN_mnuSaveFile, "WMN_mnuSave_Click", [](int) { WMN_mnuSave_Click(); }},
    {WMN_mnuSaveReason, WMN_mnuSaveReason, "displayReasonsForSave", [](int) { displayReasonsForSave(); }},
    {WMN_mnuSaveSettingsAllCues, WMN_mnuSaveSettingsAllCues, "WMN_mnuSaveSettingsAllCues_Click",
     [](int) { unlessLocked(WMN_mnuSaveSettingsAllCues_Click); }},
    {WMN_mnuSaveSettingsCue_00, WMN_mnuSaveSettingsCue_19, "WMN_mnuSaveSettingsCue_Click",
     [](int nId) {
       if (!gbEditorAndOptionsLocked) WMN_mnuSaveSettingsCue_Click(nId - WMN_mnuSaveSettingsCue_00);
     }},
    {WMN_mnuStandbyGo, WMN_mnuStandbyGo, "standbyGoClicked", [](int) { standbyGoClicked(); }},
    {WMN_mnuStopAll, WMN_mnuStopAll, "stopEverything", [](int) { stopAllFromMenu(); }},
    {WMN_mnuTimeProfile, WMN_mnuTimeProfile, "WTP_Form_Show", [](int) { WTP_Form_Show(1, WMN); }},
    {WMN_mnuVUMedium, WMN_mnuVUWide, "WMN_mnuVUWidth_Click", [](int nId) { WMN_mnuVUWidth_Click(nId); }},
    {WMN_mnuHotkeyBank_0, WMN_mnuHotkeyBank_12, "WMN_mnuHBSelect_Click",
     [](int nId) { WMN_mnuHBSelect_Click(nId - WMN_mnuHotkeyBank_0); }},
    {kFirstShortcutFunction, kLastShortcutFunction, "WMN_processShortcut", [](int nId) { WMN_processShortcut(nId); }},
};

const tyMenuCommand* findMenuCommand(int nMenuId) {
  for (const tyMenuCommand& c : kMenuCommands)
    if (nMenuId >= c.nFirstId && nMenuId <= c.nLastId) return &c;
  return nullptr;
}

}  // namespace

const char* WMN_menuCommandTarget(int nMenuId) {
  const tyMenuCommand* c = findMenuCommand(nMenuId);
  return c ? c->sTarget : nullptr;
}

bool WMN_processMenuCommand(int nMenuId) {
  logKeyEvent("WMN_EventHandler", "gnEventMenu=" + std::to_string(nMenuId) + " (" + decodeMenuItem(nMenuId) + ")");
  const tyMenuCommand* c = findMenuCommand(nMenuId);
  if (!c) return false;
  c->pfnRun(nMenuId);
  return true;
}

void WMN_mnuHBSelect_Click(int nBank) {
  if (nBank >= 1 && nBank <= gnLastHotkeyBank) {
    if (guiIsMenu(WMN_mnuNavigate) && guiGetMenuItemState(WMN_mnuNavigate, WMN_mnuHotkeyBank_0 + nBank)) nBank = 0;
  } else {
    nBank = 0;
  }
  setHotkeyBank(nBank);
}

void WMN_mnuOptions_Click() {
  setMouseCursorBusy();
  // The focus warning stays quiet while the options window has the focus;
  // the window's close gives the watch back.
  focusWatchRestForOptions();
  WOP_Form_Show(1, WMN, 0);
  if (!guiIsWindow(kOptionsWindow)) {
    // No window opened: nothing will give the cursor and the watch back.
    focusWatchBackAfterOptions();
    setMouseCursorNormal();
  }
}

void WMN_callEditor() {
  if (gbEditorAndOptionsLocked) return;
  const tyMyGrid* g = gnGrdCues ? MyGrid_Record(gnGrdCues) : nullptr;
  if (g && g->nSelRow >= 1) {
    // A selected row: the editor takes the highlighted cue, else that row's.
    callEditor(-1);
  } else if (g && g->nCurRow >= 1 && g->nCurRow <= g->nLastRow) {
    callEditor(getCuePtrForGridRow(g->nCurRow - 1));
  } else {
    callEditor(-1);
  }
}

void WMN_mnuMtrsPeakReset_Click() {
  resetPeaks(false);
  if (!gbVURunning) drawVUDisplay();
  if (gWMN.txtDummy && guiIsGadget(gWMN.txtDummy)) guiSetActiveGadget(gWMN.txtDummy);
}
