// The real program on displays that cannot be opened, on a private X server
// standing for a real display, and a refused second copy whose box is up
// when a close request comes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"
#include "XServer.h"
#include "XSession.h"
#include "startup/CommandLine.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "platform/image/JixImage.h"
#include "startup/Splash.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "ui/IconSets.h"
#include "EndWithParent.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The X library's abstract socket address of a display number, which it
// tries before the socket file.
socklen_t abstractXAddress(int n, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
  std::memcpy(addr.sun_path + 1, name.c_str(), name.size());
  return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool displayNumberFree(int n) {
  if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return false;
  sockaddr_un addr;
  const socklen_t len = abstractXAddress(n, addr);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool served = connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
  close(fd);
  return !served;
}

// An X display number nobody serves on this machine. Each test takes its
// own range, so that one test's stand-in server never answers another's.
std::string unusedDisplay() {
  for (int n = 917;; ++n)
    if (displayNumberFree(n)) return ":" + std::to_string(n);
}

using jixtest::PrivateXServer;

class DisplayTest : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::vector<pid_t> started;
  std::string prefs() const { return home.config() + "/Orvane/jix11.jixp"; }
  std::string errFile() const { return home.path() + "/err.txt"; }

  void TearDown() override { jixtest::killChildren(started); }

  // A copy that can start up: the audio library's WAV-file device stands for
  // a sound card; boxes are logged unless the test wants to see one.
  pid_t start(jixtest::tyEnvChanges env, bool showBoxes = false) {
    env.emplace("JIX_AUDIO_FILE", home.path() + "/heard.wav");
    env.emplace("JIX_MESSAGEBOX_LOG", showBoxes ? std::nullopt : std::optional(home.path() + "/boxes.log"));
    jixtest::tyChildStart s;
    s.env = env;
    s.errFile = errFile();
    pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
    started.push_back(pid);
    return pid;
  }

  bool waitForPrefs(const std::string& needle) { return jixtest::waitForFileText(prefs(), needle); }
};

