// A program error found by the toolkit's own checks ends the process with
// the report shown and an exit code that does not say success.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "TempHome.h"
#include "startup/CommandLine.h"
#include "ui/PreWindows.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace {

struct tyEnd {
  bool bExited = false;
  int nCode = -1;
  std::string sBoxes;  // the message boxes shown, one "title<TAB>text" line each
};

// Runs fail() in a child whose message boxes go to a file.
tyEnd endOf(const std::function<void()>& fail) {
  jixtest::TempHome home;
  const std::string sLog = home.path() + "/boxes.log";
  const pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    setenv("JIX_MESSAGEBOX_LOG", sLog.c_str(), 1);
    fail();
    _exit(99);  // not reached: the report ends the process
  }
  tyEnd r;
  const int nStatus = jixtest::waitChild(pid, "the child making the program error", 60);
  if (nStatus == -1) return r;
  r.bExited = WIFEXITED(nStatus);
  r.nCode = r.bExited ? WEXITSTATUS(nStatus) : -1;
  r.sBoxes = jixtest::readFile(sLog);
  return r;
}

}  // namespace

TEST(ProgramErrorExit, TheProcessEndsWithTheReportAndAFailureCode) {
  struct Case {
    const char* sWhat;
    std::function<void()> fail;
    const char* sMessage;
  };
  const Case cases[] = {
      {"a drawing font that is not set", [] { jixDrawingFont(0); }, "Error Message:  Font No. not set\n"},
      {"a gadget's font that is not set", [] { jixSetGadgetFont(4097, 0); }, "Error Message:  Font No. not set\n"},
      {"the report called directly", [] { jixErrorHandler(6, "p", -1, 10, "aCue()"); },
       "Error Message:  Subscript out of range (value=-1, max=10), aCue()\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    const tyEnd r = endOf(c.fail);
    ASSERT_TRUE(r.bExited);
    EXPECT_NE(r.nCode, JIX_EXIT_OK);
    EXPECT_EQ(r.nCode, JIX_EXIT_FATAL_ERROR);
    // What the user is shown is the report, once.
    EXPECT_EQ(r.sBoxes.rfind("JIX 11\tA program error was detected:\n", 0), 0u) << r.sBoxes;
    EXPECT_NE(r.sBoxes.find(c.sMessage), std::string::npos) << r.sBoxes;
  }
}
