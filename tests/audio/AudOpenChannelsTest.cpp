// An item's channels as the WAV-file device hears them: the end sync stops
// the item at its end frame and marks it ended, positions land on their
// sample, and closing an item frees every stream it held, at once or through
// the free-stream list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "AudioDevEnv.h"
#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "TempHome.h"
#include "JixAudio.h"
#include "audio/AudLoops.h"
#include "audio/AudOpen.h"
#include "audio/AudioDevMap.h"
#include "audio/BassChanInfo.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/StopAll.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

using audiodev::AudioDevFixture;
using audiotest::indexOf;
using audiotest::readWav;
using audiotest::tyWav;

// The bare numbers in the tests below assume 48000 frames a second: 48 frames make a millisecond,
// so 250 ms is frame 12000 and 700 ms is frame 33600. With another rate those literals would have
// to change too.
constexpr int kRate = audiotest::kRate;
// Byte positions are frame numbers times this, which fits streams opened with BASS_SAMPLE_FLOAT
// from a two-channel file: two samples of four bytes each.
constexpr int kBytesPerFrame = 8;  // float stereo
// At 48000 frames a second one block is 10 ms, the finest step in which the tests can move the
// sound forward.
constexpr int kBlock = 480;
constexpr int kItem = 1;

// Moves when a test adds to it, and rendering does not touch it. A test can therefore make a
// waiting stream old enough while its sound has barely advanced, or the reverse.
int64_t gqTestClock = 0;
int64_t testClock() { return gqTestClock; }

// The frames of the left channel as the frame indexes they carry (-1 silence).
std::vector<int64_t> heardIndexes(const tyWav& w) {
  std::vector<int64_t> v;
  for (int64_t f = 0; f < w.frames(); f++) v.push_back(indexOf(w.at(f, 0)));
  return v;
}

