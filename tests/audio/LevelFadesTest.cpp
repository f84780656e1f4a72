// Item fades as they are heard: a linear fade-in is the library's own slide,
// exact to the sample; a standard fade-in stepped by the control thread's
// passes follows the fader-law line; a fade-out reaches silence at its end;
// and the stepped level change and the fade-out's times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "JixAudio.h"
#include "LevelFixture.h"
#include "audio/AudLevels.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "devmap/DevMapHandler.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/StatusCheck.h"
#include "startup/ProdLevel.h"

namespace levels {
namespace {

constexpr int kLead = 4800;  // frames rendered before the fade starts

using LevelFades = LevelFixture;

// A stepped linear change of device 0 alone from fFrom to fTo over nMs,
// due now; returns its start time.
int64_t startLinearStep(tyAud& a, float fFrom, float fTo, int nMs) {
  a.bAudFadeActive = true;
  a.nAudFadeType = JIX_FADE_LIN;
  const int64_t t0 = virtualMs();
  a.qAudFadeStart = t0;
  a.qAudFadeNextStep = t0;
  for (int d = 1; d <= 15; d++) a.bAudFadeDevDone[d] = true;
  a.fAudFadeStartLevel[0] = fFrom;
  a.fAudFadeTargetLevel[0] = fTo;
  a.fAudFadeStartPan[0] = 0.0f;
  a.fAudFadeTargetPan[0] = JIX_PAN_UNCHANGED;
  a.nAudFadeTime[0] = nMs;
  return t0;
}

TEST_F(LevelFades, LinearFadeInIsExactToTheSample) {
  bindItem();
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_FADING_IN;
  a.nFadeInType = JIX_FADE_LIN;
  a.nCurrFadeInTime = 1000;
  a.fBVLevel[0] = 0.8f;
  const int64_t t0 = virtualMs();
  render(kLead);
  fadeInOneAud(kAud);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_IN);
  EXPECT_EQ(a.qTimeFadeInStarted, t0 + kLead / kFramesPerMs);
  for (int i = 0; i < 12; i++) renderMs(100);
  const audiotest::tyWav w = heard();
  ASSERT_GE(w.frames(), kLead + 48000 + 4800);
  for (int i = 0; i < kLead; i++) ASSERT_EQ(w.at(i, 0), 0.0f) << i;
  for (int j = 0; j <= 48000; j++) {
    const float fExpected = kSource * 0.8f * static_cast<float>(j) / 48000.0f;
    ASSERT_NEAR(w.at(kLead + j, 0), fExpected, 2e-7f) << "frame " << j << " of the fade";
    ASSERT_EQ(w.at(kLead + j, 0), w.at(kLead + j, 1)) << j;
  }
  EXPECT_FLOAT_EQ(w.at(kLead + 48000 + 4000, 0), kSource * 0.8f);
}

TEST_F(LevelFades, AFadeInStartedLaterSlidesOverWhatIsLeft) {
  bindItem();
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_FADING_IN;
  a.nFadeInType = JIX_FADE_LIN;
  a.nCurrFadeInTime = 2000;
  a.nCuePos = 500;
  a.fBVLevel[0] = 1.0f;
  const int64_t t0 = virtualMs();
  fadeInOneAud(kAud);
  EXPECT_EQ(a.qTimeFadeInStarted, t0 - 500);  // the elapsed part matches the position
  renderMs(1480);
  EXPECT_TRUE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL));
  renderMs(40);
  EXPECT_FALSE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL));
  // Past its end there is nothing to fade: full level at once.
  a.nCuePos = 2500;
  a.fBVLevel[0] = 0.5f;
  fadeInOneAud(kAud);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_PLAYING);
  float v = 0.0f;
  BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

