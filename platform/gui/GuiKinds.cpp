// The gadget kinds: creation and their text.
#include "GuiInternal.h"
#include "GuiKeptPaint.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBoundaryFinder>
#include <QStyleOptionComboBox>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QHelpEvent>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QToolButton>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>
#include <cstddef>
#include <memory>

using namespace guiint;

namespace {

// A static text that reports its clicks and double clicks: the windows act on
// clicks on some of their labels as on a button.
class GuiLabel : public QLabel {
public:
  using QLabel::QLabel;
  ~GuiLabel() override { forgetKeptPaint(this); }

protected:
  // Painted from the picture kept of one of its last paints where that is
  // the same.
  void paintEvent(QPaintEvent* e) override {
    tyWidgetPaintLook look;
    // Where the painters of this paint paint, for the kept picture.
    QPoint at;
    QPaintDevice* device = sharedPainter() ? nullptr : redirected(&at);
    if (labelPaintLook(this, look)) paintKeptOr(this, e, device, at, look, [&] { QLabel::paintEvent(e); });
    else QLabel::paintEvent(e);
  }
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

// A button group for a run of consecutive options in one gadget list.
struct OptionRun {
  QPointer<QWidget> parent;
  QPointer<QWidget> last;
  QButtonGroup* group = nullptr;
};
OptionRun gOptionRun;

// Any other kind created after an option ends the run.
void endOptionRun() { gOptionRun = OptionRun(); }

int finish(int gadget, QWidget* w, int kind, int x, int y, int width, int height) {
  if (kind != KIND_OPTION) endOptionRun();
  return registerGadget(gadget, w, kind, x, y, width, height);
}

QPixmap pixmapOf(int image) { return pixmapOfImage(image); }

class GuiHyperLink : public GuiLabel {
public:
  GuiHyperLink(const QString& text, QWidget* parent, QColor hover, bool underline)
      : GuiLabel(text, parent), hover_(hover), underline_(underline) {
    setCursor(Qt::PointingHandCursor);
    normal_ = palette().color(QPalette::WindowText);
    QFont f = font();
    f.setUnderline(underline_);
    setFont(f);
  }

protected:
  void enterEvent(QEnterEvent* e) override {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, hover_);
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    GuiLabel::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, normal_);
    setPalette(p);
    QFont f = font();
    f.setUnderline(underline_);
    setFont(f);
    GuiLabel::leaveEvent(e);
  }

private:
  QColor hover_, normal_;
  bool underline_;
};

// A line edit that upper-cases what is typed.
class UpperValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// A widget drawn through a style option (a push button, an image button, a
// combo box) painted from the picture kept of one of its last paints where
// Look tells that it looks the same.
template <class Base, class Option, auto Look>
class KeptPainted : public Base {
public:
  using Base::Base;
  ~KeptPainted() override { forgetKeptPaint(this); }

protected:
  void paintEvent(QPaintEvent* e) override {
    Option o;
    this->initStyleOption(&o);
    tyWidgetPaintLook look;
    // Where the painters of this paint paint, for the kept picture.
    QPoint at;
    QPaintDevice* device = this->sharedPainter() ? nullptr : this->redirected(&at);
    if (Look(this, o, look)) paintKeptOr(this, e, device, at, look, [&] { Base::paintEvent(e); });
    else Base::paintEvent(e);
  }
};

// A combo that builds its drop-down list only when the list is first shown.
// QComboBox builds the list's window (a frame and a list view) to pass it the
// new font at every font change; a window of many combos, each given its font
// once as it is made, then took seconds to build and to close.
class GuiComboBox : public KeptPainted<QComboBox, QStyleOptionComboBox, comboPaintLook> {
public:
  using KeptPainted::KeptPainted;
  void showPopup() override {
    if (!bListBuilt_) {
      bListBuilt_ = true;
      QEvent ev(QEvent::FontChange);  // the list takes the combo's font as it is built
      QComboBox::changeEvent(&ev);
    }
    bIndexChanged_ = false;
    QComboBox::showPopup();
  }
  // Set by every change of the entry shown: an entry chosen while it stayed
  // unset was chosen again.
  bool bIndexChanged_ = false;

protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::FontChange && !bListBuilt_) {
      QWidget::changeEvent(e);
      if (lineEdit()) {  // the edit field is placed for the new font
        QResizeEvent re(size(), size());
        QComboBox::resizeEvent(&re);
      }
      return;
    }
    QComboBox::changeEvent(e);
  }

private:
  bool bListBuilt_ = false;
};

using GuiPushButton = KeptPainted<QPushButton, QStyleOptionButton, buttonPaintLook>;
using GuiToolButton = KeptPainted<QToolButton, QStyleOptionToolButton, toolButtonPaintLook>;

// A text field painted from the picture kept of one of its last paints where
// that is the same.
class GuiLineEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;
  ~GuiLineEdit() override { forgetKeptPaint(this); }

protected:
  void paintEvent(QPaintEvent* e) override {
    tyWidgetPaintLook look;
    // Where the painters of this paint paint, for the kept picture.
    QPoint at;
    QPaintDevice* device = sharedPainter() ? nullptr : redirected(&at);
    const QRect cursor = cursorRect();
    if (!lineEditPaintLook(this, cursor, look)) QLineEdit::paintEvent(e);
    // A paint that scrolled the text changed what the field keeps (how far
    // it is scrolled, which places the clicks too): its picture is not the
    // same as a paint again would leave.
    else if (!paintKeptOr(this, e, device, at, look, [&] { QLineEdit::paintEvent(e); }) && cursorRect() != cursor)
      forgetKeptPaint(this);
  }
};

// Captures one key combination; Return and Backspace are captured too.
class GuiShortcutEdit : public QLineEdit {
public:
  explicit GuiShortcutEdit(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }
  int code() const { return code_; }
  void setCode(int code) {
    code_ = code;
    setText(qs(shortcutFieldText(code)));
    const int n = gadgetOfWidget(this);
    if (n >= 0) queueGadgetEvent(n, GUI_TYPE_CHANGE, code);
  }

protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const int key = k->key();
      if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
          key == Qt::Key_Meta || key == Qt::Key_unknown)
        return true;
      const int vk = vkOfKeyEvent(k);
      if (vk) setCode(vk | modifiersFromQt(k->modifiers()));
      return true;
    }
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    return QLineEdit::event(e);
  }

private:
  int code_ = 0;
};

void connectClicks(int n, QAbstractButton* b) {
  QObject::connect(b, &QAbstractButton::clicked, b, [n] { queueGadgetEvent(n, GUI_TYPE_LEFT_CLICK); });
}

QTreeWidget* treeOf(int gadget) { return qobject_cast<QTreeWidget*>(gadgetWidget(gadget)); }

// Trees are addressed by a flat index: the items in pre-order. The order is
// kept with the tree, built when first asked for and dropped by every change
// of the tree's items (which only this layer makes), so that reading an item
// by its index or finding an item's index does not walk a tree of thousands
// of nodes each time; an item appended as the last in pre-order, or put in
// just before its next sibling, is added to it. The index by item is built
// only after a few lookups since the last change: one search of the order
// costs far less than building the index, and an edit looks up an item or two.
// The order holds each item's data beside it too (set only through this
// layer, 0 for an item just put in), so that reading every item's data, as
// the editor does at each edit of a long production, is a copy.
class TreeOrder : public QObject {
public:
  explicit TreeOrder(QTreeWidget* t) : QObject(t) { setObjectName(kName); }
  static constexpr const char* kName = "jixTreeOrder";
  static constexpr int kSearchesBeforeIndex = 4;
  std::vector<QTreeWidgetItem*> items;
  std::vector<int64_t> datas;  // of items, one for one
  std::unordered_map<QTreeWidgetItem*, int> index;  // built when looked up often
  bool bValid = false, bIndexValid = false;
  int nSearches = 0;  // lookups by search since the index was dropped
  void dropIndex() {
    bIndexValid = false;
    nSearches = 0;
  }
};
TreeOrder* orderOf(QTreeWidget* t) {
  // The tree asked about last, as a walk over a tree's items asks again and again.
  static QPointer<TreeOrder> last;
  if (last && last->parent() == t) return last;
  auto* o = t->findChild<TreeOrder*>(TreeOrder::kName, Qt::FindDirectChildrenOnly);
  last = o ? o : new TreeOrder(t);
  return last;
}
int64_t itemData(const QTreeWidgetItem* it) { return it->data(0, Qt::UserRole).toLongLong(); }
// A tree's nodes are made side by side in blocks of their own, in the order
// they are made, instead of each among the texts, data and icons made with
// it: the tree reads every node's flags at each layout of its rows, as at
// each node put in or taken out, and the nodes of a long production read
// one after another then lie on few lines of memory, in one run, instead of
// a line each, scattered. A node taken out leaves its place to the next
// made; a tree emptied whole is made again from the start of the blocks.
class TreeNode final : public QTreeWidgetItem {
public:
  static void* operator new(std::size_t n);
  static void operator delete(void* p);
};

class TreeNodeBlocks {
public:
  void* take() {
    ++nLive_;
    if (!free_.empty()) {
      void* p = free_.back();
      free_.pop_back();
      return p;
    }
    if (nNext_ == kNodesPerBlock * blocks_.size())
      blocks_.push_back(std::make_unique<Slot[]>(kNodesPerBlock));
    Slot* p = &blocks_[nNext_ / kNodesPerBlock][nNext_ % kNodesPerBlock];
    ++nNext_;
    return p;
  }
  void give(void* p) {
    free_.push_back(p);
    if (--nLive_ == 0) {
      free_.clear();
      nNext_ = 0;
    }
  }

private:
  static constexpr std::size_t kNodesPerBlock = 1024;
  struct Slot {
    alignas(TreeNode) std::byte bytes[sizeof(TreeNode)];
  };
  std::vector<std::unique_ptr<Slot[]>> blocks_;
  std::vector<void*> free_;
  std::size_t nNext_ = 0, nLive_ = 0;
};

