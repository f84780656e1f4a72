// The production properties panel of the editor: each tab shows the
// production's settings; each edit is stored at once under undo as
// "Prod: " and the field's caption; bad input gives one box with the focus
// left at the field, and the production node is not left.
#include <functional>
#include <vector>

#include "EditorShow.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/fmCtrlSetup.h"
#include "dialogs/fmCollectFiles.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/ShowWindows.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "ui/InterfaceUtils.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"
#include "windows/Menus.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

class EditorProdProps : public EditorShow {
protected:
  // The production opened, the editor opened on its only cue, then the
  // production node clicked.
  void openOnProd() {
    q1 = cueOf("Q1", 300);
    openOnProdNode();
  }
  // The operator chooses the first profile for this run in the main window.
  void chooseFirstProfileInForce() {
    chooseMenu(WMN, WMN_mnuTimeProfile);
    ASSERT_TRUE(guiIsWindow(WTP));
    guiSetGadgetState(gWTP.cboTimeProfile, 0);
    guiInjectClick(gWTP.btnOK, 5, 5);
    settleAfter(100);
  }
  // The production as it stands opened, then the editor on its node.
  void openOnProdNode() {
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
      clickNode(grProd.nNodeKey);
    ASSERT_TRUE(gbWEPCreated);
    takeBoxes();
  }
  void showTab(int nTabData) {
    const int nItem = indexForComboBoxData(gWEP.pnlProd, nTabData, -1);
    ASSERT_GE(nItem, 0);
    guiSetGadgetState(gWEP.pnlProd, nItem);
    settleAfter(40);
    ASSERT_EQ(gnCurrProdTab, nTabData);
  }
  // The operator picks the item whose text is sText.
  void choose(int nCombo, const std::string& sText) {
    int nItem = -1;
    for (int i = 0; i < guiCountGadgetItems(nCombo) && nItem < 0; i++)
      if (guiGetGadgetItemText(nCombo, i) == sText) nItem = i;
    ASSERT_GE(nItem, 0) << sText << " offered";
    guiSetGadgetState(nCombo, nItem);
    settleAfter(40);
  }
  static std::string chosen(int nCombo) {
    const int n = guiGetGadgetState(nCombo);
    return n >= 0 ? guiGetGadgetItemText(nCombo, n) : "";
  }
  static std::string lastUndoText() {
    return grUndo.nUndoGroupPtr >= 0 ? gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].sDescr : "";
  }
  int q1 = 0;
};

TEST_F(EditorProdProps, EachTabShowsTheProductionsSettings) {
  q1 = cueOf("Q1", 300);
  openShow();
  grProd.sTitle = "Spring Gala";
  grProd.nCueLabelIncrement = 10;
  grProd.bLabelsUCase = false;
  grProd.nDefFadeInTime = 2500;
  grProd.nDefOutputScreen = 3;
  grProd.nRunMode = 2;
  grProd.nVisualWarning = 10000;
  grProd.nVisualWarningFormat = 2;
  grProd.bStopAllInclHib = true;
  grProd.nFocusPoint = 1;
  grProd.nGridClickAction = 2;
  grProd.nDefDMXFadeTime = 1500;
  grProd.nMVIncrements = 20;
  grProd.sTimeProfile = {"Evening", "", "Matinee", ""};
  grProd.sDefaultTimeProfile = "Matinee";
  grProd.sDefaultTimeProfileForDay[0] = "Evening";
  grProd.nResetTOD = 5400;
  takeBoxes();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  ASSERT_TRUE(gbWEPCreated);
  EXPECT_EQ(guiGetGadgetText(gWEP.lblProdProperties), " Production Properties - Spring Gala");
  EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_GENERAL) << "the first display opens the first tab";

  const struct {
    const char* sWhat;
    int nGadget;
    std::string sShown;
  } kGeneral[] = {
      {"title", gWEP.txtTitle, "Spring Gala"},
      {"label increment", gWEP.cboCueLabelIncrement, "10"},
      {"fade-in", gWEP.txtDefFadeInTime, timeToStringT(2500)},
      {"fade-out, not set", gWEP.txtDefFadeOutTime, ""},
      {"output screen", gWEP.cboDefOutputScreen, "3"},
  };
  for (const auto& r : kGeneral) {
    const bool bCombo = r.nGadget == gWEP.cboCueLabelIncrement || r.nGadget == gWEP.cboDefOutputScreen;
    EXPECT_EQ(bCombo ? chosen(r.nGadget) : guiGetGadgetText(r.nGadget), r.sShown) << r.sWhat;
  }
  EXPECT_EQ(getOwnState(gWEP.chkLabelsUCase), 0);
  EXPECT_EQ(getOwnState(gWEP.chkLabelsFrozen), 0);
  picture("prodprops_general.png");

  showTab(JIX_WEP_TAB_TIME_PROFILES);
  EXPECT_EQ(guiGetGadgetText(gWEP.txtTimeProfile[0]), "Evening");
  EXPECT_EQ(guiGetGadgetText(gWEP.txtTimeProfile[2]), "Matinee");
  ASSERT_EQ(guiCountGadgetItems(gWEP.cboDfltTimeProfile), 2) << "the named profiles only";
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfile), "Matinee");
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfileForDay[0]), "Evening");
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfileForDay[1]), "") << "Monday has no default";
  EXPECT_EQ(chosen(gWEP.cboResetTOD), " 1:30am");
  picture("prodprops_timeprofiles.png");

  showTab(JIX_WEP_TAB_RUN_TIME);
  const struct {
    int nCombo;
    std::string sShown;
  } kRunTime[] = {
      {gWEP.cboRunMode, "Non-Linear mode (pre-open all cues)"},
      {gWEP.cboVisualWarningTime, "Count down last 10 seconds"},
      {gWEP.cboVisualWarningFormat, "hh:mm:ss (eg 0:09 or 1:23:45)"},
      {gWEP.cboFocusPoint, "Cue Currently Playing"},
      {gWEP.cboGridClickAction, "Ignore the click"},
      {gWEP.cboMaxDBLevel, "0dB (suitable for every audio output)"},
      {gWEP.cboMVIncrements, "20"},
  };
  for (const auto& r : kRunTime) EXPECT_EQ(chosen(r.nCombo), r.sShown);
  EXPECT_EQ(guiGetGadgetText(gWEP.txtDefDMXFadeTime), timeToStringD(1500));
  EXPECT_EQ(getOwnState(gWEP.chkStopAllInclHib), 1);
  EXPECT_EQ(getOwnState(gWEP.chkPreLoadNextManualOnly), 0);
  picture("prodprops_runtime.png");

  showTab(JIX_WEP_TAB_DEVICES);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Front") << "the production's output";
  EXPECT_EQ(chosen(gWEPDev.cboNumChans[0]), "2 (stereo)");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[1]), "") << "a free row";
  EXPECT_EQ(getEnabled(gWEPDev.cboAudPhysicalDev[1]), 0) << "a free row has no card to choose";
  picture("prodprops_devices_audio.png");
  showTab(JIX_WEP_TAB_RUN_TIME);

  // Shown again, the panel stays on the tab last shown.
  clickNode(aCue[q1].nNodeKey);
  clickNode(grProd.nNodeKey);
  EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_RUN_TIME);
  EXPECT_EQ(takeBoxes(), "") << "showing the settings changes none";
  EXPECT_FALSE(changedSinceLastSave());
}

// Each edit is one undo step described by its caption; Undo puts the value
// back, Redo brings the edit again.
TEST_F(EditorProdProps, EachEditIsStoredAtOnceUnderUndoAsProdAndItsCaption) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  const struct {
    const char* sDescr;
    std::function<void()> fnEdit;
    std::function<int()> fnValue;
    int nBefore, nAfter;
  } kEdits[] = {
      {"Prod: Name of Production", [this] { typeInto(gWEP.txtTitle, "Autumn"); },
       [] { return grProd.sTitle == "Autumn" ? 1 : 0; }, 0, 1},
      {"Prod: Cue Label Increment", [this] { choose(gWEP.cboCueLabelIncrement, "20"); },
       [] { return grProd.nCueLabelIncrement; }, 1, 20},
      {"Prod: Cue Labels cannot be changed", [] { guiInjectClick(gWEP.chkLabelsFrozen, 4, 4); },
       [] { return grProd.bLabelsFrozen ? 1 : 0; }, 0, 1},
      {"Prod: Default Fade-In Time for new Audio File Cues", [this] { typeInto(gWEP.txtDefFadeInTime, "90"); },
       [] { return grProd.nDefFadeInTime; }, -2, 90000},
      {"Prod: Run Mode", [this] { choose(gWEP.cboRunMode, "Linear AND Non-Linear (pre-open all non-linear cues)"); },
       [] { return grProd.nRunMode * 10 + (grProd.bPreOpenNonLinearCues ? 1 : 0); }, 0, 41},
      {"Prod: Master Fader Keyboard Increments", [this] { choose(gWEP.cboMVIncrements, "10"); },
       [] { return grProd.nMVIncrements; }, 30, 10},
  };
  for (const auto& r : kEdits) {
    SCOPED_TRACE(r.sDescr);
    ASSERT_EQ(r.fnValue(), r.nBefore);
    const int nGroups = grUndo.nUndoGroupPtr;
    r.fnEdit();
    settleAfter(40);
    EXPECT_EQ(r.fnValue(), r.nAfter) << "stored at once";
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "one undo step";
    EXPECT_EQ(lastUndoText(), r.sDescr);
    undo();
    EXPECT_EQ(r.fnValue(), r.nBefore) << "undone";
    redo();
    EXPECT_EQ(r.fnValue(), r.nAfter) << "redone";
  }
  EXPECT_EQ(guiGetGadgetText(gWEP.txtDefFadeInTime), timeToStringT(90000)) << "shown normalised";
  EXPECT_FLOAT_EQ(grProd.fMVIncrementDB, 7.5f);
  EXPECT_EQ(guiGetGadgetText(gWEP.lblProdProperties), " Production Properties - Autumn");
  EXPECT_EQ(takeBoxes(), "");
}

