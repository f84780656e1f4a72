// Sending MIDI timecode for a timecode sub-cue: one full frame for the start
// time, the pre-roll, then sets of eight quarter frames that follow the
// high-resolution counter. The sending runs on the timecode thread, which
// alone opens and closes the timecode port; other threads drive it through
// the request bits of the send control record.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/VUMeters.h"
#include "common/TimeText.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/RequestWord.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/LockTable.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

tyMTCSendControl grMTCSendControl;
std::recursive_mutex gmMTCSendMutex;
std::atomic<bool> gbMTCSendRunning{false};

namespace {

constexpr int kDeviceIdAll = 127;
// The wait for the port's opening is looked at every 2 ms: it lies inside a
// cue's start, which a coarser step would delay by up to that step.
constexpr int kPortWaitStepMs = 2;
constexpr int kPortWaitLimitMs = 2000;
constexpr int kStopWaitMs = 1000;
constexpr int kThreadPassMs = 1;
constexpr long kTimerSlackNs = 1000;
constexpr int kMeterYellow = 0x00FFFF;     // RGB(255, 255, 0)

tyMTCSendControl& mtc() { return grMTCSendControl; }

void sleepMs(int nMs) { std::this_thread::sleep_for(std::chrono::milliseconds(nMs)); }

// Sends go out only on a port with a handle while MIDI is enabled for this run.
bool canSend() { return mtc().hPort != 0 && gnMidiSendState == 1; }

int mtcDispLocn() { return gaOperModeOptions[gnOperMode].nMTCDispLocn; }

bool activeSubState(int n) { return n >= JIX_CUE_STATE_FIRST_ACTIVE && n <= JIX_CUE_STATE_LAST_ACTIVE; }

int sentTime() {
  const tyMTCSendControl& r = mtc();
  return buildMTCTime(r.nHours, r.nMinutes, r.nSeconds, r.nFrames);
}

// Microseconds of the time last sent at the loaded rate.
int64_t sentTimeUs() {
  const tyMTCSendControl& r = mtc();
  const int64_t q = r.nHours * int64_t{3600000000} + r.nMinutes * int64_t{60000000} + r.nSeconds * int64_t{1000000};
  // A record reset since (no rate loaded): the frames count nothing.
  if (r.nFramesPer100s <= 0) return q;
  return q + frameStartUs(r.nFrames, r.nFramesPer100s);
}

// The time sent for a sub-cue's position: its start time all through the
// pre-roll, then on from it.
void setTimeAtPosition(int nPos) {
  tyMTCSendControl& r = mtc();
  const int nStartMs = convertMTCTimeToMilliseconds(r.nStartTime);
  const int nMs = nPos < r.nPreRoll ? nStartMs : nStartMs + nPos - r.nPreRoll;
  const int nRest = nMs % 1000;
  r.nHours = nMs / 3600000;
  r.nMinutes = nMs % 3600000 / 60000;
  r.nSeconds = nMs % 60000 / 1000;
  r.nFrames = r.nMsPerFrame > 0 ? nRest / r.nMsPerFrame : static_cast<int>(nRest / r.dMsPerFrame);
}

// Counter ticks as microseconds, without overflowing in long shows.
int64_t ticksToUs(int64_t qTicks) {
  const int64_t f = grQPC.qFrequency;
  if (f <= 0) return 0;
  return qTicks / f * 1000000 + qTicks % f * 1000000 / f;
}

// A full frame sent: the chase list takes its time, a cue at exactly that
// time included.
void chaseFullFrame(int nPacked) {
  if (nLastCueForMTC < 0) return;
  grMTCReceive.nCurrTime = nPacked;
  grMTCReceive.nPrevTime = nPacked - 1;
}

std::string portName(int nPortNo) {
  if (nPortNo < 0 || nPortNo >= static_cast<int>(gaMidiOutDevice.size())) return "";
  return gaMidiOutDevice[static_cast<size_t>(nPortNo)].sName;
}

// The full frame of the time in nHours .. nFrames, under the send mutex:
// false after a failure (reported under sProc). sName gets the port's name,
// empty when nothing could be sent (no handle, MIDI disabled).
bool sendFullFrame(const char* sProc, std::string& sName) {
  tyMTCSendControl& r = mtc();
  sName.clear();
  const int nPort = r.nPortNo;
  const bool bSend = canSend();
  if (bSend && !unprepareMidiOutHdr(sProc, "SendMTCFullFrame", nPort, r.hPort)) return false;
  const std::vector<std::uint8_t> bytes = {0xF0,
                                           0x7F,
                                           static_cast<std::uint8_t>(r.nDeviceId),
                                           0x01,
                                           0x01,
                                           static_cast<std::uint8_t>(r.nHours | (r.nRateBits >> 4)),
                                           static_cast<std::uint8_t>(r.nMinutes),
                                           static_cast<std::uint8_t>(r.nSeconds),
                                           static_cast<std::uint8_t>(r.nFrames),
                                           0xF7};
  if (bSend && !sendMidiLongMsg(sProc, "SendMTCFullFrame", nPort, r.hPort, bytes)) return false;
  if (bSend) sName = portName(nPort);
  return true;
}

// A reposition or resume on another thread starts the sending: the thread
// waiting for it is woken.
void enterPreRoll() {
  mtc().qPreRollStart = readMTCCounter();
  mtc().nState = JIX_MTC_STATE_PRE_ROLL;
  gbMTCSendRunning = true;
  wakeAThread(JIX_THREAD_MTC_CUES);
}

void enterRunning() {
  mtc().qRunStart = readMTCCounter();
  mtc().qNextFramePair = -1;
  mtc().nState = JIX_MTC_STATE_RUNNING;
  gbMTCSendRunning = true;
  wakeAThread(JIX_THREAD_MTC_CUES);
}

// The eight quarter frames of the time last sent, nQFWait ms apart.
void sendQuarterFrameSet() {
  const tyMTCSendControl& r = mtc();
  const int f = r.nFrames, s = r.nSeconds, m = r.nMinutes, h = r.nHours;
  const int aPiece[8] = {f & 0xF,          0x10 | (f >> 4),  0x20 | (s & 0xF), 0x30 | (s >> 4),
                         0x40 | (m & 0xF), 0x50 | (m >> 4), 0x60 | (h & 0xF),
                         0x70 | ((h >> 4) | (r.nRateBits >> 8))};
  const tyMidiOutShortMsg pfnSend = gpfnMidiOutShortMsg;
  if (!canSend() || !pfnSend) {
    sleepMs(7 * r.nQFWait);
    return;
  }
  for (int i = 0; i < 8; i++) {
    pfnSend(r.hPort, 0xF1u | static_cast<std::uint32_t>(aPiece[i] << 8));
    if (i < 7 && r.nQFWait > 0) sleepMs(r.nQFWait);
  }
}

bool takeRequest(int nBit) { return (mtc().nRequests.fetch_and(~nBit) & nBit) != 0; }

bool sending() { return mtc().nState == JIX_MTC_STATE_PRE_ROLL || mtc().nState == JIX_MTC_STATE_RUNNING; }

// One pass of the timecode thread: -1 leaves the loop. While timecode is
// sent (pre-roll included) the passes keep their 1 ms beat; with nothing
// to send and no request the thread waits for the next request or start.
int mtcThreadPass() {
  // Taken before the requests and the state are read: a change from then on ends the wait.
  const uint64_t nMark = threadWakeMark(JIX_THREAD_MTC_CUES);
  if (gbClosingDown) return -1;
  tyMTCSendControl& r = mtc();
  if (r.nRequests.load() == 0) {
    if (!sending()) {
      sleepUntilWoken(JIX_THREAD_MTC_CUES, nMark, -1);
      return 0;
    }
    SendMTCQuarterFrames();
    return kThreadPassMs;
  }
  // The open request is cleared once the open was tried, whatever came of
  // it: that is the answer the waiting caller looks for.
  if (r.nRequests.load() & JIX_MTC_REQ_OPEN_PORT) {
    openMTCCuesPortIfReqd(r.nPortNo);
    r.nRequests.fetch_and(~JIX_MTC_REQ_OPEN_PORT);
  }
  if (takeRequest(JIX_MTC_REQ_START) && r.nPortNo >= 0) {
    r.nRequests.fetch_and(~JIX_MTC_REQ_STOP);
    if (!SendMTCFullFrame().empty()) SendMTCQuarterFrames();
  }
  if (takeRequest(JIX_MTC_REQ_PAUSE)) r.nState = JIX_MTC_STATE_PAUSED;
  if (takeRequest(JIX_MTC_REQ_RESUME)) resumeMTC();
  if (takeRequest(JIX_MTC_REQ_REPOS)) SendMTCFullFrameForRepos(false, true, false);
  if (takeRequest(JIX_MTC_REQ_STOP)) {
    r.nState = JIX_MTC_STATE_STOPPED;
    gbMTCSendRunning = false;
    r.nDispPanel = -1;
    suspendAThread(JIX_THREAD_MTC_CUES);
  }
  if (takeRequest(JIX_MTC_REQ_CLOSE_PORT)) {
    closeMTCCuesPort(r.nPortNo);
    return -1;
  }
  return kThreadPassMs;
}

void showInDispPanel(const std::string& sText, const std::string& sPreRoll) {
  const tyMTCSendControl& r = mtc();
  const int nGadget = r.nDispTimeGadget;
  const int nPnl = r.nDispPanel;
  if (nPnl < 0 || nGadget <= 0 || !guiIsGadget(nGadget)) return;
  // The panels may have moved on since the panel was noted: one that shows
  // another cue now keeps its own indicator.
  if (nPnl >= static_cast<int>(gaDispPanel.size()) || gaDispPanel[nPnl].nSubPtr != r.nSubPtr) return;
  std::string s;
  if (r.nState == JIX_MTC_STATE_PRE_ROLL && r.nPreRoll > 0) s = sPreRoll;
  else if (r.nState == JIX_MTC_STATE_RUNNING) s = sText;
  else return;
  if (guiGetGadgetText(nGadget) != s) guiSetGadgetText(nGadget, s);
}

}  // namespace

