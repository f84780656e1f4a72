// OSC messages of the network control entries: the decoding of what arrived
// on an entry's connection into its fields, and the sends of messages
// composed in them, each composition and its send one step under gmOSCMutex.
#include "control/OSCSend.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "control/DMX.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "platform/net/Net.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"

namespace {

bool validEntry(int nEntry) { return nEntry >= 0 && nEntry < static_cast<int>(gaNetworkControl.size()); }

std::recursive_mutex gmOSCReplyWait;
std::atomic<int> gnOSCReplyAwaitedConnection{0};

}  // namespace

// The network thread reads a received message's fields while the main
// thread may be composing a deferred reply in the same entry: both under
// gmOSCMutex.
tyOSCFields getOSCFields(int nEntry) {
  if (!validEntry(nEntry)) return {};
  std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
  return gaNetworkControl[static_cast<size_t>(nEntry)];
}

void setOSCFields(int nEntry, const tyOSCFields& f) {
  if (!validEntry(nEntry)) return;
  std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
  static_cast<tyOSCFields&>(gaNetworkControl[static_cast<size_t>(nEntry)]) = f;
}

namespace {

// Decodes nLen bytes into the entry's OSC fields.
void unpackOSCInto(int nEntry, const unsigned char* pBytes, int nLen, bool bTextAllowed) {
  std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
  tyOSCFields f = getOSCFields(nEntry);
  unpackOSCBytes(f, pBytes, std::max(0, nLen), bTextAllowed, gaNetworkControl[static_cast<size_t>(nEntry)].bRAIDev);
  setOSCFields(nEntry, f);
}

}  // namespace

int unpackOSCMsg(int nEntry, bool bTextAllowed, int nStart, int nEnd) {
  if (!validEntry(nEntry)) return 1;
  if (nEnd == -1) nEnd = gnNetworkBytesReceived - 1;
  const int nMax = static_cast<int>(gmNetworkReceiveBuffer.size()) - 1;
  nStart = std::max(0, nStart);
  nEnd = std::min(nEnd, nMax);
  unpackOSCInto(nEntry, gmNetworkReceiveBuffer.data() + nStart, nEnd - nStart + 1, bTextAllowed);
  return 1;
}

int buildOSCMessageNew(int nEntry) {
  if (!validEntry(nEntry) || !gpOSCBuffer) return 0;
  return buildOSCFieldsMessage(getOSCFields(nEntry), gpOSCBuffer);
}

namespace {

// Hands the first nSize bytes of the send buffer to the entry's connection.
int sendComposed(int nEntry, int nSize) {
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  if (nSize <= 0) return 0;
  if (netSend(e.nClientConnection, gpOSCBuffer, nSize) != nSize) {
    // A stream whose buffers are full took a part of the message or none of
    // it: a client's is opened again, a server's remote client closed (it
    // connects again, seeing the close), so that the peer never reads the
    // next message run on from a torn one. A datagram goes whole or not at
    // all.
    if (netIsStream(e.nClientConnection)) {
      if (e.nNetworkRole == 0) reopenNetworkClient(nEntry);
      else if (e.nNetworkRole == 1) dropNetworkServerClient(nEntry);
    }
    return 0;
  }
  e.qLastSendTime = sysMilliseconds();
  return 1;
}

// A composed message larger than the send buffer is not sent. The sizes go
// to the log, not into a box: a send may run on the control or the network
// thread, which show no windows, and a control send tells the operator of a
// message it could not send in its status text, as of any other.
bool fitsSendBuffer(int nSize) {
  if (nSize <= JIX_OSC_BUFFER_SIZE) return true;
  logKeyEvent("sendOSCComplexMessage",
              "nSize=" + std::to_string(nSize) + ", MemorySize(*gmNetworkSendBuffer)=" + std::to_string(JIX_OSC_BUFFER_SIZE));
  return false;
}

}  // namespace

