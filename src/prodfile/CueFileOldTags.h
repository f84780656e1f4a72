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