// The pre-roll left, as the display panel and the window show it: counted
// on the sender's own clock from the full frame that began it, so that a
// pre-roll begun again by a resume or a move inside it counts down whole
// and reaches nothing as the quarter frames begin.
std::string preRollText() {
  const tyMTCSendControl& r = mtc();
  const int nSub = r.nSubPtr;
  if (r.nState != JIX_MTC_STATE_PRE_ROLL || r.nPreRoll <= 0 || nSub < 1 || nSub > gnLastSub) return "";
  const double dGone = static_cast<double>(readMTCCounter() - r.qPreRollStart) * grQPC.dMilliSecsPerTick;
  const int nLeft = static_cast<int>(std::ceil(r.nPreRoll - dGone));
  return timeToString(std::clamp(nLeft, 0, r.nPreRoll)) + " " + Lang("Common", "PreRoll");
}

void resetMTCSendSettings() {
  tyMTCSendControl& r = mtc();
  MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 504);
  r.bActive = false;
  r.bDisplayPending = false;
  r.nSubPtr = -1;
  r.nRequests = 0;
  r.nPortNo = -1;
  r.bPortOpen = false;
  r.hPort = 0;
  r.nPreRoll = r.nStartTime = r.nFrameRate = r.nDeviceId = 0;
  r.qStartTimeUs = 0;
  r.dMsPerFrame = 0.0;
  r.nMsPerFrame = r.nFramesPer100s = r.nQFWait = r.nRateBits = 0;
  r.nState = JIX_MTC_STATE_IDLE;
  r.qPreRollStart = r.qRunStart = r.qNextFramePair = 0;
  r.nHours = r.nMinutes = r.nSeconds = r.nFrames = 0;
  r.nDispPanel = -1;
  r.nDispTimeGadget = 0;
  gbMTCSendRunning = false;
}

