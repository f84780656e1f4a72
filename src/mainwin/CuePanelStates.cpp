// A panel's transport row, running indicator and label colours follow the
// state of what it shows: which buttons are shown and which can act, the
// indicator's colours and fixed texts, and the next-manual-cue mark.
#include <string>

#include "common/Labels.h"
#include "control/MTC.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "ui/PreWindows.h"
#include "ui/IconSets.h"

namespace {
// Colours are packed with red in the lowest byte, then green, then blue, so 0x0000FF is pure red
// and 0xC0FFFF has red 255, green 255 and blue 192.
constexpr int kRGBRed = 0x0000FF;        // RGB(255, 0, 0)
constexpr int kRGBStopRed = 0x0000F3;    // RGB(243, 0, 0)
constexpr int kRGBWhite = 0xFFFFFF;
constexpr int kRGBPaleYellow = 0xC0FFFF; // RGB(255, 255, 192)
constexpr int kRGBGrey = 0x777777;

// A panel must exist and also have its entry in gaDispPanel. Functions that read only gaPnlVars
// ask Pnl_Exists alone.
bool validPanel(int n) { return Pnl_Exists(n) && n < static_cast<int>(gaDispPanel.size()); }

// Sets visibility and enabling together, so that exchanging Play and Pause leaves neither button
// with a leftover half of its former state.
void showEnabled(int g, bool bShow, bool bEnable) {
  setVisible(g, bShow ? 1 : 0);
  setEnabled(g, bEnable ? 1 : 0, 0);
}
void enable(int g, bool bEnable) { setEnabled(g, bEnable ? 1 : 0, 0); }

// The transport row hands over to "Linked to" and the other element's label.
void showLinked(const tyPnlVars& p, const std::string& sOther) {
  for (int g : {p.btnRewind, p.btnPlay, p.btnPause, p.btnStop, p.btnShuffle, p.cboSwitch}) enable(g, false);
  setTextIfDifferent(p.lblLinked, Lang("WMN", "LinkedTo") + " " + sOther);
  setVisible(p.lblLinked, 1);
  for (int g : {p.btnRewind, p.btnPlay, p.btnPause, p.btnRelease, p.btnFadeOut, p.btnStop, p.btnShuffle, p.cboSwitch})
    setVisible(g, 0);
}
// Clears only the label. It does not bring back what showLinked hid, so each caller has to show
// its own buttons afterwards.
void hideLinked(const tyPnlVars& p) {
  setTextIfDifferent(p.lblLinked, "");
  setVisible(p.lblLinked, 0);
}
void showCueScopeButtons(const tyPnlVars& p, bool bShow) {
  for (int g : {p.btnRelease, p.btnFadeOut, p.btnShuffle}) setVisible(g, bShow ? 1 : 0);
}

// The state e may belong to the cue, the sub-cue or the item, as setDisplayButtons chose it from
// the switch, while a is the item in the panel. Each branch shows exactly one of Play and Pause,
// so the two can share a place in the row.
void setItemButtons(const tyPnlVars& p, const tyDispPanel& d, const tyAud& a, int e) {
  const bool bLive = a.bAudTypeI;
  const bool bContinuousPicture = a.nFileFormat == 4 && a.bContinuous;
  hideLinked(p);
  // Play and Pause are left out here because the state branches below decide which of them
  // appears.
  for (int g : {p.btnRewind, p.btnRelease, p.btnFadeOut, p.btnStop, p.btnShuffle}) setVisible(g, 1);
  const bool bRewindable = !bLive && !bContinuousPicture;
  const bool bRelease = !bLive && !a.bLoopReleased && d.bLoopReleaseEnabled;
  // Tested before the range check on READY, so a failed item keeps a disabled Play whatever number
  // the error state has.
  if (e == JIX_CUE_STATE_ERROR) {
    enable(p.btnRewind, false);
    showEnabled(p.btnPlay, true, false);
    showEnabled(p.btnPause, false, false);
    for (int g : {p.btnRelease, p.btnFadeOut, p.btnStop}) enable(g, false);
  } else if (e <= JIX_CUE_STATE_READY || e == JIX_CUE_STATE_PL_READY || e == JIX_CUE_STATE_STANDBY ||
             e == JIX_CUE_STATE_COMPLETED || e == JIX_CUE_STATE_IGNORED || e == JIX_CUE_STATE_NOT_SET) {
    // Asks the item's own state as well as e, which may be the whole cue's. A ready item with
    // nCuePos 5000 can go back to its start; with nCuePos 0 there is nothing to rewind.
    enable(p.btnRewind, a.nAudState == JIX_CUE_STATE_READY && a.nCuePos > 0 && bRewindable);
    showEnabled(p.btnPlay, true, true);
    showEnabled(p.btnPause, false, false);
    for (int g : {p.btnRelease, p.btnFadeOut, p.btnStop}) enable(g, false);
  } else if (e == JIX_CUE_STATE_PAUSED || (e == JIX_CUE_STATE_HIBERNATING && d.nSwitchScope != 100)) {
    // A sleeping item is silent as a paused one is, and a pause leaves it
    // asleep: its panel offers Play, which wakes it, not a Pause that would
    // do nothing.
    enable(p.btnRewind, bRewindable);
    showEnabled(p.btnPlay, true, true);
    showEnabled(p.btnPause, false, false);
    enable(p.btnRelease, bRelease);
    enable(p.btnFadeOut, false);
    enable(p.btnStop, true);
  } else {
    // A hibernating state also arrives here when the switch is on the whole cue (scope 100), and
    // then Pause is offered instead of Play.
    enable(p.btnRewind, bRewindable);
    showEnabled(p.btnPlay, false, false);
    showEnabled(p.btnPause, true, true);
    enable(p.btnRelease, bRelease);
    // A fade-out that is already running cannot be started again.
    enable(p.btnFadeOut, e != JIX_CUE_STATE_FADING_OUT && d.bFadeOutEnabled);
    enable(p.btnStop, true);
  }
  for (int g : {p.btnRewind, p.btnRelease, p.btnFadeOut, p.btnStop}) setVisible(g, 1);
}

void setMemoButtons(const tyPnlVars& p, const tySub& s, int e, bool bCueScope) {
  // A memo that stays up, or has no display time, has no position to pause or rewind. While it
  // plays, both Play and Pause are therefore hidden and Stop is what remains of the basic
  // transport.
  const bool bNoTime = s.bMemoContinuous || s.nMemoDisplayTime <= 0;
  hideLinked(p);
  if (e == JIX_CUE_STATE_PLAYING) {
    showEnabled(p.btnPlay, false, false);
    showEnabled(p.btnPause, !bNoTime, !bNoTime);
    enable(p.btnRewind, !bNoTime);
    enable(p.btnStop, true);
  } else if (e == JIX_CUE_STATE_PAUSED) {
    showEnabled(p.btnPlay, true, true);
    showEnabled(p.btnPause, false, false);
    enable(p.btnRewind, true);
    enable(p.btnStop, true);
  } else {
    showEnabled(p.btnPlay, true, true);
    showEnabled(p.btnPause, false, false);
    enable(p.btnRewind, false);
    enable(p.btnStop, false);
  }
  // Rewind is hidden, not just disabled, for a memo without a time, since no state of it would
  // ever make the button useful.
  setVisible(p.btnRewind, bNoTime ? 0 : 1);
  setVisible(p.btnStop, 1);
  showCueScopeButtons(p, bCueScope);
}

// A linked timecode sub-cue shows only its link label and returns early. Otherwise the state falls
// in one of three bands: before the active range or paused, beyond it, or within it.
void setTimecodeButtons(const tyPnlVars& p, int e, int pLinkedSubPtr, bool bCueScope) {
  if (pLinkedSubPtr >= 0) {
    showLinked(p, getSubLabel(pLinkedSubPtr));
    return;
  }
  hideLinked(p);
  // Paused is tested ahead of the range checks, so it gets Play rather than Pause even if its
  // number lies among the active states.
  if (e < JIX_CUE_STATE_FIRST_ACTIVE || e == JIX_CUE_STATE_PAUSED) {
    showEnabled(p.btnPlay, true, true);
    showEnabled(p.btnPause, false, false);
    enable(p.btnRewind, e == JIX_CUE_STATE_PAUSED);
    enable(p.btnStop, false);
  } else if (e > JIX_CUE_STATE_LAST_ACTIVE) {
    // Beyond the active range Play stays visible but cannot act, so the row keeps its shape.
    showEnabled(p.btnPlay, true, false);
    showEnabled(p.btnPause, false, false);
    enable(p.btnRewind, false);
    enable(p.btnStop, false);
  } else {
    showEnabled(p.btnPlay, false, false);
    showEnabled(p.btnPause, true, true);
    enable(p.btnRewind, true);
    enable(p.btnStop, true);
  }
  setVisible(p.btnRewind, 1);
  setVisible(p.btnStop, 1);
  showCueScopeButtons(p, bCueScope);
}

// With the switch on the whole cue the buttons act on every item of it.
void setCueScopeButtons(const tyPnlVars& p, int nCue) {
  // Each flag starts false and one matching item is enough to set it: with two playing items, one
  // holding an unreleased loop, Rewind, Stop and Release are all enabled. A cue with no active
  // item leaves those three disabled.
  bool bRewind = false, bStop = false, bRelease = false, bShuffle = false;
  for (int j = aCue[nCue].nFirstSubIndex; validSub(j); j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    // Asked before the test for items below, because that test skips the rest of the loop body.
    if (listOffersShuffle(s)) bShuffle = true;
    if (!s.bSubTypeHasAuds) continue;
    for (int k = s.nFirstPlayIndex; validAud(k); k = aAud[k].nNextPlayIndex) {
      const tyAud& a = aAud[k];
      // Items linked to another item do not count, and neither do items that are not active.
      if (a.nLinkedToAudPtr != -1 || !isActiveState(a.nAudState)) continue;
      bRewind = bStop = true;
      if (a.bContainsLoop && !a.bLoopReleased) bRelease = true;
    }
  }
  // These calls overwrite what the function for the sub-cue's type set. Play, Pause and Fade Out
  // are not touched and keep their earlier state.
  enable(p.btnRewind, bRewind);
  enable(p.btnRelease, bRelease);
  enable(p.btnStop, bStop);
  enable(p.btnShuffle, bShuffle);
}

// Kept until a language is loaded again.
struct tyRunningIndTexts {
  std::string sStopping, sFadingOut, sNextManualCue;
};
// Returns a reference to one static object, refilled in place when a language has been loaded
// since the last call. Callers should use it at once and not keep it across a reload.
const tyRunningIndTexts& runningIndTexts() {
  static tyRunningIndTexts t;
  static uint64_t nLoad = 0;
  if (langTextsLoadedSince(nLoad))
    t = {trimBlanks(decodeCueStateL(JIX_CUE_STATE_STOPPING)), trimBlanks(decodeCueStateL(JIX_CUE_STATE_FADING_OUT)),
         Lang("Common", "NextManualCue")};
  return t;
}
// An empty start matches nothing. Without that test a blank translation would match every label,
// and each active indicator would turn stop red.
bool beginsWith(const std::string& s, const std::string& sStart) {
  return !sStart.empty() && s.compare(0, sStart.size(), sStart) == 0;
}
}  // namespace

