#pragma once
// The side database: the temporary database of one program run and the
// production's own database beside its file, both SQLite, with the tables
// FileData (audio graph slices), ProgSldrs (progress-slider waveforms) and
// ImageData (thumbnails). Main thread only; no lock is taken.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jixdb/Database.h"

struct tyTempDatabase {
  std::string sFileName;      // full path; empty when it cannot be created
  int nDatabaseNo = 0;        // connection number, 0 when not open
  bool bCreated = false;      // file created and opened this run
  bool bLoadedFromProd = false;  // the production database was copied in
  bool bChanged = false;      // a row was written since the last load or save
};
extern tyTempDatabase grTempDatabase;
extern bool gbTempDatabaseOpen;
// The production database: its path and, while it is open, its connection.
extern std::string gsProdDatabaseFile;
extern int gnProdDatabaseNo;
extern bool gbGraphDataChanged;
extern bool gbImageDataChanged;
// Version of the production file as read: major*10000 + minor*100 + patch.
extern int gnCueFileVersion;

// The one-entry buffer of the last FileData blob read, with its key.
struct tyGraphBlobBuffer {
  bool bHeld = false;
  std::string sFileName;
  std::string sFileModified;
  int64_t qFileSize = 0;
  int nGraphWidth = 0;
  int nGraphChannels = 0;
  int nMaxPeak = 0;
  jixdb::Blob aBlob;
};
extern tyGraphBlobBuffer grGraphBlob;
// The audio graph's current width and channel count; set by the graph code.
extern int gnGraphWidth;
extern int gnGraphChannels;

// The one cached image that readImageFromTempDatabase leaves, with its key.
struct tyCachedImage {
  int nImageNo = 0;
  std::string sFileName, sFileModified, sSizeEtc;
  int64_t qFileSize = 0;
  int nWidth = 0, nHeight = 0, nFilePos = 0;
};
extern tyCachedImage grCachedImage;

// Seams to other subsystems, set by them (or by tests).
// The database-statement log (start-up and tracing).
extern std::function<void(const std::string& proc, const std::string& text)> gfnSQLLog;
// Progress sliders: highest slider number, its graph-drawn mark, clearing the
// mark, and the item it shows (negative when none).
struct tySliderSeam {
  std::function<int()> lastSlider;
  std::function<bool(int)> graphDrawn;
  std::function<void(int)> clearGraphDrawn;
  std::function<int(int)> audPtr;
};
extern tySliderSeam grSliderSeam;
// Images: JPEG encoding of an image number, decoding into a new image number
// (0 on failure), freeing an image number, whether it still exists.
struct tyImageSeam {
  std::function<jixdb::Blob(int imageNo)> encodeJpeg;
  std::function<int(const jixdb::Blob&)> decodeJpeg;
  std::function<void(int imageNo)> freeImage;
  std::function<bool(int imageNo)> imageExists;
  std::function<void(int imageNo, int& width, int& height)> imageSize;
};
extern tyImageSeam grImageSeam;

// Connections by number; nullptr when that number is not open.
jixdb::Database* databaseByNo(int no);
int openDatabaseNo(const std::string& path);
void closeDatabaseNo(int no);

bool createTempDatabase();
void closeTempDatabase();
int doDatabaseUpdate(int dbNo, const std::string& sql, const std::vector<jixdb::Value>& params = {});
int getDatabaseChanges(int dbNo);
void createTableFileData(int dbNo);
void createTableProgSldrs(int dbNo);
void createTableImageData(int dbNo);
std::string prodDatabasePath(const std::string& cueFile);
void createProdDatabase();
// The side database of the production just opened, when it is not a sound
// database of the program's own tables (random bytes, another program's
// tables), is kept beside itself as ".corrupt", built afresh, and the user is
// told once. False when it was not sound.
bool checkProdDatabase();
void loadTempDatabaseFromProdDatabase();
void copyFileDataToProdDatabase();
void copyProgSldrsToProdDatabase();
void copyImageDataToProdDatabase();
bool copyTableFromProdDatabaseToTempDatabase(const std::string& table);
bool compareTableStructures(const std::string& table);
bool checkForDuplicateFileDataEntries(int dbNo);
void setPeakAndMinDataPopulateStates();
bool readFileBlob(int fileDataPtr);
void saveGraphDataToTempDatabase(int fileDataPtr, const jixdb::Blob& blob, float normalizeFactor,
                                 int graphWidth, int graphChannels, int viewStart, int viewEnd);
// The slider's graph is stored under the channels it draws (1 or 2), as the
// graph code looks it up, not under the file's own channel count.
void saveProgSldrGraphToTempDatabase(int sliderNo, const jixdb::Blob& blob, float normalizeFactor,
                                     int graphWidth, int graphChannels);
void saveImageDataToTempDatabase(int audPtr, int imageNo, int filePos);
bool readImageFromTempDatabase(const std::string& fileName, int width, int height,
                               const std::string& sizeEtc, int filePos);
std::string buildSizeEtc(int audPtr);
// The file's last-modified time as "%yyyy-%mm-%dd %hh:%ii:%ss" (local) and
// its size; false when the file cannot be examined.
bool fileModifiedAndSize(const std::string& path, std::string& modified, int64_t& size);
void listDatabaseFileData(int dbNo);
void findDuplicateFileDataRows(int dbNo);
