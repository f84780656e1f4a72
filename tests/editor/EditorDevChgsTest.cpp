// Device changes waiting to be applied: each kind of edit of the working
// copies sets the marks it should and enables Apply and Undo; put back as
// it was, nothing is pending and both buttons are disabled again.
#include <functional>

#include "EditorShow.h"
#include "devmap/DevMapHandler.h"
#include "prodeditor/fmEditProd.h"
#include "windows/DevPanes.h"

using namespace editortest;

namespace {

class EditorDevChgs : public EditorShow {};

tyDev& editedFront() {
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1);
  EXPECT_GE(p, 0) << "Front is in the edited map";
  return gaDevForDevChgs[static_cast<size_t>(std::max(p, 0))];
}

TEST_F(EditorDevChgs, EachEditSetsItsMarksAndPuttingItBackClearsThem) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  ASSERT_TRUE(gbProdPropertiesLoaded);
  ASSERT_GT(gWEPDev.cmdApplyDevChgs, 0);
  takeBoxes();

  const struct {
    const char* sEdit;
    std::function<void()> fnEdit;
    bool bDevChgs, bOutputGain;
  } kCases[] = {
      {"output renamed", [] { grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev = "Main"; }, true, false},
      {"output's gain only", [] { editedFront().sDevDBLevel = "-3.0"; }, false, true},
      {"output's channels on the device", [] { editedFront().sOutputs = "3-4"; }, true, false},
      {"output's physical device", [] { editedFront().sPhysicalDev = "Other card"; }, true, false},
      {"output's default pan", [] { grProdForDevChgs.aAudioLogicalDevs[0].fDfltPan = 0.5f; }, true, false},
      {"another device map", [] { grProdForDevChgs.sDevMapName = "Touring"; }, true, false},
      {"an output named in neither map",
       [] {
         grProd.aAudioLogicalDevs[1].sLogicalDev = "Rear";
         grProdForDevChgs.aAudioLogicalDevs[1].sLogicalDev = "Rear";
       },
       true, false},
      {"lighting device type", [] { grProdForDevChgs.aLightingLogicalDevs[0].nDevType = 4; }, true, false},
      {"control send serial speed",
       [] {
         for (tyProd* p : {&grProd, &grProdForDevChgs}) {
           p->aCtrlSendLogicalDevs[0].sLogicalDev = "Panel";
           p->aCtrlSendLogicalDevs[0].nDevType = 6;
         }
         grProdForDevChgs.aCtrlSendLogicalDevs[0].nBaudRate = 19200;
       },
       true, false},
  };
  WEP_setDevChgsBtns();
  ASSERT_FALSE(gbDevChgsPending || gbOutputGainChgsPending || gbInputGainChgsPending) << "nothing edited yet";
  const tyProd rLive = grProd, rCopy = grProdForDevChgs;
  const std::vector<tyDev> aDevs = gaDevForDevChgs;
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sEdit);
    r.fnEdit();
    WEP_setDevChgsBtns();
    EXPECT_EQ(gbDevChgsPending, r.bDevChgs);
    EXPECT_EQ(gbOutputGainChgsPending, r.bOutputGain);
    EXPECT_FALSE(gbInputGainChgsPending);
    EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);
    EXPECT_EQ(getEnabled(gWEPDev.cmdUndoDevChgs), 1);
    grProd = rLive;
    grProdForDevChgs = rCopy;
    gaDevForDevChgs = aDevs;
    WEP_setDevChgsBtns();
    EXPECT_FALSE(gbDevChgsPending || gbOutputGainChgsPending) << "put back";
    EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0);
    EXPECT_EQ(getEnabled(gWEPDev.cmdUndoDevChgs), 0);
  }
}

// A rename stops the comparison at its slot: a gain changed on the same
// output is not looked at, and the buttons are enabled all the same.
TEST_F(EditorDevChgs, ARenameStopsTheComparisonBeforeTheGain) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  takeBoxes();
  editedFront().sDevDBLevel = "-6.0";
  grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev = "Main";
  WEP_setDevChgsBtns();
  EXPECT_TRUE(gbDevChgsPending);
  EXPECT_FALSE(gbOutputGainChgsPending);
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);
}

}  // namespace
