// The playlist preview on a running production: three dropped files put in
// order by where they are dropped and by the side buttons, the totals
// following, and the first-and-last-10-seconds test heard to the sample:
// each file's first 10 s, then its last 10 s, a short file whole, in order;
// the stop at the end returns the playlist and the highlight to the start.
#include <cmath>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/StringUtils.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "mainwin/SliderControl.h"
#include "model/SharedConsts.h"
#include "playback/StopAll.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr double k24 = 8388608.0;  // 2^23: one step of a 24-bit sample
// The index files stay below a quarter of full scale, where a level of 0.8
// still leaves every sample within a third of a step of its index.
constexpr int64_t kBaseA = 1, kBaseC = 1200000;
constexpr double kConstB = 0.3, kTolerance = 0.3;

class EditorPlaylistPreview : public EditorShow {
 protected:
  // A 24-bit 48 kHz file whose samples tell their frame (from nBase on).
  std::string indexFile(const std::string& sName, int nSeconds, int64_t nBase) {
    return pcmWav(sName, 48000, 24, nSeconds * 48000LL,
                  [nBase](int64_t f, int) { return static_cast<double>(nBase + f) / k24; });
  }
  std::vector<std::string> chain() const {
    std::vector<std::string> a;
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      a.push_back(getFileNamePart(aAud[k].sFileName));
    return a;
  }
  void drop(const std::vector<std::string>& files, int y) {
    guiInjectFileDrag(gWQP.scaFiles, files, 20, y, true);
    settleAfter(100);
  }
  void click(int g) {
    ASSERT_TRUE(getEnabled(g)) << getGadgetName(g);
    clickAndSettle(g, 60);
  }
  int q_ = 0, s_ = 0;
};

// One stretch of the output that plays one file's frames in order.
struct tyRun {
  char cFile;
  int64_t qOut, qSrc, nFrames;
};

using V = std::vector<std::string>;

