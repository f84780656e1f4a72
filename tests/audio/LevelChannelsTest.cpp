// Levels and pans reaching an item's device channel: the keep-it sentinels,
// the device-map gain counted once, pans on non-stereo devices, mix matrices
// by the balance law and the read-back of what the channel has.
#include <gtest/gtest.h>

#include "JixAudio.h"
#include "LevelFixture.h"
#include "audio/AudLevels.h"
#include "audio/AudPlay.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Housekeeping.h"
#include "startup/Globals.h"

namespace levels {
namespace {

float attr(uint32_t h, DWORD nAttrib) {
  float v = -99.0f;
  EXPECT_TRUE(BASS_ChannelGetAttribute(h, nAttrib, &v));
  return v;
}

using LevelChannels = LevelFixture;

TEST_F(LevelChannels, SentinelsKeepTheLevelOrThePan) {
  bindItem();
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  setLevelsAny(kAud, 0, 0.5f, 0.0f, -1, 0);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.5f);
  setLevelsAny(kAud, 0, JIX_LEVEL_UNCHANGED, 0.3f, -1, 0);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.5f);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_PAN), 0.3f);
  setLevelsAny(kAud, 0, 0.25f, JIX_PAN_UNCHANGED, -1, 0);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.25f);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_PAN), 0.3f);
  // An active item's current values are read back after every set.
  EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.25f);
  EXPECT_FLOAT_EQ(a.fCurrTotalLevel[0], 0.25f);
  EXPECT_FLOAT_EQ(a.fCurrPan[0], 0.3f);
}

TEST_F(LevelChannels, APanNeedsATwoChannelDevice) {
  bindItem();
  aAud[kAud].nMatrixOutputs[0] = 6;
  setLevelsAny(kAud, 0, 0.5f, 0.5f, -1, 0);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_PAN), 0.0f);
}

TEST_F(LevelChannels, ALevelReplacesARunningSlide) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  ASSERT_TRUE(BASS_ChannelSlideAttribute(chan_, BASS_ATTRIB_VOL, 0.0f, 2000));
  renderMs(100);
  ASSERT_TRUE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL));
  setLevelsAny(kAud, 0, 0.8f, JIX_PAN_UNCHANGED, -1, 0);
  renderMs(20);
  EXPECT_FALSE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL));
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.8f);
  const audiotest::tyWav w = heard();
  ASSERT_GT(w.frames(), 0);
  EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 0), 0.8f * kSource);
}

// Without mixers the device-map gain goes on the channel: it counts once on
// the way in and is taken out again on the way back.
TEST_F(LevelChannels, DeviceGainWithoutMixersCountsOnce) {
  bindItem(2, false, 1.0f);
  gbUseBASSMixer = false;
  gaDev[front_].fDevOutputGain = 0.5f;
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  setLevelsAny(kAud, 0, 0.8f, JIX_PAN_UNCHANGED, -1, 0);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.4f);
  EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.8f);
  // Also when the level replaces a running slide.
  ASSERT_TRUE(BASS_ChannelSlideAttribute(chan_, BASS_ATTRIB_VOL, 0.0f, 2000));
  renderMs(100);
  ASSERT_TRUE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL));
  setLevelsAny(kAud, 0, 0.8f, JIX_PAN_UNCHANGED, -1, 0);
  renderMs(20);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.4f);
  getChannelAttributes(kAud);
  EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.8f);
  // A pan alone leaves the volume alone.
  setLevelsAny(kAud, 0, JIX_LEVEL_UNCHANGED, -0.2f, -1, 0);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.4f);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_PAN), -0.2f);
  gbUseBASSMixer = true;
}

