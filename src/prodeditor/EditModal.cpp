// The position and fade picker's logic. Nothing of the item changes before
// OK: the grid, the value fields and the buttons act on the picker's own
// record; OK hands the value to the opening panel's validator, which checks
// it and stores it under undo exactly as a value typed into the panel.
#include "prodeditor/fmEditModal.h"

#include <string>
#include <vector>

#include "audio/AudChannels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "editor/fmEditQF.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanels.h"

// One picker window serves two faces: a cue-point list with a value field for the four position
// modes, and a fade time with a fade type for the four fade modes. WEM_Form_Show starts grWEM
// afresh, copies the item's values into it twice, as originals and as working values, and fills
// the face the mode asks for. The handlers change the working values and then redisplay them, and
// WEM_setButtons compares them with the originals to decide which buttons are live. OK runs the
// mode's validator and then refreshes the panel's own field. Closing only hides the window, so the
// next opening has to clear what the last one left.
tyWEMState grWEM;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kEditorWindow = 11;

// A reference into the stored preferences, so the position read on closing is written straight
// into them.
tyWindowPos& savedPosition() { return windowPrefs("EditModal"); }

// Guards the indexing of aAud by nEditAudPtr; 0 is a usable index here.
bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool fadeInMode(int m) { return m == JIX_WEM_FADE_IN || m == JIX_WEM_FADE_IN_I; }
bool liveInput(int m) { return m == JIX_WEM_FADE_IN_I || m == JIX_WEM_FADE_OUT_I; }

// The files already checked for duplicate cue-point names this run.
std::vector<std::string> gaCheckedFiles;

// The item's values of the mode's field, and the panel label naming it.
struct tyFieldOf {
  // Pointers to members let one code path serve all four positions: a.*f.pTime is nStartAt in the
  // first row and nLoopEnd in the last.
  int tyAud::*pTime;
  JixText tyAud::*pName;
  int64_t tyAud::*pSamplePos;
  double tyAud::*pCPTime;
  int tyWQFGadgets::*pLabel;
  int tyWQFGadgets::*pField;
  // Called as (WEM, 0, 1) when the value field is left, and by OK as (WEM, 1, 0) with a cue point
  // chosen or (WEM, 0, 0) with a plain time.
  int (*fnValidate)(int, int, int);
};
// The rows must stand in the order of the mode constants from JIX_WEM_START, because position()
// finds its row by subtraction. A mode added or moved there needs the same change here.
const tyFieldOf kPositions[4] = {
    {&tyAud::nStartAt, &tyAud::sStartAtCPName, &tyAud::qStartAtSamplePos, &tyAud::dStartAtCPTime,
     &tyWQFGadgets::lblStartAt, &tyWQFGadgets::txtStartAt, WQF_txtStartAt_Validate},
    {&tyAud::nEndAt, &tyAud::sEndAtCPName, &tyAud::qEndAtSamplePos, &tyAud::dEndAtCPTime, &tyWQFGadgets::lblEndAt,
     &tyWQFGadgets::txtEndAt, WQF_txtEndAt_Validate},
    {&tyAud::nLoopStart, &tyAud::sLoopStartCPName, &tyAud::qLoopStartSamplePos, &tyAud::dLoopStartCPTime,
     &tyWQFGadgets::lblLoopStart, &tyWQFGadgets::txtLoopStart, WQF_txtLoopStart_Validate},
    {&tyAud::nLoopEnd, &tyAud::sLoopEndCPName, &tyAud::qLoopEndSamplePos, &tyAud::dLoopEndCPTime,
     &tyWQFGadgets::lblLoopEnd, &tyWQFGadgets::txtLoopEnd, WQF_txtLoopEnd_Validate},
};

// There is no range check: the mode must lie between JIX_WEM_START and JIX_WEM_LOOP_END. The
// callers see to it, by testing the mode or by acting only in cue-point mode.
const tyFieldOf& position(int m) { return kPositions[m - JIX_WEM_START]; }

