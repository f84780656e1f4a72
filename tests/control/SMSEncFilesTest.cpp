// Playable copies for the audio server: a file converted to a 16-bit WAV in
// the copies' folder once, found again through the index (also in a later
// run), made anew with a numbered name when its source changed or the copy
// went, copied plainly when only its place is the trouble, and a damaged
// index reported and replaced.
#include <gtest/gtest.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "AudioTestSupport.h"
#include "BoxLog.h"
#include "FileSizeLimit.h"
#include "TempHome.h"
#include "audio/VUDisplay.h"
#include "control/SMSControl.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace {

class SMSEncFiles : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    ASSERT_FALSE(dir_.path().empty());
    src_ = dir_.path() + "/media/";
    ASSERT_TRUE(sysCreateFolder(src_));
    gsEncFilesFolder = dir_.path() + "/EncFiles/";
    ASSERT_TRUE(sysCreateFolder(gsEncFilesFolder));
    nDriver_ = gnCurrAudioDriver;
    gnCurrAudioDriver = JIX_DRV_SMS_ASIO;
    grSMS.bIndexLoaded = false;
    gnEncFiles = 0;
    // An earlier test in this process may have left the no-sound device
    // open, as the program keeps it once a file was looked at.
    ASSERT_TRUE(BASS_Init(0, audiotest::kRate, 0, nullptr, nullptr) || BASS_ErrorGetCode() == BASS_ERROR_ALREADY);
  }
  void TearDown() override {
    BASS_Free();
    gnCurrAudioDriver = nDriver_;
    grSMS.bIndexLoaded = false;
    gnEncFiles = 0;
  }
  std::string index() const { return jixtest::readFile(gsEncFilesFolder + "jix_encfilesindex.jixe"); }
  jixtest::TempDir dir_{"jix-encfiles"};
  std::string src_;
  int nDriver_ = 0;
};

TEST_F(SMSEncFiles, AFileIsConvertedOnceAndFoundAgainInALaterRun) {
  const std::string sRain = src_ + "rain.wav";
  audiotest::writeIndexWav(sRain, 4800, 2);  // 32-bit float samples
  const std::string sCopy = getPlayableFile(sRain, false);
  ASSERT_EQ(sCopy, gsEncFilesFolder + "rain.wav");
  const audiotest::tyWav w = audiotest::readWav(sCopy);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.chans, 2);
  EXPECT_EQ(w.frames(), 4800);
  EXPECT_NE(index().find("<SourceFile>" + sRain + "</SourceFile>"), std::string::npos) << index();
  EXPECT_NE(index().find("<EncodedFile>rain.wav</EncodedFile>"), std::string::npos) << index();
  // A later run reads the index: the same copy, nothing converted again.
  // The copy is dated back, so that a conversion again would show.
  const utimbuf old{1000000000, 1000000000};
  ASSERT_EQ(::utime(sCopy.c_str(), &old), 0);
  grSMS.bIndexLoaded = false;
  gnEncFiles = 0;
  EXPECT_EQ(getPlayableFile(sRain, false), sCopy);
  EXPECT_EQ(sysFileModifiedSeconds(sCopy), 1000000000);
  EXPECT_FALSE(sysFileExists(gsEncFilesFolder + "rain_2.wav"));
  EXPECT_EQ(gnEncFiles, 1);

  // The source changes: a numbered copy, and the old entry stays.
  audiotest::writeIndexWav(sRain, 9600, 2);
  EXPECT_EQ(getPlayableFile(sRain, false), gsEncFilesFolder + "rain_2.wav");
  EXPECT_NE(index().find("<EncodedFile>rain.wav</EncodedFile>"), std::string::npos) << index();
  EXPECT_NE(index().find("<EncodedFile>rain_2.wav</EncodedFile>"), std::string::npos) << index();

  // The copy deleted by hand: its entry goes and a new copy is made.
  sysDeleteFile(gsEncFilesFolder + "rain_2.wav");
  EXPECT_EQ(getPlayableFile(sRain, false), gsEncFilesFolder + "rain_2.wav");
  EXPECT_EQ(audiotest::readWav(gsEncFilesFolder + "rain_2.wav").frames(), 9600);
  const std::string s = index();
  EXPECT_EQ(s.find("<EncodedFile>rain_2.wav</EncodedFile>"), s.rfind("<EncodedFile>rain_2.wav</EncodedFile>")) << s;
}

