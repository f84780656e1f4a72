// Network text commands: routing of received data, the text command queue,
// the command parser and the command routines.
#include "control/NetworkText.h"
#include "control/OSCSend.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/Codecs.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "control/X32.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/PaintAfterStart.h"
#include "mainwin/ToolBar.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/RunEnables.h"
#include "playback/SamQueue.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

std::array<tyNetworkIn, JIX_MAX_NETWORK_IN + 1> gaNetworkIns;
int gnNetworkInCount = 0;
int gnNetworkInCurr = -1;
std::atomic<bool> gbNetworkInAdding{false};
bool gbPJLinkWarned = false;

namespace {

constexpr int kNetworkInSlots = JIX_MAX_NETWORK_IN + 1;
// The remote device kinds that matter here: a PJ-Net projector among the
// control-send devices, the two console kinds among the cue-control devices.
constexpr int kCtrlRemotePJLink = 2;
constexpr int kDevTypeNetworkOut = 7;
constexpr int kDevTypeNetworkIn = 11;

bool beginsWith(const std::string& sLower, const char* sWord) { return sLower.rfind(sWord, 0) == 0; }

std::string trimRight(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') n--;
  return s.substr(0, n);
}

bool validEntry(int nEntry) {
  return nEntry >= 0 && nEntry <= gnLastNetworkControl && nEntry < static_cast<int>(gaNetworkControl.size());
}

bool cueInList(int pCuePtr) { return pCuePtr >= 1 && pCuePtr <= gnLastCue; }

bool cueEnabledForRun(int pCuePtr) { return cueInList(pCuePtr) && aCue[pCuePtr].bCueCurrentlyEnabled; }

bool cueIsActive(int pCuePtr) {
  const int n = aCue[pCuePtr].nCueState;
  return n >= JIX_CUE_STATE_FIRST_ACTIVE && n <= JIX_CUE_STATE_LAST_ACTIVE;
}

// Started outside the Go sequence: hotkey, external, callable or time of day.
bool cueIsNonLinear(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  return c.bHotkey || c.bExtAct || c.bCallable || c.nActivationMethod == JIX_ACT_TIME;
}

// The first cue from 1 upward whose label equals sLabel without regard to case.
int cueForLabel(const std::string& sLabel) { return getCuePtr(sLabel); }
// A command's cue goes to the main thread with its id beside its index: an
// edit served before the command's turn may move the cue or delete it.
int cueId(int pCuePtr) { return aCue[pCuePtr].nCueId; }

void carryOut(const tyNetworkCommand& cmd) {
  switch (cmd.nAction) {
    case JIX_NETIN_GO:
      if (!cmd.sLabel.empty()) processNetworkGoCommand(cmd.sLabel, cmd.sLabel2);
      break;
    case JIX_NETIN_GOTOTOP: processNetworkGoToTopCommand(); break;
    case JIX_NETIN_STOP:
      if (!cmd.sLabel.empty()) processNetworkStopCommand(cmd.sLabel);
      break;
    case JIX_NETIN_STOPALL: processNetworkStopAllCommand(); break;
    case JIX_NETIN_GOTONEXT: processNetworkGoToNextCommand(); break;
    case JIX_NETIN_GOBACK: processNetworkGoBackCommand(); break;
    case JIX_NETIN_FIRENEXT: processNetworkFireNextCommand(); break;
    case JIX_NETIN_POLL: processNetworkPollRequest(); break;
    default: break;
  }
}

// Queues one command of a received text.
void queueCommand(const std::string& sCommand, bool bRAI) {
  gbNetworkInAdding = true;
  tyNetworkIn& r = gaNetworkIns[static_cast<size_t>(gnNetworkInCount)];
  r.sMessage = sCommand;
  r.bComplete = true;
  r.bDone = false;
  r.qTimeReceived = sysMilliseconds();
  r.bRAIIn = bRAI;
  gnNetworkInCount++;
  gbNetworkInAdding = false;
}

std::string gsNetworkInPrefix;

// A block that filled the receive buffer was cut by the buffer's size, not
// by its sender: its last command, still without its line end, waits
// for the rest in the next block from the same client. A longer piece is
// no command (the longest is a go with its label and expectation) and is
// dropped. Network thread only.
constexpr size_t kMaxHeldCommand = 512;
struct tyHeldText {
  int nClient{0};
  std::string sText;
};
std::vector<tyHeldText> gaHeldText;

// The text of a block from the client, after what was held for it.
std::string joinHeldText(int nEntry, int nClient, const std::string& sBlock, bool bCut) {
  if (static_cast<int>(gaHeldText.size()) <= nEntry) gaHeldText.resize(static_cast<size_t>(nEntry) + 1);
  tyHeldText& h = gaHeldText[static_cast<size_t>(nEntry)];
  std::string sText = h.nClient == nClient ? h.sText + sBlock : sBlock;
  h = {};
  if (!bCut) return sText;
  const size_t nEnd = sText.find_last_of("\r\n");
  const size_t nTail = nEnd == std::string::npos ? 0 : nEnd + 1;
  if (sText.size() - nTail <= kMaxHeldCommand) h = {nClient, sText.substr(nTail)};
  sText.erase(nTail);
  return sText;
}

// Text commands on a TCP connection are lines, and a line may arrive in
// several reads (a controller's write split over segments, a slow link):
// what follows a block's last line end (carriage return or line feed) waits
// on its connection for the rest of its line. A line that grows past the
// receive buffer's size is no command: it is dropped, and what follows up
// to its end with it. A connection quiet for a second with part of a line
// waiting, or one that closes, has its part taken as it stands: a sender
// may end its last command without a line end. Network thread only.
constexpr size_t kMaxNetworkLine = JIX_NETWORK_BUFFER_SIZE;
constexpr int64_t kLineQuietMs = 1000;
struct tyHeldLine {
  int nEntry{-1};
  std::string sText;
  int64_t qLastTime{0};
  bool bDropping{};  // inside a line grown too long, until its end
};
std::map<int, tyHeldLine> gaHeldLines;  // by connection
// The connections whose last block ended in a carriage return: a line feed
// that opens their next block is the rest of that line end, not an empty line.
std::set<int> gaEndedInCR;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The quiet time is the peer's: real time, whatever clock the show runs on.
int64_t realMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The complete lines of a block from the connection, after what was held
// for it (those within the bound); the rest is held.
std::string completeLines(int nEntry, int nClient, const std::string& sBlock) {
  const bool bRestOfCRLF = gaEndedInCR.erase(nClient) > 0 && !sBlock.empty() && sBlock[0] == '\n';
  if (!sBlock.empty() && sBlock.back() == '\r') gaEndedInCR.insert(nClient);
  tyHeldLine& h = gaHeldLines[nClient];
  h.nEntry = nEntry;
  h.qLastTime = realMs();
  const std::string sText = h.sText + sBlock.substr(bRestOfCRLF ? 1 : 0);
  size_t nStart = 0;  // of the line being read
  if (h.bDropping) {
    const auto it = std::find_if(sText.begin(), sText.end(), isLineEnd);
    h.bDropping = it == sText.end();
    nStart = h.bDropping ? sText.size() : static_cast<size_t>(it - sText.begin()) + 1;
  }
  std::string sLines;
  for (size_t i = nStart; i < sText.size(); ++i) {
    if (!isLineEnd(sText[i])) continue;
    if (i - nStart <= kMaxNetworkLine) sLines.append(sText, nStart, i + 1 - nStart);
    nStart = i + 1;
  }
  h.sText = sText.substr(nStart);
  if (h.sText.size() > kMaxNetworkLine) {
    h.sText.clear();
    h.bDropping = true;
  }
  if (h.sText.empty() && !h.bDropping) gaHeldLines.erase(nClient);
  return sLines;
}

// Carries out the line held for a connection as it stands.
void takeHeldLine(int nClient, const tyHeldLine& h) {
  if (h.sText.empty() || !validEntry(h.nEntry)) return;
  gnNetworkEventClient = nClient;  // where a poll is answered
  processNetworkInput_NonOSC(ansiTextToUtf8(h.sText), h.nEntry);
}

}  // namespace

