// Whole shows of linked items on the WAV-file device and the virtual clock:
// two audio-file sub-cues of one cue that start together, one on each
// output, play as one (start, pause, resume, stop, a move and the position
// sync shortly after the start, the master's loop), checked to the sample;
// and which items the production's links tie together once it is saved and
// loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AudioTestSupport.h"
#include "CueListHeldElsewhere.h"
#include "JixAudio.h"
#include "ShowFixture.h"
#include "TempHome.h"
#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/BassChanInfo.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/midi/SmfMci.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/MidiFile.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

using audiotest::tyWav;
using showtest::firstWrongIndex;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING, PAUSED = JIX_CUE_STATE_PAUSED, DONE = JIX_CUE_STATE_COMPLETED;
// The left channels of the two outputs.
constexpr int kFront = 0, kRear = 2;

// The first frame from `from` on (up to `to`, -1 the end) where the two
// outputs differ; -1 none.
int64_t firstFrameOutOfStep(const tyWav& w, int64_t from = 0, int64_t to = -1) {
  for (int64_t f = from; f < (to < 0 ? w.frames() : std::min(to, w.frames())); f++)
    if (w.at(f, kFront) != w.at(f, kRear) || w.at(f, kFront + 1) != w.at(f, kRear + 1)) return f;
  return -1;
}

// The first frame of channel ch from `from` on that is not silent; -1 none.
int64_t firstSound(const tyWav& w, int ch, int64_t from = 0) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

class LinkShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addOutput("Rear", "3-4");
  }
  void TearDown() override { setLinkSyncPoint(0); }

  // Cue Q1 of two audio-file sub-cues that start together, one on each
  // output, with index files of one length (the same frames, so the outputs
  // are equal sample for sample while the two play in step); the rear file
  // fades in over nRearFadeInMs when that is given.
  void loadLinkedPair(int nMs = 3000, const std::string& sOtherCue = "", int nRearFadeInMs = -2) {
    const int q1 = addCue("Q1");
    const std::string sFile = indexTone("tone.wav", framesOf(nMs));
    addAudioSub(q1, {sFile});
    tyItemSpec rear{sFile};
    rear.sOutput = "Rear";
    rear.nFadeInTime = nRearFadeInMs;
    addAudioSub(q1, rear);
    if (!sOtherCue.empty()) addAudioSub(addCue(sOtherCue), {indexTone("other.wav", framesOf(500))});
    load();
    const int s1 = aCue[1].nFirstSubIndex;
    kMaster = aSub[s1].nFirstAudIndex;
    kLinked = aSub[aSub[s1].nNextSubIndex].nFirstAudIndex;
  }
  // The pair with the rear file fading in over nFadeInMs and the link's
  // position sync 100 ms after the start.
  void loadPairWithAFadingInLink(int nFadeInMs) {
    setLinkSyncPoint(100);
    loadLinkedPair(3000, "", nFadeInMs);
  }
  int kMaster = -1, kLinked = -1;
};

TEST_F(LinkShow, TheSecondFileFollowsTheFirstAfterTheProductionIsLoaded) {
  loadLinkedPair();
  EXPECT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  EXPECT_EQ(aAud[kMaster].nLinkedToAudPtr, -1);
  EXPECT_EQ(aAud[kMaster].nLinkedAudCount, 1);
  EXPECT_EQ(aAudSet(kMaster, 0), kMaster);
  EXPECT_EQ(aAudSet(kMaster, 1), kLinked);
  EXPECT_EQ(aAud[kMaster].nMixerStreamPtr[0] == aAud[kLinked].nMixerStreamPtr[0], false)
      << "the two files play through the mixers of two outputs";
}

// Started by one Go, paused and resumed through the master alone (as its
// panel does), then stopped through the master: the linked file does each
// on the same sample, so the two outputs stay equal to the end.
TEST_F(LinkShow, LinkedFilesStartPauseResumeAndStopOnTheSameSample) {
  loadLinkedPair();
  const int64_t fGo = go();
  run(400);
  const int64_t fPause = frame();
  pauseAud(kMaster, 0);
  EXPECT_EQ(aAud[kLinked].nAudState, PAUSED);
  run(200);
  const int64_t fResume = frame();
  resumeAud(kMaster, 0);
  EXPECT_EQ(aAud[kLinked].nAudState, PLAY);
  run(300);
  const int64_t fStop = frame();
  stopAud(kMaster, 0, 0, 1, 0);
  EXPECT_EQ(aAud[kLinked].nAudState, DONE);
  run(300);
  const tyWav w = heard();

  EXPECT_EQ(firstFrameOutOfStep(w), -1);
  ASSERT_EQ(firstSound(w, kRear), fGo);
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo, 0, fPause - fGo), -1);
  EXPECT_EQ(firstSound(w, kRear, fPause), fResume) << "silent while paused";
  EXPECT_EQ(firstWrongIndex(w, kRear, fResume, fPause - fGo, fStop - fResume), -1) << "resumed where it paused";
  EXPECT_EQ(firstSound(w, kRear, fStop + framesOf(100)), -1) << "silent once the stop's slide has run";
}