// The path finds no copy: one whose source had the same name, size and
// content is taken (a production moved to another folder), also in a later
// run; the same name and size with other content, or the same content
// under another name, gets a copy of its own.
TEST_F(SMSEncFiles, AFileMovedElsewhereFindsItsCopyByItsContentOnly) {
  const std::string sRain = src_ + "rain.wav";
  audiotest::writeIndexWav(sRain, 4800, 2);
  const std::string sCopy = getPlayableFile(sRain, false);
  ASSERT_EQ(sCopy, gsEncFilesFolder + "rain.wav");
  EXPECT_NE(index().find("<SourceMD5>" + sysMD5File(sRain) + "</SourceMD5>"), std::string::npos) << index();
  const utimbuf old{1000000000, 1000000000};
  ASSERT_EQ(::utime(sCopy.c_str(), &old), 0);
  ASSERT_TRUE(sysCreateFolder(dir_.path() + "/moved/"));
  ASSERT_TRUE(sysCreateFolder(dir_.path() + "/other/"));
  ASSERT_TRUE(sysCreateFolder(dir_.path() + "/moved/more/"));
  const struct {
    const char* sStep;
    std::string sFile;
    std::function<void(const std::string&)> make;
    bool bLaterRun;
    std::string sCopy;
  } kSteps[] = {
      {"moved", dir_.path() + "/moved/rain.wav", [&](const std::string& f) { sysCopyFile(sRain, f, nullptr); }, false, sCopy},
      {"moved again, in a later run", dir_.path() + "/other/Rain.WAV",
       [&](const std::string& f) { sysCopyFile(sRain, f, nullptr); }, true, sCopy},
      {"same name and size, other content", dir_.path() + "/moved/more/rain.wav",
       [&](const std::string& f) { audiotest::writeIndexWav(f, 4800, 2, 100000); }, false, gsEncFilesFolder + "rain_2.wav"},
      {"same content, other name", dir_.path() + "/moved/storm.wav",
       [&](const std::string& f) { sysCopyFile(sRain, f, nullptr); }, false, gsEncFilesFolder + "storm.wav"},
  };
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.sStep);
    c.make(c.sFile);
    ASSERT_EQ(sysFileSize(c.sFile), sysFileSize(sRain));
    if (c.bLaterRun) {
      grSMS.bIndexLoaded = false;
      gnEncFiles = 0;
    }
    EXPECT_EQ(getPlayableFile(c.sFile, false), c.sCopy);
    EXPECT_EQ(getPlayableFile(c.sFile, false), c.sCopy) << "asked again";
  }
  EXPECT_EQ(sysFileModifiedSeconds(sCopy), 1000000000) << "the first copy was not made again";
  EXPECT_EQ(audiotest::readWav(gsEncFilesFolder + "rain_2.wav").frames(), 4800);
  EXPECT_NE(sysMD5File(gsEncFilesFolder + "rain_2.wav"), sysMD5File(sCopy));

  // The first source changed in place (dated apart, as a later edit is),
  // then back: the changed content is converted anew, the content it had
  // before finds its first copy again.
  audiotest::writeIndexWav(sRain, 4800, 2, 200000);
  const utimbuf later{1100000000, 1100000000};
  ASSERT_EQ(::utime(sRain.c_str(), &later), 0);
  EXPECT_EQ(getPlayableFile(sRain, false), gsEncFilesFolder + "rain_3.wav");
  sysDeleteFile(sRain);
  ASSERT_EQ(sysCopyFile(dir_.path() + "/moved/rain.wav", sRain, nullptr), 0);
  const utimbuf latest{1200000000, 1200000000};
  ASSERT_EQ(::utime(sRain.c_str(), &latest), 0);
  EXPECT_EQ(getPlayableFile(sRain, false), sCopy);
}

// Two files whose names differ in letter case only are two files here,
// even with the same size and time: each is heard from its own copy.
TEST_F(SMSEncFiles, FilesNamedAlikeButForLetterCaseGetCopiesOfTheirOwn) {
  const std::string sLower = src_ + "take.wav", sUpper = src_ + "Take.wav";
  audiotest::writeIndexWav(sLower, 4800, 2);
  audiotest::writeIndexWav(sUpper, 4800, 2, 100000);
  const utimbuf same{1000000000, 1000000000};
  ASSERT_EQ(::utime(sLower.c_str(), &same), 0);
  ASSERT_EQ(::utime(sUpper.c_str(), &same), 0);
  ASSERT_EQ(sysFileSize(sLower), sysFileSize(sUpper));
  const std::string sLowerCopy = getPlayableFile(sLower, false);
  ASSERT_EQ(sLowerCopy, gsEncFilesFolder + "take.wav");
  const std::string sUpperCopy = getPlayableFile(sUpper, false);
  EXPECT_EQ(sUpperCopy, gsEncFilesFolder + "Take.wav");
  ASSERT_FALSE(sUpperCopy.empty());
  EXPECT_NE(sysMD5File(sUpperCopy), sysMD5File(sLowerCopy)) << "the other file's sound";
  // Each is found again by its own path.
  EXPECT_EQ(getPlayableFile(sLower, false), sLowerCopy);
  EXPECT_EQ(getPlayableFile(sUpper, false), sUpperCopy);
}

