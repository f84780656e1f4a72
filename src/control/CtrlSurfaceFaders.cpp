// The faders window's strips as the control surface drives them: the list of
// live inputs, outputs and the master, their levels taken over from the
// devices, a level change applied to the device gains, the selection of a
// live input and its mute, and every level sent back to the surface.
#include <cmath>

#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/MIDI.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

std::vector<tyFaderCtrl> gaFaderCtrl(1);
tyWCN grWCN;

namespace {

bool surfaceInUse() { return grCtrlSetup.bCtrlActive && grCtrlSetup.nCtrlMidiOutPort >= 0; }

bool stripOk(int nStrip) { return nStrip >= 1 && nStrip <= grWCN.nCtrlCount; }

tyDev* stripDev(const tyFaderCtrl& f) {
  return f.nDevPtr >= 0 && f.nDevPtr < static_cast<int>(gaDev.size()) ? &gaDev[static_cast<size_t>(f.nDevPtr)] : nullptr;
}

void appendStrip(int nType, int nCtrlNo, const std::string& sName, int nDevGrp, int nLogicalDevNo) {
  tyFaderCtrl f;
  f.nCtrlType = nType;
  f.nCtrlNo = nCtrlNo;
  f.sCtrlLabel = sName;
  f.sLogicalDev = sName;
  f.nDevPtr = nDevGrp ? getDevMapDevPtrForLogicalDev(nDevGrp, sName) : -1;
  f.nLogicalDevNo = nLogicalDevNo;
  gaFaderCtrl.push_back(f);
}

void sendLevel(const tyFaderCtrl& f) {
  if (surfaceInUse()) sendControllerMsg(f.nCtrlType, 1, f.nCtrlNo, sliderValueToMidiValue(f.nSliderValue));
}

}  // namespace

void WCN_initControllers() {
  gaFaderCtrl.assign(1, tyFaderCtrl{});
  grWCN = tyWCN{};
  const auto& aInputs = grProd.aLiveInputLogicalDevs;
  for (int i = 0; i < static_cast<int>(aInputs.size()); i++) {
    const std::string& sName = aInputs[static_cast<size_t>(i)].sLogicalDev;
    if (!trimBlanks(sName).empty()) appendStrip(JIX_CTRL_LIVE_INPUT, ++grWCN.nInputCount, sName, JIX_DEVGRP_LIVE_INPUT, i);
  }
  const auto& aOutputs = grProd.aAudioLogicalDevs;
  for (int i = 0; i < static_cast<int>(aOutputs.size()); i++) {
    const std::string& sName = aOutputs[static_cast<size_t>(i)].sLogicalDev;
    if (!trimBlanks(sName).empty()) appendStrip(JIX_CTRL_OUTPUT, ++grWCN.nOutputCount, sName, JIX_DEVGRP_AUDIO_OUTPUT, i);
  }
  appendStrip(JIX_CTRL_MASTER, 1, "", 0, -1);
  gaFaderCtrl.back().sCtrlLabel = Lang("Common", "Master");
  grWCN.nMasterCount = 1;
  grWCN.nCtrlCount = static_cast<int>(gaFaderCtrl.size()) - 1;
  grWCN.nMasterCtrl = grWCN.nCtrlCount;
}

void WCN_primeControllers() {
  resetController();
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = gaFaderCtrl[static_cast<size_t>(n)];
    tyDev* d = stripDev(f);
    if (f.nCtrlType == JIX_CTRL_LIVE_INPUT && d) {
      if (!d->bFaderInOrigSaved) {
        d->fFaderInOrigGain = d->fInputGain;
        d->sFaderInOrigDBLevel = levelToDBString(d->fInputGain, false, true);
        d->bFaderInOrigSaved = true;
      }
      f.fLevel = d->fFaderInOrigGain;
    } else if (f.nCtrlType == JIX_CTRL_OUTPUT && d) {
      if (!d->bFaderOrigSaved) {
        d->fFaderOrigGain = d->fDevOutputGain;
        d->sFaderOrigDBLevel = levelToDBString(d->fDevOutputGain, false, true);
        d->bFaderOrigSaved = true;
      }
      f.fLevel = d->fFaderOrigGain;
    } else if (f.nCtrlType == JIX_CTRL_MASTER) {
      if (!grMasterFader.bFadersMasterActive) {
        grMasterFader.fFadersMasterLevel = grMasterFader.fMasterFaderLevel;
        grMasterFader.bFadersMasterActive = true;
      }
      f.fLevel = grMasterFader.fFadersMasterLevel;
    } else {
      continue;  // a strip without a device is left alone
    }
    f.sLevelDB = levelToDBString(f.fLevel, false, true);
    f.nSliderValue = levelToSliderValue(f.fLevel, 1.0f);
    sendLevel(f);
  }
}

