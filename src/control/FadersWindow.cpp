// The faders window: opening and closing it, the equalisation knobs and
// groups of the selected live input, saving the fader levels into the device
// map, and the window's events. Main thread only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/Levels.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "control/fmCtrlSetup.h"
#include "devmap/DevMapHandler.h"
#include "editor/EditorShared.h"
#include "mainwin/Knob.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

constexpr int kKnobs = 7;

tyFaderCtrl& strip(int n) { return gaFaderCtrl[static_cast<size_t>(n)]; }

tyKnob& knob(int k) { return _Knob[static_cast<size_t>(k)]; }

bool knobExists(int k) { return k >= 1 && k <= kKnobs && k < static_cast<int>(_Knob.size()) && knob(k).bKnobExists; }

// The knob's group: 1 the low cut, 2 band 1, 3 band 2.
int knobGroup(int k) { return k == 1 ? 1 : k <= 4 ? 2 : 3; }

bool groupOn(const tyDev& d, int nGroup) {
  return nGroup == 1 ? d.bInputLowCutSelected : d.aInputEQBand[static_cast<size_t>(nGroup - 2)].bEQBandSelected;
}

// The selected live input's device, nullptr when none.
tyDev* selectedDev() { return grWCN.nSelectedCtrl > 0 ? WCN_stripDev(grWCN.nSelectedCtrl) : nullptr; }

void focusMain() { makeMainWindowActive(); }

void showKnob(int k) {
  knobCalcAngleFromValue(k);
  SpinKNOB(k);
  if (guiIsGadget(knob(k).txtKnobValue)) guiSetGadgetText(knob(k).txtKnobValue, knobValueToString(k, 1));
}

// The device field a knob edits, as text (the Q values with one decimal).
std::string knobFieldText(const tyDev& d, int k) {
  if (k == 1) return std::to_string(d.nInputLowCutFreq);
  const tyInputEQBand& b = d.aInputEQBand[static_cast<size_t>(k <= 4 ? 0 : 1)];
  switch ((k - 2) % 3) {
    case 0: return b.sEQGainDB;
    case 1: return std::to_string(b.nEQFreq);
    default: {
      char s[32];
      std::snprintf(s, sizeof s, "%.1f", static_cast<double>(b.fEQQ));
      return s;
    }
  }
}

void storeKnobField(tyDev& d, int k, const std::string& sText) {
  if (k == 1) {
    d.nInputLowCutFreq = std::atoi(sText.c_str());
    return;
  }
  tyInputEQBand& b = d.aInputEQBand[static_cast<size_t>(k <= 4 ? 0 : 1)];
  switch ((k - 2) % 3) {
    case 0: b.sEQGainDB = sText; break;
    case 1: b.nEQFreq = std::atoi(sText.c_str()); break;
    default: b.fEQQ = static_cast<float>(std::strtod(sText.c_str(), nullptr)); break;
  }
}

// The knob's value as the surface's encoder ring shows it.
int knobMidiValue(int k) {
  const tyKnob& r = knob(k);
  if (r.nKnobValue <= r.nKnobMin) return 0;
  if (r.nKnobValue >= r.nKnobMax) return 127;
  return static_cast<int>(std::lround(127.0 * r.nKnobValue / (r.nKnobMax - r.nKnobMin)));
}

// A pointer position on a knob's canvas to its value: the angle from
// 12 o'clock clockwise, an angle in the gap between the ends going to the
// nearer end.
int knobValueAtPoint(int k, int x, int y) {
  const tyKnob& r = knob(k);
  float a = knobCalcAngleFromPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(r.nKnobCentreX),
                                   static_cast<float>(r.nKnobCentreY)) -
            90.0f;
  a = std::fmod(a + 360.0f, 360.0f);
  if (a > r.fKnobMaxAngle && a < r.fKnobMinAngle)
    return a - r.fKnobMaxAngle < r.fKnobMinAngle - a ? r.nKnobMax : r.nKnobMin;
  const float fFromMin = a >= r.fKnobMinAngle ? a - r.fKnobMinAngle : a + 360.0f - r.fKnobMinAngle;
  return std::clamp(static_cast<int>(std::lround(fFromMin / r.fKnobDegreesPerUnit)) + r.nKnobMin, r.nKnobMin,
                    r.nKnobMax);
}

