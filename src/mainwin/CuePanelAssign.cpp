// Which display entries exist (a cue, one of its sub-cues and, for lists,
// one item), in which order they stand and which panel shows which: the
// playing cues first, the earliest on top, then the cues to come in list
// order. Three panels are filled at once, the rest three per main-loop pass.
#include <algorithm>
#include <string>
#include <vector>

#include "common/ErrorRecord.h"
#include "editor/EditorShared.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CueGrid.h"
#include "mainwin/fmMain.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

std::vector<tyDisplayable> gaDisplayable;
int gnLastDisplayable = -1;
bool gbDispPanelsLoaded = false;
bool gbLoadingDispPanels = false;
bool gbLoadAllDispPanels = true;

namespace {
constexpr int kLockSiteLoadDispPanels = 813;
constexpr int kRetryBusyMs = 100;

int lastPanelInUse() { return std::min({gnLastDispPanel, gnMaxDispPanel, static_cast<int>(gaDispPanel.size()) - 1}); }

const tyOperModeOptions* currentModeOptions() {
  const size_t m = gnOperMode == 1 ? 1 : 0;
  return m < gaOperModeOptions.size() ? &gaOperModeOptions[m] : nullptr;
}

bool hiddenFromPanels(const tyCue& c, const tyOperModeOptions* o) {
  return c.nHideCueOpt == 1 || (c.nHideCueOpt == 2 && !(o && o->bShowHiddenCues));
}
bool cueGetsPanels(const tyCue& c, const tyOperModeOptions* o) {
  if (!c.bCueCurrentlyEnabled || c.nCueState == JIX_CUE_STATE_IGNORED) return false;
  if (hiddenFromPanels(c, o)) return false;
  if ((c.bHotkey || c.bExtAct || c.bCallable) && !(o && o->bShowHotkeyCuesInPanels)) return false;
  if (c.bCallable && !isActiveState(c.nCueState)) return false;
  return true;
}
bool subGetsPanel(const tySub& s) {
  const int n = s.nSubState;
  if (n == JIX_CUE_STATE_ERROR) return true;
  // A hibernating sub-cue counts among the active states but sleeps: it
  // leaves its panel to the cues to come until it is woken.
  if (n > JIX_CUE_STATE_STANDBY || n == JIX_CUE_STATE_HIBERNATING) return false;
  if (isActiveState(n)) return true;
  return !(s.bHotkey || s.bExtAct || s.bCallable);
}
void addDisplayable(int nCue, int nSub, int nAud, int nState) {
  gaDisplayable.push_back({nCue, nSub, nAud, nState, aCue[nCue].qTimeCueStarted, -1});
}
void buildDisplayables() {
  gaDisplayable.clear();
  gaDisplayable.reserve(static_cast<size_t>(2 + 3 * std::max(gnLastSub, 0)));
  const tyOperModeOptions* o = currentModeOptions();
  const bool bShowSubCues = o && o->bShowSubCues;
  for (int q = 1; q <= gnLastCue; q++) {
    const tyCue& c = aCue[q];
    if (!cueGetsPanels(c, o)) continue;
    const size_t nBefore = gaDisplayable.size();
    for (int j = c.nFirstSubIndex; validSub(j); j = aSub[j].nNextSubIndex) {
      if (gaDisplayable.size() > nBefore && !bShowSubCues) break;
      const tySub& s = aSub[j];
      if (!subGetsPanel(s)) continue;
      if (s.bSubTypeAorP) {
        for (int k : getPanelItemsOfSub(j)) addDisplayable(q, j, k, aAud[k].nAudState);
      } else {
        addDisplayable(q, j, getPanelItemOfSub(j), s.nSubState);
      }
    }
  }
  gnLastDisplayable = static_cast<int>(gaDisplayable.size()) - 1;
}

// Fills a waiting panel, hidden while its gadgets change.
void fillPanel(int n) {
  const tyDispPanel& d = gaDispPanel[n];
  Pnl_SetVisible(n, 0);
  loadOneDispPanel(n, d.nSubPtr, d.nAudPtr, 0);
  Pnl_SetVisible(n, 1);
}

void askForNextPanels(const std::string& sProcName, int nBatch) {
  samAddRequest(sProcName, JIX_SAM_LOAD_NEXT_CUE_PANELS, nBatch);
  gnWaitEventTime = 2;
}

// An output is a stereo output when its production device has two channels.
bool isStereoOutput(const std::string& sLogicalDev) {
  if (sLogicalDev.empty()) return false;
  for (const tyAudioLogicalDev& dev : grProd.aAudioLogicalDevs)
    if (dev.sLogicalDev == sLogicalDev) return dev.nNumChans == 2;
  return false;
}
}  // namespace

