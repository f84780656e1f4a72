/*
 * Drives the ini functions, which share one open file and one selected group between calls. A test
 * writes a file, opens it, selects a group, reads or writes keys and closes; edits stay in memory
 * until iniClose, or until another file is opened, and only then reach the disk. Most tests then
 * compare the whole file byte for byte, so a change in spacing, line ends or the place of a new
 * key shows up as a failure. The last two tests cover the preferences form, which writes by other
 * rules than the plain one.
 */
#include "platform/sys/Sys.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Closing in TearDown keeps a file left open, by design or by a failed ASSERT, from reaching the
// next test. It runs before the home member is destroyed, so a late write-back still finds its
// folder.
class Ini : public ::testing::Test {
protected:
  void TearDown() override { iniClose(); }
  std::string file(const std::string& name = "p.jixp") const { return home.path() + "/" + name; }
  jixtest::TempHome home;
};

}  // namespace

TEST_F(Ini, RoundTripKeepsOrderCommentsAndOddLines) {
  const std::string original =
      "; preferences\n"
      "[Init]\n"
      "RunState = R\n"
      "this line is not a pair\n"
      "\n"
      "[GeneralOptions]\n"
      "# font\n"
      "DfltFontName=Tahoma\n"
      "DfltFontSize=8\n";
  jixtest::writeFile(file(), original);
  ASSERT_TRUE(iniOpen(file()));
  EXPECT_TRUE(iniIsOpen());
  iniSelectGroup("Init");
  EXPECT_EQ(iniReadString("RunState", "C"), "R");
  iniSelectGroup("GeneralOptions");
  EXPECT_EQ(iniReadString("DfltFontName", ""), "Tahoma");
  EXPECT_EQ(iniReadLong("DfltFontSize", 0), 8);
  ASSERT_TRUE(iniClose());
  EXPECT_FALSE(iniIsOpen());
  EXPECT_EQ(jixtest::readFile(file()), original) << "nothing changed, nothing rewritten";

  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("Init");
  // Only a written line is laid out anew: "RunState = R" becomes "RunState=I", without the spaces.
  iniWriteString("RunState", "I");
  // A new key goes after the group's last line that is not blank, here the odd line, so the blank
  // line still parts the two groups.
  iniWriteString("SessionId", "abc 123");
  iniSelectGroup("GeneralOptions");
  iniWriteLong("DfltFontSize", 10);
  // Writing to a group the file lacks adds it at the end, with a blank line before it.
  iniSelectGroup("New");
  iniWriteLong("Neg", -42);
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()),
            "; preferences\n"
            "[Init]\n"
            "RunState=I\n"
            "this line is not a pair\n"
            "SessionId=abc 123\n"
            "\n"
            "[GeneralOptions]\n"
            "# font\n"
            "DfltFontName=Tahoma\n"
            "DfltFontSize=10\n"
            "\n"
            "[New]\n"
            "Neg=-42\n");

  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("New");
  EXPECT_EQ(iniReadLong("Neg", 0), -42);
  iniSelectGroup("Init");
  EXPECT_EQ(iniReadString("SessionId", ""), "abc 123");
}

TEST_F(Ini, DefaultsForMissingFileGroupKeyAndClosedFile) {
  EXPECT_FALSE(iniOpen(file("missing.jixp")));
  EXPECT_FALSE(iniIsOpen());
  EXPECT_EQ(iniReadString("A", "dflt"), "dflt");
  EXPECT_EQ(iniReadLong("A", 7), 7);
  EXPECT_DOUBLE_EQ(iniReadDouble("A", 1.5), 1.5);
  iniWriteString("A", "ignored");  // no file open: nothing happens
  EXPECT_TRUE(iniListGroup().empty());
  // Closing with nothing open is a success, not an error.
  EXPECT_TRUE(iniClose());
  EXPECT_FALSE(fs::exists(file("missing.jixp")));

  jixtest::writeFile(file(), "[G]\nA=1\n");
  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("Other");
  EXPECT_EQ(iniReadLong("A", 5), 5);
  iniSelectGroup("G");
  EXPECT_EQ(iniReadLong("B", 6), 6);
  EXPECT_EQ(iniReadString("A", "x"), "1");
}

TEST_F(Ini, GroupsAndKeysIgnoreCase) {
  jixtest::writeFile(file(), "[GeneralOptions]\nLanguage=DE\n");
  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("generaloptions");
  EXPECT_EQ(iniReadString("LANGUAGE", ""), "DE");
  iniWriteString("language", "FR");  // replaces, keeping the file's spelling of the key
  EXPECT_EQ(iniListGroup().size(), 1u);
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()), "[GeneralOptions]\nLanguage=FR\n");
}

