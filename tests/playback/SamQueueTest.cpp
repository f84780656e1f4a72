// The main-thread request queue: the merge rules of each code range, growth,
// emptying, cancelling, the passes of samProcess and many threads adding
// while the main thread runs passes.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Watchdog.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueStop.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

namespace {

// The clock stands still until a test moves it, so not-before times and cue holds can be checked
// to the exact millisecond. It is atomic because some tests add requests from other threads while
// the queue reads the time.
std::atomic<int64_t> gnTestClock{1000000};
int64_t testClock() { return gnTestClock.load(); }

// The queue, its counters and the cue list are globals, so each test depends on SetUp to reset
// them and on TearDown to unhook what belongs to the fixture.
class SamQueue : public ::testing::Test {
protected:
  void SetUp() override {
    sysSetMillisecondClock(testClock);
    gnTestClock = 1000000;
    aCue.ensureSize(40);
    // Every entry is cleared, not just the first 40, so that no hold time left on a cue by an
    // earlier test can satisfy or spoil a check here.
    for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
    gnLastCue = 10;
    // While this flag or gbClosingDown is set a pass does not run requests, so both must be off
    // before a test calls samProcess.
    gbInitialising = false;
    gbClosingDown = false;
    samInit();
    ran.clear();
    // The hook captures this fixture, so it must be taken out in TearDown before the fixture is
    // destroyed.
    gfnSamRequestRan = [this](const tySamRequest& r) { ran.push_back(r); };
  }
  void TearDown() override {
    gfnSamRequestRan = nullptr;
    // samInit keeps pending requests of this one kind, so they have to be cancelled first or they
    // would turn up in the next test's queue.
    samCancelRequest(JIX_SAM_RAI_REQUEST, 0);
    samInit();
    gbInitialising = true;
    gnLastCue = 0;
    sysSetMillisecondClock(nullptr);
  }
  // Requests in the order the passes ran them. It adds up over several passes unless a test clears
  // it, and it has no lock because samProcess is called on the test's own thread.
  std::vector<tySamRequest> ran;
};

// One call of samAddRequest as a caller makes it.
struct Add {
  // The order of these fields is the order of the values in the table rows, and it differs from
  // samAddRequest, which takes two more arguments between qNotBefore and bMoveNotBefore. A row can
  // leave off the tail, but one that expects a merge must spell out every field up to nExpect.
  int nRequest;
  int nParam1 = 0;
  float fParam2 = 0.0f;
  int nParam3 = 0;
  std::string sParam4 = "";
  int64_t qNotBefore = 0;
  bool bMoveNotBefore = true;
  bool bExactMatch = false;
  int64_t qParam6 = 0;
  int nExpect = 1;  // 1 queued, 0 merged
};
// A pending entry as the queue should hold it afterwards.
struct Want {
  // The string parameter has no field here, so the table does not check which string a merged
  // entry ends up with.
  int nRequest;
  int nParam1;
  float fParam2;
  int nParam3;
  int64_t qNotBefore;
  int64_t qParam6 = 0;
};
struct MergeCase {
  const char* sName;
  std::vector<Add> aAdds;
  // Entries are listed in queue order, so a merge that moved the pending entry to the back would
  // fail the case as surely as a wrong value.
  std::vector<Want> aWant;
};

TEST_F(SamQueue, MergeRulesOfEachCodeRange) {
  // Nothing is run in these cases; they compare what samAddRequest returns and what stays pending.
  // For example, JIX_SAM_SET_CUE_TO_GO for 1 is queued with third parameter 5, then
  // JIX_SAM_PLAY_CUE for 4, then the first again with 0.25 and 7. The third add returns 0, and the
  // entry still stands ahead of the play request but now holds 0.25 and 7. With
  // JIX_SAM_SET_AUD_DEV_LEVEL, 0.8 replaces 0.5 for the pair 4 and 0, while the pair 4 and 1 gets
  // an entry of its own.
  const std::vector<MergeCase> cases = {
      {"a parameterless code merges on the code alone and keeps no parameters",
       {{JIX_SAM_POPULATE_GRID, 7, 0.5f, 3}, {JIX_SAM_POPULATE_GRID, 8, 0.9f, 4, "", 0, true, false, 0, 0}},
       {{JIX_SAM_POPULATE_GRID, 0, 0.0f, 0, 0}}},
      {"1001 to 1999 merge on code and first parameter, the first values win",
       {{JIX_SAM_PLAY_CUE, 5, 0.0f, 1},
        {JIX_SAM_PLAY_CUE, 5, 0.0f, 2, "", 0, true, false, 0, 0},
        {JIX_SAM_PLAY_CUE, 6, 0.0f, 3}},
       {{JIX_SAM_PLAY_CUE, 5, 0.0f, 1, 0}, {JIX_SAM_PLAY_CUE, 6, 0.0f, 3, 0}}},
      {"an outside control's play command, move of the cue to go or pause/resume toggle merges with none",
       {{JIX_SAM_PLAY_MIDI_CUE, -1, 0.0f, 0, "5"}, {JIX_SAM_PLAY_MIDI_CUE, -1, 0.0f, 0, "6"},
        {JIX_SAM_PLAY_MIDI_CUE, -1, 0.0f, 0, "5"}, {JIX_SAM_GOTO_SPECIAL, 3}, {JIX_SAM_GOTO_SPECIAL, 3},
        {JIX_SAM_PAUSE_RESUME_CUE, 5, 0.0f, 3, "ALL"}, {JIX_SAM_PAUSE_RESUME_CUE, 5, 0.0f, 3, "ALL"},
        {JIX_SAM_PAUSE_RESUME_ALL}, {JIX_SAM_PAUSE_RESUME_ALL}},
       {{JIX_SAM_PLAY_MIDI_CUE, -1, 0.0f, 0, 0},
        {JIX_SAM_PLAY_MIDI_CUE, -1, 0.0f, 0, 0},
        {JIX_SAM_PLAY_MIDI_CUE, -1, 0.0f, 0, 0},
        {JIX_SAM_GOTO_SPECIAL, 3, 0.0f, 0, 0},
        {JIX_SAM_GOTO_SPECIAL, 3, 0.0f, 0, 0},
        {JIX_SAM_PAUSE_RESUME_CUE, 5, 0.0f, 3, 0},
        {JIX_SAM_PAUSE_RESUME_CUE, 5, 0.0f, 3, 0},
        {JIX_SAM_PAUSE_RESUME_ALL, 0, 0.0f, 0, 0},
        {JIX_SAM_PAUSE_RESUME_ALL, 0, 0.0f, 0, 0}}},
      {"a hotkey's presses and releases from another thread each keep their place",
       {{JIX_SAM_HOTKEY, 4}, {JIX_SAM_HOTKEY, 4}, {JIX_SAM_WMN_KEY_RELEASE}, {JIX_SAM_HOTKEY, 4},
        {JIX_SAM_WMN_KEY_RELEASE}},
       {{JIX_SAM_HOTKEY, 4, 0.0f, 0, 0},
        {JIX_SAM_HOTKEY, 4, 0.0f, 0, 0},
        {JIX_SAM_WMN_KEY_RELEASE, 0, 0.0f, 0, 0},
        {JIX_SAM_HOTKEY, 4, 0.0f, 0, 0},
        {JIX_SAM_WMN_KEY_RELEASE, 0, 0.0f, 0, 0}}},
      {"an exact match compares every parameter",
       {{JIX_SAM_RAI_REQUEST, 2, 0.0f, 1001, "", 0, true, true},
        {JIX_SAM_RAI_REQUEST, 2, 0.0f, 1002, "", 0, true, true},
        {JIX_SAM_RAI_REQUEST, 2, 0.0f, 1001, "", 0, true, true, 0, 0}},
       {{JIX_SAM_RAI_REQUEST, 2, 0.0f, 1001, 0}, {JIX_SAM_RAI_REQUEST, 2, 0.0f, 1002, 0}}},
      {"2001 to 2999 merge on code and first parameter and take the new values in place",
       {{JIX_SAM_SET_CUE_TO_GO, 1, 0.0f, 5, "", 0, true, false, 11},
        {JIX_SAM_PLAY_CUE, 4},
        {JIX_SAM_SET_CUE_TO_GO, 1, 0.25f, 7, "", 0, true, false, 22, 0},
        {JIX_SAM_SET_CUE_TO_GO, 2, 0.0f, 9}},
       {{JIX_SAM_SET_CUE_TO_GO, 1, 0.25f, 7, 0, 22},
        {JIX_SAM_PLAY_CUE, 4, 0.0f, 0, 0},
        {JIX_SAM_SET_CUE_TO_GO, 2, 0.0f, 9, 0}}},
      {"3001 and up merge on code, first and third parameter",
       {{JIX_SAM_SET_AUD_DEV_LEVEL, 4, 0.5f, 0},
        {JIX_SAM_SET_AUD_DEV_LEVEL, 4, 0.8f, 0, "", 0, true, false, 0, 0},
        {JIX_SAM_SET_AUD_DEV_LEVEL, 4, 0.3f, 1}},
       {{JIX_SAM_SET_AUD_DEV_LEVEL, 4, 0.8f, 0, 0}, {JIX_SAM_SET_AUD_DEV_LEVEL, 4, 0.3f, 1, 0}}},
      {"a later not-before time postpones the pending request only with the flag",
       {{JIX_SAM_OPEN_NEXT_CUES, 3, 0.0f, 0, "", 1500},
        {JIX_SAM_OPEN_NEXT_CUES, 3, 0.0f, 0, "", 1900, true, false, 0, 0},
        {JIX_SAM_SETUP_AVAILABLE_MONITORS, 0, 0.0f, 0, "", 1500},
        {JIX_SAM_SETUP_AVAILABLE_MONITORS, 0, 0.0f, 0, "", 1900, false, false, 0, 0}},
       {{JIX_SAM_OPEN_NEXT_CUES, 3, 0.0f, 0, 1900}, {JIX_SAM_SETUP_AVAILABLE_MONITORS, 0, 0.0f, 0, 1500}}},
      {"an earlier not-before time never brings it forward",
       {{JIX_SAM_GOTO_CUE, 3, 0.0f, 0, "", 1900}, {JIX_SAM_GOTO_CUE, 3, 0.0f, 0, "", 1200, true, false, 0, 0}},
       {{JIX_SAM_GOTO_CUE, 3, 0.0f, 0, 1900}}},
      {"a command to a cue never merges ahead of another command to it that waits: a stop, Go and stop end stopped",
       {{JIX_SAM_STOP_CUE, 5, 0.0f, 1, "ALL"}, {JIX_SAM_GO_REMOTE, 5}, {JIX_SAM_STOP_CUE, 5, 0.0f, 1, "ALL"}},
       {{JIX_SAM_STOP_CUE, 5, 0.0f, 1, 0}, {JIX_SAM_GO_REMOTE, 5, 0.0f, 0, 0}, {JIX_SAM_STOP_CUE, 5, 0.0f, 1, 0}}},
      {"a Go, stop and Go of a cue end playing; a pause between two handed-over starts keeps its place",
       {{JIX_SAM_GO_REMOTE, 5},
        {JIX_SAM_STOP_CUE, 5, 0.0f, 1, "ALL"},
        {JIX_SAM_GO_REMOTE, 5},
        {JIX_SAM_PLAY_CUE, 7, 0.0f, 1},
        {JIX_SAM_PAUSE_RESUME_CUE, 7, 0.0f, 3, "ALL"},
        {JIX_SAM_PLAY_CUE, 7, 0.0f, 1}},
       {{JIX_SAM_GO_REMOTE, 5, 0.0f, 0, 0},
        {JIX_SAM_STOP_CUE, 5, 0.0f, 1, 0},
        {JIX_SAM_GO_REMOTE, 5, 0.0f, 0, 0},
        {JIX_SAM_PLAY_CUE, 7, 0.0f, 1, 0},
        {JIX_SAM_PAUSE_RESUME_CUE, 7, 0.0f, 3, 0},
        {JIX_SAM_PLAY_CUE, 7, 0.0f, 1, 0}}},
      {"a repeated command merges when only other cues' commands wait behind it",
       {{JIX_SAM_STOP_CUE, 5, 0.0f, 1, "ALL"},
        {JIX_SAM_GO_REMOTE, 6},
        {JIX_SAM_POPULATE_GRID},
        {JIX_SAM_STOP_CUE, 5, 0.0f, 1, "ALL", 0, true, false, 0, 0}},
       {{JIX_SAM_STOP_CUE, 5, 0.0f, 1, 0}, {JIX_SAM_GO_REMOTE, 6, 0.0f, 0, 0}, {JIX_SAM_POPULATE_GRID, 0, 0.0f, 0, 0}}},
      {"a lighting stop asked again before the first ran stops the fades of every start up to the later ask",
       {{JIX_SAM_STOP_DMX_FADES_FOR_SUB, 5, 0.0f, 3, "", 1100},
        {JIX_SAM_STOP_DMX_FADES_FOR_SUB, 5, 0.0f, 4, "", 1150, true, false, 0, 0}},
       {{JIX_SAM_STOP_DMX_FADES_FOR_SUB, 5, 0.0f, 4, 1150}}},
      {"a done request is not merged into",
       {{JIX_SAM_STOP_CUE, 2}, {JIX_SAM_STOP_CUE, 2, 0.0f, 1}},
       {{JIX_SAM_STOP_CUE, 2, 0.0f, 1, 0}}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.sName);
    samCancelRequest(JIX_SAM_RAI_REQUEST, 0);  // the one kind samInit keeps
    samInit();
    // The cancel below is chosen by looking for the word "done" in the case's name, so another
    // case with those letters in its name would also have it made before its second add.
    for (size_t i = 0; i < c.aAdds.size(); i++) {
      const Add& a = c.aAdds[i];
      // The "done" case marks its first request done before the second comes.
      if (std::string(c.sName).find("done") != std::string::npos && i == 1)
        samCancelRequest(JIX_SAM_STOP_CUE, 2);
      // The fixed 0 goes to nParam5 and the fixed -1 stands where a caller would name a cue to
      // hold; the table varies neither, and other tests cover both.
      EXPECT_EQ(samAddRequest("test", a.nRequest, a.nParam1, a.fParam2, a.nParam3, a.sParam4, a.qNotBefore, 0, -1,
                              a.bMoveNotBefore, a.bExactMatch, a.qParam6),
                a.nExpect)
          << "add " << i;
    }
    const std::vector<tySamRequest> got = samPendingRequests();
    // The sizes must match before the loop below, which uses the index of one list to read the
    // other.
    ASSERT_EQ(got.size(), c.aWant.size());
    // The running count is kept apart from the entries, so it is checked against the list as well:
    // a merge must not raise it, and a cancel must lower it.
    EXPECT_EQ(gnSamPendingCount, static_cast<int>(c.aWant.size()));
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].nRequest, c.aWant[i].nRequest) << i;
      EXPECT_EQ(got[i].nParam1, c.aWant[i].nParam1) << i;
      EXPECT_FLOAT_EQ(got[i].fParam2, c.aWant[i].fParam2) << i;
      EXPECT_EQ(got[i].nParam3, c.aWant[i].nParam3) << i;
      EXPECT_EQ(got[i].qNotBefore, c.aWant[i].qNotBefore) << i;
      EXPECT_EQ(got[i].qParam6, c.aWant[i].qParam6) << i;
    }
  }
}