// The panel's slider moves the master: the linked file moves with it, and
// the two go on from the new position together.
TEST_F(LinkShow, AMoveOfTheMasterTakesTheLinkedFileToTheSamePosition) {
  loadLinkedPair();
  const int64_t fGo = go();
  run(300);
  const int64_t fMove = frame();
  reposAuds(kMaster, 2000, 1, 1, -1);
  run(400);
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOutOfStep(w), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo, 0, fMove - fGo), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fMove, framesOf(2000), framesOf(400)), -1);
  EXPECT_EQ(aAud[kLinked].nRelFilePos, aAud[kMaster].nRelFilePos);
}

// A MIDI file started in a grouped start of its own leaves that start
// carried out; the next Go's linked file is started in the Go's own group,
// so nothing of it is left waiting in the grouped-start queue (which, while
// anything waits there, keeps the recovery file from being written).
TEST_F(LinkShow, AGoAfterAMidiFilesGroupedStartLeavesNothingWaiting) {
  loadLinkedPair();
  const std::string sMidi = folder_ + "silent.mid";
  // One silent 10 s track, 480 ticks a quarter note at 120 bpm.
  const char kSilentMidi[] = "MThd\0\0\0\6\0\0\0\1\x01\xE0MTrk\0\0\0\5\xCB\0\xFF\x2F\0";
  jixtest::writeFile(sMidi, std::string(kSilentMidi, sizeof kSilentMidi - 1));
  ASSERT_EQ(0, mciSendStringW("open \"" + sMidi + "\" alias linkmidi type sequencer"));
  ASSERT_EQ(0, mciSendStringW("set linkmidi port 1"));
  const int kMidi = gnLastAud + 1;
  aAud.ensureSize(kMidi + 1);
  aAud[kMidi] = tyAud{};
  aAud[kMidi].sMidiAlias = "linkmidi";
  aAud[kMidi].nAudState = JIX_CUE_STATE_READY;
  const int g = casNewGroup();
  ASSERT_GE(g, 0);
  EXPECT_EQ(playMidiFile(kMidi, 1, g), 1);
  casReadyGroup(g);
  casProcess();
  mciSendStringW("close linkmidi");
  aAud[kMidi] = tyAud{};
  ASSERT_EQ(nCasCount.load(), 0) << "the MIDI file's start was carried out";

  go();
  run(200);
  EXPECT_EQ(aAud[kLinked].nAudState, PLAY);
  EXPECT_EQ(nCasCount.load(), 0) << "a start of the Go is still waiting in the grouped-start queue";
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOutOfStep(w), -1);
}

// With a link sync point the files start silent; when the master reaches
// it, every channel of the set goes back to the start at once and only then
// sounds, so a file that had drifted is in step again.
TEST_F(LinkShow, ThePositionSyncPutsADriftedFileBackInStepBeforeEitherIsHeard) {
  setLinkSyncPoint(100);
  loadLinkedPair();
  const int64_t fGo = go();
  ASSERT_TRUE(aAud[kMaster].bPosSyncArmed);
  // The linked file drifts 30 ms ahead before the sync point.
  const DWORD hLinked = static_cast<DWORD>(aAud[kLinked].nChannel[0]);
  BASS_Mixer_ChannelSetPosition(hLinked, BASS_ChannelSeconds2Bytes(hLinked, 0.03), BASS_POS_BYTE);
  run(600);
  EXPECT_FALSE(aAud[kMaster].bPosSyncArmed);
  EXPECT_FALSE(aAud[kLinked].bPosSyncArmed);
  const tyWav w = heard();
  const int64_t fSync = fGo + framesOf(100);
  EXPECT_EQ(firstSound(w, kFront), fSync);
  EXPECT_EQ(firstSound(w, kRear), fSync) << "the linked file is silent until the set is lined up";
  EXPECT_EQ(firstFrameOutOfStep(w, fSync), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fSync, 0, framesOf(500)), -1);
}

// A linked file that fades in is lined up silent, and its fade takes it up
// from the sync on, from the start of the file as the others play it.
TEST_F(LinkShow, ALinkedFileThatFadesInFadesFromTheSync) {
  loadPairWithAFadingInLink(2000);
  ASSERT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  const int64_t fGo = go();
  run(1200);
  const tyWav w = heard();
  const int64_t fSync = fGo + framesOf(100);
  EXPECT_EQ(firstSound(w, kFront), fSync);
  EXPECT_EQ(firstWrongIndex(w, kFront, fSync, 0, framesOf(1000)), -1);
  EXPECT_EQ(firstSound(w, kRear), fSync + 1) << "the fade starts from silence at the sync";
  // Half way through its fade, 1000 ms after the sync, at the file's frame
  // the front plays there.
  const int64_t f = fSync + framesOf(1000);
  const double dGain = w.at(f, kRear) / w.at(f, kFront);
  EXPECT_NEAR(dGain, 0.5, 0.01);
}

