#pragma once
#include <string>

// The editor's builders: the editor window's fixed frame (tool bar, side
// buttons, production tree, the empty right pane and the hidden bottom
// areas), the cue properties panel above the sub-cue panel's place, and the
// production properties panel with its General, Devices (the container the
// device panes are built into), Time Profiles and Run Time Settings tabs.
// They only create and place the controls and keep their gadget numbers in
// the records gWET, gWEC and gWEP; the editor's own logic fills and handles
// them. Main thread only.

// The editor window's number.
constexpr int WET = 11;

// The editor window's gadget numbers, 0 until created.
constexpr int JIX_WET_SIDE_BUTTONS = 12;
struct tyWETGadgets {
  int txtDummy = 0;
  int cntTopPanel = 0;
  int cntLeft = 0;
  int cntSubLeft = 0;
  int cntSideBar = 0;
  int imgButtonTBS[JIX_WET_SIDE_BUTTONS] = {};
  int lnSbSep[4] = {};
  int tvwProdTree = 0;
  int lblClipboardInfo = 0;
  int cntRight = 0;
  int splEditV = 0;
  int cntSpecialQA = 0;
  int cntSpecialQF = 0;
};
extern tyWETGadgets gWET;

// The editor window's sizes as the builder set them (scaled), kept for the
// editor's resize logic, and the window's state that the editor keeps.
struct tyWETInfo {
  int nDefaultWidth = 0, nDefaultHeight = 0;  // the window's default inner size
  int nToolBarHeight = 0;                     // the editor tool bar's height
  int nSpecialHeight = 0;                     // the two hidden bottom areas' height
  int nLastClickedNodeKey = 0;                // the key last handed to the node click
  bool bUndoBtnEnabled = false, bRedoBtnEnabled = false, bSaveBtnEnabled = false;  // as last set
  std::string sUndoBtnAction, sRedoBtnAction;  // the actions the buttons' tips last named
  bool bIgnoreSplitterMove = false;           // the next splitter move is the program's own
  int nFirstWindowWidth = 0, nFirstLeftWidth = 0, nFirstTreeWidth = 0, nFirstWindowHeight = 0;
};
extern tyWETInfo grWET;

// Sizes every editor detail panel builder uses: the inner and outer width of
// a panel's scroll area and the inner height of a sub-cue panel's.
extern int gnEditorScaInnerWidth;
extern int gnEditorScaWidth;
extern int gnEditorScaInnerHeight;

// The cue properties panel's gadget numbers, 0 until created. txtCue is the
// cue-label field in use, one of the four variants.
struct tyWECGadgets {
  int scaCueProperties = 0;
  int txtDummy = 0;
  int lblCueProperties = 0;
  int lblDisabled = 0;
  int lblHidden = 0;
  int lblCue = 0;
  int txtCueNormal = 0, txtCueUC = 0, txtCueFR = 0, txtCueUCFR = 0;
  int txtCue = 0;
  int lblDescr = 0, txtDescr = 0;
  int lblPageNo = 0, txtPageNo = 0;
  int lblMidiCue = 0, txtMidiCue = 0;
  int lblWhenReqd = 0, txtWhenReqd = 0;
  int chkEnabled = 0, chkExclusive = 0, chkWarningBeforeEnd = 0;
  int cboHideCueOpt = 0, lblHideCueOpt = 0;
  int lblActivationHdg = 0, cboActivationMethod = 0;
  int txtAutoActivateTime = 0, lblAutoStartPosition = 0, cboAutoActivatePosn = 0, cboAutoActivateCue = 0;
  int lblHotkeyBank = 0, cboHotkeyBank = 0, lblHotkey = 0, cboHotkey = 0, lblHotkeyLabel = 0, txtHotkeyLabel = 0;
  int cntTBC = 0, lblTimeProfile = 0, lblTimeOfDay = 0, scaTBC = 0;
  int txtTimeProfile[4] = {};
  int txtTimeOfDay[4] = {};
  int cntMTCStartTime = 0;
  int txtMTCStartPart[4] = {};
  int lblMTCStartSep[3] = {};
  int cntStandby = 0, lblStandby = 0, cboStandby = 0;
  int cntSubPlaceHolder = 0;
  int splEditH = 0;
};
extern tyWECGadgets gWEC;
// 1 once the cue properties panel has been built.
extern int gbWECCreated;

