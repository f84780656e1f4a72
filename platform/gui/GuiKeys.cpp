// Keys: the virtual-key table, window shortcuts, focus events, key state,
// window timers, injected keys.
#include "GuiInternal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <set>
#include <utility>

using namespace guiint;

namespace {

struct KeyName {
  int vk;
  int qt;
  const char* name;
};

// Windows virtual-key codes with their Qt keys and the names shortcut texts use.
const KeyName kKeys[] = {
    {0x08, Qt::Key_Backspace, "Backspace"}, {0x09, Qt::Key_Tab, "Tab"},
    {0x0D, Qt::Key_Return, "Return"},       {0x13, Qt::Key_Pause, "Pause"},
    {0x1B, Qt::Key_Escape, "Esc"},          {0x20, Qt::Key_Space, "Space"},
    {0x21, Qt::Key_PageUp, "PgUp"},         {0x22, Qt::Key_PageDown, "PgDn"},
    {0x23, Qt::Key_End, "End"},             {0x24, Qt::Key_Home, "Home"},
    {0x25, Qt::Key_Left, "Left"},           {0x26, Qt::Key_Up, "Up"},
    {0x27, Qt::Key_Right, "Right"},         {0x28, Qt::Key_Down, "Down"},
    {0x2D, Qt::Key_Insert, "Ins"},          {0x2E, Qt::Key_Delete, "Del"},
    {0x10, Qt::Key_Shift, "Shift"},         {0x11, Qt::Key_Control, "Ctrl"},
    {0x12, Qt::Key_Alt, "Alt"},             {0xBA, Qt::Key_Semicolon, ";"},
    {0xBB, Qt::Key_Equal, "="},             {0xBC, Qt::Key_Comma, ","},
    {0xBD, Qt::Key_Minus, "-"},             {0xBE, Qt::Key_Period, "."},
    {0xBF, Qt::Key_Slash, "/"},             {0xC0, Qt::Key_QuoteLeft, "`"},
    {0xDB, Qt::Key_BracketLeft, "["},       {0xDC, Qt::Key_Backslash, "\\"},
    {0xDD, Qt::Key_BracketRight, "]"},      {0xDE, Qt::Key_Apostrophe, "'"},
    {0x14, Qt::Key_CapsLock, "CapsLock"},   {0x90, Qt::Key_NumLock, "NumLock"},
    {0x91, Qt::Key_ScrollLock, "ScrollLock"}, {0x2C, Qt::Key_Print, "Print"},
    {0x2F, Qt::Key_Help, "Help"},           {0x29, Qt::Key_Select, "Select"},
    {0x2B, Qt::Key_Execute, "Execute"},
};

// Keypad keys: Qt reports the digit or operator with the keypad modifier.
const KeyName kPad[] = {
    {0x60, Qt::Key_0, "Num 0"}, {0x61, Qt::Key_1, "Num 1"}, {0x62, Qt::Key_2, "Num 2"},
    {0x63, Qt::Key_3, "Num 3"}, {0x64, Qt::Key_4, "Num 4"}, {0x65, Qt::Key_5, "Num 5"},
    {0x66, Qt::Key_6, "Num 6"}, {0x67, Qt::Key_7, "Num 7"}, {0x68, Qt::Key_8, "Num 8"},
    {0x69, Qt::Key_9, "Num 9"}, {0x6A, Qt::Key_Asterisk, "Num *"}, {0x6B, Qt::Key_Plus, "Num +"},
    {0x6D, Qt::Key_Minus, "Num -"}, {0x6E, Qt::Key_Period, "Num ."}, {0x6F, Qt::Key_Slash, "Num /"},
    {0x0D, Qt::Key_Enter, "Enter"},
};

struct Shortcut {
  int window;
  int code;
  int menu;
};
std::vector<Shortcut> gShortcuts;
std::set<int> gKeysDown;   // virtual keys held, seen by the application filter

struct TimerRec {
  int window;
  int number;
  QPointer<QTimer> timer;
};
std::vector<TimerRec> gTimers;

// The event whose raw kind was queued last, and the widget it was queued for:
// an event that propagates from a control to its parents reaches the filter
// once per widget, yet is one key or click.
const QEvent* gpLastRawEvent = nullptr;
QEvent::Type gnLastRawType = QEvent::None;
QPointer<QWidget> gpLastRawTarget;
// The widget whose last right press a message procedure kept from it.
QPointer<QWidget> gpRightPressKeptFrom;

// Queues a raw key or right-button message for the widget's window, with the
// window's focused gadget and, in `data`, the key code with its modifiers (a
// shortcut code; the modifiers alone for a click).
void queueRawInput(const QEvent* e, QWidget* w, int kind, int code) {
  // Propagation goes to the parents only; events made one after another on
  // the stack may share an address, so the same widget is never a repeat.
  if (e == gpLastRawEvent && e->type() == gnLastRawType && gpLastRawTarget && w != gpLastRawTarget &&
      w->isAncestorOf(gpLastRawTarget))
    return;
  const int window = windowOfWidget(w);
  if (window < 0) return;
  gpLastRawEvent = e;
  gnLastRawType = e->type();
  gpLastRawTarget = w;
  tyGuiEvent ev;
  ev.kind = kind;
  ev.window = window;
  ev.gadget = guiGetActiveGadget(window);
  ev.data = code;
  queueEvent(ev);
}

bool windowDisabled(QWidget* w) {
  const int window = windowOfWidget(w);
  return window >= 0 && guiWindowDisabled(window);
}

// The key whose shortcut check a pop-up took. Qt closes a combo box's open
// list on the check of the Return or Enter that chooses its item, and may
// then hand the key's press to the window below, where the focused control
// and the window's shortcuts (the editor's Return, which moves to the next
// field) would take the one key a second time. The check and its press
// carry the same timestamp and key.
struct tyPopupKey {
  bool held = false;
  ulong timestamp = 0;
  int key = 0;
};
tyPopupKey gPopupKey;

bool inPopup(const QWidget* w) { return w->window()->windowType() == Qt::Popup; }

void notePopupCheck(const QKeyEvent* k, const QWidget* w) {
  if (inPopup(w)) gPopupKey = {true, k->timestamp(), k->key()};
}

// Whether the press is that of the key a pop-up took, come to a window
// below it; the next press uses the note up.
bool pressTakenByPopup(const QKeyEvent* k, const QWidget* w) {
  const tyPopupKey p = std::exchange(gPopupKey, {});
  return p.held && p.timestamp == k->timestamp() && p.key == k->key() && !inPopup(w);
}

// The gadget that took the focus last when that came by Tab or Shift+Tab,
// -1 when the last focus came another way.
int gnTabFocusGadget = -1;

// The gadget that has the focus as a focus-out is sent (Qt gives the focus
// before it tells the widget that lost it), 0 for none: where the focus went
// then, however much later the event is handled and however the focus moved
// in between.
int64_t focusTaker() {
  const int n = gadgetOfWidget(QApplication::focusWidget());
  return n > 0 ? n : 0;
}

// The application-wide filter: focus events of gadgets, window shortcuts
// ahead of the focused control, the raw key and right-button messages, the
// set of held keys, and a key a pop-up took kept from the window below.
class AppFilter : public QObject {
protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut: {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || w->isWindow()) break;
        const int n = gadgetOfWidget(w);
        // Only the gadget's own widget (or its focus proxy) reports focus.
        if (n >= 0 && (gadgetWidget(n) == w || gadgetWidget(n)->focusProxy() == w ||
                       w->focusProxy() == gadgetWidget(n) || w->parentWidget() == gadgetWidget(n))) {
          if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            gnTabFocusGadget = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ? n : -1;
          }
          if (e->type() == QEvent::FocusIn) queueGadgetEvent(n, GUI_TYPE_FOCUS);
          else queueGadgetEvent(n, GUI_TYPE_LOST_FOCUS, focusTaker());
        }
        break;
      }
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) break;
        const int vk = vkOfKeyEvent(k);
        if (e->type() == QEvent::ShortcutOverride) {
          notePopupCheck(k, w);
        } else {
          gKeysDown.insert(vk);
          if (pressTakenByPopup(k, w)) return true;
        }
        const int window = windowOfWidget(w);
        // A disabled window (one under the program's modal window, which
        // the window manager may still activate) takes no key: neither its
        // shortcuts nor its raw key messages, as its controls take none.
        if (window >= 0 && guiWindowDisabled(window)) break;
        const int code = vk | modifiersFromQt(k->modifiers());
        // A shortcut capture field takes every key itself.
        if (w->property("jixGadget").isValid() && gadgetRec(gadgetOfWidget(w)) &&
            gadgetRec(gadgetOfWidget(w))->kind == KIND_SHORTCUT)
          break;
        for (const Shortcut& s : gShortcuts)
          if (s.window == window && s.code == code && vk) {
            if (e->type() == QEvent::ShortcutOverride) {
              // Claim the key so the press comes to us, not the control.
              e->accept();
              return true;
            }
            tyGuiEvent ev;
            ev.kind = GUI_EVENT_MENU;
            ev.window = window;
            ev.menu = s.menu;
            ev.gadget = guiGetActiveGadget(window);
            queueEvent(ev);
            return true;
          }
        if (e->type() == QEvent::KeyPress) queueRawInput(e, w, GUI_RAW_KEYDOWN, code);
        break;
      }
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        const int vk = vkOfKeyEvent(k);
        if (!k->isAutoRepeat()) gKeysDown.erase(vk);
        if (auto* w = qobject_cast<QWidget*>(obj); w && !k->isAutoRepeat() && !windowDisabled(w))
          queueRawInput(e, w, GUI_RAW_KEYUP, vk | modifiersFromQt(k->modifiers()));
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        // The second press of a double click comes as a press and then as
        // a double click, which a list takes as a press of its own.
        auto* m = static_cast<QMouseEvent*>(e);
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || m->button() != Qt::RightButton || windowDisabled(w)) break;
        if (e->type() == QEvent::MouseButtonPress)
          queueRawInput(e, w, GUI_RAW_RBUTTONDOWN, modifiersFromQt(m->modifiers()));
        gpRightPressKeptFrom = nullptr;
        if (messageKeptFromControl(w, GUI_MSG_RBUTTONDOWN)) {
          gpRightPressKeptFrom = w;
          return true;
        }
        break;
      }
      case QEvent::ContextMenu: {
        // The window system asks for a context menu right after the right
        // press, whatever became of the press: a control kept from the press
        // opens no menu of its own either (a scroll bar's would hold the
        // program in its wait until it closed).
        const auto* c = static_cast<QContextMenuEvent*>(e);
        if (c->reason() != QContextMenuEvent::Mouse || !gpRightPressKeptFrom) break;
        if (obj != gpRightPressKeptFrom.data()) break;
        gpRightPressKeptFrom = nullptr;
        return true;
      }
      case QEvent::ApplicationDeactivate: gKeysDown.clear(); break;
      default: break;
    }
    return false;
  }
};

