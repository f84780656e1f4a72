// The stop/fade/release panel: five rows of an action and the cues it acts
// on, each cue combo listing the selectors its row offers and then the cues
// (and the earlier sub-cues of cues holding more than one) from the last cue
// down, each by its run-time identifier; the fields each action uses enabled
// and the others cleared, all stored under undo.
#include "editor/fmEditQS.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQQ.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQS_ROWS;
constexpr int kPrev = 11, kSel = 12;

bool shownS() {
  return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeS && editorPanelForNo(JIX_WQS_PANEL)->bLoaded;
}

bool usesCue(int a) { return a != 0 && a != 11 && a != 12; }
bool usesAssoc(int a) { return a == 1 || a == 2; }
bool usesOverride(int a) { return a == 2 || a == 8 || a == 9 || a == 10; }
bool usesGoNext(int a) { return (a >= 1 && a <= 2) || (a >= 5 && a <= 10); }

template <class F>
bool anyRow(const tySub& s, F f) {
  for (int n = 0; n < kRows; n++)
    if (f(s.nSFRAction[n])) return true;
  return false;
}

void logL(int g) { logKeyEvent("WQS_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }

bool cueListed(int c) {
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (s.bSubTypeA || s.bSubTypeE || s.bSubTypeF || s.bSubTypeG || s.bSubTypeI || s.bSubTypeK || s.bSubTypeM ||
        s.bSubTypeP || s.bSubTypeU)
      return true;
  }
  return false;
}

bool subListed(const tySub& s, const tySub& me) {
  if (!(s.bSubTypeA || s.bSubTypeE || s.bSubTypeF || s.bSubTypeG || s.bSubTypeI || s.bSubTypeK || s.bSubTypeM ||
        s.bSubTypeP))
    return false;
  return s.nCueIndex < me.nCueIndex || (s.nCueIndex == me.nCueIndex && s.nSubNo < me.nSubNo);
}

// The identifier of row n's chosen cue or sub-cue, 0 none.
int64_t chosenId(const tySub& s, int n) {
  if (s.nSFRSubPtr[n] >= 1) return aSub[s.nSFRSubPtr[n]].nSubId;
  if (s.nSFRCuePtr[n] >= 1) return aCue[s.nSFRCuePtr[n]].nCueId;
  return 0;
}

// The entry of row n's cue combo that shows the record, -1 when a chosen
// cue or sub-cue is not listed.
int shownIndex(int n) {
  const tySub& s = aSub[nEditSubPtr];
  const int g = gWQS.cboSFRCue[n];
  if (s.nSFRCueType[n] == 0) return 0;
  if (s.nSFRCueType[n] != kSel) return indexForComboBoxData(g, s.nSFRCueType[n], -1);
  const int64_t nId = chosenId(s, n);
  return nId == 0 ? 0 : indexForComboBoxData(g, nId, -1);
}

void fillCueCombo(int n) {
  const tySub& me = aSub[nEditSubPtr];
  const int g = gWQS.cboSFRCue[n];
  guiClearGadgetItems(g);
  jixAddGadgetItem(g, "", 0);
  auto selector = [g](int t) { jixAddGadgetItem(g, Lang("WQS", "cue" + decodeSFRCueType(t)), t); };
  if (n == 0) {
    for (int t = 1; t <= 8; t++) selector(t);
    selector(kPrev);
  } else {
    for (int t = 9; t <= 10; t++) selector(t);
  }
  for (int c = gnLastCue; c >= 1; c--) {
    if (!cueListed(c)) continue;
    jixAddGadgetItem(g, buildCueForCBO(c), aCue[c].nCueId);
    const int j1 = aCue[c].nFirstSubIndex;
    if (j1 <= 0 || aSub[j1].nNextSubIndex <= 0) continue;
    for (int j = j1; j > 0; j = aSub[j].nNextSubIndex)
      if (subListed(aSub[j], me)) jixAddGadgetItem(g, buildSubCueForCBO(j), aSub[j].nSubId);
  }
  int nIndex = shownIndex(n);
  const int t = me.nSFRCueType[n];
  if (nIndex < 0 && t != kSel) {
    // A selector this row does not offer (an outside or hand-edited file
    // that closed its rows up moves an EXCEPT row to the top) still acts:
    // shown as empty, the row would seem to act on nothing.
    if (t >= 1 && t <= kPrev) {
      selector(t);
      nIndex = guiCountGadgetItems(g) - 1;
    } else {
      nIndex = 0;
    }
  } else if (nIndex < 0) {
    // A chosen sub-cue of a later cue, for instance, is added at the end.
    const int j = me.nSFRSubPtr[n];
    jixAddGadgetItem(g, j >= 1 ? buildSubCueForCBO(j) : buildCueForCBO(me.nSFRCuePtr[n]), chosenId(me, n));
    nIndex = guiCountGadgetItems(g) - 1;
  }
  guiSetGadgetState(g, nIndex);
}

void clearRowCue(tySub& s, int n) {
  const tySub d{};
  s.nSFRCueType[n] = d.nSFRCueType[n];
  s.sSFRCue[n] = d.sSFRCue[n];
  s.nSFRSubNo[n] = d.nSFRSubNo[n];
  s.nSFRCuePtr[n] = s.nSFRSubPtr[n] = s.nSFRSubRef[n] = -1;
}

// What row n acts on, as one text: the undo item of a cue choice compares it
// before and after, so that a change of the selector alone, or of the
// sub-cue within the same cue, is recorded as a change (the label alone
// stays the same then).
std::string rowTarget(const tySub& s, int n) {
  return std::to_string(s.nSFRCueType[n]) + " " + s.sSFRCue[n] + " " + std::to_string(s.nSFRSubNo[n]);
}

void rebuildDescriptions() {
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
  loadGridRow(nEditCuePtr);
}

// The cue list's row names every row's chosen cue and the fade time, and its
// length follows the fades: it is loaded after the resets the actions make,
// whichever row changed; row 0 also gives the default descriptions.
void refreshAfterRowChange(int n) {
  if (n == 0) rebuildDescriptions();
  else loadGridRow(nEditCuePtr);
}

std::string timeText(int nMs) { return nMs >= 0 ? timeToStringT(nMs) : ""; }

void chkAssocClick(bool bComplete) {
  tySub& s = aSub[nEditSubPtr];
  const int g = bComplete ? gWQS.chkCompleteAssocAutoStartCues : gWQS.chkHoldAssocAutoStartCues;
  bool& bFlag = bComplete ? s.bSFRCompleteAssocAutoStartCues : s.bSFRHoldAssocAutoStartCues;
  bool& bOther = bComplete ? s.bSFRHoldAssocAutoStartCues : s.bSFRCompleteAssocAutoStartCues;
  const bool bNew = getOwnState(g) != 0;
  if (bNew == bFlag) return;
  const int h = preChangeSubL(bFlag ? 1 : 0, getOwnText(g));
  bFlag = bNew;
  if (bNew && bOther) {
    bOther = false;
    setOwnState(bComplete ? gWQS.chkHoldAssocAutoStartCues : gWQS.chkCompleteAssocAutoStartCues, 0);
  }
  postChangeSubL(h, bNew ? 1 : 0);
}

void chkGoNextClick() {
  tySub& s = aSub[nEditSubPtr];
  const bool bNew = getOwnState(gWQS.chkGoNext) != 0;
  if (bNew == s.bSFRGoNext) return;
  const int h = preChangeSubL(s.bSFRGoNext ? 1 : 0, getOwnText(gWQS.chkGoNext));
  s.bSFRGoNext = bNew;
  if (!bNew) {
    s.nSFRGoNextDelay = 0;
    if (!guiGetGadgetText(gWQS.txtGoNextDelay).empty()) guiSetGadgetText(gWQS.txtGoNextDelay, "");
  }
  WQS_fcGoNext();
  loadGridRow(nEditCuePtr);  // the row's text names Go next
  postChangeSubL(h, bNew ? 1 : 0);
}

int validateStep(int g) {
  const tyWQSGadgets& w = gWQS;
  if (g == w.txtSubDescr) return SUB_txtSubDescr_Validate(w.txtSubDescr);
  if (g == w.txtRelStartTime) return SUB_txtRelStartTime_Validate(w.txtRelStartTime, w.lblRelStart);
  if (g == w.txtTimeOverride) return WQS_txtTimeOverride_Validate();
  if (g == w.txtGoNextDelay) return WQS_txtGoNextDelay_Validate();
  return 1;
}

bool validated(int g) {
  const tyWQSGadgets& w = gWQS;
  return g == w.txtSubDescr || g == w.txtRelStartTime || g == w.txtTimeOverride || g == w.txtGoNextDelay;
}

void lostFocus(int g) {
  if (!gaGadgetProps[g - 4096].bValidationReqd) return;
  if (validateStep(g)) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = g;
  }
}