TEST_F(SMSEncFiles, CopiesOwnEngineAndFailures) {
  const std::string sWav = src_ + "tone.wav";
  audiotest::writePcm16Wav(sWav, std::vector<int16_t>(2000, 1000), 1);
  const std::string sCopy = getPlayableFile(sWav, true);
  EXPECT_EQ(sCopy, gsEncFilesFolder + "tone.wav");
  EXPECT_EQ(sysMD5File(sCopy), sysMD5File(sWav));
  EXPECT_TRUE(filesAreIdentical(sCopy, sWav));
  EXPECT_FALSE(filesAreIdentical(sCopy, src_));
  EXPECT_FALSE(filesAreIdentical(sCopy, src_ + "missing.wav"));
  // Not a sound file: no copy, no message.
  jixtest::writeFile(src_ + "notes.txt", "not a sound at all");
  EXPECT_EQ(getPlayableFile(src_ + "notes.txt", false), "");
  EXPECT_FALSE(sysFileExists(gsEncFilesFolder + "notes.wav"));
  gnCurrAudioDriver = JIX_DRV_BASS_DS;
  EXPECT_EQ(getPlayableFile(src_ + "notes.txt", false), src_ + "notes.txt");
}

// A disk that fills while a file is converted (here a limit on the size of
// the files this process writes, which fails a write as a full disk does):
// no copy cut short is served or kept, and a later request makes it whole.
TEST_F(SMSEncFiles, ACopyTheDiskCouldNotTakeWholeIsNeitherServedNorKept) {
  const std::string sRain = src_ + "rain.wav";
  audiotest::writeIndexWav(sRain, 4800, 2);  // converted: 19200 bytes of samples
  std::string sCopy;
  {
    const jixtest::FileSizeLimit full(8192);
    sCopy = getPlayableFile(sRain, false);
  }
  EXPECT_EQ(sCopy, "");
  EXPECT_FALSE(sysPathExists(gsEncFilesFolder + "rain.wav")) << "no copy cut short is left";
  EXPECT_EQ(index().find("rain.wav"), std::string::npos) << index();

  const std::string sWhole = getPlayableFile(sRain, false);
  ASSERT_EQ(sWhole, gsEncFilesFolder + "rain.wav");
  EXPECT_EQ(audiotest::readWav(sWhole).frames(), 4800);
}

// Alike means the same size and the same content; a missing file or a
// folder is like nothing.
TEST_F(SMSEncFiles, FilesAreIdenticalOnlyBySizeAndContent) {
  jixtest::writeFile(src_ + "a.txt", "the same words");
  jixtest::writeFile(src_ + "b.txt", "the same words");
  jixtest::writeFile(src_ + "c.txt", "the same wordz");
  jixtest::writeFile(src_ + "d.txt", "the same words!");
  jixtest::writeFile(src_ + "e1.txt", "");
  jixtest::writeFile(src_ + "e2.txt", "");
  ASSERT_TRUE(sysCreateFolder(src_ + "folder"));
  const struct {
    const char *s1, *s2;
    bool bIdentical;
  } kCases[] = {
      {"a.txt", "b.txt", true},         {"a.txt", "a.txt", true},     {"e1.txt", "e2.txt", true},
      {"a.txt", "c.txt", false},        {"a.txt", "d.txt", false},    {"a.txt", "missing.txt", false},
      {"missing.txt", "gone.txt", false}, {"folder", "folder", false}, {"e1.txt", "folder", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.s1) + " " + c.s2);
    EXPECT_EQ(filesAreIdentical(src_ + c.s1, src_ + c.s2), c.bIdentical);
    EXPECT_EQ(filesAreIdentical(src_ + c.s2, src_ + c.s1), c.bIdentical);
  }
}

