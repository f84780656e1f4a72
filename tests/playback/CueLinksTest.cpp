// Record links and cue references: chains, back links, reference numbers and
// the auto-start, level-change and stop/fade/release targets, rebuilt from
// the labels and numbers a production file stores.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/CueCommon.h"
#include "playback/Threads.h"

namespace {

// Row kinds held in nSFRCueType. A prev row has its cue found and written in by the rebuild, a sel
// row names its cue in sSFRCue, and an all row ends up with no cue index.
constexpr int kSFRAll = 1, kSFRPrev = 11, kSFRSel = 12;

// Records as the production file gives them: labels, numbers and types, with
// chains and back links that the rebuild has to make.
class CueLinks : public ::testing::Test {
protected:
  void SetUp() override {
    reset(aCue, aSub, aAud);
    reset(a2ndCue, a2ndSub, a2ndAud);
    // Index 0 means no records, as the add helpers count up before they write. The counter
    // gnLastSubRef is not reset here, so reference numbers can run on from one test to the next:
    // compare them with the counter or with each other, not with fixed values.
    gnLastCue = gnLastSub = gnLastAud = 0;
    gn2ndLastCue = gn2ndLastSub = gn2ndLastAud = 0;
    grProd = tyProd{};
  }
  // The records are globals of the whole test program, so they are cleared again for whatever test
  // runs next.
  void TearDown() override { SetUp(); }

  static void reset(JixChunkedArray<tyCue>& c, JixChunkedArray<tySub>& s, JixChunkedArray<tyAud>& a) {
    c.ensureSize(40);
    s.ensureSize(40);
    a.ensureSize(40);
    // The loops run to size() and not to 40, so an array that is already larger is cleared to its
    // end too.
    for (int i = 0; i < c.size(); i++) c[i] = tyCue{};
    for (int i = 0; i < s.size(); i++) s[i] = tySub{};
    for (int i = 0; i < a.size(); i++) a[i] = tyAud{};
  }

  static int addCue(const std::string& label, bool enabled = true) {
    // The first record gets index 1 and slot 0 stays unused. Some tests rely on this and write the
    // index of Q1 as a plain 1.
    const int i = ++gnLastCue;
    aCue[i].sCue = label;
    aCue[i].bCueCurrentlyEnabled = enabled;
    return i;
  }
  // Sub-cue number subNo of the cue labelled cue; its links are left wrong.
  static int addSub(const std::string& cue, int subNo, const std::string& type) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sCue = cue;
    s.nSubNo = subNo;
    s.sSubType = type;
    // Index 33 is beyond the records that these tests add, and a next link of 1 makes the first
    // sub-cue follow itself. A full rebuild that kept either value would show up as a wrong owner
    // or an endless chain.
    s.nCueIndex = 33;
    s.nNextSubIndex = 1;
    return j;
  }
  static int addAud(int sub) {
    const int k = ++gnLastAud;
    // The owner is stored by label and number as they stand at this call, while nSubIndex is set
    // wrong below. The rebuild therefore has to find the sub-cue from these two fields, and a
    // later change to the sub-cue is not carried over.
    aAud[k].sCue = aSub[sub].sCue;
    aAud[k].nSubNo = aSub[sub].nSubNo;
    aAud[k].nSubIndex = 34;
    aAud[k].nNextAudIndex = 1;
    return k;
  }

  static std::vector<int> subChain(int cue) {
    std::vector<int> v;
    // A chain ends at an index of 0 or less. The size check stops a chain that loops after 41
    // entries, so a bad link fails the comparison and does not hang the test.
    for (int j = aCue[cue].nFirstSubIndex; j > 0 && v.size() <= 40; j = aSub[j].nNextSubIndex) v.push_back(j);
    return v;
  }
  static std::vector<int> audChain(int sub) {
    std::vector<int> v;
    for (int k = aSub[sub].nFirstAudIndex; k > 0 && v.size() <= 40; k = aAud[k].nNextAudIndex) v.push_back(k);
    return v;
  }
};

