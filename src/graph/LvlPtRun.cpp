// The level-point run: while an item plays, each device slides along the
// envelope of its included level points around the play position; the same
// arithmetic steps the standard fade-in from silence.
#include <algorithm>
#include <cmath>

#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "startup/ProdLevel.h"

namespace {

bool audOk(int pAudPtr) { return pAudPtr >= 0 && pAudPtr <= gnLastAud; }

// The first item of a point for the device slot when it is included. A row
// looks its items up by levelPointSlotOfRow: a second row on the same device
// and tracks plays the first row's items.
const tyLvlPtItem* includedItem(const tyLvlPt& p, int nDevNo) {
  for (int i = 0; i <= p.nMaxLvlPtItem; ++i) {
    const tyLvlPtItem& it = p.aItem[static_cast<size_t>(i)];
    if (it.nLvlPtItemDevNo == nDevNo) return it.bLvlPtItemInclude ? &it : nullptr;
  }
  return nullptr;
}

// Whether any point has an included item for the device slot.
bool hasIncludedItem(const tyAud& a, int nDevNo) {
  for (int n = 0; n <= a.nMaxLevelPoint; ++n)
    if (includedItem(a.aPoint[static_cast<size_t>(n)], nDevNo)) return true;
  return false;
}

// The level a resumed fade-in goes to: the level a level change set, else
// the device's own level.
float fadeTargetLevel(const tyAud& a, int d) { return a.bLCLevelSet[d] ? a.fLCTargetLevel[d] : a.fBVLevel[d]; }

// A linear fade-in under the audio library is one slide of its own, which
// the start sets going; the run leaves the level to it until the fade-in time
// has passed. A wake from hibernation starts no such slide: the run steps it.
bool serverFadeInRunning(const tyAud& a) {
  return a.bTimeFadeInStarted && a.nCurrFadeInTime > 0 &&
         gqTimeNow - a.qTimeFadeInStarted - (a.nTotalTimeOnPause - a.nPreFadeInTimeOnPause) < a.nCurrFadeInTime;
}

bool libraryFadesIn(const tyAud& a) {
  return gbUseBASS && a.nFadeInType == JIX_FADE_LIN && !a.bResumedWithFadeIn;
}

// The control thread's pass interval: the next step is due this much later.
constexpr int kPassMs = 20;

// One step's slide of a level along the fader line of a span.
struct tyLevelSlide {
  float fLevel;  // where the slide goes
  int nTime;     // over how long, ms
};

// A 50 ms slide that passes through the curve's level at the next pass, so
// that the channel is on the curve at every pass rather than a slide's
// length behind it; near the target it goes to the target, arriving when the
// span ends. After a load (a start or a jump) the channel may be anywhere:
// the first step takes it onto the curve by the next pass. Sets
// gbFadeEndReached when this is the last step of the span.
tyLevelSlide stepSlide(int nTotal, int nElapsed, float fFrom, float fTo, float fTrim, bool bAfterLoad) {
  const float L0 = calcLevel(JIX_FADE_STD, nTotal, nElapsed, fFrom, fTo, fTrim);
  if (gbFadeEndReached || nTotal < gnMinFadeTime) return {L0, gnMinFadeTime};
  const float L1 = calcLevel(JIX_FADE_STD, nTotal, nElapsed + kPassMs, fFrom, fTo, fTrim);
  if (gbFadeEndReached) return {fTo, std::max(nTotal - std::max(nElapsed, gnMinFadeTime), 1)};
  if (bAfterLoad) return {L1, kPassMs};
  const float fDelta = L1 - L0;
  const float fLevel = L0 + fDelta * static_cast<float>(gnMinFadeTime) / kPassMs;
  if (fDelta != 0.0f && (fLevel - fTo) * fDelta > 0.0f) {
    const int nTime = static_cast<int>(std::lround(kPassMs * (fTo - L0) / fDelta));
    return {fTo, std::clamp(nTime, 1, gnMinFadeTime)};
  }
  return {std::max(fLevel, 0.0f), gnMinFadeTime};
}

}  // namespace

float relDBLevelToLevel(float fRelDBLevel, float fBaseLevel) {
  float fDB = levelToDBSingle(fBaseLevel) + fRelDBLevel;
  if (fDB > gfMaxDB) fDB = gfMaxDB;
  return dbSingleToLevel(fDB);
}

namespace {
// An empty level text is the 0 dB that its gain takes it for (a hand-edited
// file may leave one so); read as the bottom of the range, it would show the
// level 75 dB off what plays. A trim is read as a trim, empty being none.
float dbOfText(const std::string& sDB) { return trimBlanks(sDB).empty() ? 0.0f : dbStringToDBLevelExt(sDB); }
}  // namespace

float getTrimmedDBLevelExt(int pAudPtr, int nDevNo) {
  if (!audOk(pAudPtr) || nDevNo < 0 || nDevNo > 15) return JIX_MIN_DB_LEVEL;
  const tyAud& a = aAud[pAudPtr];
  return dbOfText(a.sDBLevel[nDevNo]) - dbTrimStringToSingle(a.sDBTrim[nDevNo]);
}