// The label and the field are picked by the same two questions, which panel and which direction,
// so the two functions have to stay in step.
int fadeLabel(int m) {
  if (liveInput(m)) return fadeInMode(m) ? gWQI.lblFadeInTime : gWQI.lblFadeOutTime;
  return fadeInMode(m) ? gWQF.lblFadeInTime : gWQF.lblFadeOutTime;
}
int fadeField(int m) {
  if (liveInput(m)) return fadeInMode(m) ? gWQI.txtFadeInTime : gWQI.txtFadeOutTime;
  return fadeInMode(m) ? gWQF.txtFadeInTime : gWQF.txtFadeOutTime;
}

// The mode's fade validator, reading the picker's fade field (window 10).
int validateFade(int bValidateOnly) {
  // Leaving the field passes 1 and OK passes 0. A mode that is not a fade gives 0, which callers
  // treat as a refusal.
  switch (grWEM.nEditModalType) {
    case JIX_WEM_FADE_IN: return WQF_txtFadeInTime_Validate(WEM, bValidateOnly);
    case JIX_WEM_FADE_OUT: return WQF_txtFadeOutTime_Validate(WEM, bValidateOnly);
    case JIX_WEM_FADE_IN_I: return WQI_txtFadeInTime_Validate(WEM, bValidateOnly);
    case JIX_WEM_FADE_OUT_I: return WQI_txtFadeOutTime_Validate(WEM, bValidateOnly);
    default: return 0;
  }
}

std::string labelName(int nLabel) { return trimBlanks(removeLineFeeds(guiGetGadgetText(nLabel))); }

void clearCuePoint(tyWEMCuePoint& r) { r = tyWEMCuePoint{}; }

bool cuePointSet() { return !grWEM.rCP.sName.empty(); }

// Typed values are kept as a time; a blank is "not set".
int typedTime(int nField) {
  const std::string s = trimBlanks(guiGetGadgetText(nField));
  // The -2 is the same "not set" value that Clear writes, so a field emptied by hand and a cleared
  // one compare equal in WEM_setButtons.
  return s.empty() ? -2 : stringToTime(s);
}

// The times of the list and of the value field are laid out against the
// file's length, as the panel's fields are: one file's positions never mix
// seconds with minutes and seconds.
void fillCuePointGrid(const tyAud& a) {
  tyWEMState& w = grWEM;
  const int g = gWEM.grdCuePoints;
  guiClearGadgetItems(g);
  int nRow = 0;
  for (int i = 0; i < static_cast<int>(gaCuePoint.size()); i++) {
    // Not const, because the row number is written back into the record.
    tyCuePoint& c = gaCuePoint[static_cast<size_t>(i)];
    // Rows count only this file's positions. If entries 3, 5 and 6 belong to it and 4 to another
    // file, they become rows 0, 1 and 2, with nFirstCuePoint 3 and nLastCuePoint 6.
    if (a.sFileName.empty() || c.sFileName != a.sFileName) continue;
    c.nGridRow = nRow;
    const int r = guiAddGadgetItem(
        g, -1, std::to_string(nRow + 1) + "\n" + timeDblToStringHT(c.fSeconds, a.nFileDuration) + "\n" + c.sName);
    guiSetGadgetItemData(g, r, i);
    // Preselects the row whose name the item already holds. Once a row is found the test fails, so
    // of two positions with the same name the first is taken.
    if (w.nSelectedRow < 0 && !w.rCP.sName.empty() && c.sName == w.rCP.sName) w.nSelectedRow = nRow;
    if (w.nFirstCuePoint < 0) w.nFirstCuePoint = i;
    w.nLastCuePoint = i;
    nRow++;
  }
}