TEST_F(SMSEncFiles, ADamagedIndexIsReportedAndReplaced) {
  jixtest::BoxLog boxes;
  jixtest::writeFile(gsEncFilesFolder + "jix_encfilesindex.jixe", "<EncFiles><EncFile><SourceFile>x");
  const std::string sRain = src_ + "rain.wav";
  audiotest::writeIndexWav(sRain, 480, 2);
  EXPECT_EQ(getPlayableFile(sRain, false), gsEncFilesFolder + "rain.wav");
  const std::string sBoxes = boxes.text();
  EXPECT_NE(sBoxes.find("Error in the XML file jix_encfilesindex.jixe:"), std::string::npos) << sBoxes;
  EXPECT_NE(sBoxes.find("Line: 1"), std::string::npos) << sBoxes;
  EXPECT_NE(index().find("<EncodedFile>rain.wav</EncodedFile>"), std::string::npos) << index();
}

// The index names each copy by its file name in the copies' folder: an
// entry that names anything else (a path leading out of the folder, the
// folder itself) names no copy, and the source gets a copy of its own there.
TEST_F(SMSEncFiles, AnIndexEntryNamingACopyOutsideTheFolderIsNotServed) {
  const std::string sRain = src_ + "rain.wav";
  audiotest::writeIndexWav(sRain, 480, 2);
  audiotest::writeIndexWav(dir_.path() + "/outside.wav", 480, 2);
  const time_t t = static_cast<time_t>(sysFileModifiedSeconds(sRain));
  tm parts{};
  localtime_r(&t, &parts);
  char sModified[64];
  std::strftime(sModified, sizeof sModified, "%Y-%m-%d %H:%M:%S", &parts);
  for (const char* sNamed : {"../outside.wav", "..", "."}) {
    SCOPED_TRACE(sNamed);
    std::remove((gsEncFilesFolder + "rain.wav").c_str());
    jixtest::writeFile(gsEncFilesFolder + "jix_encfilesindex.jixe",
                       "<EncFiles><EncFile><SourceFile>" + sRain + "</SourceFile><SourceModified>" + sModified +
                           "</SourceModified><SourceSize>" + std::to_string(sysFileSize(sRain)) +
                           "</SourceSize><EncodedFile>" + sNamed + "</EncodedFile></EncFile></EncFiles>");
    grSMS.bIndexLoaded = false;
    gnEncFiles = 0;
    EXPECT_EQ(getPlayableFile(sRain, false), gsEncFilesFolder + "rain.wav");
    EXPECT_EQ(index().find(std::string("<EncodedFile>") + sNamed), std::string::npos) << index();
  }
}

// The index read back holds every field the run wrote, whatever the paths
// hold: markup characters, spaces at either end, non-ASCII letters, a size
// past 4 GB and the fingerprint; a dropped entry is not written.
TEST_F(SMSEncFiles, TheIndexReadsBackEveryFieldItWrote) {
  const struct { std::string sSource, sModified; int64_t qSize; std::string sCopy, sMD5; } kEntries[] = {
      {src_ + "a & b <c> \"d\" 'e'.mp3", "2024-02-29 23:59:58", 5000000000LL, "a & b <c>.wav",
       "0123456789abcdef0123456789abcdef"},
      {src_ + " Bühne 1 .flac", "1999-12-31 00:00:01", 1, " Bühne 1 .wav", ""},
  };
  gaEncFile.assign(3, tyEncFile{});
  gnEncFiles = 3;
  for (size_t i = 0; i < 2; ++i) {
    gaEncFile[i].sSourceFile = kEntries[i].sSource;
    gaEncFile[i].sSourceModified = kEntries[i].sModified;
    gaEncFile[i].qSourceSize = kEntries[i].qSize;
    gaEncFile[i].sEncodedFile = gsEncFilesFolder + kEntries[i].sCopy;
    gaEncFile[i].sSourceMD5 = kEntries[i].sMD5;
  }
  gaEncFile[2].sSourceFile = src_ + "dropped.mp3";
  saveXMLEncFilesIndex();
  gaEncFile.clear();
  gnEncFiles = 0;
  readXMLEncFilesIndex();
  ASSERT_EQ(gnEncFiles, 2) << index();
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kEntries[i].sSource);
    EXPECT_EQ(gaEncFile[i].sSourceFile, kEntries[i].sSource);
    EXPECT_EQ(gaEncFile[i].sSourceModified, kEntries[i].sModified);
    EXPECT_EQ(gaEncFile[i].qSourceSize, kEntries[i].qSize);
    EXPECT_EQ(gaEncFile[i].sEncodedFile, gsEncFilesFolder + kEntries[i].sCopy);
    EXPECT_EQ(gaEncFile[i].sSourceMD5, kEntries[i].sMD5);
  }
}

}  // namespace
