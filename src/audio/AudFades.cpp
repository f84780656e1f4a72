// An item's fade-in and fade-out, and the stepped level change that the
// control thread advances in short slides. A change the audio library can
// make by itself (a linear fade-in, a fade-out of types 1, 2 and 4) is one
// attribute slide; the rest is stepped with calcLevel.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudLoops.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "video/Blender.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

std::string smsChanPart(const std::string& sLeft, const std::string& sRight, float fPan, const std::string& s1,
                        const std::string& s2) {
  if (fPan != 0.0f) {
    std::string s = " chan " + sLeft + " " + s1;
    if (!sRight.empty()) s += " chan " + sRight + " " + s2;
    return s;
  }
  return " chan " + sLeft + " " + sRight + " " + s1;
}

namespace {

constexpr int kFileAudio = 1, kFileVideo = 3, kFilePicture = 4, kFileLiveInput = 5;
constexpr int kVideoLibraryTVG = 4;
// A fade-out this short or shorter is run as one slide by the control thread.
constexpr int kShortFadeOut = 500;

void sendSMSSet(const std::string& sParts, int pAudPtr, const char* sProcName) {
  const std::string s = trimBlanks(sParts);
  if (!s.empty()) sendSMSCommandProc("set " + s, 1, buildAudProcName(sProcName, pAudPtr), 0);
}

float clampLevel(float fLevel) {
  if (fLevel < JIX_SILENCE_LEVEL) return 0.0f;
  return std::min(fLevel, gfMaxBVLevel);
}

int roundedShare(int nTime, double dShare) { return static_cast<int>(std::lround(dShare * nTime)); }

// Sets up the stepped change that takes a cross-faded loop to silence: both
// of its sources are faded together by the control thread.
void setUpSteppedFadeOut(int pAudPtr, int nLCSubPtr) {
  tyAud& a = aAud[pAudPtr];
  a.bAudFadeActive = false;
  // The item's own fade-out curve, whoever asks for the fade (the panel's
  // fade button and the item's end as well as a stop sub-cue), as a file
  // that does not loop has it; a level-change sub-cue brings its own.
  a.nAudFadeType = a.nFadeOutType > 0 ? a.nFadeOutType : JIX_FADE_STD;
  if (nLCSubPtr >= 0 && nLCSubPtr <= gnLastSub && aSub[nLCSubPtr].bSubTypeL) a.nAudFadeType = aSub[nLCSubPtr].nLCType;
  const int64_t qNow = sysMilliseconds();
  a.qAudFadeStart = qNow;
  for (int d = 0; d <= 15; ++d) {
    if (a.sLogicalDev[d].empty()) {
      a.bAudFadeDevDone[d] = true;
      continue;
    }
    a.fAudFadeStartLevel[d] = a.fCurrTotalLevel[d];
    a.fAudFadeStartPan[d] = a.bDSPPan[d] ? a.fDSPPan[d] : a.fCurrPan[d];
    a.fAudFadeTargetLevel[d] = 0.0f;
    a.fAudFadeTargetPan[d] = a.fAudFadeStartPan[d];
    a.nAudFadeTime[d] = a.nCurrFadeOutTime;
    a.bAudFadeDevDone[d] = false;
    a.fFadeOutStartLevel[d] = a.fCurrTotalLevel[d];
  }
  a.qAudFadeNextStep = qNow;
  a.bAudFadeActive = true;
}

// The server command that fades every input crosspoint of a live-input
// item to silence: the ones its opening made, to every output channel of
// its devices.
void fadeOutLiveInputSMS(int pAudPtr, int nTime) {
  tyAud& a = aAud[pAudPtr];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d)
    if (a.nOutputDevPtr[d] >= 0) a.fFadeOutStartLevel[d] = a.fCurrLevel[d];
  if (a.sInputXChanList.empty()) return;
  std::string sCmd = a.sInputXChanList + " gain 0";
  if (nTime > 0) sCmd += " fadetime " + makeSMSTimeString(nTime);
  sendSMSCommandProc("set chan " + trimBlanks(sCmd), 1, buildAudProcName("fadeOutOneAud", pAudPtr), 0);
}

}  // namespace

