// Calls from other threads while the engine thread sits in a user callback,
// or holds its lock in the middle of a render: they must return at once, not
// wait for the engine.
#include "AudioTestSupport.h"
#include "TempHome.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <stdlib.h>

namespace {

using namespace std::chrono_literals;

// A callback that reports it was entered, then waits until the test opens
// the latch (or gives up after a while, so a broken engine fails the test
// rather than hanging it). With holdEngine it waits inside BASS_ChannelLock,
// which keeps the engine's lock held mid-render, as a long block would.
struct tyLatch {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, open = false, holdEngine = false;
  std::thread::id thread;

  void enterAndWait(DWORD channel) {
    std::unique_lock<std::mutex> lk(m);
    if (entered) return;  // only the first call blocks
    entered = true;
    thread = std::this_thread::get_id();
    const bool held = holdEngine && BASS_ChannelLock(channel, TRUE);
    cv.notify_all();
    cv.wait_for(lk, 20s, [this] { return open; });
    if (held) BASS_ChannelLock(channel, FALSE);
  }
  bool waitEntered() {
    std::unique_lock<std::mutex> lk(m);
    return cv.wait_for(lk, 5s, [this] { return entered; });
  }
  void release() {
    std::lock_guard<std::mutex> lk(m);
    open = true;
    cv.notify_all();
  }
};

tyLatch* gLatch = nullptr;
void blockingSync(HSYNC, DWORD channel, DWORD, void*) { gLatch->enterAndWait(channel); }
void blockingDsp(HDSP, DWORD channel, void*, DWORD, void*) { gLatch->enterAndWait(channel); }

enum tyHook { HOOK_MIXTIME_SYNC, HOOK_DSP };

// The no-sound device in real time, so that the engine thread renders; a
// folder for the test files; the latch the callbacks wait on.
class BlockedCallbackTest : public ::testing::TestWithParam<tyHook> {
protected:
  void SetUp() override {
    dir_ = jixtest::makeTempDir("jixaudio-rt");
    ASSERT_FALSE(dir_.empty());
    gLatch = &latch_;
    JIX_Audio_SetVirtualClock(FALSE);
    ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  }
  void TearDown() override {
    latch_.release();
    EXPECT_TRUE(BASS_Free());
    JIX_Audio_SetVirtualClock(TRUE);
    gLatch = nullptr;
    std::filesystem::remove_all(dir_);
  }
  std::string indexFile(const std::string& name) {
    std::string path = dir_ + "/" + name;
    audiotest::writeIndexWav(path, 48000);
    return path;
  }
  // Puts the blocking callback on h: a mixtime sync at frame 480, or a DSP.
  void hook(HSTREAM h) {
    if (GetParam() == HOOK_MIXTIME_SYNC)
      ASSERT_NE(BASS_ChannelSetSync(h, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 480 * 8, blockingSync, nullptr), 0u);
    else
      ASSERT_NE(BASS_ChannelSetDSP(h, blockingDsp, nullptr, 0), 0u);
  }
  // The scene of the tests that hold the engine's lock: the played stream
  // whose callback will hold it (hooked later), a played mixer, and decoding
  // streams of a second file to go into the mixer.
  struct tyHeldScene {
    HSTREAM held, mixer;
    std::string sourceFile;
    HSTREAM source() const {
      return BASS_StreamCreateFile(FALSE, sourceFile.c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
    }
  };
  tyHeldScene heldScene() {
    latch_.holdEngine = true;
    const std::string a = indexFile("a.wav");
    tyHeldScene sc{BASS_StreamCreateFile(FALSE, a.c_str(), 0, 0, BASS_SAMPLE_FLOAT),
                   BASS_Mixer_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP), indexFile("b.wav")};
    EXPECT_NE(sc.held, 0u);
    EXPECT_NE(sc.mixer, 0u);
    return sc;
  }
  std::string dir_;
  tyLatch latch_;
};

}  // namespace