int rowOf(const int (&a)[kRows], int g) {
  for (int n = 0; n < kRows; n++)
    if (a[n] == g) return n;
  return -1;
}

}  // namespace

void WQS_Form_Load() {
  createfmEditQS();
  SUB_populateCboRelStartMode(gWQS.cboRelStartMode, "S");
  for (int n = 0; n < kRows; n++) {
    const int g = gWQS.cboSFRAction[n];
    guiClearGadgetItems(g);
    for (int a = 0; a <= 12; a++) jixAddGadgetItem(g, gaSFRActionDescr[static_cast<size_t>(a)].sLong, a);
  }
  colorEditorComponent(JIX_WQS_PANEL);
  editorPanelForNo(JIX_WQS_PANEL)->nContainer = gWQS.scaSubPanel;
}

void displaySubS(int pSubPtr) {
  if (!editorPanelForNo(JIX_WQS_PANEL)->bLoaded) createfmEditSubIfReqd("S");
  nEditSubPtr = pSubPtr;
  const tySub& s = aSub[pSubPtr];
  getSubTypeFileLabel(gWQS.lblSubCueType, pSubPtr);
  guiSetGadgetText(gWQS.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQS.txtSubDescr);
  SUB_setCboRelStartMode(gWQS.cboRelStartMode, s.nRelStartMode);
  guiSetGadgetText(gWQS.txtRelStartTime, s.nRelStartTime >= 0 ? timeToString(s.nRelStartTime, s.nRelStartTime) : "");
  for (int n = 0; n < kRows; n++) {
    // Stop all and pause all name the main window's keys, which may have
    // been set again since the panel was built.
    for (int a : {11, 12})
      guiSetGadgetItemText(gWQS.cboSFRAction[n], indexForComboBoxData(gWQS.cboSFRAction[n], a, a),
                           gaSFRActionDescr[static_cast<size_t>(a)].sLong);
    guiSetGadgetState(gWQS.cboSFRAction[n], std::max(0, indexForComboBoxData(gWQS.cboSFRAction[n], s.nSFRAction[n], 0)));
    fillCueCombo(n);
  }
  guiSetGadgetText(gWQS.txtTimeOverride, timeText(s.nSFRTimeOverride));
  setOwnState(gWQS.chkCompleteAssocAutoStartCues, s.bSFRCompleteAssocAutoStartCues ? 1 : 0);
  setOwnState(gWQS.chkHoldAssocAutoStartCues, s.bSFRHoldAssocAutoStartCues ? 1 : 0);
  setOwnState(gWQS.chkGoNext, s.bSFRGoNext ? 1 : 0);
  guiSetGadgetText(gWQS.txtGoNextDelay, s.bSFRGoNext && s.nSFRGoNextDelay > 0 ? timeToStringT(s.nSFRGoNextDelay) : "");
  WQS_fcGoNext();
  WQS_fcSFRAction();
  // Shown afresh, every row's selectors are open; a change of a row then
  // makes its cue selector follow its action.
  for (int n = 0; n < kRows; n++) {
    setEnabled(gWQS.cboSFRAction[n], 1);
    setEnabled(gWQS.cboSFRCue[n], 1);
  }
}

