// The level change panel's levels, pans and durations: the rows' sliders and
// fields stored under undo, absolute and relative changes converted into
// each other, the same-level and same-duration rules, reset, the adjust-all
// shortcuts from a kept base, and the levels heard at once while the test
// plays at the required level and pan.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQL.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "prodfile/CueFileHandler.h"
#include "platform/gui/Gui.h"
#include "playback/CuePlay.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQL_DEVS;

bool shownL() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeL && bQLCreated; }
tySub& edited() { return aSub[nEditSubPtr]; }
bool relative(const tySub& L) { return L.nLCAbsRel == 1; }
bool active(int nState) { return nState >= JIX_CUE_STATE_FADING_IN && nState <= JIX_CUE_STATE_FADING_OUT; }

int firstIncluded(const tySub& L) {
  for (int n = 0; n < kRows; n++)
    if (L.bLCInclude[n]) return n;
  return -1;
}

// Whether the target plays on row n: an item or a sub-cue holding that device.
bool targetPlaysOn(const tySub& L, int n) { return !trimBlanks(L.sLCLogicalDev[n]).empty(); }

// The highest row the target plays on, -1 none.
int lastDevNo(const tySub& L) {
  for (int n = kRows - 1; n >= 0; n--)
    if (targetPlaysOn(L, n)) return n;
  return -1;
}

float clampGain(float f) {
  if (f < JIX_SILENCE_LEVEL) return 0.0f;
  return std::min(f, gfMaxLevel);
}

void setSliderIfElsewhere(int nSlider, int nValue) {
  if (Sld_GetValue(nSlider) != nValue) Sld_SetValue(nSlider, nValue, 1);
}

// The dB of a relative change as the show plays it: the number its text
// starts with, so that an emptied field is no change, as its gain and the
// "+0.0" its row shows have it.
float changeDB(const std::string& sChange) { return static_cast<float>(dbTextValue(sChange)); }

// The level text a row shows: a relative change as the change it plays.
std::string levelText(const tySub& L, int n) {
  return relative(L) ? WQL_relChangeText(L.sLCReqdDBLevel[n]) : WQL_absLevelText(L.fLCReqdLevel[n]);
}

void focusDummy() { guiSetActiveGadget(gWQL.txtDummy); }

// The target item while it plays, -1 otherwise: for a video or playlist the
// file now playing, which after the first has ended is a later one.
int playingTargetItem() {
  const int k = WQL_heldItem();
  if (k <= 0 || k >= static_cast<int>(aAud.size())) return -1;
  return active(aAud[k].nAudState) ? k : -1;
}

}  // namespace

// A change of -80 (heard from a level above 0 dB) reads as -80.0, not -75.0.
std::string WQL_relChangeText(const std::string& sChange) { return relDBLevelToString(changeDB(sChange)); }

std::string WQL_absLevelText(float fLevel) { return levelToDBString(fLevel, false, true); }

float WQL_trimFactor(int n) {
  const tySub& L = edited();
  if ((L.bLCTargetIsF || L.bLCTargetIsI) && L.nLCAudPtr > 0) return aAud[L.nLCAudPtr].fTrimFactor[n];
  if ((L.bLCTargetIsA || L.bLCTargetIsP) && L.nLCSubPtr > 0) return aSub[L.nLCSubPtr].fPLTrimFactor[n];
  return 1.0f;
}

bool WQL_rowOffersPan(int n) {
  const tySub& L = edited();
  if (L.bLCTargetIsA) return true;
  return getNrOfOutputChansForLogicalDev(L.sLCLogicalDev[n]) == 2;
}

