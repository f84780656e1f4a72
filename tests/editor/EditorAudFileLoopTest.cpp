// The loop of the audio-file panel: the Loop box switched on for an item
// without loop points loops the whole file with the production's cross-fade
// and shows those points in their fields; switched off it takes the loop
// settings away, fields and all. Loop points and the start typed keep the
// progress slider's range and loop marks with the playable part.
#include "EditorAudFileShow.h"
#include "common/TimeText.h"
#include "graph/Graph2.h"

using namespace editortest;

namespace {

class EditorAudFileLoop : public EditorAudFileShow {
 protected:
  void clickLoop() {
    guiInjectClick(gWQF.chkLoop, 4, 4);
    settle();
  }
};

TEST_F(EditorAudFileLoop, SwitchedOnTheWholeFileLoopsAndItsPointsAreShownSwitchedOffAllGoes) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  const tyAud& a = aAud[k_];
  grProd.nDefLoopXFadeTime = 250;
  const int nLast = static_cast<int>(kFileFrames * 1000 / kRate) - 1;

  clickLoop();
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_TRUE(a.bContainsLoop);
  EXPECT_EQ(a.nLoopStart, 0);
  EXPECT_EQ(a.nLoopEnd, nLast);
  EXPECT_EQ(a.nLoopXFadeTime, 250) << "the production's default cross-fade";
  // Each field shows what the item holds: the loop start at the file's
  // beginning is blank as any zero time is, the end is the last millisecond.
  EXPECT_EQ(guiGetGadgetText(w.txtLoopStart), "");
  EXPECT_EQ(guiGetGadgetText(w.txtLoopEnd), timeToStringT(nLast, a.nFileDuration));
  EXPECT_EQ(guiGetGadgetText(w.txtLoopXFadeTime), "0.250");
  for (int g : {w.txtLoopStart, w.txtLoopEnd, w.txtLoopXFadeTime, w.txtNumLoops})
    EXPECT_TRUE(getEnabled(g)) << getGadgetName(g);
  EXPECT_EQ(rMG2.nViewStart, 0) << "the whole file in view";
  EXPECT_EQ(rMG2.nViewEnd, nLast);

  typeInto(w.txtNumLoops, "3");
  ASSERT_EQ(a.nNumLoops, 3);
  guiInjectClick(w.chkLoopLinked, 4, 4);
  settle();
  ASSERT_TRUE(a.bLoopLinked);
  clickLoop();
  EXPECT_FALSE(a.bContainsLoop);
  EXPECT_EQ(a.nLoopStart, -2);
  EXPECT_EQ(a.nLoopEnd, -2);
  EXPECT_EQ(a.nLoopXFadeTime, -2);
  EXPECT_EQ(a.nNumLoops, -2);
  EXPECT_FALSE(a.bLoopLinked);
  for (int g : {w.txtLoopStart, w.txtLoopEnd, w.txtLoopXFadeTime, w.txtNumLoops}) {
    EXPECT_EQ(guiGetGadgetText(g), "") << getGadgetName(g);
    EXPECT_FALSE(getEnabled(g)) << getGadgetName(g);
  }
  EXPECT_EQ(getOwnState(w.chkLoopLinked), 0);
}

// The progress slider counts from the earliest playable time: a loop start
// typed before the start lengthens it and moves both marks.
TEST_F(EditorAudFileLoop, TypedPositionsKeepTheProgressSlidersRangeAndLoopMarks) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));  // start 0.5, loop 1.0 to 2.0
  const tyWQFGadgets& w = gWQF;
  const tyAud& a = aAud[k_];
  const tySldVars& v = aSldVars[static_cast<size_t>(w.sldProgress)];
  const struct {
    int tyWQFGadgets::*pField;
    const char* sTyped;
    int nMax, nMark0, nMark1;  // the slider's maximum and its loop marks
  } kSteps[] = {
      {&tyWQFGadgets::txtLoopEnd, "2.5", 2500, 500, 2000},
      {&tyWQFGadgets::txtLoopStart, "0.2", 2800, 0, 2300},
      {&tyWQFGadgets::txtStartAt, "0.1", 2900, 100, 2400},
      {&tyWQFGadgets::txtEndAt, "2.8", 2701, 100, 2400},
      {&tyWQFGadgets::txtLoopStart, "0.8", 2701, 700, 2400},
  };
  for (const auto& t : kSteps) {
    const int g = w.*t.pField;
    typeInto(g, t.sTyped);
    ASSERT_EQ(takeBoxes(), "") << getGadgetName(g) << " " << t.sTyped;
    EXPECT_EQ(a.nCueDuration, t.nMax) << getGadgetName(g) << " " << t.sTyped;
    EXPECT_EQ(Sld_GetMax(w.sldProgress), a.nCueDuration) << getGadgetName(g) << " " << t.sTyped;
    EXPECT_EQ(guiGetGadgetText(w.txtCueDuration), timeToStringBWZT(a.nCueDuration, a.nFileDuration));
    ASSERT_EQ(v.nLineCount, 2);
    EXPECT_EQ(v.nLinePos[0], t.nMark0) << getGadgetName(g) << " " << t.sTyped;
    EXPECT_EQ(v.nLinePos[1], t.nMark1) << getGadgetName(g) << " " << t.sTyped;
  }
}

