// Whole shows of playlists, gapless sequences and picture sub-cues on the
// WAV-file device and the virtual clock: the joins of a gapless sequence to
// the sample, the play order of a playlist (file and random order), its
// levels relative to the sub-cue's, its transitions, and a picture sub-cue
// that runs to its end while the video layer is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "audio/AudOpen.h"
#include "audio/Gapless.h"
#include "common/Levels.h"
#include "editor/CueEditor.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/image/JixImage.h"
#include "video/mmedia2.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/PreOpen.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "startup/Tracing.h"

namespace {

using audiotest::indexOf;
using audiotest::indexValue;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::holds;
using showtest::kStepFrames;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr int kTransNone = 0, kTransXFade = 1, kTransMix = 2, kTransWait = 3;
constexpr int kAutoActPosnEnd = 2;

// One index file as it should be heard: its frames 0..nFrames-1, of base nBase.
struct tyHeardFile {
  int64_t nFrames;
  int64_t nBase;
};

// The first frame from `from` on at which channel 0 does not hold the files
// one after another, each whole; -1 when all of them are there.
int64_t firstBreak(const tyWav& w, int64_t from, const std::vector<tyHeardFile>& files) {
  int64_t f = from;
  for (const tyHeardFile& file : files) {
    for (int64_t i = 0; i < file.nFrames; i++, f++) {
      if (f >= w.frames() || indexOf(w.at(f, 0), file.nBase) != i) return f;
    }
  }
  return -1;
}

// The first frame from `from` on that holds any frame of the index file of
// base nBase (of nFrames frames); -1 none.
int64_t firstFrameOf(const tyWav& w, int64_t nBase, int64_t nFrames, int64_t from = 0) {
  for (int64_t f = from; f < w.frames(); f++) {
    const int64_t i = indexOf(w.at(f, 0), nBase);
    if (i >= 0 && i < nFrames) return f;
  }
  return -1;
}

class PlaylistShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
  // Opens the media of cues, all their files, as the pre-opening of the
  // following cues does while the cue before them (or their own earlier
  // files) play.
  void preOpen(const std::vector<int>& cues) {
    CueListLock lock(1);
    for (int c : cues)
      for (int nTurn = 0; nTurn < 8 && anyItemNotLoaded(c); nTurn++) loadOneCue(c);
  }
  bool anyItemNotLoaded(int nCue) const {
    for (int j = aCue[nCue].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        if (aAud[k].nAudState == JIX_CUE_STATE_NOT_LOADED) return true;
    return false;
  }
  std::vector<int> itemsOf(int nSub) const {
    std::vector<int> v;
    for (int k = aSub[nSub].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) v.push_back(k);
    return v;
  }
  // Cue "Qn" with one item: the first of a chain ("man"), or ("auto") one
  // that starts at the end of Q(n-1) with no delay. Returns the cue.
  int addChainedCue(int n, const tyItemSpec& item) {
    const int q = addCue("Q" + std::to_string(n), n == 1 ? 0 : JIX_ACT_AUTO);
    if (n > 1) {
      aCue[q].sAutoActCue = "Q" + std::to_string(n - 1);
      aCue[q].nAutoActPosn = kAutoActPosnEnd;
      aCue[q].nAutoActTime = 0;
    }
    addAudioSub(q, item);
    return q;
  }
  // A playlist of three index files of nLen frames, named sPrefix0.wav to
  // sPrefix2.wav, file n (1 to 3) of base n x 1000000; returns the sub-cue.
  int addThreeFilePlaylist(int nCue, const std::string& sPrefix, int64_t nLen) {
    std::vector<std::string> names;
    for (int i = 0; i < 3; i++)
      names.push_back(indexTone(sPrefix + std::to_string(i) + ".wav", nLen, (i + 1) * 1000000));
    return addPlaylist(nCue, names);
  }
  void addTwoPictureCue(int& nCue, std::vector<int>& aItems);
  void playPastAFileGoneWhileTheListPlays(int nTransType, int nTransTime, tyWav& rw, int64_t& rf1);
  std::vector<int> playOrderOf(int nSub) const {
    std::vector<int> v;
    for (int k = aSub[nSub].nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) v.push_back(k);
    return v;
  }
};

// ---- Gapless sequences: each file starts on the sample after the previous one's last.

TEST_F(PlaylistShow, ThreeCuesThatEachStartAtTheEndOfTheOneBeforeJoinWithoutAGap) {
  // Lengths off the 20 ms pass grid and on it: an end inside a pass and at its edge.
  const std::vector<tyHeardFile> files{{framesOf(300), 1000000}, {framesOf(410), 2000000}, {framesOf(250), 3000000}};
  int nPrev = -1;
  for (size_t i = 0; i < files.size(); i++) {
    const std::string sLabel = "Q" + std::to_string(i + 1);
    nPrev = addChainedCue(static_cast<int>(i) + 1, {indexTone(sLabel + ".wav", files[i].nFrames, files[i].nBase)});
  }
  load();
  preOpen({2, 3});
  for (int q = 1; q <= 3; q++) EXPECT_TRUE(aAud[aSub[aCue[q].nFirstSubIndex].nFirstAudIndex].bGapless) << q;
  const int64_t f = go();
  ASSERT_TRUE(reaches(nPrev, DONE, 2000));
  EXPECT_EQ(aCue[1].nCueState, DONE);
  EXPECT_EQ(aCue[2].nCueState, DONE);
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOf(w, files[0].nBase, files[0].nFrames), f);
  EXPECT_EQ(firstBreak(w, f, files), -1);
}

// Three such cues at levels of their own: each file is heard at its cue's
// level from its first sample, the one after the last of the file before.
TEST_F(PlaylistShow, ThreeChainedCuesAtDifferentLevelsEachJoinAtTheirOwnLevel) {
  const int64_t nLen = framesOf(500) + 77;  // no join on the edge of a block or a pass
  const double fValue[] = {0.5, 0.4, 0.3};
  const char* sLevel[] = {"0", "-6", "-12"};
  for (int i = 0; i < 3; i++) {
    tyItemSpec item{pcmWav("Q" + std::to_string(i + 1) + ".wav", showtest::kRate, 16, nLen,
                           [v = fValue[i]](int64_t, int) { return v; })};
    item.sDBLevel = sLevel[i];
    addChainedCue(i + 1, item);
  }
  load();
  preOpen({2, 3});
  for (int q = 1; q <= 3; q++) ASSERT_TRUE(aAud[aSub[aCue[q].nFirstSubIndex].nFirstAudIndex].bGapless) << q;
  const int64_t f = go();
  ASSERT_TRUE(reaches(3, DONE, 3000));
  run(100);
  const tyWav w = heard();
  ASSERT_GE(w.frames(), f + 3 * nLen + 1);
  for (int i = 0; i < 3; i++) {
    const float fExpected =
        static_cast<float>(std::round(fValue[i] * 32768.0) / 32768.0) * dbStringToLevel(sLevel[i]);
    for (int64_t k = 0; k < nLen; k++)
      ASSERT_FLOAT_EQ(w.at(f + i * nLen + k, 0), fExpected) << "cue " << i + 1 << ", frame " << k;
  }
  EXPECT_EQ(w.at(f + 3 * nLen, 0), 0.0f);
}

// A cue taken out of its sequence is played on its own after the cue before
// it: that cue's end no longer hands its file to the sequence's stream, where
// it was never heard and the cue never ended. Taken out by the editor's
// preview of its sub-cue (which plays it alone), or by the editor's close
// while the cue before it counts down to its start (that one keeps its
// sequence; this one, ready, is rebuilt and follows no sequence).
class GaplessLeaver : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(GaplessLeaver, ACueTakenOutOfItsSequencePlaysOnItsOwnAfterTheCueBefore) {
  const bool bByPreview = GetParam();
  const std::vector<tyHeardFile> files{{framesOf(300), 1000000}, {framesOf(410), 2000000}};
  addChainedCue(1, {indexTone("Q1.wav", files[0].nFrames, files[0].nBase)});
  addChainedCue(2, {indexTone("Q2.wav", files[1].nFrames, files[1].nBase)});
  const int nWait = bByPreview ? 0 : 500;
  aSub[aCue[1].nFirstSubIndex].nRelStartTime = nWait;
  load();
  preOpen({2});
  const int j2 = aCue[2].nFirstSubIndex;
  const int k2 = aSub[j2].nFirstAudIndex;
  ASSERT_TRUE(aAud[k2].bGapless);
  if (bByPreview) {
    CueListLock lock(1);
    closeSub(j2, false, false, true);
    clearSubGaplessInfo(j2);
    openMediaFile(k2, 0, -1, 0, false, false);
    ASSERT_EQ(aAud[k2].nFileState, 1);
  }
  const int64_t fGo = go();
  if (!bByPreview) {
    run(100);
    CueListLock lock(1);
    setGaplessInfo();
  }
  ASSERT_FALSE(aAud[k2].bGapless);
  ASSERT_TRUE(reaches(2, DONE, 3000)) << "Q2 ends";
  run(100);
  const tyWav w = heard();
  const int64_t f = fGo + framesOf(nWait);
  EXPECT_EQ(firstBreak(w, f, {files[0]}), -1) << "Q1 whole";
  const int64_t f2 = firstFrameOf(w, files[1].nBase, files[1].nFrames, f);
  ASSERT_GE(f2, f + files[0].nFrames);
  EXPECT_LE(f2, f + files[0].nFrames + kStepFrames) << "Q2 at the pass that finds Q1's end";
  EXPECT_EQ(firstBreak(w, f2, {files[1]}), -1) << "Q2 whole";
}