// A knob's value to the surface's ring and, with bApply and its group on,
// the selected live input's equalisation to the audio server.
void passKnobValueOn(int nKnob, bool bSend, bool bApply) {
  if (!knobExists(nKnob) || grWCN.nSelectedCtrl < 1) return;
  const tyDev* d = selectedDev();
  if (bSend && WCN_surfaceInUse()) sendControllerMsg(JIX_CTRL_EQ_KNOB, 0, nKnob, knobMidiValue(nKnob));
  WCN_setWindowButtons();
  if (bApply && d && groupOn(*d, knobGroup(nKnob))) adjustLiveEQ(strip(grWCN.nSelectedCtrl).nDevPtr, false);
}

void WCN_KnobCanvas_Event(int k, int nType) {
  tyKnob& r = knob(k);
  if (!selectedDev()) {
    if (nType == GUI_TYPE_LEFT_BUTTON_UP) focusMain();
    return;
  }
  if (nType == GUI_TYPE_LEFT_BUTTON_DOWN) r.bKnobMouseDown = 1;
  if ((nType == GUI_TYPE_LEFT_BUTTON_DOWN || nType == GUI_TYPE_MOUSE_MOVE) && r.bKnobMouseDown) {
    knobSetValue(k, knobValueAtPoint(k, guiCanvasMouseX(r.cvsKnob), guiCanvasMouseY(r.cvsKnob)));
    showKnob(k);
    WCN_processKnobValue(k, true, true);
  } else if (nType == GUI_TYPE_LEFT_BUTTON_UP && r.bKnobMouseDown) {
    r.bKnobMouseDown = 0;
    WCN_checkEQChanged();
    focusMain();
  }
}

void setMainWindowFaderControls(bool bEnabled) {
  if (gWMN.sldMasterFader > 0 && gWMN.sldMasterFader <= gnSldCurrID) Sld_SetEnabled(gWMN.sldMasterFader, bEnabled);
  jixEnableMenuItem2(WMN_mnuWindowMenu, WMN_mnuMtrsFaders, bEnabled, WMN_mnuMtrs);
}

// The strips' and knobs' gadgets go with the window.
void forgetGadgets() {
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    if (f.nSldLevel > 0) Sld_Release(f.nSldLevel);
    f.nCntCtrl = f.nCvsEQInd = f.nCvsLabel = f.nCvsLive = f.nCvsMute = f.nCvsSelect = f.nCvsSolo = f.nSldLevel = 0;
  }
  for (int k = 1; k <= kKnobs && k < static_cast<int>(_Knob.size()); k++) {
    knob(k).bKnobExists = 0;
    knob(k).cvsKnob = knob(k).txtKnobValue = 0;
  }
  gWCN = tyWCNGadgets{};
}

// The strip whose gadget (a canvas of field fld) raised the event; 0 none.
int stripOfGadget(int nGadget, int tyFaderCtrl::*fld) {
  for (int n = 1; n <= grWCN.nCtrlCount; n++)
    if (strip(n).*fld == nGadget && nGadget > 0) return n;
  return 0;
}

void gadgetEvent(int g, int t) {
  if (gnCurrentEventSlider > 0) {
    const int n = stripOfGadget(gnCurrentEventSlider, &tyFaderCtrl::nSldLevel);
    const int e = gnCurrentSliderEvent;
    if (n == 0) return;
    if (e == JIX_SLD_EVENT_MOUSE_DOWN || e == JIX_SLD_EVENT_SCROLL) WCN_fcSldLevel(n, true);
    if (e == JIX_SLD_EVENT_MOUSE_UP) {
      WCN_fcSldLevel(n, true);
      focusMain();
    }
    return;
  }
  for (int k = 1; k <= kKnobs; k++)
    if (knobExists(k) && knob(k).cvsKnob == g) return WCN_KnobCanvas_Event(k, t);
  if (t != GUI_TYPE_LEFT_CLICK) return;
  if (g == gWCN.btnClearSolos) {
    WCN_btnClearSolos_Click();
    focusMain();
  } else if (g == gWCN.btnClose) {
    if (WCN_Form_Unload()) gbFadersDisplayed = false;
  } else if (g == gWCN.btnSave) {
    WCN_btnSave_Click();
  } else if (g == gWCN.btnSetup) {
    WCM_Form_Show();
  } else if (g == gWCN.cvsLoCut) {
    WCN_selectEQGroup(1, -1);
  } else if (g == gWCN.cvsEQBand[0] || g == gWCN.cvsEQBand[1]) {
    WCN_selectEQGroup(g == gWCN.cvsEQBand[0] ? 2 : 3, -1);
  } else if (g == gWCN.cvsFaderAssignments[0] || g == gWCN.cvsFaderAssignments[1]) {
    grGeneralOptions.nFaderAssignments = g == gWCN.cvsFaderAssignments[0] ? JIX_FADERS_IN_1_8 : JIX_FADERS_OUT_1_7_M;
    setFaderAssignments();
    focusMain();
  } else if (const int nMute = stripOfGadget(g, &tyFaderCtrl::nCvsMute)) {
    WCN_processMuteButton(nMute);
    focusMain();
  } else if (const int nSolo = stripOfGadget(g, &tyFaderCtrl::nCvsSolo)) {
    WCN_cvsSolo_Event(nSolo);
    focusMain();
  } else if (const int nSel = stripOfGadget(g, &tyFaderCtrl::nCvsSelect)) {
    WCN_selectController(nSel, nSel == grWCN.nSelectedCtrl ? 0 : 127);
    focusMain();
  }
}

}  // namespace

