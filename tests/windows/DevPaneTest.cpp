// The Devices tab of the production properties built offscreen once: the
// sub-tabs in their order with their codes, each pane's rows, captions and
// places (the mapping side lined up with the mapping box), the hidden
// controls, the device-map buttons, and a picture of every pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "GuiEnv.h"
#include "TempHome.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "platform/gui/Gui.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

constexpr int kWindow = 49;        // a window of the tests' own, apart from the editor
constexpr int kTabWidth = 635;     // the Devices tab's item size in the panel
constexpr int kTabHeight = 558;
// Long enough to need more room than the host label can have;
// LongHostCaptionIsNarrowedSoTheHostFieldFits depends on that.
const std::string kLongHostText = "Name of the Server or its IP Address on the Network";

// Replaces a text of the loaded language table, as another language would.
void setLangText(const std::string& sGroup, const std::string& sKey, const std::string& sText) {
  // The loop below compares key and text but not the group. Looking the text up by group first
  // makes it pass over a row with the same key and a different text.
  const std::string sFound = Lang(sGroup, sKey);
  ASSERT_NE(sFound, kLangNotFound);
  for (size_t i = 0; i < gaLangKey.size(); i++) {
    std::string sUpper = sKey;
    // The table's keys are compared in upper case. The cast matters because toupper is undefined
    // for a negative char.
    for (char& c : sUpper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (gaLangKey[i] == sUpper && gaLangText[i] == sFound) {
      gaLangText[i] = sText;
      return;
    }
  }
  FAIL() << sKey;
}

int gnCntDevices = 0;
// Becomes true only at the end of a complete build, so a set-up that returned early makes every
// test fail in SetUp instead of reading gadgets that do not exist.
bool gbBuilt = false;
// The gadget numbers of this program's build: other tests of the program
// build and free the production panel's own Devices tab, which takes the
// same record over.
tyWEPDevGadgets gBuiltDev;

// The tab is built once per test program: every test reads the same build.
class DevPanes : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    // The aliases below give each pane a gtest suite of its own, and gtest calls this function
    // once for each suite. The first call builds the tab and the later ones return here.
    if (gbBuilt || !jixtest::startGuiOffscreen()) return;
    loadENUS();
    setUpGENFonts();
    setUpWOPFonts();
    // Goes after loadENUS, which fills the table being changed, and before the build, which puts
    // the text on the labels.
    setLangText("WEP", "lblRemoteHost", kLongHostText);
    gbShowToolTips = true;
    // The window is 8 larger than the tab each way, which leaves a margin of 4 around the
    // container placed at 4, 4.
    if (!guiOpenWindow(kWindow, 0, 0, kTabWidth + 8, kTabHeight + 8, "Devices", 0)) return;
    registerWindow(kWindow, "WED(fmEditor)", 0);
    gnCntDevices = jixContainerGadget(4, 4, kTabWidth, kTabHeight, 0, "cntDevices");
    // The container is closed while still empty; the builder is given its number and fills it.
    jixCloseGadgetList();
    // As the production panel measures it.
    gnDevMapLblWidth = std::max(GetTextWidth(Lang("WEP", "lblDevMap"), 1), 68);
    // Runs after gnDevMapLblWidth is set, because the device-map labels take at least that width.
    WEP_buildDevicesTab(gnCntDevices);
    // These two pages are not built with the tab but when first shown. The live input and input
    // group tests read their gadgets, so they are built here.
    for (int nPage : {JIX_DEVTAB_LIVE_INPUT, JIX_DEVTAB_IN_GRP}) WEP_buildDevPage(nPage);
    // The audio output rows beyond the first screenful wait until they are
    // used or shown; here all of them are built, as scrolling down builds them.
    WEP_buildAudRows(JIX_MAX_AUDIO_LOGICAL_DEV);
    // Copied after the last build step, so that the copy also holds the numbers of the late pages
    // and rows.
    gBuiltDev = gWEPDev;
    gbBuilt = true;
  }

protected:
  void SetUp() override {
    ASSERT_TRUE(gbBuilt);
    // Puts this build's numbers back before each test, whatever another test left in the shared
    // record.
    gWEPDev = gBuiltDev;
    gbShowToolTips = true;
  }
};
using DevicesTab = DevPanes;
using AudioOutputPane = DevPanes;
using VideoAudioPane = DevPanes;
using LiveInputPane = DevPanes;
using InputGroupPane = DevPanes;
using ControlPanes = DevPanes;
using CueControlPane = DevPanes;

