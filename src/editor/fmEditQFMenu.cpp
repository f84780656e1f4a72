// The audio-file panel's graph menu: which of its commands the right press
// allows, a level point moved to a typed time, and the four switches of the
// level and pan curves drawn on the waveform.
#include <cmath>
#include <string>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kUndoRefresh = 130;
constexpr int kFirstItem = WQF_mnu_AddFadeInLvlPt, kLastItem = WQF_mnu_SetPos;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }

struct tyMenuStates {
  bool b[kLastItem - kFirstItem + 1] = {};
  bool& operator[](int nItem) { return b[nItem - kFirstItem]; }
};

// What the press allows on the waveform itself (no marker under it); nPrev
// and nNext are the times of the level points either side of the press.
void addEntries(tyMenuStates& on, const tyAud& a, int t, int nPrev, int nNext) {
  int nEarliest = a.nAbsStartAt + 1, nLatest = a.nAbsEndAt - 1;
  const bool bFadeIn = a.nFadeInTime > 0, bFadeOut = a.nFadeOutTime > 0;
  if (bFadeIn) {
    nEarliest = a.nAbsStartAt + a.nFadeInTime + 1;
  } else {
    // As with a fade-out, no other point may lie inside the fade: a fade-in
    // put after a standard point leaves the level points inconsistent.
    on[WQF_mnu_AddFadeInLvlPt] = nPrev == a.nAbsStartAt && a.nAbsStartAt < t && t < a.nAbsEndAt &&
                                 !(bFadeOut && t >= a.nAbsEndAt - a.nFadeOutTime);
  }
  if (bFadeOut) {
    nLatest = a.nAbsEndAt - a.nFadeOutTime - 1;
  } else {
    on[WQF_mnu_AddFadeOutLvlPt] = nNext == a.nAbsEndAt && t > a.nAbsStartAt && !(bFadeIn && t <= a.nAbsStartAt + a.nFadeInTime);
  }
  on[WQF_mnu_AddStdLvlPt] = t >= nEarliest && t <= nLatest && !a.bContainsLoop;
}

// What a level point under the press allows.
void pointEntries(tyMenuStates& on, const tyAud& a, int nType, int t, bool bStereo) {
  if ((nType == JIX_LVLPT_STD || nType == JIX_LVLPT_FADE_OUT || nType == JIX_LVLPT_END) && t > a.nAbsStartAt) {
    on[WQF_mnu_SameLvlAsPrev] = true;
    on[WQF_mnu_SamePanAsPrev] = on[WQF_mnu_SameAsPrev] = bStereo;
  }
  if ((nType == JIX_LVLPT_START || nType == JIX_LVLPT_FADE_IN || nType == JIX_LVLPT_STD) && t < a.nAbsEndAt) {
    on[WQF_mnu_SameLvlAsNext] = true;
    on[WQF_mnu_SamePanAsNext] = on[WQF_mnu_SameAsNext] = bStereo;
  }
  if (nType == JIX_LVLPT_FADE_IN || nType == JIX_LVLPT_STD || nType == JIX_LVLPT_FADE_OUT)
    on[WQF_mnu_RemoveLvlPt] = on[WQF_mnu_SetPos] = true;
  // A start that fades in, or an end that fades out, has no level of its own.
  if ((nType == JIX_LVLPT_START && a.nFadeInTime > 0) || (nType == JIX_LVLPT_END && a.nFadeOutTime > 0))
    for (int i : {WQF_mnu_SameLvlAsPrev, WQF_mnu_SameLvlAsNext, WQF_mnu_SameAsPrev, WQF_mnu_SameAsNext}) on[i] = false;
}

void redraw() { drawGraph(rMG2, JIX_GRAPH_EDITOR, -5); }

}  // namespace

void WQF_graphContextMenuEnabledStates() {
  tyMenuStates on;
  const tyEditorOptions& o = grEditorOptions;
  const bool bStereo = rMG2.nGraphChannels == 2;
  const bool bAdding = o.bEditShowLvlCurvesSel || (o.bEditShowPanCurvesSel && bStereo);
  if (editing() && rWQF.nCurrDevNo >= 0) {
    const tyAud& a = aAud[nEditAudPtr];
    const int m = checkMouseOnMarker(rMG2.nMouseDownX, rMG2.nMouseDownY);
    int t = 0, p = -1;
    if (m >= 0) {
      t = rMG2.aMarker[static_cast<size_t>(m)].nMarkerTime;
      p = getLevelPointIndexForTime(nEditAudPtr, t);
    } else {
      t = static_cast<int>(std::nearbyint((rMG2.nMouseDownX - rMG2.nGraphLeft) * rMG2.fMsPerPixel));
    }
    const int q = getNextLevelPointIndex(nEditAudPtr, t);
    const int n = q >= 0 ? a.aPoint[static_cast<size_t>(q)].nLvlPtTime : a.nFileDuration + 1000;
    const int r = getPrevLevelPointIndex(nEditAudPtr, t);
    const int nPrev = r >= 0 ? a.aPoint[static_cast<size_t>(r)].nLvlPtTime : -1;
    if (m < 0) addEntries(on, a, t, nPrev, n);
    if (p >= 0) pointEntries(on, a, a.aPoint[static_cast<size_t>(p)].nLvlPtType, t, bStereo);
    on[WQF_mnu_ShowLvlCurvesSel] = on[WQF_mnu_ShowLvlCurvesOther] = on[WQF_mnu_ShowPanCurvesOther] = true;
    on[WQF_mnu_ShowPanCurvesSel] = bStereo;
  }
  if (!bAdding) on[WQF_mnu_AddFadeInLvlPt] = on[WQF_mnu_AddStdLvlPt] = on[WQF_mnu_AddFadeOutLvlPt] = false;
  const int nMenu = WQF_mnu_GraphContextMenu;
  if (!guiIsMenu(nMenu)) return;
  guiSetMenuItemState(nMenu, WQF_mnu_ShowLvlCurvesSel, o.bEditShowLvlCurvesSel);
  guiSetMenuItemState(nMenu, WQF_mnu_ShowPanCurvesSel, o.bEditShowPanCurvesSel);
  guiSetMenuItemState(nMenu, WQF_mnu_ShowLvlCurvesOther, o.bEditShowLvlCurvesOther);
  guiSetMenuItemState(nMenu, WQF_mnu_ShowPanCurvesOther, o.bEditShowPanCurvesOther);
  for (int i = kFirstItem; i <= kLastItem; i++)
    if (guiHasMenuItem(nMenu, i)) jixEnableMenuItem(nMenu, i, on[i] ? 1 : 0);
}