void WCN_Form_Show() {
  // The controls follow the list: a window left from an earlier list goes.
  if (guiIsWindow(WCN)) {
    jixCloseWindow(WCN);
    forgetGadgets();
  }
  gbFadersWindowOpen = true;
  grWCN.nSelectedCtrl = -1;
  int nInputs = 0, nOutputs = 0;
  for (const auto& d : grProd.aLiveInputLogicalDevs) nInputs += trimBlanks(d.sLogicalDev).empty() ? 0 : 1;
  for (const auto& d : grProd.aAudioLogicalDevs) nOutputs += trimBlanks(d.sLogicalDev).empty() ? 0 : 1;
  grWCN.bEQPanel = nInputs > 0;
  grWCN.bClearSolosBtn = nInputs + nOutputs >= 2;
  WCN_initControllers();
  if (!createfmControllers()) {
    gbFadersWindowOpen = false;
    forgetGadgets();
    return;
  }
  setFormPosition(WCN, windowPrefs("Controllers"), -1, false);
  guiSetWindowTitle(WCN, Lang("WCN", "Window"));
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    WCN_setButtons(n);
    WCN_setLabel(n);
  }
  WCN_primeControllers();
  setFaderAssignments();
  WCN_setLiveOnInds();
  WCN_setSelectButtons();
  WCN_selectController(-1, 0);
  WCN_setEQLabels(-1);
  WCN_primeKnobs();
  WCN_setWindowButtons();
  setWindowVisible(WCN, 1);
  setMainWindowFaderControls(false);
  gbFadersDisplayed = true;
}

