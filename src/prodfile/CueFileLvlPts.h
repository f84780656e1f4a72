#pragma once
// What an audio-file item stores of its positions beyond plain times: cue
// points the positions came from, fades given by position, and level points.
#include <string>

#include "model/Records.h"
#include "prodfile/CueFileHandler.h"

// Level-point ids, incremented before each use; the first id is 501.
extern int gnLastLevelPointId;

// The cue point a position came from ("StartAt" gives StartAtCPName and
// StartAtSamplePos); nothing without a name or with a negative position.
void writeItemCuePoint(tyXMLOut& file, const std::string& prefix, const std::string& name,
                       int64_t samplePos);
// The fade-in or fade-out of an item: how it is given, its end position or
// time, and its curve.
void writeItemFade(tyXMLOut& file, const tyAud& a, bool bFadeIn);
// The level points worth keeping, one LvlPt element each.
void writeItemLevelPoints(tyXMLOut& file, const tyAud& a);

// One cue-point, fade-position or level-point tag of an item; false when the
// tag is not one of them.
bool applyItemPositionTag(tyAud& a, const std::string& base, const std::string& v);
