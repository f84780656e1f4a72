// Reference checks before deleting, disabling, enabling or exporting cues,
// deleting a range of cues and deleting sub-cues, and the cue label change
// that carries a new label into every copy and reference. The checks only
// report; they change nothing.
#include <string>
#include <vector>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "model/CueListHandler.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmBulkEdit.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmImportCSV.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "mainwin/PaintAfterStart.h"
#include "mainwin/fmMain.h"
#include "model/RecordEdits.h"
#include "model/UndoRedo.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

bool isAutoStart(const tyCue& c) {
  return c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF;
}

// An auto-start cue at position "load" starts once the production is loaded
// and follows no cue, whatever label it still holds (a hand-edited file): that
// label neither blocks its cue's delete or disable nor its own enable, as it
// counts nowhere else either (the grid, the export, the production check).
constexpr int JIX_AUTOACT_POSN_LOAD = 4;

bool followsACue(const tyCue& c) { return isAutoStart(c) && c.nAutoActPosn != JIX_AUTOACT_POSN_LOAD; }

// A stop/fade/release row names a cue when its target kind is 12 ("sel").
constexpr int JIX_SFR_CUE_SEL = 12;

// The call, enable/disable and set-position targets are found by getCuePtr
// when they run, whatever their letter case, so they name the cue in any
// case here too: compared exactly, a target written "q5" (a hand-edited
// file) let Q5 be deleted and the sub-cue then found no cue. Go-to targets,
// level changes and stop rows find their cue by the exact label and keep
// the exact comparison.
bool subRefersToLabel(const tySub& s, const std::string& L) {
  const std::string U = upperCaseText(L);
  const auto names = [&U](const std::string& sTarget) { return upperCaseText(sTarget) == U; };
  if (s.bSubTypeQ && names(s.sCallCue)) return true;
  if (s.bSubTypeG && s.sGoToCue == L) return true;
  if (s.bSubTypeJ)
    for (const tyEDCueItem& r : s.aEDCueItem)
      if (names(r.sEDCueFirst) || names(r.sEDCueLast)) return true;
  if (s.bSubTypeL && s.sLCCue == L) return true;
  if (s.bSubTypeS)
    for (int r = 0; r < JIX_MAX_SFR; r++)
      if (s.nSFRCueType[r] == JIX_SFR_CUE_SEL && s.sSFRCue[r] == L) return true;
  if (s.bSubTypeT && names(s.sSetPosCue)) return true;
  return false;
}

// The cues a cue's own sub-cues point at, in chain order; -1 for a target not
// found.
std::vector<int> targetCuesOf(int pCuePtr) {
  std::vector<int> a;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (!s.bExists) continue;
    if (s.bSubTypeG) a.push_back(getCuePtr(s.sGoToCue));
    if (s.bSubTypeJ) {
      for (const tyEDCueItem& r : s.aEDCueItem) {
        if (!r.sEDCueFirst.empty()) a.push_back(getCuePtr(r.sEDCueFirst));
        if (!r.sEDCueLast.empty()) a.push_back(getCuePtr(r.sEDCueLast));
      }
    }
    if (s.bSubTypeQ) a.push_back(getCuePtr(s.sCallCue));
    if (s.bSubTypeT) a.push_back(getCuePtr(s.sSetPosCue));
    if (s.bSubTypeL) a.push_back(s.nLCCuePtr);
    if (s.bSubTypeS)
      for (int r = 0; r < JIX_MAX_SFR; r++)
        if (s.nSFRCueType[r] == JIX_SFR_CUE_SEL && !s.sSFRCue[r].empty())
          a.push_back(s.nSFRCuePtr[r]);
  }
  return a;
}

void showEditorWarning(const std::string& sText) {
  jixMessageRequester(Lang("Common", "JIXEditor"), sText, MB_ICONWARNING);
}

// The label of the first cue outside nFirst..nLast that refers to label L,
// auto-start cues first, then sub-cues in array order; empty when none does.
// With bDisabling only an enabled cue counts.
template <class Enabled>
std::string referrerOutside(const std::string& L, int nFirst, int nLast, bool bDisabling, Enabled enabled) {
  const auto outside = [nFirst, nLast](int i) { return i < nFirst || i > nLast; };
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (outside(i) && followsACue(c) && c.nAutoActCueSelType == 0 && c.sAutoActCue == L &&
        (!bDisabling || enabled(i)))
      return c.sCue;
  }
  for (int j = 1; j <= gnLastSub; j++) {
    const tySub& s = aSub[j];
    if (!s.bExists || !outside(s.nCueIndex)) continue;
    if (subRefersToLabel(s, L) && (!bDisabling || (s.nCueIndex > 0 && enabled(s.nCueIndex)))) return s.sCue;
  }
  return "";
}

}  // namespace