struct tyRect {
  int x, y, w, h;
  // Compares all four fields, so a single EXPECT_EQ checks a gadget's place and size together.
  bool operator==(const tyRect&) const = default;
};
// Lets gtest print both rectangles when a comparison fails.
std::ostream& operator<<(std::ostream& os, const tyRect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
tyRect rectOf(int n) { return {guiGadgetX(n), guiGadgetY(n), guiGadgetWidth(n), guiGadgetHeight(n)}; }
int rightOf(int n) { return guiGadgetX(n) + guiGadgetWidth(n); }
int bottomOf(int n) { return guiGadgetY(n) + guiGadgetHeight(n); }

// Gives the lowest live gadget number with this name, or 0 when there is none; tests use the 0 to
// prove that a control was not built. Names can repeat, so where two gadgets share one, only the
// first is found.
int gadgetNamed(const std::string& sName) {
  for (int n = 4097; n <= gnLastGadgetNo; n++)
    if (gaGadgetProps[n - 4096].sName == sName && guiIsGadget(n)) return n;
  return 0;
}
// Gadget numbers start above 4096 and the table is indexed from there: gadget 4097 has entry 1. A
// number of 4096 or less must not be passed in.
const tyGadgetProps& propsOf(int n) { return gaGadgetProps[n - 4096]; }
// Both parts are needed: the mapping colour has to be set, and the gadget has to be kept out of
// the editor's own colouring.
bool mappingColoured(int n) {
  return guiGetGadgetColor(n, GUI_COLOR_BACK) == JIX_DEVMAP_BACK_COLOR && propsOf(n).bAllowEditorColors == 0;
}
// The x of a gadget in the pane when it sits in a row of a list placed in the pane.
int paneX(int nList, int nRowGadget) { return guiGadgetX(nList) + guiGadgetX(nRowGadget); }
int innerHeight(int nList) { return guiGetGadgetAttribute(nList, GUI_ATTR_INNER_HEIGHT); }
int innerWidth(int nList) { return guiGetGadgetAttribute(nList, GUI_ATTR_INNER_WIDTH); }
// The width left inside a list after its vertical scroll bar and its two edges. Content of exactly
// this width needs no sideways scrolling.
int listInnerWidthByRule(int nList) { return guiGadgetWidth(nList) - guiScrollBarWidth() - 2 * guiEdgeWidth(); }

TEST_F(DevicesTab, HasTheSubTabsInOrderWithTheirCodesAndCaptions) {
  const int p = gWEPDev.pnlDevs;
  ASSERT_EQ(guiCountGadgetItems(p), 7);
  // The code kept with an item is not its position: Live Inputs is item 2 and carries 7. Selecting
  // a sub-tab goes by position, as the picture test does.
  const struct {
    std::string sCaption;
    int nCode;
  } expected[7] = {{"Audio Output", 2}, {"Video Audio", 3}, {"Live Inputs", 7}, {"Input Groups", 8},
                   {"Lighting", 5},     {"Control Send", 6}, {"Cue Control", 10}};
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(guiGetGadgetItemText(p, i), expected[i].sCaption) << i;
    EXPECT_EQ(guiGetGadgetItemData(p, i), expected[i].nCode) << i;
  }
  // Room for two rows of buttons under the sub-tabs.
  EXPECT_EQ(rectOf(p), (tyRect{0, 0, kTabWidth, kTabHeight - 2 * 21 - 2}));
  const int nItemWidth = guiGetGadgetAttribute(p, GUI_ATTR_TAB_CONTENT_WIDTH);
  const int nItemHeight = guiGetGadgetAttribute(p, GUI_ATTR_TAB_CONTENT_HEIGHT);
  for (int c : {gWEPDev.cntTabAudDevs, gWEPDev.cntTabVidAudDevs, gWEPDev.cntTabLiveDevs, gWEPDev.cntTabInGrps,
                gWEPDev.cntTabLightingDevs, gWEPDev.cntTabCtrlDevs, gWEPDev.cntTabCueDevs})
    EXPECT_EQ(rectOf(c), (tyRect{0, 0, nItemWidth, nItemHeight})) << getGadgetName(c);
}

TEST_F(DevicesTab, DeviceMapButtonsAreCentredInTwoRowsWithTheirCaptions) {
  const tyWEPDevGadgets& g = gWEPDev;
  const int aButtons[6] = {g.cmdRetryActivate, g.cmdApplyDevChgs, g.cmdUndoDevChgs,
                           g.cmdSaveAsDevMap,  g.cmdRenameDevMap, g.cmdDeleteDevMap};
  const std::string aCaptions[6] = {"Retry Activating Devices", "Apply Device Changes", "Undo Device Changes",
                                    "Save As Device Map...",    "Rename Device Map As...", "Delete Device Map"};
  const int nRow1 = bottomOf(g.pnlDevs) + 1;
  for (int i = 0; i < 6; i++) {
    ASSERT_TRUE(guiIsGadget(aButtons[i]));
    EXPECT_EQ(guiGetGadgetText(aButtons[i]), aCaptions[i]);
    EXPECT_GE(guiGadgetWidth(aButtons[i]), 160);
    EXPECT_EQ(guiGadgetHeight(aButtons[i]), 21);
    EXPECT_EQ(guiGadgetY(aButtons[i]), i < 3 ? nRow1 : nRow1 + 22);
    // Compares each button of the second row with the one above it: button 4 with button 1. For
    // the first row this compares a button with itself.
    EXPECT_EQ(guiGadgetX(aButtons[i]), guiGadgetX(aButtons[i % 3]));
  }
  const int nGap = guiGadgetX(g.cmdApplyDevChgs) - rightOf(g.cmdRetryActivate);
  EXPECT_EQ(guiGadgetX(g.cmdUndoDevChgs) - rightOf(g.cmdApplyDevChgs), nGap);
  EXPECT_GE(nGap, 0);
  EXPECT_LE(nGap, 16);
  const int nLeft = guiGadgetX(g.cmdRetryActivate);
  const int nRight = kTabWidth - rightOf(g.cmdUndoDevChgs);
  // Halving an odd remainder leaves one side a pixel wider, so a difference of 1 is allowed.
  EXPECT_LE(std::abs(nLeft - nRight), 1);
}

