#pragma once
// A private X server (Xvfb) standing for a real display, optionally with a
// window manager on it, and what a test reads back from it: the viewable
// top-level windows, their properties and geometry, and their pixels as the
// display holds them. Header-only; a test program that uses it links xcb.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildWait.h"
#include "EndWithParent.h"
#include "MachineLock.h"
#include "TempHome.h"

namespace jixtest {

// Xvfb servers that start at the same moment can both take a display
// number (each finds the other's half-written lock file and removes it as
// stale): every test program on the machine, of whatever build tree or
// suite, starts its server one at a time under one machine-wide lock.
class XStartLock {
public:
  XStartLock() : fd_(takeMachineLock("jixtest-xvfb-start", 60000)) {}
  ~XStartLock() {
    if (fd_ >= 0) close(fd_);
  }
  XStartLock(const XStartLock&) = delete;
  XStartLock& operator=(const XStartLock&) = delete;

private:
  int fd_ = -1;
};

// A property of a window, read on the connection: its 32-bit or 8-bit items
// as bytes; "" when it is not set or the window is gone.
inline std::string windowProperty(xcb_connection_t* c, xcb_window_t w, const char* name) {
  auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, (uint16_t)strlen(name), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  if (a == XCB_ATOM_NONE) return "";
  auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 24), nullptr);
  std::string out;
  // The value's length is in bytes already, whatever the item size.
  if (reply) out.assign((const char*)xcb_get_property_value(reply), xcb_get_property_value_length(reply));
  free(reply);
  return out;
}

// The window's title as the window manager shows it: _NET_WM_NAME, else
// WM_NAME.
inline std::string windowTitle(xcb_connection_t* c, xcb_window_t w) {
  const std::string s = windowProperty(c, w, "_NET_WM_NAME");
  return s.empty() ? windowProperty(c, w, "WM_NAME") : s;
}

// The window that has the keyboard (the X input focus): the window the
// server sends the keys to; 0 (none) or 1 (the window under the pointer)
// when no window has it.
inline xcb_window_t inputFocus(xcb_connection_t* c) {
  auto* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t w = f ? f->focus : 0;
  free(f);
  return w;
}

struct tyXServerOptions {
  int width = 1280, height = 800;
  // A window manager (openbox, from scripts/install-deps) frames, places and
  // maximises the windows as a desktop does.
  bool windowManager = false;
};

// The pixels of a window, 0xRRGGBB, row by row.
struct tyXPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[size_t(y) * width + x] & 0xFFFFFF; }
};

// A rectangle on the screen, in root-window pixels.
struct tyXRect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(int px, int py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  tyXRect intersect(const tyXRect& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y), r = std::min(right(), o.right()),
              b = std::min(bottom(), o.bottom());
    return r > l && b > t ? tyXRect{l, t, r - l, b - t} : tyXRect{};
  }
};

