// Live-input items: their on and off inputs, the inputs an item switches off
// in the live inputs already playing, the mute sent to the audio server when
// one stops, and the error they are with the library drivers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioServer.h"
#include "EmptyRecords.h"
#include "audio/LiveInputs.h"
#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace {

constexpr int PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED, RDY = JIX_CUE_STATE_READY;

class LiveInputs : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    jixtest::emptyRecords(12);
    gnCueEnd = 1;
  }
  // Cue n with one live-input sub-cue n and its item n, in nState, on the
  // inputs named (a name starting with '-' marks that input off).
  int addLiveCue(int nState, const std::vector<std::string>& aInputs) {
    const int n = ++gnLastCue;
    gnLastSub = gnLastAud = n;
    gnCueEnd = n + 1;
    tyCue& c = aCue[n];
    c.nFirstSubIndex = n;
    c.bSubTypeI = true;
    c.nCueState = nState;
    c.nGrdCuesRow = -1;
    tySub& s = aSub[n];
    s.nCueIndex = n;
    s.bSubTypeI = s.bSubTypeHasAuds = s.bLiveInput = true;
    s.sSubType = "I";
    s.nNextSubIndex = -1;
    s.nFirstAudIndex = s.nFirstPlayIndex = n;
    s.nSubState = nState;
    tyAud& a = aAud[n];
    a.nCueIndex = n;
    a.nSubIndex = n;
    a.bAudTypeI = a.bLiveInput = true;
    a.nNextAudIndex = a.nNextPlayIndex = -1;
    a.nAudState = nState;
    a.nCurrFadeOutTime = 250;
    for (size_t d = 0; d < aInputs.size(); d++) {
      const bool bOff = aInputs[d][0] == '-';
      a.sInputLogicalDev[d + 1] = bOff ? aInputs[d].substr(1) : aInputs[d];  // slot 0 left unused
      a.bInputOff[d + 1] = bOff;
    }
    setInputOnOffCounts(n);
    return n;
  }
};

TEST_F(LiveInputs, CountOnlyTheUsedSlotsAndNothingForOtherItems) {
  const int k = addLiveCue(RDY, {"Mic1", "-Mic2", "-Mic3"});
  EXPECT_EQ(aAud[k].nInputsOnCount, 1);
  EXPECT_EQ(aAud[k].nInputsOffCount, 2);
  aAud[k].bAudTypeI = false;
  setInputOnOffCounts(k);
  EXPECT_EQ(aAud[k].nInputsOnCount + aAud[k].nInputsOffCount, 0);
}

TEST_F(LiveInputs, InputsMarkedOffAreTurnedOffInTheActiveLiveInputsOnly) {
  const int p1 = addLiveCue(PLAY, {"Mic1", "Mic2"});
  const int p2 = addLiveCue(PLAY, {"Mic2"});
  const int idle = addLiveCue(RDY, {"Mic2"});
  const int k = addLiveCue(RDY, {"Mic3", "-Mic2"});
  processInputsOff(k);
  EXPECT_FALSE(aAud[p1].bInputTurnedOff[1]);
  EXPECT_TRUE(aAud[p1].bInputTurnedOff[2]);
  EXPECT_EQ(aAud[p1].nAudState, PLAY) << "Mic1 is still on";
  EXPECT_TRUE(aAud[p2].bInputTurnedOff[1]);
  EXPECT_EQ(aAud[p2].nAudState, DONE) << "its last input went off";
  EXPECT_EQ(aCue[p2].nCueState, DONE);
  EXPECT_FALSE(aAud[idle].bInputTurnedOff[1]);
  EXPECT_FALSE(aAud[k].bInputTurnedOff[2]) << "its own cue is not active";
}

// The show run twice: an input switched off in the first run is on again
// when its item is opened anew, so the second run switches it off again; an
// input the item keeps off itself counts as off from the opening.
TEST_F(LiveInputs, AnInputSwitchedOffInOneRunIsOnAgainWhenItsItemIsReopened) {
  gnCurrAudioDriver = JIX_DRV_SMS_ASIO;
  const std::vector<std::string> kCases[] = {{"Mic1"}, {"Mic1", "-Mic2"}};
  for (const auto& aInputs : kCases) {
    jixtest::emptyRecords(12);
    const int p = addLiveCue(JIX_CUE_STATE_NOT_LOADED, aInputs);
    const int k = addLiveCue(RDY, {"-Mic1"});
    for (int nRun = 1; nRun <= 2; nRun++) {
      SCOPED_TRACE(std::to_string(aInputs.size()) + " inputs, run " + std::to_string(nRun));
      EXPECT_EQ(openInputChannels(p), 1);
      EXPECT_FALSE(aAud[p].bInputTurnedOff[1]) << "Mic1 is on";
      aAud[p].nAudState = aSub[p].nSubState = aCue[p].nCueState = PLAY;
      processInputsOff(k);
      EXPECT_TRUE(aAud[p].bInputTurnedOff[1]);
      EXPECT_EQ(aAud[p].nAudState, DONE) << "no input of the item is on any more";
    }
  }
}

TEST_F(LiveInputs, StoppingSendsTheCrosspointMuteWithTheFadeInSeconds) {
  const int k = addLiveCue(PLAY, {"Mic1"});
  jixtest::AudioServer server;
  ASSERT_GT(server.port(), 0);
  gnSMSDefaultPort = server.port();
  setSMSDefaults();
  openSMSConnection();
  ASSERT_EQ(grSMS.sReplyKeyword, "ok");
  stopLiveInput(k, 100);
  aAud[k].sInputXChanList = " x1.1 x1.2";
  stopLiveInput(k, 100);
  stopLiveInput(k, 1250);
  stopLiveInput(k, 0);
  aAud[k].bAudTypeI = false;
  stopLiveInput(k, 100);
  closeSMSConnection();
  EXPECT_EQ(server.commands(), (std::vector<std::string>{"set chan x1.1 x1.2 gain 0 fadetime 0.1",
                                            "set chan x1.1 x1.2 gain 0 fadetime 1.25", "set chan x1.1 x1.2 gain 0", "set matrix off"}));
}

TEST_F(LiveInputs, OpeningWithALibraryDriverIsAnErrorNamingTheDriver) {
  for (int nDriver : {JIX_DRV_BASS_DS, JIX_DRV_BASS_WASAPI, JIX_DRV_BASS_ASIO}) {
    jixtest::emptyRecords(12);
    gnCurrAudioDriver = nDriver;
    const int k = addLiveCue(JIX_CUE_STATE_NOT_LOADED, {"Mic1"});
    EXPECT_EQ(openInputChannels(k), 0);
    EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_ERROR);
    EXPECT_EQ(aAud[k].sErrorMsg, "Live Input not supported by audio driver " + decodeAudioDriverL(nDriver));
    EXPECT_NE(decodeAudioDriverL(nDriver), "");
    EXPECT_EQ(aCue[k].nCueState, JIX_CUE_STATE_ERROR);
  }
}

}  // namespace