INSTANTIATE_TEST_SUITE_P(Ways, GaplessLeaver, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "ByThePreview" : "ByAnEditorCloseDuringTheFirstCuesWait");
});

// Two cues, each starting at the end of the one before, on the same two
// outputs named in the other order, at a level of their own on each: each
// file is heard at its own levels on each output. (Chained, the second was
// heard through the first one's rows, its levels on the outputs swapped.)
TEST_F(PlaylistShow, ChainedCuesOnTheSameOutputsInOtherRowsEachKeepTheirLevels) {
  addOutput("Rear", "3-4");
  const int q1 = addChainedCue(1, {constTone("Q1.wav", framesOf(300), 0.5f)});
  tyItemSpec second{constTone("Q2.wav", framesOf(300), 0.5f)};
  second.sOutput = "Rear";
  second.sDBLevel = "-20";
  const int q2 = addChainedCue(2, second);
  for (const int q : {q1, q2}) {
    tyAud& a = aAud[aSub[aCue[q].nFirstSubIndex].nFirstAudIndex];
    a.sLogicalDev[1] = q == q1 ? "Rear" : "Front";
    a.sDBLevel[1] = "0";
    a.fBVLevel[1] = a.fSavedBVLevel[1] = 1.0f;
  }
  load();
  preOpen({q2});
  const int64_t f = go();
  ASSERT_TRUE(reaches(q2, DONE, 3000));
  run(50);
  const tyWav w = heard();
  const int64_t f1 = f + framesOf(150), f2 = f + framesOf(450);
  EXPECT_FLOAT_EQ(w.at(f1, 0), 0.5f) << "Q1 on Front";
  EXPECT_FLOAT_EQ(w.at(f1, 2), 0.5f) << "Q1 on Rear";
  EXPECT_FLOAT_EQ(w.at(f2, 0), 0.5f) << "Q2 on Front at 0 dB";
  EXPECT_FLOAT_EQ(w.at(f2, 2), 0.5f * dbStringToLevel("-20")) << "Q2 on Rear at -20 dB";
}

TEST_F(PlaylistShow, AGaplessPlaylistPlaysItsThreeFilesWithoutAGap) {
  const std::vector<tyHeardFile> files{{framesOf(300), 1000000}, {framesOf(410) + 3, 2000000}, {framesOf(260), 3000000}};
  const int q1 = addCue("Q1");
  std::vector<std::string> names;
  for (size_t i = 0; i < files.size(); i++)
    names.push_back(indexTone("pl" + std::to_string(i) + ".wav", files[i].nFrames, files[i].nBase));
  const int s = addPlaylist(q1, names);
  load();
  preOpen({q1});
  ASSERT_TRUE(aSub[s].bGapless);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOf(w, files[0].nBase, files[0].nFrames), f);
  EXPECT_EQ(firstBreak(w, f, files), -1);
}

// A gapless list's first file removed as the editor's Remove does, the list
// loaded and not yet played, or played once and gone back to: each time it
// is played from then on, the two files left are heard one after the other,
// without a gap (before, the list's sequence still started with the removed
// file: once a run had freed the list's streams, the files left were opened
// with none, and the list was silent from then on).
class FirstFileRemovedShow : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstFileRemovedShow, TheGaplessListPlaysTheFilesLeftEachTime) {
  const bool bPlayedBefore = GetParam();
  const std::vector<tyHeardFile> files{{framesOf(300), 2000000}, {framesOf(300), 3000000}};
  const int q1 = addCue("Q1");
  const int s = addThreeFilePlaylist(q1, "rm", framesOf(300));
  load();
  preOpen({q1});
  ASSERT_TRUE(aSub[s].bGapless);
  if (bPlayedBefore) {
    go();
    ASSERT_TRUE(reaches(q1, DONE, 2000));
    run(100);
  }
  const std::vector<int> k = itemsOf(s);
  {
    CueListLock lock(1);
    if (bPlayedBefore) GoToCue(q1, 1, 0);
    closeAud(k[0], false, true);
    aAud[k[0]].bExists = false;
    aSub[s].nFirstAudIndex = k[1];
    aAud[k[1]].nPrevAudIndex = -1;
    setDerivedSubFields(s, true);
    generatePlayOrder(s, true);
    setGaplessInfo();
  }
  ASSERT_TRUE(aSub[s].bGapless);
  std::vector<int64_t> aGoFrames;
  for (int nRun = 1; nRun <= 2; nRun++) {
    if (nRun > 1) {
      CueListLock lock(1);
      GoToCue(q1, 1, 0);
    }
    mainThreadTurn();
    preOpen({q1});
    aGoFrames.push_back(go());
    ASSERT_TRUE(reaches(q1, DONE, 2000)) << nRun;
    run(100);
  }
  const tyWav w = heard();
  for (size_t n = 0; n < aGoFrames.size(); n++) {
    SCOPED_TRACE(n + 1);
    const int64_t f = aGoFrames[n];
    EXPECT_EQ(firstFrameOf(w, files[0].nBase, files[0].nFrames, f), f);
    EXPECT_EQ(firstBreak(w, f, files), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstFileRemovedShow, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "AfterARun" : "BeforeItsFirstRun");
});

// A chain of three cues, the Go pointer moved onto its second cue, before
// the chain has played or after it has: the Go plays the second and third
// files whole, the third from the sample after the second's last.
class ChainEnteredInTheMiddle : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(ChainEnteredInTheMiddle, TheGoPlaysTheRestOfTheChainWithoutAGap) {
  const bool bPlayedBefore = GetParam();
  const std::vector<tyHeardFile> files{{framesOf(300), 1000000}, {framesOf(410), 2000000}, {framesOf(250), 3000000}};
  for (size_t i = 0; i < files.size(); i++) {
    const std::string sLabel = "Q" + std::to_string(i + 1);
    addChainedCue(static_cast<int>(i) + 1, {indexTone(sLabel + ".wav", files[i].nFrames, files[i].nBase)});
  }
  load();
  preOpen({2, 3});
  if (bPlayedBefore) {
    go();
    ASSERT_TRUE(reaches(3, DONE, 3000));
    run(100);
  }
  {
    CueListLock lock(1);
    GoToCue(2, 1, 0);
  }
  mainThreadTurn();
  preOpen({2, 3});
  const int64_t f = go();
  ASSERT_TRUE(reaches(3, DONE, 3000));
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOf(w, files[1].nBase, files[1].nFrames, f), f);
  EXPECT_EQ(firstBreak(w, f, {files[1], files[2]}), -1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ChainEnteredInTheMiddle, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "AfterARun" : "BeforeItsFirstRun");
});

// Two chained cues, loaded and opened, then a change as the editor makes it
// (the second cue's auto-start delay set from 0 to 10 ms, or from 10 ms back
// to 0) and the editor's close, and a Go at once, before the opening of the
// following cues comes round: the first file is heard whole and its cue
// ends, and the second whole after it, 10 ms later or on the sample after
// its last. (Before, the first file played through the streams of its old
// place in the chain, freed by the close, or through its own where the chain
// now shares one: silent or not, its cue never ended.)
class ChainChangedInTheEditor : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(ChainChangedInTheEditor, AGoAtOncePlaysBothFilesWhole) {
  const bool bJoined = GetParam();  // the change joins the cues into one sequence
  const std::vector<tyHeardFile> files{{framesOf(300), 1000000}, {framesOf(410), 2000000}};
  addChainedCue(1, {indexTone("Q1.wav", files[0].nFrames, files[0].nBase)});
  addChainedCue(2, {indexTone("Q2.wav", files[1].nFrames, files[1].nBase)});
  const int nDelay = 10;
  if (bJoined) aCue[2].nAutoActTime = nDelay;
  load();
  preOpen({1, 2});
  const int k1 = itemOf(aCue[1].nFirstSubIndex), k2 = itemOf(aCue[2].nFirstSubIndex);
  ASSERT_EQ(aAud[k1].bGapless, !bJoined);
  {
    CueListLock lock(1);
    aCue[2].nAutoActTime = bJoined ? 0 : nDelay;
    setGaplessInfo();
    gnCallOpenNextCues = 1;
  }
  ASSERT_EQ(aAud[k1].bGapless, bJoined);
  ASSERT_EQ(aAud[k2].bGapless, bJoined);
  const int64_t f = go();
  ASSERT_TRUE(reaches(2, DONE, 3000)) << "Q1 state " << aCue[1].nCueState << ", Q2 state " << aCue[2].nCueState;
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOf(w, files[0].nBase, files[0].nFrames), f);
  EXPECT_EQ(firstBreak(w, f, {files[0]}), -1) << "Q1 whole";
  const int64_t f2 = firstFrameOf(w, files[1].nBase, files[1].nFrames, f);
  if (bJoined) EXPECT_EQ(f2, f + files[0].nFrames) << "Q2 on the sample after Q1's last";
  else EXPECT_GE(f2, f + files[0].nFrames + framesOf(nDelay)) << "Q2 after its delay";
  EXPECT_EQ(firstBreak(w, f2, {files[1]}), -1) << "Q2 whole";
}

INSTANTIATE_TEST_SUITE_P(Ways, ChainChangedInTheEditor, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "IntoOneSequence" : "OutOfItsSequence");
});

