// The options window's life: opening with the working copies and the value
// lists, the routing of every control event, the page tree, the operational
// mode chosen in the window, and closing, which takes the main window's
// preview of unapplied options back.
#include "dialogs/fmOptions.h"

#include <algorithm>
#include <string>

#include "common/StringUtils.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmColorScheme.h"
#include "dialogs/fmLockEditor.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/fmMain.h"
#include "model/EditorPanels.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "playback/RunEnables.h"
#include "platform/net/Net.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "common/MenuItems.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

tyWOP grWOP;
tyGeneralOptions mrGeneralOptions;
tyEditingOptions mrEditingOptions;
tyDriverSettings mrDriverSettings;
tyVideoDriver mrVideoDriver;
tyRAIOptions mrRAIOptions;
std::vector<tyShortcut> maShortcutsMain;
std::vector<tyShortcut> maShortcutsEditor;
int gnWOPFieldInError = 0;

namespace {

bool gbInNodeClick = false;
// The tree node whose page was shown last.
int gnShownPrefNode = -1;
void showSelectedPage(bool bHeadingToFirstPage);

tyWindowPos& savedPosition() { return windowPrefs("Options"); }

std::string W(const char* sKey) { return Lang("WOP", sKey); }

void add(int nCombo, const std::string& sText, long long nData) { jixAddGadgetItem(nCombo, sText, nData); }

// The value lists, cleared and filled each time the window is shown.
void fillGeneralLists() {
  const tyWOPGadgets& g = gWOP;
  guiClearGadgetItems(g.cboChangeOperMode);
  add(g.cboChangeOperMode, LangEllipsis("WOP", "SelectOperMode"), -1);
  add(g.cboChangeOperMode, Lang("OperMode", "Design"), 0);
  add(g.cboChangeOperMode, Lang("OperMode", "Performance"), 1);
  WOP_showItem(g.cboChangeOperMode, 0);
  guiClearGadgetItems(g.cboDoubleClick);
  for (int n = 0; n <= 10; n++) {
    std::string s =
        LangWithParams("Common", "NSec", shownNumber(std::to_string(n / 10) + "." + std::to_string(n % 10)));
    if (n == 0) s += " (" + W("DoubleClick") + ")";
    if (n == 4) s += " (" + W("DfltSetting") + ")";
    add(g.cboDoubleClick, s, n * 100);
  }
  guiClearGadgetItems(g.cboLanguage);
  for (size_t i = 0; i < gaLanguage.size(); i++) add(g.cboLanguage, gaLanguage[i].sLangName, static_cast<long long>(i));
}

void fillDisplayLists() {
  const tyWOPGadgets& g = gWOP;
  guiClearGadgetItems(g.cboColorScheme);
  for (size_t i = 0; i < gaColorScheme.size(); i++)
    if (!gaColorScheme[i].sSchemeName.empty()) add(g.cboColorScheme, gaColorScheme[i].sSchemeName, static_cast<long long>(i));
  guiClearGadgetItems(g.cboCueListFontSize);
  add(g.cboCueListFontSize, Lang("Common", "Default"), -1);
  for (int n : {6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) add(g.cboCueListFontSize, std::to_string(n), n);
  guiClearGadgetItems(g.cboCuePanelHeight);
  for (int n : {120, 110, 100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50})
    add(g.cboCuePanelHeight, std::to_string(n) + "%", n);
  guiClearGadgetItems(g.cboCtrlPanelPos);
  add(g.cboCtrlPanelPos, W("ctrlPanelTop"), 0);
  add(g.cboCtrlPanelPos, W("ctrlPanelBottom"), 1);
  add(g.cboCtrlPanelPos, W("ctrlPanelNone"), 2);
  guiClearGadgetItems(g.cboToolbarInfo);
  add(g.cboToolbarInfo, W("ToolbarAll"), 2);
  add(g.cboToolbarInfo, W("ToolbarMin"), 1);
  add(g.cboToolbarInfo, W("ToolbarNone"), 0);
  guiClearGadgetItems(g.cboVUDisplay);
  add(g.cboVUDisplay, W("VisModeLevels"), 16);
  add(g.cboVUDisplay, W("VisModeNone"), 0);
  guiClearGadgetItems(g.cboMonitorSize);
  add(g.cboMonitorSize, Lang("MonitorSize", "None"), 0);
  add(g.cboMonitorSize, Lang("MonitorSize", "Small"), 1);
  add(g.cboMonitorSize, Lang("MonitorSize", "Std"), 2);
  add(g.cboMonitorSize, Lang("MonitorSize", "Large"), 3);
  guiClearGadgetItems(g.cboMTCDispLocn);
  add(g.cboMTCDispLocn, Lang("MTCDispLocn", "Meters"), 0);
  add(g.cboMTCDispLocn, Lang("MTCDispLocn", "Window"), 1);
  guiClearGadgetItems(g.cboTimerDispLocn);
  add(g.cboTimerDispLocn, Lang("TimerDispLocn", "Status"), 0);
  add(g.cboTimerDispLocn, Lang("TimerDispLocn", "Window"), 1);
  setComboBoxesWidth(guiGadgetWidth(g.cboCueListFontSize), g.cboCueListFontSize, g.cboCuePanelHeight);
  setComboBoxesWidth(guiGadgetWidth(g.cboCtrlPanelPos), g.cboCtrlPanelPos, g.cboToolbarInfo, g.cboVUDisplay);
  setComboBoxesWidth(50, g.cboMonitorSize);
  setComboBoxesWidth(50, g.cboMTCDispLocn, g.cboTimerDispLocn);
}

void fillDriverLists() {
  const tyWOPGadgets& g = gWOP;
  guiClearGadgetItems(g.cboFileBufLen);
  add(g.cboFileBufLen, LangWithParams("WOP", "cboFileBufLenDflt", "1500"), 0);
  for (int n : {500, 1000, 1500, 2000, 2500, 3000, 4000, 5000})
    add(g.cboFileBufLen, LangWithParams("WOP", "cboFileBufLenMS", std::to_string(n)), n);
  // The grabber library is not offered here: its players are not built on
  // this system, and a stored choice of it is read as xVideo.
  guiClearGadgetItems(g.cboVideoLibrary);
  add(g.cboVideoLibrary, "xVideo", 2);
  add(g.cboVideoLibrary, "DirectShow", 3);
  guiClearGadgetItems(g.cboRAINetworkProtocol);
  add(g.cboRAINetworkProtocol, "Telnet", 0);
  add(g.cboRAINetworkProtocol, "UDP", 1);
  guiClearGadgetItems(g.cboRAINetworkRole);
  add(g.cboRAINetworkRole, Lang("Network", "Server(Long)"), 1);
  guiClearGadgetItems(g.cboRAILocalIPAddr);
  for (const std::string& s : netLocalIPv4Addresses()) add(g.cboRAILocalIPAddr, s, 1);
  setComboBoxWidth(g.cboRAINetworkProtocol, guiGadgetWidth(g.cboRAINetworkProtocol));
  setComboBoxWidth(g.cboRAINetworkRole, guiGadgetWidth(g.cboRAINetworkRole));
  setComboBoxWidth(g.cboRAILocalIPAddr, guiGadgetWidth(g.cboRAILocalIPAddr));
  guiResizeGadget(g.btnRAIIPInfo, guiGadgetX(g.cboRAILocalIPAddr) + guiGadgetWidth(g.cboRAILocalIPAddr) + 6,
                  GUI_KEEP, GUI_KEEP, GUI_KEEP);
}

void fillLastLists() {
  const tyWOPGadgets& g = gWOP;
  guiClearGadgetItems(g.cboSampleRate);
  for (const char* s : {"44100", "48000", "88200", "96000", "192000"}) guiAddGadgetItem(g.cboSampleRate, -1, s);
  guiClearGadgetItems(g.cboFileScanMaxLength);
  for (int n : {5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90})
    add(g.cboFileScanMaxLength, LangWithParams("WOP", "minutes", std::to_string(n)), n);
  add(g.cboFileScanMaxLength, W("NoMaximum"), -1);
}

void copyWorkingCopies() {
  for (int m = 0; m < 2; m++) {
    maOperModeOptions[m] = gaOperModeOptions[m];
    maGrdCuesLayout[m] = gaGrdCuesLayout[m];
  }
  mrDriverSettings = grDriverSettings;
  mrGeneralOptions = grGeneralOptions;
  mrEditingOptions = grEditingOptions;
  grSessionOptions = grSession;
  mrVideoDriver = grVideoDriver;
  mrRAIOptions = grRAIOptions;
}

// The gadget whose routes a raw gadget takes: an option group's first option.
int eventGadget(int nRaw) {
  if (nRaw < 4096 || nRaw > gnLastGadgetNo) return nRaw;
  const int n = gaGadgetProps[nRaw - 4096].nGadgetNoForEvHdlr;
  return n > 0 ? n : nRaw;
}

bool isOneOf(int g, std::initializer_list<int> aGadgets) {
  for (int n : aGadgets)
    if (n == g) return true;
  return false;
}

void logGadgetEvent(int g, int nType) {
  std::string sValue;
  if (nType == GUI_TYPE_CHANGE && guiIsGadget(g)) {
    const int nItem = guiGetGadgetState(g);
    sValue = " = " + (guiCountGadgetItems(g) > 0 && nItem >= 0 ? guiGetGadgetItemText(g, nItem) : guiGetGadgetText(g));
  }
  logKeyEvent("WOP_EventHandler", getGadgetName(g) + sValue);
}

// A text field with a check: its change procedure on a change, its check when
// it loses the focus (only while its check is due).
bool routeTextField(int g, int nType) {
  const tyWOPGadgets& w = gWOP;
  struct tyField {
    int n;
    void (*fnChange)();
  };
  const tyField aFields[] = {
      {w.txtInitDir, nullptr},
      {w.txtMaxPreOpenAudioFiles, nullptr},
      {w.txtMaxPreOpenVideoFiles, nullptr},
      {w.txtMaxPreOpenImageFiles, nullptr},
      {w.txtPlaybackBufLength, WOP_txtPlaybackBufLength_Change},
      {w.txtUpdatePeriodLength, WOP_txtUpdatePeriodLength_Change},
      {w.txtLinkSyncPoint, WOP_txtLinkSyncPoint_Change},
      {w.txtRAILocalPort, WOP_txtRAILocalPort_Change},
      {w.txtMinPChansNonHK, WOP_txtMinPChansNonHK_Change},
  };
  for (const tyField& f : aFields) {
    if (f.n == 0 || f.n != g) continue;
    if (nType == GUI_TYPE_CHANGE) {
      // The initial folder is only ever set by the window itself (its load
      // and Browse, which store the folder first): a text equal to the
      // working copy's is no edit of the user's to check.
      if (g == w.txtInitDir && trimBlanks(guiGetGadgetText(g)) == mrGeneralOptions.sInitDir) return true;
      WOP_markForValidation(g);
      if (f.fnChange) f.fnChange();
      if (g == w.txtMaxPreOpenAudioFiles || g == w.txtMaxPreOpenVideoFiles || g == w.txtMaxPreOpenImageFiles)
        WOP_oneGadgetHandler(g, nType);
    } else if (nType == GUI_TYPE_LOST_FOCUS && WOP_awaitingValidation(g)) {
      WOP_valGadget(g);
    }
    return true;
  }
  return false;
}

bool routeButtons(int g) {
  const tyWOPGadgets& w = gWOP;
  if (g == w.cmdOK) WOP_cmdOK_Click();
  else if (g == w.cmdApply) WOP_cmdApply_Click();
  else if (g == w.cmdCancel) WOP_cmdCancel_Click();
  else if (g == w.cmdHelp) WOP_cmdHelp_Click();
  else if (g == w.btnLockEditing) WOP_btnLockEditing_Click();
  else if (g == w.cmdBrowse) WOP_cmdBrowse_Click();
  else if (g == w.btnColorSchemeDesigner) WCS_Form_Show(1, WOP);
  else if (g == w.btnColDefaults) WOP_btnColDefaults_Click();
  else if (g == w.btnColRevert) WOP_btnColRevert_Click();
  else if (g == w.btnColFit) WMN_fitGrdCuesToWidth();
  else if (g == w.btnMoveUp) WOP_moveUpOrDown(1);
  else if (g == w.btnMoveDown) WOP_moveUpOrDown(0);
  else if (g == w.btnDefaultDisplayOptions) WOP_btnDefaultDisplayOptions_Click();
  else if (g == w.cmdDfltFont) WOP_cmdDfltFont_Click();
  else if (g == w.cmdUseJIXDfltFont) WOP_cmdUseJIXDfltFont_Click();
  else if (g == w.btnTestSMS) WOP_btnTestSMS_Click();
  else if (g == w.btnAsioControlPanel) WOP_btnAsioControlPanel_Click();
  else if (g == w.btnRAIIPInfo) WOP_btnRAIIPInfo_Click();
  else if (g == w.cmdTestRAI) WOP_cmdTestRAI_Click();
  else if (g == w.btnDefaultShortcuts) WOP_btnDefaultShortcuts_Click();
  else if (g == w.btnKeyAssign) WOP_btnKeyAssign_Click();
  else if (g == w.btnKeyRemove) WOP_btnKeyRemove_Click();
  else if (g == w.btnKeyReset) WOP_btnKeyReset_Click();
  else return false;
  return true;
}

// The routes of a change or any event of a list, option or check box.
void routeValue(int nRaw, int g, int nType) {
  const tyWOPGadgets& w = gWOP;
  if (g == w.cboChangeOperMode) {
    if (nType == GUI_TYPE_CHANGE && WOP_chosenByUser(g)) WOP_cboChangeOperMode();
    return;
  }
  if (g == w.optTimeFormat[0]) {
    WOP_optTimeFormat_Click();
    return;
  }
  if (g == w.optPlaybackbuf[0]) {
    WOP_optPlaybackbuf_Click();
    return;
  }
  if (g == w.optBASSMixer[0]) {
    WOP_optBASSMixer_Click();
    return;
  }
  for (const tyWOPSessionRow& r : w.aSession)
    if (g == r.opt[0]) {
      WOP_deviceEnabled_Click(g);
      return;
    }
  for (int r = 0; r < JIX_WOP_SPLIT_ROWS; r++)
    if (w.cboSplitScreenCount[r] && nRaw == w.cboSplitScreenCount[r]) {
      if (nType == GUI_TYPE_CHANGE && WOP_chosenByUser(nRaw)) WOP_cboSplitScreenCount_Click(r);
      return;
    }
  if (g == w.grdCueListCols) {
    if (nType == GUI_TYPE_LEFT_CLICK) WOP_grdCueListCols_LeftClick();
    return;
  }
  if (g == w.cboShortGroup) {
    if (nType == GUI_TYPE_CHANGE && WOP_chosenByUser(g)) WOP_cboShortGroup_Click();
    return;
  }
  if (g == w.grdShortcuts) {
    if (nType == GUI_TYPE_CHANGE || nType == GUI_TYPE_LEFT_CLICK) WOP_grdShortcuts_CurCellChange();
    return;
  }
  if (g == w.shcSelectShortcut) {
    if (nType == GUI_TYPE_CHANGE) WOP_shcSelectShortcut_Event();
    return;
  }
  WOP_oneGadgetHandler(g, nType);
}

}  // namespace

void WOP_showItem(int nCombo, int nItem) {
  if (!nCombo) return;
  guiSetGadgetState(nCombo, nItem);
  guiSetGadgetData(nCombo, guiGetGadgetState(nCombo));
}

bool WOP_chosenByUser(int nCombo) {
  const int nItem = guiGetGadgetState(nCombo);
  if (nItem == guiGetGadgetData(nCombo)) return false;
  guiSetGadgetData(nCombo, nItem);
  return true;
}

int WOP_pageForNodeKey(int nNodeKey) {
  static const int kPage[JIX_WOP_LAST_NODE_KEY + 1] = {0, 0, 1, 1, 1, 2, 2, 2, 4, 4, -1, 6, 7, 8, 9, 10, 11, 12};
  return nNodeKey >= 0 && nNodeKey <= JIX_WOP_LAST_NODE_KEY ? kPage[nNodeKey] : -1;
}

int WOP_containerForPage(int nPage) {
  const tyWOPGadgets& g = gWOP;
  switch (nPage) {
    case JIX_WOP_PAGE_GENERAL: return g.cntGeneral;
    case JIX_WOP_PAGE_DISPLAY: return g.cntDisplayOptions;
    case JIX_WOP_PAGE_COLS: return g.cntCueListCols;
    case JIX_WOP_PAGE_BASSDS: return g.cntBASSDS;
    case JIX_WOP_PAGE_BASSASIO: return g.cntBASSASIO;
    case JIX_WOP_PAGE_SMS: return g.cntSMS;
    case JIX_WOP_PAGE_VIDEO: return g.cntVideoDriver;
    case JIX_WOP_PAGE_RAI: return g.cntRAI;
    case JIX_WOP_PAGE_SHORTCUTS: return g.cntShortcuts;
    case JIX_WOP_PAGE_EDITING: return g.cntEditing;
    case JIX_WOP_PAGE_SESSION: return g.cntSession;
    default: return 0;
  }
}

void WOP_Form_Show(int bModal, int nParentWindow, int nNodeKey) {
  if (gbStartingUp) {
    if (guiIsWindow(WOP)) jixCloseWindow(WOP);
    return;
  }
  if (!guiIsWindow(WOP) && !createfmOptions(nParentWindow)) return;
  gpfnWOP_valGadget = [](int n) { return WOP_valGadget(n) != 0; };
  if (bModal && !gaWindowProps[WOP].bModal) setWindowModal(WOP, 1);
  setFormPosition(WOP, savedPosition(), -1, false);
  grWOP.bChanges = grWOP.bChangesApplied = false;
  grWOP.bShortcutsPopulated = false;
  grWOP.bLoadingForm = true;
  gnWOPFieldInError = 0;
  grWOP.nCurrentPage = 0;

  // The working copy starts from the columns as the user sees them.
  WMN_getGridLayoutString(gnOperMode);
  gbOptionsWindowOpen = true;
  grWOP.bEditorAndOptionsLocked = gbEditorAndOptionsLocked;
  grWOP.nOperMode = gnOptionsOperMode = gnOperMode == 1 ? 1 : 0;
  copyWorkingCopies();
  gnOptionsCueListFontSize = maOperModeOptions[grWOP.nOperMode].nCueListFontSize;
  gbCueListFontFromOptions = true;

  fillGeneralLists();
  WOP_displayFontInfo();
  fillDisplayLists();
  WOP_populateGrdCueListCols();
  autoFitGridCol(gWOP.grdCueListCols, 0);
  fillDriverLists();
  maShortcutsMain = gaShortcutsMain;
  maShortcutsEditor = gaShortcutsEditor;
  fillLastLists();

  WOP_displayOperMode();
  WOP_processEditorAndOptionsLocked();
  grWOP.bChanges = false;
  WOP_setApplyButton();
  grWOP.bLoadingForm = false;

  const int nNode = nNodeKey < 1 || nNodeKey > JIX_WOP_LAST_NODE_KEY || nNodeKey == 10 ? 0 : grWOP.aNodeForKey[nNodeKey];
  guiSetGadgetState(gWOP.tvwPrefTree, nNode);
  WOP_tvwPrefTree_NodeClick();
  cancelOnEscape(WOP);
  setWindowVisible(WOP, 1);
  guiSetActiveWindow(WOP);
  setMouseCursorNormal();
}

bool WOP_pendingFieldsPass() {
  if (gnValidateGadgetNo > 0 && getWindowNo(gnValidateGadgetNo) == WOP && !WOP_valGadget(gnValidateGadgetNo))
    return false;
  return gnWOPFieldInError <= 0 || WOP_valGadget(gnWOPFieldInError);
}

void WOP_Form_Unload() {
  if (!guiIsWindow(WOP)) return;
  if (!WOP_pendingFieldsPass()) return;
  if (grWOP.bChanges) {
    const int nAnswer = jixMessageRequester(W("Window"), W("SaveChanges?"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return;
    if (nAnswer == IDYES) {
      if (!WOP_validateGeneralTab() || !WOP_validateAudioDriverTab()) return;
      WOP_applyChanges();
    }
  }
  getFormPosition(WOP, savedPosition(), false);
  unsetWindowModal(WOP);
  jixCloseWindow(WOP);
  gbOptionsWindowOpen = false;
  // The lost-focus warning watches again, if it did before the window.
  focusWatchBackAfterOptions();
  gbCueListFontFromOptions = false;
  gnValidateGadgetNo = 0;
  gnWOPFieldInError = 0;
  gWOP = tyWOPGadgets();
  // The link sync point typed is in use from the moment its field is left;
  // given up (Cancel, or No to saving), playback has the one in force again.
  setLinkSyncPoint(grDriverSettings.nLinkSyncPoint);
  // The main window shows the settings in force again.
  WMN_applyDisplayOptions(1, 1);
  WMN_setCueListFontSize();
  WMN_setupGrid();
  populateGrid();
}

void WOP_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WOP || !guiIsWindow(WOP)) return;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WOP_Form_Unload();
    return;
  }
  if (ev.kind == GUI_EVENT_MENU && ev.menu == JIX_mnuKeyboardEscape) {
    WOP_cmdCancel_Click();
    return;
  }
  if (ev.kind == GUI_RAW_LBUTTONUP) {
    if (gnValidateGadgetNo > 0 && getWindowNo(gnValidateGadgetNo) == WOP) commonValidation();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET || ev.gadget < 4096) return;
  if (grWOP.bSMSTestResultShown) {
    grWOP.bSMSTestResultShown = false;
    guiSetGadgetText(gWOP.lblTestSMSResult, "");
  }
  const int nRaw = ev.gadget, g = eventGadget(nRaw), nType = ev.type;
  if (nType == GUI_TYPE_LEFT_CLICK || nType == GUI_TYPE_CHANGE) logGadgetEvent(nRaw, nType);
  if (g == gWOP.tvwPrefTree) {
    if (nType == GUI_TYPE_LEFT_CLICK) WOP_tvwPrefTree_NodeClick();
    // The arrow keys move the selection: the page follows it.
    else if (nType == GUI_TYPE_CHANGE && guiGetGadgetState(gWOP.tvwPrefTree) != gnShownPrefNode) showSelectedPage(false);
    return;
  }
  if (routeTextField(g, nType)) return;
  // Buttons act on their click; the other controls on a change of their value.
  if (nType == GUI_TYPE_LEFT_CLICK && routeButtons(g)) return;
  if (nType == GUI_TYPE_CHANGE || (nType == GUI_TYPE_LEFT_CLICK && isOneOf(g, {gWOP.grdCueListCols, gWOP.grdShortcuts})))
    routeValue(nRaw, g, nType);
}

