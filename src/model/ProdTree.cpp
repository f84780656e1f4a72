#include "model/ProdTree.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/CueCommon.h"
#include "editor/EditorShared.h"
#include "platform/gui/Gui.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"

int gaProdTreeIcon[JIX_TREE_ICON_COUNT] = {};
int32_t gnLastNodeKey = 0;
int gnProdTreeGadget = 0;

int32_t newNodeKey() { return ++gnLastNodeKey; }

int32_t editorSelectedNodeKey() {
  if (!gbEditorOpen || gnProdTreeGadget <= 0 || !guiIsGadget(gnProdTreeGadget)) return 0;
  const int nItem = guiGetGadgetState(gnProdTreeGadget);
  return nItem >= 0 ? static_cast<int32_t>(guiGetGadgetItemData(gnProdTreeGadget, nItem)) : 0;
}

namespace {

// The plain icon of a sub-cue type letter.
tyTreeIcon typeIcon(const std::string& sType) {
  if (sType.size() != 1) return JIX_TREE_ICON_F;
  switch (sType[0]) {
    case 'A': return JIX_TREE_ICON_A_VIDEO;
    case 'E': return JIX_TREE_ICON_E;
    case 'F': return JIX_TREE_ICON_F;
    case 'G': return JIX_TREE_ICON_G;
    case 'I': return JIX_TREE_ICON_I;
    case 'J': return JIX_TREE_ICON_J;
    case 'K': return JIX_TREE_ICON_K;
    case 'L': return JIX_TREE_ICON_L;
    case 'M': return JIX_TREE_ICON_M;
    case 'N': return JIX_TREE_ICON_N;
    case 'P': return JIX_TREE_ICON_P;
    case 'Q': return JIX_TREE_ICON_Q;
    case 'R': return JIX_TREE_ICON_R;
    case 'S': return JIX_TREE_ICON_S;
    case 'T': return JIX_TREE_ICON_T;
    case 'U': return JIX_TREE_ICON_U;
    default: return JIX_TREE_ICON_F;
  }
}

bool hasSeveralSubs(const tyCue& c) {
  return c.nFirstSubIndex > 0 && aSub[c.nFirstSubIndex].nNextSubIndex > 0;
}

std::string subNodeText(const tySub& s) { return "<" + std::to_string(s.nSubNo) + "> " + s.sSubDescr; }

// The item of a record's node key; -1 when the record has no node.
int itemOfKey(int32_t nNodeKey) { return nNodeKey > 0 ? getTreeItemNoForNodeKey(nNodeKey) : -1; }

void setExpanded(int nItem, bool bExpand) {
  guiTreeExpand(gnProdTreeGadget, nItem, bExpand);
  // States set here are not the user's doing.
  gbWETExpandCollapsePending = false;
}

}  // namespace

void loadProdTreeIcons() {
  catchEditorCueListImages();
  static const struct {
    tyTreeIcon nIcon;
    int nPicture;
  } kTypeIcons[] = {
      {JIX_TREE_ICON_PROD, PIC_PRODUCTION},  {JIX_TREE_ICON_A_VIDEO, PIC_VIDEO},
      {JIX_TREE_ICON_A_CAMERA, PIC_CAMERA},  {JIX_TREE_ICON_E, PIC_MEMO},
      {JIX_TREE_ICON_F, PIC_AUDIO_FILE},     {JIX_TREE_ICON_G, PIC_GOTO_CUE},
      {JIX_TREE_ICON_I, PIC_LIVE_INPUT},     {JIX_TREE_ICON_I_OFF, PIC_LIVE_INPUT_OFF},
      {JIX_TREE_ICON_J, PIC_ENABLE_CUES},    {JIX_TREE_ICON_K, PIC_LIGHTING},
      {JIX_TREE_ICON_L, PIC_LEVEL_CHANGE},   {JIX_TREE_ICON_M, PIC_CONTROL_SEND},
      {JIX_TREE_ICON_N, PIC_NOTE},           {JIX_TREE_ICON_P, PIC_PLAYLIST},
      {JIX_TREE_ICON_Q, PIC_CALL_CUE},       {JIX_TREE_ICON_R, PIC_RUN_PROGRAM},
      {JIX_TREE_ICON_S, PIC_STOP},           {JIX_TREE_ICON_T, PIC_SET_POSITION},
      {JIX_TREE_ICON_U, PIC_MTC},
  };
  for (const auto& t : kTypeIcons) gaProdTreeIcon[t.nIcon] = gaEditorCueListImage[t.nPicture];
  gaProdTreeIcon[JIX_TREE_ICON_DISABLED] = gaEditorTreeImage[PIC_TREE_DISABLED];
  gaProdTreeIcon[JIX_TREE_ICON_GROUP_OPEN] = gaEditorTreeImage[PIC_TREE_FOLDER_OPEN];
  gaProdTreeIcon[JIX_TREE_ICON_GROUP_CLOSED] = gaEditorTreeImage[PIC_TREE_FOLDER_CLOSED];
}

