// Cues activated by MIDI timecode: the chase list, the chase of the
// received or sent timecode past the cues' start times, the display of the
// received timecode, and the device rules that keep timecode input and
// output apart.
#include "common/Labels.h"
#include "control/MTC.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "audio/VUMeters.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

std::vector<tyCueForMTC> gaCueForMTC;
std::atomic<int> nLastCueForMTC{-1};
tyMTCReceive grMTCReceive;
std::atomic<bool> gbMTCReceiveRunning{false};

namespace {

constexpr int kCtrlMethodMTC = 1;
constexpr int kStallLimitMs = 3000;
constexpr int kStatusSeverity = 2;
constexpr int kMeterYellow = 0x00FFFF;  // RGB(255, 255, 0)

bool sendingOrReceiving() { return grMTCReceive.bReceiving || grMTCSendControl.bActive; }

bool cueHoldsTimecodeSub(int pCuePtr) {
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bSubTypeU) return true;
  return false;
}

// Fires every cue whose start time lies after the chase point, up to the
// current time; true when one was played.
bool fireCuesPassed(int nPrev, int nCurr) {
  bool bPlayed = false;
  const int nLast = nLastCueForMTC;
  for (int i = 0; i <= nLast && i < static_cast<int>(gaCueForMTC.size()); i++) {
    const tyCueForMTC e = gaCueForMTC[static_cast<size_t>(i)];
    if (e.nMTCStartTime <= nPrev || e.nMTCStartTime > nCurr) continue;
    // Switched off for now (by the editor or an enable/disable sub-cue).
    if (e.nCuePtr < 1 || e.nCuePtr > gnLastCue || !aCue[e.nCuePtr].bCueCurrentlyEnabled) continue;
    const std::string sLine = decodeMTCTime(nCurr) + " Play Cue " + getCueLabel(e.nCuePtr);
    if (gbTestMonitorOpen) {
      WMT_addMiscListItem(grMTCReceive.sMTCDevName + ": " + sLine);
      continue;
    }
    // The cue starts from now, not from a time the resting control pass
    // left behind.
    gqTimeNow.store(sysMilliseconds());
    playCue(e.nCuePtr, 0, -1, 0);
    grMTCReceive.sLastFired = sLine;
    bPlayed = true;
  }
  return bPlayed;
}

// The received timecode stands still at nCurr: after 3000 ms (or at once
// when asked) it counts as stopped. A time that moved since the watch began,
// behind the chase point, starts the watch again; one that moved after it
// was stopped runs again and is shown again.
void checkStall(int nCurr) {
  tyMTCReceive& r = grMTCReceive;
  if (r.bStopped && nCurr != r.nStallTime) {
    r.bStopped = false;
    r.bStopAtOnce = false;
    r.bStallStarted = false;
    gbMTCReceiveRunning = true;
  }
  if (!r.bStallStarted || nCurr != r.nStallTime) {
    r.bStallStarted = true;
    r.nStallTime = nCurr;
    r.qStallStart = sysMilliseconds();
    r.bStopAtOnce = gbTestMonitorOpen.load();
    return;
  }
  if (sysMilliseconds() - r.qStallStart > kStallLimitMs || r.bStopAtOnce) {
    r.bStopped = true;
    gbMTCReceiveRunning = false;
    if (gnThreadNo == JIX_THREAD_MAIN) WTC_hideWindowIfInactive();
  }
}

// Whether the timecode is shown in its own window (else on the meters,
// which draw it themselves).
bool shownInTimecodeWindow() { return gaOperModeOptions[gnOperMode].nMTCDispLocn == JIX_MTC_DISP_WINDOW; }

}  // namespace

void loadArrayCueForMTC() {
  // A cue switched off is listed all the same: a show may switch it on
  // while it runs, and the chase passes over it while it is off.
  std::vector<tyCueForMTC> a;
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].nActivationMethod == JIX_ACT_MTC) a.push_back({i, aCue[i].nMTCStartTime});
  nLastCueForMTC = -1;
  gaCueForMTC = std::move(a);
  nLastCueForMTC = static_cast<int>(gaCueForMTC.size()) - 1;
}

void clearArrayCueForMTC() {
  nLastCueForMTC = -1;
  gaCueForMTC.clear();
}

bool checkArrayCueForMTC() {
  tyMTCReceive& r = grMTCReceive;
  if (!sendingOrReceiving()) return false;
  const int nCurr = r.nCurrTime;
  const int nPrev = r.nPrevTime;
  bool bPlayed = false;
  if (nPrev < nCurr || r.bTimeReset) {
    r.bTimeReset = false;
    r.bStopped = false;
    r.bStopAtOnce = false;
    r.bStallStarted = false;
    if (r.bReceiving) gbMTCReceiveRunning = true;
    bPlayed = fireCuesPassed(nPrev, nCurr);
    if (bPlayed) gbCallLoadDispPanels = true;
    r.nPrevTime = nCurr;
  } else if (r.bReceiving) {
    // Standing still at the chase point, or behind it after going back.
    checkStall(nCurr);
  }
  return bPlayed;
}