void WQS_cboSFRAction_Click(int n) {
  if (!shownS() || gbInDisplaySub) return;
  tySub& s = aSub[nEditSubPtr];
  const int nNew = static_cast<int>(getCurrentItemData(gWQS.cboSFRAction[n], 0));
  if (nNew == s.nSFRAction[n]) return;
  const int h = preChangeSubL(s.nSFRAction[n], fieldCaption(gWQS.lblActionReqd), -5, JIX_UNDO_ACTION_CHANGE, n);
  s.nSFRAction[n] = nNew;
  if (!usesCue(nNew)) {
    clearRowCue(s, n);
    guiSetGadgetState(gWQS.cboSFRCue[n], 0);
  }
  if (usesOverride(nNew) && s.nSFRTimeOverride < 0) {
    s.nSFRTimeOverride = grProd.nDefSFRTimeOverride;
    guiSetGadgetText(gWQS.txtTimeOverride, timeText(s.nSFRTimeOverride));
  }
  if (!anyRow(s, usesOverride) && s.nSFRTimeOverride >= 0) {
    s.nSFRTimeOverride = -2;
    guiSetGadgetText(gWQS.txtTimeOverride, "");
  }
  WQS_fcSFRAction();
  refreshAfterRowChange(n);
  // Whether a toggle hotkey cue hibernates others follows its rows' actions.
  if (s.nCueIndex > 0) setDerivedCueFields(s.nCueIndex, false);
  postChangeSubL(h, nNew, -5, n);
}

