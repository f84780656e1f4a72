#pragma once
// The Devices tab of the production properties panel: one sub-tab per device
// group (audio output, video audio, live inputs, input groups, lighting,
// control send, cue control) with its numbered rows of logical devices, the
// mapping side of each row in the mapping colour, the detail area under the
// list, and the device-map buttons under the sub-tabs. The builders only
// create the controls, empty, and keep their numbers in gWEPDev; the
// production-properties logic fills and handles them. Main thread only.
#include <array>

#include "model/Records.h"

// Tab codes of the device sub-tabs (item data of the tabs of pnlDevs).
constexpr int JIX_DEVTAB_AUDIO_OUTPUT = 2;
constexpr int JIX_DEVTAB_VIDEO_AUDIO = 3;
constexpr int JIX_DEVTAB_CTRL_LIGHTING = 5;
constexpr int JIX_DEVTAB_CTRL_SEND = 6;
constexpr int JIX_DEVTAB_LIVE_INPUT = 7;
constexpr int JIX_DEVTAB_IN_GRP = 8;
constexpr int JIX_DEVTAB_CUE_CTRL = 10;

// The mapping colour of this computer's side of every pane, and the back
// colour of the device number fields (0x00BBGGRR).
constexpr int JIX_DEVMAP_BACK_COLOR = 205 | (198 << 8) | (115 << 16);
constexpr int JIX_DEVNO_BACK_COLOR = 232 | (232 << 8) | (232 << 16);
// The colour of the separator lines of the cue control settings.
constexpr int JIX_DEVSEP_LINE_COLOR = 192 | (192 << 8) | (192 << 16);

// Row heights and the visible list height shared by the panes.
constexpr int JIX_DEVROW_HEIGHT = 21;
constexpr int JIX_DEVLIST_HEIGHT = 168;
// The repeated rows of the detail areas.
constexpr int JIX_DEV_MIDI_CMD_ROWS = 20;
constexpr int JIX_DEV_X32_CMD_ROWS = 6;
constexpr int JIX_DEV_DMX_CMD_ROWS = 9;
constexpr int JIX_DEV_MSG_RESPONSE_ROWS = 4;

template <int N>
using tyGadgetRow = std::array<int, N>;

// The gadget numbers of the Devices tab (0 until built). Slider fields (PR_...)
// hold slider indexes, not gadget numbers (-1 until built). Families with an
// index [0] / [1] are the control-send (output) and cue-control (input) sides.
struct tyWEPDevGadgets {
  // Frame and device-map buttons; the pages built (bit n: the page of tab
  // code n) and the font they are built in.
  int pnlDevs = 0;
  unsigned nPagesBuilt = 0;
  int nPageFont = 0;
  int cntTabAudDevs = 0, cntTabVidAudDevs = 0, cntTabLiveDevs = 0, cntTabInGrps = 0;
  int cntTabLightingDevs = 0, cntTabCtrlDevs = 0, cntTabCueDevs = 0;
  int cmdRetryActivate = 0, cmdApplyDevChgs = 0, cmdUndoDevChgs = 0;
  int cmdSaveAsDevMap = 0, cmdRenameDevMap = 0, cmdDeleteDevMap = 0;

