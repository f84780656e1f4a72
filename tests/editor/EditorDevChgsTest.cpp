// Device changes waiting to be applied: each kind of edit of the working
// copies sets the marks it should and enables Apply and Undo; put back as
// it was, nothing is pending and both buttons are disabled again.
#include <functional>

#include "EditorShow.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "prodeditor/fmEditProd.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

class EditorDevChgs : public EditorShow {};

tyDev& editedFront() {
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1);
  EXPECT_GE(p, 0) << "Front is in the edited map";
  return gaDevForDevChgs[static_cast<size_t>(std::max(p, 0))];
}

// Panel, a serial port, put first in the production's control map.
void addPanel(std::vector<tyDevMap>& aMaps, std::vector<tyDev>& aDevs) {
  ASSERT_GE(grProd.nDevMapCPtr, 0);
  tyDevMap& m = aMaps[static_cast<size_t>(grProd.nDevMapCPtr)];
  tyDev d;
  d.nDevGrp = 5;
  d.nDevType = 6;
  d.bExists = true;
  d.sLogicalDev = "Panel";
  d.sPhysicalDev = "/dev/ttyS0";
  d.nNextDevIndex = m.nFirstDevIndex;
  m.nFirstDevIndex = static_cast<int>(aDevs.size());
  aDevs.push_back(d);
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
      // Panel is alike in both maps (put there below): only its speed differs.
      {"control send serial speed", [] { grProdForDevChgs.aCtrlSendLogicalDevs[0].nBaudRate = 19200; }, true, false},
  };
  // A serial control-send device Panel, alike in the production, its
  // working copy and both maps.
  for (tyProd* p : {&grProd, &grProdForDevChgs}) {
    p->aCtrlSendLogicalDevs[0].sLogicalDev = "Panel";
    p->aCtrlSendLogicalDevs[0].nDevType = 6;
    p->aCtrlSendLogicalDevs[0].nBaudRate = 9600;
  }
  addPanel(gaDevMap, gaDev);
  addPanel(gaDevMapForDevChgs, gaDevForDevChgs);
  const int nPanel = getDevMapDevPtrForLogicalDev(5, "Panel");
  ASSERT_GE(nPanel, 0) << "Panel is in the live map";
  ASSERT_EQ(getDevMapDevPtrForDevChgsLogicalDev(5, "Panel", -1), nPanel) << "and in the edited one";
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

