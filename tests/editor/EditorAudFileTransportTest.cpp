// The audio-file panel's preview transport on a running production: its
// buttons play, pause, rewind and stop the edited item through the show's
// own engine, heard to the sample in the output, and they, the device combos
// and rename follow the item's state.
#include "EditorAudFileShow.h"
#include "common/TimeText.h"
#include "graph/Graph2.h"
#include "audio/AudLevels.h"
#include "model/CueListHandler.h"
#include "platform/gui/Gui.h"

using namespace editortest;

namespace {

class EditorAudFileTransport : public EditorAudFileShow {};

TEST_F(EditorAudFileTransport, PlayPauseAndStopAreHeardAndTheButtonsFollowTheItem) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_FALSE(getVisible(w.btnEditPause));
  EXPECT_FALSE(getEnabled(w.btnEditStop));
  EXPECT_FALSE(getEnabled(w.btnEditRewind)) << "at its start";
  EXPECT_TRUE(getEnabled(w.cmdRename));
  EXPECT_TRUE(getEnabled(w.cboLogicalDevF[0]));

  const int64_t fPlay = click(w.btnEditPlay);
  EXPECT_EQ(takeBoxes(), "");
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  EXPECT_TRUE(shown(w.btnEditPause)) << "Pause takes Play's place";
  EXPECT_FALSE(getVisible(w.btnEditPlay));
  EXPECT_TRUE(getEnabled(w.btnEditStop));
  EXPECT_TRUE(getEnabled(w.btnEditRewind));
  EXPECT_FALSE(getEnabled(w.btnEditFadeOut)) << "no fade-out time";
  EXPECT_FALSE(getEnabled(w.btnEditRelease)) << "no loop";
  EXPECT_FALSE(getEnabled(w.cmdRename));
  for (int d : {0, 1, 15}) EXPECT_FALSE(getEnabled(w.cboLogicalDevF[d])) << "row " << d;
  EXPECT_GT(Sld_GetValue(w.sldProgress), 200) << "the progress slider moves with the preview";

  const int64_t fPause = click(w.btnEditPause);
  run(200);
  EXPECT_EQ(state(), JIX_CUE_STATE_PAUSED);
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_FALSE(getVisible(w.btnEditPause));
  const int64_t fResume = click(w.btnEditPlay);
  run(200);
  EXPECT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const int64_t fStop = click(w.btnEditStop);
  run(200);
  EXPECT_EQ(state(), JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[k_].nRelFilePos, 0) << "back at its start";
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_FALSE(getEnabled(w.btnEditStop));
  EXPECT_TRUE(getEnabled(w.cboLogicalDevF[0])) << "devices can change again";
  EXPECT_TRUE(getEnabled(w.cmdRename));
  EXPECT_EQ(guiGetActiveGadget(WET), w.cvsGraph) << "no field keeps the focus";

  const audiotest::tyWav h = heard();
  const int64_t nStartFrame = showtest::framesOf(kStartAt);
  // From the click on, the file from its start at 0.5 s, to the sample, until the pause.
  for (int64_t f = 0; f < fPlay; f++) ASSERT_EQ(h.at(f, 0), 0.0f) << "silent before the preview, frame " << f;
  EXPECT_EQ(firstWrong(h, fPlay, fPause - fPlay, nStartFrame), -1);
  // Silent while paused; resumed where it stood, then the file runs on to the stop.
  for (int64_t f = fPause + showtest::framesOf(60); f < fResume; f++)
    ASSERT_EQ(h.at(f, 0), 0.0f) << "paused, frame " << f;
  int64_t fBack = -1;
  for (int64_t f = fResume; f < fStop && fBack < 0; f++)
    if (h.at(f, 0) != 0.0f) fBack = f;
  ASSERT_GE(fBack, 0) << "heard again after the resume";
  const int64_t nResumedAt = fileFrameAt(h, fBack + showtest::framesOf(100));
  EXPECT_GT(nResumedAt, nStartFrame + (fPause - fPlay)) << "it goes on, not from the start";
  EXPECT_LT(nResumedAt, nStartFrame + (fPause - fPlay) + showtest::framesOf(200));
  const int64_t fRun = fBack + showtest::framesOf(100);
  EXPECT_EQ(firstWrong(h, fRun, fStop - fRun, nResumedAt), -1);
  for (int64_t f = fStop + showtest::framesOf(60); f < h.frames(); f++)
    ASSERT_EQ(h.at(f, 0), 0.0f) << "stopped, frame " << f;
}

