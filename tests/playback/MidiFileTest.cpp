// MIDI-file items on the sequencer: open fills the item from the file, the
// busy port warns, stop then resume plays on, a sequence that stopped ends
// its sub-cue only past half its end, a move keeps a playing file playing,
// the mode is read on the main thread only, and a damaged file puts the item
// in ERROR instead of ending the program.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BoxLog.h"
#include "EmptyRecords.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "audio/AudLinks.h"
#include "mainwin/RequestWord.h"
#include "platform/midi/SmfMci.h"
#include "playback/CueLoad.h"
#include "model/CueListHandler.h"
#include "playback/Housekeeping.h"
#include "playback/MidiFile.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/CommandLine.h"

namespace {

// One track of 4 quarter notes at 120 bpm (2000 ms) holding a single note.
const char kTwoSeconds[] =
    "MThd\0\0\0\6\0\0\0\1\x01\xE0"
    "MTrk\0\0\0\x0D\0\x90\x3C\x40\x8F\x00\x80\x3C\0\0\xFF\x2F\0";

class MidiFile : public ::testing::Test {
 protected:
  void SetUp() override {
    jixtest::emptyRecords(8);
    samInit();
    gnPositioningMidi = 0;
    gnMainThreadRequest = 0;
    gaMidiOutDevice.assign(3, tyMidiDevice{});
    gaMidiOutDevice[1].sName = "Stage Synth";
    msDir = dir_.path();
    msFile = msDir + "/two.mid";
    jixtest::writeFile(msFile, std::string(kTwoSeconds, sizeof kTwoSeconds - 1));
  }
  void TearDown() override {
    closeAllMciDevices();
    samInit();
    gnPositioningMidi = 0;
    gnMainThreadRequest = 0;
    gaMidiOutDevice.clear();
  }
  int item(int i, const std::string& sFile, int nPort) {
    tyAud& a = aAud[i];
    a.sMidiAlias = "midi" + std::to_string(i);
    a.sAudLabel = "Q" + std::to_string(i);
    a.sFileName = sFile;
    a.nMidiPhysDevPtr = nPort;
    a.nStartAt = a.nLoopStart = a.nLoopEnd = 1234;
    return i;
  }
  // Makes item p the item of cue 1's control-send sub-cue, counted as playing.
  tySub& playingSubOfCue1(int p) {
    gnLastCue = gnLastSub = 1;
    gnLastAud = p;
    aCue[1].sCue = "Q1";
    aCue[1].nFirstSubIndex = 1;
    aCue[1].nCueState = JIX_CUE_STATE_PLAYING;
    tySub& s = aSub[1];
    s.bExists = s.bSubTypeM = s.bSubTypeHasAuds = true;
    s.nCueIndex = 1;
    s.nFirstAudIndex = p;
    s.nSubState = JIX_CUE_STATE_PLAYING;
    tyAud& a = aAud[p];
    a.bExists = a.bAudTypeM = true;
    a.nFileFormat = 2;
    a.nCueIndex = a.nSubIndex = 1;
    return s;
  }
  std::string status(int i, const std::string& sItem) {
    std::string s;
    EXPECT_EQ(0, mciSendStringW("status " + aAud[i].sMidiAlias + " " + sItem, &s, 32));
    return s;
  }
  jixtest::BoxLog mBoxes;
  jixtest::TempDir dir_{"midifile"};
  std::string msDir, msFile;
};

TEST_F(MidiFile, OpenFillsTheItemFromTheFile) {
  const int p = item(1, msFile, 1);
  EXPECT_TRUE(openMidiFile(p));
  const tyAud& a = aAud[p];
  EXPECT_EQ("MCI", a.sPlayer);
  EXPECT_EQ(JIX_CUE_STATE_READY, a.nAudState);
  EXPECT_EQ("MIDI", a.sFileType);
  EXPECT_EQ(2000, a.nFileDuration);
  EXPECT_EQ(1234, a.nStartAt) << "a Start At inside the file is kept";
  EXPECT_EQ(grAudDef.nLoopStart, a.nLoopStart);
  EXPECT_EQ(grAudDef.nLoopEnd, a.nLoopEnd);
  EXPECT_EQ("1", status(p, "port"));
  EXPECT_EQ("stopped", getMidiMode(p));
  // Opening again first closes the device under the alias; a Start At past
  // the file's end plays from its start.
  aAud[p].nStartAt = 2500;
  EXPECT_TRUE(openMidiFile(p));
  EXPECT_EQ(grAudDef.nStartAt, a.nStartAt);
  EXPECT_EQ("", mBoxes.take());
}

// A file name is the user's: whatever characters it holds, the file opens.
TEST_F(MidiFile, AFileOpensWhateverCharactersItsNameHolds) {
  const char* aName[] = {"say \"hi\".mid", "\"quoted\".mid", "a \"\" b.mid", "end\"", "alias x type sequencer.mid",
                         "tab\there.mid"};
  int p = 1;
  for (const char* sName : aName) {
    SCOPED_TRACE(sName);
    const std::string sFile = msDir + "/" + sName;
    jixtest::writeFile(sFile, std::string(kTwoSeconds, sizeof kTwoSeconds - 1));
    item(p, sFile, 1);
    EXPECT_TRUE(openMidiFile(p)) << aAud[p].sErrorMsg;
    EXPECT_EQ(JIX_CUE_STATE_READY, aAud[p].nAudState);
    EXPECT_EQ(2000, aAud[p].nFileDuration);
    ++p;
  }
  EXPECT_EQ("", mBoxes.take());
}

TEST_F(MidiFile, ADamagedFileIsTheItemsErrorNotTheProgramsEnd) {
  const std::string sBad = msDir + "/bad.mid";
  jixtest::writeFile(sBad, std::string(kTwoSeconds, 14) + std::string("MTrk\0\0\0\x40\0\xFF\x2F\0", 12));
  const int p = item(2, sBad, 1);
  EXPECT_FALSE(openMidiFile(p));
  EXPECT_EQ(JIX_CUE_STATE_ERROR, aAud[p].nAudState);
  EXPECT_EQ(0u, aAud[p].sErrorMsg.rfind("MCI Error Number 296: ", 0)) << aAud[p].sErrorMsg;
  EXPECT_FALSE(gbFatalErrorReported);
  EXPECT_EQ(0, playMidiFile(p, 0, -1));
  stopMidiFile(p);  // left alone
  EXPECT_EQ("", mBoxes.take());
}

TEST_F(MidiFile, APortInUseWarnsAndDoesNotPlay) {
  loadENUS();
  const int p1 = item(1, msFile, 1), p2 = item(2, msFile, 1);
  ASSERT_TRUE(openMidiFile(p1));
  ASSERT_TRUE(openMidiFile(p2));
  EXPECT_EQ(1, playMidiFile(p1, 0, -1));
  EXPECT_EQ(0, playMidiFile(p2, 0, -1));
  const std::string sShown = mBoxes.take();
  EXPECT_EQ(0u, sShown.rfind("JIX 11\tCannot play the Q2 MIDI file because the MIDI port (Stage Synth) is already "
                             "in use.\n\nThis may be because another MIDI file is currently playing.",
                             0))
      << sShown;
  EXPECT_EQ("stopped", getMidiMode(p2));
}

TEST_F(MidiFile, StopThenResumePlaysOnFromThePosition) {
  const int p = item(1, msFile, 0);
  ASSERT_TRUE(openMidiFile(p));
  ASSERT_EQ(1, playMidiFile(p, 0, -1));
  pauseMidiFile(p);
  EXPECT_EQ("paused", getMidiMode(p));
  resumeMidiFile(p);
  EXPECT_EQ("playing", getMidiMode(p));
  stopMidiFile(p);
  EXPECT_EQ("stopped", getMidiMode(p));
  setMidiFilePosition(p, 1500);
  EXPECT_EQ("stopped", getMidiMode(p)) << "a stopped file is not started by a move";
  resumeMidiFile(p);  // "resume" fails on a stopped file, "play" goes on from 1500
  EXPECT_EQ("playing", getMidiMode(p));
  EXPECT_GE(std::stoi(status(p, "position")), 1500);
  EXPECT_EQ("", mBoxes.take());
}

// The status check takes a sequence that stopped by itself for its end only
// past half of its end position: one stopped at its start has not played.
TEST_F(MidiFile, AStoppedSequenceHasEndedOnlyPastHalfItsEndPosition) {
  struct tyCase { int nStoppedAt; bool bEnded; };
  const int64_t qSavedNow = gqTimeNow;
  for (const tyCase c : {tyCase{0, false}, tyCase{900, false}, tyCase{1500, true}}) {
    const int p = item(1, msFile, 0);
    tySub& s = playingSubOfCue1(p);
    ASSERT_TRUE(openMidiFile(p));
    tyAud& a = aAud[p];
    a.nAbsEndAt = 2000;
    a.nEndAt = 0;
    a.nAudState = JIX_CUE_STATE_PLAYING;
    // A MIDI file's position goes by the clock from its start.
    gqTimeNow = 50000;
    a.qTimeAudStarted = gqTimeNow - c.nStoppedAt;
    a.nTotalTimeOnPause = a.nRelPassStart = 0;
    ASSERT_EQ("stopped", getMidiMode(p));
    statusCheck(1, 1, p);
    EXPECT_EQ(s.nSubState != JIX_CUE_STATE_PLAYING, c.bEnded) << "stopped at " << c.nStoppedAt;
    closeAllMciDevices();
  }
  gqTimeNow = qSavedNow;
}

// A file given a Start At in the editor plays from there (a rewind puts the
// sequence at it) and its place counts from it: it ends where the sequence
// ran out, or at its End At, as places in the file.
TEST_F(MidiFile, AFileStartedLaterInItEndsAtItsEndPositionsInTheFile) {
  struct tyCase { int nStartAt, nEndAt; bool bPlaying; int nPlayed; bool bEnded; };
  const int64_t qSavedNow = gqTimeNow;
  for (const tyCase c : {tyCase{1500, -2, false, 0, false}, tyCase{1500, -2, false, 480, true},
                         tyCase{500, 1200, true, 600, false}, tyCase{500, 1200, true, 750, true}}) {
    const int p = item(1, msFile, 0);
    tySub& s = playingSubOfCue1(p);
    ASSERT_TRUE(openMidiFile(p));
    tyAud& a = aAud[p];
    a.nStartAt = c.nStartAt;
    a.nEndAt = c.nEndAt;
    setDerivedAudFields(p);
    if (c.bPlaying) {
      ASSERT_EQ(1, playMidiFile(p, 0, -1));
    }
    a.nAudState = JIX_CUE_STATE_PLAYING;
    gqTimeNow = 50000;
    a.qTimeAudStarted = gqTimeNow - c.nPlayed;
    a.nTotalTimeOnPause = 0;
    a.nRelPassStart = a.nRelStartAt;
    ASSERT_EQ(c.bPlaying ? "playing" : "stopped", getMidiMode(p));
    statusCheck(1, 1, p);
    EXPECT_EQ(s.nSubState != JIX_CUE_STATE_PLAYING, c.bEnded)
        << "from " << c.nStartAt << " to " << c.nEndAt << ", " << c.nPlayed << " ms played";
    closeAllMciDevices();
  }
  gqTimeNow = qSavedNow;
}

TEST_F(MidiFile, AMoveKeepsAPlayingFilePlayingAndOneClearServesABurst) {
  const int p = item(1, msFile, 0);
  ASSERT_TRUE(openMidiFile(p));
  ASSERT_EQ(1, playMidiFile(p, 0, -1));
  setMidiFilePosition(p, 1000);
  EXPECT_EQ("playing", getMidiMode(p));
  EXPECT_GE(std::stoi(status(p, "position")), 1000);
  EXPECT_EQ(1, gnPositioningMidi);
  setMidiFilePosition(p, 200);  // its clear request merges into the pending one
  EXPECT_EQ(1, gnPositioningMidi);
  EXPECT_LT(std::stoi(status(p, "position")), 1000);
}

// A MIDI file's place is counted on the clock from its start: moved (a
// panel's slider, a set-position cue), the place shown and the end test go on
// from where the sequence was put, not from where the clock had it.
TEST_F(MidiFile, AMovedFileGoesOnFromItsNewPlace) {
  const int p = item(1, msFile, 0);
  playingSubOfCue1(p);
  ASSERT_TRUE(openMidiFile(p));
  ASSERT_EQ(1, playMidiFile(p, 0, -1));
  tyAud& a = aAud[p];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.nAbsMin = a.nRelPassStart = 0;
  a.nAbsMax = a.nAbsEndAt = 2000;
  const int64_t qSavedNow = gqTimeNow;
  gqTimeNow = 50000;
  a.qTimeAudStarted = a.qPlayStartTime = gqTimeNow - 200;
  reposAuds(p, 1500, 1, 0, -1);
  gqTimeNow += 100;
  calcCuePosition(p);
  EXPECT_EQ(a.nRelFilePos, 1600) << "100 ms after the move to 1.5 s";
  EXPECT_GE(std::stoi(status(p, "position")), 1500) << "the sequence was moved";
  gqTimeNow = qSavedNow;
}

TEST_F(MidiFile, OffTheMainThreadTheModeIsTheLastReadAndAskedFor) {
  const int p = item(3, msFile, 0);
  ASSERT_TRUE(openMidiFile(p));
  EXPECT_EQ("stopped", getMidiMode(p));
  ASSERT_EQ(0, mciSendStringW("play midi3"));
  gnThreadNo = JIX_THREAD_CONTROL;
  EXPECT_EQ("stopped", getMidiMode(p));
  EXPECT_EQ("stopped", getMidiMode(p));
  gnThreadNo = JIX_THREAD_MAIN;
  EXPECT_EQ(std::vector<int>{3}, midiModesAsked());
  EXPECT_NE(0u, gnMainThreadRequest.load() & JIX_MTR_GET_MIDI_MODE);
  EXPECT_EQ("playing", getMidiMode(p));
  EXPECT_EQ("", getMidiMode(-1));
}

namespace {
int gnMidiAskedAtServiceEnd = 0;
}  // namespace

// A file the control thread asks for just as the main thread's reading of
// the asked modes ends (after it took the list) is read on the next turn, not
// taken as served by the run that read the other file.
TEST_F(MidiFile, AModeAskedForAsTheReadingEndsIsReadOnTheNextTurn) {
  const int p1 = item(1, msFile, 0), p2 = item(2, msFile, 1);
  ASSERT_TRUE(openMidiFile(p1));
  ASSERT_TRUE(openMidiFile(p2));
  ASSERT_EQ("stopped", getMidiMode(p2));
  ASSERT_EQ(0, mciSendStringW("play " + aAud[p2].sMidiAlias));
  gnMidiAskedAtServiceEnd = p2;
  setAfterRequestServiceForTest([](uint32_t nBit) {
    if (nBit != JIX_MTR_GET_MIDI_MODE || gnMidiAskedAtServiceEnd == 0) return;
    const int p = gnMidiAskedAtServiceEnd;
    gnMidiAskedAtServiceEnd = 0;
    std::thread([p] {
      setThreadNo(JIX_THREAD_CONTROL);
      getMidiMode(p);
    }).join();
  });
  gnThreadNo = JIX_THREAD_CONTROL;
  getMidiMode(p1);
  gnThreadNo = JIX_THREAD_MAIN;
  doMainThreadRequests();
  EXPECT_EQ("stopped", aAud[p2].sMidiMode) << "not read by the first run";
  EXPECT_NE(0u, gnMainThreadRequest.load() & JIX_MTR_GET_MIDI_MODE) << "the second ask is still waiting";
  doMainThreadRequests();
  setAfterRequestServiceForTest(nullptr);
  EXPECT_EQ("playing", aAud[p2].sMidiMode);
  EXPECT_TRUE(midiModesAsked().empty());
}

// Two files playing at once, both asked for off the main thread on each
// control pass: the main thread's service reads each of them again, so that
// the end of either is seen.
TEST_F(MidiFile, OffTheMainThreadEveryFileAskedForIsReadAgain) {
  const int p1 = item(1, msFile, 0), p2 = item(2, msFile, 1);
  ASSERT_TRUE(openMidiFile(p1));
  ASSERT_TRUE(openMidiFile(p2));
  for (const int p : {p1, p2}) {
    ASSERT_EQ(0, mciSendStringW("play " + aAud[p].sMidiAlias));
    ASSERT_EQ("playing", getMidiMode(p));
    ASSERT_EQ(0, mciSendStringW("stop " + aAud[p].sMidiAlias));
  }
  gnThreadNo = JIX_THREAD_CONTROL;
  EXPECT_EQ("playing", getMidiMode(p1)) << "the mode last read";
  EXPECT_EQ("playing", getMidiMode(p2));
  gnThreadNo = JIX_THREAD_MAIN;
  doMainThreadRequests();
  EXPECT_EQ(0u, gnMainThreadRequest.load() & JIX_MTR_GET_MIDI_MODE) << "served";
  gnThreadNo = JIX_THREAD_CONTROL;
  EXPECT_EQ("stopped", getMidiMode(p1)) << "the first file asked for is read again too";
  EXPECT_EQ("stopped", getMidiMode(p2));
  gnThreadNo = JIX_THREAD_MAIN;
}

TEST_F(MidiFile, GroupedStartSendsThePlayWhenItsGroupRuns) {
  const int p = item(1, msFile, 0);
  ASSERT_TRUE(openMidiFile(p));
  casInit();
  const int g = casNewGroup();
  EXPECT_EQ(1, playMidiFile(p, 1, g));
  EXPECT_EQ("stopped", getMidiMode(p));
  casReadyGroup(g);
  casProcess();
  EXPECT_EQ("playing", getMidiMode(p));
  casInit();
}

TEST_F(MidiFile, AGroupedStartOnAPortInUseWarnsAndStopsItsSubCue) {
  loadENUS();
  const int p1 = item(1, msFile, 1), p2 = item(2, msFile, 1);
  tySub& s = playingSubOfCue1(p2);
  tyAud& a = aAud[p2];
  ASSERT_TRUE(openMidiFile(p1));
  ASSERT_TRUE(openMidiFile(p2));
  ASSERT_EQ(1, playMidiFile(p1, 0, -1));
  casInit();
  const int g = casNewGroup();
  EXPECT_EQ(1, playMidiFile(p2, 1, g));
  a.nAudState = JIX_CUE_STATE_PLAYING;  // as its caller counts a queued start
  casReadyGroup(g);
  casProcess();
  const std::string sShown = mBoxes.take();
  EXPECT_EQ(0u, sShown.rfind("JIX 11\tCannot play the Q2 MIDI file because the MIDI port (Stage Synth) is already "
                             "in use.", 0))
      << sShown;
  EXPECT_FALSE(gbFatalErrorReported);
  EXPECT_NE(JIX_CUE_STATE_PLAYING, a.nAudState);
  EXPECT_NE(JIX_CUE_STATE_PLAYING, s.nSubState);
  EXPECT_EQ("playing", getMidiMode(p1)) << "the file that holds the port plays on";
  casInit();
}

// Resume All after the file had stopped (so "resume" is refused) while
// another file took its port: a warning and a stopped sub-cue, not the end
// of the program.
TEST_F(MidiFile, AResumeOnAPortTakenMeanwhileWarnsAndStopsItsSubCue) {
  loadENUS();
  const int p1 = item(1, msFile, 1), p2 = item(2, msFile, 1);
  tySub& s = playingSubOfCue1(p2);
  ASSERT_TRUE(openMidiFile(p1));
  ASSERT_TRUE(openMidiFile(p2));
  aAud[p2].nAudState = JIX_CUE_STATE_PLAYING;
  ASSERT_EQ(1, playMidiFile(p1, 0, -1));
  resumeMidiFile(p2);
  const std::string sShown = mBoxes.take();
  EXPECT_EQ(0u, sShown.rfind("JIX 11\tCannot play the Q2 MIDI file because the MIDI port (Stage Synth) is already "
                             "in use.", 0))
      << sShown;
  EXPECT_FALSE(gbFatalErrorReported);
  EXPECT_NE(JIX_CUE_STATE_PLAYING, aAud[p2].nAudState);
  EXPECT_NE(JIX_CUE_STATE_PLAYING, s.nSubState);
  EXPECT_EQ("stopped", getMidiMode(p2));
  EXPECT_EQ("playing", getMidiMode(p1)) << "the file that holds the port plays on";
}

using MidiFileDeathTest = MidiFile;

TEST_F(MidiFileDeathTest, AFailedCommandIsAFatalReport) {
  EXPECT_EXIT(
      {
        gbFatalErrorReported = false;
        displayMidiError(kMciErrInvalidDeviceName, "play midi9", "playMidiFile");
      },
      ::testing::ExitedWithCode(JIX_EXIT_FATAL_ERROR), "");
  const std::string sShown = mBoxes.take();
  EXPECT_NE(std::string::npos, sShown.find("MCI Error Number 263: " + mciGetErrorStringW(263))) << sShown;
  EXPECT_NE(std::string::npos, sShown.find("mciString=play midi9")) << sShown;
}

}  // namespace
