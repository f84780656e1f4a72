// A cue's sub-cues numbered again, and the relink's references of the level
// changes and stop/fade/release rows: every record comes out as a walk of
// every row of the production, written here for each, gives it, on rows that
// aim into the cue numbered and elsewhere, at sub-cues that share a
// reference number under other labels, at sub-cues that no longer exist,
// and with numbers that were wrong before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "playback/Threads.h"

using namespace modeltest;

namespace {

class SubNumbers : public ModelTest {
protected:
  // Q1 holds a file sub-cue with two items and two memos, numbered wrongly;
  // Q2 and a case-only twin q1 hold memos that share the reference number
  // of Q1's second sub-cue; Q4 holds level changes and Q5 a stop/fade/release
  // sub-cue whose rows aim at each of them, with wrong numbers, and at a
  // sub-cue that no longer exists; a level change that no longer exists
  // keeps its wrong number.
  void SetUp() override {
    ModelTest::SetUp();
    q1_ = addCue("Q1");
    const int f = addSub(q1_, "F");
    addAud(f);
    addAud(f);
    const int m2 = addSub(q1_, "N"), m3 = addSub(q1_, "N");
    const int q2 = addCue("Q2"), twin = addCue("q1");
    const int o2 = addSub(q2, "N"), o3 = addSub(twin, "N");
    aSub[o2].nSubRef = aSub[m2].nSubRef;
    aSub[o3].nSubRef = aSub[m2].nSubRef;
    const int gone = addSub(q2, "N");
    aSub[gone].bExists = false;
    const int q4 = addCue("Q4");
    struct tyAim {
      std::string sCue;
      int nSubRef;
    };
    const std::vector<tyAim> aAims = {{"Q1", aSub[m2].nSubRef}, {"Q2", aSub[m2].nSubRef}, {"q1", aSub[m2].nSubRef},
                                      {"Q1", aSub[m3].nSubRef}, {"Q1", aSub[f].nSubRef},  {"Q2", aSub[gone].nSubRef},
                                      {"Q1", -1}};
    for (const tyAim& a : aAims) {
      tySub& l = aSub[addSub(q4, "L")];
      l.sLCCue = a.sCue;
      l.nLCSubRef = a.nSubRef;
      l.nLCSubNo = 9;
    }
    tySub& l = aSub[addSub(q4, "L")];
    l.sLCCue = "Q1";
    l.nLCSubRef = aSub[m3].nSubRef;
    l.nLCSubNo = 9;
    l.bExists = false;
    tySub& s = aSub[addSub(addCue("Q5"), "S")];
    for (int r = 0; r < 5; r++) {
      const tyAim& a = aAims[static_cast<size_t>(r + 1)];
      s.nSFRCueType[static_cast<size_t>(r)] = 12;
      s.sSFRCue[static_cast<size_t>(r)] = a.sCue;
      s.nSFRSubRef[static_cast<size_t>(r)] = a.nSubRef;
      s.nSFRSubNo[static_cast<size_t>(r)] = 9;
    }
    s.nSFRSubRef[4] = -1;
    // The numbers of Q1's sub-cues and items, wrong.
    int n = 5;
    for (int j = aCue[q1_].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      aSub[j].nSubNo = n++;
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].nSubNo = 7;
    }
  }
  int q1_ = 0;
};

struct tyRecords {
  std::vector<tySub> subs;
  std::vector<tyAud> auds;
  bool bChanged = false;
  static tyRecords take() {
    tyRecords r;
    for (int j = 0; j <= gnLastSub; j++) r.subs.push_back(aSub[j]);
    for (int k = 0; k <= gnLastAud; k++) r.auds.push_back(aAud[k]);
    return r;
  }
};

// The first existing sub-cue with the label and reference number, by a walk.
int firstSubOf(const std::vector<tySub>& subs, const std::string& sCue, int nSubRef) {
  for (size_t j = 1; j < subs.size(); j++)
    if (subs[j].bExists && subs[j].nSubRef == nSubRef && subs[j].sCue == sCue) return static_cast<int>(j);
  return -1;
}

