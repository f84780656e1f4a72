// The playlist panel's file rows: created after the current row, inserted
// before it, removed with the rows after it closing up and the cursor landing
// on a row with a file, each row at its place in the file rows' scroll area,
// named with an index that only grows and reporting under its fixed numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestEnv.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

enum class Op { Insert, Remove };

// A list of nFiles file rows and the blank last row, each marked by its
// first position in nAudPtr (the blank row by 99), row nCurrent current,
// then one operation.
struct tyRowCase {
  const char* sName;
  int nFiles;
  int nCurrent;
  Op op;
  int nResult;
  std::vector<int> aTops;   // the rows' tops afterwards, in list order
  std::vector<int> aMarks;  // the rows' marks afterwards, in list order
  int nCurrentMark;         // the current row's mark afterwards
};

std::ostream& operator<<(std::ostream& os, const tyRowCase& c) { return os << c.sName; }

class PlaylistRows : public EditorWindowTest, public ::testing::WithParamInterface<tyRowCase> {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    buildFrame();
    createfmEditCue();
    gaWQPFile.clear();
    gnWQPFileCurrent = -1;
    createfmEditQP();
  }
  void TearDown() override {
    gaWQPFile.clear();
    gnWQPFileCurrent = -1;
    EditorWindowTest::TearDown();
    for (tySubPanelFrame& f : gaSubPanelFrame) f = tySubPanelFrame{};
  }
  static void makeRows(int nFiles) {
    for (int i = 0; i <= nFiles; i++) {
      createWQPFile();
      gaWQPFile.back().nAudPtr = i < nFiles ? i : 99;
      gaWQPFile.back().nFileNameLen = i < nFiles ? 5 : 0;
    }
  }
  static std::vector<int> tops() {
    std::vector<int> a;
    for (const tyWQPFile& r : gaWQPFile) a.push_back(guiGadgetY(r.cntFile));
    return a;
  }
  static std::vector<int> marks() {
    std::vector<int> a;
    for (const tyWQPFile& r : gaWQPFile) a.push_back(r.nAudPtr);
    return a;
  }
  static int innerHeight() { return guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_HEIGHT); }
};

