// A show played through the outside audio server (the stand-in server, a
// python3 program that keeps each playback's time on a clock the test
// moves): what a cue's Go, fade, level change and stop send, the loop
// points fired from polled track times, and a connection that goes
// mid-show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sstream>
#include <thread>
#include <vector>

#include "AudioServer.h"
#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/AudOpen.h"
#include "audio/Preview.h"
#include "audio/VUDisplay.h"
#include "dialogs/AudFileRequester.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CuePanelControl.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"
#include "playback/CueStop.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

using jixtest::AudioServer;
using jixtest::AudioServerSetup;
using Lines = std::vector<std::string>;
using namespace showtest;
namespace fs = std::filesystem;

class ServerShow : public ShowFixture {
protected:
  void TearDown() override {
    // The devices close on the server's driver; the next show in this
    // process starts on the driver it found.
    closeDevices();
    gnCurrAudioDriver = nDriverBefore_;
    setAudioDriverGlobalFlags();
    leaveAudioServer();
    gnSMSDefaultPort = 20000;
    gsAppDataPath = sAppDataBefore_;
    grDriverSettings.bSMSOnThisMachine = bSMSHereBefore_;
    ShowFixture::TearDown();
  }
  // Cue Q1 with one five-second tone on output "Front": its item.
  int addFiveSecondToneCue() {
    addOutput("Front", "1-2");
    const int q1 = addCue("Q1");
    tyItemSpec spec;
    spec.sFile = constTone("tone.wav", kRate * 5, 0.5f);
    return itemOf(addAudioSub(q1, spec));
  }
  // Hotkey cues H1 to H3 ahead of Q1 and Q2, each with a five-second tone on
  // output "Front".
  void addThreeHotkeysAheadOfTwoCues() {
    addOutput("Front", "1-2");
    const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
    for (const char* sLabel : {"H1", "H2", "H3", "Q1", "Q2"}) {
      const bool bHotkey = sLabel[0] == 'H';
      const int c = addCue(sLabel, bHotkey ? JIX_ACT_HK_TRIGGER : 0);
      if (bHotkey) aCue[c].sHotkey = std::string(1, sLabel[1]);
      tyItemSpec spec;
      spec.sFile = sTone;
      addAudioSub(c, spec);
    }
  }
  // Whether one of the commands is the verb on a list holding the playback.
  static bool sentTo(const Lines& sent, const std::string& sVerb, const std::string& sPlayback) {
    return std::any_of(sent.begin(), sent.end(), [&](const std::string& s) {
      const std::vector<std::string> w = splitAt(s, ' ');
      return !w.empty() && w[0] == sVerb && std::find(w.begin() + 1, w.end(), sPlayback) != w.end();
    });
  }
  // Item k looping from 1 s to 3 s with a cross-fade of nXFadeMs.
  static void loopWithCrossFade(int k, int nXFadeMs) {
    aAud[k].bContainsLoop = true;
    aAud[k].nLoopStart = 1000;
    aAud[k].nLoopEnd = 3000;
    aAud[k].nLoopXFadeTime = nXFadeMs;
  }
  // Q1's tone looping from 1 s to 3 s with an 800 ms cross-fade, on the
  // server and gone: the server's time of the Go in nStarted.
  void goOnCrossFadedLoop(int& nStarted) {
    const int k = addFiveSecondToneCue();
    loopWithCrossFade(k, 800);
    ASSERT_NO_FATAL_FAILURE(loadOnServer());
    ASSERT_EQ(aAud[k].sPChanList2, "p2 p3");
    go();
    nStarted = nServerMs_;
  }
  // Plays on until the loop's cross-fade has begun, and well inside it.
  void playIntoCrossFade(int nStarted) {
    mark();
    while (!has(sinceMark(), "play p2 p3") && nServerMs_ - nStarted < 5000) play(kStepMs);
    ASSERT_TRUE(has(sinceMark(), "play p2 p3")) << server_->log();
    play(200);
  }
  // Cues Q1 and Q2, each with a one-second tone on output "Front".
  void addTwoOneSecondToneCues() {
    addOutput("Front", "1-2");
    const std::string sTone = constTone("tone.wav", kRate, 0.5f);
    for (const char* sLabel : {"Q1", "Q2"}) {
      tyItemSpec spec;
      spec.sFile = sTone;
      addAudioSub(addCue(sLabel), spec);
    }
  }
  // The production on the server: its first device map is made on the
  // server's interface, whose playbacks are few when asked.
  void loadOnServer(int nPlaybacks = 32, std::vector<jixtest::AudioServerInterface> aInterfaces = {
                                              {"Card A", 2, 8, 48000}}) {
    server_ = std::make_unique<AudioServer>(AudioServerSetup{std::move(aInterfaces), 8, 8, nPlaybacks});
    ASSERT_GT(server_->port(), 0);
    gnSMSDefaultPort = server_->port();
    grDriverSettings.bSMSOnThisMachine = true;
    gsAppDataPath = home_.path() + "/AppData/";
    startAudio();
    gnDefaultAudioDriver = JIX_DRV_SMS_ASIO;
    std::string sError;
    loadShow(&sError);
    ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO) << sError;
    ASSERT_GT(gnLastCue, 0) << sError;
  }
  // Steps of the show with the server's clock moving alike. After each
  // step the server has answered what the step asked, and the answers are
  // read and filed: a pass sees the answers to its own questions or, when
  // the network thread files them after the pass, the next pass does.
  void play(int nMs) {
    for (int t = 0; t < nMs; t += kStepMs) {
      server_->advance(kStepMs);
      nServerMs_ += kStepMs;
      step();
      caughtUp();
    }
  }
  void caughtUp() {
    if (!sNotCaughtUp_.empty()) return;  // failed once: not waited for again
    sNotCaughtUp_ = server_->catchUp();
    // The reader that took the answers files them before it lets the
    // network mutex go.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sNotCaughtUp_.empty() && !gmSMSNetworkMutex.try_lock()) {
      if (std::chrono::steady_clock::now() > tEnd) sNotCaughtUp_ = "the network mutex stayed held";
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (sNotCaughtUp_.empty()) {
      gmSMSNetworkMutex.unlock();
    } else {
      ADD_FAILURE() << "after " << nServerMs_ << " ms: " << sNotCaughtUp_;
    }
  }
  // Q1 stopped, then the Go pointer set back on it (which opens it again);
  // the commands are marked from the move back.
  void stopFirstCueAndGoBackToIt() {
    {
      CueListLock lock(1);
      stopCue(1, "ALL", true, false);
    }
    mainThreadTurn();
    play(100);
    mark();
    {
      CueListLock lock(1);
      GoToCue(1, 1, 0);
    }
    mainThreadTurn();
    play(100);
  }
  // The commands received from now on, the questions ("get chan", the
  // polls among them) left out.
  void mark() { nMark_ = server_->commands().size(); }
  Lines sinceMark() const { return server_->commandsSince(nMark_); }
  static std::string joined(const Lines& l) {
    std::string s;
    for (const std::string& x : l) s += x + "\n";
    return s;
  }
  static bool has(const Lines& l, const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); }
  // The copy of a file in the folder of playable copies.
  std::string copyOf(const std::string& sName) const { return gsEncFilesFolder + sName; }
  std::string trackOf(int nPlayback, const std::string& sFile, int nTrack) const {
    return "set chan p" + std::to_string(nPlayback) + " track file \"" + sFile + "\" track " + std::to_string(nTrack);
  }
  static bool startsOne(const Lines& l, const std::string& s) {
    return std::any_of(l.begin(), l.end(), [&](const std::string& x) { return x.rfind(s, 0) == 0; });
  }
  std::unique_ptr<AudioServer> server_;
  const std::string sAppDataBefore_ = gsAppDataPath;
  const bool bSMSHereBefore_ = grDriverSettings.bSMSOnThisMachine;
  const int nDriverBefore_ = gnCurrAudioDriver;
  int nServerMs_ = 0;
  size_t nMark_ = 0;
  std::string sNotCaughtUp_;
};

// A cue on two devices that share their outputs: the copy of the first
// device's playbacks takes the second's left side, and the right side,
// with no playback left to copy, goes to a placeholder output. The 2 s
// fade-in is one gain command with the play; the level change and the
// stop follow.
TEST_F(ServerShow, ACueOpensFadesInChangesLevelAndStopsOnTheServer) {
  addOutput("Front", "1-2");
  addOutput("Fill", "3-4");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);  // float samples: converted
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = sTone;
  spec.nFadeInTime = 2000;
  spec.nFadeInType = 1;  // the standard curve: the server's gain table, then the exact gains
  const int k = itemOf(addAudioSub(q1, spec));
  aAud[k].sLogicalDev[1] = "Fill";
  aAud[k].sDBLevel[1] = "-6";
  aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = dbStringToLevel("-6");
  addLevelChange(addCue("Q2"), "Q1", "-12", 1000, 2);
  loadOnServer(3);
  // The operator moves Fill onto Front's outputs; the cue opens again.
  mark();
  {
    CueListLock lock(1);
    for (tyDev& d : gaDev)
      if (d.sLogicalDev == "Fill") d.nFirst1BasedOutputChan = 1;
    closeAud(k, false, false);
    openMediaFile(k, 0, -1, 0, false, false);
    setSyncPChanListForCue(1);
  }
  const std::string sCopy = copyOf("tone.wav");
  Lines sent = sinceMark();
  EXPECT_TRUE(startsOne(sent, trackOf(0, sCopy, 1) + " ")) << server_->log();
  EXPECT_TRUE(startsOne(sent, trackOf(1, sCopy, 2) + " "));
  EXPECT_TRUE(startsOne(sent, trackOf(2, sCopy, 1) + " ")) << "the split copy of p0";
  EXPECT_TRUE(has(sent, "set chan px2.0-7 gain 0"));
  EXPECT_FALSE(startsOne(sent, "set chan px0.0 px1.1 gaindb")) << "a fade-in waits for the start";
  EXPECT_TRUE(aAud[k].bGainPending);
  EXPECT_EQ(aAud[k].sPXChanLeft[1], "px2.0");
  EXPECT_EQ(aAud[k].sPXChanRight[1], "px1.1000");

  mark();
  go();
  play(100);
  sent = sinceMark();
  EXPECT_EQ(sent, (Lines{"play p0 p1 p2", "set chan px0.0 px1.1 gainmidi 127 fadetime 2 chan px2.0 px1.1000 gainmidi " +
                                               makeSMSGainMIDIString(dbStringToLevel("-6")) + " fadetime 2"}));
  mark();
  play(2000);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  sent = sinceMark();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "set chan px0.0 px1.1 gaindb 0.0 fadetime 0.5 chan px2.0 px1.1000 gaindb -6.0 fadetime 0.5")
      << "the exact gains once the fade-in has ended";
  EXPECT_FALSE(std::any_of(sent.begin(), sent.end(), [](const std::string& x) { return x.ends_with("fadetime 2"); }))
      << "the fade-in is not sent again";

  mark();
  go();
  play(1200);
  sent = sinceMark();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "set chan px0.0 px1.1 gaindb -12.0 fadetime 1 lin");
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COMPLETED);

  mark();
  {
    CueListLock lock(1);
    stopCue(1, "ALL", true, false);
  }
  mainThreadTurn();
  play(100);
  sent = sinceMark();
  EXPECT_EQ(Lines(sent.begin(), sent.begin() + std::min<size_t>(2, sent.size())),
            (Lines{"stop p0 p1 p2", "set chan px0.0 px1.1 px2.0 px1.1000 gain 0"}));
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED);
}

