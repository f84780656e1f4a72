// Display panels in the show: filling a panel with a sub-cue or item, the
// assignment of panels to the playing and next cues, the periodic refresh
// that redraws only what changed.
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

std::vector<tyDisplayable> gaDisplayable;
int gnLastDisplayable = -1;
bool gbDispPanelsLoaded = false;
bool gbLoadingDispPanels = false;
bool gbLoadAllDispPanels = false;
int gnDispRefreshInterval = 0;
int64_t qLastDispPanelsUpdate = 0;

namespace {
bool isActive(int n) { return n >= JIX_CUE_STATE_FIRST_ACTIVE && n <= JIX_CUE_STATE_LAST_ACTIVE; }
bool validPanel(int n) { return Pnl_Exists(n) && n < static_cast<int>(gaDispPanel.size()); }
bool validAud(int k) { return k >= 0 && k <= gnLastAud; }
void setTextIfChanged(int g, const std::string& s) {
  if (guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}
const tyOperModeOptions* currentModeOptions() {
  const size_t m = gnOperMode == 1 ? 1 : 0;
  return m < gaOperModeOptions.size() ? &gaOperModeOptions[m] : nullptr;
}

// The items an A or P sub-cue shows: the current one (or the one before it
// while it still fades out), then the next in play order; at most two.
std::vector<int> shownItems(const tySub& s) {
  std::vector<int> v;
  int k = s.nCurrPlayIndex;
  if (validAud(k)) {
    int prev = aAud[k].nPrevPlayIndex;
    if (prev < 0 && s.bVideoRepeat) prev = s.nLastPlayIndex;
    if (validAud(prev) && prev != k && isActive(aAud[prev].nAudState)) k = prev;
  }
  while (validAud(k) && static_cast<int>(v.size()) < 2 && static_cast<int>(v.size()) < s.nAudCount) {
    v.push_back(k);
    k = aAud[k].nNextPlayIndex;
    if (k < 0 && s.bVideoRepeat && s.nAudCount > 1) k = s.nFirstPlayIndex;
  }
  return v;
}
}  // namespace

// ---- The progress slider.

void clearProgressSlider(int nPnl) {
  const int s = gaPnlVars[nPnl].sldProgress;
  sldClearLvlPts(s);
  Sld_Let_LineCount(s, 0);
}

void setProgressSliderForAud(int nPnl, int pAudPtr) {
  const int s = gaPnlVars[nPnl].sldProgress;
  const tyAud& a = aAud[pAudPtr];
  if (a.bLiveInput) return;
  if (a.nFileState == 1 || a.nCueDuration >= 1) {
    const int nMax = a.nCueDuration < 1 ? 0 : a.nCueDuration;
    Sld_Let_max(s, nMax);
    if (a.nCuePos >= 0 && a.nCuePos <= nMax) Sld_SetValue(s, a.nCuePos, 1);
  }
  if (a.bAudTypeF && a.bContainsLoop) {
    Sld_Let_LineCount(s, 2);
    Sld_Let_LinePos(s, 0, a.nAbsLoopStart - a.nAbsMin);
    Sld_Let_LinePos(s, 1, a.nAbsLoopEnd - a.nAbsMin);
  }
}

int getPanelProgressPos(int nPnl) { return validPanel(nPnl) ? Sld_GetValue(gaPnlVars[nPnl].sldProgress) : 0; }
void setPanelProgressPos(int nPnl, int nPos) {
  if (validPanel(nPnl)) Sld_SetValue(gaPnlVars[nPnl].sldProgress, nPos, 0);
}

// ---- Filling one panel.

void loadOneDispPanel(int nPnl, int pSubPtr, int pAudPtr, int bStateOnly) {
  if (!validPanel(nPnl) || pSubPtr < 0 || pSubPtr > gnLastSub) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  p.bLoadingPanel = 1;
  p.nSubPtr = pSubPtr;
  const int nTop = nPnl * grPanelArea.nPanelPitch;
  if (guiGadgetY(p.cntCuePanel) != nTop) guiResizeGadget(p.cntCuePanel, GUI_KEEP, nTop, GUI_KEEP, GUI_KEEP);
  const tySub s = aSub[pSubPtr];
  const int nCue = s.nCueIndex;
  if (nCue < 1 || nCue > gnLastCue) {
    p.bLoadingPanel = 0;
    return;
  }
  const tyCue& c = aCue[nCue];
  const bool bItem = s.bSubTypeHasAuds && validAud(pAudPtr);
  const int nState = bItem && (s.bSubTypeAorP || s.bLiveInput) ? aAud[pAudPtr].nAudState : s.nSubState;
  setActiveOrComplete(nPnl, nState);
  if (bStateOnly) {
    p.bLoadingPanel = 0;
    return;
  }
  setVisible(p.lblLinked, 0);
  p.nTypeImage = getCueTypeImage(pSubPtr);

  tyDispPanel& d = gaDispPanel[nPnl];
  d = tyDispPanel{};
  d.nCuePtr = nCue, d.nSubPtr = pSubPtr, d.nAudPtr = bItem ? pAudPtr : -1, d.sSubType = s.sSubType;
  d.qFlashTime = gqTimeNow;
  hideDevFaders(nPnl);
  if (bItem) {
    const tyAud& a = aAud[pAudPtr];
    if (a.nLinkedToAudPtr >= 0) d.sLinkedText = " (Linked)";
    d.bFadeOutEnabled = a.nFadeOutTime >= 1 && a.nAudState < JIX_CUE_STATE_FADING_OUT;
    d.bLoopReleaseEnabled = a.bAudTypeF && a.nAbsLoopEnd >= 1 && !a.bLoopReleased;
  }

  // The label and the description.
  std::string sLabel = s.sCue;
  if (s.nPrevSubIndex >= 0 || s.nNextSubIndex >= 0) sLabel += " <" + std::to_string(s.nSubNo) + ">";
  if (bItem && s.nAudCount >= 2) sLabel += " (" + std::to_string(aAud[pAudPtr].nAudNo) + ")";
  guiSetGadgetText(p.lblSoundCue, "  " + sLabel);
  guiGadgetToolTip(p.lblSoundCue, "Go To Cue " + s.sCue);
  p.nCuePtr = nCue;
  std::string sDescr = (s.bSubTypeAorP && s.nAudCount >= 2 && bItem) ? aAud[pAudPtr].sAudDescr : s.sSubDescr;
  if (sDescr.empty()) sDescr = c.sDescr;
  if (s.nPrevSubIndex < 0 && !c.sWhenReqd.empty()) {
    const char c0 = c.sWhenReqd[0];
    sDescr += (c0 == '(' || c0 == '[' || c0 == '{') ? "  " + c.sWhenReqd : "  (" + c.sWhenReqd + ")";
  }
  if (!c.sPageNo.empty()) sDescr = c.sPageNo + "  " + sDescr;
  const bool bNote = s.sSubType == "N";
  guiSetGadgetText(bNote ? p.lblDescriptionB : p.lblDescriptionA, bNote ? sDescr : " " + sDescr);
  setVisible(p.lblDescriptionA, !bNote);
  setVisible(p.lblDescriptionB, bNote);

  // Progress slider, wanted for timed types.
  clearProgressSlider(nPnl);
  const bool bProgress = s.sSubType.find_first_of("AEFKLPMU") != std::string::npos && (bItem || s.nSubDuration >= 1);
  Sld_Let_AudPtr(p.sldProgress, bItem ? pAudPtr : -1);
  Sld_SetVisible(p.sldProgress, bProgress);
  setVisible(p.cntTransportCtls, p.bShowTransportControls);
  setVisible(p.cntFaderAndPanCtls, p.bShowFaderAndPanControls);

  // Content, state and buttons.
  std::string sStateText = decodeCueStateL(nState, s.bLiveInput ? 1 : 0);
  p.nBackColor = getSubBackColor(pSubPtr);
  p.nTextColor = getSubTextColor(pSubPtr);
  if (bItem) {
    const tyAud& a = aAud[pAudPtr];
    d.nStateDrawn = a.nAudState;
    if (isActive(a.nAudState)) sStateText += d.sLinkedText;
    setDevFadersForAud(nPnl, pAudPtr);
    setProgressSliderForAud(nPnl, pAudPtr);
    Sld_SetEnabled(p.sldProgress, a.nFileFormat != 2 && a.nFileState == 1 && !a.bLiveInput && a.nLinkedToAudPtr < 0);
    for (int g : {p.btnRewind, p.btnRelease, p.btnFadeOut, p.btnStop}) setVisible(g, 1);
    if (a.nAudState == JIX_CUE_STATE_ERROR && !a.sErrorMsg.empty()) setOtherInfoText(nPnl, a.sErrorMsg, 1);
    else setOtherInfoText(nPnl, loadOtherInfoTextForAud(pAudPtr, "", 1), 0);
    setDisplayButtons(nPnl, a.nAudState, a.nLinkedToAudPtr, -1);
  } else {
    d.nStateDrawn = s.nSubState;
    for (int g : {p.btnRewind, p.btnPause, p.btnRelease, p.btnFadeOut, p.btnStop}) setVisible(g, 0);
    setVisible(p.btnPlay, 1);
    if (s.nSubDuration >= 1) Sld_Let_max(p.sldProgress, s.nSubDuration);
    setOtherInfoText(nPnl, "", 0);
    setDisplayButtons(nPnl, s.nSubState, -1, -1);
    setDevFadersForLC(nPnl, pSubPtr);
  }

  // Finishing: running indicator and colours.
  p.bNextManualCue = 0;
  if (nPnl <= gnLastDispPanel) {
    if (nState < 3 || nState > 5) setTextIfChanged(p.lblRunningInd, sStateText);
    setRunningInd(nPnl, d.nStateDrawn);
    colorCueAndDescription(nPnl, pSubPtr);
    const int nItem = p.bActiveOrComplete ? JIX_COL_DA : JIX_COL_DP;
    for (int r = 0; r <= gnPnlLastDevRow; r++) {
      guiSetGadgetColor(p.lblDevice[r], GUI_COLOR_BACK, getBackColorFromColorScheme(nItem));
      guiSetGadgetColor(p.lblDevice[r], GUI_COLOR_FRONT, getTextColorFromColorScheme(nItem));
    }
    setVisible(p.cntCuePanel, 1);
    if (bProgress) drawSlider(p.sldProgress);
  }
  adjustSliderSizes(nPnl, 0);
  arrangeSliders(nPnl);
  p.bLoadingPanel = 0;
}

// The other information of an item: its fades and loop, as the operator
// needs them while the cue plays.
std::string loadOtherInfoTextForAud(int pAudPtr, const std::string& sPrefix, int) {
  if (!validAud(pAudPtr)) return sPrefix;
  const tyAud& a = aAud[pAudPtr];
  std::string s = sPrefix;
  auto add = [&](const std::string& t) { s += (s.empty() ? "" : "  ") + t; };
  if (a.nFadeInTime > 0) add("Fade In " + timeToString(a.nFadeInTime));
  if (a.nFadeOutTime > 0) add("Fade Out " + timeToString(a.nFadeOutTime));
  if (a.bContainsLoop && !a.bLoopReleased) add("Loop");
  return s;
}

// ---- Assignment.

namespace {
bool cueGetsPanels(const tyCue& c, const tyOperModeOptions* o) {
  if (!c.bCueCurrentlyEnabled || c.nCueState == JIX_CUE_STATE_IGNORED) return false;
  if (c.nHideCueOpt == 1 || (c.nHideCueOpt == 2 && !(o && o->bShowHiddenCues))) return false;
  const bool bSpecial = c.bHotkey || c.bExtAct || c.bCallable;
  if (bSpecial && !(o && o->bShowHotkeyCuesInPanels)) return false;
  if (c.bCallable && !isActive(c.nCueState)) return false;
  return true;
}
bool subGetsPanel(const tySub& s, const tyCue& c) {
  const int n = s.nSubState;
  if (n == JIX_CUE_STATE_ERROR || isActive(n)) return true;
  if (n > JIX_CUE_STATE_STANDBY || n == JIX_CUE_STATE_HIBERNATING) return false;
  return !(c.bHotkey || c.bExtAct || c.bCallable);
}
void addDisplayable(int nCue, int nSub, int nAud, int nState) {
  gaDisplayable.push_back({nCue, nSub, nAud, nState, aCue[nCue].qTimeCueStarted, -1});
}
void buildDisplayables() {
  gaDisplayable.clear();
  const tyOperModeOptions* o = currentModeOptions();
  for (int q = 1; q <= gnLastCue; q++) {
    const tyCue& c = aCue[q];
    if (!cueGetsPanels(c, o)) continue;
    bool bAny = false;
    for (int j = c.nFirstSubIndex; j >= 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex) {
      if (bAny && !(o && o->bShowSubCues)) break;
      const tySub& s = aSub[j];
      if (!subGetsPanel(s, c)) continue;
      if (s.bSubTypeAorP) {
        for (int k : shownItems(s)) addDisplayable(q, j, k, aAud[k].nAudState);
      } else {
        addDisplayable(q, j, s.nFirstAudIndex, s.nSubState);
      }
      bAny = bAny || !gaDisplayable.empty();
    }
  }
  gnLastDisplayable = static_cast<int>(gaDisplayable.size()) - 1;
}
}  // namespace

void setDisplayOrder() {
  for (auto& e : gaDisplayable) e.nDisplayOrder = -1;
  const int64_t qLimit = gqTimeNow + 30000;
  int nOrder = 0;
  const int n = static_cast<int>(gaDisplayable.size());
  for (;;) {
    int best = -1;
    for (int i = 0; i < n; i++) {
      const tyDisplayable& e = gaDisplayable[i];
      if (e.nDisplayOrder != -1 || !isActive(e.nState) || e.qTimeCueStarted >= qLimit) continue;
      if (best < 0 || e.qTimeCueStarted < gaDisplayable[best].qTimeCueStarted) best = i;
    }
    if (best < 0) break;
    gaDisplayable[best].nDisplayOrder = nOrder++;
    for (int i = 0; i < n; i++) {
      tyDisplayable& e = gaDisplayable[i];
      if (i == best || e.nDisplayOrder != -1 || e.nCuePtr != gaDisplayable[best].nCuePtr) continue;
      e.nDisplayOrder = i < best ? -2 : nOrder++;
    }
  }
  for (auto& e : gaDisplayable)
    if (e.nDisplayOrder == -1) e.nDisplayOrder = nOrder++;
  gnLastDispPanel = std::min(nOrder - 1, gnMaxDispPanel);
}

void loadDispPanels() {
  gbReloadDispPanelsReqd = false;
  if (!gbMainFormLoaded || gbClosingDown) return;
  if (!guiIsMainThread()) {
    samAddRequest("loadDispPanels", JIX_SAM_LOAD_CUE_PANELS);
    return;
  }
  gbLoadingDispPanels = true;
  buildDisplayables();
  for (int n = gnMaxCuePanelCreated + 1; n <= std::min(gnLastDisplayable, gnMaxDispPanel); n++) {
    WMN_createCuePanel(n, 1);
    WMN_resizeOneCuePanel(n);
  }
  setDisplayOrder();
  for (auto& d : gaDispPanel) d.nCuePtr = d.nSubPtr = d.nAudPtr = -1;
  for (const auto& e : gaDisplayable) {
    if (e.nDisplayOrder < 0 || e.nDisplayOrder > gnMaxDispPanel || e.nDisplayOrder >= static_cast<int>(gaDispPanel.size()))
      continue;
    tyDispPanel& d = gaDispPanel[e.nDisplayOrder];
    d.nCuePtr = e.nCuePtr, d.nSubPtr = e.nSubPtr, d.nAudPtr = e.nAudPtr;
  }
  guiSetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_HEIGHT, (gnLastDispPanel + 1) * grPanelArea.nPanelPitch);
  bool bDeferred = false;
  for (int n = 0; n <= gnMaxCuePanelCreated && n < static_cast<int>(gaDispPanel.size()); n++) {
    tyDispPanel& d = gaDispPanel[n];
    if (n > gnLastDispPanel || d.nCuePtr < 0) {
      Pnl_SetVisible(n, 0);
      continue;
    }
    d.bLoadPending = true;
    if (n < 3 || gbLoadAllDispPanels) {
      Pnl_SetVisible(n, 0);
      loadOneDispPanel(n, d.nSubPtr, d.nAudPtr, 0);
      Pnl_SetVisible(n, 1);
    } else {
      bDeferred = true;
    }
  }
  if (bDeferred) {
    samAddRequest("loadDispPanels", JIX_SAM_LOAD_NEXT_CUE_PANELS, 1);
  } else {
    gbLoadAllDispPanels = false;
    gbDispPanelsLoaded = true;
  }
  gbLoadingDispPanels = false;
}

