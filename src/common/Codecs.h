#pragma once
// Codecs of the enumerated settings: each setting is an integer in memory and
// a short keyword in the production, device-map and preference files.
// decodeX: value -> keyword; encodeX: keyword -> value; decodeXL: value ->
// display text of the current language. All are pure, keep nothing between
// calls and never fail: a value or keyword outside a table gives the codec's
// fallback. Any thread may call them.
#include <string>

// ---- Settings of a cue as a whole ----
std::string decodeActivationMethod(int nActivationMethod);
int encodeActivationMethod(const std::string& sKeyword);
std::string decodeActivationMethodL(int nActivationMethod);
std::string decodeAutoActivateCueType(int nType);
int encodeAutoActivateCueType(const std::string& sKeyword);
std::string decodeAutoActivatePosn(int nPosn);
int encodeAutoActivatePosn(const std::string& sKeyword);
std::string decodeStandby(int nStandby);
int encodeStandby(const std::string& sKeyword);
std::string decodeStandbyL(int nStandby);
std::string decodeHideCueOpt(int nHideCueOpt);
int encodeHideCueOpt(const std::string& sKeyword);
std::string decodeHideCueOptL(int nHideCueOpt);
std::string decodeProdTimerAction(int nAction);
int encodeProdTimerAction(const std::string& sKeyword);
std::string decodeProdTimerActionL(int nAction);
std::string decodeProdTimerActionAbbr(int nAction);
std::string decodeProdTimerHistAction(int nAction);
std::string decodeProdTimerHistActionL(int nAction);
std::string decodeYesNoL(int nFlag);

// ---- Devices, audio drivers and control surfaces ----
std::string decodeDevType(int nDevType, int bTelnetNames = 0);
int encodeDevType(const std::string& sKeyword);
std::string decodeDevTypeL(int nDevType);
std::string decodeDevGrp(int nDevGrp);
std::string decodeDevGrpL(int nDevGrp);
std::string decodeAudioDriver(int nDriver);
int encodeAudioDriver(const std::string& sKeyword);
std::string decodeAudioDriverL(int nDriver);
std::string decodeController(int nController);
int encodeController(const std::string& sKeyword);
std::string decodeControllerL(int nController);
std::string decodeCtrlConfig(int nConfig);
int encodeCtrlConfig(const std::string& sKeyword);
std::string decodeCtrlConfigL(int nConfig);
std::string decodeFaderAssignments(int nAssignment);
int encodeFaderAssignments(const std::string& sKeyword);

// ---- Display and preference settings ----
std::string decodeOperMode(int n);
int encodeOperMode(const std::string& s);
std::string decodeRunMode(int n);
int encodeRunMode(const std::string& s);
std::string decodeFocusPoint(int n);
int encodeFocusPoint(const std::string& s);
std::string decodeGridClickAction(int n);
int encodeGridClickAction(const std::string& s);
std::string decodeMonitorSize(int n);
int encodeMonitorSize(const std::string& s);
std::string decodeMonitorSizeL(int n);
std::string decodeMTCDispLocn(int n);
int encodeMTCDispLocn(const std::string& s);
std::string decodeMTCDispLocnL(int n);
std::string decodeTimerDispLocn(int n);
int encodeTimerDispLocn(const std::string& s);
std::string decodeTimerDispLocnL(int n);
std::string decodeVisMode(int n);
int encodeVisMode(const std::string& s);
std::string decodeVisModeL(int n);
std::string decodePeakMode(int n);
int encodePeakMode(const std::string& s);
std::string decodeVUBarWidth(int n);
int encodeVUBarWidth(const std::string& s);
std::string decodeCtrlPanelPos(int n);
int encodeCtrlPanelPos(const std::string& s);
std::string decodeMainToolbarInfo(int n);
int encodeMainToolbarInfo(const std::string& s);
std::string decodeGraphDisplayMode(int n);
int encodeGraphDisplayMode(const std::string& s);
int encodeGridColumnCode(int nGridType, const std::string& sCode);
std::string decodeCueFileFormat(int nFormat);
std::string decodeNumChans(int nChans);
// The same in the chosen language, for the channel lists as shown.
std::string decodeNumChansShown(int nChans);
std::string decodeDriveType(int nDriveType);
std::string makeValidFileName(const std::string& sText);

