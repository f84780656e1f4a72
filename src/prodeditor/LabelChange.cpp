// The renumber-cues window's logic: the working rows, the range chosen in
// the combo boxes or the grid, the proposal worked out by "View Changes" and
// the relabelling that OK carries out as one undo group.
#include "prodeditor/fmLabelChange.h"

#include <algorithm>
#include <climits>

#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/PaintAfterStart.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "playback/WorkerThreads.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::vector<tyWLCCue> gaWLCCue;
std::vector<tyWLCSub> gaWLCSub;

namespace {

// How far a clashing generated label is advanced before the cue keeps its
// earlier proposal.
constexpr int kMaxLabelAttempts = 10000;

tyWindowPos& savedPosition() { return windowPrefs("LabelChange"); }

std::string title() { return Lang("WLC", "Window"); }

void showError(const std::string& sText) { jixMessageRequester(title(), sText, MB_ICONERROR); }

std::string gridRowText(const tyWLCCue& r) { return r.sCue + "\n" + r.sNewCue + "\n" + r.sCueType + "\n" + r.sDescr; }

void showProposal() {
  for (int i = 1; i <= gnLastCue && i < static_cast<int>(gaWLCCue.size()); ++i)
    guiSetGadgetItemText(gWLC.grdPreview, i - 1, gaWLCCue[i].sNewCue, 1);
}

// Whether sLabel equals, ignoring case, the proposal of a row; with bOutsideOnly
// only rows outside s..e count. Row nSelf, the one being worked out, is no
// clash: its own proposal is the one the label replaces.
bool proposalUses(const std::string& sLabel, int s, int e, bool bOutsideOnly, int nSelf = 0) {
  const std::string u = upperCaseText(sLabel);
  for (int i = 1; i <= gnLastCue; ++i) {
    if (bOutsideOnly && i >= s && i <= e) continue;
    if (i == nSelf) continue;
    if (upperCaseText(gaWLCCue[i].sNewCue) == u) return true;
  }
  return false;
}

// The increment typed, 1 for anything that cannot be used.
int incrementTyped() {
  const std::string s = trimBlanks(guiGetGadgetText(gWLC.txtRenumberIncrement));
  if (s.empty() || !isValidInteger(s)) return 1;
  return static_cast<int>(std::clamp(valText(s), 1.0, static_cast<double>(INT_MAX)));
}

std::string nextLabel(const std::string& sLabel, int n) { return generateNextCueLabel(sLabel, n, "", 1); }

// A reference counts as relabelled as changeCueLabel rewrites it: any row
// whose old label equals it ignoring case gets a new label.
bool refersToRelabelled(const std::string& sLabel) {
  if (trimBlanks(sLabel).empty()) return false;
  const std::string u = upperCaseText(sLabel);
  for (int i = 1; i < static_cast<int>(gaWLCCue.size()); ++i)
    if (upperCaseText(gaWLCCue[i].sCue) == u && gaWLCCue[i].sNewCue != gaWLCCue[i].sCue) return true;
  return false;
}

// Every target label of a sub-cue that changeCueLabel may rewrite.
bool subRefersToRelabelled(const tySub& s) {
  if (s.bSubTypeQ && refersToRelabelled(s.sCallCue)) return true;
  if (s.bSubTypeG && refersToRelabelled(s.sGoToCue)) return true;
  if (s.bSubTypeL && refersToRelabelled(s.sLCCue)) return true;
  if (s.bSubTypeT && refersToRelabelled(s.sSetPosCue)) return true;
  if (s.bSubTypeJ)
    for (const tyEDCueItem& r : s.aEDCueItem)
      if (refersToRelabelled(r.sEDCueFirst) || refersToRelabelled(r.sEDCueLast)) return true;
  if (s.bSubTypeS)
    for (const std::string& sTarget : s.sSFRCue)
      if (refersToRelabelled(sTarget)) return true;
  return false;
}

// Before-images: each relabelled cue, each cue whose auto-start cue is
// relabelled, each sub-cue that refers to a relabelled cue and each sub-cue
// of a relabelled cue. Undo and redo put whole records back and then find
// targets by these labels, so every record whose label changes is recorded:
// a cue that keeps its label but starts after a relabelled one, and the
// sub-cues that carry their cue's label, would otherwise come back naming
// the wrong cue. A cue whose default description is its first sub-cue's,
// naming a relabelled cue, is recorded too: that description follows.
void recordBeforeImages() {
  for (int i = 1; i <= gnLastCue; ++i) {
    tyWLCCue& r = gaWLCCue[i];
    r.bLabelChanged = WLC_cueLabelChanged(aCue[i].sCue);
    const bool bAutoRef = refersToRelabelled(aCue[i].sAutoActCue);
    const int j1 = aCue[i].nFirstSubIndex;
    const bool bDescrRef = aCue[i].bDefaultDescr && j1 > 0 && subRefersToRelabelled(aSub[j1]);
    r.nUndoItem = r.bLabelChanged || bAutoRef || bDescrRef
                      ? preChangeCueS(aCue[i].sCue, "Cue", i, JIX_UNDO_ACTION_CHANGE, -1, 0, 0)
                      : 0;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tyWLCSub& w = gaWLCSub[j];
      w.bRefChanged = r.bLabelChanged || subRefersToRelabelled(aSub[j]);
      w.nUndoItem = w.bRefChanged ? preChangeSubL(1, "Cue", j, JIX_UNDO_ACTION_CHANGE, -1, 0, 0) : 0;
    }
  }
}