TEST_P(BlockedCallbackTest, CallsFromAnotherThreadReturnWhileTheCallbackWaits) {
  const std::string a = indexFile("a.wav"), b = indexFile("b.wav");
  tyLatch& latch = latch_;
  HSTREAM h = BASS_StreamCreateFile(FALSE, a.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  HSTREAM other = BASS_StreamCreateFile(FALSE, b.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(h, 0u);
  ASSERT_NE(other, 0u);
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());
  EXPECT_NE(latch.thread, std::this_thread::get_id());

  // Reads and edits of both channels, and a new channel, from a thread of
  // our own while the engine thread is held inside the callback.
  auto calls = std::async(std::launch::async, [&] {
    bool okAll = BASS_ChannelIsActive(h) == BASS_ACTIVE_PLAYING;
    okAll &= BASS_ChannelGetPosition(h, BASS_POS_BYTE) != static_cast<QWORD>(-1);
    okAll &= BASS_ChannelSetAttribute(other, BASS_ATTRIB_VOL, 0.5f) != 0;
    okAll &= BASS_ChannelSlideAttribute(other, BASS_ATTRIB_PAN, -1.0f, 100) != 0;
    okAll &= BASS_ChannelPlay(other, FALSE) != 0;
    HSTREAM extra = BASS_StreamCreateFile(FALSE, b.c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
    okAll &= extra != 0 && BASS_StreamFree(extra) != 0;
    return okAll;
  });
  const bool returned = calls.wait_for(2s) == std::future_status::ready;
  latch.release();
  EXPECT_TRUE(returned) << "an API call waited for the engine thread's callback";
  EXPECT_TRUE(calls.get());

  // Once the callback returns, the engine goes on and the calls stood.
  for (int i = 0; i < 400 && BASS_ChannelGetPosition(h, BASS_POS_BYTE) <= 480u * 8; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_GT(BASS_ChannelGetPosition(h, BASS_POS_BYTE), 480u * 8);
  EXPECT_EQ(BASS_ChannelIsActive(other), BASS_ACTIVE_PLAYING);
  float vol = 0;
  EXPECT_TRUE(BASS_ChannelGetAttribute(other, BASS_ATTRIB_VOL, &vol));
  EXPECT_EQ(vol, 0.5f);
}

// Freeing the very channel whose callback is running: the call returns at
// once, and the engine finishes the block without touching freed memory.
TEST_P(BlockedCallbackTest, FreeingTheChannelInItsCallbackReturnsAndTheEngineGoesOn) {
  const std::string a = indexFile("a.wav");
  tyLatch& latch = latch_;
  HSTREAM h = BASS_StreamCreateFile(FALSE, a.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  HSTREAM other = BASS_StreamCreateFile(FALSE, a.c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
  ASSERT_NE(h, 0u);
  ASSERT_NE(other, 0u);
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(other, FALSE));
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());

  auto freed = std::async(std::launch::async, [&] { return BASS_StreamFree(h) != 0; });
  const bool returned = freed.wait_for(2s) == std::future_status::ready;
  latch.release();
  EXPECT_TRUE(returned) << "freeing waited for the channel's callback";
  EXPECT_TRUE(freed.get());
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

  const QWORD before = BASS_ChannelGetPosition(other, BASS_POS_BYTE);
  for (int i = 0; i < 400 && BASS_ChannelGetPosition(other, BASS_POS_BYTE) == before; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_NE(BASS_ChannelGetPosition(other, BASS_POS_BYTE), before);
}

// The reads a control pass makes (activity, positions, attributes, slides,
// lengths and conversions) come from what the engine last published, so they return while the engine
// thread holds its lock; what they report is what was set before.
TEST_P(BlockedCallbackTest, ReadsFromAnotherThreadReturnWhileTheEngineHoldsItsLock) {
  tyLatch& latch = latch_;
  const tyHeldScene sc = heldScene();
  const HSTREAM h = sc.held, mixer = sc.mixer, src = sc.source();
  ASSERT_NE(src, 0u);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, 0));
  ASSERT_TRUE(BASS_ChannelSetAttribute(src, BASS_ATTRIB_VOL, 0.25f));
  ASSERT_TRUE(BASS_ChannelSlideAttribute(src, BASS_ATTRIB_PAN, 1.0f, 60000));
  const QWORD length = BASS_ChannelGetLength(src, BASS_POS_BYTE);
  const QWORD second = BASS_ChannelSeconds2Bytes(src, 1.0);
  ASSERT_NE(length, static_cast<QWORD>(-1));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());

  auto reads = std::async(std::launch::async, [&] {
    bool okAll = BASS_ChannelIsActive(h) == BASS_ACTIVE_PLAYING;
    okAll &= BASS_ChannelIsActive(mixer) == BASS_ACTIVE_PLAYING;
    okAll &= BASS_ChannelGetPosition(h, BASS_POS_BYTE) != static_cast<QWORD>(-1);
    okAll &= BASS_Mixer_ChannelGetPosition(src, BASS_POS_BYTE) != static_cast<QWORD>(-1);
    float vol = 0;
    okAll &= BASS_ChannelGetAttribute(src, BASS_ATTRIB_VOL, &vol) && vol == 0.25f;
    okAll &= BASS_ChannelIsSliding(src, BASS_ATTRIB_PAN) && !BASS_ChannelIsSliding(src, BASS_ATTRIB_VOL);
    okAll &= BASS_ChannelGetLength(src, BASS_POS_BYTE) == length;
    okAll &= BASS_ChannelSeconds2Bytes(src, 1.0) == second && BASS_ChannelBytes2Seconds(src, second) == 1.0;
    // A handle of another generation is still refused.
    okAll &= BASS_ChannelIsActive(h + 0x10000) == BASS_ACTIVE_STOPPED && BASS_ErrorGetCode() == BASS_ERROR_HANDLE;
    okAll &= BASS_Mixer_ChannelGetPosition(h, BASS_POS_BYTE) == static_cast<QWORD>(-1);
    return okAll;
  });
  const bool returned = reads.wait_for(2s) == std::future_status::ready;
  latch.release();
  EXPECT_TRUE(returned) << "a read waited for the engine's lock";
  EXPECT_TRUE(reads.get());
}

// Changes of volume, pan, slides, source flags and matrices from another
// thread return while the engine holds its lock; that thread reads them back
// at once, and once the lock is let go they take effect in the order they
// were made.
TEST_P(BlockedCallbackTest, ChangesFromAnotherThreadReturnWhileTheEngineHoldsItsLock) {
  tyLatch& latch = latch_;
  const tyHeldScene sc = heldScene();
  const HSTREAM h = sc.held, mixer = sc.mixer, paused = sc.source(), fading = sc.source();
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, paused, BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, fading, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());
  const QWORD pausedAt = BASS_Mixer_ChannelGetPosition(paused, BASS_POS_BYTE);
  const float swapped[4] = {0, 1, 1, 0};

  auto changes = std::async(std::launch::async, [&] {
    float v = 0;
    bool okAll = BASS_ChannelSetAttribute(paused, BASS_ATTRIB_VOL, 0.25f) &&
                 BASS_ChannelGetAttribute(paused, BASS_ATTRIB_VOL, &v) && v == 0.25f;
    okAll &= BASS_ChannelSlideAttribute(paused, BASS_ATTRIB_PAN, 1.0f, 60000) &&
             BASS_ChannelIsSliding(paused, BASS_ATTRIB_PAN);
    // A slide, then a set that ends it: the set must win.
    okAll &= BASS_ChannelSlideAttribute(fading, BASS_ATTRIB_VOL, 0.0f, 60000) &&
             BASS_ChannelSetAttribute(fading, BASS_ATTRIB_VOL, 0.75f) &&
             !BASS_ChannelIsSliding(fading, BASS_ATTRIB_VOL) &&
             BASS_ChannelGetAttribute(fading, BASS_ATTRIB_VOL, &v) && v == 0.75f;
    okAll &= (BASS_Mixer_ChannelFlags(paused, 0, BASS_MIXER_PAUSE) & BASS_MIXER_PAUSE) == 0;
    okAll &= BASS_Mixer_ChannelFlags(paused, 0, 0) == BASS_MIXER_NORAMPIN;
    okAll &= BASS_Mixer_ChannelSetMatrix(paused, swapped) != 0;
    // Errors are answered at once, as the live call would.
    okAll &= !BASS_ChannelSetAttribute(paused, 99, 1.0f) && BASS_ErrorGetCode() == BASS_ERROR_ILLTYPE;
    okAll &= !BASS_ChannelSlideAttribute(h + 0x10000, BASS_ATTRIB_VOL, 1.0f, 10) &&
             BASS_ErrorGetCode() == BASS_ERROR_HANDLE;
    okAll &= BASS_Mixer_ChannelFlags(h, 0, BASS_MIXER_PAUSE) == static_cast<DWORD>(-1) &&
             BASS_ErrorGetCode() == BASS_ERROR_HANDLE;
    okAll &= !BASS_Mixer_ChannelSetMatrix(h, swapped) && BASS_ErrorGetCode() == BASS_ERROR_HANDLE;
    return okAll;
  });
  const bool returned = changes.wait_for(2s) == std::future_status::ready;
  latch.release();
  EXPECT_TRUE(returned) << "a change waited for the engine's lock";
  EXPECT_TRUE(changes.get());

  // Once let go, the engine applies them: the set after the slide stands,
  // and the unpaused source plays on from where it was held.
  float vol = 0, pan = 0;
  for (int i = 0; i < 400 && BASS_Mixer_ChannelGetPosition(paused, BASS_POS_BYTE) == pausedAt; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_GT(BASS_Mixer_ChannelGetPosition(paused, BASS_POS_BYTE), pausedAt);
  EXPECT_TRUE(BASS_ChannelGetAttribute(fading, BASS_ATTRIB_VOL, &vol));
  EXPECT_EQ(vol, 0.75f);
  EXPECT_FALSE(BASS_ChannelIsSliding(fading, BASS_ATTRIB_VOL));
  EXPECT_TRUE(BASS_ChannelGetAttribute(paused, BASS_ATTRIB_VOL, &vol));
  EXPECT_EQ(vol, 0.25f);
  EXPECT_TRUE(BASS_ChannelIsSliding(paused, BASS_ATTRIB_PAN));
  EXPECT_TRUE(BASS_ChannelGetAttribute(paused, BASS_ATTRIB_PAN, &pan));
  EXPECT_LT(pan, 0.5f);
  float matrix[4] = {};
  EXPECT_TRUE(BASS_Mixer_ChannelGetMatrix(paused, matrix));
  EXPECT_TRUE(std::equal(matrix, matrix + 4, swapped));
}

// Starts, pauses, stops and seeks from another thread return while the
// engine holds its lock, with the answers and errors of the live calls, and
// take effect once it lets go.
TEST_P(BlockedCallbackTest, StartsStopsAndSeeksFromAnotherThreadReturnWhileTheEngineHoldsItsLock) {
  tyLatch& latch = latch_;
  const tyHeldScene sc = heldScene();
  const HSTREAM h = sc.held, mixer = sc.mixer, seeking = sc.source();
  const HSTREAM direct = BASS_StreamCreateFile(FALSE, sc.sourceFile.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  const HSTREAM stopping = BASS_StreamCreateFile(FALSE, sc.sourceFile.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, seeking, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  ASSERT_TRUE(BASS_ChannelPlay(stopping, FALSE));
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());

  constexpr QWORD kFar = 40000 * 8;
  auto calls = std::async(std::launch::async, [&] {
    auto fails = [](BOOL r, int code) { return !r && BASS_ErrorGetCode() == code; };
    bool okAll = BASS_ChannelPlay(direct, FALSE) && BASS_ChannelIsActive(direct) == BASS_ACTIVE_PLAYING;
    okAll &= BASS_ChannelPause(direct) && BASS_ChannelIsActive(direct) == BASS_ACTIVE_PAUSED;
    okAll &= fails(BASS_ChannelPause(direct), BASS_ERROR_ALREADY);
    okAll &= BASS_ChannelPlay(direct, FALSE) != 0;
    okAll &= BASS_ChannelStop(stopping) && BASS_ChannelIsActive(stopping) == BASS_ACTIVE_STOPPED;
    okAll &= fails(BASS_ChannelPause(stopping), BASS_ERROR_NOPLAY);
    okAll &= fails(BASS_ChannelPlay(seeking, FALSE), BASS_ERROR_DECODE);
    okAll &= BASS_Mixer_ChannelSetPosition(seeking, kFar, BASS_POS_BYTE) &&
             BASS_Mixer_ChannelGetPosition(seeking, BASS_POS_BYTE) == kFar;
    okAll &= fails(BASS_ChannelSetPosition(seeking, QWORD{1} << 40, BASS_POS_BYTE), BASS_ERROR_POSITION);
    okAll &= fails(BASS_Mixer_ChannelSetPosition(direct, 0, BASS_POS_BYTE), BASS_ERROR_HANDLE);
    return okAll;
  });
  const bool returned = calls.wait_for(2s) == std::future_status::ready;
  latch.release();
  EXPECT_TRUE(returned) << "a start, stop or seek waited for the engine's lock";
  EXPECT_TRUE(calls.get());

  for (int i = 0; i < 400 && BASS_ChannelGetPosition(direct, BASS_POS_BYTE) == 0; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(BASS_ChannelIsActive(direct), BASS_ACTIVE_PLAYING);
  EXPECT_GT(BASS_ChannelGetPosition(direct, BASS_POS_BYTE), 0u);
  EXPECT_EQ(BASS_ChannelIsActive(stopping), BASS_ACTIVE_STOPPED);
  EXPECT_GE(BASS_Mixer_ChannelGetPosition(seeking, BASS_POS_BYTE), kFar);
}

// Counts a procedure's calls, and those made after the test's free returned.
struct tyCallCount {
  std::atomic<int> calls{0}, afterFree{0};
  std::atomic<bool> freed{false};
  void note() {
    ++calls;
    if (freed.load()) ++afterFree;
  }
};
DWORD countedSilence(HSTREAM, void* buffer, DWORD length, void* user) {
  static_cast<tyCallCount*>(user)->note();
  std::fill_n(static_cast<char*>(buffer), length, 0);
  return length;
}
void countedSync(HSYNC, DWORD, DWORD, void* user) { static_cast<tyCallCount*>(user)->note(); }

// Frees, removals from a mixer and sync removals from another thread return
// while the engine holds its lock, with the live calls' answers and errors.
// That thread sees them at once; once the lock is let go they take effect,
// and nothing freed or removed is called back after the call returned.
TEST_P(BlockedCallbackTest, FreesAndRemovalsFromAnotherThreadReturnWhileTheEngineHoldsItsLock) {
  tyLatch& latch = latch_;
  const tyHeldScene sc = heldScene();
  const HSTREAM h = sc.held, mixer = sc.mixer, kept = sc.source(), removed = sc.source(), orphan = sc.source();
  const HSTREAM other = BASS_Mixer_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, kept, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, removed, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(other, orphan, 0));
  tyCallCount userCalls, syncCalls;
  const HSTREAM user = BASS_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT, countedSilence, &userCalls);
  ASSERT_NE(user, 0u);
  // Due half a second into the source, long after the lock is let go.
  constexpr QWORD kLater = 24000 * 8;
  const HSYNC mixtime = BASS_Mixer_ChannelSetSync(kept, BASS_SYNC_POS | BASS_SYNC_MIXTIME, kLater, countedSync, &syncCalls);
  const HSYNC queued = BASS_Mixer_ChannelSetSync(kept, BASS_SYNC_POS, kLater, countedSync, &syncCalls);
  ASSERT_NE(mixtime, 0u);
  ASSERT_NE(queued, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(user, FALSE));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  for (int i = 0; i < 400 && userCalls.calls.load() == 0; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_GT(userCalls.calls.load(), 0);
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());

  auto calls = std::async(std::launch::async, [&] {
    auto fails = [](BOOL r, int code) { return !r && BASS_ErrorGetCode() == code; };
    const QWORD none = static_cast<QWORD>(-1);
    bool okAll = BASS_StreamFree(user) != 0;
    userCalls.freed = true;
    okAll &= BASS_ChannelIsActive(user) == BASS_ACTIVE_STOPPED && BASS_ErrorGetCode() == BASS_ERROR_HANDLE;
    okAll &= fails(BASS_ChannelSetAttribute(user, BASS_ATTRIB_VOL, 0.5f), BASS_ERROR_HANDLE);
    okAll &= fails(BASS_StreamFree(user), BASS_ERROR_HANDLE);
    okAll &= fails(BASS_StreamFree(h + 0x10000), BASS_ERROR_HANDLE);
    okAll &= BASS_Mixer_ChannelRemove(removed) != 0;
    okAll &= BASS_Mixer_ChannelGetPosition(removed, BASS_POS_BYTE) == none;
    okAll &= fails(BASS_Mixer_ChannelRemove(removed), BASS_ERROR_HANDLE);
    okAll &= BASS_ChannelIsActive(removed) == BASS_ACTIVE_PLAYING;  // still a live decoding stream
    okAll &= fails(BASS_Mixer_ChannelRemove(h), BASS_ERROR_HANDLE);
    // Freeing a mixer leaves its sources outside any mixer.
    okAll &= BASS_StreamFree(other) && BASS_Mixer_ChannelGetPosition(orphan, BASS_POS_BYTE) == none;
    okAll &= BASS_ChannelRemoveSync(kept, mixtime) && BASS_Mixer_ChannelRemoveSync(kept, queued);
    syncCalls.freed = true;
    okAll &= fails(BASS_ChannelRemoveSync(kept, queued), BASS_ERROR_HANDLE);
    return okAll;
  });
  const bool returned = calls.wait_for(2s) == std::future_status::ready;
  latch.release();
  EXPECT_TRUE(returned) << "a free or removal waited for the engine's lock";
  EXPECT_TRUE(calls.get());

  // Past the removed syncs' frame, with time for the sync thread to run.
  for (int i = 0; i < 400 && BASS_Mixer_ChannelGetPosition(kept, BASS_POS_BYTE) <= kLater + 4800 * 8; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_GT(BASS_Mixer_ChannelGetPosition(kept, BASS_POS_BYTE), kLater + 4800 * 8);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(syncCalls.calls.load(), 0);
  EXPECT_EQ(userCalls.afterFree.load(), 0);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(removed), 0u);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(orphan), 0u);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(kept), mixer);
  EXPECT_FALSE(BASS_ChannelRemoveSync(kept, mixtime));
}

