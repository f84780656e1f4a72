// The editor's life on the production: opening it from the main window,
// starting an editing period, the held copies, saving, the unsaved-changes
// question, a new or another production from the editor, showing the
// production or a cue, and closing the editor so that the show runs on with
// the edited data.
#include "editor/CueEditor.h"

#include <string>

#include "audio/AudLinks.h"
#include "audio/AudPlay.h"
#include "audio/Gapless.h"
#include "audio/TestTone.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "editor/EditorShared.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQA.h"
#include "editor/fmEditQM.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "playback/CueStop.h"
#include "playback/LockTable.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/ChangeState.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/ProdTimerHist.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"
#include "video/MonitorManager.h"
#include "video/TVG.h"
#include "windows/MainWindowBuilder.h"

bool gbEditorOpen = false;
std::atomic<bool> gbEditorHasFocus{false};
int nEditCuePtr = -1;
int nEditSubPtr = -1;
int nEditAudPtr = -1;
bool bEditorStarting = false;
int nLastShownCuePtr = -1;
int nLastShownSubPtr = -1;
int nLastShownAudPtr = -1;
tyProd grProdHold;
std::vector<tyHeldAud> aHoldAud;
int gnUnsavedChanges = 0;
bool gbInDisplayCue = false;
bool gbInDisplayProd = false;
bool gbInEditUpdateDisplay = false;
bool gbFieldChanged = false;
bool gbRefillDevCboA = false, gbRefillDevCboF = false, gbRefillDevCboI = false, gbRefillDevCboP = false;
bool gbProdDefDMXFadeTimeChanged = false;
bool gbMTCCheckReqd = false;
bool gbCreatingCueOrSub = false;
bool gbMessageBoxOpen = false;

namespace {

constexpr int kSuspendPollMs = 100, kSuspendLimitMs = 4000;
constexpr int kLockSiteCallEditor = 815;
constexpr int kLockSiteApplyChanges = 817;
constexpr int kSaveButton = 18;

bool validCuePtr(int pCuePtr) { return pCuePtr >= 1 && pCuePtr <= gnLastCue; }

// The cue the main window points at: the highlighted cue, else the cue of
// the grid's selected row.
int mainWindowCue() {
  int c = gnHighlightedCue;
  if (c < 0 && gnLastGridClickRow >= 0) c = getCuePtrForGridRow(gnLastGridClickRow);
  return c;
}

// The first node an editing period shows: the production node, or the cue's
// after the production node has been selected without a display.
void selectFirstNode(int pCuePtr, int bCallerHoldsLock) {
  if (gbProdPropertiesReqd || pCuePtr < 0) {
    WET_publicNodeClick(grProd.nNodeKey, bCallerHoldsLock, 0);
    // The load's request to review the devices is met once: the editor
    // opens on the cue again the next time.
    gbProdPropertiesReqd = false;
  } else {
    WET_publicNodeClick(grProd.nNodeKey, bCallerHoldsLock, 1);
    // Undisplayed, the production node leaves the cue the edited one, so
    // the cue's click would not note a played cue as found at its end: the
    // close would leave it ready, and the next cue to go.
    noteCueFoundCompleted(pCuePtr);
    WET_publicNodeClick(aCue[pCuePtr].nNodeKey, bCallerHoldsLock, 0);
  }
}

void setSaveButtonForEditing() {
  WET_enableTBTButton(kSaveButton, grEditingOptions.bSaveAlwaysOn && !gbEditorAndOptionsLocked ? 1 : 0);
}

bool subHasItems(const tySub& s) { return s.bSubTypeHasAuds; }

// Leaving the editor: an item ready to play takes its stored levels again
// (silence when it fades in), and one positioned in the editor goes back to
// its start while it is not playing.
void restoreReadyItems() {
  for (int k = 1; k <= gnLastAud; k++) {
    tyAud& a = aAud[k];
    if (!a.bExists || (a.nAudState != JIX_CUE_STATE_READY && a.nAudState != JIX_CUE_STATE_PL_READY)) continue;
    for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
      a.fCurrLevel[d] = a.nCurrFadeInTime > 0 ? 0.0f : a.fBVLevel[d];
      a.fCurrAltLevel[d] = 0.0f;
      a.fCurrTotalLevel[d] = a.fCurrLevel[d];
      a.fCurrPan[d] = a.fPan[d];
    }
  }
  for (int k = 1; k <= gnLastAud; k++) {
    tyAud& a = aAud[k];
    if (!a.bExists || !a.bRepositionedWhileStopped) continue;
    if (a.nAudState >= JIX_CUE_STATE_FIRST_ACTIVE && a.nAudState <= JIX_CUE_STATE_LAST_ACTIVE) continue;
    a.nRelFilePos = 0;
    reposAuds(k, a.nAbsStartAt, 0, 0, -1);
    a.bRepositionedWhileStopped = false;
  }
}

