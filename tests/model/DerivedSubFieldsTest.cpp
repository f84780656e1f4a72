// Derived sub-cue and item fields.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ModelFixture.h"
#include "common/Levels.h"
#include "model/CueListHandler.h"
#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "editor/EditorShared.h"
#include "playback/Housekeeping.h"
#include "startup/Defaults.h"

using namespace modeltest;

namespace {

// Each test builds a small production through the ModelTest helpers, sets the raw fields a
// production file or the editor would give, and runs one of the derive functions on it. The
// results are read back from the shared arrays aSub and aAud, which are indexed by the numbers
// addSub and addAud return. Item numbers, base levels and the play-on flag come from
// setDerivedFieldsForSubAuds, positions and fades from setDerivedAudFields, and sub-cue fields
// from setDerivedSubFields. Tests that use more than one step run them in order, because a later
// step reads what an earlier one derived.
class DerivedSub : public ModelTest {};

// An audio-file item of a file of nDuration ms, 44.1 kHz stereo 16-bit.
int audioItem(int nDuration) {
  // The number follows gnLastCue, so repeated calls without a reset still give each cue its own
  // label.
  int i = addCue("Q" + std::to_string(gnLastCue + 1));
  int k = addAud(addSub(i, "F"));
  setDerivedCueFields(i, false);
  tyAud& a = aAud[k];
  a.nFileFormat = 1;
  a.nFileDuration = nDuration;
  a.nSampleRate = 44100;
  // Two channels of two bytes make a 4-byte frame, so one second is 44100 * 4 = 176400 bytes in
  // the byte positions checked below.
  a.nBytesPerFrame = 4;
  return k;
}

}  // namespace

TEST_F(DerivedSub, VideoItemsTakeTheSubCueLevelTimesTheirRelativeLevel) {
  int j = addSub(addCue("Q1"), "A");
  int k1 = addAud(j);
  int k2 = addAud(j);
  // For video and image items the level and pan come from element 0 of the sub-cue's arrays. The
  // relative level is a percentage: 0.5 * 50 / 100 = 0.25 for the first item, and 100 leaves 0.5
  // for the second. The pan is taken over unscaled.
  aSub[j].fPLMastBVLevel[0] = 0.5f;
  aSub[j].fPLPan[0] = -0.25f;
  aAud[k1].fRelLevel = 50.0f;
  aAud[k2].fRelLevel = 100.0f;
  setDerivedFieldsForSubAuds(j, true);
  EXPECT_FLOAT_EQ(aAud[k1].fBaseLevel[0], 0.25f);
  EXPECT_FLOAT_EQ(aAud[k2].fBaseLevel[0], 0.5f);
  EXPECT_FLOAT_EQ(aAud[k1].fBasePan[0], -0.25f);
  EXPECT_EQ(aAud[k1].nAudNo, 1);
  EXPECT_EQ(aAud[k2].nAudNo, 2);
  EXPECT_EQ(aSub[j].nAudCount, 2);
}

TEST_F(DerivedSub, ItemsNotExistingAreSkippedWhenCounted) {
  int j = addSub(addCue("Q1"), "P");
  int k1 = addAud(j);
  int k2 = addAud(j);
  int k3 = addAud(j);
  // The gap lies in the middle, so the numbering has to close up: the third item becomes number 2,
  // not 3, and the count is 2.
  aAud[k2].bExists = false;
  setDerivedFieldsForSubAuds(j, true);
  EXPECT_EQ(aAud[k1].nAudNo, 1);
  EXPECT_EQ(aAud[k3].nAudNo, 2);
  EXPECT_EQ(aSub[j].nAudCount, 2);
}

TEST_F(DerivedSub, AudioFileItemsTakeTheirOwnLevels) {
  int k = audioItem(10000);
  // Element 1 is used rather than 0 to show that level and pan are taken device by device from the
  // item itself, not from the sub-cue.
  aAud[k].fSavedBVLevel[1] = 0.7f;
  aAud[k].fPan[1] = 0.5f;
  setDerivedFieldsForSubAuds(aAud[k].nSubIndex, true);
  EXPECT_FLOAT_EQ(aAud[k].fBaseLevel[1], 0.7f);
  EXPECT_FLOAT_EQ(aAud[k].fBasePan[1], 0.5f);
  EXPECT_FALSE(aAud[k].bPlayContinuous);
}