TEST_F(SamQueue, AScreensPictureAskedAgainShowsTheLatestItemAndOtherScreensKeepTheirOwn) {
  // Items 3 then 4 started on screen 2, item 5 on screen 3, before the main
  // thread came round: screen 2 must show item 4, screen 3 item 5.
  ASSERT_EQ(samAddRequest("test", JIX_SAM_MAKE_VID_PIC_VISIBLE, 2, 0.0f, 1, "", 0, 3), 1);
  ASSERT_EQ(samAddRequest("test", JIX_SAM_MAKE_VID_PIC_VISIBLE, 3, 0.0f, 1, "", 0, 5), 1);
  // This merges with the first request although another screen's request was queued in between.
  // The entry keeps its place at the front and its nParam5 goes from 3 to 4.
  ASSERT_EQ(samAddRequest("test", JIX_SAM_MAKE_VID_PIC_VISIBLE, 2, 0.0f, 1, "", 0, 4), 0);
  const std::vector<tySamRequest> got = samPendingRequests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].nParam1, 2);
  EXPECT_EQ(got[0].nParam3, 1);
  EXPECT_EQ(got[0].nParam5, 4);
  EXPECT_EQ(got[1].nParam1, 3);
  EXPECT_EQ(got[1].nParam5, 5);
}

