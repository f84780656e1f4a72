// The X32 exchange: control sends, the console's name lists and its user
// buttons as cue control.
#include "control/OSCSend.h"
#include "control/X32.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/NetworkText.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/NetworkSend.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"

namespace {
std::mutex gmX32CueControl;
tyX32CueControl grX32CueControl;  // under gmX32CueControl
}  // namespace

tyX32CueControl x32CueControl() {
  std::lock_guard<std::mutex> lock(gmX32CueControl);
  return grX32CueControl;
}

void putX32CueControl(const tyX32CueControl& r) {
  std::lock_guard<std::mutex> lock(gmX32CueControl);
  grX32CueControl = r;
}

bool endX32CueControlOn(int nConnection) {
  std::lock_guard<std::mutex> lock(gmX32CueControl);
  if (nConnection == 0 || grX32CueControl.nConnection != nConnection) return false;
  grX32CueControl.nConnection = 0;
  return true;
}

namespace {

struct tyOSCCmdTypeText {
  const char* sKeyword;
  const char* sLangKey;     // display text
  const char* sEnglish;
  const char* sItemKey;     // item word
  const char* sItemEnglish;
};
constexpr tyOSCCmdTypeText kOSCCmdTypes[] = {
    {"gocue", "GoCue", "Go Cue", "cue", "Cue"},
    {"goscene", "GoScene", "Go Scene", "scene", "Scene"},
    {"gosnippet", "GoSnippet", "Go Snippet", "snippet", "Snippet"},
    {"mutechannel", "MuteChannel", "Mute Channel", "channel", "Channel"},
    {"mutemg", "MuteMG", "Mute 'Mute Group'", "mg", "Mute Group"},
    {"free", "Free", "Free Format", "free", "Free Format"},
};
constexpr int kOSCCmdTypeCount = 6;

constexpr const char* kX32CmdDescr[JIX_MAX_X32_CMD] = {"'Go' Button", "Stop Everything", "Pause/Resume All",
                                                       "Go To Top",   "Go Back",         "Go To Next"};

constexpr int kNameQueryTimeoutMs = 1500;
constexpr const char* kConnectionNotOpen = "<Connection not open>";

std::string digits(int n, int nWidth) {
  char s[16];
  std::snprintf(s, sizeof s, "%0*d", nWidth, n);
  return s;
}

bool validEntry(int nEntry) {
  return nEntry >= 0 && nEntry <= gnLastNetworkControl && nEntry < static_cast<int>(gaNetworkControl.size());
}

// The buffer that OSC messages are composed in, made at start-up.
bool haveSendBuffer() { return gpOSCBuffer != nullptr; }

// The name lists: 1 cues, 2 scenes, 3 channels, 4 snippets.
constexpr int kListCount[] = {0, 100, 100, 32, 100};
constexpr int kRepostMs = 500;

std::vector<std::string>& namesOf(tyNetworkControl& e, int nList, int*& pLast) {
  switch (nList) {
    case 1: pLast = &e.nX32LastCue; return e.sX32CueName;
    case 2: pLast = &e.nX32LastScene; return e.sX32SceneName;
    case 3: pLast = &e.nX32LastChannel; return e.sX32ChannelName;
    default: pLast = &e.nX32LastSnippet; return e.sX32SnippetName;
  }
}

// A name load of one entry's connection, served a step at a time by the
// network thread's pass: one query out at a time, its answer taken when it
// has come, never a wait. Each finished list goes to the main thread.
struct tyX32NameLoad {
  int nEntry = -1;
  int nConnection = 0;
  std::vector<int> aLists;   // still to load, the one under way first
  int64_t qNotBefore = 0;
  int nIndex = 0;            // the index of the list under way asked or next
  bool bAwaiting = false;
  int64_t qAsked = 0;
  std::vector<std::optional<std::string>> aAnswer;  // of the list under way; empty: unanswered
};
struct tyX32NameList {
  int nEntry;
  int nConnection;
  int nList;
  std::vector<std::optional<std::string>> aAnswer;
};
std::mutex gmX32Load;  // the loads and the finished lists
std::vector<tyX32NameLoad> gaX32Load;
std::vector<tyX32NameList> gaX32Loaded;
int64_t gqX32LoadedPosted = 0;
// The lists in the entries: written by the main thread, read by the
// control sends on their threads.
std::mutex gmX32Names;

// What the console sent on a loading connection that is no name answer (a
// user button's press): handed to the connection's usual reader once the
// load's step is over, since the network thread leaves the connection to
// the load meanwhile.
struct tyX32Stray {
  int nConnection;
  std::vector<unsigned char> aBytes;
};
std::vector<tyX32Stray> gaX32Stray;  // under gmX32Load

// The answer to the query sent to sAddress, as a name; false while none has
// come. The console answers a query under the query's own address: another
// message waiting (an answer that came after its wait had ended, a console's
// push) is read past, or it would be taken for this query's name and every
// later name would slip one place. A late answer is dropped; a message of
// another kind is kept for the connection's reader.
bool takeAnswer(int nConnection, const std::string& sAddress, std::string& sName) {
  std::array<unsigned char, JIX_NETWORK_BUFFER_SIZE> aBytes{};
  while (netClientEvent(nConnection) == NET_EVENT_DATA) {
    const int n = netReceive(nConnection, aBytes.data(), static_cast<int>(aBytes.size()));
    if (n < 0) return false;
    tyOSCFields f;
    unpackOSCBytes(f, aBytes.data(), n, false, false);
    if (f.sOSCAddress != sAddress) {
      if (n > 0 && !f.sOSCAddress.ends_with("/name"))
        gaX32Stray.push_back({nConnection, std::vector<unsigned char>(aBytes.begin(), aBytes.begin() + n)});
      continue;
    }
    sName = x32NameOfAnswer(aBytes.data(), n);
    return true;
  }
  return false;
}

// Moves on past the index asked; a list at its end goes to the finished ones.
void nextIndex(tyX32NameLoad& L) {
  L.bAwaiting = false;
  if (++L.nIndex < kListCount[L.aLists.front()]) return;
  gaX32Loaded.push_back({L.nEntry, L.nConnection, L.aLists.front(), std::move(L.aAnswer)});
  L.aLists.erase(L.aLists.begin());
  L.aAnswer.clear();
  L.nIndex = 0;
}

// One step of a load; true when it has ended (or its connection has gone).
bool stepNameLoad(tyX32NameLoad& L) {
  if (sysMilliseconds() < L.qNotBefore) return false;
  if (!validEntry(L.nEntry) || gaNetworkControl[static_cast<size_t>(L.nEntry)].nClientConnection != L.nConnection)
    return true;
  while (!L.aLists.empty()) {
    if (L.bAwaiting) {
      std::string sName;
      if (takeAnswer(L.nConnection, x32NameQueryAddress(L.aLists.front(), L.nIndex), sName))
        L.aAnswer[static_cast<size_t>(L.nIndex)] = sName;
      else if (sysMilliseconds() - L.qAsked < kNameQueryTimeoutMs) return false;
      nextIndex(L);
      continue;
    }
    const int nList = L.aLists.front();
    L.aAnswer.resize(static_cast<size_t>(kListCount[nList]));
    if (!sendOSCMessage(L.nEntry, x32NameQueryAddress(nList, L.nIndex), "", 0.0f, 0)) {
      nextIndex(L);  // not sent: nothing can answer it
      continue;
    }
    L.bAwaiting = true;
    L.qAsked = sysMilliseconds();
    return false;  // the answer is looked for on the next pass
  }
  return true;
}

// Asks for the lists of the entry's present connection; lists a load of it
// already holds are not asked twice, except the one under way, which is
// asked again after it.
void queueNameLoad(int nEntry, const std::vector<int>& aLists, int64_t qNotBefore) {
  if (!validEntry(nEntry) || !haveSendBuffer()) return;
  const int nConnection = gaNetworkControl[static_cast<size_t>(nEntry)].nClientConnection;
  if (nConnection == 0) return;
  {
    std::lock_guard<std::mutex> lock(gmX32Load);
    auto it = std::find_if(gaX32Load.begin(), gaX32Load.end(), [&](const tyX32NameLoad& L) {
      return L.nEntry == nEntry && L.nConnection == nConnection;
    });
    if (it == gaX32Load.end()) {
      tyX32NameLoad L;
      L.nEntry = nEntry;
      L.nConnection = nConnection;
      L.aLists = aLists;
      L.qNotBefore = qNotBefore;
      gaX32Load.push_back(std::move(L));
    } else {
      for (int nList : aLists) {
        const auto at = std::find(it->aLists.begin(), it->aLists.end(), nList);
        if (at == it->aLists.end() || (at == it->aLists.begin() && (it->nIndex > 0 || it->bAwaiting)))
          it->aLists.push_back(nList);
      }
    }
  }
  wakeNetworkThread();
}

std::string floatText(float f) {
  char s[48];
  std::snprintf(s, sizeof s, "%.9g", static_cast<double>(f));
  return s;
}

void carryOutX32Command(int nCmd) {
  switch (nCmd) {
    case 0: processNetworkGoButtonCommand(); break;
    case 1: processNetworkStopAllCommand(); break;
    case 2: processNetworkPauseResumeAllCommand(); break;
    case 3: processNetworkGoToTopCommand(); break;
    case 4: processNetworkGoBackCommand(); break;
    case 5: processNetworkGoToNextCommand(); break;
    default: break;
  }
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string X32CmdDescrForCmdNo(int n) {
  if (n == -1) return "";
  if (n >= 0 && n < JIX_MAX_X32_CMD) return kX32CmdDescr[n];
  return std::to_string(n);
}

std::string decodeOSCCmdType(int nCode) {
  if (nCode >= 1 && nCode <= kOSCCmdTypeCount) return kOSCCmdTypes[nCode - 1].sKeyword;
  return std::to_string(nCode);
}

int encodeOSCCmdType(const std::string& sText) {
  for (int i = 0; i < kOSCCmdTypeCount; i++)
    if (sText == kOSCCmdTypes[i].sKeyword) return i + 1;
  return 0;
}

std::string decodeOSCCmdTypeL(int nCode) {
  if (nCode < 1 || nCode > kOSCCmdTypeCount) return "";
  const tyOSCCmdTypeText& t = kOSCCmdTypes[nCode - 1];
  return Lang("OSC", t.sLangKey, t.sEnglish);
}

std::string getOSCCmdTypeItemName(int nCode) {
  if (nCode < 1 || nCode > kOSCCmdTypeCount) return "";
  const tyOSCCmdTypeText& t = kOSCCmdTypes[nCode - 1];
  return Lang("OSC", t.sItemKey, t.sItemEnglish);
}

// ---------------------------------------------------------------- addresses

std::string x32NameOfAnswer(const unsigned char* pBytes, int nBytes) {
  tyOSCFields f;
  unpackOSCBytes(f, pBytes, nBytes, false, false);
  std::string s;
  for (int i = 0; i < f.nOSCCountS && i < static_cast<int>(f.sOSCString.size()); i++)
    s += (i ? " " : "") + f.sOSCString[static_cast<size_t>(i)];
  return trimBlanks(s);
}

std::string x32NameQueryAddress(int nList, int nIndex) {
  switch (nList) {
    case 1: return "/-show/showfile/cue/" + digits(nIndex, 3) + "/name";
    case 2: return "/-show/showfile/scene/" + digits(nIndex, 3) + "/name";
    case 3: return "/ch/" + digits(nIndex + 1, 2) + "/config/name";
    case 4: return "/-show/showfile/snippet/" + digits(nIndex, 3) + "/name";
    default: return "";
  }
}

bool x32ControlMessage(int nOSCCmdType, int nItem, int nMuteAction, std::string& sAddress, int& nValue) {
  switch (nOSCCmdType) {
    case 1: sAddress = "/-action/gocue"; nValue = nItem; return true;
    case 2: sAddress = "/-action/goscene"; nValue = nItem; return true;
    case 3: sAddress = "/-action/gosnippet"; nValue = nItem; return true;
    case 4:
      sAddress = "/ch/" + digits(nItem + 1, 2) + "/mix/on";
      nValue = nMuteAction == 0 ? 0 : 1;  // "on" is the channel's unmuted state
      return true;
    case 5:
      sAddress = "/config/mute/" + std::to_string(nItem + 1);
      nValue = nMuteAction == 0 ? 1 : 0;
      return true;
    default: return false;
  }
}

int x32ButtonCommand(const std::string& sAddress, int nValue) {
  if (sAddress.rfind("/-stat/userpar/", 0) != 0 || nValue <= 0) return -1;
  const std::vector<std::string> aField = splitAt(sAddress, '/');
  if (aField.size() < 4 || !isValidInteger(aField[3])) return -1;
  const long nButton = std::strtol(aField[3].c_str(), nullptr, 10);
  if (nButton < 1 || nButton > 24) return -1;
  const tyX32CueControl r = x32CueControl();
  for (int k = 0; k < JIX_MAX_X32_CMD; k++)
    if (r.nButton[static_cast<size_t>(k)] == nButton) return k;
  return -1;
}

// ---------------------------------------------------------------- name lists

int getX32Data(int nEntry) {
  if (!validEntry(nEntry) || !haveSendBuffer()) return 1;
  // A load still asking on an earlier connection would read this one's answers.
  cancelX32NameLoads(nEntry);
  // The answer to "/info" is this check's: the network thread, reading the
  // console's connection, would take it as a message of its own.
  const int nConnection = gaNetworkControl[static_cast<size_t>(nEntry)].nClientConnection;
  setOSCReplyAwaited(nConnection);
  // The console answers under the query's address. On a connection a
  // cue-control device shares the console may push a button press first:
  // that is kept for the connection's reader, not taken for the answer.
  bool bKept = false;
  const auto fnIsInfo = [nConnection, &bKept](const unsigned char* pBytes, int nBytes) {
    tyOSCFields f;
    unpackOSCBytes(f, pBytes, nBytes, false, false);
    if (f.sOSCAddress == "/info") return true;
    std::lock_guard<std::mutex> lock(gmX32Load);
    gaX32Stray.push_back({nConnection, std::vector<unsigned char>(pBytes, pBytes + nBytes)});
    bKept = true;
    return false;
  };
  const bool bAnswered = sendOSCMessage(nEntry, "/info", "", 0.0f, 0) && getOSCResponse(nEntry, fnIsInfo);
  setOSCReplyAwaited(0);
  if (bKept) wakeNetworkThread();  // its next pass hands the kept messages on
  if (!bAnswered) return 0;
  queueNameLoad(nEntry, {1, 2, 3, 4}, 0);
  getX32MuteGroups(nEntry);
  return 1;
}

void cancelX32NameLoads(int nEntry) {
  std::lock_guard<std::mutex> lock(gmX32Load);
  std::erase_if(gaX32Load, [&](const tyX32NameLoad& L) { return L.nEntry == nEntry; });
}

bool x32NamesLoading(int nEntry) {
  std::lock_guard<std::mutex> lock(gmX32Load);
  return std::any_of(gaX32Load.begin(), gaX32Load.end(),
                     [&](const tyX32NameLoad& L) { return nEntry < 0 || L.nEntry == nEntry; });
}

bool x32NamesLoadingOn(int nConnection) {
  std::lock_guard<std::mutex> lock(gmX32Load);
  return nConnection != 0 && std::any_of(gaX32Load.begin(), gaX32Load.end(),
                                         [&](const tyX32NameLoad& L) { return L.nConnection == nConnection; });
}

bool serveX32NameLoads() {
  bool bPost = false;
  {
    std::lock_guard<std::mutex> lock(gmX32Load);
    const size_t nWaiting = gaX32Loaded.size();
    for (size_t i = 0; i < gaX32Load.size();)
      if (stepNameLoad(gaX32Load[i])) gaX32Load.erase(gaX32Load.begin() + static_cast<std::ptrdiff_t>(i));
      else i++;
    // Emptying the request queue (stop everything, a load) can drop the
    // hand-back: lists still waiting ask again now and then.
    const int64_t qNow = sysMilliseconds();
    if (!gaX32Loaded.empty() && (gaX32Loaded.size() > nWaiting || qNow - gqX32LoadedPosted >= kRepostMs)) {
      bPost = true;
      gqX32LoadedPosted = qNow;
    }
  }
  std::vector<tyX32Stray> aStray;
  {
    std::lock_guard<std::mutex> lock(gmX32Load);
    aStray.swap(gaX32Stray);
  }
  for (const tyX32Stray& r : aStray)
    passOnX32CueControlData(r.nConnection, r.aBytes.data(), static_cast<int>(r.aBytes.size()));
  // Not under the load mutex: the main thread takes it with the cue list held.
  if (bPost) samAddRequest("serveX32NameLoads", JIX_SAM_X32_NAMES);
  return bPost;
}

void takeX32NameLists() {
  std::vector<tyX32NameList> aLoaded;
  {
    std::lock_guard<std::mutex> lock(gmX32Load);
    aLoaded.swap(gaX32Loaded);
  }
  std::lock_guard<std::mutex> lock(gmX32Names);
  for (tyX32NameList& l : aLoaded) {
    if (!validEntry(l.nEntry)) continue;
    tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(l.nEntry)];
    if (e.nClientConnection != l.nConnection) continue;  // closed, or another device's entry since
    int* pLast = nullptr;
    std::vector<std::string>& a = namesOf(e, l.nList, pLast);
    if (a.size() < l.aAnswer.size()) a.resize(l.aAnswer.size());
    *pLast = -1;
    for (size_t i = 0; i < l.aAnswer.size(); i++) {
      if (l.aAnswer[i]) a[i] = *l.aAnswer[i];  // an unanswered query keeps the old name
      if (!a[i].empty()) *pLast = static_cast<int>(i);
    }
  }
}

int getX32ItemIndexForName(int nEntry, int nOSCCmdType, const std::string& sName) {
  if (nEntry < 0 || nEntry >= static_cast<int>(gaNetworkControl.size()) || sName.empty()) return -1;
  std::lock_guard<std::mutex> lock(gmX32Names);
  const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  const std::vector<std::string>* pNames = nullptr;
  int nLast = -1;
  switch (nOSCCmdType) {
    case 1: pNames = &e.sX32CueName; nLast = e.nX32LastCue; break;
    case 2: pNames = &e.sX32SceneName; nLast = e.nX32LastScene; break;
    case 3: pNames = &e.sX32SnippetName; nLast = e.nX32LastSnippet; break;
    case 4: pNames = &e.sX32ChannelName; nLast = e.nX32LastChannel; break;
    case 5: pNames = &e.sX32MuteGroupName; nLast = e.nX32LastMuteGroup; break;
    default: return -1;
  }
  for (int i = 0; i <= nLast && i < static_cast<int>(pNames->size()); i++)
    if ((*pNames)[static_cast<size_t>(i)] == sName) return i;
  return -1;
}

namespace {

// Without a send buffer the list is only made to hold its count, with no
// name counted; else its load is asked for.
int askForNames(int nEntry, int nList) {
  if (!validEntry(nEntry)) return 1;
  if (haveSendBuffer()) {
    queueNameLoad(nEntry, {nList}, 0);
    return 1;
  }
  std::lock_guard<std::mutex> lock(gmX32Names);
  int* pLast = nullptr;
  std::vector<std::string>& a = namesOf(gaNetworkControl[static_cast<size_t>(nEntry)], nList, pLast);
  if (static_cast<int>(a.size()) < kListCount[nList]) a.resize(static_cast<size_t>(kListCount[nList]));
  *pLast = -1;
  return 1;
}

}  // namespace

int getX32CueNames(int nEntry) { return askForNames(nEntry, 1); }
int getX32SceneNames(int nEntry) { return askForNames(nEntry, 2); }
int getX32ChannelNames(int nEntry) { return askForNames(nEntry, 3); }
int getX32SnippetNames(int nEntry) { return askForNames(nEntry, 4); }

int getX32MuteGroups(int nEntry) {
  if (!validEntry(nEntry)) return 1;
  std::lock_guard<std::mutex> lock(gmX32Names);
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  if (e.sX32MuteGroupName.size() < 6) e.sX32MuteGroupName.resize(6);
  for (int i = 0; i < 6; i++) e.sX32MuteGroupName[static_cast<size_t>(i)] = std::to_string(i + 1);
  e.nX32LastMuteGroup = 5;
  return 1;
}

// ---------------------------------------------------------------- control sends

std::string sendOSCCtrlMessage(int pSubPtr, int nItemIndex) {
  if (pSubPtr < 0 || nItemIndex < 0 || nItemIndex >= static_cast<int>(aSub[pSubPtr].aCtrlSend.size())) return "";
  const tyCtrlSend& m = aSub[pSubPtr].aCtrlSend[static_cast<size_t>(nItemIndex)];
  if (!m.bIsOSC) return "";
  const int nEntry = m.nNetworkControlIndex;
  checkSubscript(nEntry, std::min<int64_t>(gnLastNetworkControl, static_cast<int64_t>(gaNetworkControl.size()) - 1),
                 "gaNetworkControl", "sendOSCCtrlMessage");
  const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  if (e.bDummy) return e.sNetworkDevDesc;
  // The device text names where a message went; a message that could not be
  // built gives no text and one the connection did not take says so, so
  // that the control send reports it as not sent.
  const std::string sResult = e.sRemoteHost + ":" + std::to_string(e.nRemotePort);
  if (m.nOSCCmdType == 6) {
    // The message is composed in the one shared record: no other send or
    // decoding may change it before it goes.
    std::lock_guard<std::recursive_mutex> lock(gmOSCMutex);
    if (!unpackOSCEnteredString(m.sEnteredString)) return "";
    return sendOSCEnteredMessage(nEntry) ? sResult : kConnectionNotOpen;
  }
  const int nItem = getOSCItemNumber(nEntry, m.nOSCCmdType, m.sOSCItemString, m.bOSCItemPlaceHolder);
  std::string sAddress;
  int nValue = 0;
  if (m.bOSCItemPlaceHolder || nItem < 0 || !x32ControlMessage(m.nOSCCmdType, nItem, m.nOSCMuteAction, sAddress, nValue)) {
    // A name the lists do not hold yet, because they are still loading.
    if (!m.bOSCItemPlaceHolder && nItem < 0 && x32NamesLoading(nEntry))
      logKeyEvent("sendOSCCtrlMessage", "not sent: \"" + m.sOSCItemString + "\" is not among the console's names, still loading");
    return "";
  }
  if (!sendOSCMessage(nEntry, sAddress, "i", 0.0f, nValue)) return kConnectionNotOpen;
  // The reload after a scene change is served by the network thread's pass,
  // once the console has had the time its device allows for the change.
  if (m.nOSCCmdType == 2 && m.bOSCReloadNames)
    queueNameLoad(nEntry, {3}, sysMilliseconds() + e.nReloadNamesDelayMs);
  return sResult;
}

// ---------------------------------------------------------------- cue control

namespace {

// A live X32 cue-control device of the production (or of the one being
// edited). An entry whose device was taken out keeps its connection until
// the production closes: taken, it would hold the subscription away from
// the console still in use.
bool liveX32CueControlEntry(const tyNetworkControl& e) {
  return (e.nCueNetworkRemoteDev == 2 || e.nCueNetworkRemoteDev == 3) && e.nClientConnection != 0 &&
         e.bNetworkDevInitialized && e.nDevType == JIX_DEVTYPE_NETWORK_IN &&
         (networkEntryInProduction(e, false) || networkEntryInProduction(e, true));
}

}  // namespace

void setX32CueControl() {
  tyX32CueControl r;
  for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); i++) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    if (!liveX32CueControlEntry(e)) continue;
    r.bActive = true;
    r.nConnection = e.nClientConnection;
    r.qLastXRemoteTime = sysMilliseconds() - 60000;
    for (const tyCueCtrlLogicalDev& d : grProd.aCueCtrlLogicalDevs)
      if (d.nRemoteDev == 2 || d.nRemoteDev == 3) {
        for (int k = 0; k < JIX_MAX_X32_CMD; k++) r.nButton[static_cast<size_t>(k)] = d.aX32Btn[static_cast<size_t>(k)];
        break;
      }
    break;
  }
  putX32CueControl(r);
}