bool WCN_Form_Unload() {
  bool bMuteOrSolo = false;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) bMuteOrSolo = bMuteOrSolo || strip(n).bMute || strip(n).bSolo;
  if (bMuteOrSolo && gbFadersWindowOpen) {
    if (jixMessageRequester(Lang("WCN", "Window"), Lang("WCN", "CloseWarn1"), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    const bool bWasMuted = f.bMute;
    f.bSolo = f.bMute = false;
    if (bWasMuted) WCN_sendMuteLight(n);
    if (tyDev* d = WCN_stripDev(n)) {
      d->nFaderInState = d->nFaderState = 0;
      d->bFaderInSoloMute = d->bFaderSoloMute = false;
    }
  }
  WCN_applySolos(JIX_CTRL_LIVE_INPUT);
  WCN_applySolos(JIX_CTRL_OUTPUT);
  gbFadersWindowOpen = false;
  if (guiIsWindow(WCN)) {
    getFormPosition(WCN, windowPrefs("Controllers"), false);
    jixCloseWindow(WCN);
  }
  forgetGadgets();
  setMainWindowFaderControls(true);
  return true;
}

void WCN_closeForProductionChange() {
  if (!gbFadersWindowOpen) return;
  // Without the question: a No would keep the window open over strips of
  // devices that the production being cleared takes with it.
  gbFadersWindowOpen = false;
  WCN_Form_Unload();
}

void WCN_displayFadersWindowIfReqd() {
  if (!gbFadersDisplayed || !haveCurrentDevMap() || gbFadersWindowOpen) return;
  if (gaDevMap[static_cast<size_t>(grProd.nDevMapPtr)].nAudioDriver == JIX_DRV_BASS_DS && !gbUseBASSMixer) return;
  WCN_Form_Show();
}

void WCN_setKnob(int nKnob, int nMidiValue, bool bSend) {
  if (!knobExists(nKnob)) return;
  knobSetValue(nKnob, nMidiValue * (knobGetMax(nKnob) - knobGetMin(nKnob)) / 127);
  showKnob(nKnob);
  WCN_processKnobValue(nKnob, bSend, true);
  WCN_checkEQChanged();
}

void WCN_processKnobValue(int nKnob, bool bSend, bool bApply) {
  if (!knobExists(nKnob) || grWCN.nSelectedCtrl < 1) return;
  if (tyDev* d = selectedDev()) storeKnobField(*d, nKnob, knobValueToString(nKnob, 0));
  passKnobValueOn(nKnob, bSend, bApply);
}

void WCN_primeKnobs() {
  if (!grWCN.bEQPanel) return;
  const tyDev* d = selectedDev();
  for (int k = 1; k <= kKnobs; k++)
    if (knobExists(k) && d) setKnobValueFromString(k, knobFieldText(*d, k));
  // The knobs show the input's values and are not stored back: their texts
  // are in the knobs' own form ("0" for a stored "0.0", "-3" for "-3.0"),
  // and a selection alone would then count as a change to the equalisation.
  for (int k = 1; k <= kKnobs; k++) {
    if (!knobExists(k)) continue;
    showKnob(k);
    passKnobValueOn(k, true, k == kKnobs);
  }
}

void WCN_selectEQGroup(int nGroup, int nMode) {
  tyDev* d = selectedDev();
  if (!d || nGroup < 1 || nGroup > 3) return;
  const bool bOn = nMode > 0 || (nMode == -1 && !groupOn(*d, nGroup));
  if (nGroup == 1) d->bInputLowCutSelected = bOn;
  else d->aInputEQBand[static_cast<size_t>(nGroup - 2)].bEQBandSelected = bOn;
  d->bInputEQOn = groupOn(*d, 1) || groupOn(*d, 2) || groupOn(*d, 3);
  adjustLiveEQ(strip(grWCN.nSelectedCtrl).nDevPtr, true);
  WCN_setEQLabels(grWCN.nSelectedCtrl);
  WCN_setSelectButtons();  // the strip's equalisation mark follows
  WCN_checkEQChanged();
}

void WCN_btnSave_Click() {
  if (gbEditorOpen) {
    jixMessageRequester(Lang("WCN", "btnSave"), Lang("WCN", "CloseEditor"), MB_OK | MB_ICONINFORMATION);
    return;
  }
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    tyFaderCtrl& f = strip(n);
    tyDev* d = WCN_stripDev(n);
    // Each gain and the master are kept as their texts give them, as the
    // next opening reads them; a strip plays on at its fader's level.
    if (f.nCtrlType == JIX_CTRL_LIVE_INPUT && d) {
      d->sInputDBLevel = levelToDBString(d->fFaderInOrigGain, false, true);
      d->fInputGain = dbStringToLevel(d->sInputDBLevel);
      f.sSavedLevelDB = f.sLevelDB;
    } else if (f.nCtrlType == JIX_CTRL_OUTPUT && d) {
      d->sDevDBLevel = levelToDBString(d->fFaderOrigGain, false, true);
      d->fDevOutputGain = dbStringToLevel(d->sDevDBLevel);
      f.sSavedLevelDB = f.sLevelDB;
    } else if (f.nCtrlType == JIX_CTRL_MASTER && grMasterFader.bFadersMasterActive) {
      const float fLevel = grMasterFader.fFadersMasterLevel;
      grMasterFader.fMasterFaderLevel = fLevel;
      grProd.fMasterLevel = levelAsShown(fLevel);
      grProd.sMasterDBVolume = levelToDBString(fLevel);
      const int nOldBase = masterFaderSliderBaseValue(), nNew = levelToSliderValue(fLevel, 1.0f);
      if (masterFaderSliderValue() == nOldBase) setMasterFaderSliderValue(nNew, true);
      setMasterFaderSliderBaseValue(nNew);
      f.sSavedLevelDB = f.sLevelDB;
    }
  }
  WCN_setWindowButtons();
  // The meters' gain marks stand at the gains just saved.
  if (gnVisMode == JIX_VIS_LEVELS) displayVULabels();
  // The map in use is the one the file records as selected, as a save of
  // the production writes it; the name last read from the file is none for
  // a map made at this opening.
  writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false);
  focusMain();
}

void WCN_EventHandler(const tyGuiEvent& ev) {
  if (WCN_doSurfaceAction(ev) || ev.window != WCN) return;
  switch (ev.kind) {
    case GUI_RAW_RBUTTONDOWN:
    case GUI_RAW_NCRBUTTONDOWN: WMN_processRightClick(); return;
    case GUI_EVENT_CLOSE_WINDOW:
      if (WCN_Form_Unload()) gbFadersDisplayed = false;
      return;
    case GUI_EVENT_GADGET: gadgetEvent(ev.gadget, ev.type); return;
    default: return;
  }
}
