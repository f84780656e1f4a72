#include "editor/Pending.h"
#include "mainwin/Pending.h"
#include "mainwin/WindowEventHandler.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "mainwin/FileCommands.h"
#include "prodfile/CueFileHandler.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "prodfile/SideDatabase.h"
#include "startup/Lang.h"
#include "graph/Graph2.h"

bool gbEditorOpen = false;
int nEditCuePtr = -1;
int nEditSubPtr = -1;
std::atomic<bool> gbEditDisplayRefreshReqd{false};
std::atomic<bool> gbEditMessageShown{false};
std::atomic<int64_t> gqEditMessageTime{0};
// No control-send panel exists yet, so there are no message texts to clear.
void WQM_clearMessages() {}
int nEditAudPtr = -1;
bool editorIsActiveWindow() { return false; }
bool gbInDisplayCue = false;
bool gbInDisplaySub = false;
bool gbInDisplayProd = false;
bool gbInDisplayDevRows = false;
bool gbInEditUpdateDisplay = false;
bool gbInUndoOrRedo = false;
// No favourite is chosen until the editor loads them from the preferences.
int gaEditorFavBtn[JIX_EDITOR_FAV_SLOTS] = {0, 0, 0, 0, 0, 0};

// ---- Unsaved changes: without the editor's save prompt nothing is pending,
// so nothing is cancelled.
void setUnsavedChanges(int) {}
std::function<int(int)> gfnCheckDataChanged;
int checkDataChanged(int nFlag) {
  if (gfnCheckDataChanged) return gfnCheckDataChanged(nFlag);
  // The save question over the reasons for saving; Yes saves
  // the production as the editor's save would.
  if (countReasonsForSave() > 0) {
    unstickSplashWindow();
    const int nAnswer = jixMessageRequester("JIX 11", listReasonsForSave(true) + "\n\n" + Lang("Common", "SaveChanges"),
                                            MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return 1;
    // A production read from its XML file is saved where it is, as the editor's save does.
    if (nAnswer == IDYES && !gsCueFile.empty() && gbXMLCueFile) gbCueFileIsXML = true;
    if (nAnswer == IDYES && !writeXMLCueFile(false, 0, false)) return 1;
    if (nAnswer == IDNO) nFlag = 0;  // the cache is not kept for changes thrown away
  }
  // Until the editor's save prompt exists there is no unsaved edit to ask
  // about; the cache gathered for the production is still kept beside it
  // before the production is left.
  if (nFlag && grTempDatabase.bChanged) createProdDatabase();
  // Nothing was cancelled, so the recovery file is no longer wanted.
  killRecoveryFile();
  return 0;
}

void setEditCueSubAudPtrs(int nCuePtr) {
  nEditCuePtr = nCuePtr;
  nEditSubPtr = (nCuePtr > 0 && nCuePtr <= gnLastCue) ? aCue[nCuePtr].nFirstSubIndex : -1;
  nEditAudPtr = nEditSubPtr > 0 ? aSub[nEditSubPtr].nFirstAudIndex : -1;
}
// The record side of the relinking: each sub-cue and item takes its place in
// its cue's chains (owner indexes, the cue's label, numbers), then the labels
// are set again.
void resyncCuePtrs(int nCuePtr) {
  int nFrom = nCuePtr < 0 ? 1 : nCuePtr;
  int nTo = nCuePtr < 0 ? gnLastCue : nCuePtr;
  for (int i = nFrom; i <= nTo; i++) {
    int nSubNo = 0;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      s.nCueIndex = i;
      s.sCue = aCue[i].sCue;
      s.nSubNo = ++nSubNo;
      s.nAudCount = 0;
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
        aAud[k].nCueIndex = i;
        aAud[k].nSubIndex = j;
        aAud[k].sCue = s.sCue;
        aAud[k].nSubNo = s.nSubNo;
      }
    }
    setLabels(i);
  }
}

void renumberSubNos(int nCuePtr, int) {
  if (nCuePtr < 0) return;
  int n = 0;
  for (int j = aCue[nCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    aSub[j].nSubNo = ++n;
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].nSubNo = n;
  }
}

namespace {
void unlinkSub(int nSubPtr) {
  tySub& s = aSub[nSubPtr];
  if (s.nPrevSubIndex > 0)
    aSub[s.nPrevSubIndex].nNextSubIndex = s.nNextSubIndex;
  else if (s.nCueIndex > 0)
    aCue[s.nCueIndex].nFirstSubIndex = s.nNextSubIndex;
  if (s.nNextSubIndex > 0) aSub[s.nNextSubIndex].nPrevSubIndex = s.nPrevSubIndex;
  s.nPrevSubIndex = -1;
  s.nNextSubIndex = -1;
}
}  // namespace

