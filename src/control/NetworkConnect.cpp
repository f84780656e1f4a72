// Network connections of the control table: opening clients and servers,
// sends with a queue for devices that report readiness, message responses,
// and the events the network thread takes from the socket layer.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "control/ControlDevices.h"
#include "control/Network.h"
#include "control/NetworkText.h"
#include "control/OSCSend.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "control/X32.h"
#include "editor/EditorShared.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "playback/RunEnables.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/CloseDown.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "platform/gui/Gui.h"

std::array<unsigned char, JIX_NETWORK_BUFFER_SIZE> gmNetworkReceiveBuffer{};
std::function<void(int, int)> gfnNetworkReceived = processNetworkReceiveBuffer;
int gnNetworkBytesReceived = 0;
std::atomic<int> gnNetworkServerCount{0};
std::atomic<int> gnNetworkClientCount{0};
std::atomic<int> gnNetworkReplyClientCount{0};
bool gbNetworkStarted = false;
int gnNetworkEvent = 0;
int gnNetworkEventServer = 0;
int gnNetworkEventClient = 0;
bool gbNetworkContinueWithoutX32 = false;

namespace {

constexpr int kNetworkStopWaitMs = 1000;
constexpr int kHandleServer = 13;
constexpr int kHandleClient = 14;

bool validEntry(int n) { return n >= 0 && n <= gnLastNetworkControl && n < static_cast<int>(gaNetworkControl.size()); }

tyNetworkControl& entry(int n) { return gaNetworkControl[static_cast<size_t>(n)]; }

// The network thread waits on the connections the devices held when it last
// looked at them: a wake once a device holds a new one makes it look again.
// The net layer's own signal of an opening comes too early for that: the
// device is given the connection only after it.
void connectionsChanged() { wakeNetworkThread(); }

// A server entry's remote-client address: written by the network thread as
// clients come and go, read by whoever sends. Leaf lock.
std::mutex gmClientAddress;

void setClientAddress(tyNetworkControl& e, const std::string& sIP, int nPort) {
  std::lock_guard<std::mutex> lock(gmClientAddress);
  e.sClientIP = sIP;
  e.nClientPort = nPort;
}

// The control-send logical device whose responses the entry uses, or
// nullptr. Responses belong to control-send devices: a cue-control entry's
// device number indexes another list, and its device has none.
const tyCtrlSendLogicalDev* responseDev(const tyNetworkControl& e, bool bUseEditorCopies) {
  const tyProd& prod = bUseEditorCopies ? grProdForDevChgs : grProd;
  if (e.nDevType != JIX_DEVTYPE_NETWORK_OUT) return nullptr;
  if (e.nDevNo < 0 || e.nDevNo >= static_cast<int>(prod.aCtrlSendLogicalDevs.size())) return nullptr;
  return &prod.aCtrlSendLogicalDevs[static_cast<size_t>(e.nDevNo)];
}

bool hasResponses(const tyNetworkControl& e, bool bUseEditorCopies = false) {
  const tyCtrlSendLogicalDev* d = responseDev(e, bUseEditorCopies);
  return d && d->nMaxMsgResponse >= 0;
}

// Whether the network thread reads the entry's client connection: a
// control-send device for its responses, a cue-control device for the
// commands it is sent.
bool readsClientConnection(const tyNetworkControl& e, bool bUseEditorCopies) {
  return e.nDevType == JIX_DEVTYPE_NETWORK_IN || hasResponses(e, bUseEditorCopies);
}

// Whether entry i serves through entry n's server (the same local port).
// The remote app's servers and their clients are the interface's alone.
bool sharesServerOf(int i, int n) {
  const tyNetworkControl& o = entry(i);
  return i != n && o.nNetworkRole == 1 && !o.bRAIDev && !entry(n).bRAIDev && o.nServerConnection != 0 &&
         o.nServerConnection == entry(n).nServerConnection;
}

// Every entry that holds the connection (client or server) goes back to blank.
void resetHolders(int nHandle, bool bServer) {
  for (int i = 0; i <= gnLastNetworkControl; ++i) {
    tyNetworkControl& o = entry(i);
    if ((bServer ? o.nServerConnection : o.nClientConnection) == nHandle) o = grNetworkControlDef;
  }
}

// The client counts tell the network thread which connections to read: an
// entry's connection is counted once, as it is opened by whichever path,
// and uncounted as it was counted.
void countClient(tyNetworkControl& e, bool bRead) {
  if (!e.bClientCounted) ++gnNetworkClientCount;
  e.bClientCounted = true;
  if (bRead && !e.bReadCounted) ++gnNetworkReplyClientCount;
  if (bRead) e.bReadCounted = true;
}

void uncountClient(tyNetworkControl& e) {
  if (e.bClientCounted) gnNetworkClientCount = std::max(0, gnNetworkClientCount - 1);
  if (e.bReadCounted) gnNetworkReplyClientCount = std::max(0, gnNetworkReplyClientCount - 1);
  e.bClientCounted = false;
  e.bReadCounted = false;
}

void endX32SubscriptionOn(int nConnection) {
  if (endX32CueControlOn(nConnection)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void announce(const std::string& sText) {
  if (sText.empty()) return;
  WMN_setStatusField(sText, 2, 0, 0);
  if (gbTestMonitorOpen) WMT_addMiscListItem(sText);
}

// Fills the receive buffer from a connection; the byte count.
int receiveInto(int nConnection) {
  gmNetworkReceiveBuffer.fill(0);
  int n = netReceive(nConnection, gmNetworkReceiveBuffer.data(), JIX_NETWORK_BUFFER_SIZE);
  gnNetworkBytesReceived = std::max(n, 0);
  return gnNetworkBytesReceived;
}

// The X32 check after a control-send connection to a console opened: 1
// usable, 0 not; -1 the routine must run again; -2 return at once.
int checkX32(int n) {
  tyNetworkControl& e = entry(n);
  if (getX32Data(n)) return 1;
  if (gbNetworkContinueWithoutX32) {
    e.bNetworkDevInitialized = false;
    return 0;
  }
  // The question is answered with the arrow; whatever showed before (the
  // busy cursor of a load) comes back after it.
  const int nCursor = getMouseCursor();
  setMouseCursorNormal();
  unstickSplashWindow();
  std::string kind = decodeCtrlNetworkRemoteDevL(e.nCtrlNetworkRemoteDev);
  std::string buttons = Lang("Network", "btnTryAgain") + "|" + Lang("Network", "btnContinue");
  if (!gbEditorOpen) buttons += "|" + Lang("Network", "btnCloseFile") + "|" + Lang("Network", "btnCloseJIX");
  const bool bWasShown = gbModalDisplayed;
  gbModalDisplayed = true;
  int choice = OptionRequester(0, 0,
                               LangWithParams("Network", "msgTitle", kind) + "|" +
                                   LangWithParams("Network", "Failed", kind) + "||",
                               buttons, 140, GUI_ICON_WARNING, 0, "") & 0xFFFF;
  gbModalDisplayed = bWasShown;
  setMouseCursor(nCursor);
  switch (choice) {
    case 1: return -1;
    case 2:
      entry(n).bNetworkDevInitialized = false;
      gbNetworkContinueWithoutX32 = true;
      return 0;
    case 3: gbCloseCueFile = true; return -2;
    case 4: closeDown(1, 1); return -2;
    default: entry(n).bNetworkDevInitialized = false; return 0;
  }
}

}  // namespace

bool networkEntryInProduction(const tyNetworkControl& e, bool bUseEditorCopies) {
  const tyProd& prod = bUseEditorCopies ? grProdForDevChgs : grProd;
  if (!e.bExists || e.nDevNo < 0) return false;
  const auto n = static_cast<size_t>(e.nDevNo);
  if (e.nDevType == JIX_DEVTYPE_NETWORK_OUT)
    return n < prod.aCtrlSendLogicalDevs.size() && prod.aCtrlSendLogicalDevs[n].nDevType == e.nDevType &&
           prod.aCtrlSendLogicalDevs[n].sLogicalDev == e.sLogicalDev;
  return n < prod.aCueCtrlLogicalDevs.size() && prod.aCueCtrlLogicalDevs[n].nDevType == e.nDevType &&
         prod.aCueCtrlLogicalDevs[n].sLogicalDev == e.sLogicalDev;
}

std::string networkClientAddress(int nNetworkControlPtr) {
  if (!validEntry(nNetworkControlPtr)) return "";
  const tyNetworkControl& e = entry(nNetworkControlPtr);
  std::lock_guard<std::mutex> lock(gmClientAddress);
  return e.sClientIP.empty() ? "" : e.sClientIP + ":" + std::to_string(e.nClientPort);
}

bool networkAvailable() {
  gbNetworkAvailable = netInit();
  return gbNetworkAvailable;
}

int startNetwork(int nNetworkControlPtr, bool bUseEditorCopies) {
  gnNetworkInCurr = -1;
  setNetworkEnabled(bUseEditorCopies ? 1 : 0);
  int first = nNetworkControlPtr < 0 ? 0 : nNetworkControlPtr;
  int last = nNetworkControlPtr < 0 ? gnLastNetworkControl : nNetworkControlPtr;
  bool bStarted = false;
  int nCueCtrlStarted = 0;
  // The run's enables, as the input reads them: the options window's choices
  // count only once applied, also for a start made while it is open (after
  // a device change).
  const tySession& s = grSession;
  for (int i = first; i <= last && validEntry(i); ++i) {
    tyNetworkControl& e = entry(i);
    if (!e.bRAIDev && !networkEntryInProduction(e, bUseEditorCopies)) continue;
    if (e.nDevType == 11) {
      if (e.bDummy) {
        bStarted = true;
      } else if (e.bRAIDev) {
        // Opening the interface opens both its servers: a push entry left
        // without a server (its port held elsewhere) must not open it again.
        if (e.nServerConnection == 0 && grRAIOptions.bRAIEnabled && !grRAI.bRAIStarted) {
          RAI_Init();
          bStarted = true;
        } else if (e.nServerConnection != 0 || grRAI.bRAIStarted) {
          bStarted = true;
        }
      } else if (s.nNetworkInEnabled == 1 && initNetworkDevice(i, 11, bUseEditorCopies)) {
        bStarted = true;
        ++nCueCtrlStarted;
      }
    } else if (e.nDevType == 7) {
      if (e.bDummy) bStarted = true;
      else if (s.nNetworkOutEnabled == 1 && initNetworkDevice(i, 7, bUseEditorCopies)) bStarted = true;
    }
  }
  if (nNetworkControlPtr < 0 && nCueCtrlStarted > 0) {
    const std::string text = cueControlStatusText();
    if (!text.empty()) WMN_setStatusField(text, 3, 6000, 1);
  }
  if (bStarted) {
    gbNetworkStarted = true;
    setX32CueControl();
    setThreadProc(JIX_THREAD_NETWORK, runNetworkThread);
    if (getThreadState(JIX_THREAD_NETWORK) != JIX_THREAD_STATE_ACTIVE) createOrResumeAThread(JIX_THREAD_NETWORK);
  }
  return 1;
}

int initNetworkDevice(int nNetworkControlPtr, int nDevType, bool bUseEditorCopies) {
  if (!validEntry(nNetworkControlPtr)) return 0;
  tyNetworkControl& e = entry(nNetworkControlPtr);
  const tySession& s = grSession;
  int result;
  if (e.bDummy || (nDevType == 11 && s.nNetworkInEnabled != 1) || (nDevType == 7 && s.nNetworkOutEnabled != 1)) {
    result = 1;
  } else if (e.nNetworkRole != 0 && e.nNetworkRole != 1) {
    result = 1;
  } else if (!networkAvailable()) {
    return 0;
  } else {
    result = openNetworkPortIfReqd(nNetworkControlPtr, bUseEditorCopies);
  }
  entry(nNetworkControlPtr).bNetworkDevInitialized = result != 0;
  return result;
}

int openNetworkPortIfReqd(int nNetworkControlPtr, bool bUseEditorCopies) {
  for (;;) {
    if (!validEntry(nNetworkControlPtr)) return 0;
    tyNetworkControl& e = entry(nNetworkControlPtr);
    bool bOpen = !e.bNetworkDevInitialized || e.nNetworkProtocol != e.nOpenProtocol || e.nNetworkRole != e.nOpenRole ||
                 (e.nNetworkRole == 0 && (e.sRemoteHost != e.sOpenRemoteHost || e.nRemotePort != e.nOpenRemotePort)) ||
                 (e.nNetworkRole == 1 && e.nLocalPort != e.nOpenLocalPort);
    if (e.nNetworkRole == 0 && (e.nRemotePort < 0 || e.sRemoteHost.empty())) bOpen = false;
    if (e.nNetworkRole == 1 && e.nLocalPort < 0) bOpen = false;
    if (!bOpen) return 1;

    // Taken afresh from the responses as they stand: a device whose ready
    // response was removed would otherwise hold its messages for good.
    const tyCtrlSendLogicalDev* dev = responseDev(e, bUseEditorCopies);
    e.bWaitForReady = false;
    if (dev)
      for (int r = 0; r <= dev->nMaxMsgResponse && r < static_cast<int>(dev->aMsgResponse.size()); ++r)
        if (dev->aMsgResponse[static_cast<size_t>(r)].nMsgAction == 3) e.bWaitForReady = true;
    const bool bReadClient = readsClientConnection(e, bUseEditorCopies);
    const int k = e.nUseNetworkControlPtr;
    const bool bShares = k >= 0 && validEntry(k);
    if (bShares) {
      const tyNetworkControl& o = entry(k);
      e.nClientConnection = o.nClientConnection;
      e.nServerConnection = o.nServerConnection;
      e.bNetworkDevInitialized = o.bNetworkDevInitialized;
      e.bClientConnectionLive = o.bClientConnectionLive;
      e.bReadyToSend = o.bReadyToSend;
      if (e.nNetworkRole == 1) {
        std::lock_guard<std::mutex> lock(gmClientAddress);
        e.sClientIP = o.sClientIP;
        e.nClientPort = o.nClientPort;
      }
    }
    if (!bShares && e.nClientConnection != 0) {
      int c = e.nClientConnection;
      endX32SubscriptionOn(c);
      netClose(c);
      logFreeHandle(c, "openNetworkPortIfReqd");
      // The devices that shared the connection let it go but stay bound to
      // their entries: blanked, a device of its own host and port would
      // send nowhere until the production is loaded again.
      for (int i = 0; i <= gnLastNetworkControl; ++i) {
        tyNetworkControl& o = entry(i);
        if (i == nNetworkControlPtr || o.nClientConnection != c) continue;
        o.nClientConnection = 0;
        o.bNetworkDevInitialized = false;
        o.bClientConnectionLive = false;
        o.bReadyToSend = false;
        uncountClient(o);
      }
      e.nClientConnection = 0;
      e.bNetworkDevInitialized = false;
      e.bClientConnectionLive = false;
      e.bReadyToSend = false;
      e.nWaitingMsgCount = 0;
      e.sWaitingMsg.clear();
    }
    // Uncounted as it was counted: its responses may have changed since.
    if (!bShares) uncountClient(e);
    if (!bShares && e.nServerConnection != 0) {
      netClose(e.nServerConnection);
      logFreeHandle(e.nServerConnection, "openNetworkPortIfReqd");
      // The devices that served through it let it go: still holding it, a
      // device left on the old port would look open and listen nowhere.
      for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i) {
        if (!sharesServerOf(i, nNetworkControlPtr)) continue;
        tyNetworkControl& o = entry(i);
        o.nServerConnection = 0;
        o.nClientConnection = 0;
        setClientAddress(o, "", 0);
        o.bNetworkDevInitialized = false;
      }
      e.nServerConnection = 0;
      e.nClientConnection = 0;
      e.bNetworkDevInitialized = false;
      gnNetworkServerCount = std::max(0, gnNetworkServerCount - 1);
    }
    const int protocol = e.nNetworkProtocol == 1 ? NET_UDP : NET_TCP;
    int result = 0;
    if (e.nNetworkRole == 0 && !e.sRemoteHost.empty()) {
      if (!bShares) {
        e.nClientConnection = netOpenClient(e.sRemoteHost, e.nRemotePort, protocol, e.nOpenConnectionTimeout);
        if (e.nClientConnection) logNewHandle(kHandleClient, e.nClientConnection, "openNetworkPortIfReqd");
      }
      if (e.nClientConnection != 0) {
        e.bNetworkDevInitialized = true;
        e.bClientConnectionLive = true;
        result = 1;
        if (e.nCtrlNetworkRemoteDev == 3 || e.nCtrlNetworkRemoteDev == 4) {
          int x = checkX32(nNetworkControlPtr);
          if (x == -1) {
            // Try again: closes and reopens. Under settings recorded by an
            // earlier open the mark just set would find nothing to open.
            entry(nNetworkControlPtr).bNetworkDevInitialized = false;
            continue;
          }
          if (x == -2) return 0;
          result = x;
        }
      }
      tyNetworkControl& f = entry(nNetworkControlPtr);
      f.bReadyToSend = !f.bWaitForReady;
      f.nWaitingMsgCount = 0;
      f.sWaitingMsg.clear();
      if (f.nClientConnection != 0) countClient(f, bReadClient);
    } else if (e.nNetworkRole == 1) {
      if (!bShares) {
        // A server listens on every address of this computer. The host
        // field is the client role's: a device switched to serving keeps
        // the host it had, which names the far end, not a local address.
        e.nServerConnection = netCreateServer(e.nLocalPort, protocol, "");
        if (e.nServerConnection) logNewHandle(kHandleServer, e.nServerConnection, "openNetworkPortIfReqd");
      }
      if (e.nServerConnection != 0) {
        e.bNetworkDevInitialized = true;
        result = 1;
        if (!bShares) ++gnNetworkServerCount;  // a shared server is counted once, by its owner
      }
    }
    tyNetworkControl& f = entry(nNetworkControlPtr);
    if (f.bNetworkDevInitialized) {
      f.nOpenProtocol = f.nNetworkProtocol;
      f.nOpenRole = f.nNetworkRole;
      f.sOpenRemoteHost = f.sRemoteHost;
      f.nOpenRemotePort = f.nRemotePort;
      f.nOpenLocalPort = f.nLocalPort;
    }
    listNetworkControl();
    if (result) connectionsChanged();
    return result;
  }
}

void closeNetwork() {
  // The network thread reads the entries this blanks: it ends first, and
  // the next start of the network starts it again.
  if (ensureThreadNo() != JIX_THREAD_NETWORK && isThreadAlive(JIX_THREAD_NETWORK))
    waitForAThreadToStop(JIX_THREAD_NETWORK, kNetworkStopWaitMs, false);
  endX32SubscriptionOn(x32CueControl().nConnection);
  listNetworkControl();
  for (int i = 0; i <= gnLastNetworkControl; ++i) {
    tyNetworkControl& e = entry(i);
    // A server entry's client is the remote client attached to it: resetting
    // the holders of that client blanks the entry, so its server is taken
    // first or it would stay listening with no entry to close it.
    const int s = e.nServerConnection;
    if (e.nUseNetworkControlPtr < 0 && e.nClientConnection != 0) {
      int c = e.nClientConnection;
      netClose(c);
      resetHolders(c, false);
      logFreeHandle(c, "closeNetwork");
    }
    if (s != 0) {
      netClose(s);
      resetHolders(s, true);
      logFreeHandle(s, "closeNetwork");
    }
  }
  for (int i = 0; i <= gnLastNetworkControl; ++i) entry(i).bClientCounted = entry(i).bReadCounted = false;
  gbNetworkStarted = false;
  gnNetworkServerCount = 0;
  gnNetworkClientCount = 0;
  gnNetworkReplyClientCount = 0;
}

namespace {

// Sends the message in one go; true only when the connection took all of
// it. A stream whose buffers are full takes a part or nothing: that message
// is not sent, however much of it went.
bool sendWholeMessage(int nConnection, const std::string& sMessage) {
  const std::string sBytes = netToAnsi(sMessage);
  return netSend(nConnection, sBytes.data(), static_cast<int>(sBytes.size())) == static_cast<int>(sBytes.size());
}

}  // namespace

namespace {

// The earlier client entry whose connection the entry shares (the same host
// and port), -1 when it owns its own (a blank slot's pointer names nothing).
int sharedOwner(int n) {
  const int k = entry(n).nUseNetworkControlPtr;
  if (!entry(n).bExists || k < 0 || k >= n || !validEntry(k)) return -1;
  return entry(k).bExists && entry(k).nNetworkRole == 0 ? k : -1;
}

// The sharing entry takes its owner's connection. One new to it is a
// reconnection, as on a send of its own: a device that waits for its ready
// text waits again.
void followOwner(tyNetworkControl& e, const tyNetworkControl& o) {
  if (e.nClientConnection != o.nClientConnection) e.bReadyToSend = !e.bWaitForReady;
  e.nClientConnection = o.nClientConnection;
  e.bNetworkDevInitialized = o.bNetworkDevInitialized;
  e.bClientConnectionLive = o.bClientConnectionLive;
  if (e.nClientConnection != 0) countClient(e, readsClientConnection(e, false));
  else uncountClient(e);
}

}  // namespace

void reopenNetworkClient(int nNetworkControlPtr) {
  if (!validEntry(nNetworkControlPtr)) return;
  tyNetworkControl& e = entry(nNetworkControlPtr);
  const int nOld = e.nClientConnection;
  if (e.nClientConnection != 0) {
    netClose(e.nClientConnection);
    logFreeHandle(e.nClientConnection, "reopenNetworkClient");
    e.nClientConnection = 0;
  }
  e.bNetworkDevInitialized = false;
  e.bClientConnectionLive = false;
  e.nClientConnection = netOpenClient(e.sRemoteHost, e.nRemotePort, e.nNetworkProtocol == 1 ? NET_UDP : NET_TCP,
                                      e.nOpenConnectionTimeout);
  // The devices that shared the closed connection hold the new one (or
  // none) with it: a cue-control device among them, which never sends,
  // would go on reading the closed one. An X32 console's subscription goes
  // with them, or its button presses would stop coming.
  const auto sharersFollow = [&] {
    for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i)
      if (i != nNetworkControlPtr && entry(i).nClientConnection == nOld && sharedOwner(i) == nNetworkControlPtr)
        followOwner(entry(i), e);
  };
  if (e.nClientConnection == 0) {
    uncountClient(e);
    sharersFollow();
    return;
  }
  logNewHandle(kHandleClient, e.nClientConnection, "reopenNetworkClient");
  e.bNetworkDevInitialized = true;
  e.bClientConnectionLive = true;
  e.bReadyToSend = !e.bWaitForReady;
  // A device first reached here (not there when the network started) is
  // read from now on, by a network thread that may not have been needed
  // until now: its replies and its ready text come on this connection.
  countClient(e, readsClientConnection(e, false));
  sharersFollow();
  followX32CueControlConnection();
  if (e.bReadCounted && !isThreadAlive(JIX_THREAD_NETWORK)) createOrResumeAThread(JIX_THREAD_NETWORK);
  connectionsChanged();
}

