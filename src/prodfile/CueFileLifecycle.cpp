// Replacing the production in memory: loading a file, the stage after the
// reading, the reset of one production's run-time state, a new production,
// the recent files and the second production opened for import. The order
// of the steps is the order in which everything else is brought up around
// the new production.
#include "audio/VUDisplay.h"
#include "editor/CueEditor.h"
#include "playback/WorkerThreads.h"
#include "playback/HotkeyTable.h"
#include "playback/Housekeeping.h"
#include "playback/LockTable.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileScan.h"
#include "prodfile/SideDatabase.h"
#include "ui/SaveState.h"


#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/fmMain.h"
#include "model/CueListHandler.h"
#include "playback/RunEnables.h"
#include "playback/RunState.h"
#include "playback/StopAll.h"
#include "playback/sam.h"
#include "audio/DeviceState.h"
#include "audio/Gapless.h"
#include "audio/VUMeters.h"
#include "control/ControlDevices.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/fmDMXTest.h"
#include "video/Blender.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/VideoState.h"
#include "video/mmedia2.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "editor/EditorShared.h"
#include "prodeditor/fmEditProd.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "prodfile/ChangeState.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/sys/Sys.h"
#include "playback/Threads.h"
#include "prodfile/CueFileOlder.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/ProdTimerHist.h"
#include "audio/BassChanInfo.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "audio/AudLoops.h"

bool gbInLoadCueFile = false;
bool gbCloseCueFile = false;
bool gbChangeDevicesAnswer = false;
bool gbProdPropertiesReqd = false;
bool gbEditorStartReqd = false;
bool gbShowSplashReqd = false;
bool gbShowFileLocatorReqd = false;
int gnCueFileBuild = 0;
int gn2ndCueFileBuild = 0;
std::string gsLoadRefusal;
std::vector<tyMissingFile> gaMissingFile;
int gnProdTimerHistPtr = -1;

bool gb2ndCueFileOpen = false;
bool gb2ndXMLCueFile = false;
tyTextFile gh2ndCueFile;
int gn2ndCueFileStringFormat = JIX_STRFMT_ANSI;

