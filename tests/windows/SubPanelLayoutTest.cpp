// Each sub-cue panel built offscreen by its builder into the editor's right
// pane, below the cue properties: every gadget its layout names registered
// under its name in the panel's record, tagged with the panel's number, at
// its place and size with its caption and tip; nothing overlapping a sibling
// or reaching past its container, no caption wider than its gadget in the
// test's font; and a picture of the panel as the editor shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "EditorTestEnv.h"
#include "control/MTC.h"
#include "BoxLog.h"
#include "mainwin/SliderControl.h"
#include "startup/Defaults.h"
#include "ui/RichEdit.h"
#include <cmath>
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "windows/SubPanelVideo.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

// One gadget the layout names: its record field, registered name, place in
// its container, caption (nullptr: not a captioned kind) and tip (nullptr: none).
struct tyGadgetCase {
  // A pointer, because the case is written before the builder has run; the gadget's number is read
  // through it once the panel exists.
  const int* pField;
  std::string sName;
  tyRect rect;
  const char* sCaption = nullptr;
  const char* sTip = nullptr;
  bool bHidden = false;  // created hidden
  bool bSlider = false;  // the field holds a slider index; the place is its canvas's
};

// One panel for the parameterised tests: how to build it, the record it fills and the gadgets
// expected in it. The lists at the end name the exceptions to the overlap and clipping rules and
// stay empty for a panel that has none.
struct tyPanelCase {
  const char* sType;
  int nPanelNo;
  // Called by each test on a fresh editor, as SetUp stops short of building a sub-cue panel.
  void (*build)();
  // The panel's own record seen as its common frame part, so the tests can reach the scroll area,
  // detail container and heading without knowing the panel's type.
  const tySubPanelFrame* pFrame;
  const int* pBuilt;
  // The panel's own field for its scroll area, which has to agree with the one in the frame part;
  // the same holds for pDetail and the detail container.
  const int* pSca;
  const int* pDetail;
  std::vector<tyGadgetCase> gadgets;
  // Boxes the layout draws with one border over the other's, sharing that line.
  std::vector<std::pair<const int*, const int*>> sharedBorders = {};
  // Alternatives in one place, of which the editor shows one at a time.
  std::vector<std::pair<const int*, const int*>> samePlace = {};
  // The detail container's place in the scroll area.
  tyRect detail = {0, 45, 641, 445};
  // Gadgets that reach past their container, which clips them.
  std::vector<const int*> clipped = {};
};

// googletest prints a failing case through this operator, so the message shows the type letter
// instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const tyPanelCase& c) { return os << c.sType; }

// A width the builder measures from the font in use, checked by the panel's own test.
constexpr int kMeasured = -1;

// The fixed gadgets are listed first and the range rows are then added from their pitch. Places
// are relative to the direct container, so the rows count from the top of cntCues and the option
// buttons from the corner of their own cntAction.
std::vector<tyGadgetCase> enableDisableCases() {
  std::vector<tyGadgetCase> a = {
      {&gWQJ.lblListHdr, "lblListHdr", {28, 20, 220, 15}, "Cues to be Enabled/Disabled"},
      {&gWQJ.lblFirstCue, "lblFirstCue", {148, 40, 220, 15}, "First Cue in Range"},
      {&gWQJ.lblLastCue, "lblLastCue", {368 + 24, 40, 220, 15}, "Last Cue in Range (Optional)"},
      {&gWQJ.cntCues, "cntCues", {0, 58, 641, 150}}};
  // The case stores only a pointer to its caption, so the texts have to outlive this function.
  // String literals do, while a temporary built from the index would not.
  static const char* const kRangeNo[JIX_WQJ_RANGES] = {"1", "2", "3", "4", "5"};
  for (int i = 0; i < JIX_WQJ_RANGES; i++) {
    // Rows stand 30 apart: row 4 starts at 120 and its number label at 123. Five rows fill the 150
    // pixels of cntCues.
    const int r = 30 * i;
    // Builds the registered name of a row's gadget, for instance "cntAction[2]" for the third row.
    const auto at = [i](const char* sBase) { return std::string(sBase) + "[" + std::to_string(i) + "]"; };
    a.push_back({&gWQJ.lblRangeNo[i], at("lblRangeNo"), {8, r + 3, 8, 17}, kRangeNo[i]});
    a.push_back({&gWQJ.cntAction[i], at("cntAction"), {24, r, 120, 21}});
    // The y stays 0 in all rows, because the button lies in the row's own container, which is what
    // moves down.
    a.push_back({&gWQJ.optEnable[i], at("optEnable"), {0, 0, 60, 21}, "Enable"});
    a.push_back({&gWQJ.optDisable[i], at("optDisable"), {60, 0, 60, 21}, "Disable"});
    a.push_back({&gWQJ.cboFirstCue[i], at("cboFirstCue"), {144, r, 220, 21}});
    a.push_back({&gWQJ.cboDash[i], at("cboDash"), {364, r, 24, 21}, "-"});
    a.push_back({&gWQJ.cboLastCue[i], at("cboLastCue"), {388, r, 220, 21}});
  }
  return a;
}

std::vector<tyGadgetCase> runProgCases() {
  // The field and its browse button carry the same tip, so each text is written once and used for
  // both; the same goes for the folder tip.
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

// The rows of the action and cue combos are added after the fixed gadgets. The cue combo has a tip
// and the action combo none, and a missing tip is checked as an empty one.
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
  // Both combos of a row share its y within cntCues, 25 pixels per row, so the third row is at 50.
  for (int d = 0; d < JIX_WQS_ROWS; d++) {
    a.push_back({&gWQS.cboSFRAction[d], "cboSFRAction[" + std::to_string(d) + "]", {20, 25 * d, 300, 21}});
    a.push_back({&gWQS.cboSFRCue[d], "cboSFRCue[" + std::to_string(d) + "]", {321, 25 * d, 300, 21}, nullptr,
                 "Select a cue or sub-cue to stop / fade-out / release from loop"});
  }
  return a;
}

// Some gadgets share a place on purpose, such as the play and pause buttons at 144, or the
// captions for a new level and a level change at 152. One of each pair is listed as created
// hidden, which also keeps it out of the overlap check.
std::vector<tyGadgetCase> levelChangeCases() {
  std::vector<tyGadgetCase> a = {
      {&gWQL.lblCueToAdjust, "lblCueToAdjust", {11, 21, 162, 30}, "Cue (or Sub-Cue) whose level/pan is to be changed"},
      {&gWQL.cboLCCue, "cboLCCue", {181, 25, 293, 21}, nullptr, "Select a cue whose level is to be changed"},
      {&gWQL.lblAbsRel, "lblAbsRel", {7, 60, 166, 15}, "Absolute/Relative Level Change?"},
      {&gWQL.cboAbsRel, "cboAbsRel", {181, 56, 95, 21}},
      {&gWQL.chkLCSameLevel, "chkLCSameLevel", {181, 85, 450, 17},
       "Use the same 'Level' (absolute or relative) and 'Pan' for all devices in this Level Change"},
      {&gWQL.chkLCSameTime, "chkLCSameTime", {181, 102, 300, 17},
       "Use the same 'Duration' for all devices in this Level Change"},
      {&gWQL.lblLCInclude, "lblLCInclude", {61, 119, 50, 42}, "Include this device?"},
      {&gWQL.lblLCTrim, "lblLCTrim", {111, 119, 29, 42}, "\n\nTrim"},
      {&gWQL.lblReqdNewLevel, "lblReqdNewLevel", {152, 119, 113, 42}, "\nRequired New Level (colored marker)"},
      {&gWQL.lblDb, "lblDb", {272, 119, 35, 42}, "\n\ndB"},
      {&gWQL.lblReqdDBChange, "lblReqdDBChange", {152, 119, 102, 42}, "\nRequired Level Change (+/- dB)", nullptr,
       true},
      {&gWQL.lblReqdNewPan, "lblReqdNewPan", {318, 119, 105, 42}, "\nRequired New Pan (colored marker)"},
      {&gWQL.lblChangeTime, "lblChangeTime", {510, 119, 87, 42}, "Duration in seconds of level/ pan change"},
      {&gWQL.scaLCDevs, "scaLCDevs", {5, 165, 620, 88}},
      {&gWQL.cntLCInfoBelowDevs, "cntLCInfoBelowDevs", {0, 256, 641, 166}},
      {&gWQL.lblLCType, "lblLCType", {64, 4, 93, 15}, "Level Change Type"},
      {&gWQL.cboLCType, "cboLCType", {164, 0, 180, 21}, nullptr, "Shape of level change curve"},
      {&gWQL.cmdLCReset, "cmdLCReset", {374, 0, 135, 21}, "Reset Level and Pan",
       "Click this button to reset level and pan to the expected 'before change' values"},
      {&gWQL.lblLCComment, "lblLCComment", {61, 24, 515, 28}, ""},
      {&gWQL.cntTest, "cntTest", {49, 54, 539, 112}},
      {&gWQL.lblSoundCueControl, "lblSoundCueControl", {10, 7, 105, 15}, "Audio File Control:"},
      {&gWQL.btnLCRewind, "btnLCRewind", {120, 2, 24, 24}, nullptr, "Rewind"},
      {&gWQL.btnLCPlay, "btnLCPlay", {144, 2, 24, 24}, nullptr, "Play the Cue whose level/pan is to be changed"},
      {&gWQL.btnLCPause, "btnLCPause", {144, 2, 24, 24}, nullptr, "Pause", true},
      {&gWQL.btnLCStop, "btnLCStop", {168, 2, 24, 24}, nullptr, "Stop"},
      {&gWQL.lblLCTestStartAt, "lblLCTestStartAt", {244, 7, 142, 15}, "For this test, start playing at"},
      {&gWQL.txtLCStartAt, "txtLCStartAt", {390, 4, 50, 21}, "", "Seconds into cue to start for this test"},
      {&gWQL.lblLCTestSeconds, "lblLCTestSeconds", {444, 7, 40, 15}, "seconds"},
      {&gWQL.chkPlayAtReqdLvlAndPan, "chkPlayAtReqdLvlAndPan", {120, 26, 200, 17}, "Play at Required New Level and Pan"},
      {&gWQL.lblLCLCStatus, "lblLCLCStatus", {9, 45, 184, 15}, ""},
      {&gWQL.lblLCLCInfo, "lblLCLCInfo", {216, 45, 291, 15}, ""},
      {&gWQL.lnTestLine, "lnTestLine", {0, 65, 539, 1}},  // no wider than the strip it crosses
      {&gWQL.cmdTestLevelChange, "cmdTestLevelChange", {29, 70, 146, 23}, "Test Level/Pan Change",
       "Click this to test the effect of the level/pan change"},
      {&gWQL.sldLCProgress, "QL_Progress", {227, 71, 271, 20}, nullptr, nullptr, false, true},
      {&gWQL.lblLCStatus, "lblLCStatus", {9, 95, 184, 15}, ""}};
  // The numbers are literals for the same reason as the range numbers: the cases keep pointers to
  // them.
  static const char* const kDevNo[JIX_WQL_DEVS] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                   "9", "10", "11", "12", "13", "14", "15", "16"};
  for (int d = 0; d < JIX_WQL_DEVS; d++) {
    const auto at = [d](const char* sBase) { return std::string(sBase) + "[" + std::to_string(d) + "]"; };
    // Slider names count from 1 while the gadget names count from 0, so the first row has
    // "QL_Level_1" beside "txtLCTrim[0]".
    const std::string sNo = std::to_string(d + 1);
    // Places are relative to the scroll area's inner area. The last of the sixteen rows starts at
    // 330 and ends at 351, inside the inner height of 352 that 16 rows of 22 give.
    const int r = 22 * d;
    a.push_back({&gWQL.lblDevNo[d], at("lblDevNo"), {0, r + 3, 17, 15}, kDevNo[d]});
    a.push_back({&gWQL.lblDevice[d], at("lblDevice"), {25, r + 3, 50, 15}, "Device"});
    a.push_back({&gWQL.chkLCInclude[d], at("chkLCInclude"), {80, r + 3, 18, 17}, "",
                 "Include this device in the Level Change if this checkbox is ticked"});
    a.push_back({&gWQL.txtLCTrim[d], at("txtLCTrim"), {102, r, 30, 21}, ""});
    // For a slider the field holds an index into aSldVars, so the last flag is set and the place
    // given is that of its canvas.
    a.push_back({&gWQL.sldLCLevel[d], "QL_Level_" + sNo, {136, r, 129, 21}, nullptr, nullptr, false, true});
    a.push_back({&gWQL.txtLCDBLevel[d], at("txtLCDBLevel"), {265, r, 44, 21}, ""});
    a.push_back({&gWQL.sldLCPan[d], "QL_Pan_" + sNo, {313, r, 105, 21}, nullptr, nullptr, false, true});
    a.push_back({&gWQL.btnLCCenter[d], at("btnLCCenter"), {418, r, 46, 21}, "Center", "Center the pan position"});
    a.push_back({&gWQL.txtLCPan[d], at("txtLCPan"), {464, r, 52, 21}, ""});
    a.push_back({&gWQL.txtLCTime[d], at("txtLCTime"), {519, r, 65, 21}, "",
                 "Time over which level change is to take place.  Set to 0 for an instantaneous change."});
    // This field would end at 644, past the 620 pixels of its scroll area. It is created hidden,
    // so the clipping check leaves it out.
    a.push_back({&gWQL.txtLCDBActualLevel[d], at("txtLCDBActualLevel"), {584, r, 60, 21}, "", nullptr, true});
  }
  return a;
}

