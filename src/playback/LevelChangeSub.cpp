// The level-change sub-cue: its start works out the new level of each
// device of its target, takes the devices over from older changes of the
// same target and starts the change; the status check carries it on, pass by
// pass, and ends it when every device has reached its time or the target has
// ended. An open audio file is moved by its stepped level change
// (applyAudFade) where the audio library cannot slide the curve whole.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/AudLevels.h"
#include "audio/Playlists.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "editor/EditorShared.h"
#include "mainwin/FileCommands.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

namespace {

constexpr int kDevs = 16;
// A change shorter than this is slid whole by the audio library.
constexpr int kShortestSteppedChange = 75;
// An editor preview stops itself this long after its longest device time.
constexpr int kPreviewOverrun = 5000;
// Name the slides in the library's log lines.
constexpr int kSlideLevelAndPan = 200001, kSlidePanOnly = 200002, kStepSlide = 1100;

// Whether a target that was playing when the change began has ended: a
// stopped sub-cue of a hotkey, external, callable or non-linear cue is back
// at rest (ready or not loaded) rather than completed, and the change must
// not go on to move it when it is played again.
bool hasEnded(int n) { return n >= JIX_CUE_STATE_STANDBY || n <= JIX_CUE_STATE_READY; }
int32_t low32(int64_t q) { return static_cast<int32_t>(q); }

// A level change that finishes by itself: NOT_LOADED in a non-linear cue,
// READY in a cue that fires again (hotkey, outside command, call), else
// COMPLETED.
int endStateOf(const tySub& s) {
  if (aCue[s.nCueIndex].bNonLinearCue) return JIX_CUE_STATE_NOT_LOADED;
  if (s.bHotkey || s.bExtAct || s.bCallable) return JIX_CUE_STATE_READY;
  return JIX_CUE_STATE_COMPLETED;
}

float boundLevel(float fLevel) {
  if (fLevel < JIX_SILENCE_LEVEL) return 0.0f;
  return std::min(fLevel, gfMaxBVLevel);
}

// The dB change at the head of a relative level ("+6", "-3.5", "-3,5"): a
// level plays as it reads, its fraction too.
float relativeDB(const std::string& sLevel) { return static_cast<float>(dbTextValue(sLevel)); }

float newLevelFor(const tySub& s, int d, float fCurrent) {
  if (s.nLCAbsRel == 0) return s.fLCReqdLevel[d];
  return boundLevel(dbSingleToLevel(levelToDBSingle(fCurrent) + relativeDB(s.sLCReqdDBLevel[d])));
}

float itemPan(const tyAud& a, int d) { return a.bDSPPan[d] ? a.fDSPPan[d] : a.fCurrPan[d]; }
float itemLevel(const tyAud& a, int d) { return a.bAudTypeI ? a.fCurrLevel[d] : a.fCurrTotalLevel[d]; }

// Whether the audio library slides device d's level along the change by
// itself: a linear (or server-only exponential) curve, or a very short change.
bool librarySlidesLevel(const tySub& s, const tyAud& a, int d) {
  if (!gbUseBASS || a.nChannel[d] == 0 || a.bDSPPan[d]) return false;
  return s.nLCType == JIX_FADE_LIN || s.nLCType == JIX_FADE_EXP || s.nLCTime[d] < kShortestSteppedChange;
}

// A loop cross-fade shares the item's level out between its two passes by
// the time it has left, and a slide made during it is cut to that time: a
// change started in it is stepped instead, each step sharing the level out
// as the cross-fade then stands, and the steps go on after it.
bool inLoopCrossFade(const tyAud& a, int d) { return a.bInLoopXFade && a.nAltChannel[d] != 0; }

// Whether the status check steps device d's level itself: with the audio
// library every curve it does not slide, and a device the item's stepped run
// still carries though its curve is one the library slides; the audio server
// runs the others.
bool stepsLevel(const tySub& s, const tyAud& a, int d) {
  if (a.bDSPPan[d]) return true;
  if (gbUseBASS) return !librarySlidesLevel(s, a, d) || (a.bAudFadeActive && !a.bAudFadeDevDone[d]);
  return s.nLCType == JIX_FADE_STD || s.nLCType == JIX_FADE_LOG;
}

// ---- The start.

// The item's stepped level change from now: the included devices start from
// where they are; a device still moving under an earlier change goes on from
// where that change has got it to, over what is left of its time.
void setUpItemRun(int pSubPtr, int k) {
  const tySub& s = aSub[pSubPtr];
  tyAud& a = aAud[k];
  const int64_t qNow = gqTimeNow.load();
  const bool bWasRunning = a.bAudFadeActive;
  a.bAudFadeActive = false;
  for (int d = 0; d < kDevs; ++d) {
    if (s.bLCInclude[d]) continue;
    // A device no change drives is left where it plays: the step would take
    // it to whatever target an earlier run left in its slot.
    if (!bWasRunning || a.bAudFadeDevDone[d]) {
      a.bAudFadeDevDone[d] = true;
      continue;
    }
    const int e = std::max(low32(qNow - a.qAudFadeStart), 0);
    a.fAudFadeStartLevel[d] = calcLevel(a.nAudFadeType, a.nAudFadeTime[d], e, a.fAudFadeStartLevel[d],
                                        a.fAudFadeTargetLevel[d], 1.0f);
    if (a.fAudFadeTargetPan[d] != JIX_PAN_UNCHANGED)
      a.fAudFadeStartPan[d] = calcPan(a.nAudFadeTime[d], e, a.fAudFadeStartPan[d], a.fAudFadeTargetPan[d]);
    a.nAudFadeTime[d] = std::max(a.nAudFadeTime[d] - e, 0);
  }
  a.nAudFadeType = s.nLCType;
  a.qAudFadeStart = qNow;
  for (int d = 0; d < kDevs; ++d) {
    if (!s.bLCInclude[d]) continue;
    if (a.sLogicalDev[d].empty()) {
      a.bAudFadeDevDone[d] = true;
      continue;
    }
    a.fAudFadeStartLevel[d] = s.fLCStartLevel[d];
    a.fAudFadeStartPan[d] = s.fLCStartPan[d];
    a.fAudFadeTargetLevel[d] = s.fLCNewLevel[d];
    a.fAudFadeTargetPan[d] = s.fLCReqdPan[d];
    a.nAudFadeTime[d] = s.nLCTime[d];
    a.bAudFadeDevDone[d] = false;
    // The level points leave the device to the change.
    a.aLvlPtRun[d].bLvlPtOverridden = true;
  }
  a.qAudFadeNextStep = qNow;
  a.bAudFadeActive = true;
}

// The start levels and pans, and the levels to reach.
void workOutLevels(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  const int k = s.nLCAudPtr;
  const bool bItem = (s.bLCTargetIsF || s.bLCTargetIsI) && validAud(k);
  if (bItem && s.bLCTargetIsF && gbUseBASS && aAud[k].nSourceChannel) getChannelAttributes(k);
  const tySub* t = validSub(s.nLCSubPtr) ? &aSub[s.nLCSubPtr] : nullptr;
  for (int d = 0; d < kDevs; ++d) {
    if (!s.bLCInclude[d]) continue;
    if (bItem) {
      s.fLCStartLevel[d] = itemLevel(aAud[k], d);
      s.fLCStartPan[d] = itemPan(aAud[k], d);
    } else if (t) {
      s.fLCStartLevel[d] = t->fPLCurrBVLevel[d];
      s.fLCStartPan[d] = t->fPLCurrPan[d];
    }
    s.fLCNewLevel[d] = newLevelFor(s, d, s.fLCStartLevel[d]);
  }
  // Only a sounding item is stepped; one that is not playing keeps the new
  // levels for when it plays again.
  if (bItem && s.bLCTargetIsF && aAud[k].nSourceChannel && isActiveState(aAud[k].nAudState)) setUpItemRun(pSubPtr, k);
  if ((s.bLCTargetIsA || s.bLCTargetIsP) && t) aSub[s.nLCSubPtr].nLCSubPtrActing = pSubPtr;
}

// The target item keeps the levels and pans the change sets (a wake from
// hibernation uses them); the operator's own moves are forgotten.
void markItemLevels(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  tyAud& a = aAud[s.nLCAudPtr];
  for (int d = 0; d < kDevs; ++d) {
    if (!s.bLCInclude[d]) continue;
    a.bLevelAdjusted[d] = false;
    a.bLCLevelSet[d] = true;
    a.fLCTargetLevel[d] = s.fLCNewLevel[d];
    a.bLCPanSet[d] = true;
    a.fLCTargetPan[d] = s.fLCReqdPan[d];
    a.bPanAdjusted[d] = false;
  }
  a.bLevelSetByLC = true;
  a.nLevelSetByLCSubPtr = pSubPtr;
  // The level keys' next nudge starts from the level this change sets, not
  // from the base an earlier nudge took.
  a.bPlayingLevelAdjusted = false;
  const int c = s.nLCCuePtr;
  if (c >= 1 && inSaveSettings(c)) {
    removeFromSaveSettings(c);
    setSaveSettings();
  }
}

void endAndDeriveCue(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  endOfSub(pSubPtr, endStateOf(s));
  setCueState(s.nCueIndex, 0, 0, 0);
}

// Older level changes of the same target give up the devices this one
// includes; one left with none ends.
void supersedeOlderChanges(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  const bool bItemTarget = s.bLCTargetIsF || s.bLCTargetIsI;
  for (int c = 1; c <= s.nCueIndex && c <= gnLastCue; ++c) {
    for (int n = aCue[c].nFirstSubIndex; n > 0; n = aSub[n].nNextSubIndex) {
      tySub& o = aSub[n];
      if (n == pSubPtr || !o.bExists || !o.bSubTypeL) continue;
      if (c == s.nCueIndex && o.nSubNo >= s.nSubNo) continue;
      if (bItemTarget ? o.nLCAudPtr != s.nLCAudPtr : o.nLCSubPtr != s.nLCSubPtr) continue;
      bool bLeft = false;
      for (int d = 0; d < kDevs; ++d) {
        if (s.bLCInclude[d]) o.bLCDevInEffect[d] = false;
        bLeft = bLeft || o.bLCDevInEffect[d];
      }
      if (bLeft || o.nSubState < JIX_CUE_STATE_BUFFERING || o.nSubState > JIX_CUE_STATE_STANDBY) continue;
      endAndDeriveCue(n);
      if (aCue[c].nCueState == JIX_CUE_STATE_COMPLETED) {
        closeCue(c, false, false);
        updateGrid(c);
        gnCallOpenNextCues = 1;
      }
    }
  }
}

bool targetPlaying(const tySub& s) {
  if (s.bLCTargetIsA || s.bLCTargetIsP) return validSub(s.nLCSubPtr) && isActiveState(aSub[s.nLCSubPtr].nSubState);
  if (s.bLCTargetIsF || s.bLCTargetIsI) return validAud(s.nLCAudPtr) && isActiveState(aAud[s.nLCAudPtr].nAudState);
  return false;
}

// The audio server's gain commands of one device of an audio file.
void addSMSFilePhrases(int pSubPtr, int d, std::string& sCmd) {
  const tySub& s = aSub[pSubPtr];
  const tyAud& a = aAud[s.nLCAudPtr];
  const std::string& sX1 = a.sPXChanLeft[d];
  if (sX1.empty()) return;
  const std::string sGains =
      setLevelsForSMSOutputDev(s.nLCAudPtr, d, s.fLCNewLevel[d], s.fLCReqdPan[d], s.nLCTime[d], s.nLCType, -1);
  sCmd += smsChanPart(sX1, a.sPXChanRight[d], s.fLCReqdPan[d], smsGainText(sGains, 1), smsGainText(sGains, 2));
}

// The audio server's gain commands of one device of a live input, input by
// input, with the follow-up gains to send when the change has run.
void addSMSInputPhrases(int pSubPtr, int d, std::string& sCmd, std::string& sFollowUp) {
  const tySub& s = aSub[pSubPtr];
  const tyAud& a = aAud[s.nLCAudPtr];
  if (a.bIgnoreDev[d]) return;
  for (int o = std::max(a.nFirstInputDev, 0); o <= a.nLastInputDev && o < kDevs; ++o) {
    if (a.bInputOff[o]) continue;
    const tyInputXChans x = inputXChansForDev(s.nLCAudPtr, o, d);
    if (x.sLeft.empty()) continue;
    const std::string sGains =
        setLevelsForSMSOutputDev(s.nLCAudPtr, d, s.fLCNewLevel[d], s.fLCReqdPan[d], s.nLCTime[d], s.nLCType, o);
    const float fPan = s.fLCReqdPan[d];
    sCmd += smsChanPart(x.sLeft, x.sRight, fPan, smsGainText(sGains, 1), smsGainText(sGains, 2));
    if (!smsGainText(sGains, 3).empty())
      sFollowUp += smsChanPart(x.sLeft, x.sRight, fPan, smsGainText(sGains, 3), smsGainText(sGains, 4));
  }
}

// Starts the change on a playing target.
void startChange(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  std::string sCmd, sFollowUp;
  // A playlist's or a video's level is stepped by the status check whatever
  // the curve, never slid by the audio library: its items come and go (and
  // are paused) during the change, each taking its share of the sub-cue's
  // level as it stands.
  if (s.bLCTargetIsA && validSub(s.nLCSubPtr)) {
    // A video's audio has one device. The change moves the sub-cue's level,
    // which its items play scaled by their relative levels (and the first
    // item may no longer be the one playing): it starts from that level.
    s.fLCStartLevel[0] = aSub[s.nLCSubPtr].fPLCurrBVLevel[0];
    s.fLCStartPan[0] = aSub[s.nLCSubPtr].fPLCurrPan[0];
  } else if (s.bLCTargetIsF && validAud(s.nLCAudPtr)) {
    tyAud& a = aAud[s.nLCAudPtr];
    for (int d = 0; d < kDevs; ++d) {
      if (!s.bLCDevInEffect[d]) continue;
      if (gbUseBASS && a.nChannel[d]) {
        if (librarySlidesLevel(s, a, d) && !inLoopCrossFade(a, d)) {
          slideChannelAttributes(s.nLCAudPtr, d, s.fLCNewLevel[d], s.fLCReqdPan[d], s.nLCTime[d], kSlideLevelAndPan);
          // The stepped change leaves this device to the library's slide.
          a.bAudFadeDevDone[d] = true;
        } else {
          slideChannelAttributes(s.nLCAudPtr, d, JIX_LEVEL_UNCHANGED, s.fLCReqdPan[d], s.nLCTime[d], kSlidePanOnly);
        }
      } else if (gbUseSMS) {
        addSMSFilePhrases(pSubPtr, d, sCmd);
        // The server runs the change: the level points leave the device to
        // it from this pass on, before the item's own check can send them.
        a.aLvlPtRun[d].bLvlPtOverridden = true;
      }
    }
  } else if (s.bLCTargetIsI && validAud(s.nLCAudPtr) && gbUseSMS) {
    for (int d = 0; d < kDevs; ++d)
      if (s.bLCDevInEffect[d]) addSMSInputPhrases(pSubPtr, d, sCmd, sFollowUp);
  }
  if (!gbUseSMS) return;
  s.sLCSMSFollowUp = trimBlanks(sFollowUp);
  std::string sText = sCmd;
  replaceAllText(sText, "  ", " ");
  sText = trimBlanks(sText);
  if (!sText.empty()) sendSMSCommandProc("set " + sText, 1, buildSubProcName("playSubTypeL", pSubPtr), 0);
}

// ---- The status check.

// The time the change has run on device d, within its time.
int elapsedOn(tySub& s, int d) {
  const int32_t n =
      s.bTimeSubStartedSet ? low32(gqTimeNow.load() - s.qTimeSubStarted - s.nSubTotalTimeOnPause) : -s.nSubTotalTimeOnPause;
  s.nLCTimePlayed[d] = std::clamp(n, 0, std::max(s.nLCTime[d], 0));
  s.nLCMaxTimePlayed = std::max(s.nLCMaxTimePlayed, s.nLCTimePlayed[d]);
  return s.nLCTimePlayed[d];
}

bool reached(const tySub& s, int d) { return s.nLCTimePlayed[d] >= s.nLCTime[d]; }

// The level and pan due on device d now.
void dueOn(const tySub& s, int d, float fTrim, float& fLevel, float& fPan) {
  if (s.nLCTimePlayed[d] < s.nLCTime[d]) {
    fLevel = calcLevel(s.nLCType, s.nLCTime[d], s.nLCTimePlayed[d], s.fLCStartLevel[d], s.fLCNewLevel[d], fTrim);
    fPan = calcPan(s.nLCTime[d], s.nLCTimePlayed[d], s.fLCStartPan[d], s.fLCReqdPan[d]);
  } else {
    fLevel = s.fLCNewLevel[d];
    fPan = s.fLCReqdPan[d];
  }
  fLevel = boundLevel(fLevel);
  fPan = std::clamp(fPan, -1.0f, 1.0f);
}

// A playlist's or a video's sub-cue level, handed to its items.
void passToItems(tySub& t, int d, float fLevel, float fPan, bool bSetLevelNow) {
  for (int k = t.nFirstPlayIndex; validAud(k); k = aAud[k].nNextPlayIndex) {
    tyAud& a = aAud[k];
    a.fBaseLevel[d] = fLevel * a.fRelLevel / 100.0f;
    a.fBasePan[d] = fPan;
    if (!isActiveState(a.nAudState)) continue;
    a.fDevReqdLevel[d] = a.fBaseLevel[d];
    if (bSetLevelNow) a.fCurrLevel[d] = a.fBaseLevel[d];
  }
}

// Playlists (every device with a list device) and videos (device 0, whose
// pan changes only at the end).
bool stepListTarget(tySub& s) {
  tySub& t = aSub[s.nLCSubPtr];
  const bool bVideo = s.bLCTargetIsA;
  s.nLCMaxTimePlayed = 0;
  bool bAny = false, bAllReached = true;
  for (int d = 0; d < (bVideo ? 1 : kDevs); ++d) {
    if (!s.bLCDevInEffect[d] || (!bVideo && t.sPLLogicalDev[d].empty())) continue;
    elapsedOn(s, d);
    float fLevel, fPan;
    dueOn(s, d, t.fPLTrimFactor[d], fLevel, fPan);
    if (bVideo && !reached(s, d)) fPan = t.fPLCurrPan[d];
    t.fPLCurrBVLevel[d] = fLevel;
    t.fPLCurrPan[d] = fPan;
    passToItems(t, d, fLevel, fPan, !bVideo);
    bAny = true;
    bAllReached = bAllReached && reached(s, d);
  }
  if (bAny)
    for (int k = t.nFirstPlayIndex; validAud(k); k = aAud[k].nNextPlayIndex)
      if (aAud[k].nAudState <= JIX_CUE_STATE_PL_READY) setPLLevels(k, 1, 0, 0);
  return hasEnded(t.nSubState) || bAllReached;
}

// One device of an audio file that no stepped change drives: a slide to
// the level and pan due, leaving the operator's fader alone.
void slideDeviceToDue(int k, int d, float fLevel, float fPan) {
  tyAud& a = aAud[k];
  if (a.bLevelAdjusted[d]) fLevel = a.fCurrLevel[d];
  if (gbUseSMS) {
    if (fLevel != a.fCurrLevel[d] || fPan != a.fCurrPan[d]) setLevelsAny(k, d, fLevel, fPan, -1, gnMinFadeTime);
    return;
  }
  if (fLevel != a.fCurrLevel[d]) slideChannelAttributes(k, d, fLevel, JIX_PAN_UNCHANGED, gnMinFadeTime, kStepSlide);
  if (fPan == a.fCurrPan[d]) return;
  if (a.bDSPPan[d])
    setLevelsAny(k, d, JIX_LEVEL_UNCHANGED, fPan, -1, 0);
  else
    slideChannelAttributes(k, d, JIX_LEVEL_UNCHANGED, fPan, gnMinFadeTime, kStepSlide);
}

// A loop cross-fade that begins while the library slides a change on:
// the cross-fade's own slides would hold the level where it began until the
// change's end, so the item's stepped run takes the change on from there,
// along the same line and to the same end.
void handOverToSteps(const tySub& s, tyAud& a, int d) {
  if (!gbUseBASS || !a.bAudFadeActive || !a.bAudFadeDevDone[d] || a.bLevelAdjusted[d]) return;
  if (!inLoopCrossFade(a, d) || !librarySlidesLevel(s, a, d) || reached(s, d)) return;
  a.bAudFadeDevDone[d] = false;
}

bool stepAudioFileTarget(tySub& s) {
  const int k = s.nLCAudPtr;
  tyAud& a = aAud[k];
  if (a.nAudState < JIX_CUE_STATE_FADING_OUT) {
    s.nLCMaxTimePlayed = 0;
    getChannelAttributes(k);
    bool bStep = false;
    for (int d = 0; d < kDevs; ++d) {
      if (!s.bLCDevInEffect[d]) continue;
      a.aLvlPtRun[d].bLvlPtOverridden = true;
      if (a.sLogicalDev[d].empty()) continue;
      elapsedOn(s, d);
      handOverToSteps(s, a, d);
      // A pause of the item stops the library's slide of the change, which
      // goes on by the clock: while the item is held its level is stepped,
      // so that a change ending meanwhile leaves it at the change's level,
      // and the resume slides on over what is left. A loop cross-fade held
      // by the pause shares the level out itself when it goes on.
      if (a.nAudState == JIX_CUE_STATE_PAUSED && librarySlidesLevel(s, a, d) && !stepsLevel(s, a, d) &&
          !inLoopCrossFade(a, d)) {
        float fLevel, fPan;
        dueOn(s, d, a.fTrimFactor[d], fLevel, fPan);
        slideDeviceToDue(k, d, fLevel, fPan);
        continue;
      }
      if (!stepsLevel(s, a, d) || !isActiveState(a.nAudState)) continue;
      if (a.bAudFadeActive) {
        // A fader the operator moved keeps the operator's level.
        if (a.bLevelAdjusted[d]) a.bAudFadeDevDone[d] = true;
        bStep = true;
        continue;
      }
      float fLevel, fPan;
      dueOn(s, d, a.fTrimFactor[d], fLevel, fPan);
      slideDeviceToDue(k, d, fLevel, fPan);
    }
    if (bStep && gqTimeNow.load() >= a.qAudFadeNextStep) applyAudFade(k);
  }
  if (hasEnded(aSub[s.nLCSubPtr].nSubState)) return true;
  for (int d = 0; d < kDevs; ++d)
    if (s.bLCDevInEffect[d] && !a.sLogicalDev[d].empty() && !reached(s, d)) return false;
  return true;
}

bool stepLiveInputTarget(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  const int k = s.nLCAudPtr;
  tyAud& a = aAud[k];
  if (a.nAudState < JIX_CUE_STATE_FADING_OUT)
    for (int d = 0; d < kDevs; ++d)
      if (s.bLCDevInEffect[d]) elapsedOn(s, d);
  if (hasEnded(aSub[s.nLCSubPtr].nSubState)) return true;
  // The server runs the change; these levels feed the displays. An input
  // fading out shows its fade-out's levels, which the change leaves alone.
  const bool bShowLevels = a.nAudState < JIX_CUE_STATE_FADING_OUT;
  bool bPending = false;
  for (int d = 0; d < kDevs; ++d) {
    if (!s.bLCDevInEffect[d]) continue;
    bPending = bPending || !reached(s, d);
    if (!bShowLevels) continue;
    float fLevel, fPan;
    dueOn(s, d, a.fTrimFactor[d], fLevel, fPan);
    a.fDevReqdLevel[d] = a.fCurrLevel[d] = fLevel;
    a.fCurrPan[d] = fPan;
  }
  if (bPending) return false;
  if (!s.sLCSMSFollowUp.empty())
    sendSMSCommandProc("set " + s.sLCSMSFollowUp, 1, buildSubProcName("statusCheck", pSubPtr), 0);
  return true;
}

// The item's stepped change made by this level change reaches its targets
// and stops, so that a later fade-out of the item runs.
void finishItemRun(const tySub& s) {
  if (!s.bLCTargetIsF || !validAud(s.nLCAudPtr)) return;
  tyAud& a = aAud[s.nLCAudPtr];
  if (!a.bAudFadeActive) return;
  if (isActiveState(a.nAudState)) applyAudFade(s.nLCAudPtr);
  for (int d = 0; d < kDevs; ++d)
    if (!a.bAudFadeDevDone[d]) return;
  a.bAudFadeActive = false;
}

void endChange(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  finishItemRun(s);
  // The editor's test of a change is completed whatever kind of cue holds
  // it: its panel says so, and shows the target playing on, until the test
  // ends the target; the next Play makes it ready again.
  endOfSub(pSubPtr, s.bStartedInEditor ? JIX_CUE_STATE_COMPLETED : endStateOf(s));
  setCueState(s.nCueIndex, 0, 0, 0);
  updateGrid(s.nCueIndex);
  if (s.bStartedInEditor) return;
  gnCallOpenNextCues = 1;
  gbCallSetCueToGo = true;
}

void checkEditorPreview(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  // The test counts from its own start, also once the change has ended in a
  // hotkey or external cue, whose reset at once takes back the started mark.
  s.nLCMaxTimePlayed = s.bTimeSubStartedSet || s.bLCTestActive ? low32(gqTimeNow.load() - s.qTimeSubStarted) : 0;
  const bool bTargetEnded = validSub(s.nLCSubPtr) && hasEnded(aSub[s.nLCSubPtr].nSubState);
  if (!bTargetEnded && s.nLCMaxTimePlayed < s.nLCMaxTime + kPreviewOverrun) return;
  editStopLCSub(pSubPtr);
  s.bLCEditorPreview = false;
  s.bLCTestActive = false;
}

// The devices the change drives from its start: those it takes part on.
void startDevsInEffect(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  for (int d = 0; d < kDevs; ++d) {
    s.bLCDevInEffect[d] = levelChangeDevTakesPart(pSubPtr, d);
    if (s.bLCDevInEffect[d]) s.nLCTimePlayed[d] = 0;
  }
  s.nLCMaxTimePlayed = 0;
}

}  // namespace