std::string sendNetworkMessage(int nNetworkControlPtr, const std::string& sMessage, int bSendNow) {
  if (sMessage.empty() || !validEntry(nNetworkControlPtr)) return "";
  std::string result = "<Connection not open>";
  tyNetworkControl& e = entry(nNetworkControlPtr);
  if (e.bDummy || e.nNetworkRole == 2) return e.sNetworkDevDesc;
  if (e.nNetworkRole == 1) {
    // A client gone under the send (its close not yet handled) took nothing.
    if (e.nServerConnection == 0 || e.nClientConnection == 0) return result;
    if (sendWholeMessage(e.nClientConnection, sMessage)) return networkClientAddress(nNetworkControlPtr);
    // A client that reads too slowly would read the next message run on
    // from the part of this one that went: its connection is closed, and
    // the client, seeing the close, connects again.
    if (netIsStream(e.nClientConnection)) dropNetworkServerClient(nNetworkControlPtr);
    return result;
  }
  // One connection serves the devices that share it: one that the owner
  // opened again since (or lost) is this entry's too, and a connection gone
  // is opened again on the owner, for all of them.
  const int nOwner = sharedOwner(nNetworkControlPtr);
  const auto gone = [&] {
    e.bClientConnectionLive = false;
    if (nOwner >= 0) entry(nOwner).bClientConnectionLive = false;
  };
  if (nOwner >= 0 && (entry(nOwner).nClientConnection != e.nClientConnection || !entry(nOwner).bClientConnectionLive))
    followOwner(e, entry(nOwner));
  // The network thread watches only the connections that expect replies: a
  // peer that closed any other one is found here, before the message would
  // be lost on it, and the connection is opened again.
  if (e.bClientConnectionLive && e.nClientConnection != 0 && e.nNetworkProtocol != 1 &&
      netClientEvent(e.nClientConnection) == NET_EVENT_DISCONNECTION)
    gone();
  if (e.nClientConnection == 0 && e.bClientConnectionLive) return result;
  if (!e.bClientConnectionLive) {
    if (nOwner < 0) {
      reopenNetworkClient(nNetworkControlPtr);
    } else {
      reopenNetworkClient(nOwner);
      followOwner(e, entry(nOwner));
    }
  }
  if (e.bClientConnectionLive) {
    if (e.bReadyToSend || bSendNow) {
      if (!sendWholeMessage(e.nClientConnection, sMessage)) {
        // Failed under the send, or a part of the message went: the next
        // one opens the connection again, so that the peer never reads it
        // run on from a torn one.
        gone();
        return result;
      }
    } else {
      if (static_cast<int>(e.sWaitingMsg.size()) <= e.nWaitingMsgCount)
        e.sWaitingMsg.resize(static_cast<size_t>(e.nWaitingMsgCount) + 1);
      e.sWaitingMsg[static_cast<size_t>(e.nWaitingMsgCount++)] = sMessage;
    }
    result = e.sRemoteHost + ":" + std::to_string(e.nRemotePort);
  }
  return result;
}

