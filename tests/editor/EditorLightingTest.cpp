// The lighting panel: the DMX-out devices offered, item texts checked and
// stored under undo, the side buttons, the value sliders, the fade boxes,
// Reset, and the live DMX test's frames on a simulated USB DMX interface.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DMXSim.h"
#include "common/TimeText.h"
#include "devmap/DevMapHandler.h"
#include "EditorShow.h"
#include "editor/fmEditQK.h"
#include "mainwin/SliderControl.h"
#include "model/UndoRedo.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "platform/dmx/Dmx.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr int kUp = 3, kDown = 4, kInsert = 12, kRemove = 13;
constexpr int kOptionReturn = 101;  // the option requester's Return key

int levelIn(const tyDmxSimMessage& m, int nChannel) {
  return nChannel < static_cast<int>(m.data.size()) ? m.data[static_cast<size_t>(nChannel)] : -1;
}

class EditorLighting : public EditorShow {
protected:
  void SetUp() override {
    EditorShow::SetUp();
    dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO", "EN000123")});
    grProd.aLightingLogicalDevs[0].sLogicalDev = "Rig";
    grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  }
  void TearDown() override {
    EditorShow::TearDown();
    dmxsim::releaseInterfaces();
    // The next production is made from the production record: no lighting
    // device is left in it.
    for (tyLightingLogicalDev& d : grProd.aLightingLogicalDevs) d = tyLightingLogicalDev{};
    // Nor is the first load's request to review the map.
    gbChgDevMapReqd = gbDevMapQuestionAsked = false;
  }
  int lightingCue(const std::string& sLabel, const std::vector<std::string>& aItems) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " lights";
    const int s = addSub(q, "K");
    aSub[s].sLTLogicalDev = "Rig";
    aSub[s].nLTDefFadeAction = 0;
    for (size_t i = 0; i < aItems.size(); i++) aSub[s].aDMXSendItem[i].sDMXItemStr = aItems[i];
    return q;
  }
  // The production opened with its devices bound (Rig to the interface's
  // port 1 unless told), and the editor on the cue.
  void openBound(int nCue, const std::vector<tyDMXBinding>& aBindings = {{"Rig", 0, 1}}) {
    // The first load finds the device bound nowhere and asks what to do;
    // the operator takes the first answer (review the map) with Return, as
    // an unattended load does, and then binds the device.
    answerTheMapQuestion();
    openShow();
    std::string sError;
    ASSERT_TRUE(bindDMXDevices(aBindings, &sError)) << sError;
    ASSERT_TRUE(settled());
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    clickNode(aCue[nCue].nNodeKey);
    ASSERT_EQ(nEditCuePtr, nCue) << takeBoxes();
    j = aCue[nCue].nFirstSubIndex;
    takeBoxes();
  }
  // Lighting cue Q1 ("1@50", "2@40f1") whose sub-cue s takes the
  // production's default fade time, 2 s, and the production then shown on
  // its Run Time Settings tab.
  void openDefaultFadeCueOnRunTime(int& q, int& s) {
    grProd.nDefDMXFadeTime = 2000;
    q = lightingCue("Q1", {"1@50", "2@40f1"});
    s = aCue[q].nFirstSubIndex;
    aSub[s].nLTDefFadeAction = 1;
    ASSERT_NO_FATAL_FAILURE(openBound(q));
    ASSERT_EQ(aSub[s].nSubDuration, 2000);
    clickNode(grProd.nNodeKey);
    ASSERT_TRUE(gbWEPCreated);
    const int nTab = indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_RUN_TIME, -1);
    ASSERT_GE(nTab, 0);
    guiSetGadgetState(gWEP.pnlProd, nTab);
    settleAfter(40);
  }

  static void answerTheMapQuestion() {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = WZZ;
    ev.menu = kOptionReturn;
    guiPostEvent(ev);
  }
  static bool settled() {
    for (int t = 0; t < 3000; t++) {
      if (!gbDMXSendRequired) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The frame on the interface once the live test's fade-up of bright
  // channels has run its course on the show's clock: the newest frame after
  // two more passes, or after the last pass when nothing more is to send.
  tyDmxSimMessage lastFrame() {
    run(1500);
    const size_t n = dmxSimWritten(0).size();
    for (int t = 0; t < 3000; t++) {
      const size_t m = dmxSimWritten(0).size();
      if (m >= n + 2 || !gbDMXSendRequired) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::vector<tyDmxSimMessage> w = dmxSimWritten(0);
    return w.empty() ? tyDmxSimMessage{} : w.back();
  }
  void clickGadget(int g) {
    guiInjectClick(g, 4, 4);
    settleAfter(40);
  }
  void sideButton(int nType) {
    for (int g : gWQK.imgButtonTBS)
      if (gaGadgetProps[g - 4096].nStdButtonType == nType) {
        ASSERT_TRUE(getEnabled(g)) << "side button " << nType;
        clickGadget(g);
      }
  }
  bool sideEnabled(int nType) const {
    for (int g : gWQK.imgButtonTBS)
      if (gaGadgetProps[g - 4096].nStdButtonType == nType) return getEnabled(g) != 0;
    return false;
  }
  // A press and release on the slider's canvas at its right end.
  void sliderToEnd(int nRow) {
    const int s = gWQK.sldDMXValue[nRow], cvs = Sld_GetCanvas(s);
    for (int action : {GUI_INJECT_PRESS, GUI_INJECT_RELEASE})
      guiInjectMouse(cvs, action, guiGadgetWidth(cvs) - 2, aSldVars[s].nHalfHeight, GUI_BUTTON_LEFT);
    settleAfter(40);
  }
  std::string item(int nRow) const { return aSub[j].aDMXSendItem[static_cast<size_t>(nRow)].sDMXItemStr; }
  // A two-port interface in place of the one-port one, and a second
  // lighting device, Wash, beside Rig.
  void useTwoUniverses() {
    dmxsim::releaseInterfaces();
    dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN000789")});
    grProd.aLightingLogicalDevs[1].sLogicalDev = "Wash";
    grProd.aLightingLogicalDevs[1].nDevType = JIX_DEVTYPE_DMX_OUT;
  }
  // Channel nChannel of each universe of the two-port interface as the live
  // test of the edited cue leaves it.
  std::pair<int, int> liveLevelsOnBothUniverses(int nChannel) {
    dmxSimClearWritten(0);
    clickGadget(gWQK.chkLiveDMXTest);
    EXPECT_TRUE(rWQK.bLiveDMXTest);
    run(1500);
    EXPECT_TRUE(settled());
    tyDmxSimMessage port1, port2;
    for (const tyDmxSimMessage& m : dmxSimWritten(0)) (m.nLabel == 6 ? port1 : port2) = m;
    clickGadget(gWQK.chkLiveDMXTest);
    return {levelIn(port1, nChannel), levelIn(port2, nChannel)};
  }
  // Cue X1 of another production, lighting channel 5 full on Wash, saved
  // to a file of its own; this production is then emptied of cues.
  std::string otherProductionWithWashCue() {
    const int x = lightingCue("X1", {"5@100"});
    aSub[aCue[x].nFirstSubIndex].sLTLogicalDev = "Wash";
    // Its load asks about the unbound devices as the first open here does;
    // the open here asks again.
    answerTheMapQuestion();
    load();
    gbChgDevMapReqd = gbDevMapQuestionAsked = false;
    const std::string sOther = folder_ + "Other.jix11";
    std::filesystem::copy_file(sShowFile_, sOther);
    gnLastCue = gnLastSub = gnLastAud = 0;
    return sOther;
  }
  int j = 0;
};

TEST_F(EditorLighting, ItemTextsAreCheckedAndStoredEachWrongOneWithOneBox) {
  const int q = lightingCue("Q1", {});
  openBound(q);
  // A lighting device of another type is not offered.
  grProd.aLightingLogicalDevs[1].sLogicalDev = "Not DMX";
  grProd.aLightingLogicalDevs[1].nDevType = 9;
  displaySub(j, 0, 0);
  settle();
  EXPECT_EQ(guiCountGadgetItems(gWQK.cboLogicalDev), 1) << "only DMX-out devices are offered";
  EXPECT_EQ(guiGetGadgetText(gWQK.cboLogicalDev), "Rig");
  const struct {
    const char* sTyped;
    const char* sStored;  // nullptr: refused
    const char* sShown;
    int nValue;
  } aCase[] = {
      {"1-6", "1-6@0", "1-6@0", 0},
      {"1-6 // wash", "1-6@0 // wash", "1-6@0 // wash", 0},
      {"1 - 6 @ 50", "1-6@50", "1 - 6 @ 50", 127},
      {"3@dmx200f2", "3@dmx200f2", "3@dmx200f2", 200},
      {"// only a note", "// only a note", "// only a note", 0},
      {"600@50", nullptr, "600@50", 0},
      {"1@150", nullptr, "1@150", 0},
      {"1-6@50fade", nullptr, "1-6@50fade", 0},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sTyped);
    aSub[j].aDMXSendItem[0] = tyDMXSendItem{};
    displaySub(j, 0, 0);
    settle();
    takeBoxes();
    typeInto(gWQK.txtDMXItemStr[0], c.sTyped);
    const std::string sBoxes = takeBoxes();
    EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXItemStr[0]), c.sShown);
    if (c.sStored) {
      EXPECT_EQ(sBoxes, "");
      EXPECT_EQ(item(0), c.sStored);
      EXPECT_EQ(aSub[j].aDMXSendItem[0].nDMXValue, c.nValue);
      EXPECT_EQ(aSub[j].nLTDMXItemCount, 1);
    } else {
      EXPECT_EQ(sBoxes, "Validation Error\tInvalid format for a DMX Item, or a channel number or value is out of range\n");
      EXPECT_EQ(item(0), "") << "nothing stored";
      EXPECT_EQ(guiGetActiveGadget(WET), gWQK.txtDMXItemStr[0]) << "the focus back on the row";
      guiSetGadgetText(gWQK.txtDMXItemStr[0], "");
      settle();
      guiSetActiveGadget(gWET.txtDummy);
      settleAfter(40);
    }
  }
  typeInto(gWQK.txtDMXItemStr[0], "1-4@60");
  typeInto(gWQK.txtDMXItemStr[1], "5@dmx10");
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXValues), "1-4@60; 5@dmx10");
  picture("editor-lighting-items.png");
  undo();
  EXPECT_EQ(item(1), "");
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXItemStr[1]), "");
}