// The same change made a while after the load, and the editor closed: the
// next control passes open both files again, so that even a Go at once
// joins a first file shorter than a pass or two on the sample.
TEST_P(ChainChangedInTheEditor, TheCloseReopensBothFilesWithinAFewPasses) {
  const bool bJoined = GetParam();
  const std::vector<tyHeardFile> files{{framesOf(30), 1000000}, {framesOf(410), 2000000}};
  addChainedCue(1, {indexTone("Q1.wav", files[0].nFrames, files[0].nBase)});
  addChainedCue(2, {indexTone("Q2.wav", files[1].nFrames, files[1].nBase)});
  const int nDelay = 10;
  if (bJoined) aCue[2].nAutoActTime = nDelay;
  load();
  preOpen({1, 2});
  run(1000);
  const int k1 = itemOf(aCue[1].nFirstSubIndex), k2 = itemOf(aCue[2].nFirstSubIndex);
  {
    CueListLock lock(1);
    aCue[2].nAutoActTime = bJoined ? 0 : nDelay;
    // As the editor's change marks it.
    aCue[2].bCloseCueAfterEdit = true;
  }
  gbEditorOpen = true;
  closeEditor();
  ASSERT_EQ(aAud[k2].nFileState, 0) << "closed by the editor's close";
  run(60);
  EXPECT_EQ(aAud[k1].nFileState, 1) << "Q1 state " << aAud[k1].nAudState;
  EXPECT_EQ(aAud[k2].nFileState, 1) << "Q2 state " << aAud[k2].nAudState;
  const int64_t f = go();
  ASSERT_TRUE(reaches(2, DONE, 3000)) << "Q1 state " << aCue[1].nCueState << ", Q2 state " << aCue[2].nCueState;
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOf(w, files[0].nBase, files[0].nFrames), f);
  const int64_t f2 = firstFrameOf(w, files[1].nBase, files[1].nFrames, f);
  if (bJoined) EXPECT_EQ(f2, f + files[0].nFrames) << "Q2 on the sample after Q1's last";
  else EXPECT_GE(f2, f + files[0].nFrames + framesOf(nDelay)) << "Q2 after its delay";
  EXPECT_EQ(firstBreak(w, f2, {files[1]}), -1) << "Q2 whole";
}

// Two chained cues whose files are not open at the Go (as the opening of
// the following cues leaves them past its limits): the first file is heard
// whole and the second whole after it, and both cues end. (Before, the
// first cue's end freed the chain's streams; the second file, opened then,
// waited for streams that only the chain's first file makes: nothing was
// heard and its cue never ended.)
TEST_F(PlaylistShow, AChainWhoseFilesAreNotOpenAtTheGoPlaysBothFilesWhole) {
  const std::vector<tyHeardFile> files{{framesOf(300), 1000000}, {framesOf(410), 2000000}};
  addChainedCue(1, {indexTone("Q1.wav", files[0].nFrames, files[0].nBase)});
  addChainedCue(2, {indexTone("Q2.wav", files[1].nFrames, files[1].nBase)});
  load();
  {
    CueListLock lock(1);
    for (const int q : {1, 2}) {
      const int k = itemOf(aCue[q].nFirstSubIndex);
      ASSERT_TRUE(aAud[k].bGapless) << q;
      closeAud(k, false, false);
      aAud[k].nAudState = JIX_CUE_STATE_NOT_LOADED;
      setCueState(q);
    }
  }
  const int64_t f = go();
  ASSERT_TRUE(reaches(2, DONE, 3000)) << "Q2 state " << aCue[2].nCueState;
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOf(w, files[0].nBase, files[0].nFrames), f);
  EXPECT_EQ(firstBreak(w, f, {files[0]}), -1) << "Q1 whole";
  const int64_t f2 = firstFrameOf(w, files[1].nBase, files[1].nFrames, f);
  ASSERT_GE(f2, f + files[0].nFrames);
  EXPECT_LE(f2, f + files[0].nFrames + kStepFrames) << "Q2 at the pass that finds Q1's end";
  EXPECT_EQ(firstBreak(w, f2, {files[1]}), -1) << "Q2 whole";
}

// ---- A file from its start.

// A file played from its start without a fade-in is heard as it is, from
// its first sample: no ramp-in softens it, whether it plays alone, first in a
// chain of cues or first in a playlist (both of which start a gapless
// stream with it). 16- and 24-bit files at the device's rate and 0 dB are
// heard at exactly their samples.
struct tyFromStart {
  const char* sName;
  int nHow;  // 0 a cue alone, 1 the first of a chain of cues, 2 the first of a playlist
  int nBits;
};
void PrintTo(const tyFromStart& c, std::ostream* os) { *os << c.sName; }

class FileFromItsStart : public PlaylistShow, public ::testing::WithParamInterface<tyFromStart> {};

TEST_P(FileFromItsStart, IsHeardAsItsFileHoldsItFromItsFirstSample) {
  const tyFromStart& c = GetParam();
  const int64_t nLen = framesOf(300);
  // A tone that starts at its peak, where a ramp-in shows most.
  const auto tone = [](int64_t i, int) {
    return 0.5 * std::cos(2.0 * M_PI * 440.0 * static_cast<double>(i) / showtest::kRate);
  };
  const std::string sFirst = pcmWav("first.wav", showtest::kRate, c.nBits, nLen, tone);
  const std::string sNext = pcmWav("next.wav", showtest::kRate, c.nBits, nLen, tone);
  const int q1 = addCue("Q1");
  int nItem = -1;
  if (c.nHow == 2) {
    nItem = itemsOf(addPlaylist(q1, {sFirst, sNext}))[0];
  } else {
    nItem = itemOf(addAudioSub(q1, {sFirst}));
    if (c.nHow == 1) addChainedCue(2, {sNext});
  }
  load();
  preOpen({q1});
  ASSERT_EQ(aAud[nItem].bGapless, c.nHow != 0);
  run(showtest::kStepMs);  // silence before it
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  run(100);
  const tyWav w = heard();
  ASSERT_GE(w.frames(), f + nLen);
  const double fScale = c.nBits == 24 ? 8388608.0 : 32768.0;
  for (int64_t k = 0; k < nLen; k++) {
    const float fSample = static_cast<float>(std::round(tone(k, 0) * fScale) / fScale);
    ASSERT_EQ(w.at(f + k, 0), fSample) << "frame " << k;
    ASSERT_EQ(w.at(f + k, 1), fSample) << "frame " << k;
  }
  EXPECT_TRUE(holds(w, 0, f, 0.0f)) << "nothing before it";
}

INSTANTIATE_TEST_SUITE_P(Starts, FileFromItsStart,
                         ::testing::Values(tyFromStart{"Alone16", 0, 16}, tyFromStart{"Alone24", 0, 24},
                                           tyFromStart{"FirstOfAChain16", 1, 16}, tyFromStart{"FirstOfAChain24", 1, 24},
                                           tyFromStart{"FirstOfAPlaylist16", 2, 16},
                                           tyFromStart{"FirstOfAPlaylist24", 2, 24}),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- Play order.

// Each file of the list is heard whole, once, in the order the list plays
// them: file order, or the random order drawn for it.
class PlaylistOrderShow : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(PlaylistOrderShow, EveryFileIsHeardOnceInThePlayOrder) {
  const bool bRandom = GetParam();
  const int n = 5;
  // Long enough that the pre-opening, which keeps only the playing file and
  // the one after it open, has the next file open before each join: the end
  // of a gapless file is confirmed a quarter second after it is heard.
  const int64_t nLen = framesOf(600);
  const int q1 = addCue("Q1");
  std::vector<std::string> names;
  for (int i = 0; i < n; i++) names.push_back(indexTone("o" + std::to_string(i) + ".wav", nLen, (i + 1) * 1000000));
  const int s = addPlaylist(q1, names);
  aSub[s].bPLRandom = bRandom;
  load();
  preOpen({q1});
  ASSERT_EQ(aSub[s].bPLRandom, bRandom);
  const std::vector<int> order = playOrderOf(s);
  ASSERT_EQ(order.size(), static_cast<size_t>(n));
  if (!bRandom) {
    EXPECT_EQ(order, itemsOf(s));
  }
  const bool bGapless = aSub[s].bGapless;  // a list in file order is gapless, a random one not
  EXPECT_EQ(bGapless, !bRandom);
  go();
  ASSERT_TRUE(reaches(q1, DONE, 6000));
  run(100);
  const tyWav w = heard();
  int64_t from = 0;
  for (int k : order) {
    const int64_t nBase = aAud[k].nAudNo * 1000000;
    const int64_t at = firstFrameOf(w, nBase, nLen, from);
    ASSERT_GE(at, from) << "item " << aAud[k].nAudNo << " is not heard after the one before it";
    EXPECT_EQ(firstBreak(w, at, {{nLen, nBase}}), -1) << "item " << aAud[k].nAudNo;
    from = at + nLen;
  }
  for (int i = 1; i <= n; i++) EXPECT_EQ(firstFrameOf(w, i * 1000000, nLen, from), -1) << "file " << i << " again";
}

// A playlist started at its second file: the first counts as played and is
// never heard; the second and third play in turn.
TEST_F(PlaylistShow, APlaylistStartedAtAChosenFilePlaysFromThatFileOn) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(200);
  const int s = addThreeFilePlaylist(q1, "s", nLen);
  load();
  preOpen({q1});
  const std::vector<int> items = itemsOf(s);
  const int64_t f = frame();
  {
    CueListLock lock(1);
    playSub(s, 0, 0, 0, 0, -1, 2, 1, 0);
  }
  mainThreadTurn();
  EXPECT_EQ(aAud[items[0]].nAudState, DONE);
  EXPECT_EQ(aSub[s].nCurrPlayIndex, items[1]);
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOf(w, 1000000, nLen), -1) << "the first file is not heard";
  const int64_t at = firstFrameOf(w, 2000000, nLen);
  EXPECT_NEAR(static_cast<double>(at - f), 0.0, kStepFrames);
  EXPECT_GT(firstFrameOf(w, 3000000, nLen, at), at);
}