TEST_F(EditorAudFileTransport, RewindKeepsAPlayingItemPlayingFromItsStartAndReadiesAPausedOne) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  click(w.btnEditPlay);
  run(400);
  const int64_t fRewind = click(w.btnEditRewind);
  run(300);
  EXPECT_EQ(state(), JIX_CUE_STATE_PLAYING) << "still playing";
  const int64_t fPause = click(w.btnEditPause);
  run(100);
  ASSERT_EQ(state(), JIX_CUE_STATE_PAUSED);
  click(w.btnEditRewind);
  EXPECT_EQ(state(), JIX_CUE_STATE_READY) << "a paused item rewound is ready at its start";
  EXPECT_EQ(aAud[k_].nRelFilePos, 0);
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_FALSE(getEnabled(w.btnEditRewind)) << "nothing to rewind";
  EXPECT_TRUE(getEnabled(w.cboLogicalDevF[0]));
  run(100);

  const audiotest::tyWav h = heard();
  const int64_t nStartFrame = showtest::framesOf(kStartAt);
  // After the rewind the start is heard again within a few frames of the
  // click, and the file runs on from it to the pause.
  const int64_t fAgain = findFileFrame(h, fRewind, fRewind + showtest::framesOf(100), nStartFrame);
  ASSERT_GE(fAgain, 0) << "the start heard again";
  const int64_t fUntil = fPause - showtest::framesOf(20);
  EXPECT_EQ(firstWrong(h, fAgain, fUntil - fAgain, nStartFrame), -1);
}

TEST_F(EditorAudFileTransport, StopReturnsAPreviewStartedMidFileToWhereItStarted) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  Sld_SetValue(w.sldProgress, 1000, 1);
  const int64_t fPlay = click(w.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  click(w.btnEditStop);
  run(200);
  EXPECT_EQ(state(), JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[k_].nRelFilePos, 1000) << "back where the preview started";
  EXPECT_EQ(Sld_GetValue(w.sldProgress), 1000);
  EXPECT_TRUE(getEnabled(w.btnEditRewind)) << "away from the start";
  const audiotest::tyWav h = heard();
  EXPECT_EQ(firstWrong(h, fPlay, showtest::framesOf(250), showtest::framesOf(kStartAt + 1000)), -1)
      << "heard from 1 s into the played part";
}

// A preview from the position slider on a looping item (start 0.5 s, loop
// 1 s to 2 s with a 0.3 s cross-fade): from the slider at its maximum it
// starts at the item's start; from inside the cross-fade, just before the
// loop end, as far after the loop start as it was before the end. Stop puts
// the slider back where the preview started.
struct tySliderStart {
  const char* sName;
  int nSlider;    // -1: the slider's maximum
  int nHeardMs;   // where in the file the preview is heard from
  int nAfterStop;
};

class EditorAudFileSliderStart : public EditorAudFileShow, public ::testing::WithParamInterface<tySliderStart> {};

