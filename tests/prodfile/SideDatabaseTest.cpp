#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "BoxLog.h"
#include "TempHome.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "editor/EditorShared.h"
#include "startup/Globals.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace fs = std::filesystem;

namespace {

class SideDb : public ::testing::Test {
protected:
  void SetUp() override {
    closeTempDatabase();
    grTempDatabase = tyTempDatabase{};
    gsProdDatabaseFile.clear();
    gnCueFileVersion = 110503;
    grGraphBlob = tyGraphBlobBuffer{};
    gfnSQLLog = [this](const std::string&, const std::string& t) { log.push_back(t); };
    gsAppDataPath = home.config() + "/Orvane/";
    fs::create_directories(gsAppDataPath);
    folder = home.path() + "/Show/";
    fs::create_directories(folder);
    gsCueFile = folder + "Show.jix11";
    jixtest::writeFile(gsCueFile, "<?xml?>\r\n<Production>\r\n</Production>\r\n");
    audio = folder + "it's a.wav";
    jixtest::writeFile(audio, std::string(1000, 'a'));
    aFileData.ensureSize(4);
    aAud.ensureSize(4);
    aFileData[1] = tyFileData{};
    aFileData[1].sFullFileName = audio;
    aFileData[1].nFileDuration = 10000;
    gnLastFileData = 1;
    aAud[1] = tyAud{};
    aAud[1].sFileName = audio;
    aAud[1].nFileDataPtr = 1;
    aAud[1].nAbsStartAt = 0;
    aAud[1].nAbsEndAt = 9999;
    aAud[2] = tyAud{};
    aAud[2].sFileName = audio;
    aAud[2].nFileDataPtr = 1;
    aAud[2].nAbsStartAt = 1;
    aAud[2].nAbsEndAt = 5000;
    gnLastAud = 2;
    gnLastCue = 0;
    gsDevMapsPath = home.path() + "/DevMaps/";
    fs::create_directories(gsDevMapsPath);
    // No reason to save is left from an earlier test.
    gbNewDevMapFile = gbImageDataChanged = gbGraphDataChanged = false;
    gbFilesRelocated = gbRecoveredUnsaved = gbCuesImported = gbSettingsChanged = false;
  }
  void TearDown() override {
    closeTempDatabase();
    gfnSQLLog = nullptr;
    gnLastFileData = gnLastAud = 0;
    gsAppDataPath.clear();
  }
  // Cue 1 of the production, one image sub-cue holding item 1 alone.
  void makeItemOneAnImageCue() {
    aCue.ensureSize(3);
    aSub.ensureSize(3);
    aCue[1] = tyCue{};
    aCue[1].bSubTypeA = true;
    aCue[1].nFirstSubIndex = 1;
    aSub[1] = tySub{};
    aSub[1].sSubType = "A";
    aSub[1].nFirstAudIndex = 1;
    aSub[1].nNextSubIndex = -1;
    aAud[1].nNextAudIndex = -1;
    gnLastCue = 1;
  }
  int64_t count(int dbNo, const std::string& sql) { return databaseByNo(dbNo)->queryInt(sql); }
  int64_t prodCount(const std::string& table) {
    jixdb::Database db;
    EXPECT_TRUE(db.open(prodDatabasePath(gsCueFile), false));
    return db.queryInt("SELECT COUNT(*) FROM " + table, {}, -1);
  }

  jixtest::TempHome home;
  std::string folder, audio;
  std::vector<std::string> log;
  const jixdb::Blob slices = {10, 246, 20, 236};
};

}  // namespace

TEST_F(SideDb, TempDatabaseIsCreatedOnceAndEmptiedAtStart) {
  ASSERT_TRUE(createTempDatabase());
  const std::string path = grTempDatabase.sFileName;
  EXPECT_EQ(path, gsAppDataPath + "jix11tempdb.jixdb");
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData"), 1);
  EXPECT_TRUE(createTempDatabase());  // second call: untouched
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData"), 1);
  closeTempDatabase();
  EXPECT_TRUE(fs::exists(path));
  ASSERT_TRUE(createTempDatabase());  // next run: the stale file is emptied
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData"), 0);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM ImageData"), 0);
}

