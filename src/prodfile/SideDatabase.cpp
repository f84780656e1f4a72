// The side database: creating the temporary database, the statement
// runner, moving cached rows between the temporary and the production
// database, and reading cached graphs and images.
#include "prodfile/SideDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "mainwin/FileCommands.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace fs = std::filesystem;

// Keeps computed graphs, slider graphs and pictures in a temporary database for the run and copies
// rows between it and a database beside the production file. createTempDatabase has to succeed
// first; the save functions then store rows, and the read functions find them by file name,
// modification time and size, so a changed media file misses. The production's rows are loaded by
// the first read or save that finds its database, and createProdDatabase later rebuilds that file
// from the rows still used. Connections go by number, and grTempDatabase.bChanged marks that a
// rebuild is due.
tyTempDatabase grTempDatabase;
bool gbTempDatabaseOpen = false;
std::string gsProdDatabaseFile;
// 0 while no production database is open. It is set only for the length of a load or a rebuild,
// and the copy functions reach their target through it.
int gnProdDatabaseNo = 0;
bool gbGraphDataChanged = false;
bool gbImageDataChanged = false;
// Steers copyTableFromProdDatabaseToTempDatabase: for two version values the stored rows are left
// out, for one of them only when the file is large.
int gnCueFileVersion = 0;
// Holds one graph at a time, with the key it was read under; readFileBlob answers from it without
// a query while that key still fits.
tyGraphBlobBuffer grGraphBlob;
// Together with gnGraphChannels this is part of the key readFileBlob searches by, so both must
// hold the wanted values before it is called.
int gnGraphWidth = 0;
int gnGraphChannels = 0;
tyCachedImage grCachedImage;
std::function<void(const std::string&, const std::string&)> gfnSQLLog;
tySliderSeam grSliderSeam;
tyImageSeam grImageSeam;

namespace {

// Written into each graph row and asked for again by readFileBlob. With another value here, the
// graphs already stored would no longer be found.
constexpr int kMaxPeak = 127;

// The statement texts are compared between the two databases before a copy:
// they must stay exactly as they are.
const char kCreateFileData[] =
    "CREATE TABLE FileData(FileName TEXT NOT NULL, FileModified TEXT, FileSize INT, GraphWidth "
    "INT, GraphChannels INT, MaxPeak INT, NormalizeFactorInt INT, FileBlob BLOB, FileBlobSize "
    "INT, ViewStart INT, ViewEnd INT, UNIQUE (FileName, GraphWidth, GraphChannels, ViewStart, "
    "ViewEnd))";
const char kCreateProgSldrs[] =
    "CREATE TABLE ProgSldrs(FileName TEXT NOT NULL, FileModified TEXT, FileSize INT, GraphWidth "
    "INT, GraphChannels INT, AbsMin INT, AbsMax INT, MaxPeak INT, NormalizeFactorInt INT, "
    "SldrBlob BLOB, SldrBlobSize INT, UNIQUE (FileName, GraphWidth, GraphChannels, AbsMin, "
    "AbsMax))";
const char kCreateImageData[] =
    "CREATE TABLE ImageData(FileName TEXT NOT NULL, FileModified TEXT, FileSize INT, Width INT, "
    "Height INT, SizeEtc TEXT, FilePos INT, ImageBlob BLOB, ImageBlobSize INT, UNIQUE (FileName, "
    "Width, Height, SizeEtc, FilePos))";

// Owns the open connections. A pointer from databaseByNo stays good while other databases are
// opened or closed, but not after its own number is closed.
std::map<int, std::unique_ptr<jixdb::Database>> gDatabases;
// Only counts up, so the number of a closed database is not handed out again and a stale number
// finds nothing.
int gnLastDatabaseNo = 0;

// Null until createTempDatabase has succeeded and again after closeTempDatabase; the callers take
// null as "no cache" and go on without it.
jixdb::Database* tempDb() {
  return gbTempDatabaseOpen ? databaseByNo(grTempDatabase.nDatabaseNo) : nullptr;
}

void sqlLog(const std::string& text) {
  if (gfnSQLLog) gfnSQLLog("doDatabaseUpdate", text);
}

// "BEGIN IMMEDIATE" gives "BEGIN". A text without a space is taken whole, since find then returns
// npos and substr runs to the end.
std::string upperFirstWord(const std::string& sql) {
  return upperCaseText(sql.substr(0, sql.find(' ')));
}

// Three decimals are kept: 0.8 is stored as 800, and readFileBlob divides by 1000 to get 0.8 back.
// Rounding, not truncating, keeps a float just under its decimal value from losing a step.
int64_t normalizeFactorInt(float f) { return std::llround(static_cast<double>(f) * 1000.0); }

bool isPlaceHolderName(const std::string& name) {
  return name == Lang("Common", "PlaceHolder");
}

// What is found at a database's name and cannot be used goes aside for a
// look, as "<name>.corrupt" (or ".corrupt2" and on when that is taken),
// never read, written or removed; the name kept, "" when it could not move.
std::string keptAside(const std::string& path) {
  std::error_code ec;
  std::string keep = path + ".corrupt";
  // symlink_status looks at the name itself, so even a link that leads nowhere counts as taken.
  // With "x.corrupt" and "x.corrupt2" present the loop stops at "x.corrupt3".
  for (int n = 2; fs::exists(fs::symlink_status(keep, ec)); ++n) keep = path + ".corrupt" + std::to_string(n);
  fs::rename(path, keep, ec);
  return ec ? std::string() : keep;
}

}  // namespace