TEST_P(EditorAudFileSliderStart, StartsWhereTheSliderSendsIt) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));
  aAud[k_].nLoopXFadeTime = 300;
  setDerivedAudFields(k_);
  const tyWQFGadgets& w = gWQF;
  const int nSlider = GetParam().nSlider < 0 ? Sld_GetMax(w.sldProgress) : GetParam().nSlider;
  Sld_SetValue(w.sldProgress, nSlider, 1);
  ASSERT_EQ(Sld_GetValue(w.sldProgress), nSlider);
  const int64_t fPlay = click(w.btnEditPlay);
  EXPECT_EQ(takeBoxes(), "");
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  click(w.btnEditStop);
  run(200);
  EXPECT_EQ(Sld_GetValue(w.sldProgress), GetParam().nAfterStop);
  const audiotest::tyWav h = heard();
  EXPECT_EQ(firstWrong(h, fPlay, showtest::framesOf(250), showtest::framesOf(GetParam().nHeardMs)), -1)
      << "heard from " << GetParam().nHeardMs << " ms into the file";
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorAudFileSliderStart,
                         ::testing::Values(tySliderStart{"AtItsMaximum", -1, kStartAt, 0},
                                           // 1.9 s into the file, 0.1 s before the loop end: 1.1 s
                                           tySliderStart{"InsideTheLoopCrossFade", 1400, 1100, 600}),
                         [](const ::testing::TestParamInfo<tySliderStart>& i) { return std::string(i.param.sName); });

// The position slider counts from the earliest point the item reaches, which
// is its loop start when the loop begins before Start At: a preview from the
// slider starts where the slider and its time text say.
TEST_F(EditorAudFileTransport, APreviewFromTheSliderStartsThereWhenTheLoopBeginsBeforeTheStart) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true, 1500));
  const tyWQFGadgets& w = gWQF;
  Sld_SetValue(w.sldProgress, 300, 1);
  const int64_t fPlay = click(w.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  click(w.btnEditStop);
  run(200);
  EXPECT_EQ(Sld_GetValue(w.sldProgress), 300) << "back where the preview started";
  EXPECT_EQ(guiGetGadgetText(w.txtCurrPos), timeToStringT(1300, aAud[k_].nFileDuration));
  const audiotest::tyWav h = heard();
  EXPECT_EQ(firstWrong(h, fPlay, showtest::framesOf(250), showtest::framesOf(1300)), -1)
      << "heard from 1.3 s into the file, inside the loop";
}

// While the operator holds the position line of a playing item, the line
// stays under the mouse; the item plays on from there, and once the button
// is let go the line follows the playing item again.
TEST_F(EditorAudFileTransport, APositionLineHeldWhilePlayingStaysUnderTheMouse) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  const tyMG& g = rMG2;
  click(w.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const int cvs = w.cvsGraph, y = g.nGraphTop + 3;
  const int x0 = g.nGraphLeft + gnGraphPosX;
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x0, y, 0);
  guiInjectMouse(cvs, GUI_INJECT_PRESS, x0, y, GUI_BUTTON_LEFT);
  settle();
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x0 + 40, y, GUI_BUTTON_LEFT);
  settle();
  const int nHeldX = x0 + 40 - g.nGraphLeft;
  const int nHeldPos = aAud[k_].nRelFilePos;
  settleAfter(400);
  EXPECT_NEAR(gnGraphPosX, nHeldX, 1) << "the held line stays under the mouse";
  guiStartDrawingCanvas(cvs);
  const int nColour = guiPoint(x0 + 40, y) & 0xFFFFFF;
  guiStopDrawing();
  EXPECT_EQ(nColour, 0xFFFFFF) << "and is drawn there, white";
  EXPECT_GT(aAud[k_].nRelFilePos, nHeldPos + 200) << "the item plays on meanwhile";
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, x0 + 40, y, GUI_BUTTON_LEFT);
  settleAfter(200);
  EXPECT_GT(gnGraphPosX, nHeldX + 20) << "let go, the line follows the item again";
}

