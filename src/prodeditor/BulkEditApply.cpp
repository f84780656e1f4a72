// The bulk edit window's writing and checking: the changing rows written
// back as one undo group with a change item per record, the editor, tree,
// hotkeys and main window refreshed; the new-value boxes checked as they
// lose the focus; and a fade time required before OK, Apply or View Changes.
#include <cstdlib>

#include "audio/AudLevels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQL.h"
#include "editor/fmEditQP.h"
#include "graph/LvlEnv.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/LockTable.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmBulkEdit.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/GridInfo.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "platform/gui/GuiListSupport.h"

namespace {

constexpr int kLockSiteApply = 854;

// What the writing of the rows found to refresh afterwards.
struct tyWritten {
  bool bRedisplay = false;  // the editor's cue or sub-cue was written
  bool bTree = false;       // a cue was enabled or disabled, or its page written
};

bool isRequiredTimeField(int f) {
  return f == WBE_FLD_FADE_IN_TIME || f == WBE_FLD_FADE_OUT_TIME || f == WBE_FLD_SUB_FADE_IN ||
         f == WBE_FLD_SUB_FADE_OUT;
}

// False, after saying so, when the field needs a fade time and none is entered.
bool requiredValueGiven(int nBoxFlags) {
  const tyWBEGadgets& g = gWBE;
  if (!isRequiredTimeField(grWBE.nField) || !trimBlanks(guiGetGadgetText(g.txtNewValue)).empty()) return true;
  jixMessageRequester(Lang("WBE", "Window"),
                      LangWithParams("Errors", "MustBeEnteredMayBe0", guiGetGadgetText(g.lblNewValue)), nBoxFlags);
  guiSetActiveGadget(g.txtNewValue);
  return false;
}

// A box typed into and not yet checked is checked before its value is used.
bool pendingBoxesPass() { return WBE_validateMarked(gWBE.txtNewValue) && WBE_validateMarked(gWBE.txtNewValue2); }

// Field 2: every planned enable or disable passes the reference checks first.
bool enablesAllowed() {
  for (const tyBulkEditRow& r : gaBulkEditRow) {
    if (!WBE_rowChanges(r)) continue;
    const std::string& sCue = aCue[r.nRecPtr].sCue;
    const std::string sMsg = LangWithParams("Errors", r.bNewValue ? "CannotEnableCue3" : "CannotDisableCue3", sCue);
    if (!checkDelCueRI(r.nRecPtr, sMsg, r.bNewValue ? 2 : 1, true)) return false;
  }
  return true;
}

// The fade field's own rule, as the editor's field applies it: an audio
// file's fade point stays between the start (or end) and the item's next
// level point, else the points leave their order and the item's list is
// reported broken. "" when the fade time is taken.
std::string fadePastPointRefusal(const tyBulkEditRow& r, int f) {
  const bool bIn = f == WBE_FLD_FADE_IN_TIME;
  if (r.sRecType != "AUD" || (!bIn && f != WBE_FLD_FADE_OUT_TIME)) return "";
  const int k = r.nRecPtr;
  const tyAud& a = aAud[k];
  if (!a.bAudTypeF || a.bAudPlaceHolder || r.nNewValue < 1 || getLevelPointIndexForType(k, JIX_LVLPT_END, 0) < 0)
    return "";
  const int nMax = bIn ? getMaxFadeInTime(k) : getMaxFadeOutTime(k);
  if (r.nNewValue <= nMax) return "";
  return LangWithParams("Errors", "MustBeLessThan", grWBE.sFieldText + " (" + formatTimeT(r.nNewValue) + ")",
                        formatTimeT(nMax + 1));
}

// The editor's refusal of a row's planned value, "" when it takes it: the
// value is put into the one field the row writes, the editor's rules for the
// record's sub-cue or item are run, and the field is put back as it was.
// Only the fields the editor's rules read are looked at.
std::string plannedRefusal(const tyBulkEditRow& r, int f) {
  std::string sRefusal;
  auto tryValue = [&](auto& field, const auto& value, int j, int k) {
    const auto old = field;
    field = value;
    sRefusal = subRulesRefusal(j, k);
    field = old;
  };
  const int d = r.nDevNo;
  if (r.sRecType == "AUD") {
    tyAud& a = aAud[r.nRecPtr];
    if (f == WBE_FLD_FADE_IN_TIME) tryValue(a.nFadeInTime, r.nNewValue, a.nSubIndex, r.nRecPtr);
    else if (f == WBE_FLD_FADE_OUT_TIME) tryValue(a.nFadeOutTime, r.nNewValue, a.nSubIndex, r.nRecPtr);
    else if (f == WBE_FLD_AUDIO_LEVELS && (a.bAudTypeF || a.bAudTypeI))
      tryValue(a.sDBLevel[d], r.sNewDBLevel, a.nSubIndex, r.nRecPtr);
  } else if (r.sRecType == "SUB") {
    tySub& s = aSub[r.nRecPtr];
    if (f == WBE_FLD_SFR_TIME && s.bSubTypeS) tryValue(s.nSFRTimeOverride, r.nNewValue, r.nRecPtr, -1);
    else if (f == WBE_FLD_AUDIO_LEVELS && s.bSubTypeP) tryValue(s.sPLMastDBLevel[d], r.sNewDBLevel, r.nRecPtr, -1);
    else if (f == WBE_FLD_AUDIO_LEVELS && s.bSubTypeL && s.nLCAbsRel != 1)
      sRefusal = WQL_levelAboveTrimRefusal(r.nRecPtr, d, r.sNewDBLevel);
  }
  return sRefusal.empty() ? fadePastPointRefusal(r, f) : sRefusal;
}

// Every planned value is one the editor takes, checked before any is
// written: else the first refusal is said, naming its cue, and nothing is
// written, so that no edit leaves a record the editor then refuses to leave.
bool plannedValuesTaken(int f) {
  for (const tyBulkEditRow& r : gaBulkEditRow) {
    if (!WBE_rowChanges(r)) continue;
    const std::string sRefusal = plannedRefusal(r, f);
    if (sRefusal.empty()) continue;
    const int j = r.sRecType == "AUD" ? aAud[r.nRecPtr].nSubIndex : r.sRecType == "SUB" ? r.nRecPtr : -1;
    const std::string sLabel = j > 0 ? aSub[j].sSubLabel : r.sLabel;
    const bool bNamed = !sLabel.empty() && sRefusal.rfind(sLabel, 0) == 0;
    jixMessageRequester(Lang("WBE", "Window"), bNamed ? sRefusal : sLabel + ": " + sRefusal, MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

void writeCueRow(const tyBulkEditRow& r, int f, tyWritten& w) {
  const int i = r.nRecPtr;
  tyCue& c = aCue[i];
  const std::string& sDescr = grWBE.sFieldText;
  if (f == WBE_FLD_PAGE) {
    // The cue's node in the tree names its page: the writing and its undo
    // and redo bring the tree up to date.
    const int h = preChangeCueS(c.sPageNo, sDescr, i, JIX_UNDO_ACTION_CHANGE, -1, JIX_UNDO_FLAG_TREE);
    c.sPageNo = r.sNewDBLevel;
    w.bTree = true;
    postChangeCueS(h, c.sPageNo, i);
  } else if (f == WBE_FLD_HIDE_CUE) {
    const int h = preChangeCueL(c.nHideCueOpt, sDescr, i);
    c.nHideCueOpt = r.nNewValue;
    postChangeCueL(h, c.nHideCueOpt, i);
  } else {
    bool& b = f == WBE_FLD_CUE_ENABLED ? c.bEnabled : f == WBE_FLD_EXCLUSIVE ? c.bExclusive : c.bWarningBeforeEnd;
    // The tree shows a disabled cue by its picture: the undo and redo of a
    // switch rebuild the tree, as the writing does.
    const int nFlags = f == WBE_FLD_CUE_ENABLED ? JIX_UNDO_FLAG_TREE : 0;
    const int h = preChangeCueL(b ? 1 : 0, sDescr, i, JIX_UNDO_ACTION_CHANGE, -1, nFlags);
    b = r.bNewValue;
    if (f == WBE_FLD_CUE_ENABLED) {
      c.bCueCurrentlyEnabled = c.bEnabled;
      w.bTree = true;
    }
    postChangeCueL(h, b ? 1 : 0, i);
  }
  if (i == nEditCuePtr) w.bRedisplay = true;
}

// A playlist's level written for device d is the one its files play at
// from now on, as after a change in the editor's level field: the file that
// plays is heard at it at once, and the list's next file starts at it.
void levelToPlaylistFiles(int j, int d) {
  tySub& s = aSub[j];
  s.fPLCurrBVLevel[d] = s.fPLMastBVLevel[d];
  for (int k = s.nFirstAudIndex; k >= 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
    if (!aAud[k].sLogicalDev[d].empty()) WQP_setItemLevel(k, d);
}

void writeLevelRow(const tyBulkEditRow& r) {
  const int d = r.nDevNo;
  const std::string sDescr = grWBE.sFieldText + "[" + r.sDevName + "]";
  const std::string& sNew = r.sNewDBLevel;
  if (r.sRecType == "AUD") {
    tyAud& a = aAud[r.nRecPtr];
    if (!a.bAudTypeF && !a.bAudTypeI) return;
    const int h = preChangeAudS(a.sDBLevel[d], sDescr, r.nRecPtr, JIX_UNDO_ACTION_CHANGE, d);
    a.sDBLevel[d] = sNew;
    a.fSavedBVLevel[d] = a.fBVLevel[d] = a.fCurrLevel[d] = a.fBaseLevel[d] = dbStringToLevel(sNew);
    // The level points carry the level: a file that plays is heard at the
    // new one at once, as after a change in the editor's level field, and
    // so is a live input that plays.
    retakeLevelsOfFile(r.nRecPtr);
    retakeLevelsOfInput(r.nRecPtr);
    postChangeAudS(h, sNew, r.nRecPtr, d);
    return;
  }
  tySub& s = aSub[r.nRecPtr];
  if (s.bSubTypeA || s.bSubTypeP) {
    const int h = preChangeSubS(s.sPLMastDBLevel[d], sDescr, r.nRecPtr, JIX_UNDO_ACTION_CHANGE, d);
    s.sPLMastDBLevel[d] = sNew;
    s.fPLMastBVLevel[d] = dbStringToLevel(sNew);
    setAudLevelsForSubAorP(r.nRecPtr);
    if (s.bSubTypeP) levelToPlaylistFiles(r.nRecPtr, d);
    else if (d == 0) WQA_levelToPlayingItems(r.nRecPtr);
    postChangeSubS(h, sNew, r.nRecPtr, d);
  } else if (s.bSubTypeL) {
    const int h = preChangeSubS(s.sLCReqdDBLevel[d], sDescr, r.nRecPtr, JIX_UNDO_ACTION_CHANGE, d);
    s.sLCReqdDBLevel[d] = sNew;
    s.fLCReqdLevel[d] = dbStringToLevel(sNew);
    postChangeSubS(h, sNew, r.nRecPtr, d);
  }
}

// A level change holding one level for all its devices reads the first
// included device's level into every other one when the production is read:
// once its rows were written to different levels, it holds them apart, so
// that a save and reopen keeps each device's level (Undo puts the mark back).
void keepLevelChangeDevicesApart(int j) {
  tySub& s = aSub[j];
  if (!s.bSubTypeL || !s.bLCSameLevel) return;
  int nFirst = -1;
  bool bApart = false;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD && !bApart; ++d) {
    if (!s.bLCInclude[d]) continue;
    if (nFirst < 0) nFirst = d;
    else bApart = s.sLCReqdDBLevel[d] != s.sLCReqdDBLevel[nFirst];
  }
  if (!bApart) return;
  const int h = preChangeSubL(1, grWBE.sFieldText, j);
  s.bLCSameLevel = false;
  postChangeSubL(h, 0, j);
}

void writeItemRow(const tyBulkEditRow& r, int f) {
  const int k = r.nRecPtr;
  tyAud& a = aAud[k];
  int* p = nullptr;
  int* pRun = nullptr;  // the copy in force for the run follows the stored time
  switch (f) {
    case WBE_FLD_FADE_IN_TYPE: p = &a.nFadeInType; break;
    case WBE_FLD_FADE_OUT_TYPE: p = &a.nFadeOutType; break;
    case WBE_FLD_FADE_IN_TIME: p = &a.nFadeInTime, pRun = &a.nCurrFadeInTime; break;
    case WBE_FLD_FADE_OUT_TIME: p = &a.nFadeOutTime, pRun = &a.nCurrFadeOutTime; break;
    default: return;
  }
  const int h = preChangeAudL(*p, grWBE.sFieldText, k);
  const int nOld = *p;
  *p = r.nNewValue;
  if (pRun) *pRun = r.nNewValue;
  // An audio file's fade has its level point, which shapes what is heard:
  // it comes, moves and goes with the fade time, as in the editor.
  if (a.bAudTypeF && f == WBE_FLD_FADE_IN_TIME) maintainFadeInLevelPoint(k, nOld, *p);
  if (a.bAudTypeF && f == WBE_FLD_FADE_OUT_TIME) maintainFadeOutLevelPoint(k, nOld, *p);
  postChangeAudL(h, *p, k);
}

// The sub-cue's field the row writes, or none for a sub-cue of another type.
int* subIntField(tySub& s, int f, int*& pRun) {
  pRun = nullptr;
  switch (f) {
    case WBE_FLD_REL_START: return &s.nRelStartTime;
    case WBE_FLD_LC_TYPE: return s.bSubTypeL ? &s.nLCType : nullptr;
    case WBE_FLD_SUB_FADE_IN:
      if (!s.bSubTypeAorP) return nullptr;
      pRun = &s.nPLCurrFadeInTime;
      return &s.nPLFadeInTime;
    case WBE_FLD_SUB_FADE_OUT:
      if (!s.bSubTypeAorP) return nullptr;
      pRun = &s.nPLCurrFadeOutTime;
      return &s.nPLFadeOutTime;
    case WBE_FLD_SFR_TIME: return s.bSubTypeS ? &s.nSFRTimeOverride : nullptr;
    default: return nullptr;
  }
}

void writeSubFlag(tySub& s, int j, int f, bool bNew) {
  bool& b = f == WBE_FLD_SFR_COMPLETE ? s.bSFRCompleteAssocAutoStartCues
            : f == WBE_FLD_SFR_HOLD   ? s.bSFRHoldAssocAutoStartCues
                                      : s.bSFRGoNext;
  const int h = preChangeSubL(b ? 1 : 0, grWBE.sFieldText, j);
  b = bNew;
  // Completing and holding the associated cues exclude each other.
  if (f == WBE_FLD_SFR_COMPLETE && bNew) s.bSFRHoldAssocAutoStartCues = false;
  if (f == WBE_FLD_SFR_HOLD && bNew) s.bSFRCompleteAssocAutoStartCues = false;
  if (f == WBE_FLD_SFR_GO_NEXT && !bNew) s.nSFRGoNextDelay = grSubDef.nSFRGoNextDelay;
  postChangeSubL(h, b ? 1 : 0, j);
}

void writeSubRow(const tyBulkEditRow& r, int f) {
  const int j = r.nRecPtr;
  tySub& s = aSub[j];
  if (f >= WBE_FLD_SFR_COMPLETE && f <= WBE_FLD_SFR_GO_NEXT) {
    if (s.bSubTypeS) writeSubFlag(s, j, f, r.bNewValue);
    return;
  }
  int* pRun = nullptr;
  int* p = subIntField(s, f, pRun);
  if (!p) return;
  const int h = preChangeSubL(*p, grWBE.sFieldText, j);
  *p = r.nNewValue;
  if (pRun) *pRun = r.nNewValue;
  postChangeSubL(h, *p, j);
}

void writeRow(const tyBulkEditRow& r, int f, tyWritten& w) {
  if (r.sRecType == "CUE") {
    writeCueRow(r, f, w);
    return;
  }
  if (f == WBE_FLD_AUDIO_LEVELS) writeLevelRow(r);
  else if (r.sRecType == "AUD") writeItemRow(r, f);
  else writeSubRow(r, f);
  const int j = r.sRecType == "AUD" ? aAud[r.nRecPtr].nSubIndex : r.nRecPtr;
  if (j > 0 && j == nEditSubPtr) w.bRedisplay = true;
}

// The fields the main window's cue list shows: the cue's own, and what a
// stop/fade/release cue's row shows of its fade (its length, its fade time,
// the fade-out of the files or playlist it fades out, and Go Next), which
// may sit in another cue than the one written.
bool cueListShows(int f) {
  return (f >= WBE_FLD_AUDIO_LEVELS && f <= WBE_FLD_HIDE_CUE) || f == WBE_FLD_FADE_OUT_TIME ||
         f == WBE_FLD_SUB_FADE_OUT || f == WBE_FLD_SFR_TIME || f == WBE_FLD_SFR_GO_NEXT;
}

void refreshAfterWriting(int f, const tyWritten& w) {
  if (w.bTree) redoCueListTree(nEditCuePtr > 0 ? aCue[nEditCuePtr].nNodeKey : grProd.nNodeKey);
  if (w.bRedisplay) displayCue(nEditCuePtr, nEditSubPtr);
  if (f == WBE_FLD_CUE_ENABLED) {
    setDelayHideInds();  // only an enabled cue's pictures wait for what follows them
    loadHotkeyArray();
    samAddRequest("WBE_applyBulkEdit", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
    // As for one cue switched in the cue panel: Go passes a cue switched
    // off, and the tool bar follows the cues standing by.
    setCueToGo(1, -1);
    WMN_updateToolBar();
  }
  if (cueListShows(f)) gbCallPopulateGrid = true;
  // The panels show start and fade times too, and nothing else refreshes the
  // panel of a cue that is not playing.
  gbCallLoadDispPanels = true;
}

}  // namespace

bool WBE_applyBulkEdit() {
  if (!getEnabled(gWBE.btnApply)) return true;
  const int f = grWBE.nField;
  if (f == WBE_FLD_CUE_ENABLED && !enablesAllowed()) return false;
  if (!plannedValuesTaken(f)) return false;
  setMouseCursorBusy();
  {
    // The control thread's pass walks the records written and relinked here,
    // and the editor's panel rows rebuilt after them (a playing list looks
    // up the row of its next file): all is changed under the cue list, as
    // the editor's own events change them.
    const LongLockHold longHold;
    CueListLock lock(kLockSiteApply);
    const int nGroup = preChangeProdL(1, Lang("WBE", "Window") + " " + guiGetGadgetText(gWBE.cboField), -5,
                                      JIX_UNDO_ACTION_BULK_EDIT);
    tyWritten w;
    for (const tyBulkEditRow& r : gaBulkEditRow)
      if (WBE_rowChanges(r)) writeRow(r, f, w);
    if (f == WBE_FLD_AUDIO_LEVELS)
      for (const tyBulkEditRow& r : gaBulkEditRow)
        if (WBE_rowChanges(r) && r.sRecType == "SUB") keepLevelChangeDevicesApart(r.nRecPtr);
    postChangeProdL(nGroup, 0);
    // As after the same change in the editor: what plays together, the cue to
    // go and the cues' derived flags follow the values written.
    setCuePtrs(0);
    refreshAfterWriting(f, w);
  }
  setMouseCursorNormal();
  return true;
}

void WBE_btnViewChanges_Click() {
  if (!pendingBoxesPass() || !requiredValueGiven(MB_ICONERROR)) return;
  const tyWBEGadgets& g = gWBE;
  if (grWBE.nField == WBE_FLD_AUDIO_LEVELS && !trimBlanks(guiGetGadgetText(g.txtNewValue)).empty() &&
      !trimBlanks(guiGetGadgetText(g.txtNewValue2)).empty()) {
    jixMessageRequester(Lang("WBE", "Window"), Lang("WBE", "ChangeOrNew"), MB_ICONERROR);
    guiSetActiveGadget(g.txtNewValue);
    return;
  }
  WBE_populateNewValuesForAllRows();
  WBE_setButtons();
}

void WBE_btnApply_Click() {
  if (!pendingBoxesPass() || !requiredValueGiven(MB_OK)) return;
  const int g = gWBE.grdBulkEdit;
  getGridRowInfo(g);
  const int nTop = guiCountGadgetItems(g) > 0 ? grGridRowInfo.nTopRow : -1;
  const int nBottom = guiCountGadgetItems(g) > 0 ? grGridRowInfo.nBottomRow : -1;
  if (!WBE_applyBulkEdit()) return;
  WBE_populateBulkEditScreen();
  const int nRows = guiCountGadgetItems(g);
  if (nBottom >= 0 && nBottom < nRows) guiListShowRow(g, nBottom);
  if (nTop >= 0 && nTop < nRows) guiListShowRow(g, nTop);
}

void WBE_btnOK_Click() {
  if (!pendingBoxesPass() || !requiredValueGiven(MB_OK)) return;
  if (WBE_applyBulkEdit()) WBE_Form_Unload();
}

bool WBE_txtNewValue_Validate() {
  if (grWBE.bFieldChanging || grWBE.bValidating) return true;
  grWBE.bValidating = true;
  const tyWBEGadgets& g = gWBE;
  const int f = grWBE.nField;
  const std::string sText = guiGetGadgetText(g.txtNewValue);
  const std::string sLabel = trimBlanks(guiGetGadgetText(g.lblNewValue));
  if (f == WBE_FLD_AUDIO_LEVELS) {
    if (!validateDbChangeField(sText, sLabel)) {
      grWBE.bValidating = false;
      return false;
    }
    if (!trimBlanks(sText).empty()) guiSetGadgetText(g.txtNewValue2, "");
  } else if (f == WBE_FLD_REL_START || f == WBE_FLD_FADE_IN_TIME || f == WBE_FLD_FADE_OUT_TIME ||
             f == WBE_FLD_SUB_FADE_IN || f == WBE_FLD_SUB_FADE_OUT || f == WBE_FLD_SFR_TIME) {
    if (!validateTimeField(sText, sLabel, false, false, 0, true)) {
      grWBE.bValidating = false;
      return false;
    }
    if (gsValidatedText != sText) guiSetGadgetText(g.txtNewValue, gsValidatedText);
  }
  WBE_populateNewValuesForAllRows();
  WBE_setButtons();
  grWBE.bValidating = false;
  return true;
}

bool WBE_txtNewValue2_Validate() {
  if (grWBE.bFieldChanging || grWBE.bValidating) return true;
  grWBE.bValidating = true;
  const tyWBEGadgets& g = gWBE;
  if (grWBE.nField == WBE_FLD_AUDIO_LEVELS) {
    const std::string sText = guiGetGadgetText(g.txtNewValue2);
    // A level below the floor is taken: the rows plan it capped at the floor.
    const std::string s = trimBlanks(sText);
    const bool bBelowFloor = validateNumberField(s) && std::strtod(s.c_str(), nullptr) < JIX_MIN_DB_LEVEL;
    if (!bBelowFloor && !validateDbField(sText, trimBlanks(guiGetGadgetText(g.lblNewValue2)))) {
      grWBE.bValidating = false;
      return false;
    }
    if (!trimBlanks(sText).empty()) guiSetGadgetText(g.txtNewValue, "");
  }
  WBE_populateNewValuesForAllRows();
  WBE_setButtons();
  grWBE.bValidating = false;
  return true;
}

void WBE_cboNewValue_Click() {
  jixGadgetToolTip(gWBE.cboNewValue, guiGetGadgetText(gWBE.cboNewValue));
  WBE_populateNewValuesForAllRows();
  WBE_setButtons();
}

void WBE_chkNewValue_Click() {
  WBE_populateNewValuesForAllRows();
  WBE_setButtons();
  guiSetActiveGadget(gWBE.txtDummy);
}