  // Audio output pane.
  int lblAudDevsReqd = 0, lblAudDevName = 0, lblNumChans = 0;
  int cntAudDevMap = 0, lblAudMapping = 0, lblAudDevMap = 0, cboDevMap = 0, lnAudDevices = 0;
  tyGadgetRow<2> lblAudioDriver{};   // [0] audio output pane, [1] live input pane
  int cboAudioDriver = 0;
  tyGadgetRow<1> cmdDriverSettings{};
  int cntAudPhysDevLabels = 0, lblAudPhysical = 0, lblOutputRange = 0, lblGain = 0, lblGainDB = 0;
  int lblAudActive = 0, lnAudVertSep = 0;
  int cntAudDevSideBar = 0;
  tyGadgetRow<4> imgAudButtonTBS{};
  // The list holds room for every row, but rows are built as they come
  // into view: nAudRowsBuilt, from the first, are built. Some 4000 controls
  // built with the tab made the production panel take more than twice as
  // long to open and close, mostly for rows no production uses.
  int scaAudDevs = 0, lnAudVertSepInSCA = 0, nAudRowsBuilt = 0;
  tyGadgetRow<JIX_MAX_AUDIO_LOGICAL_DEV> lblAudDevNo{}, txtAudLogicalDev{}, cboNumChans{}, cntAudPhysDev{},
      cboAudPhysicalDev{}, cboOutputRange{}, txtOutputGainDB{}, chkAudActive{};
  tyGadgetRow<JIX_MAX_AUDIO_LOGICAL_DEV> PR_OutputGain{};
  int pnlAudDevDetail = 0, cntAudDfltSettings = 0, cntTestTone = 0;
  int chkAutoInclude = 0, lblAudDefaults = 0, lblDfltDevTrim = 0, lblDfltDevLevel = 0, lblDfltDevDB = 0;
  int lblDfltDevPan = 0, cboDfltDevTrim = 0, PR_DfltDevLevel = -1, txtProdDBLevel = 0, PR_DfltDevPan = -1;
  int btnDfltDevCenter = 0, txtDfltDevPan = 0;
  int lblTestToneLevel = 0, sldTestToneLevel = -1, cmdTestToneShort = 0, cmdTestToneCancel = 0;
  int cmdTestToneContinuous = 0, lblTestToneConfirm = 0;

  // Video audio pane.
  int lblVidAudDevsReqd = 0, lblVidAudDevName = 0, cntVidAudDevMap = 0, lblVidAudMapping = 0;
  int lblVidAudDevMap = 0, txtVidAudDevMap = 0;
  int cntVidAudPhysDevLabels = 0, lblVidAudPhysical = 0, lblVidAudGain = 0, lblVidAudGainDB = 0;
  int lnVidAudVertSep = 0, cntVidAudDevSideBar = 0;
  tyGadgetRow<4> imgVidAudButtonTBS{};
  int scaVidAudDevs = 0, lnVidAudVertSepInSCA = 0;
  tyGadgetRow<JIX_MAX_VIDAUD_LOGICAL_DEV> lblVidAudDevNo{}, txtVidAudLogicalDev{}, cntVidAudPhysDev{},
      cboVidAudPhysicalDev{}, txtVidAudOutputGainDB{};
  tyGadgetRow<JIX_MAX_VIDAUD_LOGICAL_DEV> PR_VidAudOutputGain{};   // named PR_OutputGain1..16
  int pnlVidAudDevDetail = 0, cntVidAudDfltSettings = 0;
  int chkVidAudAutoInclude = 0, lblVidAudDefaults = 0;
  int lblDfltVidAudTrim = 0, lblDfltVidAudLevel = 0, lblDfltVidAudDB = 0, lblDfltVidAudPan = 0;
  int cboDfltVidAudTrim = 0, PR_DfltVidAudLevel = -1, txtVidAudProdDBLevel = 0;   // named txtProdDBLevel
  int PR_DfltVidAudPan = -1, btnDfltVidAudCenter = 0, txtDfltVidAudPan = 0;