tyTreeIcon subNodeIcon(int pSubPtr) { return typeIcon(aSub[pSubPtr].sSubType); }

tyTreeIcon cueNodeIcon(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  if (!c.bEnabled) return JIX_TREE_ICON_DISABLED;
  if (c.nFirstSubIndex <= 0) return JIX_TREE_ICON_F;  // no sub-cue yet
  if (hasSeveralSubs(c)) return c.bNodeExpanded ? JIX_TREE_ICON_GROUP_OPEN : JIX_TREE_ICON_GROUP_CLOSED;
  const int j = c.nFirstSubIndex;
  const tyTreeIcon n = subNodeIcon(j);
  if (n == JIX_TREE_ICON_A_VIDEO && checkForUseCameraIcon(j)) return JIX_TREE_ICON_A_CAMERA;
  if (n == JIX_TREE_ICON_I && checkForUseLiveInputOffIcon(j)) return JIX_TREE_ICON_I_OFF;
  return n;
}

namespace {
void noteKeyRow(int32_t nNodeKey, int nRow);
}  // namespace

void populateProdTree() {
  const int g = gnProdTreeGadget;
  if (g == 0) return;
  loadProdTreeIcons();
  setVisible(g, 0);  // one redraw at the end
  guiClearGadgetItems(g);
  grWET.nLastClickedNodeKey = -1;
  const int nProdItem = guiAddGadgetItem(g, -1, grProd.sTitle, gaProdTreeIcon[JIX_TREE_ICON_PROD], 0);
  guiSetGadgetItemData(g, nProdItem, grProd.nNodeKey);
  noteKeyRow(grProd.nNodeKey, nProdItem);
  for (int i = 1; i <= gnLastCue; i++) addCueNode(i, 0);
  setExpanded(nProdItem, true);
  WET_setTBSButtons();
  setVisible(g, 1);
}

