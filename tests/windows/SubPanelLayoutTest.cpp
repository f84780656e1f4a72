// Each sub-cue panel built offscreen by its builder into the editor's right
// pane, below the cue properties: every gadget its layout names registered
// under its name in the panel's record, tagged with the panel's number, at
// its place and size with its caption and tip; nothing overlapping a sibling
// or reaching past its container, no caption wider than its gadget in the
// test's font; and a picture of the panel as the editor shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorTestEnv.h"
#include "control/MTC.h"
#include "startup/CommonText.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

// One gadget the layout names: its record field, registered name, place in
// its container, caption (nullptr: not a captioned kind) and tip (nullptr: none).
struct tyGadgetCase {
  const int* pField;
  const char* sName;
  tyRect rect;
  const char* sCaption = nullptr;
  const char* sTip = nullptr;
};

struct tyPanelCase {
  const char* sType;
  int nPanelNo;
  void (*build)();
  const tySubPanelFrame* pFrame;
  const int* pBuilt;
  const int* pSca;
  const int* pDetail;
  std::vector<tyGadgetCase> gadgets;
};

std::ostream& operator<<(std::ostream& os, const tyPanelCase& c) { return os << c.sType; }

// A width the builder measures from the font in use, checked by the panel's own test.
constexpr int kMeasured = -1;

std::vector<tyGadgetCase> enableDisableCases() {
  std::vector<tyGadgetCase> a = {
      {&gWQJ.lblListHdr, "lblListHdr", {28, 20, 220, 15}, "Cues to be Enabled/Disabled"},
      {&gWQJ.lblFirstCue, "lblFirstCue", {148, 40, 220, 15}, "First Cue in Range"},
      {&gWQJ.lblLastCue, "lblLastCue", {368 + 24, 40, 220, 15}, "Last Cue in Range (Optional)"},
      {&gWQJ.cntCues, "cntCues", {0, 58, 641, 150}}};
  static const char* const kRangeNo[JIX_WQJ_RANGES] = {"1", "2", "3", "4", "5"};
  static std::string sNames[JIX_WQJ_RANGES][7];
  for (int i = 0; i < JIX_WQJ_RANGES; i++) {
    const int r = 30 * i;
    const char* const kBase[7] = {"lblRangeNo", "cntAction",   "optEnable", "optDisable",
                                  "cboFirstCue", "cboDash", "cboLastCue"};
    for (int k = 0; k < 7; k++) sNames[i][k] = std::string(kBase[k]) + "[" + std::to_string(i) + "]";
    a.push_back({&gWQJ.lblRangeNo[i], sNames[i][0].c_str(), {8, r + 3, 8, 17}, kRangeNo[i]});
    a.push_back({&gWQJ.cntAction[i], sNames[i][1].c_str(), {24, r, 120, 21}});
    a.push_back({&gWQJ.optEnable[i], sNames[i][2].c_str(), {0, 0, 60, 21}, "Enable"});
    a.push_back({&gWQJ.optDisable[i], sNames[i][3].c_str(), {60, 0, 60, 21}, "Disable"});
    a.push_back({&gWQJ.cboFirstCue[i], sNames[i][4].c_str(), {144, r, 220, 21}});
    a.push_back({&gWQJ.cboDash[i], sNames[i][5].c_str(), {364, r, 24, 21}, "-"});
    a.push_back({&gWQJ.cboLastCue[i], sNames[i][6].c_str(), {388, r, 220, 21}});
  }
  return a;
}

