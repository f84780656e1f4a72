#pragma once
// One audio-file item on the "Front" output (outputs 1-2 of the WAV-file
// device, through its mixer) with a constant source as its device channel,
// the program clock on the virtual audio clock, and the rendered output.
#include <cstdint>

#include "AudioDevFixture.h"
#include "AudioTestSupport.h"

namespace levels {

constexpr int kAud = 1;
constexpr float kSource = 0.5f;     // every sample of the source
constexpr int kFramesPerMs = 48;

class LevelFixture : public audiodev::AudioDevFixture {
protected:
  void SetUp() override;
  void TearDown() override;
  // Maps Front to the WAV device with a mixer and gives item kAud a channel
  // there (a decoding constant source of nChans channels, volume fVolume).
  void bindItem(int nChans = 2, bool bMatrix = false, float fVolume = 0.0f);
  // Another constant source in the same mixer.
  uint32_t addMixerSource(int nChans, bool bMatrix, float fVolume);
  // One control-thread pass: the clock read, the channels read back, then
  // the work of the pass, then 20 ms rendered.
  void renderMs(int nMs);
  // The cue, sub-cue and item records of a fresh case.
  void setUpItem();
  // Devices closed, channels freed, records fresh: the next case of a table.
  void nextCase();
  audiotest::tyWav heard();
  int front_ = -1;
  uint32_t chan_ = 0;
  uint32_t extra_ = 0;
  uint32_t mixer_ = 0;
};

// The program clock of the virtual audio clock, in ms.
int64_t virtualMs();

}  // namespace levels
