// Start-up, the event queue and its wait, termination signals.
#include "GuiInternal.h"

#include <QAbstractEventDispatcher>
#include <QBasicTimer>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <pthread.h>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace guiint {
std::map<int, WindowRec> gWindows;
std::map<int, GadgetRec> gGadgets;
}  // namespace guiint

using namespace guiint;

namespace {

QApplication* gApp = nullptr;
// The windows reach a screen (the layer runs on a display); read by any thread.
std::atomic<bool> gbOnScreen{false};
std::atomic<bool> gbOffscreenWatched{false};
bool gOwnApp = false;

std::mutex gQueueMutex;
// Whether a thread that queues an event may wake the main dispatcher (under
// gQueueMutex): from the moment the application is there until its close
// begins, so that no thread reads the application while it is made or goes.
bool gbWakeable = false;
std::deque<tyGuiEvent> gQueue;
using WaitClock = std::chrono::steady_clock;
// How many waits are running on the main thread (nested inside handlers).
int gWaitDepth = 0;

// The one timer every timed wait uses for its deadline, made at the first
// wait and kept. It repeats: a main loop that waits the same time turn after
// turn finds it still armed and due within the wait's last millisecond, so
// an idle turn costs one firing, with no timer registered and unregistered
// per turn (the turn then keeps its period whatever its work took). Its
// firing only counts and ends the dispatcher's block. Main thread only.
class WaitTimer : public QObject {
public:
  void arm(int ms) {
    timer_.start(ms, Qt::PreciseTimer, this);
    ms_ = ms;
    due_ = WaitClock::now() + std::chrono::milliseconds(ms);
  }
  void disarm() { timer_.stop(); }
  // Armed for ms and due within the last millisecond before the deadline.
  bool keeps(int ms, WaitClock::time_point deadline) const {
    return timer_.isActive() && ms_ == ms && due_ <= deadline && due_ > deadline - std::chrono::milliseconds(1);
  }
  uint64_t fires() const { return fires_; }

protected:
  void timerEvent(QTimerEvent* e) override {
    if (e->timerId() != timer_.timerId()) return;
    ++fires_;
    // A firing that no wait was waiting for (a modal box's own loop runs,
    // say) stops the timer, which the next wait arms again.
    if (gWaitDepth == 0) {
      timer_.stop();
      return;
    }
    // The next firing as the dispatcher schedules a precise timer, a period
    // on from this one. A firing that came so late that the dispatcher
    // schedules from the present instead leaves this estimate early, and the
    // next wait then arms the timer afresh.
    due_ += std::chrono::milliseconds(ms_);
  }

private:
  QBasicTimer timer_;
  int ms_ = 0;
  WaitClock::time_point due_;
  uint64_t fires_ = 0;
};

WaitTimer* gWaitTimer = nullptr;

QAbstractEventDispatcher* mainDispatcher() {
  return gApp ? QAbstractEventDispatcher::instance(gApp->thread()) : nullptr;
}

WaitTimer& waitTimer() {
  if (!gWaitTimer) gWaitTimer = new WaitTimer;
  return *gWaitTimer;
}

bool popEvent(tyGuiEvent& ev) {
  std::lock_guard<std::mutex> lock(gQueueMutex);
  if (gQueue.empty()) return false;
  ev = std::move(gQueue.front());
  gQueue.pop_front();
  return true;
}

// Termination signals: the handler only writes one byte into a pipe; the
// main loop reads it through a socket notifier and queues the close request.
int gSignalPipe[2] = {-1, -1};
std::atomic<int> gSignalWindow{-1};
QSocketNotifier* gSignalNotifier = nullptr;
// Atomic, not only sig_atomic_t: the signal may be handled on any of the
// process's threads, while the main loop reads it.
std::atomic<bool> gTerminationSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

void onTerminationSignal(int) {
  const int saved = errno;
  gTerminationSignalled.store(true);
  char b = 1;
  ssize_t r = write(gSignalPipe[1], &b, 1);
  (void)r;
  errno = saved;
}

// The gadgets whose change events are held, each with its count of holds;
// the main thread's alone, as the signals that queue them are.
std::vector<std::pair<int, int>> gHeldChanges;

bool changeEventsHeld(int gadget) {
  for (const auto& [g, n] : gHeldChanges)
    if (g == gadget) return true;
  return false;
}

void setWakeable(bool bWakeable) {
  std::lock_guard<std::mutex> lock(gQueueMutex);
  gbWakeable = bWakeable;
}

// The application is there: each turn of its dispatcher, in any loop (a
// modal box's too), takes the repaints other threads asked for, which
// wakeMainThread makes it come to. Nothing travels through Qt's queue.
void startTakingRepaints() {
  if (QAbstractEventDispatcher* d = mainDispatcher())
    QObject::connect(d, &QAbstractEventDispatcher::awake, gApp, [] { guiint::repaintAskedCanvases(); });
  setWakeable(true);
}

}  // namespace