std::vector<tyGadgetCase> runProgCases() {
  const char* const kFileTip =
      "The name of the executable including it's path OR a file to be run by the default application for that file "
      "type";
  const char* const kFolderTip = "Optional name of folder that will be the current folder for the external program";
  return {{&gWQR.lblFileName, "lblFileName", {14, 28, 162, 15}, "File or Program to Run"},
          {&gWQR.txtFileName, "txtFileName", {180, 25, 400, 21}, "", kFileTip},
          {&gWQR.cmdBrowse[0], "cmdBrowse[0]", {580, 26, 20, 20}, "...", kFileTip},
          {&gWQR.lblParams, "lblParams", {14, 53, 162, 15}, "Command Line Parameters"},
          {&gWQR.txtParams, "txtParams", {180, 50, 400, 21}, "",
           "Optional parameters that will be passed to the program, eg /s"},
          {&gWQR.lblStartFolder, "lblStartFolder", {14, 78, 162, 15}, "'Start In' Folder"},
          {&gWQR.txtStartFolder, "txtStartFolder", {180, 75, 400, 21}, "", kFolderTip},
          {&gWQR.cmdBrowse[1], "cmdBrowse[1]", {580, 76, 20, 20}, "...", kFolderTip},
          {&gWQR.chkHideJIX, "chkHideJIX", {180, 100, 400, 17},
           "Hide secondary JIX screen so external program can use the screen"}};
}

std::vector<tyGadgetCase> sfrCases() {
  std::vector<tyGadgetCase> a = {
      {&gWQS.lblActionReqd, "lblActionReqd", {24, 5, 300, 15}, "Action Required"},
      {&gWQS.lblSFRCue, "lblSFRCue", {325, 5, 300, 15}, "Cue or Sub-Cue to be Actioned"},
      {&gWQS.cntCues, "cntCues", {0, 22, 630, 125}},
      {&gWQS.lblTimeOverride, "lblTimeOverride", {70, 172, 228, 17}, "Time Override for Fades"},
      {&gWQS.txtTimeOverride, "txtTimeOverride", {305, 169, 67, 21}, "",
       "Sets or overrides the time of fades for cues affected by this SFR subcue (leave blank for no override)"},
      {&gWQS.chkCompleteAssocAutoStartCues, "chkCompleteAssocAutoStartCues", {193, 199, 254, 17},
       "'Complete' any associated auto-start cues"},
      {&gWQS.chkHoldAssocAutoStartCues, "chkHoldAssocAutoStartCues", {193, 216, 254, 17},
       "Do NOT start any associated auto-start cues"},
      {&gWQS.cntGoNext, "cntGoNext", {168, 251, 304, 77}},
      {&gWQS.fraGoNext, "fraGoNext", {0, 0, 304, 77}, "Go Next Cue"},
      {&gWQS.chkGoNext, "chkGoNext", {62, 17, 175, 17}, "'Go' Next Manual Cue",
       "Auto-start next manual cue when this SFR cue is run (equivalent to hitting the 'Go' button)"},
      {&gWQS.lblGoNextDelay, "lblGoNextDelay", {5, 46, 171, 15}, "Time Delay before Issuing 'Go'"},
      {&gWQS.txtGoNextDelay, "txtGoNextDelay", {183, 43, 67, 21}, "",
       "Optional delay before issuing the 'Go' (leave blank for no delay)"}};
  static std::string sNames[JIX_WQS_ROWS][2];
  for (int d = 0; d < JIX_WQS_ROWS; d++) {
    sNames[d][0] = "cboSFRAction[" + std::to_string(d) + "]";
    sNames[d][1] = "cboSFRCue[" + std::to_string(d) + "]";
    a.push_back({&gWQS.cboSFRAction[d], sNames[d][0].c_str(), {20, 25 * d, 300, 21}});
    a.push_back({&gWQS.cboSFRCue[d], sNames[d][1].c_str(), {321, 25 * d, 300, 21}, nullptr,
                 "Select a cue or sub-cue to stop / fade-out / release from loop"});
  }
  return a;
}

