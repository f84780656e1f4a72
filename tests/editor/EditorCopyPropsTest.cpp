// The copy properties tool over the editor on a running production: one
// audio-file sub-cue's file, times, fades and devices copied onto three
// others through the panel's setters, each Copy taken back by one Undo; the
// window filled for the target (default source, captions, remembered
// groups) with a picture; groups that do not fit the target refused with
// their report, the window staying open only when nothing was copied;
// lighting sub-cues copied group by group under one Undo.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DMXSim.h"
#include "CueListHeldUntilMainWaits.h"
#include "EditorShow.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "devmap/DevMapHandler.h"
#include "editor/fmEditQF.h"
#include "editor/fmEditQK.h"
#include "prodeditor/fmCopyProps.h"
#include "ui/InterfaceUtils.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr int kCopyPropsButton = 15;  // the side button beside the tree
const std::string kAll = "FAF,FSE,FFA,FLP,FAD,";
const std::string kAllCaptions =
    "Selected audio file|Start and end times|Fade in and out times|"
    "Loop properties (start, end, cross-fade, #loops, linked)|Audio devices, including level and pan settings|";

// What the tool copies of an item, as the test compares it.
struct tyCopied {
  std::string sFile;
  int nStartAt, nEndAt, nFadeIn, nFadeOut;
  bool bLoop;
  std::vector<std::string> aDevs, aLevels;
  std::vector<float> aPans;
  bool operator==(const tyCopied&) const = default;
};
tyCopied copiedOf(const tyAud& a) {
  tyCopied c{a.sFileName, a.nStartAt, a.nEndAt, a.nFadeInTime, a.nFadeOutTime, a.bContainsLoop, {}, {}, {}};
  for (int d = 0; d < 3; d++) {
    c.aDevs.push_back(a.sLogicalDev[d]);
    c.aLevels.push_back(a.sLogicalDev[d].empty() ? "" : a.sDBLevel[d]);
    c.aPans.push_back(a.sLogicalDev[d].empty() ? 0.0f : a.fPan[d]);
  }
  return c;
}
std::ostream& operator<<(std::ostream& os, const tyCopied& c) {
  os << c.sFile << " " << c.nStartAt << "-" << c.nEndAt << " fades " << c.nFadeIn << "/" << c.nFadeOut
     << (c.bLoop ? " loop" : "");
  for (size_t d = 0; d < c.aDevs.size(); d++) os << " [" << c.aDevs[d] << " " << c.aLevels[d] << " " << c.aPans[d] << "]";
  return os;
}

class EditorCopyProps : public EditorShow {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    addOutput("Rear", "3-4");
    addOutput("Side", "5-6");
    grWCP = tyWCPState{};  // the remembered groups live for the run
  }
  void TearDown() override {
    if (guiIsWindow(WCP)) WCP_Form_Unload();
    EditorShow::TearDown();
  }
  // A cue of one audio-file sub-cue on a tone of nMs; devices by slot, each
  // "name level pan".
  struct tyDev {
    const char* sName;
    const char* sLevel;
    float fPan;
  };
  int fileCue(const std::string& sLabel, int nMs, const std::vector<tyDev>& aDevs, int nStartAt = -2,
              int nEndAt = -2) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " song";
    showtest::tyItemSpec it;
    it.sFile = indexTone(sLabel + ".wav", showtest::framesOf(nMs));
    it.nStartAt = nStartAt;
    it.nEndAt = nEndAt;
    tyAud& a = aAud[itemOf(addAudioSub(q, it))];
    for (size_t d = 0; d < aDevs.size(); d++) {
      a.sLogicalDev[d] = aDevs[d].sName;
      a.sDBLevel[d] = aDevs[d].sLevel;
      a.fBVLevel[d] = a.fSavedBVLevel[d] = dbStringToLevel(aDevs[d].sLevel);
      a.fPan[d] = a.fSavedPan[d] = aDevs[d].fPan;
    }
    return q;
  }
  static const tyAud& itemOfCue(int q) { return aAud[aSub[aCue[q].nFirstSubIndex].nFirstAudIndex]; }

  void openTool() {
    ASSERT_TRUE(getEnabled(gWET.imgButtonTBS[WET_getTBSIndex(kCopyPropsButton)])) << "the tool is offered";
    side(kCopyPropsButton);
    // The window's record keeps its last visibility once it is closed.
    ASSERT_TRUE(guiIsWindow(WCP) && getWindowVisible(WCP)) << takeBoxes();
  }
  void press(int nButton) {
    ASSERT_TRUE(getVisible(nButton) && getEnabled(nButton)) << getGadgetName(nButton);
    guiInjectClick(nButton, 4, 4);
    settleAfter(40);
  }
  // The source chosen in the combo as the operator chooses it.
  void chooseSource(const std::string& sText) {
    const int g = gWCP.cboCFCue;
    int nItem = -1;
    for (int i = 0; i < guiCountGadgetItems(g); i++)
      if (guiGetGadgetItemText(g, i) == sText) nItem = i;
    ASSERT_GE(nItem, 0) << sText;
    guiSetGadgetState(g, nItem);
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WCP;
    ev.gadget = g;
    ev.type = GUI_TYPE_CHANGE;
    guiPostEvent(ev);
    settleAfter(40);
  }
  // The boxes ticked to the codes given, by clicks.
  void tick(const std::string& sCodes) {
    press(gWCP.btnClearAll);
    const std::vector<std::string> aCodes = splitAt(kAll, ',');
    for (int i = 0; i < 5; i++)
      if (sCodes.find(aCodes[static_cast<size_t>(i)] + ",") != std::string::npos) press(gWCP.chkProperty[i]);
  }
  static std::string comboTexts(int g) {
    std::string s;
    for (int i = 0; i < guiCountGadgetItems(g); i++) s += guiGetGadgetItemText(g, i) + "|";
    return s;
  }
  static std::string tickedCaptions() {
    std::string s;
    for (int b : gWCP.chkProperty)
      if (getVisible(b) && guiGetGadgetState(b)) s += guiGetGadgetText(b) + "|";
    return s;
  }
};

