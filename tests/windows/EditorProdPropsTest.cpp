// The production properties panel built offscreen into the editor's right
// pane: the frame and its four tabs with their codes, the Devices tab's
// container, the rows of the General, Time Profiles and Run Time Settings
// tabs with their captions, the one- or two-line captions of the Run Time
// Settings tab, the device-map label width, and a picture of each tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EditorTestEnv.h"

using namespace editortest;

namespace {

class EditorProdProps : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    buildFrame();
    createfmEditProd();
  }
  static void rebuild() {
    closeEditor();
    buildFrame();
    createfmEditProd();
  }
};

TEST_F(EditorProdProps, FrameHoldsTheFourTabsWithTheirCodes) {
  EXPECT_EQ(gbWEPCreated, 1);
  EXPECT_EQ(gnCurrentEditorPanelNo, 0);
  EXPECT_EQ(rectOf(gWEP.scaProdProperties),
            (tyRect{0, 0, 641 + guiScrollBarWidth() + 2 * guiEdgeWidth(), guiGadgetHeight(gWET.cntRight)}));
  EXPECT_EQ(guiGetGadgetAttribute(gWEP.scaProdProperties, GUI_ATTR_INNER_WIDTH), 641);
  EXPECT_EQ(guiGetGadgetAttribute(gWEP.scaProdProperties, GUI_ATTR_INNER_HEIGHT), 610);
  EXPECT_EQ(props(gWEP.scaProdProperties).bVisible, 1);
  EXPECT_EQ(props(gWEP.scaProdProperties).bEnabled, 1);
  EXPECT_EQ(rectOf(gWEP.txtDummy), (tyRect{-2000, 0, 75, 33}));
  EXPECT_EQ(rectOf(gWEP.lblProdProperties), (tyRect{0, 0, 641, 18}));
  EXPECT_EQ(guiGetGadgetText(gWEP.lblProdProperties), " Production Properties");
  EXPECT_EQ(rectOf(gWEP.pnlProd), (tyRect{2, 22, 639, 584}));

  const struct {
    const char* sCaption;
    int nCode;
    int nContainer;
  } kTabs[] = {{"General", 0, gWEP.cntTabGeneral},
               {"Devices", 1, gWEP.cntDevices},
               {"Time Profiles", 11, gWEP.cntTabTimeProfiles},
               {"Run Time Settings", 12, gWEP.cntTabRunTime}};
  ASSERT_EQ(guiCountGadgetItems(gWEP.pnlProd), 4);
  const int nWidth = guiGetGadgetAttribute(gWEP.pnlProd, GUI_ATTR_TAB_CONTENT_WIDTH);
  const int nHeight = guiGetGadgetAttribute(gWEP.pnlProd, GUI_ATTR_TAB_CONTENT_HEIGHT);
  ASSERT_GT(nWidth, 600);
  ASSERT_GT(nHeight, 500);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(guiGetGadgetItemText(gWEP.pnlProd, i), kTabs[i].sCaption);
    EXPECT_EQ(guiGetGadgetItemData(gWEP.pnlProd, i), kTabs[i].nCode);
    EXPECT_EQ(rectOf(kTabs[i].nContainer), (tyRect{0, 0, nWidth, nHeight}));
    EXPECT_EQ(props(kTabs[i].nContainer).nContainerGadgetNo, gWEP.pnlProd);
  }
  EXPECT_EQ(guiGetGadgetState(gWEP.pnlProd), 0);
  // Every control of the panel is the production panel's; the lists start empty.
  for (int n = gWEP.scaProdProperties; n <= gWEP.cboMVIncrements; n++) {
    if (props(n).nWindowNo != WET) continue;
    EXPECT_EQ(props(n).nEditorPanelNo, JIX_EDITOR_PANEL_PROD) << getGadgetName(n);
  }
  for (int n : {gWEP.cboCueLabelIncrement, gWEP.cboRunMode, gWEP.cboResetTOD, gWEP.cboMVIncrements})
    EXPECT_EQ(guiCountGadgetItems(n), 0);
}