// Checks the calculation alone, with numbers passed in and no gadgets. A button is its widest
// caption plus edges, at least 160, or a third of the tab when three such buttons do not fit. For
// a tab of 500, three buttons take 480 and the remaining 20 makes two gaps of 10 with no margin.
// For 900 the gap stops at 16 and the margin is (900 - 480 - 32) / 2 = 194.
TEST_F(DevicesTab, DeviceMapButtonPlacesFollowTheTabWidth) {
  const int nEdges = 2 * guiEdgeWidth();
  const struct {
    int nTab, nWidest, nButton, nGap, nLeft;
  } cases[] = {
      // Narrower than three buttons: a third each, no gap, no margin to speak of.
      {400, 150, 133, 0, 0},
      {301, 100, 100, 0, 0},
      // Wide: the gap is capped at 16 and the row centred.
      {900, 150, 160, 16, (900 - 480 - 32) / 2},
      // Just wider than three buttons: the gap takes the rest.
      {500, 150, 160, 10, 0},
      // A caption wider than the minimum sets the width.
      {900, 200, 200 + nEdges, 16, (900 - 3 * (200 + nEdges) - 32) / 2},
  };
  for (const auto& c : cases) {
    const tyDevMapButtonPlaces r = WEP_devMapButtonPlaces(c.nTab, c.nWidest);
    EXPECT_EQ(r.nButtonWidth, c.nButton) << c.nTab << " " << c.nWidest;
    EXPECT_EQ(r.nGap, c.nGap) << c.nTab << " " << c.nWidest;
    EXPECT_EQ(r.nLeft, c.nLeft) << c.nTab << " " << c.nWidest;
  }
}

TEST_F(AudioOutputPane, HasAllRowsNumberedWithTheMappingSideLinedUp) {
  const tyWEPDevGadgets& g = gWEPDev;
  const int nW = guiGadgetWidth(g.cntTabAudDevs);
  // The list starts where the side bar ends, 1 + 28 = 29, and stops 10 short of the pane's right
  // side.
  EXPECT_EQ(rectOf(g.scaAudDevs), (tyRect{29, 105, nW - 39, 168}));
  EXPECT_EQ(innerHeight(g.scaAudDevs), 512 * 21);
  EXPECT_EQ(innerWidth(g.scaAudDevs), listInnerWidthByRule(g.scaAudDevs));
  // First, second, middle and last rows stand for the 512. The later ones exist because the
  // suite's set-up asked for every row.
  for (int i : {0, 1, 255, 511}) {
    EXPECT_EQ(guiGetGadgetText(g.lblAudDevNo[i]), "A" + std::to_string(i + 1));
    EXPECT_EQ(rectOf(g.lblAudDevNo[i]), (tyRect{2, 21 * i + 1, 32, 19}));
    EXPECT_EQ(guiGetGadgetColor(g.lblAudDevNo[i], GUI_COLOR_BACK), JIX_DEVNO_BACK_COLOR);
    // The row's container is at 185 inside a list placed at 29, which makes 214, the x of the
    // mapping box above it.
    EXPECT_EQ(paneX(g.scaAudDevs, g.cntAudPhysDev[i]), 214) << i;
    EXPECT_EQ(guiGadgetY(g.cntAudPhysDev[i]), 21 * i);
    EXPECT_TRUE(mappingColoured(g.cntAudPhysDev[i]));
    EXPECT_EQ(getGadgetName(g.txtAudLogicalDev[i]), "txtAudLogicalDev[" + std::to_string(i) + "]");
    EXPECT_EQ(getGadgetArrayIndex(g.cboAudPhysicalDev[i]), i);
    EXPECT_TRUE(guiGadgetDisabled(g.chkAudActive[i]));
  }
  // A set drops repeats, so a size of 512 proves that every row has a slider of its own.
  std::set<int> sliders(g.PR_OutputGain.begin(), g.PR_OutputGain.end());
  EXPECT_EQ(sliders.size(), 512u);
  EXPECT_EQ(guiGadgetX(g.cntAudDevMap), 214);
  EXPECT_EQ(guiGadgetX(g.cntAudPhysDevLabels), 214);
  EXPECT_EQ(rectOf(g.cntAudDevMap), (tyRect{214, 0, nW - 216, 84}));
  EXPECT_TRUE(mappingColoured(g.cntAudDevMap));
  EXPECT_TRUE(mappingColoured(g.cntAudPhysDevLabels));
  // The captions container ends 2 right of "Active?", which is sized to its text.
  EXPECT_EQ(guiGadgetWidth(g.cntAudPhysDevLabels), rightOf(g.lblAudActive) + 2);
  EXPECT_EQ(guiGadgetWidth(g.lblAudActive), guiGadgetRequiredWidth(g.lblAudActive));
  // The line fills the gap between the mapping box, which ends at 84, and the list, which starts
  // at 105. The second line carries it on through all the rows at the list's own x of 185.
  EXPECT_EQ(rectOf(g.lnAudVertSep), (tyRect{214, 84, 1, 21}));
  EXPECT_EQ(rectOf(g.lnAudVertSepInSCA), (tyRect{185, 0, 1, 512 * 21}));
}