std::vector<tyGadgetCase> timecodeCases() {
  const char* const kStartTip = "Set the required MTC start time in the format hh:mm:ss.ff";
  return {{&gWQU.lblMTCStartTime, "lblMTCStartTime", {0, 43, 176, 15}, "MTC Start Time"},
          {&gWQU.cntMTCStartTime, "cntMTCStartTime", {183, 40, kMeasured, 22}},
          {&gWQU.txtMTCStartPart[0], "txtMTCStartPart[0]", {1, 1, kMeasured, 20}, "", kStartTip},
          {&gWQU.txtMTCStartPart[3], "txtMTCStartPart[3]", {kMeasured, 1, kMeasured, 20}, "", kStartTip},
          {&gWQU.lblMTCStartSep[2], "lblMTCStartSep[2]", {kMeasured, 1, kMeasured, 20}, ":"},
          {&gWQU.lblMTCFrameRate, "lblMTCFrameRate", {0, 74, 176, 15}, "Frame Rate"},
          {&gWQU.cboMTCFrameRate, "cboMTCFrameRate", {183, 70, kMeasured, 21}},
          {&gWQU.lblMTCPreRoll, "lblMTCPreRoll", {0, 103, 176, 15}, "Pre-Roll Time"},
          {&gWQU.txtMTCPreRoll, "txtMTCPreRoll", {183, 100, 48, 21}, "",
           "Time in seconds (eg 4.5) to pause MTC after sending a full-frame, before sending quarter-frames, in "
           "order to give the slave time to cue to the MTC Start Time."},
          {&gWQU.lblMTCDuration, "lblMTCDuration", {0, 133, 176, 15}, "Duration"},
          {&gWQU.txtMTCDuration, "txtMTCDuration", {183, 130, 67, 21}, "",
           "Length of time (including pre-roll time) during which MTC will be sent. Optional if MTC will be linked "
           "to an Audio File sub-cue in this cue, or if MTC to be continuous or stopped by SFR."}};
}

std::vector<tyPanelCase> panelCases() {
  return {
      {"G", 1005, createfmEditQG, &gWQG, &bQGCreated, &gWQG.scaGoTo, &gWQG.cntSubDetailG,
       {{&gWQG.lblCueToGoTo, "lblCueToGoTo", {12, 29, 164, 15}, "Go To Cue"},
        {&gWQG.cboCueToGoTo, "cboCueToGoTo", {183, 25, 300, 21}}}},
      {"T", 1015, createfmEditQT, &gWQT, &bQTCreated, &gWQT.scaSetPos, &gWQT.cntSubDetailT,
       {{&gWQT.lblSetPosCue, "lblSetPosCue", {14, 29, 162, 15}, "Set Position of Cue"},
        {&gWQT.cboSetPosCue, "cboSetPosCue", {183, 25, 293, 21}},
        {&gWQT.lblSetPosTime, "lblSetPosTime", {14, 58, 162, 15}, "New Position"},
        {&gWQT.txtSetPosTime, "txtSetPosTime", {183, 54, 64, 21}, "",
         "Set the required new position in seconds, eg 2.5"}}},
      {"Q", 1012, createfmEditQQ, &gWQQ, &bQQCreated, &gWQQ.scaCallCue, &gWQQ.cntSubDetailQ,
       {{&gWQQ.lblCallCue, "lblCallCue", {12, 29, 164, 15}, "Call Cue"},
        {&gWQQ.cboCallCue, "cboCallCue", {183, 25, 300, 21}}}},
      {"J", 1007, createfmEditQJ, &gWQJ, &bQJCreated, &gWQJ.scaEnableDisable, &gWQJ.cntSubDetailJ,
       enableDisableCases()},
      {"R", 1013, createfmEditQR, &gWQR, &bQRCreated, &gWQR.scaRunProg, &gWQR.cntSubDetailR, runProgCases()},
      {"S", 1014, createfmEditQS, &gWQS, &bQSCreated, &gWQS.scaSFRCues, &gWQS.cntSubDetailS, sfrCases()},
      {"U", 1016, createfmEditQU, &gWQU, &bQUCreated, &gWQU.scaMTCCue, &gWQU.cntSubDetailU, timecodeCases()},
  };
}