  // Live inputs pane.
  int lblInputsReqd = 0, lblLiveDevName = 0, lblNumInputChans = 0;
  int cntLiveDevMap = 0, lblLiveMapping = 0, lblLiveDevMap = 0, txtLiveDevMap = 0, lnLiveDevices = 0;
  int txtLiveAudioDriver = 0;
  int cntLivePhysDevLabels = 0, lblLivePhysical = 0, lblInputRange = 0, lblInputGain = 0;
  int lblInputGainDB = 0, lblLiveActive = 0, lnLiveVertSep = 0;
  int cntLiveDevSideBar = 0;
  tyGadgetRow<4> imgLiveButtonTBS{};
  int scaLiveDevs = 0, lnLiveVertSepInSCA = 0;
  tyGadgetRow<JIX_MAX_LIVE_INPUT_LOGICAL_DEV> lblLiveDevNo{}, txtLiveLogicalDev{}, cboNumInputChans{},
      cntLivePhysDev{}, cboLivePhysicalDev{}, cboInputRange{}, txtInputGainDB{}, chkLiveActive{};
  tyGadgetRow<JIX_MAX_LIVE_INPUT_LOGICAL_DEV> PR_InputGain{};
  int pnlLiveDevDetail = 0, cntInputDfltSettings = 0, cntLiveTest = 0;
  int lblInputDefaults = 0, lblDfltInputDevLevel = 0, lblDfltInputDevDB = 0, PR_DfltInputDevLevel = -1;
  int txtDfltInputDevDBLevel = 0;
  int lblOutputDevForLiveTest = 0, cboOutputDevForLiveTest = 0, cmdLiveTestStart = 0, cmdLiveTestCancel = 0;
  int cvsLiveTestVU = 0;

  // Input groups pane.
  int lblInGrpsReqd = 0, lblInGrpName = 0, lblInGrpInfo = 0, cntInGrpSideBar = 0;
  tyGadgetRow<4> imgInGrpButtonTBS{};
  int scaInGrps = 0;
  tyGadgetRow<JIX_MAX_IN_GRP> lblInGrpNo{}, txtInGrpName{}, txtInGrpInfo{};
  int pnlInGrpDetail = 0, cntInGrpDetail = 0, lblInGrpInputs = 0, scaInGrpDevs = 0;
  tyGadgetRow<JIX_MAX_IN_GRP_DEV> cboInGrpLogicalDev{};

  // Lighting pane.
  int lblLightingDevsReqd = 0, lblLightingDevType = 0, lblLightingDevName = 0;
  int cntLightingDevMap = 0, lblLightingMapping = 0, cntLightingPhysDevLabels = 0;
  int lblLightingPhysical = 0, lblLightingActive = 0, lnLightingVertSep = 0, cntLightingDevSideBar = 0;
  tyGadgetRow<4> imgLightingButtonTBS{};
  int scaLightingDevs = 0, lnLightingVertSepInSCA = 0;
  tyGadgetRow<JIX_MAX_LIGHTING_LOGICAL_DEV> lblLightingDevNo{}, cboLightingDevType{}, txtLightingLogicalDev{},
      cntLightingPhysDev{}, txtLightingPhysDevInfo{}, chkLightingActive{};
  int cntLightingDevDetail = 0, lblLightingDevDetail = 0;

  // Control send pane.
  int lblCtrlInfo = 0, lblCtrlDevsReqd = 0, lblCtrlDevType = 0, lblCtrlDevName = 0;
  int cntCtrlDevMap = 0, lblCtrlMapping = 0, cntCtrlPhysDevLabels = 0;
  int lblCtrlPhysical = 0, lblCtrlActive = 0, lnCtrlVertSep = 0, cntCtrlDevSideBar = 0;
  tyGadgetRow<4> imgCtrlButtonTBS{};
  int scaCtrlDevs = 0, lnCtrlVertSepInSCA = 0;
  tyGadgetRow<JIX_MAX_CTRL_SEND_LOGICAL_DEV> lblCtrlDevNo{}, cboCtrlDevType{}, txtCtrlLogicalDev{},
      cntCtrlPhysDev{}, txtCtrlPhysDevInfo{}, chkCtrlActive{};
  int cntCtrlDevDetail = 0, lblCtrlDevDetail = 0;

