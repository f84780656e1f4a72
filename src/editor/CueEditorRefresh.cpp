// The editor's display refresh while a preview runs: the shown panel's
// position sliders, levels, state text and transport buttons follow the
// edited sub-cue on every control-thread pass. A gadget is written only when
// what it shows differs, and the state text and buttons only when the state
// changed, so a refresh with nothing new touches no control.
#include <algorithm>
#include <string>

#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "editor/fmEditQF.h"
#include "editor/fmEditQI.h"
#include "editor/fmEditQL.h"
#include "editor/fmEditQM.h"
#include "editor/fmEditQP.h"
#include "graph/Graph2.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "playback/PlayOrder.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"
#include "windows/SubPanels.h"

namespace {

bool active(int nState) { return nState >= JIX_CUE_STATE_FIRST_ACTIVE && nState <= JIX_CUE_STATE_LAST_ACTIVE; }

void setTextIfChanged(int nGadget, const std::string& sText) {
  if (nGadget > 0 && guiIsGadget(nGadget) && guiGetGadgetText(nGadget) != sText) guiSetGadgetText(nGadget, sText);
}

// A progress slider moved to a position: to its maximum beyond it, left
// alone for a negative position or one already shown.
void followPosition(int nSlider, int nPos) {
  if (nSlider <= 0 || nPos < 0) return;
  nPos = std::min(nPos, Sld_GetMax(nSlider));
  if (Sld_GetValue(nSlider) != nPos) Sld_SetValue(nSlider, nPos, 1);
}

void toMaximum(int nSlider) {
  if (nSlider > 0 && Sld_GetValue(nSlider) != Sld_GetMax(nSlider)) Sld_SetValue(nSlider, Sld_GetMax(nSlider), 1);
}

// True once for each state the panel has not shown yet.
bool stateChanged(int nState) {
  if (nState == gnWEDLastCueOrSubState) return false;
  gnWEDLastCueOrSubState = nState;
  return true;
}

// The sub-cue's and the edited item's progress sliders of the video and
// image and the playlist panels, by the state that decides them. The item
// slider is left alone while the operator holds it. nSubMax is the end the
// sub-cue's slider is to have.
void followListSliders(int nState, int nSubSlider, int nItemSlider, bool bItemHeld, int nSubMax) {
  tySub& s = aSub[nEditSubPtr];
  if (nSubSlider > 0 && Sld_GetMax(nSubSlider) != nSubMax) Sld_Let_max(nSubSlider, nSubMax);
  if (nState >= JIX_CUE_STATE_READY && nState <= JIX_CUE_STATE_PL_READY) {
    calcPLPosition(nEditSubPtr);
    followPosition(nSubSlider, s.nPLPosition);
    if (!bItemHeld) followPosition(nItemSlider, aAud[nEditAudPtr].nRelFilePos);
  } else if (nState == JIX_CUE_STATE_COMPLETED) {
    toMaximum(nSubSlider);
    if (!bItemHeld) toMaximum(nItemSlider);
  } else if (nState == JIX_CUE_STATE_STANDBY || nState >= JIX_CUE_STATE_ERROR) {
    if (nSubSlider > 0 && Sld_GetValue(nSubSlider) != s.nPLPosition) Sld_SetValue(nSubSlider, s.nPLPosition, 1);
  }
}

// The list slider's end under the test mode: the highlighted item's length
// when the test plays that item only.
int testSliderMax() {
  return gnPLTestMode == 3 ? aAud[nEditAudPtr].nCueDuration : aSub[nEditSubPtr].nPLTestTime;
}

void refreshA() {
  if (nEditAudPtr <= 0 || !bQACreated) return;
  const int nState = aSub[nEditSubPtr].nSubState;
  // The show may start the sub-cue while the panel counts the test's total.
  followListSliders(nState, gWQA.sldTestProg, gWQA.sldFileProg, gbWQAProgressHeld,
                    listProgressMax(aSub[nEditSubPtr], testSliderMax()));
  if (stateChanged(nState)) WQA_SetTransportButtons();
}

void refreshP() {
  if (nEditAudPtr <= 0 || !bQPCreated) return;
  // "Highlighted file only" follows the file, the other modes the list.
  const int nState = gnPLTestMode == 3 ? aAud[nEditAudPtr].nAudState : aSub[nEditSubPtr].nSubState;
  // The show may start the list while the panel counts the test's total.
  followListSliders(nState, gWQP.sldTestProg, gWQP.sldFileProg, false,
                    listProgressMax(aSub[nEditSubPtr], testSliderMax()));
  // The panel writes the text itself when a row becomes current.
  setTextIfChanged(gWQP.lblPLInfo, decodeCueStateL(nState));
  if (stateChanged(nState)) editSetDisplayButtonsP();
}

void refreshI() {
  if (!wqi::editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const bool bActive = active(a.nAudState);
  // Idle, the rows are the panel's own; they are set back once as a preview ends.
  const bool bFollow = bActive || a.nAudState != gnWEDLastAudState;
  for (int d = 0; d < JIX_WQI_ROWS && bFollow; d++) {
    if (a.sLogicalDev[d].empty() || gWQI.sldLevel[d] <= 0 || (bActive && a.bIgnoreDev[d])) continue;
    const float fLevel = bActive ? a.fCurrLevel[d] : a.fBVLevel[d];
    // The text follows the slider, but not while the operator types in it:
    // what is typed is stored when the box is left.
    const int nValue = levelToSliderValue(fLevel, 1.0f);
    if (Sld_GetValue(gWQI.sldLevel[d]) == nValue) continue;
    Sld_SetValue(gWQI.sldLevel[d], nValue, 1);
    if (!editorFieldBeingTyped(gWQI.txtDBLevel[d])) setTextIfChanged(gWQI.txtDBLevel[d], levelToDBString(fLevel));
  }
  if (a.nAudState != gnWEDLastAudState) {
    gnWEDLastAudState = a.nAudState;
    setTextIfChanged(gWQI.lblInfo, decodeCueStateL(a.nAudState, 1));
    editSetDisplayButtonsI();
  }
}

void refreshM(int nForce) {
  const int k = midiFileItemOf(nEditSubPtr);
  if (k <= 0 || !bQMCreated) return;
  const tyAud& a = aAud[k];
  const int nPos = std::max(0, a.nRelFilePos);
  if (gWQM.sldProgress > 0 && (nForce || Sld_GetValue(gWQM.sldProgress) != nPos)) Sld_SetValue(gWQM.sldProgress, nPos, 1);
  if (a.nAudState != gnWEDLastAudState) {
    gnWEDLastAudState = a.nAudState;
    setTextIfChanged(gWQM.lblInfo, decodeCueStateL(a.nAudState));
    editSetDisplayButtonsM();
  }
}

// The audio-file panel's device rows follow the item's running level and pan
// while it plays, and go back to its stored ones when it stops; not while the
// rows show a level point's relative levels, nor for a device ignored in this
// run (it has no channel to follow).
void followLevelsF(const tyAud& a) {
  const bool bActive = active(a.nAudState);
  // Idle, the rows are the panel's own; they are set back once as a preview ends.
  if (rWQF.bLevelPointCurrent || (!bActive && a.nAudState == gnWEDLastAudState)) return;
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    if (a.sLogicalDev[d].empty() || gWQF.sldLevel[d] <= 0 || (bActive && a.bIgnoreDev[d])) continue;
    const float fLevel = bActive ? a.fCurrTotalLevel[d] : a.fBVLevel[d];
    const float fPan = bActive ? a.fCurrPan[d] : a.fPan[d];
    const int nLevel = levelToSliderValue(fLevel, a.fTrimFactor[d]);
    if (Sld_GetValue(gWQF.sldLevel[d]) != nLevel) {
      Sld_SetValue(gWQF.sldLevel[d], nLevel, 1);
      if (!editorFieldBeingTyped(gWQF.txtDBLevel[d]))
        setTextIfChanged(gWQF.txtDBLevel[d], levelToDBString(fLevel, false, true));
    }
    const int nPan = panToSliderValue(fPan);
    if (Sld_GetValue(gWQF.sldPan[d]) != nPan) {
      Sld_SetValue(gWQF.sldPan[d], nPan, 1);
      setEnabled(gWQF.btnCenter[d], nPan != panToSliderValue(0.0f) ? 1 : 0);
      if (!editorFieldBeingTyped(gWQF.txtPan[d])) setTextIfChanged(gWQF.txtPan[d], panToSliderValueString(fPan));
    }
  }
}

void refreshF(int nForce) {
  const int k = nEditAudPtr;
  if (k <= 0 || !bQFCreated || wqfPositionTyping()) return;
  const tyAud& a = aAud[k];
  int nPos = std::max(0, a.nRelFilePos);
  const int nMax = wqfPositionSliderMax();
  if (nMax > 0 && nPos > nMax) nPos = nMax;
  // The waveform's position line follows the slider; while the item plays it
  // is drawn at every refresh, which also scrolls a zoomed view along. A
  // slider the operator is dragging stays under the mouse.
  const bool bMoved = wqfPositionSliderValue() != nPos;
  if (nForce || (bMoved && !wqfPositionSliderHeld())) wqfSetPositionSlider(nPos);
  if (bMoved || nForce || active(a.nAudState)) drawPosSlice();
  followLevelsF(a);
  if (a.nAudState != gnWEDLastAudState) {
    gnWEDLastAudState = a.nAudState;
    setTextIfChanged(gWQF.lblInfo, decodeCueStateL(a.nAudState));
    editSetDisplayButtonsF();
  }
  setTextIfChanged(gWQF.lblOtherInfo, loadOtherInfoTextForAud(k, "", 0));
  setTextIfChanged(gWQF.txtCurrPos, timeToStringT(a.nAbsMin + nPos, a.nFileDuration));
}

}  // namespace