// Null for 0 and for a number that was closed, so callers can pass a number without checking it
// first.
jixdb::Database* databaseByNo(int no) {
  auto it = gDatabases.find(no);
  return it == gDatabases.end() ? nullptr : it->second.get();
}

// Returns 0 when the database cannot be opened. Real numbers start at 1, which lets 0 stand for
// "none" throughout.
int openDatabaseNo(const std::string& path) {
  auto db = std::make_unique<jixdb::Database>();
  if (!db->open(path, true)) return 0;
  int no = ++gnLastDatabaseNo;
  gDatabases[no] = std::move(db);
  return no;
}

// Erasing the entry destroys the connection object, and with it whatever was attached to it. An
// unknown number is ignored.
void closeDatabaseNo(int no) { gDatabases.erase(no); }

bool createTempDatabase() {
  if (grTempDatabase.bCreated) return true;
  // Without the application-data folder there is no place for the file.
  grTempDatabase.sFileName = gsAppDataPath.empty() ? "" : gsAppDataPath + "jix11tempdb.jixdb";
  // A fresh file each time: whatever has the name (the last run's file, or
  // a link to a file of the user's) goes, and is never written through. A
  // folder there, which may hold the user's files, goes aside instead, and
  // the user is told; so is a run left without the database.
  const std::string& sName = grTempDatabase.sFileName;
  // The file is made here, readable and writable by its owner only, before the database opens it
  // by name; the descriptor just proves that it was made and is closed again below.
  int fd = sName.empty() ? -1 : createFreshTempFile(sName, 0600);
  std::string sKept;
  std::error_code ec;
  // Judged without following links: a link to a folder is not itself a folder, so it is not moved
  // aside here.
  if (fd < 0 && !sName.empty() && fs::is_directory(fs::symlink_status(sName, ec))) {
    sKept = keptAside(sName);
    if (!sKept.empty()) fd = createFreshTempFile(sName, 0600);
  }
  if (fd < 0) {
    if (!sName.empty())
      cueFileMessage("JIX 11", LangWithParams("Errors", "CannotCreateTempDatabase", sName), JIX_MB_OK);
    grTempDatabase.sFileName.clear();
    return false;
  }
  // Told only once the new file exists, so the user does not read of a rebuild that then failed.
  if (!sKept.empty())
    cueFileMessage("JIX 11",
                   LangWithParams("Errors", "SideDatabaseRebuilt", getFileNamePart(sName), getFileNamePart(sKept)),
                   JIX_MB_OK);
  ::close(fd);
  int no = openDatabaseNo(grTempDatabase.sFileName);
  if (no == 0) {
    cueFileMessage("JIX 11",
                   LangWithParams("Errors", "CannotCreateTempDatabase", grTempDatabase.sFileName),
                   JIX_MB_OK);
    return false;
  }
  // The number and the open flag are set before the tables are created, because doDatabaseUpdate
  // uses both to mark its log lines with "(T)".
  grTempDatabase.nDatabaseNo = no;
  grTempDatabase.bCreated = true;
  gbTempDatabaseOpen = true;
  createTableFileData(no);
  createTableProgSldrs(no);
  createTableImageData(no);
  return true;
}

// The file stays on disk; the next createTempDatabase replaces it. Clearing bCreated is what lets
// that call do its work again instead of returning at once.
void closeTempDatabase() {
  if (gbTempDatabaseOpen) closeDatabaseNo(grTempDatabase.nDatabaseNo);
  gbTempDatabaseOpen = false;
  grTempDatabase.bCreated = false;
  grTempDatabase.nDatabaseNo = 0;
}

// Runs one statement and returns 1 when it succeeded, 0 when it failed or the database is not
// open. A statement that succeeds but touches no row also gives 1. The log gets the SQL text with
// its ?1 marks, not the bound values.
int doDatabaseUpdate(int dbNo, const std::string& sql, const std::vector<jixdb::Value>& params) {
  std::string prefix;
  if (gbTempDatabaseOpen && dbNo == grTempDatabase.nDatabaseNo) prefix = "(T) ";
  else if (dbNo != 0 && dbNo == gnProdDatabaseNo) prefix = "(P) ";
  jixdb::Database* db = databaseByNo(dbNo);
  bool ok = db && db->exec(sql, params);
  if (!ok) {
    sqlLog(prefix + "sSQLRequest=" + sql + "; failed: " +
           (db ? db->lastError() : std::string("database not open")));
    return 0;
  }
  // Only row changes are logged on success; a CREATE, ATTACH or COMMIT leaves a line only when it
  // fails.
  const std::string w = upperFirstWord(sql);
  if (w == "INSERT" || w == "UPDATE" || w == "DELETE") {
    int n = getDatabaseChanges(dbNo);
    if (n > 0)
      sqlLog(prefix + " [" + std::to_string(n) + " changes] sSQLRequest=" + sql + "; successful");
  }
  return 1;
}

int getDatabaseChanges(int dbNo) {
  jixdb::Database* db = databaseByNo(dbNo);
  return db ? db->changes() : 0;
}

void createTableFileData(int dbNo) { doDatabaseUpdate(dbNo, kCreateFileData); }
void createTableProgSldrs(int dbNo) { doDatabaseUpdate(dbNo, kCreateProgSldrs); }
void createTableImageData(int dbNo) { doDatabaseUpdate(dbNo, kCreateImageData); }

// "/a/show.ext" gives "/a/show.jixdb". The load, the rebuild and the check all take the name from
// here, so they agree on it.
std::string prodDatabasePath(const std::string& cueFile) {
  return ignoreExtension(cueFile) + ".jixdb";
}