// A fade-in on the fader's scale is stepped by the control thread, not slid
// by the library: lined up at the sync, it too rises from silence at the
// file's start over its whole time, as the linear one does.
TEST_F(LinkShow, ALinkedFileWithAStandardFadeInFadesFromTheSyncOverItsWholeTime) {
  constexpr int kFadeMs = 1000;
  setLinkSyncPoint(100);
  const int q1 = addCue("Q1");
  const std::string sFile = indexTone("tone.wav", framesOf(3000));
  addAudioSub(q1, {sFile});
  tyItemSpec rear{sFile};
  rear.sOutput = "Rear";
  rear.nFadeInTime = kFadeMs;
  rear.nFadeInType = JIX_FADE_STD;
  addAudioSub(q1, rear);
  load();
  const int64_t fGo = go();
  run(1600);
  const tyWav w = heard();
  const int64_t fSync = fGo + framesOf(100);
  ASSERT_EQ(firstSound(w, kFront), fSync);
  EXPECT_GE(firstSound(w, kRear), fSync) << "the linked file is silent until the set is lined up";
  // On the fader's curve, counted from the sync: a clock started at the Go
  // would stand a sync delay further on.
  for (const int nMs : {300, 600, 900}) {
    const int64_t f = fSync + framesOf(nMs);
    const double dWant = calcLevel(JIX_FADE_STD, kFadeMs, nMs, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(w.at(f, kRear) / w.at(f, kFront) / dWant, 1.0, 0.05) << nMs << " ms after the sync";
  }
  const int64_t fFull = fSync + framesOf(kFadeMs + 50);
  EXPECT_NEAR(w.at(fFull, kRear) / w.at(fFull, kFront), 1.0, 0.001) << "the fade ends at its level";
}

// Without mixers the output's gain is on the item's channel: the linked
// file's fade from the sync rises to its level with that gain, not above it.
TEST_F(LinkShow, ALinkedFileFadingInFromTheSyncKeepsItsOutputsGainWithoutMixers) {
  useMixers(false);
  loadPairWithAFadingInLink(1000);
  ASSERT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  const int nRearDev = aAud[kLinked].nDevMapDevPtr[0];
  ASSERT_GE(nRearDev, 0);
  gaDev[static_cast<size_t>(nRearDev)].fDevOutputGain = 0.5f;
  const int64_t fGo = go();
  run(1400);
  const tyWav w = heard();
  const int64_t fSync = fGo + framesOf(100);
  ASSERT_EQ(firstSound(w, kRear), fSync + 1);
  for (const int nMs : {500, 900}) {
    const int64_t f = fSync + framesOf(nMs);
    EXPECT_NEAR(w.at(f, kRear) / w.at(f, kFront), 0.5 * nMs / 1000.0, 0.01) << nMs << " ms into the fade";
  }
}

// A set moved before its Go to a place in the linked file's 2000 ms linear
// fade-in: lined up there at the sync, the file has that part of its fade
// behind it and rises from silence over the time left, as a file alone
// moved there does; moved past the fade's end, it is heard at its level at
// once.
class LinkedSetMovedBeforeItsGo : public LinkShow, public ::testing::WithParamInterface<int> {};

TEST_P(LinkedSetMovedBeforeItsGo, FadesInOverWhatIsLeftOfTheFadeFromTheSync) {
  constexpr int kFadeMs = 2000;
  const int nMoveTo = GetParam();
  setLinkSyncPoint(100);
  loadLinkedPair(4000, "", kFadeMs);
  reposAuds(kMaster, nMoveTo, 1, 1, -1);
  mainThreadTurn();
  ASSERT_EQ(aAud[kLinked].nCuePos, nMoveTo) << "the linked file moved with its master";
  const int64_t fGo = go();
  run(2000);
  const tyWav w = heard();
  const int64_t fSync = fGo + framesOf(100);
  ASSERT_EQ(firstSound(w, kFront), fSync);
  EXPECT_EQ(firstWrongIndex(w, kFront, fSync, framesOf(nMoveTo), framesOf(1500)), -1) << "lined up where it was moved";
  const int nLeft = std::max(kFadeMs - nMoveTo, 0);
  for (const int nMs : {1, nLeft / 4, nLeft / 2, nLeft * 3 / 4, nLeft + 20}) {
    const int64_t f = fSync + framesOf(nMs);
    const double dWant = nLeft == 0 ? 1.0 : std::min(1.0, double(nMs) / nLeft);
    EXPECT_NEAR(w.at(f, kRear) / w.at(f, kFront), dWant, 0.01) << nMs << " ms after the sync";
  }
}

INSTANTIATE_TEST_SUITE_P(Places, LinkedSetMovedBeforeItsGo, ::testing::Values(500, 2500),
                         [](const auto& info) { return "To" + std::to_string(info.param) + "ms"; });

// Paused before its position sync and resumed, the set is still silent until
// the sync lines it up: neither the master, held at the levels the sync is
// to give it, nor the fade-in of the linked file, set sliding by the resume,
// is heard before the set goes back to its start; with the mixers or without.
class LinkPauseBeforeTheSync : public LinkShow, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkPauseBeforeTheSync, LeavesTheSetSilentUntilTheSync) {
  useMixers(GetParam());
  setLinkSyncPoint(300);
  loadLinkedPair(3000, "", 1000);
  const int64_t fGo = go();
  run(100);
  pauseAud(kMaster, 0);
  run(200);
  const int64_t fResume = frame();
  resumeAud(kMaster, 0);
  run(1300);
  const tyWav w = heard();
  // The sync lies 300 ms into the play: 200 ms after the resume.
  const int64_t fSync = fResume + framesOf(200);
  EXPECT_EQ(firstSound(w, kFront, fGo), fSync) << "the master is silent until the sync";
  EXPECT_EQ(firstSound(w, kRear, fGo), fSync + 1) << "the linked file's fade starts at the sync";
  EXPECT_EQ(firstWrongIndex(w, kFront, fSync, 0, framesOf(1000)), -1) << "from the start of the file";
  for (const int nMs : {250, 500, 1000 + 20}) {
    const int64_t f = fSync + framesOf(nMs);
    EXPECT_NEAR(w.at(f, kRear) / w.at(f, kFront), std::min(1.0, nMs / 1000.0), 0.01) << nMs << " ms after the sync";
  }
}

