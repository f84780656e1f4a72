// The production tree's side of the editor: node texts, the node click with
// its validation, the mailbox through which any code asks for a node, and
// files dropped on the tree.
#include "startup/Prefs.h"
#include "startup/Globals.h"
#include "model/EditorPanels.h"
#include <algorithm>
#include <string>

#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "audio/TestTone.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/ProdTree.h"
#include "platform/gui/Gui.h"
#include "playback/CueStop.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Tracing.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"

int nCurrNodeKey = 0;
int nCurrNodeType = JIX_NODE_TYPE_NONE;
int nSelNodeCuePtr = -2;
int nSelNodeSubPtr = -2;
bool bForceRedisplay = false;
int nPendingNodeKey = -1;
bool bNodeClickBusy = false;
bool bNodeClickSuperseded = false;
bool bNodeValFailed = false;
bool bPublicNodeClickBusy = false;
std::string sSelCueInfo;
std::string sSelNodeInfo;
bool gbDropInProgress = false;
int gnDragStartTreeItem = -1;

namespace {

constexpr int kLockSiteNodeClick = 816;
constexpr int kLockSiteDrop = 835;
// The node shown bold, by its key: rows move as nodes are put in or taken out
// before it.
int32_t gnBoldNodeKey = 0;

// Where a cue's columns stand in the main grid now; -1 when it does not show
// them. Before the grid has any columns the label, the MIDI cue and the page
// stand in that order.
int gridColumnPos(int nCol) {
  const tyGrdCuesLayout& g = gaGrdCuesLayout[gnOperMode == 1 ? 1 : 0];
  if (g.nLastDisplayedPos < 0) return nCol;
  return g.aCol[nCol].nCurrentPos;
}

void setItemsAndSubCompleted(int j) {
  tySub& s = aSub[j];
  if (s.bSubTypeHasAuds)
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].nAudState = JIX_CUE_STATE_COMPLETED;
  s.nSubState = JIX_CUE_STATE_COMPLETED;
}

// What the node key names: the node type, its cue and its sub-cue.
struct tyNodeTarget {
  int nType = JIX_NODE_TYPE_NONE;
  int nCue = -2;
  int nSub = -2;
};

// Whether cue i's node or one of its sub-cue nodes has the key; t names it.
bool findInCue(int i, int nNodeKey, tyNodeTarget& t) {
  const tyCue& c = aCue[i];
  if (c.nNodeKey == nNodeKey) {
    t = {JIX_NODE_TYPE_CUE, i, c.nFirstSubIndex};
    logKeyEvent("WET_doNodeClick", "nThisNodeType=#JIX_NODE_TYPE_CUE, nThisNodeCuePtr=" + c.sCue);
    return true;
  }
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nNodeKey == nNodeKey) {
      t = {JIX_NODE_TYPE_SUB, i, j};
      logKeyEvent("WET_doNodeClick", "nThisNodeType=#JIX_NODE_TYPE_SUB, nThisNodeSubPtr=" + aSub[j].sSubLabel);
      return true;
    }
  return false;
}

// nRow: the node's row in the tree. The tree lists the production's node
// and then each cue's, a cue's sub-cue nodes under its own when it has
// several, so the node of row r belongs to cue r or to one before it, as
// many before as there are sub-cue nodes above it: the cues are looked
// through from cue r down, and then after it, instead of from the first,
// which reads the records of most of a long production for a node near its
// end. Node keys come from one counter, each record's its own, so the node
// found is the one a walk from the first cue finds.
tyNodeTarget resolveNodeKey(int nNodeKey, int nRow) {
  tyNodeTarget t;
  if (nNodeKey == grProd.nNodeKey) {
    t.nType = JIX_NODE_TYPE_PROD;
    logKeyEvent("WET_doNodeClick", "nThisNodeType=#JIX_NODE_TYPE_PROD");
    return t;
  }
  const int nFrom = std::min(std::max(nRow, 1), gnLastCue);
  for (int i = nFrom; i >= 1; i--)
    if (findInCue(i, nNodeKey, t)) return t;
  for (int i = nFrom + 1; i <= gnLastCue; i++)
    if (findInCue(i, nNodeKey, t)) return t;
  return t;
}