// Never destroyed: a tree may go after the statics do, at the program's end.
TreeNodeBlocks& treeNodeBlocks() {
  static auto* p = new TreeNodeBlocks;
  return *p;
}

// The class is final: every node made or freed here is of its size.
void* TreeNode::operator new(std::size_t) { return treeNodeBlocks().take(); }
void TreeNode::operator delete(void* p) { treeNodeBlocks().give(p); }

// A node is made marked as one that never has children, which the tree reads
// for each row it lays out instead of asking the node whether it has children
// and whether it was expanded: a tree of thousands of cues is laid out whole
// at each node put in or taken out, and nearly all its nodes have none. The
// mark comes off for good before the node is given a child or is asked to
// expand, since a tree neither expands a marked node nor remembers the asking
// for when children come, as it does for a node without the mark.
QTreeWidgetItem* newChildlessItem() {
  QTreeWidgetItem* it = new TreeNode;
  it->setFlags(it->flags() | Qt::ItemNeverHasChildren);
  return it;
}
void mayHaveChildren(QTreeWidgetItem* it) {
  if (it->flags() & Qt::ItemNeverHasChildren) it->setFlags(it->flags() & ~Qt::ItemNeverHasChildren);
}
void setItemExpanded(QTreeWidgetItem* it, bool bExpand) {
  if (bExpand) mayHaveChildren(it);
  it->setExpanded(bExpand);
}
void flatten(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) {
  out.push_back(item);
  for (int i = 0; i < item->childCount(); ++i) flatten(item->child(i), out);
}
const std::vector<QTreeWidgetItem*>& flatItems(QTreeWidget* t) {
  TreeOrder* o = orderOf(t);
  if (!o->bValid) {
    o->items.clear();
    for (int i = 0; i < t->topLevelItemCount(); ++i) flatten(t->topLevelItem(i), o->items);
    o->datas.clear();
    o->datas.reserve(o->items.size());
    for (const QTreeWidgetItem* it : o->items) o->datas.push_back(itemData(it));
    o->bValid = true;
    o->dropIndex();
  }
  return o->items;
}
void treeItemsChanged(QTreeWidget* t) {
  TreeOrder* o = orderOf(t);
  o->bValid = false;
  o->dropIndex();
}
// The item just inserted, which came last in pre-order, before an order
// that was kept (last: the last item before it, nullptr for an empty tree).
void treeItemAppended(QTreeWidget* t, QTreeWidgetItem* last, QTreeWidgetItem* it) {
  TreeOrder* o = orderOf(t);
  const bool bKept = o->bValid && (o->items.empty() ? last == nullptr : o->items.back() == last);
  if (!bKept) {
    treeItemsChanged(t);
    return;
  }
  if (o->bIndexValid) o->index[it] = (int)o->items.size();
  o->items.push_back(it);
  o->datas.push_back(itemData(it));
}
// The item that comes just before the child row of parent (the top level
// for nullptr) in pre-order: the last descendant of the sibling before it,
// or the parent for a first child; nullptr for the first top-level item.
QTreeWidgetItem* itemBeforeInOrder(QTreeWidget* t, QTreeWidgetItem* parent, int row) {
  if (row == 0) return parent;
  QTreeWidgetItem* p = parent ? parent->child(row - 1) : t->topLevelItem(row - 1);
  while (p->childCount() > 0) p = p->child(p->childCount() - 1);
  return p;
}
// The item just inserted as child row of parent (the top level for nullptr),
// which had no children: when its next sibling was at position in an order
// kept, or the item before it in pre-order just before position (as for a
// last child: a sub-cue's node put under its cue's), the item is now there
// in pre-order and the rest keep their order.
bool treeItemPutBefore(QTreeWidget* t, QTreeWidgetItem* parent, int row, int position, QTreeWidgetItem* it) {
  TreeOrder* o = orderOf(t);
  const int nSiblings = parent ? parent->childCount() : t->topLevelItemCount();
  if (!o->bValid || position < 0 || position > (int)o->items.size()) return false;
  QTreeWidgetItem* next = row + 1 >= nSiblings ? nullptr : parent ? parent->child(row + 1) : t->topLevelItem(row + 1);
  const bool bBeforeNext = next && position < (int)o->items.size() && o->items[(size_t)position] == next;
  const bool bAfterPrevious = position > 0 && o->items[(size_t)position - 1] == itemBeforeInOrder(t, parent, row);
  if (!bBeforeNext && !bAfterPrevious) return false;
  o->items.insert(o->items.begin() + position, it);
  o->datas.insert(o->datas.begin() + position, itemData(it));
  o->dropIndex();
  return true;
}
int itemsInSubtree(const QTreeWidgetItem* it) {
  int n = 1;
  for (int i = 0; i < it->childCount(); ++i) n += itemsInSubtree(it->child(i));
  return n;
}
// The item at position of a kept order about to be deleted: it and its
// descendants, which follow it in pre-order, leave the order.
void treeItemTakenOut(QTreeWidget* t, int position, QTreeWidgetItem* it) {
  TreeOrder* o = orderOf(t);
  const int n = itemsInSubtree(it);
  if (!o->bValid || position < 0 || position + n > (int)o->items.size() || o->items[(size_t)position] != it) {
    treeItemsChanged(t);
    return;
  }
  o->items.erase(o->items.begin() + position, o->items.begin() + position + n);
  o->datas.erase(o->datas.begin() + position, o->datas.begin() + position + n);
  o->dropIndex();
}
int itemLevel(QTreeWidgetItem* it) {
  int l = 0;
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) ++l;
  return l;
}
// The index of an item as the program counts it: report-list rows, tree nodes in pre-order.
int indexOfItem(int gadget, QTreeWidgetItem* it) {
  QTreeWidget* t = treeOf(gadget);
  if (!t || !it) return -1;
  if (gadgetRec(gadget)->kind == KIND_LISTICON) return t->indexOfTopLevelItem(it);
  const std::vector<QTreeWidgetItem*>& all = flatItems(t);
  TreeOrder* o = orderOf(t);
  if (!o->bIndexValid && ++o->nSearches <= TreeOrder::kSearchesBeforeIndex) {
    const auto at = std::find(all.begin(), all.end(), it);
    return at == all.end() ? -1 : (int)(at - all.begin());
  }
  if (!o->bIndexValid) {
    o->index.clear();
    o->index.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) o->index[all[i]] = (int)i;
    o->bIndexValid = true;
  }
  const auto at = o->index.find(it);
  return at == o->index.end() ? -1 : at->second;
}
QTreeWidgetItem* itemAt(int gadget, int index) {
  QTreeWidget* t = treeOf(gadget);
  if (!t || index < 0) return nullptr;
  if (gadgetRec(gadget)->kind == KIND_LISTICON) return t->topLevelItem(index);
  const std::vector<QTreeWidgetItem*>& all = flatItems(t);
  return index < (int)all.size() ? all[index] : nullptr;
}

// A report list with grid lines draws its lines from a style sheet, and a
// style sheet's item rule leaves out the back colour a row was given: each
// row's own back colour is painted under its cells here.
class RowBackDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    const QVariant back = i.data(Qt::BackgroundRole);
    if (back.canConvert<QBrush>() && back.value<QBrush>().style() != Qt::NoBrush)
      p->fillRect(o.rect, back.value<QBrush>());
    QStyledItemDelegate::paint(p, o, i);
  }
};

// The view ticks or unticks the current row's box on Space (or Select)
// without a click; the windows read their rows' ticks at a click, so such a
// change is reported as one.
class KeyTickReport final : public QObject {
 public:
  KeyTickReport(QTreeWidget* t, int n) : QObject(t), tree(t), gadget(n) {
    t->installEventFilter(this);
    QObject::connect(t, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int column) {
      if (it != pending || column != 0 || it->checkState(0) == before) return;
      pending = nullptr;
      queueGadgetEvent(gadget, GUI_TYPE_LEFT_CLICK);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      pending = k == Qt::Key_Space || k == Qt::Key_Select ? tree->currentItem() : nullptr;
      if (pending) before = pending->checkState(0);
    } else if (e->type() == QEvent::KeyRelease) {
      pending = nullptr;
    }
    return false;
  }

 private:
  QTreeWidget* tree;
  int gadget;
  QTreeWidgetItem* pending = nullptr;  // the row the key press may tick
  Qt::CheckState before = Qt::Unchecked;
};

void connectTree(int n, QTreeWidget* t) {
  QObject::connect(t, &QTreeWidget::currentItemChanged, t,
                   [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  if (t->property("jixCheckRows").toBool()) new KeyTickReport(t, n);
  QObject::connect(t, &QTreeWidget::itemClicked, t, [n] { queueGadgetEvent(n, GUI_TYPE_LEFT_CLICK); });
  for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
    QObject::connect(t, signal, t,
                     [n](QTreeWidgetItem* it) { queueGadgetEvent(n, GUI_TYPE_EXPANSION, itemData(it)); });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, t,
                   [n] { queueGadgetEvent(n, GUI_TYPE_LEFT_DOUBLE_CLICK); });
  t->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(t, &QWidget::customContextMenuRequested, t,
                   [n] { queueGadgetEvent(n, GUI_TYPE_RIGHT_CLICK); });
}

QFrame::Shape frameShape(int flags, int flat, int raised, int single, int dbl) {
  if (flags & single) return QFrame::Box;
  if (flags & (raised | dbl | flat)) return QFrame::Panel;
  return QFrame::NoFrame;
}
QFrame::Shadow frameShadow(int flags, int raised, int dbl) {
  if (flags & raised) return QFrame::Raised;
  if (flags & dbl) return QFrame::Sunken;
  return QFrame::Plain;
}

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
  return finish(gadget, l, KIND_TEXT, x, y, w, h) != 0;
}

bool guiCreateButton(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* b = new GuiPushButton(qs(text), parent);
  if (flags & GUI_BUTTON_DEFAULT) b->setDefault(true);
  if (flags & GUI_BUTTON_TOGGLE) b->setCheckable(true);
  // Multi-line captions arrive with their line feeds; a push button shows them.
  const int n = finish(gadget, b, KIND_BUTTON, x, y, w, h);
  connectClicks(n, b);
  return n != 0;
}