void WQS_cboSFRCue_Click(int n) {
  if (!shownS() || gbInDisplaySub) return;
  tySub& s = aSub[nEditSubPtr];
  const int64_t nData = getCurrentItemData(gWQS.cboSFRCue[n], 0);
  // The entry that shows the record is the panel's own filling.
  if (guiGetGadgetState(gWQS.cboSFRCue[n]) == shownIndex(n)) return;
  const int h = preChangeSubS(rowTarget(s, n), fieldCaption(gWQS.lblSFRCue), -5, JIX_UNDO_ACTION_CHANGE, n);
  if (nData >= 0 && nData < kPrev) {
    clearRowCue(s, n);
    s.nSFRCueType[n] = static_cast<int>(nData);
  } else if (nData == kPrev) {
    // The cue chosen before goes: with no previous cue to act on, the row
    // would otherwise go on stopping the cue its label still named.
    clearRowCue(s, n);
    s.nSFRCueType[n] = kPrev;
    if (n == 0) setCuePtrForSFRPrevCueType(nEditSubPtr, 0);
  } else {
    bool bFound = false;
    for (int c = 1; c <= gnLastCue && !bFound; c++) {
      if (aCue[c].nCueId == nData) {
        s.sSFRCue[n] = aCue[c].sCue;
        s.nSFRCuePtr[n] = c;
        s.nSFRSubNo[n] = s.nSFRSubPtr[n] = s.nSFRSubRef[n] = -1;
        s.nSFRCueType[n] = kSel;
        bFound = true;
      }
      for (int j = aCue[c].nFirstSubIndex; j > 0 && !bFound; j = aSub[j].nNextSubIndex)
        if (aSub[j].nSubId == nData) {
          s.sSFRCue[n] = aCue[c].sCue;
          // The cue holding the sub-cue, as a reload gives it: an EXCEPT row
          // below leaves that cue alone, and the cue's links and states see it.
          s.nSFRCuePtr[n] = c;
          s.nSFRSubNo[n] = aSub[j].nSubNo;
          s.nSFRSubPtr[n] = j;
          s.nSFRSubRef[n] = aSub[j].nSubRef;
          s.nSFRCueType[n] = kSel;
          bFound = true;
        }
    }
  }
  const bool bActionEmptied = nData == 0 && usesCue(s.nSFRAction[n]);
  if (bActionEmptied) {
    s.nSFRAction[n] = 0;
    guiSetGadgetState(gWQS.cboSFRAction[n], 0);
  }
  WQS_fcSFRAction();
  refreshAfterRowChange(n);
  // An emptied action hibernates nothing: a toggle hotkey cue's key follows
  // at once, as it does when the action itself is chosen.
  if (bActionEmptied && s.nCueIndex > 0) setDerivedCueFields(s.nCueIndex, false);
  postChangeSubS(h, rowTarget(s, n), -5, n);
}

void WQS_fcSFRAction() {
  if (!shownS()) return;
  tySub& s = aSub[nEditSubPtr];
  for (int n = 0; n < kRows; n++) setEnabled(gWQS.cboSFRCue[n], usesCue(s.nSFRAction[n]) ? 1 : 0);
  const bool bAssoc = anyRow(s, usesAssoc);
  if (!bAssoc) {
    s.bSFRCompleteAssocAutoStartCues = s.bSFRHoldAssocAutoStartCues = false;
    setOwnState(gWQS.chkCompleteAssocAutoStartCues, 0);
    setOwnState(gWQS.chkHoldAssocAutoStartCues, 0);
  }
  setOwnEnabled(gWQS.chkCompleteAssocAutoStartCues, bAssoc ? 1 : 0);
  setOwnEnabled(gWQS.chkHoldAssocAutoStartCues, bAssoc ? 1 : 0);
  const bool bOverride = anyRow(s, usesOverride);
  if (!bOverride) {
    s.nSFRTimeOverride = -2;
    guiSetGadgetText(gWQS.txtTimeOverride, "");
  }
  setEnabled(gWQS.txtTimeOverride, bOverride ? 1 : 0);
  const bool bGoNext = anyRow(s, usesGoNext);
  if (!bGoNext) {
    s.bSFRGoNext = false;
    s.nSFRGoNextDelay = 0;
    setOwnState(gWQS.chkGoNext, 0);
    // The delay goes from the field with the record's: an action that uses
    // Go next again must not show a delay the sub-cue no longer holds.
    if (!guiGetGadgetText(gWQS.txtGoNextDelay).empty()) guiSetGadgetText(gWQS.txtGoNextDelay, "");
  }
  setOwnEnabled(gWQS.chkGoNext, bGoNext ? 1 : 0);
  setTextBoxBackColor(gWQS.txtTimeOverride);
  // The delay is open only with Go next ticked: one typed without it would
  // be neither shown again nor saved, yet delay the Go once it is ticked.
  WQS_fcGoNext();
}

