// The test tone of the device editor: a 440 Hz tone sent to one audio
// output, generated, fed through the output's mixer, or the built-in test
// sound, and the live-input test that routes one input to one output on the
// audio server.
#include "audio/TestTone.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/sam.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"

tyTestTone grTestTone;
std::string gsTestToneSMSChans;
std::string gsTestToneFadeTime = "0.2";
std::atomic<bool> gbLiveTestRunning{false};
int gnLiveTestInputDevPtr = -1;
int gnLiveTestOutputDevPtr = -1;
int gnLiveTestFirstInput = 0;
std::string gsLiveTestStopCommand;

namespace {

constexpr double kTwoPi = 6.283185;
constexpr int kBassErrorSpeaker = 42;
std::vector<int16_t> gaToneSamples;  // grown to the largest block, never shrunk

void putLE(std::vector<uint8_t>& w, uint32_t v, int nBytes) {
  for (int i = 0; i < nBytes; ++i) w.push_back((uint8_t)(v >> (8 * i)));
}

// The built-in test sound: one second of a 440 Hz sine at 22050 samples a
// second, 16-bit mono, peaks of 16353 (about -6 dB). 440 whole cycles, so
// it loops without a click.
std::vector<uint8_t> makeTestSound() {
  constexpr uint32_t nRate = 22050, nFrames = 22050;
  std::vector<uint8_t> w;
  w.reserve(44 + nFrames * 2);
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  putLE(w, 36 + nFrames * 2, 4);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLE(w, 16, 4);
  putLE(w, 1, 2);          // PCM
  putLE(w, 1, 2);          // one channel
  putLE(w, nRate, 4);
  putLE(w, nRate * 2, 4);  // bytes a second
  putLE(w, 2, 2);          // block
  putLE(w, 16, 2);         // bits
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  putLE(w, nFrames * 2, 4);
  for (uint32_t n = 0; n < nFrames; ++n) {
    int16_t s = (int16_t)std::lround(16353.0 * std::sin(2.0 * M_PI * 440.0 * n / nRate));
    putLE(w, (uint16_t)s, 2);
  }
  return w;
}

// The logical name of the editor copy's audio output slot, blank for none.
std::string slotName(int nDevNo) {
  if (nDevNo < 0 || nDevNo >= (int)grProdForDevChgs.aAudioLogicalDevs.size()) return "";
  return grProdForDevChgs.aAudioLogicalDevs[nDevNo].sLogicalDev;
}

// The edited map's device of that slot, -1 for none.
int testToneDevPtr(int nDevNo) {
  const std::string sName = slotName(nDevNo);
  return sName.empty() ? -1 : getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, sName, -1);
}

// The live map's device of that slot, -1 for none: a mixer is made again for
// the device it plays to, never for the slot's number taken as a device.
int liveDevPtr(int nDevNo) {
  const std::string sName = slotName(nDevNo);
  return sName.empty() ? -1 : getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, sName);
}

void showUnavailableSpeaker(const tyDev& rDev, const std::string& sLineBreak) {
  jixMessageRequester(Lang("Requesters", "TestTone"),
                      "Unavailable Speaker" + sLineBreak + "'" + rDev.sOutputs + "' not available for '" +
                          rDev.sPhysicalDev + "'",
                      MB_ICONWARNING);
}

// The driver of the device map the editor works on.
int editedMapDriver() {
  const int m = grProdForDevChgs.nDevMapPtr;
  return m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size())
             ? gaDevMapForDevChgs[static_cast<size_t>(m)].nAudioDriver
             : gnCurrAudioDriver;
}

// The physical device of the name among the driver's, opened when it is not
// yet; -1 when none can be found or opened. The devices of every driver
// probed are listed together, and two drivers may name a device alike.
int openPhysDevByName(const std::string& sPhysicalDev, int nAudioDriver) {
  for (int nPass = 1; nPass <= 2; ++nPass)
    for (int p = 0; p < gnPhysicalDevCount; ++p)
      if (gaPhysicalDevs[p].nAudioDriver == nAudioDriver &&
          comparePhysDevDescs(gaPhysicalDevs[p].sDesc, sPhysicalDev, nPass)) {
        if (!gaPhysicalDevs[p].bInitialized) initDevice(p, true);
        return gaPhysicalDevs[p].bInitialized ? p : -1;
      }
  return -1;
}

bool physDevUsable(int nPhysDevPtr) {
  if (nPhysDevPtr < 0 || nPhysDevPtr >= gnPhysicalDevCount) return false;
  if (!gaPhysicalDevs[nPhysDevPtr].bInitialized) initDevice(nPhysDevPtr, true);
  return gaPhysicalDevs[nPhysDevPtr].bInitialized;
}

