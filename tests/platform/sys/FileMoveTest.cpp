// Moving and copying files and asking for free space, on real file systems:
// a move within one file system and across two (the temporary folder and the
// shared-memory one, where they differ), a target that exists, a copy
// stopped part-way or killed, and the free space set beside what stat
// reports.
#include "platform/sys/Sys.h"
#include "TempHome.h"
#include "EndWithParent.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using jixtest::readFile;
using jixtest::TempDir;
using jixtest::writeFile;

namespace {

std::string bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919) >> 3);
  return s;
}

dev_t deviceOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// A folder on another file system than the temporary folder, or "".
std::string otherFileSystemFolder(const std::string& beside) {
  if (!fs::is_directory("/dev/shm") || deviceOf("/dev/shm") == deviceOf(beside)) return "";
  char name[] = "/dev/shm/jixmove-XXXXXX";
  return ::mkdtemp(name) ? name : "";
}

}  // namespace

TEST(SysFileMove, RenamesWithinAFolderAndNeverReplacesAnotherFile) {
  TempDir d("move");
  const std::string a = d.path() + "/a.wav", b = d.path() + "/b.wav", c = d.path() + "/c.wav";
  const std::string sA = bytes(3000), sC = "other";
  writeFile(a, sA);
  writeFile(c, sC);
  EXPECT_EQ(sysMoveFile(a, c), EEXIST);
  EXPECT_EQ(readFile(a), sA);
  EXPECT_EQ(readFile(c), sC) << "the existing file was replaced";
  EXPECT_EQ(sysMoveFile(a, b), 0);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(readFile(b), sA);
  EXPECT_EQ(sysMoveFile(a, b), ENOENT);
  EXPECT_FALSE(sysErrorText(ENOENT).empty());
}

TEST(SysFileMove, AcrossFileSystemsCopiesWholeBeforeTheOriginalGoes) {
  TempDir d("move");
  const std::string sOther = otherFileSystemFolder(d.path());
  if (sOther.empty()) GTEST_SKIP() << "no second file system to move to";
  const std::string a = d.path() + "/a.wav", b = sOther + "/b.wav";
  const std::string sA = bytes(3 << 20);   // more than one copy block
  writeFile(a, sA);
  ::chmod(a.c_str(), 0640);
  // Into a folder that is not there: the copy fails and the original stays.
  EXPECT_EQ(sysMoveFile(a, sOther + "/none/b.wav"), ENOENT);
  EXPECT_EQ(readFile(a), sA);
  EXPECT_EQ(sysMoveFile(a, b), 0);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(readFile(b), sA);
  EXPECT_EQ(fs::status(b).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_FALSE(fs::exists(b + ".part"));
  fs::remove_all(sOther);
}

TEST(SysFileMove, AStoppedCopyLeavesNothingAndTheSourceWhole) {
  TempDir d("copy");
  const std::string a = d.path() + "/a.wav", b = d.path() + "/b.wav";
  const std::string sA = bytes(5 << 20);
  writeFile(a, sA);
  int64_t nLastHeard = 0;
  EXPECT_EQ(sysCopyFile(a, b, [&](int64_t n) { return (nLastHeard = n) < (2 << 20); }), ECANCELED);
  EXPECT_EQ(nLastHeard, 2 << 20);
  EXPECT_FALSE(fs::exists(b));
  EXPECT_FALSE(fs::exists(b + ".part"));
  EXPECT_EQ(readFile(a), sA);
  EXPECT_EQ(sysCopyFile(a, b, [&](int64_t n) { return (nLastHeard = n), true; }), 0);
  EXPECT_EQ(nLastHeard, static_cast<int64_t>(sA.size()));
  EXPECT_EQ(readFile(b), sA);
  EXPECT_EQ(sysCopyFile(a, b, {}), EEXIST);
}

// A process killed in the middle of a copy leaves nothing in the target's
// folder and the source whole, and the file can be copied there afterwards.
TEST(SysFileMove, ACopyKilledMidwayLeavesNothingBehind) {
  TempDir d("killed");
  fs::create_directories(d.path() + "/to");
  const std::string a = d.path() + "/a.wav", b = d.path() + "/to/a.wav";
  const std::string sA = bytes(5 << 20);
  writeFile(a, sA);
  const pid_t pid = jixtest::forkEndingWithParent();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(20);   // a child that hangs ends by another signal
    sysCopyFile(a, b, [](int64_t n) {
      if (n >= (2 << 20)) ::kill(::getpid(), SIGKILL);
      return true;
    });
    ::_exit(0);
  }
  int nStatus = 0;
  ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL) << "the copy was killed midway";
  EXPECT_TRUE(fs::is_empty(d.path() + "/to")) << "no part of the copy is left";
  EXPECT_EQ(readFile(a), sA);
  EXPECT_EQ(sysCopyFile(a, b, {}), 0);
  EXPECT_EQ(readFile(b), sA);
}

