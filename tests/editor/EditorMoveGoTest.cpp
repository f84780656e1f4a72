// The Go while the editor stays open beside the show, after the editor put
// cues in other places: the main window's Go plays the first cue not yet
// played, whichever cues moved over it; a cue already played is not played
// again, and the cue the Go was on does not stay ready behind it.
#include "EditorShow.h"
#include "common/DisplayTexts.h"

using namespace editortest;

namespace {

constexpr int kMoveDown = 4;

class EditorMoveGo : public EditorShow {
protected:
  // Q1 to Q5, each a tone of its own; Q1, Q2 and Q3 played from the main
  // window's Go, then the editor opened beside the show.
  void playThreeThenOpenEditor() {
    for (int i = 1; i <= 5; i++) cueOf("Q" + std::to_string(i), 300, 100000 * i);
    ASSERT_NO_FATAL_FAILURE(openShow());
    for (int i = 1; i <= 3; i++) {
      ASSERT_EQ(gnCueToGo, i);
      pressGo();
      ASSERT_TRUE(reaches(i, JIX_CUE_STATE_COMPLETED, 2000)) << "Q" << i << " from its Go";
    }
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    settleAfter(100);
    takeBoxes();
  }
  // The Go button of the main window's tool bar, as the operator clicks it
  // (past the double-click time from the click before).
  void pressGo() {
    run(grGeneralOptions.nDoubleClickTime + 20);
    clickToolBarButton(JIX_TBMB_GO);
    settleAfter(40);
  }
  // The first sound after the Go given at frame fGo is Q<n>'s whole tone.
  void expectToneFromTheGo(int64_t fGo, int n) {
    run(60);
    const audiotest::tyWav w = heard();
    int64_t f = fGo;
    while (f < w.frames() && w.at(f, 0) == 0.0f) f++;
    ASSERT_LT(f, w.frames()) << "a sound after the Go";
    EXPECT_EQ(showtest::firstWrongIndex(w, 0, f, 100000 * n, showtest::framesOf(300)), -1)
        << "Q" << n << "'s tone from the Go";
  }
  static std::string labelsAndStates() {
    std::string s;
    for (int i = 1; i <= gnLastCue; i++) s += aCue[i].sCue + ":" + std::to_string(aCue[i].nCueState) + " ";
    return s;
  }
};

struct tyMoveCase {
  const char* sName;
  std::vector<std::pair<const char*, int>> aMoves;  // label, side button
  const char* sOrder;                               // the labels after the moves
};

class EditorMoveGoCases : public EditorMoveGo, public ::testing::WithParamInterface<tyMoveCase> {};

TEST_P(EditorMoveGoCases, TheGoPlaysTheFirstCueNotYetPlayed) {
  const tyMoveCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(playThreeThenOpenEditor());
  for (const auto& [sLabel, nButton] : c.aMoves) {
    ASSERT_NO_FATAL_FAILURE(select(sLabel));
    ASSERT_NO_FATAL_FAILURE(side(nButton));
  }
  settleAfter(100);
  std::string sOrder;
  for (int i = 1; i <= gnLastCue; i++) sOrder += (i > 1 ? " " : "") + aCue[i].sCue;
  ASSERT_EQ(sOrder, c.sOrder);
  const int q4 = getCuePtr("Q4");
  EXPECT_EQ(gnCueToGo, q4) << "the Go stays on Q4; " << labelsAndStates();
  EXPECT_EQ(getCueStateForGrid(q4), Lang("Common", "NextManual")) << "its row shows it next";

  const int64_t fGo = frame();
  pressGo();
  // No cue played before starts again (the editor shows the one it shows
  // ready for its previews).
  std::string sPlayedAgain;
  const bool bDone = runUntil(
      [&] {
        for (int i = 1; i <= 3; i++) {
          const int q = getCuePtr("Q" + std::to_string(i));
          if (q < 1) continue;  // deleted
          const int st = aCue[q].nCueState;
          const bool bStarted = st >= JIX_CUE_STATE_COUNTDOWN_TO_START && st <= JIX_CUE_STATE_LAST_ACTIVE;
          if (bStarted && sPlayedAgain.empty()) sPlayedAgain = labelsAndStates();
        }
        return aCue[q4].nCueState == JIX_CUE_STATE_COMPLETED;
      },
      2000);
  EXPECT_TRUE(bDone) << "Q4 from the Go; " << labelsAndStates();
  EXPECT_EQ(sPlayedAgain, "") << "a played cue started again";
  EXPECT_EQ(gnCueToGo, getCuePtr("Q5")) << labelsAndStates();
  expectToneFromTheGo(fGo, 4);
}

// A played cue the editor shows is ready for its previews, not for the Go:
// the Go after the cue to go passes it by. Once the operator takes the list
// back to it, it is the cue the Go plays.
TEST_F(EditorMoveGo, APlayedCueTheEditorShowsIsPassedByUntilTheListIsTakenBackToIt) {
  ASSERT_NO_FATAL_FAILURE(playThreeThenOpenEditor());
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  ASSERT_EQ(gnCueToGo, 4);
  pressGo();
  ASSERT_TRUE(reaches(4, JIX_CUE_STATE_COMPLETED, 2000)) << "Q4 from the Go; " << labelsAndStates();
  settleAfter(100);
  EXPECT_EQ(gnCueToGo, 5) << "the next Go plays Q5; " << labelsAndStates();

  GoToCue(2, 1, 1);
  settleAfter(100);
  ASSERT_EQ(gnCueToGo, 2) << "the list taken back to Q2; " << labelsAndStates();
  const int64_t fGo = frame();
  pressGo();
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_COMPLETED, 2000)) << "Q2 from the Go; " << labelsAndStates();
  expectToneFromTheGo(fGo, 2);
}