void loadLvlPtRun(int pAudPtr, int nPos, bool bResetOverrides) {
  if (!audOk(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  const int P = nPos + a.nAbsStartAt;
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d) {
    const int nSlot = levelPointSlotOfRow(pAudPtr, d);
    int nPrevTime = 0, nPrevType = 0, nNextTime = 0, nNextType = 0;
    float fPrevRel = 0.0f, fPrevPan = 0.0f, fNextRel = 0.0f, fNextPan = 0.0f;
    for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
      const tyLvlPt& p = a.aPoint[static_cast<size_t>(n)];
      const tyLvlPtItem* it = includedItem(p, nSlot);
      if (!it) continue;
      if (P < p.nLvlPtTime) {
        nNextTime = p.nLvlPtTime;
        nNextType = p.nLvlPtType;
        fNextRel = it->fLvlPtItemRelDBLevel;
        fNextPan = it->fLvlPtItemPan;
        break;
      }
      nPrevTime = p.nLvlPtTime;
      nPrevType = p.nLvlPtType;
      fPrevRel = it->fLvlPtItemRelDBLevel;
      fPrevPan = it->fLvlPtItemPan;
    }
    // Points that take the device's pan follow a pan the operator moved on a
    // panel (before the start or while playing): their stored pans are those
    // of when the points were set. Points with pans of their own keep them:
    // those pans are the pan envelope the operator drew.
    if (a.nLvlPtPanSel == JIX_LVLPT_PAN_USE_AUD_DEV && a.bPanAdjusted[d] && hasIncludedItem(a, d))
      fPrevPan = fNextPan = a.fPan[d];
    // A device without points of its own keeps its own pan while the run
    // steps the others: the run's first step would take it to the centre.
    if (!hasIncludedItem(a, d)) fPrevPan = fNextPan = a.fPan[d];
    tyLvlPtRun& r = a.aLvlPtRun[d];
    r.nPrevLvlPtTime = nPrevTime;
    r.nPrevLvlPtType = nPrevType;
    r.fPrevLvlPtLevel = relDBLevelToLevel(fPrevRel, a.fBVLevel[d]);
    r.fPrevLvlPtPan = fPrevPan;
    r.nNextLvlPtTime = nNextTime;
    r.nNextLvlPtType = nNextType;
    r.fNextLvlPtLevel = relDBLevelToLevel(fNextRel, a.fBVLevel[d]);
    r.fNextLvlPtPan = fNextPan;
    r.bLvlPtNoChange = fPrevRel == fNextRel && fPrevPan == fNextPan;
    if (bResetOverrides) r.bLvlPtOverridden = false;
    r.fPrevLvlPtRelDBLevel = fPrevRel;
    r.fNextLvlPtRelDBLevel = fNextRel;
    // The run's level and pan at the position: the device's own when it has no
    // level points, else on the envelope between the points around it.
    if (!hasIncludedItem(a, nSlot)) {
      a.fLvlPtLevel[d] = a.fBVLevel[d];
      a.fLvlPtPan[d] = a.fPan[d];
    } else if (nNextTime > P) {
      const bool bFadeEndReached = gbFadeEndReached;
      a.fLvlPtLevel[d] = calcLevel(JIX_FADE_STD, nNextTime - nPrevTime, P - nPrevTime, r.fPrevLvlPtLevel,
                                   r.fNextLvlPtLevel, a.fTrimFactor[d]);
      gbFadeEndReached = bFadeEndReached;
      a.fLvlPtPan[d] = calcPan(nNextTime - nPrevTime, P - nPrevTime, fPrevPan, fNextPan);
    } else {
      a.fLvlPtLevel[d] = r.fPrevLvlPtLevel;
      a.fLvlPtPan[d] = fPrevPan;
    }
  }
  a.bLvlPtRunApply = true;
  const int n = getNextLevelPointIndex(pAudPtr, P);
  if (n >= 0) a.nLvlPtRunNextTime = a.aPoint[static_cast<size_t>(n)].nLvlPtTime;
}