void markTonePlaying(int nDevPtr, uint32_t nStream, int nDevNo, int nMixerStreamPtr) {
  if (nDevPtr >= 0) gaDevForDevChgs[nDevPtr].nTestChan = (int)nStream;
  grTestTone.nStream = nStream;
  grTestTone.nDevNo = nDevNo;
  grTestTone.nDevMapDevPtr = nDevPtr;
  grTestTone.qStartTime = sysMilliseconds();
  grTestTone.bPlaying = true;
  grTestTone.nMixerStreamPtr = nMixerStreamPtr;
}

void askForMeterChannels(int64_t qNotBefore = 0) {
  if (!gbUseBASSMixer)
    samAddRequest("testTone", JIX_SAM_BUILD_DEV_CHANNEL_LIST, 0, 0.0f, 0, "", qNotBefore);
}

// Sets the generator to a 440 Hz tone from phase 0 at the output's rate
// (else the preferred rate, else 44100), and gives that rate.
int startToneGenerator(int nOutputRate, bool bScaleByTestLevel) {
  int nRate = nOutputRate > 0 ? nOutputRate : grDriverSettings.nSampleRate;
  if (nRate <= 0) nRate = 44100;
  grTestTone.dSampleRate = nRate;
  grTestTone.dFrequency = 440.0;
  grTestTone.dPhase = 0.0;
  grTestTone.bScaleByTestLevel = bScaleByTestLevel;
  return nRate;
}

// The test level is a production setting changed at once under undo, never
// a device change waiting to be applied: it is read from the production,
// which an undo puts back, not from the editor's working copy of it.
std::string testLevelText() { return grProd.sTestDBLevel; }
float testLevel() { return grProd.fTestToneLevel; }

void sendToServer(const std::string& sCommand, const std::string& sProcName) {
  sendSMSCommandProc(sCommand, 1, sProcName, 0);
}

}  // namespace

const std::vector<uint8_t>& testSoundWav() {
  static const std::vector<uint8_t> wav = makeTestSound();
  return wav;
}

DWORD streamTestTone(HSTREAM, void* pBuffer, DWORD nLength, void*) {
  if (!gbUseBASS) return 0;
  if (gbClosingDown) return BASS_STREAMPROC_END;
  const size_t n = nLength / 2;
  if (gaToneSamples.size() < n) gaToneSamples.resize(n);
  const float fScale = grTestTone.bScaleByTestLevel ? testLevel() : 1.0f;
  const double dStep = grTestTone.dFrequency * kTwoPi / grTestTone.dSampleRate;
  double dPhase = grTestTone.dPhase;
  for (size_t i = 0; i < n; ++i) {
    gaToneSamples[i] = (int16_t)std::lround(std::sin(dPhase) * 32767.0 * fScale);
    dPhase += dStep;
    if (dPhase >= kTwoPi) dPhase -= kTwoPi;  // keeps precision over a long tone
  }
  grTestTone.dPhase = dPhase;
  std::memcpy(pBuffer, gaToneSamples.data(), n * 2);
  return nLength;
}

int playStreamProcTestTone(int nDevNo, float fLevel) {
  if (!gbUseBASS) return 1;
  const int nDevPtr = testToneDevPtr(nDevNo);
  if (nDevPtr < 0) return 0;
  tyDev& rDev = gaDevForDevChgs[nDevPtr];
  const int nPhys = openPhysDevByName(rDev.sPhysicalDev, editedMapDriver());
  if (nPhys >= 0) {
    const int nRate = startToneGenerator(gaPhysicalDevs[nPhys].nSampleRate, true);
    BASS_SetDevice(rDev.nBassDevice);
    BASS_SetConfig(BASS_CONFIG_BUFFER, 300);
    HSTREAM h = BASS_StreamCreate(nRate, 1, rDev.nBassSpeakerFlags, streamTestTone, nullptr);
    if (!h) {
      if (BASS_ErrorGetCode() == kBassErrorSpeaker) {
        showUnavailableSpeaker(rDev, "\r\n\r\n");
        return 0;
      }
      reportBassError("playStreamProcTestTone", BASS_ErrorGetCode(), "BASS_StreamCreate failed");
    } else if (!placeOnOutputs(h, rDev)) {
      BASS_StreamFree(h);
      showUnavailableSpeaker(rDev, "\r\n\r\n");
      return 0;
    }
    logNewHandle(1, (int)h, "playStreamProcTestTone");
    BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 0.0f);
    BASS_ChannelSlideAttribute(h, BASS_ATTRIB_VOL, fLevel, 100);
    if (!BASS_ChannelPlay(h, TRUE)) reportLastBassError("playStreamProcTestTone", "Cannot play test tone");
    markTonePlaying(nDevPtr, h, nDevNo, -1);
  }
  askForMeterChannels();
  startVUDisplayIfReqd(false);
  return 1;
}