// The validation before the editor leaves what it shows; 0 passes, else the
// reason of the refusal.
int refusalReason(const tyNodeTarget& t) {
  if (bEditorStarting) return 0;
  if (bNodeValFailed) {
    bNodeValFailed = false;
    return 1;
  }
  // While device changes wait, the marks in force are not the ones shown: the
  // move is refused for those changes below, and their Apply raises the
  // timecode check again when it changes a mark.
  if (gbMTCCheckReqd && !gbDevChgsPending && !valForMTC()) {
    bNodeValFailed = true;
    return 5;
  }
  const bool bOther = t.nCue != nEditCuePtr || t.nSub != nEditSubPtr;
  if (bOther) {
    if (nEditCuePtr < 0) {
      if (t.nType != nCurrNodeType && nCurrNodeType == JIX_NODE_TYPE_PROD && !WEP_valProdProperties(1)) {
        nPendingNodeKey = nCurrNodeKey;
        return 3;
      }
    } else if (!valCue(0)) {
      bNodeValFailed = true;
      return 2;
    }
  } else if (t.nType != nCurrNodeType && nCurrNodeType == JIX_NODE_TYPE_PROD && !WEP_valProdProperties(1)) {
    nPendingNodeKey = nCurrNodeKey;
    return 4;
  }
  return 0;
}

}  // namespace

void noteCueFoundCompleted(int nCue) {
  if (nCue <= 0 || nCue > gnLastCue || aCue[nCue].nCueState != JIX_CUE_STATE_COMPLETED) return;
  aCue[nCue].bCompletedWhenEdited = true;
  for (int j = aCue[nCue].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nSubState == JIX_CUE_STATE_COMPLETED) aSub[j].bCompletedWhenEdited = true;
}

namespace {

// Lets go of the cue or sub-cue being left; the cue set back to COMPLETED, or -1.
int releaseLeftItem(const tyNodeTarget& t) {
  int nCompletedCue = -1;
  if (t.nCue == nEditCuePtr && t.nSub != nEditSubPtr) {
    if (nEditSubPtr > 0 && aSub[nEditSubPtr].bCompletedWhenEdited) {
      closeSub(nEditSubPtr, true, true, true);
      aSub[nEditSubPtr].bCompletedWhenEdited = false;
      setItemsAndSubCompleted(nEditSubPtr);
      nCompletedCue = nEditCuePtr;
    }
    if (t.nSub > 0 && aSub[t.nSub].nSubState == JIX_CUE_STATE_COMPLETED) aSub[t.nSub].bCompletedWhenEdited = true;
  } else if (t.nCue != nEditCuePtr) {
    if (nEditCuePtr > 0 && nEditCuePtr <= gnLastCue && aCue[nEditCuePtr].bCompletedWhenEdited) {
      tyCue& c = aCue[nEditCuePtr];
      closeCue(nEditCuePtr, true, true);
      c.bCompletedWhenEdited = false;
      for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
        aSub[j].bCompletedWhenEdited = false;
        setItemsAndSubCompleted(j);
      }
      c.nCueState = JIX_CUE_STATE_COMPLETED;
      nCompletedCue = nEditCuePtr;
    }
    noteCueFoundCompleted(t.nCue);
  }
  return nCompletedCue;
}

bool clickSuperseded(int nNodeKey) { return bNodeClickSuperseded || grWET.nLastClickedNodeKey != nNodeKey; }

void showItemBold(int nItem) {
  const int g = gWET.tvwProdTree;
  const int nWas = gnBoldNodeKey > 0 ? getTreeItemNoForNodeKey(gnBoldNodeKey) : -1;
  if (nWas >= 0 && nWas != nItem) guiSetTreeItemBold(g, nWas, false);
  guiSetTreeItemBold(g, nItem, true);
  gnBoldNodeKey = static_cast<int32_t>(guiGetGadgetItemData(g, nItem));
}

void displayTarget(const tyNodeTarget& t) {
  if (!bForceRedisplay && t.nCue == nLastShownCuePtr && t.nSub == nLastShownSubPtr) return;
  nLastShownCuePtr = t.nCue;
  nLastShownSubPtr = t.nSub;
  gsEditorSubType.clear();
  nEditCuePtr = t.nCue >= 0 ? t.nCue : -1;
  nEditSubPtr = t.nSub >= 0 ? t.nSub : -1;
  nEditAudPtr = nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeHasAuds ? aSub[nEditSubPtr].nFirstAudIndex : -1;
  nLastShownAudPtr = nEditAudPtr;
  if (t.nType == JIX_NODE_TYPE_PROD) displayProd();
  else displayCue(nEditCuePtr, nEditSubPtr);
}

}  // namespace

