// The periodic refresh of the filled display panels: after every control
// pass each cue that asked for it has its panels brought up to date, and a
// gadget is touched only where the value it shows has changed.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/PlayOrder.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

int gnDispRefreshInterval = 0;
int64_t qLastDispPanelsUpdate = 0;

namespace {
constexpr int kNoEnd = 0x7FFFFFF0;
constexpr int kFlashHiddenMs = 200;  // the description vanishes this long
constexpr int kFlashShownMs = 500;   // and shows this long

bool busy(int n) { return n >= JIX_CUE_STATE_COUNTDOWN_TO_START && n <= JIX_CUE_STATE_LAST_ACTIVE; }

struct tyRefreshTexts {
  std::string sPLRemain, sRelStart;
};
tyRefreshTexts refreshTexts() {
  const tyRefreshTexts t{"  " + Lang("OtherInfo", "PLRemain") + " ", Lang("OtherInfo", "RelStart") + " "};
  return t;
}

int firstPanelFor(int q, int j) {
  const int nPanels = std::min(static_cast<int>(gaDispPanel.size()), static_cast<int>(gaPnlVars.size()));
  for (int n = 0; n < nPanels; n++) {
    const tyDispPanel& d = gaDispPanel[n];
    if (gaPnlVars[n].bExists && d.nCuePtr == q && d.nSubPtr == j) return n;
  }
  return -1;
}

// Positions above the maximum are drawn at the maximum, negative ones not at all.
void moveProgress(int sld, int nPos) {
  const int nMax = Sld_GetMax(sld);
  if (nPos > nMax) Sld_SetValue(sld, nMax, 0);
  else if (nPos >= 0 && nPos != Sld_GetValue(sld)) Sld_SetValue(sld, nPos, 0);
}

// The description flashes into the active background near an item's end.
// An item taken back out of its last stretch (its position moved, the
// warning switched off) stops flashing with its description in the panel's
// own text colour: left in the hidden phase, it would stay drawn in the
// background colour.
void flashNearEnd(const tyPnlVars& p, tyDispPanel& d, const tyAud& a, const tyCue& c) {
  const int nWarning = grProd.nVisualWarning;
  const bool bNearEnd = nWarning > 0 && c.bWarningBeforeEnd && !(a.bContainsLoop && !a.bLoopReleased) &&
                        a.nCueDuration > 0 && a.nCueDuration - a.nCuePos <= nWarning;
  if (!bNearEnd) {
    if (d.nFlashState == 0) return;
    d.nFlashState = 0;
    const int nText = getTextColorFromColorScheme(p.bActiveOrComplete ? JIX_COL_DA : JIX_COL_DP);
    if (guiGetGadgetColor(p.lblDescriptionA, GUI_COLOR_FRONT) != nText)
      guiSetGadgetColor(p.lblDescriptionA, GUI_COLOR_FRONT, nText);
    return;
  }
  const int64_t qNow = gqTimeNow.load();
  if (d.nFlashState == 0) d.nFlashState = 2;
  else if (d.nFlashState == 1 && qNow - d.qFlashTime >= kFlashShownMs) d.nFlashState = 2;
  else if (d.nFlashState == 2 && qNow - d.qFlashTime >= kFlashHiddenMs) d.nFlashState = 1;
  const int nWanted = d.nFlashState == 2 ? getBackColorFromColorScheme(JIX_COL_DA) : getTextColorFromColorScheme(JIX_COL_DA);
  if (guiGetGadgetColor(p.lblDescriptionA, GUI_COLOR_FRONT) != nWanted) {
    guiSetGadgetColor(p.lblDescriptionA, GUI_COLOR_FRONT, nWanted);
    d.qFlashTime = qNow;
  }
}

void refreshFaders(const tyPnlVars& p, tyDispPanel& d, const tyAud& a) {
  // A muted video's fader stays at silence where the fill put it: the
  // item's levels are those it would play at unmuted.
  if (a.bAudTypeAorP && validSub(a.nSubIndex) && aSub[a.nSubIndex].bSubTypeA && aSub[a.nSubIndex].bMuteVideoAudio)
    return;
  const bool bCombined = d.nLastDevNo >= gnPnlDevRows;
  for (int dev = 0; dev < 16; dev++) {
    if (d.bDevVisible[dev]) {
      // In either layout, where the fill puts the fader.
      const float fLevel = panelLevelOfItem(a, dev);
      if (fLevel != d.fDevLevel[dev]) {
        d.fDevLevel[dev] = fLevel;
        int sld = 0;
        if (dev < gnPnlDevRows) sld = p.sldLevel[dev];
        else if (bCombined && dev < gnPnlDevSliders) sld = p.sldPan[dev - gnPnlDevRows];
        if (sld > 0) {
          Sld_SetValue(sld, levelToSliderValue(fLevel, panelTrimOfItem(a, dev)), 0);
          Sld_SetLevel(sld, fLevel);
        }
      }
    }
    if (bCombined || !d.bDevPanAvail[dev]) continue;
    const float fPan = panelPanOfItem(a, d, dev);
    if (fPan != d.fDevPan[dev]) {
      d.fDevPan[dev] = fPan;
      if (dev < gnPnlDevRows) Sld_SetValue(p.sldPan[dev], panToSliderValue(fPan), 0);
    }
  }
}

std::string stateText(int nState, bool bLive) {
  return bLive && nState == JIX_CUE_STATE_PLAYING ? Lang("CueState", "LIVE") : decodeCueStateL(nState);
}

// An item panel: progress, flash, list time, faders, state and information.
void refreshItemPanel(int nPnl, int pCuePtr, const tySub& s, int pSubPtr, int pAudPtr, int nFlags, std::string& t,
                      std::string& r) {
  tyPnlVars& p = gaPnlVars[nPnl];
  tyDispPanel& d = gaDispPanel[nPnl];
  const tyAud& a = aAud[pAudPtr];
  const int sld = p.sldProgress;
  int nRemaining = 0;
  const bool bMoving = (isActiveState(a.nAudState) || a.nCuePos != Sld_GetValue(sld)) && !a.bAudTypeI;
  if (bMoving) {
    if (a.nCuePos > Sld_GetMax(sld)) {
      Sld_SetValue(sld, Sld_GetMax(sld), 0);
      setDisplayButtons(nPnl, a.nAudState, a.nLinkedToAudPtr, -1);
    } else {
      moveProgress(sld, a.nCuePos);
      if (nFlags & 2) setDisplayButtons(nPnl, a.nAudState, a.nLinkedToAudPtr, -1);
    }
    flashNearEnd(p, d, a, aCue[pCuePtr]);
    if (a.bAudTypeAorP) {
      calcPLPosition(pSubPtr);
      const tySub& sNow = aSub[pSubPtr];
      if (sNow.nPLTotalTime == kNoEnd) nRemaining = kNoEnd;
      else if (sNow.bPLEnding) nRemaining = a.nCueDuration - a.nCuePos;
      // The place counts in the editor's test total while it previews the list.
      else nRemaining = (sNow.bStartedInEditor ? sNow.nPLTestTime : sNow.nPLTotalTime) - sNow.nPLPosition;
    }
  } else if (a.bAudTypeAorP && a.nAudState == JIX_CUE_STATE_READY) {
    nRemaining = s.nPLTotalTime;
  }
  refreshFaders(p, d, a);
  if (a.nAudState != d.nStateDrawn) {
    d.nStateDrawn = a.nAudState;
    std::string sState = stateText(a.nAudState, a.bLiveInput);
    if (a.nAudState < JIX_CUE_STATE_COMPLETED) sState += d.sLinkedText;
    else gbCallLoadDispPanels = true;
    r = sState;
    if (s.bSubTypeAorP && s.nAudCount > 1) compactLabel(p.lblDescriptionA, " " + a.sAudDescr);
    setDisplayButtons(nPnl, a.nAudState, a.nLinkedToAudPtr, -1);
  }
  // An error text keeps the layout the fill gave it (widened to be read
  // whole, padded): drawn again as a plain text it would be cut short.
  // Its colours follow it: an item falls into error, or out of it, between
  // two fills.
  if (panelShowsErrorOf(a)) {
    if (guiGetGadgetText(p.lblOtherInfo) != " " + a.sErrorMsg + " ") setOtherInfoText(nPnl, a.sErrorMsg, 1);
    if (!otherInfoColoredAsError(nPnl)) colorOtherInfo(nPnl, true);
    return;
  }
  t = loadOtherInfoTextForAud(pAudPtr, t, 1);
  if (nRemaining >= 1 && nRemaining <= 0x7FFFFFEE && s.nAudCount > 1)
    t += refreshTexts().sPLRemain + timeToString(nRemaining, 0, false);
  if (guiGetGadgetText(p.lblOtherInfo) != t) {
    if (otherInfoColoredAsError(nPnl)) colorOtherInfo(nPnl, false);
    setOtherInfoText(nPnl, t, 0);
  }
}

// A sub-cue without items: progress by type and the state text.
void refreshSubPanel(int nPnl, const tySub& s, std::string& r) {
  tyPnlVars& p = gaPnlVars[nPnl];
  tyDispPanel& d = gaDispPanel[nPnl];
  const int sld = p.sldProgress;
  const int nLinkedSub = s.nMTCLinkedToAFSubPtr;
  auto commonState = [&]() {
    if (s.nSubState == d.nStateDrawn) return;
    d.nStateDrawn = s.nSubState;
    r = stateText(s.nSubState, s.bLiveInput);
    setDisplayButtons(nPnl, s.nSubState, -1, nLinkedSub);
  };
  // A memo, lighting or control-send sub-cue is as far on as the running
  // time the status check keeps for it while it plays.
  if (s.bSubTypeE) {
    if (!s.bMemoContinuous && s.nMemoDisplayTime > 0) moveProgress(sld, s.nSubTimePlayed);
    commonState();
  } else if (s.bSubTypeK || s.bSubTypeM) {
    if (s.nSubDuration > 0) moveProgress(sld, s.nSubTimePlayed);
    r = decodeCueStateL(s.nSubState);
    setDisplayButtons(nPnl, s.nSubState, -1, -1);
  } else if (s.bSubTypeL) {
    moveProgress(sld, s.nLCMaxTimePlayed);
    if (s.nSubState != d.nStateDrawn) {
      d.nStateDrawn = s.nSubState;
      r = s.nSubState == JIX_CUE_STATE_CHANGING_LEVEL ? LangWithParams("CueState", "ChgLvlOf", s.sLCCue)
                                                    : decodeCueStateL(s.nSubState);
      setDisplayButtons(nPnl, s.nSubState, -1, -1);
    }
  } else if (s.bSubTypeU) {
    if (s.nMTCDuration > 0) moveProgress(sld, s.nSubPosition);
    if (s.nSubState != d.nStateDrawn) {
      d.nStateDrawn = s.nSubState;
      // The timecode sender writes its time into this panel's indicator.
      if (s.nSubState == JIX_CUE_STATE_PLAYING) showSentTimecodeInPanel(nPnl);
    }
    if (s.nSubState == JIX_CUE_STATE_PLAYING) {
      if (grMTCSendControl.bDisplayPending.load() || grMTCSendControl.nState.load() == JIX_MTC_STATE_PRE_ROLL)
        drawMTCSend(false, false);
    } else {
      r = decodeCueStateL(s.nSubState);
    }
    setDisplayButtons(nPnl, s.nSubState, -1, nLinkedSub);
  } else {
    commonState();
  }
}

void showCountdown(tyDispPanel& d, const tySub& s, int pCuePtr, int pAudPtr, std::string& r) {
  const bool bListShowsHere = !s.bSubTypeAorP || pAudPtr == s.nFirstPlayIndex;
  int nLeft = -1;
  if (s.nSubState == JIX_CUE_STATE_COUNTDOWN_TO_START && bListShowsHere) {
    nLeft = aCue[pCuePtr].nCountdownRemaining;
    r = timeToString(nLeft, aCue[pCuePtr].nAutoActTime, false);
  } else if (s.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START && bListShowsHere) {
    nLeft = s.nSubCountdownRemaining;
    r = timeToString(nLeft, 0, false);
  } else if (s.nSubState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START && validAud(pAudPtr) &&
             aAud[pAudPtr].nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START) {
    // Only the item waiting out the pause before it counts down: the panel
    // of an item after it shows that item's state.
    nLeft = aAud[pAudPtr].nPLWaitRemaining;
    r = timeToString(nLeft, 0, false);
  }
  if (nLeft >= 0) d.nCountDownShown = nLeft;
}
}  // namespace

