// The Devices tab as the production properties panel builds it in the
// editor: the sub-tab panel inside the tab's container, every device control
// registered as the production panel's, the device-map labels as wide as the
// panel measured, and a picture of the editor on the Devices tab.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestEnv.h"
#include "windows/DevPanes.h"

using namespace editortest;

namespace {

class EditorDevicesTab : public EditorWindowTest {
protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    buildFrame();
    createfmEditProd();
  }
};

TEST_F(EditorDevicesTab, PanesAreBuiltIntoTheDevicesTabOfTheProductionPanel) {
  ASSERT_TRUE(guiIsGadget(gWEPDev.pnlDevs));
  EXPECT_EQ(props(gWEPDev.pnlDevs).nContainerGadgetNo, gWEP.cntDevices);
  EXPECT_EQ(rectOf(gWEPDev.pnlDevs),
            (tyRect{0, 0, guiGadgetWidth(gWEP.cntDevices), guiGadgetHeight(gWEP.cntDevices) - 44}));
  EXPECT_EQ(guiCountGadgetItems(gWEPDev.pnlDevs), 7);
  // The device-map buttons sit inside the Devices tab, under the sub-tabs.
  EXPECT_EQ(props(gWEPDev.cmdDeleteDevMap).nContainerGadgetNo, gWEP.cntDevices);
  EXPECT_LE(bottom(gWEPDev.cmdDeleteDevMap), guiGadgetHeight(gWEP.cntDevices));
  // The whole tab belongs to the production panel, and the panel went on
  // building its later tabs after it.
  for (int n = gWEPDev.pnlDevs; n <= gWEPDev.cmdDeleteDevMap; n++)
    EXPECT_EQ(props(n).nEditorPanelNo, JIX_EDITOR_PANEL_PROD) << getGadgetName(n);
  EXPECT_GT(gWEP.cntTabTimeProfiles, gWEPDev.cmdDeleteDevMap);
  EXPECT_EQ(props(gWEP.cntTabTimeProfiles).nContainerGadgetNo, gWEP.pnlProd);
  EXPECT_EQ(guiGadgetWidth(gWEPDev.lblAudDevMap), gnDevMapLblWidth);
  EXPECT_FALSE(guiIsGadget(gWEPDev.lblLiveDevMap)) << "built when first shown";
}

// The pages built when first shown are the production panel's as the tab's
// others are: in its window and font, inside their sub-tab, built once.
TEST_F(EditorDevicesTab, PagesBuiltWhenFirstShownBelongToTheProductionPanel) {
  const int nTabFont = props(gWEPDev.txtAudLogicalDev[0]).nFontNo;
  jixSetGadgetFont(-1, nTabFont == 1 ? 2 : 1);  // another default font meanwhile
  const int nFirst = gnLastGadgetNo + 1;
  ASSERT_TRUE(WEP_buildDevPage(JIX_DEVTAB_LIVE_INPUT));
  ASSERT_TRUE(WEP_buildDevPage(JIX_DEVTAB_IN_GRP));
  EXPECT_FALSE(WEP_buildDevPage(JIX_DEVTAB_LIVE_INPUT)) << "once";
  EXPECT_FALSE(WEP_buildDevPage(JIX_DEVTAB_AUDIO_OUTPUT)) << "built with the tab";
  EXPECT_EQ(gnCurrentEditorPanelNo, 0);
  EXPECT_NE(gnDefaultGadgetFont, nTabFont) << "the default font is given back";
  ASSERT_GT(gnLastGadgetNo, nFirst);
  for (int n = nFirst; n <= gnLastGadgetNo; n++) {
    EXPECT_EQ(props(n).nEditorPanelNo, JIX_EDITOR_PANEL_PROD) << getGadgetName(n);
    EXPECT_EQ(props(n).nWindowNo, props(gWEPDev.pnlDevs).nWindowNo) << getGadgetName(n);
  }
  EXPECT_EQ(props(gWEPDev.txtLiveLogicalDev[0]).nFontNo, nTabFont);
  EXPECT_EQ(props(gWEPDev.lblLiveDevMap).nContainerGadgetNo, gWEPDev.cntLiveDevMap);
  EXPECT_EQ(props(gWEPDev.cntLiveDevMap).nContainerGadgetNo, gWEPDev.cntTabLiveDevs);
  EXPECT_EQ(guiGadgetWidth(gWEPDev.lblLiveDevMap), gnDevMapLblWidth);
  EXPECT_EQ(props(gWEPDev.txtInGrpName[0]).nEditorPanelNo, JIX_EDITOR_PANEL_PROD);
}

TEST_F(EditorDevicesTab, Picture) {
  guiSetGadgetState(gWEP.pnlProd, 1);
  savePicture("editor-devices-tab");
}

}  // namespace
