// The live input panel's devices: the three kinds of device combo filled
// from the production, a live input or an output device chosen for a row
// (with the device's default level and pan for a fresh row), the live inputs
// of an input group added to the free rows, an input switched on or off, and
// the rules that enable a row's fields.
#include <string>

#include "audio/AudOpen.h"
#include "audio/LiveInputs.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQI_ROWS;
constexpr int kWholeCue = 4, kUndoReopen = 32;

bool validRow(int n) { return n >= 0 && n < kRows; }

const tyAudioLogicalDev* outputDevice(const std::string& sName) {
  if (sName.empty()) return nullptr;
  for (const tyAudioLogicalDev& d : grProd.aAudioLogicalDevs)
    if (!trimBlanks(d.sLogicalDev).empty() && d.sLogicalDev == sName) return &d;
  return nullptr;
}

// The default level of a live input of the production; the production's
// default level text when it has no such device.
std::string inputDefaultLevel(const std::string& sName, bool& bFound) {
  const int p = sName.empty() ? -1 : getProdLogicalDevPtrForLogicalDev(sName, JIX_DEVGRP_LIVE_INPUT);
  bFound = p >= 0;
  return bFound ? grProd.aLiveInputLogicalDevs[static_cast<size_t>(p)].sDfltInputDevDBLevel : gsDfltDBLevel;
}

void selectText(int nCombo, const std::string& sText) {
  guiSetGadgetState(nCombo, sText.empty() ? -1 : indexForComboBoxText(nCombo, sText, -1));
}

// The input row after its device changed: its slider, its text and its
// enabling, the level closed while the row is switched off.
void showInputLevel(const tyAud& a, int n, bool bFound) {
  const int nValue = levelToSliderValue(a.fInputBVLevel[n], 1.0f);
  if (Sld_GetValue(gWQI.sldInputLevel[n]) != nValue) wqi::setSliderWithBase(gWQI.sldInputLevel[n], nValue);
  guiSetGadgetText(gWQI.txtInputDBLevel[n], bFound ? a.sInputDBLevel[n] : "");
  WQI_fcInputLogicalDev(n);
  WQI_fcInputOnOff(n);
}

void rebuildDescriptions() {
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
}

void refreshCue() {
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
  // Inputs all switched off show on the cue's tree picture too.
  WET_setCueNodePicture(nEditCuePtr);
  // Play follows what the inputs now carry to the server.
  editSetDisplayButtonsI();
}

void reopenChannels() {
  setIgnoreDevInds(nEditAudPtr, true);
  openInputChannels(nEditAudPtr);
}

// The first row that is free for a group's member; -1 when it is present
// already or every row is in use.
int rowForMember(const tyAud& a, const std::string& sName) {
  for (int n = 0; n < kRows; n++)
    if (a.sInputLogicalDev[n] == sName) return -1;
  for (int n = 0; n < kRows; n++)
    if (a.sInputLogicalDev[n].empty()) return n;
  return -1;
}

void addGroupMember(tyAud& a, int n, const std::string& sName) {
  a.sInputLogicalDev[n] = sName;
  selectText(gWQI.cboInputLogicalDev[n], sName);
  bool bFound = false;
  a.sInputDBLevel[n] = inputDefaultLevel(sName, bFound);
  a.fInputBVLevel[n] = dbStringToLevel(a.sInputDBLevel[n]);
  showInputLevel(a, n, bFound);
}

// The level and pan an output row takes with its first device: the
// device's own defaults, else the row above's level, else the production's.
void takeOutputDefaults(tyAud& a, int n) {
  const int p = getProdLogicalDevPtrForLogicalDev(a.sLogicalDev[n], JIX_DEVGRP_AUDIO_OUTPUT);
  if (p >= 0) {
    const tyAudioLogicalDev& d = grProd.aAudioLogicalDevs[static_cast<size_t>(p)];
    a.sDBLevel[n] = d.sDfltDBLevel;
    a.fPan[n] = d.fDfltPan;
  } else if (n > 0 && !a.sLogicalDev[n - 1].empty()) {
    a.sDBLevel[n] = a.sDBLevel[n - 1];
  } else {
    a.sDBLevel[n] = gsDfltDBLevel;
    a.fPan[n] = 0.0f;
  }
}