// A copy keeps the original's modification time, as the collect of a
// production's files compares it to tell a copy from another file.
TEST(SysFileMove, ACopyKeepsTheOriginalsModificationTime) {
  TempDir d("times");
  const std::string a = d.path() + "/a.wav", b = d.path() + "/b.wav";
  writeFile(a, bytes(3000));
  const auto tOld = fs::last_write_time(a) - std::chrono::hours(50);
  fs::last_write_time(a, tOld);
  ASSERT_EQ(sysCopyFile(a, b, {}), 0);
  EXPECT_EQ(fs::last_write_time(b), tOld);
  EXPECT_EQ(sysFileModifiedSeconds(b), sysFileModifiedSeconds(a));
  EXPECT_EQ(sysFileModifiedSeconds(d.path() + "/none.wav"), -1);
}

// A file counts as a copy of another when both are there with one size and
// one modification time: what sysCopyFile makes, and no other file of the
// same name.
TEST(SysFileMove, ACopyIsToldFromAnotherFileOfItsName) {
  TempDir d("copyof");
  const std::string a = d.path() + "/a.wav", copy = d.path() + "/copy.wav";
  writeFile(a, bytes(3000));
  fs::last_write_time(a, fs::last_write_time(a) - std::chrono::hours(50));
  ASSERT_EQ(sysCopyFile(a, copy, {}), 0);
  const std::string later = d.path() + "/later.wav", longer = d.path() + "/longer.wav";
  writeFile(later, bytes(3000));
  writeFile(longer, bytes(3001));
  fs::last_write_time(longer, fs::last_write_time(a));
  const struct {
    std::string sFile;
    bool bCopy;
  } kCases[] = {{copy, true}, {later, false}, {longer, false}, {d.path() + "/none.wav", false}};
  for (const auto& k : kCases) {
    EXPECT_EQ(sysIsCopyOf(k.sFile, a), k.bCopy) << k.sFile;
    EXPECT_EQ(sysIsCopyOf(a, k.sFile), k.bCopy) << k.sFile;
  }
}

TEST(SysFileMove, FreeSpaceIsWhatStatReportsForTheFolder) {
  TempDir d("space");
  // stat -f: the blocks free to users and their size.
  const std::string sCmd = "stat -f -c '%a %S' '" + d.path() + "'";
  FILE* p = ::popen(sCmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  long long nBlocks = -1, nSize = -1;
  const int nRead = std::fscanf(p, "%lld %lld", &nBlocks, &nSize);
  ::pclose(p);
  ASSERT_EQ(nRead, 2);
  const int64_t nFree = sysFreeSpace(d.path());
  // Other programs write to the same file system meanwhile.
  EXPECT_NEAR(static_cast<double>(nFree), static_cast<double>(nBlocks * nSize), 512.0 * 1024 * 1024);
  EXPECT_GT(nFree, 0);
  EXPECT_EQ(sysFreeSpace(d.path() + "/none"), -1);
}
