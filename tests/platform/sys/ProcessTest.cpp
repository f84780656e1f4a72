#include "platform/sys/Sys.h"
#include "TempHome.h"
#include "ChildProgram.h"
#include "ChildWait.h"
#include "EndWithParent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs fn in a child process and answers its exit code.
template <typename Fn>
int inChild(Fn fn) {
  pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) _exit(fn());
  const int status = jixtest::waitChild(pid, "the child taking the single-instance lock", 30);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The byte the child taking the lock sends back ('y': it holds it) within
// 30 s; 0, with the child ended, when none comes.
char answerOf(pid_t child, int fd) {
  pollfd p{fd, POLLIN, 0};
  char b = 0;
  if (poll(&p, 1, 30000) == 1 && read(fd, &b, 1) == 1) return b;
  jixtest::endChild(child, SIGKILL);
  return 0;
}

}  // namespace

TEST(SysSingleInstance, SecondProcessRefusedUntilHolderEnds) {
  jixtest::TempHome home;
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  pid_t holder = jixtest::forkEndingWithParent();
  if (holder == 0) {
    char c = sysAcquireSingleInstance("jixtest") ? 'y' : 'n';
    (void)!write(fromChild[1], &c, 1);
    (void)!read(toChild[0], &c, 1);  // hold the lock until told to end
    _exit(0);
  }
  char answer = 0;
  pollfd p{fromChild[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 30000), 1) << "the child taking the lock did not answer within 30 s";
  ASSERT_EQ(read(fromChild[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  EXPECT_TRUE(fs::exists(home.runtime() + "/jixtest.lock"));

  EXPECT_EQ(inChild([] { return sysAcquireSingleInstance("jixtest") ? 1 : 0; }), 0);
  // Another name is independent.
  EXPECT_EQ(inChild([] { return sysAcquireSingleInstance("jixother") ? 1 : 0; }), 1);

  char c = 'x';
  ASSERT_EQ(write(toChild[1], &c, 1), 1);
  jixtest::waitChild(holder, "the child holding the single-instance lock", 30);
  EXPECT_EQ(inChild([] { return sysAcquireSingleInstance("jixtest") ? 1 : 0; }), 1);
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
}

// Whatever else is at the lock's name, the second copy is refused while the
// first holds it, the next starts once the first has ended, and nothing of
// the user's goes: a link is taken away, never followed; a folder (empty or
// holding the user's files) is locked as it stands and kept.
TEST(SysSingleInstance, WhateverIsAtTheNameTheSecondCopyIsRefusedAndNothingOfTheUsersGoes) {
  jixtest::TempHome home;
  const std::string lock = home.runtime() + "/held.lock", precious = home.path() + "/precious.txt";
  jixtest::writeFile(precious, "the user's own words\n");
  enum At { kLink, kFifo, kEmptyFolder, kFolderWithFiles };
  struct {
    const char* what;
    At at;
  } const cases[] = {
      {"a link to a file", kLink},
      {"a FIFO", kFifo},
      {"an empty folder", kEmptyFolder},
      {"a folder holding a file", kFolderWithFiles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(lock);
    switch (c.at) {
      case kLink: fs::create_symlink(precious, lock); break;
      case kFifo: ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); break;
      case kEmptyFolder: fs::create_directory(lock); break;
      case kFolderWithFiles:
        fs::create_directory(lock);
        jixtest::writeFile(lock + "/notes.txt", "kept\n");
        break;
    }
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t holder = jixtest::forkEndingWithParent();
    if (holder == 0) {
      char b = sysAcquireSingleInstance("held") ? 'y' : 'n';
      (void)!write(fromChild[1], &b, 1);
      (void)!read(toChild[0], &b, 1);  // hold the lock until told to end
      std::exit(0);
    }
    ASSERT_EQ(answerOf(holder, fromChild[0]), 'y') << "the child taking the lock holds it, within 30 s";
    EXPECT_EQ(inChild([] { return sysAcquireSingleInstance("held") ? 1 : 0; }), 0) << "the second copy is refused";
    const char end = 'x';
    ASSERT_EQ(write(toChild[1], &end, 1), 1);
    jixtest::waitChild(holder, "the child holding the lock", 30);
    EXPECT_EQ(inChild([] { return sysAcquireSingleInstance("held") ? 1 : 0; }), 1) << "the next copy starts";
    EXPECT_EQ(jixtest::readFile(precious), "the user's own words\n");
    if (c.at == kEmptyFolder || c.at == kFolderWithFiles) {
      EXPECT_TRUE(fs::is_directory(lock)) << "the folder is kept";
    }
    if (c.at == kFolderWithFiles) {
      EXPECT_EQ(jixtest::readFile(lock + "/notes.txt"), "kept\n");
    }
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
  }
}

// A lock file this user may not open (a run as another user, under sudo,
// left it) is taken away and made again, so that a second copy is refused
// as ever; while a run still holds a lock on it, this copy is the second.
TEST(SysSingleInstance, ALockFileTheUserMayNotOpenIsMadeAgainUnlessARunHoldsIt) {
  jixtest::TempHome home;
  const std::string lock = home.runtime() + "/held.lock";
  for (const bool bHeld : {false, true}) {
    SCOPED_TRACE(bHeld ? "held by a run that goes on" : "left by a run that ended");
    fs::remove(lock);
    jixtest::writeFile(lock, "");
    const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);  // the other run's
    ASSERT_GE(fd, 0);
    if (bHeld) {
      ASSERT_EQ(flock(fd, LOCK_EX), 0);
    }
    ASSERT_EQ(chmod(lock.c_str(), 0), 0);
    const auto acquire = [] {
      jixtest::withoutPermissionOverride();
      if (open((std::string(getenv("XDG_RUNTIME_DIR")) + "/held.lock").c_str(), O_RDONLY) >= 0) return 2;
      return sysAcquireSingleInstance("held") && sysAcquireSingleInstance("other") ? 1 : 0;
    };
    EXPECT_EQ(inChild(acquire), bHeld ? 0 : 1) << "2: the lock file could be opened";
    struct stat st {};
    ASSERT_EQ(stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, bHeld ? 0u : 0600u) << "the held file is kept, the one left made again";
    close(fd);
  }
}

TEST(SysSingleInstance, HolderAsksAgainAndUnusableFolderLetsStartGoOn) {
  jixtest::TempHome home;
  EXPECT_EQ(inChild([] {
              return sysAcquireSingleInstance("again") && sysAcquireSingleInstance("again") ? 1 : 0;
            }),
            1);
  setenv("XDG_RUNTIME_DIR", (home.path() + "/missing").c_str(), 1);
  EXPECT_EQ(inChild([] { return sysAcquireSingleInstance("nofolder") ? 1 : 0; }), 1);
}

// The lock file lives only while its holder does: released or at a normal
// exit it is gone; one left by a killed holder is taken over.
TEST(SysSingleInstance, TheLockFileGoesWithItsHolder) {
  jixtest::TempHome home;
  const std::string lockFile = home.runtime() + "/JIX_11.lock";  // the blank is not kept in the name
  struct {
    const char* what;
    int end;  // 0 released, 1 exit(), 2 killed
    bool fileLeft;
  } const cases[] = {
      {"released", 0, false},
      {"normal exit", 1, false},
      {"killed", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int fromChild[2];
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t holder = jixtest::forkEndingWithParent();
    if (holder == 0) {
      const bool held = sysAcquireSingleInstance("JIX 11");
      if (c.end == 0) sysReleaseSingleInstance("JIX 11");
      char b = held ? 'y' : 'n';
      (void)!write(fromChild[1], &b, 1);
      if (c.end == 2) pause();
      std::exit(0);
    }
    ASSERT_EQ(answerOf(holder, fromChild[0]), 'y') << "the child taking the lock holds it, within 30 s";
    if (c.end == 2) {
      EXPECT_TRUE(fs::exists(lockFile));
      kill(holder, SIGKILL);
    }
    jixtest::waitChild(holder, "the child holding the lock file", 30);
    EXPECT_EQ(fs::exists(lockFile), c.fileLeft);
    EXPECT_EQ(inChild([] { return sysAcquireSingleInstance("JIX 11") ? 1 : 0; }), 1) << "the next copy starts";
    close(fromChild[0]);
    close(fromChild[1]);
    fs::remove(lockFile);
  }
}

TEST(SysTimer, PeriodIsOneMillisecondAndAlwaysAvailable) {
  EXPECT_EQ(sysTimerMinPeriodMs(), 1);
  EXPECT_TRUE(sysBeginTimePeriod(1));
  EXPECT_TRUE(sysEndTimePeriod(1));
}

TEST(SysPower, StatusFromPowerSupplyTree) {
  jixtest::TempHome home;
  struct Supply { const char* name; const char* type; const char* status; };
  struct Case { const char* label; std::vector<Supply> supplies; int expected; };
  const Case cases[] = {
      {"no supply", {}, 1},
      {"AC online", {{"AC", "Mains", nullptr}}, 1},
      {"battery discharging", {{"AC", "Mains", nullptr}, {"BAT0", "Battery", "Discharging"}}, 0},
      {"battery charging", {{"AC", "Mains", nullptr}, {"BAT0", "Battery", "Charging"}}, 1},
      {"battery full", {{"BAT1", "Battery", "Full"}}, 1},
      {"second battery discharging",
       {{"BAT0", "Battery", "Full"}, {"BAT1", "Battery", "Discharging"}}, 0},
      {"non-battery says discharging", {{"USB", "USB", "Discharging"}}, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string root = home.path() + "/ps" + std::to_string(n++);
    fs::create_directories(root);
    for (const Supply& s : c.supplies) {
      fs::create_directories(root + "/" + s.name);
      jixtest::writeFile(root + "/" + s.name + "/type", std::string(s.type) + "\n");
      if (s.status) jixtest::writeFile(root + "/" + s.name + "/status", std::string(s.status) + "\n");
    }
    sysSetPowerSupplyRoot(root);
    EXPECT_EQ(sysACLineStatus(), c.expected) << c.label;
  }
  sysSetPowerSupplyRoot(home.path() + "/does-not-exist");
  EXPECT_EQ(sysACLineStatus(), 1);
  sysSetPowerSupplyRoot("/sys/class/power_supply");
  int real = sysACLineStatus();
  EXPECT_TRUE(real == 0 || real == 1);
}

TEST(SysClock, MonotonicNeverGoesBackAndAdvances) {
  int64_t first = sysMilliseconds();
  int64_t prev = first;
  for (int i = 0; i < 100000; ++i) {
    int64_t now = sysMilliseconds();
    ASSERT_GE(now, prev);
    prev = now;
  }
  usleep(20000);
  EXPECT_GE(sysMilliseconds() - first, 20);
}

TEST(SysClock, LocalDateTimeAgreesWithLocalSeconds) {
  tySysDateTime d = sysLocalDateTime();
  int64_t secs = sysDateTimeSeconds();
  EXPECT_GE(d.year, 2020);
  EXPECT_TRUE(d.month >= 1 && d.month <= 12);
  EXPECT_TRUE(d.day >= 1 && d.day <= 31);
  EXPECT_TRUE(d.weekday >= 0 && d.weekday <= 6);
  EXPECT_TRUE(d.millisecond >= 0 && d.millisecond <= 999);
  // The local seconds, read as UTC, give back the local clock.
  time_t t = static_cast<time_t>(secs);
  tm u{};
  gmtime_r(&t, &u);
  int dayOfSecs = u.tm_hour * 3600 + u.tm_min * 60 + u.tm_sec;
  int dayOfLocal = d.hour * 3600 + d.minute * 60 + d.second;
  int diff = (dayOfSecs - dayOfLocal + 86400) % 86400;
  EXPECT_TRUE(diff <= 2 || diff >= 86398) << diff;
}

TEST(SysLibrary, LoadBindAndFree) {
  void* lib = sysLoadLibrary("libm.so.6");
  ASSERT_NE(lib, nullptr);
  auto cosine = reinterpret_cast<double (*)(double)>(sysLibrarySymbol(lib, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(sysLibrarySymbol(lib, "no_such_symbol_here"), nullptr);
  sysFreeLibrary(lib);
  EXPECT_EQ(sysLoadLibrary("libdefinitely-missing-jix.so"), nullptr);
  EXPECT_EQ(sysLibrarySymbol(nullptr, "cos"), nullptr);
  sysFreeLibrary(nullptr);
}

TEST(SysMemoryBlocks, ZeroFilledAndOverrunsOnEitherSideAreFound) {
  auto* a = static_cast<unsigned char*>(sysAllocateMemory(2048));
  auto* b = static_cast<unsigned char*>(sysAllocateMemory(1));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 2048; i++) ASSERT_EQ(a[i], 0) << i;
  a[2047] = 0xFF;  // the last byte is the block's own
  EXPECT_TRUE(sysValidateMemoryBlocks());

  struct { int offset; const char* where; } overruns[] = {
      {2048, "one past the end"}, {2060, "further on"}, {-1, "just before the start"}, {-20, "further before"}};
  for (const auto& o : overruns) {
    unsigned char saved = a[o.offset];
    a[o.offset] ^= 0x5A;
    EXPECT_FALSE(sysValidateMemoryBlocks()) << o.where;
    a[o.offset] = saved;
    EXPECT_TRUE(sysValidateMemoryBlocks()) << o.where;
  }
  // A damaged block that is freed no longer counts.
  b[1] ^= 0x5A;
  EXPECT_FALSE(sysValidateMemoryBlocks());
  sysFreeMemory(b);
  EXPECT_TRUE(sysValidateMemoryBlocks());
  sysFreeMemory(a);
  sysFreeMemory(nullptr);
  EXPECT_TRUE(sysValidateMemoryBlocks());
}