TEST_F(SideDb, StatementLogNamesDatabaseAndChanges) {
  ASSERT_TRUE(createTempDatabase());
  log.clear();
  EXPECT_EQ(doDatabaseUpdate(grTempDatabase.nDatabaseNo, "DELETE FROM FileData"), 1);
  EXPECT_TRUE(log.empty());  // nothing changed: no line
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("(T)  [1 changes] sSQLRequest=INSERT INTO FileData", 0), 0u) << log[0];
  EXPECT_EQ(doDatabaseUpdate(grTempDatabase.nDatabaseNo, "INSERT INTO Nope VALUES(1)"), 0);
  EXPECT_NE(log.back().find("; failed: no such table: Nope"), std::string::npos) << log.back();
  EXPECT_EQ(doDatabaseUpdate(12345, "DELETE FROM FileData"), 0);
}

TEST_F(SideDb, SaveCopiesUsedGraphsAndReopenReadsThemBack) {
  ASSERT_TRUE(createTempDatabase());
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);  // whole file
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 1, 5000);  // item 2's view
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 7, 8);     // a view no item uses
  // Replacing a row with the same key keeps one row.
  saveGraphDataToTempDatabase(1, slices, 0.25f, 2, 1, 0, 9999);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData"), 3);
  EXPECT_TRUE(grTempDatabase.bChanged);
  aFileData[1].bWanted = true;
  createProdDatabase();
  EXPECT_FALSE(grTempDatabase.bChanged);
  EXPECT_FALSE(aFileData[1].bWanted);
  EXPECT_EQ(prodCount("FileData"), 2);
  EXPECT_EQ(prodCount("ProgSldrs"), 0);

  // Next run: the production's rows come back and answer the graph.
  closeTempDatabase();
  grTempDatabase = tyTempDatabase{};
  ASSERT_TRUE(createTempDatabase());
  gnGraphWidth = 2;
  gnGraphChannels = 1;
  aFileData[1].fNormalizeFactor = 0;
  aFileData[1].nPeakAndMinDataPopulateState = 5;
  ASSERT_TRUE(readFileBlob(1));
  EXPECT_TRUE(grTempDatabase.bLoadedFromProd);
  EXPECT_EQ(aFileData[1].nPeakAndMinDataPopulateState, 0);
  EXPECT_EQ(grGraphBlob.aBlob, slices);
  EXPECT_FLOAT_EQ(aFileData[1].fNormalizeFactor, 0.25f);
  EXPECT_TRUE(readFileBlob(-1));
  gnGraphWidth = 3;
  EXPECT_FALSE(readFileBlob(1));  // no graph of that width
}

TEST_F(SideDb, ReadFileBlobUsesItsBufferUnlessReloadOrUnknownFactor) {
  ASSERT_TRUE(createTempDatabase());
  grTempDatabase.bLoadedFromProd = true;
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  gnGraphWidth = 2;
  gnGraphChannels = 1;
  ASSERT_TRUE(readFileBlob(1));
  // The row goes away; a matching key with a known factor is answered from
  // the buffer, a reload mark or an unknown factor queries (and misses).
  databaseByNo(grTempDatabase.nDatabaseNo)->exec("DELETE FROM FileData");
  EXPECT_TRUE(readFileBlob(1));
  aFileData[1].bGraphReloadReqd = true;
  EXPECT_FALSE(readFileBlob(1));
  EXPECT_FALSE(aFileData[1].bGraphReloadReqd);
  aFileData[2] = aFileData[1];
  aFileData[2].fNormalizeFactor = 0;
  EXPECT_FALSE(readFileBlob(2));
}

TEST_F(SideDb, PlaceholdersAndEmptyNamesGetNoRows) {
  ASSERT_TRUE(createTempDatabase());
  grTempDatabase.bLoadedFromProd = true;
  aFileData[2] = tyFileData{};
  aFileData[2].sFullFileName = "[Place Holder]";
  aFileData[3] = tyFileData{};
  saveGraphDataToTempDatabase(2, slices, 1, 2, 1, 0, 1);
  saveGraphDataToTempDatabase(3, slices, 1, 2, 1, 0, 1);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData"), 0);
  aAud[3] = tyAud{};
  aAud[3].bAudPlaceHolder = true;
  aAud[3].sFileName = audio;
  grSliderSeam.audPtr = [](int s) { return s; };
  saveProgSldrGraphToTempDatabase(3, slices, 1, 100, 1);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM ProgSldrs"), 0);
  grSliderSeam = tySliderSeam{};
}

