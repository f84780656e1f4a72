// The playlist preview's transport: play from the current row (or the
// highlighted file alone), pause, rewind, fade out, stop and shuffle, the
// playlist returned to its first file when the preview ends, and the panel's
// controls enabled for the preview's state.
#include <string>

#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/Gapless.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRewind = 16385, kPlay = 16386, kPause = 16387, kFadeOut = 16389, kStop = 16390, kShuffle = 16391;
constexpr int kTestModeHighlighted = 3;

bool shownP() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeP && bQPCreated; }
bool haveItem() { return nEditAudPtr >= 0 && aAud[nEditAudPtr].nSubIndex == nEditSubPtr; }

bool notStarted(int nState) { return nState < JIX_CUE_STATE_FADING_IN || nState == JIX_CUE_STATE_PL_READY; }

// The 1-based row the preview starts at: the current row, else the first file to play.
void takeTestStartRow() {
  const tySub& s = aSub[nEditSubPtr];
  if (gnWQPFileCurrent >= 0) {
    rWQP.nTestStartRow = gnWQPFileCurrent + 1;
  } else if (s.nFirstPlayIndex >= 0) {
    rWQP.nTestStartRow = aAud[s.nFirstPlayIndex].nAudNo;
    WQP_setCurrentRow(rWQP.nTestStartRow - 1);
  }
}

// The highlighted file alone must not run on into the next one through the
// stream a gapless list shares: the list's files are opened on their own.
void playOnItsOwn(int j) {
  if (!aSub[j].bGapless) return;
  clearSubGaplessInfo(j);
  for (int i = aSub[j].nFirstAudIndex; i >= 0; i = aAud[i].nNextAudIndex)
    if (aAud[i].nFileState == 1 && !isActiveState(aAud[i].nAudState)) closeAud(i, false, false);
}

void play() {
  const int j = nEditSubPtr;
  tySub& s = aSub[j];
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
    if (!valAud(k, aAud[k].nAudNo)) return;
  setDerivedSubFields(j, true);
  s.bPLFadeInReqd = false;
  s.bStartedInEditor = true;
  WQP_fcPLTestMode();
  const bool bOne = gnPLTestMode == kTestModeHighlighted;
  const int nState = bOne ? (haveItem() ? aAud[nEditAudPtr].nAudState : 0) : s.nSubState;
  if (nState == JIX_CUE_STATE_PAUSED) {
    if (haveItem()) resumeAud(nEditAudPtr, 0);
  } else if (notStarted(nState)) {
    if (bOne && haveItem()) playOnItsOwn(j);
    if (haveItem() && aAud[nEditAudPtr].nFileState != 1) openMediaFile(nEditAudPtr, 0, -1, 0, false, false);
    if (bOne) {
      if (!haveItem()) return;
      rewindAud(nEditAudPtr);
      playAud(nEditAudPtr, 0, 0, -1, 1, 0);
      calcPLUnplayedFilesTime(j);
    } else {
      takeTestStartRow();
      if (haveItem()) s.nCurrPlayIndex = nEditAudPtr;
      WQP_highlightPlayListRow(j);
      editPlaySub(-1, rWQP.nTestStartRow);
    }
  } else {
    if (bOne && haveItem()) WQP_setCurrentRow(aAud[nEditAudPtr].nAudNo - 1);
    else takeTestStartRow();
    if (haveItem()) s.nCurrPlayIndex = nEditAudPtr;
    WQP_highlightPlayListRow(j);
    editPLRestart();
  }
}

}  // namespace