// The control pass reads a playing item's levels back at every pass: the
// device slots no channel uses stay off the heap, so a long show of many
// items keeps its memory where opening the production left it.
TEST_F(LevelChannels, ReadingLevelsBackLeavesTheUnusedSlotsOffTheHeap) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  setLevelsAny(kAud, 0, 0.8f, JIX_PAN_UNCHANGED, -1, 0);
  a.nChannel.compact();
  a.nAltChannel.compact();
  a.fDSPPan.compact();
  ASSERT_FALSE(a.nChannel.holdsBlock());
  ASSERT_FALSE(a.nAltChannel.holdsBlock());
  ASSERT_FALSE(a.fDSPPan.holdsBlock());
  getChannelAttributes(kAud);
  EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.8f);
  EXPECT_FALSE(a.nChannel.holdsBlock());
  EXPECT_FALSE(a.nAltChannel.holdsBlock());
  EXPECT_FALSE(a.fDSPPan.holdsBlock());
}

TEST_F(LevelChannels, MonoSourceOnAMatrixDeviceFollowsTheBalanceLaw) {
  bindItem(1, true, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  setLevelsAny(kAud, 0, 1.0f, -0.5f, -1, 0);
  float m[2] = {-1.0f, -1.0f};
  ASSERT_TRUE(BASS_Mixer_ChannelGetMatrix(chan_, m));
  EXPECT_FLOAT_EQ(m[0], 1.0f);  // left row, column 0
  EXPECT_FLOAT_EQ(m[1], 0.5f);  // right row, column 0
  EXPECT_FLOAT_EQ(a.fCurrPan[0], -0.5f);
  renderMs(20);
  const audiotest::tyWav w = heard();
  ASSERT_GT(w.frames(), 0);
  EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 0), kSource);
  EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 1), 0.5f * kSource);
}

TEST_F(LevelChannels, StereoSourceOnAMatrixDeviceKeepsItsSides) {
  bindItem(2, true, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.fMatrixGain[0] = 0.5f;
  setLevelsAny(kAud, 0, 1.0f, 0.25f, -1, 0);
  float m[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  ASSERT_TRUE(BASS_Mixer_ChannelGetMatrix(chan_, m));
  EXPECT_FLOAT_EQ(m[0], 0.375f);  // left from left, lowered by the pan
  EXPECT_FLOAT_EQ(m[3], 0.5f);    // right from right
  EXPECT_FLOAT_EQ(a.fCurrPan[0], 0.25f);
}

TEST_F(LevelChannels, SamplePanDevicesStoreThePanForTheProcedure) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.bDSPPan[0] = true;
  setLevelsAny(kAud, 0, 1.0f, -0.4f, -1, 0);
  EXPECT_FLOAT_EQ(a.fDSPPan[0], -0.4f);
  EXPECT_FLOAT_EQ(attr(chan_, BASS_ATTRIB_PAN), 0.0f);  // not panned twice
  BASS_ChannelSetDSP(chan_, dspPan, reinterpret_cast<void*>(static_cast<intptr_t>(kAud * 256)), 0);
  renderMs(20);
  const audiotest::tyWav w = heard();
  ASSERT_GT(w.frames(), 0);
  EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 0), kSource);
  EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 1), 0.6f * kSource);
}

TEST_F(LevelChannels, PlaylistLevelsGoToTheItems) {
  tySub& s = aSub[1];
  s.bSubTypeF = false;
  s.bSubTypeP = true;
  s.fPLMastBVLevel[0] = 0.8f;
  s.fPLPan[0] = -0.3f;
  aAud[kAud].fRelLevel = 50.0f;
  gnLastAud = 2;
  aAud[kAud].nNextAudIndex = 2;
  aAud[2].fRelLevel = 100.0f;
  setAudLevelsForSubAorP(1);
  EXPECT_FLOAT_EQ(aAud[kAud].fBaseLevel[0], 0.4f);
  EXPECT_FLOAT_EQ(aAud[kAud].fBVLevel[0], 0.4f);
  EXPECT_FLOAT_EQ(aAud[kAud].fSavedBVLevel[0], 0.4f);
  EXPECT_FLOAT_EQ(aAud[kAud].fPan[0], -0.3f);
  EXPECT_FLOAT_EQ(aAud[kAud].fSavedPan[0], -0.3f);
  EXPECT_FLOAT_EQ(aAud[2].fBVLevel[0], 0.8f);
}