  // Settings families of both sides ([0] control send / lighting, [1] cue control).
  tyGadgetRow<2> cntDMXSettings{}, cntMIDISettings{}, cntRS232Settings{}, cntNetworkSettings{};
  tyGadgetRow<2> cntPhysDMX{}, lblDMXPhysDev{}, cboDMXPhysDev{}, lblDMXPort{}, cboDMXPort{};
  tyGadgetRow<2> cntPhysMidi{};
  tyGadgetRow<2> cntPhysRS232{}, lblRS232Port{}, cboRS232Port{}, lblBaudRate{}, cboRS232BaudRate{};
  tyGadgetRow<2> lblDataBits{}, cboRS232DataBits{}, lblStopBits{}, cboRS232StopBits{}, lblParity{};
  tyGadgetRow<2> cboRS232Parity{}, lblRS232Handshaking{}, cboRS232Handshaking{}, lblRS232RTSEnable{};
  tyGadgetRow<2> cboRS232RTSEnable{}, lblRS232DTREnable{}, cboRS232DTREnable{}, cmdRS232Default{};
  tyGadgetRow<2> lblNetworkProtocol{}, cboNetworkProtocol{}, lblNetworkRole{}, cboNetworkRole{};
  tyGadgetRow<2> cntPhysNetwork{}, chkNetworkDummy{}, lblRemoteHost{}, txtRemoteHost{};
  tyGadgetRow<2> lblRemotePort{}, txtRemotePort{}, lblLocalPort{}, txtLocalPort{}, cmdCompIPAddresses{};
  int cntHTTPSettings = 0, lblHTTPStart = 0, txtHTTPStart = 0;

  // MIDI out, network out (control send only).
  int lblMidiOutPort = 0, cboMidiOutPort = 0, chkForMTC = 0;
  int lblCtrlRemoteDev = 0, cboCtrlRemoteDev = 0;
  int lblDelayBeforeReloadNames = 0, cboDelayBeforeReloadNames = 0;
  int cntNetworkMsgResponses = 0, lblNetworkMsgResponses = 0, lblNetworkReceiveMsg = 0;
  int lblNetworkMsgAction = 0, lblNetworkReplyMsg = 0, scaNetworkMsgResponses = 0;
  tyGadgetRow<JIX_DEV_MSG_RESPONSE_ROWS> txtNetworkReceiveMsg{}, cboNetworkMsgAction{}, txtNetworkReplyMsg{};
  int cntNetworkAddCRLF = 0, chkNetworkReplyMsgAddCR = 0, chkNetworkReplyMsgAddLF = 0;

  // Cue control pane.
  int lblCueInfo = 0, lblCueHdg = 0, lblCueDevType = 0, cntCueDevMap = 0, lblCueMapping = 0;
  int cntCuePhysDevLabels = 0, lblCuePhysical = 0, lblCueActive = 0, lnCueVertSep = 0;
  int scaCueDevs = 0, lnCueVertSepInSCA = 0;
  tyGadgetRow<JIX_MAX_CUE_CTRL_LOGICAL_DEV> lblCueDevNo{}, cboCueDevType{}, cntCuePhysDev{},
      txtCuePhysDevInfo{}, chkCueActive{};
  int cntCueDevDetail = 0, lblCueDevDetail = 0;
  // MIDI in.
  int lblMidiInPort = 0, cboMidiInPort = 0, cntMidiCueCtrl = 0, lblCtrlMethod = 0, cboCtrlMethod = 0;
  int cntMSC = 0, lblMidiDevId = 0, cboMidiDevId = 0, lblMSCCommandFormat = 0, cboMSCCommandFormat = 0;
  int lblGoMacro = 0, cboGoMacro = 0, cntNonMSC = 0, lblMidiChannel = 0, cboMidiChannel = 0;
  int lnMidi = 0, cmdTestMidi = 0, cntMidiAssigns = 0, frMidiAssigns = 0, edgMidiAssigns = 0;
  int cntMidiSpecial = 0, frMidiSpecial = 0, scaMidiSpecial = 0;
  tyGadgetRow<JIX_DEV_MIDI_CMD_ROWS> lblCommand{}, cboMidiCommand{}, lblCC{}, cboMidiCC{}, cboMidiVV{};
  // Serial in.
  int cntSettingsReqd = 0, lnRS232 = 0, cmdTestRS232 = 0, cntRS232Assigns = 0, frRS232Assigns = 0;
  int edgRS232Assigns = 0;
  // Network in.
  int lblCueRemoteDev = 0, cboCueRemoteDev = 0, lnNetwork = 0, cmdTestNetwork = 0;
  int cntNetworkAssigns = 0, frNetworkAssigns = 0, edgNetworkAssigns = 0, cboNetworkMsgFormat = 0;
  int cntX32Special = 0, frX32Special = 0, scaX32Special = 0;
  tyGadgetRow<JIX_DEV_X32_CMD_ROWS> lblX32Command{}, cboX32Command{};
  // DMX in.
  tyGadgetRow<2> cntDMXPref{}, lblDMXPref{};
  tyGadgetRow<2> optDMXInPref{};
  int cntDMXTrgCtrl = 0, lblDMXTrgCtrl = 0;
  tyGadgetRow<3> optDMXTrgCtrl{};
  int lblDMXTrgValue = 0, cboDMXTrgValue = 0, cmdTestDMX = 0;
  int cntDMXCommands = 0, frDMXCommands = 0, lblDMXChannel = 0;
  tyGadgetRow<JIX_DEV_DMX_CMD_ROWS> lblDMXCommand{}, txtDMXChannel{};
};
extern tyWEPDevGadgets gWEPDev;