int getPanelItemOfSub(int pSubPtr) {
  if (!validSub(pSubPtr)) return -1;
  return aSub[pSubPtr].bSubTypeM ? midiFileItemOf(pSubPtr) : aSub[pSubPtr].nFirstAudIndex;
}

std::vector<int> getPanelItemsOfSub(int pSubPtr) {
  std::vector<int> v;
  if (!validSub(pSubPtr)) return v;
  const tySub& s = aSub[pSubPtr];
  int k = s.nCurrPlayIndex;
  if (validAud(k)) {
    int nPrev = aAud[k].nPrevPlayIndex;
    if (nPrev < 0 && s.bVideoRepeat) nPrev = s.nLastPlayIndex;
    if (validAud(nPrev) && nPrev != k && isActiveState(aAud[nPrev].nAudState)) k = nPrev;
  }
  while (validAud(k) && static_cast<int>(v.size()) < 2 && static_cast<int>(v.size()) < s.nAudCount) {
    v.push_back(k);
    k = aAud[k].nNextPlayIndex;
    if (k < 0 && s.bVideoRepeat && s.nAudCount > 1) k = s.nFirstPlayIndex;
  }
  return v;
}

void setDisplayOrder() {
  for (auto& e : gaDisplayable) e.nDisplayOrder = -1;
  const int64_t qLimit = gqTimeNow.load() + 30000;
  int nOrder = 0;
  const int n = static_cast<int>(gaDisplayable.size());
  for (;;) {
    int nBest = -1;
    for (int i = 0; i < n; i++) {
      const tyDisplayable& e = gaDisplayable[i];
      if (e.nDisplayOrder != -1 || !isActiveState(e.nState) || e.qTimeCueStarted >= qLimit) continue;
      if (nBest < 0 || e.qTimeCueStarted < gaDisplayable[nBest].qTimeCueStarted) nBest = i;
    }
    if (nBest < 0) break;
    gaDisplayable[nBest].nDisplayOrder = nOrder++;
    for (int i = 0; i < n; i++) {
      tyDisplayable& e = gaDisplayable[i];
      if (e.nDisplayOrder != -1 || e.nCuePtr != gaDisplayable[nBest].nCuePtr) continue;
      e.nDisplayOrder = i < nBest ? -2 : nOrder++;
    }
  }
  for (auto& e : gaDisplayable)
    if (e.nDisplayOrder == -1) e.nDisplayOrder = nOrder++;
  gnLastDispPanel = std::min(nOrder - 1, gnMaxDispPanel);
}

