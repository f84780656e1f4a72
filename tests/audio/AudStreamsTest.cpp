// The streams of an audio-file item on the WAV-file devices: one decoding
// source per file, a split per output when the item plays on two, each
// channel paused in its output's mixer (or not played on a direct output)
// until it is started, and the item's errors when it cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "AudioDevEnv.h"
#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "JixAudio.h"
#include "Sys.h"
#include "TempHome.h"
#include "audio/AudLevels.h"
#include "audio/AudLoops.h"
#include "audio/AudPlay.h"
#include "audio/AudioDevMap.h"
#include "audio/BassChanInfo.h"
#include "audio/TestTone.h"
#include "common/Decoders.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

using audiodev::AudioDevFixture;
using audiotest::indexOf;
using audiotest::readWav;
using audiotest::tyWav;

constexpr int kBlock = 4800;
constexpr int kFileFrames = 48000;

class AudStreams : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    media_ = jixtest::makeTempDir("jixaudstreams");
    audiotest::writeIndexWav(file("index.wav"), kFileFrames);
  }
  void TearDown() override {
    gnLastAud = 0;
    std::error_code ec;
    std::filesystem::remove_all(media_, ec);
    AudioDevFixture::TearDown();
  }
  std::string file(const std::string& name) const { return media_ + "/" + name; }

  // Front on outputs 1-2 and Rear on 3-4 of the four-channel WAV device.
  void bind(int nDriver, bool bMixers) {
    driver_ = nDriver;
    setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
    grDriverSettings.bUseBASSMixer = bMixers;
    addDevMap(nDriver);
    const bool bShared = nDriver == JIX_DRV_BASS_DS;
    front_ = addAudioOutput("Front", "WAV file", "1-2", bShared ? BASS_SPEAKER_FRONT : 0);
    rear_ = addAudioOutput("Rear", "WAV file", "3-4", bShared ? BASS_SPEAKER_REAR : 0);
    mapOutputs();
    ASSERT_EQ(gbUseBASSMixer, bMixers || nDriver == JIX_DRV_BASS_ASIO);
  }
  // The outputs added bound to the WAV device, as a production's load does.
  void mapOutputs() {
    ASSERT_EQ(loadArrayPhysicalDevs(driver_, false), 1);
    try {
      mapAudLogicalDevsToPhysicalDevs(driver_);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << audiodev::takeBoxes();
    }
  }
  int item(const std::string& sFile, std::initializer_list<const char*> devs) {
    const int k = ++gnLastAud;
    aAud.ensureSize(k + 2);
    tyAud& a = aAud[k];
    a = grAudDef;
    a.sCue = "Q1";
    a.sAudLabel = "Q1";
    a.sFileName = a.sStoredFileName = sFile;
    a.sFileExt = "wav";
    a.nFileFormat = 1;
    a.bAudTypeF = a.bAudTypeForP = a.bAudTypeAorF = true;
    a.nFileDataPtr = -1;
    int d = 0;
    for (const char* s : devs) {
      a.sLogicalDev[static_cast<size_t>(d)] = s;
      a.fBaseLevel[static_cast<size_t>(d)] = 1.0f;
      d++;
    }
    setFirstAndLastDev(k);
    return k;
  }
  int open(int k) {
    tyAudDevStep step;
    step.sProcName = "openMediaFile[Q1]";
    step.fnTimesFit = [](int) { return true; };
    const int r = openAudDevicesForBASS(k, step);
    // Opened, as opening the item marks it: closing the devices then frees
    // its streams (a decoding stream of the ASIO path would outlive them).
    if (r == 1) aAud[k].nFileState = 1;
    bOpened_ = step.bOpened;
    bDevFound_ = step.bDevFound;
    return r;
  }
  // The single output "Out" on sOutputs of a 32-channel WAV device, with the
  // speaker flags the device-map check gives it on its copies of the map,
  // bound as a production's load binds it. bAsioListedFirst: the other
  // driver's devices, whose WAV device has the same name, were listed before.
  int bindCheckedOutput(const char* sOutputs, bool bMixers, bool bAsioListedFirst = false) {
    resetForCase();
    driver_ = JIX_DRV_BASS_DS;
    setenv("JIX_AUDIO_FILE_CHANS", "32", 1);
    if (bAsioListedFirst) {
      EXPECT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
    }
    grDriverSettings.bUseBASSMixer = bMixers;
    addDevMap(driver_);
    const int d = addAudioOutput("Out", "WAV file", sOutputs);
    gaDev[d].nFirst1BasedOutputChan = getFirst1BasedChanFromRange(sOutputs);
    EXPECT_EQ(loadArrayPhysicalDevs(driver_, false), 1);
    gnLastDevMap = grProd.nDevMapPtr;
    gnLastDev = static_cast<int>(gaDev.size()) - 1;
    updateDevMapPhysicalDevPtrs();
    grDevMapForChecker = gaDevMap[grProd.nDevMapPtr];
    gaDevForChecker = gaDev;
    setBassInfoInDevMapForChecker();
    gaDev = gaDevForChecker;
    mapOutputs();
    return d;
  }
  // Item k opened and played on its first output for two blocks: the first
  // sound each device channel of the WAV file holds (0: silent throughout).
  std::vector<float> firstHeard(int k, bool bMixers, const std::string& sCase) {
    EXPECT_EQ(open(k), 1) << sCase;
    const tyAud& a = aAud[k];
    EXPECT_EQ(a.sErrorMsg, "") << sCase;
    if (bMixers)
      unpause(a.nChannel[0]);
    else
      EXPECT_TRUE(BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[0]), FALSE)) << sCase;
    render(kBlock);
    render(kBlock);
    const tyWav w = heard();
    std::vector<float> first(static_cast<size_t>(w.chans), 0.0f);
    for (int ch = 0; ch < w.chans; ch++)
      for (int64_t f = 0; f < w.frames() && first[static_cast<size_t>(ch)] == 0.0f; f++)
        first[static_cast<size_t>(ch)] = w.at(f, ch);
    EXPECT_EQ(w.chans, 32) << sCase;
    return first;
  }
  // "All" on outputs 1-4 of the four-channel ASIO WAV device and "Rear" on
  // its outputs 3-4, which shares All's mixer.
  void bindRearSharingAll() {
    driver_ = JIX_DRV_BASS_ASIO;
    setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
    grDriverSettings.bUseBASSMixer = true;
    addDevMap(driver_);
    addAudioOutput("All", "WAV file", "1-4");
    rear_ = addAudioOutput("Rear", "WAV file", "3-4");
    mapOutputs();
  }
  // From the second block on, Rear's left output (3) sounds and its right
  // one (4) is silent.
  void expectRearPannedLeft() {
    const tyWav w = heard();
    ASSERT_EQ(w.chans, 4);
    float fLeft = 0.0f, fRight = 0.0f;
    for (int64_t f = kBlock; f < w.frames(); f++) {
      fLeft = std::max(fLeft, std::abs(w.at(f, 2)));
      fRight = std::max(fRight, std::abs(w.at(f, 3)));
    }
    EXPECT_GT(fLeft, 0.2f) << "output 3, the left side, plays";
    EXPECT_EQ(fRight, 0.0f) << "output 4, the right side, is panned away";
  }
  // The loudest sample heard on the device channels given.
  static float peakOn(const tyWav& w, std::initializer_list<int> chans) {
    float fPeak = 0.0f;
    for (int64_t f = 0; f < w.frames(); f++)
      for (const int ch : chans) fPeak = std::max(fPeak, std::abs(w.at(f, ch)));
    return fPeak;
  }
  uint32_t mixerOf(int nDev) const { return gaMixerStreams[gaDev[nDev].nMixerStreamPtr].nMixerHandle; }
  static bool pausedInMixer(int h) {
    return (BASS_Mixer_ChannelFlags(static_cast<DWORD>(h), 0, 0) & BASS_MIXER_PAUSE) != 0;
  }
  static void unpause(int h) { BASS_Mixer_ChannelFlags(static_cast<DWORD>(h), 0, BASS_MIXER_PAUSE); }
  tyWav heard() {
    closeDevices(driver_);
    return readWav(driver_ == JIX_DRV_BASS_ASIO ? audiodev::asioFile() : audiodev::sharedModeFile());
  }
  // The first output frame at which the pair from nChan on is not silent,
  // -1 when it is silent throughout; from there on it must play the index
  // file from its first frame, one frame per frame.
  static int64_t checkPlaysFromStart(const tyWav& w, int nChan, int64_t nFrames) {
    int64_t nStart = -1;
    for (int64_t f = 0; f < w.frames() && nStart < 0; f++)
      if (w.at(f, nChan) != 0.0f) nStart = f;
    if (nStart < 0) return -1;
    for (int64_t i = 0; i < nFrames && nStart + i < w.frames(); i++) {
      EXPECT_EQ(indexOf(w.at(nStart + i, nChan)), i) << "channel " << nChan << " output frame " << nStart + i;
      EXPECT_EQ(indexOf(-w.at(nStart + i, nChan + 1)), i) << "channel " << nChan + 1;
      if (HasFailure()) break;
    }
    return nStart;
  }
  std::string media_;
  int driver_ = 0;
  int front_ = -1, rear_ = -1;
  bool bOpened_ = false, bDevFound_ = false;
};

