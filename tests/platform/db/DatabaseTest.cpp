/*
 * Drives the SQLite wrapper against real files in a temporary home and checks what comes back.
 * Values go in as bound parameters and are read by stepping a query, and rows also pass between
 * two files through an attached schema. Failures must show as false, an invalid query, a fallback
 * value or an error text.
 */
#include "jixdb/Database.h"

#include <gtest/gtest.h>

#include "TempHome.h"

using jixdb::Blob;
using jixdb::Database;

TEST(Database, BoundTextAndBlobRoundTrip) {
  jixtest::TempHome home;
  Database db;
  ASSERT_TRUE(db.open(home.path() + "/a.db"));
  ASSERT_TRUE(db.exec("CREATE TABLE t(name TEXT, size INT, data BLOB)"));
  // A name that would break pasted SQL is stored and found exactly.
  const std::string name = "O'Brien\"; DROP TABLE t; --";
  // Zero bytes at both ends catch a blob cut at a terminator, and 5000000000 is past the 32-bit
  // range, so a narrowed integer fails too.
  Blob blob = {0, 1, 0x7f, 0x80, 0xff, 0};
  ASSERT_TRUE(db.exec("INSERT INTO t VALUES(?1, ?2, ?3)",
                      {name, std::int64_t(5000000000LL), blob}));
  EXPECT_EQ(db.changes(), 1);
  auto q = db.query("SELECT size, data FROM t WHERE name = ?1", {name});
  ASSERT_TRUE(q.valid());
  ASSERT_TRUE(q.step());
  EXPECT_EQ(q.columnInt(0), 5000000000LL);
  EXPECT_EQ(q.columnBlob(1), blob);
  EXPECT_EQ(q.columnBytes(1), 6);
  EXPECT_FALSE(q.step());
  EXPECT_FALSE(q.failed());
  EXPECT_EQ(db.queryInt("SELECT COUNT(*) FROM t"), 1);
}

TEST(Database, AttachCopiesBetweenFilesAndRejectsBadSchemaNames) {
  jixtest::TempHome home;
  const std::string other = home.path() + "/it's other.db";
  {
    Database b;
    ASSERT_TRUE(b.open(other));
    ASSERT_TRUE(b.exec("CREATE TABLE t(x INT)"));
    ASSERT_TRUE(b.exec("INSERT INTO t VALUES(7)"));
  }
  Database a;
  ASSERT_TRUE(a.open(home.path() + "/a.db"));
  ASSERT_TRUE(a.exec("CREATE TABLE t(x INT)"));
  ASSERT_TRUE(a.attach(other, "proddb"));
  ASSERT_TRUE(a.exec("INSERT INTO t SELECT * FROM proddb.t"));
  EXPECT_EQ(a.queryInt("SELECT x FROM t"), 7);
  EXPECT_TRUE(a.detach("proddb"));
  EXPECT_FALSE(a.attach(other, "x; DROP TABLE t"));
  EXPECT_FALSE(a.detach("1abc"));
  // Still one row: the DROP inside the refused schema name did not run.
  EXPECT_EQ(a.queryInt("SELECT COUNT(*) FROM t"), 1);
}

TEST(Database, CorruptFileAndErrorsAreReportedNotFatal) {
  jixtest::TempHome home;
  const std::string path = home.path() + "/junk.db";
  jixtest::writeFile(path, std::string(4096, 'x'));
  Database db;
  ASSERT_TRUE(db.open(path));  // SQLite opens lazily
  // The first statement has to read the header, and 4096 'x' bytes are not one, so the error shows
  // here.
  EXPECT_FALSE(db.exec("CREATE TABLE t(x INT)"));
  EXPECT_NE(db.lastError().find("not a database"), std::string::npos) << db.lastError();
  EXPECT_FALSE(db.integrityOk());
  EXPECT_EQ(db.queryText("SELECT COUNT(*) FROM sqlite_master", {}, "none"), "none");

  Database closed;
  EXPECT_FALSE(closed.exec("SELECT 1"));
  EXPECT_FALSE(closed.query("SELECT 1").valid());
  // A failed open on an object that was already open leaves it closed, not on the old file.
  EXPECT_FALSE(db.open(home.path() + "/missing/dir/x.db"));
  EXPECT_FALSE(db.isOpen());
}
