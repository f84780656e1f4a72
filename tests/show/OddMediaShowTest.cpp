// Sound files as users have them, each with something unusual about it (a
// tag chunk, an extended format header, a size the recorder never wrote,
// cover art, a name in another script, a copy cut off half-way): the cue is
// ready with the length of what the file holds and its Go plays that, to the
// sample, as ffmpeg itself decodes it. Also files changed while open, and
// media named relative to their production.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "WavChunks.h"
#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"

namespace {

using audiotest::tyWav;
using showtest::ShowFixture;

constexpr int RDY = JIX_CUE_STATE_READY, DONE = JIX_CUE_STATE_COMPLETED;

// The file's samples as ffmpeg decodes them, as stereo 32-bit floats at the
// rate given (a mono file's channel on both sides at its own level, where
// ffmpeg's own upmix would lower it); empty when ffmpeg failed.
std::vector<float> ffmpegDecode(const std::string& sFile, const std::string& sRaw, int nRate, bool bMono) {
  if (!audiotest::runFfmpeg({"-i", sFile, "-map", "0:a", "-af", bMono ? "pan=stereo|c0=c0|c1=c0" : "anull", "-ar",
                             std::to_string(nRate), "-f", "f32le", "-c:a", "pcm_f32le", sRaw}))
    return {};
  std::ifstream f(sRaw, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<float> a(s.size() / 4);
  if (!a.empty()) std::memcpy(a.data(), s.data(), a.size() * 4);
  return a;
}

struct tyOddFile {
  const char* sName;
  const char* sFile;
  int nRate;                             // the file's and the device's rate
  std::vector<std::string> aMakeArgs;    // ffmpeg's arguments between the tone and the file
  bool bPipe = false;                    // written through a pipe: no sizes filled in
  bool bCover = false;                   // a cover picture is given as a second input
  bool bMono = false;
  float fTolerance = 0.0f;               // 0: to the sample
  bool bCutInHalf = false;               // its second half lost, as an interrupted copy leaves it
};
void PrintTo(const tyOddFile& c, std::ostream* os) { *os << c.sName; }

class OddMedia : public ShowFixture, public ::testing::WithParamInterface<tyOddFile> {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }

  // A second of tone made by ffmpeg into the file as the case asks.
  std::string makeFile(const tyOddFile& c) {
    const std::string sTone = folder_ + "tone.wav";
    audiotest::writePcmWav(sTone, c.nRate, 16, c.nRate, 2, [](int64_t i, int ch) {
      return 0.4 * std::sin(0.013 * static_cast<double>(i) * (ch + 1) + 1.0);
    });
    std::vector<std::string> args{"-i", sTone};
    if (c.bCover) {
      // A noisy picture, so that its PNG is large (about 2 MB).
      const std::string sCover = folder_ + "cover.png";
      if (!audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=gray:s=800x800,noise=alls=100:allf=u", "-frames:v",
                                 "1", sCover}))
        return "";
      args.insert(args.end(), {"-i", sCover, "-map", "0:a", "-map", "1:v", "-disposition:v", "attached_pic"});
    }
    args.insert(args.end(), c.aMakeArgs.begin(), c.aMakeArgs.end());
    const std::string p = folder_ + c.sFile;
    if (!c.bPipe) {
      args.push_back(p);
      if (!audiotest::runFfmpeg(args)) return "";
      if (c.bCutInHalf) std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
      return p;
    }
    args.push_back("pipe:1");
    std::string sCmd = "ffmpeg -v error -nostdin -y";
    for (const auto& a : args) sCmd += " '" + a + "'";
    sCmd += " > '" + p + "'";
    return std::system(sCmd.c_str()) == 0 ? p : "";
  }
};

