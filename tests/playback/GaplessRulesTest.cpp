// Which items form a gapless sequence: audio-file cues that each start at the
// end of the one before, and the items of a playlist; what breaks a
// sequence; and the end sync that hands the sequence on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/Gapless.h"
#include "audio/VUDisplay.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "playback/Threads.h"

namespace {

constexpr int kAutoActPosnEnd = 2;

class GaplessRules : public ::testing::Test {
protected:
  void SetUp() override {
    reset();
    bMixerWas_ = gbUseBASSMixer;
    gbUseBASSMixer = true;
    grProd = tyProd{};
    grProd.aAudioLogicalDevs[0].sLogicalDev = "Front";
    grProd.aAudioLogicalDevs[1].sLogicalDev = "Rear";
    // 32 slots after the first output: the cues' device masks hold slot
    // numbers modulo 32.
    grProd.aAudioLogicalDevs[32].sLogicalDev = "Far";
  }
  void TearDown() override {
    freeGaplessStreams(true);
    reset();
    gbUseBASSMixer = bMixerWas_;
    gbStoppingEverything = false;
  }
  static void reset() {
    aCue.ensureSize(20);
    aSub.ensureSize(20);
    aAud.ensureSize(20);
    for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
    for (int i = 0; i < aSub.size(); i++) aSub[i] = tySub{};
    for (int i = 0; i < aAud.size(); i++) aAud[i] = tyAud{};
    gnLastCue = gnLastSub = gnLastAud = 0;
  }
  // A cue whose one sub-cue of type sType has one whole 1 s file per entry of
  // devs, on that device; sAfter: the cue it starts at the end of ("" manual).
  static int addCue(const std::string& sLabel, const std::string& sType, const std::vector<std::string>& devs,
                    const std::string& sAfter = "") {
    const int i = ++gnLastCue;
    tyCue& c = aCue[i];
    c.sCue = sLabel;
    c.bCueCurrentlyEnabled = true;
    if (!sAfter.empty()) {
      c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_AUTO;
      c.sAutoActCue = sAfter;
      c.nAutoActPosn = kAutoActPosnEnd;
      c.nAutoActTime = 0;
    }
    const int j = ++gnLastSub;
    aSub[j].sCue = sLabel;
    aSub[j].nSubNo = 1;
    aSub[j].sSubType = sType;
    for (size_t n = 0; n < devs.size(); n++) {
      const int k = ++gnLastAud;
      tyAud& a = aAud[k];
      a.sCue = sLabel;
      a.nSubNo = 1;
      a.sFileName = sLabel + std::to_string(n) + ".wav";
      a.nFileFormat = 1;
      a.sLogicalDev[0] = devs[n];
      aSub[j].sPLLogicalDev[0] = devs[n];
    }
    return i;
  }
  // Links and derives the records as a load does, gives every file its
  // length, builds the play orders and the sequences.
  static void formSequences(const std::function<void()>& fnAdjust = {}) {
    setCuePtrs(1);
    for (int k = 1; k <= gnLastAud; k++) {
      aAud[k].nFileDuration = 1000;
      aAud[k].nAbsStartAt = 0;
      aAud[k].nAbsEndAt = 999;
    }
    if (fnAdjust) fnAdjust();
    for (int j = 1; j <= gnLastSub; j++) generatePlayOrder(j, true);
    setGaplessInfo();
  }
  static int itemOfCue(int i) { return aSub[aCue[i].nFirstSubIndex].nFirstAudIndex; }
  bool bMixerWas_ = false;
};

TEST_F(GaplessRules, CuesThatEachStartAtTheEndOfTheOneBeforeFormOneSequence) {
  addCue("Q1", "F", {"Front"});
  addCue("Q2", "F", {"Front"}, "Q1");
  addCue("Q3", "F", {"Front"}, "Q2");
  formSequences();
  const int a1 = itemOfCue(1), a2 = itemOfCue(2), a3 = itemOfCue(3);
  for (int k : {a1, a2, a3}) {
    EXPECT_TRUE(aAud[k].bGapless) << k;
    EXPECT_EQ(aAud[k].nGaplessSeqPtr, aAud[a1].nGaplessSeqPtr);
  }
  EXPECT_EQ(aAud[a1].nNextGaplessAudPtr, a2);
  EXPECT_EQ(aAud[a2].nNextGaplessAudPtr, a3);
  EXPECT_EQ(aAud[a3].nNextGaplessAudPtr, -1);
  const tyGaplessSeq& g = gaGaplessSeq[aAud[a1].nGaplessSeqPtr];
  EXPECT_EQ(g.nFirstAudPtr, a1);
  EXPECT_EQ(g.nLastAudPtr, a3);
  EXPECT_TRUE(aCue[2].bContainsGapless);
}

// Two chains whose cues alternate in the list are two sequences, each in
// list order with a record of its own; a cue alone is in none.
TEST_F(GaplessRules, InterleavedChainsAreSequencesOfTheirOwn) {
  addCue("Q1", "F", {"Front"});
  addCue("Q2", "F", {"Front"});
  addCue("Q3", "F", {"Front"}, "Q1");
  addCue("Q4", "F", {"Front"}, "Q2");
  addCue("Q5", "F", {"Front"}, "Q3");
  addCue("Q6", "F", {"Front"});
  formSequences();
  const int a1 = itemOfCue(1), a2 = itemOfCue(2), a3 = itemOfCue(3), a4 = itemOfCue(4), a5 = itemOfCue(5);
  const int r1 = aAud[a1].nGaplessSeqPtr, r2 = aAud[a2].nGaplessSeqPtr;
  ASSERT_GE(r1, 0);
  ASSERT_GE(r2, 0);
  EXPECT_NE(r1, r2);
  EXPECT_EQ(aAud[a3].nGaplessSeqPtr, r1);
  EXPECT_EQ(aAud[a5].nGaplessSeqPtr, r1);
  EXPECT_EQ(aAud[a4].nGaplessSeqPtr, r2);
  EXPECT_EQ(aAud[a1].nNextGaplessAudPtr, a3);
  EXPECT_EQ(aAud[a3].nNextGaplessAudPtr, a5);
  EXPECT_EQ(aAud[a2].nNextGaplessAudPtr, a4);
  EXPECT_EQ(aAud[a4].nNextGaplessAudPtr, -1);
  EXPECT_EQ(gaGaplessSeq[r1].nFirstAudPtr, a1);
  EXPECT_EQ(gaGaplessSeq[r1].nLastAudPtr, a5);
  EXPECT_EQ(gaGaplessSeq[r2].nFirstAudPtr, a2);
  EXPECT_EQ(gaGaplessSeq[r2].nLastAudPtr, a4);
  EXPECT_FALSE(aAud[itemOfCue(6)].bGapless);
}

// Two cues that both start at the end of the same cue start together: only
// the first in the list joins that cue without a gap; the other is not put
// after it, and a cue following the other is in no sequence either.
TEST_F(GaplessRules, OfTwoCuesStartingAtOnesEndOnlyTheFirstJoinsIt) {
  addCue("Q1", "F", {"Front"});
  addCue("Q2", "F", {"Front"}, "Q1");
  addCue("Q3", "F", {"Front"}, "Q1");
  addCue("Q4", "F", {"Front"}, "Q3");
  addCue("Q5", "F", {"Front"}, "Q2");
  formSequences();
  const int a1 = itemOfCue(1), a2 = itemOfCue(2), a3 = itemOfCue(3), a4 = itemOfCue(4), a5 = itemOfCue(5);
  ASSERT_TRUE(aAud[a1].bGapless);
  EXPECT_EQ(aAud[a1].nNextGaplessAudPtr, a2);
  EXPECT_EQ(aAud[a2].nNextGaplessAudPtr, a5);
  EXPECT_EQ(aAud[a5].nGaplessSeqPtr, aAud[a1].nGaplessSeqPtr);
  EXPECT_EQ(gaGaplessSeq[aAud[a1].nGaplessSeqPtr].nLastAudPtr, a5);
  EXPECT_FALSE(aAud[a3].bGapless);
  EXPECT_FALSE(aAud[a4].bGapless);
  EXPECT_FALSE(aCue[3].bContainsGapless);
}

TEST_F(GaplessRules, WhatKeepsACueOutOfTheSequence) {
  const struct {
    const char* sWhy;
    std::function<void()> fnAdjust;
    const char* sDev;
  } cases[] = {
      {"a start 10 ms after the end", [] { aCue[2].nAutoActTime = 10; }, "Front"},
      {"another device", {}, "Rear"},
      {"another device 32 output slots on", {}, "Far"},
      {"the same two devices in the other rows",
       [] {
         aAud[1].sLogicalDev[1] = "Rear";
         aAud[2].sLogicalDev[0] = "Rear";
         aAud[2].sLogicalDev[1] = "Front";
       },
       "Front"},
      {"a fade-in", [] { aAud[2].nFadeInTime = 100; }, "Front"},
      {"a later start position", [] { aAud[2].nAbsStartAt = 50; }, "Front"},
      {"an earlier end position", [] { aAud[2].nAbsEndAt = 900; }, "Front"},
      {"no mixers", [] { gbUseBASSMixer = false; }, "Front"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhy);
    reset();
    addCue("Q1", "F", {"Front"});
    addCue("Q2", "F", {c.sDev}, "Q1");
    formSequences(c.fnAdjust);
    // A sequence of one cue is none.
    EXPECT_FALSE(aAud[itemOfCue(1)].bGapless);
    EXPECT_FALSE(aAud[itemOfCue(2)].bGapless);
    gbUseBASSMixer = true;
  }
}

// Files on two outputs, each output in the same row of both files, are
// chained as files on one output are.
TEST_F(GaplessRules, CuesOnTheSameOutputsInTheSameRowsFormOneSequence) {
  addCue("Q1", "F", {"Front"});
  addCue("Q2", "F", {"Front"}, "Q1");
  formSequences([] {
    aAud[1].sLogicalDev[1] = "Rear";
    aAud[2].sLogicalDev[1] = "Rear";
  });
  EXPECT_TRUE(aAud[itemOfCue(1)].bGapless);
  EXPECT_TRUE(aAud[itemOfCue(2)].bGapless);
  EXPECT_EQ(aAud[itemOfCue(1)].nNextGaplessAudPtr, itemOfCue(2));
}

TEST_F(GaplessRules, APlaylistIsGaplessUnlessItsOptionsOrItemsSayOtherwise) {
  const struct {
    const char* sWhy;
    std::function<void()> fnAdjust;
    bool bGapless;
  } cases[] = {
      {"three whole files", {}, true},
      {"random", [] { aSub[1].bPLRandom = true; }, false},
      {"repeat", [] { aSub[1].bVideoRepeat = true; }, false},
      {"a transition time", [] { aAud[2].nTransTime = 100; }, false},
      {"another relative level", [] { aAud[3].fRelLevel = 50.0f; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhy);
    reset();
    addCue("Q1", "P", {"Front", "Front", "Front"});
    formSequences(c.fnAdjust);
    EXPECT_EQ(aSub[1].bGapless, c.bGapless);
    for (int k = 1; k <= 3; k++) EXPECT_EQ(aAud[k].bGapless, c.bGapless) << k;
    if (c.bGapless) {
      EXPECT_EQ(aAud[1].nNextGaplessAudPtr, aAud[1].nNextPlayIndex);
      EXPECT_EQ(aAud[3].nNextGaplessAudPtr, -1);
    }
  }
  reset();
  addCue("Q1", "P", {"Front"});
  formSequences();
  EXPECT_FALSE(aSub[1].bGapless) << "one file";
}

// The end sync moves the sequence on to the next item and marks the one
// that ended; with no next item it still marks the end; while everything
// stops it does nothing.
TEST_F(GaplessRules, TheEndSyncMarksTheItemThatEnded) {
  addCue("Q1", "P", {"Front", "Front"});
  formSequences();
  ASSERT_TRUE(aAud[1].bGapless);
  const int r = aAud[1].nGaplessSeqPtr;
  void* pSeq = reinterpret_cast<void*>(static_cast<intptr_t>(r));
  gaGaplessSeq[r].nCurrAudPtr = 2;  // the last item, nothing after it
  gbStoppingEverything = true;
  PlayEndSyncProcGapless(0, 0, 0, pSeq);
  EXPECT_FALSE(aAud[2].bGaplessEndSyncOccurred);
  gbStoppingEverything = false;
  PlayEndSyncProcGapless(0, 0, 0, pSeq);
  EXPECT_TRUE(aAud[2].bGaplessEndSyncOccurred);
  EXPECT_EQ(gaGaplessSeq[r].nCurrAudPtr, 2);
}

// A rebuild (the editor closing) leaves an unchanged gapless playlist in its
// sequence: its items are not marked changed, so they stay open, and no
// record is added; a playlist that changed gets its sequence rebuilt.
TEST_F(GaplessRules, ARebuildKeepsAnUnchangedPlaylistInItsSequence) {
  addCue("Q1", "P", {"Front", "Front", "Front"});
  formSequences();
  ASSERT_TRUE(aSub[1].bGapless);
  const int r = aSub[1].nGaplessSeqPtr;
  const int nRecords = gnGaplessSeqCount;
  // The list is loaded, its files open.
  aCue[1].nCueState = aSub[1].nSubState = JIX_CUE_STATE_READY;
  for (int k = 1; k <= 3; k++) {
    aAud[k].nAudState = JIX_CUE_STATE_READY;
    aAud[k].nFileState = 1;
  }
  setGaplessInfo();
  EXPECT_TRUE(aSub[1].bGapless);
  EXPECT_EQ(aSub[1].nGaplessSeqPtr, r);
  EXPECT_EQ(gnGaplessSeqCount, nRecords);
  for (int k = 1; k <= 3; k++) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(aAud[k].bGapless);
    EXPECT_EQ(aAud[k].nGaplessSeqPtr, r);
    EXPECT_EQ(aAud[k].nNextGaplessAudPtr, aAud[k].nNextPlayIndex);
    EXPECT_FALSE(aAud[k].bGaplessChanged);
    EXPECT_EQ(aAud[k].nFileState, 1) << "the loaded list was closed";
  }

  aSub[1].bPLRandom = true;
  setGaplessInfo();
  EXPECT_FALSE(aSub[1].bGapless);
  EXPECT_EQ(aSub[1].nGaplessSeqPtr, -1);
  for (int k = 1; k <= 3; k++) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(aAud[k].bGapless);
    EXPECT_EQ(aAud[k].nNextGaplessAudPtr, -1);
    EXPECT_TRUE(aAud[k].bGaplessChanged);
  }
  aSub[1].bPLRandom = false;
  setGaplessInfo();
  EXPECT_TRUE(aSub[1].bGapless);
  EXPECT_NE(aSub[1].nGaplessSeqPtr, r);
  EXPECT_EQ(aAud[1].nGaplessSeqPtr, aSub[1].nGaplessSeqPtr);
  EXPECT_TRUE(aAud[1].bGaplessChanged);
}

