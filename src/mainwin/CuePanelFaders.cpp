// Display panel device faders: which devices of a sub-cue or item a panel
// shows and how its rows are labelled, which faders pan, and where each fader
// stands. Up to four devices take a row each (level and pan fader); with more,
// the pan column becomes the level faders of devices 4 to 7 and nothing pans.
#include <algorithm>

#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {
bool combinedLayout(const tyDispPanel& d) { return d.nLastDevNo >= gnPnlDevRows; }
// No channel of the item is open on the device.
bool noChannelOpen(const tyAud& a, int dev) { return a.nChannel[dev] == 0 && a.nAltChannel[dev] == 0; }
bool videoMuted(const tySub& s) { return s.bSubTypeA && s.bMuteVideoAudio; }
// The level fader of device dev: its row's level slider, or in the combined
// layout the pan slider of row dev - rows.
int faderOfDev(const tyPnlVars& p, int dev) {
  return dev < gnPnlDevRows ? p.sldLevel[dev] : p.sldPan[dev - gnPnlDevRows];
}
void setMaxIfDiffers(int nSlider, int nMax) {
  if (Sld_GetMax(nSlider) != nMax) Sld_Let_max(nSlider, nMax);
}

// The devices of an item that the panel shows.
void showItemDevices(tyDispPanel& d, const tySub& s, const tyAud& a) {
  switch (a.nFileFormat) {
    case 1:
    case 5:
      for (int dev = 0; dev < 16; dev++) {
        bool bShown = !a.sLogicalDev[dev].empty();
        if (s.bSubTypeI && a.nInputsOnCount == 0) bShown = false;
        if (!bShown) continue;
        d.bDevVisible[dev] = true;
        d.bDevPanAvail[dev] = a.bDisplayPan[dev];
        d.bAnyPan = d.bAnyPan || a.bDisplayPan[dev];
        d.bDevHeldPan[dev] = a.bDSPPan[dev];
        d.bDevNotOpen[dev] = s.bSubTypeF && gbUseBASSMixer && noChannelOpen(a, dev);
        d.bDevIgnored[dev] = a.bIgnoreDev[dev];
        d.nLastDevNo = dev;
      }
      break;
    case 3:
      d.bHideDevLabels = false;
      d.bDevVisible[0] = true;
      d.bDevPanAvail[0] = a.bDisplayPan[0];
      d.bDevHeldPan[0] = a.bDSPPan[0];
      d.bAnyPan = d.bAnyPan || a.bDisplayPan[0];
      d.nLastDevNo = 0;
      break;
    case 4: d.bHideDevLabels = true; break;
    default: break;  // a MIDI file shows no fader
  }
}

// The devices a level change acts on: a video's audio, an item's devices
// or a playlist's.
void showLCDevices(tyDispPanel& d, const tySub& lc) {
  if (lc.bLCTargetIsA && validSub(lc.nLCSubPtr)) {
    d.bDevVisible[0] = true;
    d.bDevPanAvail[0] = aSub[lc.nLCSubPtr].bDisplayPan[0];
    d.bAnyPan = d.bAnyPan || d.bDevPanAvail[0];
    d.nLastDevNo = 0;
    return;
  }
  const bool bItem = (lc.bLCTargetIsF || lc.bLCTargetIsI) && validAud(lc.nLCAudPtr);
  const bool bList = !bItem && lc.bLCTargetIsP && validSub(lc.nLCSubPtr);
  if (!bItem && !bList) return;
  for (int dev = 0; dev < 16; dev++) {
    const std::string& sName = bItem ? aAud[lc.nLCAudPtr].sLogicalDev[dev] : aSub[lc.nLCSubPtr].sPLLogicalDev[dev];
    if (sName.empty()) continue;
    if (lc.bLCInclude[dev]) {
      d.bDevVisible[dev] = true;
      if (bItem) {
        const tyAud& t = aAud[lc.nLCAudPtr];
        d.bDevNotOpen[dev] = gbUseBASSMixer && noChannelOpen(t, dev);
        d.bDevIgnored[dev] = t.bIgnoreDev[dev];
      }
    }
    d.nLastDevNo = dev;
    d.bDevPanAvail[dev] = bItem ? aAud[lc.nLCAudPtr].bDisplayPan[dev] : aSub[lc.nLCSubPtr].bDisplayPan[dev];
    d.bAnyPan = d.bAnyPan || d.bDevPanAvail[dev];
  }
}

