/*
 * Builds one playable audio item whose sound is a constant, so a test can predict each rendered
 * sample. SetUp puts the program clock on rendered frames and fills the records; bindItem then
 * opens the device, adds the source to its mixer and writes the handles into those records.
 * Rendering moves sound and clock together, and heard() closes the devices before it reads the
 * result. After nextCase the records are fresh but unbound, so bindItem is needed again.
 */
#include "LevelFixture.h"

#include <cstdlib>
#include <memory>

#include "AudioDevEnv.h"
#include "JixAudio.h"
#include "audio/AudLevels.h"
#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"

namespace levels {
namespace {

// Shared by all sources, as constantProc reads it at each call; nextCase leaves it alone and
// TearDown puts it back.
float gSourceValue = kSource;

DWORD constantProc(HSTREAM, void* buffer, DWORD length, void*) {
  float* p = static_cast<float*>(buffer);
  // The length is in bytes: 3840 bytes are 960 floats, whatever the channel count.
  for (DWORD i = 0; i < length / sizeof(float); i++) p[i] = gSourceValue;
  return length;
}

}  // namespace

// Part milliseconds are dropped: 4799 frames give 99, 4800 give 100.
int64_t virtualMs() { return static_cast<int64_t>(JIX_Audio_VirtualFrames() / kFramesPerMs); }

void LevelFixture::SetUp() {
  audiodev::AudioDevFixture::SetUp();
  // A skip in the base SetUp only returns from that call, so it is checked here too.
  if (IsSkipped()) return;
  setProdGlobalsForRange(0, true);
  sysSetMillisecondClock(virtualMs);
  setUpItem();
}

void LevelFixture::setUpItem() {
  aCue.ensureSize(8);
  aSub.ensureSize(8);
  aAud.ensureSize(8);
  for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
  for (int i = 0; i < aSub.size(); i++) aSub[i] = tySub{};
  for (int i = 0; i < aAud.size(); i++) aAud[i] = tyAud{};
  gnLastCue = gnLastSub = 1;
  gnLastAud = kAud;
  aCue[1].nFirstSubIndex = 1;
  aSub[1].nCueIndex = 1;
  aSub[1].bSubTypeF = true;
  aSub[1].nFirstAudIndex = kAud;
  tyAud& a = aAud[kAud];
  a.nCueIndex = 1;
  a.nSubIndex = 1;
  a.bAudTypeF = true;
  a.nFileFormat = 1;
  a.sAudLabel = "Q1<1>";
  a.nFirstDev = a.nLastDev = 0;
  a.sLogicalDev[0] = "Front";
  a.nMatrixOutputs[0] = 2;
  gqTimeNow = 0;
}

void LevelFixture::TearDown() {
  sysSetMillisecondClock(nullptr);
  gqTimeNow = 0;
  gSourceValue = kSource;
  if (chan_) BASS_StreamFree(chan_);
  if (extra_) BASS_StreamFree(extra_);
  chan_ = extra_ = 0;
  gnLastCue = gnLastSub = 0;
  audiodev::AudioDevFixture::TearDown();
  setProdGlobalsForRange(0, true);
}

// A failed ASSERT only leaves this function, so callers must check for fatal failures themselves.
// Call it once per case, since chan_ holds a single handle.
void LevelFixture::bindItem(int nChans, bool bMatrix, float fVolume) {
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  front_ = addAudioOutput("Front", "WAV file", "1-2");
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  try {
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << audiodev::takeBoxes();
  }
  ASSERT_TRUE(gbUseBASS);
  ASSERT_TRUE(gbUseBASSMixer);
  setMasterFader(1.0f, false);
  const int m = gaDev[front_].nMixerStreamPtr;
  // The pointer is an index into gaMixerStreams, so it is checked before use.
  ASSERT_GE(m, 0);
  mixer_ = gaMixerStreams[m].nMixerHandle;
  ASSERT_NE(mixer_, 0u);
  chan_ = addMixerSource(nChans, bMatrix, fVolume);
  ASSERT_NE(chan_, 0u);
  tyAud& a = aAud[kAud];
  a.nChannel[0] = static_cast<int>(chan_);
  a.nDevMapDevPtr[0] = front_;
  a.bUseMatrix[0] = bMatrix;
  a.nMatrixInputs = nChans;
  a.nMatrixFirstOutput[0] = 0;
  a.fMatrixGain[0] = 1.0f;
}

// Needs mixer_ from bindItem. Returns 0 on failure; otherwise the caller keeps the handle, in
// chan_ or extra_ if the fixture is to free it.
uint32_t LevelFixture::addMixerSource(int nChans, bool bMatrix, float fVolume) {
  const HSTREAM h = BASS_StreamCreate(audiotest::kRate, static_cast<DWORD>(nChans),
                                      BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, constantProc, nullptr);
  if (!h) return 0;
  BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, fVolume);
  // Without this flag the mixer would fade the source in, and the first samples would fall short
  // of the constant.
  DWORD nFlags = BASS_MIXER_CHAN_NORAMPIN;
  if (bMatrix) nFlags |= BASS_MIXER_CHAN_MATRIX;
  if (!BASS_Mixer_StreamAddChannel(mixer_, h, nFlags)) {
    BASS_StreamFree(h);
    return 0;
  }
  return h;
}

void LevelFixture::nextCase() {
  closeDevices(JIX_DRV_BASS_DS);
  if (chan_) BASS_StreamFree(chan_);
  if (extra_) BASS_StreamFree(extra_);
  chan_ = extra_ = 0;
  resetForCase();
  setUpItem();
}

void LevelFixture::renderMs(int nMs) { render(nMs * kFramesPerMs); }

audiotest::tyWav LevelFixture::heard() {
  closeDevices(JIX_DRV_BASS_DS);
  return audiotest::readWav(audiodev::sharedModeFile());
}

}  // namespace levels
