// Choosing in a combo box's open list as the operator does, kept apart from
// the editor fixture's header so that the toolkit's names stay out of it.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include "EditorShow.h"
#include "platform/gui/internal/GuiInternal.h"

namespace editortest {

bool chooseShownEntryInOpenList(int nCombo) {
  auto* c = qobject_cast<QComboBox*>(guiint::gadgetWidget(nCombo));
  if (!c || c->currentIndex() < 0) return false;
  c->showPopup();
  QAbstractItemView* v = c->view();
  v->setCurrentIndex(v->model()->index(c->currentIndex(), 0));
  QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(v, &k);
  return true;
}

}  // namespace editortest
