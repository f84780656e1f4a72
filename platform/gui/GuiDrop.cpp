// Files dragged from the desktop or a file manager onto a gadget: the drag's
// states for the program's callback and the drop as an event record.
#include "GuiInternal.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>

using namespace guiint;

namespace {

// The paths of the local files the drag carries, one a line; empty when it
// carries none.
std::string localFiles(const QMimeData* m) {
  std::string sFiles;
  if (!m || !m->hasUrls()) return sFiles;
  for (const QUrl& u : m->urls()) {
    // Web addresses and the like are skipped rather than refusing the whole drag: a drag of /a/x,
    // an http link and /a/z gives "/a/x\n/a/z".
    if (!u.isLocalFile()) continue;
    if (!sFiles.empty()) sFiles += '\n';
    sFiles += ss(u.toLocalFile());
  }
  return sFiles;
}

// A scroll view (a tree, a list) gets its drags on its viewport.
QWidget* dropWidget(QWidget* w) {
  if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) return a->viewport();
  return w;
}

// Watches one gadget's drop widget; takes every drag event so that the
// widget's own handling (an item view's drag and drop) stays out.
class DropFilter : public QObject {
public:
  // guiEnableGadgetDrop passes the watched widget as parent, so the filter goes when that widget
  // does.
  DropFilter(int gadget, tyGuiDropCallback cb, QObject* parent)
      : QObject(parent), gadget_(gadget), callback_(std::move(cb)) {}

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (localFiles(d->mimeData()).empty()) {
          // A drag without local files is refused, yet true is returned: the widget must not get
          // the chance to accept it itself, and the callback hears nothing of it.
          d->ignore();
          return true;
        }
        // Forcing a copy keeps the drag's source from treating the drop as a move and removing its
        // originals.
        d->setDropAction(Qt::CopyAction);
        d->accept();
        const QPoint p = d->position().toPoint();
        notify(e->type() == QEvent::DragEnter ? GUI_DROP_ENTER : GUI_DROP_MOVE, p.x(), p.y());
        return true;
      }
      case QEvent::DragLeave:
        // A leave event carries no position, hence the zeros.
        notify(GUI_DROP_LEAVE, 0, 0);
        return true;
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        const std::string sFiles = localFiles(d->mimeData());
        if (sFiles.empty()) {
          d->ignore();
          return true;
        }
        d->setDropAction(Qt::CopyAction);
        d->accept();
        const QPoint p = d->position().toPoint();
        // The callback hears of the drop before the event record is queued.
        notify(GUI_DROP_DROP, p.x(), p.y());
        tyGuiEvent ev;
        ev.kind = GUI_EVENT_GADGET_DROP;
        ev.gadget = gadget_;
        const GadgetRec* r = gadgetRec(gadget_);
        // The window is looked up at the time of the drop; -1 stands for a gadget without a live
        // record.
        ev.window = r ? r->window : -1;
        ev.text = sFiles;
        ev.x = p.x();
        ev.y = p.y();
        queueEvent(ev);
        return true;
      }
      default:
        return false;
    }
  }

private:
  void notify(int state, int x, int y) {
    // The callback is optional: without one, a drop still arrives as a queued event, while enter,
    // move and leave go unreported.
    if (callback_) callback_(gadget_, state, x, y);
  }
  int gadget_;
  tyGuiDropCallback callback_;
};

constexpr const char* kFilterName = "jixDropFilter";

// The search relies on the object name, since DropFilter has no meta-object of its own, and on the
// filter being a direct child of the watched widget.
DropFilter* filterOf(QWidget* w) { return w ? w->findChild<DropFilter*>(kFilterName, Qt::FindDirectChildrenOnly) : nullptr; }

}  // namespace

bool guiEnableGadgetDrop(int gadget, tyGuiDropCallback callback) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return false;
  // Enabling again replaces the earlier filter and its callback. This has to come before the
  // setAcceptDrops calls, because disabling clears both flags.
  guiDisableGadgetDrop(gadget);
  QWidget* target = dropWidget(w);
  w->setAcceptDrops(true);
  target->setAcceptDrops(true);
  auto* f = new DropFilter(gadget, std::move(callback), target);
  f->setObjectName(kFilterName);
  target->installEventFilter(f);
  return true;
}

void guiDisableGadgetDrop(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return;
  QWidget* target = dropWidget(w);
  if (DropFilter* f = filterOf(target)) {
    target->removeEventFilter(f);
    delete f;
  }
  w->setAcceptDrops(false);
  target->setAcceptDrops(false);
}

void guiInjectFileDrag(int gadget, const std::vector<std::string>& files, int x, int y, bool bDrop) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return;
  QWidget* target = dropWidget(w);
  // The events below only borrow this data, so it has to outlive them; sendEvent returns once each
  // has been handled.
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const std::string& f : files) urls.push_back(QUrl::fromLocalFile(qs(f)));
  mime->setUrls(urls);
  // The caller's x and y count from the gadget's corner, the events' from the viewport's: with a
  // frame of 1 pixel, (10, 10) becomes (9, 9).
  const QPoint at = target->mapFrom(w, QPoint(x, y));
  QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // A refused enter ends the drag, as it does on a desktop: an empty file list stops here, with no
  // move, drop or leave.
  if (!enter.isAccepted()) return;
  QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (bDrop) {
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  } else {
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
  }
}
