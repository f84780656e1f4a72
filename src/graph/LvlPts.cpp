// The level points of an item: lookups, additions and removals, descriptions
// and the time bounds that keep the points in order.
#include <string>
#include <utility>

#include "common/Codecs.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLvlPts.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"

// Keeps an item's list of level points in time order and answers the questions the run, the upkeep
// and the editing bounds ask of it. A list is used from index 0 to nMaxLevelPoint, -1 meaning
// empty, and each point's items likewise up to nMaxLvlPtItem; storage beyond those marks may hold
// leftovers. The time lookups stop at the first hit from one end, so they are right only while the
// list is sorted, and an addition therefore sorts before it returns. Items are matched either by
// device slot number or by logical device and tracks, and the slot numbers hold only until a row's
// device or tracks change.
tyLvlPtItem grLvlPtItemFound;

namespace {

bool audOk(int pAudPtr) { return pAudPtr >= 0 && pAudPtr <= gnLastAud; }
// The bound is nMaxLevelPoint and not the size of aPoint, since a removal or a clear lowers the
// mark and leaves the storage as long as it was.
bool pointOk(int pAudPtr, int nPointIndex) {
  return audOk(pAudPtr) && nPointIndex >= 0 && nPointIndex <= aAud[pAudPtr].nMaxLevelPoint;
}
// Checks nothing, so callers test the index first. The reference ends with a resize of aPoint, and
// after a sort it may stand for another point.
tyLvlPt& point(int pAudPtr, int nPointIndex) { return aAud[pAudPtr].aPoint[static_cast<size_t>(nPointIndex)]; }

// The first item of a point that belongs to the device slot, or null; a
// second item of the same slot is never looked at.
const tyLvlPtItem* itemForDev(const tyLvlPt& p, int nDevNo) {
  for (int i = 0; i <= p.nMaxLvlPtItem; ++i)
    if (p.aItem[static_cast<size_t>(i)].nLvlPtItemDevNo == nDevNo) return &p.aItem[static_cast<size_t>(i)];
  return nullptr;
}

// The first item of the slot decides alone: when it is left out, the point counts as left out for
// the device, even if a later repeat is included.
bool includedForDev(const tyLvlPt& p, int nDevNo) {
  const tyLvlPtItem* it = itemForDev(p, nDevNo);
  return it && it->bLvlPtItemInclude;
}

// Removes the first item whose device and tracks are none of the item's
// own, or that repeats an earlier item's (a hand-edited file may hold such
// repeats; they are never looked at), the later items moving down.
void dropOldestItemOfADeviceGone(int pAudPtr, tyLvlPt& p) {
  // Looks only at earlier items, so of two equal ones the first, which the lookups use, stays and
  // the later one goes.
  auto repeated = [&](int i) {
    const tyLvlPtItem& it = p.aItem[static_cast<size_t>(i)];
    for (int k = 0; k < i; ++k)
      if (p.aItem[static_cast<size_t>(k)].sLvlPtItemLogicalDev == it.sLvlPtItemLogicalDev &&
          p.aItem[static_cast<size_t>(k)].sLvlPtItemTracks == it.sLvlPtItemTracks)
        return true;
    return false;
  };
  for (int i = 0; i <= p.nMaxLvlPtItem; ++i) {
    const tyLvlPtItem& it = p.aItem[static_cast<size_t>(i)];
    if (getDevNoForLogicalDev(pAudPtr, it.sLvlPtItemLogicalDev, it.sLvlPtItemTracks) >= 0 && !repeated(i)) continue;
    // With three items of which the second goes, item 2 moves to place 1, place 2 is reset and the
    // mark falls from 2 to 1. When every item is in use and unrepeated, the loop ends with nothing
    // removed.
    for (int k = i; k < p.nMaxLvlPtItem; ++k) p.aItem[static_cast<size_t>(k)] = p.aItem[static_cast<size_t>(k) + 1];
    p.aItem[static_cast<size_t>(p.nMaxLvlPtItem)] = grLvlPtItemDef;
    --p.nMaxLvlPtItem;
    return;
  }
}

}  // namespace