void delSubForSubPtr(int nSubPtr) {
  tySub& s = aSub[nSubPtr];
  int nCuePtr = s.nCueIndex;
  unlinkSub(nSubPtr);
  s.bExists = false;
  if (s.bSubTypeHasAuds)
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].bExists = false;
  renumberSubNos(nCuePtr, 0);
  setLabels(nCuePtr);
}

void delAudForAudPtr(int nAudPtr) {
  tyAud& a = aAud[nAudPtr];
  a.bExists = false;
  if (a.nPrevAudIndex > 0)
    aAud[a.nPrevAudIndex].nNextAudIndex = a.nNextAudIndex;
  else if (a.nSubIndex > 0)
    aSub[a.nSubIndex].nFirstAudIndex = a.nNextAudIndex;
  if (a.nNextAudIndex > 0) aAud[a.nNextAudIndex].nPrevAudIndex = a.nPrevAudIndex;
  a.nPrevAudIndex = -1;
  a.nNextAudIndex = -1;
}

void moveOneSub(int nSubPtr, int nTargetCuePtr, int nTargetSubNo) {
  int nSourceCuePtr = aSub[nSubPtr].nCueIndex;
  unlinkSub(nSubPtr);
  tySub& s = aSub[nSubPtr];
  // Insert before the sub-cue now holding the target number, else at the end.
  int nPrev = -1;
  int nAt = aCue[nTargetCuePtr].nFirstSubIndex;
  for (int n = 1; nAt > 0 && n < nTargetSubNo; n++) {
    nPrev = nAt;
    nAt = aSub[nAt].nNextSubIndex;
  }
  s.nPrevSubIndex = nPrev;
  s.nNextSubIndex = nAt;
  if (nPrev > 0)
    aSub[nPrev].nNextSubIndex = nSubPtr;
  else
    aCue[nTargetCuePtr].nFirstSubIndex = nSubPtr;
  if (nAt > 0) aSub[nAt].nPrevSubIndex = nSubPtr;
  s.nCueIndex = nTargetCuePtr;
  s.sCue = aCue[nTargetCuePtr].sCue;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    aAud[k].nCueIndex = nTargetCuePtr;
    aAud[k].sCue = s.sCue;
  }
  renumberSubNos(nSourceCuePtr, 0);
  renumberSubNos(nTargetCuePtr, 0);
  setLabels(nSourceCuePtr);
  setLabels(nTargetCuePtr);
}

void setChildInfoForCue(int) {}
void autoSetNodeExpanded(int) {}
void fcEditLabelsFrozen() {}

// ---- Editor window and tree. The node text is the editor window's (label,
// page and a cue field, then the description); until it lands the label and
// the description stand for it.
void WET_setEditorButtons() {}
std::string WET_buildCueNodeText(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  return c.sDescr.empty() ? c.sCue : c.sCue + "  " + c.sDescr;
}
void WET_setTBSButtons() {}
int gnWETLastClickedNodeKey = 0;
bool gbWETExpandCollapsePending = false;
void WET_Form_Resized(int) {}
void WET_setLowerPane(int) {}
bool gbEditorDisplayRefreshReqd = false;
int gnWEDLastCueOrSubState = 0;
int gnWEDLastAudState = 0;
void setEditorSubDescrField(int) {}
void setEditorCueDescrField(int) {}

// ---- Sub-cue editors -------------------------------------------------------------
int gnAudioFileDialogItem = -2;
std::string gsAudioFileDialogFolder;
void samAddRequestDisplayThumbnails(int, int) {}
void WQF_applyAllLevelsReqd() {}
void WQF_setClearState() {}
void WQP_highlightPlayListRow(int) {}
void WQP_refreshReqd() {}

std::string buildLiveInputDescr(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  if (s.nAudCount != 1 || s.nFirstAudIndex < 0) return Lang("WQI", "dfltDescr");
  const tyAud& a = aAud[s.nFirstAudIndex];
  std::string sOff, sOn;
  for (int i = 0; i < JIX_MAX_DEV_PER_AUD; i++) {
    if (a.sInputLogicalDev[i].empty()) continue;
    std::string& sList = a.bInputOff[i] ? sOff : sOn;
    if (!sList.empty()) sList += "+";
    sList += a.sInputLogicalDev[i];
  }
  if (sOff.empty()) return sOn;
  std::string sText = sOff + " " + upperCaseText(Lang("Common", "Off"));
  if (!sOn.empty()) sText += "; " + sOn + " " + upperCaseText(Lang("Common", "On"));
  return sText;
}

