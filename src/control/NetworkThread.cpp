// The network thread (id 6): the audio server's replies, the servers' events,
// data on client connections that expect replies, and the X32 keep-alive.
// While there is work its passes follow one another every 2 ms; a pass that
// finds nothing to do waits on the sockets until something arrives, the
// next thing is due or the thread is woken. It suspends itself when there is
// nothing to poll.
#include <algorithm>
#include <mutex>
#include <vector>

#include "control/Network.h"
#include "control/NetworkText.h"
#include "control/OSCSend.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "playback/LockTable.h"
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

// Whether the audio server's replies were read (something had come).
bool readAudioServerReplies() {
  const bool bHeld = gnSMSMutexHolder.load() == JIX_THREAD_NETWORK;
  if (!bHeld) {
    // Another thread waits on the server: the next pass reads.
    if (!tryLockTracked(JIX_MUTEX_SMS_NETWORK, gmSMSNetworkMutex, 752)) return false;
    gnSMSMutexHolder.store(JIX_THREAD_NETWORK);
  }
  const bool bRead = handleSMSInput();
  if (!bHeld) {
    gnSMSMutexHolder.store(0);
    unlockTracked(JIX_MUTEX_SMS_NETWORK, gmSMSNetworkMutex);
  }
  return bRead;
}

bool pollsClients() { return gnNetworkReplyClientCount > 0 || x32CueControl().bActive; }

// The client connections whose data the pass takes, as it takes them.
template <class Fn>
void forPolledClients(Fn fn) {
  if (gnNetworkClientCount <= 0 || !pollsClients()) return;
  for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); ++i) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    if ((e.nDevType != 7 && e.nDevType != 11) || e.nClientConnection == 0 || !e.bClientConnectionLive) continue;
    // Clients of a server entry are served through the server's events.
    if (e.nNetworkRole != 0) continue;
    // A console's name answers belong to its name load, on every entry
    // that shares the console's connection.
    if (x32NamesLoadingOn(e.nClientConnection)) continue;
    // A reply another thread waits for (a console's check) is its own.
    if (oscReplyAwaitedOn(e.nClientConnection)) continue;
    fn(i, e.nClientConnection);
  }
}

// Whether the thread has anything to watch or do: without it, it suspends.
bool watchesAnything() {
  return smsConnectionIsOpen() || gnNetworkServerCount > 0 || pollsClients() || x32NamesLoading(-1);
}

// The earlier of two waits in ms, -1 standing for none.
int sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

// Waits until a socket the passes read has something, the next timed work
// is due or the thread is woken; true unless it timed out.
bool waitForNetwork(uint64_t nMark) {
  std::vector<int> aConnections;
  if (smsConnectionIsOpen()) aConnections.push_back(grSMS.nConnection);
  forPolledClients([&](int, int nConnection) { aConnections.push_back(nConnection); });
  const int nMs = sooner(x32NextDueInMs(), heldNetworkLinesDueInMs());
  return waitOnDescriptorsUntilWoken(JIX_THREAD_NETWORK, nMark, nMs, [&](int nWakeFd, int nWaitMs) {
    return netWaitForEvents(aConnections, nWakeFd, nWaitMs);
  });
}
}  // namespace

bool networkThreadPass() {
  (void)kRegistered;
  bool bWorked = false;
  const bool bSMS = smsConnectionIsOpen();
  if (bSMS) bWorked = readAudioServerReplies();
  if (!bSMS && !watchesAnything()) {
    suspendAThread(JIX_THREAD_NETWORK);
    // A server opened, an audio-server connection made or a name load asked
    // for between the readings and the suspension found the thread still
    // active and did not resume it: the thread takes its suspension back
    // itself (a stop asked for meanwhile stays). The same reading as
    // before, so that no kind of work is left out of the second look.
    if (watchesAnything()) {
      int nRequested = JIX_THREAD_STATE_SUSPEND_REQUESTED;
      gaThread[JIX_THREAD_NETWORK].nThreadState.compare_exchange_strong(nRequested, JIX_THREAD_STATE_ACTIVE);
    }
  }

  // The X32 name loads (after a console connected, and the channel names
  // after a scene change) and the keep-alive.
  if (x32NamesLoading(-1)) bWorked = true;
  if (sendX32KeepAliveIfDue()) bWorked = true;
  if (gnNetworkServerCount > 0) {
    for (const NetServerEvent& ev : netServerEvents(kEventsPerServer, kAcceptsPerServer)) {
      gnNetworkEvent = ev.nEvent;
      gnNetworkEventServer = ev.nServer;
      gnNetworkEventClient = ev.nClient;
      processNetworkServerEvent();
      bWorked = true;
    }
  }
  serveHeldNetworkLines();
  forPolledClients([&](int i, int nConnection) {
    // Looked at again under the lock: the wait may have begun since.
    const auto lock = lockOSCReplyWait();
    if (oscReplyAwaitedOn(nConnection)) return;
    const int ev = netClientEvent(nConnection);
    if (ev == NET_EVENT_NONE) return;
    gnNetworkEvent = ev;
    gnNetworkEventClient = nConnection;
    processNetworkClientEvent(i, 1);
    bWorked = true;
  });
  return bWorked;
}

void wakeNetworkThread() {
  const int nState = getThreadState(JIX_THREAD_NETWORK);
  if (nState == JIX_THREAD_STATE_SUSPEND_REQUESTED || nState == JIX_THREAD_STATE_SUSPENDED)
    resumeAThread(JIX_THREAD_NETWORK);
  else
    wakeAThread(JIX_THREAD_NETWORK);
}

void runNetworkThread() {
  // A wait that ended on a ready socket whose pass then found nothing (a
  // reply another thread was reading, a peer's leftovers) is followed by
  // the beat, not by another wait that the same socket would end at once.
  bool bReadyForNothing = false;
  runThreadLoop(JIX_THREAD_NETWORK, [&bReadyForNothing] {
    // Taken before the pass looks at anything: a wake from then on ends the wait.
    const uint64_t nMark = threadWakeMark(JIX_THREAD_NETWORK);
    const bool bWorked = networkThreadPass();
    // A command that arrives is taken at once; the passes after it keep
    // the beat until one finds nothing more.
    if (bWorked || bReadyForNothing) {
      bReadyForNothing = false;
      return kPassMs;
    }
    bReadyForNothing = waitForNetwork(nMark);
    return 0;
  });
}
