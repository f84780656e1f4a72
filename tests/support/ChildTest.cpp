#include "ChildTest.h"

#include "ChildWait.h"
#include "EndWithParent.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace jixtest {

int runTestInOwnProcess(const std::string& sTestName, const std::vector<std::string>& env,
                        const std::string& sOutFile, std::string* pOutput) {
  // exec: the shell becomes the test program, so that it ends with this one.
  std::string sCmd = "exec env ";
  for (const std::string& e : env) sCmd += e + " ";
  sCmd += "\"" + std::filesystem::read_symlink("/proc/self/exe").string() +
          "\" --gtest_also_run_disabled_tests --gtest_filter=" + sTestName + " > \"" + sOutFile + "\" 2>&1";
  const pid_t pid = forkEndingWithParent();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", sCmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // A whole test, on a loaded machine or in a sanitizer build: minutes at
  // most, and never an unbounded wait.
  const int nStatus = waitChild(pid, "the test " + sTestName + " in a process of its own", 300);
  std::ifstream f(sOutFile);
  std::stringstream ss;
  ss << f.rdbuf();
  if (pOutput) *pOutput = ss.str();
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

}  // namespace jixtest