void sendWaitingNetworkMsgs(int nNetworkControlPtr) {
  if (!validEntry(nNetworkControlPtr)) return;
  tyNetworkControl& e = entry(nNetworkControlPtr);
  if (e.nClientConnection == 0 || !e.bReadyToSend) return;
  for (int i = 0; i < e.nWaitingMsgCount && i < static_cast<int>(e.sWaitingMsg.size()); ++i) {
    if (sendWholeMessage(e.nClientConnection, e.sWaitingMsg[static_cast<size_t>(i)])) continue;
    // A message the connection took only a part of ends the held ones: the
    // next message opens the connection again, so that the peer never reads
    // it (or the rest of the held ones) run on from the torn one.
    e.bClientConnectionLive = false;
    if (const int nOwner = sharedOwner(nNetworkControlPtr); nOwner >= 0) entry(nOwner).bClientConnectionLive = false;
    break;
  }
  e.nWaitingMsgCount = 0;
}

int SendNetworkStringAscii(int nConnection, const std::string& sText) {
  // The socket layer converts into one buffer per call; nothing is appended.
  if (nConnection != 0 && !sText.empty()) netSendAnsi(nConnection, sText);
  return 0;
}


namespace {

// The responses of one entry's device tried on a received text in its
// compare forms (cleaned, and as received when not empty); true when one
// matched.
bool respondToText(int nNetworkControlPtr, const std::string& cmp, const std::string& cmpAsReceived) {
  tyNetworkControl& e = entry(nNetworkControlPtr);
  if (e.bRAIDev) return false;
  const tyCtrlSendLogicalDev* dev = responseDev(e, false);
  if (!dev) return false;
  for (int r = 0; r <= dev->nMaxMsgResponse && r < static_cast<int>(dev->aMsgResponse.size()); ++r) {
    const tyMsgResponse& m = dev->aMsgResponse[static_cast<size_t>(r)];
    const std::string form = prepareNetworkMsgForCompare(m.sReceiveMsg);
    if (form != cmp && (cmpAsReceived.empty() || form != cmpAsReceived)) continue;
    if (m.nMsgAction == 2) {
      std::string reply = m.sReplyMsg;
      if (dev->bReplyMsgAddCR) reply += '\r';
      if (dev->bReplyMsgAddLF) reply += '\n';
      sendNetworkMessage(nNetworkControlPtr, reply, 1);
    } else if (m.nMsgAction == 3) {
      e.bReadyToSend = true;
      if (e.nWaitingMsgCount > 0) sendWaitingNetworkMsgs(nNetworkControlPtr);
    }
    return true;
  }
  return false;
}

}  // namespace