int playSubTypeL(int pSubPtr, int bStartedInEditor) {
  if (bStartedInEditor || !validSub(pSubPtr)) return 1;
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  if (!validSub(s.nLCSubPtr)) {
    endAndDeriveCue(pSubPtr);
    return 1;
  }
  workOutLevels(pSubPtr);
  startDevsInEffect(pSubPtr);
  // The change takes over from a fade-in still running. A video's or a
  // picture's fade-in is its picture's too, which only the fading states
  // carry on to the whole picture: it runs to its end, the sound held to
  // the change's level meanwhile (the list's levels take the lower).
  tySub& t = aSub[s.nLCSubPtr];
  for (int k = t.nFirstPlayIndex > 0 ? t.nFirstPlayIndex : t.nFirstAudIndex; validAud(k); k = aAud[k].nNextPlayIndex)
    if (!t.bSubTypeA &&
        (aAud[k].nAudState == JIX_CUE_STATE_FADING_IN || aAud[k].nAudState == JIX_CUE_STATE_TRANS_FADING_IN))
      aAud[k].nAudState = JIX_CUE_STATE_PLAYING;
  const int nTargetCue = t.nCueIndex;
  if (nTargetCue != pCuePtr && nTargetCue >= 1) {
    setCueState(nTargetCue, 0, 0, 0);
    updateGrid(nTargetCue);
  }
  if ((s.bLCTargetIsF || s.bLCTargetIsI) && validAud(s.nLCAudPtr)) markItemLevels(pSubPtr);
  supersedeOlderChanges(pSubPtr);
  if (!targetPlaying(s)) {
    endAndDeriveCue(pSubPtr);
    return 1;
  }
  s.nSubState = JIX_CUE_STATE_CHANGING_LEVEL;
  setCueState(pCuePtr, 0, 0, 0);
  updateGrid(pCuePtr);
  startChange(pSubPtr);
  return 1;
}

