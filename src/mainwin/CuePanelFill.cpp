// Filling a display panel with one sub-cue and, for sub-cues with items, one
// item: what the panel shows is recorded for the refresh, and every gadget is
// set: icon, label, description, progress slider, faders, buttons, state,
// other information, colours and the switch combo.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/DisplayTexts.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"

namespace {
constexpr int kNoEnd = 0x7FFFFFF0;  // a play length without end
constexpr int kRGBRed = 0x0000FF;
constexpr int kRGBWhite = 0xFFFFFF;

// Looked up on every fill, so that a language loaded again shows at once.
struct tyFillTexts {
  std::string sLinked, sRelStart;
};
tyFillTexts fillTexts() {
  const tyFillTexts t{" (" + Lang("Common", "Linked") + ")", Lang("OtherInfo", "RelStart") + " "};
  return t;
}

bool isCountdown(int n) {
  return n >= JIX_CUE_STATE_COUNTDOWN_TO_START && n <= JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
}
// A first sub-cue of an auto cue, or any later sub-cue, starts by itself.
bool startsItself(const tySub& s, const tyCue& c) {
  if (s.nPrevSubIndex != -1) return true;
  return c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF;
}
// A fade-out is still to come for an item that has not reached its fade: a
// list file waiting for its turn (READY after the first, or in standby)
// counts too, since the fill is not run again when it starts to play.
bool fadeOutAhead(int nState, int nFirstFadeState) {
  return nState < nFirstFadeState || nState == JIX_CUE_STATE_PL_READY || nState == JIX_CUE_STATE_STANDBY;
}
bool memoHasRunningTime(const tySub& s) { return !s.bMemoContinuous && s.nMemoDisplayTime >= 1; }

std::string withWhenReqd(const std::string& sDescr, const std::string& sWhenReqd) {
  const char c0 = sWhenReqd[0];
  if (c0 == '(' || c0 == '[' || c0 == '{') return trimBlanks(sDescr + "  " + sWhenReqd);
  return trimBlanks(sDescr + "  (" + trimBlanks(sWhenReqd)) + ")";
}

std::string panelDescription(const tySub& s, const tyCue& c, int pAudPtr) {
  const bool bFirstWithWhen = s.nPrevSubIndex == -1 && !c.sWhenReqd.empty();
  std::string sDescr;
  if (s.bSubTypeAorP && s.nAudCount >= 2 && validAud(pAudPtr)) sDescr = aAud[pAudPtr].sAudDescr;
  else if (s.bSubTypeM && validAud(pAudPtr))
    sDescr = trimBlanks(s.sSubDescr) + ": " + getFileNamePart(aAud[pAudPtr].sFileName);
  else if (bFirstWithWhen) sDescr = withWhenReqd(s.sSubDescr, c.sWhenReqd);
  else sDescr = s.sSubDescr;
  if (sDescr.empty() || s.bSubTypeN) sDescr = bFirstWithWhen ? withWhenReqd(c.sDescr, c.sWhenReqd) : c.sDescr.str();
  if (!c.sPageNo.empty()) sDescr = c.sPageNo + "  " + sDescr;
  return sDescr;
}

std::string panelCueLabel(const tySub& s, int pAudPtr) {
  std::string sLabel = s.sCue;
  if (s.nPrevSubIndex >= 0 || s.nNextSubIndex >= 0) sLabel += " <" + std::to_string(s.nSubNo) + ">";
  if (s.nAudCount >= 2 && validAud(pAudPtr)) sLabel += " (" + std::to_string(aAud[pAudPtr].nAudNo) + ")";
  if (s.bGapless) sLabel += " //";
  return sLabel;
}

// First phase of the progress slider: cleared, bound to the item, and shown
// only for the types that run for a time. Returns whether it is shown.
bool progressFirstPhase(int sld, const tySub& s, int pAudPtr) {
  sldClearLvlPts(sld);
  bool bWanted = s.sSubType.size() == 1 && std::string("AEFKLPMU").find(s.sSubType) != std::string::npos;
  if (bWanted) {
    if (s.bSubTypeA && validAud(pAudPtr) && aAud[pAudPtr].nFileFormat == 4) {
      const tyAud& a = aAud[pAudPtr];
      if (s.bVideoRepeat && a.nPrevAudIndex == -1 && a.nNextAudIndex == -1) bWanted = false;
      if (a.nCueDuration < 1 || a.nCueDuration == kNoEnd) bWanted = false;
    } else if (s.bSubTypeE) {
      bWanted = memoHasRunningTime(s);
    } else if (s.bSubTypeK) {
      bWanted = s.nSubDuration >= 1;
    } else if (s.bSubTypeL) {
      bWanted = s.nLCMaxTime != 0;
    } else if (s.bSubTypeM) {
      bWanted = validAud(pAudPtr) || s.nSubDuration >= 1;
    } else if (s.bSubTypeU) {
      bWanted = s.nMTCDuration >= 1;
    }
  }
  Sld_Let_AudPtr(sld, pAudPtr);
  Sld_Let_Format(sld, 0);
  if (bWanted && s.bSubTypeF && validAud(pAudPtr)) sldLoadLvlPts(sld);
  Sld_SetVisible(sld, bWanted ? 1 : 0);
  return bWanted;
}

void setValueWithin(int sld, int nValue, int nMax) {
  if (nValue >= 0 && nValue <= nMax) Sld_SetValue(sld, nValue, 0);
}
void setMaxIfChanged(int sld, int nMax) {
  if (Sld_GetMax(sld) != nMax) Sld_Let_max(sld, nMax);
}

void progressForItem(int sld, const tySub& s, const tyAud& a) {
  if (s.bSubTypeI) return;
  // A closed file keeps the length last known until it opens again; one not
  // yet opened, or that could not be, has none: the panel shows no length
  // rather than the one of the cue it showed before.
  const int nMax = std::max(shownItemLength(a), 0);
  setMaxIfChanged(sld, nMax);
  setValueWithin(sld, a.nCuePos, nMax);
  if (s.bSubTypeF && a.bContainsLoop) {
    Sld_Let_LineCount(sld, 2);
    Sld_Let_LinePos(sld, 0, a.nAbsLoopStart - a.nAbsMin);
    Sld_Let_LinePos(sld, 1, a.nAbsLoopEnd - a.nAbsMin);
  } else {
    Sld_Let_LineCount(sld, 0);
  }
}
void progressItemEnabled(int sld, const tySub& s, const tyAud& a) {
  const bool bEnabled = a.nFileFormat != 2 && a.nFileState == 1 && !s.bSubTypeI && a.nLinkedToAudPtr < 0;
  Sld_SetEnabled(sld, bEnabled ? 1 : 0);
}

// Second phase for sub-cues without items; returns whether it stays shown.
bool progressForSub(int sld, const tySub& s, bool bShown) {
  // A timed sub-cue without a file: its time shown, nothing to position;
  // as far on as it has run, not back at its start until the next refresh.
  auto timed = [&](int nTotal) {
    Sld_SetVisible(sld, 1);
    setMaxIfChanged(sld, nTotal);
    setValueWithin(sld, s.nSubTimePlayed, nTotal);
    Sld_Let_LineCount(sld, 0);
    Sld_SetEnabled(sld, 0);
  };
  if (s.bSubTypeE) {
    if (!memoHasRunningTime(s)) {
      Sld_SetVisible(sld, 0);
      return false;
    }
    Sld_SetVisible(sld, 1);
    setMaxIfChanged(sld, s.nMemoDisplayTime);
    // As far on as the memo is, not where the panel's last cue stood.
    setValueWithin(sld, s.nSubTimePlayed, s.nMemoDisplayTime);
    Sld_Let_LineCount(sld, 0);
    Sld_SetEnabled(sld, 1);  // a drag moves the memo's time on
    return true;
  }
  if (s.bSubTypeK) {
    if (s.nSubDuration >= 1) timed(s.nSubDuration);
    return bShown;
  }
  if (s.bSubTypeL) {
    const int nMax = s.nLCMaxTime < 1 ? 0 : s.nLCMaxTime;
    setMaxIfChanged(sld, nMax);
    Sld_Let_LineCount(sld, 0);
    Sld_SetEnabled(sld, 0);
    setValueWithin(sld, s.nLCMaxTimePlayed, nMax);
    return bShown;
  }
  if (s.bSubTypeM) {
    if (s.nSubDuration >= 1) timed(s.nSubDuration);
    return bShown;
  }
  if (s.bSubTypeS) return bShown;
  if (s.bSubTypeU) {
    setMaxIfChanged(sld, s.nMTCDuration < 1 ? 0 : s.nMTCDuration);
    Sld_Let_LineCount(sld, 0);
    Sld_SetEnabled(sld, 0);
    if (s.nMTCDuration < 1) {
      Sld_SetVisible(sld, 0);
      return false;
    }
    Sld_SetVisible(sld, 1);
    Sld_SetEnabled(sld, 1);
    // As far on as the timecode is: the refresh moves it only while it runs.
    setValueWithin(sld, s.nSubPosition, s.nMTCDuration);
    return true;
  }
  Sld_SetVisible(sld, 0);
  return false;
}

// Which transport buttons a sub-cue without items shows.
void showSubButtons(const tyPnlVars& p, const tySub& s, int nSwitchScope) {
  bool bRewind = false, bPause = false, bRelease = false, bFadeOut = false, bStop = false;
  if (s.bSubTypeE) {
    bRewind = bPause = memoHasRunningTime(s);
    bStop = true;
  } else if (s.bSubTypeL && nSwitchScope != 200) {
    bRewind = bRelease = bFadeOut = bStop = true;
  } else if (s.bSubTypeU) {
    bRewind = bPause = bStop = true;
  }
  setVisible(p.btnRewind, bRewind);
  setVisible(p.btnPause, bPause);
  setVisible(p.btnPlay, 1);
  setVisible(p.btnRelease, bRelease);
  setVisible(p.btnFadeOut, bFadeOut);
  setVisible(p.btnStop, bStop);
}

// The state text of an item row, with the link and auto marks.
std::string itemStateText(const tySub& s, const tyCue& c, const tyAud& a, const std::string& sLinkedText, int nCue) {
  const int n = a.nAudState;
  std::string sText = a.bLiveInput && n == JIX_CUE_STATE_PLAYING ? Lang("CueState", "LIVE") : decodeCueStateL(n);
  if (n >= JIX_CUE_STATE_FIRST_ACTIVE && n <= JIX_CUE_STATE_LAST_ACTIVE) sText += sLinkedText;
  if (n < JIX_CUE_STATE_COUNTDOWN_TO_START && startsItself(s, c)) {
    if (n == JIX_CUE_STATE_READY && s.nPrevSubIndex == -1) {
      const std::string sAct = getCueActivationMethodForDisplay(nCue);
      if (!sAct.empty()) sText = sAct;
    } else if (validAud(s.nFirstAudIndex) && aAud[s.nFirstAudIndex].nLinkedToAudPtr >= 0) {
      sText += fillTexts().sLinked;
    } else {
      sText += " (auto)";
    }
  }
  return sText;
}

// The entries depend on the cue's sub-cues, so a kept index may name another
// entry once sub-cues were added or taken away: the entry chosen is found by
// the scope it stands for, and the kept index follows it.
void fillSwitchCombo(const tyPnlVars& p, const tySub& s, tyDispPanel& d) {
  const int cbo = p.cboSwitch;
  guiClearGadgetItems(cbo);
  const bool bSiblings = s.nPrevSubIndex >= 0 || s.nNextSubIndex >= 0;
  if (s.bSubTypeAorP || bSiblings) {
    if (s.bSubTypeAorP) jixAddGadgetItem(cbo, Lang("Common", "File"), 5);
    if (bSiblings) jixAddGadgetItem(cbo, Lang("Common", "Sub"), 3);
    jixAddGadgetItem(cbo, Lang("Common", "Cue"), 2);
    const int nData = d.nSwitchScope == 100 ? 2 : d.nSwitchScope == 200 ? 3 : d.nSwitchScope == 300 ? 5 : -1;
    for (int i = 0; nData >= 0 && i < guiCountGadgetItems(cbo); i++)
      if (guiGetGadgetItemData(cbo, i) == nData) d.nSwitchIndex = i;
    guiSetGadgetState(cbo, d.nSwitchIndex);
    setEnabled(cbo, 1, 0);
    setVisible(cbo, 1);
  } else {
    setEnabled(cbo, 0, 0);
    setVisible(cbo, 0);
  }
}
}  // namespace