TEST_F(CueLinks, FullRebuildChainsEveryRecordToTheOwnerItsLabelsName) {
  const int q1 = addCue("Q1"), q2 = addCue("Q2"), q3 = addCue("Q3");
  // Sub-cues of different cues are mixed in the array, so neighbours in it are not neighbours on a
  // chain. Here f is 1, l is 2 and a is 3, and the chain of Q1 has to come out as 1, 3.
  const int f = addSub("Q1", 1, "F");
  const int l = addSub("Q2", 1, "L");
  const int a = addSub("Q1", 2, "A");
  const int orphan = addSub("QX", 1, "N");
  const int p = addSub("Q3", 1, "P");
  const int gone = addSub("Q3", 2, "E");
  // Its label still names Q3, so the flag alone has to keep it off that chain.
  aSub[gone].bExists = false;
  const int p2 = addAud(p);
  const int f1 = addAud(f);
  const int a1 = addAud(a);
  const int f2 = addAud(f);
  const int p1 = addAud(p);  // after p2 in the array: second on the chain
  const int stray = addAud(f);
  aAud[stray].nSubNo = 9;  // of a sub-cue Q1 does not have

  // The argument 1 builds the chains anew from labels and numbers. With 0, as in the tests further
  // down, chains that are already there are kept.
  EXPECT_EQ(setCuePtrs(1), 0);

  EXPECT_EQ(subChain(q1), (std::vector<int>{f, a}));
  EXPECT_EQ(subChain(q2), (std::vector<int>{l}));
  EXPECT_EQ(subChain(q3), (std::vector<int>{p}));
  for (int cue : {q1, q2, q3}) {
    // The first record of a chain must have -1 as its previous link. After the loop prev holds the
    // last record, whose next link must be -1 in turn.
    int prev = -1;
    for (int j : subChain(cue)) {
      EXPECT_EQ(aSub[j].nCueIndex, cue) << j;
      EXPECT_EQ(aSub[j].nPrevSubIndex, prev) << j;
      prev = j;
    }
    EXPECT_EQ(aSub[prev].nNextSubIndex, -1);
  }
  EXPECT_EQ(audChain(f), (std::vector<int>{f1, f2}));
  EXPECT_EQ(audChain(a), (std::vector<int>{a1}));
  EXPECT_EQ(audChain(p), (std::vector<int>{p2, p1}));
  EXPECT_EQ(audChain(l), std::vector<int>{});
  // The sub-cue l is left out because its chain is empty: prev would still be -1 when it is used
  // as an index after the inner loop.
  for (int sub : {f, a, p}) {
    int prev = -1;
    for (int k : audChain(sub)) {
      EXPECT_EQ(aAud[k].nSubIndex, sub) << k;
      EXPECT_EQ(aAud[k].nCueIndex, aSub[sub].nCueIndex) << k;
      EXPECT_EQ(aAud[k].nPrevAudIndex, prev) << k;
      prev = k;
    }
    EXPECT_EQ(aAud[prev].nNextAudIndex, -1);
  }
  // A sub-cue whose label names no cue, and a removed one, are on no chain;
  // the one of no cue and an item of no sub-cue link to nothing.
  for (int cue : {q1, q2, q3}) {
    for (int j : subChain(cue)) {
      EXPECT_NE(j, orphan);
      EXPECT_NE(j, gone);
    }
  }
  EXPECT_EQ(aSub[orphan].nCueIndex, -1);
  EXPECT_EQ(aSub[orphan].nPrevSubIndex, -1);
  EXPECT_EQ(aSub[orphan].nNextSubIndex, -1);
  EXPECT_EQ(aAud[stray].nCueIndex, -1);
  EXPECT_EQ(aAud[stray].nSubIndex, -1);
  EXPECT_EQ(aAud[stray].nPrevAudIndex, -1);
  EXPECT_EQ(aAud[stray].nNextAudIndex, -1);

  // Reference numbers for every existing sub-cue, all different.
  std::set<int> refs;
  // The orphan belongs in this list: a sub-cue gets a reference number because it exists, not
  // because it is on a chain.
  for (int j : {f, l, a, orphan, p}) {
    EXPECT_GT(aSub[j].nSubRef, 0) << j;
    EXPECT_TRUE(refs.insert(aSub[j].nSubRef).second) << j;
    EXPECT_LE(aSub[j].nSubRef, gnLastSubRef);
  }
  EXPECT_EQ(aSub[gone].nSubRef, -1);

  // Derived from the chains: the cue's type flags, the items' copies, labels.
  EXPECT_TRUE(aCue[q1].bSubTypeF && aCue[q1].bSubTypeA && !aCue[q1].bSubTypeP);
  EXPECT_TRUE(aAud[f1].bAudTypeF && aAud[f1].bAudTypeAorF && aAud[f1].bAudTypeForP && !aAud[f1].bAudTypeA);
  EXPECT_TRUE(aAud[a1].bAudTypeA && aAud[a1].bAudTypeAorP);
  EXPECT_TRUE(aAud[p1].bAudTypeP);
  // A label shows only the numbers needed to tell records apart. Q1 has two sub-cues, so they read
  // Q1<1> and Q1<2>, while Q2 has one and stays bare. The second of two items of Q1<1> reads
  // Q1<1.2>. Q3 has one existing sub-cue with two items, so its first item reads Q3<.1>.
  EXPECT_EQ(aSub[f].sSubLabel, "Q1<1>");
  EXPECT_EQ(aSub[a].sSubLabel, "Q1<2>");
  EXPECT_EQ(aSub[l].sSubLabel, "Q2");
  EXPECT_EQ(aAud[f2].sAudLabel, "Q1<1.2>");
  EXPECT_EQ(aAud[a1].sAudLabel, "Q1<2>");
  EXPECT_EQ(aAud[p2].sAudLabel, "Q3<.1>");
}