TEST_F(EditorPlaylistPreview, FirstAndLastTenSecondsOfEachFileAreHeardInOrder) {
  const std::string a = indexFile("a.wav", 22, kBaseA);
  const std::string b = pcmWav("b.wav", 44100, 16, 8 * 44100, [](int64_t, int) { return kConstB; });
  const std::string c = indexFile("c.wav", 21, kBaseC);
  q_ = addCue("Q1");
  s_ = addSub(q_, "P");
  aSub[s_].sPLLogicalDev[0] = "Front";
  aSub[s_].sPLMastDBLevel[0] = "0";
  aSub[s_].fPLMastBVLevel[0] = 1.0f;
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);

  // Dropped in as c, a, then b below them; the buttons move c to the end.
  drop({c, a}, 3);
  EXPECT_EQ(chain(), (V{"c.wav", "a.wav"}));
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "43.000");
  drop({b}, 10 * 21);
  EXPECT_EQ(chain(), (V{"c.wav", "a.wav", "b.wav"}));
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "51.000");
  guiSetActiveGadget(gaWQPFile[0].txtFileNameP);
  settleAfter(40);
  click(gWQP.imgButtonTBS[1]);
  click(gWQP.imgButtonTBS[1]);
  EXPECT_EQ(chain(), (V{"a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPlayOrder), "Play order: 1-3 Starting at file 3");
  EXPECT_FALSE(getEnabled(gWQP.imgButtonTBS[1])) << "c is the last file";
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "51.000");

  chooseItem(gWQP.cboPLTestMode, 1);
  EXPECT_EQ(gnPLTestMode, 1);
  EXPECT_EQ(aSub[s_].nPLTestTime, 20000 + 8000 + 20000);
  guiSetActiveGadget(gaWQPFile[0].txtFileNameP);
  settleAfter(40);
  const int ka = gaWQPFile[0].nAudPtr;
  ASSERT_EQ(nEditAudPtr, ka);
  const float fGain = aAud[ka].fBVLevel[0];
  ASSERT_GT(fGain, 0.0f);
  click(gWQP.btnPLPlay);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_TRUE(runUntil([&] { return aAud[ka].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  EXPECT_TRUE(getVisible(gWQP.btnPLPause));
  EXPECT_FALSE(getEnabled(gWQP.chkPLRandom)) << "the list is not edited while it plays";
  picture("playlist-preview.png");
  ASSERT_TRUE(runUntil([&] { return aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 60000))
      << "the preview ends by itself";
  settleAfter(100);
  EXPECT_EQ(aSub[s_].nCurrPlayIndex, aSub[s_].nFirstPlayIndex) << "back at the first file";
  EXPECT_EQ(nEditAudPtr, ka) << "the highlight is back on the row the preview started at";
  EXPECT_TRUE(getVisible(gWQP.btnPLPlay));
  run(100);

  // The output read back as stretches of consecutive frames of one file.
  const audiotest::tyWav w = heard();
  std::vector<tyRun> aRuns;
  int64_t nOther = 0;
  for (int64_t f = 0; f < w.frames(); f++) {
    const double x = w.at(f, 0) / fGain * k24;
    const int64_t v = std::llround(x);
    char cFile = 0;
    int64_t qSrc = 0;
    if (v == 0) continue;
    const bool bIndex = std::fabs(x - static_cast<double>(v)) < kTolerance;
    if (std::fabs(x / k24 - kConstB) < 0.002) {
      cFile = 'b';
    } else if (bIndex && v >= kBaseC) {
      cFile = 'c';
      qSrc = v - kBaseC;
    } else if (bIndex && v >= kBaseA) {
      cFile = 'a';
      qSrc = v - kBaseA;
    } else {
      nOther++;
      continue;
    }
    tyRun* r = aRuns.empty() ? nullptr : &aRuns.back();
    const bool bNext = r && r->cFile == cFile && r->qOut + r->nFrames == f &&
                       (cFile == 'b' || r->qSrc + r->nFrames == qSrc);
    if (bNext) r->nFrames++;
    else aRuns.push_back({cFile, f, qSrc, 1});
  }
  // Two steps of the status check: the jump comes with the first check past 10 s.
  const int64_t nTen = 480000, nSlack = 2 * 960;
  ASSERT_EQ(aRuns.size(), 5u) << "a twice, b once, c twice";
  const struct {
    char cFile;
    int64_t qSrc, nFrames;  // qSrc -1: not checked (the resampled file)
    bool bCutAtJump;
  } aExpected[] = {{'a', 0, nTen, true},
                   {'a', 12 * 48000, nTen, false},
                   {'b', -1, 8 * 48000, false},
                   {'c', 0, nTen, true},
                   {'c', 11 * 48000, nTen, false}};
  for (size_t i = 0; i < 5; i++) {
    const tyRun& r = aRuns[i];
    const auto& e = aExpected[i];
    EXPECT_EQ(r.cFile, e.cFile) << i;
    if (e.qSrc >= 0) {
      EXPECT_EQ(r.qSrc, e.qSrc) << i;
    }
    if (e.bCutAtJump) {
      EXPECT_GE(r.nFrames, e.nFrames) << i;
      EXPECT_LE(r.nFrames, e.nFrames + nSlack) << i;
    } else if (e.cFile == 'b') {
      EXPECT_NEAR(r.nFrames, e.nFrames, 200) << "the 44.1 kHz file whole";
    } else {
      EXPECT_EQ(r.nFrames, e.nFrames) << i << ": the last 10 s to the file's end";
    }
    if (i > 0) {
      const tyRun& p = aRuns[i - 1];
      EXPECT_GE(r.qOut, p.qOut + p.nFrames) << i;
      EXPECT_LE(r.qOut - (p.qOut + p.nFrames), nSlack + 200) << i << ": no gap beyond a step";
    }
  }
  EXPECT_LT(nOther, 400) << "only the resampled file's edges";
}

// Three short files: a, b and c of 1, 2 and 1.5 s, their samples telling
// their frames.
class EditorPlaylistTransport : public EditorPlaylistPreview {
 protected:
  void openOnThree() {
    q_ = addCue("Q1");
    s_ = addPlaylist(q_, {indexFile("a.wav", 1, kBaseA), indexFile("b.wav", 2, kBaseC), indexFile("c.wav", 1, 600000)});
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
  }
  void focusRow(int i) {
    guiSetActiveGadget(gaWQPFile[i].txtFileNameP);
    settleAfter(40);
  }
  int item(int i) const { return gaWQPFile[i].nAudPtr; }
  // The editor closed, the list played by the show's Go: item k is heard in
  // the centre of output channels ch and ch + 1.
  void expectTheShowPlaysItCentred(int k, int ch) {
    guiInjectCloseRequest(WET);
    settleAfter(400);
    ASSERT_FALSE(gbEditorOpen) << takeBoxes();
    go();
    ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_PLAYING; }, 1000)) << takeBoxes();
    run(300);
    const int64_t q = frame() - showtest::framesOf(100);
    const audiotest::tyWav wav = heard();
    const double fL = std::abs(wav.at(q, ch)), fR = std::abs(wav.at(q, ch + 1));
    ASSERT_GT(fR, 0.0) << "heard";
    EXPECT_NEAR(fL > 0 ? 20.0 * std::log10(fL / fR) : -200.0, 0.0, 0.1) << "left against right";
  }
  // A list of one 8 s file of one steady sample at full level, playing in
  // the preview from its start.
  void playSteadyFile() {
    q_ = addCue("Q1");
    s_ = addPlaylist(q_, {pcmWav("dc.wav", 48000, 24, 8 * 48000LL, [](int64_t, int) { return 0.25; })});
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    ASSERT_FLOAT_EQ(aSub[s_].fPLMastBVLevel[0], 1.0f);
    chooseItem(gWQP.cboPLTestMode, 0);
    focusRow(0);
    click(gWQP.btnPLPlay);
    ASSERT_TRUE(runUntil([&] { return aAud[item(0)].nAudState == JIX_CUE_STATE_PLAYING; }, 1000));
    settleAfter(100);
  }
  // An 11 s file whose samples tell their frames, in a list previewed with
  // the first and last 5 s of each file; its item.
  int openOnElevenSecondsInSegments() {
    q_ = addCue("Q1");
    s_ = addPlaylist(q_, {indexFile("long.wav", 11, kBaseA)});
    openEditorOnCue(q_);
    chooseItem(gWQP.cboPLTestMode, 2);
    return item(0);
  }
  // How often item k was heard from its first frame, and how often it
  // jumped to its sixth second.
  struct tyRunsHeard {
    int nStarts = 0, nJumps = 0;
  };
  tyRunsHeard runsOfElevenSeconds(int k) {
    const audiotest::tyWav w = heard();
    tyRunsHeard r;
    int64_t vPrev = -1;
    for (int64_t f = 0; f < w.frames(); f++) {
      if (w.at(f, 0) == 0.0f) continue;
      const int64_t v = std::llround(w.at(f, 0) / aAud[k].fBVLevel[0] * k24) - kBaseA;
      if (vPrev >= 0 && v == 6 * 48000 && vPrev < v - 1) r.nJumps++;
      if (v == 0) r.nStarts++;
      vPrev = v;
    }
    return r;
  }
  // The frames heard from qFrom on, and how many of them are not file 2's
  // next frame counted from the first one heard.
  struct tyHeardFile {
    int64_t nHeard = 0, nWrong = 0;
  };
  tyHeardFile heardOfFile2(int64_t qFrom) {
    const audiotest::tyWav w = heard();
    tyHeardFile h;
    int64_t qFirst = -1;
    for (int64_t f = qFrom; f < w.frames(); f++) {
      if (w.at(f, 0) == 0.0f) continue;
      const int64_t v = std::llround(w.at(f, 0) / aAud[item(1)].fBVLevel[0] * k24);
      if (qFirst < 0) qFirst = f;
      if (v - kBaseC != f - qFirst) h.nWrong++;
      h.nHeard++;
    }
    return h;
  }
};

// The highlighted file alone: file 2 plays to its end and stops, the others
// stay ready, and only its frames are heard.
TEST_F(EditorPlaylistTransport, HighlightedFileOnlyPlaysThatFile) {
  ASSERT_NO_FATAL_FAILURE(openOnThree());
  chooseItem(gWQP.cboPLTestMode, 3);
  focusRow(1);
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPlayOrder), "Play order: 2");
  EXPECT_EQ(Sld_GetMax(gWQP.sldTestProg), 2000) << "the test plays file 2's length";
  const int64_t qFrom = frame();
  ASSERT_TRUE(aSub[s_].bGapless) << "the files would play as one stream";
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  EXPECT_EQ(aAud[item(0)].nAudState, JIX_CUE_STATE_READY);
  ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState != JIX_CUE_STATE_PLAYING; }, 3000));
  run(500);
  EXPECT_NE(aAud[item(2)].nAudState, JIX_CUE_STATE_PLAYING) << "no following file";
  const tyHeardFile h = heardOfFile2(qFrom);
  EXPECT_EQ(h.nHeard, 2 * 48000) << "file 2 whole";
  EXPECT_EQ(h.nWrong, 0) << "file 2's frames in order";
  gnPLTestMode = 0;
}

