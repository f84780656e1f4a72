#include "startup/CommandLine.h"

#include "startup/Globals.h"

namespace {

std::string withoutQuotes(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

tyCommandLine parseCommandLine(int argc, const char* const* argv) {
  tyCommandLine cl;
  bool bOptionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i] ? argv[i] : "";
    if (!bOptionsEnded) {
      if (a == "--") {
        bOptionsEnded = true;
        continue;
      }
      if (a == "--help" || a == "-h") {
        cl.nAction = CMDLINE_HELP;
        return cl;  // help wins over anything after it, as with most programs
      }
      if (a == "--version" || a == "-V") {
        if (cl.nAction == CMDLINE_RUN) cl.nAction = CMDLINE_VERSION;
        continue;
      }
    }
    if (cl.sFile.empty()) cl.sFile = withoutQuotes(a);
  }
  return cl;
}

std::string commandLineUsage(const std::string& sProgramName) {
  return "Usage: " + sProgramName + " [OPTION]... [PRODUCTION-FILE]\n"
         "Runs a show: opens PRODUCTION-FILE, or offers the productions used last.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "  --             take every argument after it as a file name\n"
         "\n"
         "Window-system options (such as -platform offscreen) are passed on to Qt.\n"
         "\n"
         "Exit status:\n"
         "  0  closed normally\n"
         "  1  the program could not start (no display, or its output not written)\n"
         "  2  another copy is already running\n";
}

std::string commandLineVersion() { return std::string("jixplay ") + JIX_VERSION + "\n"; }