TEST_F(CueLinks, TwoCuesWithOneLabelKeepEachRecordOnOneChain) {
  const int first = addCue("Q1");
  // The earlier cue in the array wins the label, both for the chain and for the auto-start. If
  // both cues took the sub-cues, the twin's chain would hold records whose nCueIndex names the
  // other cue.
  const int twin = addCue("Q1");
  const int auto1 = addCue("Q3");
  aCue[auto1].sAutoActCue = "Q1";
  const int s1 = addSub("Q1", 1, "F");
  const int s2 = addSub("Q1", 2, "N");
  setCuePtrs(1);
  EXPECT_EQ(subChain(first), (std::vector<int>{s1, s2}));
  EXPECT_EQ(subChain(twin), std::vector<int>{});
  EXPECT_EQ(aSub[s2].nCueIndex, first);
  EXPECT_EQ(aCue[auto1].nAutoActCuePtr, first);
}

TEST_F(CueLinks, AutoStartsResolveByLabelOrToTheNearestEarlierEnabledCue) {
  const int q1 = addCue("Q1");
  const int q2 = addCue("Q2");
  aCue[q2].sAutoActCue = "q1";  // labels compare exactly
  const int q3 = addCue("Q3");
  aCue[q3].sAutoActCue = "Q1";
  const int off = addCue("Q4", false);
  aCue[off].sAutoActCue = "";
  const int prev = addCue("Q5");
  // With this type the label is a result and not an input. The search goes back from Q5, passes
  // Q4, which is disabled, stops at Q3 and writes that label over the stale one.
  aCue[prev].nAutoActCueSelType = 1;
  aCue[prev].sAutoActCue = "stale";
  aCue[q1].nAutoActCueSelType = 1;  // the first cue has no previous cue
  aCue[q1].sAutoActCue = "kept";
  // An index left from before has to be cleared to -1 when no cue is found, although the label is
  // kept.
  aCue[q1].nAutoActCuePtr = 4;

  setCuePtrs(1);
  EXPECT_EQ(aCue[q2].nAutoActCuePtr, -1);
  EXPECT_EQ(aCue[q3].nAutoActCuePtr, q1);
  EXPECT_EQ(aCue[off].nAutoActCuePtr, -1);
  EXPECT_EQ(aCue[prev].nAutoActCuePtr, q3) << "the disabled cue between is passed over";
  EXPECT_EQ(aCue[prev].sAutoActCue, "Q3");
  EXPECT_EQ(aCue[q1].nAutoActCuePtr, -1);
  EXPECT_EQ(aCue[q1].sAutoActCue, "kept");

  // "prev" follows the enabled state on the next call.
  aCue[off].bCueCurrentlyEnabled = true;
  // This works on the one cue without a rebuild, and has to move both the index and the label from
  // Q3 to Q4.
  setCuePtrForAutoStartPrevCueType(prev);
  EXPECT_EQ(aCue[prev].nAutoActCuePtr, off);
  EXPECT_EQ(aCue[prev].sAutoActCue, "Q4");
}