TEST_F(SideDb, SliderGraphsReplaceOtherWidthsAndCopyForDrawnSliders) {
  ASSERT_TRUE(createTempDatabase());
  grTempDatabase.bLoadedFromProd = true;
  aAud[1].nAbsMin = 0;
  aAud[1].nAbsMax = 9999;
  aAud[1].nFileChannels = 2;
  std::vector<bool> drawn = {false, true, true};
  grSliderSeam.lastSlider = [] { return 2; };
  grSliderSeam.graphDrawn = [&](int s) { return bool(drawn[s]); };
  grSliderSeam.clearGraphDrawn = [&](int s) { drawn[s] = false; };
  grSliderSeam.audPtr = [](int s) { return s == 1 ? 1 : -1; };
  saveProgSldrGraphToTempDatabase(1, slices, 1, 100, 2);
  saveProgSldrGraphToTempDatabase(1, slices, 1, 200, 2);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM ProgSldrs"), 1);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT GraphWidth FROM ProgSldrs"), 200);
  createProdDatabase();
  EXPECT_EQ(prodCount("ProgSldrs"), 1);
  EXPECT_FALSE(drawn[1]);
  EXPECT_TRUE(drawn[2]);  // not bound to an item: skipped, mark kept
  grSliderSeam = tySliderSeam{};
}

// A file of more than two channels draws a two-channel slider graph: its row
// is kept under the two channels the graph code looks it up by, and a later
// graph of those channels replaces it rather than standing beside it.
TEST_F(SideDb, ASliderGraphOfAManyChannelFileIsKeptUnderTheChannelsItDraws) {
  ASSERT_TRUE(createTempDatabase());
  grTempDatabase.bLoadedFromProd = true;
  aAud[1].nAbsMin = 0;
  aAud[1].nAbsMax = 9999;
  aAud[1].nFileChannels = 6;
  grSliderSeam.audPtr = [](int) { return 1; };
  saveProgSldrGraphToTempDatabase(0, slices, 1, 100, 2);
  saveProgSldrGraphToTempDatabase(0, slices, 1, 200, 2);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM ProgSldrs"), 1);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT GraphChannels FROM ProgSldrs"), 2);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT GraphWidth FROM ProgSldrs"), 200);
  grSliderSeam = tySliderSeam{};
}

TEST_F(SideDb, TableDefinitionsVersionsAndDuplicatesDecideTheCopy) {
  ASSERT_TRUE(createTempDatabase());
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  aFileData[1].bWanted = true;
  createProdDatabase();
  const std::string prodPath = prodDatabasePath(gsCueFile);
  auto tempRows = [&] {
    return count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData");
  };
  auto reload = [&] {
    databaseByNo(grTempDatabase.nDatabaseNo)->exec("DELETE FROM FileData");
    grTempDatabase.bLoadedFromProd = false;
    loadTempDatabaseFromProdDatabase();
  };
  reload();
  EXPECT_EQ(tempRows(), 1);
  gnCueFileVersion = 110302;  // never copied in
  reload();
  EXPECT_EQ(tempRows(), 0);
  gnCueFileVersion = 110303;  // copied while the file is small
  reload();
  EXPECT_EQ(tempRows(), 1);
  gnCueFileVersion = 110503;
  {
    // A definition that differs by one character is not copied.
    jixdb::Database p;
    ASSERT_TRUE(p.open(prodPath));
    ASSERT_TRUE(p.exec("DROP TABLE FileData"));
    ASSERT_TRUE(p.exec("CREATE TABLE FileData(FileName TEXT NOT NULL, FileModified TEXT, FileSize "
                       "INT, GraphWidth INT, GraphChannels INT, MaxPeak INT, NormalizeFactorInt "
                       "INT, FileBlob BLOB, FileBlobSize INT, ViewStart INT, ViewEnd INT)"));
    ASSERT_TRUE(p.exec("INSERT INTO FileData (FileName, GraphWidth, GraphChannels, ViewStart, "
                       "ViewEnd) VALUES ('x', 1, 1, 0, 1), ('x', 1, 1, 0, 1), ('x', 1, 1, 0, 2)"));
  }
  databaseByNo(grTempDatabase.nDatabaseNo)->exec("DELETE FROM FileData");
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  grTempDatabase.bLoadedFromProd = false;
  loadTempDatabaseFromProdDatabase();
  EXPECT_EQ(tempRows(), 1);  // kept its own row
  gnProdDatabaseNo = openDatabaseNo(prodPath);
  EXPECT_TRUE(checkForDuplicateFileDataEntries(gnProdDatabaseNo));
  databaseByNo(gnProdDatabaseNo)->exec("DELETE FROM FileData WHERE rowid = 1");
  EXPECT_FALSE(checkForDuplicateFileDataEntries(gnProdDatabaseNo));  // ViewEnd differs
  closeDatabaseNo(gnProdDatabaseNo);
  gnProdDatabaseNo = 0;
}