void WQL_fcLCAbsRel() {
  assertThreadProc(JIX_THREAD_MAIN, "WQL_fcLCAbsRel");
  if (!shownL()) return;
  const bool bRel = relative(edited());
  setVisible(gWQL.lblReqdNewLevel, bRel ? 0 : 1);
  setVisible(gWQL.lblDb, bRel ? 0 : 1);
  setVisible(gWQL.lblReqdDBChange, bRel ? 1 : 0);
  // Absolute: the level box just right of its slider; relative: where the
  // slider stands, with the actual level beside it.
  const int xRel = guiGadgetX(gWQL.txtLCTrim[0]) + guiGadgetWidth(gWQL.txtLCTrim[0]) + 4;
  const int nSliderWidth = static_cast<int>(std::nearbyint(133 * _ScaleDPI_X_));
  const int x = bRel ? xRel : xRel + nSliderWidth;
  if (guiGadgetX(gWQL.txtLCDBLevel[0]) != x)
    for (int n = 0; n < kRows; n++) {
      guiResizeGadget(gWQL.txtLCDBLevel[n], x, GUI_KEEP, GUI_KEEP, GUI_KEEP);
      if (bRel)
        guiResizeGadget(gWQL.txtLCDBActualLevel[n], x + guiGadgetWidth(gWQL.txtLCDBLevel[n]), GUI_KEEP, GUI_KEEP,
                        GUI_KEEP);
    }
  if (!gbInDisplaySub) displayDevL();
}

std::string WQL_levelsUndoValue(const tySub& L, int nChoice) {
  std::string s = std::to_string(nChoice);
  for (int n = 0; n < kRows; n++)
    s += "\n" + L.sLCReqdDBLevel[n] + " " + std::to_string(L.fLCReqdLevel[n]) + " " + std::to_string(L.fLCReqdPan[n]);
  return s;
}

void WQL_fcLCSameLevel() {
  if (!shownL()) return;
  tySub& L = edited();
  const int f = firstIncluded(L);
  if (L.bLCSameLevel && f >= 0)
    for (int n = 0; n < kRows; n++) {
      L.sLCReqdDBLevel[n] = L.sLCReqdDBLevel[f];
      L.fLCReqdPan[n] = L.fLCReqdPan[f];
      L.fLCReqdLevel[n] = dbStringToLevel(L.sLCReqdDBLevel[f]);
    }
  const bool bRel = relative(L);
  for (int n = 0; n < kRows; n++) {
    const bool bEditable = L.bLCInclude[n] && (!L.bLCSameLevel || n == f);
    const float fTrim = WQL_trimFactor(n);
    const int nLevel = gWQL.sldLCLevel[n], nPan = gWQL.sldLCPan[n];
    if (bRel) {
      Sld_SetEnabled(nLevel, 0);
    } else {
      setSliderIfElsewhere(nLevel, levelToSliderValue(L.fLCReqdLevel[n], fTrim));
      Sld_Let_BaseVal(nLevel, levelToSliderValue(L.fLCInitBVLevel[n], fTrim));
      Sld_SetEnabled(nLevel, bEditable ? 1 : 0);
    }
    guiSetGadgetText(gWQL.txtLCDBLevel[n], levelText(L, n));
    setEnabled(gWQL.txtLCDBLevel[n], bEditable ? 1 : 0, 1);
    setSliderIfElsewhere(nPan, panToSliderValue(L.fLCReqdPan[n]));
    Sld_Let_BaseVal(nPan, panToSliderValue(L.fLCInitPan[n]));
    guiSetGadgetText(gWQL.txtLCPan[n], std::to_string(Sld_GetValue(nPan)));
    if (WQL_rowOffersPan(n)) {
      Sld_SetEnabled(nPan, bEditable ? 1 : 0);
      setEnabled(gWQL.txtLCPan[n], bEditable ? 1 : 0, 1);
      setEnabled(gWQL.btnLCCenter[n], bEditable && L.fLCReqdPan[n] != 0.0f ? 1 : 0);
    } else {
      Sld_SetEnabled(nPan, 0);
      setEnabled(gWQL.txtLCPan[n], 0, 1);
      setEnabled(gWQL.btnLCCenter[n], 0);
    }
  }
  rWQL.bLevelsChanged = true;
}