TEST_P(OddMedia, IsReadyWithItsLengthAndPlaysWhatItHolds) {
  const tyOddFile& c = GetParam();
  setDeviceRate(c.nRate);
  const std::string sFile = makeFile(c);
  ASSERT_FALSE(sFile.empty()) << "ffmpeg did not make " << c.sFile;
  const std::vector<float> ref = ffmpegDecode(sFile, folder_ + "ref.raw", c.nRate, c.bMono);
  ASSERT_GT(ref.size(), 2u * c.nRate / 4) << "ffmpeg did not decode " << c.sFile;
  const int64_t nRefFrames = static_cast<int64_t>(ref.size() / 2);

  const int q1 = addCue("Q1");
  addAudioSub(q1, {sFile});
  load();
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nAudState, RDY) << aAud[k].sErrorMsg;
  EXPECT_NEAR(aAud[k].nFileDuration, nRefFrames * 1000 / c.nRate, 2);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  run(100);
  const tyWav w = heard();
  ASSERT_GE(w.frames(), f + nRefFrames);
  int64_t nWrong = -1;
  for (int64_t i = 0; i < nRefFrames && nWrong < 0; i++)
    for (int ch = 0; ch < 2; ch++)
      if (std::fabs(w.at(f + i, ch) - ref[static_cast<size_t>(2 * i + ch)]) > c.fTolerance) nWrong = i;
  EXPECT_EQ(nWrong, -1) << "heard " << w.at(f + nWrong, 0) << " where the file holds " << ref[2 * nWrong];
  EXPECT_EQ(w.at(f + nRefFrames, 0), 0.0f) << "silence after the file's end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddMedia,
    ::testing::Values(
        tyOddFile{"ListChunk", "tagged.wav", 48000, {"-metadata", "title=Storm", "-metadata", "artist=Sound Desk"}},
        tyOddFile{"Extensible24BitAt96k", "hires.wav", 96000, {"-c:a", "pcm_s24le"}},
        tyOddFile{"Mono8Bit", "mono8.wav", 48000, {"-ac", "1", "-c:a", "pcm_u8"}, false, false, true},
        tyOddFile{"DataSizeNeverWritten", "streamed.wav", 48000, {"-f", "wav"}, true},
        tyOddFile{"FlacWithPicture", "cover.flac", 48000, {"-c:a", "flac"}, false, true},
        tyOddFile{"Mp3WithCoverArt", "cover.mp3", 48000, {"-c:a", "libmp3lame", "-id3v2_version", "3"}, false, true, false,
                  1e-4f},
        tyOddFile{"SpacesAndAccents", "Tür zu – Ölfass Nr 2.wav", 48000, {}},
        tyOddFile{"WavCutInHalf", "cut.wav", 48000, {}, false, false, false, 0.0f, true},
        tyOddFile{"FlacCutInHalf", "cut.flac", 48000, {"-c:a", "flac"}, false, false, false, 0.0f, true},
        tyOddFile{"Mp3CutInHalf", "cut.mp3", 48000, {"-c:a", "libmp3lame"}, false, false, false, 1e-4f, true},
        tyOddFile{"MarkupCharacters", "Rock & Roll's \"<intro>\".wav", 48000, {}},
        tyOddFile{"OtherScripts", "雷鳴 гром.wav", 48000, {}}),
    [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

struct tyChange {
  const char* sName;
  bool bRemove;     // removed, else written over with a 300 ms tone
  bool bInPlace;    // written into the same file, else a new file renamed over it
};
void PrintTo(const tyChange& c, std::ostream* os) { *os << c.sName; }

class ChangedMedia : public ShowFixture, public ::testing::WithParamInterface<tyChange> {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
};

// The item holds the file it opened: a file removed or written over after
// the production was opened plays as it was when opened, to its end. Once the
// cue is opened again (the Go pointer back on it), it opens the file as it
// now is: a file that has gone is an error that names it.
TEST_P(ChangedMedia, PlaysAsOpenedToItsEndAndOpensAgainAsItNowIs) {
  const tyChange& c = GetParam();
  const int64_t nLong = showtest::framesOf(20000), nShort = showtest::framesOf(300);
  const std::string sFile = indexTone("tone.wav", nLong);
  const int q1 = addCue("Q1");
  addAudioSub(q1, {sFile});
  addCue("Q2");
  load();
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nAudState, RDY);
  if (c.bRemove) {
    std::remove(sFile.c_str());
  } else if (c.bInPlace) {
    audiotest::writeIndexWav(sFile, nShort, 2, 5000);
  } else {
    audiotest::writeIndexWav(sFile + ".new", nShort, 2, 5000);
    std::rename((sFile + ".new").c_str(), sFile.c_str());
  }
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 21000)) << "state " << aCue[q1].nCueState;

  {
    CueListLock lock(1);
    GoToCue(q1, 1, 0);
  }
  mainThreadTurn();
  run(100);
  if (c.bRemove) {
    EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_ERROR);
    EXPECT_EQ(aAud[k].sErrorMsg, "File not found: " + sFile);
  } else {
    EXPECT_EQ(aAud[k].nAudState, RDY) << aAud[k].sErrorMsg;
    EXPECT_EQ(aAud[k].nFileDuration, 300);
  }
  const int64_t f2 = go();
  run(500);
  const tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, f, 0, nLong), -1) << "the file as it was opened";
  if (c.bRemove) {
    EXPECT_TRUE(showtest::holds(w, f + nLong, w.frames(), 0.0f)) << "nothing after it";
  } else {
    for (int64_t i = 0; i < nShort; i++)
      if (audiotest::indexOf(w.at(f2 + i, 0), 5000) != i) {
        ADD_FAILURE() << "the new file's frame " << i;
        break;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedMedia,
                         ::testing::Values(tyChange{"Removed", true, false}, tyChange{"WrittenOver", false, true},
                                           tyChange{"RenamedOver", false, false}),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

class RelativeMedia : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
};

// A production whose media names are relative, as a production written by
// hand or on another computer holds them ("media/tone.wav",
// "media\\tone.wav"), finds its media beside itself wherever the program was
// started from, plays them, and saves them so that they are found again.
TEST_F(RelativeMedia, NamesAreTakenFromTheProductionsFolderWhereverTheProgramStarted) {
  std::filesystem::create_directories(folder_ + "media");
  const int64_t n = showtest::framesOf(300);
  const std::string sOne = folder_ + "media/one.wav", sTwo = folder_ + "media/two.wav";
  audiotest::writeIndexWav(sOne, n);
  audiotest::writeIndexWav(sTwo, n);
  addAudioSub(addCue("Q1"), {sOne});
  addAudioSub(addCue("Q2"), {sTwo});
  load();
  std::string sXml;
  {
    std::ifstream in(sShowFile_, std::ios::binary);
    sXml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const auto relative = [&](const std::string& sFrom, const std::string& sTo) {
    const size_t p = sXml.find(sFrom);
    ASSERT_NE(p, std::string::npos) << sFrom << " in\n" << sXml;
    sXml.replace(p, sFrom.size(), sTo);
  };
  relative("<FileName>" + sOne + "<", "<FileName>media/one.wav<");
  relative("<FileName>" + sTwo + "<", "<FileName>media\\two.wav<");
  std::ofstream(sShowFile_, std::ios::binary) << sXml;

  // Opened, then saved and opened again, from another folder.
  struct tyCwd {
    std::filesystem::path before = std::filesystem::current_path();
    ~tyCwd() { std::filesystem::current_path(before); }
  } cwd;
  std::filesystem::current_path(home_.path());
  for (bool bSaved : {false, true}) {
    std::string sError;
    const bool bOpened = bSaved ? loadShow(&sError) : openShow(sShowFile_, &sError);
    ASSERT_TRUE(bOpened) << sError;
    for (int c : {1, 2}) {
      const tyAud& a = aAud[aSub[aCue[c].nFirstSubIndex].nFirstAudIndex];
      EXPECT_EQ(a.nAudState, RDY) << c << (bSaved ? " saved: " : ": ") << a.sErrorMsg;
      EXPECT_EQ(a.sFileName, c == 1 ? sOne : sTwo);
    }
  }
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, DONE, 1000));
  const tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, f, 0, n), -1);
}

}  // namespace