TEST_F(EditorCopyProps, OneItemsPropertiesGoOntoThreeOthersAndEachCopyIsOneUndo) {
  const int q1 = fileCue("Q1", 2000, {{"Front", "-6", -0.5f}, {"Rear", "-12", 0.25f}}, 200, 1500);
  const int aTargets[3] = {fileCue("Q2", 3000, {{"Front", "0", 0.0f}, {"Side", "-3", 0.0f}, {"Rear", "-9", 0.5f}}),
                           fileCue("Q3", 3000, {{"Side", "-20", 0.0f}}),
                           fileCue("Q4", 2500, {{"Front", "-1", 0.0f}, {"Rear", "-2", 0.0f}})};
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(aTargets[0]));
  {
    tyAud& a = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
    a.nFadeInTime = 100;
    a.nFadeOutTime = 300;
  }
  const tyCopied rSource = copiedOf(itemOfCue(q1));
  std::vector<tyCopied> aBefore;
  for (int q : aTargets) aBefore.push_back(copiedOf(itemOfCue(q)));

  for (int n = 0; n < 3; n++) {
    const int q = aTargets[n];
    SCOPED_TRACE(aCue[q].sCue);
    if (n > 0) select(aCue[q].sCue);
    ASSERT_NO_FATAL_FAILURE(openTool());
    if (n == 0) {
      EXPECT_EQ(guiGetGadgetText(gWCP.txtThisCue), "Q2  Q2 song");
      EXPECT_EQ(guiGetGadgetText(gWCP.txtCueType), "Audio File");
      EXPECT_EQ(comboTexts(gWCP.cboCFCue), "Q1  Q1 song|Q3  Q3 song|Q4  Q4 song|");
      EXPECT_EQ(guiGetGadgetText(gWCP.cboCFCue), "Q1  Q1 song") << "the nearest before";
      EXPECT_EQ(tickedCaptions(), "") << "nothing remembered yet";
      EXPECT_FALSE(getEnabled(gWCP.btnCopy)) << "nothing ticked";
      for (int i = 5; i < JIX_WCP_PROP_BOXES; i++) EXPECT_FALSE(getVisible(gWCP.chkProperty[i]));
      press(gWCP.btnSelectAll);
      EXPECT_EQ(tickedCaptions(), kAllCaptions);
      EXPECT_TRUE(getEnabled(gWCP.btnCopy));
      EXPECT_TRUE(guiSaveWindowPNG(WCP, jixtest::artefactDir() + "/copy-properties-filled.png"));
    } else {
      EXPECT_EQ(tickedCaptions(), kAllCaptions) << "the groups of the last Copy are ticked again";
      const std::string sBefore = aCue[aTargets[n - 1]].sCue;
      EXPECT_EQ(guiGetGadgetText(gWCP.cboCFCue), sBefore + "  " + sBefore + " song") << "the nearest before";
      chooseSource("Q1  Q1 song");
    }
    press(gWCP.btnCopy);
    EXPECT_FALSE(guiIsWindow(WCP)) << "closed after the Copy";
    EXPECT_EQ(takeBoxes(), "") << "everything fitted";
    EXPECT_EQ(copiedOf(itemOfCue(q)), rSource);
    EXPECT_EQ(grWCP.nCopiedCount, 5);
  }
  EXPECT_EQ(grWCP.sSelPropsF, kAll);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFileName), encodeFileName(rSource.sFile)) << "the panel shows the copy";

  // One Undo per Copy, the last first.
  for (int n = 2; n >= 0; n--) {
    undo();
    for (int m = 0; m < 3; m++)
      EXPECT_EQ(copiedOf(itemOfCue(aTargets[m])), m >= n ? aBefore[m] : rSource)
          << "after undoing the copy onto " << aCue[aTargets[n]].sCue << ", " << aCue[aTargets[m]].sCue;
  }
  EXPECT_EQ(copiedOf(itemOfCue(q1)), rSource) << "the source is never touched";
}