// A second segment preview jumps again: each run of an 11 s file plays its
// first 5 s and then its last 5 s.
TEST_F(EditorPlaylistTransport, EverySegmentPreviewJumpsToTheFilesEnd) {
  const int k = openOnElevenSecondsInSegments();
  for (int nRun = 0; nRun < 2; nRun++) {
    focusRow(0);
    click(gWQP.btnPLPlay);
    ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << nRun;
    ASSERT_TRUE(runUntil([&] { return aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 15000)) << nRun;
    settleAfter(100);
  }
  EXPECT_EQ(runsOfElevenSeconds(k).nJumps, 2) << "both previews jump to 6 s";
  gnPLTestMode = 0;
}

// Rewind pressed while a segment preview plays, after the file's jump to
// its end part, takes the file back to its start: that run plays its first
// 5 s and jumps to its last 5 s as well.
TEST_F(EditorPlaylistTransport, ARewoundFileJumpsToItsEndPartAgain) {
  const int k = openOnElevenSecondsInSegments();
  focusRow(0);
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  ASSERT_TRUE(runUntil([&] { return aAud[k].nCuePos >= 6500; }, 8000)) << "the first jump";
  ASSERT_NO_FATAL_FAILURE(click(gWQP.btnPLRewind));
  ASSERT_TRUE(runUntil([&] { return aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 15000));
  const tyRunsHeard r = runsOfElevenSeconds(k);
  EXPECT_EQ(r.nStarts, 2) << "the file heard again from its start";
  EXPECT_EQ(r.nJumps, 2) << "the first run and the rewound one each jump to 6 s";
  EXPECT_EQ(takeBoxes(), "");
  gnPLTestMode = 0;
}

// A level, pan or trim changed while the list plays, then undone or redone,
// is heard on the playing file at once, as the change itself was.
TEST_F(EditorPlaylistTransport, AnUndoneLevelPanOrTrimIsHeardAtOnceOnThePlayingFile) {
  ASSERT_NO_FATAL_FAILURE(playSteadyFile());
  const int64_t qBefore = frame();
  settleAfter(200);
  typeInto(gWQP.txtSubDBLevel[0], "-12");
  settleAfter(200);
  undo();
  settleAfter(20);
  ASSERT_FLOAT_EQ(aSub[s_].fPLMastBVLevel[0], 1.0f);
  const int64_t qLevelUndone = frame();
  settleAfter(200);
  redo();
  settleAfter(20);
  ASSERT_NEAR(aSub[s_].fPLMastBVLevel[0], dbStringToLevel("-12"), 1e-4f);
  const int64_t qLevelRedone = frame();
  settleAfter(200);
  undo();
  settleAfter(20);
  typeInto(gWQP.txtSubPan[0], "250");
  settleAfter(200);
  undo();
  settleAfter(20);
  ASSERT_FLOAT_EQ(aSub[s_].fPLPan[0], 0.0f);
  const int64_t qPanUndone = frame();
  settleAfter(200);
  chooseItem(gWQP.cboSubTrim[0], 1);
  ASSERT_EQ(aSub[s_].sPLMastDBLevel[0], "-10.0");
  settleAfter(200);
  undo();
  settleAfter(20);
  ASSERT_FLOAT_EQ(aSub[s_].fPLMastBVLevel[0], 1.0f);
  const int64_t qTrimUndone = frame();
  settleAfter(200);
  ASSERT_EQ(aAud[item(0)].nAudState, JIX_CUE_STATE_PLAYING) << "the file plays all through";
  click(gWQP.btnPLStop);
  settleAfter(60);

  const audiotest::tyWav w = heard();
  // The level in dB against the first stretch, 100 ms after q.
  const auto dB = [&](int64_t q, int ch) {
    const double f = std::abs(w.at(q + showtest::framesOf(100), ch)), fRef = std::abs(w.at(qBefore, ch));
    return f > 0 && fRef > 0 ? 20.0 * std::log10(f / fRef) : -200.0;
  };
  for (int ch : {0, 1}) {
    EXPECT_NEAR(dB(qLevelUndone, ch), 0.0, 0.1) << "the level undone, channel " << ch;
    EXPECT_NEAR(dB(qLevelRedone, ch), -12.0, 0.1) << "the level redone, channel " << ch;
    EXPECT_NEAR(dB(qPanUndone, ch), 0.0, 0.1) << "the pan undone, channel " << ch;
    EXPECT_NEAR(dB(qTrimUndone, ch), 0.0, 0.1) << "the trim undone, channel " << ch;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A pan dragged on a list not playing, then undone, leaves the list at the
// pan put back: played by the show's Go afterwards, it is heard in the
// centre, not where the drag left its file.
TEST_F(EditorPlaylistTransport, AnUndoneDraggedPanIsWhereTheShowPlaysTheListAfterwards) {
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {pcmWav("dc.wav", 48000, 24, 4 * 48000LL, [](int64_t, int) { return 0.25; })});
  aCue[q_].sDescr = aSub[s_].sSubDescr = "List";
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  chooseItem(gWQP.cboPLTestMode, 0);
  ASSERT_EQ(aAud[item(0)].nFileState, 1) << "the file is open before the drag";
  const int g = gWQP.sldPan[0];
  dragCentredKnobToRightEnd(g);
  ASSERT_GT(aSub[s_].fPLPan[0], 0.9f) << "dragged right";
  undo();
  settleAfter(40);
  ASSERT_FLOAT_EQ(aSub[s_].fPLPan[0], 0.0f);
  EXPECT_EQ(Sld_GetValue(g), 500) << "the slider shows the centre";
  ASSERT_NO_FATAL_FAILURE(expectTheShowPlaysItCentred(item(0), 0));
  EXPECT_EQ(takeBoxes(), "");
}

// The show's Go pressed at once after the preview's Stop plays the list from
// its first file, heard, as a Go pressed later does.
TEST_F(EditorPlaylistTransport, AGoAtOnceAfterThePreviewsStopPlaysTheList) {
  ASSERT_NO_FATAL_FAILURE(openOnThree());
  aCue[q_].sDescr = aSub[s_].sSubDescr = "List";
  ASSERT_TRUE(aSub[s_].bGapless);
  chooseItem(gWQP.cboPLTestMode, 0);
  focusRow(0);
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[item(0)].nAudState == JIX_CUE_STATE_PLAYING; }, 1000));
  settleAfter(300);
  waitToPressAgain(gWQP.btnPLStop);
  guiInjectClick(gWQP.btnPLStop, 4, 4);
  settle();
  ASSERT_LT(aSub[s_].nSubState, JIX_CUE_STATE_FADING_IN) << "the preview stopped";
  go();
  run(300);
  const int k = item(0);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING) << takeBoxes();
  const int64_t q = frame() - showtest::framesOf(100);
  run(60);
  const audiotest::tyWav wav = heard();
  EXPECT_GT(std::abs(wav.at(q, 0)), 0.0) << "heard after the Go";
}