struct tyDriverCase {
  int nDriver;
  const char* sName;
};
void PrintTo(const tyDriverCase& c, std::ostream* os) { *os << c.sName; }

class WithMixers : public AudStreams, public ::testing::WithParamInterface<tyDriverCase> {};

TEST_P(WithMixers, OneOutputTakesTheSourceItselfPausedUntilStarted) {
  bind(GetParam().nDriver, true);
  const int k = item(file("index.wav"), {"Front"});
  ASSERT_EQ(open(k), 1);
  const tyAud& a = aAud[k];
  EXPECT_TRUE(bOpened_);
  EXPECT_TRUE(bDevFound_);
  EXPECT_EQ(a.sErrorMsg, "");
  EXPECT_FALSE(a.bSplitStreams);
  ASSERT_NE(a.nSourceChannel, 0);
  EXPECT_EQ(a.nChannel[0], a.nSourceChannel) << "no split for a single output";
  EXPECT_EQ(a.sPlayer, "BASS");
  EXPECT_EQ(decodeHandle(a.nSourceChannel).rfind("source", 0), 0u) << decodeHandle(a.nSourceChannel);
  EXPECT_TRUE(a.bFloat);
  EXPECT_EQ(a.nBytesPerFrame, 8);
  EXPECT_EQ(a.nSampleRate, 48000);
  EXPECT_EQ(a.nFileChannels, 2);
  EXPECT_EQ(a.nFileDuration, 1000);
  EXPECT_EQ(a.qFileBytes, kFileFrames * 8);
  EXPECT_NE(a.nDecodeFlags[0] & static_cast<int>(BASS_SAMPLE_FLOAT), 0);
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(static_cast<DWORD>(a.nSourceChannel), &info));
  EXPECT_NE(info.flags & BASS_STREAM_DECODE, 0u) << "a mixer source decodes";
  EXPECT_EQ(a.nMixerStreamPtr[0], gaDev[front_].nMixerStreamPtr);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(a.nChannel[0])), mixerOf(front_));
  EXPECT_TRUE(pausedInMixer(a.nChannel[0]));
  EXPECT_EQ(a.nMatrixInputs, 2);

  render(kBlock);
  render(kBlock);
  unpause(a.nChannel[0]);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  const int64_t nStart = checkPlaysFromStart(w, 0, kBlock);
  EXPECT_GE(nStart, 2 * kBlock) << "nothing is heard before the channel is started";
  EXPECT_EQ(checkPlaysFromStart(w, 2, 1), -1) << "nothing on the other output";
}

TEST_P(WithMixers, TwoOutputsGetOneSplitEachOfOneSource) {
  bind(GetParam().nDriver, true);
  const int k = item(file("index.wav"), {"Front", "Rear"});
  ASSERT_EQ(open(k), 1);
  const tyAud& a = aAud[k];
  EXPECT_EQ(a.sErrorMsg, "");
  EXPECT_TRUE(a.bSplitStreams);
  ASSERT_NE(a.nSourceChannel, 0);
  for (int d = 0; d < 2; d++) {
    const int h = a.nChannel[static_cast<size_t>(d)];
    ASSERT_NE(h, 0) << d;
    EXPECT_NE(h, a.nSourceChannel);
    EXPECT_EQ(BASS_Split_StreamGetSource(static_cast<DWORD>(h)), static_cast<DWORD>(a.nSourceChannel));
    EXPECT_EQ(decodeHandle(h).rfind("splitter", 0), 0u) << decodeHandle(h);
    EXPECT_TRUE(pausedInMixer(h)) << d;
    EXPECT_NE(a.nDecodeFlags[static_cast<size_t>(d)] & static_cast<int>(BASS_SAMPLE_FLOAT), 0);
  }
  EXPECT_NE(a.nChannel[0], a.nChannel[1]);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(a.nChannel[0])), mixerOf(front_));
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(a.nChannel[1])), mixerOf(rear_));
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(a.nSourceChannel)), 0u) << "the source is in no mixer";

  render(kBlock);
  BASS_ChannelLock(mixerOf(front_), TRUE);
  BASS_ChannelLock(mixerOf(rear_), TRUE);
  unpause(a.nChannel[0]);
  unpause(a.nChannel[1]);
  BASS_ChannelLock(mixerOf(rear_), FALSE);
  BASS_ChannelLock(mixerOf(front_), FALSE);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  const int64_t nFront = checkPlaysFromStart(w, 0, 2 * kBlock - 1);
  const int64_t nRear = checkPlaysFromStart(w, 2, 2 * kBlock - 1);
  EXPECT_GE(nFront, kBlock);
  EXPECT_EQ(nFront, nRear) << "both outputs play the file in step";
}