// A test calls bindFront, then makeItem, then whatever sets syncs or positions, then play and
// renderMs. heard comes last because it closes the devices. Handles, flags and channel states have
// to be read before that.
class ItemChannels : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    // A skip in the base SetUp leaves just that function, so without this test the rest would run
    // with no audio device set up.
    if (IsSkipped()) return;
    dir_ = jixtest::makeTempDir("jixaudchan");
    ASSERT_FALSE(dir_.empty());
    gqTestClock = 1000;
    sysSetMillisecondClock(testClock);
    // This flag and the two lists below are globals that outlive a test. Each test starts from
    // cleared ones, so the counts of pending streams and the loop records are its own.
    gbStoppingEverything = false;
    initStreamFreeList();
    initLoopSyncList();
  }
  // Runs after a skipped SetUp as well, which is why the folder name is tested before anything is
  // removed. The test clock is taken out before the base class shuts down.
  void TearDown() override {
    sysSetMillisecondClock(nullptr);
    gbStoppingEverything = false;
    AudioDevFixture::TearDown();
    // With an error code remove_all reports a failure instead of throwing, so a leftover file does
    // not fail a test that passed.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // Turns the mixer preference into a bound device: the output is added, the physical devices are
  // loaded, and the logical ones are mapped onto them. An ASSERT in here returns from this helper
  // only; the calling test runs on.
  void bindFront(bool bMixers) {
    // Two output channels, to match the "1-2" that Front is given below.
    setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
    grDriverSettings.bUseBASSMixer = bMixers;
    addDevMap(JIX_DRV_BASS_DS);
    front_ = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
    ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
    try {
      mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << audiodev::takeBoxes();
    }
    // makeItem and play branch on gbUseBASSMixer, not on the preference, so the mapping must have
    // carried the preference over.
    ASSERT_EQ(gbUseBASSMixer, bMixers);
  }

  // An item on Front playing an index file of nFrames frames; with mixers
  // its source is added paused to Front's mixer, without it is made paused
  // on the device.
  void makeItem(int64_t nFrames, int nEndAtMs) {
    const std::string path = dir_ + "/index.wav";
    audiotest::writeIndexWav(path, nFrames);
    // Items are addressed by their own number, so item 1 needs an array of two. The reference
    // below is taken after the array has grown, since growing could move the elements.
    aAud.ensureSize(kItem + 1);
    gnLastAud = kItem;
    tyAud& a = aAud[kItem];
    a = tyAud{};
    a.sFileName = path;
    a.nFileFormat = 1;
    a.bAudTypeF = true;
    a.sLogicalDev[0] = "Front";
    a.nFirstDev = 0;
    a.nLastDev = 0;
    a.nBytesPerFrame = kBytesPerFrame;
    a.nSampleRate = kRate;
    a.nFileDuration = static_cast<int>(nFrames * 1000 / kRate);
    a.nEndAt = nEndAtMs;
    // An end of 500 gives an absolute end of 500. With -2 the end is the last millisecond of the
    // file, 999 for a file of 1000 ms.
    a.nAbsEndAt = nEndAtMs > 0 ? nEndAtMs : a.nFileDuration - 1;
    a.nAbsMax = a.nAbsEndAt;
    // Widened to 64 bits before multiplying. 500 ms gives 500 * 48000 / 1000 = 24000 frames, or
    // 192000 bytes; an end that is not set leaves 0.
    a.qEndAtBytePos = nEndAtMs > 0 ? static_cast<int64_t>(nEndAtMs) * kRate / 1000 * kBytesPerFrame : 0;
    a.nBassDevice[0] = getBassDeviceForLogicalDev("Front");
    const int m = getMixerStreamPtrForLogicalDev("Front");
    DWORD h;
    if (gbUseBASSMixer) {
      ASSERT_GE(m, 0);
      // Device 0 is the BASS "no sound" device. A decoding stream needs no output of its own,
      // because the mixer pulls the samples from it.
      BASS_SetDevice(0);
      h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
      ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
      // The source waits until play clears its pause flag. Without NORAMPIN the mixer would fade
      // in the first samples, and as the samples carry their frame index, heardIndexes could not
      // read them.
      ASSERT_TRUE(BASS_Mixer_StreamAddChannel(gaMixerStreams[m].nMixerHandle, h,
                                              BASS_MIXER_CHAN_PAUSE | BASS_MIXER_CHAN_NORAMPIN));
      a.nMixerStreamPtr[0] = m;
    } else {
      // BASS ties a new stream to the current device, so Front's device has to be selected before
      // the file is opened.
      BASS_SetDevice(static_cast<DWORD>(a.nBassDevice[0]));
      h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
      ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    }
    // One handle serves as both source and output channel, so freeing it once must clear both
    // fields.
    a.nSourceChannel = static_cast<int>(h);
    a.nChannel[0] = static_cast<int>(h);
    a.nFileState = 1;
    a.nAudState = JIX_CUE_STATE_READY;
  }

  // Starts the item without the program's own play code. In a mixer it clears the pause flag: no
  // flag is set and the mask names the pause bit. On a device it plays without restart, so a
  // position set beforehand is kept.
  void play() {
    tyAud& a = aAud[kItem];
    a.nAudState = JIX_CUE_STATE_PLAYING;
    const DWORD h = static_cast<DWORD>(a.nChannel[0]);
    if (gbUseBASSMixer)
      BASS_Mixer_ChannelFlags(h, 0, BASS_MIXER_CHAN_PAUSE);
    else
      BASS_ChannelPlay(h, FALSE);
  }

  // Renders whole blocks and drops the remainder: 1200 ms is 57600 frames or 120 blocks, 50 ms is
  // 5 blocks, and anything below 10 ms renders nothing.
  void renderMs(int nMs) {
    for (int n = 0; n < nMs * kRate / 1000 / kBlock; n++) render(kBlock);
  }

  // The devices are closed first so that the WAV file is complete when it is read. Nothing more
  // can be rendered for the test after this.
  tyWav heard() {
    closeDevices(JIX_DRV_BASS_DS);
    return readWav(audiodev::sharedModeFile());
  }

  int front_ = -1;
};

// ---- The end of an item.

struct tyEndCase {
  const char* sName;
  bool bMixers;
  int nEndAtMs;        // -2: plays to the end of its file
  bool bPosSync;       // an end-position sync besides the end-of-stream sync
  int64_t nLastFrame;  // the last frame heard, with mixers (exact)
};
// googletest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const tyEndCase& c, std::ostream* os) { *os << c.sName; }

class EndOfItem : public ItemChannels, public ::testing::WithParamInterface<tyEndCase> {};

