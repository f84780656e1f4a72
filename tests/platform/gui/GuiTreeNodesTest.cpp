// A tree's nodes, drawn with their texts kept laid out, look to the pixel as
// the style draws them itself: plain, bold, selected and highlighted nodes,
// nodes with and without icons at each level, texts cut short, right to left,
// on two lines, with a tab, empty; drawn again after nodes went in and out,
// with the tree focused, scrolled and narrowed; and so drawn from the nodes'
// kept pictures too. A node put in or taken out is shown by one drawing of
// the whole tree. And the rows a tree shows, marked as nodes without
// children where they have none, are the rows and places of a tree without
// the marks, through sub-cues put in and taken out, nodes expanded before
// and after they have children, and the keyboard.
#include "GuiTestEnv.h"
#include "platform/gui/internal/GuiInternal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWindow = 2, kTree = 80, kIcon = 81, kOtherIcon = 82;

class GuiTreeNodes : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 420, 400, "Tree", GUI_WINDOW_SYSTEM_MENU));
    ASSERT_TRUE(guiCreateImageFromPixels(kIcon, std::vector<uint32_t>(16 * 16, 0xFF2060C0u), 16, 16, 32));
    std::vector<uint32_t> stripes(16 * 16);
    for (size_t i = 0; i < stripes.size(); i++) stripes[i] = (i / 16) % 2 ? 0xFFE0A020u : 0x80FFFFFFu;
    ASSERT_TRUE(guiCreateImageFromPixels(kOtherIcon, stripes, 16, 16, 32));
    ASSERT_TRUE(guiCreateTree(kTree, 0, 0, 240, 300, 0));
    drain();
  }
  void TearDown() override {
    guiCloseWindow(kWindow);
    guiFreeImage(kIcon);
    guiFreeImage(kOtherIcon);
    drain();
  }
  static void drain() {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != 0) {
    }
  }
  static QTreeWidget* tree() { return qobject_cast<QTreeWidget*>(guiint::gadgetWidget(kTree)); }

  // The nodes of a production with cues as the editor shows them, and
  // texts the style lays out in other ways.
  static void fill() {
    guiAddGadgetItem(kTree, -1, "A production", kIcon, 0);
    const char* const texts[] = {
        "Q1 The first cue",
        "Q2 A cue with a description far too long for the width of the tree, cut short",
        "Q3 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",  // right to left
        "Q4 two\nlines",
        "Q5\ttabbed",
        "",
        "Q7 bold",
        "Q8 highlighted for a drop",
        "Q9 Jump (5) \xC3\xA9t\xC3\xA9 \xE2\x80\x94 ff fi",
    };
    int n = 0;
    for (const char* t : texts) guiAddGadgetItem(kTree, -1, t, n++ % 3 == 2 ? 0 : (n % 2 ? kIcon : kOtherIcon), 1);
    guiAddGadgetItem(kTree, -1, "<1> a sub-cue", kIcon, 2);
    guiAddGadgetItem(kTree, -1, "<2> another sub-cue", 0, 2);
    for (int i = 10; i < 40; i++) guiAddGadgetItem(kTree, -1, "Q" + std::to_string(i) + " Cue " + std::to_string(i), kIcon, 1);
    guiTreeExpand(kTree, 0, true);
    guiTreeExpand(kTree, 9, true);
    guiSetTreeItemBold(kTree, 7, true);
    guiSetTreeItemDropHighlight(kTree, 8, true);
  }

  // The tree as the style draws every node itself, and as it is drawn.
  static void expectAsTheStyleDraws(const char* sWhen) {
    SCOPED_TRACE(sWhen);
    QTreeWidget* t = tree();
    ASSERT_NE(t, nullptr);
    drain();
    const QImage drawn = t->grab().toImage();
    QAbstractItemDelegate* kept = t->itemDelegate();
    auto* plain = new QStyledItemDelegate(t);
    t->setItemDelegate(plain);
    drain();
    const QImage byStyle = t->grab().toImage();
    t->setItemDelegate(kept);
    delete plain;
    drain();
    ASSERT_EQ(drawn.size(), byStyle.size());
    // The comparison means something only where the nodes' texts are drawn.
    int nInked = 0;
    for (int y = 0; y < byStyle.height(); y++)
      for (int x = 0; x < byStyle.width(); x++) nInked += qGray(byStyle.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(nInked, 200) << "the tree shows texts";
    int nDiffer = 0, nFirstX = -1, nFirstY = -1;
    for (int y = 0; y < byStyle.height(); y++)
      for (int x = 0; x < byStyle.width(); x++)
        if (drawn.pixel(x, y) != byStyle.pixel(x, y) && nDiffer++ == 0) {
          nFirstX = x;
          nFirstY = y;
        }
    EXPECT_EQ(nDiffer, 0) << "first at " << nFirstX << "," << nFirstY;
  }

  // What is done to the filled tree, one step after the other, and the
  // tree drawn after each.
  struct tyStep {
    const char* sWhen;
    std::function<void()> act;
  };
  static const std::vector<tyStep>& steps() {
    static const std::vector<tyStep> kSteps = {
        {"filled, nothing selected", [] {}},
        {"a node selected", [] { guiSetGadgetState(kTree, 1); }},
        {"the bold node selected", [] { guiSetGadgetState(kTree, 7); }},
        {"the tree with focus", [] { guiSetActiveGadget(kTree); }},
        {"a node put in above", [] { guiAddGadgetItem(kTree, 1, "Q0 put in", kIcon, 1); }},
        {"a node taken out", [] { guiRemoveGadgetItem(kTree, 2); }},
        {"a node's text changed", [] { guiSetGadgetItemText(kTree, 1, "Q0 retitled, and now much longer than the tree"); }},
        {"scrolled down", [] { guiSetGadgetState(kTree, guiCountGadgetItems(kTree) - 1); }},
        {"narrowed", [] { guiResizeGadget(kTree, GUI_KEEP, GUI_KEEP, 150, GUI_KEEP); }},
        {"bold taken off, highlight taken off", [] {
           guiSetGadgetState(kTree, 3);
           guiSetTreeItemBold(kTree, 7, false);
           guiSetTreeItemDropHighlight(kTree, 8, false);
         }},
    };
    return kSteps;
  }
};