std::string videoAudioText(const tySub& s, const char* sMuteKey) {
  return s.bMuteVideoAudio ? Lang("Common", sMuteKey) : s.sVideoLogicalAudioDev.str();
}

// Row texts from device names: one per row, or in the combined layout the
// names of devices 4 to 7 joined to those of their rows with " / ".
void labelRowsFromNames(tyDispPanel& d, const JixDevTextArray<>& aName, bool bCombined) {
  for (int dev = 0; dev < 16; dev++) {
    if (dev >= (bCombined ? gnPnlDevSliders : gnPnlDevRows)) break;
    if (aName[dev].empty()) continue;
    if (dev < gnPnlDevRows) d.sDevices[dev] = aName[dev];
    else d.sDevices[dev - gnPnlDevRows] += " / " + aName[dev];
  }
}

void labelRows(tyDispPanel& d, const tySub& s, int pAudPtr) {
  const bool bCombined = combinedLayout(d);
  if (validAud(pAudPtr)) {
    const tyAud& a = aAud[pAudPtr];
    if (bCombined) return labelRowsFromNames(d, a.sLogicalDev, true);
    switch (a.nFileFormat) {
      case 1: labelRowsFromNames(d, a.sLogicalDev, false); break;
      case 5:
        if (a.nInputsOnCount >= 1) labelRowsFromNames(d, a.sLogicalDev, false);
        break;
      case 2: d.sDevices[0] = a.sLogicalDev[0]; break;
      case 3: d.sDevices[0] = videoAudioText(s, "MuteAudio"); break;
      default: break;
    }
    return;
  }
  if (!s.bSubTypeL) return;
  if (s.bLCTargetIsA && validSub(s.nLCSubPtr)) d.sDevices[0] = videoAudioText(aSub[s.nLCSubPtr], "MuteAudio");
  else if ((s.bLCTargetIsF || s.bLCTargetIsI) && validAud(s.nLCAudPtr))
    labelRowsFromNames(d, aAud[s.nLCAudPtr].sLogicalDev, bCombined);
  else if (s.bLCTargetIsP && validSub(s.nLCSubPtr)) labelRowsFromNames(d, aSub[s.nLCSubPtr].sPLLogicalDev, false);
}

void hideAllDevGadgets(const tyPnlVars& p) {
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    setVisible(p.lblDevice[r], 0);
    Sld_SetVisible(p.sldLevel[r], 0);
    Sld_SetVisible(p.sldPan[r], 0);
  }
}

// The level fader's kind: a relative level change shows its target caption.
int levelFaderType(const tySub& s) {
  if (!s.bSubTypeL || s.nLCAbsRel != 1) return JIX_ST_LEVEL_DB;
  const bool bOnList = validSub(s.nLCSubPtr) && aSub[s.nLCSubPtr].bSubTypeAorP;
  return bOnList ? JIX_ST_LVL_TARGET_STAR : JIX_ST_LVL_TARGET;
}

void setLabel(int g, const std::string& sText) {
  if (guiGetGadgetText(g) != sText) guiSetGadgetText(g, sText);
  setVisible(g, trimBlanks(sText).empty() ? 0 : 1);
}
}  // namespace

namespace {
void resetDevFlags(tyDispPanel& d) {
  d.bDevVisible.fill(false);
  d.bDevPanAvail.fill(false);
  d.bDevHeldPan.fill(false);
  d.bAnyPan = false;
  d.nLastDevNo = -1;
}
}  // namespace

