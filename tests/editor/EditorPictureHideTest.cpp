// A still picture at the end of its cue is hidden a little late when another
// picture follows at once (the next item of a repeating list, or a cue that
// starts at its end without delay), so that the screen shows no black
// between the two. The edits that decide whether one follows keep that so:
// the follower's delay typed in (and its undo and redo), the cue switched on,
// and the list set to repeat.
#include <functional>

#include "EditorShow.h"

using namespace editortest;

namespace {

class EditorPictureHide : public EditorShow {
 protected:
  static int pictureOf(int q) { return aSub[aCue[q].nFirstSubIndex].nFirstAudIndex; }
  void click(int g) {
    guiInjectClick(g, 4, 4);
    settleAfter(40);
  }
};

TEST_F(EditorPictureHide, EditsOfWhatFollowsAPictureDecideWhetherItsHideWaits) {
  const int q1 = pictureCue("Q1");
  const int q2 = followerOf("Q2", "Q1", 2000);
  const int q3 = pictureCue("Q3");
  aCue[q3].bEnabled = false;  // saved switched off
  followerOf("Q4", "Q3", 0);
  const int q5 = pictureCue("Q5");
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  for (const int q : {q1, q3, q5}) ASSERT_EQ(aAud[pictureOf(q)].nFileFormat, 4) << aCue[q].sCue << " shows a still";
  ASSERT_FALSE(aAud[pictureOf(q1)].bDelayHide) << "Q2 starts 2 s after Q1's end";
  ASSERT_FALSE(aAud[pictureOf(q3)].bDelayHide) << "Q3 is switched off";
  ASSERT_FALSE(aAud[pictureOf(q5)].bDelayHide) << "nothing follows Q5";

  struct tyStep {
    const char* sWhat;
    std::function<void()> act;
    int nCue;  // whose picture
    bool bDelayHide;
  };
  const int j5 = aCue[q5].nFirstSubIndex;
  const std::vector<tyStep> steps = {
      {"Q2's delay typed as 0", [&] { typeInto(gWEC.txtAutoActivateTime, "0"); }, q1, true},
      {"the delay undone", [&] { undo(); }, q1, false},
      {"and redone", [&] { redo(); }, q1, true},
      {"Q3 switched on in its properties",
       [&] {
         select("Q3");
         click(gWEC.chkEnabled);
         EXPECT_TRUE(aCue[q3].bEnabled);
       },
       q3, true},
      {"Q5's list set to repeat",
       [&] {
         select("Q5");
         click(gWQA.chkPLRepeat);
         EXPECT_TRUE(aSub[j5].bVideoRepeat);
       },
       q5, true},
      {"pause at end in its place", [&] { click(gWQA.chkPauseAtEnd); }, q5, false},
  };
  for (const tyStep& step : steps) {
    step.act();
    EXPECT_EQ(takeBoxes(), "") << step.sWhat;
    EXPECT_EQ(aAud[pictureOf(step.nCue)].bDelayHide, step.bDelayHide) << step.sWhat;
  }
  EXPECT_EQ(aCue[q2].nAutoActTime, 0);
  EXPECT_TRUE(aSub[j5].bPauseAtEnd);
  EXPECT_FALSE(aSub[j5].bVideoRepeat);
}

// The cue that follows a picture can also come and go, or move, in the
// cue list: a delete, its undo, a cut and paste and a move past another
// picture each leave the waiting hide on the picture followed then.
TEST_F(EditorPictureHide, CuesDeletedPastedOrMovedMoveTheWaitingHideWithThem) {
  const int q1 = pictureCue("Q1");
  followerOf("Q2", "Q1", 0);
  const int q3 = pictureCue("Q3");
  const int q4 = pictureCue("Q4");
  const int q5 = followerOf("Q5", "", 0);
  aCue[q5].nAutoActCueSelType = 1;  // the cue before it, whichever that is
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_EQ(aCue[q5].sAutoActCue, "Q4");
  ASSERT_TRUE(aAud[pictureOf(q1)].bDelayHide) << "Q2 starts at Q1's end";
  ASSERT_FALSE(aAud[pictureOf(q3)].bDelayHide) << "nothing follows Q3";
  ASSERT_TRUE(aAud[pictureOf(q4)].bDelayHide) << "Q5 starts at Q4's end";

  struct tyStep {
    const char* sWhat;
    std::function<void()> act;
    int nCues;
    bool bQ1, bQ3, bQ4;  // whose hide waits then
  };
  const std::vector<tyStep> steps = {
      {"Q2 deleted", [&] { select("Q2"); side(kDelete); }, 4, false, false, true},
      {"the delete undone", [&] { undo(); }, 5, true, false, true},
      {"Q2 cut", [&] { select("Q2"); side(kCut); }, 4, false, false, true},
      {"and pasted by Q1", [&] { select("Q1"); side(kPaste); }, 5, true, false, true},
      {"Q5 moved up past Q4", [&] { select("Q5"); side(kMoveUp); }, 5, true, true, false},
  };
  for (const tyStep& step : steps) {
    step.act();
    takeBoxes();  // the delete's and the cut's questions
    ASSERT_EQ(gnLastCue, step.nCues) << step.sWhat;
    EXPECT_EQ(aAud[pictureOf(getCuePtr("Q1"))].bDelayHide, step.bQ1) << step.sWhat;
    EXPECT_EQ(aAud[pictureOf(getCuePtr("Q3"))].bDelayHide, step.bQ3) << step.sWhat;
    EXPECT_EQ(aAud[pictureOf(getCuePtr("Q4"))].bDelayHide, step.bQ4) << step.sWhat;
  }
  EXPECT_LT(getCuePtr("Q5"), getCuePtr("Q4"));
}

// A cue that follows "the previous cue" and is moved to the top follows no
// cue: the picture it last followed is hidden at its end again, though the
// cue still holds that picture's label.
TEST_F(EditorPictureHide, AFollowerOfThePreviousCueMovedToTheTopLeavesNoHideWaiting) {
  const int q1 = pictureCue("Q1");
  pictureCue("Q2");
  const int q3 = followerOf("Q3", "", 0);
  aCue[q3].nAutoActCueSelType = 1;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_EQ(aCue[q3].sAutoActCue, "Q2");
  ASSERT_FALSE(aAud[pictureOf(q1)].bDelayHide);
  struct tyStep {
    const char* sWhat;
    bool bQ1, bQ2;  // whose hide waits then
  };
  const std::vector<tyStep> steps = {
      {"Q3 moved up past Q2", true, false},
      {"and past Q1, to the top", false, false},
  };
  for (const tyStep& step : steps) {
    select("Q3");
    side(kMoveUp);
    EXPECT_EQ(takeBoxes(), "") << step.sWhat;
    EXPECT_EQ(aAud[pictureOf(getCuePtr("Q1"))].bDelayHide, step.bQ1) << step.sWhat;
    EXPECT_EQ(aAud[pictureOf(getCuePtr("Q2"))].bDelayHide, step.bQ2) << step.sWhat;
  }
  EXPECT_EQ(getCuePtr("Q3"), 1);
  EXPECT_EQ(aCue[getCuePtr("Q3")].sAutoActCue, "Q1") << "the label it last followed stays";
}

}  // namespace