TEST_F(SideDb, CorruptProductionDatabaseIsReportedAndReplaced) {
  ASSERT_TRUE(createTempDatabase());
  const std::string prodPath = prodDatabasePath(gsCueFile);
  jixtest::writeFile(prodPath, std::string(8192, '\x5a'));
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);  // triggers the load
  EXPECT_TRUE(grTempDatabase.bLoadedFromProd);
  EXPECT_TRUE(grTempDatabase.bChanged);
  bool reported = false;
  for (const auto& l : log) reported = reported || l.find("unreadable or corrupt") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData"), 1);
  aFileData[1].bWanted = true;
  createProdDatabase();
  EXPECT_EQ(prodCount("FileData"), 1);  // a sound file in its place
}

// The side database is a cache: one that is not a sound database of the
// program's columns is found when its production opens, kept beside as
// ".corrupt", built afresh, and the user is told once.
TEST_F(SideDb, AnUnusableSideDatabaseIsKeptAsideRebuiltAndReportedOnce) {
  const std::string prodPath = prodDatabasePath(gsCueFile);
  jixtest::BoxLog boxLog;
  auto makeDb = [&](std::initializer_list<const char*> statements) {
    jixdb::Database db;
    ASSERT_TRUE(db.open(prodPath));
    for (const char* sql : statements) ASSERT_TRUE(db.exec(sql)) << sql;
  };
  struct {
    const char* what;
    std::function<void()> make;
    bool sound;
  } const cases[] = {
      {"random bytes", [&] { jixtest::writeFile(prodPath, std::string("\x13\x9c\xfe\x00\x41", 5) + std::string(5000, '\x5a')); }, false},
      {"the right table names with the wrong columns",
       [&] { makeDb({"CREATE TABLE FileData(Name TEXT, Blob BLOB)", "CREATE TABLE ProgSldrs(x)", "CREATE TABLE ImageData(y)"}); },
       false},
      {"one table with a column missing",
       [&] {
         makeDb({"CREATE TABLE ImageData(FileName TEXT NOT NULL, FileModified TEXT, FileSize INT, Width INT, "
                 "Height INT, SizeEtc TEXT, FilePos INT, ImageBlob BLOB)"});
       },
       false},
      {"the program's own", [&] { createProdDatabase(); }, true},
      {"the program's columns under another definition",
       [&] {
         makeDb({"CREATE TABLE FileData(FileName TEXT NOT NULL, FileModified TEXT, FileSize INT, GraphWidth INT, "
                 "GraphChannels INT, MaxPeak INT, NormalizeFactorInt INT, FileBlob BLOB, FileBlobSize INT, "
                 "ViewStart INT, ViewEnd INT)"});
       },
       true},
      {"an empty file (an empty database)", [&] { jixtest::writeFile(prodPath, ""); }, true},
  };
  ASSERT_TRUE(createTempDatabase());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& f : fs::directory_iterator(folder))
      if (f.path().string().rfind(prodPath, 0) == 0) fs::remove(f.path());
    boxLog.take();
    c.make();
    const std::string before = jixtest::readFile(prodPath);
    EXPECT_EQ(checkProdDatabase(), c.sound);
    if (c.sound) {
      EXPECT_EQ(boxLog.text(), "");
      EXPECT_EQ(jixtest::readFile(prodPath), before) << "left as it is";
      EXPECT_FALSE(fs::exists(prodPath + ".corrupt"));
      continue;
    }
    EXPECT_EQ(jixtest::readFile(prodPath + ".corrupt"), before) << "kept beside, unchanged";
    const std::vector<std::string> messages = boxLog.texts();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The side database \"Show.jixdb\" could not be used and has been kept as "
                           "\"Show.jixdb.corrupt\"; a new one has been made, and its waveforms and images "
                           "will be drawn again.");
    for (const char* table : {"FileData", "ProgSldrs", "ImageData"}) EXPECT_EQ(prodCount(table), 0) << table;
    EXPECT_TRUE(checkProdDatabase()) << "the new one is sound";
    EXPECT_EQ(boxLog.texts().size(), 1u) << "said once";
  }
}

