#pragma once
// Level points and the level-point run of a playing item. An item's points
// (aPoint, sorted by time) carry per device a level relative to the device's
// level and a pan; while the item plays, the run slides each device along the
// envelope between the included points around the play position.
#include <string>

#include "model/Records.h"

// Level point types, in the order they lie in time.
constexpr int JIX_LVLPT_UNUSED_BOF = 1;
constexpr int JIX_LVLPT_UNUSED_MIN = 2;
constexpr int JIX_LVLPT_START = 3;
constexpr int JIX_LVLPT_FADE_IN = 4;
constexpr int JIX_LVLPT_STD = 5;
constexpr int JIX_LVLPT_FADE_OUT = 6;
constexpr int JIX_LVLPT_END = 7;
constexpr int JIX_LVLPT_UNUSED_MAX = 8;
constexpr int JIX_LVLPT_UNUSED_EOF = 9;

// An item's level and pan selections (nLvlPtLvlSel, nLvlPtPanSel).
constexpr int JIX_LVLPT_LVL_INDIV = 0, JIX_LVLPT_LVL_SYNC = 1, JIX_LVLPT_LVL_LINK = 2;
constexpr int JIX_LVLPT_PAN_USE_AUD_DEV = 0, JIX_LVLPT_PAN_INDIV = 1, JIX_LVLPT_PAN_SYNC = 2;

// A copy of the item that the last included-point lookup found.
extern tyLvlPtItem grLvlPtItemFound;

// ---- Level points: lookups (an index into aPoint() or aItem(), -1 none).
int getLevelPointIndexForId(int pAudPtr, int nPointId);
int getLevelPointIndexForTime(int pAudPtr, int nTime);
// The first point of the type; for standard points only one at exactly nTime.
int getLevelPointIndexForType(int pAudPtr, int nType, int nTime);
int getLevelPointIdForType(int pAudPtr, int nType, int nTime);
// The first point after nTime, and the last one before it.
int getNextLevelPointIndex(int pAudPtr, int nTime);
int getPrevLevelPointIndex(int pAudPtr, int nTime);
// The slot whose number a row's items carry: the first row on the same device
// and tracks (two such rows share the items), else the row itself.
int levelPointSlotOfRow(int pAudPtr, int nDevNo);
// The same over the points whose item for the device slot is included.
int getNextIncludedLevelPointIndex(int pAudPtr, int nDevNo, int nTime);
int getPrevIncludedLevelPointIndex(int pAudPtr, int nDevNo, int nTime);
int getLevelPointItemIndex(int pAudPtr, int nPointIndex, const std::string& sLogicalDev, const std::string& sTracks);
int getItemIndexForDevNo(int pAudPtr, int nPointIndex, int nDevNo);

// ---- Level points: changes.
// Adds a point without items; returns its index after sorting.
int addOneLevelPoint(int pAudPtr, int nTime, int nType);
void removeOneLevelPoint(int pAudPtr, int nPointIndex);
void clearLevelPoints(int pAudPtr);
// Adds an item to a point; returns its index.
int addOneDBLevelPointItem(int pAudPtr, int nPointIndex, const std::string& sLogicalDev, const std::string& sTracks,
                           bool bInclude, float fRelDBLevel, float fPan);
// Gives every device of the item the same level at the point (adds missing items).
void addDBLevelPointItemsWithSameSettings(int pAudPtr, int nPointIndex, float fRelDBLevel, float fPan);
void setLevelPointDesc(int pAudPtr, int nPointIndex);
// Recomputes every item's device slot and output channel count.
void setLevelPointItemDevNos(int pAudPtr);

// ---- Level points: time bounds while a point or fade is moved (ms in the file).
int getMaxTimeForPoint(int pAudPtr, int nPointTime);
int getMinTimeForPoint(int pAudPtr, int nPointTime);
int getMaxFadeInTime(int pAudPtr);
int getMaxFadeOutTime(int pAudPtr);

// ---- The level-point run.
// Prepares the run from a position relative to the item's start; bResetOverrides
// hands every device back to the envelope.
void loadLvlPtRun(int pAudPtr, int nPos, bool bResetOverrides);
// One step at a position relative to the item's start (also steps the fade-in).
void doLvlPtRun(int pAudPtr, int nPos);
// The position the run follows while the item loops: the fade-out that ends
// the item waits for the pass after the loop's release, and a jump back to
// the loop start takes up the points from there.
int lvlPtRunPosInLoop(int pAudPtr, int nPos);
// After a device level changed: the run's point levels from the new level.
void recalcLvlPtLevels(int pAudPtr);
// After an audio file's device levels were set outside its editor (a bulk
// edit, its undo): the run's point levels from them, and a file that plays
// is heard at them at once.
void retakeLevelsOfFile(int pAudPtr);
// After the device pans changed: the run's point pans from them.
void recalcLvlPtPans(int pAudPtr);
// A trace listing of the run, compiled out.
void listLvlPtRun(int pAudPtr);
// A level relative in dB to a base level, as a gain (capped at the maximum).
float relDBLevelToLevel(float fRelDBLevel, float fBaseLevel);
// The device's dB level less its trim.
float getTrimmedDBLevelExt(int pAudPtr, int nDevNo);

// ---- Level-point upkeep: the derived points and the items of every point
// follow the item's positions, fades and devices (point index -1 = all points).
// The rebuild after any change of a position, fade, pan, device or point.
void setDerivedLevelPointInfo2(int pAudPtr);
// A fade length changed (typed, dragged or through the menu), before the rebuild.
void maintainFadeInLevelPoint(int pAudPtr, int nOldFadeInTime, int nNewFadeInTime);
void maintainFadeOutLevelPoint(int pAudPtr, int nOldFadeOutTime, int nNewFadeOutTime);
// Synced levels: every item of the point(s) takes the level.
void setRelLevelsForSync(int pAudPtr, int nPointIndex, float fRelDBLevel);
// Linked levels: notes each item's level, and moves them all by a difference.
void setLinkRelLevels(int pAudPtr, int nPointIndex);
void adjustRelLevelsForLink(int pAudPtr, int nPointIndex, float fDBChange);
// Under the synced selections every item takes item 0's level and or pan.
void propagateLvlPtLevelAndPanSelection(int pAudPtr, int nPointIndex, bool bApplyLevels, bool bApplyPans);
// Under "use the device pans" every item takes its device's pan.
void setLvlPtPansAtAudDevPan(int pAudPtr);
// A row's device or tracks changed: each point's item for the old pair goes
// to the new pair, unless the point holds one for the new pair already.
void moveLevelPointItems(int pAudPtr, const std::string& sOldDev, const std::string& sOldTracks,
                         const std::string& sNewDev, const std::string& sNewTracks);
// A logical device was given to the slot: every point gets an item for it.
void addLevelPointItemsForNewDevice(int pAudPtr, int nDevNo);
// Drops every item whose device is not among the production's outputs or the
// item's own devices.
void removeNonExistentDevsFromLvlPts(int pAudPtr);
// A logical device of the production was renamed.
void changeLogicalDevsInLvlPts(const std::string& sOldLogicalDev, const std::string& sNewLogicalDev);
// Warns the user of the first fault in an open item's point list and returns
// its code (0 none); the list is left as it is.
int sanityCheckLevelPoints(int pAudPtr);
