// The shared pieces of the device panes.
#include "windows/DevPaneCommon.h"

#include <algorithm>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace devpane {

namespace {
// The side bar stands at x 1 and is 28 wide, so it ends at 29, exactly where the list begins;
// changing one means changing the other.
constexpr int kListX = 29;
constexpr int kSideBarWidth = 28;
// Four buttons of 24 stacked without a gap: 4 * 24 = 96.
constexpr int kSideBarHeight = 96;
constexpr int kSideButton = 24;
// Standard button types of the side bar: move up, move down, insert before, remove.
constexpr int kSideBarButtonTypes[4] = {3, 4, 12, 13};
// Lies far outside the slider range of 0 to 1000, so it cannot be taken for a real base value.
constexpr int kNotSet = -9999999;
}  // namespace

int X(int nBase) { return scaledX(nBase); }
int Y(int nBase) { return scaledY(nBase); }
// Reads the gadget's geometry as it is now, relative to its container; a gadget placed by it does
// not follow when the first one is resized later.
int rightOf(int nGadgetNo) { return guiGadgetX(nGadgetNo) + guiGadgetWidth(nGadgetNo); }
int bottomOf(int nGadgetNo) { return guiGadgetY(nGadgetNo) + guiGadgetHeight(nGadgetNo); }
std::string indexed(const std::string& sBase, int nIndex) { return sBase + "[" + std::to_string(nIndex) + "]"; }

// The font number 0 that label() has by default ends here without effect, as does a gadget number
// of 0.
void setFont(int nGadgetNo, int nFontNo) {
  // A font the window layer never made leaves the control in the default font.
  if (nGadgetNo && nFontNo > 0 && guiIsFont(nFontNo)) jixSetGadgetFont(nGadgetNo, nFontNo);
}

void mapColor(int nGadgetNo) {
  guiSetGadgetColor(nGadgetNo, GUI_COLOR_BACK, JIX_DEVMAP_BACK_COLOR);
  setAllowEditorColors(nGadgetNo, 0);
}

// The label's text is read once, at this moment, so the label must exist with its final caption
// before this is called.
void onThisComputerTip(int nGadgetNo, int nLabelGadgetNo) {
  jixGadgetToolTip(nGadgetNo, LangWithParams("WEP", "OnThisComputerTT", trimBlanks(guiGetGadgetText(nLabelGadgetNo))));
}

int label(int x, int y, int w, int h, const std::string& sText, int nFlags, const std::string& sName, int nFontNo) {
  const int n = jixTextGadget(x, y, w, h, sText, nFlags, sName);
  setFont(n, nFontNo);
  return n;
}