int playStreamProcTestToneToMixerStream(int nMixerStreamPtr, int nDevNo, float fLevel) {
  if (!gbUseBASS) return 1;
  if (nMixerStreamPtr < 0 || nMixerStreamPtr >= gaMixerStreams.size()) return 0;
  remakeMixer(nMixerStreamPtr, liveDevPtr(nDevNo));
  tyMixerStream& rMixer = gaMixerStreams[nMixerStreamPtr];
  const int nRate = startToneGenerator(rMixer.nMixerRate, false);
  HSTREAM h = BASS_StreamCreate(nRate, 1, BASS_STREAM_DECODE, streamTestTone, nullptr);
  if (!h) {
    reportBassError("playStreamProcTestToneToMixerStream", BASS_ErrorGetCode(), "BASS_StreamCreate failed");
    return 0;
  }
  logNewHandle(1, (int)h, "playStreamProcTestToneToMixerStream");
  BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, fLevel);
  addChannelToMixer(rMixer, h, BASS_MIXER_BUFFER);
  rMixer.nTestToneStream = h;
  markTonePlaying(testToneDevPtr(nDevNo), h, nDevNo, nMixerStreamPtr);
  startVUDisplayIfReqd(false);
  return 1;
}

int playResFile(int nDevNo, float fLevel) {
  const int nDevPtr = testToneDevPtr(nDevNo);
  if (nDevPtr < 0) return -100;
  tyDev& rDev = gaDevForDevChgs[nDevPtr];
  BASS_SetDevice(rDev.nBassDevice);
  if (rDev.nTestChan) {
    BASS_StreamFree((HSTREAM)rDev.nTestChan);
    logFreeHandle(rDev.nTestChan, "playResFile");
    rDev.nTestChan = 0;
  }
  const std::vector<uint8_t>& wav = testSoundWav();
  HSTREAM h = BASS_StreamCreateFile(TRUE, wav.data(), 0, wav.size(), (DWORD)rDev.nBassSpeakerFlags | BASS_SAMPLE_LOOP);
  if (!h) return BASS_ErrorGetCode();
  if (!placeOnOutputs(h, rDev)) {
    const int nError = BASS_ErrorGetCode();
    BASS_StreamFree(h);
    return nError;
  }
  logNewHandle(1, (int)h, "playResFile");
  BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, fLevel);  // 0 is a silent test level, not "no level"
  BASS_ChannelPlay(h, TRUE);
  rDev.nTestChan = (int)h;
  return 0;
}

int playTestTone(int nDevNo, float fLevel) {
  const int nDevPtr = testToneDevPtr(nDevNo);
  if (nDevPtr < 0) return 0;
  tyDev& rDev = gaDevForDevChgs[nDevPtr];
  // A device without its physical device (one ignored for this run) plays
  // nothing and no tone is marked playing: the server has no outputs of it to
  // route the generator to, and the stop, which mutes the generator only when
  // outputs were named, would leave it open.
  if (!physDevUsable(rDev.nPhysDevPtr)) return 0;
  int nResult = 1;
  if (gbUseBASS) {
    int nError = playResFile(nDevNo, fLevel);
    if (nError == kBassErrorSpeaker) {
      showUnavailableSpeaker(rDev, "\n\n");
      nResult = 0;
    } else if (nError != 0) {
      reportBassError("playTestTone", nError, "Cannot play test tone");
    }
  } else {
    gsTestToneSMSChans = rDev.sSMSOutputChans;
    sendToServer("set gen 1000 shape sine freq 440", "playTestTone");
    sendToServer("set chan i1000 mute off gain 1", "playTestTone");
    sendToServer("set chan x1000." + gsTestToneSMSChans + " gaindb " + testLevelText() + " fadetime " +
                     gsTestToneFadeTime,
                 "playTestTone");
  }
  grTestTone.bScaleByTestLevel = false;
  markTonePlaying(nDevPtr, (uint32_t)gaDevForDevChgs[nDevPtr].nTestChan, nDevNo, -1);
  askForMeterChannels();
  startVUDisplayIfReqd(false);
  return nResult;
}

void stopTestTone() {
  if (gbUseBASS && grTestTone.nStream) {
    BASS_ChannelSlideAttribute(grTestTone.nStream, BASS_ATTRIB_VOL, -2.0f, 100);
    freeStreamRequest(grTestTone.nStream, -1, -1, -1, 0, 0, grTestTone.nMixerStreamPtr, 0);
    // The delayed release frees it once its slide is over: the next built-in
    // sound on this output must not free it again, cutting that slide off.
    const int nDevPtr = grTestTone.nDevMapDevPtr;
    if (nDevPtr >= 0 && nDevPtr < (int)gaDevForDevChgs.size() &&
        gaDevForDevChgs[nDevPtr].nTestChan == (int)grTestTone.nStream)
      gaDevForDevChgs[nDevPtr].nTestChan = 0;
    grTestTone.nStream = 0;
  } else if (!gbUseBASS && !gsTestToneSMSChans.empty()) {
    sendToServer("set chan i1000 mute on", "stopTestTone");
    sendToServer("set chan x1000." + gsTestToneSMSChans + " gain 0", "stopTestTone");
    gsTestToneSMSChans.clear();
  }
  grTestTone.bPlaying = false;
  grTestTone.qStopTime = sysMilliseconds() + 1000;
  askForMeterChannels(sysMilliseconds() + 100);
}

