// Display panel transport buttons and faders: what the operator's presses
// and drags on a panel do to the cue, the sub-cue or the item it shows. The
// switch combo chooses the scope of the buttons (100 the cue, 200 the
// sub-cue, anything else each button's own rule for the item). Main thread.
#include <string>
#include <vector>

#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/AudPlay.h"
#include "audio/DeviceState.h"
#include "audio/Playlists.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/RemoteApp.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "playback/PreOpen.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "video/VideoPlay.h"
#include "windows/MainWindowBuilder.h"

namespace {
constexpr int kLockSitePanelButton = 851;
constexpr int kScopeCue = 100, kScopeSub = 200;

bool notStarted(int n) { return n < JIX_CUE_STATE_FADING_IN || n == JIX_CUE_STATE_STANDBY; }
bool isFading(int n) {
  return n == JIX_CUE_STATE_FADING_IN || n == JIX_CUE_STATE_TRANS_FADING_IN || n == JIX_CUE_STATE_TRANS_MIXING_OUT ||
         n == JIX_CUE_STATE_TRANS_FADING_OUT || n == JIX_CUE_STATE_FADING_OUT;
}

// What a panel shows, checked once for a handler.
struct tyShown {
  int nCue = -1, nSub = -1, nAud = -1, nScope = 0;
  bool ok() const { return validCue(nCue) && validSub(nSub); }
  bool hasAud() const { return validAud(nAud); }
};
tyShown shownOn(int nPnl) {
  tyShown w;
  if (!Pnl_Exists(nPnl) || nPnl >= static_cast<int>(gaDispPanel.size())) return w;
  const tyDispPanel& d = gaDispPanel[nPnl];
  w.nCue = d.nCuePtr, w.nSub = d.nSubPtr, w.nScope = d.nSwitchScope;
  if (validSub(d.nSubPtr) && aSub[d.nSubPtr].bSubTypeHasAuds && validAud(d.nAudPtr)) w.nAud = d.nAudPtr;
  return w;
}

// After every panel button the Go shortcut must reach the main window.
void focusToDummy() {
  if (gWMN.txtDummy && guiIsGadget(gWMN.txtDummy)) guiSetActiveGadget(gWMN.txtDummy);
}
void stampActionTime() { gqTimeNow = sysMilliseconds(); }
void playShownSub(int j) { playSub(j, 0, 0, 0, -1, -1, -1, 1, -1); }
void refreshButtons(int nPnl, const tyShown& w) {
  if (w.hasAud()) setDisplayButtons(nPnl, aAud[w.nAud].nAudState, aAud[w.nAud].nLinkedToAudPtr, -1);
  else setDisplayButtons(nPnl, aSub[w.nSub].nSubState, -1, -1);
}

// Play acts as the Go button when the panel shows the cue to go at its start.
bool playActsAsGo(const tyShown& w) {
  if (w.nCue != gnCueToGo) return false;
  if (w.hasAud() && isActiveState(aAud[w.nAud].nAudState)) return false;
  if (aCue[w.nCue].bSubTypeN) return true;
  const tySub& s = aSub[w.nSub];
  if (s.nPrevSubIndex >= 0) return false;
  return !s.bSubTypeAorP || w.nAud == s.nFirstPlayIndex;
}

// The item's timing starts over at gqTimeNow from its start position.
void restartItemTiming(tyAud& a) {
  const int64_t t = gqTimeNow;
  a.qTimeAudStarted = a.qPlayStartTime = a.qPassStartTime = t;
  a.nTotalTimeOnPause = a.nPriorTimeOnPause = a.nTimeOnPauseWhenPaused = 0;
  a.nPreFadeInTimeOnPause = a.nPreFadeOutTimeOnPause = 0;
  a.nPrevPassesTime = 0;
  a.nLoopPassCount = 0;
}
void restartSubTiming(tySub& s) {
  const int64_t t = gqTimeNow;
  s.qTimeSubStarted = s.qTimeSubRunStarted = s.qTimeSubStartedForPos = t;
  s.bTimeSubStartedSet = true;
  s.nSubRunPauseTime = s.nSubPauseTimeBefore = s.nSubTotalTimeOnPause = 0;
  s.nSubTimePlayed = 0;
}

// The cue whose settings a panel fader change offers for saving.
void offerToSave(int pCuePtr) {
  if (!validCue(pCuePtr) || inSaveSettings(pCuePtr)) return;
  addToSaveSettings(pCuePtr);
  setSaveSettings();
}

void offerTrimToSave(const tyAud& a, int d) { offerToSave(cueToSaveTrimOf(a, d)); }
}  // namespace

