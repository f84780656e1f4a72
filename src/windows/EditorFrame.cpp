// The editor window's fixed frame in its creation order.
#include <string>

#include "common/MenuItems.h"
#include "editor/fmEditTree.h"
#include "mainwin/fmMain.h"
#include "model/EditToolBar.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiWindowSize.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/MenuBuilders.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/EditorFrameHelpers.h"
#include "windows/Menus.h"

using namespace editorbuild;

// Opens the editor window and lays out its fixed frame, leaving the gadget numbers in gWET and the
// scaled sizes in grWET. createfmEditTree sets those sizes first, because opening the window and
// placing the controls read them back; menus, controls, panel sizes and events follow. A container
// takes the controls made after it until its list is closed, so each container call here is paired
// with a jixCloseGadgetList. When the window exists already, a call sets the sizes and the default
// font again, enables WMN and builds nothing.
tyWETGadgets gWET;
tyWETInfo grWET;
int gnEditorScaInnerWidth = 0;
int gnEditorScaWidth = 0;
int gnEditorScaInnerHeight = 0;

namespace {

constexpr int kDefaultWidth = 900, kDefaultHeight = 694;
constexpr int kToolBarHeight = 80;
constexpr int kSpecialHeight = 176;
constexpr int kLeftWidth = 228;
constexpr int kSideBarWidth = 30;
// Height kept free under the tree for the clipboard label, which is 31 high and so leaves 4 below
// it.
constexpr int kClipboardRowHeight = 35;
constexpr int kMinWidth = 800, kMinHeight = 300;
constexpr int kPanelInnerWidth = 641;
constexpr int kSubPanelInnerHeight = 490;
constexpr int kSplitterPosEditH = 107;
// Preferences written before 11.2.1 kept the cue panel's splitter elsewhere.
constexpr int kSplitterPosEditHVersion = 110201;
constexpr int kVkReturn = 0x0D;

// The side buttons: their standard-button types and places, top to bottom,
// the two etched separators after the second and the sixth.
constexpr int kSideButtonType[JIX_WET_SIDE_BUTTONS] = {1, 2, 3, 4, 7, 5, 8, 9, 10, 11, 14, 15};
// Unscaled tops of buttons 24 high. The step is 26 within a group and 35 across a separator: the
// second button ends at 34 + 24 = 58, the line sits at 63 and the third button starts at 69.
constexpr int kSideButtonY[JIX_WET_SIDE_BUTTONS] = {8, 34, 69, 95, 121, 147, 182, 208, 234, 260, 286, 312};
constexpr int kSeparatorY[2] = {63, 176};
constexpr int kGrey = rgb(128, 128, 128), kWhite = rgb(255, 255, 255);

// nHeight arrives scaled, unlike the constants, and must not be scaled again.
void createSideBar(int nHeight) {
  gWET.cntSideBar = jixContainerGadget(0, 0, scaledX(kSideBarWidth), nHeight, 0, "cntSideBar");
  int nSep = 0;
  for (int i = 0; i < JIX_WET_SIDE_BUTTONS; i++) {
    gWET.imgButtonTBS[i] = jixStandardButton(scaledX(3), scaledY(kSideButtonY[i]), scaledX(24), scaledY(24),
                                             kSideButtonType[i], "imgButtonTBS[" + std::to_string(i) + "]");
    // i counts from 0, so 1 and 5 are the second and the sixth button. Both add a grey line with a
    // white one just below it, filling lnSbSep[0] and [1], then [2] and [3], which uses up the
    // array.
    if (i == 1 || i == 5) {
      const int y = kSeparatorY[i == 1 ? 0 : 1];
      gWET.lnSbSep[nSep] = jixLineGadget(scaledX(3), scaledY(y), scaledX(24), scaledY(1), kGrey, 0,
                                         "lnSbSep[" + std::to_string(nSep) + "]");
      nSep++;
      gWET.lnSbSep[nSep] = jixLineGadget(scaledX(3), scaledY(y + 1), scaledX(24), scaledY(1), kWhite, 0,
                                         "lnSbSep[" + std::to_string(nSep) + "]");
      nSep++;
    }
  }
  jixCloseGadgetList();  // cntSideBar
}

void createLeftPane(int nWindowHeight) {
  gWET.cntLeft = jixContainerGadget(0, scaledY(kToolBarHeight), scaledX(kLeftWidth),
                                    nWindowHeight - scaledY(kToolBarHeight), 0, "cntLeft");
  // The sizes are read back from the gadgets so that the parts meet exactly. At scale 1 in a
  // window 694 high the pane is 228 by 614, the list 614 - 35 = 579 high and the tree 228 - 30 =
  // 198 wide.
  const int nLeftWidth = guiGadgetWidth(gWET.cntLeft);
  const int nLeftHeight = guiGadgetHeight(gWET.cntLeft);
  gWET.cntSubLeft = jixContainerGadget(0, 0, nLeftWidth, nLeftHeight, GUI_CONTAINER_FLAT, "cntSubLeft");
  const int nListHeight = nLeftHeight - scaledY(kClipboardRowHeight);
  createSideBar(nListHeight);
  const int nSideWidth = guiGadgetWidth(gWET.cntSideBar);
  gWET.tvwProdTree =
      jixTreeGadget(nSideWidth, 0, nLeftWidth - nSideWidth, nListHeight, GUI_TREE_ALWAYS_SHOW_SELECTION, "tvwProdTree");
  jixSetGadgetFont(gWET.tvwProdTree, 9);
  guiSetGadgetColor(gWET.tvwProdTree, GUI_COLOR_BACK, rgb(255, 255, 223));
  gWET.lblClipboardInfo =
      jixTextGadget(guiGadgetX(gWET.tvwProdTree), bottomOf(gWET.tvwProdTree), guiGadgetWidth(gWET.tvwProdTree),
                    scaledY(31), "", GUI_TEXT_CENTER | GUI_TEXT_BORDER, "lblClipboardInfo");
  jixCloseGadgetList();  // cntSubLeft
  jixCloseGadgetList();  // cntLeft
}

void createBottomAreas() {
  const int nHeight = scaledY(kSpecialHeight);
  // Both areas cover the same strip along the bottom, at scale 1 from 694 - 176 = 518 down. They
  // overlap the panes, hence hidden from the start.
  const int y = guiWindowHeight(WET) - nHeight;
  gWET.cntSpecialQA = jixContainerGadget(0, y, guiWindowWidth(WET), nHeight, 0, "cntSpecialQA");
  setVisible(gWET.cntSpecialQA, 0);
  jixCloseGadgetList();
  gWET.cntSpecialQF = jixContainerGadget(0, y, guiWindowWidth(WET), nHeight, 0, "cntSpecialQF");
  setVisible(gWET.cntSpecialQF, 0);
  jixCloseGadgetList();
}

void createControls(int nWidth, int nHeight) {
  gWET.txtDummy = jixStringGadget(-200, 0, 22, 19, "", 0, "txtDummy");
  setDummyGadgetFlag(gWET.txtDummy, 1);
  gWET.cntTopPanel = jixContainerGadget(0, 0, nWidth, grWET.nToolBarHeight, 0, "cntTopPanel");
  guiSetGadgetColor(gWET.cntTopPanel, GUI_COLOR_BACK, rgb(217, 238, 255));
  createEditorToolBar(0, 0, nWidth, grWET.nToolBarHeight, gWET.cntTopPanel);
  jixCloseGadgetList();  // cntTopPanel
  createLeftPane(nHeight);
  // Read before the splitter takes the pane over, so that the width put back below is the one the
  // pane was built with.
  const int nLeftWidth = guiGadgetWidth(gWET.cntLeft);
  // Made without a size because the splitter gives it one. It has to exist by then, as the
  // splitter takes the numbers of both panes.
  gWET.cntRight = jixContainerGadget(0, 0, 0, 0, 0, "cntRight");
  jixCloseGadgetList();
  gWET.splEditV =
      jixSplitterGadget(0, grWET.nToolBarHeight, guiWindowWidth(WET), nHeight - grWET.nToolBarHeight, gWET.cntLeft,
                        gWET.cntRight, GUI_SPLITTER_VERTICAL | GUI_SPLITTER_SEPARATOR, "splEditV");
  // The left pane keeps the width it was made with; the right pane takes the rest.
  guiSetGadgetState(gWET.splEditV, nLeftWidth);
  createBottomAreas();
}

void setPanelSizes() {
  gnEditorScaInnerWidth = scaledX(kPanelInnerWidth);
  // The outer width adds the vertical scroll bar and an edge on either side, so that the inner
  // width stays free for the content.
  gnEditorScaWidth = gnEditorScaInnerWidth + guiScrollBarWidth() + 2 * guiEdgeWidth();
  gnEditorScaInnerHeight = scaledY(kSubPanelInnerHeight);
  // -1 stands for no saved position. Preferences of version 110200 get the default too, whatever
  // they hold, while those of 110201 keep their saved value.
  if (grEditorOptions.nSplitterPosEditH == -1 || gnPrefsVersion < kSplitterPosEditHVersion)
    grEditorOptions.nSplitterPosEditH = scaledY(kSplitterPosEditH);
}

// Opens window 11 hidden at its saved place or centred; false when it
// cannot be opened.
bool openEditorWindow() {
  const tyWindowPos& r = windowPrefs("Editor");
  int nFlags = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_SIZE_GADGET | GUI_WINDOW_MINIMIZE_GADGET |
               GUI_WINDOW_MAXIMIZE_GADGET | GUI_WINDOW_INVISIBLE;
  int x = 0, y = 0;
  // nLeft alone decides between the saved place and centring; the width has its own -1 test and
  // can be restored in a centred window.
  if (r.nLeft == -1) {
    nFlags |= GUI_WINDOW_SCREEN_CENTERED;
  } else {
    x = r.nLeft;
    y = r.nTop;
  }
  // The saved height is applied later, when the editor is loaded.
  const int nWidth = r.nWidth == -1 ? grWET.nDefaultWidth : r.nWidth;
  return guiOpenWindow(WET, x, y, nWidth, grWET.nDefaultHeight, Lang("WET", "Window"), nFlags);
}

}  // namespace

