// Named positions of audio files written here: WAV files with "cue " and
// "LIST"/"adtl"/"labl" chunks, in either case, damaged in the ways a file
// can be; and ".mrk" marker files beside them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "TempHome.h"
#include "WavChunks.h"
#include "JixAudio.h"
#include "audio/BassChanInfo.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

namespace {

using audiodev::AudioDevFixture;
using namespace wavchunks;

constexpr int kRate = 44100;

const std::vector<int16_t> kSecondOfSilence(kRate, 0);

class CuePointFiles : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    ASSERT_TRUE(BASS_SetDevice(0));
    dir_ = jixtest::makeTempDir("jixcuepoints");
    setFileTypeList();
    clearAnalysedTables();
  }
  void TearDown() override {
    clearAnalysedTables();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    AudioDevFixture::TearDown();
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string wav(const std::string& name, const std::string& sChunks) {
    const std::string p = path(name);
    const std::string sBytes = riffWave(sChunks);
    writeBytes(p, sBytes);
    seed(name, sBytes);
    return p;
  }
  // With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it), each file made
  // here seeds the fuzzing of the chunk and marker readers.
  static void seed(const std::string& name, const std::string& sBytes) {
    if (const char* dir = std::getenv("JIX_FUZZ_SEED_DIR")) writeBytes(std::string(dir) + "/" + name, sBytes);
  }
  std::string mrk(const std::string& sAudio, const std::string& sText) {
    const std::string p = std::filesystem::path(sAudio).replace_extension(".mrk").string();
    writeBytes(p, sText);
    seed(std::filesystem::path(p).filename().string(), sText);
    return p;
  }
  // The markers of the file read with a stream of the file's own rate.
  int readMarkers(const std::string& sFile) {
    const HSTREAM h = BASS_StreamCreateFile(FALSE, sFile.c_str(), 0, 0, BASS_STREAM_DECODE);
    EXPECT_NE(h, 0u) << sFile;
    const int n = analyzeMrkFile(sFile, h);
    BASS_StreamFree(h);
    return n;
  }
  // The positions recorded for a file: "name@sample" in table order.
  static std::string positionsOf(const std::string& sFile) {
    std::string s;
    for (const tyCuePoint& r : gaCuePoint)
      if (r.sFileName == sFile) s += (s.empty() ? "" : " ") + r.sName + "@" + std::to_string(r.qSamplePos);
    return s;
  }
  static const tyAnalyzedFile* analysed(const std::string& sFile) {
    const int n = getAnalzedFileIndex(sFile);
    return n < 0 ? nullptr : &gaAnalyzedFile[static_cast<size_t>(n)];
  }
  // Three cue points, two of them named, and a playlist segment with a name.
  static std::string labelledChunks(bool bUpper) {
    const std::string sCue = bUpper ? "CUE " : "cue ", sLabl = bUpper ? "LABL" : "labl";
    return fmtPcm16(1, kRate, bUpper ? "FMT " : "fmt ") + pcm16Data(kSecondOfSilence, bUpper ? "DATA" : "data") +
           cueChunk({{1, 4410}, {2, 22050}, {3, 44100}, {4, 100, "plst"}}, sCue) +
           adtlList(labl(1, "Intro", sLabl) + chunk("note", "a comment") + labl(3, "  Verse ", sLabl) +
                        labl(4, "Segment", sLabl),
                    "LIST", bUpper ? "ADTL" : "adtl");
  }
};

TEST_F(CuePointFiles, NamedCuePointsOfTheAudioDataAreRecordedInEitherCase) {
  for (bool bUpper : {false, true}) {
    clearAnalysedTables();
    const std::string f = wav(bUpper ? "upper.wav" : "lower.wav", labelledChunks(bUpper));
    grInfoAboutFile = tyInfoAboutFile();
    analyzeWavFile(f);
    // The unnamed point and the playlist segment leave nothing.
    ASSERT_EQ(positionsOf(f), "Intro@4410 Verse@44100") << bUpper;
    const tyCuePoint& v = gaCuePoint[1];
    EXPECT_EQ(v.sKey, f + "{3}");
    EXPECT_EQ(v.nCuePointId, 3);
    EXPECT_DOUBLE_EQ(v.fSeconds, 1.0);
    EXPECT_DOUBLE_EQ(gaCuePoint[0].fSeconds, 0.1);
    const tyAnalyzedFile* a = analysed(f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nFirstCuePoint, 0);
    EXPECT_EQ(a->nLastCuePoint, 1);
    EXPECT_EQ(grInfoAboutFile.nFileDuration, 1000) << "88200 data bytes at 88200 bytes a second";
    EXPECT_EQ(grInfoAboutFile.nFileChannels, 1);
  }
}

