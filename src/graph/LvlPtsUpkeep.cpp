// Keeping an item's level points in line with its own settings: the start,
// end and fade points follow the positions and fades, every point has an item
// per device, the bound points mark where the file goes on beyond the item,
// and the level and pan selections hold; a broken list is reported, not mended.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/Defaults.h"
#include "startup/Splash.h"
#include "ui/PreWindows.h"

namespace {

bool audOk(int pAudPtr) { return pAudPtr >= 0 && pAudPtr <= gnLastAud; }

tyLvlPt& point(tyAud& a, int nPointIndex) { return a.aPoint[static_cast<size_t>(nPointIndex)]; }

// Calls f(slot) for every device slot of the item that holds a logical device.
template <typename F>
void forEachDev(const tyAud& a, F f) {
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < JIX_MAX_DEV_PER_AUD; ++d)
    if (!a.sLogicalDev[static_cast<size_t>(d)].empty()) f(d);
}

// The point's item for the slot's logical device and tracks, or null.
tyLvlPtItem* slotItem(int pAudPtr, int nPointIndex, int d) {
  tyAud& a = aAud[pAudPtr];
  const int i = getLevelPointItemIndex(pAudPtr, nPointIndex, a.sLogicalDev[static_cast<size_t>(d)],
                                       a.sTracks[static_cast<size_t>(d)]);
  return i < 0 ? nullptr : &point(a, nPointIndex).aItem[static_cast<size_t>(i)];
}

// The slot's item at the point, added as an included item when missing.
tyLvlPtItem& slotItemOrNew(int pAudPtr, int nPointIndex, int d, float fRelDBLevel, float fPan) {
  if (tyLvlPtItem* it = slotItem(pAudPtr, nPointIndex, d)) return *it;
  tyAud& a = aAud[pAudPtr];
  const int i = addOneDBLevelPointItem(pAudPtr, nPointIndex, a.sLogicalDev[static_cast<size_t>(d)],
                                       a.sTracks[static_cast<size_t>(d)], true, fRelDBLevel, fPan);
  return point(a, nPointIndex).aItem[static_cast<size_t>(i)];
}

// Gives every device without an item at the point an included item.
void addMissingItems(int pAudPtr, int nPointIndex, float fRelDBLevel, float fPan) {
  forEachDev(aAud[pAudPtr], [&](int d) { slotItemOrNew(pAudPtr, nPointIndex, d, fRelDBLevel, fPan); });
}

// The level and pan of the device's last included point before nTime, or
// 0 dB and centre when there is none.
void prevIncludedLevelAndPan(int pAudPtr, int d, int nTime, float& fLevel, float& fPan) {
  if (getPrevIncludedLevelPointIndex(pAudPtr, d, nTime) >= 0) {
    fLevel = grLvlPtItemFound.fLvlPtItemRelDBLevel;
    fPan = grLvlPtItemFound.fLvlPtItemPan;
  } else {
    fLevel = 0.0f;
    fPan = 0.0f;
  }
}

// The point of the type, added at nTime when there is none (-1 when it could
// not be made).
int findOrAddPoint(int pAudPtr, int nType, int nTime) {
  const int n = getLevelPointIndexForType(pAudPtr, nType, nTime);
  return n >= 0 ? n : addOneLevelPoint(pAudPtr, nTime, nType);
}

// Makes sure that a point lies at nTime; one added there is of the bound type
// with every device at 0 dB, centre.
void ensureBoundPoint(int pAudPtr, int nTime, int nType) {
  if (getLevelPointIndexForTime(pAudPtr, nTime) >= 0) return;
  const int n = addOneLevelPoint(pAudPtr, nTime, nType);
  addDBLevelPointItemsWithSameSettings(pAudPtr, n, 0.0f, 0.0f);
}

bool isBoundType(int nType) {
  return nType == JIX_LVLPT_UNUSED_BOF || nType == JIX_LVLPT_UNUSED_MIN || nType == JIX_LVLPT_UNUSED_MAX ||
         nType == JIX_LVLPT_UNUSED_EOF;
}