namespace {

// The production in memory: whether one was ever made, and its file.
bool sbProdInMemory = false;
std::string ssProdFileInMemory;

bool startUpOver() { return !gbInitialising; }

// Opens gsCueFile and reads it through once without touching any record, so
// a file that cannot be read whole is refused before the production in
// memory is taken apart. The refusal has been shown (the message names the
// file, and the line where it can).
bool openAndCheckCueFile() {
  openJIXCueFile();
  if (!gbCueFileOpen) return false;
  std::string err;
  std::string version;
  if (!checkCueFileStructure(ghCueFile, gnCueFileStringFormat, gsCueFile, err, &version) ||
      !checkCueFileVersion(gsCueFile, version, err)) {
    gsLoadRefusal = err;
    forgetCheckedCueFile();
    cueFileMessage("JIX 11", err, JIX_MB_OK);
    closeJIXCueFile(ghCueFile);
    return false;
  }
  rewindCueFile(ghCueFile);
  // The production opens as saved; what a save of it stopped midway left
  // beside it goes now rather than at the next save.
  if (!gbRecoveryInUse) removeLeftoverSaveFiles(gsCueFile);
  return true;
}

void keepProdInMemory() {
  gsCueFile = ssProdFileInMemory;
  gsCueFolder = gsCueFile.empty() ? std::string() : cfv::folderOf(gsCueFile);
}

void showCueControlStatus() {
  const std::string text = cueControlStatusText();
  // A summary only: the show's next report replaces it.
  if (!text.empty()) WMN_setStatusField(text, 3, 6000, 1);
}

void applyMasterLevelAndInputs() {
  gbCtrlHoldsMasterFader = false;
  setMasterFader(grProd.fMasterLevel, false);
  setAllInputGains(false);
  setAllLiveEQ();
}

// The end-of-list slot after the last cue, with room for 20 more cues.
void setEndOfListSlot(JixChunkedArray<tyCue>& cues, int nLastCue) {
  const int end = nLastCue + 1;
  if (cues.size() <= end) {
    const int old = cues.size();
    cues.ensureSize(end + 21);
    for (int i = old; i < cues.size(); ++i) cues[i] = grCueDef;
  }
  cues[end] = grCueDef;
}

// Adds the default video-audio device when a video/image sub-cue uses it.
void addDefaultVidAudDevIfUsed(const JixChunkedArray<tySub>& subs, int nLastSub, bool bPrimary) {
  const std::string def = Lang("Init", "DefVidAudDev");
  for (int s = 1; s <= nLastSub; ++s) {
    if (subs[s].sSubType == "A" && subs[s].sVideoLogicalAudioDev == def) {
      addVidAudLogicalDevIfReqd(def, bPrimary);
      return;
    }
  }
}

void convertVersion10(bool bPrimary) {
  convertJIX10SpecialNotes(bPrimary);
  convertJIX10CtrlSendCues(bPrimary);
  convertJIX10MidiFileCues(bPrimary);
  convertJIX10VideoImageCues(bPrimary);
}

// Tree keys, and the record ids by which undo finds a record whatever slot it
// moves to: the file stores neither, so every record read gets fresh ones.
void giveNodeKeysAndIds(tyProd& head, JixChunkedArray<tyCue>& cues, int nLastCue,
                        JixChunkedArray<tySub>& subs, int nLastSub,
                        JixChunkedArray<tyAud>& auds, int nLastAud) {
  head.nNodeKey = newNodeKey();
  head.nProdRef = ++gnNextProdId;
  for (int c = 1; c <= nLastCue; ++c) {
    cues[c].nNodeKey = newNodeKey();
    if (cues[c].nCueId <= 0) cues[c].nCueId = ++gnNextCueId;
  }
  for (int s = 1; s <= nLastSub; ++s) {
    if (subs[s].bExists) subs[s].nNodeKey = newNodeKey();
    if (subs[s].nSubId <= 0) subs[s].nSubId = ++gnNextSubId;
  }
  for (int a = 1; a <= nLastAud; ++a)
    if (auds[a].nAudId <= 0) auds[a].nAudId = ++gnNextAudId;
}

// The folder the next audio-file dialog opens in: that of the last item
// with a file of its own. A place holder or a live input has none, and its
// empty folder would send the dialog away from the production's media.
std::string lastMediaFolder() {
  for (int k = gnLastAud; k >= 1; --k) {
    const tyAud& a = aAud[k];
    if (a.bAudPlaceHolder) continue;
    const std::string folder = cfv::folderOf(a.sFileName);
    if (!trimBlanks(folder).empty()) return folder;
  }
  return gsCueFolder;
}

void showMissingFiles() {
  if (gaMissingFile.empty()) return;
  if (!startUpOver()) {
    gbShowFileLocatorReqd = true;
    return;
  }
  unstickSplashWindow();
  WFL_populateFileList(1);
  setMouseCursorNormal();
  WFL_Form_Show(1);
}

void postReadSecond(const tyReadCounts& n) {
  gn2ndLastFileData = n.nFileData;
  gn2ndLastAud = n.nAud;
  gn2ndLastSub = n.nSub;
  gn2ndLastCue = n.nCue;
  setEndOfListSlot(a2ndCue, gn2ndLastCue);
  setCuePtrs2nd(1);
  addDefaultVidAudDevIfUsed(a2ndSub, gn2ndLastSub, false);
  if (gnCueFileVersion < 110000) convertVersion10(false);
  giveNodeKeysAndIds(gr2ndProd, a2ndCue, gn2ndLastCue, a2ndSub, gn2ndLastSub, a2ndAud,
                     gn2ndLastAud);
  for (int c = 1; c <= gn2ndLastCue; ++c) {
    for (int s = a2ndCue[c].nFirstSubIndex; s > 0 && s <= gn2ndLastSub; s = a2ndSub[s].nNextSubIndex) {
      setDerivedSubFields(s, false);
      const std::string& t = a2ndSub[s].sSubType;
      if (t == "A" || t == "F" || t == "P") generatePlayOrder(s, false);
    }
  }
  gs2ndSelectedDevMap.clear();
  openAndReadXMLDevMapFile(false);
  setDevMapPtrs(false);
  gbLoadingCueFile = false;
}

// The device-map read and what its answer decides; false when the stage
// ends there.
bool readDevMapAndGoOn() {
  gsSelectedDevMap.clear();
  const int rc = openAndReadXMLDevMapFile(true);
  // The answer to review the map is this load's: left set, it would stop
  // every later load whose devices are missing without asking.
  gbChgDevMapReqd = false;
  // The propagation after the devices are bound describes the items; a
  // stage that ends here for the production's properties describes them now.
  propagateFileInfo(false);
  if (rc == -1) {
    createInitialDevMapForProd();
  } else if (rc == -101) {
    describeFileItems();
    // A cue added before the review is applied takes this production's
    // devices, not those of the production open before.
    setDefaults_PropogateProdDevs();
    gbProdPropertiesReqd = true;
    // The operator reviews the devices first: no cue's media open on devices
    // about to change until the changes are applied. The properties open on
    // the audio outputs.
    gbDevChgsRequired = true;
    gbShowAudioDevsTab = true;
    gbLoadingCueFile = false;
    return false;
  } else if (rc == -102) {
    gbCloseCueFile = true;
    gbLoadingCueFile = false;
    return false;
  }
  return true;
}

void bindDevicesAndQueueOpenings() {
  setMidiEnabled(0);
  setRS232Enabled(0);
  initDevicesWhereReqd();
  if (gbSplashShowing && gnDevMapCount > 1 && !grProd.sDevMapName.empty())
    WSP_setDevMap(grProd.sDevMapName);
  if (gnCueFileVersion < 110400) convertOldVidAudDevNames();
  mapAudLogicalDevsToPhysicalDevs(gnCurrAudioDriver);
  mapCtrlLogicalDevsToPhysicalDevs();
  setDisplayPanFlags();
  propagateFileInfo();
  shortDelay();
  if (gbRS232Started) checkRS232DevsForCtrlSends(0);
  if (gbNetworkStarted) checkNetworkDevsForCtrlSends();
  // New cues and sub-cues take this production's auto-included devices, not
  // those of the production open before.
  setDefaults_PropogateProdDevs();
  setCueBassDevsAndMidiPortNos();
  setIgnoreDevInds(-1, 0);
  setDevMapPtrs(true);
  samAddRequest("readXMLCueFile", JIX_SAM_OPEN_MIDI_PORTS);
  samAddRequest("readXMLCueFile", JIX_SAM_OPEN_RS232_PORTS);
  if (gbDMXAvailable) samAddRequest("readXMLCueFile", JIX_SAM_OPEN_DMX_DEVS);
  samAddRequest("readXMLCueFile", JIX_SAM_START_NETWORK);
}

}  // namespace

