// The audio-file panel's level points edited from the waveform's menu: a
// fade-in, standard or fade-out point added where the menu was opened, a
// point removed, a point's level or pan taken from its neighbour, a point
// chosen from the graph shown in the rows, a point's pan from the row's pan
// gadgets, and Loop offered only while the item has no standard point.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Levels.h"
#include "common/TimeText.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kUndoRefresh = 130;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool filling() { return gbInDisplaySub || gbInDisplayDevRows; }

tyLvlPt& point(int p) { return aAud[nEditAudPtr].aPoint[static_cast<size_t>(p)]; }

// The level point shown in the rows, and its item for row d; -1 none.
int shownPoint() { return getLevelPointIndexForType(nEditAudPtr, rWQF.nCurrLevelPointType, rWQF.nCurrLevelPointTime); }
int rowItem(int p, int d) {
  const tyAud& a = aAud[nEditAudPtr];
  return p >= 0 ? getLevelPointItemIndex(nEditAudPtr, p, a.sLogicalDev[d], a.sTracks[d]) : -1;
}

// How many rows with a device have their item at point p.
int rowItemCount(int p) {
  const tyAud& a = aAud[nEditAudPtr];
  int n = 0;
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < JIX_WQF_DEV_ROWS; d++)
    if (!a.sLogicalDev[d].empty() && rowItem(p, d) >= 0) n++;
  return n;
}

void arrowPointer() {
  if (guiIsGadget(gWQF.cvsGraph)) guiSetGadgetCursor(gWQF.cvsGraph, GUI_CURSOR_DEFAULT);
}

void showPoint(int nType, int nTime) {
  rWQF.bLevelPointCurrent = true;
  rWQF.nCurrLevelPointType = nType;
  rWQF.nCurrLevelPointTime = nTime;
  rMG2.nCursorTime = nTime;
  WQF_populateCboDevSel();
  WQF_displayRelLevels(nType, nTime);
}

void fadeInFrom(tyAud& a, int t) {
  const int nOld = a.nFadeInTime;
  a.nFadeInTime = a.nCurrFadeInTime = t - a.nAbsStartAt;
  guiSetGadgetText(gWQF.txtFadeInTime, timeToStringBWZT(a.nFadeInTime, 0));
  WQF_setClearState();
  maintainFadeInLevelPoint(nEditAudPtr, nOld, a.nFadeInTime);
}

void fadeOutFrom(tyAud& a, int t) {
  const int nOld = a.nFadeOutTime;
  a.nFadeOutTime = a.nCurrFadeOutTime = a.nAbsEndAt - t;
  guiSetGadgetText(gWQF.txtFadeOutTime, timeToStringBWZT(a.nFadeOutTime, 0));
  WQF_setClearState();
  maintainFadeOutLevelPoint(nEditAudPtr, nOld, a.nFadeOutTime);
  loadGridRowsActingOn(nEditCuePtr);
}

// A standard point starts with the items of the point before it. Two rows
// on one device and tracks share one item: it is copied once.
void copyPreviousItems(const tyAud& a, int nNew, int t) {
  const int q = getPrevLevelPointIndex(nEditAudPtr, t);
  if (q < 0) return;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < JIX_WQF_DEV_ROWS; d++) {
    if (a.sLogicalDev[d].empty() || rowItem(nNew, d) >= 0) continue;
    const int i = rowItem(q, d);
    if (i < 0) continue;
    const tyLvlPtItem it = point(q).aItem[static_cast<size_t>(i)];
    addOneDBLevelPointItem(nEditAudPtr, nNew, a.sLogicalDev[d], a.sTracks[d], true, it.fLvlPtItemRelDBLevel,
                           it.fLvlPtItemPan);
  }
}

// The point the menu's press fell on; -1 none.
int pressedPoint() { return getLevelPointIndexForId(nEditAudPtr, rMG2.nMouseDownLvlPtId); }

void showRowPan(int d, float fPan) {
  Sld_SetValue(gWQF.sldPan[d], panToSliderValue(fPan), 1);
  guiSetGadgetText(gWQF.txtPan[d], panToSliderValueString(fPan));
  WQF_setLevelAndPanEnabledStates(d);
}

