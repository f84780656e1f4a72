#pragma once
// Tags and keywords that only files of older versions hold, read into the
// current records.
#include <string>

#include "model/Records.h"

// Renames an older tag (upper-cased base name) to the current tag that means
// the same, and replaces the older keywords of its content.
void currentTagForm(std::string& base, std::string& value);

// One older tag whose meaning has no current tag; item is the item being
// read, null outside items. False when the tag is not one of them.
bool applyOlderTag(tyCue& cue, tySub& sub, tyAud* item, tyProd& head, const std::string& base,
                   int n, const std::string& v, bool bPrimary);

// Older versions sent DMX through a control-send sub-cue; such a sub-cue is
// read as a lighting sub-cue.
struct tyOldDMXReadState {
  bool bConverted = false;  // the sub-cue being read was turned into a lighting one
};

// Set while reading a file whose control-send sub-cues held DMX items given
// by channel and value tags instead of item texts.
extern bool gbCueFileHasOldDMXItems;

// One DMX tag of an older control-send sub-cue (or the current item text);
// msgDev is the logical device of the current control message. False when
// the tag is not one of them.
bool applyOldDMXSendTag(tyOldDMXReadState& st, tySub& sub, const std::string& base,
                        const std::string& v, const std::string& msgDev);

// At the end of a sub-cue: settles the fade actions and item texts of a
// converted one.
void closeOldDMXSub(const tyOldDMXReadState& st, tySub& sub);
