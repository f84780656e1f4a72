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
  const QPointF local(x, y);
  QMouseEvent e(QEvent::MouseMove, local, g->mapToGlobal(local), Qt::NoButton, held, m);
  QApplication::sendEvent(g, &e);
}