// An edit that moves the earliest point the item reaches (the loop switched
// on, a loop start typed before Start At), undone and redone while the item
// rests at its start: the item stays at its start, shown so, and the preview
// is heard from there to the end, to the sample.
class EditorAudFileLoopUndo : public EditorAudFileLoop {
 protected:
  void undoAndRedoAtTheStart(int nMinEdited) {
    const tyWQFGadgets& w = gWQF;
    const tyAud& a = aAud[k_];
    const std::string sStart = timeToStringT(kStartAt, a.nFileDuration);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_EQ(a.nAbsMin, nMinEdited);
    ASSERT_EQ(guiGetGadgetText(w.txtCurrPos), sStart);
    undo();
    ASSERT_EQ(a.nAbsMin, kStartAt);
    EXPECT_EQ(a.nRelFilePos, 0);
    EXPECT_EQ(guiGetGadgetText(w.txtCurrPos), sStart) << "undone";
    EXPECT_EQ(Sld_GetValue(w.sldProgress), 0);
    redo();
    ASSERT_EQ(a.nAbsMin, nMinEdited);
    EXPECT_EQ(a.nRelFilePos + a.nAbsMin, kStartAt);
    EXPECT_EQ(guiGetGadgetText(w.txtCurrPos), sStart) << "redone";
    undo();
  }
};

TEST_F(EditorAudFileLoopUndo, AnUndoneLoopSwitchLeavesTheItemAtItsStartToPlayFromThere) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  clickLoop();
  ASSERT_NO_FATAL_FAILURE(undoAndRedoAtTheStart(0));
  EXPECT_EQ(takeBoxes(), "");
  expectPreviewHeardFromTheStartToTheEnd();  // no loop left
}

TEST_F(EditorAudFileLoopUndo, AnUndoneLoopStartLeavesTheItemAtItsStart) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));  // start 0.5, loop 1.0 to 2.0
  typeInto(gWQF.txtLoopStart, "0.2");
  ASSERT_NO_FATAL_FAILURE(undoAndRedoAtTheStart(200));
}

// With the loop starting before Start At, a start typed later moves the item
// resting at its start along; undone, the item goes back with the start.
TEST_F(EditorAudFileLoopUndo, AnUndoneStartTakesTheItemBackToTheStartPutBack) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));
  typeInto(gWQF.txtLoopStart, "0.2");
  typeInto(gWQF.txtStartAt, "0.8");
  ASSERT_EQ(takeBoxes(), "");
  const tyAud& a = aAud[k_];
  ASSERT_EQ(a.nAbsMin, 200);
  ASSERT_EQ(a.nRelFilePos + a.nAbsMin, 800);
  undo();
  ASSERT_EQ(a.nAbsStartAt, kStartAt);
  EXPECT_EQ(a.nRelFilePos + a.nAbsMin, kStartAt);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtCurrPos), timeToStringT(kStartAt, a.nFileDuration));
}

