// The editor window: loaded once, laid out on every resize and splitter
// move, every event of window 11 routed to the panel or action it belongs
// to, its title, its Save action and its close.
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmOptions.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileLifecycle.h"
#include "windows/MainWindowBuilder.h"
#include "editor/fmEditTree.h"

#include <algorithm>
#include <string>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQE.h"
#include "mainwin/FileCommands.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/ShowWindows.h"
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
#include "prodeditor/fmFind.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "windows/Menus.h"
#include "windows/SubPanels.h"
#include "windows/fmPrintCueList.h"

// Loads and lays out the editor window and routes its events. WET_EventHandler sorts events by
// kind; a gadget event goes to the panel named in the gadget's gaGadgetProps entry, or to the
// window's own toolbar, tree and splitter code when that entry names none. Menu choices and
// keyboard shortcuts share one path, processMenuEvent, where many commands first validate the
// shown item and stop if it is refused. Splitter and window width depend on each other: moving the
// splitter changes the width, and a resize puts the splitter at its maximum. WET_Form_Load must
// come first; closing is requested in WET_Form_Unload and carried out in WET_delayedCloseEditor.
bool bEditorWindowLoaded = false;
std::string sEditorTitleBase;

namespace {

constexpr int kVkTab = 0x09, kVkReturn = 0x0D;
constexpr int kCloseDelayMs = 200;
constexpr int kClipboardRowHeight = 35;
// The editor opens this much wider than its builder lays it out: the extra
// goes to the tree side.
constexpr int kOpeningExtraWidth = 4;
// The recent file items must stay consecutive: processMenuEvent gets the list index by subtracting
// the first one.
constexpr int kFirstRecentFileItem = WET_mnuRecentFile_0, kLastRecentFileItem = WET_mnuRecentFile_9;
// One below the first list entry, so that item 425 gives index 1. Item numbers from 425 up are
// taken as undo list entries before anything else is tested, so another command must not be given
// a number there.
constexpr int kFirstUndoListItem = 424;

// The size last laid out, which lets WET_Form_Resized skip a repeat. -1 matches no real size and
// so forces the next layout.
int gnRememberedWidth = -1, gnRememberedHeight = -1;

// The width the right side needs: the scrolled content, its scroll bar and both edges.
// WET_setsplEditVPos and WET_splEditVRepositioned must both use this same sum, or the splitter
// would jump after being let go.
int minimumRightWidth() { return gnEditorScaInnerWidth + guiScrollBarWidth() + 2 * guiEdgeWidth(); }

// Gadget numbers start at 4096 and index gaGadgetProps from there, so gadget 4100 reads entry 4. A
// number outside the range gives 0, which callers take as no panel.
int panelOfGadget(int g) {
  return g >= 4096 && g <= gnLastGadgetNo ? gaGadgetProps[g - 4096].nEditorPanelNo : 0;
}

bool isMultiLineText(int g) {
  return g >= 4096 && g <= gnLastGadgetNo && gaGadgetProps[g - 4096].nGType == JIX_GTYPE_EDITOR;
}

// The cue and production panels have handlers of their own; other numbers are looked up among the
// registered sub-cue panels, and one that is not found is ignored.
void dispatchToPanel(int nPanelNo) {
  if (nPanelNo == JIX_EDITOR_PANEL_CUE) {
    WEC_EventHandler();
    return;
  }
  if (nPanelNo == JIX_EDITOR_PANEL_PROD) {
    WEP_EventHandler();
    return;
  }
  if (tyEditorPanel* p = editorPanelForNo(nPanelNo)) editorSubPanelEvent(*p);
}

// The handler of the shown sub-cue panel, for the shortcuts the panels act on.
void dispatchToShownSubPanel(const char* sTypes) {
  // sTypes is a set of one-letter codes: with "AFL", a shown type "F" passes and the panel "QF" is
  // called, while "P" is dropped. The empty test is needed because find() reports an empty string
  // as found in any text.
  if (gsEditorSubType.empty() || std::string(sTypes).find(gsEditorSubType) == std::string::npos) return;
  if (tyEditorPanel* p = editorPanelForCode("Q" + gsEditorSubType)) editorSubPanelEvent(*p);
}

// False means a field was refused and the caller must drop its command. The production is checked
// first, and the shown item is not looked at when that fails.
bool validateFirst(bool bAlsoProd) {
  if (bAlsoProd && !valProd()) return false;
  return WET_validateDisplayedItem();
}

// Select All (Ctrl+A) takes the text of the field typed into, as in any text
// field, and the memo's whole text; only elsewhere is it the shown panel's
// own (the video/image panel selects all its items).
void selectAll() {
  const int g = guiGetActiveGadget(WET);
  if (g >= 4096 && g <= gnLastGadgetNo) {
    const int t = gaGadgetProps[g - 4096].nGType;
    if (t == JIX_GTYPE_STRING || t == JIX_GTYPE_STRING_READONLY || t == JIX_GTYPE_STRING_NO_SELECT) {
      guiStringSelectAll(g);
      return;
    }
    // The memo is not one of the string gadget kinds above, so it is recognised by its own number.
    if (g == gWQE.rchMemo) {
      WQE_toolbarAction(WQE_mnu_SelectAll);
      return;
    }
  }
  dispatchToShownSubPanel("AEFGIJKLMPQRSTU");
}

// Return moves to the next field as Tab does.
void postTab() {
  // Key down and key up are both injected into the focused gadget, as a real key press would send
  // them. Without a focused gadget nothing happens.
  const int g = guiGetActiveGadget(WET);
  if (g > 0) {
    guiInjectKey(g, kVkTab, true);
    guiInjectKey(g, kVkTab, false);
  }
}

// The number ranges are tested before the switch and each one returns, so the first match wins. A
// number placed inside one of these ranges never reaches its case below.
void processMenuEvent(int nItem) {
  if (nItem >= kFirstUndoListItem + 1) {
    WET_mnuUndoRedo_Click(nItem - kFirstUndoListItem);
    return;
  }
  if (nItem >= WET_mnuFavAddQA && nItem <= WET_mnuFavAddSU) {
    WET_mnuFav_Click(nItem);
    return;
  }
  if (nItem >= kFirstRecentFileItem && nItem <= kLastRecentFileItem) {
    WET_mnuRecentFile_Click(nItem - kFirstRecentFileItem);
    return;
  }
  // An empty code means that the item adds nothing, and the search goes on.
  const std::string sAdd = WET_addTypeForMenuItem(nItem);
  if (!sAdd.empty()) {
    WET_addByCode(sAdd);
    return;
  }
  // These three ranges belong to the panels of types A, E and F. When a sub-cue of another type is
  // shown, the choice is dropped.
  if (nItem >= 238 && nItem <= 250) {
    dispatchToShownSubPanel("A");
    return;
  }
  if (nItem >= 251 && nItem <= 286) {
    dispatchToShownSubPanel("E");
    return;
  }
  if (nItem >= 287 && nItem <= 304) {
    dispatchToShownSubPanel("F");
    return;
  }
  switch (nItem) {
    case JIX_mnuKeyboardReturn: postTab(); break;
    case JIX_WETF_SelectAll: selectAll(); break;
    case WET_mnuNew:
      if (validateFirst(true)) newProd();
      break;
    case WET_mnuOpen:
      // Fields are validated before the popup opens, ahead of the choice made from it.
      if (validateFirst(true)) guiDisplayPopupMenu(WET_mnuOpen, WET);
      break;
    case WET_mnuOpenFile: openProd(); break;
    case WET_mnuOptions:
      if (validateFirst(false)) {
        setMouseCursorBusy();
        WOP_Form_Show(1, WET, 16);
      }
      break;
    case JIX_WETF_Save: WET_processSave(); break;
    case WET_mnuSaveAs:
      if (validateFirst(true)) {
        WMN_mnuSaveAs_Click();
        // The title contains the cue file's name, which Save As may have changed.
        WET_setWindowTitle();
      }
      break;
    case JIX_WETF_FindCue: WET_processFindCue(); break;
    case WET_mnuPrint:
      if (validateFirst(true)) WPR_Form_Show(WET, 1);
      break;
    case WET_mnuFavFiles:
      gbFavFilesFromEditor = true;
      WFF_setupFavFilesForm(WET, 1);
      WFF_Form_Show(WET, 1, 0);
      break;
    case WET_mnuProdProperties:
      if (validateFirst(false)) WET_publicNodeClick(grProd.nNodeKey, 0, 0);
      break;
    case 172:  // the production timer
      if (validateFirst(false)) WPT_Form_Show(WET, 1, 0);
      break;
    case WET_mnuCreateProdFolder:
      if (validateChanges()) WPF_Form_Show(1, 6);
      break;
    case WET_mnuImportCues:
    case WET_mnuImportCSV:
    case WET_mnuImportDevs:
    case WET_mnuExportCues:
    case WET_mnuRenumberCues:
    case WET_mnuBulkEditCues:
    case WET_mnuCopyProps:
    case WET_mnuMultiCueCopyEtc:
      // A key reaches here while its menu item is disabled: the cue tools
      // want cues, and Renumber Cues labels that may be changed.
      if (!editorToolOffered(nItem)) break;
      if (validateFirst(true)) openEditorToolWindow(nItem);
      break;
    case WET_mnuCut:
      // Cut, Copy, Paste and Delete go through their side buttons, so a shortcut is refused under
      // the same conditions as a mouse click. The button codes 8 to 11 are not array positions;
      // WET_getTBSIndex converts them.
      if (getEnabled(gWET.imgButtonTBS[WET_getTBSIndex(8)])) WET_imgButtonTBS_Click(8);
      break;
    case WET_mnuCopy:
      if (getEnabled(gWET.imgButtonTBS[WET_getTBSIndex(9)])) WET_imgButtonTBS_Click(9);
      break;
    case WET_mnuPaste:
      if (getEnabled(gWET.imgButtonTBS[WET_getTBSIndex(10)])) WET_imgButtonTBS_Click(10);
      break;
    case WET_mnuDelete:
      if (getEnabled(gWET.imgButtonTBS[WET_getTBSIndex(11)])) WET_imgButtonTBS_Click(11);
      break;
    case JIX_ALLF_BumpLeft:
    case JIX_ALLF_BumpRight: dispatchToShownSubPanel("F"); break;
    case JIX_WETF_DecLevels:
    case JIX_WETF_IncLevels: dispatchToShownSubPanel("AFL"); break;
    case JIX_WETF_Rewind:
    case JIX_WETF_PlayPause:
    case JIX_WETF_Stop: dispatchToShownSubPanel("AFLP"); break;
    case JIX_WETF_Undo:
      if (grWET.bUndoBtnEnabled) WET_performUndoOrRedoChanges(1, 1);
      break;
    case JIX_WETF_Redo:
      if (grWET.bRedoBtnEnabled) WET_performUndoOrRedoChanges(0, 1);
      break;
    default: break;
  }
}

void processFrameGadgetEvent(int g, int t) {
  // No range check here: the caller must already have made sure that g lies between 4096 and
  // gnLastGadgetNo.
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  // A toolbar click is queued to run 100 ms later instead of being carried out inside the event;
  // hovering is handled at once.
  if (r.nGType == JIX_GTYPE_TOOLBAR_BUTTON) {
    if (t == GUI_TYPE_LEFT_CLICK)
      samAddRequest("WET_EventHandler", JIX_SAM_EDITOR_BTN_CLICK, r.nButtonType, 0.0f, 0, "", sysMilliseconds() + 100);
    else if (t == GUI_TYPE_MOUSE_ENTER || t == GUI_TYPE_MOUSE_LEAVE)
      setToolBarBtnHover(r.nButtonType, t);
    return;
  }
  if (r.nGType == JIX_GTYPE_TOOLBAR_CAPTION) {
    if (t == GUI_TYPE_LEFT_CLICK) WET_tbEditor_CategoryClick(r.nToolBarCat);
    return;
  }
  // A side button's event ends here even when it is not a click or the button is disabled, so it
  // cannot fall through to the splitter and tree tests.
  for (int i = 0; i < JIX_WET_SIDE_BUTTONS; i++)
    if (g == gWET.imgButtonTBS[i]) {
      if (t == GUI_TYPE_LEFT_CLICK && getEnabled(g)) WET_imgButtonTBS_Click(r.nStdButtonType);
      return;
    }
  if (g == gWET.splEditV) {
    // This fits the window's width to the splitter's new place, and must run before the layout
    // below, which sets the splitter from that width.
    WET_splEditVRepositioned();
    // Laid out at the window's new width now: where the window could not
    // narrow that far the splitter stops short, and that is the place kept.
    WET_Form_Resized(0);
    grEditorOptions.nSplitterPosEditV = guiGetGadgetState(gWET.splEditV);
    return;
  }
  if (g == gWET.tvwProdTree) {
    if (t == GUI_TYPE_EXPANSION) {
      // The cue keeps its node open or closed as the tree now shows it, so
      // that a tree built again (after an Undo, say) shows it so and the
      // sub-cue shown stays the one shown.
      const int c = getCuePtrForNodeKey(static_cast<int>(gqCurrentEventData));
      // A node that belongs to no cue gives -1, and nothing is recorded for it.
      const int nItem = c > 0 ? getTreeItemNoForNodeKey(aCue[c].nNodeKey) : -1;
      if (nItem >= 0) aCue[c].bNodeExpanded = (guiGetGadgetItemState(g, nItem) & GUI_ITEM_EXPANDED) != 0;
      return;
    }
    if (t == GUI_TYPE_CHANGE || t == GUI_TYPE_RIGHT_CLICK) {
      // A change to the node already shown is the program's own selection
      // (a refused click put back, a rebuilt tree): nothing to click, and the
      // focus stays where a refusal put it.
      const int nItem = guiGetGadgetState(g);
      // Only a change event is dropped. A right click on the node already shown still goes on,
      // since it has to open the popup menu.
      if (t == GUI_TYPE_CHANGE && nItem >= 0 && static_cast<int>(guiGetGadgetItemData(g, nItem)) == nCurrNodeKey) return;
      WET_tvwProdTree_NodeClick();
      if (t == GUI_TYPE_RIGHT_CLICK) guiDisplayPopupMenu(WET_mnuCueListPopupMenu, WET);
      guiSetActiveGadget(gWET.tvwProdTree);
    }
    return;
  }
}

void processGadgetEvent() {
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  // txtDummy only takes the focus while the editor closes, so its own events are ignored.
  if (g < 4096 || g > gnLastGadgetNo || g == gWET.txtDummy) return;
  // Return is normally a shortcut that moves to the next field. It is taken off while a multi-line
  // text has the focus, so that the key can reach the text, and put back when the focus leaves.
  // There is no return here: the panel still gets the event.
  if (isMultiLineText(g)) {
    if (t == GUI_TYPE_FOCUS) guiRemoveKeyboardShortcut(WET, kVkReturn);
    else if (t == GUI_TYPE_LOST_FOCUS) guiAddKeyboardShortcut(WET, kVkReturn, JIX_mnuKeyboardReturn);
  }
  const int nPanel = panelOfGadget(g);
  if (nPanel != 0) {
    dispatchToPanel(nPanel);
    return;
  }
  processFrameGadgetEvent(g, t);
}

// The tree takes dropped files itself. Of the panels, just 1002, 1004 and 1011 are passed a drop;
// elsewhere it is ignored.
void processDrop() {
  const int g = gnCurrentEventGadget;
  if (g == gWET.tvwProdTree) {
    WET_tvwProdTree_DropFiles(gsCurrentEventText);
    return;
  }
  const int nPanel = panelOfGadget(g);
  if (nPanel == 1002 || nPanel == 1004 || nPanel == 1011) dispatchToPanel(nPanel);
}

// A field waiting for validation is dealt with first; if it is refused, the button release goes no
// further.
void processLeftButtonUp() {
  if (gnValidateGadgetNo > 0 && !commonValidation()) return;
  editorLeftButtonReleased(guiGetActiveGadget(WET));
}

}  // namespace