TEST_F(Ini, NumbersAcceptOnlyWholeNumbersElseDefault) {
  // Big needs more than 32 bits and must come through whole, while Huge passes 64 bits and must
  // give the default rather than a clamped value. Blanks around a number are dropped, but trailing
  // letters or a fraction spoil it. No key holds -1, so that result can only be the default.
  jixtest::writeFile(file(),
                     "[N]\nI=123\nP=+5\nNeg=-9\nBig=99999999999\nSp= 12 \nJunk=12abc\nE=\nF=1.5\n"
                     "Huge=99999999999999999999999\nD=-2.25e1\nNan=nan\nWord=abc\n");
  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("N");
  const std::pair<const char*, int64_t> longs[] = {
      {"I", 123}, {"P", 5}, {"Neg", -9}, {"Big", 99999999999LL}, {"Sp", 12}, {"Junk", -1},
      {"E", -1}, {"F", -1}, {"Huge", -1}, {"Word", -1}};
  for (auto& [k, v] : longs) EXPECT_EQ(iniReadLong(k, -1), v) << k;
  // No key holds 0.25, so it marks the default. D shows the exponent form, -2.25e1 being -22.5;
  // "nan" is refused although the C library's parser would take it.
  const std::pair<const char*, double> doubles[] = {
      {"F", 1.5}, {"I", 123.0}, {"D", -22.5}, {"Junk", 0.25}, {"Nan", 0.25}, {"E", 0.25}};
  for (auto& [k, v] : doubles) EXPECT_DOUBLE_EQ(iniReadDouble(k, 0.25), v) << k;
}

TEST_F(Ini, DoublesReadTheSameUnderACommaLocale) {
  jixtest::writeFile(file(), "[N]\nF=2.5\n");
  const char* old = setlocale(LC_NUMERIC, nullptr);
  // A later setlocale call may overwrite the returned text, so it is copied before the locale
  // changes.
  std::string saved = old ? old : "C";
  bool comma = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  if (!comma) {
    const std::string name = jixtest::makeCommaLocale(home.path() + "/locales");
    comma = !name.empty() && setlocale(LC_NUMERIC, name.c_str()) != nullptr;
  }
  if (comma) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    ASSERT_STREQ(buf, "2,5") << "the locale in force writes a comma";
  }
  bool opened = iniOpen(file());
  iniSelectGroup("N");
  double read = iniReadDouble("F", 0.0);
  // The locale belongs to the whole process and a failed ASSERT returns at once, so it is put back
  // before the checks below.
  setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(opened);
  EXPECT_DOUBLE_EQ(read, 2.5);
  if (!comma) GTEST_SKIP() << "no de_DE locale installed; read checked in the C locale only";
}

TEST_F(Ini, ListAndRemoveKeysOfAGroup) {
  jixtest::writeFile(file(), "Top=0\n[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\nX=dup\n");
  ASSERT_TRUE(iniOpen(file()));
  // Before any group is selected the keys above the first group are seen.
  EXPECT_EQ(iniReadLong("Top", -1), 0);
  iniSelectGroup("A");
  using KV = std::vector<std::pair<std::string, std::string>>;
  // [A] and [a] are read as one group, so w from the second section is listed too. X=dup is not,
  // as the first x hides it.
  EXPECT_EQ(iniListGroup(), (KV{{"x", "1"}, {"y", "2"}, {"w", "4"}}));
  // Both x=1 and X=dup must go: removing just the first would bring "dup" to light in the read
  // below.
  iniRemoveKey("X");
  iniRemoveKey("nothing");
  EXPECT_EQ(iniListGroup(), (KV{{"y", "2"}, {"w", "4"}}));
  EXPECT_EQ(iniReadString("x", "gone"), "gone");
  iniSelectGroup("B");
  EXPECT_EQ(iniListGroup(), (KV{{"z", "3"}}));
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()), "Top=0\n[A]\ny=2\n[B]\nz=3\n[a]\nw=4\n");
}

// A group goes with every section of its name, in any letter case; other
// lines stay, and removing a group the file lacks writes nothing.
TEST_F(Ini, RemovingAGroupTakesItsGroupLinesAndKeys) {
  const std::string original = "; top\n[A]\nx=1\n; note\n[B]\nz=3\n[a]\nw=4\n";
  jixtest::writeFile(file(), original);
  ASSERT_TRUE(iniOpen(file()));
  iniRemoveGroup("none");
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()), original);

  ASSERT_TRUE(iniOpen(file()));
  // The name is trimmed and matched in any case, so " a " takes both [A] and [a]. The note inside
  // [A] outlives its group.
  iniRemoveGroup(" a ");
  iniSelectGroup("A");
  EXPECT_TRUE(iniListGroup().empty());
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()), "; top\n; note\n[B]\nz=3\n");
}

