/*
 * Turns the program's arguments into a tyCommandLine record and into the texts printed about them.
 * Parsing itself prints nothing and does not stop at an unknown option: it records what it finds,
 * and commandLineComplaint later makes the message from that record. The file name is only trimmed
 * and unquoted while parsing; commandLinePath is a separate step.
 */
#include "startup/CommandLine.h"

#include <filesystem>

#include "startup/Globals.h"

std::string commandLineFileName(const std::string& sArgument) {
  const size_t a = sArgument.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  std::string s = sArgument.substr(a, sArgument.find_last_not_of(" \t") - a + 1);
  // The length test leaves a lone quote or an empty pair of quotes as it is. The argument "my
  // show.jix" x, quotes included, gives my show.jix.
  if (s.size() > 2 && s.front() == '"') {
    const size_t close = s.find('"', 1);
    s = close == std::string::npos ? std::string() : s.substr(1, close - 1);
  }
  return s;
}

std::string commandLinePath(const std::string& sFile) {
  if (sFile.empty()) return sFile;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(sFile, ec);
  // The path is tidied as text, so the file need not exist and links are not followed: ../b.jix in
  // /srv/a gives /srv/b.jix.
  return ec ? sFile : p.lexically_normal().string();
}

tyCommandLine parseCommandLine(int argc, const char* const* argv) {
  tyCommandLine cl;
  bool bOptionsEnded = false;
  bool bFileSeen = false;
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
        // Reading goes on, so a later --help still takes over and a later unknown option is still
        // recorded.
        continue;
      }
    }
    if (!bOptionsEnded && a.size() > 1 && a[0] == '-') {
      if (cl.sUnknownOption.empty()) cl.sUnknownOption = a;
      continue;
    }
    // The flag marks the place as taken, not a filled sFile: after a first argument of blanks, the
    // next name still goes to asNotOpened.
    if (bFileSeen) cl.asNotOpened.push_back(a);
    else cl.sFile = commandLineFileName(a);
    bFileSeen = true;
  }
  return cl;
}

std::string commandLineComplaint(const tyCommandLine& cl, const std::string& sProgramName) {
  if (!cl.sUnknownOption.empty())
    return sProgramName + ": unknown option " + cl.sUnknownOption + "\n" + commandLineUsage(sProgramName);
  std::string s;
  for (const std::string& f : cl.asNotOpened)
    s += sProgramName + ": only one production is opened: " + f + " is not opened\n";
  return s;
}

// The exit codes are typed into the text, so a change to the JIX_EXIT_ constants has to be
// repeated here by hand.
std::string commandLineUsage(const std::string& sProgramName) {
  return "Usage: " + sProgramName + " [OPTION]... [PRODUCTION-FILE]\n"
         "Runs a show: opens PRODUCTION-FILE, or offers the productions used last.\n"
         "One production is opened: a further file name is not.\n"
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
         "  2  an unknown option was given, or another copy is already running\n"
         "  3  the program ended on an unrecoverable error\n";
}

std::string commandLineVersion() { return std::string("jixplay ") + JIX_VERSION + "\n"; }
