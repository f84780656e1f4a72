// Codecs of the settings that describe devices, audio drivers and control
// surfaces.
#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"

namespace {

// Decoder order; the network types have a second, older name.
const tyCodecEntry kDevType[] = {
    {0, "AudioOut"},  {2, "VideoAudio"}, {3, "VideoCapture"}, {1, "MIDIPlayBack"},
    {9, "MIDIIn"},    {5, "MIDIOut"},    {10, "RS232In"},     {6, "RS232Out"},
    {12, "DMXIn"},    {4, "DMXOut"},     {11, "NetworkIn"},   {7, "NetworkOut"},
    {13, "LiveInput"}, {8, "HTTPRequest"}, {-1, ""},
};

// Encoder order, alternative names beside their value.
const tyCodecEntry kDevTypeEncode[] = {
    {0, "AudioOut"},    {0, "Sound"},      {2, "VideoAudio"}, {3, "VideoCapture"},
    {1, "MIDIPlayBack"}, {9, "MIDIIn"},    {5, "MIDIOut"},    {10, "RS232In"},
    {6, "RS232Out"},    {12, "DMXIn"},     {4, "DMXOut"},     {11, "NetworkIn"},
    {11, "TelnetIn"},   {7, "NetworkOut"}, {7, "TelnetOut"},  {13, "LiveInput"},
    {8, "HTTPRequest"}, {-1, ""},
};

const tyCodecEntry kDevGrp[] = {
    {1, "AudioOutput"}, {2, "VideoAudio"}, {3, "VideoCapture"}, {4, "Lighting"},
    {5, "CtrlSend"},    {6, "LiveInput"},  {7, "CueCtrl"},      {8, "InGrp"},
};

const tyCodecEntry kAudioDriver[] = {
    {1, "BASS_DS"}, {2, "BASS_WASAPI"}, {3, "BASS_ASIO"}, {4, "SMS_ASIO"},
};

const tyCodecEntry kController[] = {{1, "BCF2000"}, {2, "BCR2000"}, {3, "MM2"}};
const tyCodecEntry kCtrlConfig[] = {
    {1, "BCF2000PresetA"}, {2, "BCR2000PresetA"}, {3, "BCR2000PresetB"},
};
const tyCodecEntry kFaderAssignments[] = {{1, "IN_1_8"}, {0, "OUT_1_7_M"}};

}  // namespace

std::string decodeDevType(int nDevType, int bTelnetNames) {
  if (bTelnetNames != 0) {
    if (nDevType == 7) return "TelnetOut";
    if (nDevType == 11) return "TelnetIn";
  }
  return codecDecode(kDevType, nDevType);
}

int encodeDevType(const std::string& sKeyword) { return codecEncode(kDevTypeEncode, sKeyword); }

std::string decodeDevTypeL(int nDevType) { return Lang("DevType", decodeDevType(nDevType)); }

std::string decodeDevGrp(int nDevGrp) { return codecDecode(kDevGrp, nDevGrp); }

std::string decodeDevGrpL(int nDevGrp) {
  // Input groups are never named through this routine.
  switch (nDevGrp) {
    case 1: return grText.sDevGrpAudioOutput;
    case 2: return grText.sDevGrpVideoAudio;
    case 3: return grText.sDevGrpVideoCapture;
    case 4: return grText.sDevGrpLighting;
    case 5: return grText.sDevGrpCtrlSend;
    case 6: return grText.sDevGrpLiveInput;
    case 7: return grText.sDevGrpCueCtrl;
    default: return "";
  }
}

std::string decodeAudioDriver(int nDriver) { return codecDecode(kAudioDriver, nDriver); }
int encodeAudioDriver(const std::string& sKeyword) { return codecEncode(kAudioDriver, sKeyword); }
std::string decodeAudioDriverL(int nDriver) {
  return Lang("AudioDriver", decodeAudioDriver(nDriver) + "_PRO");
}

std::string decodeController(int n) { return codecDecode(kController, n, std::to_string(n)); }
int encodeController(const std::string& s) { return codecEncode(kController, s); }
std::string decodeControllerL(int n) { return Lang("WCM", decodeController(n)); }

std::string decodeCtrlConfig(int n) { return codecDecode(kCtrlConfig, n, std::to_string(n)); }
int encodeCtrlConfig(const std::string& s) { return codecEncode(kCtrlConfig, s); }
std::string decodeCtrlConfigL(int n) { return Lang("WCM", decodeCtrlConfig(n)); }

std::string decodeFaderAssignments(int n) { return codecDecode(kFaderAssignments, n); }
int encodeFaderAssignments(const std::string& s) { return codecEncode(kFaderAssignments, s); }
