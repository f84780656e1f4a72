// The grouped-start queue: held groups, the order of carrying out (MIDI-file
// commands first), the ring's end, overflow and re-entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempHome.h"
#include "audio/AudPlayCas.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "platform/midi/SmfMci.h"
#include "startup/Globals.h"
#include "playback/Housekeeping.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/MidiFile.h"
#include "playback/Threads.h"
#include "video/VideoPlay.h"

namespace {

// A MIDI file of one silent 10 s track (480 ticks a quarter note at 120 bpm).
const char kSilentMidi[] = "MThd\0\0\0\6\0\0\0\1\x01\xE0MTrk\0\0\0\5\xCB\0\xFF\x2F\0";

// The video kind is observable through its stand-in, the MIDI files through
// the sequencer's modes; the log records what was carried out, in order (a
// "play" is logged once its file is seen playing: before the next video, or
// at the end of the pass).
class GroupedStart : public ::testing::Test {
protected:
  void SetUp() override {
    casInit();
    const std::string sFile = dir_.path() + "/silent.mid";
    jixtest::writeFile(sFile, std::string(kSilentMidi, sizeof kSilentMidi - 1));
    int nPort = 0;  // each on a port of its own, so none is busy
    for (const char* sAlias : {"a", "b", "held", "m"}) {
      ASSERT_EQ(0, mciSendStringW("open \"" + sFile + "\" alias " + sAlias + " type sequencer"));
      ASSERT_EQ(0, mciSendStringW(std::string("set ") + sAlias + " port " + std::to_string(++nPort)));
    }
    gfnPlayVideo = [this](int pAudPtr, int) {
      notePlaying();
      log.push_back("video " + std::to_string(pAudPtr));
      if (onVideo) onVideo(pAudPtr);
    };
  }
  void TearDown() override {
    gfnPlayVideo = nullptr;
    mciSendStringW("close all");
    casInit();
  }
  void process() {
    casProcess();
    notePlaying();
  }
  void notePlaying() {
    for (const char* sAlias : {"a", "b", "held", "m"}) {
      std::string sMode;
      mciSendStringW(std::string("status ") + sAlias + " mode", &sMode, 32);
      const std::string sLine = std::string("mci play ") + sAlias;
      if (sMode == "playing" && std::find(log.begin(), log.end(), sLine) == log.end()) log.push_back(sLine);
    }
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

  jixtest::TempDir dir_{"cas"};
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
  addMci(g1, "play held");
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
  EXPECT_EQ(log, (std::vector<std::string>{"mci play held", "video 1"}));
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
  addMci(g, "play m");   // slot 0
  addVideo(g, 3);   // slot 1
  EXPECT_EQ(nCasWritePtr, 2);
  casReadyGroup(g);
  casProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"mci play m", "video 1", "video 2", "video 3"}));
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

// A start whose request the full ring refuses goes ahead at once, through
// the item procedures' queueing and the MIDI file's start alike.
TEST_F(GroupedStart, ARequestTheFullRingRefusesIsCarriedOutAtOnce) {
  const int g = casNewGroup();
  for (int i = 0; i < JIX_CAS_RING_SIZE; ++i) ASSERT_EQ(addVideo(g, i), 1);
  grCasRequest = tyCasRequest{};
  grCasRequest.nCasGroupId = g;
  queueCasRequest(JIX_CAS_PLAY_VIDEO, 0, 0, 0, 777, "test", 1);
  EXPECT_EQ(log, (std::vector<std::string>{"video 777"})) << "the held group's videos wait";

  aAud.ensureSize(3);
  gnLastAud = 1;
  aAud[1] = tyAud{};
  aAud[1].sMidiAlias = "m";
  aAud[1].nAudState = JIX_CUE_STATE_READY;
  const int nThread = gnThreadNo;
  gnThreadNo = JIX_THREAD_MAIN;
  EXPECT_EQ(playMidiFile(1, 1, g), 1);
  gnThreadNo = nThread;
  gnLastAud = 0;
  notePlaying();
  EXPECT_EQ(log, (std::vector<std::string>{"video 777", "mci play m"}));
  EXPECT_EQ(nCasCount.load(), JIX_CAS_RING_SIZE) << "nothing pending was lost";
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

// A failed command is a fatal report; while one is already under way the
// report returns and the pass carries out the rest.
TEST_F(GroupedStart, AFailedMidiCommandIsReportedAndTheOthersStillRun) {
  gbFatalErrorReported = true;
  addMci(-1, "play nothing");  // no file is open under that name
  addMci(-1, "play b");
  addVideo(-1, 4);
  process();
  gbFatalErrorReported = false;
  EXPECT_EQ(log, (std::vector<std::string>{"mci play b", "video 4"}));
  EXPECT_EQ(nCasCount.load(), 0);
}

}  // namespace