void bindDevicesLeftAsTheyAre() {
  bindDevicesAndQueueOpenings();
  setLockMixerStreamInds(-1);
}

void postReadCueFile(bool bPrimary, const tyReadCounts& n) {
  if (!bPrimary) {
    postReadSecond(n);
    return;
  }
  // What the operator switched off was for the production open before.
  resetRunEnables();
  gnLastFileData = n.nFileData;
  gnLastAud = n.nAud;
  gnLastSub = n.nSub;
  gnLastCue = n.nCue;
  gnCueEnd = gnLastCue + 1;
  // Level points keep only the devices of the production that their item
  // plays on, before the items are derived.
  for (int k = 1; k <= gnLastAud; ++k) removeNonExistentDevsFromLvlPts(k);
  setEndOfListSlot(aCue, gnLastCue);
  setCuePtrs(1);
  addDefaultVidAudDevIfUsed(aSub, gnLastSub, true);
  if (gnCueFileVersion < 110000) convertVersion10(true);
  setDerivedProdFields();
  // A still image added next shows as the production's last one does.
  for (int k = 1; k <= gnLastAud; ++k) saveLastPicInfo(k);
  setMaxAndMinOutputScreen();
  loadArrayCueForMTC();
  giveNodeKeysAndIds(grProd, aCue, gnLastCue, aSub, gnLastSub, aAud, gnLastAud);
  {
    // Every primary load ends in the grid filled whole (a load from the
    // menu, or the start-up's), so the rows need no refresh one by one.
    const tyGridFillFollows gridFill;
    for (int c = 1; c <= gnLastCue; ++c) setInitCueStates(c, -1, 0, 1, 0);
  }
  showMissingFiles();
  gbCtrlHoldsMasterFader = false;
  grMasterFader.bFadersMasterActive = false;  // the new production's level is the main fader's
  if (gbMainWindowOpened) setMasterFaderSliderValue(levelToSliderValue(grProd.fMasterLevel, 1.0f), false);
  applyMasterLevelAndInputs();
  gsDefaultMediaFolder = lastMediaFolder();
  setTimeBasedCues(-1);
  setDelayHideInds();
  if (!readDevMapAndGoOn()) return;
  bindDevicesAndQueueOpenings();
  setLockMixerStreamInds(-1);
  sanityCheck();
  if (gbEditorOpen) fcEditLabelsFrozen();
  gbLoadingCueFile = false;
}

