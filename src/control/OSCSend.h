#pragma once
// OSC messages on the network control entries: each entry holds the OSC
// fields of the last message that arrived on its connection, or of the reply
// or push composed for it (the fields of tyOSCFields, by the same names).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "control/OSC.h"

// The entry's OSC fields, and back.
tyOSCFields getOSCFields(int nEntry);
void setOSCFields(int nEntry, const tyOSCFields& rFields);

// Decodes the bytes nStart to nEnd (both included; -1 the last received) of
// the receive buffer into the entry's fields. Returns 1.
int unpackOSCMsg(int nEntry, bool bTextAllowed, int nStart, int nEnd);
// Composes the entry's fields into the send buffer; the bytes to send.
int buildOSCMessageNew(int nEntry);
// A message with no argument or one "i" or "f" argument on the entry's
// connection; an address ending in a line feed goes out as its text alone.
// 1 when the bytes were handed to the connection.
int sendOSCMessage(int nEntry, const std::string& sAddress, const std::string& sTypeTag, float fValue,
                   int32_t nValue);
// The reply or push composed in the entry's fields; 1 when sent.
int sendOSCComplexMessage(int nEntry);
// grOSCEnteredMsg on the entry's connection; 1 when sent.
int sendOSCEnteredMessage(int nEntry);
// Composes in the entry's fields (fnCompose changes them) and sends, as one
// step that no other composition or decoding can split.
int composeAndSendOSC(int nEntry, const std::function<void(tyOSCFields&)>& fnCompose);
// Waits up to 1500 ms after the entry's last send for the reply on its
// connection and decodes it (binary form only); 1 when one arrived. With
// fnIsReply, a message it refuses is no reply: it is left to fnIsReply
// (which keeps it for its reader) and the wait goes on.
int getOSCResponse(int nEntry, const std::function<bool(const unsigned char*, int)>& fnIsReply = {});
// A reply awaited on nConnection (0: none) is read by its waiter alone: the
// network thread leaves that connection's data alone until it is cleared.
// Setting it waits for a network read under way to end.
void setOSCReplyAwaited(int nConnection);
bool oscReplyAwaitedOn(int nConnection);
// Held by the network thread over its look at a connection and its read.
std::unique_lock<std::recursive_mutex> lockOSCReplyWait();
