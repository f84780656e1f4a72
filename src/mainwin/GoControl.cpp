// Go, stop, pause and the cue-list moves of the main window: each decides
// whether the action is allowed now, says in the status line why not, and
// hands the action to run control.
#include "mainwin/fmMain.h"

#include <algorithm>

#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "mainwin/CueGrid.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/GridInfo.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kLockSiteReposCueList = 10;
constexpr int kStatusKindError = 5;

// The cue-list move ids of the keyboard and MIDI.
constexpr int kRowUp = 321, kRowDown = 322, kPageUp = 323, kPageDown = 324, kTop = 325, kEnd = 326;

bool isHotkeyFamily(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }

// A cue the operator steps through with Go.
bool isManualStep(const tyCue& c) {
  return c.bCueCurrentlyEnabled &&
         (c.nActivationMethod == JIX_ACT_MAN || c.nActivationMethod == JIX_ACT_MAN_PLUS_CONF) && !isHotkeyFamily(c);
}

// Tells the operator why Go or a move was refused: an exclusive cue plays.
void showExclusiveRefusal(const std::string& sKey, int nExclCue) {
  WMN_setStatusField(LangWithParams("WMN", sKey, getCueLabel(nExclCue)), kStatusKindError, 0, 0);
}

// The moves give the focus back to the shortcuts, unless they came from MIDI
// or DMX input (which must not take the focus from what the operator does).
void focusAfterMove() {
  if (!gbInputInProgress) focusMainDummyField();
}

// The highlighted cue, or cue 1 when none is highlighted.
int positionCue() { return gnHighlightedCue >= 1 ? gnHighlightedCue : 1; }

// Rows in one page of the grid (at least one).
int rowsPerPage() {
  readGrdCuesRowInfo();
  return std::max(1, grGridRowInfo.nVisibleRows);
}

// Where the cue-list position stands among the grid's rows: on its cue's
// row, or, for a cue the list does not show (hidden from it), just above the
// row of the first shown cue after it (the End row when none follows).
struct tyListPlace {
  int nRow;
  bool bOnRow;
};

tyListPlace listPlace() {
  const int p = gnHighlightedCue;
  if (p == gnCueEnd) return {gnGrdCuesEndRow, true};
  if (p < 1 || p > gnLastCue) return {0, true};
  if (aCue[p].nGrdCuesRow >= 0) return {aCue[p].nGrdCuesRow, true};
  for (int i = p + 1; i <= gnLastCue; i++)
    if (aCue[i].nGrdCuesRow >= 0) return {aCue[i].nGrdCuesRow, false};
  return {gnGrdCuesEndRow, false};
}

bool holdsTimelineOrSendType(const tyCue& c) {
  return c.bSubTypeA || c.bSubTypeF || c.bSubTypeK || c.bSubTypeM || c.bSubTypeP || c.bSubTypeU;
}

}  // namespace

void WMN_processGo(int bFromUser, int bOverride) {
  if (getToolBarBtnEnabled(JIX_TBMB_GO)) {
    goClicked(bFromUser != 0, bOverride != 0);
    return;
  }
  const int nExcl = checkExclusiveCuePlaying();
  if (nExcl < 0) return;  // disabled for another reason (the end of the list)
  if (bOverride && gnCueToGo >= 0) {
    goClicked(bFromUser != 0, true);
    return;
  }
  showExclusiveRefusal(grGeneralOptions.bCtrlOverridesExclCue ? "ExclCueRun3" : "ExclCueRun2", nExcl);
}

void WMN_processGoWithExpectedCue(int pCuePtr) {
  if (pCuePtr == gnCueToGo) {
    goIfOK();
    return;
  }
  const std::string sText = "Processing Network 'GO(\"0\")'\nExpecting to fire " + getCueLabel(pCuePtr) +
                            " but 'cue to go' is currently " + getCueLabel(gnCueToGo) + "\nOK to continue?";
  if (jixMessageRequester("JIX 11", sText, MB_YESNO | MB_ICONWARNING) == IDYES) goIfOK();
}

void WMN_processStopAll() { stopEverything(-1, 1, 1); }