TEST_F(EditorLighting, SideButtonsMoveInsertAndRemoveRowsUnderUndo) {
  const int q = lightingCue("Q1", {"1@10", "2@20", "3@30", "4@40", "5@50"});
  openBound(q);
  EXPECT_FALSE(sideEnabled(kUp)) << "row 0";
  clickGadget(gWQK.cvsItemNo[4]);
  EXPECT_EQ(rWQK.nCurrentItem, 4);
  EXPECT_FALSE(sideEnabled(kDown)) << "the last filled row";
  clickGadget(gWQK.cvsItemNo[6]);
  EXPECT_FALSE(sideEnabled(kInsert)) << "an empty row";
  clickGadget(gWQK.cvsItemNo[2]);
  sideButton(kRemove);
  EXPECT_EQ(item(2), "4@40");
  EXPECT_EQ(item(4), "");
  EXPECT_EQ(rWQK.nCurrentItem, 2);
  EXPECT_EQ(aSub[j].nLTDMXItemCount, 4);
  clickGadget(gWQK.cvsItemNo[3]);
  sideButton(kUp);
  EXPECT_EQ(item(2), "5@50");
  EXPECT_EQ(item(3), "4@40");
  EXPECT_EQ(rWQK.nCurrentItem, 2);
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXItemStr[2]), "5@50");
  sideButton(kInsert);
  EXPECT_EQ(item(2), "");
  EXPECT_EQ(item(3), "5@50");
  undo();
  EXPECT_EQ(item(2), "5@50");
  undo();
  undo();
  for (int i = 0; i < 5; i++) EXPECT_EQ(item(i), std::to_string(i + 1) + "@" + std::to_string(10 * (i + 1))) << i;
}

