// The cue range window: opening and closing, the action and range choices,
// the preview grid of the current list and the events. The checks, the
// proposal and the rebuild of the arrays are in MultiCueCopyEtcApply.cpp.
#include "prodeditor/fmMultiCueCopyEtc.h"

#include <charconv>

#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

std::vector<tyWMCRow> gaWMCRow;
tyWMCState grWMC;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2;

// Where the window was last closed, for the rest of the run. Start-up reads
// no place for this window, so the record has no name: a named one would be
// written to the preferences and never read back.
tyWindowPos& savedPosition() {
  static tyWindowPos r;
  return r;
}

std::string L(const char* sKey) { return Lang("WMC", sKey); }

// Each item's data is its cue number, with 0 for the top of the show. The item's position is
// therefore one less than the cue number in the first and last boxes, but equal to it in the
// target box, where the top entry shifts the cues down. The box ends with nothing selected.
void fillCueCombo(int nCombo, bool bTopOfShow) {
  guiClearGadgetItems(nCombo);
  if (bTopOfShow) guiSetGadgetItemData(nCombo, guiAddGadgetItem(nCombo, -1, grWMC.sTopOfShow), 0);
  for (int i = 1; i <= gnLastCue; ++i) guiSetGadgetItemData(nCombo, guiAddGadgetItem(nCombo, -1, buildCueForCBO(i)), i);
  guiSetGadgetState(nCombo, -1);
}

void loadTexts() {
  // The texts stay in grWMC after the window closes, so an opening with the same tables keeps
  // them.
  if (!langTextsLoadedSince(grWMC.nTextsLoad)) return;
  grWMC.sCopied = L("Copied");
  grWMC.sMoved = L("Moved");
  grWMC.sDeleted = L("Deleted");
  grWMC.sTopOfShow = Lang("Common", "TopOfShow");
}

void fillActionCombo() {
  const int c = gWMC.cboActionReqd;
  guiClearGadgetItems(c);
  guiSetGadgetItemData(c, guiAddGadgetItem(c, -1, L("CopyCues")), JIX_WMC_COPY);
  guiSetGadgetItemData(c, guiAddGadgetItem(c, -1, L("MoveCues")), JIX_WMC_MOVE);
  guiSetGadgetItemData(c, guiAddGadgetItem(c, -1, L("DeleteCues")), JIX_WMC_DELETE);
  guiSetGadgetState(c, 0);
}

// While the proposal is shown, the grid takes no selection and no focus.
void refuseGridSelection() {
  const int g = gWMC.grdPreview;
  for (int r = 0; r < guiCountGadgetItems(g); ++r) guiSetGadgetItemState(g, r, 0);
  // Clearing the rows' states is not relied on alone: the current row is dropped too.
  guiSetGadgetState(g, -1);
  guiSetActiveGadget(gWMC.btnReset);
}

// A change typed into the increment marks it for checking when it is left.
void incrementTyped(int g) {
  // Only a change made while the field has the focus counts as typing; text set by code leaves the
  // mark alone.
  if (guiGetActiveGadget(WMC) != g) return;
  gaGadgetProps[getGadgetPropsIndex("WMC_EventHandler", g)].bValidationReqd = 1;
}

void incrementLeft(int g) {
  tyGadgetProps& r = gaGadgetProps[getGadgetPropsIndex("WMC_EventHandler", g)];
  // Cancel abandons the increment: left for Cancel, it is not refused on the way.
  if (!r.bValidationReqd || focusGoneToButton(gWMC.btnCancel)) return;
  if (WMC_txtCueNumberIncrement_Validate()) {
    markValidationOK(g);
    logKeyEvent("WMC", getGadgetName(g) + " = " + guiGetGadgetText(g));
  } else if (gnFocusGadgetAfterValidation == 0) {
    // A field already waiting for the focus keeps its claim, so the first refusal wins.
    gnFocusGadgetAfterValidation = g;
  }
}

}  // namespace

void WMC_Form_Show(int bModal) {
  WMC_Form_Load();
  if (!guiIsWindow(WMC)) return;
  setWindowModal(WMC, bModal);
  closeOnEscape(WMC);  // as Cancel, which the close box is
  setWindowVisible(WMC, 1);
  guiSetActiveWindow(WMC);
}

void WMC_Form_Load() {
  // A window that is still open is reused and refilled; only a missing one is built.
  if (!guiIsWindow(WMC) && !createfmMultiCueCopyEtc()) return;
  if (savedPosition().nLeft != -1) setFormPosition(WMC, savedPosition(), -1, false);
  loadTexts();
  fillActionCombo();
  fillCueCombo(gWMC.cboFirstCue, false);
  fillCueCombo(gWMC.cboLastCue, false);
  fillCueCombo(gWMC.cboTargetCue, true);
  // This needs the texts and the action box filled first, because it builds the captions from the
  // selected action's word.
  WMC_fcActionReqd();
  // Slot 0 is unused, and copying the whole list at most doubles it: 10 cues give 25 slots, room
  // for rows 1 to 20.
  gaWMCRow.assign(static_cast<size_t>(2 * gnLastCue + 5), tyWMCRow{});
  setUpperCase(gWMC.txtCueLabel, grProd.bLabelsUCase ? 1 : 0);
  guiSetActiveGadget(gWMC.txtCueLabel);
  WMC_resetGrid();
  setWindowVisible(WMC, 1);
}