std::string checkMTCIntegrity(const tyProd& rDevices) {
  int nCueCtrl = 0, nCtrlSend = 0;
  for (const tyCueCtrlLogicalDev& d : rDevices.aCueCtrlLogicalDevs)
    if (d.nDevType == JIX_DEVTYPE_MIDI_IN && d.nCtrlMethod == kCtrlMethodMTC) nCueCtrl++;
  for (const tyCtrlSendLogicalDev& d : rDevices.aCtrlSendLogicalDevs)
    if (d.nDevType == JIX_DEVTYPE_MIDI_OUT && d.bForMTC) nCtrlSend++;
  int nFirstCue = -1;
  for (int i = 1; i <= gnLastCue && nFirstCue < 0; i++)
    if (cueHoldsTimecodeSub(i)) nFirstCue = i;
  if (nCueCtrl >= 2) return LangWithParams("Errors", "OnlyOneCueCtrlMTC", Lang("Ctrl", "MTC"));
  if (nCtrlSend >= 2) return Lang("Errors", "OnlyOneCtrlSendMTC");
  if (nCueCtrl >= 1 && nCtrlSend >= 1) return Lang("Errors", "DuplicateMTC");
  if (nFirstCue > 0 && nCueCtrl >= 1)
    return LangWithParams("Errors", "MTCCuesAndCueCtrlMTCNotAllowed", getCueLabel(nFirstCue));
  if (nFirstCue > 0 && nCtrlSend == 0) return Lang("Errors", "CtrlSendMTCReqd");
  return "";
}

void drawMTCReceive(bool bMeterArea) {
  const tyMTCReceive& r = grMTCReceive;
  const int nCurr = r.nCurrTime;
  if (nCurr < 0 || r.bStopped || r.bStopAtOnce || gbTestMonitorOpen) return;
  const std::string sText = decodeMTCTime(nCurr);
  const int nLocn = gaOperModeOptions[gnOperMode].nMTCDispLocn;
  if (bMeterArea && nLocn == JIX_MTC_DISP_METERS)
    guiDrawText(grVU.nWidth - guiTextWidth("88:88:88:88 "), 0, sText, kMeterYellow);
  else if (!bMeterArea && nLocn == JIX_MTC_DISP_WINDOW)
    WTC_displayMTC(sText, -1, "");
}

bool mtcMainLoopWorkDue() {
  // The sent time's pending display is the loop's to draw only in the
  // timecode window (the meters draw their own); received timecode that runs
  // is shown, and watched for its standstill, on every turn. The chase has
  // work while the sender moves the time on its own thread, and when the
  // time, received or sent, has moved past the chase point or jumped;
  // timecode that stands still or has stopped leaves it nothing to do.
  if ((grMTCSendControl.bDisplayPending && shownInTimecodeWindow()) || gbMTCReceiveRunning) return true;
  if (nLastCueForMTC < 0 || gbTestMonitorOpen) return false;
  if (gbMTCSendRunning) return true;
  const tyMTCReceive& r = grMTCReceive;
  return sendingOrReceiving() && (r.nPrevTime < r.nCurrTime || r.bTimeReset);
}

// Received timecode that was stopped is shown again once it runs, cues or none.
bool mtcChaseWaitsForTheTime() {
  return !gbMTCReceiveRunning && (nLastCueForMTC >= 0 || grMTCReceive.bReceiving) && !gbTestMonitorOpen;
}

void stopReceivedTimecode() {
  tyMTCReceive& r = grMTCReceive;
  r.bStallStarted = false;
  r.nStallTime = r.nCurrTime;  // stopped here: only a time that moves on runs again
  if (!gbMTCReceiveRunning.exchange(false)) return;
  r.bStopped = true;
  if (gnThreadNo == JIX_THREAD_MAIN) WTC_hideWindowIfInactive();
}

void doMTCMainLoopWork() {
  if (grMTCSendControl.bDisplayPending && shownInTimecodeWindow()) drawMTCSend(false, false);
  if (gbMTCReceiveRunning && shownInTimecodeWindow()) drawMTCReceive(false);
  if (gbTestMonitorOpen) return;
  // A production without timecode cues chases nothing, but received
  // timecode that a full frame started must still come to its standstill,
  // or it would be shown, and keep the loop turning, for ever; and once
  // stopped it must be seen running again.
  if (nLastCueForMTC < 0) {
    if (gbMTCReceiveRunning || grMTCReceive.bReceiving) checkArrayCueForMTC();
    return;
  }
  if (checkArrayCueForMTC() && !grMTCReceive.sLastFired.empty())
    WMN_setStatusField(" MIDI IN  " + grMTCReceive.sMTCDevName + ": " + grMTCReceive.sLastFired, kStatusSeverity, 0);
}
