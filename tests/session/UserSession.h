#pragma once
// A user's session with the real program, as that user has it: a desktop (a
// private X server with a window manager), a fresh home, and input only
// through the window system: keys and clicks on the program's own windows,
// menus and buttons, with what the user sees read back from the screen and
// every message box the program raises (it writes each one to its error
// output; none is answered by a hook). Pictures of the screen at each step
// are left in the test artefacts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"
#include "TestFonts.h"
#include "XServer.h"
#include "XSession.h"

namespace sessiontest {

using namespace std::chrono_literals;
using jixtest::tyXRect;

// How long any one thing the user waits for may take, on a loaded computer.
constexpr auto kLimit = 30s;

struct tyPoint {
  int x = 0, y = 0;
};
// An edit field: where to click into it, and the box around it in which its
// frame shows, in the style's colour below, that it has the keyboard.
struct tyField {
  tyPoint at;
  tyXRect box;
};
constexpr uint32_t kFocusFrame = 0x26709E;

// The cue list: its header and empty area, and the row of a cue that has
// ended ("JIX Default": CM), 0xRRGGBB.
constexpr uint32_t kGridHeaderBack = 0xF0F0F0, kGridEmptyBack = 0xF2F2F2, kCompletedBack = 0x808080;
// The column of the cue list's pixels where its rows are told apart: in the
// Cue column, right of its texts and left of the Page column at any of the
// font sizes the window's size gives the list.
constexpr int kGridProbeX = 40;

// Places in the editor window, from the top-left corner of its inside, as its
// layout puts them at the size a fresh home opens it at (the window's size is
// checked before its places are used). Every place was read off a picture.
namespace editor {
constexpr int kWidth = 904, kHeight = 694;
// The tool bar: the Cues menu and the favourite "Add Audio File Cue".
constexpr tyPoint kCuesMenu{287, 27}, kAddAudioFav{423, 27};
// The production tree: the cues' nodes below the production's node.
constexpr tyPoint cueNode(int n) { return {135, 89 + 18 * n}; }
// Cue Properties.
constexpr tyField kCueLabel{{337, 111}, {301, 98, 72, 26}}, kCueDescr{{619, 109}, {471, 98, 296, 22}};
constexpr tyPoint kActivation{315, 175};
// The sub-cue panel below it: the header every sub-cue type shares.
constexpr tyField kSubDescr{{486, 224}, {365, 214, 242, 22}};
// The audio file panel's fade times.
constexpr tyField kFadeIn{{701, 319}, {672, 307, 60, 25}}, kFadeOut{{773, 319}, {746, 307, 58, 25}};
constexpr tyPoint kMemoText{560, 335}, kMemoTextStart{291, 281};
// The level change panel's target.
constexpr tyPoint kLCTarget{575, 275};
constexpr tyField kLCLevel{{543, 415}, {520, 404, 46, 24}};
// The production's control send devices: the first device's type and name,
// and the network device's settings below.
constexpr tyPoint kCtrlDevType{368, 237}, kNetProtocol{390, 458}, kApplyDevices{568, 652};
constexpr tyField kCtrlDevName{{455, 237}, {420, 226, 70, 24}};
constexpr tyField kNetServer{{601, 484}, {550, 473, 104, 24}}, kNetPort{{739, 484}, {713, 473, 54, 24}};
// The control send panel's network message.
constexpr tyField kNetMessage{{777, 378}, {666, 367, 222, 24}};
constexpr tyXRect kSubPanel{250, 212, 640, 290};
}  // namespace editor
// The audio file panel's back colour ("JIX Default").
constexpr uint32_t kAudioBack = 0xB3E4FF;

// The program as the build made it, and the demo production beside it.
extern const char* const kProgramPath;
extern const char* const kDemoDir;

class UserSession : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::optional<jixtest::PrivateXServer> x;
  std::optional<jixtest::XInput> in;
  std::optional<jixtest::XClipboard> selected, copied;
  std::optional<jixtest::ProgramSayings> sayings;
  std::vector<pid_t> started;
  // The last click made, on the screen, and when.
  struct {
    int nX = -1, nY = -1;
    std::chrono::steady_clock::time_point when;
  } lastClick_;
  pid_t pid = -1;
  int nShot = 0;