// An image plays on when it is alone and either the sub-cue repeats or its own flag is set, even
// though it has an end at 2000. Of two images with no end (-2), the last plays on while the first
// has to make way for it.
TEST_F(DerivedSub, StillImagesPlayContinuouslyByTheirPlace) {
  struct Row {
    const char* what;
    int nItems;
    bool bRepeat;
    int nEndAt[2];
    bool bContinuous[2];
    bool bWant[2];
  } rows[] = {
      {"single image, repeating", 1, true, {2000, 0}, {false, false}, {true, false}},
      {"single image, own flag", 1, false, {2000, 0}, {true, false}, {true, false}},
      {"single image, not continuous", 1, false, {2000, 0}, {false, false}, {false, false}},
      {"two images without an end", 2, false, {-2, -2}, {false, false}, {false, true}},
  };
  for (const Row& r : rows) {
    // Each row needs an empty production, or the cue label Q1 would be added again and items of
    // earlier rows would remain.
    resetProduction();
    int j = addSub(addCue("Q1"), "A");
    aSub[j].bVideoRepeat = r.bRepeat;
    int k[2] = {0, 0};
    for (int n = 0; n < r.nItems; n++) {
      k[n] = addAud(j);
      aAud[k[n]].nFileFormat = 4;
      aAud[k[n]].nEndAt = r.nEndAt[n];
      aAud[k[n]].bContinuous = r.bContinuous[n];
    }
    setDerivedFieldsForSubAuds(j, true);
    for (int n = 0; n < r.nItems; n++) EXPECT_EQ(aAud[k[n]].bPlayContinuous, r.bWant[n]) << r.what << n;
  }
}

// A relative change copied to every device holds the gain its text plays:
// a "-INF" left in the first row is no change ("+0.0"), not silence.
TEST_F(DerivedSub, ARelativeSameLevelCopyHoldsTheGainItsTextPlays) {
  int kt = audioItem(10000);
  aAud[kt].sLogicalDev[0] = "Front";
  aAud[kt].sLogicalDev[1] = "Rear";
  int jl = addSub(addCue("QL"), "L");
  tySub& l = aSub[jl];
  // The target gives this level change its devices, here Front and Rear in rows 0 and 1, so it
  // must be set before the fields are derived.
  l.nLCSubPtr = aAud[kt].nSubIndex;
  l.nLCAbsRel = 1;
  l.bLCSameLevel = true;
  // Both texts run on the same sub-cue, and only row 0 is rewritten. On the second pass row 1
  // still holds "-INF" from the first, so it reads "-6" only if the copy is made afresh. The gains
  // are 1.0 for no change and about 0.501 for -6 dB.
  for (const auto& [sText, fGain] : {std::pair<std::string, float>{"-INF", 1.0f}, {"-6", dbSingleToLevel(-6.0f)}}) {
    SCOPED_TRACE(sText);
    l.sLCReqdDBLevel[0] = sText;
    setDerivedSubFields(jl, true);
    for (int d : {0, 1}) {
      EXPECT_EQ(l.sLCReqdDBLevel[d], sText) << d;
      EXPECT_FLOAT_EQ(l.fLCReqdLevel[d], fGain) << d;
    }
  }
}