void recordAfterImages() {
  for (int i = 1; i <= gnLastCue; ++i) {
    if (gaWLCCue[i].nUndoItem != 0) postChangeCueS(gaWLCCue[i].nUndoItem, aCue[i].sCue, i, -1, "");
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (gaWLCSub[j].bRefChanged) postChangeSubL(gaWLCSub[j].nUndoItem, 0, j, -1, "");
  }
}

// Temporary labels longer than every label of the proposal: "ZZ..Z" and the row.
void setTempLabels() {
  size_t m = 1;
  for (int i = 1; i <= gnLastCue; ++i) m = std::max({m, gaWLCCue[i].sCue.size(), gaWLCCue[i].sNewCue.size()});
  const std::string sPrefix(m, 'Z');
  for (int i = 1; i <= gnLastCue; ++i) gaWLCCue[i].sTempCue = sPrefix + std::to_string(i);
}

void moveReferencesToTempLabels() {
  for (int i = 1; i <= gnLastCue; ++i) {
    const tyWLCCue& r = gaWLCCue[i];
    if (r.sNewCue == r.sCue) continue;
    nEditCuePtr = i;
    changeCueLabel(r.sCue, r.sTempCue, false, "", "");
  }
}

void moveReferencesToNewLabels() {
  for (int i = 1; i <= gnLastCue; ++i) {
    const tyWLCCue& r = gaWLCCue[i];
    if (r.sNewCue == r.sCue) continue;
    nEditCuePtr = i;
    tyCue& c = aCue[i];
    if (c.sCue == r.sNewCue) continue;
    c.sCue = r.sNewCue;
    changeCueLabel(r.sTempCue, r.sNewCue, false, r.sCue, title());
    if (c.sValidatedCue != c.sCue) c.sValidatedCue = c.sCue;
    WET_setCueNodeText(i);
    loadGridRow(i);
  }
}

void fillRows() {
  gaWLCCue.assign(static_cast<size_t>(gnLastCue) + 1, tyWLCCue());
  gaWLCSub.assign(static_cast<size_t>(std::max(gnLastSub, 0)) + 1, tyWLCSub());
  for (int i = 1; i <= gnLastCue; ++i) {
    tyWLCCue& r = gaWLCCue[i];
    r.sCue = r.sNewCue = aCue[i].sCue;
    r.sCueType = WLC_getCueType(i);
    r.sDescr = aCue[i].sDescr;
  }
}

void fillGridAndCombos() {
  const tyWLCGadgets& g = gWLC;
  guiClearGadgetItems(g.grdPreview);
  for (int i = 1; i <= gnLastCue; ++i) guiAddGadgetItem(g.grdPreview, -1, gridRowText(gaWLCCue[i]));
  fitGridColToItems(g.grdPreview, 2);
  autoFitGridCol(g.grdPreview, 3);
  std::vector<std::string> aTexts;
  for (int i = 1; i <= gnLastCue; ++i) aTexts.push_back(buildCueForCBO(i));
  for (int nCombo : {g.cboStartCue, g.cboEndCue}) {
    guiClearGadgetItems(nCombo);
    guiAddGadgetItems(nCombo, aTexts);
  }
}

// The common field validation of the increment, on leaving it with a change.
void validateIncrementOnLeaving() {
  const int n = gWLC.txtRenumberIncrement;
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  // Cancel abandons the increment: left for Cancel, it is not refused on the way.
  if (!r.bValidationReqd || focusGoneToButton(gWLC.btnCancel)) return;
  if (WLC_txtRenumberIncrement_Validate()) {
    r.bValidationReqd = 0;
    if (gnValidateGadgetNo == n) gnValidateGadgetNo = 0;
    logKeyEvent("WLC", getGadgetName(n) + " = " + guiGetGadgetText(n));
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = n;
  }
}

