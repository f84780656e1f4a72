#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "SaveStick.h"
#include "TempHome.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace fs = std::filesystem;

namespace {

// A production-like body of n cue elements, each line tagged with a mark so
// two versions can be told apart.
void writeBody(tyXMLOut& out, int n, const std::string& mark) {
  writeXMLHeader(out);
  writeTag(out, "Production");
  for (int i = 1; i <= n; ++i) {
    writeTag(out, "Cue");
    writeTagWithContent(out, "CueId", "Q" + std::to_string(i));
    writeTagWithContent(out, "Description", mark + " cue " + std::to_string(i));
    writeUnTag(out, "Cue");
  }
  writeUnTag(out, "Production");
}

std::string bodyText(int n, const std::string& mark) {
  std::string t = "\xEF\xBB\xBF";
  tyXMLOut out;
  out.pText = &t;
  writeBody(out, n, mark);
  return t;
}

}  // namespace

TEST(SaveThroughTemp, NewFileThenBackupOfThePrevious) {
  jixtest::TempHome home;
  const std::string target = home.path() + "/Show.jix11";
  EXPECT_EQ(cueFileTempName(target), home.path() + "/Show.jix11.$$$");
  EXPECT_EQ(cueFileBackupName(target), home.path() + "/Show.jix11.bak");
  EXPECT_EQ(cueFileBackupName(home.path() + "/a.b/Show"), home.path() + "/a.b/Show.bak");
  ASSERT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 3, "one"); }),
            JIX_SAVE_OK);
  EXPECT_EQ(jixtest::readFile(target), bodyText(3, "one"));
  EXPECT_FALSE(fs::exists(cueFileBackupName(target)));
  EXPECT_FALSE(fs::exists(cueFileTempName(target)));
  jixtest::writeFile(cueFileBackupName(target), "stale backup");
  ASSERT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 3, "two"); }),
            JIX_SAVE_OK);
  EXPECT_EQ(jixtest::readFile(target), bodyText(3, "two"));
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(target)), bodyText(3, "one"));
  // Saving again must not change the backup made by the previous save.
  ASSERT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 3, "three"); }),
            JIX_SAVE_OK);
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(target)), bodyText(3, "two"));
}

// Two productions that differ only in their extension keep their own
// temporary file and backup, so saving one never costs the other's backup.
TEST(SaveThroughTemp, ExtensionsKeepTheirOwnBackups) {
  jixtest::TempHome home;
  const std::string cur = home.path() + "/Show.jix11";
  const std::string old = home.path() + "/Show.jixq";
  EXPECT_NE(cueFileTempName(cur), cueFileTempName(old));
  for (const char* mark : {"one", "two"}) {
    ASSERT_EQ(saveThroughTempFile(cur, true, [&](tyXMLOut& o) { writeBody(o, 3, std::string("cur ") + mark); }),
              JIX_SAVE_OK);
    ASSERT_EQ(saveThroughTempFile(old, true, [&](tyXMLOut& o) { writeBody(o, 3, std::string("old ") + mark); }),
              JIX_SAVE_OK);
  }
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(cur)), bodyText(3, "cur one"));
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(old)), bodyText(3, "old one"));
  EXPECT_EQ(jixtest::readFile(cur), bodyText(3, "cur two"));
  EXPECT_EQ(jixtest::readFile(old), bodyText(3, "old two"));
}