TEST_F(SamQueue, AScreensWindowShownThenHiddenBeforeTheMainThreadRunsEndsHidden) {
  ASSERT_EQ(samAddRequest("test", JIX_SAM_SET_VID_PIC_WINDOW_VISIBLE, 2, 0.0f, 1), 1);
  // The third parameter differs (1, then 0) and the two still merge, so it is a value to replace
  // and not part of the match. If it were part of the match, both a show and a hide would be left
  // pending.
  ASSERT_EQ(samAddRequest("test", JIX_SAM_SET_VID_PIC_WINDOW_VISIBLE, 2, 0.0f, 0), 0);
  const std::vector<tySamRequest> got = samPendingRequests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].nParam3, 0);
}

// A video's or MIDI file's stop asked for as part of a completion, while a
// plain stop of the same sub-cue waits (or the other way round), stays one
// request that completes the sub-cue; a stop that checks the cue's end,
// merged with one that does not, still checks it. Another sub-cue's stop
// keeps its own mark.
TEST_F(SamQueue, AStopOfASubCueMergedWithAnotherKeepsItsMarkToComplete) {
  struct tyCase {
    int nFirst, nSecond, nWant;
  };
  // The result is not simply the later value: 1 then 0 gives 1, and the completing mark outlasts a
  // 0 that comes after it. Each pair is tried in both orders except 1 with the completing mark,
  // which is tried with the 1 first.
  for (const tyCase c : {tyCase{0, JIX_STOP_SUB_TO_COMPLETE, JIX_STOP_SUB_TO_COMPLETE},
                         tyCase{1, JIX_STOP_SUB_TO_COMPLETE, JIX_STOP_SUB_TO_COMPLETE},
                         tyCase{JIX_STOP_SUB_TO_COMPLETE, 0, JIX_STOP_SUB_TO_COMPLETE}, tyCase{0, 1, 1},
                         tyCase{1, 0, 1}}) {
    samInit();
    ASSERT_EQ(samAddRequest("test", JIX_SAM_STOP_SUB, 4, 0.0f, c.nFirst, "ALL"), 1);
    // This stop waits between the two that merge, so the test shows both that the merge reaches
    // past it and that the new mark lands on sub-cue 4's entry and not on this one.
    ASSERT_EQ(samAddRequest("test", JIX_SAM_STOP_SUB, 5, 0.0f, 0, "ALL"), 1);
    ASSERT_EQ(samAddRequest("test", JIX_SAM_STOP_SUB, 4, 0.0f, c.nSecond, "ALL"), 0);
    const std::vector<tySamRequest> got = samPendingRequests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].nParam1, 4);
    EXPECT_EQ(got[0].nParam3, c.nWant) << c.nFirst << " then " << c.nSecond;
    EXPECT_EQ(got[1].nParam1, 5);
    EXPECT_EQ(got[1].nParam3, 0);
  }
}