void WQP_transportBtnClick(int nButtonId) {
  if (!shownP()) return;
  const int j = nEditSubPtr;
  switch (nButtonId) {
    case kRewind:
      if (haveItem()) {
        tyAud& a = aAud[nEditAudPtr];
        reposAuds(nEditAudPtr, a.nAbsStartAt, 1, 1, -1);
        if (a.nAudState == JIX_CUE_STATE_PAUSED) {
          a.nAudState = JIX_CUE_STATE_READY;
          setCueState(a.nCueIndex, 0, 0, 0);
        }
      }
      setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
      break;
    case kPlay: play(); break;
    case kPause:
      if (haveItem()) pauseAud(nEditAudPtr, 0);
      break;
    case kFadeOut: fadeOutSub(j, false, false, false, false, -1); break;
    case kStop: editPLStop(); break;
    case kShuffle:
      generatePlayOrder(j, true);
      WQP_buildPlayOrderLBL();
      WQP_doPLTotals();
      break;
    default: return;
  }
  if (nButtonId != kShuffle) editSetDisplayButtonsP();
  guiSetActiveGadget(gWQP.txtDummy);
}

void editPLStop() {
  const int j = nEditSubPtr;
  if (j <= 0 || !aSub[j].bSubTypeP) return;
  // The stop ends the editor start; the highlight still returns for it.
  const bool bFromEditor = aSub[j].bStartedInEditor;
  stopSub(j, "P", false, false, false, false);
  resetPlayList(j);
  if (!bFromEditor || gnPLTestMode == kTestModeHighlighted) return;
  const int nRow = rWQP.nTestStartRow - 1;
  if (nRow < 0) return;
  if (onMainThread()) WQP_setCurrentRow(nRow);
  else samAddRequest("editPLStop", JIX_SAM_SET_CURR_PL_ROW, nRow);
}

void editPLRestart() {
  if (haveItem()) restartAud(nEditAudPtr, 0);
}

void editSetDisplayButtonsP() {
  assertThreadProc(JIX_THREAD_MAIN, "editSetDisplayButtonsP");
  if (!shownP()) return;
  const tySub& s = aSub[nEditSubPtr];
  const int S = haveItem() ? aAud[nEditAudPtr].nAudState : 0;
  const bool bIdle = S < JIX_CUE_STATE_COUNTDOWN_TO_START || S >= JIX_CUE_STATE_STANDBY || S == JIX_CUE_STATE_PL_READY;
  const bool bPaused = S == JIX_CUE_STATE_PAUSED;
  const bool bItem = haveItem();
  const tyWQPGadgets& w = gWQP;
  setEnabled(w.btnPLRewind, bIdle ? 0 : 1);
  setVisible(w.btnPLPlay, bIdle || bPaused ? 1 : 0);
  setEnabled(w.btnPLPlay, (bIdle && bItem) || bPaused ? 1 : 0);
  setVisible(w.btnPLPause, !bIdle && !bPaused ? 1 : 0);
  setEnabled(w.btnPLPause, !bIdle && !bPaused ? 1 : 0);
  const bool bFades = s.nSubState != JIX_CUE_STATE_FADING_OUT && s.nPLCurrFadeOutTime >= 1;
  setEnabled(w.btnPLFadeOut, !bIdle && !bPaused && bFades ? 1 : 0);
  setEnabled(w.btnPLStop, bIdle ? 0 : 1);
  setEnabled(w.btnPLShuffle, bIdle && bItem && s.bPLRandom ? 1 : 0);
  setEnabled(w.txtTransTime, bIdle && bItem ? 1 : 0);
  setEnabled(w.cboTransType, bIdle && bItem ? 1 : 0);
  for (int g : {w.scaFiles, w.cntPlaylistSideBar, w.chkPLRandom, w.chkPLRepeat, w.cboPLTestMode})
    setEnabled(g, bIdle ? 1 : 0);
  if (bIdle) {
    WQP_setcboPLLogicalDevsEnabled();
    WQP_setCboPLTracksEnabled(-1);
  } else {
    for (int n = 0; n < JIX_WQP_DEVS; n++) {
      setEnabled(w.cboPLLogicalDev[n], 0);
      setEnabled(w.cboPLTracks[n], 0);
    }
  }
  setTextBoxBackColor(w.txtTransTime);
}