// "No pre-load of video hotkeys" ticked keeps a video hotkey cue from being
// pre-opened at once, while a hotkey cue of audio alone stays pre-opened;
// unticked, the video cue is pre-opened again.
TEST_F(EditorProdProps, NoPreLoadOfVideoHotkeysTakesEffectAtOnce) {
  const int qA = cueOf("QA", 300);
  const int qV = pictureCue("QV");
  for (const auto& [q, sKey] : {std::pair{qA, "A"}, std::pair{qV, "V"}}) {
    aCue[q].nActivationMethod = aCue[q].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
    aCue[q].sHotkey = sKey;
  }
  ASSERT_NO_FATAL_FAILURE(openOnProdNode());
  showTab(JIX_WEP_TAB_RUN_TIME);
  ASSERT_FALSE(grProd.bNoPreLoadVideoHotkeys);
  ASSERT_TRUE(aCue[qV].bPreOpen);
  ASSERT_TRUE(aCue[qA].bPreOpen);

  guiInjectClick(gWEP.chkNoPreLoadVideoHotkeys, 4, 4);
  settleAfter(40);
  ASSERT_TRUE(grProd.bNoPreLoadVideoHotkeys);
  EXPECT_FALSE(aCue[qV].bPreOpen);
  EXPECT_TRUE(aCue[qA].bPreOpen);
  guiInjectClick(gWEP.chkNoPreLoadVideoHotkeys, 4, 4);
  settleAfter(40);
  ASSERT_FALSE(grProd.bNoPreLoadVideoHotkeys);
  EXPECT_TRUE(aCue[qV].bPreOpen);
  EXPECT_EQ(takeBoxes(), "");
}

// Bad input: one box with its text, the focus at the field, the production
// node kept; put right, the node is left without a box.
TEST_F(EditorProdProps, BadInputGivesOneBoxWithTheFocusAtTheField) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  grProd.sTimeProfile[0] = "Evening";
  clickNode(aCue[q1].nNodeKey);
  clickNode(grProd.nNodeKey);
  const struct {
    const char* sCase;
    int nTab;
    std::function<void()> fnBreak;
    std::string sBox;
    std::function<int()> fnField;
    std::function<void()> fnMend;
  } kCases[] = {
      {"time", JIX_WEP_TAB_GENERAL, [this] { typeInto(gWEP.txtDefFadeOutTime, "1:2:3"); },
       "The value in 'Default Fade-Out Time for new Audio File Cues' (1:2:3) is not valid for a time field",
       [] { return gWEP.txtDefFadeOutTime; }, [this] { typeInto(gWEP.txtDefFadeOutTime, "2"); }},
      {"DMX time", JIX_WEP_TAB_RUN_TIME, [this] { typeInto(gWEP.txtDefDMXFadeTime, "1:2:3"); },
       "The value in 'Default Run Time DMX Fade Time for Lighting Cues' (1:2:3) is not valid for a time field",
       [] { return gWEP.txtDefDMXFadeTime; }, [this] { typeInto(gWEP.txtDefDMXFadeTime, "1.5"); }},
      {"profile", JIX_WEP_TAB_TIME_PROFILES, [this] { typeInto(gWEP.txtTimeProfile[1], "evening"); },
       "Profile name evening is already being used", [] { return gWEP.txtTimeProfile[1]; },
       [this] { typeInto(gWEP.txtTimeProfile[1], "Matinee"); }},
      {"title", JIX_WEP_TAB_GENERAL, [this] { typeInto(gWEP.txtTitle, "  "); }, "Name of Production must be entered",
       [] { return gWEP.txtTitle; }, [this] { typeInto(gWEP.txtTitle, "Gala"); }},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    showTab(r.nTab);
    takeBoxes();
    const std::string sBox = "Validation Error\t" + r.sBox + "\n";
    r.fnBreak();
    // The title is refused only when the production is left.
    if (r.fnField() != gWEP.txtTitle) {
      EXPECT_EQ(takeBoxes(), sBox) << "one box as the field is left";
      EXPECT_EQ(guiGetActiveGadget(WET), r.fnField()) << "the focus back at the field";
    }
    clickNode(aCue[q1].nNodeKey);
    EXPECT_EQ(takeBoxes(), sBox) << "one box as the production is left";
    EXPECT_EQ(selectedNodeKey(), grProd.nNodeKey) << "the production node is kept";
    EXPECT_EQ(guiGetActiveGadget(WET), r.fnField()) << "the focus at the field";
    r.fnMend();
    clickNode(aCue[q1].nNodeKey);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(nEditCuePtr, q1) << "left once put right";
    clickNode(grProd.nNodeKey);
  }
  EXPECT_EQ(grProd.sTimeProfile[1], "Matinee");
  EXPECT_EQ(grProd.nDefFadeOutTime, 2000);
  EXPECT_EQ(grProd.nDefDMXFadeTime, 1500);
  EXPECT_EQ(grProd.sTitle, "Gala");
}

// A renamed profile follows into the time-based cues that use it; blanked,
// it leaves them once the operator agrees, and the default moves on.
TEST_F(EditorProdProps, ARenamedProfileFollowsIntoItsCuesAndABlankedOneLeavesThem) {
  q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  grProd.sTimeProfile = {"Evening", "Matinee", "", ""};
  grProd.sDefaultTimeProfile = "Evening";
  aCue[q1].nActivationMethod = JIX_ACT_TIME;
  aCue[q1].sACTimeProfile[0] = "Evening";
  aCue[q1].sACTimeStart[0] = "19:30";
  aCue[q2].sACTimeProfile[0] = "Evening";  // not time-based: left alone
  clickNode(aCue[q1].nNodeKey);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  takeBoxes();
  typeInto(gWEP.txtTimeProfile[0], "Night");
  EXPECT_EQ(aCue[q1].sACTimeProfile[0], "Night");
  EXPECT_EQ(aCue[q2].sACTimeProfile[0], "Evening");
  EXPECT_EQ(grProd.sDefaultTimeProfile, "Night") << "the default follows its name";
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfile), "Night");

  guiQueueRequesterAnswer(std::to_string(IDYES));  // the operator agrees to delete it
  clearField(gWEP.txtTimeProfile[0]);
  EXPECT_EQ(takeBoxes(), "JIX Editor\tTime Profile Night is being used by cue(s) Q1.\n\nDo you want to delete this profile?\n");
  EXPECT_EQ(aCue[q1].sACTimeProfile[0], "");
  EXPECT_EQ(aCue[q1].sACTimeStart[0], "") << "its time goes with it";
  EXPECT_EQ(grProd.sDefaultTimeProfile, "Matinee") << "the first profile left is the default";
  // One Undo takes the field's run of edits back, in the cues as well.
  undo();
  EXPECT_EQ(grProd.sTimeProfile[0], "Evening");
  EXPECT_EQ(aCue[q1].sACTimeProfile[0], "Evening");
  EXPECT_EQ(aCue[q1].sACTimeStart[0], "19:30");
  EXPECT_EQ(grProd.sDefaultTimeProfile, "Evening");
}

// A production without a title: blanking a profile that cues use, once the
// operator agrees, is a change of the production like any other, so that
// "Create production folder" asks for the title first instead of going on.
TEST_F(EditorProdProps, BlankingAProfileCuesUseStillAsksForTheTitleBeforeTheFolder) {
  q1 = cueOf("Q1", 300);
  openShow();
  grProd.sTitle = "";
  grProd.sTimeProfile = {"Evening", "Matinee", "", ""};
  aCue[q1].nActivationMethod = JIX_ACT_TIME;
  aCue[q1].sACTimeProfile[0] = "Evening";
  aCue[q1].sACTimeStart[0] = "19:30";
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(aCue[q1].nNodeKey);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  takeBoxes();
  guiQueueRequesterAnswer(std::to_string(IDYES));
  clearField(gWEP.txtTimeProfile[0]);
  ASSERT_NE(takeBoxes().find("Do you want to delete this profile?"), std::string::npos);
  ASSERT_EQ(grProd.sTimeProfile[0], "");
  chooseMenu(WET, WET_mnuCreateProdFolder);
  const bool bFolderWindow = guiIsWindow(WPF);
  if (bFolderWindow) WPF_Form_Unload(2);
  EXPECT_EQ(takeBoxes(), "Validation Error\t" + guiGetGadgetText(gWEP.lblTitle) + " must be entered\n");
  EXPECT_FALSE(bFolderWindow) << "the folder is not made for a production without a title";
  EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_GENERAL) << "the title's tab is shown";
}

// The profile in force is one of the production's profile names: renamed in
// the Time Profiles tab, it stays in force under its new name, in the main
// window's title and through the next arming of the time-based cues (a
// paste arms them), instead of giving way to the default profile; Undo
// takes the name back in force too.
TEST_F(EditorProdProps, TheProfileInForceFollowsItsRenameAndItsUndo) {
  grProd.sTimeProfile = {"Evening", "Matinee", "", ""};
  grProd.sDefaultTimeProfile = "Matinee";
  q1 = cueOf("Q1", 300);
  openShow();
  takeBoxes();
  ASSERT_EQ(gsCurrTimeProfile, "Matinee");
  chooseFirstProfileInForce();
  ASSERT_EQ(gsCurrTimeProfile, "Evening");

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  typeInto(gWEP.txtTimeProfile[0], "Night");
  EXPECT_EQ(gsCurrTimeProfile, "Night");
  EXPECT_NE(guiGetWindowTitle(WMN).find("Night"), std::string::npos) << guiGetWindowTitle(WMN);
  select("Q1");
  side(kCopy);
  side(kPaste);
  EXPECT_EQ(gsCurrTimeProfile, "Night") << "still in force once the cues are armed again";
  undo();  // the paste
  undo();  // the rename
  ASSERT_EQ(grProd.sTimeProfile[0], "Evening");
  EXPECT_EQ(gsCurrTimeProfile, "Evening");
  EXPECT_EQ(takeBoxes(), "");
}

