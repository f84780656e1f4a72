// The cue properties panel: showing the edited cue, and storing each edit of
// its label, description, page, note, MIDI/DMX cue, flags, hide and standby
// options at once under undo, with the tree, the main grid and the display
// panels following.
#include "editor/fmEditCue.h"

#include <algorithm>
#include <string>

#include "common/Codecs.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "startup/Globals.h"
#include "windows/MainWindowBuilder.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

bool gbWECValidating = false;

constexpr int kFontCue = 14, kFontCueDisabled = 15, kFontDescr = 2, kFontDescrDisabled = 4;
constexpr int kFontNormal = 1, kFontBold = 2;

tyCue& edited() { return aCue[nEditCuePtr]; }
bool noCue() { return nEditCuePtr < 1 || nEditCuePtr > gnLastCue; }

std::string labelText(int g) { return guiIsGadget(g) ? guiGetGadgetText(g) : ""; }

// Runs a validation procedure under the panel's guard; 1 at once while another runs.
template <class F>
int guarded(F fn) {
  if (gbWECValidating) return 1;
  gbWECValidating = true;
  const int n = fn();
  gbWECValidating = false;
  return n;
}

void noteValidated(int g, int nResult) {
  if (nResult) {
    markValidationOK(g);
    logKeyEvent("WEC_EventHandler", getGadgetName(g) + " validated");
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = g;
  }
}

// The gadget's _Validate procedure, by its base gadget and array index; 1
// for a gadget the panel does not validate.
int validateByGadget(int nBase, int nIndex) {
  if (nBase == gWEC.txtCue) return WEC_txtCue_Validate();
  if (nBase == gWEC.txtDescr) return WEC_txtDescr_Validate();
  if (nBase == gWEC.txtPageNo) return WEC_txtPageNo_Validate();
  if (nBase == gWEC.txtWhenReqd) return WEC_txtWhenReqd_Validate();
  if (nBase == gWEC.txtMidiCue) return WEC_txtMidiCue_Validate();
  if (nBase == gWEC.txtHotkeyLabel) return WEC_txtHotkeyLabel_Validate();
  if (nBase == gWEC.txtAutoActivateTime) return WEC_txtAutoActivateTime_Validate();
  if (nBase == gWEC.txtTimeOfDay[0]) return WEC_txtTimeOfDay_Validate(nIndex);
  // The four parts of a timecode start are one value, checked as one from
  // any of them; a save or a move to another cue checks them too, so that
  // what the panel shows is what the production holds.
  if (nBase == gWEC.txtMTCStartPart[0]) return WEC_txtMTCStartPart_Validate();
  return 1;
}

bool isLabelField(int g) {
  return g == gWEC.txtCueNormal || g == gWEC.txtCueUC || g == gWEC.txtCueFR || g == gWEC.txtCueUCFR;
}

void chooseLabelField() {
  const bool bUC = grProd.bLabelsUCase, bFR = grProd.bLabelsFrozen;
  const int nWanted = bUC && bFR ? gWEC.txtCueUCFR : bUC ? gWEC.txtCueUC : bFR ? gWEC.txtCueFR : gWEC.txtCueNormal;
  if (nWanted == gWEC.txtCue) return;
  setVisible(gWEC.txtCue, 0);
  gWEC.txtCue = nWanted;
  setVisible(gWEC.txtCue, 1);
}

