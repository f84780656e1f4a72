// The editor's add actions: a new cue holding one sub-cue of a type, or a
// new sub-cue in the cue shown; each is one undo group, with its tree node,
// its items from the files chosen, the node shown and the main window told.
#include <string>

#include "common/StringUtils.h"
#include "audio/VUDisplay.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "platform/gui/Gui.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "editor/fmEditQA.h"
#include "editor/fmEditTree.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "playback/SamQueue.h"
#include "prodeditor/fmEditProd.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kDrvSMS = 4;

// The cue (by its id) the operator was at when a cue that needs a device
// sent them to the production's devices: the cue they then add goes after
// it, as it would have gone had the device been there (-1 none).
int gnCueIdBeforeDevSetUp = -1;

int askToSetUpDevice(const std::string& sGroup, bool& bRequest) {
  if (jixMessageRequester("JIX 11", Lang(sGroup, "CannotCreate"), MB_YESNO | MB_ICONQUESTION) == IDYES) {
    bRequest = true;
    gnCueIdBeforeDevSetUp = nEditCuePtr >= 1 && nEditCuePtr <= gnLastCue ? aCue[nEditCuePtr].nCueId : -1;
    // Asked from the production's own node, whose display is not made again,
    // the page is shown here.
    if (nCurrNodeKey == grProd.nNodeKey && gbProdPropertiesLoaded) WEP_showAskedTab();
    else samAddRequest("checkOKToAdd", JIX_SAM_EDITOR_NODE_CLICK, grProd.nNodeKey);
  }
  return 0;
}

bool typeCheckPasses(const std::string& sSubType) {
  if (sSubType == "I") return checkOKToAddLiveInputCue() != 0;
  if (sSubType == "K") return checkOKToAddLightingCue() != 0;
  if (sSubType == "M") return checkOKToAddCtrlSendCue() != 0;
  if (sSubType == "U") return checkOKToAddMTCCue() != 0;
  return true;
}

// The cue a new cue goes after: the cue edited, or with the production's
// node shown after a device's set-up, the cue the operator was at.
int cueToAddAfter() {
  if (nEditCuePtr >= 1 || gnCueIdBeforeDevSetUp < 0) return nEditCuePtr;
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].nCueId == gnCueIdBeforeDevSetUp) return i;
  return nEditCuePtr;
}

// The node key of the cue after pCuePtr, 0 when it is the last.
int followingCueKey(int pCuePtr) { return pCuePtr < gnLastCue ? aCue[pCuePtr + 1].nNodeKey : 0; }

std::vector<std::string> chosenFiles(int bFromList, const std::string& sFileList) {
  std::vector<std::string> a;
  if (bFromList) return splitAt(sFileList, '\n');
  for (int i = 0; i < gnSelectedFileCount; i++) a.push_back(gsSelectedFolder + gsSelectedFile[static_cast<size_t>(i)]);
  return a;
}

// The items of a new video/image or playlist sub-cue from the files chosen;
// none makes a place holder when bPlaceHolderIfNone.
void makeListItems(const std::string& sSubType, const std::vector<std::string>& aFiles, bool bPlaceHolderIfNone) {
  tySub& s = aSub[nEditSubPtr];
  if (aFiles.empty()) {
    if (bPlaceHolderIfNone) {
      s.bSubPlaceHolder = true;
      s.nSubState = JIX_CUE_STATE_READY;
    }
  } else {
    for (const std::string& sFile : aFiles) {
      const int nItem = addAudToSub(nEditCuePtr, nEditSubPtr, -1);
      if (sSubType == "A") createAudTypeA(sFile);
      else createAudTypeP(sFile);
      postChangeAudL(nItem, 0, -5, -1, "");
    }
  }
  setCuePtrs(0);
  generatePlayOrder(nEditSubPtr, true);
  if (sSubType == "A") {
    WQA_doSubTotals();
    WQA_resetSubDescrIfReqd();
  } else {
    WQP_doPLTotals();
    WQP_resetSubDescrIfReqd(sSubType);
  }
}

void makeItems(const std::string& sSubType, const std::string& sFileName, int bFromList, const std::string& sFileList,
               bool bNewCue) {
  if (sSubType == "A" || sSubType == "P") {
    if (sSubType == "A" && bNewCue) aSub[nEditSubPtr].nOutputScreen = grProd.nDefOutputScreen;
    makeListItems(sSubType, chosenFiles(bNewCue ? bFromList : 0, sFileList), bNewCue);
  } else if (sSubType == "F") {
    createCueOrSubTypeF(sFileName);
  } else if (sSubType == "I") {
    createCueOrSubTypeI();
  } else if (sSubType == "K") {
    if (const int d = firstLightingDevInUse(); d >= 0) {
      aSub[nEditSubPtr].sLTLogicalDev = grProd.aLightingLogicalDevs[static_cast<size_t>(d)].sLogicalDev;
      aSub[nEditSubPtr].nLTDevType = grProd.aLightingLogicalDevs[static_cast<size_t>(d)].nDevType;
    }
  }
}

void raiseRefreshRequests() {
  if (gbImportingAudioFiles) return;
  if (!updateGridRows()) gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
}

}  // namespace

void forgetPlaceBeforeDevSetUp() { gnCueIdBeforeDevSetUp = -1; }

int checkOKToAddLiveInputCue() {
  if (gnCurrAudioDriver == kDrvSMS) return 1;
  jixMessageRequester("JIX 11", Lang("WQI", "NeedsSMS"), MB_OK | MB_ICONWARNING);
  return 0;
}

int checkOKToAddLightingCue() {
  for (const auto& d : grProd.aLightingLogicalDevs)
    if (!d.sLogicalDev.empty()) return 1;
  return askToSetUpDevice("WQK", gbShowLightingDevsTab);
}

