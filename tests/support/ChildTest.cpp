#include "ChildTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace jixtest {

int runTestInOwnProcess(const std::string& sTestName, const std::vector<std::string>& env,
                        const std::string& sOutFile, std::string* pOutput) {
  std::string sCmd = "env ";
  for (const std::string& e : env) sCmd += e + " ";
  sCmd += "\"" + std::filesystem::read_symlink("/proc/self/exe").string() +
          "\" --gtest_also_run_disabled_tests --gtest_filter=" + sTestName + " > \"" + sOutFile + "\" 2>&1";
  const int nStatus = std::system(sCmd.c_str());
  std::ifstream f(sOutFile);
  std::stringstream ss;
  ss << f.rdbuf();
  if (pOutput) *pOutput = ss.str();
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

}  // namespace jixtest