class SubPanelLayout : public EditorWindowTest, public ::testing::WithParamInterface<tyPanelCase> {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    loadCommonText();
    buildFrame();
    createfmEditCue();
  }
  void TearDown() override {
    EditorWindowTest::TearDown();
    for (tySubPanelFrame& f : gaSubPanelFrame) f = tySubPanelFrame{};
  }
  // The gadgets the builder made: every number from its scroll area on.
  static std::vector<int> builtGadgets(int nSca) {
    std::vector<int> a;
    for (int n = nSca; n <= gnLastGadgetNo; n++)
      if (guiIsGadget(n)) a.push_back(n);
    return a;
  }
  // The inner size of a gadget's container: a scroll area's inner area.
  static tyRect containerArea(int nContainer) {
    const int w = guiGetGadgetAttribute(nContainer, GUI_ATTR_INNER_WIDTH);
    if (w > 0) return {0, 0, w, guiGetGadgetAttribute(nContainer, GUI_ATTR_INNER_HEIGHT)};
    return {0, 0, guiGadgetWidth(nContainer), guiGadgetHeight(nContainer)};
  }
  static bool overlap(const tyRect& a, const tyRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  // A frame is drawn round the gadgets beside it in its container.
  static bool frame(int n) { return props(n).sBaseName.rfind("fra", 0) == 0; }
  static bool ownDrawn(int n) {
    return props(n).nGType == JIX_GTYPE_OWN_CHECKBOX || props(n).nGType == JIX_GTYPE_OWN_OPTION;
  }
};

TEST_P(SubPanelLayout, EveryGadgetIsRegisteredWhereTheLayoutPutsIt) {
  const tyPanelCase& c = GetParam();
  c.build();
  EXPECT_EQ(*c.pBuilt, 1);
  EXPECT_EQ(gnCurrentEditorPanelNo, 0) << "the panel's number is current only while it builds";
  const tySubPanelFrame& f = *c.pFrame;
  EXPECT_EQ(*c.pSca, f.scaSubPanel);
  EXPECT_EQ(*c.pDetail, f.cntSubDetail);
  EXPECT_EQ(subPanelFrame(c.nPanelNo)->scaSubPanel, f.scaSubPanel) << "the editor's frame record is the panel's";
  EXPECT_TRUE(hidden(f.scaSubPanel)) << "built hidden";
  EXPECT_EQ(rectOf(f.cntSubDetail), (tyRect{0, 45, 641, 445}));
  for (const tyGadgetCase& g : c.gadgets) {
    SCOPED_TRACE(g.sName);
    const int n = *g.pField;
    ASSERT_TRUE(n >= 4096 && guiIsGadget(n));
    EXPECT_EQ(getGadgetName(n), g.sName);
    EXPECT_EQ(props(n).nEditorPanelNo, c.nPanelNo);
    tyRect r = rectOf(n), want = g.rect;
    if (want.x == kMeasured) r.x = kMeasured;
    if (want.w == kMeasured) r.w = kMeasured;
    // A caption wider than its base width in the test's font widens its
    // gadget: a right-aligned label to the left, keeping its right edge, an
    // own-drawn check box to the right.
    if (props(n).nGType == JIX_GTYPE_TEXT && want.w > 0) {
      const int nGrow = std::min(guiGadgetRequiredWidth(n), want.x + want.w) - want.w;
      if (nGrow > 0 && r.x + r.w == want.x + want.w) want = {want.x - nGrow, want.y, want.w + nGrow, want.h};
    }
    if (props(n).nGType == JIX_GTYPE_OWN_CHECKBOX) want.w = std::max(want.w, getOwnGadgetReqdWidth(n));
    EXPECT_EQ(r, want);
    EXPECT_FALSE(hidden(n));
    if (g.sCaption) {
      EXPECT_EQ(ownDrawn(n) ? getOwnText(n) : guiGetGadgetText(n), g.sCaption);
    }
    EXPECT_EQ(guiGetGadgetToolTip(n), g.sTip ? g.sTip : "");
  }
  for (int n : builtGadgets(f.scaSubPanel)) EXPECT_EQ(props(n).nEditorPanelNo, c.nPanelNo) << getGadgetName(n);
}

