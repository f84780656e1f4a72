// Layout strings of the list grids and the list metrics they keep rows in view by.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiListSupport.h"
#include "ui/GridInfo.h"

namespace {

constexpr int kMainGrid = 4;

tyGridInfo mainGrid(const std::string& layout) {
  tyGridInfo g;
  registerGrid(g, 0, kMainGrid, "CU,DE,CT,XX");
  g.sLayoutString = layout;
  unpackGridLayoutString(g);
  return g;
}

TEST(GridLayout, RegisterTakesKnownCodesOnly) {
  tyGridInfo g;
  registerGrid(g, 7, kMainGrid, " CU , DE,CT,XX");
  ASSERT_EQ(g.nMaxColNo, 3);
  EXPECT_EQ(g.aCol[0].sColType, "CU");
  EXPECT_EQ(g.aCol[1].sColType, "DE");
  EXPECT_EQ(g.aCol[2].sColType, "CT");
  EXPECT_EQ(g.aCol[3].sColType, "");
  EXPECT_EQ(g.nMaxPhysColNo, -1);
}

TEST(GridLayout, UnpackRules) {
  tyGridInfo g = mainGrid("CU:60:0;DE:200:1;CT:40:-1");
  EXPECT_EQ(g.aCol[0].nColNo, 0);
  EXPECT_EQ(g.aCol[0].nColWidth, 60);
  EXPECT_EQ(g.aCol[1].nColNo, 1);
  EXPECT_EQ(g.aCol[2].nColNo, -1);
  EXPECT_EQ(g.aCol[2].nColWidth, 40);

  // Two entries for position 0: the second is ignored and DE is not shown.
  g = mainGrid("CU:60:0;DE:200:0");
  EXPECT_EQ(g.aCol[1].nColNo, -1);
  EXPECT_EQ(g.aCol[1].nColWidth, 0);
  // A column named twice frees the place it first had: DE takes it.
  g = mainGrid("CU:61:0;CU:61:1;DE:200:0");
  EXPECT_EQ(g.aCol[0].nColNo, 1);
  EXPECT_EQ(g.aCol[1].nColNo, 0);
  EXPECT_EQ(g.aCol[1].nColWidth, 200);
  // Unknown codes are ignored; the later of two entries for one column wins;
  // missing or bad fields read as 0; a column no entry names is not shown.
  g = mainGrid("ZZ:10:0;CU:60:2;CU:70:1;DE:x");
  EXPECT_EQ(g.aCol[0].nColNo, 1);
  EXPECT_EQ(g.aCol[0].nColWidth, 70);
  EXPECT_EQ(g.aCol[1].nColNo, 0);
  EXPECT_EQ(g.aCol[1].nColWidth, 0);
  EXPECT_EQ(g.aCol[2].nColNo, -1);
  g = mainGrid("");
  for (int i = 0; i < 3; i++) EXPECT_EQ(g.aCol[i].nColNo, -1);
  // A damaged preferences file may hold any position: it is taken as read,
  // and a clash on it is still found.
  g = mainGrid("CU:60:2000000000;DE:200:2000000000;CT:40:0");
  EXPECT_EQ(g.aCol[0].nColNo, 2000000000);
  EXPECT_EQ(g.aCol[1].nColNo, -1);
  EXPECT_EQ(g.aCol[2].nColNo, 0);
}

class GridList : public ::testing::Test {
protected:
  static constexpr int kWin = 72, kList = 6100;
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(kWin, 0, 0, 400, 300, "grid info", GUI_WINDOW_SYSTEM_MENU));
    ASSERT_TRUE(guiCreateListIcon(kList, 0, 0, 300, 200, "Cue", 50, GUI_LISTICON_HEADER_DRAG));
    guiAddColumn(kList, 1, "Description", 120);
    guiAddColumn(kList, 2, "Type", 40);
  }
  void TearDown() override { guiCloseWindow(kWin); }
};