bool guiCreateButtonImage(int gadget, int x, int y, int w, int h, int image, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* b = new GuiToolButton(parent);
  b->setAutoRaise(false);
  if (flags & GUI_BUTTON_TOGGLE) b->setCheckable(true);
  const int n = finish(gadget, b, KIND_BUTTON_IMAGE, x, y, w, h);
  guiSetButtonImage(n, image);
  connectClicks(n, b);
  return n != 0;
}

void guiSetButtonImage(int gadget, int image) {
  auto* b = qobject_cast<QAbstractButton*>(gadgetWidget(gadget));
  if (!b) return;
  QPixmap p = pixmapOf(image);
  b->setIcon(QIcon(p));
  b->setIconSize(p.isNull() ? QSize() : p.size());
}

bool guiCreateCheckBox(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* c = new QCheckBox(qs(text), parent);
  c->setTristate(flags & 0x4);
  const int n = finish(gadget, c, KIND_CHECKBOX, x, y, w, h);
  QObject::connect(c, &QCheckBox::stateChanged, c, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  connectClicks(n, c);
  return n != 0;
}

bool guiCreateOption(int gadget, int x, int y, int w, int h, const std::string& text) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* o = new QRadioButton(qs(text), parent);
  o->setAutoExclusive(false);
  if (!gOptionRun.group || gOptionRun.parent != parent || !gOptionRun.last) {
    gOptionRun = OptionRun();
    gOptionRun.parent = parent;
    gOptionRun.group = new QButtonGroup(parent);
  }
  gOptionRun.group->addButton(o);
  gOptionRun.last = o;
  const int n = finish(gadget, o, KIND_OPTION, x, y, w, h);
  QObject::connect(o, &QRadioButton::toggled, o, [n](bool on) {
    if (on) queueGadgetEvent(n, GUI_TYPE_CHANGE);
  });
  connectClicks(n, o);
  return n != 0;
}

bool guiCreateString(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* e = new GuiLineEdit(qs(text), parent);
  if (flags & GUI_STRING_CENTER) e->setAlignment(Qt::AlignHCenter);
  if (flags & GUI_STRING_PASSWORD) e->setEchoMode(QLineEdit::Password);
  if (flags & GUI_STRING_READONLY) e->setReadOnly(true);
  if (flags & GUI_STRING_BORDERLESS) e->setFrame(false);
  if (flags & GUI_STRING_UPPERCASE) e->setValidator(new UpperValidator(e));
  else if (flags & GUI_STRING_NUMERIC)
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  const int n = finish(gadget, e, KIND_STRING, x, y, w, h);
  // Told when the change is made, not when the main loop comes to it: by
  // then a busy turn may have let the keyboard move on to the next field.
  QObject::connect(e, &QLineEdit::textChanged, e, [n, e] {
    queueGadgetEvent(n, GUI_TYPE_CHANGE, e->window()->focusWidget() == e ? GUI_CHANGE_TYPED : 0);
  });
  return n != 0;
}

void guiStringHoldsFocusOnly(int gadget) {
  if (auto* e = qobject_cast<QLineEdit*>(gadgetWidget(gadget))) e->setReadOnly(true);
}

void guiStringSelectAll(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->selectAll();  // an editable list
}

void guiStringSetSelection(int gadget, int nStart, int nEnd) {
  auto* e = qobject_cast<QLineEdit*>(gadgetWidget(gadget));
  if (!e) return;
  const QByteArray text = e->text().toUtf8();
  const int a = static_cast<int>(QString::fromUtf8(text.left(std::max(0, nStart))).size());
  const int b = static_cast<int>(QString::fromUtf8(text.left(std::max(nStart, nEnd))).size());
  e->setSelection(a, b - a);
}

std::string guiStringSelectedText(int gadget) {
  auto* e = qobject_cast<QLineEdit*>(gadgetWidget(gadget));
  return e ? e->selectedText().toStdString() : std::string();
}

void guiStringSetMaxLength(int gadget, int maxLength) {
  if (auto* e = qobject_cast<QLineEdit*>(gadgetWidget(gadget)))
    e->setMaxLength(maxLength > 0 ? maxLength : 32767);
}

bool guiCreateCombo(int gadget, int x, int y, int w, int h, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* c = new GuiComboBox(parent);
  if (flags & GUI_COMBO_EDITABLE) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (flags & GUI_COMBO_UPPERCASE) c->lineEdit()->setValidator(new UpperValidator(c));
  }
  const int n = finish(gadget, c, KIND_COMBO, x, y, w, h);
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [n, c] {
    c->bIndexChanged_ = true;
    queueGadgetEvent(n, GUI_TYPE_CHANGE);
  });
  if (!c->isEditable() && (flags & GUI_COMBO_REPICK)) {
    QObject::connect(c, &QComboBox::activated, c, [n, c] {
      if (!c->bIndexChanged_) queueGadgetEvent(n, GUI_TYPE_REPICK);
      c->bIndexChanged_ = false;
    });
  }
  if (c->isEditable()) {
    QObject::connect(c, &QComboBox::editTextChanged, c, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
    // A choice from the list of an editable combo also arrives as a
    // left-button release on the window with the combo focused.
    QObject::connect(c, &QComboBox::activated, c, [n] {
      tyGuiEvent ev;
      ev.kind = GUI_RAW_LBUTTONUP;
      ev.window = guiGadgetWindow(n);
      ev.gadget = n;
      queueEvent(ev);
    });
  }
  return n != 0;
}

bool guiCreateListView(int gadget, int x, int y, int w, int h, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* l = new QListWidget(parent);
  if (flags & GUI_LISTICON_MULTISELECT) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const int n = finish(gadget, l, KIND_LISTVIEW, x, y, w, h);
  QObject::connect(l, &QListWidget::currentRowChanged, l, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  QObject::connect(l, &QListWidget::itemClicked, l, [n] { queueGadgetEvent(n, GUI_TYPE_LEFT_CLICK); });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                   [n] { queueGadgetEvent(n, GUI_TYPE_LEFT_DOUBLE_CLICK); });
  return n != 0;
}

namespace {

// A column starts at least as wide as its title needs (in another language
// a title may be longer than the width the layout gives it).
int columnWidthForTitle(QTreeWidget* t, const QString& title, int width) {
  if (title.isEmpty() || width <= 0) return width;
  const int nMargin = 2 * t->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, t->header());
  return std::max(width, t->header()->fontMetrics().horizontalAdvance(title) + nMargin);
}

}  // namespace