namespace {

// WAV files as editors and recorders leave them, built chunk by chunk: what
// follows the sound, or a size that is not the sound's, is never heard.
struct tyBuiltWav {
  const char* sName;
  std::string (*fnBuild)(const std::string& sFmt, const std::string& sData, uint32_t nDataBytes);
};
void PrintTo(const tyBuiltWav& c, std::ostream* os) { *os << c.sName; }

class BuiltWav : public ShowFixture, public ::testing::WithParamInterface<tyBuiltWav> {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
};

TEST_P(BuiltWav, PlaysItsSoundAndNothingElse) {
  const int64_t n = showtest::framesOf(300);
  std::vector<int16_t> aSamples;
  for (int64_t i = 0; i < 2 * n; i++) aSamples.push_back(static_cast<int16_t>(1 + i % 20000));
  std::string sData;
  for (int16_t v : aSamples) sData += wavchunks::le(static_cast<uint16_t>(v), 2);
  const std::string sFile = rawFile("built.wav", GetParam().fnBuild(wavchunks::fmtPcm16(2, showtest::kRate), sData,
                                                                    static_cast<uint32_t>(sData.size())));
  const int q1 = addCue("Q1");
  addAudioSub(q1, {sFile});
  load();
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nAudState, RDY) << aAud[k].sErrorMsg;
  EXPECT_EQ(aAud[k].nFileDuration, 300);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  run(100);
  const tyWav w = heard();
  ASSERT_GE(w.frames(), f + n + 1);
  for (int64_t i = 0; i < 2 * n; i++)
    if (w.at(f + i / 2, static_cast<int>(i % 2)) != aSamples[static_cast<size_t>(i)] / 32768.0f) {
      ADD_FAILURE() << "sample " << i << " heard as " << w.at(f + i / 2, static_cast<int>(i % 2)) * 32768.0f;
      break;
    }
  EXPECT_TRUE(showtest::holds(w, f + n, w.frames(), 0.0f)) << "nothing after the sound";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltWav,
    ::testing::Values(
        tyBuiltWav{"TagsAfterTheSound",
                   [](const std::string& sFmt, const std::string& sData, uint32_t) {
                     return wavchunks::riffWave(sFmt + wavchunks::chunk("data", sData) +
                                                wavchunks::chunk("LIST", "INFOINAM" + wavchunks::le(6) + std::string("Storm\0", 6)));
                   }},
        tyBuiltWav{"OddChunkWithItsPadBeforeTheSound",
                   [](const std::string& sFmt, const std::string& sData, uint32_t) {
                     return wavchunks::riffWave(sFmt + wavchunks::chunk("junk", "abc") + wavchunks::chunk("data", sData));
                   }},
        tyBuiltWav{"DataSizePastTheFilesEnd",
                   [](const std::string& sFmt, const std::string& sData, uint32_t nBytes) {
                     return wavchunks::riffWave(sFmt + wavchunks::header("data", nBytes * 10) + sData);
                   }},
        tyBuiltWav{"RiffSizeOfZero",
                   [](const std::string& sFmt, const std::string& sData, uint32_t) {
                     std::string s = wavchunks::riffWave(sFmt + wavchunks::chunk("data", sData));
                     s.replace(4, 4, wavchunks::le(0));
                     return s;
                   }}),
    [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

// Files of a few frames, as a recorder stopped at once or an editor's cut
// leaves them: a file shorter than a millisecond, or of exactly one, is
// ready, its Go plays every frame it holds and nothing after them, and the
// cue ends so that the next one is the cue to go.
class FewFramesMedia : public ShowFixture, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
};

TEST_P(FewFramesMedia, IsReadyPlaysEveryFrameAndEnds) {
  const int64_t n = GetParam();
  const std::string sFile = indexTone("few.wav", n);
  const int q1 = addCue("Q1");
  addAudioSub(q1, {sFile});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {constTone("after.wav", showtest::framesOf(200), 0.5f)});
  load();
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nAudState, RDY) << aAud[k].sErrorMsg;
  ASSERT_EQ(gnCueToGo, q1);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 2000)) << "state " << aCue[q1].nCueState;
  EXPECT_EQ(gnCueToGo, q2);
  run(100);
  const tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, f, 0, n), -1) << "every frame of the file";
  EXPECT_TRUE(showtest::holds(w, f + n, w.frames(), 0.0f)) << "nothing after the file's last frame";
}

INSTANTIATE_TEST_SUITE_P(Frames, FewFramesMedia, ::testing::Values(1, 2, 47, 48, 49, 960),
                         [](const auto& info) { return "Of" + std::to_string(info.param); });

}  // namespace