  // The desktop's size, as set before SetUp.
  jixtest::tyXServerOptions desktop{1280, 800, true};
  // Variables of the user's desktop beyond the session's own.
  jixtest::tyEnvChanges desktopEnv;

  std::string errFile() const { return home.path() + "/err.txt"; }
  std::string heardFile() const { return home.path() + "/heard.wav"; }
  std::string prefsFile() const { return home.config() + "/Orvane/jix11.jixp"; }
  // The prefix of the pictures' names.
  std::string sShotPrefix = "session";

  void SetUp() override {
    jixtest::useOwnFontConfig();
    x.emplace(desktop);
    ASSERT_FALSE(x->display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    ASSERT_TRUE(x->windowManagerRunning()) << "openbox did not take the screen";
    in.emplace(x->display());
    ASSERT_TRUE(in->ok()) << "no XTest extension on the display";
    selected.emplace(x->display(), "PRIMARY");
    copied.emplace(x->display(), "CLIPBOARD");
  }
  void TearDown() override { jixtest::killChildren(started); }

  void start(const std::vector<std::string>& args) {
    jixtest::tyChildStart s;
    s.args = args;
    s.env = jixtest::userProgramEnv(x->display(), heardFile());
    for (const auto& [name, value] : desktopEnv) s.env[name] = value;
    s.errFile = errFile();
    s.outFile = home.path() + "/out.txt";
    pid = jixtest::startChild(kProgramPath, s);
    started.push_back(pid);
    sayings.emplace(errFile());
  }

  // A picture of the screen, numbered in the order of the steps.
  void shot(const std::string& name) {
    char n[16];
    std::snprintf(n, sizeof n, "%02d-", ++nShot);
    jixtest::savePNG(x->screen(), jixtest::artefactDir() + "/" + sShotPrefix + "-" + n + name + ".png");
  }

  std::string windowList() {
    std::string s;
    for (xcb_window_t w : x->clientWindows()) {
      const std::string t = x->title(w);
      if (!t.empty() && t != "Openbox") s += "\n  \"" + t + "\"";
    }
    return s.empty() ? " (none)" : s;
  }

  // The program's window whose title starts with the text, once it is on
  // the screen, uncovered, active and has the keyboard (the window manager
  // may name a window active before the keys go to it); 0 (with a picture
  // of the screen) when it is not within the limit.
  // A window other than `other` (a box may bear its window's title).
  xcb_window_t shownWindow(const std::string& title, const std::string& what, std::chrono::milliseconds limit = kLimit,
                           xcb_window_t other = 0) {
    xcb_window_t w = 0;
    const bool ok = jixtest::waitUntil(
        [&] {
          w = 0;
          for (xcb_window_t c : x->clientWindows())
            if (c != other && x->title(c).rfind(title, 0) == 0) w = c;
          return w && x->shownShare(w) > 0.999 && x->activeWindow() == w && x->inputFocus() == w;
        },
        limit);
    if (!ok) {
      shot("waited-for-" + what);
      const xcb_window_t keys = x->inputFocus();
      ADD_FAILURE() << "waited " << limit.count() << " ms for " << what << " (window \"" << title
                    << "...\" shown, active and with the keyboard); windows:" << windowList()
                    << "\nthe keyboard's window: \"" << (keys > 1 ? x->title(keys) : std::string("(none)")) << "\"";
      return 0;
    }
    return w;
  }

  // The main window laid out over the whole screen (the window manager
  // maximises it): the meters' black area reaches the window's right edge.
  bool laidOutOverTheScreen(xcb_window_t w) {
    return jixtest::waitUntil(
        [&] {
          const jixtest::tyXPicture p = x->picture(w);
          return p.width == desktop.width && p.at(p.width - 10, 40) == 0x000000;
        },
        kLimit);
  }

  // The window a key pressed in the window titled `from` opens, shown and
  // active at the size its places were read at; 0 (with the reason)
  // otherwise. The key is pressed once that window has the keyboard, as a
  // user presses it in the window seen active (a window just closed hands
  // the keyboard on a moment later).
  xcb_window_t openedByKey(const std::string& key, const std::string& title, const std::string& what, int width,
                           int height, const std::string& from = "JIX 11 (x86)") {
    if (!shownWindow(from, "the window \"" + from + "...\" to press " + key + " in")) return 0;
    in->key(key);
    const xcb_window_t w = shownWindow(title, what);
    if (!w) return 0;
    const tyXRect r = x->rect(w);
    if (r.width == width && r.height == height) return w;
    shot("size-of-" + what);
    ADD_FAILURE() << what << " is " << r.width << " x " << r.height << ", not " << width << " x " << height;
    return 0;
  }

  bool windowGone(const std::string& title, std::chrono::milliseconds limit = kLimit) {
    return jixtest::waitUntil([&] { return x->windowTitled(title) == 0; }, limit);
  }

  void clickAt(xcb_window_t w, tyPoint p, int count = 1) {
    const tyXRect r = x->rect(w);
    const int nX = r.x + p.x, nY = r.y + p.y;
    // A second press of the same place waits, as a user who means two
    // presses does, past the double-click time (400 ms unless set), within
    // which the program takes a button's second click as half of a double
    // click.
    constexpr auto kPressAgain = std::chrono::milliseconds(500);
    const auto sinceLast = std::chrono::steady_clock::now() - lastClick_.when;
    if (count == 1 && lastClick_.nX == nX && lastClick_.nY == nY && sinceLast < kPressAgain)
      std::this_thread::sleep_for(kPressAgain - sinceLast);
    in->click(nX, nY, 1, count);
    lastClick_ = {nX, nY, std::chrono::steady_clock::now()};
  }

  bool hasKeyboard(xcb_window_t w, const tyField& f) {
    return jixtest::colourShare(x->picture(w), f.box, kFocusFrame) > 0.02;
  }

  // The field given the keyboard as the user gives it, by a click into it;
  // done once its frame shows it and the window has settled. The program
  // may move the keyboard on after a click that came before (to a field it
  // checks, to a control it changed): the field is clicked again until it
  // keeps the keyboard, within the limit.
  bool focusField(xcb_window_t w, const tyField& f) {
    const auto until = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < until) {
      if (hasKeyboard(w, f) && settled(w) && hasKeyboard(w, f)) return true;
      clickAt(w, f.at);
      jixtest::waitUntil([&] { return hasKeyboard(w, f); }, 3s);
    }
    shot("field-without-keyboard");
    ADD_FAILURE() << "waited for the field at " << f.at.x << "," << f.at.y << " to take the keyboard";
    return false;
  }