TEST_F(SideDb, NoProductionDatabaseForAProductionNeverSaved) {
  ASSERT_TRUE(createTempDatabase());
  fs::remove(gsCueFile);
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  createProdDatabase();
  EXPECT_FALSE(fs::exists(prodDatabasePath(gsCueFile)));
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM FileData"), 1);
}

TEST_F(SideDb, ImagesAreStoredOnceReadBackAndOnlyUsedOnesCarriedOver) {
  ASSERT_TRUE(createTempDatabase());
  grTempDatabase.bLoadedFromProd = true;
  int encodes = 0, nextImage = 100;
  grImageSeam.imageExists = [](int no) { return no > 0; };
  grImageSeam.imageSize = [](int, int& w, int& h) { w = 64; h = 36; };
  grImageSeam.encodeJpeg = [&](int) { ++encodes; return jixdb::Blob{0xFF, 0xD8, 0xFF, 0xD9}; };
  grImageSeam.decodeJpeg = [&](const jixdb::Blob& b) { return b.size() == 4 ? ++nextImage : 0; };
  grImageSeam.freeImage = [](int) {};
  aAud[1].nAspectRatioType = 6;
  aAud[1].nAspectRatioHVal = 120;
  aAud[1].nSize = -20;
  // No Start At given, as for most items: the picture is of the file's start.
  aAud[1].nStartAt = JIX_TIME_NOT_SET;
  EXPECT_EQ(buildSizeEtc(1), "20|0|0|Custom:120");  // the size as the file holds it
  EXPECT_EQ(buildSizeEtc(-1), "");
  saveImageDataToTempDatabase(1, 7, 0);
  EXPECT_TRUE(gbImageDataChanged);
  gbImageDataChanged = false;
  saveImageDataToTempDatabase(1, 7, 0);  // identical row: nothing happens
  EXPECT_EQ(encodes, 1);
  EXPECT_FALSE(gbImageDataChanged);
  saveImageDataToTempDatabase(2, 7, 5);  // another item's view
  EXPECT_EQ(count(grTempDatabase.nDatabaseNo, "SELECT COUNT(*) FROM ImageData"), 2);

  EXPECT_TRUE(readImageFromTempDatabase(audio, 64, 36, "20|0|0|Custom:120", 0));
  EXPECT_EQ(grCachedImage.nImageNo, 101);
  EXPECT_TRUE(readImageFromTempDatabase(audio, 64, 36, "20|0|0|Custom:120", 0));
  EXPECT_EQ(grCachedImage.nImageNo, 101);  // answered from the cached image
  EXPECT_FALSE(readImageFromTempDatabase(audio, 65, 36, "20|0|0|Custom:120", 0));
  EXPECT_FALSE(readImageFromTempDatabase(folder + "gone.png", 64, 36, "", 0));

  // Only item 1 belongs to an image sub-cue of a cue: its image is kept.
  makeItemOneAnImageCue();
  createProdDatabase();
  EXPECT_EQ(prodCount("ImageData"), 1);
  grImageSeam = tyImageSeam{};
  grCachedImage = tyCachedImage{};
  gnLastCue = 0;
}