namespace {

// Rows of the keys as one scan of the tree found them or as their nodes were
// put in. A row is trusted only while the tree still holds the key there, so
// a tree changed since never gives a wrong row; an edit that only retitles
// nodes keeps it. A node put in or taken out moves the rows after it by a
// few, so the rows next to the one noted are tried before the whole tree is
// scanned again. The keys of nodes taken out when the records were followed
// are known to be gone (every node is put in here, and noted), so that
// asking for one, as the editor does for the node it showed last, needs no
// scan either.
struct tyKeyRows {
  int nScannedTree = 0;
  std::unordered_map<int32_t, int> rowOfKey;
  std::unordered_set<int32_t> gone;
};
tyKeyRows gKeyRows;

// The row of a node just put in, so that finding it needs no scan.
void noteKeyRow(int32_t nNodeKey, int nRow) {
  if (gKeyRows.nScannedTree != gnProdTreeGadget || nNodeKey == 0) return;
  gKeyRows.rowOfKey[nNodeKey] = nRow;
  gKeyRows.gone.erase(nNodeKey);
}

// The key of a node about to be taken out.
void noteKeyGone(int32_t nNodeKey) {
  if (gKeyRows.nScannedTree != gnProdTreeGadget || nNodeKey == 0) return;
  gKeyRows.rowOfKey.erase(nNodeKey);
  gKeyRows.gone.insert(nNodeKey);
}

// The cue's node (with its sub-cue nodes when it has several) put at row nPos
// of the tree, -1 appending; the row of the cue's node.
int addCueNodeAt(int pCuePtr, int nPos) {
  const int g = gnProdTreeGadget;
  const tyCue& c = aCue[pCuePtr];
  const int nImage = gaProdTreeIcon[cueNodeIcon(pCuePtr)];
  const std::string sText = WET_buildCueNodeText(pCuePtr);
  int nItem = guiAddGadgetItem(g, nPos, sText, nImage, 1);
  if (nPos < 0) nItem = guiCountGadgetItems(g) - 1;
  guiSetGadgetItemData(g, nItem, c.nNodeKey);
  noteKeyRow(c.nNodeKey, nItem);
  if (hasSeveralSubs(c)) {
    int k = 0;
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      ++k;
      const int nSubItem = guiAddGadgetItem(g, nItem + k, subNodeText(s), gaProdTreeIcon[subNodeIcon(j)], 2);
      guiSetGadgetItemData(g, nSubItem, s.nNodeKey);
      noteKeyRow(s.nNodeKey, nSubItem);
    }
  }
  setExpanded(nItem, c.bNodeExpanded);
  return nItem;
}

// One row of the tree as the records would fill it.
struct tyTreeRow {
  int32_t nKey;
  int nCue;  // the cue of a cue node; 0 for the production's and sub-cue nodes
};

std::vector<tyTreeRow> rowsOfRecords() {
  std::vector<tyTreeRow> a;
  a.reserve(static_cast<size_t>(gnLastCue) + 1);
  a.push_back({grProd.nNodeKey, 0});
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    a.push_back({c.nNodeKey, i});
    if (hasSeveralSubs(c))
      for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) a.push_back({aSub[j].nNodeKey, 0});
  }
  return a;
}

}  // namespace

void addCueNode(int pCuePtr, int32_t nInsertBeforeNodeKey) {
  if (gnProdTreeGadget == 0) return;
  // An unknown key gives -1, which appends like 0 does.
  addCueNodeAt(pCuePtr, nInsertBeforeNodeKey == 0 ? -1 : getTreeItemNoForNodeKey(nInsertBeforeNodeKey));
}

bool syncProdTreeWithCues() {
  const int g = gnProdTreeGadget;
  if (g == 0) return false;
  const std::vector<tyTreeRow> want = rowsOfRecords();
  const int nWant = static_cast<int>(want.size());
  // The keys the tree holds, read in one go: the comparison below reads
  // nearly all of them.
  const std::vector<int64_t> aHave = guiGetGadgetItemDatas(g);
  const int nHave = static_cast<int>(aHave.size());
  auto haveKey = [&aHave](int nRow) { return static_cast<int32_t>(aHave[static_cast<size_t>(nRow)]); };
  if (nHave < 1 || haveKey(0) != want[0].nKey) return false;
  int nSame = 1;
  while (nSame < nWant && nSame < nHave && haveKey(nSame) == want[static_cast<size_t>(nSame)].nKey) nSame++;
  int nSameEnd = 0;
  while (nSameEnd < nWant - nSame && nSameEnd < nHave - nSame &&
         haveKey(nHave - 1 - nSameEnd) == want[static_cast<size_t>(nWant - 1 - nSameEnd)].nKey)
    nSameEnd++;
  if (nSame == nWant && nSame == nHave) return true;
  // Whole cues are made again: from the cue of the last row alike (its node
  // shows whether it has sub-cue nodes) to the first cue node of the rows
  // alike at the end.
  int nFrom = nSame - 1;
  while (nFrom > 0 && want[static_cast<size_t>(nFrom)].nCue == 0) nFrom--;
  if (nFrom < 1) nFrom = 1;
  int nTo = nWant - nSameEnd;
  while (nTo < nWant && want[static_cast<size_t>(nTo)].nCue == 0) nTo++;
  const int nKeptAtEnd = nWant - nTo;
  for (int r = nHave - nKeptAtEnd - 1; r >= nFrom; r--) {
    noteKeyGone(haveKey(r));
    guiRemoveGadgetItem(g, r);
  }
  // The rows before r hold what the records want there, so a cue's node goes
  // at its own row.
  const bool bAppend = nKeptAtEnd == 0;
  for (int r = nFrom; r < nTo; r++) {
    const int c = want[static_cast<size_t>(r)].nCue;
    if (c > 0) addCueNodeAt(c, bAppend ? -1 : r);
  }
  return true;
}

