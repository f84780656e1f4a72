// The audio-file panel's device rows while a level point is shown: each
// row's item of the point (include, the device's level, the level relative to
// it, the level that results, the pan), a relative level typed, and how the
// items of a point move together: individually, synced or linked.
#include <algorithm>
#include <string>

#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kUndoRefresh = 130;
constexpr float kMinDB = -75.0f;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool validRow(int d) { return d >= 0 && d < JIX_WQF_DEV_ROWS; }

int gadgetX(int g) { return guiGadgetX(g); }

void fillSelCombo(int c, std::string (*fnText)(int)) {
  guiClearGadgetItems(c);
  for (int n = 0; n < 3; n++) jixAddGadgetItem(c, fnText(n), n);
  setComboBoxWidth(c, -1);
}

void selectData(int c, int nData) {
  const int i = indexForComboBoxData(c, nData, -1);
  if (i >= 0) guiSetGadgetState(c, i);
}

// The level that results from a device level and a relative one, as shown.
std::string resultText(float fDevDB, float fRelDB) {
  const float fSum = fDevDB + fRelDB;
  if (fSum > static_cast<float>(gnMaxDBLevel)) return "=[" + relDBLevelToString(static_cast<float>(gnMaxDBLevel)) + "]";
  if (fSum <= kMinDB) return "=[-INF]";
  return "= " + relDBLevelToString(fSum);
}

// A row's include box, ticked or not and enabled or not. The box is drawn
// with the enabled state it holds when drawn, so that state is set first and
// the tick's drawing shows both.
void setIncludeBox(int d, int nState, bool bEnabled) {
  setEnabled(gWQF.chkDevInclude[d], bEnabled ? 1 : 0);
  setOwnState(gWQF.chkDevInclude[d], nState);
}

void showItemInRow(const tyLvlPt& pt, const tyLvlPtItem& it, int d) {
  const bool bStd = pt.nLvlPtType == JIX_LVLPT_STD;
  setIncludeBox(d, bStd ? (it.bLvlPtItemInclude ? 1 : 0) : 1, bStd);
  float fPan = 0.0f;
  if (it.bLvlPtItemInclude) {
    const float fDevDB = getTrimmedDBLevelExt(nEditAudPtr, d);
    guiSetGadgetText(gWQF.txtDevDBLevel[d], relDBLevelToString(fDevDB));
    guiSetGadgetText(gWQF.txtRelDBLevel[d], relDBLevelToString(it.fLvlPtItemRelDBLevel));
    guiSetGadgetText(gWQF.txtPlayDBLevel[d], resultText(fDevDB, it.fLvlPtItemRelDBLevel));
    fPan = it.fLvlPtItemPan;
  } else {
    for (int g : {gWQF.txtDevDBLevel[d], gWQF.txtRelDBLevel[d], gWQF.txtPlayDBLevel[d]}) guiSetStringText(g, "");
  }
  Sld_Let_BaseVal(gWQF.sldPan[d], JIX_SLD_NO_BASE);
  Sld_SetValue(gWQF.sldPan[d], panToSliderValue(fPan), 1);
  guiSetGadgetText(gWQF.txtPan[d], panToSliderValueString(fPan));
  WQF_setLevelAndPanEnabledStates(d);
}

// A row whose device has no item at the point: nothing to show; at a
// standard point its include box takes the device in.
void showRowWithoutItem(const tyLvlPt& pt, int d) {
  setIncludeBox(d, 0, pt.nLvlPtType == JIX_LVLPT_STD);
  for (int g : {gWQF.txtDevDBLevel[d], gWQF.txtRelDBLevel[d], gWQF.txtPlayDBLevel[d]}) guiSetStringText(g, "");
  Sld_Let_BaseVal(gWQF.sldPan[d], JIX_SLD_NO_BASE);
  Sld_SetValue(gWQF.sldPan[d], panToSliderValue(0.0f), 1);
  guiSetGadgetText(gWQF.txtPan[d], panToSliderValueString(0.0f));
  WQF_setLevelAndPanEnabledStates(d);
}

