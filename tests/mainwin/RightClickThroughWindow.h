#pragma once
// A right click delivered through a widget's window, as the window system
// delivers a user's: the press, the request for a context menu that follows
// it, and the release, while the main loop takes its turns.
#include <QApplication>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

#include "mainwin/WindowEventHandler.h"

namespace jixtest {

// Clicks the right button at local (in w) through w's window and runs loop
// turns until a check 200 ms later has looked for an open menu (5 s at
// most). True when a menu opened; the check closes it, which ends the menu's
// own wait. False as well when the check never ran (the caller's checkRan).
inline bool rightClickThroughWindowOpensMenu(QWidget* w, QPoint local, bool& checkRan) {
  QWidget* top = w->window();
  checkRan = false;
  if (!top->windowHandle()) return false;
  const QPointF inWindow(w->mapTo(top, local));
  const QPointF global(w->mapToGlobal(local));
  bool bMenuOpened = false;
  // The check goes with this call: one that has not run by the end never does.
  QObject checkOwner;
  QTimer::singleShot(200, &checkOwner, [&] {
    checkRan = true;
    if (QWidget* p = QApplication::activePopupWidget()) {
      bMenuOpened = true;
      p->close();
    }
  });
  QMouseEvent press(QEvent::MouseButtonPress, inWindow, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(top->windowHandle(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, inWindow, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(top->windowHandle(), &release);
  for (auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       !checkRan && std::chrono::steady_clock::now() < tEnd;)
    handleOneWindowEvent(20);
  return bMenuOpened;
}

}  // namespace jixtest