// An id stays with its point while sorting and removals change its index, so this finds a point
// again after such a change.
int getLevelPointIndexForId(int pAudPtr, int nPointId) {
  if (!audOk(pAudPtr)) return -1;
  for (int n = 0; n <= aAud[pAudPtr].nMaxLevelPoint; ++n)
    if (point(pAudPtr, n).nLvlPtId == nPointId) return n;
  return -1;
}

int getLevelPointIndexForTime(int pAudPtr, int nTime) {
  if (!audOk(pAudPtr)) return -1;
  for (int n = 0; n <= aAud[pAudPtr].nMaxLevelPoint; ++n)
    if (point(pAudPtr, n).nLvlPtTime == nTime) return n;
  return -1;
}

// Standard points can occur many times and need the time to tell them apart. The other types are
// expected once per list, so callers looking for those may pass 0 as the time.
int getLevelPointIndexForType(int pAudPtr, int nType, int nTime) {
  if (!audOk(pAudPtr)) return -1;
  for (int n = 0; n <= aAud[pAudPtr].nMaxLevelPoint; ++n) {
    const tyLvlPt& p = point(pAudPtr, n);
    if (p.nLvlPtType == nType && (nType != JIX_LVLPT_STD || p.nLvlPtTime == nTime)) return n;
  }
  return -1;
}

int getLevelPointIdForType(int pAudPtr, int nType, int nTime) {
  const int n = getLevelPointIndexForType(pAudPtr, nType, nTime);
  return n < 0 ? -1 : point(pAudPtr, n).nLvlPtId;
}

// A point exactly at nTime does not count. With points at 0, 1000 and 4000, a time of 1000 gives
// index 2 here and index 0 from getPrevLevelPointIndex.
int getNextLevelPointIndex(int pAudPtr, int nTime) {
  if (!audOk(pAudPtr)) return -1;
  for (int n = 0; n <= aAud[pAudPtr].nMaxLevelPoint; ++n)
    if (point(pAudPtr, n).nLvlPtTime > nTime) return n;
  return -1;
}

// Runs from the end down, so the first hit is the nearest earlier point.
int getPrevLevelPointIndex(int pAudPtr, int nTime) {
  if (!audOk(pAudPtr)) return -1;
  for (int n = aAud[pAudPtr].nMaxLevelPoint; n >= 0; --n)
    if (point(pAudPtr, n).nLvlPtTime < nTime) return n;
  return -1;
}

// If rows 0 and 3 hold the same device and tracks, row 3 gives 0, the number their shared items
// carry. A row out of range, without a device or not found comes back unchanged.
int levelPointSlotOfRow(int pAudPtr, int nDevNo) {
  if (!audOk(pAudPtr) || nDevNo < 0 || nDevNo > 15) return nDevNo;
  const tyAud& a = aAud[pAudPtr];
  if (a.sLogicalDev[static_cast<size_t>(nDevNo)].empty()) return nDevNo;
  const int d = getDevNoForLogicalDev(pAudPtr, a.sLogicalDev[static_cast<size_t>(nDevNo)],
                                      a.sTracks[static_cast<size_t>(nDevNo)]);
  return d >= 0 ? d : nDevNo;
}

// Steps over points that leave the device out. Only a hit writes grLvlPtItemFound; on -1 it still
// holds what an earlier lookup put there.
int getNextIncludedLevelPointIndex(int pAudPtr, int nDevNo, int nTime) {
  if (!audOk(pAudPtr)) return -1;
  nDevNo = levelPointSlotOfRow(pAudPtr, nDevNo);
  for (int n = 0; n <= aAud[pAudPtr].nMaxLevelPoint; ++n) {
    const tyLvlPt& p = point(pAudPtr, n);
    if (p.nLvlPtTime > nTime && includedForDev(p, nDevNo)) {
      grLvlPtItemFound = *itemForDev(p, nDevNo);
      return n;
    }
  }
  return -1;
}