TEST_F(DerivedSub, LevelChangeToAnAudioFileTakesItsDevices) {
  int kt = audioItem(10000);
  aAud[kt].sLogicalDev[0] = "Front";
  aAud[kt].sLogicalDev[1] = "Rear";
  int jt = aAud[kt].nSubIndex;
  int jl = addSub(addCue("QL"), "L");
  tySub& l = aSub[jl];
  l.nLCSubPtr = jt;
  l.bLCSameLevel = true;
  l.sLCReqdDBLevel[0] = "-6.0";
  l.fLCReqdPan[0] = 0.25f;
  // With bLCSameLevel set, row 0 wins: this "-12.0" is overwritten by "-6.0", as the loop over all
  // 16 rows checks.
  l.sLCReqdDBLevel[1] = "-12.0";
  l.nLCTime[0] = 2000;
  l.nLCTime[1] = 3000;
  l.bLCSameTime = true;
  // While this flag is set, bLCSameTime is worked out from the times instead of being believed.
  // 2000 and 3000 differ, so the true given above becomes false, and the flag itself is cleared
  // once that is settled.
  l.bLCSameTimeUnset = true;  // the file gave no LCSameTime
  setDerivedSubFields(jl, true);
  EXPECT_TRUE(l.bLCTargetIsF);
  EXPECT_FALSE(l.bLCTargetIsA);
  EXPECT_TRUE(l.bLCInclude[0]);
  EXPECT_TRUE(l.bLCInclude[1]);
  // The devices the target lacks take no part, while the row's own choice
  // stays for when the target has the device again.
  for (int d = 2; d < 16; d++) {
    EXPECT_FALSE(levelChangeDevTakesPart(jl, d)) << d;
    EXPECT_TRUE(l.bLCInclude[d]) << d;
  }
  for (int d = 0; d < 16; d++) {
    EXPECT_EQ(l.sLCReqdDBLevel[d], "-6.0") << d;
    EXPECT_FLOAT_EQ(l.fLCReqdPan[d], 0.25f) << d;
    // A level of -6 dB is 10^(-6/20), about 0.501.
    EXPECT_NEAR(l.fLCReqdLevel[d], 0.501f, 0.001f) << d;
  }
  // The times stay separate, so the change lasts as long as the slowest device taking part: the
  // larger of 2000 and 3000.
  EXPECT_EQ(l.nLCMaxTime, 3000);
  EXPECT_FALSE(l.bLCSameTime);
  EXPECT_FALSE(l.bLCSameTimeUnset);
  EXPECT_EQ(l.nLCTime[1], 3000);  // not the same: each keeps its own
}

TEST_F(DerivedSub, LevelChangeWithTheSameTimeGivesItToEveryDevice) {
  int jl = addSub(addCue("QL"), "L");
  tySub& l = aSub[jl];
  l.bLCSameTimeUnset = false;
  l.bLCSameTime = true;
  l.bLCInclude.fill(false);
  // The included devices are deliberately not next to each other. Device 0 has no time to give, so
  // the shared time comes from device 3, and it is written to all 16 rows, included or not.
  l.bLCInclude[0] = l.bLCInclude[3] = l.bLCInclude[5] = true;
  l.nLCTime[0] = -2;  // a time not set does not count
  l.nLCTime[3] = 1500;
  l.nLCTime[5] = 1500;
  setDerivedSubFields(jl, true);
  for (int d = 0; d < 16; d++) EXPECT_EQ(l.nLCTime[d], 1500) << d;
  EXPECT_EQ(l.nLCMaxTime, 1500);
}

// With one time for all devices, the times a file held for the later
// devices no longer run, so the change is as long as its first device's.
TEST_F(DerivedSub, LevelChangeWithTheSameTimeIsAsLongAsThatTime) {
  int jl = addSub(addCue("QL"), "L");
  tySub& l = aSub[jl];
  l.bLCSameTimeUnset = false;
  l.bLCSameTime = true;
  l.bLCInclude.fill(false);
  l.bLCInclude[1] = l.bLCInclude[2] = true;
  // A device that is not included can neither supply the shared time nor lengthen the change.
  // Device 1 is the first one included, so its 2000 replaces the 5000 of device 2.
  l.nLCTime[0] = 9000;  // not included
  l.nLCTime[1] = 2000;
  l.nLCTime[2] = 5000;
  setDerivedSubFields(jl, true);
  EXPECT_EQ(l.nLCTime[2], 2000);
  EXPECT_EQ(l.nLCMaxTime, 2000);
}