// ---------------------------------------------------------------- parsing

tyNetworkCommand parseNetworkCommand(const std::string& sCommand) {
  tyNetworkCommand cmd;
  if (!sCommand.empty() && sCommand[0] == '/') return cmd;  // a later line of a text block
  const std::string l = lowerCaseText(sCommand);
  const size_t n = sCommand.size();
  if (beginsWith(l, "jixgotop") || beginsWith(l, "jixgototop")) {
    cmd.nAction = JIX_NETIN_GOTOTOP;
    cmd.sDescr = "Go to Top";
  } else if (beginsWith(l, "jixgo(\"")) {
    if (n < 10) return cmd;
    const std::string sRest = sCommand.substr(7);
    // The expectation is written "[exp" and a quoted label; the cleaning has
    // already removed a blank after the word, so both forms are taken.
    std::string sArg = sRest, sExp;
    const size_t p = sRest.find("[exp");
    if (p != std::string::npos && p > 1) {
      sArg = trimBlanks(sRest.substr(0, p));
      sExp = sRest.substr(p);
    }
    const size_t q = sArg.find('"');
    if (q == std::string::npos || q == 0) return cmd;
    cmd.sLabel = trimBlanks(sArg.substr(0, q));
    const size_t q1 = sExp.find('"', 1);
    if (q1 != std::string::npos) {
      const size_t q2 = sExp.find('"', q1 + 1);
      if (q2 != std::string::npos) cmd.sLabel2 = sExp.substr(q1 + 1, q2 - q1 - 1);
    }
    if (cmd.sLabel.empty()) return cmd;
    cmd.nAction = JIX_NETIN_GO;
    cmd.sDescr = cmd.sLabel == "0" ? "GO" : "Activate Cue " + cmd.sLabel;
  } else if (beginsWith(l, "jixstopall")) {
    cmd.nAction = JIX_NETIN_STOPALL;
    cmd.sDescr = "Stop All";
  } else if (beginsWith(l, "jixstop(\"")) {
    if (n < 12) return cmd;
    const std::string sRest = sCommand.substr(9);
    const size_t q = sRest.find('"');
    if (q == std::string::npos || q == 0) return cmd;
    cmd.sLabel = sRest.substr(0, q);
    cmd.nAction = JIX_NETIN_STOP;
    cmd.sDescr = "Stop Cue " + cmd.sLabel;
  } else if (beginsWith(l, "jixgotonext")) {
    cmd.nAction = JIX_NETIN_GOTONEXT;
    cmd.sDescr = "Go to Next";
  } else if (beginsWith(l, "jixgoback")) {
    cmd.nAction = JIX_NETIN_GOBACK;
    cmd.sDescr = "Go Back";
  } else if (beginsWith(l, "jixfirenext")) {
    cmd.nAction = JIX_NETIN_FIRENEXT;
    cmd.sDescr = "Fire Next";
  } else if (beginsWith(l, "jixcheckfocus")) {
    cmd.bFocusCommand = true;
    std::string sArg = sCommand.substr(13);
    replaceAllText(sArg, "=", "");
    sArg = trimBlanks(sArg);
    if (sArg == "0") {
      cmd.nCheckFocus = 0;
      cmd.sDescr = "Ignore Lost Focus";
    } else if (sArg == "1") {
      cmd.nCheckFocus = 1;
      cmd.sDescr = "Check Lost Focus";
    }
  } else if (beginsWith(l, "jixpoll")) {
    cmd.nAction = JIX_NETIN_POLL;
  } else if (beginsWith(l, "jixclearlog")) {
    // Recognised, and nothing to do.
  } else {
    cmd.sDescr = Lang("CueCtrl", "Unknown", "Unknown command");
  }
  return cmd;
}