void setMTCSendRequest(int nBits) {
  mtc().nRequests.fetch_or(nBits);
  wakeAThread(JIX_THREAD_MTC_CUES);
}

void closeMTCCuesPortAndWait(int nWaitMs) {
  setMTCSendRequest(JIX_MTC_REQ_CLOSE_PORT);
  // A thread idle at its pass takes the request at once and may have ended
  // before the next look: it is not started again then, as a fresh one
  // would find nothing to do and stay. The close clears the request.
  if (isThreadAlive(JIX_THREAD_MTC_CUES)) resumeAThread(JIX_THREAD_MTC_CUES);
  else if (mtc().nRequests.load() & JIX_MTC_REQ_CLOSE_PORT) createOrResumeAThread(JIX_THREAD_MTC_CUES);
  waitForAThreadToEnd(JIX_THREAD_MTC_CUES, nWaitMs);
}

namespace {
// A start time whose frames run past the rate's last frame of a second (27
// at 25 fps) is no time a receiver can take: it is sent as the time it
// stands for, carried into the next second.
int startTimeAtRate(int nPacked, int nFramesPer100s) {
  const int nPerSecond = (nFramesPer100s + 99) / 100;
  int f = nPacked & 0x1F;
  if (nPerSecond <= 0 || f < nPerSecond) return nPacked;
  int h = (nPacked >> 24) & 0x1F, m = (nPacked >> 16) & 0x3F, s = (nPacked >> 8) & 0x3F;
  s += f / nPerSecond;
  f %= nPerSecond;
  m += s / 60;
  s %= 60;
  h += m / 60;
  m %= 60;
  return buildMTCTime(h, m, s, f);
}
}  // namespace

