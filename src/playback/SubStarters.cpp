// The starters of the live-input, lighting, note, run-program and timecode
// sub-cues. Each runs on its caller's thread under the cue-list mutex the
// caller holds, and returns 1.
#include "playback/sam.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "audio/AudPlay.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "control/http.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/HttpWorker.h"
#include "playback/LockTable.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/mmedia2.h"

namespace {

constexpr int kActHotkeyNoteKind = 8196;  // "hknt": held while the key is down
constexpr int kActExtNoteKind = 65540;    // "exnt": held while the note is on
// The run-program starter gives the keyboard back to the main window this
// long after the launch, once the program's own window has come up (ms).
constexpr int kRefocusAfterLaunchMs = 250;
// The reply of a note's HTTP request is not used; it is read up to this size.
constexpr int kNoteHttpReplyLimit = 1048576;

bool activeState(int nState) { return nState >= JIX_CUE_STATE_FIRST_ACTIVE && nState <= JIX_CUE_STATE_LAST_ACTIVE; }
bool hotkeyExtOrCallable(const tySub& s) { return s.bHotkey || s.bExtAct || s.bCallable; }
bool noteKindMethod(int nMethod) { return nMethod == kActHotkeyNoteKind || nMethod == kActExtNoteKind; }

void queueGridRow(const char* sProcName, int pSubPtr) {
  samAddRequest(buildSubProcName(sProcName, pSubPtr), JIX_SAM_LOAD_GRID_ROW, aSub[pSubPtr].nCueIndex);
}

// A lighting cue fired by a key or note that is held keeps its lights until
// the release: so does a callable cue whose call came from such a cue.
bool lightingHoldsWhileCueActive(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  if (noteKindMethod(c.nActivationMethod)) return true;
  if (c.nActivationMethod != JIX_ACT_CALL_CUE || c.nCalledBySubPtr < 1 || c.nCalledBySubPtr > gnLastSub) return false;
  const int nCallerCue = aSub[c.nCalledBySubPtr].nCueIndex;
  return nCallerCue >= 1 && nCallerCue <= gnLastCue && noteKindMethod(aCue[nCallerCue].nActivationMethod);
}

// Splits at every single blank, so that two blanks make an empty field.
std::vector<std::string> splitAtBlanks(const std::string& s) {
  std::vector<std::string> a;
  size_t nFrom = 0;
  for (size_t n = s.find(' '); n != std::string::npos; n = s.find(' ', nFrom)) {
    a.push_back(s.substr(nFrom, n - nFrom));
    nFrom = n + 1;
  }
  a.push_back(s.substr(nFrom));
  return a;
}

// "$enable A" / "$disable A", or a range "$enable A - B".
void enableOrDisableFromNote(const std::vector<std::string>& aField) {
  const std::string sVerb = lowerCaseText(aField[0]);
  if ((sVerb != "$enable" && sVerb != "$disable") || aField.size() < 2) return;
  const int nFirst = getCuePtr(aField[1]);
  if (nFirst < 1) return;
  int nLast = nFirst;
  if (aField.size() >= 4 && aField[2] == "-") nLast = getCuePtr(aField[3]);
  if (nLast < nFirst) return;
  EnableDisableCues(sVerb == "$enable" ? 1 : 0, nFirst, nLast);
}

// The timecode display window comes up for a timecode sub-cue when the
// operational mode shows it as a window (the main thread owns windows).
void showMTCWindowIfReqd() {
  if (gaOperModeOptions[gnOperMode].nMTCDispLocn != JIX_MTC_DISP_WINDOW) return;
  samCancelRequest(JIX_SAM_HIDE_MTC_WINDOW_IF_INACTIVE, 0);
  if (gnThreadNo != JIX_THREAD_MAIN) return;
  if (!guiIsWindow(WTC)) WTC_Form_Load(1);
  if (guiIsWindow(WTC) && !getWindowVisible(WTC)) setWindowVisible(WTC, 1);
}

}  // namespace

int playSubTypeI(int pSubPtr, int) {
  const int k = aSub[pSubPtr].nFirstAudIndex;
  if (k > 0) {
    tyAud& a = aAud[k];
    a.bStopInProgress = false;
    a.nLinkPosSync = 0;
    a.bPosSyncArmed = false;
    a.nCurrFadeInTime = a.nFadeInTime;
    a.nCurrFadeOutTime = a.nFadeOutTime;
    playAud(k, 0, 0, -1, 0, 1);
  }
  // A live input plays until it is stopped: the sub-cue is not ended here.
  setCueState(aSub[pSubPtr].nCueIndex, 1, 0, 0);
  queueGridRow("playSubTypeI", pSubPtr);
  return 1;
}

int playSubTypeK(int pSubPtr, int bStartedInEditor) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  s.nSubState = JIX_CUE_STATE_PLAYING;
  // Its fades count from this start: pauses of an earlier run, or of the
  // countdown before it, are not taken off them.
  s.nSubTotalTimeOnPause = 0;
  bool bHold = false;
  int nLength = 0;
  std::string sNote;
  int nSeverity = 0;
  if (gnDMXSendState == 1) {
    {
      MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 601);
      bool bPreSubValues = false;
      if (gbCueListMovedForDMX) {
        gbCueListMovedForDMX = false;
        bPreSubValues = s.nLTFadeOutOthersAction == 0;
      }
      if (!bStartedInEditor) bHold = lightingHoldsWhileCueActive(pCuePtr);
      nLength = getSubLength(pSubPtr, false);
      prepareDMXForSend(pSubPtr, true, false, bPreSubValues, false, false);
      gbDMXSendRequired = true;
    }
    startOrResumeDMXSendThread();
  } else {
    sNote = dmxNotSendingNote(nSeverity);
  }
  // A sub-cue with fades stays PLAYING and the status check ends it.
  if (!bHold && nLength == 0) endOfSub(pSubPtr, lightingEndState(pSubPtr, bStartedInEditor != 0));
  if (!bStartedInEditor && !sNote.empty()) WMN_setStatusField(" " + sNote, nSeverity, 0);
  setCueState(pCuePtr, 0, 0, 0);
  queueGridRow("playSubTypeK", pSubPtr);
  return 1;
}