TEST_F(EditorProdProps, GeneralTabRows) {
  EXPECT_EQ(rectOf(gWEP.lblTitle), (tyRect{11, 19, 131, 15}));
  EXPECT_EQ(rectOf(gWEP.txtTitle), (tyRect{148, 15, 400, 20}));
  EXPECT_EQ(props(gWEP.txtTitle).nFontNo, 13);
  EXPECT_EQ(guiGadgetX(gWEP.lblCueLabelIncrement), 148);
  // As wide as its text needs on one line.
  EXPECT_GE(guiGadgetWidth(gWEP.lblCueLabelIncrement), GetTextWidth("Cue Label Increment", 1));
  EXPECT_GE(guiGadgetWidth(gWEP.lblCueLabelIncrement), guiGadgetRequiredWidth(gWEP.lblCueLabelIncrement));
  EXPECT_EQ(rectOf(gWEP.cboCueLabelIncrement), (tyRect{right(gWEP.lblCueLabelIncrement) + 7, 70, 50, 21}));
  EXPECT_EQ(rectOf(gWEP.chkLabelsUCase), (tyRect{148, 91, 430, 17}));
  EXPECT_EQ(getOwnText(gWEP.chkLabelsFrozen), "Cue Labels cannot be changed");
  EXPECT_EQ(guiGadgetY(gWEP.chkEnableMidiCue), 133);
  const struct {
    int nLabel, nField, y;
    const char* sCaption;
  } kRows[] = {
      {gWEP.lblDefFadeInTime, gWEP.txtDefFadeInTime, 178, "Default Fade-In Time for new Audio File Cues"},
      {gWEP.lblDefFadeOutTime, gWEP.txtDefFadeOutTime, 199, "Default Fade-Out Time for new Audio File Cues"},
      {gWEP.lblDefLoopXFadeTime, gWEP.txtDefLoopXFadeTime, 220,
       "Default Loop Cross-Fade Time for new Audio File Cue loops"},
      {gWEP.lblDefSFRTimeOverride, gWEP.txtDefSFRTimeOverride, 250, "Default Time Override for new SFR Cues"},
      {gWEP.lblDefFadeInTimeI, gWEP.txtDefFadeInTimeI, 280,
       "Default Audio Output Fade-In Time for new Live Input Cues"},
      {gWEP.lblDefFadeOutTimeI, gWEP.txtDefFadeOutTimeI, 301,
       "Default Audio Output Fade-Out Time for new Live Input Cues"},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.sCaption);
    EXPECT_EQ(rectOf(r.nLabel), (tyRect{0, r.y + 4, 360, 15}));
    EXPECT_EQ(guiGetGadgetText(r.nLabel), r.sCaption);
    EXPECT_EQ(rectOf(r.nField), (tyRect{367, r.y, 70, 21}));
    EXPECT_EQ(props(r.nField).sValidChars, "0123456789.:");
    EXPECT_EQ(guiGetGadgetToolTip(r.nField), "For new cues only - does not affect existing cues");
  }
  EXPECT_EQ(rectOf(gWEP.cboDefOutputScreen), (tyRect{367, 331, 50, 21}));
}

TEST_F(EditorProdProps, TimeProfilesTabRows) {
  EXPECT_EQ(rectOf(gWEP.lblTimeProfiles), (tyRect{28, 19, 350, 17}));
  EXPECT_EQ(guiGetGadgetText(gWEP.lblTimeProfiles), "'Time Profiles' for Time-Based Cues (TBC's)");
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(guiGetGadgetText(gWEP.lblProfileNo[i]), std::to_string(i + 1));
    EXPECT_EQ(rectOf(gWEP.txtTimeProfile[i]), (tyRect{94, 64 + 21 * i, 120, 21}));
  }
  const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  int yPrev = bottom(gWEP.cboDfltTimeProfile);
  for (int d = 0; d < 7; d++) {
    SCOPED_TRACE(d);
    EXPECT_EQ(guiGetGadgetText(gWEP.lblDfltTimeProfileDay[d]), kDays[d]);
    EXPECT_EQ(guiGadgetY(gWEP.lblDfltTimeProfileDay[d]), guiGadgetY(gWEP.cboDfltTimeProfileForDay[d]) + 4);
    EXPECT_GE(guiGadgetY(gWEP.cboDfltTimeProfileForDay[d]), yPrev);
    yPrev = bottom(gWEP.cboDfltTimeProfileForDay[d]);
  }
  EXPECT_GT(guiGadgetY(gWEP.lblResetTOD), yPrev);
  EXPECT_EQ(guiGadgetY(gWEP.cboResetTOD), guiGadgetY(gWEP.lblResetTOD) + 17);
  EXPECT_LE(bottom(gWEP.cboResetTOD), guiGadgetHeight(gWEP.cntTabTimeProfiles));
}

TEST_F(EditorProdProps, RunTimeTabRowsAndMasterFader) {
  const struct {
    int nLabel, nField, y;
  } kRows[] = {{gWEP.lblRunMode, gWEP.cboRunMode, 53},
               {gWEP.lblVisualWarningTime[0], gWEP.cboVisualWarningTime, 83},
               {gWEP.lblVisualWarningFormat, gWEP.cboVisualWarningFormat, 105},
               {gWEP.lblFocusPoint, gWEP.cboFocusPoint, 205},
               {gWEP.lblMaxDBLevel, gWEP.cboMaxDBLevel, 319}};
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.y);
    EXPECT_EQ(rectOf(r.nLabel), (tyRect{4, r.y + 4, 192, 15}));
    EXPECT_EQ(guiGadgetX(r.nField), 201);
    EXPECT_EQ(guiGadgetY(r.nField), r.y);
  }
  EXPECT_EQ(guiGetGadgetText(gWEP.lblVisualWarningTime[0]), "Give Visual Warning");
  EXPECT_EQ(rectOf(gWEP.chkPreLoadNextManualOnly), (tyRect{201, 137, 300, 17}));
  EXPECT_EQ(guiGadgetY(gWEP.chkStopAllInclHib), 171);
  // The hint beside the warning's list and the last rows keep clear of the
  // page's frame, which the tab's content area takes in: its right border
  // runs unbroken past them.
  const int nFrameRight = guiGadgetWidth(gWEP.cntTabRunTime) - 4;
  const int xHint = right(gWEP.cboVisualWarningTime) + 4;
  EXPECT_EQ(rectOf(gWEP.lblVisualWarningTime[2]), (tyRect{xHint, 87, nFrameRight - xHint, 15}));
  EXPECT_EQ(rectOf(gWEP.cntMasterFader), (tyRect{4, 345, nFrameRight - 4, 58})) << "clear of the frame's left side too";
  EXPECT_EQ(right(gWEP.cboMaxDBLevel), std::min(201 + 435, nFrameRight)) << "435 wide where that fits";
  ASSERT_GE(gWEP.PR_Master, 0);
  EXPECT_EQ(guiGetGadgetText(gWEP.lblMasterFader), "Master Fader Level");
  EXPECT_EQ(props(gWEP.cboMVIncrements).nContainerGadgetNo, gWEP.cntMasterFader);
  EXPECT_EQ(guiGadgetWidth(gWEP.cboMVIncrements), 50);
}