int getPrevIncludedLevelPointIndex(int pAudPtr, int nDevNo, int nTime) {
  if (!audOk(pAudPtr)) return -1;
  nDevNo = levelPointSlotOfRow(pAudPtr, nDevNo);
  // Reset first, so that after a miss the copy holds the default item and not one from another
  // lookup.
  grLvlPtItemFound = grLvlPtItemDef;
  for (int n = aAud[pAudPtr].nMaxLevelPoint; n >= 0; --n) {
    const tyLvlPt& p = point(pAudPtr, n);
    if (p.nLvlPtTime < nTime && includedForDev(p, nDevNo)) {
      grLvlPtItemFound = *itemForDev(p, nDevNo);
      return n;
    }
  }
  return -1;
}

// Compares names and not slot numbers, so it also finds the kept item of a device that is no
// longer on a row, and does not depend on the numbers being up to date.
int getLevelPointItemIndex(int pAudPtr, int nPointIndex, const std::string& sLogicalDev, const std::string& sTracks) {
  if (!pointOk(pAudPtr, nPointIndex)) return -1;
  const tyLvlPt& p = point(pAudPtr, nPointIndex);
  for (int i = 0; i <= p.nMaxLvlPtItem; ++i) {
    const tyLvlPtItem& it = p.aItem[static_cast<size_t>(i)];
    if (it.sLvlPtItemLogicalDev == sLogicalDev && it.sLvlPtItemTracks == sTracks) return i;
  }
  return -1;
}

// Relies on the stored slot numbers: after a row's device or tracks change,
// setLevelPointItemDevNos has to run before this gives the right item.
int getItemIndexForDevNo(int pAudPtr, int nPointIndex, int nDevNo) {
  if (!pointOk(pAudPtr, nPointIndex)) return -1;
  nDevNo = levelPointSlotOfRow(pAudPtr, nDevNo);
  const tyLvlPt& p = point(pAudPtr, nPointIndex);
  for (int i = 0; i <= p.nMaxLvlPtItem; ++i)
    if (p.aItem[static_cast<size_t>(i)].nLvlPtItemDevNo == nDevNo) return i;
  return -1;
}

int addOneLevelPoint(int pAudPtr, int nTime, int nType) {
  if (!audOk(pAudPtr)) return -1;
  tyAud& a = aAud[pAudPtr];
  ++a.nMaxLevelPoint;
  // Storage left by earlier removals is used again; the list grows only when the new mark lies
  // past its end. Growing can move the points, so the reference is taken afterwards.
  if (static_cast<int>(a.aPoint.size()) <= a.nMaxLevelPoint) a.aPoint.resize(static_cast<size_t>(a.nMaxLevelPoint) + 1);
  tyLvlPt& p = a.aPoint[static_cast<size_t>(a.nMaxLevelPoint)];
  // The place may still hold a removed point with its items, so everything is reset before the new
  // values go in.
  p = grLvlPtDef;
  p.nLvlPtId = ++gnLastLevelPointId;
  p.nLvlPtTime = nTime;
  p.nLvlPtType = nType;
  setLevelPointDesc(pAudPtr, a.nMaxLevelPoint);
  sortLevelPointsArray(pAudPtr);
  // Sorting may have moved the new point away from the end, which makes the old index and p stale,
  // so the point is looked up again by type and time.
  return getLevelPointIndexForType(pAudPtr, nType, nTime);
}

// The later points move down one place, so indices above nPointIndex that a caller holds are off
// by one afterwards. The order is kept and no sort is needed.
void removeOneLevelPoint(int pAudPtr, int nPointIndex) {
  if (!pointOk(pAudPtr, nPointIndex)) return;
  tyAud& a = aAud[pAudPtr];
  for (int n = nPointIndex; n < a.nMaxLevelPoint; ++n)
    a.aPoint[static_cast<size_t>(n)] = std::move(a.aPoint[static_cast<size_t>(n) + 1]);
  --a.nMaxLevelPoint;
}

void clearLevelPoints(int pAudPtr) {
  // Only the mark is set back; the points stay in storage until additions overwrite them.
  if (audOk(pAudPtr)) aAud[pAudPtr].nMaxLevelPoint = -1;
}