void setSubAndItemsCompleted(int j) {
  tySub& s = aSub[j];
  if (subHasItems(s))
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      aAud[k].nAudState = JIX_CUE_STATE_COMPLETED;
      aAud[k].bLoopReleased = false;
    }
  s.nSubState = JIX_CUE_STATE_COMPLETED;
  s.bStartedInEditor = false;
}

// Whether the cue plays in the show: active, and not through the editor's
// preview (a preview being stopped may still be fading out).
bool playsInTheShow(int nCue) {
  if (!isActiveState(aCue[nCue].nCueState)) return false;
  for (int j = aCue[nCue].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bStartedInEditor) return false;
  return true;
}

// Cues the editor arrived at completed are completed again; previews that
// still play are stopped. The last cue so put back, or -1.
int settleEditedCues() {
  int nLastCue = -1;
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];
    if (c.nActivationMethodReqd == JIX_ACT_TIME) continue;
    if (c.bCompletedWhenEdited) {
      stopCue(i, "ALL", false, false);
      closeCue(i, true, true);
      c.bCompletedWhenEdited = false;
      for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
        aSub[j].bCompletedWhenEdited = false;
        setSubAndItemsCompleted(j);
      }
      c.nCueState = JIX_CUE_STATE_COMPLETED;
      nLastCue = i;
      continue;
    }
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      if (s.bCompletedWhenEdited) {
        closeSub(j, true, true, true);
        s.bCompletedWhenEdited = false;
        setSubAndItemsCompleted(j);
        nLastCue = i;
      } else if (s.bStartedInEditor && s.nSubState >= JIX_CUE_STATE_FADING_IN && s.nSubState <= JIX_CUE_STATE_STANDBY) {
        stopSub(j, "ALL", false, true, false, true);
      }
    }
  }
  return nLastCue;
}

// The same, the main window's row of the last cue put back showing it.
void settleEditedCuesAndTheirRow() {
  const int nLastCue = settleEditedCues();
  if (nLastCue <= 0) return;
  gbCallLoadDispPanels = true;
  if (aCue[nLastCue].nGrdCuesRow >= 0)
    WMN_setGrdCuesCellValue(aCue[nLastCue].nGrdCuesRow, JIX_GRDCUES_COL_CS, getCueStateForGrid(nLastCue));
  colorLine(nLastCue);
}

}  // namespace

// ---- Opening.

int gnEditorCueReqd = 0;
void askForEditor(int nEditCue) {
  if (gbEditorAndOptionsLocked) return;
  gnEditorCueReqd = nEditCue;
}

void callEditor(int pCuePtr) {
  assertThreadProc(JIX_THREAD_MAIN, "callEditor");
  gnEditorCueReqd = 0;
  {
    // Reached from the editor's own menus too, whose events hold the cue
    // list: the control thread rests only once it has had it.
    const CueListLetGo letGo(kLockSiteCallEditor);
    suspendAThreadAndWait(JIX_THREAD_CONTROL, kSuspendPollMs, kSuspendLimitMs);
  }
  {
    const LongLockHold longHold;  // the tree of a large production
    CueListLock lock(kLockSiteCallEditor);
    // The lost-focus watch rests while the editor has the operator; the
    // network's switch of the warning for the run is left as it was set.
    gbFocusWatchArmed = false;
    createPreviewTVGControlsIfReqd();
    if (!editorWindowExists()) {
      WET_Form_Load();
      gbEditorStartReqd = true;
    }
    if (gbEditorOpen && !gbEditorStartReqd) {
      setWindowVisible(WET, 1);
      bEditorStarting = false;
      selectFirstNode(gbProdPropertiesReqd || !validCuePtr(pCuePtr) ? -1 : pCuePtr, 1);
    } else {
      setToolBarBtnEnabled(JIX_TBMB_EDITOR, false, false);
      setMouseCursorBusy();
      int c = pCuePtr;
      if (c == -1) c = mainWindowCue();
      if (!validCuePtr(c)) c = -1;
      startEditor(c, 1);
      gbEditorStartReqd = false;
      setToolBarBtnEnabled(JIX_TBMB_EDITOR, true, false);
      setWindowVisible(WET, 1);
      setMouseCursorNormal();
    }
  }
  resumeAThread(JIX_THREAD_CONTROL);
  activateEditorWindow();
}