void WQL_fcLCSameTime() {
  if (!shownL()) return;
  tySub& L = edited();
  const int f = firstIncluded(L);
  for (int n = 0; n < kRows; n++) {
    const int g = gWQL.txtLCTime[n];
    if (L.bLCSameTime) {
      setEnabled(g, n == f ? 1 : 0);
      if (n != f && f >= 0 && L.nLCTime[n] != L.nLCTime[f]) {
        L.nLCTime[n] = L.nLCTime[f];
        guiSetGadgetText(g, L.nLCTime[n] >= 0 ? timeToStringT(L.nLCTime[n]) : "");
      }
    } else {
      setEnabled(g, L.bLCInclude[n] ? 1 : 0);
    }
    setTextBoxBackColor(g);
  }
}

void WQL_fcTxtLCTimes() {
  if (!shownL()) return;
  tySub& L = edited();
  setDerivedSubFields(nEditSubPtr, true);
  const int g = gWQL.sldLCProgress;
  const int nMax = L.nLCMaxTime > 0 ? L.nLCMaxTime : 1000;
  if (Sld_GetMax(g) != nMax) Sld_Let_max(g, nMax);
  Sld_SetVisible(g, L.nLCMaxTime > 0 ? 1 : 0);
  Sld_SetEnabled(g, 0);
  // The cue list's length column shows the longest time the change runs.
  loadGridRow(nEditCuePtr);
}

// In a show the target leaves out each device stored at silence that no
// change raises: one raised here must be open before the target plays, and
// one no longer raised is let go.
void WQL_refreshTargetDevices(int nTargetSub) {
  if (nTargetSub <= 0 || nTargetSub > gnLastSub || !aSub[nTargetSub].bExists) return;
  for (int k = aSub[nTargetSub].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) refreshIgnoredDevsOfIdleItem(k);
}