// A production whose default profile is written in other letter case than
// its profile (a file edited by hand) opens under that default; renaming
// the profile takes the default and the profile in force with it, and its
// timed cue keeps its time rather than being set aside.
TEST_F(EditorProdProps, RenamingTheProfileInForceHeldInOtherLetterCaseKeepsItInForce) {
  grProd.sTimeProfile = {"Evening", "", "", ""};
  grProd.sDefaultTimeProfile = "evening";
  q1 = cueOf("Q1", 300);
  aCue[q1].nActivationMethod = aCue[q1].nActivationMethodReqd = JIX_ACT_TIME;
  aCue[q1].sACTimeProfile[0] = "Evening";
  aCue[q1].sACTimeStart[0] = "21:00:00";
  startWallClockAt(localMs(2024, 3, 15, 20, 0, 0));
  openShow();
  takeBoxes();
  ASSERT_EQ(gsCurrTimeProfile, "evening");
  ASSERT_NE(aCue[q1].nCueState, JIX_CUE_STATE_IGNORED);

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  typeInto(gWEP.txtTimeProfile[0], "Night");
  EXPECT_EQ(grProd.sDefaultTimeProfile, "Night");
  EXPECT_EQ(gsCurrTimeProfile, "Night");
  select("Q1");
  side(kCopy);
  side(kPaste);  // the cues armed again
  EXPECT_EQ(gsCurrTimeProfile, "Night");
  EXPECT_NE(aCue[q1].nCueState, JIX_CUE_STATE_IGNORED) << "Q1 keeps its time under the renamed profile";
  EXPECT_EQ(aCue[q1].sCurrTimeOfDay, "21:00:00");
  EXPECT_EQ(takeBoxes(), "");
}

// A blanked profile is in force no more: the default profile takes over at
// once, and the main window's title no longer names the profile gone; an
// undo of the blanking puts the profile back in force.
TEST_F(EditorProdProps, BlankingTheProfileInForceHandsOverToTheDefault) {
  grProd.sTimeProfile = {"Evening", "Matinee", "", ""};
  grProd.sDefaultTimeProfile = "Matinee";
  q1 = cueOf("Q1", 300);
  openShow();
  takeBoxes();
  chooseFirstProfileInForce();
  ASSERT_EQ(gsCurrTimeProfile, "Evening");

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  clearField(gWEP.txtTimeProfile[0]);
  takeBoxes();
  ASSERT_EQ(grProd.sTimeProfile[0], "");
  EXPECT_EQ(gsCurrTimeProfile, "Matinee");
  EXPECT_EQ(guiGetWindowTitle(WMN).find("Evening"), std::string::npos) << guiGetWindowTitle(WMN);
  EXPECT_NE(guiGetWindowTitle(WMN).find("Matinee"), std::string::npos) << guiGetWindowTitle(WMN);

  // Undo brings the profile back, and back into force; Redo hands over again.
  undo();
  ASSERT_EQ(grProd.sTimeProfile[0], "Evening");
  EXPECT_EQ(gsCurrTimeProfile, "Evening");
  EXPECT_NE(guiGetWindowTitle(WMN).find("Evening"), std::string::npos) << guiGetWindowTitle(WMN);
  redo();
  ASSERT_EQ(grProd.sTimeProfile[0], "");
  EXPECT_EQ(gsCurrTimeProfile, "Matinee");
  // The name typed into the empty slot again is a new profile, not in force.
  typeInto(gWEP.txtTimeProfile[0], "Evening");
  ASSERT_EQ(grProd.sTimeProfile[0], "Evening");
  EXPECT_EQ(gsCurrTimeProfile, "Matinee");
  EXPECT_EQ(takeBoxes(), "");
}

// Blanking the profile in force hands the timed cues over to the default
// profile's times at once, while the editor stays open: a cue timed only
// under the default starts at its time, and a cue whose time went with the
// blanked profile does not start at that time.
TEST_F(EditorProdProps, BlankingTheProfileInForceArmsTheDefaultProfilesTimes) {
  grProd.sTimeProfile = {"Evening", "Matinee", "", ""};
  grProd.sDefaultTimeProfile = "Matinee";
  q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  for (const int q : {q1, q2}) aCue[q].nActivationMethod = aCue[q].nActivationMethodReqd = JIX_ACT_TIME;
  aCue[q1].sACTimeProfile[0] = "Evening";
  aCue[q1].sACTimeStart[0] = "20:01:20";
  aCue[q2].sACTimeProfile[0] = "Matinee";
  aCue[q2].sACTimeStart[0] = "20:01:30";
  startWallClockAt(localMs(2024, 3, 15, 20, 0, 0));
  openShow();
  takeBoxes();
  chooseFirstProfileInForce();
  ASSERT_EQ(gsCurrTimeProfile, "Evening");
  ASSERT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_IGNORED) << "no time under Evening";

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  takeBoxes();
  guiQueueRequesterAnswer(std::to_string(IDYES));  // Q1 uses Evening
  clearField(gWEP.txtTimeProfile[0]);
  ASSERT_NE(takeBoxes().find("Do you want to delete this profile?"), std::string::npos);
  ASSERT_EQ(gsCurrTimeProfile, "Matinee");
  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_PLAYING, 100000)) << "Q2 starts at its Matinee time";
  EXPECT_EQ(frameOfState(q1, JIX_CUE_STATE_PLAYING), -1) << "Q1 has no time under Matinee";
  EXPECT_EQ(takeBoxes(), "");
}

// Showing the production stores nothing: a setting whose value is not among
// its list's items (a production written elsewhere) is shown as the first
// item (the reset time as none chosen), and keeps its value until the
// operator chooses one.
TEST_F(EditorProdProps, ShowingASettingNotInItsListKeepsItsValue) {
  q1 = cueOf("Q1", 300);
  grProd.nCueLabelIncrement = 7;
  grProd.nVisualWarning = 7000;
  grProd.nMVIncrements = 12;
  grProd.nDefOutputScreen = 12;
  grProd.sTimeProfile = {"Evening", "", "", ""};
  grProd.nResetTOD = 2700;  // 12:45am
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  ASSERT_TRUE(gbWEPCreated);
  showTab(JIX_WEP_TAB_RUN_TIME);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  takeBoxes();
  const struct {
    const char* sWhat;
    int nStored, nExpected;
  } kKept[] = {
      {"label increment", grProd.nCueLabelIncrement, 7},
      {"visual warning", grProd.nVisualWarning, 7000},
      {"master increments", grProd.nMVIncrements, 12},
      {"output screen", grProd.nDefOutputScreen, 12},
      {"reset time", grProd.nResetTOD, 2700},
  };
  for (const auto& r : kKept) EXPECT_EQ(r.nStored, r.nExpected) << r.sWhat;
  EXPECT_EQ(chosen(gWEP.cboResetTOD), "") << "no claim of \"Do not reset\" while the stored time still resets";
  EXPECT_FALSE(undoAvailable()) << "nothing was recorded";
}

// The lists of default profiles are refilled after every profile change;
// that refilling is no choice of the operator's, and showing the tab stores
// nothing. A weekday whose default is a renamed profile follows it; a
// blanked profile leaves its weekdays with no default, and a weekday's
// default can be taken back; Undo takes back what each step carried.
TEST_F(EditorProdProps, AWeekdayDefaultFollowsItsProfilesNewNameOrGoesWithIt) {
  q1 = cueOf("Q1", 300);
  grProd.sTimeProfile = {"Evening", "Matinee", "", ""};
  grProd.sDefaultTimeProfile = "Matinee";
  grProd.sDefaultTimeProfileForDay[0] = "Evening";
  grProd.sDefaultTimeProfileForDay[2] = "evening";  // a file edited by hand
  grProd.sDefaultTimeProfileForDay[3] = "Gone";     // a profile no longer named
  grProd.sDefaultTimeProfileForDay[6] = "Matinee";
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  takeBoxes();
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[3], "Gone") << "shown, not stored";
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfileForDay[3]), "");
  typeInto(gWEP.txtTimeProfile[0], "Night");
  ASSERT_EQ(grProd.sTimeProfile[0], "Night");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[0], "Night");
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfileForDay[0]), "Night");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[2], "Night");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[3], "Gone");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[6], "Matinee");
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfileForDay[6]), "Matinee");
  EXPECT_EQ(grProd.sDefaultTimeProfile, "Matinee");

  clearField(gWEP.txtTimeProfile[1]);
  takeBoxes();
  ASSERT_EQ(grProd.sTimeProfile[1], "");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[6], "") << "a blanked profile is no weekday's default";
  EXPECT_EQ(grProd.sDefaultTimeProfile, "Night");

  // The weekday's own blank entry takes a default back.
  EXPECT_EQ(guiGetGadgetItemText(gWEP.cboDfltTimeProfileForDay[0], 0), "");
  choose(gWEP.cboDfltTimeProfileForDay[0], "");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[0], "");
  EXPECT_EQ(chosen(gWEP.cboDfltTimeProfileForDay[0]), "");

  // Undo takes each step back with the weekdays it carried along.
  undo();
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[0], "Night");
  undo();
  EXPECT_EQ(grProd.sTimeProfile[1], "Matinee");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[6], "Matinee");
  undo();
  EXPECT_EQ(grProd.sTimeProfile[0], "Evening");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[0], "Evening");
  EXPECT_EQ(grProd.sDefaultTimeProfileForDay[2], "evening");
}

}  // namespace