void Pnl_ButtonEventHandler(int nPnl) {
  if (!Pnl_GetVisible(nPnl)) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  const int nStdType = g >= 4096 && g <= gnLastGadgetNo ? gaGadgetProps[g - 4096].nStdButtonType : 0;
  if (nStdType != 0) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    CueListLock lock(kLockSitePanelButton);
    switch (nStdType) {
      case 16389: return Pnl_btnFadeOut_Click(nPnl);
      case 16387: return Pnl_btnPause_Click(nPnl);
      case 16386: return Pnl_btnPlay_Click(nPnl);
      case 16390: return Pnl_btnStop_Click(nPnl);
      case 16388: return Pnl_btnRelease_Click(nPnl);
      case 16385: return Pnl_btnRewind_Click(nPnl);
      case 16391: return Pnl_btnShuffle_Click(nPnl);
      default: return;
    }
  }
  if (g == p.cboSwitch && t == GUI_TYPE_CHANGE) Pnl_cboSwitch_Click(nPnl);
  else if (g == p.imgType && t == GUI_TYPE_LEFT_CLICK) Pnl_imgType_Click(nPnl);
  else if (g == p.lblSoundCue && t == GUI_TYPE_LEFT_CLICK) Pnl_lblSoundCue_Click(nPnl);
}

void Pnl_imgType_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (validCue(w.nCue)) GoToCue(w.nCue, 1, 0);
}

void Pnl_lblSoundCue_Click(int nPnl) { Pnl_imgType_Click(nPnl); }

void Pnl_btnPlay_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  stampActionTime();
  if (playActsAsGo(w)) {
    WMN_processGo(1, 0);
    return focusToDummy();
  }
  const tySub& s = aSub[w.nSub];
  const int st = w.hasAud() ? aAud[w.nAud].nAudState : -1;
  // A sleeping item wakes as a paused one resumes: started over under its
  // sleep, its channels would play while it still counts as asleep.
  const bool bResumable = st == JIX_CUE_STATE_PAUSED || st == JIX_CUE_STATE_HIBERNATING;
  if (w.nScope == kScopeCue) {
    playCue(w.nCue, 0, -1, 0);
  } else if (w.nScope == kScopeSub && !s.bSubTypeAorP) {
    playShownSub(w.nSub);
  } else if ((s.bSubTypeF || s.bSubTypeI || s.bSubTypeM) && w.hasAud()) {
    if (bResumable) resumeAud(w.nAud, 0);
    else if (notStarted(st)) playShownSub(w.nSub);
    else restartAud(w.nAud, 0);
  } else if (s.bSubTypeAorP && w.hasAud()) {
    if (bResumable) resumeAud(w.nAud, 0);
    else if (notStarted(st) && aAud[w.nAud].nPrevPlayIndex < 0) playShownSub(w.nSub);
    // Started alone, not by playSub: its server texts go out with it.
    else if (notStarted(st) || st == JIX_CUE_STATE_PL_READY) playAud(w.nAud, 0, 0, -1, 1, 1);
    else restartAud(w.nAud, 0);
  } else if (s.bSubTypeE || s.bSubTypeU) {
    if (s.nSubState == JIX_CUE_STATE_PAUSED) resumeSub(w.nSub);
    else if (s.nSubState == JIX_CUE_STATE_READY) playShownSub(w.nSub);
  } else {
    playShownSub(w.nSub);
  }
  focusToDummy();
}

void Pnl_btnPause_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  stampActionTime();
  const bool bResume = aCue[w.nCue].bCuePaused || aSub[w.nSub].bCountDownPaused;
  auto pauseOrResumeSub = [&] {
    if (aSub[w.nSub].nSubState == JIX_CUE_STATE_PAUSED || bResume) resumeSub(w.nSub);
    else pauseSub(w.nSub, false);
  };
  if (w.nScope == kScopeCue) {
    if (aCue[w.nCue].nCueState == JIX_CUE_STATE_PAUSED || bResume) resumeCue(w.nCue);
    else pauseCue(w.nCue, false);
  } else if (w.nScope != kScopeSub && aSub[w.nSub].bSubTypeHasAuds && w.hasAud()) {
    if (aAud[w.nAud].nAudState == JIX_CUE_STATE_PAUSED || bResume) resumeAud(w.nAud, 0);
    else pauseAud(w.nAud, 0);
  } else {
    pauseOrResumeSub();
  }
  focusToDummy();
}