// Many widths here follow the captions in the font used, so they are marked as measured and
// LightingColumnsLineUp checks how they relate. The two fade boxes stand at 181 and 207 with a
// height of 27, which makes them share one line of pixels.
std::vector<tyGadgetCase> lightingCases() {
  std::vector<tyGadgetCase> a = {
      {&gWQK.lblLogicalDev, "lblLogicalDev", {40, 9, kMeasured, 17}, "Lighting Device"},
      {&gWQK.cboLogicalDev, "cboLogicalDev", {kMeasured, 6, 150, 21}},
      {&gWQK.cntLightingSideBar, "cntLightingSideBar", {3, 57, 30, 96}},
      {&gWQK.imgButtonTBS[0], "imgButtonTBS[0]", {3, 0, 24, 24}},
      {&gWQK.imgButtonTBS[1], "imgButtonTBS[1]", {3, 24, 24, 24}},
      {&gWQK.imgButtonTBS[2], "imgButtonTBS[2]", {3, 48, 24, 24}},
      {&gWQK.imgButtonTBS[3], "imgButtonTBS[3]", {3, 72, 24, 24}},
      {&gWQK.cntDMX, "cntDMX", {36, 40, 605, 250}},
      {&gWQK.lblDMXItems, "lblDMXItems", {24, 0, 232, 17}, "DMX Items"},
      {&gWQK.lblDMXValue, "lblDMXValue", {261, 0, 200, 17}, "DMX Value"},
      {&gWQK.scaDMXItems, "scaDMXItems", {4, 17, kMeasured, 152}},
      {&gWQK.cntDefFadeTime, "cntDefFadeTime", {19, 181, kMeasured, 27}},
      {&gWQK.lblDefFadeAction, "lblDefFadeAction", {8, 6, kMeasured, 17}, "Default fade time for the above items"},
      {&gWQK.cboDefFadeAction, "cboDefFadeAction", {kMeasured, 2, kMeasured, 21}, nullptr,
       "May be used to set a fade time for DMX channels in any item listed above that does not have a specific "
       "'fade' (or 'f') setting"},
      {&gWQK.txtFadeTime[0], "txtFadeTime[0]", {kMeasured, 2, 40, 21}, ""},
      {&gWQK.lblSeconds[0], "lblSeconds[0]", {kMeasured, 6, kMeasured, 17}, "seconds"},
      {&gWQK.cntFadeOutOthers, "cntFadeOutOthers", {19, 207, kMeasured, 27}},
      {&gWQK.lblFadeOutOthersAction, "lblFadeOutOthersAction", {8, 6, kMeasured, 17},
       "Fade out time for other active channels"},
      {&gWQK.cboFadeOutOthersAction, "cboFadeOutOthersAction", {kMeasured, 2, kMeasured, 21}, nullptr,
       "Causes any active DMX channels not listed in this Lighting cue to be faded to black"},
      {&gWQK.txtFadeTime[1], "txtFadeTime[1]", {kMeasured, 2, 40, 21}, ""},
      {&gWQK.lblSeconds[1], "lblSeconds[1]", {kMeasured, 6, kMeasured, 17}, "seconds"},
      {&gWQK.cntDMXValues, "cntDMXValues", {36, 298, 605, 25}},
      {&gWQK.lblDMXValues, "lblDMXValues", {0, 3, kMeasured, 17}, "DMX Values"},
      {&gWQK.txtDMXValues, "txtDMXValues", {kMeasured, 0, kMeasured, 20}, ""},
      {&gWQK.cntTest, "cntTest", {36, 331, 593, 42}},
      {&gWQK.cntTestBtns, "cntTestBtns", {0, 8, 593, 34}},  // no taller than the strip it lies in
      {&gWQK.chkLiveDMXTest, "chkLiveDMXTest", {kMeasured, 5, kMeasured, 17}, "Live DMX Test",
       "Immediately applies the 'end result' of this Lighting cue, applying the specified DMX values but ignoring "
       "fade times"},
      {&gWQK.btnReset, "btnReset", {kMeasured, 3, kMeasured, 21}, "Reset DMX Items"}};
  // Rows are 19 apart with no gap, so the 152-pixel scroll area shows eight of them.
  for (int i = 0; i < JIX_WQK_ITEMS; i++) {
    // The index is in brackets for the slider as well, and counts from 0, unlike the sliders of
    // the other panels that are numbered from 1.
    const std::string sIndex = "[" + std::to_string(i) + "]";
    a.push_back({&gWQK.cvsItemNo[i], "cvsItemNo" + sIndex, {0, 19 * i, 10, 19}});
    a.push_back({&gWQK.txtDMXItemStr[i], "txtDMXItemStr" + sIndex, {15, 19 * i, 240, 19}, "",
                 "Format: {channel list}@{value}[fade[{time}]], eg 1-6,9-12@50fade5. See Help for full details."});
    a.push_back({&gWQK.sldDMXValue[i], "QK_DMXValue" + sIndex, {261, 19 * i, 200, 19}, nullptr, nullptr, false, true});
  }
  return a;
}

// The panes for MIDI, RS232, network and HTTP are built in one place and created hidden, as are
// the alternatives nested inside the MIDI pane. The two message strips are the exception: both are
// created visible in the same place, and panelCases lists them as alternatives.
std::vector<tyGadgetCase> ctrlSendCases() {
  constexpr bool H = true;  // created hidden
  return {
      {&gWQM.cntCtrlSendSideBar, "cntCtrlSendSideBar", {3, 25, 30, 96}},
      {&gWQM.imgButtonTBS[3], "imgButtonTBS[3]", {3, 72, 24, 24}},
      {&gWQM.grdCtrlSends, "grdCtrlSends", {36, 0, 266, 184}},
      {&gWQM.lblLogicalDev, "lblLogicalDev", {305, 9, 110, 17}, "Control Send Device"},
      {&gWQM.cboLogicalDev, "cboLogicalDev", {420, 6, 150, 21}},
      {&gWQM.cntMidi, "cntMidi", {305, 35, 336, 176}, nullptr, nullptr, H},
      {&gWQM.lblMsgType, "lblMsgType", {0, 4, 110, 17}, "Message Type"},
      {&gWQM.cboMSMsgType, "cboMSMsgType", {115, 0, 180, 21}},
      {&gWQM.cntMidiStructured, "cntMidiStructured", {0, 21, 336, 155}, nullptr, nullptr, H},
      {&gWQM.lblChannel, "lblChannel", {0, 4, 110, 17}, "Channel"},
      {&gWQM.cboMSChannel, "cboMSChannel", {115, 0, 80, 21}},
      {&gWQM.lblParam1, "lblParam1", {0, 25, 110, 17}, "Program #"},
      {&gWQM.cboMSParam1, "cboMSParam1", {115, 21, 80, 21}},
      {&gWQM.lblParam2, "lblParam2", {0, 46, 110, 17}, "Velocity"},
      {&gWQM.cboMSParam2, "cboMSParam2", {115, 42, 80, 21}},
      {&gWQM.lblQNumber, "lblQNumber", {0, 67, 110, 17}, "Q Number"},
      {&gWQM.txtQNumber, "txtQNumber", {115, 63, 99, 21}, "", "MSC Q_Number (digits and decimal points, eg 235.3)"},
      {&gWQM.lblQList, "lblQList", {0, 88, 110, 17}, "Q List"},
      {&gWQM.txtQList, "txtQList", {115, 84, 99, 21}, "", "MSC Q_List (digits and decimal points, eg 235.3)"},
      {&gWQM.lblQPath, "lblQPath", {0, 109, 110, 17}, "Q Path"},
      {&gWQM.txtQPath, "txtQPath", {115, 105, 99, 21}, "", "MSC Q_Path (digits and decimal points, eg 235.3)"},
      {&gWQM.lblMSMacro, "lblMSMacro", {0, 67, 110, 17}, "Macro Number", nullptr, H},
      {&gWQM.cboMSMacro, "cboMSMacro", {115, 63, 99, 21}, nullptr, nullptr, H},
      {&gWQM.lblMSMsgTypeEmphasis, "lblMSMsgTypeEmphasis", {95, 100, 90, 21}, "", nullptr, H},
      {&gWQM.cntMidiFreeFormat, "cntMidiFreeFormat", {0, 21, 336, 155}, nullptr, nullptr, H},
      {&gWQM.lblMFEntryMode, "lblMFEntryMode", {0, 4, 110, 17}, "Entry Mode"},
      {&gWQM.txtMFEnteredString, "txtMFEnteredString", {115, 21, 218, 21}, ""},
      {&gWQM.cntMidiCapture, "cntMidiCapture", {0, 54, 333, 86}},
      {&gWQM.fraMidiCapture, "fraMidiCapture", {0, 0, 333, 86}, "(Optional) Set MIDI Message by MIDI Capture"},
      {&gWQM.lblMidiCapturePort, "lblMidiCapturePort", {4, 27, 106, 17}, "MIDI Capture Port"},
      {&gWQM.cboMidiCapturePort, "cboMidiCapturePort", {115, 23, 170, 21}},
      {&gWQM.lblMidiCaptureDone, "lblMidiCaptureDone", {4, 55, 106, 17}, ""},
      {&gWQM.cmdMidiCapture, "cmdMidiCapture", {115, 51, 170, 23}, "Capture Next MIDI Message"},
      {&gWQM.cntOSCOverMidi, "cntOSCOverMidi", {0, 21, 336, 155}, nullptr, nullptr, H},
      {&gWQM.txtOMEnteredString, "txtOMEnteredString", {115, 0, 218, 21}, ""},
      {&gWQM.cntMidiFile, "cntMidiFile", {0, 21, 336, 155}, nullptr, nullptr, H},
      {&gWQM.lblMidiFile, "lblMidiFile", {0, 12, 58, 15}, "MIDI File"},
      {&gWQM.txtMidiFile, "txtMidiFile", {63, 8, 232, 21}, "", "File path and name of a MIDI file"},
      {&gWQM.cmdBrowse, "cmdBrowse", {296, 9, 20, 20}, "...", "Click this button to search for a MIDI file"},
      {&gWQM.txtFileDuration, "txtFileDuration", {115, 36, 57, 21}, ""},
      {&gWQM.lblStartAt, "lblStartAt", {0, 61, 110, 15}, "Start At"},
      {&gWQM.txtStartAt, "txtStartAt", {115, 57, 57, 21}, "",
       "Start time within the file.  Leave blank to start at the beginning."},
      {&gWQM.txtEndAt, "txtEndAt", {115, 78, 57, 21}, "",
       "End time within the file.  Leave blank to play to the end of the file."},
      {&gWQM.lblCueDuration, "lblCueDuration", {0, 103, 110, 15}, "Play length"},
      {&gWQM.txtCueDuration, "txtCueDuration", {115, 99, 57, 21}, ""},
      {&gWQM.cntRS232, "cntRS232", {305, 35, 336, 176}, nullptr, nullptr, H},
      {&gWQM.lblRSEntryMode, "lblRSEntryMode", {8, 4, 81, 17}, "Entry Mode"},
      {&gWQM.cboRSEntryMode, "cboRSEntryMode", {95, 0, 99, 21}},
      {&gWQM.chkRSAddCR, "chkRSAddCR", {95, 26, 229, 17}, "Add CR (0DH) to end of message?"},
      {&gWQM.chkRSAddLF, "chkRSAddLF", {95, 44, 229, 17}, "Add LF (0AH) to end of message?"},
      {&gWQM.lblRSEnteredString, "lblRSEnteredString", {8, 74, 81, 17}, "RS232 Message"},
      {&gWQM.txtRSEnteredString, "txtRSEnteredString", {95, 70, 218, 21}, ""},
      {&gWQM.cntNetwork, "cntNetwork", {305, 35, 336, 176}, nullptr, nullptr, H},
      {&gWQM.lblCtrlRemoteDev, "lblCtrlRemoteDev", {0, 4, 110, 17}, "Remote Device"},
      {&gWQM.cboCtrlRemoteDev, "cboCtrlRemoteDev", {115, 0, 120, 21}},
      {&gWQM.cntOSC, "cntOSC", {0, 23, 336, 153}, nullptr, nullptr, H},
      {&gWQM.lblOSCCmdType, "lblOSCCmdType", {0, 4, 110, 17}, "OSC Command Type"},
      {&gWQM.cboOSCItemSelect, "cboOSCItemSelect", {115, 23, 99, 21}},
      {&gWQM.txtOSCItemString, "txtOSCItemString", {219, 23, 70, 21}, ""},
      {&gWQM.lblOSCParam1, "lblOSCParam1", {0, 50, 110, 30}, "", nullptr, H},
      {&gWQM.cboOSCParam1, "cboOSCParam1", {115, 46, 99, 21}, nullptr, nullptr, H},
      {&gWQM.lblOSCEnteredString, "lblOSCEnteredString", {0, 27, 110, 17}, "OSC Message", nullptr, H},
      {&gWQM.txtOSCEnteredString, "txtOSCEnteredString", {115, 23, 218, 21}, "", nullptr, H},
      {&gWQM.cntOther, "cntOther", {0, 23, 336, 153}},
      {&gWQM.lblNWEntryMode, "lblNWEntryMode", {0, 4, 110, 17}, "Entry Mode"},
      {&gWQM.cboNWEntryMode, "cboNWEntryMode", {115, 0, 99, 21}},
      // The check boxes end at their pane's edge.
      {&gWQM.chkNWAddCR, "chkNWAddCR", {115, 26, 221, 17}, "Add CR (0DH) to end of message?"},
      {&gWQM.chkNWAddLF, "chkNWAddLF", {115, 44, 221, 17}, "Add LF (0AH) to end of message?"},
      {&gWQM.lblNWEnteredString, "lblNWEnteredString", {0, 74, 110, 30}, "Network Message"},
      {&gWQM.txtNWEnteredString, "txtNWEnteredString", {115, 70, 218, 21}, ""},
      {&gWQM.cntHTTP1, "cntHTTP1", {305, 35, 336, 176}, nullptr, nullptr, H},
      // The strips hold their whole field.
      {&gWQM.cntMidiMsg, "cntMidiMsg", {140, 211, 478, 25}},
      {&gWQM.lblMidiMsg, "lblMidiMsg", {0, 3, 92, 22}, "Message (Hex)"},
      {&gWQM.txtMidiMsg, "txtMidiMsg", {97, 0, 381, 20}, ""},
      {&gWQM.cntOSCMsg, "cntOSCMsg", {140, 211, 478, 25}},
      {&gWQM.lblOSCMsg, "lblOSCMsg", {0, 3, 92, 22}, "OSC Message"},
      {&gWQM.txtOSCMsg, "txtOSCMsg", {97, 0, 381, 20}, ""},
      {&gWQM.cntHTTP2, "cntHTTP2", {10, 200, 600, 45}, nullptr, nullptr, H},
      {&gWQM.lblHTEnteredString, "lblHTEnteredString", {0, 3, kMeasured, 17}, "HTTP Message"},
      {&gWQM.txtHTEnteredString, "txtHTEnteredString", {kMeasured, 0, kMeasured, 20}, ""},
      {&gWQM.lblHTTPMsg, "lblHTTPMsg", {0, 27, kMeasured, 17}, "Full HTTP Message"},
      {&gWQM.txtHTTPMsg, "txtHTTPMsg", {kMeasured, 24, kMeasured, 20}, ""},
      {&gWQM.cntTest, "cntTest", {14, 269, 604, 102}},
      {&gWQM.cntTestBtns, "cntTestBtns", {0, 13, 604, 62}},
      {&gWQM.cmdTestCtrlSend[0], "cmdTestCtrlSend[0]", {43, 0, 250, 23}, "Test Control Send (selected message only)"},
      {&gWQM.cmdTestCtrlSend[1], "cmdTestCtrlSend[1]", {310, 0, 250, 23}, "Test Control Send (all messages)"},
      {&gWQM.lblEditMidiInfo, "lblEditMidiInfo", {24, 28, 553, 34}, ""},
      {&gWQM.cntTestMidiFile, "cntTestMidiFile", {0, 75, 604, 24}, nullptr, nullptr, H},
      {&gWQM.lblTestMidiFile, "lblTestMidiFile", {4, 4, 70, 15}, "MIDI file"},
      {&gWQM.btnEditRewind, "btnEditRewind", {82, 0, 24, 24}, nullptr, "Rewind"},
      {&gWQM.btnEditPlay, "btnEditPlay", {106, 0, 24, 24}, nullptr, "Play"},
      {&gWQM.btnEditPause, "btnEditPause", {106, 0, 24, 24}, nullptr, "Pause", H},
      {&gWQM.btnEditStop, "btnEditStop", {130, 0, 24, 24}, nullptr, "Stop"},
      {&gWQM.lblInfo, "lblInfo", {154, 4, 80, 18}, ""},
      {&gWQM.sldProgress, "QM_Progress", {234, 2, 366, 21}, nullptr, nullptr, false, true}};
}