// A "play cue" command (MIDI, DMX) on a list paused in its second file (or
// its first) plays the list again from its first file: both files are heard
// whole, one after the other, and the cue ends; with the mixers (a gapless
// list) or without.
class PlayFromStartShow : public PlaylistShow, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(PlayFromStartShow, AListPausedInAFilePlaysWholeAgainFromItsFirst) {
  const auto [bMixers, nPausedFile] = GetParam();
  useMixers(bMixers);
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(400);
  std::vector<std::string> names;
  for (int i = 0; i < 2; i++) names.push_back(indexTone("ps" + std::to_string(i) + ".wav", nLen, (i + 1) * 1000000));
  const int s = addPlaylist(q1, names);
  load();
  preOpen({q1});
  ASSERT_EQ(aSub[s].bGapless, bMixers) << "a list is gapless through the mixers only";
  const std::vector<int> items = itemsOf(s);
  go();
  // The second file counts as playing once its join has been confirmed.
  run(nPausedFile == 2 ? 700 : 200);
  ASSERT_EQ(aAud[items[static_cast<size_t>(nPausedFile - 1)]].nAudState, JIX_CUE_STATE_PLAYING);
  {
    CueListLock lock(1);
    pauseCue(q1, false);
  }
  mainThreadTurn();
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PAUSED);
  run(200);
  const int64_t f = frame();
  playCueFromStart(q1);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q1, DONE, 3000)) << "state " << aCue[q1].nCueState;
  run(200);
  const tyWav w = heard();
  const int64_t at = firstFrameOf(w, 1000000, nLen, f);
  ASSERT_GE(at, f) << "the first file is not heard again";
  EXPECT_LE(at - f, 2 * kStepFrames);
  EXPECT_EQ(firstBreak(w, at, {{nLen, 1000000}, {nLen, 2000000}}), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayFromStartShow, ::testing::Combine(::testing::Bool(), ::testing::Values(2, 1)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "WithMixers" : "WithoutMixers") +
                                  (std::get<1>(info.param) == 2 ? "InTheSecondFile" : "InTheFirstFile");
                         });

// A random list started at a chosen file (the editor's highlighted row) goes
// on from there in its play order: the files before it in that order count
// as played, the ones after it play in turn, each where the one before it
// ends, whatever their file numbers.
struct tyRandomStart {
  const char* sName;
  std::vector<int> aOrder;  // file numbers in play order
  int nStartNo;
};
class RandomStartShow : public PlaylistShow, public ::testing::WithParamInterface<tyRandomStart> {};

TEST_P(RandomStartShow, TheListGoesOnInItsPlayOrderFromTheChosenFile) {
  const tyRandomStart& c = GetParam();
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(200);
  const int s = addThreeFilePlaylist(q1, "r", nLen);
  aSub[s].bPLRandom = true;
  load();
  preOpen({q1});
  auto fileNos = [&] {
    std::vector<int> v;
    for (int k : playOrderOf(s)) v.push_back(aAud[k].nAudNo);
    return v;
  };
  // Shuffled again until a draw gives the case's order (1 in 6 a draw).
  for (int nDraw = 0; nDraw < 400 && fileNos() != c.aOrder; nDraw++) generatePlayOrder(s, true);
  ASSERT_EQ(fileNos(), c.aOrder);
  const std::vector<int> order = playOrderOf(s);
  const size_t nAt = static_cast<size_t>(std::find(c.aOrder.begin(), c.aOrder.end(), c.nStartNo) - c.aOrder.begin());
  const int64_t f = frame();
  {
    CueListLock lock(1);
    playSub(s, 0, 0, 0, 0, -1, c.nStartNo, 1, 0);
  }
  mainThreadTurn();
  EXPECT_EQ(aSub[s].nCurrPlayIndex, order[nAt]);
  for (size_t i = 0; i < order.size(); i++) {
    if (i < nAt) {
      EXPECT_EQ(aAud[order[i]].nAudState, DONE) << "file " << c.aOrder[i] << " before the start";
    } else if (i > nAt) {
      EXPECT_EQ(aAud[order[i]].nAudState, JIX_CUE_STATE_PL_READY) << "file " << c.aOrder[i] << " after it";
    }
  }
  ASSERT_TRUE(reaches(q1, DONE, 3000));
  run(100);
  const tyWav w = heard();
  int64_t from = f;
  for (size_t i = nAt; i < order.size(); i++) {
    const int64_t nBase = c.aOrder[i] * 1000000;
    const int64_t at = firstFrameOf(w, nBase, nLen, f);
    ASSERT_GE(at, 0) << "file " << c.aOrder[i] << " is not heard";
    EXPECT_NEAR(static_cast<double>(at - from), 0.0, kStepFrames) << "file " << c.aOrder[i];
    EXPECT_EQ(firstBreak(w, at, {{nLen, nBase}}), -1) << "file " << c.aOrder[i];
    from = at + nLen;
  }
  for (size_t i = 0; i < nAt; i++)
    EXPECT_EQ(firstFrameOf(w, c.aOrder[i] * 1000000, nLen, f), -1) << "file " << c.aOrder[i] << " is heard";
}

INSTANTIATE_TEST_SUITE_P(Orders, RandomStartShow,
                         ::testing::Values(tyRandomStart{"ALowerNumberedFileAfterTheStart", {2, 3, 1}, 3},
                                           tyRandomStart{"AHigherNumberedFileBeforeTheStart", {1, 3, 2}, 2}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A repeating list whose last file plays has its first file open as the
// next one: a pre-opening meanwhile (a Go of another cue asks for one) keeps
// it open as it stands, rather than closing it and opening it again just
// before it is due. The list then goes on with it.
TEST_F(PlaylistShow, ARepeatingListKeepsItsFirstFileOpenWhileItsLastPlays) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(800);
  const int s = addThreeFilePlaylist(q1, "w", nLen);
  aSub[s].bVideoRepeat = true;
  load();
  const std::vector<int> items = itemsOf(s);
  go();
  ASSERT_TRUE(runUntil([&] { return aSub[s].nCurrPlayIndex == items[2] && showtest::active(q1); }, 4000));
  run(200);
  ASSERT_EQ(aAud[items[2]].nAudState, JIX_CUE_STATE_PLAYING);
  ASSERT_EQ(aAud[items[0]].nFileState, 1) << "the first file is open as the next one";
  const int nStream = aAud[items[0]].nSourceChannel;
  ASSERT_NE(nStream, 0);
  openNextCues(1, -1, -2, 0, 1, -1, 0);
  EXPECT_EQ(aAud[items[0]].nFileState, 1);
  EXPECT_EQ(aAud[items[0]].nSourceChannel, nStream) << "the first file was closed and opened again";
  ASSERT_TRUE(runUntil([&] { return aSub[s].nCurrPlayIndex == items[0]; }, 2000));
  EXPECT_EQ(aAud[items[0]].nAudState, JIX_CUE_STATE_PLAYING);
}

// ---- Levels.

// Three whole 1 s files at relative levels 100, 50 and 100 % of the sub-cue's
// level on each device: the list is gapless all the same, and each file is
// heard at its own level from its first sample, the sample after the last
// one of the file before it, on every device. The files are 16-bit PCM of
// one value each, a different one per file, so that a join a sample early
// or late, or a level taken late, shows. At the device's rate each frame is
// checked exactly; files at 44.1 kHz go through a resampler, whose filter
// blends the two values for a few frames either side of a join: there the
// frames around the join are left out, and the rest must hold their value.
class PlaylistLevelShow : public PlaylistShow, public ::testing::WithParamInterface<int> {};

TEST_P(PlaylistLevelShow, EachItemPlaysAtItsRelativeLevelFromItsJoinOnEveryDevice) {
  const int nFileRate = GetParam();
  const bool bExact = nFileRate == showtest::kRate;
  constexpr int64_t kResamplerReach = 32;  // device frames either side of a join
  constexpr float kResampledClose = 2e-3f;
  addOutput("Rear", "3-4");
  const int q1 = addCue("Q1");
  // A second of each file and a few frames more, so that no join falls on
  // the edge of a block or of a control pass.
  const int64_t nFile = nFileRate + 101;
  // Where file i begins on the device, from the first one's first frame.
  const auto joinAt = [&](int i) { return (i * nFile * showtest::kRate + nFileRate / 2) / nFileRate; };
  const double fValue[] = {0.5, 0.4, 0.3};
  const float fRel[] = {100.0f, 50.0f, 100.0f};
  std::vector<std::string> names;
  for (int i = 0; i < 3; i++)
    names.push_back(
        pcmWav("l" + std::to_string(i) + ".wav", nFileRate, 16, nFile, [v = fValue[i]](int64_t, int) { return v; }));
  const int s = addPlaylist(q1, names);
  aSub[s].sPLLogicalDev[1] = "Rear";
  aSub[s].sPLMastDBLevel[1] = "-6";
  aSub[s].fPLMastBVLevel[1] = dbStringToLevel("-6");
  const std::vector<int> items = itemsOf(s);
  for (int i = 0; i < 3; i++) aAud[items[i]].fRelLevel = fRel[i];
  load();
  preOpen({q1});
  ASSERT_EQ(aAud[items[1]].fRelLevel, 50.0f);
  ASSERT_FLOAT_EQ(aSub[s].fPLMastBVLevel[1], dbStringToLevel("-6"));
  EXPECT_TRUE(aSub[s].bGapless) << "gapless whatever the relative levels";
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 4000));
  run(100);
  const tyWav w = heard();
  const float fRear = dbStringToLevel("-6");
  const int64_t nSkip = bExact ? 0 : kResamplerReach;
  ASSERT_GE(w.frames(), f + joinAt(3) + nSkip + 1);
  // Each file from its first frame to its last, on both devices, then silence.
  for (int i = 0; i < 3; i++) {
    const float fSample = static_cast<float>(std::round(fValue[i] * 32768.0) / 32768.0);
    const float fLevel = fRel[i] / 100.0f;
    for (int64_t at = f + joinAt(i) + nSkip; at < f + joinAt(i + 1) - nSkip; at++) {
      const int64_t k = at - f - joinAt(i);
      if (bExact) {
        ASSERT_FLOAT_EQ(w.at(at, 0), fSample * fLevel) << "file " << i + 1 << ", frame " << k;
        ASSERT_FLOAT_EQ(w.at(at, 2), fSample * (fRear * fLevel)) << "file " << i + 1 << ", frame " << k << ", Rear";
      } else {
        ASSERT_NEAR(w.at(at, 0), fSample * fLevel, kResampledClose) << "file " << i + 1 << ", frame " << k;
        ASSERT_NEAR(w.at(at, 2), fSample * (fRear * fLevel), kResampledClose)
            << "file " << i + 1 << ", frame " << k << ", Rear";
      }
    }
  }
  EXPECT_TRUE(holds(w, f + joinAt(3) + nSkip, f + joinAt(3) + nSkip + framesOf(50), 0.0f));
  EXPECT_EQ(w.at(f + joinAt(3) + nSkip, 2), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FileRates, PlaylistLevelShow, ::testing::Values(48000, 44100),
                         [](const auto& info) { return "Files" + std::to_string(info.param); });