INSTANTIATE_TEST_SUITE_P(Mixers, LinkPauseBeforeTheSync, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithMixers" : "WithoutMixers"; });

// The driver of the local sound devices plays a loop-linked file through
// mixers even when the preference leaves them off: a production that has one
// opens with a mixer on its output; opened again without it, the output
// plays its items' channels itself.
TEST_F(LinkShow, AProductionWithALoopLinkedFileOpensWithMixersWithoutThePreference) {
  useMixers(false);
  const int q1 = addCue("Q1");
  const int s1 = addAudioSub(q1, {indexTone("tone.wav", framesOf(1000))});
  tyAud& a = aAud[itemOf(s1)];
  a.bContainsLoop = true;
  a.bLoopLinked = true;
  a.nLoopStart = 200;
  a.nLoopEnd = 610;
  std::string sError;
  ASSERT_TRUE(loadShow(&sError)) << sError;
  ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_BASS_DS);
  ASSERT_FALSE(grDriverSettings.bUseBASSMixer);
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_TRUE(aAud[k].bLoopLinked);
  EXPECT_TRUE(gbUseBASSMixer);
  const int nDev = aAud[k].nDevMapDevPtr[0];
  ASSERT_GE(nDev, 0);
  EXPECT_GE(gaDev[static_cast<size_t>(nDev)].nMixerStreamPtr, 0);
  aAud[k].bLoopLinked = false;
  ASSERT_TRUE(loadShow(&sError)) << sError;
  EXPECT_FALSE(gbUseBASSMixer);
}

// A file whose loop was taken out by hand, its link mark left: no loop is
// linked, so the production opens without mixers, as the preference says.
TEST_F(LinkShow, ALinkMarkLeftOnAFileWithoutALoopOpensWithoutMixers) {
  useMixers(false);
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("tone.wav", framesOf(1000))});
  std::string sError;
  ASSERT_TRUE(loadShow(&sError)) << sError;
  ASSERT_FALSE(gbUseBASSMixer);
  const std::string sFile = gsCueFile;
  std::string sText = jixtest::readFile(sFile);
  const size_t p = sText.find("</FileName>", sText.find("<AudioFile>"));
  ASSERT_NE(p, std::string::npos);
  sText.insert(p + std::string("</FileName>").size(), "\n<LoopLinked>True</LoopLinked>");
  jixtest::writeFile(sFile, sText);
  ASSERT_TRUE(openShow(sFile, &sError)) << sError;
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_TRUE(aAud[k].bLoopLinked) << "the mark as the file holds it";
  ASSERT_FALSE(aAud[k].bContainsLoop);
  EXPECT_FALSE(gbUseBASSMixer);
}

class LinkSyncOfATwoOutputMaster : public LinkShow, public ::testing::WithParamInterface<bool> {};