void startEditor(int pCuePtr, int bClickFlag) {
  gbEditorOpen = true;
  gbEditorHasFocus = true;
  gbFieldChanged = false;
  markDevCombosForRefill();
  loadDevMapsForDevChgs(false);
  if (!grTempDatabase.bLoadedFromProd) loadTempDatabaseFromProdDatabase();
  WET_setWindowTitle();
  fcEditLabelsFrozen();
  populateProdTree();
  holdDataForEditCancel();
  forgetPlaceBeforeDevSetUp();
  nEditCuePtr = pCuePtr;
  nEditSubPtr = nEditAudPtr = -1;
  nLastShownCuePtr = nLastShownSubPtr = nLastShownAudPtr = -1;
  // A click refused in an earlier opening is not this one's to refuse again.
  bNodeValFailed = false;
  nCurrNodeKey = 0;
  bEditorStarting = true;
  selectFirstNode(pCuePtr, bClickFlag);
  setSaveButtonForEditing();
  setFileSave(false);
  if (gbUseSMS) buildGetSMSCurrInfoCommandStrings();
  WCN_setLiveOnInds();
  guiEnableGadgetDrop(gWET.tvwProdTree, [](int nGadget, int nState, int x, int y) {
    DropCallback(nGadget, nState, 15, 1, x, y);
  });
  bEditorStarting = false;
}

namespace {

tyHeldAud heldAudOf(const tyAud& a) {
  return {
      .nFileDuration = a.nFileDuration,
      .nStartAt = a.nStartAt,
      .nEndAt = a.nEndAt,
      .bContainsLoop = a.bContainsLoop,
      .nLoopStart = a.nLoopStart,
      .nLoopEnd = a.nLoopEnd,
      .bLoopLinked = a.bLoopLinked,
      .nFadeInTime = a.nFadeInTime,
      .nFadeOutTime = a.nFadeOutTime,
      .nFadeInType = a.nFadeInType,
      .nFadeOutType = a.nFadeOutType,
      .nLoopXFadeTime = a.nLoopXFadeTime,
      .nNumLoops = a.nNumLoops,
      .sStartAtCPName = a.sStartAtCPName,
      .qStartAtSamplePos = a.qStartAtSamplePos,
      .dStartAtCPTime = a.dStartAtCPTime,
      .sLoopStartCPName = a.sLoopStartCPName,
      .qLoopStartSamplePos = a.qLoopStartSamplePos,
      .dLoopStartCPTime = a.dLoopStartCPTime,
      .sLoopEndCPName = a.sLoopEndCPName,
      .qLoopEndSamplePos = a.qLoopEndSamplePos,
      .dLoopEndCPTime = a.dLoopEndCPTime,
      .sEndAtCPName = a.sEndAtCPName,
      .qEndAtSamplePos = a.qEndAtSamplePos,
      .dEndAtCPTime = a.dEndAtCPTime,
      .nMaxLevelPoint = a.nMaxLevelPoint,
      .aPoint = a.aPoint,
      .sLogicalDev = a.sLogicalDev,
      .sTracks = a.sTracks};
}

}  // namespace

void holdDataForEditCancel() {
  auto holdNames = [](auto& aDevs) {
    for (auto& d : aDevs)
      if constexpr (requires { d.sOrigLogicalDev; }) {
        d.sOrigLogicalDev = d.sLogicalDev;
        d.bDevChanged = false;
      }
  };
  holdNames(grProd.aAudioLogicalDevs);
  holdNames(grProd.aVidAudLogicalDevs);
  holdNames(grProd.aLiveInputLogicalDevs);
  holdNames(grProd.aCueCtrlLogicalDevs);
  holdNames(grProd.aLightingLogicalDevs);
  holdNames(grProd.aCtrlSendLogicalDevs);
  grProdHold = grProd;
  grProdForDevChgs = grProd;
  loadDevMapsForDevChgs(false);
  WEP_setDevChgsBtns();
  aHoldAud.resize(static_cast<size_t>(gnLastAud) + 1);
  for (int k = 1; k <= gnLastAud; k++) {
    aAud[k].nHoldAudPtr = k;
    aHoldAud[static_cast<size_t>(k)] = heldAudOf(aAud[k]);
  }
}