void WMC_Form_Unload() {
  if (!guiIsWindow(WMC)) return;
  // The position must be read before the window is closed.
  getFormPosition(WMC, savedPosition(), false);
  unsetWindowModal(WMC);
  jixCloseWindow(WMC);
  gWMC = tyWMCGadgets();
  if (guiIsWindow(WET)) guiSetActiveWindow(WET);
}

void WMC_fcActionReqd() {
  const tyWMCGadgets& g = gWMC;
  const int nAction = static_cast<int>(getCurrentItemData(g.cboActionReqd, JIX_WMC_COPY));
  grWMC.nAction = nAction;
  const std::string& sText = nAction == JIX_WMC_MOVE ? grWMC.sMoved : nAction == JIX_WMC_DELETE ? grWMC.sDeleted : grWMC.sCopied;
  const std::string A = lowerCaseText(sText);
  guiSetGadgetText(g.lblFirstCue, LangWithParams("WMC", "lblFirstCue", A));
  guiSetGadgetText(g.lblLastCue, LangWithParams("WMC", "lblLastCue", A));
  const bool bTarget = nAction != JIX_WMC_DELETE, bCopy = nAction == JIX_WMC_COPY;
  // For a deletion the old caption stays, as the label is hidden just below.
  if (bTarget) guiSetGadgetText(g.lblTargetCue, LangWithParams("WMC", "lblTargetCue", A));
  for (int n : {g.lblTargetCue, g.cboTargetCue}) setVisible(n, bTarget ? 1 : 0);
  for (int n : {g.lblCueLabel, g.txtCueLabel, g.lblCueNumberIncrement, g.txtCueNumberIncrement})
    setVisible(n, bCopy ? 1 : 0);
}

void WMC_cboActionReqd_Click() { WMC_fcActionReqd(); }

// Works by position: grid row and box position both count from 0 while the current list is shown.
// Positions 2 and 4 select rows 2 to 4, which are cues 3 to 5. With no first cue, no last cue or a
// last cue before the first, every row is deselected.
void WMC_selectRowsForCueSelection() {
  const int g = gWMC.grdPreview;
  const int s = guiGetGadgetState(gWMC.cboFirstCue), e = guiGetGadgetState(gWMC.cboLastCue);
  for (int r = 0; r < guiCountGadgetItems(g); ++r)
    guiSetGadgetItemState(g, r, s >= 0 && r >= s && r <= e ? GUI_ITEM_SELECTED : 0);
}

// Takes the outermost selected rows as the range, so rows 1 and 4 picked alone give positions 1
// and 4. With nothing selected both boxes are set to -1, which empties them.
void WMC_setRangeFromGridSelection() {
  const int g = gWMC.grdPreview;
  int nFirst = -1, nLast = -1;
  for (int r = 0; r < guiCountGadgetItems(g); ++r) {
    if (!(guiGetGadgetItemState(g, r) & GUI_ITEM_SELECTED)) continue;
    if (nFirst < 0) nFirst = r;
    nLast = r;
  }
  guiSetGadgetState(gWMC.cboFirstCue, nFirst);
  guiSetGadgetState(gWMC.cboLastCue, nLast);
}

// Inputs and Reset are enabled in opposition, so a shown proposal cannot drift from the choices it
// was made from. OK is left out and stays as it is in both states.
void WMC_setEnabledStates(bool bProposalShown) {
  const tyWMCGadgets& g = gWMC;
  for (int n : {g.cboActionReqd, g.cboFirstCue, g.cboLastCue, g.cboTargetCue, g.txtCueLabel, g.txtCueNumberIncrement,
                g.btnViewChanges})
    setEnabled(n, bProposalShown ? 0 : 1);
  setEnabled(g.btnReset, bProposalShown ? 1 : 0);
}

// Names the type of the cue's first sub-cue and adds " +" when another follows. A cue number out
// of range, or a cue without sub-cues, gives an empty text.
std::string WMC_getCueType(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return "";
  const int j = aCue[pCuePtr].nFirstSubIndex;
  if (j <= 0) return "";
  return decodeSubTypeL(aSub[j].sSubType, j) + (aSub[j].nNextSubIndex > 0 ? " +" : "");
}

void WMC_fillGrid(bool bChangedList) {
  const tyWMCGadgets& g = gWMC;
  guiClearGadgetItems(g.grdPreview);
  for (int n = 1; n <= grWMC.nRowCount; ++n) {
    const tyWMCRow& r = gaWMCRow[static_cast<size_t>(n)];
    // Skipped rows make grid positions and row numbers part: if row 2 of 5 is deleted, grid row 1
    // holds row 3 instead of row 2.
    if (r.nAction == JIX_WMC_ROW_DELETED) continue;
    guiAddGadgetItem(g.grdPreview, -1, r.sCue + "\n" + r.sCueType + "\n" + r.sDescr);
  }
  fitGridColToItems(g.grdPreview, 1);
  autoFitGridCol(g.grdPreview, 2);
  guiSetGadgetText(g.lblPreview, L(bChangedList ? "lblPreview2" : "lblPreview1"));
  const int nFont = bChangedList ? kBoldFont : kGeneralFont;
  if (guiIsFont(nFont)) jixSetGadgetFont(g.lblPreview, nFont);
  WMC_setEnabledStates(bChangedList);
}