void applyAudFade(int pAudPtr) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "applyAudFade");
  tyAud& a = aAud[pAudPtr];
  if (!a.bAudFadeActive) return;
  // Each step aims at where the curve will be when its slide ends.
  const int e = static_cast<int>(gqTimeNow + gnMinFadeTime - a.qAudFadeStart);
  // The cross-fade under way keeps the time it began with; one typed since
  // is the next cross-fade's.
  const int f = a.bInLoopXFade ? loopXFadeTimeUnderWay(pAudPtr) : a.nLoopXFadeTime;
  const bool bXFade = a.bInLoopXFade && f > 0;
  int x = 0;
  // How far the cross-fade has got, from the place in the file (the time
  // shown adds up the passes).
  if (bXFade) x = std::clamp(a.nAbsMin + a.nRelFilePos + f + gnMinFadeTime - a.nAbsLoopEnd, 0, f);
  for (int d = 0; d <= 15; ++d) {
    if (a.bAudFadeDevDone[d]) continue;
    float fLevel, fPan;
    if (e < a.nAudFadeTime[d]) {
      fLevel = calcLevel(a.nAudFadeType, a.nAudFadeTime[d], e, a.fAudFadeStartLevel[d], a.fAudFadeTargetLevel[d], 1.0f);
      fPan = a.fAudFadeTargetPan[d] == JIX_PAN_UNCHANGED
                 ? JIX_PAN_UNCHANGED
                 : calcPan(a.nAudFadeTime[d], e, a.fAudFadeStartPan[d], a.fAudFadeTargetPan[d]);
    } else {
      fLevel = a.fAudFadeTargetLevel[d];
      fPan = a.fAudFadeTargetPan[d];
      a.bAudFadeDevDone[d] = true;
    }
    fLevel = clampLevel(fLevel);
    if (fPan != JIX_PAN_UNCHANGED) fPan = std::clamp(fPan, -1.0f, 1.0f);
    // The curve runs on the item's levels; the channel carries them with the
    // device gain, as every other level set on it does (1.0 with mixers).
    const float fOnChannel = fLevel * audDevGain(pAudPtr, d);
    float fAlt = 0.0f, fMain = fOnChannel;
    if (bXFade) {
      fAlt = fOnChannel * static_cast<float>(x) / static_cast<float>(f);
      fMain = fOnChannel - fAlt;
    }
    if (!gbUseBASS) continue;
    const DWORD nChan = static_cast<DWORD>(a.nChannel[d]);
    const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[d]);
    if (nChan) BASS_ChannelSlideAttribute(nChan, BASS_ATTRIB_VOL, fMain, static_cast<DWORD>(gnMinFadeTime));
    if (bXFade && nAlt) BASS_ChannelSlideAttribute(nAlt, BASS_ATTRIB_VOL, fAlt, static_cast<DWORD>(gnMinFadeTime));
    if (fPan != JIX_PAN_UNCHANGED) slideAudChannelPan(pAudPtr, d, fPan, gnMinFadeTime);
  }
  // The next step is due just before this step's slide ends.
  a.qAudFadeNextStep = gqTimeNow + gnMinFadeTime - 5;
}

