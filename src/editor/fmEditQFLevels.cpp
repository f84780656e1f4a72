// The audio-file panel's levels and pans per device row: shown from the
// item, set by fader or typed, stored under undo, and heard at once in the
// item's channels, a playing preview included.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kSliderBack = 4473936;
constexpr float kNoPanChange = -101.0f;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool active(const tyAud& a) { return a.nAudState >= 7 && a.nAudState <= 18; }
bool filling() { return gbInDisplaySub || gbInDisplayDevRows || rWQF.bInLogicalDevClick; }

std::string levelDescr() { return rWQF.sCurrLevelPointText + guiGetGadgetText(gWQF.lblDb); }
std::string panDescr() {
  const std::string sPan = Lang("WQF", "Pan");
  return rWQF.sCurrLevelPointText + sPan;
}

// The level the row plays at now and the copies a fade or level change
// starts from. The level keys' next press goes on from it, not from the base
// an earlier press took, as after a panel's fader.
void takeRowLevel(tyAud& a, int d) {
  a.fSavedBVLevel[d] = a.fBVLevel[d];
  a.fBaseLevel[d] = a.fCurrLevel[d] = a.fCurrTotalLevel[d] = a.fBVLevel[d];
  a.bPlayingLevelAdjusted = false;
}

// The level points follow the row's new level, and a playing preview hears it.
void runLevelPoints(tyAud& a) {
  recalcLvlPtLevels(nEditAudPtr);
  loadLvlPtRun(nEditAudPtr, a.nRelFilePos - a.nRelStartAt, false);
  doLvlPtRun(nEditAudPtr, a.nRelFilePos - a.nRelStartAt);
  rWQF.bOrigLevelsStale = true;
}

// The level row d's fader stands for. A fader where the row's level puts it
// stands for that level: a level typed above what the fader reaches at its
// trim sits at the top and is kept, not taken down to the top's level.
float sliderLevel(const tyAud& a, int d) {
  const int nValue = Sld_GetValue(gWQF.sldLevel[d]);
  if (nValue == levelToSliderValue(a.fBVLevel[d], a.fTrimFactor[d])) return a.fBVLevel[d];
  return sliderValueToLevel(nValue, a.fTrimFactor[d]);
}

void applyPan(tyAud& a, int d) {
  a.fSavedPan[d] = a.fBasePan[d] = a.fCurrPan[d] = a.fPan[d];
  if (a.nFileState == 1) setLevelsAny(nEditAudPtr, d, -1.0f, a.fPan[d], -1, 0);
}

// A row while a level point is shown: the relative level of an included
// item, except at the start while the item fades in and at the end while it
// fades out; the pan unless the points use the devices' pans.
void levelPointRowStates(const tyAud& a, int d, bool bBlocked, bool bStereo) {
  const int p = getLevelPointIndexForType(nEditAudPtr, rWQF.nCurrLevelPointType, rWQF.nCurrLevelPointTime);
  bool bRel = false, bPan = false, bCentre = false;
  if (!a.sLogicalDev[d].empty() && p >= 0) {
    const tyLvlPt& pt = a.aPoint[static_cast<size_t>(p)];
    const int i = bBlocked ? -1 : getLevelPointItemIndex(nEditAudPtr, p, a.sLogicalDev[d], a.sTracks[d]);
    if (i >= 0 && pt.aItem[static_cast<size_t>(i)].bLvlPtItemInclude) {
      bRel = !(pt.nLvlPtType == JIX_LVLPT_START && a.nFadeInTime > 0) &&
             !(pt.nLvlPtType == JIX_LVLPT_END && a.nFadeOutTime > 0);
      bPan = bStereo && a.nLvlPtPanSel != JIX_LVLPT_PAN_USE_AUD_DEV;
      bCentre = bPan && pt.aItem[static_cast<size_t>(i)].fLvlPtItemPan != 0.0f;
    }
  } else {
    setEnabled(gWQF.chkDevInclude[d], 0);
  }
  setEnabled(gWQF.txtRelDBLevel[d], bRel ? 1 : 0);
  Sld_SetEnabled(gWQF.sldPan[d], bPan ? 1 : 0);
  setEnabled(gWQF.txtPan[d], bPan ? 1 : 0);
  setEnabled(gWQF.btnCenter[d], bCentre ? 1 : 0);
  setTextBoxBackColor(gWQF.txtPan[d]);
}

}  // namespace

