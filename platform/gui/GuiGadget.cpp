// The gadget registry and the operations every kind shares.
#include "GuiInternal.h"

#include <QFrame>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSplitter>
#include <QThread>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QLineEdit>

#include <atomic>
#include <utility>

#include "platform/sys/Sys.h"

using namespace guiint;

namespace {

// Numbers handed out for GUI_ANY lie far above any the program chooses.
int gNextFreeGadget = 1000000;

// The last guiCaptionSerial handed out: every gadget made or changed takes
// the next one, so that no number is given twice.
uint64_t gLastCaptionSerial = 0;
uint64_t gGadgetSetSerial = 1;  // guiGadgetSetSerial

}  // namespace

namespace guiint {

int registerGadget(int gadget, QWidget* w, int kind, int x, int y, int width, int height) {
  if (gadget == GUI_ANY) {
    while (gGadgets.count(gNextFreeGadget)) ++gNextFreeGadget;
    gadget = gNextFreeGadget++;
  } else if (gGadgets.count(gadget)) {
    guiFreeGadget(gadget);
  }
  GadgetRec rec;
  rec.widget = w;
  rec.window = currentWindow();
  rec.kind = kind;
  rec.captionSerial = ++gLastCaptionSerial;
  addGadgetRec(gadget, rec);
  w->setProperty("jixGadget", gadget);
  // A combo box's choices change through its model, whichever call or
  // input changes them: every change of the model is seen.
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    QAbstractItemModel* m = c->model();
    const auto changed = [gadget] { noteCaptionChange(gadget); };
    QObject::connect(m, &QAbstractItemModel::rowsInserted, c, changed);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, c, changed);
    QObject::connect(m, &QAbstractItemModel::rowsMoved, c, changed);
    QObject::connect(m, &QAbstractItemModel::dataChanged, c, changed);
    QObject::connect(m, &QAbstractItemModel::modelReset, c, changed);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, c, changed);
  }
  w->setGeometry(x, y, width, height);
  w->show();
  return gadget;
}

namespace {
// The records of gadget numbers below kIndexed by number (a map's nodes stay
// where they are until erased); higher numbers are found in the map.
// Never destroyed: windows may still be closed while the program's statics
// go at exit.
constexpr int kIndexed = 1 << 18;
std::vector<GadgetRec*>& gGadgetIndex = *new std::vector<GadgetRec*>;

// The record of a gadget number, nullptr for none, whether or not its widget
// still stands.
GadgetRec* recordOf(int gadget) {
  if (gadget >= 0 && gadget < kIndexed) return gadget < (int)gGadgetIndex.size() ? gGadgetIndex[(size_t)gadget] : nullptr;
  auto it = gGadgets.find(gadget);
  return it != gGadgets.end() ? &it->second : nullptr;
}
}  // namespace

void addGadgetRec(int gadget, const GadgetRec& rec) {
  ++gGadgetSetSerial;
  GadgetRec& r = gGadgets[gadget];
  r = rec;
  if (gadget < 0 || gadget >= kIndexed) return;
  if (gadget >= (int)gGadgetIndex.size()) gGadgetIndex.resize((size_t)gadget + 1, nullptr);
  gGadgetIndex[(size_t)gadget] = &r;
}

void noteCaptionChange(int gadget) {
  if (GadgetRec* r = recordOf(gadget)) r->captionSerial = ++gLastCaptionSerial;
}

std::map<int, GadgetRec>::iterator eraseGadgetRec(std::map<int, GadgetRec>::iterator it) {
  ++gGadgetSetSerial;
  if (it->first >= 0 && it->first < (int)gGadgetIndex.size()) gGadgetIndex[(size_t)it->first] = nullptr;
  return gGadgets.erase(it);
}

const GadgetRec* gadgetRec(int gadget) {
  const GadgetRec* r = recordOf(gadget);
  return r && r->widget ? r : nullptr;
}

QWidget* gadgetWidget(int gadget) {
  const GadgetRec* r = gadgetRec(gadget);
  return r ? r->widget.data() : nullptr;
}

int gadgetOfWidget(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property("jixGadget");
    if (v.isValid()) {
      int n = v.toInt();
      if (gadgetRec(n) && gadgetRec(n)->widget == w) return n;
    }
    if (w->isWindow()) break;
  }
  return -1;
}

}  // namespace guiint

