// Codecs of cue control (how outside controllers start cues) and control send
// (what control messages a control-send sub-cue sends).
#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "startup/Lang.h"

namespace {

const tyCodecEntry kMidiCtrlMethod[] = {
    {1, "MTC"},    {2, "MSC"},    {3, "MMC"},       {4, "ON"},      {5, "PC127"},
    {6, "PC128"},  {7, "ETC AB"}, {8, "ETC CD"},    {9, "Palladium"}, {10, "Custom"},
};

const tyCodecEntry kMidiCmdType[] = {
    {0, "Play"},     {1, "Pause"},    {2, "Release"},  {3, "Fade"},      {4, "Stop"},
    {5, "GoTo"},     {6, "Load"},     {7, "Unload"},   {8, "Go"},        {9, "StopAll"},
    {10, "PauseAll"}, {11, "GoTop"},  {12, "GoBack"},  {13, "GoNext"},   {14, "PageUp"},
    {15, "PageDown"}, {16, "Master"}, {17, "Confirm"}, {18, "OpenFavFile"},
    {19, "SetHotkeyBank"},
};

const tyCodecEntry kX32CmdType[] = {
    {0, "Go"}, {1, "StopAll"}, {2, "PauseAll"}, {3, "GoTop"}, {4, "GoBack"}, {5, "GoNext"},
};

// Tested in this order; "MIDI" is an older name of the free format.
const tyCodecEntry kMSMsgType[] = {
    {3, "CC"},  {10, "FILE"}, {8, "FREE"},  {8, "MIDI"},    {7, "MMC"},   {6, "MSC"},
    {5, "OFF"}, {4, "ON"},    {1, "PC127"}, {2, "PC128"},   {9, "OSCMIDI"}, {11, "RS232"},
    {12, "NETWORK"},
};

const tyCodecEntry kMSCCommand[] = {
    {1, "Go"},           {2, "Stop"},          {3, "Resume"},        {4, "Timed Go"},
    {5, "Load"},         {6, "Set"},           {7, "Fire"},          {8, "All Off"},
    {9, "Restore"},      {10, "Reset"},        {11, "Go Off"},       {16, "Go/Jam Clock"},
    {17, "StandBy +"},   {18, "StandBy -"},    {19, "Sequence +"},   {20, "Sequence -"},
    {21, "Start Clock"}, {22, "Stop Clock"},   {23, "Zero Clock"},   {24, "Set Clock"},
    {25, "MTC Chase On"}, {26, "MTC Chase Off"}, {27, "Open Cue List"},
    {28, "Close Cue List"}, {29, "Open Cue Path"}, {30, "Close Cue Path"},
};

const tyCodecEntry kOSCMuteAction[] = {{0, "Mute"}, {1, "Unmute"}};

struct tyRemoteCommand {
  int nCode;
  const char* sKey;
  bool bWithParam;
};

const tyRemoteCommand kRemoteCommand[] = {
    {1, "GoButton", false},        {2, "StopAll", false},
    {3, "PauseResumeAll", false},  {4, "GoToTop", false},
    {5, "GoBack", false},          {6, "GoToNext", false},
    {7, "GoToEnd", false},         {8, "PlayCue", true},
    {9, "StopCue", true},          {10, "PauseResumeCue", true},
    {11, "HkeyGo", true},          {12, "HkeyOn", true},
    {13, "HkeyOff", true},         {14, "SetCuePos", true},
    {15, "SetMasterFader", false}, {16, "SetMasterFader", false},
    {1011, "GetCuePos", true},     {1015, "GetMasterFader", false},
    {1016, "GetMasterFader", false},
};

}  // namespace

std::string decodeMidiCtrlMethod(int n) { return codecDecode(kMidiCtrlMethod, n); }
int encodeMidiCtrlMethod(const std::string& s) { return codecEncodeNoCase(kMidiCtrlMethod, s); }
std::string decodeMidiCtrlMethodL(int n) { return Lang("Ctrl", decodeMidiCtrlMethod(n)); }

std::string decodeMidiCmdType(int n) { return codecDecode(kMidiCmdType, n); }
int encodeMidiCmdType(const std::string& s) { return codecEncodeNoCase(kMidiCmdType, s); }

std::string decodeX32CmdType(int n) { return codecDecode(kX32CmdType, n); }
int encodeX32CmdType(const std::string& s) { return codecEncodeNoCase(kX32CmdType, s); }

std::string decodeMSMsgType(int n) { return codecDecode(kMSMsgType, n, std::to_string(n)); }
int encodeMSMsgType(const std::string& s) { return codecEncodeNoCase(kMSMsgType, s); }
std::string decodeMSMsgTypeL(int n) { return Lang("Ctrl", decodeMSMsgType(n)); }
std::string decodeMSMsgTypeShortL(int n) { return Lang("Ctrl", "Short" + decodeMSMsgType(n)); }

std::string decodeMSCCommand(int nCommand) {
  return codecDecode(kMSCCommand, nCommand, std::to_string(nCommand));
}

std::string decodeOSCMuteAction(int n) { return codecDecode(kOSCMuteAction, n); }
int encodeOSCMuteAction(const std::string& s) { return codecEncode(kOSCMuteAction, s); }
std::string decodeOSCMuteActionL(int n) { return Lang("Common", decodeOSCMuteAction(n)); }

std::string decodeRemoteCommandL(int nCode, const std::string& sParam) {
  for (const auto& e : kRemoteCommand) {
    if (e.nCode != nCode) continue;
    if (e.bWithParam) return LangWithParams("Remote", e.sKey, sParam);
    return Lang("Remote", e.sKey);
  }
  return std::to_string(nCode);
}