// The Maximum Audio Level is lowered only when no level in use is above the
// new maximum; the box names where the highest level was found, the first
// place of it in the order the production is scanned.
class EditorMaxLevel : public EditorProdProps {
protected:
  void SetUp() override {
    EditorProdProps::SetUp();
    q1 = cueOf("Q1", 300);
    const int q2 = addCue("Q2");
    addSub(q2, "A");
    addLevelChange(addCue("Q3"), "Q1", "0", 1000, 2);
    addPlaylist(addCue("Q4"), {indexTone("P1.wav", showtest::framesOf(300))});
    openShow();
    grProd.aVidAudLogicalDevs[0].sLogicalDev = "Video Sound";
    grProd.aLiveInputLogicalDevs[0].sLogicalDev = "Mic";
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    clickNode(grProd.nNodeKey);
    ASSERT_TRUE(gbWEPCreated);
    showTab(JIX_WEP_TAB_RUN_TIME);
    choose(gWEP.cboMaxDBLevel, kPlus12);
    ASSERT_EQ(grProd.nMaxDBLevel, 12) << "nothing is above +12 dB";
    takeBoxes();
  }
  static tySub& firstSubOf(const std::string& sCue) {
    const int c = getCuePtr(sCue);
    EXPECT_GT(c, 0) << sCue;
    return aSub[aCue[c].nFirstSubIndex];
  }
  static inline const std::string kZero = "0dB (suitable for every audio output)";
  static inline const std::string kPlus12 = "+12dB (JACK only - ALSA / PipeWire output may be capped at 0dB)";
};

TEST_F(EditorMaxLevel, LoweringItBelowALevelInUseIsRefusedNamingThePlace) {
  const float f6 = dbStringToLevel("6"), f3 = dbStringToLevel("3");
  tySub& rVideo = firstSubOf("Q2");
  tySub& rLevelChange = firstSubOf("Q3");
  tySub& rPlaylist = firstSubOf("Q4");
  tyAud& rFile = aAud[firstSubOf("Q1").nFirstAudIndex];
  ASSERT_EQ(rVideo.sSubType, "A");
  // A field of the production is named in single quotes, a sub-cue by its label.
  const std::string sMaster = "'Master Fader Level'";
  const std::string sDevDefaults = "'Default level and pan when adding this device to a cue'";
  const std::string sInputDefaults = "'Default INPUT level when adding this live input to a cue'";
  const struct {
    const char* sCase;
    std::function<void(bool)> fnRaise;  // true raises the level, false puts it back
    std::string sPlace;                 // empty: the maximum is lowered
    std::string sLevel = "6.0";
  } kCases[] = {
      {"master fader", [&](bool b) { grProd.fMasterLevel = b ? f6 : 1.0f; }, sMaster},
      {"audio output default", [&](bool b) { grProd.aAudioLogicalDevs[0].fDfltBVLevel = b ? f6 : 1.0f; },
       sDevDefaults},
      {"video audio default", [&](bool b) { grProd.aVidAudLogicalDevs[0].fDfltBVLevel = b ? f6 : 1.0f; },
       sDevDefaults},
      {"live input default", [&](bool b) { grProd.aLiveInputLogicalDevs[0].fDfltInputDevLevel = b ? f6 : 1.0f; },
       sInputDefaults},
      {"video sub-cue", [&](bool b) { rVideo.fPLMastBVLevel[0] = b ? f6 : 1.0f; }, "Cue Q2"},
      {"audio file", [&](bool b) { rFile.fSavedBVLevel[0] = b ? f6 : 1.0f; }, "Cue Q1"},
      {"absolute level change", [&](bool b) { rLevelChange.fLCReqdLevel[0] = b ? f6 : 1.0f; },
       "Cue Q3"},
      {"playlist", [&](bool b) { rPlaylist.fPLMastBVLevel[0] = b ? f6 : 1.0f; }, "Cue Q4"},
      {"relative level change",
       [&](bool b) {
         rLevelChange.nLCAbsRel = b ? 1 : 0;
         rLevelChange.fLCReqdLevel[0] = b ? f6 : 1.0f;
       },
       ""},
      {"level of a device left out", [&](bool b) { rLevelChange.bLCInclude[0] = !b;
                                                   rLevelChange.fLCReqdLevel[0] = b ? f6 : 1.0f; },
       ""},
      // Equal levels: the first found names the place.
      {"master and input default equal",
       [&](bool b) {
         grProd.fMasterLevel = b ? f3 : 1.0f;
         grProd.aLiveInputLogicalDevs[0].fDfltInputDevLevel = b ? f3 : 1.0f;
       },
       sMaster, "3.0"},
      {"input default above the master",
       [&](bool b) {
         grProd.fMasterLevel = b ? f3 : 1.0f;
         grProd.aLiveInputLogicalDevs[0].fDfltInputDevLevel = b ? f6 : 1.0f;
       },
       sInputDefaults},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    r.fnRaise(true);
    choose(gWEP.cboMaxDBLevel, kZero);
    if (r.sPlace.empty()) {
      EXPECT_EQ(takeBoxes(), "");
      EXPECT_EQ(grProd.nMaxDBLevel, 0) << "lowered";
      choose(gWEP.cboMaxDBLevel, kPlus12);
    } else {
      EXPECT_EQ(takeBoxes(), "Validation Error\tCannot change Maximum Audio Level to 0.0dB because " + r.sPlace +
                                 " has a level setting of " + r.sLevel + "dB\n");
      EXPECT_EQ(grProd.nMaxDBLevel, 12) << "kept";
      EXPECT_EQ(chosen(gWEP.cboMaxDBLevel), kPlus12) << "the combo shows the kept maximum";
    }
    r.fnRaise(false);
    ASSERT_EQ(grProd.nMaxDBLevel, 12);
  }
}

// A level fader moved one step above the 0 dB mark (Shift and the right
// arrow) shows "0.0": the level it holds is the one its text gives, as a
// save and reopen reads it, so the maximum can come down to 0 dB at once, not
// only after a reopen.
TEST_F(EditorProdProps, AFaderAStepAboveTheZeroMarkHoldsTheLevelItShows) {
  q1 = cueOf("Q1", 300);
  const int q2 = addCue("Q2");
  const int jL = addLevelChange(q2, "Q1", "0", 1000, 2);
  aSub[jL].sSubDescr = aCue[q2].sDescr = "Change";
  const int q3 = addCue("Q3");
  const int jP = addPlaylist(q3, {indexTone("P1.wav", showtest::framesOf(300))});
  aSub[jP].sSubDescr = aCue[q3].sDescr = "List";
  const int q4 = addCue("Q4");
  const int jV = addSub(q4, "A");
  aSub[jV].sPLMastDBLevel[0] = "0.0";
  aSub[jV].fPLMastBVLevel[0] = 1.0f;
  aSub[jV].sSubDescr = aCue[q4].sDescr = "Video";
  ASSERT_NO_FATAL_FAILURE(openOnProdNode());
  const tyAud& a = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
  const std::string kZero = "0dB (suitable for every audio output)";
  const std::string kPlus12 = "+12dB (JACK only - ALSA / PipeWire output may be capped at 0dB)";
  const struct {
    const char* sCase;
    int nCue;             // 0: the production's own fader, on its run-time tab
    const int* pSlider;   // the panel's gadgets are made as it is first shown
    const int* pText;     // null: the fader has no level box; its stored text is read
    std::function<float()> fnLevel;
    std::function<std::string()> fnStoredText;
    const char* sShows = "0.0";  // the faders whose Shift step is ten units show 0.1
  } kCases[] = {
      {"audio file", q1, &gWQF.sldLevel[0], &gWQF.txtDBLevel[0], [&] { return a.fBVLevel[0]; },
       [&] { return a.sDBLevel[0]; }},
      {"level change", q2, &gWQL.sldLCLevel[0], &gWQL.txtLCDBLevel[0], [&] { return aSub[jL].fLCReqdLevel[0]; },
       [&] { return aSub[jL].sLCReqdDBLevel[0]; }},
      // Last: their levels stay above 0 dB.
      {"master", 0, &gWEP.PR_Master, nullptr, [&] { return grProd.fMasterLevel; },
       [&] { return grProd.sMasterDBVolume; }, "0.1"},
      {"video", q4, &gWQA.sldLevel, &gWQA.txtSubDBLevel, [&] { return aSub[jV].fPLMastBVLevel[0]; },
       [&] { return aSub[jV].sPLMastDBLevel[0]; }, "0.1"},
      {"playlist", q3, &gWQP.sldLevel[0], &gWQP.txtSubDBLevel[0], [&] { return aSub[jP].fPLMastBVLevel[0]; },
       [&] { return aSub[jP].sPLMastDBLevel[0]; }, "0.1"},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    clickNode(grProd.nNodeKey);
    showTab(JIX_WEP_TAB_RUN_TIME);
    choose(gWEP.cboMaxDBLevel, kPlus12);
    ASSERT_EQ(grProd.nMaxDBLevel, 12);
    if (r.nCue > 0) clickNode(aCue[r.nCue].nNodeKey);
    ASSERT_EQ(takeBoxes(), "");
    const int nSlider = *r.pSlider;
    ASSERT_EQ(r.fnLevel(), 1.0f) << "starts at 0 dB";
    ASSERT_EQ(Sld_GetValue(nSlider), levelToSliderValue(1.0f, 1.0f));
    const int cvs = Sld_GetCanvas(nSlider);
    guiSetActiveGadget(cvs);
    settle();
    auto press = [&](int nKey, int nMods) {
      guiInjectKey(cvs, nKey, true, nMods);
      guiInjectKey(cvs, nKey, false, nMods);
      settleAfter(40);
    };
    // A long step down, taken back, shows that the fader takes its keys.
    press(0x25, 0);
    ASSERT_LT(r.fnLevel(), dbStringToLevel("-0.1")) << "the fader takes its keys";
    undo();
    ASSERT_EQ(r.fnLevel(), 1.0f);
    ASSERT_EQ(Sld_GetValue(nSlider), levelToSliderValue(1.0f, 1.0f)) << "back at the 0 dB mark";
    guiSetActiveGadget(cvs);
    settle();
    press(0x27, GUI_MOD_SHIFT);
    const std::string sShown = r.pText ? guiGetGadgetText(*r.pText) : r.fnStoredText();
    ASSERT_EQ(dbTextValue(sShown), dbTextValue(r.sShows)) << sShown;
    EXPECT_EQ(r.fnLevel(), dbStringToLevel(sShown)) << "the level is the one shown";
    EXPECT_EQ(dbStringToLevel(r.fnStoredText()), r.fnLevel()) << "the text kept for the file gives it";
    clickNode(grProd.nNodeKey);
    showTab(JIX_WEP_TAB_RUN_TIME);
    choose(gWEP.cboMaxDBLevel, kZero);
    const bool bAtZero = dbTextValue(r.sShows) == 0.0;
    EXPECT_EQ(takeBoxes().empty(), bAtZero) << "refused only above 0 dB";
    EXPECT_EQ(grProd.nMaxDBLevel, bAtZero ? 0 : 12);
  }
}

