// The audio-file panel's device rows: a production device chosen per row
// (its default trim, level and pan taken when the row had none), the trim
// that shifts the level so that the fader keeps its place, the row the graph
// shows, and the device-and-level-point selector above the rows.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudOpen.h"
#include "audio/EditorLists.h"
#include "audio/Gapless.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/EditorBuilders.h"
#include "windows/EditorFrameHelpers.h"

namespace {

constexpr int kLightGrey = editorbuild::rgb(232, 232, 232), kBlack = 0;
constexpr int kUndoReopen = 32;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool validRow(int d) { return d >= 0 && d < JIX_WQF_DEV_ROWS; }

const tyAudioLogicalDev* prodDevice(const std::string& sName) {
  if (trimBlanks(sName).empty()) return nullptr;
  for (const auto& d : grProd.aAudioLogicalDevs)
    if (!trimBlanks(d.sLogicalDev).empty() && d.sLogicalDev == sName) return &d;
  return nullptr;
}

// Whether a row other than d plays on the device with those tracks: the
// level points' items for the pair are that row's too.
bool otherRowPlays(const tyAud& a, int d, const std::string& sDev, const std::string& sTracks) {
  for (int n = 0; n < JIX_WQF_DEV_ROWS; n++)
    if (n != d && a.sLogicalDev[n] == sDev && a.sTracks[n] == sTracks) return true;
  return false;
}

void selectText(int nCombo, const std::string& sText) {
  guiSetGadgetState(nCombo, std::max(0, indexForComboBoxText(nCombo, sText, 0)));
}

void showLevel(int d) {
  const tyAud& a = aAud[nEditAudPtr];
  const int nValue = levelToSliderValue(a.fBVLevel[d], a.fTrimFactor[d]);
  if (Sld_GetValue(gWQF.sldLevel[d]) != nValue) {
    Sld_SetValue(gWQF.sldLevel[d], nValue, 1);
    Sld_Let_BaseVal(gWQF.sldLevel[d], JIX_SLD_BASE_AT_VALUE);
    WQF_fcSldLevel(d);
  }
  guiSetGadgetText(gWQF.txtDBLevel[d], a.sDBLevel[d]);
}

void showPan(int d, bool bCentred) {
  const tyAud& a = aAud[nEditAudPtr];
  const int nValue = panToSliderValue(a.fPan[d]);
  if (Sld_GetValue(gWQF.sldPan[d]) != nValue) {
    Sld_SetValue(gWQF.sldPan[d], nValue, 1);
    Sld_Let_BaseVal(gWQF.sldPan[d], JIX_SLD_BASE_AT_VALUE);
    WQF_fcSldPan(d);
  }
  guiSetGadgetText(gWQF.txtPan[d], panToSliderValueString(a.fPan[d]));
  if (bCentred) Sld_Let_BaseVal(gWQF.sldPan[d], panToSliderValue(0.0f));
}

void rowLabelColours(int d, int nBack, int nFront) {
  guiSetGadgetColor(gWQF.lblDevNo[d], GUI_COLOR_BACK, nBack);
  guiSetGadgetColor(gWQF.lblDevNo[d], GUI_COLOR_FRONT, nFront);
}

void reloadGraphPeaks() {
  const int f = aAud[nEditAudPtr].nFileDataPtr;
  if (f < 0) return;
  if (!loadSlicePeakAndMinArraysFromDatabase(rMG2, JIX_GRAPH_EDITOR, f, -1, nEditAudPtr))
    loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, f, -1, nEditAudPtr, getZoomValue() <= 1 ? 1 : 0);
}

// The combo boxes report the program's own selections too (filling the rows,
// an undo shown again): only a combo in the operator's hands, the one with
// the keyboard focus, is a choice.
bool ownSelection(int nCombo) { return guiGetActiveGadget(WET) != nCombo; }