TEST_F(GuiTreeNodes, NodesLookAsTheStyleDrawsThem) {
  ASSERT_NE(tree(), nullptr);
  EXPECT_NE(dynamic_cast<QStyledItemDelegate*>(tree()->itemDelegate()), nullptr);
  fill();
  for (const auto& s : steps()) {
    s.act();
    expectAsTheStyleDraws(s.sWhen);
  }
}

// The nodes drawn from their kept pictures, in both kinds of 32-bit pixels a
// window's pixels come in, and drawn again from pictures kept before, look
// to the pixel as the style draws them, through the same steps and a change
// of the tree's colours; and pictures are what they were drawn from.
TEST_F(GuiTreeNodes, NodesDrawnFromKeptPicturesLookAsTheStyleDrawsThem) {
  QTreeWidget* t = tree();
  ASSERT_NE(t, nullptr);
  fill();
  std::vector<tyStep> all = steps();
  all.push_back({"the tree's colours changed", [] {
                   guiSetGadgetColor(kTree, GUI_COLOR_BACK, 0xE0F0FF);
                   guiSetGadgetColor(kTree, GUI_COLOR_FRONT, 0x402000);
                 }});
  for (const auto& s : all) {
    SCOPED_TRACE(s.sWhen);
    s.act();
    drain();
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
      SCOPED_TRACE(format);
      const auto rendered = [t, format] {
        QImage image(t->size(), format);
        image.fill(Qt::transparent);
        t->render(&image);
        return image;
      };
      const QImage first = rendered(), again = rendered();
      EXPECT_GT(guiint::keptTreeNodePictures(t), 0u);
      QAbstractItemDelegate* kept = t->itemDelegate();
      auto* plain = new QStyledItemDelegate(t);
      t->setItemDelegate(plain);
      const QImage byStyle = rendered();
      t->setItemDelegate(kept);
      delete plain;
      int nDiffer = 0, nAgainDiffer = 0;
      for (int y = 0; y < byStyle.height(); y++)
        for (int x = 0; x < byStyle.width(); x++) {
          nDiffer += first.pixel(x, y) != byStyle.pixel(x, y) ? 1 : 0;
          nAgainDiffer += again.pixel(x, y) != byStyle.pixel(x, y) ? 1 : 0;
        }
      EXPECT_EQ(nDiffer, 0);
      EXPECT_EQ(nAgainDiffer, 0);
    }
  }
}

