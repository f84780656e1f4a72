// Cue points, fades given by position and level points of audio-file items,
// written and read back.
#include "prodfile/CueFileLvlPts.h"

#include <optional>
#include <string_view>

#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

int gnLastLevelPointId = 500;

namespace {

using cfv::boolText;
using cfv::low32;
std::string str(int64_t n) { return cfv::intText(n); }

constexpr int kStartPoint = 3, kStdPoint = 5, kEndPoint = 7;

// Set while the reader drops the entries of a point beyond its last slot.
bool gbPointItemsFull = false;

// Whether a level point of this type says something its item's settings do
// not: the start and end points only when their entries move away from the
// defaults, the unused boundary types never.
bool levelPointWorthKeeping(const tyAud& a, const tyLvlPt& p) {
  if (p.nLvlPtType >= 4 && p.nLvlPtType <= 6) return true;
  if (p.nLvlPtType != kStartPoint && p.nLvlPtType != kEndPoint) return false;
  const bool faded = p.nLvlPtType == kStartPoint ? a.nFadeInTime > 0 : a.nFadeOutTime > 0;
  if (!faded && p.nLvlPtType == kEndPoint) return true;
  const tyLvlPtItem& d = grLvlPtItemDef;
  for (int i = 0; i <= p.nMaxLvlPtItem && i < JIX_MAX_DEV_PER_AUD; ++i) {
    const tyLvlPtItem& e = p.aItem[i];
    if (e.sLvlPtItemLogicalDev.empty()) continue;
    if (e.fLvlPtItemPan != d.fLvlPtItemPan) return true;
    if (!faded && e.fLvlPtItemRelDBLevel != d.fLvlPtItemRelDBLevel) return true;
  }
  return false;
}

void writeLevelPoint(tyXMLOut& file, const tyLvlPt& p) {
  const tyLvlPtItem& d = grLvlPtItemDef;
  writeTag(file, "LvlPt");
  if (p.nLvlPtType == kStdPoint) writeTagWithContent(file, "LvlPtTime", str(p.nLvlPtTime));
  writeTagWithContent(file, "LvlPtType", decodeLevelPointType(p.nLvlPtType));
  for (int i = 0; i <= p.nMaxLvlPtItem && i < JIX_MAX_DEV_PER_AUD; ++i) {
    const tyLvlPtItem& e = p.aItem[i];
    if (e.sLvlPtItemLogicalDev.empty()) continue;
    writeTag(file, "LvlPtItem");
    writeTagWithContent(file, "LvlPtItemLogicalDev", e.sLvlPtItemLogicalDev);
    // The default tracks ("Dflt") are left out, as of the item's slot: read
    // back, the entry's tracks stay those of its slot, which it is found by.
    if (e.sLvlPtItemTracks != "Dflt")
      writeTagIfReqd(file, "LvlPtItemTracks", e.sLvlPtItemTracks, d.sLvlPtItemTracks);
    writeTagIfReqd(file, "LvlPtItemInclude", boolText(e.bLvlPtItemInclude),
                   boolText(d.bLvlPtItemInclude));
    writeTagWithContent(file, "LvlPtItemRelDBLevel", relDBLevelToString(e.fLvlPtItemRelDBLevel));
    writeTagIfReqd(file, "LvlPtItemPan", panToSliderValueString(e.fLvlPtItemPan),
                   panToSliderValueString(d.fLvlPtItemPan));
    writeUnTag(file, "LvlPtItem");
  }
  writeUnTag(file, "LvlPt");
}

tyLvlPt* currentPoint(tyAud& a) {
  const int p = a.nMaxLevelPoint;
  return p >= 0 && static_cast<size_t>(p) < a.aPoint.size() ? &a.aPoint[p] : nullptr;
}

tyLvlPtItem* currentPointItem(tyAud& a) {
  tyLvlPt* p = currentPoint(a);
  if (!p || gbPointItemsFull || p->nMaxLvlPtItem < 0) return nullptr;
  return &p->aItem[p->nMaxLvlPtItem];
}

bool applyLevelPointTag(tyAud& a, const std::string& base, const std::string& v) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  if (view == "LVLPT") {
    // The array grows by six points at a time; new points are the default one.
    if (static_cast<size_t>(a.nMaxLevelPoint + 1) >= a.aPoint.size())
      a.aPoint.resize(a.aPoint.size() + 6, grLvlPtDef);
    tyLvlPt& p = a.aPoint[++a.nMaxLevelPoint];
    p = grLvlPtDef;
    gbPointItemsFull = false;
    p.nLvlPtId = ++gnLastLevelPointId;
    return true;
  }
  if (view == "LVLPTITEM") {
    // A point holds one entry per device slot; further entries are dropped.
    tyLvlPt* p = currentPoint(a);
    gbPointItemsFull = p && p->nMaxLvlPtItem + 1 >= JIX_MAX_DEV_PER_AUD;
    if (p && !gbPointItemsFull) p->aItem[++p->nMaxLvlPtItem] = grLvlPtItemDef;
    return true;
  }
  if (view == "LVLPTTIME" || view == "LVLPTTYPE") {
    if (tyLvlPt* p = currentPoint(a)) {
      if (view == "LVLPTTIME") p->nLvlPtTime = low32(readFileInt(v));
      else p->nLvlPtType = encodeLevelPointType(v);
    }
    return true;
  }
  if (base.rfind("LVLPTITEM", 0) != 0) return false;
  tyLvlPtItem* e = currentPointItem(a);
  if (!e) return true;
  if (view == "LVLPTITEMLOGICALDEV") e->sLvlPtItemLogicalDev = v;
  else if (view == "LVLPTITEMTRACKS") e->sLvlPtItemTracks = v;
  else if (view == "LVLPTITEMINCLUDE") e->bLvlPtItemInclude = stringToBoolean(v);
  else if (view == "LVLPTITEMPAN") e->fLvlPtItemPan = panStringToPan(v);
  else if (view == "LVLPTITEMRELDBLEVEL") e->fLvlPtItemRelDBLevel = dbStringToDBLevelExt(v);
  else return false;
  return true;
}

}  // namespace