bool processNetworkMsgResponses(int nNetworkControlPtr, const std::string& sReceived,
                                const std::string& sAsReceived) {
  if (!validEntry(nNetworkControlPtr)) return false;
  const std::string cmp = prepareNetworkMsgForCompare(sReceived);
  const std::string cmpAsReceived = prepareNetworkMsgForCompare(sAsReceived);
  bool bMatched = respondToText(nNetworkControlPtr, cmp, cmpAsReceived);
  // A connection that several devices share is read through one of them;
  // what the peer sends there is for each: the others' responses are tried
  // too, so that a device that shares it hears its own ready text.
  if (entry(nNetworkControlPtr).nNetworkRole == 1) {
    // So with a server that several devices serve through: its remote
    // client's text reaches the first of them, and is for each.
    for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i)
      if (sharesServerOf(i, nNetworkControlPtr) && entry(i).nDevType == JIX_DEVTYPE_NETWORK_OUT)
        bMatched = respondToText(i, cmp, cmpAsReceived) || bMatched;
    return bMatched;
  }
  if (entry(nNetworkControlPtr).nNetworkRole != 0) return bMatched;
  const int nShared = sharedOwner(nNetworkControlPtr);
  const int nOwner = nShared >= 0 ? nShared : nNetworkControlPtr;
  for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i) {
    if (i == nNetworkControlPtr || (i != nOwner && sharedOwner(i) != nOwner)) continue;
    tyNetworkControl& o = entry(i);
    if (o.nDevType != JIX_DEVTYPE_NETWORK_OUT) continue;
    if (i != nOwner && o.nClientConnection != entry(nOwner).nClientConnection) followOwner(o, entry(nOwner));
    bMatched = respondToText(i, cmp, cmpAsReceived) || bMatched;
  }
  return bMatched;
}

