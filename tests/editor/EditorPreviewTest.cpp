// The editor's preview of the audio-file sub-cue it shows: it plays the file
// through the show's own engine from the moment it is asked for, heard to the
// sample in the output, while the cue itself stays where the show has it.
#include <cmath>

#include "EditorShow.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"

using namespace editortest;

namespace {

class EditorPreview : public EditorShow {};

TEST_F(EditorPreview, AnAudioFileSubCueIsHeardFromItsPreview) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(nEditSubPtr, aCue[q2].nFirstSubIndex) << "the cue's one sub-cue is the one shown";
  ASSERT_EQ(gsEditorSubType, "F");
  run(100);

  const int64_t fPreview = frame();
  editPlaySub(-1, -1);
  EXPECT_EQ(takeBoxes(), "");
  const int k = aSub[nEditSubPtr].nFirstAudIndex;
  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_PLAYING; }, 200)) << aAud[k].nAudState;
  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState != JIX_CUE_STATE_PLAYING; }, 1000)) << "it ends";
  settle();
  EXPECT_NE(aCue[q1].nCueState, JIX_CUE_STATE_COMPLETED) << "the show's first cue was not played";
  run(60);

  const audiotest::tyWav w = heard();
  // Nothing before the preview; from its frame on, Q2's file as it stands
  // (its index tone at its level, the right channel negated).
  int64_t fFirst = -1;
  for (int64_t f = 0; f < w.frames() && fFirst < 0; f++)
    if (w.at(f, 0) != 0.0f) fFirst = f;
  EXPECT_EQ(fFirst, fPreview) << "heard from the preview's start";
  const float fLevel = aAud[k].fBVLevel[0];
  ASSERT_GT(fLevel, 0.0f);
  const int64_t nFrames = showtest::framesOf(300);
  int64_t fWrong = -1;
  for (int64_t i = 0; i < nFrames && fWrong < 0; i++)
    for (int ch = 0; ch < 2; ch++)
      if (std::llround(w.at(fPreview + i, ch) / (audiotest::kUnit * fLevel)) != (ch ? -1 : 1) * (100000 + i + 1))
        fWrong = fPreview + i;
  EXPECT_EQ(fWrong, -1) << "the file to the sample";
}

}  // namespace
