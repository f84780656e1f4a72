#include <gtest/gtest.h>

#include <map>

#include "TempHome.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "audio/BassChanInfo.h"
#include "startup/Defaults.h"

namespace {

class FileInfo : public ::testing::Test {
protected:
  void SetUp() override {
    setIndependantDefaults();
    setDefaultsForFile();
    // Each counter holds the last record in use, so the first record a test adds is number 1.
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
    gfnGetInfoAboutFile = [this](const std::string& path) {
      ++analysed[path];
      // A failed analysis returns 0 and leaves grInfoAboutFile as it was.
      if (path.find("bad") != std::string::npos) return 0;
      tyInfoAboutFile& info = grInfoAboutFile;
      info.nFileDuration = 12345;
      info.nFileChannels = 2;
      info.qFileBytes = 999;
      info.sFileType = "WAV";
      // No title, so that the name of the file has to serve as one.
      info.sFileTitle = "";
      return 1;
    };
  }
  void TearDown() override {
    // The analyser holds a pointer to this fixture, which is gone after the test, so it must not
    // stay installed.
    gfnGetInfoAboutFile = nullptr;
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  }
  std::string file(const std::string& name) {
    const std::string p = home.path() + "/" + name;
    jixtest::writeFile(p, "RIFF");
    return p;
  }
  int addItem(const std::string& path, int format = 1) {
    const int k = ++gnLastAud;
    aAud.ensureSize(k + 2);
    aAud[k] = grAudDefForFile;
    aAud[k].sFileName = path;
    aAud[k].sStoredFileName = path;
    aAud[k].nFileFormat = format;
    return k;
  }
  // The single channel and the title "Cached" differ from what the analyser reports, so a test can
  // tell stored facts from facts found again.
  int addEntry(const std::string& path, int duration) {
    const int e = ++gnLastFileData;
    aFileData.ensureSize(e + 2);
    aFileData[e] = grFileDataDef;
    aFileData[e].sFullFileName = path;
    aFileData[e].nFileDuration = duration;
    aFileData[e].nFileChannels = 1;
    aFileData[e].sFileTitle = "Cached";
    return e;
  }

  jixtest::TempHome home;
  // Reading with [] adds a zero count for a path not yet there, so a check that a file was not
  // analysed uses count or size.
  std::map<std::string, int> analysed;
};

}  // namespace

TEST_F(FileInfo, CachedEntriesLinkEveryItemOfTheirFileWithoutOpeningIt) {
  const std::string a = file("a.wav");
  const int e = addEntry(a, 5000);
  const int k1 = addItem(a);
  const int k2 = addItem(a);
  const int other = addItem(file("A.WAV"));  // differs only in case
  // Now the name differs from that of the entry only in the case of one letter, and the item must
  // stay unlinked.
  aAud[other].sFileName = home.path() + "/A.wav";
  propagateFileInfo();
  EXPECT_EQ(analysed.count(a), 0u);
  for (int k : {k1, k2}) {
    EXPECT_EQ(aAud[k].nFileDataPtr, e);
    EXPECT_EQ(aAud[k].nFileDuration, 5000);
    EXPECT_EQ(aAud[k].nFileChannels, 1);
    EXPECT_EQ(aAud[k].sFileTitle, "Cached");
    EXPECT_TRUE(aAud[k].bFileInfoKnown);
  }
  EXPECT_EQ(aAud[other].nFileDataPtr, -1);
}

TEST_F(FileInfo, UnanalysedEntryIsAnalysedOnceAndFailuresAreRetried) {
  const std::string a = file("changed.wav");
  // An entry whose duration is still the default counts as not analysed.
  const int e = addEntry(a, grFileDataDef.nFileDuration);
  addItem(a);
  addItem(a);
  const std::string bad = file("bad.wav");
  // No item uses this file; its entry is analysed all the same.
  const int eb = addEntry(bad, grFileDataDef.nFileDuration);
  propagateFileInfo();
  EXPECT_EQ(analysed[a], 1);
  EXPECT_EQ(aFileData[e].nFileDuration, 12345);
  EXPECT_EQ(aAud[1].nFileDuration, 12345);
  EXPECT_EQ(aAud[2].nFileDuration, 12345);
  EXPECT_EQ(aFileData[eb].nFileDuration, grFileDataDef.nFileDuration);
  // The first file now has a duration and is left alone, while the failed one still has the
  // default and is tried again, which makes its count 2.
  propagateFileInfo();
  EXPECT_EQ(analysed[a], 1);
  EXPECT_EQ(analysed[bad], 2);
}

