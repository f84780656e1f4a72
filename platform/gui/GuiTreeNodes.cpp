// How a tree's nodes are drawn. A tree is drawn again whole at every node put
// in or taken out above the nodes shown, and most of the cost of drawing a
// node is laying its text out: the style shapes the text once to place it,
// once to see whether it must be cut short and once more to draw it. The
// nodes are drawn here as the style draws an item, their texts kept laid out
// as the style lays them out and drawn where the style draws them: the style
// draws each node without its text (its background, selection and icon do
// not depend on the text), the text is drawn after it with the pen and clip
// the style gives it, and the focus frame over the text as the style draws
// it. A text the style would cut short, lay out on more than one line or
// draw in an editor is left to the style whole.
//
// Drawing a node's text and icon is still most of a tree's drawing, and a
// tree is drawn again whole each time nodes go in or out above the rows
// shown, which moves every row but draws the same nodes. Where nothing is
// drawn under a node but the one opaque colour its tree fills its rows'
// area with (no alternating row colours, no style sheet), a node is drawn
// once into a kept picture filled with that colour first, and the picture
// is copied where the node goes: the drawing lands on the same pixels there
// as on the picture, at a whole-pixel place, in the same pixel format.
#include "GuiInternal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>

#include <limits>
#include <memory>
#include <unordered_map>

namespace guiint {

namespace {

// What the place of an item's text and the laying out of it depend on: the
// item's size (the place moves with the item), its text and font, what it
// shows beside the text and how it aligns them, and the style and screen.
struct tyNodeLook {
  QString sText;
  QFont font;
  QSize size;
  int nFeatures = 0, nDecorationPosition = 0, nDecorationAlignment = 0, nDisplayAlignment = 0;
  int nDirection = 0, nElideMode = 0, nCheckState = 0, nDpiX = 0, nDpiY = 0;
  QSize decorationSize;
  bool bShowDecorationSelected = false;
  const QStyle* pStyle = nullptr;
  bool operator==(const tyNodeLook&) const = default;
};

struct tyNodeLookHash {
  size_t operator()(const tyNodeLook& k) const {
    size_t h = qHash(k.sText);
    for (const size_t v : {qHash(k.font), size_t(k.size.width()), size_t(k.size.height()), size_t(k.nFeatures),
                           size_t(k.nDisplayAlignment), size_t(k.decorationSize.width())})
      h = h * 31 + v;
    return h;
  }
};

// What a node's picture depends on: all the style reads of the node's
// option, the tree's background under it, the pixels it is drawn in and the
// painter's state the style may draw with.
struct tyNodePicture {
  QString sText;
  QFont font;
  QSize size;
  int nState = 0, nFeatures = 0, nDecorationPosition = 0, nDecorationAlignment = 0, nDisplayAlignment = 0;
  int nDirection = 0, nElideMode = 0, nCheckState = 0, nViewItemPosition = 0, nColorGroup = 0;
  QSize decorationSize;
  bool bShowDecorationSelected = false;
  qint64 nIcon = 0;
  QBrush itemBack;
  QPalette palette;
  QLocale locale;
  const QWidget* widget = nullptr;
  QColor back;
  int nFormat = 0, nHints = 0, nDpiX = 0, nDpiY = 0;
  QFont painterFont;
  QPen pen;
  QBrush brush;
  QPointF brushOrigin;  // from the node's top left corner
  QBrush background;
  int nBackgroundMode = 0, nPainterDirection = 0;
  const QStyle* pStyle = nullptr;

