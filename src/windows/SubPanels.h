#pragma once
// The sub-cue panels' records and builders, one per sub-cue type that has a
// panel (the audio-file panel has its own). A builder creates the panel's
// gadgets once, inside the shared frame of SubPanelFrame.h, and keeps their
// numbers in its record: it fills no values and attaches no behaviour, which
// the type's editor does. Each record starts with the shared frame's numbers
// and names the scroll area and detail container as the panel does; a
// gadget repeated per row is an array indexed by its row. Main thread only.
#include <string>
#include <vector>

#include "windows/SubPanelFrame.h"

// ---- Go to cue (G) and set position (T).
struct tyWQGGadgets : tySubPanelFrame {
  int scaGoTo = 0, cntSubDetailG = 0;
  int lblCueToGoTo = 0, cboCueToGoTo = 0;
};
struct tyWQTGadgets : tySubPanelFrame {
  int scaSetPos = 0, cntSubDetailT = 0;
  int lblSetPosCue = 0, cboSetPosCue = 0, lblSetPosTime = 0, txtSetPosTime = 0;
};
extern tyWQGGadgets gWQG;
extern tyWQTGadgets gWQT;
extern int bQGCreated, bQTCreated;
void createfmEditQG();
void createfmEditQT();

// ---- Call cue (Q).
struct tyWQQGadgets : tySubPanelFrame {
  int scaCallCue = 0, cntSubDetailQ = 0;
  int lblCallCue = 0, cboCallCue = 0;
};
extern tyWQQGadgets gWQQ;
extern int bQQCreated;
void createfmEditQQ();

// The builder of a sub-cue type's panel ("G", "T" ...), nullptr for a type
// whose panel is its frame alone so far.
using tySubPanelBuilder = void (*)();
tySubPanelBuilder subPanelBuilder(const char* sSubType);

// ---- Enable/disable cues (J): five ranges of an action and a first and last cue.
constexpr int JIX_WQJ_RANGES = 5;
struct tyWQJGadgets : tySubPanelFrame {
  int scaEnableDisable = 0, cntSubDetailJ = 0;
  int lblListHdr = 0, lblFirstCue = 0, lblLastCue = 0, cntCues = 0;
  int lblRangeNo[JIX_WQJ_RANGES] = {}, cntAction[JIX_WQJ_RANGES] = {};
  int optEnable[JIX_WQJ_RANGES] = {}, optDisable[JIX_WQJ_RANGES] = {};
  int cboFirstCue[JIX_WQJ_RANGES] = {}, cboDash[JIX_WQJ_RANGES] = {}, cboLastCue[JIX_WQJ_RANGES] = {};
};
extern tyWQJGadgets gWQJ;
extern int bQJCreated;
void createfmEditQJ();

// ---- MIDI timecode (U): the start time in four parts, frame rate, pre-roll and duration.
struct tyWQUGadgets : tySubPanelFrame {
  int scaMTCCue = 0, cntSubDetailU = 0;
  int lblMTCStartTime = 0, cntMTCStartTime = 0;
  int txtMTCStartPart[4] = {}, lblMTCStartSep[3] = {};
  int lblMTCFrameRate = 0, cboMTCFrameRate = 0;
  int lblMTCPreRoll = 0, txtMTCPreRoll = 0, lblMTCDuration = 0, txtMTCDuration = 0;
};
extern tyWQUGadgets gWQU;
extern int bQUCreated;
void createfmEditQU();