// Leaving the production with an output that cannot be used gives one box
// naming the output and what is wrong, and the production node is kept;
// put right, it is left without a box.
TEST_F(EditorDevChgs, AnOutputThatCannotBeUsedKeepsTheProductionWithOneBox) {
  const int q1 = cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  takeBoxes();
  const std::string sCard = editedFront().sPhysicalDev;
  ASSERT_FALSE(sCard.empty());
  const struct {
    const char* sCase;
    std::function<void()> fnBreak;
    std::string sBoxStart;  // the box's text, or its start when a list follows
    bool bList;
  } kCases[] = {
      // A device map read on another computer names a card this one has not.
      {"physical device gone",
       [] {
         editedFront().sPhysicalDev = "Gone card";
         editedFront().nPhysDevPtr = -1;
       },
       "JIX 11\tFront: Audio Output device 'Gone card' cannot be activated\n\nAudio Output physical devices available "
       "are:",
       true},
      {"no physical device",
       [] {
         editedFront().sPhysicalDev = "";
         editedFront().nPhysDevPtr = -1;
       },
       "JIX 11\tFront: Physical Device must be selected\n", false},
      {"no outputs", [] { editedFront().sOutputs = ""; }, "JIX 11\tFront: Outputs must be selected\n", false},
      {"outputs of blanks", [] { editedFront().sOutputs = "  "; },
       "JIX 11\tFront: Outputs    not currently available\n", false},
      {"gain waiting to be applied", [] { editedFront().sDevDBLevel = "-3.0"; },
       "JIX 11\tYou have unapplied device changes. Please Apply or Undo your device changes.\n", false},
  };
  const std::vector<tyDev> aDevs = gaDevForDevChgs;
  const tyProd rCopy = grProdForDevChgs;
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    r.fnBreak();
    WEP_setDevChgsBtns();
    clickNode(aCue[q1].nNodeKey);
    const std::string sBoxes = takeBoxes();
    if (r.bList) {
      EXPECT_EQ(sBoxes.rfind(r.sBoxStart, 0), 0u) << sBoxes;
      EXPECT_NE(sBoxes.find("\n" + sCard), std::string::npos) << "this computer's device is listed: " << sBoxes;
    } else {
      EXPECT_EQ(sBoxes, r.sBoxStart);
    }
    EXPECT_EQ(selectedNodeKey(), grProd.nNodeKey) << "the production node is kept";
    // Put back (the check binds the working copy's output as it goes).
    gaDevForDevChgs = aDevs;
    grProdForDevChgs = rCopy;
    WEP_setDevChgsBtns();
    clickNode(aCue[q1].nNodeKey);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(nEditCuePtr, q1);
    clickNode(grProd.nNodeKey);
  }
  // An output ignored for this run passes, bound to nothing.
  editedFront().sPhysicalDev = "Gone card";
  editedFront().nPhysDevPtr = -1;
  editedFront().bIgnoreDevThisRun = true;
  EXPECT_EQ(valOneProdDevice(0), 1);
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].nPhysDevPtr, -1);
  EXPECT_EQ(takeBoxes(), "");
}

// Leaving the Devices tab with a change waiting is refused and the Devices
// tab stays shown.
TEST_F(EditorDevChgs, LeavingTheDevicesTabWithAChangeWaitingIsRefused) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  takeBoxes();
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  ASSERT_EQ(gnCurrProdTab, JIX_WEP_TAB_DEVICES);
  editedFront().sDevDBLevel = "-3.0";
  WEP_setDevChgsBtns();
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_GENERAL, -1));
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "JIX 11\tYou have unapplied device changes. Please Apply or Undo your device changes.\n");
  EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_DEVICES);
  EXPECT_EQ(guiGetGadgetItemData(gWEP.pnlProd, guiGetGadgetState(gWEP.pnlProd)), JIX_WEP_TAB_DEVICES)
      << "the Devices tab shown again";
}

}  // namespace

// An output whose card this computer no longer lists, its number past the
// cards listed (the list grew shorter since it was bound), cannot be opened:
// Apply says so and changes nothing.
TEST_F(EditorDevChgs, AnOutputOnACardNoLongerListedIsRefusedByApply) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  takeBoxes();
  const int nLive = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(nLive, 0);
  const std::string sGainBefore = gaDev[static_cast<size_t>(nLive)].sDevDBLevel;
  editedFront().sPhysicalDev = "Unplugged card";
  editedFront().nPhysDevPtr = gnPhysicalDevCount + 2;
  editedFront().sDevDBLevel = "-3.0";
  WEP_setDevChgsBtns();
  ASSERT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
  EXPECT_EQ(WEP_applyDevChgs(), 0);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("\nApply Device Changes\tAudio Output device 'Front' cannot be activated\n"), std::string::npos)
      << sBoxes;
  EXPECT_EQ(gaDev[static_cast<size_t>(nLive)].sDevDBLevel, sGainBefore) << "nothing applied";
}