// The position slider held by the mouse while the preview plays stays where
// the operator drags it; let go, the item plays on from there and the slider
// follows it again.
TEST_F(EditorAudFileTransport, APositionSliderDraggedDuringThePreviewStaysUnderTheMouse) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  click(w.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const int cvs = Sld_GetCanvas(w.sldProgress);
  const int y = aSldVars[w.sldProgress].nHalfHeight;
  const int x = aSldVars[w.sldProgress].nCanvasWidth * 3 / 4;
  guiInjectMouse(cvs, GUI_INJECT_PRESS, x - 20, y, GUI_BUTTON_LEFT);
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x, y, GUI_BUTTON_LEFT);
  settleAfter(20);
  const int nDragged = Sld_GetValue(w.sldProgress);
  ASSERT_GT(nDragged, aAud[k_].nRelFilePos + 500) << "dragged well ahead of the play position";
  run(200);
  EXPECT_EQ(Sld_GetValue(w.sldProgress), nDragged) << "the refreshes leave the held slider alone";
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, x, y, GUI_BUTTON_LEFT);
  settleAfter(20);
  run(200);
  EXPECT_EQ(state(), JIX_CUE_STATE_PLAYING);
  EXPECT_GE(aAud[k_].nRelFilePos, nDragged) << "playing on from where it was let go";
  EXPECT_LT(aAud[k_].nRelFilePos, nDragged + 400);
  EXPECT_EQ(Sld_GetValue(w.sldProgress), std::min(aAud[k_].nRelFilePos, Sld_GetMax(w.sldProgress)))
      << "followed again";
  click(w.btnEditStop);
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorAudFileTransport, ReleaseAndFadeOutAreOfferedOnlyWhenTheyCanAct) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(400, true));
  const tyWQFGadgets& w = gWQF;
  click(w.btnEditPlay);
  run(200);
  ASSERT_TRUE(isActiveState(state()));
  EXPECT_TRUE(getEnabled(w.btnEditRelease));
  EXPECT_TRUE(getEnabled(w.btnEditFadeOut));
  click(w.btnEditRelease);
  EXPECT_TRUE(aAud[k_].bLoopReleased);
  EXPECT_FALSE(getEnabled(w.btnEditRelease)) << "released once";
  click(w.btnEditPause);
  EXPECT_FALSE(getEnabled(w.btnEditFadeOut)) << "not while paused";
  click(w.btnEditPlay);
  run(100);
  click(w.btnEditFadeOut);
  run(60);
  EXPECT_EQ(state(), JIX_CUE_STATE_FADING_OUT);
  EXPECT_FALSE(getEnabled(w.btnEditFadeOut)) << "not while fading out";
  ASSERT_TRUE(runUntil([&] { return !isActiveState(state()); }, 1000)) << "the fade ends the item";
  settle();
  EXPECT_TRUE(shown(w.btnEditPlay)) << "the ended item's file is still open";
}

TEST_F(EditorAudFileTransport, TheCentreButtonCentresTheRowsPanAndMakesItTheGraphsRow) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  const int c = w.cboLogicalDevF[1];
  guiSetActiveGadget(c);
  settle();
  guiSetGadgetState(c, indexForComboBoxText(c, "Rear", -1));
  settleAfter(40);
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
  typeInto(w.txtPan[1], "750");
  ASSERT_NE(aAud[k_].fPan[1], 0.0f);
  // Another field between, so that the centring is an undo group of its own.
  typeInto(w.txtDBLevel[1], "-10");
  EXPECT_TRUE(getEnabled(w.btnCenter[1]));
  guiSetActiveGadget(gWET.txtDummy);
  WQF_setCurrentDevInfo(0, 1, 1, 0);
  ASSERT_EQ(rWQF.nCurrDevNo, 0);
  guiInjectClick(w.btnCenter[1], 4, 4);
  settleAfter(40);
  EXPECT_EQ(aAud[k_].fPan[1], 0.0f);
  EXPECT_EQ(guiGetGadgetText(w.txtPan[1]), "500");
  EXPECT_FALSE(getEnabled(w.btnCenter[1])) << "nothing left to centre";
  EXPECT_EQ(rWQF.nCurrDevNo, 1) << "the graph shows the row centred";
  undo();
  EXPECT_FLOAT_EQ(aAud[k_].fPan[1], panStringToPan("750"));
}


