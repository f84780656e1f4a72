// Windows by number, the current gadget list, message boxes, window pictures.
#include "GuiInternal.h"
#include "GuiWindowSize.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStyle>
#include <QWindow>

#include <cstdlib>

#include <atomic>
#include <cstdio>
#include <cstdlib>

using namespace guiint;

namespace {

std::atomic<int> gActiveWindow{-1};

// The gadget list stack: the widgets new gadgets go into, innermost last.
struct ListLevel {
  QPointer<QWidget> parent;
  int window = -1;
};
std::vector<ListLevel> gLists;

// The frame of a program window. A click on the close box only asks: the
// program decides whether the window goes.
class GuiTopWindow : public QWidget {
public:
  GuiTopWindow(int number, Qt::WindowFlags f, QWidget* owner)
      : QWidget(nullptr, f), number_(number), owner_(owner) {}
  int number() const { return number_; }
  // Lets go of the window-system window, and with it of the list of gadgets
  // waiting to be repainted, before the gadgets go: each deleted gadget would
  // otherwise search that list, and a window of thousands of gadgets built
  // since the last repaint took seconds to close.
  void dropNativeWindow() { destroy(); }

protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    post(GUI_EVENT_CLOSE_WINDOW);
  }
  // Named again at every showing, before the window system sees it: a
  // change of flags (staying on top) makes the window-system window anew.
  void showEvent(QShowEvent* e) override {
    if (owner_) {
      winId();
      owner_->winId();
      if (windowHandle() && owner_->windowHandle()) windowHandle()->setTransientParent(owner_->windowHandle());
    }
    QWidget::showEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    layoutContent();
    QWidget::resizeEvent(e);
    post(GUI_EVENT_SIZE);
  }
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    auto it = gWindows.find(number_);
    if (it != gWindows.end() && it->second.onMove) {
      const std::function<void()> fn = it->second.onMove;  // the handler may rebind
      fn();
    }
    post(GUI_EVENT_MOVE);
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
      if (windowState() & Qt::WindowMinimized) post(GUI_EVENT_MINIMIZE);
      else if (windowState() & Qt::WindowMaximized) post(GUI_EVENT_MAXIMIZE);
      else post(GUI_EVENT_RESTORE);
    } else if (e->type() == QEvent::ActivationChange) {
      if (isActiveWindow()) {
        gActiveWindow = number_;
        post(GUI_EVENT_ACTIVATE);
      } else if (gActiveWindow == number_) {
        gActiveWindow = -1;
      }
    }
  }

public:
  // The menu bar on top, the gadgets' content widget below it.
  void layoutContent() {
    auto it = gWindows.find(number_);
    if (it == gWindows.end() || !it->second.content) return;
    int menuH = 0;
    if (it->second.menuBar && !it->second.menuBar->isHidden()) {
      menuH = it->second.menuBar->sizeHint().height();
      it->second.menuBar->setGeometry(0, 0, width(), menuH);
    }
    it->second.content->setGeometry(0, menuH, width(), height() - menuH);
  }

private:
  void post(int kind) {
    tyGuiEvent ev;
    ev.kind = kind;
    ev.window = number_;
    queueEvent(ev);
  }
  int number_;
  QPointer<QWidget> owner_;
};

WindowRec* findWindow(int n) {
  auto it = gWindows.find(n);
  if (it == gWindows.end() || !it->second.top) return nullptr;
  return &it->second;
}