// An Apply the operator cancels leaves the devices in force as they were,
// their states too: Front, whose card would not open at the load, keeps
// that state though the edits found it would open.
TEST_F(EditorDevChgs, ACancelledApplyLeavesTheLiveStatesAsTheyWere) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  takeBoxes();
  const int nLive = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(nLive, 0);
  gaDev[static_cast<size_t>(nLive)].nDevState = 2;  // its card would not open
  editedFront().sDevDBLevel = "-3.0";
  // As an edit in the row does, the edited map is checked: there Front opens.
  checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
  ASSERT_EQ(editedFront().nDevState, 1);
  WEP_setDevChgsBtns();
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));  // no auto-include: Cancel
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  const std::string sBoxes = takeBoxes();
  ASSERT_NE(sBoxes.find("JIX 11\t"), std::string::npos) << sBoxes;
  ASSERT_TRUE(gbOutputGainChgsPending) << "nothing applied";
  EXPECT_EQ(gaDev[static_cast<size_t>(nLive)].nDevState, 2) << "the output in force keeps its state";
}

// The same output checked by the production's validation, as the Devices tab
// is left and before a test tone: it cannot be opened, so the check refuses it
// rather than letting the production pass with an output that plays nowhere.
TEST_F(EditorDevChgs, AnOutputOnACardNoLongerListedFailsTheDeviceCheck) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  takeBoxes();
  ASSERT_EQ(valProdDevices(0, 0), 1) << "bound to a listed card, the output passes";
  EXPECT_EQ(takeBoxes(), "");
  editedFront().sPhysicalDev = "Unplugged card";
  editedFront().nPhysDevPtr = gnPhysicalDevCount + 2;
  EXPECT_EQ(valProdDevices(0, 0), 0);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("JIX 11\tFront: Audio Output device '"), std::string::npos) << sBoxes;
  EXPECT_NE(sBoxes.find("' cannot be activated"), std::string::npos) << sBoxes;
  EXPECT_LT(grProdForDevChgs.aAudioLogicalDevs[0].nPhysDevPtr, 0) << "no card kept for the output";
}

// Once the cards are listed afresh ("Try again" after one was plugged in or
// out), an output's kept card number may be another card's. The checks
// before Apply find the card by the name the output names: a card listed
// under another number is the one opened and applied; a card no longer
// listed is refused, though its old number is another card's.
TEST_F(EditorDevChgs, AnOutputsCardIsFoundByItsNameOnceTheCardsAreListedAfresh) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  takeBoxes();
  const int nCard = editedFront().nPhysDevPtr;
  ASSERT_GE(nCard, 0);
  ASSERT_LT(nCard, gnPhysicalDevCount);
  ASSERT_EQ(gaPhysicalDevs[static_cast<size_t>(nCard)].sDesc, editedFront().sPhysicalDev);
  const MadeUpCard other("Stage card", nCard);
  const int nOther = other.index();

  // Its own card under another number: it passes, bound to that card, and
  // Apply takes the output's change.
  editedFront().nPhysDevPtr = nOther;
  EXPECT_EQ(valProdDevices(0, 0), 1);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].nPhysDevPtr, nCard) << "the card it names";
  editedFront().nPhysDevPtr = nOther;
  editedFront().sDevDBLevel = "-3.0";
  WEP_setDevChgsBtns();
  ASSERT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
  WEP_applyDevChgs();
  EXPECT_EQ(takeBoxes(), "JIX 11\tNo Audio Device has 'Auto-Include' set. Do you want 'Front' to be auto-included for new cues?\n");
  const int nLive = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(nLive, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(nLive)].sDevDBLevel, "-3.0") << "applied";
  EXPECT_EQ(gaDev[static_cast<size_t>(nLive)].nPhysDevPtr, nCard);

  // A card no longer listed, its old number another card's.
  editedFront().sPhysicalDev = "Unplugged card";
  editedFront().nPhysDevPtr = nOther;
  EXPECT_EQ(valProdDevices(0, 0), 0);
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.rfind("JIX 11\tFront: Audio Output device 'Unplugged card' cannot be activated", 0), 0u) << sBoxes;
  EXPECT_LT(grProdForDevChgs.aAudioLogicalDevs[0].nPhysDevPtr, 0) << "no card kept for the output";
}
