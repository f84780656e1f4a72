// Playlist and picture/video sub-cues: item fades from the transitions, the
// item levels while the sub-cue plays, and the step to the next item.
#include "audio/Playlists.h"

#include <algorithm>
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudPlay.h"
#include "audio/DeviceState.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/PlayOrder.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

constexpr int kTransXFade = 1;
constexpr int kTransWait = 3;

// A playlist item plays on the devices its sub-cue names; a picture/video
// item's sound is on device 0.
bool itemUsesDev(const tyAud& a, const tySub& s, int d) {
  return a.bAudTypeA ? d == 0 : !s.sPLLogicalDev[d].empty();
}
int lastDevOf(const tyAud& a) { return a.bAudTypeA ? 0 : JIX_MAX_DEV_PER_AUD - 1; }

int playLength(const tyAud& a) { return a.nCueDuration != 0 ? a.nCueDuration : a.nFileDuration; }

// An item's fade-out from its own transition: a cross fade's time, cut to
// what its length leaves after that time; the last item of a list that does
// not repeat takes the list's fade-out instead.
int ownFadeOut(const tyAud& a, bool bLast, int nSubFadeOut, bool bRepeatsAlone) {
  if (a.nTransType == kTransXFade && !bRepeatsAlone)
    return std::max(0, std::min(bLast ? nSubFadeOut : a.nTransTime, playLength(a) - a.nTransTime));
  return bLast ? nSubFadeOut : 0;
}

// One device's phrase of a server gain text from its left and right gains.
std::string serverChanPart(const std::string& sLeft, const std::string& sRight, float fPan, const std::string& s1,
                           const std::string& s2) {
  if (sRight.empty()) return " chan " + sLeft + " " + s1;
  if (fPan != 0.0f) return " chan " + sLeft + " " + s1 + " chan " + sRight + " " + s2;
  return " chan " + sLeft + " " + sRight + " " + s1;
}

// The audio-server text of one device's gains; a fade on the server's gain
// table adds the exact gains to send once it has run to sFollowUp.
std::string serverDevPart(int pAudPtr, int d, float fLevel, float fPan, int nFadeTime, int nFadeType,
                          std::string& sFollowUp) {
  const tyAud& a = aAud[pAudPtr];
  const std::string& sLeft = a.sPXChanLeft[d];
  const std::string& sRight = a.sPXChanRight[d];
  if (sLeft.empty()) return "";
  const std::string sGains = setLevelsForSMSOutputDev(pAudPtr, d, fLevel, fPan, nFadeTime, nFadeType, -1);
  if (!smsGainText(sGains, 3).empty())
    sFollowUp += serverChanPart(sLeft, sRight, fPan, smsGainText(sGains, 3), smsGainText(sGains, 4));
  return serverChanPart(sLeft, sRight, fPan, smsGainText(sGains, 1), smsGainText(sGains, 2));
}

// The cross fade round the loop of a repeating list: the last item's fade-out
// is worked out after the first item's fade-in that it feeds, so the two
// halves are made the same length here, as between any other two items (a
// last item that does not cross-fade has no fade-out, and the first no fade-in).
void evenLoopCrossFade(const tySub& s, int nFirst, int nLast) {
  if (!validAud(nFirst) || !validAud(nLast)) return;
  tyAud& rFirst = aAud[nFirst];
  tyAud& rLast = aAud[nLast];
  const int nFade = std::min(rFirst.nFadeInTime, rLast.nFadeOutTime);
  rLast.nFadeOutTime = rLast.nCurrFadeOutTime = nFade;
  if (rFirst.nFadeInTime == nFade) return;
  rFirst.nFadeInTime = rFirst.nCurrFadeInTime = nFade;
  for (int d = 0; d <= lastDevOf(rFirst); d++) {
    if (!itemUsesDev(rFirst, s, d)) continue;
    rFirst.fCurrLevel[d] = nFade > 0 ? 0.0f : rFirst.fBVLevel[d];
    rFirst.fCurrTotalLevel[d] = rFirst.fCurrLevel[d];
  }
}

