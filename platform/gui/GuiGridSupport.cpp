#include "GuiGridSupport.h"

#include "Gui.h"
#include "GuiInternal.h"

#include <QApplication>
#include <QMouseEvent>

using namespace guiint;

void guiInjectDrag(int gadget, int x, int y, int buttons, int modifiers) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  Qt::MouseButtons held;
  if (buttons & GUI_BUTTON_LEFT) held |= Qt::LeftButton;
  if (buttons & GUI_BUTTON_RIGHT) held |= Qt::RightButton;
  if (buttons & GUI_BUTTON_MIDDLE) held |= Qt::MiddleButton;
  Qt::KeyboardModifiers m;
  if (modifiers & GUI_MOD_SHIFT) m |= Qt::ShiftModifier;
  if (modifiers & GUI_MOD_CTRL) m |= Qt::ControlModifier;
  if (modifiers & GUI_MOD_ALT) m |= Qt::AltModifier;
  // To the part of a composite gadget under the point (a report list's
  // header), as a user's drag reaches it.
  QPoint at(x, y);
  QWidget* target = g->childAt(at);
  if (target) at = target->mapFrom(g, at);
  else target = g;
  const QPointF local(at);
  QMouseEvent e(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, held, m);
  QApplication::sendEvent(target, &e);
}
