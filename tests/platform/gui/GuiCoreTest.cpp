// Windows, the event queue and its wait, signals, message boxes, pictures.
#include "GuiEnv.h"
#include "GuiTestEnv.h"
#include "BoxLog.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace guitest;

namespace {

// Empties the queue so each test sees only its own events.
void drain() {
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != 0) {
  }
}

}  // namespace

TEST(GuiWindow, OpenCloseAndInnerSize) {
  ASSERT_TRUE(guiOpenWindow(5, 10, 20, 320, 200, "Test", GUI_WINDOW_SYSTEM_MENU));
  EXPECT_TRUE(guiIsWindow(5));
  EXPECT_FALSE(guiIsWindow(6));
  EXPECT_EQ(guiWindowWidth(5), 320);
  EXPECT_EQ(guiWindowHeight(5), 200);
  EXPECT_EQ(guiGetWindowTitle(5), "Test");
  ASSERT_TRUE(guiCreateText(100, 5, 5, 100, 20, "Label", 0));
  EXPECT_TRUE(guiIsGadget(100));
  EXPECT_EQ(guiGadgetWindow(100), 5);
  EXPECT_EQ(guiGetGadgetText(100), "Label");
  guiResizeGadget(100, GUI_KEEP, 30, GUI_KEEP, 25);
  EXPECT_EQ(guiGadgetX(100), 5);
  EXPECT_EQ(guiGadgetY(100), 30);
  EXPECT_EQ(guiGadgetHeight(100), 25);
  guiCloseWindow(5);
  EXPECT_FALSE(guiIsWindow(5));
  EXPECT_FALSE(guiIsGadget(100)) << "closing a window frees its gadgets";
  EXPECT_FALSE(guiCreateText(101, 0, 0, 10, 10, "x", 0)) << "no gadget list once its window is gone";
  drain();
}

TEST(GuiWindow, InvisibleAndHide) {
  ASSERT_TRUE(guiOpenWindow(7, 0, 0, 100, 80, "Hidden", GUI_WINDOW_INVISIBLE));
  EXPECT_TRUE(guiWindowHidden(7));
  guiHideWindow(7, false);
  EXPECT_FALSE(guiWindowHidden(7));
  guiHideWindow(7, true);
  EXPECT_TRUE(guiWindowHidden(7));
  guiCloseWindow(7);
  drain();
}

TEST(GuiWindow, SavePngShowsTheWindowAtItsInnerSize) {
  ASSERT_TRUE(guiOpenWindow(1, 0, 0, 240, 120, "Picture", GUI_WINDOW_SYSTEM_MENU));
  ASSERT_TRUE(guiCreateText(200, 10, 10, 200, 40, "Hello\nworld", GUI_TEXT_BORDER));
  const std::string path = jixtest::artefactDir() + "/gui_window_text.png";
  std::remove(path.c_str());
  ASSERT_TRUE(guiSaveWindowPNG(1, path));
  int w = 0, h = 0;
  ASSERT_TRUE(pngSize(path, w, h));
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 120);
  EXPECT_FALSE(guiSaveWindowPNG(2, path)) << "no such window";
  guiCloseWindow(1);
  drain();
}

TEST(GuiEvents, WaitTimesOutWithNothingQueued) {
  drain();
  tyGuiEvent ev;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(guiWaitEvent(30, ev), 0);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(ms, 29);
  EXPECT_EQ(guiWaitEvent(0, ev), 0);
}