void Pnl_btnRelease_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  if (w.nScope == kScopeCue) releaseCueLoop(w.nCue);
  else if (w.nScope == kScopeSub) releaseSubLoop(w.nSub);
  else if (w.hasAud()) releaseAudLoop(w.nAud);
  focusToDummy();
}

void Pnl_btnFadeOut_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  stampActionTime();
  tySub& s = aSub[w.nSub];
  if (w.nScope == kScopeCue) {
    fadeOutCue(w.nCue, true, false, false);
  } else if (w.nScope == kScopeSub) {
    fadeOutSub(w.nSub, true, false, false, false, -1);
  } else {
    const bool bRepeat = s.bVideoRepeat;
    const int nNext = w.hasAud() ? aAud[w.nAud].nNextPlayIndex : -1;
    if (w.hasAud() && s.sSubType == "P" && (nNext >= 0 || (bRepeat && s.nAudCount > 1))) {
      fadeOutOneAud(w.nAud, -1);  // only this item fades; the list goes on
    } else if (w.hasAud() && s.sSubType == "A" && nNext >= 0) {
      stopAud(w.nAud, 0, 0, 1, 0);  // the timeline moves on to its next item
    } else {
      if (w.hasAud() && s.bSubTypeAorP && nNext < 0 && !bRepeat) s.bFadeOutAsSub = true;
      fadeOutSub(w.nSub, true, false, false, false, -1);
      if (w.hasAud()) {
        // The item ends when its fade does: its end is a place in the file,
        // so it is reckoned from the place in the file, not from the
        // position shown, which counts the loop's earlier passes too.
        calcCuePosition(w.nAud);
        tyAud& a = aAud[w.nAud];
        if (a.nRelFilePos + a.nFadeOutTime < a.nRelEndAt) a.nRelEndAt = a.nRelFilePos + a.nFadeOutTime;
      }
    }
  }
  gaDispPanel[nPnl].bFadeOutEnabled = false;
  refreshButtons(nPnl, w);
  focusToDummy();
}

void Pnl_btnStop_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  stampActionTime();
  const tySub& s = aSub[w.nSub];
  bool bItemOnly = false;
  if (w.nScope != kScopeCue && w.nScope != kScopeSub && w.hasAud() && s.bSubTypeAorP) {
    const tyAud& a = aAud[w.nAud];
    bItemOnly = a.nNextPlayIndex >= 0 || (a.nPrevPlayIndex >= 0 && s.bVideoRepeat);
  }
  if (w.nScope == kScopeCue) {
    stopCue(w.nCue, "ALL", true, false);
  } else if (bItemOnly) {
    stopAud(w.nAud, 0, 0, 1, 0);
    if (s.bSubTypeA && s.bGapless) reposAtNextAud(w.nAud);
  } else {
    stopSub(w.nSub, "ALL", true, false, false, true);
  }
  focusToDummy();
}

void Pnl_btnRewind_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  stampActionTime();
  tySub& s = aSub[w.nSub];
  if (s.bSubTypeHasAuds && w.hasAud()) {
    tyAud& a = aAud[w.nAud];
    const int k = w.nAud;
    if (a.bAudTypeAorF || a.bAudTypeM) {
      clearManualOffsets(k);
      const int st = a.nAudState;
      const bool bRunning = isActiveState(st) && !(st == JIX_CUE_STATE_PAUSED && a.nPrevPlayIndex < 0);
      // A sleeping item is moved back but sleeps on: held already, the
      // resume that follows a running item's move would wake it.
      const bool bHeld = st == JIX_CUE_STATE_PAUSED || st == JIX_CUE_STATE_HIBERNATING;
      if (bRunning) {
        if (gbUseBASSMixer && !bHeld) pauseAud(k, 0);
        reposAuds(k, a.nAbsStartAt, 1, 1, -1);
        restartItemTiming(a);
        a.nRelEndAt = a.nAbsEndAt - a.nAbsMin;
        setRelCheckForEnd(k);
        if (gbUseBASSMixer && !bHeld) resumeAud(k, 0);
      } else {
        reposAuds(k, a.nAbsStartAt, 1, 1, -1);
        // A replay fades in from silence on the devices the panel left alone:
        // their level now goes to silence, while the level set stays the
        // fade's goal (silenced, the replay would fade in to nothing).
        if (a.nCurrFadeInTime > 0)
          for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; d++)
            if (!a.bLevelAdjusted[d]) a.fCurrLevel[d] = a.fCurrTotalLevel[d] = 0.0f;
      }
    } else {
      reposAuds(k, a.nAbsStartAt, 1, 1, -1);
    }
  } else if (!s.bSubTypeHasAuds && (s.bSubTypeU || s.bSubTypeE)) {
    if (s.bSubTypeU) reposMTC(w.nSub, 0);
    else WQE_reposMemo(w.nSub, 0);
    // A paused memo rewound to its start is ready again: it has not started.
    if (isActiveState(s.nSubState)) restartSubTiming(s);
  }
  focusToDummy();
}