// The cue's display panel shows the levels and pans the change goes to, and
// the target takes the devices the change now raises.
void WQL_levelsChanged() {
  if (shownL()) WQL_refreshTargetDevices(edited().nLCSubPtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

void WQL_fcSldLCLevel(int n) {
  if (!shownL() || n < 0 || n >= kRows) return;
  tySub& L = edited();
  if (!L.bLCInclude[n] || gbInDisplaySub) return;
  const int h = preChangeSubS(L.sLCReqdDBLevel[n], rWQL.sLevelFieldName, -5, JIX_UNDO_ACTION_CHANGE, n);
  const float fLevel = levelAsShown(sliderValueToLevel(Sld_GetValue(gWQL.sldLCLevel[n]), WQL_trimFactor(n)));
  L.fLCReqdLevel[n] = fLevel;
  L.sLCReqdDBLevel[n] = levelToDBString(fLevel);
  guiSetGadgetText(gWQL.txtLCDBLevel[n], WQL_absLevelText(fLevel));
  editSetDisplayButtonsL();
  WQL_levelsChanged();
  postChangeSubS(h, L.sLCReqdDBLevel[n], -5, n);
}

void WQL_fcSldLCPan(int n) {
  if (!shownL() || n < 0 || n >= kRows) return;
  tySub& L = edited();
  const int nPan = gWQL.sldLCPan[n];
  int h = -1;
  if (!gbInDisplaySub) {
    h = preChangeSubF(L.fLCReqdPan[n], rWQL.sPanFieldName, -5, JIX_UNDO_ACTION_CHANGE, n);
    L.fLCReqdPan[n] = sliderValueToPan(Sld_GetValue(nPan));
    guiSetGadgetText(gWQL.txtLCPan[n], std::to_string(Sld_GetValue(nPan)));
  }
  setEnabled(gWQL.btnLCCenter[n], L.fLCReqdPan[n] != 0.0f && L.bLCInclude[n] && Sld_GetEnabled(nPan) ? 1 : 0);
  if (gbInDisplaySub) return;
  editSetDisplayButtonsL();
  WQL_levelsChanged();
  postChangeSubF(h, L.fLCReqdPan[n], -5, n);
}

void WQL_fcTxtLCDBLevel(int n) {
  const tySub& L = edited();
  if (relative(L)) return;
  setSliderIfElsewhere(gWQL.sldLCLevel[n], levelToSliderValue(L.fLCReqdLevel[n], WQL_trimFactor(n)));
}

void WQL_fcTxtLCPan(int n) {
  const tySub& L = edited();
  setSliderIfElsewhere(gWQL.sldLCPan[n], panToSliderValue(L.fLCReqdPan[n]));
  setEnabled(gWQL.btnLCCenter[n], L.fLCReqdPan[n] != 0.0f ? 1 : 0);
}

void WQL_btnLCCenter_Click(int n) {
  if (!shownL()) return;
  Sld_SetValue(gWQL.sldLCPan[n], 500, 1);
  WQL_fcSldLCPan(n);
  WQL_fcLCSameLevel();
  editSetDisplayButtonsL();
  focusDummy();
}

void WQL_cboAbsRel_Click() {
  if (!shownL() || gbInDisplaySub) return;
  tySub& L = edited();
  const int nNew = static_cast<int>(getCurrentItemData(gWQL.cboAbsRel, 0));
  if (nNew == L.nLCAbsRel) return;
  const int h = preChangeSubS(WQL_levelsUndoValue(L, L.nLCAbsRel), fieldCaption(gWQL.lblAbsRel));
  L.nLCAbsRel = nNew;
  for (int n = 0; n < kRows; n++) {
    // A row left out is converted too: put back in later, it must hold a
    // value of the new kind, not an absolute level read as a change.
    if (!targetPlaysOn(L, n)) continue;
    const float fBase = levelToDBSingle(L.fLCInitBVLevel[n]);
    if (nNew == 1) {
      const float fChange = levelToDBSingle(L.fLCReqdLevel[n]) - fBase;
      const float fGain = dbSingleToLevel(fChange);
      // The text is what the show plays, so a row is left alone only when
      // both forms stay: from a full level, silence has the same zero gain
      // as its change, but "-INF" read as a change is no change at all.
      const std::string sChange = relDBLevelToString(fChange);
      if (fGain == L.fLCReqdLevel[n] && sChange == L.sLCReqdDBLevel[n]) continue;
      L.fLCReqdLevel[n] = fGain;
      L.sLCReqdDBLevel[n] = sChange;
    } else {
      const float fGain = clampGain(dbSingleToLevel(fBase + changeDB(L.sLCReqdDBLevel[n])));
      if (fGain == L.fLCReqdLevel[n] && levelToDBString(fGain) == L.sLCReqdDBLevel[n]) continue;
      L.fLCReqdLevel[n] = fGain;
      L.sLCReqdDBLevel[n] = levelToDBString(fGain);
      // An absolute level always sits on a slider position.
      Sld_SetValue(gWQL.sldLCLevel[n], levelToSliderValue(fGain, WQL_trimFactor(n)), 1);
      WQL_fcSldLCLevel(n);
    }
  }
  WQL_fcLCAbsRel();
  WQL_fcLCSameLevel();
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
  postChangeSubS(h, WQL_levelsUndoValue(L, nNew));
  rWQL.bLevelsChanged = true;
  gnNewLCAbsRel = nNew;
  WQL_DisplayOrHidePlayAtReqdLvlAndPan();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  focusDummy();
}

void WQL_chkLCInclude_Click(int n) {
  if (!shownL() || gbInDisplaySub) return;
  tySub& L = edited();
  const bool bNew = getOwnState(gWQL.chkLCInclude[n]) != 0;
  if (bNew == L.bLCInclude[n]) return;
  // Judged with the level and pan it resets: a row taken out and put back in
  // has gone back to no change, a change all the same.
  const auto undoValue = [&L, n] {
    return std::to_string(L.bLCInclude[n] ? 1 : 0) + "\n" + L.sLCReqdDBLevel[n] + "\n" +
           std::to_string(L.fLCReqdLevel[n]) + "\n" + std::to_string(L.fLCReqdPan[n]);
  };
  const int h = preChangeSubS(undoValue(), fieldCaption(gWQL.lblLCInclude), -5, JIX_UNDO_ACTION_CHANGE, n);
  L.bLCInclude[n] = bNew;
  // A row taken out goes back to no change. A row put back in takes the no
  // change it showed while left out: a saved production keeps no level for
  // a row left out, which reads back as silence. With the same level for
  // all, the row carries the shared level instead.
  if ((!bNew || !L.bLCSameLevel) && targetPlaysOn(L, n)) {
    if (relative(L)) {
      // A row's no change may be stored as "-INF" (a row never given a
      // level), which plays as no change but is not the text shown.
      if (L.fLCReqdLevel[n] != 1.0f || L.sLCReqdDBLevel[n] != "+0.0" || L.fLCReqdPan[n] != L.fLCInitPan[n]) {
        L.sLCReqdDBLevel[n] = "+0.0";
        L.fLCReqdLevel[n] = 1.0f;
        L.fLCReqdPan[n] = L.fLCInitPan[n];
      }
    } else if (L.fLCReqdLevel[n] != L.fLCInitBVLevel[n] || L.fLCReqdPan[n] != L.fLCInitPan[n]) {
      L.fLCReqdLevel[n] = L.fLCInitBVLevel[n];
      L.sLCReqdDBLevel[n] = levelToDBString(L.fLCInitBVLevel[n]);
      L.fLCReqdPan[n] = L.fLCInitPan[n];
    }
  }
  setDerivedSubFields(nEditSubPtr, true);
  displayDevL();
  WQL_fcTxtLCTimes();
  postChangeSubS(h, undoValue(), -5, n);
  rWQL.bLevelsChanged = true;
  WQL_levelsChanged();
}

void WQL_cmdLCReset_Click() {
  if (!shownL()) return;
  tySub& L = edited();
  const int h = preChangeSubL(0, guiGetGadgetText(gWQL.cmdLCReset));
  for (int n = 0; n < kRows; n++) {
    if (!targetPlaysOn(L, n)) continue;
    if (relative(L)) {
      if (L.fLCReqdLevel[n] != 1.0f) {
        L.sLCReqdDBLevel[n] = "+0.0";
        L.fLCReqdLevel[n] = 1.0f;
        guiSetGadgetText(gWQL.txtLCDBLevel[n], "+0.0");
      }
    } else if (L.fLCInitBVLevel[n] != L.fLCReqdLevel[n]) {
      // The text goes with the gain: the slider's store below skips a row
      // left out, which would otherwise keep its old text for the file.
      L.fLCReqdLevel[n] = L.fLCInitBVLevel[n];
      L.sLCReqdDBLevel[n] = levelToDBString(L.fLCInitBVLevel[n]);
      Sld_SetValue(gWQL.sldLCLevel[n], levelToSliderValue(L.fLCInitBVLevel[n], WQL_trimFactor(n)), 1);
      WQL_fcSldLCLevel(n);
    }
    if (L.fLCInitPan[n] != L.fLCReqdPan[n]) {
      L.fLCReqdPan[n] = L.fLCInitPan[n];
      Sld_SetValue(gWQL.sldLCPan[n], panToSliderValue(L.fLCInitPan[n]), 1);
      WQL_fcSldLCPan(n);
    }
  }
  WQL_fcLCSameLevel();
  rWQL.bLevelsChanged = true;
  postChangeSubL(h, 1);
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  editSetDisplayButtonsL();
  WQL_levelsChanged();
  focusDummy();
}

void WQL_adjustAllLevels(int nStep) {
  if (!shownL()) return;
  tySub& L = edited();
  if (rWQL.bLevelsChanged) {
    // An absolute level's base is the level its text plays at: silence is
    // -75 dB and never moves, an emptied field 0 dB, as its gain and row have it.
    for (int n = 0; n < kRows; n++)
      rWQL.fBaseDB[n] = relative(L) ? changeDB(L.sLCReqdDBLevel[n])
                                    : levelToDBSingle(dbStringToLevel(L.sLCReqdDBLevel[n]));
    rWQL.nAdjustSteps = 0;
    rWQL.bLevelsChanged = false;
  }
  rWQL.nAdjustSteps += nStep;
  const float fShift = static_cast<float>(valText(grGeneralOptions.sDBIncrement)) * static_cast<float>(rWQL.nAdjustSteps);
  const int h = preChangeSubL(0, rWQL.sLevelFieldName + "s");
  bool bChanged = false;
  for (int n = 0; n < kRows; n++) {
    if (!L.bLCInclude[n] || rWQL.fBaseDB[n] <= JIX_MIN_DB_LEVEL) continue;
    const float fDB = rWQL.fBaseDB[n] + fShift;
    if (relative(L)) {
      const std::string sNew = relDBLevelToString(fDB);
      bChanged = bChanged || sNew != L.sLCReqdDBLevel[n];
      L.sLCReqdDBLevel[n] = sNew;
      // The change's gain factor goes with its text: reset, taking the row
      // out and the test buttons read the factor.
      L.fLCReqdLevel[n] = dbStringToLevel(sNew);
      guiSetGadgetText(gWQL.txtLCDBLevel[n], sNew);
    } else {
      const float fGain = clampGain(dbSingleToLevel(fDB));
      if (fGain == L.fLCReqdLevel[n]) continue;
      L.fLCReqdLevel[n] = L.fLCNewLevel[n] = fGain;
      if (L.nSubState < JIX_CUE_STATE_COUNTDOWN_TO_START || L.nSubState > JIX_CUE_STATE_STANDBY)
        Sld_SetValue(gWQL.sldLCLevel[n], levelToSliderValue(fGain, WQL_trimFactor(n)), 1);
      L.sLCReqdDBLevel[n] = levelToDBString(fGain);
      guiSetGadgetText(gWQL.txtLCDBLevel[n], WQL_absLevelText(fGain));
      bChanged = true;
    }
    WQL_setManualOverrideIfReqd(n, JIX_WQL_OVERRIDE_LEVEL);
  }
  WQL_adjustPlayingLevelsIfReqd();
  editSetDisplayButtonsL();
  if (bChanged) WQL_levelsChanged();
  postChangeSubL(h, bChanged ? 1 : 0);
}

void WQL_setManualOverrideIfReqd(int n, int nKind) {
  if (!shownL() || playingTargetItem() < 0) return;
  for (int d = n < 0 ? 0 : n; d <= (n < 0 ? kRows - 1 : n); d++)
    (nKind == JIX_WQL_OVERRIDE_PAN ? rWQL.bPanOverride : rWQL.bLevelOverride)[d] = true;
}

void WQL_clearManualOverrides() {
  std::fill(std::begin(rWQL.bLevelOverride), std::end(rWQL.bLevelOverride), false);
  std::fill(std::begin(rWQL.bPanOverride), std::end(rWQL.bPanOverride), false);
}

void WQL_adjustPlayingLevelsIfReqd() {
  if (!shownL() || !grEditorOptions.bLCPlayAtReqdLvlAndPan) return;
  const tySub& L = edited();
  const int k = playingTargetItem();
  if (k < 0) return;
  const tyAud& a = aAud[k];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < kRows; d++) {
    if (!L.bLCInclude[d]) continue;
    float fLevel = L.fLCReqdLevel[d];
    if (relative(L))
      fLevel = clampGain(dbSingleToLevel(levelToDBSingle(L.fLCInitBVLevel[d]) + changeDB(L.sLCReqdDBLevel[d])));
    // A video's or playlist's level is its sub-cue's; its items play their
    // relative shares of it, the later ones when they start.
    if ((L.bLCTargetIsA || L.bLCTargetIsP) && L.nLCSubPtr > 0) {
      setListLevelNow(L.nLCSubPtr, d, fLevel, L.fLCReqdPan[d]);
      fLevel *= a.fRelLevel / 100.0f;
    }
    setLevelsAny(k, d, fLevel, L.fLCReqdPan[d], -1, 0);
  }
  if (relative(L)) WQL_displayDBActualLevelsIfReqd();
}

void WQL_displayDBActualLevelsIfReqd() {
  if (!shownL()) return;
  const tySub& L = edited();
  bool bAny = false;
  const int k = WQL_heldItem();
  if (grEditorOptions.bLCPlayAtReqdLvlAndPan && relative(L) && k > 0) {
    const tyAud& a = aAud[k];
    const float fMaxDB = levelToDBSingle(gfMaxLevel);
    for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < kRows; d++) {
      if (!L.bLCInclude[d]) continue;
      bAny = true;
      const int g = gWQL.txtLCDBActualLevel[d];
      if (!active(a.nAudState)) {
        setVisible(g, 0);
        continue;
      }
      const float fDB = levelToDBSingle(L.fLCInitBVLevel[d]) + changeDB(L.sLCReqdDBLevel[d]);
      std::string sText;
      if (fDB > fMaxDB) sText = "=[" + relDBLevelToString(fMaxDB) + "]";
      else if (fDB < JIX_MIN_DB_LEVEL) sText = "=[-INF]";
      else sText = "= " + relDBLevelToString(fDB);
      guiSetGadgetText(g, sText);
      setVisible(g, 1);
    }
  }
  if (!bAny)
    for (int d = 0; d < kRows; d++) setVisible(gWQL.txtLCDBActualLevel[d], 0);
}