// A cue whose second audio file starts a second after the cue: the Go's
// one play command names the first file's playbacks only, and the second's
// go out when its countdown runs out.
TEST_F(ServerShow, ASubCueThatStartsLaterIsPlayedWhenItsCountdownEnds) {
  addOutput("Front", "1-2");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = sTone;
  const int k1 = itemOf(addAudioSub(q1, spec));
  const int j2 = addAudioSub(q1, spec);
  const int k2 = itemOf(j2);
  aSub[j2].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[j2].nRelStartTime = 1000;
  loadOnServer();
  const std::string sFirst = trimBlanks(aAud[k1].sSyncPChanList);
  const std::string sSecond = trimBlanks(aAud[k2].sSyncPChanList);
  ASSERT_FALSE(sFirst.empty());
  ASSERT_FALSE(sSecond.empty());

  mark();
  go();
  play(100);
  Lines sent = sinceMark();
  EXPECT_TRUE(has(sent, "play " + sFirst)) << joined(sent);
  EXPECT_FALSE(std::any_of(sent.begin(), sent.end(), [&](const std::string& x) {
    return x.rfind("play ", 0) == 0 && (" " + x + " ").find(" " + sSecond + " ") != std::string::npos;
  })) << "the later file waits for its start: " << joined(sent);

  mark();
  play(1500);
  for (int n = 0; n < 5; n++) {
    mainThreadTurn();
    play(20);
  }
  sent = sinceMark();
  EXPECT_TRUE(has(sent, "play " + sSecond)) << joined(sent);
  EXPECT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_PLAYING);
}

// A level change on Front while the 2 s fade-in runs on the server: the
// change is the one command Front gets, and Fill is left to the server's
// fade-in until its time has passed; then both stand at their levels.
TEST_F(ServerShow, ALevelChangeDuringTheFadeInLeavesTheOtherDeviceToTheServer) {
  addOutput("Front", "1-2");
  addOutput("Fill", "3-4");
  const std::string sTone = constTone("tone.wav", kRate * 8, 0.5f);
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = sTone;
  spec.nFadeInTime = 2000;
  spec.nFadeInType = 1;
  const int k = itemOf(addAudioSub(q1, spec));
  aAud[k].sLogicalDev[1] = "Fill";
  aAud[k].sDBLevel[1] = "-6";
  aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = dbStringToLevel("-6");
  addLevelChange(addCue("Q2"), "Q1", "-12", 1000, 2);
  loadOnServer();
  go();
  play(500);
  mark();
  go();
  play(1400);
  EXPECT_EQ(sinceMark(), Lines{"set chan px0.0 px1.1 gaindb -12.0 fadetime 1 lin"}) << "within the fade-in's time";
  play(600);
  // The last gain each device's crosspoints were sent.
  const auto lastFor = [&](const std::string& sChans) {
    std::string sLast;
    for (const std::string& x : sinceMark())
      if (x.rfind("set chan " + sChans + " ", 0) == 0) sLast = x.substr(x.find(' ', 9 + sChans.size()) + 1);
    return sLast;
  };
  EXPECT_EQ(lastFor("px0.0 px1.1"), "gaindb -12.0 fadetime 1 lin") << joined(sinceMark());
  EXPECT_EQ(lastFor("px0.2 px1.3").rfind("gaindb -6.0", 0), 0u) << joined(sinceMark());
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// A level change on the standard curve longer than half a second starts
// on the server's gain table, whose steps seldom fall on the level asked
// for (-7 dB sits between two of them): the status check steps the change
// on from there, so the crosspoints end at the exact gain.
TEST_F(ServerShow, ALevelChangeStartedOnTheGainTableEndsAtTheLevelAskedFor) {
  addOutput("Front", "1-2");
  const std::string sTone = constTone("tone.wav", kRate * 8, 0.5f);
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = sTone;
  addAudioSub(q1, spec);
  addLevelChange(addCue("Q2"), "Q1", "-7", 2000, 1);
  loadOnServer();
  go();
  play(600);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING) << server_->log();
  mark();
  go();
  play(2600);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COMPLETED);
  const Lines sent = sinceMark();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "set chan px0.0 px1.1 gainmidi " + makeSMSGainMIDIString(dbStringToLevel("-7")) + " fadetime 2");
  EXPECT_EQ(sent.back().rfind("set chan px0.0 px1.1 gaindb -7.0 ", 0), 0u) << joined(sent);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// A playlist's 2 s fade-in on the standard curve runs on the server's gain
// table, whose nearest step to -7 dB is not -7 dB: once the fade has run,
// the crosspoints get the exact gains; a cross-fade into the next file
// likewise.
TEST_F(ServerShow, APlaylistsFadeOnTheGainTableEndsAtTheLevelAskedFor) {
  addOutput("Front", "1-2");
  const std::string sFirst = constTone("first.wav", kRate * 4, 0.5f);
  const std::string sSecond = constTone("second.wav", kRate * 6, 0.5f);
  const int q1 = addCue("Q1");
  const int j = addPlaylist(q1, {sFirst, sSecond});
  aSub[j].sPLMastDBLevel[0] = "-7";
  aSub[j].fPLMastBVLevel[0] = dbStringToLevel("-7");
  aSub[j].nPLFadeInTime = 2000;
  aAud[aSub[j].nFirstAudIndex].nTransType = 1;  // cross-fade
  aAud[aSub[j].nFirstAudIndex].nTransTime = 1000;
  loadOnServer();
  const std::string sTable = "gainmidi " + makeSMSGainMIDIString(dbStringToLevel("-7"));
  mark();
  go();
  play(1900);
  Lines sent = sinceMark();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "set chan px0.0 " + sTable + " fadetime 2 chan px1.1 " + sTable + " fadetime 2");
  EXPECT_FALSE(startsOne(sent, "set chan px0.0 gaindb")) << "not before the fade has run";
  mark();
  play(300);
  EXPECT_EQ(sinceMark(), Lines{"set chan px0.0 gaindb -7.0 fadetime 0.5 chan px1.1 gaindb -7.0 fadetime 0.5"});
  mark();
  play(4000);
  sent = sinceMark();
  const auto at = [&](const std::string& x) { return std::find(sent.begin(), sent.end(), x) - sent.begin(); };
  const auto nFade = at("set chan px2.0 " + sTable + " fadetime 1 chan px3.1 " + sTable + " fadetime 1");
  const auto nExact = at("set chan px2.0 gaindb -7.0 fadetime 0.5 chan px3.1 gaindb -7.0 fadetime 0.5");
  EXPECT_LT(nFade, nExact) << "the cross-fade into the second file, then its exact gains\n" << joined(sent);
  EXPECT_LT(nExact, std::ssize(sent)) << joined(sent);
}

// A level change during the playlist's fade on the gain table takes the
// list to its own level: the fade's exact gains are not sent after it.
TEST_F(ServerShow, ALevelChangeDuringAPlaylistsTableFadeKeepsItsLevel) {
  addOutput("Front", "1-2");
  const std::string sFirst = constTone("first.wav", kRate * 6, 0.5f);
  const int q1 = addCue("Q1");
  aSub[addPlaylist(q1, {sFirst})].nPLFadeInTime = 2000;
  const int l = addLevelChange(addCue("Q2"), "Q1", "-12", 500, 2);
  aSub[l].bLCTargetIsF = false;
  aSub[l].bLCTargetIsP = true;
  loadOnServer();
  go();
  play(600);
  mark();
  go();
  play(2400);
  const Lines sent = sinceMark();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "set chan px0.0 gaindb -12.0 chan px1.1 gaindb -12.0") << joined(sent);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COMPLETED);
}