TEST_F(LevelChannels, LevelShortcutsRaiseShownPlayingCues) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  aCue[1].nCueState = JIX_CUE_STATE_PLAYING;
  aSub[1].nSubState = JIX_CUE_STATE_PLAYING;
  setLevelsAny(kAud, 0, dbSingleToLevel(-6.0f), JIX_PAN_UNCHANGED, -1, 0);
  // Not shown on a display panel: nothing changes.
  adjustLevelOfPlayingCues(1, false);
  EXPECT_FALSE(a.bPlayingLevelAdjusted);
  gaDispPanel.assign(1, tyDispPanel{});
  gaDispPanel[0].nCuePtr = 1;
  gaDispPanel[0].nSubPtr = 1;
  gnLastDispPanel = 0;
  for (int i = 0; i < 3; i++) adjustLevelOfPlayingCues(1, false);
  EXPECT_TRUE(a.bPlayingLevelAdjusted);
  EXPECT_TRUE(a.bLevelAdjusted[0]);
  EXPECT_NEAR(levelToDBSingle(a.fBVLevel[0]), -5.1f, 0.001f);
  EXPECT_NEAR(levelToDBSingle(attr(chan_, BASS_ATTRIB_VOL)), -5.1f, 0.001f);
  // From silence there is nothing to raise.
  a.bPlayingLevelAdjusted = false;
  setLevelsAny(kAud, 0, 0.0f, JIX_PAN_UNCHANGED, -1, 0);
  adjustLevelOfPlayingCues(1, false);
  EXPECT_EQ(attr(chan_, BASS_ATTRIB_VOL), 0.0f);
  gaDispPanel.clear();
  gnLastDispPanel = -1;
}

// The last-playing-cue keys act on the last audio cue to start, also when a
// picture cue started after it, and leave an earlier audio cue alone.
TEST_F(LevelChannels, LastPlayingCueKeysReachTheLastAudioCuePastALaterPicture) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  aCue[1].nCueState = aSub[1].nSubState = JIX_CUE_STATE_PLAYING;
  aCue[1].nCueStartSeqNo = 2;
  // Q2, an earlier audio cue still playing, and Q3, a picture started last.
  gnLastCue = gnLastSub = 3;
  for (int c : {2, 3}) {
    aCue[c].nFirstSubIndex = c;
    aCue[c].nCueState = aSub[c].nSubState = JIX_CUE_STATE_PLAYING;
    aSub[c].nCueIndex = c;
  }
  aCue[2].nCueStartSeqNo = 1;
  aSub[2].bSubTypeF = true;
  aCue[3].nCueStartSeqNo = 3;
  aSub[3].bSubTypeA = true;
  setLevelsAny(kAud, 0, dbSingleToLevel(-6.0f), JIX_PAN_UNCHANGED, -1, 0);
  gaDispPanel.assign(1, tyDispPanel{});
  gaDispPanel[0].nCuePtr = 1;
  gaDispPanel[0].nSubPtr = 1;
  gnLastDispPanel = 0;
  adjustLevelOfPlayingCues(1, true);
  EXPECT_TRUE(a.bPlayingLevelAdjusted);
  EXPECT_NEAR(levelToDBSingle(attr(chan_, BASS_ATTRIB_VOL)), -5.7f, 0.001f);
  // Q2 starts again, after Q1: the keys now act on Q2, and Q1 keeps its level.
  aCue[2].nCueStartSeqNo = 4;
  adjustLevelOfPlayingCues(1, true);
  EXPECT_NEAR(levelToDBSingle(attr(chan_, BASS_ATTRIB_VOL)), -5.7f, 0.001f);
  gaDispPanel.clear();
  gnLastDispPanel = -1;
}

