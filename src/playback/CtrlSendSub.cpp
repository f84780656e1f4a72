// The control-send sub-cue: sends its messages in one go, says in one status
// text what went out and what did not, and ends at once. Its HTTP requests
// go to the HTTP worker; the status text of a start that holds one is built
// and shown on the main thread once every reply is in.
#include "playback/sam.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/AudPlay.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/HTTPControl.h"
#include "control/MIDI.h"
#include "control/ControlStates.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "control/http.h"
#include "devmap/DevMapHandler.h"
#include "editor/EditorShared.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "playback/HttpWorker.h"
#include "playback/LockTable.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Lang.h"

tyCtrlSendWork grCtrlSendWork;

namespace {

constexpr int kMsgProgChange127 = 1, kMsgProgChange128 = 2, kMsgCtrlChange = 3, kMsgNoteOn = 4, kMsgNoteOff = 5,
              kMsgMSC = 6, kMsgFree = 8, kMsgFile = 10;
constexpr const char* kPortNotOpen = "<Port not open>";
constexpr const char* kConnectionNotOpen = "<Connection not open>";
constexpr int kHTTPStatusOK = 200;
constexpr int kHTTPWarningShowMs = 6000;

// What the sends of one start came to.
struct tySendTally {
  int nMidi = 0, nRS232 = 0, nNetwork = 0, nHTTP = 0;
  int nSent = 0;
  std::vector<std::string> aSentVia;  // quoted port and connection names, each once
  std::string sFailed;   // "#n" entries
  std::string sHTTPReply;
  bool bMidiErrorShown = false;  // a MIDI send of this start showed its own error
};

void addToList(std::string& sList, const std::string& sEntry) { sList += (sList.empty() ? "" : ", ") + sEntry; }

// One MIDI message on its port; MIDI Machine Control and OSC over MIDI have
// no sender and give no result.
std::string sendMidiMessage(const tyCtrlSend& m, int nPort) {
  switch (m.nMSMsgType) {
    case kMsgProgChange127:
    case kMsgProgChange128: return SendProgChange(nPort, m.nMSParam1, m.nMSChannel);
    case kMsgCtrlChange: return SendCtrlChange(nPort, m.nMSParam1, m.nMSParam2, m.nMSChannel, 1);
    case kMsgNoteOn: return SendNoteOn(nPort, m.nMSParam1, m.nMSParam2, m.nMSChannel);
    case kMsgNoteOff: return SendNoteOff(nPort, m.nMSParam1, m.nMSParam2, m.nMSChannel);
    case kMsgMSC:
      return SendMSC(nPort, m.nMSChannel - 1, m.nMSParam1, m.nMSParam2, m.sMSQNumber, m.sMSQList, m.sMSQPath,
                     m.nMSMacro);
    case kMsgFree: return SendMidiFreeFormat(nPort, m.sEnteredString);
    case kMsgFile:
      if (m.nMidiFileAudPtr < 1) return "";
      // The file plays on through its own item after the sub-cue has ended.
      // One that did not start (its port held by another MIDI file, which
      // the operator has been told) was not sent.
      playAud(m.nMidiFileAudPtr, 0, 0, -1, 0, 1);
      if (aAud[m.nMidiFileAudPtr].nAudState != JIX_CUE_STATE_PLAYING) return "";
      return nPort < static_cast<int>(gaMidiOutDevice.size()) ? gaMidiOutDevice[nPort].sName : "";
    default: return "";
  }
}

// Sends the message of one slot (MIDI, serial or network) and returns what
// the sender answered; bPlaceHolder tells of an OSC message not sent because
// it still names a place holder.
std::string sendSlot(int pSubPtr, int nSlot, tySendTally& t, bool& bPlaceHolder) {
  const tyCtrlSend& m = aSub[pSubPtr].aCtrlSend[static_cast<size_t>(nSlot)];
  if (m.bMidiSend) {
    t.nMidi++;
    if (gnMidiSendState != 1) return "";
    const int nPort = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, m.sCMLogicalDev);
    if (nPort < 0) return "";
    // No message may come between the quarter frames of a timecode.
    MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 502);
    gsMidiSendError.clear();
    std::string sResult = sendMidiMessage(m, nPort);
    if (!gsMidiSendError.empty()) t.bMidiErrorShown = true;
    return sResult;
  }
  if (m.bRS232Send) {
    t.nRS232++;
    if (gnRS232SendState != 1) return "";
    if (m.nSendBufferLen > 0) return sendRS232Data(m.sCMLogicalDev, m.pSendBuffer, m.nSendBufferLen);
    return sendRS232String(m.sCMLogicalDev, m.sSendString);
  }
  t.nNetwork++;
  if (m.bIsOSC && m.bOSCItemPlaceHolder) {
    bPlaceHolder = true;
    return "";
  }
  if (gnNetworkSendState != 1) return "";
  const int nConnection = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, m.sCMLogicalDev);
  if (nConnection < 0) return "";
  if (!m.bIsOSC) return sendNetworkMessage(nConnection, m.sSendString, 0);
  // The OSC sender takes its entry from the message: the one bound now.
  aSub[pSubPtr].aCtrlSend[static_cast<size_t>(nSlot)].nNetworkControlIndex = nConnection;
  return sendOSCCtrlMessage(pSubPtr, nSlot);
}

