#pragma once
// The control-device groups of the Devices tab: lighting (group 4),
// control send (group 5) and cue control (group 7). Each group is a fixed
// column of rows (number, type, name, physical line, active state) with one
// current device whose pane is shown under the rows. Every edit goes to the
// working copies (grProdForDevChgs and the edited device maps); Apply makes
// them live. Main thread only, inside the editor.
#include <string>

struct tyDev;

// The panel state of the three groups (-1: nothing chosen).
struct tyWEPCtrlState {
  int nCurrLightingDevNo = -1, nCurrCtrlDevNo = -1, nCurrCueDevNo = -1;
  int nCurrLightingDevType = -1, nCurrCtrlDevType = -1, nCurrCueDevType = -1;
  int nCurrLightingDevMapDevPtr = -1, nCurrCtrlDevMapDevPtr = -1, nCurrCueDevMapDevPtr = -1;
  std::string sCurrLightingDevName, sCurrCtrlDevName, sCurrCueDevName;
  std::string sDevSettingsCaption;   // the word after a pane heading
  bool bDisplayingDevs = false;      // rows being filled: selections are ignored
  // The choice lists of a type's pane are filled (DMX lists are filled
  // anew each time).
  bool bMidiOutListsLoaded = false, bRS232OutListsLoaded = false, bNetworkOutListsLoaded = false;
  bool bMidiInListsLoaded = false, bRS232InListsLoaded = false, bNetworkInListsLoaded = false;
};
extern tyWEPCtrlState grWEPCtrl;

// Back to nothing current and no list filled (the panel is loaded anew).
void WEP_resetCtrlDevState();
// Fills the three groups' device-type lists (once per panel).
void WEP_fillCtrlDevTypeLists();
// Fills the three groups' rows again from the working copies, each group's
// current device staying current.
void WEP_displayCtrlDevGroups();
// The page of group 4, 5 or 7 was chosen: its current device (the first
// row when none yet) is made current again.
void WEP_showCtrlDevPage(int nDevGrp);

// ---- Rows, current device and physical line.
void WEP_displayLightingDev(int nDevToSelect);
void WEP_displayCtrlDev(int nDevToSelect);
void WEP_displayCueDev(int nDevToSelect);
void WEP_lblLightingDevNo_Click(int n);
void WEP_lblCtrlDevNo_Click(int n);
void WEP_lblCueDevNo_Click(int n);
void WEP_setCurrentLightingDevInfo(int n);
void WEP_setCurrentCtrlDevInfo(int n);
void WEP_setCurrentCueDevInfo(int n);
void WEP_displayLightingPhysInfo(int n);
void WEP_displayCtrlPhysInfo(int n);
void WEP_displayCuePhysInfo(int n);
// The physical device sNew chosen for control device e. A device ignored for
// this run (its device failed the check at the load) is opened, checked and used
// once another device is chosen for it; a list refilled by the panel that
// reselects the same device is no choice and leaves it ignored.
void WEP_takeCtrlPhysicalDev(tyDev& e, const std::string& sNew);

// ---- Device types and logical names.
void WEP_cboLightingDevType_Click(int n);
void WEP_cboCtrlDevType_Click(int n);
void WEP_cboCueDevType_Click(int n);
void WEP_fcLightingDevType(int n);
void WEP_fcCtrlDevType(int n);
void WEP_fcCtrlLogicalDev(int n);
std::string WEP_makeNewLightingLogicalDev(int n);
std::string WEP_makeNewCtrlLogicalDev(int n);
int WEP_txtLightingLogicalDev_Validate(int n);
int WEP_txtCtrlLogicalDev_Validate(int n);

// ---- Events of the three groups' gadgets: true when the gadget is theirs
// (handled); the per-gadget validation of their text fields (1 also for a
// gadget not theirs).
bool WEP_ctrlDevEventHandler();
bool WEP_isCtrlDevTextField(int nGadgetNo);
int WEP_valCtrlDevGadget(int nGadgetNo);

// ---- The choice lists of one device type's pane (5 MIDI Out, 9 MIDI In,
// 6/10 serial, 7/11 network, 4/12 DMX; nothing for HTTP).
void WEP_populateDevTypeComboBoxes(int nDevType);

// ---- Shown-device check, HTTP start, MTC flag, "MIDI/DMX Cue" option.
// True when the device whose pane is shown passes its pane's checks (each
// failing check has shown its own box).
int WEP_valDisplayedDev();
void WEP_displayHTTPDetails();
void WEP_txtHTTPStart_Change();
int WEP_txtHTTPStart_Validate();
void WEP_fcForMTC();
void WEP_chkForMTC_Click();
void WEP_setChkEnableMidiCue();

// ---- MIDI cue control: the method and its command rows.
void WEP_fcCtrlMethod(bool bKeepAssigns);
void WEP_displaySpecialCueCmds();
void WEP_displayMidiAssigns();
// How one command slot's message reads in the assignment text.
std::string WEP_buildAssignForSpecial(int nCmdNo, int nCmd, int nCC, int nVV);
void WEP_cboCtrlMethod_Click();
void WEP_cboMidiDevId_Click();
void WEP_cboMSCCommandFormat_Click();
void WEP_cboGoMacro_Click();
void WEP_cboMidiChannel_Click();
void WEP_cboMidiCommand_Click(int n);
void WEP_cboMidiCC_Click(int n);
void WEP_cboMidiVV_Click(int n);