// Reads the gadget first, so frequent refreshes with the same text do not set it again.
void setTextIfDifferent(int nGadget, const std::string& sText) {
  if (guiGetGadgetText(nGadget) != sText) guiSetGadgetText(nGadget, sText);
}

// The flag covers the countdown states up to the last active one, both ends included, and
// completed. It later selects the description colours in colorCueAndDescription.
void setActiveOrComplete(int nPnl, int nState) {
  if (!Pnl_Exists(nPnl)) return;
  gaPnlVars[nPnl].bActiveOrComplete =
      (nState >= JIX_CUE_STATE_COUNTDOWN_TO_START && nState <= JIX_CUE_STATE_LAST_ACTIVE) ||
              nState == JIX_CUE_STATE_COMPLETED
          ? 1
          : 0;
}

bool Pnl_ActiveOrComplete(int nPnl) { return Pnl_Exists(nPnl) && gaPnlVars[nPnl].bActiveOrComplete; }

namespace {
// Standby is named separately so that it counts as not started even where its number is above
// READY.
bool beforeItsStart(int nAudState) { return nAudState <= JIX_CUE_STATE_READY || nAudState == JIX_CUE_STATE_STANDBY; }
}  // namespace

// Only a list in random order has an order to draw again (Shuffle on a list
// in its own order would do nothing), and only before its first file sets
// off: once the list counts down to its start, the order it starts in holds.
// The fill and the refresh both ask here, so a panel keeps one answer.
bool panelOffersShuffle(const tySub& s, const tyAud* a) {
  // The panel has to show the list's first item: one showing nPlayNo 2 gives false, and so does a
  // null item.
  return s.bSubTypeP && s.bPLRandom && a && a->nPlayNo == 1 && beforeItsStart(a->nAudState);
}