TEST_F(DisplayTest, ADisplayThatCannotBeOpenedGivesTheProgramsOwnMessage) {
  const std::string none = unusedDisplay();
  struct {
    const char* what;
    jixtest::tyEnvChanges env;
    std::string said;
  } const cases[] = {
      {"DISPLAY alone", {{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", none}, {"WAYLAND_DISPLAY", std::nullopt}},
       "jixplay: cannot open the X display \"" + none + "\""},
      {"X asked for", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", none}, {"WAYLAND_DISPLAY", std::nullopt}},
       "jixplay: cannot open the X display \"" + none + "\""},
      {"Wayland asked for",
       {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "no-such-wayland"}},
       "jixplay: cannot open the Wayland display \"no-such-wayland\""},
      // A platform the check does not know: Qt's own failure ends in our text.
      {"unknown platform", {{"QT_QPA_PLATFORM", "no-such-platform"}, {"DISPLAY", std::nullopt}},
       "jixplay: the window system could not be started"},
  };
  for (const auto& c : cases) {
    const pid_t pid = start(c.env);
    EXPECT_EQ(jixtest::waitChildExit(pid), JIX_EXIT_NO_DISPLAY) << c.what;
    const std::string err = jixtest::readFile(errFile());
    EXPECT_NE(err.find(c.said), std::string::npos) << c.what << "\n" << err;
    EXPECT_EQ(err.find("Reinstalling"), std::string::npos) << c.what << "\n" << err;
    EXPECT_FALSE(fs::exists(prefs())) << c.what;
  }
}

TEST_F(DisplayTest, SigtermIsTakenBeforeTheDisplayIsOpened) {
  // A display that takes the program's connection and never answers (the
  // X library tries the abstract socket of the display number first): the
  // program is held at its first talk to the window system.
  int n = 1517;
  int listener = -1;
  for (; n < 1617 && listener < 0; ++n) {
    if (!displayNumberFree(n)) continue;
    sockaddr_un addr;
    const socklen_t len = abstractXAddress(n, addr);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(fd, 4) == 0)
      listener = fd;
    else
      close(fd);
  }
  ASSERT_GE(listener, 0);
  const std::string display = ":" + std::to_string(n - 1);
  const pid_t pid = start({{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", display}, {"WAYLAND_DISPLAY", std::nullopt}});
  pollfd p = {listener, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 20000), 1) << "the program never asked for the display";
  const int conn = accept(listener, nullptr, nullptr);
  ASSERT_GE(conn, 0);
  EXPECT_TRUE(jixtest::catchesSigterm(pid)) << "a SIGTERM now would end the program unasked";
  // Its first write may come after the display has hung up: that must be an
  // error the program reports, not a broken-pipe signal that ends it.
  EXPECT_TRUE(jixtest::inSignalSet(pid, "SigIgn:", SIGPIPE)) << "a display that hangs up early would end the program";
  kill(pid, SIGTERM);
  close(conn);
  close(listener);
  // The display is refused after all: the program says so, not the signal.
  EXPECT_EQ(jixtest::waitChildExit(pid), JIX_EXIT_NO_DISPLAY);
  EXPECT_NE(jixtest::readFile(errFile()).find("cannot open the X display \"" + display + "\""), std::string::npos)
      << jixtest::readFile(errFile());
}

TEST_F(DisplayTest, OnARealDisplayTheMainWindowShowsTheProgramIcon) {
  PrivateXServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  const pid_t pid = start({{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", x.display()}});
  ASSERT_TRUE(waitForPrefs("RunState = R")) << jixtest::readFile(errFile());
  // _NET_WM_ICON: width, height, then ARGB pixels row by row, per size.
  const xcb_window_t w = x.waitForWindow([&](xcb_window_t w) { return x.property(w, "_NET_WM_ICON").size() > 8; });
  ASSERT_NE(w, 0u) << "no window with an icon";
  const std::string icon = x.property(w, "_NET_WM_ICON");
  const auto* v = reinterpret_cast<const uint32_t*>(icon.data());
  const size_t n = icon.size() / 4;
  bool found = false;
  for (size_t at = 0; at + 2 <= n && !found; at += 2 + size_t(v[at]) * v[at + 1]) {
    if (v[at] != 256 || v[at + 1] != 256 || at + 2 + 256 * 256 > n) continue;
    found = true;
    auto argb = [&](int px, int py) { return v[at + 2 + size_t(py) * 256 + px]; };
    EXPECT_EQ(argb(0, 0) >> 24, 0u) << "the corner outside the tile is clear";
    EXPECT_EQ(argb(180, 128), 0xFFFFFFFFu) << "the Go triangle is white";
    EXPECT_EQ(argb(100, 40) & 0xFFFF0000u, 0xFF000000u) << "the tile is teal: opaque, no red";
    EXPECT_GT(argb(100, 40) & 0xFF, 0x90u);
  }
  EXPECT_TRUE(found) << "no 256 x 256 picture in the icon";
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

// Shift held down on the keyboard as the program starts opens the
// special-start dialog before anything else; its Close JIX button then ends
// the program before it has made its preferences.
TEST_F(DisplayTest, ShiftHeldAtStartOpensTheSpecialStartDialog) {
  PrivateXServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  jixtest::XInput in(x.display());
  ASSERT_TRUE(in.ok()) << "no XTest extension on the display";
  in.hold("shift", true);
  const pid_t pid = start({{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", x.display()}});
  const xcb_window_t w = x.waitForWindow([&](xcb_window_t w) { return x.title(w) == "JIX Special Start"; });
  in.hold("shift", false);
  ASSERT_NE(w, 0u) << "no special-start dialog\n" << jixtest::readFile(errFile());
  // The Close JIX button, as the dialog lays it out at the scale of 1; a
  // window only just shown may miss the first click on a loaded machine.
  const jixtest::tyXRect r = x.rect(w);
  int code = -1000;
  for (int i = 0; i < 10 && code == -1000; ++i) {
    in.click(r.x + 330, r.y + 159);
    code = jixtest::waitChildExit(pid, 3s);
  }
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fs::exists(prefs())) << jixtest::readFile(prefs());
}

TEST_F(DisplayTest, TheAlreadyRunningBoxClosesOnTerminationSignals) {
  PrivateXServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  const pid_t first = start({{"QT_QPA_PLATFORM", "offscreen"}});
  ASSERT_TRUE(waitForPrefs("RunState = R"));
  for (int sig : {SIGTERM, SIGINT}) {
    const pid_t second = start({{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", x.display()}}, true);
    const xcb_window_t box = x.waitForWindow([&](xcb_window_t w) { return x.property(w, "WM_NAME") == "JIX 11"; });
    ASSERT_NE(box, 0u) << "the box did not come up\n" << jixtest::readFile(errFile());
    kill(second, sig);
    EXPECT_EQ(jixtest::waitChildExit(second, 15s), JIX_EXIT_ALREADY_RUNNING) << strsignal(sig);
    EXPECT_TRUE(jixtest::childRunning(first));
    EXPECT_NE(jixtest::readFile(prefs()).find("RunState = R"), std::string::npos);
  }
  kill(first, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(first), 0);
}

// The splash draws while the start-up steps run on the main thread, which
// does not return to the event loop until they end: the window must still
// be painted on the display (it was black in every grab), even when the
// display is slow to show it (here the server is held still for a moment
// as the window is shown).
TEST_F(DisplayTest, TheSplashIsPaintedOnTheDisplayWhileTheMainThreadIsBusy) {
  PrivateXServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  int ready[2], built[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(built), 0);
  ASSERT_EQ(pipe(go), 0);
  // The splash is built in a fresh process: a child forked from this one
  // would take over the window layer that earlier tests of the program
  // started offscreen, and never reach the display.
  const pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    close(ready[0]);
    close(built[0]);
    close(go[1]);
    unsetenv("QT_QPA_PLATFORM");
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("JIX_MESSAGEBOX_LOG", (home.path() + "/boxes.log").c_str(), 1);
    setenv("JIX_SPLASH_PIPES",
           (std::to_string(ready[1]) + " " + std::to_string(built[1]) + " " + std::to_string(go[0])).c_str(), 1);
    alarm(60);  // a child that hangs fails the test, not the run
    execl("/proc/self/exe", "test_startup", "--gtest_also_run_disabled_tests",
          "--gtest_filter=SplashChild.DISABLED_ShowsTheSplashAndStaysBusy", static_cast<char*>(nullptr));
    _exit(94);
  }
  close(ready[1]);
  close(built[1]);
  close(go[0]);
  started.push_back(pid);
  char c = 0;
  ASSERT_EQ(read(built[0], &c, 1), 1) << "the splash was not built";
  ASSERT_EQ(kill(x.pid(), SIGSTOP), 0);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(kill(x.pid(), SIGCONT), 0);
  close(built[0]);
  close(go[1]);
  ASSERT_EQ(read(ready[0], &c, 1), 1) << "the splash was not shown";
  close(ready[0]);
  const xcb_window_t w = x.waitForWindow([&](xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(x.conn(), xcb_get_geometry(x.conn(), w), nullptr);
    const bool bSplash = g && g->width == 637 && g->height == 316;
    free(g);
    return bSplash;
  });
  ASSERT_NE(w, 0u) << "the splash is not on the display";
  // The picture's grey band (rows 6 to 9) and the rule (row 291), as the
  // display holds them: the colours it draws, not an unpainted window's.
  auto row = [&](int y) {
    std::vector<uint32_t> px;
    auto* img = xcb_get_image_reply(
        x.conn(), xcb_get_image(x.conn(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, int16_t(y), 637, 1, ~0u), nullptr);
    if (img && xcb_get_image_data_length(img) >= 637 * 4) {
      const auto* d = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
      px.assign(d, d + 637);
    }
    free(img);
    return px;
  };
  auto countOf = [](const std::vector<uint32_t>& px, uint32_t rgb) {
    return std::count_if(px.begin(), px.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == rgb; });
  };
  const auto until = std::chrono::steady_clock::now() + 10s;
  long band = 0, rule = 0;
  while (std::chrono::steady_clock::now() < until && (band < 600 || rule < 600)) {
    band = countOf(row(7), 0x464650);  // red 70, green 70, blue 80
    rule = countOf(row(291), 0x707080);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_GE(band, 600) << "the picture was not painted";
  EXPECT_GE(rule, 600) << "the rule was not painted";
}

// The splash test's process: builds the splash on the display it was given,
// says so on the pipes it was handed and then stays busy, as the start-up
// steps keep the main thread.
TEST(SplashChild, DISABLED_ShowsTheSplashAndStaysBusy) {
  const char* pipes = std::getenv("JIX_SPLASH_PIPES");
  int ready = -1, built = -1, go = -1;
  if (!pipes || std::sscanf(pipes, "%d %d %d", &ready, &built, &go) != 3) _exit(93);
  static int argc = 1;
  static char arg0[] = "jixplay";
  static char* argv[] = {arg0, nullptr};
  if (!guiStart(argc, argv)) _exit(97);
  _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.0;
  gsDefFontName = "Sans";  // whichever face the system gives: only the picture is looked at
  gnDefFontSize = 8;
  gdFontScale = 1.0;
  setUpGENFonts();
  catchSplashScreenImages();
  createfmSplash();
  char cGo = 0;
  if (write(built, "b", 1) != 1 || read(go, &cGo, 1) != 1) _exit(95);
  guiHideWindow(WSP, false);
  WSP_drawSplash();
  WSP_setStatusText("Initializing");
  // Busy from here on, as the start-up steps are: no event loop runs.
  if (write(ready, "r", 1) != 1) _exit(96);
  for (;;) pause();
}

// The real program on a real display (Xvfb and Qt's X platform plugin) opens
// the demo production named on its command line: its main window names the
// production, and a screenshot of the display is kept with the test
// artefacts.
TEST_F(DisplayTest, TheRealProgramShowsTheDemoProductionOnARealDisplay) {
  PrivateXServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  const fs::path demo = fs::path(home.path()) / "Demo";
  fs::create_directories(demo);
  for (const auto& e : fs::directory_iterator(JIX_DEMO_DIR)) fs::copy_file(e.path(), demo / e.path().filename());
  jixtest::tyChildStart s;
  s.args = {(demo / "Demo.jix11").string()};
  s.env = {{"QT_QPA_PLATFORM", std::nullopt},
           {"DISPLAY", x.display()},
           {"JIX_AUDIO_FILE", home.path() + "/heard.wav"},
           {"JIX_MESSAGEBOX_LOG", home.path() + "/boxes.log"}};
  s.errFile = errFile();
  started.push_back(jixtest::startChild(JIX_PROGRAM_PATH, s));
  ASSERT_TRUE(waitForPrefs("RunState = R")) << jixtest::readFile(errFile());
  const xcb_window_t w = x.waitForWindow(
      [&](xcb_window_t w) { return x.property(w, "WM_NAME").find("jixplay demo") != std::string::npos; }, 30s);
  ASSERT_NE(w, 0u) << "no window names the demo production\n" << jixtest::readFile(errFile());
  std::this_thread::sleep_for(1s);  // the first paints of the grid and panels
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.conn())).data;
  auto* img = xcb_get_image_reply(x.conn(),
                                  xcb_get_image(x.conn(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                screen->width_in_pixels, screen->height_in_pixels, ~0u),
                                  nullptr);
  ASSERT_NE(img, nullptr);
  tyImagePixels shot;
  shot.width = screen->width_in_pixels;
  shot.height = screen->height_in_pixels;
  shot.channels = 3;
  const auto* px = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
  std::set<uint32_t> colours;
  for (int i = 0; i < shot.width * shot.height; ++i) {
    const uint32_t p = px[i] & 0xFFFFFF;
    colours.insert(p);
    shot.data.insert(shot.data.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  }
  free(img);
  std::string error;
  EXPECT_TRUE(imageSaveFile(jixtest::artefactDir() + "/demo-on-xvfb.png", shot, error)) << error;
  EXPECT_GT(colours.size(), 20u) << "the display holds a drawn window, not a blank screen";
}
}  // namespace