// The time is kept as local text to the second, and the cache compares that text for equality. On
// failure both outputs keep the values they came in with, so callers set them beforehand.
bool fileModifiedAndSize(const std::string& path, std::string& modified, int64_t& size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  modified = buf;
  size = static_cast<int64_t>(st.st_size);
  return true;
}

// bChanged is cleared only at the very end. Each earlier return leaves it as it was, so a rebuild
// that was due remains due.
void createProdDatabase() {
  std::error_code ec;
  if (gsCueFile.empty() || !fs::exists(gsCueFile, ec)) return;
  gsProdDatabaseFile = prodDatabasePath(gsCueFile);
  // The new database is built whole beside the old one, in one transaction,
  // and only then renamed over it: a run killed on the way leaves the old
  // cache (or none), never a partial one that the next open takes for
  // current. A corrupt or foreign file of that name is replaced, never read.
  // Without the run's cache to copy from (no temporary database, or it
  // cannot be attached) the earlier database is kept, not replaced by empty
  // tables.
  if (!tempDb()) return;
  const std::string building = cueFileTempName(gsProdDatabaseFile);
  // What an interrupted run left under this name goes first: old tables would make the CREATE
  // statements fail, and an old journal could be played back into the new file.
  fs::remove(building, ec);
  fs::remove(building + "-journal", ec);
  gnProdDatabaseNo = openDatabaseNo(building);
  if (gnProdDatabaseNo == 0) return;
  // The copy functions select from "tempdb", so the attachment has to exist before any of them
  // runs. The file name is bound as a parameter, which lets it contain quotes.
  bool ok = doDatabaseUpdate(gnProdDatabaseNo, "ATTACH DATABASE ?1 AS tempdb", {grTempDatabase.sFileName}) != 0 &&
            doDatabaseUpdate(gnProdDatabaseNo, "BEGIN IMMEDIATE") != 0;
  if (ok) {
    // Each table is created just before its rows are copied. The results of the single copies are
    // not looked at: a row that cannot be copied is only missing from the cache, and the COMMIT
    // decides whether the file counts.
    createTableFileData(gnProdDatabaseNo);
    copyFileDataToProdDatabase();
    createTableProgSldrs(gnProdDatabaseNo);
    copyProgSldrsToProdDatabase();
    createTableImageData(gnProdDatabaseNo);
    copyImageDataToProdDatabase();
    ok = doDatabaseUpdate(gnProdDatabaseNo, "COMMIT") != 0;
  }
  // Closed on success and on failure alike, before the file is renamed or removed, so that no
  // connection still holds it.
  closeDatabaseNo(gnProdDatabaseNo);
  gnProdDatabaseNo = 0;
  if (ok) {
    // The building file replaces the earlier one in a single step; an error comes back in ec and
    // leads to the clean-up below.
    fs::rename(building, gsProdDatabaseFile, ec);
    ok = !ec;
  }
  if (!ok) {
    sqlLog("(P) production database " + gsProdDatabaseFile + " not rebuilt; the earlier one is kept");
    fs::remove(building, ec);
    fs::remove(building + "-journal", ec);
    return;
  }
  // The rename is an entry in the folder, so the folder is synced too before the cache counts as
  // saved.
  syncFolderOf(gsProdDatabaseFile);
  grTempDatabase.bChanged = false;
}

namespace {

// The column names of a table, in order; none when it does not exist.
std::vector<std::string> tableColumns(jixdb::Database& db, const char* table) {
  // Names are put in upper case, so two tables that differ only in the case of their column names
  // compare as equal. The order is kept because the copies use SELECT * and match columns by
  // position.
  std::vector<std::string> names;
  jixdb::Query q = db.query("SELECT name FROM pragma_table_info(?1)", {std::string(table)});
  while (q.step()) names.push_back(upperCaseText(q.columnText(0)));
  return names;
}

// Whether the file is a sound database whose tables, where it has them, hold
// the program's columns; why not, when not. (A table of the right columns
// but another definition is only not copied in.)
bool prodDatabaseIsSound(const std::string& path, std::string& why) {
  // The second database lives in memory and gets the program's own CREATE statements, so the
  // expected column names are read back from it instead of being listed a second time here.
  jixdb::Database db, own;
  if (!db.open(path, false)) {
    why = db.lastError();
    return false;
  }
  if (!db.integrityOk()) {
    why = db.lastError().empty() ? "it fails the integrity check" : db.lastError();
    return false;
  }
  // The file has passed the integrity check by now, and that is taken as enough when the
  // comparison cannot be made.
  if (!own.open(":memory:")) return true;  // nothing to compare with
  const std::pair<const char*, const char*> tables[] = {
      {"FileData", kCreateFileData}, {"ProgSldrs", kCreateProgSldrs}, {"ImageData", kCreateImageData}};
  for (const auto& [name, create] : tables) {
    own.exec(create);
    const std::vector<std::string> found = tableColumns(db, name);
    // A missing table is accepted: compareTableStructures will refuse it later and nothing is
    // copied from it. Only a table that is there with other columns makes the file unusable.
    if (!found.empty() && found != tableColumns(own, name)) {
      why = std::string("its table ") + name + " does not have the program's columns";
      return false;
    }
  }
  return true;
}

}  // namespace