// A cross-faded loop (1.0 to 2.0 s, 100 ms) changed in the panel while the
// preview plays its first pass: what is typed is heard on this play, not
// only on the next one.
class EditorAudFileLoopWhilePlaying : public EditorAudFileLoop {
 protected:
  void openOnCrossFadedLoop(int nNumLoops) {
    ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));
    tyAud& a = aAud[k_];
    a.nLoopXFadeTime = 100;
    a.nNumLoops = nNumLoops;
    ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
    k_ = nEditAudPtr;
    run(100);
  }
  // Plays, types into the field nTypeAt ms in, and plays to the end.
  audiotest::tyWav playTyping(int nGadget, const std::string& sText, int64_t& nStart, int nTypeAt = 250) {
    return playDoing([&] { typeInto(nGadget, sText); }, nStart, nTypeAt);
  }
  // Plays, does what it is given nAt ms in, and plays to the end.
  template <class F>
  audiotest::tyWav playDoing(F fDo, int64_t& nStart, int nAt) {
    const int64_t fPlay = click(gWQF.btnEditPlay);
    EXPECT_TRUE(runUntil([this] { return state() == JIX_CUE_STATE_PLAYING; }, 1000));
    run(nAt);
    fDo();
    settle();
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_TRUE(runUntil([this] { return state() != JIX_CUE_STATE_PLAYING; }, 8000)) << "played on";
    run(60);
    audiotest::tyWav w = heard();
    nStart = firstSounding(w, fPlay);
    return w;
  }
};

// Two loops typed where there was no limit: the loop is heard twice and the
// item plays on to the file's end, its last frame heard once.
TEST_F(EditorAudFileLoopWhilePlaying, ANumberOfLoopsTypedIsHeardOnThisPlay) {
  ASSERT_NO_FATAL_FAILURE(openOnCrossFadedLoop(-2));
  int64_t nStart = -1;
  const audiotest::tyWav w = playTyping(gWQF.txtNumLoops, "2", nStart);
  ASSERT_GE(nStart, 0) << "nothing heard";
  // To 1.9 s, then from the cross-fade on 1.0 to 3.0 s.
  const int64_t nLast = nStart + (1900 * kRate / 1000 - fileFrameAt(w, nStart)) + 2000 * kRate / 1000 - 1;
  EXPECT_EQ(fileFrameAt(w, nLast), kFileFrames - 1);
  EXPECT_EQ(firstSounding(w, nLast + 1), -1) << "heard again after the end";
}

// A loop end typed in the second of three passes (2.0 s to 1.9 s): the
// loops already heard still count, so the loop is heard three times in all,
// the last two to the new loop end, and the item then plays to the file's end.
TEST_F(EditorAudFileLoopWhilePlaying, ALoopEndTypedInTheSecondPassKeepsThePassesHeard) {
  ASSERT_NO_FATAL_FAILURE(openOnCrossFadedLoop(3));
  int64_t nStart = -1;
  const audiotest::tyWav w = playTyping(gWQF.txtLoopEnd, "1.9", nStart, 1800);
  ASSERT_GE(nStart, 0) << "nothing heard";
  const int64_t kMs = kRate / 1000;
  // The first pass to 1.9 s, the second from 1.0 s to the new cross-fade
  // start (1.8 s), the third from 1.0 s to the file's end.
  const int64_t nFirstXFade = nStart + 1900 * kMs - fileFrameAt(w, nStart);
  const int64_t nLast = nFirstXFade + 800 * kMs + 2000 * kMs - 1;
  EXPECT_EQ(fileFrameAt(w, nLast), kFileFrames - 1)
      << "the file's end heard " << (findFileFrame(w, nStart, w.frames(), kFileFrames - 1) - nLast) / kMs << " ms off";
  EXPECT_EQ(firstSounding(w, nLast + 1), -1) << "heard again after the end";
}

// A loop end typed 20 ms into the first of the cross-fades of three passes
// (2.0 s to 1.95 s): that cross-fade ends as it began, at 2.0 s, and the
// loop goes on to the new loop end: the second pass from 1.1 s to the new
// cross-fade start (1.85 s), the third from there to the file's end.
TEST_F(EditorAudFileLoopWhilePlaying, ALoopEndTypedInACrossFadeKeepsTheLoopGoing) {
  ASSERT_NO_FATAL_FAILURE(openOnCrossFadedLoop(3));
  int64_t nStart = -1;
  bool bInXFade = false;
  const audiotest::tyWav w = playDoing(
      [&] {
        bInXFade = aAud[k_].bInLoopXFade;
        typeInto(gWQF.txtLoopEnd, "1.95");
      },
      nStart, 1420);
  ASSERT_TRUE(bInXFade) << "typed in the cross-fade";
  ASSERT_EQ(aAud[k_].nLoopEnd, 1950);
  ASSERT_GE(nStart, 0) << "nothing heard";
  const int64_t kMs = kRate / 1000;
  const int64_t nFirstXFade = nStart + 1900 * kMs - fileFrameAt(w, nStart);
  const int64_t nLast = nFirstXFade + 850 * kMs + 2000 * kMs - 1;
  EXPECT_EQ(fileFrameAt(w, nLast), kFileFrames - 1)
      << "the file's end heard " << (findFileFrame(w, nStart, w.frames(), kFileFrames - 1) - nLast) / kMs << " ms off";
  EXPECT_EQ(firstSounding(w, nLast + 1), -1) << "heard again after the end";
}