void judgeSlot(int nSlot, const std::string& sResult, bool bPlaceHolder, tySendTally& t) {
  const std::string sNo = "#" + std::to_string(nSlot + 1);
  if (sResult.empty() || sResult == kPortNotOpen || sResult == kConnectionNotOpen) {
    std::string sEntry = sNo;
    if (sResult == kPortNotOpen) sEntry += " " + Lang("Ctrl", "PortNotOpen");
    if (bPlaceHolder) sEntry += " " + Lang("Common", "PlaceHolder");
    addToList(t.sFailed, sEntry);
    return;
  }
  t.nSent++;
  const std::string sQuoted = "'" + sResult + "'";
  if (std::find(t.aSentVia.begin(), t.aSentVia.end(), sQuoted) == t.aSentVia.end()) t.aSentVia.push_back(sQuoted);
}

// The words for the messages of one kind that its send state kept back
// (the keys of group "Ctrl": the message, the messages, the reasons).
std::string notSentText(int nCount, int nState, const char* sOne, const char* sMany, const char* sNoDevOne,
                        const char* sNoDevMany, const char* sDisabled) {
  if (nCount == 0 || nState == 1) return "";
  const std::string sMsgs = Lang("Ctrl", nCount == 1 ? sOne : sMany);
  return LangWithParams("Ctrl", "NotSent", sMsgs, Lang("Ctrl", nState == 2 ? sDisabled : nCount == 1 ? sNoDevOne : sNoDevMany));
}

std::string buildStatusText(const tySendTally& t, int nCtrlIndex) {
  std::string s = notSentText(t.nMidi, gnMidiSendState, "MidiMsg", "MidiMsgs", "NoMidiPort", "NoMidiPort", "MidiDisabled");
  if (t.nRS232 > 0) {
    const std::string r =
        notSentText(t.nRS232, gnRS232SendState, "RS232Msg", "RS232Msgs", "NoRS232Port", "NoRS232", "RS232Disabled");
    if (!r.empty()) s += "  " + r;
    s = trimBlanks(s);
  }
  if (t.nNetwork > 0) {
    const std::string n = notSentText(t.nNetwork, gnNetworkSendState, "NetworkMsg", "NetworkMsgs", "NoNetwork",
                                      "NoNetwork", "NetworkDisabled");
    if (!n.empty()) s += "  " + n;
    s = trimBlanks(s);
  }
  if (t.nHTTP > 0) s = t.sHTTPReply;
  const std::string sSep = (!s.empty() && t.nSent > 0) ? "\r\n" : "";
  std::string sVia;
  for (const std::string& sName : t.aSentVia) addToList(sVia, sName);
  std::string sSent;
  if (t.nSent == 1)
    sSent = nCtrlIndex < 0 ? Lang("Ctrl", "SentOne") : LangWithParams("Ctrl", "SentNumber", std::to_string(nCtrlIndex + 1));
  else if (t.nSent > 1)
    sSent = LangWithParams("Ctrl", "SentMany", std::to_string(t.nSent));
  if (!sSent.empty()) s += sSep + (sVia.empty() ? sSent : LangWithParams("Ctrl", "SentVia", sSent, sVia));
  if (!t.sFailed.empty()) {
    // The failed list takes the same separator rule as the sent part, read
    // against the text as it now stands: after "sent via 'X'" it starts a
    // line of its own instead of running on after the full stop.
    const std::string sFailSep = (!s.empty() && t.nSent > 0) ? "\r\n" : "";
    if (!s.empty() && s.back() != '.') s += ".";
    s += sFailSep + LangWithParams("Ctrl", "FailedToSend", t.sFailed);
  }
  return s;
}

