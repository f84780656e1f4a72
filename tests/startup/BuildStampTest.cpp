// The build moment fixed into the program is the moment of the commit built
// (or SOURCE_DATE_EPOCH's, for a package build), so that a build of an
// unchanged tree finds its stamp file unchanged and compiles and links
// nothing; a tree that is not a checkout keeps the moment of its first build.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "ChildProgram.h"
#include "TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs a program to its end (bounded) with its output in a file; its exit code.
int runToEnd(const std::string& program, const std::vector<std::string>& args, const jixtest::tyEnvChanges& env,
             const std::string& out) {
  jixtest::tyChildStart s;
  s.args = args;
  s.env = env;
  s.outFile = out;
  s.errFile = out;
  return jixtest::waitChildExit(jixtest::startChild(program, s), 120s);
}

// The stamp script run for a source tree into OUT.
int stamp(const std::string& sourceDir, const std::string& outFile, const std::optional<std::string>& epoch,
          const std::string& log) {
  return runToEnd(JIX_CMAKE_COMMAND,
                  {"-DOUT=" + outFile, "-DSOURCE_DIR=" + sourceDir, "-P",
                   std::string(JIX_SOURCE_DIR) + "/cmake/BuildStamp.cmake"},
                  {{"SOURCE_DATE_EPOCH", epoch}}, log);
}

std::string stampText(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char moment[32], date[16];
  std::strftime(moment, sizeof moment, "%Y/%m/%d %H:%M", &tm);
  std::strftime(date, sizeof date, "%Y%m%d", &tm);
  return "// Generated at build time; do not edit.\nextern const char kJixBuildDateTime[] = \"" + std::string(moment) +
         "\";\nextern const int kJixBuildDate = " + date + ";\n";
}

// The commit time of the source tree's checkout, or nullopt when it is none.
std::optional<std::time_t> commitTime(const std::string& log) {
  if (!fs::exists(std::string(JIX_SOURCE_DIR) + "/.git")) return std::nullopt;
  if (runToEnd("/usr/bin/env", {"git", "-C", JIX_SOURCE_DIR, "log", "-1", "--format=%ct"}, {}, log) != 0)
    return std::nullopt;
  return std::time_t(std::stoll(jixtest::readFile(log)));
}

TEST(BuildStamp, IsTheCommitsMomentAndARepeatedBuildLeavesTheFileAsItWas) {
  jixtest::TempDir dir("jix-stamp");
  const std::string log = dir.path() + "/log.txt";
  const auto commit = commitTime(log);
  if (!commit) GTEST_SKIP() << "the source tree is not a git checkout: " << jixtest::readFile(log);
  const std::string out = dir.path() + "/BuildStamp.cpp";
  ASSERT_EQ(stamp(JIX_SOURCE_DIR, out, std::nullopt, log), 0) << jixtest::readFile(log);
  EXPECT_EQ(jixtest::readFile(out), stampText(*commit));

  // A later build of the same commit does not touch the file, so nothing
  // that depends on it is compiled or linked again.
  const auto old = fs::file_time_type::clock::now() - 24h;
  fs::last_write_time(out, old);
  ASSERT_EQ(stamp(JIX_SOURCE_DIR, out, std::nullopt, log), 0) << jixtest::readFile(log);
  EXPECT_EQ(fs::last_write_time(out), old);
  EXPECT_EQ(jixtest::readFile(out), stampText(*commit));
}

TEST(BuildStamp, SourceDateEpochAndTreesWithoutACheckout) {
  jixtest::TempDir dir("jix-stamp");
  const std::string log = dir.path() + "/log.txt";
  const std::string tree = dir.path() + "/unpacked";  // a source tree unpacked from an archive
  fs::create_directories(tree);
  const std::string out = dir.path() + "/BuildStamp.cpp";

  // A package build's SOURCE_DATE_EPOCH is the moment, checkout or not.
  for (const std::string& source : {std::string(JIX_SOURCE_DIR), tree}) {
    fs::remove(out);
    ASSERT_EQ(stamp(source, out, "1700000000", log), 0) << jixtest::readFile(log);
    EXPECT_EQ(jixtest::readFile(out), stampText(1700000000)) << source;
  }

  // Without either, the first build's moment is written once and kept.
  fs::remove(out);
  const std::time_t before = std::time(nullptr);
  ASSERT_EQ(stamp(tree, out, std::nullopt, log), 0) << jixtest::readFile(log);
  const std::time_t after = std::time(nullptr);
  const std::string first = jixtest::readFile(out);
  EXPECT_TRUE(first == stampText(before) || first == stampText(after)) << first;
  const auto old = fs::file_time_type::clock::now() - 24h;
  fs::last_write_time(out, old);
  ASSERT_EQ(stamp(tree, out, std::nullopt, log), 0) << jixtest::readFile(log);
  EXPECT_EQ(fs::last_write_time(out), old);
  EXPECT_EQ(jixtest::readFile(out), first);
}

}  // namespace