void initMTCSendControlForSub(int pSubPtr) {
  tyMTCSendControl& r = mtc();
  const tySub& s = aSub[pSubPtr];
  r.nSubPtr = pSubPtr;
  r.nStartTime = s.nMTCStartTime;
  r.nFrameRate = s.nMTCFrameRate;
  // A pre-roll left blank (not set) is none, not a negative one.
  r.nPreRoll = std::max(0, s.nMTCPreRoll);
  const tyMTCRate& rate = getMTCRate(s.nMTCFrameRate);
  r.dMsPerFrame = rate.dMsPerFrame;
  r.nMsPerFrame = rate.nMsPerFrame;
  r.nFramesPer100s = rate.nFramesPer100s;
  r.nRateBits = rate.nRateBits;
  initQPCIfReqd();
  const int nCostMs = static_cast<int>(static_cast<double>(grQPC.qCost) * grQPC.dMilliSecsPerTick);
  r.nQFWait = std::max(0, static_cast<int>(rate.fQFPeriod) - 1 - nCostMs);
  const int t = startTimeAtRate(s.nMTCStartTime, rate.nFramesPer100s);
  r.nHours = (t >> 24) & 0x1F;
  r.nMinutes = (t >> 16) & 0x3F;
  r.nSeconds = (t >> 8) & 0x3F;
  r.nFrames = t & 0x1F;
  r.qStartTimeUs = convertMTCTimeToMicroseconds(t);
  r.bActive = true;
  if (nLastCueForMTC >= 0) {
    grMTCReceive.nCurrTime = t;
    grMTCReceive.nPrevTime = t - 1;
    grMTCReceive.bTimeReset = true;
  }
}

void runMTCCuesThread() {
  midiSetThreadTimerSlack(kTimerSlackNs);
  initQPCIfReqd();
  runThreadLoop(JIX_THREAD_MTC_CUES, mtcThreadPass);
}

namespace {
const bool kRegistered = (setThreadProc(JIX_THREAD_MTC_CUES, runMTCCuesThread), true);
}

std::string SendMTCFullFrame() {
  MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 505);
  std::string sName;
  if (!sendFullFrame("SendMTCFullFrame", sName)) return "";
  enterPreRoll();
  // The start already based the chase on this time: basing it again would
  // fire a cue at exactly the start time a second time.
  const int nSent = sentTime();
  const bool bBased = grMTCReceive.nCurrTime == nSent &&
                      (grMTCReceive.nPrevTime == nSent || grMTCReceive.nPrevTime == nSent - 1);
  if (!bBased) chaseFullFrame(nSent);
  return sName;
}