INSTANTIATE_TEST_SUITE_P(Drivers, WithMixers,
                         ::testing::Values(tyDriverCase{JIX_DRV_BASS_DS, "SharedMode"},
                                           tyDriverCase{JIX_DRV_BASS_ASIO, "Asio"}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A device on part of the ASIO outputs of a larger one shares that device's
// mixer: its item is heard on its own outputs within the larger range.
TEST_F(AudStreams, ADeviceSharingALargerOnesAsioOutputsIsHeardOnItsOwnOutputs) {
  driver_ = JIX_DRV_BASS_ASIO;
  setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(driver_);
  const int all = addAudioOutput("All", "WAV file", "1-4");
  rear_ = addAudioOutput("Rear", "WAV file", "3-4");
  mapOutputs();
  ASSERT_EQ(gaDev[rear_].nMergedIntoDevPtr, all);
  const int k = item(file("index.wav"), {"Rear"});
  ASSERT_EQ(open(k), 1);
  const tyAud& a = aAud[k];
  ASSERT_TRUE(a.bUseMatrix[0]);
  ASSERT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(a.nChannel[0])), mixerOf(all));
  unpause(a.nChannel[0]);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  EXPECT_GE(checkPlaysFromStart(w, 2, kBlock), 0) << "heard on outputs 3 and 4";
  EXPECT_EQ(checkPlaysFromStart(w, 0, 1), -1) << "nothing on outputs 1 and 2";
}

// A cue on an output whose interface channel was refused (Side on outputs
// 3-4 of a two-channel interface) tries the channel again each time it
// starts and says so while it stays refused, rather than starting silently
// into a mixer nothing pulls; the tries leave the interface's other outputs
// sounding without a break.
TEST_F(AudStreams, ACueOnARefusedInterfaceChannelTriesItAgainAtEachStartAndSaysSo) {
  driver_ = JIX_DRV_BASS_ASIO;
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(driver_);
  front_ = addAudioOutput("Front", "WAV file", "1-2");
  const int side = addAudioOutput("Side", "WAV file", "3-4");
  mapOutputs();
  const std::string sRefused =
      "JIX Device Initialization\t" + LangWithParams("Errors", "CannotEnableASIOChan", "2") + "\n";
  ASSERT_EQ(audiodev::takeBoxes(), sRefused) << "when the map is bound";
  ASSERT_TRUE(gaMixerStreams[gaDev[side].nMixerStreamPtr].bASIOChanError);
  const int k = item(file("index.wav"), {"Side"});
  ASSERT_EQ(open(k), 1);
  // Front sounds meanwhile: the tries leave the interface running.
  const uint32_t src = constantSource(0.25f, 2);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixerOf(front_), src, 0));
  render(kBlock);
  const uint32_t hSide = mixerOf(side);
  for (int nStart = 1; nStart <= 2; ++nStart) {
    SCOPED_TRACE(nStart);
    playAudChannels(k, 0, 0, 0);
    EXPECT_EQ(audiodev::takeBoxes(), sRefused);
    // The cue's channel stays in the mixer whose channels are tried, so a
    // try that is granted is heard.
    EXPECT_EQ(mixerOf(side), hSide);
    EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(aAud[k].nChannel[0])), hSide);
    render(kBlock);
  }
  const tyWav w = heard();
  ASSERT_GE(w.frames(), 3 * kBlock);
  int64_t nGap = -1;
  for (int64_t f = 0; f < 3 * kBlock && nGap < 0; ++f)
    if (w.at(f, 0) != 0.25f || w.at(f, 1) != 0.25f) nGap = f;
  EXPECT_EQ(nGap, -1) << "Front's sound broke at frame " << nGap;
}

// A level change that ends during a loop's cross-fade hands its pan to the
// passes going on: on a device sharing a larger one's mixer the pan lives in
// the mixer matrix, so a hard-left pan leaves the right output silent.
TEST_F(AudStreams, APanHandedOnInALoopCrossFadeReachesASharedRangesOutputs) {
  bindRearSharingAll();
  audiotest::writeConstWav(file("loop.wav"), kFileFrames, 0.25f, 2);
  const int k = item(file("loop.wav"), {"Rear"});
  tyAud& a = aAud[k];
  a.bContainsLoop = true;
  a.nLoopXFadeTime = 200;
  ASSERT_EQ(open(k), 1);
  ASSERT_TRUE(a.bUseMatrix[0]);
  ASSERT_NE(a.nAltChannel[0], 0) << "the incoming pass's channel";
  // The cross-fade's time is up: the change is taken at once.
  a.bInLoopXFade = true;
  a.qLoopXFadeStartTime = sysMilliseconds() - 1000;
  a.bLCLevelSet[0] = true;
  a.fLCTargetLevel[0] = 1.0f;
  a.fLCTargetPan[0] = -1.0f;
  unpause(a.nChannel[0]);
  unpause(a.nAltChannel[0]);
  continueXfade(k);
  render(kBlock);
  render(kBlock);
  expectRearPannedLeft();
}

// A level change's pan slide on such a device goes through the matrix too:
// a hard-left pan leaves the right output silent.
TEST_F(AudStreams, APanSlideReachesASharedRangesOutputs) {
  bindRearSharingAll();
  audiotest::writeConstWav(file("steady.wav"), kFileFrames, 0.25f, 2);
  const int k = item(file("steady.wav"), {"Rear"});
  ASSERT_EQ(open(k), 1);
  const tyAud& a = aAud[k];
  ASSERT_TRUE(a.bUseMatrix[0]);
  unpause(a.nChannel[0]);
  slideChannelAttributes(k, 0, JIX_LEVEL_UNCHANGED, -1.0f, 0, 0);
  render(kBlock);
  render(kBlock);
  expectRearPannedLeft();
}