void updateDispPanels() {
  if (gnDispRefreshInterval > 0 && gqTimeNow.load() - qLastDispPanelsUpdate < gnDispRefreshInterval) {
    askDispPanelsUpdate();  // the bits wait for a later pass's request
    return;
  }
  qLastDispPanelsUpdate = gqTimeNow.load();
  assertThreadProc(JIX_THREAD_MAIN, "updateDispPanels");
  // Only a cue on a panel has anything to show: the cues of the panels, in
  // list order, not every cue of the production (the flags of a cue without
  // a panel wait, harmlessly, until one shows it).
  // The list's storage is kept between the fifty passes a second (taken out
  // while a pass runs, so that a nested pass has its own).
  static std::vector<int> aKept;
  std::vector<int> aShown;
  aShown.swap(aKept);
  aShown.clear();
  const int nPanels = std::min(static_cast<int>(gaDispPanel.size()), static_cast<int>(gaPnlVars.size()));
  for (int n = 0; n < nPanels; n++) {
    const int q = gaDispPanel[n].nCuePtr;
    if (gaPnlVars[n].bExists && q >= 1 && q <= gnLastCue) aShown.push_back(q);
  }
  std::sort(aShown.begin(), aShown.end());
  aShown.erase(std::unique(aShown.begin(), aShown.end()), aShown.end());
  for (const int q : aShown) {
    tyCue& c = aCue[q];
    const int m = c.nDispUpdateFlags;
    if (m == 0) continue;
    c.nDispUpdateFlags ^= m;
    bool bBusy = busy(c.nCueState);
    for (int j = c.nFirstSubIndex; validSub(j); j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      const int n = firstPanelFor(q, j);
      if (n >= 0) {
        const int k = getPanelItemOfSub(j);
        if (s.bSubTypeF || (s.bSubTypeM && (k >= 0 || s.nSubDuration > 0)) || s.bSubTypeI)
          updateDisplayPanel(n, q, j, k, m);
        else if (!s.bSubTypeAorP)
          updateDisplayPanel(n, q, j, -1, m);
      }
      // Every panel of a list's items, the one whose item has just ended
      // too: the items the panels are given to have moved on past it, and
      // it would show its last state until the panels are given out again.
      if (s.bSubTypeAorP) {
        for (int nItemPanel = 0; nItemPanel < nPanels; nItemPanel++) {
          const tyDispPanel& d = gaDispPanel[nItemPanel];
          if (gaPnlVars[nItemPanel].bExists && d.nCuePtr == q && d.nSubPtr == j && validAud(d.nAudPtr))
            updateDisplayPanel(nItemPanel, q, j, d.nAudPtr, m);
        }
      }
      bBusy = bBusy || busy(s.nSubState);
    }
    if (bBusy) markCueForPanels(c, 1);
  }
  aKept.swap(aShown);
}