void followDroppedDevMaps(int nLastDevMapBefore) {
  if (!gbEditorOpen || gnLastDevMap == nLastDevMapBefore) return;
  // The maps after a dropped one moved down: copies left as they were would
  // read as device changes waiting to be applied, and bind nothing added to
  // the control map. Edits waiting keep their copies until Apply or Undo.
  if (gbDevChgsPending || gbOutputGainChgsPending || gbInputGainChgsPending) return;
  grProdForDevChgs.nDevMapCPtr = grProd.nDevMapCPtr;
  loadDevMapsForDevChgs(false);
}

// ---- Applying.

int editApplyChanges() {
  const LongLockHold longHold;  // as the apply
  const int nHeldRunMode = grProdHold.nRunMode;
  if (!WEP_valProdProperties(1)) return 0;
  if (nEditCuePtr >= 0 && !valCue(0)) return 0;
  // The save holds the cue list itself once any file dialog is done.
  const bool bSaved = writeXMLCueFile(false, 0, false);
  // What follows changes records the control thread's pass reads (the
  // time-of-day cues, the device maps held for the editor): like every other
  // edit of them it holds the cue list.
  CueListLock lock(kLockSiteApplyChanges);
  int nResult = 0;
  if (bSaved) {
    holdDataForEditCancel();
    // Reset All now returns to what was saved: it is offered accordingly.
    if (gsEditorSubType == "F") WQF_setClearState();
    nResult = 1;
  }
  WET_setWindowTitle();
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].nActivationMethod == JIX_ACT_TIME) {
      setTimeBasedCues(-1);
      setCueDetailsInMain();
      break;
    }
  if (grProd.nRunMode != nHeldRunMode) gnCallOpenNextCues = 1;
  return nResult;
}

int checkDataChanged(int nCreateDatabaseFlag) {
  const LongLockHold longHold;  // as the apply
  bool bCancel = false;
  bool bSkipDatabase = false;
  bool bDeclined = false;
  // Changes made before editing was locked are asked about all the same:
  // leaving them unasked would drop them without a word.
  if ((checkSaveToBeEnabled() != 0 || productionHasUnsavedChanges()) && countReasonsForSave() > 0) {
    unstickSplashWindow();
    const int nAnswer = jixMessageRequester("JIX 11", listReasonsForSave(true) + "\n\n" + Lang("Common", "SaveChanges"),
                                            MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDYES && !gbMainWindowOpened) {
      // Before the main window the editor is not there to save through: the
      // production is written where it is.
      if (!writeXMLCueFile(false, 0, false)) bCancel = true;
    } else if (nAnswer == IDYES) {
      const bool bWasOpen = gbEditorOpen;
      const bool bHadFocus = gbEditorHasFocus;
      // The opening rests the lost-focus watch; with the editor not left
      // open no close arms it again.
      const bool bWatchArmed = gbFocusWatchArmed;
      const bool bWindowExisted = editorWindowExists();
      // The opening names a cue as the one edited; an editor not left open
      // edits none, or the recovery file would bring it back on that cue.
      const int nCueWas = nEditCuePtr, nSubWas = nEditSubPtr, nAudWas = nEditAudPtr;
      callEditor(-1);
      const int nApplied = WET_applyChangesWrapper();
      // The editor's open state is put back under the cue list: the control
      // thread's pass reads it.
      CueListLock lock(kLockSiteApplyChanges);
      if (nApplied) {
        if (bWindowExisted && !bWasOpen) setWindowVisible(WET, 0);
        if (!bWindowExisted) {
          jixCloseWindow(WET);
          closeEditorForms();
        }
        gbEditorOpen = bWasOpen;
        gbEditorHasFocus = bHadFocus;
        if (!bWasOpen) {
          // Nor does it keep a played cue it opened on as found there: it is
          // put back at its end as a close would, or a later close of the
          // editor would cut it off, even while it plays in the show.
          settleEditedCuesAndTheirRow();
          gbFocusWatchArmed = bWatchArmed;
          nEditCuePtr = nCueWas;
          nEditSubPtr = nSubWas;
          nEditAudPtr = nAudWas;
        }
      } else {
        bCancel = true;
      }
    } else if (nAnswer == IDNO) {
      bSkipDatabase = true;
      bDeclined = true;
    } else {
      bCancel = true;
      bSkipDatabase = true;
    }
  }
  if (nCreateDatabaseFlag && !bSkipDatabase && grTempDatabase.bChanged) createProdDatabase();
  if (!bCancel) {
    // Not in the middle of the control thread's writing of it.
    CueListLock lock(kLockSiteApplyChanges);
    // Declined changes stay in memory until their production is replaced,
    // which the caller may still not do (a file refused, a question
    // declined): a crash meanwhile must still find them.
    if (bDeclined) keepRecoveryFileUntilProdGoes();
    else killRecoveryFile();
  }
  return bCancel ? 1 : 0;
}

