// The faders window's strips, with or without the window: the list of live
// inputs, outputs and the master, their levels taken over from the devices,
// a level change applied to the device gains, the selection of a live input,
// mute and solo, the live-activity lights, and every level sent back to the
// surface.
#include <cmath>
#include <cstdlib>

#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/MIDI.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/SaveState.h"

std::vector<tyFaderCtrl> gaFaderCtrl(1);
tyWCN grWCN;
bool gbFadersWindowOpen = false;

namespace {

bool stripOk(int nStrip) { return nStrip >= 1 && nStrip <= grWCN.nCtrlCount; }

tyFaderCtrl& strip(int nStrip) { return gaFaderCtrl[static_cast<size_t>(nStrip)]; }

int devGroupOf(int nType) {
  return nType == JIX_CTRL_LIVE_INPUT ? JIX_DEVGRP_LIVE_INPUT : nType == JIX_CTRL_OUTPUT ? JIX_DEVGRP_AUDIO_OUTPUT : 0;
}

int currentDevMapId() {
  return haveCurrentDevMap() ? gaDevMap[static_cast<size_t>(grProd.nDevMapPtr)].nDevMapId : -1;
}

// The strip's device; none when the production or device map the list was
// built on is no longer the current one, so that old strips never reach a
// new device table.
tyDev* stripDev(const tyFaderCtrl& f) {
  if (f.nDevPtr < 0 || f.nDevPtr >= static_cast<int>(gaDev.size()) || !haveCurrentDevMap()) return nullptr;
  tyDev& d = gaDev[static_cast<size_t>(f.nDevPtr)];
  if (!d.bExists || grProd.nProdRef != grWCN.nProdRef || d.nDevMapId != grWCN.nDevMapId ||
      d.nDevGrp != devGroupOf(f.nCtrlType) || d.sLogicalDev != f.sLogicalDev)
    return nullptr;
  return &d;
}

void appendStrip(int nType, int nCtrlNo, const std::string& sName, int nLogicalDevNo) {
  tyFaderCtrl f;
  f.nCtrlType = nType;
  f.nCtrlNo = nCtrlNo;
  f.sCtrlLabel = sName;
  f.sLogicalDev = sName;
  f.nDevPtr = nType == JIX_CTRL_MASTER ? -1 : getDevMapDevPtrForLogicalDev(devGroupOf(nType), sName);
  f.nLogicalDevNo = nLogicalDevNo;
  gaFaderCtrl.push_back(f);
}

void sendLevel(const tyFaderCtrl& f) {
  if (WCN_surfaceInUse()) sendControllerMsg(f.nCtrlType, 1, f.nCtrlNo, sliderValueToMidiValue(f.nSliderValue));
}

// Moves the strip's slider (a slider being dragged keeps the operator's
// pointer where it is) and keeps the position with the strip.
void setStripSlider(tyFaderCtrl& f, int nValue) {
  f.nSliderValue = nValue;
  if (f.nSldLevel > 0) Sld_SetValue(f.nSldLevel, nValue, 0);
}

// The production slot that holds the strip's device now, -1 none: an import
// of cues that moves the outputs up into unused slots leaves the window's
// strips on the slots they were built on.
int slotNow(const tyFaderCtrl& f) { return getProdDevNoForLogicalDev(devGroupOf(f.nCtrlType), f.sLogicalDev); }

// The device's gain again, as its fader, mute and solo-mute now give it
// (a strip whose device left the production sets none: -1 would set all).
void reapplyGain(const tyFaderCtrl& f) {
  const int n = slotNow(f);
  if (n < 0) return;
  if (f.nCtrlType == JIX_CTRL_LIVE_INPUT) setInputGain(n, false);
  else if (f.nCtrlType == JIX_CTRL_OUTPUT) setOutputGain(n, false);
}

void setDevMute(const tyFaderCtrl& f, tyDev& d, bool bMute) {
  (f.nCtrlType == JIX_CTRL_LIVE_INPUT ? d.nFaderInState : d.nFaderState) = bMute ? 1 : 0;
}

// Two gain texts of one setting: the knobs write "0" or "+3" where the
// device map holds "0.0" or "3.0", the same gain.
bool sameGain(const std::string& a, const std::string& b) {
  return a == b || std::strtod(a.c_str(), nullptr) == std::strtod(b.c_str(), nullptr);
}

}  // namespace

bool WCN_surfaceInUse() { return grCtrlSetup.bCtrlActive && grCtrlSetup.nCtrlMidiOutPort >= 0; }

tyDev* WCN_stripDev(int nStrip) { return stripOk(nStrip) ? stripDev(strip(nStrip)) : nullptr; }