// The control thread's pass reads the levels and fades copied: while
// another thread holds the cue list, as a pass does, Copy waits for it and
// writes nothing meanwhile.
TEST_F(EditorCopyProps, ACopyWaitsWhileAnotherThreadHoldsTheCueList) {
  const int q1 = fileCue("Q1", 2000, {{"Front", "-6", -0.5f}});
  const int q2 = fileCue("Q2", 3000, {{"Front", "0", 0.0f}});
  aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex].nFadeInTime = 100;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(openTool());
  tick("FFA,");
  const int nBefore = itemOfCue(q2).nFadeInTime;
  ASSERT_NE(nBefore, 100);
  int nWhileHeld = 100;
  jixtest::CueListHeldUntilMainWaits held([&] { nWhileHeld = itemOfCue(q2).nFadeInTime; });
  ASSERT_TRUE(held.held());
  // What the button runs, straight from here: settling first would run the
  // show's pass on this thread, which waits for the cue list itself.
  ASSERT_TRUE(getEnabled(gWCP.btnCopy));
  WCP_btnCopy_Click();
  held.done();
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_TRUE(held.mainWaited()) << "the Copy went on while another thread held the cue list";
  EXPECT_EQ(nWhileHeld, nBefore) << "copied while another thread held the cue list";
  EXPECT_EQ(itemOfCue(q2).nFadeInTime, 100) << "copied once the cue list was let go";
}

TEST_F(EditorCopyProps, GroupsThatDoNotFitTheTargetAreRefusedAndReported) {
  // The source plays from 2.5 s of 4 s and loops up to 3.5 s: beyond the
  // target's 2 s file.
  const int q1 = fileCue("Q1", 4000, {{"Front", "0", 0.0f}}, 2500);
  const int q2 = fileCue("Q2", 2000, {{"Front", "0", 0.0f}});
  {
    tyAud& a = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
    a.bContainsLoop = true;
    a.nLoopStart = 2600;
    a.nLoopEnd = 3500;
    a.nFadeInTime = 50;
  }
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  const tyCopied rBefore = copiedOf(itemOfCue(q2));
  const std::string sTitle = "Copy Properties from Q1 to Q2\t";
  const std::string sNoTimes = "- Cannot copy 'Start and end times' from Q1 as a property is out of range for Q2";
  const std::string sNoLoop =
      "- Cannot copy 'Loop properties (start, end, cross-fade, #loops, linked)' from Q1 as a property is out of "
      "range for Q2";
  struct Case {
    const char* sWhat;
    std::string sTicked;
    std::string sBox;
    bool bStaysOpen;
    bool bReturnKey = false;  // Copy by the Return key
  } cases[] = {
      {"times alone", "FSE,", sTitle + sNoTimes + "\n", true},
      {"times and loop", "FSE,FLP,", sTitle + sNoTimes + "\r\n" + sNoLoop + "\n", true},
      {"times by Return", "FSE,", sTitle + sNoTimes + "\n", false, true},
      {"times and fades", "FSE,FFA,", sTitle + sNoTimes + "\r\n- Copied 'Fade in and out times'\n", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sWhat);
    if (!guiIsWindow(WCP)) { ASSERT_NO_FATAL_FAILURE(openTool()); }
    tick(k.sTicked);
    if (k.bReturnKey) chooseMenu(WCP, 1);
    else press(gWCP.btnCopy);
    EXPECT_EQ(takeBoxes(), k.sBox);
    EXPECT_EQ(guiIsWindow(WCP) != 0, k.bStaysOpen);
    const tyAud& a = itemOfCue(q2);
    EXPECT_EQ(a.nStartAt, rBefore.nStartAt) << "a refused group sets nothing";
    EXPECT_EQ(a.nEndAt, rBefore.nEndAt);
    EXPECT_FALSE(a.bContainsLoop);
  }
  EXPECT_EQ(itemOfCue(q2).nFadeInTime, 50);

  // With the file copied first, the times are checked against the new file.
  ASSERT_NO_FATAL_FAILURE(openTool());
  EXPECT_EQ(tickedCaptions(), "Start and end times|Fade in and out times|") << "the last Copy's groups";
  tick("FAF,FSE,FLP,");
  press(gWCP.btnCopy);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(guiIsWindow(WCP));
  const tyAud& a = itemOfCue(q2);
  EXPECT_EQ(a.sFileName, itemOfCue(q1).sFileName);
  EXPECT_EQ(a.nStartAt, 2500);
  EXPECT_TRUE(a.bContainsLoop);
  EXPECT_EQ(a.nLoopStart, 2600);
  EXPECT_EQ(a.nLoopEnd, 3500);
}

