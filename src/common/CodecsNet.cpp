// Codecs of the network, serial and DMX-in settings of the production's
// control-send and cue-control devices. Keywords are compared exactly.
#include <algorithm>
#include <cctype>

#include "common/CodecTable.h"
#include "common/Codecs.h"

namespace {

const tyCodecEntry kNetworkProtocol[] = {{0, "Telnet"}, {1, "UDP"}};
const tyCodecEntry kNetworkRole[] = {{0, "Client"}, {1, "Server"}, {2, "Dummy"}};
const tyCodecEntry kNetworkMsgFormat[] = {{0, "ASCII"}, {1, "OSC"}};
const tyCodecEntry kNetworkMsgAction[] = {{1, "ActNone"}, {2, "ActReply"}, {3, "ActReady"}};

// "RemSanyoProj" is an older name of the projector kind.
const tyCodecEntry kCtrlNetworkRemoteDev[] = {
    {0, "Any"},     {1, "JIX"},       {2, "PJNet"}, {3, "OSC-X32"},
    {4, "OSC-X32C"}, {5, "OSC-Other"}, {6, "LF"},    {2, "RemSanyoProj"},
};
const tyCodecEntry kCueNetworkRemoteDev[] = {
    {0, "Any"}, {1, "JIX"}, {2, "OSC-X32"}, {3, "OSC-X32C"}, {4, "LF"},
};

const tyCodecEntry kParity[] = {{0, "None"}, {1, "Odd"}, {2, "Even"}, {3, "Mark"}, {4, "Space"}};
const tyCodecEntry kHandshaking[] = {{0, "No"}, {1, "Rts"}, {2, "RtsCts"}, {3, "XonXoff"}};

const tyCodecEntry kDMXPref[] = {{0, "0-255"}, {1, "%"}};
const tyCodecEntry kDMXTrgCtrl[] = {{0, "UpToVal"}, {1, "FromZero"}, {2, "Any"}};
const tyCodecEntry kDMXCommand[] = {
    {0, "GoButton"},    {1, "StopAll"},     {2, "PauseResumeAll"},
    {3, "GoToTop"},     {4, "GoBack"},      {5, "GoToNext"},
    {6, "MasterFader"}, {7, "PlayDMXCue0"}, {8, "PlayDMXCueMax"},
};

}  // namespace

std::string decodeNetworkProtocol(int n) {
  return codecDecode(kNetworkProtocol, n, std::to_string(n));
}
int encodeNetworkProtocol(const std::string& s) { return s == "UDP" ? 1 : 0; }

std::string decodeNetworkRole(int n) { return codecDecode(kNetworkRole, n); }
int encodeNetworkRole(const std::string& s) { return codecEncode(kNetworkRole, s, 0); }

std::string decodeNetworkMsgFormat(int n) { return n == 1 ? "OSC" : "ASCII"; }
int encodeNetworkMsgFormat(const std::string& s) { return codecEncode(kNetworkMsgFormat, s, 0); }

std::string decodeNetworkMsgAction(int n) { return codecDecode(kNetworkMsgAction, n, "ActNone"); }
int encodeNetworkMsgAction(const std::string& s) { return codecEncode(kNetworkMsgAction, s, 1); }

std::string decodeCtrlNetworkRemoteDev(int n) { return codecDecode(kCtrlNetworkRemoteDev, n, "Any"); }
int encodeCtrlNetworkRemoteDev(const std::string& s) { return codecEncode(kCtrlNetworkRemoteDev, s, 0); }

std::string decodeCueNetworkRemoteDev(int n) { return codecDecode(kCueNetworkRemoteDev, n, "Any"); }
int encodeCueNetworkRemoteDev(const std::string& s) { return codecEncode(kCueNetworkRemoteDev, s, 0); }

std::string decodeParity(int n) { return codecDecode(kParity, n, "None"); }
int encodeParity(const std::string& s) { return codecEncode(kParity, s, 0); }

std::string decodeHandshaking(int n) { return codecDecode(kHandshaking, n, "XonXoff"); }
int encodeHandshaking(const std::string& s) { return codecEncode(kHandshaking, s, 0); }

std::string decodeDMXPref(int n) { return codecDecode(kDMXPref, n); }
int encodeDMXPref(const std::string& s) { return codecEncode(kDMXPref, s, 0); }

std::string decodeDMXTrgCtrl(int n) { return codecDecode(kDMXTrgCtrl, n); }
int encodeDMXTrgCtrl(const std::string& s) { return codecEncode(kDMXTrgCtrl, s, 2); }

std::string decodeDMXCommand(int n) { return codecDecode(kDMXCommand, n); }
int encodeDMXCommand(const std::string& s) { return codecEncode(kDMXCommand, s, -1); }

std::string prepareNetworkMsgForCompare(const std::string& sMsg) {
  std::string s = sMsg;
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }),
          s.end());
  s = trimBlanks(s);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