void WCN_initControllers() {
  // A device taken over at an earlier opening keeps the record it had then.
  const std::vector<tyFaderCtrl> aOld = std::move(gaFaderCtrl);
  const bool bSameMap = grWCN.nProdRef == grProd.nProdRef && grWCN.nDevMapId == currentDevMapId();
  gaFaderCtrl.assign(1, tyFaderCtrl{});
  grWCN.nInputCount = grWCN.nOutputCount = grWCN.nMasterCount = grWCN.nCtrlCount = 0;
  grWCN.nInputSolos = grWCN.nOutputSolos = 0;
  grWCN.nProdRef = grProd.nProdRef;
  grWCN.nDevMapId = currentDevMapId();
  const auto& aInputs = grProd.aLiveInputLogicalDevs;
  for (int i = 0; i < static_cast<int>(aInputs.size()); i++) {
    const std::string& sName = aInputs[static_cast<size_t>(i)].sLogicalDev;
    if (!trimBlanks(sName).empty()) appendStrip(JIX_CTRL_LIVE_INPUT, ++grWCN.nInputCount, sName, i);
  }
  const auto& aOutputs = grProd.aAudioLogicalDevs;
  for (int i = 0; i < static_cast<int>(aOutputs.size()); i++) {
    const std::string& sName = aOutputs[static_cast<size_t>(i)].sLogicalDev;
    if (!trimBlanks(sName).empty()) appendStrip(JIX_CTRL_OUTPUT, ++grWCN.nOutputCount, sName, i);
  }
  appendStrip(JIX_CTRL_MASTER, 1, "", -1);
  gaFaderCtrl.back().sCtrlLabel = Lang("Common", "Master");
  grWCN.nMasterCount = 1;
  grWCN.nCtrlCount = static_cast<int>(gaFaderCtrl.size()) - 1;
  grWCN.nMasterCtrl = grWCN.nCtrlCount;
  // The new strips start unmuted: a mute the surface set while the window
  // was closed would otherwise go on silencing a device whose strip shows
  // no mute.
  for (const tyFaderCtrl& f : gaFaderCtrl) {
    tyDev* d = stripDev(f);
    if (!d) continue;
    const bool bInput = f.nCtrlType == JIX_CTRL_LIVE_INPUT;
    int& nMuted = bInput ? d->nFaderInState : d->nFaderState;
    bool& bSoloMuted = bInput ? d->bFaderInSoloMute : d->bFaderSoloMute;
    if (nMuted == 0 && !bSoloMuted) continue;
    nMuted = 0;
    bSoloMuted = false;
    reapplyGain(f);
  }
  if (!bSameMap) return;
  for (tyFaderCtrl& f : gaFaderCtrl)
    for (const tyFaderCtrl& o : aOld)
      if (f.nDevPtr >= 0 && o.nDevPtr == f.nDevPtr && o.nCtrlType == f.nCtrlType) f.rOrigDev = o.rOrigDev;
}

namespace {

// Takes the strip's device over (once) and sets the strip's level, texts
// and slider from it; false for a strip without a device.
bool primeStrip(tyFaderCtrl& f) {
  tyDev* d = stripDev(f);
  float fStored;
  if (f.nCtrlType == JIX_CTRL_LIVE_INPUT && d) {
    if (!d->bFaderInOrigSaved) {
      f.rOrigDev = *d;
      d->fFaderInOrigGain = d->fInputGain;
      d->sFaderInOrigDBLevel = levelToDBString(d->fInputGain, false, true);
      d->bFaderInOrigSaved = true;
    }
    f.fLevel = d->fFaderInOrigGain;
    fStored = d->fInputGain;
  } else if (f.nCtrlType == JIX_CTRL_OUTPUT && d) {
    if (!d->bFaderOrigSaved) {
      f.rOrigDev = *d;
      d->fFaderOrigGain = d->fDevOutputGain;
      d->sFaderOrigDBLevel = levelToDBString(d->fDevOutputGain, false, true);
      d->bFaderOrigSaved = true;
    }
    f.fLevel = d->fFaderOrigGain;
    fStored = d->fDevOutputGain;
  } else if (f.nCtrlType == JIX_CTRL_MASTER) {
    if (!grMasterFader.bFadersMasterActive) {
      grMasterFader.fFadersMasterLevel = grMasterFader.fMasterFaderLevel;
      grMasterFader.bFadersMasterActive = true;
    }
    f.fLevel = grMasterFader.fFadersMasterLevel;
    fStored = grProd.fMasterLevel;  // the device map's master level
  } else {
    return false;  // a strip without a device is left alone
  }
  if (d && f.rOrigDev.sLogicalDev.empty()) f.rOrigDev = *d;  // taken over before the list held it
  f.sLevelDB = levelToDBString(f.fLevel, false, true);
  f.sSavedLevelDB = levelToDBString(fStored, false, true);
  setStripSlider(f, levelToSliderValue(f.fLevel, 1.0f));
  sendLevel(f);
  return true;
}

}  // namespace