// The control thread's pass every 20 ms steps the fade-in through the
// level-point run; the level heard follows the fader-law line. Within a
// segment of the law the 20 ms steps stay within a few hundredths of a dB;
// where a step spans a breakpoint of the law its straight slide cuts the
// corner, by up to about 0.15 dB in a 2 s fade over the whole travel and
// proportionally less in slower fades.
TEST_F(LevelFades, StandardFadeInSteppedEvery20msFollowsTheFaderLaw) {
  struct Case {
    int nRange, nFadeTime;
    float fAnywhere, fWithinSegments;
  };
  const Case cases[] = {{0, 2000, 0.15f, 0.04f}, {12, 2000, 0.15f, 0.04f}, {0, 4000, 0.08f, 0.02f},
                        {12, 4000, 0.08f, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nRange * 100000 + c.nFadeTime);
    setProdGlobalsForRange(c.nRange, c.nRange == 0);
    initFaderConstants();
    bindItem();
    tyAud& a = aAud[kAud];
    a.nAudState = JIX_CUE_STATE_FADING_IN;
    a.nFadeInType = JIX_FADE_STD;
    a.nCurrFadeInTime = c.nFadeTime;
    a.fBVLevel[0] = c.nRange == 12 ? dbSingleToLevel(6.0f) : 1.0f;
    render(kLead);
    loadLvlPtRun(kAud, 0, true);
    fadeInOneAud(kAud);
    const int64_t qStart = a.qTimeFadeInStarted;
    for (int t = 0; t < c.nFadeTime + 400 && !a.bLvlPtFadeInSet; t += 20) {
      gqTimeNow = sysMilliseconds();
      getChannelAttributes(kAud);
      doLvlPtRun(kAud, static_cast<int>(gqTimeNow - qStart));
      renderMs(20);
    }
    EXPECT_TRUE(a.bLvlPtFadeInSet) << "the fade-in's end is reported";
    renderMs(200);
    const audiotest::tyWav w = heard();
    const float fTarget = static_cast<float>(levelToSliderValue(a.fBVLevel[0], 1.0f));
    // When the fader passes the law's two breakpoints.
    const float fBreak1 = grFaderLaw.nLowValue1 / fTarget * c.nFadeTime;
    const float fBreak2 = grFaderLaw.nLowValue2 / fTarget * c.nFadeTime;
    int nCompared = 0;
    float fWorst = 0.0f, fWorstInSegment = 0.0f;
    for (int64_t f = kLead; f < kLead + int64_t{c.nFadeTime} * kFramesPerMs; f += 24) {
      const float fMs = static_cast<float>(f - kLead) / kFramesPerMs;
      const float fLawLevel = sliderValueToLevel(static_cast<int>(std::lround(fTarget * fMs / c.nFadeTime)), 1.0f);
      if (levelToDBSingle(fLawLevel) < -50.0f) continue;
      const float fHeard = w.at(f, 0) / kSource;
      ASSERT_GT(fHeard, 0.0f) << f;
      const float fErr = std::fabs(20.0f * std::log10(fHeard / fLawLevel));
      fWorst = std::max(fWorst, fErr);
      if (std::fabs(fMs - fBreak1) > 20.0f && std::fabs(fMs - fBreak2) > 20.0f)
        fWorstInSegment = std::max(fWorstInSegment, fErr);
      nCompared++;
    }
    EXPECT_LE(fWorstInSegment, c.fWithinSegments);
    EXPECT_LE(fWorst, c.fAnywhere);
    EXPECT_GT(nCompared, c.nFadeTime);
    EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 0), kSource * a.fBVLevel[0]);
    nextCase();
  }
}

TEST_F(LevelFades, FadeOutReachesSilenceAtItsEnd) {
  for (int nType : {JIX_FADE_STD, JIX_FADE_LIN}) {
    SCOPED_TRACE(nType);
    bindItem(2, false, 0.8f);
    tyAud& a = aAud[kAud];
    a.nAudState = JIX_CUE_STATE_PLAYING;
    a.nFadeOutType = nType;
    a.nCurrFadeOutTime = 1000;
    a.nRelEndAt = 5000;
    a.nRelFilePos = 2000;
    getChannelAttributes(kAud);
    render(kLead);
    fadeOutOneAud(kAud, -1);
    EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT);
    EXPECT_FLOAT_EQ(a.fFadeOutStartLevel[0], 0.8f);
    EXPECT_EQ(a.qTimeFadeOutEnds, gqTimeNow + 1000);
    EXPECT_TRUE(a.bTimeFadeOutStarted);
    renderMs(1200);
    const audiotest::tyWav w = heard();
    EXPECT_FLOAT_EQ(w.at(kLead, 0), kSource * 0.8f);
    EXPECT_NEAR(w.at(kLead + 24000, 0), kSource * 0.4f, 1e-6f);
    EXPECT_GT(w.at(kLead + 48000 - 1, 0), 0.0f);
    for (int64_t f = kLead + 48000; f < w.frames(); f++) ASSERT_EQ(w.at(f, 0), 0.0f) << f;
    nextCase();
  }
}

