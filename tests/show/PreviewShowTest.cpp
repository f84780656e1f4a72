// The open-file dialog's preview in a whole show on the WAV-file device and
// the virtual clock: a file plays on the production's preview device at its
// preview level, apart from the cues, and ends; a second preview replaces
// the first; a stop, a file that cannot be opened and a production without
// a preview device; each heard in the rendered file.
#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "JixAudio.h"
#include "ShowFixture.h"
#include "audio/VUDisplay.h"
#include "audio/Preview.h"
#include "dialogs/AudFileRequester.h"
#include "platform/audio/JixAudio.h"
#include "model/CueCommon.h"

namespace {

using audiotest::indexValue;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::kStepFrames;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int kPreviewLeft = 2, kPreviewRight = 3;  // outputs 3-4 of the device
constexpr float kLevel = 0.5f;                       // exact on index values
// The preview joins its mixer with the mixer's short ramp-in (it is added
// without NORAMPIN); its frames are exact after it.
constexpr int64_t kRampInFrames = 64;

class PreviewShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addOutput("Monitor", "3-4");
    grProd.sPreviewDevice = "Monitor";
    grProd.fPreviewLevel = kLevel;
    // A production needs a cue to load; it is never played here.
    addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", framesOf(200), 0.75f)});
    clearFilePreviewChannel();
    gbPreviewPlaying = gbPreviewEnded = false;
  }
  void TearDown() override {
    stopPreview();
    ShowFixture::TearDown();
  }
  // Plays the file as the dialog's Play button does; the frame it was pressed at.
  int64_t play(const std::string& sFile) {
    const int64_t f = frame();
    playPreview(sFile);
    return f;
  }
};