// The order matters: the originals are read first, the working values copied from them, and only
// then is the grid filled, since it looks for the row by the working name.
void openCuePointFace(const tyAud& a, int m) {
  tyWEMState& w = grWEM;
  const tyFieldOf& f = position(m);
  w.bCuePointMode = true;
  w.sFieldName = labelName(gWQF.*f.pLabel);
  w.rOrigCP = {a.*f.pName, a.*f.pSamplePos, a.*f.pCPTime};
  w.nOrigTime = a.*f.pTime;
  // The grid filler takes a negative number as "not found yet", so these must be reset before it
  // runs.
  w.nFirstCuePoint = w.nLastCuePoint = w.nSelectedRow = -1;
  w.rCP = w.rOrigCP;
  w.nTime = w.nOrigTime;
  guiSetGadgetText(gWEM.lblField, w.sFieldName);
  guiSetWindowTitle(WEM, w.sFieldName);
  guiSetGadgetText(gWEM.btnClear, Lang("Btns", "Clear") + " '" + w.sFieldName + "'");
  setVisible(gWEM.btnClearSelection, 1);
  fillCuePointGrid(a);
  if (w.nSelectedRow >= 0) guiSetGadgetState(gWEM.grdCuePoints, w.nSelectedRow);
  // Kept only after the grid has found the row, so that Reset can select it again.
  w.nOrigSelectedRow = w.nSelectedRow;
  WEM_displaySelection();
  setVisible(gWEM.cntCuePoints, 1);
}

// The type box must be filled before WEM_displayFadeInfo, which looks up the item to select by its
// data.
void openFadeFace(const tyAud& a, int m) {
  tyWEMState& w = grWEM;
  const bool bIn = fadeInMode(m);
  w.bFadeMode = true;
  w.sFieldName = labelName(fadeLabel(m));
  w.nOrigTime = w.nTime = bIn ? a.nFadeInTime : a.nFadeOutTime;
  w.nOrigFadeType = w.nFadeType = bIn ? a.nFadeInType : a.nFadeOutType;
  // The audio file defaults serve the live input's fades as well.
  w.nDefaultTime = bIn ? grProd.nDefFadeInTime : grProd.nDefFadeOutTime;
  // Clear and Use Defaults write the same 1, and it is also the fallback when the type box has no
  // selection, so a change here has to be made in those places too.
  w.nDefaultFadeType = 1;
  guiClearGadgetItems(gWEM.cboFadeType);
  buildEditCBO(gWEM.cboFadeType, bIn ? "FadeIn" : "FadeOut");
  guiSetGadgetText(gWEM.lblFadeField, w.sFieldName);
  guiSetWindowTitle(WEM, w.sFieldName);
  guiSetGadgetText(gWEM.lblFadeType, Lang("WEM", bIn ? "FadeInType" : "FadeOutType"));
  jixGadgetToolTip(gWEM.cboFadeType, Lang("WEM", bIn ? "cboFadeInTypeTT" : "cboFadeOutTypeTT"));
  WEM_displayFadeInfo();
  setVisible(gWEM.cntFadeTime, 1);
}

void logField(int g) { logKeyEvent("WEM", getGadgetName(g) + " = " + guiGetGadgetText(g)); }

// A value field left while it holds an unchecked change: checked, and on
// refusal remembered for the focus.
void validateOnLeaving(int g, bool (*fnValidate)()) {
  // The records are indexed by the gadget number less 4096, so gadget 4100 uses record 4.
  tyGadgetProps& r = gaGadgetProps[g - 4096];
  // OK checks the value itself and Cancel abandons it: a field left for
  // either is not checked on the way, which would refuse it twice.
  if (!r.bValidationReqd || focusGoneToButton(gWEM.btnOK) || focusGoneToButton(gWEM.btnCancel)) return;
  // The mark is dropped only when the check passes. After a refusal it stays, and the field is
  // checked again the next time it is left.
  if (fnValidate()) {
    r.bValidationReqd = 0;
    logField(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    // The zero test lets the first refused field keep its claim to the focus; a later one does not
    // replace it.
    gnFocusGadgetAfterValidation = g;
  }
}

// A change typed into a value field: only its time characters, marked for checking.
void typedChange(int g, void (*fnChange)()) {
  // Only a change made while the field has the focus counts as typed. Text put there by the
  // display functions while another gadget is active must not ask for a check.
  if (guiGetActiveGadget(WEM) != g) return;
  tyGadgetProps& r = gaGadgetProps[g - 4096];
  if (r.bValidChars) applyValidChars(g, r.sValidChars);
  r.bValidationReqd = 1;
  // Runs after the characters are filtered, so the buttons are set from the text that remains.
  fnChange();
}

}  // namespace