TEST_F(EditorAudFileTransport, ARowIgnoredWhileTheItemPlaysIsEditableAgainOnceThePreviewStops) {
  // Loaded in performance, the production plays an item's silent rows on no
  // channel; the operator then turns to design to edit it. While the item
  // plays such a row's level and pan cannot change.
  struct ModeGuard {
    int nMode = gnOperMode;
    ~ModeGuard() { gnOperMode = nMode; }
  } guard;
  addOutput("Rear", "3-4");
  q_ = addCue("Q1");
  showtest::tyItemSpec it;
  it.sFile = pcmWav("rec.wav", kRate, 24, kFileFrames, [](int64_t f, int) { return (f + 1) * kStep24; });
  j_ = addAudioSub(q_, it);
  aAud[itemOf(j_)].sLogicalDev[1] = "Rear";  // at -INF
  gnOperMode = 1;
  ASSERT_NO_FATAL_FAILURE(load());
  gnOperMode = 0;
  gbMainFormLoaded = false;
  WMN_Form_Load();
  gnEditorCueReqd = 0;
  go();
  ASSERT_TRUE(reaches(q_, JIX_CUE_STATE_PLAYING, 2000));
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q_].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q_);
  takeBoxes();
  k_ = nEditAudPtr;
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING) << "shown while it plays";
  ASSERT_TRUE(aAud[k_].bIgnoreDev[1]) << "the silent row is left out";
  ASSERT_FALSE(aAud[k_].bIgnoreDev[0]);
  const tyWQFGadgets& w = gWQF;
  const int rowGadgets[] = {w.txtDBLevel[1], w.txtPan[1], w.cboTrim[1]};
  const int rowSliders[] = {w.sldLevel[1], w.sldPan[1]};
  for (int g : rowGadgets) EXPECT_FALSE(getEnabled(g)) << getGadgetName(g) << " while the item plays";
  for (int n : rowSliders) EXPECT_FALSE(Sld_GetEnabled(n)) << "slider " << n << " while the item plays";
  EXPECT_TRUE(getEnabled(w.txtDBLevel[0])) << "a row that plays stays editable";
  click(w.btnEditStop);
  run(100);
  EXPECT_EQ(state(), JIX_CUE_STATE_READY);
  EXPECT_FALSE(aAud[k_].bIgnoreDev[1]) << "the editor's item plays on every row";
  for (int g : rowGadgets) EXPECT_TRUE(getEnabled(g)) << getGadgetName(g) << " once stopped";
  for (int n : rowSliders) EXPECT_TRUE(Sld_GetEnabled(n)) << "slider " << n << " once stopped";
  // Raised now, the row is heard at once in the next preview.
  typeInto(w.txtDBLevel[1], "0");
  const int64_t fPlay = click(w.btnEditPlay);
  run(300);
  click(w.btnEditStop);
  const audiotest::tyWav h = heard();
  const int64_t fHeard = findFileFrame(h, fPlay, fPlay + showtest::framesOf(100), 0);
  ASSERT_GE(fHeard, 0) << "the preview heard on Front";
  for (int ch : {2, 3})
    EXPECT_EQ(fileFrameAt(h, fHeard + 1000, ch), 1000) << "and on Rear, channel " << ch;
}

// A fade-in and a fade-out typed in and both undone: the item previewed
// from the editor is heard from its start to its end at full level, to the
// sample, with neither fade.
TEST_F(EditorAudFileTransport, FadesTypedAndUndoneAreNotHeardInThePreview) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const int nFadeIn = aAud[k_].nFadeInTime, nFadeOut = aAud[k_].nFadeOutTime;
  typeInto(gWQF.txtFadeInTime, "0.5");
  ASSERT_EQ(aAud[k_].nFadeInTime, 500);
  typeInto(gWQF.txtFadeOutTime, "0.5");
  ASSERT_EQ(aAud[k_].nFadeOutTime, 500);
  undo();
  undo();
  ASSERT_EQ(aAud[k_].nFadeInTime, nFadeIn);
  ASSERT_EQ(aAud[k_].nFadeOutTime, nFadeOut);
  EXPECT_EQ(takeBoxes(), "");
  expectPreviewHeardFromTheStartToTheEnd();
}

