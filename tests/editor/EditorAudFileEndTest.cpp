// The audio file's end given as the word "end": the end field takes it, the
// cue is left and saved with it, and the production opened again plays from
// its start to the file's end.
#include "EditorAudFileShow.h"

using namespace editortest;

namespace {

class EditorAudFileEnd : public EditorAudFileShow {};

TEST_F(EditorAudFileEnd, AnEndTypedAsEndIsSavedAndPlaysToTheFilesEnd) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());  // starting at 0.5 s
  typeInto(gWQF.txtEndAt, "end");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].nEndAt, JIX_TIME_END);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtEndAt), "end");

  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const int k = aSub[aCue[q_].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].nStartAt, kStartAt);
  EXPECT_EQ(aAud[k].nEndAt, JIX_TIME_END) << "the end kept as the word";
  run(100);
  go();
  ASSERT_TRUE(reaches(q_, JIX_CUE_STATE_COMPLETED, 4000));
  run(60);
  const audiotest::tyWav h = heard();
  const int64_t f0 = firstSounding(h, 0);
  ASSERT_GE(f0, 0) << "nothing heard";
  const int64_t nFrom = showtest::framesOf(kStartAt);
  EXPECT_EQ(fileFrameAt(h, f0), nFrom) << "from the start";
  EXPECT_EQ(firstWrong(h, f0, kFileFrames - nFrom, nFrom), -1) << "to the file's last frame";
}

}  // namespace