// The rows for the audio devices are added at the end. File rows are not listed, because the panel
// starts without them and they have tests of their own.
std::vector<tyGadgetCase> playlistCases() {
  constexpr bool H = true;
  std::vector<tyGadgetCase> a = {
      {&gWQP.chkPLRepeat, "chkPLRepeat", {kMeasured, 0, kMeasured, 17}, "Repeat",
       "If checked then the Playlist will repeat when it reaches the end"},
      {&gWQP.chkPLRandom, "chkPLRandom", {kMeasured, 0, kMeasured, 17}, "Random Play",
       "If checked then the Playlist files will be played in random order"},
      {&gWQP.lblNo, "lblNo", {40, 22, 30, 15}, "No."},
      {&gWQP.lblFile, "lblFile", {70, 22, 76, 15}, "Audio File"},
      {&gWQP.chkShowFileFolders, "chkShowFileFolders", {146, 20, 120, 17}, "Show File Folders"},
      {&gWQP.lblLength, "lblLength", {366, 22, 68, 15}, "File Length"},
      {&gWQP.lblStartAt, "lblStartAt", {434, 22, 54, 15}, "Start At"},
      {&gWQP.lblEndAt, "lblEndAt", {488, 22, 54, 15}, "End At"},
      {&gWQP.lblPlayLength, "lblPlayLength", {542, 22, 68, 15}, "Play Length"},
      {&gWQP.cntPlaylistSideBar, "cntPlaylistSideBar", {3, 35, 30, 121}},
      {&gWQP.imgButtonTBS[0], "imgButtonTBS[0]", {3, 0, 24, 24}},
      {&gWQP.imgButtonTBS[1], "imgButtonTBS[1]", {3, 24, 24, 24}},
      {&gWQP.imgButtonTBS[2], "imgButtonTBS[2]", {3, 48, 24, 24}},
      {&gWQP.imgButtonTBS[3], "imgButtonTBS[3]", {3, 72, 24, 24}},
      {&gWQP.cmdRename, "cmdRename", {0, 98, 30, 23}, "Ren"},
      {&gWQP.scaFiles, "scaFiles", {36, 37, 589, 147}},
      {&gWQP.lnDropMarker, "lnDropMarker", {36, 37, kMeasured, 2}, nullptr, nullptr, H},
      {&gWQP.cntInfoBelowFiles, "cntInfoBelowFiles", {0, 187, 641, 233}},
      {&gWQP.lblPLTitle, "lblPLTitle", {10, 0, 61, 15}, "File Title"},
      {&gWQP.txtPLTitle, "txtPLTitle", {9, 16, 254, 21}, ""},
      {&gWQP.lblRelLevel, "lblRelLevel", {277, 0, 140, 15}, "Relative Level"},
      {&gWQP.sldRelLevel, "QP_Percent", {277, 16, 140, 21}, nullptr, nullptr, false, true},
      {&gWQP.lblTransType, "lblTransType", {434, 0, kMeasured, 15}, "Transition to Next File"},
      {&gWQP.cboTransType, "cboTransType", {435, 16, 104, 21}, nullptr,
       "The type of transition from between this file and the next file in the playlist"},
      {&gWQP.lblTransTime, "lblTransTime", {kMeasured, 0, kMeasured, 15}, "Transition Time"},
      {&gWQP.txtTransTime, "txtTransTime", {548, 16, 64, 21}, "", "The time of the transition (if not 'None')"},
      {&gWQP.cmdApplyToAll, "cmdApplyToAll", {435, 40, 178, kMeasured}, "Apply This Transition to All Files",
       "Apply this Transition Type and Time to all files in this playlist"},
      {&gWQP.lnPlayList[0], "lnPlayList[0]", {4, 44, 426, 1}},
      {&gWQP.lnPlayList[1], "lnPlayList[1]", {4, 72, 426, 1}},
      {&gWQP.lnPlayList[2], "lnPlayList[2]", {4, 44, 1, 28}},
      {&gWQP.lnPlayList[3], "lnPlayList[3]", {299, 44, 1, 28}},
      {&gWQP.lnPlayList[4], "lnPlayList[4]", {430, 44, 1, 28}},
      {&gWQP.lblPLFadeInTime, "lblPLFadeInTime", {kMeasured, 52, kMeasured, 15}, "Playlist Fade In Time"},
      {&gWQP.txtPLFadeInTime, "txtPLFadeInTime", {kMeasured, 48, 41, 21}, "",
       "Enter the number of seconds for fading in the Playlist"},
      {&gWQP.lblPLFadeOutTime, "lblPLFadeOutTime", {kMeasured, 52, kMeasured, 15}, "Fade Out Time"},
      {&gWQP.txtPLFadeOutTime, "txtPLFadeOutTime", {kMeasured, 48, 41, 21}, "",
       "Enter the number of seconds for fading out the Playlist"},
      {&gWQP.lblPLTotalTime, "lblPLTotalTime", {301, 52, 58, 15}, "Total Time"},
      {&gWQP.txtPLTotalTime, "txtPLTotalTime", {362, 48, 65, 21}, ""},
      {&gWQP.lblPLSoundDevices, "lblPLSoundDevices", {9, 75, 120, 15}, "Audio Devices"},
      {&gWQP.lblPLTracks, "lblPLTracks", {159, 75, 43, 15}, "Tracks"},
      {&gWQP.lblSubTrim, "lblSubTrim", {204, 75, 43, 15}, "Trim"},
      {&gWQP.lblPLMasterLevels, "lblPLMasterLevels", {249, 75, 129, 15}, "Playlist Levels"},
      {&gWQP.lblMastDb, "lblMastDb", {378, 75, 35, 15}, "dB"},
      {&gWQP.lblSubPan, "lblSubPan", {433, 75, 87, 15}, "Pan"},
      {&gWQP.scaDevs, "scaDevs", {5, 91, 620, 87}},
      {&gWQP.cntTest, "cntTest", {6, 183, 624, 50}},
      {&gWQP.lblPLTest, "lblPLTest", {2, 5, 32, 15}, "Test"},
      {&gWQP.cboPLTestMode, "cboPLTestMode", {kMeasured, 2, 170, 21}},
      {&gWQP.btnPLRewind, "btnPLRewind", {kMeasured, 1, 24, 24}, nullptr, "Rewind"},
      {&gWQP.btnPLPlay, "btnPLPlay", {kMeasured, 1, 24, 24}, nullptr, "Play"},
      {&gWQP.btnPLPause, "btnPLPause", {kMeasured, 1, 24, 24}, nullptr, "Pause", H},
      {&gWQP.btnPLFadeOut, "btnPLFadeOut", {kMeasured, 1, 24, 24}, nullptr, "Fade Out and Stop"},
      {&gWQP.btnPLStop, "btnPLStop", {kMeasured, 1, 24, 24}, nullptr, "Stop"},
      {&gWQP.btnPLShuffle, "btnPLShuffle", {kMeasured, 1, 24, 24}, nullptr,
       "Shuffle the order in which tracks are played"},
      {&gWQP.lblPlayOrder, "lblPlayOrder", {kMeasured, 0, 281, 26}, "Play order"},
      {&gWQP.lblPLInfo, "lblPLInfo", {5, 28, 81, 18}, ""},
      {&gWQP.lblPLTestFile, "lblPLTestFile", {90, 28, 39, 18}, "File:"},
      {&gWQP.sldFileProg, "QP_FileProg", {133, 26, 220, 18}, nullptr, nullptr, false, true},
      {&gWQP.lblPLThisTest, "lblPLThisTest", {354, 28, 34, 18}, "Test:"},
      {&gWQP.sldTestProg, "QP_TestProg", {392, 26, 220, 18}, nullptr, nullptr, false, true}};
  static const char* const kDevNo[JIX_WQP_DEVS] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                   "9", "10", "11", "12", "13", "14", "15", "16"};
  // One pass adds the nine gadgets of a device row, all placed within scaDevs.
  for (int d = 0; d < JIX_WQP_DEVS; d++) {
    const auto at = [d](const char* sBase) { return std::string(sBase) + "[" + std::to_string(d) + "]"; };
    // The same pitch of 22 as the level change rows. The number label sits 4 pixels into its row,
    // so the last one is at 334.
    const int r = 22 * d;
    a.push_back({&gWQP.lblPLDevNo[d], at("lblPLDevNo"), {0, r + 4, 16, 15}, kDevNo[d]});
    a.push_back({&gWQP.cboPLLogicalDev[d], at("cboPLLogicalDev"), {21, r, 127, 21}, nullptr,
                 "Identifies a sound device to be used for this cue"});
    a.push_back({&gWQP.cboPLTracks[d], at("cboPLTracks"), {152, r, 43, 21}});
    a.push_back({&gWQP.cboSubTrim[d], at("cboSubTrim"), {197, r, 46, 21}});
    // The sliders are named from 1, the combos and fields of the same row from 0.
    a.push_back({&gWQP.sldLevel[d], "QP_Level_" + std::to_string(d + 1), {245, r, 126, 21}, nullptr, nullptr, false,
                 true});
    a.push_back({&gWQP.txtSubDBLevel[d], at("txtSubDBLevel"), {371, r, 35, 21}, ""});
    a.push_back({&gWQP.sldPan[d], "QP_Pan_" + std::to_string(d + 1), {417, r, 105, 21}, nullptr, nullptr, false, true});
    a.push_back({&gWQP.btnPLCenter[d], at("btnPLCenter"), {522, r, 47, 21}, "Center", "Center the pan position"});
    a.push_back({&gWQP.txtSubPan[d], at("txtSubPan"), {570, r, 33, 21}, ""});
  }
  return a;
}

// The bars take their height from the font and the platform, so the editor's top and height are
// marked as measured. MemoEditorFillsItsBoxAndPreviewKeepsItsWidth checks that the three fill the
// 315 pixels of the box.
std::vector<tyGadgetCase> memoCases() {
  return {{&gWQE.cntRichEdit, "cntRichEdit", {40, 4, 561, 315}},
          {&gWQE.tbMemo, "tbMemo", {0, 0, 561, kMeasured}},
          {&gWQE.sbMemo, "sbMemo", {0, kMeasured, 561, kMeasured}},
          {&gWQE.rchMemo, "rchMemo", {0, kMeasured, 561, kMeasured}},
          {&gWQE.cntMemoControls, "cntMemoControls", {20, 327, 601, 50}},
          {&gWQE.lblDisplayTime, "lblDisplayTime", {0, 3, kMeasured, 15}, "Display Time"},
          {&gWQE.lblMemoScreen, "lblMemoScreen", {0, 30, kMeasured, 15}, "Target Display"},
          {&gWQE.txtDisplayTime, "txtDisplayTime", {kMeasured, 0, 64, 21}, "",
           "Length of time you want this memo to be displayed"},
          {&gWQE.chkContinuous, "chkContinuous", {kMeasured, 1, 92, 17}, "Continuous",
           "If checked then the memo will remain displayed until the sub-cue is stopped"},
          {&gWQE.lblAspectRatio, "lblAspectRatio", {kMeasured, 3, kMeasured, 15}, "Aspect Ratio"},
          {&gWQE.cboAspectRatio, "cboAspectRatio", {kMeasured, 0, 60, 21}},
          {&gWQE.cboMemoScreen, "cboMemoScreen", {kMeasured, 27, kMeasured, 21}},
          {&gWQE.chkResizeFont, "chkResizeFont", {kMeasured, 28, kMeasured, 17}, "Auto-resize fonts on target display"},
          {&gWQE.cmdPreview, "cmdPreview", {kMeasured, 13, kMeasured, 23}, "Preview",
           "Preview the memo, and optionally set the display size if the target display is a pop-up window"}};
}