namespace {

// Every line end of a text (carriage return, line feed, or the two together)
// as one carriage return.
std::string carriageReturnLineEnds(const std::string& sText) {
  std::string s;
  s.reserve(sText.size());
  for (size_t i = 0; i < sText.size(); ++i) {
    if (sText[i] == '\n' && i > 0 && sText[i - 1] == '\r') continue;
    s += sText[i] == '\n' ? '\r' : sText[i];
  }
  return s;
}

}  // namespace

std::vector<std::string> cutNetworkCommands(const std::string& sText) {
  const std::string sCleaned = carriageReturnLineEnds(sText);
  std::vector<std::string> a;
  size_t nStart = 0;
  while (nStart < sCleaned.size()) {
    size_t nCR = sCleaned.find('\r', nStart);
    if (nCR == std::string::npos) nCR = sCleaned.size();
    std::string s = sCleaned.substr(nStart, nCR - nStart);
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    // A controller may put any prefix before the command.
    const size_t p = lowerCaseText(s).find("jix");
    if (p != std::string::npos && p > 0) s.erase(0, p);
    a.push_back(s);
    nStart = nCR + 1;
  }
  return a;
}

std::string buildNetworkPollReply(int nHour, int nMinute, int nSecond) {
  char s[32];
  std::snprintf(s, sizeof s, "jixpr 1 %02d:%02d:%02d", nHour, nMinute, nSecond);
  return s;
}