TEST_F(CueLinks, StopFadeReleaseRowsResolveTheirCueAndSubCue) {
  const int q1 = addCue("Q1");
  addSub("Q1", 1, "F");
  addCue("Q2", false);
  addSub("Q2", 1, "E");  // a memo, but the cue is disabled
  const int q3 = addCue("Q3");
  int no = 0;
  for (const char* t : {"G", "J", "L", "N", "Q", "R", "S", "T"}) addSub("Q3", ++no, t);
  addCue("Q4");
  const int s = addSub("Q4", 1, "S");
  tySub& r = aSub[s];
  // The number, reference and label set for this row are leftovers. The cue found replaces them,
  // and the row then means that whole cue, so its sub-cue fields go to -1.
  r.nSFRCueType[0] = kSFRPrev;
  r.nSFRSubNo[0] = 2;
  r.nSFRSubRef[0] = 999;
  r.sSFRCue[0] = "old";
  r.nSFRCueType[1] = kSFRSel;
  r.sSFRCue[1] = "Q3";
  r.nSFRSubNo[1] = 2;
  r.nSFRCueType[2] = kSFRAll;
  r.sSFRCue[2] = "Q1";
  // The index 7 must be cleared even though the row also carries a label that names an existing
  // cue.
  r.nSFRCuePtr[2] = 7;
  r.nSFRCueType[3] = kSFRSel;
  r.sSFRCue[3] = "Q1";  // the whole cue
  r.nSFRSubPtr[3] = 5;
  // A "prev" row with nothing before it keeps its fields.
  const int first = addSub("Q1", 2, "S");
  aSub[first].nSFRCueType[0] = kSFRPrev;
  aSub[first].sSFRCue[0] = "Q9";
  aSub[first].nSFRSubNo[0] = 3;

  setCuePtrs(1);
  const std::vector<int> q3subs = subChain(q3);
  // The checks below index into this list, so the test stops here if the chain is short.
  ASSERT_EQ(q3subs.size(), 8u);
  const tySub& got = aSub[s];
  // Q3 holds only sub-cues with nothing to stop, Q2 is disabled: Q1.
  EXPECT_EQ(got.nSFRCuePtr[0], q1);
  EXPECT_EQ(got.sSFRCue[0], "Q1");
  EXPECT_EQ(got.nSFRSubNo[0], -1);
  EXPECT_EQ(got.nSFRSubPtr[0], -1);
  EXPECT_EQ(got.nSFRSubRef[0], -1);
  EXPECT_EQ(got.nSFRCuePtr[1], q3);
  // A sel row takes the sub-cue it names whatever its type. Number 2 of Q3 is the J, at position 1
  // of the list, although the search for the prev row passes over that whole cue.
  EXPECT_EQ(got.nSFRSubPtr[1], q3subs[1]);
  EXPECT_EQ(got.nSFRSubRef[1], aSub[q3subs[1]].nSubRef);
  EXPECT_EQ(got.nSFRCuePtr[2], -1) << "kinds that choose their cues at run time name none";
  EXPECT_EQ(got.nSFRCuePtr[3], q1);
  EXPECT_EQ(got.nSFRSubPtr[3], -1);
  EXPECT_EQ(got.nSFRSubRef[3], -1);
  EXPECT_EQ(aSub[first].nSFRCuePtr[0], -1);
  EXPECT_EQ(aSub[first].sSFRCue[0], "Q9");
  EXPECT_EQ(aSub[first].nSFRSubNo[0], 3);
}