// ---- Run program (R) and stop/fade/release (S).
struct tyWQRGadgets : tySubPanelFrame {
  int scaRunProg = 0, cntSubDetailR = 0;
  int lblFileName = 0, txtFileName = 0, lblParams = 0, txtParams = 0, lblStartFolder = 0, txtStartFolder = 0;
  int cmdBrowse[2] = {};
  int chkHideJIX = 0;
};
constexpr int JIX_WQS_ROWS = 5;
struct tyWQSGadgets : tySubPanelFrame {
  int scaSFRCues = 0, cntSubDetailS = 0;
  int lblActionReqd = 0, lblSFRCue = 0, cntCues = 0;
  int cboSFRAction[JIX_WQS_ROWS] = {}, cboSFRCue[JIX_WQS_ROWS] = {};
  int lblTimeOverride = 0, txtTimeOverride = 0;
  int chkCompleteAssocAutoStartCues = 0, chkHoldAssocAutoStartCues = 0;
  int cntGoNext = 0, fraGoNext = 0, chkGoNext = 0, lblGoNextDelay = 0, txtGoNextDelay = 0;
};
extern tyWQRGadgets gWQR;
extern tyWQSGadgets gWQS;
extern int bQRCreated, bQSCreated;
void createfmEditQR();
void createfmEditQS();

// ---- Level change (L): the target cue, the change's kind, sixteen device
// rows (sliders are slider indexes) and the test strip.
constexpr int JIX_WQL_DEVS = 16;
struct tyWQLGadgets : tySubPanelFrame {
  int scaLevelChange = 0, cntSubDetailL = 0;
  int lblCueToAdjust = 0, cboLCCue = 0, lblAbsRel = 0, cboAbsRel = 0, chkLCSameLevel = 0, chkLCSameTime = 0;
  int lblLCInclude = 0, lblLCTrim = 0, lblReqdNewLevel = 0, lblDb = 0, lblReqdDBChange = 0, lblReqdNewPan = 0;
  int lblChangeTime = 0, scaLCDevs = 0;
  int lblDevNo[JIX_WQL_DEVS] = {}, lblDevice[JIX_WQL_DEVS] = {}, chkLCInclude[JIX_WQL_DEVS] = {};
  int txtLCTrim[JIX_WQL_DEVS] = {}, sldLCLevel[JIX_WQL_DEVS] = {}, txtLCDBLevel[JIX_WQL_DEVS] = {};
  int sldLCPan[JIX_WQL_DEVS] = {}, btnLCCenter[JIX_WQL_DEVS] = {}, txtLCPan[JIX_WQL_DEVS] = {};
  int txtLCTime[JIX_WQL_DEVS] = {}, txtLCDBActualLevel[JIX_WQL_DEVS] = {};
  int cntLCInfoBelowDevs = 0, lblLCType = 0, cboLCType = 0, cmdLCReset = 0, lblLCComment = 0, cntTest = 0;
  int lblSoundCueControl = 0, btnLCRewind = 0, btnLCPlay = 0, btnLCPause = 0, btnLCStop = 0;
  int lblLCTestStartAt = 0, txtLCStartAt = 0, lblLCTestSeconds = 0, chkPlayAtReqdLvlAndPan = 0;
  int lblLCLCStatus = 0, lblLCLCInfo = 0, lnTestLine = 0, cmdTestLevelChange = 0, sldLCProgress = 0, lblLCStatus = 0;
};
extern tyWQLGadgets gWQL;
extern int bQLCreated;
void createfmEditQL();

// ---- Lighting (K): the device, the row buttons, 32 DMX item rows (the value
// sliders are slider indexes), the fade boxes, the DMX values and the test strip.
constexpr int JIX_WQK_ITEMS = 32;
struct tyWQKGadgets : tySubPanelFrame {
  int scaLighting = 0, cntSubDetailK = 0;
  int lblLogicalDev = 0, cboLogicalDev = 0, cntLightingSideBar = 0, imgButtonTBS[4] = {};
  int cntDMX = 0, lblDMXItems = 0, lblDMXValue = 0, scaDMXItems = 0;
  int cvsItemNo[JIX_WQK_ITEMS] = {}, txtDMXItemStr[JIX_WQK_ITEMS] = {}, sldDMXValue[JIX_WQK_ITEMS] = {};
  int cntDefFadeTime = 0, lblDefFadeAction = 0, cboDefFadeAction = 0;
  int cntFadeOutOthers = 0, lblFadeOutOthersAction = 0, cboFadeOutOthersAction = 0;
  int txtFadeTime[2] = {}, lblSeconds[2] = {};
  int cntDMXValues = 0, lblDMXValues = 0, txtDMXValues = 0;
  int cntTest = 0, cntTestBtns = 0, chkLiveDMXTest = 0, btnReset = 0;
};
extern tyWQKGadgets gWQK;
extern int bQKCreated;
void createfmEditQK();