// ---------------------------------------------------------------- routing

void processNetworkReceiveBuffer(int nEntry, int) {
  if (!validEntry(nEntry)) return;
  const int nBytes = std::min(gnNetworkBytesReceived, static_cast<int>(gmNetworkReceiveBuffer.size()));
  if (nBytes <= 0) return;
  const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  // Network cue control switched off for this run: its devices' input is
  // not acted on (the remote app is not a cue-control device). A
  // control-send device's text still meets its message responses (a login
  // prompt, its ready text), which belong to its sends.
  const bool bCueControlOff = !e.bRAIDev && grSession.nNetworkInEnabled == 2;
  if (bCueControlOff && e.nDevType == JIX_DEVTYPE_NETWORK_IN) return;
  const unsigned char* b = gmNetworkReceiveBuffer.data();
  // Text commands on a TCP connection are taken line by line; the rest of a
  // line already begun is text whatever its first byte.
  const int nClient = gnNetworkEventClient;
  const bool bLines = e.nDevType == JIX_DEVTYPE_NETWORK_IN && !e.bRAIDev && netIsStream(nClient);
  if (b[0] == '/' && !(bLines && gaHeldLines.count(nClient))) {
    if (bCueControlOff) return;
    if (e.nCueNetworkRemoteDev == 2 || e.nCueNetworkRemoteDev == 3) {
      if (unpackOSCMsg(nEntry, false, 0, -1)) processNetworkInput_X32(nEntry);
      return;
    }
    // A text-form message is one line; a remote-app block without a line
    // feed is one message (the line feed it lacks is not needed to find its
    // end). A binary message, told by the zero byte that ends its address
    // before any line feed, ends where its own layout says: its arguments may
    // hold the byte of a line feed, and several may follow each other.
    const auto take = [&](int nFirst, int nLast) {
      if (!unpackOSCMsg(nEntry, true, nFirst, nLast)) return;
      echoedMessage(nFirst, nLast);
      processNetworkInput_OSC(nEntry);
      echoedMessage(-1, -1);
    };
    int nStart = 0;
    while (nStart < nBytes) {
      if (b[nStart] == '\n') {
        nStart++;
        continue;
      }
      int nEnd = nStart;  // the message's last byte
      while (nEnd < nBytes - 1 && b[nEnd] != '\n' && b[nEnd] != 0) nEnd++;
      if (b[nStart] == '/' && b[nEnd] == 0) {
        nEnd = nStart + oscBinaryMessageLength(b + nStart, nBytes - nStart) - 1;
      } else {
        while (nEnd < nBytes - 1 && b[nEnd] != '\n') nEnd++;
      }
      take(nStart, nEnd);
      nStart = nEnd + 1;
    }
    return;
  }
  if (e.bRAIDev) return;  // remote apps only speak OSC
  int nLen = 0;
  while (nLen < nBytes && b[nLen] != 0) nLen++;
  const std::string sBlock(reinterpret_cast<const char*>(b), static_cast<size_t>(nLen));
  if (bLines) {
    // A zero byte ends the text: the line before it is complete, and what
    // follows it in the block is not read.
    const std::string sText = completeLines(nEntry, nClient, nLen < nBytes ? sBlock + '\r' : sBlock);
    if (!sText.empty()) processNetworkInput_NonOSC(ansiTextToUtf8(sText), nEntry);
    return;
  }
  const bool bCut = nBytes == static_cast<int>(gmNetworkReceiveBuffer.size()) && nLen == nBytes;
  const std::string sText = joinHeldText(nEntry, nClient, sBlock, bCut);
  processNetworkInput_NonOSC(ansiTextToUtf8(sText), nEntry);
}