// ---- Node texts.

std::string WET_buildCueNodeText(int pCuePtr) {
  if (pCuePtr < 0) return "";
  const tyCue& c = aCue[pCuePtr];
  struct tyPart {
    int nPos;
    std::string sText;
  } aParts[3] = {{gridColumnPos(JIX_GRDCUES_COL_CU), c.sCue + " "},
                 {gridColumnPos(JIX_GRDCUES_COL_MC), c.sMidiCue.empty() ? "" : "[" + c.sMidiCue + "] "},
                 {gridColumnPos(JIX_GRDCUES_COL_PG), c.sPageNo.empty() ? "" : c.sPageNo + " "}};
  // Columns in grid order; a column the grid does not show gives nothing.
  for (int a = 0; a < 3; a++)
    for (int b = a + 1; b < 3; b++)
      if (aParts[b].nPos < aParts[a].nPos) std::swap(aParts[a], aParts[b]);
  std::string s;
  for (const tyPart& p : aParts)
    if (p.nPos >= 0) s += p.sText;
  return trimBlanks(s + c.sDescr);
}

void WET_setProdNodeText() {
  const int nItem = getTreeItemNoForNodeKey(grProd.nNodeKey);
  if (nItem >= 0) guiSetGadgetItemText(gWET.tvwProdTree, nItem, grProd.sTitle);
  WET_setSelectedNodeInfo();
  WET_setTBTButtons();
}

void WET_setSelectedNodeInfo() {
  sSelCueInfo.clear();
  sSelNodeInfo.clear();
  if (nSelNodeCuePtr < 0) return;
  const tyCue& c = aCue[nSelNodeCuePtr];
  sSelCueInfo = LangWithParams("WET", "SelCueInfo", c.sCue, c.sDescr);
  if (nSelNodeSubPtr < 0) {
    sSelNodeInfo = sSelCueInfo;
  } else {
    const tySub& s = aSub[nSelNodeSubPtr];
    sSelNodeInfo = LangWithParams("WET", "SelSubInfo", s.sCue, std::to_string(s.nSubNo), s.sSubDescr);
  }
}

int WET_checkNodeKeyExists(int nNodeKey) { return getTreeItemNoForNodeKey(nNodeKey) >= 0 ? 1 : 0; }
int WET_getNodeNoForNodeKey(int nNodeKey) { return getTreeItemNoForNodeKey(nNodeKey); }
int WET_getCueIndexForNodeKey(int nNodeKey) { return getCuePtrForNodeKey(nNodeKey); }

// ---- The node click.

void WET_publicNodeClick(int nNodeKey, int bCallerHoldsLock, int bNoDisplay) {
  if (gnThreadNo != JIX_THREAD_MAIN) {
    samAddRequest("WET_publicNodeClick", JIX_SAM_EDITOR_NODE_CLICK, nNodeKey);
    return;
  }
  bPublicNodeClickBusy = true;
  if (WET_checkNodeKeyExists(nNodeKey)) {
    if (bCallerHoldsLock) {
      WET_doNodeClick(nNodeKey, bNoDisplay);
    } else {
      CueListLock lock(kLockSiteNodeClick);
      WET_doNodeClick(nNodeKey, bNoDisplay);
    }
  }
  bPublicNodeClickBusy = false;
}

