#pragma once
// A user's session with the real program on a private X server (XServer.h):
// keys and mouse clicks sent through the window system (the XTest
// extension), as a keyboard and a mouse send them; the text a user copies
// from a field to the clipboard; pictures of what the screen shows, kept as
// PNG files; and what the program says on its error output, where every
// message box it raises is written. A test program that uses it links
// jix_testxsession.
#include <sys/types.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "XServer.h"

namespace jixtest {

// Polls done() until it holds; false when it has not within the limit.
template <class F>
bool waitUntil(F done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

// Keyboard and mouse input on the display, through the XTest extension: the
// server makes the events as if a keyboard and a mouse had sent them, and
// delivers them to the window that has the focus or lies under the pointer.
class XInput {
public:
  explicit XInput(const std::string& display);
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;
  // False when the display or its XTest extension is missing.
  bool ok() const { return ok_; }

  // A key with its modifiers, pressed and released: "Return", "ctrl+s",
  // "alt+shift+m", "a", "Down", "F5", "space". A character that its
  // keyboard gives only with Shift ("A", "<") is typed with Shift.
  void key(const std::string& chord);
  // One named key ("shift", "ctrl") pressed and kept down, or let go: a key
  // the user holds while something else happens.
  void hold(const std::string& name, bool down);
  // Typed character by character (printable ASCII).
  void type(const std::string& text);
  // The pointer to (x, y) on the screen.
  void move(int x, int y);
  // A click of the button (1 left, 3 right) at (x, y); a double click with
  // count 2.
  void click(int x, int y, int button = 1, int count = 1);
  // Holds the button down at (x, y), moves to (x2, y2) and lets go.
  void drag(int x, int y, int x2, int y2);

private:
  struct tyKeyCode {
    uint8_t code = 0;
    bool shift = false;
  };
  tyKeyCode codeFor(uint32_t keysym) const;
  void fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);
  void sync();

  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = 0;
  bool ok_ = false;
  uint8_t minCode_ = 0;
  int perCode_ = 0;
  std::vector<uint32_t> keysyms_;
};

// The windows that have had the keyboard (the X input focus) on the display
// since the watch began, in their turn, each by its title when the keyboard
// came to it. A thread of the watch's own looks every few milliseconds, so
// that a window that had the keyboard for a moment between a test's looks
// is seen too.
class XFocusWatch {
public:
  explicit XFocusWatch(const std::string& display);
  ~XFocusWatch();
  XFocusWatch(const XFocusWatch&) = delete;
  XFocusWatch& operator=(const XFocusWatch&) = delete;
  // The titles so far ("" for a window without one, "(none)" while no
  // window had the keyboard).
  std::vector<std::string> titles();

private:
  void watch();
  xcb_connection_t* conn_ = nullptr;
  std::mutex m_;
  std::vector<std::string> titles_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The display's clipboard (the CLIPBOARD selection), or the text the user
// has selected (the PRIMARY selection: what a triple click in a field
// selects), as a test reads them: the test first takes the selection itself,
// so that what the program copies or selects afterwards is told from what
// was there before.
class XClipboard {
public:
  explicit XClipboard(const std::string& display, const char* selection = "CLIPBOARD");
  ~XClipboard();
  XClipboard(const XClipboard&) = delete;
  XClipboard& operator=(const XClipboard&) = delete;
  // The test holds the clipboard, with nothing on it.
  void take();
  // Another program holds it (has copied or selected since take()).
  bool copiedSince();
  // The text on it as UTF-8, once another program holds it; "" when none
  // has within the limit or the text does not come.
  std::string copiedText(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
  xcb_connection_t* conn_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t clipboard_ = 0, utf8_ = 0, into_ = 0;
};

// A picture kept as a PNG file, or a part of it.
bool savePNG(const tyXPicture& picture, const std::string& path);
tyXPicture crop(const tyXPicture& picture, const tyXRect& r);
// The share of the part's pixels that hold the colour (0xRRGGBB).
double colourShare(const tyXPicture& picture, const tyXRect& r, uint32_t rgb);
// The number of different colours in the part.
size_t colourCount(const tyXPicture& picture, const tyXRect& r);

// What the program says on its error output, read from the file it writes:
// each saying starts with "jixplay: " at the start of a line and runs to the
// next. A message box is said as "jixplay: <title>: <text>"; the program's
// own notes (the production it opened, and the like) are told apart.
class ProgramSayings {
public:
  explicit ProgramSayings(std::string path) : path_(std::move(path)) {}
  // Every saying so far.
  std::vector<std::string> all() const;
  // The sayings since the last call.
  std::vector<std::string> take();
  // The message boxes among them, since the last call.
  std::vector<std::string> takeBoxes();
  static bool isBox(const std::string& saying);

private:
  std::string path_;
  size_t taken_ = 0;
};

// The sayings joined for a failure message.
std::string joined(const std::vector<std::string>& sayings);

// The environment of the program run as a user runs it in the fresh home of
// the test (TempHome): on the display, with no test hook that answers
// message boxes, with the tests' own fonts (GuiEnv's font configuration),
// and sound written to the WAV file.
tyEnvChanges userProgramEnv(const std::string& display, const std::string& heardFile);

}  // namespace jixtest