// The next item of the play order after k that will play: items in error
// are passed over, so the fades go between the files either side of them.
int nextPlayableAud(int k) {
  k = aAud[k].nNextPlayIndex;
  while (validAud(k) && aAud[k].nAudState == JIX_CUE_STATE_ERROR) k = aAud[k].nNextPlayIndex;
  return k;
}

}  // namespace

int lastPlayableAud(int pSubPtr) {
  if (!validSub(pSubPtr)) return -1;
  int k = aSub[pSubPtr].nLastPlayIndex;
  while (validAud(k) && aAud[k].nAudState == JIX_CUE_STATE_ERROR) k = aAud[k].nPrevPlayIndex;
  return validAud(k) ? k : -1;
}

int listFadeInAud(int pSubPtr) {
  if (!validSub(pSubPtr)) return -1;
  const tySub& s = aSub[pSubPtr];
  const bool bOrdered = s.nFirstPlayIndex > 0;
  int k = bOrdered ? s.nFirstPlayIndex : s.nFirstAudIndex;
  while (validAud(k) && aAud[k].nAudState == JIX_CUE_STATE_ERROR)
    k = bOrdered ? aAud[k].nNextPlayIndex : aAud[k].nNextAudIndex;
  return validAud(k) ? k : -1;
}

void setPLFades(int pSubPtr) {
  if (!validSub(pSubPtr)) return;
  tySub& s = aSub[pSubPtr];
  s.bSubFadingIn = false;
  const bool bRepeats = s.bVideoRepeat;
  const bool bSubActive = isActiveState(s.nSubState);
  // Round the loop the files in error are passed over too: the last file
  // the list plays cross-fades into the first it plays.
  int nFirst = s.nFirstPlayIndex;
  while (validAud(nFirst) && aAud[nFirst].nAudState == JIX_CUE_STATE_ERROR) nFirst = aAud[nFirst].nNextPlayIndex;
  const int nLast = lastPlayableAud(pSubPtr);
  // Before the list starts, the file it will start with takes its fade-in.
  const bool bNotStarted = s.nSubState <= JIX_CUE_STATE_SUB_COUNTDOWN_TO_START || s.nSubState >= JIX_CUE_STATE_STANDBY;
  const int nListFadeIn = bNotStarted ? listFadeInAud(pSubPtr) : -1;
  // A list that repeats its one file has no other file to cross-fade into:
  // the file plays again from its start without a gap, at its level.
  const bool bRepeatsAlone = bRepeats && nFirst == nLast;
  const int nSubFadeOut = s.nPLFadeOutTime > 0 ? s.nPLFadeOutTime : 0;
  int nPrevTransTime = 0, nPrevTransType = kTransXFade, nPrevFadeOut = -1;
  // Round the loop the first item fades in over the last item's own
  // fade-out, not the one stored for it: that one may have been shortened
  // to an earlier fade-in of the first item, and a longer time typed since
  // would never be taken up while the list plays.
  if (bRepeats && validAud(nLast)) nPrevFadeOut = ownFadeOut(aAud[nLast], false, nSubFadeOut, bRepeatsAlone);
  int nPrevPlayable = -1;
  for (int k = s.nFirstPlayIndex; validAud(k); k = aAud[k].nNextPlayIndex) {
    tyAud& a = aAud[k];
    if (a.nAudState == JIX_CUE_STATE_ERROR) continue;
    const int v = playLength(a);
    int nPrev = nPrevPlayable;
    nPrevPlayable = k;
    // A repeating list that plays cross-fades round the loop into its first item.
    if (k == nFirst && bRepeats && bSubActive) nPrev = nLast;

    int nFadeIn = 0;
    a.qTransWaitTime = 0;
    if (nPrevTransType == kTransXFade && validAud(nPrev) && !bRepeatsAlone) {
      nFadeIn = std::max(0, std::min(nPrevFadeOut, v - a.nTransTime));
      // Both halves of the cross fade are as long as the shorter one allows;
      // the time in force is shortened with the setting, since fades read it.
      if (nFadeIn < nPrevFadeOut) {
        aAud[nPrev].nFadeOutTime = nFadeIn;
        aAud[nPrev].nCurrFadeOutTime = nFadeIn;
      }
    } else if (nPrevTransType == kTransWait) {
      a.qTransWaitTime = nPrevTransTime;
    }

    const bool bLast = !validAud(nextPlayableAud(k)) && !bRepeats;
    const int nFadeOut = ownFadeOut(a, bLast, nSubFadeOut, bRepeatsAlone);

    a.nFadeInTime = nFadeIn;
    a.nFadeOutTime = nFadeOut;
    a.nCurrFadeInTime = k == nListFadeIn ? s.nPLFadeInTime : nFadeIn;
    a.nCurrFadeOutTime = nFadeOut;
    for (int d = 0; d <= lastDevOf(a); d++) {
      if (!itemUsesDev(a, s, d)) continue;
      a.fCurrLevel[d] = a.nCurrFadeInTime > 0 ? 0.0f : a.fBVLevel[d];
      a.fCurrAltLevel[d] = 0.0f;
      a.fCurrTotalLevel[d] = a.fCurrLevel[d];
    }
    nPrevTransTime = a.nTransTime;
    nPrevTransType = a.nTransType;
    nPrevFadeOut = a.nFadeOutTime;
  }
  if (bRepeats && bSubActive && !bRepeatsAlone) evenLoopCrossFade(s, nFirst, nLast);
}

