// The production timer actions window opened from the editor over a running
// production: what it applies reaches the main window at once.
#include <gtest/gtest.h>

#include <string>

#include "EditorShow.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/ShowWindows.h"
#include "ui/InterfaceUtils.h"

using namespace editortest;

namespace {

class EditorProdTimer : public EditorShow {
 protected:
  void TearDown() override {
    if (guiIsWindow(WPT)) WPT_Form_Unload();
    EditorShow::TearDown();
  }
  // The row of the timer window that lists cue c.
  static int rowOf(int c) {
    for (int n = 1; n < static_cast<int>(gaWPTRow.size()); n++)
      if (gaWPTRow[n].nCuePtr == c) return n;
    return 0;
  }
  // The operator's choice of an action in cue c's row.
  void choose(int c, int nAction) {
    const int n = rowOf(c);
    ASSERT_GT(n, 0);
    const int cbo = gaWPTRow[n].cboProdTimer;
    guiSetGadgetState(cbo, indexForComboBoxData(cbo, nAction, -1));
    settle();
  }
  // The other-information line of the main window's panel showing sub-cue j.
  static std::string panelText(int j) {
    for (size_t n = 0; n < gaDispPanel.size(); n++)
      if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nSubPtr == j)
        return guiGetGadgetText(gaPnlVars[n].lblOtherInfo);
    return "(no panel)";
  }
};

// An action given to a cue shows its mark on the cue's panel and in the
// cue list row once it is applied, while the editor stays open, as a
// production opened with that action shows it; the undo takes it away
// again and the redo brings it back.
TEST_F(EditorProdTimer, AnAppliedActionShowsOnThePanelsAndTheCueListAtOnce) {
  const int q1 = cueOf("Q1", 3000);
  const int j1 = aCue[q1].nFirstSubIndex;
  const int q2 = addCue("Q2");
  const int j2 = addSub(q2, "G");
  aSub[j2].sGoToCue = "Q1";
  openEditorOnCue(q1);
  settleAfter(200);
  ASSERT_NE(panelText(j1), "(no panel)");
  ASSERT_EQ(panelText(j1).find("(TS)"), std::string::npos) << panelText(j1);
  ASSERT_EQ(cueListCell(q2, JIX_GRDCUES_COL_FN).find("(TPe)"), std::string::npos);

  chooseMenu(WET, 172);
  ASSERT_TRUE(guiIsWindow(WPT)) << takeBoxes();
  choose(q1, 1);  // start the timer when the cue starts
  choose(q2, 4);  // pause it when the cue ends
  guiInjectClick(gWPT.cmdOK, 4, 4);
  settle();
  ASSERT_FALSE(guiIsWindow(WPT)) << takeBoxes();
  ASSERT_EQ(aCue[q1].nProdTimerAction, 1);
  ASSERT_EQ(aCue[q2].nProdTimerAction, 4);
  for (int t = 0; t < 3000 && panelText(j1).find("(TS)") == std::string::npos; t += 100) settleAfter(100);
  EXPECT_NE(panelText(j1).find("(TS)"), std::string::npos) << "panel: " << panelText(j1);
  EXPECT_NE(cueListCell(q2, JIX_GRDCUES_COL_FN).find("(TPe)"), std::string::npos)
      << "row: " << cueListCell(q2, JIX_GRDCUES_COL_FN);

  undo();
  settleAfter(200);
  ASSERT_EQ(aCue[q2].nProdTimerAction, 0);
  EXPECT_EQ(panelText(j1).find("(TS)"), std::string::npos) << "undone, panel: " << panelText(j1);
  EXPECT_EQ(cueListCell(q2, JIX_GRDCUES_COL_FN).find("(TPe)"), std::string::npos)
      << "undone, row: " << cueListCell(q2, JIX_GRDCUES_COL_FN);
  redo();
  settleAfter(200);
  ASSERT_EQ(aCue[q2].nProdTimerAction, 4);
  EXPECT_NE(cueListCell(q2, JIX_GRDCUES_COL_FN).find("(TPe)"), std::string::npos)
      << "redone, row: " << cueListCell(q2, JIX_GRDCUES_COL_FN);
  EXPECT_EQ(takeBoxes(), "");
}

// Only the history settings changed: the step applied is undone and
// redone like any other, and the window opened again after the undo shows
// the production's settings with nothing to apply. Closing the window with
// a change asks first; Cancel keeps it open with the change still pending.
TEST_F(EditorProdTimer, HistorySettingsAloneAreOneUndoableStep) {
  const int q1 = cueOf("Q1", 3000);
  grProd.bProdTimerSaveHist = true;
  grProd.bProdTimerTimeStampHist = false;
  openEditorOnCue(q1);
  settleAfter(100);
  chooseMenu(WET, 172);
  ASSERT_TRUE(guiIsWindow(WPT)) << takeBoxes();
  EXPECT_TRUE(guiGadgetDisabled(gWPT.cmdApply));
  guiInjectClick(gWPT.chkTimeStampProdTimerHistoryFiles, 4, 4);
  settle();
  ASSERT_EQ(guiGetGadgetState(gWPT.chkTimeStampProdTimerHistoryFiles), 1);
  EXPECT_FALSE(guiGadgetDisabled(gWPT.cmdApply));
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));
  tyGuiEvent evClose;
  evClose.kind = GUI_EVENT_CLOSE_WINDOW;
  WPT_EventHandler(evClose);
  settle();
  EXPECT_NE(takeBoxes().find("Do you want to save your changes?"), std::string::npos);
  ASSERT_TRUE(guiIsWindow(WPT)) << "Cancel keeps the window";
  EXPECT_TRUE(gbWPTChanges);
  guiInjectClick(gWPT.cmdOK, 4, 4);
  settle();
  ASSERT_FALSE(guiIsWindow(WPT)) << takeBoxes();
  ASSERT_TRUE(grProd.bProdTimerTimeStampHist);
  undo();
  settleAfter(100);
  EXPECT_FALSE(grProd.bProdTimerTimeStampHist) << "undone";
  EXPECT_TRUE(grProd.bProdTimerSaveHist);
  chooseMenu(WET, 172);
  ASSERT_TRUE(guiIsWindow(WPT)) << takeBoxes();
  EXPECT_EQ(guiGetGadgetState(gWPT.chkTimeStampProdTimerHistoryFiles), 0);
  EXPECT_TRUE(guiGadgetDisabled(gWPT.cmdApply));
  guiInjectClick(gWPT.cmdCancel, 4, 4);
  settle();
  redo();
  settleAfter(100);
  EXPECT_TRUE(grProd.bProdTimerTimeStampHist) << "redone";
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
