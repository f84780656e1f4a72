// The main window laid out in code for the display options of the
// operational mode, and re-laid out on every resize.
#include "mainwin/MainWindowLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "audio/VUMeters.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "prodfile/CueFileHandler.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "mainwin/ShowWindows.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "ui/Resizer.h"
#include "ui/SaveState.h"
#include "video/MonitorManager.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "windows/MainWindowBuilder.h"
#include "windows/Menus.h"

bool gbOptionsWindowOpen = false;
bool gbDispPanelsNeedReload = false;
std::array<tyOperModeOptions, 2> maOperModeOptions;
int gnOptionsOperMode = 0;

namespace {

constexpr int kToolBarAreaHeight = 80;

int roundNear(double v) { return static_cast<int>(std::nearbyint(v)); }
int modeIndex(int nMode) { return nMode == 1 ? 1 : 0; }

// Visibility written only when it differs from what is shown.
void showGadget(int nGadgetNo, bool bShow) {
  if (!nGadgetNo || !guiIsGadget(nGadgetNo)) return;
  if (guiGadgetHidden(nGadgetNo) == bShow) setVisible(nGadgetNo, bShow ? 1 : 0);
}

void moveGadget(int nGadgetNo, int x, int y, int w, int h) {
  if (nGadgetNo && guiIsGadget(nGadgetNo)) guiResizeGadget(nGadgetNo, x, y, w, h);
}

// The cue grid lays out its own scroll bars when it is resized. The sizes
// given include the bars; a kept one (GUI_KEEP, the grid's "ignore") stays
// the grid's cell area as it is.
void resizeGrid(int w, int h) {
  if (!gWMN.grdCues || !MyGrid_Record(gWMN.grdCues)) return;
  static_assert(GUI_KEEP == MYGRID_IGNORE);
  MyGrid_Resize(gWMN.grdCues, 0, 0, w, h);
}

int heightOf(int nGadgetNo) { return nGadgetNo ? guiGadgetHeight(nGadgetNo) : 0; }

void setBackColor(int nGadgetNo, int nColor) {
  if (nGadgetNo && guiIsGadget(nGadgetNo)) guiSetGadgetColor(nGadgetNo, GUI_COLOR_BACK, nColor);
}

void setTextColor(int nGadgetNo, int nColor) {
  if (nGadgetNo && guiIsGadget(nGadgetNo)) guiSetGadgetColor(nGadgetNo, GUI_COLOR_FRONT, nColor);
}

bool anyTimeProfileNamed() {
  return std::any_of(grProd.sTimeProfile.begin(), grProd.sTimeProfile.end(),
                     [](const std::string& s) { return !s.empty(); });
}

void setToolBarButton(int nBtn, bool bEnabled) {
  if (gWMN.tbMain) setToolBarBtnEnabled(nBtn, bEnabled, false);
}

// The cue area's panes for the window's size: the display panels' pane
// holds whole panels, as many as fit in its share (the grid takes what is
// left of a panel that would be cut), and the grid, the panel area and the
// hotkey list fill their panes. The share is the operator's split, or
// without one the designed proportion. A cue list the operator dragged shut
// stays shut: the panels' pane then takes the whole height.
void fitCueAreaPanes(bool bOperatorsSplit) {
  if (!gWMN.splMain1 || !gWMN.cntNorth || !gWMN.cntSouth) return;
  const int nTotal = heightOf(gWMN.cntNorth) + heightOf(gWMN.cntSouth);
  int nSouth = heightOf(gWMN.cntSouth);
  if (!bOperatorsSplit)
    nSouth = nTotal * JIX_WMN_PANELS_DESIGN_HEIGHT / (JIX_WMN_GRID_DESIGN_HEIGHT + JIX_WMN_PANELS_DESIGN_HEIGHT);
  const bool bGridShut = bOperatorsSplit && heightOf(gWMN.cntNorth) < scaledX(4);
  const int nPitch = grPanelArea.nPanelPitch;
  if (nPitch > 0 && nSouth >= nPitch && !bGridShut) nSouth -= nSouth % nPitch;
  if (nSouth != heightOf(gWMN.cntSouth)) guiSetGadgetState(gWMN.splMain1, nTotal - nSouth);
  WMN_processSplitterRepositioned();
}

// The master fader's canvas follows its container and label across the
// window and down the Go row's scale, so that it never lies over its label.
void resizeMasterFader() {
  if (gWMN.sldMasterFader >= 0) Sld_Resize(gWMN.sldMasterFader, 1, gfMainXFactor, WMN_verticalPanelScale(), 0);
}

// The part of the control panel that is shown and the heights they take.
struct tyCtrlPanelPlan {
  bool bWanted = false;
  bool bToolBarArea = false;
  bool bGoArea = false;
  int nToolBarY = 0, nGoY = 0;
  int nGoHeight = 0;
  int nHeight = 0;
  bool bMenuBar = false;
};

tyCtrlPanelPlan planCtrlPanel(const tyOperModeOptions& o, int nToolBarHeight) {
  tyCtrlPanelPlan p;
  p.bWanted = o.nCtrlPanelPos != JIX_CTRLPANEL_NONE;
  if (p.bWanted) {
    if (o.nMainToolbarInfo != JIX_TOOLBAR_MODE_NONE || o.nVisMode != JIX_VIS_NONE) {
      p.bToolBarArea = true;
      p.nHeight += nToolBarHeight;
    }
    if (o.bShowNextManualCue || o.bShowMasterFader) {
      p.bGoArea = true;
      p.nGoHeight = 2 * guiGadgetY(gWMN.cntGoInfo) + heightOf(gWMN.cntGoInfo);
      p.nHeight += p.nGoHeight;
    }
  }
  p.bMenuBar = p.nHeight == 0 || o.nMainToolbarInfo != JIX_TOOLBAR_MODE_ALL;
  const bool bBoth = p.bToolBarArea && p.bGoArea;
  if (o.nCtrlPanelPos == 1) {
    p.nGoY = 1;
    p.nToolBarY = bBoth ? p.nGoHeight : 0;
  } else {
    p.nToolBarY = 0;
    p.nGoY = bBoth ? nToolBarHeight : 0;
  }
  return p;
}

int applyMenuBar(bool bWanted) {
  if (bWanted) {
    WMN_buildWindowMenu();
    return guiMenuHeight(WMN);
  }
  if (guiIsMenu(WMN_mnuWindowMenu)) guiFreeMenu(WMN_mnuWindowMenu);
  return 0;
}

void placeCtrlPanelContents(const tyOperModeOptions& o, const tyCtrlPanelPlan& p) {
  if (p.bToolBarArea) {
    showGadget(gWMN.tbMain, o.nMainToolbarInfo != JIX_TOOLBAR_MODE_NONE);
    showGadget(gWMN.cvsVULabels, o.nVisMode != JIX_VIS_NONE);
    showGadget(gWMN.cvsVUDisplay, o.nVisMode != JIX_VIS_NONE);
    moveGadget(gWMN.cntToolbarAndVU, GUI_KEEP, p.nToolBarY, GUI_KEEP, GUI_KEEP);
  }
  showGadget(gWMN.cntToolbarAndVU, p.bToolBarArea);
  if (p.bGoArea) {
    showGadget(gWMN.cntGoInfo, o.bShowNextManualCue);
    showGadget(gWMN.cntMasterFader, o.bShowMasterFader);
    moveGadget(gWMN.cntGoAndMaster, GUI_KEEP, p.nGoY, GUI_KEEP, p.nGoHeight);
  }
  showGadget(gWMN.cntGoAndMaster, p.bGoArea);
}

// The scheme a mode's name makes current: a name no scheme has now (one
// deleted since) gives the first, so that once made current it counts as
// current, not as a change on every layout.
std::string schemeMadeCurrentBy(const std::string& sName) {
  if (gaColorScheme.empty()) return sName;
  for (const tyColorScheme& r : gaColorScheme)
    if (r.sSchemeName == sName) return sName;
  return gaColorScheme[0].sSchemeName;
}

constexpr int kLockSiteRecolour = 853;

// The grid row colours of every cue and of the End row. The cue list is held
// while each cue's derived fields are set again: the control thread reads
// them as it checks the playing cues.
void recolourGridRows() {
  {
    CueListLock lock(kLockSiteRecolour);
    for (int i = 1; i <= gnLastCue; i++) setDerivedCueFields(i, false);
  }
  for (int i = 1; i <= gnLastCue + 1; i++) colorLine(i);
}

// The editing lock on the tool bar's and the menu bar's editing buttons and
// items: a bar built again starts with them enabled, so every layout, which
// may build either, puts the lock back on them.
void applyEditingLockToBars() {
  const bool bLocked = gbEditorAndOptionsLocked;
  setToolBarButton(JIX_TBMB_EDITOR, !bLocked);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuEditor, !bLocked);
  setToolBarButton(JIX_TBMB_NEW, !bLocked);
  setToolBarButton(JIX_TBMB_SAVE, !bLocked);
  if (gWMN.tbMain) {
    setToolBarBtnToolTip(JIX_TBMB_NEW, Lang("WMN", bLocked ? "NewLocked" : "NewTip"));
    setToolBarBtnToolTip(JIX_TBMB_SAVE, Lang("WMN", bLocked ? "SaveLocked" : "SaveTip"));
    setToolBarButton(JIX_TBMB_OPTIONS, true);
    setToolBarBtnToolTip(JIX_TBMB_OPTIONS, "");
  }
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuFileNew, !bLocked);
  // Save As is refused while locked, as Save is: the bar's item goes off with
  // it (the Save File pop-up opens only from the Save button, off too).
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuSaveAs, !bLocked);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuOptions, 1);
}

}  // namespace