void showEditedLevelsOnPanels() {
  if (nEditCuePtr >= 1 && nEditCuePtr <= gnLastCue) markCueForPanels(aCue[nEditCuePtr], 1);
}

float idleStartLevel(const tyAud& a, int d) { return a.nFadeInTime > 0 ? 0.0f : a.fBVLevel[d]; }

void takeIdleStart(tyAud& a, int d) {
  a.fCurrLevel[d] = a.fCurrTotalLevel[d] = idleStartLevel(a, d);
  a.fCurrPan[d] = a.fPan[d];
}

void editUpdateDisplay(int nForce) {
  if (gbClosingDown) return;
  assertThreadProc(JIX_THREAD_MAIN, "editUpdateDisplay");
  gbTransportClicked = false;
  gbEditDisplayRefreshReqd = false;
  if (nEditSubPtr <= 0 || gnHeldShortcutFunction != 0 || !editorWindowExists()) return;
  // What the MIDI and control threads left, as the operator's own change.
  if (gsEditorSubType == "M") WQM_takeHandOver();
  gbInEditUpdateDisplay = true;
  const std::string& t = gsEditorSubType;
  if (t == "A") refreshA();
  else if (t == "F") refreshF(nForce);
  else if (t == "I") refreshI();
  else if (t == "L") editUpdateDisplayL();
  else if (t == "M") refreshM(nForce);
  else if (t == "P") refreshP();
  gbInEditUpdateDisplay = false;
}
