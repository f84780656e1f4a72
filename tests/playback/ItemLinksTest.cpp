// Which items of a cue play as one, from records set up as a loaded
// production holds them: the files of the audio-file sub-cues that start
// together, and the timecode sub-cue that follows the cue's first audio
// sub-cue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudLinks.h"
#include "audio/FileFormat.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

namespace {

constexpr int kSFRSel = 12;

class ItemLinks : public ::testing::Test {
protected:
  void SetUp() override {
    aCue.ensureSize(10);
    aSub.ensureSize(10);
    aAud.ensureSize(10);
    for (int i = 0; i < 10; i++) {
      aCue[i] = tyCue{};
      aSub[i] = tySub{};
      aAud[i] = tyAud{};
    }
    gnLastCue = gnLastSub = gnLastAud = 0;
    q1 = ++gnLastCue;
  }
  void TearDown() override { gnLastCue = gnLastSub = gnLastAud = 0; }

  // A sub-cue of type letter sType appended to cue q.
  int addSub(int q, const std::string& sType) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sSubType = sType;
    s.nCueIndex = q;
    s.bSubTypeF = sType == "F";
    s.bSubTypeA = sType == "A";
    s.bSubTypeU = sType == "U";
    s.bSubTypeS = sType == "S";
    s.bSubTypeAorF = s.bSubTypeA || s.bSubTypeF;
    s.bSubTypeHasAuds = s.bSubTypeAorF;
    s.nRelStartMode = JIX_RELSTART_AS_CUE;
    s.nRelStartTime = 0;
    int last = -1;
    for (int i = aCue[q].nFirstSubIndex; i > 0; i = aSub[i].nNextSubIndex) last = i;
    if (last < 0)
      aCue[q].nFirstSubIndex = j;
    else
      aSub[last].nNextSubIndex = j;
    if (s.bSubTypeS) aCue[q].bSubTypeS = true;
    return j;
  }
  // An audio-file sub-cue of one file of nMs; returns the item.
  int addFileSub(int q, int nMs, int nFormat = JIX_FORMAT_AUDIO) {
    const int j = addSub(q, "F");
    const int k = ++gnLastAud;
    aSub[j].nFirstAudIndex = k;
    aAud[k].nSubIndex = j;
    aAud[k].nCueIndex = q;
    aAud[k].nCueDuration = nMs;
    aAud[k].nFileFormat = nFormat;
    return k;
  }
  // Each file follows the file at the position aLinkedTo gives it (0 the
  // first), or none for -1.
  void expectFollows(const std::vector<int>& aFiles, const std::vector<int>& aLinkedTo) {
    for (size_t n = 0; n < aFiles.size(); n++) {
      const int nTo = aLinkedTo[n];
      EXPECT_EQ(aAud[aFiles[n]].nLinkedToAudPtr, nTo < 0 ? -1 : aFiles[static_cast<size_t>(nTo)]) << "file " << n;
    }
  }
  int q1 = -1;
};

struct tyLengthCase {
  const char* sName;
  int nLen1, nLen2;
  bool bLinked;
};
void PrintTo(const tyLengthCase& c, std::ostream* os) { *os << c.sName; }

class LinkTolerance : public ItemLinks, public ::testing::WithParamInterface<tyLengthCase> {};