bool guiIsGadget(int gadget) { return gadgetRec(gadget) != nullptr; }

namespace {
// Set by the layer's own procedure: the message goes on to the control.
bool gbPassedToControl = false;
int64_t passToControl(int, int, int64_t, int64_t) {
  gbPassedToControl = true;
  return 0;
}
}  // namespace

tyGuiMessageProc guiSetGadgetProc(int gadget, tyGuiMessageProc proc) {
  GadgetRec* r = recordOf(gadget);
  if (!r || !r->widget) return nullptr;
  const tyGuiMessageProc prev = r->proc ? r->proc : passToControl;
  r->proc = proc == passToControl ? nullptr : proc;
  return prev;
}

namespace guiint {

bool messageKeptFromControl(QWidget* w, int nMessage) {
  if (const int n = gadgetOfWidget(w); n >= 0) {
    const GadgetRec* r = gadgetRec(n);
    if (!r || !r->proc) return false;
    gbPassedToControl = false;
    r->proc(n, nMessage, 0, 0);
    return !std::exchange(gbPassedToControl, false);
  }
  // No gadget under the press: the window's own inner area.
  for (const auto& [nWindow, rec] : gWindows)
    if (rec.proc && rec.top && (w == rec.top || w == rec.content))
      return rec.proc(nWindow, nMessage, 0, 0) != GUI_PROCESS_DEFAULT;
  return false;
}

}  // namespace guiint

uint64_t guiGadgetSetSerial() { return gGadgetSetSerial; }

uint64_t guiCaptionSerial(int gadget) {
  const GadgetRec* r = gadgetRec(gadget);
  return r ? r->captionSerial : 0;
}

void guiFreeGadget(int gadget) {
  auto it = gGadgets.find(gadget);
  if (it == gGadgets.end()) return;
  QPointer<QWidget> w = it->second.widget;
  std::vector<int> freed{gadget};
  eraseGadgetRec(it);
  if (w) {
    // A container frees its children: drop their records with it.
    for (auto g = gGadgets.begin(); g != gGadgets.end();) {
      if (g->second.widget && !w->isAncestorOf(g->second.widget)) {
        ++g;
        continue;
      }
      freed.push_back(g->first);
      g = eraseGadgetRec(g);
    }
    delete w.data();
  }
  dropQueuedEvents(-1, freed);
}

int guiGadgetWindow(int gadget) {
  const GadgetRec* r = gadgetRec(gadget);
  return r ? r->window : -1;
}

void guiResizeGadget(int gadget, int x, int y, int w, int h) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  QRect r = g->geometry();
  g->setGeometry(x == GUI_KEEP ? r.x() : x, y == GUI_KEEP ? r.y() : y,
                 w == GUI_KEEP ? r.width() : w, h == GUI_KEEP ? r.height() : h);
  canvasFollowSize(g);
  // A splitter lays its panes out at once, also while it is hidden (when Qt
  // would wait until it is shown): the sizes of its panes are read next.
  if (auto* s = qobject_cast<QSplitter*>(g)) s->refresh();
}

int guiGadgetX(int gadget) { QWidget* g = gadgetWidget(gadget); return g ? g->x() : 0; }
int guiGadgetY(int gadget) { QWidget* g = gadgetWidget(gadget); return g ? g->y() : 0; }
int guiGadgetWidth(int gadget) { QWidget* g = gadgetWidget(gadget); return g ? g->width() : 0; }
int guiGadgetHeight(int gadget) { QWidget* g = gadgetWidget(gadget); return g ? g->height() : 0; }

void guiHideGadget(int gadget, bool hide) {
  if (QWidget* g = gadgetWidget(gadget)) g->setVisible(!hide);
}

bool guiGadgetHidden(int gadget) {
  QWidget* g = gadgetWidget(gadget);
  return !g || g->isHidden();
}

void guiDisableGadget(int gadget, bool disable) {
  if (QWidget* g = gadgetWidget(gadget)) g->setEnabled(!disable);
}

bool guiGadgetDisabled(int gadget) {
  QWidget* g = gadgetWidget(gadget);
  return g && !g->isEnabled();
}

void guiMakeGadgetBorderless(int gadget) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  if (auto* f = qobject_cast<QFrame*>(g)) f->setFrameShape(QFrame::NoFrame);
  else if (auto* e = qobject_cast<QLineEdit*>(g)) e->setFrame(false);
  g->raise();
}