void followX32CueControlConnection() {
  std::lock_guard<std::mutex> lock(gmX32CueControl);
  if (!grX32CueControl.bActive) return;
  int nFirst = 0;
  for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); i++) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    if (!liveX32CueControlEntry(e)) continue;
    if (e.nClientConnection == grX32CueControl.nConnection) return;  // still held
    if (nFirst == 0) nFirst = e.nClientConnection;
  }
  if (nFirst == 0) return;
  grX32CueControl.nConnection = nFirst;
  // The console hears a new connection only once subscribed on it.
  grX32CueControl.qLastXRemoteTime = sysMilliseconds() - 60000;
}

int x32NextDueInMs() {
  const int64_t qNow = sysMilliseconds();
  int64_t qDue = INT64_MAX;
  {
    std::lock_guard<std::mutex> lock(gmX32Load);
    // A load steps on every pass: its answers are looked for there; a
    // message kept from a wait goes to its reader on the next one.
    if (!gaX32Load.empty() || !gaX32Stray.empty()) return 0;
    if (!gaX32Loaded.empty()) qDue = gqX32LoadedPosted + kRepostMs;
  }
  {
    std::lock_guard<std::mutex> lock(gmX32CueControl);
    if (grX32CueControl.nConnection != 0) qDue = std::min(qDue, grX32CueControl.qLastXRemoteTime + JIX_X32_KEEPALIVE_MS);
  }
  if (qDue == INT64_MAX) return -1;
  return static_cast<int>(std::clamp<int64_t>(qDue - qNow, 0, JIX_X32_KEEPALIVE_MS));
}

