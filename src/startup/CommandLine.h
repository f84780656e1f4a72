#pragma once
// The command line: the options every Linux program answers (help, version)
// and the production file to open, read before any window is started.
#include <string>
#include <vector>

// Exit codes a script can tell apart.
constexpr int JIX_EXIT_OK = 0;
constexpr int JIX_EXIT_NO_DISPLAY = 1;       // no display, or the output not written
constexpr int JIX_EXIT_ALREADY_RUNNING = 2;  // another copy runs; this one was refused
constexpr int JIX_EXIT_USAGE = 2;            // an option the program does not know
constexpr int JIX_EXIT_FATAL_ERROR = 3;      // ended by the fatal-error or program-error report

enum tyCommandLineAction { CMDLINE_RUN, CMDLINE_HELP, CMDLINE_VERSION };

struct tyCommandLine {
  tyCommandLineAction nAction = CMDLINE_RUN;
  std::string sFile;  // the production to open, quotes removed; empty for none
  std::vector<std::string> asNotOpened;  // further file names: one production is opened
  std::string sUnknownOption;  // the first argument that is an option the program does not know
};

// Reads the arguments after the program name. "--help"/"-h" and
// "--version"/"-V" win wherever they stand; after "--" every argument is a
// file name, before it an argument that starts with "-" (but "-" alone) is
// an option. The first other argument is the production file: read it, and
// refuse unknown options, once the window system has taken its own options
// (such as "-platform offscreen") out of the arguments.
tyCommandLine parseCommandLine(int argc, const char* const* argv);

// The production file named by one argument: trimmed; a leading double quote
// is dropped and the name cut at the next one (empty when there is none, or
// it follows at once); an argument of 1 or 2 characters is used unchanged.
std::string commandLineFileName(const std::string& sArgument);

// The name as a full path: the program folder becomes the current folder
// during start-up, so a relative name is taken from the folder the program
// was started in. Empty stays empty.
std::string commandLinePath(const std::string& sFile);

// What the error output says of a command line that starts the program: an
// unknown option (with the usage), else one line per file name not opened.
// Empty when there is nothing to say.
std::string commandLineComplaint(const tyCommandLine& cl, const std::string& sProgramName);

// The texts printed on standard output for "--help" and "--version".
std::string commandLineUsage(const std::string& sProgramName);
std::string commandLineVersion();
