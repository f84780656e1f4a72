// The level change panel's test: the target played from the chosen position
// at its before-change (or required) levels, the change run on it by the
// show's own engine, the test's end when the change and five seconds more
// have run or the target has ended, the transport buttons and the controls
// the test locks, and the panel following what plays.
#include <algorithm>
#include <array>
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/LiveInputs.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQL.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQL_DEVS;

bool shownL() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeL && bQLCreated; }
bool validItem(int k) { return k > 0 && k < static_cast<int>(aAud.size()); }
bool running(int n) { return n >= JIX_CUE_STATE_FADING_IN && n <= JIX_CUE_STATE_FADING_OUT; }
bool idle(int n) { return n < JIX_CUE_STATE_COUNTDOWN_TO_START || n >= JIX_CUE_STATE_PL_READY; }
bool listTarget(const tySub& L) { return L.bLCTargetIsA || L.bLCTargetIsP; }
bool required() { return grEditorOptions.bLCPlayAtReqdLvlAndPan; }

float clampGain(float f) {
  if (f < 0.0f) return 0.0f;
  return std::min(f, gfMaxLevel);
}

// A relative change reads as the show plays it: the number its text starts
// with, so that an emptied field is no change.
float raisedBy(float fLevel, const std::string& sChange) {
  return clampGain(dbSingleToLevel(levelToDBSingle(fLevel) + static_cast<float>(dbTextValue(sChange))));
}

// The target's own level of device d: a video's or playlist's is its
// sub-cue's, which its items play at their relative levels.
float ownLevel(const tySub& L, const tyAud& a, int d) {
  return listTarget(L) ? aSub[L.nLCSubPtr].fPLMastBVLevel[d] : a.fBVLevel[d];
}

// The level device d of the target starts the test at (for a video or
// playlist, the sub-cue's; the caller takes the item's share of it).
float startLevel(const tySub& L, const tyAud& a, int d, bool bLate) {
  const bool bRel = L.nLCAbsRel == 1;
  if (required()) {
    if (!bRel) return L.fLCReqdLevel[d];
    return raisedBy(bLate ? L.fLCInitBVLevel[d] : ownLevel(L, a, d), L.sLCReqdDBLevel[d]);
  }
  if (bLate || a.nFadeInTime < 1) return L.fLCInitBVLevel[d];
  return 0.0f;
}

// Whether the target's sub-cue level of device d plays: a video's sound is
// on its first device, a playlist's on each device it names. A video's
// first item may be a still, which has no sound of its own.
bool listDevice(const tySub& L, int d) {
  if (L.bLCTargetIsA) return d == 0;
  return L.bLCTargetIsP && !aSub[L.nLCSubPtr].sPLLogicalDev[d].empty();
}

// The state the target's test shows: a playlist's or video's own (its first
// item may have ended while a later one plays), else its item's.
int targetState(const tySub& L) {
  if (listTarget(L) && L.nLCSubPtr > 0) return aSub[L.nLCSubPtr].nSubState;
  return validItem(L.nLCAudPtr) ? aAud[L.nLCAudPtr].nAudState : JIX_CUE_STATE_NOT_LOADED;
}

void setTextIfChanged(int nGadget, const std::string& sText) {
  if (guiGetGadgetText(nGadget) != sText) guiSetGadgetText(nGadget, sText);
}

bool held(int nSlider) {
  return nSlider > 0 && nSlider < static_cast<int>(aSldVars.size()) && aSldVars[static_cast<size_t>(nSlider)].bMouseDown;
}

void setButtons(bool bRewind, bool bPlayShown, bool bPlay, bool bPause, bool bStop, bool bTest) {
  setVisible(gWQL.btnLCPlay, bPlayShown ? 1 : 0);
  setVisible(gWQL.btnLCPause, bPlayShown ? 0 : 1);
  setEnabled(gWQL.btnLCRewind, bRewind ? 1 : 0);
  setEnabled(gWQL.btnLCPlay, bPlay ? 1 : 0);
  setEnabled(gWQL.btnLCPause, bPause ? 1 : 0);
  setEnabled(gWQL.btnLCStop, bStop ? 1 : 0);
  setEnabled(gWQL.cmdTestLevelChange, bTest ? 1 : 0);
}

