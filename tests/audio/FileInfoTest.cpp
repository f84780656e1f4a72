// The facts of media files made here: generated WAV tones and a compressed
// file that the ffmpeg program encodes, studied by name and for an item.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "TempHome.h"
#include "JixAudio.h"
#include "audio/BassChanInfo.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

namespace {

using audiodev::AudioDevFixture;

// Makes small audio files, has them studied by name or as an item, and checks the records that
// come out. The samples come from here as interleaved 16-bit values, the same in every channel;
// the fixture adds MP3 encoding and a ready-made item. Calls such as getInfoAboutFile and
// getFileDetail leave their results in globals, so a test checks one result before the next call
// replaces it. The tables of cue points and analysed files are shared as well and are cleared
// around each test.
std::vector<int16_t> tone(int nRate, int nChans, double dSecs, double dHz = 440.0) {
  // The fraction is cut off: 1.5 s at 44100 Hz give 66150 frames.
  const int nFrames = static_cast<int>(nRate * dSecs);
  std::vector<int16_t> v(static_cast<size_t>(nFrames * nChans));
  for (int f = 0; f < nFrames; f++)
    for (int c = 0; c < nChans; c++)
      v[static_cast<size_t>(f * nChans + c)] =
          static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * dHz * f / nRate));
  return v;
}

// Gives each test an empty directory, empty tables and title tags switched on, and undoes what a
// test may have changed in the globals.
class FileFacts : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    // Decoding streams are made on the no-sound device, whatever device an
    // earlier test left current.
    ASSERT_TRUE(BASS_SetDevice(0));
    dir_ = jixtest::makeTempDir("jixfileinfo");
    setFileTypeList();  // the extension lists that tell an audio file
    grEditingOptions.bIgnoreTitleTags = false;
    // The lookup test below expects its first record at index 0, so nothing may be left from an
    // earlier test.
    clearAnalysedTables();
  }
  void TearDown() override {
    grEditingOptions.bIgnoreTitleTags = false;
    clearAnalysedTables();
    // Takes the item made by item() out of the valid range, so later tests do not meet it.
    gnLastAud = 0;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    AudioDevFixture::TearDown();
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // An MP3 of a 1 s 440 Hz mono tone at 128 kbps with a title tag, encoded
  // by the ffmpeg program; empty when the program is not there.
  std::string mp3(const std::string& name, const std::string& title) {
    const std::string p = path(name);
    // Title and path stand between single quotes in the shell command, so neither may contain one.
    const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 "
                            "-ac 1 -c:a libmp3lame -b:a 128k -metadata title='" + title + "' '" + p + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0 ? p : std::string();
  }
  // Uses slot 1 on every call and resets it from grAudDef first. A second call therefore replaces
  // the earlier item, and devices, channels or a cache entry must be set after the call.
  int item(const std::string& sFile) {
    gnLastAud = 1;
    aAud.ensureSize(3);
    aAud[1] = grAudDef;
    aAud[1].sFileName = sFile;
    aAud[1].sStoredFileName = sFile;
    aAud[1].bAudTypeF = aAud[1].bAudTypeForP = true;
    aAud[1].nFileFormat = 1;
    // No cache entry; a test that wants one sets its own index.
    aAud[1].nFileDataPtr = -1;
    return 1;
  }
};