void writeItemCuePoint(tyXMLOut& file, const std::string& prefix, const std::string& name,
                       int64_t samplePos) {
  if (name.empty() || samplePos < 0) return;
  writeTagWithContent(file, prefix + "CPName", name);
  writeTagWithContent(file, prefix + "SamplePos", str(samplePos));
}

void writeItemFade(tyXMLOut& file, const tyAud& a, bool bFadeIn) {
  const tyAud& d = grAudDefForFile;
  const std::string tag = bFadeIn ? "FadeIn" : "FadeOut";
  const int entryType = bFadeIn ? a.nFadeInEntryType : a.nFadeOutEntryType;
  const int time = bFadeIn ? a.nFadeInTime : a.nFadeOutTime;
  const int fadeType = bFadeIn ? a.nFadeInType : a.nFadeOutType;
  // The position is written back while the fade time is still the one it
  // gives; a time edited since (or a start or end moved) is written as the
  // time, which is what plays. The older format knows fades by time only.
  const bool bTaken = bFadeIn ? a.bFadeInPosTaken : a.bFadeOutPosTaken;
  const std::optional<int> posTime = fadeTimeOfPosition(a, bFadeIn);
  const bool bAtPosition = bTaken ? posTime && *posTime == time : time == JIX_TIME_NOT_SET;
  if (entryType == JIX_FADE_ENTRY_POS && bAtPosition && !gbSaveInOldFormat) {
    writeTagWithContent(file, tag + "EntryType", decodeFadeEntryType(JIX_FADE_ENTRY_POS));
    const std::string& cp = bFadeIn ? a.sFadeInCPName : a.sFadeOutCPName;
    const int64_t samplePos = bFadeIn ? a.qFadeInSamplePos : a.qFadeOutSamplePos;
    if (!cp.empty() && samplePos >= 0) {
      writeItemCuePoint(file, tag, cp, samplePos);
    } else {
      const int msPos = bFadeIn ? a.nFadeInMSPos : a.nFadeOutMSPos;
      writeTagIfReqd(file, tag + "MSPos", str(msPos), str(bFadeIn ? d.nFadeInMSPos : d.nFadeOutMSPos));
    }
  } else {
    writeTagIfReqd(file, tag + "Time", str(time), str(bFadeIn ? d.nFadeInTime : d.nFadeOutTime));
  }
  writeTagIfReqd(file, tag + "Type", decodeFadeType(fadeType),
                 decodeFadeType(bFadeIn ? d.nFadeInType : d.nFadeOutType));
}

void writeItemLevelPoints(tyXMLOut& file, const tyAud& a) {
  for (int i = 0; i <= a.nMaxLevelPoint && static_cast<size_t>(i) < a.aPoint.size(); ++i)
    if (levelPointWorthKeeping(a, a.aPoint[i])) writeLevelPoint(file, a.aPoint[i]);
}

bool applyItemPositionTag(tyAud& a, const std::string& base, const std::string& v) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  if (view == "STARTATCPNAME") a.sStartAtCPName = v;
  else if (view == "STARTATSAMPLEPOS") a.qStartAtSamplePos = readFileInt(v);
  else if (view == "ENDATCPNAME") a.sEndAtCPName = v;
  else if (view == "ENDATSAMPLEPOS") a.qEndAtSamplePos = readFileInt(v);
  else if (view == "LOOPSTARTCPNAME") a.sLoopStartCPName = v;
  else if (view == "LOOPSTARTSAMPLEPOS") a.qLoopStartSamplePos = readFileInt(v);
  else if (view == "LOOPENDCPNAME") a.sLoopEndCPName = v;
  else if (view == "LOOPENDSAMPLEPOS") a.qLoopEndSamplePos = readFileInt(v);
  else if (view == "FADEINENTRYTYPE") a.nFadeInEntryType = encodeFadeEntryType(v);
  else if (view == "FADEINCPNAME") a.sFadeInCPName = v;
  else if (view == "FADEINSAMPLEPOS") a.qFadeInSamplePos = readFileInt(v);
  else if (view == "FADEINMSPOS") a.nFadeInMSPos = low32(readFileInt(v));
  else if (view == "FADEOUTENTRYTYPE") a.nFadeOutEntryType = encodeFadeEntryType(v);
  else if (view == "FADEOUTCPNAME") a.sFadeOutCPName = v;
  else if (view == "FADEOUTSAMPLEPOS") a.qFadeOutSamplePos = readFileInt(v);
  else if (view == "FADEOUTMSPOS") a.nFadeOutMSPos = low32(readFileInt(v));
  else return applyLevelPointTag(a, base, v);
  return true;
}
