// Layout strings of the list grids and the list metrics they keep rows in view by.
#include <gtest/gtest.h>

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
