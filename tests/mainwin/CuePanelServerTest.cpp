// The display panels' Play button during a show played through the outside
// audio server (the stand-in server, whose clock the test moves), under the
// main window offscreen: what a press sends to the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioServer.h"
#include "audio/VUDisplay.h"
#include "CuePanelFixture.h"
#include "control/SMSControl.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

using Lines = std::vector<std::string>;
using namespace showtest;

class PanelServer : public paneltest::PanelShow {
protected:
  void TearDown() override {
    closeDevices();
    gnCurrAudioDriver = nDriverBefore_;
    setAudioDriverGlobalFlags();
    leaveAudioServer();
    gnSMSDefaultPort = 20000;
    grDriverSettings.bSMSOnThisMachine = bSMSHereBefore_;
    paneltest::PanelShow::TearDown();
  }
  // The production loaded on the server and the main window opened on it.
  void openOnServer() {
    server_ = std::make_unique<jixtest::AudioServer>(jixtest::AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 8, 32});
    ASSERT_GT(server_->port(), 0);
    gnSMSDefaultPort = server_->port();
    grDriverSettings.bSMSOnThisMachine = true;
    startAudio();
    gnDefaultAudioDriver = JIX_DRV_SMS_ASIO;
    ASSERT_NO_FATAL_FAILURE(openShow());
    ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO);
  }
  // Steps of the show with the server's clock moving alike, each step's
  // questions answered and filed before the next.
  void play(int nMs) {
    for (int t = 0; t < nMs; t += kStepMs) {
      server_->advance(kStepMs);
      step();
      const std::string sMissing = server_->catchUp();
      ASSERT_EQ(sMissing, "");
      const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!gmSMSNetworkMutex.try_lock()) {
        ASSERT_LT(std::chrono::steady_clock::now(), tEnd) << "the network mutex stayed held";
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      gmSMSNetworkMutex.unlock();
    }
  }
  void mark() { nMark_ = server_->commands().size(); }
  // The commands since the mark, the questions left out.
  Lines sinceMark() const { return server_->commandsSince(nMark_); }
  static std::string joined(const Lines& l) {
    std::string s;
    for (const std::string& x : l) s += x + "\n";
    return s;
  }
  static int panelOf(int k) {
    for (size_t n = 0; n < gaDispPanel.size(); n++)
      if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nAudPtr == k) return static_cast<int>(n);
    return -1;
  }
  std::unique_ptr<jixtest::AudioServer> server_;
  const bool bSMSHereBefore_ = grDriverSettings.bSMSOnThisMachine;
  const int nDriverBefore_ = gnCurrAudioDriver;
  size_t nMark_ = 0;
};

// While a playlist's first file plays, the next panel shows its second file
// ready; Play there starts that file on the server at once, and leaves none
// of its texts waiting for the list's next start.
TEST_F(PanelServer, PlayOnAPlaylistsWaitingFileStartsItOnTheServer) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int j = addPlaylist(q1, {constTone("first.wav", kRate * 6, 0.5f), constTone("second.wav", kRate * 6, 0.5f)});
  ASSERT_NO_FATAL_FAILURE(openOnServer());
  go();
  ASSERT_NO_FATAL_FAILURE(play(500));
  const int k1 = aSub[j].nFirstPlayIndex;
  const int k2 = aAud[k1].nNextPlayIndex;
  ASSERT_GT(k2, 0);
  ASSERT_GE(aAud[k1].nAudState, JIX_CUE_STATE_FADING_IN);
  ASSERT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_PL_READY);
  const int nPnl = panelOf(k2);
  ASSERT_GE(nPnl, 0) << "a panel shows the waiting file";
  const std::string sChans = aAud[k2].sSyncPChanList;
  ASSERT_FALSE(sChans.empty());
  mark();
  clickGadget(gaPnlVars[nPnl].btnPlay);
  ASSERT_NO_FATAL_FAILURE(play(200));
  const Lines sent = sinceMark();
  const std::string sPlay = "play " + sChans.substr(sChans.find_first_not_of(' '));
  EXPECT_EQ(std::count(sent.begin(), sent.end(), sPlay), 1) << sPlay << " in\n" << joined(sent);
  const auto blank = [](const std::string& x) { return x.find_first_not_of(' ') == std::string::npos; };
  EXPECT_TRUE(blank(aSub[j].sSMSPlayCommand)) << "left for the sub-cue's next start: " << aSub[j].sSMSPlayCommand;
  EXPECT_TRUE(blank(aSub[j].sSMSSetCommand)) << "left for the sub-cue's next start: " << aSub[j].sSMSSetCommand;
}

// A cue that fades in, its level moved on its panel while it waits for its
// Go: it starts at the level the fader was put to, as on the audio library,
// and plays there, rather than fading up to its stored level and dropping
// to the fader's once the fade ends.
TEST_F(PanelServer, ALevelMovedOnAWaitingCuesPanelIsTheLevelItStartsAt) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  tyItemSpec spec;
  spec.sFile = constTone("tone.wav", kRate * 6, 0.5f);
  spec.nFadeInTime = 1000;
  const int k = itemOf(addAudioSub(q1, spec));
  addCue("Q2");
  ASSERT_NO_FATAL_FAILURE(openOnServer());
  ASSERT_NO_FATAL_FAILURE(play(200));
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_READY);
  const int nPnl = panelOf(k);
  ASSERT_GE(nPnl, 0) << "a panel shows the waiting cue";
  sldCueVol_Common(nPnl, 0, levelToSliderValue(0.1f, aAud[k].fTrimFactor[0]));
  ASSERT_NO_FATAL_FAILURE(play(200));
  mark();
  go();
  ASSERT_NO_FATAL_FAILURE(play(100));
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  ASSERT_NO_FATAL_FAILURE(play(1500));
  Lines gains;
  for (const std::string& x : sinceMark())
    if (x.rfind("set chan ", 0) == 0) gains.push_back(x);
  ASSERT_FALSE(gains.empty()) << joined(sinceMark());
  for (const std::string& x : gains) EXPECT_NE(x.find("gaindb -20.0"), std::string::npos) << joined(gains);
}

}  // namespace