// A private X server for the life of the object.
class PrivateXServer {
public:
  explicit PrivateXServer(tyXServerOptions o = {}) {
    const XStartLock lock;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(o.width) + "x" + std::to_string(o.height) + "x24";
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      close(fds[0]);
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
             (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number, rest;
    if (!readLineWithin(fds[0], rest, number, 30000)) number.clear();  // no server within 30 s
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
    if (o.windowManager && !display_.empty()) startWindowManager();
  }
  ~PrivateXServer() {
    if (conn_) xcb_disconnect(conn_);
    // Also one that a failed test left stopped.
    for (pid_t p : {wmPid_, pid_}) endChild(p, SIGTERM);
    std::error_code ec;
    if (!wmHome_.empty()) std::filesystem::remove_all(wmHome_, ec);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }
  // False when a window manager was asked for and has not taken the screen.
  bool windowManagerRunning() const { return wmRunning_; }

  xcb_connection_t* conn() {
    if (!conn_ && !display_.empty()) conn_ = xcb_connect(display_.c_str(), nullptr);
    return conn_;
  }
  xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(conn())).data->root; }

  // The viewable children of the root: the top-level windows, or the window
  // manager's frames around them.
  std::vector<xcb_window_t> viewableTopLevels() { return viewableChildren(root()); }

  std::vector<xcb_window_t> viewableChildren(xcb_window_t parent) {
    std::vector<xcb_window_t> out;
    auto* tree = xcb_query_tree_reply(conn(), xcb_query_tree(conn(), parent), nullptr);
    if (!tree) return out;
    xcb_window_t* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      auto* attr = xcb_get_window_attributes_reply(conn(), xcb_get_window_attributes(conn(), kids[i]), nullptr);
      if (attr && attr->map_state == XCB_MAP_STATE_VIEWABLE) out.push_back(kids[i]);
      free(attr);
    }
    free(tree);
    return out;
  }

  // The top-level windows, and the program's windows inside the window
  // manager's frames.
  std::vector<xcb_window_t> clientWindows() {
    std::vector<xcb_window_t> out;
    for (xcb_window_t w : viewableTopLevels()) {
      out.push_back(w);
      for (xcb_window_t k : viewableChildren(w))
        if (!property(k, "WM_NAME").empty()) out.push_back(k);
    }
    return out;
  }

  std::string property(xcb_window_t w, const char* name) { return windowProperty(conn(), w, name); }
  std::string title(xcb_window_t w) { return windowTitle(conn(), w); }
  xcb_window_t inputFocus() { return jixtest::inputFocus(conn()); }

  // The window's place on the screen; empty when it is gone.
  tyXRect rect(xcb_window_t w) {
    const auto [width, height] = size(w);
    auto* t = xcb_translate_coordinates_reply(conn(), xcb_translate_coordinates(conn(), w, root(), 0, 0), nullptr);
    if (!t) return {};
    const tyXRect r{t->dst_x, t->dst_y, width, height};
    free(t);
    return r;
  }

  // The top-level window (or the window manager's frame) that holds w.
  xcb_window_t topLevelOf(xcb_window_t w) {
    for (;;) {
      auto* tree = xcb_query_tree_reply(conn(), xcb_query_tree(conn(), w), nullptr);
      if (!tree) return 0;
      const xcb_window_t parent = tree->parent, r = tree->root;
      free(tree);
      if (parent == r || parent == XCB_NONE) return w;
      w = parent;
    }
  }

  // The window and the windows that hold it are mapped.
  bool viewable(xcb_window_t w) {
    auto* attr = xcb_get_window_attributes_reply(conn(), xcb_get_window_attributes(conn(), w), nullptr);
    const bool v = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attr);
    return v;
  }

  // How much of the window the user sees: the share of its pixels that no
  // viewable top-level window above it covers (0 when it is not viewable).
  double shownShare(xcb_window_t w) {
    const tyXRect r = rect(w);
    if (!viewable(w) || r.empty()) return 0.0;
    const xcb_window_t top = topLevelOf(w);
    const std::vector<xcb_window_t> order = viewableTopLevels();  // bottom to top
    std::vector<char> covered(size_t(r.width) * r.height, 0);
    bool above = false;
    for (xcb_window_t o : order) {
      if (o == top) {
        above = true;
        continue;
      }
      if (!above) continue;
      const tyXRect c = r.intersect(rect(o));
      for (int y = c.y; y < c.bottom(); ++y)
        std::fill_n(covered.begin() + long(y - r.y) * r.width + (c.x - r.x), c.width, 1);
    }
    const size_t n = size_t(std::count(covered.begin(), covered.end(), 0));
    return double(n) / double(covered.size());
  }

  // The viewable windows of the program whose WM_CLASS is the given one:
  // top-level, or inside the window manager's frames; titled or not.
  std::vector<xcb_window_t> windowsOfClass(const std::string& cls) {
    std::vector<xcb_window_t> out;
    auto ofClass = [&](xcb_window_t w) { return property(w, "WM_CLASS").find(cls) != std::string::npos; };
    for (xcb_window_t w : viewableTopLevels()) {
      if (ofClass(w)) out.push_back(w);
      for (xcb_window_t k : viewableChildren(w))
        if (ofClass(k)) out.push_back(k);
    }
    return out;
  }

  // The first of clientWindows() whose title starts with the text, or 0.
  xcb_window_t windowTitled(const std::string& start) {
    for (xcb_window_t w : clientWindows())
      if (title(w).rfind(start, 0) == 0) return w;
    return 0;
  }

  // The pop-up windows on the screen (menus, the lists of drop-down boxes):
  // viewable top-level windows that the window manager does not frame.
  std::vector<xcb_window_t> popups() {
    std::vector<xcb_window_t> out;
    for (xcb_window_t w : viewableTopLevels()) {
      auto* a = xcb_get_window_attributes_reply(conn(), xcb_get_window_attributes(conn(), w), nullptr);
      const bool unframed = a && a->override_redirect;
      free(a);
      const tyXRect r = rect(w);
      if (unframed && r.width > 8 && r.height > 8 && r.right() > 0 && r.bottom() > 0) out.push_back(w);
    }
    return out;
  }

  // The window the window manager has made active (_NET_ACTIVE_WINDOW), or 0.
  xcb_window_t activeWindow() {
    const std::string v = property(root(), "_NET_ACTIVE_WINDOW");
    if (v.size() < 4) return 0;
    uint32_t w = 0;
    std::memcpy(&w, v.data(), 4);
    return w;
  }

  // The screen as the user sees it.
  tyXPicture screen() { return picture(root()); }

  // The window's size; 0 x 0 when it is gone.
  std::pair<int, int> size(xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(conn(), xcb_get_geometry(conn(), w), nullptr);
    std::pair<int, int> s{g ? g->width : 0, g ? g->height : 0};
    free(g);
    return s;
  }

  // The window's pixels as the display shows them; empty when they cannot
  // be read.
  tyXPicture picture(xcb_window_t w) {
    tyXPicture p;
    const auto [width, height] = size(w);
    auto* img = xcb_get_image_reply(
        conn(), xcb_get_image(conn(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, uint16_t(width), uint16_t(height), ~0u),
        nullptr);
    if (img && xcb_get_image_data_length(img) >= width * height * 4) {
      const auto* d = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
      p.width = width;
      p.height = height;
      p.px.assign(d, d + size_t(width) * height);
    }
    free(img);
    return p;
  }

  // A part of the screen as the user sees it; empty when it cannot be read.
  tyXPicture screenPart(const tyXRect& r) {
    tyXPicture p;
    auto* img = xcb_get_image_reply(conn(),
                                    xcb_get_image(conn(), XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(r.x), int16_t(r.y),
                                                  uint16_t(r.width), uint16_t(r.height), ~0u),
                                    nullptr);
    if (img && xcb_get_image_data_length(img) >= r.width * r.height * 4) {
      const auto* d = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
      p.width = r.width;
      p.height = r.height;
      p.px.assign(d, d + size_t(r.width) * r.height);
    }
    free(img);
    return p;
  }

  // The first of clientWindows() for which found() holds, or 0 when none
  // appears within the limit.
  template <class F>
  xcb_window_t waitForWindow(F found, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      for (xcb_window_t w : clientWindows())
        if (found(w)) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

private:
  // Starts the window manager and waits until it owns the screen's
  // window-manager selection.
  // It keeps whatever it writes in a home of its own.
  void startWindowManager() {
    wmHome_ = makeTempDir("jix-wm");
    wmPid_ = jixtest::forkEndingWithParent();
    if (wmPid_ == 0) {
      if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
      setenv("DISPLAY", display_.c_str(), 1);
      if (!wmHome_.empty()) {
        setenv("HOME", wmHome_.c_str(), 1);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) unsetenv(v);
      }
      execlp("openbox", "openbox", "--sm-disable", (char*)nullptr);
      _exit(127);
    }
    auto* r = xcb_intern_atom_reply(conn(), xcb_intern_atom(conn(), 0, 5, "WM_S0"), nullptr);
    const xcb_atom_t selection = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!wmRunning_ && selection != XCB_ATOM_NONE && std::chrono::steady_clock::now() < until) {
      auto* o = xcb_get_selection_owner_reply(conn(), xcb_get_selection_owner(conn(), selection), nullptr);
      wmRunning_ = o && o->owner != XCB_NONE;
      free(o);
      if (!wmRunning_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  pid_t pid_ = -1, wmPid_ = -1;
  bool wmRunning_ = false;
  std::string wmHome_;
  std::string display_;
  xcb_connection_t* conn_ = nullptr;
};

}  // namespace jixtest