// A window with an owner stays above it, as an owned window does: the window
// system keeps a window above the one it is transient for, and Qt names that
// window only for dialog and tool windows. So an owned window is a tool
// window when it has no frame (the show's memo, video and display windows,
// which must not take the operator's keyboard) and a dialog otherwise;
// without it the owner, activated or clicked, covers its own windows.
Qt::WindowFlags qtFlags(int flags, bool owned) {
  Qt::WindowFlags f = !owned ? Qt::Window : (flags & GUI_WINDOW_BORDERLESS) ? Qt::Tool : Qt::Dialog;
  if (flags & GUI_WINDOW_NO_FOCUS) f |= Qt::WindowDoesNotAcceptFocus;
  if (flags & GUI_WINDOW_BORDERLESS) return f | Qt::FramelessWindowHint |
                                            ((flags & GUI_WINDOW_STAY_ON_TOP) ? Qt::WindowStaysOnTopHint : Qt::Widget);
  f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (flags & GUI_WINDOW_SYSTEM_MENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (flags & GUI_WINDOW_MINIMIZE_GADGET) f |= Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint;
  if (flags & GUI_WINDOW_MAXIMIZE_GADGET) f |= Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint;
  if (flags & GUI_WINDOW_STAY_ON_TOP) f |= Qt::WindowStaysOnTopHint;
  return f;
}

}  // namespace

namespace guiint {

void relayoutWindow(int nWindow) {
  auto it = gWindows.find(nWindow);
  if (it != gWindows.end() && it->second.top)
    static_cast<GuiTopWindow*>(it->second.top.data())->layoutContent();
}

QWidget* currentParent() {
  while (!gLists.empty() && !gLists.back().parent) gLists.pop_back();
  return gLists.empty() ? nullptr : gLists.back().parent.data();
}

int currentWindow() {
  return currentParent() ? gLists.back().window : -1;
}

void pushGadgetList(QWidget* parent, int window) { gLists.push_back({parent, window}); }

void replaceTopGadgetList(QWidget* parent) {
  if (!gLists.empty()) gLists.back().parent = parent;
}

QWidget* topGadgetList() { return gLists.empty() ? nullptr : gLists.back().parent.data(); }

bool popGadgetList() {
  if (gLists.size() <= 1) return false;   // the window's own list stays
  gLists.pop_back();
  return true;
}

int windowOfWidget(const QWidget* w) {
  if (!w) return -1;
  const QWidget* top = w->window();
  for (auto& [n, rec] : gWindows)
    if (rec.top == top) return n;
  return -1;
}

}  // namespace guiint

bool guiOpenWindow(int nWindow, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, int flags, int parentWindow) {
  if (!guiStarted() || nWindow < 0 || innerWidth < 0 || innerHeight < 0) return false;
  if (findWindow(nWindow)) guiCloseWindow(nWindow);
  WindowRec* owner = findWindow(parentWindow);
  auto* top = new GuiTopWindow(nWindow, qtFlags(flags, owner != nullptr), owner ? owner->top.data() : nullptr);
  top->setAttribute(Qt::WA_DeleteOnClose, false);
  top->setWindowTitle(qsShown(title));
  auto* content = new QWidget(top);
  content->setAutoFillBackground(true);
  WindowRec rec;
  rec.top = top;
  rec.content = content;
  rec.flags = flags;
  gWindows[nWindow] = rec;

  top->resize(innerWidth, innerHeight);
  QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                : QRect(0, 0, 1920, 1080);
  if (owner && (flags & GUI_WINDOW_WINDOW_CENTERED)) area = owner->top->frameGeometry();
  if (flags & (GUI_WINDOW_SCREEN_CENTERED | GUI_WINDOW_WINDOW_CENTERED)) {
    x = area.x() + (area.width() - innerWidth) / 2;
    y = area.y() + (area.height() - innerHeight) / 2;
  }
  top->move(x, y);
  if (flags & GUI_WINDOW_NO_ACTIVATE) top->setAttribute(Qt::WA_ShowWithoutActivating, true);
  if (flags & GUI_WINDOW_MODAL) top->setWindowModality(Qt::ApplicationModal);
  top->layoutContent();

  gLists.clear();
  pushGadgetList(content, nWindow);

  if (!(flags & GUI_WINDOW_INVISIBLE)) {
    if (flags & GUI_WINDOW_MAXIMIZE) top->showMaximized();
    else if (flags & GUI_WINDOW_MINIMIZE) top->showMinimized();
    else top->show();
  }
  return true;
}