// Once the target no longer plays, the rows a test moved show the change's
// own required level and pan again.
void showRequiredRows(const tySub& L, const tyAud& a) {
  for (int d = 0; d < kRows; d++) {
    if (!L.bLCInclude[d] || a.sLogicalDev[d].empty()) continue;
    if (L.nLCAbsRel == 0) {
      const int nLevel = levelToSliderValue(L.fLCReqdLevel[d], L.fLCTrimFactor[d]);
      if (Sld_GetValue(gWQL.sldLCLevel[d]) != nLevel) Sld_SetValue(gWQL.sldLCLevel[d], nLevel, 1);
      if (!editorFieldBeingTyped(gWQL.txtLCDBLevel[d]))
        setTextIfChanged(gWQL.txtLCDBLevel[d], WQL_absLevelText(L.fLCReqdLevel[d]));
    }
    const int nPan = panToSliderValue(L.fLCReqdPan[d]);
    if (Sld_GetValue(gWQL.sldLCPan[d]) != nPan) Sld_SetValue(gWQL.sldLCPan[d], nPan, 1);
    if (!editorFieldBeingTyped(gWQL.txtLCPan[d]))
      setTextIfChanged(gWQL.txtLCPan[d], panToSliderValueString(L.fLCReqdPan[d]));
  }
}

}  // namespace

int WQL_heldItem() {
  const tySub& L = aSub[nEditSubPtr];
  if (listTarget(L) && L.nLCSubPtr > 0) {
    const int c = aSub[L.nLCSubPtr].nCurrPlayIndex;
    if (validItem(c) && aAud[c].nSubIndex == L.nLCSubPtr) return c;
  }
  return L.nLCAudPtr;
}

int WQL_testItem() {
  const tySub& L = aSub[nEditSubPtr];
  if (listTarget(L) && L.nLCSubPtr > 0 && aSub[L.nLCSubPtr].nFirstPlayIndex > 0) return aSub[L.nLCSubPtr].nFirstPlayIndex;
  return L.nLCAudPtr;
}