// Looks at the list's first item in play order, whichever item a panel shows. The whole-cue
// buttons use it, so they can offer Shuffle where panelOffersShuffle says no.
bool listOffersShuffle(const tySub& s) {
  return s.bSubTypeP && s.bPLRandom && validAud(s.nFirstPlayIndex) && beforeItsStart(aAud[s.nFirstPlayIndex].nAudState);
}

// Runs on the main thread only. The order matters: choose the state, set the buttons for the type,
// let the whole-cue scope override them, then refresh the indicator. The buttons follow e, but the
// indicator follows nState as passed in.
void setDisplayButtons(int nPnl, int nState, int pLinkedAudPtr, int pLinkedSubPtr) {
  assertThreadProc(JIX_THREAD_MAIN, buildPanelProcName("setDisplayButtons", nPnl));
  if (!validPanel(nPnl)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  const tyDispPanel& d = gaDispPanel[nPnl];
  const int nSub = d.nSubPtr, nCue = d.nCuePtr, nAud = d.nAudPtr;
  if (!validSub(nSub)) return;
  const tySub& s = aSub[nSub];
  // nState stays in force when the scope is none of the three values or the index it needs is not
  // valid.
  int e = nState;
  if (d.nSwitchScope == 100 && validCue(nCue)) e = aCue[nCue].nCueState;
  else if (d.nSwitchScope == 200) e = s.nSubState;
  else if (d.nSwitchScope == 300 && validAud(nAud)) e = aAud[nAud].nAudState;
  const bool bCueScope = d.nSwitchScope == 100;

  // Set before the type branches, because showLinked may disable it again and setCueScopeButtons
  // may replace it.
  enable(p.btnShuffle, d.sSubType == "P" && panelOffersShuffle(s, validAud(nAud) ? &aAud[nAud] : nullptr));

  // A sub-cue with bSubTypeM counts as an item panel only when it has an item; without one it
  // takes the last branch.
  const bool bItemPanel = s.bSubTypeA || s.bSubTypeF || s.bSubTypeI || s.bSubTypeP || (s.bSubTypeM && nAud >= 0);
  if (bItemPanel) {
    // Without a valid item the function stops here, so the indicator and colours also stay as they
    // were.
    if (!validAud(nAud)) return;
    if (pLinkedAudPtr >= 0) showLinked(p, validAud(pLinkedAudPtr) ? aAud[pLinkedAudPtr].sAudLabel : "");
    else setItemButtons(p, d, aAud[nAud], e);
  } else if (s.bSubTypeE) {
    setMemoButtons(p, s, e, bCueScope);
  } else if (s.bSubTypeU) {
    setTimecodeButtons(p, e, pLinkedSubPtr, bCueScope);
  } else {
    // The remaining types can only be started, up to READY. Their other buttons appear just for
    // the whole-cue scope, where they act on the cue's items.
    enable(p.btnPlay, e <= JIX_CUE_STATE_READY);
    for (int g : {p.btnRewind, p.btnRelease, p.btnFadeOut, p.btnStop, p.btnShuffle}) setVisible(g, bCueScope ? 1 : 0);
  }
  // Has to follow the type branches, whose enabling it overrides.
  if (bCueScope && validCue(nCue)) setCueScopeButtons(p, nCue);

  // Kept before setRunningInd rewrites the flag, so the labels are recoloured only when the mark
  // has appeared or gone.
  const int bWasNextManualCue = p.bNextManualCue;
  setRunningInd(nPnl, nState);
  if (p.bNextManualCue != bWasNextManualCue) colorCueAndDescription(nPnl, p.nSubPtr);
}

// Picks the indicator's colours from nState and refreshes the panel's active, running and
// next-manual-cue flags, which colorCueAndDescription and later calls read.
void setRunningInd(int nPnl, int nState) {
  if (!validPanel(nPnl)) return;
  const tyRunningIndTexts& kept = runningIndTexts();
  tyPnlVars& p = gaPnlVars[nPnl];
  // Has to be read before setActiveOrComplete overwrites it, as the repaint test below compares
  // the two values.
  const int bWasActiveOrComplete = p.bActiveOrComplete;
  setActiveOrComplete(nPnl, nState);
  const tyDispPanel& d = gaDispPanel[nPnl];
  // These colours hold for states no branch names, and for a ready cue that is not the next manual
  // one.
  int nBack = kRGBPaleYellow, nText = kRGBGrey;
  bool bNextManual = false;
  if (isActiveState(nState)) {
    // Stopping and fading out are recognised from the text already in the label, not from nState,
    // so the label's text must be set before this call for the red to appear.
    const std::string sNow = guiGetGadgetText(p.lblRunningInd);
    if (beginsWith(sNow, kept.sStopping) || beginsWith(sNow, kept.sFadingOut)) {
      nBack = kRGBStopRed, nText = kRGBWhite;
    } else {
      nBack = getBackColorFromColorScheme(JIX_COL_RU), nText = getTextColorFromColorScheme(JIX_COL_RU);
    }
    // A panel filled with the timecode sub-cue being sent (after the panels
    // moved, say) takes over the time from the panel that showed it before.
    if (validSub(d.nSubPtr) && d.nSubPtr == grMTCSendControl.nSubPtr) showSentTimecodeInPanel(nPnl);
  } else if (nState >= JIX_CUE_STATE_COUNTDOWN_TO_START && nState <= JIX_CUE_STATE_AUD_COUNTDOWN_TO_START) {
    nBack = getBackColorFromColorScheme(JIX_COL_CT), nText = getTextColorFromColorScheme(JIX_COL_CT);
  } else if (nState == JIX_CUE_STATE_NOT_LOADED) {
    nBack = getBackColorFromColorScheme(JIX_COL_DP), nText = getTextColorFromColorScheme(JIX_COL_DP);
  } else if (nState == JIX_CUE_STATE_COMPLETED) {
    nBack = getBackColorFromColorScheme(JIX_COL_CM), nText = getTextColorFromColorScheme(JIX_COL_CM);
  } else if (nState == JIX_CUE_STATE_ERROR) {
    nBack = kRGBRed, nText = kRGBWhite;
  } else if (nState == JIX_CUE_STATE_READY) {
    // Only the first sub-cue of a cue carries the mark or the start time. A panel without a valid
    // sub-cue counts as first.
    const bool bFirstSub = !validSub(p.nSubPtr) || aSub[p.nSubPtr].nPrevSubIndex == -1;
    if (validCue(p.nCuePtr) && p.nCuePtr == gnCueToGo && bFirstSub) {
      bNextManual = true;
      // The scheme's colours are loaded first and stand if the cue index is not valid; otherwise
      // the next call may replace them from the cue's own colours.
      nBack = getBackColorFromColorScheme(JIX_COL_NX), nText = getTextColorFromColorScheme(JIX_COL_NX);
      if (validCue(d.nCuePtr))
        setColorsForNextManualCue(aCue[d.nCuePtr].nBackColor, aCue[d.nCuePtr].nTextColor, nBack, nText);
      setTextIfDifferent(p.lblRunningInd, kept.sNextManualCue);
    } else if (validCue(p.nCuePtr) && bFirstSub) {
      const tyCue& c = aCue[p.nCuePtr];
      // For a time-activated cue, a text such as 19:30:00 is shown, while one starting with M or m
      // leaves the label as it is.
      const std::string& sStart = c.sCurrTimeOfDay;
      if (c.nActivationMethod == JIX_ACT_TIME && !sStart.empty() && sStart[0] != 'M' && sStart[0] != 'm')
        setTextIfDifferent(p.lblRunningInd, sStart);
    }
  }
  // The panel's own colours follow its active flag even where the indicator
  // keeps its colours (a cue waiting for confirmation is drawn as a ready one).
  if (guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK) != nBack ||
      guiGetGadgetColor(p.lblRunningInd, GUI_COLOR_FRONT) != nText || p.bActiveOrComplete != bWasActiveOrComplete) {
    guiSetGadgetColor(p.lblRunningInd, GUI_COLOR_BACK, nBack);
    guiSetGadgetColor(p.lblRunningInd, GUI_COLOR_FRONT, nText);
    if (validCue(p.nCuePtr)) colorLine(p.nCuePtr);
    drawPanelGradient(nPnl);
  }
  // Any state other than ready clears the mark.
  p.bNextManualCue = bNextManual ? 1 : 0;
  p.bRunning = isActiveState(nState) ? 1 : 0;
}

