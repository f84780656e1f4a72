// The lighting panel: the lighting device, a side bar of row buttons, a
// scrolling list of 32 DMX item rows (number, item string, value slider), the
// default fade and fade-out-others boxes with their columns lined up, the
// resulting DMX values and the live test strip.
#include <algorithm>
#include <string>

#include "mainwin/SliderControl.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;
using editorbuild::bottomOf;
using editorbuild::rgb;
using editorbuild::rightOf;

// Builds the lighting panel's gadgets inside the shared sub-cue frame and keeps their numbers in
// gWQK. createfmEditQK starts it, and createSubPanelFrame calls back into fillLighting while the
// detail container's gadget list is open. The parts are laid out from top to bottom, with later
// ones reading the position and size of earlier ones, so the order of creation matters. Across a
// row, gnNextX carries the right edge of the last fitted or created gadget to the next one.
tyWQKGadgets gWQK;
int bQKCreated = 0;

namespace {

constexpr int kGrey = rgb(128, 128, 128), kWhite = rgb(255, 255, 255);
constexpr int kFontBold = 2, kFontCueBold = 38;
constexpr int kSliderDMX = 11;

// The item list's columns, in pixels.
struct tyColumns {
  int nItemNoWidth, nStrX, nStrWidth, nValueX, nValueWidth, nRowHeight;
  // Inner is the whole scrolled content, outer the part of it on screen with the scroll bar and
  // edges added.
  int nInnerWidth, nInnerHeight, nOuterWidth, nOuterHeight;
};

// Computes the sizes once, so that the headings and the list rows work from the same numbers.
// Sizes are scaled before they are added or multiplied, which keeps the content height an exact
// multiple of the row height.
tyColumns columns() {
  tyColumns c{};
  c.nItemNoWidth = sx(10);
  c.nStrX = sx(4) + c.nItemNoWidth + sx(2);
  c.nStrWidth = sx(240);
  c.nValueX = c.nStrX + c.nStrWidth + gnGap5;
  c.nValueWidth = sx(200);
  c.nRowHeight = sy(19);
  c.nInnerWidth = c.nItemNoWidth + c.nStrWidth + c.nValueWidth + 3 * gnGap5;
  c.nInnerHeight = JIX_WQK_ITEMS * c.nRowHeight;
  // The scroll bar and both edges are added on top of the content width, so the bar takes no room
  // from the columns.
  c.nOuterWidth = c.nInnerWidth + guiScrollBarWidth() + 2 * guiEdgeWidth() + gnGap5;
  // Eight rows show at a time: with a row of 19 pixels the window is 152 high over a content of 32
  // * 19 = 608.
  c.nOuterHeight = 8 * c.nRowHeight;
  return c;
}

// A label made exactly as wide as its caption needs; with bSetNextX the next x follows it.
int fittedLabel(int x, int y, int w, int h, const std::string& sText, int nFlags, const char* sName, int bSetNextX) {
  // The width passed in is provisional; the minimum of 0 on the next line lets the caption alone
  // decide.
  const int n = label(x, y, w, h, sText, nFlags, sName);
  setGadgetWidth(n, 0, bSetNextX);
  return n;
}

void createSideBar() {
  gWQK.lblLogicalDev =
      fittedLabel(sx(40), sy(9), sx(110), sy(17), Lang("WQK", "lblLogicalDev"), GUI_TEXT_RIGHT, "lblLogicalDev", 1);
  gWQK.cboLogicalDev = combo(gnNextX + gnGap5, sy(6), sx(150), sy(21), "cboLogicalDev");
  gWQK.cntLightingSideBar = jixContainerGadget(sx(3), sy(57), sx(30), sy(96), 0, "cntLightingSideBar");
  setAllowEditorColors(gWQK.cntLightingSideBar, 0);
  // The offset is scaled from the full 24 * i, so rounding does not add up from button to button.
  // Four buttons of 24 fill the side bar's height of 96.
  for (int i = 0; i < 4; i++)
    gWQK.imgButtonTBS[i] = jixStandardButton(sx(3), sy(24.0 * i), sx(24), sy(24), kSideButtons[i], indexed("imgButtonTBS", i));
  jixCloseGadgetList();  // cntLightingSideBar
}

void createItemList(const tyColumns& c) {
  // The scroll step is one row height, so a step moves the list by a whole item.
  gWQK.scaDMXItems = jixScrollAreaGadget(sx(4), sy(17), c.nOuterWidth, c.nOuterHeight, c.nInnerWidth, c.nInnerHeight,
                                         c.nRowHeight, GUI_SCROLLAREA_BORDERLESS, "scaDMXItems");
  for (int i = 0; i < JIX_WQK_ITEMS; i++)
    gWQK.cvsItemNo[i] = jixCanvasGadget(0, i * c.nRowHeight, c.nItemNoWidth, c.nRowHeight, 0, indexed("cvsItemNo", i));
  // Canvases start at x 0 and share one width, so the first one gives the x for every row's field.
  const int nStrX = rightOf(gWQK.cvsItemNo[0]) + gnGap5;
  for (int i = 0; i < JIX_WQK_ITEMS; i++)
    gWQK.txtDMXItemStr[i] = field(nStrX, i * c.nRowHeight, c.nStrWidth, c.nRowHeight, indexed("txtDMXItemStr", i),
                                  Lang("WQK", "txtDMXItemStrTT"));
  for (int i = 0; i < JIX_WQK_ITEMS; i++)
    gWQK.sldDMXValue[i] = slider(indexed("QK_DMXValue", i), gWQK.scaDMXItems, c.nValueX, i * c.nRowHeight,
                                 c.nValueWidth, c.nRowHeight, kSliderDMX, 100);
  jixCloseGadgetList();  // scaDMXItems
}

// One fade box: its caption, its combo with the three choices, the time and "seconds".
void createFadeBox(int y, int& nBox, int& nLabel, int& nCombo, int i, const char* sBox, const char* sLabelKey,
                   const std::string (&sItems)[3], const char* sComboName, const char* sTipKey) {
  // The scroll area's x plus the field's x inside it puts the box's left edge under the item
  // strings. The width is provisional until alignFadeBoxes sets it from the content.
  nBox = jixContainerGadget(guiGadgetX(gWQK.scaDMXItems) + guiGadgetX(gWQK.txtDMXItemStr[0]), y,
                            guiGadgetWidth(gWQK.scaDMXItems), sy(27), GUI_CONTAINER_FLAT, sBox);
  nLabel = fittedLabel(sx(8), sy(6), 100, sy(17), Lang("WQK", sLabelKey), GUI_TEXT_RIGHT, sLabelKey, 1);
  // The combo, the time field and the unit are each placed from gnNextX, so a gadget created
  // between them would shift the rest of the box.
  nCombo = combo(gnNextX + gnGap5, sy(2), sx(50), sy(21), sComboName, Lang("WQK", sTipKey));
  for (int k = 0; k < 3; k++) jixAddGadgetItem(nCombo, sItems[k], k);
  gWQK.txtFadeTime[i] = field(gnNextX + gnGap5, sy(2), sx(40), sy(21), indexed("txtFadeTime", i));
  gWQK.lblSeconds[i] =
      fittedLabel(gnNextX + gnGap5, sy(6), 100, sy(17), Lang("Common", "Seconds"), 0, indexed("lblSeconds", i).c_str(), 0);
  jixCloseGadgetList();
}

void moveX(int n, int x) { guiResizeGadget(n, x, GUI_KEEP, GUI_KEEP, GUI_KEEP); }

// Lines up the two boxes' columns: one label width, one combo width, and
// the boxes as wide as their content with the left margin mirrored.
void alignFadeBoxes() {
  // Runs after both boxes exist and goes from left to right, as each column starts where the one
  // before it ends. Labels 90 and 120 wide both become 120; from a left margin of 8 they end at
  // 128, and with a gap of 5 both combos move to 133. The captions are right-aligned, so they
  // still end next to their combos.
  const int w = std::max(guiGadgetWidth(gWQK.lblDefFadeAction), guiGadgetWidth(gWQK.lblFadeOutOthersAction));
  for (int n : {gWQK.lblDefFadeAction, gWQK.lblFadeOutOthersAction}) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  setComboBoxesWidth(guiGadgetWidth(gWQK.cboDefFadeAction), gWQK.cboDefFadeAction, gWQK.cboFadeOutOthersAction);
  int x = rightOf(gWQK.lblDefFadeAction) + gnGap5;
  for (int n : {gWQK.cboDefFadeAction, gWQK.cboFadeOutOthersAction}) moveX(n, x);
  x = rightOf(gWQK.cboDefFadeAction) + gnGap5;
  for (int n : gWQK.txtFadeTime) moveX(n, x);
  x = rightOf(gWQK.txtFadeTime[0]) + gnGap5;
  for (int n : gWQK.lblSeconds) moveX(n, x);
  // Both unit labels have the same caption and x by now, so the first one's right edge holds for
  // both boxes.
  const int nBoxWidth = rightOf(gWQK.lblSeconds[0]) + guiGadgetX(gWQK.lblDefFadeAction) + 2;
  for (int n : {gWQK.cntDefFadeTime, gWQK.cntFadeOutOthers}) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, nBoxWidth, GUI_KEEP);
}