TEST_F(SamQueue, AnEditorRowAskedAgainNamesTheLatestItemStarted) {
  // Items 7 then 9 started on row 2 (the rows moved between), before the
  // main thread came round: the highlight goes to item 9's row.
  for (int nRequest : {JIX_SAM_SET_CURR_PL_ROW, JIX_SAM_SET_CURR_QA_ITEM}) {
    samInit();
    // The item travels as its number plus one, so item 7 is sent as 8 and item 9 as 10.
    ASSERT_EQ(samAddRequest("test", nRequest, 2, 0.0f, 7 + 1), 1) << nRequest;
    ASSERT_EQ(samAddRequest("test", nRequest, 2, 0.0f, 9 + 1), 0) << nRequest;
    const std::vector<tySamRequest> got = samPendingRequests();
    ASSERT_EQ(got.size(), 1u) << nRequest;
    EXPECT_EQ(got[0].nParam1, 2) << nRequest;
    EXPECT_EQ(got[0].nParam3, 9 + 1) << nRequest;
  }
}

TEST_F(SamQueue, FullRingGrowsByTenAndTheWritePointerNamesTheFirstNewSlot) {
  // The ring never shrinks, so an earlier test may have grown it already.
  const int nSlots = gnSamMaxIndex + 1;
  EXPECT_GE(nSlots, 101);
  // SetUp leaves an empty queue with both pointers at 0, so these fill every slot but the last.
  // Each number is different, as equal ones would merge, and negative numbers lie outside the
  // indexes of aCue.
  for (int i = 1; i < nSlots; i++) ASSERT_EQ(samAddRequest("test", JIX_SAM_PLAY_CUE, -i), 1);
  EXPECT_EQ(gnSamMaxIndex, nSlots - 1);
  EXPECT_EQ(gnSamWritePtr, nSlots - 1);
  EXPECT_EQ(samAddRequest("test", JIX_SAM_PLAY_CUE, -nSlots), 1);  // the last free slot
  // The ring grows as its last slot is taken, not at the next add. With 101 slots, the 101st
  // request raises the highest index from 100 to 110, and the write pointer moves to 101 instead
  // of wrapping to 0, where the oldest request still waits.
  EXPECT_EQ(gnSamMaxIndex, nSlots + 9);
  EXPECT_EQ(static_cast<int>(gaSamRequest.size()), nSlots + 10);
  EXPECT_EQ(gnSamWritePtr, nSlots);
  EXPECT_EQ(samAddRequest("test", JIX_SAM_PLAY_CUE, -(nSlots + 1)), 1);
  EXPECT_EQ(gaSamRequest[nSlots].nParam1, -(nSlots + 1));
  EXPECT_EQ(gnSamPendingCount, nSlots + 1);

  // A pass runs them all in the order they came.
  samProcess();
  ASSERT_EQ(static_cast<int>(ran.size()), nSlots + 1);
  for (int i = 0; i <= nSlots; i++) EXPECT_EQ(ran[i].nParam1, -(i + 1));
  EXPECT_EQ(gnSamPendingCount, 0);
}