TEST_F(CueLinks, LevelChangeWithoutASubCueNumberTargetsTheFirstAudioOrVideoSubCue) {
  addCue("Q1");
  addSub("Q1", 1, "N");
  addSub("Q1", 2, "P");
  // The search passes number 1, an N, and number 2, a P, and ends at 3, so the A at number 4 is
  // not reached.
  const int f = addSub("Q1", 3, "F");
  addSub("Q1", 4, "A");
  const int item = addAud(f);
  addCue("Q2");
  addSub("Q2", 1, "N");
  addCue("Q3");
  const int l = addSub("Q3", 1, "L");
  aSub[l].sLCCue = "Q1";
  const int none = addSub("Q3", 2, "L");
  aSub[none].sLCCue = "Q2";
  // Q2 exists but has only an N. The three leftover indexes must become -1, or the level change
  // would go on acting on unrelated records.
  aSub[none].nLCCuePtr = aSub[none].nLCSubPtr = aSub[none].nLCAudPtr = 3;

  setCuePtrs(1);
  // The choice is written back as a number and a reference number, not only as an index.
  EXPECT_EQ(aSub[l].nLCSubNo, 3);
  EXPECT_EQ(aSub[l].nLCSubRef, aSub[f].nSubRef);
  EXPECT_EQ(aSub[l].nLCCuePtr, 1);
  EXPECT_EQ(aSub[l].nLCSubPtr, f);
  EXPECT_EQ(aSub[l].nLCAudPtr, item);
  EXPECT_EQ(aSub[none].nLCSubNo, -1);
  EXPECT_EQ(aSub[none].nLCSubRef, -1);
  EXPECT_EQ(aSub[none].nLCCuePtr, -1);
  EXPECT_EQ(aSub[none].nLCSubPtr, -1);
  EXPECT_EQ(aSub[none].nLCAudPtr, -1);
}

// Two cues' sub-cues that carry one reference number, as records merged
// from two files can: each level change follows the one of the cue it
// names, and a level change naming a cue that has none with the number
// follows nothing.
TEST_F(CueLinks, LevelChangesTellSubCuesThatShareAReferenceNumberApartByTheirCue) {
  addCue("Q1");
  const int f1 = addSub("Q1", 1, "F");
  const int item1 = addAud(f1);
  addCue("Q2");
  addSub("Q2", 1, "N");
  const int f2 = addSub("Q2", 2, "F");
  const int item2 = addAud(f2);
  // The shared number is set by hand and the counter is raised to match it. The counter must not
  // be below a number in use, or the rebuild could hand out 5 once more.
  aSub[f1].nSubRef = aSub[f2].nSubRef = 5;
  gnLastSubRef = 5;
  addCue("Q3");
  struct tyCase {
    const char* sTarget;
    // Q3 exists but none of its sub-cues has the number 5, and Q9 names no cue at all. Both must
    // end with three times -1 and not fall back on a sub-cue of another cue.
    int nSubPtr, nCuePtr, nAudPtr;
  } const aCases[] = {{"Q2", f2, 2, item2}, {"Q1", f1, 1, item1}, {"Q3", -1, -1, -1}, {"Q9", -1, -1, -1}};
  std::vector<int> aLevels;
  for (const tyCase& c : aCases) {
    const int l = addSub("Q3", static_cast<int>(aLevels.size()) + 1, "L");
    aSub[l].sLCCue = c.sTarget;
    aSub[l].nLCSubRef = 5;
    aLevels.push_back(l);
  }
  setCuePtrs(1);
  for (size_t i = 0; i < aLevels.size(); i++) {
    const tyCase& c = aCases[i];
    const tySub& l = aSub[aLevels[i]];
    SCOPED_TRACE(std::string("level change of ") + c.sTarget);
    EXPECT_EQ(l.nLCSubPtr, c.nSubPtr);
    EXPECT_EQ(l.nLCCuePtr, c.nCuePtr);
    EXPECT_EQ(l.nLCAudPtr, c.nAudPtr);
  }
}