TEST_F(LevelFades, FadeOutTimesAgainstTheItemsEnd) {
  struct Case {
    int nType, nFadeOut, nLeft;
    bool bLoops;
    int nSlide, nCurve, nTail;
    bool bShort;
  };
  const Case cases[] = {
      {JIX_FADE_STD, 3000, 1000, false, 1000, 1000, 500, false},  // cut to what is left
      {JIX_FADE_LOG_SE, 5000, 1000, false, 1000, 1000, 1500, false},  // the stepped curve is cut too
      {JIX_FADE_STD, 400, 9000, false, 400, 400, 400, true},    // a short fade-out: no longer tail
      {JIX_FADE_LOG_SE, 5000, 9000, false, 4000, 4000, 1500, false},
      {JIX_FADE_LIN_SE, 5000, 9000, false, 4000, 4000, 1500, false},
      {JIX_FADE_LIN, 3000, 1000, true, 3000, 3000, 500, false},  // a loop is not cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nType * 100000 + c.nFadeOut);
    bindItem(2, false, 1.0f);
    tyAud& a = aAud[kAud];
    a.nAudState = JIX_CUE_STATE_PLAYING;
    a.nFadeOutType = c.nType;
    a.nCurrFadeOutTime = c.nFadeOut;
    a.nRelEndAt = 10000;
    a.nRelFilePos = 10000 - c.nLeft;
    a.bContainsLoop = c.bLoops;
    getChannelAttributes(kAud);
    fadeOutOneAud(kAud, -1);
    EXPECT_EQ(a.bShortFadeOut, c.bShort);
    EXPECT_EQ(a.nFadeOutTailTime, c.nTail);
    EXPECT_EQ(a.nFadeOutCurveTime, c.nCurve);
    // The volume slide runs for the fade time and no longer; a log curve is
    // left to the control thread's steps.
    const bool bLibrarySlides = c.nType != JIX_FADE_LOG_SE;
    renderMs(c.nSlide - 10);
    EXPECT_EQ(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL), bLibrarySlides);
    renderMs(20);
    EXPECT_FALSE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL));
    nextCase();
  }
}

TEST_F(LevelFades, LogFadeOutIsLeftToTheControlThread) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.nFadeOutType = JIX_FADE_LOG;
  a.nCurrFadeOutTime = 1000;
  a.nRelEndAt = 9000;
  getChannelAttributes(kAud);
  fadeOutOneAud(kAud, -1);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT);
  EXPECT_FALSE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL));
  EXPECT_FLOAT_EQ(a.fFadeOutStartLevel[0], 1.0f);
}

// The stepped change: a step every 45 ms or later, each sliding 50 ms to
// where the curve will then be; done once its time is reached.
TEST_F(LevelFades, SteppedChangeReachesItsTarget) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  const int64_t t0 = startLinearStep(a, 1.0f, 0.2f, 1000);
  for (int t = 0; t <= 1200; t += 20) {
    gqTimeNow = sysMilliseconds();
    if (gqTimeNow >= a.qAudFadeNextStep) {
      applyAudFade(kAud);
      EXPECT_EQ(a.qAudFadeNextStep, gqTimeNow + 45);
      EXPECT_EQ(a.bAudFadeDevDone[0], gqTimeNow - t0 >= 950) << gqTimeNow - t0;
    }
    renderMs(20);
    if (gqTimeNow - t0 == 480) {
      float v = 0.0f;
      BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v);
      EXPECT_NEAR(v, 1.0f - 0.8f * 0.5f, 0.02f) << "on the curve at 500 ms";
    }
  }
  EXPECT_TRUE(a.bAudFadeDevDone[0]);
  float v = 0.0f;
  BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v);
  EXPECT_FLOAT_EQ(v, 0.2f);
  // Once done a step changes nothing.
  BASS_ChannelSetAttribute(chan_, BASS_ATTRIB_VOL, 0.7f);
  applyAudFade(kAud);
  BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v);
  EXPECT_FLOAT_EQ(v, 0.7f);
}