TEST_F(FileFacts, APcmWavIsDescribedTimedAndGetsNoTitle) {
  const std::string wav = path("tone.wav");
  // The file does carry a title tag, so the empty title checked below shows that the tag was
  // passed over.
  audiotest::writePcm16Wav(wav, tone(44100, 2, 1.5), 2, 44100, "Tagged Title");
  ASSERT_EQ(getInfoAboutFile(wav), 1);
  const tyInfoAboutFile& r = grInfoAboutFile;
  EXPECT_EQ(r.sFileName, wav);
  EXPECT_EQ(r.nFileFormat, 1);
  EXPECT_EQ(r.nFileDuration, 1500);
  EXPECT_EQ(r.nFileChannels, 2);
  // 66150 frames * 2 channels * 4 bytes = 529200, twice the 264600 bytes of 16-bit samples in the
  // file.
  EXPECT_EQ(r.qFileBytes, 66150 * 2 * 4) << "the decoded stream is float";
  // Ten seconds at 44100 Hz are 441000 frames.
  EXPECT_EQ(r.qBytesPer10Secs, 441000 * 2 * 4);
  EXPECT_EQ(r.sFileType, "WAV 44100 Hz, 16 bits, stereo");
  EXPECT_TRUE(r.bPCMFile);
  EXPECT_TRUE(r.bWavPCMFile);
  EXPECT_EQ(r.sFileTitle, "") << "WAV files get no title even when tagged";

  const HSTREAM h = BASS_StreamCreateFile(FALSE, wav.c_str(), 0, 0, BASS_STREAM_DECODE);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(getFileInfo(h, wav, false, -1), "44100 Hz, 16 bits, stereo") << "type word same as the extension";
  // No tone.aif is made here: only the extension in the name counts. It differs from the stream's
  // type, so the type word is put in front even though the flag is false.
  EXPECT_EQ(getFileInfo(h, path("tone.aif"), false, -1), "WAV 44100 Hz, 16 bits, stereo");
  EXPECT_EQ(GetFreq(h), 44100);
  EXPECT_EQ(GetChans(h), 2);
  BASS_StreamFree(h);
}