// A level typed while the file is paused in the preview is heard from the
// resume on, as one typed while it plays is heard at once.
TEST_F(EditorPlaylistTransport, ALevelTypedWhilePausedIsHeardFromTheResume) {
  ASSERT_NO_FATAL_FAILURE(playSteadyFile());
  const int64_t qBefore = frame();
  settleAfter(200);
  click(gWQP.btnPLPause);
  ASSERT_EQ(aAud[item(0)].nAudState, JIX_CUE_STATE_PAUSED);
  typeInto(gWQP.txtSubDBLevel[0], "-12");
  settleAfter(200);
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[item(0)].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << "resumed";
  const int64_t qResumed = frame();
  settleAfter(300);
  click(gWQP.btnPLStop);
  settleAfter(60);

  const audiotest::tyWav w = heard();
  for (int ch : {0, 1}) {
    const double f = std::abs(w.at(qResumed + showtest::framesOf(100), ch)), fRef = std::abs(w.at(qBefore, ch));
    ASSERT_GT(fRef, 0.0) << "heard before the pause, channel " << ch;
    EXPECT_NEAR(f > 0 ? 20.0 * std::log10(f / fRef) : -200.0, -12.0, 0.1) << "after the resume, channel " << ch;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// Repeat ticked in the panel, or put back by an Undo of its clearing: the
// preview goes round to the first file again after the last, as the show
// plays it, rather than staying at the last file's end with the list still
// playing.
class EditorPlaylistRepeatPreview : public EditorPlaylistTransport {
 protected:
  void openOnTwoFiles(bool bRepeat) {
    q_ = addCue("Q1");
    s_ = addPlaylist(q_, {indexFile("a.wav", 4, kBaseA), indexFile("c.wav", 1, kBaseC)});
    aSub[s_].bVideoRepeat = bRepeat;
    openEditorOnCue(q_);
    chooseItem(gWQP.cboPLTestMode, 0);
  }
  void expectItGoesRoundAgain() {
    ASSERT_TRUE(aSub[s_].bVideoRepeat);
    focusRow(0);
    click(gWQP.btnPLPlay);
    ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 5000)) << "the second file";
    EXPECT_TRUE(runUntil([&] { return aAud[item(0)].nAudState == JIX_CUE_STATE_PLAYING; }, 2500))
        << "the first file again; the second at " << aAud[item(1)].nCuePos << " ms, state " << aAud[item(1)].nAudState;
    click(gWQP.btnPLStop);
    EXPECT_TRUE(runUntil([&] { return aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 1000));
    EXPECT_EQ(takeBoxes(), "");
  }
};

TEST_F(EditorPlaylistRepeatPreview, TickedInThePanel) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles(false));
  click(gWQP.chkPLRepeat);
  expectItGoesRoundAgain();
}