bool guiCreateListIcon(int gadget, int x, int y, int w, int h, const std::string& title,
                       int titleWidth, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  t->setItemsExpandable(false);
  t->setUniformRowHeights(true);
  t->setHeaderLabels({qs(title)});
  t->setColumnWidth(0, columnWidthForTitle(t, qs(title), titleWidth));
  t->header()->setSectionsMovable(flags & GUI_LISTICON_HEADER_DRAG);
  t->header()->setFirstSectionMovable(true);  // a report's first column moves like the others
  t->header()->setStretchLastSection(false);
  t->header()->setMinimumSectionSize(1);   // the program sets narrow columns itself
  if (flags & GUI_LISTICON_MULTISELECT) t->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (flags & GUI_LISTICON_GRIDLINES)
    t->setStyleSheet("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
                     "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
  if (flags & GUI_LISTICON_GRIDLINES) t->setItemDelegate(new RowBackDelegate(t));
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setProperty("jixCheckRows", bool(flags & GUI_LISTICON_CHECKBOXES));
  const int n = finish(gadget, t, KIND_LISTICON, x, y, w, h);
  connectTree(n, t);
  return n != 0;
}

namespace {

// An item's text longer than any view could show is shown cut, and kept
// whole beside it for the program that reads it back.
constexpr int kWholeTextRole = Qt::UserRole + 41;
void setItemText(QTreeWidgetItem* it, int column, const QString& t) {
  it->setText(column, shownPart(t));
  it->setData(column, kWholeTextRole, t.size() > it->text(column).size() ? QVariant(t) : QVariant());
}
QString itemText(const QTreeWidgetItem* it, int column) {
  const QVariant v = it->data(column, kWholeTextRole);
  return v.isValid() ? v.toString() : it->text(column);
}
void setItemText(QListWidgetItem* it, const QString& t) {
  it->setText(shownPart(t));
  it->setData(kWholeTextRole, t.size() > it->text().size() ? QVariant(t) : QVariant());
}
QString itemText(const QListWidgetItem* it) {
  const QVariant v = it->data(kWholeTextRole);
  return v.isValid() ? v.toString() : it->text();
}

}  // namespace

void guiAddColumn(int gadget, int position, const std::string& title, int width) {
  QTreeWidget* t = treeOf(gadget);
  if (!t) return;
  QStringList labels;
  for (int i = 0; i < t->columnCount(); ++i) labels << t->headerItem()->text(i);
  std::vector<int> widths;
  for (int i = 0; i < t->columnCount(); ++i) widths.push_back(t->columnWidth(i));
  if (position < 0 || position > labels.size()) position = (int)labels.size();
  labels.insert(position, qs(title));
  widths.insert(widths.begin() + position, columnWidthForTitle(t, qs(title), width));
  // Existing cells move right of the new column.
  for (auto* it : flatItems(t)) {
    for (int c = t->columnCount(); c > position; --c) setItemText(it, c, itemText(it, c - 1));
    setItemText(it, position, QString());
  }
  t->setColumnCount((int)labels.size());
  t->setHeaderLabels(labels);
  for (size_t i = 0; i < widths.size(); ++i) t->setColumnWidth((int)i, widths[i]);
}

void guiRemoveColumn(int gadget, int position) {
  QTreeWidget* t = treeOf(gadget);
  if (!t || position < 0 || position >= t->columnCount()) return;
  QStringList labels;
  std::vector<int> widths;
  for (int i = 0; i < t->columnCount(); ++i)
    if (i != position) {
      labels << t->headerItem()->text(i);
      widths.push_back(t->columnWidth(i));
    }
  for (auto* it : flatItems(t))
    for (int c = position; c + 1 < t->columnCount(); ++c) setItemText(it, c, itemText(it, c + 1));
  t->setColumnCount((int)labels.size());
  t->setHeaderLabels(labels);
  for (size_t i = 0; i < widths.size(); ++i) t->setColumnWidth((int)i, widths[i]);
}

int guiColumnCount(int gadget) {
  QTreeWidget* t = treeOf(gadget);
  return t ? t->columnCount() : 0;
}
int guiColumnWidth(int gadget, int column) {
  QTreeWidget* t = treeOf(gadget);
  return t ? t->columnWidth(column) : 0;
}
void guiSetColumnWidth(int gadget, int column, int width) {
  if (QTreeWidget* t = treeOf(gadget)) t->setColumnWidth(column, width);
}

bool guiCreateTree(int gadget, int x, int y, int w, int h, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* t = new QTreeWidget(parent);
  t->setHeaderHidden(true);
  // Every node is one line of the same font, so rows need not be measured
  // one by one: a put-in or taken-out node does not relayout the whole tree.
  t->setUniformRowHeights(true);
  t->setItemDelegate(newTreeNodeDelegate(t));
  layOutTreeRowsBeforeDrawing(t);
  t->setRootIsDecorated(!(flags & GUI_TREE_NO_BUTTONS));
  if (flags & GUI_TREE_NO_LINES) t->setIndentation(12);
  const int n = finish(gadget, t, KIND_TREE, x, y, w, h);
  connectTree(n, t);
  return n != 0;
}

int guiTreeIndent(int gadget, int level) {
  QTreeWidget* t = treeOf(gadget);
  if (!t) return 0;
  return t->indentation() * (level + (t->rootIsDecorated() ? 1 : 0));
}

void guiTreeExpand(int gadget, int item, bool expand) {
  if (QTreeWidgetItem* it = itemAt(gadget, item)) setItemExpanded(it, expand);
}

constexpr int kDropHighlightRole = Qt::UserRole + 40;

// A tree item's picture, and its image number, which the icon cannot give back.
constexpr int kImageNoRole = Qt::UserRole + 42;
namespace {
void setTreeItemImage(QTreeWidgetItem* it, int image) {
  it->setIcon(0, image ? QIcon(pixmapOf(image)) : QIcon());
  it->setData(0, kImageNoRole, image);
}
}  // namespace

void guiSetTreeItemDropHighlight(int gadget, int item, bool on) {
  QTreeWidget* t = treeOf(gadget);
  QTreeWidgetItem* it = itemAt(gadget, item);
  if (!t || !it) return;
  const QPalette& pal = t->palette();
  for (int c = 0; c < t->columnCount(); ++c) {
    it->setBackground(c, on ? pal.brush(QPalette::Highlight) : QBrush());
    it->setForeground(c, on ? pal.brush(QPalette::HighlightedText) : QBrush());
  }
  it->setData(0, kDropHighlightRole, on);
  t->viewport()->repaint();
}

bool guiTreeItemDropHighlighted(int gadget, int item) {
  QTreeWidgetItem* it = itemAt(gadget, item);
  return it && it->data(0, kDropHighlightRole).toBool();
}

void guiSetTreeItemBold(int gadget, int item, bool on) {
  QTreeWidgetItem* it = itemAt(gadget, item);
  if (!it) return;
  // Normal type is the tree's own font, as for an item never marked.
  if (!on) {
    it->setData(0, Qt::FontRole, QVariant());
    return;
  }
  QFont f = treeOf(gadget)->font();
  f.setBold(true);
  it->setFont(0, f);
}

bool guiTreeItemBold(int gadget, int item) {
  QTreeWidgetItem* it = itemAt(gadget, item);
  return it && it->data(0, Qt::FontRole).isValid() && it->font(0).bold();
}

namespace {
int treeItemAtViewY(int gadget, bool bBottom) {
  QTreeWidget* t = treeOf(gadget);
  if (!t) return -1;
  const int y = bBottom ? t->viewport()->height() - 1 : 0;
  QTreeWidgetItem* it = t->itemAt(QPoint(0, y));
  if (!it && bBottom && t->topLevelItemCount() > 0) {
    // A view taller than its rows: the last row shown is the last row.
    QTreeWidgetItem* last = t->topLevelItem(t->topLevelItemCount() - 1);
    while (last->isExpanded() && last->childCount() > 0) last = last->child(last->childCount() - 1);
    it = last;
  }
  // A row cut off by the view's lower edge is not shown whole.
  if (it && bBottom && t->visualItemRect(it).bottom() > y && t->itemAbove(it)) it = t->itemAbove(it);
  return it ? indexOfItem(gadget, it) : -1;
}
}  // namespace

int guiTreeTopItem(int gadget) { return treeItemAtViewY(gadget, false); }
int guiTreeBottomItem(int gadget) { return treeItemAtViewY(gadget, true); }

bool guiCreatePanel(int gadget, int x, int y, int w, int h) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* t = new QTabWidget(parent);
  const int window = currentWindow();
  const int n = finish(gadget, t, KIND_PANEL, x, y, w, h);
  // The panel's list is open at once; each tab added while it is open
  // becomes the list that gadgets go into, until guiCloseGadgetList.
  pushGadgetList(t, window);
  QObject::connect(t, &QTabWidget::currentChanged, t, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  return n != 0;
}

bool guiCreateContainer(int gadget, int x, int y, int w, int h, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* f = new QFrame(parent);
  f->setFrameShape(frameShape(flags, GUI_CONTAINER_FLAT, GUI_CONTAINER_RAISED, GUI_CONTAINER_SINGLE,
                              GUI_CONTAINER_DOUBLE));
  f->setFrameShadow(frameShadow(flags, GUI_CONTAINER_RAISED, GUI_CONTAINER_DOUBLE));
  const int window = currentWindow();
  const int n = finish(gadget, f, KIND_CONTAINER, x, y, w, h);
  pushGadgetList(f, window);
  return n != 0;
}

namespace {

// A scroll area sized while its window is hidden decides its bars from a
// visible part not yet laid out, and keeps a bar its shown size no longer
// needs. The bars are decided here from the area's own size and its inner
// area's, whenever either changes or the area shows: a bar shows only where
// something scrolls.
class FittedScrollArea final : public QScrollArea {
public:
  using QScrollArea::QScrollArea;
  void refit() {
    if (!widget()) return;
    const QSize inner = widget()->size(), room = contentsRect().size();
    const int nV = verticalScrollBar()->sizeHint().width(), nH = horizontalScrollBar()->sizeHint().height();
    bool bV = inner.height() > room.height();
    const bool bH = inner.width() > room.width() - (bV ? nV : 0);
    bV = bV || (bH && inner.height() > room.height() - nH);
    setVerticalScrollBarPolicy(bV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(bH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }

protected:
  void showEvent(QShowEvent* e) override {
    refit();
    QScrollArea::showEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    refit();
    QScrollArea::resizeEvent(e);
  }
};

void refitScrollArea(QScrollArea* s) {
  if (auto* f = dynamic_cast<FittedScrollArea*>(s)) f->refit();
}

}  // namespace

bool guiCreateScrollArea(int gadget, int x, int y, int w, int h, int innerWidth, int innerHeight,
                         int step, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* s = new FittedScrollArea(parent);
  auto* inner = new QWidget;
  inner->resize(innerWidth, innerHeight);
  s->setWidget(inner);
  s->setWidgetResizable(false);
  if (flags & GUI_SCROLLAREA_BORDERLESS) s->setFrameShape(QFrame::NoFrame);
  else s->setFrameShape(flags & GUI_SCROLLAREA_SINGLE ? QFrame::Box : QFrame::StyledPanel);
  s->refit();
  if (step > 0) {
    s->horizontalScrollBar()->setSingleStep(step);
    s->verticalScrollBar()->setSingleStep(step);
  }
  const int window = currentWindow();
  const int n = finish(gadget, s, KIND_SCROLLAREA, x, y, w, h);
  pushGadgetList(inner, window);
  return n != 0;
}

void guiBindScrollAreaScroll(int gadget, std::function<void(int x, int y)> fn) {
  auto* s = qobject_cast<QScrollArea*>(gadgetWidget(gadget));
  if (!s) return;
  // The binding lives in a child of the area: rebinding or freeing the area
  // drops it and its connections.
  static const QString kName = QStringLiteral("jixScrollWatch");
  delete s->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
  if (!fn) return;
  auto* watch = new QObject(s);
  watch->setObjectName(kName);
  auto moved = [s, fn = std::move(fn)] { fn(s->horizontalScrollBar()->value(), s->verticalScrollBar()->value()); };
  QObject::connect(s->horizontalScrollBar(), &QScrollBar::valueChanged, watch, moved);
  QObject::connect(s->verticalScrollBar(), &QScrollBar::valueChanged, watch, moved);
}

bool guiCreateSplitter(int gadget, int x, int y, int w, int h, int first, int second, int flags) {
  QWidget* parent = currentParent();
  QWidget* a = gadgetWidget(first);
  QWidget* b = gadgetWidget(second);
  if (!parent || !a || !b) return false;
  auto* s = new QSplitter(flags & GUI_SPLITTER_VERTICAL ? Qt::Horizontal : Qt::Vertical, parent);
  s->setChildrenCollapsible(false);
  s->setHandleWidth(flags & GUI_SPLITTER_SEPARATOR ? 7 : 4);
  // The splitter alone decides the two sizes (buttons would keep their fixed height).
  a->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  s->addWidget(a);
  s->addWidget(b);
  const int n = finish(gadget, s, KIND_SPLITTER, x, y, w, h);
  // Split in proportion to the two gadgets' sizes as created.
  if (flags & GUI_SPLITTER_VERTICAL) s->setSizes({a->width(), b->width()});
  else s->setSizes({a->height(), b->height()});
  QObject::connect(s, &QSplitter::splitterMoved, s, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  return n != 0;
}

bool guiCreateFrame(int gadget, int x, int y, int w, int h, const std::string& text, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* g = new QGroupBox(qs(text), parent);
  g->setFlat(flags & 0x1);
  // A frame is drawn behind later gadgets; it holds none itself.
  const int n = finish(gadget, g, KIND_FRAME, x, y, w, h);
  g->lower();
  return n != 0;
}

bool guiCreateProgressBar(int gadget, int x, int y, int w, int h, int minimum, int maximum, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* p = new QProgressBar(parent);
  p->setRange(minimum, maximum);
  p->setValue(minimum);
  p->setTextVisible(false);
  (void)flags;   // the style draws one kind of bar
  return finish(gadget, p, KIND_PROGRESS, x, y, w, h) != 0;
}

bool guiCreateTrackBar(int gadget, int x, int y, int w, int h, int minimum, int maximum, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* s = new QSlider(flags & 0x2 ? Qt::Vertical : Qt::Horizontal, parent);
  s->setRange(minimum, maximum);
  const int n = finish(gadget, s, KIND_TRACKBAR, x, y, w, h);
  QObject::connect(s, &QSlider::valueChanged, s, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  return n != 0;
}

bool guiCreateHyperLink(int gadget, int x, int y, int w, int h, const std::string& text,
                        int hoverColor, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* l = new GuiHyperLink(qs(text), parent, fromBGR(hoverColor), flags & GUI_HYPERLINK_UNDERLINE);
  return finish(gadget, l, KIND_HYPERLINK, x, y, w, h) != 0;
}

bool guiCreateImageGadget(int gadget, int x, int y, int w, int h, int image, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* l = new GuiLabel(parent);
  if (flags & GUI_TEXT_BORDER) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setPixmap(pixmapOf(image));
  return finish(gadget, l, KIND_IMAGE, x, y, w, h) != 0;
}

void guiSetImageGadgetImage(int gadget, int image) {
  auto* l = qobject_cast<QLabel*>(gadgetWidget(gadget));
  if (!l) return;
  l->setPixmap(pixmapOf(image));  // a label showing a picture has no caption
  noteCaptionChange(gadget);
}

bool guiCreateScrollBar(int gadget, int x, int y, int w, int h, int minimum, int maximum, int page,
                        int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* s = new QScrollBar(flags & GUI_SCROLLBAR_VERTICAL ? Qt::Vertical : Qt::Horizontal, parent);
  s->setPageStep(page);
  // The program's maximum is the last position plus the page, as on Win32.
  s->setRange(minimum, std::max(minimum, maximum - page + 1));
  const int n = finish(gadget, s, KIND_SCROLLBAR, x, y, w, h);
  QObject::connect(s, &QScrollBar::valueChanged, s, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  return n != 0;
}

bool guiCreateEditor(int gadget, int x, int y, int w, int h, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  QTextEdit* e = newRichTextEdit(parent);
  e->setReadOnly(flags & GUI_EDITOR_READONLY);
  e->setAcceptRichText(true);
  const int n = finish(gadget, e, KIND_EDITOR, x, y, w, h);
  QObject::connect(e, &QTextEdit::textChanged, e, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  return n != 0;
}

bool guiCreateShortcut(int gadget, int x, int y, int w, int h, int shortcut) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* e = new GuiShortcutEdit(parent);
  const int n = finish(gadget, e, KIND_SHORTCUT, x, y, w, h);
  e->blockSignals(true);
  e->setCode(shortcut);
  e->blockSignals(false);
  // The initial value is no change: drop the event it raised.
  return n != 0;
}

bool guiCreateIPAddress(int gadget, int x, int y, int w, int h) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto* e = new GuiLineEdit(parent);
  // Four numbers of up to three digits, joined by dots.
  e->setValidator(new QRegularExpressionValidator(
      QRegularExpression("^(\\d{1,3}\\.){0,3}\\d{0,3}$"), e));
  e->setText("0.0.0.0");
  const int n = finish(gadget, e, KIND_IPADDRESS, x, y, w, h);
  QObject::connect(e, &QLineEdit::textChanged, e, [n] { queueGadgetEvent(n, GUI_TYPE_CHANGE); });
  return n != 0;
}

// ---------------------------------------------------------------------------

bool guiOpenGadgetList(int gadget, int tab) {
  const GadgetRec* r = gadgetRec(gadget);
  if (!r) return false;
  QWidget* target = nullptr;
  if (auto* t = qobject_cast<QTabWidget*>(r->widget.data())) {
    if (tab < 0) tab = t->currentIndex();
    target = t->widget(tab);
  } else if (auto* s = qobject_cast<QScrollArea*>(r->widget.data())) {
    target = s->widget();
  } else if (r->kind == KIND_CONTAINER) {
    target = r->widget;
  }
  if (!target) return false;
  endOptionRun();
  pushGadgetList(target, r->window);
  return true;
}

void guiCloseGadgetList() {
  endOptionRun();
  popGadgetList();
}

// ---------------------------------------------------------------------------

int guiAddGadgetItem(int gadget, int position, const std::string& text, int image, int level) {
  const GadgetRec* r = gadgetRec(gadget);
  if (!r) return -1;
  const QString t = qs(text);
  QWidget* w = r->widget;
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (position < 0 || position > c->count()) position = c->count();
    c->insertItem(position, pixmapOf(image), t);
    return position;
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (position < 0 || position > l->count()) position = l->count();
    auto* it = new QListWidgetItem;
    setItemText(it, t);
    if (image) it->setIcon(QIcon(pixmapOf(image)));
    l->insertItem(position, it);
    return position;
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    if (position < 0 || position > tabs->count()) position = tabs->count();
    const int index = tabs->insertTab(position, page, t);
    // Tabs too wide together for their bar (longer titles in another
    // language) take less room around their titles rather than scroll.
    if (tabs->tabBar()->sizeHint().width() > tabs->width() && tabs->tabBar()->styleSheet().isEmpty())
      tabs->tabBar()->setStyleSheet("QTabBar::tab { padding: 3px 4px 3px 4px; }");
    QWidget* top = topGadgetList();
    if (top == tabs || (top && top->parentWidget() && top->parentWidget()->parentWidget() == tabs))
      replaceTopGadgetList(page);
    return index;
  }
  auto* tree = qobject_cast<QTreeWidget*>(w);
  if (!tree) return -1;
  QTreeWidgetItem* it = newChildlessItem();
  setTreeItemImage(it, image);
  if (r->kind == KIND_LISTICON) {
    const QStringList cells = t.split('\n');
    for (int i = 0; i < cells.size() && i < tree->columnCount(); ++i) setItemText(it, i, cells[i]);
    if (tree->property("jixCheckRows").toBool()) it->setCheckState(0, Qt::Unchecked);
    if (position < 0 || position > tree->topLevelItemCount()) position = tree->topLevelItemCount();
    tree->insertTopLevelItem(position, it);
    treeItemsChanged(tree);
    return position;
  }
  setItemText(it, 0, t);
  // A tree node goes under the nearest node before its place whose level is
  // one less; level 0 is a top-level node.
  const std::vector<QTreeWidgetItem*>& all = flatItems(tree);
  const int nAll = (int)all.size();
  if (position < 0 || position > nAll) position = nAll;
  QTreeWidgetItem* const last = nAll > 0 ? all.back() : nullptr;
  QTreeWidgetItem* parent = nullptr;
  // Appended at the end, the item is last in pre-order when it goes to the
  // top level or under the last item or one of its ancestors: the nearest
  // node of the level above it is then on that chain.
  bool bLastInOrder = position == nAll && level == 0;
  if (position == nAll && level > 0)
    for (QTreeWidgetItem* a = last; a && !bLastInOrder; a = a->parent())
      if (itemLevel(a) == level - 1) {
        parent = a;
        bLastInOrder = true;
      }
  if (level > 0 && !bLastInOrder)
    for (int i = position - 1; i >= 0; --i)
      if (itemLevel(all[i]) == level - 1) {
        parent = all[i];
        break;
      }
  // Among the parent's children it goes after those that come before
  // position, which in pre-order are the parent's children met before it.
  int row = 0;
  if (bLastInOrder) {
    row = parent ? parent->childCount() : tree->topLevelItemCount();
  } else {
    for (int i = 0; i < position; ++i)
      if (all[i]->parent() == parent) ++row;
  }
  if (parent) {
    mayHaveChildren(parent);
    parent->insertChild(row, it);
  } else {
    tree->insertTopLevelItem(row, it);
  }
  treeRowsChanged(tree);
  if (bLastInOrder) {
    treeItemAppended(tree, last, it);
    return nAll;
  }
  if (treeItemPutBefore(tree, parent, row, position, it)) return position;
  treeItemsChanged(tree);
  return indexOfItem(gadget, it);
}

void guiAddGadgetItems(int gadget, const std::vector<std::string>& texts) {
  if (auto* c = qobject_cast<QComboBox*>(gadgetWidget(gadget))) {
    // One insertion into the model instead of one per item: the combo
    // relays out once for the whole list.
    QStringList list;
    list.reserve((qsizetype)texts.size());
    for (const std::string& t : texts) list.append(qs(t));
    c->addItems(list);
    return;
  }
  for (const std::string& t : texts) guiAddGadgetItem(gadget, -1, t);
}

void guiRemoveGadgetItem(int gadget, int item) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* c = qobject_cast<QComboBox*>(w)) c->removeItem(item);
  else if (auto* l = qobject_cast<QListWidget*>(w)) delete l->takeItem(item);
  else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    QWidget* page = t->widget(item);
    t->removeTab(item);
    delete page;
  } else if (QTreeWidgetItem* it = itemAt(gadget, item)) {
    QTreeWidget* t = treeOf(gadget);
    if (gadgetRec(gadget)->kind == KIND_LISTICON) treeItemsChanged(t);
    else treeItemTakenOut(t, item, it);
    delete it;
    treeRowsChanged(t);
  }
}

void guiClearGadgetItems(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* c = qobject_cast<QComboBox*>(w)) c->clear();
  else if (auto* l = qobject_cast<QListWidget*>(w)) l->clear();
  else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    t->clear();
    treeItemsChanged(t);
    treeRowsChanged(t);
  }
  else if (auto* tabs = qobject_cast<QTabWidget*>(w))
    while (tabs->count()) guiRemoveGadgetItem(gadget, 0);
}