void serveHeldNetworkLines() {
  if (gaHeldLines.empty()) return;
  const int64_t qNow = realMs();
  for (auto it = gaHeldLines.begin(); it != gaHeldLines.end();) {
    const int nClient = it->first;
    const tyHeldLine& h = it->second;
    // A connection its entry no longer holds (replaced, closed) has nothing to finish.
    const bool bGone = !validEntry(h.nEntry) || gaNetworkControl[static_cast<size_t>(h.nEntry)].nClientConnection != nClient;
    if (!bGone && qNow - h.qLastTime < kLineQuietMs) {
      ++it;
      continue;
    }
    const tyHeldLine rTaken = std::move(it->second);
    it = gaHeldLines.erase(it);
    if (!bGone) takeHeldLine(nClient, rTaken);
  }
}

int heldNetworkLinesDueInMs() {
  if (gaHeldLines.empty()) return -1;
  const int64_t qNow = realMs();
  int64_t qFirst = INT64_MAX;
  for (const auto& [nClient, h] : gaHeldLines) qFirst = std::min(qFirst, h.qLastTime + kLineQuietMs);
  return static_cast<int>(std::clamp<int64_t>(qFirst - qNow, 0, kLineQuietMs));
}

void endNetworkLines(int nClient) {
  gaEndedInCR.erase(nClient);
  const auto it = gaHeldLines.find(nClient);
  if (it == gaHeldLines.end()) return;
  const tyHeldLine rTaken = std::move(it->second);
  gaHeldLines.erase(it);
  takeHeldLine(nClient, rTaken);
}