TEST_F(EditorPlaylistRepeatPreview, PutBackByUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles(true));
  click(gWQP.chkPLRepeat);
  ASSERT_FALSE(aSub[s_].bVideoRepeat);
  undo();
  settleAfter(100);
  expectItGoesRoundAgain();
}

// Pause and play resume the file; Stop ends the preview, the list is ready
// at its first file and the highlight goes back to the row it started at.
TEST_F(EditorPlaylistTransport, PauseResumeAndStop) {
  ASSERT_NO_FATAL_FAILURE(openOnThree());
  chooseItem(gWQP.cboPLTestMode, 0);
  focusRow(1);
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  EXPECT_FALSE(getEnabled(gWQP.btnPLRewind) == 0);
  EXPECT_TRUE(getVisible(gWQP.btnPLPause));
  EXPECT_FALSE(getVisible(gWQP.btnPLPlay));
  EXPECT_FALSE(getEnabled(gWQP.cboPLLogicalDev[0])) << "no device change during a preview";
  click(gWQP.btnPLPause);
  EXPECT_EQ(aAud[item(1)].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_TRUE(getVisible(gWQP.btnPLPlay));
  click(gWQP.btnPLPlay);
  EXPECT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 200)) << "resumed";
  run(200);
  click(gWQP.btnPLStop);
  settleAfter(100);
  const tySub& s = aSub[s_];
  EXPECT_LT(s.nSubState, JIX_CUE_STATE_FADING_IN);
  EXPECT_EQ(s.nCurrPlayIndex, s.nFirstPlayIndex);
  EXPECT_EQ(aAud[s.nFirstPlayIndex].nAudState, JIX_CUE_STATE_READY);
  for (int k = aAud[s.nFirstPlayIndex].nNextPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PL_READY);
    EXPECT_EQ(aAud[k].nRelFilePos, 0);
  }
  EXPECT_EQ(nEditAudPtr, item(1)) << "the highlight is back on row 2";
  EXPECT_TRUE(getVisible(gWQP.btnPLPlay));
  EXPECT_FALSE(getEnabled(gWQP.btnPLStop));
  EXPECT_TRUE(getEnabled(gWQP.cboPLLogicalDev[0]));
  // Rewind on a paused file puts it back at its start, ready.
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  run(300);
  click(gWQP.btnPLPause);
  ASSERT_GT(aAud[item(1)].nRelFilePos, 0);
  click(gWQP.btnPLRewind);
  EXPECT_EQ(aAud[item(1)].nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[item(1)].nRelFilePos, 0);
  EXPECT_EQ(takeBoxes(), "");
}