void WMN_processPauseResumeAll() {
  if (gbStoppingEverything) return;
  if (gbGlobalPause)
    resumeAll();
  else
    pauseAll();
}

void WMN_reposCueList(int nShortcutId) {
  // Never waits for the control thread: a busy lock defers the move.
  CueListTryLock lock(kLockSiteReposCueList);
  if (lock.owns()) {
    WMN_gotoCueListForShortcut(nShortcutId);
    return;
  }
  samAddRequest("WMN_reposCueList", JIX_SAM_GOTO_CUELIST_FOR_SHORTCUT, nShortcutId);
}

void WMN_gotoCueListForShortcut(int nShortcutId) {
  const int nExcl = checkExclusiveCuePlaying();
  if (nExcl >= 0) {
    showExclusiveRefusal("ExclCueRun", nExcl);
    return;
  }
  const int nRows = gnGrdCuesEndRow + 1;  // the cue rows and the End row
  const tyListPlace place = listPlace();
  // A position without a row stands between two rows: the moves up count
  // from the row below it, the moves down from the row above it.
  const int r0Up = place.nRow, r0Down = place.bOnRow ? place.nRow : place.nRow - 1;
  int r = 0, d = 1, m = 0;
  switch (nShortcutId) {
    case kRowUp: r = r0Up - 1, d = -1; break;
    case kRowDown: r = r0Down + 1, d = 1; break;
    case kPageUp: r = r0Up - rowsPerPage(), d = -1, m = 1; break;
    case kPageDown: r = r0Down + rowsPerPage(), d = 1, m = 1; break;
    case kTop: r = 0, d = -1, m = 1; break;
    case kEnd: r = nRows - 1, d = 1, m = 1; break;
    default: return;
  }
  if (nRows <= 0 || gnGrdCuesEndRow < 0) return;
  r = std::clamp(r, 0, nRows - 1);
  // Hotkey, external and callable cues are not positions of the list.
  while (r > 0 && r < gnGrdCuesEndRow) {
    const int nCue = getCuePtrForGridRow(r);
    if (nCue < 1 || nCue > gnLastCue || !isHotkeyFamily(aCue[nCue])) break;
    r += d;
  }
  r = std::clamp(r, 0, nRows - 1);
  // Up from a place between rows moves only onto a row above it.
  if (place.bOnRow ? r == place.nRow : d < 0 && r >= place.nRow) return;
  const int nTarget = getCuePtrForGridRow(r);
  if (nTarget >= 1) GoToCue(nTarget, 1, m);
}

void WMN_TopCue() {
  GoToCue(getFirstEnabledCue(), 1, 1);
  focusAfterMove();
}

void WMN_EndCue() {
  GoToCue(gnLastCue + 1, 1, 1);
  focusAfterMove();
}

void WMN_PrevCue() {
  int nTarget = 1;
  for (int i = 1; i < gnHighlightedCue && i <= gnLastCue; i++)
    if (isManualStep(aCue[i]) && aCue[i].nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START) nTarget = i;
  GoToCue(nTarget, 1, 0);
  focusAfterMove();
}

void WMN_NextCue() {
  int nTarget = gnLastCue + 1;
  bool bEarlierCueActive = false;
  for (int i = positionCue(); i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!c.bCueCurrentlyEnabled) continue;
    if (i < gnCueToGo) {
      if (c.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START && c.nCueState <= JIX_CUE_STATE_PL_READY)
        bEarlierCueActive = true;
      continue;
    }
    if (!isManualStep(c)) continue;
    // While an earlier cue is still active, a cue to go that plays media
    // (or sends) is itself the next position.
    const bool bTarget = holdsTimelineOrSendType(c) ? (bEarlierCueActive || i > gnCueToGo) : i > gnCueToGo;
    if (bTarget) {
      nTarget = i;
      break;
    }
  }
  GoToCue(nTarget, 1, 0);
  focusAfterMove();
}

void focusMainDummyField() {
  if (gWMN.txtDummy && guiIsGadget(gWMN.txtDummy)) guiSetActiveGadget(gWMN.txtDummy);
}