void guiCloseWindow(int nWindow) {
  auto it = gWindows.find(nWindow);
  if (it == gWindows.end()) return;
  QPointer<QWidget> top = it->second.top;
  gWindows.erase(it);
  dropWindowKeysAndTimers(nWindow);
  std::vector<int> gone;
  for (auto g = gGadgets.begin(); g != gGadgets.end();) {
    if (g->second.window != nWindow) {
      ++g;
      continue;
    }
    gone.push_back(g->first);
    g = eraseGadgetRec(g);
  }
  for (auto& l : gLists)
    if (l.window == nWindow) l.parent = nullptr;
  if (gActiveWindow == nWindow) gActiveWindow = -1;
  if (top) {
    top->hide();
    if (auto* t = dynamic_cast<GuiTopWindow*>(top.data())) t->dropNativeWindow();
    delete top.data();
  }
  // What the window's controls asked before it went (and as they went)
  // is not handed on: the numbers may belong to the next window's.
  dropQueuedEvents(nWindow, gone);
}

bool guiIsWindow(int nWindow) { return findWindow(nWindow) != nullptr; }

void guiHideWindow(int nWindow, bool hide, bool activate) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return;
  if (hide) {
    w->top->hide();
  } else {
    const bool old = w->top->testAttribute(Qt::WA_ShowWithoutActivating);
    if (!activate) w->top->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->top->show();
    if (!activate) w->top->setAttribute(Qt::WA_ShowWithoutActivating, old);
    else guiSetActiveWindow(nWindow);
  }
}

bool guiWindowHidden(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return !w || w->top->isHidden();
}

bool guiWindowExposed(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  if (!w || w->top->isHidden()) return false;
  const QWindow* h = w->top->windowHandle();
  return h && h->isExposed();
}

void guiDisableWindow(int nWindow, bool disable) {
  if (WindowRec* w = findWindow(nWindow)) w->top->setEnabled(!disable);
}

bool guiWindowDisabled(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w && !w->top->isEnabled();
}

void guiSetActiveWindow(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return;
  w->top->raise();
  // A window that takes no keyboard is only brought to the top.
  if (w->top->windowFlags() & Qt::WindowDoesNotAcceptFocus) return;
  w->top->activateWindow();
  // Without a window manager (offscreen) activation may not be reported.
  if (QApplication::activeWindow() == w->top) gActiveWindow = nWindow;
}

int guiGetActiveWindow() { return gActiveWindow; }

void guiStickyWindow(int nWindow, bool onTop) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return;
  const bool visible = w->top->isVisible();
  // Changing this flag hides the window: show it again without activating it.
  w->top->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (visible) guiHideWindow(nWindow, false, false);
}

void guiSetWindowTitle(int nWindow, const std::string& title) {
  if (WindowRec* w = findWindow(nWindow)) w->top->setWindowTitle(qsShown(title));
}

std::string guiGetWindowTitle(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w ? ss(w->top->windowTitle()) : std::string();
}

void guiResizeWindow(int nWindow, int x, int y, int innerWidth, int innerHeight) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return;
  QRect frame = w->top->frameGeometry();
  if (x != GUI_KEEP || y != GUI_KEEP)
    w->top->move(x == GUI_KEEP ? frame.x() : x, y == GUI_KEEP ? frame.y() : y);
  if (innerWidth != GUI_KEEP || innerHeight != GUI_KEEP) {
    w->top->resize(innerWidth == GUI_KEEP ? w->top->width() : innerWidth,
                   innerHeight == GUI_KEEP ? w->top->height() : innerHeight);
    // A hidden window gets its resize event only when shown: its gadgets'
    // area takes the new size now, as the builders place gadgets in it.
    static_cast<GuiTopWindow*>(w->top.data())->layoutContent();
  }
}

void guiSetWindowMinimumSize(int nWindow, int innerWidth, int innerHeight) {
  if (WindowRec* w = findWindow(nWindow)) w->top->setMinimumSize(innerWidth, innerHeight);
}

