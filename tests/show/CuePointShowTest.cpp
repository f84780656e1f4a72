// Positions by name in a whole show on the WAV-file device and the virtual
// clock: an item whose start and end name cue points of its WAV file plays
// exactly between them, an item's loop points take their places from names,
// and a marker file beside the file wins over its chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "WavChunks.h"
#include "audio/AudChannels.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::kRate;
using showtest::kStepFrames;
using showtest::ShowFixture;
using showtest::tyItemSpec;
using namespace wavchunks;

constexpr int64_t kFileFrames = 30000;
constexpr int32_t kIntro = 4800, kVerse = 9600, kBridge = 19200, kOutro = 24000;

// The frame index a 16-bit sample of the file below holds, -1 for silence.
int64_t indexHeard(float v) { return v == 0.0f ? -1 : std::lround(v * 32768.0f) - 1; }

class CuePointShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
  // A mono 16-bit file whose frame i holds i + 1, with four named cue points.
  std::string markedFile(const std::string& sName) {
    std::vector<int16_t> aSamples(kFileFrames);
    for (int64_t i = 0; i < kFileFrames; i++) aSamples[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
    const std::string sPath = folder_ + sName;
    writeBytes(sPath, riffWave(fmtPcm16(1, kRate) + pcm16Data(aSamples) +
                               cueChunk({{1, kIntro}, {2, kVerse}, {3, kBridge}, {4, kOutro}}) +
                               adtlList(labl(1, "Intro") + labl(2, "Verse") + labl(3, "Bridge") + labl(4, "Outro"))));
    return sPath;
  }
  // An item of its own cue on the file; the names are saved with a sample
  // position the file no longer has, as after the file was edited.
  int namedItem(const std::string& sFile, const std::string& sStart, const std::string& sEnd) {
    const int k = itemOf(addAudioSub(addCue("Q" + std::to_string(gnLastCue + 1)), tyItemSpec{sFile}));
    aAud[k].sStartAtCPName = sStart;
    aAud[k].sEndAtCPName = sEnd;
    aAud[k].qStartAtSamplePos = aAud[k].qEndAtSamplePos = 1;
    return k;
  }
};

TEST_F(CuePointShow, AnItemPlaysFromItsNamedStartToItsNamedEnd) {
  namedItem(markedFile("song.wav"), "Verse", "Bridge");
  load();
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  EXPECT_EQ(aAud[k].nStartAt, 200) << "Verse lies at 9600 / 48000 s";
  EXPECT_EQ(aAud[k].nEndAt, 400);
  EXPECT_EQ(aAud[k].qStartAtSamplePos, kVerse);
  const int64_t f = frame();
  goClicked(true);
  mainThreadTurn();
  ASSERT_TRUE(runUntil([] { return aCue[1].nCueState == JIX_CUE_STATE_COMPLETED; }, 2000));
  run(100);

  const tyWav w = heard();
  int64_t fFirst = -1;
  for (int64_t i = f; i < w.frames() && fFirst < 0; i++)
    if (w.at(i, 0) != 0.0f) fFirst = i;
  ASSERT_GE(fFirst, 0) << "nothing was heard";
  EXPECT_LE(fFirst, f + kStepFrames);
  const int64_t nFrames = kBridge - kVerse;
  for (int64_t i = 0; i < nFrames; i++)
    if (indexHeard(w.at(fFirst + i, 0)) != kVerse + i) {
      ADD_FAILURE() << "frame " << i << " of the item holds file frame " << indexHeard(w.at(fFirst + i, 0))
                    << ", not " << kVerse + i;
      break;
    }
  EXPECT_EQ(w.at(fFirst + nFrames, 0), 0.0f) << "heard past the named end";
}

TEST_F(CuePointShow, LoopPointsTakeTheirPlacesFromNames) {
  const std::string sFile = markedFile("loop.wav");
  const int k = namedItem(sFile, "Intro", "");
  aAud[k].bContainsLoop = true;
  aAud[k].sLoopStartCPName = "Verse";
  aAud[k].sLoopEndCPName = "Outro";
  aAud[k].qLoopStartSamplePos = aAud[k].qLoopEndSamplePos = 1;
  load();
  const tyAud& a = aAud[aSub[aCue[1].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(a.nLoopStart, 200);
  EXPECT_EQ(a.nLoopEnd, 500);
  EXPECT_EQ(a.nAbsLoopStart, 200);
  EXPECT_EQ(a.nAbsLoopEnd, 500);
  EXPECT_EQ(a.qLoopStartSamplePos, kVerse);
  EXPECT_EQ(a.qLoopEndSamplePos, kOutro);
  EXPECT_EQ(a.nAbsStartAt, 100);
}

TEST_F(CuePointShow, AMarkerFileBesideTheFileWins) {
  const std::string sFile = markedFile("marked.wav");
  writeBytes(folder_ + "marked.mrk", "Markers\n{\nMarker1\n{\nname = Verse\npos = 14400\n}\n}\n");
  namedItem(sFile, "Verse", "");
  load();
  const tyAud& a = aAud[aSub[aCue[1].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(a.nStartAt, 300);
  EXPECT_EQ(a.qStartAtSamplePos, 14400);
  EXPECT_EQ(getCuePointIndex(sFile, "Bridge"), -1) << "the chunks were read beside the marker file";
}

}  // namespace