// The positions played are cut to the file's last millisecond; the item
// keeps the values it was given, which its production file holds.
TEST_F(DerivedSub, TheEndAndLoopEndPlayedAreCutToTheFileLength) {
  int k = audioItem(10000);
  tyAud& a = aAud[k];
  // Both the end, at 12000, and the loop end, at 10000, lie past the last playable millisecond of
  // a 10000 ms file, which is 9999 because positions count from 0.
  a.nEndAt = 12000;
  a.bContainsLoop = true;
  a.nLoopStart = 1000;
  a.nLoopEnd = 10000;
  setDerivedAudFields(k);
  EXPECT_EQ(a.nEndAt, 12000);
  EXPECT_EQ(a.nLoopEnd, 10000);
  EXPECT_EQ(a.nAbsStartAt, 0);
  EXPECT_EQ(a.nAbsEndAt, 9999);
  EXPECT_EQ(a.nAbsLoopEnd, 9999);
  EXPECT_EQ(a.nAbsLoopStart, 1000);
  EXPECT_EQ(a.nAbsMin, 0);
  EXPECT_EQ(a.nAbsMax, 9999);
  // The end position is itself played, so the length is 9999 - 0 + 1 = 10000.
  EXPECT_EQ(a.nCueDuration, 10000);
  EXPECT_EQ(a.nRelLoopStart, 1000);
  // Multiplying before dividing keeps the precision: 1000 ms gives 176400 bytes.
  EXPECT_EQ(a.qLoopStartBytePos, 1000LL * 44100 * 4 / 1000);
  EXPECT_EQ(a.qEndAtBytePos, 9999LL * 44100 * 4 / 1000);
}

TEST_F(DerivedSub, PositionsRelativeToTheFirstTimePlayed) {
  int k = audioItem(20000);
  tyAud& a = aAud[k];
  a.nStartAt = 5000;
  a.nEndAt = 15000;
  a.bContainsLoop = true;
  // The loop reaches outside the start and end on both sides, so the range played runs from 3000
  // to 18000. Relative positions are counted from 3000: the start becomes 5000 - 3000 = 2000. The
  // duration is 18000 - 3000 + 1 = 15001.
  a.nLoopStart = 3000;
  a.nLoopEnd = 18000;
  // The byte position becomes 220000 * 4 = 880000, where 5000 ms would have given 882000. The
  // millisecond fields still follow nStartAt.
  a.qStartAtSamplePos = 220000;  // a sample position wins over the time
  setDerivedAudFields(k);
  EXPECT_EQ(a.nAbsMin, 3000);
  EXPECT_EQ(a.nAbsMax, 18000);
  EXPECT_EQ(a.nRelStartAt, 2000);
  EXPECT_EQ(a.nRelEndAt, 12000);
  EXPECT_EQ(a.nRelLoopStart, 0);
  EXPECT_EQ(a.nRelLoopEnd, 15000);
  EXPECT_EQ(a.nCueDuration, 15001);
  EXPECT_EQ(a.qStartAtBytePos, 220000LL * 4);
}

TEST_F(DerivedSub, FadesThatMeetTheLengthAreDropped) {
  struct Row {
    // A value of -2 means no fade is set. Both fades are dropped together when their sum reaches
    // the distance from start to end, here 9999: 4000 + 7000 is too long, 4000 + 5000 fits, and
    // 9998 is the longest fade-out that still fits.
    int nIn, nOut, nWantIn, nWantOut;
  } rows[] = {{4000, 7000, -2, -2}, {4000, 5000, 4000, 5000}, {-2, 12000, -2, -2},
              // A fade-out over the whole item would start where the item does.
              {0, 9999, -2, -2}, {0, 9998, 0, 9998}};
  for (const Row& r : rows) {
    resetProduction();
    int k = audioItem(10000);
    aAud[k].nFadeInTime = r.nIn;
    aAud[k].nFadeOutTime = r.nOut;
    // The current fade-in time is a separate field and has to be dropped along with the one it was
    // taken from.
    aAud[k].nCurrFadeInTime = r.nIn;
    setDerivedAudFields(k);
    EXPECT_EQ(aAud[k].nFadeInTime, r.nWantIn) << r.nIn << "+" << r.nOut;
    EXPECT_EQ(aAud[k].nFadeOutTime, r.nWantOut) << r.nIn << "+" << r.nOut;
    EXPECT_EQ(aAud[k].nCurrFadeInTime, r.nWantIn) << r.nIn << "+" << r.nOut;
  }
}