// Each caption that may take two lines does so exactly when its text is wider
// than the caption column, and its field then sits 4 lower; the master
// fader's rows, in a container 4 right of the page's left, line up with the
// page's other rows.
TEST_F(EditorProdProps, WideRunTimeCaptionsTakeTwoLines) {
  const struct {
    const char* sKey;
    int* pLabel;
    int* pField;
    int y;
    int xParent;  // where the row's parent begins on the page
  } kRows[] = {{"lblGridClickAction", &gWEP.lblGridClickAction, &gWEP.cboGridClickAction, 235, 0},
               {"lblDefDMXFadeTime", &gWEP.lblDefDMXFadeTime, &gWEP.txtDefDMXFadeTime, 277, 0},
               {"lblMVIncrements", &gWEP.lblMVIncrements, &gWEP.cboMVIncrements, 27, 4}};
  const char* const kTexts[] = {"Short", "A caption far too wide for a single line of the column"};
  for (const auto& r : kRows) {
    for (const char* sText : kTexts) {
      SCOPED_TRACE(std::string(r.sKey) + ": " + sText);
      LangOverride text("WEP", r.sKey, sText);
      rebuild();
      const bool bTwoLines = GetTextWidth(sText, 1) > 192;
      EXPECT_EQ(bTwoLines, sText != kTexts[0]);
      EXPECT_EQ(guiGetGadgetText(*r.pLabel), sText);
      const int x = 4 - r.xParent;
      EXPECT_EQ(rectOf(*r.pLabel), bTwoLines ? (tyRect{x, r.y, 192, 30}) : (tyRect{x, r.y + 4, 192, 15}));
      EXPECT_EQ(guiGadgetY(*r.pField), bTwoLines ? r.y + 4 : r.y);
      EXPECT_EQ(guiGadgetX(*r.pField), 201 - r.xParent);
    }
  }
}

// A hint too wide for the room beside the warning's list takes two lines
// there, still within the frame, in the room between the run mode's list
// above and the display format's below.
TEST_F(EditorProdProps, AWideVisualWarningHintTakesTwoLinesWithinTheFrame) {
  LangOverride text("WEP", "lblVisualWarning[2]", "(A hint far too wide for the room that is left of this row)");
  rebuild();
  const int nFrameRight = guiGadgetWidth(gWEP.cntTabRunTime) - 4;
  const int xHint = right(gWEP.cboVisualWarningTime) + 4;
  ASSERT_GT(GetTextWidth(guiGetGadgetText(gWEP.lblVisualWarningTime[2]), 1), nFrameRight - xHint);
  EXPECT_EQ(rectOf(gWEP.lblVisualWarningTime[2]), (tyRect{xHint, 74, nFrameRight - xHint, 31}));
  EXPECT_EQ(guiGadgetY(gWEP.cboRunMode) + guiGadgetHeight(gWEP.cboRunMode), 74);
  EXPECT_EQ(guiGadgetY(gWEP.cboVisualWarningFormat), 105);
}

TEST_F(EditorProdProps, DeviceMapLabelsAreAtLeast68Wide) {
  EXPECT_EQ(gnDevMapLblWidth, std::max(68, GetTextWidth("Device Map", 1)));
  {
    LangOverride narrow("WEP", "lblDevMap", "DM");
    rebuild();
    EXPECT_EQ(gnDevMapLblWidth, 68);
  }
  LangOverride wide("WEP", "lblDevMap", "The map of this computer's devices");
  rebuild();
  EXPECT_EQ(gnDevMapLblWidth, GetTextWidth("The map of this computer's devices", 1));
}

TEST_F(EditorProdProps, PictureOfEachTab) {
  const char* const kNames[] = {"general", "devices", "time-profiles", "run-time-settings"};
  for (int i = 0; i < 4; i++) {
    guiSetGadgetState(gWEP.pnlProd, i);
    savePicture(std::string("editor-production-") + kNames[i]);
  }
  EXPECT_EQ(guiGetGadgetState(gWEP.pnlProd), 3);
}

}  // namespace