void WOP_tvwPrefTree_NodeClick() { showSelectedPage(true); }

namespace {

// The General page's field that has told the user why its value is refused,
// while it still is; 0 for none.
int generalFieldInError() {
  const tyWOPGadgets& g = gWOP;
  const int n = gnWOPFieldInError;
  return n > 0 && isOneOf(n, {g.txtInitDir, g.txtMaxPreOpenAudioFiles, g.txtMaxPreOpenVideoFiles,
                              g.txtMaxPreOpenImageFiles})
             ? n
             : 0;
}

// Whether the General page may be left. A field that has just said why it
// is refused (as the click on the tree took its focus) is not checked a
// second time: the focus goes back to it, to be put right.
bool mayLeaveGeneralPage() {
  if (const int n = generalFieldInError()) {
    guiSetActiveGadget(n);
    return false;
  }
  return WOP_validateGeneralTab() != 0;
}

// The page of the tree's selected node. A click on a heading selects its
// first page's node; the keys leave the selection on the heading, so that
// they can pass over it.
void showSelectedPage(bool bHeadingToFirstPage) {
  if (gbInNodeClick) return;
  gbInNodeClick = true;
  const int nNode = guiGetGadgetState(gWOP.tvwPrefTree);
  if (nNode >= 0 && nNode < static_cast<int>(grWOP.aKeyForNode.size())) {
    const int nKey = grWOP.aKeyForNode[nNode];
    const int nPage = WOP_pageForNodeKey(nKey);
    if (nKey <= 1) WOP_displayFontInfo();
    const int nSelectKey = nKey == 2 ? 3 : nKey == 5 ? 6 : nKey == 8 ? 9 : -1;
    if (nSelectKey >= 0 && bHeadingToFirstPage) guiSetGadgetState(gWOP.tvwPrefTree, grWOP.aNodeForKey[nSelectKey]);
    if (nPage != grWOP.nCurrentPage) {
      if (grWOP.nCurrentPage == JIX_WOP_PAGE_GENERAL && !mayLeaveGeneralPage()) {
        guiSetGadgetState(gWOP.tvwPrefTree, grWOP.aNodeForKey[1]);
        gbInNodeClick = false;
        return;
      }
      setVisible(WOP_containerForPage(grWOP.nCurrentPage), 0);
    }
    // The General page shown again while a field of it is refused keeps
    // what was typed there (the click that was refused ends on its node).
    if (nPage != JIX_WOP_PAGE_GENERAL || nPage != grWOP.nCurrentPage || !generalFieldInError())
      WOP_populateContainerForNode(nKey);
    grWOP.nCurrentPage = nPage;
  }
  gnShownPrefNode = guiGetGadgetState(gWOP.tvwPrefTree);
  gbInNodeClick = false;
}

}  // namespace

