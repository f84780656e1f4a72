// The audio server's connection: opening with retries and the user's choice
// when it fails, one command and its reply, the reading and filing of what
// the server sends, closing, and the options window's trial connection.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/StringUtils.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "mainwin/fmMain.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/net/Net.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "devmap/DevMapHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Splash.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tySMS grSMS;
tySMS grSMSCheck;
std::atomic<bool> gbSMSServerReady{false};
std::atomic<bool> gbSMSConnectionLost{false};
std::vector<tySMSIn> gaSMSIns;
std::vector<std::string> gaSMSResponse;
int gnSMSDefaultPort = 20000;
std::atomic<int> gnSMSBusyCount{0};
std::atomic<bool> gbSMSPollInProgress{false};
std::mutex gmSMSNetworkMutex;
std::mutex gmSMSReplyMutex;

namespace {

constexpr int kHandleClient = 14;  // the handle log's kind for a network client
constexpr int kReadBytes = 1000;
constexpr int kSlotGrowth = 21;
// Priming retries while the computer has been up less than this (the server
// may be starting with it), for at most the retry window.
constexpr int64_t kBootSettleMs = 120000;
constexpr int64_t kRetryWindowMs = 20000;
constexpr int kRetryPauseMs = 200;

// The reply slots' bookkeeping. The busy flag is taken with one
// test-and-set: the reader waits for it, the waiter skips a pass.
std::atomic_flag gSlotsBusy = ATOMIC_FLAG_INIT;
std::atomic<int> gnSlotsPending{0};  // read by the waiter before it takes the flag
int gnCurrentSlot = -1;
bool gbContinueSlot = false;
// The line whose end has not come yet, as far as it has come: the next
// read goes on from it, so that a line split anywhere (at a blank between
// its words, or inside a poll answer) is filed whole, under its own first word.
std::string gsUnfinishedLine;

int64_t (*gpfnSinceBoot)() = nullptr;

int64_t sinceBootMs() {
  if (gpfnSinceBoot) return gpfnSinceBoot();
  timespec t{};
  clock_gettime(CLOCK_BOOTTIME, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void sleepMs(int n) { std::this_thread::sleep_for(std::chrono::milliseconds(n)); }

// A reply the main thread waits for long keeps the windows alive: after a
// short while the window system's own processing runs now and then (painting,
// the desktop's check that the program answers), while the program's events
// are kept for after the reply, so nothing the operator does runs in the
// middle of an exchange. Other threads just sleep.
constexpr auto kQuietWait = std::chrono::milliseconds(50);
constexpr auto kWindowTurn = std::chrono::milliseconds(20);

struct tyWaitPacer {
  std::chrono::steady_clock::time_point tStart = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point tLastTurn = tStart;
  // Whether the wait has lasted nMs on the real clock: every wait ends by it
  // too, whatever the program's clock does (a test's may stand still).
  bool lasted(int64_t nMs) const {
    return std::chrono::steady_clock::now() - tStart >= std::chrono::milliseconds(nMs);
  }
  void pause() {
    sleepMs(2);
    if (!guiStarted() || !guiIsMainThread()) return;
    const auto tNow = std::chrono::steady_clock::now();
    if (tNow - tStart < kQuietWait || tNow - tLastTurn < kWindowTurn) return;
    tLastTurn = tNow;
    repaintWindowsNow();
  }
};

void takeSlots() {
  while (gSlotsBusy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}
void releaseSlots() { gSlotsBusy.clear(std::memory_order_release); }

// A poll answer's text: a final ";" of a line whose end has not come is dropped.
std::string pollText(const std::string& sLine, bool bComplete) {
  if (!bComplete && !sLine.empty() && sLine.back() == ';') return sLine.substr(0, sLine.size() - 1);
  return sLine;
}

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Files a poll answer by its first word; false for any other line.
bool fileAsPollAnswer(const std::string& sLine, bool bComplete) {
  std::string* pReply = nullptr;
  int64_t* pTime = nullptr;
  if (startsWith(sLine, "TrackStatus")) {
    pReply = &grSMS.sTrackStatusReply;
    pTime = &grSMS.qTrackStatusTime;
  } else if (startsWith(sLine, "TrackTime")) {
    pReply = &grSMS.sTrackTimeReply;
    pTime = &grSMS.qTrackTimeTime;
  } else if (startsWith(sLine, "GaindB") || startsWith(sLine, "Gain")) {
    pReply = &grSMS.sGainReply;
  } else if (startsWith(sLine, "VU")) {
    std::string s = sLine;
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    if (!s.empty() && s.back() == ';') s.pop_back();
    {
      std::lock_guard<std::mutex> g(gmSMSReplyMutex);
      grSMS.sVUReply = s;
    }
    if (!gbClosingDown) gbRefreshDisplaysTick = true;
    return true;
  } else {
    return false;
  }
  std::lock_guard<std::mutex> g(gmSMSReplyMutex);
  *pReply = pollText(sLine, bComplete);
  if (pTime) *pTime = sysMilliseconds();
  return true;
}

// The line so far, the piece that came now added to what came before it.
std::string lineSoFar(const std::string& sPiece, bool bComplete) {
  takeSlots();
  std::string s = gsUnfinishedLine + sPiece;
  gsUnfinishedLine = bComplete ? "" : s;
  releaseSlots();
  return s;
}

// A line that became a poll answer when the rest of it came leaves the slot
// its beginning took (the last one, which no reply wait uses unfinished).
void dropUnfinishedSlot() {
  takeSlots();
  if (gbContinueSlot && gnCurrentSlot >= 0 && gnCurrentSlot == gnSlotsPending - 1) {
    --gnSlotsPending;
    gnCurrentSlot = -1;
  }
  gbContinueSlot = false;
  releaseSlots();
}

// sLine is the whole line so far: it replaces the beginning of itself that an
// earlier read left in the current slot.
void fileInSlot(const std::string& sLine, bool bComplete) {
  takeSlots();
  if (gbContinueSlot && gnSlotsPending > 0 && gnCurrentSlot >= 0) {
    gaSMSIns[static_cast<size_t>(gnCurrentSlot)].sText = sLine;
  } else {
    if (gnSlotsPending >= static_cast<int>(gaSMSIns.size())) gaSMSIns.resize(gaSMSIns.size() + kSlotGrowth);
    tySMSIn& r = gaSMSIns[static_cast<size_t>(gnSlotsPending)];
    size_t k = sLine.find_first_not_of(' ');
    r.sText = k == std::string::npos ? "" : sLine.substr(k);
    r.bConsumed = false;
    r.qArrival = sysMilliseconds();
    gnCurrentSlot = gnSlotsPending++;
  }
  gaSMSIns[static_cast<size_t>(gnCurrentSlot)].bComplete = bComplete;
  gbContinueSlot = !bComplete;
  releaseSlots();
}

// The list starts again at slot 0 once every slot has been used (the
// caller holds the busy flag).
void restartSlotsWhenAllConsumed() {
  for (int i = 0; i < gnSlotsPending; ++i)
    if (!gaSMSIns[static_cast<size_t>(i)].bConsumed) return;
  gnSlotsPending = 0;
  gnCurrentSlot = -1;
  gbContinueSlot = false;
}

// The lines waiting when a command goes out came before it: the late reply
// of a command whose wait timed out, which would otherwise be read as this
// command's reply, and every later command would read the one before's.
// They are dropped only when no other thread awaits a reply, as they may be
// its own; a line still coming is left, as its end is what makes it one.
int gnRepliesAwaited = 0;  // changed only while the slots' busy flag is held

void beginExchange() {
  takeSlots();
  if (gnRepliesAwaited++ == 0) {
    for (int i = 0; i < gnSlotsPending; ++i) {
      tySMSIn& r = gaSMSIns[static_cast<size_t>(i)];
      if (r.bComplete) r.bConsumed = true;
    }
    restartSlotsWhenAllConsumed();
  }
  releaseSlots();
}

void endExchange() {
  takeSlots();
  --gnRepliesAwaited;
  releaseSlots();
}

// Reads until the socket has no more (a read of the whole 1000 bytes may
// have left some behind); "" when nothing came.
std::string drain(int nConnection) {
  if (netClientEvent(nConnection) == NET_EVENT_DISCONNECTION && !gbSMSConnectionLost.exchange(true))
    logKeyEvent("handleSMSInput", "the audio server closed the connection");
  std::string s;
  char aBuf[kReadBytes];
  for (;;) {
    const int n = netReceive(nConnection, aBuf, kReadBytes);
    if (n <= 0) break;
    s.append(aBuf, static_cast<size_t>(n));
    if (n < kReadBytes) break;
  }
  return s;
}

// Blanks trimmed from both ends.
std::string trimLine(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// One pass over the slots for a reply wait; true when the reply is complete.
struct tyReplyWait {
  bool bFirstTaken = false;
  bool bComplete = false;
  int nLines = 0;
  int64_t qArrival = -1;  // when the slot that ended the reply came in
  std::string sFirstLine;
  std::string sLastText;
};

// The first word of a reply line in lower case. The ";" that ends a line of
// one word ends the line, not the word: a bare "OK;" is an "ok" like "OK done;".
std::string replyKeyword(const std::string& sLine) {
  std::string s = sLine.substr(0, sLine.find(' '));
  if (s.size() == sLine.size() && s.size() > 1 && s.back() == ';') s.pop_back();
  return lowerCaseText(s);
}

void fileResponseLine(tyReplyWait& w, const std::string& sLine) {
  if (w.nLines >= static_cast<int>(gaSMSResponse.size())) gaSMSResponse.resize(gaSMSResponse.size() + kSlotGrowth);
  gaSMSResponse[static_cast<size_t>(w.nLines++)] = sLine;
}

void scanSlots(tyReplyWait& w, bool bGreeting) {
  for (int i = 0; i < gnSlotsPending && !w.bComplete; ++i) {
    tySMSIn& r = gaSMSIns[static_cast<size_t>(i)];
    if (r.bConsumed || !r.bComplete) continue;
    const std::string& s = r.sText;
    size_t nStart = 0;
    bool bFirstLineOfSlot = true;
    while (nStart < s.size()) {
      const size_t nCR = s.find('\r', nStart);
      if (nCR == std::string::npos) break;
      const std::string sLine = s.substr(nStart, nCR - nStart);
      nStart = nCR + 1;
      if (!w.bFirstTaken && bFirstLineOfSlot) {
        w.bFirstTaken = true;
        w.sFirstLine = sLine;
        // A line of only ";" ends the reply as any ";"-ended first line does.
        if ((startsWith(sLine, "OK") && !bGreeting) || startsWith(sLine, "ERROR") ||
            (!sLine.empty() && sLine.back() == ';'))
          w.bComplete = true;
      } else if (sLine == ".") {
        w.bComplete = true;
      }
      bFirstLineOfSlot = false;
      fileResponseLine(w, sLine);
    }
    r.bConsumed = true;
    w.sLastText = s;
    if (w.bComplete) w.qArrival = r.qArrival;
  }
  restartSlotsWhenAllConsumed();
}

// The network thread files the server's replies: made when it does not run,
// else resumed (it suspends itself while nothing is open) or woken, so that
// it watches the connection as it is now.
void ensureNetworkThread() {
  if (!isThreadAlive(JIX_THREAD_NETWORK)) createOrResumeAThread(JIX_THREAD_NETWORK);
  else wakeNetworkThread();
}

std::string currentHost() { return smsHostFor(grDriverSettings); }

// The socket closed as it is, without a word to the server. The readers
// (the network thread, the control thread's poll) read it under the network
// mutex: closing under it too keeps a read from going on on a descriptor
// number that another open may already have been given. A read holds the
// mutex only briefly, so the wait is bounded; were it not given, the
// socket is closed all the same.
void dropConnection(const char* sProcName) {
  if (!grSMS.nConnection) return;
  const int nSelf = ensureThreadNo();
  const bool bHeld = gnSMSMutexHolder.load() == nSelf && nSelf != 0;
  bool bTaken = false;
  if (!bHeld) {
    tyWaitPacer pacer;
    while (!(bTaken = tryLockTracked(JIX_MUTEX_SMS_NETWORK, gmSMSNetworkMutex, 753)) &&
           !pacer.lasted(kSMSResponseTimeOutMs))
      sleepMs(1);
    if (bTaken) gnSMSMutexHolder.store(nSelf);
    else logKeyEvent(sProcName, "closing the audio server's connection while it is being read");
  }
  netClose(grSMS.nConnection);
  logFreeHandle(grSMS.nConnection, sProcName);
  grSMS.nConnection = 0;
  if (bTaken) {
    gnSMSMutexHolder.store(0);
    unlockTracked(JIX_MUTEX_SMS_NETWORK, gmSMSNetworkMutex);
  }
}

// The user's choice after a failed priming: 1 try again, 2 change the device
// map, 3 close the production being loaded, 4 close the program.
int askAfterFailedConnection() {
  const int nCursor = getMouseCursor();
  setMouseCursorNormal();
  unstickSplashWindow();
  std::string sText = Lang("SMS", "msgTitle") + "|" + Lang("SMS", "Failed") + "||";
  if (grDriverSettings.bSMSOnThisMachine) sText += Lang("SMS", "SMSOnThisMachine") + "|";
  // The port tried, which is the fixed 20000 unless another was set.
  sText += LangWithParams("SMS", "SMSAddr", currentHost(), std::to_string(grSMS.nPort)) + "||";
  std::string sButtons = Lang("SMS", "btnTryAgain") + "|" + Lang("DevMap", "chgDevMap");
  const bool bCloseFileOffered = gbLoadingCueFile;
  if (bCloseFileOffered) sButtons += "|" + Lang("SMS", "btnCloseFile");
  sButtons += "|" + Lang("SMS", "btnCloseJIX");
  const int nAnswer = OptionRequester(0, 0, sText, sButtons, 100, GUI_ICON_WARNING, 0, "") & 0xFFFF;
  setMouseCursor(nCursor);
  if (nAnswer == 3 && !bCloseFileOffered) return 4;
  return nAnswer;
}

}  // namespace


std::string smsHostFor(const tyDriverSettings& d) {
  return d.bSMSOnThisMachine || trimBlanks(d.sSMSHost).empty() ? "127.0.0.1" : d.sSMSHost;
}

void setSMSBootClock(int64_t (*pfnSinceBootMs)()) { gpfnSinceBoot = pfnSinceBootMs; }

bool smsConnectionIsOpen() { return grSMS.nConnection != 0; }

void setSMSDefaults() {
  grSMS.sHost = currentHost();
  grSMS.nPort = gnSMSDefaultPort;
  grSMS.nConnectTimeOut = 200;
}

bool smsTextCanBeSent(const std::string& sText) { return sText.find_first_of("\"\r\n") == std::string::npos; }

void sendSMSCommandProc(const std::string& sCommand, int bAddComment, const std::string& sProcName, int nNumber) {
  if (sCommand.empty()) return;
  std::string sLine = sCommand;
  if (bAddComment && !sProcName.empty()) {
    sLine += "; " + sProcName;
    if (nNumber > 0) sLine += "[" + std::to_string(nNumber) + "]";
  }
  sLine += '\r';
  // A line break inside would send the rest as a command of its own.
  const bool bOneLine = sCommand.find_first_of("\r\n") == std::string::npos;
  beginExchange();
  struct tyExchangeEnd {
    ~tyExchangeEnd() { endExchange(); }
  } exchangeEnd;
  const bool bSent = bOneLine && grSMS.nConnection && !gbSMSConnectionLost && netSend(grSMS.nConnection, sLine.data(), static_cast<int>(sLine.size())) >= 0;
  grSMS.qTimeSent = sysMilliseconds();
  if (!bSent) {
    // Nothing went (no connection, the server has gone, or the command was
    // unsafe): no reply can come, and the show must not stand still for the
    // time-out.
    grSMS.nReplyLineCount = 0;
    grSMS.sReplyKeyword.clear();
    grSMS.sReplyText = kSMSTimeoutText;
    grSMS.qReplyTime = -1;
    logKeyEvent(sProcName.empty() ? "sendSMSCommandProc" : sProcName, "not sent to the audio server: " + sCommand);
    return;
  }
  getSMSResponse(0);
  sLine.pop_back();
  writeSMSLog(sProcName, sLine);
}

void writeSMSLog(const std::string& sProcName, const std::string& sCommand) {
  if (!gbDoSMSLog) return;
  tySMSCommand r;
  r.nReplyLines = std::clamp(grSMS.nReplyLineCount, 0, static_cast<int>(gaSMSResponse.size()));
  r.aReply.assign(gaSMSResponse.begin(), gaSMSResponse.begin() + r.nReplyLines);
  r.qSendTime = grSMS.qTimeSent;
  r.qReplyTime = grSMS.qReplyTime;
  writeSMSLogLine(sProcName, sCommand, r);
}

bool handleSMSInput() {
  if (!grSMS.nConnection) return false;
  std::string s = drain(grSMS.nConnection);
  if (s.empty()) return false;
  fileSMSInput(std::move(s));
  return true;
}

void fileSMSInput(std::string s) {
  std::erase(s, '\n');
  while (!s.empty()) {
    const size_t nCR = s.find('\r');
    const bool bComplete = nCR != std::string::npos;
    const std::string sBare = trimLine(lineSoFar(bComplete ? s.substr(0, nCR) : s, bComplete));
    s = bComplete ? s.substr(nCR + 1) : "";
    if (fileAsPollAnswer(sBare, bComplete)) {
      dropUnfinishedSlot();
      continue;
    }
    fileInSlot(bComplete ? sBare + "\r" : sBare, bComplete);
  }
}

void getSMSResponse(int bGreeting) {
  ensureNetworkThread();
  const int64_t qDeadline = grSMS.qTimeSent + kSMSResponseTimeOutMs;
  tyReplyWait w;
  tyWaitPacer pacer;
  for (;;) {
    if (gnSlotsPending > 0 && !gSlotsBusy.test_and_set(std::memory_order_acquire)) {
      scanSlots(w, bGreeting != 0);
      releaseSlots();
    }
    if (w.bComplete) break;
    if (sysMilliseconds() > qDeadline || pacer.lasted(kSMSResponseTimeOutMs) || gbSMSConnectionLost) {
      w.sLastText = kSMSTimeoutText;
      grSMS.qReplyTime = -1;
      break;
    }
    pacer.pause();
  }
  if (w.bComplete) grSMS.qReplyTime = w.qArrival;
  grSMS.nReplyLineCount = w.nLines;
  grSMS.sReplyKeyword = w.bFirstTaken ? replyKeyword(w.sFirstLine) : "";
  grSMS.sReplyText = w.sLastText;
}

std::vector<std::string> smsLineFields(const std::string& sLine) {
  std::string s = trimBlanks(sLine);
  if (!s.empty() && s.back() == ';') s.pop_back();
  s += ' ';
  std::vector<std::string> f;
  size_t k = 0;
  for (;;) {
    while (k < s.size() && s[k] == ' ') ++k;
    if (k >= s.size()) break;
    const char cEnd = s[k] == '"' ? '"' : ' ';
    if (cEnd == '"') ++k;
    size_t e = s.find(cEnd, k);
    if (e == std::string::npos) e = s.size();
    f.push_back(s.substr(k, e - k));
    k = e + 1;
  }
  return f;
}

std::string getSMSResponseField(int nLine, int nField) {
  if (nLine < 1 || nLine > grSMS.nReplyLineCount || nLine > static_cast<int>(gaSMSResponse.size())) return "";
  const std::vector<std::string> f = smsLineFields(gaSMSResponse[static_cast<size_t>(nLine - 1)]);
  return nField >= 1 && nField <= static_cast<int>(f.size()) ? f[static_cast<size_t>(nField - 1)] : "";
}

void waitForSMSInput(int nLimitMs) {
  const int nSelf = ensureThreadNo();
  const bool bHeld = gnSMSMutexHolder.load() == nSelf && nSelf != 0;
  if (!bHeld) {
    if (!tryLockTracked(JIX_MUTEX_SMS_NETWORK, gmSMSNetworkMutex, 751)) return;
    gnSMSMutexHolder.store(nSelf);
  }
  for (int nLeft = nLimitMs; !handleSMSInput() && nLeft > 0; nLeft -= 5) sleepMs(5);
  if (!bHeld) {
    gnSMSMutexHolder.store(0);
    unlockTracked(JIX_MUTEX_SMS_NETWORK, gmSMSNetworkMutex);
  }
}

void openSMSConnection() {
  if (gaSMSResponse.size() < 101) gaSMSResponse.resize(101);
  dropConnection("openSMSConnection");
  {
    // Lines of an earlier connection are not part of the new exchange.
    takeSlots();
    gnSlotsPending = 0;
    gnCurrentSlot = -1;
    gbContinueSlot = false;
    gsUnfinishedLine.clear();
    releaseSlots();
  }
  grSMS.sReplyKeyword.clear();
  grSMS.qTimeSent = sysMilliseconds();
  gbSMSConnectionLost = false;
  grSMS.nConnection = netOpenClient(grSMS.sHost, grSMS.nPort, NET_TCP, grSMS.nConnectTimeOut);
  if (!grSMS.nConnection) return;
  logNewHandle(kHandleClient, grSMS.nConnection, "openSMSConnection");
  getSMSResponse(1);
}

bool primeAndInitSMS() {
  setSMSDefaults();
  const int64_t qFirstTry = sysMilliseconds();
  tyWaitPacer pacer;  // the retries at start-up may take 20 s
  for (;;) {
    openSMSConnection();
    if (grSMS.nConnection && grSMS.sReplyKeyword == "ok") break;
    const int64_t qUp = sinceBootMs();
    if (sysMilliseconds() - qFirstTry < kRetryWindowMs && !pacer.lasted(kRetryWindowMs) && qUp > 0 &&
        qUp < kBootSettleMs) {
      for (int nPaused = 0; nPaused < kRetryPauseMs; nPaused += 2) pacer.pause();
      continue;
    }
    const int nChoice = askAfterFailedConnection();
    if (nChoice == 1) continue;
    if (nChoice == 4) std::_Exit(0);  // at once, without the orderly close-down
    // A server that accepted but never greeted is not kept as the
    // connection: the next probe would take it as set up and neither try
    // again nor ask. Nothing is sent to it on the way out.
    dropConnection("primeAndInitSMS");
    if (nChoice == 3) gbCloseCueFileReqd = true;
    else gbChgDevMapReqd = true;
    return false;
  }
  initSMS();
  return true;
}

bool openAndInitSMS() {
  setSMSDefaults();
  openSMSConnection();
  if (!grSMS.nConnection || grSMS.sReplyKeyword != "ok") {
    dropConnection("openAndInitSMS");
    return false;
  }
  initSMS();
  return true;
}

void closeSMSConnection() {
  if (!grSMS.nConnection) return;
  ++gnSMSBusyCount;
  for (int nWaited = 0; gbSMSPollInProgress && nWaited < 2000; nWaited += 200) sleepMs(200);
  sendSMSCommandProc("set matrix off", 1, "closeSMSConnection", 0);
  deleteASIOGroup();
  dropConnection("closeSMSConnection");
  gbSMSConnectionLost = false;
  gbSMSServerReady = false;
  // The thread looks again at what it watches, of which this is no longer one.
  wakeNetworkThread();
  --gnSMSBusyCount;
}

bool openSMSCheckConnection(const std::string& sHost, int nPort, int bKeepOpen) {
  closeSMSCheckConnection();  // a trial kept open before is not left behind
  // A record of its own, not a copy of the main one: a poll already under
  // way goes on filing answers and replies there while the trial runs, and
  // the trial needs none of them.
  grSMSCheck = tySMS{};
  grSMSCheck.sHost = sHost;
  grSMSCheck.nPort = nPort;
  if (trimBlanks(sHost).empty() || nPort == 0) return false;
  grSMSCheck.qTimeSent = sysMilliseconds();
  grSMSCheck.nConnection = netOpenClient(trimBlanks(sHost), nPort, NET_TCP, 0);
  if (!grSMSCheck.nConnection) return false;
  logNewHandle(kHandleClient, grSMSCheck.nConnection, "openSMSCheckConnection");
  grSMSCheck.qReplyTime = -1;
  bool bGreeted = false;
  tyWaitPacer pacer;
  while (sysMilliseconds() <= grSMSCheck.qTimeSent + kSMSResponseTimeOutMs && !pacer.lasted(kSMSResponseTimeOutMs)) {
    char aBuf[kReadBytes];
    const int n = netReceive(grSMSCheck.nConnection, aBuf, kReadBytes);
    if (n >= 2 && aBuf[0] == 'O' && aBuf[1] == 'K') {
      grSMSCheck.qReplyTime = sysMilliseconds();
      bGreeted = true;
      break;
    }
    pacer.pause();
  }
  if (!bKeepOpen) closeSMSCheckConnection();
  return bGreeted;
}

void closeSMSCheckConnection() {
  if (!grSMSCheck.nConnection) return;
  ++gnSMSBusyCount;
  netClose(grSMSCheck.nConnection);
  logFreeHandle(grSMSCheck.nConnection, "closeSMSCheckConnection");
  grSMSCheck.nConnection = 0;
  --gnSMSBusyCount;
}