int guiCountGadgetItems(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
  if (auto* t = qobject_cast<QTabWidget*>(w)) return t->count();
  if (auto* t = qobject_cast<QTreeWidget*>(w))
    return gadgetRec(gadget)->kind == KIND_LISTICON ? t->topLevelItemCount() : (int)flatItems(t).size();
  return 0;
}

std::string guiGetGadgetItemText(int gadget, int item, int column) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* c = qobject_cast<QComboBox*>(w)) return ss(c->itemText(item));
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->item(item) ? ss(itemText(l->item(item))) : "";
  if (auto* t = qobject_cast<QTabWidget*>(w)) return ss(t->tabText(item));
  if (QTreeWidgetItem* it = itemAt(gadget, item)) return ss(itemText(it, column));
  return {};
}

void guiSetGadgetItemText(int gadget, int item, const std::string& text, int column) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* c = qobject_cast<QComboBox*>(w)) c->setItemText(item, qs(text));
  else if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (l->item(item)) setItemText(l->item(item), qs(text));
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) t->setTabText(item, qs(text));
  else if (QTreeWidgetItem* it = itemAt(gadget, item)) setItemText(it, column, qs(text));
}

void guiSetGadgetItemImage(int gadget, int item, int image) {
  if (!qobject_cast<QTreeWidget*>(gadgetWidget(gadget))) return;
  if (QTreeWidgetItem* it = itemAt(gadget, item)) setTreeItemImage(it, image);
}