// A master played on two outputs plays from streams split off its file's
// stream, and the sync fires on that stream, not on an output's channel:
// the set still lines up at the master's start (here 500 ms into the file),
// not at the file's beginning nor where that stream was read to, with and
// without mixers. With mixers the sync comes as the stream is mixed, so the
// set sounds at the sync point itself.
TEST_P(LinkSyncOfATwoOutputMaster, LinesTheSetUpAtTheMastersStart) {
  const bool bMixers = GetParam();
  useMixers(bMixers);
  addOutput("Side", "5-6");
  setLinkSyncPoint(100);
  const int q1 = addCue("Q1");
  const std::string sFile = indexTone("tone.wav", framesOf(3000));
  tyItemSpec front{sFile};
  front.nStartAt = 500;
  kMaster = itemOf(addAudioSub(q1, front));
  tyAud& m = aAud[kMaster];
  m.sLogicalDev[1] = "Side";
  m.sDBLevel[1] = "0";
  m.fBVLevel[1] = m.fSavedBVLevel[1] = 1.0f;
  tyItemSpec rear{sFile};
  rear.sOutput = "Rear";
  rear.nStartAt = 500;
  kLinked = itemOf(addAudioSub(q1, rear));
  load();
  ASSERT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  const int64_t fGo = go();
  ASSERT_TRUE(aAud[kMaster].bPosSyncArmed);
  run(700);
  EXPECT_FALSE(aAud[kMaster].bPosSyncArmed);
  const tyWav w = heard();
  const int64_t fFirst = firstSound(w, kFront, fGo);
  ASSERT_GE(fFirst, fGo + framesOf(100));
  if (bMixers) {
    EXPECT_EQ(fFirst, fGo + framesOf(100));
  }
  constexpr int kSide = 4;
  for (const int ch : {kFront, kSide, kRear}) {
    EXPECT_EQ(firstSound(w, ch, fGo), fFirst) << "channel " << ch;
    EXPECT_EQ(firstWrongIndex(w, ch, fFirst, framesOf(500), framesOf(400)), -1) << "channel " << ch;
  }
}

INSTANTIATE_TEST_SUITE_P(Mixers, LinkSyncOfATwoOutputMaster, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithMixers" : "WithoutMixers"); });

// ---- Which items the loaded production links.

struct tyLinkCase {
  const char* sName;
  int nLen1, nLen2;       // ms of the two files
  int nRelStart2;         // relative start of the second sub-cue (ms)
  int nRelStartMode2;     // its start mode
  bool bLoop1, bLoopLinked1;
  bool bLinked;
};
void PrintTo(const tyLinkCase& c, std::ostream* os) { *os << c.sName; }

class WithinCueLinks : public LinkShow, public ::testing::WithParamInterface<tyLinkCase> {};

TEST_P(WithinCueLinks, FollowTheLengthsStartsAndLoopsOfTheFiles) {
  const tyLinkCase& c = GetParam();
  const int q1 = addCue("Q1");
  const int s1 = addAudioSub(q1, {indexTone("one.wav", framesOf(c.nLen1))});
  tyItemSpec rear{indexTone("two.wav", framesOf(c.nLen2))};
  rear.sOutput = "Rear";
  const int s2 = addAudioSub(q1, rear);
  aSub[s2].nRelStartTime = c.nRelStart2;
  aSub[s2].nRelStartMode = c.nRelStartMode2;
  if (c.bLoop1) {
    tyAud& a = aAud[itemOf(s1)];
    a.nLoopStart = 100;
    a.nLoopEnd = c.nLen1 - 100;
    a.bContainsLoop = true;
    a.bLoopLinked = c.bLoopLinked1;
  }
  load();
  const int j1 = aCue[1].nFirstSubIndex;
  const int k1 = aSub[j1].nFirstAudIndex, k2 = aSub[aSub[j1].nNextSubIndex].nFirstAudIndex;
  EXPECT_EQ(aAud[k1].bContainsLoop, c.bLoop1);
  EXPECT_EQ(aAud[k1].bLoopLinked, c.bLoopLinked1);
  EXPECT_EQ(aAud[k2].nLinkedToAudPtr, c.bLinked ? k1 : -1);
  EXPECT_EQ(aAud[k1].nLinkedAudCount, c.bLinked ? 1 : 0);
}

// Lengths are those of the files, so the tolerance is 1% of the longer.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithinCueLinks,
    ::testing::Values(tyLinkCase{"EqualLengths", 3000, 3000, 0, 1, false, false, true},
                      tyLinkCase{"WithinOnePercent", 10000, 10090, 0, 1, false, false, true},
                      tyLinkCase{"BeyondOnePercent", 10000, 10110, 0, 1, false, false, false},
                      tyLinkCase{"LaterRelativeStart", 3000, 3000, 10, 1, false, false, false},
                      tyLinkCase{"AfterTheEndOfThePrevious", 3000, 3000, 0, 3, false, false, false},
                      tyLinkCase{"LoopedMasterNotLoopLinked", 3000, 3000, 0, 1, true, false, false},
                      tyLinkCase{"LoopedMasterLoopLinked", 3000, 3000, 0, 1, true, true, true}),
    [](const auto& info) { return std::string(info.param.sName); });