// A production saved with a playlist row on the second track of files that
// are all one-channel now (its stereo file replaced): the row's list offers
// the default tracks only, and the list plays on both sides of the output
// as they do instead of being left without crosspoints.
TEST_F(ServerShow, APlaylistRowOnATrackItsFilesNoLongerHavePlaysItsDefaultTracks) {
  addOutput("Front", "1-2");
  const std::string sStereo = constTone("stereo.wav", kRate, 0.5f);
  const std::string sMono = (fs::path(sStereo).parent_path() / "mono.wav").string();
  audiotest::writeConstWav(sMono, kRate * 4, 0.5f, 1);
  const int q1 = addCue("Q1");
  const int j = addPlaylist(q1, {sMono});
  aSub[j].sPLTracks[0] = "2";
  loadOnServer();
  ASSERT_EQ(aSub[j].sPLTracks[0], "2") << "the production keeps the row's track as saved";
  const int k = aSub[j].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nFileChannels, 1);
  mark();
  go();
  play(500);
  EXPECT_EQ(aAud[k].sPXChanLeft[0], "px0.0");
  EXPECT_EQ(aAud[k].sPXChanRight[0], "px0.1");
  const Lines sent = sinceMark();
  EXPECT_TRUE(has(sent, "set chan px0.0 gaindb 0.0 chan px0.1 gaindb 0.0")) << joined(sent);
  EXPECT_TRUE(has(sent, "play p0")) << joined(sent);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PLAYING);
}

// A stopped cue is opened again when the Go pointer goes back to it, and
// replays with its fade-in; once its file has gone it cannot open, and its
// Go plays nothing on the server.
TEST_F(ServerShow, AStoppedCueOpensAgainAndReplaysOnlyWhenItCanOpen) {
  addOutput("Front", "1-2");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = sTone;
  spec.nFadeInTime = 1000;
  addAudioSub(q1, spec);
  addCue("Q2");
  loadOnServer();
  go();
  play(1500);
  stopFirstCueAndGoBackToIt();
  EXPECT_TRUE(startsOne(sinceMark(), trackOf(0, copyOf("tone.wav"), 1) + " ")) << joined(sinceMark());
  mark();
  go();
  play(100);
  EXPECT_EQ(sinceMark(), (Lines{"play p0 p1", "set chan px0.0 px1.1 gaindb 0.0 fadetime 1 lin"}));
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_FADING_IN);

  fs::remove(sTone);
  stopFirstCueAndGoBackToIt();
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_ERROR) << "not opened";
  mark();
  go();
  play(100);
  EXPECT_FALSE(startsOne(sinceMark(), "play ")) << joined(sinceMark());
}

// A level the operator nudged while the cue played holds for that play
// only: the cue stopped and opened again replays with its fade-in to its
// own level, as the record says, not at the nudged level with no fade.
TEST_F(ServerShow, ANudgedLevelDoesNotOutliveThePlayOnAReplay) {
  addOutput("Front", "1-2");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = sTone;
  spec.nFadeInTime = 1000;
  const int k = itemOf(addAudioSub(q1, spec));
  addCue("Q2");
  loadOnServer();
  go();
  play(1500);
  // The level keys act on the cues a display panel shows.
  tyDispPanel rPanel;
  rPanel.nCuePtr = q1;
  rPanel.nSubPtr = aCue[q1].nFirstSubIndex;
  gaDispPanel.assign(1, rPanel);
  gnLastDispPanel = 0;
  {
    CueListLock lock(1);
    adjustLevelOfPlayingCues(-1, false);
  }
  play(100);
  gaDispPanel.clear();
  gnLastDispPanel = -1;
  ASSERT_TRUE(aAud[k].bLevelAdjusted[0]) << "the nudge was not taken";
  stopFirstCueAndGoBackToIt();
  ASSERT_TRUE(startsOne(sinceMark(), trackOf(0, copyOf("tone.wav"), 1) + " ")) << joined(sinceMark());
  EXPECT_FALSE(startsOne(sinceMark(), "set chan px0.0 px1.1 gaindb")) << "a fade-in waits for the start";
  EXPECT_TRUE(aAud[k].bGainPending);
  mark();
  go();
  play(100);
  EXPECT_EQ(sinceMark(), (Lines{"play p0 p1", "set chan px0.0 px1.1 gaindb 0.0 fadetime 1 lin"}));
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_FADING_IN);
}

// A file whose name holds a double quote or a line break would end the
// track command early and have the rest read as further commands: such a
// cue is not opened, its error names the file, and no command with the
// name in it, nor any track command, reaches the server.
TEST_F(ServerShow, AFileWhosePathCannotBeSentIsNotOpenedOnTheServer) {
  addOutput("Front", "1-2");
  const std::vector<std::string> aNames{"say \"stop p0\".wav", "two\rconfig close interface.wav",
                                        "three\nset matrix off.wav"};
  for (size_t i = 0; i < aNames.size(); ++i) {
    tyItemSpec spec;
    spec.sFile = constTone(aNames[i], kRate, 0.5f);
    addAudioSub(addCue("Q" + std::to_string(i + 1)), spec);
  }
  loadOnServer();
  const std::string sLog = server_->log();
  EXPECT_EQ(sLog.find("track file"), std::string::npos) << sLog;
  for (size_t i = 0; i < aNames.size(); ++i) {
    const int c = static_cast<int>(i) + 1;
    const std::string sWord = aNames[i].substr(0, aNames[i].find_first_of(" \r\n"));
    EXPECT_EQ(sLog.find(sWord), std::string::npos) << sWord << "\n" << sLog;
    EXPECT_EQ(aCue[c].nCueState, JIX_CUE_STATE_ERROR) << c;
    const tyAud& a = aAud[itemOf(aCue[c].nFirstSubIndex)];
    EXPECT_NE(a.sErrorMsg.find(aNames[i]), std::string::npos) << a.sErrorMsg;
    EXPECT_EQ(a.nPChansAssigned, 0) << c;
  }
  for (const tySMSPChan& p : gaSMSPChan) EXPECT_EQ(p.nOwner, 0);
  mark();
  go();
  play(100);
  EXPECT_FALSE(startsOne(sinceMark(), "play ")) << joined(sinceMark());
}

// Closing one item frees its own playbacks and no other item's.
TEST_F(ServerShow, ClosingAnItemFreesOnlyItsOwnPlaybacks) {
  addTwoOneSecondToneCues();
  loadOnServer();
  const int k1 = itemOf(aCue[1].nFirstSubIndex), k2 = itemOf(aCue[2].nFirstSubIndex);
  ASSERT_EQ(aAud[k1].sPChanList, "p0 p1");
  ASSERT_EQ(aAud[k2].sPChanList, "p2 p3");
  {
    CueListLock lock(1);
    closeAud(k2, false, false);
  }
  for (int n : {0, 1}) EXPECT_EQ(gaSMSPChan[static_cast<size_t>(n)].nItem, k1) << n;
  for (int n : {2, 3}) EXPECT_EQ(gaSMSPChan[static_cast<size_t>(n)].nOwner, 0) << n;
}

// An item closed gives up its playbacks, and another cue's item may take
// them: a stop of the closed item's cue then stops nothing of that other
// cue on the server.
TEST_F(ServerShow, StoppingACueWhoseItemWasClosedLeavesItsOldPlaybacksToTheirNewOwner) {
  addOutput("Front", "1-2");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
  for (const char* sLabel : {"Q1", "Q2", "Q3"}) {
    tyItemSpec spec;
    spec.sFile = sTone;
    addAudioSub(addCue(sLabel), spec);
  }
  loadOnServer(4);
  const int k1 = itemOf(aCue[1].nFirstSubIndex), k3 = itemOf(aCue[3].nFirstSubIndex);
  ASSERT_EQ(aAud[k1].sPChanList, "p0 p1");
  {
    CueListLock lock(1);
    closeAud(k1, false, false);
    aAud[k3].nAudState = JIX_CUE_STATE_READY;
    openMediaFile(k3, 0, -1, 0, false, false);
  }
  ASSERT_EQ(aAud[k3].sPChanList, "p0 p1") << "Q3 takes the playbacks Q1 gave up";
  mark();
  {
    CueListLock lock(1);
    stopCue(1, "ALL", true, false);
  }
  mainThreadTurn();
  play(100);
  EXPECT_FALSE(has(sinceMark(), "stop p0 p1")) << joined(sinceMark());
  EXPECT_EQ(aAud[k3].sPChanList, "p0 p1");
}

// With the server's playbacks all taken, an item opened for play is left
// unloaded and says why; an open asked to stay quiet about it leaves the
// item's state as it was and gives no such text.
TEST_F(ServerShow, AnItemWithoutAFreePlaybackSaysSoUnlessAskedToStayQuiet) {
  addTwoOneSecondToneCues();
  loadOnServer(2);
  const int k1 = itemOf(aCue[1].nFirstSubIndex), k2 = itemOf(aCue[2].nFirstSubIndex);
  ASSERT_EQ(aAud[k1].sPChanList, "p0 p1");
  CueListLock lock(1);
  tyAud& a = aAud[k2];
  a.nAudState = JIX_CUE_STATE_READY;
  openMediaFile(k2, 0, -1, 0, true, false);
  EXPECT_TRUE(a.bNoPChans);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(a.sErrorMsg, "");

  openMediaFile(k2, 0, -1, 0, false, false);
  EXPECT_NE(a.nFileState, 1);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_NOT_LOADED);
  EXPECT_EQ(a.sErrorMsg, Lang("Errors", "InsufficientPlaybacks"));
}