void WQF_displayLevelAndPanForDev(int d, int bApply) {
  tyAud& a = aAud[nEditAudPtr];
  const int nLevel = levelToSliderValue(a.fBVLevel[d], a.fTrimFactor[d]), nPan = panToSliderValue(a.fPan[d]);
  Sld_Let_max(gWQF.sldLevel[d], 10000);
  Sld_SetBaseAndValue(gWQF.sldLevel[d], nLevel, nLevel);
  Sld_Let_max(gWQF.sldPan[d], 1000);
  Sld_SetBaseAndValue(gWQF.sldPan[d], nPan, nPan);
  for (int s : {gWQF.sldLevel[d], gWQF.sldPan[d]})
    if (Sld_GetBackColor(s) != kSliderBack) Sld_SetBackColor(s, kSliderBack);
  guiSetStringText(gWQF.txtDBLevel[d], levelToDBString(a.fBVLevel[d], false, true));
  guiSetStringText(gWQF.txtPan[d], panToSliderValueString(a.fPan[d]));
  if (bApply && !active(a) && a.nFileState == 1) {
    const float fLevel = a.nAudState <= 6 && a.nFadeInTime > 0 ? 0.0f : a.fBVLevel[d];
    setLevelsAny(nEditAudPtr, d, fLevel, a.fPan[d], -1, 0);
    WQF_fcSldLevel(d);
    WQF_fcSldPan(d);
  }
}

void WQF_displayLevels() {
  rWQF.bLevelPointCurrent = false;
  if (!guiGadgetHidden(gWQF.cntLevelLabels)) return;
  // An item under way keeps its devices, as its transport has them.
  const int s = editing() ? aAud[nEditAudPtr].nAudState : JIX_CUE_STATE_READY;
  const bool bUnderWay = s > JIX_CUE_STATE_READY && s < JIX_CUE_STATE_STANDBY;
  for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
    setEnabled(gWQF.cboLogicalDevF[n], bUnderWay ? 0 : 1);
    setVisible(gWQF.cntDevRelLevel[n], 0);
    setVisible(gWQF.cntDevLevel[n], 1);
  }
  setVisible(gWQF.cntRelLevelLabels, 0);
  setVisible(gWQF.cntLevelLabels, 1);
  // The track combos, locked while the point was shown, follow the device combos again.
  WQF_setCboTracksEnabled(-1);
  // The pan gadgets are shared with the point's rows: they show each row's
  // own pan again, offered as the device allows.
  if (!editing()) return;
  for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
    WQF_displayLevelAndPanForDev(n, 0);
    WQF_setLevelAndPanEnabledStates(n);
  }
}

void WQF_applyLevelsToPlayingItem() {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  // An idle item's panel shows the levels put back, not those taken back.
  if (!active(a)) {
    for (int d = 0; d < JIX_WQF_DEV_ROWS; d++)
      if (!a.sLogicalDev[d].empty()) takeIdleStart(a, d);
    showEditedLevelsOnPanels();
  }
  if (!active(a) || a.nFileState != 1) return;
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    if (a.sLogicalDev[d].empty()) continue;
    takeRowLevel(a, d);
    a.fSavedPan[d] = a.fBasePan[d] = a.fCurrPan[d] = a.fPan[d];
    setLevelsAny(nEditAudPtr, d, a.fBVLevel[d], a.fPan[d], -1, 0);
  }
  runLevelPoints(a);
}

void WQF_reloadLvlPtRunIfActive() {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  // The run holds the levels of the points around the position.
  if (active(a)) loadLvlPtRun(nEditAudPtr, a.nRelFilePos - a.nRelStartAt, false);
}