// What one slot's send returned, judged once every slot has its result.
struct tySlotResult {
  int nSlot = 0;
  bool bHTTP = false;
  bool bPlaceHolder = false;
  std::string sResult;
  std::string sURL;  // an HTTP slot's request address
  int nHTTPStatus = 0;
};

// One start whose HTTP requests run on the HTTP worker: the worker fills in
// the HTTP slots' replies, the main thread judges and shows the whole.
struct tyCtrlSendStart {
  int nSubPtr = -1, nCtrlIndex = -1, nStartNo = 0;
  bool bStartedInEditor = false;
  int64_t qProdLoadTime = 0;
  tySendTally t;
  std::vector<tySlotResult> aSlots;
  int nRequestsLeft = 0;  // its HTTP requests without their result yet (main thread)
};

int gnCtrlSendStartNo = 0;  // counts the starts, so a late result knows whether grCtrlSendWork is still its own

void judgeSlots(tyCtrlSendStart& r) {
  for (const tySlotResult& rs : r.aSlots) {
    if (!rs.bHTTP) {
      judgeSlot(rs.nSlot, rs.sResult, rs.bPlaceHolder, r.t);
      continue;
    }
    r.t.sHTTPReply = rs.sResult;
    // A request the server answered was sent, whatever its body: an OK
    // without one (a device taking a command) is no failure. No status
    // (nothing sent) or a failure code is.
    if (rs.nHTTPStatus <= 0)
      addToList(r.t.sFailed, "#" + std::to_string(rs.nSlot + 1));
    else
      r.t.nSent++;
  }
}

// Shows the status text of a start in the main window's status line.
void showSendStatus(const tyCtrlSendStart& r, const std::string& sStatus) {
  if (r.bStartedInEditor) {
    // An editor's test send shows its status in the panel, HTTP replies too.
    wqmShowTestStatus();
    return;
  }
  const std::string sShown = " " + sStatus;
  int nLastHTTPStatus = 0;
  for (const tySlotResult& rs : r.aSlots)
    if (rs.bHTTP) nLastHTTPStatus = rs.nHTTPStatus;
  if (!r.t.sFailed.empty()) {
    // A MIDI send of this start has already shown its own error; another
    // start's (or thread's) error does not stand for this one's failure.
    if (!r.t.bMidiErrorShown) WMN_setStatusField(sShown, 5, 0);
  } else if (r.t.nHTTP > 0 && nLastHTTPStatus != kHTTPStatusOK) {
    WMN_setStatusField(sShown, 3, kHTTPWarningShowMs);
  } else {
    WMN_setStatusField(sShown, 2, 0);
  }
}

// Main thread, once the worker has run every HTTP request of the start. A
// start of a production since replaced shows nothing.
void finishCtrlSendStart(tyCtrlSendStart& r) {
  if (r.qProdLoadTime != gqTimeProdLoaded.load()) return;
  judgeSlots(r);
  const std::string sStatus = buildStatusText(r.t, r.nCtrlIndex);
  if (gnCtrlSendStartNo == r.nStartNo && grCtrlSendWork.nSubPtr == r.nSubPtr) {
    grCtrlSendWork.sMsgResult = r.aSlots.empty() ? "" : r.aSlots.back().sResult;
    grCtrlSendWork.sCtrlSendStatus = sStatus;
  }
  showSendStatus(r, sStatus);
}