// The device check of the production's edits rebuilds the server's group
// on the interfaces the edits name. The items that held playbacks of the
// group given up are closed and opened again on the new one, never left
// holding playbacks the table has freed for the next file; giving the
// edits up puts the group back on the interface of the map in force.
TEST_F(ServerShow, AGroupRebuiltForEditsReopensItsItemsAndCancelPutsItBack) {
  addOutput("Front", "1-2");
  tyItemSpec spec;
  spec.sFile = constTone("tone.wav", kRate, 0.5f);
  addAudioSub(addCue("Q1"), spec);
  loadOnServer(32, {{"Card A", 2, 8, 48000}, {"Card B", 2, 8, 48000}});
  const int k1 = itemOf(aCue[1].nFirstSubIndex);
  ASSERT_EQ(aAud[k1].sPChanList, "p0 p1");
  ASSERT_EQ(grASIOGroup.sMemberList, " interface \"Card A\"");
  // Each item open on the server holds the playbacks its list names.
  auto heldAsListed = [&](const char* sWhen) {
    for (int k = 1; k <= gnLastAud; ++k) {
      if (!aAud[k].bExists || aAud[k].nFileState != 1) continue;
      EXPECT_FALSE(aAud[k].sPChanList.empty()) << sWhen << ": item " << k;
      std::istringstream in(aAud[k].sPChanList);
      for (std::string sChan; in >> sChan;) {
        const int n = std::atoi(sChan.c_str() + 1);
        ASSERT_LT(n, static_cast<int>(gaSMSPChan.size())) << sWhen << ": " << sChan;
        EXPECT_EQ(gaSMSPChan[static_cast<size_t>(n)].nItem, k) << sWhen << ": " << sChan;
      }
    }
  };

  // The working copies, as the production's window takes them.
  grProdForDevChgs = grProd;
  loadDevMapsForDevChgs(false);
  const int m = grProdForDevChgs.nDevMapPtr;
  ASSERT_GE(m, 0);
  int nFront = -1;
  for (int d = gaDevMapForDevChgs[static_cast<size_t>(m)].nFirstDevIndex; d >= 0;
       d = gaDevForDevChgs[static_cast<size_t>(d)].nNextDevIndex)
    if (gaDevForDevChgs[static_cast<size_t>(d)].sLogicalDev == "Front") nFront = d;
  ASSERT_GE(nFront, 0);
  gaDevForDevChgs[static_cast<size_t>(nFront)].sPhysicalDev = "Card B";
  checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
  EXPECT_EQ(grASIOGroup.sMemberList, " interface \"Card B\"");
  // Closed items open again at the show's next opening of cues.
  play(1000);
  heldAsListed("after the check");
  EXPECT_EQ(aAud[k1].nFileState, 1) << "Q1 is opened again on the new group";

  mark();
  WEP_retakeDevCopies();
  EXPECT_EQ(grASIOGroup.sMemberList, " interface \"Card A\"");
  EXPECT_TRUE(has(sinceMark(), "config set asiogroup \"JIX ASIOGROUP\" interface \"Card A\"")) << joined(sinceMark());
  play(1000);
  heldAsListed("after Cancel");
  EXPECT_EQ(aAud[k1].nFileState, 1);
  EXPECT_EQ(aAud[k1].sPChanList, "p0 p1");
}

// A loop of 1 s to 3 s with a 500 ms cross-fade: the second playback set
// starts at the cross-fade point as soon as a poll shows the track time
// past it, and the faded-out set is put back at the loop start 750 ms after
// the loop end.
TEST_F(ServerShow, ALoopCrossFadesBetweenTwoPlaybackSetsOnPolledTrackTimes) {
  const int k = addFiveSecondToneCue();
  loopWithCrossFade(k, 500);
  loadOnServer();
  const std::string sCopy = copyOf("tone.wav");
  EXPECT_TRUE(has(server_->commands(), trackOf(2, sCopy, 1) + " start time 1 gain 1")) << server_->log();
  EXPECT_EQ(aAud[k].sPChanList2, "p2 p3");
  EXPECT_EQ(aCue[1].sFastCuePlayCmd, "") << "a cross-faded loop starts item by item";
  mark();
  go();
  const int nStarted = nServerMs_;
  struct Event {
    std::string sCommand;
    int nAt;  // the track time at which it is due
  };
  const std::vector<Event> events = {{"play p2 p3", 2500}, {"rewind p0 p1", 3750}};
  for (const Event& e : events) {
    SCOPED_TRACE(e.sCommand);
    while (!has(sinceMark(), e.sCommand) && nServerMs_ - nStarted < 5000) play(kStepMs);
    ASSERT_TRUE(has(sinceMark(), e.sCommand)) << server_->log();
    // It fires in the pass whose poll first shows the time at or past the
    // point, the first pass at or after it on the steps' grid (at the latest
    // in the pass after, when the poll's answer is filed by the network
    // thread after the pass).
    const int nTrackTime = nServerMs_ - nStarted;
    const int nFirstPast = (e.nAt + kStepMs - 1) / kStepMs * kStepMs;
    EXPECT_GE(nTrackTime, nFirstPast);
    EXPECT_LE(nTrackTime, nFirstPast + kStepMs);
  }
  const Lines sent = sinceMark();
  EXPECT_TRUE(has(sent, "set chan px0.0 gain 0 fadetime 0.5 chan px1.1 gain 0 fadetime 0.5 chan px2.0 gaindb 0.0 "
                        "fadetime 0.5 chan px3.1 gaindb 0.0 fadetime 0.5"))
      << joined(sent);
  EXPECT_TRUE(has(sent, "set chan p2 p3 mute off"));
  EXPECT_TRUE(has(sent, "set chan p0 p1 track start time 1"));
  // The sets have swapped roles: the poll follows the one now heard.
  EXPECT_EQ(aAud[k].sPrimaryPChan, "p2");
  EXPECT_EQ(grSMS.sTrackStatusCommand, "get chan p2 p0 track status");
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  // At the next cross-fade the first set, still playing silently since its
  // rewind, is stopped before it starts again.
  mark();
  while (!has(sinceMark(), "play p0 p1") && nServerMs_ - nStarted < 8000) play(kStepMs);
  const Lines next = sinceMark();
  const auto nPlay = std::find(next.begin(), next.end(), "play p0 p1");
  ASSERT_NE(nPlay, next.end()) << server_->log();
  EXPECT_TRUE(std::find(next.begin(), nPlay, "stop p0 p1") != nPlay) << joined(next);
}

// A loop to the file's end with a cross-fade: the set faded out stops at
// the end, short of the time the loop-end point waits for, and is put back
// at the loop start all the same; each pass then cross-fades once, the
// incoming set playing from the loop start.
TEST_F(ServerShow, ALoopToTheFilesEndCrossFadesOncePerPass) {
  const int k = addFiveSecondToneCue();
  loopWithCrossFade(k, 500);
  aAud[k].nLoopEnd = 5000;
  loadOnServer();
  ASSERT_EQ(aAud[k].sPChanList2, "p2 p3");
  mark();
  go();
  const int nStarted = nServerMs_;
  // Passes of 3.5 s: cross-fades due at 4.5 s, 8 s and 11.5 s.
  std::vector<int> aXFadeAt;
  size_t nSeen = 0;
  while (nServerMs_ - nStarted < 12500) {
    play(kStepMs);
    const Lines sent = sinceMark();
    for (; nSeen < sent.size(); ++nSeen)
      if (sent[nSeen] == "set chan p2 p3 mute off" || sent[nSeen] == "set chan p0 p1 mute off")
        aXFadeAt.push_back(nServerMs_ - nStarted);
  }
  const Lines sent = sinceMark();
  ASSERT_EQ(aXFadeAt.size(), 3u) << joined(sent);
  const int aDue[] = {4500, 8000, 11500};
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_GE(aXFadeAt[n], aDue[n]) << n;
    EXPECT_LE(aXFadeAt[n], aDue[n] + 2 * kStepMs) << n;
  }
  EXPECT_TRUE(has(sent, "rewind p0 p1")) << joined(sent);
  EXPECT_TRUE(has(sent, "rewind p2 p3")) << joined(sent);
  // The set heard now came in at the loop start: well inside the loop.
  const int nTime = getSMSTrackTimeInMS(aAud[k].sPrimaryPChan);
  EXPECT_GE(nTime, 1000);
  EXPECT_LT(nTime, 3000);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// A cue stopped during its loop's cross-fade stops both playback sets: the
// one fading out would otherwise be heard on past the stop, for the rest of
// the cross-fade.
TEST_F(ServerShow, AStopDuringALoopCrossFadeStopsTheSetFadingOutToo) {
  int nStarted = 0;
  ASSERT_NO_FATAL_FAILURE(goOnCrossFadedLoop(nStarted));
  ASSERT_NO_FATAL_FAILURE(playIntoCrossFade(nStarted));
  mark();
  {
    CueListLock lock(1);
    stopCue(1, "ALL", true, false);
  }
  mainThreadTurn();
  play(100);
  const Lines sent = sinceMark();
  for (const char* sPlayback : {"p0", "p1", "p2", "p3"})
    EXPECT_TRUE(sentTo(sent, "stop", sPlayback)) << sPlayback << ": " << joined(sent);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED);
}