void SendMTCQuarterFrames() {
  tyMTCSendControl& r = mtc();
  int nSent = 0;
  {
    MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 506);
    const int64_t qNow = readMTCCounter();
    if (r.nState == JIX_MTC_STATE_PRE_ROLL) {
      if (r.nPreRoll > 0 && static_cast<double>(qNow - r.qPreRollStart) * grQPC.dMilliSecsPerTick < r.nPreRoll)
        return;
      r.qRunStart = qNow;
      r.qNextFramePair = -1;
      r.nState = JIX_MTC_STATE_RUNNING;
    } else if (r.nState != JIX_MTC_STATE_RUNNING) {
      return;
    }
    const int64_t t = ticksToUs(qNow - r.qRunStart) + r.qStartTimeUs;
    const int64_t qFrameCount = t * r.nFramesPer100s / 100000000;
    if (qFrameCount < r.qNextFramePair) return;
    const int64_t qRest = t % 3600000000;
    r.nHours = static_cast<int>(t / 3600000000);
    r.nMinutes = static_cast<int>(qRest / 60000000);
    r.nSeconds = static_cast<int>(qRest % 60000000 / 1000000);
    r.nFrames = static_cast<int>(qRest % 1000000 * r.nFramesPer100s / 100000000);
    sendQuarterFrameSet();
    r.qNextFramePair = qFrameCount + 2;
    nSent = sentTime();
  }
  if (mtcDispLocn() == JIX_MTC_DISP_WINDOW) drawMTCSend(false, true);
  else r.bDisplayPending = true;
  if (nLastCueForMTC >= 0) grMTCReceive.nCurrTime = nSent;
}

std::string SendMTCFullFrameForRepos(bool bMutexHeld, bool bPreRoll, bool bKeepState) {
  MutexUniqueLock<std::recursive_mutex> lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex);
  if (!bMutexHeld) lock.lock(520);
  tyMTCSendControl& r = mtc();
  r.qStartTimeUs = sentTimeUs();
  std::string sName;
  if (!sendFullFrame("SendMTCFullFrameForRepos", sName)) return "";
  if (!bKeepState) {
    if (bPreRoll) enterPreRoll();
    else enterRunning();
  }
  r.bDisplayPending = true;
  chaseFullFrame(sentTime());
  return sName;
}

void resumeMTC() {
  MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 507);
  mtc().qStartTimeUs = sentTimeUs();
  enterRunning();
}

void stopMTC() {
  if (getThreadState(JIX_THREAD_MTC_CUES) == JIX_THREAD_STATE_ACTIVE) {
    setMTCSendRequest(JIX_MTC_REQ_STOP);
    waitForAThreadToStop(JIX_THREAD_MTC_CUES, kStopWaitMs, true);
  }
  // With the thread gone nothing is sent any more: the display says so too.
  if (!isThreadAlive(JIX_THREAD_MTC_CUES)) {
    MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 508);
    if (mtc().nState != JIX_MTC_STATE_IDLE) mtc().nState = JIX_MTC_STATE_STOPPED;
    gbMTCSendRunning = false;
  }
  if (!gbClosingDown && gnThreadNo == JIX_THREAD_MAIN && guiIsWindow(WTC)) setWindowVisible(WTC, 0);
}