TEST_F(CueLinks, ReferencesStayOnASubCueMovedWithinItsCue) {
  const int q1 = addCue("Q1");
  const int f = addSub("Q1", 1, "F");
  const int a = addSub("Q1", 2, "A");
  const int item = addAud(a);
  addCue("Q2");
  const int l = addSub("Q2", 1, "L");
  aSub[l].sLCCue = "Q1";
  aSub[l].nLCSubNo = 2;
  const int s = addSub("Q2", 2, "S");
  aSub[s].nSFRCueType[0] = kSFRSel;
  aSub[s].sSFRCue[0] = "Q1";
  aSub[s].nSFRSubNo[0] = 2;
  setCuePtrs(1);
  // The first rebuild turns the stored number 2 into an index. Without that starting point the
  // checks after the move would prove nothing.
  ASSERT_EQ(aSub[l].nLCSubPtr, a);
  ASSERT_EQ(aSub[s].nSFRSubPtr[0], a);
  const int lastRef = gnLastSubRef;

  // The editor moves the video sub-cue in front and renumbers the cue.
  aCue[q1].nFirstSubIndex = a;
  aSub[a].nPrevSubIndex = -1;
  aSub[a].nNextSubIndex = f;
  aSub[f].nPrevSubIndex = a;
  aSub[f].nNextSubIndex = -1;
  // The numbers change places while the level change and the stop row were set up with number 2,
  // which now belongs to f. Both have to stay on a, so the reference number must count for more
  // than the sub-cue number.
  aSub[a].nSubNo = 1;
  aSub[f].nSubNo = 2;
  // With 0 the chain stays a, f, although f comes first in the array.
  setCuePtrs(0);
  EXPECT_EQ(subChain(q1), (std::vector<int>{a, f})) << "the chains the editor keeps stay";
  EXPECT_EQ(aSub[l].nLCSubPtr, a);
  EXPECT_EQ(aSub[l].nLCAudPtr, item);
  EXPECT_EQ(aSub[s].nSFRSubPtr[0], a);
  EXPECT_EQ(gnLastSubRef, lastRef) << "no new numbers for sub-cues that have one";
}

