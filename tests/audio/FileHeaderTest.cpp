// The facts of PCM WAV and AIFF files read from their headers, beside what
// the decoder makes of the same files: files as users have them (made by the
// ffmpeg program, and a plain 24-bit WAV written here), and headers that the
// reader must leave to the decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "AudioDevFixture.h"
#include "TempHome.h"
#include "WavChunks.h"
#include "JixAudio.h"
#include "audio/AudChannels.h"
#include "audio/FileHeader.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

namespace {

using audiodev::AudioDevFixture;
using wavchunks::le;

// Checks the facts readHeaderFacts takes from WAV and AIFF headers against what a BASS decoding
// stream reports for the same file, then against what getInfoAboutFile and getFileDuration store.
// The tests write or encode their files in a temporary directory that lasts for one test. Results
// travel through globals, such as grInfoAboutFile, the analysed-file tables and aAud, so the
// fixture clears the tables around each test. decoderFacts writes to grInfoAboutFile too, so it
// has to run before the getInfoAboutFile call whose results are checked.
class HeaderFacts : public AudioDevFixture {
 protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    // Streams are created on the current device, and device 0 is BASS's no-sound device, so no
    // sound hardware is needed.
    ASSERT_TRUE(BASS_SetDevice(0));
    dir_ = jixtest::makeTempDir("jixheader");
    setFileTypeList();
    // The preference outlives a test: one test below ends with it on, so it is turned off before
    // each.
    grEditingOptions.bIgnoreTitleTags = false;
    clearAnalysedTables();
  }
  void TearDown() override {
    clearAnalysedTables();
    gnLastAud = 0;
    std::error_code ec;
    // The error_code form does not throw when a removal fails, so the base class's TearDown still
    // runs.
    std::filesystem::remove_all(dir_, ec);
    AudioDevFixture::TearDown();
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // A 1.3 s tone encoded by the ffmpeg program with the given output options.
  std::string encoded(const std::string& name, const std::string& options) {
    const std::string p = path(name);
    // The options follow the -i input, so ffmpeg applies them to the output: the 48000 Hz source
    // is resampled when they ask for another rate.
    const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1.3 " +
                            options + " '" + p + "' 2>/dev/null";
    // Any non-zero status gives an empty string, which the callers take as a reason to skip.
    return std::system(cmd.c_str()) == 0 ? p : std::string();
  }
  std::string dir_;
};

// What getInfoAboutFile and getFileDuration would take from the decoder.
struct tyDecoderFacts {
  int nDuration = 0, nPrescanDuration = 0, nChans = 0;
  // Both count bytes of decoded float audio, not bytes on disk: ten seconds of 44100 Hz stereo are
  // 441000 * 2 * 4 = 3528000.
  int64_t qBytes = 0, qBytesPer10 = 0;
  std::string sType, sTitle;
  bool bPCM = false, bWavPCM = false;
};

// Opens the file twice, since the length with a prescan needs a stream of its own, and returns
// copies that stay valid when the globals are overwritten.
tyDecoderFacts decoderFacts(const std::string& f) {
  tyDecoderFacts r;
  // With BASS_SAMPLE_FLOAT a sample takes 4 bytes whatever the file's resolution, so byte counts
  // of 8-bit and 24-bit files follow one rule.
  const HSTREAM h = BASS_StreamCreateFile(FALSE, f.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  // ASSERT_NE would not compile here, because it returns without a value; a failed open is
  // recorded and the function goes on.
  EXPECT_NE(h, 0u) << f;
  r.nDuration = GetDuration(h);
  r.qBytes = getFileBytes(h);
  r.qBytesPer10 = static_cast<int64_t>(BASS_ChannelSeconds2Bytes(h, 10.0));
  r.nChans = GetChans(h);
  // Besides returning the text this sets the PCM flags in grInfoAboutFile, so they are copied
  // straight after it. The -1 stands where other callers pass an item's index.
  r.sType = getFileInfo(h, f, true, -1);
  r.bPCM = grInfoAboutFile.bPCMFile;
  r.bWavPCM = grInfoAboutFile.bWavPCMFile;
  // A std::string cannot be made from a null pointer, so a null result becomes an empty title. The
  // text is copied while the stream is still open.
  const char* t = TAGS_Read(h, "%TITL");
  r.sTitle = t ? t : "";
  BASS_StreamFree(h);
  const HSTREAM p =
      BASS_StreamCreateFile(FALSE, f.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_SAMPLE_FLOAT);
  r.nPrescanDuration = GetDuration(p);
  BASS_StreamFree(p);
  return r;
}

// Each file is compared in two stages: first the header functions directly against the decoder,
// then the record that getInfoAboutFile leaves behind.
TEST_F(HeaderFacts, TheHeaderGivesWhatTheDecoderGives) {
  struct tyCase {
    const char* sName;
    const char* sOptions;
    const char* sType;
  };
  const tyCase cases[] = {
      {"s16.wav", "-ar 44100 -ac 2 -c:a pcm_s16le", "WAV 44100 Hz, 16 bits, stereo"},
      {"s16mono.wav", "-ar 48000 -ac 1 -c:a pcm_s16le", "WAV 48000 Hz, 16 bits, mono"},
      {"s24.wav", "-ar 48000 -ac 2 -c:a pcm_s24le", "WAV 48000 Hz, 24 bits, stereo"},
      {"s32.wav", "-ar 44100 -ac 2 -c:a pcm_s32le", "WAV 44100 Hz, 32 bits, stereo"},
      {"u8.wav", "-ar 22050 -ac 1 -c:a pcm_u8", "WAV 22050 Hz, 8 bits, mono"},
      {"f32.wav", "-ar 48000 -ac 2 -c:a pcm_f32le", "WAV 48000 Hz, 32 bits, stereo"},
      {"f64.wav", "-ar 48000 -ac 1 -c:a pcm_f64le", "WAV 48000 Hz, 64 bits, mono"},
      {"six.wav", "-ar 48000 -ac 6 -c:a pcm_s16le", "WAV 48000 Hz, 16 bits, 6 multichannel"},
      {"s24at96.wav", "-ar 96000 -ac 2 -c:a pcm_s24le", "WAV 96000 Hz, 24 bits, stereo"},
      {"s16.aif", "-ar 44100 -ac 2 -c:a pcm_s16be -metadata title='Storm Front'", "AIFF 44100 Hz, 16 bits, stereo"},
      {"s24.aiff", "-ar 48000 -ac 1 -c:a pcm_s24be", "AIFF 48000 Hz, 24 bits, mono"},
      {"s32.aiff", "-ar 96000 -ac 2 -c:a pcm_s32be", "AIFF 96000 Hz, 32 bits, stereo"},
  };
  for (const tyCase& c : cases) {
    const std::string f = encoded(c.sName, c.sOptions);
    // This leaves the whole test at the first file that cannot be encoded, not just the current
    // case.
    if (f.empty()) GTEST_SKIP() << "the ffmpeg program is not installed";
    SCOPED_TRACE(c.sName);
    tyHeaderFacts h;
    ASSERT_TRUE(readHeaderFacts(f, h));
    const tyDecoderFacts d = decoderFacts(f);
    EXPECT_EQ(headerDurationMs(h), d.nDuration);
    EXPECT_EQ(headerDurationMs(h), d.nPrescanDuration) << "the counted length agrees";
    EXPECT_EQ(headerFloatBytes(h), d.qBytes);
    EXPECT_EQ(headerFloatBytesPer10Secs(h), d.qBytesPer10);

    // This call fills the same grInfoAboutFile that decoderFacts used; the comparison holds
    // because d kept its own copies.
    ASSERT_EQ(getInfoAboutFile(f), 1);
    const tyInfoAboutFile& r = grInfoAboutFile;
    EXPECT_EQ(r.sFileType, c.sType);
    EXPECT_EQ(r.sFileType, d.sType);
    EXPECT_EQ(r.nFileChannels, d.nChans);
    EXPECT_EQ(r.qFileBytes, d.qBytes);
    EXPECT_EQ(r.qBytesPer10Secs, d.qBytesPer10);
    EXPECT_EQ(r.bPCMFile, d.bPCM);
    EXPECT_EQ(r.bWavPCMFile, d.bWavPCM);
    if (h.bWav) {
      EXPECT_EQ(r.sFileTitle, "") << "WAV files get no title";
    } else {
      EXPECT_EQ(r.sFileTitle, d.sTitle);
      EXPECT_EQ(r.nFileDuration, d.nDuration);
    }
    // Index 0 is a valid record and -1 means none, hence the test for zero or more.
    EXPECT_GE(getAnalzedFileIndex(f), 0) << "the file is noted as analysed";
  }
}

// The hand-written WAV comes first, so its checks run even where ffmpeg is missing.
TEST_F(HeaderFacts, APlainTwentyFourBitWavAndAnAiffTitle) {
  // A 24-bit WAV with the plain PCM tag, as older recorders write it.
  const int nFrames = 4410;
  std::string data(static_cast<size_t>(nFrames * 2 * 3), '\0');
  // Samples are little-endian, so the third byte is the most significant: sample 51 gets the value
  // 1 at offset 155, and its two lower bytes stay zero.
  for (int i = 0; i < nFrames * 2; i++) data[static_cast<size_t>(i * 3 + 2)] = static_cast<char>(i % 50);
  // The fields must agree with each other: 2 channels of 3 bytes make a 6-byte frame, and 44100
  // frames a second make 264600 bytes a second.
  const std::string fmt = le(1, 2) + le(2, 2) + le(44100) + le(44100 * 6) + le(6, 2) + le(24, 2);
  const std::string wav = path("plain24.wav");
  wavchunks::writeBytes(wav, wavchunks::riffWave(wavchunks::chunk("fmt ", fmt) + wavchunks::chunk("data", data)));
  tyHeaderFacts h;
  ASSERT_TRUE(readHeaderFacts(wav, h));
  EXPECT_EQ(h.nBits, 24);
  // A frame holds one sample for each channel: 26460 data bytes / 6 = 4410 frames.
  EXPECT_EQ(h.qFrames, nFrames);
  const tyDecoderFacts d = decoderFacts(wav);
  ASSERT_EQ(getInfoAboutFile(wav), 1);
  EXPECT_EQ(grInfoAboutFile.sFileType, d.sType);
  EXPECT_EQ(grInfoAboutFile.sFileType, "WAV 44100 Hz, 24 bits, stereo");
  // 4410 frames at 44100 Hz last a tenth of a second.
  EXPECT_EQ(grInfoAboutFile.nFileDuration, 100);
  EXPECT_EQ(headerDurationMs(h), d.nDuration);

  // While title tags are ignored an AIFF file gets none, like any other.
  const std::string aif = encoded("named.aif", "-ar 44100 -ac 1 -c:a pcm_s16be -metadata title='Act Two'");
  if (aif.empty()) GTEST_SKIP() << "the ffmpeg program is not installed";
  ASSERT_EQ(getInfoAboutFile(aif), 1);
  EXPECT_EQ(grInfoAboutFile.sFileTitle, "Act Two");
  grEditingOptions.bIgnoreTitleTags = true;
  // The same file is read a second time, so the title has to follow the preference although the
  // earlier call found one.
  ASSERT_EQ(getInfoAboutFile(aif), 1);
  EXPECT_EQ(grInfoAboutFile.sFileTitle, "");
}

// Headers the reader does not take; the facts of the readable ones still
// come out as the decoder gives them.
TEST_F(HeaderFacts, HeadersOutsideTheRulesAreLeftToTheDecoder) {
  std::vector<int16_t> tone(4800 * 2);
  for (size_t i = 0; i < tone.size(); i++) tone[i] = static_cast<int16_t>(3000.0 * std::sin(0.05 * static_cast<double>(i)));
  const std::string fmt = wavchunks::fmtPcm16(2, 48000);
  const std::string data = wavchunks::pcm16Data(tone);
  // Drops the chunk's 8-byte header, its name and size, so that the cases below can put headers
  // with other sizes before the same 19200 bytes of samples.
  const std::string samples = data.substr(8);
  struct tyCase {
    const char* sName;
    std::string sBytes;
    bool bDecodable;
  };
  // The samples sit in 24 bits of which only 20 are valid. The explicit length of 12 keeps the
  // zero bytes of the literal, which would otherwise end the string at once.
  const std::string fmt24in20 = wavchunks::chunk(
      "fmt ", le(0xFFFE, 2) + le(2, 2) + le(48000) + le(48000 * 6) + le(6, 2) + le(24, 2) + le(22, 2) + le(20, 2) +
                  le(3) + le(1) + std::string("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12));
  // The first three cases keep the samples but state 384000 bytes, none, or the largest 32-bit
  // size. In align.wav the frame size is 3, where two 16-bit channels make 4.
  const tyCase cases[] = {
      // The data chunk claims more than the file holds: the file was cut short.
      {"cut.wav", wavchunks::riffWave(fmt + wavchunks::header("data", 4 * 48000 * 2) + samples), true},
      {"zero.wav", wavchunks::riffWave(fmt + wavchunks::header("data", 0) + samples), true},
      {"open.wav", wavchunks::riffWave(fmt + wavchunks::header("data", 0xFFFFFFFFu) + samples), true},
      {"late.wav", wavchunks::riffWave(data + fmt), false},
      {"valid20.wav", wavchunks::riffWave(fmt24in20 + wavchunks::chunk("data", std::string(4800 * 6, '\1'))), true},
      {"align.wav",
       wavchunks::riffWave(wavchunks::chunk("fmt ", le(1, 2) + le(2, 2) + le(48000) + le(48000 * 4) + le(3, 2) +
                                                        le(16, 2)) +
                           data),
       false},
      {"rf64.wav", "RF64" + wavchunks::riffWave(fmt + data).substr(4), false},
      {"short.wav", "RIFF", false},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sName);
    const std::string f = path(c.sName);
    wavchunks::writeBytes(f, c.sBytes);
    tyHeaderFacts h;
    EXPECT_FALSE(readHeaderFacts(f, h));
    // For the other cases only the reader's refusal is checked.
    if (!c.bDecodable) continue;
    const tyDecoderFacts d = decoderFacts(f);
    ASSERT_EQ(getInfoAboutFile(f), 1);
    // Since the header was refused, these facts have to match a decoder opened on the same damaged
    // file.
    EXPECT_EQ(grInfoAboutFile.qFileBytes, d.qBytes);
    EXPECT_EQ(grInfoAboutFile.sFileType, d.sType);
  }
  // Compressed and little-endian AIFF-C files, and an AIFF whose sound data
  // is shorter than its frame count, are the decoder's too.
  const std::string adpcm = encoded("adpcm.wav", "-ar 44100 -ac 2 -c:a adpcm_ms");
  const std::string sowt = encoded("sowt.aif", "-ar 44100 -ac 2 -c:a pcm_s16le");
  if (adpcm.empty() || sowt.empty()) GTEST_SKIP() << "the ffmpeg program is not installed";
  tyHeaderFacts h;
  EXPECT_FALSE(readHeaderFacts(adpcm, h));
  EXPECT_FALSE(readHeaderFacts(sowt, h));
  const std::string aif = encoded("whole.aif", "-ar 44100 -ac 2 -c:a pcm_s16be");
  // Takes 100 stereo 16-bit frames of 4 bytes off the end while the frame count in the header
  // stays as it was.
  std::filesystem::resize_file(aif, std::filesystem::file_size(aif) - 400);
  EXPECT_FALSE(readHeaderFacts(aif, h));
}

// An item's length for its opening comes from the header as well, and goes
// into its cache entry.
TEST_F(HeaderFacts, AnItemsLengthAndItsCacheEntry) {
  const std::string f = encoded("item.wav", "-ar 44100 -ac 2 -c:a pcm_s16le");
  if (f.empty()) GTEST_SKIP() << "the ffmpeg program is not installed";
  const tyDecoderFacts d = decoderFacts(f);
  gnLastAud = 1;
  aAud.ensureSize(3);
  aAud[1] = grAudDef;
  aAud[1].sFileName = f;
  // Ties the item to cache entry 1, so one getFileDuration call has both the item and the entry to
  // fill.
  aAud[1].nFileDataPtr = 1;
  gnLastFileData = 1;
  aFileData.ensureSize(3);
  aFileData[1] = grFileDataDef;
  ASSERT_EQ(getFileDuration(1), 1);
  EXPECT_EQ(aAud[1].nFileDuration, d.nPrescanDuration);
  EXPECT_EQ(aAud[1].qFileBytes, d.qBytes);
  EXPECT_EQ(aAud[1].qBytesPer10Secs, d.qBytesPer10);
  EXPECT_EQ(aFileData[1].nFileDuration, d.nPrescanDuration);
  // The size on disk, unlike the item's qFileBytes, which counts decoded float bytes.
  EXPECT_EQ(aFileData[1].qFileSize, static_cast<int64_t>(std::filesystem::file_size(f)));
  // The fixture's TearDown resets gnLastAud but not this count, so the test does it.
  gnLastFileData = 0;
}

}  // namespace