TEST_F(SamQueue, ARingThatHasWrappedRoundGrowsWithoutChangingTheOrder) {
  // These take slots 0 to 49 and are run at once, which leaves slots free at the front for the
  // second batch to wrap into. Their numbers can be used again below because a request that has
  // run is not merged into.
  for (int i = 1; i <= 50; i++) samAddRequest("test", JIX_SAM_PLAY_CUE, -i);
  samProcess();  // the read and write pointers now stand at slot 50
  ran.clear();
  const int nSlots = gnSamMaxIndex + 1;
  // With 101 slots the first 51 of these go into slots 50 to 100 and the next 50 into 0 to 49. The
  // ring is then full with its oldest entry in the middle, and has to grow there. The last five go
  // into the ten new places, so it grows once.
  for (int i = 1; i <= nSlots + 5; i++) ASSERT_EQ(samAddRequest("test", JIX_SAM_PLAY_CUE, -i), 1);
  EXPECT_EQ(gnSamMaxIndex, nSlots + 9);
  samProcess();
  ASSERT_EQ(static_cast<int>(ran.size()), nSlots + 5);
  for (int i = 0; i < nSlots + 5; i++) EXPECT_EQ(ran[i].nParam1, -(i + 1)) << i;
}

TEST_F(SamQueue, InitKeepsOnlyPendingRemoteAppRequestsWithTheReadPointerOnTheOldest) {
  samAddRequest("test", JIX_SAM_POPULATE_GRID);
  gnTestClock = 1000100;
  samAddRequest("test", JIX_SAM_RAI_REQUEST, 1, 0.0f, 1001, "", 0, 0, -1, true, true);
  samAddRequest("test", JIX_SAM_PLAY_CUE, 3);
  gnTestClock = 1000050;  // queued later, but stamped earlier
  samAddRequest("test", JIX_SAM_RAI_REQUEST, 2, 0.0f, 1001, "", 0, 0, -1, true, true);
  const int nWrite = gnSamWritePtr;
  samInit();
  EXPECT_EQ(gnSamPendingCount, 2);
  // The four requests took slots 0 to 3. The remote app's two are in slot 1, stamped 1000100, and
  // slot 3, stamped 1000050, so the read pointer goes to slot 3 by time stamp and not to the lower
  // slot.
  EXPECT_EQ(gnSamReadPtr, 3);
  // The write pointer has to stay while entries are kept, since moving it back to 0 would let new
  // requests be written over them.
  EXPECT_EQ(gnSamWritePtr, nWrite);
  const std::vector<tySamRequest> kept = samPendingRequests();
  ASSERT_EQ(kept.size(), 2u);
  // The list starts at the read pointer and wraps round, so slot 3 comes before slot 1.
  EXPECT_EQ(kept[0].nParam1, 2);
  EXPECT_EQ(kept[1].nParam1, 1);

  // The two kept requests have first parameters 1 and 2, yet one cancel with 0 withdraws both. The
  // fixture's clean-up relies on this. With nothing left to keep, samInit can put both pointers
  // back to 0.
  samCancelRequest(JIX_SAM_RAI_REQUEST, 0);
  samInit();
  EXPECT_EQ(gnSamPendingCount, 0);
  EXPECT_EQ(gnSamReadPtr, 0);
  EXPECT_EQ(gnSamWritePtr, 0);
}