void WOP_populateContainerForNode(int nNodeKey) {
  switch (nNodeKey) {
    case 0:
    case 1: WOP_showGeneral(); break;
    case 2:
    case 3:
    case 4:
      grWOP.nPageOperMode = nNodeKey == 4 ? 1 : 0;
      WOP_showDisplayOptions();
      break;
    case 5:
    case 6:
    case 7:
      grWOP.nPageOperMode = nNodeKey == 7 ? 1 : 0;
      WOP_showCueListCols();
      break;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: WOP_showAudioDriver(nNodeKey); break;
    case 13: WOP_showVideoDriver(); break;
    case 14: WOP_showRAIOptions(); break;
    case 15: WOP_showShortcuts(); break;
    case 16: WOP_showEditingOptions(); break;
    case 17: WOP_showSessionOptions(); break;
    default: break;
  }
}

void WOP_setDefaultsInCaptions() {
  const bool bMixer = mrDriverSettings.bUseBASSMixer;
  const std::string sBuffer = bMixer ? "300" : "5000", sPeriod = bMixer ? "80" : "100";
  const tyWOPGadgets& g = gWOP;
  guiSetGadgetText(g.optPlaybackbuf[0], LangWithParams("WOP", "optPlaybackbuf[0]", sBuffer));
  jixGadgetToolTip(g.optPlaybackbuf[0], LangWithParams("WOP", "optPlaybackbufTT[0]", sBuffer));
  guiSetGadgetText(g.optUpdatePeriod[0], LangWithParams("WOP", "optUpdatePeriod[0]", sPeriod));
  jixGadgetToolTip(g.optUpdatePeriod[0], LangWithParams("WOP", "optUpdatePeriodTT[0]", sPeriod));
}