int guiGetGadgetItemImage(int gadget, int item) {
  if (!qobject_cast<QTreeWidget*>(gadgetWidget(gadget))) return 0;
  const QTreeWidgetItem* it = itemAt(gadget, item);
  return it ? it->data(0, kImageNoRole).toInt() : 0;
}

void guiSetGadgetItemData(int gadget, int item, int64_t data) {
  QWidget* w = gadgetWidget(gadget);
  const QVariant v = QVariant::fromValue<qlonglong>(data);
  if (auto* c = qobject_cast<QComboBox*>(w)) c->setItemData(item, v);
  else if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (l->item(item)) l->item(item)->setData(Qt::UserRole, v);
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    if (t->widget(item)) t->widget(item)->setProperty("jixData", v);
  } else if (QTreeWidgetItem* it = itemAt(gadget, item)) {
    it->setData(0, Qt::UserRole, v);
    if (gadgetRec(gadget)->kind != KIND_LISTICON) orderOf(treeOf(gadget))->datas[(size_t)item] = data;
  }
}

int64_t guiGetGadgetItemData(int gadget, int item) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->itemData(item).toLongLong();
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->item(item) ? l->item(item)->data(Qt::UserRole).toLongLong() : 0;
  if (auto* t = qobject_cast<QTabWidget*>(w)) return t->widget(item) ? t->widget(item)->property("jixData").toLongLong() : 0;
  if (QTreeWidgetItem* it = itemAt(gadget, item)) return it->data(0, Qt::UserRole).toLongLong();
  return 0;
}

std::vector<int64_t> guiGetGadgetItemDatas(int gadget) {
  std::vector<int64_t> a;
  auto* t = qobject_cast<QTreeWidget*>(gadgetWidget(gadget));
  if (t && gadgetRec(gadget)->kind != KIND_LISTICON) {
    flatItems(t);
    return orderOf(t)->datas;
  }
  const int n = guiCountGadgetItems(gadget);
  a.reserve(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; i++) a.push_back(guiGetGadgetItemData(gadget, i));
  return a;
}

int guiGetGadgetItemState(int gadget, int item) {
  QWidget* w = gadgetWidget(gadget);
  int s = 0;
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (l->item(item) && l->item(item)->isSelected()) s |= GUI_ITEM_SELECTED;
  } else if (QTreeWidgetItem* it = itemAt(gadget, item)) {
    if (it->isSelected()) s |= GUI_ITEM_SELECTED;
    if (it->checkState(0) == Qt::Checked) s |= GUI_ITEM_CHECKED;
    if (it->isExpanded()) s |= GUI_ITEM_EXPANDED;
  }
  return s;
}

void guiSetGadgetItemState(int gadget, int item, int state) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (l->item(item)) l->item(item)->setSelected(state & GUI_ITEM_SELECTED);
  } else if (QTreeWidgetItem* it = itemAt(gadget, item)) {
    it->setSelected(state & GUI_ITEM_SELECTED);
    if (it->data(0, Qt::CheckStateRole).isValid() || (state & GUI_ITEM_CHECKED))
      it->setCheckState(0, state & GUI_ITEM_CHECKED ? Qt::Checked : Qt::Unchecked);
    setItemExpanded(it, state & GUI_ITEM_EXPANDED);
  }
}

void guiSetGadgetItemColor(int gadget, int item, int which, int bgr) {
  QTreeWidgetItem* it = itemAt(gadget, item);
  if (!it) return;
  for (int c = 0; c < it->columnCount(); ++c) {
    const QBrush b = bgr < 0 ? QBrush() : QBrush(fromBGR(bgr));
    if (which == GUI_COLOR_BACK) it->setBackground(c, b);
    else it->setForeground(c, b);
  }
}

int guiGetGadgetState(int gadget) {
  const GadgetRec* r = gadgetRec(gadget);
  if (!r) return 0;
  QWidget* w = r->widget;
  if (auto* c = qobject_cast<QCheckBox*>(w))
    return c->checkState() == Qt::PartiallyChecked ? -1 : c->checkState() == Qt::Checked ? 1 : 0;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? 1 : 0;
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
  if (auto* t = qobject_cast<QTreeWidget*>(w)) return indexOfItem(gadget, t->currentItem());
  if (auto* t = qobject_cast<QTabWidget*>(w)) return t->currentIndex();
  if (auto* p = qobject_cast<QProgressBar*>(w)) return p->value();
  if (auto* s = qobject_cast<QAbstractSlider*>(w)) return s->value();
  if (auto* s = qobject_cast<QSplitter*>(w)) return s->sizes().value(0);
  if (auto* e = dynamic_cast<GuiShortcutEdit*>(w)) return e->code();
  if (r->kind == KIND_IPADDRESS) {
    // As the program holds an address: the first number in the lowest byte.
    const QStringList parts = static_cast<QLineEdit*>(w)->text().split('.');
    uint32_t a = 0;
    for (int i = 0; i < 4; ++i) a |= (parts.value(i).trimmed().toUInt() & 0xFF) << (8 * i);
    return (int)a;
  }
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->cursorPosition();
  return 0;
}

void guiSetGadgetState(int gadget, int state) {
  const GadgetRec* r = gadgetRec(gadget);
  if (!r) return;
  QWidget* w = r->widget;
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setCheckState(state < 0 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setChecked(state != 0);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setCurrentIndex(state);
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->setCurrentRow(state);
  } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    QTreeWidgetItem* it = itemAt(gadget, state);
    t->setCurrentItem(it);
    if (!it) t->clearSelection();
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    t->setCurrentIndex(state);
  } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
    p->setValue(state);
  } else if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
    s->setValue(state);
  } else if (auto* s = qobject_cast<QSplitter*>(w)) {
    const int total = (s->orientation() == Qt::Horizontal ? s->width() : s->height()) - s->handleWidth();
    s->setSizes({state, std::max(0, total - state)});
  } else if (auto* e = dynamic_cast<GuiShortcutEdit*>(w)) {
    e->setCode(state);
  } else if (r->kind == KIND_IPADDRESS) {
    const uint32_t a = (uint32_t)state;
    static_cast<QLineEdit*>(w)->setText(QString("%1.%2.%3.%4").arg(a & 0xFF).arg((a >> 8) & 0xFF)
                                            .arg((a >> 16) & 0xFF).arg(a >> 24));
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setCursorPosition(state);
  }
}

namespace {

struct tyTabArea {
  QRect area;   // the page area, in the panel's coordinates
  int nTabRow = 0;
};

// The page area that a tab's gadgets can use, and the tab row above it,
// laid out now even when the panel has not been shown yet. A tab panel lays
// itself out only while visible, so a hidden one's window is shown without
// going on the screen for the measurement; that touches every gadget of the
// window, so a measurement is kept for as long as the panel's size and the
// depth of its tab row are those it was made at (a builder asks after every
// tab it adds).
tyTabArea tabArea(QTabWidget* t) {
  struct tyKept {
    QPointer<QTabWidget> panel;
    QSize size, tabRow;
    int nPosition = -1;
    tyTabArea a;
  };
  static tyKept kept;
  // Tabs along the top or bottom take the row's height from the page, along
  // a side its width; the row's other measure grows with every tab added.
  const QSize hint = t->tabBar()->sizeHint();
  const bool bAcross = t->tabPosition() == QTabWidget::North || t->tabPosition() == QTabWidget::South;
  const QSize tabRow = bAcross ? QSize(0, hint.height()) : QSize(hint.width(), 0);
  const bool hidden = !t->isVisible();
  if (hidden && kept.panel == t && kept.size == t->size() && kept.tabRow == tabRow &&
      kept.nPosition == t->tabPosition() && t->count() > 0)
    return kept.a;
  // Only a window not shown yet is shown for the measurement and hidden
  // again; a panel on a page not shown, in a window that is, leaves the
  // window alone (hiding it would take its activation and keyboard focus).
  QWidget* top = t->window();
  const bool dontShow = top->testAttribute(Qt::WA_DontShowOnScreen);
  const bool showTop = hidden && !top->isVisible();
  if (showTop) {
    top->setAttribute(Qt::WA_DontShowOnScreen, true);
    top->show();
  }
  tyTabArea a;
  QWidget* page = t->currentWidget() ? t->currentWidget() : t->widget(0);
  a.area = page ? page->geometry() : QRect();
  if (page) a.area.moveTopLeft(page->parentWidget()->mapTo(t, a.area.topLeft()));
  a.nTabRow = t->tabBar()->height();
  if (showTop) {
    top->hide();
    top->setAttribute(Qt::WA_DontShowOnScreen, dontShow);
  }
  kept = {t, t->size(), tabRow, static_cast<int>(t->tabPosition()), a};
  return a;
}

}  // namespace

