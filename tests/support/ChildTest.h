#pragma once
// One disabled test of the running test program run in a process of its
// own: for a state that must not reach the program's other tests, or that
// no earlier test may have left behind.
#include <string>
#include <vector>

namespace jixtest {

// Runs the test named (a DISABLED_ one) in a fresh process of this program,
// with NAME=VALUE pairs added to its environment (values the shell would
// split are given quoted). Its output goes to sOutFile and *pOutput. Returns
// its exit status, -1 when it did not exit.
int runTestInOwnProcess(const std::string& sTestName, const std::vector<std::string>& env,
                        const std::string& sOutFile, std::string* pOutput);

}  // namespace jixtest