void storeOutputDevice(tyAud& a, int n, const tyAudioLogicalDev* pDev, bool bHadDevice) {
  if (pDev) {
    // Any row without a device is fresh, also one emptied earlier: that one
    // holds the production's default level, which a saved production does
    // not keep (opened again, the row is at silence and takes the defaults).
    if (!bHadDevice) takeOutputDefaults(a, n);
    a.fBVLevel[n] = dbStringToLevel(a.sDBLevel[n]);
    a.fSavedBVLevel[n] = a.fBVLevel[n];
    a.fSavedPan[n] = a.fPan[n];
    reopenChannels();
  } else {
    a.sDBLevel[n] = gsDfltDBLevel;
    a.fPan[n] = 0.0f;
    a.fBVLevel[n] = dbStringToLevel(a.sDBLevel[n]);
    a.fSavedBVLevel[n] = a.fBVLevel[n];
    a.fSavedPan[n] = a.fPan[n];
    // An output taken away leaves the opening too, or a Go still plays to it.
    if (wqi::inactive()) reopenChannels();
  }
}

void showOutputDevice(tyAud& a, int n, const tyAudioLogicalDev* pDev) {
  const int nChans = pDev ? pDev->nNumChans : 0;
  const bool bCentred = nChans != 2 && a.fPan[n] != 0.0f;
  if (bCentred) a.fPan[n] = a.fSavedPan[n] = 0.0f;
  const int nLevel = levelToSliderValue(a.fBVLevel[n], 1.0f), nPan = panToSliderValue(a.fPan[n]);
  if (Sld_GetValue(gWQI.sldLevel[n]) != nLevel) wqi::setSliderWithBase(gWQI.sldLevel[n], nLevel);
  guiSetGadgetText(gWQI.txtDBLevel[n], pDev ? a.sDBLevel[n] : "");
  if (Sld_GetValue(gWQI.sldPan[n]) != nPan) wqi::setSliderWithBase(gWQI.sldPan[n], nPan);
  WQI_fcSldPan(n);
  guiSetGadgetText(gWQI.txtPan[n], pDev ? panToSliderValueString(a.fPan[n]) : "");
  if (bCentred) Sld_Let_BaseVal(gWQI.sldPan[n], 500);
  Sld_SetEnabled(gWQI.sldPan[n], nChans == 2 ? 1 : 0);
}

}  // namespace

void WQI_populateCboInGrps() {
  const int c = gWQI.cboInGrp;
  if (!guiIsGadget(c)) return;
  guiClearGadgetItems(c);
  jixAddGadgetItem(c, "", -1);
  for (int g = 0; g < JIX_MAX_IN_GRP; g++)
    if (!grProd.aInGrps[static_cast<size_t>(g)].sInGrpName.empty())
      jixAddGadgetItem(c, grProd.aInGrps[static_cast<size_t>(g)].sInGrpName, g);
}

void WQI_populateCboInputLogicalDevs() {
  for (int n = 0; n < kRows; n++) {
    const int c = gWQI.cboInputLogicalDev[n];
    if (!guiIsGadget(c)) continue;
    guiClearGadgetItems(c);
    jixAddGadgetItem(c, "", -1);
    // Every live input the production holds is offered, not only the first
    // sixteen: the device pages name up to 512 (32 without the audio
    // server), and a row an input group filled with a later one must find
    // it in its list.
    for (int d = 0; d < static_cast<int>(grProd.aLiveInputLogicalDevs.size()); d++) {
      const std::string& s = grProd.aLiveInputLogicalDevs[static_cast<size_t>(d)].sLogicalDev;
      if (!trimBlanks(s).empty()) jixAddGadgetItem(c, s, d);
    }
  }
}

void WQI_populateCboLogicalDevs() {
  for (int n = 0; n < kRows; n++) {
    const int c = gWQI.cboLogicalDev[n];
    if (!guiIsGadget(c)) continue;
    guiClearGadgetItems(c);
    jixAddGadgetItem(c, "", -1);
    for (const tyAudioLogicalDev& d : grProd.aAudioLogicalDevs)
      if (!trimBlanks(d.sLogicalDev).empty()) jixAddGadgetItem(c, d.sLogicalDev, d.nDevId);
  }
}

