// The command line: help and version are answered on standard output without
// starting any window; the production file is taken as before.
#include <gtest/gtest.h>

#include <signal.h>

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
      {{"--bogus", "a.jix"}, CMDLINE_RUN, "a.jix"},
      {{"-", "b.jix"}, CMDLINE_RUN, "-"},
      {{"--", "-x.jix11"}, CMDLINE_RUN, "-x.jix11"},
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

// An option the program does not know is refused with the usage; a second
// production named is said not to be opened.
TEST(CommandLineTest, UnknownOptionsAndFurtherFilesAreNamed) {
  struct {
    std::vector<const char*> args;
    const char* unknown;
    std::vector<std::string> notOpened;
    const char* said;  // the start of what the error output says; "" for nothing
  } const cases[] = {
      {{"--bogus"}, "--bogus", {}, "jixplay: unknown option --bogus\nUsage: jixplay [OPTION]... [PRODUCTION-FILE]\n"},
      {{"a.jix", "-x", "--also"}, "-x", {}, "jixplay: unknown option -x\nUsage: "},
      {{"a.jix", "b.jix", "c.jix"}, "", {"b.jix", "c.jix"},
       "jixplay: only one production is opened: b.jix is not opened\n"
       "jixplay: only one production is opened: c.jix is not opened\n"},
      {{"--", "--bogus", "-x"}, "", {"-x"}, "jixplay: only one production is opened: -x is not opened\n"},
      {{"a.jix"}, "", {}, ""},
  };
  for (const auto& c : cases) {
    const tyCommandLine cl = parse(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(cl.sUnknownOption, c.unknown);
    EXPECT_EQ(cl.asNotOpened, c.notOpened);
    const std::string said = commandLineComplaint(cl, "jixplay");
    EXPECT_EQ(said.substr(0, std::string(c.said).size()), c.said) << said;
    if (!*c.said) {
      EXPECT_EQ(said, "");
    }
  }
}

// The real program: refused options end it at once with the usage and
// exit code 2, before anything is read or made; a second production named
// is said not to be opened, and the first opens.
TEST(CommandLineTest, TheProgramRefusesAnUnknownOptionAndOpensOneProduction) {
  jixtest::TempHome home;
  const std::string err = home.path() + "/err.txt", prefs = home.config() + "/Orvane/jix11.jixp";
  jixtest::tyChildStart s;
  s.env = {{"QT_QPA_PLATFORM", "offscreen"}, {"JIX_MESSAGEBOX_LOG", home.path() + "/boxes.log"},
           {"JIX_AUDIO_FILE", home.path() + "/heard.wav"}};
  s.errFile = err;
  s.args = {"--bogus", home.path() + "/a.jix11"};
  pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
  EXPECT_EQ(jixtest::waitChildExit(pid), JIX_EXIT_USAGE);
  jixtest::killChildren({pid});
  const std::string said = jixtest::readFile(err);
  EXPECT_NE(said.find("jixplay: unknown option --bogus\nUsage: jixplay [OPTION]... [PRODUCTION-FILE]\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("Error opening file"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(home.config() + "/Orvane")) << "start-up ran";

  // Two productions named: the first opens, the second is said not to.
  const std::string missingFirst = home.path() + "/First.jix11", second = home.path() + "/Second.jix11";
  s.args = {missingFirst, second};
  pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
  EXPECT_TRUE(jixtest::waitForChildText(pid, err, "jixplay: no production opened"));
  EXPECT_TRUE(jixtest::waitForFileText(prefs, "RunState = R"));
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid), 0);
  jixtest::killChildren({pid});
  const std::string told = jixtest::readFile(err);
  EXPECT_NE(told.find("jixplay: only one production is opened: " + second + " is not opened\n"), std::string::npos)
      << told;
  EXPECT_NE(jixtest::readFile(home.path() + "/boxes.log").find(missingFirst), std::string::npos)
      << "the first named was the one tried";
  EXPECT_EQ(jixtest::readFile(home.path() + "/boxes.log").find(second), std::string::npos);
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