void placeWhenReqd() {
  const bool bMidi = grProd.bEnableMidiCue || grProd.bAnyMidiCue;
  setVisible(gWEC.lblMidiCue, bMidi ? 1 : 0);
  setVisible(gWEC.txtMidiCue, bMidi ? 1 : 0);
  const int nRight = guiGadgetX(gWEC.txtDescr) + guiGadgetWidth(gWEC.txtDescr);
  const int y = guiGadgetY(gWEC.txtWhenReqd);
  if (bMidi) {
    const int xLabel = guiGadgetX(gWEC.txtMidiCue) + guiGadgetWidth(gWEC.txtMidiCue) + scaledX(8);
    guiResizeGadget(gWEC.lblWhenReqd, xLabel, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    const int x = xLabel + guiGadgetWidth(gWEC.lblWhenReqd) + gnGap5;
    guiResizeGadget(gWEC.txtWhenReqd, x, y, nRight - x, GUI_KEEP);
  } else {
    const int x = guiGadgetX(gWEC.txtDescr);
    guiResizeGadget(gWEC.lblWhenReqd, x - guiGadgetWidth(gWEC.lblWhenReqd) - gnGap5, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    guiResizeGadget(gWEC.txtWhenReqd, x, y, guiGadgetWidth(gWEC.txtDescr), GUI_KEEP);
  }
}

void setText(int g, const std::string& s) {
  if (guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}

// A cue text field's change: one undo item, the field's text stored.
void storeCueText(JixText tyCue::* pField, int nText, int nLabel, int nFlags, bool bTrim) {
  tyCue& c = edited();
  std::string sNew = guiGetGadgetText(nText);
  if (bTrim) sNew = trimBlanks(sNew);
  if (sNew == c.*pField) return;  // the field shows what the cue holds
  const int nItem = preChangeCueS(c.*pField, labelText(nLabel), -5, JIX_UNDO_ACTION_CHANGE, -1, nFlags);
  c.*pField = sNew;
  postChangeCueS(nItem, sNew);
}

void requestGridAndPanels() {
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
}

// The main window's Go area names the cue the next Go plays by its label,
// note, page and description: an edit of that cue shows there at once.
void followCueToGo(int pCuePtr) {
  if (pCuePtr == gnCueToGo) gbCallSetGoButton = true;
}

}  // namespace

void WEC_refreshGridAndPanel(int pCuePtr, int bRedraw) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  loadGridRow(pCuePtr);
  refreshDispPanel(pCuePtr, aCue[pCuePtr].nFirstSubIndex, -1, bRedraw);
  followCueToGo(pCuePtr);
}

void WEC_Form_Load() {
  if (!gbWECCreated) createfmEditCue();
  // The panels' own load of this form is this one, whoever asks first: the
  // cue shown as the editor opens loads it, and a second load would empty
  // the lists under the cue shown (and queue their changes as choices).
  gaEditorPanel[1].bLoaded = true;
  gaEditorPanel[1].nContainer = gWEC.splEditH;
  gbWECValidating = false;
  WEC_drawForm();
  WEC_loadActivationMethodCBO();
  guiClearGadgetItems(gWEC.cboAutoActivatePosn);
  jixAddGadgetItem(gWEC.cboAutoActivatePosn, "", 0);
  static const char* const kPosns[] = {"acpStart", "acpEnd", "acpB4end", "acpLoad"};
  for (int i = 0; i < 4; i++) jixAddGadgetItem(gWEC.cboAutoActivatePosn, Lang("WEC", kPosns[i]), i + 1);
  guiClearGadgetItems(gWEC.cboStandby);
  jixAddGadgetItem(gWEC.cboStandby, "", 0);
  jixAddGadgetItem(gWEC.cboStandby, decodeStandbyL(1), 1);
  jixAddGadgetItem(gWEC.cboStandby, decodeStandbyL(2), 2);
  buildEditCBO(gWEC.cboHideCueOpt, "HideCueOpt");
  // The list as wide as its longest choice at the row's right end, its
  // caption left of it: a longer caption keeps clear of the heading below.
  const int nRight = guiGadgetX(gWEC.cboHideCueOpt) + guiGadgetWidth(gWEC.cboHideCueOpt);
  int nWidth = 0;
  for (int i = 0; i < guiCountGadgetItems(gWEC.cboHideCueOpt); i++)
    nWidth = std::max(nWidth, guiComboItemWidth(gWEC.cboHideCueOpt, i));
  if (nWidth > 0 && nWidth != guiGadgetWidth(gWEC.cboHideCueOpt)) {
    guiResizeGadget(gWEC.cboHideCueOpt, nRight - nWidth, GUI_KEEP, nWidth, GUI_KEEP);
    guiResizeGadget(gWEC.lblHideCueOpt, nRight - nWidth - guiGadgetWidth(gWEC.lblHideCueOpt) - gnGap5, GUI_KEEP,
                    GUI_KEEP, GUI_KEEP);
  }
  guiClearGadgetItems(gWEC.cboHotkeyBank);
  jixAddGadgetItem(gWEC.cboHotkeyBank, "*", 0);
  for (int b = 1; b <= 12; b++) jixAddGadgetItem(gWEC.cboHotkeyBank, std::to_string(b), b);
}

void WEC_drawForm() { colorEditorComponent(JIX_EDITOR_PANEL_CUE); }

void WEC_displayCueDetail(int pCuePtr, int) {
  if (pCuePtr < 0) return;
  if (!gbWECCreated) WEC_Form_Load();
  // The lists this fill sets run no handler of a user's choice afterwards:
  // the cue holds what they show. Nor does the label: one held in small
  // letters where labels are typed in capitals stays as held, the label
  // every reference to the cue names.
  const HeldChangeEvents held({gWEC.cboActivationMethod, gWEC.cboAutoActivateCue, gWEC.cboAutoActivatePosn,
                               gWEC.cboHotkeyBank, gWEC.cboHotkey, gWEC.cboHideCueOpt, gWEC.cboStandby,
                               gWEC.txtCueNormal, gWEC.txtCueUC, gWEC.txtCueFR, gWEC.txtCueUCFR});
  const tyCue& c = aCue[pCuePtr];
  chooseLabelField();
  setText(gWEC.txtCue, c.sCue);
  setText(gWEC.txtMidiCue, c.sMidiCue);
  placeWhenReqd();
  setText(gWEC.txtPageNo, c.sPageNo);
  setText(gWEC.txtDescr, c.sDescr);
  setText(gWEC.txtWhenReqd, c.sWhenReqd);
  setOwnState(gWEC.chkEnabled, c.bEnabled ? 1 : 0);
  WEC_fcEnabled();
  setOwnState(gWEC.chkExclusive, c.bExclusive ? 1 : 0);
  WEC_fcExclusive();
  setOwnState(gWEC.chkWarningBeforeEnd, c.bWarningBeforeEnd ? 1 : 0);
  setVisible(gWEC.chkWarningBeforeEnd, grProd.nVisualWarning > 0 || grProd.nVisualWarning < -2 ? 1 : 0);
  setComboBoxByData(gWEC.cboHideCueOpt, c.nHideCueOpt, 0);
  WEC_fcHideCue();
  WEC_displayActivation(pCuePtr);
  setEnabled(gWEC.cboStandby, 1);
  guiSetGadgetState(gWEC.cboStandby, indexForComboBoxData(gWEC.cboStandby, c.nStandby, -1));
  aCue[pCuePtr].sValidatedCue = c.sCue;
}

int WEC_EventHandler() {
  if (gnCurrentEventKind != GUI_EVENT_GADGET || noCue()) return 0;
  const int g = gnEventGadgetNo, t = gnCurrentEventType;
  const int nIndex = gnEventGadgetArrayIndex;
  if (g == gWEC.txtDummy || g == gWEC.cntSubPlaceHolder) return 0;
  if (g == gWEC.splEditH) {
    WEC_splEditH_Event();
    return 0;
  }
  if (t == GUI_TYPE_CHANGE) {
    if (g == gWEC.cboActivationMethod) WEC_cboActivationMethod_Click();
    else if (g == gWEC.cboAutoActivateCue) WEC_cboAutoActivateCue_Click();
    else if (g == gWEC.cboAutoActivatePosn) WEC_cboAutoActivatePosn_Click();
    else if (g == gWEC.cboHotkey) WEC_cboHotkey_Click();
    else if (g == gWEC.cboHotkeyBank) WEC_cboHotkeyBank_Click();
    else if (g == gWEC.cboHideCueOpt) WEC_cboHideCueOpt_Click();
    else if (g == gWEC.cboStandby) WEC_cboStandby_Click();
    else if (isLabelField(g)) WEC_txtCue_Change();
    else if (g == gWEC.txtDescr) WEC_txtDescr_Change();
    else if (g == gWEC.txtHotkeyLabel) WEC_txtHotkeyLabel_Change();
    else if (g == gWEC.txtMidiCue) WEC_txtMidiCue_Change();
    else if (g == gWEC.txtPageNo) WEC_txtPageNo_Change();
    else if (g == gWEC.txtWhenReqd) WEC_txtWhenReqd_Change();
  }
  if (g == gWEC.chkEnabled || g == gWEC.chkExclusive || g == gWEC.chkWarningBeforeEnd) {
    if (t != GUI_TYPE_LEFT_CLICK) return 0;
    logKeyEvent("WEC_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g)));
    if (g == gWEC.chkEnabled) WEC_chkEnabled_Click();
    else if (g == gWEC.chkExclusive) WEC_chkExclusive_Click();
    else WEC_chkWarningBeforeEnd_Click();
    return 0;
  }
  if (t == GUI_TYPE_LOST_FOCUS) {
    const int nGadget = gnCurrentEventGadget;
    if (!gaGadgetProps[nGadget - 4096].bValidationReqd) return 0;
    const int nBase = isLabelField(g) ? gWEC.txtCue : g;
    noteValidated(nGadget, validateByGadget(nBase, nIndex));
  }
  return 0;
}

int WEC_formValidation() {
  const int g = gnValidateGadgetNo;
  if (g <= 0) return 1;
  return WEC_valGadget(g);
}

int WEC_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return 1;
  const tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  // A sub-cue panel's field awaiting validation is that panel's to check:
  // passing it here would let the editor close or save without the text
  // typed into it.
  if (!r.bValidationReqd || r.nEditorPanelNo != JIX_EDITOR_PANEL_CUE) return 1;
  const int nBase = isLabelField(nGadgetNo) ? gWEC.txtCue : r.nGadgetNoForEvHdlr;
  noteValidated(nGadgetNo, validateByGadget(nBase, r.nArrayIndex));
  return gaGadgetProps[nGadgetNo - 4096].bValidationReqd ? 0 : 1;
}

void WEC_splEditH_Event() {
  const int nPos = guiGetGadgetState(gWEC.splEditH);
  if (nPos == grEditorOptions.nSplitterPosEditH) return;
  grEditorOptions.nSplitterPosEditH = nPos;
  WET_setLowerPane(0);
  adjustEditorDetailsForSplitterSize();
}

// ---- Field handlers.

void WEC_txtCue_Change() {
  if (noCue()) return;
  tyCue& c = edited();
  std::string sNew = guiGetGadgetText(gWEC.txtCue);
  if (grProd.bLabelsUCase) {
    const std::string sUpper = upperCaseText(sNew);
    if (sUpper != sNew) {
      sNew = sUpper;
      guiSetGadgetText(gWEC.txtCue, sNew);
    }
  }
  if (sNew == c.sCue) return;
  const int nItem = preChangeCueS(c.sCue, labelText(gWEC.lblCue), -5, JIX_UNDO_ACTION_CHANGE, -1, 4);
  c.sCue = sNew;
  postChangeCueS(nItem, sNew);
  WET_setCueNodeText(nEditCuePtr);
  WEC_refreshGridAndPanel(nEditCuePtr, 1);
}

int WEC_txtCue_Validate() {
  gbWECValidating = true;
  tyCue& c = edited();
  const std::string sOld = c.sValidatedCue;
  const std::string sNew = trimBlanks(guiGetGadgetText(gWEC.txtCue));
  if (!sNew.empty()) {
    if (upperCaseText(sNew) != upperCaseText(sOld)) {
      for (int i = 1; i <= gnLastCue; i++) {
        if (i == nEditCuePtr) continue;
        if (upperCaseText(trimBlanks(aCue[i].sCue)) == upperCaseText(sNew)) {
          valErrMsg(gWEC.txtCue, LangWithParams("Errors", "CueAlreadyExists", sNew));
          gbWECValidating = false;
          return 0;
        }
      }
    }
    if (sNew != sOld) {
      // Described under the label the cue had before the edit, the change
      // joins the typing's own undo group: one Undo takes the new label and
      // every reference that followed it away together.
      c.sCue = sOld;
      const int nItem = preChangeCueS(sOld, labelText(gWEC.lblCue), -5, JIX_UNDO_ACTION_CHANGE, -1, 4);
      c.sCue = sNew;
      c.sValidatedCue = sNew;
      changeCueLabel(sOld, sNew, true, sOld, labelText(gWEC.lblCue));
      setText(gWEC.txtCue, sNew);  // without the blanks typed around it
      setText(gWEC.txtMidiCue, c.sMidiCue);
      if (c.sCue != c.sCueShown) {
        c.sCueShown = c.sCue;
        WET_setCueNodeText(nEditCuePtr);
        WEC_refreshGridAndPanel(nEditCuePtr, 1);
      }
      postChangeCueS(nItem, sNew);
    } else if (c.sCue != sNew) {
      // Blanks typed before or after the label it had: the cue keeps that
      // label, the one every reference to it names.
      const std::string sTyped = c.sCue;
      c.sCue = sNew;
      const int nItem = preChangeCueS(sTyped, labelText(gWEC.lblCue), -5, JIX_UNDO_ACTION_CHANGE, -1, 4);
      postChangeCueS(nItem, sNew);
      setText(gWEC.txtCue, sNew);
      WET_setCueNodeText(nEditCuePtr);
      WEC_refreshGridAndPanel(nEditCuePtr, 1);
    }
  }
  markValidationOK(gWEC.txtCue);
  gbWECValidating = false;
  return 1;
}

void WEC_txtDescr_Change() {
  if (gbInDisplayCue || nEditCuePtr <= 0) return;
  tyCue& c = edited();
  const std::string sNew = trimBlanks(guiGetGadgetText(gWEC.txtDescr));
  if (sNew == c.sDescr) return;
  const int nItem = preChangeCueS(c.sDescr, labelText(gWEC.lblDescr), -5, JIX_UNDO_ACTION_CHANGE, -1, 4);
  c.sDescr = sNew;
  c.bDefaultDescr = sNew.empty();
  if (c.sDescrShown != c.sDescr) c.sDescrShown = c.sDescr;
  postChangeCueS(nItem, sNew);
  WET_setCueNodeText(nEditCuePtr);
  loadGridRow(nEditCuePtr);
  followCueToGo(nEditCuePtr);
  const int j = c.nFirstSubIndex;
  if (j > 0 && aSub[j].sSubType == "N") refreshDispPanel(nEditCuePtr, j, -1, 1);
}

int WEC_txtDescr_Validate() {
  markValidationOK(gWEC.txtDescr);
  return 1;
}

void WEC_txtPageNo_Change() {
  if (gbInDisplayCue || noCue()) return;
  storeCueText(&tyCue::sPageNo, gWEC.txtPageNo, gWEC.lblPageNo, 4, true);
  WET_setCueNodeText(nEditCuePtr);
  WEC_refreshGridAndPanel(nEditCuePtr, 1);
}

int WEC_txtPageNo_Validate() {
  markValidationOK(gWEC.txtPageNo);
  return 1;
}

void WEC_txtWhenReqd_Change() {
  if (noCue()) return;
  storeCueText(&tyCue::sWhenReqd, gWEC.txtWhenReqd, gWEC.lblWhenReqd, 0, true);
  WEC_refreshGridAndPanel(nEditCuePtr, 1);
}

int WEC_txtWhenReqd_Validate() {
  return guarded([] {
    edited().sWhenReqd = trimBlanks(guiGetGadgetText(gWEC.txtWhenReqd));
    markValidationOK(gWEC.txtWhenReqd);
    return 1;
  });
}

// In the run modes that mix linear and numbered cues, a cue with a MIDI/DMX
// cue number is a non-linear one: its marks follow the number at once.
namespace {
void followMidiCueNumber() { setDerivedCueFields(nEditCuePtr, true); }
}  // namespace

void WEC_txtMidiCue_Change() {
  if (gbInDisplayCue || noCue()) return;
  storeCueText(&tyCue::sMidiCue, gWEC.txtMidiCue, gWEC.lblMidiCue, 0, true);
  followMidiCueNumber();
  WET_setCueNodeText(nEditCuePtr);
  WEC_refreshGridAndPanel(nEditCuePtr, 0);
}

int WEC_txtMidiCue_Validate() {
  return guarded([] {
    tyCue& c = edited();
    const std::string sNew = trimBlanks(guiGetGadgetText(gWEC.txtMidiCue));
    if (!sNew.empty())
      for (int i = 1; i <= gnLastCue; i++) {
        if (i == nEditCuePtr) continue;
        if (upperCaseText(trimBlanks(aCue[i].sMidiCue)) == upperCaseText(sNew)) {
          valErrMsg(gWEC.txtMidiCue,
                    LangWithParams("Errors", "MIDICueAlreadyAssigned", fieldCaption(gWEC.lblMidiCue), sNew, getCueLabel(i)));
          return 0;
        }
      }
    if (sNew != c.sMidiCue) {
      const int nItem = preChangeCueS(c.sMidiCue, labelText(gWEC.lblMidiCue));
      c.sMidiCue = sNew;
      postChangeCueS(nItem, sNew);
      followMidiCueNumber();
      WET_setCueNodeText(nEditCuePtr);
    }
    setAnyMidiCue();
    markValidationOK(gWEC.txtMidiCue);
    return 1;
  });
}

void WEC_chkEnabled_Click() {
  if (noCue()) return;
  tyCue& c = edited();
  const int nState = getOwnState(gWEC.chkEnabled);
  if ((nState != 0) == c.bEnabled) return;
  const bool bOK = nState == 0
                       ? checkDelCueRI(nEditCuePtr, LangWithParams("Errors", "CannotDisableCue3", c.sCue), 1, false)
                       : checkDelCueRI(nEditCuePtr, LangWithParams("Errors", "CannotEnableCue3", c.sCue), 2, false);
  if (!bOK) {
    setOwnState(gWEC.chkEnabled, c.bEnabled ? 1 : 0);
    return;
  }
  // The tree shows a disabled cue by its picture: its undo and redo rebuild
  // the tree, as the change itself does.
  const int nItem = preChangeCueL(c.bEnabled ? 1 : 0, getOwnText(gWEC.chkEnabled), -5, JIX_UNDO_ACTION_CHANGE, -1,
                                  JIX_UNDO_FLAG_TREE);
  c.bEnabled = nState != 0;
  c.bCueCurrentlyEnabled = c.bEnabled;
  setDelayHideInds();  // only an enabled cue's pictures wait for what follows them
  WEC_fcEnabled();
  redoCueListTree(c.nNodeKey);
  setCuePtrs(0);
  loadHotkeyArray();
  samAddRequest("WEC_chkEnabled_Click", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
  requestGridAndPanels();
  setCueToGo(1, -1);
  postChangeCueL(nItem, c.bEnabled ? 1 : 0);
  WMN_updateToolBar();
}

void WEC_chkExclusive_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  if ((getOwnState(gWEC.chkExclusive) != 0) == c.bExclusive) return;
  const int nItem = preChangeCueL(c.bExclusive ? 1 : 0, getOwnText(gWEC.chkExclusive));
  c.bExclusive = getOwnState(gWEC.chkExclusive) != 0;
  WEC_fcExclusive();
  setCuePtrs(0);
  WEC_refreshGridAndPanel(nEditCuePtr, 0);
  setCueToGo(1, -1);
  postChangeCueL(nItem, c.bExclusive ? 1 : 0);
}

void WEC_chkWarningBeforeEnd_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  if ((getOwnState(gWEC.chkWarningBeforeEnd) != 0) == c.bWarningBeforeEnd) return;
  const int nItem = preChangeCueL(c.bWarningBeforeEnd ? 1 : 0, getOwnText(gWEC.chkWarningBeforeEnd));
  c.bWarningBeforeEnd = getOwnState(gWEC.chkWarningBeforeEnd) != 0;
  postChangeCueL(nItem, c.bWarningBeforeEnd ? 1 : 0);
}