void loadCueFile() {
  assertThreadProc(JIX_THREAD_MAIN, "loadCueFile");
  // Reached from the editor's menus with the cue list held: a large
  // production takes long to read.
  const LongLockHold longHold;
  gbInLoadCueFile = true;
  gbCloseCueFile = false;
  gbChangeDevicesAnswer = false;
  gsLoadRefusal.clear();
  // A refused file leaves the production in memory as it was, under its own
  // name, so a later save cannot write it over the refused file; so too what
  // its own load left pending, the review of its devices. Before any
  // production exists the empty one is made, without the refused name.
  if (!gsCueFile.empty() && !openAndCheckCueFile()) {
    if (gsLoadRefusal.empty()) gsLoadRefusal = "File " + gsCueFile + " could not be opened";
    if (sbProdInMemory) {
      keepProdInMemory();
      WEN_showMemoClosedForLoad();
      gbInLoadCueFile = false;
      return;
    }
    gsCueFile.clear();
    gsCueFolder.clear();
  }
  WEN_forgetMemoClosedForLoad();
  // The production in memory goes now, with the changes declined for it,
  // and the requests queued for it, which name its records by number.
  dropRecoveryFileOfProdLeft();
  samInit();
  // A request of an earlier production's load is not this one's.
  gbProdPropertiesReqd = false;
  gbDevChgsRequired = false;
  gbShowAudioDevsTab = false;
  if (startUpOver() && !editorIsActiveWindow()) gbShowSplashReqd = true;
  WCN_closeForProductionChange();
  WDT_closeForProductionChange();
  closeAllDevices();
  stopFileLoadsForProductionChange();
  // The DMX control table is built afresh for the production's devices.
  initDMXControl();
  clearProdLogicalDevs();
  gbRS232Started = false;
  freeLogoImages();
  if (gsCueFile.empty()) {
    gbCueFileOpen = false;
    gbXMLCueFile = true;
  }
  gnHighlightedCue = -1;
  WEP_resetCurrentDataFields();
  if (gbCueFileOpen) {
    if (gfnUpdateRFL) gfnUpdateRFL(gsCueFile);
    gbSettingsChanged = false;
    setUnsavedChanges(0);
    setFileSave(false);
    if (gbXMLCueFile) {
      // The read takes the text checked above, not the file again: the
      // devices of the production before are closed and their names gone,
      // so the file written over meanwhile by another program must not be
      // refused now. (Only a close request still stops the read.)
      if (!readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile)) {
        gsLoadRefusal = gsCueFileReadError;
        closeJIXCueFile(ghCueFile);
        if (cueFileReadMustStop()) {
          // Stopped part-way for a close request: what was in memory is
          // gone, and the empty production left has no name a save could
          // write over.
          sbProdInMemory = false;
          ssProdFileInMemory.clear();
          readNoCueFile();
        }
        keepProdInMemory();
        gbInLoadCueFile = false;
        return;
      }
      // A production closed by an answer during the read is not opened: its
      // side database is checked when it is.
      if (!gbCloseCueFile) checkProdDatabase();
    } else {
      readNoCueFile();
    }
  } else {
    readNoCueFile();
  }
  forgetCheckedCueFile();
  if (gbCloseCueFile) {
    // Acted on here: a later start of the devices must not take it as its own.
    gbCloseCueFile = false;
    closeCueFile();
    readNoCueFile();
  }
  setGaplessInfo();
  if (startUpOver()) {
    setDispPanelCuesToNone();
    setVidPicTargets();
    clearVUDisplay();
    setCueDetailsInMain();
    resetPeaks(1);
    GoToCue(getFirstEnabledCue(), 1, 0);
  }
  if (gbCueFileOpen) closeJIXCueFile(ghCueFile);
  noteProdLoaded();
  applyMasterLevelAndInputs();
  loadArrayCueForMTC();
  if (checkIfMTCCuesIncluded()) openMTCCuesPortAndWaitIfReqd(1);
  if (startUpOver()) showCueControlStatus();
  sbProdInMemory = true;
  ssProdFileInMemory = gsCueFile;
  gbEditorStartReqd = true;
  gbInLoadCueFile = false;
}