// The rects the tree's rows were drawn in, one for each drawing.
class PaintsSeen : public QObject {
public:
  std::vector<QRect> rects;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
};

// A node put in or taken out above the nodes shown moves every row below it:
// one drawing of the whole tree shows the change, never first the rows whose
// look it changed (the selection's) in their new places among the others in
// their old, and then the whole tree again.
TEST_F(GuiTreeNodes, ANodePutInOrTakenOutIsShownByOneDrawingOfTheWholeTree) {
  QTreeWidget* t = tree();
  ASSERT_NE(t, nullptr);
  guiAddGadgetItem(kTree, -1, "A production", kIcon, 0);
  for (int i = 1; i <= 40; i++) guiAddGadgetItem(kTree, -1, "Q" + std::to_string(i), kIcon, 1);
  guiTreeExpand(kTree, 0, true);
  const struct {
    const char* sEdit;
    std::function<void()> act;
  } kEdits[] = {
      {"the selected node taken out", [] { guiRemoveGadgetItem(kTree, 2); }},
      {"a node taken out above the selected", [] { guiRemoveGadgetItem(kTree, 1); }},
      {"a node put in above the selected", [] { guiAddGadgetItem(kTree, 1, "Q0", kIcon, 1); }},
      {"a node put in and another taken out", [] {
         guiAddGadgetItem(kTree, 1, "Q0b", kIcon, 1);
         guiRemoveGadgetItem(kTree, 3);
       }},
  };
  for (const auto& e : kEdits) {
    SCOPED_TRACE(e.sEdit);
    guiSetGadgetState(kTree, 2);
    for (int i = 0; i < 5; i++) drain();
    PaintsSeen seen;
    t->viewport()->installEventFilter(&seen);
    e.act();
    // A few turns of the event loop: the tree lays its rows out at a timer
    // of no delay where nothing asks to draw it at once.
    for (int i = 0; i < 5; i++) drain();
    t->viewport()->removeEventFilter(&seen);
    ASSERT_EQ(seen.rects.size(), 1u);
    EXPECT_EQ(seen.rects[0], t->viewport()->rect());
  }
}

// A row the tree shows: its node's text and level.
struct tyShownRow {
  std::string sText;
  int nLevel = 0;
  bool operator==(const tyShownRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const tyShownRow& r) { return os << r.nLevel << ":" << r.sText; }

class GuiTreeRows : public GuiTreeNodes {
protected:
  // Every node in order, shown or not.
  static std::vector<QTreeWidgetItem*> allNodes() {
    std::vector<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator i(tree()); *i; ++i) all.push_back(*i);
    return all;
  }

  // The rows shown, each where a tree of rows of one height places it: the
  // k-th row shown k rows down, indented for its level.
  static std::vector<tyShownRow> shownRows() {
    QTreeWidget* t = tree();
    std::vector<tyShownRow> rows;
    int nHeight = 0;
    for (const QTreeWidgetItem* it : allNodes()) {
      const QRect r = t->visualItemRect(it);
      if (!r.isValid()) continue;
      int nLevel = 0;
      for (const QTreeWidgetItem* p = it->parent(); p; p = p->parent()) nLevel++;
      if (rows.empty()) nHeight = r.height();
      EXPECT_GT(nHeight, 0);
      EXPECT_EQ(r.height(), nHeight) << it->text(0).toStdString();
      EXPECT_EQ(r.y(), (int)rows.size() * nHeight) << it->text(0).toStdString();
      EXPECT_EQ(r.x(), guiTreeIndent(kTree, nLevel)) << it->text(0).toStdString();
      rows.push_back({it->text(0).toStdString(), nLevel});
    }
    return rows;
  }