// The show's memo stays on show until the production is really left: a
// question declined or the open dialog cancelled leaves the show as it was.
void newProd() {
  saveProdTimerHistIfReqd();
  if (checkDataChanged(1)) return;
  setMonitorPin();
  if (gnLastCue > 0) {
    const std::string sText = Lang("WET", "NewProd1") + " (" + getFileNamePart(gsCueFile) + ").\r\n\r\n" +
                              Lang("WET", "NewProd2");
    if (jixMessageRequester(Lang("WET", "Window"), sText, MB_YESNO | MB_ICONWARNING) != IDYES) return;
  }
  WEN_closeMemoWindowsIfOpen();
  samAddRequest("newProd", JIX_SAM_NEW_CUE_FILE);
}

void openProd() {
  if (checkDataChanged(1)) return;
  setMonitorPin();
  saveProdTimerHistIfReqd();
  const std::string sStart = !gsCueFolder.empty() ? gsCueFolder : grGeneralOptions.sInitDir;
  const std::string sFilter = Lang("Requesters", "AllCueFiles") + " (*.jix11,*.jixq,*.jix)|*.jix11;*.jixq;*.jix";
  const std::string sFile = gfnOpenFileDialog ? gfnOpenFileDialog(Lang("Common", "OpenJIXCueFile"), sStart, sFilter) : "";
  if (sFile.empty()) return;
  WEN_closeMemoWindowsIfOpen();
  gsCueFile = sFile;
  gsCueFolder = cfv::folderOf(sFile);
  samAddRequest("openProd", JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0.0f, -1);
}

// ---- Closing.

void closeEditor() {
  // A tone's confirmation and short-tone timer go with it.
  if (grTestTone.bPlaying) WEP_cancelTestTone();
  stopTestTone();
  stopLiveTest();
  // A capture left armed would take the port's next message from the show.
  WQM_endMidiCaptureIfArmed();
  if (editorWindowExists()) setWindowVisible(WET, 0);
  setCueBassDevsAndMidiPortNos();
  gbEditorOpen = false;
  gbEditorHasFocus = false;
  gbFocusWatchArmed = true;
  WQE_closeMemoPreviewIfReqd();
  if (gnPreviewOutputScreen > 0) {
    WQA_clearPreviewOnOutputScreen(gnPreviewOutputScreen);
    gnPreviewOutputScreen = 0;
  }
  restoreReadyItems();
  // The operator leaves the devices as they are: the production's devices
  // are bound and opened, and the cues' media open on them below, as they
  // do once changes are applied.
  if (gbDevChgsRequired) bindDevicesLeftAsTheyAre();
  gbDevChgsRequired = false;
  WEP_reopenDMXDevsClosedByInputChoice();
  setGaplessInfo();
  setTimeBasedCues(-1);
  resyncLinkedAuds();
  settleEditedCuesAndTheirRow();
  nEditCuePtr = nEditSubPtr = nEditAudPtr = -1;
  // An edited cue's media open afresh with its new settings; one playing in
  // the show plays on with what it has (closing it would cut it off and put
  // the show back to it), and is closed at a later close of the editor.
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].bCloseCueAfterEdit && !playsInTheShow(i)) {
      aCue[i].bCloseCueAfterEdit = false;
      closeCue(i, false, false);
    }
  freePreviewTVGControls();
  gnCallOpenNextCues = 1;
  setCueToGo(1, -1);
  gbCallSetNavigateButtons = true;
  gbCallLoadDispPanels = true;
  if (gbUseSMS) buildGetSMSCurrInfoCommandStrings();
  WCN_setLiveOnInds();
  listStreamStatuses();
  makeMainWindowActive();
  focusMainDummyField();
  resumeAThread(JIX_THREAD_CONTROL);
}