// A cue that starts with another at its start and holds a file of the same
// length follows that cue's file; with a delay it does not.
TEST_F(LinkShow, ACueThatStartsWithAnotherFollowsItsFileUnlessItWaits) {
  for (int nDelay : {0, 20}) {
    SCOPED_TRACE(nDelay);
    gnLastCue = gnLastSub = gnLastAud = 0;
    const int q1 = addCue("Q1");
    addAudioSub(q1, {indexTone("one.wav", framesOf(2000))});
    const int q2 = addCue("Q2", JIX_ACT_AUTO);
    aCue[q2].sAutoActCue = "Q1";
    aCue[q2].nAutoActPosn = 1;
    aCue[q2].nAutoActTime = nDelay;
    tyItemSpec rear{indexTone("two.wav", framesOf(2000))};
    rear.sOutput = "Rear";
    addAudioSub(q2, rear);
    load();
    const int k1 = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
    const int k2 = aSub[aCue[2].nFirstSubIndex].nFirstAudIndex;
    EXPECT_EQ(aCue[2].nLinkedToCuePtr, nDelay == 0 ? 1 : -1);
    EXPECT_EQ(aAud[k2].nLinkedToAudPtr, nDelay == 0 ? k1 : -1);
  }
}

// Linked across cues, the second cue's file pauses and stops with the first.
TEST_F(LinkShow, ALinkedCuesFilePausesWithTheCueItFollows) {
  const int q1 = addCue("Q1");
  const std::string sFile = indexTone("tone.wav", framesOf(2000));
  addAudioSub(q1, {sFile});
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  tyItemSpec rear{sFile};
  rear.sOutput = "Rear";
  addAudioSub(q2, rear);
  load();
  const int64_t fGo = go();
  EXPECT_EQ(aCue[2].nCueState, PLAY);
  run(300);
  pauseCue(1, false);
  EXPECT_EQ(aCue[2].nCueState, PAUSED);
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, kRear), fGo);
  EXPECT_EQ(firstFrameOutOfStep(w), -1);
}

}  // namespace

// ---- A linked file following its master's loop.

struct tyLinkedLoop {
  const char* sName;
  int nXFade;    // ms, 0 none
  bool bHeld;    // the cue list held elsewhere over the first two loop ends
};
void PrintTo(const tyLinkedLoop& c, std::ostream* os) { *os << c.sName; }

class LoopedPair : public LinkShow {
protected:
  static constexpr int kFileMs = 1000, kLoopStart = 200, kLoopEnd = 610;
  // Q1 of a master looping three times and a file of the same length linked
  // to its loop on the rear output.
  void loadLoopedPair(int nXFade) {
    const int q1 = addCue("Q1");
    const std::string sFile = indexTone("tone.wav", framesOf(kFileMs));
    const int s1 = addAudioSub(q1, {sFile});
    tyItemSpec rear{sFile};
    rear.sOutput = "Rear";
    addAudioSub(q1, rear);
    tyAud& a = aAud[itemOf(s1)];
    a.bContainsLoop = true;
    a.bLoopLinked = true;
    a.nLoopStart = kLoopStart;
    a.nLoopEnd = kLoopEnd;
    a.nNumLoops = 3;
    a.nLoopXFadeTime = nXFade > 0 ? nXFade : -2;
    load();
    const int s = aCue[1].nFirstSubIndex;
    kMaster = aSub[s].nFirstAudIndex;
    kLinked = aSub[aSub[s].nNextSubIndex].nFirstAudIndex;
    ASSERT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  }
};

class LinkedLoop : public LoopedPair, public ::testing::WithParamInterface<tyLinkedLoop> {};

// The linked file has no cross-fade of its own: it plays on to each loop end
// and goes on from where the master's next pass then stands, so the two are
// in step again from every loop end, and it ends with its master.
TEST_P(LinkedLoop, TheLinkedFileGoesBackWithEachPassOfItsMaster) {
  const int X = GetParam().nXFade;
  loadLoopedPair(X);
  const int64_t S = framesOf(kLoopStart), E = framesOf(kLoopEnd), XF = framesOf(X), L = framesOf(kFileMs);
  const int64_t fGo = go();
  if (GetParam().bHeld) {
    // The loop procedures find the cue list busy: what they leave waiting
    // is done by the next holder of the lock.
    run(400);
    const int nPasses = aAud[kMaster].nLoopPassCount;
    jixtest::CueListHeldElsewhere held;
    while (frame() < fGo + framesOf(2 * kLoopEnd - kLoopStart + 50)) JIX_Audio_Render(showtest::kStepFrames);
    EXPECT_EQ(aAud[kMaster].nLoopPassCount, nPasses) << "the pass bookkeeping waits for the lock";
  }
  run(2500);
  EXPECT_EQ(aCue[1].nCueState, DONE);
  EXPECT_EQ(aAud[kLinked].nAudState, DONE);
  const tyWav w = heard();
  // Its passes on the rear output, each of its own frames.
  const int64_t qPass = E - S - XF;
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo, 0, E), -1) << "the first pass";
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo + E, S + XF, qPass), -1) << "the second pass";
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo + E + qPass, S + XF, L - S - XF), -1) << "the last pass, to its end";
  EXPECT_EQ(firstSound(w, kRear, fGo + E + qPass + L - S - XF), -1) << "silent after its end";
  // Equal to the master's output but where the master cross-fades.
  EXPECT_EQ(firstFrameOutOfStep(w, fGo, fGo + E - XF), -1);
  EXPECT_EQ(firstFrameOutOfStep(w, fGo + E, fGo + E + qPass - XF), -1);
  EXPECT_EQ(firstFrameOutOfStep(w, fGo + E + qPass), -1);
}