TEST_F(LevelFades, SteppedChangeSharesALoopCrossFade) {
  bindItem(2, false, 1.0f);
  extra_ = addMixerSource(2, false, 1.0f);
  const uint32_t alt = extra_;
  ASSERT_NE(alt, 0u);
  tyAud& a = aAud[kAud];
  a.nAltChannel[0] = static_cast<int>(alt);
  a.bInLoopXFade = true;
  a.nLoopXFadeTime = 1000;
  a.nAbsMin = 0;
  a.nAbsLoopEnd = 5000;
  // In the first pass the place in the file and the time shown agree; with
  // 50 ms ahead: half way through the cross-fade.
  a.nRelFilePos = a.nCuePos = 4450;
  a.bAudFadeActive = true;
  a.nAudFadeType = JIX_FADE_LIN;
  for (int d = 1; d <= 15; d++) a.bAudFadeDevDone[d] = true;
  a.fAudFadeStartLevel[0] = 0.6f;
  a.fAudFadeTargetLevel[0] = 0.6f;
  a.fAudFadeTargetPan[0] = JIX_PAN_UNCHANGED;
  a.nAudFadeTime[0] = 0;
  gqTimeNow = virtualMs();
  applyAudFade(kAud);
  renderMs(60);
  float fMain = 0.0f, fAlt = 0.0f;
  BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &fMain);
  BASS_ChannelGetAttribute(alt, BASS_ATTRIB_VOL, &fAlt);
  EXPECT_NEAR(fMain, 0.3f, 1e-6f);
  EXPECT_NEAR(fAlt, 0.3f, 1e-6f);
}

// A cross-faded loop is faded out by the control thread's steps (both of
// its passes together): with the item's own fade-out curve, whoever asks
// for the fade, as a file that does not loop has it.
TEST_F(LevelFades, ACrossFadedLoopFadesOutOnItsOwnCurve) {
  bindItem(2, false, 1.0f);
  extra_ = addMixerSource(2, false, 0.0f);
  ASSERT_NE(extra_, 0u);
  tyAud& a = aAud[kAud];
  a.nAltChannel[0] = static_cast<int>(extra_);
  a.nAltSourceChannel = static_cast<int>(extra_);
  a.bContainsLoop = true;
  a.nLoopXFadeTime = 200;
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.nFadeOutType = JIX_FADE_LIN;
  a.nCurrFadeOutTime = 1000;
  a.nRelEndAt = 9000;
  getChannelAttributes(kAud);
  gqTimeNow = sysMilliseconds();
  fadeOutOneAud(kAud, -1);
  ASSERT_TRUE(a.bAudFadeActive);
  const int64_t t0 = a.qAudFadeStart;
  float v = -1.0f;
  for (int t = 0; t <= 500; t += 20) {
    gqTimeNow = sysMilliseconds();
    if (gqTimeNow >= a.qAudFadeNextStep) applyAudFade(kAud);
    renderMs(20);
    if (gqTimeNow - t0 == 480) BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v);
  }
  EXPECT_NEAR(v, 0.5f, 0.02f) << "half way down a straight line at 500 ms";
}