void loadDispPanels() {
  const std::string sProcName = "loadDispPanels";
  gbReloadDispPanelsReqd = false;
  gbDispPanelsNeedReload = false;
  gbCallLoadDispPanels = false;
  if (!gbMainFormLoaded || gbClosingDown) return;
  gbLoadingDispPanels = true;
  if (!guiIsMainThread()) {
    samAddRequest(sProcName, JIX_SAM_LOAD_CUE_PANELS);
    gbLoadingDispPanels = false;
    return;
  }
  CueListTryLock lock(kLockSiteLoadDispPanels);
  if (!lock.owns()) {
    samAddRequest(sProcName, JIX_SAM_LOAD_CUE_PANELS, 0, 0.0f, 0, "", gqTimeNow.load() + kRetryBusyMs);
    gbLoadingDispPanels = false;
    return;
  }
  const int nActiveWindow = guiGetActiveWindow();

  buildDisplayables();
  for (int n = gnMaxCuePanelCreated + 1; n <= std::min(gnLastDisplayable, gnMaxDispPanel); n++) {
    WMN_createCuePanel(n, 1);
    WMN_resizeOneCuePanel(n);
  }
  setDisplayOrder();
  for (auto& d : gaDispPanel) d.nCuePtr = d.nSubPtr = d.nAudPtr = -1;
  for (const auto& e : gaDisplayable) {
    if (e.nDisplayOrder < 0 || e.nDisplayOrder > gnMaxDispPanel) continue;
    checkSubscript(e.nDisplayOrder, static_cast<int64_t>(gaDispPanel.size()) - 1, "gaDispPanel()", sProcName);
    tyDispPanel& d = gaDispPanel[e.nDisplayOrder];
    d.nCuePtr = e.nCuePtr, d.nSubPtr = e.nSubPtr, d.nAudPtr = e.nAudPtr;
  }
  guiSetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_HEIGHT, (gnLastDispPanel + 1) * grPanelArea.nPanelPitch);

  // Panels made for a production with more cues than this one show none.
  for (int n = lastPanelInUse() + 1; n <= gnMaxCuePanelCreated; n++) Pnl_SetVisible(n, 0);
  bool bDeferred = false;
  for (int n = 0; n <= lastPanelInUse(); n++) {
    tyDispPanel& d = gaDispPanel[n];
    d.bLoadPending = true;
    if (d.nCuePtr < 0) Pnl_SetVisible(n, 0);
    else if (n < 3 || gbLoadAllDispPanels) fillPanel(n);
    else bDeferred = true;
  }
  // A slider of this window with the keyboard may now stand for another
  // entry; one marked in another window leaves this window's keyboard alone.
  if (gnSliderWithFocus > 0 && gnSliderWithFocus < static_cast<int>(aSldVars.size()) &&
      guiGadgetWindow(aSldVars[static_cast<size_t>(gnSliderWithFocus)].cvsSlider) == WMN && gWMN.txtDummy > 0 &&
      guiIsGadget(gWMN.txtDummy))
    guiSetActiveGadget(gWMN.txtDummy);
  if (bDeferred) {
    askForNextPanels(sProcName, 1);
  } else {
    gbLoadAllDispPanels = false;
    gbDispPanelsLoaded = true;
  }
  askDispPanelsUpdate();
  gbLoadingDispPanels = false;
  if (nActiveWindow >= 0 && guiIsWindow(nActiveWindow) && guiGetActiveWindow() != nActiveWindow)
    guiSetActiveWindow(nActiveWindow);
}

void loadNextCuePanels(int nBatch) {
  int nFilled = 0;
  bool bMore = false;
  for (int n = 0; n <= lastPanelInUse(); n++) {
    if (!gaDispPanel[n].bLoadPending) continue;
    if (nFilled == 3) {
      bMore = true;
      break;
    }
    fillPanel(n);
    nFilled++;
  }
  if (bMore) {
    askForNextPanels("loadNextCuePanels", nBatch + 1);
  } else {
    gbLoadAllDispPanels = false;
    gbLoadingDispPanels = false;
    gbDispPanelsLoaded = true;
  }
}