// The other points close up in place, moved rather than copied: an item is
// opened for every play, and copies of its points made and dropped each
// time left the heap ever more scattered over a long show.
void removeBoundPoints(tyAud& a) {
  int nKept = 0;
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
    if (isBoundType(point(a, n).nLvlPtType)) continue;
    if (nKept != n) point(a, nKept) = std::move(point(a, n));
    ++nKept;
  }
  a.nMaxLevelPoint = nKept - 1;
}

void removePointOfType(int pAudPtr, int nType) {
  const int n = getLevelPointIndexForType(pAudPtr, nType, 0);
  if (n >= 0) removeOneLevelPoint(pAudPtr, n);
}

// The points an operation works on: one point, or all for -1.
template <typename F>
void forPoints(int pAudPtr, int nPointIndex, F f) {
  tyAud& a = aAud[pAudPtr];
  if (nPointIndex >= 0) {
    if (nPointIndex <= a.nMaxLevelPoint) f(point(a, nPointIndex));
    return;
  }
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) f(point(a, n));
}

template <typename F>
void forItems(tyLvlPt& p, F f) {
  for (int i = 0; i <= p.nMaxLvlPtItem; ++i) f(p.aItem[static_cast<size_t>(i)]);
}

// A device with two output channels can pan (the count as the item holds it).
bool pans(const tyLvlPtItem& it) { return it.nLvlPtItemNrOfOutputChans == 2; }

// The point's item of the item's first device, in slot order, or null; with
// bPanning, of the first device that can pan. The items of a device taken off
// its row stay on the points (put back, it finds its levels): the point's
// first item may be one of those, which the devices shown must not follow.
const tyLvlPtItem* firstDeviceItem(int pAudPtr, int nPointIndex, bool bPanning = false) {
  const tyLvlPtItem* pFirst = nullptr;
  forEachDev(aAud[pAudPtr], [&](int d) {
    if (pFirst) return;
    const tyLvlPtItem* it = slotItem(pAudPtr, nPointIndex, d);
    if (it && (!bPanning || pans(*it))) pFirst = it;
  });
  return pFirst;
}

// Every item of the point found for a device slot of the item takes the level
// of the first such item, in slot order. Synced pans are shared by the devices
// that can pan, as the editor shares them: a one-channel output, whose pan
// stays where it is, would otherwise centre every other device it comes before.
void syncPointToFirstDevice(int pAudPtr, int nPointIndex, bool bLevels, bool bPans) {
  const tyLvlPtItem* pLevel = bLevels ? firstDeviceItem(pAudPtr, nPointIndex) : nullptr;
  const tyLvlPtItem* pPan = bPans ? firstDeviceItem(pAudPtr, nPointIndex, true) : nullptr;
  const float fLevel = pLevel ? pLevel->fLvlPtItemRelDBLevel : 0.0f;
  const float fPan = pPan ? pPan->fLvlPtItemPan : 0.0f;
  forEachDev(aAud[pAudPtr], [&](int d) {
    tyLvlPtItem* it = slotItem(pAudPtr, nPointIndex, d);
    if (!it) return;
    if (pLevel) it->fLvlPtItemRelDBLevel = fLevel;
    if (pPan && pans(*it)) it->fLvlPtItemPan = fPan;
  });
}

// Moves the fixed points to the item's positions (a fade point whose fade
// is off keeps its time: the steps after remove it).
void moveFixedPoints(tyAud& a) {
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
    tyLvlPt& p = point(a, n);
    switch (p.nLvlPtType) {
      case JIX_LVLPT_START: p.nLvlPtTime = a.nAbsStartAt; break;
      case JIX_LVLPT_FADE_IN:
        if (a.nFadeInTime > 0) p.nLvlPtTime = a.nAbsStartAt + a.nFadeInTime;
        break;
      case JIX_LVLPT_FADE_OUT:
        if (a.nFadeOutTime > 0) p.nLvlPtTime = a.nAbsEndAt - a.nFadeOutTime;
        break;
      case JIX_LVLPT_END: p.nLvlPtTime = a.nAbsEndAt; break;
      default: break;
    }
  }
}