void createDMXArea() {
  const tyColumns c = columns();
  gWQK.cntDMX = jixContainerGadget(sx(36), sy(40), gnEditorScaInnerWidth - sx(36), sy(250), 0, "cntDMX");
  gWQK.lblDMXItems = label(c.nStrX + sx(8), 0, c.nStrWidth - sx(8), sy(17), Lang("WQK", "lblDMXItems"), 0, "lblDMXItems");
  gWQK.lblDMXValue =
      label(c.nValueX, 0, c.nValueWidth, sy(17), Lang("WQK", "lblDMXValue"), GUI_TEXT_CENTER, "lblDMXValue");
  // The list has to exist before the fade boxes, which take their position from the scroll area
  // and its first string field.
  createItemList(c);
  const std::string sDefItems[3] = {Lang("Common", "None"), Lang("WQK", "DF_Prod"), Lang("WQK", "DF_User") + " -->"};
  const std::string sOutItems[3] = {Lang("WQK", "FO_None"), Lang("WQK", "FO_Def"), Lang("WQK", "FO_User") + " -->"};
  createFadeBox(plusY(bottomOf(gWQK.scaDMXItems), 12), gWQK.cntDefFadeTime, gWQK.lblDefFadeAction,
                gWQK.cboDefFadeAction, 0, "cntDefFadeTime", "lblDefFadeAction", sDefItems, "cboDefFadeAction",
                "cboDefFadeActionTT");
  // The two boxes' borders overlap by a pixel.
  createFadeBox(bottomOf(gWQK.cntDefFadeTime) - 1, gWQK.cntFadeOutOthers, gWQK.lblFadeOutOthersAction,
                gWQK.cboFadeOutOthersAction, 1, "cntFadeOutOthers", "lblFadeOutOthersAction", sOutItems,
                "cboFadeOutOthersAction", "cboFadeOutOthersActionTT");
  // Needs the gadgets of both boxes, so it comes after the second createFadeBox.
  alignFadeBoxes();
  jixCloseGadgetList();  // cntDMX
}

