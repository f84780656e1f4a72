// MIDI-file items through the sequencer's command strings. The sequencer
// belongs to the main thread; the grouped start sends queued "play" commands.
#include "playback/MidiFile.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/AudChannels.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/midi/SmfMci.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/Housekeeping.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kReplyChars = 32;
constexpr int kSeekWaitMs = 2000;
constexpr int kPositioningClearMs = 500;

// The files whose mode another thread asked for since the main thread last
// read them: each one is read again, as two files playing at once are both
// asked for on every control pass.
std::mutex gmMidiModesAsked;
std::vector<int> gaMidiModesAsked;

int sendMci(const std::string& sCommand, std::string* psReply = nullptr) {
  return mciSendStringW(sCommand, psReply, psReply ? kReplyChars : 0);
}

// Sends a command whose failure is reported; true when it succeeded.
bool sendOrReport(const std::string& sCommand, const std::string& sProcName, std::string* psReply = nullptr) {
  const int nError = sendMci(sCommand, psReply);
  if (nError != 0) displayMidiError(nError, sCommand, sProcName);
  return nError == 0;
}

std::string mciErrorText(int nError) {
  return "MCI Error Number " + std::to_string(nError) + ": " + mciGetErrorStringW(nError).substr(0, 255);
}

std::string midiOutName(int nPort) {
  return nPort >= 0 && nPort < static_cast<int>(gaMidiOutDevice.size()) ? gaMidiOutDevice[nPort].sName
                                                                         : std::to_string(nPort);
}

// The steps after the file is open; false when one failed (and was reported).
bool setUpOpenedFile(int pAudPtr, const std::string& sProcName) {
  tyAud& a = aAud[pAudPtr];
  const std::string sDev = a.sMidiAlias;
  const int nPort = a.nMidiPhysDevPtr;
  // Control send gives the port up to the sequencer. The sequencer shares the
  // port with the program's other users, so the timecode and the control
  // surface keep their roles: the timecode sends on the handle it took, and
  // a closed one would leave its quarter frames going nowhere.
  if (nPort >= 0 && nPort < static_cast<int>(gaMidiOutDevice.size()) && gaMidiOutDevice[nPort].bOpen)
    MidiOut_Port("close", nPort, "ctrlsend");
  std::string sReply;
  if (!sendOrReport("set " + sDev + " port " + std::to_string(nPort), sProcName)) return false;
  if (!sendOrReport("status " + sDev + " port", sProcName, &sReply)) return false;
  getFileDetail(pAudPtr);
  a.sFileTitle = grFileDetail.sFileTitle;
  for (const char* sItem : {" division type", " time format", " length", " tempo", " number of tracks"})
    sendOrReport("status " + sDev + sItem, sProcName, &sReply);
  if (!sendOrReport("set " + sDev + " time format milliseconds", sProcName)) return false;
  if (!sendOrReport("status " + sDev + " length", sProcName, &sReply)) return false;
  a.sPlayer = "MCI";
  a.nAudState = JIX_CUE_STATE_READY;
  a.sFileType = "MIDI";
  a.nFileDuration = std::atoi(sReply.c_str());
  // A Start At within the file, typed in the editor or read from the cue
  // file, is kept and the sequencer waits there, as the editor's Rewind and
  // Stop leave it: set back to the file's start, the time typed would be
  // gone at the next opening and then at the next save. One at or past the
  // file's end, or past its End At, plays from the start.
  if (a.nStartAt < 0 || a.nStartAt >= a.nFileDuration || (a.nEndAt >= 0 && a.nStartAt > a.nEndAt))
    a.nStartAt = grAudDef.nStartAt;
  a.nLoopStart = grAudDef.nLoopStart;
  a.nLoopEnd = grAudDef.nLoopEnd;
  a.nCueDuration = a.nFileDuration;
  setDerivedAudFields(pAudPtr);
  if (a.nAbsStartAt > 0) sendOrReport("seek " + sDev + " to " + std::to_string(a.nAbsStartAt), sProcName);
  return true;
}

}  // namespace