// ---- MIDI ports, the MIDI part of the panes, duplicate assignments, the
// checks of a MIDI device and its input test.
void WEP_cboMidiOutPort_Click();
void WEP_cboMidiInPort_Click();
void WEP_displayMidiDetails();
// Fills the "ORIG" or "THIS" record of command slot nCmdNo of the current
// cue-control device (nCmdOverride, when not 0, in place of its message).
void WEP_populateCmdInfo(const std::string& sWhich, int nCmdNo, int nCmdOverride);
// 0 nothing found, 1 warnings (reported only when not bIgnoreWarnings), 2
// overlapping assignments; the text in gsMidiDupMsg.
extern std::string gsMidiDupMsg;
int WEP_checkForMidiDuplicates(bool bIgnoreWarnings);
// True when valid; otherwise one box and the focus at the field at fault.
int WEP_valMidiDev(int bCueCtrl, int nProdDevNo, int nDevMapDevPtr);
void WEP_cmdTestMidi_Click();

// ---- Network devices: kind, role, protocol, addresses, dummy connection
// and the description line (pane index 0 control send, 1 cue control).
void WEP_fcCtrlRemoteDev(int nPrevRemoteDev);
void WEP_fcCueRemoteDev(int nPrevRemoteDev);
void WEP_cboCtrlRemoteDev_Click();
void WEP_cboCueRemoteDev_Click();
void WEP_fcNetworkRole();
void WEP_fcNetworkDummy(int nPane);
void WEP_cboNetworkRole_Click();
void WEP_cboNetworkProtocol_Click();
void WEP_chkNetworkDummy_Click();
void WEP_txtRemoteHost_Change();
void WEP_txtRemotePort_Change();
void WEP_txtLocalPort_Change();
int WEP_txtRemoteHost_Validate(int nPane);
int WEP_txtRemotePort_Validate(int nPane);
int WEP_txtLocalPort_Validate(int nPane);
void WEP_cmdCompIPAddresses_Click();
void WEP_cboNetworkMsgFormat_Click();
void WEP_cboDelayBeforeReloadNames_Click();
void WEP_displayCurrNetworkDevDesc();
void WEP_displayCtrlNetworkDetails();
void WEP_displayNetworkDetails();
void WEP_setNetworkButtons();

// ---- The response rows of a control-send network device, and the message
// list and X32 buttons of a cue-control one.
void WEP_fcNetworkMsgAction(int n);
void WEP_cboNetworkMsgAction_Click(int n);
int WEP_txtNetworkReceiveMsg_Validate(int n);
int WEP_txtNetworkReplyMsg_Validate(int n);
void WEP_chkNetworkReplyMsgAddCR_Click();
void WEP_chkNetworkReplyMsgAddLF_Click();
void WEP_displayNetworkAssigns();
// The six button lists, built again when bRepopulate or empty.
void WEP_displayX32SpecialCueCmds(bool bRepopulate);
void WEP_cboX32Command_Click(int n);
// True when the network device has what its role needs; otherwise one box
// and the focus at the field at fault.
int WEP_valNetworkDev(int nIndex, int nDevNo, int nDevMapDevPtr);
void WEP_cmdTestNetwork_Click();

// ---- Serial devices (pane index 0 control send, 1 cue control).
void WEP_cboRS232Port_Click(int nPane);
void WEP_cboRS232BaudRate_Click(int nPane);
void WEP_cboRS232DataBits_Click(int nPane);
void WEP_cboRS232StopBits_Click(int nPane);
void WEP_cboRS232Parity_Click(int nPane);
void WEP_cboRS232Handshaking_Click(int nPane);
void WEP_cboRS232RTSEnable_Click(int nPane);
void WEP_cboRS232DTREnable_Click(int nPane);
void WEP_cmdRS232Default_Click(int nPane);
void WEP_setRS232Buttons(int nPane, int nDevMapDevPtr);
void WEP_displayRS232Details();
// True when at most one serial input is mapped and a port it shares with a
// send has the same settings on both; otherwise one box.
int WEP_validateRS232Tab();
void WEP_cmdTestRS232_Click();

// ---- DMX devices (pane index 0 lighting DMX Out, 1 cue-control DMX In).
void WEP_displayDMXDetails();
// Fills, selects and shows or hides the port list for the entry's interface.
void WEP_fcDMXPhysDev(int nPane, int nDevMapDevPtr);
void WEP_cboDMXPhysDev_Click(int nPane);
void WEP_cboDMXPort_Click(int nPane);
void WEP_optDMXPref_Click(int nPane);
void WEP_optDMXTrgCtrl_Click();
void WEP_cboDMXTrgValue_Click();
void WEP_fcDMXTrgCtrl();
void WEP_populateDMXTrgValue();
int WEP_txtDMXChannel_Validate(int nIndex);
// The DMX-in command of a command row, -1 none.
int WEP_indexToCmdNo(int nIndex);
// True when valid; otherwise one box and the focus at the field at fault.
int WEP_valDMXDev(int nPane, int nProdDevNo, int nDevMapDevPtr);
// True when the edited map has at most one DMX input and none shares its
// interface with a control-send DMX output; otherwise one box.
int WEP_validateDMXTab();
void WEP_cmdTestDMX_Click();
// The interfaces of the devices in use that a DMX In interface choice
// closed are opened again (the editor closes).
void WEP_reopenDMXDevsClosedByInputChoice();