TEST_F(Ini, GarbageEmptyAndBinaryFilesNeverFail) {
  // The text holds zero bytes, so its length comes from sizeof, less the terminator; a plain C
  // string would end at the first zero.
  static const char raw[] = "\xff\xfe[G\x00]\n=novalue\n\x80\x81=\xc3\x28\n[G]\nk\x00z=v\x00w\nok=1\n\0\0";
  std::string junk(raw, sizeof raw - 1);
  jixtest::writeFile(file(), junk);
  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("G");
  EXPECT_EQ(iniReadLong("ok", 0), 1);
  EXPECT_EQ(iniReadString(std::string("k\0z", 3), ""), std::string("v\0w", 3));
  iniWriteLong("ok", 2);
  ASSERT_TRUE(iniClose());
  std::string back = jixtest::readFile(file());
  // The line that is not valid UTF-8 comes back byte for byte although another line was changed.
  EXPECT_NE(back.find(std::string("\x80\x81=\xc3\x28\n", 6)), std::string::npos);
  EXPECT_NE(back.find("ok=2\n"), std::string::npos);

  jixtest::writeFile(file("empty.jixp"), "");
  ASSERT_TRUE(iniOpen(file("empty.jixp")));
  EXPECT_EQ(iniReadString("A", "d"), "d");
  EXPECT_TRUE(iniListGroup().empty());
  iniSelectGroup("Init");
  iniWriteString("RunState", "C");
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file("empty.jixp")), "[Init]\nRunState=C\n");
}

TEST_F(Ini, WindowsLineEndsAndByteOrderMarkKept) {
  // The group line must be recognised right behind the byte order mark, and the value must read as
  // "R" without the carriage return.
  jixtest::writeFile(file(), "\xEF\xBB\xBF[Init]\r\nRunState = R\r\n");
  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("Init");
  EXPECT_EQ(iniReadString("RunState", ""), "R");
  iniWriteString("RunState", "C");
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()), "\xEF\xBB\xBF[Init]\r\nRunState=C\r\n");
}

TEST_F(Ini, LineBreaksInTextCannotAddKeysOrGroups) {
  ASSERT_TRUE(iniCreate(file()));
  iniSelectGroup("G");
  // Each line break is written as a space, so the value stays on one line and its "[Init]" cannot
  // start a group when the file is read again.
  iniWriteString("Title", "Act 1\n[Init]\nRunState=R");
  iniWriteString("bad=key", "v");  // a key the file cannot hold: ignored
  ASSERT_TRUE(iniClose());
  ASSERT_TRUE(iniOpen(file()));
  iniSelectGroup("G");
  EXPECT_EQ(iniReadString("Title", ""), "Act 1 [Init] RunState=R");
  EXPECT_EQ(iniListGroup().size(), 1u);
  iniSelectGroup("Init");
  EXPECT_TRUE(iniListGroup().empty());
}

TEST_F(Ini, UnreadableOrUncreatableFilesAnswerFalse) {
  fs::create_directories(file("adir"));
  EXPECT_FALSE(iniOpen(file("adir")));
  EXPECT_FALSE(iniCreate(file("adir")));
  EXPECT_FALSE(iniCreate(home.path() + "/no/such/folder/p.jixp"));
  EXPECT_FALSE(iniIsOpen());
}

TEST_F(Ini, CreateTruncatesAndOpeningAnotherFileClosesTheFirst) {
  jixtest::writeFile(file(), "[G]\nA=1\n");
  ASSERT_TRUE(iniCreate(file()));
  EXPECT_EQ(fs::file_size(file()), 0u);
  iniSelectGroup("G");
  EXPECT_EQ(iniReadLong("A", 0), 0);
  iniWriteLong("A", 3);
  jixtest::writeFile(file("second.jixp"), "[H]\nB=2\n");
  ASSERT_TRUE(iniOpen(file("second.jixp")));  // writes the first one back
  EXPECT_EQ(jixtest::readFile(file()), "[G]\nA=3\n");
  iniSelectGroup("H");
  EXPECT_EQ(iniReadLong("B", 0), 2);
}