TEST_F(AudioOutputPane, SideBarHasTheFourStandardButtons) {
  const tyWEPDevGadgets& g = gWEPDev;
  // Four buttons of 24 make the height of 96, and 2 on each side of a button makes the width of
  // 28.
  EXPECT_EQ(rectOf(g.cntAudDevSideBar), (tyRect{1, 105, 28, 96}));
  EXPECT_FALSE(guiGadgetHidden(g.cntAudDevSideBar));
  const int aTypes[4] = {3, 4, 12, 13};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(rectOf(g.imgAudButtonTBS[i]), (tyRect{2, 24 * i, 24, 24}));
    EXPECT_EQ(propsOf(g.imgAudButtonTBS[i]).nStdButtonType, aTypes[i]);
    EXPECT_EQ(getGadgetName(g.imgAudButtonTBS[i]), "imgAudButtonTBS[" + std::to_string(i) + "]");
  }
}

TEST_F(AudioOutputPane, CaptionsTipsAndHiddenControls) {
  const tyWEPDevGadgets& g = gWEPDev;
  const struct {
    int n;
    std::string sText;
  } captions[] = {
      {g.lblAudDevsReqd, "Devices Required in Cues"},
      {g.lblAudDevName, "Name Used\nin Cues"},
      {g.lblAudMapping, "Mapping to Physical Devices on this Computer"},
      {g.lblAudDevMap, "Device Map"},
      {g.lblAudioDriver[0], "Audio Driver"},
      {g.cmdDriverSettings[0], "Driver Settings..."},
      {g.lblGainDB, "dB"},
      {g.lblAudActive, "Active?"},
      {g.chkAutoInclude, ""},
      {g.btnDfltDevCenter, "Center"},
      {g.cmdTestToneContinuous, "Continuous Test Tone"},
  };
  for (const auto& c : captions)
    if (!c.sText.empty()) {
      EXPECT_EQ(guiGetGadgetText(c.n), c.sText) << getGadgetName(c.n);
    }
  // This caption is read with getOwnText, unlike those in the table above.
  EXPECT_EQ(getOwnText(g.chkAutoInclude), "Auto-Include this device when adding new cues");
  EXPECT_EQ(guiGetGadgetToolTip(g.cboDevMap), "Device Map on THIS computer - other computers may use a different Device Map");
  EXPECT_EQ(guiGetGadgetToolTip(g.cboAudioDriver),
            "Audio Driver on THIS computer - other computers may use a different Audio Driver");
  // The device map's caption whole, however long, with its list after it.
  const tyRect rMap = rectOf(g.lblAudDevMap);
  // The width is set to 0 on both sides because it depends on the text; the next two checks give
  // its lower limits.
  EXPECT_EQ((tyRect{rMap.x, rMap.y, 0, rMap.h}), (tyRect{4, 27, 0, 17}));
  EXPECT_GE(rMap.w, gnDevMapLblWidth);
  EXPECT_GE(rMap.w, guiCaptionWidth(g.lblAudDevMap));
  EXPECT_EQ(guiGadgetX(g.cboDevMap), rightOf(g.lblAudDevMap) + 7);
  // The cancel button starts hidden in the continuous button's place.
  EXPECT_TRUE(guiGadgetHidden(g.cmdTestToneCancel));
  EXPECT_FALSE(guiGadgetHidden(g.cmdTestToneContinuous));
  // The two buttons share one rectangle, so showing one and hiding the other moves nothing else in
  // the row.
  EXPECT_EQ(rectOf(g.cmdTestToneCancel), rectOf(g.cmdTestToneContinuous));
  EXPECT_EQ(guiGadgetX(g.cmdTestToneCancel), rightOf(g.cmdTestToneShort) + 4);
  // The detail area under the list, with its two tabs.
  EXPECT_EQ(rectOf(g.pnlAudDevDetail), (tyRect{0, 281, guiGadgetWidth(g.cntTabAudDevs),
                                                guiGadgetHeight(g.cntTabAudDevs) - 281}));
  EXPECT_EQ(guiCountGadgetItems(g.pnlAudDevDetail), 2);
  EXPECT_EQ(getGadgetName(g.txtProdDBLevel), "txtProdDBLevel");
}