// ---- Control send (M): the row buttons, the message grid, the device, five
// device panes in one place with their alternative sub-panes, the message
// strips and the test area. sldProgress is a slider index; the three nMSC
// fields are the pixel places the editor moves the MIDI Show Control rows to.
struct tyWQMGadgets : tySubPanelFrame {
  int scaCtrlSend = 0, cntSubDetailM = 0;
  int cntCtrlSendSideBar = 0, imgButtonTBS[4] = {}, grdCtrlSends = 0, lblLogicalDev = 0, cboLogicalDev = 0;
  int cntMidi = 0, lblMsgType = 0, cboMSMsgType = 0;
  int cntMidiStructured = 0, lblChannel = 0, cboMSChannel = 0, lblParam1 = 0, cboMSParam1 = 0, lblParam2 = 0,
      cboMSParam2 = 0;
  int lblQNumber = 0, txtQNumber = 0, lblQList = 0, txtQList = 0, lblQPath = 0, txtQPath = 0;
  int lblMSMacro = 0, cboMSMacro = 0, lblMSMsgTypeEmphasis = 0;
  int cntMidiFreeFormat = 0, lblMFEntryMode = 0, cboMFEntryMode = 0, lblMFEnteredString = 0, txtMFEnteredString = 0;
  int cntMidiCapture = 0, fraMidiCapture = 0, lblMidiCapturePort = 0, cboMidiCapturePort = 0, lblMidiCaptureDone = 0,
      cmdMidiCapture = 0;
  int cntOSCOverMidi = 0, lblOMEnteredString = 0, txtOMEnteredString = 0;
  int cntMidiFile = 0, lblMidiFile = 0, txtMidiFile = 0, cmdBrowse = 0, lblFileDuration = 0, txtFileDuration = 0;
  int lblStartAt = 0, txtStartAt = 0, lblEndAt = 0, txtEndAt = 0, lblCueDuration = 0, txtCueDuration = 0;
  int cntRS232 = 0, lblRSEntryMode = 0, cboRSEntryMode = 0, chkRSAddCR = 0, chkRSAddLF = 0, lblRSEnteredString = 0,
      txtRSEnteredString = 0;
  int cntNetwork = 0, lblCtrlRemoteDev = 0, cboCtrlRemoteDev = 0;
  int cntOSC = 0, lblOSCCmdType = 0, cboOSCCmdType = 0, lblOSCItemSelect = 0, cboOSCItemSelect = 0,
      txtOSCItemString = 0;
  int lblOSCParam1 = 0, cboOSCParam1 = 0, chkOSCReloadNames = 0, lblOSCEnteredString = 0, txtOSCEnteredString = 0;
  int cntOther = 0, lblNWEntryMode = 0, cboNWEntryMode = 0, chkNWAddCR = 0, chkNWAddLF = 0, lblNWEnteredString = 0,
      txtNWEnteredString = 0;
  int cntHTTP1 = 0;
  int cntMidiMsg = 0, lblMidiMsg = 0, txtMidiMsg = 0, cntOSCMsg = 0, lblOSCMsg = 0, txtOSCMsg = 0;
  int cntHTTP2 = 0, lblHTEnteredString = 0, txtHTEnteredString = 0, lblHTTPMsg = 0, txtHTTPMsg = 0;
  int cntTest = 0, cntTestBtns = 0, cmdTestCtrlSend[2] = {}, lblEditMidiInfo = 0;
  int cntTestMidiFile = 0, lblTestMidiFile = 0, btnEditRewind = 0, btnEditPlay = 0, btnEditPause = 0, btnEditStop = 0,
      lblInfo = 0;
  int sldProgress = 0;
  int nMSCRowsTop = 0, nMSCLabelYOffset = 0, nMSCRowHeight = 0;
};
extern tyWQMGadgets gWQM;
extern int bQMCreated;
void createfmEditQM();