void WQS_fcGoNext() {
  if (!editorPanelForNo(JIX_WQS_PANEL)->bLoaded) return;
  setEnabled(gWQS.txtGoNextDelay, shownS() && aSub[nEditSubPtr].bSFRGoNext ? 1 : 0);
  setTextBoxBackColor(gWQS.txtGoNextDelay);
}

int WQS_txtTimeOverride_Validate() {
  if (!shownS()) return 1;
  // An override of 0 (instant fades) is a setting of its own, not a blank.
  if (!WQQ_validateTimeInto(gWQS.txtTimeOverride, gWQS.lblTimeOverride, aSub[nEditSubPtr].nSFRTimeOverride, true))
    return 0;
  loadGridRow(nEditCuePtr);  // the row shows the fade time, as its length too
  markValidationOK(gWQS.txtTimeOverride);
  return 1;
}

int WQS_txtGoNextDelay_Validate() {
  if (!shownS()) return 1;
  if (!WQQ_validateTimeInto(gWQS.txtGoNextDelay, gWQS.lblGoNextDelay, aSub[nEditSubPtr].nSFRGoNextDelay, false))
    return 0;
  loadGridRow(nEditCuePtr);  // the row's text names the delay
  markValidationOK(gWQS.txtGoNextDelay);
  return 1;
}

void WQS_EventHandler() {
  if (!shownS() || gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  const tyWQSGadgets& w = gWQS;
  if (g < 4096 || g > gnLastGadgetNo || g == w.txtDummy) return;
  if (t == GUI_TYPE_CHANGE) {
    if (g == w.txtSubDescr) SUB_txtSubDescr_Change(w.txtSubDescr, w.lblSubDescr);
    else if (g == w.txtRelStartTime) SUB_txtRelStartTime_Change();
    else if (g == w.cboRelStartMode) SUB_cboRelStartMode_Click(g);
    else if (g == w.txtTimeOverride || g == w.txtGoNextDelay) {
      // Only the operator's typing awaits validation, not the panel's filling.
      if (guiGetActiveGadget(gnCurrentEventWindow) == g) fieldChange();
    }
    else if (const int n = rowOf(w.cboSFRAction, g); n >= 0) {
      logL(g);
      WQS_cboSFRAction_Click(n);
    } else if (const int m = rowOf(w.cboSFRCue, g); m >= 0) {
      logL(g);
      WQS_cboSFRCue_Click(m);
    }
  } else if (t == GUI_TYPE_LOST_FOCUS && validated(g)) {
    lostFocus(g);
  }
  if (t == GUI_TYPE_LEFT_CLICK) {
    if (g == w.chkCompleteAssocAutoStartCues) chkAssocClick(true);
    else if (g == w.chkHoldAssocAutoStartCues) chkAssocClick(false);
    else if (g == w.chkGoNext) chkGoNextClick();
  }
}

bool WQS_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo || !validated(nGadgetNo)) return true;
  lostFocus(nGadgetNo);
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

bool WQS_formValidation() { return gnValidateGadgetNo <= 0 || WQS_valGadget(gnValidateGadgetNo); }

void WQS_adjustForSplitterSize() {
  if (!editorPanelForNo(JIX_WQS_PANEL)->bLoaded || !guiIsGadget(gWQS.scaSFRCues)) return;
  const int nInner = std::max(guiGadgetHeight(gWQS.scaSFRCues) - static_cast<int>(std::nearbyint(4 * _ScaleDPI_Y_)),
                              static_cast<int>(std::nearbyint(448 * _ScaleDPI_Y_)));
  guiSetGadgetAttribute(gWQS.scaSFRCues, GUI_ATTR_INNER_HEIGHT, nInner);
  guiResizeGadget(gWQS.cntSubDetailS, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(gWQS.cntSubDetailS));
}

void registerPanelS() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQS_PANEL);
  p.procs.formLoad = WQS_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubS(pSubPtr); };
  p.procs.valGadget = WQS_valGadget;
  p.procs.formValidation = WQS_formValidation;
  p.procs.adjustForSplitterSize = WQS_adjustForSplitterSize;
}