// A list's first file removed (as the editor's Remove does): the other
// files keep the marks they had, yet the list's sequence now starts with
// the file that plays first; its streams are made when that file opens.
TEST_F(GaplessRules, AListWhoseFirstFileIsRemovedStartsItsSequenceWithTheNextOne) {
  const struct {
    const char* sWhy;
    const char* sType;
    std::function<void()> fnAdjust;
  } cases[] = {
      {"a playlist", "P", {}},
      {"a slide show of videos",
       "A",
       [] {
         for (int k = 1; k <= 3; k++) {
           aAud[k].nFileFormat = 3;
           aAud[k].nTransType = 1;
           aAud[k].nTransTime = 500;
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhy);
    reset();
    addCue("Q1", c.sType, {"Front", "Front", "Front"});
    formSequences(c.fnAdjust);
    ASSERT_TRUE(aSub[1].bGapless);
    ASSERT_EQ(gaGaplessSeq[aSub[1].nGaplessSeqPtr].nFirstAudPtr, 1);

    aAud[1].bExists = false;
    aSub[1].nFirstAudIndex = 2;
    aAud[2].nPrevAudIndex = -1;
    setDerivedSubFields(1, true);
    generatePlayOrder(1, true);
    setGaplessInfo();
    ASSERT_TRUE(aSub[1].bGapless);
    const tyGaplessSeq& g = gaGaplessSeq[aSub[1].nGaplessSeqPtr];
    EXPECT_EQ(g.nFirstAudPtr, 2);
    EXPECT_EQ(g.nLastAudPtr, 3);
    for (int k = 2; k <= 3; k++) EXPECT_EQ(aAud[k].nGaplessSeqPtr, aSub[1].nGaplessSeqPtr) << k;
  }
}

// A slide show of videos, the first cross-fading into the next, keeps its
// sequence record through a rebuild, its loaded sub-cue left as it was.
TEST_F(GaplessRules, ARebuildKeepsAnUnchangedSlideShowInItsSequence) {
  addCue("Q1", "A", {"", ""});
  formSequences([] {
    for (int k = 1; k <= 2; k++) aAud[k].nFileFormat = 3;
    aAud[1].nTransType = 1;
    aAud[1].nTransTime = 500;
  });
  ASSERT_TRUE(aSub[1].bGapless);
  const int r = aSub[1].nGaplessSeqPtr;
  const int nRecords = gnGaplessSeqCount;
  aCue[1].nCueState = aSub[1].nSubState = JIX_CUE_STATE_READY;
  for (int k = 1; k <= 2; k++) aAud[k].nAudState = JIX_CUE_STATE_READY;
  setGaplessInfo();
  EXPECT_EQ(aSub[1].nGaplessSeqPtr, r);
  EXPECT_EQ(gnGaplessSeqCount, nRecords);
  for (int k = 1; k <= 2; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(aAud[k].nGaplessSeqPtr, r);
    EXPECT_FALSE(aAud[k].bGaplessChanged);
  }
}

}  // namespace