void WCN_primeControllers() {
  resetController();
  for (int n = 1; n <= grWCN.nCtrlCount; n++) primeStrip(strip(n));
  WCN_setWindowButtons();
}

void WCN_setFader(int nKind, int nIndex, int nSliderValue, bool bSend) {
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    if (f.nCtrlType != nKind || f.nCtrlNo != nIndex) continue;
    setStripSlider(f, nSliderValue);
    WCN_fcSldLevel(n, bSend);
    return;
  }
}

void WCN_fcSldLevel(int nStrip, bool bSend) {
  if (!stripOk(nStrip)) return;
  tyFaderCtrl& f = strip(nStrip);
  if (f.nSldLevel > 0) f.nSliderValue = Sld_GetValue(f.nSldLevel);
  f.fLevel = sliderValueToLevel(f.nSliderValue, 1.0f);
  f.sLevelDB = levelToDBString(f.fLevel, false, true);
  tyDev* d = stripDev(f);
  if (f.nCtrlType == JIX_CTRL_LIVE_INPUT && d) {
    d->fFaderInOrigGain = f.fLevel;
    d->sFaderInOrigDBLevel = f.sLevelDB;
    d->bFaderInOrigSaved = true;
    if (!f.bMute) reapplyGain(f);
  } else if (f.nCtrlType == JIX_CTRL_OUTPUT && d) {
    d->fFaderOrigGain = f.fLevel;
    d->sFaderOrigDBLevel = f.sLevelDB;
    d->bFaderOrigSaved = true;
    if (!f.bMute) reapplyGain(f);
  } else if (f.nCtrlType == JIX_CTRL_MASTER) {
    grMasterFader.bFadersMasterActive = true;
    grMasterFader.fFadersMasterLevel = f.fLevel;
    if (!f.bMute) setMasterFader(f.fLevel, false);
  }
  if (bSend) sendLevel(f);
  WCN_setWindowButtons();
}

void WCN_followMasterLevel(float fLevel) {
  if (!gbFadersWindowOpen || !stripOk(grWCN.nMasterCtrl)) return;
  tyFaderCtrl& f = strip(grWCN.nMasterCtrl);
  if (f.nCtrlType != JIX_CTRL_MASTER || f.fLevel == fLevel) return;
  f.fLevel = fLevel;
  f.sLevelDB = levelToDBString(fLevel, false, true);
  setStripSlider(f, levelToSliderValue(fLevel, 1.0f));
  sendLevel(f);
  WCN_setWindowButtons();
}

void WCN_selectController(int nStrip, int nValue) {
  if (nStrip == -1) {
    grWCN.nSelectedCtrl = -1;
  } else if (stripOk(nStrip) && strip(nStrip).nCtrlType == JIX_CTRL_LIVE_INPUT) {
    grWCN.nSelectedCtrl = nValue != 0 ? nStrip : -1;
  } else {
    return;
  }
  WCN_setSelectButtons();
  WCN_setEQLabels(grWCN.nSelectedCtrl);
  if (WCN_surfaceInUse()) {
    resetControllerSelectButtons(grWCN.nSelectedCtrl);
    sendControllerMsg(JIX_CTRL_SELECT, 0, nStrip, nValue);
  }
  if (grWCN.nSelectedCtrl > 0) WCN_primeKnobs();
}

void WCN_processMuteButton(int nStrip) {
  if (!stripOk(nStrip)) return;
  tyFaderCtrl& f = strip(nStrip);
  if (f.nCtrlType == JIX_CTRL_MASTER) return;  // the master has no mute button
  f.bMute = !f.bMute;
  if (f.bMute) f.bSolo = false;
  if (tyDev* d = stripDev(f)) {
    setDevMute(f, *d, f.bMute);
    reapplyGain(f);
  }
  WCN_applySolos(f.nCtrlType);
  WCN_setButtons(nStrip);
  WCN_sendMuteLight(nStrip);
  WCN_setWindowButtons();
}

void WCN_sendMuteLight(int nStrip) {
  if (stripOk(nStrip) && strip(nStrip).nCtrlType == JIX_CTRL_LIVE_INPUT && WCN_surfaceInUse())
    sendControllerMsg(JIX_CTRL_MUTE, 0, nStrip, strip(nStrip).bMute ? 127 : 0);
}