void loadNextCuePanels(int nBatch) {
  int nFilled = 0;
  bool bMore = false;
  for (int n = 0; n <= gnLastDispPanel && n < static_cast<int>(gaDispPanel.size()); n++) {
    tyDispPanel& d = gaDispPanel[n];
    if (!d.bLoadPending) continue;
    if (nFilled == 3) {
      bMore = true;
      break;
    }
    Pnl_SetVisible(n, 0);
    loadOneDispPanel(n, d.nSubPtr, d.nAudPtr, 0);
    Pnl_SetVisible(n, 1);
    nFilled++;
  }
  if (bMore) {
    samAddRequest("loadNextCuePanels", JIX_SAM_LOAD_NEXT_CUE_PANELS, nBatch + 1);
  } else {
    gbLoadAllDispPanels = false;
    gbLoadingDispPanels = false;
    gbDispPanelsLoaded = true;
  }
}

void refreshDispPanel(int pCuePtr, int pSubPtr, int pAudPtr, int bFull) {
  if (!gbDispPanelsLoaded || gbClosingDown) return;
  if (pCuePtr >= 1 && pCuePtr <= gnLastCue && (aCue[pCuePtr].nHideCueOpt == 1 || aCue[pCuePtr].nHideCueOpt == 2)) return;
  for (int n = 0; n <= gnLastDispPanel && n < static_cast<int>(gaDispPanel.size()); n++) {
    const tyDispPanel& d = gaDispPanel[n];
    if (d.nCuePtr != pCuePtr || d.nSubPtr != pSubPtr || (d.sSubType == "P" && d.nAudPtr != pAudPtr)) continue;
    loadOneDispPanel(n, d.nSubPtr, d.nAudPtr, bFull == 1 ? 0 : 1);
    return;
  }
}

