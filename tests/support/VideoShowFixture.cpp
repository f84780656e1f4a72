/*
 * Builds shows with video cues on two made-up screens and steps them in time with the video
 * decoder. The show advances in fixed steps while the decoder runs in real time, so play() holds
 * each step until the decoder has sound ready. The builders write straight into the global cue,
 * sub-cue and item arrays, and the readers look there again for the first video item. Channel,
 * canvas and diagnosis all hang on that one lookup.
 */
#include "VideoShowFixture.h"

#include "GuiEnv.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixVideo.h"
#include "playback/EarlierCues.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "startup/Tracing.h"
#include "video/VideoPlay.h"

namespace showtest {

double rms(const audiotest::tyWav& w, int ch, int64_t from, int64_t to) {
  double sum = 0;
  int64_t n = 0;
  // Both ends are clipped to the file and n counts only frames read: from -100 to 100 gives the
  // mean over 100 frames, not 200.
  for (int64_t i = std::max<int64_t>(from, 0); i < to && i < w.frames(); i++, n++) sum += w.at(i, ch) * w.at(i, ch);
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

void setTwoScreens() {
  // Entry 0 stays blank so that a screen's index is its display number.
  gaScreens.assign(3, tyScreen{});
  for (int n = 1; n <= 2; n++) {
    tyScreen& r = gaScreens[static_cast<size_t>(n)];
    r.nDisplayNo = n;
    r.nOutputNo = 1;
    r.nLeft = n == 1 ? 0 : 640, r.nTop = 0, r.nWidth = n == 1 ? 640 : 320, r.nHeight = n == 1 ? 360 : 180;
  }
  gnScreenCount = 2;
}

void VideoShowFixture::SetUp() {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  setFileTypeList();  // as start-up: the extensions known as video
  setTwoScreens();
  addOutput("Front", "1-2");
}

void VideoShowFixture::TearDown() {
  // The show's threads first: the blender draws into the window layer's
  // images and canvases until it stops.
  ShowFixture::TearDown();
  freeXVideo();
  jixtest::stopGui();
}

int VideoShowFixture::addVideoCue(const std::string& sLabel, const std::string& sFile) {
  const int q = addCue(sLabel);
  addVideoSub(q, sFile, 2);
  return q;
}

int VideoShowFixture::addVideoSub(int q, const std::string& sFile, int nScreen) {
  const int s = addSub(q, "A");
  aSub[s].nOutputScreen = nScreen;
  aSub[s].sPLMastDBLevel[0] = "0";
  // The same level as the "0" dB above, as a linear factor: 10^(0/20) = 1.
  aSub[s].fPLMastBVLevel[0] = 1.0f;
  tyItemSpec spec;
  spec.sFile = sFile;
  const int k = addItem(s, spec);
  aAud[k].nFileFormat = 3;
  return k;
}

int VideoShowFixture::videoToWakeAtItsNextClip(const std::string& sFirst, const std::string& sSecond, int q[3]) {
  q[0] = addVideoCue("Q1", sFirst);
  // The second clip joins the sub-cue that addVideoCue made, so both clips belong to one playlist.
  const int s = aCue[q[0]].nFirstSubIndex;
  tyItemSpec spec;
  spec.sFile = sSecond;
  const int k = addItem(s, spec);
  aAud[k].nFileFormat = 3;
  aSub[s].nPLFadeInTime = 1000;
  aSub[s].nPLFadeOutTime = 300;
  addSleepAndWakeCues(q, JIX_SFR_ACT_RESUME_HIB_NEXT);
  return k;
}

void VideoShowFixture::addSleepAndWakeCues(int q[3], int nWakeAction) {
  for (const int n : {1, 2}) {
    q[n] = addCue(n == 1 ? "Q2" : "Q3");
    const int j = addSub(q[n], "S");
    aSub[j].nSFRAction[0] = n == 1 ? JIX_SFR_ACT_FADEOUT_HIB : nWakeAction;
    aSub[j].nSFRCueType[0] = JIX_SFR_SEL;
    // The target is found by its label, so the show needs a cue labelled "Q1".
    aSub[j].sSFRCue[0] = "Q1";
  }
}

int VideoShowFixture::videoItem() const {
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].bAudTypeA) return k;
  return -1;
}

std::string VideoShowFixture::diagnosis(int q) const {
  std::string s = "cue state " + std::to_string(aCue[q].nCueState);
  if (const int k = videoItem(); k > 0)
    s += ", item state " + std::to_string(aAud[k].nAudState) + " '" + aAud[k].sErrorMsg + "' format " +
         std::to_string(aAud[k].nFileFormat) + " type A " + std::to_string(aAud[k].bAudTypeA);
  for (const tyKeyEvent& e : recentKeyEvents()) s += "\n" + e.sText;
  return s;
}

// This follows the first video item even while a later clip of the cue plays.
int VideoShowFixture::channel() const {
  const int k = videoItem();
  return k > 0 ? aAud[k].nPlayingVideoId.load() : 0;
}

uint32_t VideoShowFixture::engineChannel() const { return static_cast<uint32_t>(channel()); }

int VideoShowFixture::canvas() const {
  const int k = videoItem();
  return k > 0 ? aAud[k].nCanvasNo : 0;
}

bool VideoShowFixture::canvasBlack() const {
  tyVideoFrame f;
  // False also when no frame could be read, so false alone does not prove that a picture shows.
  if (!guiCanvasShownFrame(canvas(), f)) return false;
  // Four bytes a pixel: at 320 x 180 the centre is (90 * 320 + 160) * 4 = byte 115840.
  const uint8_t* p = &f.rgba[(static_cast<size_t>(f.height / 2) * f.width + f.width / 2) * 4];
  return p[0] < 16 && p[1] < 16 && p[2] < 16;
}

void awaitVideoSound(uint32_t nChannel) {
  const DWORD ch = nChannel;
  if (ch && xVideo_ChannelGetState(ch) == xVideo_STATE_PLAYING)
    waitFor([&] {
      const double fLeft =
          xVideo_ChannelGetLength(ch, xVideo_POS_MILISEC) - xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC);
      const double fBuffered = JIX_Video_BufferedAudioMs(ch);
      if (JIX_Video_SoundWaitsForPicture(ch)) return false;  // started on the real clock
      // Near the end less than 30 ms can remain: with 20 ms left, 19 buffered are enough. The
      // state is read again so that a channel stopping meanwhile ends the wait.
      return fBuffered >= 30 || fBuffered >= fLeft - 1 || xVideo_ChannelGetState(ch) != xVideo_STATE_PLAYING;
    });
}

void VideoShowFixture::play(int nMs) {
  for (int t = 0; t < nMs; t += kStepMs) {
    // A subclass's own engine channel is waited for here, as the next call returns at once for
    // other libraries.
    awaitVideoSound(engineChannel());
    awaitEveryVideoSound();
    step();
  }
}

void VideoShowFixture::awaitEveryVideoSound() const {
  if (grVideoDriver.nVideoPlaybackLibrary != JIX_VPL_XVIDEO) return;  // other libraries' channels are not xVideo's
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].bAudTypeA) awaitVideoSound(static_cast<uint32_t>(aAud[k].nPlayingVideoId.load()));
}

bool VideoShowFixture::playUntil(const std::function<bool()>& pred, int nLimitMs) {
  // The condition is tested before each step, so one already true plays nothing. The limit is
  // inclusive: ten steps' worth allows eleven.
  for (int t = 0; t <= nLimitMs; t += kStepMs) {
    if (pred()) return true;
    play(kStepMs);
  }
  return pred();
}

}  // namespace showtest