void rebuildFadeOutAndEnd(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (a.nFadeOutTime <= 0) {
    removePointOfType(pAudPtr, JIX_LVLPT_FADE_OUT);
  } else {
    const int nTime = a.nAbsEndAt - a.nFadeOutTime;
    const int nFO = findOrAddPoint(pAudPtr, JIX_LVLPT_FADE_OUT, nTime);
    if (nFO >= 0)
      forEachDev(a, [&](int d) {
        if (slotItem(pAudPtr, nFO, d)) return;
        float fLevel, fPan;
        prevIncludedLevelAndPan(pAudPtr, d, nTime, fLevel, fPan);
        // The lookup ran before the add: the new item does not see itself.
        slotItemOrNew(pAudPtr, nFO, d, fLevel, fPan);
      });
  }
  sortLevelPointsArray(pAudPtr);

  const bool bEndExisted = getLevelPointIndexForType(pAudPtr, JIX_LVLPT_END, 0) >= 0;
  const int nEnd = findOrAddPoint(pAudPtr, JIX_LVLPT_END, a.nAbsEndAt);
  if (nEnd >= 0)
    forEachDev(a, [&](int d) {
      tyLvlPtItem* it = slotItem(pAudPtr, nEnd, d);
      float fPrevLevel, fPrevPan;
      prevIncludedLevelAndPan(pAudPtr, d, a.nAbsEndAt, fPrevLevel, fPrevPan);
      const bool bOwn = bEndExisted && it;
      const float fLevel = a.nFadeOutTime > 0 ? JIX_MIN_DB_LEVEL : bOwn ? it->fLvlPtItemRelDBLevel : fPrevLevel;
      const float fPan = bOwn ? it->fLvlPtItemPan : fPrevPan;
      tyLvlPtItem& item = slotItemOrNew(pAudPtr, nEnd, d, fLevel, fPan);
      item.fLvlPtItemRelDBLevel = fLevel;
      item.fLvlPtItemPan = fPan;
    });
  sortLevelPointsArray(pAudPtr);
}

// Moves the levels and pans of the devices from one point to another and
// leaves the first one with every device silent (a fade added), or hands
// the fade point's values back to its fixed point (a fade removed).
void moveDeviceValues(int pAudPtr, int nFrom, int nTo, bool bSilenceFrom) {
  const tyAud& a = aAud[pAudPtr];
  forEachDev(a, [&](int d) {
    float fLevel = 0.0f, fPan = a.fPan[static_cast<size_t>(d)];
    if (const tyLvlPtItem* src = slotItem(pAudPtr, nFrom, d)) {
      fLevel = src->fLvlPtItemRelDBLevel;
      fPan = src->fLvlPtItemPan;
    }
    tyLvlPtItem& dst = slotItemOrNew(pAudPtr, nTo, d, fLevel, fPan);
    dst.fLvlPtItemRelDBLevel = fLevel;
    dst.fLvlPtItemPan = fPan;
    if (bSilenceFrom) slotItemOrNew(pAudPtr, nFrom, d, JIX_MIN_DB_LEVEL, fPan).fLvlPtItemRelDBLevel = JIX_MIN_DB_LEVEL;
  });
}