// A row's device combo as filling it gives: an empty entry, then the
// production's devices in their order.
bool holdsDevices(int c, const std::vector<std::string>& aDevs) {
  if (guiCountGadgetItems(c) != static_cast<int>(aDevs.size()) + 1) return false;
  if (!guiGetGadgetItemText(c, 0).empty() || guiGetGadgetItemData(c, 0) != -1) return false;
  for (size_t i = 0; i < aDevs.size(); i++) {
    const int nItem = static_cast<int>(i) + 1;
    if (guiGetGadgetItemText(c, nItem) != aDevs[i] || guiGetGadgetItemData(c, nItem) != 0) return false;
  }
  return true;
}

}  // namespace

void WQF_populateCboLogicalDevs(int pShownAudPtr) {
  std::vector<std::string> aDevs;
  for (const auto& d : grProd.aAudioLogicalDevs)
    if (!trimBlanks(d.sLogicalDev).empty()) aDevs.push_back(d.sLogicalDev);
  for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
    const int c = gWQF.cboLogicalDevF[n];
    if (!guiIsGadget(c)) continue;
    // A combo that holds the devices already (another audio-file cue shown
    // before) is left as filling it leaves it, without being emptied and
    // filled again at each cue shown.
    if (!holdsDevices(c, aDevs)) {
      guiClearGadgetItems(c);
      jixAddGadgetItem(c, "", -1);
      for (const std::string& sDev : aDevs) jixAddGadgetItem(c, sDev, 0);
    }
    const int nItem = pShownAudPtr >= 0
                          ? std::max(0, indexForComboBoxText(c, aAud[pShownAudPtr].sLogicalDev[n], 0))
                          : 0;
    selectGadgetItem(c, nItem);
  }
  WQF_setCboLogicalDevsEnabled();
}

void WQF_setCboLogicalDevsEnabled() {
  for (int n = 0; n < JIX_WQF_DEV_ROWS; n++)
    if (guiIsGadget(gWQF.cboLogicalDevF[n])) setEnabled(gWQF.cboLogicalDevF[n], rWQF.bLevelPointCurrent ? 0 : 1);
}

void WQF_cboLogicalDevF_Click(int d) {
  if (!editing() || !validRow(d) || ownSelection(gWQF.cboLogicalDevF[d])) return;
  rWQF.bInLogicalDevClick = true;
  WQF_setPropertyLogicalDev(d, guiGetGadgetText(gWQF.cboLogicalDevF[d]));
  rWQF.bInLogicalDevClick = false;
  prepareAndDisplayGraph();
}

namespace {

// A row's device with what its choice sets besides (tracks, trim, level and
// pan), as the undo record of a device choice judges a change. A row moved
// to a mono device and back under one undo step has lost its pan: judged by
// the device's name alone, the step would read as no change and be dropped,
// the pan lost to Undo and Undo taking back the edit before.
std::string rowDevUndoValue(const tyAud& a, int d) {
  return a.sLogicalDev[d] + "\n" + a.sTracks[d] + "\n" + a.sDBTrim[d] + "\n" + a.sDBLevel[d] + "\n" +
         std::to_string(a.fBVLevel[d]) + "\n" + std::to_string(a.fPan[d]);
}

}  // namespace