// A gapless list of whole seconds of files at mixed rates on a 48 kHz
// device: the list's stream runs at its first file's rate, so the 48 kHz file
// between two 44.1 kHz ones is resampled into it, and is heard to its last
// frame: it rises to its end, and the third file is heard two seconds after
// the first one's first frame, not early. A second of 48 kHz frames is a
// whole number of the resampler's reads, where the last frames it held were
// once lost.
TEST_F(PlaylistShow, AFileAtAnotherRateInAGaplessListIsHeardToItsLastFrame) {
  const int q1 = addCue("Q1");
  const int aRate[] = {44100, 48000, 44100};
  std::vector<std::string> names;
  for (int i = 0; i < 3; i++) {
    const int r = aRate[i];
    names.push_back(pcmWav("m" + std::to_string(i) + ".wav", r, 16, r, [i, r](int64_t k, int) {
      return i == 1 ? 0.2 + 0.1 * static_cast<double>(k) / r : (i == 0 ? 0.5 : 0.125);
    }));
  }
  const int s = addPlaylist(q1, names);
  load();
  preOpen({q1});
  ASSERT_TRUE(aSub[s].bGapless);
  go();
  ASSERT_TRUE(reaches(q1, DONE, 4000));
  run(100);
  const tyWav w = heard();
  int64_t fFirst = -1, fThird = -1;
  for (int64_t f = 0; f < w.frames() && fThird < 0; f++) {
    if (fFirst < 0 && w.at(f, 0) > 0.4f) fFirst = f;
    if (fFirst >= 0 && f > fFirst + framesOf(1500) && w.at(f, 0) < 0.17f) fThird = f;
  }
  ASSERT_GE(fFirst, 0);
  ASSERT_GE(fThird, 0);
  EXPECT_NEAR(fThird - fFirst, framesOf(2000), 2) << "the third file's first frame";
  EXPECT_NEAR(w.at(fThird - framesOf(2), 0), 0.2 + 0.1 * 0.998, 6e-5) << "the second file 2 ms before its end";
}

// ---- Transitions.

// Four files of 600 ms: a 200 ms cross-fade into the second, the third mixed
// in 100 ms before the second ends, a 200 ms wait before the fourth, and the
// fourth ends the list. An item starts on the pass at which its transition
// is due, so its start is checked to the pass and its sound to the sample.
TEST_F(PlaylistShow, CrossFadeMixWaitAndNoneStartTheNextItemWhenTheySay) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(600);
  std::vector<std::string> names;
  for (int i = 0; i < 4; i++) names.push_back(indexTone("t" + std::to_string(i) + ".wav", nLen, (i + 1) * 1000000));
  const int s = addPlaylist(q1, names);
  const std::vector<int> items = itemsOf(s);
  const struct { int nType, nTime; } trans[] = {{kTransXFade, 200}, {kTransMix, 100}, {kTransWait, 200}, {kTransNone, 0}};
  for (int i = 0; i < 4; i++) {
    aAud[items[i]].nTransType = trans[i].nType;
    aAud[items[i]].nTransTime = trans[i].nTime;
  }
  load();
  preOpen({q1});
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(aAud[items[i]].nTransType, trans[i].nType) << i;
    EXPECT_EQ(aAud[items[i]].nTransTime, trans[i].nTime) << i;
  }
  // The frame from which each item sounds: that of the pass that started it.
  std::vector<int64_t> at(4, -1);
  at[0] = go();
  ASSERT_TRUE(runUntil([&] {
    for (int i = 1; i < 4; i++)
      if (at[i] < 0 && aAud[items[i]].nAudState >= JIX_CUE_STATE_FADING_IN &&
          aAud[items[i]].nAudState <= JIX_CUE_STATE_FADING_OUT)
        at[i] = frame();
    return aCue[q1].nCueState == DONE;
  }, 4000));
  run(100);
  const tyWav w = heard();
  auto value = [](int nItem, int64_t i) { return indexValue(i, (nItem + 1) * 1000000); };
  auto expectAlone = [&](int nItem, int64_t from, int64_t to) {
    for (int64_t k = from; k < to; k++) ASSERT_EQ(w.at(k, 0), value(nItem, k - at[nItem])) << "item " << nItem << " at " << k;
  };
  const int64_t nPass = kStepFrames;

  // Cross-fade: the second starts as the first begins its fade-out, 200 ms
  // before its end, fades in over 200 ms and is then heard alone.
  EXPECT_NEAR(static_cast<double>(at[1] - at[0]), framesOf(400), nPass);
  expectAlone(0, at[0], at[1]);
  EXPECT_LT(w.at(at[1], 0), value(0, at[1] - at[0])) << "the first item fades";
  const int64_t nHalf = at[1] + framesOf(100);
  EXPECT_NE(w.at(nHalf, 0), value(1, nHalf - at[1])) << "the second item is still fading in";
  expectAlone(1, at[1] + framesOf(200) + nPass, at[2]);

  // Mix: the third starts 100 ms before the second ends, both at full level.
  EXPECT_NEAR(static_cast<double>(at[2] - at[1]), framesOf(500), nPass);
  for (int64_t k = at[2]; k < at[1] + nLen; k++)
    ASSERT_EQ(w.at(k, 0), value(1, k - at[1]) + value(2, k - at[2])) << k;
  expectAlone(2, at[1] + nLen, at[2] + nLen);

  // Wait: 200 ms of silence after the third, then the fourth, whole.
  const int64_t nGap = at[3] - (at[2] + nLen);
  EXPECT_GE(nGap, framesOf(200));
  EXPECT_LE(nGap, framesOf(200) + 2 * nPass);
  for (int64_t k = at[2] + nLen; k < at[3]; k++) ASSERT_EQ(w.at(k, 0), 0.0f) << k;
  expectAlone(3, at[3], at[3] + nLen);
  // None: the list ends with the fourth.
  EXPECT_EQ(w.at(at[3] + nLen, 0), 0.0f);
}

// A repeating list of a 700 ms file cross-faded over 300 ms into a 1200 ms
// one, which cross-fades over 600 ms back into the first: the first file has
// only 400 ms before its own fade-out, so the fade round the loop is 400 ms
// on both sides. The first file starts again as the second begins that
// fade-out, 400 ms before its end; until then the second is heard alone.
TEST_F(PlaylistShow, ARepeatingListsCrossFadeIntoItsFirstFileIsOneLengthOnBothSides) {
  const int q1 = addCue("Q1");
  const int64_t nLenB = framesOf(1200);
  const int s = addPlaylist(q1, {indexTone("r0.wav", framesOf(700), 1000000), indexTone("r1.wav", nLenB, 2000000)});
  aSub[s].bVideoRepeat = true;
  const std::vector<int> items = itemsOf(s);
  aAud[items[0]].nTransType = kTransXFade;
  aAud[items[0]].nTransTime = 300;
  aAud[items[1]].nTransType = kTransXFade;
  aAud[items[1]].nTransTime = 600;
  load();
  preOpen({q1});
  go();
  // The frames from which the second file and then the first, again, sound.
  int64_t nAtB = -1, nAtA = -1;
  bool bFirstEnded = false;
  const auto sounding = [&](int k) {
    return aAud[k].nAudState >= JIX_CUE_STATE_FADING_IN && aAud[k].nAudState <= JIX_CUE_STATE_FADING_OUT;
  };
  ASSERT_TRUE(runUntil([&] {
    if (nAtB < 0 && sounding(items[1])) nAtB = frame();
    if (nAtB >= 0 && !sounding(items[0])) bFirstEnded = true;
    if (bFirstEnded && sounding(items[0])) nAtA = frame();
    return nAtA >= 0;
  }, 4000));
  EXPECT_EQ(aAud[items[1]].nFadeOutTime, aAud[items[0]].nCurrFadeInTime);
  EXPECT_EQ(aAud[items[0]].nCurrFadeInTime, 400);
  run(600);
  const int64_t nPass = kStepFrames;
  EXPECT_NEAR(static_cast<double>(nAtA - nAtB), framesOf(800), nPass);
  const tyWav w = heard();
  for (int64_t k = nAtB + framesOf(300) + nPass; k < nAtA; k++)
    ASSERT_EQ(w.at(k, 0), indexValue(k - nAtB, 2000000)) << "the second file alone at " << k - nAtB;
}