void WEC_cboHideCueOpt_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  const int nNew = static_cast<int>(getCurrentItemData(gWEC.cboHideCueOpt, -1));
  if (nNew == c.nHideCueOpt) return;
  const int nItem = preChangeCueL(c.nHideCueOpt, Lang("WEC", "lblHideCueOpt"));
  c.nHideCueOpt = nNew;
  WEC_fcHideCue();
  requestGridAndPanels();
  postChangeCueL(nItem, c.nHideCueOpt);
}

void WEC_cboStandby_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  const int nNew = static_cast<int>(getCurrentItemData(gWEC.cboStandby, -1));
  if (nNew == c.nStandby) return;
  const int nItem = preChangeCueL(c.nStandby, labelText(gWEC.lblStandby));
  c.nStandby = nNew;
  postChangeCueL(nItem, c.nStandby);
  WMN_updateToolBar();
  WEC_refreshGridAndPanel(nEditCuePtr, 0);
}

void WEC_fcEnabled() {
  const bool bOn = getOwnState(gWEC.chkEnabled) != 0;
  setVisible(gWEC.lblDisabled, bOn ? 0 : 1);
  jixSetGadgetFont(gWEC.txtCue, bOn ? kFontCue : kFontCueDisabled);
  jixSetGadgetFont(gWEC.txtDescr, bOn ? kFontDescr : kFontDescrDisabled);
}

void WEC_fcExclusive() {
  setOwnFont(gWEC.chkExclusive, getOwnState(gWEC.chkExclusive) ? kFontBold : kFontNormal);
}

void WEC_fcHideCue() {
  if (noCue()) return;
  switch (edited().nHideCueOpt) {
    case 2:
      guiSetGadgetText(gWEC.lblHidden, Lang("WEC", "lblHidden"));
      setVisible(gWEC.lblHidden, 1);
      break;
    case 1:
      guiSetGadgetText(gWEC.lblHidden, Lang("WEC", "lblHidden2"));
      setVisible(gWEC.lblHidden, 1);
      break;
    case 0: setVisible(gWEC.lblHidden, 0); break;
    default: break;
  }
}