void setUnsavedChanges(int nState) {
  if (nState == gnUnsavedChanges) return;
  gnUnsavedChanges = nState;
  if (guiIsWindow(WMN)) WMN_setWindowTitle();
  if (editorWindowExists()) WET_setWindowTitle();
}

void refreshUnsavedChanges() {
  // Save kept on is no change; a lock hides none.
  setUnsavedChanges(productionHasUnsavedChanges() ? 1 : 0);
}

void setEditCueSubAudPtrs(int nCuePtr) {
  if (nCuePtr > gnLastCue) nCuePtr = gnLastCue;
  if (nCuePtr > 0) {
    nEditCuePtr = nCuePtr;
    nEditSubPtr = aCue[nCuePtr].nFirstSubIndex;
    nEditAudPtr = nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeHasAuds ? aSub[nEditSubPtr].nFirstAudIndex : -1;
  } else {
    nEditCuePtr = nEditSubPtr = nEditAudPtr = -1;
  }
}

// ---- Showing a component.

void displayProd() {
  gbInDisplayProd = true;
  const int nCursor = getMouseCursor();
  setMouseCursorBusy();
  if (!gbWEPCreated) WEP_Form_Load();
  WEP_populateProdProperties();
  setEditorComponentVisible("Prod");
  setMouseCursor(nCursor);
  gbInDisplayProd = false;
}

void displayCue(int pCuePtr, int pSubPtr) {
  if (gbImportingAudioFiles) {
    // The panels are filled once, after the import; until then they show
    // nothing of what the node click just chose, so the click that ends the
    // import must not take that cue as shown already.
    nLastShownCuePtr = nLastShownSubPtr = nLastShownAudPtr = -1;
    return;
  }
  gbInDisplayCue = true;
  if (pCuePtr >= 0) WEC_displayCueDetail(pCuePtr, pSubPtr);
  if (pSubPtr >= 0) fcEditSubType(aSub[pSubPtr].sSubType);
  gbInDisplayCue = false;
}

void fcEditSubType(const std::string&) {
  int nItem = 0, nScrollPos = 0;
  WQA_rowAndScrollToShow(nEditSubPtr, nItem, nScrollPos);
  displaySub(nEditSubPtr, nItem, nScrollPos);
}

void redisplayEditorComponent() {
  if (gaEditorPanel[0].bVisible)
    displayProd();
  else if (gaEditorPanel[1].bVisible)
    displayCue(nEditCuePtr, nEditSubPtr);
}

void updateCueListTree(int nNodeKey) {
  if (!syncProdTreeWithCues()) {
    redoCueListTree(nNodeKey);
    return;
  }
  grWET.nLastClickedNodeKey = -1;
  // The node shown before may be gone or elsewhere: showing it again is a new
  // click, as after a refill.
  nCurrNodeKey = -1;
  // A node shown sets the side buttons for the tree as it now is, so they
  // are set here only when no click did: working them out reads every cue
  // of a long production.
  const int nSettings = WET_countTBSButtonSettings();
  if (nNodeKey > 0) WET_publicNodeClick(nNodeKey, 0, 0);
  if (WET_countTBSButtonSettings() == nSettings) WET_setTBSButtons();
}

void showImportedCues(int nNodeKey) {
  if (nNodeKey > 0) bForceRedisplay = true;
  redoCueListTree(nNodeKey);
  bForceRedisplay = false;
}

void redoCueListTree(int nNodeKey) {
  const int nTree = gWET.tvwProdTree;
  const int nScroll = guiIsGadget(nTree) ? guiGetGadgetAttribute(nTree, GUI_ATTR_SCROLL_Y) : 0;
  populateProdTree();
  // The refilled tree has no node selected: a click on the node shown before
  // is a new click, which selects it again.
  nCurrNodeKey = -1;
  if (nNodeKey > 0) WET_publicNodeClick(nNodeKey, 0, 0);
  if (guiIsGadget(nTree)) {
    const int nMax = guiGetGadgetAttribute(nTree, GUI_ATTR_MAXIMUM);
    guiSetGadgetAttribute(nTree, GUI_ATTR_SCROLL_Y, nScroll > nMax ? nMax : nScroll);
  }
}