// The item in its device's row; two rows on one device and tracks share the
// item, and each shows it. A second item for the same device and tracks (a
// file written so) is not the one the rows edit and play: it shows nowhere.
void showItem(const tyAud& a, const tyLvlPt& pt, int i) {
  const tyLvlPtItem& it = pt.aItem[static_cast<size_t>(i)];
  const int p = static_cast<int>(&pt - a.aPoint.data());
  if (getLevelPointItemIndex(nEditAudPtr, p, it.sLvlPtItemLogicalDev, it.sLvlPtItemTracks) != i) return;
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && validRow(d); d++)
    if (!a.sLogicalDev[d].empty() && a.sLogicalDev[d] == it.sLvlPtItemLogicalDev &&
        a.sTracks[d] == it.sLvlPtItemTracks)
      showItemInRow(pt, it, d);
}

// A selection combo's choice stored for the item, under one undo.
void changeSelection(int c, int tyAud::*pField, const std::string& sDescr, void (*fnApply)(int nSel)) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nItem = guiGetGadgetState(c);
  if (nItem < 0) return;
  const int nSel = static_cast<int>(guiGetGadgetItemData(c, nItem));
  if (nSel == a.*pField) return;
  const int nHandle = preChangeAudL(a.*pField, sDescr, -5, JIX_UNDO_ACTION_CHANGE, -1, kUndoRefresh);
  a.*pField = nSel;
  fnApply(nSel);
  postChangeAudL2(nHandle, nSel, -5, -1);
  // The levels or pans the choice gave the points are heard at once in a preview.
  WQF_reloadLvlPtRunIfActive();
  WQF_displayRelLevels(rWQF.nCurrLevelPointType, rWQF.nCurrLevelPointTime);
  drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
}

}  // namespace

void WQF_populateCboLevelSel() {
  const int c = gWQF.cboLevelSel;
  if (!guiIsGadget(c)) return;
  fillSelCombo(c, decodeLvlPtLvlSelL);
  // Centred over the three level texts of the first row.
  const int nLeft = gadgetX(gWQF.cntDevRelLevel[0]) + gadgetX(gWQF.txtDevDBLevel[0]);
  const int nRight = gadgetX(gWQF.cntDevRelLevel[0]) + gadgetX(gWQF.txtPlayDBLevel[0]) +
                     guiGadgetWidth(gWQF.txtPlayDBLevel[0]);
  const int x = nLeft + (nRight - nLeft - guiGadgetWidth(c)) / 2 - gadgetX(gWQF.cntRelLevelLabels);
  if (gadgetX(c) != x) guiResizeGadget(c, x, GUI_KEEP, GUI_KEEP, GUI_KEEP);
}

void WQF_populateCboPanSel() {
  const int c = gWQF.cboPanSel;
  if (!guiIsGadget(c)) return;
  fillSelCombo(c, decodeLvlPtPanSelL);
  // Centred over the pan gadgets of the first row, which lie in the device area itself.
  const int nLeft = Sld_GadgetX(gWQF.sldPan[0]);
  const int nRight = gadgetX(gWQF.txtPan[0]) + guiGadgetWidth(gWQF.txtPan[0]);
  const int w = guiGadgetWidth(c);
  const int nCentred = (w < nRight - nLeft ? nLeft + (nRight - nLeft - w) / 2 : nLeft) - gadgetX(gWQF.cntRelLevelLabels);
  // A combo wider than the column (a longer language) stays whole inside
  // the labels' area rather than running past its edge.
  const int x = std::max(0, std::min(nCentred, guiGadgetWidth(gWQF.cntRelLevelLabels) - w));
  if (gadgetX(c) != x) guiResizeGadget(c, x, GUI_KEEP, GUI_KEEP, GUI_KEEP);
}