  tyNodePicture(const QStyleOptionViewItem& o, QColor b, QImage::Format f, const QPainter* p, const QStyle* s)
      : sText(o.text), font(o.font), size(o.rect.size()), nState(int(o.state)), nFeatures(int(o.features)),
        nDecorationPosition(int(o.decorationPosition)), nDecorationAlignment(int(o.decorationAlignment)),
        nDisplayAlignment(int(o.displayAlignment)), nDirection(int(o.direction)), nElideMode(int(o.textElideMode)),
        nCheckState(int(o.checkState)), nViewItemPosition(int(o.viewItemPosition)),
        nColorGroup(int(o.palette.currentColorGroup())), decorationSize(o.decorationSize),
        bShowDecorationSelected(o.showDecorationSelected), nIcon(o.icon.cacheKey()), itemBack(o.backgroundBrush),
        palette(o.palette), locale(o.locale), widget(o.widget), back(b), nFormat(int(f)), nHints(int(p->renderHints())),
        nDpiX(o.widget ? o.widget->logicalDpiX() : 0), nDpiY(o.widget ? o.widget->logicalDpiY() : 0),
        painterFont(p->font()), pen(p->pen()), brush(p->brush()),
        brushOrigin(p->brushOrigin() - QPointF(o.rect.topLeft())), background(p->background()),
        nBackgroundMode(int(p->backgroundMode())), nPainterDirection(int(p->layoutDirection())), pStyle(s) {}
  bool operator==(const tyNodePicture& k) const {
    return sText == k.sText && size == k.size && nState == k.nState && nFeatures == k.nFeatures &&
           nDecorationPosition == k.nDecorationPosition && nDecorationAlignment == k.nDecorationAlignment &&
           nDisplayAlignment == k.nDisplayAlignment && nDirection == k.nDirection && nElideMode == k.nElideMode &&
           nCheckState == k.nCheckState && nViewItemPosition == k.nViewItemPosition && nColorGroup == k.nColorGroup &&
           decorationSize == k.decorationSize && bShowDecorationSelected == k.bShowDecorationSelected &&
           nIcon == k.nIcon && widget == k.widget && back == k.back && nFormat == k.nFormat && nHints == k.nHints &&
           nDpiX == k.nDpiX && nDpiY == k.nDpiY &&
           brushOrigin == k.brushOrigin && nBackgroundMode == k.nBackgroundMode &&
           nPainterDirection == k.nPainterDirection && pStyle == k.pStyle && font == k.font &&
           itemBack == k.itemBack && pen == k.pen && brush == k.brush && background == k.background &&
           painterFont == k.painterFont && locale == k.locale && palette == k.palette;
  }
};

struct tyNodePictureHash {
  size_t operator()(const tyNodePicture& k) const {
    size_t h = qHash(k.sText);
    for (const size_t v : {size_t(k.size.width()), size_t(k.size.height()), size_t(k.nState), size_t(k.nIcon),
                           size_t(k.itemBack.color().rgba()), size_t(k.back.rgba())})
      h = h * 31 + v;
    return h;
  }
};

// A text laid out as the style lays it out, and where it is drawn from the
// item's top left corner; none where the style must draw the text itself.
struct tyLaidOutText {
  std::unique_ptr<QTextLayout> layout;
  QPointF offset;
};

class TreeNodeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QWidget* w = o.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    if (const QImage* picture = keptPicture(p, o, style)) {
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->drawImage(o.rect.topLeft(), *picture);
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      return;
    }
    drawNode(p, o, style);
  }

