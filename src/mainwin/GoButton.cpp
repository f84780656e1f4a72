// The Go button, the next-manual-cue box beside it, the navigation and
// standby items, and the right click as Go. The cue to go and the Go state
// come from run control; this keeps what the operator sees in step with them.
#include "mainwin/fmMain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "common/StringUtils.h"

namespace {

constexpr int kFontGoInfoRegular = 39;
constexpr int kFontGoInfoBold = 41;
constexpr int kPanelUpdateNextCue = 4;
constexpr int kStatusKindWarning = 3;
constexpr int kStatusKindError = 5;
constexpr int kDoubleClickMessageMs = 3000;

bool exists(int nGadget) { return nGadget && guiIsGadget(nGadget); }

void showIfHidden(int nGadget, bool bShow) {
  if (exists(nGadget) && guiGadgetHidden(nGadget) == bShow) setVisible(nGadget, bShow ? 1 : 0);
}

void setGadgetFont(int nGadget, int nFont) {
  if (exists(nGadget) && guiIsFont(nFont)) jixSetGadgetFont(nGadget, nFont);
}

void setGadgetColors(int nGadget, int nBack, int nText) {
  if (!exists(nGadget)) return;
  guiSetGadgetColor(nGadget, GUI_COLOR_BACK, nBack);
  guiSetGadgetColor(nGadget, GUI_COLOR_FRONT, nText);
}

// The Go button's caption for a cue: "Q5 - Go!" over "(Right Click)".
std::string goCaption(const std::string& sLabel) {
  std::string s = sLabel + " - " + Lang("Common", "Go") + "!";
  if (!grGeneralOptions.bDisableRightClickAsGo) s += "\n(" + Lang("Common", "RightClick") + ")";
  return s;
}

// The text of the next-manual-cue box: label, when-required note, page and description.
std::string goInfoText(const tyCue& c) {
  std::string s = c.sCue;
  const std::string& w = c.sWhenReqd;
  if (w.empty())
    s += " - ";
  else if (w[0] == '(' || w[0] == '[' || w[0] == '{')
    s += " " + w + " ";
  else
    s += " (" + w + ") ";
  if (!c.sPageNo.empty()) s += c.sPageNo + "  ";
  return s + c.sDescr + " ";
}

// The type icon of the cue's first sub-cue, half-way down the box.
void showTypeImage(const tyCue& c) {
  if (!exists(gWMN.imgType)) return;
  if (c.nFirstSubIndex <= 0) {
    setVisible(gWMN.imgType, 0);
    return;
  }
  const int y = static_cast<int>(std::lround(guiGadgetHeight(gWMN.cntGoInfo) / 2 - 13 * _ScaleDPI_Y_));
  guiResizeGadget(gWMN.imgType, GUI_KEEP, y, GUI_KEEP, GUI_KEEP);
  const int nImage = getCueTypeImage(c.nFirstSubIndex);
  if (nImage && guiIsImage(nImage)) guiSetImageGadgetImage(gWMN.imgType, nImage);
  setVisible(gWMN.imgType, 1);
}

// The display panel of the cue to go is refreshed by the control thread's next pass.
void notePanelRefresh(int pCuePtr) {
  const int j = aCue[pCuePtr].nFirstSubIndex;
  gnRefreshDispCuePtr = pCuePtr;
  gnRefreshDispSubPtr = j;
  gnRefreshDispAudPtr = j > 0 && aSub[j].bSubTypeHasAuds ? aSub[j].nFirstPlayIndex : -1;
  gbCallRefreshDispPanel = true;
  markCueForPanels(aCue[pCuePtr], kPanelUpdateNextCue);
}

std::string goItemText(const tyCue& c) { return Lang("Common", "Go") + " " + c.sCue; }

// The cue the Go button named last.
int gnCueOnGoButton = -1;

// Under the grid-click action that sets only the Go button, a clicked cue
// takes the button but not the list position: the Go moves the list there
// first. Until then the mark stays on the position row, and the state cells
// of the cue the button left and of the one it took say which goes next.
bool markStaysForGridClick(int pCuePtr) { return grProd.nGridClickAction == 1 && gnGridClickCue == pCuePtr; }
void markCueToGo(int pCuePtr) {
  if (markStaysForGridClick(pCuePtr)) {
    if (gnCueOnGoButton != pCuePtr) updateGrid(gnCueOnGoButton);
    updateGrid(pCuePtr);
  } else {
    highlightLine(pCuePtr);
  }
  gnCueOnGoButton = pCuePtr;
}

// Shows the cue to go in the box and on the button; returns the box text.
std::string showCueToGo(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  int nBack = 0, nText = 0;
  setColorsForNextManualCue(c.nBackColor, c.nTextColor, nBack, nText);
  setToolBarBtnCaptionIfChanged(JIX_TBMB_GO, goCaption(c.sCue));
  jixSetMenuItemText(WMN_mnuWindowMenu, WMN_mnuGo, goItemText(c));
  if (exists(gWMN.cntGoInfo)) guiSetGadgetColor(gWMN.cntGoInfo, GUI_COLOR_BACK, nBack);
  showTypeImage(c);
  setGadgetColors(gWMN.lblNextManualCue, nBack, nText);
  setGadgetColors(gWMN.lblGoInfo, nBack, nText);
  markCueToGo(pCuePtr);
  setNavigateButtons();
  setMainThreadRequest(JIX_MTR_SET_GRID_WINDOW);
  notePanelRefresh(pCuePtr);
  return goInfoText(c);
}

// The box reaches the master fader, or the right edge of the Go area without it.
void sizeGoInfo() {
  if (!exists(gWMN.cntGoInfo)) return;
  const int nLeft = guiGadgetX(gWMN.cntGoInfo);
  const int nWidth = WMN_currentDisplayOptions().bShowMasterFader && exists(gWMN.cntMasterFader)
                         ? guiGadgetX(gWMN.cntMasterFader) - nLeft
                         : guiGadgetWidth(gWMN.cntGoAndMaster) - nLeft;
  if (nWidth != guiGadgetWidth(gWMN.cntGoInfo)) guiResizeGadget(gWMN.cntGoInfo, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
}

void applyGoState() {
  const bool bShowBox = WMN_currentDisplayOptions().bShowNextManualCue;
  switch (gnGoButtonState) {
    case 1:
      setToolBarBtnEnabled(JIX_TBMB_GO, true, false);
      jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuGo, 1);
      setGadgetFont(gWMN.lblGoInfo, kFontGoInfoBold);
      if (bShowBox) showIfHidden(gWMN.cntGoInfo, true);
      break;
    case 3:
      setToolBarBtnCaptionIfChanged(JIX_TBMB_GO, Lang("CueType", "End"));
      setToolBarBtnEnabled(JIX_TBMB_GO, false, false);
      jixSetMenuItemText(WMN_mnuWindowMenu, WMN_mnuGo, Lang("Common", "Go"));
      jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuGo, 0);
      showIfHidden(gWMN.cntGoInfo, false);
      break;
    default:  // 0 nothing to go, 2 not ready or held back by an exclusive cue
      setToolBarBtnEnabled(JIX_TBMB_GO, false, false);
      jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuGo, 0);
      setGadgetFont(gWMN.lblGoInfo, kFontGoInfoRegular);
      if (bShowBox) showIfHidden(gWMN.cntGoInfo, true);
      break;
  }
}

