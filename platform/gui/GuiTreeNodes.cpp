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
#include "GuiInternal.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>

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

private:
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
  mutable std::unordered_map<tyNodeLook, tyLaidOutText, tyNodeLookHash> kept_;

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
    const auto at = kept_.find(k);
    if (at != kept_.end()) return &at->second;
    if (kept_.size() >= kKeptTexts) kept_.clear();
    return &kept_.emplace(k, layOut(o, style)).first->second;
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

void layOutTreeRowsBeforeDrawing(QTreeWidget* t) { t->window()->installEventFilter(new TreeRowsBeforeDrawing(t)); }

void treeRowsChanged(QTreeWidget* t) {
  if (auto* f = t->findChild<TreeRowsBeforeDrawing*>(TreeRowsBeforeDrawing::kName, Qt::FindDirectChildrenOnly))
    f->bRowsChanged = true;
}

}  // namespace guiint