void WQF_fcLogicalDev(int d) { WQF_setLevelAndPanEnabledStates(d); }

void WQF_setLevelAndPanEnabledStates(int d) {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const bool bBlocked = a.bIgnoreDev[d] && active(a);
  // A row without a device has no channels: the production's devices are
  // not looked through for it.
  const bool bStereo = !a.sLogicalDev[d].empty() && getNrOfOutputChansForLogicalDev(a.sLogicalDev[d]) == 2;
  if (rWQF.bLevelPointCurrent) {
    levelPointRowStates(a, d, bBlocked, bStereo);
    return;
  }
  const bool bLevel = !a.sLogicalDev[d].empty() && !bBlocked, bPan = bLevel && bStereo;
  const bool bCentre = bPan && a.fPan[d] != 0.0f;
  setEnabled(gWQF.cboTrim[d], bLevel ? 1 : 0);
  Sld_SetEnabled(gWQF.sldLevel[d], bLevel ? 1 : 0);
  setEnabled(gWQF.txtDBLevel[d], bLevel ? 1 : 0);
  Sld_SetEnabled(gWQF.sldPan[d], bPan ? 1 : 0);
  setEnabled(gWQF.txtPan[d], bPan ? 1 : 0);
  setEnabled(gWQF.btnCenter[d], bCentre ? 1 : 0);
  setTextBoxBackColor(gWQF.txtDBLevel[d]);
  setTextBoxBackColor(gWQF.txtPan[d]);
}

void WQF_fcSldLevel(int d) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nHandle = preChangeAudS(a.sDBLevel[d], levelDescr(), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
  if (!filling()) {
    a.fBVLevel[d] = levelAsShown(sliderLevel(a, d));
    takeRowLevel(a, d);
    a.sDBLevel[d] = levelToDBString(a.fBVLevel[d], false, true);
    if (!active(a) && a.bIgnoreDev[d]) {
      setIgnoreDevInds(nEditAudPtr, true);
      if (!a.bIgnoreDev[d]) {
        closeAud(nEditAudPtr, false, false);
        setIgnoreDevInds(nEditAudPtr, true);
        openMediaFile(nEditAudPtr, 0, -1, 0, false, false);
      }
    }
    if (a.nFileState == 1) setLevelsAny(nEditAudPtr, d, a.fBVLevel[d], kNoPanChange, -1, 0);
    runLevelPoints(a);
    showEditedLevelsOnPanels();
  }
  guiSetStringText(gWQF.txtDBLevel[d], levelToDBString(a.fBVLevel[d], false, true));
  drawWholeGraphArea();
  postChangeAudS2(nHandle, a.sDBLevel[d], nEditAudPtr, d);
}

int WQF_txtDBLevel_Validate(int d) {
  if (!editing()) return 1;
  const std::string sText = guiGetGadgetText(gWQF.txtDBLevel[d]);
  if (!validateDbField(sText, guiGetGadgetText(gWQF.lblLevel))) return 0;
  const std::string sKept = keptRowDbText(sText);
  if (sKept != sText) guiSetGadgetText(gWQF.txtDBLevel[d], sKept);
  WQF_setPropertyDBLevel(d, sKept);
  return 1;
}

void WQF_setPropertyDBLevel(int d, const std::string& sLevel) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  // An empty level (copied from another sub-cue too) is kept as the full
  // level it plays at, as a cleared field is.
  const std::string sNew = trimBlanks(sLevel).empty() ? levelToDBString(dbStringToLevel(sLevel), false, true) : sLevel;
  if (sNew == a.sDBLevel[d]) return;
  const int nHandle = preChangeAudS(a.sDBLevel[d], levelDescr(), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
  a.sDBLevel[d] = sNew;
  a.fBVLevel[d] = dbStringToLevel(sNew);
  WQF_fcTxtDBLevel(d, sNew);
  samAddRequest("WQF", JIX_SAM_DRAW_GRAPH);
  postChangeAudS2(nHandle, a.sDBLevel[d], nEditAudPtr, d);
}

