// The remote app's cue states, cue-list positions and the IP configuration
// report, on records set up by the test.
#include <gtest/gtest.h>

#include "EmptyRecords.h"
#include "control/RemoteApp.h"
#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"

namespace {

// Cues 1 to n with the given activation methods, all enabled and ready.
void makeCues(const std::vector<int>& aMethod) {
  gnLastCue = static_cast<int>(aMethod.size());
  gnCueEnd = gnLastCue + 1;
  aCue.ensureSize(gnCueEnd + 1);
  for (int i = 1; i <= gnLastCue; ++i) {
    aCue[i] = tyCue{};
    aCue[i].sCue = "Q" + std::to_string(i);
    aCue[i].nActivationMethod = aMethod[static_cast<size_t>(i - 1)];
    aCue[i].nCueState = JIX_CUE_STATE_READY;
  }
}

}  // namespace

TEST(RemoteAppStates, StateOfEveryCueState) {
  makeCues({0});
  const std::vector<std::pair<int, int>> table = {
      {0, 0},  {1, 0},  {2, 0},  {3, 0},  {6, 0},  {7, 1},  {8, 1},  {9, 1},  {11, 1}, {12, 1}, {13, 1},
      {14, 2}, {15, 2}, {16, 1}, {17, 1}, {18, 1}, {19, 0}, {20, 0}, {21, 3}, {22, 3}, {23, 3}, {24, 3}, {64, 3}};
  for (const auto& [nState, nRemote] : table) {
    aCue[1].nCueState = nState;
    EXPECT_EQ(getRAICueState(1), nRemote) << nState;
  }
  EXPECT_EQ(getRAICueState(-1), 0);
}

TEST(RemoteAppStates, PositionsCountOnlyListCues) {
  // Q1 hotkey, Q2 manual, Q3 external, Q4 disabled, Q5 auto, Q6 manual.
  makeCues({JIX_ACT_HK_TRIGGER, 0, JIX_ACT_EXT_TRIGGER, 0, 1, 0});
  aCue[4].bCueCurrentlyEnabled = false;
  gnCueToGo = 5;
  tyRAIPositions r = getRAIPositions(1);
  EXPECT_EQ(r.nFinal, 3);          // Q2, Q5, Q6
  EXPECT_EQ(r.nNext, 2);           // Q5
  EXPECT_EQ(r.nCurr, 2);           // nothing plays: the next
  EXPECT_EQ(r.nCountedCuePtr, 2);  // the first counted cue is Q2
  EXPECT_EQ(getRAIPositions(3).nCountedCuePtr, 6);
  EXPECT_EQ(getRAIPositions(0).nCountedCuePtr, -1);
  EXPECT_EQ(getRAIPositions(4).nCountedCuePtr, -1);
  aCue[2].nCueState = JIX_CUE_STATE_PLAYING;
  aCue[6].nCueState = JIX_CUE_STATE_PAUSED;
  EXPECT_EQ(getRAIPositions().nCurr, 3);  // the last active counted cue
  aCue[2].nCueState = aCue[6].nCueState = JIX_CUE_STATE_READY;
  gnCueToGo = 1;  // a hotkey cue
  EXPECT_EQ(getRAIPositions().nNext, -1);
  EXPECT_EQ(getRAIPositions().nCurr, -1);
}

TEST(RemoteAppIPInfo, KeepsOnlySectionsWithAnIPv4Line) {
  const std::string sOut =
      "  stray indented line before any header\n"
      "Windows IP Configuration\n"
      "\n"
      "   Host Name . . . : stage\n"
      "Ethernet adapter LAN:\n"
      "   IPv4 Address. . : 192.168.1.20\r\n"
      "   Subnet Mask . . : 255.255.255.0\n"
      "x\n"
      "Tunnel adapter T:\n"
      "   Media State . . : disconnected\n"
      "Wireless adapter WLAN:\n"
      "   ipv4 address. . : 10.0.0.5\n";
  EXPECT_EQ(buildIPInfoReport(sOut),
            "Ethernet adapter LAN:\n   IPv4 Address. . : 192.168.1.20\n   Subnet Mask . . : 255.255.255.0\n"
            "\n"
            "Wireless adapter WLAN:\n   ipv4 address. . : 10.0.0.5\n");
  EXPECT_EQ(buildIPInfoReport(""), "");
  EXPECT_EQ(buildIPInfoReport("Header only\n"), "");
}

TEST(RemoteAppStatus, ChangeBitsAccumulate) {
  gnRAIStatus = 0;
  flagRemoteAppChange(8);
  flagRemoteAppChange(2);
  EXPECT_EQ(gnRAIStatus.load(), 10);
}

// The state pushed to a connected app is the cue's state as setCueState
// leaves it: a cue whose first sub-cue is held not loaded (a level change
// without its target) while a later one plays is playing, not "not loaded",
// whether it was already playing or starts to.
TEST(RemoteAppStates, ThePushFollowsTheStateACueEndsWithWhenASubCueIsHeldNotLoaded) {
  ASSERT_FALSE(grRAI.bAppConnected);
  ASSERT_EQ(grRAI.nPushClientConnection, 0);
  grRAI.bAppConnected = true;
  grRAI.nPushClientConnection = 1;    // a client on the push port ...
  grRAI.nPushNetworkControlPtr = -1;  // ... and no push entry: the state is only noted
  struct tyCase {
    int nOldState, nLastPushed;
  };
  for (const tyCase& t : {tyCase{JIX_CUE_STATE_PLAYING, 1}, tyCase{JIX_CUE_STATE_NOT_LOADED, 0}}) {
    jixtest::emptyRecords(4);
    gnLastCue = 1;
    gnCueEnd = 2;
    gnLastSub = 2;
    tyCue& c = aCue[1];
    c.sCue = "Q1";
    c.nFirstSubIndex = 1;
    c.nCueState = t.nOldState;
    c.nLastRAIState = t.nLastPushed;
    aSub[1].bExists = aSub[2].bExists = true;
    aSub[1].bSubTypeL = true;  // no target: held
    aSub[1].nNextSubIndex = 2;
    aSub[2].bSubTypeK = true;
    aSub[2].nSubState = JIX_CUE_STATE_PLAYING;
    setCueState(1);
    EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING) << t.nOldState;
    EXPECT_EQ(aCue[1].nLastRAIState, 1) << t.nOldState;
  }
  grRAI.bAppConnected = false;
  grRAI.nPushClientConnection = 0;
  jixtest::emptyRecords(4);
}
