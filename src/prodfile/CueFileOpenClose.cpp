// The production's life around its reading: which production opens at
// start, closing it and clearing the records to the empty default
// production (with its device map), reopening it after its files were
// collected elsewhere, showing a loaded production in the main window, and a
// file name made from a title.
#include <cstdio>

#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmDMXTest.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "editor/fmEditQM.h"
#include "platform/audio/JixAudio.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "model/CueCommon.h"
#include "audio/DeviceState.h"
#include "video/Blender.h"
#include "video/MonitorManager.h"
#include "video/mmedia2.h"
#include "editor/EditorShared.h"
#include "prodeditor/fmEditProd.h"
#include "prodfile/ChangeState.h"
#include "model/ProdTree.h"
#include "platform/sys/Sys.h"
#include "playback/sam.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "startup/StartUp.h"
#include "startup/StartUpPhases.h"
#include "ui/SaveState.h"

namespace {

std::string trimmedText(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The production named at start: the recovery file, the command-line file,
// or the most recent one when the user allows it and it still exists.
std::string startUpProduction() {
  if (gbRecoveryInUse) {
    gqLastChangeTime = sysMilliseconds();  // a new recovery file follows
    return gsRecoveryFile;
  }
  if (!gsCommandLineFile.empty()) return gsCommandLineFile;
  if (gbMayOpenMostRecentFile && gnRecentFileCount > 0 && sysFileExists(gaRecentFiles[1])) return gaRecentFiles[1];
  return "";
}

// The empty production's header: the defaults with one stereo output.
void makeDefaultProd() {
  grProd = grProdDef;
  const std::string defDev = Lang("Init", "DefAudioDev");
  if (!defDev.empty()) {
    tyAudioLogicalDev& a = grProd.aAudioLogicalDevs[0];
    a.sLogicalDev = defDev;
    a.nDevType = 0;
    a.nNumChans = 2;
    a.bAutoInclude = true;
    a.nDevId = ++gnLastDevId;
  }
  grProd.nProdRef = ++gnNextProdId;
  grProd.sProdId = newProdId();
  grProd.nNodeKey = newNodeKey();
}

void setEndOfListCue() {
  gnCueEnd = gnLastCue + 1;
  aCue.ensureSize(gnCueEnd + 1);
  aCue[gnCueEnd] = grCueDef;
}

int todayDayOfMonth() { return sysLocalDateTime().day; }

// Says on the program's error output which production start-up opened, with
// its device map and the physical device of each audio output.
void reportProductionOpened() {
  if (gsCueFile.empty()) {
    // A production named but refused says why, also on the terminal.
    if (gsLoadRefusal.empty()) std::fprintf(stderr, "jixplay: no production opened\n");
    else std::fprintf(stderr, "jixplay: no production opened: %s\n", gsLoadRefusal.c_str());
    std::fprintf(stderr, "jixplay: to open one, use the Open button (or File > Open), or name its file when "
                         "starting: jixplay <production file>\n");
    return;
  }
  std::string outputs;
  const int map = grProd.nDevMapPtr;
  if (map >= 0 && map <= gnLastDevMap)
    for (int d = gaDevMap[map].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size()); d = gaDev[d].nNextDevIndex)
      if (gaDev[d].bExists && gaDev[d].nDevGrp == 1 && !gaDev[d].sLogicalDev.empty())
        outputs += (outputs.empty() ? "" : ", ") + gaDev[d].sLogicalDev + " on '" + gaDev[d].sPhysicalDev + "'" +
                   (gaDev[d].bIgnoreDevThisRun ? " (ignored this run)" : "");
  std::fprintf(stderr, "jixplay: opened production %s with device map '%s'; audio outputs: %s\n", gsCueFile.c_str(),
               grProd.sDevMapName.c_str(), outputs.empty() ? "none" : outputs.c_str());
}

}  // namespace

void openMostRecentFile() {
  assertThreadProc(JIX_THREAD_MAIN, "openMostRecentFile");
  gsCueFile = startUpProduction();
  gsCueFolder = cfv::folderOf(gsCueFile);
  gbRecoveredUnsaved = gbRecoveryInUse;
  gbNewDevMapFile = false;
  gbGraphDataChanged = false;
  gbImageDataChanged = false;
  gbCuesImported = false;
  clearCtrlSurfaceSaveMarks();
  loadCueFile();
  reportProductionOpened();
}