void refreshDispPanel(int pCuePtr, int pSubPtr, int pAudPtr, int bFull) {
  if (!gbDispPanelsLoaded || gbClosingDown || gbInDisplayCue || gbInDisplaySub) return;
  // A panel that shows nothing names no cue and no sub-cue: a refresh noted
  // for none has no panel to load.
  if (pCuePtr < 1 || pCuePtr > gnLastCue || !validSub(pSubPtr)) return;
  // A cue hidden with "EC" that the run mode shows stands on a panel like
  // any other and follows its edits; only a cue kept off the panels has none.
  if (cueHiddenFromPanels(aCue[pCuePtr])) return;
  // A change named for the cue or sub-cue alone (no file) concerns every
  // panel that shows it: a list (of sound files or of videos and pictures)
  // has one panel for each file it shows.
  const bool bAnyItem = pAudPtr < 0;
  for (int n = 0; n <= lastPanelInUse(); n++) {
    const tyDispPanel& d = gaDispPanel[n];
    if (d.nCuePtr != pCuePtr || d.nSubPtr != pSubPtr) continue;
    const bool bPanelPerFile = d.sSubType == "P" || d.sSubType == "A";
    if (!bAnyItem && bPanelPerFile && d.nAudPtr != pAudPtr) continue;
    loadOneDispPanel(n, d.nSubPtr, d.nAudPtr, bFull == 1 ? 0 : 1);
    if (!bAnyItem) return;
  }
}

void reloadDispPanelForSub(int pSubPtr) {
  for (int n = 0; n <= lastPanelInUse(); n++)
    if (gaDispPanel[n].nSubPtr == pSubPtr) loadOneDispPanel(n, pSubPtr, gaDispPanel[n].nAudPtr, 0);
}

void setDispPanelCuesToNone() {
  for (auto& d : gaDispPanel) d.nCuePtr = d.nSubPtr = d.nAudPtr = -1;
  gbDispPanelsLoaded = false;  // until the panels are assigned to the new production
}

bool cueHiddenFromPanels(const tyCue& c) { return hiddenFromPanels(c, currentModeOptions()); }

// Read without a lock from the audio library's threads: a reassignment that
// runs meanwhile gives a stale answer or -1, never a fault.
int getPanelIndexForAud(int pAudPtr) {
  const int nLast = std::min(gnLastDispPanel, static_cast<int>(gaDispPanel.size()) - 1);
  for (int i = 0; i <= nLast; i++)
    if (gaDispPanel[i].nAudPtr == pAudPtr) return i;
  return -1;
}

void setDisplayPanFlags() {
  for (int q = 1; q <= gnLastCue; q++) {
    for (int j = aCue[q].nFirstSubIndex; validSub(j); j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      if (s.bSubTypeF) {
        const int k = s.nFirstAudIndex;
        if (!validAud(k) || aAud[k].nFirstDev < 0) continue;
        tyAud& a = aAud[k];
        for (int d = a.nFirstDev; d <= a.nLastDev && d < 16; d++) a.bDisplayPan[d] = isStereoOutput(a.sLogicalDev[d]);
      } else if (s.bSubTypeAorP) {
        // A video's sound plays on its one video-audio device, always in
        // stereo: its pan applies, as opening the video says.
        for (int d = 0; d < 16; d++) s.bDisplayPan[d] = s.bSubTypeA ? d == 0 : isStereoOutput(s.sPLLogicalDev[d]);
        for (int k = s.nFirstAudIndex; validAud(k); k = aAud[k].nNextAudIndex) aAud[k].bDisplayPan = s.bDisplayPan;
      }
    }
  }
}

// Every panel made so far, in use or not: a panel that comes into use later
// is filled with the choice it noted.
void setDispPanelsTransportControlsVisible(int bVisible, int bDeferLayout) {
  for (int n = 0; n <= gnMaxCuePanelCreated; n++) setTransportControlsVisible(n, bVisible, bDeferLayout);
}

void setDispPanelsFaderAndPanControlsVisible(int bVisible, int bDeferLayout) {
  for (int n = 0; n <= gnMaxCuePanelCreated; n++) setFaderAndPanControlsVisible(n, bVisible, bDeferLayout);
}
