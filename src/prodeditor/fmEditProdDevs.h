#pragma once
// The Devices tab of the production properties panel: the device pages
// edit the working copies (grProdForDevChgs and the edited device maps);
// Apply makes them live in one undo group, Undo Device Changes takes them
// again from the live records. Main thread only, inside the editor.
#include <string>

extern int gnCurrAudDevNo;     // current audio output row, -1 none
extern int gnCurrVidAudDevNo;  // ... video audio row
extern int gnCurrLiveDevNo;    // ... live input row
extern int gnCurrInGrpNo;      // ... input group
extern int gnCurrDevGrp;       // device group of the device page shown, -1 none
extern bool gbDisplayingDevs;  // rows being filled: handlers store nothing
extern bool gbDisplayingDevMap;  // the edited map being put into the rows

// ---- The device pages' frame: the rows filled from the working copies
// (only the audio output page's yet), the page chosen, and the events and
// pending-field validation of the device gadgets.
void WEP_loadAndDisplayDevsForProd();
void WEP_pnlDevs_Click();
void WEP_devEventHandler();
int WEP_valDevGadget(int nGadgetNo);
void WEP_devSliderEvent(int nSlider, int nEvent);

// ---- The edited current map in the rows: each row's list of this
// computer's devices for the map's driver (with the names the map binds
// that are not here), and every group's mapping side.
void WEP_loadDevsForProd();
void WEP_displayDevMapForDevChgs();
// The live input page, built on its first showing, filled as a production's
// loading fills the built pages: its lists, the map's side and the rows.
void WEP_fillLivePage();
void WEP_populateDevMapComboBox();
void WEP_populateInputRange(int nRow);

// ---- Audio output rows.
int WEP_audioOutputRows();
// The rows of those that are built (rows are built as they come into view
// or are made the current row) and whether row nRow is.
int WEP_audioOutputRowsBuilt();
bool WEP_audRowBuilt(int nRow);
// Builds the rows up to row nRows - 1 that are not built yet and fills them
// as the rows built with the pane are filled: lists, working copy, mapping
// side, the panel's colours.
void WEP_showAudRows(int nRows);
// Builds the rows that scroll into view as the list moves.
void WEP_watchAudList();
void WEP_fillNumChansList(int nList);
// One row's list of this computer's outputs, and its mapping side, from the
// edited map.
void WEP_fillAudPhysicalList(int nRow);
void WEP_showAudRowMapping(int nRow);
void WEP_displayAudDev(int nRow);
void WEP_updateAudRow(int nRow);
void WEP_updateVidAudRow(int nRow);
void WEP_updateLiveRow(int nRow);
// One row's controls taken again from the working copy and the edited map:
// group 1 an audio output, 2 a video audio device, 6 a live input; the
// control-device groups have no such row and nothing happens.
void WEP_updateProdDev(int nDevGrp, int nDevNo);
void WEP_lblAudDevNo_Click(int nRow);
void WEP_fcAudLogicalDev(int nRow);
void WEP_populateOutputRange(int nRow);
// Selects in a refilled row's range list the range its device is to hold:
// the first item when the device holds none, else the item of its range. A
// range the list no longer offers is dropped from the device (sRange
// emptied, nFirstChan 0) and no item is selected. The
// row's range click then stores what is shown.
void WEP_selectRangeToShow(int nCombo, std::string& sRange, int& nFirstChan);
void WEP_setCurrentAudDevInfo(int nRow);
int WEP_txtAudLogicalDev_Validate(int nRow);
void WEP_cboNumChans_Click(int nRow);
int WEP_validateAudTab();
void WEP_cboAudPhysicalDev_Click(int nRow);
void WEP_cboAudPhysicalDev_Repick(int nRow);
void WEP_cboOutputRange_Click(int nRow);
void WEP_fcSldOutputGain(int nRow);
int WEP_txtOutputGainDB_Validate(int nRow);
void WEP_fcAutoInclude();
void WEP_showAudDefaults();
// The default-level faders of the output rows shown, placed again by their
// rows' trims (after the fader law changed).
void WEP_showDefaultLevels();
void WEP_chkAutoInclude_Click();
void WEP_cboDfltDevTrim_Click();
void WEP_fcSldDfltDevLevel();
int WEP_txtDfltDevDBLevel_Validate();
void WEP_fcSldDfltDevPan();
int WEP_txtDfltDevPan_Validate();
void WEP_btnDfltDevCenter_Click();

