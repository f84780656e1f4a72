// Clear All and Reset All of the audio-file panel: the item's play settings
// back to a new item's, or to those held when the editor started or the
// production was last saved from it; each under one undo, each offered only
// when it can change something, and a preview going on from the new start.
#include "EditorAudFileShow.h"
#include "common/TimeText.h"

using namespace editortest;

namespace {

constexpr int kBtnSave = 18;  // the editor tool bar's Save

class EditorAudFileClear : public EditorAudFileShow {
 protected:
  // The recording's cue copied and pasted, the copy shown: its item in rK.
  void showPastedCopy(int& rK) {
    ASSERT_NO_FATAL_FAILURE(openOnRecording());
    side(kCopy);
    side(kPaste);
    ASSERT_EQ(gnLastCue, 2) << takeBoxes();
    select(aCue[2].sCue);
    ASSERT_EQ(gsEditorSubType, "F");
    rK = nEditAudPtr;
  }
  // The settings the tests compare, as one text.
  std::string settings() const {
    const tyAud& a = aAud[k_];
    return std::to_string(a.nStartAt) + " " + std::to_string(a.nEndAt) + " loop " + std::to_string(a.bContainsLoop) +
           " " + std::to_string(a.nLoopStart) + "-" + std::to_string(a.nLoopEnd) + " fades " +
           std::to_string(a.nFadeInTime) + "/" + std::to_string(a.nFadeOutTime);
  }
};

TEST_F(EditorAudFileClear, ClearGivesANewItemsSettingsAndResetTheHeldOnes) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(300, true));
  const tyWQFGadgets& w = gWQF;
  const std::string sHeld = settings();
  ASSERT_EQ(sHeld, "500 -2 loop 1 1000-2000 fades -2/300");
  EXPECT_TRUE(getEnabled(w.cmdClear));
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "the panel shows what is held";
  typeInto(w.txtEndAt, "2.5");
  ASSERT_EQ(aAud[k_].nEndAt, 2500);
  EXPECT_TRUE(getEnabled(w.cmdReset));

  click(w.cmdClear);
  EXPECT_EQ(settings(), "-2 -2 loop 0 -2--2 fades -2/-2");
  for (int g : {w.txtStartAt, w.txtEndAt, w.txtLoopStart, w.txtLoopEnd, w.txtFadeOutTime})
    EXPECT_EQ(guiGetGadgetText(g), "") << getGadgetName(g);
  EXPECT_EQ(getOwnState(w.chkLoop), 0);
  EXPECT_FALSE(getEnabled(w.cmdClear)) << "nothing left to clear";
  EXPECT_TRUE(getEnabled(w.cmdReset)) << "the held settings differ";
  EXPECT_EQ(aAud[k_].nCueDuration, 3000) << "the whole file plays";

  click(w.cmdReset);
  EXPECT_EQ(settings(), sHeld);
  EXPECT_EQ(guiGetGadgetText(w.txtStartAt), "0.500");
  EXPECT_EQ(getOwnState(w.chkLoop), 1);
  EXPECT_FALSE(getEnabled(w.cmdReset));
  EXPECT_TRUE(getEnabled(w.cmdClear));
  // Each press is one undo.
  undo();
  EXPECT_EQ(settings(), "-2 -2 loop 0 -2--2 fades -2/-2");
  undo();
  EXPECT_EQ(aAud[k_].nEndAt, 2500) << "back to before the Clear";
  EXPECT_EQ(aAud[k_].nLoopEnd, 2000);
}

// On a file of a minute or more the positions show minutes and the fades do
// not: the held fades shown as they are leave nothing for Reset to put back.
TEST_F(EditorAudFileClear, HeldFadesOnAFileOfAMinuteOrMoreLeaveResetOff) {
  q_ = addCue("Q1");
  showtest::tyItemSpec it;
  it.sFile = pcmWav("long.wav", 22050, 16, 61 * 22050, [](int64_t, int) { return 0.1; });
  it.nStartAt = 1500;
  it.nFadeInTime = 2000;
  it.nFadeOutTime = 3000;
  j_ = addAudioSub(q_, it);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  ASSERT_EQ(gsEditorSubType, "F");
  k_ = nEditAudPtr;
  run(100);
  const tyWQFGadgets& w = gWQF;
  ASSERT_EQ(guiGetGadgetText(w.txtStartAt), "0:01.500") << "positions in minutes";
  ASSERT_EQ(guiGetGadgetText(w.txtFadeInTime), "2.000");
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "the panel shows what is held";
  typeInto(w.txtFadeOutTime, "4");
  ASSERT_EQ(aAud[k_].nFadeOutTime, 4000);
  EXPECT_TRUE(getEnabled(w.cmdReset));
  click(w.cmdReset);
  EXPECT_EQ(aAud[k_].nFadeOutTime, 3000);
  EXPECT_EQ(guiGetGadgetText(w.txtFadeOutTime), "3.000");
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "nothing left to put back";
}