// A change typed into a field: upper case where the field asks for it; the
// increment is marked for the validation on leaving.
void typedChange(int n) {
  if (guiGetActiveGadget(WLC) != n) return;
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  if (r.bUpperCase) applyUpperCase(n);
  if (n != gWLC.txtRenumberIncrement) return;
  r.bValidationReqd = 1;
  gnValidateGadgetNo = n;
}

}  // namespace

void WLC_Form_Show(int bModal) {
  WLC_Form_Load();
  if (!guiIsWindow(WLC)) return;
  setWindowModal(WLC, bModal, 0, 0);
  setWindowVisible(WLC, 1);
  guiSetActiveWindow(WLC);
}

void WLC_Form_Load() {
  if (!guiIsWindow(WLC)) {
    if (!createfmLabelChange()) return;
    closeOnEscape(WLC);  // as Cancel, which the close box is
  }
  if (savedPosition().nLeft != -1) setFormPosition(WLC, savedPosition(), -1, false);
  fillRows();
  fillGridAndCombos();
  guiSetGadgetState(gWLC.cboStartCue, 0);
  guiSetGadgetState(gWLC.cboEndCue, gnLastCue - 1);
  WLC_selectRowsForCueSelection();
  setUpperCase(gWLC.txtCueLabel, grProd.bLabelsUCase ? 1 : 0);
  guiSetActiveGadget(gWLC.txtCueLabel);
  setWindowVisible(WLC, 1);
}

void WLC_Form_Unload() {
  if (!guiIsWindow(WLC)) return;
  getFormPosition(WLC, savedPosition(), false);
  unsetWindowModal(WLC, 0);
  const int n = gWLC.txtRenumberIncrement;
  if (gnValidateGadgetNo == n) gnValidateGadgetNo = 0;
  if (gnFocusGadgetAfterValidation == n) gnFocusGadgetAfterValidation = 0;
  jixCloseWindow(WLC);
  gWLC = tyWLCGadgets();
  if (guiIsWindow(WET)) guiSetActiveWindow(WET);
}

void WLC_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WLC) return;
  const tyWLCGadgets& g = gWLC;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WLC_Form_Unload();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int n = ev.gadget, t = ev.type;
  if (n == g.cboStartCue || n == g.cboEndCue) {
    WLC_selectRowsForCueSelection();
  } else if (n == g.grdPreview) {
    // A click, shift-click or control-click changes the selection without
    // always moving the current row: both are taken as a change.
    if (t == GUI_TYPE_CHANGE || t == GUI_TYPE_LEFT_CLICK) {
      WLC_setRangeFromGridSelection();
      WLC_selectRowsForCueSelection();
    }
  } else if (n == g.txtCueLabel || n == g.txtRenumberIncrement) {
    if (t == GUI_TYPE_CHANGE) typedChange(n);
    else if (t == GUI_TYPE_LOST_FOCUS && n == g.txtRenumberIncrement) validateIncrementOnLeaving();
  } else if (t == GUI_TYPE_LEFT_CLICK) {
    if (n == g.btnCancel) WLC_Form_Unload();
    else if (n == g.btnOK) {
      WLC_applyLabelChanges();
      WLC_Form_Unload();
    } else if (n == g.btnHelp) displayHelpTopic("cue_renumbering.htm");
    else if (n == g.btnViewChanges) WLC_tryChange();
    else if (n == g.btnReset) WLC_btnReset_Click();
    else if (n == g.btnSelectAll) WLC_btnSelectAll_Click();
  }
}

void WLC_selectRowsForCueSelection() {
  const int nGrid = gWLC.grdPreview;
  const int s = guiGetGadgetState(gWLC.cboStartCue), e = guiGetGadgetState(gWLC.cboEndCue);
  for (int r = 0; r < guiCountGadgetItems(nGrid); ++r)
    guiSetGadgetItemState(nGrid, r, r >= s && r <= e && s >= 0 ? GUI_ITEM_SELECTED : 0);
}

void WLC_setRangeFromGridSelection() {
  const int nGrid = gWLC.grdPreview;
  int nFirst = -1, nLast = -1;
  for (int r = 0; r < guiCountGadgetItems(nGrid); ++r) {
    if (!(guiGetGadgetItemState(nGrid, r) & GUI_ITEM_SELECTED)) continue;
    if (nFirst < 0) nFirst = r;
    nLast = r;
  }
  guiSetGadgetState(gWLC.cboStartCue, nFirst);
  guiSetGadgetState(gWLC.cboEndCue, nLast);
}