// The pan read back from a shared range's matrix is the pan the item plays
// at: a pair panned half left reads half left, while a range of one output
// or of four, which takes no pan, reads centre (its matrix feeds one row, or
// four rows alike, which is no side), as its faders and the editor show it.
TEST_F(AudStreams, APanReadFromASharedRangesMatrixIsCentreUnlessItIsAPair) {
  driver_ = JIX_DRV_BASS_ASIO;
  setenv("JIX_AUDIO_FILE_CHANS", "8", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(driver_);
  addAudioOutput("All", "WAV file", "1-8");
  addAudioOutput("Pair", "WAV file", "1-2");
  addAudioOutput("Single", "WAV file", "3");
  addAudioOutput("Quad", "WAV file", "5-8");
  mapOutputs();
  audiotest::writeConstWav(file("mono.wav"), kFileFrames, 0.25f, 1);
  audiotest::writeConstWav(file("stereo.wav"), kFileFrames, 0.25f, 2);
  struct Case {
    const char* sFile;
    const char* sDev;
    float fPan;      // set
    float fReadBack;
  } cases[] = {{"mono.wav", "Pair", -0.5f, -0.5f},  {"stereo.wav", "Pair", 0.5f, 0.5f},
               {"mono.wav", "Single", 0.0f, 0.0f},  {"stereo.wav", "Single", 0.0f, 0.0f},
               {"mono.wav", "Quad", 0.0f, 0.0f},    {"stereo.wav", "Quad", 0.0f, 0.0f},
               {"stereo.wav", "Single", -0.5f, 0.0f}};
  for (const Case& c : cases) {
    const std::string sCase = std::string(c.sFile) + " on " + c.sDev + " panned " + std::to_string(c.fPan);
    const int k = item(file(c.sFile), {c.sDev});
    ASSERT_EQ(open(k), 1) << sCase;
    tyAud& a = aAud[k];
    ASSERT_TRUE(a.bUseMatrix[0]) << sCase;
    a.fCurrPan[0] = 0.75f;  // not what any case reads back
    setAudChannelAttributes(k, 0, JIX_LEVEL_UNCHANGED, c.fPan);
    getChannelAttributes(k);
    EXPECT_NEAR(a.fCurrPan[0], c.fReadBack, 1e-6f) << sCase;
  }
}

// An item whose file changes from mono to stereo while it stays on a device
// sharing a larger one's mixer is heard on that device's outputs alone: the
// matrix laid out for the mono file leaves nothing behind on another output.
TEST_F(AudStreams, AFileChangedOnASharedRangeIsHeardOnItsOwnOutputsAlone) {
  bindRearSharingAll();
  audiotest::writeConstWav(file("mono.wav"), kFileFrames, 0.25f, 1);
  audiotest::writeConstWav(file("stereo.wav"), kFileFrames, 0.25f, 2);
  const int k = item(file("mono.wav"), {"Rear"});
  ASSERT_EQ(open(k), 1);
  tyAud& a = aAud[k];
  ASSERT_TRUE(a.bUseMatrix[0]);
  a.sFileName = file("stereo.wav");
  ASSERT_EQ(open(k), 1);
  ASSERT_EQ(a.nMatrixInputs, 2);
  unpause(a.nChannel[0]);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  EXPECT_GT(peakOn(w, {2, 3}), 0.2f) << "outputs 3 and 4 play";
  EXPECT_EQ(peakOn(w, {0, 1}), 0.0f) << "outputs 1 and 2 stay silent";
}

// An output of one or two channels is placed by the speaker flags of its
// pair that the device-map check gives it. On a device of 32 outputs the
// last pair (outputs 31 and 32) is heard on its own outputs as every other
// pair is, through a mixer and straight on the device.
TEST_F(AudStreams, AnOutputOnTheLastPairOfA32OutputDeviceIsHeardOnItsOwnOutputs) {
  struct Case {
    const char* sOutputs;
    std::vector<int> heardOn;  // 0-based device channels
  } cases[] = {
      {"31-32", {30, 31}}, {"31", {30}}, {"32", {31}}, {"29-30", {28, 29}}, {"1", {0}}, {"2", {1}},
  };
  audiotest::writeConstWav(file("mono.wav"), kFileFrames, 0.25f, 1);
  for (const bool bMixers : {true, false}) {
    for (const Case& c : cases) {
      const std::string sCase = std::string(c.sOutputs) + (bMixers ? " through a mixer" : " on the device");
      const int d = bindCheckedOutput(c.sOutputs, bMixers);
      if (HasFatalFailure()) return;
      ASSERT_NE(gaDev[d].nBassSpeakerFlags, 0) << sCase;
      const std::vector<float> first = firstHeard(item(file("mono.wav"), {"Out"}), bMixers, sCase);
      if (HasFatalFailure()) return;
      std::vector<int> heardOn;
      for (int ch = 0; ch < static_cast<int>(first.size()); ch++)
        if (first[static_cast<size_t>(ch)] != 0.0f) heardOn.push_back(ch);
      EXPECT_EQ(heardOn, c.heardOn) << sCase;
    }
  }
}

// The speaker flags name a pair or one side of it, so an output of two
// channels starting on a pair's right side (2-3) or of more than two not
// starting at output 1 (29-32) is placed on its first output otherwise; a
// file of the output's channels is heard on exactly those outputs, its
// first channel on the first, through a mixer and straight on the device.
TEST_F(AudStreams, EveryOutputRangeIsHeardOnItsOwnOutputs) {
  struct Case {
    const char* sOutputs;
    int nFirst, nChans;  // 0-based first device channel
  } cases[] = {
      {"1-2", 0, 2},   {"2-3", 1, 2},   {"3-4", 2, 2},   {"4-5", 3, 2}, {"30-31", 29, 2}, {"31-32", 30, 2},
      {"1-4", 0, 4},   {"2-5", 1, 4},   {"29-32", 28, 4}, {"3-10", 2, 8}, {"1", 0, 1},    {"2", 1, 1},
      {"3", 2, 1},     {"32", 31, 1},
  };
  auto level = [](int nFileChan) { return 0.125f * static_cast<float>(nFileChan + 1); };
  for (int n : {1, 2, 4, 8}) {
    std::vector<float> s(static_cast<size_t>(kFileFrames * n));
    for (size_t i = 0; i < s.size(); i++) s[i] = level(static_cast<int>(i % static_cast<size_t>(n)));
    audiotest::writeFloatWav(file(std::to_string(n) + ".wav"), s, n);
  }
  for (const bool bMixers : {true, false}) {
    for (const Case& c : cases) {
      const std::string sCase = std::string(c.sOutputs) + (bMixers ? " through a mixer" : " on the device");
      bindCheckedOutput(c.sOutputs, bMixers);
      if (HasFatalFailure()) return;
      const std::string sFile = file(std::to_string(c.nChans) + ".wav");
      const std::vector<float> first = firstHeard(item(sFile, {"Out"}), bMixers, sCase);
      if (HasFatalFailure()) return;
      std::vector<float> expected(32, 0.0f);
      for (int k = 0; k < c.nChans; k++) expected[static_cast<size_t>(c.nFirst + k)] = level(k);
      EXPECT_EQ(first, expected) << sCase;
    }
  }
}

// A stereo file on an output of one channel is folded onto that one output
// at the mean of its two sides, through the output's mixer and straight on
// the device; nothing is heard on the pair's other side or on any other
// output.
TEST_F(AudStreams, AStereoFileOnASingleOutputIsHeardOnThatOutputAlone) {
  std::vector<float> s(static_cast<size_t>(kFileFrames * 2));
  for (size_t i = 0; i < s.size(); i++) s[i] = i % 2 == 0 ? 0.25f : 0.125f;
  audiotest::writeFloatWav(file("stereo.wav"), s, 2);
  struct Case {
    const char* sOutputs;
    int nHeardOn;  // 0-based device channel
  } cases[] = {{"1", 0}, {"2", 1}, {"31", 30}, {"32", 31}};
  for (const bool bMixers : {true, false}) {
    for (const Case& c : cases) {
      const std::string sCase = std::string(c.sOutputs) + (bMixers ? " through a mixer" : " on the device");
      bindCheckedOutput(c.sOutputs, bMixers);
      if (HasFatalFailure()) return;
      const std::vector<float> first = firstHeard(item(file("stereo.wav"), {"Out"}), bMixers, sCase);
      if (HasFatalFailure()) return;
      std::vector<int> heardOn;
      for (int ch = 0; ch < static_cast<int>(first.size()); ch++)
        if (first[static_cast<size_t>(ch)] != 0.0f) heardOn.push_back(ch);
      EXPECT_EQ(heardOn, std::vector<int>{c.nHeardOn}) << sCase;
      EXPECT_EQ(first[static_cast<size_t>(c.nHeardOn)], 0.1875f) << sCase << ": the mean of both sides";
    }
  }
}

// An item whose output becomes a mono output played as one side of a
// stereo mixer keeps nothing of the shared range it was opened on before
// (the same slot, opened again after the device change): a pan set then
// leaves it on its side alone, as a single speaker takes no pan.
TEST_F(AudStreams, AnItemMovedFromASharedRangeToAOneSidedMonoOutputStaysOnThatSide) {
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  driver_ = JIX_DRV_BASS_DS;
  addDevMap(driver_);
  const int d = addAudioOutput("Mono", "WAV file", "4", static_cast<int>(BASS_SPEAKER_REAR | BASS_SPEAKER_RIGHT));
  ASSERT_EQ(loadArrayPhysicalDevs(driver_, false), 1);
  mapAudLogicalDevsToPhysicalDevs(driver_);
  const int m = gaDev[d].nMixerStreamPtr;
  ASSERT_TRUE(m >= 0 && gaMixerStreams[m].bMatrixMono);
  audiotest::writeConstWav(file("mono.wav"), kFileFrames, 0.25f, 1);
  const int k = item(file("mono.wav"), {"Mono"});
  tyAud& a = aAud[k];
  // As an opening on the first pair of a larger output leaves the slot.
  a.bUseMatrix[0] = true;
  a.nMatrixOutputs[0] = 2;
  a.nMatrixFirstOutput[0] = 0;
  a.fMatrixGain[0] = 1.0f;
  ASSERT_EQ(open(k), 1);
  setLevelsAny(k, 0, JIX_LEVEL_UNCHANGED, 0.5f, -1, 0);
  unpause(a.nChannel[0]);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 2);
  EXPECT_EQ(peakOn(w, {0}), 0.0f) << "the other side stays silent";
  EXPECT_GT(peakOn(w, {1}), 0.2f) << "its own side plays at its level";
}