void WCN_setFader(int nKind, int nIndex, int nSliderValue, bool bSend) {
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = gaFaderCtrl[static_cast<size_t>(n)];
    if (f.nCtrlType != nKind || f.nCtrlNo != nIndex) continue;
    f.nSliderValue = nSliderValue;
    WCN_fcSldLevel(n, bSend);
    return;
  }
}

void WCN_fcSldLevel(int nStrip, bool bSend) {
  if (!stripOk(nStrip)) return;
  tyFaderCtrl& f = gaFaderCtrl[static_cast<size_t>(nStrip)];
  f.fLevel = sliderValueToLevel(f.nSliderValue, 1.0f);
  f.sLevelDB = levelToDBString(f.fLevel, false, true);
  tyDev* d = stripDev(f);
  if (f.nCtrlType == JIX_CTRL_LIVE_INPUT && d) {
    d->fFaderInOrigGain = f.fLevel;
    d->sFaderInOrigDBLevel = f.sLevelDB;
    d->bFaderInOrigSaved = true;
    if (!f.bMute) setInputGain(f.nLogicalDevNo, false);
  } else if (f.nCtrlType == JIX_CTRL_OUTPUT && d) {
    d->fFaderOrigGain = f.fLevel;
    d->sFaderOrigDBLevel = f.sLevelDB;
    d->bFaderOrigSaved = true;
    if (!f.bMute) setOutputGain(f.nLogicalDevNo, false);
  } else if (f.nCtrlType == JIX_CTRL_MASTER) {
    grMasterFader.bFadersMasterActive = true;
    grMasterFader.fFadersMasterLevel = f.fLevel;
    if (!f.bMute) setMasterFader(f.fLevel, false);
  }
  if (bSend) sendLevel(f);
}

void WCN_selectController(int nStrip, int nValue) {
  if (nStrip == -1) {
    grWCN.nSelectedCtrl = -1;
  } else if (stripOk(nStrip) && gaFaderCtrl[static_cast<size_t>(nStrip)].nCtrlType == JIX_CTRL_LIVE_INPUT) {
    grWCN.nSelectedCtrl = nValue != 0 ? nStrip : -1;
  } else {
    return;
  }
  if (!surfaceInUse()) return;
  resetControllerSelectButtons(grWCN.nSelectedCtrl);
  sendControllerMsg(JIX_CTRL_SELECT, 0, nStrip, nValue);
}

void WCN_processMuteButton(int nStrip) {
  if (!stripOk(nStrip)) return;
  tyFaderCtrl& f = gaFaderCtrl[static_cast<size_t>(nStrip)];
  if (f.nCtrlType == JIX_CTRL_MASTER) return;  // the master has no mute button
  f.bMute = !f.bMute;
  if (f.bMute) f.bSolo = false;
  tyDev* d = stripDev(f);
  if (f.nCtrlType == JIX_CTRL_LIVE_INPUT && d) {
    d->nFaderInState = f.bMute ? 1 : 0;
    setInputGain(f.nLogicalDevNo, false);
  } else if (f.nCtrlType == JIX_CTRL_OUTPUT && d) {
    d->nFaderState = f.bMute ? 1 : 0;
    setOutputGain(f.nLogicalDevNo, false);
  }
  if (f.nCtrlType == JIX_CTRL_LIVE_INPUT && surfaceInUse())
    sendControllerMsg(JIX_CTRL_MUTE, 0, nStrip, f.bMute ? 127 : 0);
}

void WCN_setAllFaders() {
  if (!surfaceInUse()) return;
  // The BCF2000's faders 81 to 88 (the master counts as 8) that get no level
  // go down.
  bool aLevelSent[9] = {};
  const bool bBCF = grCtrlSetup.nController == JIX_CTRL_BCF2000;
  const bool bInputs = grGeneralOptions.nFaderAssignments == JIX_FADERS_IN_1_8;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    const tyFaderCtrl& f = gaFaderCtrl[static_cast<size_t>(n)];
    if (!sendControllerMsg(f.nCtrlType, 1, f.nCtrlNo, sliderValueToMidiValue(f.nSliderValue)) || !bBCF) continue;
    const int nFader = f.nCtrlType == JIX_CTRL_MASTER ? 8 : f.nCtrlNo;
    if ((f.nCtrlType == JIX_CTRL_LIVE_INPUT) == bInputs && nFader >= 1 && nFader <= 8) aLevelSent[nFader] = true;
  }
  if (!bBCF) return;
  for (int nFader = 1; nFader <= 8; nFader++)
    if (!aLevelSent[nFader]) SendCtrlChange(grCtrlSetup.nCtrlMidiOutPort, 80 + nFader, 0, 1);
}