// A production kept private stays private, and one reached through a
// symbolic link is saved into the file the link names: the link stays a
// link, and the backup and temporary file sit beside the real file.
TEST(SaveThroughTemp, KeepsModeAndSavesThroughLinks) {
  jixtest::TempHome home;
  const std::string real = home.path() + "/shows/Real.jix11";
  fs::create_directories(home.path() + "/shows");
  ASSERT_EQ(saveThroughTempFile(real, true, [](tyXMLOut& o) { writeBody(o, 3, "one"); }),
            JIX_SAVE_OK);
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  const std::string link = home.path() + "/Show.jix11";
  const std::string link2 = home.path() + "/Again.jix11";
  fs::create_symlink("shows/Real.jix11", link);  // relative, as users make them
  fs::create_symlink(link, link2);                // and a link to the link
  EXPECT_EQ(cueFileSaveTarget(link2), home.path() + "/shows/Real.jix11");
  EXPECT_EQ(cueFileSaveTarget(real), real);

  ASSERT_EQ(saveThroughTempFile(link2, true, [](tyXMLOut& o) { writeBody(o, 3, "two"); }),
            JIX_SAVE_OK);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(link2));
  EXPECT_EQ(jixtest::readFile(real), bodyText(3, "two"));
  EXPECT_EQ(jixtest::readFile(link), bodyText(3, "two"));
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(real)), bodyText(3, "one"));
  EXPECT_FALSE(fs::exists(cueFileBackupName(link)));
  EXPECT_FALSE(fs::exists(cueFileBackupName(link2)));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A group-readable file keeps exactly its own bits too.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(saveThroughTempFile(real, true, [](tyXMLOut& o) { writeBody(o, 3, "three"); }),
            JIX_SAVE_OK);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SaveThroughTemp, ShortTargetsAndShortOrFailedWrites) {
  jixtest::TempHome home;
  const std::string target = home.path() + "/Show.jix11";
  jixtest::writeFile(target, "one line\r\ntwo\r\n");
  ASSERT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 1, "x"); }),
            JIX_SAVE_OK);
  EXPECT_FALSE(fs::exists(cueFileBackupName(target)));  // 2 lines: not backed up

  const std::string before = jixtest::readFile(target);
  EXPECT_EQ(saveThroughTempFile(target, false, [](tyXMLOut& o) { writeOutLine(o, "<a>"); }),
            JIX_SAVE_TOO_SHORT);
  EXPECT_EQ(jixtest::readFile(target), before);
  EXPECT_TRUE(fs::exists(cueFileTempName(target)));  // left beside the target

  EXPECT_EQ(saveThroughTempFile(target, false,
                                [](tyXMLOut& o) {
                                  writeBody(o, 5, "x");
                                  o.bFailed = true;  // as a full disk reports
                                }),
            JIX_SAVE_WRITE_FAILED);
  EXPECT_EQ(jixtest::readFile(target), before);
  EXPECT_FALSE(fs::exists(cueFileTempName(target)));

  EXPECT_EQ(saveThroughTempFile(home.path() + "/none/x.jix11", true,
                                [](tyXMLOut& o) { writeBody(o, 2, "x"); }),
            JIX_SAVE_CREATE_FAILED);
}

TEST(SaveThroughTemp, RenameMessageNamesFilesAndFolder) {
  setenv("XDG_DOCUMENTS_DIR", "/home/u/Documents", 1);
  EXPECT_EQ(renameFailedMessage("/s/Show.$$$", "/s/Show.jix11"),
            "Trying to rename Show.$$$ to Show.jix11 has failed.\r\n\r\nThis may be due to a "
            "permissions failure in updating files in /s/.\r\n\r\nPlease use the menu item "
            "'File / Save As...' to save your file to another folder, such as \"Documents/\".");
  unsetenv("XDG_DOCUMENTS_DIR");
}

// The folder the message suggests is the user's own documents folder as the
// desktop names it: most desktops name it in user-dirs.dirs only, in the
// user's language, and start-up takes the folder from there.
TEST(SaveThroughTemp, RenameMessageSuggestsTheUsersOwnDocumentsFolder) {
  jixtest::TempHome home;
  unsetenv("XDG_DOCUMENTS_DIR");
  fs::create_directories(home.config());
  jixtest::writeFile(home.config() + "/user-dirs.dirs",
                     "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  gsMyDocumentsPath.clear();
  std::string text = renameFailedMessage("/s/Show.jix11", "/s/Show.bak");
  EXPECT_TRUE(text.ends_with("to save your file to another folder, such as \"Dokumente/\".")) << text;
  // The folder start-up found stands for the rest of the run.
  gsMyDocumentsPath = home.path() + "/Papiere/";
  text = renameFailedMessage("/s/Show.jix11", "/s/Show.bak");
  EXPECT_TRUE(text.ends_with("to save your file to another folder, such as \"Papiere/\".")) << text;
  gsMyDocumentsPath.clear();
}

// A saving process killed at any moment leaves the old production or the
// new one under the target's name, never a torn file.
TEST(SaveThroughTemp, ProcessKilledMidSaveLeavesAWholeFile) {
  jixtest::TempHome home;
  const std::string target = home.path() + "/Show.jix11";
  const int n = 20000;
  ASSERT_EQ(saveThroughTempFile(target, true, [&](tyXMLOut& o) { writeBody(o, n, "old"); }),
            JIX_SAVE_OK);
  const std::string oldText = bodyText(n, "old");
  const std::string newText = bodyText(n, "new");

  // Killed by itself half-way through writing: the old file is intact.
  pid_t pid = jixtest::forkEndingWithParent();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    saveThroughTempFile(target, true, [&](tyXMLOut& o) {
      writeBody(o, n / 2, "new");
      std::fflush(o.fp);
      raise(SIGKILL);
    });
    _exit(0);
  }
  int status = jixtest::waitChild(pid, "the child killed half-way through a save", 60);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(jixtest::readFile(target), oldText);
  EXPECT_TRUE(fs::exists(cueFileTempName(target)));

  // Killed from outside at varying moments while saving over and over.
  for (int delayMs : {1, 5, 15, 40, 90}) {
    pid = jixtest::forkEndingWithParent();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int k = 0;; ++k)
        saveThroughTempFile(target, true,
                            [&](tyXMLOut& o) { writeBody(o, n, k % 2 ? "old" : "new"); });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const std::string now = jixtest::readFile(target);
    EXPECT_TRUE(now == oldText || now == newText) << "torn file after " << delayMs << " ms";
  }
  // Whether any of the killed saves got as far as the backup depends on the
  // machine's load; a save left to finish keeps the file it replaces.
  const std::string before = jixtest::readFile(target);
  ASSERT_EQ(saveThroughTempFile(target, true, [&](tyXMLOut& o) { writeBody(o, n, "last"); }),
            JIX_SAVE_OK);
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(target)), before);
}