  // The text of an edit field as the user copies it: the field given the
  // keyboard, its line selected (End, Shift+Home) and copied with Ctrl+C to
  // the clipboard. "" for an empty field (nothing to copy).
  std::string copyField(xcb_window_t w, const tyField& f) {
    if (!focusField(w, f)) return "";
    copied->take();
    in->key("End");
    in->key("shift+Home");
    in->key("ctrl+c");
    return copied->copiedText(5s);
  }

  // Text typed into a field as the user types it: the field given the
  // keyboard, what it holds selected with Ctrl+A and typed over; then read
  // back, and typed again until it holds the text, within the limit.
  void typeInto(xcb_window_t w, const tyField& f, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + kLimit;
    std::string held;
    while (std::chrono::steady_clock::now() < until) {
      if (!focusField(w, f)) return;
      in->key("ctrl+a");
      in->type(text);
      held = copyField(w, f);
      if (held == text) return;
    }
    shot("field-not-typed");
    ADD_FAILURE() << "typed \"" << text << "\" into the field at " << f.at.x << "," << f.at.y << ", which holds \""
                  << held << "\"";
  }

  // Waits until the window's picture stays the same between two looks a
  // tenth of a second apart: the program has done what the last input asked.
  bool settled(xcb_window_t w) {
    jixtest::tyXPicture before = x->picture(w);
    return jixtest::waitUntil(
        [&] {
          std::this_thread::sleep_for(100ms);
          jixtest::tyXPicture now = x->picture(w);
          const bool same = now.px == before.px;
          before = std::move(now);
          return same;
        },
        kLimit);
  }