tyOperModeOptions& WMN_currentDisplayOptions() {
  return gbOptionsWindowOpen ? maOperModeOptions[modeIndex(gnOptionsOperMode)] : gaOperModeOptions[modeIndex(gnOperMode)];
}

float WMN_verticalPanelScale() {
  return gfMainYFactor * static_cast<float>(WMN_currentDisplayOptions().nCuePanelVerticalSizing) / 100.0f;
}

void WMN_applyDisplayOptions(int bRescalePanels, int bForceColours) {
  assertThreadProc(JIX_THREAD_MAIN, "WMN_applyDisplayOptions");
  if (!guiIsWindow(WMN)) return;
  const int nT = scaledY(kToolBarAreaHeight);
  const tyOperModeOptions& o = WMN_currentDisplayOptions();
  if (bRescalePanels) {
    const float fV = WMN_verticalPanelScale();
    if (fV != grWMN.fCueFontScale) grWMN.fCueFontScale = setUpCUEFonts(fV);
  }
  WMN_resizeGoAndMaster();
  bool bColoursChanged = false;
  if (schemeMadeCurrentBy(o.sColorScheme) != gsColorScheme || bForceColours) {
    loadGlobalColorScheme(o.sColorScheme);
    WMN_setFormColors();
    bColoursChanged = true;
  }

  const tyCtrlPanelPlan p = planCtrlPanel(o, nT);
  const int nMenuHeight = applyMenuBar(p.bMenuBar);
  // Rebuilt whenever its container exists, so that a mode of "None" can
  // become "Min" or "All" again.
  if (gWMN.cntToolbarAndVU) WMN_createToolBar(0, 0, scaledX(602), nT, gWMN.cntToolbarAndVU);
  applyEditingLockToBars();

  const int nWidth = guiWindowWidth(WMN);
  const int nAvail = guiWindowHeight(WMN) - heightOf(gWMN.cvsStatusBar) - nMenuHeight;
  moveGadget(gWMN.cvsStatusBar, GUI_KEEP, nAvail, GUI_KEEP, GUI_KEEP);
  int nPanelY = 0, nCueY = 0, nCueHeight = nAvail;
  if (p.nHeight > 0 && o.nCtrlPanelPos == 1) {
    nCueHeight = nAvail - p.nHeight;
    nPanelY = nAvail - p.nHeight;
  } else if (p.nHeight > 0) {
    nCueY = p.nHeight;
    nCueHeight = nAvail - p.nHeight;
  }
  if (p.nHeight > 0) placeCtrlPanelContents(o, p);

  showGadget(gWMN.cntCtrlPanel, false);
  showGadget(gWMN.splMain1, false);
  if (p.nHeight > 0) moveGadget(gWMN.cntCtrlPanel, 0, nPanelY, nWidth, p.nHeight);
  moveGadget(gWMN.splMain1, 0, nCueY, nWidth, std::max(0, nCueHeight));
  const bool bStoredSplit = o.nSplitterPosMain1 >= 0 && o.nSplitterPosMain1 < heightOf(gWMN.splMain1);
  if (bStoredSplit) guiSetGadgetState(gWMN.splMain1, o.nSplitterPosMain1);

  setDisplayPanFlags();
  if (bRescalePanels) {
    for (int n = 0; n <= gnMaxCuePanelCreated; n++) WMN_resizeOneCuePanel(n);
    if (Pnl_GadgetHeight(0) > 0) grPanelArea.nPanelHeight = Pnl_GadgetHeight(0);
    grPanelArea.nPanelPitch = grPanelArea.nPanelHeight + grPanelArea.nPanelGap;
  }
  WMN_displayOrHideHotkeys();
  showGadget(gWMN.cntCtrlPanel, p.nHeight > 0);
  showGadget(gWMN.splMain1, true);
  fitCueAreaPanes(bStoredSplit || grWMN.bSplitterDragged);

  WMN_setupVUDisplay();
  startVUDisplayIfReqd(false);
  setNavigateButtons();
  if (bRescalePanels || bColoursChanged) gbDispPanelsNeedReload = true;
  // The panels made already take the mode's transport and fader choice; a
  // reassignment about to run lays them out, so they only note it then.
  setDispPanelsTransportControlsVisible(o.bShowTransportControls, gbDispPanelsNeedReload);
  setDispPanelsFaderAndPanControlsVisible(o.bShowFaderAndPanControls, gbDispPanelsNeedReload);

  WMN_redrawStatusLine();
  enableTimeProfileChoice();
  setGoButton();
}

