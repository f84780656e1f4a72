// A stop row and a level change aimed at one sub-cue of another cue (by its
// number) stay on that sub-cue when the sub-cues of the target cue are
// moved, deleted or brought back by Undo in the editor: the row shows the
// number the sub-cue has now, and in the show it acts on that sub-cue and
// leaves the other one alone, also when the target has come first in its cue
// (the files of sub-cues that start together otherwise play, and stop, as one).
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"

using namespace editortest;

namespace {

constexpr float kTone = 0.5f;

enum class tyAim { StopRow, LevelChange };

// An edit of Q2's sub-cues, made with the editor's own controls.
struct tyEdit {
  const char* sName;
  std::function<void(class EditorSubTarget&)> make;
};

struct tyCase {
  tyAim nAim;
  size_t nEdit;
};

class EditorSubTarget : public EditorShow, public ::testing::WithParamInterface<tyCase> {
public:
  // A click on the node of Q2's sub-cue of that description, then a side button.
  void press(const std::string& sDescr, int nCode) {
    const int j = subOf(sDescr);
    ASSERT_GT(j, 0) << sDescr;
    clickNode(aSub[j].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j);
    side(nCode);
  }
  using EditorShow::undo;

  // The existing sub-cue of that description, 0 none.
  static int subOf(const std::string& sDescr) {
    for (int j = 1; j <= gnLastSub; j++)
      if (aSub[j].bExists && aSub[j].sSubDescr == sDescr) return j;
    return 0;
  }

protected:
  // Q2 plays two long tones, "First" on Front and "Second" on Rear; Q3 aims at Q2's second
  // sub-cue, by a stop row or by a level change to -40 dB.
  void build(tyAim nAim) {
    addOutput("Rear", "3-4");
    q2_ = addCue("Q2");
    aCue[q2_].sDescr = "Two tones";
    for (const char* s : {"First", "Second"}) {
      showtest::tyItemSpec tone{constTone(std::string(s) + ".wav", showtest::framesOf(8000), kTone)};
      tone.sOutput = s == std::string("First") ? "Front" : "Rear";
      aSub[addAudioSub(q2_, tone)].sSubDescr = s;
    }
    q3_ = addCue("Q3");
    aCue[q3_].sDescr = "Aims at Second";
    addAim(nAim, q3_, "Q2", 2);
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();  // the first load's note that it made the device map
  }
  // In cue nCue, the sub-cue "Aims" (j3_): a stop row or a level change to
  // -40 dB aimed at sub-cue nSubNo of cue sTarget.
  void addAim(tyAim nAim, int nCue, const char* sTarget, int nSubNo) {
    if (nAim == tyAim::StopRow) {
      j3_ = addSub(nCue, "S");
      tySub& s = aSub[j3_];
      s.nSFRCueType[0] = 12;  // a chosen cue
      s.nSFRAction[0] = 1;    // stop
      s.sSFRCue[0] = sTarget;
      s.nSFRSubNo[0] = nSubNo;
    } else {
      j3_ = addLevelChange(nCue, sTarget, "-40", 100, 1);
      aSub[j3_].nLCSubNo = nSubNo;
    }
    aSub[j3_].sSubDescr = "Aims";
  }
  // The sub-cue number the aiming row shows, and the sub-cue it resolved to.
  int shownNo(tyAim nAim) const { return nAim == tyAim::StopRow ? aSub[j3_].nSFRSubNo[0] : aSub[j3_].nLCSubNo; }
  int resolved(tyAim nAim) const { return nAim == tyAim::StopRow ? aSub[j3_].nSFRSubPtr[0] : aSub[j3_].nLCSubPtr; }
  int q2_ = 0, q3_ = 0, j3_ = 0;
};

const std::vector<tyEdit>& edits() {
  static const std::vector<tyEdit> a = {
      {"NoEdit", [](EditorSubTarget&) {}},
      {"MoveTheTargetUp", [](EditorSubTarget& t) { t.press("Second", kMoveUp); }},
      {"DeleteTheSubCueBeforeIt", [](EditorSubTarget& t) { t.press("First", kDelete); }},
      {"MoveTheTargetUpAndUndo",
       [](EditorSubTarget& t) {
         t.press("Second", kMoveUp);
         t.undo();
       }},
      {"DeleteTheSubCueBeforeItAndUndo",
       [](EditorSubTarget& t) {
         t.press("First", kDelete);
         t.undo();
       }},
      {"MoveTheOtherUpAfterTheTargetMovedUp",
       [](EditorSubTarget& t) {
         t.press("Second", kMoveUp);
         t.press("First", kMoveUp);
       }},
  };
  return a;
}

TEST_P(EditorSubTarget, TheRowStaysOnItsSubCueAndActsOnIt) {
  const tyAim nAim = GetParam().nAim;
  ASSERT_NO_FATAL_FAILURE(build(nAim));
  ASSERT_NO_FATAL_FAILURE(edits()[GetParam().nEdit].make(*this));
  const int jSecond = subOf("Second"), jFirst = subOf("First");
  ASSERT_GT(jSecond, 0);
  EXPECT_EQ(shownNo(nAim), aSub[jSecond].nSubNo) << "the row shows the target's number";
  EXPECT_EQ(resolved(nAim), jSecond);
  EXPECT_TRUE(sanityCheck()) << "the consistency check passes";

  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  go();  // Q2
  ASSERT_TRUE(reaches(q2_, JIX_CUE_STATE_PLAYING, 1000));
  run(400);  // past the guard against a double Go
  go();      // Q3
  ASSERT_TRUE(reaches(q3_, JIX_CUE_STATE_COMPLETED, 1000)) << aCue[q3_].nCueState;
  run(200);
  const audiotest::tyWav w = heard();
  const int64_t f = frame() - devFrames(40);
  EXPECT_NEAR(w.at(f, 2), nAim == tyAim::StopRow ? 0.0f : kTone * 0.01f, 1e-4) << "Second, on Rear, is acted on";
  EXPECT_EQ(w.at(f, 0), jFirst > 0 ? kTone : 0.0f) << "First, on Front, plays on as it was";
  EXPECT_EQ(takeBoxes(), "");
}

std::vector<tyCase> allCases() {
  std::vector<tyCase> a;
  for (tyAim nAim : {tyAim::StopRow, tyAim::LevelChange})
    for (size_t e = 0; e < edits().size(); e++) a.push_back({nAim, e});
  return a;
}

void PrintTo(const tyCase& c, std::ostream* os) {
  *os << (c.nAim == tyAim::StopRow ? "StopRow" : "LevelChange") << "_" << edits()[c.nEdit].sName;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorSubTarget, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace

namespace {

class EditorSubTargetMerge : public EditorSubTarget {
 protected:
  // Q1 plays the tone "First" and Q2 the tone "Second".
  void addTwoCues() {
    const char* kCues[][3] = {{"Q1", "One", "First"}, {"Q2", "Two", "Second"}};
    for (const auto& c : kCues) {
      const int i = addCue(c[0]);
      aCue[i].sDescr = c[1];
      showtest::tyItemSpec tone{constTone(std::string(c[2]) + ".wav", showtest::framesOf(8000), kTone)};
      aSub[addAudioSub(i, tone)].sSubDescr = c[2];
      q2_ = i;
    }
  }
  // The editor opened, and Q2's sub-cues moved into Q1 with the side button.
  void mergeQ2IntoQ1() {
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();  // the first load's note that it made the device map
    clickNode(aCue[q2_].nNodeKey);
    side(kMoveIntoPreviousCue);
    EXPECT_EQ(takeBoxes(), "");
  }
  // The checks on the merged cues, again after an Undo (Q2 back) and a Redo.
  void throughUndoAndRedo(const std::function<void(const char*, const char*, int)>& expect) {
    expect("merged into Q1", "Q1", 1);
    undo();
    expect("after Undo", "Q2", 2);
    redo();
    expect("after Redo", "Q1", 1);
  }
  static constexpr int kMoveIntoPreviousCue = 7;
};

// A cue whose own stop row or level change aims at one of its sub-cues may
// have its sub-cues moved into the cue before it (the cue itself goes):
// the row moves with them and keeps aiming at its sub-cue, now under the
// earlier cue's label and the number it has there.
TEST_P(EditorSubTargetMerge, ARowAimedWithinItsCueFollowsItsSubCueIntoThePreviousCue) {
  const tyAim nAim = GetParam().nAim;
  addTwoCues();
  addAim(nAim, q2_, "Q2", 1);
  ASSERT_NO_FATAL_FAILURE(mergeQ2IntoQ1());
  // The row aims at Second in the cue that holds both, by Second's number.
  const auto expectAimed = [&](const char* sWhen, const char* sCue, int nCues) {
    const int jSecond = subOf("Second"), jAims = subOf("Aims");
    ASSERT_GT(jSecond, 0) << sWhen;
    ASSERT_GT(jAims, 0) << sWhen;
    ASSERT_EQ(gnLastCue, nCues) << sWhen;
    EXPECT_EQ(aSub[jSecond].sCue, sCue) << sWhen;
    EXPECT_EQ(aSub[jAims].sCue, sCue) << sWhen;
    const std::string sNamed = nAim == tyAim::StopRow ? aSub[jAims].sSFRCue[0] : aSub[jAims].sLCCue;
    EXPECT_EQ(sNamed, sCue) << sWhen << ": the row names the cue its sub-cue is in";
    EXPECT_EQ(shownNo(nAim), aSub[jSecond].nSubNo) << sWhen;
    EXPECT_EQ(resolved(nAim), jSecond) << sWhen;
    EXPECT_TRUE(sanityCheck()) << sWhen << ": the consistency check passes";
  };
  throughUndoAndRedo(expectAimed);
  EXPECT_EQ(takeBoxes(), "");
}

// A stop row and a go-to of the merged cue that name their own cue as a
// whole name the cue that holds them afterwards, not the cue that is gone.
TEST_F(EditorSubTargetMerge, ANamingOfItsOwnCueNamesThePreviousCueOnceMerged) {
  addTwoCues();
  const int jStop = addSub(q2_, "S");
  aSub[jStop].nSFRCueType[0] = 12;
  aSub[jStop].nSFRAction[0] = 2;  // fade out
  aSub[jStop].sSFRCue[0] = "Q2";
  aSub[jStop].sSubDescr = "Stops";
  const int jGo = addSub(q2_, "G");
  aSub[jGo].sGoToCue = "Q2";
  aSub[jGo].sSubDescr = "Goes";
  ASSERT_NO_FATAL_FAILURE(mergeQ2IntoQ1());
  const auto expectNamed = [&](const char* sWhen, const char* sCue, int nCues) {
    ASSERT_EQ(gnLastCue, nCues) << sWhen;
    const int j1 = subOf("Stops"), j2 = subOf("Goes");
    ASSERT_GT(j1, 0) << sWhen;
    ASSERT_GT(j2, 0) << sWhen;
    EXPECT_EQ(aSub[j1].sCue, sCue) << sWhen;
    EXPECT_EQ(aSub[j1].sSFRCue[0], sCue) << sWhen;
    EXPECT_EQ(aSub[j1].nSFRCuePtr[0], getCuePtr(sCue)) << sWhen;
    EXPECT_EQ(aSub[j2].sGoToCue, sCue) << sWhen;
    EXPECT_TRUE(sanityCheck()) << sWhen << ": the consistency check passes";
  };
  throughUndoAndRedo(expectNamed);
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorSubTargetMerge,
                         ::testing::Values(tyCase{tyAim::StopRow, 0}, tyCase{tyAim::LevelChange, 0}),
                         [](const auto& info) {
                           return std::string(info.param.nAim == tyAim::StopRow ? "StopRow" : "LevelChange");
                         });

}  // namespace