void doLvlPtRun(int pAudPtr, int nPos) {
  if (!audOk(pAudPtr)) return;
  // The set's position sync gives the levels; until then the set is silent.
  if (linkPosSyncPending(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  // A fade-in on the audio server runs there to its end, also when a level
  // change took the item out of its fading-in state: stepped here as well,
  // the devices would be sent a second, different curve.
  if (gbUseSMS && serverFadeInRunning(a)) return;
  const int P = nPos + a.nAbsStartAt;
  const bool bNextReached = P >= a.nLvlPtRunNextTime;
  const bool bFadingIn = a.nAudState == JIX_CUE_STATE_FADING_IN;
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d) {
    tyLvlPtRun& r = a.aLvlPtRun[d];
    if (r.bLvlPtOverridden && !a.bResumedWithFadeIn) continue;
    if (r.bLvlPtNoChange && !a.bLvlPtRunApply && !bFadingIn) continue;

    int nTotal, nElapsed;
    float fFrom, fTo;
    if (bFadingIn) {
      nTotal = a.nCurrFadeInTime;
      nElapsed = static_cast<int>(gqTimeNow - a.qTimeFadeInStarted);
      fFrom = 0.0f;
      fTo = a.bResumedWithFadeIn ? fadeTargetLevel(a, d) : r.fNextLvlPtLevel;
      if (libraryFadesIn(a) && nElapsed < nTotal) {
        a.bLvlPtFadeInSet = true;
        continue;
      }
    } else {
      nTotal = r.nNextLvlPtTime - r.nPrevLvlPtTime;
      nElapsed = P - r.nPrevLvlPtTime;
      fFrom = r.fPrevLvlPtLevel;
      fTo = r.fNextLvlPtLevel;
    }
    const tyLevelSlide slide = stepSlide(nTotal, nElapsed, fFrom, fTo, a.fTrimFactor[d], a.bLvlPtRunApply);
    if (bFadingIn) a.bLvlPtFadeInSet = gbFadeEndReached;
    // A pan moves in a straight line: the slide ends where the line will be.
    const float fPan = bFadingIn && a.bResumedWithFadeIn
                           ? a.fCurrPan[d]
                           : calcPan(nTotal, nElapsed + gnMinFadeTime, r.fPrevLvlPtPan, r.fNextLvlPtPan);

    if (gbUseSMS) {
      if (slide.fLevel != a.fCurrLevel[d] || fPan != a.fCurrPan[d] || a.bLvlPtRunApply)
        setLevelsAny(pAudPtr, d, slide.fLevel, fPan, -1, slide.nTime);
      continue;
    }
    if (slide.fLevel != a.fCurrLevel[d] || a.bLvlPtRunApply)
      slideChannelAttributes(pAudPtr, d, slide.fLevel, JIX_PAN_UNCHANGED, slide.nTime, 0);
    if (fPan != a.fCurrPan[d] || a.bLvlPtRunApply) {
      if (a.bUseMatrix[d])
        setLevelsAny(pAudPtr, d, JIX_LEVEL_UNCHANGED, fPan, -1, 0);
      else
        slideChannelAttributes(pAudPtr, d, JIX_LEVEL_UNCHANGED, fPan, gnMinFadeTime, 0);
    }
  }
  a.bLvlPtRunApply = false;
  if (bNextReached) loadLvlPtRun(pAudPtr, nPos + 1, false);
}

int lvlPtRunPosInLoop(int pAudPtr, int nPos) {
  if (!audOk(pAudPtr)) return nPos;
  const tyAud& a = aAud[pAudPtr];
  const int nFadeOut = getLevelPointIndexForType(pAudPtr, JIX_LVLPT_FADE_OUT, 0);
  if (nFadeOut >= 0) nPos = std::min(nPos, a.aPoint[static_cast<size_t>(nFadeOut)].nLvlPtTime - a.nAbsStartAt - 1);
  const int P = nPos + a.nAbsStartAt;
  bool bBack = false;
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d)
    bBack = bBack || P < a.aLvlPtRun[static_cast<size_t>(d)].nPrevLvlPtTime;
  if (bBack) loadLvlPtRun(pAudPtr, nPos, false);
  return nPos;
}

void recalcLvlPtLevels(int pAudPtr) {
  if (!audOk(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d) {
    if (!hasIncludedItem(a, levelPointSlotOfRow(pAudPtr, d))) continue;
    tyLvlPtRun& r = a.aLvlPtRun[d];
    r.fPrevLvlPtLevel = relDBLevelToLevel(r.fPrevLvlPtRelDBLevel, a.fBVLevel[d]);
    r.fNextLvlPtLevel = relDBLevelToLevel(r.fNextLvlPtRelDBLevel, a.fBVLevel[d]);
  }
}

void retakeLevelsOfFile(int pAudPtr) {
  if (!audOk(pAudPtr) || !aAud[pAudPtr].bAudTypeF) return;
  tyAud& a = aAud[pAudPtr];
  recalcLvlPtLevels(pAudPtr);
  if (isActiveState(a.nAudState)) {  // from its start to its end
    loadLvlPtRun(pAudPtr, a.nRelFilePos - a.nRelStartAt, false);
    doLvlPtRun(pAudPtr, a.nRelFilePos - a.nRelStartAt);
  }
}

void recalcLvlPtPans(int pAudPtr) {
  if (!audOk(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d) {
    if (!hasIncludedItem(a, levelPointSlotOfRow(pAudPtr, d))) continue;
    a.aLvlPtRun[d].fPrevLvlPtPan = a.fPan[d];
    a.aLvlPtRun[d].fNextLvlPtPan = a.fPan[d];
  }
}

// The run's listing is a tracing aid whose output is compiled out.
void listLvlPtRun(int) {}