INSTANTIATE_TEST_SUITE_P(Loops, LinkedLoop,
                         ::testing::Values(tyLinkedLoop{"JumpingBack", 0, false}, tyLinkedLoop{"CrossFaded", 100, false},
                                           tyLinkedLoop{"CrossFadedWhileTheCueListIsHeld", 100, true}),
                         [](const auto& info) { return std::string(info.param.sName); });

// Released half way through the master's cross-fade: the linked file, which
// never faded, plays on at its level from where it stood to its end.
TEST_F(LoopedPair, ALinkedFileKeepsItsLevelWhenItsMastersCrossFadeIsTurnedBack) {
  loadLoopedPair(200);
  const int64_t fGo = go();
  run(kLoopEnd - 100);
  ASSERT_TRUE(aAud[kMaster].bInLoopXFade);
  EXPECT_FALSE(aAud[kLinked].bInLoopXFade) << "the linked file has no cross-fade of its own";
  {
    CueListLock lock(1);
    releaseAudLoop(kMaster);
  }
  run(kFileMs);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo, 0, framesOf(kFileMs)), -1);
}

// The editor, closed after the linked item was played or changed in it,
// brings the set back into step at the master's place in its file: a
// playing master plays on from there with its linked file beside it, and a
// paused one is left silent there with its linked file at the same place.
// With and without mixers.
class LinkResyncAtEditorClose : public LinkShow, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(LinkResyncAtEditorClose, TheLinkedFileStaysInStepWithItsMaster) {
  const auto [bMixers, bPaused] = GetParam();
  useMixers(bMixers);
  loadLinkedPair();
  const int64_t fGo = go();
  run(400);
  if (bPaused) pauseAud(kMaster, 0);
  const int64_t fResync = frame();
  aAud[kMaster].bResyncLinksReqd = true;
  resyncLinkedAuds();
  EXPECT_FALSE(aAud[kMaster].bResyncLinksReqd);
  run(600);
  if (bPaused) {
    EXPECT_EQ(aAud[kLinked].nFileState, 1);
    EXPECT_EQ(aAud[kLinked].nRelFilePos, aAud[kMaster].nRelFilePos) << "both wait at the same place";
  } else {
    EXPECT_EQ(aAud[kMaster].nAudState, PLAY);
    EXPECT_EQ(aAud[kLinked].nAudState, PLAY);
  }
  const tyWav w = heard();
  EXPECT_EQ(firstFrameOutOfStep(w), -1);
  if (bPaused) {
    EXPECT_EQ(firstSound(w, kFront, fResync), -1) << "the paused master stays silent";
    EXPECT_EQ(firstSound(w, kRear, fResync), -1) << "and so does its linked file";
  } else {
    EXPECT_EQ(firstWrongIndex(w, kFront, fGo, 0, framesOf(1000)), -1) << "the master plays on where it stood";
    EXPECT_EQ(firstWrongIndex(w, kRear, fGo, 0, framesOf(1000)), -1) << "its linked file beside it";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkResyncAtEditorClose, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "WithMixers" : "WithoutMixers") +
                                  (std::get<1>(info.param) ? "Paused" : "Playing");
                         });

// The master stopped for replay (as the editor's Stop does while its cue
// plays in the show) stops its linked file with it, both at rest at their
// start, and the next start plays the two in step from there. With and
// without mixers.
class LinkStopForReplay : public LinkShow, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkStopForReplay, TheLinkedFileStopsWithItsMasterAndStartsAgainWithIt) {
  useMixers(GetParam());
  loadLinkedPair();
  go();
  run(400);
  const int64_t fStop = frame();
  {
    CueListLock lock(1);
    stopAud(kMaster, 1, 0, 1, 0);
  }
  run(300);
  EXPECT_EQ(aAud[kMaster].nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[kLinked].nAudState, JIX_CUE_STATE_READY);
  const int64_t fAgain = frame();
  {
    CueListLock lock(1);
    playCue(1, 0, -1, 0);
  }
  run(500);
  const tyWav w = heard();
  const int64_t fSlid = fStop + framesOf(100);
  EXPECT_GE(firstSound(w, kFront, fSlid), fAgain) << "the master is silent once its stop has slid";
  EXPECT_GE(firstSound(w, kRear, fSlid), fAgain) << "and so is its linked file";
  const int64_t fPlay = firstSound(w, kFront, fAgain);
  ASSERT_GE(fPlay, fAgain);
  EXPECT_EQ(firstSound(w, kRear, fAgain), fPlay);
  EXPECT_EQ(firstFrameOutOfStep(w, fAgain), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fPlay, 0, framesOf(400)), -1) << "both again from their start";
}