// Returns 0 when the mode is out of range or the window cannot be created, and 1 once it is shown.
// An existing window is used again where it stands.
int WEM_Form_Show(int bModal, int nParentWindow, int nReturnFunction, int nMode) {
  if (nMode < JIX_WEM_START || nMode > JIX_WEM_FADE_OUT_I) return 0;
  if (!guiIsWindow(WEM)) {
    if (!createfmEditModal(nParentWindow)) return 0;
    // With no place saved this centres the window, which its builder does not.
    setFormPosition(WEM, savedPosition(), -1, false);
  }
  setWindowModal(WEM, bModal);
  // A window used again may still show the face of its last opening, so both are hidden before one
  // is filled and shown.
  setVisible(gWEM.cntCuePoints, 0);
  setVisible(gWEM.cntFadeTime, 0);
  setVisible(gWEM.btnClearSelection, 0);
  tyWEMState& w = grWEM;
  // Clears both mode flags as well as the old values; the face opened below sets just one of them.
  w = tyWEMState{};
  w.nReturnFunction = nReturnFunction;
  w.nEditModalType = nMode;
  // A copy, or an empty item when none is being edited, so both faces can be filled without
  // further tests.
  const tyAud a = editing() ? aAud[nEditAudPtr] : tyAud{};
  if (nMode <= JIX_WEM_LOOP_END) openCuePointFace(a, nMode);
  else openFadeFace(a, nMode);
  setWindowVisible(WEM, 1);
  // Comes after the window is visible, so the warning appears over a filled list.
  if (w.bCuePointMode && !a.sFileName.empty()) WEM_checkForDuplicateCuePointNames(a.sFileName);
  guiSetActiveWindow(WEM);
  return 1;
}

void WEM_Form_Unload() {
  if (!guiIsWindow(WEM)) return;
  getFormPosition(WEM, savedPosition(), false);
  unsetWindowModal(WEM);
  // Hidden, not destroyed: guiIsWindow stays true and the next opening skips the building and
  // placing.
  setWindowVisible(WEM, 0);
  if (guiIsWindow(kEditorWindow)) guiSetActiveGadget(gWET.txtDummy);
}

void WEM_displaySelection() {
  if (!editing()) return;
  const tyWEMState& w = grWEM;
  // A cue point is shown only when a row is selected and its time is not negative; otherwise the
  // plain time is shown and the name left blank.
  const bool bCP = w.nSelectedRow >= 0 && w.rCP.dTime >= 0.0;
  const int nLength = aAud[nEditAudPtr].nFileDuration;
  if (bCP) {
    guiSetGadgetText(gWEM.txtValue, timeDblToStringHT(w.rCP.dTime, nLength));
    guiSetGadgetText(gWEM.lblCPName, w.rCP.sName);
  } else {
    guiSetGadgetText(gWEM.txtValue, timeToStringT(w.nTime, nLength));
    guiSetGadgetText(gWEM.lblCPName, "");
  }
  // While a cue point is chosen it supplies the value, so typing is locked until the selection is
  // cleared.
  setEnabled(gWEM.txtValue, bCP ? 0 : 1, 1);
  // Must follow the text written above, because Clear's state is partly read from the field
  // itself.
  WEM_setButtons();
  guiSetActiveGadget(w.nSelectedRow >= 0 ? gWEM.grdCuePoints : gWEM.txtDummy);
}