std::string WQJ_buildEnableDisableDesc(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  std::string sText;
  int nPrevAction = -1;
  for (const tyEDCueItem& r : s.aEDCueItem) {
    int nFirst = getCuePtr(r.sEDCueFirst);
    if (nFirst < 0) continue;
    if (!sText.empty()) sText += ", ";
    if (r.nEDAction != nPrevAction)
      sText += Lang("Common", r.nEDAction == 0 ? "Enable" : "Disable") + " ";
    nPrevAction = r.nEDAction;
    sText += aCue[nFirst].sCue;
    int nLast = getCuePtr(r.sEDCueLast);
    if (nLast >= 0) sText += " - " + aCue[nLast].sCue;
  }
  return sText;
}

bool gbEditorActive = false;
// No editor tree or previews yet.
int nPendingNodeKey = -1;
bool gbWETSuppressValidation = false;
void WET_publicNodeClick(int, int, int) {}
void editQAStop(int) {}
void editPLStop() {}
int gnPLTestMode = 0;

// ---- No editor window yet.
void WET_delayedCloseEditor() {}
void editStopLCSub() {}
void WET_importAudioFiles(int, const std::string&, const std::string&) {}
void WET_mnuCreateOrResyncProdFolder_ModReturn(int) {}
void displaySubAThumbnails2(int) {}
bool gbInNodeClick = false;
bool gbNodeClickWaiting = false;
bool editorWindowExists() { return false; }
void activateEditorWindow() {}
void WQA_processItemSelected(int, int, int) {}
void editUpdateDisplay(int) {}
void WQP_setCurrentRow(int) {}
void WET_tbEditor_ButtonClick(int) {}
bool gbPreviewOnOutputScreen = false;

// No editor window: no shortcuts of its own to register.
void WET_setKeyboardShortcuts(int) {}

void callEditor(int pCuePtr) {
  askForEditor(pCuePtr);
  tellNotAvailableYet("callEditor", "The editor");
}

// ---- No editor window, so no buttons to refresh.
void WET_refreshTBSButtons() {}
void WET_refreshMiscButtons() {}
// ---- No memo editor yet, so no Preview button to set.
void WQE_setPreviewBtn(int) {}

void WET_setProdFolderMenuItems() {}
// Until the editor's checks exist a production has nothing more to be
// checked before its save than the writer's own sanity check.
int valProd() { return 1; }
int valCue(int) { return 1; }
void WET_setWindowTitle() {}

// ---- No editor tree yet: no node to select.
void WET_setNode(int) {}

// ---- No audio-file, playlist or video/image panel exists yet: no slider,
// no buttons, no test length (the total stands), and no timeline entry or
// row to follow an item.
bool bQFCreated = false;
void editSetDisplayButtonsF() {}
int WQA_getItemForAud(int) { return 0; }
int gnPLTestTime = -1;
void calcPLTestTime(int) {}
int WQP_getRowForAud(int) { return -1; }

// ---- No video and image panel yet: it never fills, and holds no image.
bool gbWQAFillingPanel = false;
void WQA_updateCommonImageNo(int, int) {}

// ---- No memo panel yet: a memo is not repositioned.
#include "mainwin/WindowEventHandler.h"
void WQE_reposMemo(int, int) { logNotAvailableYet("WQE_reposMemo"); }

// ---- The audio-file panel's graph state, and its zoom without a panel: the
// view of the editor's graph from the zoom (the whole file while the track
// bar is not built).
tyWQFState rWQF;
int WQF_processZoom(int) {
  if (nEditAudPtr < 0 || nEditAudPtr >= aAud.size()) return 0;
  calcViewStartAndEnd(JIX_GRAPH_EDITOR, nEditAudPtr, rMG2);
  rMG2.nFileDuration = aAud[nEditAudPtr].nFileDuration;
  rMG2.dSamplesPerSlice = 0.0;
  resetGraphView(rMG2, JIX_GRAPH_EDITOR, rMG2.nViewStart, rMG2.nViewEnd, 0, 0);
  return 1;
}
void WQF_setViewControls() {}
void WQF_setPosSlider() {}

void WQA_drawPreviewImage2(int) {}
void WQA_drawPreviewPosImage2(int) {}

// ---- No control-send panel yet: the captured text is only kept.
std::string gsWQMCapturedMidi;
void WQM_showMidiCapture(const std::string& sText) { gsWQMCapturedMidi = sText; }