INSTANTIATE_TEST_SUITE_P(Mixers, LinkStopForReplay, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithMixers" : "WithoutMixers"); });

// A hotkey cue of two linked files, played through the mixers, stopped and
// played again: the linked file, silenced for the next trigger, sounds
// again from the trigger's first frame beside its master (it came in a pass
// of the control thread late, at the level the pass gave it).
TEST_F(LinkShow, AHotkeyCuesLinkedFileSoundsFromTheFirstFrameOfTheNextTrigger) {
  useMixers(true);
  const int q1 = addCue("Q1", JIX_ACT_HK_TRIGGER);
  const std::string sFile = indexTone("tone.wav", framesOf(3000));
  addAudioSub(q1, {sFile});
  tyItemSpec rear{sFile};
  rear.sOutput = "Rear";
  addAudioSub(q1, rear);
  load();
  const int s1 = aCue[q1].nFirstSubIndex;
  kMaster = aSub[s1].nFirstAudIndex;
  kLinked = aSub[aSub[s1].nNextSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  const auto trigger = [q1] {
    CueListLock lock(1);
    playCue(q1, 0, -1, 0);
  };
  trigger();
  run(400);
  {
    CueListLock lock(1);
    stopCue(q1, "ALL", false, false);
  }
  run(300);
  const int64_t fAgain = frame();
  trigger();
  run(500);
  const tyWav w = heard();
  const int64_t fPlay = firstSound(w, kFront, fAgain);
  ASSERT_GE(fPlay, fAgain);
  EXPECT_EQ(firstSound(w, kRear, fAgain), fPlay);
  EXPECT_EQ(firstFrameOutOfStep(w, fAgain), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fPlay, 0, framesOf(400)), -1) << "from its start";
}

namespace {

// A file linked with a start of its own (500 ms into a longer file, the
// lengths played alike) is lined up at the sync at that start, as it plays
// unlinked: not at the master's place in the master's file. With and
// without mixers.
class LinkOwnStart : public LinkShow, public ::testing::WithParamInterface<bool> {
protected:
  // Cue Q1: a 3000 ms file on the front, and on the rear the same length
  // played from 500 ms into a 3500 ms file.
  void loadPairWithOwnStart() {
    const int q1 = addCue("Q1");
    addAudioSub(q1, {indexTone("a.wav", framesOf(3000))});
    tyItemSpec rear{indexTone("b.wav", framesOf(3500))};
    rear.sOutput = "Rear";
    rear.nStartAt = 500;
    addAudioSub(q1, rear);
    load();
    const int s1 = aCue[1].nFirstSubIndex;
    kMaster = aSub[s1].nFirstAudIndex;
    kLinked = aSub[aSub[s1].nNextSubIndex].nFirstAudIndex;
  }
};

TEST_P(LinkOwnStart, ThePositionSyncKeepsALinkedFilesOwnStart) {
  useMixers(GetParam());
  setLinkSyncPoint(100);
  loadPairWithOwnStart();
  ASSERT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  const int64_t fGo = go();
  run(700);
  const tyWav w = heard();
  const int64_t fSync = fGo + framesOf(100);
  EXPECT_EQ(firstSound(w, kRear), fSync);
  EXPECT_EQ(firstWrongIndex(w, kFront, fSync, 0, framesOf(500)), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fSync, framesOf(500), framesOf(500)), -1);
}

// Moved while playing, it goes as far from its own start as the master
// goes from its.
TEST_P(LinkOwnStart, AMoveOfTheMasterKeepsALinkedFilesOwnStart) {
  useMixers(GetParam());
  loadPairWithOwnStart();
  ASSERT_EQ(aAud[kLinked].nLinkedToAudPtr, kMaster);
  const int64_t fGo = go();
  run(300);
  const int64_t fMove = frame();
  reposAuds(kMaster, 1000, 1, 1, -1);
  run(400);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo, framesOf(500), fMove - fGo), -1);
  EXPECT_EQ(firstWrongIndex(w, kFront, fMove, framesOf(1000), framesOf(400)), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fMove, framesOf(1500), framesOf(400)), -1);
  EXPECT_EQ(aAud[kLinked].nRelFilePos, aAud[kMaster].nRelFilePos);
}

INSTANTIATE_TEST_SUITE_P(Mixers, LinkOwnStart, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithMixers" : "WithoutMixers"); });

}  // namespace