// Rows moved, inserted or removed by the side buttons are items changed from
// those first shown: Reset DMX Items is offered at once, and after a Reset
// the rows are back and it is not.
TEST_F(EditorLighting, RowsChangedBySideButtonsOfferResetDMXItems) {
  const int q = lightingCue("Q1", {"1@10", "2@20", "3@30"});
  openBound(q);
  EXPECT_FALSE(getEnabled(gWQK.btnReset)) << "nothing changed yet";
  const struct {
    int nRow, nType;
    const char* sWhat;
  } aActions[] = {{1, kUp, "moved up"}, {0, kDown, "moved down"}, {1, kInsert, "inserted"}, {2, kRemove, "removed"}};
  for (const auto& c : aActions) {
    SCOPED_TRACE(c.sWhat);
    clickGadget(gWQK.cvsItemNo[c.nRow]);
    ASSERT_NO_FATAL_FAILURE(sideButton(c.nType));
    EXPECT_TRUE(getEnabled(gWQK.btnReset)) << "a row " << c.sWhat;
    clickGadget(gWQK.btnReset);
    EXPECT_EQ(item(0) + " " + item(1) + " " + item(2), "1@10 2@20 3@30");
    EXPECT_FALSE(getEnabled(gWQK.btnReset)) << "back as first shown";
  }
}

// The DMX values below the rows and the sub-cue's display text follow the
// side buttons at once: the new order after a move, no removed item after a
// removal, as the cue list's row does.
TEST_F(EditorLighting, TheValuesShownFollowTheSideButtons) {
  const int q = lightingCue("Q1", {"1@10", "2@20f5", "3@30"});
  openBound(q);
  ASSERT_EQ(guiGetGadgetText(gWQK.txtDMXValues), "1@10; 2@20f5; 3@30");
  const struct {
    int nRow, nType;
    const char* sValues;
  } aSteps[] = {{1, kUp, "2@20f5; 1@10; 3@30"}, {0, kRemove, "1@10; 3@30"}, {1, kInsert, "1@10; 3@30"}};
  for (const auto& c : aSteps) {
    SCOPED_TRACE(c.sValues);
    clickGadget(gWQK.cvsItemNo[c.nRow]);
    ASSERT_NO_FATAL_FAILURE(sideButton(c.nType));
    EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXValues), c.sValues);
    EXPECT_EQ(aSub[j].sDisplayInfo, std::string("Rig ") + c.sValues);
    EXPECT_EQ(cueListCell(q, JIX_GRDCUES_COL_FN), std::string("Rig ") + c.sValues);
  }
  EXPECT_EQ(aSub[j].nSubDuration, 0) << "the removed item held the one fade";
  undo();
  undo();
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXValues), "2@20f5; 1@10; 3@30") << "the removal undone";
  EXPECT_EQ(aSub[j].nSubDuration, 5000);
  EXPECT_EQ(takeBoxes(), "");
}

// Each row's tooltip names the item the row shows, or gives the format hint
// when it is empty: for the cue shown, not the one typed into before, and
// after a side button, for the item now in the row.
TEST_F(EditorLighting, EachRowsTooltipNamesTheItemItShows) {
  const bool bSavedTips = gbShowToolTips;
  gbShowToolTips = true;
  const int q2 = lightingCue("Q2", {"5@100", "6@60"});
  const int q1 = lightingCue("Q1", {"1@10"});
  openBound(q1);
  const std::string sHint = Lang("WQK", "txtDMXItemStrTT");
  typeInto(gWQK.txtDMXItemStr[1], "2@20");
  ASSERT_EQ(guiGetGadgetToolTip(gWQK.txtDMXItemStr[1]), "2@20");
  clickNode(aCue[q2].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q2);
  j = aCue[q2].nFirstSubIndex;
  EXPECT_EQ(guiGetGadgetToolTip(gWQK.txtDMXItemStr[0]), "5@100");
  EXPECT_EQ(guiGetGadgetToolTip(gWQK.txtDMXItemStr[1]), "6@60") << "not Q1's item";
  EXPECT_EQ(guiGetGadgetToolTip(gWQK.txtDMXItemStr[2]), sHint);
  clickGadget(gWQK.cvsItemNo[0]);
  ASSERT_NO_FATAL_FAILURE(sideButton(kRemove));
  EXPECT_EQ(guiGetGadgetToolTip(gWQK.txtDMXItemStr[0]), "6@60");
  EXPECT_EQ(guiGetGadgetToolTip(gWQK.txtDMXItemStr[1]), sHint) << "the row a removal emptied";
  takeBoxes();
  gbShowToolTips = bSavedTips;
}