// Every column of the graph and picture rows goes into the production's side
// database as the run wrote it and comes back the same at the next opening:
// no column is left at its default, so a column lost or swapped on the way
// shows.
TEST_F(SideDb, EveryColumnOfTheCachedRowsComesBackAsStored) {
  ASSERT_TRUE(createTempDatabase());
  grTempDatabase.bLoadedFromProd = true;
  const jixdb::Blob twoChannels = {10, 246, 30, 226, 11, 245, 31, 225};
  saveGraphDataToTempDatabase(1, twoChannels, 1.2345f, 2, 2, 0, 9999);  // the whole file
  saveGraphDataToTempDatabase(1, twoChannels, 0.875f, 2, 2, 1, 5000);   // item 2's range
  grImageSeam.imageExists = [](int no) { return no > 0; };
  grImageSeam.imageSize = [](int, int& w, int& h) { w = 64; h = 36; };
  grImageSeam.encodeJpeg = [](int) { return jixdb::Blob{0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9}; };
  aAud[1].nSize = -20;
  aAud[1].nXPos = 30;
  aAud[1].nYPos = -40;
  aAud[1].nAspectRatioType = 6;
  aAud[1].nAspectRatioHVal = 120;
  aAud[1].nAbsStartAt = 1500;
  saveImageDataToTempDatabase(1, 7, 1500);
  makeItemOneAnImageCue();
  // Each row of a table, every column as text, blobs as their bytes.
  const auto rows = [](const std::string& table, const std::string& order) {
    std::vector<std::string> out;
    jixdb::Query q = databaseByNo(grTempDatabase.nDatabaseNo)->query("SELECT * FROM " + table + " ORDER BY " + order);
    while (q.step()) {
      std::string row;
      for (int c = 0; c < q.columnCount(); ++c) {
        if (q.columnIsNull(c)) row += "NULL";
        else if (c == 7)  // the blob of either table
          for (unsigned char x : q.columnBlob(c)) row += std::to_string(x) + ".";
        else row += q.columnText(c);
        row += "|";
      }
      out.push_back(row);
    }
    return out;
  };
  const std::vector<std::string> graphs = rows("FileData", "ViewStart"), pictures = rows("ImageData", "FilePos");
  ASSERT_EQ(graphs.size(), 2u);
  ASSERT_EQ(pictures.size(), 1u);
  std::string modified;
  int64_t size = 0;
  ASSERT_TRUE(fileModifiedAndSize(audio, modified, size));
  EXPECT_EQ(graphs[0], audio + "|" + modified + "|1000|2|2|127|1235|10.246.30.226.11.245.31.225.|8|0|9999|");
  EXPECT_EQ(graphs[1], audio + "|" + modified + "|1000|2|2|127|875|10.246.30.226.11.245.31.225.|8|1|5000|");
  EXPECT_EQ(pictures[0], audio + "|" + modified + "|1000|64|36|20|30|-40|Custom:120|1500|255.216.1.2.255.217.|6|");
  createProdDatabase();

  // The next run opens the production: its rows come back whole.
  closeTempDatabase();
  grTempDatabase = tyTempDatabase{};
  ASSERT_TRUE(createTempDatabase());
  loadTempDatabaseFromProdDatabase();
  ASSERT_TRUE(grTempDatabase.bLoadedFromProd);
  EXPECT_EQ(rows("FileData", "ViewStart"), graphs);
  EXPECT_EQ(rows("ImageData", "FilePos"), pictures);
  grImageSeam = tyImageSeam{};
  gnLastCue = 0;
}

// Leaving a production (opening another, a new one, closing down) keeps the
// cache it gathered in its side database, and only when the cache changed.
TEST_F(SideDb, LeavingTheProductionKeepsAChangedCache) {
  ASSERT_TRUE(createTempDatabase());
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  aFileData[1].bWanted = true;
  const std::string prodDb = prodDatabasePath(gsCueFile);
  EXPECT_EQ(checkDataChanged(0), 0);  // the caller did not ask for it
  EXPECT_FALSE(fs::exists(prodDb));
  EXPECT_EQ(checkDataChanged(1), 0);
  EXPECT_FALSE(grTempDatabase.bChanged);
  EXPECT_EQ(prodCount("FileData"), 1);
  fs::remove(prodDb);
  EXPECT_EQ(checkDataChanged(1), 0);  // nothing new since: not written again
  EXPECT_FALSE(fs::exists(prodDb));
}

// The graphs of the files the production's items use survive every rebuild
// of its side database, not only the one right after a save: a production
// left unchanged since it was opened, or since the last rebuild, keeps its
// cache. A file no item uses is still left behind.
TEST_F(SideDb, LeavingUnchangedKeepsTheGraphsOfUsedFiles) {
  ASSERT_TRUE(createTempDatabase());
  aFileData.ensureSize(4);
  aFileData[2] = tyFileData{};
  aFileData[2].sFullFileName = folder + "unused.wav";
  aFileData[2].nFileDuration = 3000;
  jixtest::writeFile(aFileData[2].sFullFileName, std::string(10, 'b'));
  gnLastFileData = 2;
  // Opened and played: graphs drawn, nothing saved.
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 1, 5000);  // item 2's view
  saveGraphDataToTempDatabase(2, slices, 0.5f, 2, 1, 0, 2999);
  EXPECT_EQ(checkDataChanged(1), 0);
  EXPECT_EQ(prodCount("FileData"), 2);

  // A save, and later a graph of another width before the production is left.
  aFileData[1].bWanted = true;
  createProdDatabase();
  EXPECT_EQ(prodCount("FileData"), 2);
  saveGraphDataToTempDatabase(1, slices, 0.5f, 3, 1, 0, 9999);
  EXPECT_EQ(checkDataChanged(1), 0);
  EXPECT_EQ(prodCount("FileData"), 3);
}