// Can shrink a label as well as widen it. Call it before anything is placed with rightOf() on the
// same label, or the neighbour keeps the distance to the old edge.
void sizeLabelToText(int nGadgetNo, int nMinWidth) {
  int nWidth = guiGadgetRequiredWidth(nGadgetNo);
  if (nWidth < nMinWidth) nWidth = nMinWidth;
  guiResizeGadget(nGadgetNo, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
}

int field(int x, int y, int w, const std::string& sName, int nFlags) {
  return jixStringGadget(x, y, w, Y(21), "", nFlags, sName);
}

int disabledField(int x, int y, int w, int h, const std::string& sName) {
  const int n = jixStringGadget(x, y, w, h, "", 0, sName);
  setEnabled(n, 0, 1);
  return n;
}

int combo(int x, int y, int w, const std::string& sName, int nFlags) {
  return jixComboBoxGadget(x, y, w, Y(21), nFlags, sName);
}

int channelsCombo(int nNameField, int y, int nMaxChans, const std::string& sName) {
  const int nPartWidth = X(73);
  const int n = combo(rightOf(nNameField) + X(2), y, nPartWidth, sName);
  // Its channel counts, as the pane fills it, measured in its own font.
  for (int c = 1; c <= nMaxChans; c++) jixAddGadgetItem(n, decodeNumChansShown(c), -1);
  // Starting from the base width makes 73 the lower limit, even when the items need less.
  int nWidth = nPartWidth;
  for (int i = 0; i < nMaxChans; i++) nWidth = std::max(nWidth, guiComboItemWidth(n, i));
  // The name field gives up what the count needs, so that the mapping side
  // stays where the captions above it are.
  const int nExtra = std::min(nWidth - nPartWidth, guiGadgetWidth(nNameField) - X(40));
  // In unscaled numbers: a widest item of 90 asks for 17 more, and a name field of 100 shrinks to
  // 83. A name field of 50 gives up only 10, as it keeps 40; one already below 40 makes nExtra
  // negative and nothing moves.
  if (nExtra > 0) {
    guiResizeGadget(nNameField, GUI_KEEP, GUI_KEEP, guiGadgetWidth(nNameField) - nExtra, GUI_KEEP);
    // Placed from the already shortened name field: the combo moves left by nExtra and grows by
    // the same amount, so its right edge stays put.
    guiResizeGadget(n, rightOf(nNameField) + X(2), GUI_KEEP, nPartWidth + nExtra, GUI_KEEP);
  }
  return n;
}

int button(int x, int y, int w, int h, const std::string& sText, const std::string& sName) {
  return jixButtonGadget(x, y, w, h, sText, 0, sName);
}

int ownCheck(int x, int y, int w, int h, const std::string& sText, const std::string& sName) {
  return jixCheckBoxGadget2(x, y, w, h, sText, 0, sName);
}

int activeCheck(int x, int y, const std::string& sName) {
  const int n = jixCheckBoxGadget2(x, y, X(17), Y(17), "", 0, sName);
  setOwnColor(n, 2, JIX_DEVMAP_BACK_COLOR);
  setAllowEditorColors(n, 0);
  setOwnEnabled(n, 0);
  return n;
}

// Zero is a usable colour (black); a negative value is what selects the system colour.
int line(int x, int y, int w, int h, const std::string& sName, int nColor) {
  return jixLineGadget(x, y, w, h, nColor < 0 ? guiSystemColor(GUI_SYSCOLOR_WINDOWFRAME) : nColor, 0, sName);
}

// Opens a gadget list: what is created next lands inside, with coordinates relative to this
// container, until the caller closes it with jixCloseGadgetList().
int container(int x, int y, int w, int h, int nFlags, const std::string& sName) {
  return jixContainerGadget(x, y, w, h, nFlags, sName);
}

int mapContainer(int x, int y, int w, int h, int nFlags, const std::string& sName) {
  const int n = jixContainerGadget(x, y, w, h, nFlags, sName);
  mapColor(n);
  return n;
}

int slider(const std::string& sName, int nContainer, int x, int y, int w, int h, int nSliderType) {
  return Sld_New(sName, nContainer, 0, x, y, w, h, nSliderType, 0, 1000, 0, kNotSet, 1, 0, 0, "", "");
}

int numberField(int x, int nRow, const std::string& sLetters, const std::string& sName) {
  // The row height is scaled first and then multiplied, as for the other gadgets of a row, so that
  // rounding cannot pull them apart further down. The field is 19 high and 1 lower, which centres
  // it against the 21 high fields beside it.
  const int n = jixStringGadget(x, nRow * Y(JIX_DEVROW_HEIGHT) + Y(1), X(32), Y(19), sLetters + std::to_string(nRow + 1),
                                JIX_STRING_READONLY, sName);
  guiSetGadgetColor(n, GUI_COLOR_BACK, JIX_DEVNO_BACK_COLOR);
  guiSetGadgetColor(n, GUI_COLOR_FRONT, 0);
  setAllowEditorColors(n, 0);
  return n;
}

int sideBar(int nListY, const std::string& sName, const std::string& sButtonBase, tyGadgetRow<4>& aButtons) {
  const int n = jixContainerGadget(X(1), nListY, X(kSideBarWidth), Y(kSideBarHeight), 0, sName);
  // Each button keeps the index of its type, so aButtons[0] moves up and aButtons[3] removes.
  for (int i = 0; i < 4; i++)
    aButtons[i] = jixStandardButton(X(2), Y(kSideButton * i), X(kSideButton), Y(kSideButton), kSideBarButtonTypes[i],
                                    indexed(sButtonBase, i));
  jixCloseGadgetList();
  return n;
}

int deviceList(int nListY, int nPaneWidth, int nHeight, int nRows, const std::string& sName) {
  // 39 is the list's x of 29 and a right margin of 10: a pane of 600 gets a list of 561, ending at
  // 590.
  const int nWidth = nPaneWidth - X(39);
  // The vertical scroll bar and both edges come off, so the rows fit beside the bar without
  // sideways scrolling.
  const int nInnerWidth = nWidth - guiScrollBarWidth() - 2 * guiEdgeWidth();
  return jixScrollAreaGadget(X(kListX), nListY, nWidth, nHeight, nInnerWidth, nRows * Y(JIX_DEVROW_HEIGHT),
                             Y(JIX_DEVROW_HEIGHT), GUI_SCROLLAREA_BORDERLESS, sName);
}

int deviceListInnerWidth(int nList) { return guiGetGadgetAttribute(nList, GUI_ATTR_INNER_WIDTH); }

int physCaptions(int x, int y, int nPaneWidth, const std::string& sName) {
  // The width up to the pane's edge is provisional; closePhysCaptions() cuts it once the labels
  // are in.
  return mapContainer(x, y, nPaneWidth - x, Y(21), 0, sName);
}

void closePhysCaptions(int nCaptions, int nLastLabel, const std::string& sLineName, int& nLine) {
  jixCloseGadgetList();
  // The label's right edge is measured inside the container, so it serves directly as the new
  // width. The last label must have its final size by now.
  guiResizeGadget(nCaptions, GUI_KEEP, GUI_KEEP, rightOf(nLastLabel) + X(2), GUI_KEEP);
  nLine = line(guiGadgetX(nCaptions), guiGadgetY(nCaptions), X(1), Y(21), sLineName);
}

int detailY(int nListY, int nListHeight) { return nListY + nListHeight + Y(8); }

int addTabContainer(int nPanel, const std::string& sCaption, long long nData, const std::string& sName) {
  // The tab has to exist before its container is created, since the container goes onto the tab
  // added last. The caller closes the container's list.
  jixAddGadgetItem(nPanel, sCaption, nData);
  const int nWidth = guiGetGadgetAttribute(nPanel, GUI_ATTR_TAB_CONTENT_WIDTH);
  const int nHeight = guiGetGadgetAttribute(nPanel, GUI_ATTR_TAB_CONTENT_HEIGHT);
  return jixContainerGadget(0, 0, nWidth, nHeight, 0, sName);
}

}  // namespace devpane