void reloadDispPanelForSub(int pSubPtr) {
  for (int n = 0; n <= std::min(gnLastDispPanel, gnMaxDispPanel) && n < static_cast<int>(gaDispPanel.size()); n++)
    if (gaDispPanel[n].nSubPtr == pSubPtr) loadOneDispPanel(n, pSubPtr, gaDispPanel[n].nAudPtr, 0);
}

void setDispPanelCuesToNone() {
  for (auto& d : gaDispPanel) d.nCuePtr = d.nSubPtr = d.nAudPtr = -1;
}

int getPanelIndexForAud(int pAudPtr) {
  for (int i = 0; i <= gnLastDispPanel && i < static_cast<int>(gaDispPanel.size()); i++)
    if (gaDispPanel[i].nAudPtr == pAudPtr) return i;
  return -1;
}

// ---- Refresh.

void updateDispPanels() {
  if (gnDispRefreshInterval > 0 && gqTimeNow - qLastDispPanelsUpdate < gnDispRefreshInterval) return;
  qLastDispPanelsUpdate = gqTimeNow;
  const int nPanels = std::min(static_cast<int>(gaDispPanel.size()), gnMaxCuePanelCreated + 1);
  auto panelFor = [&](int q, int j, int k, bool bMatchAud) {
    for (int n = 0; n < nPanels; n++) {
      const tyDispPanel& d = gaDispPanel[n];
      if (d.nCuePtr == q && d.nSubPtr == j && (!bMatchAud || d.nAudPtr == k)) return n;
    }
    return -1;
  };
  for (int q = 1; q <= gnLastCue; q++) {
    tyCue& c = aCue[q];
    const int m = c.nDispUpdateFlags;
    if (m == 0) continue;
    c.nDispUpdateFlags &= ~m;
    bool bBusy = c.nCueState >= 3 && c.nCueState <= 18;
    for (int j = c.nFirstSubIndex; j >= 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (s.bSubTypeAorP) {
        for (int k : shownItems(s)) {
          const int n = panelFor(q, j, k, true);
          if (n >= 0) updateDisplayPanel(n, q, j, k, m);
        }
      } else {
        const int n = panelFor(q, j, -1, false);
        if (n >= 0) updateDisplayPanel(n, q, j, s.bSubTypeHasAuds ? s.nFirstAudIndex : -1, m);
      }
      bBusy = bBusy || (s.nSubState >= 3 && s.nSubState <= 18);
    }
    if (bBusy) c.nDispUpdateFlags |= 1;
  }
  // An item that ended leaves its panel to the cues that follow.
  if (gbReloadDispPanelsReqd) loadDispPanels();
}

