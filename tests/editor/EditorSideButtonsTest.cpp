// The buttons beside the device rows: which are usable for a row and what
// their tips say (and the test tone's tips and the detail tabs' captions), and each move, insert and remove on the working copies,
// with a device in use kept from being removed.
#include "EditorShow.h"
#include "devmap/DevMapHandler.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

class EditorSideButtons : public EditorShow {
protected:
  void openOnDevices() {
    addOutput("Rear", "3-4");  // Q1 plays on Front
    openOnDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
    ASSERT_EQ(gnCurrDevGrp, 1);
  }
  void selectRow(int nRow) {
    guiSetActiveGadget(gWEPDev.txtAudLogicalDev[static_cast<size_t>(nRow)]);
    settleAfter(40);
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(20);
  }
  void press(int nSide) {
    guiInjectClick(gWEPDev.imgAudButtonTBS[static_cast<size_t>(nSide)], 4, 4);
    settleAfter(60);
  }
  static std::string states() {
    std::string s;
    for (int b : gWEPDev.imgAudButtonTBS) s += getEnabled(b) ? '1' : '0';
    return s;
  }
  static std::string names(int n) {
    std::string s;
    for (int d = 0; d < n; d++) s += "[" + grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(d)].sLogicalDev + "]";
    return s;
  }
};

TEST_F(EditorSideButtons, TheButtonsFollowTheRowAndTheirTipsNameIt) {
  const bool bTips = gbShowToolTips;
  gbShowToolTips = true;  // the operator's option to show them
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const struct {
    int nRow;
    std::string sStates;  // up, down, insert, remove
  } kRows[] = {{0, "0111"}, {1, "1011"}, {2, "0000"}};
  for (const auto& r : kRows) {
    selectRow(r.nRow);
    EXPECT_EQ(states(), r.sStates) << "row " << r.nRow;
  }
  selectRow(0);
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.imgAudButtonTBS[1]), "Move Front down");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.imgAudButtonTBS[2]), "Insert a device before Front");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.imgAudButtonTBS[0]), "") << "a disabled button has no tip";
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cmdTestToneShort), "Send a short test tone to Front");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cmdTestToneContinuous), "Send a continuous test tone to Front");
  EXPECT_EQ(guiGetGadgetItemText(gWEPDev.pnlAudDevDetail, 1), "Front: Test Tone");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cboAudPhysicalDev[0]), guiGetGadgetText(gWEPDev.cboAudPhysicalDev[0]));
  EXPECT_FALSE(guiGetGadgetText(gWEPDev.cboAudPhysicalDev[0]).empty());
  selectRow(2);
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cmdTestToneShort), "") << "an unnamed row has no tone";
  EXPECT_EQ(guiGetGadgetItemText(gWEPDev.pnlAudDevDetail, 0), "A3: Default Settings");
  selectRow(0);
  EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/prodprops-audio-side-buttons.png"));
  gbShowToolTips = bTips;
}

TEST_F(EditorSideButtons, MovesInsertsAndRemovesWorkOnTheCopiesAndAUsedDeviceStays) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  selectRow(1);
  press(0);  // Rear up
  EXPECT_EQ(names(3), "[Rear][Front][]");
  EXPECT_EQ(gnCurrAudDevNo, 0) << "the moved row stays current";
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Rear", -1);
  ASSERT_GE(p, 0);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sOutputs, "3-4") << "the binding follows the device";
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Rear");
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "nothing live before Apply";
  EXPECT_TRUE(gbDevChgsPending);

  const int nFrontId = grProdForDevChgs.aAudioLogicalDevs[1].nDevId;
  selectRow(1);
  press(2);  // insert before Front
  EXPECT_EQ(names(3), "[Rear][][Front]");
  EXPECT_NE(grProdForDevChgs.aAudioLogicalDevs[1].nDevId, nFrontId) << "the new row has its own id";
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[2].nDevId, nFrontId);
  EXPECT_EQ(guiGetActiveGadget(WET), gWEPDev.txtAudLogicalDev[1]) << "ready for the new name";

  selectRow(2);
  press(3);  // Front is used by Q1
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Front cannot be removed as it is used by cue Q1\n");
  EXPECT_EQ(names(3), "[Rear][][Front]");

  for (auto& a : grProdForDevChgs.aAudioLogicalDevs) a.bAutoInclude = false;
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;
  selectRow(0);
  press(3);  // remove Rear, the only auto-included output
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(names(3), "[][Front][]");
  EXPECT_TRUE(grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude) << "row 0 takes the auto-include";

  guiInjectClick(gWEPDev.cmdUndoDevChgs, 4, 4);
  settleAfter(60);
  EXPECT_EQ(names(3), "[Front][Rear][]") << "Undo Device Changes brings the rows back";
}

}  // namespace