// ---- Sub-cue and item settings ----
std::string decodeRelStartMode(int n);
int encodeRelStartMode(const std::string& s);
std::string decodeSFRAction(int n);
int encodeSFRAction(const std::string& s);
std::string decodeSFRCueType(int n);
int encodeSFRCueType(const std::string& s);
int encodeLCCueType(const std::string& s);
std::string decodeFadeType(int n);
int encodeFadeType(const std::string& s);
std::string decodeFadeTypeL(int n);
std::string decodeFadeEntryType(int n);
int encodeFadeEntryType(const std::string& s);
std::string decodeLevelPointType(int n);
int encodeLevelPointType(const std::string& s);
std::string decodeLevelPointTypeL(int n);
std::string decodeLvlPtLvlSel(int n);
int encodeLvlPtLvlSel(const std::string& s);
std::string decodeLvlPtLvlSelL(int n);
std::string decodeLvlPtPanSel(int n);
int encodeLvlPtPanSel(const std::string& s);
std::string decodeLvlPtPanSelL(int n);
std::string decodeTransType(int n);
int encodeTransType(const std::string& s);
std::string decodeEDAction(int n);
int encodeEDAction(const std::string& s);
std::string decodeAspectRatioType(int n);
int encodeAspectRatioType(const std::string& s);
std::string decodeMemoAspectRatio(int n);
int encodeMemoAspectRatio(const std::string& s);
std::string decodeFlip(int n);
int encodeFlip(const std::string& s);

// ---- Cue control and control send ----
std::string decodeMidiCtrlMethod(int n);
int encodeMidiCtrlMethod(const std::string& s);
std::string decodeMidiCtrlMethodL(int n);
std::string decodeMidiCmdType(int n);
int encodeMidiCmdType(const std::string& s);
std::string decodeX32CmdType(int n);
int encodeX32CmdType(const std::string& s);
std::string decodeMSMsgType(int n);
int encodeMSMsgType(const std::string& s);
std::string decodeMSMsgTypeL(int n);
std::string decodeMSMsgTypeShortL(int n);
std::string decodeMSCCommand(int nCommand);
std::string decodeOSCMuteAction(int n);
int encodeOSCMuteAction(const std::string& s);
std::string decodeOSCMuteActionL(int n);
std::string decodeRemoteCommandL(int nCode, const std::string& sParam);

// ---- Network, serial and DMX-in devices of the production ----
std::string decodeNetworkProtocol(int n);
int encodeNetworkProtocol(const std::string& s);
std::string decodeNetworkRole(int n);
int encodeNetworkRole(const std::string& s);
std::string decodeNetworkMsgFormat(int n);
int encodeNetworkMsgFormat(const std::string& s);
std::string decodeNetworkMsgAction(int n);
int encodeNetworkMsgAction(const std::string& s);
std::string decodeCtrlNetworkRemoteDev(int n);
int encodeCtrlNetworkRemoteDev(const std::string& s);
std::string decodeCueNetworkRemoteDev(int n);
int encodeCueNetworkRemoteDev(const std::string& s);
std::string decodeParity(int n);
int encodeParity(const std::string& s);
std::string decodeHandshaking(int n);
int encodeHandshaking(const std::string& s);
std::string decodeDMXPref(int n);
int encodeDMXPref(const std::string& s);
std::string decodeDMXTrgCtrl(int n);
int encodeDMXTrgCtrl(const std::string& s);
std::string decodeDMXCommand(int n);
int encodeDMXCommand(const std::string& s);
// A received network message as it is compared: trimmed, lower case, no CR or LF.
std::string prepareNetworkMsgForCompare(const std::string& sMsg);

// ---- Video playback library and renderer ----
std::string decodeVideoLibrary(int nLibrary);
int encodeVideoLibrary(const std::string& sKeyword);
std::string decodeVideoLibraryL(int nLibrary);
std::string decodeVideoRenderer(int nRenderer, int nLibrary);
int encodeVideoRenderer(const std::string& sKeyword, int nLibrary);
std::string decodeVideoRendererL(int nRenderer, int nLibrary);
std::string decodeVideoRendererLDflt(int nRenderer, int nLibrary);

// The xVideo renderer that the xVideo renderer "XV_Default" (10) stands for;
// set once at start-up with the video-driver defaults (14, VMR-9 windowless).
extern int gnXVDefaultRenderer;