int getTreeItemNoForNodeKey(int32_t nNodeKey) {
  std::unordered_map<int32_t, int>& rowOfKey = gKeyRows.rowOfKey;
  int& nScannedTree = gKeyRows.nScannedTree;
  constexpr int kNearRows = 8;
  const int g = gnProdTreeGadget;
  if (g == 0) return -1;
  if (g == nScannedTree && nNodeKey != 0) {
    if (gKeyRows.gone.count(nNodeKey) > 0) return -1;
    const auto it = rowOfKey.find(nNodeKey);
    if (it != rowOfKey.end()) {
      const int nNoted = it->second, nCount = guiCountGadgetItems(g);
      for (int d = 0; d <= kNearRows; d++) {
        for (const int r : {nNoted - d, nNoted + d}) {
          if (r < 0 || r >= nCount || guiGetGadgetItemData(g, r) != nNodeKey) continue;
          it->second = r;
          return r;
        }
      }
    }
  }
  nScannedTree = g;
  rowOfKey.clear();
  gKeyRows.gone.clear();
  int nFound = -1;
  const std::vector<int64_t> aKeys = guiGetGadgetItemDatas(g);
  const int n = static_cast<int>(aKeys.size());
  rowOfKey.reserve(aKeys.size());
  for (int i = 0; i < n; i++) {
    const auto nKey = static_cast<int32_t>(aKeys[static_cast<size_t>(i)]);
    rowOfKey.emplace(nKey, i);
    if (nKey == nNodeKey && nFound < 0) nFound = i;
  }
  return nFound;
}

int getNodeTypeForNodeKey(int32_t nNodeKey) {
  if (grProd.nNodeKey == nNodeKey) return JIX_NODE_TYPE_PROD;
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (c.nNodeKey == nNodeKey) return hasSeveralSubs(c) ? JIX_NODE_TYPE_GROUP_CUE : JIX_NODE_TYPE_CUE;
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (aSub[j].nNodeKey == nNodeKey) return JIX_NODE_TYPE_SUB;
  }
  return JIX_NODE_TYPE_NONE;
}

void WET_setSubNodeText(int pSubPtr) {
  if (pSubPtr < 0) return;
  const int nItem = itemOfKey(aSub[pSubPtr].nNodeKey);
  if (nItem >= 0) guiSetGadgetItemText(gnProdTreeGadget, nItem, subNodeText(aSub[pSubPtr]));
  // The buttons and the tree menu name the node shown by these texts too.
  WET_refreshSelectedNodeTexts(aSub[pSubPtr].nCueIndex);
}

void WET_setCueNodePicture(int pCuePtr) {
  if (pCuePtr < 0) return;
  const int nItem = itemOfKey(aCue[pCuePtr].nNodeKey);
  if (nItem >= 0) guiSetGadgetItemImage(gnProdTreeGadget, nItem, gaProdTreeIcon[cueNodeIcon(pCuePtr)]);
}

void WET_setCueNodeText(int pCuePtr) {
  if (pCuePtr < 0) return;
  const int nItem = itemOfKey(aCue[pCuePtr].nNodeKey);
  if (nItem >= 0) guiSetGadgetItemText(gnProdTreeGadget, nItem, WET_buildCueNodeText(pCuePtr));
  WET_refreshSelectedNodeTexts(pCuePtr);
  WET_setEditorButtons();
}