void WCN_cvsSolo_Event(int nStrip) {
  if (!stripOk(nStrip)) return;
  tyFaderCtrl& f = strip(nStrip);
  if (f.nCtrlType == JIX_CTRL_MASTER) return;  // the master has no solo
  if (f.bSolo) {
    f.bSolo = false;
  } else {
    f.bSolo = true;
    const bool bWasMuted = f.bMute;
    f.bMute = false;
    if (tyDev* d = stripDev(f)) setDevMute(f, *d, false);
    if (bWasMuted) WCN_sendMuteLight(nStrip);
  }
  WCN_applySolos(f.nCtrlType);
  WCN_setButtons(nStrip);
  WCN_setWindowButtons();
}

void WCN_applySolos(int nType) {
  grWCN.nInputSolos = grWCN.nOutputSolos = 0;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    if (!strip(n).bSolo) continue;
    if (strip(n).nCtrlType == JIX_CTRL_LIVE_INPUT) grWCN.nInputSolos++;
    else if (strip(n).nCtrlType == JIX_CTRL_OUTPUT) grWCN.nOutputSolos++;
  }
  if (nType != JIX_CTRL_LIVE_INPUT && nType != JIX_CTRL_OUTPUT) return;
  const bool bAnySolo = (nType == JIX_CTRL_LIVE_INPUT ? grWCN.nInputSolos : grWCN.nOutputSolos) > 0;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    const tyFaderCtrl& f = strip(n);
    tyDev* d = f.nCtrlType == nType ? stripDev(f) : nullptr;
    if (!d) continue;
    (nType == JIX_CTRL_LIVE_INPUT ? d->bFaderInSoloMute : d->bFaderSoloMute) = bAnySolo && !f.bSolo;
    reapplyGain(f);
    WCN_setButtons(n);
  }
}

void WCN_btnClearSolos_Click() {
  bool bInputs = false, bOutputs = false;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    if (!f.bSolo) continue;
    f.bSolo = false;
    (f.nCtrlType == JIX_CTRL_LIVE_INPUT ? bInputs : bOutputs) = true;
  }
  if (bInputs) WCN_applySolos(JIX_CTRL_LIVE_INPUT);
  if (bOutputs) WCN_applySolos(JIX_CTRL_OUTPUT);
  WCN_setWindowButtons();
}

bool WCN_isControllerUsingEQ(int nStrip) {
  if (!stripOk(nStrip)) return false;
  const tyDev* d = WCN_stripDev(nStrip);
  return d && (d->bInputLowCutSelected || d->aInputEQBand[0].bEQBandSelected || d->aInputEQBand[1].bEQBandSelected);
}

void WCN_checkEQChanged() {
  bool bChanged = false;
  for (int n = 1; n <= grWCN.nCtrlCount && !bChanged; n++) {
    const tyFaderCtrl& f = strip(n);
    const tyDev* d = f.nCtrlType == JIX_CTRL_LIVE_INPUT ? stripDev(f) : nullptr;
    if (!d) continue;
    const tyDev& o = f.rOrigDev;
    if (d->bInputLowCutSelected != o.bInputLowCutSelected) bChanged = true;
    else if (d->nInputLowCutFreq != o.nInputLowCutFreq) bChanged = true;
    for (int b = 0; b < 2 && !bChanged; b++) {
      const tyInputEQBand &x = d->aInputEQBand[static_cast<size_t>(b)], &y = o.aInputEQBand[static_cast<size_t>(b)];
      bChanged = x.bEQBandSelected != y.bEQBandSelected || !sameGain(x.sEQGainDB, y.sEQGainDB) ||
                 x.nEQFreq != y.nEQFreq || x.fEQQ != y.fEQQ;
    }
  }
  if (bChanged == gbCtrlSurfaceEQChanged) return;
  gbCtrlSurfaceEQChanged = bChanged;
  setFileSave(false);
}