TEST_F(DerivedSub, StillImagesWithoutAnEndTakeTheLastDisplayTime) {
  for (bool bContinuous : {false, true}) {
    resetProduction();
    int j = addSub(addCue("Q1"), "A");
    int k1 = addAud(j);
    addAud(j);  // not the last: the first image is not continuous
    setDerivedCueFields(1, false);
    tyAud& a = aAud[k1];
    a.nFileFormat = 4;
    a.bContinuous = bContinuous;
    // This must run before setDerivedAudFields, which depends on bPlayContinuous when it decides
    // whether an image needs an end. The assertion below confirms that starting point for both
    // values of bContinuous.
    setDerivedFieldsForSubAuds(j, true);
    ASSERT_FALSE(a.bPlayContinuous);
    setDerivedAudFields(k1);
    // An image flagged continuous keeps -2 as its end. Otherwise the last display time is written
    // into nEndAt, and the duration is one more because the end millisecond counts.
    EXPECT_EQ(a.nEndAt, bContinuous ? -2 : gnLastPicEndAt) << bContinuous;
    if (!bContinuous) {
      EXPECT_EQ(a.nCueDuration, gnLastPicEndAt + 1);
    }
  }
}

TEST_F(DerivedSub, PlaceHoldersTakeTheDefaultItemPositions) {
  int k = audioItem(10000);
  // The file length, end, loop and fade are all filled in, yet a place holder ignores them:
  // positions and loop fall back to grAudDef, the duration is 0 and the fade becomes -2.
  aAud[k].bAudPlaceHolder = true;
  aAud[k].nEndAt = 5000;
  aAud[k].bContainsLoop = true;
  aAud[k].nFadeInTime = 100;
  setDerivedAudFields(k);
  EXPECT_EQ(aAud[k].nAbsEndAt, grAudDef.nAbsEndAt);
  EXPECT_EQ(aAud[k].bContainsLoop, grAudDef.bContainsLoop);
  EXPECT_EQ(aAud[k].nCueDuration, 0);
  EXPECT_EQ(aAud[k].nFadeInTime, -2);
}

TEST_F(DerivedSub, NamedCuePointsGivePositions) {
  int k = audioItem(60000);
  tyAud& a = aAud[k];
  a.sFileName = "song.wav";
  a.sStartAtCPName = "Verse";
  a.sEndAtCPName = "Gone";  // not in the file: left alone
  a.nEndAt = 30000;
  // The cue point is found by file name and point name. Its 529200 samples at 44.1 kHz are 12
  // seconds, and its time of 12.0004 s becomes 12000 ms. The exact sample position is kept as
  // well, so the byte position does not suffer from that rounding.
  gaCuePoint.push_back({"song.wav", "Verse", 529200, 12.0004, "", 0});
  setDerivedAudFields(k);
  EXPECT_EQ(a.nStartAt, 12000);
  EXPECT_EQ(a.qStartAtSamplePos, 529200);
  EXPECT_DOUBLE_EQ(a.dStartAtCPTime, 12.0004);
  EXPECT_EQ(a.qStartAtBytePos, 529200LL * 4);
  EXPECT_EQ(a.nEndAt, 30000);
}

TEST_F(DerivedSub, LiveInputsWithNoInputOnHaveNoFades) {
  int j = addSub(addCue("QI"), "I");
  int k = addAud(j);
  setDerivedCueFields(1, false);
  aAud[k].sInputLogicalDev[0] = "Mic";
  // The single named input is switched off, so it counts as off and none is on. The current
  // fade-in time becomes 0 here, not the -2 used for a fade that is not set.
  aAud[k].bInputOff[0] = true;
  aAud[k].nCurrFadeInTime = 500;
  aAud[k].nCueDuration = 99;
  setDerivedAudFields(k);
  EXPECT_EQ(aAud[k].nInputsOffCount, 1);
  EXPECT_EQ(aAud[k].nInputsOnCount, 0);
  EXPECT_EQ(aAud[k].nCurrFadeInTime, 0);
  EXPECT_EQ(aAud[k].nCueDuration, 0);
  setDerivedFieldsForSubAuds(j, true);
  EXPECT_TRUE(aAud[k].bPlayContinuous);
}