// True when there is nothing to object to, which includes a production without a file and one with
// no regular file under the database's name. False when the file found could not be used, even if
// a new one has been built in its place by then.
bool checkProdDatabase() {
  std::error_code ec;
  if (gsCueFile.empty()) return true;
  const std::string path = prodDatabasePath(gsCueFile);
  if (!fs::is_regular_file(path, ec)) return true;
  std::string why;
  if (prodDatabaseIsSound(path, why)) return true;
  // Logged before the file is moved, while the path still names the file the reason belongs to.
  sqlLog("(P) production database " + path + " cannot be used: " + why);
  // The cache is built again; the file found goes aside for a look.
  const std::string keep = keptAside(path);
  if (keep.empty()) {
    // The unusable file is still in its place, so nothing is rebuilt now; the mark makes the
    // rebuild due instead.
    grTempDatabase.bChanged = true;  // the next save replaces it
    return false;
  }
  createProdDatabase();
  cueFileMessage("JIX 11",
                 LangWithParams("Errors", "SideDatabaseRebuilt", getFileNamePart(path), getFileNamePart(keep)),
                 JIX_MB_OK);
  return false;
}

namespace {

// The file entries an item of the production uses. The writer's marks alone
// do not say it: they are set by a save only, and cleared by the copy, so a
// rebuild when the production is left unchanged since it was opened (or
// since the last rebuild) would otherwise throw away every graph.
std::vector<bool> fileDataInUse() {
  // One element more than there are entries, because entries are numbered from 1 and the number is
  // used directly as the index; element 0 stays false. The max keeps a negative count from
  // becoming a huge size.
  std::vector<bool> used(static_cast<size_t>(std::max(gnLastFileData, 0)) + 1, false);
  for (int i = 1; i <= gnLastFileData; ++i) used[static_cast<size_t>(i)] = aFileData[i].bWanted;
  for (int k = 1; k <= gnLastAud; ++k) {
    // An item counts only when it exists, is no placeholder and points to a valid entry. The range
    // test also keeps the write below inside the vector.
    const tyAud& a = aAud[k];
    if (a.bExists && !a.bAudPlaceHolder && a.nFileDataPtr >= 1 && a.nFileDataPtr <= gnLastFileData)
      used[static_cast<size_t>(a.nFileDataPtr)] = true;
  }
  return used;
}

}  // namespace

// For each file entry in use, copies the graph of the whole file and then the graphs of the
// shorter ranges its items play. The SELECT names no width or channel count, so the rows of a view
// are taken at each size they were stored in.
void copyFileDataToProdDatabase() {
  jixdb::Database* prod = databaseByNo(gnProdDatabaseNo);
  if (!prod) return;
  const std::vector<bool> used = fileDataInUse();
  int wanted = 0;
  for (int i = 1; i <= gnLastFileData; ++i)
    if (used[static_cast<size_t>(i)]) ++wanted;
  const std::string insert =
      "INSERT INTO FileData SELECT * FROM tempdb.FileData WHERE FileName = ?1 AND ViewStart = ?2 "
      "AND ViewEnd = ?3";
  for (int i = 1; wanted > 0 && i <= gnLastFileData; ++i) {
    tyFileData& fd = aFileData[i];
    if (!used[static_cast<size_t>(i)]) continue;
    // Positions count from 0, so a file of duration 10000 has its whole view stored as 0 to 9999.
    const int wholeEnd = fd.nFileDuration - 1;
    // The mark is dropped when the statement succeeds, whether or not a row matched. The entry
    // stays in later rebuilds through the items that point to it.
    if (doDatabaseUpdate(gnProdDatabaseNo, insert,
                         {fd.sFullFileName, std::int64_t(0), std::int64_t(wholeEnd)}))
      fd.bWanted = false;
    for (int k = 1; k <= gnLastAud; ++k) {
      const tyAud& a = aAud[k];
      if (!a.bExists || a.nFileDataPtr != i) continue;
      // An item that plays 2000 to 9999 of a file ending at 9999 needs its own row; one that plays
      // 0 to 9999 is served by the row above. When two items share a range, the table's UNIQUE
      // rule refuses the second copy, which does no harm as the row is already there.
      if (a.nAbsStartAt > 0 || a.nAbsEndAt < wholeEnd)
        doDatabaseUpdate(gnProdDatabaseNo, insert,
                         {fd.sFullFileName, std::int64_t(a.nAbsStartAt),
                          std::int64_t(a.nAbsEndAt)});
    }
  }
  listDatabaseFileData(grTempDatabase.nDatabaseNo);
  findDuplicateFileDataRows(grTempDatabase.nDatabaseNo);
  listDatabaseFileData(gnProdDatabaseNo);
  findDuplicateFileDataRows(gnProdDatabaseNo);
}

// Nothing is copied until the slider functions are installed: the sliders decide which rows are
// wanted, through the item each one shows and that item's AbsMin and AbsMax.
void copyProgSldrsToProdDatabase() {
  if (!databaseByNo(gnProdDatabaseNo)) return;
  if (!grSliderSeam.lastSlider || !grSliderSeam.graphDrawn || !grSliderSeam.audPtr) return;
  const int last = grSliderSeam.lastSlider();
  // Sliders count from 0 and lastSlider gives the last index, not a count, hence the <=.
  for (int s = 0; s <= last; ++s) {
    if (!grSliderSeam.graphDrawn(s)) continue;
    const int k = grSliderSeam.audPtr(s);
    if (k < 0 || k > gnLastAud) continue;
    const tyAud& a = aAud[k];
    // The drawn mark is cleared only after the copy statement succeeded; a slider whose copy
    // failed keeps it and is tried again by the next rebuild.
    if (doDatabaseUpdate(gnProdDatabaseNo,
                         "INSERT INTO ProgSldrs SELECT * FROM tempdb.ProgSldrs WHERE FileName = ?1 "
                         "AND AbsMin = ?2 AND AbsMax = ?3",
                         {a.sFileName, std::int64_t(a.nAbsMin), std::int64_t(a.nAbsMax)}) &&
        grSliderSeam.clearGraphDrawn)
      grSliderSeam.clearGraphDrawn(s);
  }
}

