#pragma once
// Thin SQLite 3 access. Values from outside the program always travel as
// bound parameters; the only words pasted into SQL here are schema names,
// which must be plain identifiers (checked).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jixdb {

using Blob = std::vector<unsigned char>;
struct Null {};
// One bound parameter: NULL, integer, real, text or blob.
using Value = std::variant<Null, std::int64_t, double, std::string, Blob>;

class Database;

// A prepared statement. Step through rows, read columns, finish (or let the
// destructor finish it).
class Query {
public:
  Query() = default;
  Query(Query&& o) noexcept;
  Query& operator=(Query&& o) noexcept;
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  ~Query();

  bool valid() const { return stmt_ != nullptr; }
  // Advances to the next row: true while a row is current; false at the end
  // or on error (see failed()).
  bool step();
  bool failed() const { return failed_; }
  int columnCount() const;
  bool columnIsNull(int col) const;
  std::int64_t columnInt(int col) const;
  double columnDouble(int col) const;
  std::string columnText(int col) const;
  Blob columnBlob(int col) const;
  int columnBytes(int col) const;
  void finish();

private:
  friend class Database;
  sqlite3_stmt* stmt_ = nullptr;
  bool failed_ = false;
};

class Database {
public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens (creating when asked) a database file. False on failure, with the
  // reason in lastError(). A file that is not a database opens; the first
  // statement then fails with SQLite's "file is not a database".
  bool open(const std::string& path, bool create = true);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  // Runs one statement with its parameters bound in order (?1, ?2 ...);
  // every row it might return is stepped over. True on success.
  bool exec(const std::string& sql, const std::vector<Value>& params = {});
  // Prepares a query with bound parameters; check valid() on the result.
  Query query(const std::string& sql, const std::vector<Value>& params = {});
  // First column of the first row as text/integer; the default when there is
  // no row or the query fails.
  std::string queryText(const std::string& sql, const std::vector<Value>& params = {},
                        const std::string& def = "");
  std::int64_t queryInt(const std::string& sql, const std::vector<Value>& params = {},
                        std::int64_t def = 0);

  // Attaches the database file at path under a schema name (a plain
  // identifier); the path is bound, never pasted.
  bool attach(const std::string& path, const std::string& schema);
  bool detach(const std::string& schema);
  // Rows changed by the last INSERT, UPDATE or DELETE of this connection.
  int changes() const;
  const std::string& lastError() const { return error_; }
  // True when the whole file passes SQLite's integrity check.
  bool integrityOk();

private:
  bool prepare(const std::string& sql, const std::vector<Value>& params, sqlite3_stmt** out);
  sqlite3* db_ = nullptr;
  std::string path_;
  std::string error_;
};

// True for a name usable as a schema or table word: a letter or "_", then
// letters, digits and "_".
bool isPlainIdentifier(const std::string& name);

}  // namespace jixdb