TEST_F(VideoAudioPane, ListIsFittedToItsRows) {
  const tyWEPDevGadgets& g = gWEPDev;
  EXPECT_EQ(innerHeight(g.scaVidAudDevs), 16 * 21);
  for (int i : {0, 15}) {
    EXPECT_EQ(guiGetGadgetText(g.lblVidAudDevNo[i]), "V" + std::to_string(i + 1));
    EXPECT_EQ(paneX(g.scaVidAudDevs, g.cntVidAudPhysDev[i]), 139);
    // Each row's mapping side ends 4 right of its dB field.
    EXPECT_EQ(guiGadgetWidth(g.cntVidAudPhysDev[i]), rightOf(g.txtVidAudOutputGainDB[i]) + 4);
  }
  // Unlike the audio output list, only as wide inside as the rows need.
  EXPECT_EQ(innerWidth(g.scaVidAudDevs), rightOf(g.cntVidAudPhysDev[0]));
  // The reverse of the audio output rule: here the rows set the inner width, and the scroll bar
  // and edges are added to get the outer one.
  EXPECT_EQ(guiGadgetWidth(g.scaVidAudDevs), rightOf(g.cntVidAudPhysDev[0]) + guiScrollBarWidth() + 2 * guiEdgeWidth());
  // Captions and rows have the same width, so the headings stand over their columns.
  EXPECT_EQ(guiGadgetWidth(g.cntVidAudPhysDevLabels), guiGadgetWidth(g.cntVidAudPhysDev[0]));
  EXPECT_EQ(rectOf(g.cntVidAudDevMap), (tyRect{139, 0, guiGadgetWidth(g.cntTabVidAudDevs) - 141, 62}));
  EXPECT_TRUE(guiGadgetDisabled(g.txtVidAudDevMap));
  EXPECT_EQ(guiCountGadgetItems(g.pnlVidAudDevDetail), 1);
}

TEST_F(VideoAudioPane, GainSlidersShareTheAudioOutputNamesButNotTheirIndexes) {
  const tyWEPDevGadgets& g = gWEPDev;
  // The sliders of both panes go by the same names, so they are told apart by gadget number: no
  // number of this pane may be among the audio output ones.
  std::set<int> audio(g.PR_OutputGain.begin(), g.PR_OutputGain.end());
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(audio.count(g.PR_VidAudOutputGain[i]), 0u) << i;
    // A slider's canvas is named after the slider.
    EXPECT_EQ(gadgetNamed("PR_OutputGain" + std::to_string(i + 1) + "\\cvsSlider") > 0, true);
  }
  // The audio output pane has a field of this same name, so a search by name cannot tell the two
  // apart; use the record's fields.
  EXPECT_EQ(getGadgetName(g.txtVidAudProdDBLevel), "txtProdDBLevel");
}

TEST_F(LiveInputPane, FollowsTheAudioOutputPatternWithInputs) {
  const tyWEPDevGadgets& g = gWEPDev;
  EXPECT_EQ(innerHeight(g.scaLiveDevs), 512 * 21);
  // Follows the audio output rule, where the inner width comes from the list's width and not from
  // its rows.
  EXPECT_EQ(innerWidth(g.scaLiveDevs), listInnerWidthByRule(g.scaLiveDevs));
  for (int i : {0, 511}) {
    EXPECT_EQ(guiGetGadgetText(g.lblLiveDevNo[i]), "L" + std::to_string(i + 1));
    EXPECT_EQ(paneX(g.scaLiveDevs, g.cntLivePhysDev[i]), 214);
  }
  EXPECT_EQ(guiGadgetX(g.cntLiveDevMap), 214);
  EXPECT_EQ(guiGadgetX(g.cntLivePhysDevLabels), 214);
  EXPECT_EQ(guiGetGadgetText(g.lblInputGain), "Input Gain");
  EXPECT_EQ(guiGetGadgetText(g.lblAudioDriver[1]), "Audio Driver");
  EXPECT_TRUE(guiGadgetDisabled(g.txtLiveAudioDriver));
  EXPECT_TRUE(guiGadgetDisabled(g.txtLiveDevMap));
  EXPECT_TRUE(guiGadgetHidden(g.cmdLiveTestCancel));
  // As with the test tone buttons, cancel lies exactly over start and is hidden at first.
  EXPECT_EQ(rectOf(g.cmdLiveTestCancel), rectOf(g.cmdLiveTestStart));
  EXPECT_EQ(guiGadgetX(g.cmdLiveTestStart), guiGadgetX(g.cboOutputDevForLiveTest));
  EXPECT_EQ(guiCountGadgetItems(g.pnlLiveDevDetail), 2);
}

TEST_F(InputGroupPane, HasNoMappingSideAndWholeRowsOfAssignedInputs) {
  const tyWEPDevGadgets& g = gWEPDev;
  EXPECT_EQ(innerHeight(g.scaInGrps), 16 * 21);
  EXPECT_EQ(guiGadgetY(g.scaInGrps), 54);
  EXPECT_EQ(guiGetGadgetText(g.lblInGrpNo[15]), "G16");
  // A result of 0 means that no live gadget has the name, so neither a mapping box nor a mapping
  // side in the rows was built.
  EXPECT_EQ(gadgetNamed("cntInGrpDevMap"), 0);
  EXPECT_EQ(gadgetNamed("cntInGrpPhysDev[0]"), 0);
  EXPECT_FALSE(guiGadgetHidden(g.cntInGrpSideBar));
  const int nList = g.scaInGrpDevs;
  const int nHeight = guiGadgetHeight(nList);
  // The height available to the list: from its top to 8 above the bottom of the detail container.
  const int nRoom = guiGadgetHeight(g.cntInGrpDetail) - 8 - guiGadgetY(nList);
  // Together these three checks say that the height is the largest multiple of 21 that fits. With
  // a room of 100 it would be 84, because 84 + 21 = 105 is too much.
  EXPECT_EQ(nHeight % 21, 0);
  EXPECT_LE(nHeight, nRoom);
  EXPECT_GT(nHeight + 21, nRoom);
  EXPECT_EQ(innerHeight(nList), 512 * 21);
  EXPECT_EQ(rectOf(g.cboInGrpLogicalDev[511]), (tyRect{4, 511 * 21, 160, 21}));
}

