// Synthetic input: real Qt events sent to the widgets.
#include "GuiInternal.h"

#include <QApplication>
#include <QHelpEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>

using namespace guiint;

namespace {

Qt::KeyboardModifiers qtModifiers(int modifiers) {
  Qt::KeyboardModifiers m;
  if (modifiers & GUI_MOD_SHIFT) m |= Qt::ShiftModifier;
  if (modifiers & GUI_MOD_CTRL) m |= Qt::ControlModifier;
  if (modifiers & GUI_MOD_ALT) m |= Qt::AltModifier;
  return m;
}

// Yields a single button even when several bits are set: right wins over middle, and middle over
// left, so left and right together give right.
Qt::MouseButton qtButton(int button) {
  if (button & GUI_BUTTON_RIGHT) return Qt::RightButton;
  if (button & GUI_BUTTON_MIDDLE) return Qt::MiddleButton;
  if (button & GUI_BUTTON_LEFT) return Qt::LeftButton;
  return Qt::NoButton;
}

// The deepest child at the point, so a click on a composite gadget reaches
// the part a user's click would reach.
QWidget* targetAt(QWidget* g, QPoint& local) {
  QWidget* child = g->childAt(local);
  if (!child) return g;
  // From here the point is in the child's coordinates, so callers must use it only with the widget
  // returned; without a child it stays relative to the gadget.
  local = child->mapFrom(g, local);
  return child;
}

}  // namespace

void guiInjectMouse(int gadget, int action, int x, int y, int button, int modifiers) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  QPoint local(x, y);
  QWidget* target = targetAt(g, local);
  const QPointF global = target->mapToGlobal(QPointF(local));
  const Qt::MouseButton b = qtButton(button);
  QEvent::Type type = QEvent::MouseMove;
  // Events sent straight to a widget do not change this state, so a move after an injected press
  // does not report that button as held; guiInjectDrag passes the buttons itself.
  Qt::MouseButtons held = QApplication::mouseButtons();
  switch (action) {
    // Qt's convention: the held set includes the button just pressed but no longer the one just
    // released.
    case GUI_INJECT_PRESS: type = QEvent::MouseButtonPress; held |= b; break;
    case GUI_INJECT_RELEASE: type = QEvent::MouseButtonRelease; held &= ~Qt::MouseButtons(b); break;
    case GUI_INJECT_DOUBLE: type = QEvent::MouseButtonDblClick; held |= b; break;
    default: break;
  }
  // A move names no button of its own, whatever the caller passed.
  QMouseEvent e(type, QPointF(local), global, action == GUI_INJECT_MOVE ? Qt::NoButton : b, held,
                qtModifiers(modifiers));
  QApplication::sendEvent(target, &e);
}

void guiInjectToolTipRest(int gadget, int x, int y) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  QPoint local(x, y);
  QWidget* target = targetAt(g, local);
  // Sent at once, without the hover delay a real pointer would wait out.
  QHelpEvent e(QEvent::ToolTip, local, target->mapToGlobal(local));
  QApplication::sendEvent(target, &e);
}

void guiInjectWheel(int gadget, int x, int y, int notches, int modifiers) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  QPoint local(x, y);
  QWidget* target = targetAt(g, local);
  const QPointF global = target->mapToGlobal(QPointF(local));
  // Qt counts wheel angles in eighths of a degree, and a usual notch is 15 degrees, or 120; -2
  // notches give -240, a turn towards the user.
  QWheelEvent e(QPointF(local), global, QPoint(), QPoint(0, notches * 120), QApplication::mouseButtons(),
                qtModifiers(modifiers), Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

// Each half finds its target afresh, so the release may reach another child if handling the press
// changed the layout.
void guiInjectClick(int gadget, int x, int y, int button) {
  guiInjectMouse(gadget, GUI_INJECT_PRESS, x, y, button);
  guiInjectMouse(gadget, GUI_INJECT_RELEASE, x, y, button);
}

void guiInjectCloseRequest(int nWindow) {
  auto it = gWindows.find(nWindow);
  // close() sends the window a close event, which its handler can refuse.
  if (it != gWindows.end() && it->second.top) it->second.top->close();
}

bool guiPointerOverGadget(int gadget) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return false;
  // QRect::contains counts the last column and row, which is the right and
  // bottom edge excluded.
  const QRect r(g->mapToGlobal(QPoint(0, 0)), g->size());
  // Compares geometry only, in screen coordinates: another window covering the gadget makes no
  // difference.
  return r.contains(QCursor::pos());
}

// Takes screen coordinates, unlike the gadget-relative points of the other injections.
void guiInjectPointerPos(int x, int y) { QCursor::setPos(x, y); }