// An item's pan shown in every row on its device and tracks: two rows on
// one device and tracks share the item, and each shows it.
void showItemPan(const tyLvlPtItem& it, float fPan) {
  const tyAud& a = aAud[nEditAudPtr];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < JIX_WQF_DEV_ROWS; d++)
    if (!a.sLogicalDev[d].empty() && a.sLogicalDev[d] == it.sLvlPtItemLogicalDev &&
        a.sTracks[d] == it.sLvlPtItemTracks)
      showRowPan(d, fPan);
}

// With synced pans, item i's pan given to every other item of point p whose
// device can pan, each shown on its row.
void syncPointPans(int p, int i, float fPan) {
  if (aAud[nEditAudPtr].nLvlPtPanSel != JIX_LVLPT_PAN_SYNC) return;
  tyLvlPt& pt = point(p);
  for (int n = 0; n <= pt.nMaxLvlPtItem; n++) {
    tyLvlPtItem& other = pt.aItem[static_cast<size_t>(n)];
    if (n == i || other.fLvlPtItemPan == fPan || getPanAvailableForLogicalDev(other.sLvlPtItemLogicalDev) == 0) continue;
    other.fLvlPtItemPan = fPan;
    showItemPan(other, fPan);
  }
}

}  // namespace

void WQF_mnuAddLevelPoint(int nType) {
  const std::string sTitles[3] = {Lang("Menu", "mnuWQFAddFadeInLvlPt"), Lang("Menu", "mnuWQFAddStdLvlPt"),
                                         Lang("Menu", "mnuWQFAddFadeOutLvlPt")};
  if (!editing() || nType < JIX_LVLPT_FADE_IN || nType > JIX_LVLPT_FADE_OUT) return;
  const std::string& sTitle = sTitles[nType - JIX_LVLPT_FADE_IN];
  tyAud& a = aAud[nEditAudPtr];
  const int t = static_cast<int>(std::nearbyint((rMG2.nMouseDownX - rMG2.nGraphLeft) * rMG2.fMsPerPixel));
  if (getLevelPointIndexForTime(nEditAudPtr, t) >= 0) {
    arrowPointer();
    jixMessageRequester(sTitle, LangWithParams("Errors", "LvlPtAlready", timeToStringT(t, 0)), MB_OK | MB_ICONWARNING);
    return;
  }
  const int nHandle = preChangeAudL(a.nMaxLevelPoint, sTitle, -5, JIX_UNDO_ACTION_CHANGE, -1, kUndoRefresh);
  const int p = addOneLevelPoint(nEditAudPtr, t, nType);
  if (p >= 0) {
    if (nType == JIX_LVLPT_FADE_IN) fadeInFrom(a, t);
    else if (nType == JIX_LVLPT_FADE_OUT) fadeOutFrom(a, t);
    else copyPreviousItems(a, p, t);
    sortLevelPointsArray(nEditAudPtr);
    setDerivedLevelPointInfo2(nEditAudPtr);
  }
  postChangeAudL2(nHandle, aAud[nEditAudPtr].nMaxLevelPoint, -5, -1);
  if (p >= 0) {
    // A preview playing takes the new point at once, not once its run ends.
    WQF_reloadLvlPtRunIfActive();
    showPoint(nType, t);
    WQF_fcLevelPointInfo();
  }
  drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
  arrowPointer();
}