TEST_F(ControlPanes, LightingAndControlSendRowsAndHiddenSettings) {
  const tyWEPDevGadgets& g = gWEPDev;
  EXPECT_EQ(innerHeight(g.scaLightingDevs), 4 * 21);
  EXPECT_EQ(innerHeight(g.scaCtrlDevs), 16 * 21);
  EXPECT_EQ(guiGetGadgetText(g.lblLightingDevNo[3]), "LT4");
  EXPECT_EQ(guiGetGadgetText(g.lblCtrlDevNo[15]), "S16");
  for (int i = 0; i < 4; i++) EXPECT_EQ(paneX(g.scaLightingDevs, g.cntLightingPhysDev[i]), 241);
  for (int i = 0; i < 16; i++) {
    // The mapping side starts at the same x in both panes, and its rows are as wide as the
    // captions above them.
    EXPECT_EQ(paneX(g.scaCtrlDevs, g.cntCtrlPhysDev[i]), 241);
    EXPECT_EQ(guiGadgetWidth(g.cntCtrlPhysDev[i]), guiGadgetWidth(g.cntCtrlPhysDevLabels));
    EXPECT_TRUE(guiGadgetDisabled(g.txtCtrlPhysDevInfo[i]));
  }
  EXPECT_EQ(rectOf(g.cntCtrlDevMap), (tyRect{241, 0, guiGadgetWidth(g.cntTabCtrlDevs) - 243, 53}));
  // The settings containers start hidden, and the logic shows the one it needs. The picture test
  // does the same by hand and hides it again.
  for (int n : {g.cntDMXSettings[0], g.cntMIDISettings[0], g.cntRS232Settings[0], g.cntNetworkSettings[0], g.cntHTTPSettings})
    EXPECT_TRUE(guiGadgetHidden(n)) << getGadgetName(n);
  // Margins of 4 left and right; 17 at the top and 19 off the height leave 2 at the bottom.
  EXPECT_EQ(rectOf(g.cntMIDISettings[0]), (tyRect{4, 17, guiGadgetWidth(g.cntCtrlDevDetail) - 8,
                                                   guiGadgetHeight(g.cntCtrlDevDetail) - 19}));
  EXPECT_TRUE(propsOf(g.lblCtrlDevDetail).bReverseEditorColors);
  // The serial default button keeps its parameter for the logic to fill.
  EXPECT_EQ(guiGetGadgetText(g.cmdRS232Default[0]), "Set $1 to Default Settings");
  EXPECT_EQ(guiGetGadgetText(g.lblCtrlInfo), "JIX -> External Equipment");
  // The boxes of this computer's ports end 12 right of their combo boxes.
  EXPECT_EQ(guiGadgetWidth(g.cntPhysMidi[0]), rightOf(g.cboMidiOutPort) + 12);
  EXPECT_EQ(guiGadgetWidth(g.cntPhysRS232[0]), rightOf(g.cboRS232Port[0]) + 12);
  EXPECT_EQ(guiGadgetWidth(g.cntPhysNetwork[0]), rightOf(g.txtRemotePort[0]) + 12);
  EXPECT_TRUE(guiGadgetHidden(g.txtRemoteHost[0]));
  EXPECT_TRUE(guiGadgetHidden(g.cmdCompIPAddresses[0]));
}

TEST_F(ControlPanes, NetworkRoleSharesTheProtocolRowOnTheSendingSideOnly) {
  const tyWEPDevGadgets& g = gWEPDev;
  // Index 0 is the control send pane, where the role follows the protocol on the same line. In the
  // cue control pane, index 1, it stands 23 lower.
  EXPECT_EQ(guiGadgetY(g.cboNetworkRole[0]), guiGadgetY(g.cboNetworkProtocol[0]));
  EXPECT_EQ(guiGadgetX(g.lblNetworkRole[0]), rightOf(g.cboNetworkProtocol[0]) + 5);
  EXPECT_EQ(guiGadgetY(g.cboNetworkRole[1]), guiGadgetY(g.cboNetworkProtocol[1]) + 23);
}