TEST_F(DerivedSub, FadeMarksAreClearedOnlyWhileNotPlaying) {
  // The two states run without a reset between them; audioItem adds a new cue for each.
  for (int nState : {JIX_CUE_STATE_READY, JIX_CUE_STATE_PLAYING}) {
    int k = audioItem(10000);
    aAud[k].nAudState = nState;
    aAud[k].bFadeInStarted = true;
    setDerivedAudFields(k);
    EXPECT_EQ(aAud[k].bFadeInStarted, nState == JIX_CUE_STATE_PLAYING) << nState;
  }
}

TEST_F(DerivedSub, ControlMessagesTakeTheirDeviceKindsAndThePlaceHolderText) {
  int j = addSub(addCue("QM"), "M");
  tySub& s = aSub[j];
  s.aCtrlSend[0].nCSDevType = JIX_DEVTYPE_MIDI_OUT;
  // The sOSCItemString text is filled in because bOSCItemPlaceHolder is set on this message.
  s.aCtrlSend[1].nCSDevType = JIX_DEVTYPE_NETWORK_OUT;
  s.aCtrlSend[1].nOSCCmdType = 2;
  s.aCtrlSend[1].bOSCItemPlaceHolder = true;
  s.aCtrlSend[2].nCSDevType = JIX_DEVTYPE_RS232_OUT;
  s.aCtrlSend[3].nCSDevType = JIX_DEVTYPE_HTTP_REQUEST;
  s.aCtrlSend[3].bMidiSend = true;  // stale kinds are cleared
  setDerivedSubFields(j, true);
  EXPECT_TRUE(s.aCtrlSend[0].bMidiSend);
  EXPECT_TRUE(s.aCtrlSend[1].bNetworkSend);
  EXPECT_EQ(s.aCtrlSend[1].sOSCItemString, "[Place Holder]");
  EXPECT_TRUE(s.aCtrlSend[2].bRS232Send);
  EXPECT_TRUE(s.aCtrlSend[3].bHTTPSend);
  EXPECT_FALSE(s.aCtrlSend[3].bMidiSend);
  EXPECT_EQ(s.aCtrlSend[0].nCSPhysDevPtr, -1);
}

TEST_F(DerivedSub, LightingSubCuesMarkTheirDMXValues) {
  int j = addSub(addCue("QK"), "K");
  setDerivedSubFields(j, true);
  EXPECT_TRUE(aSub[j].bDMXValuesSet);
  EXPECT_TRUE(aSub[j].bSubTypeK);
  EXPECT_FALSE(aSub[j].bSubTypeHasAuds);
}

// A lighting sub-cue of a production opened for an import gets its own
// display text; the open production's sub-cue of the same number keeps its.
TEST_F(DerivedSub, ALightingSubCueOfASecondProductionIsDescribedApart) {
  const int j = addSub(addCue("QK"), "K");
  aSub[j].nLTDevType = JIX_DEVTYPE_DMX_OUT;
  aSub[j].sLTLogicalDev = "Open";
  aSub[j].sDisplayInfo = "as shown";
  // The second production has its own array, which addSub does not fill, so room for index j is
  // made here and the sub-cue is written by hand under the same number.
  a2ndSub.ensureSize(j + 2);
  a2ndSub[j] = tySub{};
  a2ndSub[j].sSubType = "K";
  a2ndSub[j].nLTDevType = JIX_DEVTYPE_DMX_OUT;
  a2ndSub[j].sLTLogicalDev = "Imported";
  // The false selects a2ndSub; the other tests pass true to work on aSub.
  setDerivedSubFields(j, false);
  EXPECT_EQ(std::string(aSub[j].sDisplayInfo), "as shown");
  // A result of 0 from rfind with position 0 means the text starts with "Imported". What follows
  // the device name is left open.
  EXPECT_EQ(std::string(a2ndSub[j].sDisplayInfo).rfind("Imported", 0), 0u) << std::string(a2ndSub[j].sDisplayInfo);
  a2ndSub[j] = tySub{};
}