void WMN_Form_Resize() {
  assertThreadProc(JIX_THREAD_MAIN, "WMN_Form_Resize");
  if (gbClosingDown || !guiIsWindow(WMN) || guiGetWindowState(WMN) == GUI_STATE_MINIMIZE) return;
  checkMonitorInfo();
  const tyWindowProps& w = gaWindowProps[WMN];
  const int nInnerWidth = guiWindowWidth(WMN), nInnerHeight = guiWindowHeight(WMN);
  if (w.nOrigWidth > 0) gfMainXFactor = static_cast<float>(nInnerWidth) / w.nOrigWidth;
  if (w.nOrigHeight > 0) gfMainYFactor = static_cast<float>(nInnerHeight) / w.nOrigHeight * _ScaleDPI_Y_;
  setUpWMNFonts(0);
  grWMN.fCueFontScale = setUpCUEFonts(WMN_verticalPanelScale());
  grWMN.nInnerWidth = nInnerWidth;
  grWMN.nInnerHeight = nInnerHeight;

  resizeForm(WMN);
  WMN_resizeGoAndMaster();
  moveGadget(gWMN.cntCtrlPanel, GUI_KEEP, 0, GUI_KEEP, heightOf(gWMN.cntToolbarAndVU) + heightOf(gWMN.cntGoAndMaster));
  const int nStatusHeight = heightOf(gWMN.cvsStatusBar);
  moveGadget(gWMN.cvsStatusBar, 0, nInnerHeight - nStatusHeight, nInnerWidth, nStatusHeight);
  WMN_redrawStatusLine();

  // The Go information row: label as wide as its text, image and info after it.
  if (gWMN.lblNextManualCue) {
    const int nLabelWidth = GetTextWidthForGadget(" " + guiGetGadgetText(gWMN.lblNextManualCue) + " ", gWMN.lblNextManualCue);
    moveGadget(gWMN.lblNextManualCue, GUI_KEEP, GUI_KEEP, nLabelWidth, GUI_KEEP);
    const int nHalfImage = guiGadgetWidth(gWMN.imgType) / 2;
    const int nImageX = guiGadgetX(gWMN.lblNextManualCue) + nLabelWidth + nHalfImage;
    moveGadget(gWMN.imgType, nImageX, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    const int nInfoX = nImageX + guiGadgetWidth(gWMN.imgType) + nHalfImage;
    moveGadget(gWMN.lblGoInfo, nInfoX, GUI_KEEP, std::max(0, guiGadgetWidth(gWMN.cntGoInfo) - nInfoX - scaledX(2)),
               GUI_KEEP);
  }

  WMN_setCueListFontSize();
  resizeMasterFader();
  resizeGrid(guiGadgetWidth(gWMN.cntNorth), guiGadgetHeight(gWMN.cntNorth));

  WMN_setupVUDisplay();
  clearVUDisplay();
  WMN_refreshGrdCues();
  for (int n = 0; n <= gnMaxCuePanelCreated; n++) WMN_resizeOneCuePanel(n);
  grWMN.bHotkeysShownAtLastLayout = 1;
  WMN_displayOrHideHotkeys();

  if (!gbStartingUp) {
    WMN_applyDisplayOptions(0, 0);
    samAddRequest("WMN_Form_Resize", JIX_SAM_SET_CUE_PANELS);
  } else {
    samAddRequest("WMN_Form_Resize", JIX_SAM_REPOS_SPLITTER);
  }
  followMainWindowWithMonitorRow();
}

void WMN_resizeGoAndMaster() {
  const float fV = WMN_verticalPanelScale();
  moveGadget(gWMN.cntGoAndMaster, GUI_KEEP, GUI_KEEP, GUI_KEEP, roundNear(21 * _ScaleDPI_Y_ * fV));
  moveGadget(gWMN.cntGoInfo, GUI_KEEP, GUI_KEEP, GUI_KEEP, roundNear(19 * _ScaleDPI_Y_ * fV));
  moveGadget(gWMN.cvsStatusBar, GUI_KEEP, GUI_KEEP, GUI_KEEP, roundNear(17 * _ScaleDPI_Y_ * fV));
  // The labels' fonts were made again for this scale: give them to the labels.
  const int aLabel[3][2] = {{gWMN.lblNextManualCue, 42}, {gWMN.lblGoInfo, 41}, {gWMN.lblMasterFader, 37}};
  for (const auto& l : aLabel)
    if (l[0] && guiIsFont(l[1])) jixSetGadgetFont(l[0], l[1]);
  resizeMasterFader();
}

// A panel follows the main window: its height the window's height and the
// panels' vertical sizing, its width the panel area's.
void WMN_resizeOneCuePanel(int nPanel) {
  if (!Pnl_Exists(nPanel)) return;
  const float fY = WMN_verticalPanelScale();
  Pnl_Resize(nPanel, fY, 0.0f);
  setSliderSizes(nPanel);
  adjustSliderSizes(nPanel, 0.0f);
  setPosTops(nPanel, fY);
  drawPanelGradient(nPanel);
  arrangeSliders(nPanel);
  // The resize hid the panel's sliders: a fill shows those its cue needs,
  // asked of the control thread, which turns the request into the panels'
  // reload after its pass.
  if (nPanel <= gnLastDispPanel) gbDispPanelsNeedReload = gbCallLoadDispPanels = true;
}

void WMN_splitterRepositioned() {
  grWMN.bSplitterDragged = 1;
  // The operator's place is the one the next layout keeps (a display option
  // changed, the options window closed), not the one the last run left.
  WMN_currentDisplayOptions().nSplitterPosMain1 = guiGetGadgetState(gWMN.splMain1);
  samAddRequest("WMN_splitterRepositioned", JIX_SAM_REPOS_SPLITTER);
}

void WMN_processSplitterRepositioned() {
  if (!gWMN.cntNorth) return;
  const int nNorthHeight = guiGadgetHeight(gWMN.cntNorth);
  gaOperModeOptions[modeIndex(gnOperMode)].bHideCueList = nNorthHeight < scaledX(4);
  resizeGrid(guiGadgetWidth(gWMN.cntNorth), nNorthHeight);
  const int nSouthHeight = guiGadgetHeight(gWMN.cntSouth);
  moveGadget(gWMN.scaCuePanels, GUI_KEEP, GUI_KEEP, GUI_KEEP, nSouthHeight);
  moveGadget(gWMN.treHotkeys, GUI_KEEP, GUI_KEEP, GUI_KEEP, nSouthHeight);
}

void WMN_setFormColors() {
  if (!guiIsWindow(WMN)) return;
  const int nBack = getBackColorFromColorScheme(JIX_COL_MW), nText = getTextColorFromColorScheme(JIX_COL_MW);
  const int nPanelBack = getBackColorFromColorScheme(JIX_COL_DP);
  guiSetWindowColor(WMN, nBack);
  for (int n : {gWMN.cntToolbarAndVU, gWMN.cntGoInfo, gWMN.cntGoAndMaster, gWMN.cntNorth, gWMN.cntSouth,
                gWMN.scaCuePanels})
    setBackColor(n, nBack);
  setBackColor(gWMN.grdCues, nBack);
  setTextColor(gWMN.grdCues, nText);
  setBackColor(gWMN.cntMasterFader, nPanelBack);
  setBackColor(gWMN.lblMasterFader, nPanelBack);
  setTextColor(gWMN.lblMasterFader, getTextColorFromColorScheme(JIX_COL_DP));
  recolourGridRows();
  if (!gbStartingUp) WMN_loadHotkeyPanel();
  if (!gbStartingUp && !gbLoadingCueFile) setGoButton();
}

std::string WMN_buildWindowTitle() {
  std::string s = "JIX 11 (x86)  " + grProd.sTitle;
  if (!gsCueFile.empty()) {
    std::string sPath = gsCueFile;
    const std::string& sDocs = gsMyDocumentsPath;
    auto lower = [](std::string t) {
      std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
      return t;
    };
    if (!sDocs.empty() && sPath.size() > sDocs.size() && lower(sPath.substr(0, sDocs.size())) == lower(sDocs))
      sPath = gsMyDocumentsFolder + sPath.substr(sDocs.size());
    s += " [" + sPath + "]";
  }
  if (!gsCurrTimeProfile.empty()) s += " (" + Lang("Common", "TimeProfile") + ": " + gsCurrTimeProfile + ")";
  if (gbDoTrace) s += " (Tracing)";
  if (titlesMarkUnsaved()) s += " *";
  return s;
}

void WMN_setWindowTitle() {
  gsMainWindowTitle = WMN_buildWindowTitle();
  if (guiIsWindow(WMN)) guiSetWindowTitle(WMN, gsMainWindowTitle);
}

tyToolBarCues toolBarCuesNow() {
  tyToolBarCues r;
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (tyToolBarCues::wouldCount(c) && c.bCueCurrentlyEnabled) r.count(c);
  }
  return r;
}