  size_t keptPictures() const { return pictures_.m.size(); }

private:
  void drawNode(QPainter* p, const QStyleOptionViewItem& o, QStyle* style) const {
    const QWidget* w = o.widget;
    const tyLaidOutText* t = o.text.isEmpty() || (o.state & QStyle::State_Editing) ? nullptr : laidOut(o, style);
    if (!t || !t->layout) {
      style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
      return;
    }
    QStyleOptionViewItem bare = o;
    bare.text.clear();
    bare.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &bare, p, w);
    // The text with the pen and clip the style draws it with, and the focus
    // frame drawn over it as the style draws it over the text.
    QPalette::ColorGroup cg = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(o.state & QStyle::State_Active)) cg = QPalette::Inactive;
    p->save();
    p->setClipRect(o.rect);
    p->setPen(o.palette.color(cg, o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    t->layout->draw(p, QPointF(o.rect.topLeft()) + t->offset);
    if (o.state & QStyle::State_HasFocus) drawFocusFrame(p, o, style);
    p->restore();
  }

  static void drawFocusFrame(QPainter* p, const QStyleOptionViewItem& o, const QStyle* style) {
    QStyleOptionFocusRect f;
    f.QStyleOption::operator=(o);
    f.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &o, o.widget);
    f.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup cg = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    f.backgroundColor = o.palette.color(cg, o.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, o.widget);
  }

  // Kept for the items drawn lately: a tree shows a few dozen nodes at a time.
  static constexpr size_t kKeptTexts = 1024;
  mutable tyKeptLooks<tyNodeLook, tyLaidOutText, tyNodeLookHash> kept_;

  // The pictures of the nodes drawn lately, held to a budget of memory: a
  // node's picture is its row's width by its height.
  static constexpr qint64 kKeptPictureBytes = 4 << 20;
  mutable tyKeptLooks<tyNodePicture, QImage, tyNodePictureHash> pictures_;

  // The node's kept picture, drawn now when it is not kept yet; none where
  // something else than one opaque colour is under the node, or the
  // painter would not draw the node as it is copied: turned, scaled, at a
  // part of a pixel, faded, blending otherwise, or on other than an image
  // of 32-bit pixels. Nor for a node selected, focused or under the mouse,
  // nor one on a background other than a plain colour: the style may shade
  // those, and what it draws for the focused selection lands a step off
  // here and there when drawn at another place.
  const QImage* keptPicture(QPainter* p, const QStyleOptionViewItem& o, QStyle* style) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(o.widget);
    const QWidget* area = view ? view->viewport() : nullptr;
    if (!area || !area->autoFillBackground() || area->testAttribute(Qt::WA_StyledBackground) ||
        area->testAttribute(Qt::WA_OpaquePaintEvent) || area->testAttribute(Qt::WA_NoSystemBackground) ||
        (o.features & QStyleOptionViewItem::Alternate) || o.rect.isEmpty() ||
        (o.state & (QStyle::State_Editing | QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver)) ||
        (o.backgroundBrush.style() != Qt::NoBrush && o.backgroundBrush.style() != Qt::SolidPattern))
      return nullptr;
    const QBrush back = area->palette().brush(area->backgroundRole());
    if (back.style() != Qt::SolidPattern || !back.isOpaque()) return nullptr;
    const QTransform& t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()) ||
        p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver)
      return nullptr;
    const QPaintDevice* device = p->paintEngine() ? p->paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return nullptr;
    const auto bytesOf = [](const QSize& size) { return qint64(size.width()) * size.height() * 4; };
    if (bytesOf(o.rect.size()) > kKeptPictureBytes / 16) return nullptr;  // too wide or tall to keep
    return &pictures_.keptOrMade(
        tyNodePicture{o, back.color(), format, p, style}, std::numeric_limits<size_t>::max(), kKeptPictureBytes,
        [&] { return drawnPicture(p, o, back, format, style); },
        [&](const QImage& picture) { return bytesOf(picture.size()); });
  }

  // The node drawn as the painter would draw it, on the tree's background.
  QImage drawnPicture(const QPainter* p, const QStyleOptionViewItem& o, const QBrush& back, QImage::Format format,
                      QStyle* style) const {
    QImage picture(o.rect.size(), format);
    // Texts sized for the tree's screen, as the painter for the tree sizes them.
    if (o.widget) {
      picture.setDotsPerMeterX(qRound(o.widget->logicalDpiX() / 0.0254));
      picture.setDotsPerMeterY(qRound(o.widget->logicalDpiY() / 0.0254));
    }
    QPainter q(&picture);
    q.fillRect(picture.rect(), back);
    q.setRenderHints(p->renderHints());
    q.setFont(p->font());
    q.setPen(p->pen());
    q.setBrush(p->brush());
    q.setBrushOrigin(p->brushOrigin() - QPointF(o.rect.topLeft()));
    q.setBackground(p->background());
    q.setBackgroundMode(p->backgroundMode());
    q.setLayoutDirection(p->layoutDirection());
    QStyleOptionViewItem at = o;
    at.rect.moveTopLeft(QPoint(0, 0));
    drawNode(&q, at, style);
    return picture;
  }

  const tyLaidOutText* laidOut(const QStyleOptionViewItem& o, const QStyle* style) const {
    const QWidget* w = o.widget;
    const tyNodeLook k{o.text,
                       o.font,
                       o.rect.size(),
                       int(o.features),
                       int(o.decorationPosition),
                       int(o.decorationAlignment),
                       int(o.displayAlignment),
                       int(o.direction),
                       int(o.textElideMode),
                       int(o.checkState),
                       w ? w->logicalDpiX() : 0,
                       w ? w->logicalDpiY() : 0,
                       o.decorationSize,
                       o.showDecorationSelected,
                       style};
    return &kept_.keptOrMade(k, kKeptTexts, std::numeric_limits<qint64>::max(), [&] { return layOut(o, style); },
                             [](const tyLaidOutText&) { return qint64(0); });
  }

  // The text laid out on one line as the style lays it out to draw it, in
  // the place the style gives it, when the style would draw it so.
  static tyLaidOutText layOut(const QStyleOptionViewItem& o, const QStyle* style) {
    tyLaidOutText t;
    if (o.features & QStyleOptionViewItem::WrapText) return t;
    const QWidget* w = o.widget;
    const int nMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, w).adjusted(nMargin, 0, -nMargin, 0);
    QTextOption options;
    options.setWrapMode(QTextOption::ManualWrap);
    options.setTextDirection(o.direction);
    options.setAlignment(QStyle::visualAlignment(o.direction, o.displayAlignment));
    auto layout = std::make_unique<QTextLayout>(o.text, o.font);
    layout->setTextOption(options);
    layout->setCacheEnabled(true);  // drawn again and again: its glyphs are kept with it
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
      line.setLineWidth(r.width());
      line.setPosition(QPointF(0, 0));
    }
    const bool bOneLine = line.isValid() && !layout->createLine().isValid();
    layout->endLayout();
    if (!bOneLine || line.textStart() != 0 || line.textLength() != o.text.size() || line.naturalTextWidth() > r.width())
      return t;
    // The line's place as the style works it out, aligned in the text's room.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, o.displayAlignment,
                                             layout->boundingRect().size().toSize(), r);
    if (line.height() + placed.top() <= r.top()) return t;  // above the room: the style shows none of it
    t.offset = QPointF(r.x(), placed.top()) - QPointF(o.rect.topLeft());
    t.layout = std::move(layout);
    return t;
  }
};