// Where no hard link can be made and the disk fills while the backup is
// copied, the save removes what it made, keeps the production and its
// backup as they were, and says that the disk is full.
TEST(SaveThroughTemp, NoHardLinksAndAFullDiskLeaveNothingBehind) {
  jixtest::TempHome home;
  const std::string target = home.path() + "/Show.jix11";
  ASSERT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 200, "old"); }), JIX_SAVE_OK);
  jixtest::writeFile(cueFileBackupName(target), "older backup");
  const std::string oldText = jixtest::readFile(target);
  const std::string newText = bodyText(200, "new");
  int err = 0;
  {
    // Room for the new file and part of the backup copy.
    const jixtest::SaveStick stick(newText.size() + oldText.size() / 2);
    EXPECT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 200, "new"); }, &err),
              JIX_SAVE_BACKUP_FAILED);
  }
  EXPECT_EQ(err, ENOSPC);
  EXPECT_EQ(jixtest::readFile(target), oldText);
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(target)), "older backup");
  EXPECT_FALSE(fs::exists(cueFileTempName(target)));
  EXPECT_FALSE(fs::exists(cueFileBackupName(target) + ".new"));
  const std::string said = saveFailedMessage(JIX_SAVE_BACKUP_FAILED, err, target);
  EXPECT_NE(said.find("is full"), std::string::npos) << said;
  EXPECT_EQ(said.find("permissions"), std::string::npos) << said;

  // With room enough the same stick takes the save, the backup a copy.
  {
    const jixtest::SaveStick stick(newText.size() + oldText.size());
    EXPECT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 200, "new"); }, &err),
              JIX_SAVE_OK);
  }
  EXPECT_EQ(jixtest::readFile(target), newText);
  EXPECT_EQ(jixtest::readFile(cueFileBackupName(target)), oldText);

  // A disk full before the new file is whole: nothing is left of it either.
  {
    const jixtest::SaveStick stick(newText.size() / 3);
    EXPECT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 200, "newer"); }, &err),
              JIX_SAVE_WRITE_FAILED);
  }
  EXPECT_EQ(err, ENOSPC);
  EXPECT_EQ(jixtest::readFile(target), newText);
  EXPECT_FALSE(fs::exists(cueFileTempName(target)));
}

// A write the kernel refuses (here a file-size limit, as a FAT stick has at
// 4 GiB) fails the save with the kernel's reason and leaves no file.
TEST(SaveThroughTemp, AWriteTheSystemRefusesGivesItsReason) {
  jixtest::TempHome home;
  const std::string target = home.path() + "/Show.jix11";
  ASSERT_EQ(saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 3, "old"); }), JIX_SAVE_OK);
  const std::string oldText = jixtest::readFile(target);
  const pid_t pid = jixtest::forkEndingWithParent();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
    int err = 0;
    const int rc = saveThroughTempFile(target, true, [](tyXMLOut& o) { writeBody(o, 2000, "new"); }, &err);
    _exit(rc == JIX_SAVE_WRITE_FAILED && err == EFBIG ? 0 : 10 + rc);
  }
  const int status = jixtest::waitChild(pid, "the child saving past its file size limit", 60);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(jixtest::readFile(target), oldText);
  EXPECT_FALSE(fs::exists(cueFileTempName(target)));
  EXPECT_NE(saveFailedMessage(JIX_SAVE_WRITE_FAILED, EFBIG, target).find(std::strerror(EFBIG)), std::string::npos);
}