TEST_F(CuePointFiles, ReadingAFileAgainReplacesItsPositions) {
  const std::string other = wav("other.wav", labelledChunks(false));
  const std::string f = wav("song.wav", labelledChunks(false));
  analyzeWavFile(other);
  analyzeWavFile(f);
  analyzeWavFile(f);
  EXPECT_EQ(positionsOf(f), "Intro@4410 Verse@44100");
  EXPECT_EQ(positionsOf(other), "Intro@4410 Verse@44100");
  EXPECT_EQ(gaCuePoint.size(), 4u);
  EXPECT_EQ(analysed(f)->nFirstCuePoint, 2);
  EXPECT_EQ(analysed(f)->nLastCuePoint, 3);
  EXPECT_EQ(gaAnalyzedFile.size(), 2u);
  // Relabelled in the file, read again: the old names go.
  wav("song.wav", fmtPcm16(1, kRate) + pcm16Data(kSecondOfSilence) + cueChunk({{7, 11025}}) +
                      adtlList(labl(7, "Chorus")));
  analyzeWavFile(f);
  EXPECT_EQ(positionsOf(f), "Chorus@11025");
  EXPECT_EQ(gaCuePoint.back().sKey, f + "{7}");
  EXPECT_EQ(analysed(f)->nFirstCuePoint, 2);
  EXPECT_EQ(analysed(f)->nLastCuePoint, 2);
  EXPECT_EQ(getCuePointIndex(f, "Chorus"), 2);
  EXPECT_EQ(getCuePointIndex(f, "Intro"), -1);
}

// Names that differ only in letter case are two files here: reading one,
// by its chunks or its marker file, leaves the other's positions.
TEST_F(CuePointFiles, AFileSpeltInOtherLetterCaseKeepsItsPositions) {
  const std::string upper = wav("Take.wav", labelledChunks(false));
  const std::string lower = wav("take.wav", fmtPcm16(1, kRate) + pcm16Data(kSecondOfSilence) +
                                                cueChunk({{7, 11025}}) + adtlList(labl(7, "Chorus")));
  analyzeWavFile(upper);
  analyzeWavFile(lower);
  EXPECT_EQ(positionsOf(upper), "Intro@4410 Verse@44100");
  EXPECT_EQ(positionsOf(lower), "Chorus@11025");
  EXPECT_EQ(getCuePointIndex(upper, "Verse"), 1);
  mrk(lower, "Markers\n{\nMarker1\n{\nname = Outro\npos = 22050\n}\n}\n");
  EXPECT_EQ(readMarkers(lower), 1);
  EXPECT_EQ(positionsOf(upper), "Intro@4410 Verse@44100");
  EXPECT_EQ(positionsOf(lower), "Outro@22050");
}

// The file's facts go through the cue points: a PCM WAV file has its chunks
// read, unless its marker file names a marker.
TEST_F(CuePointFiles, TheFileFactsReadTheChunksOrTheMarkerFile) {
  const std::string f = wav("facts.wav", labelledChunks(false));
  ASSERT_EQ(getInfoAboutFile(f), 1);
  EXPECT_EQ(positionsOf(f), "Intro@4410 Verse@44100");
  EXPECT_EQ(grInfoAboutFile.nFileDuration, 1000);

  mrk(f, "Markers\n{\nMarker1\n{\nname = Bridge\npos = 33075\n}\n}\n");
  ASSERT_EQ(getInfoAboutFile(f), 1);
  EXPECT_EQ(positionsOf(f), "Bridge@33075") << "the chunks were read over the marker file";
}

struct tyDamage {
  const char* sName;
  std::string sBytes;  // the whole file
  bool bUpdates;       // the analysed-file record is written
  const char* sKept;   // the positions that stay
};

