// The main window's controls in their fixed creation order.
#include "windows/MainWindowBuilder.h"

#include <cmath>
#include <string>

#include "dialogs/ColorHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/Menus.h"
#include "windows/SubPanelVideo.h"

// The grid's and the hotkey list's procedures speak the window layer's messages.
static_assert(JIX_WM_RBUTTONDOWN == GUI_MSG_RBUTTONDOWN && JIX_PROCESS_DEFAULT == GUI_PROCESS_DEFAULT);

tyWMNGadgets gWMN;
tyWMNInfo grWMN;
int gnMaxCuePanelCreated = -1;

namespace {

constexpr int kToolBarHeight = 80;
constexpr int kGoRowHeight = 21;
constexpr int kPanelHeight = 58;
constexpr int kPanelWidth = 692;
constexpr int kWarningBack = 248 | (131 << 8) | (14 << 16);

// The default font of the controls created next; a font not made (no window
// layer) is left alone.
void setDefaultFont(int nFontNo) {
  if (guiIsFont(nFontNo)) jixSetGadgetFont(-1, nFontNo);
}

void setFont(int nGadgetNo, int nFontNo) {
  if (nGadgetNo && guiIsFont(nFontNo)) jixSetGadgetFont(nGadgetNo, nFontNo);
}

int bottomOf(int nGadgetNo) { return guiGadgetY(nGadgetNo) + guiGadgetHeight(nGadgetNo); }

// The window's place: the second monitor's corner when the monitors are swapped.
void mainWindowOrigin(int& x, int& y) {
  x = 0;
  y = 0;
  if (grGeneralOptions.bSwapMonitors1and2 && gnMonitors > 1 && static_cast<int>(gaMonitors.size()) > 2) {
    x = gaMonitors[2].nLeft;
    y = gaMonitors[2].nTop;
  }
}

void createDummies() {
  gWMN.txtDummy = jixStringGadget(-200, 0, 22, 19, "", 0, "txtDummy");
  setDummyGadgetFlag(gWMN.txtDummy, 1);
  gWMN.cntDummyVideoForXVideo = jixContainerGadget(-200, 40, 160, 90, 0, "cntDummyVideoForXVideo");
  jixCloseGadgetList();
}

void createGoAndMaster() {
  setDefaultFont(25);
  gWMN.cntGoAndMaster = jixContainerGadget(0, scaledY(20), scaledX(792), scaledY(kGoRowHeight), 0, "cntGoAndMaster");
  const int nRowWidth = guiGadgetWidth(gWMN.cntGoAndMaster);
  gWMN.cntGoInfo = jixContainerGadget(0, scaledY(1), nRowWidth - scaledX(189), scaledY(kGoRowHeight - 2), 0, "cntGoInfo");
  const int nInfoWidth = guiGadgetWidth(gWMN.cntGoInfo);
  const int nInfoHeight = guiGadgetHeight(gWMN.cntGoInfo);
  gWMN.lblNextManualCue = jixTextGadget(0, 0, scaledX(125), nInfoHeight, Lang("WMN", "lblNextManualCue"),
                                        GUI_TEXT_CENTER, "lblNextManualCue");
  setFont(gWMN.lblNextManualCue, 42);
  gWMN.imgType = jixImageGadget(scaledX(128), 0, scaledX(24), scaledY(24), gaCueTypeImage[0], 0, "imgType");
  setResizeFlags(gWMN.imgType, 16);
  setVisible(gWMN.imgType, 0);
  gWMN.lblGoInfo = jixTextGadget(scaledX(146), 0, nInfoWidth - scaledX(148), nInfoHeight, "", 0, "lblGoInfo");
  setFont(gWMN.lblGoInfo, 41);
  setVisible(gWMN.lblGoInfo, 0);
  jixCloseGadgetList();  // cntGoInfo
  gWMN.cntMasterFader = jixContainerGadget(nRowWidth - scaledX(189), 0, scaledX(189), nInfoHeight, 0, "cntMasterFader");
  setVisible(gWMN.cntMasterFader, 0);
  const int nFaderHeight = guiGadgetHeight(gWMN.cntMasterFader);
  gWMN.lblMasterFader = jixTextGadget(scaledX(4), scaledY(2), scaledX(39), nFaderHeight - scaledY(2),
                                      Lang("WMN", "lblMasterFader"), GUI_TEXT_CENTER, "lblMasterFader");
  setFont(gWMN.lblMasterFader, 37);
  gWMN.sldMasterFader = Sld_New("MasterFader", gWMN.cntMasterFader, 0, scaledX(44), scaledY(1), scaledX(142),
                                nFaderHeight - scaledY(3), 5, 0, 1000, 0, -9999999, 1, 0, 1, "", "");
  jixCloseGadgetList();  // cntMasterFader
  jixCloseGadgetList();  // cntGoAndMaster
}

void createCtrlPanel(int nWindowWidth) {
  setDefaultFont(1);
  gWMN.cntCtrlPanel = jixContainerGadget(0, 0, nWindowWidth, scaledY(kToolBarHeight + kGoRowHeight), 0, "cntCtrlPanel");
  setResizeFlags(gWMN.cntCtrlPanel, 2);
  gWMN.cntToolbarAndVU = jixContainerGadget(0, 0, scaledX(792), scaledY(kToolBarHeight), 0, "cntToolbarAndVU");
  setResizeFlags(gWMN.cntToolbarAndVU, 8);
  WMN_createToolBar(0, 0, scaledX(602), guiGadgetHeight(gWMN.cntToolbarAndVU), gWMN.cntToolbarAndVU);
  gWMN.cvsVULabels = jixCanvasGadget(scaledX(602), 0, scaledX(137), scaledY(18), 0, "cvsVULabels");
  setResizeFlags(gWMN.cvsVULabels, 16);
  gWMN.cvsVUDisplay = jixCanvasGadget(scaledX(602), scaledY(18), scaledX(197),
                                      scaledY(kToolBarHeight) - guiGadgetHeight(gWMN.cvsVULabels), 0, "cvsVUDisplay");
  setResizeFlags(gWMN.cvsVUDisplay, 16);
  jixCloseGadgetList();  // cntToolbarAndVU
  createGoAndMaster();
  jixCloseGadgetList();  // cntCtrlPanel
}

void createCueArea() {
  gWMN.cntNorth = jixContainerGadget(0, 0, 0, 0, 0, "cntNorth");
  setResizeFlags(gWMN.cntNorth, 16);
  setFont(gWMN.cntNorth, 35);
  // The grid's canvas is the grid's own, outside the gadget registry, so the
  // resizer never moves it: the layout sizes it.
  gWMN.grdCues = WMN_createGrdCues(WMN, 0, 0, 0, scaledY(JIX_WMN_GRID_DESIGN_HEIGHT));
  if (gWMN.grdCues) {
    gpfnPrevCuesProc = guiSetGadgetProc(gWMN.grdCues, WMN_callback_cues);
    // The grid's scroll bars are gadgets of their own beside its canvas, yet
    // parts of the grid: a right click on them is Go as well, and opens no
    // scroll menu.
    if (const tyMyGrid* g = MyGrid_Record(gWMN.grdCues))
      for (const int nBar : {g->nVScroll, g->nHScroll})
        if (nBar >= 0) guiSetGadgetProc(nBar, WMN_callback_cues);
  }
  jixCloseGadgetList();  // cntNorth

  gWMN.cntSouth = jixContainerGadget(0, 0, 0, 0, 0, "cntSouth");
  setResizeFlags(gWMN.cntSouth, 16);
  const int nInnerWidth = scaledX(711) - guiScrollBarWidth() - 2 * guiEdgeWidth();
  gWMN.scaCuePanels = jixScrollAreaGadget(0, 0, scaledX(711), scaledY(JIX_WMN_PANELS_DESIGN_HEIGHT), nInnerWidth,
                                          (gnMaxCuePanelCreated + 1) * grPanelArea.nPanelPitch, 30,
                                          GUI_SCROLLAREA_BORDERLESS, "scaCuePanels");
  setResizeFlags(gWMN.scaCuePanels, 16);
  for (int n = 0; n < JIX_WMN_FIRST_PANELS; n++) WMN_createCuePanel(n, 0);
  jixCloseGadgetList();  // scaCuePanels
  gWMN.treHotkeys = jixTreeGadget(scaledX(711), 0, scaledX(81), scaledY(JIX_WMN_PANELS_DESIGN_HEIGHT),
                                  GUI_TREE_NO_LINES | GUI_TREE_NO_BUTTONS,
                                  "treHotkeys");
  setResizeFlags(gWMN.treHotkeys, 11);
  if (gWMN.treHotkeys) gpfnPrevHotkeysProc = guiSetGadgetProc(gWMN.treHotkeys, WMN_callback_hotkeys);
  jixCloseGadgetList();  // cntSouth

  const int nTop = bottomOf(gWMN.cntCtrlPanel);
  gWMN.splMain1 = jixSplitterGadget(0, nTop, guiWindowWidth(WMN), guiWindowHeight(WMN) - nTop - scaledY(17),
                                    gWMN.cntNorth, gWMN.cntSouth, GUI_SPLITTER_SEPARATOR, "splMain1");
  setResizeFlags(gWMN.splMain1, 8);
}

void createWarningAndStatus() {
  gWMN.cntWarning = jixContainerGadget(scaledX(194), scaledY(248), scaledX(403), scaledY(63), GUI_CONTAINER_FLAT, "cntWarning");
  guiSetGadgetColor(gWMN.cntWarning, GUI_COLOR_BACK, kWarningBack);
  setVisible(gWMN.cntWarning, 0);
  gWMN.lblWarning = jixTextGadget(0, scaledY(23), scaledX(398), scaledY(28), "", GUI_TEXT_CENTER, "lblWarning");
  setFont(gWMN.lblWarning, 33);
  guiSetGadgetColor(gWMN.lblWarning, GUI_COLOR_FRONT, 0);
  guiSetGadgetColor(gWMN.lblWarning, GUI_COLOR_BACK, kWarningBack);
  jixCloseGadgetList();  // cntWarning
  gWMN.cvsStatusBar = jixCanvasGadget(0, scaledY(543), scaledX(800), scaledY(17), 0, "cvsStatusBar");
}

void buildPopupMenus() {
  WMN_buildPopupMenu_Help();
  WMN_buildPopupMenu_Mtrs();
  WMN_buildPopupMenu_Navigate();
  WMN_buildPopupMenu_Open();
  WMN_buildPopupMenu_SaveSettings();
}

}  // namespace