// Two sets of rows follow the fixed gadgets, one for the inputs and one for the audio devices.
// They repeat the same x and y values because each set counts from the corner of its own scroll
// area.
std::vector<tyGadgetCase> liveInputCases() {
  std::vector<tyGadgetCase> a = {
      {&gWQI.cntInputDevs, "cntInputDevs", {0, 0, 640, 236}},
      {&gWQI.lblInputDevice, "lblInputDevice", {10, 6, 146, 15}, "Live Inputs"},
      {&gWQI.lblOn, "lblOn", {168, 7, 30, 15}, "On"},
      {&gWQI.lblOff, "lblOff", {198, 7, 30, 15}, "Off"},
      {&gWQI.lblInputLevel, "lblInputLevel", {240, 7, 129, 15}, "Level"},
      {&gWQI.lblInputDb, "lblInputDb", {370, 7, 52, 15}, "dB"},
      {&gWQI.scaInputDevs, "scaInputDevs", {5, 22, 621, 176}},
      {&gWQI.lblInGrp, "lblInGrp", {4, 209, 220, 15}, "Add Live Inputs from this Input Group:"},
      {&gWQI.cboInGrp, "cboInGrp", {228, 206, 100, 21}},
      {&gWQI.cntAudioControls, "cntAudioControls", {0, 236, 640, 140}},
      {&gWQI.lblFadeInTime, "lblFadeInTime", {80, 7, 120, 15}, "Fade In Time"},
      {&gWQI.txtFadeInTime, "txtFadeInTime", {207, 4, 56, 21}, "",
       "Time to fade in cue.  Leave blank if fade in is not required."},
      {&gWQI.btnFadeInTime, "btnFadeInTime", {263, 4, 14, 21}, "\u00BB"},
      {&gWQI.lblFadeOutTime, "lblFadeOutTime", {279, 7, 120, 15}, "Fade Out Time"},
      {&gWQI.txtFadeOutTime, "txtFadeOutTime", {406, 4, 56, 21}, "",
       "Time to fade out cue.  Leave blank if fade out is not required."},
      {&gWQI.btnFadeOutTime, "btnFadeOutTime", {462, 4, 14, 21}, "\u00BB"},
      {&gWQI.lblSoundDevice, "lblSoundDevice", {10, 29, 142, 15}, "Audio Devices"},
      {&gWQI.lblLevel, "lblLevel", {156, 30, 129, 15}, "Level"},
      {&gWQI.lblDb, "lblDb", {286, 30, 52, 15}, "dB"},
      {&gWQI.lblPan, "lblPan", {345, 30, 105, 15}, "Pan"},
      {&gWQI.scaAudioDevs, "scaAudioDevs", {5, 45, 621, 87}},
      {&gWQI.cntTest, "cntTest", {10, 380, 616, 40}},
      {&gWQI.lblTestCue, "lblTestCue", {4, 5, 26, 15}, "Test"},
      {&gWQI.btnEditPlay, "btnEditPlay", {61, 1, 24, 24}, nullptr, "Play"},
      {&gWQI.btnEditPause, "btnEditPause", {61, 1, 24, 24}, nullptr, "Pause", true},
      {&gWQI.btnEditFadeOut, "btnEditFadeOut", {85, 1, 24, 24}, nullptr, "Fade Out and Stop"},
      {&gWQI.btnEditStop, "btnEditStop", {109, 1, 24, 24}, nullptr, "Stop"},
      {&gWQI.lblInfo, "lblInfo", {157, 5, 200, 18}, ""}};
  static const char* const kRowNo[JIX_WQI_ROWS] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                   "9", "10", "11", "12", "13", "14", "15", "16"};
  // Both sets have the same number of rows, so one loop adds an input row and a device row per
  // pass.
  for (int i = 0; i < JIX_WQI_ROWS; i++) {
    const auto at = [i](const char* sBase) { return std::string(sBase) + "[" + std::to_string(i) + "]"; };
    // Used for the slider names, which count from 1; at() gives the names that count from 0.
    const std::string sNo = std::to_string(i + 1);
    const int r = 22 * i;
    a.push_back({&gWQI.lblInputDevNo[i], at("lblInputDevNo"), {0, r + 4, 17, 15}, kRowNo[i]});
    a.push_back({&gWQI.cboInputLogicalDev[i], at("cboInputLogicalDev"), {25, r, 127, 21}, nullptr,
                 "Identifies a live input to be used for this cue"});
    a.push_back({&gWQI.cntOnOff[i], at("cntOnOff"), {163, r, 60, 17}});
    // The two option buttons have an empty caption, as the headings "On" and "Off" above the rows
    // label them. Their places are relative to cntOnOff.
    a.push_back({&gWQI.optOn[i], at("optOn"), {0, 0, 17, 17}, ""});
    a.push_back({&gWQI.optOff[i], at("optOff"), {30, 0, 17, 17}, ""});
    a.push_back({&gWQI.sldInputLevel[i], "QI_Input_Level_" + sNo, {231, r, 129, 21}, nullptr, nullptr, false, true});
    a.push_back({&gWQI.txtInputDBLevel[i], at("txtInputDBLevel"), {361, r, 52, 21}, ""});
    a.push_back({&gWQI.lblDevNo[i], at("lblDevNo"), {0, r + 4, 17, 15}, kRowNo[i]});
    a.push_back({&gWQI.cboLogicalDev[i], at("cboLogicalDev"), {25, r, 127, 21}, nullptr,
                 "Identifies a sound device to be used for this cue"});
    a.push_back({&gWQI.sldLevel[i], "QI_Level_" + sNo, {156, r, 129, 21}, nullptr, nullptr, false, true});
    a.push_back({&gWQI.txtDBLevel[i], at("txtDBLevel"), {286, r, 52, 21}, ""});
    a.push_back({&gWQI.sldPan[i], "QI_Pan_" + sNo, {345, r, 105, 21}, nullptr, nullptr, false, true});
    a.push_back({&gWQI.btnCenter[i], at("btnCenter"), {452, r, 46, 21}, "Center", "Center the pan position"});
    a.push_back({&gWQI.txtPan[i], at("txtPan"), {499, r, 52, 21}, ""});
  }
  return a;
}

// Only the first and last part of the start time and one separator are listed. The places of the
// others depend on text widths and are checked one by one in TimecodeWidthsFollowTheirTexts.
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

// The video and picture fields are two alternatives in one place, both created hidden until a file
// decides which applies. Gadgets inside them are listed as not hidden, because the flag compared
// is the gadget's own and not its container's.
std::vector<tyGadgetCase> slideShowCases() {
  std::vector<tyGadgetCase> a = {
      {&gWQA.lblFadeInTime, "lblFadeInTime", {0, 5, kMeasured, 15}, "Sub-Cue Fade In Time"},
      {&gWQA.txtFadeInTime, "txtFadeInTime", {kMeasured, 2, 40, 21}, "",
       "Time to fade in sub-cue.  Leave blank if initial fade in not required."},
      {&gWQA.lblFadeOutTime, "lblFadeOutTime", {kMeasured, 5, kMeasured, 15}, "Fade Out Time"},
      {&gWQA.txtFadeOutTime, "txtFadeOutTime", {kMeasured, 2, 40, 21}, "",
       "Time to fade out sub-cue.  Leave blank if final fade out not required."},
      {&gWQA.lblTotalTime, "lblTotalTime", {kMeasured, 5, kMeasured, 15}, "Total Play Length"},
      {&gWQA.txtTotalTime, "txtTotalTime", {kMeasured, 2, 64, 21}, ""},
      {&gWQA.chkPLRepeat, "chkPLRepeat", {kMeasured, 4, kMeasured, 17}, "Repeat",
       "If checked then the sub-cue will repeat when it reaches the end"},
      {&gWQA.chkPauseAtEnd, "chkPauseAtEnd", {kMeasured, 4, kMeasured, 17}, "Pause At End"},
      {&gWQA.cntAudio, "cntAudio", {4, 25, 637, 36}},
      {&gWQA.lblOutputScreen, "lblOutputScreen", {3, 0, 39, 15}, "Screen"},
      {&gWQA.cboOutputScreen, "cboOutputScreen", {2, 15, 40, 21}, nullptr,
       "If the selected screen is not available then display falls back to the last available screen"},
      {&gWQA.lblSoundDevice, "lblSoundDevice", {49, 0, 120, 15}, "Audio Device"},
      {&gWQA.cboVidAudLogicalDev, "cboVidAudLogicalDev", {48, 15, 127, 21}, nullptr,
       "Identifies a sound device to be used for this cue"},
      {&gWQA.lblSubTrim, "lblSubTrim", {171, 0, 39, 15}, "Trim"},
      {&gWQA.cboSubTrim, "cboSubTrim", {177, 15, 46, 21}},
      {&gWQA.lblSubLevel, "lblSubLevel", {223, 0, 125, 15}, "Audio Level"},
      {&gWQA.sldLevel, "QA_Level_1", {225, 15, 126, 21}, nullptr, nullptr, false, true},
      {&gWQA.lblSubDb, "lblSubDb", {348, 0, 35, 15}, "dB"},
      {&gWQA.txtSubDBLevel, "txtSubDBLevel", {351, 15, 52, 21}, ""},
      {&gWQA.lblSubPan, "lblSubPan", {454, 0, 26, 15}, "Pan"},
      {&gWQA.sldPan, "QA_Pan_1", {415, 15, 105, 21}, nullptr, nullptr, false, true},
      {&gWQA.btnSubCenter, "btnSubCenter", {522, 15, 46, 21}, "Center", "Center the pan position"},
      {&gWQA.txtSubPan, "txtSubPan", {573, 15, 52, 21}, ""},
      {&gWQA.cntSelectedItem, "cntSelectedItem", {1, 65, 639, 269}},
      {&gWQA.lblSelectedItem, "lblSelectedItem", {0, 0, 639, 17}, ""},
      {&gWQA.cntPreview, "cntPreview", {2, 20, 304, 171}},
      {&gWQA.cvsPreview, "cvsPreview", {0, 0, 304, 171}},
      {&gWQA.cvsVideo, "cvsVideo", {0, 0, 304, 171}, nullptr, nullptr, true},
      {&gWQA.cntYPosAndSize, "cntYPosAndSize", {307, 20, 39, 171}},
      {&gWQA.lblYPos, "lblYPos", {0, 0, 23, 15}, "yPos"},
      {&gWQA.sldYPos, "QA_yPos", {4, 15, 19, 70}, nullptr, nullptr, false, true},
      {&gWQA.lblSize, "lblSize", {0, 86, 30, 15}, "Size"},
      {&gWQA.sldSize, "QA_Size", {4, 101, 19, 70}, nullptr, nullptr, false, true},
      {&gWQA.cntXPosAndAspect, "cntXPosAndAspect", {3, 192, 260, 42}},
      {&gWQA.lblXPos, "lblXPos", {0, 3, 40, 15}, "xPos"},
      {&gWQA.sldXPos, "QA_xPos", {44, 0, 104, 19}, nullptr, nullptr, false, true},
      {&gWQA.lblAspectRatioType, "lblAspectRatioType", {0, 25, 40, 15}, "Aspect"},
      {&gWQA.cboAspectRatioType, "cboAspectRatioType", {44, 21, 104, 21}},
      {&gWQA.sldAspect, "QA_Aspect", {152, 21, 104, 19}, nullptr, nullptr, false, true},
      {&gWQA.mbgOther, "mbgOther", {271, 201, 60, 23}},
      {&gWQA.sldFileProg, "QA_FileProg", {2, 239, 328, 19}, nullptr, nullptr, false, true},
      {&gWQA.cntRHS, "cntRHS", {346, 21, 293, 224}},
      {&gWQA.lnSelectedItem[0], "lnSelectedItem[0]", {0, 0, 292, 1}},
      {&gWQA.lnSelectedItem[1], "lnSelectedItem[1]", {0, 223, 292, 1}},
      {&gWQA.lnSelectedItem[2], "lnSelectedItem[2]", {0, 0, 1, 223}},
      {&gWQA.lnSelectedItem[3], "lnSelectedItem[3]", {292, 0, 1, 223}},
      {&gWQA.cntHighlightFileName, "cntHighlightFileName", {2, 1, 289, 44}},
      {&gWQA.lnHighlight, "lnHighlight", {0, 43, 289, 1}},
      {&gWQA.lblFileName, "lblFileName", {6, 2, 134, 15}, "Video/Image File"},
      {&gWQA.chkShowFileFolders, "chkShowFileFolders", {140, 2, 120, 17}, "Show File Folders"},
      {&gWQA.txtFileName, "txtFileName", {6, 19, 259, 21}, ""},
      {&gWQA.cmdBrowse, "cmdBrowse", {266, 20, 20, 20}, "...", "Click this button to search for a video/image file"},
      {&gWQA.lblFileType, "lblFileType", {10, 48, 70, 15}, "File Type"},
      {&gWQA.txtFileType, "txtFileType", {87, 48, 177, 21}, ""},
      {&gWQA.cntVideoFields, "cntVideoFields", {1, 69, 291, 108}, nullptr, nullptr, true},
      {&gWQA.lblFileLength, "lblFileLength", {10, 4, 70, 15}, "File Length"},
      {&gWQA.txtFileLength, "txtFileLength", {87, 0, 64, 21}, "", "Playing time of this file"},
      {&gWQA.lblStartAt, "lblStartAt", {10, 25, 70, 15}, "Start At"},
      {&gWQA.txtStartAt, "txtStartAt", {87, 21, 64, 21}, "",
       "Start time within the file.  Leave blank to start at the beginning."},
      {&gWQA.lblEndAt, "lblEndAt", {10, 46, 70, 15}, "End At"},
      {&gWQA.txtEndAt, "txtEndAt", {87, 42, 64, 21}, "",
       "End time within the file.  Leave blank to play to the end of the file."},
      {&gWQA.lblPlayLength, "lblPlayLength", {10, 67, 70, 15}, "Play Length"},
      {&gWQA.txtPlayLength, "txtPlayLength", {87, 63, 64, 21}, "", "Actual duration of this item"},
      {&gWQA.cntSetClr, "cntSetClr", {167, 21, 170, 42}, nullptr, nullptr, true},
      {&gWQA.lblSetClr, "lblSetClr", {0, 3, 170, 15}, ""},
      {&gWQA.btnSetClrSet, "btnSetClrSet", {0, 21, 21, 21}, "l", "Set to current playback position"},
      {&gWQA.btnSetClrClear, "btnSetClrClear", {21, 21, 21, 21}, "m", "Clear"},
      {&gWQA.btnSetClrLeft, "btnSetClrLeft", {42, 21, 21, 21}, "\u00D7", "Back one frame"},
      {&gWQA.btnSetClrRight, "btnSetClrRight", {63, 21, 21, 21}, "\u00D8", "Forward one frame"},
      {&gWQA.lblRelLevel, "lblRelLevel", {10, 89, 70, 15}, "Relative Level"},
      {&gWQA.sldRelLevel, "QA_RelLevel", {87, 85, 150, 21}, nullptr, nullptr, false, true},
      {&gWQA.cntPictureFields, "cntPictureFields", {1, 69, 291, 108}, nullptr, nullptr, true},
      {&gWQA.lblDisplayTime, "lblDisplayTime", {10, 3, 69, 15}, "Display Time"},
      {&gWQA.txtDisplayTime, "txtDisplayTime", {86, 0, 64, 21}, "",
       "Length of time you want this image to be displayed"},
      {&gWQA.chkContinuous, "chkContinuous", {166, 1, 92, 17}, "Continuous",
       "If checked then image will remain displayed until the sub-cue is stopped. Only available for the final "
       "file in the sub-cue."},
      {&gWQA.chkLogo, "chkLogo", {86, 27, kMeasured, 17}, "Set as the 'logo' image",
       "Display this as a 'logo' when the video screen is inactive"},
      {&gWQA.mbgRotate, "mbgRotate", {86, 69, 70, 21}},
      {&gWQA.lblRotateInfo, "lblRotateInfo", {163, 62, 200, 30}, ""},
      {&gWQA.lblTransType, "lblTransType", {30, 177, kMeasured, 15}, "Transition to Next File"},
      {&gWQA.lblTransTime, "lblTransTime", {kMeasured, 177, kMeasured, 15}, "Transition Time"},
      {&gWQA.cboTransType, "cboTransType", {31, 193, 104, 21}, nullptr,
       "The type of transition from between this file and the next file in the slideshow"},
      {&gWQA.txtTransTime, "txtTransTime", {144, 193, 64, 21}, "", "The time of the transition (if not 'None')"},
      {&gWQA.chkPreviewOnOutputScreen, "chkPreviewOnOutputScreen", {358, 248, 281, 17}, "Preview on Output Screen"},
      {&gWQA.cntSideBar, "cntSideBar", {3, 334, 150, 28}},
      {&gWQA.cmdRename, "cmdRename", {98, 2, 50, 23}, "Rename"},
      {&gWQA.cntTest, "cntTest", {161, 334, 478, 28}},
      {&gWQA.btnFirst, "btnFirst", {4, 2, 24, 24}, nullptr, "Go to the First File"},
      {&gWQA.btnPrev, "btnPrev", {28, 2, 24, 24}, nullptr, "Go to the Previous File"},
      {&gWQA.btnPlay, "btnPlay", {52, 2, 24, 24}, nullptr, "Play from the Current File"},
      {&gWQA.btnPause, "btnPause", {52, 2, 24, 24}, nullptr, "Pause", true},
      {&gWQA.btnNext, "btnNext", {76, 2, 24, 24}, nullptr, "Go to the Next File"},
      {&gWQA.btnLast, "btnLast", {100, 2, 24, 24}, nullptr, "Go to the Last File"},
      {&gWQA.btnFadeOut, "btnFadeOut", {124, 2, 24, 24}, nullptr, "Fade Out and Stop"},
      {&gWQA.btnStop, "btnStop", {148, 2, 24, 24}, nullptr, "Stop"},
      {&gWQA.sldTestProg, "QA_TestProg", {180, 4, 290, 19}, nullptr, nullptr, false, true},
      {&gWQA.scaTimeLine, "scaTimeLine", {1, 0, kMeasured, kMeasured}},
      {&gWQA.lnDropMarker, "lnDropMarker", {0, 0, 2, 68}, nullptr, nullptr, true}};
  // The four side bar buttons stand in a row here, not in a column: x is 2, 26, 50 and 74 while y
  // stays at 2.
  for (int i = 0; i < 4; i++)
    a.push_back({&gWQA.imgButtonTBS[i], "imgButtonTBS[" + std::to_string(i) + "]", {2 + 24 * i, 2, 24, 24}});
  return a;
}