TEST_F(EditorLighting, SlidersFadesAndResetStoreTheirValues) {
  grProd.nDefDMXFadeTime = 3000;
  const int q = lightingCue("Q1", {"1@50", "2@dmx100"});
  openBound(q);
  EXPECT_FALSE(getEnabled(gWQK.btnReset)) << "nothing changed yet";
  EXPECT_EQ(Sld_GetMax(gWQK.sldDMXValue[0]), 100);
  EXPECT_EQ(Sld_GetMax(gWQK.sldDMXValue[1]), 255) << "a row written in DMX units";
  sliderToEnd(0);
  EXPECT_EQ(aSub[j].aDMXSendItem[0].nDMXValue, 255);
  EXPECT_EQ(item(0), "1@100");
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXItemStr[0]), "1@100");
  sliderToEnd(1);
  EXPECT_EQ(item(1), "2@dmx255") << "keeps its notation";
  EXPECT_TRUE(getEnabled(gWQK.btnReset));
  const struct {
    int v;
    int d;
  } aPercent[] = {{10, 25}, {30, 76}, {50, 127}, {70, 178}, {90, 229}, {100, 255}};
  for (const auto& p : aPercent) EXPECT_EQ(wqkSliderDMXValue(p.v, false), p.d) << p.v;

  // Default fade: the production's time shown greyed, then a time of its own.
  guiSetActiveGadget(gWQK.cboDefFadeAction);
  settle();
  guiSetGadgetState(gWQK.cboDefFadeAction, 1);
  settleAfter(40);
  EXPECT_EQ(aSub[j].nLTDefFadeAction, 1);
  EXPECT_EQ(guiGetGadgetText(gWQK.txtFadeTime[0]), "3.0");
  EXPECT_FALSE(getEnabled(gWQK.txtFadeTime[0]));
  guiSetActiveGadget(gWQK.cboFadeOutOthersAction);
  settle();
  guiSetGadgetState(gWQK.cboFadeOutOthersAction, 1);
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(gWQK.txtFadeTime[1]), "3.0") << "the default fade time in effect";
  guiSetActiveGadget(gWQK.cboDefFadeAction);
  settle();
  guiSetGadgetState(gWQK.cboDefFadeAction, 2);
  settleAfter(40);
  EXPECT_EQ(guiGetActiveGadget(WET), gWQK.txtFadeTime[0]) << "the focus to its time";
  typeInto(gWQK.txtFadeTime[0], "1.5");
  EXPECT_EQ(aSub[j].nLTDefFadeUserTime, 1500);
  EXPECT_EQ(guiGetGadgetText(gWQK.txtFadeTime[1]), "1.5") << "fade-out-others follows the default";
  EXPECT_EQ(aSub[j].nSubDuration, 1500);
  takeBoxes();
  typeInto(gWQK.txtFadeTime[0], "1:2:3:4");
  EXPECT_NE(takeBoxes().find("Default fade time for the above items"), std::string::npos);
  EXPECT_EQ(aSub[j].nLTDefFadeUserTime, 1500);
  guiSetGadgetText(gWQK.txtFadeTime[0], "1.5");
  settle();
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);

  const int nGroups = grUndo.nUndoGroupPtr;
  clickGadget(gWQK.btnReset);
  EXPECT_EQ(item(0), "1@50");
  EXPECT_EQ(item(1), "2@dmx100");
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXItemStr[0]), "1@50");
  EXPECT_FALSE(getEnabled(gWQK.btnReset));
  EXPECT_EQ(aSub[j].nLTDefFadeUserTime, 1500) << "Reset keeps the fades";
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "and records nothing";
}

// Moving the level slider of an item whose fade was typed finer than tenths
// changes its level only: the fade that plays, and the text that the file
// keeps, stay 1.25 seconds.
TEST_F(EditorLighting, TheLevelSliderKeepsAFadeTypedFinerThanTenths) {
  const int q = lightingCue("Q1", {"1@50f1.25"});
  openBound(q);
  ASSERT_EQ(aSub[j].aDMXSendItem[0].nFadeTime, 1250);
  sliderToEnd(0);
  EXPECT_EQ(aSub[j].aDMXSendItem[0].nDMXValue, 255);
  EXPECT_EQ(item(0), "1@100f1.25");
  EXPECT_EQ(aSub[j].aDMXSendItem[0].nFadeTime, 1250);
}

// Reset after a save puts back the rows as first shown, which the file does
// not hold: with no undo item of its own the change still counts, so the
// save button comes on, leaving the production asks about it, and a save
// writes the rows as reset.
TEST_F(EditorLighting, ResetAfterASaveLeavesTheRowsToBeSaved) {
  const int q = lightingCue("Q1", {"1@50"});
  openBound(q);
  typeInto(gWQK.txtDMXItemStr[0], "1@70");
  ASSERT_EQ(item(0), "1@70");
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_FALSE(grWET.bSaveBtnEnabled) << "nothing to save just after saving";
  const int nGroups = grUndo.nUndoGroupPtr;
  clickGadget(gWQK.btnReset);
  ASSERT_EQ(item(0), "1@50");
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "Reset records no undo item";
  EXPECT_TRUE(changedSinceLastSave());
  EXPECT_TRUE(grWET.bSaveBtnEnabled);
  const int nCues = gnLastCue;
  EXPECT_TRUE(leavingAsksToSave());
  ASSERT_EQ(gnLastCue, nCues) << "the production is kept";
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), "");
  const std::string sText = jixtest::readFile(sShowFile_);
  EXPECT_NE(sText.find("<LTDMXItemStr>1@50</LTDMXItemStr>"), std::string::npos);
  EXPECT_EQ(sText.find("1@70"), std::string::npos);
}

// Each fade action set to take a time of its own needs that time before the
// cue is left, whatever the other action holds: one box, the editor staying
// on the cue with the focus on the empty time.
TEST_F(EditorLighting, AFadeActionTakingItsOwnTimeIsRefusedWithoutOneWhateverTheOtherHolds) {
  const int q1 = lightingCue("Q1", {"1@50"});
  const int q2 = lightingCue("Q2", {"2@50"});
  openBound(q1);
  const std::string sDefault = "Validation Error\tFade Time must be entered if 'Use this fade time' is selected\n";
  const std::string sOthers = "Validation Error\tFade Time must be entered if 'Use this fade out time' is selected\n";
  const struct {
    const char* sWhat;
    int nDefAction, nDefTime, nOthersAction, nOthersTime;
    std::string sBox;
    int nField;  // the time field at fault
  } aCase[] = {
      {"own default fade without a time", 2, -2, 0, -2, sDefault, 0},
      {"own fade-out-others without a time, default from the production", 1, -2, 2, -2, sOthers, 1},
      {"own fade-out-others without a time beside an own default fade with one", 2, 1500, 2, -2, sOthers, 1},
      {"both with their times", 2, 1500, 2, 700, "", 0},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    if (nEditCuePtr != q1) clickNode(aCue[q1].nNodeKey);
    ASSERT_EQ(nEditCuePtr, q1);
    const int k = aCue[q1].nFirstSubIndex;
    aSub[k].nLTDefFadeAction = c.nDefAction;
    aSub[k].nLTDefFadeUserTime = c.nDefTime;
    aSub[k].nLTFadeOutOthersAction = c.nOthersAction;
    aSub[k].nLTFadeOutOthersUserTime = c.nOthersTime;
    redisplayEditorComponent();
    settle();
    takeBoxes();
    clickNode(aCue[q2].nNodeKey);
    settleAfter(60);
    EXPECT_EQ(takeBoxes(), c.sBox) << "exactly one box, or none";
    if (c.sBox.empty()) {
      EXPECT_EQ(nEditCuePtr, q2);
    } else {
      EXPECT_EQ(nEditCuePtr, q1) << "the editor stays on the cue";
      EXPECT_EQ(guiGetActiveGadget(WET), gWQK.txtFadeTime[c.nField]);
    }
  }
}