// The production's master level moved in the editor: while the main
// window's fader stands at the production's level the sound follows at once
// and the fader with it; once the operator has moved that fader, only its
// reset position moves and the level heard stays.
TEST_F(EditorProdProps, TheMasterLevelMovesTheMainFaderOnlyWhileItIsAtItsBase) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  showTab(JIX_WEP_TAB_RUN_TIME);
  ASSERT_EQ(masterFaderSliderValue(), masterFaderSliderBaseValue());
  const int nGroups = grUndo.nUndoGroupPtr;
  clickSliderAt(gWEP.PR_Master, aSldVars[gWEP.PR_Master].nCanvasWidth / 2);
  const float fMid = levelAsShown(sliderValueToLevel(Sld_GetValue(gWEP.PR_Master), 1.0f));
  ASSERT_LT(fMid, dbStringToLevel("-3")) << "the click moved the fader down";
  EXPECT_FLOAT_EQ(grProd.fMasterLevel, fMid);
  EXPECT_EQ(grProd.sMasterDBVolume, levelToDBString(fMid)) << "the text with the level";
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fMid) << "heard at once";
  EXPECT_EQ(masterFaderSliderValue(), levelToSliderValue(fMid, 1.0f));
  EXPECT_EQ(masterFaderSliderBaseValue(), levelToSliderValue(fMid, 1.0f));
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  EXPECT_EQ(lastUndoText(), "Prod: Master Fader Level");
  EXPECT_TRUE(gbProdPropsChanged);
  undo();
  EXPECT_FLOAT_EQ(grProd.fMasterLevel, 1.0f);
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, 1.0f) << "undo puts the sound back";
  EXPECT_EQ(masterFaderSliderValue(), levelToSliderValue(1.0f, 1.0f));
  redo();
  EXPECT_FLOAT_EQ(grProd.fMasterLevel, fMid);

  // The operator pulls the main window's fader down; the editor's move then
  // leaves the sound alone.
  clickSliderAt(gWMN.sldMasterFader, aSldVars[gWMN.sldMasterFader].nCanvasWidth / 8);
  const int nOperator = masterFaderSliderValue();
  const float fOperator = grMasterFader.fMasterFaderLevel;
  ASSERT_NE(nOperator, masterFaderSliderBaseValue()) << "the operator's fader left its base";
  clickSliderAt(gWEP.PR_Master, aSldVars[gWEP.PR_Master].nCanvasWidth * 3 / 4);
  const float fHigh = levelAsShown(sliderValueToLevel(Sld_GetValue(gWEP.PR_Master), 1.0f));
  ASSERT_GT(fHigh, fMid);
  EXPECT_FLOAT_EQ(grProd.fMasterLevel, fHigh);
  EXPECT_EQ(masterFaderSliderValue(), nOperator) << "the operator's setting stays";
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fOperator) << "the level heard stays";
  EXPECT_EQ(masterFaderSliderBaseValue(), levelToSliderValue(fHigh, 1.0f)) << "the reset position moves";
  EXPECT_EQ(takeBoxes(), "");
}

// Undo and Redo of the master level follow the main window's fader as the
// change did: once the operator has moved that fader they leave the level
// heard alone and put back only its reset position, whether the operator
// moved it before or after the change.
TEST_F(EditorProdProps, AnUndoOfTheMasterLevelLeavesTheOperatorsFaderAndPutsBackItsResetPosition) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  showTab(JIX_WEP_TAB_RUN_TIME);
  const int nUnity = levelToSliderValue(1.0f, 1.0f);
  ASSERT_EQ(masterFaderSliderValue(), masterFaderSliderBaseValue());
  ASSERT_EQ(masterFaderSliderBaseValue(), nUnity);

  // Changed while the main fader stands at its base: it follows.
  clickSliderAt(gWEP.PR_Master, aSldVars[gWEP.PR_Master].nCanvasWidth / 2);
  const float fMid = grProd.fMasterLevel;
  const int nMid = levelToSliderValue(fMid, 1.0f);
  ASSERT_NE(nMid, nUnity);
  ASSERT_EQ(masterFaderSliderValue(), nMid);
  // Then the operator pulls the main fader down.
  clickSliderAt(gWMN.sldMasterFader, aSldVars[gWMN.sldMasterFader].nCanvasWidth / 8);
  const int nOperator = masterFaderSliderValue();
  const float fOperator = grMasterFader.fMasterFaderLevel;
  ASSERT_NE(nOperator, masterFaderSliderBaseValue()) << "the operator's fader left its base";

  const struct {
    const char* sStep;
    bool bUndo;
    float fProd;
    int nBase;
  } kAfterTheOperator[] = {{"undo", true, 1.0f, nUnity}, {"redo", false, fMid, nMid}};
  for (const auto& s : kAfterTheOperator) {
    SCOPED_TRACE(s.sStep);
    if (s.bUndo) undo();
    else redo();
    EXPECT_FLOAT_EQ(grProd.fMasterLevel, s.fProd);
    EXPECT_EQ(grProd.sMasterDBVolume, levelToDBString(s.fProd)) << "the text with the level";
    EXPECT_EQ(masterFaderSliderValue(), nOperator) << "the operator's setting stays";
    EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fOperator) << "the level heard stays";
    EXPECT_EQ(masterFaderSliderBaseValue(), s.nBase) << "the reset position is put back";
  }

  // Changed while the operator's fader is away from its base (a change of
  // its own, after an undo): the change moved only the reset position, and
  // so do its undo and redo.
  undo();
  ASSERT_FLOAT_EQ(grProd.fMasterLevel, 1.0f);
  const int nGroups = grUndo.nUndoGroupPtr;
  clickSliderAt(gWEP.PR_Master, aSldVars[gWEP.PR_Master].nCanvasWidth * 3 / 4);
  ASSERT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  const int nHigh = levelToSliderValue(grProd.fMasterLevel, 1.0f);
  ASSERT_NE(nHigh, nUnity);
  ASSERT_EQ(masterFaderSliderBaseValue(), nHigh);
  undo();
  EXPECT_FLOAT_EQ(grProd.fMasterLevel, 1.0f);
  EXPECT_EQ(masterFaderSliderBaseValue(), nUnity) << "the reset position is put back";
  EXPECT_EQ(masterFaderSliderValue(), nOperator);
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fOperator);
  redo();
  EXPECT_EQ(masterFaderSliderBaseValue(), nHigh);
  EXPECT_EQ(masterFaderSliderValue(), nOperator);
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fOperator);
  EXPECT_EQ(takeBoxes(), "");
}