// The first frame from `from` on where channel ch sounds; -1 none.
int64_t firstSound(const tyWav& w, int ch, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

// Frames `at` on hold frames 0..count-1 of the index file of `base` at the
// preview level (right channel negative), after the ramp-in; the first frame
// that does not, or -1.
int64_t firstWrongFrame(const tyWav& w, int64_t at, int64_t count, int64_t base = 0) {
  for (int64_t i = kRampInFrames; i < count; i++) {
    const int64_t f = at + i;
    if (f >= w.frames() || w.at(f, kPreviewLeft) != kLevel * indexValue(i, base) ||
        w.at(f, kPreviewRight) != -kLevel * indexValue(i, base))
      return f;
  }
  return -1;
}

bool silent(const tyWav& w, int ch, int64_t from, int64_t to) {
  for (int64_t f = from; f < to && f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return false;
  return true;
}

TEST_F(PreviewShow, AFilePlaysOnThePreviewDeviceAtThePreviewLevelAndEnds) {
  load();
  ASSERT_EQ(grProd.sPreviewDevice, "Monitor") << "the preview device did not survive the load";
  const int64_t nFrames = framesOf(300);
  const std::string sFile = indexTone("listen.wav", nFrames);
  const int64_t f0 = play(sFile);
  EXPECT_TRUE(gbPreviewPlaying) << "the dialog was not told that the preview started";
  EXPECT_NE(grPreview.nPreviewStream.load(), 0u);
  EXPECT_EQ(grPreview.qPreviewLength.load(), nFrames * 2 * 4) << "float stereo";
  ASSERT_TRUE(runUntil([] { return !gbPreviewPlaying; }, 600)) << "the end was never noticed";
  const int64_t fEnded = frame();
  run(100);

  const tyWav w = heard();
  const int64_t fStart = firstSound(w, kPreviewLeft, f0);
  ASSERT_GE(fStart, f0);
  EXPECT_LE(fStart, f0 + kStepFrames) << "the preview started late";
  EXPECT_EQ(firstWrongFrame(w, fStart, nFrames), -1) << "not the whole file at the preview level";
  EXPECT_TRUE(silent(w, kPreviewLeft, fStart + nFrames, w.frames())) << "heard after its end";
  EXPECT_TRUE(silent(w, 0, f0, w.frames()) && silent(w, 1, f0, w.frames())) << "heard on the cue's output";
  EXPECT_GE(fEnded, fStart + nFrames) << "taken for ended before its end";
  EXPECT_LE(fEnded, fStart + nFrames + 2 * kStepFrames) << "the end was noticed late";
}

TEST_F(PreviewShow, ASecondPreviewReplacesTheFirst) {
  load();
  const std::string sFirst = indexTone("first.wav", framesOf(2000));
  const std::string sSecond = indexTone("second.wav", framesOf(300), 500000);
  play(sFirst);
  const uint32_t hFirst = grPreview.nPreviewStream;
  run(200);
  const int64_t fSwitch = play(sSecond);
  BASS_CHANNELINFO info{};
  EXPECT_FALSE(BASS_ChannelGetInfo(hFirst, &info)) << "the first preview's stream was not freed";
  ASSERT_TRUE(runUntil([] { return !gbPreviewPlaying; }, 600));
  run(100);

  // The second file takes over on the very frame.
  const tyWav w = heard();
  EXPECT_EQ(firstWrongFrame(w, fSwitch, framesOf(300), 500000), -1) << "the second file was not heard whole";
  EXPECT_TRUE(silent(w, kPreviewLeft, fSwitch + framesOf(300), w.frames())) << "the first file came back";
}

TEST_F(PreviewShow, AStopSilencesThePreviewAndTellsTheDialog) {
  load();
  play(indexTone("long.wav", framesOf(5000)));
  run(200);
  const int64_t fStop = frame();
  stopPreview();
  EXPECT_FALSE(gbPreviewPlaying);
  EXPECT_EQ(grPreview.nPreviewStream.load(), 0u);
  run(200);
  // Stopping with nothing playing still tells the dialog.
  gbPreviewPlaying = true;
  stopPreview();
  EXPECT_FALSE(gbPreviewPlaying);

  const tyWav w = heard();
  EXPECT_TRUE(silent(w, kPreviewLeft, fStop + kStepFrames, w.frames())) << "heard after the stop";
}

// Without the per-output mixers the preview's stream plays on the device
// itself, placed on the preview device's outputs as a cue's stream is.
TEST_F(PreviewShow, WithoutMixersTheFilePlaysOnThePreviewDevicesOutputs) {
  useMixers(false);
  load();
  ASSERT_FALSE(::gbUseBASSMixer);
  const int64_t nFrames = framesOf(300);
  const int64_t f0 = play(indexTone("listen.wav", nFrames));
  EXPECT_TRUE(gbPreviewPlaying);
  ASSERT_TRUE(runUntil([] { return !gbPreviewPlaying; }, 600)) << "the end was never noticed";
  run(100);

  const tyWav w = heard();
  const int64_t fStart = firstSound(w, kPreviewLeft, f0);
  ASSERT_GE(fStart, f0) << "not heard on the preview device";
  EXPECT_LE(fStart, f0 + kStepFrames) << "the preview started late";
  EXPECT_EQ(firstWrongFrame(w, fStart, nFrames), -1) << "not the whole file at the preview level";
  EXPECT_TRUE(silent(w, 0, f0, w.frames()) && silent(w, 1, f0, w.frames())) << "heard on the cue's output";
}

TEST_F(PreviewShow, NothingPlaysForABadFileOrWithoutAPreviewDevice) {
  load();
  takeBoxes();  // the first load's notice that it makes the device map
  play(rawFile("broken.wav", "RIFF and nothing else"));
  EXPECT_EQ(grPreview.nPreviewStream.load(), 0u);
  EXPECT_FALSE(gbPreviewPlaying) << "a preview that cannot play was reported as started";
  const std::string sFile = indexTone("fine.wav", framesOf(300));
  for (const char* sDev : {"", "Nowhere"}) {
    grProd.sPreviewDevice = sDev;
    play(sFile);
    EXPECT_EQ(grPreview.nPreviewStream.load(), 0u) << sDev;
    EXPECT_FALSE(gbPreviewPlaying) << sDev;
  }
  run(400);
  const tyWav w = heard();
  EXPECT_TRUE(silent(w, kPreviewLeft, 0, w.frames()) && silent(w, 0, 0, w.frames()));
  EXPECT_EQ(takeBoxes(), "") << "a missing preview device is no error";
}

}  // namespace