void WQF_displayRelLevels(int nType, int nTime) {
  rWQF.bLevelPointCurrent = true;
  rWQF.nCurrLevelPointType = nType;
  rWQF.nCurrLevelPointTime = nTime;
  if (editing()) {
    const tyAud& a = aAud[nEditAudPtr];
    const int p = getLevelPointIndexForType(nEditAudPtr, nType, nTime);
    if (p >= 0) {
      selectData(gWQF.cboLevelSel, a.nLvlPtLvlSel);
      selectData(gWQF.cboPanSel, a.nLvlPtPanSel);
      for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
        const int i = a.sLogicalDev[d].empty() ? -1 : getLevelPointItemIndex(nEditAudPtr, p, a.sLogicalDev[d], a.sTracks[d]);
        // A used row whose device the point holds no item for (a hand-edited
        // file) would otherwise keep the point shown before, its level field
        // open to a level nothing stores.
        if (i < 0 && !a.sLogicalDev[d].empty() && d >= a.nFirstDev && d <= a.nLastDev)
          showRowWithoutItem(a.aPoint[static_cast<size_t>(p)], d);
        WQF_displayRelLevelAndPanForDev(p, i);
      }
    }
  }
  if (guiGadgetHidden(gWQF.cntRelLevelLabels)) {
    for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
      setVisible(gWQF.cntDevLevel[d], 0);
      setVisible(gWQF.cntDevRelLevel[d], 1);
      setEnabled(gWQF.cboLogicalDevF[d], 0);
      setEnabled(gWQF.cboTracks[d], 0);
    }
    setVisible(gWQF.cntLevelLabels, 0);
    setVisible(gWQF.cntRelLevelLabels, 1);
  }
}

void WQF_displayRelLevelAndPanForDev(int nPoint, int nItem) {
  if (nPoint < 0 || !editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  if (nPoint >= static_cast<int>(a.aPoint.size())) return;
  const tyLvlPt& pt = a.aPoint[static_cast<size_t>(nPoint)];
  if (nItem >= 0) {
    if (nItem <= pt.nMaxLvlPtItem) showItem(a, pt, nItem);
    return;
  }
  for (int i = 0; i <= pt.nMaxLvlPtItem; i++) showItem(a, pt, i);
}

void WQF_initUnusedRelLevelEtcControls() {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    if (d >= a.nFirstDev && d <= a.nLastDev) continue;
    setIncludeBox(d, 0, false);
    // Emptied only where not empty already: a cue shown empties the fields
    // of every row its item does not use.
    for (int g : {gWQF.txtDevDBLevel[d], gWQF.txtRelDBLevel[d], gWQF.txtPlayDBLevel[d]}) guiSetStringText(g, "");
    // The row's pan slider and text are not reset here: the device rows'
    // fill that follows shows every row's pan, so a reset would only draw
    // each unused row's slider twice, without its base and with it again.
    // That fill also sets every row's level and pan states with no level
    // point current; only a level point's states, which include the
    // relative level the fill leaves, are set here.
    if (rWQF.bLevelPointCurrent) WQF_setLevelAndPanEnabledStates(d);
  }
}

