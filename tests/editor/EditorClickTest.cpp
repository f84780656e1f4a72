// A click on another tree node after an edit: the cue left is checked and
// the production linked again with the edit in it, so that what depends on
// the edit is in place when the editor moves on, and the edited cue shows
// as it was left when the operator comes back to it.
#include "EditorShow.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditTree.h"
#include "ui/InterfaceUtils.h"

using namespace editortest;

namespace {

class EditorClick : public EditorShow {
protected:
  void choose(int nCombo, int nData) {
    const int nItem = indexForComboBoxData(nCombo, nData, -1);
    ASSERT_GE(nItem, 0) << "offered: " << nData;
    guiSetGadgetState(nCombo, nItem);
    settleAfter(60);
  }
  // The controlling cue's combo as it shows.
  static std::string controller() {
    const int g = gWEC.cboAutoActivateCue;
    const int nItem = guiGetGadgetState(g);
    return nItem < 0 ? "" : guiGetGadgetItemText(g, nItem);
  }
  std::string leaveFor(int nCue) {
    takeBoxes();
    clickNode(aCue[nCue].nNodeKey);
    settleAfter(60);
    return takeBoxes();
  }
};

TEST_F(EditorClick, AnAutoStartEditedBeforeTheClickIsLinkedWhenTheCuePasses) {
  // Two cues of equal length: one set to start with the other's start plays
  // linked to it.
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(aCue[q2].nLinkedToCuePtr, -1);

  ASSERT_NO_FATAL_FAILURE(choose(gWEC.cboActivationMethod, JIX_ACT_AUTO));
  ASSERT_NO_FATAL_FAILURE(choose(gWEC.cboAutoActivatePosn, 1));
  ASSERT_EQ(aCue[q2].nAutoActPosn, 1) << "with the start of Q1";
  const std::string sController = controller();
  ASSERT_FALSE(sController.empty());

  // The click checks the cue, which passes, and the production is linked
  // with the edit.
  EXPECT_EQ(leaveFor(q1), "");
  EXPECT_EQ(nEditCuePtr, q1);
  EXPECT_EQ(aCue[q2].nLinkedToCuePtr, q1);

  // Back on Q2, its panel shows what was left there.
  EXPECT_EQ(leaveFor(q2), "");
  EXPECT_EQ(getCurrentItemData(gWEC.cboActivationMethod, -1), JIX_ACT_AUTO);
  EXPECT_EQ(getCurrentItemData(gWEC.cboAutoActivatePosn, -1), 1);
  EXPECT_EQ(controller(), sController);

  // The start position set back to after the end: the next click unlinks.
  ASSERT_NO_FATAL_FAILURE(choose(gWEC.cboAutoActivatePosn, 2));
  EXPECT_EQ(leaveFor(q1), "");
  EXPECT_EQ(aCue[q2].nLinkedToCuePtr, -1);
}

}  // namespace