// A cue paused during its loop's cross-fade holds both playback sets, the
// one fading out too, and its resume plays both on; paused before the
// cross-fade, the silent set is left as it is (a pause and resume would
// start it).
TEST_F(ServerShow, APauseDuringALoopCrossFadeHoldsTheSetFadingOutToo) {
  int nStarted = 0;
  ASSERT_NO_FATAL_FAILURE(goOnCrossFadedLoop(nStarted));
  // The commands that a pause and then a resume of Q1 send.
  const auto pauseAndResume = [&](Lines& paused, Lines& resumed) {
    mark();
    {
      CueListLock lock(1);
      pauseCue(1, false);
    }
    mainThreadTurn();
    play(100);
    paused = sinceMark();
    EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PAUSED);
    mark();
    {
      CueListLock lock(1);
      resumeCue(1);
    }
    mainThreadTurn();
    play(100);
    resumed = sinceMark();
  };
  play(500);
  Lines paused, resumed;
  pauseAndResume(paused, resumed);
  EXPECT_TRUE(sentTo(paused, "pause", "p0")) << joined(paused);
  for (const char* sPlayback : {"p2", "p3"}) {
    EXPECT_FALSE(sentTo(paused, "pause", sPlayback)) << sPlayback << ": " << joined(paused);
    EXPECT_FALSE(sentTo(resumed, "resume", sPlayback)) << sPlayback << ": " << joined(resumed);
  }
  ASSERT_NO_FATAL_FAILURE(playIntoCrossFade(nStarted));
  pauseAndResume(paused, resumed);
  for (const char* sPlayback : {"p0", "p1", "p2", "p3"}) {
    EXPECT_TRUE(sentTo(paused, "pause", sPlayback)) << sPlayback << ": " << joined(paused);
    EXPECT_TRUE(sentTo(resumed, "resume", sPlayback)) << sPlayback << ": " << joined(resumed);
  }
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// A move to the loop's end or beyond jumps over the loop: the server is told
// to stop repeating, as the item's own bookkeeping has it; a move inside
// the loop leaves the repeat set, and one back before the end of a loop
// released gives the server the loop's repeat and end again.
TEST_F(ServerShow, AMoveToTheLoopEndOrBeyondTellsTheServerToStopRepeating) {
  const int k = addFiveSecondToneCue();
  aAud[k].bContainsLoop = true;
  aAud[k].nLoopStart = 1000;
  aAud[k].nLoopEnd = 3000;
  loadOnServer();
  ASSERT_EQ(aAud[k].nAbsLoopEnd, 3000);
  const struct {
    int nPos;
    bool bReleasedBefore;
    const char* sSent;
    bool bReleased;
  } cases[] = {
      {2999, false, "set chan p0 p1 track start time 2.999", false},
      {3000, false, "set chan p0 p1 track repeat clear stop clear start time 3", true},
      {3500, false, "set chan p0 p1 track repeat clear stop clear start time 3.5", true},
      {1500, true, "set chan p0 p1 track start time 1.5 repeat time 1 stop time 3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nPos);
    aAud[k].bLoopReleased = c.bReleasedBefore;
    aAud[k].nLoopPassCount = 2;
    mark();
    setAudChannelPositions(k, c.nPos, true, -2, -2, -1);
    caughtUp();
    EXPECT_TRUE(has(sinceMark(), c.sSent)) << joined(sinceMark());
    EXPECT_EQ(aAud[k].bLoopReleased, c.bReleased);
    EXPECT_EQ(aAud[k].nRelPassEnd, c.bReleased ? aAud[k].nRelEndAt : aAud[k].nRelLoopEnd);
    if (c.bReleasedBefore) {
      EXPECT_EQ(aAud[k].nLoopPassCount, 0) << "the loop counts its passes afresh";
    }
  }
}

// A cross-faded loop jumped over and then moved back before its end is
// armed again on the server too: its cross-fade comes at its time, the
// second set of playbacks starting, instead of the item stopping at the
// loop end for good.
TEST_F(ServerShow, ACrossFadedLoopJumpedOverAndMovedBackCrossFadesAgain) {
  int nStarted = 0;
  ASSERT_NO_FATAL_FAILURE(goOnCrossFadedLoop(nStarted));
  const int k = 1;
  play(300);
  for (const int nPos : {3500, 1000}) {
    CueListLock lock(1);
    setAudChannelPositions(k, nPos, true, -2, -2, -1);
  }
  ASSERT_FALSE(aAud[k].bLoopReleased);
  mark();
  const int nMoved = nServerMs_;
  // The cross-fade begins 800 ms before the loop end at 3 s: 1.2 s on.
  while (!has(sinceMark(), "play p2 p3") && nServerMs_ - nMoved < 2500) play(kStepMs);
  EXPECT_TRUE(has(sinceMark(), "play p2 p3")) << joined(sinceMark());
  EXPECT_GE(nServerMs_ - nMoved, 1100);
  EXPECT_TRUE(active(1));
}

// A loop cross-fade time typed while the loop plays on the server (as the
// audio-file panel sets it: the field, then the loop follows it) is heard
// on that play: typed mid-pass, the first cross-fade starts 300 ms before
// the loop end and lasts 300 ms; typed during the first cross-fade, that one
// runs on for its 800 ms and the next starts 300 ms before the loop end.
// The loop carries on, its passes counted on (of five).
struct TypedOnServer {
  const char* sName;
  bool bInCrossFade;
  std::string sNextPlay;  // the playback set the next cross-fade starts
  int nDueAt;             // the server's time of that cross-fade from the Go
  int nPassesAfter;       // the passes counted once it has begun
};

class ServerShowXFadeTyped : public ServerShow, public ::testing::WithParamInterface<TypedOnServer> {};

TEST_P(ServerShowXFadeTyped, IsHeardOnThisPlay) {
  int nStarted = 0;
  ASSERT_NO_FATAL_FAILURE(goOnCrossFadedLoop(nStarted));
  const int k = 1;
  aAud[k].nNumLoops = 5;
  if (GetParam().bInCrossFade)
    ASSERT_NO_FATAL_FAILURE(playIntoCrossFade(nStarted));
  else
    play(300);
  const std::optional<tyLoopSyncInfo> before = loopRecordOfAud(k);
  ASSERT_TRUE(before.has_value());
  mark();
  {
    CueListLock lock(1);
    aAud[k].nLoopXFadeTime = 300;
    followLoopXFadeTime(k);
  }
  // The cross-fade under way keeps the time the server fades it by, which a
  // level change or a release in it reads.
  if (GetParam().bInCrossFade) {
    EXPECT_EQ(loopRecordOfAud(k)->nXFadeTime, 800);
  }
  const std::string sPlay = "play " + GetParam().sNextPlay;
  while (!has(sinceMark(), sPlay) && nServerMs_ - nStarted < GetParam().nDueAt + 1000) play(kStepMs);
  const Lines sent = sinceMark();
  ASSERT_TRUE(has(sent, sPlay)) << joined(sent);
  EXPECT_GE(nServerMs_ - nStarted, GetParam().nDueAt) << joined(sent);
  EXPECT_LE(nServerMs_ - nStarted, GetParam().nDueAt + 3 * kStepMs) << joined(sent);
  const auto nFade = std::find_if(sent.begin(), sent.end(), [](const std::string& s) { return s.find(" gain 0 ") != std::string::npos; });
  ASSERT_NE(nFade, sent.end()) << joined(sent);
  EXPECT_NE(nFade->find("fadetime 0.3"), std::string::npos) << *nFade;
  EXPECT_EQ(nFade->find("fadetime 0.8"), std::string::npos) << *nFade;
  const std::optional<tyLoopSyncInfo> after = loopRecordOfAud(k);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->nPassNo, before->nPassNo);
  EXPECT_EQ(after->nXFadeTime, 300);
  play(200);
  EXPECT_EQ(aAud[k].nLoopPassCount, GetParam().nPassesAfter);
  EXPECT_FALSE(aAud[k].bLoopReleased);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// The loop of 1 s to 3 s: mid-pass the first cross-fade is due at 2.7 s;
// the first ran from 2.2 s, its incoming set from the loop start reaches
// 2.7 s 1.7 s later.
INSTANTIATE_TEST_SUITE_P(ServerShow, ServerShowXFadeTyped,
                         ::testing::Values(TypedOnServer{"MidPass", false, "p2 p3", 2700, 2},
                                           TypedOnServer{"InTheFirstCrossFade", true, "p0 p1", 3900, 3}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A loop cross-fade time typed just after a move back, before the server's
// next report of the time: the report still holds the time before the move,
// past the new cross-fade's point, but the pass playing is before it. The
// pass cross-fades by the time typed, from its point: moved from 2.0 s back
// to 1.0 s in the loop of 1 s to 3 s with 1200 ms typed, the cross-fade
// starts 800 ms later (at 1.8 s) and fades by 1.2 s, not at 2.2 s by 0.8 s.
TEST_F(ServerShow, ACrossFadeTimeTypedJustAfterAMoveBackIsHeardOnThatPass) {
  int nStarted = 0;
  ASSERT_NO_FATAL_FAILURE(goOnCrossFadedLoop(nStarted));
  const int k = 1;
  aAud[k].nNumLoops = 5;
  play(2000);
  ASSERT_FALSE(aAud[k].bLoopReleased);
  mark();
  const int nMoved = nServerMs_;
  {
    CueListLock lock(1);
    setAudChannelPositions(k, 1000, true, -2, -2, -1);
    aAud[k].nLoopXFadeTime = 1200;
    followLoopXFadeTime(k);
  }
  while (!has(sinceMark(), "play p2 p3") && nServerMs_ - nMoved < 2500) play(kStepMs);
  const Lines sent = sinceMark();
  ASSERT_TRUE(has(sent, "play p2 p3")) << joined(sent);
  EXPECT_GE(nServerMs_ - nMoved, 800) << joined(sent);
  EXPECT_LE(nServerMs_ - nMoved, 800 + 3 * kStepMs) << joined(sent);
  const auto nFade = std::find_if(sent.begin(), sent.end(), [](const std::string& s) { return s.find(" gain 0 ") != std::string::npos; });
  ASSERT_NE(nFade, sent.end()) << joined(sent);
  EXPECT_NE(nFade->find("fadetime 1.2"), std::string::npos) << *nFade;
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// A loop cross-fade time typed in play on the server (as the audio-file
// panel sets it), where its point and the pass playing meet oddly. Q1's
// tone loops from 1 s to nLoopEnd with a cross-fade of nXFadeMs, on the
// server and gone: the server's time of the Go in nStarted.
class ServerShowXFadeTypedEdge : public ServerShow {
protected:
  int goOnLoop(int nLoopEnd, int nXFadeMs, int& nStarted) {
    const int k = addFiveSecondToneCue();
    loopWithCrossFade(k, nXFadeMs);
    aAud[k].nLoopEnd = nLoopEnd;
    aAud[k].nNumLoops = 6;
    loadOnServer();
    go();
    nStarted = nServerMs_;
    return k;
  }
  static void typeXFadeTime(int k, int nXFadeMs) {
    CueListLock lock(1);
    aAud[k].nLoopXFadeTime = nXFadeMs;
    followLoopXFadeTime(k);
  }
  // Plays on to the next cross-fade bringing in sSet: the server's time of
  // it from the Go (-1 when none came within nLimitMs) and its gain command.
  int nextCrossFade(const std::string& sSet, int nStarted, int nLimitMs, std::string& sGain) {
    mark();
    while (!has(sinceMark(), "play " + sSet) && nServerMs_ - nStarted < nLimitMs) play(kStepMs);
    const Lines sent = sinceMark();
    const auto it = std::find_if(sent.begin(), sent.end(),
                                 [](const std::string& x) { return x.find(" gain 0 ") != std::string::npos; });
    sGain = it == sent.end() ? joined(sent) : *it;
    return has(sent, "play " + sSet) ? nServerMs_ - nStarted : -1;
  }
  // The cross-fade time in the item's loop record, -1 when it has none.
  static int recordedXFadeTime(int k) {
    const std::optional<tyLoopSyncInfo> t = loopRecordOfAud(k);
    return t ? t->nXFadeTime : -1;
  }
};

// A loop of 1 s with a 300 ms cross-fade, 100 ms typed in its first
// cross-fade: the next cross-fade comes (1.9 s into the incoming pass)
// before the faded-out set is put back 750 ms after the loop end, and it
// fades by the 100 ms its start was moved for, not by 300.
TEST_F(ServerShowXFadeTypedEdge, InACrossFadeOfAShortLoopIsTheNextCrossFadesTime) {
  int nStarted = 0;
  const int k = goOnLoop(2000, 300, nStarted);
  std::string sGain;
  ASSERT_GE(nextCrossFade("p2 p3", nStarted, 3000, sGain), 1700) << sGain;
  play(100);
  typeXFadeTime(k, 100);
  const int nAt = nextCrossFade("p0 p1", nStarted, 4000, sGain);
  ASSERT_GE(nAt, 2600) << sGain;
  EXPECT_LE(nAt, 2600 + 3 * kStepMs);
  EXPECT_NE(sGain.find("fadetime 0.1"), std::string::npos) << sGain;
  EXPECT_EQ(sGain.find("fadetime 0.3"), std::string::npos) << sGain;
  EXPECT_EQ(recordedXFadeTime(k), 100);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// A loop of 1 s to 3 s with a 300 ms cross-fade, 800 ms typed at 2.5 s,
// past the point the new time asks for (2.2 s): this pass is not cut short,
// it cross-fades at 2.7 s for 300 ms; the next pass, in from 2.7 s at the
// loop start, cross-fades at 2.2 s of it (3.9 s from the Go) for 800 ms.
TEST_F(ServerShowXFadeTypedEdge, WhosePointThisPassHasPassedIsTheNextPassesTime) {
  int nStarted = 0;
  const int k = goOnLoop(3000, 300, nStarted);
  play(2500);
  typeXFadeTime(k, 800);
  std::string sGain;
  int nAt = nextCrossFade("p2 p3", nStarted, 4000, sGain);
  ASSERT_GE(nAt, 2700) << sGain;
  EXPECT_LE(nAt, 2700 + 3 * kStepMs);
  EXPECT_NE(sGain.find("fadetime 0.3"), std::string::npos) << sGain;
  EXPECT_EQ(recordedXFadeTime(k), 300) << "the cross-fade under way";
  nAt = nextCrossFade("p0 p1", nStarted, 6000, sGain);
  ASSERT_GE(nAt, 3900) << sGain;
  EXPECT_LE(nAt, 3900 + 3 * kStepMs);
  EXPECT_NE(sGain.find("fadetime 0.8"), std::string::npos) << sGain;
  EXPECT_EQ(recordedXFadeTime(k), 800);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// Q1's loop (1 s to 3 s, 800 ms) with 1200 ms typed in its first
// cross-fade, then moved to 2 s of the pass coming in: past the point the
// typed time asks for (1.8 s), so the next cross-fade comes at once, and it
// fades by the 1200 ms typed, not by the 800 the cross-fade moved out of ran
// for.
TEST_F(ServerShowXFadeTypedEdge, AMoveIntoTheCrossFadeOfALongerTimeTypedInTheLastFadesByIt) {
  int nStarted = 0;
  ASSERT_NO_FATAL_FAILURE(goOnCrossFadedLoop(nStarted));
  const int k = 1;
  ASSERT_NO_FATAL_FAILURE(playIntoCrossFade(nStarted));
  typeXFadeTime(k, 1200);
  {
    CueListLock lock(1);
    setAudChannelPositions(k, 2000, true, -2, -2, -1);
  }
  const int nMoved = nServerMs_;
  std::string sGain;
  const int nAt = nextCrossFade("p0 p1", nStarted, nMoved - nStarted + 1000, sGain);
  ASSERT_GE(nAt, 0) << sGain;
  EXPECT_LE(nAt, nMoved - nStarted + 3 * kStepMs);
  EXPECT_NE(sGain.find("fadetime 1.2"), std::string::npos) << sGain;
  EXPECT_EQ(sGain.find("fadetime 0.8"), std::string::npos) << sGain;
  EXPECT_EQ(recordedXFadeTime(k), 1200);
}

// A move is kept inside the file, and a sample position given with a move
// that had to be kept inside is not sent: it belongs to the place asked for.
TEST_F(ServerShow, AMoveOutsideTheFileStartsAtItsEdgeWithoutTheSamplePosition) {
  const int k = addFiveSecondToneCue();
  loadOnServer();
  const int nMax = aAud[k].nAbsMax;
  ASSERT_GT(nMax, 1);
  const struct {
    int nPos;
    int64_t qSamples;
    std::string sSent;
  } cases[] = {
      {-50, 500, "set chan p0 p1 track start time 0"},
      {nMax, 500, "set chan p0 p1 track start time " + makeSMSTimeString(nMax - 1)},
      {nMax + 2000, -2, "set chan p0 p1 track start time " + makeSMSTimeString(nMax - 1)},
      {1000, 44100, "set chan p0 p1 track start samples 44100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nPos);
    mark();
    setAudChannelPositions(k, c.nPos, false, -2, c.qSamples, -1);
    caughtUp();
    EXPECT_EQ(sinceMark(), Lines{c.sSent});
  }
}

// A track the server plays is stopped for the move and played again from
// the new place; a paused item's track is stopped and stays so.
// A cue on two outputs whose first is silent (-INF) plays on the server
// from its second: its playbacks open with both outputs' crosspoints, the
// Go brings up the second's gain alone, the polled time runs, and a move
// goes to the new place and plays on.
TEST_F(ServerShow, ACueWhoseFirstOutputIsSilentPlaysAndMovesOnTheServer) {
  const int k = addFiveSecondToneCue();
  addOutput("Fill", "3-4");
  aAud[k].sLogicalDev[1] = "Fill";
  aAud[k].sDBLevel[0] = "-INF";
  aAud[k].fBVLevel[0] = aAud[k].fSavedBVLevel[0] = 0.0f;
  aAud[k].sDBLevel[1] = "-6";
  aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = dbStringToLevel("-6");
  loadOnServer();
  ASSERT_EQ(aAud[k].sPXChanList, "px0.0 px1.1 px0.2 px1.3") << server_->log();
  mark();
  go();
  play(600);
  const Lines sent = sinceMark();
  ASSERT_FALSE(sent.empty()) << server_->log();
  EXPECT_TRUE(has(sent, "play p0 p1")) << joined(sent);
  EXPECT_TRUE(has(sent, "set chan px0.2 px1.3 gaindb -6.0 fadetime 0.02")) << joined(sent);
  EXPECT_FALSE(startsOne(sent, "set chan px0.0 px1.1 gaindb")) << "the silent output stays silent";
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(getSMSTrackStatus(aAud[k].sPrimaryPChan), "play");
  EXPECT_GE(aAud[k].nRelFilePos, 400) << "the polled time runs";
  mark();
  {
    CueListLock lock(1);
    setAudChannelPositions(k, 2000, false, -2, -2, -1);
  }
  caughtUp();
  EXPECT_EQ(sinceMark(), (Lines{"set chan p0 p1 track start time 2", "stop p0 p1", "play p0 p1"}));
  play(300);
  EXPECT_GE(aAud[k].nRelFilePos, 2200);
}

TEST_F(ServerShow, AMovedTrackPlaysOnFromTheNewPlaceUnlessItsItemIsPaused) {
  const int k = addFiveSecondToneCue();
  loadOnServer();
  go();
  play(500);
  ASSERT_EQ(getSMSTrackStatus(aAud[k].sPrimaryPChan), "play") << server_->log();
  for (const bool bPaused : {false, true}) {
    SCOPED_TRACE(bPaused ? "paused" : "playing");
    const int nState = aAud[k].nAudState;
    if (bPaused) aAud[k].nAudState = JIX_CUE_STATE_PAUSED;
    mark();
    {
      CueListLock lock(1);
      setAudChannelPositions(k, 2000, false, -2, -2, -1);
    }
    caughtUp();
    const Lines want = bPaused ? Lines{"set chan p0 p1 track start time 2", "stop p0 p1"}
                               : Lines{"set chan p0 p1 track start time 2", "stop p0 p1", "play p0 p1"};
    EXPECT_EQ(sinceMark(), want);
    EXPECT_EQ(aAud[k].bSMSPlaying, !bPaused);
    aAud[k].nAudState = nState;
  }
}

// Two files of one length that start together are linked; when the editor
// has changed the first while it plays, its set is put back in step: the
// file stops, moves back to its place and plays on there on the server.
TEST_F(ServerShow, ALinkedFileResynchronisedWhilePlayingPlaysOnOnTheServer) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
  tyItemSpec spec;
  spec.sFile = sTone;
  const int k1 = itemOf(addAudioSub(q1, spec));
  const int k2 = itemOf(addAudioSub(q1, spec));
  loadOnServer();
  ASSERT_EQ(aAud[k2].nLinkedToAudPtr, k1) << "the two files are one set";
  go();
  play(500);
  ASSERT_EQ(getSMSTrackStatus(aAud[k1].sPrimaryPChan), "play") << server_->log();
  const std::string sChans = trimBlanks(aAud[k1].sSyncPChanList);
  const std::string sLinkedChans = trimBlanks(aAud[k2].sSyncPChanList);
  ASSERT_FALSE(sChans.empty());
  ASSERT_FALSE(sLinkedChans.empty());
  mark();
  aAud[k1].bResyncLinksReqd = true;
  {
    CueListLock lock(1);
    resyncLinkedAuds();
  }
  caughtUp();
  play(200);
  const Lines sent = sinceMark();
  EXPECT_TRUE(startsOne(sent, "play " + sChans)) << joined(sent);
  EXPECT_TRUE(startsOne(sent, "play " + sLinkedChans)) << "the linked file with it\n" << joined(sent);
  EXPECT_EQ(getSMSTrackStatus(aAud[k1].sPrimaryPChan), "play") << joined(sent);
  EXPECT_GE(aAud[k1].nAudState, JIX_CUE_STATE_FADING_IN);
}

// A file paused on the server with its set pauses the set's other files
// there too, and they play on together when it resumes: a linked file went
// on sounding while it was shown paused.
TEST_F(ServerShow, PausingALinkedFilePausesTheWholeSetOnTheServer) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
  tyItemSpec spec;
  spec.sFile = sTone;
  const int s1 = addAudioSub(q1, spec);
  const int k1 = itemOf(s1);
  const int k2 = itemOf(addAudioSub(q1, spec));
  loadOnServer();
  ASSERT_EQ(aAud[k2].nLinkedToAudPtr, k1) << "the two files are one set";
  go();
  play(500);
  ASSERT_EQ(getSMSTrackStatus(aAud[k2].sPrimaryPChan), "play") << server_->log();
  {
    CueListLock lock(1);
    pauseSub(s1, false);
  }
  caughtUp();
  play(200);
  ASSERT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_EQ(getSMSTrackStatus(aAud[k1].sPrimaryPChan), "pause") << server_->log();
  EXPECT_EQ(getSMSTrackStatus(aAud[k2].sPrimaryPChan), "pause") << "shown paused, still sounding\n" << server_->log();
  {
    CueListLock lock(1);
    resumeSub(s1);
  }
  caughtUp();
  play(200);
  EXPECT_EQ(getSMSTrackStatus(aAud[k1].sPrimaryPChan), "play") << server_->log();
  EXPECT_EQ(getSMSTrackStatus(aAud[k2].sPrimaryPChan), "play") << server_->log();
}

// A preview on the server plays a copy of the very file chosen: two files
// of one name in two folders get a copy each, and a second preview of a
// file plays its copy again without converting it anew.
TEST_F(ServerShow, APreviewPlaysACopyOfTheFileChosenNotOfAnotherOfTheSameName) {
  addOutput("Front", "1-2");
  addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", kRate / 5, 0.5f)});
  grProd.sPreviewDevice = "Front";
  grProd.fPreviewLevel = 0.5f;
  // Two files called intro.flac, of one and of two seconds.
  std::vector<std::string> files;
  for (int n : {1, 2}) {
    const std::string sFlac = flacOf(constTone("tone" + std::to_string(n) + ".wav", kRate * n, 0.5f),
                                     "intro" + std::to_string(n) + ".flac");
    ASSERT_FALSE(sFlac.empty()) << "ffmpeg made no FLAC file";
    const fs::path dir = fs::path(sFlac).parent_path() / ("Act" + std::to_string(n));
    fs::create_directories(dir);
    fs::rename(sFlac, dir / "intro.flac");
    files.push_back((dir / "intro.flac").string());
  }
  loadOnServer();
  clearFilePreviewChannel();
  // The file the preview's playbacks were given.
  const auto previewed = [&](const std::string& sFile) {
    mark();
    playPreview(sFile);
    caughtUp();
    std::string sLoaded;
    for (const std::string& l : sinceMark()) {
      const size_t n = l.find(" track file \"");
      if (n != std::string::npos) sLoaded = l.substr(n + 13, l.find('"', n + 13) - (n + 13));
    }
    stopPreview();
    caughtUp();
    return sLoaded;
  };
  std::vector<std::string> copies;
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const std::string sCopy = previewed(files[i]);
    ASSERT_FALSE(sCopy.empty()) << server_->log();
    EXPECT_NE(sCopy, files[i]) << "a FLAC file is played from its WAV copy";
    EXPECT_EQ(audiotest::readWav(sCopy).frames(), static_cast<int64_t>(kRate) * static_cast<int64_t>(i + 1));
    copies.push_back(sCopy);
  }
  EXPECT_NE(copies[0], copies[1]);
  const auto tMade = fs::last_write_time(copies[0]);
  EXPECT_EQ(previewed(files[0]), copies[0]);
  EXPECT_EQ(fs::last_write_time(copies[0]), tMade) << "the copy is not made again";
}

// A WAV file of float samples, which the server does not read, is
// previewed from its WAV copy, as a cue plays it; a PCM WAV file plays as
// it is.
TEST_F(ServerShow, APreviewOfAFloatWavPlaysItsCopyAndAPcmWavItself) {
  addOutput("Front", "1-2");
  addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", kRate / 5, 0.5f)});
  grProd.sPreviewDevice = "Front";
  const std::string sFloat = constTone("float.wav", kRate, 0.5f);
  const std::string sPcm = pcmWav("pcm.wav", kRate, 16, kRate * 2, [](int64_t, int) { return 0.5; });
  loadOnServer();
  clearFilePreviewChannel();
  struct tyCase {
    std::string sFile;
    bool bCopy;
    int nLength;
  };
  for (const tyCase& c : {tyCase{sFloat, true, 1000}, tyCase{sPcm, false, 2000}}) {
    SCOPED_TRACE(c.sFile);
    mark();
    playPreview(c.sFile);
    caughtUp();
    std::string sLoaded;
    for (const std::string& l : sinceMark()) {
      const size_t n = l.find(" track file \"");
      if (n != std::string::npos) sLoaded = l.substr(n + 13, l.find('"', n + 13) - (n + 13));
    }
    ASSERT_FALSE(sLoaded.empty()) << server_->log();
    EXPECT_EQ(sLoaded != c.sFile, c.bCopy) << sLoaded;
    if (c.bCopy) {
      EXPECT_EQ(sLoaded.rfind(gsEncFilesFolder, 0), 0u) << sLoaded;
    }
    EXPECT_EQ(grPreview.nPreviewTrackLength, c.nLength);
    stopPreview();
    caughtUp();
  }
}

// A preview whose track length the server does not tell has no length (0),
// not the length of the file previewed before it: the track bar's moves and
// the end of the preview are measured by it.
TEST_F(ServerShow, APreviewWithoutATrackLengthReplyKeepsNoneFromTheFileBefore) {
  addOutput("Front", "1-2");
  addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", kRate / 5, 0.5f)});
  grProd.sPreviewDevice = "Front";
  const auto half = [](int64_t, int) { return 0.5; };
  const std::string sLong = pcmWav("long.wav", kRate, 16, kRate * 2, half);
  const std::string sShort = pcmWav("short.wav", kRate, 16, kRate, half);
  loadOnServer();
  clearFilePreviewChannel();
  playPreview(sLong);
  caughtUp();
  EXPECT_EQ(grPreview.nPreviewTrackLength, 2000) << server_->log();
  stopPreview();
  caughtUp();
  server_->fault("error get chan");
  playPreview(sShort);
  caughtUp();
  EXPECT_FALSE(grPreview.sPreviewPChan.empty()) << server_->log();
  EXPECT_EQ(grPreview.nPreviewTrackLength, 0);
  server_->clearFaults();
  gbPreviewEnded = false;
  play(1300);
  EXPECT_TRUE(gbPreviewEnded) << "the end of the 1 s file was not noticed";
  stopPreview();
  caughtUp();
}

// A preview level of "(no change)" gives the server's preview gain 1, the
// file's own level, and no negative gain that silences it.
TEST_F(ServerShow, APreviewLevelOfNoChangeSendsTheFilesOwnGain) {
  addOutput("Front", "1-2");
  addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", kRate / 5, 0.5f)});
  grProd.sPreviewDevice = "Front";
  grProd.fPreviewLevel = -1.0f;
  const std::string sFile = pcmWav("half.wav", kRate, 16, kRate, [](int64_t, int) { return 0.5; });
  loadOnServer();
  clearFilePreviewChannel();
  mark();
  playPreview(sFile);
  caughtUp();
  ASSERT_FALSE(grPreview.sPreviewPXChans.empty()) << server_->log();
  EXPECT_TRUE(has(sinceMark(), "set chan " + grPreview.sPreviewPXChans + " gain 1")) << server_->log();
  stopPreview();
  caughtUp();
}

// The position bar of a long file's preview on the server starts its track
// where the bar stands: a file of 40 minutes is measured in whole
// milliseconds, not in a product that runs past the integers' range.
TEST_F(ServerShow, ThePositionBarOfALongPreviewStartsItsTrackWhereItStands) {
  addOutput("Front", "1-2");
  addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", kRate / 5, 0.5f)});
  grProd.sPreviewDevice = "Front";
  constexpr int kLongRate = 8000, kLongSeconds = 40 * 60;
  const std::string sLong =
      pcmWav("long.wav", kLongRate, 16, int64_t{kLongRate} * kLongSeconds, [](int64_t, int) { return 0.0; });
  loadOnServer();
  clearFilePreviewChannel();
  playPreview(sLong);
  caughtUp();
  ASSERT_EQ(grPreview.nPreviewTrackLength, kLongSeconds * 1000) << server_->log();
  for (const int nPos : {500, 900}) {
    SCOPED_TRACE(nPos);
    mark();
    setPreviewPosAtParamPos(nPos);
    caughtUp();
    const std::string sWanted = " track start time " + makeSMSTimeString(kLongSeconds * nPos);
    bool bSent = false;
    for (const std::string& l : sinceMark()) bSent = bSent || l.find(sWanted) != std::string::npos;
    EXPECT_TRUE(bSent) << "no \"" << sWanted << "\" in\n" << server_->log();
  }
  stopPreview();
  caughtUp();
}

// A move of the position bar straight after Play, before the show has
// asked the server how its tracks stand, restarts the preview from the new
// place: the track start alone would leave it sounding from the old one.
TEST_F(ServerShow, APositionBarMoveJustAfterPlayRestartsThePreviewThere) {
  addOutput("Front", "1-2");
  addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", kRate / 5, 0.5f)});
  grProd.sPreviewDevice = "Front";
  const std::string sLong = pcmWav("long.wav", kRate, 16, kRate * 4, [](int64_t, int) { return 0.5; });
  loadOnServer();
  clearFilePreviewChannel();
  playPreview(sLong);
  caughtUp();
  ASSERT_TRUE(gbPreviewPlaying);
  ASSERT_NE(getSMSTrackStatus(grPreview.sPreviewPChan), "play") << "the status was polled already";
  mark();
  setPreviewPosAtParamPos(500);
  caughtUp();
  const Lines sent = sinceMark();
  const auto at = [&](const std::string& sStart) {
    for (size_t i = 0; i < sent.size(); ++i)
      if (sent[i].rfind(sStart, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  const int nStart = at("set chan " + grPreview.sPreviewPChans + " track start time ");
  const int nStop = at("stop " + grPreview.sPreviewPChans);
  const int nPlay = at("play " + grPreview.sPreviewPChans);
  EXPECT_GE(nStart, 0) << server_->log();
  EXPECT_GT(nStop, nStart) << server_->log();
  EXPECT_GT(nPlay, nStop) << server_->log();
  stopPreview();
  caughtUp();
}

// The audio file requester lets go of the cue list while it is open, and
// the show's pass sends its commands holding it: a preview started then
// waits for the pass, so the two never wait on the server's reply slots at
// once. (The test drives the preview as the requester's Play does; it shows
// the wait, not an overlap caught in the act.)
TEST_F(ServerShow, APreviewStartedDuringTheShowsPassWaitsForIt) {
  addOutput("Front", "1-2");
  addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", kRate / 5, 0.5f)});
  grProd.sPreviewDevice = "Front";
  const std::string sFile = pcmWav("long.wav", kRate, 16, kRate * 2, [](int64_t, int) { return 0.5; });
  loadOnServer();
  clearFilePreviewChannel();
  ASSERT_EQ(gnCueListWaiters.load(), 0);
  std::mutex m;
  std::condition_variable cv;
  bool bHeld = false;
  bool bPreviewWaited = false;
  std::string sPassReply;
  std::thread pass([&] {
    CueListLock lock(1);
    {
      std::lock_guard<std::mutex> lk(m);
      bHeld = true;
    }
    cv.notify_all();
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gnCueListWaiters.load() == 0 && std::chrono::steady_clock::now() < tEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bPreviewWaited = gnCueListWaiters.load() > 0;
    // The pass's own question, asked while the preview waits, gets its answer.
    sendSMSCommandProc("config get version", 1, "test", 0);
    sPassReply = grSMS.sReplyText;
  });
  {
    std::unique_lock<std::mutex> lk(m);
    cv.wait(lk, [&] { return bHeld; });
  }
  playPreview(sFile);
  pass.join();
  EXPECT_TRUE(bPreviewWaited) << "the preview's commands went out while the pass held the cue list";
  EXPECT_EQ(sPassReply, "version 1.0.7;\r");
  caughtUp();
  EXPECT_FALSE(grPreview.sPreviewPChan.empty()) << server_->log();
  EXPECT_EQ(grPreview.nPreviewTrackLength, 2000) << server_->log();
  stopPreview();
  caughtUp();
  EXPECT_TRUE(grPreview.sPreviewPChan.empty());
}

// A file the server cannot play (float samples) is converted once into the
// copies folder and indexed; the next load of the production finds the
// copy and does not convert it again.
TEST_F(ServerShow, AConvertedCopyIsFoundAgainByTheNextLoad) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = constTone("tone.wav", kRate, 0.25f);
  addAudioSub(q1, spec);
  loadOnServer();
  const std::string sCopy = copyOf("tone.wav");
  ASSERT_TRUE(fs::exists(sCopy)) << server_->log();
  ASSERT_TRUE(fs::exists(gsEncFilesFolder + "jix_encfilesindex.jixe"));
  const auto tMade = fs::last_write_time(sCopy);
  const auto copies = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(gsEncFilesFolder)) n += e.path().extension() == ".wav";
    return n;
  };
  EXPECT_EQ(copies(), 1);
  closeSMSConnection();
  grSMS.bIndexLoaded = false;  // as a new run: the index is read from its file
  gaEncFile.clear();
  gnEncFiles = 0;
  mark();
  std::string sError;
  ASSERT_TRUE(openShow(sShowFile_, &sError) || gnLastCue > 0) << sError;
  // The whole file plays: an end at the file's end is no stop.
  EXPECT_TRUE(has(sinceMark(), trackOf(0, sCopy, 1) + " gain 1")) << server_->log();
  EXPECT_EQ(fs::last_write_time(sCopy), tMade);
  EXPECT_EQ(copies(), 1);
}

// The server goes while a cue plays: the commands that follow are not
// waited for, the playing cue plays on, a later cue still starts, and both
// stop when told.
TEST_F(ServerShow, AConnectionDroppedMidShowLeavesTheShowRunning) {
  addOutput("Front", "1-2");
  const std::string sTone = constTone("tone.wav", kRate * 5, 0.5f);
  for (const char* sLabel : {"Q1", "Q2"}) {
    tyItemSpec spec;
    spec.sFile = sTone;
    addAudioSub(addCue(sLabel), spec);
  }
  loadOnServer();
  go();
  play(500);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  server_->fault("drop get chan");  // the next poll
  play(kStepMs);
  ASSERT_TRUE(server_->waitForLog("# disconnect")) << server_->log();
  play(500);
  EXPECT_TRUE(gbSMSConnectionLost);
  EXPECT_TRUE(smsConnectionIsOpen()) << "recorded open until closed";
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  go();
  play(500);
  EXPECT_TRUE(active(2));
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  {
    CueListLock lock(1);
    stopCue(1, "ALL", true, false);
    stopCue(2, "ALL", true, false);
  }
  mainThreadTurn();
  play(100);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COMPLETED);
  const std::string sLog = server_->log();
  EXPECT_EQ(sLog.find("# connect", sLog.find("# disconnect")), std::string::npos) << "no new connection";
}

// The playbacks kept for the cues played in turn hold when hotkey cues
// come first in the list: the hotkeys closed to make room are not opened
// again on it, and the next cue in turn is open before its Go, and stays
// open from one run of the opening to the next.
TEST_F(ServerShow, HotkeysFirstInTheListLeaveTheMinimumToTheCuesPlayedInTurn) {
  addThreeHotkeysAheadOfTwoCues();
  const int nMinBefore = grDriverSettings.nMinPChansNonHK;
  grDriverSettings.nMinPChansNonHK = 4;
  loadOnServer(8);
  for (int nRun = 1; nRun <= 2; ++nRun) {
    const std::string sQ2List = aAud[itemOf(aCue[5].nFirstSubIndex)].sPChanList;
    const std::string sQ2Track = "set chan " + sQ2List.substr(0, sQ2List.find(' ')) + " track";
    mark();
    {
      CueListLock lock(1);
      gnCallOpenNextCues = 1;
    }
    play(200);
    // Q2 open from the first run on is left open: the hotkey not open does
    // not spend the playbacks it would need to keep open.
    if (nRun == 2) {
      EXPECT_FALSE(startsOne(sinceMark(), sQ2Track)) << "Q2 opened again: " << joined(sinceMark());
    }
    int nInTurn = 0, nHotkeys = 0;
    for (int c = 1; c <= gnLastCue; ++c) {
      const tyAud& a = aAud[itemOf(aCue[c].nFirstSubIndex)];
      (aCue[c].bHotkey ? nHotkeys : nInTurn) += a.nFileState == 1 ? a.nPChansAssigned : 0;
    }
    EXPECT_EQ(nInTurn, 4) << "run " << nRun;
    EXPECT_EQ(nHotkeys, 4) << "run " << nRun;
    EXPECT_EQ(aCue[5].nCueState, JIX_CUE_STATE_READY) << "Q2 is open before its Go, run " << nRun;
    EXPECT_EQ(aCue[3].nCueState, JIX_CUE_STATE_NOT_LOADED) << "H3 waits for its key, run " << nRun;
  }
  grDriverSettings.nMinPChansNonHK = nMinBefore;
}

// While the hotkeys leave the cues played in turn too few playbacks, the
// hotkeys that fit beside the minimum stay open from one run of the opening
// to the next: the server does not load their files again, and a key pressed
// between two runs finds its cue ready.
TEST_F(ServerShow, HotkeysThatFitBesideTheMinimumStayOpenWhileTheShortageLasts) {
  addThreeHotkeysAheadOfTwoCues();
  const int nMinBefore = grDriverSettings.nMinPChansNonHK;
  grDriverSettings.nMinPChansNonHK = 4;
  loadOnServer(8);
  for (int nRun = 1; nRun <= 3; ++nRun) {
    mark();
    {
      CueListLock lock(1);
      gnCallOpenNextCues = 1;
    }
    play(200);
    if (nRun > 1) {
      const Lines sent = sinceMark();
      const bool bLoaded = std::any_of(sent.begin(), sent.end(), [](const std::string& l) {
        return l.find(" track ") != std::string::npos;
      });
      EXPECT_FALSE(bLoaded) << "run " << nRun << " loaded files again: " << joined(sent);
    }
    for (int c : {1, 2, 4, 5})
      EXPECT_EQ(aCue[c].nCueState, JIX_CUE_STATE_READY) << aCue[c].sCue << ", run " << nRun;
    EXPECT_EQ(aCue[3].nCueState, JIX_CUE_STATE_NOT_LOADED) << "H3 waits for its key, run " << nRun;
  }
  grDriverSettings.nMinPChansNonHK = nMinBefore;
}

}  // namespace