// A device row added, or taken off, and that edit undone or redone while
// the preview plays: the device the replay takes away falls silent with the
// item, and stays silent after Stop and in the next preview, which is heard
// on the row that is left.
class EditorAudFileReplayedRow : public EditorAudFileShow {
 protected:
  // bRearAtFirst: the item plays on Rear too before the edit, which picks
  // sPicked for row 1; bRedo: the edit is undone, played and redone, else
  // played and undone.
  void expectRearSilencedByTheReplay(bool bRearAtFirst, const std::string& sPicked, bool bRedo) {
    addOutput("Rear", "3-4");
    q_ = addCue("Q1");
    showtest::tyItemSpec it;
    it.sFile = pcmWav("rec.wav", kRate, 24, kFileFrames, [](int64_t f, int) { return (f + 1) * kStep24; });
    j_ = addAudioSub(q_, it);
    if (bRearAtFirst) {
      tyAud& a = aAud[itemOf(j_)];
      a.sLogicalDev[1] = "Rear";
      a.sDBLevel[1] = "0";
      a.fBVLevel[1] = a.fSavedBVLevel[1] = 1.0f;
    }
    ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
    k_ = nEditAudPtr;
    run(100);
    ASSERT_NO_FATAL_FAILURE(pick(gWQF.cboLogicalDevF[1], sPicked));
    ASSERT_EQ(aAud[k_].sLogicalDev[1], sPicked);
    if (bRedo) undo();
    ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
    click(gWQF.btnEditPlay);
    run(300);
    ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
    const int64_t fHeardBefore = frame() - showtest::framesOf(100);
    if (bRedo) redo();
    else undo();
    ASSERT_EQ(aAud[k_].sLogicalDev[1], "");
    const int64_t fReplayed = frame();
    run(300);
    if (state() == JIX_CUE_STATE_PLAYING) click(gWQF.btnEditStop);
    run(200);
    const int64_t fPlay = click(gWQF.btnEditPlay);
    run(300);
    click(gWQF.btnEditStop);
    run(200);
    const audiotest::tyWav h = heard();
    EXPECT_GE(fileFrameAt(h, fHeardBefore, 2), 0) << "Rear heard before the replay";
    int64_t fRearHeard = -1;
    for (int64_t f = fReplayed + showtest::framesOf(150); f < h.frames() && fRearHeard < 0; f++)
      if (h.at(f, 2) != 0.0f || h.at(f, 3) != 0.0f) fRearHeard = f;
    EXPECT_EQ(fRearHeard, -1) << "Rear still sounding " << fRearHeard - fReplayed << " frames after the replay";
    const int64_t fFront = firstSounding(h, fPlay);
    ASSERT_GE(fFront, 0) << "the next preview heard on Front";
    EXPECT_EQ(firstWrong(h, fFront, showtest::framesOf(200), fileFrameAt(h, fFront)), -1);
  }
};

TEST_F(EditorAudFileReplayedRow, TheUndoOfADeviceAddedSilencesItWhileThePreviewPlays) {
  expectRearSilencedByTheReplay(false, "Rear", false);
}

TEST_F(EditorAudFileReplayedRow, TheRedoOfADeviceTakenOffSilencesItWhileThePreviewPlays) {
  expectRearSilencedByTheReplay(true, "", true);
}