// ---- Playlist (P): the file rows' headings, side bar and scroll area, the
// title, level, transition and fade box, sixteen device rows and the test
// strip. Sliders are slider indexes; the file rows are the list below.
constexpr int JIX_WQP_DEVS = 16;
struct tyWQPGadgets : tySubPanelFrame {
  int scaPlaylist = 0, cntSubDetailP = 0;
  int chkPLRepeat = 0, chkPLRandom = 0, lblNo = 0, lblFile = 0, chkShowFileFolders = 0, lblLength = 0,
      lblStartAt = 0, lblEndAt = 0, lblPlayLength = 0;
  int cntPlaylistSideBar = 0, imgButtonTBS[4] = {}, cmdRename = 0, scaFiles = 0, lnDropMarker = 0;
  int cntInfoBelowFiles = 0, lblPLTitle = 0, txtPLTitle = 0, lblRelLevel = 0, sldRelLevel = 0;
  int lblTransType = 0, cboTransType = 0, lblTransTime = 0, txtTransTime = 0, cmdApplyToAll = 0;
  int lnPlayList[5] = {};
  int lblPLFadeInTime = 0, txtPLFadeInTime = 0, lblPLFadeOutTime = 0, txtPLFadeOutTime = 0, lblPLTotalTime = 0,
      txtPLTotalTime = 0;
  int lblPLSoundDevices = 0, lblPLTracks = 0, lblSubTrim = 0, lblPLMasterLevels = 0, lblMastDb = 0, lblSubPan = 0;
  int scaDevs = 0;
  int lblPLDevNo[JIX_WQP_DEVS] = {}, cboPLLogicalDev[JIX_WQP_DEVS] = {}, cboPLTracks[JIX_WQP_DEVS] = {};
  int cboSubTrim[JIX_WQP_DEVS] = {}, sldLevel[JIX_WQP_DEVS] = {}, txtSubDBLevel[JIX_WQP_DEVS] = {};
  int sldPan[JIX_WQP_DEVS] = {}, btnPLCenter[JIX_WQP_DEVS] = {}, txtSubPan[JIX_WQP_DEVS] = {};
  int cntTest = 0, lblPLTest = 0, cboPLTestMode = 0, btnPLRewind = 0, btnPLPlay = 0, btnPLPause = 0,
      btnPLFadeOut = 0, btnPLStop = 0, btnPLShuffle = 0, lblPlayOrder = 0;
  int lblPLInfo = 0, lblPLTestFile = 0, sldFileProg = 0, lblPLThisTest = 0, sldTestProg = 0;
};
extern tyWQPGadgets gWQP;
extern int bQPCreated;
// The playlist editor's highlighted track-number field; 0 for none.
extern int gnWQPHighlightGadget;
void createfmEditQP();

// The playlist panel's file rows, top row first, with a current row. Each
// row is a container in scaFiles holding its seven fields; its gadgets are
// named with the row's index, which only grows during a run, and report
// their events under the fixed numbers 3500 (the row) to 3507.
struct tyWQPFile {
  int nIndex = 0;
  int cntFile = 0, txtTrkNo = 0, txtFileNameP = 0, cmdBrowse = 0, txtLength = 0, txtStartAt = 0, txtEndAt = 0,
      txtPlayLength = 0;
  int nAudPtr = -1;       // the file item the row shows, -1 none
  int nFileNameLen = 0;   // 0 for a row without a file
};
extern std::vector<tyWQPFile> gaWQPFile;
extern int gnWQPFileCurrent;   // the current row's list position, -1 none
extern int gnNextWQPFileIndex;
// Adds a row after the current one (at the top with none) and makes it current.
void createWQPFile();
// Inserts a blank row before the current one and makes it current; its list
// position, 0 with no rows and -1 with no current row (nothing changes then).
int insertWQPFile();
// Removes the current row and the rows after it close up; the list position
// of the row current afterwards, -1 when none was current.
int removeWQPFile();
// Moves the current row's container to the top for its list position.
void setWQPFileCurrRowPos();
int WQP_rowTop(int nPos);  // a file row's top in the list at its position