int checkOKToAddCtrlSendCue() {
  for (const auto& d : grProd.aCtrlSendLogicalDevs)
    if (!d.sLogicalDev.empty()) return 1;
  return askToSetUpDevice("WQM", gbShowCtrlSendDevsTab);
}

int checkOKToAddMTCCue() {
  for (const auto& d : grProd.aCtrlSendLogicalDevs)
    if (!d.sLogicalDev.empty() && d.nDevType == 5 && d.bForMTC) return 1;
  return askToSetUpDevice("WQU", gbShowCtrlSendDevsTab);
}

int addCueWithSubCue(const std::string& sSubType, int bClickNode, int bMakeItems, const std::string& sFileName,
                     int bSkipValidation, int bFromList, const std::string& sFileList) {
  if (!bSkipValidation && !WET_validateDisplayedItem()) return 0;
  if (!typeCheckPasses(sSubType)) return 0;
  gbCreatingCueOrSub = true;
  const int nAfter = cueToAddAfter();
  const int n = nAfter + 1 < 1 ? 1 : nAfter + 1;
  const tyCueAddBase base = cueAddBase();
  if (addCue(n)) {
    const int nGroup = preChangeCueL(1, "Add Cue " + aCue[n].sCue, -1, JIX_UNDO_ACTION_ADD_CUE, -1, 14, aCue[n].nCueId);
    addSubToCue(n, 1, sSubType);
    setCuePtrsAfterCueAdded(n, base);
    setCueState(n, 0, 0, 0);
    nEditCuePtr = n;
    nEditSubPtr = aCue[n].nFirstSubIndex;
    setDefaultSubDescr(-5, true);
    setDefaultCueDescr(-5, -5);
    addCueNode(n, followingCueKey(n));
    aCue[n].sCueShown = aCue[n].sCue;
    aCue[n].sDescrShown = aCue[n].sDescr;
    if (bMakeItems) makeItems(sSubType, sFileName, bFromList, sFileList, true);
    setCueState(n, 0, 0, 0);
    // A step since the relink that changed a field a derivation reads noted
    // it; the group's close copies the records.
    const bool bDerived = derivationCurrent();
    postChangeCueL(nGroup, 0, n, -1, "");
    if (bDerived) keepDerivationCurrent();
    if (bClickNode) WET_publicNodeClick(aCue[n].nNodeKey, 0, 0);
    raiseRefreshRequests();
    activateEditorWindow();
  }
  gbCreatingCueOrSub = false;
  return 0;
}

int addSubCue(const std::string& sSubType, int bMakeItems, const std::string& sFileName, int bSkipValidation) {
  if (nEditCuePtr < 1) return 0;
  if (!bSkipValidation && nEditSubPtr > 0 && !valSub()) return 0;
  if (!typeCheckPasses(sSubType)) return 0;
  createfmEditSubIfReqd(sSubType);
  int nPosition = 1;
  // With the cue's own node selected the new sub-cue goes to the end of the
  // cue, even though the panel shows its first sub-cue; after a sub-cue's
  // node it goes right after that sub-cue.
  if (nEditSubPtr > 0 && nSelNodeSubPtr == nEditSubPtr) {
    nPosition = aSub[nEditSubPtr].nSubNo + 1;
  } else {
    const int nLast = getLastSubForCue(nEditCuePtr);
    nPosition = nLast > 0 ? aSub[nLast].nSubNo + 1 : 1;
  }
  gbCreatingCueOrSub = true;
  const int c = nEditCuePtr;
  const int nGroup = preChangeCueL(1, "Add Sub-Cue", -5, JIX_UNDO_ACTION_CHANGE, -1, 4, 0);
  if (addSubToCue(c, nPosition, sSubType)) {
    setCuePtrs(0);
    setDefaultSubDescr(-5, true);
    if (nPosition == 1) setDefaultCueDescr(-5, -5);
    if (!gbDropInProgress && aCue[c].nFirstSubIndex > 0 && aSub[aCue[c].nFirstSubIndex].nNextSubIndex > 0)
      aCue[c].bNodeExpanded = true;
    const int nItem = getTreeItemNoForNodeKey(aCue[c].nNodeKey);
    if (nItem >= 0) {
      // The cue's node goes with its sub-cue nodes; the node of the sub-cue
      // shown, if it had one, is among them.
      const int g = gWET.tvwProdTree;
      const int nCount = guiCountGadgetItems(g);
      int nLast = nItem;
      while (nLast + 1 < nCount && getNodeTypeForNodeKey(static_cast<int>(guiGetGadgetItemData(g, nLast + 1))) ==
                                       JIX_NODE_TYPE_SUB)
        nLast++;
      for (int i = nLast; i >= nItem; i--) guiRemoveGadgetItem(g, i);
      nCurrNodeKey = -1;
    }
    addCueNode(c, followingCueKey(c));
    aCue[c].sCueShown = aCue[c].sCue;
    aCue[c].sDescrShown = aCue[c].sDescr;
    if (bMakeItems) makeItems(sSubType, sFileName, 0, "", false);
    postChangeCueL(nGroup, 0, -5, -1, "Add Sub-Cue " + aSub[nEditSubPtr].sSubLabel);
    const int j = nEditSubPtr;
    WET_publicNodeClick(aCue[c].nFirstSubIndex == j && aSub[j].nNextSubIndex < 0 ? aCue[c].nNodeKey : aSub[j].nNodeKey,
                        0, 0);
    raiseRefreshRequests();
  } else {
    postChangeCueL(nGroup, 0, -5, -1, "");
  }
  gbCreatingCueOrSub = false;
  return 0;
}
