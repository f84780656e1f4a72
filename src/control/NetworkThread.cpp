// The network thread (id 6): the audio server's replies, the servers' events,
// data on client connections that expect replies, and the X32 keep-alive.
// It polls every 2 ms and suspends itself when there is nothing to poll.
#include <mutex>

#include "control/Network.h"
#include "control/NetworkText.h"
#include "control/Pending.h"
#include "control/X32.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "playback/WorkerThreads.h"

namespace {
constexpr int kPassMs = 2;
// The work of one pass is bounded per server: a peer that floods a server
// with connections or datagrams gets its share of each pass, and every
// other server and client is served in the same pass. A reply-expecting
// client connection gives at most one event per pass.
constexpr int kEventsPerServer = 16;
constexpr int kAcceptsPerServer = 8;

// The thread table finds the procedure under its id from the start.
const bool kRegistered = (setThreadProc(JIX_THREAD_NETWORK, runNetworkThread), true);

void readAudioServerReplies() {
  const bool bHeld = gnSMSMutexHolder.load() == JIX_THREAD_NETWORK;
  if (!bHeld) {
    if (!gmSMSNetworkMutex.try_lock()) return;  // another thread waits on the server: next pass
    gnSMSMutexHolder.store(JIX_THREAD_NETWORK);
  }
  handleSMSInput();
  if (!bHeld) {
    gnSMSMutexHolder.store(0);
    gmSMSNetworkMutex.unlock();
  }
}
}  // namespace

int networkThreadPass() {
  (void)kRegistered;
  const bool bSMS = smsConnectionIsOpen();
  if (bSMS) readAudioServerReplies();
  const bool bPollClients = gnNetworkReplyClientCount > 0 || x32CueControl().bActive;
  if (!bSMS && gnNetworkServerCount <= 0 && !bPollClients && !x32NamesLoading(-1)) {
    suspendAThread(JIX_THREAD_NETWORK);
    // A server opened or a name load asked for between the readings and the
    // suspension found the thread still active and did not resume it: the
    // thread takes its suspension back itself (a stop asked for meanwhile
    // stays).
    if (gnNetworkServerCount > 0 || gnNetworkReplyClientCount > 0 || x32NamesLoading(-1)) {
      int nRequested = JIX_THREAD_STATE_SUSPEND_REQUESTED;
      gaThread[JIX_THREAD_NETWORK].nThreadState.compare_exchange_strong(nRequested, JIX_THREAD_STATE_ACTIVE);
    }
  }

  // The X32 name loads (after a console connected, and the channel names
  // after a scene change) and the keep-alive.
  sendX32KeepAliveIfDue();
  if (gnNetworkServerCount > 0) {
    for (const NetServerEvent& ev : netServerEvents(kEventsPerServer, kAcceptsPerServer)) {
      gnNetworkEvent = ev.nEvent;
      gnNetworkEventServer = ev.nServer;
      gnNetworkEventClient = ev.nClient;
      processNetworkServerEvent();
    }
  }
  serveHeldNetworkLines();
  if (gnNetworkClientCount > 0 && bPollClients) {
    for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); ++i) {
      const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
      if ((e.nDevType != 7 && e.nDevType != 11) || e.nClientConnection == 0 || !e.bClientConnectionLive) continue;
      // Clients of a server entry are served through the server's events.
      if (e.nNetworkRole != 0) continue;
      // A console's name answers belong to its name load, on every entry
      // that shares the console's connection.
      if (x32NamesLoadingOn(e.nClientConnection)) continue;
      int ev = netClientEvent(e.nClientConnection);
      if (ev == NET_EVENT_NONE) continue;
      gnNetworkEvent = ev;
      gnNetworkEventClient = e.nClientConnection;
      processNetworkClientEvent(i, 1);
    }
  }
  return kPassMs;
}

void runNetworkThread() {
  runThreadLoop(JIX_THREAD_NETWORK, networkThreadPass);
}