int guiGetGadgetAttribute(int gadget, int attribute) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* s = qobject_cast<QScrollArea*>(w)) {
    switch (attribute) {
      case GUI_ATTR_INNER_WIDTH: return s->widget()->width();
      case GUI_ATTR_INNER_HEIGHT: return s->widget()->height();
      case GUI_ATTR_SCROLL_X: return s->horizontalScrollBar()->value();
      case GUI_ATTR_SCROLL_Y: return s->verticalScrollBar()->value();
    }
  } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
    switch (attribute) {
      case GUI_ATTR_MINIMUM: return sb->minimum();
      case GUI_ATTR_MAXIMUM: return sb->maximum() + sb->pageStep() - 1;
      case GUI_ATTR_PAGE: return sb->pageStep();
    }
  } else if (auto* sl = qobject_cast<QAbstractSlider*>(w)) {
    if (attribute == GUI_ATTR_MINIMUM) return sl->minimum();
    if (attribute == GUI_ATTR_MAXIMUM) return sl->maximum();
  } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
    if (attribute == GUI_ATTR_MINIMUM) return p->minimum();
    if (attribute == GUI_ATTR_MAXIMUM) return p->maximum();
  } else if (auto* sp = qobject_cast<QSplitter*>(w)) {
    if (sp->count() == 2) {
      if (attribute == GUI_ATTR_FIRST_MINIMUM) return sp->orientation() == Qt::Horizontal ? sp->widget(0)->minimumWidth() : sp->widget(0)->minimumHeight();
      if (attribute == GUI_ATTR_SECOND_MINIMUM) return sp->orientation() == Qt::Horizontal ? sp->widget(1)->minimumWidth() : sp->widget(1)->minimumHeight();
    }
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    const tyTabArea a = tabArea(t);
    if (attribute == GUI_ATTR_TAB_CONTENT_WIDTH) return a.area.width();
    if (attribute == GUI_ATTR_TAB_CONTENT_HEIGHT) return a.area.height();
    if (attribute == GUI_ATTR_TAB_ROW_HEIGHT) return a.nTabRow;
  }
  return 0;
}

void guiSetGadgetAttribute(int gadget, int attribute, int value) {
  QWidget* w = gadgetWidget(gadget);
  if (auto* s = qobject_cast<QScrollArea*>(w)) {
    switch (attribute) {
      case GUI_ATTR_INNER_WIDTH: s->widget()->resize(value, s->widget()->height()); refitScrollArea(s); break;
      case GUI_ATTR_INNER_HEIGHT: s->widget()->resize(s->widget()->width(), value); refitScrollArea(s); break;
      case GUI_ATTR_SCROLL_X: s->horizontalScrollBar()->setValue(value); break;
      case GUI_ATTR_SCROLL_Y: s->verticalScrollBar()->setValue(value); break;
    }
  } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
    const int maxProgram = sb->maximum() + sb->pageStep() - 1;
    switch (attribute) {
      case GUI_ATTR_MINIMUM: sb->setMinimum(value); break;
      case GUI_ATTR_MAXIMUM: sb->setMaximum(std::max(sb->minimum(), value - sb->pageStep() + 1)); break;
      case GUI_ATTR_PAGE:
        sb->setPageStep(value);
        sb->setMaximum(std::max(sb->minimum(), maxProgram - value + 1));
        break;
    }
  } else if (auto* sl = qobject_cast<QAbstractSlider*>(w)) {
    if (attribute == GUI_ATTR_MINIMUM) sl->setMinimum(value);
    if (attribute == GUI_ATTR_MAXIMUM) sl->setMaximum(value);
  } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
    if (attribute == GUI_ATTR_MINIMUM) p->setMinimum(value);
    if (attribute == GUI_ATTR_MAXIMUM) p->setMaximum(value);
  } else if (auto* sp = qobject_cast<QSplitter*>(w)) {
    const int i = attribute == GUI_ATTR_FIRST_MINIMUM ? 0 : attribute == GUI_ATTR_SECOND_MINIMUM ? 1 : -1;
    if (i >= 0 && sp->widget(i)) {
      if (sp->orientation() == Qt::Horizontal) sp->widget(i)->setMinimumWidth(value);
      else sp->widget(i)->setMinimumHeight(value);
    }
  }
}

void guiSetGadgetColor(int gadget, int which, int bgr) {
  auto it = gGadgets.find(gadget);
  if (it == gGadgets.end() || !it->second.widget) return;
  QWidget* w = it->second.widget;
  if (which == GUI_COLOR_BACK) it->second.back = bgr;
  else it->second.front = bgr;
  const bool back = which == GUI_COLOR_BACK;
  const QPalette::ColorRole kBack[] = {QPalette::Window, QPalette::Base, QPalette::Button};
  const QPalette::ColorRole kFront[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
  const QPalette::ColorRole* roles = back ? kBack : kFront;
  const QColor c = bgr < 0 ? QColor() : fromBGR(bgr);
  const bool autoFill = bgr >= 0 || it->second.kind == KIND_CONTAINER;
  // A colour the gadget already has as its own costs nothing again (the
  // editor's panels are coloured again each time they are shown).
  if (bgr >= 0 && (!back || w->autoFillBackground() == autoFill)) {
    const QPalette& now = w->palette();
    bool same = true;
    for (int r = 0; r < 3 && same; r++)
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        same = same && now.isBrushSet(g, roles[r]) && now.color(g, roles[r]) == c;
    if (same) return;
  }
  QPalette p = w->palette();
  const QPalette def = bgr < 0 ? w->style()->standardPalette() : QPalette();
  for (int r = 0; r < 3; r++)
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
      p.setColor(g, roles[r], bgr < 0 ? def.color(g, roles[r]) : c);
  w->setPalette(p);
  if (back) w->setAutoFillBackground(autoFill);
}

int guiGetGadgetColor(int gadget, int which) {
  const GadgetRec* r = gadgetRec(gadget);
  if (!r) return -1;
  return which == GUI_COLOR_BACK ? r->back : r->front;
}

namespace {
int gToolTipWidth = 0;
int gToolTipDuration = -1;
}  // namespace

void guiSetToolTipDisplay(int maxWidth, int durationMs) {
  gToolTipWidth = maxWidth;
  gToolTipDuration = durationMs;
}

namespace {
// A rich-text tip wraps at the given width; plain tips do not wrap at all.
QString shownTip(const QString& tip) {
  if (gToolTipWidth <= 0 || tip.isEmpty()) return tip;
  return QString("<div style='max-width:%1px'>%2</div>").arg(gToolTipWidth).arg(tip.toHtmlEscaped().replace('\n', "<br>"));
}

// Shows the whole text of a report list's cell that its column cuts off, as
// the tip over that cell; a cell shown whole has no tip.
class LabelTips : public QObject {
 public:
  explicit LabelTips(QTreeWidget* t) : QObject(t), t_(t) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return false;
    auto* h = static_cast<QHelpEvent*>(e);
    const QModelIndex i = t_->indexAt(h->pos());
    if (i.isValid() && !i.data(Qt::ToolTipRole).isNull()) return false;  // the cell's own tip
    const QString text = i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
    const QRect cell = i.isValid() ? t_->visualRect(i) : QRect();
    if (text.isEmpty() || !isCut(i, cell)) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(h->globalPos(), shownTip(text), t_->viewport(), cell, gToolTipDuration);
    return true;
  }

 private:
  bool isCut(const QModelIndex& i, const QRect& cell) const {
    QStyleOptionViewItem o;
    o.initFrom(t_);
    o.font = t_->font();
    o.rect = cell;
    o.features = QStyleOptionViewItem::HasDisplay;
    if (!i.data(Qt::DecorationRole).isNull()) o.features |= QStyleOptionViewItem::HasDecoration;
    o.decorationSize = t_->iconSize();
    if (i.flags() & Qt::ItemIsUserCheckable) o.features |= QStyleOptionViewItem::HasCheckIndicator;
    QStyledItemDelegate measure;
    return measure.sizeHint(o, i).width() > cell.width();
  }
  QTreeWidget* t_;
};
}  // namespace

void guiSetListIconLabelTips(int gadget) {
  auto* t = qobject_cast<QTreeWidget*>(gadgetWidget(gadget));
  if (!t || t->property("jixLabelTips").toBool()) return;
  t->setProperty("jixLabelTips", true);
  t->viewport()->installEventFilter(new LabelTips(t));
}

std::string guiShownToolTip() {
  if (!QToolTip::isVisible()) return std::string();
  const QString t = QToolTip::text();
  return ss(Qt::mightBeRichText(t) ? QTextDocumentFragment::fromHtml(t).toPlainText() : t);
}

void guiGadgetToolTip(int gadget, const std::string& text) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return;
  w->setProperty("jixToolTip", qs(text));
  const QString tip = shownTip(qsShown(text));
  w->setToolTip(tip);
  w->setToolTipDuration(gToolTipDuration);
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
    c->lineEdit()->setToolTip(tip);
    c->lineEdit()->setToolTipDuration(gToolTipDuration);
  }
}

std::string guiGetGadgetToolTip(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  return w ? ss(w->property("jixToolTip").toString()) : std::string();
}

void guiSetGadgetData(int gadget, int64_t data) {
  auto it = gGadgets.find(gadget);
  if (it != gGadgets.end()) it->second.data = data;
}

int64_t guiGetGadgetData(int gadget) {
  const GadgetRec* r = gadgetRec(gadget);
  return r ? r->data : 0;
}

