// The import cues and import devices windows built offscreen over the editor
// window: with a longer caption beside them, both top labels widen together
// and the two fields shrink, still ending where the Browse and Favorites
// buttons begin; the grid below fills the width between its margins.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestEnv.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportDevs.h"

using namespace editortest;

namespace {

class ImportLayout : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    ASSERT_TRUE(guiOpenWindow(WET, 0, 0, 800, 600, "editor", GUI_WINDOW_INVISIBLE));
  }
  void TearDown() override {
    for (int w : {WIM, WID})
      if (guiIsWindow(w)) jixCloseWindow(w);
    EditorWindowTest::TearDown();
  }
};

struct tyTopBlock {
  int lblCueFile, txtCueFile, cmdBrowse, cmdFavorites, lblProdTitle, txtProdTitle, nGrid;
};

void expectTopBlockFitsItsCaptions(const tyTopBlock& t) {
  const int nLabel = guiGadgetWidth(t.lblProdTitle);
  EXPECT_GE(nLabel, guiGadgetRequiredWidth(t.lblProdTitle)) << "the longer caption shows whole";
  EXPECT_EQ(guiGadgetWidth(t.lblCueFile), nLabel) << "both labels as wide";
  for (int n : {t.txtCueFile, t.txtProdTitle}) {
    SCOPED_TRACE(getGadgetName(n));
    EXPECT_EQ(guiGadgetX(n), 8 + nLabel + 5);
    EXPECT_EQ(right(n), 472);
  }
  for (int n : {t.cmdBrowse, t.cmdFavorites}) EXPECT_EQ(guiGadgetX(n), 476) << getGadgetName(n);
  EXPECT_EQ(guiGetGadgetText(t.cmdBrowse), "Browse...");
  EXPECT_EQ(guiGetGadgetText(t.cmdFavorites), "Favorites...");
  EXPECT_EQ(guiGadgetX(t.nGrid), 32);
  EXPECT_EQ(guiGadgetY(t.nGrid), 117);
  EXPECT_EQ(guiGadgetHeight(t.nGrid), 349);
}

TEST_F(ImportLayout, ALongerCaptionWidensBothTopLabelsAndTheFieldsStillEndBeforeTheButtons) {
  LangOverride longer("WIM", "lblProdTitle", "The Name of the Production that the Cues are read from");

  ASSERT_TRUE(createfmImport());
  const tyWIMGadgets& m = gWIM;
  expectTopBlockFitsItsCaptions(
      {m.lblCueFile, m.txtCueFile, m.cmdBrowse, m.cmdFavorites, m.lblProdTitle, m.txtProdTitle, m.grdAddCues});
  EXPECT_EQ(guiGadgetWidth(m.grdAddCues), 523);
  EXPECT_EQ(guiGetGadgetText(m.lblGridTitle), "Select cues to be imported");
  EXPECT_EQ(guiGetGadgetState(m.optGenerateCueNumbers), 1);
  EXPECT_EQ(guiGetGadgetState(m.optPreserveCueNumbers), 0);
  EXPECT_EQ(rectOf(m.cvsProgress), (tyRect{33, 2, 521, 6})) << "one pixel inside the grid's edges";

  ASSERT_TRUE(createfmImportDevs());
  const tyWIDGadgets& d = gWID;
  expectTopBlockFitsItsCaptions(
      {d.lblCueFile, d.txtCueFile, d.cmdBrowse, d.cmdFavorites, d.lblProdTitle, d.txtProdTitle, d.grdDevs});
  // The program's own grid keeps its vertical scroll bar beside it, inside the margins.
  EXPECT_EQ(guiGadgetWidth(d.grdDevs) + 16, 523);
  EXPECT_EQ(guiGetGadgetText(d.lblCueFile), "Import Devices from Cue File");
  EXPECT_EQ(guiGetGadgetText(d.lblGridTitle), "Select devices to be imported");
  EXPECT_EQ(guiGetGadgetText(d.cmdSelectAll), "Select All");
  EXPECT_TRUE(guiGadgetDisabled(d.txtProdTitle));
}

}  // namespace