// The faders window, once it holds the master, is where the operator sets the
// level heard: a change of the production's level, its undo and its redo
// move the main fader and its reset position as ever, and leave that level.
TEST_F(EditorProdProps, TheFadersWindowsMasterKeepsTheOperatorsLevelThroughAMasterLevelChange) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  showTab(JIX_WEP_TAB_RUN_TIME);
  struct WindowClosed {
    ~WindowClosed() {
      if (gbFadersWindowOpen) WCN_Form_Unload();
      grCtrlSetup = grCtrlSetupDef;
      grMasterFader.bFadersMasterActive = false;
    }
  } closeAtEnd;
  grCtrlSetup.nController = JIX_CTRL_BCF2000;
  WCN_Form_Show();
  ASSERT_TRUE(guiIsWindow(WCN));
  ASSERT_TRUE(grMasterFader.bFadersMasterActive);
  int nMasterStrip = 0;
  for (int n = 1; n <= grWCN.nCtrlCount; n++)
    if (gaFaderCtrl[static_cast<size_t>(n)].nCtrlType == JIX_CTRL_MASTER) nMasterStrip = n;
  ASSERT_GT(nMasterStrip, 0);
  const tyFaderCtrl& master = gaFaderCtrl[static_cast<size_t>(nMasterStrip)];
  WCN_setFader(JIX_CTRL_MASTER, 1, 2000, false);
  const float fOperator = grMasterFader.fFadersMasterLevel;
  ASSERT_NEAR(fOperator, sliderValueToLevel(2000, 1.0f), 1e-6f);
  const int nUnity = levelToSliderValue(1.0f, 1.0f);
  ASSERT_EQ(masterFaderSliderValue(), nUnity);

  clickSliderAt(gWEP.PR_Master, aSldVars[gWEP.PR_Master].nCanvasWidth / 2);
  const float fMid = grProd.fMasterLevel;
  const int nMid = levelToSliderValue(fMid, 1.0f);
  ASSERT_NE(nMid, nUnity);
  const struct {
    const char* sStep;
    std::function<void()> fnStep;
    float fProd;
  } kSteps[] = {{"change", [] {}, fMid}, {"undo", [this] { undo(); }, 1.0f}, {"redo", [this] { redo(); }, fMid}};
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.sStep);
    s.fnStep();
    EXPECT_FLOAT_EQ(grProd.fMasterLevel, s.fProd);
    EXPECT_FLOAT_EQ(grMasterFader.fFadersMasterLevel, fOperator) << "the operator's level in the faders window";
    EXPECT_EQ(Sld_GetValue(master.nSldLevel), 2000) << "the window's fader stays where the operator put it";
    EXPECT_FLOAT_EQ(grMasterFader.fLastMasterFaderLevel, fOperator) << "the level heard";
    const int nProd = levelToSliderValue(s.fProd, 1.0f);
    EXPECT_EQ(masterFaderSliderBaseValue(), nProd) << "the main fader's reset position";
    EXPECT_EQ(masterFaderSliderValue(), nProd) << "the main fader stood at its reset position";
    EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, s.fProd) << "the main fader's level";
  }
  EXPECT_EQ(takeBoxes(), "");
}

namespace {

// A new maximum level re-applies the fader law to every level fader: the
// test tone's and the first output's default level faders of the devices
// page show the same levels under the new law, and showing them changes no
// setting.
TEST_F(EditorProdProps, TheDevicePagesLevelFadersKeepTheirLevelsUnderANewMaximum) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
  const tyAudioLogicalDev& dev = grProdForDevChgs.aAudioLogicalDevs[0];
  ASSERT_FALSE(dev.sLogicalDev.empty());
  const float fTone = grProd.fTestToneLevel, fDefault = dev.fDfltBVLevel;
  const float kUnity = 1.0f;
  const struct {
    const char* sFader;
    int nSlider;
    float fLevel;
    const float& fFactor;
  } kFaders[] = {
      {"test tone", gWEPDev.sldTestToneLevel, fTone, kUnity},
      {"default level", gWEPDev.PR_DfltDevLevel, fDefault, dev.fDfltTrimFactor},
  };
  for (const auto& f : kFaders) {
    ASSERT_GT(f.fLevel, 0.0f) << f.sFader << " is not silent";
    EXPECT_EQ(Sld_GetValue(f.nSlider), levelToSliderValue(f.fLevel, f.fFactor)) << f.sFader;
  }
  for (const std::string sMax : {"+12dB (JACK only - ALSA / PipeWire output may be capped at 0dB)",
                                 "0dB (suitable for every audio output)"}) {
    ASSERT_NO_FATAL_FAILURE(showTab(JIX_WEP_TAB_RUN_TIME));
    choose(gWEP.cboMaxDBLevel, sMax);
    EXPECT_EQ(takeBoxes(), "");
    ASSERT_EQ(chosen(gWEP.cboMaxDBLevel), sMax);
    ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
    for (const auto& f : kFaders)
      EXPECT_EQ(Sld_GetValue(f.nSlider), levelToSliderValue(f.fLevel, f.fFactor)) << f.sFader << " under " << sMax;
    EXPECT_FLOAT_EQ(grProd.fTestToneLevel, fTone) << sMax;
    EXPECT_FLOAT_EQ(dev.fDfltBVLevel, fDefault) << sMax;
    EXPECT_FALSE(gbDevChgsPending) << sMax;
  }
}

// A trim scales its faders by the law in force: a level at its trim stands at
// the 0 dB mark, the top under the 0 dB law and lower under +12 dB. A new
// maximum level, its undo and its redo keep it there, in the editor and on
// the display panel, as opening the saved production would.
TEST_F(EditorProdProps, ALevelAtItsTrimStandsAtTheZeroMarkUnderEveryMaximum) {
  q1 = cueOf("Q1", 300);
  tyAud& rItem = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
  rItem.sDBTrim[0] = "-6";
  rItem.sDBLevel[0] = "-6";
  rItem.fSavedBVLevel[0] = rItem.fBVLevel[0] = dbStringToLevel("-6");
  ASSERT_NO_FATAL_FAILURE(openOnProdNode());
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].sDBTrim[0], "-6");
  // The editor's fader and the main window's panel fader of the cue to go,
  // once the panels have been filled again.
  auto faderOfQ1 = [&](const char* sWhen) {
    run(700);
    ASSERT_EQ(gaDispPanel[0].nCuePtr, q1) << sWhen;
    const int nPanelFader = gaPnlVars[0].sldLevel[0];
    EXPECT_EQ(Sld_GetValue(nPanelFader), levelToSliderValue(1.0f, 1.0f)) << sWhen << ", the panel";
    EXPECT_EQ(Sld_GetBaseVal(nPanelFader), Sld_GetValue(nPanelFader)) << sWhen << ", at its base";
    select("Q1");
    EXPECT_EQ(Sld_GetValue(gWQF.sldLevel[0]), levelToSliderValue(1.0f, 1.0f)) << sWhen;
    clickNode(grProd.nNodeKey);
  };
  faderOfQ1("as opened, under 0 dB");
  EXPECT_EQ(levelToSliderValue(1.0f, 1.0f), 10000);
  showTab(JIX_WEP_TAB_RUN_TIME);
  choose(gWEP.cboMaxDBLevel, "+12dB (JACK only - ALSA / PipeWire output may be capped at 0dB)");
  ASSERT_EQ(grProd.nMaxDBLevel, 12);
  ASSERT_EQ(levelToSliderValue(1.0f, 1.0f), 8400);
  faderOfQ1("under +12 dB");
  undo();
  ASSERT_EQ(grProd.nMaxDBLevel, 0);
  faderOfQ1("the change undone");
  redo();
  ASSERT_EQ(grProd.nMaxDBLevel, 12);
  faderOfQ1("the change redone");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// A default level with a trim, of an audio output and of a video-audio
// device: its fader follows the trim's place under each law, so a new
// maximum level, and its undo, leave it where showing the row again puts it,
// and the level as it was.
TEST_F(EditorProdProps, ATrimmedDefaultLevelFaderKeepsItsLevelUnderANewMaximum) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  struct tyPage {
    const char* sPage;
    int nPage;
    int nTrim, nFader;
    float& fLevel;
    const float& fFactor;
    std::string& sTrim;
  };
  tyAudioLogicalDev& rAud = grProdForDevChgs.aAudioLogicalDevs[0];
  tyVidAudLogicalDev& rVid = grProdForDevChgs.aVidAudLogicalDevs[0];
  const tyPage kPages[] = {
      {"audio output", JIX_DEVTAB_AUDIO_OUTPUT, gWEPDev.cboDfltDevTrim, gWEPDev.PR_DfltDevLevel, rAud.fDfltBVLevel,
       rAud.fDfltTrimFactor, grProd.aAudioLogicalDevs[0].sDfltDBTrim},
      {"video audio", JIX_DEVTAB_VIDEO_AUDIO, gWEPDev.cboDfltVidAudTrim, gWEPDev.PR_DfltVidAudLevel, rVid.fDfltBVLevel,
       rVid.fDfltTrimFactor, grProd.aVidAudLogicalDevs[0].sDfltDBTrim},
  };
  rAud.bAutoInclude = rVid.bAutoInclude = true;  // no question at Apply
  for (const tyPage& p : kPages) {
    SCOPED_TRACE(p.sPage);
    ASSERT_FALSE((p.nPage == JIX_DEVTAB_AUDIO_OUTPUT ? rAud.sLogicalDev : rVid.sLogicalDev).empty()) << "a device named";
    ASSERT_NO_FATAL_FAILURE(showDevicePage(p.nPage));
    choose(p.nTrim, "-10");
    ASSERT_NE(p.fFactor, 1.0f) << "the trim taken";
    guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
    settleAfter(60);
    ASSERT_FALSE(gbDevChgsPending) << takeBoxes();
    ASSERT_EQ(p.sTrim, "-10");
    ASSERT_EQ(Sld_GetValue(p.nFader), levelToSliderValue(p.fLevel, p.fFactor));
  }
  const float fAud = rAud.fDfltBVLevel, fVid = rVid.fDfltBVLevel;
  ASSERT_GT(fAud, 0.0f);
  ASSERT_GT(fVid, 0.0f);
  const std::string kPlus12 = "+12dB (JACK only - ALSA / PipeWire output may be capped at 0dB)";
  for (const std::string& sMax : {kPlus12, std::string("0dB (suitable for every audio output)")}) {
    ASSERT_NO_FATAL_FAILURE(showTab(JIX_WEP_TAB_RUN_TIME));
    choose(gWEP.cboMaxDBLevel, sMax);
    EXPECT_EQ(takeBoxes(), "");
    ASSERT_EQ(chosen(gWEP.cboMaxDBLevel), sMax);
    ASSERT_NO_FATAL_FAILURE(showTab(JIX_WEP_TAB_DEVICES));
    EXPECT_FLOAT_EQ(rAud.fDfltBVLevel, fAud) << sMax;
    EXPECT_FLOAT_EQ(rVid.fDfltBVLevel, fVid) << sMax;
    for (const tyPage& p : kPages)
      EXPECT_EQ(Sld_GetValue(p.nFader), levelToSliderValue(p.fLevel, p.fFactor)) << p.sPage << " under " << sMax;
  }
  // Raised once more and undone.
  ASSERT_NO_FATAL_FAILURE(showTab(JIX_WEP_TAB_RUN_TIME));
  choose(gWEP.cboMaxDBLevel, kPlus12);
  ASSERT_EQ(grProd.nMaxDBLevel, 12);
  clickNode(grProd.nNodeKey);
  undo();
  ASSERT_EQ(grProd.nMaxDBLevel, 0);
  ASSERT_NO_FATAL_FAILURE(showTab(JIX_WEP_TAB_DEVICES));
  for (const tyPage& p : kPages)
    EXPECT_EQ(Sld_GetValue(p.nFader), levelToSliderValue(p.fLevel, p.fFactor)) << p.sPage << ", the raise undone";
}