// The list of panels the parameterised tests run over. A has a detail container of its own size
// and a label that is clipped: lblRotateInfo ends at 163 + 200 = 363 in a container 291 wide. K
// names the two boxes that share a border, and M the two strips that share a place.
std::vector<tyPanelCase> panelCases() {
  return {
      {"A", 1002, createfmEditQA, &gWQA, &bQACreated, &gWQA.scaSlideShow, &gWQA.cntSubDetailA, slideShowCases(),
       {}, {}, {0, 41, 641, 444}, {&gWQA.lblRotateInfo}},
      {"E", 1003, createfmEditQE, &gWQE, &bQECreated, &gWQE.scaMemo, &gWQE.cntSubDetailE, memoCases()},
      {"G", 1005, createfmEditQG, &gWQG, &bQGCreated, &gWQG.scaGoTo, &gWQG.cntSubDetailG,
       {{&gWQG.lblCueToGoTo, "lblCueToGoTo", {12, 29, 164, 15}, "Go To Cue"},
        {&gWQG.cboCueToGoTo, "cboCueToGoTo", {183, 25, 300, 21}}}},
      {"T", 1015, createfmEditQT, &gWQT, &bQTCreated, &gWQT.scaSetPos, &gWQT.cntSubDetailT,
       {{&gWQT.lblSetPosCue, "lblSetPosCue", {14, 29, 162, 15}, "Set Position of Cue"},
        {&gWQT.cboSetPosCue, "cboSetPosCue", {183, 25, 293, 21}},
        {&gWQT.lblSetPosTime, "lblSetPosTime", {14, 58, 162, 15}, "New Position"},
        {&gWQT.txtSetPosTime, "txtSetPosTime", {183, 54, 64, 21}, "",
         "Set the required new position in seconds, eg 2.5"}}},
      {"K", 1008, createfmEditQK, &gWQK, &bQKCreated, &gWQK.scaLighting, &gWQK.cntSubDetailK, lightingCases(),
       {{&gWQK.cntDefFadeTime, &gWQK.cntFadeOutOthers}}},
      {"L", 1009, createfmEditQL, &gWQL, &bQLCreated, &gWQL.scaLevelChange, &gWQL.cntSubDetailL,
       levelChangeCases()},
      {"M", 1010, createfmEditQM, &gWQM, &bQMCreated, &gWQM.scaCtrlSend, &gWQM.cntSubDetailM, ctrlSendCases(), {},
       {{&gWQM.cntMidiMsg, &gWQM.cntOSCMsg}}},
      {"P", 1011, createfmEditQP, &gWQP, &bQPCreated, &gWQP.scaPlaylist, &gWQP.cntSubDetailP, playlistCases()},
      {"Q", 1012, createfmEditQQ, &gWQQ, &bQQCreated, &gWQQ.scaCallCue, &gWQQ.cntSubDetailQ,
       {{&gWQQ.lblCallCue, "lblCallCue", {12, 29, 164, 15}, "Call Cue"},
        {&gWQQ.cboCallCue, "cboCallCue", {183, 25, 300, 21}}}},
      {"I", 1006, createfmEditQI, &gWQI, &bQICreated, &gWQI.scaLiveInput, &gWQI.cntSubDetailI, liveInputCases()},
      {"J", 1007, createfmEditQJ, &gWQJ, &bQJCreated, &gWQJ.scaEnableDisable, &gWQJ.cntSubDetailJ,
       enableDisableCases()},
      {"R", 1013, createfmEditQR, &gWQR, &bQRCreated, &gWQR.scaRunProg, &gWQR.cntSubDetailR, runProgCases()},
      {"S", 1014, createfmEditQS, &gWQS, &bQSCreated, &gWQS.scaSFRCues, &gWQS.cntSubDetailS, sfrCases()},
      {"U", 1016, createfmEditQU, &gWQU, &bQUCreated, &gWQU.scaMTCCue, &gWQU.cntSubDetailU, timecodeCases()},
  };
}

// Serves two suites: the parameterised one that takes a tyPanelCase, and, under the name
// SubPanelMeasured, the tests for widths and scales that build the panels they need. No sub-cue
// panel is built by SetUp in either case.
class SubPanelLayout : public EditorWindowTest, public ::testing::WithParamInterface<tyPanelCase> {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    loadCommonText();
    // Fonts are set up at a scale of 1, the one at which the places in the case lists hold.
    setUpCUEFonts(1.0f);
    // Matches the width of cntRichEdit in the memo panel. With another value createfmEditQE opens
    // a warning box, as the test further down shows.
    grSubDef.nMemoDesignWidth = 561;
    setLastMemoFromSub(tySub{});  // the memo colours start-up takes from the default sub-cue
    buildFrame();
    // The editor frame comes first and the cue properties go into it; test bodies then build a
    // sub-cue panel below them.
    createfmEditCue();
  }
  void TearDown() override {
    EditorWindowTest::TearDown();
    // The frame records still hold numbers of gadgets that are gone with the window, so they are
    // cleared for the next test.
    for (tySubPanelFrame& f : gaSubPanelFrame) f = tySubPanelFrame{};
  }
  // The gadgets the builder made: every number from its scroll area on.
  static std::vector<int> builtGadgets(int nSca) {
    std::vector<int> a;
    // This relies on gadget numbers rising as gadgets are made and on the scroll area being the
    // panel's first one. Freed numbers are skipped. If a second panel were built afterwards, its
    // gadgets would be included too.
    for (int n = nSca; n <= gnLastGadgetNo; n++)
      if (guiIsGadget(n)) a.push_back(n);
    return a;
  }
  // The inner size of a gadget's container: a scroll area's inner area.
  static tyRect containerArea(int nContainer) {
    // An inner width above 0 marks a scroll area, whose content may be larger than what shows. A
    // plain container has none and is measured by its outer size.
    const int w = guiGetGadgetAttribute(nContainer, GUI_ATTR_INNER_WIDTH);
    if (w > 0) return {0, 0, w, guiGetGadgetAttribute(nContainer, GUI_ATTR_INNER_HEIGHT)};
    return {0, 0, guiGadgetWidth(nContainer), guiGadgetHeight(nContainer)};
  }
  // The height label n's text needs at width nLabelWidth when its lines wrap
  // at blanks within that width less the margin the window layer keeps
  // beside a label's text (its required width less its widest line's); a
  // word alone needs no margin, and one wider than the label cannot fit at
  // any height.
  static int wrappedHeight(int n, int nLabelWidth) {
    const std::string sText = guiGetGadgetText(n);
    const int nFont = props(n).nFontNo;
    int nWidest = 0;
    std::stringstream all(sText);
    // The first pass finds the widest line as written, which is needed to work out the margin
    // before any wrapping is tried.
    for (std::string sLine; std::getline(all, sLine, '\n');) nWidest = std::max(nWidest, GetTextWidth(sLine, nFont));
    // If the label requires 96 pixels for a widest line of 90, the margin is 6, and a label 100
    // wide has 94 left for a line of several words.
    const int nWidth = nLabelWidth - (guiGadgetRequiredWidth(n) - nWidest);
    const int nLine = GetTextHeight("Ay", nFont);
    int nLines = 0;
    std::stringstream lines(sText);
    // Line breaks in the caption count even when a line is empty, so "\n\nTrim" needs three lines.
    // An empty caption gives no lines at all and fits anywhere.
    for (std::string sLine; std::getline(lines, sLine, '\n');) {
      nLines++;
      std::string sSoFar;
      std::stringstream words(sLine);
      for (std::string w; words >> w;) {
        // A word wider than the label cannot be wrapped. The huge height returned is more than any
        // gadget has, so the caller's comparison fails.
        if (GetTextWidth(w, nFont) > nLabelWidth) return 1 << 20;
        const std::string sWith = sSoFar.empty() ? w : sSoFar + " " + w;
        // Words are added while the line still fits. The first word of a line is taken without the
        // margin, since it was already checked against the full width.
        if (sSoFar.empty() || GetTextWidth(sWith, nFont) <= nWidth) {
          sSoFar = sWith;
        } else {
          // The word that did not fit opens a new line and is the start of its text, so it is not
          // lost.
          nLines++;
          sSoFar = w;
        }
      }
    }
    return nLines * nLine;
  }
  // How a caption is judged depends on the kind of gadget: a label may wrap, so its height counts;
  // an own-drawn box or option has one line, so its width counts. Other kinds, such as fields and
  // combos, are taken to fit.
  static bool captionFits(int n, const tyRect& r) {
    if (props(n).nGType == JIX_GTYPE_TEXT) return wrappedHeight(n, r.w) <= r.h;
    if (ownDrawn(n)) return getOwnGadgetReqdWidth(n) <= r.w;
    return true;
  }
  // Edges may coincide, so a rectangle contains itself. A gadget that did not have to grow passes
  // as well.
  static bool contains(const tyRect& outer, const tyRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
  }
  // The comparisons are strict, so gadgets that merely touch do not overlap: a row from 0 to 21
  // and the next one from 21 are apart.
  static bool overlap(const tyRect& a, const tyRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  // A frame is drawn round the gadgets beside it in its container.
  static bool frame(int n) { return props(n).sBaseName.rfind("fra", 0) == 0; }
  // Lines drawn as a box's sides meet at its corners.
  static bool boxLines(int n, int m) {
    // Both gadgets must be lines of the same array, as the sides of lnPlayList are. A line that
    // crosses some other gadget is still reported.
    return props(n).sBaseName.rfind("ln", 0) == 0 && props(n).sBaseName == props(m).sBaseName;
  }
  // These gadgets are drawn by the program, so their text and state are read through getOwnText
  // and getOwnState and not from the window layer.
  static bool ownDrawn(int n) {
    return props(n).nGType == JIX_GTYPE_OWN_CHECKBOX || props(n).nGType == JIX_GTYPE_OWN_OPTION;
  }
};