// Straight on the device, an item opened before through a shared range's
// mixer keeps nothing of its matrix: a pan set then is heard on the channel
// and read back from it (the same slot, opened again after mixers were
// turned off).
TEST_F(AudStreams, WithoutMixersAnItemOpenedBeforeOnASharedRangeIsPannedOnItsChannel) {
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = false;
  driver_ = JIX_DRV_BASS_DS;
  addDevMap(driver_);
  // No speaker flags: the channel's pan attribute pans it.
  addAudioOutput("Front", "WAV file", "1-2", 0);
  mapOutputs();
  audiotest::writeConstWav(file("mono.wav"), kFileFrames, 0.25f, 1);
  const int k = item(file("mono.wav"), {"Front"});
  tyAud& a = aAud[k];
  // As an opening on the first pair of a larger output leaves the slot.
  a.bUseMatrix[0] = true;
  a.nMatrixFirstOutput[0] = 0;
  a.fMatrixGain[0] = 1.0f;
  ASSERT_EQ(open(k), 1);
  ASSERT_FALSE(a.bDSPPan[0]);
  setLevelsAny(k, 0, JIX_LEVEL_UNCHANGED, -1.0f, -1, 0);
  ASSERT_TRUE(BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[0]), FALSE));
  render(kBlock);
  render(kBlock);
  getChannelAttributes(k);
  EXPECT_EQ(a.fCurrPan[0], -1.0f) << "the pan read back is the channel's";
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 2);
  EXPECT_EQ(peakOn(w, {1}), 0.0f) << "panned hard left: the right stays silent";
  EXPECT_GT(peakOn(w, {0}), 0.2f) << "heard on the left";
}

// The device editor's test tone, mono, is heard from the output's first
// output on as a mono file is: straight on the device on both sides of a
// pair, through a mixer of more than two channels on its first channel; on
// one output alone. The generated tone and the built-in test sound straight
// on the device, and the generated tone through the output's mixer.
TEST_F(AudStreams, TheTestToneIsHeardOnTheOutputsItIsPlayedOn) {
  struct Case {
    const char* sOutputs;
    std::vector<int> heardOn, heardThroughMixer;  // 0-based device channels
  } cases[] = {
      {"1-2", {0, 1}, {0, 1}},     {"2-3", {1, 2}, {1, 2}},       {"3-4", {2, 3}, {2, 3}},
      {"31-32", {30, 31}, {30, 31}}, {"1-4", {0, 1}, {0}},        {"29-32", {28, 29}, {28}},
      {"2", {1}, {1}},             {"31", {30}, {30}},
  };
  enum Way { kGenerated, kBuiltInSound, kThroughTheMixer };
  for (const Way way : {kGenerated, kBuiltInSound, kThroughTheMixer}) {
    for (const Case& c : cases) {
      const std::string sCase = std::string(c.sOutputs) + (way == kGenerated      ? ", the generated tone"
                                                           : way == kBuiltInSound ? ", the built-in sound"
                                                                                  : ", through the mixer");
      const int d = bindCheckedOutput(c.sOutputs, way == kThroughTheMixer);
      if (HasFatalFailure()) return;
      grProd.fTestToneLevel = 0.5f;
      grProdForDevChgs = grProd;
      loadDevMapsForDevChgs(false);
      if (way == kGenerated)
        ASSERT_EQ(playStreamProcTestTone(0, 0.5f), 1) << sCase;
      else if (way == kBuiltInSound)
        ASSERT_EQ(playTestTone(0, 0.5f), 1) << sCase;
      else
        ASSERT_EQ(playStreamProcTestToneToMixerStream(gaDev[d].nMixerStreamPtr, 0, 0.5f), 1) << sCase;
      render(kBlock);
      render(kBlock);
      stopTestTone();
      const tyWav w = heard();
      ASSERT_EQ(w.chans, 32) << sCase;
      EXPECT_EQ(audiotest::channelsHeard(w), way == kThroughTheMixer ? c.heardThroughMixer : c.heardOn) << sCase;
    }
  }
}

// A test level of silence keeps the built-in test sound silent too, as it
// does the generated tone, rather than leaving the sound at its own level.
TEST_F(AudStreams, TheBuiltInTestSoundFollowsASilentTestLevel) {
  bindCheckedOutput("1-2", false);
  if (HasFatalFailure()) return;
  grProd.fTestToneLevel = 0.0f;
  grProd.sTestDBLevel = "-INF";
  grProdForDevChgs = grProd;
  loadDevMapsForDevChgs(false);
  ASSERT_EQ(playTestTone(0, grProd.fTestToneLevel), 1);
  render(kBlock);
  render(kBlock);
  stopTestTone();
  const tyWav w = heard();
  EXPECT_EQ(audiotest::channelsHeard(w), std::vector<int>{});
}

