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
  EXPECT_EQ(guiGadgetWidth(gWEPDev.lblLiveDevMap), gnDevMapLblWidth);
}

TEST_F(EditorDevicesTab, Picture) {
  guiSetGadgetState(gWEP.pnlProd, 1);
  savePicture("editor-devices-tab");
}

}  // namespace