int addOneDBLevelPointItem(int pAudPtr, int nPointIndex, const std::string& sLogicalDev, const std::string& sTracks,
                           bool bInclude, float fRelDBLevel, float fPan) {
  if (!pointOk(pAudPtr, nPointIndex)) return -1;
  tyLvlPt& p = point(pAudPtr, nPointIndex);
  // A point has room for one item per device slot of the item. The items of
  // a device taken off a row stay, so that it finds its levels when it is
  // put back; when the point is full the oldest of them makes room.
  if (p.nMaxLvlPtItem + 1 >= static_cast<int>(p.aItem.size())) dropOldestItemOfADeviceGone(pAudPtr, p);
  checkSubscript(p.nMaxLvlPtItem + 1, static_cast<int64_t>(p.aItem.size()) - 1,
                 ("aAud(" + aAud[pAudPtr].sAudLabel + ")\\aPoint(" + std::to_string(nPointIndex) + ")\\aItem()").c_str(),
                 "addOneDBLevelPointItem");
  // Read only now because making room may have lowered the mark.
  const int i = ++p.nMaxLvlPtItem;
  tyLvlPtItem& it = p.aItem[static_cast<size_t>(i)];
  it = grLvlPtItemDef;
  it.sLvlPtItemLogicalDev = sLogicalDev;
  it.sLvlPtItemTracks = sTracks;
  it.nLvlPtItemDevNo = getDevNoForLogicalDev(pAudPtr, sLogicalDev, sTracks);
  it.nLvlPtItemNrOfOutputChans = getNrOfOutputChansForLogicalDev(sLogicalDev);
  it.bLvlPtItemInclude = bInclude;
  it.fLvlPtItemRelDBLevel = fRelDBLevel;
  it.fLvlPtItemPan = fPan;
  return i;
}

// An item already there takes only the level and keeps its pan and its include flag; fPan goes to
// the items added here.
void addDBLevelPointItemsWithSameSettings(int pAudPtr, int nPointIndex, float fRelDBLevel, float fPan) {
  if (!pointOk(pAudPtr, nPointIndex)) return;
  const tyAud& a = aAud[pAudPtr];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d) {
    const std::string& sDev = a.sLogicalDev[static_cast<size_t>(d)];
    if (sDev.empty()) continue;
    const std::string& sTracks = a.sTracks[static_cast<size_t>(d)];
    const int i = getLevelPointItemIndex(pAudPtr, nPointIndex, sDev, sTracks);
    if (i >= 0)
      point(pAudPtr, nPointIndex).aItem[static_cast<size_t>(i)].fLvlPtItemRelDBLevel = fRelDBLevel;
    else
      addOneDBLevelPointItem(pAudPtr, nPointIndex, sDev, sTracks, true, fRelDBLevel, fPan);
  }
}

void setLevelPointDesc(int pAudPtr, int nPointIndex) {
  if (!pointOk(pAudPtr, nPointIndex)) return;
  // The language's two texts, with the point's time or type put in.
  const std::string sLevelText = Lang("WQF", "LevelPoint");
  const std::string sPanText = Lang("WQF", "PanPoint");
  tyLvlPt& p = point(pAudPtr, nPointIndex);
  // Standard points are told apart by their time, the others by their type name. A text with the
  // time in it goes stale when the point moves, so it has to be set again then.
  const std::string sValue =
      p.nLvlPtType == JIX_LVLPT_STD ? timeToStringT(p.nLvlPtTime) : decodeLevelPointTypeL(p.nLvlPtType);
  p.sLvlPtLevelDesc = sLevelText;
  replaceAllText(p.sLvlPtLevelDesc, "$1", sValue);
  p.sLvlPtPanDesc = sPanText;
  replaceAllText(p.sLvlPtPanDesc, "$1", sValue);
}