int guiWindowX(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w ? w->top->frameGeometry().x() : 0;
}
int guiWindowY(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w ? w->top->frameGeometry().y() : 0;
}
int guiWindowInnerX(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w ? w->top->geometry().x() : 0;
}
int guiWindowInnerY(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w ? w->top->geometry().y() : 0;
}
int guiWindowWidth(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w ? w->top->width() : 0;
}
int guiWindowHeight(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  return w ? w->top->height() : 0;
}

void guiSetWindowState(int nWindow, int state) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return;
  if (state == GUI_STATE_MAXIMIZE) w->top->showMaximized();
  else if (state == GUI_STATE_MINIMIZE) w->top->showMinimized();
  else w->top->showNormal();
}

int guiGetWindowState(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return GUI_STATE_NORMAL;
  if (w->top->isMinimized()) return GUI_STATE_MINIMIZE;
  if (w->top->isMaximized()) return GUI_STATE_MAXIMIZE;
  return GUI_STATE_NORMAL;
}

void guiSetWindowColor(int nWindow, int bgr) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return;
  QPalette p = w->content->palette();
  p.setColor(QPalette::Window, fromBGR(bgr));
  w->content->setPalette(p);
  w->top->setPalette(p);
}

void guiBindWindowMoveEvent(int nWindow, std::function<void()> fn) {
  if (WindowRec* w = findWindow(nWindow)) w->onMove = std::move(fn);
}

void guiSetWindowCallback(int nWindow, tyGuiMessageProc proc) {
  if (WindowRec* w = findWindow(nWindow)) w->proc = proc;
}

int guiMenuHeight(int nWindow) {
  WindowRec* w = findWindow(nWindow);
  if (!w || !w->menuBar || w->menuBar->isHidden()) return 0;
  return w->menuBar->sizeHint().height();
}

int guiUseWindow(int nWindow) {
  const int previous = currentWindow();
  WindowRec* w = findWindow(nWindow);
  if (!w) return previous;
  gLists.clear();
  pushGadgetList(w->content, nWindow);
  return previous;
}

int guiGadgetListWindow() { return currentWindow(); }

bool guiSaveWindowPNG(int nWindow, const std::string& path) {
  WindowRec* w = findWindow(nWindow);
  if (!w) return false;
  static_cast<GuiTopWindow*>(w->top.data())->layoutContent();
  return w->top->grab().save(qs(path), "PNG");
}

// ---------------------------------------------------------------------------
// Message box.

// A text whose lines hold tabs is laid out as a table: the part of each line
// after a tab stands in a column of its own, so that values line up (a
// label's tab alone does not, in a proportional font).
QString guiint::messageBoxText(const std::string& text, Qt::TextFormat& format) {
  format = Qt::PlainText;
  if (text.find('\t') == std::string::npos) return qsShown(text);
  format = Qt::RichText;
  QString html = "<table cellspacing=\"0\" cellpadding=\"1\">";
  for (const QString& line : qsShown(text).split('\n')) {
    html += "<tr>";
    for (const QString& cell : line.split('\t')) html += "<td style=\"padding-right:16px\">" + cell.toHtmlEscaped() + "</td>";
    html += "</tr>";
  }
  return html + "</table>";
}

int guiMessageBoxDefaultAnswer(int flags) {
  const int buttons = flags & 0xF;
  const int def = (flags >> 8) & 0xF;   // 0, 1 or 2
  auto pick = [def](std::initializer_list<int> answers) {
    int i = 0;
    for (int a : answers)
      if (i++ == def) return a;
    return *answers.begin();
  };
  switch (buttons) {
    case GUI_MB_OKCANCEL: return pick({GUI_IDOK, GUI_IDCANCEL});
    case GUI_MB_ABORTRETRYIGNORE: return pick({GUI_IDABORT, GUI_IDRETRY, GUI_IDIGNORE});
    case GUI_MB_YESNOCANCEL: return pick({GUI_IDYES, GUI_IDNO, GUI_IDCANCEL});
    case GUI_MB_YESNO: return pick({GUI_IDYES, GUI_IDNO});
    case GUI_MB_RETRYCANCEL: return pick({GUI_IDRETRY, GUI_IDCANCEL});
    default: return GUI_IDOK;
  }
}