TEST_P(EndOfItem, TheEndSyncMarksTheItemEndedAtItsEndFrame) {
  const tyEndCase& c = GetParam();
  bindFront(c.bMixers);
  makeItem(kRate, c.nEndAtMs);  // one second
  // Comes after makeItem because the syncs are set on the item's channels from its end position,
  // and both must already be filled in.
  setBassPlayEnd(kItem);
  const tyAud& a = aAud[kItem];
  EXPECT_EQ(a.nPosEndSync != 0, c.bPosSync);
  EXPECT_NE(a.nEndSync, 0);
  EXPECT_EQ(a.nEndSyncAlt, 0) << "no alternate channel without a loop";
  play();
  renderMs(100);
  EXPECT_FALSE(audPlayEndSyncOccurred(kItem)) << "not before its end";
  // Together with the first 100 ms this makes 1300 ms, past an end at 500 ms and past the end of
  // the one-second file, so one length serves all the cases.
  renderMs(1200);
  EXPECT_TRUE(audPlayEndSyncOccurred(kItem));
  // Read before heard closes the devices, after which the channel could no longer tell how it
  // ended.
  const DWORD nActive = BASS_ChannelIsActive(static_cast<DWORD>(a.nChannel[0]));
  if (c.bMixers) {
    // With no flags and an empty mask the call changes nothing and returns the present flags.
    EXPECT_NE(BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nChannel[0]), 0, 0) & BASS_MIXER_CHAN_PAUSE, 0u)
        << "paused in its mixer";
    EXPECT_EQ(nActive, BASS_ACTIVE_STOPPED);
  } else if (c.bPosSync) {
    EXPECT_EQ(nActive, BASS_ACTIVE_PAUSED);
  }
  const std::vector<int64_t> v = heardIndexes(heard());
  int64_t nLast = -1, nCount = 0;
  for (int64_t i : v)
    if (i >= 0) {
      nLast = i;
      nCount++;
    }
  // The mixer must stop on the exact frame: for an end at 500 ms the last index is 23999 and the
  // count is 24000. A late stop would raise both, and a dropped or repeated frame would change the
  // count.
  if (c.bMixers) {
    EXPECT_EQ(nLast, c.nLastFrame) << "stopped at the end frame itself";
    EXPECT_EQ(nCount, c.nLastFrame + 1) << "every frame up to it heard once";
  } else {
    // Without mixers the pause may come late by less than two blocks, 960 frames or 20 ms. For an
    // end at 500 ms the last frame heard may be anything from 23999 to 24958.
    EXPECT_GE(nLast, c.nLastFrame) << "heard up to its end";
    EXPECT_LT(nLast, c.nLastFrame + 2 * kBlock) << "and paused soon after";
  }
}

// An end position is exclusive: 500 ms is frame 24000, so the last frame heard is 23999, written
// kRate / 2 - 1.
INSTANTIATE_TEST_SUITE_P(, EndOfItem,
                         ::testing::Values(tyEndCase{"MixerEndAt500", true, 500, true, kRate / 2 - 1},
                                           tyEndCase{"MixerToFileEnd", true, -2, false, kRate - 1},
                                           tyEndCase{"DirectEndAt500", false, 500, true, kRate / 2 - 1},
                                           tyEndCase{"DirectToFileEnd", false, -2, false, kRate - 1}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(ItemChannels, ANewEndReplacesTheOldOne) {
  bindFront(true);
  makeItem(kRate, 500);
  setBassPlayEnd(kItem);
  tyAud& a = aAud[kItem];
  // The end is changed in its milliseconds and in its byte position, 800 * 48 * 8 = 307200, before
  // the syncs are set again. A sync left over from the first call would stop the item at 500 ms.
  a.nEndAt = a.nAbsEndAt = 800;
  a.qEndAtBytePos = 800 * 48 * kBytesPerFrame;
  setBassPlayEnd(kItem);
  play();
  // 600 ms lies between the old end at 500 and the new one at 800, so an old sync still in place
  // would have fired by now. The next 400 ms pass the new end.
  renderMs(600);
  EXPECT_FALSE(audPlayEndSyncOccurred(kItem)) << "the old end is gone";
  renderMs(400);
  EXPECT_TRUE(audPlayEndSyncOccurred(kItem));
  int64_t nLast = -1;
  for (int64_t i : heardIndexes(heard()))
    if (i >= 0) nLast = i;
  EXPECT_EQ(nLast, 800 * 48 - 1);
}

TEST_F(ItemChannels, TheEndSyncActsOncePerPlayAndLeavesALoopingItemAlone) {
  bindFront(true);
  makeItem(kRate, 500);
  tyAud& a = aAud[kItem];
  // A loop that has not been released keeps the item going.
  a.bContainsLoop = true;
  // The loop ends before the item's end at 500 ms.
  a.nAbsLoopEnd = 400;
  play();
  // The sync procedure is called directly, with the item number packed into the user pointer. The
  // sync, channel and data arguments are 0, so the item can only be found through that pointer.
  PlayEndSyncProc(0, 0, 0, reinterpret_cast<void*>(static_cast<intptr_t>(kItem)));
  EXPECT_FALSE(audPlayEndSyncOccurred(kItem));
  EXPECT_EQ(BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nChannel[0]), 0, 0) & BASS_MIXER_CHAN_PAUSE, 0u);

  // Once the loop is released the same call has to act: the item is marked ended and its channel
  // paused.
  a.bLoopReleased = true;
  PlayEndSyncProc(0, 0, 0, reinterpret_cast<void*>(static_cast<intptr_t>(kItem)));
  EXPECT_TRUE(audPlayEndSyncOccurred(kItem));
  // A second firing (the end-of-stream sync after the position sync) does
  // nothing: the channel that was unpaused meanwhile stays unpaused.
  BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nChannel[0]), 0, BASS_MIXER_CHAN_PAUSE);
  PlayEndSyncProc(0, 0, 0, reinterpret_cast<void*>(static_cast<intptr_t>(kItem)));
  EXPECT_EQ(BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nChannel[0]), 0, 0) & BASS_MIXER_CHAN_PAUSE, 0u);
}