TEST_F(SamQueue, InitClearsTheControlThreadsCallFlags) {
  gnCallOpenNextCues = 4;
  gbCallPopulateGrid = gbCallLoadDispPanels = gbCallSetGoButton = true;
  gbCallSetNavigateButtons = gbCallRefreshDispPanel = true;
  // These flags are held outside the ring, so emptying the ring alone would leave them set.
  samInit();
  EXPECT_EQ(gnCallOpenNextCues, 0);
  EXPECT_FALSE(gbCallPopulateGrid || gbCallLoadDispPanels || gbCallSetGoButton || gbCallSetNavigateButtons ||
               gbCallRefreshDispPanel);
}

TEST_F(SamQueue, CancelMarksOnlyTheNamedRequestsDone) {
  samAddRequest("test", JIX_SAM_PLAY_CUE, 5);
  samAddRequest("test", JIX_SAM_PLAY_CUE, 6);
  samAddRequest("test", JIX_SAM_HIDE_MTC_WINDOW_IF_INACTIVE);
  samAddRequest("test", JIX_SAM_STOP_CUE, 5);
  // Both the code and the first parameter have to match: the play request for 6 and the stop
  // request for 5 each share one of them and stay pending.
  samCancelRequest(JIX_SAM_PLAY_CUE, 5);
  EXPECT_EQ(gnSamPendingCount, 3);
  samCancelRequest(JIX_SAM_HIDE_MTC_WINDOW_IF_INACTIVE, 0);
  const std::vector<tySamRequest> left = samPendingRequests();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].nRequest, JIX_SAM_PLAY_CUE);
  EXPECT_EQ(left[0].nParam1, 6);
  EXPECT_EQ(left[1].nRequest, JIX_SAM_STOP_CUE);
  EXPECT_EQ(gnSamPendingCount, 2);
}

TEST_F(SamQueue, ARequestNamingACueHoldsItUntilTheRequestHasRun) {
  samAddRequest("test", JIX_SAM_GOTO_CUE, 99, 0.0f, 0, "", 0, 0, 3);
  // The hold is the clock's time when the request was queued, set on the cue named by the last
  // argument and not on the 99 in the first parameter.
  EXPECT_EQ(aCue[3].qSamHoldTime, 1000000);
  samAddRequest("test", JIX_SAM_GOTO_CUE, 98, 0.0f, 0, "", 0, 0, 0);  // 0 names no cue
  EXPECT_EQ(aCue[0].qSamHoldTime, 0);
  samProcess();
  EXPECT_EQ(aCue[3].qSamHoldTime, 0);
}

TEST_F(SamQueue, ADelayedRequestWaitsAndThePassesBetweenStartAtItsSlot) {
  samAddRequest("test", JIX_SAM_PLAY_CUE, -1);
  samAddRequest("test", JIX_SAM_PLAY_CUE, -2, 0.0f, 0, "", 1000300);
  samAddRequest("test", JIX_SAM_PLAY_CUE, -3);
  samProcess();
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].nParam1, -1);
  EXPECT_EQ(ran[1].nParam1, -3);
  EXPECT_EQ(gnSamPendingCount, 1);
  // Slots 0 and 2 are done, but the pointer may not pass slot 1 while its request waits, or later
  // passes would start beyond it. Slot 2 is skipped because it is marked done.
  EXPECT_EQ(gnSamReadPtr, 1);
  samAddRequest("test", JIX_SAM_PLAY_CUE, -4);
  // One millisecond short of the time asked for, so the request must still wait while the newer
  // one in slot 3 runs.
  gnTestClock = 1000299;
  samProcess();
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[2].nParam1, -4);
  EXPECT_EQ(gnSamReadPtr, 1);
  // The time itself counts as due: a request for 1000300 runs at 1000300, not one millisecond
  // later.
  gnTestClock = 1000300;
  samProcess();
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_EQ(ran[3].nParam1, -2);
  EXPECT_EQ(gnSamPendingCount, 0);
}