// The highlighted file played to its end ends the preview: the list no
// longer counts as playing, the highlight stays, and Play plays the file
// again from its start, whole.
TEST_F(EditorPlaylistTransport, TheHighlightedFilePlaysAgainOnceItsPreviewEnded) {
  ASSERT_NO_FATAL_FAILURE(openOnThree());
  chooseItem(gWQP.cboPLTestMode, 3);
  focusRow(1);
  int64_t qFrom = 0;
  for (int nRun = 0; nRun < 2; nRun++) {
    qFrom = frame();
    click(gWQP.btnPLPlay);
    ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << nRun;
    ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState != JIX_CUE_STATE_PLAYING; }, 3000)) << nRun;
    run(300);
    EXPECT_LT(aSub[s_].nSubState, JIX_CUE_STATE_FADING_IN) << nRun << ": the preview has ended";
    EXPECT_EQ(nEditAudPtr, item(1)) << nRun << ": the highlight stays on file 2";
    EXPECT_TRUE(getEnabled(gWQP.btnPLPlay)) << nRun;
  }
  const tyHeardFile h = heardOfFile2(qFrom);
  EXPECT_EQ(h.nHeard, 2 * 48000) << "file 2 whole at the second Play";
  EXPECT_EQ(h.nWrong, 0) << "from its first frame, in order";
  EXPECT_EQ(takeBoxes(), "");
  gnPLTestMode = 0;
}