// The wait's timer stays armed from turn to turn; a wait that an event ended
// early must not leave the next wait a timer due before that wait's deadline.
// The worker's event must come within the first wait: when a busy machine
// runs the worker too late for that, the round is tried again with waits
// twice as long.
TEST(GuiEvents, AWaitAfterAnEarlyEndWaitsItsWholeTime) {
  drain();
  tyGuiEvent ev;
  int ms = 60;
  for (bool bEndedEarly = false; !bEndedEarly; ms *= 2) {
    ASSERT_LE(ms, 60 * 256) << "the worker's event never came within a wait";
    std::thread worker([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      tyGuiEvent posted;
      posted.kind = GUI_EVENT_CUSTOM_BASE + 7;
      guiPostEvent(posted);
    });
    bEndedEarly = guiWaitEvent(ms, ev) == GUI_EVENT_CUSTOM_BASE + 7;
    worker.join();
    if (!bEndedEarly) drain();
    else
      for (int i = 0; i < 3; i++) {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(guiWaitEvent(ms, ev), 0);
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count(),
                  ms - 1)
            << "wait " << i << " of " << ms << " ms";
      }
  }
}

TEST(GuiEvents, PostFromWorkerWakesAnEndlessWait) {
  drain();
  std::thread worker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_CUSTOM_BASE + 1;
    ev.window = 3;
    ev.gadget = 4;
    ev.type = 5;
    ev.data = 0x123456789LL;
    guiPostEvent(ev);
  });
  tyGuiEvent ev;
  const int kind = guiWaitEvent(-1, ev);
  worker.join();
  EXPECT_EQ(kind, GUI_EVENT_CUSTOM_BASE + 1);
  EXPECT_EQ(ev.window, 3);
  EXPECT_EQ(ev.gadget, 4);
  EXPECT_EQ(ev.type, 5);
  EXPECT_EQ(ev.data, 0x123456789LL);
}

