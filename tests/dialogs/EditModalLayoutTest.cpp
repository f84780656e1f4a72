// The position and fade picker's layout, built by a direct builder call
// offscreen, with a PNG and the values behind it: the controls placed one
// after the other stand where the layout puts them, both faces start
// hidden, and the list has its three columns.
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "TempHome.h"
#include "prodeditor/fmEditModal.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

class EditModalLayout : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    setUpGENFonts();
  }
  void TearDown() override {
    for (int w : {WEM, 11})
      if (guiIsWindow(w)) jixCloseWindow(w);
  }
};

TEST_F(EditModalLayout, TheControlsStandWhereTheLayoutPutsThem) {
  ASSERT_TRUE(guiOpenWindow(11, 0, 0, 400, 300, "editor", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(createfmEditModal(11));
  EXPECT_EQ(gaWindowProps[WEM].sFormName, "WEM(fmEditModal)");
  EXPECT_EQ(gaWindowProps[WEM].nParentWindowNo, 0) << "reused for any parent, so none is recorded";
  EXPECT_EQ(guiWindowWidth(WEM), 348);
  EXPECT_EQ(guiWindowHeight(WEM), 400);
  const tyWEMGadgets& g = gWEM;
  struct Place {
    int nGadget;
    int x, y, w;
  } places[] = {
      {g.txtValue, 69, 5, 80},        {g.lblCPName, 156, 7, 200},      {g.grdCuePoints, 2, 44, 332},
      {g.btnReset, 8, 342, 60},       {g.btnClear, 72, 342, 114},      {g.btnClearSelection, 190, 342, 150},
      {g.txtFadeValue, 106, 25, 70},  {g.cboFadeType, 106, 47, 180},   {g.btnUseDefaults, 70, 100, 80},
      {g.btnFadeReset, 154, 100, 60}, {g.btnFadeClear, 218, 100, 60},  {g.btnOK, 83, 370, 81},
      {g.btnCancel, 183, 370, 81},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(getGadgetName(p.nGadget));
    EXPECT_EQ(guiGadgetX(p.nGadget), p.x);
    EXPECT_EQ(guiGadgetY(p.nGadget), p.y);
    EXPECT_EQ(guiGadgetWidth(p.nGadget), p.w);
  }
  EXPECT_FALSE(getVisible(g.cntCuePoints));
  EXPECT_FALSE(getVisible(g.cntFadeTime));
  ASSERT_EQ(guiColumnCount(g.grdCuePoints), 3);
  EXPECT_EQ(guiColumnWidth(g.grdCuePoints, 1), 100);
  EXPECT_EQ(guiGetGadgetText(g.lblCuePoints), "Cue Points:");
  EXPECT_EQ(guiGetGadgetText(g.btnClearSelection), "Clear Selected Cue Point");
  setVisible(g.cntCuePoints, 1);
  EXPECT_TRUE(guiSaveWindowPNG(WEM, jixtest::artefactDir() + "/position-picker.png"));
}

}  // namespace