void WMN_updateToolBar() { WMN_updateToolBar(toolBarCuesNow()); }

// The time profile window picks the named profile whose times the
// time-of-day cues start at: it is offered only while there are both, by
// every path that sets the button and the menu item.
void enableTimeProfileChoice(bool bTimedCues) {
  const bool bOffered = bTimedCues && anyTimeProfileNamed();
  setToolBarButton(JIX_TBMB_TIME, bOffered);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuTimeProfile, bOffered ? 1 : 0);
}

void enableTimeProfileChoice() { enableTimeProfileChoice(toolBarCuesNow().bTimed); }

namespace {

// The tool bar places the Standby Go and time profile buttons only when the
// production it was built for had such cues: one given such a cue since, or
// one that lost its last, is built again to match.
bool toolBarBuiltForOtherCues(int nStandby, int nTimed) {
  if (!grWMN.bToolBarDisplayed || !gWMN.tbMain) return false;
  const int nTimedShown = grWMN.nToolBarMode == JIX_TOOLBAR_MODE_ALL ? nTimed : 0;
  return nStandby != grWMN.bToolBarStandby || nTimedShown != grWMN.bToolBarTime;
}

}  // namespace

void WMN_updateToolBar(const tyToolBarCues& rCues) {
  const int nStandby = rCues.bStandby ? 1 : 0, nTimed = rCues.bTimed ? 1 : 0;
  if (toolBarBuiltForOtherCues(nStandby, nTimed)) {
    WMN_applyDisplayOptions(0, 0);
    grWMN.nStandbyApplied = grWMN.nTimedApplied = -1;  // the new buttons take the states below
  }
  bool bChanged = false;
  if (nStandby != grWMN.nStandbyApplied) {
    // Cues set to stand by when they end make the button worth having, not
    // worth pressing: it is on only while one of them stands by, which it
    // starts again (the navigation refresh turns it on when one does).
    const bool bOn = nStandby != 0 && gnStandbyCue >= 1 && gnStandbyCue <= gnLastCue;
    setToolBarButton(JIX_TBMB_STANDBY_GO, bOn);
    jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuStandbyGo, bOn ? 1 : 0);
    grWMN.nStandbyApplied = nStandby;
    bChanged = true;
  }
  if (nTimed != grWMN.nTimedApplied) {
    enableTimeProfileChoice(nTimed != 0);
    grWMN.nTimedApplied = nTimed;
    bChanged = true;
  }
  if (!bChanged) return;
  if (gWMN.tbMain) drawToolBar(JIX_MAIN_TOOLBAR);
  setSaveSettings();
  WMN_setupVUDisplay();
}