// A panel whose sub-cue has no device faders.
void hideDevFaders(int nPnl) {
  if (!Pnl_Exists(nPnl) || nPnl >= static_cast<int>(gaDispPanel.size())) return;
  resetDevFlags(gaDispPanel[nPnl]);
  hideAllDevGadgets(gaPnlVars[nPnl]);
}

void loadPanelDevices(int nPnl, int pSubPtr, int pAudPtr) {
  if (!Pnl_Exists(nPnl) || nPnl >= static_cast<int>(gaDispPanel.size()) || !validSub(pSubPtr)) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  tyDispPanel& d = gaDispPanel[nPnl];
  const tySub& s = aSub[pSubPtr];
  const bool bMute = videoMuted(s);
  resetDevFlags(d);
  d.bDevNotOpen.fill(false);
  d.bDevIgnored.fill(false);
  d.bDevEnabled.fill(!bMute);
  for (auto& t : d.sDevices) t.clear();

  const bool bItem = s.bSubTypeHasAuds && validAud(pAudPtr);
  if (bItem) showItemDevices(d, s, aAud[pAudPtr]);
  else if (s.bSubTypeL) showLCDevices(d, s);
  for (int dev = 0; dev < 16; dev++)
    if (d.bDevVisible[dev]) d.bDevEnabled[dev] = !(d.bDevNotOpen[dev] || d.bDevIgnored[dev] || bMute);
  labelRows(d, s, bItem ? pAudPtr : -1);

  if (!s.bSubTypeHasDevs) return hideAllDevGadgets(p);
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    const int g = p.lblDevice[r];
    if (trimBlanks(d.sDevices[r]).empty() || d.bHideDevLabels) {
      setVisible(g, 0);
    } else {
      guiSetGadgetText(g, d.sDevices[r]);
      setEnabled(g, 1);
      setVisible(g, 1);
    }
  }
  const int nType = levelFaderType(s);
  const bool bCombined = combinedLayout(d);
  for (int dev = 0; dev < gnPnlDevSliders; dev++) {
    if (dev < gnPnlDevRows) {
      const int sl = p.sldLevel[dev], sp = p.sldPan[dev];
      Sld_Let_SliderType(sl, nType);
      Sld_SetVisible(sl, d.bDevVisible[dev]);
      Sld_SetEnabled(sl, d.bDevEnabled[dev]);
      if (bCombined) continue;
      if (d.bDevPanAvail[dev]) {
        Sld_Let_SliderType(sp, JIX_ST_PAN);
        setMaxIfDiffers(sp, 1000);
        Sld_SetVisible(sp, d.bDevVisible[dev]);
        Sld_SetEnabled(sp, d.bDevEnabled[dev]);
      } else {
        Sld_SetVisible(sp, 0);
      }
    } else if (bCombined) {
      const int sf = faderOfDev(p, dev);
      Sld_Let_SliderType(sf, nType);
      setMaxIfDiffers(sf, 10000);
      Sld_SetVisible(sf, d.bDevVisible[dev]);
      Sld_SetEnabled(sf, d.bDevEnabled[dev]);
    }
  }
  adjustDevLabelSizes(nPnl);
}

namespace {
bool listItemNotStarted(const tyAud& a) {
  return a.bAudTypeAorP && (a.nAudState == JIX_CUE_STATE_PL_READY || a.nAudState < JIX_CUE_STATE_FIRST_ACTIVE);
}
}  // namespace

// A list item not yet started shows the level it will start at: the one set
// on its panel, else its base level; it plays at the panel's level, so its
// fader must not fall back to the base level.
float panelLevelOfItem(const tyAud& a, int dev) {
  if (!listItemNotStarted(a)) return a.fCurrLevel[dev];
  return a.bLevelAdjusted[dev] ? a.fPnlLevel[dev] : a.fBaseLevel[dev];
}