namespace {

// The entry whose input the data of entry n's server is. A cue-control
// device that serves on the port of a send device (which, found first,
// names the server) is the one a controller talks to: its commands are
// taken line by line, and the send devices' responses are still tried.
// With network cue control switched off for the run, the text is the send
// devices' alone.
int serverReceivingEntry(int n) {
  if (entry(n).nDevType == JIX_DEVTYPE_NETWORK_IN || entry(n).bRAIDev || grSession.nNetworkInEnabled == 2) return n;
  for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i)
    if (sharesServerOf(i, n) && entry(i).nDevType == JIX_DEVTYPE_NETWORK_IN) return i;
  return n;
}

}  // namespace

void processNetworkServerEvent() {
  const int server = gnNetworkEventServer, client = gnNetworkEventClient;
  const int n = getNetworkControlPtrForServerConnection(server);
  const bool bRAI = validEntry(n) && n == grRAI.nNetworkControlPtr && entry(n).bRAIDev;
  const bool bPush = validEntry(n) && n == grRAI.nPushNetworkControlPtr && entry(n).bRAIDev;
  if (gnNetworkEvent == NET_EVENT_CONNECTION) {
    const std::string address = netClientIP(client) + ":" + std::to_string(netClientPort(client));
    std::string text;
    if (bRAI) {
      if (!grRAIOptions.bRAIEnabled) {
        std::string declined = LangWithParams("RAI", "RAIDisabled", address);
        WMN_setStatusField(declined, 3, 3000, 1);
        if (gbTestMonitorOpen) WMT_addMiscListItem(declined);
        netClose(client);
        return;
      }
      grRAI.nClientConnection = client;
      grRAI.bAppConnected = true;
      text = LangWithParams("RAI", "AppConnected", address);
    } else if (bPush) {
      grRAI.nPushClientConnection = client;
    } else {
      text = LangWithParams("Network", "ClientConnected", address);
    }
    logNewHandle(kHandleClient, client, "processNetworkServerEvent");
    announce(text);
    if (validEntry(n)) {
      tyNetworkControl& e = entry(n);
      if (e.nClientConnection != 0 && e.nClientConnection != client) {
        netClose(e.nClientConnection);  // the newest remote client replaces the earlier one
        logFreeHandle(e.nClientConnection, "processNetworkServerEvent");
      }
      // The devices that serve on this one's port share its server: the
      // client is theirs too, or their sends would find none.
      const std::string sIP = netClientIP(client);
      const int nPort = netClientPort(client);
      for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i)
        if (i == n || sharesServerOf(i, n)) {
          entry(i).nClientConnection = client;
          setClientAddress(entry(i), sIP, nPort);
        }
      if (bRAI) gnRAIStatus = 0;
      if (bPush) sendOSCMessage(n, "/connected\n", "", 0.0f, 0);
    }
  } else if (gnNetworkEvent == NET_EVENT_DATA) {
    int got = receiveInto(client);
    // Data from a client that no longer is the entry's (replaced) is dropped.
    if (got > 0 && validEntry(n) && entry(n).nClientConnection == client)
      gfnNetworkReceived(serverReceivingEntry(n), 0);
  } else if (gnNetworkEvent == NET_EVENT_DISCONNECTION) {
    if (validEntry(n) && entry(n).nClientConnection == client) {
      endNetworkLines(client);
      dropNetworkServerClient(n);
    } else {
      netClose(client);
    }
  }
}