// The fade upkeep of both ends: nFixedType is the start or end point, nFadeType
// its fade point, nFadeTime(b) the fade point's time for a fade length b.
template <typename T>
void maintainFadePoint(int pAudPtr, int nFixedType, int nFadeType, int nOld, int nNew, T nFadeTimeFor) {
  if (!audOk(pAudPtr)) return;
  if (nOld <= 0 && nNew > 0) {
    int nFade = getLevelPointIndexForType(pAudPtr, nFadeType, 0);
    if (nFade < 0) addOneLevelPoint(pAudPtr, nFadeTimeFor(nNew), nFadeType);
    // The addition sorted the points: look both up again.
    nFade = getLevelPointIndexForType(pAudPtr, nFadeType, 0);
    const int nFixed = getLevelPointIndexForType(pAudPtr, nFixedType, 0);
    if (nFade < 0 || nFixed < 0) return;
    moveDeviceValues(pAudPtr, nFixed, nFade, true);
  } else if (nOld > 0 && nNew <= 0) {
    const int nFade = getLevelPointIndexForType(pAudPtr, nFadeType, 0);
    const int nFixed = getLevelPointIndexForType(pAudPtr, nFixedType, 0);
    if (nFade < 0 || nFixed < 0) return;
    moveDeviceValues(pAudPtr, nFade, nFixed, false);
    removeOneLevelPoint(pAudPtr, nFade);
  } else if (nOld > 0 && nNew > 0) {
    const int nFade = getLevelPointIndexForType(pAudPtr, nFadeType, 0);
    if (nFade < 0) return;
    point(aAud[pAudPtr], nFade).nLvlPtTime = nFadeTimeFor(nNew);
    sortLevelPointsArray(pAudPtr);
  }
}

// A user's point after the item's end: the file has become shorter (on this
// machine, or another file was chosen). It stays in the item as the user made
// it, to be met again by a longer file; while the end comes first, playback
// stops before it and the check passes it over.
bool isStdPointBeyondEnd(const tyAud& a, const tyLvlPt& p) {
  return p.nLvlPtType == JIX_LVLPT_STD && p.nLvlPtTime > a.nAbsEndAt;
}

// The start, fade and end points take in every device: the editor shows their
// include boxes ticked and fixed. An item left out there (a hand-edited file)
// would be played past while shown as taken in, with no way to tick it back.
void includeEveryItemOfTheFixedPoints(tyAud& a) {
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
    tyLvlPt& p = a.aPoint[static_cast<size_t>(n)];
    if (p.nLvlPtType != JIX_LVLPT_START && p.nLvlPtType != JIX_LVLPT_FADE_IN &&
        p.nLvlPtType != JIX_LVLPT_FADE_OUT && p.nLvlPtType != JIX_LVLPT_END)
      continue;
    for (int i = 0; i <= p.nMaxLvlPtItem; ++i) p.aItem[static_cast<size_t>(i)].bLvlPtItemInclude = true;
  }
}

std::string pointFacts(const tyLvlPt& p, int nIndex) {
  return "nLevelPointIndex=" + std::to_string(nIndex) + ", nLevelPointType=" + decodeLevelPointType(p.nLvlPtType) +
         ", nLevelPointTime=" + timeToStringT(p.nLvlPtTime);
}

}  // namespace

