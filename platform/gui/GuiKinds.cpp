// The gadget kinds: creation and their text.
#include "GuiInternal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTextEdit>

using namespace guiint;

namespace {

// A static text that reports clicks (labels in the Parts are clickable).
class GuiLabel : public QLabel {
public:
  using QLabel::QLabel;

protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (!rect().contains(e->position().toPoint())) return;
    const int n = gadgetOfWidget(this);
    if (e->button() == Qt::LeftButton) queueGadgetEvent(n, GUI_TYPE_LEFT_CLICK);
    else if (e->button() == Qt::RightButton) queueGadgetEvent(n, GUI_TYPE_RIGHT_CLICK);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const int n = gadgetOfWidget(this);
    if (e->button() == Qt::LeftButton) queueGadgetEvent(n, GUI_TYPE_LEFT_DOUBLE_CLICK);
  }
};

}  // namespace

bool guiCreateText(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* l = new GuiLabel(qs(text), parent);
  Qt::Alignment a = Qt::AlignTop;
  if (flags & GUI_TEXT_CENTER) a |= Qt::AlignHCenter;
  else if (flags & GUI_TEXT_RIGHT) a |= Qt::AlignRight;
  else a |= Qt::AlignLeft;
  l->setAlignment(a);
  l->setWordWrap(true);
  if (flags & GUI_TEXT_BORDER) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  return registerGadget(gadget, l, KIND_TEXT, x, y, w, h) != 0;
}

void guiSetGadgetText(int gadget, const std::string& text) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  const QString t = qs(text);
  if (auto* l = qobject_cast<QLabel*>(g)) l->setText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(g)) b->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(g)) e->setText(t);
  else if (auto* c = qobject_cast<QComboBox*>(g)) {
    if (c->isEditable()) c->setEditText(t);
    else c->setCurrentIndex(c->findText(t));
  } else if (auto* f = qobject_cast<QGroupBox*>(g)) f->setTitle(t);
  else if (auto* te = qobject_cast<QTextEdit*>(g)) te->setPlainText(t);
  else g->setWindowTitle(t);
}

std::string guiGetGadgetText(int gadget) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return {};
  if (auto* l = qobject_cast<QLabel*>(g)) return ss(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(g)) return ss(b->text());
  if (auto* e = qobject_cast<QLineEdit*>(g)) return ss(e->text());
  if (auto* c = qobject_cast<QComboBox*>(g)) return ss(c->currentText());
  if (auto* f = qobject_cast<QGroupBox*>(g)) return ss(f->title());
  if (auto* te = qobject_cast<QTextEdit*>(g)) return ss(te->toPlainText());
  return ss(g->windowTitle());
}