TEST_F(CuePointFiles, DamagedChunksEndTheReadingWithoutHarm) {
  const std::string sGood = fmtPcm16(1, kRate) + pcm16Data(std::vector<int16_t>(100, 0)) +
                            cueChunk({{1, 50}}) + adtlList(labl(1, "Mark"));
  const std::string sFmtData = fmtPcm16(1, kRate) + pcm16Data(std::vector<int16_t>(100, 0));
  const tyDamage aCase[] = {
      {"intact", riffWave(sGood), true, "Mark@50"},
      {"data runs past the end", riffWave(fmtPcm16(1, kRate) + header("data", 5000) + std::string(200, '\0')), false, ""},
      // A size that read as a signed number would step back onto the same chunk.
      {"data size near 4 GB", riffWave(sFmtData + cueChunk({{1, 50}}) + adtlList(labl(1, "Mark")) +
                                       header("data", 0xFFFFFFF8u) + std::string(16, '\0')),
       false, "Mark@50"},
      {"list size negative", riffWave(sFmtData + cueChunk({{1, 50}}) + header("LIST", 0xFFFFFFF8u) + "adtl"), false,
       ""},
      {"skipped chunk of size 0", riffWave(sGood + header("junk", 0) + std::string(8, 'x')), false, "Mark@50"},
      {"cue chunk of 4 bytes", riffWave(sFmtData + header("cue ", 4) + le(1)), false, ""},
      {"fmt chunk cut off", riffWave(header("fmt ", 16) + le(1, 2) + le(1, 2)), false, ""},
      {"header cut off", riffWave(sGood + "LI"), false, "Mark@50"},
      {"more cue points stated than held", riffWave(sFmtData + chunk("cue ", le(1000) + cueChunk({{1, 50}}).substr(12)) +
                                                    adtlList(labl(1, "Mark"))),
       true, "Mark@50"},
      {"label reaching past its list", riffWave(sFmtData + cueChunk({{1, 50}}) +
                                                chunk("LIST", "adtl" + header("labl", 400) + le(1) + "Mark")),
       true, ""},
      {"skipped chunk past the end", riffWave(sGood + header("junk", 4000) + "xx"), true, "Mark@50"},
      {"no RIFF header", sGood, true, "Mark@50"},
      {"not a WAVE form", "RIFF" + le(4 + sGood.size()) + "AVI " + sGood, true, ""},
      {"empty file", "", true, ""},
  };
  int n = 0;
  for (const tyDamage& c : aCase) {
    clearAnalysedTables();
    const std::string f = path("damaged" + std::to_string(n) + ".wav");
    writeBytes(f, c.sBytes);
    seed("damaged" + std::to_string(n++) + ".wav", c.sBytes);
    analyzeWavFile(f);
    EXPECT_EQ(positionsOf(f), c.sKept) << c.sName;
    const tyAnalyzedFile* a = analysed(f);
    EXPECT_EQ(a != nullptr, c.bUpdates) << c.sName;
    if (a) {
      EXPECT_EQ(a->nFirstCuePoint, positionsOf(f).empty() ? -1 : 0) << c.sName;
    }
  }
}

TEST_F(CuePointFiles, AMarkerFileGivesPositionsInSampleFrames) {
  const std::string f = wav("intro.wav", fmtPcm16(1, kRate) + pcm16Data(kSecondOfSilence));
  mrk(f, "Markers\n{\nMarker1\n{\nname = Intro\npos = 44100\n}\n}\n");
  ASSERT_EQ(readMarkers(f), 1);
  ASSERT_EQ(gaCuePoint.size(), 1u);
  const tyCuePoint& r = gaCuePoint[0];
  EXPECT_EQ(r.nCuePointId, 1);
  EXPECT_EQ(r.qSamplePos, 44100);
  EXPECT_DOUBLE_EQ(r.fSeconds, 1.0);
  EXPECT_EQ(r.sName, "Intro");
  EXPECT_EQ(r.sKey, f + "{1}");
  EXPECT_EQ(analysed(f)->nFirstCuePoint, 0);
  EXPECT_EQ(readMarkers(f), 1);
  EXPECT_EQ(gaCuePoint.size(), 1u) << "read twice, the file keeps one set";
}