void editPlayLCCue() {
  if (!shownL() || !valCue(1)) return;
  gnWEDLastCueOrSubState = gnWEDLastAudState = 99;
  tySub& L = aSub[nEditSubPtr];
  if (L.nLCSubPtr <= 0) return;
  tySub& t = aSub[L.nLCSubPtr];
  L.nLCAudPtr = WQL_testItem();
  const int k = L.nLCAudPtr;
  if (!validItem(k)) return;
  closeSub(L.nLCSubPtr, false, false, true);
  tyAud& a = aAud[k];
  const bool bLive = a.bAudTypeI;
  if (bLive) {
    openInputChannels(k);
  } else {
    setIgnoreDevInds(k, true);
    openMediaFile(k, 0, -1, 0, false, false);
    setSyncPChanListForAud(k);
    if (a.nFileState != 1) return;
    reposAuds(k, a.nAbsStartAt + L.nLCStartAt, 0, 0, -1);
    a.nStopReposAt = a.nAbsStartAt + L.nLCStartAt;
    a.bRepositionedWhileStopped = L.nLCStartAt > 0;
  }
  const bool bLate = !bLive && (L.nLCStartAt > 0 || sLCTargetType == "L");
  std::array<float, kRows> aListLevel{};
  std::array<float, kRows> aStartLevel{};
  std::array<float, kRows> aStartPan{};
  for (int d = 0; d < kRows; d++) {
    if (a.sLogicalDev[d].empty() && !listDevice(L, d)) continue;
    float fLevel = aListLevel[d] = startLevel(L, a, d, bLate);
    if (listTarget(L)) fLevel *= a.fRelLevel / 100.0f;
    const float fPan = required() ? L.fLCReqdPan[d] : L.fLCInitPan[d];
    aStartPan[d] = fPan;
    if (a.sLogicalDev[d].empty()) continue;
    a.fCurrLevel[d] = a.fBaseLevel[d] = fLevel;
    a.fCurrPan[d] = a.fBasePan[d] = fPan;
    aStartLevel[d] = fLevel;
    setLevelsAny(k, d, fLevel, fPan, -1, 0);
  }
  playSub(L.nLCSubPtr, 0, 0, 1, -1, -1, -1, 0, -1);
  // A late start or one at the required levels has no fade-in of its own.
  // The start has set the item's own levels, turned the level points back
  // on and begun its own fade-in (the library's slide of a linear one): all
  // give way to the levels set above, which hold from the first sample.
  // A list's start has put back its own level, which its later files would
  // start at: the whole list is at the level the test starts it at.
  const bool bHoldLevels = bLate || required();
  a.bLvlPtRunSuspended = bHoldLevels;
  if (bHoldLevels) {
    for (int d = 0; d < kRows; d++) {
      if (listDevice(L, d)) setListLevelNow(L.nLCSubPtr, d, aListLevel[d], aStartPan[d]);
      if (a.sLogicalDev[d].empty()) continue;
      a.fCurrLevel[d] = a.fBaseLevel[d] = aStartLevel[d];
      a.fCurrPan[d] = a.fBasePan[d] = aStartPan[d];
      setLevelsAny(k, d, aStartLevel[d], aStartPan[d], -1, 0);
    }
  }
  if (a.nAudState == JIX_CUE_STATE_FADING_IN && bHoldLevels) {
    a.nAudState = JIX_CUE_STATE_PLAYING;
    setCueState(t.nCueIndex, 0, 0, 0);
  }
  L.nSubState = JIX_CUE_STATE_READY;
  L.bLCEditorPreview = false;
  L.bLCTestActive = false;
  L.bLCTestStopDue = false;
  for (int d = 0; d < kRows; d++) {
    L.bLCDevInEffect[d] = L.bLCInclude[d];
    if (L.bLCInclude[d]) L.nLCTimePlayed[d] = 0;
  }
  L.nLCMaxTimePlayed = 0;
  setEnabled(gWQL.btnLCRewind, bLive ? 0 : 1);
  for (int g : {gWQL.btnLCPlay, gWQL.btnLCPause, gWQL.btnLCStop, gWQL.cmdTestLevelChange}) setEnabled(g, 1);
}

void editPlayLevelChange() {
  if (!shownL()) return;
  tySub& L = aSub[nEditSubPtr];
  if (L.nLCSubPtr <= 0 || !validItem(L.nLCAudPtr)) return;
  startEditorLevelChangeTest(nEditSubPtr);
  setCueState(nEditCuePtr, 0, 0, 0);
  const int g = gWQL.sldLCProgress;
  Sld_Let_max(g, L.nLCMaxTime > 0 ? L.nLCMaxTime : 1000);
  tyAud& a = aAud[L.nLCAudPtr];
  if (a.nAudState == JIX_CUE_STATE_FADING_IN) {
    a.nAudState = JIX_CUE_STATE_PLAYING;
    setCueState(aSub[L.nLCSubPtr].nCueIndex, 0, 0, 0);
  }
  editSetDisplayButtonsL();
}

// A test ends the target of its own level change: the editor may show
// another by then, whose target the operator may be playing.
void editStopLCSub(int pSubPtr) {
  const int j = pSubPtr >= 0 ? pSubPtr : nEditSubPtr;
  if (j <= 0 || j >= static_cast<int>(aSub.size()) || !aSub[j].bSubTypeL) return;
  tySub& L = aSub[j];
  if (!validItem(L.nLCAudPtr)) return;
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    // The request carries no parameters: the change keeps the mark.
    L.bLCTestStopDue = true;
    samAddRequest("editStopLCSub", JIX_SAM_STOP_LC_SUB);
    return;
  }
  L.bLCTestStopDue = false;
  const int k = L.nLCAudPtr;
  stopAudChannels(k, 1, 0, 0, -1, 0);
  if (bQLCreated && j == nEditSubPtr) setEnabled(gWQL.btnLCPause, 0);
  if (L.nLCSubPtr > 0) {
    const tySub& t = aSub[L.nLCSubPtr];
    for (int m = t.nFirstPlayIndex > 0 ? t.nFirstPlayIndex : t.nFirstAudIndex; validItem(m);
         m = t.nFirstPlayIndex > 0 ? aAud[m].nNextPlayIndex : aAud[m].nNextAudIndex)
      endOfAud(m, JIX_CUE_STATE_COMPLETED);
  }
  if (!aAud[k].bAudTypeI) reposAuds(k, aAud[k].nAbsStartAt, 0, 0, -1);
  setCueState(aAud[k].nCueIndex, 0, 0, 0);
  editUpdateDisplay(1);
}