TEST_F(CueLinks, RebuildingAgainChangesNothing) {
  addCue("Q1");
  const int f = addSub("Q1", 1, "F");
  addAud(f);
  addAud(f);
  const int q2 = addCue("Q2");
  aCue[q2].nAutoActCueSelType = 1;
  const int l = addSub("Q2", 1, "L");
  aSub[l].sLCCue = "Q1";
  const int s = addSub("Q2", 2, "S");
  aSub[s].nSFRCueType[0] = kSFRPrev;
  aSub[s].nSFRCueType[1] = kSFRSel;
  aSub[s].sSFRCue[1] = "Q1";
  aSub[s].nSFRSubNo[1] = 1;
  const int m = addSub("Q2", 3, "M");
  aSub[m].aCtrlSend[0].nMidiFileAudPtr = addAud(m);
  aSub[m].aCtrlSend[0].sCMLogicalDev = "Synth";
  setCuePtrs(1);
  // The copies are taken after a call with 0, so the comparison is between two calls of the same
  // kind on records that have settled.
  setCuePtrs(0);
  std::vector<tyCue> cues;
  std::vector<tySub> subs;
  std::vector<tyAud> auds;
  for (int i = 1; i <= gnLastCue; i++) cues.push_back(aCue[i]);
  for (int j = 1; j <= gnLastSub; j++) subs.push_back(aSub[j]);
  for (int k = 1; k <= gnLastAud; k++) auds.push_back(aAud[k]);
  const int lastRef = gnLastSubRef;
  setCuePtrs(0);
  EXPECT_EQ(gnLastSubRef, lastRef);
  // Records count from 1 and the copies from 0, hence the i - 1.
  for (int i = 1; i <= gnLastCue; i++) EXPECT_TRUE(aCue[i] == cues[i - 1]) << "cue " << i;
  for (int j = 1; j <= gnLastSub; j++) EXPECT_TRUE(aSub[j] == subs[j - 1]) << "sub-cue " << j;
  for (int k = 1; k <= gnLastAud; k++) EXPECT_TRUE(aAud[k] == auds[k - 1]) << "item " << k;
  // The first rebuild wrote Q1 into the prev row, and repeated calls must still resolve it to the
  // same cue.
  EXPECT_EQ(aSub[s].nSFRCuePtr[0], 1);
  EXPECT_EQ(aSub[l].nLCSubPtr, f);
}

TEST_F(CueLinks, ItemsCarryTheirPlaylistsDevicesAndTheirControlSendsDevice) {
  addCue("Q1");
  const int p = addSub("Q1", 1, "P");
  for (int d = 0; d < 16; d++) aSub[p].sPLLogicalDev[d] = "Out" + std::to_string(d);
  const int p1 = addAud(p);
  const int p2 = addAud(p);
  aAud[p1].sLogicalDev[3] = "Wrong";
  aAud[p2].nLinkedToAudPtr = p1;
  aAud[p1].nLinkedAudCount = 1;
  aAud[p1].nFirstLinkedAudPtr = p2;
  const int m = addSub("Q1", 2, "M");
  const int midi = addAud(m);
  aSub[m].aCtrlSend[4].nMidiFileAudPtr = midi;
  aSub[m].aCtrlSend[4].sCMLogicalDev = "Synth";
  // A send whose file names the playlist's second item, as a file edited by
  // hand can have it: the send's device is the one that item keeps.
  aSub[m].aCtrlSend[5].nMidiFileAudPtr = p2;
  aSub[m].aCtrlSend[5].sCMLogicalDev = "Synth2";
  // No cue 3 exists here. These leftovers, like the item links above, must be gone after the
  // rebuild.
  aCue[1].nLinkedToCuePtr = 3;
  aCue[1].nLinkedCueCount = 2;

  setCuePtrs(1);
  // For p2 the check starts at slot 1, because its slot 0 holds Synth2 from the control send. The
  // playlist's Out0 has to give way to it.
  for (int k : {p1, p2})
    for (int d = k == p2 ? 1 : 0; d < 16; d++) EXPECT_EQ(aAud[k].sLogicalDev[d], "Out" + std::to_string(d)) << k;
  EXPECT_EQ(aAud[p2].sLogicalDev[0], "Synth2");
  EXPECT_EQ(aAud[midi].sLogicalDev[0], "Synth");
  EXPECT_TRUE(aAud[midi].bAudTypeM);
  // The link sets start afresh; the linked-item pass fills them.
  EXPECT_EQ(aAud[p2].nLinkedToAudPtr, -1);
  EXPECT_EQ(aAud[p1].nLinkedAudCount, 0);
  EXPECT_EQ(aAud[p1].nFirstLinkedAudPtr, -1);
  EXPECT_EQ(aCue[1].nLinkedToCuePtr, -1);
  EXPECT_EQ(aCue[1].nLinkedCueCount, 0);
}

