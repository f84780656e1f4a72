/*
 * Puts the audio globals back to a fresh start around each test and builds a one-map device setup
 * in memory. Teardown closes devices and frees streams first and resets the globals last, because
 * closing still needs the current driver number. addDevMap has to run before addAudioOutput, which
 * finds its map through grProd.nDevMapPtr; setUpItemOutputs makes both calls in that order, then
 * lists the physical devices and binds the outputs to them. constantSource supplies a signal of
 * known value, and levelDB measures such a signal at the end of a recorded WAV.
 */
#include "AudioDevFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "AudioDevEnv.h"
#include "JixAudio.h"
#include "audio/AudioDevMap.h"
#include "audio/BassChanInfo.h"
#include "audio/VUDisplay.h"
#include "TempHome.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "playback/Threads.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

namespace audiodev {
namespace {

// Keyed by stream handle. Each float has its own heap block, so the address a stream was given
// stays good while entries come and go.
std::map<uint32_t, std::unique_ptr<float>> gConstValues;

// The length is in bytes over all channels: 4096 bytes are 1024 floats. Returning the full length
// keeps the stream from ending.
DWORD constantProc(HSTREAM, void* buffer, DWORD length, void* user) {
  const float v = *static_cast<const float*>(user);
  float* p = static_cast<float*>(buffer);
  for (DWORD i = 0; i < length / sizeof(float); i++) p[i] = v;
  return length;
}

// Everything the tests change goes back to the state of a fresh start.
void resetAudioState() {
  gaDev.clear();
  gaDevMap.clear();
  gnLastDevMap = gnLastDev = -1;
  gaDevForChecker.clear();
  grDevMapForChecker = tyDevMap{};
  // The production properties' copies.
  gaDevForDevChgs.clear();
  gaDevMapForDevChgs.clear();
  gnLastDevForDevChgs = gnLastDevMapForDevChgs = -1;
  gnDevMapCountForDevChgs = 0;
  grProdForDevChgs = tyProd{};
  grProd = tyProd{};
  grProd.nDevMapPtr = -1;
  gnPhysicalDevCount = 0;
  gnPhysDevSortedCount = 0;
  for (tyAudioDriverProbe& p : gaAudioDriverProbe) p = tyAudioDriverProbe{};
  gnPrimaryPhysDev = -1;
  gnCurrAudioDriver = gnPrevAudioDriver = 0;
  gbUseBASS = gbUseSMS = gbUseBASSMixer = false;
  grDriverSettings = tyDriverSettings{};
  grDriverSettings.nSampleRate = audiotest::kRate;  // as the test sources: no resampling
  grMasterFader = tyMasterFader{};
  gbASIOInitialised = gbASIOStarted = false;
  gnMixerStreamCount = 0;
  gnLastAud = 0;
  gnLastCue = 0;
  gnOperMode = 1;
  initMixerStreamsArray();
}

}  // namespace

void AudioDevFixture::SetUp() {
  // GoogleTest still calls TearDown after a skip here, so TearDown makes the same check.
  if (inNoSoundCardChild()) GTEST_SKIP() << "the computer without sound runs one test only";
  resetAudioState();
  takeBoxes();
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 10000);
  ASSERT_EQ(initBassNoSoundDev(), 0);
}

void AudioDevFixture::TearDown() {
  if (inNoSoundCardChild()) return;
  // With no driver chosen the number is 0, and the BASS_DS devices are closed instead.
  closeDevices(gnCurrAudioDriver ? gnCurrAudioDriver : JIX_DRV_BASS_DS);
  // Devices a test opened itself.
  for (DWORD n = 1; n < 4; n++)
    if (BASS_SetDevice(n)) BASS_Free();
  for (DWORD n = 0; n < 2; n++)
    if (BASS_ASIO_SetDevice(n)) BASS_ASIO_Free();
  // Streams go before their values, since constantProc reads through a raw pointer into this map.
  for (auto& [h, v] : gConstValues) BASS_StreamFree(h);
  gConstValues.clear();
  resetAudioState();
}

// Resets globals only: open devices and constant streams stay until TearDown.
void AudioDevFixture::resetForCase() { resetAudioState(); }

