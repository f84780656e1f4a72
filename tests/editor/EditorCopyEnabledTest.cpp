// A cue copied while the show runs is a new cue: it takes part in the run as
// its Enabled setting says, whatever an enable/disable sub-cue did to the
// cue it was copied from. Q1 switches Q2 for the run; Q2 is then copied to
// follow it, by the side buttons or by the cue range window, and the Go
// presses that follow play what the settings say.
#include <string>
#include <vector>

#include "EditorShow.h"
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

class EditorCopyEnabled : public EditorShow, public ::testing::WithParamInterface<tyCopyCase> {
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

}  // namespace