// An item on two devices plays through split streams of its source, which
// report no file type or resolution: the text stays the file's.
TEST_F(FileFacts, AnItemsTypeTextIsTheFilesOnOneDeviceOrTwo) {
  const std::string wav = path("two.wav");
  audiotest::writePcm16Wav(wav, tone(44100, 2, 0.5), 2, 44100);
  const HSTREAM hSource = BASS_StreamCreateFile(FALSE, wav.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_NE(hSource, 0u);
  // Both splits draw on the one source, which has to stay open as long as they are used.
  const HSTREAM hSplit0 = BASS_Split_StreamCreate(hSource, BASS_STREAM_DECODE, nullptr);
  const HSTREAM hSplit1 = BASS_Split_StreamCreate(hSource, BASS_STREAM_DECODE, nullptr);
  ASSERT_NE(hSplit0, 0u);
  ASSERT_NE(hSplit1, 0u);
  struct tyCase {
    const char* sName;
    int nLastDev;
    HSTREAM h0, h1;
  };
  // The device range includes both ends: 0 to 0 is one device, 0 to 1 is two, each with its own
  // entry in nChannel.
  for (const tyCase& c : {tyCase{"one device, the source itself", 0, hSource, 0},
                          tyCase{"two devices, split streams", 1, hSplit0, hSplit1}}) {
    const int k = item(wav);
    aAud[k].nFirstDev = 0;
    aAud[k].nLastDev = c.nLastDev;
    aAud[k].nChannel[0] = static_cast<int>(c.h0);
    aAud[k].nChannel[1] = static_cast<int>(c.h1);
    // The source is passed in both cases and only the item's channels differ, so a text taken from
    // the split streams would fail the second case.
    EXPECT_EQ(getFileInfo(hSource, wav, true, k), "WAV 44100 Hz, 16 bits, stereo") << c.sName;
    EXPECT_TRUE(grInfoAboutFile.bWavPCMFile) << c.sName;
    EXPECT_EQ(getFileInfo(hSource, wav, false, k), "44100 Hz, 16 bits, stereo") << c.sName;
  }
  BASS_StreamFree(hSplit0);
  BASS_StreamFree(hSplit1);
  BASS_StreamFree(hSource);
}

TEST_F(FileFacts, ChannelTextsAndFloatWav) {
  struct tyCase {
    int nChans;
    const char* sText;
  };
  // From the cases here, one channel is named mono, while five are given as a number before the
  // word multichannel.
  for (const tyCase& c : {tyCase{1, "WAV 48000 Hz, 32 bits, mono"}, tyCase{5, "WAV 48000 Hz, 32 bits, 5 multichannel"}}) {
    const std::string wav = path("f" + std::to_string(c.nChans) + ".wav");
    audiotest::writeConstWav(wav, 4800, 0.25f, c.nChans);
    ASSERT_EQ(getInfoAboutFile(wav), 1) << c.nChans;
    EXPECT_EQ(grInfoAboutFile.sFileType, c.sText);
    EXPECT_EQ(grInfoAboutFile.nFileChannels, c.nChans);
    // 4800 frames at 48000 Hz.
    EXPECT_EQ(grInfoAboutFile.nFileDuration, 100);
    EXPECT_FALSE(grInfoAboutFile.bWavPCMFile) << "float samples are not PCM";
    EXPECT_FALSE(grInfoAboutFile.bPCMFile);
  }
}

TEST_F(FileFacts, BitRateOfSixtySecondsInNineHundredSixtyThousandBytes) {
  const std::string wav = path("long.wav");
  audiotest::writePcm16Wav(wav, tone(8000, 1, 60.0), 1, 8000);
  const HSTREAM h = BASS_StreamCreateFile(FALSE, wav.c_str(), 0, 0, BASS_STREAM_DECODE);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(GetDuration(h), 60000);
  // 960000 bytes * 8 bits / 60 s = 128000 bits a second, so a kilobit is 1000 bits here, not 1024.
  EXPECT_EQ(GetKiloBitsPerSecond(h, 960000), 128);
  // This stream was opened without the float flag, so a sample takes 2 bytes instead of 4.
  EXPECT_EQ(getFileBytes(h), 480000 * 2);
  BASS_StreamFree(h);
}

TEST_F(FileFacts, AnMp3GetsItsTitleTagUnlessTitlesAreIgnored) {
  const std::string f = mp3("song.mp3", "Opening Number");
  if (f.empty()) GTEST_SKIP() << "the ffmpeg program is not installed";
  ASSERT_EQ(getInfoAboutFile(f), 1);
  EXPECT_EQ(grInfoAboutFile.sFileTitle, "Opening Number");
  // MP3 audio comes in whole frames of 1152 samples, about 26 ms at 44100 Hz, so the length is not
  // exactly one second.
  EXPECT_NEAR(grInfoAboutFile.nFileDuration, 1000, 60);
  EXPECT_EQ(grInfoAboutFile.nFileChannels, 1);
  EXPECT_FALSE(grInfoAboutFile.bPCMFile);
  // The rate comes from the file's size on disk over its length.
  const std::string t = grInfoAboutFile.sFileType;
  // Searching backwards from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(t.rfind("MP3 44100 Hz, ", 0), 0u) << t;
  EXPECT_NE(t.find(" kbps, mono"), std::string::npos) << t;
  // Reading starts just past the prefix and stops at the space before kbps.
  const int nKbps = std::atoi(t.c_str() + std::string("MP3 44100 Hz, ").size());
  // One second at 128 kbps is 16000 bytes, so 1000 further bytes of tags would already read as
  // 136; hence a range and not an exact rate.
  EXPECT_GE(nKbps, 120) << t;
  EXPECT_LE(nKbps, 145) << t;
  const int a = getAnalzedFileIndex(f);
  ASSERT_GE(a, 0) << "a file without markers is recorded as analysed";
  // The file is recorded even though it has no markers, and -1 says that there is no first one.
  EXPECT_EQ(gaAnalyzedFile[static_cast<size_t>(a)].nFirstCuePoint, -1);

  grEditingOptions.bIgnoreTitleTags = true;
  ASSERT_EQ(getInfoAboutFile(f), 1);
  EXPECT_EQ(grInfoAboutFile.sFileTitle, "");

  // For an item the tag is read whatever the preference; a WAV item gets its
  // bare name.
  getFileDetail(item(f));
  EXPECT_EQ(grFileDetail.sFileTitle, "Opening Number");
  EXPECT_EQ(grFileDetail.sFileExt, "mp3");
  // The preference is still on here, so this too reads the tag regardless of it.
  GetTagsFromFile(f);
  EXPECT_EQ(grFileTags.sFileTitle, "Opening Number");
}

TEST_F(FileFacts, ItemTitlesFallBackToTheBareFileName) {
  const std::string wav = path("Overture.wav");
  audiotest::writePcm16Wav(wav, tone(44100, 1, 0.1), 1, 44100, "Ignored");
  getFileDetail(item(wav));
  EXPECT_EQ(grFileDetail.sFileName, wav);
  // The tag in the file says otherwise, yet the title is the name without directory and extension.
  EXPECT_EQ(grFileDetail.sFileTitle, "Overture");
  // A file that is not there leaves an empty title, not the one from an earlier call.
  GetTagsFromFile(path("missing.mp3"));
  EXPECT_EQ(grFileTags.sFileTitle, "");
}

TEST_F(FileFacts, MissingEmptyAndPlaceholderFiles) {
  EXPECT_EQ(getInfoAboutFile(path("gone.wav")), 0);
  const std::string empty = path("empty.wav");
  // Creates the file with no bytes in it, a different case from the missing file above.
  std::ofstream(empty).close();
  EXPECT_EQ(getInfoAboutFile(empty), 0);
  const std::string junk = path("junk.mp3");
  std::ofstream(junk) << "not audio at all";
  EXPECT_EQ(getInfoAboutFile(junk), 0);

  // A placeholder is known by the program's own word for it in the current language, not by a
  // path. The same word comes back as type and title, with one channel and no length.
  const std::string place = Lang("Common", "PlaceHolder");
  ASSERT_EQ(getInfoAboutFile(place), 1);
  EXPECT_EQ(grInfoAboutFile.nFileDuration, 0);
  EXPECT_EQ(grInfoAboutFile.nFileChannels, 1);
  EXPECT_EQ(grInfoAboutFile.sFileType, place);
  EXPECT_EQ(grInfoAboutFile.sFileTitle, place);
  EXPECT_EQ(grInfoAboutFile.qFileBytes, 0);
}

TEST_F(FileFacts, ItemDurationAndItsCacheEntry) {
  const std::string wav = path("cue.wav");
  audiotest::writePcm16Wav(wav, tone(44100, 2, 2.0), 2, 44100);
  const int k = item(wav);
  gnLastFileData = 1;
  aFileData.ensureSize(3);
  aFileData[1] = grFileDataDef;
  // Has to follow item(), which sets the index to -1.
  aAud[k].nFileDataPtr = 1;
  ASSERT_EQ(getFileDuration(k), 1);
  EXPECT_EQ(aAud[k].nFileDuration, 2000);
  // 88200 frames of 2 channels at 4 bytes each.
  EXPECT_EQ(aAud[k].qFileBytes, 88200 * 8);
  EXPECT_EQ(aAud[k].qBytesPer10Secs, 441000 * 8);
  EXPECT_EQ(aFileData[1].nFileDuration, 2000);
  EXPECT_EQ(aFileData[1].qFileBytes, 88200 * 8);
  // The size on disk: a 44-byte header and 88200 frames of 4 bytes, 352844 in all.
  EXPECT_EQ(aFileData[1].qFileSize, 44 + 88200 * 4);
  gnLastFileData = 0;

  const int gone = item(path("gone.wav"));
  EXPECT_EQ(getFileDuration(gone), 0);
  // A failed open is reported through the return value and also stays on the item, as a state and
  // a message.
  EXPECT_EQ(aAud[gone].nAudState, 22);
  // Only the start is compared, with the bare file name; the reason in the brackets is left open.
  EXPECT_EQ(aAud[gone].sErrorMsg.rfind("Cannot open gone.wav (", 0), 0u) << aAud[gone].sErrorMsg;

  const int place = item("");
  aAud[place].bAudPlaceHolder = true;
  // A stale length, so that the zero below must have been written by the call.
  aAud[place].nFileDuration = 1234;
  EXPECT_EQ(getFileDuration(place), 1);
  EXPECT_EQ(aAud[place].nFileDuration, 0);
  EXPECT_EQ(aAud[place].nAudState, grAudDef.nAudState);
}

TEST_F(FileFacts, CuePointAndAnalysedFileLookupsAreExact) {
  gaCuePoint.push_back(tyCuePoint{"a.wav", "Verse", 100, 0.5, "a.wav{1}", 1});
  gaCuePoint.push_back(tyCuePoint{"b.wav", "Verse", 200, 1.0, "b.wav{1}", 1});
  // Both entries are named Verse, so the file name has to decide between them.
  EXPECT_EQ(getCuePointIndex("b.wav", "Verse"), 1);
  EXPECT_EQ(getCuePointIndex("a.wav", "verse"), -1) << "case counts";
  EXPECT_EQ(getCuePointIndex("A.wav", "Verse"), -1);

  EXPECT_EQ(getAnalzedFileIndex(""), -1);
  updateAnalyzedFileArray("a.wav", 0, 0);
  updateAnalyzedFileArray("b.wav", -1, -1);
  // The second call for a.wav changes its record in place: the table keeps two records and a.wav
  // stays at index 0.
  updateAnalyzedFileArray("a.wav", 3, 5);
  ASSERT_EQ(gaAnalyzedFile.size(), 2u) << "a file is recorded once";
  EXPECT_EQ(getAnalzedFileIndex("a.wav"), 0);
  EXPECT_EQ(gaAnalyzedFile[0].nFirstCuePoint, 3);
  EXPECT_EQ(gaAnalyzedFile[0].nLastCuePoint, 5);
  EXPECT_EQ(getAnalzedFileIndex("B.wav"), -1);
  // Empties both tables, the cue points as well as the analysed files.
  clearAnalysedTables();
  EXPECT_TRUE(gaCuePoint.empty());
  EXPECT_EQ(getAnalzedFileIndex("a.wav"), -1);
}

}  // namespace

