// Installing puts the program, its desktop file and its icon where a
// desktop's menu finds them, and the desktop file is valid; the udev rule
// for DMX interfaces goes where udev reads it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TempHome.h"

namespace fs = std::filesystem;

namespace {

// Runs a shell command; its exit code, and its output (both streams).
int run(const std::string& command, std::string& output) {
  output.clear();
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The value of "Key=" in the desktop file's text.
std::string entry(const std::string& text, const std::string& key) {
  const auto at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  const auto start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(InstallTest, InstallsTheProgramItsDesktopFileAndIcon) {
  const std::string prefix = jixtest::makeTempDir("jix-install");
  ASSERT_FALSE(prefix.empty());
  std::string out;
  ASSERT_EQ(run(quoted(JIX_CMAKE_COMMAND) + " --install " + quoted(JIX_BUILD_DIR) + " --prefix " + quoted(prefix), out), 0)
      << out;

  const std::string program = prefix + "/bin/jixplay";
  const std::string desktop = prefix + "/share/applications/jixplay.desktop";
  const std::string icon = prefix + "/share/icons/hicolor/256x256/apps/jixplay.png";
  ASSERT_TRUE(fs::exists(program));
  ASSERT_TRUE(fs::exists(desktop));
  ASSERT_TRUE(fs::exists(icon));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);

  EXPECT_EQ(run("desktop-file-validate " + quoted(desktop), out), 0) << out;
  EXPECT_EQ(out, "") << "hints or warnings";

  // The menu entry starts the installed program and names the installed icon.
  const std::string text = "\n" + jixtest::readFile(desktop);
  EXPECT_EQ(entry(text, "Exec").substr(0, 8), "jixplay ");
  EXPECT_EQ(entry(text, "Icon"), fs::path(icon).stem().string());
  EXPECT_EQ(entry(text, "Type"), "Application");

  // A PNG of the size the folder promises.
  const std::string png = jixtest::readFile(icon);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 256u);
  EXPECT_EQ(be32(20), 256u);

  // The udev rule lets the user at the computer open FTDI DMX interfaces.
  const std::string rules = jixtest::readFile(prefix + "/lib/udev/rules.d/60-jixplay-dmx.rules");
  EXPECT_NE(rules.find("ATTR{idVendor}==\"0403\""), std::string::npos) << rules;
  EXPECT_NE(rules.find("TAG+=\"uaccess\""), std::string::npos) << rules;

  // And the installed program runs.
  EXPECT_EQ(run(quoted(program) + " --version", out), 0) << out;
  EXPECT_EQ(out.rfind("jixplay ", 0), 0u) << out;
  fs::remove_all(prefix);
}

}  // namespace