namespace {
int64_t msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// The main loop's rest: an end of the rest from another thread, or one that
// came after the mark but before the wait, ends it long before its time; an
// event ends it with its kind; an ordinary wait goes on through an end of
// rest, and a rest with nothing to end it waits its whole time.
TEST(GuiEvents, ARestEndsAtAnEndOfRestOrAnEventAndAnOrdinaryWaitDoesNot) {
  drain();
  tyGuiEvent ev;
  {
    const uint64_t mark = guiRestMark();
    guiEndRest();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(guiRestEvent(5000, mark, ev), 0);
    EXPECT_LT(msSince(t0), 2500) << "an end of rest before the wait began";
  }
  {
    const uint64_t mark = guiRestMark();
    std::thread worker([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      guiEndRest();
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(guiRestEvent(5000, mark, ev), 0);
    EXPECT_LT(msSince(t0), 2500) << "an end of rest from a worker";
    worker.join();
  }
  {
    const uint64_t mark = guiRestMark();
    std::thread worker([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      tyGuiEvent posted;
      posted.kind = GUI_EVENT_CUSTOM_BASE + 9;
      guiPostEvent(posted);
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(guiRestEvent(5000, mark, ev), GUI_EVENT_CUSTOM_BASE + 9);
    EXPECT_LT(msSince(t0), 2500) << "an event posted by a worker";
    worker.join();
  }
  {
    std::thread worker([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      guiEndRest();
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(guiWaitEvent(60, ev), 0);
    EXPECT_GE(msSince(t0), 59) << "an ordinary wait is no rest";
    worker.join();
  }
  {
    const uint64_t mark = guiRestMark();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(guiRestEvent(60, mark, ev), 0);
    EXPECT_GE(msSince(t0), 59) << "a rest nothing ends";
  }
}

// The main loop's beat, its wait while something is due: an end of the beat
// from another thread (an outside control's command) ends it long before
// its time, and ends a rest too; an end of rest (a request the beat may
// keep) leaves the beat its whole time.
TEST(GuiEvents, ABeatEndsAtAnEndOfBeatAndAnEndOfRestLetsItRunItsTime) {
  drain();
  tyGuiEvent ev;
  const struct {
    const char* sWhat;
    bool bBeat;         // the wait is a beat, else a rest
    void (*fnEnd)();
    bool bEnds;
  } aCase[] = {
      {"a beat ended by an end of beat", true, [] { guiEndBeat(); }, true},
      {"a rest ended by an end of beat", false, [] { guiEndBeat(); }, true},
      {"a beat through an end of rest", true, [] { guiEndRest(); }, false},
  };
  for (const auto& c : aCase) {
    const uint64_t mark = c.bBeat ? guiBeatMark() : guiRestMark();
    std::thread worker([&c] {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      c.fnEnd();
    });
    const int nLimitMs = c.bEnds ? 5000 : 60;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(c.bBeat ? guiBeatEvent(nLimitMs, mark, ev) : guiRestEvent(nLimitMs, mark, ev), 0) << c.sWhat;
    if (c.bEnds)
      EXPECT_LT(msSince(t0), 2500) << c.sWhat;
    else
      EXPECT_GE(msSince(t0), 59) << c.sWhat;
    worker.join();
  }
}

TEST(GuiEvents, EventsKeepTheirOrder) {
  drain();
  for (int i = 0; i < 5; ++i) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_CUSTOM_BASE;
    ev.data = i;
    guiPostEvent(ev);
  }
  EXPECT_EQ(guiPendingEvents(), 5);
  for (int i = 0; i < 5; ++i) {
    tyGuiEvent ev;
    ASSERT_EQ(guiWaitEvent(0, ev), GUI_EVENT_CUSTOM_BASE);
    EXPECT_EQ(ev.data, i);
  }
}

// What a wait must still hand over before its time-out: a window timer that
// falls due, a record queued on the main thread by a handler the wait runs,
// and the record a handler queues after a nested wait of its own timed out.
// A wait that missed any of them would return 0 after its five seconds.
TEST(GuiEvents, WaitHandsOverTimersAndRecordsQueuedDuringIt) {
  ASSERT_TRUE(guiOpenWindow(6, 0, 0, 200, 100, "Timers", GUI_WINDOW_SYSTEM_MENU));
  drain();
  tyGuiEvent ev;
  guiAddWindowTimer(6, 7, 5);
  ASSERT_EQ(guiWaitEvent(5000, ev), GUI_EVENT_TIMER);
  EXPECT_EQ(ev.window, 6);
  EXPECT_EQ(ev.timer, 7);
  guiRemoveWindowTimer(6, 7);
  guiCloseWindow(6);
  drain();

  guiRunLater(5, [] {
    tyGuiEvent post;
    post.kind = GUI_EVENT_CUSTOM_BASE + 2;
    guiPostEvent(post);
  });
  EXPECT_EQ(guiWaitEvent(5000, ev), GUI_EVENT_CUSTOM_BASE + 2);

  int innerKind = -1;
  guiRunLater(5, [&innerKind] {
    tyGuiEvent inner;
    innerKind = guiWaitEvent(20, inner);
    tyGuiEvent post;
    post.kind = GUI_EVENT_CUSTOM_BASE + 3;
    guiPostEvent(post);
  });
  EXPECT_EQ(guiWaitEvent(5000, ev), GUI_EVENT_CUSTOM_BASE + 3);
  EXPECT_EQ(innerKind, GUI_EVENT_NONE);
}

// A popup menu freed between waits is destroyed by the next wait, whether it
// blocks or only looks (its deletion is deferred, as the menu may be showing).
TEST(GuiEvents, APopupMenuFreedBetweenWaitsIsDestroyedByTheNextWait) {
  drain();
  for (int timeoutMs : {0, 10}) {
    const qsizetype before = QApplication::allWidgets().size();
    ASSERT_TRUE(guiCreatePopupMenu(900));
    guiMenuItem(901, "Item");
    ASSERT_GT(QApplication::allWidgets().size(), before);
    guiFreeMenu(900);
    tyGuiEvent ev;
    guiWaitEvent(timeoutMs, ev);
    EXPECT_EQ(QApplication::allWidgets().size(), before) << "time-out " << timeoutMs;
  }
}

// The popup menu the layer made last (the widget that came since `before`).
QPointer<QMenu> newPopup(const QWidgetList& before) {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && !before.contains(w)) return m;
  return nullptr;
}

// Stopping the layer destroys every menu it made: a popup still in use, and
// one freed since the last wait (whose deferred deletion no wait served).
TEST(GuiEvents, StoppingTheLayerDestroysItsPopupMenus) {
  drain();
  QWidgetList before = QApplication::allWidgets();
  ASSERT_TRUE(guiCreatePopupMenu(910));
  guiMenuItem(911, "Kept");
  const QPointer<QMenu> kept = newPopup(before);
  before = QApplication::allWidgets();
  ASSERT_TRUE(guiCreatePopupMenu(912));
  guiMenuItem(913, "Freed");
  const QPointer<QMenu> freed = newPopup(before);
  ASSERT_FALSE(kept.isNull());
  ASSERT_FALSE(freed.isNull());
  guiFreeMenu(912);
  jixtest::stopGui();
  EXPECT_TRUE(kept.isNull()) << "a popup in use outlived the layer";
  EXPECT_TRUE(freed.isNull()) << "a freed popup outlived the layer";
  ASSERT_TRUE(jixtest::startGuiOffscreen());
}

// A popup reopened keeps its first entries as they were (text, state and
// choice), loses the others with their items, and takes what is built next at
// its end, as a popup made anew and built with the same entries has them;
// one too short or whose entries to take away hold a submenu stays as it is.
TEST(GuiEvents, APopupReopenedKeepsItsFirstEntriesAndBuildsOnAtItsEnd) {
  drain();
  using Layout = std::vector<std::string>;
  ASSERT_TRUE(guiCreatePopupMenu(920));
  guiMenuItem(921, "First");
  guiMenuItem(922, "Second");
  guiMenuSeparator();
  guiMenuItem(923, "Third");
  guiDisableMenuItem(920, 922, true);
  ASSERT_EQ(guiMenuLayout(920), (Layout{"921 First", "922 Second", "-", "923 Third"}));
  EXPECT_FALSE(guiReopenPopupMenu(920, 5)) << "fewer entries than to keep";
  EXPECT_FALSE(guiReopenPopupMenu(921, 1)) << "no such popup";
  ASSERT_TRUE(guiReopenPopupMenu(920, 2));
  EXPECT_EQ(guiMenuLayout(920), (Layout{"921 First", "922 Second"}));
  EXPECT_FALSE(guiHasMenuItem(920, 923)) << "an item taken away is gone with its number";
  EXPECT_TRUE(guiMenuItemDisabled(920, 922)) << "a kept entry keeps its state";
  guiMenuItem(924, "Fourth");
  guiOpenSubMenu("More");
  guiMenuItem(925, "Fifth");
  guiCloseSubMenu();
  EXPECT_EQ(guiMenuLayout(920), (Layout{"921 First", "922 Second", "924 Fourth", "[More", "925 Fifth", "]"}));
  EXPECT_FALSE(guiReopenPopupMenu(920, 2)) << "a submenu among the entries to take away";
  EXPECT_EQ(guiMenuLayout(920).size(), 6u);
  // Each item left chooses itself, from the popup no window has shown yet.
  for (int nItem : {921, 924, 925}) {
    guiDisableMenuItem(920, nItem, false);
    guiInjectMenuChoice(920, nItem);
    tyGuiEvent ev;
    ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev)) << nItem;
    EXPECT_EQ(ev.menu, nItem);
    EXPECT_EQ(ev.window, -1);
  }
  EXPECT_TRUE(guiReopenPopupMenu(920, 4)) << "nothing to take away after the submenu";
  EXPECT_EQ(guiMenuLayout(920).size(), 6u);
  guiFreeMenu(920);
  drain();
}

TEST(GuiEvents, CloseBoxAndLabelClickReachTheQueue) {
  ASSERT_TRUE(guiOpenWindow(4, 0, 0, 200, 100, "Events", GUI_WINDOW_SYSTEM_MENU));
  ASSERT_TRUE(guiCreateText(300, 10, 10, 100, 20, "Click me", 0));
  drain();
  guiInjectCloseRequest(4);
  tyGuiEvent ev;
  ASSERT_TRUE(waitFor(GUI_EVENT_CLOSE_WINDOW, ev));
  EXPECT_EQ(ev.window, 4);
  EXPECT_TRUE(guiIsWindow(4)) << "a close request leaves the window to the program";
  guiInjectClick(300, 5, 5);
  ASSERT_TRUE(waitFor(GUI_EVENT_GADGET, ev));
  EXPECT_EQ(ev.window, 4);
  EXPECT_EQ(ev.gadget, 300);
  EXPECT_EQ(ev.type, GUI_TYPE_LEFT_CLICK);
  guiCloseWindow(4);
  drain();
}

// The clicks a window's labels had queued are not handed on once the label
// is freed or its window closed, also when a new gadget has its number.
TEST(GuiEvents, EventsOfAFreedGadgetOrAClosedWindowAreNotHandedOn) {
  ASSERT_TRUE(guiOpenWindow(4, 0, 0, 200, 100, "Events", GUI_WINDOW_SYSTEM_MENU));
  ASSERT_TRUE(guiCreateText(301, 10, 10, 100, 20, "Freed", 0));
  ASSERT_TRUE(guiCreateText(302, 10, 40, 100, 20, "Kept", 0));
  drain();
  guiInjectClick(301, 5, 5);
  guiInjectClick(302, 5, 5);
  guiFreeGadget(301);
  tyGuiEvent ev;
  ASSERT_TRUE(waitFor(GUI_EVENT_GADGET, ev));
  EXPECT_EQ(ev.gadget, 302) << "the freed label's click is gone, the other's is kept";

  guiInjectClick(302, 5, 5);
  guiInjectCloseRequest(4);
  guiCloseWindow(4);
  ASSERT_TRUE(guiOpenWindow(4, 0, 0, 200, 100, "Events again", GUI_WINDOW_SYSTEM_MENU));
  ASSERT_TRUE(guiCreateText(302, 10, 40, 100, 20, "New", 0));
  // The new window's own (its activation, say) may come; nothing of the old.
  while (guiWaitEvent(0, ev) != 0) {
    EXPECT_NE(ev.kind, GUI_EVENT_GADGET) << "a click of the closed window reaches its successor";
    EXPECT_NE(ev.kind, GUI_EVENT_CLOSE_WINDOW) << "the closed window's close request reaches its successor";
  }
  guiCloseWindow(4);
  drain();
}

TEST(GuiEvents, TerminationSignalBecomesCloseRequest) {
  drain();
  guiWatchTerminationSignals(9);
  std::raise(SIGTERM);
  tyGuiEvent ev;
  ASSERT_TRUE(waitFor(GUI_EVENT_CLOSE_WINDOW, ev));
  EXPECT_EQ(ev.window, 9);
  std::raise(SIGINT);
  ASSERT_TRUE(waitFor(GUI_EVENT_CLOSE_WINDOW, ev));
  EXPECT_EQ(ev.window, 9);
}

TEST(GuiMessageBox, DefaultAnswers) {
  struct Case { int flags; int answer; };
  const Case cases[] = {
      {GUI_MB_OK, GUI_IDOK},
      {GUI_MB_OKCANCEL | GUI_MB_DEFBUTTON2, GUI_IDCANCEL},
      {GUI_MB_YESNO | GUI_MB_ICONQUESTION, GUI_IDYES},
      {GUI_MB_YESNO | GUI_MB_DEFBUTTON2, GUI_IDNO},
      {GUI_MB_YESNOCANCEL | GUI_MB_DEFBUTTON3, GUI_IDCANCEL},
      {GUI_MB_RETRYCANCEL, GUI_IDRETRY},
      {GUI_MB_ABORTRETRYIGNORE | GUI_MB_DEFBUTTON3, GUI_IDIGNORE},
  };
  for (const Case& c : cases) EXPECT_EQ(guiMessageBoxDefaultAnswer(c.flags), c.answer) << c.flags;
}

TEST(GuiMessageBox, LoggedFromMainAndWorkerThreads) {
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  EXPECT_EQ(guiMessageBox(-1, "Title", "Line 1\nLine 2", GUI_MB_YESNO | GUI_MB_DEFBUTTON2), GUI_IDNO);
  int answer = 0;
  std::thread worker([&] { answer = guiMessageBox(-1, "Worker", "From a thread", GUI_MB_OK); });
  worker.join();
  EXPECT_EQ(answer, GUI_IDOK);
  EXPECT_EQ(boxes.text(), "Title\tLine 1\nLine 2\nWorker\tFrom a thread\n");
}

// Unattended, a requester is logged like a box and takes the answer queued for
// it; with none queued it is cancelled, and a box takes its default again.
TEST(GuiMessageBox, RequestersTakeTheQueuedAnswersWhileBoxesAreLogged) {
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  guiQueueRequesterAnswer("7");
  guiQueueRequesterAnswer("typed text");
  guiQueueRequesterAnswer("#FF8000");
  guiQueueRequesterAnswer("DejaVu Sans,12");
  guiQueueRequesterAnswer("/some/where/file.jixcs");
  EXPECT_EQ(guiMessageBox(-1, "Q", "Save?", GUI_MB_YESNOCANCEL), GUI_IDNO);
  EXPECT_EQ(guiInputRequester("Name", "Type a name", ""), "typed text");
  EXPECT_EQ(guiColorRequester("Colour", 0), 0x0080FF);  // red in the low byte
  std::string face = "Tahoma";
  int points = 8;
  EXPECT_TRUE(guiFontRequester("Font", face, points));
  EXPECT_EQ(face, "DejaVu Sans");
  EXPECT_EQ(points, 12);
  EXPECT_EQ(guiSaveFileRequester("Export", "a.jixcs", "Schemes|*.jixcs", 0), "/some/where/file.jixcs");
  EXPECT_FALSE(guiHasQueuedAnswer());
  // Nothing queued: cancelled, and the box answers as its default button.
  EXPECT_EQ(guiColorRequester("Colour", 0x123456), -1);
  EXPECT_FALSE(guiFontRequester("Font", face, points));
  EXPECT_EQ(face, "DejaVu Sans");
  EXPECT_EQ(guiOpenFileRequester("Import", "/tmp", "Schemes|*.jixcs", 0, false), "");
  EXPECT_EQ(guiMessageBox(-1, "Q", "Save?", GUI_MB_YESNOCANCEL), GUI_IDYES);
  EXPECT_EQ(boxes.text(),
            "Q\tSave?\nName\tType a name\nColour\t\nFont\tTahoma,8\nExport\ta.jixcs\nColour\t\n"
            "Font\tDejaVu Sans,12\nImport\t/tmp\nQ\tSave?\n");
}

namespace {

// Answers the save dialog on the display as a person does (the name typed
// into its file-name field and Return pressed), noting and refusing every
// question box that comes up; a dialog still up after a refused question,
// or long after the name was typed, is cancelled, so that the requester ends.
struct tySaveDialogDriver {
  bool bOn = true, bTyped = false;
  int nTurnsSinceTyped = 0;
  std::string sBoxes;
};

void driveSaveDialog(const std::shared_ptr<tySaveDialogDriver>& s, const std::string& sPath) {
  guiRunLater(50, [s, sPath] {
    if (!s->bOn) return;
    // The next turn first: Return may open a box that waits inside this one.
    driveSaveDialog(s, sPath);
    QWidget* w = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      s->sBoxes += box->text().toStdString() + "\n";
      box->reject();
    } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
      auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
      if (!s->bTyped && edit) {
        edit->setFocus();
        edit->setText(QString::fromStdString(sPath));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
        s->bTyped = true;
      } else if (s->bTyped && (!s->sBoxes.empty() || ++s->nTurnsSinceTyped > 200)) {
        d->reject();
      }
    }
  });
}

}  // namespace

// A file that is there already, answered in the save dialog: the dialog
// asks itself whether to replace it, or, for a caller that asks in its own
// words, gives it back without a question, so that the user is asked once.
TEST(GuiFileDialog, TheSaveDialogAsksAboutAFileThatIsThereOnlyWhenToldTo) {
  jixtest::TempHome home;
  const std::string sPath = home.path() + "/there.jixcs";
  std::ofstream(sPath) << "already here";
  // Asking, the question (in the window system's words) is refused, and the
  // dialog is then cancelled; not asking, the file comes back at once.
  const struct {
    bool bAskReplace;
  } cases[] = {{true}, {false}};
  const char* sLog = std::getenv("JIX_MESSAGEBOX_LOG");
  const std::string sKeptLog = sLog ? sLog : "";
  unsetenv("JIX_MESSAGEBOX_LOG");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bAskReplace ? "asking" : "not asking");
    const auto driver = std::make_shared<tySaveDialogDriver>();
    driveSaveDialog(driver, sPath);
    const std::string sChosen =
        guiSaveFileRequester("Export", home.path() + "/new.jixcs", "Schemes|*.jixcs", 0, nullptr, c.bAskReplace);
    driver->bOn = false;
    EXPECT_TRUE(driver->bTyped) << "the save dialog was on the display";
    if (c.bAskReplace)
      EXPECT_NE(driver->sBoxes.find("there.jixcs"), std::string::npos) << "asked about the file: " << driver->sBoxes;
    else
      EXPECT_EQ(driver->sBoxes, "") << "asked, though the caller asks itself";
    EXPECT_EQ(sChosen, c.bAskReplace ? "" : sPath);
  }
  if (!sKeptLog.empty()) setenv("JIX_MESSAGEBOX_LOG", sKeptLog.c_str(), 1);
  drain();
}

