// The remote app's cue states, cue-list positions and the IP configuration
// report, on records set up by the test.
#include <gtest/gtest.h>

#include "control/RemoteApp.h"
#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"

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