// An item's file read again after its marker file was taken away names none
// of the positions that file gave it.
TEST_F(FileFacts, AnItemsMarkerFileRemovedTakesItsPositionsWithIt) {
  const std::string f = mp3("song.mp3", "Song");
  if (f.empty()) GTEST_SKIP() << "the ffmpeg program is not installed";
  const std::string sMrk = path("song.mrk");
  std::ofstream(sMrk) << "Markers\n{\nMarker1\n{\nname = Verse\npos = 22050\n}\n}\n";
  const HSTREAM h = BASS_StreamCreateFile(FALSE, f.c_str(), 0, 0, BASS_STREAM_DECODE);
  ASSERT_NE(h, 0u);
  const int k = item(f);
  aAud[k].nFirstDev = aAud[k].nLastDev = 0;
  // The item keeps this handle as its channel, so the stream is freed only after the last
  // getFileDetail call.
  aAud[k].nChannel[0] = static_cast<int>(h);
  // Joins the names of the cue points that belong to this file, in table order; an empty string
  // means there are none.
  const auto names = [&] {
    std::string s;
    for (const tyCuePoint& r : gaCuePoint)
      if (r.sFileName == f) s += (s.empty() ? "" : " ") + r.sName;
    return s;
  };
  getFileDetail(k);
  // Without this the later empty result would prove nothing, since the marker might never have
  // been read.
  ASSERT_EQ(names(), "Verse");
  std::filesystem::remove(sMrk);
  getFileDetail(k);
  EXPECT_EQ(names(), "");
  EXPECT_EQ(getCuePointIndex(f, "Verse"), -1);
  const int nAnalysed = getAnalzedFileIndex(f);
  // The file stays recorded as analysed; only its range of cue points is emptied.
  ASSERT_GE(nAnalysed, 0);
  EXPECT_EQ(gaAnalyzedFile[static_cast<size_t>(nAnalysed)].nFirstCuePoint, -1) << "the editor offers no positions";
  BASS_StreamFree(h);
}