// The live test applies the cue's end result at once, over what the
// completed lighting cue before it left, and follows each edit.
TEST_F(EditorLighting, TheLiveTestSendsTheEditedCuesValuesToTheInterface) {
  lightingCue("Q1", {"7@100"});
  const int q2 = lightingCue("Q2", {"1-3@50f5"});
  openBound(q2);
  ASSERT_EQ(gnDMXSendState, 1);
  // Q1 has played; the outputs are then put back to black by hand.
  aCue[1].nCueState = JIX_CUE_STATE_COMPLETED;
  aSub[aCue[1].nFirstSubIndex].nSubState = JIX_CUE_STATE_COMPLETED;
  dmxSimClearWritten(0);
  clickGadget(gWQK.chkLiveDMXTest);
  ASSERT_TRUE(rWQK.bLiveDMXTest);
  const tyDmxSimMessage m1 = lastFrame();
  ASSERT_EQ(m1.nLabel, 6);
  EXPECT_EQ(levelIn(m1, 1), 127) << "its own five-second fade ignored";
  EXPECT_EQ(levelIn(m1, 3), 127);
  EXPECT_EQ(levelIn(m1, 4), 0);
  EXPECT_EQ(levelIn(m1, 7), 255) << "the completed cue's end value under it";

  typeInto(gWQK.txtDMXItemStr[1], "4@dmx40");
  const tyDmxSimMessage m2 = lastFrame();
  EXPECT_EQ(levelIn(m2, 4), 40);
  EXPECT_EQ(levelIn(m2, 1), 127);
  sliderToEnd(0);
  EXPECT_EQ(levelIn(lastFrame(), 2), 255);

  // Off, nothing more is sent; showing the cue again leaves it off.
  clickGadget(gWQK.chkLiveDMXTest);
  EXPECT_FALSE(rWQK.bLiveDMXTest);
  ASSERT_TRUE(settled());
  const size_t nFrames = dmxSimWritten(0).size();
  typeInto(gWQK.txtDMXItemStr[2], "9@100");
  ASSERT_TRUE(settled());
  EXPECT_EQ(dmxSimWritten(0).size(), nFrames);
  clickGadget(gWQK.chkLiveDMXTest);
  displaySub(j, 0, 0);
  settle();
  EXPECT_FALSE(rWQK.bLiveDMXTest);
  EXPECT_EQ(getOwnState(gWQK.chkLiveDMXTest), 0);
}

// A cue moved to another lighting device sends to that device: here the
// second universe of a two-port interface, not the first it was loaded on.
TEST_F(EditorLighting, ACueGivenAnotherDeviceSendsToThatDevice) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"5@100"});
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  const int nWash = indexForComboBoxText(gWQK.cboLogicalDev, "Wash", -1);
  ASSERT_GE(nWash, 0);
  guiSetActiveGadget(gWQK.cboLogicalDev);
  settle();
  chooseItem(gWQK.cboLogicalDev, nWash);
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Wash");
  EXPECT_EQ(cueListCell(q, JIX_GRDCUES_COL_FN), "Wash 5@100") << "the cue list's row at once";
  const auto [nRig, nWashLevel] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nWashLevel, 255) << "the second universe, Wash's";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// A lighting cue added in the editor sends to the device it is given, the
// production's first, here on the second universe.
TEST_F(EditorLighting, ALightingCueAddedInTheEditorSendsToItsDevice) {
  constexpr int kAddLightingCue = 29;  // the editor's add button for a lighting cue
  useTwoUniverses();
  grProd.aLightingLogicalDevs[0].sLogicalDev = "Wash";
  grProd.aLightingLogicalDevs[1].sLogicalDev = "Rig";
  const int q = lightingCue("Q1", {});
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  pressEditorButton(kAddLightingCue);
  ASSERT_GT(gnLastCue, q);
  j = nEditSubPtr;
  ASSERT_TRUE(aSub[j].bSubTypeK);
  ASSERT_NE(aCue[aSub[j].nCueIndex].nFirstSubIndex, aCue[q].nFirstSubIndex) << "a cue of its own";
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Wash");
  typeInto(gWQK.txtDMXItemStr[0], "5@100");
  ASSERT_EQ(item(0), "5@100");
  const auto [nRig, nWash] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nWash, 255) << "the second universe, Wash's";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// A lighting cue copied in one production and pasted into another sends to