// Pressing the test button again while the built-in test sound plays stops
// it and starts it anew: the sound stopped fades out over its stop slide
// rather than being cut off by the new start (a click), as the generated
// tone's stop does.
TEST_F(AudStreams, ABuiltInTestSoundStartedAgainLetsTheStoppedOneFadeOut) {
  bindCheckedOutput("1-2", false);
  if (HasFatalFailure()) return;
  grProd.fTestToneLevel = 0.5f;
  grProdForDevChgs = grProd;
  loadDevMapsForDevChgs(false);
  ASSERT_EQ(playTestTone(0, 0.5f), 1);
  render(kBlock);
  stopTestTone();
  ASSERT_EQ(playTestTone(0, 0.0f), 1) << "the new start, silent, leaves only the stopped sound to hear";
  render(kBlock);
  stopTestTone();
  const tyWav w = heard();
  ASSERT_GE(w.frames(), 2 * kBlock);
  float fBefore = 0.0f, fAfter = 0.0f;
  for (int64_t f = kBlock - 480; f < kBlock; f++) fBefore = std::max(fBefore, std::abs(w.at(f, 0)));
  for (int64_t f = kBlock; f < kBlock + 480; f++) fAfter = std::max(fAfter, std::abs(w.at(f, 0)));
  EXPECT_GT(fBefore, 0.2f) << "the sound played before the stop";
  EXPECT_GT(fAfter, 0.1f) << "the first 10 ms of the stop slide were cut off";
}

// The generated test tone of a device of the local driver opens that
// driver's device of its name, also when the other driver's devices, listed
// first, hold one of the same name: it is heard on the output it is played
// on, and the other driver's device stays closed.
TEST_F(AudStreams, TheGeneratedTestToneOpensTheDeviceOfItsOwnDriver) {
  const int d = bindCheckedOutput("3-4", false, true);
  if (HasFatalFailure()) return;
  int nOther = -1;
  for (int p = 0; p < gnPhysicalDevCount; p++)
    if (gaPhysicalDevs[p].nAudioDriver == JIX_DRV_BASS_ASIO && gaPhysicalDevs[p].sDesc == gaDev[d].sPhysicalDev)
      nOther = p;
  ASSERT_GE(nOther, 0) << "the other driver lists a device of the same name";
  ASSERT_LT(nOther, gaDev[d].nPhysDevPtr) << "listed before the output's own";
  grProd.fTestToneLevel = 0.5f;
  grProdForDevChgs = grProd;
  loadDevMapsForDevChgs(false);
  try {
    ASSERT_EQ(playStreamProcTestTone(0, 0.5f), 1);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  render(kBlock);
  render(kBlock);
  stopTestTone();
  EXPECT_FALSE(gaPhysicalDevs[nOther].bInitialized) << "the other driver's device was opened";
  EXPECT_EQ(audiotest::channelsHeard(heard()), (std::vector<int>{2, 3}));
}

TEST_F(AudStreams, WithoutMixersTheSourcePlaysOnItsDeviceOnceStarted) {
  bind(JIX_DRV_BASS_DS, false);
  const int k = item(file("index.wav"), {"Rear"});
  ASSERT_EQ(open(k), 1);
  const tyAud& a = aAud[k];
  EXPECT_EQ(a.sErrorMsg, "");
  ASSERT_NE(a.nChannel[0], 0);
  EXPECT_EQ(a.nChannel[0], a.nSourceChannel);
  EXPECT_EQ(a.nMixerStreamPtr[0], -1);
  EXPECT_EQ(static_cast<DWORD>(a.nDirectFlags[0]) & BASS_SPEAKER_REAR, BASS_SPEAKER_REAR);
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(static_cast<DWORD>(a.nChannel[0]), &info));
  EXPECT_EQ(info.flags & BASS_STREAM_DECODE, 0u) << "played straight on the device";
  EXPECT_EQ(BASS_ChannelIsActive(static_cast<DWORD>(a.nChannel[0])), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(a.nUpdateBufLen, gnPlaybackBufLength);
  EXPECT_EQ(a.qPosAfterOpen, 0);

  render(kBlock);
  ASSERT_TRUE(BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[0]), FALSE));
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  EXPECT_GE(checkPlaysFromStart(w, 2, kBlock), kBlock);
  EXPECT_EQ(checkPlaysFromStart(w, 0, 1), -1) << "nothing on the front pair";
}

TEST_F(AudStreams, WithoutMixersTwoOutputsPlayTheirOwnSplits) {
  bind(JIX_DRV_BASS_DS, false);
  const int k = item(file("index.wav"), {"Front", "Rear"});
  ASSERT_EQ(open(k), 1);
  const tyAud& a = aAud[k];
  ASSERT_TRUE(a.bSplitStreams);
  for (int d = 0; d < 2; d++) {
    BASS_CHANNELINFO info{};
    ASSERT_TRUE(BASS_ChannelGetInfo(static_cast<DWORD>(a.nChannel[static_cast<size_t>(d)]), &info));
    EXPECT_EQ(info.flags & BASS_STREAM_DECODE, 0u) << d;
  }
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(static_cast<DWORD>(a.nSourceChannel), &info));
  EXPECT_NE(info.flags & BASS_STREAM_DECODE, 0u) << "the splits' source only decodes";
  render(kBlock);
  ASSERT_TRUE(BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[0]), FALSE));
  ASSERT_TRUE(BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[1]), FALSE));
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  const int64_t nFront = checkPlaysFromStart(w, 0, kBlock);
  EXPECT_GE(nFront, kBlock);
  EXPECT_EQ(checkPlaysFromStart(w, 2, kBlock), nFront);
}

// Straight on the device, an item whose first output is left out for its
// silence plays on the other; the first stays silent.
TEST_F(AudStreams, WithoutMixersAnItemWhoseFirstOutputIsLeftOutPlaysOnTheOther) {
  bind(JIX_DRV_BASS_DS, false);
  const int k = item(file("index.wav"), {"Front", "Rear"});
  tyAud& a = aAud[k];
  a.fBaseLevel[0] = 0.0f;
  a.bIgnoreDev[0] = true;
  setFirstAndLastDev(k);
  try {
    ASSERT_EQ(open(k), 1);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "opening stopped the program: " << audiodev::takeBoxes();
  }
  EXPECT_EQ(a.sErrorMsg, "");
  ASSERT_NE(a.nChannel[1], 0);
  render(kBlock);
  for (int d = 0; d < 2; d++) {
    if (a.nChannel[static_cast<size_t>(d)] != 0) {
      ASSERT_TRUE(BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[static_cast<size_t>(d)]), FALSE));
    }
  }
  render(kBlock);
  render(kBlock);
  const tyWav w = heard();
  EXPECT_GE(checkPlaysFromStart(w, 2, kBlock), kBlock);
  for (int64_t f = 0; f < w.frames(); f++) ASSERT_EQ(w.at(f, 0), 0.0f) << "frame " << f;
}

