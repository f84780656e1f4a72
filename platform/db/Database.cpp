/*
 * Wraps an SQLite connection and its prepared statements in two owning types. Statements are
 * compiled and bound in Database::prepare; exec then steps one to its end, while query hands it to
 * a Query for the caller to step and read. The one-value lookups and the integrity test are built
 * on query, attach and detach on exec. The connection's own failures leave their reason in error_,
 * but a Query stepped by its caller records only that it failed.
 */
#include "jixdb/Database.h"

#include <sqlite3.h>

#include <cctype>

namespace jixdb {

Query::Query(Query&& o) noexcept : stmt_(o.stmt_), failed_(o.failed_) { o.stmt_ = nullptr; }

Query& Query::operator=(Query&& o) noexcept {
  if (this != &o) {
    // The statement held so far is finalised before its pointer is overwritten, or it would leak;
    // the self-check keeps a Query moved onto itself from losing its statement.
    finish();
    stmt_ = o.stmt_;
    failed_ = o.failed_;
    o.stmt_ = nullptr;
  }
  return *this;
}

Query::~Query() { finish(); }

bool Query::step() {
  if (!stmt_) return false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  // SQLITE_DONE is the normal end of the rows; any other code marks the query failed, and stepping
  // on does not clear the mark.
  if (rc != SQLITE_DONE) failed_ = true;
  return false;
}

int Query::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

bool Query::columnIsNull(int col) const {
  return !stmt_ || sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

std::int64_t Query::columnInt(int col) const {
  return stmt_ ? sqlite3_column_int64(stmt_, col) : 0;
}

double Query::columnDouble(int col) const { return stmt_ ? sqlite3_column_double(stmt_, col) : 0; }

std::string Query::columnText(int col) const {
  if (!stmt_) return {};
  // The text is fetched before its length because the fetch may convert the value to UTF-8, and
  // the count must be of that form. Using the count keeps zero bytes inside the text.
  const unsigned char* t = sqlite3_column_text(stmt_, col);
  if (!t) return {};
  return std::string(reinterpret_cast<const char*>(t),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

Blob Query::columnBlob(int col) const {
  if (!stmt_) return {};
  const void* p = sqlite3_column_blob(stmt_, col);
  int n = sqlite3_column_bytes(stmt_, col);
  // SQLite gives a null pointer for a zero-length blob too, so NULL and an empty blob both come
  // back empty; columnIsNull tells them apart.
  if (!p || n <= 0) return {};
  const auto* b = static_cast<const unsigned char*>(p);
  return Blob(b, b + n);
}

int Query::columnBytes(int col) const { return stmt_ ? sqlite3_column_bytes(stmt_, col) : 0; }

void Query::finish() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

Database::~Database() { close(); }

bool Database::open(const std::string& path, bool create) {
  close();
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails: it holds the message, which
    // is copied before the close.
    error_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db) sqlite3_close(db);
    return false;
  }
  // A locked file is waited for briefly instead of failing at once.
  sqlite3_busy_timeout(db, 2000);
  db_ = db;
  path_ = path;
  error_.clear();
  return true;
}

void Database::close() {
  // With statements still unfinished, close_v2 keeps the connection alive inside SQLite until the
  // last is finalised, so a Query may outlive its Database.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

bool Database::prepare(const std::string& sql, const std::vector<Value>& params,
                       sqlite3_stmt** out) {
  *out = nullptr;
  if (!db_) {
    error_ = "database not open";
    return false;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) !=
      SQLITE_OK) {
    error_ = sqlite3_errmsg(db_);
    return false;
  }
  // SQLite numbers parameters from 1, so params[0] fills ?1. On a failed bind the statement is
  // finalised here and the caller gets none to clean up.
  for (size_t i = 0; i < params.size(); ++i) {
    int idx = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    const Value& v = params[i];
    if (std::holds_alternative<Null>(v)) {
      rc = sqlite3_bind_null(st, idx);
    } else if (auto* n = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(st, idx, *n);
    } else if (auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(st, idx, *d);
    } else if (auto* s = std::get_if<std::string>(&v)) {
      // SQLITE_TRANSIENT makes SQLite copy the bytes, since a Query is stepped after params may be
      // gone.
      rc = sqlite3_bind_text64(st, idx, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (auto* b = std::get_if<Blob>(&v)) {
      // An empty vector may have a null data pointer, which would bind NULL instead of a blob of
      // length 0.
      rc = b->empty() ? sqlite3_bind_zeroblob(st, idx, 0)
                      : sqlite3_bind_blob64(st, idx, b->data(), b->size(), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
      error_ = sqlite3_errmsg(db_);
      sqlite3_finalize(st);
      return false;
    }
  }
  *out = st;
  return true;
}

bool Database::exec(const std::string& sql, const std::vector<Value>& params) {
  sqlite3_stmt* st = nullptr;
  if (!prepare(sql, params, &st)) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  bool ok = rc == SQLITE_DONE;
  if (!ok) error_ = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  return ok;
}

Query Database::query(const std::string& sql, const std::vector<Value>& params) {
  Query q;
  sqlite3_stmt* st = nullptr;
  if (prepare(sql, params, &st)) q.stmt_ = st;
  else q.failed_ = true;
  return q;
}

std::string Database::queryText(const std::string& sql, const std::vector<Value>& params,
                                const std::string& def) {
  Query q = query(sql, params);
  if (q.valid() && q.step()) return q.columnText(0);
  // Without a connection, the reason prepare stored is kept.
  if (q.failed() && db_) error_ = sqlite3_errmsg(db_);
  return def;
}

std::int64_t Database::queryInt(const std::string& sql, const std::vector<Value>& params,
                                std::int64_t def) {
  Query q = query(sql, params);
  if (q.valid() && q.step()) return q.columnInt(0);
  if (q.failed() && db_) error_ = sqlite3_errmsg(db_);
  return def;
}

bool isPlainIdentifier(const std::string& name) {
  if (name.empty()) return false;
  // The character tests need unsigned values, as a negative char is undefined for them. "show_2"
  // passes; "2show" and "a b" do not.
  auto c0 = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(c0) && c0 != '_') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

bool Database::attach(const std::string& path, const std::string& schema) {
  if (!isPlainIdentifier(schema)) {
    error_ = "invalid schema name";
    return false;
  }
  // The schema name becomes part of the SQL text, so the check above must come first.
  return exec("ATTACH DATABASE ?1 AS " + schema, {path});
}

bool Database::detach(const std::string& schema) {
  if (!isPlainIdentifier(schema)) {
    error_ = "invalid schema name";
    return false;
  }
  return exec("DETACH DATABASE " + schema);
}

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

bool Database::integrityOk() {
  return queryText("PRAGMA quick_check", {}, "") == "ok";
}

}  // namespace jixdb