// Nodes put in or taken out leave a tree to lay its rows out again at its
// next drawing, while the rows whose look they changed (the selection's, a
// node's taken out) are marked for drawing where they stood before: drawn
// so, the window showed those rows in their new places among the others in
// their old, and the tree was drawn again whole at the next turn. The rows
// are laid out here as the tree's window is about to be drawn, so that one
// drawing shows the change whole.
class TreeRowsBeforeDrawing : public QObject {
public:
  static constexpr const char* kName = "jixTreeRowsBeforeDrawing";
  explicit TreeRowsBeforeDrawing(QTreeWidget* t) : QObject(t), tree_(t) { setObjectName(kName); }
  bool bRowsChanged = false;

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest && watched == tree_->window() && bRowsChanged) {
      bRowsChanged = false;
      // Asking where a node is lays the rows out first, when they wait for
      // it; the current node is found near the place the tree found last.
      QTreeWidgetItem* it = tree_->currentItem() ? tree_->currentItem() : tree_->topLevelItem(0);
      if (it) tree_->visualItemRect(it);
    }
    return false;
  }

private:
  QTreeWidget* tree_;
};

}  // namespace

QStyledItemDelegate* newTreeNodeDelegate(QObject* parent) { return new TreeNodeDelegate(parent); }

size_t keptTreeNodePictures(const QTreeWidget* t) {
  const auto* d = dynamic_cast<const TreeNodeDelegate*>(t->itemDelegate());
  return d ? d->keptPictures() : 0;
}

void layOutTreeRowsBeforeDrawing(QTreeWidget* t) { t->window()->installEventFilter(new TreeRowsBeforeDrawing(t)); }

void treeRowsChanged(QTreeWidget* t) {
  if (auto* f = t->findChild<TreeRowsBeforeDrawing*>(TreeRowsBeforeDrawing::kName, Qt::FindDirectChildrenOnly))
    f->bRowsChanged = true;
}

}  // namespace guiint