void setTestToneLevel() {
  if (gbUseBASS) {
    if (grTestTone.bPlaying && grTestTone.nStream && !grTestTone.bScaleByTestLevel)
      BASS_ChannelSetAttribute(grTestTone.nStream, BASS_ATTRIB_VOL, testLevel());
  } else if (grTestTone.bPlaying && !gsTestToneSMSChans.empty()) {
    sendToServer("set chan x1000." + gsTestToneSMSChans + " gaindb " + testLevelText() + " fadetime " +
                     gsTestToneFadeTime,
                 "setTestToneLevel");
  }
}

namespace {

// The server channels of a device: its first channel and count, when its
// physical device is (or can be) opened.
bool liveTestChannels(int nDevPtr, bool bInput, int& rFirst, int& rCount) {
  const tyDev& rDev = gaDevForDevChgs[nDevPtr];
  if (rDev.nPhysDevPtr < 0 || !physDevUsable(rDev.nPhysDevPtr)) return false;
  rFirst = bInput ? rDev.nSMSFirstInputChan : rDev.nSMSFirstOutputChan;
  rCount = bInput ? rDev.nNrOfInputChans : rDev.nNrOfOutputChans;
  return true;
}

}  // namespace

int doLiveTest(int nInputNo, int nOutputNo) {
  if (nInputNo < 0 || nInputNo >= (int)grProdForDevChgs.aLiveInputLogicalDevs.size() || nOutputNo < 0 ||
      nOutputNo >= (int)grProdForDevChgs.aAudioLogicalDevs.size())
    return 0;
  const std::string& sInput = grProdForDevChgs.aLiveInputLogicalDevs[nInputNo].sLogicalDev;
  const std::string& sOutput = grProdForDevChgs.aAudioLogicalDevs[nOutputNo].sLogicalDev;
  gnLiveTestInputDevPtr = sInput.empty() ? -1 : getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_LIVE_INPUT, sInput, -1);
  gnLiveTestOutputDevPtr = sOutput.empty() ? -1 : getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, sOutput, -1);
  if (gnLiveTestInputDevPtr < 0 || gnLiveTestOutputDevPtr < 0) return 0;
  int nFirstIn = 0, nInCount = 0, nFirstOut = 0, nOutCount = 0;
  if (!liveTestChannels(gnLiveTestInputDevPtr, true, nFirstIn, nInCount) ||
      !liveTestChannels(gnLiveTestOutputDevPtr, false, nFirstOut, nOutCount))
    return 0;
  if (gbUseSMS) {
    std::string sList = "set chan";
    for (int i = nFirstIn; i < nFirstIn + nInCount; ++i)
      for (int o = nFirstOut; o < nFirstOut + nOutCount; ++o) sList += " x" + std::to_string(i) + "." + std::to_string(o);
    const std::string sNames = "(" + sInput + ", " + sOutput + ")";
    sendToServer(sList + " gaindb " + grProdForDevChgs.aAudioLogicalDevs[nOutputNo].sDfltDBLevel +
                     " fadetime 0.2; doLiveTest" + sNames,
                 "");
    gsLiveTestStopCommand = sList + " gain 0 fadetime 0.2; $1" + sNames;
  }
  gnLiveTestFirstInput = nFirstIn;
  gbLiveTestRunning = true;
  buildVUCommandString();
  samAddRequest("doLiveTest", JIX_SAM_BUILD_DEV_CHANNEL_LIST, 0, 0.0f, 0, "", 0);
  startVUDisplayIfReqd(false);
  return 1;
}

void stopLiveTest() {
  const bool bWasRunning = gbLiveTestRunning;
  if (gbUseSMS && gbLiveTestRunning) {
    std::string sCommand = gsLiveTestStopCommand;
    size_t p = sCommand.find("$1");
    if (p != std::string::npos) sCommand.replace(p, 2, "stopLiveTest");
    sendToServer(sCommand, "");
  }
  clearLiveTestVUDisplay();
  gbLiveTestRunning = false;
  WEP_resetLiveTestButtons();
  buildVUCommandString();
  if (bWasRunning) startVUDisplayIfReqd(false);  // with the main meters off they rest again
}