// ---- Video audio rows.
void WEP_displayVidAudDev(int nRow);
void WEP_setCurrentVidAudInfo(int nRow);
void WEP_fcVidAudLogicalDev(int nRow);
void WEP_fcVidAudAutoInclude();
// The current video-audio row's default-level fader, placed again by its trim.
void WEP_showVidAudDefaultLevel();
void WEP_lblVidAudDevNo_Click(int nRow);
int WEP_txtVidAudLogicalDev_Validate(int nRow);
void WEP_cboVidAudPhysicalDev_Click(int nRow);
void WEP_cboVidAudPhysicalDev_Repick(int nRow);
void WEP_fcSldVidAudOutputGain(int nRow);
void WEP_chkVidAudAutoInclude_Click();
void WEP_cboDfltVidAudTrim_Click();
void WEP_fcSldDfltVidAudLevel();
int WEP_txtDfltVidAudDBLevel_Validate();
void WEP_fcSldDfltVidAudPan();
int WEP_txtDfltVidAudPan_Validate();
void WEP_btnDfltVidAudCenter_Click();
int WEP_validateVidAudTab();

// ---- Live input rows and input groups.
extern bool gbLiveTestAvailable;  // the current live row can be tested
int WEP_liveInputRows();
void WEP_fillNumInputChansLists();
void WEP_displayLiveDev(int nRow);
void WEP_setCurrentLiveDevInfo(int nRow);
void WEP_fcLiveLogicalDev(int nRow);
void WEP_fcLivePhysicalDev(int nRow);
void WEP_lblLiveDevNo_Click(int nRow);
int WEP_txtLiveLogicalDev_Validate(int nRow);
void WEP_cboNumInputChans_Click(int nRow);
void WEP_cboLivePhysicalDev_Click(int nRow);
void WEP_cboInputRange_Click(int nRow);
void WEP_fcSldInputGain(int nRow);
int WEP_txtInputGainDB_Validate(int nRow);
void WEP_fcSldDfltInputDevLevel();
int WEP_txtDfltInputDevDBLevel_Validate();
std::string WEP_buildInGrpInfo(int nGroup);
void WEP_populateInGrpDevs();
void WEP_displayInGrp(int nGroup);
void WEP_setCurrentInGrpInfo(int nGroup);
void WEP_lblInGrpNo_Click(int nGroup);
int WEP_txtInGrpName_Validate(int nGroup);
void WEP_cboInGrpLogicalDev_Click(int nSlot);

// ---- The test tone's level (a production setting under undo) and the live
// input test on the audio server.
void WEP_showTestToneLevel();
void WEP_fcSldTestToneLevel();
void WEP_populateOutputDevForLiveTest();
void WEP_cboOutputDevForLiveTest_Click();
void WEP_setLiveTestButtons();
void WEP_cmdLiveTestStart_Click();
void WEP_cancelLiveTest();

// ---- The side buttons of the rows (move up 3, move down 4, insert 12,
// remove 13) for the page shown.
extern bool gbRemovingDev;  // a remove is being carried out
extern bool gbMovingDev;    // a move or an insert is being carried out
void WEP_setTBSButtons(int nRow);
void WEP_imgButtonTBS_Click(int nButton);
void WEP_swapDevices(int nDevGrp, int nRowA, int nRowB);
void WEP_insertDevice(int nDevGrp, int nRow);
void WEP_removeDevice(int nDevGrp, int nRow);

// ---- Apply and undo of the device changes.
void WEP_cmdApplyDevChgs_Click();
int WEP_applyDevChgs();
void applyDevChanges();
void WEP_cmdUndoDevChgs_Click();
// The working copies taken again from the live production and maps, and the
// device rows shown from them (what Undo Device Changes does).
void WEP_retakeDevCopies();
// The name the cues know a device by: sOrigLogicalDev, the name it had at
// the last Apply, which a rename in the copies has not yet passed on to
// them; its current name sLogicalDev for a device not applied yet.
std::string WEP_nameCuesKnow(const std::string& sOrigLogicalDev, const std::string& sLogicalDev);

// ---- The test tone of the current audio output row.
void WEP_cmdTestToneCommon_Click(int bContinuous);
void WEP_doTestToneConfirm(int bContinuous, const std::string& sDevice);
void WEP_cancelTestTone();
// The physical information of the control rows of the page shown, taken
// again after Retry Activating Devices.
void WEP_refreshCurrentTabPhysInfo();
void WEP_resetTestToneButtons();
