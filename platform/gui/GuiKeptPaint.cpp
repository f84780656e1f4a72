// The panels' own widgets (labels, fields, combo boxes, buttons) painted from
// the pictures kept of their last paints. An editor shows a panel again at
// every edit and the toolkit paints each of its widgets from scratch, though
// nearly all look as they did; a paint is a function of what the widget's
// look holds and of the pixels beneath it (which its parent and earlier
// siblings painted), so where both are as they were, the pixels it leaves
// are those it left then, and they are copied back instead.
#include "GuiKeptPaint.h"

#include "GuiInternal.h"

#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QStyleOption>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>

#include <array>
#include <cstring>
#include <unordered_map>

namespace guiint {

namespace {

// A paint of a widget: its look, the pixels beneath it before, and the
// pixels it left.
struct tyPaintKept {
  tyWidgetPaintLook look;
  QImage beneath, painted;
};

// What is kept of a widget's last two paints, the later first: an edit and
// its Undo show a panel's widgets in one state and the other in turn.
struct tyKeptPaint {
  std::array<tyPaintKept, 2> paints;
};

// Kept for the widgets painted lately, a few windows' worth, and within a
// budget of memory (each holds up to four pictures of its size).
constexpr size_t kKeptWidgets = 1024;
constexpr qint64 kKeptBytes = kKeptWidgetPaintBytes;
tyKeptLooks<const QWidget*, tyKeptPaint, std::hash<const QWidget*>> gKept;
bool gbKept = true;
qint64 gnFromKept = 0;

qint64 bytesOf(const tyKeptPaint& k) {
  qint64 n = 0;
  for (const tyPaintKept& p : k.paints) n += p.beneath.sizeInBytes() + p.painted.sizeInBytes();
  return n;
}

bool onMainThread() { return qApp && QThread::currentThread() == qApp->thread(); }

void addRect(tyWidgetPaintLook& look, const QRect& r) {
  for (const int v : {r.x(), r.y(), r.width(), r.height()}) look.add(v);
}

void addMargins(tyWidgetPaintLook& look, const QMargins& m) {
  for (const int v : {m.left(), m.top(), m.right(), m.bottom()}) look.add(v);
}

// What every widget's paint reads through its style option and its own
// values: false where another style (one that may animate), a style sheet,
// a graphics effect or a child widget shown over it takes part.
bool widgetLook(const QWidget* w, tyWidgetPaintLook& look) {
  if (w->graphicsEffect() || w->style() != QApplication::style() || !drawsWidgetsStill(w->style()) ||
      !qApp->styleSheet().isEmpty())
    return false;
  for (const QObject* c : w->children())
    if (c->isWidgetType() && !static_cast<const QWidget*>(c)->isWindow() && static_cast<const QWidget*>(c)->isVisible())
      return false;
  look.style = w->style();
  look.size = w->size();
  look.nPalette = w->palette().cacheKey();
  look.font = w->font();
  look.add(w->isEnabled());
  look.add(w->isActiveWindow());
  look.add(w->hasFocus());
  look.add(w->underMouse());
  look.add(w->testAttribute(Qt::WA_Hover));
  look.add(w->window()->testAttribute(Qt::WA_KeyboardFocusChange));
  look.add(w->layoutDirection());
  look.add(w->autoFillBackground());
  look.add(w->backgroundRole());
  look.add(w->foregroundRole());
  addMargins(look, w->contentsMargins());
  return true;
}

// The event asks for the whole widget.
bool wholeWidget(const QPaintEvent* e, const QWidget* w) {
  const QRegion& rgn = e->region();
  if (rgn.rectCount() == 1) return rgn.boundingRect().contains(w->rect());
  return QRegion(w->rect()).subtracted(rgn).isEmpty();
}

// The picture the widget is painted into, and the widget's rectangle in it:
// its window's picture on the screen, at its own scale, lying wholly in it;
// false for anything else (a printer, a pixmap or picture of a grab, a
// painter shared from a render, a scaled screen).
bool paintedInto(const QWidget* w, QPaintDevice* device, QPoint offset, QImage*& image, QRect& r) {
  QBackingStore* store = w->window()->backingStore();
  if (!device || device->devType() != QInternal::Image || !store || device != store->paintDevice()) return false;
  image = static_cast<QImage*>(device);
  if (image->devicePixelRatio() != 1.0 || image->depth() != 32) return false;
  // The widget's painter is moved by the offset's opposite.
  r = w->rect().translated(-offset);
  return image->rect().contains(r);
}

// The image's pixels in r are those of the picture, to the bit.
bool samePixels(const QImage& image, const QRect& r, const QImage& picture) {
  if (picture.size() != r.size() || picture.format() != image.format()) return false;
  const size_t nBytes = size_t(r.width()) * 4;
  for (int y = 0; y < r.height(); y++)
    if (std::memcmp(image.constScanLine(r.y() + y) + size_t(r.x()) * 4, picture.constScanLine(y), nBytes) != 0)
      return false;
  return true;
}

// The picture copied into the image at r, row by row where the image holds
// its pixels alone (as a window's picture does); through a painter where
// they are shared with a copy, which must keep its own.
void copyInto(QImage& image, const QRect& r, const QImage& picture) {
  if (!image.isDetached()) {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(r.topLeft(), picture);
    return;
  }
  uchar* bits = image.bits();
  const qsizetype nLine = image.bytesPerLine();
  const size_t nBytes = size_t(r.width()) * 4;
  for (int y = 0; y < r.height(); y++)
    std::memcpy(bits + (r.y() + y) * nLine + size_t(r.x()) * 4, picture.constScanLine(y), nBytes);
}

}  // namespace

bool labelPaintLook(const QLabel* l, tyWidgetPaintLook& look) {
  if (!widgetLook(l, look)) return false;
  if (!l->pixmap().isNull() || l->movie() || !l->picture().isNull()) return false;
  const Qt::TextFormat format = l->textFormat();
  look.sText = l->text();
  if (format == Qt::RichText || format == Qt::MarkdownText ||
      (format == Qt::AutoText && Qt::mightBeRichText(look.sText)))
    return false;
  if (l->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
    return false;
  look.add(int(l->alignment()));
  look.add(l->wordWrap());
  look.add(l->indent());
  look.add(l->margin());
  look.add(format);
  look.add(l->buddy() != nullptr);
  look.add(l->frameStyle());
  look.add(l->lineWidth());
  look.add(l->midLineWidth());
  addRect(look, l->frameRect());
  return look.kept();
}

bool lineEditPaintLook(const QLineEdit* e, const QRect& cursor, tyWidgetPaintLook& look) {
  // A focused field shows its cursor, blinking.
  if (e->hasFocus() || e->window()->focusWidget() == e || !widgetLook(e, look)) return false;
  look.sText = e->displayText();
  look.sText2 = e->placeholderText();
  look.add(e->cursorPosition());
  look.add(e->selectionStart());
  look.add(e->selectionLength());
  look.add(int(e->alignment()));
  look.add(e->hasFrame());
  look.add(e->isReadOnly());
  look.add(e->echoMode());
  look.add(e->cursorMoveStyle());
  addMargins(look, e->textMargins());
  // Where the cursor lies tells how far a text wider than the field is
  // scrolled, which the field keeps from one paint to the next.
  addRect(look, cursor);
  return look.kept();
}

bool comboPaintLook(const QComboBox* c, const QStyleOptionComboBox& o, tyWidgetPaintLook& look) {
  if (c->isEditable() || (o.state & QStyle::State_On) || !widgetLook(c, look)) return false;
  look.sText = o.currentText;
  look.sText2 = c->placeholderText();
  look.nIcon = o.currentIcon.cacheKey();
  look.add(int(o.state));
  look.add(o.direction);
  look.add(int(o.subControls));
  look.add(int(o.activeSubControls));
  look.add(o.frame);
  look.add(o.iconSize.width());
  look.add(o.iconSize.height());
  look.add(c->currentIndex());
  addRect(look, o.rect);
  return look.kept();
}

// What a button's paint reads of its style option: its text, icon, state,
// direction, features and rectangle.
template <class Option>
bool buttonLook(const QWidget* b, const Option& o, tyWidgetPaintLook& look) {
  if (!widgetLook(b, look)) return false;
  look.sText = o.text;
  look.nIcon = o.icon.cacheKey();
  look.add(int(o.state));
  look.add(o.direction);
  look.add(int(o.features));
  look.add(o.iconSize.width());
  look.add(o.iconSize.height());
  addRect(look, o.rect);
  return true;
}

bool buttonPaintLook(const QPushButton* b, const QStyleOptionButton& o, tyWidgetPaintLook& look) {
  return buttonLook(b, o, look) && look.kept();
}

bool toolButtonPaintLook(const QToolButton* b, const QStyleOptionToolButton& o, tyWidgetPaintLook& look) {
  if (!buttonLook(b, o, look)) return false;
  look.add(int(o.subControls));
  look.add(int(o.activeSubControls));
  look.add(o.arrowType);
  look.add(o.toolButtonStyle);
  look.add(o.pos.x());
  look.add(o.pos.y());
  return look.kept();
}

bool paintKeptOr(QWidget* w, const QPaintEvent* e, QPaintDevice* device, QPoint offset,
                 const tyWidgetPaintLook& look, const std::function<void()>& paint) {
  QImage* image = nullptr;
  QRect r;
  if (!gbKept || !onMainThread() || !wholeWidget(e, w) || !paintedInto(w, device, offset, image, r)) {
    paint();
    return false;
  }
  const auto at = gKept.m.find(w);
  if (at != gKept.m.end())
    for (const tyPaintKept& kept : at->second.paints)
      if (!kept.painted.isNull() && kept.look == look && samePixels(*image, r, kept.beneath)) {
        copyInto(*image, r, kept.painted);
        gnFromKept++;
        return true;
      }
  // The later paint kept stays, as the earlier.
  const tyPaintKept earlier = at != gKept.m.end() ? at->second.paints[0] : tyPaintKept();
  QImage beneath = image->copy(r);
  // The toolkit paints into the same picture within this one paint event.
  paint();
  gKept.forget(w, bytesOf);
  gKept.keptOrMade(
      w, kKeptWidgets, kKeptBytes,
      [&] { return tyKeptPaint{{tyPaintKept{look, std::move(beneath), image->copy(r)}, earlier}}; },
      bytesOf);
  return false;
}

void forgetKeptPaint(const QWidget* w) { gKept.forget(w, bytesOf); }

void forgetKeptPaints() { gKept.clear(); }

void setWidgetPaintsKept(bool bKept) {
  gbKept = bKept;
  if (!bKept) gKept.clear();
}

size_t keptWidgetPaints() { return gKept.m.size(); }

qint64 keptWidgetPaintBytes() { return gKept.nBytes; }

qint64 widgetPaintsFromKept() { return gnFromKept; }

}  // namespace guiint