int playSubTypeN(int pSubPtr, int) {
  const int pCuePtr = aSub[pSubPtr].nCueIndex;
  const std::string sDescr = trimBlanks(aCue[pCuePtr].sDescr);
  if (sDescr.size() > 7) {
    if (lowerCaseText(sDescr.substr(0, 6)) == "$http:") {
      // The request runs on the HTTP worker; nothing waits for its reply.
      const std::string sUrl = sDescr.substr(1);
      queueHTTPWork(
          httpServerOf(sUrl),
          [sUrl](int nSendMsLeft, const std::function<void()>& fnSent) {
            int nStatus = 0;
            SimpleHTTP_GET(sUrl, kNoteHttpReplyLimit, nStatus, nSendMsLeft, fnSent);
          },
          [] {});
    }
    else if (sDescr[0] == '$')
      enableOrDisableFromNote(splitAtBlanks(sDescr));
  }
  endOfSub(pSubPtr, aCue[pCuePtr].bNonLinearCue ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED);
  setCueState(pCuePtr, 0, 0, 0);
  updateGrid(pCuePtr);
  return 1;
}

int playSubTypeR(int pSubPtr, int bStartedInEditor) {
  const tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  const std::string sFile = decodeFileName(s.sRPFileName, true, true, false);
  const std::string sFolder = decodeFileName(s.sRPStartFolder, true, true, false);
  const std::string sParams = decodeFileName(s.sRPParams, true, false, false);
  if (s.bRPHide) setScreenWindowsVisible(2, false);
  std::string sReason;
  // The parameters become separate arguments: no shell reads them.
  if (sysRunProgram(sFile, sysSplitArguments(sParams), sFolder, &sReason)) {
    logKeyEvent("playSubTypeR", "Run Program " + sFile);
  } else {
    logKeyEvent("playSubTypeR", "Run Program failed: " + sFile + ": " + sReason);
    WMN_setStatusField(LangWithParams("Errors", "RunProgFailed", sFile), 5, 0);
  }
  const bool bAgainLater = aCue[pCuePtr].bNonLinearCue || hotkeyExtOrCallable(s);
  endOfSub(pSubPtr, bAgainLater ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED);
  setCueState(pCuePtr, 0, 0, 0);
  updateGrid(pCuePtr);
  // The main window takes the keyboard back once the program is up: asked
  // for later rather than waited for under the cue-list mutex.
  if (!bStartedInEditor)
    samAddRequest(buildSubProcName("playSubTypeR", pSubPtr), JIX_SAM_SET_WMN_AS_ACTIVE_WINDOW, 0, 0.0f, 0, "",
                  sysMilliseconds() + kRefocusAfterLaunchMs);
  return 1;
}

int playSubTypeU(int pSubPtr, int) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  initQPCIfReqd();
  openMTCCuesPortAndWaitIfReqd(false);
  {
    MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 501);
    showMTCWindowIfReqd();
    // One timecode at a time: a newer timecode sub-cue takes over.
    const int nOther = grMTCSendControl.nSubPtr;
    if (nOther >= 1 && nOther <= gnLastSub && nOther != pSubPtr && activeState(aSub[nOther].nSubState)) {
      stopSub(nOther, "U", true, false, false, true);
      closeSub(nOther, false, false, true);
      setCueState(aSub[nOther].nCueIndex, 0, 0, 0);
    }
    initMTCSendControlForSub(pSubPtr);
    // A sub-cue repositioned before its start goes on from where it was put.
    const int64_t qNow = gqTimeNow.load();
    s.qTimeSubStarted = s.qTimeSubStartedForPos = qNow;
    s.bTimeSubStartedSet = true;
    s.qTimeSubRunStarted = s.nSubTimePlayed > 0 ? qNow - s.nSubTimePlayed : qNow;
    s.nSubRunPauseTime = s.nSubPauseTimeBefore = s.nSubTotalTimeOnPause = 0;
    grMTCSendControl.nPortNo = getMTCCuesPortNo();
    if (s.nSubTimePlayed < 1) {
      setMTCSendRequest(JIX_MTC_REQ_START);
    } else {
      s.nSubState = JIX_CUE_STATE_PLAYING;
      reposMTC(pSubPtr, s.nSubTimePlayed);
    }
  }
  createOrResumeAThread(JIX_THREAD_MTC_CUES);
  // The sub-cue's position counts from its full frame, pre-roll included,
  // as its progress, a pause and a reposition take it; the timecode time it
  // sends is the sender's own, and from a late start time it would read as
  // far beyond the sub-cue's length.
  if (s.nSubTimePlayed < 1) s.nSubPosition = 0;
  s.nSubState = JIX_CUE_STATE_PLAYING;
  setCueState(pCuePtr, 1, 0, 0);
  queueGridRow("playSubTypeU", pSubPtr);
  grMTCSendControl.bDisplayPending = true;
  return 1;
}