bool checkDelCueRI(int pCuePtr, const std::string& sPrefix, int nMode, bool bBulkEdit) {
  const std::string L = aCue[pCuePtr].sCue;
  auto enabled = [bBulkEdit](int i) {
    return bBulkEdit ? WBE_getNewEnabledForCue(aCue[i].sCue) != 0 : aCue[i].bEnabled;
  };
  std::string R;

  if (nMode == 0 || nMode == 1) {
    R = referrerOutside(L, pCuePtr, pCuePtr, nMode == 1, enabled);
  } else {
    const tyCue& c = aCue[pCuePtr];
    // A cue that follows the previous cue follows the enabled cue before
    // it, found again once it is enabled; its label field keeps only the
    // last one found, which after a move may be a cue that now comes after
    // it. It is refused only when every cue before it is disabled, and
    // names the one it last followed when that is still before it.
    if (followsACue(c) && c.nAutoActCueSelType == 1) {
      bool bEnabledBefore = false;
      for (int i = pCuePtr - 1; i >= 1 && !bEnabledBefore; i--) bEnabledBefore = enabled(i);
      if (!bEnabledBefore && pCuePtr > 1) {
        const int nLast = getCuePtr(c.sAutoActCue);
        R = aCue[nLast > 0 && nLast < pCuePtr ? nLast : pCuePtr - 1].sCue;
      }
    }
    if (followsACue(c) && c.nAutoActCueSelType != 1) {
      for (int i = 1; i <= gnLastCue && R.empty(); i++)
        if (i != pCuePtr && aCue[i].sCue == c.sAutoActCue && !enabled(i)) R = aCue[i].sCue;
    }
    // The cue itself is passed over, as in the auto-start step: it is the
    // one being enabled, and taken as a finding it would end the walk before
    // a disabled cue that a later sub-cue of it names.
    for (int i2 : targetCuesOf(pCuePtr)) {
      if (!R.empty()) break;
      if (i2 > 0 && i2 <= gnLastCue && i2 != pCuePtr && !enabled(i2)) R = aCue[i2].sCue;
    }
  }

  if (R.empty() || R == L) return true;
  const char* sKey = nMode == 0 ? "ReferredToByCue" : nMode == 1 ? "ReferredToByCueEn" : "RefersToCueDi";
  showEditorWarning(sPrefix + " " + LangWithParams("Errors", sKey, R));
  return false;
}

bool checkDelCueRangeRI(int pFirstCuePtr, int pLastCuePtr) {
  for (int i = pFirstCuePtr; i <= pLastCuePtr; i++) {
    const std::string& L = aCue[i].sCue;
    const std::string R = referrerOutside(L, pFirstCuePtr, pLastCuePtr, false, [](int) { return true; });
    if (R.empty() || R == L) continue;
    showEditorWarning(LangWithParams("Errors", "CannotDeleteCue3", L) + " " +
                      LangWithParams("Errors", "ReferredToByCue", R));
    return false;
  }
  return true;
}

bool checkDelSubRI(int pSubPtr) {
  const tySub& d = aSub[pSubPtr];
  const std::string& L = d.sCue;
  const int N = d.nSubNo;
  for (int j = 1; j <= gnLastSub; j++) {
    if (j == pSubPtr) continue;
    const tySub& s = aSub[j];
    if (!s.bExists) continue;
    bool bRefers = s.bSubTypeL && s.sLCCue == L && s.nLCSubNo == N;
    if (s.bSubTypeS)
      for (int r = 0; r < JIX_MAX_SFR; r++)
        if (s.nSFRCueType[r] == JIX_SFR_CUE_SEL && s.sSFRCue[r] == L && s.nSFRSubNo[r] == N)
          bRefers = true;
    if (bRefers) {
      showEditorWarning(LangWithParams("Errors", "CannotDeleteSub", d.sSubLabel, s.sSubLabel));
      return false;
    }
  }
  return true;
}

bool checkExportCueRI(int pCuePtr) {
  for (int i2 : targetCuesOf(pCuePtr)) {
    if (i2 < 0 || i2 > gnLastCue || WEX_isCueChecked(i2)) continue;
    showEditorWarning(
        LangWithParams("Errors", "CannotExportCue", aCue[pCuePtr].sCue, aCue[i2].sCue));
    return false;
  }
  return true;
}

namespace {

// One label field of a cue, sub-cue or item, changed with or without undo.
struct tyLabelChange {
  std::string sOldUpper;
  std::string sNew;
  bool bUndo;
  std::string sUndoOldValue;
  std::string sUndoDescr;

  bool matches(const std::string& s) const { return upperCaseText(s) == sOldUpper; }

  // Assigns the new label; with undo, bracketed by the record's recorders.
  // True when the field named the old label.
  template <class Pre, class Post>
  bool change(std::string& rField, Pre pre, Post post) const {
    if (!matches(rField)) return false;
    int32_t h = bUndo ? pre() : 0;
    rField = sNew;
    if (bUndo) post(h);
    return true;
  }

