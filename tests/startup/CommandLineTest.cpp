// The command line: help and version are answered on standard output without
// starting any window; the production file is taken as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"
#include "startup/CommandLine.h"

namespace fs = std::filesystem;

namespace {

tyCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "jixplay");
  return parseCommandLine(int(args.size()), args.data());
}

TEST(CommandLineTest, ActionsAndFile) {
  struct {
    std::vector<const char*> args;
    tyCommandLineAction action;
    const char* file;
  } const cases[] = {
      {{}, CMDLINE_RUN, ""},
      {{"show.jix"}, CMDLINE_RUN, "show.jix"},
      {{"\"My Show.jix\""}, CMDLINE_RUN, "My Show.jix"},
      {{"--help"}, CMDLINE_HELP, ""},
      {{"-h"}, CMDLINE_HELP, ""},
      {{"--version"}, CMDLINE_VERSION, ""},
      {{"-V"}, CMDLINE_VERSION, ""},
      {{"show.jix", "--help"}, CMDLINE_HELP, "show.jix"},
      {{"--version", "--help"}, CMDLINE_HELP, ""},
      {{"--", "--help"}, CMDLINE_RUN, "--help"},
      {{"a.jix", "b.jix"}, CMDLINE_RUN, "a.jix"},
      // Quotes that came through unremoved: the name ends at the closing one.
      {{"\"My Show.jix11\" trailing"}, CMDLINE_RUN, "My Show.jix11"},
      {{"\"No Closing Quote.jix11"}, CMDLINE_RUN, ""},
      {{"\"\"after"}, CMDLINE_RUN, ""},
      {{"  show.jix11  "}, CMDLINE_RUN, "show.jix11"},
      {{"\"a"}, CMDLINE_RUN, "\"a"},
      {{"ab"}, CMDLINE_RUN, "ab"},
      {{"\"\"", "b.jix"}, CMDLINE_RUN, "\"\""},
  };
  for (const auto& c : cases) {
    const tyCommandLine cl = parse(c.args);
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    EXPECT_EQ(cl.nAction, c.action) << shown;
    if (c.action == CMDLINE_RUN) {
      EXPECT_EQ(cl.sFile, c.file) << shown;
    }
  }
}

TEST(CommandLineTest, HelpAndVersionAnswerWithoutStartingWindows) {
  jixtest::TempHome home;
  // No display can be opened and no offscreen platform is asked for: a
  // program that started its windows would fail here.
  const jixtest::tyEnvChanges noDisplay = {
      {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", std::nullopt}};
  struct {
    std::vector<std::string> args;
    std::string expected;  // the start of standard output
  } const cases[] = {
      {{"--help"}, "Usage: jixplay [OPTION]... [PRODUCTION-FILE]\n"},
      {{"-h"}, "Usage: jixplay "},
      {{"some.jix", "--help"}, "Usage: jixplay "},
      {{"--version"}, "jixplay " JIX_VERSION_TEXT "\n"},
      {{"-V"}, "jixplay " JIX_VERSION_TEXT "\n"},
  };
  for (const auto& c : cases) {
    jixtest::tyChildStart s;
    s.args = c.args;
    s.env = noDisplay;
    s.outFile = home.path() + "/out.txt";
    s.errFile = home.path() + "/err.txt";
    const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
    const int code = jixtest::waitChildExit(pid);
    jixtest::killChildren({pid});
    const std::string out = jixtest::readFile(s.outFile);
    EXPECT_EQ(code, 0) << c.args[0] << "\n" << jixtest::readFile(s.errFile);
    EXPECT_EQ(out.substr(0, c.expected.size()), c.expected) << out;
    EXPECT_EQ(jixtest::readFile(s.errFile), "") << c.args[0];
    EXPECT_FALSE(fs::exists(home.config() + "/Orvane")) << "start-up ran for " << c.args[0];
  }
  // The help names every option it offers.
  const std::string help = commandLineUsage("jixplay");
  for (const char* option : {"--help", "--version", "-h,", "-V,"}) EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