TEST_F(SamQueue, NoPassWhileStartingStoppingEverythingOrWhileAnotherThreadHoldsTheCueList) {
  samAddRequest("test", JIX_SAM_PLAY_CUE, -1);
  gbInitialising = true;
  samProcess();
  gbInitialising = false;
  gbStoppingEverything = true;
  samProcess();
  gbStoppingEverything = false;
  EXPECT_TRUE(ran.empty());

  const jixtest::Watchdog watch("the thread holding the cue-list lock", std::chrono::seconds(30));
  std::atomic<bool> bHeld{false}, bRelease{false};
  // The two flags make the order certain: the pass below starts only after the lock is held, and
  // the lock is let go only after the checks are made.
  std::thread holder([&] {
    gnThreadNo = JIX_THREAD_CONTROL;
    CueListLock lock(1);
    bHeld = true;
    while (!bRelease) std::this_thread::yield();
  });
  while (!bHeld) std::this_thread::yield();
  // The pass has to give up at once instead of waiting for the lock. If it waited, neither thread
  // could go on, because the holder waits for bRelease, which is set further down.
  samProcess();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(gnSamPendingCount, 1);
  bRelease = true;
  holder.join();
  samProcess();
  // The same request has now outlived three passes that did nothing, so a refused pass leaves the
  // queue as it was.
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(SamQueue, ClosingDownEmptiesTheQueueInsteadOfRunningIt) {
  samAddRequest("test", JIX_SAM_PLAY_CUE, -1);
  // This is the kind that samInit keeps, queued here to show that closing down drops it as well.
  samAddRequest("test", JIX_SAM_RAI_REQUEST, 1, 0.0f, 1001, "", 0, 0, -1, true, true);
  gbClosingDown = true;
  samProcess();
  gbClosingDown = false;
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(gnSamPendingCount, 0);
  EXPECT_TRUE(samPendingRequests().empty());
}

TEST_F(SamQueue, ALibraryThreadNeverWaitsForTheCueListItsRequestWaitsInTheInbox) {
  const jixtest::Watchdog watch("the thread holding the cue-list lock", std::chrono::seconds(30));
  std::atomic<bool> bHeld{false}, bRelease{false};
  std::thread holder([&] {
    gnThreadNo = JIX_THREAD_CONTROL;
    CueListLock lock(1);
    bHeld = true;
    while (!bRelease) std::this_thread::yield();
  });
  while (!bHeld) std::this_thread::yield();
  // A thread that is none of ours (as an audio callback's) returns at once.
  std::thread callback([] {
    // The result is 1 although the request is not yet in the ring, so a caller cannot tell from it
    // which of the two took the request.
    EXPECT_EQ(samAddRequest("callback", JIX_SAM_RELEASE_LOOP, 7), 1);
    EXPECT_EQ(samAddRequest("callback", JIX_SAM_RELEASE_LOOP, 8), 1);
  });
  callback.join();
  // gnSamPendingCount counts the ring alone, so it stays 0 while two requests wait in the inbox.
  EXPECT_EQ(gnSamPendingCount, 0) << "nothing reached the ring while the cue list was held";
  bRelease = true;
  holder.join();
  // The main thread's pass moves them into the ring first and runs them.
  samAddRequest("test", JIX_SAM_PLAY_CUE, -1);
  // The two from the inbox come before the request added after them, so the order of arrival holds
  // across the inbox and the ring.
  const std::vector<tySamRequest> pending = samPendingRequests();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].nParam1, 7);
  EXPECT_EQ(pending[1].nParam1, 8);
  EXPECT_EQ(pending[2].nParam1, -1);
}

// A request an audio callback left in the inbox while the control thread
// held the cue list is withdrawn by a cancel made under that hold, as one in
// the ring is: it never runs once the lock is let go.
TEST_F(SamQueue, CancelAlsoWithdrawsTheRequestsWaitingInTheInbox) {
  const jixtest::Watchdog watch("the thread holding the cue-list lock", std::chrono::seconds(30));
  std::atomic<bool> bHeld{false}, bQueued{false};
  std::thread holder([&] {
    gnThreadNo = JIX_THREAD_CONTROL;
    CueListLock lock(1);
    bHeld = true;
    while (!bQueued) std::this_thread::yield();
    // bQueued is set after the callback thread has been joined, so both requests are waiting by
    // now, and the lock is still held as the cancel is made. It must match the parameter too, as
    // the request for 8 has to survive.
    samCancelRequest(JIX_SAM_COMPLETE_AUD, 7);
  });
  while (!bHeld) std::this_thread::yield();
  std::thread callback([] {
    samAddRequest("callback", JIX_SAM_COMPLETE_AUD, 7);
    samAddRequest("callback", JIX_SAM_COMPLETE_AUD, 8);
  });
  callback.join();
  bQueued = true;
  holder.join();
  const std::vector<tySamRequest> pending = samPendingRequests();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].nRequest, JIX_SAM_COMPLETE_AUD);
  EXPECT_EQ(pending[0].nParam1, 8);
}