int guiMessageBoxCancelAnswer(int flags) {
  switch (flags & 0xF) {
    case GUI_MB_OKCANCEL:
    case GUI_MB_YESNOCANCEL:
    case GUI_MB_RETRYCANCEL: return GUI_IDCANCEL;
    case GUI_MB_YESNO: return GUI_IDNO;
    case GUI_MB_ABORTRETRYIGNORE: return GUI_IDABORT;
    default: return GUI_IDOK;
  }
}

namespace {

struct tyBoxButton {
  QMessageBox::StandardButton b;
  int answer;
};

std::vector<tyBoxButton> boxButtons(int flags) {
  switch (flags & 0xF) {
    case GUI_MB_OKCANCEL: return {{QMessageBox::Ok, GUI_IDOK}, {QMessageBox::Cancel, GUI_IDCANCEL}};
    case GUI_MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, GUI_IDABORT}, {QMessageBox::Retry, GUI_IDRETRY}, {QMessageBox::Ignore, GUI_IDIGNORE}};
    case GUI_MB_YESNOCANCEL:
      return {{QMessageBox::Yes, GUI_IDYES}, {QMessageBox::No, GUI_IDNO}, {QMessageBox::Cancel, GUI_IDCANCEL}};
    case GUI_MB_YESNO: return {{QMessageBox::Yes, GUI_IDYES}, {QMessageBox::No, GUI_IDNO}};
    case GUI_MB_RETRYCANCEL: return {{QMessageBox::Retry, GUI_IDRETRY}, {QMessageBox::Cancel, GUI_IDCANCEL}};
    default: return {{QMessageBox::Ok, GUI_IDOK}};
  }
}