namespace {

// The reasons to save that belong to the production left: the one now read
// or made has only those its own reading gives (the recovery file read at
// start keeps the reason its recovery gave it).
void clearSaveReasonsOfProdLeft() {
  gbSettingsChanged = false;
  if (!gbRecoveryInUse) gbRecoveredUnsaved = false;
  gbFilesRelocated = false;
  gbNeedsCurrFormatSave = false;
  gbGraphDataChanged = false;
  gbImageDataChanged = false;
  gbCuesImported = false;
  gbNewDevMapFile = false;
  clearCtrlSurfaceSaveMarks();
}

}  // namespace

void initProd() {
  clearSaveReasonsOfProdLeft();
  gnLastCue = gnLastSub = gnLastAud = 0;
  gnCueEnd = 1;
  clearArrayCueForMTC();
  gbGoInProgress = false;
  gbGoPending = false;
  // A Pause All of the production left holds nothing of this one: left
  // raised, no countdown of it would advance and the button would offer
  // Resume All.
  gbGlobalPause = false;
  showPauseAllAs(false);
  gnGoButtonState = 0;
  gnCueToGo = 0;
  gnCueToGoRowNo = -1;
  // A cue clicked in the grid of the production left, or the place a
  // non-linear run of it was taken to, would otherwise become this one's
  // cue to go.
  gnGridClickCue = -1;
  // Nor is a toggle key of the production left on in this one: a reload of
  // the keys keeps the state of a key whose cue plays on both presses.
  forgetHotkeyToggles();
  gnNonLinearCue = -1;
  gnGoingToNonLinearCue = -1;
  gnStandbyCue = -1;
  gnPLTestSubPtr = -1;
  gnCtrlThreadCueMarkerA = 0;
  gnCtrlThreadCueMarkerB = -1;
  gnLastFileData = 0;
  clearLoopSyncs();
  gnLastResetDay = sysLocalDateTime().day;
  gnDevMapCount = 0;
  gnCurrDevMapPtr = -1;
  // The timer of a production read or made anew starts afresh, and its
  // first text opens the timer window again (one the operator closed stays
  // closed through the show's refreshes of the main window).
  grProdTimer = tyProdTimer{};
  grWTI.bHidden = true;
  gnProdTimerHistPtr = -1;
  gaProdTimerHist.clear();
  grTempDatabase.bLoadedFromProd = false;
  // The side database of the production opened next is found from its own
  // file's name, not the one of the production before.
  gsProdDatabaseFile.clear();
  forgetGraphedFiles();
  freeUnusedFileMemory(1);
  initUndoItems();
  clearSaveSettings();
  if (gbMainWindowOpened) setSaveSettings();
}

void newCueFile() {
  dropRecoveryFileOfProdLeft();
  // Requests queued for the production left would act on the new one's records.
  samInit();
  closeCueFile();
  // A new production counts as written by this build, so checks for
  // productions of older builds leave it alone.
  gnCueFileBuild = grBuild.nBuildDate;
  setCueDetailsInMain();
  sbProdInMemory = true;
  ssProdFileInMemory.clear();
  gbEditorStartReqd = true;
}