// its device there: here the second production lists Wash first, and Wash
// is on the second universe in both.
TEST_F(EditorLighting, ALightingCuePastedIntoAnotherProductionSendsToItsDevice) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"5@100"});
  aSub[aCue[q].nFirstSubIndex].sLTLogicalDev = "Wash";
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  select("Q1");
  side(kCopy);
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  gnLastCue = gnLastSub = gnLastAud = 0;
  std::swap(grProd.aLightingLogicalDevs[0], grProd.aLightingLogicalDevs[1]);
  const int p = lightingCue("P1", {});
  gbChgDevMapReqd = gbDevMapQuestionAsked = false;
  openBound(p, {{"Wash", 0, 2}, {"Rig", 0, 1}});
  select("P1");
  side(kPaste);
  ASSERT_EQ(gnLastCue, 2) << takeBoxes();
  j = nEditSubPtr;
  ASSERT_GT(j, 0);
  ASSERT_TRUE(aSub[j].bSubTypeK);
  ASSERT_EQ(aCue[aSub[j].nCueIndex].sDescr, "Q1 lights") << "the editor shows the pasted cue";
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Wash");
  const auto [nRig, nWash] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nWash, 255) << "the second universe, Wash's";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// A lighting device renamed in the production's properties takes its cues
// with it: a cue on it goes on sending to that device once applied.
TEST_F(EditorLighting, ALightingCueWhoseDeviceIsRenamedGoesOnSendingToIt) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"5@100"});
  aSub[aCue[q].nFirstSubIndex].sLTLogicalDev = "Wash";
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_CTRL_LIGHTING));
  ASSERT_EQ(guiGetGadgetText(gWEPDev.txtLightingLogicalDev[1]), "Wash");
  typeInto(gWEPDev.txtLightingLogicalDev[1], "Stage");
  ASSERT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1) << takeBoxes();
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  takeBoxes();
  ASSERT_EQ(grProd.aLightingLogicalDevs[1].sLogicalDev, "Stage");
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Stage") << "the cue follows the rename";
  clickNode(aCue[q].nNodeKey);
  ASSERT_EQ(nEditSubPtr, j);
  const auto [nRig, nStage] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nStage, 255) << "the second universe, the renamed device's";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// The choice of device undone sends the cue to its device before: the
// name put back and the device it lights go back together.
TEST_F(EditorLighting, AnUndoneChoiceOfDeviceSendsToTheDeviceBefore) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"5@100"});
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  guiSetActiveGadget(gWQK.cboLogicalDev);
  settle();
  chooseItem(gWQK.cboLogicalDev, indexForComboBoxText(gWQK.cboLogicalDev, "Wash", -1));
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Wash");
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  undo();
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Rig") << takeBoxes();
  ASSERT_EQ(nEditSubPtr, j);
  const auto [nRig, nWash] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nRig, 255) << "the first universe, Rig's";
  EXPECT_EQ(nWash, 0) << "the second universe, Wash's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// A lighting cue imported from another production sends to its own device
// at once, here the second universe, not the first.
TEST_F(EditorLighting, ALightingCueImportedFromAnotherProductionSendsToItsDevice) {
  useTwoUniverses();
  const std::string sOther = otherProductionWithWashCue();
  const int q = lightingCue("Q1", {});
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  openCueImportWith(sOther);
  tickCueImportRows({"X1"});
  const std::string sBoxes = addCueImportTickedBefore(0);
  EXPECT_NE(sBoxes.find("1 cue imported"), std::string::npos) << sBoxes;
  ASSERT_EQ(gnLastCue, 2);
  j = nEditSubPtr;
  ASSERT_GT(j, 0);
  ASSERT_TRUE(aSub[j].bSubTypeK);
  ASSERT_EQ(aCue[aSub[j].nCueIndex].sDescr, "X1 lights") << "the editor shows the imported cue";
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Wash");
  const auto [nRig, nWash] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nWash, 255) << "the second universe, Wash's";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// Looking at the lighting devices in the production's properties leaves the
// lights and the devices as they are: the pane's own showing of a device's
// port is no choice of it (a choice reopens the interfaces and blacks the
// port out), and a device whose interface is not plugged in (a map brought
// from another computer), listed by its recorded name, keeps the interface
// its map names.
TEST_F(EditorLighting, LookingAtTheLightingDevicesKeepsTheLightsUpAndAnInterfaceNotPluggedIn) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"1@100"});
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  go();
  run(1500);
  ASSERT_TRUE(settled());
  dmxSimClearWritten(0);
  const int p = getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_LIGHTING, "Wash", -1);
  ASSERT_GE(p, 0);
  tyDev& e = gaDevForDevChgs[static_cast<size_t>(p)];
  e.nPhysDevPtr = -1;
  e.sPhysicalDev = "DMX USB PRO";
  e.sDMXSerial = "EN000555";
  showDevicePage(JIX_DEVTAB_CTRL_LIGHTING);
  const auto& d = gWEPDev;
  for (int nRow : {0, 1}) {
    guiSetActiveGadget(d.lblLightingDevNo[static_cast<size_t>(nRow)]);
    settleAfter(40);
    ASSERT_EQ(grWEPCtrl.nCurrLightingDevNo, nRow);
  }
  const int g = d.cboDMXPhysDev[0];
  ASSERT_GE(guiGetGadgetState(g), 0);
  EXPECT_NE(guiGetGadgetItemText(g, guiGetGadgetState(g)).find("DMX USB PRO"), std::string::npos)
      << "listed by its recorded name";
  EXPECT_EQ(e.sPhysicalDev, "DMX USB PRO");
  EXPECT_EQ(e.sDMXSerial, "EN000555");
  EXPECT_EQ(e.nDMXPort, 2);
  guiSetActiveGadget(d.lblLightingDevNo[0]);
  settleAfter(40);
  EXPECT_EQ(e.sPhysicalDev, "DMX USB PRO");
  run(200);
  ASSERT_TRUE(settled());
  int nDark = 0;
  for (const tyDmxSimMessage& m : dmxSimWritten(0))
    if (m.nLabel == 6 && levelIn(m, 1) != 255) nDark++;
  EXPECT_EQ(nDark, 0) << "frames of Rig's universe without the cue's look: not blacked out by looking";
  EXPECT_EQ(takeBoxes(), "");
}