  // The pop-up that a click opens (a menu, a drop-down list), once it is on
  // the screen; then n times Down and Return choose its n-th item, and it
  // goes. Keys sent before the pop-up is there would go to the window below.
  bool chooseFromPopup(xcb_window_t w, tyPoint p, int n, const std::string& what) {
    clickAt(w, p);
    if (!jixtest::waitUntil([&] { return !x->popups().empty(); }, kLimit)) {
      ADD_FAILURE() << "waited for " << what << " to open";
      return false;
    }
    for (int i = 0; i < n; ++i) in->key("Down");
    in->key("Return");
    const bool gone = jixtest::waitUntil([&] { return x->popups().empty(); }, kLimit);
    EXPECT_TRUE(gone) << what << " closes when an item is chosen";
    return gone;
  }

  // The rows of the main window's cue list as the user sees them: bands of
  // one back colour down its Cue column, below the header, to the end row.
  std::vector<uint32_t> gridRows(xcb_window_t w) {
    const jixtest::tyXPicture p = x->picture(w);
    std::vector<uint32_t> rows;
    if (p.width <= kGridProbeX) return rows;
    bool inGrid = false;
    int y = 0;
    while (y < p.height) {
      const uint32_t c = p.at(kGridProbeX, y);
      int h = 1;
      while (y + h < p.height && p.at(kGridProbeX, y + h) == c) ++h;
      if (!inGrid && c == kGridHeaderBack && h >= 10) {
        inGrid = true;
      } else if (inGrid && h >= 10) {
        if (c == kGridEmptyBack) break;
        rows.push_back(c);
      }
      y += h;
    }
    return rows;
  }
  std::string rowList(xcb_window_t w) {
    std::string s;
    char c[16];

    for (uint32_t r : gridRows(w)) {
      std::snprintf(c, sizeof c, " %06X", r);
      s += c;
    }
    return s;
  }
  bool rowIs(xcb_window_t w, int nCue, uint32_t rgb) {
    const std::vector<uint32_t> rows = gridRows(w);
    return int(rows.size()) >= nCue && rows[size_t(nCue - 1)] == rgb;
  }

  // The demo production, copied into the home as a user keeps it.
  std::string demoFile() const { return home.path() + "/home/demo/Demo.jix11"; }
  void copyDemo() {
    namespace fs = std::filesystem;
    fs::create_directories(home.path() + "/home/demo");
    for (const auto& e : fs::directory_iterator(kDemoDir))
      fs::copy_file(e.path(), home.path() + "/home/demo/" + e.path().filename().string());
  }
  // The main window on the demo, laid out and settled.
  xcb_window_t openDemo() {
    start({demoFile()});
    // A production first opened on this computer has no device map here: a
    // box says one is made, and the user answers it.
    const std::string boxes = jixtest::joined(boxesOnceRaised());
    EXPECT_NE(boxes.find("No Device Map File found"), std::string::npos) << boxes;
    answerBox("Demo.jix11", "Return");
    const xcb_window_t w = shownWindow("JIX 11 (x86)", "the main window on the demo");
    if (!w) return 0;
    EXPECT_TRUE(laidOutOverTheScreen(w));
    settled(w);
    return w;
  }

  // The boxes the program raised since the last look.
  std::vector<std::string> newBoxes() { return sayings->takeBoxes(); }
  // The same, once there is one.
  std::vector<std::string> boxesOnceRaised() {
    std::vector<std::string> boxes;
    jixtest::waitUntil(
        [&] {
          for (const std::string& b : newBoxes()) boxes.push_back(b);
          return !boxes.empty();
        },
        kLimit);
    return boxes;
  }

  // The box on the screen titled so, answered as the user answers it: by a
  // key. `other` is the window whose title starts the same (the main window
  // whose box it is): until the box is up, that one is shown and active, and
  // the key would go to it.
  bool answerBox(const std::string& title, const std::string& key, xcb_window_t other = 0) {
    const xcb_window_t b = shownWindow(title, "the box \"" + title + "\"", kLimit, other);
    if (!b) return false;
    in->key(key);
    return jixtest::waitUntil([&] { return x->shownShare(b) == 0.0; }, kLimit);
  }
};

}  // namespace sessiontest
