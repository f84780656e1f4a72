// Engine housekeeping: record growth, the fatal report, the thread
// execution state, the production timer, enabling and disabling cues, and
// the last still image's settings.
#include "playback/Housekeeping.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/StringUtils.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/PreOpen.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/CloseDown.h"
#include "startup/CommandLine.h"
#include "startup/Defaults.h"
#include "startup/FatalError.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

bool gbFatalErrorReported = false;
int64_t gnPrevExecutionState = -1;
tyProdTimer grProdTimer;
bool gbLastPicContinuous = false;
int gnLastPicEndAt = 5000;
int gnLastPicTransType = 1;  // cross-fade
int gnLastPicTransTime = 1000;

namespace {

// Margin and step of the record growth.
constexpr int kCueMargin = 5, kCueStep = 25;
constexpr int kSubMargin = 10, kSubStep = 40;
constexpr int kAudMargin = 10, kAudStep = 40;

constexpr int kFileFormatStillImage = 4;

// Production-timer actions, by the moment they count at.
constexpr int kPTStartAtStart = 1, kPTStartAtEnd = 2;
constexpr int kPTPauseAtStart = 3, kPTPauseAtEnd = 4;
constexpr int kPTResumeAtStart = 5, kPTResumeAtEnd = 6;
// History events.
constexpr int kPTHStarted = 1, kPTHPaused = 2, kPTHResumed = 3;

template <class T>
void growWithDefaults(JixChunkedArray<T>& a, int nIndex, int nMargin, int nStep, const T& rDefault) {
  const int nUpper = a.size() - 1;
  if (nUpper - nMargin >= nIndex) return;
  a.ensureSize(nIndex + nStep + 1);
  for (int i = nUpper + 1; i < a.size(); i++) a[i] = rDefault;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string dateTimeNowText() {
  const tySysDateTime t = sysLocalDateTime();
  return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + " " + twoDigits(t.hour) + ":" +
         twoDigits(t.minute) + ":" + twoDigits(t.second);
}

void addProdTimerHistory(int nEvent, int nProdTimerAction, int pCuePtr) {
  tyProdTimerHist h;
  h.tDateTime = std::time(nullptr);
  h.nHistAction = nEvent;
  if (nEvent != kPTHStarted) h.nElapsedSecs = prodTimerSecs();
  if (pCuePtr >= 0 && pCuePtr <= gnLastCue) {
    h.sCue = aCue[pCuePtr].sCue;
    h.sCueDescr = aCue[pCuePtr].sDescr;
  }
  h.nProdTimerAction = nProdTimerAction;
  gaProdTimerHist.push_back(h);
  gnProdTimerHistPtr = static_cast<int>(gaProdTimerHist.size()) - 1;
}

bool allowsDisplayTimeout() {
  if (gnOperMode < 0 || gnOperMode >= static_cast<int>(gaOperModeOptions.size())) return false;
  return gaOperModeOptions[static_cast<size_t>(gnOperMode)].bAllowDisplayTimeout;
}

}  // namespace

// ---- Record growth.

bool checkMaxCue(int nCuePtr) {
  growWithDefaults(aCue, nCuePtr, kCueMargin, kCueStep, grCueDef);
  return true;
}

bool checkMaxSub(int nSubPtr, int bPrimaryFile) {
  growWithDefaults(bPrimaryFile ? aSub : a2ndSub, nSubPtr, kSubMargin, kSubStep, grSubDef);
  return true;
}

bool checkMaxAud(int nAudPtr) {
  growWithDefaults(aAud, nAudPtr, kAudMargin, kAudStep, grAudDef);
  return true;
}

// ---- The fatal report.

std::string buildFatalErrorReport(const std::string& sProcName, const std::string& sMessage,
                                  const std::string& sDetail) {
  const std::string sError = sMessage.empty() ? getErrorLocation() : sMessage;
  std::string s = "Error: " + sError + "\n\n";
  s += std::string("JIX 11 ") + JIX_VERSION + "\n";
  s += "Time Now: " + dateTimeNowText() + "\n";
  s += "Session Time: " + typedNumber(formatNumberMask64(sysMilliseconds() - gqStartTime, "#####0.000")) + "\n";
  s += "ProcName: " + sProcName + "\n";
  if (!sDetail.empty()) s += sDetail + "\n";
  s += "CueFile: " + gsCueFile;
  return s;
}

void displayFatalErrorAndExit(const std::string& sProcName, const std::string& sMessage, const std::string& sDetail) {
  const std::string sReport = buildFatalErrorReport(sProcName, sMessage, sDetail);
  setMouseCursorNormal();
  if (gbFatalErrorReported) return;
  unstickSplashWindow();
  jixMessageRequester("JIX Error", sReport, MB_ICONERROR);
  gbFatalErrorReported = true;
  // Before the main window there is nothing to close down, and close-down
  // would end the process itself, past the program's own way out.
  if (guiIsWindow(WMN) || gbMainWindowOpened) closeDown(1, 1);
  BASS_ASIO_Free();
  BASS_Free();
  // The report ends a run that failed: the exit code never says success.
  gpfnJixErrorExit(JIX_EXIT_FATAL_ERROR);
  std::_Exit(JIX_EXIT_FATAL_ERROR);
}

// ---- The thread execution state.

void applyThreadExecutionState() {
  if (gnPrevExecutionState != -1) resetThreadExecutionState();
  uint32_t nFlags = SYS_ES_CONTINUOUS | SYS_ES_AWAYMODE_REQUIRED | SYS_ES_SYSTEM_REQUIRED;
  if (!allowsDisplayTimeout()) nFlags |= SYS_ES_DISPLAY_REQUIRED;
  gnPrevExecutionState = sysSetExecutionState(nFlags);
}

void resetThreadExecutionState() {
  if (gnPrevExecutionState == -1) return;
  sysSetExecutionState(static_cast<uint32_t>(gnPrevExecutionState));
  gnPrevExecutionState = -1;
}

// ---- The production timer.

int prodTimerSecs() {
  const tyProdTimer& t = grProdTimer;
  if (t.nPTState == 0) return 0;
  const int64_t qNow = t.nPTState == 2 ? t.qPTPauseStartTime : sysMilliseconds();
  return static_cast<int>((qNow - t.qPTStartTime - t.nPTTotalTimeOnPause) / 1000);
}

int64_t prodTimerNextSecondAt(int64_t qNow) {
  const tyProdTimer& t = grProdTimer;
  if (t.nPTState != 1) return INT64_MAX;
  const int64_t qRun = qNow - t.qPTStartTime - t.nPTTotalTimeOnPause;
  return qNow + (qRun < 0 ? -qRun : 1000 - qRun % 1000);
}

void processProdTimerAction(int nProdTimerAction, int nWhen, int pCuePtr) {
  tyProdTimer& t = grProdTimer;
  const bool bAtStart = nWhen == 0;
  const int64_t qNow = sysMilliseconds();
  if (nProdTimerAction == (bAtStart ? kPTStartAtStart : kPTStartAtEnd)) {
    WMN_clearProdTimer(0);
    t.qPTStartTime = qNow;
    t.qPTPauseStartTime = 0;
    t.nPTTotalTimeOnPause = 0;
    t.nPTState = 1;
    t.bPTDisplayReqd = true;
    addProdTimerHistory(kPTHStarted, nProdTimerAction, pCuePtr);
  } else if (nProdTimerAction == (bAtStart ? kPTPauseAtStart : kPTPauseAtEnd)) {
    if (t.nPTState != 1) return;
    t.qPTPauseStartTime = qNow;
    t.nPTState = 2;
    addProdTimerHistory(kPTHPaused, nProdTimerAction, pCuePtr);
  } else if (nProdTimerAction == (bAtStart ? kPTResumeAtStart : kPTResumeAtEnd)) {
    if (t.nPTState != 2) return;
    t.nPTTotalTimeOnPause += static_cast<int>(qNow - t.qPTPauseStartTime);
    t.nPTState = 1;
    addProdTimerHistory(kPTHResumed, nProdTimerAction, pCuePtr);
  }
}

// ---- Enabling and disabling cues.

void EnableDisableCues(int bEnable, int nFirstCue, int nLastCue) {
  const int nLast = nLastCue == -1 ? nFirstCue : nLastCue;
  const bool bOn = bEnable != 0;
  int nChanged = 0;
  for (int i = std::max(nFirstCue, 1); i <= nLast && i <= gnLastCue; i++) {
    if (aCue[i].bCueCurrentlyEnabled == bOn) continue;
    aCue[i].bCueCurrentlyEnabled = bOn;
    noteCueRecordsChanged();
    setGoOkIfExclPlaying(i);
    nChanged++;
  }
  if (nChanged == 0) return;
  // A cue that follows "the previous cue", and a stop, fade or release of
  // it, go by the nearest earlier cue that is enabled now, not the one
  // found before the switch.
  setCuePtrsForPrevCueRefs();
  // A picture of a cue switched on waits for its follower as one enabled
  // from the start does.
  setDelayHideInds();
  setCueDetailsInMain();
  openNextCues(1, -1, -2, 0, 1, -1, 0);
}

// ---- The last still image.

void saveLastPicInfo(int pAudPtr) {
  if (pAudPtr < 0 || pAudPtr > gnLastAud) return;
  const tyAud& a = aAud[pAudPtr];
  if (a.nFileFormat != kFileFormatStillImage) return;
  gbLastPicContinuous = a.bContinuous;
  if (a.nEndAt > 0 && !a.bPlayContinuous) gnLastPicEndAt = a.nEndAt;
  gnLastPicTransType = a.nTransType;
  gnLastPicTransTime = a.nTransTime;
}

void debugProd(const tyProd&) {}