// Queues each HTTP request of the start on its own: none waits for the
// reply to another. The start is judged once every one has its result.
void queueHTTPSlots(const std::shared_ptr<tyCtrlSendStart>& pStart) {
  for (const tySlotResult& rs : pStart->aSlots)
    if (rs.bHTTP) pStart->nRequestsLeft++;
  for (size_t i = 0; i < pStart->aSlots.size(); i++) {
    if (!pStart->aSlots[i].bHTTP) continue;
    // Each request's thread fills in its own slot alone.
    queueHTTPWork(
        httpServerOf(pStart->aSlots[i].sURL),
        [pStart, i](int nSendMsLeft, const std::function<void()>& fnSent) {
          tySlotResult& rs = pStart->aSlots[i];
          rs.sResult = sendHTTPString(rs.sURL, rs.nHTTPStatus, nSendMsLeft, fnSent);
        },
        [pStart] {
          if (--pStart->nRequestsLeft == 0) finishCtrlSendStart(*pStart);
        });
  }
}

}  // namespace

int playSubTypeM(int pSubPtr, int bStartedInEditor, int nCtrlIndex) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  s.nSubState = JIX_CUE_STATE_PLAYING;
  grCtrlSendWork = tyCtrlSendWork{};
  grCtrlSendWork.nSubPtr = pSubPtr;

  auto pStart = std::make_shared<tyCtrlSendStart>();
  tyCtrlSendStart& r = *pStart;
  r.nSubPtr = pSubPtr;
  r.nCtrlIndex = nCtrlIndex;
  r.nStartNo = ++gnCtrlSendStartNo;
  r.bStartedInEditor = bStartedInEditor != 0;
  r.qProdLoadTime = gqTimeProdLoaded.load();
  const int nFirst = nCtrlIndex < 0 ? 0 : nCtrlIndex;
  const int nLast = nCtrlIndex < 0 ? JIX_MAX_CTRL_SEND - 1 : nCtrlIndex;
  for (int n = nFirst; n <= nLast && n < JIX_MAX_CTRL_SEND; n++) {
    const tyCtrlSend& m = s.aCtrlSend[static_cast<size_t>(n)];
    grCtrlSendWork.sMsgResult.clear();
    tySlotResult rs;
    rs.nSlot = n;
    if (m.bHTTPSend) {
      // Sent by the HTTP worker once the sub-cue has ended.
      r.t.nHTTP++;
      rs.bHTTP = true;
      // Built again at the send: a common start changed by a device apply
      // reaches a cue that had played before it, too.
      rs.sURL = buildHTTPSendString(pSubPtr, n, true);
      r.aSlots.push_back(std::move(rs));
      continue;
    }
    if (!m.bMidiSend && !m.bRS232Send && !m.bNetworkSend) continue;  // a free slot
    grCtrlSendWork.sMsgResult = sendSlot(pSubPtr, n, r.t, rs.bPlaceHolder);
    rs.sResult = grCtrlSendWork.sMsgResult;
    r.aSlots.push_back(std::move(rs));
  }

  int nEndState = JIX_CUE_STATE_COMPLETED;
  if (bStartedInEditor) nEndState = JIX_CUE_STATE_READY;
  else if (aCue[pCuePtr].bNonLinearCue) nEndState = JIX_CUE_STATE_NOT_LOADED;
  else if (s.bHotkey || s.bExtAct || s.bCallable) nEndState = JIX_CUE_STATE_READY;

  const bool bAwaitsHTTP = r.t.nHTTP > 0;
  if (bAwaitsHTTP) {
    // The status text waits for the replies; the worker now owns the slots.
    queueHTTPSlots(pStart);
  } else {
    judgeSlots(r);
    grCtrlSendWork.sCtrlSendStatus = buildStatusText(r.t, nCtrlIndex);
  }
  endOfSub(pSubPtr, nEndState);
  if (!bAwaitsHTTP) showSendStatus(r, grCtrlSendWork.sCtrlSendStatus);
  setCueState(pCuePtr, 0, 0, 0);
  samAddRequest(buildSubProcName("playSubTypeM", pSubPtr), JIX_SAM_LOAD_GRID_ROW, pCuePtr);
  return 1;
}
