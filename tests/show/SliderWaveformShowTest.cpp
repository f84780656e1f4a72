// A progress slider's waveform load on the file-loader thread in a show
// whose devices are open: the load decodes (the loader has no device of its
// own), and when another production file is opened meanwhile it is stopped
// before the next production's records are read, so the next production's
// entry for another file is never marked as holding samples of the one left.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "Eventually.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "graph/Graph2.h"
#include "model/CueCommon.h"
#include "startup/Prefs.h"

namespace {

using showtest::ShowFixture;
using jixtest::eventually;
using showtest::tyItemSpec;

constexpr int kRate = 48000;
constexpr int64_t kLongFrames = int64_t{300} * kRate;  // five minutes, mono

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

class SliderWaveformShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    nScanLimit_ = grEditingOptions.nFileScanMaxLength;
    grEditingOptions.nFileScanMaxLength = -1;
  }
  void TearDown() override {
    stopFileLoadsForProductionChange();
    grEditingOptions.nFileScanMaxLength = nScanLimit_;
    ShowFixture::TearDown();
  }
  static int samplesState(int f) { return std::atomic_ref<int>(aFileData[f].nSamplesArrayState).load(); }
  // Q1 plays a five-minute mono file, loaded; the item's file entry.
  void loadLongFileShow() {
    sLong_ = folder_ + "long.wav";
    std::vector<int16_t> samples(static_cast<size_t>(kLongFrames));
    for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(i % 2 ? 8192 : -8192);
    audiotest::writePcm16Wav(sLong_, samples, 1, kRate);
    j_ = addAudioSub(addCue("Q1"), tyItemSpec{sLong_});
    load();
    k_ = itemOf(j_);
    f_ = aAud[k_].nFileDataPtr;
    ASSERT_GE(f_, 1);
    ASSERT_EQ(aFileData[f_].sFullFileName, sLong_);
  }
  // What a progress slider does first: asks the loader for its file.
  void requestFromSlider() {
    rMG3.nVisibleWidth = rMG3.nInnerWidth = 271;
    EXPECT_EQ(loadSlicePeakAndMinArraysFromDatabase(rMG3, JIX_GRAPH_PROGRESS, f_, 271, k_), 0);
  }
  int nScanLimit_ = 10;
  std::string sLong_;
  int j_ = 0, k_ = 0, f_ = 0;
};

TEST_F(SliderWaveformShow, TheLoaderDecodesWhileTheShowsDevicesAreOpen) {
  ASSERT_NO_FATAL_FAILURE(loadLongFileShow());
  requestFromSlider();
  ASSERT_TRUE(eventually([&] { return samplesState(f_) == 3; }, 20))
      << "the file's samples state stayed " << samplesState(f_);
  EXPECT_EQ(rMG2.nSamplesFileDataPtr, f_);
  EXPECT_EQ(rMG2.qSampleCount, kLongFrames);
  EXPECT_EQ(aFileData[f_].qFileSamples, kLongFrames);
}

TEST_F(SliderWaveformShow, ALoadOfTheProductionLeftDoesNotLandInTheNextOne) {
  ASSERT_NO_FATAL_FAILURE(loadLongFileShow());
  // The next production: the same, its item on a short file.
  const std::string sShort = pcmWav("short.wav", kRate, 16, kRate, [](int64_t, int) { return 0.25; });
  const std::string sNext = folder_ + "Next.jix11";
  {
    std::ofstream out(sNext, std::ios::binary);
    out << replaceAll(readText(sShowFile_), "long.wav", "short.wav");
  }
  // A load may outrun the look that catches it midway: then the production
  // is opened again and the load asked for again.
  bool bMidway = false;
  for (int nTry = 0; nTry < 10 && !bMidway; ++nTry) {
    if (nTry > 0) {
      ASSERT_TRUE(openShow(sShowFile_));
    }
    requestFromSlider();
    ASSERT_TRUE(eventually(
        [&] { return (rMG2.bLoadingSamples && rMG2.nSampleBlocksDone > 0) || samplesState(f_) == 3; }, 60));
    bMidway = samplesState(f_) != 3;
  }
  ASSERT_TRUE(bMidway) << "the long file was always decoded before the next production could be opened";

  ASSERT_TRUE(openShow(sNext));
  ASSERT_EQ(aFileData[f_].sFullFileName, sShort);
  ASSERT_TRUE(eventually([&] { return !rMG2.bLoadingSamples && samplesState(f_) != 2; }, 60));
  EXPECT_NE(aFileData[f_].qFileSamples, kLongFrames) << "the short file's entry has the long file's length";
  EXPECT_FALSE(samplesState(f_) == 3 && rMG2.nSamplesFileDataPtr == f_ && rMG2.sSamplesFileName == sLong_)
      << "the short file's entry is marked as loaded with the long file's samples";
}

}  // namespace
