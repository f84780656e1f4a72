// The pure arithmetic of levels and pans behind every fade, level change and
// playlist transition, and the sample procedures that fold a stereo channel
// to mono or pan it by the balance law.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/AudLevels.h"
#include "common/ErrorRecord.h"
#include "common/Levels.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/StatusCheck.h"
#include "startup/ProdLevel.h"

float& gfMaxBVLevel = gfMaxLevel;
int gnMinFadeTime = 50;
bool gbFadeEndReached = false;

namespace {

// The logarithmic curves' constant K = -ln(50 / total), kept for the last
// total so that the fades of one pass share one logarithm.
int gnLogCacheTotal = -1;
float gfLogCacheK = 0.0f;

float logConstant(int nTotalTime) {
  if (nTotalTime != gnLogCacheTotal) {
    gnLogCacheTotal = nTotalTime;
    gfLogCacheK = -std::log(static_cast<float>(gnMinFadeTime) / static_cast<float>(nTotalTime));
  }
  return gfLogCacheK;
}

float linearLevel(float e, float T, float fStart, float fTarget) {
  if (fStart <= fTarget) return std::min(fStart + (fTarget - fStart) * e / T, fTarget);
  return std::min(fTarget + (fStart - fTarget) * (T - e) / T, fStart);
}

float logLevel(float e, float T, float fStart, float fTarget, float K) {
  if (fStart <= fTarget) return std::min(fStart + (fTarget - fStart) * (-std::log((T - e) / T)) / K, fTarget);
  return std::min(fTarget + (fStart - fTarget) * (-std::log(e / T)) / K, fStart);
}

// Straight along the fader travel: the level moves as a fader pushed at an
// even speed would move it.
float standardLevel(float e, float T, float fStart, float fTarget, float fTrimFactor) {
  const float fStartPos = static_cast<float>(levelToSliderValue(fStart, fTrimFactor));
  const float fTargetPos = static_cast<float>(levelToSliderValue(fTarget, fTrimFactor));
  const bool bRising = fTargetPos >= fStartPos;
  const float fPos = bRising ? fStartPos + (fTargetPos - fStartPos) * e / T
                             : fTargetPos + (fStartPos - fTargetPos) * (T - e) / T;
  // std::nearbyint rounds halves to even in the default rounding mode.
  float fLevel = sliderValueToLevel(static_cast<int>(std::nearbyint(fPos)), fTrimFactor);
  if (bRising && fLevel > fTarget) fLevel = fTarget;
  if (!bRising && fLevel < fTarget) fLevel = fTarget;
  return fLevel;
}

// The elapsed part of a fade whose clock may have stood still during pauses.
int fadeElapsed(int64_t qStarted, bool bStarted, int nPreTimeOnPause, int nTotalTimeOnPause) {
  if (bStarted) return static_cast<int>((gqTimeNow - qStarted) - (nTotalTimeOnPause - nPreTimeOnPause));
  return nPreTimeOnPause - nTotalTimeOnPause;
}

// Float stereo samples of a sample procedure's buffer.
float* stereoSamples(void* pBuffer) { return static_cast<float*>(pBuffer); }
DWORD stereoPairs(DWORD nLength) { return nLength / 8; }

}  // namespace

float calcLevel(int nFadeType, int nTotalTime, int nElapsedTime, float fStartLevel, float fTargetLevel,
                float fTrimFactor) {
  gbFadeEndReached = false;
  if (nTotalTime < gnMinFadeTime) return fTargetLevel;
  const int nElapsed = std::max(nElapsedTime, gnMinFadeTime);
  if (nElapsed >= nTotalTime) {
    gbFadeEndReached = true;
    return fTargetLevel;
  }
  const float e = static_cast<float>(nElapsed), T = static_cast<float>(nTotalTime);
  float fLevel = 0.0f;
  switch (nFadeType) {
    case JIX_FADE_LIN:
    case JIX_FADE_LIN_SE:
    // The exponential curve is the audio server's own: stepped here, as for a
    // playlist's or a video's item without the server, it runs as the straight
    // line the library's own slide runs it on a file's channel.
    case JIX_FADE_EXP:
      fLevel = linearLevel(e, T, fStartLevel, fTargetLevel);
      break;
    case JIX_FADE_LOG:
    case JIX_FADE_LOG_SE:
      fLevel = logLevel(e, T, fStartLevel, fTargetLevel, logConstant(nTotalTime));
      break;
    case JIX_FADE_STD:
      fLevel = standardLevel(e, T, fStartLevel, fTargetLevel, fTrimFactor);
      break;
    default:
      fLevel = 0.0f;
      break;
  }
  if (fLevel < JIX_SILENCE_LEVEL) return 0.0f;
  return fLevel > gfMaxBVLevel ? gfMaxBVLevel : fLevel;
}

float calcPan(int nTotalTime, int nElapsedTime, float fStartPan, float fTargetPan) {
  if (nTotalTime < gnMinFadeTime) return fTargetPan;
  const int nElapsed = std::max(nElapsedTime, gnMinFadeTime);
  if (nElapsed >= nTotalTime) return fTargetPan;
  const float fPan = linearLevel(static_cast<float>(nElapsed), static_cast<float>(nTotalTime), fStartPan, fTargetPan);
  return std::clamp(fPan, -1.0f, 1.0f);
}

// The change last started on the sub-cue, while it runs and still targets
// it: a change given another target in the editor since then changes only
// its new target.
int levelChangeActingOn(int pSubPtr) {
  if (!validSub(pSubPtr)) return 0;
  const int nLC = aSub[pSubPtr].nLCSubPtrActing;
  if (!validSub(nLC)) return 0;
  const tySub& lc = aSub[nLC];
  return lc.nSubState == JIX_CUE_STATE_CHANGING_LEVEL && lc.nLCSubPtr == pSubPtr ? nLC : 0;
}