// The reader empties the facts of a file changed since the save; analysed
// again, its entry and every item of it show the file's type once more.
TEST_F(FileInfo, AChangedFilesEntryTakesTheTypeFoundAgain) {
  const std::string a = file("replaced.wav");
  const int e = addEntry(a, grFileDataDef.nFileDuration);
  aFileData[e].sFileType = grFileDataDef.sFileType;
  const int k1 = addItem(a);
  const int k2 = addItem(a);
  propagateFileInfo();
  EXPECT_EQ(aFileData[e].sFileType, "WAV");
  for (int k : {k1, k2}) EXPECT_EQ(aAud[k].sFileType, "WAV") << k;
}

TEST_F(FileInfo, NewItemsGetAnEntryThatTheNextRunLinks) {
  const std::string a = file("new.wav");
  const int k = addItem(a);
  const int place = addItem("");
  aAud[place].bAudPlaceHolder = true;
  const int gone = addItem(home.path() + "/gone.wav");
  const int video = addItem(file("clip.mp4"), 3);
  propagateFileInfo();
  ASSERT_EQ(gnLastFileData, 1);
  EXPECT_EQ(aFileData[1].sFullFileName, a);
  EXPECT_EQ(aFileData[1].nFileDuration, 12345);
  EXPECT_EQ(aFileData[1].sFileTitle, "new");  // the name when the file has no title
  // The size is that of the file on disk, the four bytes of "RIFF", not the 999 the analyser
  // reports.
  EXPECT_EQ(aFileData[1].qFileSize, 4);
  EXPECT_EQ(aFileData[1].sFileModified.size(), 19u);
  // The item has its facts after the first run, but no link until the next.
  EXPECT_EQ(aAud[k].nFileDataPtr, -1);
  EXPECT_EQ(aAud[k].nFileDuration, 12345);
  EXPECT_EQ(aAud[video].sFileType, "MP4");
  EXPECT_EQ(aAud[place].nFileDataPtr, -1);
  EXPECT_EQ(aAud[gone].nFileDataPtr, -1);
  // Only the new sound reached the analyser: the placeholder, the missing file and the video did
  // not.
  EXPECT_EQ(analysed.size(), 1u);
  propagateFileInfo();
  EXPECT_EQ(gnLastFileData, 1);  // videos never get an entry
  EXPECT_EQ(aAud[k].nFileDataPtr, 1);
  EXPECT_EQ(analysed[a], 1);
}

// A file used by several items that have no entry yet is described once,
// a picture as a sound: the file information a save writes lists it once.
TEST_F(FileInfo, ItemsOfOneFileWithoutAnEntryAddOneEntryForIt) {
  struct tyCase {
    const char* sName;
    int nFormat;
  };
  for (const tyCase& c : {tyCase{"two.wav", 1}, tyCase{"two.png", 4}}) {
    SCOPED_TRACE(c.sName);
    // Starting again from record 1 keeps the items of the first case out of the second.
    gnLastAud = gnLastFileData = 0;
    const std::string p = file(c.sName);
    const int k1 = addItem(p, c.nFormat), k2 = addItem(p, c.nFormat);
    propagateFileInfo();
    ASSERT_EQ(gnLastFileData, 1);
    EXPECT_EQ(aFileData[1].sFullFileName, p);
    EXPECT_EQ(aAud[k2].sFileType, aAud[k1].sFileType);
    // Two empty types would be equal as well, so the type must also be there.
    EXPECT_FALSE(aAud[k1].sFileType.empty());
    propagateFileInfo();
    EXPECT_EQ(gnLastFileData, 1);
    EXPECT_EQ(aAud[k1].nFileDataPtr, 1);
    EXPECT_EQ(aAud[k2].nFileDataPtr, 1);
  }
}