int scaledX(int nBase) { return static_cast<int>(std::nearbyint(nBase * _ScaleDPI_X_)); }
int scaledY(int nBase) { return static_cast<int>(std::nearbyint(nBase * _ScaleDPI_Y_)); }

void createfmMain() {
  grPanelArea.nPanelHeight = scaledY(kPanelHeight);
  grPanelArea.nPanelGap = 0;
  grPanelArea.nPanelPitch = grPanelArea.nPanelHeight + grPanelArea.nPanelGap;
  gnMaxCuePanelCreated = JIX_WMN_FIRST_PANELS - 1;
  if (static_cast<int>(gaDispPanel.size()) < JIX_WMN_FIRST_PANELS) gaDispPanel.resize(JIX_WMN_FIRST_PANELS);
  setDefaultFont(25);
  if (!guiStarted() || guiIsWindow(WMN)) {
    setDefaultFont(1);
    return;
  }
  int x = 0, y = 0;
  mainWindowOrigin(x, y);
  const int nFlags = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_SIZE_GADGET | GUI_WINDOW_MINIMIZE_GADGET |
                     GUI_WINDOW_MAXIMIZE_GADGET | GUI_WINDOW_INVISIBLE;
  if (!guiOpenWindow(WMN, x, y, scaledX(JIX_WMN_DESIGN_WIDTH), scaledY(JIX_WMN_DESIGN_HEIGHT), "JIX 11 (x86)", nFlags)) {
    setDefaultFont(1);
    return;
  }
  registerWindow(WMN, "WMN(fmMain)", 0);
  guiSetWindowColor(WMN, getBackColorFromColorScheme(JIX_COL_MW));
  guiSetWindowCallback(WMN, WMN_callback_window);
  setToolTipControls();

  createDummies();
  createCtrlPanel(guiWindowWidth(WMN));
  createCueArea();
  createWarningAndStatus();
  buildPopupMenus();
  setWindowEnabled(WMN, 1);
  setDefaultFont(1);
}

void WMN_createCuePanel(int nIndex, int bVisible) {
  if (nIndex > gnMaxCuePanelCreated) gnMaxCuePanelCreated = nIndex;
  Pnl_New(nIndex, "Panel_" + std::to_string(nIndex), gWMN.scaCuePanels, 1, nIndex * grPanelArea.nPanelPitch,
          scaledX(kPanelWidth), grPanelArea.nPanelHeight);
  Pnl_SetVisible(nIndex, bVisible);
}