void editStopDueLCSubs() {
  for (int j = 1; j <= gnLastSub; j++)
    if (aSub[j].bLCTestStopDue) editStopLCSub(j);
}

void editSetDisplayButtonsL() {
  assertThreadProc(JIX_THREAD_MAIN, "editSetDisplayButtonsL");
  if (!shownL()) return;
  const tySub& L = aSub[nEditSubPtr];
  const bool bItemTarget = (L.bLCTargetIsF || L.bLCTargetIsI || L.bLCTargetIsA) && validItem(L.nLCAudPtr);
  const bool bTarget = L.nLCSubPtr > 0 && (bItemTarget || L.bLCTargetIsP);
  const int n = bTarget ? targetState(L) : JIX_CUE_STATE_NOT_LOADED;
  const bool bLive = bItemTarget && aAud[L.nLCAudPtr].bAudTypeI;
  const bool bRewind = L.bLCTargetIsP || !bLive;
  const bool bTest = L.nSubState <= JIX_CUE_STATE_READY && !required();
  if (!bTarget) setButtons(false, true, false, false, false, false);
  else if (idle(n)) setButtons(false, true, true, false, false, false);
  else if (n == JIX_CUE_STATE_PAUSED) setButtons(bRewind, true, true, false, true, bTest);
  else setButtons(bRewind, false, false, true, true, bTest);
  bool bDiffers = false;
  for (int d = 0; d < kRows && bTarget; d++) {
    if (!L.bLCInclude[d]) continue;
    const bool bLevel = L.nLCAbsRel == 1 ? L.fLCReqdLevel[d] != 1.0f : L.fLCReqdLevel[d] != L.fLCInitBVLevel[d];
    bDiffers = bDiffers || bLevel || L.fLCReqdPan[d] != L.fLCInitPan[d];
  }
  setEnabled(gWQL.cmdLCReset, bDiffers ? 1 : 0);
  const int bFree = bTarget && running(n) ? 0 : 1;
  setEnabled(gWQL.cboLCCue, bFree);
  for (int d = 0; d < kRows; d++) setOwnEnabled(gWQL.chkLCInclude[d], bFree && getVisible(gWQL.chkLCInclude[d]));
  setOwnEnabled(gWQL.chkPlayAtReqdLvlAndPan, bFree);
}

void WQL_transportBtnClick(int nCode) {
  if (!shownL()) return;
  tySub& L = aSub[nEditSubPtr];
  const int k = WQL_heldItem();
  switch (nCode) {
    case 16385:
      gbTransportClicked = true;
      if (validItem(k)) restartAud(k, 0);
      break;
    case 16386:
      if (!WQL_checkLCStartAt()) break;
      gbTransportClicked = true;
      if (L.nLCSubPtr > 0 && aSub[L.nLCSubPtr].nSubState == JIX_CUE_STATE_PAUSED && validItem(k)) {
        resumeAud(k, 0);
      } else {
        WQL_clearManualOverrides();
        editPlayLCCue();
        WQL_displayDBActualLevelsIfReqd();
      }
      samAddRequest("WQL_transportBtnClick", JIX_SAM_BUILD_DEV_CHANNEL_LIST);
      break;
    case 16387:
      gbTransportClicked = true;
      if (validItem(k)) {
        if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED) resumeAud(k, 0);
        else pauseAud(k, 0);
      }
      break;
    case 16390:
      gbTransportClicked = true;
      editStopLCSub();
      break;
    default: break;
  }
  editSetDisplayButtonsL();
  guiSetActiveGadget(gWQL.txtDummy);
}