void WMC_resetGrid() {
  // Covers a cue list that has outgrown the rows; 10 cues need at least 11 slots because of the
  // unused first one.
  if (gaWMCRow.size() < static_cast<size_t>(gnLastCue + 1)) gaWMCRow.resize(static_cast<size_t>(2 * gnLastCue + 5));
  for (int i = 1; i <= gnLastCue; ++i) {
    tyWMCRow& r = gaWMCRow[static_cast<size_t>(i)];
    // Emptied first, so an action left by an earlier proposal returns to unchanged.
    r = tyWMCRow{};
    r.nCuePtr = i;
    r.nNewCueNo = i;
    r.sCue = aCue[i].sCue;
    r.sCueType = WMC_getCueType(i);
    r.sDescr = aCue[i].sDescr;
  }
  grWMC.nRowCount = gnLastCue;
  WMC_fillGrid(false);
  grWMC.bChangesLoaded = false;
}

void WMC_btnReset_Click() {
  WMC_resetGrid();
  // The boxes kept their values through the reset, so the range can be marked again on the
  // refilled rows.
  WMC_selectRowsForCueSelection();
}

void WMC_btnViewChanges_Click() {
  if (WMC_validateAction()) WMC_loadGrid();
}

// The whole trimmed text must be one number that fits an int. "12" gives 12; "1.5" stops at the
// point and "99999999999" overflows, so both give JIX_WMC_NO_INCREMENT.
int WMC_incrementValue() {
  const std::string s = trimBlanks(guiGetGadgetText(gWMC.txtCueNumberIncrement));
  int n = 0;
  const char* pEnd = s.data() + s.size();
  const auto r = std::from_chars(s.data(), pEnd, n);
  return !s.empty() && isValidInteger(s) && r.ec == std::errc() && r.ptr == pEnd ? n : JIX_WMC_NO_INCREMENT;
}

bool WMC_txtCueNumberIncrement_Validate() {
  if (trimBlanks(guiGetGadgetText(gWMC.txtCueNumberIncrement)).empty()) return true;
  // The no-increment value is negative, so unreadable text is refused by the same test as 0 or -3.
  // An empty field has already passed above.
  if (WMC_incrementValue() > 0) return true;
  jixMessageRequester(Lang("WMC", "Window"),
                      LangWithParams("Errors", "MustBeGreaterThan", fieldCaption(gWMC.lblCueNumberIncrement), "0"),
                      MB_ICONERROR);
  return false;
}

void WMC_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WMC) return;
  const tyWMCGadgets& g = gWMC;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WMC_Form_Unload();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int n = ev.gadget, t = ev.type;
  if (n == g.grdPreview) {
    // The action box's enabled state serves as the sign that a proposal is shown, as
    // WMC_setEnabledStates disables it exactly then.
    if (!getEnabled(g.cboActionReqd)) refuseGridSelection();
    // A click, shift-click or control-click changes the selection without
    // always moving the current row: both are taken as a change.
    else if (t == GUI_TYPE_CHANGE || t == GUI_TYPE_LEFT_CLICK) {
      WMC_setRangeFromGridSelection();
      // Selecting again from the boxes fills the gaps a control-click leaves, so the grid shows
      // the whole range that will be acted on.
      WMC_selectRowsForCueSelection();
    }
  } else if (n == g.cboActionReqd) {
    if (t == GUI_TYPE_CHANGE) WMC_cboActionReqd_Click();
  } else if (n == g.cboFirstCue || n == g.cboLastCue) {
    WMC_selectRowsForCueSelection();
  } else if (n == g.txtCueLabel) {
    if (t == GUI_TYPE_CHANGE && gaGadgetProps[getGadgetPropsIndex("WMC_EventHandler", n)].bUpperCase) applyUpperCase(n);
  } else if (n == g.txtCueNumberIncrement) {
    if (t == GUI_TYPE_CHANGE) incrementTyped(n);
    else if (t == GUI_TYPE_LOST_FOCUS) incrementLeft(n);
  } else if (t == GUI_TYPE_LEFT_CLICK) {
    if (n == g.btnCancel) WMC_Form_Unload();
    else if (n == g.btnOK) {
      // When the changes are not applied the window stays open with the choices intact.
      if (WMC_applyCueChanges()) WMC_Form_Unload();
    } else if (n == g.btnHelp) displayHelpTopic("copy_range.htm");
    else if (n == g.btnReset) WMC_btnReset_Click();
    else if (n == g.btnViewChanges) WMC_btnViewChanges_Click();
  }
}
