/*
 * Answers layout questions about report lists and applies row, redraw and alignment changes to
 * them. Each function first turns the gadget number into a QTreeWidget through reportList, and
 * gives a neutral result or does nothing when that is null. No state is kept here: positions,
 * heights and counts are read from the widget at each call.
 */
#include "GuiListSupport.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "GuiInternal.h"

namespace {
QTreeWidget* reportList(int gadget) { return qobject_cast<QTreeWidget*>(guiint::gadgetWidget(gadget)); }
}  // namespace

std::vector<int> guiColumnOrder(int gadget) {
  std::vector<int> order;
  QTreeWidget* t = reportList(gadget);
  if (!t) return order;
  // With logical columns 0, 1 and 2 and column 2 dragged to the front, the result is 2, 0, 1.
  for (int v = 0; v < t->header()->count(); v++) order.push_back(t->header()->logicalIndex(v));
  return order;
}

int guiListHeaderHeight(int gadget) {
  QTreeWidget* t = reportList(gadget);
  if (!t || t->isHeaderHidden()) return 0;
  return t->header()->sizeHint().height();
}

int guiListRowHeight(int gadget) {
  QTreeWidget* t = reportList(gadget);
  if (!t || t->topLevelItemCount() == 0) return 0;
  int h = t->visualItemRect(t->topLevelItem(0)).height();
  // A row without a visible rectangle has no height there, so the size hint stands in.
  return h > 0 ? h : t->sizeHintForRow(0);
}

int guiListTopRow(int gadget) {
  QTreeWidget* t = reportList(gadget);
  if (!t || t->topLevelItemCount() == 0) return -1;
  QTreeWidgetItem* item = t->itemAt(0, 0);
  return item ? t->indexOfTopLevelItem(item) : 0;
}

void guiListShowRow(int gadget, int row) {
  QTreeWidget* t = reportList(gadget);
  if (!t || row < 0 || row >= t->topLevelItemCount()) return;
  t->scrollToItem(t->topLevelItem(row));
}

void guiSetListRedraw(int gadget, bool redraw) {
  if (QTreeWidget* t = reportList(gadget)) t->setUpdatesEnabled(redraw);
}

void guiSetColumnAlignment(int gadget, int column, int alignment) {
  QTreeWidget* t = reportList(gadget);
  if (!t || column < 0 || column >= t->columnCount()) return;
  Qt::Alignment a = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  a |= Qt::AlignVCenter;
  t->headerItem()->setTextAlignment(column, a);
  for (int i = 0; i < t->topLevelItemCount(); i++) t->topLevelItem(i)->setTextAlignment(column, a);
}