  bool cueField(int i, std::string& rField) const {
    return change(
        rField, [&] { return preChangeCueS(sUndoOldValue, sUndoDescr, i, JIX_UNDO_ACTION_CHANGE, -1, 0x0C); },
        [&](int32_t h) { postChangeCueS(h, sNew, i, -1, ""); });
  }

  bool subField(int j, std::string& rField, int nIndex) const {
    return change(
        rField,
        [&] { return preChangeSubS(sUndoOldValue, sUndoDescr, j, JIX_UNDO_ACTION_CHANGE, nIndex, 0x14); },
        [&](int32_t h) { postChangeSubS(h, sNew, j, nIndex, ""); });
  }

  // A default description names its target by label: the sub-cue's, and
  // the cue's taken from its first sub-cue, are made again, each change
  // within undo items of its own when the label change is recorded.
  void defaultDescriptions(int i, int j) const {
    tySub& s = aSub[j];
    const std::string sOldSub = s.sSubDescr;
    setDefaultSubDescr(j, false);
    if (s.sSubDescr != sOldSub) {
      const std::string sNewSub = s.sSubDescr;
      s.sSubDescr = sOldSub;
      const int32_t h = bUndo ? preChangeSubS(sOldSub, sUndoDescr, j, JIX_UNDO_ACTION_CHANGE, -1, 0x14) : 0;
      setDefaultSubDescr(j, true);
      if (bUndo) postChangeSubS(h, sNewSub, j, -1, "");
    }
    tyCue& c = aCue[i];
    if (!c.bDefaultDescr || c.nFirstSubIndex != j || s.sSubDescr.empty() || c.sDescr == s.sSubDescr) return;
    const int32_t h = bUndo ? preChangeCueS(c.sDescr, sUndoDescr, i, JIX_UNDO_ACTION_CHANGE, -1, 0x0C) : 0;
    setDefaultCueDescr(i, j);
    if (bUndo) postChangeCueS(h, c.sDescr, i, -1, "");
  }

  bool audField(int k, std::string& rField) const {
    return change(
        rField, [&] { return preChangeAudS(rField, sUndoDescr, k, JIX_UNDO_ACTION_CHANGE, -1, 0); },
        [&](int32_t h) { postChangeAudS(h, sNew, k, -1, ""); });
  }
};

}  // namespace

void changeCueLabel(const std::string& sOldLabel, const std::string& sNewLabel, bool bUndo,
                    const std::string& sUndoOldValue, const std::string& sUndoDescr) {
  noteRecordEdited();
  if (trimBlanks(sOldLabel).empty()) return;
  const tyLabelChange x{upperCaseText(sOldLabel), sNewLabel, bUndo, sUndoOldValue, sUndoDescr};
  // The cue list rows and display panels of the cues changed show them as
  // they are now: the cue's own, with the label on every sub-cue's panel,
  // and those that follow it or name it in a description.
  std::vector<int> aCuesChanged;
  const tyPaintAfterStart paintOnce;
  for (int i = 1; i <= gnLastCue; i++) {
    bool bCueChanged = x.cueField(i, aCue[i].sAutoActCue);
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      bCueChanged |= x.subField(j, s.sCue, -1);
      bool bTarget = false;  // a target of the sub-cue was relabelled
      if (s.bSubTypeG) bTarget |= x.subField(j, s.sGoToCue, -1);
      if (s.bSubTypeJ) {
        for (int r = 0; r < JIX_MAX_EDCUEITEM; r++) {
          bTarget |= x.subField(j, s.aEDCueItem[r].sEDCueFirst, r);
          bTarget |= x.subField(j, s.aEDCueItem[r].sEDCueLast, r);
        }
      }
      if (s.bSubTypeL) bTarget |= x.subField(j, s.sLCCue, -1);
      if (s.bSubTypeQ) bTarget |= x.subField(j, s.sCallCue, -1);
      if (s.bSubTypeS)
        for (int r = 0; r < JIX_MAX_SFR; r++) bTarget |= x.subField(j, s.sSFRCue[r], r);
      if (s.bSubTypeT) bTarget |= x.subField(j, s.sSetPosCue, -1);
      if (bTarget) x.defaultDescriptions(i, j);
      bCueChanged |= bTarget;
      if (s.bSubTypeHasAuds)
        for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) bCueChanged |= x.audField(k, aAud[k].sCue);
    }
    if (bCueChanged) aCuesChanged.push_back(i);
  }
  for (int i : aCuesChanged) {
    // The sub-cues' and items' own labels, built from their cue's, which
    // messages, the tree and the logs name them by.
    setLabels(i);
    loadGridRow(i);
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) reloadDispPanelForSub(j);
  }
  // The Save Settings menus name the cues they list by label, as the
  // Standby Go button names the cue standing by.
  if (followSaveSettingsToCues()) buildSaveSettingsMenu();
  WMN_followStandbyCueLabel();
}