TEST_F(CueLinks, ReferenceNumbersAreNeverGivenTwice) {
  addCue("Q1");
  const int a = addSub("Q1", 1, "F");
  setCuePtrs(1);
  const int first = aSub[a].nSubRef;
  // The sub-cue is removed and another takes its slot afresh.
  aSub[a] = tySub{};
  aSub[a].sCue = "Q1";
  aSub[a].nSubNo = 1;
  aSub[a].sSubType = "N";
  setCuePtrs(1);
  // No record holds the old number any more, so taking the highest number in use plus one could
  // give it out again. A row that still stored that number would then act on a sub-cue it was
  // never meant for.
  EXPECT_GT(aSub[a].nSubRef, first);
}

TEST_F(CueLinks, SecondProductionLinksByLabelAndResolvesCuesOnly) {
  // These helpers fill the second production's arrays and counters. Unlike addSub, they leave the
  // links at their defaults.
  auto cue2 = [](const std::string& label) {
    a2ndCue[++gn2ndLastCue].sCue = label;
    return gn2ndLastCue;
  };
  auto sub2 = [](const std::string& cue, int no, const std::string& type) {
    tySub& s = a2ndSub[++gn2ndLastSub];
    s.sCue = cue;
    s.nSubNo = no;
    s.sSubType = type;
    return gn2ndLastSub;
  };
  const int q1 = cue2("Q1");
  const int f = sub2("Q1", 1, "F");
  const int q2 = cue2("Q2");
  a2ndCue[q2].nAutoActCueSelType = 1;  // read by label in the second production
  a2ndCue[q2].sAutoActCue = "Q1";
  const int s = sub2("Q2", 1, "S");
  a2ndSub[s].nSFRCueType[0] = kSFRSel;
  a2ndSub[s].sSFRCue[0] = "Q1";
  a2ndSub[s].nSFRSubNo[0] = 1;
  a2ndSub[s].nSFRSubPtr[0] = 9;
  // A prev row is still resolved here: the nearest cue before Q2 is Q1.
  a2ndSub[s].nSFRCueType[1] = kSFRPrev;
  const int l = sub2("Q2", 2, "L");
  a2ndSub[l].sLCCue = "Q1";
  addCue("Main");  // the production itself is left alone
  // The main production has no sub-cue 5, so a rebuild that touched it would change this value.
  // That it is still 5 at the end shows that the records were left alone.
  aCue[1].nFirstSubIndex = 5;
  const int refBefore = gnLastSubRef;

  EXPECT_EQ(setCuePtrs2nd(1), 0);
  EXPECT_EQ(a2ndCue[q1].nFirstSubIndex, f);
  EXPECT_EQ(a2ndSub[s].nCueIndex, q2);
  EXPECT_EQ(a2ndCue[q2].nAutoActCuePtr, q1);
  EXPECT_EQ(a2ndSub[s].nSFRCuePtr[0], q1);
  EXPECT_EQ(a2ndSub[s].nSFRSubPtr[0], 9) << "the sub-cue of a row is not resolved for import";
  EXPECT_EQ(a2ndSub[s].nSFRCuePtr[1], q1);
  // No sub-cue number is given, so the first fitting sub-cue of Q1 is taken, as in the main
  // production.
  EXPECT_EQ(a2ndSub[l].nLCSubPtr, f);
  EXPECT_GT(a2ndSub[f].nSubRef, refBefore) << "numbers come from the one counter";
  EXPECT_EQ(a2ndSub[s].sSubLabel, "Q2<1>");
  EXPECT_EQ(aCue[1].nFirstSubIndex, 5);
}

}  // namespace