int sendOSCMessage(int nEntry, const std::string& sAddress, const std::string& sTypeTag, float fValue,
                   int32_t nValue) {
  if (!validEntry(nEntry) || !gpOSCBuffer || gaNetworkControl[static_cast<size_t>(nEntry)].nClientConnection == 0)
    return 0;
  std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
  int nSize = buildOSCMessage(gpOSCBuffer, sAddress, sTypeTag, fValue, nValue);
  if (nSize > JIX_OSC_BUFFER_SIZE) {
    logKeyEvent("sendOSCMessage", "not sent: " + std::to_string(nSize) + " bytes do not fit the send buffer");
    return 0;
  }
  // A notice that ends with a line feed goes out as its text alone.
  if (nSize > 0 && !sAddress.empty() && sAddress.back() == '\n')
    while (nSize > 0 && gpOSCBuffer[nSize - 1] == 0) --nSize;
  return sendComposed(nEntry, nSize);
}

int sendOSCComplexMessage(int nEntry) {
  if (!validEntry(nEntry) || !gpOSCBuffer || gaNetworkControl[static_cast<size_t>(nEntry)].nClientConnection == 0)
    return 0;
  std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
  int nSize = buildOSCMessageNew(nEntry);
  if (!fitsSendBuffer(nSize)) return 0;
  if (gaNetworkControl[static_cast<size_t>(nEntry)].bOSCTextForm)
    while (nSize > 0 && gpOSCBuffer[nSize - 1] == 0) --nSize;
  return sendComposed(nEntry, nSize);
}

int sendOSCEnteredMessage(int nEntry) {
  if (!validEntry(nEntry) || !gpOSCBuffer || gaNetworkControl[static_cast<size_t>(nEntry)].nClientConnection == 0)
    return 0;
  std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
  const int nSize = buildOSCComplexMessage(gpOSCBuffer);
  if (!fitsSendBuffer(nSize)) return 0;
  return sendComposed(nEntry, nSize);
}

int composeAndSendOSC(int nEntry, const std::function<void(tyOSCFields&)>& fnCompose) {
  if (!validEntry(nEntry)) return 0;
  std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
  // The entry holds the message the network thread unpacked last, which it
  // may still be answering: a reply composed on another thread (a queued
  // request answered on the main thread) is sent from it and then put back.
  const tyOSCFields received = getOSCFields(nEntry);
  tyOSCFields f = received;
  fnCompose(f);
  setOSCFields(nEntry, f);
  const int nSent = sendOSCComplexMessage(nEntry);
  setOSCFields(nEntry, received);
  return nSent;
}

void setOSCReplyAwaited(int nConnection) {
  std::lock_guard<std::recursive_mutex> lock(gmOSCReplyWait);
  gnOSCReplyAwaitedConnection = nConnection;
}

bool oscReplyAwaitedOn(int nConnection) { return nConnection != 0 && gnOSCReplyAwaitedConnection == nConnection; }

std::unique_lock<std::recursive_mutex> lockOSCReplyWait() { return std::unique_lock<std::recursive_mutex>(gmOSCReplyWait); }

int getOSCResponse(int nEntry, const std::function<bool(const unsigned char*, int)>& fnIsReply) {
  if (!validEntry(nEntry)) return 0;
  const int nConnection = gaNetworkControl[static_cast<size_t>(nEntry)].nClientConnection;
  if (nConnection == 0) return 0;
  constexpr int kReplyWaitMs = 1500;
  const int64_t qDeadline = gaNetworkControl[static_cast<size_t>(nEntry)].qLastSendTime + kReplyWaitMs;
  // Bounded on the real clock as well, whatever the program's clock does.
  const auto tUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyWaitMs);
  // The reply goes into a buffer of its own: the network thread receives
  // every other device's messages into the shared one, and may be handling
  // one of them while this waits.
  std::array<unsigned char, JIX_NETWORK_BUFFER_SIZE> aReply{};
  for (;;) {
    if (netClientEvent(nConnection) == NET_EVENT_DATA) {
      const int n = netReceive(nConnection, aReply.data(), static_cast<int>(aReply.size()));
      if (n > 0 && (!fnIsReply || fnIsReply(aReply.data(), n))) {
        unpackOSCInto(nEntry, aReply.data(), n, false);
        return 1;
      }
    }
    if (sysMilliseconds() >= qDeadline || std::chrono::steady_clock::now() >= tUntil) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