TEST_P(SubPanelLayout, EveryGadgetIsRegisteredWhereTheLayoutPutsIt) {
  const tyPanelCase& c = GetParam();
  c.build();
  EXPECT_EQ(*c.pBuilt, 1);
  // A builder sets this number so that the gadgets it makes are tagged with it. If it stayed set,
  // gadgets made later elsewhere would get the wrong panel.
  EXPECT_EQ(gnCurrentEditorPanelNo, 0) << "the panel's number is current only while it builds";
  const tySubPanelFrame& f = *c.pFrame;
  EXPECT_EQ(*c.pSca, f.scaSubPanel);
  EXPECT_EQ(*c.pDetail, f.cntSubDetail);
  EXPECT_EQ(subPanelFrame(c.nPanelNo)->scaSubPanel, f.scaSubPanel) << "the editor's frame record is the panel's";
  // All panels go into the same pane, so a new one must not show until the editor picks it.
  EXPECT_TRUE(hidden(f.scaSubPanel)) << "built hidden";
  EXPECT_EQ(rectOf(f.cntSubDetail), c.detail);
  for (const tyGadgetCase& g : c.gadgets) {
    SCOPED_TRACE(g.sName);
    int n = *g.pField;
    // A slider's field is an index, not a gadget. It is checked for range first, since the lines
    // after it use it to reach into aSldVars, and n then becomes the canvas so that the remaining
    // checks work for both kinds.
    if (g.bSlider) {
      ASSERT_TRUE(n > 0 && n < static_cast<int>(aSldVars.size()));
      EXPECT_EQ(aSldVars[n].sName, g.sName);
      n = aSldVars[n].cvsSlider;
    }
    // A field the builder never filled holds no gadget number and stops the test here, before its
    // place is read.
    ASSERT_TRUE(n >= 4096 && guiIsGadget(n));
    if (!g.bSlider) {
      // A slider's name was already compared through its aSldVars entry.
      EXPECT_EQ(getGadgetName(n), g.sName);
    }
    EXPECT_EQ(props(n).nEditorPanelNo, c.nPanelNo);
    tyRect r = rectOf(n), want = g.rect;
    // A measured part is overwritten on the actual side with the same marker the case holds, so it
    // compares equal and the remaining parts are still checked. For {kMeasured, 2, 40, 21} this
    // leaves y, width and height.
    if (want.x == kMeasured) r.x = kMeasured;
    if (want.w == kMeasured) r.w = kMeasured;
    if (want.y == kMeasured) r.y = kMeasured;
    if (want.h == kMeasured) r.h = kMeasured;
    // A caption that does not fit its base place in the test's font may
    // widen or heighten its gadget round that place, and then fits.
    if (want.w > 0 && !captionFits(n, want)) {
      EXPECT_TRUE(contains(r, want)) << r << " round " << want;
      EXPECT_TRUE(captionFits(n, r)) << r;
      // The grown place has just been checked against its base, so it is accepted as the expected
      // one and the comparison below passes.
      want = r;
    }
    EXPECT_EQ(r, want);
    EXPECT_EQ(hidden(n), g.bHidden);
    // A null caption means the kind has none to compare; an empty string means the gadget must
    // really be empty.
    if (g.sCaption) {
      EXPECT_EQ(ownDrawn(n) ? getOwnText(n) : guiGetGadgetText(n), g.sCaption);
    }
    // A gadget listed without a tip must have no tip, so one added in a builder has to be added to
    // the case as well.
    EXPECT_EQ(guiGetGadgetToolTip(n), g.sTip ? g.sTip : "");
  }
  // This goes over all the gadgets built, so it also covers those that no case names, including
  // helpers within sliders.
  for (int n : builtGadgets(f.scaSubPanel)) EXPECT_EQ(props(n).nEditorPanelNo, c.nPanelNo) << getGadgetName(n);
}

TEST_P(SubPanelLayout, NothingOverlapsOrIsClipped) {
  const tyPanelCase& c = GetParam();
  c.build();
  // The check works on what was built, not on the case list, so a gadget that was added to a panel
  // but not to its list is still tested.
  const std::vector<int> all = builtGadgets(c.pFrame->scaSubPanel);
  for (int n : all) {
    // The scroll area holds the others, txtDummy is not part of the layout, and hidden gadgets are
    // alternatives to visible ones, so none of them is measured.
    if (n == c.pFrame->scaSubPanel || n == c.pFrame->txtDummy || hidden(n)) continue;
    SCOPED_TRACE(getGadgetName(n));
    // Both rectangles are in the container's own coordinates, which is why the area starts at 0,
    // 0.
    const tyRect r = rectOf(n), area = containerArea(props(n).nContainerGadgetNo);
    const bool bInside = r.x >= 0 && r.y >= 0 && r.x + r.w <= area.w && r.y + r.h <= area.h;
    bool bClipped = false;
    for (const int* p : c.clipped) bClipped = bClipped || *p == n;
    // Exactly one of the two must hold. A gadget outside its container has to be listed as
    // clipped, and a listed one that fits again fails too, which keeps the list up to date.
    EXPECT_NE(bInside, bClipped) << r << " in " << area;
    if (props(n).nGType == JIX_GTYPE_TEXT) {
      // Here the actual size is used, after any growth, so a caption that needs more lines than
      // its label has room for is found even if its place was only measured.
      EXPECT_LE(wrappedHeight(n, r.w), r.h) << guiGetGadgetText(n);
    }
    if (ownDrawn(n)) {
      EXPECT_LE(getOwnGadgetReqdWidth(n), r.w) << getOwnText(n);
    }
    for (int m : all) {
      // Taking m above n looks at each pair once and never compares a gadget with itself. Frames
      // and the sides of one box are left out because they are meant to touch or surround others.
      if (m <= n || m == c.pFrame->txtDummy || hidden(m) || frame(n) || frame(m) || boxLines(n, m)) continue;
      // Places in different containers have different origins and cannot be compared.
      if (props(m).nContainerGadgetNo != props(n).nContainerGadgetNo) continue;
      // Either list can excuse a pair from the overlap check, but only after the pair meets the
      // stricter rule of its own list.
      bool bShared = false;
      for (const auto& [a, b] : c.sharedBorders)
        if ((*a == n && *b == m) || (*a == m && *b == n)) bShared = true;
      // Alternatives must have exactly the same place, not just overlap, so that switching between
      // them does not make the panel jump.
      for (const auto& [a, b] : c.samePlace) {
        if ((*a == n && *b == m) || (*a == m && *b == n)) {
          EXPECT_EQ(r, rectOf(m)) << "alternatives share one place";
          bShared = true;
        }
      }
      // For the lighting panel the upper box ends at 181 + 27 = 208 and the lower starts at 207,
      // one line shared. The test for an empty samePlace tells the two kinds of pair apart, so it
      // works as long as a panel fills only one of the lists.
      if (bShared && c.samePlace.empty()) {
        EXPECT_EQ(bottom(n), guiGadgetY(m) + 1) << "the lower box's top border lies on the upper's bottom one";
      }
      if (bShared) continue;
      EXPECT_FALSE(overlap(r, rectOf(m))) << r << " and " << getGadgetName(m) << " " << rectOf(m);
    }
  }
}

TEST_P(SubPanelLayout, Picture) {
  const tyPanelCase& c = GetParam();
  c.build();
  const int nSca = c.pFrame->scaSubPanel;
  guiSetGadgetState(gWEC.splEditH, 0);  // the cue panel at its least, the sub-cue panel at its most
  // The panel takes the size of its placeholder, which is read only after the splitter has moved,
  // since that changes the placeholder's height.
  guiResizeGadget(nSca, 0, 0, guiGadgetWidth(gWEC.cntSubPlaceHolder), guiGadgetHeight(gWEC.cntSubPlaceHolder));
  // The builder leaves the panel hidden, so it has to be shown before the picture is taken.
  setVisible(nSca, 1);
  colorEditorComponent(c.nPanelNo);
  // No sub-cue is loaded, so the heading the editor would show is written by hand.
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
  // The widths are measured in the same font as the panel's, so the expected places hold with
  // whatever face the tests run in.
  const int nPart = GetTextWidth(" 88 ", 1), nSep = GetTextWidth(":", 1) + 1;
  // If a part were 30 wide and a separator 5, the strip would be 120 + 15 = 135 plus the edges on
  // both sides.
  EXPECT_EQ(guiGadgetWidth(gWQU.cntMTCStartTime), 4 * nPart + 3 * nSep + 4 * guiEdgeWidth());
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    // Each part starts one separator after the one before it ends. With the same widths of 30 and
    // 5, x would be 1, 36, 71 and 106.
    EXPECT_EQ(rectOf(gWQU.txtMTCStartPart[i]), (tyRect{1 + i * (nPart + nSep), 1, nPart, 20}));
    EXPECT_EQ(props(gWQU.txtMTCStartPart[i]).nContainerGadgetNo, gWQU.cntMTCStartTime);
    if (i < 3) {
      // There are three separators for four parts, so the last part has none after it.
      EXPECT_EQ(rectOf(gWQU.lblMTCStartSep[i]), (tyRect{right(gWQU.txtMTCStartPart[i]), 1, nSep, 20}));
    }
  }
  std::string sLongest;
  // The longest text is chosen by its number of characters, not its pixels, and the first one wins
  // a tie. The width below is worked out from that same text.
  for (int nCode = 0; nCode <= 4; nCode++)
    if (decodeMTCFrameRateL(nCode).size() > sLongest.size()) sLongest = decodeMTCFrameRateL(nCode);
  // An empty text would still give a width to compare, so the test makes sure that at least one
  // code has a name.
  ASSERT_FALSE(sLongest.empty());
  EXPECT_EQ(guiGadgetWidth(gWQU.cboMTCFrameRate),
            8 + GetTextWidth(sLongest, 1) + guiScrollBarWidth() + 2 * guiEdgeWidth());
  const int nPart0 = gWQU.txtMTCStartPart[0];
  // The text is injected like typing, so the field's filter sees each character; the letter is
  // dropped and the digits stay.
  guiInjectText(nPart0, "1a2");
  EXPECT_EQ(guiGetGadgetText(nPart0), "12");
  for (int n : gWQU.txtMTCStartPart) {
    // The first part still holds "12" from the check before, so each field is emptied to start
    // equal.
    guiSetGadgetText(n, "");
    guiInjectText(n, "123");
    EXPECT_EQ(guiGetGadgetText(n), "12") << "a third digit is refused";
  }
  EXPECT_EQ(props(gWQU.txtMTCPreRoll).sValidChars, "0123456789.");
  // A duration may be written with minutes, so it allows the colon that the pre-roll time in
  // seconds does not.
  EXPECT_EQ(props(gWQU.txtMTCDuration).sValidChars, "0123456789.:");
}

// The device rows' area scrolls to the sixteenth row whole; every include box
// starts ticked, every trim field disabled, and the pan fields take digits only.
TEST_F(SubPanelMeasured, LevelChangeRowsStartAsTheEditorExpects) {
  createfmEditQL();
  // Sixteen rows of 22 pixels, which lets the last row scroll fully into view.
  EXPECT_EQ(guiGetGadgetAttribute(gWQL.scaLCDevs, GUI_ATTR_INNER_HEIGHT), 352);
  // The inner width is what the scroll bar and both edges leave of 620, so there is nothing to
  // scroll sideways.
  EXPECT_EQ(guiGetGadgetAttribute(gWQL.scaLCDevs, GUI_ATTR_INNER_WIDTH), 620 - guiScrollBarWidth() - 2 * guiEdgeWidth());
  for (int d = 0; d < JIX_WQL_DEVS; d++) {
    SCOPED_TRACE(d);
    // The include box is drawn by the program, so its state is read with getOwnState.
    EXPECT_EQ(getOwnState(gWQL.chkLCInclude[d]), 1);
    EXPECT_TRUE(guiGadgetDisabled(gWQL.txtLCTrim[d]));
    EXPECT_EQ(aSldVars[gWQL.sldLCLevel[d]].nSliderType, 6);
    EXPECT_EQ(aSldVars[gWQL.sldLCPan[d]].nSliderType, 2);
  }
  EXPECT_EQ(props(gWQL.txtLCTime[15]).sValidChars, "0123456789.:");
  // The letter in the middle is refused without ending the input, so the digits after it still
  // arrive.
  guiInjectText(gWQL.txtLCPan[3], "5x00");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCPan[3]), "500");
  EXPECT_EQ(guiGetGadgetColor(gWQL.cntTest, GUI_COLOR_BACK), 0x808080);
  EXPECT_EQ(props(gWQL.lblLCTestSeconds).bAllowEditorColors, 0);
  EXPECT_EQ(props(gWQL.lblLCComment).bReverseEditorColors, 1);
}