// The button's caption on two lines, the menu item's on one.
void setStandbyCaption(const std::string& sCaption) {
  setToolBarBtnCaptionIfChanged(JIX_TBMB_STANDBY_GO, sCaption);
  std::string sItem = sCaption;
  std::replace(sItem.begin(), sItem.end(), '\n', ' ');
  jixSetMenuItemText(WMN_mnuWindowMenu, WMN_mnuStandbyGo, sItem);
}

void setStandbyItems(bool bEnabled, const std::string* pCaption) {
  setToolBarBtnEnabled(JIX_TBMB_STANDBY_GO, bEnabled, false);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuStandbyGo, bEnabled ? 1 : 0);
  if (pCaption) setStandbyCaption(*pCaption);
}

std::string threeDecimals(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.3f", v);
  return s;
}

}  // namespace

void setGoButton() {
  assertThreadProc(JIX_THREAD_MAIN, "setGoButton");
  int nShown = -1;
  if (gnGoButtonState == 1 || gnGoButtonState == 2)
    nShown = gnCueToGo;
  else if (gnGoButtonState == 3)
    nShown = gnCueEnd;
  std::string sInfo;
  const bool bCue = nShown >= 1 && nShown <= gnLastCue;
  if (bCue)
    sInfo = showCueToGo(nShown);
  else if (exists(gWMN.imgType))
    setVisible(gWMN.imgType, 0);
  sizeGoInfo();
  if (exists(gWMN.lblGoInfo)) {
    guiSetGadgetText(gWMN.lblGoInfo, sInfo);
    setVisible(gWMN.lblGoInfo, 1);
  }
  applyGoState();
  if (!bCue) {
    // Without a production there is no End row to mark.
    if (gnCueEnd >= 1 && gnCueEnd < aCue.size()) highlightLine(gnCueEnd);
    setNavigateButtons();
    setMainThreadRequest(JIX_MTR_SET_GRID_WINDOW);
  }
  setToolBarBtnEnabled(JIX_TBMB_PAUSE_RESUME, true, false);
  setToolBarBtnEnabled(JIX_TBMB_STOP_EVERYTHING, true, false);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuPauseAll, 1);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuStopAll, 1);
  if (gnCueToGo > 0 && gnCueToGo < gnCueEnd) setPnlColorsForNextManualCue();
  // A tool bar built afresh has a Go button without its tip.
  if (gaToolBarBtn[JIX_TBMB_GO].nNumber != 0 && gaToolBarBtn[JIX_TBMB_GO].sToolTip[0].empty()) setGoButtonTip();
  checkCueToGoForWarning();
}