// Two files of 300 ms with a 600 ms wait between them; the cue, or
// everything, is paused 200 ms into the wait and resumed 300 ms later. The
// second file is not heard before the wait is over: the wait goes on from
// where it stood and the file is then heard whole.
struct tyWaitPause {
  const char* sName;
  bool bEverything;
  bool bMixers = true;
};
void PrintTo(const tyWaitPause& c, std::ostream* os) { *os << c.sName; }

class WaitPauseShow : public PlaylistShow, public ::testing::WithParamInterface<tyWaitPause> {};

TEST_P(WaitPauseShow, APlaylistPausedInItsWaitIsSilentUntilTheRestOfTheWaitIsOver) {
  const bool bEverything = GetParam().bEverything;
  useMixers(GetParam().bMixers);
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(300);
  const int s = addPlaylist(q1, {indexTone("w0.wav", nLen, 1000000), indexTone("w1.wav", nLen, 2000000)});
  const std::vector<int> items = itemsOf(s);
  aAud[items[0]].nTransType = kTransWait;
  aAud[items[0]].nTransTime = 600;
  load();
  preOpen({q1});
  go();
  ASSERT_TRUE(runUntil([&] { return aAud[items[1]].nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START; }, 1000));
  run(200);
  if (bEverything) {
    pauseAll();
  } else {
    CueListLock lock(1);
    pauseCue(q1, false);
  }
  mainThreadTurn();
  run(300);
  if (bEverything) {
    EXPECT_TRUE(gbGlobalPause);
    resumeAll();
  } else {
    EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PAUSED);
    CueListLock lock(1);
    resumeCue(q1);
  }
  mainThreadTurn();
  const int64_t fResume = frame();
  ASSERT_TRUE(reaches(q1, DONE, 3000)) << "state " << aCue[q1].nCueState;
  run(100);
  const tyWav w = heard();
  const int64_t fFirstEnd = firstFrameOf(w, 1000000, nLen) + nLen;
  const int64_t fSecond = firstFrameOf(w, 2000000, nLen, fFirstEnd);
  ASSERT_GE(fSecond, 0) << "the second file is not heard";
  // 200 ms of the wait had gone when the pause came; the rest follows the resume.
  const int64_t fDue = fResume + framesOf(600 - 200);
  EXPECT_GE(fSecond, fDue - 2 * kStepFrames) << "heard " << fSecond - fResume << " frames after the resume";
  EXPECT_LE(fSecond, fDue + 2 * kStepFrames) << "heard " << fSecond - fResume << " frames after the resume";
  EXPECT_TRUE(holds(w, fFirstEnd, fSecond, 0.0f)) << "the wait is silent";
  EXPECT_EQ(firstBreak(w, fSecond, {{nLen, 2000000}}), -1) << "the second file whole";
}

INSTANTIATE_TEST_SUITE_P(Pauses, WaitPauseShow,
                         ::testing::Values(tyWaitPause{"TheCue", false}, tyWaitPause{"TheCueWithoutMixers", false, false},
                                           tyWaitPause{"Everything", true}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A file the program will not play between two is passed over: the wait
// the file before it gives is the wait before the file after it.
TEST_F(PlaylistShow, AWaitBeforeAFileInErrorIsTheWaitBeforeTheFileAfterIt) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(300);
  const int s = addPlaylist(q1, {indexTone("w0.wav", nLen, 1000000), rawFile("notes.xyz", "a few words\n"),
                                 indexTone("w2.wav", nLen, 2000000)});
  const std::vector<int> items = itemsOf(s);
  aAud[items[0]].nTransType = kTransWait;
  aAud[items[0]].nTransTime = 600;
  load();
  ASSERT_EQ(aAud[items[1]].nAudState, JIX_CUE_STATE_ERROR) << "the middle file is in error";
  preOpen({q1});
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  ASSERT_TRUE(runUntil([&] { return aAud[items[2]].nAudState == DONE; }, 4000)) << "states " << aAud[items[0]].nAudState << " " << aAud[items[2]].nAudState;
  run(100);
  const tyWav w = heard();
  const int64_t fFirstEnd = firstFrameOf(w, 1000000, nLen) + nLen;
  const int64_t fThird = firstFrameOf(w, 2000000, nLen, fFirstEnd);
  ASSERT_GE(fThird, 0) << "the third file is not heard";
  EXPECT_NEAR(static_cast<double>(fThird - fFirstEnd), static_cast<double>(framesOf(600)), 2.0 * kStepFrames)
      << "the third file follows the first's 600 ms wait";
}

// What is heard from fFrom, where a file of 1500 ms at 0.5 that cross-fades
// out over its last 500 ms begins, the file after the one in error being
// of 1500 ms at 0.125: the one fades out while the other fades in.
void expectCrossFadeOverAFileInError(const tyWav& w, int64_t fFrom) {
  EXPECT_NEAR(w.at(fFrom + framesOf(800), 0), 0.5f, 1e-4) << "the file before at its level before the cross-fade";
  EXPECT_LT(w.at(fFrom + framesOf(1250), 0), 0.4f) << "the file before fading out half way through the cross-fade";
  EXPECT_GT(w.at(fFrom + framesOf(1250), 0), 0.0f) << "the cross-fade is heard";
  EXPECT_LT(w.at(fFrom + framesOf(1475), 0), 0.2f) << "the file before faded out by the cross-fade's end";
  EXPECT_NEAR(w.at(fFrom + framesOf(1700), 0), 0.125f, 1e-4) << "the file after at its level after the cross-fade";
  ASSERT_GT(w.frames(), fFrom + framesOf(2600)) << "heard to the list's end";
  EXPECT_EQ(w.at(fFrom + framesOf(2600), 0), 0.0f) << "the file after began 500 ms before the one before ended";
}

// A cross-fade out of a file before one in error is a cross-fade into the
// file after it: the first fades out while the third fades in.
TEST_F(PlaylistShow, ACrossFadeBeforeAFileInErrorCrossFadesIntoTheFileAfterIt) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(1500);
  const int s = addPlaylist(q1, {constTone("x0.wav", nLen, 0.5f), rawFile("notes.xyz", "a few words\n"),
                                 constTone("x2.wav", nLen, 0.125f)});
  const std::vector<int> items = itemsOf(s);
  aAud[items[0]].nTransType = kTransXFade;
  aAud[items[0]].nTransTime = 500;
  load();
  ASSERT_EQ(aAud[items[1]].nAudState, JIX_CUE_STATE_ERROR) << "the middle file is in error";
  preOpen({q1});
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  ASSERT_TRUE(runUntil([&] { return aAud[items[2]].nAudState == DONE; }, 5000)) << "state " << aAud[items[2]].nAudState;
  run(200);
  const tyWav w = heard();
  int64_t f0 = 0;
  while (f0 < w.frames() && w.at(f0, 0) == 0.0f) f0++;
  ASSERT_LT(f0, w.frames()) << "the first file is heard";
  expectCrossFadeOverAFileInError(w, f0);
}

// A list of a 400 ms file at 0.25, then files of 1500 ms at 0.5, 0.75 and
// 0.125, the second going out with the transition given; the third is gone
// before its turn to open comes, while the list plays. rw is what is heard
// to the list's end, rf1 where the second file begins.
void PlaylistShow::playPastAFileGoneWhileTheListPlays(int nTransType, int nTransTime, tyWav& rw, int64_t& rf1) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(1500);
  const std::string sGone = constTone("g2.wav", nLen, 0.75f);
  const int s = addPlaylist(q1, {constTone("g0.wav", framesOf(400), 0.25f), constTone("g1.wav", nLen, 0.5f), sGone,
                                 constTone("g3.wav", nLen, 0.125f)});
  const std::vector<int> items = itemsOf(s);
  aAud[items[1]].nTransType = nTransType;
  aAud[items[1]].nTransTime = nTransTime;
  load();
  ASSERT_NE(aAud[items[2]].nAudState, JIX_CUE_STATE_ERROR) << "the third file is fine when the show is loaded";
  ASSERT_NE(aAud[items[2]].nFileState, 1) << "the third file is not open before the list plays";
  std::filesystem::remove(sGone);
  go();
  int nListStateAtFailure = -1;  // the list's state on the pass its third file is first in error
  ASSERT_TRUE(runUntil([&] {
    if (nListStateAtFailure < 0 && aAud[items[2]].nAudState == JIX_CUE_STATE_ERROR)
      nListStateAtFailure = aSub[s].nSubState;
    return aAud[items[3]].nAudState == DONE;
  }, 8000)) << "states " << aAud[items[1]].nAudState << " " << aAud[items[2]].nAudState << " " << aAud[items[3]].nAudState;
  ASSERT_GE(nListStateAtFailure, JIX_CUE_STATE_FADING_IN) << "the file failed while the list played";
  run(200);
  rw = heard();
  rf1 = 0;
  while (rf1 < rw.frames() && std::fabs(rw.at(rf1, 0) - 0.5f) > 1e-4) rf1++;
  ASSERT_LT(rf1, rw.frames()) << "the second file is heard at its level";
}

// The same when the file in error is found only once the list plays: a
// playlist opens its files a few ahead, and one gone by the time its turn
// to open comes must not leave the cross-fade worked out into it.
TEST_F(PlaylistShow, ACrossFadeBeforeAFileThatFailsWhileTheListPlaysCrossFadesIntoTheFileAfterIt) {
  tyWav w;
  int64_t f1 = 0;
  playPastAFileGoneWhileTheListPlays(kTransXFade, 500, w, f1);
  if (HasFatalFailure()) return;
  expectCrossFadeOverAFileInError(w, f1);
}