TEST_F(CuePointFiles, MarkersOfAMarkerFileLineByLine) {
  const std::string f = wav("lines.wav", fmtPcm16(1, kRate) + pcm16Data(kSecondOfSilence));
  // Before the section and in the header are ignored; tabs are blanks;
  // keys count by their first letters in any case; a dropped marker takes
  // no number; a position beyond what single precision holds is exact.
  mrk(f, "Marker0\n{\nname = Before\n}\nMarkers\n{\n\tMarker1\n\t{\n\t\tNAME = One = two\n\t\tPosition=100\r\n\t}\n"
         "Marker2\n{\nname = Half\npos = 1.5\n}\n"
         "Marker3\n{\nname = Start\n}\n"
         "Marker4\n{\npos = 500\n}\n"
         "Marker5\n{\nnamed = Long\nposition = 20000001\n}\n"
         "Marker6\n{\nname = Signed\npos = +5\n}\n"
         "Markers\n}\n");
  EXPECT_EQ(readMarkers(f), 4) << "the markers counted: 1, 3, 4 and 5";
  EXPECT_EQ(positionsOf(f), "One@100 Start@0 Long@20000001");
  EXPECT_EQ(gaCuePoint[2].nCuePointId, 4) << "numbered as counted";
  EXPECT_EQ(analysed(f)->nLastCuePoint, 2);
}

TEST_F(CuePointFiles, MarkerFilesThatCannotBeRead) {
  const std::string f = wav("none.wav", fmtPcm16(1, kRate) + pcm16Data(kSecondOfSilence));
  EXPECT_EQ(readMarkers(f), -1) << "no marker file";
  EXPECT_EQ(analysed(f), nullptr);
  mrk(f, "Markers\n{\nMarker1\n{\nname = A\npos = 1\n}\n}\n");
  EXPECT_EQ(analyzeMrkFile(f, 0), -1) << "no channel";
  EXPECT_TRUE(gaCuePoint.empty());
  mrk(f, "no markers here\n");
  EXPECT_EQ(readMarkers(f), 0);
  ASSERT_NE(analysed(f), nullptr);
  EXPECT_EQ(analysed(f)->nFirstCuePoint, -1);
}

}  // namespace

// A header whose byte rate makes the data longer than any duration can hold
// (a damaged file) leaves the duration the stream gave.
TEST_F(CuePointFiles, AByteRateThatGivesNoDurationLeavesTheStreamsOwn) {
  const std::string sFmt = chunk("fmt ", le(1, 2) + le(1, 2) + le(44100) + le(1) + le(2, 2) + le(16, 2));
  const std::string f = wav("slow.wav", sFmt + chunk("data", std::string(2200000, '\0')));
  grInfoAboutFile = tyInfoAboutFile();
  grInfoAboutFile.nFileDuration = 1234;
  analyzeWavFile(f);
  EXPECT_EQ(grInfoAboutFile.nFileDuration, 1234);
}

// A WAV file of floating-point samples holds its cue points in the same
// chunks as a PCM one: the file's facts read them too.
TEST_F(CuePointFiles, AWavFileOfAnySampleFormatHasItsChunksRead) {
  const std::string sFloat =
      chunk("fmt ", le(3, 2) + le(1, 2) + le(kRate) + le(kRate * 4) + le(4, 2) + le(32, 2)) +
      chunk("data", std::string(static_cast<size_t>(kRate) * 4, '\0'));
  const std::string f = wav("float.wav", sFloat + cueChunk({{1, 4410}}) + adtlList(labl(1, "Intro")));
  ASSERT_EQ(getInfoAboutFile(f), 1);
  EXPECT_EQ(grInfoAboutFile.nFileDuration, 1000);
  EXPECT_EQ(positionsOf(f), "Intro@4410");
  const tyAnalyzedFile* a = analysed(f);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->nFirstCuePoint, 0);
}