// Goes from the stored pictures to the production, the other way round from the graphs: each
// distinct key is kept only if some item still shows that file with the same layout and start.
// Pictures of removed or rearranged items are dropped this way.
void copyImageDataToProdDatabase() {
  jixdb::Database* temp = tempDb();
  if (!temp || !databaseByNo(gnProdDatabaseNo)) return;
  // One key can have rows of several widths and heights, and the INSERT below takes them all
  // together. Without DISTINCT the key would come up again and the second INSERT would break the
  // UNIQUE rule.
  jixdb::Query q = temp->query("SELECT DISTINCT FileName, SizeEtc, FilePos FROM ImageData");
  while (q.step()) {
    const std::string name = q.columnText(0);
    const std::string sizeEtc = q.columnText(1);
    const int64_t pos = q.columnInt(2);
    bool used = false;
    for (int c = 1; c <= gnLastCue && !used; ++c) {
      if (!aCue[c].bSubTypeA) continue;
      // The subs of a cue and the items of a sub are linked by index, with 0 or less ending the
      // chain. Setting used ends all three loops at once.
      for (int s = aCue[c].nFirstSubIndex; s > 0 && !used; s = aSub[s].nNextSubIndex) {
        if (aSub[s].sSubType != "A") continue;
        for (int k = aSub[s].nFirstAudIndex; k > 0 && !used; k = aAud[k].nNextAudIndex)
          // The pictures are stored under the item's start in its file (0
          // when it starts at the beginning), not under its Start At field,
          // which is -2 when not set.
          used = aAud[k].sFileName == name && buildSizeEtc(k) == sizeEtc &&
                 aAud[k].nAbsStartAt == pos;
      }
    }
    if (used)
      doDatabaseUpdate(gnProdDatabaseNo,
                       "INSERT INTO ImageData SELECT * FROM tempdb.ImageData WHERE FileName = ?1 "
                       "AND SizeEtc = ?2 AND FilePos = ?3",
                       {name, sizeEtc, pos});
  }
}

// Compares the stored CREATE texts letter by letter, so even a change of spacing counts as another
// structure. A table missing from the production database gives an empty text and never matches,
// not even another empty one.
bool compareTableStructures(const std::string& table) {
  const std::string sql = "SELECT sql FROM sqlite_master WHERE type = 'table' and tbl_name = ?1 LIMIT 1";
  jixdb::Database* temp = tempDb();
  jixdb::Database* prod = databaseByNo(gnProdDatabaseNo);
  const std::string t = temp ? temp->queryText(sql, {table}) : std::string();
  const std::string p = prod ? prod->queryText(sql, {table}) : std::string();
  return !p.empty() && t == p;
}

// Needs the production database both open under gnProdDatabaseNo, for the checks, and attached to
// the temporary one as "proddb", for the copy. True means that the structures match but the rows
// were left out on purpose; false covers a refusal as well as a finished copy.
bool copyTableFromProdDatabaseToTempDatabase(const std::string& table) {
  if (!tempDb()) return false;
  // Only the program's own table names ever reach the SQL text.
  if (table != "FileData" && table != "ImageData") return false;
  if (!compareTableStructures(table)) return false;
  if (gnCueFileVersion == 110302) return true;
  std::error_code ec;
  // A file of exactly 5000000 bytes is still copied. On error file_size returns the largest
  // possible value, which would pass as a huge file, so the error code is tested as well.
  if (gnCueFileVersion == 110303 && fs::file_size(gsProdDatabaseFile, ec) > 5000000 && !ec)
    return true;
  // The table is emptied before the duplicate check, so a production database with duplicate graph
  // rows leaves FileData empty and its graphs are computed again.
  doDatabaseUpdate(grTempDatabase.nDatabaseNo, "DELETE FROM " + table);
  if (table == "FileData" && databaseByNo(gnProdDatabaseNo) &&
      checkForDuplicateFileDataEntries(gnProdDatabaseNo))
    return true;
  // SELECT * matches columns by position, which is sound only because the two structures were
  // found identical above.
  doDatabaseUpdate(grTempDatabase.nDatabaseNo,
                   "INSERT INTO " + table + " SELECT * FROM proddb." + table);
  return false;
}

// The read and save functions call this before they touch a row, and that order matters: the copy
// empties the temporary tables first, so rows saved ahead of the load would be lost. If no
// production database is found it returns without setting bLoadedFromProd, and the next call looks
// again.
void loadTempDatabaseFromProdDatabase() {
  if (!tempDb()) return;
  if (gsProdDatabaseFile.empty()) gsProdDatabaseFile = prodDatabasePath(gsCueFile);
  std::error_code ec;
  if (gsCueFile.empty() || !fs::exists(gsProdDatabaseFile, ec)) return;
  // Remembers whether this call opened the database, so that one opened by somebody else is not
  // closed at the end.
  bool opened = false;
  if (!databaseByNo(gnProdDatabaseNo)) {
    gnProdDatabaseNo = openDatabaseNo(gsProdDatabaseFile);
    opened = true;
  }
  jixdb::Database* prod = databaseByNo(gnProdDatabaseNo);
  // An unreadable or corrupt production database is not used: its rows are
  // computed again and the file is replaced by the next rebuild.
  bool usable = prod && prod->integrityOk();
  if (usable &&
      doDatabaseUpdate(grTempDatabase.nDatabaseNo, "ATTACH DATABASE ?1 AS proddb",
                       {gsProdDatabaseFile})) {
    // ProgSldrs is not loaded back; slider graphs go only from the temporary to the production
    // database.
    copyTableFromProdDatabaseToTempDatabase("FileData");
    copyTableFromProdDatabaseToTempDatabase("ImageData");
    // Frees the name "proddb" for the next load; an ATTACH under a name still in use would fail.
    doDatabaseUpdate(grTempDatabase.nDatabaseNo, "DETACH DATABASE proddb");
  } else if (!usable) {
    sqlLog("(P) production database " + gsProdDatabaseFile + " is unreadable or corrupt: not used" +
           (prod ? "; " + prod->lastError() : std::string()));
    grTempDatabase.bChanged = true;  // makes the next save rebuild the file
  }
  // Set even when the file could not be used, so that a bad file is examined and logged once and
  // not at each read.
  grTempDatabase.bLoadedFromProd = true;
  // The temporary rows now come from the file, so there is nothing to write back yet.
  if (usable) grTempDatabase.bChanged = false;
  if (opened) {
    closeDatabaseNo(gnProdDatabaseNo);
    gnProdDatabaseNo = 0;
  }
  setPeakAndMinDataPopulateStates();
}