AppFilter* gFilter = nullptr;

void ensureFilter() {
  if (gFilter || !QCoreApplication::instance()) return;
  gFilter = new AppFilter;
  gFilter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(gFilter);
}

// Qt takes the modifiers of the last key press it is given for the ones held
// (the window system's own releases correct them, an injected release does
// not). An injected stroke ends with its modifier keys let go, as a user's
// does: a bare press on a widget of no window of ours says so, and reaches
// no gadget and no queue.
void letGoOfModifiers() {
  QWidget keyless;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
  QApplication::sendEvent(&keyless, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
  QApplication::sendEvent(&keyless, &release);
}

}  // namespace

namespace guiint {

void installAppFilter() {
  gFilter = nullptr;   // a new application: the old filter went with the old one
  ensureFilter();
}

void dropWindowKeysAndTimers(int nWindow) {
  guiRemoveKeyboardShortcut(nWindow, 0);
  for (auto it = gTimers.begin(); it != gTimers.end();) {
    if (it->window == nWindow) {
      if (it->timer) delete it->timer.data();
      it = gTimers.erase(it);
    } else {
      ++it;
    }
  }
}

int vkFromQtKey(int qtKey, bool keypad) {
  if (keypad)
    for (const KeyName& k : kPad)
      if (k.qt == qtKey) return k.vk;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  if (qtKey == Qt::Key_Enter) return 0x0D;
  if (qtKey == Qt::Key_Backtab) return 0x09;  // Tab with Shift
  for (const KeyName& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  return 0;
}

// The keys of the main block by the window system's key code (the Linux
// input code + 8, on X and on Wayland alike), as the US layout has them.
static int vkOfKeyPlace(quint32 scanCode) {
  static const char* const kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const quint32 kRowStart[] = {10, 24, 38, 52};
  for (int r = 0; r < 4; ++r) {
    const quint32 n = quint32(std::strlen(kRows[r]));
    if (scanCode >= kRowStart[r] && scanCode < kRowStart[r] + n) return kRows[r][scanCode - kRowStart[r]];
  }
  static const std::pair<quint32, int> kPunctuation[] = {{20, 0xBD}, {21, 0xBB}, {34, 0xDB}, {35, 0xDD},
                                                         {47, 0xBA}, {48, 0xDE}, {49, 0xC0}, {51, 0xDC},
                                                         {59, 0xBC}, {60, 0xBE}, {61, 0xBF}};
  for (const auto& [code, vk] : kPunctuation)
    if (code == scanCode) return vk;
  return 0;
}

int vkOfKeyEvent(const QKeyEvent* k) {
  const bool keypad = k->modifiers() & Qt::KeypadModifier;
  const int vk = vkFromQtKey(k->key(), keypad);
  if (vk || keypad) return vk;
  // With Shift the Qt key is the character the key gives ("!" for Shift+1),
  // and a key of a non-Latin layout is its own letter: neither names a
  // virtual key, so the key is known by its place. (A character given with
  // AltGr stays unknown: by its place it would be the bare key.)
  const int key = k->key();
  const bool nonLatinLetter = key > 0xFF && key < 0x110000 && QChar::isLetter(char32_t(key));
  if ((k->modifiers() & Qt::ShiftModifier) || nonLatinLetter) return vkOfKeyPlace(k->nativeScanCode());
  return 0;
}

int qtKeyFromVk(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
  for (const KeyName& k : kPad)
    if (k.vk == vk) return k.qt;
  for (const KeyName& k : kKeys)
    if (k.vk == vk) return k.qt;
  return 0;
}

int modifiersFromQt(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? GUI_MOD_SHIFT : 0) | (m & Qt::ControlModifier ? GUI_MOD_CTRL : 0) |
         (m & Qt::AltModifier ? GUI_MOD_ALT : 0);
}

}  // namespace guiint