void WQI_cboInGrp_Click() {
  const int nItem = guiGetGadgetState(gWQI.cboInGrp);
  const int nGroup = nItem < 0 ? -1 : static_cast<int>(guiGetGadgetItemData(gWQI.cboInGrp, nItem));
  if (nGroup < 0 || nGroup >= JIX_MAX_IN_GRP) return;
  if (wqi::editing()) {
    tyAud& a = aAud[nEditAudPtr];
    const std::string sDescr = guiGetGadgetText(gWQI.lblInGrp);
    const int hCue = preChangeCueL(0, sDescr, -5, JIX_UNDO_ACTION_CHANGE, -1, kWholeCue);
    const int hSub = preChangeSubL(0, sDescr);
    const int hAud = preChangeAudL(0, sDescr);
    int nAdded = 0;
    for (const tyInGrpDev& m : grProd.aInGrps[static_cast<size_t>(nGroup)].aInGrpDev) {
      if (m.nDevType != JIX_DEVTYPE_LIVE_INPUT || m.sLogicalDev.empty()) continue;
      const int n = rowForMember(a, m.sLogicalDev);
      if (n < 0) continue;
      addGroupMember(a, n, m.sLogicalDev);
      nAdded++;
    }
    setInputOnOffCounts(nEditAudPtr);
    if (nAdded > 0) {
      rebuildDescriptions();
      reopenChannels();
    }
    postChangeAudL(hAud, nAdded);
    postChangeSubL(hSub, nAdded);
    postChangeCueL(hCue, nAdded);
    // The inputs added show in the cue's row, panel and tree picture at
    // once, as an input chosen on its own row does.
    if (nAdded > 0) refreshCue();
  }
  guiSetGadgetState(gWQI.cboInGrp, 0);
  wqi::focusDummy();
}