void setGoButtonTip() {
  std::string s = Lang("WMN", "GoTip1");
  if (!grGeneralOptions.bDisableRightClickAsGo) s += Lang("WMN", "GoTip2");
  setToolBarBtnToolTip(JIX_TBMB_GO, s);
}

void setNavigateButtons() {
  gbCallSetNavigateButtons = false;  // this refresh answers any call still waiting
  const int p = gnHighlightedCue;
  const int nMenu = WMN_currentDisplayOptions().nMainToolbarInfo != JIX_TOOLBAR_MODE_NONE ? WMN_mnuNavigate
                                                                                         : WMN_mnuWindowMenu;
  // With the toolbar mode "Min" the menu bar's Navigate submenu holds the
  // same items as the pop-up: both follow the position.
  for (int m : {nMenu, WMN_mnuWindowMenu}) {
    jixEnableMenuItem(m, WMN_mnuNavTop, p > 1);
    jixEnableMenuItem(m, WMN_mnuNavBack, p > 1);
    jixEnableMenuItem(m, WMN_mnuNavNext, p < gnLastCue);
    jixEnableMenuItem(m, WMN_mnuNavEnd, p < gnLastCue + 1);
    if (m == WMN_mnuWindowMenu) break;
  }
  // Only the menu bar holds a Standby Go item.
  if (gnStandbyCue >= 1 && gnStandbyCue <= gnLastCue) {
    // Given back after a disable, the item names its cue again.
    const std::string sCaption = LangWithParams("Menu", "mnuStandbyCueGo", aCue[gnStandbyCue].sCue);
    setStandbyItems(true, &sCaption);
  } else if (gnStandbyCue >= 0) {
    setStandbyItems(true, nullptr);
  } else {
    const std::string sCaption = Lang("Menu", "mnuStandbyGo");
    setStandbyItems(false, &sCaption);
  }
}

void WMN_disableGoButtons() {
  setToolBarBtnEnabled(JIX_TBMB_GO, false, false);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuGo, 0);
  const std::string sCaption = Lang("Menu", "mnuStandbyGo");
  setStandbyItems(false, &sCaption);
}

void WMN_enableGoButtons() {
  applyGoState();
  setNavigateButtons();
}

void WMN_setStandbyGo(bool bEnabled, const std::string& sCaption) { setStandbyItems(bEnabled, &sCaption); }

std::string WMN_goMenuItemText() {
  const bool bCue = (gnGoButtonState == 1 || gnGoButtonState == 2) && gnCueToGo >= 1 && gnCueToGo <= gnLastCue;
  return bCue ? goItemText(aCue[gnCueToGo]) : Lang("Menu", "mnuGo");
}

std::string WMN_standbyGoMenuItemText() {
  if (gnStandbyCue >= 1 && gnStandbyCue <= gnLastCue)
    return LangWithParams("Menu", "mnuStandbyCueGo", aCue[gnStandbyCue].sCue);
  return Lang("Menu", "mnuStandbyGo");
}

void WMN_followStandbyCueLabel() {
  if (gnStandbyCue >= 1 && gnStandbyCue <= gnLastCue) setStandbyCaption(WMN_standbyGoMenuItemText());
}

void MouseDown(int nButton) {
  if (nButton == 2 && !gbStartingUp) MouseRightClick();
}

void MouseRightClick() {
  if (grGeneralOptions.bDisableRightClickAsGo) return;
  if (getToolBarBtnEnabled(JIX_TBMB_GO)) {
    const int64_t now = sysMilliseconds();
    const int64_t nSince = now - gqLastGoTime;
    if (nSince < grGeneralOptions.nDoubleClickTime) {
      WMN_setStatusField(LangWithParams("WMN", "DoubleClick", shownNumber(threeDecimals(nSince / 1000.0)),
                                        shownNumber(threeDecimals(grGeneralOptions.nDoubleClickTime / 1000.0))),
                         kStatusKindWarning, kDoubleClickMessageMs, 0);
      return;
    }
    goClicked(false);
    gqLastGoTime = now;
    return;
  }
  const int nExcl = checkExclusiveCuePlaying();
  if (nExcl < 0) return;
  WMN_setStatusField(LangWithParams("WMN", grGeneralOptions.bCtrlOverridesExclCue ? "ExclCueRun3" : "ExclCueRun2",
                                    getCueLabel(nExcl)),
                     kStatusKindError, 0, 0);
}