// Frozen labels keep Renumber Cues out of reach, also when the box is
// ticked or cleared by Undo and Redo.
TEST_F(EditorProdProps, RenumberCuesFollowsTheFrozenLabelsThroughUndoAndRedo) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  ASSERT_FALSE(guiMenuItemDisabled(WET_mnuCuesMenu, WET_mnuRenumberCues));
  guiInjectClick(gWEP.chkLabelsFrozen, 4, 4);
  settleAfter(40);
  ASSERT_TRUE(grProd.bLabelsFrozen);
  EXPECT_TRUE(guiMenuItemDisabled(WET_mnuCuesMenu, WET_mnuRenumberCues)) << "ticked";
  undo();
  ASSERT_FALSE(grProd.bLabelsFrozen);
  EXPECT_FALSE(guiMenuItemDisabled(WET_mnuCuesMenu, WET_mnuRenumberCues)) << "undone";
  redo();
  ASSERT_TRUE(grProd.bLabelsFrozen);
  EXPECT_TRUE(guiMenuItemDisabled(WET_mnuCuesMenu, WET_mnuRenumberCues)) << "redone";
  EXPECT_EQ(takeBoxes(), "");
}

// The production's title undone and redone: the editor's tree names the
// production by the title put back, as the windows' titles do.
TEST_F(EditorProdProps, TheTreeNamesTheProductionByTheTitleUndoneOrRedone) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  const auto nodeText = [] {
    return guiGetGadgetItemText(gWET.tvwProdTree, getTreeItemNoForNodeKey(grProd.nNodeKey));
  };
  const std::string sOld = grProd.sTitle, sEditorTitle = guiGetWindowTitle(WET);
  ASSERT_EQ(nodeText(), sOld);
  typeInto(gWEP.txtTitle, "Autumn");
  settleAfter(40);
  ASSERT_EQ(grProd.sTitle, "Autumn");
  EXPECT_EQ(nodeText(), "Autumn");
  undo();
  settleAfter(40);
  ASSERT_EQ(grProd.sTitle, sOld);
  EXPECT_EQ(nodeText(), sOld) << "undone";
  EXPECT_EQ(guiGetWindowTitle(WET), sEditorTitle);
  redo();
  settleAfter(40);
  EXPECT_EQ(nodeText(), "Autumn") << "redone";
  EXPECT_EQ(takeBoxes(), "");
}

// With "Pre-Load ONLY the 'Next Manual Cue'" ticked only the cue to go is
// open; unticking it opens the cues after it once the editor is left,
// before any Go.
TEST_F(EditorProdProps, UntickingPreLoadingOnlyTheNextManualCueOpensTheFollowingCues) {
  for (const char* s : {"Q1", "Q2", "Q3"}) cueOf(s, 300);
  grProd.bPreLoadNextManualOnly = true;
  openShow();
  const auto openCues = [] {
    std::string s;
    for (int c = 1; c <= gnLastCue; c++)
      if (aAud[aSub[aCue[c].nFirstSubIndex].nFirstAudIndex].nFileState == 1) s += (s.empty() ? "" : ",") + std::to_string(c);
    return s;
  };
  ASSERT_EQ(openCues(), "1");
  takeBoxes();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_RUN_TIME);
  guiInjectClick(gWEP.chkPreLoadNextManualOnly, 4, 4);
  settleAfter(60);
  ASSERT_FALSE(grProd.bPreLoadNextManualOnly);
  guiInjectCloseRequest(WET);
  settleAfter(1200);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  EXPECT_EQ(openCues(), "1,2,3");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A default time override of 0 is a setting (new stop/fade/release cues fade
// at once), not a blank: it is stored as 0 and shown as such; a blank field
// leaves the override unset.
TEST_F(EditorProdProps, ADefaultTimeOverrideOfZeroIsKept) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  const int g = gWEP.txtDefSFRTimeOverride;
  const struct {
    const char* sTyped;
    int nStored;
  } kCases[] = {{"0", 0}, {"", -2}, {"0.0", 0}, {"2", 2000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sTyped);
    if (*c.sTyped) typeInto(g, c.sTyped);
    else clearField(g);
    settleAfter(40);
    EXPECT_EQ(grProd.nDefSFRTimeOverride, c.nStored);
    EXPECT_EQ(guiGetGadgetText(g), c.nStored >= 0 ? timeToStringT(c.nStored) : "");
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A profile name differing from another's only in letter case is never
// stored: leaving the field names it in the box, and the field is left only
// once it is changed. Changing only the case of a slot's own name is a
// rename, followed into the cues.
TEST_F(EditorProdProps, AProfileNameAnotherHoldsIsRefusedAndACaseChangeOfItsOwnIsARename) {
  q1 = cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  clickNode(grProd.nNodeKey);
  grProd.sTimeProfile = {"Evening", "Matinee", "", ""};
  grProd.sDefaultTimeProfile = "Evening";
  aCue[q1].nActivationMethod = JIX_ACT_TIME;
  aCue[q1].sACTimeProfile[1] = "Matinee";
  clickNode(aCue[q1].nNodeKey);
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_TIME_PROFILES);
  takeBoxes();
  typeInto(gWEP.txtTimeProfile[1], "evening");
  EXPECT_EQ(takeBoxes(), "Validation Error\tProfile name evening is already being used\n");
  EXPECT_EQ(grProd.sTimeProfile[1], "Matinee") << "nothing stored";
  EXPECT_EQ(aCue[q1].sACTimeProfile[1], "Matinee");
  EXPECT_EQ(guiGetGadgetText(gWEP.txtTimeProfile[1]), "evening");
  typeInto(gWEP.txtTimeProfile[1], "MATINEE");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProd.sTimeProfile[1], "MATINEE");
  EXPECT_EQ(aCue[q1].sACTimeProfile[1], "MATINEE");
  EXPECT_EQ(grProd.sTimeProfile[0], "Evening");
  EXPECT_EQ(grProd.sDefaultTimeProfile, "Evening");
}

// The main window's master fader saved one position above the 0 dB mark,
// where it reads "0.0": the production holds the level its text gives, as a
// reopening reads it, so the maximum can come down to 0 dB at once; the
// fader stays where it was saved and is not offered for saving again.
TEST_F(EditorMaxLevel, AMasterFaderSavedAStepAboveTheZeroMarkHoldsTheLevelItShows) {
  int n = levelToSliderValue(1.0f, 1.0f);
  while (sliderValueToLevel(n, 1.0f) <= 1.0f) n++;
  ASSERT_EQ(levelToDBString(sliderValueToLevel(n, 1.0f)), "0.0");
  setMasterFaderSliderValue(n, true);
  settle();
  WMN_mnuMastVolSave_Click();
  settle();
  EXPECT_EQ(grProd.sMasterDBVolume, "0.0");
  EXPECT_EQ(grProd.fMasterLevel, 1.0f) << "the level its text gives";
  EXPECT_EQ(masterFaderSliderValue(), n) << "the fader stays where it was saved";
  WMN_buildPopupMenu_SaveSettings();
  ASSERT_TRUE(guiIsMenu(WMN_mnuSaveSettings));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderSave)) << "saved where it stands";
  clickNode(grProd.nNodeKey);
  showTab(JIX_WEP_TAB_RUN_TIME);
  choose(gWEP.cboMaxDBLevel, kZero);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProd.nMaxDBLevel, 0);
  setMasterFaderSliderBaseValue(10000);
  setMasterFaderSliderValue(10000, true);
}

// The main window's master fader saved while the editor shows the
// production: the panel's master fader shows the level the production now
// holds, and no edit is recorded for it.
TEST_F(EditorProdProps, TheMainWindowsMasterSaveShowsInThePanel) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  ASSERT_EQ(Sld_GetValue(gWEP.PR_Master), levelToSliderValue(1.0f, 1.0f));
  const int nUndoBefore = grUndo.nUndoGroupPtr;
  const int nPosition = levelToSliderValue(dbStringToLevel("-10.0"), 1.0f);
  setMasterFaderSliderValue(nPosition, true);
  settle();
  chooseMenu(WMN, WMN_mnuMastFaderSave);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(grProd.sMasterDBVolume, "-10.0");
  EXPECT_EQ(Sld_GetValue(gWEP.PR_Master), levelToSliderValue(grProd.fMasterLevel, 1.0f))
      << "the panel shows the level saved";
  EXPECT_EQ(grUndo.nUndoGroupPtr, nUndoBefore) << "showing it is no edit";
  EXPECT_EQ(masterFaderSliderValue(), nPosition) << "the main fader stays where it was saved";
  setMasterFaderSliderBaseValue(10000);
  setMasterFaderSliderValue(10000, true);
}