int panelFadeOutTime(const tySub& s, const tyAud& a) {
  if (s.bSubTypeAorP && a.nNextPlayIndex == -1 && !s.bVideoRepeat) return s.nPLFadeOutTime;
  return a.nFadeOutTime;
}

// An error text is white on red; any other text has the panel's colours.
void colorOtherInfo(int nPnl, bool bError) {
  if (!Pnl_Exists(nPnl)) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  const int nItem = p.bActiveOrComplete ? JIX_COL_DA : JIX_COL_DP;
  guiSetGadgetColor(p.lblOtherInfo, GUI_COLOR_BACK, bError ? kRGBRed : getBackColorFromColorScheme(nItem));
  guiSetGadgetColor(p.lblOtherInfo, GUI_COLOR_FRONT, bError ? kRGBWhite : getTextColorFromColorScheme(nItem));
}

bool otherInfoColoredAsError(int nPnl) {
  if (!Pnl_Exists(nPnl)) return false;
  const int lbl = gaPnlVars[nPnl].lblOtherInfo;
  return guiGetGadgetColor(lbl, GUI_COLOR_BACK) == kRGBRed && guiGetGadgetColor(lbl, GUI_COLOR_FRONT) == kRGBWhite;
}

void loadOneDispPanel(int nPnl, int pSubPtr, int pAudPtr, int bStateOnly) {
  std::string sProcName = buildPanelProcName("loadOneDispPanel", nPnl);
  assertThreadProc(JIX_THREAD_MAIN, sProcName);
  const tyFillTexts& kept = fillTexts();

  checkSubscript(nPnl, static_cast<int64_t>(gaPnlVars.size()) - 1, "gaPnlVars", sProcName);
  tyPnlVars& p = gaPnlVars[nPnl];
  p.bLoadingPanel = 1;
  p.nSubPtr = pSubPtr;
  const int nTop = nPnl * grPanelArea.nPanelPitch;
  if (guiGadgetY(p.cntCuePanel) != nTop) guiResizeGadget(p.cntCuePanel, GUI_KEEP, nTop, GUI_KEEP, GUI_KEEP);
  checkSubscript(pSubPtr, gnLastSub, "aSub()", sProcName);
  const tySub s = aSub[pSubPtr];
  const int nCue = s.nCueIndex;
  checkSubscript(nCue, gnLastCue, "aCue()", sProcName);
  const tyCue& c = aCue[nCue];
  const bool bHasItem = s.bSubTypeHasAuds && pAudPtr >= 0;
  sProcName = bHasItem ? buildPanelProcName(buildAudProcName("loadOneDispPanel", pAudPtr), nPnl)
                       : buildPanelProcName(buildSubProcName("loadOneDispPanel", pSubPtr), nPnl);

  // The state and its text.
  int nState = s.nSubState;
  if (pAudPtr >= 1 && (s.bSubTypeAorP || s.bSubTypeI)) {
    checkSubscript(pAudPtr, gnLastAud, "aAud()", sProcName);
    nState = aAud[pAudPtr].nAudState;
  }
  std::string sStateText = decodeCueStateL(nState, s.bLiveInput ? 1 : 0);
  if (s.nSubState <= JIX_CUE_STATE_READY && startsItself(s, c)) {
    if (s.nSubState == JIX_CUE_STATE_READY && s.nPrevSubIndex == -1) sStateText = getCueActivationMethodForDisplay(nCue);
    else sStateText += " (auto)";
  }
  setActiveOrComplete(nPnl, nState);
  // Drawn once the active flag is the new state's, so that a state-only fill
  // colours the panel for the state it now shows.
  drawPanelGradient(nPnl);
  if (bStateOnly) {
    p.bLoadingPanel = 0;
    return;
  }
  if (bHasItem) checkSubscript(pAudPtr, gnLastAud, "aAud()", sProcName);
  const tyAud* a = bHasItem ? &aAud[pAudPtr] : nullptr;

  // Icon.
  setTextIfDifferent(p.lblLinked, "");
  setVisible(p.lblLinked, 0);
  p.nTypeImage = getCueTypeImage(pSubPtr);
  if (p.nTypeImage != 0) {
    const int y = static_cast<int>(std::lround(guiGadgetY(p.lblSoundCue) + guiGadgetHeight(p.lblSoundCue) / 2.0 -
                                               12 * _ScaleDPI_Y_));
    guiResizeGadget(p.imgType, GUI_KEEP, y, GUI_KEEP, GUI_KEEP);
    if (guiIsImage(p.nTypeImage)) guiSetImageGadgetImage(p.imgType, p.nTypeImage);
  }

  // What the panel shows, for the refresh and the transport handlers.
  checkSubscript(nPnl, static_cast<int64_t>(gaDispPanel.size()) - 1, "gaDispPanel()", sProcName);
  tyDispPanel& d = gaDispPanel[nPnl];
  d.bLoadPending = false;
  d.nCuePtr = nCue, d.nSubPtr = pSubPtr, d.nAudPtr = bHasItem ? pAudPtr : -1, d.sSubType = s.sSubType;
  d.bHideDevLabels = false;
  d.sLinkedText.clear();
  d.nFlashState = 0;
  d.bFadeOutEnabled = false;
  d.bLoopReleaseEnabled = false;
  d.bAnyPan = false;
  d.nLastDevNo = -1;
  d.qFlashTime = gqTimeNow.load();
  if ((s.sSubType == "P" || s.sSubType == "A") && a) d.nSwitchIndex = a->nPnlSwitchIndex, d.nSwitchScope = a->nPnlSwitchScope;
  else d.nSwitchIndex = s.nPnlSwitchIndex, d.nSwitchScope = s.nPnlSwitchScope;

  const bool bRelStart = (s.nRelStartTime >= 1 || s.nRelStartMode >= 2) && s.nSubState < JIX_CUE_STATE_FIRST_ACTIVE;
  const std::string sRelStart = bRelStart ? kept.sRelStart + RelStartToString(s.nRelStartTime, s.nRelStartMode) : "";

  // Links and what the buttons may do.
  if (aSub[pSubPtr].nMTCLinkedToAFSubPtr >= 0) d.sLinkedText = kept.sLinked;
  if (a) {
    if (a->nLinkedToAudPtr >= 0) d.sLinkedText = kept.sLinked;
    if (s.bSubTypeF || s.bSubTypeI) {
      d.bFadeOutEnabled = a->nFadeOutTime >= 1 && fadeOutAhead(a->nAudState, JIX_CUE_STATE_FADING_OUT);
    } else if (s.bSubTypeAorP) {
      d.bFadeOutEnabled = panelFadeOutTime(s, *a) >= 1 && fadeOutAhead(a->nAudState, JIX_CUE_STATE_TRANS_MIXING_OUT);
    }
    if (s.bSubTypeF) d.bLoopReleaseEnabled = a->nAbsLoopEnd >= 1 && !a->bLoopReleased;
  }

  // Label and description.
  d.nCountDownShown = 0;
  setTextIfDifferent(p.lblSoundCue, "  " + panelCueLabel(s, bHasItem ? pAudPtr : -1));
  jixGadgetToolTip(p.lblSoundCue, LangWithParams("WMN", "GoToCueTT", s.sCue));
  jixGadgetToolTip(p.imgType, LangWithParams("WMN", "GoToCueTT", s.sCue));
  p.nCuePtr = nCue;
  const std::string sDescr = panelDescription(s, c, bHasItem ? pAudPtr : -1);
  if (s.bSubTypeN) {
    compactLabel(p.lblDescriptionB, sDescr);
    setVisible(p.lblDescriptionA, 0);
    setVisible(p.lblDescriptionB, 1);
  } else {
    compactLabel(p.lblDescriptionA, " " + sDescr);
    setVisible(p.lblDescriptionB, 0);
    setVisible(p.lblDescriptionA, 1);
  }

  const int sld = p.sldProgress;
  bool bProgress = progressFirstPhase(sld, s, bHasItem ? pAudPtr : -1);
  setVisible(p.cntTransportCtls, p.bShowTransportControls);
  setVisible(p.cntFaderAndPanCtls, p.bShowFaderAndPanControls);

  // The content by kind.
  p.nBackColor = getSubBackColor(pSubPtr);
  p.nTextColor = getSubTextColor(pSubPtr);
  bool bError = false;
  int nButtonState = s.nSubState;
  if (a && (s.bSubTypeA || s.bSubTypeF || s.bSubTypeI || s.bSubTypeM || s.bSubTypeP)) {
    nButtonState = a->nAudState;
    d.nStateDrawn = a->nAudState;
    sStateText = itemStateText(s, c, *a, d.sLinkedText, nCue);
    progressForItem(sld, s, *a);
    std::string sOther;
    if (panelShowsErrorOf(*a)) {
      sOther = a->sErrorMsg;
      bError = true;
    } else {
      sOther = loadOtherInfoTextForAud(pAudPtr, sRelStart, 1);
    }
    setOtherInfoText(nPnl, sOther, bError ? 1 : 0);
    setDevFadersForAud(nPnl, pAudPtr);
    progressItemEnabled(sld, s, *a);
    for (int g : {p.btnRewind, p.btnPause, p.btnPlay, p.btnRelease, p.btnFadeOut, p.btnStop}) setVisible(g, 1);
    setDisplayButtons(nPnl, a->nAudState, a->nLinkedToAudPtr, -1);
  } else {
    d.nStateDrawn = s.nSubState;
    hideDevFaders(nPnl);
    bProgress = progressForSub(sld, s, bProgress);
    const std::string sSubInfo = loadOtherInfoTextForSub(pSubPtr);
    setOtherInfoText(nPnl, sRelStart + (sRelStart.empty() ? "" : "   ") + sSubInfo, 0);
    if (s.bSubTypeL && s.nSubState == JIX_CUE_STATE_CHANGING_LEVEL) sStateText = LangWithParams("CueState", "ChgLvlOf", s.sLCCue);
    showSubButtons(p, s, d.nSwitchScope);
    setDisplayButtons(nPnl, s.nSubState, -1, s.bSubTypeU ? s.nMTCLinkedToAFSubPtr : -1);
    setDevFadersForLC(nPnl, pSubPtr);
  }

  // Finishing.
  p.bNextManualCue = 0;
  p.bRunning = 0;
  if (nPnl <= gnLastDispPanel) {
    if (!isCountdown(nState) && guiGetGadgetText(p.lblRunningInd) != sStateText) {
      guiSetGadgetText(p.lblRunningInd, sStateText);
      setRunningInd(nPnl, nButtonState);
    }
    colorCueAndDescription(nPnl, pSubPtr);
    const int nItem = p.bActiveOrComplete ? JIX_COL_DA : JIX_COL_DP;
    const int nPanelBack = getBackColorFromColorScheme(nItem), nPanelText = getTextColorFromColorScheme(nItem);
    colorOtherInfo(nPnl, bError);
    for (int r = 0; r <= gnPnlLastDevRow; r++) {
      guiSetGadgetColor(p.lblDevice[r], GUI_COLOR_BACK, nPanelBack);
      guiSetGadgetColor(p.lblDevice[r], GUI_COLOR_FRONT, nPanelText);
    }
    if (!getVisible(p.lblLinked)) fillSwitchCombo(p, s, d);
    // With the switch on the whole cue Shuffle acts on the cue's lists: the
    // buttons' own rule for it holds.
    if (d.nSwitchScope != 100) setEnabled(p.btnShuffle, panelOffersShuffle(s, a) ? 1 : 0, 0);
    setVisible(p.cntCuePanel, 1);
    if (bProgress) drawSlider(sld);
  }
  adjustSliderSizes(nPnl, 0);
  arrangeSliders(nPnl);
  if (p.nTypeImage > 0 && guiIsImage(p.nTypeImage)) guiSetImageGadgetImage(p.imgType, p.nTypeImage);
  p.bLoadingPanel = 0;
}