// A highlighted file that fades out, by the panel's button or by its
// transition into the next file, ends the preview as well, and Play starts
// the file again.
TEST_F(EditorPlaylistTransport, TheHighlightedFilePlaysAgainOnceFadedOut) {
  ASSERT_NO_FATAL_FAILURE(openOnThree());
  typeInto(gWQP.txtPLFadeOutTime, "0.3");
  ASSERT_EQ(aSub[s_].nPLFadeOutTime, 300);
  chooseItem(gWQP.cboPLTestMode, 3);
  const struct {
    const char* sHow;
    int nTransType;  // 0: the Fade Out button, none after the file
  } aCases[] = {{"Fade Out", 0}, {"a cross fade", 1}, {"a mix", 2}};
  for (const auto& c : aCases) {
    focusRow(1);
    if (c.nTransType > 0) {
      chooseItem(gWQP.cboTransType, c.nTransType);
      typeInto(gWQP.txtTransTime, "0.5");
      ASSERT_EQ(aAud[item(1)].nTransType, c.nTransType) << c.sHow;
      ASSERT_EQ(aAud[item(1)].nTransTime, 500) << c.sHow;
    }
    click(gWQP.btnPLPlay);
    ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << c.sHow;
    run(300);
    if (c.nTransType == 0) click(gWQP.btnPLFadeOut);
    ASSERT_TRUE(runUntil([&] { return aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 3000)) << c.sHow;
    EXPECT_NE(aAud[item(1)].nAudState, JIX_CUE_STATE_COMPLETED) << c.sHow;
    EXPECT_NE(aAud[item(2)].nAudState, JIX_CUE_STATE_PLAYING) << c.sHow << ": no following file";
    EXPECT_EQ(nEditAudPtr, item(1)) << c.sHow;
    click(gWQP.btnPLPlay);
    EXPECT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << c.sHow;
    click(gWQP.btnPLStop);
  }
  EXPECT_EQ(takeBoxes(), "");
  gnPLTestMode = 0;
}

// The show's Go, with the editor still open after a preview of the
// highlighted file alone, plays the whole list: the three files follow one
// another with no frame of silence between them.
class EditorPlaylistGoAfterPreview : public EditorPlaylistTransport,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(EditorPlaylistGoAfterPreview, PlaysTheListWithoutAGap) {
  useMixers(GetParam());
  ASSERT_NO_FATAL_FAILURE(openOnThree());
  aCue[q_].sDescr = aSub[s_].sSubDescr = "List";
  if (GetParam()) {
    ASSERT_TRUE(aSub[s_].bGapless) << "through mixers the files play as one stream";
  }
  chooseItem(gWQP.cboPLTestMode, 3);
  focusRow(1);
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[item(1)].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  ASSERT_TRUE(runUntil([&] { return aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 3000));
  settleAfter(300);
  gnPLTestMode = 0;
  const int64_t qFrom = frame();
  go();
  ASSERT_TRUE(runUntil([&] { return aAud[item(0)].nAudState == JIX_CUE_STATE_PLAYING; }, 1000)) << takeBoxes();
  ASSERT_TRUE(runUntil([&] { return aAud[item(2)].nAudState == JIX_CUE_STATE_PLAYING; }, 4000)) << takeBoxes();
  ASSERT_TRUE(runUntil([&] { return aSub[s_].nSubState >= JIX_CUE_STATE_COMPLETED ||
                                    aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 3000));
  run(200);
  // Every frame from the first one heard to the last is a file's next frame.
  const audiotest::tyWav w = heard();
  const float fGain = aAud[item(0)].fBVLevel[0];
  int64_t qFirst = -1, qLast = -1, nHeard = 0;
  for (int64_t f = qFrom; f < w.frames(); f++) {
    if (w.at(f, 0) == 0.0f) continue;
    if (qFirst < 0) qFirst = f;
    qLast = f;
    nHeard++;
  }
  ASSERT_GE(qFirst, 0) << "heard";
  EXPECT_EQ(nHeard, 4 * 48000) << "the three files whole";
  EXPECT_EQ(qLast - qFirst + 1, nHeard) << "no silence between the files";
  EXPECT_NEAR(w.at(qFirst + 48000, 0) / fGain * k24, static_cast<double>(kBaseC), kTolerance)
      << "file 2 starts right after file 1";
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, EditorPlaylistGoAfterPreview, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "WithMixers" : "WithoutMixers");
                         });

}  // namespace

