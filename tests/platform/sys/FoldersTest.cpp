#include "platform/sys/Sys.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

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
  for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR",
                        "XDG_RUNTIME_DIR", "TMPDIR"})
    unsetenv(v);
  std::string h = home.path() + "/home/";
  EXPECT_EQ(sysConfigHome(), h + ".config/");
  EXPECT_EQ(sysDataHome(), h + ".local/share/");
  EXPECT_EQ(sysDocumentsDir(), h + "Documents/");
  EXPECT_EQ(sysTempDir(), "/tmp/");
  EXPECT_EQ(sysRuntimeDir(), "/tmp/");
}

TEST(SysFolders, DocumentsFromUserDirsFile) {
  jixtest::TempHome home;
  unsetenv("XDG_DOCUMENTS_DIR");
  fs::create_directories(home.config());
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
