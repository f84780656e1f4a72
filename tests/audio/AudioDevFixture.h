#pragma once
// A clean audio state for each test: no physical device listed or open, no
// mixer, no device map; helpers that build a device map in memory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"

namespace audiodev {

class AudioDevFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Back to a fresh start between the cases of one test.
  void resetForCase();
  // A device map of this driver, made the production's current map.
  int addDevMap(int nAudioDriver);
  // An audio output of the current map ("1-2", "3-4" ...), and its
  // production logical device with that many channels.
  int addAudioOutput(const std::string& sLogical, const std::string& sPhysical, const std::string& sOutputs,
                     int nSpeakerFlags = 0);
  // What a test of items needs: a temporary folder, the free-stream and
  // loop-sync lists, the file kinds, and the outputs (name, channels) on the
  // WAV-file device with nChans channels through mixers, bound to the map.
  void setUpItemOutputs(const std::string& sTag, int nChans,
                        const std::vector<std::pair<std::string, std::string>>& outputs);
  // Renders frames on every started device.
  void render(int nFrames);
  // A stream of a constant value on every channel: decoding, or played on
  // nPlayDevice when that is 0 or more.
  uint32_t constantSource(float fValue, int nChans, int nPlayDevice = -1);
  std::string dir_;
};

// The level of a constant signal in dB of full scale, from its last frames.
double levelDB(const audiotest::tyWav& w, int nChannel, int nLastFrames);

}  // namespace audiodev