// The ORDER BY puts equal keys next to each other, so comparing each row with the one before it
// finds any duplicate in one pass. Rows with an empty file name are not counted.
bool checkForDuplicateFileDataEntries(int dbNo) {
  jixdb::Database* db = databaseByNo(dbNo);
  if (!db) return false;
  jixdb::Query q = db->query(
      "SELECT FileName, GraphWidth, GraphChannels, ViewStart, ViewEnd FROM FileData ORDER BY "
      "FileName, GraphWidth, GraphChannels, ViewStart, ViewEnd");
  std::string prevName;
  int64_t prev[4] = {0, 0, 0, 0};
  // Before the first row there is nothing to compare with; the zeros in prev are only a filler and
  // must not be taken for a row.
  bool first = true;
  while (q.step()) {
    std::string name = q.columnText(0);
    int64_t cur[4] = {q.columnInt(1), q.columnInt(2), q.columnInt(3), q.columnInt(4)};
    if (!first && !name.empty() && name == prevName && cur[0] == prev[0] && cur[1] == prev[1] &&
        cur[2] == prev[2] && cur[3] == prev[3])
      return true;
    first = false;
    prevName = name;
    for (int i = 0; i < 4; ++i) prev[i] = cur[i];
  }
  return false;
}

void listDatabaseFileData(int dbNo) {
  jixdb::Database* db = databaseByNo(dbNo);
  if (!db) return;
  jixdb::Query q = db->query(
      "SELECT FileName, FileModified, FileSize, GraphWidth, GraphChannels, MaxPeak, "
      "NormalizeFactorInt, FileBlobSize, ViewStart, ViewEnd FROM FileData ORDER BY FileName, "
      "GraphWidth");
  while (q.step()) {
  }
}

void findDuplicateFileDataRows(int dbNo) { listDatabaseFileData(dbNo); }

// Entry 0 is not touched. The second bound stops the loop at the end of the array if the count
// should run ahead of it.
void setPeakAndMinDataPopulateStates() {
  for (int i = 1; i <= gnLastFileData && i < aFileData.size(); ++i)
    aFileData[i].nPeakAndMinDataPopulateState = 0;
}

// Fills grGraphBlob with the stored graph of a file entry and restores the entry's normalize
// factor. False means that no usable graph is stored and it has to be computed. An index out of
// range or an entry without a file name gives true, as there is nothing to compute.
bool readFileBlob(int fileDataPtr) {
  if (fileDataPtr < 0 || fileDataPtr >= aFileData.size()) return true;
  tyFileData& fd = aFileData[fileDataPtr];
  if (fd.sFullFileName.empty()) return true;
  bool mustQuery = false;
  // The request is used up by this one call: it skips the held graph once, and later calls may use
  // the buffer again.
  if (fd.bGraphReloadReqd) {
    fd.bGraphReloadReqd = false;
    mustQuery = true;
  }
  const tyFileData def{};
  // The held graph serves only if each part of its key still fits. The buffer does not keep the
  // normalize factor, so an entry whose factor is still at its default goes to the database to get
  // it.
  if (!mustQuery && grGraphBlob.bHeld && grGraphBlob.sFileName == fd.sFullFileName &&
      grGraphBlob.sFileModified == fd.sFileModified && grGraphBlob.qFileSize == fd.qFileSize &&
      grGraphBlob.nGraphWidth == gnGraphWidth && grGraphBlob.nGraphChannels == gnGraphChannels &&
      grGraphBlob.nMaxPeak == kMaxPeak && fd.fNormalizeFactor != def.fNormalizeFactor)
    return true;
  if (!grTempDatabase.bLoadedFromProd) loadTempDatabaseFromProdDatabase();
  jixdb::Database* temp = tempDb();
  if (!temp) return false;
  jixdb::Query q = temp->query(
      "SELECT FileBlob, NormalizeFactorInt FROM FileData WHERE FileName = ?1 AND FileModified = ?2 "
      "AND FileSize = ?3 AND GraphWidth = ?4 AND GraphChannels = ?5 AND MaxPeak = ?6 LIMIT 1",
      {fd.sFullFileName, fd.sFileModified, fd.qFileSize, std::int64_t(gnGraphWidth),
       std::int64_t(gnGraphChannels), std::int64_t(kMaxPeak)});
  if (!q.valid() || !q.step()) return false;
  // The held graph is given up before the new one is examined, so an empty row cannot leave the
  // old graph behind as if it answered this request.
  grGraphBlob = tyGraphBlobBuffer{};
  jixdb::Blob blob = q.columnBlob(0);
  // A row without slices cannot answer the graph: it is computed again.
  if (blob.empty()) return false;
  grGraphBlob.sFileName = fd.sFullFileName;
  grGraphBlob.sFileModified = fd.sFileModified;
  grGraphBlob.qFileSize = fd.qFileSize;
  grGraphBlob.nGraphWidth = gnGraphWidth;
  grGraphBlob.nGraphChannels = gnGraphChannels;
  grGraphBlob.nMaxPeak = kMaxPeak;
  grGraphBlob.aBlob = std::move(blob);
  grGraphBlob.bHeld = true;
  fd.fNormalizeFactor = static_cast<float>(q.columnInt(1)) / 1000.0f;
  return true;
}