// Played cues moved past the cue to go through the cue range window: the
// Go plays that cue, where it played nothing until the editor closed.
TEST_F(EditorMoveGo, AfterARangeOfPlayedCuesIsMovedPastItTheGoPlaysTheCueToGo) {
  ASSERT_NO_FATAL_FAILURE(playThreeThenOpenEditor());
  ASSERT_NO_FATAL_FAILURE(copyCueRange(2, 3, 4, "", JIX_WMC_MOVE));
  settleAfter(200);
  ASSERT_EQ(aCue[2].sCue, "Q4") << labelsAndStates();
  EXPECT_EQ(gnCueToGo, 2) << labelsAndStates();
  const int64_t fGo = frame();
  pressGo();
  EXPECT_TRUE(reaches(2, JIX_CUE_STATE_COMPLETED, 2000)) << "Q4 from the Go; " << labelsAndStates();
  EXPECT_EQ(gnCueToGo, 5) << "Q5 next; " << labelsAndStates();
  expectToneFromTheGo(fGo, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EditorMoveGoCases,
    ::testing::Values(tyMoveCase{"TheCueToGoUpAbovePlayedCues", {{"Q4", kMoveUp}, {"Q4", kMoveUp}}, "Q1 Q4 Q2 Q3 Q5"},
                      tyMoveCase{"APlayedCueDownBelowTheCueToGo", {{"Q3", kMoveDown}}, "Q1 Q2 Q4 Q3 Q5"},
                      tyMoveCase{"PlayedCuesDownPastTheCueToGo",
                                 {{"Q3", kMoveDown}, {"Q2", kMoveDown}, {"Q2", kMoveDown}},
                                 "Q1 Q4 Q3 Q2 Q5"},
                      tyMoveCase{"APlayedCueShownAndDeletedBeforeIt", {{"Q2", kDelete}}, "Q1 Q3 Q4 Q5"}),
    [](const ::testing::TestParamInfo<tyMoveCase>& i) { return std::string(i.param.sName); });

}  // namespace