void dropNetworkServerClient(int nNetworkControlPtr) {
  if (!validEntry(nNetworkControlPtr)) return;
  tyNetworkControl& e = entry(nNetworkControlPtr);
  const int client = e.nClientConnection;
  if (client == 0) return;
  const bool bRAI = nNetworkControlPtr == grRAI.nNetworkControlPtr && e.bRAIDev;
  const bool bPush = nNetworkControlPtr == grRAI.nPushNetworkControlPtr && e.bRAIDev;
  const std::string address = e.sClientIP + ":" + std::to_string(e.nClientPort);
  logFreeHandle(client, "dropNetworkServerClient");
  netClose(client);
  // Whichever of the devices sharing the server let the client go, none
  // holds it any more.
  for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i)
    if (entry(i).nClientConnection == client && entry(i).nServerConnection == e.nServerConnection) {
      entry(i).nClientConnection = 0;
      setClientAddress(entry(i), "", 0);
    }
  std::string text;
  if (bRAI) {
    grRAI.bAppConnected = false;
    grRAI.nClientConnection = 0;
    text = LangWithParams("RAI", "AppDisconnected", address);
  } else if (bPush) {
    grRAI.nPushClientConnection = 0;
  } else {
    text = LangWithParams("Network", "ClientDisconnected", address);
  }
  announce(text);
}

