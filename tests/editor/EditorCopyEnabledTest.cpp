// A cue copied while the show runs is a new cue: it takes part in the run as
// its settings say, whatever the run did to the cue it was copied from. Q1
// switches Q2 for the run (or Q2 starts at its time of day); Q2 is then
// copied to follow it, by the side buttons or by the cue range window, and
// the show that follows plays what the settings say.
#include <string>
#include <vector>

#include "EditorShow.h"
#include "mainwin/ShowWindows.h"
#include "prodeditor/fmMultiCueCopyEtc.h"

using namespace editortest;

namespace {

enum class tyCopy { SideButtons, CueRange };

struct tyCopyCase {
  const char* sName;
  tyCopy nHow;
  bool bSavedEnabled;                // Q2's setting, the copy's too
  std::vector<std::string> aPlayed;  // what each Go after the copy plays
};
void PrintTo(const tyCopyCase& c, std::ostream* os) { *os << c.sName; }

class EditorCopyShow : public EditorShow {
protected:
  void TearDown() override {
    WMC_Form_Unload();
    EditorShow::TearDown();
  }
  // Q2 copied to follow it.
  void copyQ2(tyCopy nHow) {
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    if (nHow == tyCopy::SideButtons) {
      select("Q2");
      side(kCopy);
      side(kPaste);
    } else {
      ASSERT_NO_FATAL_FAILURE(copyCueRange(2, 2, 2, "Q2C"));
    }
    ASSERT_EQ(gnLastCue, 4) << takeBoxes();
    ASSERT_EQ(aCue[4].sCue, "Q3") << "the copy is the third cue";
    guiInjectCloseRequest(WET);
    settleAfter(400);
    ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  }
  // The cues playing, the copy (the third cue) named "copy".
  static std::string playing() {
    std::string s;
    for (int c = 1; c <= gnLastCue; c++)
      if (showtest::active(c)) s += (s.empty() ? "" : "+") + (c == 3 ? std::string("copy") : aCue[c].sCue);
    return s.empty() ? "(nothing)" : s;
  }
};

class EditorCopyEnabled : public EditorCopyShow, public ::testing::WithParamInterface<tyCopyCase> {};

TEST_P(EditorCopyEnabled, TheCopyTakesPartInTheRunAsItsSettingSays) {
  const tyCopyCase& c = GetParam();
  const int j = addSub(addCue("Q1"), "J");
  aSub[j].aEDCueItem[0].sEDCueFirst = "Q2";
  aSub[j].aEDCueItem[0].nEDAction = c.bSavedEnabled ? 1 : 0;  // the other way round: 1 disables
  const int q2 = cueOf("Q2", 200);
  cueOf("Q3", 200, 100000);
  aCue[q2].bEnabled = c.bSavedEnabled;
  openShow();
  takeBoxes();  // the new production's device map
  go();
  run(300);
  ASSERT_EQ(aCue[q2].bCueCurrentlyEnabled, !c.bSavedEnabled) << "Q1 switched Q2 for the run";

  ASSERT_NO_FATAL_FAILURE(copyQ2(c.nHow));
  EXPECT_EQ(aCue[3].bEnabled, c.bSavedEnabled);
  std::vector<std::string> aPlayed;
  for (size_t n = 0; n < c.aPlayed.size(); n++) {
    go();
    run(100);
    aPlayed.push_back(playing());
    run(300);
  }
  EXPECT_EQ(aPlayed, c.aPlayed);
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Copies, EditorCopyEnabled,
    ::testing::Values(tyCopyCase{"PastedEnabledAfterItsSourceWasDisabled", tyCopy::SideButtons, true, {"copy", "Q3"}},
                      tyCopyCase{"PastedDisabledAfterItsSourceWasEnabled", tyCopy::SideButtons, false, {"Q2", "Q3"}},
                      tyCopyCase{"RangeCopyEnabledAfterItsSourceWasDisabled", tyCopy::CueRange, true, {"copy", "Q3"}},
                      tyCopyCase{"RangeCopyDisabledAfterItsSourceWasEnabled", tyCopy::CueRange, false, {"Q2", "Q3"}}),
    [](const ::testing::TestParamInfo<tyCopyCase>& i) { return std::string(i.param.sName); });

// Q2 starts at its matinee time; its copy, made after that, has not started
// today. The operator then chooses the evening profile, at once or a while
// later: the copy starts at its evening time, while Q2, whose start of today
// has fired, does not. (A copy from the cue range window is a completed cue
// ended at the copy, as its source is: like any cue that has just ended, it is
// not armed again within 2 s.)
struct tyTimeCopyCase {
  const char* sName;
  tyCopy nHow;
  int nThinkMs;  // from the copy to the operator's choice of profile
};
void PrintTo(const tyTimeCopyCase& c, std::ostream* os) { *os << c.sName; }

class EditorCopyTimeOfDay : public EditorCopyShow, public ::testing::WithParamInterface<tyTimeCopyCase> {
protected:
  void TearDown() override {
    WTP_Form_Unload();
    EditorCopyShow::TearDown();
  }
  // The operator's choice in the time profile window, from the tool bar.
  void chooseProfile(int nRow) {
    clickToolBarButton(JIX_TBMB_TIME);
    ASSERT_TRUE(guiIsWindow(WTP));
    guiSetGadgetState(gWTP.cboTimeProfile, nRow);
    guiInjectClick(gWTP.btnOK, 5, 5);
    settleAfter(100);
    ASSERT_FALSE(guiIsWindow(WTP));
  }
};
TEST_P(EditorCopyTimeOfDay, TheCopyOfACueStartedTodayStartsAtItsOwnTime) {
  const tyTimeCopyCase& c = GetParam();
  grProd.sTimeProfile = {"Matinee", "Evening", "", ""};
  grProd.sDefaultTimeProfile = "Matinee";
  gsCurrTimeProfile.clear();
  cueOf("Q1", 200);
  // Q2 plays on past its time, so that it has only just ended when copied.
  const int q2 = cueOf("Q2", 1500);
  aCue[q2].nActivationMethod = JIX_ACT_TIME;
  aCue[q2].sACTimeProfile = {"Matinee", "Evening", "", ""};
  aCue[q2].sACTimeStart = {"09:00:02", "09:00:20", "", ""};
  cueOf("Q3", 200, 100000);
  const int64_t qNine = localMs(2024, 3, 15, 9, 0, 0) / 1000;
  const int64_t qEvening = qNine + 20;
  startWallClockAt(qNine * 1000);
  openShow();
  takeBoxes();  // the new production's device map
  ASSERT_TRUE(runUntil([&] { return aCue[q2].bTimeOfDayDone && !showtest::active(q2); }, 6000))
      << "Q2 played at its matinee time";

  ASSERT_NO_FATAL_FAILURE(copyQ2(c.nHow));
  run(c.nThinkMs);
  ASSERT_NO_FATAL_FAILURE(chooseProfile(1));
  ASSERT_EQ(gsCurrTimeProfile, "Evening");
  ASSERT_LT(sysDateTimeSeconds(), qEvening - 2) << "the copy and the choice took too long for this show";
  std::string sPlayed;
  int64_t qCopyStarted = 0;
  runUntil([&] {
    if (showtest::active(q2) && sPlayed.find("Q2") == std::string::npos) sPlayed += "Q2 ";
    if (showtest::active(3) && qCopyStarted == 0) {
      qCopyStarted = sysDateTimeSeconds();
      sPlayed += "copy ";
    }
    return sysDateTimeSeconds() > qEvening + 2;
  }, 30000);
  EXPECT_EQ(sPlayed, "copy ");
  EXPECT_EQ(qCopyStarted - qNine, 20) << "the copy starts at its evening time, 09:00:20";
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Copies, EditorCopyTimeOfDay,
                         ::testing::Values(tyTimeCopyCase{"PastedChosenAtOnce", tyCopy::SideButtons, 0},
                                           tyTimeCopyCase{"PastedChosenLater", tyCopy::SideButtons, 3000},
                                           tyTimeCopyCase{"RangeCopyChosenLater", tyCopy::CueRange, 3000}),
                         [](const ::testing::TestParamInfo<tyTimeCopyCase>& i) { return std::string(i.param.sName); });

}  // namespace