// Builds the Devices tab inside its container nDevicesContainer (already
// created in the production properties tab panel with the tab's item size):
// the sub-tab panel pnlDevs with every pane but the live input and input
// group ones (empty until WEP_buildDevPage), then the device-map buttons
// under it. The "Device Map" labels take the width gnDevMapLblWidth.
void WEP_buildDevicesTab(int nDevicesContainer);
// Whether the pane of the sub-tab with code nTabCode is built.
bool WEP_devPageBuilt(int nTabCode);
// Builds the pane of a sub-tab not built yet; true when it was built now.
bool WEP_buildDevPage(int nTabCode);
// The device-map buttons inside cntDevices under pnlDevs.
void WEP_buildDevMapButtons(int nCntDevices);

// One device sub-tab each, built inside its container (open as the current
// gadget list) of width nWidth and height nHeight.
void WEP_buildAudOutDevPane(int nContainer, int nWidth, int nHeight, int nDevMapLabelWidth);
// Builds the audio output rows not built yet up to row nRows - 1 (at most
// the list's rows), each in its place in the list and in the Tab order after
// the row above; returns the first new gadget number, 0 when none was built.
int WEP_buildAudRows(int nRows);
// The rows the audio output list shows at scroll position nScrollY.
int WEP_audRowsInView(int nScrollY);
void WEP_buildVidAudDevPane(int nContainer, int nWidth, int nHeight, int nDevMapLabelWidth);
void WEP_buildLiveDevPane(int nContainer, int nWidth, int nHeight, int nDevMapLabelWidth);
void WEP_buildInGrpPane(int nContainer, int nWidth, int nHeight);
void WEP_buildLightingDevPane(int nContainer, int nWidth, int nHeight);
void WEP_buildCtrlDevPane(int nContainer, int nWidth, int nHeight);
void WEP_buildCueDevPane(int nContainer, int nWidth, int nHeight);

// The width of each device-map button and the gap between them for a tab of
// width nTabWidth when the widest caption needs nWidestCaption pixels.
struct tyDevMapButtonPlaces {
  int nButtonWidth = 0;
  int nGap = 0;
  int nLeft = 0;
};
tyDevMapButtonPlaces WEP_devMapButtonPlaces(int nTabWidth, int nWidestCaption);
// The width of the incoming-message and reply columns of the network message
// responses for an area nAreaWidth wide, an action column nActionWidth wide
// and the reply line-end check boxes' column nChecksWidth wide beside them.
int WEP_msgResponseColumnWidth(int nAreaWidth, int nActionWidth, int nChecksWidth);