void WOP_cboChangeOperMode() {
  const int nItem = guiGetGadgetState(gWOP.cboChangeOperMode);
  const int nMode = nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(gWOP.cboChangeOperMode, nItem)) : -1;
  if ((nMode == 0 || nMode == 1) && nMode != grWOP.nOperMode) {
    // The splitter's place is the window's state, kept with the mode shown until now.
    if (gWMN.splMain1 && guiIsGadget(gWMN.splMain1))
      gaOperModeOptions[grWOP.nOperMode].nSplitterPosMain1 = guiGetGadgetState(gWMN.splMain1);
    grWOP.nOperMode = gnOptionsOperMode = nMode;
    WOP_displayOperMode();
    WOP_displayFontInfo();
    gnOptionsCueListFontSize = maOperModeOptions[nMode].nCueListFontSize;
    WMN_applyDisplayOptions(0, 1);
    // The cue list shows the mode's font size with the rest of its display.
    WMN_setCueListFontSize();
    WOP_setChanged();
  }
  WOP_showItem(gWOP.cboChangeOperMode, 0);
  guiSetActiveGadget(gWOP.txtDummy);
}

void WOP_displayOperMode() {
  const int n = gWOP.lblCurrOperMode[1];
  const bool bPerformance = grWOP.nOperMode == 1;
  guiSetGadgetText(n, Lang("OperMode", bPerformance ? "Performance" : "Design"));
  guiSetGadgetColor(n, GUI_COLOR_FRONT, bPerformance ? 0xFFFFFF : 0x404040);
  guiSetGadgetColor(n, GUI_COLOR_BACK, bPerformance ? 0xFF0000 : 0x00FF00);
  WOP_showItem(gWOP.cboChangeOperMode, 0);
}