TEST_F(AudStreams, FirstVolumeIsSilenceBeforeAFadeInElseTheDeviceLevel) {
  bind(JIX_DRV_BASS_DS, true);
  struct tyCase {
    int nFadeIn;
    float fLevel, fPan, fVolume;
  };
  for (const tyCase& c : {tyCase{0, 0.5f, -0.25f, 0.5f}, tyCase{0, 3.0f, 0.0f, 1.0f}, tyCase{500, 0.5f, 0.5f, 0.0f}}) {
    const int k = item(file("index.wav"), {"Front"});
    aAud[k].nFadeInTime = c.nFadeIn;
    aAud[k].fBaseLevel[0] = c.fLevel;
    aAud[k].fPan[0] = c.fPan;
    ASSERT_EQ(open(k), 1);
    float fVol = -1.0f, fPan = -2.0f;
    ASSERT_TRUE(BASS_ChannelGetAttribute(static_cast<DWORD>(aAud[k].nChannel[0]), BASS_ATTRIB_VOL, &fVol));
    ASSERT_TRUE(BASS_ChannelGetAttribute(static_cast<DWORD>(aAud[k].nChannel[0]), BASS_ATTRIB_PAN, &fPan));
    EXPECT_FLOAT_EQ(fVol, c.fVolume) << "fade-in " << c.nFadeIn << " level " << c.fLevel;
    EXPECT_FLOAT_EQ(fPan, c.fPan);
    EXPECT_EQ(aAud[k].nAbsStartAt, 0);
    EXPECT_EQ(aAud[k].nAbsEndAt, 999) << "an unset end is the file's last millisecond";
  }
}

TEST_F(AudStreams, OpeningAgainRebuildsTheChannels) {
  bind(JIX_DRV_BASS_DS, true);
  const int k = item(file("index.wav"), {"Front"});
  ASSERT_EQ(open(k), 1);
  const int nFirst = aAud[k].nChannel[0];
  ASSERT_EQ(open(k), 1);
  ASSERT_NE(aAud[k].nChannel[0], 0);
  EXPECT_NE(aAud[k].nChannel[0], nFirst);
  BASS_CHANNELINFO info{};
  EXPECT_FALSE(BASS_ChannelGetInfo(static_cast<DWORD>(nFirst), &info)) << "the first channel was freed";
  EXPECT_TRUE(pausedInMixer(aAud[k].nChannel[0]));
}

TEST_F(AudStreams, MissingEmptyAndPlaceholderItems) {
  bind(JIX_DRV_BASS_DS, true);
  const int gone = item(file("gone.wav"), {"Front"});
  ASSERT_EQ(open(gone), 1);
  EXPECT_EQ(aAud[gone].nAudState, 22);
  EXPECT_EQ(aAud[gone].sErrorMsg.rfind("Cannot open gone.wav (", 0), 0u) << aAud[gone].sErrorMsg;
  EXPECT_EQ(aAud[gone].nChannel[0], 0);
  EXPECT_EQ(aAud[gone].nSourceChannel, 0);

  const std::string empty = file("empty.wav");
  std::ofstream(empty).close();
  const int e = item(empty, {"Front", "Rear"});
  ASSERT_EQ(open(e), 1);
  EXPECT_EQ(aAud[e].nAudState, 22);
  EXPECT_EQ(aAud[e].sErrorMsg.rfind("Cannot open empty.wav (", 0), 0u) << aAud[e].sErrorMsg;
  EXPECT_EQ(aAud[e].nChannel[0], 0);
  EXPECT_EQ(aAud[e].nChannel[1], 0);

  const int place = item("", {"Front"});
  aAud[place].bAudPlaceHolder = true;
  ASSERT_EQ(open(place), 1);
  EXPECT_EQ(aAud[place].sPlayer, "PLH");
  EXPECT_EQ(aAud[place].nSourceChannel, 0);
  EXPECT_EQ(aAud[place].nChannel[0], 0);
  EXPECT_EQ(aAud[place].sErrorMsg, "");
  EXPECT_NE(aAud[place].nAudState, 22);
  EXPECT_EQ(aAud[place].nFileDuration, 0);
}

}  // namespace

namespace {

TEST_F(AudStreams, TheChannelIsPlacedAtTheItemsStart) {
  bind(JIX_DRV_BASS_DS, true);
  const int k = item(file("index.wav"), {"Front"});
  aAud[k].nStartAt = 250;
  ASSERT_EQ(open(k), 1);
  ASSERT_EQ(aAud[k].sErrorMsg, "");
  EXPECT_EQ(aAud[k].nAbsStartAt, 250);
  unpause(aAud[k].nChannel[0]);
  render(kBlock);
  const tyWav w = heard();
  int64_t nFirst = -1;
  for (int64_t f = 0; f < w.frames() && nFirst < 0; f++)
    if (w.at(f, 0) != 0.0f) nFirst = f;
  ASSERT_GE(nFirst, 0);
  EXPECT_EQ(indexOf(w.at(nFirst, 0)), 12000) << "250 ms into the file at 48000 Hz";
}

class DeviceWithoutOutput : public AudStreams, public ::testing::WithParamInterface<bool> {};

TEST_P(DeviceWithoutOutput, PutsTheItemInError) {
  bind(JIX_DRV_BASS_DS, GetParam());
  const int k = item(file("index.wav"), {"Front", "Nowhere"});
  ASSERT_EQ(open(k), 1);
  audiodev::takeBoxes();
  EXPECT_FALSE(bOpened_);
  EXPECT_TRUE(bDevFound_) << "the first device was found";
  EXPECT_EQ(aAud[k].nAudState, 22);
  EXPECT_EQ(aAud[k].sErrorMsg,
            "Device Nowhere required by Q1 has not been assigned to an Audio Device in the Production Properties");
  EXPECT_NE(aAud[k].nChannel[0], 0) << "the devices that exist are still opened";
  EXPECT_EQ(aAud[k].nBassDevice[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Mixers, DeviceWithoutOutput, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithMixers" : "Direct"); });

}  // namespace

namespace {

// A loop from 200 to 600 ms with a 100 ms cross-fade: its item opens an
// alternate channel on each output.
void giveCrossFadedLoop(tyAud& a) {
  a.bContainsLoop = true;
  a.nLoopStart = 200;
  a.nLoopEnd = 600;
  a.nLoopXFadeTime = 100;
}

std::vector<int16_t> silence16(int nFrames, int nChans) { return std::vector<int16_t>(static_cast<size_t>(nFrames * nChans), 100); }

TEST_F(AudStreams, TheReadAheadCoversSecondsOfTheFileAndAtLeastAWavMinimum) {
  bind(JIX_DRV_BASS_DS, true);
  audiotest::writePcm16Wav(file("thin.wav"), silence16(8000, 1), 1, 8000);
  struct tyCase {
    const char* sFile;
    DWORD nBytes;
  };
  // 16 bytes per ms × 1500 ms is raised to the WAV minimum; the float index
  // file holds 384 bytes per ms.
  for (const tyCase& c : {tyCase{"thin.wav", 262144}, tyCase{"index.wav", 384 * 1500}}) {
    BASS_SetConfig(BASS_CONFIG_ASYNCFILE_BUFFER, 1);
    const int k = item(file(c.sFile), {"Front"});
    ASSERT_EQ(open(k), 1);
    ASSERT_EQ(aAud[k].sErrorMsg, "");
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_ASYNCFILE_BUFFER), c.nBytes) << c.sFile;
  }
}

TEST_F(AudStreams, ADirectLoopingItemGetsAShortPlaybackBuffer) {
  bind(JIX_DRV_BASS_DS, false);
  const int plain = item(file("index.wav"), {"Front"});
  ASSERT_EQ(open(plain), 1);
  // A stereo output with speaker flags and no mixer pans through the pan
  // sample procedure, which keeps the buffer at 500 ms at most.
  ASSERT_TRUE(aAud[plain].bDSPPan[0]);
  EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_BUFFER), std::min<DWORD>(static_cast<DWORD>(gnPlaybackBufLength), 500));
  const int looping = item(file("index.wav"), {"Front"});
  aAud[looping].bContainsLoop = true;
  ASSERT_EQ(open(looping), 1);
  EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_BUFFER), 300u) << "a loop without a cross-fade";
}