void closeCueFile() {
  gbCloseCueFileReqd = false;
  // The editor left open goes with the production, and so does a MIDI
  // capture armed in it: the port's next message is the show's again.
  WQM_endMidiCaptureIfArmed();
  closeAllDevices();
  clearProdLogicalDevs();
  freeLogoImages();
  gbSettingsChanged = false;
  gbRecoveredUnsaved = false;
  gbNewDevMapFile = false;
  gbGraphDataChanged = false;
  gbImageDataChanged = false;
  gbCuesImported = false;
  clearCtrlSurfaceSaveMarks();
  setUnsavedChanges(0);
  setFileSave(false);
  clearCueFile();
  gsMainWindowTitle = grProd.sTitle;
  setFileSave(false);
  setMainThreadRequest(JIX_MTR_CLEAR_VU);
  setMainThreadRequest(JIX_MTR_HOTKEY_LIST);
  setMainThreadRequest(JIX_MTR_REFRESH_GRID);
  // The control thread asks for the reload, which hides the old
  // production's panels whatever else changes with the new one.
  gbReloadDispPanelsReqd = true;
  gbCallLoadDispPanels = true;
  setCueToGo(1, -1);
  gbCallSetNavigateButtons = true;
  gbEditorOpen = false;
}

void clearCueFile() {
  if (gfnClearCueFile) gfnClearCueFile();  // lets a caller see when the records are cleared
  WFL_closeIfOpen();
  stopFileLoadsForProductionChange();
  WCN_closeForProductionChange();
  WDT_closeForProductionChange();
  clearArrayCueForMTC();
  initProd();
  flagRemoteAppChange(1);  // the empty production is a production changed

  gsCueFile.clear();
  gsCueFolder.clear();
  gsDefaultMediaFolder = grGeneralOptions.sInitDir;
  gaMissingFile.clear();
  gbFilesRelocated = false;
  gbNeedsCurrFormatSave = false;
  gbCloseCueFileReqd = false;
  // A review of the devices asked by the production cleared goes with it:
  // left standing, the next production (a new one made in the editor while
  // the review was open) would open no cue's media until the editor closed.
  gbShowAudioDevsTab = false;
  gbDevChgsRequired = false;
  gbProdPropertiesReqd = false;
  freeLogoImages();

  makeDefaultProd();
  setEndOfListCue();

  grProdTimer = tyProdTimer{};
  gnHighlightedCue = -1;
  setCuePtrs(1);
  gnLastResetDay = todayDayOfMonth();
  setTimeBasedCues(-1);

  openAndReadXMLDevMapFile(true);
  if (grProd.nDevMapPtr < 0 && gnLastDevMap >= 0) {
    grProd.nDevMapPtr = 0;
    grProd.sDevMapName = getDevMapName(0);
  }

  setLogicalDevsDerivedFields();
  setDisplayPanFlags();
  setDefaults_PropogateProdDevs();
  setCueBassDevsAndMidiPortNos();

  grProd.sPreviewDevice = grProd.aAudioLogicalDevs[0].sLogicalDev;
  loadHotkeyArray();
  setProdGlobals(false);

  grMasterFader.bFadersMasterActive = false;
  if (gbMainWindowOpened) setMasterFaderSliderValue(levelToSliderValue(grProd.fMasterLevel, 1.0f), false);
  setMasterFader(grProd.fMasterLevel, true);
  setAllInputGains(false);
  setAllLiveEQ();
  // Not forced: a panel slider the keyboard is still on stays recorded with
  // its mark, so that the panels' next load takes the keyboard off it.
  clearFocusSlider(0);

  resetMTCSendSettings();
  setMaxAndMinOutputScreen();
}

void closeAndReopenCurrCueFile() {
  WEN_closeMemoWindowsIfOpen();
  setMonitorPin();
  saveProdTimerHistIfReqd();
  // Its reasons for saving go only when the file is read again: a file
  // refused now leaves the production as it was.
  samAddRequest("closeAndReopenCurrCueFile", JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0.0f, gbEditorOpen ? -1 : 0);
}

void setCueDetailsInMain(bool bGridRowsOnly) {
  WMN_setWindowTitle();
  // Only the fader's base: this refresh also runs during the show (a cue
  // switched on or off, an editor move), where the fader stays where the
  // operator put it; a production's load sets the fader itself.
  if (gbMainWindowOpened) setMasterFaderSliderBaseValue(levelToSliderValue(grProd.fMasterLevel, 1.0f));
  // During the show the list position stays where it stands (the next cue to
  // go stays under the operator); a production just read or started has none
  // yet and starts at its first enabled cue.
  const int nPosition = gnHighlightedCue;
  gnHighlightedCue = -1;
  setGoButton();
  WMN_loadHotkeyPanel();
  // The refresh of the rows walks the cues for the tool bar too.
  tyToolBarCues toolBar;
  if (bGridRowsOnly && updateGridRows(&toolBar)) {
    WMN_updateToolBar(toolBar);
  } else {
    populateGrid();
    WMN_updateToolBar();
  }
  setSaveSettings();
  highlightLine(nPosition >= 1 && nPosition <= gnCueEnd ? nPosition : getFirstEnabledCue());
  if (gnCueEnd > 1) colorLine(gnCueEnd);
}

std::string suggestFileNameFromTitle(const std::string& sTitle) {
  std::string name = trimmedText(sTitle);
  for (char c : std::string("\\/:*?<>|\"")) {
    const size_t p = name.find(c);
    if (p != std::string::npos) name.erase(p);
  }
  return trimmedText(name);
}