void WQI_cboInputLogicalDev_Click(int n) {
  if (!wqi::editing() || !validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  const std::string sNew = trimBlanks(guiGetGadgetText(gWQI.cboInputLogicalDev[n]));
  const std::string sOld = a.sInputLogicalDev[n];
  if (sNew == sOld) return;
  if (!sNew.empty())
    for (int r = 0; r < kRows; r++)
      if (r != n && a.sInputLogicalDev[r] == sNew) {
        jixMessageRequester("JIX 11", LangWithParams("WQI", "InputAlreadySelected", sNew), MB_OK | MB_ICONERROR);
        selectText(gWQI.cboInputLogicalDev[n], sOld);
        return;
      }
  const std::string sDescr = guiGetGadgetText(gWQI.lblInputDevice);
  const int hCue = preChangeCueS(sOld + "." + aCue[nEditCuePtr].sDescr, sDescr, -5, JIX_UNDO_ACTION_CHANGE, -1, kWholeCue);
  const int hSub = preChangeSubS(sOld + "." + aSub[nEditSubPtr].sSubDescr, sDescr);
  const int hAud = preChangeAudS(sOld, sDescr, -5, JIX_UNDO_ACTION_CHANGE, n);
  a.sInputLogicalDev[n] = sNew;
  // An empty row switches nothing: the next input chosen there starts on.
  if (sNew.empty()) a.bInputOff[n] = false;
  setInputOnOffCounts(nEditAudPtr);
  bool bFound = false;
  a.sInputDBLevel[n] = inputDefaultLevel(sNew, bFound);
  // An input taken away leaves the opening too, or a Go still plays it.
  if (bFound || wqi::inactive()) reopenChannels();
  a.fInputBVLevel[n] = dbStringToLevel(a.sInputDBLevel[n]);
  showInputLevel(a, n, bFound);
  rebuildDescriptions();
  postChangeAudS(hAud, sNew, -5, n);
  postChangeSubS(hSub, sNew + "." + aSub[nEditSubPtr].sSubDescr);
  postChangeCueS(hCue, sNew + "." + aCue[nEditCuePtr].sDescr);
  refreshCue();
}

void WQI_cboLogicalDev_Click(int n) {
  if (!wqi::editing() || !validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  const tyAudioLogicalDev* pDev = outputDevice(guiGetGadgetText(gWQI.cboLogicalDev[n]));
  const std::string sNew = pDev ? pDev->sLogicalDev : "";
  int hAud = 0;
  if (sNew != a.sLogicalDev[n]) {
    hAud = preChangeAudL(1, Lang("Common", "AudioDevice"), -5, JIX_UNDO_ACTION_CHANGE, n, kUndoReopen);
    freeOneAudStream(nEditAudPtr, n);
    const bool bHadDevice = !a.sLogicalDev[n].empty();
    a.sLogicalDev[n] = sNew;
    a.nDevId[n] = pDev ? pDev->nDevId : -1;
    storeOutputDevice(a, n, pDev, bHadDevice);
    showOutputDevice(a, n, pDev);
  }
  setFirstAndLastDev(nEditAudPtr);
  WQI_fcLogicalDev(n);
  editSetDisplayButtonsI();
  gbEditDisplayRefreshReqd = true;
  if (hAud) {
    postChangeAudL(hAud, 0, -5, n);
    loadGridRow(nEditCuePtr);  // the row names the outputs now chosen
  }
}

void WQI_optOnOff_Click(int n, int bOff) {
  if (!wqi::editing() || !validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  if (a.bInputOff[n] != (bOff != 0)) {
    const std::string sDescr =
        guiGetGadgetText(gWQI.lblOn) + "/" + guiGetGadgetText(gWQI.lblOff) + " " + a.sInputLogicalDev[n];
    const int hCue = preChangeCueL(a.bInputOff[n] ? 1 : 0, sDescr, -5, JIX_UNDO_ACTION_CHANGE, -1, kWholeCue);
    const int hSub = preChangeSubL(a.bInputOff[n] ? 1 : 0, sDescr);
    const int hAud = preChangeAudL(a.bInputOff[n] ? 1 : 0, sDescr, -5, JIX_UNDO_ACTION_CHANGE, n);
    a.bInputOff[n] = bOff != 0;
    // The cue's picture and its display panel go by the counts (and the
    // undo copies taken next keep them).
    setInputOnOffCounts(nEditAudPtr);
    // The item's opening holds the crosspoints of the inputs that were on:
    // opened again, a Go from the main window plays the inputs on now.
    if (wqi::inactive()) reopenChannels();
    rebuildDescriptions();
    postChangeAudL(hAud, bOff, -5, n);
    postChangeSubL(hSub, bOff);
    postChangeCueL(hCue, bOff);
    refreshCue();
  }
  WQI_fcInputLogicalDev(n);
  WQI_fcInputOnOff(n);
}

void WQI_fcInputLogicalDev(int n) {
  if (!wqi::editing() || !validRow(n)) return;
  const tyAud& a = aAud[nEditAudPtr];
  const bool bDevice = !a.sInputLogicalDev[n].empty();
  setOwnState(gWQI.optOff[n], bDevice && a.bInputOff[n] ? 1 : 0);
  setOwnState(gWQI.optOn[n], bDevice && !a.bInputOff[n] ? 1 : 0);
  setOwnEnabled(gWQI.optOn[n], bDevice ? 1 : 0);
  setOwnEnabled(gWQI.optOff[n], bDevice ? 1 : 0);
  Sld_SetEnabled(gWQI.sldInputLevel[n], bDevice ? 1 : 0);
  setEnabled(gWQI.txtInputDBLevel[n], bDevice ? 1 : 0);
  setTextBoxBackColor(gWQI.txtInputDBLevel[n]);
}

void WQI_fcInputOnOff(int n) {
  if (!wqi::editing() || !validRow(n)) return;
  const tyAud& a = aAud[nEditAudPtr];
  const int bOn = !a.sInputLogicalDev[n].empty() && !a.bInputOff[n] ? 1 : 0;
  Sld_SetEnabled(gWQI.sldInputLevel[n], bOn);
  setEnabled(gWQI.txtInputDBLevel[n], bOn);
  setTextBoxBackColor(gWQI.txtInputDBLevel[n]);
}

namespace wqi {
bool outputRowEnabled(int n) {
  if (!editing() || !validRow(n) || guiGetGadgetState(gWQI.cboLogicalDev[n]) <= 0) return false;
  const tyAud& a = aAud[nEditAudPtr];
  return !(a.bIgnoreDev[n] && active(a.nAudState));
}
bool outputRowPans(int n) {
  const tyAudioLogicalDev* pDev = outputRowEnabled(n) ? outputDevice(guiGetGadgetText(gWQI.cboLogicalDev[n])) : nullptr;
  return pDev && pDev->nNumChans == 2;
}
}  // namespace wqi

void WQI_fcLogicalDev(int n) {
  if (!wqi::editing() || !validRow(n)) return;
  const tyAud& a = aAud[nEditAudPtr];
  const bool bEnabled = wqi::outputRowEnabled(n), bStereo = wqi::outputRowPans(n);
  Sld_SetEnabled(gWQI.sldLevel[n], bEnabled ? 1 : 0);
  setEnabled(gWQI.txtDBLevel[n], bEnabled ? 1 : 0);
  if (!bEnabled) guiSetGadgetText(gWQI.txtDBLevel[n], "");
  Sld_SetEnabled(gWQI.sldPan[n], bStereo ? 1 : 0);
  setEnabled(gWQI.txtPan[n], bStereo ? 1 : 0);
  setEnabled(gWQI.btnCenter[n], bStereo && a.fPan[n] != 0.0f ? 1 : 0);
  setTextBoxBackColor(gWQI.txtDBLevel[n]);
  setTextBoxBackColor(gWQI.txtPan[n]);
}