// Without mixers the device-map gain is on the channel. A fade keeps it
// there: a linear fade-in ends at the level the item is then set to, and a
// stepped change neither jumps above where the item stood nor ends above
// its target.
TEST_F(LevelFades, FadesKeepTheDeviceGainWithoutMixers) {
  const float kGain = 0.5f;
  {
    SCOPED_TRACE("linear fade-in");
    bindItem();
    gbUseBASSMixer = false;
    gaDev[front_].fDevOutputGain = kGain;
    tyAud& a = aAud[kAud];
    a.nAudState = JIX_CUE_STATE_FADING_IN;
    a.nFadeInType = JIX_FADE_LIN;
    a.nCurrFadeInTime = 1000;
    a.fBVLevel[0] = 0.8f;
    fadeInOneAud(kAud);
    renderMs(1100);
    float v = 0.0f;
    ASSERT_TRUE(BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v));
    EXPECT_FLOAT_EQ(v, 0.8f * kGain);
    getChannelAttributes(kAud);
    EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.8f);
    const audiotest::tyWav w = heard();
    ASSERT_GT(w.frames(), 0);
    EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 0), kSource * 0.8f * kGain);
    gbUseBASSMixer = true;
    nextCase();
  }
  {
    SCOPED_TRACE("stepped change");
    bindItem(2, false, 0.8f * kGain);
    gbUseBASSMixer = false;
    gaDev[front_].fDevOutputGain = kGain;
    tyAud& a = aAud[kAud];
    a.nAudState = JIX_CUE_STATE_PLAYING;
    getChannelAttributes(kAud);
    ASSERT_FLOAT_EQ(a.fCurrTotalLevel[0], 0.8f);
    startLinearStep(a, a.fCurrTotalLevel[0], 0.2f, 1000);
    float fHighest = 0.0f;
    for (int t = 0; t <= 1200; t += 20) {
      gqTimeNow = sysMilliseconds();
      if (gqTimeNow >= a.qAudFadeNextStep) applyAudFade(kAud);
      renderMs(20);
      float v = 0.0f;
      ASSERT_TRUE(BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v));
      fHighest = std::max(fHighest, v);
    }
    EXPECT_TRUE(a.bAudFadeDevDone[0]);
    EXPECT_LE(fHighest, 0.8f * kGain);
    float v = 0.0f;
    ASSERT_TRUE(BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v));
    EXPECT_FLOAT_EQ(v, 0.2f * kGain);
    getChannelAttributes(kAud);
    EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.2f);
    gbUseBASSMixer = true;
  }
}


// Between two points the level runs straight along the fader: half way from
// 0 dB to silence is the fader's midpoint, neither half the gain nor -37.5 dB.
TEST_F(LevelFades, TheEnvelopeRunsStraightAlongTheFader) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.fBVLevel[0] = 1.0f;
  const int nStart = addOneLevelPoint(kAud, 0, JIX_LVLPT_START);
  addDBLevelPointItemsWithSameSettings(kAud, nStart, 0.0f, 0.0f);
  const int nEnd = addOneLevelPoint(kAud, 10000, JIX_LVLPT_END);
  addDBLevelPointItemsWithSameSettings(kAud, nEnd, -75.0f, 0.0f);
  loadLvlPtRun(kAud, 5000, true);
  getChannelAttributes(kAud);
  doLvlPtRun(kAud, 5000);
  renderMs(20);
  // The step's slide passes the curve's level of the next pass.
  float v = 0.0f;
  ASSERT_TRUE(BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v));
  const float fDue = sliderValueToLevel(4980, 1.0f);
  EXPECT_NEAR(v, fDue, fDue * 1e-4f);
  const float fMid = sliderValueToLevel(5000, 1.0f);
  EXPECT_NEAR(levelToDBSingle(fMid), -21.4f, 0.05f);
  // Repositioning applies the level for the new place by the next pass.
  loadLvlPtRun(kAud, 2500, false);
  getChannelAttributes(kAud);
  doLvlPtRun(kAud, 2500);
  renderMs(20);
  ASSERT_TRUE(BASS_ChannelGetAttribute(chan_, BASS_ATTRIB_VOL, &v));
  EXPECT_NEAR(20.0f * std::log10(v), 20.0f * std::log10(sliderValueToLevel(7480, 1.0f)), 0.01f);
}

}  // namespace
}  // namespace levels