TEST_F(GridList, PhysicalLayoutBecomesTheLayoutString) {
  tyGridInfo g = mainGrid("CU:50:0;DE:120:1;CT:40:2;");
  g.nGadgetNo = kList;
  g.nMaxPhysColNo = 2;
  g.aCol[3].sColType = "";
  guiSetColumnWidth(kList, 1, 150);
  updateGridInfoFromPhysicalLayout(g);
  EXPECT_EQ(g.sLayoutString, "CU:50:0;DE:150:1;CT:40:2;:0:-1");
  EXPECT_EQ(guiColumnOrder(kList), (std::vector<int>{0, 1, 2}));
}

// The user drags the third column's header to the front: the layout string
// gives it position 0 and moves the others on by one; a column the list does
// not show keeps its width and is written hidden.
TEST_F(GridList, AColumnDraggedToTheFrontLeadsTheLayoutString) {
  tyGridInfo g = mainGrid("CU:50:0;DE:120:1;CT:40:2;XX:33:-1");
  g.nGadgetNo = kList;
  g.nMaxPhysColNo = 2;
  g.aCol[3].sColType = "XX";
  g.aCol[3].nColWidth = 33;
  g.aCol[3].nColNo = -1;
  QTreeWidget* list = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* t = qobject_cast<QTreeWidget*>(w); t && t->headerItem()->text(2) == "Type") list = t;
  ASSERT_NE(list, nullptr);
  QHeaderView* header = list->header();
  QWidget* port = header->viewport();
  const int y = header->height() / 2;
  const QPoint from(header->sectionViewportPosition(2) + 10, y), to(2, y);
  auto send = [port](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent ev(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &ev);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  ASSERT_EQ(guiColumnOrder(kList), (std::vector<int>{2, 0, 1}));
  updateGridInfoFromPhysicalLayout(g);
  EXPECT_EQ(g.sLayoutString, "CU:50:1;DE:120:2;CT:40:0;XX:33:-1");
  EXPECT_EQ(g.aCol[2].nDisplayPos, 0);
  EXPECT_EQ(g.aCol[3].nDisplayPos, -1);
  // Read back, the string puts the dragged column first.
  tyGridInfo back = mainGrid(g.sLayoutString);
  back.aCol[3].sColType = "XX";  // not a registered code: named here, then read again
  back.sLayoutString = g.sLayoutString;
  unpackGridLayoutString(back);
  EXPECT_EQ(back.aCol[2].nColNo, 0);
  EXPECT_EQ(back.aCol[0].nColNo, 1);
  EXPECT_EQ(back.aCol[1].nColNo, 2);
  EXPECT_EQ(back.aCol[3].nColNo, -1);
  EXPECT_EQ(back.aCol[3].nColWidth, 33);
}

TEST_F(GridList, RowInfoFollowsTheListsRows) {
  for (int i = 0; i < 5; i++) guiAddGadgetItem(kList, -1, "Q" + std::to_string(i));
  guiSetGadgetState(kList, 2);
  int rowHeight = getGridRowHeight(kList);
  ASSERT_GT(rowHeight, 0);
  guiResizeGadget(kList, GUI_KEEP, GUI_KEEP, GUI_KEEP, rowHeight * 12);
  getGridRowInfo(kList);
  EXPECT_EQ(grGridRowInfo.nVisibleRows, 11);
  EXPECT_EQ(grGridRowInfo.nTopRow, 0);
  EXPECT_EQ(grGridRowInfo.nBottomRow, 4);
  EXPECT_EQ(grGridRowInfo.nSelectedRow, 2);
  EXPECT_GT(getGridHeaderHeight(kList), 0);
  setListColumnAlignment(kList, 1, 7);  // any other value aligns left: no crash, no change of width
  EXPECT_EQ(guiColumnWidth(kList, 1), 120);
}

}  // namespace