void setEditButtons() {
  applyEditingLockToBars();
  WMN_followEditingLockInSaveSettings();
  if (!gbEditorAndOptionsLocked && gWMN.grdCues && guiIsGadget(gWMN.grdCues)) guiHideGadget(gWMN.grdCues, false);
}

void setGUISpeedLimiter() {
  constexpr int kVideoFormat = 3;
  auto active = [](int nState) {
    return nState >= JIX_CUE_STATE_FIRST_ACTIVE && nState <= JIX_CUE_STATE_LAST_ACTIVE;
  };
  int nInterval = 0;
  for (int i = 1; i <= gnLastCue && nInterval != INT_MAX; i++) {
    const tyCue& c = aCue[i];
    if (!c.bSubTypeA || !active(c.nCueState)) continue;
    for (int j = c.nFirstSubIndex; j > 0 && nInterval != INT_MAX; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (!s.bSubTypeA || !active(s.nSubState)) continue;
      for (int k = s.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
        const tyAud& a = aAud[k];
        if (!active(a.nAudState) || a.nFileFormat != kVideoFormat || a.nAudState == JIX_CUE_STATE_PAUSED ||
            a.nAudState == JIX_CUE_STATE_HIBERNATING)
          continue;
        nInterval = grProd.nGUISpeedLimiter < 0 ? INT_MAX : grProd.nGUISpeedLimiter;
        break;
      }
    }
  }
  gnGUISpeedLimiter.store(nInterval);
}