namespace {

// The entry whose input the data on entry n's client connection is. One
// connection to an X32 console serves its control-send device and its
// cue-control device alike; what the console sends on it (its user buttons)
// is cue control, whichever of the two entries the network thread asked.
int receivingEntry(int n) {
  const int nConnection = entry(n).nClientConnection;
  if (entry(n).bX32CueCtrl || nConnection == 0) return n;
  for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i)
    if (entry(i).nClientConnection == nConnection && entry(i).bX32CueCtrl) return i;
  return n;
}

}  // namespace

void processNetworkClientEvent(int nNetworkControlPtr, int) {
  if (!validEntry(nNetworkControlPtr)) return;
  tyNetworkControl& e = entry(nNetworkControlPtr);
  if (gnNetworkEvent == NET_EVENT_DATA) {
    if (receiveInto(e.nClientConnection) > 0) gfnNetworkReceived(receivingEntry(nNetworkControlPtr), 0);
  } else if (gnNetworkEvent == NET_EVENT_DISCONNECTION) {
    endNetworkLines(e.nClientConnection);
    entry(nNetworkControlPtr).bClientConnectionLive = false;
  }
}

void passOnX32CueControlData(int nConnection, const unsigned char* pBytes, int nBytes) {
  if (nConnection == 0 || !pBytes || nBytes <= 0) return;
  for (int i = 0; i <= gnLastNetworkControl && validEntry(i); ++i) {
    if (entry(i).nClientConnection != nConnection || !entry(i).bX32CueCtrl) continue;
    gmNetworkReceiveBuffer.fill(0);
    const int n = std::min(nBytes, static_cast<int>(gmNetworkReceiveBuffer.size()));
    std::copy(pBytes, pBytes + n, gmNetworkReceiveBuffer.begin());
    gnNetworkBytesReceived = n;
    gnNetworkEvent = NET_EVENT_DATA;
    gnNetworkEventClient = nConnection;
    gfnNetworkReceived(i, 0);
    return;
  }
}

