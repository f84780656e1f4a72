// The grouped-start queue: held groups, the order of carrying out (MIDI-file
// commands first), the ring's end, overflow and re-entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/Pending.h"
#include "playback/Threads.h"
#include "video/Pending.h"

namespace {

// The video and sequencer kinds are observable through their stand-ins; the
// log records what was carried out, in order.
class GroupedStart : public ::testing::Test {
protected:
  void SetUp() override {
    casInit();
    gfnPlayVideo = [this](int pAudPtr, int) {
      log.push_back("video " + std::to_string(pAudPtr));
      if (onVideo) onVideo(pAudPtr);
    };
    gfnMciSendString = [this](const std::string& s) {
      log.push_back("mci " + s);
      return 0;
    };
  }
  void TearDown() override {
    gfnPlayVideo = nullptr;
    gfnMciSendString = nullptr;
    casInit();
  }

  static int addVideo(int nGroup, int pAudPtr) {
    grCasRequest = tyCasRequest{};
    grCasRequest.nCasAction = JIX_CAS_PLAY_VIDEO;
    grCasRequest.nCasGroupId = nGroup;
    grCasRequest.nCasAudPtr = pAudPtr;
    grCasRequest.sCasCaller = "test";
    return casAddRequest();
  }
  static int addMci(int nGroup, const std::string& sCommand) {
    grCasRequest = tyCasRequest{};
    grCasRequest.nCasAction = JIX_CAS_MCI_STRING;
    grCasRequest.nCasGroupId = nGroup;
    grCasRequest.sCasMciString = sCommand;
    return casAddRequest();
  }

  std::vector<std::string> log;
  std::function<void(int)> onVideo;
};

TEST_F(GroupedStart, GroupIdsStartAt101AndRunOutAfter52OpenGroups) {
  for (int i = 0; i < JIX_CAS_GROUP_SLOTS; ++i) EXPECT_EQ(casNewGroup(), 101 + i);
  EXPECT_EQ(casNewGroup(), -1);
  casReadyGroup(105);
  EXPECT_EQ(casNewGroup(), 101 + JIX_CAS_GROUP_SLOTS);  // the freed slot takes the next id
}

TEST_F(GroupedStart, HeldUntilReadyThenMidiCommandsFirstAndTheRestInOrder) {
  const int g = casNewGroup();
  addVideo(g, 11);
  addMci(g, "play a");
  addVideo(g, 12);
  addMci(g, "play b");
  casProcess();
  EXPECT_TRUE(log.empty()) << "a held group is not carried out";
  EXPECT_EQ(nCasCount.load(), 4);

  casReadyGroup(g);
  casProcess();
  const std::vector<std::string> want = {"mci play a", "mci play b", "video 11", "video 12"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(nCasCount.load(), 0);
  log.clear();
  casProcess();  // nothing is left behind
  EXPECT_TRUE(log.empty());
}

TEST_F(GroupedStart, SecondGroupRunsWhileFirstStaysHeldAndUngroupedRunsAtOnce) {
  const int g1 = casNewGroup();
  const int g2 = casNewGroup();
  addVideo(g1, 1);
  addVideo(g2, 2);
  addMci(g1, "held");
  addVideo(-1, 3);
  casReadyGroup(g2);
  casProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"video 2", "video 3"}));
  EXPECT_EQ(nCasReadPtr, 0) << "the next pass starts at the first held slot";
  EXPECT_EQ(nCasCount.load(), 2);

  log.clear();
  casReadyGroup(-1);  // changes nothing
  casProcess();
  EXPECT_TRUE(log.empty());
  casReadyGroup(g1);
  casProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"mci held", "video 1"}));
  EXPECT_EQ(nCasCount.load(), 0);
}

TEST_F(GroupedStart, RequestsAcrossTheEndOfTheRingAreAllCarriedOut) {
  // Move both pointers to slot 100 with requests that are carried out.
  for (int i = 0; i < 100; ++i) addVideo(-1, 1000 + i);
  casProcess();
  ASSERT_EQ(nCasWritePtr, 100);
  log.clear();
  const int g = casNewGroup();
  addVideo(g, 1);   // slot 100
  addVideo(g, 2);   // slot 101
  addMci(g, "m");   // slot 0
  addVideo(g, 3);   // slot 1
  EXPECT_EQ(nCasWritePtr, 2);
  casReadyGroup(g);
  casProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"mci m", "video 1", "video 2", "video 3"}));
  EXPECT_EQ(nCasCount.load(), 0);
}

TEST_F(GroupedStart, AFullRingRefusesAndKeepsEveryPendingRequest) {
  const int g = casNewGroup();
  for (int i = 0; i < JIX_CAS_RING_SIZE; ++i) ASSERT_EQ(addVideo(g, i), 1);
  EXPECT_EQ(addVideo(g, 999), 0) << "the caller must act at once";
  EXPECT_EQ(addVideo(-1, 998), 0);
  EXPECT_EQ(nCasCount.load(), JIX_CAS_RING_SIZE);
  casReadyGroup(g);
  casProcess();
  ASSERT_EQ(log.size(), static_cast<size_t>(JIX_CAS_RING_SIZE));
  for (int i = 0; i < JIX_CAS_RING_SIZE; ++i) EXPECT_EQ(log[i], "video " + std::to_string(i));
  EXPECT_EQ(addVideo(-1, 5), 1) << "room again once carried out";
}

TEST_F(GroupedStart, ARequestOfNoKnownTypeIsRefused) {
  grCasRequest = tyCasRequest{};
  grCasRequest.nCasAction = 0;
  EXPECT_EQ(casAddRequest(), 0);
  grCasRequest.nCasAction = 7;
  EXPECT_EQ(casAddRequest(), 0);
  EXPECT_EQ(nCasCount.load(), 0);
}

TEST_F(GroupedStart, ACallFromInsideAPassDoesNotStartASecondPass) {
  addVideo(-1, 1);
  addVideo(-1, 2);
  int nNested = 0;
  onVideo = [&](int) {
    ++nNested;
    casProcess();  // re-entry is refused: nothing runs twice
  };
  casProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"video 1", "video 2"}));
  EXPECT_EQ(nNested, 2);
  EXPECT_FALSE(bCasProcessing);
}

TEST_F(GroupedStart, AFailedMidiCommandIsReportedAndTheOthersStillRun) {
  gfnMciSendString = [this](const std::string& s) {
    log.push_back("mci " + s);
    return 263;  // an error code of the sequencer
  };
  addMci(-1, "bad");
  addVideo(-1, 4);
  casProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"mci bad", "video 4"}));
  EXPECT_EQ(nCasCount.load(), 0);
}

}  // namespace