bool openMidiFile(int pAudPtr) {
  const std::string sProcName = "openMidiFile";
  assertThreadProc(JIX_THREAD_MAIN, sProcName);
  const int nCursor = getMouseCursor();
  setMouseCursorBusy();
  tyAud& a = aAud[pAudPtr];
  sendMci("close " + a.sMidiAlias);  // frees the alias should a device still hold it
  bool bReady = false;
  const std::string sOpen = "open " + mciQuoted(a.sFileName) + " alias " + a.sMidiAlias + " type sequencer";
  const int nError = sendMci(sOpen);
  if (nError != 0) {
    // A damaged or unreadable file is the item's error, not the program's end.
    a.sErrorMsg = mciErrorText(nError);
    a.nAudState = JIX_CUE_STATE_ERROR;
  } else {
    bReady = setUpOpenedFile(pAudPtr, sProcName);
  }
  setMouseCursor(nCursor);
  return bReady;
}

int playMidiFile(int pAudPtr, int bUseCas, int nCasGroupId) {
  const std::string sProcName = "playMidiFile";
  assertThreadProc(JIX_THREAD_MAIN, sProcName);
  const tyAud& a = aAud[pAudPtr];
  if (a.nAudState == JIX_CUE_STATE_ERROR) return 0;
  const std::string sCommand = "play " + a.sMidiAlias;
  if (bUseCas) {
    grCasRequest = tyCasRequest{};
    grCasRequest.nCasAction = JIX_CAS_MCI_STRING;
    grCasRequest.nCasGroupId = nCasGroupId;
    grCasRequest.sCasMciString = sCommand;
    grCasRequest.sCasCaller = sProcName;
    grCasRequest.nCasAudPtr = pAudPtr;
    // A full ring takes no request, and the file starts now.
    if (casAddRequest()) return 1;
  }
  const int nError = sendMci(sCommand);
  if (nError == 0) return 1;
  reportMidiPlayFailure(pAudPtr, nError, sCommand, sProcName);
  return 0;
}

void reportMidiPlayFailure(int pAudPtr, int nError, const std::string& sCommand, const std::string& sProcName) {
  if (nError != kMciErrPortInUse || pAudPtr < 1 || pAudPtr >= aAud.size()) {
    displayMidiError(nError, sCommand, sProcName);
    return;
  }
  const tyAud& a = aAud[pAudPtr];
  jixMessageRequester("JIX 11", LangWithParams("Errors", "CannotPlayMIDI", a.sAudLabel, midiOutName(a.nMidiPhysDevPtr)),
                      MB_ICONWARNING | MB_OK);
}

void countedMidiPlayFailed(int pAudPtr, int nError, const std::string& sCommand, const std::string& sProcName) {
  reportMidiPlayFailure(pAudPtr, nError, sCommand, sProcName);
  // The start was counted when it was queued: the sub-cue that did not start
  // must not show as playing until the clock reaches the file's end.
  if (nError == kMciErrPortInUse && pAudPtr >= 1 && pAudPtr < aAud.size())
    stopSub(aAud[pAudPtr].nSubIndex, "M", true, false, false, true);
}

void stopMidiFile(int pAudPtr) {
  const std::string sProcName = "stopMidiFile";
  assertThreadProc(JIX_THREAD_MAIN, sProcName);
  const tyAud& a = aAud[pAudPtr];
  if (a.nAudState == JIX_CUE_STATE_ERROR || a.sMidiAlias.empty()) return;
  sendOrReport("stop " + a.sMidiAlias, sProcName);
}

void setMidiFilePosition(int pAudPtr, int nPos) {
  const std::string sProcName = "setMidiFilePosition";
  assertThreadProc(JIX_THREAD_MAIN, sProcName);
  gnPositioningMidi++;
  const std::string sDev = aAud[pAudPtr].sMidiAlias;
  const std::string sBefore = getMidiMode(pAudPtr);
  sendMci("set " + sDev + " time format milliseconds");
  if (!sendOrReport("seek " + sDev + " to " + std::to_string(nPos), sProcName)) return;
  std::string sMode = "seeking";
  // Bounded on the real clock as well, whatever the program's clock does.
  const auto tUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSeekWaitMs);
  for (const int64_t qSent = sysMilliseconds();
       sMode == "seeking" && sysMilliseconds() - qSent < kSeekWaitMs && std::chrono::steady_clock::now() < tUntil;) {
    sMode = getMidiMode(pAudPtr);
    if (sMode == "seeking") std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (sBefore == "playing" && sMode == "paused" && sendMci("resume " + sDev) != 0) sendMci("play " + sDev);
  // One clear request runs for a burst of moves: a move whose request merged
  // into the pending one leaves the count as that request will set it back.
  if (samAddRequest(sProcName, JIX_SAM_CLEAR_POSITIONING_MIDI, 0, 0.0f, 0, "",
                    sysMilliseconds() + kPositioningClearMs, 0, -1, true) == 0 &&
      gnPositioningMidi > 1)
    gnPositioningMidi--;
}

