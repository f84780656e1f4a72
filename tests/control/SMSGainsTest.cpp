// The gain and fade phrases of an item's crosspoints on the audio server:
// linear, dB and gain-table forms, the pan law, fade curves, the +12 dB
// production, and the input levels of a live input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmptyRecords.h"
#include "audio/AudLevels.h"
#include "common/Levels.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "startup/Lang.h"

namespace {

class SMSGains : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    jixtest::emptyRecords(4);
    nMax_ = grProd.nMaxDBLevel;
    grProd.nMaxDBLevel = 0;
  }
  void TearDown() override { grProd.nMaxDBLevel = nMax_; }
  int nMax_ = 0;
};

TEST_F(SMSGains, PhrasesFollowLevelPanFadeAndMaximum) {
  const std::string db05 = levelToDBString(0.5f, false, true);
  ASSERT_EQ(db05, "-6.0");
  struct Case {
    int nMaxDB;
    float fLevel, fPan;
    int nFadeTime, nFadeType;
    std::string sExpected;
  };
  const std::vector<Case> cases = {
      {0, 0.5f, 0.0f, 0, 1, "gaindb -6.0|gaindb -6.0"},
      {0, 1.0f, -0.5f, 0, 1, "gaindb 0.0|gaindb -6.0"},
      {0, 0.0f, 0.0f, 0, 1, "gain 0|gain 0"},
      {0, 0.5f, 1.0f, 0, 1, "gaindb -160|gaindb -6.0"},
      {0, 1.0f, 0.0f, 2000, 1, "gainmidi 127 fadetime 2|gainmidi 127 fadetime 2|gaindb 0.0 fadetime 0.5|gaindb 0.0 fadetime 0.5"},
      {0, 0.0f, 0.0f, 2000, 1, "gainmidi 0 fadetime 2|gainmidi 0 fadetime 2|gain 0 fadetime 0.5|gain 0 fadetime 0.5"},
      {0, 0.5f, 0.0f, 500, 1, "gaindb -6.0 fadetime 0.5|gaindb -6.0 fadetime 0.5"},
      {0, 0.5f, 0.0f, 1500, 3, "gaindb -6.0 fadetime 1.5 log|gaindb -6.0 fadetime 1.5 log"},
      {12, 0.5f, 0.0f, 2000, 1, "gaindb -6.0 fadetime 2 lin|gaindb -6.0 fadetime 2 lin"},
      {12, 0.0f, 0.0f, 0, 1, "gain 0 lin|gain 0 lin"},
  };
  for (const Case& c : cases) {
    grProd.nMaxDBLevel = c.nMaxDB;
    EXPECT_EQ(setLevelsForSMSOutputDev(1, 0, c.fLevel, c.fPan, c.nFadeTime, c.nFadeType, -1), c.sExpected)
        << c.fLevel << " pan " << c.fPan << " fade " << c.nFadeTime << "/" << c.nFadeType << " max " << c.nMaxDB;
  }
  // The table's gain follows the fader law, not the level itself.
  grProd.nMaxDBLevel = 0;
  const std::string sHalf = setLevelsForSMSOutputDev(1, 0, 0.5f, 0.0f, 1000, 1, -1);
  EXPECT_EQ(sHalf.substr(0, sHalf.find(' ', 9)), "gainmidi " + makeSMSGainMIDIString(0.5f));
  EXPECT_NE(makeSMSGainMIDIString(0.5f), "63");
}

TEST_F(SMSGains, KeptLevelAndPanAreTheDevicesCurrentOnes) {
  aAud[1].fCurrLevel[2] = 1.0f;
  aAud[1].fCurrPan[2] = 0.5f;
  EXPECT_EQ(setLevelsForSMSOutputDev(1, 2, JIX_LEVEL_UNCHANGED, JIX_PAN_UNCHANGED, 0, 1, -1), "gaindb -6.0|gaindb 0.0");
  EXPECT_EQ(setLevelsForSMSOutputDev(1, 2, 0.5f, JIX_PAN_UNCHANGED, 0, 1, -1), "gaindb -12.0|gaindb -6.0");
}

// A live input: each input's level scales the phrases; with every input the
// last one that has a server device decides.
TEST_F(SMSGains, ALiveInputTakesItsInputsLevel) {
  tyAud& a = aAud[1];
  a.bAudTypeI = true;
  a.nFirstInputDev = 0;
  a.nLastInputDev = 1;
  a.nInputDevMapDevPtr[0] = 3;
  a.nInputDevMapDevPtr[1] = 4;
  a.fInputBVLevel[0] = 1.0f;
  a.fInputBVLevel[1] = 0.5f;
  EXPECT_EQ(setLevelsForSMSOutputDev(1, 0, 1.0f, 0.0f, 0, 1, -1), "gaindb -6.0|gaindb -6.0");
  EXPECT_EQ(setLevelsForSMSOutputDev(1, 0, 1.0f, 0.0f, 0, 1, 0), "gaindb 0.0|gaindb 0.0");
  a.nInputDevMapDevPtr[1] = -1;
  EXPECT_EQ(setLevelsForSMSOutputDev(1, 0, 1.0f, 0.0f, 0, 1, -1), "gaindb 0.0|gaindb 0.0");
  EXPECT_EQ(setLevelsForSMSOutputDev(1, 0, 1.0f, 0.0f, 0, 1, 1), "");
}

}  // namespace