std::string guiShortcutText(int shortcut) {
  const int vk = shortcut & 0xFFFF;
  if (!vk) return {};
  std::string s;
  if (shortcut & GUI_MOD_CTRL) s += "Ctrl+";
  if (shortcut & GUI_MOD_SHIFT) s += "Shift+";
  if (shortcut & GUI_MOD_ALT) s += "Alt+";
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return s + char(vk);
  if (vk >= 0x70 && vk <= 0x87) return s + "F" + std::to_string(vk - 0x6F);
  for (const KeyName& k : kPad)
    if (k.vk == vk && vk != 0x0D) return s + k.name;
  for (const KeyName& k : kKeys)
    if (k.vk == vk) return s + k.name;
  return s + "#" + std::to_string(vk);
}

namespace {
std::string (*gfnShortcutFieldText)(int) = nullptr;  // main thread
}  // namespace

void guiSetShortcutFieldText(std::string (*fnText)(int shortcut)) { gfnShortcutFieldText = fnText; }

std::string guiint::shortcutFieldText(int shortcut) {
  return gfnShortcutFieldText ? gfnShortcutFieldText(shortcut) : guiShortcutText(shortcut);
}

void guiAddKeyboardShortcut(int nWindow, int shortcut, int menuId) {
  ensureFilter();
  guiRemoveKeyboardShortcut(nWindow, shortcut);
  gShortcuts.push_back({nWindow, shortcut, menuId});
}