// The number of loops and the linked box are settings Reset All puts back:
// changing either offers it, and putting it back withdraws it again.
TEST_F(EditorAudFileClear, LoopCountAndLinkedBoxOfferResetAsTheOtherSettingsDo) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(300, true));
  const tyWQFGadgets& w = gWQF;
  ASSERT_FALSE(getEnabled(w.cmdReset)) << "the panel shows what is held";
  typeInto(w.txtNumLoops, "3");
  ASSERT_EQ(aAud[k_].nNumLoops, 3);
  EXPECT_TRUE(getEnabled(w.cmdReset)) << "a number of loops typed";
  click(w.cmdReset);
  EXPECT_EQ(aAud[k_].nNumLoops, -2);
  EXPECT_FALSE(getEnabled(w.cmdReset));
  guiInjectClick(w.chkLoopLinked, 4, 4);
  settle();
  ASSERT_TRUE(aAud[k_].bLoopLinked);
  EXPECT_TRUE(getEnabled(w.cmdReset)) << "the loop linked";
  guiInjectClick(w.chkLoopLinked, 4, 4);
  settle();
  ASSERT_FALSE(aAud[k_].bLoopLinked);
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "linked no more: as held";
  typeInto(w.txtNumLoops, "4");
  ASSERT_TRUE(getEnabled(w.cmdReset));
  undo();
  ASSERT_EQ(aAud[k_].nNumLoops, -2);
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "the count undone: as held";
}

TEST_F(EditorAudFileClear, AfterASaveResetReturnsToTheSavedSettings) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  typeInto(w.txtStartAt, "1.2");
  pressEditorButton(kBtnSave);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "what was saved is shown";
  typeInto(w.txtStartAt, "2");
  ASSERT_EQ(aAud[k_].nStartAt, 2000);
  click(w.cmdReset);
  EXPECT_EQ(aAud[k_].nStartAt, 1200) << "the saved start, not the one the editor started with";
  EXPECT_EQ(guiGetGadgetText(w.txtStartAt), "1.200");
}

TEST_F(EditorAudFileClear, APastedCopyHasNoHeldSettingsSoResetClearsIt) {
  int k = 0;
  ASSERT_NO_FATAL_FAILURE(showPastedCopy(k));
  const tyWQFGadgets& w = gWQF;
  ASSERT_NE(k, k_);
  ASSERT_EQ(aAud[k].nStartAt, kStartAt);
  EXPECT_TRUE(getEnabled(w.cmdReset)) << "the copy has nothing held, so Reset can still clear it";
  typeInto(w.txtStartAt, "1");
  ASSERT_EQ(aAud[k].nStartAt, 1000);
  click(w.cmdReset);
  EXPECT_EQ(aAud[k].nStartAt, -2) << "as Clear, not the start held for the item copied";
  EXPECT_EQ(guiGetGadgetText(w.txtStartAt), "");
  select("Q1");
  typeInto(w.txtStartAt, "1");
  click(w.cmdReset);
  EXPECT_EQ(aAud[k_].nStartAt, kStartAt) << "the item copied keeps its held settings";
}

// An edit made before a save and undone after it leaves the item with what
// the save held: Reset returns to the saved settings, not to nothing held.
TEST_F(EditorAudFileClear, AnEditUndoneAfterASaveStillResetsToTheSavedSettings) {
  int k = 0;
  ASSERT_NO_FATAL_FAILURE(showPastedCopy(k));
  const tyWQFGadgets& w = gWQF;
  typeInto(w.txtStartAt, "1");
  ASSERT_EQ(aAud[k].nStartAt, 1000);
  pressEditorButton(kBtnSave);
  EXPECT_EQ(takeBoxes(), "");
  undo();
  ASSERT_EQ(aAud[k].nStartAt, kStartAt) << "the start before the typing";
  EXPECT_TRUE(getEnabled(w.cmdReset)) << "the saved settings differ";
  click(w.cmdReset);
  EXPECT_EQ(aAud[k].nStartAt, 1000) << "the saved start, not cleared";
  EXPECT_EQ(guiGetGadgetText(w.txtStartAt), "1.000");
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "what was saved is shown";
}

TEST_F(EditorAudFileClear, ClearDuringAPreviewPlaysOnFromTheNewStart) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  click(w.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const int64_t fClear = click(w.cmdClear);
  run(300);
  EXPECT_EQ(state(), JIX_CUE_STATE_PLAYING) << "the preview goes on";
  const int64_t fEnd = frame();
  const audiotest::tyWav h = heard();
  // Within a few frames of the press the file's first frame is heard, and
  // the file runs on from there.
  const int64_t fAgain = findFileFrame(h, fClear, fClear + showtest::framesOf(100), 0);
  ASSERT_GE(fAgain, 0) << "the file's beginning heard";
  EXPECT_EQ(firstWrong(h, fAgain, fEnd - fAgain - showtest::framesOf(20), 0), -1);
}


// Another file chosen keeps the settings, which the panel then shows in that
// file's form: a file of a minute or more shows the held start as
// "0:00.500", and Reset All is offered only while it can put something back.
TEST_F(EditorAudFileClear, AFileOfAnotherLengthChosenLeavesResetOffUntilASettingChanges) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  ASSERT_FALSE(getEnabled(w.cmdReset));
  const std::string sLong = pcmWav("long.wav", 22050, 16, 61 * 22050, [](int64_t, int) { return 0.1; });
  guiInjectFileDrag(w.txtFileName, {sLong}, 5, 5, true);
  settleAfter(40);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].nFileDuration, 61000);
  ASSERT_EQ(guiGetGadgetText(w.txtStartAt), "0:00.500") << "the start in the longer file's form";
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "the held settings are shown";
  typeInto(w.txtStartAt, "1");
  ASSERT_EQ(aAud[k_].nStartAt, 1000);
  EXPECT_TRUE(getEnabled(w.cmdReset));
  click(w.cmdReset);
  EXPECT_EQ(aAud[k_].nStartAt, kStartAt);
  EXPECT_EQ(guiGetGadgetText(w.txtStartAt), "0:00.500");
  EXPECT_FALSE(getEnabled(w.cmdReset)) << "nothing left to put back";
}

}  // namespace
