#pragma once
// USB DMX interfaces through the FTDI driver library, found at run time, and
// the DMX items of lighting sub-cues.
struct tyDMXSendItem;

bool loadFTD2XXLibrary();
extern void* gnFTD2XXLib;

// Splits an item's text (channels "@" value, optional fade, "//" comment) into
// its channel list, value, notation flags and own fade time.
void unpackDMXSendItemStr(tyDMXSendItem& item);
// Rebuilds an item's text from its parts, keeping the comment; an item
// without channels is left as it is.
void packDMXSendItemStr(tyDMXSendItem& item);