void reposMTC(int pSubPtr, int nPositionMs) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  tyMTCSendControl& r = mtc();
  int nPos = std::max(0, nPositionMs);
  if (s.nMTCDuration > 0 && nPos > s.nMTCDuration) nPos = s.nMTCDuration;
  s.nSubPosition = nPos;
  // An inactive sub-cue starts from here when it is played, and nothing is
  // sent for it meanwhile, also when the sender still holds it (a paused one
  // moved to its start is ready again).
  if (!activeSubState(s.nSubState)) {
    s.nSubTimePlayed = nPos;
    return;
  }
  if (r.nSubPtr != pSubPtr) return;
  MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 509);
  const int64_t qNow = gqTimeNow.load();
  const bool bPaused = s.nSubState == JIX_CUE_STATE_PAUSED;
  // A running timecode moved inside its pre-roll rolls the whole pre-roll
  // again from now: its position starts over with it, or the sub-cue would
  // end before its duration of timecode had been sent.
  if (!bPaused && nPos < r.nPreRoll) nPos = 0;
  s.nSubPosition = nPos;
  s.qTimeSubStarted = s.qTimeSubRunStarted = qNow - nPos;
  s.nSubRunPauseTime = s.nSubPauseTimeBefore = 0;
  s.nSubTimePlayed = nPos;
  bool bBackToReady = false;
  if (bPaused) {
    s.qTimeSubPaused = qNow;
    if (nPos == 0) {
      s.nSubState = JIX_CUE_STATE_READY;
      setCueState(s.nCueIndex);
      suspendAThread(JIX_THREAD_MTC_CUES);
      bBackToReady = true;
    }
  }
  setTimeAtPosition(nPos);
  grMTCReceive.bTimeReset = true;
  if (!bBackToReady) SendMTCFullFrameForRepos(true, nPos < r.nPreRoll, bPaused);
  if (bBackToReady) gnMainThreadRequest.fetch_or(JIX_MTR_SET_CUE_TO_GO);
  if (bPaused) s.qTimeSubPaused = gqTimeNow.load();
}

void reloadMTCSendForSubIfReqd(int pSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub || !aSub[pSubPtr].bSubTypeU) return;
  MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 511);
  tyMTCSendControl& r = mtc();
  if (r.nSubPtr == pSubPtr) return;
  initMTCSendControlForSub(pSubPtr);
  if (r.nPortNo < 0) r.nPortNo = getMTCCuesPortNo();
  setTimeAtPosition(aSub[pSubPtr].nSubPosition);
  r.nState = JIX_MTC_STATE_PAUSED;
}

void setMTCAtAudStartIfReqd(int pAudPtr) {
  if (pAudPtr < 1 || pAudPtr > gnLastAud) return;
  const int nSub = aAud[pAudPtr].nSubIndex;
  if (nSub < 1 || nSub > gnLastSub || !aSub[nSub].bHasMTCLink) return;
  const int nCue = aSub[nSub].nCueIndex;
  if (nCue < 1 || nCue > gnLastCue) return;
  for (int j = aCue[nCue].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeU) continue;
    if (activeSubState(aSub[j].nSubState)) aSub[j].nMTCTimeAtAudStart = getCurrMTCTimeInMilliseconds();
    return;
  }
}

void openMTCCuesPortIfReqd(int nPortNo) {
  assertThreadProc(JIX_THREAD_MTC_CUES, "openMTCCuesPortIfReqd");
  if (nPortNo < 0 || nPortNo >= static_cast<int>(gaMidiOutDevice.size())) return;
  const tyMidiDevice& d = gaMidiOutDevice[static_cast<size_t>(nPortNo)];
  // Taken as a role also when another role opened the port (no second
  // open is made then): the port stays open for the timecode when the
  // other role lets go or the ports are opened again.
  MidiOut_Port("open", nPortNo, "mtccues");
  MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 510);
  tyMTCSendControl& r = mtc();
  r.nPortNo = nPortNo;
  r.hPort = d.hMidiOut;
  r.nDeviceId = kDeviceIdAll;
  r.bPortOpen = true;
}

void closeMTCCuesPort(int nPortNo) {
  assertThreadProc(JIX_THREAD_MTC_CUES, "closeMTCCuesPort");
  // The port open for the timecode is let go also when the number no longer
  // names it (a timecode sub-cue started with no port marked sets none).
  for (int i = 0; i < static_cast<int>(gaMidiOutDevice.size()); i++) {
    const tyMidiDevice& d = gaMidiOutDevice[static_cast<size_t>(i)];
    if (i == nPortNo || d.bMTCCues) MidiOut_Port("close", i, "mtccues");
  }
  resetMTCSendSettings();
}

// Any control-send device may be the one marked for timecode: the device
// editor offers the mark on each of them, so all are searched.
int getMTCCuesPortNo() {
  for (const tyCtrlSendLogicalDev& d : grProd.aCtrlSendLogicalDevs)
    if (!d.sLogicalDev.empty() && d.nDevType == JIX_DEVTYPE_MIDI_OUT && d.bForMTC)
      return getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, d.sLogicalDev);
  return -1;
}