TEST_F(ItemChannels, ALinkMastersEndMarksItsLinkedItemsEnded) {
  bindFront(true);
  makeItem(kRate, 500);
  aAud.ensureSize(5);
  gnLastAud = 4;
  // Item 3 sits unlinked between the two linked ones. Marking the next two items after the first
  // linked one would wrongly end item 3 and miss item 4, so the link of each item has to be looked
  // at.
  for (int k = 2; k <= 4; k++) aAud[k] = tyAud{};
  aAud[2].nLinkedToAudPtr = kItem;
  aAud[4].nLinkedToAudPtr = kItem;
  aAud[kItem].nLinkedAudCount = 2;
  aAud[kItem].nFirstLinkedAudPtr = 2;
  play();
  PlayEndSyncProc(0, 0, 0, reinterpret_cast<void*>(static_cast<intptr_t>(kItem)));
  EXPECT_TRUE(audPlayEndSyncOccurred(2));
  EXPECT_FALSE(audPlayEndSyncOccurred(3)) << "not linked";
  EXPECT_TRUE(audPlayEndSyncOccurred(4));
}

// ---- Positions.

TEST_F(ItemChannels, APositionIsReadInRoundedMilliseconds) {
  bindFront(true);
  // Two seconds, because the position tried lies beyond the first.
  makeItem(2 * kRate, -2);
  // Frame 59261 lies at 1234.604 ms.
  SetPlayingPos(kItem, 0, false, 0, 59261 * kBytesPerFrame, false);
  // 59261 / 48 is 1234.604, so cutting off the fraction would give 1234. The byte position keeps
  // the exact frame.
  EXPECT_EQ(GetPlayingPos(aAud[kItem].nChannel[0]), 1235);
  EXPECT_EQ(gqPlayingPosBytes, 59261 * kBytesPerFrame);
}

// An item opened ahead of its channels, or one whose channel went, has no
// position to read: the read says so instead of giving a number, through the
// mixers' position call and the plain one alike. Through the mixers a source
// that no mixer plays yet has none either (its failed call once turned into
// an out-of-range float).
class NoPosition : public ItemChannels, public ::testing::WithParamInterface<bool> {};

