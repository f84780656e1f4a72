#pragma once
// Test files whose samples encode their own frame index, the WAV-file output
// device on the virtual clock, and a reader for what it wrote.
#include "platform/audio/JixAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace audiotest {

constexpr int kRate = 48000;
constexpr float kUnit = 1.0f / 16777216.0f;   // exact steps of 2^-24

// The value that frame i of an index file holds on its left channel; the
// right channel holds the negative. Frame indexes start at 1 so that no
// frame of a file is silent. `base` tells files apart.
inline float indexValue(int64_t i, int64_t base = 0) { return static_cast<float>(base + i + 1) * kUnit; }
// The frame index that an output sample holds, or -1 for silence.
inline int64_t indexOf(float v, int64_t base = 0) {
  if (v == 0.0f) return -1;
  return static_cast<int64_t>(std::lround(v / kUnit)) - 1 - base;
}

void writeFloatWav(const std::string& path, const std::vector<float>& samples, int chans, int rate = kRate);
void writeIndexWav(const std::string& path, int64_t frames, int chans = 2, int64_t base = 0, int rate = kRate);
void writeConstWav(const std::string& path, int64_t frames, float value, int chans = 2);
void writePcm16Wav(const std::string& path, const std::vector<int16_t>& samples, int chans, int rate = kRate,
                   const std::string& title = "");
// Integer PCM of 16, 24 or 32 bits given as the samples themselves: each
// the low `bits` bits of its int32.
void writeIntPcmWav(const std::string& path, const std::vector<int32_t>& samples, int chans, int bits, int rate = kRate);

// A long index file in 16-bit samples, as a show's files are: frame i
// holds i % kLongSpan + 1 on the left and i / kLongSpan + 1 on the right.
constexpr int64_t kLongSpan = 30000;
void writeLongIndexPcm16(const std::string& path, int64_t frames, int rate = kRate);
// The frame index an output frame of such a file holds (unity gain), or -1
// for silence.
int64_t longIndexOf(float left, float right);

// PCM of nBits (16 or 24) at rate: sample fn(frame, channel) in -1..1, rounded
// to the nearest step and kept inside the format's range; nBits 32 writes
// the samples as 32-bit floats.
void writePcmWav(const std::string& path, int rate, int nBits, int64_t frames, int chans,
                 const std::function<double(int64_t, int)>& fn);
// Runs the ffmpeg tool with these arguments (no shell, quiet, overwriting);
// true when it exits with 0.
bool runFfmpeg(const std::vector<std::string>& args);

struct tyWav {
  int chans = 0, rate = 0, bits = 0;
  std::vector<float> samples;   // interleaved
  int64_t frames() const { return chans ? static_cast<int64_t>(samples.size()) / chans : 0; }
  // Sample ch of frame `frame`. A frame or channel the file does not hold
  // fails the test that asked (once per file read, naming what was asked and
  // what the file holds) and gives NaN, equal to no sample: a test that reads
  // past what was rendered fails every time, not by what lies in memory
  // there.
  float at(int64_t frame, int ch) const {
    if (frame < 0 || frame >= frames() || ch < 0 || ch >= chans) {
      if (!bToldOutside_) {
        bToldOutside_ = true;
        ADD_FAILURE() << "frame " << frame << " channel " << ch << " asked of a heard file that holds " << frames()
                      << " frames of " << chans << " channels";
      }
      return std::nanf("");
    }
    return samples[static_cast<size_t>(frame * chans + ch)];
  }
  mutable bool bToldOutside_ = false;
};
tyWav readWav(const std::string& path);
// The channels of w (0-based) that are not silent throughout.
std::vector<int> channelsHeard(const tyWav& w);

// Each test opens the WAV-file device (device 1) on the virtual clock,
// renders, frees the device and reads what was "heard".
class AudioFileTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  void openDevice(int chans = 2);
  tyWav finish();                 // frees the device, returns the output
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
  bool open_ = false;
};

}  // namespace audiotest