// The channel lock from another thread while the engine holds its own
// returns at once; the changes made inside it wait, while the engine goes
// on rendering, until it is let go, and then go in together.
TEST_P(BlockedCallbackTest, ChannelLockFromAnotherThreadReturnsAndItsChangesGoInTogether) {
  tyLatch& latch = latch_;
  const tyHeldScene sc = heldScene();
  const HSTREAM h = sc.held, mixer = sc.mixer, quiet = sc.source(), paused = sc.source();
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, quiet, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, paused, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());

  std::promise<void> checked;
  auto letGo = checked.get_future();
  std::promise<bool> batched;
  auto batchedNow = batched.get_future();
  auto locker = std::async(std::launch::async, [&] {
    auto fails = [](BOOL r, int code) { return !r && BASS_ErrorGetCode() == code; };
    float v = 0;
    bool okAll = fails(BASS_ChannelLock(h + 0x10000, TRUE), BASS_ERROR_HANDLE);
    okAll &= BASS_ChannelLock(mixer, TRUE) && BASS_ChannelLock(quiet, TRUE);  // nested
    okAll &= BASS_ChannelSetAttribute(quiet, BASS_ATTRIB_VOL, 0.25f) &&
             BASS_ChannelGetAttribute(quiet, BASS_ATTRIB_VOL, &v) && v == 0.25f;
    okAll &= (BASS_Mixer_ChannelFlags(paused, BASS_MIXER_PAUSE, BASS_MIXER_PAUSE) & BASS_MIXER_PAUSE) != 0;
    okAll &= BASS_ChannelLock(quiet, FALSE) != 0;
    batched.set_value(okAll);
    letGo.wait_for(10s);
    okAll = BASS_ChannelLock(mixer, FALSE) != 0;
    return okAll && fails(BASS_ChannelLock(mixer, FALSE), BASS_ERROR_NOTAVAIL);
  });
  const bool returned = batchedNow.wait_for(2s) == std::future_status::ready;
  latch.release();
  ASSERT_TRUE(returned) << "the channel lock waited for the engine's lock";
  EXPECT_TRUE(batchedNow.get());

  // The engine renders on, and the batch has not gone in yet.
  const QWORD from = BASS_Mixer_ChannelGetPosition(paused, BASS_POS_BYTE);
  for (int i = 0; i < 400 && BASS_Mixer_ChannelGetPosition(paused, BASS_POS_BYTE) <= from + 4800 * 8; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_GT(BASS_Mixer_ChannelGetPosition(paused, BASS_POS_BYTE), from + 4800 * 8);
  float vol = 0;
  EXPECT_TRUE(BASS_ChannelGetAttribute(quiet, BASS_ATTRIB_VOL, &vol));
  EXPECT_EQ(vol, 1.0f);
  EXPECT_EQ(BASS_Mixer_ChannelFlags(paused, 0, 0) & BASS_MIXER_PAUSE, 0u);
  checked.set_value();
  EXPECT_TRUE(locker.get());

  // Published together: the later channel first, so the earlier one's
  // snapshot, written before it, shows its change too.
  for (int i = 0; i < 400 && (BASS_Mixer_ChannelFlags(paused, 0, 0) & BASS_MIXER_PAUSE) == 0; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_NE(BASS_Mixer_ChannelFlags(paused, 0, 0) & BASS_MIXER_PAUSE, 0u);
  EXPECT_TRUE(BASS_ChannelGetAttribute(quiet, BASS_ATTRIB_VOL, &vol));
  EXPECT_EQ(vol, 0.25f);
}

// Inside a channel lock that did not wait, a call that needs the engine's
// lock after all takes it: the batch goes in first, the lock is held from
// there until it is let go, and then the engine renders on.
TEST_P(BlockedCallbackTest, CallNeedingTheEngineInsideABatchTakesTheLockAndLetsItGo) {
  tyLatch& latch = latch_;
  const tyHeldScene sc = heldScene();
  const HSTREAM h = sc.held, mixer = sc.mixer, src = sc.source();
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  hook(h);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(latch.waitEntered());

  std::promise<void> released;
  auto go = released.get_future();
  std::promise<bool> batched;
  auto batchedNow = batched.get_future();
  auto locker = std::async(std::launch::async, [&] {
    bool okAll = BASS_ChannelLock(mixer, TRUE) && BASS_ChannelSetAttribute(src, BASS_ATTRIB_VOL, 0.5f);
    batched.set_value(okAll);
    go.wait_for(10s);
    BASS_CHANNELINFO info{};
    float v = 0;
    okAll &= BASS_ChannelGetInfo(src, &info) && info.chans == 2;  // waits for the engine's lock, then holds it
    okAll &= BASS_ChannelGetAttribute(src, BASS_ATTRIB_VOL, &v) && v == 0.5f;
    okAll &= BASS_ChannelLock(mixer, FALSE) && !BASS_ChannelLock(mixer, FALSE);
    return okAll;
  });
  const bool returned = batchedNow.wait_for(2s) == std::future_status::ready;
  latch.release();
  released.set_value();
  ASSERT_TRUE(returned) << "the channel lock waited for the engine's lock";
  EXPECT_TRUE(batchedNow.get());
  EXPECT_TRUE(locker.get());

  const QWORD from = BASS_Mixer_ChannelGetPosition(src, BASS_POS_BYTE);
  for (int i = 0; i < 400 && BASS_Mixer_ChannelGetPosition(src, BASS_POS_BYTE) <= from; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_GT(BASS_Mixer_ChannelGetPosition(src, BASS_POS_BYTE), from);
  float vol = 0;
  EXPECT_TRUE(BASS_ChannelGetAttribute(src, BASS_ATTRIB_VOL, &vol));
  EXPECT_EQ(vol, 0.5f);
}

DWORD fillQuarter(BOOL, DWORD, void* buffer, DWORD length, void*) {
  auto* f = static_cast<float*>(buffer);
  for (DWORD i = 0; i < length / 4; ++i) f[i] = 0.25f;
  return length;
}

// The meters' reads (level and FFT of a played mixer, the level of an
// "ASIO" output) from a thread that has read them before return while the
// engine holds its lock, with what they gave that thread last.
TEST_P(BlockedCallbackTest, MeterReadsReturnWhileTheEngineHoldsItsLock) {
  tyLatch& latch = latch_;
  const tyHeldScene sc = heldScene();
  const HSTREAM h = sc.held, mixer = sc.mixer, src = sc.source();
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  // The WAV-file "ASIO" device, its first output fed a constant.
  ASSERT_TRUE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, fillQuarter, nullptr));
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  struct tyAsioEnd {
    ~tyAsioEnd() {
      BASS_ASIO_Stop();
      BASS_ASIO_Free();
    }
  } asioEnd;

  std::promise<void> primed, held;
  auto heldNow = held.get_future();
  auto reads = std::async(std::launch::async, [&] {
    std::vector<float> before(1024), during(1024, -1.0f);
    DWORD levelBefore = BASS_ChannelGetLevel(mixer);
    for (int i = 0; i < 400 && levelBefore == 0; ++i) {  // until the mixer has sound to measure
      std::this_thread::sleep_for(5ms);
      levelBefore = BASS_ChannelGetLevel(mixer);
    }
    const bool fftBefore = BASS_ChannelGetData(mixer, before.data(), BASS_DATA_FFT2048) == 4096u;
    BASS_ASIO_SetDevice(0);  // the "ASIO" device is chosen per thread
    float asioBefore = BASS_ASIO_ChannelGetLevel(FALSE, 0);
    for (int i = 0; i < 400 && asioBefore == 0.0f; ++i) {
      std::this_thread::sleep_for(5ms);
      asioBefore = BASS_ASIO_ChannelGetLevel(FALSE, 0);
    }
    primed.set_value();
    heldNow.wait();
    const DWORD levelDuring = BASS_ChannelGetLevel(mixer);
    const bool fftDuring = BASS_ChannelGetData(mixer, during.data(), BASS_DATA_FFT2048) == 4096u;
    const float asioDuring = BASS_ASIO_ChannelGetLevel(FALSE, 0);
    return levelBefore != 0 && levelBefore != static_cast<DWORD>(-1) && levelDuring == levelBefore &&
           fftBefore && fftDuring && during == before && asioBefore == 0.25f && asioDuring == asioBefore;
  });
  primed.get_future().wait();
  hook(h);
  const bool bPlayed = BASS_ChannelPlay(h, FALSE);
  const bool bEntered = bPlayed && latch.waitEntered();
  // The reads go on whatever came of it: the test never waits on a thread
  // that waits for it.
  held.set_value();
  const bool returned = reads.wait_for(2s) == std::future_status::ready;
  latch.release();
  ASSERT_TRUE(bPlayed);
  ASSERT_TRUE(bEntered) << "the engine did not enter the held callback";
  EXPECT_TRUE(returned) << "a meter read waited for the engine's lock";
  EXPECT_TRUE(reads.get());
}

INSTANTIATE_TEST_SUITE_P(AudioRealTime, BlockedCallbackTest, ::testing::Values(HOOK_MIXTIME_SYNC, HOOK_DSP));