// A wait or a mix out of a file before one found gone only once the list
// plays: the file after the one gone follows as the transition says, after
// the wait's silence or under the file before at full level.
struct tyTransPastGone {
  const char* sName;
  int nType, nTime;
};
class TransPastGoneShow : public PlaylistShow, public ::testing::WithParamInterface<tyTransPastGone> {};

TEST_P(TransPastGoneShow, TheFileAfterTheOneGoneFollowsAsTheTransitionSays) {
  const tyTransPastGone& t = GetParam();
  tyWav w;
  int64_t f1 = 0;
  playPastAFileGoneWhileTheListPlays(t.nType, t.nTime, w, f1);
  if (HasFatalFailure()) return;
  const int64_t nLen = framesOf(1500);
  const int64_t fEnd = f1 + nLen;  // where the second file ends
  int64_t f3 = f1;
  while (f3 < w.frames() && std::fabs(w.at(f3, 0) - 0.5f) < 1e-4) f3++;
  if (t.nType == kTransMix) {
    // The fourth joins 500 ms before the second's end; both at full level.
    EXPECT_NEAR(static_cast<double>(f3), static_cast<double>(fEnd - framesOf(t.nTime)), 2.0 * kStepFrames)
        << "the fourth file joins " << (fEnd - f3) << " frames before the second's end";
    EXPECT_TRUE(holds(w, f3 + kStepFrames, fEnd - kStepFrames, 0.625f)) << "both files at full level under the mix";
    EXPECT_TRUE(holds(w, fEnd + kStepFrames, f3 + nLen - kStepFrames, 0.125f)) << "the fourth file alone after the mix";
  } else {
    // The second is heard whole, then the wait's silence, then the fourth.
    EXPECT_EQ(f3, fEnd) << "the second file heard whole at its level";
    int64_t fFourth = fEnd;
    while (fFourth < w.frames() && w.at(fFourth, 0) == 0.0f) fFourth++;
    ASSERT_LT(fFourth, w.frames()) << "the fourth file is heard";
    EXPECT_NEAR(static_cast<double>(fFourth - fEnd), static_cast<double>(framesOf(t.nTime)), 2.0 * kStepFrames)
        << "the fourth file follows the second's wait";
    EXPECT_TRUE(holds(w, fFourth, fFourth + nLen, 0.125f)) << "the fourth file whole at its level";
  }
}

INSTANTIATE_TEST_SUITE_P(Transitions, TransPastGoneShow,
                         ::testing::Values(tyTransPastGone{"Wait", kTransWait, 600}, tyTransPastGone{"Mix", kTransMix, 500}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A list with its own fade-in: the first file it plays fades in over it,
// also when the file first in play order is in error and passed over.
class ListFadeInShow : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(ListFadeInShow, TheFirstFileHeardFadesInOverTheListsFadeIn) {
  constexpr float kTone = 0.5f;
  const int q1 = addCue("Q1");
  std::vector<std::string> names = {constTone("f1.wav", framesOf(1500), kTone)};
  if (GetParam()) names.insert(names.begin(), rawFile("notes.xyz", "a few words\n"));
  const int s = addPlaylist(q1, names);
  aSub[s].nPLFadeInTime = 600;
  load();
  preOpen({q1});
  if (GetParam()) {
    ASSERT_EQ(aAud[itemsOf(s)[0]].nAudState, JIX_CUE_STATE_ERROR) << "the first file is in error";
  }
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  run(1000);
  const tyWav w = heard();
  int64_t f0 = 0;
  while (f0 < w.frames() && w.at(f0, 0) == 0.0f) f0++;
  ASSERT_LT(f0, w.frames()) << "the file is heard";
  EXPECT_LT(w.at(f0 + framesOf(100), 0), 0.5f * kTone) << "fading in after 100 ms";
  EXPECT_LT(w.at(f0 + framesOf(450), 0), kTone) << "still fading in after 450 ms";
  EXPECT_NEAR(w.at(f0 + framesOf(800), 0), kTone, 1e-4) << "at its level once the fade-in is over";
}

INSTANTIATE_TEST_SUITE_P(FirstFile, ListFadeInShow, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "InError" : "Playable"); });

// A list fade-in longer than the first file: the first file ends under it
// and the second follows at its own level, from its start.
TEST_F(PlaylistShow, AFirstFileShorterThanTheListsFadeInIsFollowedAtOnceByTheNext) {
  const int q1 = addCue("Q1");
  const int64_t nShort = framesOf(400), nLen = framesOf(1000);
  const int s = addPlaylist(q1, {constTone("s0.wav", nShort, 0.5f), indexTone("s1.wav", nLen, 2000000)});
  aSub[s].nPLFadeInTime = 2000;
  load();
  preOpen({q1});
  const int64_t fGo = go();
  const int nSecond = itemsOf(s)[1];
  int64_t fShown = -1;  // the pass from which the list shows its second file playing
  ASSERT_TRUE(runUntil([&] {
    if (fShown < 0 && aAud[nSecond].nAudState >= JIX_CUE_STATE_FADING_IN &&
        aAud[nSecond].nAudState <= JIX_CUE_STATE_FADING_OUT)
      fShown = frame();
    return aCue[q1].nCueState == DONE;
  }, 4000)) << "state " << aCue[q1].nCueState;
  run(100);
  const tyWav w = heard();
  const int64_t f2 = firstFrameOf(w, 2000000, nLen, fGo);
  ASSERT_GE(f2, 0) << "the second file is not heard at its level";
  EXPECT_LE(f2 - fGo, nShort + 3 * kStepFrames) << "the second file follows the first's end";
  EXPECT_EQ(indexOf(w.at(f2, 0), 2000000), 0) << "from its first frame";
  EXPECT_EQ(firstBreak(w, f2, {{nLen, 2000000}}), -1) << "whole, at its own level";
  // The join is confirmed a quarter second after it, not at the end of the fade-in.
  ASSERT_GE(fShown, 0) << "the second file never shows as playing";
  EXPECT_LE(fShown - f2, framesOf(250) + 3 * kStepFrames) << "the second file shows as playing soon after it is heard";
}

// A repeating list whose file in error stands first or last in play order:
// the last file, mixing or fading out into the first again, ends under it.
struct tyRepeatError {
  const char* sName;
  int nTrans;
  bool bErrorFirst;
};
void PrintTo(const tyRepeatError& c, std::ostream* os) { *os << c.sName; }
class RepeatErrorShow : public PlaylistShow, public ::testing::WithParamInterface<tyRepeatError> {};

TEST_P(RepeatErrorShow, TheLastFileEndsUnderTheFirstAsItPlaysAgain) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(600);
  const std::string sBad = rawFile("notes.xyz", "a few words\n");
  std::vector<std::string> names = {indexTone("m0.wav", nLen, 1000000), indexTone("m1.wav", nLen, 2000000)};
  names.insert(GetParam().bErrorFirst ? names.begin() : names.end(), sBad);
  const int s = addPlaylist(q1, names);
  aSub[s].bVideoRepeat = true;
  const std::vector<int> items = itemsOf(s);
  const int nBad = GetParam().bErrorFirst ? items[0] : items[2];
  const int nA = GetParam().bErrorFirst ? items[1] : items[0];
  const int nB = GetParam().bErrorFirst ? items[2] : items[1];
  for (int k : {nA, nB}) {
    aAud[k].nTransType = GetParam().nTrans;
    aAud[k].nTransTime = 200;
  }
  load();
  preOpen({q1});
  ASSERT_EQ(aAud[nBad].nAudState, JIX_CUE_STATE_ERROR) << "the file in error";
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  const auto sounding = [&](int k) {
    return aAud[k].nAudState >= JIX_CUE_STATE_FADING_IN && aAud[k].nAudState <= JIX_CUE_STATE_FADING_OUT;
  };
  ASSERT_TRUE(runUntil([&] { return sounding(nB) && !sounding(nA); }, 2000)) << "the second file plays alone";
  ASSERT_TRUE(runUntil([&] { return sounding(nA); }, 1000)) << "the first file again";
  std::vector<int> seen;
  EXPECT_TRUE(runUntil([&] {
    seen.push_back(aAud[nB].nAudState);
    return !sounding(nB);
  }, 600)) << "the second file's states " << ::testing::PrintToString(seen);
}