// The production properties panel's gadget numbers, 0 until created (the
// device panes keep theirs in their own records). PR_Master is an index into
// the slider table, -1 until created.
struct tyWEPGadgets {
  int scaProdProperties = 0;
  int txtDummy = 0;
  int lblProdProperties = 0;
  int pnlProd = 0;
  // The tab containers; cntDevices holds the Devices tab's sub-tab panel.
  int cntTabGeneral = 0, cntDevices = 0, cntTabTimeProfiles = 0, cntTabRunTime = 0;
  // General
  int lblTitle = 0, txtTitle = 0;
  int lblCueLabelIncrement = 0, cboCueLabelIncrement = 0;
  int chkLabelsUCase = 0, chkLabelsFrozen = 0, chkEnableMidiCue = 0;
  int lblDefFadeInTime = 0, txtDefFadeInTime = 0;
  int lblDefFadeOutTime = 0, txtDefFadeOutTime = 0;
  int lblDefLoopXFadeTime = 0, txtDefLoopXFadeTime = 0;
  int lblDefSFRTimeOverride = 0, txtDefSFRTimeOverride = 0;
  int lblDefFadeInTimeI = 0, txtDefFadeInTimeI = 0;
  int lblDefFadeOutTimeI = 0, txtDefFadeOutTimeI = 0;
  int lblDefOutputScreen = 0, cboDefOutputScreen = 0;
  // Time Profiles
  int lblTimeProfiles = 0, lblProfileName = 0;
  int lblProfileNo[4] = {};
  int txtTimeProfile[4] = {};
  int lblDfltTimeProfile = 0, cboDfltTimeProfile = 0;
  int lblDfltTimeProfileByDay = 0;
  int lblDfltTimeProfileDay[7] = {};  // index 0 Sunday
  int cboDfltTimeProfileForDay[7] = {};
  int lblResetTOD = 0, cboResetTOD = 0;
  // Run Time Settings
  int lblRunTimeSettings = 0;
  int lblRunMode = 0, cboRunMode = 0;
  int lblVisualWarningTime[3] = {};  // 0 the caption, 2 the note after the combo
  int cboVisualWarningTime = 0;
  int lblVisualWarningFormat = 0, cboVisualWarningFormat = 0;
  int chkPreLoadNextManualOnly = 0, chkNoPreLoadVideoHotkeys = 0, chkStopAllInclHib = 0;
  int lblFocusPoint = 0, cboFocusPoint = 0;
  int lblGridClickAction = 0, cboGridClickAction = 0;
  int lblDefDMXFadeTime = 0, txtDefDMXFadeTime = 0;
  int lblMaxDBLevel = 0, cboMaxDBLevel = 0;
  int cntMasterFader = 0, lblMasterFader = 0;
  int PR_Master = -1;
  int lblMVIncrements = 0, cboMVIncrements = 0;
};
extern tyWEPGadgets gWEP;
// 1 once the production properties panel has been built.
extern int gbWEPCreated;
// The width of the device panes' "Device Map" labels, set by createfmEditProd.
extern int gnDevMapLblWidth;

// Tab codes of the production properties panel's top-level tabs (the item
// data the logic reads); 2 to 10 are the Devices tab's sub-tabs.
constexpr int JIX_WEP_TAB_GENERAL = 0;
constexpr int JIX_WEP_TAB_DEVICES = 1;
constexpr int JIX_WEP_TAB_TIME_PROFILES = 11;
constexpr int JIX_WEP_TAB_RUN_TIME = 12;

// Creates the editor window with its fixed frame; 1 when it exists
// afterwards (also when it existed already), 0 when it could not be opened.
int createfmEditTree();
// Builds the cue properties panel and its splitter into the editor's right pane.
void createfmEditCue();
// Keeps the cue panel's splitter within the cue-label row and the panel's content.
void WEC_setSplitterHMinSizes();
// Builds the production properties panel into the editor's right pane.
void createfmEditProd();
// Places the hint beside the visual warning's list again after the lists
// were widened to their items.
void WEP_placeVisualWarningHint();
// Where the Run Time Settings page's frame begins on the right: no list of
// the page reaches past it.
int WEP_runTimeFrameRight();