void fadeInOneAud(int pAudPtr) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "fadeInOneAud");
  tyAud& a = aAud[pAudPtr];
  const tySub* s = a.nSubIndex >= 0 && a.nSubIndex <= gnLastSub ? &aSub[a.nSubIndex] : nullptr;
  int r;
  if (a.bAudTypeAorP && a.nAudState == JIX_CUE_STATE_FADING_IN && s)
    r = s->nPLCurrFadeInTime - a.nCuePos;
  else if (a.bAudTypeA && a.nAudState == JIX_CUE_STATE_HIBERNATING)
    r = a.nCurrFadeInTime;
  else
    r = a.nCurrFadeInTime - a.nCuePos;
  r = std::max(r, 0);

  if (r == 0) {
    if (a.nAudState == JIX_CUE_STATE_FADING_IN) a.nAudState = JIX_CUE_STATE_PLAYING;
    if (gbUseBASS && a.nFileFormat == kFileAudio)
      for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d)
        if (a.nChannel[d]) setLevelsBASS(pAudPtr, d, a.fBVLevel[d], a.fPan[d]);
  }
  // The fade-in clock is set back by the part already played, so that its
  // elapsed time matches the position.
  a.qTimeFadeInStarted = sysMilliseconds() + r - a.nCurrFadeInTime;
  a.bTimeFadeInStarted = true;
  a.nPreFadeInTimeOnPause = a.nTotalTimeOnPause;

  if (grVideoDriver.nVideoPlaybackLibrary == kVideoLibraryTVG && a.bAudTypeA &&
      (a.nFileFormat == kFileVideo || !grVideoDriver.bTVGUse2DDrawingForImages))
    addAudToFadeAudArray(pAudPtr);

  if (gbUseBASS) {
    // A linear fade-in is the library's own slide, exact to the sample; it
    // ends where a level set on the channel would put it.
    if (a.nFileFormat == kFileAudio && a.nFadeInType == JIX_FADE_LIN && r > 0)
      for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d)
        if (a.nChannel[d])
          BASS_ChannelSlideAttribute(static_cast<DWORD>(a.nChannel[d]), BASS_ATTRIB_VOL,
                                     a.fBVLevel[d] * audDevGain(pAudPtr, d), static_cast<DWORD>(r));
  } else if (gbUseSMS) {
    std::string sParts, sAfter;
    for (int d = 0; d <= 15; ++d) {
      if (a.sPXChanLeft[d].empty()) continue;
      const std::string sGains = setLevelsForSMSOutputDev(pAudPtr, d, a.fBVLevel[d], a.fPan[d], r, a.nFadeInType, -1);
      const std::string& sL = a.sPXChanLeft[d];
      const std::string& sR = a.sPXChanRight[d];
      sParts += smsChanPart(sL, sR, a.fPan[d], smsGainText(sGains, 1), smsGainText(sGains, 2));
      if (!smsGainText(sGains, 3).empty())
        sAfter += smsChanPart(sL, sR, a.fPan[d], smsGainText(sGains, 3), smsGainText(sGains, 4));
    }
    // A fade on the server's gain table ends on the exact gains, which the
    // control thread sends when it ends the fade-in.
    if (!sAfter.empty()) a.sFollowUpGainCmd = trimBlanks(sAfter);
    sendSMSSet(sParts, pAudPtr, "fadeInOneAud");
  }
}