// A cross-fade time (100 to 300 ms) or number of loops (2 to 3) typed
// before the play and undone in its first pass is heard undone on this play:
// the first pass gives way at 1.9 s, a 100 ms cross-fade before the loop end,
// and the loop is heard as often as the value put back says.
struct tyUndoneInPlay {
  const char* sName;
  int nNumLoops;   // at the open
  bool bXFade;     // the cross-fade time typed, else the number of loops
  int nMiddleMs;   // between the first cross-fade start and the last pass
};

class EditorAudFileLoopUndoneInPlay : public EditorAudFileLoopWhilePlaying,
                                      public ::testing::WithParamInterface<tyUndoneInPlay> {};

TEST_P(EditorAudFileLoopUndoneInPlay, IsHeardOnThisPlay) {
  const tyUndoneInPlay& t = GetParam();
  ASSERT_NO_FATAL_FAILURE(openOnCrossFadedLoop(t.nNumLoops));
  int tyAud::*field = t.bXFade ? &tyAud::nLoopXFadeTime : &tyAud::nNumLoops;
  typeInto(t.bXFade ? gWQF.txtLoopXFadeTime : gWQF.txtNumLoops, t.bXFade ? "0.3" : "3");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].*field, t.bXFade ? 300 : 3);
  int64_t nStart = -1;
  const audiotest::tyWav w = playDoing([this] { undo(); }, nStart, 250);
  ASSERT_EQ(aAud[k_].*field, t.bXFade ? 100 : 2);
  ASSERT_GE(nStart, 0) << "nothing heard";
  const int64_t kMs = kRate / 1000;
  const int64_t nFirstXFade = nStart + 1900 * kMs - fileFrameAt(w, nStart);
  const int64_t nLast = nFirstXFade + t.nMiddleMs * kMs + 2000 * kMs - 1;
  EXPECT_EQ(fileFrameAt(w, nLast), kFileFrames - 1)
      << "the file's end heard " << (findFileFrame(w, nStart, w.frames(), kFileFrames - 1) - nLast) / kMs << " ms off";
  EXPECT_EQ(firstSounding(w, nLast + 1), -1) << "heard again after the end";
  const int64_t nWrong = firstWrong(w, nStart, nLast - nStart, fileFrameAt(w, nStart));
  EXPECT_GE(nWrong, nFirstXFade) << "the first pass gave way " << (nFirstXFade - nWrong) / kMs << " ms early";
}

INSTANTIATE_TEST_SUITE_P(
    EditorAudFile, EditorAudFileLoopUndoneInPlay,
    ::testing::Values(tyUndoneInPlay{"CrossFadeTime", 3, true, 900}, tyUndoneInPlay{"NumberOfLoops", 2, false, 0}),
    [](const ::testing::TestParamInfo<tyUndoneInPlay>& i) { return std::string(i.param.sName); });

// A cross-fade time typed while the loop plays (100 ms to 300 ms, three
// loops) is heard on this play: from its typing the cross-fades start 300 ms
// before the loop end and the passes after them run on from 300 ms past the
// loop start. One already under way, or about to start, ends as it began;
// the next one takes the new time. The preview never falls silent.
struct tyXFadeTyped {
  const char* sName;
  int nTypeAt;           // ms after the play's start (the first loop end is 1.5 s in)
  int nFirstXFadeStart;  // where the first pass gives way, ms in the file
};

class EditorAudFileLoopXFadeTyped : public EditorAudFileLoopWhilePlaying,
                                    public ::testing::WithParamInterface<tyXFadeTyped> {};