// The font dialog with effects, unattended: logged with what it was opened
// on, it takes the queued face, size, style and colour, and without an
// answer, or with one it cannot read, it is cancelled and changes nothing.
TEST(GuiMessageBox, TheFontDialogWithEffectsTakesItsQueuedAnswer) {
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  std::string face = "Tahoma";
  int points = 8, style = GUI_FONT_BOLD, colour = 0x0000FF;
  guiQueueRequesterAnswer("DejaVu Sans,14,6,#00FF80");
  ASSERT_TRUE(guiFontEffectsRequester("Font", face, points, style, colour));
  EXPECT_EQ(face, "DejaVu Sans");
  EXPECT_EQ(points, 14);
  EXPECT_EQ(style, GUI_FONT_ITALIC | GUI_FONT_UNDERLINE);
  EXPECT_EQ(colour, 0x80FF00);  // red in the low byte
  for (const char* sAnswer : {"", "DejaVu Sans,14", "DejaVu Sans,0,0,#000000", "DejaVu Sans,9,0,#nocolour"}) {
    SCOPED_TRACE(sAnswer);
    if (*sAnswer) guiQueueRequesterAnswer(sAnswer);
    EXPECT_FALSE(guiFontEffectsRequester("Font", face, points, style, colour));
    EXPECT_EQ(face, "DejaVu Sans");
    EXPECT_EQ(points, 14);
    EXPECT_EQ(colour, 0x80FF00);
  }
  EXPECT_EQ(boxes.text().substr(0, 29), "Font\tTahoma,8,1,#FF0000\nFont\t");
}

// Run as a child with no display: guiStart must fall back to offscreen and say so.
TEST(GuiStart, FallsBackToOffscreenWithoutDisplay) {
  if (std::getenv("JIX_GUI_CHILD")) return;   // the child only needs to start
  const std::string cmd =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM JIX_GUI_CHILD=1 /proc/" +
      std::to_string(getpid()) + "/exe --gtest_filter=GuiStart.* 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int rc = pclose(p);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("no display found, running offscreen"), std::string::npos) << out;
}