void pauseMidiFile(int pAudPtr) {
  const std::string sProcName = "pauseMidiFile";
  assertThreadProc(JIX_THREAD_MAIN, sProcName);
  sendOrReport("pause " + aAud[pAudPtr].sMidiAlias, sProcName);
}

void resumeMidiFile(int pAudPtr) {
  const std::string sProcName = "resumeMidiFile";
  assertThreadProc(JIX_THREAD_MAIN, sProcName);
  const std::string sDev = aAud[pAudPtr].sMidiAlias;
  if (sendMci("resume " + sDev) == 0) return;
  // A file that was not paused plays on from its position, unless another
  // file took its port meanwhile: then it warns and stops as a start does.
  const std::string sCommand = "play " + sDev;
  if (const int nError = sendMci(sCommand); nError != 0) countedMidiPlayFailed(pAudPtr, nError, sCommand, sProcName);
}

void closeMidiFile(int pAudPtr) {
  assertThreadProc(JIX_THREAD_MAIN, "closeMidiFile");
  tyAud& a = aAud[pAudPtr];
  sendMci("close " + a.sMidiAlias);
  a.sMidiAlias.clear();
}

std::string getMidiMode(int pAudPtr) {
  if (pAudPtr < 0) return "";
  tyAud& a = aAud[pAudPtr];
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    {
      std::lock_guard<std::mutex> lock(gmMidiModesAsked);
      if (std::find(gaMidiModesAsked.begin(), gaMidiModesAsked.end(), pAudPtr) == gaMidiModesAsked.end())
        gaMidiModesAsked.push_back(pAudPtr);
    }
    setMainThreadRequest(JIX_MTR_GET_MIDI_MODE);
    return a.sMidiMode;
  }
  {
    // This reading answers an ask for the file still waiting.
    std::lock_guard<std::mutex> lock(gmMidiModesAsked);
    std::erase(gaMidiModesAsked, pAudPtr);
  }
  std::string sReply;
  a.sMidiMode = sendMci("status " + a.sMidiAlias + " mode", &sReply) == 0 ? sReply : "";
  return a.sMidiMode;
}

void readAskedMidiModes() {
  std::vector<int> aAsked;
  {
    std::lock_guard<std::mutex> lock(gmMidiModesAsked);
    aAsked.swap(gaMidiModesAsked);
  }
  // An item closed (or its slot emptied by an edit) since it was asked for
  // has no sequencer to ask.
  for (const int k : aAsked)
    if (k >= 1 && k < static_cast<int>(aAud.size()) && !aAud[k].sMidiAlias.empty()) getMidiMode(k);
}

std::vector<int> midiModesAsked() {
  std::lock_guard<std::mutex> lock(gmMidiModesAsked);
  return gaMidiModesAsked;
}

void displayMidiError(int nErrorCode, const std::string& sCommand, const std::string& sProcName) {
  displayFatalErrorAndExit(sProcName, mciErrorText(nErrorCode), "mciString=" + sCommand);
}

void closeAllMciDevices() {
  assertThreadProc(JIX_THREAD_MAIN, "closeAllMciDevices");
  sendMci("close all");
}

void playMidiCue(const std::string& sMidiCueNo) {
  for (int i = 1; i <= gnLastCue; i++) {
    if (aCue[i].sMidiCue != sMidiCueNo) continue;
    if (aCue[i].bCueCurrentlyEnabled) playCue(i, 0, -1, 0);  // enabled for the run, as a control cue left it
    return;
  }
}
