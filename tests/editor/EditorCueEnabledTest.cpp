// A cue's Enabled box decides whether the cue takes part in the run: ticking
// it, and its undo and redo, carry the run with the saved setting, so that
// the box never reads off while the cue still plays.
#include "EditorShow.h"

using namespace editortest;

namespace {

class EditorCueEnabled : public EditorShow {};

TEST_F(EditorCueEnabled, UndoAndRedoOfTheEnabledBoxTakeTheRunWithThem) {
  pictureCue("Q1");
  const int q2 = pictureCue("Q2");
  aCue[q2].bEnabled = aCue[q2].bCueCurrentlyEnabled = false;  // saved switched off
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_FALSE(aCue[q2].bCueCurrentlyEnabled);
  guiInjectClick(gWEC.chkEnabled, 4, 4);
  settleAfter(40);
  ASSERT_TRUE(aCue[q2].bEnabled);
  ASSERT_TRUE(aCue[q2].bCueCurrentlyEnabled);
  undo();
  EXPECT_FALSE(aCue[q2].bEnabled);
  EXPECT_FALSE(aCue[q2].bCueCurrentlyEnabled) << "the undone tick left the cue in the run";
  redo();
  EXPECT_TRUE(aCue[q2].bEnabled);
  EXPECT_TRUE(aCue[q2].bCueCurrentlyEnabled);
  EXPECT_EQ(takeBoxes(), "");
}

// The cue's node in the production tree shows the warning picture while the
// cue is disabled, and its own picture again once an undo enables it.
TEST_F(EditorCueEnabled, TheTreeNodesPictureFollowsTheBoxThroughUndoAndRedo) {
  pictureCue("Q1");
  const int q2 = pictureCue("Q2");
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  const int nOwn = treePictureOfCue(q2), nDisabled = gaProdTreeIcon[JIX_TREE_ICON_DISABLED];
  ASSERT_GT(nOwn, 0);
  ASSERT_NE(nOwn, nDisabled);
  guiInjectClick(gWEC.chkEnabled, 4, 4);
  settleAfter(40);
  ASSERT_FALSE(aCue[q2].bEnabled);
  EXPECT_EQ(treePictureOfCue(q2), nDisabled);
  undo();
  ASSERT_TRUE(aCue[q2].bEnabled);
  EXPECT_EQ(treePictureOfCue(q2), nOwn) << "the enabled cue still shows the disabled picture";
  redo();
  ASSERT_FALSE(aCue[q2].bEnabled);
  EXPECT_EQ(treePictureOfCue(q2), nDisabled);
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
