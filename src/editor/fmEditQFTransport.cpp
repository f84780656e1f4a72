// The audio-file panel's preview transport: play, pause, release, fade out,
// rewind and stop of the edited item through the show's own engine, the
// buttons, rename and device-row combos following the item's state, a row's
// pan centred and its track selection.
#include <chrono>
#include <string>
#include <thread>

#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/AudPlay.h"
#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "audio/EditorLists.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/LvlEnv.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kOutsideAudioServer = 4;
constexpr int kPanCentre = 500;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool validRow(int d) { return d >= 0 && d < JIX_WQF_DEV_ROWS; }
bool notUnderWay(int s) { return s <= JIX_CUE_STATE_READY || s >= JIX_CUE_STATE_STANDBY; }

// A row's device on other tracks: its items of the level points, found by
// device and tracks, go with it, unless a point holds that pair already.
void moveLevelPointItemsToTracks(int pAudPtr, const std::string& sDev, const std::string& sOld,
                                 const std::string& sNew) {
  moveLevelPointItems(pAudPtr, sDev, sOld, sDev, sNew);
  setDerivedLevelPointInfo2(pAudPtr);
}

void focusAway() {
  const int g = guiIsGadget(gWQF.cvsGraph) ? gWQF.cvsGraph : gWQF.txtDummy;
  if (guiIsGadget(g)) guiSetActiveGadget(g);
}

// The ending every transport action shares: the links are resynchronised
// before the next preview, the panel follows the state, and the focus leaves
// the fields so that the editor's shortcuts keep working.
void commonEnding() {
  setResyncLinksReqd(nEditAudPtr);
  editSetDisplayButtonsF();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  focusAway();
}

void stampActionTime() { gqTimeNow = sysMilliseconds(); }

// The control thread's play-time bookkeeping starts over from now.
void restartPlayTime(tyAud& a) {
  const int64_t t = gqTimeNow;
  a.qTimeAudStarted = a.qPlayStartTime = t;
  a.nTotalTimeOnPause = a.nPriorTimeOnPause = a.nTimeOnPauseWhenPaused = 0;
  a.nPrevPassesTime = 0;
  a.nPlayedLoopTime = 0;
}

// Audio outputs were found at start-up: a stop leaves them that long to settle.
int stopDelayMs() { return gnPhysicalDevCount > 0 ? 100 : 0; }

}  // namespace

void editSetDisplayButtonsF() {
  if (!editing() || !bQFCreated) return;
  const tyAud& a = aAud[nEditAudPtr];
  const int s = a.nAudState;
  const bool bRelease = a.nAbsLoopEnd > 0 && !a.bLoopReleased;
  const bool bFadeOut = a.nFadeOutTime > 0 && s != JIX_CUE_STATE_PAUSED && s != JIX_CUE_STATE_FADING_OUT;
  const bool bRename = !a.bAudPlaceHolder && !trimBlanks(a.sFileName).empty() && !isActiveState(s) &&
                       s <= JIX_CUE_STATE_COMPLETED;
  setEnabled(gWQF.cmdRename, bRename ? 1 : 0);
  if (notUnderWay(s)) {
    setEnabled(gWQF.btnEditRewind, a.nRelFilePos != 0 && s <= JIX_CUE_STATE_COMPLETED ? 1 : 0);
    setVisible(gWQF.btnEditPlay, 1);
    // An item in error has nothing to play, even where its open state
    // still stands from the file it had before.
    setEnabled(gWQF.btnEditPlay, a.nFileState == 1 && s != JIX_CUE_STATE_ERROR ? 1 : 0);
    setVisible(gWQF.btnEditPause, 0);
    setEnabled(gWQF.btnEditPause, 0);
    for (int g : {gWQF.btnEditRelease, gWQF.btnEditFadeOut, gWQF.btnEditStop}) setEnabled(g, 0);
    WQF_setCboLogicalDevsEnabled();
    WQF_setCboTracksEnabled(-1);
    return;
  }
  setEnabled(gWQF.btnEditRewind, 1);
  const bool bPaused = s == JIX_CUE_STATE_PAUSED;
  setVisible(gWQF.btnEditPlay, bPaused ? 1 : 0);
  setEnabled(gWQF.btnEditPlay, bPaused ? 1 : 0);
  setVisible(gWQF.btnEditPause, bPaused ? 0 : 1);
  setEnabled(gWQF.btnEditPause, bPaused ? 0 : 1);
  setEnabled(gWQF.btnEditRelease, bRelease ? 1 : 0);
  setEnabled(gWQF.btnEditFadeOut, bFadeOut ? 1 : 0);
  setEnabled(gWQF.btnEditStop, 1);
  // Devices and tracks stay as they are while the item is under way.
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    setEnabled(gWQF.cboLogicalDevF[d], 0);
    setEnabled(gWQF.cboTracks[d], 0);
  }
}

void WQF_btnEditPlay_Click() {
  if (!editing()) return;
  stampActionTime();
  const int s = aAud[nEditAudPtr].nAudState;
  if (s == JIX_CUE_STATE_PAUSED) resumeAud(nEditAudPtr, 0);
  else if (!isActiveState(s)) editPlaySub(-1, -1);
  else restartAud(nEditAudPtr, 0);
  commonEnding();
}

void WQF_btnEditPause_Click() {
  if (!editing()) return;
  stampActionTime();
  if (aAud[nEditAudPtr].nAudState == JIX_CUE_STATE_PAUSED) resumeAud(nEditAudPtr, 0);
  else pauseAud(nEditAudPtr, 0);
  commonEnding();
}