bool editorWindowExists() { return guiIsWindow(WET); }
bool editorIsActiveWindow() { return guiGetActiveWindow() == WET; }

// True for the focused field and also for one that has lost the focus but is still marked for
// validation. An invalid gadget number gives false.
bool editorFieldBeingTyped(int nField) {
  if (nField < 4096 || nField > gnLastGadgetNo) return false;
  return guiGetActiveGadget(WET) == nField || gaGadgetProps[nField - 4096].bValidationReqd;
}
void activateEditorWindow() {
  if (editorWindowExists()) guiSetActiveWindow(WET);
}

void WET_Form_Load() {
  // An existing window is kept as it is, so calling this again is harmless to its gadgets and
  // sizes.
  if (gbClosingDown || editorWindowExists()) return;
  WET_loadFavArray();
  // The lines below use gadgets this call creates. If it fails, bEditorWindowLoaded is left unset.
  if (!createfmEditTree()) return;
  gnProdTreeGadget = gWET.tvwProdTree;
  registerEditorPanels();
  // The builder's sizes are recorded once, on the first load, and must be read before the window
  // is widened below.
  if (grWET.nFirstWindowWidth == 0) {
    grWET.nFirstWindowWidth = guiWindowWidth(WET);
    grWET.nFirstLeftWidth = guiGadgetWidth(gWET.cntLeft);
    grWET.nFirstTreeWidth = guiGadgetWidth(gWET.tvwProdTree);
    grWET.nFirstWindowHeight = guiWindowHeight(WET);
  }
  guiResizeWindow(WET, GUI_KEEP, GUI_KEEP, guiWindowWidth(WET) + kOpeningExtraWidth, GUI_KEEP);
  // A stored left of -1 means that no position has been saved, and the window stays where the
  // builder put it.
  if (windowPrefs("Editor").nLeft != -1) setFormPosition(WET, windowPrefs("Editor"), -1, false);
  // 0 asks for the stored splitter position if it is usable; the next call then fits the window's
  // width around it.
  WET_setsplEditVPos(0);
  WET_splEditVRepositioned();
  grWET.bUndoBtnEnabled = grWET.bRedoBtnEnabled = grWET.bSaveBtnEnabled = true;
  grWET.sUndoBtnAction.clear();
  grWET.sRedoBtnAction.clear();
  bEditorWindowLoaded = true;
  // Real cue and sub-cue pointers start at 1, so -2 matches none of them.
  nSelNodeCuePtr = nSelNodeSubPtr = -2;
  WET_setEditMenuRFL();
  WET_setKeyboardShortcuts(WET);
  // Forced, so that the layout runs whatever size was remembered before.
  WET_Form_Resized(1);
}