// Each production's cache comes from its own side database: opening one
// production after another reads the second's database, not the first's.
TEST_F(SideDb, TheNextProductionOpenedReadsItsOwnDatabase) {
  ASSERT_TRUE(createTempDatabase());
  const std::string first = gsCueFile;
  const std::string second = folder + "Other.jix11";
  jixtest::writeFile(second, "<?xml?>\r\n<Production>\r\n</Production>\r\n");
  const int tempDb = grTempDatabase.nDatabaseNo;
  // The second production's database holds a graph 2 slices wide, the
  // first's one 3 slices wide.
  gsCueFile = second;
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  aFileData[1].bWanted = true;
  createProdDatabase();
  gsCueFile = first;
  initProd();
  doDatabaseUpdate(tempDb, "DELETE FROM FileData");
  saveGraphDataToTempDatabase(1, {1, 2, 3, 4, 5, 6}, 0.5f, 3, 1, 0, 9999);
  aFileData[1].bWanted = true;
  createProdDatabase();

  gsCueFile = second;
  initProd();
  loadTempDatabaseFromProdDatabase();
  EXPECT_EQ(count(tempDb, "SELECT COUNT(*) FROM FileData WHERE GraphWidth = 2"), 1);
  EXPECT_EQ(count(tempDb, "SELECT COUNT(*) FROM FileData WHERE GraphWidth = 3"), 0);
}

// A run killed while the production's side database is rebuilt leaves the
// earlier database whole, not a partial one that the next open would take
// for current; the next rebuild replaces it whole.
TEST_F(SideDb, ARunKilledDuringTheRebuildLeavesTheEarlierDatabase) {
  ASSERT_TRUE(createTempDatabase());
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);  // whole file
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 1, 5000);  // item 2's view
  aFileData[1].bWanted = true;
  createProdDatabase();
  ASSERT_EQ(prodCount("FileData"), 2);
  const std::string prodDb = prodDatabasePath(gsCueFile);
  auto factors = [&] {
    jixdb::Database db;
    EXPECT_TRUE(db.open(prodDb, false));
    EXPECT_TRUE(db.integrityOk());
    return db.queryText("SELECT group_concat(NormalizeFactorInt) FROM FileData");
  };
  EXPECT_EQ(factors(), "500,500");

  saveGraphDataToTempDatabase(1, slices, 0.75f, 2, 1, 0, 9999);
  saveGraphDataToTempDatabase(1, slices, 0.75f, 2, 1, 1, 5000);
  aFileData[1].bWanted = true;
  const pid_t pid = jixtest::forkEndingWithParent();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Killed as soon as the first row is in the new database.
    gfnSQLLog = [](const std::string&, const std::string& t) {
      if (t.rfind("(P)  [1 changes] sSQLRequest=INSERT", 0) == 0) raise(SIGKILL);
    };
    createProdDatabase();
    _exit(0);
  }
  const int status = jixtest::waitChild(pid, "the child killed while rebuilding the side database", 60);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the rebuild wrote no row";
  EXPECT_EQ(prodCount("FileData"), 2);
  EXPECT_EQ(factors(), "500,500");

  createProdDatabase();
  EXPECT_EQ(factors(), "750,750");
  EXPECT_FALSE(fs::exists(cueFileTempName(prodDb)));
}

// A run that has no temporary database (its folder could not take the file)
// has nothing to rebuild the production's side database from: the database
// beside the production stays as it is, not replaced by empty tables.
TEST_F(SideDb, ARunWithoutTheTemporaryDatabaseKeepsTheProductionsOne) {
  ASSERT_TRUE(createTempDatabase());
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  aFileData[1].bWanted = true;
  createProdDatabase();
  ASSERT_EQ(prodCount("FileData"), 1);

  closeTempDatabase();
  grTempDatabase = tyTempDatabase{};
  gsAppDataPath = home.path() + "/NoSuchFolder/";
  EXPECT_FALSE(createTempDatabase());
  saveGraphDataToTempDatabase(1, slices, 0.5f, 3, 1, 0, 9999);  // drawn, not cached
  createProdDatabase();
  EXPECT_EQ(prodCount("FileData"), 1);
}