void AudioDevFixture::setUpItemOutputs(const std::string& sTag, int nChans,
                                       const std::vector<std::pair<std::string, std::string>>& outputs) {
  dir_ = jixtest::makeTempDir(sTag);
  ASSERT_FALSE(dir_.empty());
  initStreamFreeList();
  initLoopSyncList();
  gnLastFileData = 0;
  gnStandbyCuePtr = -1;
  setFileTypeList();  // the extension lists that tell a file's kind
  setenv("JIX_AUDIO_FILE_CHANS", std::to_string(nChans).c_str(), 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  static const int kSpeakers[] = {BASS_SPEAKER_FRONT, BASS_SPEAKER_REAR};
  // The first output gets the front speaker pair, the second the rear pair, later ones no flag.
  for (size_t i = 0; i < outputs.size(); i++)
    addAudioOutput(outputs[i].first, "WAV file", outputs[i].second, i < 2 ? kSpeakers[i] : 0);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  try {
    // A fatal report throws ProgramEnded here, so the test fails with the text of the logged
    // boxes.
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  } catch (const ProgramEnded&) {
    FAIL() << takeBoxes();
  }
}

// The map is always index 0, so a second call replaces the first map.
int AudioDevFixture::addDevMap(int nAudioDriver) {
  const int n = 0;
  gaDevMap.resize(n + 1);
  tyDevMap& m = gaDevMap[n];
  m = tyDevMap{};
  m.sDevMapName = "Test";
  m.nAudioDriver = nAudioDriver;
  grProd.nDevMapPtr = n;
  gnCurrAudioDriver = nAudioDriver;
  setAudioDriverGlobalFlags();
  return n;
}

int AudioDevFixture::addAudioOutput(const std::string& sLogical, const std::string& sPhysical,
                                    const std::string& sOutputs, int nSpeakerFlags) {
  tyDevMap& m = gaDevMap[grProd.nDevMapPtr];
  int d = 0;
  while (d < static_cast<int>(gaDev.size()) && gaDev[static_cast<size_t>(d)].bExists) d++;
  if (d >= static_cast<int>(gaDev.size())) gaDev.resize(static_cast<size_t>(d) + 1);
  // Taken after the resize, which can move the elements.
  tyDev& dev = gaDev[d];
  dev = tyDev{};
  dev.bExists = true;
  dev.nDevGrp = JIX_DEVGRP_AUDIO_OUTPUT;
  dev.nDevType = JIX_DEVTYPE_AUDIO_OUT;
  dev.sLogicalDev = sLogical;
  dev.sPhysicalDev = sPhysical;
  dev.sOutputs = sOutputs;
  dev.nBassSpeakerFlags = nSpeakerFlags;
  dev.nNrOfOutputChans = getNumChansFromRange(sOutputs);
  // A negative first index means an empty chain. Adding devices 0 and 1 gives first 0, last 1,
  // with 0 and 1 linked both ways.
  if (m.nFirstDevIndex < 0) {
    m.nFirstDevIndex = d;
  } else {
    gaDev[m.nLastDevIndex].nNextDevIndex = d;
    dev.nPrevDevIndex = m.nLastDevIndex;
  }
  m.nLastDevIndex = d;
  // Takes the first entry without a name.
  for (auto& l : grProd.aAudioLogicalDevs) {
    if (!l.sLogicalDev.empty()) continue;
    l.sLogicalDev = sLogical;
    l.nDevType = JIX_DEVTYPE_AUDIO_OUT;
    l.nNumChans = dev.nNrOfOutputChans;
    break;
  }
  return d;
}

void AudioDevFixture::render(int nFrames) { JIX_Audio_Render(static_cast<DWORD>(nFrames)); }

uint32_t AudioDevFixture::constantSource(float fValue, int nChans, int nPlayDevice) {
  BASS_SetDevice(static_cast<DWORD>(nPlayDevice < 0 ? 0 : nPlayDevice));
  auto value = std::make_unique<float>(fValue);
  const DWORD nFlags = nPlayDevice >= 0 ? BASS_SAMPLE_FLOAT : BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT;
  const HSTREAM h = BASS_StreamCreate(audiotest::kRate, static_cast<DWORD>(nChans), nFlags,
                                      constantProc, value.get());
  // Moving the pointer leaves the float at the address the stream holds; if creation failed, the
  // float is freed on return.
  if (h) gConstValues[h] = std::move(value);
  return h;
}

// Averages absolute values, so a constant of 0.5 or -0.5 gives about -6.02 dB. Silence or no
// frames gives -1000, avoiding the logarithm of zero.
double levelDB(const audiotest::tyWav& w, int nChannel, int nLastFrames) {
  double sum = 0.0;
  const int64_t nEnd = w.frames();
  const int64_t nStart = std::max<int64_t>(0, nEnd - nLastFrames);
  for (int64_t f = nStart; f < nEnd; f++) sum += std::fabs(w.at(f, nChannel));
  const double mean = nEnd > nStart ? sum / static_cast<double>(nEnd - nStart) : 0.0;
  return mean > 0.0 ? 20.0 * std::log10(mean) : -1000.0;
}

}  // namespace audiodev