// A box sized to a short text is narrower than its title bar needs, and the
// window manager cuts the title ("Valida... Error"): the box is at least as
// wide as the title in the title bar's bold face with room beside it for the
// bar's icon and its three buttons. The box lays itself out as before; a
// row of that width under its buttons only holds it open.
void holdTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid || box.windowTitle().isEmpty()) return;
  const int nNeed = guiint::titleBarNeed(box.windowTitle(), box.style());
  const QMargins m = grid->contentsMargins();
  grid->addItem(new QSpacerItem(std::max(0, nNeed - m.left() - m.right()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int guiint::titleBarNeed(const QString& title, const QStyle* style) {
  // The window manager writes the title in the desktop's sans face, bold,
  // not in the program's own (a condensed face is narrower), between its
  // icon and its three buttons with their padding: about five times the
  // bar's height beside the title (openbox's own theme takes 110 pixels
  // beside a title at a bar 24 high).
  QFont bold(QStringLiteral("Sans"));
  if (QApplication::font().pointSizeF() > 0) bold.setPointSizeF(QApplication::font().pointSizeF());
  bold.setBold(true);
  const int nBar = style->pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(bold).horizontalAdvance(title) + 5 * nBar;
}

std::unique_ptr<QMessageBox> guiint::makeMessageBox(int ownerWindow, const std::string& title, const std::string& text,
                                                    int flags) {
  WindowRec* owner = findWindow(ownerWindow);
  auto box = std::make_unique<QMessageBox>(owner ? owner->top.data() : nullptr);
  box->setWindowTitle(qsShown(title));
  Qt::TextFormat format;
  const QString sText = guiint::messageBoxText(text, format);
  box->setTextFormat(format);
  box->setText(sText);
  switch (flags & 0xF0) {
    case GUI_MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
    case GUI_MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case GUI_MB_ICONWARNING: box->setIcon(QMessageBox::Warning); break;
    case GUI_MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: break;
  }
  QMessageBox::StandardButtons all;
  for (const tyBoxButton& b : boxButtons(flags)) all |= b.b;
  box->setStandardButtons(all);
  const int answer = guiMessageBoxDefaultAnswer(flags);
  for (const tyBoxButton& b : boxButtons(flags))
    if (b.answer == answer) box->setDefaultButton(b.b);
  holdTitle(*box);
  return box;
}

namespace {

int showMessageBox(int ownerWindow, const std::string& title, const std::string& text, int flags) {
  const std::unique_ptr<QMessageBox> box = guiint::makeMessageBox(ownerWindow, title, text, flags);
  const int r = box->exec();
  for (const tyBoxButton& b : boxButtons(flags))
    if (b.b == r) return b.answer;
  // Closed by Escape, the close box or a close request.
  return guiMessageBoxCancelAnswer(flags);
}

}  // namespace

namespace {

// A box's text may break its lines with CR or CR LF: a terminal would write
// a line after a bare CR over the one before.
std::string linesEndingInLF(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') out += text[i];
    else if (i + 1 >= text.size() || text[i + 1] != '\n') out += '\n';
  }
  return out;
}

}  // namespace

int guiMessageBox(int ownerWindow, const std::string& title, const std::string& text, int flags) {
  const std::shared_ptr<void> guard = guiint::modalWaitGuard();
  // Every box is also said on the error output, so that a program run from a
  // terminal, unattended or offscreen, tells what it shows or asks (logged
  // boxes too); its lines end there as a terminal's do.
  // A box whose text the program has said already is not said twice.
  if (!(flags & GUI_MB_ALREADY_SAID)) {
    std::fprintf(stderr, "jixplay: %s: %s\n", title.c_str(), linesEndingInLF(text).c_str());
    std::fflush(stderr);
  }
  if (const char* log = std::getenv("JIX_MESSAGEBOX_LOG"); log && *log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "%s\t%s\n", title.c_str(), text.c_str());
      std::fclose(f);
    }
    if (guiHasQueuedAnswer()) return std::atoi(guiTakeQueuedAnswer().c_str());
    return guiMessageBoxDefaultAnswer(flags);
  }
  if (!guiStarted()) return guiMessageBoxDefaultAnswer(flags);
  // After a close request nobody is left to answer: the box is not shown.
  if (guiTerminationSignalled()) return guiMessageBoxCancelAnswer(flags);
  // Offscreen a box with nothing to choose only informs: it is passed.
  if ((flags & 0xF) == GUI_MB_OK && guiOffscreen()) return GUI_IDOK;
  if (guiIsMainThread()) return showMessageBox(ownerWindow, title, text, flags);
  int answer = 0;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] { answer = showMessageBox(ownerWindow, title, text, flags); },
      Qt::BlockingQueuedConnection);
  return answer;
}

// ---------------------------------------------------------------------------
// System facts.

int guiSystemColor(int which) {
  const QPalette p = QApplication::palette();
  switch (which) {
    case GUI_SYSCOLOR_WINDOW: return toBGR(p.color(QPalette::Base));
    case GUI_SYSCOLOR_WINDOWTEXT: return toBGR(p.color(QPalette::Text));
    case GUI_SYSCOLOR_HIGHLIGHT: return toBGR(p.color(QPalette::Highlight));
    case GUI_SYSCOLOR_HIGHLIGHTTEXT: return toBGR(p.color(QPalette::HighlightedText));
    case GUI_SYSCOLOR_BTNFACE: return toBGR(p.color(QPalette::Button));
    case GUI_SYSCOLOR_GRAYTEXT: return toBGR(p.color(QPalette::Disabled, QPalette::Text));
    case GUI_SYSCOLOR_WINDOWFRAME: return toBGR(p.color(QPalette::Dark));
    default: return 0;
  }
}

tyGuiRect guiWorkArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return {0, 0, 1920, 1080};
  const QRect r = s->availableGeometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

// Without a window manager there is no frame to measure: the common values.
int guiCaptionHeight() { return 23; }
int guiDialogFrameHeight() { return 3; }

int guiScreenCount() { return (int)QGuiApplication::screens().size(); }

tyGuiRect guiScreenRect(int index) {
  const auto screens = QGuiApplication::screens();
  if (index < 0 || index >= screens.size()) return {};
  const QRect r = screens[index]->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

double guiLogicalDPI() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->logicalDotsPerInch() : 96.0;
}