void WET_setKeyboardShortcuts(int nWindowNo) {
  if (!guiIsWindow(nWindowNo)) return;
  // The old keys are all removed before new ones are added. If two functions swap keys K1 and K2,
  // a single pass would give K2 to the first function and then remove it again as the old key of
  // the second.
  for (tyShortcut& s : gaShortcutsEditor) {
    if (s.nAddedShortcut != 0) {
      guiRemoveKeyboardShortcut(nWindowNo, s.nAddedShortcut);
      s.nAddedShortcut = 0;
    }
  }
  for (tyShortcut& s : gaShortcutsEditor) {
    // An entry without a key or a function is not added, and its nAddedShortcut stays 0, so the
    // next call has nothing to remove for it.
    if (s.nShortcut == 0 || s.nFunctionNo == 0) continue;
    guiAddKeyboardShortcut(nWindowNo, s.nShortcut, s.nFunctionNo);
    s.nAddedShortcut = s.nShortcut;
  }
}

void WET_setsplEditVPos(int bUseMaximum) {
  if (!guiIsGadget(gWET.splEditV)) return;
  // The furthest the splitter may go while the right side keeps its minimum. With the splitter at
  // x 0, a window 1200 wide, a right side of 800 and a separator of 8, this is 392.
  const int nMax = guiWindowWidth(WET) - minimumRightWidth() - gnSplitterSeparatorWidth - guiGadgetX(gWET.splEditV);
  const int nStored = grEditorOptions.nSplitterPosEditV;
  // The stored position is used only between 100 and the maximum, both excluded. With a maximum of
  // 392, a stored 300 is kept, while 100 or 400 gives 392.
  const int nPos = (nStored > 100 && nStored < nMax && !bUseMaximum) ? nStored : nMax;
  if (guiGetGadgetState(gWET.splEditV) != nPos) guiSetGadgetState(gWET.splEditV, nPos);
}