// Lighting sub-cues: no other type is offered as a source, the three groups
// are copied field by field, one Undo restores the target whole, and the
// lighting groups are remembered apart from the audio-file ones.
class EditorCopyLighting : public EditorCopyProps {
 protected:
  void SetUp() override {
    EditorCopyProps::SetUp();
    dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO", "EN000123"), dmxSimDevice("DMX USB PRO", "EN000456")});
    for (int d : {0, 1}) grProd.aLightingLogicalDevs[d].nDevType = JIX_DEVTYPE_DMX_OUT;
    grProd.aLightingLogicalDevs[0].sLogicalDev = "Rig";
    grProd.aLightingLogicalDevs[1].sLogicalDev = "Spots";
  }
  void TearDown() override {
    EditorCopyProps::TearDown();
    dmxsim::releaseInterfaces();
    for (tyLightingLogicalDev& d : grProd.aLightingLogicalDevs) d = tyLightingLogicalDev{};
    gbChgDevMapReqd = gbDevMapQuestionAsked = false;
  }
  int lightingCue(const std::string& sLabel, const std::string& sDev, const std::vector<std::string>& aItems,
                  int nFadeAction, int nFadeTime) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " lights";
    const int s = addSub(q, "K");
    aSub[s].sLTLogicalDev = sDev;
    aSub[s].nLTDefFadeAction = nFadeAction;
    aSub[s].nLTDefFadeUserTime = nFadeTime;
    for (size_t i = 0; i < aItems.size(); i++) aSub[s].aDMXSendItem[i].sDMXItemStr = aItems[i];
    return q;
  }
  // The production opened with its devices bound to the two interfaces, and
  // the editor on the cue. The first load finds the devices bound nowhere and
  // asks what to do; the first answer (review the map) is taken with Return,
  // as unattended.
  void openOnLighting(int nCue, const std::vector<tyDMXBinding>& aBindings = {{"Rig", 0, 1}, {"Spots", 1, 1}}) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = WZZ;
    ev.menu = 101;  // the option requester's Return key
    guiPostEvent(ev);
    openShow();
    std::string sError;
    ASSERT_TRUE(bindDMXDevices(aBindings, &sError)) << sError;
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    clickNode(aCue[nCue].nNodeKey);
    ASSERT_EQ(nEditCuePtr, nCue) << takeBoxes();
    ASSERT_EQ(gsEditorSubType, "K");
    takeBoxes();
  }
  static std::string items(const tySub& s) {
    std::string r;
    for (const tyDMXSendItem& d : s.aDMXSendItem) r += d.sDMXItemStr.empty() ? "" : d.sDMXItemStr + ";";
    return r;
  }
  // Channel nChannel on each universe of the first interface as the live
  // test of the edited cue leaves it; -1 where no frame came.
  std::pair<int, int> liveLevelsOnBothUniverses(int nChannel) {
    dmxSimClearWritten(0);
    guiInjectClick(gWQK.chkLiveDMXTest, 4, 4);
    settleAfter(40);
    EXPECT_TRUE(rWQK.bLiveDMXTest);
    run(1500);
    for (int t = 0; t < 3000 && gbDMXSendRequired; t++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(gbDMXSendRequired) << "the frames sent";
    int nPort1 = -1, nPort2 = -1;
    for (const tyDmxSimMessage& m : dmxSimWritten(0))
      if (nChannel < static_cast<int>(m.data.size()))
        (m.nLabel == JIX_DMX_LABEL_SEND_PORT1 ? nPort1 : nPort2) = m.data[static_cast<size_t>(nChannel)];
    guiInjectClick(gWQK.chkLiveDMXTest, 4, 4);
    settleAfter(40);
    return {nPort1, nPort2};
  }
};

