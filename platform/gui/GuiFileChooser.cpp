// The file chooser gadget: the toolkit's own (non-native) open-file dialog
// laid into a window of ours, so that the program can put its own gadgets
// beside it and follow the user's selection as it changes; and the track
// bar's mouse buttons, which such panels need to tell a drag from a move
// the program makes itself.
#include "GuiInternal.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

using namespace guiint;

namespace {

// Null both for an unknown number and for a gadget of another kind, so callers need only one test.
QFileDialog* chooserOf(int gadget) { return qobject_cast<QFileDialog*>(gadgetWidget(gadget)); }

// The view the user sees (list or details); both share one selection model.
QAbstractItemView* visibleView(QFileDialog* d) {
  // isVisible also asks for the windows around the view to be shown, so a chooser that is not on
  // screen has no visible view.
  for (QAbstractItemView* v : d->findChildren<QAbstractItemView*>())
    if ((v->objectName() == "listView" || v->objectName() == "treeView") && v->isVisible()) return v;
  return nullptr;
}

// The layer's filter text as the dialog's list of name filters.
QStringList nameFilters(const std::string& filter) {
  const std::string joined = guiFilterToNameFilters(filter);
  // Splitting an empty string would give one empty filter instead of none, so that case is kept
  // apart.
  return joined.empty() ? QStringList() : qs(joined).split(";;");
}

// Reports the left button's presses and releases on a slider as gadget events. It only listens:
// the slider still gets the events and moves as usual.
class TrackBarButtons : public QObject {
public:
  TrackBarButtons(QObject* parent, int gadget) : QObject(parent), gadget_(gadget) {}

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        queueGadgetEvent(gadget_, e->type() == QEvent::MouseButtonPress ? GUI_TYPE_LEFT_BUTTON_DOWN
                                                                        : GUI_TYPE_LEFT_BUTTON_UP);
    }
    // The base class answers false, which lets the event go on to the slider.
    return QObject::eventFilter(o, e);
  }

private:
  int gadget_;
};

}  // namespace

