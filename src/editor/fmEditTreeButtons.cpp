// The editor's buttons: the category tool bar's clicks, the add actions, the
// favourites, the side buttons beside the tree with their enable rules and
// tips, and the Undo, Redo and Save buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImportCSV.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/FileCommands.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmCopyProps.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"
#include "windows/SubPanels.h"

int gaEditorFavBtn[JIX_EDITOR_FAV_SLOTS] = {0, 0, 0, 0, 0, 0};
const char* const kEditorFavCodes = "QA,QF,QG,QI,QK,QL,QM,QN,QE,QP,QR,QS,QT,QQ,QU,SA,SF,SG,SI,SK,SL,SM,SE,SP,SR,SS,ST,SQ,SU";

namespace {

constexpr int kCatFav = 8;
constexpr int kBtnOtherActions = 17, kBtnSave = 18, kBtnUndo = 19, kBtnRedo = 20, kBtnProd = 21, kBtnCues = 22,
              kBtnSubs = 23, kBtnHelp = 56;
constexpr int kFirstAddBtn = 25, kFirstAddSubBtn = 40, kLastAddBtn = 53;
constexpr int kMaxFilesWithoutQuestion = 50;
// Add menu items run in type-letter order.
const std::string kAddCueMenuTypes = "AEFGIJKLMNPQRSTU";  // items 109 ...
const std::string kAddSubMenuTypes = "AEFGIJKLMPQRSTU";   // items 125 ...
// Side button codes in index order.
constexpr int kTBSCode[JIX_WET_SIDE_BUTTONS] = {1, 2, 3, 4, 7, 5, 8, 9, 10, 11, 14, 15};

std::string cueText(int c) { return aCue[c].sCue + " (" + aCue[c].sDescr + ")"; }
std::string subText(int j) { return aSub[j].sSubLabel + " (" + aSub[j].sSubDescr + ")"; }

// The hotkey cues; the main window's hotkey list is redisplayed when their number changes.
int countHotkeyCues() {
  int n = 0;
  for (int i = 1, nLast = gnLastCue; i <= nLast; i++) {
    const tyCue& q = aCue[i];
    if (q.bHotkey && q.bEnabled) n++;
  }
  return n;
}

// While WET_setTBSButtons works the side buttons out, what each is to be is
// gathered here and set once at its end: a button that ends as it was is
// left alone (each change of its state draws it again, with its picture).
struct tySideButtonState {
  int nCode = 0;
  int bEnabled = 0;
  std::string sToolTip;  // the last one given; none leaves the button's own
};
std::vector<tySideButtonState>* gpSideButtonPlan = nullptr;
int gnSideButtonSettings = 0;  // how many times WET_setTBSButtons set them

void setSideButton(int nCode, int bEnabled, const std::string& sToolTip) {
  const int i = WET_getTBSIndex(nCode);
  if (i >= JIX_WET_SIDE_BUTTONS || !guiIsGadget(gWET.imgButtonTBS[i])) return;
  setEnabled(gWET.imgButtonTBS[i], bEnabled ? 1 : 0);
  if (!sToolTip.empty()) jixGadgetToolTip(gWET.imgButtonTBS[i], sToolTip);
}

bool hasSeveralSubs(const tyCue& q) { return q.nFirstSubIndex > 0 && aSub[q.nFirstSubIndex].nNextSubIndex > 0; }

// Each cue's record is reached once, and the walk ends as soon as a cue of
// several sub-cues each way is found: the buttons run at every edit and
// node shown, over the whole production.
void setExpandCollapseButtons() {
  bool bCanExpand = false, bCanCollapse = false;
  for (int i = 1, nLast = gnLastCue; i <= nLast && !(bCanExpand && bCanCollapse); i++) {
    const tyCue& q = aCue[i];
    if (!hasSeveralSubs(q)) continue;
    if (q.bNodeExpanded) bCanCollapse = true;
    else bCanExpand = true;
  }
  WET_enableTBSButton(1, bCanExpand, "");
  WET_enableTBSButton(2, bCanCollapse, "");
}

void setMoveButtonsForCue(int c) {
  // The same words as the device lists' move buttons, in the reader's language.
  if (c > 1) WET_enableTBSButton(3, 1, LangWithParams("WEP", "btnMoveUpTT", cueText(c)));
  if (c < gnLastCue) WET_enableTBSButton(4, 1, LangWithParams("WEP", "btnMoveDownTT", cueText(c)));
  if (c > 1) {
    const std::string sPrev = aCue[c - 1].sCue;
    WET_enableTBSButton(7, 1, hasSeveralSubs(aCue[c]) ? "Move the sub-cues of " + cueText(c) + " into " + sPrev
                                                : "Make " + cueText(c) + " a sub-cue of " + sPrev);
  }
}

void setMoveButtonsForSub(int c, int j) {
  const tySub& s = aSub[j];
  if (s.nPrevSubIndex > 0) WET_enableTBSButton(3, 1, "Move sub-cue " + subText(j) + " up within " + aCue[c].sCue);
  else if (c > 1) WET_enableTBSButton(3, 1, "Move sub-cue " + subText(j) + " up into " + aCue[c - 1].sCue);
  if (s.nNextSubIndex > 0) WET_enableTBSButton(4, 1, "Move sub-cue " + subText(j) + " down within " + aCue[c].sCue);
  else if (c < gnLastCue) WET_enableTBSButton(4, 1, "Move sub-cue " + subText(j) + " down into " + aCue[c + 1].sCue);
  if (s.nPrevSubIndex > 0)
    WET_enableTBSButton(5, 1,
                        s.nNextSubIndex < 0 ? "Make sub-cue " + subText(j) + " a new cue"
                                            : "Make sub-cue " + subText(j) + " and the following sub-cues within " +
                                                  aCue[c].sCue + ", a new cue");
}

void setTreeMenuItem(int nItem, bool bEnabled, const std::string& sText, int nShortcutFunction) {
  jixEnableMenuItem(WET_mnuCueListPopupMenu, nItem, bEnabled ? 1 : 0);
  std::string s = sText;
  if (nShortcutFunction > 0) {
    const std::string sKey = shortcutTextShown(getEditorShortcutText(nShortcutFunction));
    if (!sKey.empty()) s += "\t" + sKey;
  }
  if (!sText.empty()) jixSetMenuItemText(WET_mnuCueListPopupMenu, nItem, s);
}

// The type codes of the add actions of files (A, F and P): they first ask for files.
bool isFileType(char t) { return t == 'A' || t == 'F' || t == 'P'; }

// The file requester of an A, F or P add action; "" when nothing is to be added.
// Returns the place-holder choice in bPlaceHolder.
bool chooseFiles(const std::string& sCode, bool& bPlaceHolder) {
  const char t = sCode[1];
  const bool bSub = sCode[0] == 'S';
  const std::string sTitle = Lang("Requesters", "Add" + sCode);
  const int nCount = t == 'A' ? videoFileRequester(sTitle, 1, WET, 0) : audioFileRequester(sTitle, !(bSub && t == 'F'), WET);
  bPlaceHolder = false;
  if (nCount == 0) {
    if (jixMessageRequester(sTitle, Lang("Requesters", std::string("PlaceHolder") + t), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return false;
    bPlaceHolder = true;
  }
  if (nCount > kMaxFilesWithoutQuestion && !checkManyFilesOK(nCount)) return false;
  return true;
}

void addWithFiles(const std::string& sCode) {
  if (!WET_validateDisplayedItem()) return;
  bool bPlaceHolder = false;
  if (!chooseFiles(sCode, bPlaceHolder)) return;
  const std::string sType(1, sCode[1]);
  if (sCode == "QF") {
    WET_importAudioFiles(1, Lang("WET", "FavAddQF"), 0, "", bPlaceHolder ? 1 : 0);
  } else if (sCode == "SF") {
    const std::string sFile = bPlaceHolder ? Lang("Common", "PlaceHolder") : gsSelectedFolder + gsSelectedFile[0];
    addSubCue("F", 1, sFile, 0);
  } else if (sCode[0] == 'Q') {
    addCueWithSubCue(sType, 1, 1, "", 0, 0, "");
  } else {
    addSubCue(sType, 1, "", 0);
  }
}

}  // namespace

// ---- Add actions.

std::string WET_addTypeForButton(int nButtonId) {
  if (nButtonId < kFirstAddBtn || nButtonId > kLastAddBtn) return "";
  return std::string(kEditorFavCodes).substr(static_cast<size_t>(3 * (nButtonId - kFirstAddBtn)), 2);
}

std::string WET_addTypeForMenuItem(int nMenuItem) {
  if (nMenuItem >= WET_mnuAddQA && nMenuItem <= WET_mnuAddQU)
    return "Q" + kAddCueMenuTypes.substr(static_cast<size_t>(nMenuItem - WET_mnuAddQA), 1);
  if (nMenuItem >= WET_mnuAddSA && nMenuItem <= WET_mnuAddSU)
    return "S" + kAddSubMenuTypes.substr(static_cast<size_t>(nMenuItem - WET_mnuAddSA), 1);
  return "";
}

void WET_addByCode(const std::string& sCode) {
  if (sCode.size() != 2) return;
  // A sub-cue goes into the cue selected. With the production's node
  // selected the add-sub-cue keys still arrive (a window shortcut passes its
  // disabled menu item by): they add nothing, and ask for no file first.
  if (sCode[0] == 'S' && nSelNodeCuePtr < 1) return;
  if (isFileType(sCode[1])) {
    addWithFiles(sCode);
    return;
  }
  if (sCode[0] == 'Q')
    addCueWithSubCue(sCode.substr(1), 1, 1, "", 0, 0, "");
  else
    addSubCue(sCode.substr(1), 1, "", 0);
}

void WET_tbEditor_ButtonClick(int nButtonId) {
  if (!getToolBarBtnEnabled(nButtonId) || gbInUndoOrRedo) return;
  switch (nButtonId) {
    case kBtnOtherActions:
    case kBtnProd:
    case kBtnCues:
    case kBtnSubs:
      if (WET_validateDisplayedItem()) {
        const int nMenu = nButtonId == kBtnOtherActions ? WET_mnuOtherActions
                          : nButtonId == kBtnProd       ? WET_mnuProdMenu
                          : nButtonId == kBtnCues       ? WET_mnuCuesMenu
                                                        : WET_mnuSubsMenu;
        guiDisplayPopupMenu(nMenu, WET);
      }
      return;
    case kBtnSave: WET_processSave(); return;
    case kBtnUndo:
    case kBtnRedo:
      WET_showUndoRedoList(nButtonId == kBtnUndo);
      shortDelay();
      return;
    case kBtnHelp: displayHelpTopic("jix_cue_edit.htm"); return;
    default: break;
  }
  const std::string sCode = WET_addTypeForButton(nButtonId);
  if (!sCode.empty()) WET_addByCode(sCode);
}

// ---- Favourites.

void WET_tbEditor_CategoryClick(int nCategoryId) {
  if (nCategoryId != kCatFav || !WET_validateDisplayedItem()) return;
  for (int b = kFirstAddBtn; b <= kLastAddBtn; b++) {
    bool bFav = false;
    for (int n : gaEditorFavBtn) bFav = bFav || n == b;
    guiSetMenuItemState(WET_mnuFavsMenu, b + 164, bFav);
  }
  guiDisplayPopupMenu(WET_mnuFavsMenu, WET);
}

int WET_getFavBtnForMenuItem(int nMenuItem) {
  return nMenuItem >= WET_mnuFavAddQA && nMenuItem <= WET_mnuFavAddSU ? nMenuItem - 164 : 0;
}

void WET_mnuFav_Click(int nMenuItem) {
  const int nBtn = WET_getFavBtnForMenuItem(nMenuItem);
  if (nBtn == 0) return;
  const auto itFav = std::find(gaEditorFavBtn, gaEditorFavBtn + JIX_EDITOR_FAV_SLOTS, nBtn);
  if (itFav != gaEditorFavBtn + JIX_EDITOR_FAV_SLOTS) {
    // Every slot holding it goes (an edited preference may name a code
    // twice), or the item would stay ticked; the slots after move up.
    std::fill(std::remove(gaEditorFavBtn, gaEditorFavBtn + JIX_EDITOR_FAV_SLOTS, nBtn),
              gaEditorFavBtn + JIX_EDITOR_FAV_SLOTS, 0);
  } else {
    int nFree = -1;
    for (int i = JIX_EDITOR_FAV_SLOTS - 1; i >= 0; i--)
      if (gaEditorFavBtn[i] == 0) nFree = i;
    if (nFree < 0) {
      jixMessageRequester(getToolBarCatCaption(kCatFav),
                          LangWithParams("WET", "MaxFavs", std::to_string(JIX_EDITOR_FAV_SLOTS),
                                         getToolBarBtnCaption(nBtn)),
                          MB_OK | MB_ICONWARNING);
      return;
    }
    gaEditorFavBtn[nFree] = nBtn;
  }
  WET_unloadFavArray();
  showEditorFavorites(false);
}

void WET_loadFavArray() {
  const std::vector<std::string> aCodes = splitAt(grEditorOptions.sFavItems, ',');
  const std::string sList = kEditorFavCodes;
  for (int i = 0; i < JIX_EDITOR_FAV_SLOTS; i++) {
    gaEditorFavBtn[i] = 0;
    if (i >= static_cast<int>(aCodes.size())) continue;
    const std::string sCode = trimBlanks(aCodes[static_cast<size_t>(i)]);
    const size_t nPos = sCode.size() == 2 ? sList.find(sCode) : std::string::npos;
    if (nPos != std::string::npos && nPos % 3 == 0) gaEditorFavBtn[i] = kFirstAddBtn + static_cast<int>(nPos / 3);
  }
}

void WET_unloadFavArray() {
  std::string s;
  for (int b : gaEditorFavBtn) {
    if (b <= 0) continue;
    if (!s.empty()) s += ",";
    s += WET_addTypeForButton(b);
  }
  grEditorOptions.sFavItems = s;
}

// ---- Side buttons.

int WET_getTBSIndex(int nCode) {
  for (int i = 0; i < JIX_WET_SIDE_BUTTONS; i++)
    if (kTBSCode[i] == nCode && nCode != 14) return i;
  return nCode == 14 ? 10 : 255;
}

void WET_enableTBSButton(int nCode, int bEnabled, const std::string& sToolTip) {
  if (!gpSideButtonPlan) {
    setSideButton(nCode, bEnabled, sToolTip);
    return;
  }
  auto it = std::find_if(gpSideButtonPlan->begin(), gpSideButtonPlan->end(),
                         [nCode](const tySideButtonState& b) { return b.nCode == nCode; });
  if (it == gpSideButtonPlan->end()) it = gpSideButtonPlan->insert(it, {nCode, 0, ""});
  it->bEnabled = bEnabled;
  if (!sToolTip.empty()) it->sToolTip = sToolTip;
}

namespace {

// Cut, copy, delete and paste, their tips and the tree menu's items, which
// name the node shown (bNode: a cue's or sub-cue's node is shown).
void setNodeActionButtons(bool bNode) {
  const std::string sCut = Lang("Common", "Cut") + " " + sSelNodeInfo;
  const std::string sCopy = Lang("Common", "Copy") + " " + sSelNodeInfo;
  const std::string sDelete = Lang("Common", "Delete") + " " + sSelNodeInfo;
  if (bNode) {
    WET_enableTBSButton(8, 1, sCut);
    WET_enableTBSButton(9, 1, sCopy);
    WET_enableTBSButton(11, 1, sDelete);
  }
  setTreeMenuItem(WET_mnuCut, bNode, bNode ? sCut : "", 146);
  setTreeMenuItem(WET_mnuCopy, bNode, bNode ? sCopy : "", 141);
  setTreeMenuItem(WET_mnuDelete, bNode, bNode ? sDelete : "", 0);
  // Sub-cues alone go into a cue: with the production's node shown there is
  // none to take them, so Paste is offered only for a cue then.
  const bool bPaste = gbClipLoaded && (gnClipCueCount >= 1 || bNode);
  std::string sPaste;
  if (bPaste) {
    sPaste = gnClipCueCount >= 1 ? LangWithParams("WET", "PasteCueAfter", sSelCueInfo)
                                 : LangWithParams("WET", "PasteSubAfter", sSelNodeInfo);
    WET_enableTBSButton(10, 1, sPaste);
  }
  setTreeMenuItem(WET_mnuPaste, bPaste, sPaste, 163);
}

void setTBSButtonStates() {
  for (int nCode : {3, 4, 7, 5, 8, 9, 10, 11, 15}) WET_enableTBSButton(nCode, 0, "");
  const int c = nSelNodeCuePtr, j = nSelNodeSubPtr;
  if (c >= 1 && c <= gnLastCue) {
    if (j < 0) setMoveButtonsForCue(c);
    else setMoveButtonsForSub(c, j);
  }
  setExpandCollapseButtons();
  const bool bNode = c >= 1 && c <= gnLastCue;
  setNodeActionButtons(bNode);
  bool bCopyProps = false;
  if (bNode) {
    const int nSub = j > 0 ? j : aCue[c].nFirstSubIndex;
    bCopyProps = nSub > 0 && WCP_checkSubTypeSupported(aSub[nSub].sSubType);
  }
  WET_enableTBSButton(15, bCopyProps, "");
  // The item is in the Cues menu too: both follow the button.
  jixEnableMenuItem2(WET_mnuCueListPopupMenu, WET_mnuCopyProps, bCopyProps ? 1 : 0, WET_mnuCuesMenu);
}

}  // namespace

void WET_setTBSButtons() {
  if (!editorWindowExists()) return;
  std::vector<tySideButtonState> aPlan;
  {
    struct tyPlanning {
      std::vector<tySideButtonState>* pOuter = gpSideButtonPlan;
      ~tyPlanning() { gpSideButtonPlan = pOuter; }
    } planning;
    gpSideButtonPlan = &aPlan;
    setTBSButtonStates();
  }
  for (const tySideButtonState& b : aPlan) WET_enableTBSButton(b.nCode, b.bEnabled, b.sToolTip);
  ++gnSideButtonSettings;
}

void WET_refreshSelectedNodeTexts(int pCuePtr) {
  const int c = nSelNodeCuePtr, j = nSelNodeSubPtr;
  if (pCuePtr != c || c < 1 || c > gnLastCue || (j >= 0 && (j > gnLastSub || aSub[j].nCueIndex != c))) return;
  WET_setSelectedNodeInfo();
  if (!editorWindowExists()) return;
  // An edit of a text leaves the buttons enabled as they were: only their
  // words follow it.
  if (j < 0) setMoveButtonsForCue(c);
  else setMoveButtonsForSub(c, j);
  setNodeActionButtons(true);
}

int WET_countTBSButtonSettings() { return gnSideButtonSettings; }

void WET_refreshTBSButton(int nCode) {
  const int i = WET_getTBSIndex(nCode);
  if (i >= JIX_WET_SIDE_BUTTONS) return;
  const int g = gWET.imgButtonTBS[i];
  if (!guiIsGadget(g)) return;
  const int bEnabled = getEnabled(g);
  setEnabled(g, bEnabled ? 0 : 1);
  setEnabled(g, bEnabled);
}

void WET_refreshTBSButtons() {
  for (int nCode : {1, 2, 3, 4, 7, 5, 8, 9, 10, 11}) WET_refreshTBSButton(nCode);
}

namespace {

// After a cut, paste or delete: the click on the node the edit shows sets
// the side buttons for the tree as the edit left it, and nothing after that
// click changes what they show, so they are set here only when no click set
// them (nSettings: the count before the edit), since working them out reads
// every cue of the production.
void setTBSButtonsUnlessShownSince(int nSettings) {
  if (WET_countTBSButtonSettings() == nSettings) WET_setTBSButtons();
}

}  // namespace

void WET_imgButtonTBS_Click(int nCode) {
  const int nHotkeys = countHotkeyCues();
  const int nSettings = WET_countTBSButtonSettings();
  switch (nCode) {
    case 1:
      WET_enableTBSButton(1, 0, "");
      WET_enableTBSButton(2, 1, "");
      for (int i = 1; i <= gnLastCue; i++) {
        const bool bWas = aCue[i].bNodeExpanded;
        aCue[i].bNodeExpanded = hasSeveralSubs(aCue[i]);
        if (aCue[i].bNodeExpanded && !bWas) {
          const int nItem = getTreeItemNoForNodeKey(aCue[i].nNodeKey);
          if (nItem >= 0) guiTreeExpand(gWET.tvwProdTree, nItem, true);
        }
      }
      break;
    case 2:
      WET_enableTBSButton(2, 0, "");
      WET_enableTBSButton(1, 1, "");
      for (int i = 1; i <= gnLastCue; i++) {
        if (!aCue[i].bNodeExpanded) continue;
        aCue[i].bNodeExpanded = false;
        const int nItem = getTreeItemNoForNodeKey(aCue[i].nNodeKey);
        if (nItem >= 0) guiTreeExpand(gWET.tvwProdTree, nItem, false);
      }
      break;
    case 3:
    case 4: moveUpOrDown(nSelNodeCuePtr, nSelNodeSubPtr, nCurrNodeKey, nCode == 3 ? 1 : 0); break;
    case 7: moveRightUp(nSelNodeCuePtr, nSelNodeSubPtr, nCurrNodeKey); break;
    case 5: moveLeft(nSelNodeCuePtr, nSelNodeSubPtr, nCurrNodeKey); break;
    case 8:
      if (WET_validateDisplayedItem()) delCueOrSubCheck("cut", 1);
      setTBSButtonsUnlessShownSince(nSettings);
      break;
    case 9:
      if (WET_validateDisplayedItem()) copyCueOrSubToClipboard();
      WET_setTBSButtons();
      break;
    case 10:
      if (WET_validateDisplayedItem()) pasteFromClipboard(1);
      setTBSButtonsUnlessShownSince(nSettings);
      break;
    case 11:
      delCueOrSubCheck("delete", 1);
      setTBSButtonsUnlessShownSince(nSettings);
      break;
    case 14: WET_processFindCue(); break;
    case 15:
      if (WET_validateDisplayedItem()) WCP_Form_Show(1);
      WET_setTBSButtons();
      break;
    default: break;
  }
  if (countHotkeyCues() != nHotkeys) samAddRequest("WET_imgButtonTBS_Click", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
  if (guiIsGadget(gWET.txtDummy)) guiSetActiveGadget(gWET.txtDummy);
}

// ---- Tool-bar buttons.

void WET_setTBTButtons() {
  if (!editorWindowExists()) return;
  const bool bCueNode = nSelNodeCuePtr >= 1;
  for (int b = kFirstAddBtn; b < kFirstAddSubBtn; b++) WET_enableTBTButton(b, 1);
  for (int b = kFirstAddSubBtn; b <= kLastAddBtn; b++) WET_enableTBTButton(b, bCueNode ? 1 : 0);
  for (int n = WET_mnuAddQA; n <= WET_mnuAddQU; n++) {
    jixEnableMenuItem(WET_mnuCueListPopupMenu, n, 1);
    jixEnableMenuItem(WET_mnuCuesMenu, n, 1);
  }
  for (int n = WET_mnuAddSA; n <= WET_mnuAddSU; n++) {
    jixEnableMenuItem(WET_mnuCueListPopupMenu, n, bCueNode ? 1 : 0);
    jixEnableMenuItem(WET_mnuSubsMenu, n, bCueNode ? 1 : 0);
  }
  for (int n : {WET_mnuMultiCueCopyEtc, WET_mnuBulkEditCues})
    jixEnableMenuItem(WET_mnuCuesMenu, n, editorToolOffered(n) ? 1 : 0);
  fcEditLabelsFrozen();
}

void WET_enableTBTButton(int nButtonId, int bEnabled) {
  if (nButtonId == kBtnSave) {
    const bool bOn = (grEditingOptions.bSaveAlwaysOn && !gbEditorAndOptionsLocked) || bEnabled;
    grWET.bSaveBtnEnabled = bOn;
    if (gaToolBar[JIX_TOOLBAR_EDITOR].nNumber != 0) setToolBarBtnEnabled(kBtnSave, bOn, false);
    setFileSave(true);
    return;
  }
  if (gaToolBar[JIX_TOOLBAR_EDITOR].nNumber != 0) setToolBarBtnEnabled(nButtonId, bEnabled != 0, false);
}

void WET_setTBTButtonToolTip(int nButtonId, const std::string& sText) { setToolBarBtnToolTip(nButtonId, sText); }

void WET_setEditorButtons() {
  if (!editorWindowExists()) return;
  const bool bUndo = undoAvailable();
  const std::string sUndo = gsUndoRedoText;
  const bool bRedo = redoAvailable();
  const std::string sRedo = gsUndoRedoText;
  if (bUndo != grWET.bUndoBtnEnabled) {
    WET_enableTBTButton(kBtnUndo, bUndo);
    grWET.bUndoBtnEnabled = bUndo;
  }
  if (sUndo != grWET.sUndoBtnAction) {
    WET_setTBTButtonToolTip(kBtnUndo, " Undo " + sUndo + " ");
    grWET.sUndoBtnAction = sUndo;
  }
  if (bRedo != grWET.bRedoBtnEnabled) {
    WET_enableTBTButton(kBtnRedo, bRedo);
    grWET.bRedoBtnEnabled = bRedo;
  }
  if (sRedo != grWET.sRedoBtnAction) {
    WET_setTBTButtonToolTip(kBtnRedo, " Redo " + sRedo + " ");
    grWET.sRedoBtnAction = sRedo;
  }
  const int nSave = checkSaveToBeEnabled();
  WET_enableTBTButton(kBtnSave, nSave > 0 ? 1 : 0);
  refreshUnsavedChanges();
}

namespace {

// The image buttons of the shown sub-cue panel: its transport buttons and
// the side buttons of its list.
std::vector<int> shownPanelButtons() {
  if (nEditSubPtr <= 0) return {};
  const std::string& t = gsEditorSubType;
  if (t == "A") {
    const tyWQAGadgets& w = gWQA;
    return {w.btnFirst, w.btnPrev, w.btnPlay, w.btnPause, w.btnNext, w.btnLast, w.btnFadeOut, w.btnStop,
            w.imgButtonTBS[0], w.imgButtonTBS[1], w.imgButtonTBS[2], w.imgButtonTBS[3]};
  }
  if (t == "F") {
    const tyWQFGadgets& w = gWQF;
    return {w.btnEditRewind, w.btnEditPlay, w.btnEditPause, w.btnEditRelease, w.btnEditFadeOut, w.btnEditStop};
  }
  if (t == "I") return {gWQI.btnEditPlay, gWQI.btnEditPause, gWQI.btnEditFadeOut, gWQI.btnEditStop};
  if (t == "L") return {gWQL.btnLCRewind, gWQL.btnLCPlay, gWQL.btnLCPause, gWQL.btnLCStop};
  if (t == "P") {
    const tyWQPGadgets& w = gWQP;
    return {w.btnPLRewind, w.btnPLPlay, w.btnPLPause, w.btnPLFadeOut, w.btnPLStop, w.btnPLShuffle,
            w.imgButtonTBS[0], w.imgButtonTBS[1], w.imgButtonTBS[2], w.imgButtonTBS[3]};
  }
  return {};
}

}  // namespace

void WET_refreshMiscButtons() {
  for (int g : shownPanelButtons()) WET_refreshMiscButton(g);
}

void WET_refreshMiscButton(int nGadgetNo) {
  if (!guiIsGadget(nGadgetNo)) return;
  const int bEnabled = getEnabled(nGadgetNo);
  setEnabled(nGadgetNo, bEnabled ? 0 : 1);
  setEnabled(nGadgetNo, bEnabled);
}