void guiSetActiveGadget(int gadget) {
  if (QWidget* w = gadgetWidget(gadget)) w->setFocus(Qt::OtherFocusReason);
}

int guiGetActiveGadget(int nWindow) {
  auto it = gWindows.find(nWindow);
  if (it == gWindows.end() || !it->second.top) return -1;
  QWidget* f = it->second.top->focusWidget();
  return f ? gadgetOfWidget(f) : -1;
}

int guiGadgetRequiredWidth(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return 0;
  if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) {
    // One line per line feed: the widest line decides.
    const QFontMetrics fm(l->font());
    int widest = 0;
    for (const QString& line : l->text().split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest + 2 * l->frameWidth() + 2;
  }
  return w->sizeHint().width();
}

namespace {

QString captionOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    QString out;  // the accelerator marks are not drawn
    const QString t = b->text();
    for (int i = 0; i < t.size(); i++) {
      if (t[i] == '&' && i + 1 < t.size()) i++;
      out += t[i];
    }
    return out;
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  return {};
}

int widestLineOf(const QString& s, const QFontMetrics& fm) {
  int n = 0;
  for (const QString& line : s.split('\n')) n = std::max(n, fm.horizontalAdvance(line));
  return n;
}

// What a label's frame and margins take of its width.
int labelFrame(const QLabel* l) { return 2 * (l->frameWidth() + l->margin()); }

}  // namespace

int guiCaptionWidth(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return 0;
  const QString text = captionOf(w);
  if (text.isEmpty()) return 0;
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<QLabel*>(w)) return widestLineOf(text, fm) + labelFrame(l) + 2;
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) return w->sizeHint().width();
  if (qobject_cast<QPushButton*>(w))
    return widestLineOf(text, fm) + 2 * (w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 1);
  if (qobject_cast<QGroupBox*>(w)) return fm.horizontalAdvance(text) + 16;
  return 0;
}

bool guiHasCaption(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (!w || captionOf(w).isEmpty()) return false;
  return qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
         qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w);
}

bool guiIsComboBox(int gadget) { return qobject_cast<QComboBox*>(gadgetWidget(gadget)) != nullptr; }

int guiCaptionHeight(int gadget, int width) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return 0;
  const QString text = captionOf(w);
  const QFontMetrics fm(w->font());
  const int nLines = int(text.count('\n')) + 1;
  if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap()) {
    const int cw = std::max(1, width - labelFrame(l));
    const int nLaidOut = fm.boundingRect(QRect(0, 0, cw, 1 << 20), Qt::TextWordWrap | int(l->alignment()), text).height();
    // More than one line as the label itself lays them out: a larger face's
    // lines can take more room than its metrics' line height.
    if (nLaidOut > fm.height() + fm.lineSpacing() / 2) return std::max(nLaidOut + labelFrame(l), l->heightForWidth(width));
    return nLaidOut + labelFrame(l);
  }
  return (nLines - 1) * fm.lineSpacing() + fm.height();
}

int guiCaptionWordWidth(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return 0;
  const QFontMetrics fm(w->font());
  // Between the places the language's line breaking allows a break (blanks,
  // or nearly every character of a Japanese text).
  int n = 0;
  for (const QString& line : captionOf(w).split('\n')) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Line, line);
    qsizetype from = 0;
    for (qsizetype at = f.toNextBoundary(); at != -1; at = f.toNextBoundary()) {
      n = std::max(n, fm.horizontalAdvance(line.mid(from, at - from).trimmed()));
      from = at;
    }
  }
  if (auto* l = qobject_cast<QLabel*>(w)) n += labelFrame(l);
  return n;
}

int guiCaptionAlignment(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  auto* l = qobject_cast<QLabel*>(w);
  if (!l) return qobject_cast<QPushButton*>(w) ? 0 : -1;
  if (l->alignment() & Qt::AlignRight) return 1;
  if (l->alignment() & Qt::AlignHCenter) return 0;
  return -1;
}

int guiComboItemWidth(int gadget, int item) {
  auto* c = qobject_cast<QComboBox*>(gadgetWidget(gadget));
  if (!c || item < 0 || item >= c->count()) return 0;
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  const QRect edit = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  // The box draws its text a pixel inside the edit field on each side and
  // clips it at the field: a glyph's ink may reach past its advance.
  const QFontMetrics fm(c->font());
  const QString text = c->itemText(item);
  const int nInk = std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
  return nInk + 2 + (c->width() - edit.width());
}

intptr_t guiGadgetParentKey(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  return w ? reinterpret_cast<intptr_t>(w->parentWidget()) : 0;
}

void guiGadgetParentSize(int gadget, int& width, int& height) {
  QWidget* w = gadgetWidget(gadget);
  QWidget* p = w ? w->parentWidget() : nullptr;
  width = p ? p->width() : 0;
  height = p ? p->height() : 0;
}

int guiGadgetRequiredHeight(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  return w ? w->sizeHint().height() : 0;
}

namespace {

// A number as a field holds it: digits, a sign, colons, blanks and one separator.
bool numberText(const QString& s, QChar mark) {
  int nMarks = 0, nDigits = 0;
  for (const QChar c : s) {
    if (c.isDigit()) nDigits++;
    else if (c == mark) nMarks++;
    else if (c != ':' && c != '+' && c != '-' && c != ' ') return false;
  }
  return nDigits > 0 && nMarks <= 1;
}

char decimalMarkOf(int gadget) {
  const GadgetRec* r = gadgetRec(gadget);
  return r && r->decimal != 0 && r->decimal != '.' ? r->decimal : 0;
}

// A number field's text as shown, from its text as the program keeps it, and back.
QString shownText(int gadget, const QString& t) {
  const char m = decimalMarkOf(gadget);
  if (!m || !numberText(t, '.')) return t;
  return QString(t).replace('.', QChar(m));
}
std::string keptText(int gadget, const QString& t) {
  const char m = decimalMarkOf(gadget);
  if (!m || !t.contains(QChar(m)) || !numberText(t, QChar(m))) return ss(t);
  return ss(QString(t).replace(QChar(m), '.'));
}

}  // namespace

void guiSetGadgetDecimalMark(int gadget, char mark) {
  auto it = gGadgets.find(gadget);
  if (it == gGadgets.end()) return;
  const std::string kept = guiGetGadgetText(gadget);
  it->second.decimal = mark == '.' ? 0 : mark;
  if (qobject_cast<QLineEdit*>(it->second.widget.data())) guiSetGadgetText(gadget, kept);
}

namespace {

// A text the program puts into a field the user is not typing in shows from
// its start, as the user reads it: Qt leaves the cursor at the end, which
// scrolls a text longer than the field to its tail.
void showFromStart(QLineEdit* e, const QString& t) {
  e->setText(t);
  if (!e->hasFocus()) e->setCursorPosition(0);
}

}  // namespace

namespace {

// A caption longer than any gadget could show is given to the toolkit cut,
// so that laying it out and drawing it cost what shows; the gadget's text
// read back is still the whole one. A field's text is the user's to edit:
// it is never cut.
constexpr const char* kWholeText = "jixWholeText";
QString shownCaption(QWidget* g, const std::string& text) {
  const std::string_view v = guiFirstChars(text);
  if (v.size() == text.size()) {
    if (g->property(kWholeText).isValid()) g->setProperty(kWholeText, QVariant());
    return qs(text);
  }
  g->setProperty(kWholeText, QByteArray::fromStdString(text));
  return QString::fromUtf8(v.data(), (qsizetype)v.size());
}
bool isCaption(QWidget* g) {
  return qobject_cast<QLabel*>(g) || qobject_cast<QAbstractButton*>(g) || qobject_cast<QGroupBox*>(g) ||
         !(qobject_cast<QLineEdit*>(g) || qobject_cast<QComboBox*>(g) || qobject_cast<QTextEdit*>(g));
}

}  // namespace

void guiSetGadgetText(int gadget, const std::string& text) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return;
  const QString t = shownText(gadget, isCaption(g) ? shownCaption(g, text) : qs(text));
  // A caption given again the text it shows is no new caption (a label's
  // text also takes the place of its picture); a field's or a combo box's
  // own text is not a caption (captionOf).
  const auto noteIfNew = [gadget, &t](const QString& now, bool bPicture = false) {
    if (now != t || bPicture) noteCaptionChange(gadget);
  };
  if (auto* l = qobject_cast<QLabel*>(g)) {
    noteIfNew(l->text(), !l->pixmap().isNull());
    l->setText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(g)) {
    noteIfNew(b->text());
    b->setText(t);
  } else if (auto* e = qobject_cast<QLineEdit*>(g)) {
    showFromStart(e, t);
  } else if (auto* c = qobject_cast<QComboBox*>(g)) {
    if (!c->isEditable()) c->setCurrentIndex(c->findText(t));
    else if (c->lineEdit()) showFromStart(c->lineEdit(), t);
    else c->setEditText(t);
  } else if (auto* f = qobject_cast<QGroupBox*>(g)) {
    noteIfNew(f->title());
    f->setTitle(t);
  } else if (auto* te = qobject_cast<QTextEdit*>(g)) {
    te->setPlainText(t);
  } else {
    g->setWindowTitle(t);
  }
}

std::string guiGetGadgetText(int gadget) {
  QWidget* g = gadgetWidget(gadget);
  if (!g) return {};
  if (const QVariant whole = g->property(kWholeText); whole.isValid()) return whole.toByteArray().toStdString();
  if (auto* l = qobject_cast<QLabel*>(g)) return ss(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(g)) return ss(b->text());
  if (auto* e = qobject_cast<QLineEdit*>(g)) return keptText(gadget, e->text());
  if (auto* c = qobject_cast<QComboBox*>(g)) return c->isEditable() ? keptText(gadget, c->currentText()) : ss(c->currentText());
  if (auto* f = qobject_cast<QGroupBox*>(g)) return ss(f->title());
  if (auto* te = qobject_cast<QTextEdit*>(g)) return ss(te->toPlainText());
  return ss(g->windowTitle());
}