// What the network and serial inputs queue (a remote Go, a stop) ends the
// main loop's beat, so that it runs now; what the program's own threads
// queue only ends a rest and waits for the beat. A network thread that
// queues it while it holds the cue list (as it does for a whole OSC
// message) ends the beat as it lets go, when the main thread can take it.
TEST_F(SamQueue, ARequestFromAnOutsideControlEndsTheMainLoopsBeatAsTheCueListIsFree) {
  {
    uint64_t nBeatHeld = 0;
    const uint64_t nBeat = guiBeatMark();
    std::thread adder([&] {
      gnThreadNo = JIX_THREAD_NETWORK;
      CueListLock lock(414);
      samAddRequest("test", JIX_SAM_GO_REMOTE, 3);
      // Read before the lambda ends and the lock is released, so it shows the beat as it stood
      // with the request queued and the cue list still held.
      nBeatHeld = guiBeatMark();
    });
    adder.join();
    EXPECT_EQ(nBeatHeld, nBeat) << "the beat ended while the cue list was still held";
    EXPECT_NE(guiBeatMark(), nBeat) << "the beat did not end as the cue list was let go";
    // Without this the next add of the same request would merge with the pending one instead of
    // being queued as new.
    samInit();
  }
  const struct {
    const char* sThread;
    int nThreadNo;
    bool bEndsBeat;
  } aCase[] = {
      {"network", JIX_THREAD_NETWORK, true},
      {"serial receive", JIX_THREAD_RS232_RECEIVE, true},
      {"control", JIX_THREAD_CONTROL, false},
      {"main", JIX_THREAD_MAIN, false},
  };
  for (const auto& c : aCase) {
    // The marks are compared only for change, so each is read afresh before the thread starts;
    // what an earlier case did to them does not count.
    const uint64_t nBeat = guiBeatMark(), nRest = guiRestMark();
    std::thread adder([&c] {
      gnThreadNo = c.nThreadNo;
      samAddRequest("test", JIX_SAM_GO_REMOTE, 3);
    });
    adder.join();
    EXPECT_EQ(guiBeatMark() != nBeat, c.bEndsBeat) << c.sThread;
    EXPECT_NE(guiRestMark(), nRest) << c.sThread << ": a rest ends either way";
    samInit();
  }
}

TEST_F(SamQueue, ThreadsAddWhileTheMainThreadRunsPassesAndEachRequestRunsOnce) {
  constexpr int kThreads = 4;
  constexpr int kEach = 400;
  std::atomic<int> nFinished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([t, &nFinished] {
      // Two of the threads are ours (they wait for the cue list), two are
      // library threads (they go through the inbox when it is busy).
      if (t % 2 == 0) gnThreadNo = JIX_THREAD_CONTROL + t;
      for (int i = 0; i < kEach; i++) {
        // Each request gets its own number, so none of them can merge: thread 0 uses -1 to -400,
        // thread 3 uses -30001 to -30400. The ranges stay apart as long as kEach is no more than
        // 10000.
        samAddRequest("stress", JIX_SAM_PLAY_CUE, -(t * 10000 + i + 1));
        samAddRequest("stress", JIX_SAM_POPULATE_GRID);  // merges while one is pending
      }
      nFinished++;
    });
  }
  int nPasses = 0;
  // All three conditions are needed. Threads may still be adding when the queue is momentarily
  // empty, and gnSamPendingCount leaves out what waits in the inbox, so the pending list is asked
  // for as well.
  while (nFinished < kThreads || gnSamPendingCount > 0 || !samPendingRequests().empty()) {
    samProcess();
    nPasses++;
  }
  for (std::thread& th : threads) th.join();
  samProcess();

  std::map<int, int> runs;
  int nGrid = 0;
  for (const tySamRequest& r : ran) {
    if (r.nRequest == JIX_SAM_PLAY_CUE) runs[r.nParam1]++;
    if (r.nRequest == JIX_SAM_POPULATE_GRID) nGrid++;
  }
  // With 4 threads of 400 requests there must be 1600 different numbers. A lost request makes the
  // map smaller, and one that ran twice shows up as a count of 2 below.
  ASSERT_EQ(runs.size(), static_cast<size_t>(kThreads * kEach));
  for (const auto& [p1, n] : runs) EXPECT_EQ(n, 1) << "request " << p1;
  // How many of these merge depends on timing, so only the limits are fixed: at least one run, and
  // at most one for each of the 1600 adds.
  EXPECT_GE(nGrid, 1);
  EXPECT_LE(nGrid, kThreads * kEach);
  // Each thread's own requests run in the order it queued them.
  std::vector<int> last(kThreads, 0);
  for (const tySamRequest& r : ran) {
    if (r.nRequest != JIX_SAM_PLAY_CUE) continue;
    // This undoes the numbering used when adding: -10001 becomes 10000, which gives thread 1 and
    // its request 1, and -30400 becomes 30399, which gives thread 3 and its request 400.
    const int t = (-r.nParam1 - 1) / 10000, i = (-r.nParam1 - 1) % 10000 + 1;
    // Request numbers start at 1, so the initial 0 lets the first one through. A repeat fails here
    // as well as a step back.
    EXPECT_GT(i, last[t]);
    last[t] = i;
  }
  EXPECT_GT(nPasses, 0);
}

}  // namespace