void WCN_followDevNames() {
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    if (f.nCtrlType == JIX_CTRL_MASTER || f.nDevPtr < 0 || f.nDevPtr >= static_cast<int>(gaDev.size()) ||
        f.nLogicalDevNo < 0)
      continue;
    const tyDev& d = gaDev[static_cast<size_t>(f.nDevPtr)];
    if (!d.bExists || d.nDevMapId != grWCN.nDevMapId || d.nDevGrp != devGroupOf(f.nCtrlType) ||
        d.sLogicalDev == f.sLogicalDev)
      continue;
    const bool bInput = f.nCtrlType == JIX_CTRL_LIVE_INPUT;
    const size_t i = static_cast<size_t>(f.nLogicalDevNo);
    if (i >= (bInput ? grProd.aLiveInputLogicalDevs.size() : grProd.aAudioLogicalDevs.size())) continue;
    const int nProdDevId = bInput ? grProd.aLiveInputLogicalDevs[i].nDevId : grProd.aAudioLogicalDevs[i].nDevId;
    const std::string& sProdName =
        bInput ? grProd.aLiveInputLogicalDevs[i].sLogicalDev : grProd.aAudioLogicalDevs[i].sLogicalDev;
    // Only the strip's own logical device, renamed in place, is followed.
    if (d.nDevId != nProdDevId || sProdName != d.sLogicalDev) continue;
    f.sLogicalDev = f.sCtrlLabel = d.sLogicalDev;
    WCN_setLabel(n);
  }
  // A strip whose device record went (its output removed and added again,
  // or put back by an Undo elsewhere in the table) takes the device of its
  // name in the map, so that its fader, mute and solo act on it; the
  // list is the one built on this production and map (a closed window's
  // list is built again at its opening).
  if (!gbFadersWindowOpen || grWCN.nProdRef != grProd.nProdRef || grWCN.nDevMapId != currentDevMapId()) return;
  bool bFound = false;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    if (f.nCtrlType == JIX_CTRL_MASTER || slotNow(f) < 0) continue;
    // The map's device of that name: a record left beyond the table's end
    // by an Undo may still hold the name.
    const int nDevPtr = getDevMapDevPtrForLogicalDev(devGroupOf(f.nCtrlType), f.sLogicalDev);
    if (nDevPtr < 0 || nDevPtr == f.nDevPtr) continue;
    f.nDevPtr = nDevPtr;
    tyDev* d = stripDev(f);
    if (!d) continue;
    f.rOrigDev = *d;
    if (f.bMute) setDevMute(f, *d, true);
    primeStrip(f);
    bFound = true;
  }
  if (!bFound) return;
  WCN_applySolos(JIX_CTRL_LIVE_INPUT);
  WCN_applySolos(JIX_CTRL_OUTPUT);
  WCN_setWindowButtons();
}

void WCN_resetOrigDevs() {
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    if (f.nCtrlType == JIX_CTRL_MASTER) continue;
    if (const tyDev* d = stripDev(f)) f.rOrigDev = *d;
  }
  WCN_checkEQChanged();
}

void WCN_setLiveOnInds() {
  if (!gbFadersWindowOpen) return;
  for (int n = 1; n <= grWCN.nInputCount; n++) strip(n).bLiveOn = false;
  for (int a = 1; a <= gnLastAud; a++) {
    const tyAud& r = aAud[a];
    if (!r.bExists || !r.bAudTypeI) continue;
    const bool bActive = r.nAudState >= JIX_CUE_STATE_FADING_IN && r.nAudState <= JIX_CUE_STATE_FADING_OUT;
    if (!bActive) continue;
    for (size_t i = 0; i < r.sInputLogicalDev.size(); i++) {
      if (r.sInputLogicalDev[i].empty() || r.bInputOff[i]) continue;
      for (int n = 1; n <= grWCN.nInputCount; n++) {
        if (strip(n).sLogicalDev != r.sInputLogicalDev[i]) continue;
        strip(n).bLiveOn = true;
        break;
      }
    }
  }
  for (int n = 1; n <= grWCN.nInputCount; n++) WCN_setButtons(n);
}

void WCN_setAllFaders() {
  if (!WCN_surfaceInUse()) return;
  // The BCF2000's faders 81 to 88 (the master counts as 8) that get no level
  // go down.
  bool aLevelSent[9] = {};
  const bool bBCF = grCtrlSetup.nController == JIX_CTRL_BCF2000;
  const bool bInputs = grGeneralOptions.nFaderAssignments == JIX_FADERS_IN_1_8;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    const tyFaderCtrl& f = strip(n);
    if (!sendControllerMsg(f.nCtrlType, 1, f.nCtrlNo, sliderValueToMidiValue(f.nSliderValue)) || !bBCF) continue;
    const int nFader = f.nCtrlType == JIX_CTRL_MASTER ? 8 : f.nCtrlNo;
    if ((f.nCtrlType == JIX_CTRL_LIVE_INPUT) == bInputs && nFader >= 1 && nFader <= 8) aLevelSent[nFader] = true;
  }
  if (!bBCF) return;
  for (int nFader = 1; nFader <= 8; nFader++)
    if (!aLevelSent[nFader]) SendCtrlChange(grCtrlSetup.nCtrlMidiOutPort, 80 + nFader, 0, 1);
}