// Indexes gaPnlVars directly, so the caller has to pass a panel it has already checked.
void showSentTimecodeInPanel(int nPnl) {
  grMTCSendControl.nDispPanel = nPnl;
  grMTCSendControl.nDispTimeGadget = gaPnlVars[nPnl].lblRunningInd;
}

// Reads bNextManualCue and bActiveOrComplete, so both must be up to date before the call.
void colorCueAndDescription(int nPnl, int pSubPtr) {
  if (!Pnl_Exists(nPnl)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  int nCueBack = p.nBackColor, nCueText = p.nTextColor;
  if (p.bNextManualCue) {
    setColorsForNextManualCue(p.nBackColor, p.nTextColor, nCueBack, nCueText);
  } else {
    int nBack = p.nBackColor, nText = p.nTextColor;
    // A callable cue swaps the panel's own colours for the scheme's before setColorsForOtherCues
    // works out the final pair.
    if (validSub(pSubPtr) && validCue(aSub[pSubPtr].nCueIndex) && aCue[aSub[pSubPtr].nCueIndex].bCallable) {
      nBack = getBackColorFromColorScheme(JIX_COL_CQ), nText = getTextColorFromColorScheme(JIX_COL_CQ);
    }
    setColorsForOtherCues(nBack, nText, nCueBack, nCueText);
  }
  int nDescrBack, nDescrText;
  if (!validSub(pSubPtr)) {
    nDescrBack = getBackColorFromColorScheme(JIX_COL_DP), nDescrText = getTextColorFromColorScheme(JIX_COL_DP);
  } else if (aSub[pSubPtr].bSubTypeN) {
    // A sub-cue with bSubTypeN keeps the panel's own colours in its description, whether active or
    // not.
    nDescrBack = p.nBackColor, nDescrText = p.nTextColor;
  } else {
    const int nItem = p.bActiveOrComplete ? JIX_COL_DA : JIX_COL_DP;
    nDescrBack = getBackColorFromColorScheme(nItem), nDescrText = getTextColorFromColorScheme(nItem);
  }
  guiSetGadgetColor(p.lblSoundCue, GUI_COLOR_FRONT, nCueText);
  guiSetGadgetColor(p.lblSoundCue, GUI_COLOR_BACK, nCueBack);
  for (int g : {p.lblDescriptionA, p.lblDescriptionB}) {
    guiSetGadgetColor(g, GUI_COLOR_FRONT, nDescrText);
    guiSetGadgetColor(g, GUI_COLOR_BACK, nDescrBack);
  }
  if (p.nTypeImage > 0 && guiIsImage(p.nTypeImage)) guiSetImageGadgetImage(p.imgType, p.nTypeImage);
}

void setPnlColorsForNextManualCue() {
  // Only 1 up to gnCueEnd - 1 names a real cue here; at either limit there is no panel to mark.
  if (gnCueToGo <= 0 || gnCueToGo >= gnCueEnd) return;
  for (int n = 0; n < static_cast<int>(gaPnlVars.size()); n++) {
    tyPnlVars& p = gaPnlVars[n];
    // Only adds marks. A panel of the former next cue loses its mark when setRunningInd next
    // refreshes it.
    if (!p.bExists || p.nCuePtr != gnCueToGo) continue;
    // Set before the colouring call, which chooses its colours by this flag.
    p.bNextManualCue = 1;
    colorCueAndDescription(n, p.nSubPtr);
  }
}