void setPLLevels(int pAudPtr, int bSend, int bFadeIn, int bFadeOut) {
  if (!validAud(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  if (!validSub(a.nSubIndex)) return;
  const tySub& s = aSub[a.nSubIndex];
  const int nLC = levelChangeActingOn(a.nSubIndex);
  const bool bInState = a.nAudState >= JIX_CUE_STATE_READY && a.nAudState <= JIX_CUE_STATE_STANDBY;
  const bool bServerList = gbUseSMS && a.bAudTypeP;
  int nFadeTime = 0, nFadeType = 0;
  if (bFadeIn) nFadeTime = a.nCurrFadeInTime, nFadeType = a.nFadeInType;
  else if (bFadeOut) nFadeTime = a.nCurrFadeOutTime, nFadeType = a.nFadeOutType;
  const bool bSubPlaying = s.nSubState >= JIX_CUE_STATE_PLAYING && s.nSubState <= JIX_CUE_STATE_HIBERNATING;
  // A fader the operator set on a panel before the item started is the level
  // it starts at, as for an audio file, unless a fade-in brings it up.
  const bool bNotStarted = a.nAudState == JIX_CUE_STATE_PL_READY || a.nAudState < JIX_CUE_STATE_FIRST_ACTIVE;
  const bool bStartsAtOwnLevel = bNotStarted && a.nCurrFadeInTime <= 0;
  std::string sText, sFollowUp;
  for (int d = 0; d <= lastDevOf(a); d++) {
    if (!itemUsesDev(a, s, d)) continue;
    if (nLC && !aSub[nLC].bLCInclude[d] && a.nAudState != JIX_CUE_STATE_PL_READY) continue;
    float fLevel;
    if (a.bLevelAdjusted[d] && (bSubPlaying || bStartsAtOwnLevel))
      fLevel = a.fBVLevel[d];
    else if (gbUseSMS && a.bAudTypeP && a.nPrevPlayIndex < 0)
      // The server runs a playlist's first fade itself; a video's sound is
      // the video layer's, stepped here whichever audio driver is in use.
      fLevel = a.fBaseLevel[d];
    else
      fLevel = calcPLLevel(pAudPtr, d);
    float fPan = JIX_PAN_UNCHANGED;
    if (a.bPanAdjusted[d]) fPan = a.fPan[d];
    else if (a.fBasePan[d] != a.fCurrPan[d]) fPan = a.fBasePan[d];
    if (!bInState) continue;
    if (a.bAudTypeA) setLevelsVideo(pAudPtr, d, fLevel, fPan, a.nVidPicTarget);
    else if (gbUseBASS) setLevelsBASS(pAudPtr, d, fLevel, fPan);
    else if (gbUseSMS) sText += serverDevPart(pAudPtr, d, fLevel, fPan, nFadeTime, nFadeType, sFollowUp);
  }
  if (!bServerList) return;
  // Only the gains set last are settled: a later level set without a table
  // fade leaves nothing to send after the fade.
  a.sFollowUpGainCmd = trimBlanks(sFollowUp);
  sText = trimBlanks(sText);
  if (!bSend) {
    a.sSMSPLSetCmd = sText;
  } else if (!sText.empty() && sText != a.sSMSLastPLSetCmd) {
    // An unchanged level is not sent again on the next pass.
    sendSMSCommandProc("set " + sText, 1, buildAudProcName("setPLLevels", pAudPtr), 0);
    a.sSMSLastPLSetCmd = sText;
  }
}

void setPLLevelsIfReqd(int pAudPtr) {
  if (!validAud(pAudPtr)) return;
  const tyAud& a = aAud[pAudPtr];
  switch (a.nAudState) {
    case JIX_CUE_STATE_FADING_IN:
    case JIX_CUE_STATE_TRANS_FADING_IN:
    case JIX_CUE_STATE_TRANS_FADING_OUT:
    case JIX_CUE_STATE_FADING_OUT:
      setPLLevels(pAudPtr, 1, 0, 0);
      return;
    default:
      break;
  }
  if (levelChangeActingOn(a.nSubIndex)) setPLLevels(pAudPtr, 1, 0, 0);
}

int playNextAud(int pAudPtr, int pNextAudPtr) {
  if (!validAud(pAudPtr)) return 0;
  tyAud& a = aAud[pAudPtr];
  if (a.bPlayNextAudDone) return 0;
  a.bPlayNextAudDone = true;
  if (validAud(pNextAudPtr)) {
    tyAud& n = aAud[pNextAudPtr];
    n.qPLStepTime = gqTimeNow;
    playAud(pNextAudPtr, 0, 0, -1, 1, 0);
    n.qPlayStartTime = gqTimeNow;
    n.bGaplessStartTimed = false;
    n.qPassStartTime = gqTimeNow;
    n.nTotalTimeOnPause = 0;
    n.nPreFadeInTimeOnPause = 0;
    n.nPreFadeOutTimeOnPause = 0;
    const int nSub = n.nSubIndex;
    if (validSub(nSub)) {
      aSub[nSub].nCurrPlayIndex = pNextAudPtr;
      calcPLUnplayedFilesTime(nSub);
      if (gbEditorOpen && nSub == nEditSubPtr)
        samAddRequest(buildAudProcName("playNextAud", pNextAudPtr), JIX_SAM_SET_CURR_QA_ITEM,
                      WQA_getItemForAud(pNextAudPtr), 0.0f, pNextAudPtr + 1);
    }
  }
  stopAud(pAudPtr, 0, 0, 1, 0);
  return 0;
}

int reposAtNextAud(int pAudPtr) {
  if (!validAud(pAudPtr)) return 0;
  const tyAud& a = aAud[pAudPtr];
  int nNext = a.nNextPlayIndex;
  if (nNext == -1 && validSub(a.nSubIndex) && aSub[a.nSubIndex].bVideoRepeat) nNext = aSub[a.nSubIndex].nFirstPlayIndex;
  // Readied at its own start: a clip whose Start At skips its opening would
  // otherwise wait, and show its position, at the opening it skips.
  if (nNext >= 0) reposAuds(nNext, aAud[nNext].nAbsStartAt, 0, 0, -1);
  return 0;
}