void WET_doNodeClick(int nNodeKey, int bNoDisplay) {
  if (nNodeKey == nCurrNodeKey) return;
  bNodeClickSuperseded = false;
  bNodeClickBusy = true;
  setMouseCursorBusy();
  // A tone's confirmation and short-tone timer go with it.
  if (grTestTone.bPlaying) WEP_cancelTestTone();
  stopTestTone();
  stopLiveTest();
  WQE_closeMemoPreviewIfReqd();
  if (gnPreviewOutputScreen > 0) {
    WQA_clearPreviewOnOutputScreen(gnPreviewOutputScreen);
    gnPreviewOutputScreen = 0;
  }
  const int g = gWET.tvwProdTree;
  const int nItem = getTreeItemNoForNodeKey(nNodeKey);
  if (nItem < 0) {
    setMouseCursorNormal();
    bNodeClickBusy = false;
    return;
  }
  selectGadgetItem(g, nItem);
  showItemBold(nItem);
  grWET.nLastClickedNodeKey = nNodeKey;
  const tyNodeTarget t = resolveNodeKey(nNodeKey, nItem);
  if ((t.nCue != nEditCuePtr || t.nSub != nEditSubPtr) && nEditSubPtr > 0 && nEditSubPtr <= gnLastSub &&
      aSub[nEditSubPtr].bStartedInEditor && isActiveState(aSub[nEditSubPtr].nSubState))
    stopSub(nEditSubPtr, "ALL", false, false, false, true);
  const int nReason = refusalReason(t);
  int nCompletedCue = -1;
  if (nReason == 0) {
    nCompletedCue = releaseLeftItem(t);
    nCurrNodeKey = nNodeKey;
    if (t.nType != JIX_NODE_TYPE_PROD) forgetPlaceBeforeDevSetUp();
    if (!clickSuperseded(nNodeKey)) {
      nSelNodeCuePtr = t.nCue;
      nSelNodeSubPtr = t.nSub;
      if (t.nType == JIX_NODE_TYPE_CUE) nSelNodeSubPtr = -2;
      if (t.nType == JIX_NODE_TYPE_SUB && aSub[t.nSub].nPrevSubIndex < 0 && aSub[t.nSub].nNextSubIndex < 0)
        nSelNodeSubPtr = -2;
      nCurrNodeType = t.nType;
      WET_setSelectedNodeInfo();
    }
    if (!clickSuperseded(nNodeKey) && !bNoDisplay) displayTarget(t);
    if (!clickSuperseded(nNodeKey)) bForceRedisplay = false;
    if (!clickSuperseded(nNodeKey)) {
      WET_setEditorButtons();
      WET_setTBTButtons();
      WET_setTBSButtons();
    }
    if (!clickSuperseded(nNodeKey) && nCompletedCue > 0) {
      gnRefreshDispCuePtr = nEditCuePtr;
      gnRefreshDispSubPtr = nEditSubPtr;
      gnRefreshDispAudPtr = nEditAudPtr;
      gbCallRefreshDispPanel = true;
      if (aCue[nCompletedCue].nGrdCuesRow >= 0)
        WMN_setGrdCuesCellValue(aCue[nCompletedCue].nGrdCuesRow, JIX_GRDCUES_COL_CS, getCueStateForGrid(nCompletedCue));
      colorLine(nCompletedCue);
    }
  }
  setMouseCursorNormal();
  bNodeClickSuperseded = false;
  bNodeClickBusy = false;
  if (nReason != 0) nPendingNodeKey = nCurrNodeKey;
  if (nPendingNodeKey > 0) setMainThreadRequest(JIX_MTR_WET_SET_NODE);
}

void WET_tvwProdTree_NodeClick() {
  const int g = gWET.tvwProdTree;
  const int nItem = guiGetGadgetState(g);
  if (nItem < 0) return;
  WET_publicNodeClick(static_cast<int>(guiGetGadgetItemData(g, nItem)), 0, 0);
}

void WET_setNode(int nNodeKey) {
  if (nNodeKey < 0) nNodeKey = nPendingNodeKey;
  const int g = gWET.tvwProdTree;
  if (editorWindowExists() && guiIsGadget(g) && nNodeKey > 0) {
    const int nItem = getTreeItemNoForNodeKey(nNodeKey);
    if (nItem >= 0) {
      selectGadgetItem(g, nItem);
      showItemBold(nItem);
      guiSetActiveGadget(g);
    }
  }
  nPendingNodeKey = -1;
  bNodeValFailed = false;
}

// ---- Files dropped on the tree.

void WET_tvwProdTree_DropFiles(const std::string& sFiles) {
  const int g = gWET.tvwProdTree;
  int nItem = guiGetGadgetState(g);
  if (nItem < 0) nItem = gnDragStartTreeItem;
  if (nItem < 0) return;
  const int nKey = static_cast<int>(guiGetGadgetItemData(g, nItem));
  gbDropInProgress = true;
  const int nShow = pasteCuesFromOLE(sFiles);
  int nClickKey = nKey;
  if (nShow > 0) {
    CueListLock lock(kLockSiteDrop);
    setCuePtrs(0);
    setTimeBasedCues(-1);
    redoCueListTree(nShow);
    nClickKey = nShow;
  }
  WET_publicNodeClick(nClickKey, 0, 0);
  gbDropInProgress = false;
}