void updateDisplayPanel(int nPnl, int pCuePtr, int pSubPtr, int pAudPtr, int nFlags) {
  if (gbClosingDown || !validPanel(nPnl)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  tyDispPanel& d = gaDispPanel[nPnl];
  const tySub& s = aSub[pSubPtr];
  std::string sRunning;
  int nState = s.nSubState;
  if (s.bSubTypeHasAuds && validAud(pAudPtr)) {
    tyAud& a = aAud[pAudPtr];
    nState = a.nAudState;
    const int sld = p.sldProgress;
    if ((isActive(a.nAudState) || a.nCuePos != Sld_GetValue(sld)) && !a.bAudTypeI) {
      const int nMax = Sld_GetMax(sld);
      if (a.nCuePos > nMax) {
        Sld_SetValue(sld, nMax, 0);
        setDisplayButtons(nPnl, a.nAudState, a.nLinkedToAudPtr, -1);
      } else {
        if (a.nCuePos >= 0 && a.nCuePos != Sld_GetValue(sld)) Sld_SetValue(sld, a.nCuePos, 0);
        if (nFlags & 2) setDisplayButtons(nPnl, a.nAudState, a.nLinkedToAudPtr, -1);
      }
    }
    for (int dev = 0; dev < 16; dev++) {
      if (d.bDevVisible[dev]) {
        const float fLevel = a.fCurrLevel[dev];
        if (fLevel != d.fDevLevel[dev]) {
          d.fDevLevel[dev] = fLevel;
          if (dev <= gnPnlLastDevRow) {
            Sld_SetValue(p.sldLevel[dev], levelToSliderValue(fLevel, a.fTrimFactor[dev]), 0);
            Sld_SetLevel(p.sldLevel[dev], fLevel);
          }
        }
      }
      if (d.bDevPanAvail[dev] && a.fCurrPan[dev] != d.fDevPan[dev]) {
        d.fDevPan[dev] = a.fCurrPan[dev];
        if (dev <= gnPnlLastDevRow)
          Sld_SetValue(p.sldPan[dev], static_cast<int>(std::lround(500 + a.fCurrPan[dev] * 500)), 0);
      }
    }
    if (a.nAudState != d.nStateDrawn) {
      d.nStateDrawn = a.nAudState;
      sRunning = decodeCueStateL(a.nAudState, a.bLiveInput ? 1 : 0);
      if (a.nAudState < JIX_CUE_STATE_COMPLETED) sRunning += d.sLinkedText;
      else gbReloadDispPanelsReqd = true;
      setActiveOrComplete(nPnl, a.nAudState);
      setDisplayButtons(nPnl, a.nAudState, a.nLinkedToAudPtr, -1);
    }
    const std::string sOther = loadOtherInfoTextForAud(pAudPtr, "", 1);
    if (guiGetGadgetText(p.lblOtherInfo) != sOther) setOtherInfoText(nPnl, sOther, 0);
  } else if (s.nSubState != d.nStateDrawn) {
    d.nStateDrawn = s.nSubState;
    sRunning = decodeCueStateL(s.nSubState, s.bLiveInput ? 1 : 0);
    setActiveOrComplete(nPnl, s.nSubState);
    setDisplayButtons(nPnl, s.nSubState, -1, -1);
  }
  if (s.nSubState == JIX_CUE_STATE_COUNTDOWN_TO_START) {
    sRunning = timeToString(aCue[pCuePtr].nCountdownRemaining, aCue[pCuePtr].nAutoActTime);
    d.nCountDownShown = aCue[pCuePtr].nCountdownRemaining;
  }
  if (pCuePtr == gnCueToGo && s.nSubState <= JIX_CUE_STATE_READY) setRunningInd(nPnl, s.nSubState);
  else if (!sRunning.empty()) {
    setTextIfChanged(p.lblRunningInd, sRunning);
    setRunningInd(nPnl, nState);
  }
}