void updateDisplayPanel(int nPnl, int pCuePtr, int pSubPtr, int pAudPtr, int nFlags) {
  if (gbClosingDown || !Pnl_Exists(nPnl) || nPnl >= static_cast<int>(gaDispPanel.size()) || !validSub(pSubPtr)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  tyDispPanel& d = gaDispPanel[nPnl];
  const tySub& s = aSub[pSubPtr];
  std::string t;
  if ((s.nRelStartTime > 0 || s.nRelStartMode > 1) && s.nSubState < JIX_CUE_STATE_FIRST_ACTIVE)
    t = refreshTexts().sRelStart + RelStartToString(s.nRelStartTime, s.nRelStartMode);
  // A panel marked as the next cue's shows its state again once another cue
  // is next (this one was started, or the position moved on): a list's later
  // item keeps its state while the cue plays, and the mark would stay.
  if (p.bNextManualCue && pCuePtr != gnCueToGo) d.nStateDrawn = -1;
  std::string r;
  if (s.bSubTypeHasAuds && validAud(pAudPtr)) refreshItemPanel(nPnl, pCuePtr, s, pSubPtr, pAudPtr, nFlags, t, r);
  else refreshSubPanel(nPnl, s, r);
  showCountdown(d, s, pCuePtr, pAudPtr, r);
  if (pCuePtr == gnCueToGo && s.nSubState <= JIX_CUE_STATE_READY) {
    setRunningInd(nPnl, s.nSubState);
  } else if (!r.empty() && guiGetGadgetText(p.lblRunningInd) != r) {
    guiSetGadgetText(p.lblRunningInd, r);
    // The colours of a running indicator follow its text (a stopping or
    // fading-out text is drawn red), and they were chosen before the new
    // text was put in.
    const int nShown = s.bSubTypeHasAuds && validAud(pAudPtr) ? aAud[pAudPtr].nAudState : s.nSubState;
    if (isActiveState(nShown)) setRunningInd(nPnl, nShown);
  }
}
