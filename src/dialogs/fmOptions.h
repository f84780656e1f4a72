#pragma once
// The options window (window 39): every per-user setting edited in working
// copies of the live records, the display options and cue-list columns of
// each operational mode previewed in the main window, the session enables of
// the control devices, the driver, remote-app and shortcut settings, their
// checks and their application to the running program. Main thread only.
#include <array>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "startup/Prefs.h"

constexpr int WOP = 39;
constexpr int JIX_WOP_LAST_NODE_KEY = 17;
constexpr int JIX_WOP_SPLIT_ROWS = 9;  // at most 9 displays
constexpr int JIX_WOP_SESSION_GROUPS = 8;

// The page numbers of the page tree's node keys.
constexpr int JIX_WOP_PAGE_GENERAL = 0, JIX_WOP_PAGE_DISPLAY = 1, JIX_WOP_PAGE_COLS = 2, JIX_WOP_PAGE_BASSDS = 4,
              JIX_WOP_PAGE_BASSASIO = 6, JIX_WOP_PAGE_SMS = 7, JIX_WOP_PAGE_VIDEO = 8, JIX_WOP_PAGE_RAI = 9,
              JIX_WOP_PAGE_SHORTCUTS = 10, JIX_WOP_PAGE_EDITING = 11, JIX_WOP_PAGE_SESSION = 12;

// One session-enable row: its label and its three options (enabled,
// disabled, not required for this production).
struct tyWOPSessionRow {
  int lbl = 0;
  std::array<int, 3> opt{};
};

