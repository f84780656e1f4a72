// The fatal error report, produced in a child process that then ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include "BoxLog.h"
#include "TempHome.h"
#include "common/common.h"
#include "startup/CommandLine.h"
#include "startup/FatalError.h"
#include "startup/Globals.h"
#include "platform/sys/Sys.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace {

[[noreturn]] void throwBoom() { throw std::logic_error("boom"); }

// Runs fail() in a child with message boxes logged to a file; returns the log.
std::string reportOf(const std::function<void()>& fail, int* exitCode) {
  jixtest::TempHome home;
  std::string log = home.path() + "/boxes.log";
  pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    setenv("JIX_MESSAGEBOX_LOG", log.c_str(), 1);
    freopen("/dev/null", "w", stderr);
    setThreadNo(2);
    gsStartDateTime = "2026/12/16 10:00:00";
    installGeneralErrorHandler();
    try {
      fail();
    } catch (const JixProgramError& e) {
      reportProgramError(e);
    }
    _exit(99);  // not reached when the report ends the process
  }
  const int status = jixtest::waitChild(pid, "the child reporting a fatal error", 60);
  *exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return jixtest::readFile(log);
}

TEST(FatalError, SubscriptErrorReportsTheRecordedText) {
  int code = -1;
  std::string log = reportOf([] { checkSubscript(12, 9, "aCue", "playCue"); }, &code);
  EXPECT_EQ(code, JIX_EXIT_FATAL_ERROR);  // a fatal end is never reported as success
  EXPECT_EQ(log.rfind("JIX 11\tA program error was detected:\r\r", 0), 0u) << log;
  EXPECT_NE(log.find("Error Message:   Subscript out of range (value=12, max=9), aCue()\nProcedure playCue\r"),
            std::string::npos);
  EXPECT_NE(log.find("Error Code:      6, $6\r"), std::string::npos);
  EXPECT_NE(log.find("Source code file: FatalErrorTest.cpp\r"), std::string::npos);
  EXPECT_NE(log.find("CueFile: \r"), std::string::npos);
  EXPECT_NE(log.find("Thread: #2\r"), std::string::npos);
  EXPECT_NE(log.find("StartDateTime: 2026/12/16 10:00:00\r"), std::string::npos);
  EXPECT_NE(log.find("Trace lines: 0\r"), std::string::npos);
  EXPECT_NE(log.find("JIX version: 11.5.3 (x86)\r"), std::string::npos);
  EXPECT_EQ(log.find("Target Address"), std::string::npos);

  // The whole report, line by line in its order; numbers that vary per run
  // are matched by form.
  const char* const lines[] = {
      "JIX 11\tA program error was detected:",
      "",
      "Error Message:   Subscript out of range \\(value=12, max=9\\), aCue\\(\\)\nProcedure playCue",
      "Error Code:      6, \\$6",
      "Code Address:    [0-9]+",
      "Source code file: FatalErrorTest\\.cpp",
      "Source code line: [0-9]+",
      "CueFile: ",
      "Thread: #2",
      "Time: [0-9]+",
      "StartDateTime: 2026/12/16 10:00:00",
      "Trace lines: 0",
      "JIX version: 11\\.5\\.3 \\(x86\\)",
  };
  size_t pos = 0;
  for (const char* want : lines) {
    size_t end = log.find('\r', pos);
    ASSERT_NE(end, std::string::npos) << "report ends before: " << want;
    EXPECT_TRUE(std::regex_match(log.substr(pos, end - pos), std::regex(want)))
        << "got: " << log.substr(pos, end - pos) << "\nwanted: " << want;
    pos = end + 1;
  }
  EXPECT_EQ(log.substr(pos), "\n") << "nothing after the version line";
}

TEST(FatalError, MemoryFaultReportsBothAddresses) {
  int code = -1;
  std::string log = reportOf(
      [] {
        volatile uintptr_t address = 16;
        *reinterpret_cast<volatile int*>(uintptr_t(address)) = 1;
      },
      &code);
  EXPECT_EQ(code, JIX_EXIT_FATAL_ERROR);  // a fatal end is never reported as success
  EXPECT_NE(log.find("Error Code:      -1073741819, $C0000005\r"), std::string::npos) << log;
  EXPECT_NE(log.find("Target Address:  16\r"), std::string::npos);
  EXPECT_NE(log.find("Source code line: Enable OnError lines support to get code line information.\r"),
            std::string::npos);
}

TEST(FatalError, FreeTextErrorAndAnEscapedException) {
  int code = -1;
  std::string log = reportOf(
      [] {
        gsGlobalError = "width came out negative";
        raiseProgramError(JIX_ERROR_MISC);
      },
      &code);
  EXPECT_NE(log.find("Error Message:   width came out negative\r"), std::string::npos) << log;
  // An exception that no catch takes ends in the terminate handler.
  log = reportOf([]() noexcept { throwBoom(); }, &code);
  EXPECT_EQ(code, JIX_EXIT_FATAL_ERROR);  // a fatal end is never reported as success
  EXPECT_NE(log.find("Error Message:   Unhandled exception: boom\r"), std::string::npos) << log;
}

TEST(HeapCheck, ReportsADamagedRawBlockUnderItsTitleAndGoesOn) {
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  auto* block = static_cast<unsigned char*>(sysAllocateMemory(64));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(checkHeaps("someCaller", 17), 0);
  EXPECT_EQ(boxes.text(), "") << "intact heaps show nothing";

  block[64] ^= 0xFF;  // one byte past the end
  EXPECT_EQ(checkHeaps("someCaller", 17), 0);
  EXPECT_EQ(boxes.text(), "AllocateMemory heap corrupted !\tsomeCaller : 17\n");
  block[64] ^= 0xFF;
  sysFreeMemory(block);
}

}  // namespace