// The show's memo stays on show until the production is really left: a
// cancelled save question or a file no longer there leaves the show as it was.
bool openRecentFile(int nIndex) {
  if (checkDataChanged(1)) return false;
  setMonitorPin();
  saveProdTimerHistIfReqd();
  if (nIndex < 1 || nIndex > gnRecentFileCount) return false;
  const std::string file = gaRecentFiles[nIndex];  // the list is held from slot 1
  if (!FileExists(file)) {
    unstickSplashWindow();
    cueFileMessage("JIX 11", LangWithParams("Errors", "FileNotFound", file), JIX_MB_OK);
    deleteFromRFL(file);
    setMenuRFL();
    return false;
  }
  // The production's reasons for saving stay until the file is accepted (its
  // read starts the production afresh): a refused file leaves the production
  // in memory, still to be saved, though the question before was answered No.
  WEN_closeMemoWindowsIfOpen();
  gsCueFile = file;
  gsCueFolder = cfv::folderOf(file);
  samAddRequest("openRecentFile", JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0.0f, gbEditorOpen ? -1 : 0);
  return true;
}

bool openFavouriteFile(int nFileNo, const char* sCaller) {
  if (nFileNo < 1 || nFileNo > JIX_MAX_FAV_FILE) return false;
  const std::string sFile = gaFavFiles[static_cast<size_t>(nFileNo)];
  if (sFile.empty() || !FileExists(sFile)) return false;
  // A key or a cue-control message must not throw away an edited
  // production unasked, any more than the menus do.
  if (checkDataChanged(1)) return false;
  WEN_closeMemoWindowsIfOpen();
  setMonitorPin();
  saveProdTimerHistIfReqd();
  gsCueFile = sFile;
  gsCueFolder = cfv::folderOf(sFile);
  samAddRequest(sCaller, JIX_SAM_LOAD_JIX_CUE_FILE, 1);
  return true;
}

void open2ndJIXCueFile() {
  gb2ndCueFileOpen = false;
  if (const std::string refusal = openProductionFile(gh2ndCueFile, gs2ndCueFile); !refusal.empty()) {
    unstickSplashWindow();
    cueFileMessage("File Open", refusal, JIX_MB_OK);
    return;
  }
  gs2ndCueFolder = cfv::folderOf(gs2ndCueFile);
  gb2ndCueFileOpen = true;
  gn2ndCueFileStringFormat = readByteOrderMark(gh2ndCueFile);
  std::string first;
  readTextLine(gh2ndCueFile, first);
  gb2ndXMLCueFile = upperCaseText(first.substr(0, 5)) == "<?XML";
  closeTextFile(gh2ndCueFile);
  // Opened again so that the reader starts just behind the byte-order mark.
  if (!openTextFile(gh2ndCueFile, gs2ndCueFile)) {
    gb2ndCueFileOpen = false;
    return;
  }
  gn2ndCueFileStringFormat = readByteOrderMark(gh2ndCueFile);
  resetCueFileTokenizer();
}

void close2ndJIXCueFile(tyTextFile& file) {
  if (!gb2ndCueFileOpen) return;
  closeTextFile(file);
  gb2ndCueFileOpen = false;
}

void processCueFileRequest(int nRequest, int nParam1, int nEditCue) {
  if (nRequest == JIX_SAM_LOAD_JIX_CUE_FILE) {
    if (nParam1 == 1) {
      loadCueFile();
      // The open suspended the control thread while the user chose the file:
      // the loaded production's cues are opened by its passes.
      if (isThreadAlive(JIX_THREAD_CONTROL)) resumeAThread(JIX_THREAD_CONTROL);
      if (nEditCue != 0) askForEditor(nEditCue);
      else if (gbProdPropertiesReqd) askForEditor(-1);
    } else if (nParam1 == 2) {
      WIM_load2ndCueFile();
    }
  } else if (nRequest == JIX_SAM_NEW_CUE_FILE) {
    newCueFile();
    askForEditor(-1);
  }
}