// ---- Memo (E): the rich-text editor between its tool bar and status bar
// in a box of 16:9, and the memo settings below. rchMemoObject is the
// editor object, rchMemo its gadget; tbMemo and sbMemo are the bars.
struct RichEditObject;
struct tyWQEGadgets : tySubPanelFrame {
  int scaMemo = 0, cntSubDetailE = 0;
  int cntRichEdit = 0, tbMemo = 0, sbMemo = 0, rchMemo = 0;
  RichEditObject* rchMemoObject = nullptr;
  int cntMemoControls = 0, lblDisplayTime = 0, lblMemoScreen = 0, txtDisplayTime = 0, chkContinuous = 0;
  int lblAspectRatio = 0, cboAspectRatio = 0, cboMemoScreen = 0, chkResizeFont = 0, cmdPreview = 0;
};
extern tyWQEGadgets gWQE;
extern int bQECreated;
// The memo editor's status-bar captions (" Line: " and so on), made by the
// panel's first build in the language current then.
struct tyWQEState {
  int bStatusCaptionsSet = 0;
  std::string sStatusLine, sStatusCol, sStatusFont, sStatusCount, sStatusZoom;
};
extern tyWQEState grWQE;
void createfmEditQE();

// ---- Live input (I): sixteen live-input rows and sixteen output rows
// (sliders are slider indexes), the fades and the preview transport.
constexpr int JIX_WQI_ROWS = 16;
struct tyWQIGadgets : tySubPanelFrame {
  int scaLiveInput = 0, cntSubDetailI = 0;
  int cntInputDevs = 0, lblInputDevice = 0, lblOn = 0, lblOff = 0, lblInputLevel = 0, lblInputDb = 0,
      scaInputDevs = 0;
  int lblInputDevNo[JIX_WQI_ROWS] = {}, cboInputLogicalDev[JIX_WQI_ROWS] = {}, cntOnOff[JIX_WQI_ROWS] = {};
  int optOn[JIX_WQI_ROWS] = {}, optOff[JIX_WQI_ROWS] = {}, sldInputLevel[JIX_WQI_ROWS] = {},
      txtInputDBLevel[JIX_WQI_ROWS] = {};
  int lblInGrp = 0, cboInGrp = 0;
  int cntAudioControls = 0, lblFadeInTime = 0, txtFadeInTime = 0, btnFadeInTime = 0, lblFadeOutTime = 0,
      txtFadeOutTime = 0, btnFadeOutTime = 0;
  int lblSoundDevice = 0, lblLevel = 0, lblDb = 0, lblPan = 0, scaAudioDevs = 0;
  int lblDevNo[JIX_WQI_ROWS] = {}, cboLogicalDev[JIX_WQI_ROWS] = {}, sldLevel[JIX_WQI_ROWS] = {},
      txtDBLevel[JIX_WQI_ROWS] = {};
  int sldPan[JIX_WQI_ROWS] = {}, btnCenter[JIX_WQI_ROWS] = {}, txtPan[JIX_WQI_ROWS] = {};
  int cntTest = 0, lblTestCue = 0, btnEditPlay = 0, btnEditPause = 0, btnEditFadeOut = 0, btnEditStop = 0,
      lblInfo = 0;
};
extern tyWQIGadgets gWQI;
extern int bQICreated;
void createfmEditQI();