TEST_F(ControlPanes, FourMessageResponseRowsWithColumnsAtLeast90Wide) {
  const tyWEPDevGadgets& g = gWEPDev;
  EXPECT_EQ(innerHeight(g.scaNetworkMsgResponses), 4 * 21);
  // The list is as high outside as its four rows are inside, 4 * 21 = 84, so all of them show
  // without scrolling.
  EXPECT_EQ(guiGadgetHeight(g.scaNetworkMsgResponses), 84);
  EXPECT_EQ(innerWidth(g.scaNetworkMsgResponses), rightOf(g.lblNetworkReplyMsg) + 4);
  for (int j = 0; j < 4; j++) {
    EXPECT_GE(guiGadgetWidth(g.txtNetworkReceiveMsg[j]), 90);
    EXPECT_EQ(guiGadgetWidth(g.txtNetworkReplyMsg[j]), guiGadgetWidth(g.txtNetworkReceiveMsg[j]));
    EXPECT_EQ(guiGadgetY(g.cboNetworkMsgAction[j]), 21 * j);
  }
  // The text of action 3 sets the combo box's width, with room added for the arrow and the edges.
  const int nAction = GetTextWidth(decodeNetworkMsgActionL(3), 1) + guiScrollBarWidth() + 4 * guiEdgeWidth();
  EXPECT_EQ(guiGadgetWidth(g.cboNetworkMsgAction[0]), nAction);
  // The CR / LF box is cut to the wider check box and its margins.
  const int nChecks = std::max(getOwnGadgetReqdWidth(g.chkNetworkReplyMsgAddCR), getOwnGadgetReqdWidth(g.chkNetworkReplyMsgAddLF));
  EXPECT_EQ(guiGadgetWidth(g.cntNetworkAddCRLF), nChecks + 25);
  EXPECT_EQ(guiGadgetX(g.cntNetworkAddCRLF), rightOf(g.scaNetworkMsgResponses));
  // The check boxes and their captions lie within the response area.
  EXPECT_LE(rightOf(g.cntNetworkAddCRLF), guiGadgetWidth(g.cntNetworkMsgResponses));

  const int nSbEdges = guiScrollBarWidth() + 2 * guiEdgeWidth();
  // Area, action and check box widths, then the expected column. What the area has left after the
  // action column and its 26, the check boxes, the scroll bar and the edges is shared by two equal
  // columns. In the third case that is 600 - 200 - 26 - 80 = 294, less nSbEdges, then halved. A
  // result below 90, as for an area of 100 or 0, becomes 90.
  const struct {
    int nArea, nAction, nChecks, nExpected;
  } cases[] = {{100, 200, 80, 90},
               {0, 0, 0, 90},
               {600, 200, 80, (600 - 200 - 26 - 80 - nSbEdges) / 2},
               {1000, 100, 36, (1000 - 126 - 36 - nSbEdges) / 2}};
  for (const auto& c : cases)
    EXPECT_EQ(WEP_msgResponseColumnWidth(c.nArea, c.nAction, c.nChecks), c.nExpected) << c.nArea;
}

TEST_F(CueControlPane, ListIsExactlyFourRowsHighWithoutSideBar) {
  const tyWEPDevGadgets& g = gWEPDev;
  EXPECT_EQ(rectOf(g.scaCueDevs), (tyRect{29, 74, guiGadgetWidth(g.cntTabCueDevs) - 39, 84}));
  // Inner and outer heights are both 84, so the four rows never need to scroll.
  EXPECT_EQ(innerHeight(g.scaCueDevs), 84);
  EXPECT_EQ(gadgetNamed("cntCueDevSideBar"), 0);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(guiGetGadgetText(g.lblCueDevNo[i]), "C" + std::to_string(i + 1));
    EXPECT_EQ(guiGadgetX(g.lblCueDevNo[i]), 12);
    // The mapping side starts at 215 here, one right of the audio output pane's 214.
    EXPECT_EQ(paneX(g.scaCueDevs, g.cntCuePhysDev[i]), 215);
  }
  // The list ends at 74 + 84 = 158, and the detail area starts 8 below it.
  EXPECT_EQ(guiGadgetY(g.cntCueDevDetail), 166);
  for (int n : {g.cntMIDISettings[1], g.cntRS232Settings[1], g.cntNetworkSettings[1], g.cntDMXSettings[1], g.cntMSC,
                g.cntNonMSC, g.lblGoMacro, g.cboGoMacro, g.txtRemoteHost[1], g.txtLocalPort[1], g.cmdCompIPAddresses[1]})
    EXPECT_TRUE(guiGadgetHidden(n)) << getGadgetName(n);
  // The height left under the top 17 of the detail area. The DMX settings take all of it, and the
  // two frames on the right have to end at the same depth.
  const int nQ = guiGadgetHeight(g.cntCueDevDetail) - 17;
  EXPECT_EQ(rectOf(g.cntDMXSettings[1]), (tyRect{0, 17, guiGadgetWidth(g.cntCueDevDetail), nQ}));
  // Two frames on the right: the second 1 below the first, to the bottom.
  EXPECT_EQ(guiGadgetY(g.cntMidiSpecial), bottomOf(g.cntMidiAssigns) + 1);
  EXPECT_EQ(bottomOf(g.cntMidiSpecial), nQ);
  EXPECT_EQ(innerHeight(g.scaMidiSpecial), 20 * 21);
  EXPECT_EQ(innerHeight(g.scaX32Special), 6 * 21);
  // Channel fields are 22 apart from 40 down, so the ninth stands at 216.
  EXPECT_EQ(guiGadgetY(g.txtDMXChannel[8]), 40 + 8 * 22);
  EXPECT_EQ(propsOf(g.edgRS232Assigns).nFontNo, 21);
}