void setDerivedLevelPointInfo2(int pAudPtr) {
  if (!audOk(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  setLevelPointItemDevNos(pAudPtr);
  const int nLvlSel = a.nLvlPtLvlSel;
  const int nPanSel = a.nLvlPtPanSel;

  removeBoundPoints(a);
  if (a.bAudPlaceHolder) return;

  moveFixedPoints(a);
  // Before the levels the fade-out and end points take from the points
  // before them are looked up.
  includeEveryItemOfTheFixedPoints(a);

  if (a.nAbsStartAt > 1) {
    ensureBoundPoint(pAudPtr, 0, JIX_LVLPT_UNUSED_BOF);
    ensureBoundPoint(pAudPtr, a.nAbsStartAt - 1, JIX_LVLPT_UNUSED_MIN);
  }

  const int nStart = findOrAddPoint(pAudPtr, JIX_LVLPT_START, a.nAbsStartAt);
  if (nStart >= 0) addMissingItems(pAudPtr, nStart, a.nFadeInTime > 0 ? JIX_MIN_DB_LEVEL : 0.0f, 0.0f);

  if (a.nFadeInTime <= 0) {
    removePointOfType(pAudPtr, JIX_LVLPT_FADE_IN);
  } else {
    const int nFI = findOrAddPoint(pAudPtr, JIX_LVLPT_FADE_IN, a.nAbsStartAt + a.nFadeInTime);
    if (nFI >= 0) addMissingItems(pAudPtr, nFI, 0.0f, 0.0f);
  }
  sortLevelPointsArray(pAudPtr);

  rebuildFadeOutAndEnd(pAudPtr);

  if (a.nAbsEndAt + 1 < a.nFileDuration) {
    ensureBoundPoint(pAudPtr, a.nAbsEndAt + 1, JIX_LVLPT_UNUSED_MAX);
    ensureBoundPoint(pAudPtr, a.nFileDuration, JIX_LVLPT_UNUSED_EOF);
  }

  for (int n = 0; n <= a.nMaxLevelPoint; ++n) setLevelPointDesc(pAudPtr, n);
  if (nPanSel == JIX_LVLPT_PAN_USE_AUD_DEV) setLvlPtPansAtAudDevPan(pAudPtr);
  setLevelPointItemDevNos(pAudPtr);
  sortLevelPointsArray(pAudPtr);

  const bool bSyncLevels = nLvlSel == JIX_LVLPT_LVL_SYNC;
  const bool bSyncPans = nPanSel == JIX_LVLPT_PAN_SYNC;
  if (bSyncLevels || bSyncPans)
    for (int n = 0; n <= a.nMaxLevelPoint; ++n) syncPointToFirstDevice(pAudPtr, n, bSyncLevels, bSyncPans);

  sanityCheckLevelPoints(pAudPtr);
  listLevelPoints(pAudPtr);
}

void maintainFadeInLevelPoint(int pAudPtr, int nOldFadeInTime, int nNewFadeInTime) {
  maintainFadePoint(pAudPtr, JIX_LVLPT_START, JIX_LVLPT_FADE_IN, nOldFadeInTime, nNewFadeInTime,
                    [pAudPtr](int b) { return aAud[pAudPtr].nAbsStartAt + b; });
}

void maintainFadeOutLevelPoint(int pAudPtr, int nOldFadeOutTime, int nNewFadeOutTime) {
  maintainFadePoint(pAudPtr, JIX_LVLPT_END, JIX_LVLPT_FADE_OUT, nOldFadeOutTime, nNewFadeOutTime,
                    [pAudPtr](int b) { return aAud[pAudPtr].nAbsEndAt - b; });
}

void setRelLevelsForSync(int pAudPtr, int nPointIndex, float fRelDBLevel) {
  if (!audOk(pAudPtr) || aAud[pAudPtr].nLvlPtLvlSel != JIX_LVLPT_LVL_SYNC) return;
  forPoints(pAudPtr, nPointIndex,
            [&](tyLvlPt& p) { forItems(p, [&](tyLvlPtItem& it) { it.fLvlPtItemRelDBLevel = fRelDBLevel; }); });
}

void setLinkRelLevels(int pAudPtr, int nPointIndex) {
  if (!audOk(pAudPtr) || aAud[pAudPtr].nLvlPtLvlSel != JIX_LVLPT_LVL_LINK) return;
  forPoints(pAudPtr, nPointIndex, [](tyLvlPt& p) {
    forItems(p, [](tyLvlPtItem& it) { it.fLvlPtItemLinkRelDBLevel = it.fLvlPtItemRelDBLevel; });
  });
}

void adjustRelLevelsForLink(int pAudPtr, int nPointIndex, float fDBChange) {
  if (!audOk(pAudPtr) || aAud[pAudPtr].nLvlPtLvlSel != JIX_LVLPT_LVL_LINK) return;
  forPoints(pAudPtr, nPointIndex,
            [&](tyLvlPt& p) { forItems(p, [&](tyLvlPtItem& it) { it.fLvlPtItemRelDBLevel += fDBChange; }); });
}

void propagateLvlPtLevelAndPanSelection(int pAudPtr, int nPointIndex, bool bApplyLevels, bool bApplyPans) {
  if (!audOk(pAudPtr)) return;
  const tyAud& a = aAud[pAudPtr];
  const bool bLevels = bApplyLevels && a.nLvlPtLvlSel == JIX_LVLPT_LVL_SYNC;
  const bool bPans = bApplyPans && a.nLvlPtPanSel == JIX_LVLPT_PAN_SYNC;
  if (!bLevels && !bPans) return;
  const int nFrom = nPointIndex >= 0 ? nPointIndex : 0;
  const int nTo = nPointIndex >= 0 ? std::min(nPointIndex, a.nMaxLevelPoint) : a.nMaxLevelPoint;
  for (int n = nFrom; n <= nTo; ++n) syncPointToFirstDevice(pAudPtr, n, bLevels, bPans);
}

void setLvlPtPansAtAudDevPan(int pAudPtr) {
  if (!audOk(pAudPtr) || aAud[pAudPtr].nLvlPtPanSel != JIX_LVLPT_PAN_USE_AUD_DEV) return;
  const tyAud& a = aAud[pAudPtr];
  for (int n = 0; n <= a.nMaxLevelPoint; ++n)
    forEachDev(a, [&](int d) {
      if (tyLvlPtItem* it = slotItem(pAudPtr, n, d)) it->fLvlPtItemPan = a.fPan[static_cast<size_t>(d)];
    });
}

void moveLevelPointItems(int pAudPtr, const std::string& sOldDev, const std::string& sOldTracks,
                         const std::string& sNewDev, const std::string& sNewTracks) {
  if (!audOk(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  for (int n = 0; n <= a.nMaxLevelPoint && n < static_cast<int>(a.aPoint.size()); ++n) {
    const int i = getLevelPointItemIndex(pAudPtr, n, sOldDev, sOldTracks);
    if (i < 0 || getLevelPointItemIndex(pAudPtr, n, sNewDev, sNewTracks) >= 0) continue;
    tyLvlPtItem& it = point(a, n).aItem[static_cast<size_t>(i)];
    it.sLvlPtItemLogicalDev = sNewDev;
    it.sLvlPtItemTracks = sNewTracks;
  }
}

void addLevelPointItemsForNewDevice(int pAudPtr, int nDevNo) {
  if (!audOk(pAudPtr) || nDevNo < 0 || nDevNo >= JIX_MAX_DEV_PER_AUD) return;
  tyAud& a = aAud[pAudPtr];
  const std::string sDev = a.sLogicalDev[static_cast<size_t>(nDevNo)];
  const std::string sTracks = a.sTracks[static_cast<size_t>(nDevNo)];
  if (sDev.empty()) return;
  const bool bPanAvailable = getPanAvailableForLogicalDev(sDev) != 0;
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
    if (getLevelPointItemIndex(pAudPtr, n, sDev, sTracks) >= 0) continue;
    const tyLvlPt& p = point(a, n);
    float fLevel = 0.0f, fPan = 0.0f;
    if (const tyLvlPtItem* pFirst = firstDeviceItem(pAudPtr, n))
      if (a.nLvlPtLvlSel == JIX_LVLPT_LVL_SYNC) fLevel = pFirst->fLvlPtItemRelDBLevel;
    if (const tyLvlPtItem* pFirst = firstDeviceItem(pAudPtr, n, true))
      if (bPanAvailable && a.nLvlPtPanSel == JIX_LVLPT_PAN_SYNC) fPan = pFirst->fLvlPtItemPan;
    // A fade-in starts in silence for every device, the new one too: the
    // rebuild keeps an item it finds, and the start's level cannot be
    // changed while the fade is there.
    if (p.nLvlPtType == JIX_LVLPT_START && a.nFadeInTime > 0) fLevel = JIX_MIN_DB_LEVEL;
    addOneDBLevelPointItem(pAudPtr, n, sDev, sTracks, true, fLevel, fPan);
  }
}

void removeNonExistentDevsFromLvlPts(int pAudPtr) {
  if (!audOk(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  auto known = [&](const std::string& sDev) {
    bool bInProd = false, bInItem = false;
    for (const auto& dev : grProd.aAudioLogicalDevs) bInProd = bInProd || dev.sLogicalDev == sDev;
    for (const auto& s : a.sLogicalDev) bInItem = bInItem || s == sDev;
    return bInProd && bInItem;
  };
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
    tyLvlPt& p = point(a, n);
    int nKept = 0;
    for (int i = 0; i <= p.nMaxLvlPtItem; ++i) {
      const tyLvlPtItem& it = p.aItem[static_cast<size_t>(i)];
      if (known(it.sLvlPtItemLogicalDev)) p.aItem[static_cast<size_t>(nKept++)] = it;
    }
    for (int i = nKept; i <= p.nMaxLvlPtItem; ++i) p.aItem[static_cast<size_t>(i)] = grLvlPtItemDef;
    p.nMaxLvlPtItem = nKept - 1;
  }
}

void changeLogicalDevsInLvlPts(const std::string& sOldLogicalDev, const std::string& sNewLogicalDev) {
  for (int c = 1; c <= gnLastCue && c < aCue.size(); ++c) {
    if (!aCue[c].bSubTypeF) continue;
    for (int s = aCue[c].nFirstSubIndex; s > 0 && s < aSub.size(); s = aSub[s].nNextSubIndex) {
      if (!aSub[s].bSubTypeF) continue;
      const int k = aSub[s].nFirstAudIndex;
      if (!audOk(k)) continue;
      forPoints(k, -1, [&](tyLvlPt& p) {
        forItems(p, [&](tyLvlPtItem& it) {
          if (it.sLvlPtItemLogicalDev == sOldLogicalDev) it.sLvlPtItemLogicalDev = sNewLogicalDev;
        });
      });
    }
  }
}

int sanityCheckLevelPoints(int pAudPtr) {
  if (!audOk(pAudPtr)) return 0;
  tyAud& a = aAud[pAudPtr];
  if (a.nFileState != 1) return 0;
  int nCode = 0, nIndex = -1, nPrev = -1;
  for (int n = 0; n <= a.nMaxLevelPoint && !nCode; ++n) {
    const tyLvlPt& p = point(a, n);
    if (isStdPointBeyondEnd(a, p)) continue;
    if (nPrev >= 0) {
      const tyLvlPt& prev = point(a, nPrev);
      if (p.nLvlPtType < prev.nLvlPtType) nCode = 1;
      else if (p.nLvlPtType == prev.nLvlPtType && p.nLvlPtType != JIX_LVLPT_STD) nCode = 2;
      else if (p.nLvlPtTime <= prev.nLvlPtTime) nCode = 3;
    }
    if (!nCode && p.nLvlPtType == JIX_LVLPT_FADE_IN && a.nFadeInTime < 1) nCode = 4;
    if (!nCode && p.nLvlPtType == JIX_LVLPT_FADE_OUT && a.nFadeOutTime < 1) nCode = 5;
    if (nCode) nIndex = n;
    else nPrev = n;
  }
  if (!nCode) return 0;

  const tyLvlPt& p = point(a, nIndex);
  std::string sMsg = "Error found in Level Point array for " + getAudLabelProc(pAudPtr, "sanityCheckLevelPoints") +
                     ", nErrorCode=" + std::to_string(nCode) + "\n" + pointFacts(p, nIndex);
  if (nCode <= 3) {
    const tyLvlPt& prev = point(a, nPrev);
    sMsg += ", nPrevLevelPointType=" + decodeLevelPointType(prev.nLvlPtType) +
            ", nPrevLevelPointTime=" + timeToStringT(prev.nLvlPtTime);
  } else if (nCode == 4) {
    sMsg += ", \nFadeInTime=" + std::to_string(a.nFadeInTime);
  } else {
    sMsg += ", \nFadeOutTime=" + std::to_string(a.nFadeOutTime);
  }
  sMsg += "\n\nPlease 'undo' at least the last change you have made and report this error to " + gsSupportAddress +
          ", together with the above details.";
  jixMessageRequester("JIX 11", sMsg, MB_OK | MB_ICONWARNING);
  return nCode;
}