TEST_F(EditorCopyLighting, GroupsAreCopiedFieldByFieldAndOneUndoRestoresTheTarget) {
  const int q1 = lightingCue("Q1", "Spots", {"1-4@60", "5@dmx10"}, 2, 1500);
  fileCue("Q2", 1000, {{"Front", "0", 0.0f}});
  const int q3 = lightingCue("Q3", "Rig", {"9@20"}, 1, -2);
  ASSERT_NO_FATAL_FAILURE(openOnLighting(q3));
  const int j1 = aCue[q1].nFirstSubIndex, j3 = aCue[q3].nFirstSubIndex;
  aSub[j1].nLTFadeOutOthersAction = 2;
  aSub[j1].nLTFadeOutOthersUserTime = 700;
  const tySub rBefore = aSub[j3];
  const std::string sSource = items(aSub[j1]);
  ASSERT_NE(sSource, items(rBefore));

  ASSERT_NO_FATAL_FAILURE(openTool());
  EXPECT_EQ(guiGetGadgetText(gWCP.txtCueType), "Lighting");
  EXPECT_EQ(comboTexts(gWCP.cboCFCue), "Q1  Q1 lights|") << "only lighting sub-cues";
  press(gWCP.btnSelectAll);
  EXPECT_EQ(tickedCaptions(), "Lighting Device|DMX Items|'Default Fade Time' and 'Fade Out Others' settings|");
  for (int i = 3; i < JIX_WCP_PROP_BOXES; i++) EXPECT_FALSE(getVisible(gWCP.chkProperty[i]));
  press(gWCP.chkProperty[0]);  // the device stays
  press(gWCP.btnCopy);
  EXPECT_FALSE(guiIsWindow(WCP));
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grWCP.sSelPropsK, "KDM,KFI,");
  EXPECT_EQ(grWCP.sSelPropsF, "") << "kept apart from the audio-file groups";
  const tySub& t = aSub[j3];
  EXPECT_EQ(t.sLTLogicalDev, "Rig");
  EXPECT_EQ(items(t), sSource);
  EXPECT_EQ(t.nLTDMXItemCount, aSub[j1].nLTDMXItemCount);
  EXPECT_EQ(t.nLTDefFadeAction, 2);
  EXPECT_EQ(t.nLTDefFadeUserTime, 1500);
  EXPECT_EQ(t.nLTFadeOutOthersAction, 2);
  EXPECT_EQ(t.nLTFadeOutOthersUserTime, 700);

  undo();
  EXPECT_EQ(items(aSub[j3]), items(rBefore)) << "one Undo takes the whole Copy back";
  EXPECT_EQ(aSub[j3].nLTDefFadeAction, rBefore.nLTDefFadeAction);
  EXPECT_EQ(aSub[j3].nLTFadeOutOthersUserTime, rBefore.nLTFadeOutOthersUserTime);

  ASSERT_NO_FATAL_FAILURE(openTool());
  EXPECT_EQ(tickedCaptions(), "DMX Items|'Default Fade Time' and 'Fade Out Others' settings|") << "remembered";
  press(gWCP.btnClearAll);
  press(gWCP.chkProperty[0]);
  press(gWCP.btnCopy);
  EXPECT_EQ(aSub[j3].sLTLogicalDev, "Spots");
  EXPECT_EQ(aSub[j3].nLTDevType, aSub[j1].nLTDevType);
  EXPECT_EQ(items(aSub[j3]), items(rBefore)) << "only the device this time";
}