namespace {
// The message of the block that echoReceivedData sends back; -1: the block.
int gnEchoFirst = -1, gnEchoLast = -1;
}  // namespace

void echoedMessage(int nFirst, int nLast) {
  gnEchoFirst = nFirst;
  gnEchoLast = nLast;
}

void echoReceivedData(int nNetworkControlPtr) {
  if (!validEntry(nNetworkControlPtr)) return;
  const int nBytes = std::min(gnNetworkBytesReceived, static_cast<int>(gmNetworkReceiveBuffer.size()));
  // An app that sends requests faster than they are read gets them in one
  // block: each one's acknowledgement is that request alone.
  const bool bOne = gnEchoFirst >= 0 && gnEchoFirst <= gnEchoLast && gnEchoLast < nBytes;
  const int nFirst = bOne ? gnEchoFirst : 0;
  int n = (bOne ? gnEchoLast + 1 : nBytes) - nFirst;
  while (n > 0 && gmNetworkReceiveBuffer[nFirst + n - 1] == 0) --n;
  const int nConnection = entry(nNetworkControlPtr).nClientConnection;
  if (n > 0 && netSend(nConnection, gmNetworkReceiveBuffer.data() + nFirst, n) != n && netIsStream(nConnection) &&
      entry(nNetworkControlPtr).nNetworkRole == 1)
    dropNetworkServerClient(nNetworkControlPtr);  // a torn echo: as a torn reply
}
