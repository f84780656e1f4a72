#pragma once
// The production properties panel (panel 1000, code WEP): its General, Time
// Profiles and Run Time Settings tabs edit the production header at once
// under undo; the Devices tab holds the device pages. Main thread only,
// inside the editor.
#include <string>
#include <vector>

// The current video-audio row's device in the edited device map (-1 when
// that device is not in the map), and whether its audio test runs.
extern int gnCurrVidAudDevMapDevPtr;
extern bool gbVidAudTestRunning;

// The editor window's timer that ends a short test tone.
constexpr int JIX_WET_TIMER_TEST_TONE = 3;

// Panel state.
extern bool gbProdPropertiesLoaded;   // set once the panel was first loaded
extern int gnCurrProdTab;             // item data of the top tab last shown, -1 before the first
extern int gnCurrDevTab;              // item data of the device page last shown, -1 before the first
extern bool gbProdPropsChanged;       // a production property was stored since the panel was filled
extern bool gbShowAudioDevsTab;       // the next display opens the Audio Output page
extern bool gbShowLightingDevsTab;    // ... the Lighting page, once
extern bool gbShowCtrlSendDevsTab;    // ... the Control Send page, once

// ---- The frame.
void WEP_Form_Load();
void WEP_drawForm();
void WEP_populateProdProperties();
void WEP_EventHandler();
int WEP_valGadget(int nGadgetNo);
int WEP_formValidation();
int WEP_valProdProperties(int bCheckTitle);
void WEP_pnlProd_Click();
// The tab (and device page) a display of the panel opens on: one asked for, else the first.
void WEP_showAskedTab();
void WEP_setHeadingText();
// The caption of a label gadget of the panel, trimmed: the undo description
// of its field (the production wrappers put "Prod: " before it).
std::string WEP_caption(int nLabelGadget);

// ---- General and run-time settings.
void WEP_displayGeneral();
// The choice lists of the general, run-time and reset-time settings: their
// change events are held while the panel fills them, which is no choice.
std::vector<int> WEP_settingLists();
void WEP_txtTitle_Change();
int WEP_txtTitle_Validate();
void WEP_cboCueLabelIncrement_Click();
void WEP_chkLabelsUCase_Click();
void WEP_chkLabelsFrozen_Click();
void WEP_chkEnableMidiCue_Click();
void WEP_cboDefOutputScreen_Click();
int WEP_txtDefFadeInTime_Validate();
int WEP_txtDefFadeOutTime_Validate();
int WEP_txtDefLoopXFadeTime_Validate();
int WEP_txtDefSFRTimeOverride_Validate();
int WEP_txtDefFadeInTimeI_Validate();
int WEP_txtDefFadeOutTimeI_Validate();
int WEP_txtDefDMXFadeTime_Validate();
void WEP_cboRunMode_Click();
void WEP_cboVisualWarningTime_Click();
void WEP_cboVisualWarningFormat_Click();
void WEP_chkPreLoadNextManualOnly_Click();
void WEP_chkNoPreLoadVideoHotkeys_Click();
void WEP_chkStopAllInclHib_Click();
void WEP_cboFocusPoint_Click();
void WEP_cboGridClickAction_Click();
void WEP_cboMaxDBLevel_Click();
void WEP_cboMVIncrements_Click();
void WEP_fcSldMasterFader();
// The panel's master fader at the production's master level, while the
// panel is built: the main window's Save Master Fader Setting stores it too.
void WEP_showMasterLevel();
// The highest level set anywhere in the production; nPlace gets where it
// was found: -1 the master fader, -2 an output's defaults, -3 a live
// input's defaults, else the sub-cue's index.
float getMaxLevelInUse(int& nPlace);

// ---- Device changes waiting to be applied: the working copies compared
// with the live production and maps (a gain difference alone sets only its
// own mark); Apply and Undo are enabled while any mark is set.
extern bool gbDevChgsPending;
extern bool gbOutputGainChgsPending;
extern bool gbInputGainChgsPending;
void WEP_setDevChgsBtns();

// ---- The audio outputs' check before use: one output of the working copy
// (true for a blank name), and all of them, refusing also, when asked,
// while device changes wait (then on the Devices tab when bShowDevicesTab).
int valOneProdDevice(int nDevNo);
int valProdDevices(int bCheckUnapplied, int bShowDevicesTab);

// ---- Time profiles.
void WEP_displayTimeProfiles();
void WEP_populateDefaultTimeProfile();
void WEP_txtTimeProfile_Change(int nSlot);
int WEP_txtTimeProfile_Validate(int nSlot);
void WEP_cboDfltTimeProfile_Click();
void WEP_cboDfltTimeProfileForDay_Click(int nDay);
void WEP_cboResetTOD_Click();

// ---- The Devices tab's frame as other subsystems call it: the current row
// of every group forgotten (a panel built or another production loaded),
// the return from the modal multi-device window, and the named device maps
// (enabled states of Save As, Delete and Retry Activating; the handlers).
void WEP_resetCurrentDataFields();
void WEP_returnFromMultiDev();
void WEP_setDevMapButtons();
void WEP_setRetryActivateBtn();
void WEP_cboDevMap_Click();
void WEP_cmdSaveAsDevMap_Click();
void WEP_cmdRenameDevMap();
void WEP_cmdDeleteDevMap_Click();
void WEP_cmdRetryActivate_Click();
void WEP_cboAudioDriver_Click();
void WEP_cmdDriverSettings_Click();
// Hides the live test's cancel button, shows its start button and refreshes
// their enabled states, when those buttons exist.
void WEP_resetLiveTestButtons();