void processNetworkInput_NonOSC(const std::string& sText, int nEntry) {
  if (!validEntry(nEntry) || sText.empty()) return;
  const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  const int nDevNo = e.nDevNo;
  // The projector check and the message responses belong to control-send
  // devices: a cue-control entry's device number indexes another list.
  const bool bHasDev = e.nDevType == kDevTypeNetworkOut && nDevNo >= 0 && nDevNo < JIX_MAX_CTRL_SEND_LOGICAL_DEV;
  std::string sWork;
  if (!e.bRAIDev && bHasDev && grProd.aCtrlSendLogicalDevs[static_cast<size_t>(nDevNo)].nRemoteDev == kCtrlRemotePJLink) {
    sWork = sText;
    if (sWork.compare(0, 8, "PJLINK 1") == 0 && !gbPJLinkWarned) {
      gbPJLinkWarned = true;
      jixMessageRequester(grProd.aCtrlSendLogicalDevs[static_cast<size_t>(nDevNo)].sLogicalDev,
                          "PJ-Link projector authentication is ON. Please set this to OFF to control the projector "
                          "from JIX.",
                          MB_ICONWARNING);
    }
  } else {
    // The cleaning keeps carriage returns alone: every line end becomes one first.
    sWork = removeNoiseChars(carriageReturnLineEnds(sText), "|");
  }
  // A cue-control device has no responses of its own, but the connection it
  // reads may be shared with control-send devices that do.
  const bool bTriesResponses = bHasDev || e.nDevType == kDevTypeNetworkIn;
  if (!e.bRAIDev && bTriesResponses && processNetworkMsgResponses(nEntry, sWork, sText)) return;
  // What is left is taken as commands: cue control, switched off for the run or not.
  if (!e.bRAIDev && grSession.nNetworkInEnabled == 2) return;
  for (const std::string& sCommand : cutNetworkCommands(sWork)) {
    // A block may cut into more commands than the queue holds: the queued
    // ones are carried out first, so none is lost.
    if (gnNetworkInCount >= kNetworkInSlots) doNetworkIn_Proc();
    if (gnNetworkInCount >= kNetworkInSlots) break;
    queueCommand(sCommand, e.bRAIDev);
  }
  resumeAThread(2);
  if (gnNetworkInCount > 0) doNetworkIn_Proc();
}

void doNetworkIn_Proc() {
  if (gsNetworkInPrefix.empty()) gsNetworkInPrefix = decodeDevTypeL(11);
  if (gbNetworkInAdding) return;
  for (int i = 0; i < gnNetworkInCount && i < kNetworkInSlots; i++) {
    tyNetworkIn& r = gaNetworkIns[static_cast<size_t>(i)];
    if (!r.bComplete) continue;
    const tyNetworkCommand cmd = parseNetworkCommand(r.sMessage);
    std::string sDisplay = r.sMessage + ": " + cmd.sDescr;
    if (cmd.bFocusCommand) {
      if (cmd.nCheckFocus == 0) gbCheckFocus = false;
      if (cmd.nCheckFocus == 1) gbCheckFocus = true;
      checkMainHasFocus();
    }
    const bool bMonitor = gbTestMonitorOpen;
    if (!bMonitor) {
      gbExternalControlAction = true;
      carryOut(cmd);
      gbExternalControlAction = false;
    }
    if (!sDisplay.empty()) {
      if (bMonitor) WMT_addMiscListItem(sDisplay);
      else WMN_setStatusField(trimRight(gsNetworkInPrefix + ": " + sDisplay), 2, 0, 0);
    }
    r.bDone = true;
    r.bComplete = false;
  }
  if (gbNetworkInAdding) return;
  for (int i = 0; i < gnNetworkInCount && i < kNetworkInSlots; i++)
    if (!gaNetworkIns[static_cast<size_t>(i)].bDone) return;
  gnNetworkInCount = 0;
}

// ---------------------------------------------------------------- command routines

// The Go changes the cue list, which the main thread alone changes: it is
// handed there as a remote Go of a cue is. Refused, as the Go button is,
// while the button is disabled.
int processNetworkGoButtonCommand() {
  if (!getToolBarBtnEnabled(1)) return 0;
  samAddRequest("processNetworkGoButtonCommand", JIX_SAM_GO_REMOTE, -1);
  return 1;
}

int processNetworkGoCommand(const std::string& sLabel, const std::string& sExpectedLabel) {
  if (sLabel.empty() || sLabel == "0") {
    if (sExpectedLabel.empty()) {
      samAddRequest("processNetworkGoCommand", JIX_SAM_GO_REMOTE, -1);
      return 1;
    }
    const int pCuePtr = cueForLabel(sExpectedLabel);
    if (!cueEnabledForRun(pCuePtr)) return 0;
    samAddRequest("processNetworkGoCommand", JIX_SAM_GO_WITH_EXPECTED_CUE, pCuePtr, 0.0f, 0, "", 0, cueId(pCuePtr));
    return 1;
  }
  const int pCuePtr = cueForLabel(sLabel);
  if (!cueEnabledForRun(pCuePtr)) return 0;
  samAddRequest("processNetworkGoCommand", JIX_SAM_GO_REMOTE, pCuePtr, 0.0f, 0, "", 0, cueId(pCuePtr));
  return 1;
}