void WLC_btnSelectAll_Click() {
  guiSetGadgetState(gWLC.cboStartCue, 0);
  guiSetGadgetState(gWLC.cboEndCue, gnLastCue - 1);
  WLC_selectRowsForCueSelection();
}

void WLC_btnReset_Click() {
  for (int i = 1; i < static_cast<int>(gaWLCCue.size()); ++i) gaWLCCue[i].sNewCue = gaWLCCue[i].sCue;
  showProposal();
}

bool WLC_txtRenumberIncrement_Validate() {
  const std::string s = trimBlanks(guiGetGadgetText(gWLC.txtRenumberIncrement));
  if (s.empty()) return true;
  const double fValue = isValidInteger(s) ? valText(s) : -99999.0;
  if (fValue > 0) return true;
  jixMessageRequester(title(), LangWithParams("Errors", "MustBeGreaterThan", guiGetGadgetText(gWLC.lblRenumberIncrement), "0"),
                      0);
  return false;
}

void WLC_tryChange() {
  const tyWLCGadgets& g = gWLC;
  const int s = guiGetGadgetState(g.cboStartCue) + 1, e = guiGetGadgetState(g.cboEndCue) + 1;
  if (e < s) {
    showError(Lang("WLC", "EndBeforeStart"));
    return;
  }
  if (s < 1 || e > gnLastCue) return;   // no range chosen
  // Blanks around the label are not part of it, as in the cue's own label
  // field: kept, "40 " would pass the check beside a cue labelled 40.
  const std::string L = trimBlanks(guiGetGadgetText(g.txtCueLabel));
  if (L.empty()) {
    showError(LangWithParams("Errors", "MustBeEntered", guiGetGadgetText(g.lblCueLabel)));
    return;
  }
  if (proposalUses(L, s, e, true)) {
    showError(LangWithParams("WLC", "AlreadyInUse", L));
    return;
  }
  const int n = incrementTyped();
  bool bOK = true;
  std::string sPrev;
  for (int i = s; i <= e; ++i) {
    std::string sCand = i == s ? L : nextLabel(sPrev, n);
    if (proposalUses(sCand, s, e, true)) {
      bool bFree = false;
      for (int k = 0; k < kMaxLabelAttempts && !bFree; ++k) {
        sCand = nextLabel(sCand, n);
        bFree = !proposalUses(sCand, s, e, false, i);
      }
      if (!bFree) bOK = false;
    }
    if (bOK) gaWLCCue[i].sNewCue = sCand;
    sPrev = sCand;
  }
  showProposal();
}

void WLC_applyLabelChanges() {
  bool bAny = false;
  for (int i = 1; i <= gnLastCue; ++i) bAny = bAny || gaWLCCue[i].sNewCue != gaWLCCue[i].sCue;
  if (!bAny) return;
  setMouseCursorBusy();
  grUndo.nCurrUndoGroupId = -1;   // a renumbering is a group of its own
  const int nProdItem = preChangeProdL(1, title(), -5, JIX_UNDO_ACTION_RENUMBER_CUES, -1, UNDO_TYPE_CUE);
  recordBeforeImages();
  setTempLabels();
  const int nEditCuePtrBefore = nEditCuePtr;
  {
    const tyPaintAfterStart paintOnce;  // the rows of both passes are painted as they end
    moveReferencesToTempLabels();
    moveReferencesToNewLabels();
  }
  recordAfterImages();
  nEditCuePtr = nEditCuePtrBefore;
  nPendingNodeKey = nEditCuePtr >= 1 && nEditCuePtr <= gnLastCue ? aCue[nEditCuePtr].nNodeKey : grProd.nNodeKey;
  nCurrNodeKey = -1;   // the node shown is shown again with its new labels
  bForceRedisplay = true;
  gbCallLoadDispPanels = true;
  postChangeProdL(nProdItem, 0, -5, -1, "");
  grUndo.nCurrUndoGroupId = -1;
  setMouseCursorNormal();
}

bool WLC_cueLabelChanged(const std::string& sLabel) {
  for (int i = 1; i < static_cast<int>(gaWLCCue.size()); ++i)
    if (gaWLCCue[i].sCue == sLabel) return gaWLCCue[i].sNewCue != gaWLCCue[i].sCue;
  return false;
}

std::string WLC_getCueType(int pCuePtr) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue) return "";
  const int j = aCue[pCuePtr].nFirstSubIndex;
  if (j <= 0) return "";
  return decodeSubTypeL(aSub[j].sSubType, j) + (aSub[j].nNextSubIndex > 0 ? " +" : "");
}