// With the switch on the whole cue, every list of the cue that Shuffle is
// offered for draws a new order (not the panel's own sub-cue, which may be
// no list or one that plays).
void Pnl_btnShuffle_Click(int nPnl) {
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  std::vector<int> aLists;
  if (w.nScope == kScopeCue && validCue(w.nCue)) {
    for (int j = aCue[w.nCue].nFirstSubIndex; validSub(j); j = aSub[j].nNextSubIndex)
      if (listOffersShuffle(aSub[j])) aLists.push_back(j);
  } else {
    aLists.push_back(w.nSub);
  }
  for (int j : aLists) generatePlayOrder(j, true);
  openNextCues(w.nCue, w.nCue, -2, 0, 1, -1, 0);
  for (int j : aLists) {
    setPLFades(j);
    calcPLTotalTime(j);
  }
  loadGridRow(w.nCue);
  focusToDummy();
}

void Pnl_cboSwitch_Click(int nPnl) {
  if (!Pnl_Exists(nPnl) || gaPnlVars[nPnl].bLoadingPanel) return;
  tyDispPanel& d = gaDispPanel[nPnl];
  const int cbo = gaPnlVars[nPnl].cboSwitch;
  d.nSwitchIndex = guiGetGadgetState(cbo);
  const int nData = d.nSwitchIndex >= 0 ? guiGetGadgetItemData(cbo, d.nSwitchIndex) : 0;
  d.nSwitchScope = nData == 2 ? 100 : nData == 3 ? 200 : nData == 5 ? 300 : 0;
  const tyShown w = shownOn(nPnl);
  if ((d.sSubType == "P" || d.sSubType == "A") && w.hasAud()) {
    aAud[w.nAud].nPnlSwitchIndex = d.nSwitchIndex;
    aAud[w.nAud].nPnlSwitchScope = d.nSwitchScope;
    setDisplayButtons(nPnl, aAud[w.nAud].nAudState, aAud[w.nAud].nLinkedToAudPtr, -1);
  } else if (validSub(w.nSub)) {
    aSub[w.nSub].nPnlSwitchIndex = d.nSwitchIndex;
    aSub[w.nSub].nPnlSwitchScope = d.nSwitchScope;
    setDisplayButtons(nPnl, aSub[w.nSub].nSubState, -1, -1);
  }
  focusToDummy();
}

// ---- The operator's sliders.

void Pnl_SliderEventHandler(int nPnl) {
  if (!Pnl_Exists(nPnl)) return;
  const int e = gnCurrentSliderEvent;
  if (e != JIX_SLD_EVENT_MOUSE_DOWN && e != JIX_SLD_EVENT_MOUSE_UP && e != JIX_SLD_EVENT_SCROLL) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  const int sld = gnCurrentEventSlider;
  CueListLock lock(kLockSitePanelButton);
  if (sld == p.sldProgress) return sldPnlProgress_Common(nPnl, e);
  for (int r = 0; r <= gnPnlLastDevRow && r < 4; r++) {
    if (sld == p.sldLevel[r]) return sldCueVol_Common(nPnl, r, Sld_GetValue(sld));
    if (sld == p.sldPan[r]) {
      if (Sld_GetSliderType(sld) == JIX_ST_PAN) return sldCuePan_Common(nPnl, r, Sld_GetValue(sld));
      return sldCueVol_Common(nPnl, r + 4, Sld_GetValue(sld));  // the level fader of device r + 4
    }
  }
}