void WEM_displayFadeInfo() {
  const tyWEMState& w = grWEM;
  guiSetGadgetText(gWEM.txtFadeValue, timeToStringBWZT(w.nTime));
  guiSetGadgetState(gWEM.cboFadeType, indexForComboBoxData(gWEM.cboFadeType, w.nFadeType, 0));
  WEM_setButtons();
  guiSetActiveGadget(gWEM.txtDummy);
}

void WEM_setButtons() {
  const tyWEMState& w = grWEM;
  if (w.bCuePointMode) {
    // The name, the cue-point time and the plain time are compared separately, so choosing another
    // row enables Reset even though nTime has not moved.
    const bool bMoved = w.rCP.sName != w.rOrigCP.sName || w.rCP.dTime != w.rOrigCP.dTime || w.nTime != w.nOrigTime;
    setEnabled(gWEM.btnReset, w.bChanged || bMoved ? 1 : 0);
    setEnabled(gWEM.btnClear,
               cuePointSet() || w.nTime >= 0 || !trimBlanks(guiGetGadgetText(gWEM.txtValue)).empty() ? 1 : 0);
    setEnabled(gWEM.btnClearSelection, cuePointSet() ? 1 : 0);
  } else if (w.bFadeMode) {
    setEnabled(gWEM.btnFadeReset, w.bChanged || w.nTime != w.nOrigTime || w.nFadeType != w.nOrigFadeType ? 1 : 0);
    // A time of 0 still counts as set; only a negative time with type 1 and a blank field leaves
    // nothing to clear.
    const bool bEmpty = w.nTime < 0 && w.nFadeType == 1 && trimBlanks(guiGetGadgetText(gWEM.txtFadeValue)).empty();
    setEnabled(gWEM.btnFadeClear, bEmpty ? 0 : 1);
    // Use Defaults is live only if it would alter something. With a default of 2000, a time of
    // 2000 and type 1 it is off; type 3 turns it on. A negative default time is left out of the
    // comparison.
    const bool bDefault = (w.nDefaultTime >= 0 && w.nDefaultTime != w.nTime) || w.nFadeType != w.nDefaultFadeType;
    setEnabled(gWEM.btnUseDefaults, bDefault ? 1 : 0);
  }
}

void WEM_grdCuePoints_Change() {
  tyWEMState& w = grWEM;
  w.nSelectedRow = guiGetGadgetState(gWEM.grdCuePoints);
  if (editing() && !aAud[nEditAudPtr].sFileName.empty() && w.nFirstCuePoint >= 0 && w.nSelectedRow >= 0) {
    // The rows are the file's positions in the order they are kept. The
    // item reopened meanwhile (a loop switched on asks for it) reads them
    // again into fresh records, so the row is counted, not looked for by a
    // mark the list gave the old ones.
    const std::string& sFile = aAud[nEditAudPtr].sFileName;
    int nRow = 0;
    for (const tyCuePoint& c : gaCuePoint) {
      if (c.sFileName != sFile) continue;
      // The count goes up after the comparison. For row 1, the file's first position compares 0
      // and passes, and the second compares 1 and is taken.
      if (nRow++ == w.nSelectedRow) {
        w.rCP = {c.sName, c.qSamplePos, c.fSeconds};
        break;
      }
    }
  }
  WEM_displaySelection();
}

void WEM_btnReset_Click() {
  tyWEMState& w = grWEM;
  w.nTime = w.nOrigTime;
  // Cleared before the redisplay, since WEM_setButtons would otherwise keep Reset enabled.
  w.bChanged = false;
  if (w.bCuePointMode) {
    w.rCP = w.rOrigCP;
    w.nSelectedRow = w.nOrigSelectedRow;
    guiSetGadgetState(gWEM.grdCuePoints, w.nSelectedRow);
    WEM_displaySelection();
  } else {
    w.nFadeType = w.nOrigFadeType;
    WEM_displayFadeInfo();
  }
}