void editUpdateDisplayL() {
  if (!shownL()) return;
  const tySub& L = aSub[nEditSubPtr];
  if (!validItem(L.nLCAudPtr) || L.nLCSubPtr <= 0) return;
  const tyAud& a = aAud[L.nLCAudPtr];
  const int nTarget = targetState(L);
  const bool bChanged = nTarget != gnWEDLastAudState || L.nSubState != gnWEDLastCueOrSubState;
  gnWEDLastAudState = nTarget;
  gnWEDLastCueOrSubState = L.nSubState;
  std::string sTarget = decodeCueStateL(nTarget);
  if (L.nSubState == JIX_CUE_STATE_COMPLETED && running(aSub[L.nLCSubPtr].nSubState)) sTarget = Lang("WQL", "cont5secs");
  setTextIfChanged(gWQL.lblLCLCStatus, sTarget);
  std::string sInfo;
  if (a.nFadeInTime > 0 && (L.nLCStartAt > 0 || sLCTargetType == "L")) sInfo += "  " + Lang("WQL", "FadeInIgnored");
  if (a.nFadeOutTime > 0) sInfo += "  " + Lang("WQL", "FadeOutIgnored");
  setTextIfChanged(gWQL.lblLCLCInfo, trimBlanks(sInfo));
  setTextIfChanged(gWQL.lblLCStatus, L.nSubState == 0 ? "" : decodeCueStateL(L.nSubState));
  const int g = gWQL.sldLCProgress;
  const int nPos = L.nSubState == JIX_CUE_STATE_COMPLETED ? 0 : std::clamp(L.nLCMaxTimePlayed, 0, Sld_GetMax(g));
  if (Sld_GetValue(g) != nPos) Sld_SetValue(g, nPos, 1);
  // The items of a video or playlist target play the sub-cue's level at
  // their own relative level: the rows show the sub-cue's level, which is
  // what the change moves. They follow the file that plays, which for a
  // list may be a later one than the first.
  const tyAud& p = aAud[WQL_heldItem()];
  const float fToSubLevel = listTarget(L) && p.fRelLevel > 0.0f ? 100.0f / p.fRelLevel : 1.0f;
  // The rows follow the live level and pan, except where the operator has set one.
  if (running(p.nAudState) && L.nSubState == JIX_CUE_STATE_CHANGING_LEVEL)
    for (int d = 0; d < kRows; d++) {
      if (!L.bLCInclude[d] || p.sLogicalDev[d].empty()) continue;
      if (!rWQL.bLevelOverride[d] && L.nLCAbsRel == 0 && !held(gWQL.sldLCLevel[d])) {
        const float fLevel = p.fCurrLevel[d] * fToSubLevel;
        const int nLevel = levelToSliderValue(fLevel, WQL_trimFactor(d));
        if (Sld_GetValue(gWQL.sldLCLevel[d]) != nLevel) Sld_SetValue(gWQL.sldLCLevel[d], nLevel, 1);
        if (!editorFieldBeingTyped(gWQL.txtLCDBLevel[d]))
          setTextIfChanged(gWQL.txtLCDBLevel[d], WQL_absLevelText(fLevel));
      }
      if (!rWQL.bPanOverride[d] && !held(gWQL.sldLCPan[d])) {
        const int nPan = panToSliderValue(p.fCurrPan[d]);
        if (Sld_GetValue(gWQL.sldLCPan[d]) != nPan) Sld_SetValue(gWQL.sldLCPan[d], nPan, 1);
        if (!editorFieldBeingTyped(gWQL.txtLCPan[d]))
          setTextIfChanged(gWQL.txtLCPan[d], panToSliderValueString(p.fCurrPan[d]));
      }
    }
  if (bChanged && !running(p.nAudState)) showRequiredRows(L, a);
  if (bChanged) editSetDisplayButtonsL();
}