namespace guiint {

void queueEvent(const tyGuiEvent& ev) {
  std::lock_guard<std::mutex> lock(gQueueMutex);
  gQueue.push_back(ev);
  // A record queued on the main thread outside any wait is found by the next
  // wait first. Otherwise the dispatcher is woken so that the wait looks at
  // the queue; a wake-up that comes before the wait blocks is kept, so the
  // wait then returns at once.
  if (!gbWakeable || (guiIsMainThread() && gWaitDepth == 0)) return;
  if (QAbstractEventDispatcher* d = mainDispatcher()) d->wakeUp();
}

void dropQueuedEvents(int window, const std::vector<int>& gadgets) {
  std::lock_guard<std::mutex> lock(gQueueMutex);
  std::erase_if(gQueue, [&](const tyGuiEvent& ev) {
    if (window >= 0 && ev.window == window) return true;
    return ev.kind == GUI_EVENT_GADGET && std::find(gadgets.begin(), gadgets.end(), ev.gadget) != gadgets.end();
  });
}

void wakeMainThread() {
  std::lock_guard<std::mutex> lock(gQueueMutex);
  if (!gbWakeable) return;
  if (QAbstractEventDispatcher* d = mainDispatcher()) d->wakeUp();
}

void queueGadgetEvent(int gadget, int type, int64_t data) {
  if (type == GUI_TYPE_CHANGE && changeEventsHeld(gadget)) return;
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.gadget = gadget;
  ev.type = type;
  ev.data = data;
  const GadgetRec* r = gadgetRec(gadget);
  ev.window = r ? r->window : -1;
  queueEvent(ev);
}

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), (qsizetype)s.size()); }
std::string ss(const QString& s) { return s.toStdString(); }
QString qsShown(const std::string& s) {
  const std::string_view v = guiFirstChars(s);
  return QString::fromUtf8(v.data(), (qsizetype)v.size());
}
QString shownPart(const QString& s) {
  // Counted in UTF-16 units, never between the two of one character.
  qsizetype n = (qsizetype)GUI_MOST_SHOWN_CHARS;
  if (s.size() <= n) return s;
  if (s[n - 1].isHighSurrogate()) --n;
  return s.left(n);
}
namespace {
QString gLastChosenFolder;  // where the user last chose a file or folder in a requester
}  // namespace

QString requesterStart(const std::string& initial) {
  const QFileInfo f(qs(initial));
  if (f.isAbsolute() && (f.exists() || f.absoluteDir().exists())) return f.absoluteFilePath();
  // A requester given no folder of its own opens where the user last chose
  // something in one, as the system's own dialogs do; at first at home.
  if (!gLastChosenFolder.isEmpty() && QFileInfo(gLastChosenFolder).isDir()) return gLastChosenFolder;
  return QDir::homePath();
}