void WEM_btnClear_Click() {
  tyWEMState& w = grWEM;
  // Reset then depends on the original: with 3000 it becomes available, as -2 differs from it,
  // while an item that opened with -2 has nothing to go back to.
  w.nTime = -2;
  w.bChanged = false;
  if (w.bCuePointMode) {
    clearCuePoint(w.rCP);
    w.nSelectedRow = -1;
    guiSetGadgetState(gWEM.grdCuePoints, -1);
    WEM_displaySelection();
  } else {
    w.nFadeType = 1;
    WEM_displayFadeInfo();
  }
}

// Drops the cue point but leaves nTime alone. If the picker opened at 5000 and a row was then
// chosen, the field shows 5000 again and can be edited.
void WEM_btnClearSelection_Click() {
  tyWEMState& w = grWEM;
  clearCuePoint(w.rCP);
  w.nSelectedRow = -1;
  guiSetGadgetState(gWEM.grdCuePoints, -1);
  WEM_displaySelection();
}

void WEM_btnUseDefaults_Click() {
  tyWEMState& w = grWEM;
  w.nTime = w.nDefaultTime;
  w.nFadeType = 1;
  w.bChanged = false;
  WEM_displayFadeInfo();
}

void WEM_cboFadeType_Click() {
  const int c = gWEM.cboFadeType, nItem = guiGetGadgetState(c);
  // With nothing selected there is no item data to read, so the type falls back to 1.
  grWEM.nFadeType = nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(c, nItem)) : 1;
  WEM_setButtons();
}

void WEM_txtValue_Change() {
  // Marks text that nTime does not reflect yet. Passing the check does not clear the mark, so
  // Reset stays available even if the old value is typed back.
  grWEM.bChanged = true;
  WEM_setButtons();
}

void WEM_txtFadeValue_Change() {
  grWEM.bChanged = true;
  WEM_setButtons();
}

bool WEM_txtValue_Validate() {
  const int m = grWEM.nEditModalType;
  // In the fade modes there is no position to check, and position() must not be called with such a
  // mode.
  if (m < JIX_WEM_START || m > JIX_WEM_LOOP_END) return true;
  if (!position(m).fnValidate(WEM, 0, 1)) return false;
  // Reached only when the validator accepts the text; after a refusal nTime keeps its last good
  // value.
  grWEM.nTime = typedTime(gWEM.txtValue);
  WEM_setButtons();
  return true;
}

bool WEM_txtFadeValue_Validate() {
  if (!grWEM.bFadeMode || !validateFade(1)) return false;
  grWEM.nTime = typedTime(gWEM.txtFadeValue);
  WEM_setButtons();
  return true;
}

void WEM_btnOK_Click() {
  if (!editing()) return;
  const tyWEMState& w = grWEM;
  const int m = w.nEditModalType;
  // A reference, not a copy, so the text written to the panel below shows what the validator has
  // just stored.
  const tyAud& a = aAud[nEditAudPtr];
  if (w.bCuePointMode) {
    const tyFieldOf& f = position(m);
    const bool bCP = w.rCP.dTime >= 0.0;
    // A refusal leaves the picker open with its values as they are.
    if (!f.fnValidate(WEM, bCP ? 1 : 0, 0)) return;
    const int nField = gWQF.*f.pField;
    guiSetGadgetText(nField, bCP ? timeDblToStringHT(a.*f.pCPTime, a.nFileDuration)
                                 : timeToStringBWZT(a.*f.pTime, a.nFileDuration));
  } else {
    if (!validateFade(0)) return;
    tyAud& e = aAud[nEditAudPtr];
    int& nType = fadeInMode(m) ? e.nFadeInType : e.nFadeOutType;
    // The validator covers the time only. The type is stored here, and the undo item has to be
    // opened with the old type before the assignment and closed with the new one after it.
    const int nHandle = preChangeAudL(nType, w.sFieldName, nEditAudPtr, JIX_UNDO_ACTION_CHANGE);
    nType = w.nFadeType;
    postChangeAudL(nHandle, nType, nEditAudPtr);
    guiSetGadgetText(fadeField(m), timeToStringBWZT(fadeInMode(m) ? e.nFadeInTime : e.nFadeOutTime));
  }
  if (w.nReturnFunction == JIX_WEM_FOR_AUDIO_FILE) WQF_setTimeFieldEnabledStates();
  WEM_Form_Unload();
}

