#pragma once
// How often this process's threads of one name woke: the kernel counts a
// voluntary context switch each time a thread waits (a sleep, a poll, a
// condition wait), so the count's rise over a span is the number of waits
// that ended in it. Read from /proc; header-only.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace jixtest {

// The voluntary context switches of the threads named sName so far, summed;
// -1 when no thread has the name.
inline long threadWaits(const std::string& sName) {
  long nTotal = -1;
  std::error_code ec;
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::string sComm;
    std::ifstream comm(t.path() / "comm");
    std::getline(comm, sComm);
    if (sComm != sName) continue;
    std::ifstream status(t.path() / "status");
    for (std::string sLine; std::getline(status, sLine);)
      if (sLine.rfind("voluntary_ctxt_switches:", 0) == 0) nTotal = std::max(nTotal, 0L) + std::stol(sLine.substr(24));
  }
  return nTotal;
}

// The waits the threads named sName ended over nMs ms of real time while the
// caller sleeps; -1 when no thread has the name at either end.
inline long threadWaitsOver(const std::string& sName, int nMs) {
  const long nBefore = threadWaits(sName);
  std::this_thread::sleep_for(std::chrono::milliseconds(nMs));
  const long nAfter = threadWaits(sName);
  return nBefore < 0 || nAfter < 0 ? -1 : nAfter - nBefore;
}

}  // namespace jixtest
