// The cue-list lock and the audio engine's mutex are taken in one order on
// every thread: the cue list first. A stop on the main thread holds the
// mixers (the engine's mutex) while it changes cue states, which takes the
// cue list; a thread that holds the cue list sets an item's end syncs,
// which takes the engine's mutex. Both run at once here, many times: the
// other order would freeze them both (a watchdog ends the test program
// then), and a ThreadSanitizer build reports it even when the timing spares
// them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ShowFixture.h"
#include "Watchdog.h"
#include "audio/AudOpen.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"

namespace {

using showtest::framesOf;
using showtest::ShowFixture;

constexpr int kStops = 60;
// Far beyond what both take even under a thread sanitizer.
constexpr auto kFrozenAfter = std::chrono::seconds(120);

class LockOrderShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(60000), 0.5f)});
    addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(60000), 0.25f)});
    load();
  }
};

TEST_F(LockOrderShow, AStopOnTheMainThreadAndEndSyncsSetUnderTheCueListRunTogether) {
  playCueViaCas(2, -1, 0);
  ASSERT_TRUE(runUntil([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, 2000));
  const int nItem2 = aSub[aCue[2].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(nItem2, 0);
  {
    jixtest::Watchdog watch("a main-thread stop and end syncs set under the cue list", kFrozenAfter);
    // As the control thread does when it starts an item's play.
    std::atomic<bool> bMainDone{false};
    std::thread other([&] {
      setThreadNo(JIX_THREAD_CONTROL);
      while (!bMainDone.load()) {
        CueListLock lock(300);
        setBassPlayEnd(nItem2);
      }
    });
    for (int i = 0; i < kStops; i++) {
      playCueViaCas(1, -1, 0);
      mainThreadTurn();
      // A stop as the operator's stop of one cue makes it, without the cue list.
      stopCue(1, "ALL", true, false);
      mainThreadTurn();
      std::this_thread::yield();  // the other thread gets the cue list now and then
    }
    bMainDone = true;
    other.join();
  }
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_PLAYING);
  EXPECT_NE(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  EXPECT_FALSE(cueListLockedByMe());
}

}  // namespace
