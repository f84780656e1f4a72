// Closing the editor after an edit that asks for its cue's media to be
// opened afresh, while that cue plays in the show.
#include "EditorAudFileShow.h"
#include "common/DisplayTexts.h"
#include "editor/CueEditor.h"
#include "model/UndoRedo.h"

namespace {

using namespace editortest;

class EditorCloseWhilePlaying : public EditorAudFileShow {};

// Q1 plays in the show, Q2 waits for the next Go; Q1's fade-out is changed
// in the editor as the graph's marker drags change it, which marks the cue
// to be opened afresh. Closing the editor lets Q1 play on to its end and
// leaves Q2 next: the show is neither cut off nor put back to Q1.
TEST_F(EditorCloseWhilePlaying, ACueEditedWhileItPlaysPlaysOnAndTheNextCueStaysNext) {
  auto recording = [this](const std::string& sName) {
    showtest::tyItemSpec it;
    it.sFile = pcmWav(sName, kRate, 24, kFileFrames, [](int64_t f, int) { return (f + 1) * kStep24; });
    return it;
  };
  const int q1 = addCue("Q1"), q2 = addCue("Q2");
  aCue[q1].sDescr = "One";
  aCue[q2].sDescr = "Two";
  const int j1 = addAudioSub(q1, recording("one.wav"));
  addAudioSub(q2, recording("two.wav"));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 500));
  run(300);
  ASSERT_EQ(gnCueToGo, q2);
  tyAud& a = aAud[itemOf(j1)];
  ASSERT_EQ(nEditAudPtr, itemOf(j1));
  const int32_t h = preChangeAudL(a.nFadeOutTime, "Fade Out");
  a.nFadeOutTime = 200;
  postChangeAudL(h, a.nFadeOutTime);
  ASSERT_TRUE(aCue[q1].bCloseCueAfterEdit) << "the edit asks for the cue to be opened afresh";
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  run(100);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PLAYING) << decodeCueStateL(aCue[q1].nCueState);
  EXPECT_EQ(gnCueToGo, q2);
  EXPECT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 4000)) << decodeCueStateL(aCue[q1].nCueState);
  EXPECT_EQ(gnCueToGo, q2);
}

}  // namespace