// Editors write an info list with text of odd length, the chunk followed by
// the pad byte that keeps the next one on an even place; some writers leave
// the pad out. Either way the cue points after it keep their names.
TEST_F(CuePointFiles, ChunksAfterAListOfOddSizeAreReadAtTheirPlace) {
  const std::string sInfoBody = "INFO" + header("ISFT", 5) + "Edit" + '\0';  // 17 bytes
  const std::string sOddLabels = "adtl" + labl(1, "Intro") + header("labl", 7) + le(2) + "Go" + '\0';  // 29 bytes
  const std::string sAudio = fmtPcm16(2, kRate) + pcm16Data(kSecondOfSilence);
  const std::string sCues = cueChunk({{1, 4410}, {2, 22050}});
  const struct {
    const char* sName;
    std::string sChunks;
  } aCase[] = {
      {"info list padded", sAudio + chunk("LIST", sInfoBody) + sCues + adtlList(labl(1, "Intro") + labl(2, "Go"))},
      {"info list without its pad", sAudio + header("LIST", 17) + sInfoBody + sCues +
                                        adtlList(labl(1, "Intro") + labl(2, "Go"))},
      {"label list padded, data after it", fmtPcm16(2, kRate) + sCues + chunk("LIST", sOddLabels) +
                                               pcm16Data(kSecondOfSilence)},
  };
  int n = 0;
  for (const auto& c : aCase) {
    clearAnalysedTables();
    const std::string f = wav("oddlist" + std::to_string(n++) + ".wav", c.sChunks);
    grInfoAboutFile = tyInfoAboutFile();
    analyzeWavFile(f);
    EXPECT_EQ(positionsOf(f), "Intro@4410 Go@22050") << c.sName;
    EXPECT_NE(analysed(f), nullptr) << c.sName;
    EXPECT_EQ(grInfoAboutFile.nFileDuration, 500) << c.sName;  // half a second of stereo
  }
}

// A WAV file whose data chunk claims more sound than the file holds (cut
// short, or never finished by its recorder) is as long as the sound it has.
TEST_F(CuePointFiles, AWavFileCutShortIsAsLongAsItsSound) {
  const std::string sSecond(static_cast<size_t>(kRate) * 2, '\0');
  const struct {
    const char* sName;
    uint32_t nDataSize;
  } aCase[] = {{"sizes never written", 0xFFFFFFFFu}, {"cut short", 10u * kRate * 2}};
  int n = 0;
  for (const auto& c : aCase) {
    const std::string f =
        wav("cut" + std::to_string(n++) + ".wav", fmtPcm16(1, kRate) + header("data", c.nDataSize) + sSecond);
    ASSERT_EQ(getInfoAboutFile(f), 1) << c.sName;
    EXPECT_EQ(grInfoAboutFile.nFileDuration, 1000) << c.sName;
  }
}

// A marker file taken away from a file that has no chunks of its own takes
// its positions with it: read again, the file names none.
TEST_F(CuePointFiles, AMarkerFileRemovedTakesItsPositionsWithIt) {
  const std::string sWav = wav("song-source.wav", fmtPcm16(1, kRate) + pcm16Data(kSecondOfSilence));
  const std::string f = path("song.aif");
  ASSERT_TRUE(audiotest::runFfmpeg({"-i", sWav, "-c:a", "pcm_s16be", f}));
  const std::string sMrk = mrk(f, "Markers\n{\nMarker1\n{\nname = Verse\npos = 22050\n}\n}\n");
  ASSERT_EQ(getInfoAboutFile(f), 1);
  ASSERT_EQ(positionsOf(f), "Verse@22050");
  std::filesystem::remove(sMrk);
  ASSERT_EQ(getInfoAboutFile(f), 1);
  EXPECT_EQ(positionsOf(f), "");
  EXPECT_EQ(getCuePointIndex(f, "Verse"), -1);
  EXPECT_EQ(positionsOf(sWav), "") << "nothing of another file comes back";
}

// 8-bit sound of an odd number of samples ending the file, its pad byte
// left out by the writer: the cue points before it are the file's, and the
// editor offers them.
TEST_F(CuePointFiles, OddSoundDataThatEndsTheFileWithoutItsPad) {
  const std::string sFmt8 = chunk("fmt ", le(1, 2) + le(1, 2) + le(kRate) + le(kRate) + le(1, 2) + le(8, 2));
  const std::string f = wav("odd.wav", sFmt8 + cueChunk({{1, 50}}) + adtlList(labl(1, "Mark")) + header("data", 44101) +
                                           std::string(44101, '\x80'));
  ASSERT_EQ(getInfoAboutFile(f), 1);
  EXPECT_EQ(positionsOf(f), "Mark@50");
  EXPECT_EQ(grInfoAboutFile.nFileDuration, 1000);
  const tyAnalyzedFile* a = analysed(f);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->nFirstCuePoint, 0);
}
