// Tool bars and status bars along a container's top and bottom.
#include "GuiInternal.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <vector>

using namespace guiint;

namespace {

class GuiToolBar : public QToolBar {
public:
  explicit GuiToolBar(QWidget* parent) : QToolBar(parent) {
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  std::map<int, QAction*> items;
};

class GuiStatusBar : public QStatusBar {
public:
  explicit GuiStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }
  std::vector<QLabel*> fields;
};

GuiToolBar* toolBar(int gadget) { return dynamic_cast<GuiToolBar*>(gadgetWidget(gadget)); }
GuiStatusBar* statusBar(int gadget) { return dynamic_cast<GuiStatusBar*>(gadgetWidget(gadget)); }
QAction* itemOf(int gadget, int item) {
  GuiToolBar* t = toolBar(gadget);
  if (!t) return nullptr;
  auto it = t->items.find(item);
  return it == t->items.end() ? nullptr : it->second;
}

// The height of a tool button showing a 16 x 16 picture, in the bar's margins.
int toolBarHeight(GuiToolBar* t) {
  QToolButton probe;
  probe.setIconSize(t->iconSize());
  probe.setIcon(QIcon(QPixmap(t->iconSize())));
  probe.setAutoRaise(true);
  const QMargins m = t->contentsMargins();
  return probe.sizeHint().height() + m.top() + m.bottom() + 2;
}

}  // namespace

bool guiCreateToolBar(int gadget) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* t = new GuiToolBar(parent);
  const int n = registerGadget(gadget, t, KIND_TOOLBAR, 0, 0, parent->width(), toolBarHeight(t));
  return n != 0;
}

void guiAddToolBarButton(int gadget, int item, int image, bool toggle) {
  GuiToolBar* t = toolBar(gadget);
  if (!t) return;
  QAction* a = t->addAction(image > 0 ? QIcon(pixmapOfImage(image)) : QIcon(), QString());
  a->setCheckable(toggle);
  t->items[item] = a;
  QObject::connect(a, &QAction::triggered, t, [gadget, item] {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = guiGadgetWindow(gadget);
    ev.gadget = gadget;
    ev.menu = item;
    queueEvent(ev);
  });
}

void guiAddToolBarSeparator(int gadget) {
  if (GuiToolBar* t = toolBar(gadget)) t->addSeparator();
}

void guiToolBarButtonToolTip(int gadget, int item, const std::string& text) {
  if (QAction* a = itemOf(gadget, item)) a->setToolTip(qsShown(text));
}

std::string guiGetToolBarButtonToolTip(int gadget, int item) {
  QAction* a = itemOf(gadget, item);
  return a ? ss(a->toolTip()) : std::string();
}

void guiDisableToolBarButton(int gadget, int item, bool disable) {
  if (QAction* a = itemOf(gadget, item)) a->setEnabled(!disable);
}

bool guiToolBarButtonDisabled(int gadget, int item) {
  QAction* a = itemOf(gadget, item);
  return a && !a->isEnabled();
}

void guiSetToolBarButtonState(int gadget, int item, bool pressed) {
  // Setting the state is the program's own: it raises no event.
  if (QAction* a = itemOf(gadget, item); a && a->isCheckable()) a->setChecked(pressed);
}

bool guiGetToolBarButtonState(int gadget, int item) {
  QAction* a = itemOf(gadget, item);
  return a && a->isChecked();
}

bool guiToolBarButtonRect(int gadget, int item, int& x, int& y, int& w, int& h) {
  GuiToolBar* t = toolBar(gadget);
  QAction* a = itemOf(gadget, item);
  QWidget* b = t && a ? t->widgetForAction(a) : nullptr;
  if (!b) return false;
  const QRect r = b->geometry();
  x = r.x();
  y = r.y();
  w = r.width();
  h = r.height();
  return true;
}

bool guiCreateStatusBar(int gadget) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* s = new GuiStatusBar(parent);
  const int h = s->sizeHint().height();
  const int n = registerGadget(gadget, s, KIND_STATUSBAR, 0, parent->height() - h, parent->width(), h);
  return n != 0;
}

void guiAddStatusBarField(int gadget, int width) {
  GuiStatusBar* s = statusBar(gadget);
  if (!s) return;
  auto* l = new QLabel(s);
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  if (width == GUI_STATUSBAR_REST) {
    s->addWidget(l, 1);
  } else {
    l->setFixedWidth(width);
    s->addWidget(l, 0);
  }
  s->fields.push_back(l);
  // Lay the fields out now, not at the next paint.
  s->layout()->activate();
}

int guiCountStatusBarFields(int gadget) {
  GuiStatusBar* s = statusBar(gadget);
  return s ? static_cast<int>(s->fields.size()) : 0;
}

int guiStatusBarFieldWidth(int gadget, int field) {
  GuiStatusBar* s = statusBar(gadget);
  if (!s || field < 0 || field >= static_cast<int>(s->fields.size())) return 0;
  s->layout()->activate();
  return s->fields[field]->width();
}

void guiSetStatusBarText(int gadget, int field, const std::string& text) {
  GuiStatusBar* s = statusBar(gadget);
  if (s && field >= 0 && field < static_cast<int>(s->fields.size())) s->fields[field]->setText(qsShown(text));
}

std::string guiGetStatusBarText(int gadget, int field) {
  GuiStatusBar* s = statusBar(gadget);
  if (!s || field < 0 || field >= static_cast<int>(s->fields.size())) return {};
  return ss(s->fields[field]->text());
}