void noteChosenPath(const QString& path) {
  const QFileInfo f(path);
  gLastChosenFolder = f.isDir() ? f.absoluteFilePath() : f.absolutePath();
}
QColor fromBGR(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
int toBGR(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace guiint

bool guiStart(int& argc, char** argv) {
  if (gApp) return true;
  if (QCoreApplication::instance()) {
    gApp = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (gApp) {
      useKeptDrawingStyle();
      installAppFilter();
      startTakingRepaints();
      gbOnScreen.store(!guiOffscreen());
    }
    return gApp != nullptr;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if ((!display || !*display) && (!wayland || !*wayland) && (!platform || !*platform)) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::fprintf(stderr, "jixplay: no display found, running offscreen (windows are not shown)\n");
  }
  // The plain UNIX event dispatcher serves a main-loop turn with one poll;
  // glib's adds its prepare, check and dispatch rounds over every source to
  // each of the hundred turns a second, and nothing here needs a glib loop.
  // Only the application's dispatcher is chosen so: programs it starts get
  // the environment as it was.
  const bool bChooseDispatcher = !std::getenv("QT_NO_GLIB");
  if (bChooseDispatcher) setenv("QT_NO_GLIB", "1", 1);
  gApp = new QApplication(argc, argv);
  if (bChooseDispatcher) unsetenv("QT_NO_GLIB");
  // Qt takes the user's locale for every category; numbers, though, are
  // written and read with a point throughout (production and preference
  // files, level and time texts), so the C library keeps the C rules for them.
  setlocale(LC_NUMERIC, "C");
  gOwnApp = true;
  gApp->setQuitOnLastWindowClosed(false);
  useKeptDrawingStyle();
  installAppFilter();
  startTakingRepaints();
  gbOnScreen.store(!guiOffscreen());
  return true;
}

void guiStop() {
  if (!gApp) return;
  std::vector<int> open;
  for (auto& [n, w] : gWindows) open.push_back(n);
  for (int n : open) guiCloseWindow(n);
  freeAllMenus();
  if (gSignalNotifier) {
    delete gSignalNotifier;
    gSignalNotifier = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gQueue.clear();
    gbWakeable = false;
  }
  delete gWaitTimer;
  gWaitTimer = nullptr;
  // What was let go with a deferred delete outside a running event loop
  // (menus built again, say) goes now, before the application object.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  forgetDrawnTexts();
  if (gOwnApp) delete gApp;
  gApp = nullptr;
  gOwnApp = false;
  gbOnScreen.store(false);
}

bool guiStarted() { return gApp != nullptr; }

namespace {
std::function<std::shared_ptr<void>()> gfnModalWaitGuard;
}

void guiSetModalWaitGuard(std::function<std::shared_ptr<void>()> fn) { gfnModalWaitGuard = std::move(fn); }

std::shared_ptr<void> guiint::modalWaitGuard() { return gfnModalWaitGuard ? gfnModalWaitGuard() : nullptr; }

std::string guiToolkitText(const char* context, const std::string& text) {
  return QCoreApplication::translate(context, text.c_str()).toStdString();
}

bool guiUseToolkitLanguage(const std::string& locale) {
  static QTranslator* gTranslator = nullptr;
  if (!gApp) return false;
  if (gTranslator) {
    QCoreApplication::removeTranslator(gTranslator);
    delete gTranslator;
    gTranslator = nullptr;
  }
  const QLocale l(QString::fromStdString(locale));
  QLocale::setDefault(l);
  if (l.language() == QLocale::English) return true;
  auto* t = new QTranslator;
  if (!t->load(l, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  gTranslator = t;
  return true;
}

bool guiIsMainThread() {
  return gApp && QThread::currentThread() == gApp->thread();
}

// One turn of the dispatcher: it delivers what is ready (window-system
// events, posted calls, due timers) and, when allowed to wait, blocks until
// something is. The flags are those a running event loop passes, so timers and
// window events keep the priorities they had under a nested event loop.
static void dispatchOnce(bool block) {
  QAbstractEventDispatcher* d = mainDispatcher();
  if (!d) return;
  d->processEvents(block ? QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec
                         : QEventLoop::AllEvents);
}

namespace {
// The main loop's waits: guiEndRest moves the rest's count on, guiEndBeat
// that and the beat's, and each wakes the dispatcher while a wait that its
// count ends runs.
struct tyLoopWait {
  std::atomic<uint64_t> count{0};
  std::atomic<bool> waiting{false};
};
tyLoopWait gRest, gBeat;

bool waitEnded(const tyLoopWait* w, const uint64_t* mark) { return w && w->count.load() != *mark; }

// A timed or open-ended wait; with w, also until w's count moves on from mark.
int waitEvent(int timeoutMs, tyGuiEvent& ev, const tyLoopWait* w = nullptr, const uint64_t* mark = nullptr);

void wakeWaitOf(const tyLoopWait& w) {
  if (!w.waiting.load()) return;
  if (QAbstractEventDispatcher* d = mainDispatcher()) d->wakeUp();
}

int loopWaitEvent(tyLoopWait& w, int timeoutMs, uint64_t mark, tyGuiEvent& ev) {
  // Raised before the count is looked at: an end made after the look finds
  // it raised and wakes the dispatcher.
  w.waiting.store(true);
  const int kind = waitEvent(timeoutMs, ev, &w, &mark);
  w.waiting.store(false);
  return kind;
}
}  // namespace

uint64_t guiRestMark() { return gRest.count.load(); }

void guiEndRest() {
  gRest.count.fetch_add(1);
  wakeWaitOf(gRest);
}

int guiRestEvent(int timeoutMs, uint64_t mark, tyGuiEvent& ev) { return loopWaitEvent(gRest, timeoutMs, mark, ev); }

uint64_t guiBeatMark() { return gBeat.count.load(); }

void guiEndBeat() {
  gBeat.count.fetch_add(1);
  wakeWaitOf(gBeat);
  guiEndRest();
}

int guiBeatEvent(int timeoutMs, uint64_t mark, tyGuiEvent& ev) { return loopWaitEvent(gBeat, timeoutMs, mark, ev); }

// The main loop calls this about 100 times a second, so an idle wait costs one
// block in the dispatcher and one timer firing: no event loop or timer object
// is made per call, and a wait with a time-out does not first poll the window
// system separately (the blocking turn delivers what is already there).
int guiWaitEvent(int timeoutMs, tyGuiEvent& ev) { return waitEvent(timeoutMs, ev); }

namespace {
int waitEvent(int timeoutMs, tyGuiEvent& ev, const tyLoopWait* w, const uint64_t* mark) {
  ev = tyGuiEvent();
  if (popEvent(ev)) return ev.kind;
  if (!gApp) return 0;
  // Objects whose deletion was deferred outside any handler go now, as they
  // did when each wait ran an event loop of its own.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (timeoutMs == 0) {
    dispatchOnce(false);
    popEvent(ev);
    return ev.kind;
  }

  const auto deadline = WaitClock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  WaitTimer& timer = waitTimer();
  const uint64_t firesBefore = timer.fires();
  for (bool bFirst = true;; bFirst = false) {
    if (waitEnded(w, mark)) return 0;
    if (timeoutMs > 0 && !timer.keeps(timeoutMs, deadline)) {
      // Armed anew for the whole wait, or for what is left of it after a
      // nested wait re-armed or stopped the timer.
      const int remaining =
          (int)std::chrono::duration_cast<std::chrono::milliseconds>(deadline - WaitClock::now()).count();
      if (!bFirst && remaining <= 0) return 0;
      timer.arm(bFirst ? timeoutMs : remaining);
    } else if (timeoutMs < 0) {
      timer.disarm();
    }
    ++gWaitDepth;
    dispatchOnce(true);
    --gWaitDepth;
    if (popEvent(ev)) return ev.kind;
    if (timeoutMs > 0 && (timer.fires() != firesBefore || WaitClock::now() >= deadline)) return 0;
  }
}
}  // namespace

void guiPostEvent(const tyGuiEvent& ev) { queueEvent(ev); }

void guiHoldChangeEvents(int gadget) {
  for (auto& [g, n] : gHeldChanges)
    if (g == gadget) {
      ++n;
      return;
    }
  gHeldChanges.emplace_back(gadget, 1);
}

void guiReleaseChangeEvents(int gadget) {
  for (auto it = gHeldChanges.begin(); it != gHeldChanges.end(); ++it)
    if (it->first == gadget) {
      if (--it->second == 0) gHeldChanges.erase(it);
      return;
    }
}

int guiPendingEvents() {
  std::lock_guard<std::mutex> lock(gQueueMutex);
  return (int)gQueue.size();
}

void guiWatchTerminationSignals(int nWindow) {
  gSignalWindow = nWindow;
  if (gSignalPipe[0] < 0) {
    if (pipe(gSignalPipe) != 0) return;
    for (int fd : gSignalPipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  if (!gSignalNotifier && gApp) {
    gSignalNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(gSignalNotifier, &QSocketNotifier::activated, [] {
      char buf[64];
      while (read(gSignalPipe[0], buf, sizeof buf) > 0) {
      }
      // Nobody may be there to answer the question that is up: it ends as
      // its Cancel would, and the close request follows.
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
      tyGuiEvent ev;
      ev.kind = GUI_EVENT_CLOSE_WINDOW;
      ev.window = gSignalWindow;
      queueEvent(ev);
    });
  }
  struct sigaction sa = {};
  sa.sa_handler = onTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // The terminal that started the program closing is a close request too;
  // a program started to outlive its terminal (nohup) keeps ignoring it.
  struct sigaction hup = {};
  if (sigaction(SIGHUP, nullptr, &hup) == 0 && hup.sa_handler != SIG_IGN) sigaction(SIGHUP, &sa, nullptr);
  // A launcher may hand its blocked signals on: one that is already waiting
  // then arrives here, as a close request like any later one.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool guiTerminationSignalled() { return gTerminationSignalled.load(); }

bool guiOffscreen() { return gApp && QGuiApplication::platformName() == QLatin1String("offscreen"); }

bool guiWindowsSeen() { return gbOnScreen.load() || gbOffscreenWatched.load(); }

void guiWatchOffscreen(bool bWatch) { gbOffscreenWatched.store(bWatch); }

void guiRunLater(int ms, std::function<void()> fn) {
  if (!gApp) return;
  QTimer::singleShot(std::max(0, ms), gApp, std::move(fn));
}
