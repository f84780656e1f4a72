/*
 * Checks the folder lookups and the create, check and delete helpers against real folders, links
 * and modes, mostly inside a throwaway home. The lookups answer from the environment as it stands
 * at the call, so a test changes a variable or rewrites user-dirs.dirs and asks again at once.
 * Refusals come back as an empty string, false, -1 or a negative descriptor. The tables of cases
 * reuse one path, so each row first clears what the last one left there.
 */
#include "platform/sys/Sys.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>


namespace fs = std::filesystem;

// TempHome's paths end without a slash and each lookup adds one, so a caller can append a file
// name directly.
TEST(SysFolders, FollowTheXdgVariablesWithTrailingSlash) {
  jixtest::TempHome home;
  EXPECT_EQ(sysHomeDir(), home.path() + "/home/");
  EXPECT_EQ(sysConfigHome(), home.config() + "/");
  EXPECT_EQ(sysDataHome(), home.data() + "/");
  EXPECT_EQ(sysDocumentsDir(), home.documents() + "/");
  EXPECT_EQ(sysRuntimeDir(), home.runtime() + "/");
  EXPECT_EQ(sysTempDir(), home.path() + "/tmp/");
}

TEST(SysFolders, FallBackWhenVariablesAreUnset) {
  jixtest::TempHome home;
  for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                        "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR", "TMPDIR"})
    unsetenv(v);
  std::string h = home.path() + "/home/";
  EXPECT_EQ(sysConfigHome(), h + ".config/");
  EXPECT_EQ(sysDataHome(), h + ".local/share/");
  EXPECT_EQ(sysStateHome(), h + ".local/state/");
  EXPECT_EQ(sysCacheHome(), h + ".cache/");
  EXPECT_EQ(sysDocumentsDir(), h + "Documents/");
  EXPECT_EQ(sysTempDir(), "/tmp/");
  // Having no runtime folder is an answer of its own: a caller must test for the empty string,
  // since a name appended to it would become a relative path.
  EXPECT_EQ(sysRuntimeDir(), "") << "the shared temporary folder never stands in for it";
}

// The runtime folder the session names is taken only when no other user
// may write in it.
TEST(SysFolders, TheRuntimeFolderIsTakenOnlyWhenItIsTheUsersAlone) {
  jixtest::TempHome home;
  const std::string dir = home.path() + "/rt";
  struct {
    const char* what;
    fs::perms perms;
    bool file, link;
    bool taken;
  } const cases[] = {
      {"0700 folder", fs::perms::owner_all, false, false, true},
      {"0755 folder", fs::perms(0755), false, false, true},
      {"group may write", fs::perms(0770), false, false, false},
      {"anyone may write", fs::perms(0777), false, false, false},
      {"a file", fs::perms::owner_all, true, false, false},
      {"a link to a 0700 folder, as the user set it", fs::perms::owner_all, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all on a link takes only the link, so the folder behind it needs a call of its own.
    fs::remove_all(dir);
    fs::remove_all(dir + "-target");
    const std::string real = c.link ? dir + "-target" : dir;
    if (c.file) jixtest::writeFile(real, "x");
    else fs::create_directory(real);
    // The umask may drop bits from a new folder's mode, so the row's mode is set outright. Without
    // this the 0770 and 0777 rows could end up as 0755 and be taken.
    fs::permissions(real, c.perms, fs::perm_options::replace);
    if (c.link) fs::create_directory_symlink(real, dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(sysRuntimeDir(), c.taken ? dir + "/" : "");
  }
  setenv("XDG_RUNTIME_DIR", (home.path() + "/missing").c_str(), 1);
  EXPECT_EQ(sysRuntimeDir(), "");
}

TEST(SysFolders, AnotherUsersFolderIsNeitherTheRuntimeFolderNorAPrivateOne) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another user";
  jixtest::TempHome home;
  const std::string dir = home.path() + "/theirs";
  fs::create_directory(dir);
  // With mode 0700 the owner is the only reason left to refuse the folder. The superuser can write
  // there anyway, so trying access would accept it; the owner has to be compared.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
  ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  EXPECT_EQ(sysRuntimeDir(), "");
  EXPECT_FALSE(sysMakePrivateFolder(dir));
}

TEST(SysFolders, APrivateFolderIsMadeForThisUserAloneAndNeverThroughALink) {
  jixtest::TempHome home;
  const std::string base = home.path() + "/p";
  // Missing folders above it are made too, each for this user alone.
  ASSERT_TRUE(sysMakePrivateFolder(base + "/state/Orvane/"));
  for (const std::string& f : {base + "/state", base + "/state/Orvane"})
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_all) << f;
  // An existing folder counts as success here, where sysCreateFolder answers false for one.
  EXPECT_TRUE(sysMakePrivateFolder(base + "/state/Orvane")) << "already there";

  struct {
    const char* what;
    int kind;  // 0 folder of its mode, 1 a file, 2 a link to a folder
    fs::perms perms;
    bool ok;
  } const cases[] = {
      {"a folder others may read", 0, fs::perms(0755), true},
      {"a folder the group may write", 0, fs::perms(0775), false},
      {"a file", 1, fs::perms(0600), false},
      {"a link planted at the name", 2, fs::perms(0700), false},
  };
  // Write access for others decides, not read access: 0755 passes and 0775 does not. The link row
  // fails although it leads to this user's own folder, whereas sysRuntimeDir accepts a link.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string at = base + "/case", target = base + "/elsewhere";
    fs::remove_all(at);
    fs::remove_all(target);
    if (c.kind == 0) {
      fs::create_directory(at);
      fs::permissions(at, c.perms, fs::perm_options::replace);
    } else if (c.kind == 1) {
      jixtest::writeFile(at, "x");
    } else {
      fs::create_directory(target);
      fs::create_directory_symlink(target, at);
    }
    EXPECT_EQ(sysMakePrivateFolder(at), c.ok);
    // The mode is neither narrowed nor mended: 0755 stays 0755 after success and 0775 stays 0775
    // after refusal.
    if (c.kind == 0) {
      EXPECT_EQ(fs::status(at).permissions() & fs::perms::all, c.perms) << "left as it was";
    }
  }
}