// The lighting device copied onto a cue is the device it sends to from then
// on, not the one it was loaded with: here Spots on the second universe of
// a two-port interface, Rig on the first.
TEST_F(EditorCopyLighting, ACopiedDeviceIsTheDeviceTheCueSendsTo) {
  dmxsim::releaseInterfaces();
  dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN000789")});
  lightingCue("Q1", "Spots", {"5@100"}, 0, 0);
  const int q3 = lightingCue("Q3", "Rig", {"5@100"}, 0, 0);
  ASSERT_NO_FATAL_FAILURE(openOnLighting(q3, {{"Rig", 0, 1}, {"Spots", 0, 2}}));
  ASSERT_NO_FATAL_FAILURE(openTool());
  EXPECT_EQ(comboTexts(gWCP.cboCFCue), "Q1  Q1 lights|");
  press(gWCP.btnClearAll);
  press(gWCP.chkProperty[0]);
  ASSERT_EQ(tickedCaptions(), "Lighting Device|");
  press(gWCP.btnCopy);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(aSub[aCue[q3].nFirstSubIndex].sLTLogicalDev, "Spots");
  ASSERT_EQ(nEditSubPtr, aCue[q3].nFirstSubIndex);
  const auto [nRig, nSpots] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nSpots, 255) << "the second universe, Spots'";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";

  // Undone and done again, the device and the universe it lights go together.
  undo();
  ASSERT_EQ(aSub[nEditSubPtr].sLTLogicalDev, "Rig") << takeBoxes();
  const auto [nRigUndone, nSpotsUndone] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nRigUndone, 255) << "after Undo, Rig's universe";
  EXPECT_EQ(nSpotsUndone, 0) << "after Undo, Spots' universe left dark";
  redo();
  ASSERT_EQ(aSub[nEditSubPtr].sLTLogicalDev, "Spots") << takeBoxes();
  const auto [nRigRedone, nSpotsRedone] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nSpotsRedone, 255) << "after Redo, Spots' universe";
  EXPECT_EQ(nRigRedone, 0) << "after Redo, Rig's universe left dark";
}

// A cue that had no lighting device yet, given one by the copy with its
// items, sends them: its live test is offered and lights the copied
// device's universe; undone, it is without a device again and offers none.
TEST_F(EditorCopyLighting, ACueWithoutADeviceGivenOneByTheCopySendsItsItems) {
  dmxsim::releaseInterfaces();
  dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN000789")});
  lightingCue("Q1", "Spots", {"5@100"}, 0, 0);
  const int q3 = lightingCue("Q3", "", {}, 0, 0);
  ASSERT_NO_FATAL_FAILURE(openOnLighting(q3, {{"Rig", 0, 1}, {"Spots", 0, 2}}));
  ASSERT_EQ(nEditSubPtr, aCue[q3].nFirstSubIndex);
  ASSERT_FALSE(getVisible(gWQK.chkLiveDMXTest)) << "no device, no live test";
  ASSERT_NO_FATAL_FAILURE(openTool());
  press(gWCP.btnClearAll);
  press(gWCP.chkProperty[0]);
  press(gWCP.chkProperty[1]);
  ASSERT_EQ(tickedCaptions(), "Lighting Device|DMX Items|");
  press(gWCP.btnCopy);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(aSub[nEditSubPtr].sLTLogicalDev, "Spots");
  ASSERT_TRUE(getVisible(gWQK.chkLiveDMXTest)) << "the live test of the copied device";
  const auto [nRig, nSpots] = liveLevelsOnBothUniverses(5);
  EXPECT_EQ(nSpots, 255) << "the second universe, Spots'";
  EXPECT_EQ(nRig, 0) << "the first universe, Rig's, left dark";
  undo();
  EXPECT_EQ(aSub[nEditSubPtr].sLTLogicalDev, "") << takeBoxes();
  EXPECT_FALSE(getVisible(gWQK.chkLiveDMXTest)) << "after Undo, no device again";
  EXPECT_EQ(takeBoxes(), "");
}
}  // namespace