int createfmEditTree() {
  grWET.nDefaultWidth = scaledX(kDefaultWidth);
  grWET.nDefaultHeight = scaledY(kDefaultHeight);
  grWET.nToolBarHeight = scaledY(kToolBarHeight);
  grWET.nSpecialHeight = scaledY(kSpecialHeight);
  defaultFont(1);
  int nResult = 1;
  if (!guiIsWindow(WET)) {
    if (!openEditorWindow()) {
      nResult = 0;
    } else {
      registerWindow(WET, "WET(fmEditTree)", 0);
      setToolTipControls();
      guiSetWindowMinimumSize(WET, scaledX(kMinWidth), scaledY(kMinHeight));
      WET_buildEditorMenus();
      createControls(guiWindowWidth(WET), guiWindowHeight(WET));
      setPanelSizes();
      WET_buildPopupMenu_Open();
      guiAddKeyboardShortcut(WET, kVkReturn, JIX_mnuKeyboardReturn);
      guiBindWindowMoveEvent(WET, WET_moveWindowEvent);
      // Files dragged from the desktop onto the tree, with the copy action.
      guiEnableGadgetDrop(gWET.tvwProdTree, nullptr);
      setWindowEnabled(WET, 1);
    }
  }
  // Reached on every path, also when the editor window could not be opened, so WMN is enabled
  // either way.
  setWindowEnabled(WMN, 1);
  return nResult;
}