bool guiCreateFileChooser(int gadget, int x, int y, int w, int h, const std::string& folder,
                          const std::string& filter, int firstFilter, bool multiSelect) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* d = new QFileDialog(parent, Qt::Widget);
  // QDialog's constructor turns flags without a window type into Qt::Dialog; setting them again
  // makes the dialog a plain child that sits inside its parent.
  d->setWindowFlags(Qt::Widget);
  // The code below and the other chooser functions find the dialog's views, buttons and name field
  // by object name; those exist only in Qt's own dialog.
  d->setOption(QFileDialog::DontUseNativeDialog, true);
  d->setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  d->setSizeGripEnabled(false);
  const QStringList filters = nameFilters(filter);
  d->setNameFilters(filters);
  // firstFilter counts from 0: with two filters, 1 picks the second, while 2 or -1 leaves the
  // dialog's own choice.
  if (firstFilter >= 0 && firstFilter < filters.size()) d->selectNameFilter(filters[firstFilter]);
  d->setDirectory(requesterStart(folder));
  // The handlers below capture the returned number n, not the gadget argument, which may be
  // GUI_ANY.
  const int n = registerGadget(gadget, d, KIND_FILECHOOSER, x, y, w, h);
  if (!n) return false;
  // Every change of the selection, and of the folder shown, is one change event.
  if (QAbstractItemView* v = d->findChild<QAbstractItemView*>("listView"); v && v->selectionModel()) {
    QObject::connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, d,
                     [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
    // The current item counts as well as the selection, because guiFileChooserSelection puts the
    // current file first.
    QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, d,
                     [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  }
  QObject::connect(d, &QFileDialog::directoryEntered, d, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  // Both ways of closing end here. The path is noted before the event is queued; of several chosen
  // files only the first is noted.
  QObject::connect(d, &QDialog::finished, d, [n, d](int result) {
    if (result == QDialog::Accepted && !d->selectedFiles().isEmpty()) noteChosenPath(d->selectedFiles().first());
    queueGadgetEvent(n, result == QDialog::Accepted ? GUI_TYPE_FILES_CHOSEN : GUI_TYPE_FILES_CANCELLED);
  });
  return true;
}

std::string guiFileChooserFolder(int gadget) {
  QFileDialog* d = chooserOf(gadget);
  if (!d) return {};
  std::string s = ss(d->directory().absolutePath());
  // The folder always ends in one slash, so a name can be appended directly: "/home/a" becomes
  // "/home/a/", while the root "/" stays as it is.
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::vector<std::string> guiFileChooserSelection(int gadget) {
  std::vector<std::string> out;
  QFileDialog* d = chooserOf(gadget);
  // The list view serves even while the details view is showing, as the two share their selection
  // model.
  QAbstractItemView* v = d ? d->findChild<QAbstractItemView*>("listView") : nullptr;
  if (!v || !v->selectionModel()) return out;
  QItemSelectionModel* sel = v->selectionModel();
  // In the details view the current cell may be in another column. Names are in column 0, and the
  // comparison with the rows below works only between cells of the same column.
  const QModelIndex current = sel->currentIndex().siblingAtColumn(0);
  auto isFile = [](const QModelIndex& i) {
    const auto* fs = qobject_cast<const QFileSystemModel*>(i.model());
    // For a model that is not a QFileSystemModel, an entry that can have children counts as a
    // folder.
    return fs ? !fs->isDir(i) : !i.model()->hasChildren(i);
  };
  auto nameOf = [](const QModelIndex& i) { return ss(i.data(Qt::DisplayRole).toString()); };
  // The current file leads, provided it is still selected: with rows 2, 5 and 7 selected and 5
  // current, the result is 5, 2, 7. Folders are left out.
  if (current.isValid() && sel->isSelected(current) && isFile(current)) out.push_back(nameOf(current));
  QModelIndexList rows = sel->selectedRows(0);
  // selectedRows promises no order, so the rows are put in the order of the view.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& i : rows)
    if (i != current && isFile(i)) out.push_back(nameOf(i));
  return out;
}

std::vector<std::string> guiFileChooserResult(int gadget) {
  std::vector<std::string> out;
  // These are the dialog's own full paths, which also take in a name typed into its field;
  // guiFileChooserSelection reads bare names from the view instead.
  if (QFileDialog* d = chooserOf(gadget))
    for (const QString& f : d->selectedFiles()) out.push_back(ss(f));
  return out;
}

bool guiInjectFileChooserClick(int gadget, const std::string& name, int modifiers) {
  QFileDialog* d = chooserOf(gadget);
  QAbstractItemView* v = d ? visibleView(d) : nullptr;
  if (!v || !v->model()) return false;
  // The rows of the folder shown hang below the view's root index, not at the top of the model.
  const QModelIndex root = v->rootIndex();
  for (int r = 0; r < v->model()->rowCount(root); ++r) {
    const QModelIndex i = v->model()->index(r, 0, root);
    if (i.data(Qt::DisplayRole).toString() != qs(name)) continue;
    // Scrolling comes first: the rectangle of a row out of sight would lie outside the viewport,
    // and the click would miss it.
    v->scrollTo(i);
    const QPoint at = v->visualRect(i).center();
    Qt::KeyboardModifiers m;
    if (modifiers & GUI_MOD_SHIFT) m |= Qt::ShiftModifier;
    if (modifiers & GUI_MOD_CTRL) m |= Qt::ControlModifier;
    // Item views take their mouse input on the viewport, and visualRect is given in its
    // coordinates.
    QWidget* target = v->viewport();
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, m);
    // On release the left button is already up, so it is named as the cause but missing from the
    // buttons held.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, m);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return true;
  }
  return false;
}

bool guiInjectFileChooserButton(int gadget, bool accept) {
  QFileDialog* d = chooserOf(gadget);
  auto* box = d ? d->findChild<QDialogButtonBox*>("buttonBox") : nullptr;
  QPushButton* b = box ? box->button(accept ? QDialogButtonBox::Open : QDialogButtonBox::Cancel) : nullptr;
  // A disabled button is reported as false rather than clicked without effect.
  if (!b || !b->isEnabled()) return false;
  const QPoint at = b->rect().center();
  const QPointF global = b->mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(b, &press);
  // The release is what triggers the button, so the dialog's finished handler can run within this
  // call.
  QApplication::sendEvent(b, &release);
  return true;
}

bool guiInjectFileChooserTyping(int gadget, const std::string& text) {
  QFileDialog* d = chooserOf(gadget);
  auto* edit = d ? d->findChild<QLineEdit*>("fileNameEdit") : nullptr;
  if (!edit) return false;
  edit->setFocus();
  // With everything selected, insert replaces the old text instead of adding to it. Nothing is
  // accepted yet; that takes guiInjectFileChooserButton.
  edit->selectAll();
  edit->insert(qs(text));
  return true;
}

void guiTrackBarReportsButtons(int gadget, int tickInterval) {
  auto* s = qobject_cast<QSlider*>(gadgetWidget(gadget));
  if (!s) return;
  // An interval of 0 or less leaves the slider's tick marks as they are; the buttons are reported
  // either way.
  if (tickInterval > 0) {
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(tickInterval);
  }
  // The slider is the filter's parent and so deletes it.
  s->installEventFilter(new TrackBarButtons(s, gadget));
}