// The gadget numbers of the window, under the names the builder gives them.
struct tyWOPGadgets {
  int txtDummy = 0, tvwPrefTree = 0;
  std::array<int, 2> lblCurrOperMode{};
  int lblChangeOperMode = 0, cboChangeOperMode = 0, lblLocked = 0, btnLockEditing = 0;
  int cntOptions = 0, cmdOK = 0, cmdCancel = 0, cmdApply = 0, cmdHelp = 0;
  // General.
  int cntGeneral = 0, frGeneral = 0, lblInitDir = 0, txtInitDir = 0, cmdBrowse = 0;
  int lblDoubleClick = 0, cboDoubleClick = 0, chkApplyTimeoutToOtherGos = 0;
  int lblMaxPreOpenAudioFiles = 0, txtMaxPreOpenAudioFiles = 0, lblMaxPreOpenVideoFiles = 0,
      txtMaxPreOpenVideoFiles = 0, lblMaxPreOpenImageFiles = 0, txtMaxPreOpenImageFiles = 0;
  int cntTimeFormat = 0, frTimeFormat = 0;
  std::array<int, 3> optTimeFormat{};
  int cntDfltFont = 0, frDfltFont = 0, lblDfltFont = 0, cmdDfltFont = 0, cmdUseJIXDfltFont = 0;
  int lblFontSamples = 0, lblFontSampleCueList = 0, lblFontSampleMain = 0, lblFontSampleOthers = 0;
  int lblLanguage = 0, cboLanguage = 0, chkSwapMonitors1and2 = 0, lblRequiresRestartGeneral = 0;
  // Display options.
  int cntDisplayOptions = 0, frDisplayOptions = 0, lnDispOperMode = 0;
  int lblColorScheme = 0, cboColorScheme = 0, btnColorSchemeDesigner = 0;
  int cntCtrlPanel = 0, frCtrlPanel = 0, lblCtrlPanelPos = 0, cboCtrlPanelPos = 0, lblToolbarInfo = 0,
      cboToolbarInfo = 0, lblVUDisplay = 0, cboVUDisplay = 0, chkShowNextManual = 0, chkShowMasterFader = 0;
  int cntCueListEtc = 0, frCueListEtc = 0, lblCueListFontSize = 0, cboCueListFontSize = 0, lblCuePanelHeight = 0,
      cboCuePanelHeight = 0;
  int chkShowSubCues = 0, chkShowHidden = 0, chkShowHKeysInPanels = 0, chkShowHKeyList = 0,
      chkShowTransportControls = 0, chkShowFaderAndPanControls = 0;
  int cntProgressSliders = 0, frProgressSliders = 0, chkShowLvlCurvesPrim = 0, chkShowLvlCurvesOther = 0,
      chkShowPanCurvesPrim = 0, chkShowPanCurvesOther = 0;
  int cntMainOther = 0, frMainOther = 0, lblMonitorSize = 0, cboMonitorSize = 0, lblMTCDispLocn = 0,
      cboMTCDispLocn = 0, lblTimerDispLocn = 0, cboTimerDispLocn = 0, chkShowToolTips = 0,
      chkAllowDisplayTimeout = 0, lblRequiresRestartDisplay = 0, btnDefaultDisplayOptions = 0;
  // Cue list columns.
  int cntCueListCols = 0, frCueListCols = 0, lnColsOperMode = 0, grdCueListCols = 0;
  int btnMoveUp = 0, btnMoveDown = 0, btnColRevert = 0, btnColDefaults = 0, btnColFit = 0;
  // DirectSound.
  int cntBASSDS = 0, frBASSDS = 0, cntDriverFlags = 0, chkSoftwareMixer = 0, chkNoFloatingPoint = 0,
      chkForceSpeakers = 0, chkSwap34with56 = 0;
  int cntBASSMixer = 0, frBASSMixer = 0;
  std::array<int, 2> optBASSMixer{};
  int cntPlaybackBuffer = 0, frPlaybackBuffer = 0, txtPlaybackBufLength = 0, lblPlaybackLength = 0;
  std::array<int, 2> optPlaybackbuf{};
  int cntUpdatePeriod = 0, frUpdatePeriod = 0, txtUpdatePeriodLength = 0, lblUpdatePeriod = 0;
  std::array<int, 2> optUpdatePeriod{};
  int lblSampleRate = 0, cboSampleRate = 0, lblLinkSyncPoint = 0, txtLinkSyncPoint = 0, lblLinkSyncms = 0;
  // ASIO (using BASS) and the audio server.
  int cntBASSASIO = 0, frBASSASIO = 0, lblFileBufLen = 0, cboFileBufLen = 0, btnAsioControlPanel = 0;
  int cntSMS = 0, frSMS = 0, lblSMSHost = 0, ipSMSHost = 0, lblSMSPort = 0, txtSMSPort = 0, btnTestSMS = 0,
      lblTestSMSResult = 0, chkSMSForceSingleThreading = 0, lblMinPChansNonHK = 0, txtMinPChansNonHK = 0,
      lblChanges = 0;
  // Video driver.
  int cntVideoDriver = 0, frVideoDriver = 0, lblVideoLibrary = 0, cboVideoLibrary = 0, lblVideoRenderer = 0,
      cboVideoRenderer = 0, chkTVGUse2DDrawingForImages = 0;
  int cntSplitScreenInfo = 0, frSplitScreenInfo = 0, lblRealScreenSize = 0, lblSplitScreenCount = 0,
      lblScreens = 0, scaSplitScreenInfo = 0, grdOutputScreens = 0;
  std::array<int, JIX_WOP_SPLIT_ROWS> txtRealScreenSize{}, cboSplitScreenCount{}, txtScreens{};
  // The split-screen table entry of each display's row (-1 none).
  std::array<int, JIX_WOP_SPLIT_ROWS> aSplitEntry{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Remote app interface.
  int cntRAI = 0, frRAI = 0, chkRAIEnabled = 0, lblRAINetworkProtocol = 0, cboRAINetworkProtocol = 0,
      lblRAINetworkRole = 0, cboRAINetworkRole = 0, lblRAIServerInfo = 0, lblRAILocalIPAddr = 0,
      cboRAILocalIPAddr = 0, btnRAIIPInfo = 0, lblRAILocalPort = 0, txtRAILocalPort = 0, cmdTestRAI = 0;
  // Shortcuts.
  int cntShortcuts = 0, cboShortGroup = 0, grdShortcuts = 0, lblSelectedFunction = 0, lblSelectedInfo = 0,
      lblNewKey = 0, shcSelectShortcut = 0, lblCurrentAssignment = 0, lblCurrentInfo = 0;
  int btnDefaultShortcuts = 0, btnKeyRemove = 0, btnKeyAssign = 0, btnKeyReset = 0;
  int chkCtrlOverridesExclCue = 0, chkDisableRightClick = 0, lblDBIncrement = 0, cboDBIncrement = 0,
      lblShortcutInfo = 0;
  // Editing options.
  int cntEditing = 0, frEditing = 0, lblFileScanMaxLength = 0, cboFileScanMaxLength = 0, chkSaveAlwaysOn = 0,
      chkIgnoreTitleTags = 0, chkDisplayAllMidiIn = 0;
  // Session options, in the order MIDI, RS232, DMX, network send, then the same control.
  int cntSession = 0, frSession = 0, lblCtrlSendDevices = 0, lblCueCtrlDevices = 0, lblSessionInfo = 0;
  std::array<tyWOPSessionRow, JIX_WOP_SESSION_GROUPS> aSession{};
};
extern tyWOPGadgets gWOP;

// The window's state.
struct tyWOP {
  int nCurrentPage = 0;
  std::array<int, JIX_WOP_LAST_NODE_KEY + 1> aNodeForKey{};
  std::vector<int> aKeyForNode;
  int nPageOperMode = 0;   // 0 Design, 1 Performance
  int nOperMode = 0;       // the operational mode chosen in the window
  bool bChanges = false;
  bool bChangesApplied = false;
  bool bLoadingForm = false;
  bool bEditorAndOptionsLocked = false;
  bool bShortcutsPopulated = false;
  int nShortGroup = 0;     // 0 main window, 1 editor
  bool bSMSTestResultShown = false;
};
extern tyWOP grWOP;

// The working copies (the operational-mode copies are the main window's
// maOperModeOptions and, for the columns, maGrdCuesLayout; the session
// enables' copy is run control's grSessionOptions).
extern tyGeneralOptions mrGeneralOptions;
extern tyEditingOptions mrEditingOptions;
extern tyDriverSettings mrDriverSettings;
extern tyVideoDriver mrVideoDriver;
extern tyRAIOptions mrRAIOptions;
extern std::vector<tyShortcut> maShortcutsMain;
extern std::vector<tyShortcut> maShortcutsEditor;
// The field whose check failed first and is still failing, 0 none.
extern int gnWOPFieldInError;

// ---- Builder, navigation, lifecycle (window builder in windows/).
bool createfmOptions(int nParentWindow);
void WOP_Form_Show(int bModal, int nParentWindow, int nNodeKey);
void WOP_Form_Unload();
void WOP_EventHandler(const tyGuiEvent& ev);
void WOP_tvwPrefTree_NodeClick();
void WOP_populateContainerForNode(int nNodeKey);
void WOP_setDefaultsInCaptions();
void WOP_cboChangeOperMode();
void WOP_displayOperMode();
void WOP_colorSchemeDesignerModReturn();
// The scheme list again after the designer deleted schemes, with nothing else
// changed: the page's choice stays as it is (selected while it still exists).
void WOP_colorSchemesDeleted();
// The page number of a node key, -1 for none.
int WOP_pageForNodeKey(int nNodeKey);
// The container of a page number, 0 for none.
int WOP_containerForPage(int nPage);

// ---- The pages (General, Editing, Display, Cue List Columns).
void WOP_showGeneral();
void WOP_showEditingOptions();
void WOP_showDisplayOptions();
void WOP_showCueListCols();
void WOP_populateGrdCueListCols();
void WOP_grdCueListCols_LeftClick();
void WOP_moveUpOrDown(int bUp);
void WOP_btnColDefaults_Click();
void WOP_btnColRevert_Click();
void WOP_setCueListColsButtons();
void WOP_displayFontInfo();
void WOP_cmdDfltFont_Click();
void WOP_cmdUseJIXDfltFont_Click();
void WOP_optTimeFormat_Click();
void WOP_btnDefaultDisplayOptions_Click();
void WOP_cboSplitScreenCount_Click(int nIndex);
// The one-gadget handlers of the pages: true when the gadget was theirs.
bool WOP_oneGadgetHandler(int nGadgetNo, int nEventType);

// ---- Session options.
void WOP_showSessionOptions();
void WOP_deviceEnabled_Click(int nGadgetNo);

// ---- Drivers and the remote app.
void WOP_showAudioDriver(int nNodeKey);
void WOP_showVideoDriver();
void WOP_showRAIOptions();
void WOP_fcPlaybackBufOption();
void WOP_fcUpdatePeriodOption();
void WOP_fcSMSOnThisMachine();
void WOP_fcVideoLibrary();
void WOP_populateCboVideoRenderer();
void WOP_populateSplitScreenInfo();
void WOP_populateGrdOutputScreens();
tyVideoDriver WOP_withScreensInForce(const tyVideoDriver& rChosen);
// Brings the open window's video page to the screens attached now.
void WOP_screensChanged();
void WOP_btnTestSMS_Click();
void WOP_btnAsioControlPanel_Click();
void WOP_btnRAIIPInfo_Click();
void WOP_cmdTestRAI_Click();
void WOP_optPlaybackbuf_Click();
void WOP_optBASSMixer_Click();
// The entries of the split-screen list of a display: text and count.
std::vector<std::pair<std::string, int>> WOP_splitChoices(const tySplitScreenInfo& r);

// ---- Shortcuts.
void WOP_showShortcuts();
void WOP_cboShortGroup_Click();
void WOP_setupGrdShortcuts();
void WOP_displayShortcuts(int nIndex);
void WOP_grdShortcuts_CurCellChange();
void WOP_shcSelectShortcut_Event();
void WOP_btnKeyAssign_Click();
void WOP_btnKeyRemove_Click();
void WOP_btnKeyReset_Click();
void WOP_btnDefaultShortcuts_Click();
void WOP_setShortcutsButtons();
// Whether the exclusive-cue override may be switched on: its key (Ctrl with
// Go's) is held by no other main-window function; when it is, says which.
bool WOP_overrideKeyFree();

// ---- Checks and applying.
void WOP_cmdOK_Click();
void WOP_cmdApply_Click();
void WOP_cmdCancel_Click();
void WOP_cmdHelp_Click();
void WOP_cmdBrowse_Click();
void WOP_applyChanges();
int WOP_valGadget(int nGadgetNo);
// The field being typed in and the field last refused both pass their checks
// (each check telling the user why not).
bool WOP_pendingFieldsPass();
int WOP_validateGeneralTab();
int WOP_validateAudioDriverTab();
void WOP_setApplyButton();
void WOP_setChanged();
int WOP_txtInitDir_Validate();
int WOP_txtMaxPreOpenAudioFiles_Validate();
int WOP_txtMaxPreOpenVideoFiles_Validate();
int WOP_txtMaxPreOpenImageFiles_Validate();
int WOP_txtPlaybackBufLength_Validate();
int WOP_txtUpdatePeriodLength_Validate();
int WOP_txtLinkSyncPoint_Validate();
int WOP_txtRAILocalPort_Validate();
void WOP_txtPlaybackBufLength_Change();
void WOP_txtUpdatePeriodLength_Change();
void WOP_txtLinkSyncPoint_Change();
void WOP_txtRAILocalPort_Change();
void WOP_txtMinPChansNonHK_Change();
// A text field with a check whose text the user changed: its check is due.
void WOP_markForValidation(int nGadgetNo);
bool WOP_awaitingValidation(int nGadgetNo);

// A button's caption broken at spaces into lines that each fit its width in
// its own font (the window layer shows a caption on one line otherwise).
void WOP_setButtonCaption(int nButton, const std::string& sText);

// ---- The editing lock (the lock window is fmLockEditor.h).
void WOP_btnLockEditing_Click();
void WOP_processEditorAndOptionsLocked();

// ---- Combo boxes: items shown by the program are remembered, so that only a
// user's choice reaches a handler (a fill or a selection raises change events too).
void WOP_showItem(int nCombo, int nItem);
bool WOP_chosenByUser(int nCombo);