// The item list shows 8 of its 32 rows and scrolls a row at a time; the two
// fade boxes line up column by column with the left margin mirrored on the
// right; the fade choices are in their order with their data.
TEST_F(SubPanelMeasured, LightingColumnsLineUp) {
  createfmEditQK();
  EXPECT_EQ(guiGetGadgetAttribute(gWQK.scaDMXItems, GUI_ATTR_INNER_WIDTH), 465);
  // Thirty-two rows of 19 pixels, of which the area shows 152 pixels at a time.
  EXPECT_EQ(guiGetGadgetAttribute(gWQK.scaDMXItems, GUI_ATTR_INNER_HEIGHT), 608);
  // The outer width is built up from the inner one: scroll bar, two edges and 5 pixels more.
  EXPECT_EQ(guiGadgetWidth(gWQK.scaDMXItems), 465 + guiScrollBarWidth() + 2 * guiEdgeWidth() + 5);
  const int nBoxes[2] = {gWQK.cntDefFadeTime, gWQK.cntFadeOutOthers};
  const int nLabels[2] = {gWQK.lblDefFadeAction, gWQK.lblFadeOutOthersAction};
  const int nCombos[2] = {gWQK.cboDefFadeAction, gWQK.cboFadeOutOthersAction};
  // Both labels get the width of the longer caption, which is what puts the two combos in one
  // column.
  const int nLabelWidth = std::max(guiGadgetRequiredWidth(nLabels[0]), guiGadgetRequiredWidth(nLabels[1]));
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(guiGadgetWidth(nLabels[i]), nLabelWidth);
    EXPECT_EQ(guiGadgetX(nCombos[i]), 8 + nLabelWidth + 5);
    // Each combo must have the first one's width, and the checks after this make sure that width
    // suffices for the texts of both.
    EXPECT_EQ(guiGadgetWidth(nCombos[i]), guiGadgetWidth(nCombos[0]));
    EXPECT_GE(guiGadgetWidth(nCombos[i]), 50);
    EXPECT_GE(guiGadgetWidth(nCombos[i]), guiComboTextWidth(nCombos[i]) + guiScrollBarWidth());
    // Measured from the first combo for both rows, so a difference in either row shows up as a
    // column out of line.
    EXPECT_EQ(guiGadgetX(gWQK.txtFadeTime[i]), right(nCombos[0]) + 5);
    EXPECT_EQ(guiGadgetX(gWQK.lblSeconds[i]), right(gWQK.txtFadeTime[0]) + 5);
    // The last 10 pixels are the left margin of 8 repeated on the right and 2 more for the box
    // itself.
    EXPECT_EQ(guiGadgetWidth(nBoxes[i]), right(gWQK.lblSeconds[0]) + 8 + 2);
  }
  // The lower box starts on the upper one's last line of pixels, so their borders are drawn as one
  // line.
  EXPECT_EQ(guiGadgetY(gWQK.cntFadeOutOthers), bottom(gWQK.cntDefFadeTime) - 1);
  std::vector<std::string> sItems;
  for (int k = 0; k < guiCountGadgetItems(gWQK.cboFadeOutOthersAction); k++) {
    sItems.push_back(guiGetGadgetItemText(gWQK.cboFadeOutOthersAction, k));
    // An item's data equals its position, so a new choice put in the middle of the list would
    // change the data of those after it.
    EXPECT_EQ(guiGetGadgetItemData(gWQK.cboFadeOutOthersAction, k), k);
  }
  EXPECT_EQ(sItems, (std::vector<std::string>{"Do not fade out others", "Use above default fade time",
                                              "Use this fade out time -->"}));
  EXPECT_EQ(guiGetGadgetItemText(gWQK.cboDefFadeAction, 1), "Use production default");
  EXPECT_EQ(aSldVars[gWQK.sldDMXValue[31]].nSliderType, 11);
  EXPECT_EQ(guiGadgetX(gWQK.cboLogicalDev), right(gWQK.lblLogicalDev) + 5);
  // The check box lines up with the values field even though the two lie in different containers,
  // as both containers start at x 36.
  EXPECT_EQ(guiGadgetX(gWQK.chkLiveDMXTest), guiGadgetX(gWQK.txtDMXValues));
  EXPECT_EQ(guiGadgetWidth(gWQK.txtDMXValues), 605 - guiGadgetX(gWQK.txtDMXValues) - 12);
}

// The grid has its two columns, the second filling what is left; the record
// keeps the MIDI Show Control rows' places; the lengths, the file name and
// the remote device are disabled, and so is the test's progress slider.
TEST_F(SubPanelMeasured, CtrlSendGridAndPanesStartAsTheEditorExpects) {
  createfmEditQM();
  // The number of columns is asserted before the widths are read, since the next lines address
  // both columns.
  ASSERT_EQ(guiColumnCount(gWQM.grdCtrlSends), 2);
  EXPECT_EQ(guiColumnWidth(gWQM.grdCtrlSends, 0), 25);
  EXPECT_GE(guiColumnWidth(gWQM.grdCtrlSends, 1), GetTextWidth("Control Message", 1));
  // The two columns together fill the grid's 266 pixels less its edges, so no gap is left and no
  // scroll bar is needed sideways.
  EXPECT_EQ(25 + guiColumnWidth(gWQM.grdCtrlSends, 1), 266 - 2 * guiEdgeWidth());
  EXPECT_EQ(guiCountGadgetItems(gWQM.grdCtrlSends), 0);
  // The rows start below three MIDI rows of 21 pixels each. These three values are kept in the
  // record so that the rows can be placed again later without measuring them.
  EXPECT_EQ(gWQM.nMSCRowsTop, 63);
  EXPECT_EQ(gWQM.nMSCLabelYOffset, 4);
  EXPECT_EQ(gWQM.nMSCRowHeight, 21);
  for (int n : {gWQM.txtMidiFile, gWQM.txtFileDuration, gWQM.txtCueDuration, gWQM.cboCtrlRemoteDev})
    EXPECT_TRUE(guiGadgetDisabled(n)) << getGadgetName(n);
  // A slider has no gadget number in its field, so it is asked through its own function instead of
  // joining the loop above.
  EXPECT_EQ(Sld_GetEnabled(gWQM.sldProgress), 0);
  EXPECT_EQ(props(gWQM.txtMidiMsg).nGType, JIX_GTYPE_STRING_READONLY);
  EXPECT_TRUE(hidden(gWQM.chkOSCReloadNames));
  // The HTTP rows' captions share one width and their fields end at 595.
  EXPECT_EQ(guiGadgetWidth(gWQM.lblHTEnteredString), guiGadgetWidth(gWQM.lblHTTPMsg));
  EXPECT_GE(guiGadgetWidth(gWQM.lblHTTPMsg), 90);
  for (int n : {gWQM.txtHTEnteredString, gWQM.txtHTTPMsg}) {
    // The strip is 600 wide, so ending at 595 leaves 5 pixels on the right, the same gap as
    // between caption and field.
    EXPECT_EQ(right(n), 595);
    EXPECT_EQ(guiGadgetX(n), right(gWQM.lblHTTPMsg) + 5);
  }
  EXPECT_EQ(guiGadgetX(gWQM.chkOSCReloadNames), guiGadgetX(gWQM.cboOSCItemSelect));
  // One injection shows both rules for the combo: it can be typed into, and what is typed is
  // turned into upper case.
  guiInjectText(gWQM.cboMSChannel, "a1");
  EXPECT_EQ(guiGetGadgetText(gWQM.cboMSChannel), "A1") << "the editable combos take upper case";
}

// The repeat and random boxes start at the description field's column, one
// after the other; captions too wide for the test's font shift their rows
// without leaving the fade box; the apply button takes two lines only for a
// caption of 170 pixels or more.
TEST_F(SubPanelMeasured, PlaylistRowsMakeRoomForTheirCaptions) {
  createfmEditQP();
  EXPECT_EQ(guiGadgetX(gWQP.chkPLRepeat), guiGadgetX(gWQP.txtSubDescr));
  EXPECT_EQ(guiGadgetX(gWQP.chkPLRandom), right(gWQP.chkPLRepeat) + 4);
  EXPECT_GE(guiGadgetWidth(gWQP.chkPLRepeat), 30 + GetTextWidth("Repeat", 1));
  // The caption starts at 434 and is at least 113 wide, which ends at 547. The one after it moves
  // right only when a wider text pushes past that point.
  EXPECT_EQ(guiGadgetX(gWQP.lblTransTime), std::max(547, right(gWQP.lblTransType)));
  EXPECT_GE(guiGadgetWidth(gWQP.lblTransType), 113);
  const int nIn = gWQP.lblPLFadeInTime, nOut = gWQP.lblPLFadeOutTime;
  // Which layout applies depends on the font: the captions keep their base places if both, with 2
  // pixels added, fit 104 and 76. Otherwise the whole row is laid out again, and the checks follow
  // the same choice.
  if (GetTextWidth("Playlist Fade In Time", 1) + 2 <= 104 && GetTextWidth("Fade Out Time", 1) + 2 <= 76) {
    EXPECT_EQ(rectOf(nIn), (tyRect{9, 52, 104, 15}));
    EXPECT_EQ(guiGadgetX(gWQP.txtPLFadeOutTime), 242);
  } else {
    // In the wide layout the row starts 4 pixels further left, at 5 instead of 9, to win room, and
    // each gadget then follows the right edge of the one before.
    EXPECT_EQ(guiGadgetX(nIn), 5);
    EXPECT_GE(guiGadgetWidth(nIn), 104);
    EXPECT_GE(guiGadgetWidth(nOut), 76);
    // The gaps are 3 from a caption to its field and 6 from the first field to the second caption.
    EXPECT_EQ(guiGadgetX(gWQP.txtPLFadeInTime), right(nIn) + 3);
    EXPECT_EQ(guiGadgetX(nOut), right(gWQP.txtPLFadeInTime) + 6);
    EXPECT_EQ(guiGadgetX(gWQP.txtPLFadeOutTime), right(nOut) + 3);
  }
  // In either layout the row must end before the divider at 299, or the field would cover the line
  // and the total time beside it.
  EXPECT_LT(right(gWQP.txtPLFadeOutTime), guiGadgetX(gWQP.lnPlayList[3])) << "inside the box, before its divider";
  // One line of text takes 23 pixels and two take 35. The button itself keeps its width of 178 in
  // both cases.
  EXPECT_EQ(guiGadgetHeight(gWQP.cmdApplyToAll),
            GetTextWidth("Apply This Transition to All Files", 1) < 170 ? 23 : 35);
  EXPECT_EQ(guiGetGadgetAttribute(gWQP.scaDevs, GUI_ATTR_INNER_HEIGHT), 352);
  EXPECT_EQ(guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_WIDTH), 589 - guiScrollBarWidth() - 2 * guiEdgeWidth());
  // The marker shows where a dragged file will land, so it spans the rows but not the scroll bar.
  EXPECT_EQ(guiGadgetWidth(gWQP.lnDropMarker), guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_WIDTH));
}

// The editor fills the box between its bars; the two captions share one
// width; the Preview button keeps the width "Cancel Preview" needs, its right
// edge a fifth of that inside the row; the status captions are made once.
TEST_F(SubPanelMeasured, MemoEditorFillsItsBoxAndPreviewKeepsItsWidth) {
  // The log stands in for message boxes, so a warning from the builder can be read as text instead
  // of waiting for an answer.
  jixtest::BoxLog boxes;
  createfmEditQE();
  EXPECT_EQ(boxes.text(), "") << "the panel is the design width at scale 1";
  // The heights of the two bars are read back from the gadgets, since they depend on the font and
  // platform, and the editor is checked against them.
  const int t = guiGadgetHeight(gWQE.tbMemo), b = guiGadgetHeight(gWQE.sbMemo);
  EXPECT_GT(t, 16);
  // The editor starts where the tool bar ends and takes what both bars leave of 315. With bars of
  // 28 and 22 it would be 265 high.
  EXPECT_EQ(rectOf(gWQE.rchMemo), (tyRect{0, t, 561, 315 - t - b}));
  EXPECT_EQ(bottom(gWQE.sbMemo), 315);
  EXPECT_EQ(guiCountStatusBarFields(gWQE.sbMemo), 5);
  // Asserted because the next line reads through the pointer.
  ASSERT_NE(gWQE.rchMemoObject, nullptr);
  EXPECT_EQ(gWQE.rchMemoObject->nGadgetNo, gWQE.rchMemo);
  // The wider caption plus 8 pixels sets the width for both labels, and the fields start 5 pixels
  // after it in one column.
  const int L = std::max(guiGadgetRequiredWidth(gWQE.lblDisplayTime), guiGadgetRequiredWidth(gWQE.lblMemoScreen)) + 8;
  EXPECT_EQ(guiGadgetWidth(gWQE.lblDisplayTime), L);
  EXPECT_EQ(guiGadgetWidth(gWQE.lblMemoScreen), L);
  EXPECT_EQ(guiGadgetX(gWQE.txtDisplayTime), L + 5);
  EXPECT_EQ(guiGadgetX(gWQE.cboMemoScreen), L + 5);
  EXPECT_EQ(guiGadgetX(gWQE.chkContinuous), right(gWQE.txtDisplayTime) + 16);
  EXPECT_EQ(guiGadgetX(gWQE.chkResizeFont), right(gWQE.cboMemoScreen) + 8);
  EXPECT_EQ(guiGadgetWidth(gWQE.chkResizeFont), getOwnGadgetReqdWidth(gWQE.chkResizeFont));
  // The target-display combo holds its nine screens and is widened for
  // them as far as the check box after it stays clear of the Preview button.
  EXPECT_EQ(guiCountGadgetItems(gWQE.cboMemoScreen), 9);
  EXPECT_GT(guiGadgetWidth(gWQE.cboMemoScreen), 40);
  // The combo may grow for its texts, but the check box after it has to end at least 5 pixels
  // before the button.
  EXPECT_LE(right(gWQE.chkResizeFont) + 5, guiGadgetX(gWQE.cmdPreview));
  // The longer caption is put on the button only to ask what width it needs. The button was built
  // for that width already, so it does not have to change when its text does.
  guiSetGadgetText(gWQE.cmdPreview, "Cancel Preview");
  const int nCancel = guiGadgetRequiredWidth(gWQE.cmdPreview);
  EXPECT_EQ(guiGadgetWidth(gWQE.cmdPreview), nCancel);
  // With a needed width of 100 the button stands at 601 - 120 = 481 and ends at 581, which leaves
  // 20 pixels, a fifth of its width.
  EXPECT_EQ(guiGadgetX(gWQE.cmdPreview), static_cast<int>(std::nearbyint(601 - 1.2 * nCancel)));
  EXPECT_EQ(grWQE.sStatusLine, " Line: ");
  EXPECT_EQ(grWQE.sStatusZoom, " Zoom: ");
  EXPECT_EQ(grWQE.bStatusCaptionsSet, 1);
}