// The file of a sub-cue that has none yet is copied as such: the target
// becomes a place holder too, kept as one in the saved production, and one
// Undo brings its own file back.
TEST_F(EditorCopyProps, TheFileOfAPlaceHolderIsCopiedAsAPlaceHolder) {
  const int q1 = fileCue("Q1", 2000, {{"Front", "0", 0.0f}});
  const int q2 = fileCue("Q2", 2000, {{"Front", "0", 0.0f}});
  const std::string sPlaceHolder = Lang("Common", "PlaceHolder");
  {
    tyAud& a = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
    a.sFileName = a.sStoredFileName = a.sFileTitle = sPlaceHolder;
    a.bAudPlaceHolder = true;
  }
  const std::string sOwnFile = itemOfCue(q2).sFileName;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(openTool());
  ASSERT_EQ(guiGetGadgetText(gWCP.cboCFCue), "Q1  Q1 song");
  tick("FAF,");
  press(gWCP.btnCopy);
  EXPECT_EQ(takeBoxes(), "");
  {
    const tyAud& a = itemOfCue(q2);
    EXPECT_TRUE(a.bAudPlaceHolder);
    EXPECT_EQ(a.sStoredFileName, sPlaceHolder);
    EXPECT_NE(a.nAudState, JIX_CUE_STATE_ERROR) << "a place holder is not a missing file";
    EXPECT_EQ(guiGetGadgetText(gWQF.txtFileName), sPlaceHolder);
    EXPECT_FALSE(getEnabled(gWQF.cmdRename));
  }
  undo();
  EXPECT_FALSE(itemOfCue(q2).bAudPlaceHolder);
  EXPECT_EQ(itemOfCue(q2).sFileName, sOwnFile);
  redo();
  ASSERT_TRUE(itemOfCue(q2).bAudPlaceHolder);
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  int nQ2 = -1;
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].sCue == "Q2") nQ2 = i;
  ASSERT_GT(nQ2, 0);
  EXPECT_TRUE(itemOfCue(nQ2).bAudPlaceHolder) << "saved as a place holder";
  EXPECT_EQ(itemOfCue(nQ2).sStoredFileName, sPlaceHolder);
  EXPECT_EQ(takeBoxes(), "");
}

// A copy onto an item that plays: the levels and pans of the devices it
// plays on are heard at once; other devices would reopen it and stop it
// (its panel locks its device lists while it plays), so that group is
// refused and reported, and the item plays on as it was.
TEST_F(EditorCopyProps, AnItemThatPlaysTakesLevelsAtOnceButKeepsItsDevices) {
  const int q2 = addCue("Q2");
  aCue[q2].sDescr = "Q2 song";
  addAudioSub(q2, {constTone("Q2.wav", showtest::framesOf(3000), 0.5f)});
  const int q1 = fileCue("Q1", 2000, {{"Front", "-12", 0.0f}});
  fileCue("Q3", 2000, {{"Front", "-6", 0.0f}, {"Rear", "-6", 0.0f}});
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  go();
  run(400);
  ASSERT_GE(aCue[q2].nCueState, JIX_CUE_STATE_PLAYING);
  ASSERT_NO_FATAL_FAILURE(openTool());
  chooseSource("Q1  Q1 song");
  tick("FAD,");
  press(gWCP.btnCopy);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(guiIsWindow(WCP));
  const int64_t f1 = frame();
  run(400);

  ASSERT_NO_FATAL_FAILURE(openTool());
  chooseSource("Q3  Q3 song");
  tick("FAD,");
  press(gWCP.btnCopy);
  EXPECT_EQ(takeBoxes(), "Copy Properties from Q3 to Q2\t- Cannot copy 'Audio devices, including level and pan "
                         "settings' from Q3 as a property is out of range for Q2\n");
  EXPECT_TRUE(guiIsWindow(WCP)) << "nothing copied: the choice can be changed";
  press(gWCP.btnCancel);
  const int64_t f2 = frame();
  run(400);
  EXPECT_GE(aCue[q2].nCueState, JIX_CUE_STATE_PLAYING) << "the item plays on";
  const tyAud& a = itemOfCue(q2);
  EXPECT_EQ(a.sLogicalDev[0], "Front");
  EXPECT_EQ(a.sDBLevel[0], itemOfCue(q1).sDBLevel[0]);
  EXPECT_EQ(a.sLogicalDev[1], "") << "a refused group sets nothing";
  const audiotest::tyWav w = heard();
  const float kLowered = 0.5f * std::pow(10.0f, -12.0f / 20.0f);
  EXPECT_NEAR(w.at(f1 + showtest::framesOf(200), 0), kLowered, 0.002f) << "the level copied is heard";
  EXPECT_NEAR(w.at(f2 + showtest::framesOf(200), 0), kLowered, 0.002f) << "still heard after the refusal";
}