namespace {

// A stored title with a blank at its end is shown as it stands: showing the
// production stores nothing, records no undo step and leaves the production
// unchanged; typing in the field still stores the title trimmed.
TEST_F(EditorProdProps, AStoredTitleWithABlankAtItsEndIsShownWithoutAnEdit) {
  q1 = cueOf("Q1", 300);
  grProd.sTitle = "Spring ";
  ASSERT_NO_FATAL_FAILURE(openShow());
  ASSERT_EQ(grProd.sTitle, "Spring ") << "the file keeps the blank";
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  ASSERT_TRUE(gbWEPCreated);
  takeBoxes();  // the new device map's notice
  settleAfter(60);
  EXPECT_EQ(grProd.sTitle, "Spring ");
  EXPECT_EQ(guiGetGadgetText(gWEP.txtTitle), "Spring ");
  EXPECT_EQ(lastUndoText(), "") << "showing is no edit";
  EXPECT_FALSE(gbProdPropsChanged);
  typeInto(gWEP.txtTitle, "Summer ");
  settleAfter(40);
  EXPECT_EQ(grProd.sTitle, "Summer");
  EXPECT_EQ(lastUndoText(), "Prod: Name of Production");
  EXPECT_EQ(takeBoxes(), "");
}

struct tyPageRect {
  int x, y, w, h;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool overlaps(const tyPageRect& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
};
tyPageRect pageRectOf(int g) { return {guiGadgetX(g), guiGadgetY(g), guiGadgetWidth(g), guiGadgetHeight(g)}; }

// Once the production is open on the Run Time Settings page with a
// translation laid over English, every list ends inside the page's frame,
// the hint too, right of the warning's list and over no list.
void expectRunTimePageInsideItsFrame() {
  const int nFrameRight = guiGadgetWidth(gWEP.cntTabRunTime) - 4;
  const int aLists[] = {gWEP.cboRunMode,    gWEP.cboVisualWarningTime, gWEP.cboVisualWarningFormat,
                        gWEP.cboFocusPoint, gWEP.cboGridClickAction,   gWEP.cboMaxDBLevel};
  const tyPageRect hint = pageRectOf(gWEP.lblVisualWarningTime[2]);
  EXPECT_LE(hint.right(), nFrameRight) << "the hint";
  EXPECT_GE(hint.x, pageRectOf(gWEP.cboVisualWarningTime).right()) << "right of the warning's list";
  for (int g : aLists) {
    const tyPageRect r = pageRectOf(g);
    EXPECT_LE(r.right(), nFrameRight) << "list " << g << " at " << r.x << ", " << r.w << " wide";
    EXPECT_FALSE(hint.overlaps(r)) << "the hint (" << hint.x << "," << hint.y << " " << hint.w << "x" << hint.h
                                   << ") over list " << g << " (" << r.x << "," << r.y << " " << r.w << "x" << r.h
                                   << ")";
  }
}

// A Run Mode choice far wider than the page.
TEST_F(EditorProdProps, AListChoiceWiderThanThePageLeavesTheListInsideTheFrame) {
  const std::string sWide(160, 'W');
  ASSERT_TRUE(layOverEnglish("\t_GROUP_\tWEP\n0000\tcboRunMode4\t" + sWide + "\n", "long.lang").empty());
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  showTab(JIX_WEP_TAB_RUN_TIME);
  picture("prodprops_runtime_wide_choice.png");
  expectRunTimePageInsideItsFrame();
  loadENUS();
}

// A hint too wide for one line beside a wider warning's list, with display
// formats that reach under it: it takes two lines within the frame.
TEST_F(EditorProdProps, AHintOfTwoLinesLiesOverNoList) {
  const std::string sTable =
      "\t_GROUP_\tWEP\n"
      "0000\tlblVisualWarning[2]\t(Laisser vide si aucun avertissement visuel n'est requis ici)\n"
      "0000\tcboVisualWarning\tDecompter les $1 dernieres secondes du cue\n"
      "0000\tcboVisualWarningFormatTime\tFormat horaire - avec les centiemes (ex. 8,75 ou 2:03,45)\n";
  ASSERT_TRUE(layOverEnglish(sTable, "long.lang").empty());
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  showTab(JIX_WEP_TAB_RUN_TIME);
  const int nHint = gWEP.lblVisualWarningTime[2];
  EXPECT_GT(GetTextWidth(guiGetGadgetText(nHint), 1), guiGadgetWidth(nHint)) << "too wide for one line";
  EXPECT_GE(guiGadgetHeight(nHint), 30) << "two lines' height";
  picture("prodprops_runtime_two_line_hint.png");
  expectRunTimePageInsideItsFrame();
  loadENUS();
}

}  // namespace

namespace {

// The production's maximum level changed and the change undone and redone:
// the main window's master fader stays at the level the operator set, its
// reset position at the production's level, and its marks follow each law.
TEST_F(EditorProdProps, AnUndoOfTheMaximumLevelRedrawsTheMasterFaderForTheLawItPutsBack) {
  ASSERT_NO_FATAL_FAILURE(openOnProd());
  showTab(JIX_WEP_TAB_RUN_TIME);
  const std::string kPlus12 = "+12dB (JACK only - ALSA / PipeWire output may be capped at 0dB)";
  ASSERT_EQ(grProd.nMaxDBLevel, 0) << "the production's range";
  clickSliderAt(gWMN.sldMasterFader, aSldVars[gWMN.sldMasterFader].nCanvasWidth / 3);
  const float fOperator = grMasterFader.fMasterFaderLevel;
  ASSERT_LT(fOperator, 0.9f);
  const float fBase = grProd.fMasterLevel;
  const auto marks = [](int n) {
    tySldVars& s = aSldVars[static_cast<size_t>(n)];
    std::vector<int> a(s.nFaderMarks.begin(), s.nFaderMarks.end());
    return a;
  };
  const auto expectLaw = [&](int nMax, const char* sStep) {
    SCOPED_TRACE(sStep);
    EXPECT_EQ(grProd.nMaxDBLevel, nMax);
    EXPECT_EQ(masterFaderSliderValue(), levelToSliderValue(fOperator, 1.0f));
    EXPECT_EQ(masterFaderSliderBaseValue(), levelToSliderValue(fBase, 1.0f));
    EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fOperator) << "the level heard stays";
    const std::vector<int> aShown = marks(gWMN.sldMasterFader);
    defineLevelMarkers(gWMN.sldMasterFader);
    EXPECT_EQ(aShown, marks(gWMN.sldMasterFader)) << "the marks of the law in force";
  };
  const int nGroups = grUndo.nUndoGroupPtr;
  choose(gWEP.cboMaxDBLevel, kPlus12);
  ASSERT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << takeBoxes();
  expectLaw(12, "raised");
  undo();
  expectLaw(0, "undone");
  redo();
  expectLaw(12, "redone");
  // The reset returns to the production's level under the law in force.
  chooseMenu(WMN, WMN_mnuMastFaderReset);
  EXPECT_EQ(masterFaderSliderValue(), levelToSliderValue(fBase, 1.0f));
  EXPECT_NEAR(levelToDBSingle(grMasterFader.fMasterFaderLevel), levelToDBSingle(fBase), 0.1f) << "reset";
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// The lead's case: an item trimmed -6 dB at -10 dB and a level change taking
// it to -10 dB. Their panel faders stand by the trim under either maximum,
// after the change, its undo and its redo, and read back the level their
// captions show.
TEST_F(EditorProdProps, TrimmedPanelFadersReadTheirLevelsUnderEveryMaximum) {
  q1 = cueOf("Q1", 300);
  tyAud& rItem = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
  rItem.sDBTrim[0] = "-6";
  rItem.sDBLevel[0] = "-10";
  rItem.fSavedBVLevel[0] = rItem.fBVLevel[0] = dbStringToLevel("-10");
  addLevelChange(addCue("Q2"), "Q1", "-10", 1000, 2);
  ASSERT_NO_FATAL_FAILURE(openOnProdNode());
  auto check = [&](const char* sWhen) {
    run(900);
    const tyAud& a = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
    ASSERT_NE(a.fTrimFactor[0], 1.0f) << sWhen;
    for (int n = 0; n <= 1; n++) {
      const int c = gaDispPanel[n].nCuePtr;
      ASSERT_GT(c, 0) << sWhen << ", panel " << n;
      const tySub& s = aSub[aCue[c].nFirstSubIndex];
      const float fLevel = s.bSubTypeL ? s.fLCReqdLevel[0] : a.fBVLevel[0];
      ASSERT_FLOAT_EQ(fLevel, dbStringToLevel("-10")) << sWhen << ", panel " << n;
      const int sf = gaPnlVars[n].sldLevel[0];
      EXPECT_EQ(Sld_GetValue(sf), levelToSliderValue(fLevel, a.fTrimFactor[0])) << sWhen << ", panel " << n;
      EXPECT_EQ(levelToDBString(sliderValueToLevel(Sld_GetValue(sf), a.fTrimFactor[0])), "-10.0")
          << sWhen << ", panel " << n;
      EXPECT_FLOAT_EQ(aSldVars[static_cast<size_t>(sf)].fLevel, fLevel) << sWhen << ", panel " << n;
    }
  };
  check("as opened");
  showTab(JIX_WEP_TAB_RUN_TIME);
  choose(gWEP.cboMaxDBLevel, "+12dB (JACK only - ALSA / PipeWire output may be capped at 0dB)");
  ASSERT_EQ(grProd.nMaxDBLevel, 12);
  check("under +12 dB");
  undo();
  ASSERT_EQ(grProd.nMaxDBLevel, 0);
  check("the change undone");
  redo();
  ASSERT_EQ(grProd.nMaxDBLevel, 12);
  check("the change redone");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