void WEM_checkForDuplicateCuePointNames(const std::string& sFileName) {
  // Each file is examined once a run, whether or not duplicates were found; later changes to its
  // cue points do not bring the warning back.
  for (const std::string& s : gaCheckedFiles)
    if (s == sFileName) return;
  int nCount = 0;
  std::string sList;
  std::vector<const tyCuePoint*> aSeen;
  for (const tyCuePoint& c : gaCuePoint) {
    if (c.sFileName != sFileName) continue;
    for (const tyCuePoint* p : aSeen)
      if (p->sName == c.sName) {
        nCount++;
        sList += (sList.empty() ? "" : ", ") + c.sName;
      }
    // Added after the comparison, so that a position is never matched with itself. These are
    // pointers into gaCuePoint, which must not change while the loop runs.
    aSeen.push_back(&c);
  }
  if (nCount > 0) {
    const std::string sFile = getFileNamePart(sFileName);
    jixMessageRequester(sFile, LangWithParams("WEM", "DuplicateNames", std::to_string(nCount), sFile, sList),
                        MB_OK | MB_ICONWARNING);
  }
  gaCheckedFiles.push_back(sFileName);
}

void WEM_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WEM) return;
  const tyWEMGadgets& g = gWEM;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WEM_Form_Unload();
    return;
  }
  if (ev.kind == GUI_EVENT_MENU) {
    // Return can arrive while a value field still has the focus, so OK must not count on the check
    // made on leaving.
    if (ev.menu == kMenuReturn) WEM_btnOK_Click();
    else if (ev.menu == kMenuEscape) WEM_Form_Unload();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int n = ev.gadget, t = ev.type;
  if (n == g.txtValue || n == g.txtFadeValue) {
    const bool bValue = n == g.txtValue;
    // The two value fields share their handling and differ only in the functions passed on.
    if (t == GUI_TYPE_CHANGE) typedChange(n, bValue ? WEM_txtValue_Change : WEM_txtFadeValue_Change);
    else if (t == GUI_TYPE_LOST_FOCUS) validateOnLeaving(n, bValue ? WEM_txtValue_Validate : WEM_txtFadeValue_Validate);
    return;
  }
  if (n == g.grdCuePoints) {
    if (t == GUI_TYPE_CHANGE) WEM_grdCuePoints_Change();
    return;
  }
  if (n == g.cboFadeType) {
    if (t == GUI_TYPE_CHANGE) {
      logField(n);
      WEM_cboFadeType_Click();
    }
    return;
  }
  if (t != GUI_TYPE_LEFT_CLICK) return;
  if (n == g.btnOK) WEM_btnOK_Click();
  else if (n == g.btnCancel) WEM_Form_Unload();
  else if (n == g.btnClear || n == g.btnFadeClear) WEM_btnClear_Click();
  else if (n == g.btnClearSelection) WEM_btnClearSelection_Click();
  else if (n == g.btnReset || n == g.btnFadeReset) WEM_btnReset_Click();
  else if (n == g.btnUseDefaults) WEM_btnUseDefaults_Click();
}
