// The event loop's turn and the grouped-start queue: a turn carries out the
// due requests only while it can take the cue list without waiting, so that
// it never works through the ring while another thread's start is filling
// it.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "CueListHeldElsewhere.h"
#include "GuiEnv.h"
#include "Watchdog.h"
#include "mainwin/WindowEventHandler.h"
#include "playback/CueLoad.h"
#include "video/VideoPlay.h"

namespace {

class MainLoopGroupedStart : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    casInit();
    gfnPlayVideo = [this](int pAudPtr, int) { started.push_back(pAudPtr); };
  }
  void TearDown() override {
    gfnPlayVideo = nullptr;
    casInit();
  }
  // A start of a video queued without a group: due at once.
  static void queueVideo(int pAudPtr) {
    grCasRequest = tyCasRequest{};
    grCasRequest.nCasAction = JIX_CAS_PLAY_VIDEO;
    grCasRequest.nCasGroupId = -1;
    grCasRequest.nCasAudPtr = pAudPtr;
    grCasRequest.sCasCaller = "test";
    ASSERT_EQ(casAddRequest(), 1);
  }
  std::vector<int> started;
};

TEST_F(MainLoopGroupedStart, ATurnLeavesTheQueueAloneWhileAnotherThreadHoldsTheCueList) {
  ASSERT_NO_FATAL_FAILURE(queueVideo(7));
  const jixtest::Watchdog watch("the thread holding the cue-list lock", std::chrono::seconds(30));
  jixtest::CueListHeldElsewhere held;
  doMainLoopTurnWork();
  EXPECT_TRUE(started.empty()) << "carried out while another thread held the cue list";
  EXPECT_EQ(nCasCount.load(), 1);
  held.release();
  doMainLoopTurnWork();
  EXPECT_EQ(started, std::vector<int>{7}) << "a later turn carries it out";
  EXPECT_EQ(nCasCount.load(), 0);
}

}  // namespace