void WQF_fcTxtDBLevel(int d, const std::string& sNew) {
  tyAud& a = aAud[nEditAudPtr];
  const int nHandle = preChangeAudS(a.sDBLevel[d], levelDescr(), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
  a.sDBLevel[d] = sNew;
  a.fBVLevel[d] = dbStringToLevel(sNew);
  takeRowLevel(a, d);
  Sld_SetValue(gWQF.sldLevel[d], levelToSliderValue(a.fBVLevel[d], a.fTrimFactor[d]), 1);
  // An idle item's channel is silent until it plays; the run gives it the
  // level. Its current level stays the one it starts at, which its panel shows.
  if (a.nFileState == 1 && !active(a)) {
    setLevelsAny(nEditAudPtr, d, 0.0f, kNoPanChange, -1, 0);
    a.fFadeOutStartLevel[d] = 0.0f;
    takeIdleStart(a, d);
  }
  runLevelPoints(a);
  showEditedLevelsOnPanels();
  postChangeAudS2(nHandle, a.sDBLevel[d], nEditAudPtr, d);
}

void WQF_fcSldPan(int d) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  if (rWQF.bLevelPointCurrent) {
    WQF_fcSldPanForLevelPoint(d);
    return;
  }
  const int nHandle = preChangeAudF(a.fPan[d], panDescr(), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
  if (!filling()) {
    a.fPan[d] = sliderValueToPan(Sld_GetValue(gWQF.sldPan[d]));
    applyPan(a, d);
    showEditedLevelsOnPanels();
  }
  setEnabled(gWQF.btnCenter[d], a.fPan[d] != 0.0f ? 1 : 0);
  guiSetStringText(gWQF.txtPan[d], panToSliderValueString(a.fPan[d]));
  if (!filling()) {
    setDerivedLevelPointInfo2(nEditAudPtr);
    recalcLvlPtPans(nEditAudPtr);
    drawWholeGraphArea();
  }
  postChangeAudF2(nHandle, a.fPan[d], nEditAudPtr, d);
}

int WQF_txtPan_Validate(int d) {
  if (!editing()) return 1;
  const std::string sText = guiGetGadgetText(gWQF.txtPan[d]);
  if (!validatePanTextField(sText, "Pan")) return 0;
  if (rWQF.bLevelPointCurrent) return WQF_txtPanForLevelPoint_Validate(d);
  WQF_setPropertyPan(d, panStringToPan(sText));
  // The field reads as the position stored (a cleared field is the centre),
  // also when the pan itself did not change.
  const std::string sShown = panToSliderValueString(aAud[nEditAudPtr].fPan[d]);
  if (guiGetGadgetText(gWQF.txtPan[d]) != sShown) guiSetStringText(gWQF.txtPan[d], sShown);
  return 1;
}

void WQF_setPropertyPan(int d, float fNew) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  if (fNew == a.fPan[d]) return;
  const int nHandle = preChangeAudF(a.fPan[d], rWQF.sCurrLevelPointText + guiGetGadgetText(gWQF.lblPan), nEditAudPtr,
                                    JIX_UNDO_ACTION_CHANGE, d);
  a.fPan[d] = fNew;
  WQF_fcTxtPan(d, fNew);
  samAddRequest("WQF", JIX_SAM_DRAW_GRAPH);
  postChangeAudF2(nHandle, a.fPan[d], nEditAudPtr, d);
}