void WQF_btnEditRelease_Click() {
  if (!editing()) return;
  stampActionTime();
  releaseAudLoop(nEditAudPtr);
  commonEnding();
}

void WQF_btnEditFadeOut_Click() {
  if (!editing()) return;
  stampActionTime();
  fadeOutOneAud(nEditAudPtr, -1);
  commonEnding();
}

void WQF_btnEditRewind_Click() {
  if (!editing()) return;
  stampActionTime();
  const int k = nEditAudPtr;
  tyAud& a = aAud[k];
  const int s = a.nAudState;
  if (isActiveState(s) && s != JIX_CUE_STATE_PAUSED) {
    // The item keeps sounding, from its start.
    pauseAud(k, 0);
    a.nPlayedLoopTime = 0;
    reposAuds(k, a.nAbsStartAt, 0, 0, -1);
    restartPlayTime(a);
    resumeAud(k, 0);
  } else {
    a.nPlayedLoopTime = 0;
    reposAuds(k, a.nAbsStartAt, 0, 0, -1);
    if (s == JIX_CUE_STATE_PAUSED) {
      a.nAudState = JIX_CUE_STATE_READY;
      if (a.nCueIndex >= 0) setCueState(a.nCueIndex, 0, 0, 0);
    }
  }
  commonEnding();
}

void WQF_btnEditStop_Click() {
  if (!editing()) return;
  stampActionTime();
  const int k = nEditAudPtr;
  // A preview started from the middle of the file goes back there.
  stopAud(k, 1, 0, 1, 0);
  if (guiIsGadget(gWQF.txtDummy)) guiSetActiveGadget(gWQF.txtDummy);
  if (const int nDelay = stopDelayMs(); nDelay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(nDelay));
  tyAud& a = aAud[k];
  if (a.nStopReposAt <= 0) {
    a.nPlayedLoopTime = 0;
    reposAuds(k, a.nAbsStartAt, 0, 0, -1);
  }
  WQF_resetSliders();
  commonEnding();
}

void WQF_btnCenter_Click(int d) {
  if (!editing() || !validRow(d)) return;
  Sld_SetValue(gWQF.sldPan[d], kPanCentre, 0);
  WQF_fcSldPan(d);
  if (d != rWQF.nCurrDevNo) WQF_setCurrentDevInfo(d, 1, 1, 0);
}

void WQF_cboTracks_Click(int d) {
  if (rWQF.bInLogicalDevClick || !editing() || !validRow(d)) return;
  // The program's own selections (filling the rows) are no choice.
  if (guiGetActiveGadget(WET) != gWQF.cboTracks[d]) return;
  tyAud& a = aAud[nEditAudPtr];
  // The default entry is kept as no tracks, as the production file keeps it,
  // so that the two forms of the default never count as a change.
  std::string sNew = tracksCode(guiGetGadgetText(gWQF.cboTracks[d]));
  if (sNew == "Dflt") sNew.clear();
  if (sNew != (a.sTracks[d] == "Dflt" ? "" : a.sTracks[d])) {
    const int nHandle = preChangeAudS(a.sTracks[d], guiGetGadgetText(gWQF.lblTracks), nEditAudPtr,
                                      JIX_UNDO_ACTION_CHANGE, d, 0);
    const std::string sOld = a.sTracks[d];
    a.sTracks[d] = sNew;
    if (!a.sLogicalDev[d].empty()) moveLevelPointItemsToTracks(nEditAudPtr, a.sLogicalDev[d], sOld, sNew);
    postChangeAudS(nHandle, a.sTracks[d], nEditAudPtr, d);
  }
  WQF_setCurrentDevInfo(d, 1, 0, 0);
}

void WQF_setCboTracksEnabled(int nDevNo) {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const int nFirst = nDevNo < 0 ? 0 : nDevNo, nLast = nDevNo < 0 ? JIX_WQF_DEV_ROWS - 1 : nDevNo;
  for (int d = nFirst; d <= nLast && validRow(d); d++) {
    const int c = gWQF.cboLogicalDevF[d];
    const bool bOn = a.nFileState == 1 && gnCurrAudioDriver == kOutsideAudioServer && getEnabled(c) &&
                     !trimBlanks(guiGetGadgetText(c)).empty() && !a.sFileName.empty() && a.nFileChannels > 0;
    setEnabled(gWQF.cboTracks[d], bOn ? 1 : 0);
  }
}

// ---- The preview's hold on the panel: the progress slider it starts from
// and moves, the typing mark of the position field, a row's level slider.

int wqfPositionSliderValue() { return bQFCreated && gWQF.sldProgress > 0 ? Sld_GetValue(gWQF.sldProgress) : -1; }
int wqfPositionSliderMax() { return bQFCreated && gWQF.sldProgress > 0 ? Sld_GetMax(gWQF.sldProgress) : 0; }
void wqfSetPositionSlider(int nValue) {
  if (bQFCreated && gWQF.sldProgress > 0) Sld_SetValue(gWQF.sldProgress, nValue, 1);
}
bool wqfPositionTyping() { return rWQF.bEditingCurrPos; }
bool wqfPositionSliderHeld() {
  return bQFCreated && gWQF.sldProgress > 0 && gWQF.sldProgress < static_cast<int>(aSldVars.size()) &&
         aSldVars[static_cast<size_t>(gWQF.sldProgress)].bDragging;
}
int wqfLevelSlider(int nDevNo) { return bQFCreated && validRow(nDevNo) ? gWQF.sldLevel[nDevNo] : 0; }