bool WQL_checkLCStartAt() {
  if (!shownL()) return true;
  const tySub& L = edited();
  const int k = WQL_testItem();
  if (k <= 0 || aAud[k].bAudTypeI) return true;
  // The test starts this far into the item it plays, which begins at its
  // own start: the length that counts is its play length, not the file's.
  const tyAud& a = aAud[k];
  if (L.nLCStartAt < a.nCueDuration || a.nCueDuration <= 0) return true;
  jixMessageRequester(Lang("Common", "ValErr"),
                      LangWithParams("WQL", "StartTooHigh", timeToStringT(L.nLCStartAt), timeToStringT(a.nCueDuration)),
                      MB_OK | MB_ICONERROR);
  return false;
}

// ---- The typed fields.

std::string WQL_levelAboveTrimRefusal(int j, int n, const std::string& sLevel) {
  const float fTrim = dbTrimStringToSingle(aSub[j].sLCDBTrim[n]);
  // The level judged is the one the row plays at: an emptied field is
  // 0 dB, as its gain and the "0.0" the row then shows have it.
  const float fLevel = levelToDBSingle(dbStringToLevel(sLevel));
  if (fTrim == 0.0f || fTrim >= fLevel) return "";
  return "dB (" + fixedText(fLevel, 1) + ") cannot be greater than the Trim level (" + fixedText(fTrim, 1) + ")";
}