void sldPnlProgress_Common(int nPnl, int nEvent) {
  // A drag moves nothing until the button is released; a wheel notch or an
  // arrow key has no release, so its move is taken at once (else the next
  // refresh would put the pointer back where the item stands).
  const bool bWheelOrKey = nEvent == JIX_SLD_EVENT_SCROLL && !Sld_GetMouseDown(gaPnlVars[nPnl].sldProgress);
  if (nEvent != JIX_SLD_EVENT_MOUSE_UP && !bWheelOrKey) return;
  const tyShown w = shownOn(nPnl);
  if (!w.ok()) return;
  const int v = Sld_GetValue(gaPnlVars[nPnl].sldProgress);
  const tySub& s = aSub[w.nSub];
  if (!w.hasAud()) {
    if (!s.bSubTypeE && !s.bSubTypeU) return;
    stampActionTime();
    if (s.bSubTypeE) WQE_reposMemo(w.nSub, v);
    else reposMTC(w.nSub, v);
    return;
  }
  tyAud& a = aAud[w.nAud];
  a.bReposReqd = false;
  stampActionTime();
  if (a.bAudTypeA && a.bGaplessVideo && a.nGaplessSeqPtr >= 0) {
    reposAuds(w.nAud, v, 1, 1, -1);
    return;
  }
  // Linked mixers change together: hold them all around the move.
  const bool bLockMixers = gbUseBASSMixer && gbLinkedMixers && a.bAudTypeForP;
  if (bLockMixers) lockAllMixerStreams("sldPnlProgress_Common", 1, 0, 1);
  reposAuds(w.nAud, v + a.nAbsMin, 1, 1, -1);
  if (bLockMixers) lockAllMixerStreams("sldPnlProgress_Common", 0, 0, 1);
}

void sldCueVol_Common(int nPnl, int d, int nValue) {
  const tyShown w = shownOn(nPnl);
  if (!w.hasAud() || d < 0 || d > 15) return;
  const int k = w.nAud;
  tyAud& a = aAud[k];
  const float fLevel = sliderValueToLevel(nValue, panelTrimOfItem(a, d));
  a.bLevelAdjusted[d] = true;
  a.fPnlLevel[d] = a.fPanelLevel[d] = fLevel;
  a.fBVLevel[d] = fLevel;
  a.fCurrLevel[d] = fLevel;
  // The item's level envelope no longer drives a device the operator holds,
  // as with a level change: its fade-in points would raise it again.
  a.aLvlPtRun[d].bLvlPtOverridden = true;
  if (a.bAudTypeF || a.bAudTypeP || a.bAudTypeI) {
    if (gbUseBASSMixer) setLevelsAny(k, d, fLevel, -101.0f, -1, 0);
    else samAddRequest("sldCueVol_Common", JIX_SAM_SET_AUD_DEV_LEVEL, k, fLevel, d);
  } else if (a.bAudTypeA) {
    setLevelsVideo(k, d, fLevel, -101.0f, a.nVidPicTarget);
  }
  // The operator's fader takes over from a running fade.
  if (isFading(a.nAudState)) {
    a.nAudState = JIX_CUE_STATE_PLAYING;
    setCueState(a.nCueIndex, 0, 0, 0);
  }
  if (a.bAudTypeAorF || a.bAudTypeP) {
    offerTrimToSave(a, d);
    a.bPlayingLevelAdjusted = false;
  }
}

void sldCuePan_Common(int nPnl, int d, int nValue) {
  const tyShown w = shownOn(nPnl);
  if (!w.hasAud() || d < 0 || d > 15) return;
  const int k = w.nAud;
  tyAud& a = aAud[k];
  const float fPan = sliderValueToPan(nValue);
  a.bPanAdjusted[d] = true;
  a.fPan[d] = a.fCurrPan[d] = a.fDSPPan[d] = fPan;
  if (a.bAudTypeF || a.bAudTypeP || a.bAudTypeI) {
    if (gbUseBASSMixer) setLevelsAny(k, d, -1.0f, fPan, -1, 0);
    else samAddRequest("sldCuePan_Common", JIX_SAM_SET_AUD_DEV_PAN, k, fPan, d);
  } else if (a.bAudTypeA) {
    setLevelsVideo(k, d, -1.0f, fPan, a.nVidPicTarget);
  }
  // A video's pan is saved as its level is (into its sub-cue's pan).
  if (a.bAudTypeAorF || a.bAudTypeP) offerTrimToSave(a, d);
}
