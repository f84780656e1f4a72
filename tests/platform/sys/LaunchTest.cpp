// Launching a program: the arguments arrive one by one as given, in the
// start folder, and a program that cannot start says so.
#include "platform/sys/Sys.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct tySplitCase {
  const char* sParams;
  std::vector<std::string> aArgs;
};

TEST(SysLaunch, ParametersSplitAtBlanksWithQuotedPartsKeptWhole) {
  const tySplitCase cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b  c", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"fix and\"post", {"prefix andpost"}},
      {"\"\" end", {"", "end"}},
      {"; rm -rf $HOME `x` |y", {";", "rm", "-rf", "$HOME", "`x`", "|y"}},
      {"\ttab\tsep", {"tab", "sep"}},
      {"\"open quote runs to the end", {"open quote runs to the end"}},
  };
  for (const tySplitCase& c : cases) EXPECT_EQ(sysSplitArguments(c.sParams), c.aArgs) << c.sParams;
}

// Waits for the file that the launched program writes (it runs on its own).
std::string waitForFile(const std::string& sPath) {
  for (int i = 0; i < 500; i++) {
    const std::string s = jixtest::readFile(sPath);
    if (!s.empty() && s.back() == '\n' && s.find("END") != std::string::npos) return s;
    usleep(10000);
  }
  return jixtest::readFile(sPath);
}

TEST(SysLaunch, AProgramGetsItsArgumentsUntouchedInItsStartFolder) {
  const jixtest::TempDir dir("jixlaunch");
  const std::string& sDir = dir.path();
  ASSERT_FALSE(sDir.empty());
  const std::string sFolder = sDir + "/start here";
  std::filesystem::create_directory(sFolder);
  const std::string sOut = sDir + "/out.txt";
  const std::string sScript = sDir + "/writer.sh";
  // Each argument on its own line, then the working folder.
  jixtest::writeFile(sScript, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$OUT\"\n"
                              "pwd >> \"$OUT\"\necho END >> \"$OUT\"\n");
  chmod(sScript.c_str(), 0755);
  setenv("OUT", sOut.c_str(), 1);
  std::string sError;
  const std::vector<std::string> aArgs = {"one two", "$(touch gotcha)", ";", ""};
  ASSERT_TRUE(sysRunProgram(sScript, aArgs, sFolder, &sError)) << sError;
  EXPECT_EQ(waitForFile(sOut), "[one two]\n[$(touch gotcha)]\n[;]\n[]\n" + sFolder + "\nEND\n");
  EXPECT_FALSE(std::filesystem::exists(sFolder + "/gotcha")) << "no text is run as a command";
  unsetenv("OUT");
}

TEST(SysLaunch, AMissingOrNotExecutableProgramFailsWithItsReason) {
  const jixtest::TempDir dir("jixlaunch");
  const std::string& sDir = dir.path();
  std::string sError;
  EXPECT_FALSE(sysRunProgram(sDir + "/no such program", {}, "", &sError));
  EXPECT_FALSE(sError.empty());
  sError.clear();
  EXPECT_FALSE(sysRunProgram("jix-no-such-program-on-path", {}, "", &sError));
  EXPECT_FALSE(sError.empty());
  const std::string sText = sDir + "/plain.txt";
  jixtest::writeFile(sText, "not a program\n");
  sError.clear();
  EXPECT_FALSE(sysRunProgram(sText, {}, "", &sError));
  EXPECT_FALSE(sError.empty());
  // A start folder that is not there fails the launch too.
  sError.clear();
  EXPECT_FALSE(sysRunProgram("true", {}, sDir + "/no such folder", &sError));
  EXPECT_FALSE(sError.empty());
}

}  // namespace