void WQF_setPropertyLogicalDev(int d, const std::string& sNew) {
  if (!editing() || !validRow(d)) return;
  tyAud& a = aAud[nEditAudPtr];
  const std::string sOld = a.sLogicalDev[d], sOldTracks = a.sTracks[d];
  const tyAudioLogicalDev* pDev = prodDevice(sNew);
  const int nDevId = pDev ? pDev->nDevId : -1, nChans = pDev ? pDev->nNumChans : 0;
  setGraphChannelsForLogicalDev(JIX_GRAPH_EDITOR, sNew);
  int nHandle = 0;
  // The combo boxes also report the program's own selections: an unchanged
  // device records nothing.
  if (sNew != sOld) {
    setGaplessMajorChangeForAud(nEditAudPtr);
    nHandle = preChangeAudS(rowDevUndoValue(a, d), Lang("Common", "AudioDevice"), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d,
                            kUndoReopen);
    freeOneAudStream(nEditAudPtr, d);
    a.sLogicalDev[d] = sNew;
    // The row's items of the level points go with it to the other device
    // (on no tracks, as the row), as they go with it to other tracks.
    if (!sOld.empty() && !sNew.empty() && !otherRowPlays(a, d, sOld, sOldTracks))
      moveLevelPointItems(nEditAudPtr, sOld, sOldTracks, sNew, "");
    a.nDevId[d] = nDevId;
    if (pDev) {
      // Only a row taking its first device, silent, takes the device's
      // defaults here: a new or pasted item never comes through this setter
      // (fillItemDevices gives a new one each output's defaults, a paste
      // keeps the values pasted).
      if (sOld.empty() && a.fBVLevel[d] == 0.0f) {
        a.sDBTrim[d] = pDev->sDfltDBTrim;
        a.sDBLevel[d] = pDev->sDfltDBLevel;
        a.fPan[d] = pDev->fDfltPan;
      }
      a.fTrimFactor[d] = dbTrimStringToFactor(a.sDBTrim[d]);
      // A trim under another spelling than the list's ("-10dB", an
      // output's default) shows as the entry of its value.
      guiSetGadgetState(gWQF.cboTrim[d], std::max(0, trimComboEntry(gWQF.cboTrim[d], a.sDBTrim[d])));
      a.fBVLevel[d] = dbStringToLevel(a.sDBLevel[d]);
      a.fSavedBVLevel[d] = a.fBVLevel[d];
      a.fSavedPan[d] = a.fPan[d];
      // The tracks the row offers are those of its new device: "All" only
      // where it has more than one channel.
      showCboTracksForAud(gWQF.cboTracks[d], nEditAudPtr, d);
      a.sTracks[d].clear();
      selectText(gWQF.cboTracks[d], a.sTracks[d]);
      setIgnoreDevInds(nEditAudPtr, true);
      setResyncLinksReqd(nEditAudPtr);
      openMediaFile(nEditAudPtr, 0, -1, 0, false, false);
    } else {
      a.sTracks[d].clear();
      showCboTracksForAud(gWQF.cboTracks[d], nEditAudPtr, d);
      a.sDBTrim[d] = "0";
      a.sDBLevel[d] = "-INF";
      a.fPan[d] = 0.0f;
      a.fTrimFactor[d] = dbTrimStringToFactor("0");
      guiSetGadgetState(gWQF.cboTrim[d], -1);
      a.fBVLevel[d] = dbStringToLevel("-INF");
      a.fSavedBVLevel[d] = a.fBVLevel[d];
      a.fSavedPan[d] = a.fPan[d];
    }
    const bool bCentred = nChans != 2 && a.fPan[d] != 0.0f;
    if (bCentred) a.fPan[d] = a.fSavedPan[d] = 0.0f;
    // The level points' items that came along with the row hold no pan on
    // an output that cannot pan, as the row's own pan is centred: kept, the
    // point showed a pan the row cannot change.
    if (pDev && nChans != 2)
      for (int n = 0; n <= a.nMaxLevelPoint && n < static_cast<int>(a.aPoint.size()); n++) {
        const int i = getLevelPointItemIndex(nEditAudPtr, n, sNew, a.sTracks[d]);
        if (i >= 0) a.aPoint[static_cast<size_t>(n)].aItem[static_cast<size_t>(i)].fLvlPtItemPan = 0.0f;
      }
    showLevel(d);
    showPan(d, bCentred);
    Sld_SetEnabled(gWQF.sldPan[d], nChans == 2 ? 1 : 0);
    // The row's level is new: the next all-levels step starts from the
    // levels as they are now, this row's included, not from those a run of
    // steps that moved nothing recorded before it.
    rWQF.bOrigLevelsStale = true;
  }
  setFirstAndLastDev(nEditAudPtr);
  // Whether the cue starts its channels as one group hangs on how many
  // devices its item plays on.
  setDerivedCueFields(nEditCuePtr, false);
  // Every level point sets the row's new device: a point without an item
  // for it gets one.
  if (!sNew.empty() && sNew != sOld) {
    addLevelPointItemsForNewDevice(nEditAudPtr, d);
    setDerivedLevelPointInfo2(nEditAudPtr);
  }
  WQF_fcLogicalDev(d);
  displayFileInfoF(1, 0);
  WQF_processDevSel();
  editSetDisplayButtonsF();
  WQF_setCurrentDevInfo(d, 1, 1, 0);
  WQF_initGraphInfo();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  if (nHandle) postChangeAudS(nHandle, rowDevUndoValue(a, d), nEditAudPtr, d);
  // The cue's panel names the row's device and offers its pan only on a
  // two-channel output.
  if (sNew != sOld) refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

void WQF_cboTrim_Click(int d) {
  if (rWQF.bInLogicalDevClick || !editing() || !validRow(d)) return;
  tyAud& a = aAud[nEditAudPtr];
  const int c = gWQF.cboTrim[d];
  if (ownSelection(c)) return;
  const std::string sTrim = guiGetGadgetText(c);
  const int nItem = guiGetGadgetState(c);
  // "0" and "0dB" are one trim: only a new trim is a change.
  if (nItem >= 0 && dbTrimStringToSingle(sTrim) != dbTrimStringToSingle(a.sDBTrim[d])) {
    // Judged with the level it moves: a trim that stopped the level at 0 dB
    // and was put back leaves the level lower, a change all the same.
    const int nHandle = preChangeAudS(a.sDBTrim[d] + "\n" + a.sDBLevel[d], guiGetGadgetText(gWQF.lblTrim),
                                      nEditAudPtr, JIX_UNDO_ACTION_CHANGE, d);
    const float fNewTrim = static_cast<float>(guiGetGadgetItemData(c, nItem));
    a.sDBLevel[d] = retrimmedDBText(a.sDBLevel[d], dbTrimStringToSingle(a.sDBTrim[d]), fNewTrim);
    a.sDBTrim[d] = sTrim;
    a.fBVLevel[d] = dbStringToLevel(a.sDBLevel[d]);
    a.fTrimFactor[d] = dbTrimStringToFactor(a.sDBTrim[d]);
    const int nValue = levelToSliderValue(a.fBVLevel[d], a.fTrimFactor[d]);
    if (Sld_GetValue(gWQF.sldLevel[d]) != nValue) Sld_SetValue(gWQF.sldLevel[d], nValue, 1);
    WQF_fcSldLevel(d);
    guiSetGadgetText(gWQF.txtDBLevel[d], a.sDBLevel[d]);
    postChangeAudS2(nHandle, a.sDBTrim[d] + "\n" + a.sDBLevel[d], nEditAudPtr, d);
  }
  WQF_setCurrentDevInfo(d, 1, 1, 0);
}

void WQF_setCurrentDevInfo(int d, int bForce, int bRecolour, int bNoGraph) {
  static bool sbColoursTaken = false;
  if (!sbColoursTaken && guiIsGadget(gWQF.lblGraphDev)) {
    rWQF.nGraphDevBackColor = guiGetGadgetColor(gWQF.lblGraphDev, GUI_COLOR_BACK);
    rWQF.nGraphDevFrontColor = guiGetGadgetColor(gWQF.lblGraphDev, GUI_COLOR_FRONT);
    sbColoursTaken = true;
  }
  if (bRecolour)
    for (int n = 0; n < JIX_WQF_DEV_ROWS; n++)
      if (n != d) rowLabelColours(n, kLightGrey, kBlack);
  if (d == rWQF.nCurrDevNo && !bRecolour) return;
  if (validRow(rWQF.nCurrDevNo)) rowLabelColours(rWQF.nCurrDevNo, kLightGrey, kBlack);
  if (validRow(d)) rowLabelColours(d, rWQF.nGraphDevBackColor, rWQF.nGraphDevFrontColor);
  rWQF.nCurrDevNo = d;
  const bool bHadDevice = rMG2.bGraphDevPresent;
  const bool bDevice = validRow(d) && editing() && !aAud[nEditAudPtr].sLogicalDev[d].empty();
  const std::string sDev = bDevice ? aAud[nEditAudPtr].sLogicalDev[d] : "";
  rMG2.sGraphLogicalDev = sDev;
  guiSetGadgetText(gWQF.lblGraphDev, " " + LangWithParams("WQF", "lblGraphDev", sDev) + " ");
  setGadgetWidth(gWQF.lblGraphDev, 0, 0);
  if (guiGadgetWidth(gWQF.lblGraphDev) > gWQF.nLblGraphDevMaxWidth)
    guiResizeGadget(gWQF.lblGraphDev, GUI_KEEP, GUI_KEEP, gWQF.nLblGraphDevMaxWidth, GUI_KEEP);
  setGraphChannelsForLogicalDev(JIX_GRAPH_EDITOR, sDev);
  // The graph shows as many channels as the row's device has.
  rMG2.nGraphChannels = grMG2.nGraphChannels;
  if (!bNoGraph && editing() && (bForce || bDevice != bHadDevice)) {
    reloadGraphPeaks();
    if (!rWQF.bInLogicalDevClick) drawWholeGraphArea();
  }
}

void WQF_lblDevNo_Click(int d) {
  WQF_setCurrentDevInfo(d, 1, 1, 0);
  guiSetActiveGadget(gWQF.txtDummy);
}

void WQF_populateCboDevSel() {
  if (!editing() || !guiIsGadget(gWQF.cboDevSel)) return;
  const std::string sDevices = Lang("WQF", "lblSoundDevice");
  const int c = gWQF.cboDevSel;
  guiClearGadgetItems(c);
  jixAddGadgetItem(c, sDevices, -1);
  int nSelect = 0;
  const tyAud& a = aAud[nEditAudPtr];
  for (int i = 0; i <= a.nMaxLevelPoint && i < static_cast<int>(a.aPoint.size()); i++) {
    const tyLvlPt& p = a.aPoint[static_cast<size_t>(i)];
    if (p.nLvlPtType < JIX_LVLPT_START || p.nLvlPtType > JIX_LVLPT_END) continue;
    jixAddGadgetItem(c, p.sLvlPtLevelDesc, i);
    if (rWQF.bLevelPointCurrent && p.nLvlPtType == rWQF.nCurrLevelPointType &&
        (p.nLvlPtType != JIX_LVLPT_STD || p.nLvlPtTime == rWQF.nCurrLevelPointTime))
      nSelect = guiCountGadgetItems(c) - 1;
  }
  guiSetGadgetState(c, nSelect);
}

void WQF_processDevSel() {
  if (!editing() || !guiIsGadget(gWQF.cboDevSel)) return;
  const int c = gWQF.cboDevSel, nItem = guiGetGadgetState(c);
  rWQF.sCurrLevelPointText = trimBlanks(guiGetGadgetText(c)) + " ";
  const int p = nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(c, nItem)) : -1;
  if (p < 0) {
    WQF_displayLevels();
    return;
  }
  const tyLvlPt& pt = aAud[nEditAudPtr].aPoint[static_cast<size_t>(p)];
  rMG2.nCursorTime = pt.nLvlPtTime;
  WQF_displayRelLevels(pt.nLvlPtType, pt.nLvlPtTime);
}

void WQF_cboDevSel_Click() {
  WQF_processDevSel();
  drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
}