TEST(SysFolders, ANewFileIsNeverAnExistingOneNorWrittenThroughALink) {
  jixtest::TempHome home;
  const std::string dir = home.path() + "/", victim = dir + "victim";
  jixtest::writeFile(victim, "untouched");
  struct {
    const char* what;
    int kind;  // 0 nothing there, 1 a file, 2 a link to the victim, 3 a link to a missing file
    bool made;
  } const cases[] = {
      {"nothing there", 0, true},
      {"a file", 1, false},
      {"a link to a file", 2, false},
      {"a link to a missing file", 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string at = dir + "new", missing = dir + "missing";
    fs::remove(at);
    if (c.kind == 1) jixtest::writeFile(at, "old");
    if (c.kind == 2) fs::create_symlink(victim, at);
    if (c.kind == 3) fs::create_symlink(missing, at);
    // The link to a missing file is the telling row: a check that follows links would find nothing
    // there, and a plain creating open would then make the file at the link's far end.
    const int fd = sysCreateNewFile(at, 0600);
    EXPECT_EQ(fd >= 0, c.made);
    if (fd >= 0) {
      EXPECT_EQ(write(fd, "new", 3), 3);
      close(fd);
      EXPECT_EQ(fs::status(at).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    if (c.kind == 1) {
      EXPECT_EQ(jixtest::readFile(at), "old");
    }
    EXPECT_EQ(jixtest::readFile(victim), "untouched");
    EXPECT_FALSE(fs::exists(missing));
  }
}

TEST(SysFolders, DocumentsFromUserDirsFile) {
  jixtest::TempHome home;
  unsetenv("XDG_DOCUMENTS_DIR");
  fs::create_directories(home.config());
  // The text holds $HOME literally and the lookup replaces it, so "$HOME/Papiers" becomes Papiers
  // under the temporary home. The comment and the desktop entry are passed over.
  jixtest::writeFile(home.config() + "/user-dirs.dirs",
                     "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
  EXPECT_EQ(sysDocumentsDir(), home.path() + "/home/Papiers/");
  jixtest::writeFile(home.config() + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(sysDocumentsDir(), "/srv/docs/");
  // A relative value is not valid there: the default applies.
  jixtest::writeFile(home.config() + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"docs\"\n");
  EXPECT_EQ(sysDocumentsDir(), home.path() + "/home/Documents/");
}

TEST(SysFolders, ProgramDirHoldsThisTestProgram) {
  std::string dir = sysProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // The program is looked for by its file name, so renaming the test's build target means changing
  // this string too.
  EXPECT_TRUE(fs::exists(dir + "test_platform_sys"));
}

TEST(SysFolders, FileChecksCreateAndDelete) {
  jixtest::TempHome home;
  std::string dir = home.path() + "/a/";
  EXPECT_FALSE(sysFolderExists(dir));
  EXPECT_TRUE(sysCreateFolder(dir));
  EXPECT_TRUE(sysFolderExists(dir));
  EXPECT_FALSE(sysCreateFolder(dir));  // already there
  EXPECT_FALSE(sysCreateFolder(home.path() + "/x/y/"));  // one level only
  EXPECT_FALSE(sysFileExists(dir));

  std::string f = dir + "f.txt";
  EXPECT_EQ(sysFileSize(f), -1);
  jixtest::writeFile(f, "12345");
  EXPECT_TRUE(sysFileExists(f));
  EXPECT_FALSE(sysFolderExists(f));
  EXPECT_EQ(sysFileSize(f), 5);
  EXPECT_TRUE(sysDeleteFile(f));
  EXPECT_FALSE(sysFileExists(f));
  EXPECT_FALSE(sysDeleteFile(f));
}