float calcPLLevel(int pAudPtr, int nDevNo) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "calcPLLevel");
  checkSubscript(nDevNo, 15, "aAud()\\fPLEntryLevel[]", "calcPLLevel");
  tyAud& a = aAud[pAudPtr];
  tySub& s = aSub[a.nSubIndex];
  const float fEntryLevel = a.fBaseLevel[nDevNo];
  const float fFactor = s.fPLTrimFactor[nDevNo];
  const int nFadeInElapsed =
      fadeElapsed(a.qTimeFadeInStarted, a.bTimeFadeInStarted, a.nPreFadeInTimeOnPause, a.nTotalTimeOnPause);
  const int nFadeOutElapsed =
      fadeElapsed(a.qTimeFadeOutStarted, a.bTimeFadeOutStarted, a.nPreFadeOutTimeOnPause, a.nTotalTimeOnPause);

  float fLevel = fEntryLevel;
  switch (a.nAudState) {
    case JIX_CUE_STATE_FADING_IN:
      fLevel = calcLevel(JIX_FADE_STD, s.nPLCurrFadeInTime, nFadeInElapsed, 0.0f, fEntryLevel, fFactor);
      break;
    case JIX_CUE_STATE_TRANS_FADING_IN:
      fLevel = calcLevel(a.nFadeInType, a.nCurrFadeInTime, nFadeInElapsed, 0.0f, fEntryLevel, fFactor);
      break;
    case JIX_CUE_STATE_TRANS_FADING_OUT:
      fLevel = calcLevel(a.nFadeOutType, a.nCurrFadeOutTime, nFadeOutElapsed, a.fFadeOutStartLevel[nDevNo], 0.0f,
                         fFactor);
      break;
    case JIX_CUE_STATE_FADING_OUT:
      fLevel = calcLevel(JIX_FADE_STD, s.nPLCurrFadeOutTime, nFadeOutElapsed, a.fFadeOutStartLevel[nDevNo], 0.0f,
                         fFactor);
      break;
    default:
      // Not yet fading in: silent until its fade-in starts, unless it has none.
      if (a.nAudState < JIX_CUE_STATE_FADING_IN && a.nCurrFadeInTime > 0) fLevel = 0.0f;
      break;
  }
  if (!a.bLevelAdjusted[nDevNo] && fLevel > fEntryLevel) fLevel = fEntryLevel;

  // A running change acts on the devices it includes, towards the level it
  // worked out at its start: a relative change holds only its factor as the
  // required level.
  const int nLC = levelChangeActingOn(a.nSubIndex);
  if (nLC && aSub[nLC].bLCInclude[static_cast<size_t>(nDevNo)]) {
    tySub& lc = aSub[nLC];
    const float x = calcLevel(lc.nLCType, lc.nLCTime[nDevNo], lc.nLCTimePlayed[nDevNo], lc.fLCStartLevel[nDevNo],
                              lc.fLCNewLevel[nDevNo], fFactor);
    s.fPLCurrBVLevel[nDevNo] = x;
    if (lc.fLCReqdPan[nDevNo] != lc.fLCStartPan[nDevNo] && lc.nLCTime[nDevNo] > 0)
      s.fPLCurrPan[nDevNo] = lc.fLCStartPan[nDevNo] + (lc.fLCReqdPan[nDevNo] - lc.fLCStartPan[nDevNo]) *
                                                          static_cast<float>(lc.nLCTimePlayed[nDevNo]) /
                                                          static_cast<float>(lc.nLCTime[nDevNo]);
    fLevel = std::min(x, fLevel);
  }
  return fLevel;
}

void Stereo2MonoLeftDSP(HDSP, DWORD, void* pBuffer, DWORD nLength, void*) {
  float* p = stereoSamples(pBuffer);
  for (DWORD i = 0, n = stereoPairs(nLength); i < n; ++i, p += 2) {
    p[0] = (p[0] + p[1]) / 2.0f;
    p[1] = 0.0f;
  }
}

void Stereo2MonoRightDSP(HDSP, DWORD, void* pBuffer, DWORD nLength, void*) {
  float* p = stereoSamples(pBuffer);
  for (DWORD i = 0, n = stereoPairs(nLength); i < n; ++i, p += 2) {
    p[1] = (p[0] + p[1]) / 2.0f;
    p[0] = 0.0f;
  }
}

void dspPan(HDSP, DWORD, void* pBuffer, DWORD nLength, void* pUser) {
  const intptr_t nUser = reinterpret_cast<intptr_t>(pUser);
  const intptr_t nAud = nUser >> 8;
  const int nDev = static_cast<int>(nUser & 255);
  // A bad user value is the installer's fault; on the mixing thread the
  // buffer is then left as it is rather than raising there.
  if (nAud < 0 || nAud > gnLastAud || nDev > 15) return;
  // Read through a const view: the mixing thread never puts a slot on the heap.
  const float fPan = std::as_const(aAud[static_cast<int>(nAud)].fDSPPan)[nDev];
  if (fPan == 0.0f) return;
  float* p = stereoSamples(pBuffer);
  const DWORD n = stereoPairs(nLength);
  if (fPan < 0.0f) {
    const float g = 1.0f + fPan;
    for (DWORD i = 0; i < n; ++i) p[2 * i + 1] *= g;
  } else {
    const float g = 1.0f - fPan;
    for (DWORD i = 0; i < n; ++i) p[2 * i] *= g;
  }
}
