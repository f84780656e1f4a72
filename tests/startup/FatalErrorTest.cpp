// The fatal error report, produced in a child process that then ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <vector>

#include "BoxLog.h"
#include "TempHome.h"
#include "common/common.h"
#include "startup/CommandLine.h"
#include "startup/FatalError.h"
#include "startup/Globals.h"
#include "platform/sys/Sys.h"
#include "ChildWait.h"
#include "EndWithParent.h"
#include "FaultingAllocator.h"

namespace {

[[noreturn]] void throwBoom() { throw std::logic_error("boom"); }

// The report's lines in their order, each ended by eol and matched whole by
// its pattern (numbers that vary per run by form), then sTail.
void expectReportLines(const std::string& sText, char eol, const std::vector<const char*>& lines,
                       const std::string& sTail) {
  size_t pos = 0;
  for (const char* want : lines) {
    const size_t end = sText.find(eol, pos);
    ASSERT_NE(end, std::string::npos) << "report ends before: " << want << "\n" << sText;
    EXPECT_TRUE(std::regex_match(sText.substr(pos, end - pos), std::regex(want)))
        << "got: " << sText.substr(pos, end - pos) << "\nwanted: " << want;
    pos = end + 1;
  }
  EXPECT_EQ(sText.substr(pos), sTail) << "nothing after the version line";
}

struct tyReport {
  int nCode = -1;       // the child's exit code; -1 when it did not exit in time
  std::string sBoxes;   // the message boxes it showed, "title<TAB>text" a line
  std::string sStderr;  // what it wrote on standard error
};

// Runs fail() in a child with message boxes logged to a file, within
// nSeconds.
tyReport reportOf(const std::function<void()>& fail, int nSeconds = 60) {
  jixtest::TempHome home;
  const std::string log = home.path() + "/boxes.log", err = home.path() + "/stderr.txt";
  pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    setenv("JIX_MESSAGEBOX_LOG", log.c_str(), 1);
    if (!freopen(err.c_str(), "w", stderr)) _exit(98);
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
  tyReport r;
  const int status = jixtest::waitChild(pid, "the child reporting a fatal error", nSeconds);
  r.nCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.sBoxes = jixtest::readFile(log);
  r.sStderr = jixtest::readFile(err);
  return r;
}

TEST(FatalError, SubscriptErrorReportsTheRecordedText) {
  const tyReport r = reportOf([] { checkSubscript(12, 9, "aCue", "playCue"); });
  const std::string& log = r.sBoxes;
  EXPECT_EQ(r.nCode, JIX_EXIT_FATAL_ERROR);  // a fatal end is never reported as success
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

  // The whole report, line by line in its order.
  expectReportLines(log.substr(std::string("JIX 11\t").size()), '\r',
                    {"A program error was detected:", "",
                     "Error Message:   Subscript out of range \\(value=12, max=9\\), aCue\\(\\)\nProcedure playCue",
                     "Error Code:      6, \\$6", "Code Address:    [0-9]+", "Source code file: FatalErrorTest\\.cpp",
                     "Source code line: [0-9]+", "CueFile: ", "Thread: #2", "Time: [0-9]+",
                     "StartDateTime: 2026/12/16 10:00:00", "Trace lines: 0", "JIX version: 11\\.5\\.3 \\(x86\\)"},
                    "\n");
}

// A fault is reported from inside its signal handler with nothing but calls
// that are safe there: the whole report on standard error, and no box from
// the faulting process, even when it faulted inside the allocator holding
// its lock (a report that allocated would wait there for ever).
TEST(FatalError, AMemoryFaultIsReportedOnStandardErrorWithBothAddresses) {
  struct tyCase {
    const char* sWhat;
    void (*fault)();
  };
  const tyCase cases[] = {
      {"an access to a bad address",
       [] {
         volatile uintptr_t address = 16;
         *reinterpret_cast<volatile int*>(uintptr_t(address)) = 1;
       }},
      {"a fault inside malloc",
       [] {
         faultInTheNextAllocation();
         void* volatile p = std::malloc(24);
         std::free(p);
       }},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    const tyReport r = reportOf(c.fault, 20);
    EXPECT_EQ(r.nCode, JIX_EXIT_FATAL_ERROR) << r.sStderr;  // a fatal end is never reported as success
    expectReportLines(r.sStderr, '\n',
                      {"A program error was detected:", "", "Error Message:   Invalid memory access",
                       "Error Code:      -1073741819, \\$C0000005", "Code Address:    [1-9][0-9]*", "Target Address:  16",
                       "Source code line: Enable OnError lines support to get code line information\\.", "CueFile: ",
                       "Thread: #2", "Time: [0-9]+", "StartDateTime: 2026/12/16 10:00:00", "Trace lines: 0",
                       "JIX version: 11\\.5\\.3 \\(x86\\)"},
                      "");
    EXPECT_EQ(r.sBoxes, "") << "the faulting process opens no box";
  }
}

TEST(FatalError, FreeTextErrorAndAnEscapedException) {
  tyReport r = reportOf([] {
    gsGlobalError = "width came out negative";
    raiseProgramError(JIX_ERROR_MISC);
  });
  EXPECT_NE(r.sBoxes.find("Error Message:   width came out negative\r"), std::string::npos) << r.sBoxes;
  EXPECT_NE(r.sStderr.find("Error Message:   width came out negative\n"), std::string::npos) << r.sStderr;
  // An exception that no catch takes ends in the terminate handler.
  r = reportOf([]() noexcept { throwBoom(); });
  EXPECT_EQ(r.nCode, JIX_EXIT_FATAL_ERROR);  // a fatal end is never reported as success
  EXPECT_NE(r.sBoxes.find("Error Message:   Unhandled exception: boom\r"), std::string::npos) << r.sBoxes;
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