TEST_F(CueControlPane, LongHostCaptionIsNarrowedSoTheHostFieldFits) {
  const tyWEPDevGadgets& g = gWEPDev;
  // The first two checks are preconditions: the long text put in by the suite's set-up is on the
  // label, and it needs more than 266 - 4 - 105 = 157. Without them the narrowing below would
  // prove nothing.
  ASSERT_EQ(guiGetGadgetText(g.lblRemoteHost[1]), kLongHostText);
  ASSERT_GT(guiGadgetRequiredWidth(g.lblRemoteHost[1]), 266 - 4 - 105);
  // Out of 266, the left margin takes 4, the host field is left 100 and the gap takes 5, so the
  // label stops at 157.
  EXPECT_EQ(guiGadgetWidth(g.lblRemoteHost[1]), 266 - 4 - 100 - 5);
  EXPECT_LE(rightOf(g.txtRemoteHost[1]), guiGadgetWidth(g.cntPhysNetwork[1]));
  // The port label takes the narrowed width too, which keeps the two labels in one column.
  EXPECT_EQ(guiGadgetX(g.lblRemotePort[1]), guiGadgetX(g.lblRemoteHost[1]));
  EXPECT_EQ(guiGadgetWidth(g.lblRemotePort[1]), guiGadgetWidth(g.lblRemoteHost[1]));
}

TEST_F(CueControlPane, DMXTriggerOptionsAreWrappedMultiLineAndTheFirstIsSelected) {
  const tyWEPDevGadgets& g = gWEPDev;
  // Each option is 34 high and the next follows directly: 19, 53, 87.
  int y = 19;
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(rectOf(g.optDMXTrgCtrl[i]), (tyRect{2, y, 208, 34})) << i;
    y += 34;
    std::string sText = guiGetGadgetText(g.optDMXTrgCtrl[i]);
    // Wrapped only at blanks: the words are all there, in order.
    std::string sJoined = sText;
    for (char& c : sJoined)
      if (c == '\n') c = ' ';
    // With line breaks turned back into blanks the text has to equal the language table's, so a
    // break that split a word or dropped a character would show here.
    EXPECT_EQ(sJoined, Lang("WEP", "optDMXTrgCtrl[" + std::to_string(i) + "]"));
  }
  // The longest text does not fit one line of the option less 15.
  EXPECT_NE(guiGetGadgetText(g.optDMXTrgCtrl[0]).find('\n'), std::string::npos);
  // One option in each group starts selected, so the trigger control and the preference each have
  // a value from the start.
  EXPECT_EQ(guiGetGadgetState(g.optDMXTrgCtrl[0]), 1);
  EXPECT_EQ(guiGetGadgetState(g.optDMXTrgCtrl[1]), 0);
  EXPECT_EQ(guiGetGadgetState(g.optDMXInPref[0]), 1);
  EXPECT_EQ(guiGetGadgetText(g.lblDMXTrgValue), "* Trigger Value");
}

TEST_F(DevicesTab, PictureOfEachPane) {
  const std::string aNames[7] = {"audio-output", "video-audio", "live-inputs", "input-groups",
                                 "lighting",     "control-send", "cue-control"};
  // Goes by tab position, which is also the order of the file names above. Selecting a tab brings
  // its page to the front before the window is saved.
  for (int i = 0; i < 7; i++) {
    guiSetGadgetState(gWEPDev.pnlDevs, i);
    EXPECT_EQ(guiGetGadgetState(gWEPDev.pnlDevs), i);
    const std::string path = jixtest::artefactDir() + "/devpane-" + aNames[i] + ".png";
    ASSERT_TRUE(guiSaveWindowPNG(kWindow, path)) << path;
  }
  // Show a control pane's settings as the logic would, for the picture.
  setVisible(gWEPDev.cntNetworkSettings[0], 1);
  // Position 5 is Control Send; its code in the item data is 6.
  guiSetGadgetState(gWEPDev.pnlDevs, 5);
  EXPECT_TRUE(guiSaveWindowPNG(kWindow, jixtest::artefactDir() + "/devpane-control-send-network.png"));
  // Every test shares the one build, so the container is hidden again. Left visible, it would
  // break the checks that the settings start hidden in any test that runs later.
  setVisible(gWEPDev.cntNetworkSettings[0], 0);
  setVisible(gWEPDev.cntDMXSettings[1], 1);
  guiSetGadgetState(gWEPDev.pnlDevs, 6);
  EXPECT_TRUE(guiSaveWindowPNG(kWindow, jixtest::artefactDir() + "/devpane-cue-control-dmx.png"));
  // Hidden again for the same reason: the cue control test expects these settings hidden at the
  // start.
  setVisible(gWEPDev.cntDMXSettings[1], 0);
}

}  // namespace