// The files' lengths may differ by a hundredth of the longer, at most 2.5 s.
TEST_P(LinkTolerance, FilesOfNearlyOneLengthAreLinked) {
  const tyLengthCase& c = GetParam();
  const int k1 = addFileSub(q1, c.nLen1), k2 = addFileSub(q1, c.nLen2);
  setLinksForAudsWithinSubsForCue(q1);
  EXPECT_EQ(aAud[k2].nLinkedToAudPtr, c.bLinked ? k1 : -1);
  EXPECT_EQ(aAud[k1].nLinkedAudCount, c.bLinked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkTolerance,
                         ::testing::Values(tyLengthCase{"OnTheTolerance", 10000, 10100, true},
                                           tyLengthCase{"CappedLengthsWithinTheCap", 400000, 402500, true},
                                           tyLengthCase{"CappedLengthsBeyondTheCap", 400000, 402600, false}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A video or picture in an audio-file sub-cue plays nothing: it leads no
// set and follows none, and the audio files beside it are linked as if it
// were not there.
TEST_F(ItemLinks, AVideoOrPictureFileIsNeitherLinkedNorLeads) {
  for (const int nFormat : {JIX_FORMAT_VIDEO, JIX_FORMAT_IMAGE}) {
    SCOPED_TRACE(nFormat);
    const int q = nFormat == JIX_FORMAT_VIDEO ? q1 : ++gnLastCue;
    const int kVideo = addFileSub(q, 3000, nFormat);
    const int k1 = addFileSub(q, 3000);
    const int kLater = addFileSub(q, 3000, nFormat);
    const int k2 = addFileSub(q, 3000);
    setLinksForAudsWithinSubsForCue(q);
    EXPECT_EQ(aAud[kVideo].nLinkedToAudPtr, -1);
    EXPECT_EQ(aAud[kLater].nLinkedToAudPtr, -1);
    EXPECT_EQ(aAud[k2].nLinkedToAudPtr, k1) << "the audio files beside it play as one";
    EXPECT_EQ(aAud[k1].nLinkedAudCount, 1);
  }
}

// The files that start with the cue's first audio-file sub-cue play as one,
// led by the first of them that is not after its previous sub-cue; a file
// that starts at another time, or only after its previous sub-cue, follows
// none, even where two such start together.
TEST_F(ItemLinks, OnlyFilesThatStartWithTheFirstAudioFileSubCueAreLinked) {
  struct tySubSpec {
    int nStart;
    bool bAfterPrevious;
  };
  const struct {
    const char* sCase;
    std::vector<tySubSpec> aSubs;
    std::vector<int> aLinkedTo;  // for each file: the file (by position, 0 the first) it follows, -1 none
  } aCases[] = {
      {"the third starts later", {{0, false}, {0, false}, {500, false}}, {-1, 0, -1}},
      {"the first starts later", {{500, false}, {0, false}, {0, false}}, {-1, -1, -1}},
      {"the first starts after its previous", {{0, true}, {0, false}, {0, false}}, {-1, -1, 1}},
      {"one file alone at the first's start", {{0, false}, {500, false}, {500, false}}, {-1, -1, -1}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sCase);
    SetUp();
    std::vector<int> aFiles;
    for (const tySubSpec& r : c.aSubs) {
      const int k = addFileSub(q1, 3000);
      tySub& s = aSub[aAud[k].nSubIndex];
      s.nRelStartTime = r.nStart;
      if (r.bAfterPrevious) s.nRelStartMode = JIX_RELSTART_AE_PREV_SUB;
      aFiles.push_back(k);
    }
    setLinksForAudsWithinSubsForCue(q1);
    expectFollows(aFiles, c.aLinkedTo);
  }
}

// A looping file plays as one with the others only when its loop is shared,
// and then only as the file that leads them: a looping file after the
// leader follows none.
TEST_F(ItemLinks, ALoopingFileOnlyLeadsASetAndOnlyWithItsLoopShared) {
  struct tyLoopSpec {
    bool bLoop, bLoopLinked;
  };
  const struct {
    const char* sCase;
    std::vector<tyLoopSpec> aFiles;
    std::vector<int> aLinkedTo;  // for each file: the file (by position) it follows, -1 none
  } aCases[] = {
      {"first loops, loop not shared", {{true, false}, {false, false}, {false, false}}, {-1, -1, 1}},
      {"first loops, loop shared", {{true, true}, {false, false}, {false, false}}, {-1, 0, 0}},
      {"second loops, loop shared", {{false, false}, {true, true}, {false, false}}, {-1, -1, 0}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sCase);
    SetUp();
    std::vector<int> aFiles;
    for (const tyLoopSpec& r : c.aFiles) {
      const int k = addFileSub(q1, 3000);
      aAud[k].bContainsLoop = r.bLoop;
      aAud[k].bLoopLinked = r.bLoopLinked;
      aFiles.push_back(k);
    }
    setLinksForAudsWithinSubsForCue(q1);
    expectFollows(aFiles, c.aLinkedTo);
  }
}

// A stop/fade/release row that names one sub-cue stops it on its own, so its
// file neither follows another nor leads the others: they would stop with it.
TEST_F(ItemLinks, ASubCueThatIsStoppedOnItsOwnIsNotLinked) {
  const struct {
    const char* sCase;
    int nNamed;                  // the file (by position) whose sub-cue the row names, -1 none
    std::vector<int> aLinkedTo;  // for each file: the file it follows, -1 none
  } aCases[] = {
      {"no row", -1, {-1, 0, 0}},
      {"the second named", 1, {-1, -1, 0}},
      {"the first named", 0, {-1, -1, 1}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sCase);
    SetUp();
    const std::vector<int> aFiles = {addFileSub(q1, 3000), addFileSub(q1, 3000), addFileSub(q1, 3000)};
    const int q2 = ++gnLastCue;
    const int s = addSub(q2, "S");
    aSub[s].nSFRCueType[2] = kSFRSel;
    aSub[s].nSFRCuePtr[2] = q1;
    aSub[s].nSFRSubPtr[2] = c.nNamed < 0 ? -1 : aAud[aFiles[static_cast<size_t>(c.nNamed)]].nSubIndex;
    setLinksForAudsWithinSubsForCue(q1);
    expectFollows(aFiles, c.aLinkedTo);
  }
}

TEST_F(ItemLinks, ClearingACuesLinksFreesTheFilesThatFollowItsFiles) {
  const int k1 = addFileSub(q1, 3000), k2 = addFileSub(q1, 3000);
  setLinksForAudsWithinSubsForCue(q1);
  ASSERT_EQ(aAud[k2].nLinkedToAudPtr, k1);
  aCue[q1].bClearLinksReqd = true;
  clearLinksForCue(q1);
  EXPECT_EQ(aAud[k2].nLinkedToAudPtr, -1);
  EXPECT_FALSE(aCue[q1].bClearLinksReqd);
}

// A link dropped when the files open (their lengths now differ by more than
// 2.5 s) leaves the master's row naming the items still linked, in order, as
// many as its count: pausing or stopping the master reaches those and not
// the dropped one.
TEST_F(ItemLinks, ALinkDroppedAtOpenLeavesTheMastersRowOnTheItemsStillLinked) {
  const struct {
    const char* sCase;
    int nDropped;  // the linked item (1 or 2 of the master's two) whose length changed
  } aCases[] = {{"the first linked", 1}, {"the second linked", 2}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sCase);
    SetUp();
    gbUseBASS = false;  // the records alone: no library links to make
    const int m = addFileSub(q1, 10000), k1 = addFileSub(q1, 10000), k2 = addFileSub(q1, 10000);
    for (int k : {m, k1, k2}) aAud[k].nFirstDev = aAud[k].nLastDev = 0;
    setLinksForAudsWithinSubsForCue(q1);
    buildAudSetArray();
    ASSERT_EQ(aAud[m].nLinkedAudCount, 2);
    ASSERT_EQ(aAudSet(m, 1), k1);
    ASSERT_EQ(aAudSet(m, 2), k2);
    const int nDropped = c.nDropped == 1 ? k1 : k2, nKept = c.nDropped == 1 ? k2 : k1;
    aAud[nDropped].nCueDuration = 20000;  // the file on disk is now longer
    setLinksOneAud(nDropped);
    EXPECT_EQ(aAud[nDropped].nLinkedToAudPtr, -1);
    ASSERT_EQ(aAud[m].nLinkedAudCount, 1);
    EXPECT_EQ(aAudSet(m, 0), m);
    EXPECT_EQ(aAudSet(m, 1), nKept);
    EXPECT_EQ(aAudSet(m, 2), 0);
  }
}

// A cue that starts at the start of another, with no delay, follows that
// cue's first file when the two files have one known length and the two
// sub-cues one relative start, and the other cue has not ended yet; a later
// pass that finds the lengths differing takes back the link it made, and
// only that one.
TEST_F(ItemLinks, ACueStartedWithAnotherFollowsItsFirstFile) {
  const struct {
    const char* sCase;
    int nLen2;         // the second file's length (the first's is 4000)
    int nDelay;        // the second cue's auto-start delay
    int nStart2;       // the second sub-cue's relative start (the first's is 0)
    int nFirstState;   // the first cue's state
    bool bLinked;
  } kCases[] = {
      {"same length, no delay", 4000, 0, 0, JIX_CUE_STATE_READY, true},
      {"the first cue on standby", 4000, 0, 0, JIX_CUE_STATE_STANDBY, true},
      {"the first cue completed", 4000, 0, 0, JIX_CUE_STATE_COMPLETED, false},
      {"a delay of 1 ms", 4000, 1, 0, JIX_CUE_STATE_READY, false},
      {"another length", 4001, 0, 0, JIX_CUE_STATE_READY, false},
      {"another relative start", 4000, 0, 50, JIX_CUE_STATE_READY, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sCase);
    SetUp();
    const int k1 = addFileSub(q1, 4000);
    const int q2 = ++gnLastCue;
    const int k2 = addFileSub(q2, c.nLen2);
    aSub[aAud[k2].nSubIndex].nRelStartTime = c.nStart2;
    for (int q : {q1, q2}) aCue[q].bSubTypeF = true;
    aCue[q1].nCueState = c.nFirstState;
    tyCue& r = aCue[q2];
    r.nActivationMethod = JIX_ACT_AUTO;
    r.nAutoActPosn = 1;
    r.nAutoActTime = c.nDelay;
    r.nAutoActCuePtr = q1;
    setLinksForCue(q2);
    EXPECT_EQ(aCue[q2].nLinkedToCuePtr, c.bLinked ? q1 : -1);
    EXPECT_EQ(aCue[q1].nLinkedCueCount, c.bLinked ? 1 : 0);
    EXPECT_EQ(aAud[k2].nLinkedToAudPtr, c.bLinked ? k1 : -1);
    EXPECT_EQ(aAud[k2].bSetLinksReqd, c.bLinked);
    EXPECT_EQ(aAud[k1].nLinkedAudCount, c.bLinked ? 1 : 0);
    EXPECT_EQ(aAud[k1].nFirstLinkedAudPtr, c.bLinked ? k2 : -1);
    if (!c.bLinked) continue;
    aAud[k2].nCueDuration = 9000;  // the second file, read again, is longer
    setLinksForCue(q2);
    EXPECT_EQ(aAud[k2].nLinkedToAudPtr, -1);
    EXPECT_EQ(aAud[k1].nLinkedAudCount, 0);
    setLinksForCue(q2);
    EXPECT_EQ(aAud[k1].nLinkedAudCount, 0) << "no count below the links made";
  }
}

// A cue pre-opened again stays counted once on the cue it starts with; once
// its file, read again, no longer matches, it gives up its link and a cue
// that starts with it is linked to it in turn.
TEST_F(ItemLinks, ACueWhoseLinkWasTakenBackLeadsTheCueThatStartsWithIt) {
  const int k1 = addFileSub(q1, 4000);
  const int q2 = ++gnLastCue;
  const int k2 = addFileSub(q2, 4000);
  const int q3 = ++gnLastCue;
  const int k3 = addFileSub(q3, 9000);
  for (const auto& [q, t] : {std::pair{q2, q1}, {q3, q2}}) {
    aCue[q].nActivationMethod = JIX_ACT_AUTO;
    aCue[q].nAutoActPosn = 1;
    aCue[q].nAutoActTime = 0;
    aCue[q].nAutoActCuePtr = t;
  }
  for (int q : {q1, q2, q3}) aCue[q].bSubTypeF = true;
  setLinksForCue(q2);
  setLinksForCue(q2);
  EXPECT_EQ(aCue[q2].nLinkedToCuePtr, q1);
  EXPECT_EQ(aCue[q1].nLinkedCueCount, 1);
  setLinksForCue(q3);
  EXPECT_EQ(aAud[k3].nLinkedToAudPtr, -1) << "a cue linked to another leads none";

  aAud[k2].nCueDuration = 9000;
  setLinksForCue(q2);
  EXPECT_EQ(aAud[k2].nLinkedToAudPtr, -1);
  EXPECT_EQ(aCue[q2].nLinkedToCuePtr, -1);
  EXPECT_EQ(aCue[q1].nLinkedCueCount, 0);
  EXPECT_EQ(aCue[q1].nFirstLinkedCuePtr, -1);
  setLinksForCue(q3);
  EXPECT_EQ(aCue[q3].nLinkedToCuePtr, q2);
  EXPECT_EQ(aAud[k3].nLinkedToAudPtr, k2);
  EXPECT_EQ(aAud[k1].nLinkedAudCount, 0);
}

// Two cues that start with a third are both in its file's link set, also
// when the later cue's file was added first (a cue inserted in the editor
// gets the newest file): a pause of the first cue's file pauses both.
TEST_F(ItemLinks, EveryCueStartedWithAnotherIsInItsFilesLinkSet) {
  const int k1 = addFileSub(q1, 4000);
  const int q2 = ++gnLastCue;
  const int q3 = ++gnLastCue;
  const int k3 = addFileSub(q3, 4000);
  const int k2 = addFileSub(q2, 4000);
  ASSERT_LT(k3, k2);
  for (int q : {q2, q3}) {
    aCue[q].nActivationMethod = JIX_ACT_AUTO;
    aCue[q].nAutoActPosn = 1;
    aCue[q].nAutoActTime = 0;
    aCue[q].nAutoActCuePtr = q1;
  }
  for (int q : {q1, q2, q3}) aCue[q].bSubTypeF = true;
  for (int k : {k1, k2, k3}) aAud[k].bExists = true;
  for (int q : {q1, q2, q3}) setLinksForCue(q);
  EXPECT_EQ(aAud[k2].nLinkedToAudPtr, k1);
  EXPECT_EQ(aAud[k3].nLinkedToAudPtr, k1);
  EXPECT_EQ(aAud[k1].nFirstLinkedAudPtr, k3);
  buildAudSetArray();
  ASSERT_EQ(aAud[k1].nLinkedAudCount, 2);
  EXPECT_EQ(aAudSet(k1, 1), k3);
  EXPECT_EQ(aAudSet(k1, 2), k2);
}

// Two files of the default item length (not yet read) are never linked.
TEST_F(ItemLinks, FilesOfTheDefaultLengthAreNotLinkedAcrossCues) {
  const int k1 = addFileSub(q1, grAudDef.nCueDuration);
  const int q2 = ++gnLastCue;
  const int k2 = addFileSub(q2, grAudDef.nCueDuration);
  for (int q : {q1, q2}) aCue[q].bSubTypeF = true;
  aCue[q2].nActivationMethod = JIX_ACT_AUTO;
  aCue[q2].nAutoActPosn = 1;
  aCue[q2].nAutoActCuePtr = q1;
  setLinksForCue(q2);
  EXPECT_EQ(aAud[k2].nLinkedToAudPtr, -1);
  EXPECT_EQ(aAud[k1].nLinkedAudCount, 0);
  EXPECT_EQ(aCue[q2].nLinkedToCuePtr, -1);
}

struct tyTimecodeCase {
  const char* sName;
  bool bTimecodeFirst;  // the timecode sub-cue comes before the audio
  int nTimecodeMode;    // its relative start mode and time (ms)
  int nTimecodeStart;
  int nAudioMode;       // the audio's
  int nAudioStart;
  bool bFollows;
};
void PrintTo(const tyTimecodeCase& c, std::ostream* os) { *os << c.sName; }

class TimecodeLink : public ItemLinks, public ::testing::WithParamInterface<tyTimecodeCase> {};

TEST_P(TimecodeLink, FollowsTheFirstAudioSubCueThatStartsWithIt) {
  const tyTimecodeCase& c = GetParam();
  int u = -1;
  if (c.bTimecodeFirst) u = addSub(q1, "U");
  const int f = aAud[addFileSub(q1, 3000)].nSubIndex;
  if (!c.bTimecodeFirst) u = addSub(q1, "U");
  aSub[u].nRelStartMode = c.nTimecodeMode;
  aSub[u].nRelStartTime = c.nTimecodeStart;
  aSub[f].nRelStartMode = c.nAudioMode;
  aSub[f].nRelStartTime = c.nAudioStart;
  setMTCLinksForCue(q1);
  EXPECT_EQ(aSub[u].nMTCLinkedToAFSubPtr, c.bFollows ? f : -1);
  EXPECT_EQ(aSub[f].bHasMTCLink, c.bFollows);
}

// A start mode "not set" and "as cue", no time and a time of 0, and the time
// of a manual start are one start: the production file keeps them as one.
constexpr int kNotSet = JIX_RELSTART_NOT_SET, kAsCue = JIX_RELSTART_AS_CUE;
constexpr int kAsPrev = JIX_RELSTART_AS_PREV_SUB, kManual = JIX_RELSTART_MANUAL;
INSTANTIATE_TEST_SUITE_P(
    Cases, TimecodeLink,
    ::testing::Values(tyTimecodeCase{"StartingTogether", false, kNotSet, 0, kNotSet, 0, true},
                      tyTimecodeCase{"StartingLater", false, kNotSet, 200, kNotSet, 0, false},
                      tyTimecodeCase{"BeforeTheAudio", true, kNotSet, 0, kNotSet, 0, false},
                      tyTimecodeCase{"AsCueChosenWithoutATime", false, kAsCue, -2, kNotSet, -2, true},
                      tyTimecodeCase{"AsCueAtNought", false, kAsCue, 0, kNotSet, -2, true},
                      tyTimecodeCase{"AsCueLater", false, kAsCue, 200, kNotSet, 200, true},
                      tyTimecodeCase{"AsCueAgainstAnotherTime", false, kAsCue, 200, kNotSet, 100, false},
                      tyTimecodeCase{"AfterThePreviousSubCue", false, kAsPrev, 0, kNotSet, 0, false},
                      tyTimecodeCase{"BothManualWithUnusedTimes", false, kManual, 700, kManual, -2, true},
                      tyTimecodeCase{"ManualAgainstWithTheCue", false, kManual, -2, kNotSet, -2, false}),
    [](const auto& info) { return std::string(info.param.sName); });

// The link-set table: each existing item's row lists, after the item itself,
// the existing items from its first linked item on that are linked to it, in
// order, and its count is theirs; every other place of the table is 0. The
// rows are checked against that reading of the items, for items that lead
// no set, sets of one and of three, a set whose first linked item comes
// after an item linked to another, an item linked to a leader before the
// leader's first linked item, a linked item taken out and a leader taken
// out, with a count left from before on each.
TEST(LinkSetTable, EachRowListsTheItemsLinkedToItsItemInOrder) {
  struct tyItem {
    bool bExists;
    int nLinkedTo;     // the item it follows, -1 none
    int nFirstLinked;  // the first item that follows it, -1 none
  };
  const struct {
    const char* sCase;
    std::vector<tyItem> aItems;  // item 1 first
  } aCases[] = {
      {"no set", {{true, -1, -1}, {true, -1, -1}, {true, -1, -1}}},
      {"a set of one", {{true, -1, 2}, {true, 1, -1}, {true, -1, -1}}},
      {"a set of three among others",
       {{true, -1, -1}, {true, -1, 4}, {true, -1, -1}, {true, 2, -1}, {true, 2, -1}, {true, -1, -1}, {true, 2, -1}}},
      {"two sets interleaved", {{true, -1, 3}, {true, -1, 4}, {true, 1, -1}, {true, 2, -1}, {true, 1, -1}}},
      {"a linked item before the first linked", {{true, -1, 3}, {true, 1, -1}, {true, 1, -1}}},
      {"a linked item taken out", {{true, -1, 2}, {false, 1, -1}, {true, 1, -1}}},
      {"a leader taken out", {{false, -1, 2}, {true, 1, -1}, {true, -1, -1}}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sCase);
    const int nLast = static_cast<int>(c.aItems.size());
    aAud.ensureSize(nLast + 1);
    for (int k = 1; k <= nLast; k++) {
      const tyItem& r = c.aItems[static_cast<size_t>(k - 1)];
      aAud[k] = tyAud{};
      aAud[k].bExists = r.bExists;
      aAud[k].nLinkedToAudPtr = r.nLinkedTo;
      aAud[k].nFirstLinkedAudPtr = r.nFirstLinked;
      aAud[k].nLinkedAudCount = 7;  // left from before
    }
    gnLastAud = nLast;
    buildAudSetArray();
    std::vector<std::vector<int>> aRows(static_cast<size_t>(nLast) + 1);
    size_t nMaxCount = 0;
    for (int i = 1; i <= nLast; i++) {
      const tyItem& r = c.aItems[static_cast<size_t>(i - 1)];
      if (!r.bExists || r.nFirstLinked <= 0) continue;
      for (int j = r.nFirstLinked; j <= nLast; j++) {
        const tyItem& t = c.aItems[static_cast<size_t>(j - 1)];
        if (t.bExists && t.nLinkedTo == i) aRows[static_cast<size_t>(i)].push_back(j);
      }
      nMaxCount = std::max(nMaxCount, aRows[static_cast<size_t>(i)].size());
    }
    for (int i = 0; i <= nLast; i++) {
      const std::vector<int>& aRow = aRows[static_cast<size_t>(i)];
      if (i > 0) {
        const bool bExists = c.aItems[static_cast<size_t>(i - 1)].bExists;
        EXPECT_EQ(aAud[i].nLinkedAudCount, bExists ? static_cast<int>(aRow.size()) : 7) << "item " << i;
      }
      EXPECT_EQ(aAudSet(i, 0), i);
      for (size_t n = 1; n <= nMaxCount; n++)
        EXPECT_EQ(aAudSet(i, static_cast<int>(n)), n <= aRow.size() ? aRow[n - 1] : 0) << "item " << i << " place " << n;
    }
  }
  gnLastAud = 0;
}

}  // namespace
