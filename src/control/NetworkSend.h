#pragma once
// Control-send network strings: the text a network message sends, in the
// entry modes of serial strings, the readable form of an OSC command, the
// description of an OSC message and the console index of an X32 item.
// Main thread.
#include <string>

struct tySub;

// Builds sSendString of message nItemIndex of sub-cue pSubPtr of aSub
// (bPrimary) or a2ndSub and returns its hexadecimal display (for an OSC
// message: its readable command).
std::string buildNetworkSendString(int pSubPtr, int nItemIndex, bool bPrimary);
// The one-line description of an OSC message; "" for any other message.
std::string buildOSCDisplayInfo(const tySub& rSub, int nItemIndex);
// The console index of an X32 item typed by name or number; -1 when it
// cannot be found (a negative number typed gives a negative result).
int getOSCItemNumber(int nNetworkControlPtr, int nOSCCmdType, const std::string& sOSCItemString,
                     bool bOSCItemPlaceHolder);