void createValuesAndTest() {
  gWQK.cntDMXValues = jixContainerGadget(guiGadgetX(gWQK.cntDMX), plusY(bottomOf(gWQK.cntDMX), 8),
                                         guiGadgetWidth(gWQK.cntDMX), sy(25), 0, "cntDMXValues");
  gWQK.lblDMXValues = fittedLabel(0, sy(3), sx(92), sy(17), Lang("WQK", "lblDMXValues"), GUI_TEXT_RIGHT, "lblDMXValues", 1);
  // The field fills what the label leaves, up to a margin of 12 units at the right, so a longer
  // translated caption makes the field narrower instead of pushing it out.
  const int x = gnNextX + gnGap5;
  gWQK.txtDMXValues = field(x, 0, guiGadgetWidth(gWQK.cntDMXValues) - x - sx(12), sy(20), "txtDMXValues", "", "",
                            JIX_STRING_READONLY);
  jixCloseGadgetList();  // cntDMXValues
  gWQK.cntTest = jixContainerGadget(guiGadgetX(gWQK.cntDMXValues), plusY(bottomOf(gWQK.cntDMXValues), 8),
                                    guiGadgetWidth(gWQK.cntDMXValues) - sx(12), sy(42), 0, "cntTest");
  editorbuild::ownColours(gWQK.cntTest, -1, kGrey);
  // The buttons' strip stays inside the test strip.
  gWQK.cntTestBtns = jixContainerGadget(0, sy(8), guiGadgetWidth(gWQK.cntTest),
                                        std::min(sy(36), guiGadgetHeight(gWQK.cntTest) - sy(8)), 0, "cntTestBtns");
  editorbuild::ownColours(gWQK.cntTestBtns, -1, kGrey);
  const std::string sLive = Lang("WQK", "chkLiveDMXTest");
  // The test strip has the same x as the values container and the buttons' container sits at 0
  // inside it, so this comes to the x of the DMX values field and the tick box lines up with it.
  const int nCheckX = guiGadgetX(gWQK.cntTest) - guiGadgetX(gWQK.cntDMXValues) + guiGadgetX(gWQK.txtDMXValues) -
                      guiGadgetX(gWQK.cntTestBtns);
  int& nCheck = gWQK.chkLiveDMXTest;
  nCheck = jixCheckBoxGadget2(nCheckX, sy(5), sx(20) + GetTextWidth(sLive, kFontCueBold), sy(17), sLive, 0,
                              "chkLiveDMXTest");
  jixGadgetToolTip(nCheck, Lang("WQK", "chkLiveDMXTestTT"));
  setOwnFont(nCheck, kFontBold);
  setAllowEditorColors(nCheck, 0);
  setOwnColor(nCheck, GUI_COLOR_FRONT, kWhite);
  setOwnColor(nCheck, GUI_COLOR_BACK, kGrey);
  gWQK.btnReset = button(nextX(12), sy(3), sx(120), sy(21), Lang("WQK", "btnReset"), "btnReset");
  // Refits the button to its caption, whatever the 120 units it was created with; nothing follows
  // it in the row, so gnNextX is left alone.
  setGadgetWidth(gWQK.btnReset, 0, 0);
  jixCloseGadgetList();  // cntTestBtns
  jixCloseGadgetList();  // cntTest
}

// takeFrame comes first because the builders fill gWQK alongside the frame's own gadgets. Each
// builder must close every list it opens, or the next one's gadgets would land in the wrong
// container and the frame's own closing calls would no longer match.
void fillLighting(tySubPanelFrame& f) {
  takeFrame(gWQK, f, gWQK.scaLighting, gWQK.cntSubDetailK);
  createSideBar();
  createDMXArea();
  createValuesAndTest();
}

}  // namespace

// Clears the old gadget numbers before building and sets bQKCreated last, once the panel is
// complete. It does not test the flag itself, so building only once is up to the caller. Panel
// 1008 uses entry 1008 - 1002 = 6 of gaSubPanelFrame, with the default frame shape.
void createfmEditQK() {
  gWQK = tyWQKGadgets{};
  createSubPanelFrame(1008, "scaLighting", "cntSubDetailK", fillLighting);
  bQKCreated = 1;
}