TEST_P(SubPanelLayout, NothingOverlapsOrIsClipped) {
  const tyPanelCase& c = GetParam();
  c.build();
  const std::vector<int> all = builtGadgets(c.pFrame->scaSubPanel);
  for (int n : all) {
    if (n == c.pFrame->scaSubPanel || n == c.pFrame->txtDummy || hidden(n)) continue;
    SCOPED_TRACE(getGadgetName(n));
    const tyRect r = rectOf(n), area = containerArea(props(n).nContainerGadgetNo);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= area.w && r.y + r.h <= area.h) << r << " in " << area;
    if (props(n).nGType == JIX_GTYPE_TEXT) {
      EXPECT_LE(GetTextWidth(guiGetGadgetText(n), props(n).nFontNo), r.w) << guiGetGadgetText(n);
      EXPECT_LE(guiFontPixelHeight(props(n).nFontNo), r.h) << guiGetGadgetText(n);
    }
    if (ownDrawn(n)) {
      EXPECT_LE(getOwnGadgetReqdWidth(n), r.w) << getOwnText(n);
    }
    for (int m : all) {
      if (m <= n || m == c.pFrame->txtDummy || hidden(m) || frame(n) || frame(m)) continue;
      if (props(m).nContainerGadgetNo != props(n).nContainerGadgetNo) continue;
      EXPECT_FALSE(overlap(r, rectOf(m))) << r << " and " << getGadgetName(m) << " " << rectOf(m);
    }
  }
}

TEST_P(SubPanelLayout, Picture) {
  const tyPanelCase& c = GetParam();
  c.build();
  const int nSca = c.pFrame->scaSubPanel;
  guiSetGadgetState(gWEC.splEditH, 0);  // the cue panel at its least, the sub-cue panel at its most
  guiResizeGadget(nSca, 0, 0, guiGadgetWidth(gWEC.cntSubPlaceHolder), guiGadgetHeight(gWEC.cntSubPlaceHolder));
  setVisible(nSca, 1);
  colorEditorComponent(c.nPanelNo);
  guiSetGadgetText(c.pFrame->lblSubCueType, std::string(" Sub-Cue Q1 <1> : ") + c.sType);
  savePicture(std::string("sub-panel-") + c.sType);
  EXPECT_FALSE(hidden(nSca));
  EXPECT_EQ(guiGadgetWidth(nSca), guiGadgetWidth(gWEC.cntSubPlaceHolder));
}

using SubPanelMeasured = SubPanelLayout;

// The start-time strip holds four parts of " 88 " with a ":" between each,
// inside its sunken edges; the frame-rate combo fits the frame-rate text of
// the most characters; the parts take two digits and nothing else.
TEST_F(SubPanelMeasured, TimecodeWidthsFollowTheirTexts) {
  createfmEditQU();
  const int nPart = GetTextWidth(" 88 ", 1), nSep = GetTextWidth(":", 1) + 1;
  EXPECT_EQ(guiGadgetWidth(gWQU.cntMTCStartTime), 4 * nPart + 3 * nSep + 4 * guiEdgeWidth());
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rectOf(gWQU.txtMTCStartPart[i]), (tyRect{1 + i * (nPart + nSep), 1, nPart, 20}));
    EXPECT_EQ(props(gWQU.txtMTCStartPart[i]).nContainerGadgetNo, gWQU.cntMTCStartTime);
    if (i < 3) {
      EXPECT_EQ(rectOf(gWQU.lblMTCStartSep[i]), (tyRect{right(gWQU.txtMTCStartPart[i]), 1, nSep, 20}));
    }
  }
  std::string sLongest;
  for (int nCode = 0; nCode <= 4; nCode++)
    if (decodeMTCFrameRateL(nCode).size() > sLongest.size()) sLongest = decodeMTCFrameRateL(nCode);
  ASSERT_FALSE(sLongest.empty());
  EXPECT_EQ(guiGadgetWidth(gWQU.cboMTCFrameRate),
            8 + GetTextWidth(sLongest, 1) + guiScrollBarWidth() + 2 * guiEdgeWidth());
  const int nPart0 = gWQU.txtMTCStartPart[0];
  guiInjectText(nPart0, "1a2");
  EXPECT_EQ(guiGetGadgetText(nPart0), "12");
  EXPECT_EQ(props(gWQU.txtMTCPreRoll).sValidChars, "0123456789.");
  EXPECT_EQ(props(gWQU.txtMTCDuration).sValidChars, "0123456789.:");
}

INSTANTIATE_TEST_SUITE_P(Types, SubPanelLayout, ::testing::ValuesIn(panelCases()),
                         [](const auto& info) { return std::string(info.param.sType); });

}  // namespace