void WQF_fcTxtPan(int d, float fNew) {
  tyAud& a = aAud[nEditAudPtr];
  const int nHandle = preChangeAudF(a.fPan[d], panDescr(), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
  a.fPan[d] = fNew;
  a.fSavedPan[d] = a.fBasePan[d] = a.fCurrPan[d] = a.fPan[d];
  // A fading item keeps the pan its fade set; any other hears the new one,
  // a paused one once it goes on (its channel keeps the pan it is given, as
  // when the pan slider is moved).
  const bool bHeld = a.nAudState == JIX_CUE_STATE_PAUSED || a.nAudState == JIX_CUE_STATE_HIBERNATING;
  const bool bSettled = a.nAudState == JIX_CUE_STATE_PLAYING || bHeld ||
                        ((a.nAudState == 2 || a.nAudState == 21) && a.nFadeInTime <= 0) || !active(a);
  if (a.nFileState == 1 && bSettled) setLevelsAny(nEditAudPtr, d, -1.0f, a.fPan[d], -1, 0);
  Sld_SetValue(gWQF.sldPan[d], panToSliderValue(a.fPan[d]), 1);
  setEnabled(gWQF.btnCenter[d], a.fPan[d] != 0.0f ? 1 : 0);
  setDerivedLevelPointInfo2(nEditAudPtr);
  // A playing item's level points run on from the new pan, as after a move
  // of the slider, rather than putting the old one back.
  recalcLvlPtPans(nEditAudPtr);
  rWQF.bOrigLevelsStale = true;
  showEditedLevelsOnPanels();
  postChangeAudF2(nHandle, a.fPan[d], nEditAudPtr, d);
}

// ---- Shift+F11 and Shift+F12: every row's level a step down or up.

namespace {

// How high a step takes row d: the top of its fader at its trim, as a move
// of the fader reaches, and the production's maximum. A level already above
// the fader's top (typed there) is a limit itself, so that no step up lowers it.
float stepLimit(const tyAud& a, int d) {
  const float fTop = std::max(sliderValueToLevel(10000, a.fTrimFactor[d]), a.fBVLevel[d]);
  return std::min(fTop, gfMaxLevel);
}

void setOrigDBLevels() {
  rWQF.nAdjustLevelSteps = 0;
  if (!editing()) return;
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) rWQF.fOrigDBLevel[d] = dbStringToDBLevelExt(aAud[nEditAudPtr].sDBLevel[d]);
}

}  // namespace

void WQF_adjustAllLevels(int nSteps) {
  if (rWQF.bOrigLevelsStale) {
    setOrigDBLevels();
    rWQF.bOrigLevelsStale = false;
  }
  rWQF.nAdjustLevelSteps += nSteps;
  const float fChange = static_cast<float>(std::atof(grGeneralOptions.sDBIncrement.c_str())) * rWQF.nAdjustLevelSteps;
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nHandle = preChangeAudL(0, "Levels", nEditAudPtr, JIX_UNDO_ACTION_CHANGE, -1);
  bool bChanged = false;
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    if (a.sLogicalDev[d].empty() || rWQF.fOrigDBLevel[d] <= JIX_MIN_DB_LEVEL) continue;
    float fLevel = dbSingleToLevel(rWQF.fOrigDBLevel[d] + fChange);
    if (fLevel < JIX_SILENCE_LEVEL) fLevel = 0.0f;
    fLevel = std::min(fLevel, stepLimit(a, d));
    if (fLevel == a.fBVLevel[d]) continue;
    a.fBVLevel[d] = fLevel;
    Sld_SetValue(gWQF.sldLevel[d], levelToSliderValue(fLevel, a.fTrimFactor[d]), 1);
    WQF_fcSldLevel(d);
    bChanged = true;
  }
  // The rows of a level point shown give each device's new level and its result.
  if (bChanged && rWQF.bLevelPointCurrent)
    WQF_displayRelLevelAndPanForDev(
        getLevelPointIndexForType(nEditAudPtr, rWQF.nCurrLevelPointType, rWQF.nCurrLevelPointTime), -1);
  recalcLvlPtLevels(nEditAudPtr);
  editSetDisplayButtonsF();
  postChangeAudL2(nHandle, bChanged ? 1 : 0, nEditAudPtr, -1);
}

void WQF_resetSliders() {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  bool bIgnored = false;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < JIX_WQF_DEV_ROWS; d++)
    if (!a.sLogicalDev[d].empty() && a.bIgnoreDev[d]) bIgnored = true;
  if (bIgnored) setIgnoreDevInds(nEditAudPtr, true);
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < JIX_WQF_DEV_ROWS; d++) WQF_fcLogicalDev(d);
}