// A cue made before the production had a lighting device names none: shown
// after a cue that has one, it shows no device chosen and none of the rows
// (which still held the other cue's items), so that the operator can pick
// the production's only device from the keyboard, and the cue then sends
// to it.
TEST_F(EditorLighting, ACueWithoutADeviceTakesTheOnlyDeviceWhenPicked) {
  constexpr int kVkDown = 0x28;
  const int q1 = lightingCue("Q1", {"6@40", "7@40"});
  const int q2 = lightingCue("Q2", {"5@100"});
  aSub[aCue[q2].nFirstSubIndex].sLTLogicalDev = "";
  openBound(q1);
  ASSERT_EQ(guiCountGadgetItems(gWQK.cboLogicalDev), 1) << "the fixture's one DMX-out device";
  clickNode(aCue[q2].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q2) << takeBoxes();
  j = aCue[q2].nFirstSubIndex;
  EXPECT_EQ(guiGetGadgetText(gWQK.cboLogicalDev), "") << "the cue's device is not Rig yet";
  EXPECT_TRUE(guiGadgetHidden(gWQK.cntDMX)) << "no rows shown without a device";
  guiSetActiveGadget(gWQK.cboLogicalDev);
  settle();
  guiInjectKey(gWQK.cboLogicalDev, kVkDown, true);
  guiInjectKey(gWQK.cboLogicalDev, kVkDown, false);
  settleAfter(40);
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Rig");
  EXPECT_FALSE(guiGadgetHidden(gWQK.cntDMX));
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXItemStr[0]), "5@100");
  EXPECT_EQ(guiGetGadgetText(gWQK.txtDMXItemStr[1]), "") << "Q1's second item is not shown as Q2's";
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  dmxSimClearWritten(0);
  clickGadget(gWQK.chkLiveDMXTest);
  ASSERT_TRUE(rWQK.bLiveDMXTest);
  const tyDmxSimMessage m = lastFrame();
  EXPECT_EQ(levelIn(m, 5), 255) << "the cue lights Rig";
  EXPECT_EQ(levelIn(m, 6), 0);
  clickGadget(gWQK.chkLiveDMXTest);
  EXPECT_EQ(takeBoxes(), "");
}

// A cue naming a device the production did not have sends to it once the
// production's properties give a device that name and are applied, without
// the production being opened again.
TEST_F(EditorLighting, ACueNamingADeviceTheProductionGainsSendsToItOnceApplied) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"5@100"});
  aSub[aCue[q].nFirstSubIndex].sLTLogicalDev = "Stage";
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  ASSERT_FALSE(aSub[j].bLTDMXSend) << "the fixture's cue names no device of the production";
  ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_CTRL_LIGHTING));
  typeInto(gWEPDev.txtLightingLogicalDev[1], "Stage");
  ASSERT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1) << takeBoxes();
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  takeBoxes();
  ASSERT_EQ(grProd.aLightingLogicalDevs[1].sLogicalDev, "Stage");
  clickNode(aCue[q].nNodeKey);
  ASSERT_EQ(nEditSubPtr, j);
  EXPECT_EQ(guiGetGadgetText(gWQK.cboLogicalDev), "Stage");
  EXPECT_TRUE(aSub[j].bLTDMXSend);
  const auto [nRig, nStage] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nStage, 255) << "the second universe, the device now named Stage";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// A cue whose device the production does not name (kept from another
// production) sends nothing; once the operator picks one of the
// production's devices it sends to that one, from the editor's live test
// as in the show, without the production being opened again.
TEST_F(EditorLighting, ACueOfAnUnknownDeviceGivenOneSendsToIt) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"5@100"});
  aSub[aCue[q].nFirstSubIndex].sLTLogicalDev = "Gone";
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  ASSERT_FALSE(aSub[j].bLTDMXSend) << "the fixture's cue names no device of the production";
  guiSetActiveGadget(gWQK.cboLogicalDev);
  settle();
  chooseItem(gWQK.cboLogicalDev, indexForComboBoxText(gWQK.cboLogicalDev, "Wash", -1));
  ASSERT_EQ(aSub[j].sLTLogicalDev, "Wash");
  EXPECT_TRUE(aSub[j].bLTDMXSend);
  EXPECT_FALSE(guiGadgetHidden(gWQK.chkLiveDMXTest)) << "the live test is offered";
  EXPECT_NE(guiGetGadgetText(gWQK.txtDMXValues), "") << "the values it sends are shown";
  const auto [nRig, nWash] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nWash, 255) << "the second universe, Wash's";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  EXPECT_EQ(takeBoxes(), "");
}

// Only DMX-out lighting devices are offered; a cue naming another kind of
// device shows none chosen and keeps its name until a device is picked.
TEST_F(EditorLighting, OnlyDmxOutDevicesAreOfferedAndACueOfAnotherKindKeepsItsName) {
  useTwoUniverses();
  const int q = lightingCue("Q1", {"5@100"});
  openBound(q, {{"Rig", 0, 1}, {"Wash", 0, 2}});
  ASSERT_EQ(guiCountGadgetItems(gWQK.cboLogicalDev), 2);
  grProd.aLightingLogicalDevs[1].nDevType = JIX_DEVTYPE_DMX_IN;
  aSub[j].sLTLogicalDev = "Wash";
  displaySub(j, 0, 0);
  settle();
  ASSERT_EQ(guiCountGadgetItems(gWQK.cboLogicalDev), 1);
  EXPECT_EQ(guiGetGadgetItemText(gWQK.cboLogicalDev, 0), "Rig");
  EXPECT_EQ(guiGetGadgetState(gWQK.cboLogicalDev), -1) << "Wash is not offered";
  EXPECT_EQ(aSub[j].sLTLogicalDev, "Wash") << "kept until a pick";
  EXPECT_TRUE(guiGadgetHidden(gWQK.cntDMX));
  EXPECT_EQ(takeBoxes(), "");
}