void openMTCCuesPortAndWaitIfReqd(bool bReopen) {
  tyMTCSendControl& r = mtc();
  // The port is closed before it is opened again: the check below must see
  // it closed, and an open asked for meanwhile would be wiped by the close.
  if (r.bPortOpen && bReopen) closeMTCCuesPortAndWait(kPortWaitLimitMs);
  if (!r.bPortOpen) {
    if (r.nPortNo < 0) r.nPortNo = getMTCCuesPortNo();
    if (r.nPortNo >= 0) {
      r.nRequests = JIX_MTC_REQ_OPEN_PORT;
      createOrResumeAThread(JIX_THREAD_MTC_CUES);
      // The thread tries the port at its next pass and then clears the
      // request, opened or refused: the wait ends with its answer rather
      // than running out its bound on a port that will not open. Window
      // events are not served meanwhile: this runs inside a production's
      // load and a cue's start, where an operator's click must not act.
      for (int t = 0; (r.nRequests.load() & JIX_MTC_REQ_OPEN_PORT) && t < kPortWaitLimitMs; t += kPortWaitStepMs)
        sleepMs(kPortWaitStepMs);
      suspendAThread(JIX_THREAD_MTC_CUES);
    }
  }
  if (r.bPortOpen && mtcDispLocn() == JIX_MTC_DISP_WINDOW && gnThreadNo == JIX_THREAD_MAIN && !guiIsWindow(WTC) &&
      guiIsWindow(WMN))
    WTC_Form_Load(0);
}

bool checkIfMTCCuesIncluded() {
  for (int i = 1; i <= gnLastCue; i++) {
    if (!aCue[i].bCueCurrentlyEnabled) continue;
    for (int j = aCue[i].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bSubTypeU) continue;
      initQPCIfReqd();
      return true;
    }
  }
  return false;
}

void drawMTCSend(bool bMeterArea, bool bWindow) {
  tyMTCSendControl& r = mtc();
  if (gnThreadNo != JIX_THREAD_MAIN) {
    tyGuiEvent ev;
    ev.kind = JIX_EVENT_MTC_SEND_DISPLAY;
    ev.window = 0;
    ev.data = (bMeterArea ? 1 : 0) + (bWindow ? 2 : 0);
    guiPostEvent(ev);
    return;
  }
  const int nState = r.nState;
  if (nState != JIX_MTC_STATE_PRE_ROLL && nState != JIX_MTC_STATE_RUNNING && nState != JIX_MTC_STATE_PAUSED) {
    r.bDisplayPending = false;
    return;
  }
  const std::string sText = decodeMTCTime(sentTime());
  r.bDisplayPending = false;
  const std::string sPreRoll = preRollText();
  showInDispPanel(sText, sPreRoll);
  if (bWindow) {
    // The frames between full displays draw only the digits, into a window
    // that shows: one hidden since the last send is shown by a full display.
    const bool bReady = guiIsWindow(WTC) && !guiWindowHidden(WTC) && !grWTC.bHidden && WTC_titleShowsSub(r.nSubPtr) &&
                        sPreRoll.empty();
    if (bReady) WTC_drawTime(sText);
    else r.bDisplayPending = true;
  } else if (bMeterArea) {
    if (mtcDispLocn() == JIX_MTC_DISP_METERS)
      guiDrawText(grVU.nWidth - guiTextWidth("88:88:88:88 "), 0, sText, kMeterYellow);
  } else if (mtcDispLocn() == JIX_MTC_DISP_WINDOW) {
    // Timecode being sent is shown: a window hidden at rest or by a stop of
    // the timecode comes back for it, also when another thread than this one
    // started the sending sub-cue (only this thread shows windows).
    if (guiIsWindow(WTC) && guiWindowHidden(WTC)) grWTC.bHidden = true;
    WTC_displayMTC(sText, r.nSubPtr, sPreRoll);
  }
}

void closeMidiPortsAndMTC() {
  stopMTC();
  closeMidiPorts();
}