bool sendX32KeepAliveIfDue() {
  serveX32NameLoads();
  int nConnection = 0;
  {
    std::lock_guard<std::mutex> lock(gmX32CueControl);
    const int64_t qNow = sysMilliseconds();
    if (grX32CueControl.nConnection == 0 || qNow - grX32CueControl.qLastXRemoteTime < JIX_X32_KEEPALIVE_MS) return false;
    nConnection = grX32CueControl.nConnection;
    grX32CueControl.qLastXRemoteTime = qNow;
  }
  SendNetworkStringAscii(nConnection, "/xremote");
  return true;
}

void processNetworkInput_X32(int nEntry) {
  if (!validEntry(nEntry)) return;
  const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  int nCmd = -1;
  if (e.sOSCTypeTags.find('i') != std::string::npos && e.nOSCCountI > 0 && !e.nOSCLong.empty())
    nCmd = x32ButtonCommand(e.sOSCAddress, e.nOSCLong[0]);
  const std::string sCmdText = X32CmdDescrForCmdNo(nCmd);
  const bool bMonitor = gbTestMonitorOpen;
  if (nCmd < 0 && !bMonitor) return;  // nothing to do, nothing to list
  std::string sLog = e.sOSCAddress;
  if (!e.sOSCTypeTags.empty()) {
    sLog += " ," + e.sOSCTypeTags;
    size_t nS = 0, nI = 0, nF = 0;
    for (char c : e.sOSCTypeTags) {
      if (c == 's' && nS < e.sOSCString.size()) sLog += " " + e.sOSCString[nS++];
      else if (c == 'i' && nI < e.nOSCLong.size()) sLog += " " + std::to_string(e.nOSCLong[nI++]);
      else if (c == 'f' && nF < e.fOSCFloat.size()) sLog += " " + floatText(e.fOSCFloat[nF++]);
    }
  }
  if (!sCmdText.empty()) sLog += ": " + sCmdText;
  if (bMonitor) {
    WMT_addMiscListItem(sLog);
    return;
  }
  carryOutX32Command(nCmd);
  std::string sStatus = " Network IN  " + sLog;
  while (!sStatus.empty() && sStatus.back() == ' ') sStatus.pop_back();
  WMN_setStatusField(sStatus, 2, 0, 0);
}