// The panel's inner height follows its scroll area, never below a usable
// height when the editor pane is dragged very short.
TEST_F(EditorLighting, ThePanelsInnerHeightFollowsItsAreaButNotBelowAUsableHeight) {
  const int q = lightingCue("Q1", {"5@100"});
  openBound(q);
  const int nMin = static_cast<int>(std::nearbyint(448 * _ScaleDPI_Y_));
  for (const int nHeight : {60, nMin + 300}) {
    SCOPED_TRACE(nHeight);
    guiResizeGadget(gWQK.scaLighting, GUI_KEEP, GUI_KEEP, GUI_KEEP, nHeight);
    WQK_adjustForSplitterSize();
    const int nInner = guiGetGadgetAttribute(gWQK.scaLighting, GUI_ATTR_INNER_HEIGHT);
    EXPECT_EQ(nInner, std::max(nMin, guiGadgetHeight(gWQK.scaLighting) - guiEdgeWidth()));
    EXPECT_EQ(guiGadgetHeight(gWQK.cntSubDetailK), nInner - guiGadgetY(gWQK.cntSubDetailK));
  }
}

}  // namespace

// A new production default fade time reaches the lighting cues that take it:
// their summary and the length they run for, which ends the sub-cue.
TEST_F(EditorLighting, ANewProductionDefaultFadeGivesItsCuesTheirNewLength) {
  int q = 0, s = 0;
  ASSERT_NO_FATAL_FAILURE(openDefaultFadeCueOnRunTime(q, s));
  const struct {
    const char* sTyped;
    int nLength;
    const char* sSummary;
  } kCases[] = {{"5", 5000, "1@50f5.0; 2@40f1"}, {"0.5", 1000, "1@50f0.5; 2@40f1"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sTyped);
    clickNode(grProd.nNodeKey);
    typeInto(gWEP.txtDefDMXFadeTime, c.sTyped);
    clickNode(aCue[q].nNodeKey);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(aSub[s].sDMXDisplayInfo, c.sSummary);
    EXPECT_EQ(aSub[s].nSubDuration, c.nLength) << "the sub-cue runs as long as its longest fade";
  }
  // Undone and redone, the production's default in force is the cue's.
  undo();
  settleAfter(40);
  ASSERT_EQ(grProd.nDefDMXFadeTime, 2000);
  EXPECT_EQ(aSub[s].sDMXDisplayInfo, "1@50f2.0; 2@40f1");
  EXPECT_EQ(aSub[s].nSubDuration, 2000);
  redo();
  settleAfter(40);
  ASSERT_EQ(grProd.nDefDMXFadeTime, 500);
  EXPECT_EQ(aSub[s].nSubDuration, 1000);
}

// A new production default fade time still reaches the lighting cues when
// another production setting is changed and undone before the production
// is left: the Undo shows the production again, which is no leaving of it.
TEST_F(EditorLighting, ANewDefaultFadeReachesItsCuesThroughTheUndoOfAnotherSetting) {
  int q = 0, s = 0;
  ASSERT_NO_FATAL_FAILURE(openDefaultFadeCueOnRunTime(q, s));
  typeInto(gWEP.txtDefDMXFadeTime, "5");
  const int nFocus = grProd.nFocusPoint;
  chooseItem(gWEP.cboFocusPoint, nFocus == 0 ? 1 : 0);
  ASSERT_NE(grProd.nFocusPoint, nFocus);
  undo();
  settleAfter(40);
  ASSERT_EQ(grProd.nFocusPoint, nFocus) << "the other setting undone";
  ASSERT_EQ(grProd.nDefDMXFadeTime, 5000) << "the fade time kept";
  clickNode(aCue[q].nNodeKey);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aSub[s].sDMXDisplayInfo, "1@50f5.0; 2@40f1");
  EXPECT_EQ(aSub[s].nSubDuration, 5000) << "the sub-cue runs as long as its longest fade";
}

// The cue's row in the cue list follows the lighting panel as it is edited,
// not only once the cue is left: its values and its length (the longest
// fade) after a typed item, a slider, a fade action and Reset.
TEST_F(EditorLighting, TheCueListRowFollowsTheItemsAsTheyAreEdited) {
  const int q = lightingCue("Q1", {"1@50"});
  openBound(q);
  const auto cell = [q](int nCol) { return cueListCell(q, nCol); };
  ASSERT_EQ(cell(JIX_GRDCUES_COL_FN), "Rig 1@50");
  typeInto(gWQK.txtDMXItemStr[0], "1@70f5");
  ASSERT_EQ(aSub[j].nSubDuration, 5000);
  EXPECT_EQ(cell(JIX_GRDCUES_COL_FN), "Rig 1@70f5");
  EXPECT_EQ(cell(JIX_GRDCUES_COL_DU), timeToStringBWZ(5000, 5000));
  sliderToEnd(0);
  EXPECT_EQ(cell(JIX_GRDCUES_COL_FN), "Rig 1@100f5");
  typeInto(gWQK.txtDMXItemStr[1], "2@40");
  grProd.nDefDMXFadeTime = 8000;
  guiSetActiveGadget(gWQK.cboDefFadeAction);
  settle();
  guiSetGadgetState(gWQK.cboDefFadeAction, 1);
  settleAfter(40);
  ASSERT_EQ(aSub[j].nSubDuration, 8000);
  EXPECT_EQ(cell(JIX_GRDCUES_COL_DU), timeToStringBWZ(8000, 8000)) << "the default fade now the longest";
  clickGadget(gWQK.btnReset);
  ASSERT_EQ(item(0), "1@50");
  EXPECT_EQ(cell(JIX_GRDCUES_COL_FN), "Rig 1@50f8.0") << "the rows as first shown, the fade action kept";
  undo();
  settleAfter(40);
  ASSERT_EQ(aSub[j].nLTDefFadeAction, 0);
  EXPECT_EQ(cell(JIX_GRDCUES_COL_DU), timeToStringBWZ(aSub[j].nSubDuration, aSub[j].nSubDuration)) << "undone";
  EXPECT_EQ(takeBoxes(), "");
}