// Cue c's sub-cues (and, unless nFlag is 1, their items) numbered from 1,
// then every existing row of the production given its target's number, as a
// walk of every sub-cue gives it; whether any number changed.
tyRecords numberedByAWalk(int c, int nFlag) {
  tyRecords r = tyRecords::take();
  const auto setNo = [&r](int& nNo, int nNew) {
    if (nNo != nNew) r.bChanged = true;
    nNo = nNew;
  };
  int n = 0;
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    setNo(r.subs[static_cast<size_t>(j)].nSubNo, ++n);
    if (nFlag != 1 && aSub[j].bSubTypeHasAuds)
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) setNo(r.auds[static_cast<size_t>(k)].nSubNo, n);
  }
  for (tySub& s : r.subs) {
    if (!s.bExists) continue;
    if (s.bSubTypeL && s.nLCSubRef != -1) {
      const int t = firstSubOf(r.subs, s.sLCCue, s.nLCSubRef);
      if (t > 0) setNo(s.nLCSubNo, r.subs[static_cast<size_t>(t)].nSubNo);
    }
    if (s.bSubTypeS)
      for (size_t row = 0; row < 5; row++) {
        if (s.nSFRSubRef[row] == -1) continue;
        const int t = firstSubOf(r.subs, s.sSFRCue[row], s.nSFRSubRef[row]);
        if (t > 0) setNo(s.nSFRSubNo[row], r.subs[static_cast<size_t>(t)].nSubNo);
      }
  }
  return r;
}

template <class T>
void expectSameRecords(const char* sKind, const std::vector<T>& a, const std::vector<T>& b) {
  ASSERT_EQ(a.size(), b.size()) << sKind;
  for (size_t i = 0; i < a.size(); i++) EXPECT_TRUE(a[i] == b[i]) << sKind << " " << i << " differs";
}

}  // namespace

// Numbered with and without the items, then numbered again with nothing
// left to change: every record, and whether a number changed, as the walk
// gives them.
TEST_F(SubNumbers, ACueNumberedAgainNumbersEveryRowAsAWalkOfEveryRowDoes) {
  for (int nFlag : {1, 0, 0}) {
    SCOPED_TRACE("flag " + std::to_string(nFlag));
    const tyRecords expected = numberedByAWalk(q1_, nFlag);
    const bool bChanged = renumberSubNos(q1_, nFlag);
    EXPECT_EQ(bChanged, expected.bChanged);
    const tyRecords got = tyRecords::take();
    expectSameRecords("sub-cue", got.subs, expected.subs);
    expectSameRecords("item", got.auds, expected.auds);
  }
  EXPECT_FALSE(renumberSubNos(q1_, 0)) << "nothing is left to number";
}

// The relink's references of every level change and stop/fade/release row
// as a walk finds their targets: the first existing sub-cue with the row's
// label and reference number for a level change, with its cue and first
// item; the first cue of the label for a row, and in its chain the sub-cue
// of the row's reference number where the row has a sub-cue number.
TEST_F(SubNumbers, TheRelinkAimsEveryRowAtTheSubCueAWalkFinds) {
  renumberSubNos(q1_, 0);
  setCuePtrs(0);
  const tyRecords r = tyRecords::take();
  int nRows = 0;
  for (int j = 1; j <= gnLastSub; j++) {
    const tySub& s = aSub[j];
    if (!s.bExists) continue;
    SCOPED_TRACE("sub-cue " + std::to_string(j));
    if (s.bSubTypeL) {
      nRows++;
      const int t = firstSubOf(r.subs, s.sLCCue, s.nLCSubRef);
      EXPECT_EQ(s.nLCSubPtr, t);
      EXPECT_EQ(s.nLCCuePtr, t > 0 ? aSub[t].nCueIndex : -1);
      EXPECT_EQ(s.nLCAudPtr, t > 0 ? aSub[t].nFirstAudIndex : -1);
    }
    if (s.bSubTypeS)
      for (int row = 0; row < 5; row++) {
        nRows++;
        const size_t ur = static_cast<size_t>(row);
        int c = -1;
        for (int i = 1; i <= gnLastCue && c < 0; i++)
          if (aCue[i].sCue == s.sSFRCue[ur]) c = i;
        EXPECT_EQ(s.nSFRCuePtr[ur], c) << "row " << row;
        int t = -1;
        if (c > 0 && s.nSFRSubNo[ur] > 0)
          for (int k = aCue[c].nFirstSubIndex; k > 0 && t < 0; k = aSub[k].nNextSubIndex)
            if (aSub[k].nSubRef == s.nSFRSubRef[ur]) t = k;
        EXPECT_EQ(s.nSFRSubPtr[ur], t) << "row " << row;
      }
  }
  EXPECT_EQ(nRows, 7 + 5);
  EXPECT_GT(aSub[aCue[q1_].nFirstSubIndex].nFirstAudIndex, 0);
}