int WQL_txtLCDBLevel_Validate(int n) {
  if (!shownL()) return 1;
  tySub& L = edited();
  const int g = gWQL.txtLCDBLevel[n];
  const std::string sText = guiGetGadgetText(g);
  std::string sNew = trimBlanks(sText);
  if (relative(L)) {
    if (!validateDbChangeField(sText, rWQL.sLevelFieldName)) return 0;
  } else {
    if (!validateDbField(sText, rWQL.sLevelFieldName)) return 0;
    if (!gsValidatedText.empty() && gsValidatedText != sText) guiSetGadgetText(g, gsValidatedText);
    // The level kept is the one the field shows and the file will hold: kept
    // as typed, "-6.04" would play until saved and be -6.0 dB once reopened,
    // and "-inf" would read as 0 dB, at full level.
    if (!gsValidatedText.empty()) sNew = gsValidatedText;
    const std::string sAboveTrim = WQL_levelAboveTrimRefusal(nEditSubPtr, n, sNew);
    if (!sAboveTrim.empty()) {
      valErrMsg(g, sAboveTrim);
      return 0;
    }
  }
  if (sNew == L.sLCReqdDBLevel[n]) return 1;
  const int h = preChangeSubS(L.sLCReqdDBLevel[n], rWQL.sLevelFieldName, -5, JIX_UNDO_ACTION_CHANGE, n);
  L.sLCReqdDBLevel[n] = sNew;
  L.fLCReqdLevel[n] = dbStringToLevel(sNew);
  WQL_fcTxtLCDBLevel(n);
  WQL_fcLCSameLevel();
  WQL_adjustPlayingLevelsIfReqd();
  editSetDisplayButtonsL();  // Reset follows a typed level as a dragged one
  WQL_levelsChanged();
  postChangeSubS(h, sNew, -5, n);
  return 1;
}

