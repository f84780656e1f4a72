#pragma once
// A whole show with video sub-cues (ShowFixture.h) on the window layer
// offscreen: the operator's screen and output screen 2 beside it, an audio
// output "Front" on channels 1-2 of the WAV-file device, and the video
// engine freed after each test. The picture is read back from the canvases,
// the sound from the rendered file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "ShowFixture.h"
#include "model/SharedConsts.h"

namespace showtest {

constexpr int PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED, ERR = JIX_CUE_STATE_ERROR;

// Polls done() every 2 ms of real time for up to `seconds`; true when it held.
template <class F>
bool waitFor(F done, double seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The root mean square of channel ch over frames from..to-1 (0 for none).
double rms(const audiotest::tyWav& w, int ch, int64_t from, int64_t to);

// Waits (in real time) until the playing video channel has decoded sound
// for the next step of the show, or has no more to give, and its sound no
// longer waits for its first frame to be drawn; a channel that is not
// playing is not waited for.
void awaitVideoSound(uint32_t nChannel);
// The operator's screen (640 x 360) and output screen 2 (320 x 180) beside it.
void setTwoScreens();

class VideoShowFixture : public ShowFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  // A cue with a video/image sub-cue on output screen 2 showing the file,
  // its sound at full level.
  int addVideoCue(const std::string& sLabel, const std::string& sFile);
  // A video/image sub-cue of the file on the screen, added to cue q, its
  // sound at full level; its item.
  int addVideoSub(int q, const std::string& sFile, int nScreen);
  // Cue Q1 of two clips of the files, fading in over 1000 ms and out over
  // 300 ms, then cues Q2 fading it to sleep and Q3 waking it at its next
  // clip; the second clip's item.
  int videoToWakeAtItsNextClip(const std::string& sFirst, const std::string& sSecond, int q[3]);
  // Cues Q2 fading cue Q1 to sleep and Q3 waking it by the action, as q[1]
  // and q[2].
  void addSleepAndWakeCues(int q[3], int nWakeAction);
  // The first item of a video/image sub-cue, -1 none.
  int videoItem() const;
  // The cue's and the video item's states, the item's error and the recent
  // key events.
  std::string diagnosis(int q) const;
  // The xVideo channel the video item plays on, 0 none.
  int channel() const;
  // The engine channel whose sound the show waits for (the item's xVideo
  // channel unless a library says otherwise).
  virtual uint32_t engineChannel() const;
  // The canvas the video item is drawn on, 0 none.
  virtual int canvas() const;
  // The centre of the canvas is black.
  bool canvasBlack() const;
  // Steps of the show, each rendered once the video has decoded sound for
  // it (a paused or ended video has none to wait for).
  void play(int nMs);
  // Waits as awaitVideoSound for every video item's playing channel, so a
  // step never renders ahead of a later item's sound.
  void awaitEveryVideoSound() const;
  bool playUntil(const std::function<bool()>& pred, int nLimitMs);
};

}  // namespace showtest
