// The X32 exchange: control sends, the console's name lists and its user
// buttons as cue control.
#include "control/OSCSend.h"
#include "control/X32.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/NetworkText.h"
#include "control/Pending.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

tyX32CueControl grX32CueControl;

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
constexpr int kReloadDelayMs = 100;

std::string digits(int n, int nWidth) {
  char s[16];
  std::snprintf(s, sizeof s, "%0*d", nWidth, n);
  return s;
}

bool validEntry(int nEntry) {
  return nEntry >= 0 && nEntry <= gnLastNetworkControl && nEntry < static_cast<int>(gaNetworkControl.size());
}

// The send buffer is made at start-up, before any device opens (the first
// console opens while the network is still starting).
bool haveSendBuffer() { return gpOSCBuffer != nullptr; }

// The answer to a query just sent: its "s" arguments joined by blanks.
std::string answerName(const tyNetworkControl& e) {
  std::string s;
  for (int i = 0; i < e.nOSCCountS && i < static_cast<int>(e.sOSCString.size()); i++)
    s += (i ? " " : "") + e.sOSCString[static_cast<size_t>(i)];
  return trimBlanks(s);
}

// Queries nCount names of list nList into a, keeping a name whose query went
// unanswered; the highest index with a name goes into nLast.
void loadNames(int nEntry, int nList, int nCount, std::vector<std::string>& a, int& nLast) {
  if (static_cast<int>(a.size()) < nCount) a.resize(static_cast<size_t>(nCount));
  nLast = -1;
  if (!haveSendBuffer()) return;
  for (int i = 0; i < nCount; i++) {
    if (sendOSCMessage(nEntry, x32NameQueryAddress(nList, i), "", 0.0f, 0) &&
        getOSCResponse(nEntry))
      a[static_cast<size_t>(i)] = answerName(gaNetworkControl[static_cast<size_t>(nEntry)]);
    if (!a[static_cast<size_t>(i)].empty()) nLast = i;
  }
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

// Channel-name reloads asked for after a scene change, served by the
// network thread's pass (which owns the connection's receive path) once
// their delay has run out, never on the thread that sent the scene change.
struct tyX32Reload {
  int nEntry;
  int64_t qDue;
};
std::vector<tyX32Reload> gaX32Reload;
std::mutex gmX32Reload;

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
  for (int k = 0; k < JIX_MAX_X32_CMD; k++)
    if (grX32CueControl.nButton[static_cast<size_t>(k)] == nButton) return k;
  return -1;
}

// ---------------------------------------------------------------- name lists

int getX32Data(int nEntry) {
  if (!validEntry(nEntry) || !haveSendBuffer()) return 1;
  if (!sendOSCMessage(nEntry, "/info", "", 0.0f, 0) || !getOSCResponse(nEntry)) return 0;
  getX32CueNames(nEntry);
  getX32SceneNames(nEntry);
  getX32ChannelNames(nEntry);
  getX32SnippetNames(nEntry);
  getX32MuteGroups(nEntry);
  return 1;
}

int getX32ItemIndexForName(int nEntry, int nOSCCmdType, const std::string& sName) {
  if (nEntry < 0 || nEntry >= static_cast<int>(gaNetworkControl.size()) || sName.empty()) return -1;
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

int getX32CueNames(int nEntry) {
  if (!validEntry(nEntry)) return 1;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  loadNames(nEntry, 1, 100, e.sX32CueName, e.nX32LastCue);
  return 1;
}

int getX32SceneNames(int nEntry) {
  if (!validEntry(nEntry)) return 1;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  loadNames(nEntry, 2, 100, e.sX32SceneName, e.nX32LastScene);
  return 1;
}

int getX32ChannelNames(int nEntry) {
  if (!validEntry(nEntry)) return 1;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  loadNames(nEntry, 3, 32, e.sX32ChannelName, e.nX32LastChannel);
  return 1;
}

int getX32SnippetNames(int nEntry) {
  if (!validEntry(nEntry)) return 1;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  loadNames(nEntry, 4, 100, e.sX32SnippetName, e.nX32LastSnippet);
  return 1;
}

int getX32MuteGroups(int nEntry) {
  if (!validEntry(nEntry)) return 1;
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
    if (!unpackOSCEnteredString(m.sEnteredString)) return "";
    return sendOSCEnteredMessage(nEntry) ? sResult : kConnectionNotOpen;
  }
  const int nItem = getOSCItemNumber(nEntry, m.nOSCCmdType, m.sOSCItemString, m.bOSCItemPlaceHolder);
  std::string sAddress;
  int nValue = 0;
  if (m.bOSCItemPlaceHolder || nItem < 0 || !x32ControlMessage(m.nOSCCmdType, nItem, m.nOSCMuteAction, sAddress, nValue))
    return "";
  if (!sendOSCMessage(nEntry, sAddress, "i", 0.0f, nValue)) return kConnectionNotOpen;
  if (m.nOSCCmdType == 2 && m.bOSCReloadNames) {
    std::lock_guard<std::mutex> lock(gmX32Reload);
    gaX32Reload.push_back({nEntry, sysMilliseconds() + kReloadDelayMs});
  }
  return sResult;
}

// ---------------------------------------------------------------- cue control

void setX32CueControl() {
  tyX32CueControl r;
  for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); i++) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    if ((e.nCueNetworkRemoteDev != 2 && e.nCueNetworkRemoteDev != 3) || e.nClientConnection == 0 ||
        !e.bNetworkDevInitialized)
      continue;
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
  grX32CueControl = r;
}

bool sendX32KeepAliveIfDue() {
  std::vector<tyX32Reload> aDue;
  {
    std::lock_guard<std::mutex> lock(gmX32Reload);
    const int64_t qNow = sysMilliseconds();
    for (size_t i = 0; i < gaX32Reload.size();)
      if (gaX32Reload[i].qDue <= qNow) {
        aDue.push_back(gaX32Reload[i]);
        gaX32Reload.erase(gaX32Reload.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        i++;
      }
  }
  for (const tyX32Reload& r : aDue) getX32ChannelNames(r.nEntry);
  if (grX32CueControl.nConnection == 0) return false;
  const int64_t qNow = sysMilliseconds();
  if (qNow - grX32CueControl.qLastXRemoteTime < JIX_X32_KEEPALIVE_MS) return false;
  SendNetworkStringAscii(grX32CueControl.nConnection, "/xremote");
  grX32CueControl.qLastXRemoteTime = qNow;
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