void WQF_mnuSetPos() {
  if (!editing()) return;
  const int p = getLevelPointIndexForId(nEditAudPtr, rMG2.nMouseDownLvlPtId);
  if (p < 0) return;
  tyAud& a = aAud[nEditAudPtr];
  const tyLvlPt& pt = a.aPoint[static_cast<size_t>(p)];
  const int t0 = pt.nLvlPtTime, nType = pt.nLvlPtType;
  const std::string sPrompt = LangWithParams("WQF", "NewPos", pt.sLvlPtLevelDesc);
  const std::string sTitle = Lang("Menu", "mnuWQFSetPos"), sField = Lang("WQF", "LevelPointTime");
  const int nMin = getMinTimeForPoint(nEditAudPtr, t0), nMax = getMaxTimeForPoint(nEditAudPtr, t0);
  std::string sProposal = formatTimeT(t0);
  int tn = 0;
  for (;;) {
    const std::string sAnswer = trimBlanks(guiInputRequester(sTitle, sPrompt, sProposal));
    if (sAnswer.empty()) return;
    sProposal = sAnswer;
    if (!validateTimeFieldT(sAnswer, sField, false, false, 0, true)) continue;
    // The time as the check read it: "1.05.5" is 1:05.5, as in every time field.
    tn = stringToTime(gsValidatedText);
    if (tn >= nMin && tn <= nMax) break;
    jixMessageRequester(Lang("Common", "ValErr"),
                        LangWithParams("Errors", "MustBeBetween", sField + " (" + formatTimeT(tn) + ")",
                                       formatTimeT(nMin), formatTimeT(nMax)),
                        MB_OK | MB_ICONERROR);
  }
  if (tn == t0) return;
  const int nHandle = preChangeAudL(t0, sField + " (" + std::to_string(p) + ")", -5, JIX_UNDO_ACTION_CHANGE, -1,
                                    kUndoRefresh);
  a.aPoint[static_cast<size_t>(p)].nLvlPtTime = tn;
  if (nType == JIX_LVLPT_FADE_IN) {
    a.nFadeInTime = a.nCurrFadeInTime = tn - a.nAbsStartAt;
    guiSetGadgetText(gWQF.txtFadeInTime, timeToStringT(a.nFadeInTime, 0));
  } else if (nType == JIX_LVLPT_FADE_OUT) {
    a.nFadeOutTime = a.nCurrFadeOutTime = a.nAbsEndAt - tn;
    guiSetGadgetText(gWQF.txtFadeOutTime, timeToStringT(a.nFadeOutTime, 0));
    loadGridRowsActingOn(nEditCuePtr);
  }
  // A fade's field now shows another time: Clear All and Reset All follow it.
  if (nType == JIX_LVLPT_FADE_IN || nType == JIX_LVLPT_FADE_OUT) WQF_setClearState();
  setDerivedLevelPointInfo2(nEditAudPtr);
  postChangeAudL(nHandle, tn, -5);
  WQF_reloadLvlPtRunIfActive();
  // The moved point is the one the selector and the rows show next: its type
  // goes with its time, or the selector would look for a point of the type
  // shown before at the moved point's time.
  rWQF.nCurrLevelPointType = nType;
  rWQF.nCurrLevelPointTime = tn;
  WQF_populateCboDevSel();
  if (rWQF.bLevelPointCurrent) WQF_displayRelLevels(nType, tn);
  WQF_fcLevelPointInfo();
  redraw();
}

void WQF_mnuShowLvlCurvesSel() {
  grEditorOptions.bEditShowLvlCurvesSel = !grEditorOptions.bEditShowLvlCurvesSel;
  redraw();
}
void WQF_mnuShowPanCurvesSel() {
  grEditorOptions.bEditShowPanCurvesSel = !grEditorOptions.bEditShowPanCurvesSel;
  redraw();
}
void WQF_mnuShowLvlCurvesOther() {
  grEditorOptions.bEditShowLvlCurvesOther = !grEditorOptions.bEditShowLvlCurvesOther;
  redraw();
}
void WQF_mnuShowPanCurvesOther() {
  grEditorOptions.bEditShowPanCurvesOther = !grEditorOptions.bEditShowPanCurvesOther;
  redraw();
}