namespace {
int gotoSpecialRequest(int nWhere) {
  samAddRequest("processNetworkGoToCommand", JIX_SAM_GOTO_SPECIAL, nWhere);
  return 1;
}
}  // namespace

int processNetworkGoToTopCommand() { return gotoSpecialRequest(1); }
int processNetworkGoBackCommand() { return gotoSpecialRequest(2); }
int processNetworkGoToNextCommand() { return gotoSpecialRequest(3); }
int processNetworkGoToEndCommand() { return gotoSpecialRequest(4); }

int processNetworkFireNextCommand() {
  int nActive = -1;
  for (int i = gnLastCue; i >= 1; i--)
    if (cueIsActive(i)) {
      nActive = i;
      break;
    }
  if (nActive < 0) return 0;
  // The next cue of the Go sequence: disabled cues and those started outside
  // it (hotkey, external, callable, time of day) are passed over.
  for (int i = nActive + 1; i <= gnLastCue; i++) {
    if (!cueEnabledForRun(i) || cueIsNonLinear(i)) continue;
    return processNetworkGoCommand(aCue[i].sCue, "");
  }
  return 0;
}

int processNetworkStopCommand(const std::string& sLabel) {
  const int pCuePtr = cueForLabel(sLabel);
  if (pCuePtr < 1) return 0;
  samAddRequest("processNetworkStopCommand", JIX_SAM_STOP_CUE, pCuePtr, 0.0f, 1, "ALL", 0, cueId(pCuePtr));
  return 1;
}

int processNetworkStopAllCommand() {
  stopEverything(-1, 1, 1);
  return 1;
}

int processNetworkPauseResumeAllCommand() {
  samAddRequest("processNetworkPauseResumeAllCommand", JIX_SAM_PAUSE_RESUME_ALL);
  return 1;
}

int processNetworkPauseResumeCommand(const std::string& sLabel) {
  const int pCuePtr = cueForLabel(sLabel);
  if (pCuePtr < 1) return 0;
  samAddRequest("processNetworkPauseResumeCommand", JIX_SAM_PAUSE_RESUME_CUE, pCuePtr, 0.0f, 3, "ALL", 0,
                cueId(pCuePtr));
  return 1;
}

int processNetworkPollRequest() {
  const tySysDateTime t = sysLocalDateTime();
  SendNetworkStringAscii(gnNetworkEventClient, buildNetworkPollReply(t.hour, t.minute, t.second));
  return 1;
}

// ---------------------------------------------------------------- main thread

void processGoRemote(int pCuePtr) {
  if (pCuePtr == -1) {
    goIfOK();
    return;
  }
  if (!cueEnabledForRun(pCuePtr)) return;
  // The sound first: the grid and the buttons paint what this Go changed
  // once its starts are in the engine's hands.
  const tyPaintAfterStart paintLater;
  tyCue& c = aCue[pCuePtr];
  if (c.bHotkey || c.bExtAct || c.bCallable) {
    if (c.nActivationMethodReqd == JIX_ACT_HK_TOGGLE && cueIsActive(pCuePtr))
      fadeOutCue(pCuePtr, false, false, false);
    else
      playCueViaCas(pCuePtr, -1, 0);
    if (!cueHiddenFromPanels(c)) gbCallLoadDispPanels = true;
    return;
  }
  setGridRow(pCuePtr);
  if (pCuePtr != gnCueToGo) GoToCue(pCuePtr, 1, 0);
  playCueViaCas(pCuePtr, -1, 0);
  highlightLine(pCuePtr);
  gbCallLoadDispPanels = true;
  setCueToGo(1, -1);
  gbCallSetNavigateButtons = true;
}