// A panel that is not the memos' design width says so and is laid out all the same.
TEST_F(SubPanelMeasured, MemoOfAnotherWidthThanTheDesignOneWarns) {
  jixtest::BoxLog boxes;
  // The width has to be changed before the builder runs, because that is when the two are
  // compared.
  grSubDef.nMemoDesignWidth = 560;
  createfmEditQE();
  // A logged box is its title, a tab and its text. The double backslash in this literal is a
  // backslash followed by the letter n of the field's name, not a line break.
  EXPECT_EQ(boxes.text(),
            "createfmEditQE\trSubDef\\nMemoDesignWidth=560 but calculated nWidth=561.\nYou may continue "
            "processing, but please advise JIX support of this discrepancy.\n");
  EXPECT_EQ(guiGadgetWidth(gWQE.cntRichEdit), 561);
  // Put back to the value the other memo tests count on.
  grSubDef.nMemoDesignWidth = 561;
}

// At a screen scale that does not give whole pixels, rows stacked at a
// pitch each stand that pitch below the pixel top of the row above, their
// captions a scaled offset below their own row: the timecode rows 30 apart
// (captions 3 lower, the frame rate's 4), the MIDI rows and the console OSC
// rows 21 and 23 apart (captions 4 lower), the MIDI Show Control rows one
// pitch below the third MIDI row, and the free-format message row 21 below
// the first with the capture box 33 below it.
TEST_F(SubPanelMeasured, StackedRowsStepFromThePixelTopOfTheRowAbove) {
  // Expected pixel places at one vertical scale: for each group the tops of the rows, then the
  // tops of their captions in the same order.
  struct tyCase {
    double fScaleY;
    int nTimecodeRow[4], nTimecodeCaption[4];
    int nMidiRow[3], nMidiCaption[3], nMSCRowsTop;
    int nOSCRow[3], nOSCCaption[3];
    int nFreeRow, nFreeCaption, nCaptureTop;
  };
  // The figures show why rows must step from pixel to pixel. At 1.25 a pitch of 30 is 37.5, so the
  // rows go 50, 87.5 to 88, 125.5 to 126, while scaling 100 directly gives 125. The third MIDI row
  // plus one pitch is 52 + 26.25, so 78, where 63 scaled directly would give 79.
  const tyCase aCase[] = {
      {1.0, {40, 70, 100, 130}, {43, 74, 103, 133}, {0, 21, 42}, {4, 25, 46}, 63, {0, 23, 46}, {4, 27, 50}, 21, 25, 54},
      {1.1, {44, 77, 110, 143}, {47, 81, 113, 146}, {0, 23, 46}, {4, 27, 50}, 69, {0, 25, 50}, {4, 29, 54}, 23, 27, 59},
      {1.25, {50, 88, 126, 164}, {54, 93, 130, 168}, {0, 26, 52}, {5, 31, 57}, 78, {0, 29, 58}, {5, 34, 63}, 26, 31,
       67},
      {1.5, {60, 105, 150, 195}, {64, 111, 154, 200}, {0, 32, 64}, {6, 38, 70}, 96, {0, 34, 68}, {6, 40, 74}, 32, 38,
       82},
  };
  const double fScaleY = _ScaleDPI_Y_;
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.fScaleY);
    _ScaleDPI_Y_ = c.fScaleY;
    // The panels are built again for each scale within one test. The records then hold the newest
    // gadgets, and those are the ones read below.
    createfmEditQU();
    createfmEditQM();
    // The scale is needed only while building. It is put back before the checks, so a failing one
    // cannot leave it changed for the tests that follow.
    _ScaleDPI_Y_ = fScaleY;
    // The row gadgets and their captions are listed in the same order as the expected numbers, so
    // one index serves all four arrays.
    const int nTimecodeRow[4] = {gWQU.cntMTCStartTime, gWQU.cboMTCFrameRate, gWQU.txtMTCPreRoll, gWQU.txtMTCDuration};
    const int nTimecodeCaption[4] = {gWQU.lblMTCStartTime, gWQU.lblMTCFrameRate, gWQU.lblMTCPreRoll,
                                     gWQU.lblMTCDuration};
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(guiGadgetY(nTimecodeRow[i]), c.nTimecodeRow[i]) << getGadgetName(nTimecodeRow[i]);
      EXPECT_EQ(guiGadgetY(nTimecodeCaption[i]), c.nTimecodeCaption[i]) << getGadgetName(nTimecodeCaption[i]);
    }
    const int nMidiRow[3] = {gWQM.cboMSChannel, gWQM.cboMSParam1, gWQM.cboMSParam2};
    const int nMidiCaption[3] = {gWQM.lblChannel, gWQM.lblParam1, gWQM.lblParam2};
    const int nOSCRow[3] = {gWQM.cboOSCCmdType, gWQM.cboOSCItemSelect, gWQM.cboOSCParam1};
    const int nOSCCaption[3] = {gWQM.lblOSCCmdType, gWQM.lblOSCItemSelect, gWQM.lblOSCParam1};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(guiGadgetY(nMidiRow[i]), c.nMidiRow[i]) << getGadgetName(nMidiRow[i]);
      EXPECT_EQ(guiGadgetY(nMidiCaption[i]), c.nMidiCaption[i]) << getGadgetName(nMidiCaption[i]);
      EXPECT_EQ(guiGadgetY(nOSCRow[i]), c.nOSCRow[i]) << getGadgetName(nOSCRow[i]);
      EXPECT_EQ(guiGadgetY(nOSCCaption[i]), c.nOSCCaption[i]) << getGadgetName(nOSCCaption[i]);
    }
    // The box is hidden at first, but stands on the third OSC row, the same one as the parameter
    // combo.
    EXPECT_EQ(guiGadgetY(gWQM.chkOSCReloadNames), c.nOSCRow[2]);
    // The record keeps the scaled pixel top, not the base value of 63, and the Q number field must
    // stand on it.
    EXPECT_EQ(gWQM.nMSCRowsTop, c.nMSCRowsTop);
    EXPECT_EQ(guiGadgetY(gWQM.txtQNumber), c.nMSCRowsTop);
    EXPECT_EQ(guiGadgetY(gWQM.txtMFEnteredString), c.nFreeRow);
    EXPECT_EQ(guiGadgetY(gWQM.lblMFEnteredString), c.nFreeCaption);
    // At 1.5 the capture box is 33 * 1.5 = 49.5 below the row at 32, and 81.5 rounds to 82.
    EXPECT_EQ(guiGadgetY(gWQM.cntMidiCapture), c.nCaptureTop);
  }
}

// Built at unequal factors, each panel scales x and widths by the
// horizontal one and y and heights by the vertical one, rounding a sum of a
// pixel place and a scaled gap once: row numbers and captions of the
// live-input rows, the call cue's caption and list, and the video panel's
// preview, position sliders and the file's box under the preview.
TEST_F(SubPanelMeasured, PanelsBuiltAtUnequalFactorsScaleEachAxisByItsOwn) {
  const double fX = _ScaleDPI_X_, fY = _ScaleDPI_Y_;
  // The two factors differ so that a width scaled by the vertical one, or a height by the
  // horizontal one, gives a wrong number.
  _ScaleDPI_X_ = 1.25;
  _ScaleDPI_Y_ = 1.5;
  createfmEditQI();
  createfmEditQA();
  // The call cue panel gets another vertical factor. The two panels before it are already built
  // and keep their places.
  _ScaleDPI_Y_ = 1.2;
  createfmEditQQ();
  // Both factors are back at their old values before the first check, and the places are then read
  // as plain pixels.
  _ScaleDPI_X_ = fX;
  _ScaleDPI_Y_ = fY;
  // The fourth row starts at 3 * 33 = 99 and the label 4 * 1.5 = 6 below it. The height of 22.5
  // goes to the even 22, and the width of 21.25 to 21.
  EXPECT_EQ(rectOf(gWQI.lblInputDevNo[3]), (tyRect{0, 105, 21, 22}));
  EXPECT_EQ(rectOf(gWQI.lblDevNo[15]), (tyRect{0, 501, 21, 22}));
  EXPECT_EQ(rectOf(gWQI.lblOn), (tyRect{209, 10, 38, 22}));
  EXPECT_EQ(guiGadgetY(gWQI.scaInputDevs), 33);
  EXPECT_EQ(guiGadgetX(aSldVars[gWQI.sldInputLevel[0]].cvsSlider), 289);
  EXPECT_EQ(guiGadgetY(gWQI.scaAudioDevs), 68);
  // Sixteen rows of 22 * 1.5 = 33 pixels.
  EXPECT_EQ(guiGetGadgetAttribute(gWQI.scaAudioDevs, GUI_ATTR_INNER_HEIGHT), 528);

  // By the two factors 12 becomes 15 and 164 becomes 205 across, while 29 becomes 34.8, so 35, and
  // 15 becomes 18 down.
  EXPECT_EQ(rectOf(gWQQ.lblCallCue), (tyRect{15, 35, 205, 18}));
  EXPECT_EQ(rectOf(gWQQ.cboCallCue), (tyRect{229, 30, 375, 25}));

  // Halves go to the even number here: 2.5 to 2 across and 256.5 to 256 down.
  EXPECT_EQ(rectOf(gWQA.cntPreview), (tyRect{2, 30, 380, 256}));
  // The preview ends at pixel 382 and the gap of 1.25 is added to that, giving 383. Scaling the
  // base place of 307 directly would give 384.
  EXPECT_EQ(rectOf(gWQA.cntYPosAndSize), (tyRect{383, 30, 49, 256}));
  EXPECT_EQ(rectOf(aSldVars[gWQA.sldYPos].cvsSlider), (tyRect{4, 22, 24, 105})) << "4 pixels in, not scaled";
  // The label follows the slider above it: 22 + 105 = 127, plus 1.5, is 128.5 and goes to 128. Its
  // base place of 86 scaled directly would be 129.
  EXPECT_EQ(guiGadgetY(gWQA.lblSize), 128);
  // Steps on from the label: 128 + 22.5 is 150.5, which goes to 150. Unlike the slider above, this
  // one has its x scaled, from 4 to 5.
  EXPECT_EQ(rectOf(aSldVars[gWQA.sldSize].cvsSlider), (tyRect{5, 150, 24, 105}));
  EXPECT_EQ(rectOf(gWQA.cntXPosAndAspect), (tyRect{4, 288, 325, 63}));
  EXPECT_EQ(guiGadgetX(gWQA.mbgOther), 338);
  EXPECT_EQ(guiGadgetY(gWQA.mbgOther), 302);
  // The y of 358.5 and the height of 28.5 both go to the even number below, while the width of 328
  // gives exactly 410.
  EXPECT_EQ(rectOf(aSldVars[gWQA.sldFileProg].cvsSlider), (tyRect{2, 358, 410, 28}));
  EXPECT_EQ(guiGadgetX(gWQA.cntRHS), 432);
  EXPECT_EQ(guiGadgetY(gWQA.cntRHS), 32);
  EXPECT_EQ(guiGadgetHeight(gWQA.cntRHS), 336);
  EXPECT_EQ(rectOf(gWQA.btnSetClrSet), (tyRect{0, 32, 26, 32}));
  EXPECT_EQ(rectOf(gWQA.btnSetClrClear), (tyRect{26, 32, 21, 32})) << "21 pixels wide, not scaled";
  // Only the first button's width is scaled, so the others add up from there: 26, 47 and 68.
  // Scaling 63 directly would give 79.
  EXPECT_EQ(rectOf(gWQA.btnSetClrRight), (tyRect{68, 32, 21, 32}));
  // 269 * 1.5 is 403.5, and the even neighbour is this time the one above.
  EXPECT_EQ(guiGadgetHeight(gWQA.cntSelectedItem), 404);
}

// The type letter becomes part of the test's name, so it has to be unique in the list and made of
// letters or digits. The cases are created before any test has set up a window, which is why they
// hold pointers to fields and not gadget numbers.
INSTANTIATE_TEST_SUITE_P(Types, SubPanelLayout, ::testing::ValuesIn(panelCases()),
                         [](const auto& info) { return std::string(info.param.sType); });

}  // namespace