void saveGraphDataToTempDatabase(int fileDataPtr, const jixdb::Blob& blob, float normalizeFactor,
                                 int graphWidth, int graphChannels, int viewStart, int viewEnd) {
  // The load has to come before the row is stored, because it empties FileData.
  if (!grTempDatabase.bLoadedFromProd) loadTempDatabaseFromProdDatabase();
  if (fileDataPtr < 0 || fileDataPtr >= aFileData.size()) return;
  tyFileData& fd = aFileData[fileDataPtr];
  if (fd.sFullFileName.empty() || isPlaceHolderName(fd.sFullFileName)) return;
  jixdb::Database* temp = tempDb();
  if (temp) {
    // The row to be replaced is found without its modification time or size. A graph of an earlier
    // state of the media file has the same UNIQUE key and would otherwise make the INSERT fail.
    temp->exec(
        "DELETE FROM FileData WHERE FileName = ?1 AND GraphWidth = ?2 AND GraphChannels = ?3 AND "
        "ViewStart = ?4 AND ViewEnd = ?5",
        {fd.sFullFileName, std::int64_t(graphWidth), std::int64_t(graphChannels),
         std::int64_t(viewStart), std::int64_t(viewEnd)});
    // Refreshes the entry itself, not just the row: readFileBlob searches by the entry's time and
    // size, so the two must agree.
    fileModifiedAndSize(fd.sFullFileName, fd.sFileModified, fd.qFileSize);
    doDatabaseUpdate(grTempDatabase.nDatabaseNo,
                     "INSERT INTO FileData (FileName, FileModified, FileSize, GraphWidth, "
                     "ViewStart, ViewEnd, GraphChannels, MaxPeak, NormalizeFactorInt, FileBlob, "
                     "FileBlobSize) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                     {fd.sFullFileName, fd.sFileModified, fd.qFileSize, std::int64_t(graphWidth),
                      std::int64_t(viewStart), std::int64_t(viewEnd), std::int64_t(graphChannels),
                      std::int64_t(kMaxPeak), normalizeFactorInt(normalizeFactor), blob,
                      std::int64_t(blob.size())});
  }
  grTempDatabase.bChanged = true;
}

void saveProgSldrGraphToTempDatabase(int sliderNo, const jixdb::Blob& blob, float normalizeFactor,
                                     int graphWidth, int graphChannels) {
  if (!grTempDatabase.bLoadedFromProd) loadTempDatabaseFromProdDatabase();
  // Without the slider functions the item becomes -1, and the range test below ends the call.
  const int k = grSliderSeam.audPtr ? grSliderSeam.audPtr(sliderNo) : -1;
  if (k < 0 || k > gnLastAud || k >= aAud.size()) return;
  tyAud& a = aAud[k];
  if (a.sFileName.empty() || a.bAudPlaceHolder) return;
  jixdb::Database* temp = tempDb();
  if (temp) {
    // GraphWidth is left out of the condition although it is part of the UNIQUE key. A graph
    // redrawn at width 600 therefore also removes the one stored at width 400 for the same range
    // and channels.
    temp->exec(
        "DELETE FROM ProgSldrs WHERE FileName = ?1 AND GraphChannels = ?2 AND AbsMin = ?3 AND "
        "AbsMax = ?4",
        {a.sFileName, std::int64_t(graphChannels), std::int64_t(a.nAbsMin),
         std::int64_t(a.nAbsMax)});
    std::string modified;
    int64_t size = 0;
    fileModifiedAndSize(a.sFileName, modified, size);
    doDatabaseUpdate(grTempDatabase.nDatabaseNo,
                     "INSERT INTO ProgSldrs (FileName, FileModified, FileSize, GraphWidth, "
                     "GraphChannels, AbsMin, AbsMax, MaxPeak, NormalizeFactorInt, SldrBlob, "
                     "SldrBlobSize) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                     {a.sFileName, modified, size, std::int64_t(graphWidth),
                      std::int64_t(graphChannels), std::int64_t(a.nAbsMin),
                      std::int64_t(a.nAbsMax), std::int64_t(kMaxPeak),
                      normalizeFactorInt(normalizeFactor), blob, std::int64_t(blob.size())});
  }
  grTempDatabase.bChanged = true;
}