// A pan and a level typed while the preview is paused are heard once it goes
// on, as a move of the pan slider already was: Front hard left at -12 dB.
TEST_F(EditorAudFileTransport, APanAndLevelTypedWhilePausedAreHeardWhenThePreviewGoesOn) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  click(gWQF.btnEditPlay);
  run(300);
  click(gWQF.btnEditPause);
  run(200);
  ASSERT_EQ(state(), JIX_CUE_STATE_PAUSED);
  typeInto(gWQF.txtDBLevel[0], "-12");
  typeInto(gWQF.txtPan[0], "0");
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_FLOAT_EQ(aAud[k_].fPan[0], -1.0f);
  ASSERT_EQ(aAud[k_].sDBLevel[0], "-12.0");
  const int64_t fResume = click(gWQF.btnEditPlay);
  run(400);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  click(gWQF.btnEditStop);
  run(100);
  const audiotest::tyWav w = heard();
  const int64_t nBack = firstSounding(w, fResume);
  ASSERT_GE(nBack, 0) << "heard again after the resume";
  const float fLevel = dbStringToLevel("-12");
  const int64_t fFrom = nBack + showtest::framesOf(100), nCount = showtest::framesOf(200);
  const int64_t nFirst = std::llround(w.at(fFrom, 0) / (kStep24 * fLevel)) - 1;
  for (int64_t i = 0; i < nCount; i++) {
    ASSERT_EQ(w.at(fFrom + i, 1), 0.0f) << "the right side, " << i << " frames on";
    ASSERT_EQ(std::llround(w.at(fFrom + i, 0) / (kStep24 * fLevel)) - 1, nFirst + i)
        << "the left side at -12 dB, " << i << " frames on";
  }
}

// While the preview fades the rows follow the item's live level, but not a
// box the operator is typing into: what is typed stays, and leaving the box
// stores it.
TEST_F(EditorAudFileTransport, ALevelTypedWhileThePreviewFadesIsKeptAsTyped) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(2000));
  click(gWQF.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  click(gWQF.btnEditFadeOut);
  run(200);
  ASSERT_EQ(state(), JIX_CUE_STATE_FADING_OUT);
  const int g = gWQF.txtDBLevel[0];
  typeAndStay(g, "-2");
  for (int i = 0; i < 5; i++) {
    run(100);
    editUpdateDisplay(1);
    settle();
  }
  ASSERT_EQ(state(), JIX_CUE_STATE_FADING_OUT) << "still fading";
  EXPECT_EQ(guiGetGadgetText(g), "-2") << "half typed, while the level moves";
  guiInjectText(g, "5");
  settle();
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-25.0");
  EXPECT_EQ(takeBoxes(), "");
}

// A level set in the editor on a file the level keys have raised is the
// level the next press starts from: the press goes one step on from it, not
// back to the level the keys first took plus their steps.
TEST_F(EditorAudFileTransport, TheLevelKeysGoOnFromALevelTypedInTheEditor) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  typeInto(gWQF.txtDBLevel[0], "-12");
  ASSERT_EQ(aAud[k_].sDBLevel[0], "-12.0");
  go();
  ASSERT_TRUE(reaches(q_, JIX_CUE_STATE_PLAYING, 500));
  run(100);
  loadDispPanels();
  mainThreadTurn();
  adjustLevelOfPlayingCues(1, false);
  ASSERT_TRUE(aAud[k_].bPlayingLevelAdjusted) << "the file is shown on a panel";
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), -11.7f, 0.01f);
  run(100);
  typeInto(gWQF.txtDBLevel[0], "-20");
  ASSERT_EQ(aAud[k_].sDBLevel[0], "-20.0");
  run(100);
  adjustLevelOfPlayingCues(1, false);
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), -19.7f, 0.01f) << "one step on from the typed level";
  const int64_t fFrom = frame() + showtest::framesOf(100);
  run(300);
  const audiotest::tyWav w = heard();
  const float fLevel = aAud[k_].fBVLevel[0];
  const int64_t nCount = showtest::framesOf(100);
  const int64_t nFirst = std::llround(w.at(fFrom, 0) / (kStep24 * fLevel)) - 1;
  for (int64_t i = 0; i < nCount; i++)
    ASSERT_EQ(std::llround(w.at(fFrom + i, 0) / (kStep24 * fLevel)) - 1, nFirst + i)
        << "heard at -19.7 dB, " << i << " frames on";
}

}  // namespace