INSTANTIATE_TEST_SUITE_P(Lists, RepeatErrorShow,
                         ::testing::Values(tyRepeatError{"MixErrorFirst", kTransMix, true},
                                           tyRepeatError{"MixErrorLast", kTransMix, false},
                                           tyRepeatError{"CrossFadeErrorFirst", kTransXFade, true},
                                           tyRepeatError{"CrossFadeErrorLast", kTransXFade, false}),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- Pictures on an output screen.

// Cue Q1 (nCue) of a picture sub-cue on output screen 2 showing one.png and
// then two.png for 300 ms each; its items go into aItems.
void PlaylistShow::addTwoPictureCue(int& nCue, std::vector<int>& aItems) {
  ASSERT_TRUE(jixtest::startGuiOffscreen()) << "the screen's window and canvas";
  gaScreens.assign(3, tyScreen{});
  gaScreens[1] = {1, 1, 0, 0, 800, 600};
  gaScreens[2] = {2, 1, 800, 0, 320, 240};
  gnScreenCount = 2;
  nCue = addCue("Q1");
  const int s = addSub(nCue, "A");
  for (const char* sName : {"one.png", "two.png"}) {
    tyImagePixels px;
    px.width = 32, px.height = 24, px.channels = 3;
    px.data.assign(32 * 24 * 3, 200);
    const std::string sPath = rawFile(sName, "");
    std::string sError;
    ASSERT_TRUE(imageSaveFile(sPath, px, sError)) << sError;
    const int k = addItem(s, {sPath});
    aAud[k].nFileFormat = 4;
    aAud[k].sFileExt = "png";
    aAud[k].nEndAt = 300;
    aItems.push_back(k);
  }
  aSub[s].nOutputScreen = 2;
}

// A picture sub-cue of two pictures shown 300 ms each on screen 2: each
// picture is fitted for the screen and shown there, and the cue runs to its
// end.
TEST_F(PlaylistShow, APictureSubCueRunsThroughItsPicturesToItsEnd) {
  int q1 = -1;
  std::vector<int> aItems;
  ASSERT_NO_FATAL_FAILURE(addTwoPictureCue(q1, aItems));
  const int s = aCue[q1].nFirstSubIndex;
  load();
  preOpen({q1});
  EXPECT_EQ(aSub[s].nPLTotalTime, 600);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 3000));
  EXPECT_NEAR(static_cast<double>(frameOfState(q1, DONE) - f), framesOf(600), kStepFrames);
  // Each picture was fitted for screen 2 and became what the screen shows.
  for (const int k : aItems) {
    bool bFitted = false;
    for (int n = 1; n <= gnImageLogCount; n++) {
      const tyImageLogEntry& e = gaImageLog[static_cast<size_t>(n)];
      if (e.nCreationSite == 101 && e.nAudPtr == k && e.nVidPicTarget == 2) bFitted = true;
    }
    EXPECT_TRUE(bFitted) << "item " << k;
  }
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, aItems[1]) << "the second picture followed the first";
}

// An Undo and a Redo of a change to the picture on the screen, made while
// it shows, leave it showing and its cue running on to its end (their check
// of an item's audio stream took the picture, which has none, for closed).
TEST_F(PlaylistShow, AnUndoAndARedoOfAChangeToTheShownPictureLetItsCueRunToItsEnd) {
  int q1 = -1;
  std::vector<int> aItems;
  ASSERT_NO_FATAL_FAILURE(addTwoPictureCue(q1, aItems));
  load();
  preOpen({q1});
  const int k = aItems[0];
  const int64_t f = go();
  run(100);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  {
    CueListLock lock(1);
    const int32_t h = preChangeAudS(aAud[k].sAudDescr, "Description", k);
    aAud[k].sAudDescr = "Changed";
    postChangeAudS2(h, aAud[k].sAudDescr, k);
    tyUndoRedoResult r;
    undoLastGroup(r);
  }
  EXPECT_NE(aAud[k].sAudDescr, "Changed") << "the change is undone";
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(aAud[k].nFileState, 1);
  run(40);
  {
    CueListLock lock(1);
    tyUndoRedoResult r;
    redoLastGroup(r);
  }
  EXPECT_EQ(aAud[k].sAudDescr, "Changed") << "and done again";
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(aAud[k].nFileState, 1);
  ASSERT_TRUE(reaches(q1, DONE, 3000));
  EXPECT_NEAR(static_cast<double>(frameOfState(q1, DONE) - f), framesOf(600), kStepFrames);
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, aItems[1]) << "the second picture followed the first";
}

INSTANTIATE_TEST_SUITE_P(FileAndRandom, PlaylistOrderShow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Random" : "FileOrder"; });

}  // namespace

namespace {

// A repeating list of one file plays it again from its start each time it
// ends (without a gap, or after its wait transition's time of silence),
// until the operator stops the cue. A cross-fade has no other file to fade
// into: the file plays again without a gap, at its level throughout.
struct tyRepeatAlone {
  const char* sName;
  int nTransType, nTransTime;
  int nGapMs;  // the silence between two passes
};
void PrintTo(const tyRepeatAlone& c, std::ostream* os) { *os << c.sName; }

class RepeatAloneShow : public PlaylistShow, public ::testing::WithParamInterface<tyRepeatAlone> {};

TEST_P(RepeatAloneShow, TheListsOneFilePlaysAgainAndAgainUntilTheCueIsStopped) {
  const tyRepeatAlone& c = GetParam();
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(300), nGap = framesOf(c.nGapMs);
  const int s = addPlaylist(q1, {indexTone("one.wav", nLen, 1000000)});
  aSub[s].bVideoRepeat = true;
  const int k = itemsOf(s)[0];
  aAud[k].nTransType = c.nTransType;
  aAud[k].nTransTime = c.nTransTime;
  load();
  const int64_t f = go();
  run(3 * (300 + c.nGapMs) + 100);
  EXPECT_TRUE(showtest::active(q1)) << "state " << aCue[q1].nCueState;
  {
    CueListLock lock(1);
    stopCue(q1, "ALL", true, false);
  }
  mainThreadTurn();
  run(300);
  EXPECT_FALSE(showtest::active(q1)) << "state " << aCue[q1].nCueState;
  const tyWav w = heard();
  for (int nPass = 0; nPass < 3; nPass++) {
    // A pass starts on the control pass after the wait, within a step of it.
    const int64_t at = firstFrameOf(w, 1000000, nLen, f + nPass * (nLen + nGap));
    ASSERT_GE(at, 0) << "pass " << nPass << " not heard";
    const int64_t qLate = at - (f + nPass * (nLen + nGap));
    EXPECT_EQ(firstBreak(w, at, {{nLen, 1000000}}), -1) << "pass " << nPass << " whole";
    if (nGap == 0) {
      EXPECT_EQ(qLate, 0) << "pass " << nPass;
    } else {
      EXPECT_LE(qLate, 2 * kStepFrames) << "pass " << nPass;
      EXPECT_TRUE(holds(w, at + nLen, at + nLen + nGap - 2 * kStepFrames, 0.0f)) << "the wait is silent";
    }
  }
  EXPECT_TRUE(holds(w, w.frames() - framesOf(100), w.frames(), 0.0f)) << "silent once stopped";
}

INSTANTIATE_TEST_SUITE_P(Transitions, RepeatAloneShow,
                         ::testing::Values(tyRepeatAlone{"None", kTransNone, 0, 0},
                                           tyRepeatAlone{"Wait", kTransWait, 200, 200},
                                           tyRepeatAlone{"CrossFade", kTransXFade, 100, 0}),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

// A repeating list with its own fade-in: the fade-in is the list's start
// only; the file it started with, coming round again, is heard at its own
// level (also when a file in error stands before it).
class RepeatFadeInShow : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(RepeatFadeInShow, TheFirstFileComesRoundAgainAtItsLevel) {
  constexpr float kTone = 0.5f;
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(500);
  std::vector<std::string> names = {constTone("r0.wav", nLen, kTone), indexTone("r1.wav", nLen, 2000000)};
  if (GetParam()) names.insert(names.begin(), rawFile("notes.xyz", "a few words\n"));
  const int s = addPlaylist(q1, names);
  aSub[s].nPLFadeInTime = 300;
  aSub[s].bVideoRepeat = true;
  load();
  preOpen({q1});
  const int64_t fGo = frame();
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  run(1800);
  const tyWav w = heard();
  const int64_t f2 = firstFrameOf(w, 2000000, nLen, fGo);
  ASSERT_GE(f2, 0) << "the second file is heard";
  const int64_t fAgain = f2 + nLen;
  ASSERT_LT(fAgain + framesOf(400), w.frames());
  EXPECT_LT(w.at(fGo + framesOf(100), 0), 0.9f * kTone) << "the list fades in at its start";
  EXPECT_NEAR(w.at(fAgain + framesOf(100), 0), kTone, 1e-4) << "the first file again, 100 ms in";
  EXPECT_NEAR(w.at(fAgain + framesOf(400), 0), kTone, 1e-4) << "the first file again, 400 ms in";
}

INSTANTIATE_TEST_SUITE_P(FirstFile, RepeatFadeInShow, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "AfterOneInError" : "First"); });

// A repeating list whose file first or last in play order is in error: the
// cross-fade from the last file the list plays into the first it plays is
// heard round the loop, the first coming in 500 ms before the last ends.
class LoopPastErrorShow : public PlaylistShow, public ::testing::WithParamInterface<bool> {};

TEST_P(LoopPastErrorShow, TheLastFileCrossFadesIntoTheFirstRoundTheLoop) {
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(1500);
  std::vector<std::string> names = {constTone("a.wav", nLen, 0.5f), constTone("b.wav", nLen, 0.125f)};
  names.insert(GetParam() ? names.begin() : names.end(), rawFile("notes.xyz", "a few words\n"));
  const int s = addPlaylist(q1, names);
  aSub[s].bVideoRepeat = true;
  const int nB = itemsOf(s)[GetParam() ? 2 : 1];
  aAud[nB].nTransType = kTransXFade;
  aAud[nB].nTransTime = 500;
  load();
  preOpen({q1});
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  run(4600);
  const tyWav w = heard();
  int64_t f0 = 0;
  while (f0 < w.frames() && w.at(f0, 0) == 0.0f) f0++;
  ASSERT_GT(w.frames(), f0 + framesOf(4300)) << "heard into the second round";
  EXPECT_NEAR(w.at(f0 + framesOf(2300), 0), 0.125f, 1e-4) << "the second file alone before the cross-fade";
  EXPECT_LT(w.at(f0 + framesOf(2600), 0), 0.5f) << "the first file comes in faded, not at its level";
  EXPECT_NEAR(w.at(f0 + framesOf(3200), 0), 0.5f, 1e-4) << "the first file alone after the cross-fade";
  EXPECT_NEAR(w.at(f0 + framesOf(4100), 0), 0.125f, 1e-4) << "the first file came round 500 ms before the second ended";
}

INSTANTIATE_TEST_SUITE_P(FileInError, LoopPastErrorShow, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "First" : "Last"); });