int WQL_txtLCPan_Validate(int n) {
  if (!shownL()) return 1;
  tySub& L = edited();
  const std::string sText = trimBlanks(guiGetGadgetText(gWQL.txtLCPan[n]));
  if (!validatePanTextField(sText, rWQL.sPanFieldName)) return 0;
  const float fNew = panStringToPan(sText);
  if (fNew != L.fLCReqdPan[n]) {
    const int h = preChangeSubF(L.fLCReqdPan[n], rWQL.sPanFieldName, -5, JIX_UNDO_ACTION_CHANGE, n);
    L.fLCReqdPan[n] = fNew;
    WQL_fcTxtLCPan(n);
    WQL_fcLCSameLevel();
    WQL_adjustPlayingLevelsIfReqd();
    editSetDisplayButtonsL();
    WQL_levelsChanged();
    postChangeSubF(h, fNew, -5, n);
  }
  // The field reads as the position stored (a cleared field is the centre),
  // also when the pan itself did not change.
  const std::string sShown = panToSliderValueString(L.fLCReqdPan[n]);
  if (guiGetGadgetText(gWQL.txtLCPan[n]) != sShown) guiSetGadgetText(gWQL.txtLCPan[n], sShown);
  return 1;
}

int WQL_txtLCTime_Validate(int n) {
  if (!shownL()) return 1;
  tySub& L = edited();
  const int g = gWQL.txtLCTime[n];
  std::string sText = guiGetGadgetText(g);
  const std::string sName = fieldCaption(gWQL.lblChangeTime);
  if (!validateTimeField(sText, sName, false, false, 0, false, true)) return 0;
  if (gsValidatedText != sText) {
    guiSetGadgetText(g, gsValidatedText);
    sText = gsValidatedText;
  }
  const int nNew = trimBlanks(sText).empty() ? -2 : stringToTime(sText);
  if (nNew == L.nLCTime[n] && !L.bLCSameTime) return 1;
  const int h = preChangeSubL(L.nLCTime[n], sName, -5, JIX_UNDO_ACTION_CHANGE, n);
  L.nLCTime[n] = nNew;
  if (L.bLCSameTime)
    for (int d = 0; d <= lastDevNo(L); d++) {
      L.nLCTime[d] = nNew;
      guiSetGadgetText(gWQL.txtLCTime[d], nNew >= 0 ? timeToStringT(nNew) : "");
    }
  WQL_fcTxtLCTimes();
  postChangeSubL(h, nNew, -5, n);
  return 1;
}

int WQL_txtLCStartAt_Validate() {
  if (!shownL() || rWQL.bValidatingStartAt) return 1;
  tySub& L = edited();
  const int g = gWQL.txtLCStartAt;
  std::string sText = guiGetGadgetText(g);
  const std::string sName = fieldCaption(gWQL.lblLCTestStartAt);
  rWQL.bValidatingStartAt = true;
  const bool bValid = validateTimeField(sText, sName, false, false, 0, false, true);
  rWQL.bValidatingStartAt = false;
  if (!bValid) return 0;
  if (gsValidatedText != sText) {
    guiSetGadgetText(g, gsValidatedText);
    sText = gsValidatedText;
  }
  const int nNew = trimBlanks(sText).empty() ? 0 : stringToTime(sText);
  if (nNew == L.nLCStartAt) return 1;
  const int h = preChangeSubL(L.nLCStartAt, sName);
  L.nLCStartAt = nNew;
  postChangeSubL(h, nNew);
  return 1;
}