namespace {

bool schemeExists(const std::string& sName) {
  return !sName.empty() && std::any_of(gaColorScheme.begin(), gaColorScheme.end(),
                                       [&](const tyColorScheme& c) { return c.sSchemeName == sName; });
}

// Every scheme with a name in the page's list; the row of sSelect, -1 none.
int fillColorSchemeList(const std::string& sSelect) {
  const int nCombo = gWOP.cboColorScheme;
  guiClearGadgetItems(nCombo);
  int nSelect = -1;
  for (size_t i = 0; i < gaColorScheme.size(); i++) {
    if (gaColorScheme[i].sSchemeName.empty()) continue;
    jixAddGadgetItem(nCombo, gaColorScheme[i].sSchemeName, static_cast<long long>(i));
    if (gaColorScheme[i].sSchemeName == sSelect) nSelect = guiCountGadgetItems(nCombo) - 1;
  }
  WOP_showItem(nCombo, nSelect);
  return nSelect;
}

}  // namespace

// A scheme the options had chosen (for either mode) cannot stay chosen once
// deleted: the choice becomes the first scheme, the one the main window would
// fall back to, so the list, the choice and what is kept agree. The main
// window keeps its colours while the options are open.
void WOP_colorSchemesDeleted() {
  if (!guiIsWindow(WOP)) return;
  for (int m = 0; m < 2; m++) {
    std::string& sChosen = maOperModeOptions[m].sColorScheme;
    if (schemeExists(sChosen) || gaColorScheme.empty()) continue;
    sChosen = gaColorScheme[0].sSchemeName;
    if (sChosen != gaOperModeOptions[m].sColorScheme) WOP_setChanged();
  }
  fillColorSchemeList(maOperModeOptions[grWOP.nPageOperMode].sColorScheme);
}