TEST_F(Ini, WriteBackIsAtomicAndKeepsPermissions) {
  std::string dir = home.path() + "/prefs";
  fs::create_directories(dir);
  std::string p = dir + "/p.jixp";
  jixtest::writeFile(p, "[G]\nA=1\n");
  chmod(p.c_str(), 0640);
  ASSERT_TRUE(iniOpen(p));
  iniSelectGroup("G");
  iniWriteLong("A", 2);
  struct stat st1 {};
  stat(p.c_str(), &st1);
  ASSERT_TRUE(iniClose());
  struct stat st2 {};
  stat(p.c_str(), &st2);
  EXPECT_NE(st1.st_ino, st2.st_ino) << "written to a new file and renamed over the old";
  EXPECT_EQ(st2.st_mode & 0777, 0640u);
  EXPECT_EQ(jixtest::readFile(p), "[G]\nA=2\n");
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "no temporary file left behind";

  // When the folder cannot take the temporary file, the write fails and the
  // old file stays whole.
  ASSERT_TRUE(iniOpen(p));
  iniSelectGroup("G");
  iniWriteLong("A", 3);
  // Moving the folder away makes the path given to iniOpen lead nowhere. This fails the write for
  // the superuser too, whom a read-only mode would not stop.
  fs::rename(dir, dir + "-moved");
  EXPECT_FALSE(iniClose());
  EXPECT_EQ(jixtest::readFile(dir + "-moved/p.jixp"), "[G]\nA=2\n");
  // A failed close still closes: the pending A=3 is dropped, and calling iniClose again would not
  // retry the write.
  EXPECT_FALSE(iniIsOpen());
}

TEST_F(Ini, WritesThroughASymbolicLink) {
  jixtest::writeFile(file("real.jixp"), "[G]\nA=1\n");
  fs::create_symlink(file("real.jixp"), file("link.jixp"));
  // The write-back renames a new file into place. Done at the link's own path, that would replace
  // the link and leave real.jixp with the old value.
  ASSERT_TRUE(iniOpen(file("link.jixp")));
  iniSelectGroup("G");
  iniWriteLong("A", 9);
  ASSERT_TRUE(iniClose());
  EXPECT_TRUE(fs::is_symlink(file("link.jixp")));
  EXPECT_EQ(jixtest::readFile(file("real.jixp")), "[G]\nA=9\n");
}

// The preferences form: Latin-1 without the mark read as UTF-8, written back
// with the mark and CR LF, comments as "; text", written keys as "Key = Value"
// under the writer's spelling, no blank line before a new group, and a write
// of an unchanged value still writes the file out.
TEST_F(Ini, PrefsFormNormalisesWhatItWritesBack) {
  // The byte E9 is é in Latin-1 but not valid UTF-8 on its own.
  jixtest::writeFile(file(), ";caf\xE9\n[g]\nKEY=caf\xE9\nother=1\n");
  ASSERT_TRUE(iniOpen(file(), IniForm::Prefs));
  iniSelectGroup("G");
  EXPECT_EQ(iniReadString("key", ""), "café");
  EXPECT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()), ";caf\xE9\n[g]\nKEY=caf\xE9\nother=1\n") << "read only: untouched";

  ASSERT_TRUE(iniOpen(file(), IniForm::Prefs));
  iniSelectGroup("G");
  // This write alone has the whole file put out in the new form: mark, CR LF and "; café". The key
  // takes the spelling "Key" given here, while [g] keeps the file's, and "other=1" keeps its
  // spacing because it was not written.
  iniWriteString("Key", "café");  // the same value
  iniSelectGroup("New");
  iniWriteLong("N", 5);
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()),
            "\xEF\xBB\xBF; café\r\n[g]\r\nKey = café\r\nother=1\r\n[New]\r\nN = 5\r\n");
}

// A preferences file edited by hand: a comment before a group belongs to that
// group, so a key new to the group above goes after that group's last key.
TEST_F(Ini, PrefsFormPutsANewKeyAfterItsGroupsLastKey) {
  // In group A the key n lands after k and before the comment, where the plain form would go by
  // the last line that is not blank. Group C has no key to follow, so p goes straight under the
  // group line, above the comment.
  jixtest::writeFile(file(), "\xEF\xBB\xBF[A]\r\nk = 1\r\n; the next group\r\n[B]\r\nm = 2\r\n[C]\r\n; only a comment\r\n");
  ASSERT_TRUE(iniOpen(file(), IniForm::Prefs));
  iniSelectGroup("A");
  iniWriteLong("n", 3);
  iniSelectGroup("C");
  iniWriteLong("p", 4);
  ASSERT_TRUE(iniClose());
  EXPECT_EQ(jixtest::readFile(file()),
            "\xEF\xBB\xBF[A]\r\nk = 1\r\nn = 3\r\n; the next group\r\n[B]\r\nm = 2\r\n[C]\r\np = 4\r\n; only a comment\r\n");
}