// The fader law's trim for an item's device: a playlist's files play through
// their playlist's trim (the items keep no trim of their own, and the file
// stores none), so their faders top out at the trimmed level as the
// playlist's own fader in the editor does.
float panelTrimOfItem(const tyAud& a, int dev) {
  if (a.bAudTypeP && validSub(a.nSubIndex)) return aSub[a.nSubIndex].fPLTrimFactor[dev];
  return a.fTrimFactor[dev];
}

// A pan set on a panel before the start is the pan it starts at; under way,
// the pan the program holds itself where it does.
float panelPanOfItem(const tyAud& a, const tyDispPanel& d, int dev) {
  if (listItemNotStarted(a)) return a.bPanAdjusted[dev] ? a.fPan[dev] : a.fBasePan[dev];
  return d.bDevHeldPan[dev] ? a.fDSPPan[dev] : a.fCurrPan[dev];
}

// The item's devices on the panel, its faders at its levels and pans and
// their base marks at its stored ones.
void setDevFadersForAud(int nPnl, int pAudPtr) {
  if (!Pnl_Exists(nPnl) || !validAud(pAudPtr)) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  tyDispPanel& d = gaDispPanel[nPnl];
  const tyAud& a = aAud[pAudPtr];
  if (!validSub(a.nSubIndex)) return;
  loadPanelDevices(nPnl, a.nSubIndex, pAudPtr);
  const tySub& s = aSub[a.nSubIndex];
  const bool bMute = videoMuted(s);
  for (int dev = 0; dev < 16; dev++) {
    d.fDevLevel[dev] = a.fCurrLevel[dev];
    d.fDevPan[dev] = a.fCurrPan[dev];
  }
  if (!combinedLayout(d)) {
    for (int r = 0; r < gnPnlDevRows; r++) {
      if (!d.bDevVisible[r]) continue;
      float fLevel = panelLevelOfItem(a, r);
      float fPan = panelPanOfItem(a, d, r);
      // The level a video's or a playlist's item is programmed at is its
      // sub-cue's scaled by the item's relative level (its base level); the
      // production file keeps no level of the item's own. The marks stay at
      // the programmed settings when the operator moves a fader (which sets
      // the level and pan in play).
      float fBase = a.bAudTypeAorP ? a.fBaseLevel[r] : a.fSavedBVLevel[r];
      float fBasePan = a.bAudTypeAorP ? a.fBasePan[r] : a.fSavedPan[r];
      float fTrim = panelTrimOfItem(a, r);
      if (bMute) {
        fLevel = fPan = fBase = fBasePan = 0.0f;
        fTrim = grSubDef.fPLTrimFactor[r];
      }
      Sld_SetTrimFactor(p.sldLevel[r], fTrim);
      Sld_SetValue(p.sldLevel[r], levelToSliderValue(fLevel, fTrim), 0);
      Sld_Let_BaseVal(p.sldLevel[r], levelToSliderValue(fBase, fTrim));
      Sld_SetLevel(p.sldLevel[r], fLevel);
      drawSlider(p.sldLevel[r]);
      d.fDevLevel[r] = fLevel;
      if (!d.bDevPanAvail[r]) continue;
      Sld_SetValue(p.sldPan[r], panToSliderValue(fPan), 0);
      Sld_Let_BaseVal(p.sldPan[r], panToSliderValue(fBasePan));
      drawSlider(p.sldPan[r]);
      d.fDevPan[r] = fPan;
    }
  } else {
    for (int dev = 0; dev < gnPnlDevSliders; dev++) {
      if (!d.bDevVisible[dev]) continue;
      const int sf = faderOfDev(p, dev);
      // The fader where the refresh puts it, as in the row layout: an idle
      // item that fades in stands at silence, not at the level it fades to.
      const float fLevel = panelLevelOfItem(a, dev);
      const float fTrim = panelTrimOfItem(a, dev);
      Sld_SetTrimFactor(sf, fTrim);
      Sld_SetValue(sf, levelToSliderValue(fLevel, fTrim), 0);
      // The mark at the programmed level, as in the row layout.
      const float fBase = a.bAudTypeAorP ? a.fBaseLevel[dev] : a.fSavedBVLevel[dev];
      Sld_Let_BaseVal(sf, levelToSliderValue(fBase, fTrim));
      Sld_SetLevel(sf, fLevel);
      drawSlider(sf);
      d.fDevLevel[dev] = fLevel;
    }
  }
  // The labels by the kind of file.
  switch (a.nFileFormat) {
    case 1:
    case 5:
      for (int r = 0; r < gnPnlDevRows; r++)
        setLabel(p.lblDevice[r], a.nFileFormat == 5 && a.nInputsOnCount == 0 ? "" : a.sLogicalDev[r]);
      break;
    case 2:
      guiSetGadgetText(p.lblDevice[0], a.sLogicalDev[0]);
      setVisible(p.lblDevice[0], 1);
      break;
    case 3:
      guiSetGadgetText(p.lblDevice[0], videoAudioText(s, "Mute"));
      setVisible(p.lblDevice[0], 1);
      break;
    default: break;
  }
  // A MIDI file's level is not the panel's to change; a muted video keeps
  // its fader disabled.
  if (a.nFileFormat == 2) {
    Sld_SetEnabled(p.sldLevel[0], 0);
    Sld_SetEnabled(p.sldPan[0], 0);
  } else if (!bMute) {
    for (int r = 0; r < gnPnlDevRows; r++) {
      Sld_SetEnabled(p.sldLevel[r], d.bDevEnabled[r]);
      if (!combinedLayout(d)) Sld_SetEnabled(p.sldPan[r], d.bDevEnabled[r]);
    }
  }
}

