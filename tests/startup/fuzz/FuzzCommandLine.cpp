// libFuzzer target: arbitrary bytes as the program's command line, split
// into arguments at each zero byte, read as start-up reads it. Nothing may
// crash; help wins wherever it stands before "--"; an unknown option is an
// argument of more than one character that starts with "-" before "--",
// and refuses the start with the usage; the production is the first other
// argument, quotes removed, and every further one is named as not opened;
// the production's name becomes a full path.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "startup/CommandLine.h"

namespace {

// What the rules above make of the arguments, worked out on their own.
struct tyExpected {
  bool bHelp = false, bVersion = false;
  std::string sUnknown, sFirstFile;
  size_t nFiles = 0;
};

tyExpected expectedOf(const std::vector<std::string>& a) {
  tyExpected x;
  bool bEnded = false;
  for (const std::string& s : a) {
    if (!bEnded && s == "--") {
      bEnded = true;
    } else if (!bEnded && (s == "--help" || s == "-h")) {
      x.bHelp = true;
      return x;
    } else if (!bEnded && (s == "--version" || s == "-V")) {
      x.bVersion = true;
    } else if (!bEnded && s.size() > 1 && s[0] == '-') {
      if (x.sUnknown.empty()) x.sUnknown = s;
    } else {
      if (x.nFiles++ == 0) x.sFirstFile = s;
    }
  }
  return x;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // a command line, not a file
  std::vector<std::string> aArgs;
  std::string sArg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      aArgs.push_back(sArg);
      sArg.clear();
    } else {
      sArg += static_cast<char>(data[i]);
    }
  }
  if (!sArg.empty()) aArgs.push_back(sArg);
  std::vector<const char*> argv{"jixplay"};
  for (const std::string& s : aArgs) argv.push_back(s.c_str());
  const tyCommandLine cl = parseCommandLine(static_cast<int>(argv.size()), argv.data());
  const tyExpected x = expectedOf(aArgs);
  if ((cl.nAction == CMDLINE_HELP) != x.bHelp) std::abort();
  if (x.bHelp) return 0;
  if ((cl.nAction == CMDLINE_VERSION) != x.bVersion || cl.sUnknownOption != x.sUnknown) std::abort();
  if (cl.asNotOpened.size() != (x.nFiles > 0 ? x.nFiles - 1 : 0)) std::abort();
  if (x.nFiles > 0 && cl.sFile != commandLineFileName(x.sFirstFile)) std::abort();
  const std::string sComplaint = commandLineComplaint(cl, "jixplay");
  if (!x.sUnknown.empty() && sComplaint.find(commandLineUsage("jixplay")) == std::string::npos) std::abort();
  if (x.sUnknown.empty() && sComplaint.empty() != cl.asNotOpened.empty()) std::abort();
  const std::string sPath = commandLinePath(cl.sFile);
  if (cl.sFile.empty() != sPath.empty()) std::abort();
  if (!sPath.empty() && sPath[0] != '/' && sPath != cl.sFile) std::abort();
  return 0;
}