// A cross-faded loop jumped over by a move that is not a seek (the editor's
// progress slider, a stop that rewinds to a later point, a resync): the
// alternate channel has no place in the file any more and stays where it
// is, while the main channel goes to the new position; nothing is reported.
TEST_F(AudStreams, AMovePastACrossFadedLoopLeavesTheAlternateChannelAlone) {
  for (bool bMixers : {true, false}) {
    SCOPED_TRACE(bMixers ? "through mixers" : "direct");
    bind(JIX_DRV_BASS_DS, bMixers);
    const int k = item(file("index.wav"), {"Front"});
    tyAud& a = aAud[k];
    giveCrossFadedLoop(a);
    ASSERT_EQ(open(k), 1);
    ASSERT_NE(a.nAltChannel[0], 0) << "a cross-faded loop has its alternate channel";
    ASSERT_EQ(a.nAbsLoopEnd, 600);
    ASSERT_FALSE(a.bLoopReleased);
    try {
      setAudChannelPositions(k, 800, false, -2, -2, -1);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << "the move stopped the program: " << audiodev::takeBoxes();
    }
    EXPECT_TRUE(a.bLoopReleased);
    EXPECT_EQ(GetPlayingPos(a.nChannel[0]), 800);
    closeDevices(driver_);
    gnLastAud = 0;
  }
}

}  // namespace

namespace {

// Straight on a device whose output has speaker flags, a mono file panned
// half left is heard at full level on the left and at half on the right, to
// the sample: panned when opened and when the pan is set afterwards. The
// program counts this system as one whose channels pan themselves, so the
// pan goes to the channel, not to the pan sample procedure.
TEST_F(AudStreams, WithoutMixersAMonoFileOnAnOutputWithSpeakerFlagsIsPanned) {
  struct tyKeepOS {
    int nVersion = gnOSVersion;
    bool bVista = gbVistaOrLater;
    std::string sVersion = gsOSVersion;
    ~tyKeepOS() {
      gnOSVersion = nVersion;
      gbVistaOrLater = bVista;
      gsOSVersion = sVersion;
    }
  } keepOS;
  for (const bool bSetLater : {false, true}) {
    SCOPED_TRACE(bSetLater ? "set after opening" : "stored");
    resetForCase();
    getOSVersion();
    setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
    grDriverSettings.bUseBASSMixer = false;
    driver_ = JIX_DRV_BASS_DS;
    addDevMap(driver_);
    addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
    mapOutputs();
    audiotest::writeConstWav(file("mono.wav"), kFileFrames, 0.25f, 1);
    const int k = item(file("mono.wav"), {"Front"});
    tyAud& a = aAud[k];
    if (!bSetLater) a.fPan[0] = a.fSavedPan[0] = -0.5f;
    ASSERT_EQ(open(k), 1);
    ASSERT_FALSE(a.bDSPPan[0]);
    if (bSetLater) setLevelsAny(k, 0, JIX_LEVEL_UNCHANGED, -0.5f, -1, 0);
    ASSERT_TRUE(BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[0]), FALSE));
    render(kBlock);
    render(kBlock);
    const tyWav w = heard();
    ASSERT_EQ(w.chans, 4);
    int64_t f0 = -1;
    for (int64_t f = 0; f < w.frames() && f0 < 0; f++)
      if (w.at(f, 0) != 0.0f) f0 = f;
    ASSERT_GE(f0, 0) << "heard on the left";
    EXPECT_GE(w.frames() - f0, kBlock);
    for (int64_t f = f0; f < w.frames(); f++) {
      ASSERT_EQ(w.at(f, 0), 0.25f) << "left, frame " << f;
      ASSERT_EQ(w.at(f, 1), 0.125f) << "right, frame " << f;
    }
    EXPECT_EQ(peakOn(w, {2, 3}), 0.0f) << "nothing on the rear pair";
  }
}

}  // namespace

namespace {

// An item on two outputs opened again while open (its file changed in the
// editor, say) keeps nothing of the earlier opening: its earlier decoder
// is freed, the new one feeds both outputs.
TEST_F(AudStreams, OpeningAnItemOnTwoOutputsAgainFreesItsEarlierSource) {
  for (const bool bMixers : {false, true}) {
    SCOPED_TRACE(bMixers ? "through mixers" : "on the device");
    resetForCase();
    bind(JIX_DRV_BASS_DS, bMixers);
    const int k = item(file("index.wav"), {"Front", "Rear"});
    ASSERT_EQ(open(k), 1);
    const int nEarlier = aAud[k].nSourceChannel;
    ASSERT_NE(nEarlier, 0);
    ASSERT_EQ(open(k), 1);
    BASS_CHANNELINFO info{};
    EXPECT_FALSE(BASS_ChannelGetInfo(static_cast<DWORD>(nEarlier), &info)) << "the earlier source was freed";
    EXPECT_NE(aAud[k].nSourceChannel, 0);
    EXPECT_NE(aAud[k].nSourceChannel, nEarlier);
    EXPECT_NE(aAud[k].nChannel[0], 0);
    EXPECT_NE(aAud[k].nChannel[1], 0);
    EXPECT_EQ(aAud[k].sErrorMsg, "");

    // A cross-faded loop taken off between the openings leaves no alternate
    // channel of the earlier file behind.
    tyAud& a = aAud[k];
    giveCrossFadedLoop(a);
    ASSERT_EQ(open(k), 1);
    ASSERT_NE(a.nAltChannel[1], 0);
    const int nEarlierAlt = a.nAltSourceChannel;
    a.bContainsLoop = false;
    a.nLoopStart = a.nLoopEnd = JIX_TIME_NOT_SET;
    a.nLoopXFadeTime = 0;
    ASSERT_EQ(open(k), 1);
    EXPECT_FALSE(BASS_ChannelGetInfo(static_cast<DWORD>(nEarlierAlt), &info)) << "the earlier alternate was freed";
    EXPECT_EQ(a.nAltSourceChannel, 0);
    EXPECT_EQ(a.nAltChannel[0], 0);
    EXPECT_EQ(a.nAltChannel[1], 0);
  }
}

}  // namespace