void WQF_mnuRemoveLevelPoint() {
  if (!editing()) return;
  const int p = pressedPoint();
  if (p < 0) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nType = point(p).nLvlPtType;
  const int nHandle = preChangeAudL(a.nMaxLevelPoint, LangWithParams("WQF", "Remove", point(p).sLvlPtLevelDesc), -5,
                                    JIX_UNDO_ACTION_CHANGE, -1, kUndoRefresh);
  a.aPoint.erase(a.aPoint.begin() + p);
  a.nMaxLevelPoint--;
  // A fade's point goes with the fade: its far end is heard at the device level.
  auto clearFade = [&](int nField, int& nTime, int& nCurr, int nOtherType) {
    guiSetGadgetText(nField, "");
    nTime = nCurr = 0;
    WQF_setClearState();
    const int q = getLevelPointIndexForType(nEditAudPtr, nOtherType, -1);
    if (q >= 0)
      for (int i = 0; i <= point(q).nMaxLvlPtItem; i++) point(q).aItem[static_cast<size_t>(i)].fLvlPtItemRelDBLevel = 0.0f;
  };
  if (nType == JIX_LVLPT_FADE_IN) clearFade(gWQF.txtFadeInTime, a.nFadeInTime, a.nCurrFadeInTime, JIX_LVLPT_START);
  else if (nType == JIX_LVLPT_FADE_OUT) clearFade(gWQF.txtFadeOutTime, a.nFadeOutTime, a.nCurrFadeOutTime, JIX_LVLPT_END);
  if (nType == JIX_LVLPT_FADE_OUT) loadGridRowsActingOn(nEditCuePtr);
  postChangeAudL2(nHandle, a.nMaxLevelPoint, -5, -1);
  const bool bNext = p <= a.nMaxLevelPoint && point(p).nLvlPtType >= JIX_LVLPT_START && point(p).nLvlPtType <= JIX_LVLPT_END;
  if (bNext) {
    showPoint(point(p).nLvlPtType, point(p).nLvlPtTime);
  } else {
    rWQF.bLevelPointCurrent = false;
    WQF_populateCboDevSel();
    WQF_displayLevelAndPanForDev(rWQF.nCurrDevNo, 1);
  }
  WQF_fcLevelPointInfo();
  WQF_reloadLvlPtRunIfActive();
  drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
}

void WQF_mnuSameAs(int bNext, int nWhat) {
  const std::string sTitles[2][3] = {
      {Lang("Menu", "mnuWQFSameAsPrev"), Lang("Menu", "mnuWQFSameLvlAsPrev"), Lang("Menu", "mnuWQFSamePanAsPrev")},
      {Lang("Menu", "mnuWQFSameAsNext"), Lang("Menu", "mnuWQFSameLvlAsNext"), Lang("Menu", "mnuWQFSamePanAsNext")}};
  if (!editing() || rWQF.nCurrDevNo < 0 || nWhat < -1 || nWhat > 1) return;
  const int p = pressedPoint();
  if (p < 0) return;
  const int t = point(p).nLvlPtTime;
  const int q = bNext ? getNextLevelPointIndex(nEditAudPtr, t) : getPrevLevelPointIndex(nEditAudPtr, t);
  if (q < 0) return;
  const std::string& sTitle = sTitles[bNext ? 1 : 0][nWhat + 1];
  // The items of devices the rows hold: a device taken off a row leaves its
  // items on the points made before, not on those made since.
  if (rowItemCount(p) != rowItemCount(q)) {
    jixMessageRequester(sTitle, Lang("Errors", "LvlPtItemsDiffer"), MB_OK | MB_ICONERROR);
    return;
  }
  const int nHandle = preChangeAudL(0, sTitle + "(" + std::to_string(p) + ")", -5, JIX_UNDO_ACTION_CHANGE, -1, kUndoRefresh);
  // Each point's item for the row's device: the points need not hold their
  // items in one order (a device given to a row later is appended to the
  // points there are, while a point added afterwards takes them in row order).
  const int i = rowItem(p, rWQF.nCurrDevNo), j = rowItem(q, rWQF.nCurrDevNo);
  if (i >= 0 && j >= 0) {
    tyLvlPtItem& to = point(p).aItem[static_cast<size_t>(i)];
    const tyLvlPtItem& from = point(q).aItem[static_cast<size_t>(j)];
    if (nWhat == 0) {
      to.fLvlPtItemRelDBLevel = from.fLvlPtItemRelDBLevel;
      to.bLvlPtItemInclude = from.bLvlPtItemInclude;
    } else if (nWhat == 1) {
      to.fLvlPtItemPan = from.fLvlPtItemPan;
      to.bLvlPtItemInclude = from.bLvlPtItemInclude;
    } else {
      to = from;
    }
    const int nType = point(p).nLvlPtType;
    // Not only a fade point: a start or end point copying a standard point's
    // left-out item would leave its device out there, while its include box
    // stands ticked and fixed.
    if (nType == JIX_LVLPT_START || nType == JIX_LVLPT_FADE_IN || nType == JIX_LVLPT_FADE_OUT ||
        nType == JIX_LVLPT_END)
      to.bLvlPtItemInclude = true;
  }
  postChangeAudL2(nHandle, 1, -5, -1);
  WQF_reloadLvlPtRunIfActive();
  // The point is shown with its new values even when it was the one shown.
  rWQF.bLevelPointCurrent = false;
  WQF_displayLevelPointInfo(point(p).nLvlPtType, t);
}