void setListLevelNow(int pSubPtr, int d, float fLevel, float fPan) {
  if (!validSub(pSubPtr) || d < 0 || d >= kDevs) return;
  tySub& t = aSub[pSubPtr];
  t.fPLCurrBVLevel[d] = fLevel;
  t.fPLCurrPan[d] = fPan;
  passToItems(t, d, fLevel, fPan, false);
}

void startEditorLevelChangeTest(int pSubPtr) {
  if (!validSub(pSubPtr)) return;
  tySub& s = aSub[pSubPtr];
  s.qTimeSubStarted = s.qTimeSubStartedForPos = s.qTimeSubRunStarted = gqTimeNow;
  s.bTimeSubStartedSet = true;
  s.nSubTotalTimeOnPause = 0;
  s.bStartedInEditor = true;
  s.bEditorTestRun = true;
  s.bLCTestActive = true;
  s.bLCEditorPreview = true;
  s.nSubState = JIX_CUE_STATE_CHANGING_LEVEL;
  if (!validSub(s.nLCSubPtr)) return;
  workOutLevels(pSubPtr);
  startDevsInEffect(pSubPtr);
  startChange(pSubPtr);
}

void continueLevelChangesAfterPauseAll() { continueLevelChangesOnItem(-1); }

void continueLevelChangesOnItem(int pAudPtr) {
  for (int j = 1; j <= gnLastSub; ++j) {
    tySub& s = aSub[j];
    if (s.nSubState != JIX_CUE_STATE_CHANGING_LEVEL || !s.bLCTargetIsF || !validAud(s.nLCAudPtr)) continue;
    const int k = s.nLCAudPtr;
    if (pAudPtr >= 0 && k != pAudPtr) continue;
    const tyAud& a = aAud[k];
    if (!isActiveState(a.nAudState)) continue;
    for (int d = 0; d < kDevs; ++d) {
      if (!s.bLCDevInEffect[d] || !librarySlidesLevel(s, a, d) || stepsLevel(s, a, d)) continue;
      const int nLeft = s.nLCTime[d] - elapsedOn(s, d);
      if (nLeft > 0) slideChannelAttributes(k, d, s.fLCNewLevel[d], s.fLCReqdPan[d], nLeft, kSlideLevelAndPan);
    }
  }
}

void statusCheckLevelChangeSub(tyStatusCheckCall& rCall) {
  tySub& s = aSub[rCall.nSub];
  // A pause of its cue holds the change as a pause of everything does: the
  // resume takes the time paused off its clock, so a change stepped on
  // meanwhile would jump back.
  const int c = s.nCueIndex;
  const bool bHeld = gbGlobalPause || (c >= 1 && c <= gnLastCue && aCue[c].bCuePaused);
  if (s.nSubState == JIX_CUE_STATE_CHANGING_LEVEL && !bHeld) {
    bool bDone = true;
    if ((s.bLCTargetIsP || s.bLCTargetIsA) && validSub(s.nLCSubPtr))
      bDone = stepListTarget(s);
    else if (s.bLCTargetIsF && validAud(s.nLCAudPtr) && validSub(s.nLCSubPtr))
      bDone = stepAudioFileTarget(s);
    else if (s.bLCTargetIsI && validAud(s.nLCAudPtr) && validSub(s.nLCSubPtr))
      bDone = stepLiveInputTarget(rCall.nSub);
    if (bDone) endChange(rCall.nSub);
  }
  if (s.bStartedInEditor && s.bLCEditorPreview) checkEditorPreview(rCall.nSub);
}