// Presses past the ceiling (the production's maximum, or a playlist's own
// level for its item) or past silence are not counted: the first press the
// other way is heard at once.
TEST_F(LevelChannels, LevelShortcutsPastTheCeilingOrSilenceTurnBackAtOnce) {
  bindItem(2, false, 1.0f);
  tyAud& a = aAud[kAud];
  tySub& s = aSub[1];
  a.nAudState = JIX_CUE_STATE_PLAYING;
  aCue[1].nCueState = JIX_CUE_STATE_PLAYING;
  s.nSubState = JIX_CUE_STATE_PLAYING;
  gaDispPanel.assign(1, tyDispPanel{});
  gaDispPanel[0].nCuePtr = 1;
  gaDispPanel[0].nSubPtr = 1;
  gnLastDispPanel = 0;
  const float fMaxDB = levelToDBSingle(gfMaxBVLevel);
  const auto press = [](int nDirection, int nTimes) {
    for (int i = 0; i < nTimes; i++) adjustLevelOfPlayingCues(nDirection, false);
  };

  // An audio file 1.5 dB under the maximum, raised by 6 dB, then lowered once.
  setLevelsAny(kAud, 0, dbSingleToLevel(fMaxDB - 1.5f), JIX_PAN_UNCHANGED, -1, 0);
  getChannelAttributes(kAud);
  press(1, 20);
  EXPECT_NEAR(levelToDBSingle(a.fBVLevel[0]), fMaxDB, 0.001f);
  press(-1, 1);
  EXPECT_NEAR(levelToDBSingle(a.fBVLevel[0]), fMaxDB - 0.3f, 0.001f);
  EXPECT_NEAR(levelToDBSingle(attr(chan_, BASS_ATTRIB_VOL)), fMaxDB - 0.3f, 0.001f);

  // Lowered into silence and on, then raised twice: sounding again.
  press(-1, 300);
  EXPECT_EQ(a.fBVLevel[0], 0.0f);
  press(1, 2);
  EXPECT_GT(a.fBVLevel[0], 0.0f);
  EXPECT_LT(levelToDBSingle(a.fBVLevel[0]), -74.0f);

  // A playlist item 3 dB under its playlist, raised by 7.5 dB, lowered once.
  a.bPlayingLevelAdjusted = false;
  s.bSubTypeF = false;
  s.bSubTypeP = s.bSubTypeAorP = true;
  s.nCurrPlayIndex = kAud;
  a.bAudTypeF = false;
  a.bAudTypeP = true;
  gaDispPanel[0].nAudPtr = kAud;
  s.fPLMastBVLevel[0] = dbSingleToLevel(-6.0f);
  a.fBVLevel[0] = dbSingleToLevel(-9.0f);
  setLevelsAny(kAud, 0, a.fBVLevel[0], JIX_PAN_UNCHANGED, -1, 0);
  press(1, 25);
  EXPECT_NEAR(levelToDBSingle(a.fBVLevel[0]), -6.0f, 0.001f);
  press(-1, 1);
  EXPECT_NEAR(levelToDBSingle(a.fBVLevel[0]), -6.3f, 0.001f);
  gaDispPanel.clear();
  gnLastDispPanel = -1;
}

// Without mixers a pause that the library refuses (not for "not playing" or
// "already paused") is reported and goes no further: when the report returns
// (a fault already being reported) the item's slides go on.
TEST_F(LevelChannels, AFailedPauseWithoutMixersTouchesNothingMore) {
  bindItem(2, false, 1.0f);
  gbUseBASSMixer = false;
  gbFatalErrorReported = true;
  tyAud& a = aAud[kAud];
  a.nAudState = JIX_CUE_STATE_FADING_IN;
  ASSERT_TRUE(BASS_ChannelSlideAttribute(chan_, BASS_ATTRIB_VOL, 0.0f, 2000));
  renderMs(20);
  // A decoding channel cannot be paused by the library itself.
  ASSERT_FALSE(BASS_ChannelPause(chan_));
  ASSERT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DECODE);
  pauseAudChannels(kAud);
  EXPECT_TRUE(BASS_ChannelIsSliding(chan_, BASS_ATTRIB_VOL)) << "the slide goes on";
  gbFatalErrorReported = false;
  gbUseBASSMixer = true;
}

}  // namespace
}  // namespace levels