void WQF_displayLevelPointInfo(int nType, int nTime) {
  if (!editing()) return;
  const int p = getLevelPointIndexForType(nEditAudPtr, nType, nTime);
  if (p < 0) return;
  const int t = point(p).nLvlPtTime;
  if (rWQF.bLevelPointCurrent && rWQF.nCurrLevelPointTime == t) return;
  const int c = gWQF.cboDevSel;
  guiSetGadgetState(c, std::max(0, indexForComboBoxData(c, p, 0)));
  rWQF.sCurrLevelPointText = point(p).sLvlPtLevelDesc + " ";
  WQF_displayRelLevels(nType, t);
  drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
}

void WQF_fcLevelPointInfo() {
  bool bStd = false;
  if (editing()) {
    const tyAud& a = aAud[nEditAudPtr];
    for (int p = 0; p <= a.nMaxLevelPoint && p < static_cast<int>(a.aPoint.size()); p++)
      if (a.aPoint[static_cast<size_t>(p)].nLvlPtType == JIX_LVLPT_STD) bStd = true;
  }
  setOwnEnabled(gWQF.chkLoop, bStd ? 0 : 1);
}

void WQF_fcSldPanForLevelPoint(int d) {
  if (!editing() || filling() || rWQF.bInLogicalDevClick) return;
  const std::string sPan = Lang("WQF", "Pan");
  WQF_setCurrentDevInfo(d, 1, 1, 0);
  const int p = shownPoint(), i = rowItem(p, d);
  if (i < 0) return;
  tyLvlPtItem& it = point(p).aItem[static_cast<size_t>(i)];
  const int nHandle = preChangeAudF(it.fLvlPtItemPan, sPan, nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
  it.fLvlPtItemPan = sliderValueToPan(Sld_GetValue(gWQF.sldPan[d]));
  const float fPan = it.fLvlPtItemPan;
  showItemPan(it, fPan);
  syncPointPans(p, i, fPan);
  WQF_reloadLvlPtRunIfActive();
  drawWholeGraphArea();
  postChangeAudF2(nHandle, fPan, nEditAudPtr, d);
}

int WQF_txtPanForLevelPoint_Validate(int d) {
  if (!editing() || filling()) return 1;
  WQF_setCurrentDevInfo(d, 1, 0, 0);
  const int p = shownPoint(), i = rowItem(p, d);
  if (i < 0) return 1;
  tyLvlPtItem& it = point(p).aItem[static_cast<size_t>(i)];
  const int nHandle = preChangeAudF(it.fLvlPtItemPan, rWQF.sCurrLevelPointText + guiGetGadgetText(gWQF.lblPan),
                                    nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
  it.fLvlPtItemPan = panStringToPan(guiGetGadgetText(gWQF.txtPan[d]));
  // The row's slider and centre button follow the typed pan at once; with
  // synced pans the point's other items take it, as from the slider.
  showItemPan(it, it.fLvlPtItemPan);
  syncPointPans(p, i, it.fLvlPtItemPan);
  WQF_reloadLvlPtRunIfActive();
  samAddRequest("WQF", JIX_SAM_DRAW_GRAPH);
  postChangeAudF2(nHandle, it.fLvlPtItemPan, nEditAudPtr, d);
  return 1;
}