// A row's pan set on a two-channel device, then the row moved to a one-channel
// device (the pan goes to the centre) and on to another two-channel device:
// the row shows the centre, and the show's Go plays the list there, not
// where the first device's pan had put its file.
TEST_F(EditorPlaylistTransport, APanCentredByAOneChannelDeviceIsWhereTheNextDevicePlaysTheList) {
  addOutput("Rear", "3-4");
  addOutput("Mono", "5");
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {pcmWav("dc.wav", 48000, 24, 4 * 48000LL, [](int64_t, int) { return 0.25; })});
  aCue[q_].sDescr = aSub[s_].sSubDescr = "List";
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  typeInto(gWQP.txtSubPan[0], "1000");
  ASSERT_FLOAT_EQ(aSub[s_].fPLPan[0], 1.0f) << "hard right on Front";
  for (const char* sDev : {"Mono", "Rear"}) {
    SCOPED_TRACE(sDev);
    chooseItem(gWQP.cboPLLogicalDev[0], indexForComboBoxText(gWQP.cboPLLogicalDev[0], sDev, -1));
    ASSERT_EQ(aSub[s_].sPLLogicalDev[0], sDev);
    ASSERT_FLOAT_EQ(aSub[s_].fPLPan[0], 0.0f);
    EXPECT_EQ(Sld_GetValue(gWQP.sldPan[0]), 500) << "the slider shows the centre";
  }
  ASSERT_NO_FATAL_FAILURE(expectTheShowPlaysItCentred(item(0), 2)) << "on Rear";
  EXPECT_EQ(takeBoxes(), "");
}

// The file the previewed list moves on to is the one highlighted, also when
// the operator moves a row after the list started it and before the
// highlight follows: the row that showed it then shows another file now.
TEST_F(EditorPlaylistTransport, TheHighlightFollowsTheNextFileAcrossARowMovedAsItStarts) {
  ASSERT_NO_FATAL_FAILURE(openOnThree());
  chooseItem(gWQP.cboPLTestMode, 0);
  focusRow(0);
  const int ka = item(0), kb = item(1);
  click(gWQP.btnPLPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[ka].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  settleAfter(40);
  ASSERT_EQ(gnWQPFileCurrent, 0);
  // The control passes alone, until one has started b and asked for its row.
  ASSERT_TRUE(passesUntilQueued(JIX_SAM_SET_CURR_PL_ROW));
  ASSERT_EQ(aSub[s_].nCurrPlayIndex, kb);
  // File a moved down before the main thread follows: b is on the first row.
  WQP_imgButtonTBS_Click(4);
  ASSERT_EQ(item(0), kb);
  settleAfter(100);
  EXPECT_EQ(nEditAudPtr, kb) << "the highlight is on the file playing";
  EXPECT_EQ(gnWQPFileCurrent, 0);
  stopEverything(-1, 0, 0);
  settleAfter(100);
  takeBoxes();
}