void WET_splEditVRepositioned() {
  // Set by WET_Form_Resized around its own splitter changes. A move reported meanwhile uses up the
  // flag and must not resize the window again.
  if (grWET.bIgnoreSplitterMove) {
    grWET.bIgnoreSplitterMove = false;
    return;
  }
  const int nTreeWidth = guiGadgetWidth(gWET.cntLeft) - guiGadgetX(gWET.tvwProdTree);
  guiResizeGadget(gWET.tvwProdTree, GUI_KEEP, GUI_KEEP, nTreeWidth, GUI_KEEP);
  guiResizeGadget(gWET.lblClipboardInfo, GUI_KEEP, GUI_KEEP, nTreeWidth, GUI_KEEP);
  // The width at which the splitter's maximum is where it stands, so the
  // resize that follows leaves it where it was let go.
  if (guiGetWindowState(WET) == GUI_STATE_NORMAL) {
    // The sum in WET_setsplEditVPos turned round: a splitter at 300 with a separator of 8 and a
    // right side of 800 gives a width of 1108, from which that method gets 300 back. A maximized
    // window is left alone, so there the next layout moves the splitter instead.
    const int nWidth =
        guiGadgetX(gWET.splEditV) + guiGetGadgetState(gWET.splEditV) + gnSplitterSeparatorWidth + minimumRightWidth();
    if (nWidth != guiWindowWidth(WET)) guiResizeWindow(WET, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
  }
}

void WET_Form_Resized(int bForce) {
  assertThreadProc(JIX_THREAD_MAIN, "WET_Form_Resized");
  if (!editorWindowExists() || !guiIsGadget(gWET.splEditV)) return;
  // Forgetting the size when minimized makes the restore lay everything out again, even at the
  // same size as before.
  if (guiGetWindowState(WET) == GUI_STATE_MINIMIZE) {
    gnRememberedWidth = gnRememberedHeight = -1;
    return;
  }
  const int w = guiWindowWidth(WET), h = guiWindowHeight(WET);
  if (w == gnRememberedWidth && h == gnRememberedHeight && !bForce) return;
  gnRememberedWidth = w;
  gnRememberedHeight = h;
  const int nTop = guiGadgetY(gWET.splEditV);
  // The splitter area ends above the special strip at the bottom. At most one strip is subtracted,
  // and QA counts before QF if both are shown.
  int nSplitterHeight = h - nTop;
  if (!guiGadgetHidden(gWET.cntSpecialQA)) nSplitterHeight -= guiGadgetHeight(gWET.cntSpecialQA);
  else if (!guiGadgetHidden(gWET.cntSpecialQF)) nSplitterHeight -= guiGadgetHeight(gWET.cntSpecialQF);
  // The flag must cover both the resize and the new position, as either may report a splitter
  // move. It is cleared afterwards in case no move came to use it up.
  grWET.bIgnoreSplitterMove = true;
  guiResizeGadget(gWET.splEditV, GUI_KEEP, GUI_KEEP, w - guiGadgetX(gWET.splEditV), nSplitterHeight);
  // 1 ignores the stored position: the right side keeps its minimum width and the tree side takes
  // the rest.
  WET_setsplEditVPos(1);
  grWET.bIgnoreSplitterMove = false;
  guiResizeGadget(gWET.cntTopPanel, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  guiResizeGadget(gWET.cntLeft, GUI_KEEP, GUI_KEEP, GUI_KEEP, nSplitterHeight);
  guiResizeGadget(gWET.cntRight, GUI_KEEP, GUI_KEEP, GUI_KEEP, nSplitterHeight);
  // Sized once: a passing height would have the whole tree side drawn again.
  guiResizeGadget(gWET.cntSubLeft, GUI_KEEP, GUI_KEEP, guiGadgetWidth(gWET.cntLeft), nSplitterHeight);
  const int nTreeWidth = guiGadgetWidth(gWET.cntSubLeft) - guiGadgetX(gWET.tvwProdTree);
  // The scaled height kept free below the tree holds the clipboard line, which is placed at y =
  // nTreeHeight.
  const int nTreeHeight = guiGadgetHeight(gWET.cntSubLeft) - scaledY(kClipboardRowHeight);
  guiResizeGadget(gWET.tvwProdTree, GUI_KEEP, GUI_KEEP, nTreeWidth, nTreeHeight);
  guiResizeGadget(gWET.lblClipboardInfo, GUI_KEEP, nTreeHeight, nTreeWidth, GUI_KEEP);
  if (gbWECCreated && guiIsGadget(gWEC.splEditH)) {
    // The cue panel's splitter should stay put through the resize. Its position is saved, the
    // minimum sizes are lifted so that they cannot push it, and after the resize the minimums are
    // set again and the position is restored if it moved.
    const int nPos = guiGetGadgetState(gWEC.splEditH);
    guiSetGadgetAttribute(gWEC.splEditH, GUI_ATTR_FIRST_MINIMUM, 0);
    guiSetGadgetAttribute(gWEC.splEditH, GUI_ATTR_SECOND_MINIMUM, 0);
    guiResizeGadget(gWEC.splEditH, GUI_KEEP, GUI_KEEP, GUI_KEEP, nSplitterHeight);
    WEC_setSplitterHMinSizes();
    if (guiGetGadgetState(gWEC.splEditH) != nPos) guiSetGadgetState(gWEC.splEditH, nPos);
    // 0 means no new panel: the one already shown is fitted to the new space.
    WET_setLowerPane(0);
  }
  if (gbWEPCreated && guiIsGadget(gWEP.scaProdProperties))
    guiResizeGadget(gWEP.scaProdProperties, GUI_KEEP, GUI_KEEP, GUI_KEEP, guiGadgetHeight(gWET.cntRight));
  // Called after the containers above have their new sizes.
  adjustEditorDetailsForSplitterSize();
  // Both strips are placed against the bottom edge, hidden or not, so a hidden one is already in
  // place when it is shown.
  for (int n : {gWET.cntSpecialQA, gWET.cntSpecialQF})
    guiResizeGadget(n, GUI_KEEP, h - guiGadgetHeight(n), w, GUI_KEEP);
}

void WET_setLowerPane(int nContainer) {
  // The container shown last is remembered between calls: a positive number replaces it, 0 keeps
  // it and fits it again, and -1 forgets it.
  static int snShown = 0;
  if (nContainer != 0) snShown = std::max(nContainer, 0);  // -1: the window has gone
  // The remembered gadget may have been destroyed since, so it is tested before it is resized.
  if (snShown <= 0 || !guiIsGadget(snShown) || !guiIsGadget(gWEC.cntSubPlaceHolder)) return;
  guiResizeGadget(snShown, 0, 0, guiGadgetWidth(gWEC.cntSubPlaceHolder), guiGadgetHeight(gWEC.cntSubPlaceHolder));
}

void WET_moveWindowEvent() { repositionPreviewDisplay(); }

void WET_setWindowTitle() {
  if (!editorWindowExists()) return;
  // The translated base title is fetched once and then kept.
  if (sEditorTitleBase.empty()) sEditorTitleBase = Lang("WET", "Window");
  std::string s = sEditorTitleBase;
  if (!gsCueFile.empty())
    s += "  [" + getFileNamePart(gsCueFile) + "]  " + grProd.sTitle;  // as the file is spelt
  else
    s += "  " + grProd.sTitle;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Added after trailing spaces are cut, so an empty production title leaves no gap before the
  // star.
  if (titlesMarkUnsaved()) s += " *";
  guiSetWindowTitle(WET, s);
}

// Entry 0 is the production panel and entry 1 the cue panel. With neither visible, or while the
// editor is starting, there is nothing to refuse and the answer is true.
bool WET_validateDisplayedItem() {
  if (bEditorStarting) return true;
  if (gaEditorPanel[0].bVisible) return WEP_valProdProperties(1);
  if (gaEditorPanel[1].bVisible) return valCue(0) != 0;
  return true;
}

// The result is 0 whether the close was refused or accepted. When the fields are valid, the close
// is queued for 200 ms later, and the focus is moved to txtDummy so that no real field keeps it
// meanwhile.
int WET_Form_Unload() {
  if (!valProd() || !WET_validateDisplayedItem()) return 0;
  samAddRequest("WET_Form_Unload", JIX_SAM_CLOSE_EDITOR, 0, 0.0f, 0, "", sysMilliseconds() + kCloseDelayMs);
  guiSetActiveGadget(gWET.txtDummy);
  return 0;
}

// The position is stored while the window is still visible. This method hides the window instead
// of destroying it; as long as the window exists, WET_Form_Load returns at once.
void WET_delayedCloseEditor() {
  if (!editorWindowExists()) return;
  closeEditor();
  getFormPosition(WET, windowPrefs("Editor"), true);
  bEditorWindowLoaded = false;
  bNodeClickBusy = false;
  setWindowVisible(WET, 0);
}

void WET_processSave() {
  // The shown item first: a field the user is still typing in is stored by
  // its validation, which enables Save for the change it makes.
  if (!WET_validateDisplayedItem() || !grWET.bSaveBtnEnabled) return;
  WET_applyChangesWrapper();
}

int WET_applyChangesWrapper() {
  setMouseCursorBusy();
  // The button is set before the save, staying on only if the always-on option is set and the
  // editor is not locked. A failed save has the buttons worked out again below.
  WET_enableTBTButton(18, grEditingOptions.bSaveAlwaysOn && !gbEditorAndOptionsLocked ? 1 : 0);
  const int nResult = editApplyChanges();
  if (nResult) {
    // The next edit opens a group of its own, even when an action was left
    // open: it would go on writing into the group just saved, and the
    // production would count as saved with that edit unsaved.
    grUndo.nActionUndoGroupId = -1;
    grUndo.nCurrUndoGroupId = -1;
  }
  else WET_setEditorButtons();
  setMouseCursorNormal();
  return nResult;
}

void WET_processFindCue() {
  if (!WET_validateDisplayedItem()) return;
  WFI_Form_Show(1, WET);
  WET_setTBSButtons();
}

void WET_mnuRecentFile_Click(int nIndex) {
  // The menu index counts from 0 and openRecentFile from 1, so the first item opens file 1.
  openRecentFile(nIndex + 1);
  activateEditorWindow();
}

void WET_mnuCreateOrResyncProdFolder_ModReturn(int nResult) {
  // Only a result of 0 together with the switch option saves the production and shows the edited
  // component again.
  if (nResult == 0 && grCollectOptions.bSwitch) {
    WET_applyChangesWrapper();
    redisplayEditorComponent();
  }
}

void WET_setProdFolderMenuItems() { jixEnableMenuItem(WET_mnuProdMenu, WET_mnuCreateProdFolder, 1); }

void WET_setEditMenuRFL() { WET_buildPopupMenu_Open(); }

int WET_EventHandler() {
  switch (gnCurrentEventKind) {
    case GUI_EVENT_CLOSE_WINDOW: return WET_Form_Unload();
    case GUI_EVENT_MENU: processMenuEvent(gnCurrentEventMenu); return 0;
    case GUI_EVENT_GADGET: processGadgetEvent(); return 0;
    case GUI_EVENT_GADGET_DROP: processDrop(); return 0;
    case GUI_EVENT_SIZE:
    case GUI_EVENT_MAXIMIZE:
    case GUI_EVENT_RESTORE: WET_Form_Resized(0); return 0;
    case GUI_EVENT_TIMER:
      // The short test tone's timer is the production panel's whatever the
      // operator touched since the tone began (its own node in the tree).
      if (gnCurrentEventTimer == JIX_WET_TIMER_TEST_TONE || panelOfGadget(gnLastEditorGadget) == JIX_EDITOR_PANEL_PROD)
        WEP_EventHandler();
      return 0;
    case GUI_RAW_LBUTTONUP: processLeftButtonUp(); return 0;
    case GUI_RAW_KEYUP:
    case GUI_RAW_SYSKEYUP:
      // While a shortcut's function is held, the release belongs to it; otherwise it goes to the
      // focused editor field.
      if (gnHeldShortcutFunction != 0) WMN_processKeyboardReleased();
      else editorKeyReleased(guiGetActiveGadget(WET));
      return 0;
    default:
      // These events go to panel 1011 only if the last editor gadget used was on it; the current
      // event's gadget is not consulted.
      if (gnCurrentEventKind >= 65549 && gnCurrentEventKind <= 65555 && panelOfGadget(gnLastEditorGadget) == 1011)
        dispatchToPanel(1011);
      return 0;
  }
}