  // The tree as drawn, and as drawn with every node's mark of having no
  // children taken off and its rows laid out again, which must be the same;
  // the marks are put back after.
  static void expectAsWithoutMarks() {
    QTreeWidget* t = tree();
    drain();
    const QImage marked = t->grab().toImage();
    std::vector<QTreeWidgetItem*> unmarked;
    for (QTreeWidgetItem* it : allNodes()) {
      if (!(it->flags() & Qt::ItemNeverHasChildren)) continue;
      it->setFlags(it->flags() & ~Qt::ItemNeverHasChildren);
      unmarked.push_back(it);
    }
    t->doItemsLayout();
    drain();
    const QImage plain = t->grab().toImage();
    for (QTreeWidgetItem* it : unmarked) it->setFlags(it->flags() | Qt::ItemNeverHasChildren);
    t->doItemsLayout();
    drain();
    ASSERT_EQ(marked.size(), plain.size());
    int nDiffer = 0;
    for (int y = 0; y < plain.height(); y++)
      for (int x = 0; x < plain.width(); x++) nDiffer += marked.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(nDiffer, 0);
  }

  static void press(Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(tree(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(tree(), &up);
  }
};

TEST_F(GuiTreeRows, RowsAreThoseOfATreeWithoutMarks) {
  guiAddGadgetItem(kTree, -1, "A production", kIcon, 0);
  for (const char* t : {"Q1", "Q2", "Q3", "Q4"}) guiAddGadgetItem(kTree, -1, t, kIcon, 1);
  using R = tyShownRow;
  const struct {
    const char* sStep;
    std::function<void()> act;
    std::vector<tyShownRow> rows;
  } kSteps[] = {
      {"the production only", [] {}, {{"A production", 0}}},
      {"the production expanded", [] { guiTreeExpand(kTree, 0, true); },
       {{"A production", 0}, {"Q1", 1}, {"Q2", 1}, {"Q3", 1}, {"Q4", 1}}},
      {"a sub-cue put under a cue that had none, and the cue expanded",
       [] {
         guiAddGadgetItem(kTree, 3, "<1>", kIcon, 2);
         guiTreeExpand(kTree, 2, true);
       },
       {{"A production", 0}, {"Q1", 1}, {"Q2", 1}, R{"<1>", 2}, {"Q3", 1}, {"Q4", 1}}},
      {"a cue expanded before it has a sub-cue, then given one",
       [] {
         guiSetGadgetItemState(kTree, 4, GUI_ITEM_EXPANDED);
         guiAddGadgetItem(kTree, 5, "<a>", 0, 2);
       },
       {{"A production", 0}, {"Q1", 1}, {"Q2", 1}, {"<1>", 2}, {"Q3", 1}, {"<a>", 2}, {"Q4", 1}}},
      {"a cue's only sub-cue taken out and another put in",
       [] {
         guiRemoveGadgetItem(kTree, 3);
         guiAddGadgetItem(kTree, 3, "<2>", kIcon, 2);
       },
       {{"A production", 0}, {"Q1", 1}, {"Q2", 1}, {"<2>", 2}, {"Q3", 1}, {"<a>", 2}, {"Q4", 1}}},
      {"a cue collapsed", [] { guiTreeExpand(kTree, 4, false); },
       {{"A production", 0}, {"Q1", 1}, {"Q2", 1}, {"<2>", 2}, {"Q3", 1}, {"Q4", 1}}},
      {"a cue put in at the start", [] { guiAddGadgetItem(kTree, 1, "Q0", kIcon, 1); },
       {{"A production", 0}, {"Q0", 1}, {"Q1", 1}, {"Q2", 1}, {"<2>", 2}, {"Q3", 1}, {"Q4", 1}}},
      {"a cue with a sub-cue collapsed by the keyboard",
       [] {
         guiSetGadgetState(kTree, 3);
         guiSetActiveGadget(kTree);
         press(Qt::Key_Left);
       },
       {{"A production", 0}, {"Q0", 1}, {"Q1", 1}, {"Q2", 1}, {"Q3", 1}, {"Q4", 1}}},
      {"and expanded again by the keyboard", [] { press(Qt::Key_Right); },
       {{"A production", 0}, {"Q0", 1}, {"Q1", 1}, {"Q2", 1}, {"<2>", 2}, {"Q3", 1}, {"Q4", 1}}},
      {"the keyboard's Right and Down on a cue without sub-cues",
       [] {
         guiSetGadgetState(kTree, 2);
         press(Qt::Key_Right);
         press(Qt::Key_Down);
       },
       {{"A production", 0}, {"Q0", 1}, {"Q1", 1}, {"Q2", 1}, {"<2>", 2}, {"Q3", 1}, {"Q4", 1}}},
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.sStep);
    s.act();
    drain();
    EXPECT_EQ(shownRows(), s.rows);
    expectAsWithoutMarks();
  }
  // What the tree says of each node's expansion, the keyboard's last step
  // having moved to the next row.
  EXPECT_EQ(guiGetGadgetState(kTree), 3);
  const struct {
    int nItem;
    bool bExpanded;
  } kExpanded[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, false}, {5, false}, {6, false}, {7, false}};
  for (const auto& e : kExpanded)
    EXPECT_EQ((guiGetGadgetItemState(kTree, e.nItem) & GUI_ITEM_EXPANDED) != 0, e.bExpanded) << e.nItem;
}