// A level change's devices on the panel; its faders show where it takes its
// target, disabled and without base marks (a relative change only captions).
void setDevFadersForLC(int nPnl, int pSubPtr) {
  if (!Pnl_Exists(nPnl) || !validSub(pSubPtr) || !aSub[pSubPtr].bSubTypeL) return;
  loadPanelDevices(nPnl, pSubPtr, -1);
  const tyPnlVars& p = gaPnlVars[nPnl];
  const tyDispPanel& d = gaDispPanel[nPnl];
  const tySub& s = aSub[pSubPtr];
  const bool bCombined = combinedLayout(d);
  const bool bOnSub = (s.bLCTargetIsA || s.bLCTargetIsP) && validSub(s.nLCSubPtr);
  for (int dev = 0; dev < (bCombined ? gnPnlDevSliders : gnPnlDevRows); dev++) {
    if (!d.bDevVisible[dev]) continue;
    const int sf = faderOfDev(p, dev);
    if (s.nLCAbsRel == 0) {
      float fTrim = 1.0f;
      if (bOnSub) fTrim = aSub[s.nLCSubPtr].fPLTrimFactor[dev];
      else if (validAud(s.nLCAudPtr)) fTrim = aAud[s.nLCAudPtr].fTrimFactor[dev];
      Sld_SetTrimFactor(sf, fTrim);
      Sld_SetValue(sf, levelToSliderValue(s.fLCReqdLevel[dev], fTrim), 0);
    }
    Sld_Let_BaseVal(sf, JIX_SLD_NO_BASE);
    Sld_SetLevel(sf, s.fLCReqdLevel[dev]);
    Sld_SetEnabled(sf, 0);
    drawSlider(sf);
    if (bCombined || !d.bDevPanAvail[dev]) continue;
    Sld_SetValue(p.sldPan[dev], panToSliderValue(s.fLCReqdPan[dev]), 0);
    Sld_Let_BaseVal(p.sldPan[dev], JIX_SLD_NO_BASE);
    Sld_SetEnabled(p.sldPan[dev], 0);
    drawSlider(p.sldPan[dev]);
  }
}