void guiRemoveKeyboardShortcut(int nWindow, int shortcut) {
  std::erase_if(gShortcuts, [&](const Shortcut& s) {
    return s.window == nWindow && (shortcut == 0 || s.code == shortcut);
  });
}

bool guiKeyDown(int vk) {
  const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  if (vk == 0x10) return m & Qt::ShiftModifier;
  if (vk == 0x11) return m & Qt::ControlModifier;
  if (vk == 0x12) return m & Qt::AltModifier;
  if (vk == 0x01) return QGuiApplication::mouseButtons() & Qt::LeftButton;
  if (vk == 0x02) return QGuiApplication::mouseButtons() & Qt::RightButton;
  return gKeysDown.count(vk) != 0;
}

void guiInjectKey(int gadget, int vk, bool press, int modifiers) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  ensureFilter();
  QWidget* target = g->focusProxy() ? g->focusProxy() : g;
  Qt::KeyboardModifiers m;
  if (modifiers & GUI_MOD_SHIFT) m |= Qt::ShiftModifier;
  if (modifiers & GUI_MOD_CTRL) m |= Qt::ControlModifier;
  if (modifiers & GUI_MOD_ALT) m |= Qt::AltModifier;
  if (vk >= 0x60 && vk <= 0x6F) m |= Qt::KeypadModifier;
  const int key = qtKeyFromVk(vk);
  QString text;
  if (vk >= 'A' && vk <= 'Z' && !(modifiers & (GUI_MOD_CTRL | GUI_MOD_ALT)))
    text = QChar(modifiers & GUI_MOD_SHIFT ? vk : vk + 32);
  else if (vk >= '0' && vk <= '9' && !(modifiers & (GUI_MOD_CTRL | GUI_MOD_ALT)))
    text = QChar(vk);
  else if (vk == 0x20)
    text = " ";
  if (press) {
    // As the window system does: the shortcut check first, then the press.
    QKeyEvent over(QEvent::ShortcutOverride, key, m, text);
    over.ignore();
    QApplication::sendEvent(target, &over);
    if (over.isAccepted()) {
      QKeyEvent e(QEvent::KeyPress, key, m, text);
      QApplication::sendEvent(target, &e);
      return;
    }
    QKeyEvent e(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(target, &e);
  } else {
    QKeyEvent e(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(target, &e);
    letGoOfModifiers();
  }
}

void guiInjectText(int gadget, const std::string& text) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  QWidget* target = g->focusProxy() ? g->focusProxy() : g;
  for (QChar c : qs(text)) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

void guiAddWindowTimer(int nWindow, int timer, int ms) {
  guiRemoveWindowTimer(nWindow, timer);
  auto it = gWindows.find(nWindow);
  if (it == gWindows.end() || !it->second.top) return;
  auto* t = new QTimer(it->second.top);
  t->setInterval(std::max(1, ms));
  QObject::connect(t, &QTimer::timeout, t, [nWindow, timer] {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_TIMER;
    ev.window = nWindow;
    ev.timer = timer;
    queueEvent(ev);
  });
  t->start();
  gTimers.push_back({nWindow, timer, t});
}

void guiRemoveWindowTimer(int nWindow, int timer) {
  for (auto it = gTimers.begin(); it != gTimers.end();) {
    if (it->window == nWindow && it->number == timer) {
      // The timer belongs to its window: it may be gone with it already.
      if (it->timer) delete it->timer.data();
      it = gTimers.erase(it);
    } else {
      ++it;
    }
  }
}

bool guiFocusCameByTab(int gadget) { return gadget >= 0 && gadget == gnTabFocusGadget; }