void fadeOutOneAud(int pAudPtr, int nLCSubPtr) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "fadeOutOneAud");
  tyAud& a = aAud[pAudPtr];
  const tySub* s = a.nSubIndex >= 0 && a.nSubIndex <= gnLastSub ? &aSub[a.nSubIndex] : nullptr;
  const bool bPicture = a.nFileFormat == kFilePicture;
  const bool bLiveInput = a.nFileFormat == kFileLiveInput;
  int nNewState = JIX_CUE_STATE_FADING_OUT;
  int nCurveType = a.nFadeOutType;
  int t = a.nCurrFadeOutTime;
  a.bFadeOutTailStarted = false;
  a.bFadeOutSlideRunning = false;

  if (a.bAudTypeA || a.bAudTypeP) {
    // Pictures, videos and playlist entries fade as their sub-cue does, or
    // over their transition.
    if (bPicture) a.nFadeOutTailTime = 0;
    nCurveType = JIX_FADE_STD;
    if (s && s->bStopOrFadeRequested) {
      t = s->nPLCurrFadeOutTime;
    } else {
      t = a.nTransTime;
      nNewState = JIX_CUE_STATE_TRANS_FADING_OUT;
    }
  } else if (bLiveInput) {
    t = a.nCurrFadeOutTime;
  } else if (a.nFileFormat == kFileAudio) {
    // The fade-out takes over from a level change still stepping the item.
    a.bAudFadeActive = false;
    if (a.nAltSourceChannel) setUpSteppedFadeOut(pAudPtr, nLCSubPtr);
    if (gbUseBASS) {
      const int fo = a.nCurrFadeOutTime;
      if (a.nFadeOutType == JIX_FADE_LIN_SE || a.nFadeOutType == JIX_FADE_LOG_SE) {
        // The SE curves reach silence early and leave a tail.
        a.nFadeOutCurveTime = roundedShare(fo, 0.8);
        a.nFadeOutTailTime = roundedShare(fo, 0.3);
        t = a.nFadeOutCurveTime;
      } else {
        // A tail longer than the fade itself would stretch a short fade-out.
        a.nFadeOutTailTime = fo < kShortFadeOut && a.bContainsLoop && a.nLoopXFadeTime > 0
                                 ? roundedShare(fo, 0.3)
                                 : std::min(fo, kShortFadeOut);
        t = fo;
      }
    }
  }

  if (!bLiveInput && !bPicture) {
    // A fade-out cannot outlast the item.
    const int nLeft = a.nRelEndAt - a.nRelFilePos;
    if (!a.bContainsLoop && nLeft < t) t = nLeft;
  }
  t = std::max(t, 0);
  if (t <= kShortFadeOut) a.bShortFadeOut = true;
  // The curves the control thread steps run over the same time as the slide,
  // cut too: the file ends in silence, not partway down its curve.
  if (a.nFileFormat == kFileAudio && !a.bAudTypeP) a.nFadeOutCurveTime = t;

  if (!bPicture) {
    if (a.nFileFormat == kFileVideo) {
      const int d = std::max(a.nFirstDev, 0);
      a.fFadeOutStartLevel[d] = a.fCurrTotalLevel[d];
    } else if (bLiveInput) {
      if (gbUseSMS) fadeOutLiveInputSMS(pAudPtr, t);
    } else if (gbUseBASS) {
      if (!a.bAudFadeActive)
        for (int d = 0; d <= 15; ++d) {
          if (!a.nChannel[d]) continue;
          a.fFadeOutStartLevel[d] = a.fCurrTotalLevel[d];
          // Logarithmic fades and playlists are stepped by the control thread.
          if (a.nFileFormat == kFileAudio && !a.bAudTypeP &&
              (nCurveType == JIX_FADE_STD || nCurveType == JIX_FADE_LIN || nCurveType == JIX_FADE_LIN_SE)) {
            slideChannelAttributes(pAudPtr, d, 0.0f, JIX_PAN_UNCHANGED, t, 250001);
            a.bFadeOutSlideRunning = true;
          }
        }
    } else if (gbUseSMS) {
      std::string sParts;
      for (int d = 0; d <= 15; ++d) {
        if (a.sPXChanLeft[d].empty()) continue;
        const std::string sGains =
            setLevelsForSMSOutputDev(pAudPtr, d, 0.0f, JIX_PAN_UNCHANGED, t, a.nFadeOutType, -1);
        sParts += " chan " + a.sPXChanLeft[d] + " " + a.sPXChanRight[d] + " " + smsGainText(sGains, 1);
      }
      sendSMSSet(sParts, pAudPtr, "fadeOutOneAud");
    }
  }

  // A picture, video or playlist entry ends with the fade it runs now (its
  // sub-cue's or its transition's), which its own fade-out time may not be.
  if (a.nAudState != JIX_CUE_STATE_FADING_OUT)
    a.qTimeFadeOutEnds = gqTimeNow + ((a.bAudTypeA || a.bAudTypeP) ? t : a.nCurrFadeOutTime);
  a.nAudState = nNewState;
  a.qTimeFadeOutStarted = sysMilliseconds();
  a.bTimeFadeOutStarted = true;
  a.nPreFadeOutTimeOnPause = a.nTotalTimeOnPause;
  // The blender times a picture's or video's fade-out by this clock.
  a.nFadeOutTimeNow = a.nFadeOutTimeBase;
  a.qFadeOutClockStart = a.qTimeFadeOutStarted;
  a.bFadeOutClockRunning = true;

  if (a.bAudTypeA && s) {
    const int nTarget = s->bStartedInEditor ? 1 : s->nOutputScreen;
    if (grVideoDriver.nVideoPlaybackLibrary == kVideoLibraryTVG) {
      if (bPicture && grVideoDriver.bTVGUse2DDrawingForImages)
        beginFadeOutPrimary(pAudPtr, nTarget, t);
      else
        addAudToFadeAudArray(pAudPtr);
    } else if (bPicture) {
      beginFadeOutPrimary(pAudPtr, nTarget, t);
    }
  }
}
