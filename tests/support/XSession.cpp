/*
 * Sends keys and pointer movements to an X display through the XTEST extension, records which
 * windows take the keyboard focus, reads copied text, measures and saves pictures, and splits a
 * program's error output into messages. The input, focus and clipboard classes each hold a
 * connection of their own from constructor to destructor. Input events are queued and then
 * confirmed by a round trip, so a call returns after the server has handled them. For the
 * clipboard, take() comes before the action that copies and copiedText() after it. The picture
 * functions work on pixels already read and need no display.
 */
#include "XSession.h"

#include <png.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "ChildProgram.h"
#include "TempHome.h"

namespace jixtest {

namespace {

// X keysyms of the keys a test names (X11/keysymdef.h); a printable ASCII
// character is its own keysym.
const std::map<std::string, uint32_t>& namedKeys() {
  static const std::map<std::string, uint32_t> keys = {
      {"Return", 0xff0d}, {"Escape", 0xff1b},  {"Tab", 0xff09},    {"BackSpace", 0xff08}, {"Delete", 0xffff},
      {"Home", 0xff50},   {"End", 0xff57},     {"Left", 0xff51},   {"Up", 0xff52},        {"Right", 0xff53},
      {"Down", 0xff54},   {"Page_Up", 0xff55}, {"Page_Down", 0xff56}, {"Insert", 0xff63}, {"space", 0x20},
      {"plus", '+'},      {"shift", 0xffe1},   {"ctrl", 0xffe3},   {"alt", 0xffe9},       {"F1", 0xffbe},
      {"F2", 0xffbf},     {"F3", 0xffc0},      {"F4", 0xffc1},     {"F5", 0xffc2},        {"F6", 0xffc3},
      {"F7", 0xffc4},     {"F8", 0xffc5},      {"F9", 0xffc6},     {"F10", 0xffc7},       {"F11", 0xffc8},
      {"F12", 0xffc9},
  };
  return keys;
}

uint32_t keysymOf(const std::string& name) {
  const auto it = namedKeys().find(name);
  if (it != namedKeys().end()) return it->second;
  return name.size() == 1 ? static_cast<unsigned char>(name[0]) : 0;
}

// "ctrl+s" gives "ctrl" and "s". The search for a separator starts one past the beginning of a
// part, so a leading '+' belongs to that part: "ctrl++" gives "ctrl" and "+".
std::vector<std::string> splitChord(const std::string& chord) {
  std::vector<std::string> parts;
  size_t p = 0;
  while (p <= chord.size()) {
    const size_t q = chord.find('+', p == chord.size() ? p : p + 1);  // "+" alone is a key
    parts.push_back(chord.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return parts;
}

// Creates the atom when the server does not have it yet, unlike windowProperty(), which asks for
// existing atoms only.
xcb_atom_t atomOf(xcb_connection_t* c, const char* name) {
  auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

// The program's own notes on its error output, which are not boxes.
const char* const kNotes[] = {
    "jixplay: opened production ", "jixplay: no production opened", "jixplay: to open one, ",
    "jixplay: language table ",    "jixplay: no display found",     "jixplay: the window system could not",
};

}  // namespace

XInput::XInput(const std::string& display) {
  conn_ = xcb_connect(display.c_str(), nullptr);
  if (!conn_ || xcb_connection_has_error(conn_)) return;
  const xcb_setup_t* setup = xcb_get_setup(conn_);
  root_ = xcb_setup_roots_iterator(setup).data->root;
  auto* v = xcb_test_get_version_reply(conn_, xcb_test_get_version(conn_, 2, 2), nullptr);
  if (!v) return;
  free(v);
  minCode_ = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  // The reply is one flat array with perCode_ keysyms for each keycode, beginning at minCode_.
  // With minCode_ 8 and perCode_ 4, the shifted keysym of keycode 10 is at index (10 - 8) * 4 + 1
  // = 9.
  auto* m = xcb_get_keyboard_mapping_reply(conn_, xcb_get_keyboard_mapping(conn_, minCode_, uint8_t(count)), nullptr);
  if (!m) return;
  perCode_ = m->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(m);
  keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(m));
  free(m);
  // Set last, after the connection, XTEST and the keyboard map have all answered; the input
  // methods do nothing without it.
  ok_ = perCode_ > 0;
}

XInput::~XInput() {
  if (conn_) xcb_disconnect(conn_);
}

XInput::tyKeyCode XInput::codeFor(uint32_t keysym) const {
  // The plain level of every key first, then the shifted one.
  for (int level = 0; level < 2 && level < perCode_; ++level)
    for (size_t k = 0; k * perCode_ + level < keysyms_.size(); ++k)
      if (keysyms_[k * perCode_ + level] == keysym) return {uint8_t(minCode_ + k), level == 1};
  return {};
}

// Only queues the request; sync() sends it. XTEST reads the coordinates for motion events alone,
// so a button event happens wherever the pointer already is.
void XInput::fake(uint8_t type, uint8_t detail, int x, int y) {
  xcb_test_fake_input(conn_, type, detail, XCB_CURRENT_TIME, root_, int16_t(x), int16_t(y), 0);
}

// Every event sent has reached the server, which has delivered it.
void XInput::sync() {
  xcb_flush(conn_);
  // The focus itself is not wanted. The server handles the requests of one connection in order, so
  // this reply shows that the events queued before it were processed.
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

// All parts but the last stay down until the end: "ctrl+shift+s" presses ctrl and shift, presses
// and releases s, then releases shift and ctrl.
void XInput::key(const std::string& chord) {
  if (!ok_) return;
  std::vector<uint8_t> held;
  const std::vector<std::string> parts = splitChord(chord);
  for (size_t i = 0; i < parts.size(); ++i) {
    const tyKeyCode k = codeFor(keysymOf(parts[i]));
    if (k.code == 0) continue;
    const bool last = i + 1 == parts.size();
    // A character found on the shifted level needs shift as well: "A" is sent as shift with the
    // key of "a". This shift joins the held keys and is released with them.
    if (last && k.shift) {
      const tyKeyCode s = codeFor(0xffe1);
      fake(XCB_KEY_PRESS, s.code);
      held.push_back(s.code);
    }
    fake(XCB_KEY_PRESS, k.code);
    if (last) fake(XCB_KEY_RELEASE, k.code);
    else held.push_back(k.code);
  }
  for (auto it = held.rbegin(); it != held.rend(); ++it) fake(XCB_KEY_RELEASE, *it);
  sync();
}

// A key pressed here stays down across later calls until the same name is passed with down false.
void XInput::hold(const std::string& name, bool down) {
  if (!ok_) return;
  const tyKeyCode k = codeFor(keysymOf(name));
  if (k.code == 0) return;
  fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, k.code);
  sync();
}

void XInput::type(const std::string& text) {
  for (char c : text) key(c == ' ' ? std::string("space") : std::string(1, c));
}

void XInput::move(int x, int y) {
  if (!ok_) return;
  fake(XCB_MOTION_NOTIFY, 0, x, y);
  sync();
}

// The pointer is moved first because the buttons act at its position. A count of 2 sends two press
// and release pairs without a pause, as a double click.
void XInput::click(int x, int y, int button, int count) {
  if (!ok_) return;
  move(x, y);
  for (int i = 0; i < count; ++i) {
    fake(XCB_BUTTON_PRESS, uint8_t(button), x, y);
    fake(XCB_BUTTON_RELEASE, uint8_t(button), x, y);
  }
  sync();
}

// Multiplying before dividing by 8 makes the last step land exactly on the target: from 100 to 103
// the steps end at 100 + 3 * 8 / 8 = 103. The button is thus released at x2, y2.
void XInput::drag(int x, int y, int x2, int y2) {
  if (!ok_) return;
  move(x, y);
  fake(XCB_BUTTON_PRESS, 1, x, y);
  sync();
  // In steps, as a hand moves: a toolkit that reads only the last position
  // still sees the movement.
  for (int i = 1; i <= 8; ++i) fake(XCB_MOTION_NOTIFY, 0, x + (x2 - x) * i / 8, y + (y2 - y) * i / 8);
  fake(XCB_BUTTON_RELEASE, 1, x2, y2);
  sync();
}

XFocusWatch::XFocusWatch(const std::string& display) {
  conn_ = xcb_connect(display.c_str(), nullptr);
  if (!conn_ || xcb_connection_has_error(conn_)) return;
  thread_ = std::thread([this] { watch(); });
}

// The thread uses the connection until watch() returns, so it must be joined before the
// disconnect.
XFocusWatch::~XFocusWatch() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (conn_) xcb_disconnect(conn_);
}

// Polls about every 2 ms, so a focus that comes and goes between two readings is not recorded. The
// first reading is recorded even when no window has the focus. A title is read once, when the
// focus arrives.
void XFocusWatch::watch() {
  xcb_window_t last = 0;
  for (bool bFirst = true; !stop_; bFirst = false) {
    const xcb_window_t w = inputFocus(conn_);
    if (bFirst || w != last) {
      last = w;
      // Values 0 and 1 are not windows but "none" and "under the pointer". The title is fetched
      // before the lock is taken, so titles() does not wait for the server.
      const std::string t = w <= 1 ? std::string("(none)") : windowTitle(conn_, w);
      std::lock_guard<std::mutex> lock(m_);
      titles_.push_back(t);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::vector<std::string> XFocusWatch::titles() {
  std::lock_guard<std::mutex> lock(m_);
  return titles_;
}

XClipboard::XClipboard(const std::string& display, const char* selection) {
  conn_ = xcb_connect(display.c_str(), nullptr);
  if (!conn_ || xcb_connection_has_error(conn_)) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
  // This window is never mapped; it serves to own the selection and to receive the converted text
  // as a property.
  window_ = xcb_generate_id(conn_);
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  clipboard_ = atomOf(conn_, selection);
  utf8_ = atomOf(conn_, "UTF8_STRING");
  into_ = atomOf(conn_, "JIX_TEST_CLIPBOARD");
  xcb_flush(conn_);
}

XClipboard::~XClipboard() {
  if (conn_) xcb_disconnect(conn_);
}

// Makes the test's window the owner, so that a different owner later means that some program has
// copied since.
void XClipboard::take() {
  if (!window_) return;
  xcb_set_selection_owner(conn_, window_, clipboard_, XCB_CURRENT_TIME);
  // Waits until the server has handled the change of owner, so a copy started after this call
  // cannot be overtaken by it.
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
  // Requests for the test's own, empty clipboard are not answered: nobody
  // but the test itself asks while it holds it.
  while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) free(e);
}

bool XClipboard::copiedSince() {
  if (!window_) return false;
  auto* o = xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, clipboard_), nullptr);
  const bool other = o && o->owner != XCB_NONE && o->owner != window_;
  free(o);
  return other;
}

// Each of the two waits gets the whole limit. The result is "" when nobody copied, when the owner
// refused, or when no answer came.
std::string XClipboard::copiedText(std::chrono::milliseconds limit) {
  if (!waitUntil([&] { return copiedSince(); }, limit)) return "";
  xcb_convert_selection(conn_, window_, clipboard_, utf8_, into_, XCB_CURRENT_TIME);
  xcb_flush(conn_);
  std::string text;
  bool answered = false;
  waitUntil(
      [&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
          // The owner sends this event with SendEvent, which sets the top bit of the type; without
          // the mask it would not be recognised.
          if ((e->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
            answered = true;
            const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
            // No property means that the owner could not supply UTF-8 text; the wait still ends,
            // with empty text.
            if (n->property != XCB_ATOM_NONE) {
              // The 1 deletes the property once it is read in full. The length counts 4-byte
              // units, so up to 4 MiB are read.
              auto* p = xcb_get_property_reply(
                  conn_, xcb_get_property(conn_, 1, window_, into_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20), nullptr);
              if (p)
                text.assign(static_cast<const char*>(xcb_get_property_value(p)), xcb_get_property_value_length(p));
              free(p);
            }
          }
          free(e);
        }
        return answered;
      },
      limit);
  return text;
}

bool savePNG(const tyXPicture& picture, const std::string& path) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool done = false;
  // On an error libpng jumps back here with a nonzero value; the block is then skipped and the
  // cleanup below still runs, with done false.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, uint32_t(picture.width), uint32_t(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const uint32_t v = picture.at(x, y);
        // The casts keep the low byte: 0x336699 gives 0x33, 0x66 and 0x99.
        row[size_t(x) * 3] = png_byte(v >> 16);
        row[size_t(x) * 3 + 1] = png_byte(v >> 8);
        row[size_t(x) * 3 + 2] = png_byte(v);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    done = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  std::fclose(f);
  return done;
}

// The result can be smaller than r: 10 columns from x = 95 of a picture 100 wide give 5. A
// rectangle wholly outside gives an empty picture.
tyXPicture crop(const tyXPicture& picture, const tyXRect& r) {
  const tyXRect c = r.intersect({0, 0, picture.width, picture.height});
  tyXPicture out;
  if (c.empty()) return out;
  out.width = c.width;
  out.height = c.height;
  out.px.reserve(size_t(c.width) * c.height);
  for (int y = c.y; y < c.bottom(); ++y)
    for (int x = c.x; x < c.right(); ++x) out.px.push_back(picture.at(x, y));
  return out;
}

// The share is of the part of r inside the picture. The top byte of rgb must be 0, since pixels
// are compared without theirs.
double colourShare(const tyXPicture& picture, const tyXRect& r, uint32_t rgb) {
  const tyXPicture p = crop(picture, r);
  if (p.px.empty()) return 0.0;
  size_t n = 0;
  for (uint32_t v : p.px) n += (v & 0xFFFFFF) == rgb ? 1 : 0;
  return double(n) / double(p.px.size());
}

size_t colourCount(const tyXPicture& picture, const tyXRect& r) {
  const tyXPicture p = crop(picture, r);
  std::set<uint32_t> colours;
  for (uint32_t v : p.px) colours.insert(v & 0xFFFFFF);
  return colours.size();
}

std::vector<std::string> ProgramSayings::all() const {
  std::vector<std::string> out;
  const std::string text = readFile(path_);
  size_t p = 0;
  while (p < text.size()) {
    size_t q = text.find("\njixplay: ", p);
    // The newline stays with the saying before it, so the next search starts on "jixplay: " itself
    // and finds the one after. Lines without that prefix belong to the saying above them.
    const size_t end = q == std::string::npos ? text.size() : q + 1;
    std::string s = text.substr(p, end - p);
    while (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty()) out.push_back(s);
    p = end;
  }
  return out;
}

std::vector<std::string> ProgramSayings::take() {
  const std::vector<std::string> every = all();
  // Skips the sayings already handed out; the minimum keeps the start in range when the file now
  // holds fewer than before.
  std::vector<std::string> out(every.begin() + long(std::min(taken_, every.size())), every.end());
  taken_ = every.size();
  return out;
}

// Uses up the notes too: a later take() does not return what was passed over here.
std::vector<std::string> ProgramSayings::takeBoxes() {
  std::vector<std::string> out;
  for (const std::string& s : take())
    if (isBox(s)) out.push_back(s);
  return out;
}

bool ProgramSayings::isBox(const std::string& saying) {
  if (saying.rfind("jixplay: ", 0) != 0) return false;
  for (const char* note : kNotes)
    if (saying.rfind(note, 0) == 0) return false;
  return true;
}

// {"a", "b"} gives "\n  a\n  b", ready to follow a label.
std::string joined(const std::vector<std::string>& sayings) {
  std::string s;
  for (const std::string& t : sayings) s += "\n  " + t;
  return s.empty() ? " (none)" : s;
}

tyEnvChanges userProgramEnv(const std::string& display, const std::string& heardFile) {
  return {{"DISPLAY", display},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"QT_QPA_PLATFORM", std::nullopt},
          {"JIX_MESSAGEBOX_LOG", std::nullopt},
          {"JIX_AUDIO_FILE", heardFile}};
}

}  // namespace jixtest