void WOP_colorSchemeDesignerModReturn() {
  gsColorScheme = grColorScheme.sSchemeName;
  const int nCombo = gWOP.cboColorScheme;
  const int m = grWOP.nPageOperMode;
  // The designer opens on the scheme the main window shows, which is the
  // page's own choice only when the page shows the mode in the window. Left
  // with that same scheme current (schemes saved, then Cancel), it chose
  // nothing: the page keeps its choice while that scheme is still there.
  std::string sSelect = gsColorScheme;
  const std::string& sPageScheme = maOperModeOptions[m].sColorScheme;
  if (grColorScheme.sSchemeName == grWCS.sSchemeAtShow && schemeExists(sPageScheme)) sSelect = sPageScheme;
  const int nSelect = fillColorSchemeList(sSelect);
  if (nSelect >= 0) maOperModeOptions[m].sColorScheme = guiGetGadgetItemText(nCombo, nSelect);
  WMN_applyDisplayOptions(0, 1);
  if (maOperModeOptions[m].sColorScheme != gaOperModeOptions[m].sColorScheme) WOP_setChanged();
}

void WOP_setButtonCaption(int nButton, const std::string& sText) {
  const int nWidth = guiGadgetWidth(nButton);
  std::string sDone, sLine;
  const auto fits = [&](const std::string& sTry) {
    guiSetGadgetText(nButton, sDone + sTry);
    return guiGadgetRequiredWidth(nButton) <= nWidth;
  };
  size_t nAt = 0;
  while (nAt <= sText.size()) {
    size_t nEnd = sText.find(' ', nAt);
    if (nEnd == std::string::npos) nEnd = sText.size();
    const std::string sWord = sText.substr(nAt, nEnd - nAt);
    nAt = nEnd + 1;
    if (sWord.empty()) continue;
    if (sLine.empty() || fits(sLine + " " + sWord)) {
      sLine = sLine.empty() ? sWord : sLine + " " + sWord;
    } else {
      sDone += sLine + "\n";
      sLine = sWord;
    }
  }
  guiSetGadgetText(nButton, sDone + sLine);
}