// The lookups by slot compare these stored numbers, so this has to follow any change of the rows'
// devices or tracks.
void setLevelPointItemDevNos(int pAudPtr) {
  if (!audOk(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
    checkSubscript(n, static_cast<int64_t>(a.aPoint.size()) - 1, "aAud(pAudPtr)\\aPoint()", "setLevelPointItemDevNos");
    tyLvlPt& p = a.aPoint[static_cast<size_t>(n)];
    for (int i = 0; i <= p.nMaxLvlPtItem; ++i) {
      checkSubscript(i, static_cast<int64_t>(p.aItem.size()) - 1,
                     ("aAud(" + aAud[pAudPtr].sAudLabel + ")\\aPoint(" + std::to_string(n) + ")\\aItem()").c_str(),
                     "setLevelPointItemDevNos");
      tyLvlPtItem& it = p.aItem[static_cast<size_t>(i)];
      it.nLvlPtItemDevNo = getDevNoForLogicalDev(pAudPtr, it.sLvlPtItemLogicalDev, it.sLvlPtItemTracks);
      it.nLvlPtItemNrOfOutputChans = getNrOfOutputChansForLogicalDev(it.sLvlPtItemLogicalDev);
    }
  }
}

// Without a later point the time comes back unchanged, leaving no room to move.
int getMaxTimeForPoint(int pAudPtr, int nPointTime) {
  if (!audOk(pAudPtr)) return nPointTime;
  int nResult = nPointTime;
  int n = getNextLevelPointIndex(pAudPtr, nPointTime);
  if (n >= 0) {
    nResult = point(pAudPtr, n).nLvlPtTime - 1;
    // The start point moves with its fade-in: the fade-in end must stay
    // before the point after it.
    if (point(pAudPtr, n).nLvlPtType == JIX_LVLPT_FADE_IN) {
      const int nFadeIn = aAud[pAudPtr].nFadeInTime;
      // Start at 1000, fade-in 500 and the next point at 4000: the search from 1500 passes over
      // the fade-in point itself and gives 4000 - 500 - 1 = 3499, which puts the fade-in end at
      // 3999. Without a point after the fade-in, the earlier bound of 1499 stays.
      n = getNextLevelPointIndex(pAudPtr, nPointTime + nFadeIn);
      if (n >= 0) nResult = point(pAudPtr, n).nLvlPtTime - nFadeIn - 1;
    }
  }
  return nResult;
}

// Mirrors getMaxTimeForPoint for the end point and its fade-out. End at 9000, fade-out 2000 and
// the point before it at 4000 give 4000 + 2000 + 1 = 6001, with the fade-out then starting at
// 4001.
int getMinTimeForPoint(int pAudPtr, int nPointTime) {
  if (!audOk(pAudPtr)) return nPointTime;
  int nResult = nPointTime;
  int p = getPrevLevelPointIndex(pAudPtr, nPointTime);
  if (p >= 0) {
    nResult = point(pAudPtr, p).nLvlPtTime + 1;
    if (point(pAudPtr, p).nLvlPtType == JIX_LVLPT_FADE_OUT) {
      const int nFadeOut = aAud[pAudPtr].nFadeOutTime;
      p = getPrevLevelPointIndex(pAudPtr, nPointTime - nFadeOut);
      if (p >= 0) nResult = point(pAudPtr, p).nLvlPtTime + nFadeOut + 1;
    }
  }
  return nResult;
}

// The fade-in's own point is passed over, as it moves with the length. Start at 1000 and the next
// other point at 4000 give 2999, one millisecond short of that point; with no such point the
// result is 0.
int getMaxFadeInTime(int pAudPtr) {
  if (!audOk(pAudPtr)) return 0;
  const tyAud& a = aAud[pAudPtr];
  int n = getNextLevelPointIndex(pAudPtr, a.nAbsStartAt);
  if (n >= 0 && point(pAudPtr, n).nLvlPtType == JIX_LVLPT_FADE_IN)
    n = getNextLevelPointIndex(pAudPtr, a.nAbsStartAt + a.nFadeInTime);
  return n >= 0 ? point(pAudPtr, n).nLvlPtTime - a.nAbsStartAt - 1 : 0;
}

// Counts back from the end in the same way: end at 9000 and the last other point at 4000 give
// 4999, so the fade-out starts at 4001 at the earliest.
int getMaxFadeOutTime(int pAudPtr) {
  if (!audOk(pAudPtr)) return 0;
  const tyAud& a = aAud[pAudPtr];
  int p = getPrevLevelPointIndex(pAudPtr, a.nAbsEndAt);
  if (p >= 0 && point(pAudPtr, p).nLvlPtType == JIX_LVLPT_FADE_OUT)
    p = getPrevLevelPointIndex(pAudPtr, a.nAbsEndAt - a.nFadeOutTime);
  return p >= 0 ? a.nAbsEndAt - point(pAudPtr, p).nLvlPtTime - 1 : 0;
}