// The rows a tree shows at its view's top and, whole, at its bottom, as the
// tree places them, wherever it is scrolled and with a node's children
// hidden or shown.
TEST_F(GuiTreeNodes, TheTopAndBottomRowsAreTheRowsTheViewShowsWhole) {
  fill();
  const int nLast = guiCountGadgetItems(kTree) - 1;
  QTreeWidget* t = tree();
  ASSERT_TRUE(t);
  guiSetGadgetState(kTree, 0);
  const int nHeight = t->viewport()->height();
  const struct {
    const char* sName;
    std::function<void()> act;
  } kSteps[] = {
      {"at the start", [] { guiSetGadgetState(kTree, 0); }},
      {"a node at the end shown", [nLast] { guiSetGadgetState(kTree, nLast); }},
      {"a node in the middle shown", [] { guiSetGadgetState(kTree, 20); }},
      {"the production's nodes hidden", [] { guiTreeExpand(kTree, 0, false); }},
      {"shown again", [] { guiTreeExpand(kTree, 0, true); }},
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.sName);
    s.act();
    drain();
    const int nTop = guiTreeTopItem(kTree), nBottom = guiTreeBottomItem(kTree);
    ASSERT_GE(nTop, 0);
    ASSERT_GE(nBottom, nTop);
    // Every row from the top one to the bottom one is in the view whole; the
    // rows beside them are not, or the view ends there.
    const auto itemOfRow = [t](int nRow) {
      QTreeWidgetItemIterator it(t);
      for (int i = 0; i < nRow && *it; i++) ++it;
      return *it;
    };
    QTreeWidgetItem* top = itemOfRow(nTop);
    QTreeWidgetItem* bottom = itemOfRow(nBottom);
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(t->visualItemRect(top).top(), 0);
    EXPECT_LE(t->visualItemRect(bottom).bottom(), nHeight - 1);
    if (QTreeWidgetItem* above = t->itemAbove(top)) {
      EXPECT_LT(t->visualItemRect(above).top(), 0);
    }
    if (QTreeWidgetItem* below = t->itemBelow(bottom)) {
      EXPECT_GT(t->visualItemRect(below).bottom(), nHeight - 1);
    }
  }
}

}  // namespace