TEST_P(EditorAudFileLoopXFadeTyped, IsHeardOnThisPlay) {
  const tyXFadeTyped& t = GetParam();
  ASSERT_NO_FATAL_FAILURE(openOnCrossFadedLoop(3));
  int64_t nStart = -1;
  const audiotest::tyWav w = playTyping(gWQF.txtLoopXFadeTime, "0.3", nStart, t.nTypeAt);
  ASSERT_GE(nStart, 0) << "nothing heard";
  const int64_t nFirst = fileFrameAt(w, nStart);
  const int64_t kMs = kRate / 1000;
  // The first pass to its cross-fade start, the second from the loop start
  // (1.0 s) to 1.7 s, the third from 1.0 s to the file's end.
  const int64_t nFirstXFade = nStart + t.nFirstXFadeStart * kMs - nFirst;
  const int64_t nLast = nFirstXFade + 700 * kMs + 2000 * kMs - 1;
  EXPECT_EQ(fileFrameAt(w, nLast), kFileFrames - 1) << "the file's end heard " << (findFileFrame(w, nStart, w.frames(), kFileFrames - 1) - nLast) / kMs << " ms off";
  EXPECT_EQ(firstSounding(w, nLast + 1), -1) << "heard again after the end";
  // The first pass is heard pure until its cross-fade begins (its first
  // frames may still round to the outgoing pass's).
  const int64_t nWrong = firstWrong(w, nStart, nLast - nStart, nFirst);
  EXPECT_GE(nWrong, nFirstXFade);
  EXPECT_LE(nWrong, nFirstXFade + 10 * kMs);
  int64_t nSilent = 0;
  for (int64_t f = nStart; f <= nLast; f++)
    if (w.at(f, 0) == 0.0f) nSilent++;
  EXPECT_EQ(nSilent, 0) << "frames of silence";
}

INSTANTIATE_TEST_SUITE_P(
    EditorAudFile, EditorAudFileLoopXFadeTyped,
    ::testing::Values(tyXFadeTyped{"MidPass", 250, 1700}, tyXFadeTyped{"InTheFirstCrossFade", 1450, 1900},
                      tyXFadeTyped{"AtTheFirstLoopEnd", 1500, 1900}, tyXFadeTyped{"JustAfterIt", 1560, 1900}),
    [](const ::testing::TestParamInfo<tyXFadeTyped>& i) { return std::string(i.param.sName); });

// A cross-fade time typed while the preview is paused in a loop cross-fade
// (100 ms to 300 ms, half the cross-fade run): resumed, the cross-fade under
// way ends as it began, at the loop end 50 ms on, and the pass after it is
// heard at full level from there, not still fading in over the new time.
TEST_F(EditorAudFileLoopWhilePlaying, ACrossFadeTimeTypedWhilePausedInACrossFadeLeavesThatOneAsItBegan) {
  ASSERT_NO_FATAL_FAILURE(openOnCrossFadedLoop(3));
  const tyWQFGadgets& g = gWQF;
  click(g.btnEditPlay);
  ASSERT_TRUE(runUntil([this] { return state() == JIX_CUE_STATE_PLAYING; }, 1000));
  run(1450);  // the first cross-fade runs from 1.4 to 1.5 s in
  ASSERT_TRUE(aAud[k_].bInLoopXFade) << "paused in the cross-fade";
  click(g.btnEditPause);
  ASSERT_EQ(state(), JIX_CUE_STATE_PAUSED);
  run(200);
  typeInto(g.txtLoopXFadeTime, "0.3");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].nLoopXFadeTime, 300);
  click(g.btnEditPlay);
  ASSERT_TRUE(runUntil([this] { return state() != JIX_CUE_STATE_PLAYING; }, 8000)) << "played on";
  run(60);
  const audiotest::tyWav w = heard();
  const int64_t kMs = kRate / 1000;
  // The resume: the first frame heard after the pause's silence.
  int64_t fResume = firstSounding(w, 0);
  ASSERT_GE(fResume, 0) << "nothing heard";
  while (fResume < w.frames() && w.at(fResume, 0) != 0.0f) fResume++;
  fResume = firstSounding(w, fResume);
  ASSERT_GE(fResume, 0) << "nothing heard after the pause";
  // 60 ms on, the cross-fade's last 50 ms are over: the second pass, from
  // 1.1 s (the loop start and the cross-fade's 100 ms), is heard at full
  // level until its own cross-fade starts at 1.7 s.
  const int64_t f = fResume + 60 * kMs;
  const int64_t nFrom = fileFrameAt(w, f);
  ASSERT_GE(nFrom, 1100 * kMs) << "not yet the second pass at full level 60 ms after the resume";
  ASSERT_LE(nFrom, 1130 * kMs) << "not yet the second pass at full level 60 ms after the resume";
  const int64_t nWrong = firstWrong(w, f, 1690 * kMs - nFrom, nFrom);
  EXPECT_EQ(nWrong, -1) << "the second pass off full level at " << (nFrom + (nWrong - f)) / kMs << " ms in the file";
}

}  // namespace