TEST_P(NoPosition, AChannelThatIsNotThereHasNone) {
  const bool bMixers = GetParam();
  bindFront(bMixers);
  makeItem(2 * kRate, -2);
  // The number is kept after the stream is freed, so it stands for a handle that was once valid.
  // The 0 beside it in the list stands for a channel that was not opened.
  const int nGone = aAud[kItem].nChannel[0];
  ASSERT_NE(nGone, 0);
  BASS_StreamFree(static_cast<DWORD>(nGone));
  std::vector<int> aChannels = {0, nGone};
  if (bMixers) {
    BASS_SetDevice(0);
    const DWORD hUnmixed = BASS_StreamCreateFile(FALSE, (dir_ + "/index.wav").c_str(), 0, 0,
                                                 BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    ASSERT_NE(hUnmixed, 0u) << BASS_ErrorGetCode();
    aChannels.push_back(static_cast<int>(hUnmixed));
  }
  for (const int nChannel : aChannels) {
    // A value no failed read should leave behind: the -1 expected below must have been written by
    // the call itself and cannot be left from the previous channel.
    gqPlayingPosBytes = 12345;
    EXPECT_EQ(GetPlayingPos(nChannel), -1) << "channel " << nChannel;
    EXPECT_EQ(gqPlayingPosBytes, -1) << "channel " << nChannel;
  }
  // No item holds the unmixed stream, so the test frees it. It is the last in the list only when
  // the mixers are in use.
  if (bMixers) BASS_StreamFree(static_cast<DWORD>(aChannels.back()));
}

INSTANTIATE_TEST_SUITE_P(Engine, NoPosition, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mixers" : "NoMixers"; });

struct tyPosCase {
  const char* sName;
  bool bMixers;
  bool bWhilePlaying;  // moved while playing, else before the start
  int nPosMs;
  int64_t nFirstFrame;  // the first frame heard after the move
};
void PrintTo(const tyPosCase& c, std::ostream* os) { *os << c.sName; }

class Reposition : public ItemChannels, public ::testing::WithParamInterface<tyPosCase> {};

TEST_P(Reposition, TheItemGoesOnFromTheSampleOfItsNewPosition) {
  const tyPosCase& c = GetParam();
  bindFront(c.bMixers);
  makeItem(kRate, -2);
  // Positions are held below this maximum and not below 0: 900 becomes 899, which is frame 43152,
  // and -50 becomes 0.
  aAud[kItem].nAbsMax = 900;
  if (c.bWhilePlaying) {
    play();
    renderMs(100);
  }
  EXPECT_EQ(setAudChannelPositions(kItem, c.nPosMs, false, -2, -2, -1), 0);
  // The record must hold the same place as the channel, in bytes: 250 ms is frame 12000 and byte
  // 96000.
  EXPECT_EQ(aAud[kItem].qCurrFilePos, c.nFirstFrame * kBytesPerFrame);
  if (!c.bWhilePlaying) play();
  renderMs(50);
  const std::vector<int64_t> v = heardIndexes(heard());
  // The first frame heard after the last one before the move.
  size_t n = 0;
  // Moved while playing, the file holds silence, then a run of indexes from 0, then the jump. The
  // loops skip the silence and follow the run to its last frame, and the step after them lands on
  // the first frame past the jump. Moved before the start, skipping the silence is enough.
  if (c.bWhilePlaying) {
    while (n < v.size() && v[n] < 0) n++;
    while (n + 1 < v.size() && v[n + 1] == v[n] + 1) n++;
    n++;
  } else {
    while (n < v.size() && v[n] < 0) n++;
  }
  ASSERT_LT(n, v.size());
  EXPECT_EQ(v[n], c.nFirstFrame);
  // The second frame shows that the item plays on from there and does not just touch the position
  // once.
  EXPECT_EQ(v[n + 1], c.nFirstFrame + 1);
}

INSTANTIATE_TEST_SUITE_P(, Reposition,
                         ::testing::Values(tyPosCase{"MixerBeforeStart", true, false, 250, 12000},
                                           tyPosCase{"MixerWhilePlaying", true, true, 700, 33600},
                                           tyPosCase{"DirectBeforeStart", false, false, 250, 12000},
                                           tyPosCase{"DirectWhilePlaying", false, true, 700, 33600},
                                           tyPosCase{"BeforeZeroIsZero", true, false, -50, 0},
                                           tyPosCase{"AtTheMaximumIsOneBefore", true, false, 900, 899 * 48}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(ItemChannels, RewindPutsTheItemBackToItsStartAndClearsItsCounters) {
  bindFront(true);
  makeItem(kRate, -2);
  tyAud& a = aAud[kItem];
  a.nAbsStartAt = 100;
  // 100 ms is frame 4800 and byte 38400. The start is given in both units so that the record and
  // the channel can be checked against the same place.
  a.qStartAtBytePos = 100 * 48 * kBytesPerFrame;
  a.nRelStartAt = 100;
  // These counters and flags get values that a fresh item does not have, so the checks after the
  // rewind can tell clearing from leaving alone.
  a.nTotalTimeOnPause = 40;
  a.nLoopPassCount = 2;
  a.bLoopReleased = true;
  setAudPlayEndSyncOccurred(kItem, true);
  rewindAud(kItem);
  EXPECT_EQ(a.nRelFilePos, 100);
  EXPECT_EQ(a.nTotalTimeOnPause, 0);
  EXPECT_EQ(a.nLoopPassCount, 0);
  EXPECT_FALSE(a.bLoopReleased);
  EXPECT_FALSE(audPlayEndSyncOccurred(kItem));
  EXPECT_EQ(GetPlayingPos(a.nChannel[0]), 100);
  // An item not loaded keeps its channels where they are.
  SetPlayingPos(kItem, 0, false, 0, 0, true);
  // The channel is at 0 and the start at 100 ms. For an item that is not loaded the channel must
  // stay at 0, while the item's own position still goes from 7 back to 100.
  a.nAudState = JIX_CUE_STATE_NOT_LOADED;
  a.nRelFilePos = 7;
  rewindAud(kItem);
  EXPECT_EQ(GetPlayingPos(a.nChannel[0]), 0);
  EXPECT_EQ(a.nRelFilePos, 100);
}

// ---- Closing and freeing.

bool handleAlive(int h) {
  // BASS refuses information about a handle it no longer knows, so a failed call means that the
  // stream was freed.
  BASS_CHANNELINFO info{};
  return BASS_ChannelGetInfo(static_cast<DWORD>(h), &info) != 0;
}

TEST_F(ItemChannels, ClosingAMixerItemFreesItsStreamOnceItsStopSlideIsHeard) {
  bindFront(true);
  makeItem(kRate, 500);
  setBassPlayEnd(kItem);
  play();
  renderMs(20);
  // Kept here because closeAud sets the field to 0, and the stream outlives the item's hold on it.
  const int h = aAud[kItem].nChannel[0];
  closeAud(kItem, false, false);
  const tyAud& a = aAud[kItem];
  EXPECT_EQ(a.nChannel[0], 0);
  EXPECT_EQ(a.nSourceChannel, 0);
  EXPECT_EQ(a.nFileState, 0);
  EXPECT_EQ(a.nPosEndSync, 0);
  EXPECT_EQ(a.nEndSync, 0);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_PLAYING) << "closing keeps the state";
  EXPECT_TRUE(handleAlive(h)) << "its 100 ms stop slide is still sounding";
  EXPECT_EQ(gnFreeStreamsPending, 1);
  renderMs(60);
  // The clock makes the request old enough while only 60 of the 100 ms slide have been rendered.
  // Age alone must not free the stream, or the slide would be cut off. The next 60 ms take it past
  // its end.
  gqTestClock += 200;
  freeStreams(false);
  EXPECT_TRUE(handleAlive(h)) << "old enough, but still sliding";
  renderMs(60);
  freeStreams(false);
  EXPECT_FALSE(handleAlive(h));
  EXPECT_EQ(gnFreeStreamsPending, 0);
}

TEST_F(ItemChannels, ClosingAMixerItemThatIsNotPlayingFreesItsStreamAtOnce) {
  bindFront(true);
  makeItem(kRate, 500);
  // The item was not started, so its source is still paused and there is no sound to slide out.
  // Nothing needs to go through the free-stream list.
  const int h = aAud[kItem].nChannel[0];
  closeAud(kItem, false, false);
  EXPECT_FALSE(handleAlive(h));
  EXPECT_EQ(gnFreeStreamsPending, 0);
}

TEST_F(ItemChannels, AStreamSoundingOnItsDeviceWaitsUntilItHasStopped) {
  bindFront(false);
  makeItem(kRate, -2);
  play();
  renderMs(20);
  const int h = aAud[kItem].nChannel[0];
  // Frees one device entry of the item without closing the item, so the field is cleared at once
  // while the stream itself goes to the list.
  freeOneAudStream(kItem, 0);
  EXPECT_EQ(aAud[kItem].nChannel[0], 0);
  EXPECT_TRUE(handleAlive(h)) << "still sounding";
  EXPECT_EQ(gnFreeStreamsPending, 1);
  gqTestClock += 200;
  freeStreams(false);
  EXPECT_TRUE(handleAlive(h)) << "old enough, but still playing";
  // Stopping the channel is the only change between the two passes, so it is what lets the second
  // one free the stream.
  BASS_ChannelStop(static_cast<DWORD>(h));  // its stop slide has ended
  freeStreams(false);
  EXPECT_FALSE(handleAlive(h));
  EXPECT_EQ(gnFreeStreamsPending, 0);
}

TEST_F(ItemChannels, WhileEverythingStopsAFreeWaits120Ms) {
  bindFront(true);
  makeItem(kRate, -2);
  play();
  gbStoppingEverything = true;
  const int h = aAud[kItem].nChannel[0];
  freeOneAudStream(kItem, 0);
  EXPECT_EQ(gnFreeStreamsPending, 1);
  // The request is made at 1000 on the test clock. At 1119 the stream must survive and at 1120 it
  // goes, although nothing was rendered and its channel was not stopped.
  gqTestClock += 119;
  freeStreams(false);
  EXPECT_TRUE(handleAlive(h));
  gqTestClock += 1;
  freeStreams(false);
  EXPECT_FALSE(handleAlive(h));
  EXPECT_EQ(gnFreeStreamsPending, 0);

  // A forced pass frees at once.
  const DWORD h2 = BASS_StreamCreateFile(FALSE, aAud[kItem].sFileName.c_str(), 0, 0, BASS_STREAM_DECODE);
  // The clock does not move after this request, so its age is 0 when the forced pass takes it. An
  // ordinary pass would leave it waiting.
  freeStreamRequest(static_cast<int>(h2), 0, -1, -1, 0, false, -1, false);
  EXPECT_TRUE(handleAlive(static_cast<int>(h2)));
  freeStreams(true);
  EXPECT_FALSE(handleAlive(static_cast<int>(h2)));
}

TEST_F(ItemChannels, AFullFreeListGrowsByTen) {
  bindFront(true);
  // While everything stops, requests wait in the list, so 52 of them pile up without any being
  // freed.
  gbStoppingEverything = true;
  std::vector<DWORD> streams;
  for (int n = 0; n < 52; n++) {
    const DWORD s = static_cast<DWORD>(constantSource(0.1f, 2));
    ASSERT_NE(s, 0u);
    streams.push_back(s);
    freeStreamRequest(static_cast<int>(s), 0, -1, -1, 0, false, -1, false);
  }
  // The list holds 51 entries, 0 to 50, before it grows. The 52nd request finds it full, ten more
  // make 61, and the request takes entry 51. Entry 52 must then be marked freed, which is how an
  // unused place looks.
  EXPECT_EQ(gaFreeStreams.size(), 61);
  EXPECT_EQ(gnFreeStreamsPending, 52);
  EXPECT_EQ(gaFreeStreams[51].nStream, static_cast<int>(streams[51])) << "the first new entry";
  EXPECT_EQ(gaFreeStreams[52].bFreed, 1);
  freeStreams(true);
  EXPECT_EQ(gnFreeStreamsPending, 0);
  for (DWORD s : streams) EXPECT_FALSE(handleAlive(static_cast<int>(s)));
}

// ---- Taking an item's syncs off its channels after the loop's wraps.

// An item whose loop cross-fades: a second stream of the same file, paused
// in Front's mixer, as its alternate channel.
class CrossFadedItem : public ItemChannels {
protected:
  // Needs makeItem first, for the file name, the mixer and the device it left selected. It checks
  // with EXPECT because an ASSERT cannot be used in a function that returns a value.
  DWORD addAlt() {
    tyAud& a = aAud[kItem];
    const DWORD h = BASS_StreamCreateFile(FALSE, a.sFileName.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(BASS_Mixer_StreamAddChannel(gaMixerStreams[a.nMixerStreamPtr[0]].nMixerHandle, h,
                                            BASS_MIXER_CHAN_PAUSE | BASS_MIXER_CHAN_NORAMPIN));
    a.nAltChannel[0] = static_cast<int>(h);
    a.nAltSourceChannel = static_cast<int>(h);
    return h;
  }
};

struct tySyncRemoval {
  const char* sName;
  bool bWrapped;        // main and alternate channels have swapped (an odd number of wraps)
  bool bPassSwapped;    // the caller passes the record's swap (else 0, the fallback finds them)
};
void PrintTo(const tySyncRemoval& c, std::ostream* os) { *os << c.sName; }

class SyncRemoval : public CrossFadedItem, public ::testing::WithParamInterface<tySyncRemoval> {
protected:
  // Asks by trying to remove: BASS succeeds only if the sync is on that channel. Mixer syncs and
  // plain ones are removed by different calls, so both are tried on both channels. A sync that is
  // found is gone afterwards, so a handle can be asked about once.
  static bool stillOn(int nHandle, DWORD h1, DWORD h2) {
    const HSYNC s = static_cast<HSYNC>(nHandle);
    return BASS_Mixer_ChannelRemoveSync(h1, s) || BASS_Mixer_ChannelRemoveSync(h2, s) ||
           BASS_ChannelRemoveSync(h1, s) || BASS_ChannelRemoveSync(h2, s);
  }
};

TEST_P(SyncRemoval, EveryLoopAndEndSyncLeavesBothChannels) {
  const tySyncRemoval& c = GetParam();
  bindFront(true);
  makeItem(kRate, 800);
  const DWORD hAlt = addAlt();
  const DWORD hMain = static_cast<DWORD>(aAud[kItem].nChannel[0]);
  tyAud& a = aAud[kItem];
  a.bContainsLoop = true;
  a.nAbsLoopStart = 100;
  a.nAbsLoopEnd = 600;
  a.nLoopXFadeTime = 100;
  // No sample positions and no cue-point time, so the loop is placed by its milliseconds.
  a.qLoopStartSamplePos = a.qLoopEndSamplePos = -1;
  a.dLoopEndCPTime = -1.0;
  setBassLoopEnd(kItem);
  setBassPlayEnd(kItem);
  // The handles are copied because removal sets the item's fields to 0. Only the copies can show
  // whether BASS still holds a sync that the item has forgotten.
  const std::vector<int> aLoop{a.nLoopXFadeSync, a.nLoopXFadeSyncAlt, a.nLoopEndSync, a.nLoopEndSyncAlt};
  const std::vector<int> aEnd{a.nPosEndSync, a.nPosEndSyncAlt, a.nEndSync, a.nEndSyncAlt};
  for (int h : aLoop) ASSERT_NE(h, 0);
  for (int h : aEnd) ASSERT_NE(h, 0);
  EXPECT_EQ(a.nLoopMixTimeSync, 0) << "a cross-faded loop has no jump-back";
  // Acts out an odd number of wraps: the channels change places but the sync fields do not, so a
  // sync kept as the main channel's now sits on the alternate one. The records in use, counted
  // from 1, are told of the swap as well.
  if (c.bWrapped) {
    std::swap(a.nChannel[0], a.nAltChannel[0]);
    std::swap(a.nSourceChannel, a.nAltSourceChannel);
    for (int r = 1; r <= gnLastLoopSyncInfo; r++)
      if (gaLoopSyncInfo[r].bInUse) gaLoopSyncInfo[r].bSwapped = 1;
  }
  // True only when the channels have swapped and the caller says so. In the case that leaves it
  // out, the removal has to find the syncs on the other channel by itself.
  removeAudChannelLoopSyncs(kItem, c.bWrapped && c.bPassSwapped);
  removeAudChannelPlayEndSyncs(kItem);
  for (int* h : {&a.nLoopMixTimeSync, &a.nLoopXFadeSync, &a.nLoopXFadeSyncAlt, &a.nLoopEndSync, &a.nLoopEndSyncAlt,
                 &a.nPosEndSync, &a.nPosEndSyncAlt, &a.nEndSync, &a.nEndSyncAlt})
    EXPECT_EQ(*h, 0);
  for (int h : aLoop) EXPECT_FALSE(stillOn(h, hMain, hAlt)) << "loop sync " << h << " left on a channel";
  for (int h : aEnd) EXPECT_FALSE(stillOn(h, hMain, hAlt)) << "end sync " << h << " left on a channel";
  for (int r = 1; r <= gnLastLoopSyncInfo; r++) EXPECT_FALSE(gaLoopSyncInfo[r].bInUse) << "record " << r;
}

INSTANTIATE_TEST_SUITE_P(, SyncRemoval,
                         ::testing::Values(tySyncRemoval{"NotWrapped", false, false},
                                           tySyncRemoval{"WrappedWithTheRecordsSwap", true, true},
                                           tySyncRemoval{"WrappedFoundByTheFallback", true, false}),
                         [](const auto& info) { return std::string(info.param.sName); });

// The cross-fade of a loop begins its fade time before the loop end: the
// end's cue point when it comes from one, else its time.
class CrossFadeStart : public CrossFadedItem, public ::testing::WithParamInterface<bool> {};

TEST_P(CrossFadeStart, BeginsItsFadeTimeBeforeTheLoopEnd) {
  const bool bCuePoint = GetParam();
  bindFront(true);
  makeItem(kRate, 900);
  const DWORD hAlt = addAlt();
  tyAud& a = aAud[kItem];
  a.bContainsLoop = true;
  a.nAbsLoopStart = 100;
  a.nAbsLoopEnd = 600;  // a cue point of the loop end counts before its time
  a.nLoopXFadeTime = 100;
  a.qLoopStartSamplePos = -1;
  // Sample 24000 is 500 ms, deliberately different from the 600 ms above so that the result shows
  // which of the two was used.
  a.qLoopEndSamplePos = bCuePoint ? kRate / 2 : -1;
  a.dLoopEndCPTime = bCuePoint ? 0.5 : -1.0;
  setBassLoopStart(kItem);
  setBassLoopEnd(kItem);
  // The fade time of 100 ms is taken off the end: 500 - 100 = 400 from the cue point, 600 - 100 =
  // 500 from the time.
  const int nXFadeAt = bCuePoint ? 400 : 500;
  const auto altPaused = [&] { return (BASS_Mixer_ChannelFlags(hAlt, 0, 0) & BASS_MIXER_CHAN_PAUSE) != 0; };
  play();
  // Stops one block before the expected start, at 390 or 490 ms. The 20 ms that follow end one
  // block after it, which pins the start to within 10 ms either way.
  renderMs(nXFadeAt - 10);
  EXPECT_TRUE(altPaused()) << "not before " << nXFadeAt << " ms";
  renderMs(20);
  EXPECT_FALSE(altPaused()) << "the next pass starts at " << nXFadeAt << " ms";
}

INSTANTIATE_TEST_SUITE_P(, CrossFadeStart, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "FromACuePoint" : "FromItsTime"); });

}  // namespace
