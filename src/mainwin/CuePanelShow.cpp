// Display panels in the show: the progress position that repositioning sets,
// the device faders of an item, and the operator's level and pan faders.
#include <algorithm>
#include <cmath>

#include "audio/AudLevels.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Pending.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {
bool validPanel(int n) { return Pnl_Exists(n) && n < static_cast<int>(gaDispPanel.size()); }
bool validAud(int k) { return k >= 0 && k <= gnLastAud; }
bool panelShowsItem(int nPnl) {
  const tyDispPanel& d = gaDispPanel[nPnl];
  return d.nAudPtr >= 0 && validAud(d.nAudPtr) && d.nSubPtr >= 0 && aSub[d.nSubPtr].bSubTypeHasAuds;
}
}  // namespace

int getPanelProgressPos(int nPnl) { return validPanel(nPnl) ? Sld_GetValue(gaPnlVars[nPnl].sldProgress) : 0; }
void setPanelProgressPos(int nPnl, int nPos) {
  if (validPanel(nPnl)) Sld_SetValue(gaPnlVars[nPnl].sldProgress, nPos, 0);
}

// ---- The device faders.

void hideDevFaders(int nPnl) {
  tyDispPanel& d = gaDispPanel[nPnl];
  d.bDevVisible.fill(false);
  d.bDevPanAvail.fill(false);
  d.nLastDevNo = -1;
}

// One row per device that has a name, up to the panel's rows; a two-channel
// output also gets its pan slider.
void setDevFadersForAud(int nPnl, int pAudPtr) {
  const tyPnlVars& p = gaPnlVars[nPnl];
  tyDispPanel& d = gaDispPanel[nPnl];
  const tyAud& a = aAud[pAudPtr];
  hideDevFaders(nPnl);
  for (int dev = 0; dev < 16; dev++) {
    d.sDevices[dev] = a.sLogicalDev[dev];
    if (a.sLogicalDev[dev].empty()) continue;
    d.nLastDevNo = dev;
    if (dev > gnPnlLastDevRow) continue;
    d.bDevVisible[dev] = true;
    d.bDevEnabled[dev] = true;
    d.bDevPanAvail[dev] = a.bDisplayPan[dev];
    d.bAnyPan = d.bAnyPan || d.bDevPanAvail[dev];
    d.fDevLevel[dev] = a.fCurrLevel[dev];
    d.fDevPan[dev] = a.fCurrPan[dev];
    setTextIfDifferent(p.lblDevice[dev], a.sLogicalDev[dev]);
    Sld_Let_SliderType(p.sldLevel[dev], JIX_ST_LEVEL_DB);
    Sld_Let_AudPtr(p.sldLevel[dev], pAudPtr);
    Sld_SetValue(p.sldLevel[dev], levelToSliderValue(a.fCurrLevel[dev], a.fTrimFactor[dev]), 1);
    Sld_SetLevel(p.sldLevel[dev], a.fCurrLevel[dev]);
    Sld_SetEnabled(p.sldLevel[dev], 1);
    if (d.bDevPanAvail[dev]) Sld_SetValue(p.sldPan[dev], static_cast<int>(std::lround(500 + a.fCurrPan[dev] * 500)), 1);
  }
}

// ---- The operator's faders.

void Pnl_SliderEventHandler(int nPnl) {
  if (!validPanel(nPnl)) return;
  const int e = gnCurrentSliderEvent;
  if (e != JIX_SLD_EVENT_MOUSE_DOWN && e != JIX_SLD_EVENT_MOUSE_UP && e != JIX_SLD_EVENT_SCROLL) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  const int sld = gnCurrentEventSlider;
  for (int r = 0; r <= gnPnlLastDevRow && r < 4; r++) {
    if (sld == p.sldLevel[r]) return sldCueVol_Common(nPnl, r, Sld_GetValue(sld));
    if (sld == p.sldPan[r]) {
      if (Sld_GetSliderType(sld) == JIX_ST_PAN) return sldCuePan_Common(nPnl, r, Sld_GetValue(sld));
      return sldCueVol_Common(nPnl, r + 4, Sld_GetValue(sld));
    }
  }
}

void sldCueVol_Common(int nPnl, int d, int nValue) {
  if (!panelShowsItem(nPnl) || d < 0 || d > 15) return;
  const int k = gaDispPanel[nPnl].nAudPtr;
  tyAud& a = aAud[k];
  const float fLevel = sliderValueToLevel(nValue, a.fTrimFactor[d]);
  a.fPnlLevel[d] = fLevel;
  a.fPanelLevel[d] = fLevel;
  a.fBVLevel[d] = fLevel;
  a.fCurrLevel[d] = fLevel;
  if (a.bAudTypeF || a.bAudTypeP || a.bAudTypeI) {
    if (gbUseBASSMixer) setLevelsAny(k, d, fLevel, -101.0f, -1, 0);
    else samAddRequest("sldCueVol_Common", JIX_SAM_SET_AUD_DEV_LEVEL, k, fLevel, d);
  }
  const int n = a.nAudState;
  if (n == JIX_CUE_STATE_FADING_IN || n == JIX_CUE_STATE_TRANS_FADING_IN || n == JIX_CUE_STATE_TRANS_MIXING_OUT ||
      n == JIX_CUE_STATE_TRANS_FADING_OUT || n == JIX_CUE_STATE_FADING_OUT) {
    a.nAudState = JIX_CUE_STATE_PLAYING;
    setCueState(a.nCueIndex, 0, 0, 0);
  }
}

void sldCuePan_Common(int nPnl, int d, int nValue) {
  if (!panelShowsItem(nPnl) || d < 0 || d > 15) return;
  const int k = gaDispPanel[nPnl].nAudPtr;
  tyAud& a = aAud[k];
  const float fPan = (nValue - 500) / 500.0f;
  a.fPan[d] = fPan;
  a.fCurrPan[d] = fPan;
  if (a.bAudTypeF || a.bAudTypeP || a.bAudTypeI) {
    if (gbUseBASSMixer) setLevelsAny(k, d, -1.0f, fPan, -1, 0);
    else samAddRequest("sldCuePan_Common", JIX_SAM_SET_AUD_DEV_PAN, k, fPan, d);
  }
}