// Stores one picture of an item under file, size, layout and position. Nothing is marked as
// changed unless a new row was really attempted, so showing a picture already stored does not make
// the production look unsaved.
void saveImageDataToTempDatabase(int audPtr, int imageNo, int filePos) {
  if (!grTempDatabase.bLoadedFromProd) loadTempDatabaseFromProdDatabase();
  jixdb::Database* temp = tempDb();
  if (!temp || audPtr < 0 || audPtr >= aAud.size()) return;
  if (!grImageSeam.imageExists || !grImageSeam.imageExists(imageNo)) return;
  const std::string name = aAud[audPtr].sFileName;
  if (name.empty()) return;
  int w = 0, h = 0;
  if (grImageSeam.imageSize) grImageSeam.imageSize(imageNo, w, h);
  const std::string sizeEtc = buildSizeEtc(audPtr);
  std::string modified;
  int64_t size = 0;
  fileModifiedAndSize(name, modified, size);
  {
    // The braces end this query before the table is changed below. A match on time and size too
    // means the stored picture is current, and the costly encoding is spared.
    jixdb::Query q = temp->query(
        "SELECT FileName FROM ImageData WHERE FileName = ?1 AND FileModified = ?2 AND FileSize = "
        "?3 AND Width = ?4 AND Height = ?5 AND SizeEtc = ?6 AND FilePos = ?7 LIMIT 1",
        {name, modified, size, std::int64_t(w), std::int64_t(h), sizeEtc, std::int64_t(filePos)});
    if (q.step()) return;
  }
  // Reached when the file has changed since the picture was stored: the old row shares the UNIQUE
  // key and has to go before the new one can be inserted.
  temp->exec(
      "DELETE FROM ImageData WHERE FileName = ?1 AND Width = ?2 AND Height = ?3 AND SizeEtc = ?4 "
      "AND FilePos = ?5",
      {name, std::int64_t(w), std::int64_t(h), sizeEtc, std::int64_t(filePos)});
  if (!grImageSeam.encodeJpeg) return;
  jixdb::Blob jpeg = grImageSeam.encodeJpeg(imageNo);
  if (jpeg.empty()) return;
  doDatabaseUpdate(grTempDatabase.nDatabaseNo,
                   "INSERT INTO ImageData (FileName, FileModified, FileSize, Width, Height, "
                   "SizeEtc, FilePos, ImageBlob, ImageBlobSize) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                   "?7, ?8, ?9)",
                   {name, modified, size, std::int64_t(w), std::int64_t(h), sizeEtc,
                    std::int64_t(filePos), jpeg, std::int64_t(jpeg.size())});
  gbImageDataChanged = true;
  grTempDatabase.bChanged = true;
  // A stored picture is a reason to save: the Save commands show it now.
  setFileSave(false);
}

// Brings a stored picture into grCachedImage. False means that the media file is gone or that no
// row matches it in its present state. Without a temporary database, or with a query that is not
// valid, the answer is true and the held picture stays as it was.
bool readImageFromTempDatabase(const std::string& fileName, int width, int height,
                               const std::string& sizeEtc, int filePos) {
  std::error_code ec;
  if (fileName.empty() || !fs::exists(fileName, ec)) return false;
  if (!grTempDatabase.bLoadedFromProd) loadTempDatabaseFromProdDatabase();
  std::string modified;
  int64_t size = 0;
  fileModifiedAndSize(fileName, modified, size);
  tyCachedImage& c = grCachedImage;
  // The held picture is used again only if its image still exists, since the number alone may
  // outlive the image.
  if (c.nImageNo != 0 && c.sFileName == fileName && c.sFileModified == modified &&
      c.qFileSize == size && c.nWidth == width && c.nHeight == height && c.sSizeEtc == sizeEtc &&
      c.nFilePos == filePos && grImageSeam.imageExists && grImageSeam.imageExists(c.nImageNo))
    return true;
  jixdb::Database* temp = tempDb();
  if (!temp) return true;
  jixdb::Query q = temp->query(
      "SELECT ImageBlob FROM ImageData WHERE FileName = ?1 AND FileModified = ?2 AND FileSize = ?3 "
      "AND Width = ?4 AND Height = ?5 AND SizeEtc = ?6 AND FilePos = ?7 LIMIT 1",
      {fileName, modified, size, std::int64_t(width), std::int64_t(height), sizeEtc,
       std::int64_t(filePos)});
  if (!q.valid()) return true;
  if (!q.step()) return false;
  jixdb::Blob blob = q.columnBlob(0);
  if (!blob.empty()) {
    c.sFileName = fileName;
    c.sFileModified = modified;
    c.qFileSize = size;
    c.nWidth = width;
    c.nHeight = height;
    c.sSizeEtc = sizeEtc;
    c.nFilePos = filePos;
    if (grImageSeam.decodeJpeg) {
      // The earlier image is freed before its number is overwritten; afterwards nothing here would
      // know it any more.
      if (c.nImageNo != 0 && grImageSeam.freeImage) grImageSeam.freeImage(c.nImageNo);
      c.nImageNo = grImageSeam.decodeJpeg(blob);
    }
  }
  return true;
}

// Builds the layout part of a picture's key. Size 50 at position 10, -20 gives "-50|10|-20|"
// followed by the aspect text, and a rotation of 90 without a flip adds "|R90F0". Storing, reading
// and copying compare this text exactly, so a change of its format would leave the stored pictures
// unfound.
std::string buildSizeEtc(int audPtr) {
  if (audPtr < 0 || audPtr >= aAud.size()) return {};
  const tyAud& a = aAud[audPtr];
  // The values as the production file holds them: the size negated.
  std::string s = std::to_string(-a.nSize) + "|" + std::to_string(a.nXPos) + "|" +
                  std::to_string(a.nYPos) + "|" + decodeAspectRatioType(a.nAspectRatioType);
  // Only this aspect type has its nAspectRatioHVal in the key; for the others a change of that
  // value does not make another picture.
  if (a.nAspectRatioType == 6) s += ":" + std::to_string(a.nAspectRatioHVal);
  // A turned or flipped picture is another picture; an upright one keeps
  // the key that earlier productions stored.
  if (a.nRotate != 0 || a.nFlip != 0) s += "|R" + std::to_string(a.nRotate) + "F" + std::to_string(a.nFlip);
  return s;
}