void guiRaiseGadget(int gadget) {
  if (QWidget* g = gadgetWidget(gadget)) g->raise();
}

int guiSetTabOrder(int first, int second) {
  QWidget* a = gadgetWidget(first);
  QWidget* b = gadgetWidget(second);
  if (!b || b->focusPolicy() == Qt::NoFocus) return first;
  if (a && a->focusPolicy() != Qt::NoFocus) QWidget::setTabOrder(a, b);
  return second;
}

int guiScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int guiEdgeWidth() { return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth); }

int guiGadgetFrameWidth(int gadget) {
  auto* f = qobject_cast<QFrame*>(gadgetWidget(gadget));
  return f ? f->frameWidth() : 0;
}

bool guiGadgetHasVerticalScrollBar(int gadget) {
  auto* a = qobject_cast<QAbstractScrollArea*>(gadgetWidget(gadget));
  if (!a || !a->verticalScrollBar()) return false;
  if (!a->isVisible()) return false;  // not on screen: no size of its own to tell by yet
  // Rows just added are laid out, and the bar shown for them, only in a later
  // pass of the event loop: a list filled and then fitted would be fitted as
  // if without its bar. Its rows are laid out now, and its range tells.
  if (auto* v = qobject_cast<QAbstractItemView*>(a)) v->doItemsLayout();
  switch (a->verticalScrollBarPolicy()) {
    case Qt::ScrollBarAlwaysOff: return false;
    case Qt::ScrollBarAlwaysOn: return true;
    default: return a->verticalScrollBar()->maximum() > a->verticalScrollBar()->minimum();
  }
}

int guiComboTextWidth(int gadget) {
  auto* c = qobject_cast<QComboBox*>(gadgetWidget(gadget));
  if (!c) return 0;
  const QFontMetrics fm(c->font());
  int widest = 0;
  for (int i = 0; i < c->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
  return widest;
}

namespace {

// The desktop's opener tells by its exit code whether it found a program
// for the address (xdg-open: 0 shown, else not); it may also run that
// program until it ends, so its answer comes when it does. Without
// xdg-open the toolkit looks for a browser itself.
bool openOnDesktop(const QUrl& url, std::function<void()> notShown) {
  std::string sError;
  const auto onExit = [notShown](int code) {
    if (code != 0 && notShown) notShown();
  };
  if (sysRunProgram("xdg-open", {url.toString(QUrl::FullyEncoded).toStdString()}, "", &sError, onExit)) return true;
  return QDesktopServices::openUrl(url);
}

}  // namespace

bool guiOpenURL(const std::string& address, std::function<void()> notShown) {
  // Only web addresses: the opener would also run local files or other schemes.
  const QUrl url(qs(address), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (url.scheme() != "http" && url.scheme() != "https") return false;
  return openOnDesktop(url, std::move(notShown));
}

bool guiOpenHelp(const std::string& helpFile, std::function<void()> notShown) {
  const QFileInfo file(qs(helpFile));
  if (!file.isFile() || file.suffix().compare("html", Qt::CaseInsensitive) != 0) return false;
  return openOnDesktop(QUrl::fromLocalFile(file.absoluteFilePath()), std::move(notShown));
}

namespace {
std::atomic<int> gAllWindowsCursor{GUI_CURSOR_ARROW};
}  // namespace

void guiSetAllWindowsCursor(int cursor) {
  QCursor c;
  if (cursor != GUI_CURSOR_ARROW && !cursorOf(cursor, c)) cursor = GUI_CURSOR_ARROW;
  gAllWindowsCursor = cursor;
  // Main-thread work: any thread may ask, the change follows at once there.
  QMetaObject::invokeMethod(qApp, [cursor] {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    // The arrow: every window shows its own cursors again.
    QCursor c;
    if (cursor != GUI_CURSOR_ARROW && cursorOf(cursor, c)) QGuiApplication::setOverrideCursor(c);
  }, QThread::currentThread() == qApp->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

int guiAllWindowsCursor() { return gAllWindowsCursor; }

bool guiPrimaryButtonDown() {
  // Qt reports buttons as the user set them up: the primary one is "left".
  return QGuiApplication::mouseButtons() & Qt::LeftButton;
}