int WQF_txtRelDBLevel_Validate(int d) {
  if (!editing() || !validRow(d)) return 1;
  const std::string sCaption = Lang("WQF", "RelLevel");
  const std::string sText = trimBlanks(guiGetGadgetText(gWQF.txtRelDBLevel[d]));
  if (!validateDbChangeField(sText, sCaption)) return 0;
  // Held as shown: the file keeps one decimal.
  const float fNew = relDBLevelAsShown(dbStringToDBLevelExt(sText));
  if (guiGetGadgetText(gWQF.txtRelDBLevel[d]) != relDBLevelToString(fNew))
    guiSetGadgetText(gWQF.txtRelDBLevel[d], relDBLevelToString(fNew));
  tyAud& a = aAud[nEditAudPtr];
  const int p = getLevelPointIndexForType(nEditAudPtr, rWQF.nCurrLevelPointType, rWQF.nCurrLevelPointTime);
  const int i = p >= 0 ? getLevelPointItemIndex(nEditAudPtr, p, a.sLogicalDev[d], a.sTracks[d]) : -1;
  if (i < 0) return 1;
  tyLvlPtItem& it = a.aPoint[static_cast<size_t>(p)].aItem[static_cast<size_t>(i)];
  const float fOld = it.fLvlPtItemRelDBLevel;
  if (fOld != fNew) {
    const int nHandle = preChangeAudF(fOld, rWQF.sCurrLevelPointText + sCaption, nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
    switch (a.nLvlPtLvlSel) {
      case JIX_LVLPT_LVL_SYNC:
        setRelLevelsForSync(nEditAudPtr, p, fNew);
        WQF_displayRelLevelAndPanForDev(p, -1);
        break;
      case JIX_LVLPT_LVL_LINK:
        adjustRelLevelsForLink(nEditAudPtr, p, fNew - fOld);
        WQF_displayRelLevelAndPanForDev(p, -1);
        break;
      default:
        it.fLvlPtItemRelDBLevel = fNew;
        WQF_displayRelLevelAndPanForDev(p, i);
        break;
    }
    postChangeAudF2(nHandle, fNew, nEditAudPtr, d);
    WQF_reloadLvlPtRunIfActive();
  }
  if (d == rWQF.nCurrDevNo) drawWholeGraphArea();
  return 1;
}

void WQF_cboLevelSel_Click() {
  const std::string sDescr = Lang("WQF", "RelLevelSel");
  changeSelection(gWQF.cboLevelSel, &tyAud::nLvlPtLvlSel, sDescr, [](int nSel) {
    if (nSel == JIX_LVLPT_LVL_SYNC) propagateLvlPtLevelAndPanSelection(nEditAudPtr, -1, true, false);
    else if (nSel == JIX_LVLPT_LVL_LINK) setLinkRelLevels(nEditAudPtr, -1);
  });
}

void WQF_cboPanSel_Click() {
  const std::string sDescr = Lang("WQF", "PanSel");
  changeSelection(gWQF.cboPanSel, &tyAud::nLvlPtPanSel, sDescr, [](int nSel) {
    if (nSel == JIX_LVLPT_PAN_USE_AUD_DEV) setLvlPtPansAtAudDevPan(nEditAudPtr);
    else if (nSel == JIX_LVLPT_PAN_SYNC) propagateLvlPtLevelAndPanSelection(nEditAudPtr, -1, false, true);
  });
}

void WQF_chkDevInclude_Click(int d) {
  if (!editing() || !validRow(d)) return;
  WQF_setCurrentDevInfo(d, 1, 1, 0);
  const bool bInclude = getOwnState(gWQF.chkDevInclude[d]) != 0;
  tyAud& a = aAud[nEditAudPtr];
  const int p = getLevelPointIndexForTime(nEditAudPtr, rWQF.nCurrLevelPointTime);
  if (p < 0) return;
  int i = getLevelPointItemIndex(nEditAudPtr, p, a.sLogicalDev[d], a.sTracks[d]);
  if (i < 0) i = addOneDBLevelPointItem(nEditAudPtr, p, a.sLogicalDev[d], a.sTracks[d], !bInclude, 0.0f, 0.0f);
  if (i < 0) return;
  tyLvlPt& pt = a.aPoint[static_cast<size_t>(p)];
  // Synced levels: an item taken back in takes the level the others share,
  // read from the rows' own items in row order, as syncing them reads it. A
  // device taken off its row leaves its items on the point, at whatever
  // level they had: those are not what the rows shown share.
  float fSynced = 0.0f;
  const bool bSync = bInclude && a.nLvlPtLvlSel == JIX_LVLPT_LVL_SYNC;
  if (bSync)
    for (int n = std::max(a.nFirstDev, 0); n <= a.nLastDev && n < JIX_WQF_DEV_ROWS; n++) {
      if (a.sLogicalDev[n].empty()) continue;
      const int k = getLevelPointItemIndex(nEditAudPtr, p, a.sLogicalDev[n], a.sTracks[n]);
      if (k >= 0 && k != i && pt.aItem[static_cast<size_t>(k)].bLvlPtItemInclude) {
        fSynced = pt.aItem[static_cast<size_t>(k)].fLvlPtItemRelDBLevel;
        break;
      }
    }
  tyLvlPtItem& it = pt.aItem[static_cast<size_t>(i)];
  const int nHandle = preChangeAudL(it.bLvlPtItemInclude ? 1 : 0,
                                    rWQF.sCurrLevelPointText + Lang("WQF", "lblInclude"), nEditAudPtr,
                                    JIX_UNDO_ACTION_CHANGE, d);
  it.bLvlPtItemInclude = bInclude;
  if (bSync) it.fLvlPtItemRelDBLevel = fSynced;
  WQF_displayRelLevelAndPanForDev(p, i);
  WQF_setLevelAndPanEnabledStates(d);
  WQF_reloadLvlPtRunIfActive();
  drawWholeGraphArea();
  postChangeAudL2(nHandle, bInclude ? 1 : 0, nEditAudPtr, d);
}