TEST_P(PlaylistRows, TheOperationLeavesTheRowsInPlace) {
  const tyRowCase& c = GetParam();
  makeRows(c.nFiles);
  ASSERT_EQ(tops().size(), static_cast<size_t>(c.nFiles + 1));
  gnWQPFileCurrent = c.nCurrent;
  EXPECT_EQ(c.op == Op::Insert ? insertWQPFile() : removeWQPFile(), c.nResult);
  EXPECT_EQ(tops(), c.aTops);
  EXPECT_EQ(marks(), c.aMarks);
  ASSERT_GE(gnWQPFileCurrent, 0);
  EXPECT_EQ(gaWQPFile[gnWQPFileCurrent].nAudPtr, c.nCurrentMark);
  EXPECT_EQ(innerHeight(), 21 * static_cast<int>(gaWQPFile.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistRows,
    ::testing::Values(
        // A new blank row (mark -1) before the middle one; the rest move down.
        tyRowCase{"InsertBeforeTheMiddleRow", 2, 1, Op::Insert, 1, {0, 21, 42, 63}, {0, -1, 1, 99}, -1},
        // The new top row keeps its old top until the caller moves it.
        tyRowCase{"RemoveTheTopRow", 3, 0, Op::Remove, 1, {21, 21, 42}, {1, 2, 99}, 2},
        tyRowCase{"RemoveTheThirdFile", 3, 2, Op::Remove, 1, {0, 21, 42}, {0, 1, 99}, 1},
        tyRowCase{"RemoveTheSecondFile", 3, 1, Op::Remove, 1, {0, 21, 42}, {0, 2, 99}, 2}),
    [](const auto& info) { return std::string(info.param.sName); });

TEST_F(PlaylistRows, ACurrentRowMovesToItsPlaceAndNothingHappensWithoutOne) {
  EXPECT_EQ(insertWQPFile(), 0) << "no rows";
  makeRows(3);
  gnWQPFileCurrent = 0;
  ASSERT_EQ(removeWQPFile(), 1);
  gnWQPFileCurrent = 0;
  setWQPFileCurrRowPos();
  EXPECT_EQ(tops(), (std::vector<int>{0, 21, 42}));
  gnWQPFileCurrent = -1;
  EXPECT_EQ(insertWQPFile(), -1);
  EXPECT_EQ(removeWQPFile(), -1);
  EXPECT_EQ(gaWQPFile.size(), 3u);
}

// At a scale whose row pitch is not a whole pixel, a new row's top is its
// position's pitch rounded once, while the rows closing up after a removal
// each add the scaled pitch to the row above's pixel top.
TEST_F(PlaylistRows, RowTopsAtAFractionalScaleRoundAsTheyAreMade) {
  const double fX = _ScaleDPI_X_, fY = _ScaleDPI_Y_;
  _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.25;
  makeRows(4);
  const std::vector<int> aMade = tops();
  gnWQPFileCurrent = 1;
  const int nResult = removeWQPFile();
  const std::vector<int> aClosed = tops();
  const int nInner = innerHeight();
  _ScaleDPI_X_ = fX, _ScaleDPI_Y_ = fY;
  // 26.25, 52.5 (to the even 52), 78.75 and 105.
  EXPECT_EQ(aMade, (std::vector<int>{0, 26, 52, 79, 105}));
  // 0 + 26.25, 26 + 26.25, 52 + 26.25.
  EXPECT_EQ(aClosed, (std::vector<int>{0, 26, 52, 78}));
  EXPECT_EQ(nResult, 1);
  EXPECT_EQ(marks(), (std::vector<int>{0, 2, 3, 99}));
  EXPECT_EQ(nInner, 105);
}

// The seven fields of a row in their columns, named with the row's index,
// which keeps growing when the rows are made afresh; each reports under its
// fixed event number whatever the row.
TEST_F(PlaylistRows, RowsAreNamedByAGrowingIndexAndReportUnderFixedNumbers) {
  makeRows(1);
  const int nFirst = gaWQPFile[0].nIndex;
  EXPECT_EQ(gaWQPFile[1].nIndex, nFirst + 1);
  for (const tyWQPFile& r : gaWQPFile) condFreeGadget(r.cntFile);
  gaWQPFile.clear();
  gnWQPFileCurrent = -1;
  createWQPFile();
  const tyWQPFile& r = gaWQPFile[0];
  EXPECT_EQ(r.nIndex, nFirst + 2);
  const std::string sIndex = "[" + std::to_string(r.nIndex) + "]";
  const struct {
    int n;
    const char* sBase;
    tyRect rect;
  } kFields[] = {{r.cntFile, "cntFile", {0, 0, guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_WIDTH), 21}},
                 {r.txtTrkNo, "txtTrkNo", {0, 0, 30, 21}},
                 {r.txtFileNameP, "txtFileNameP", {30, 0, 272, 21}},
                 {r.cmdBrowse, "cmdBrowse", {302, 0, 20, 20}},
                 {r.txtLength, "txtLength", {326, 0, 68, 21}},
                 {r.txtStartAt, "txtStartAt", {394, 0, 54, 21}},
                 {r.txtEndAt, "txtEndAt", {448, 0, 54, 21}},
                 {r.txtPlayLength, "txtPlayLength", {502, 0, 68, 21}}};
  for (int k = 0; k < 8; k++) {
    SCOPED_TRACE(kFields[k].sBase);
    EXPECT_EQ(getGadgetName(kFields[k].n), kFields[k].sBase + sIndex);
    EXPECT_EQ(rectOf(kFields[k].n), kFields[k].rect);
    EXPECT_EQ(props(kFields[k].n).nGadgetNoForEvHdlr, 3500 + k);
    EXPECT_EQ(props(kFields[k].n).nEditorPanelNo, 1011);
  }
  EXPECT_EQ(guiGetGadgetColor(r.txtTrkNo, GUI_COLOR_BACK), 0xE8E8E8);
  EXPECT_EQ(props(r.txtLength).nGType, JIX_GTYPE_STRING_READONLY);
  EXPECT_EQ(props(r.txtStartAt).nGType, JIX_GTYPE_STRING);
  EXPECT_EQ(gnCurrentEditorPanelNo, 0);
}

}  // namespace
