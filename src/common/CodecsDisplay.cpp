// Codecs of the settings that shape the screen, and the small conversions of
// the same family (grid column codes, file-format names, channel counts,
// drive-type keys, file-name cleaning).
#include <cstring>

#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "startup/Lang.h"

namespace {

const tyCodecEntry kOperMode[] = {{0, "Design"}, {1, "Performance"}};
const tyCodecEntry kRunMode[] = {
    {0, "Linear"}, {1, "NonLinear_Demand"}, {2, "NonLinear_All"}, {3, "Both_Demand"},
    {4, "Both_All"},
};
// The digits are tested before the words.
const tyCodecEntry kRunModeEncode[] = {
    {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"},
    {0, "Linear"}, {1, "NonLinear_Demand"}, {2, "NonLinear_All"}, {3, "Both_Demand"},
    {4, "Both_All"},
};
const tyCodecEntry kFocusPoint[] = {{0, "NextManual"}, {1, "Playing"}};
const tyCodecEntry kGridClickAction[] = {{0, "GoToCue"}, {1, "GoBtnOnly"}, {2, "Ignore"}};
const tyCodecEntry kMonitorSize[] = {{0, "None"}, {1, "Small"}, {2, "Std"}, {3, "Large"}};
const tyCodecEntry kMTCDispLocn[] = {{0, "Meters"}, {1, "Window"}};
const tyCodecEntry kTimerDispLocn[] = {{0, "Status"}, {1, "Window"}};
const tyCodecEntry kVisMode[] = {
    {0, "NONE"}, {3, "FFTGRAPH"}, {5, "FFTBARS"}, {8, "WAVE"}, {16, "LEVELS"},
};
const tyCodecEntry kPeakMode[] = {{0, "None"}, {1, "Auto"}, {2, "Hold"}};
const tyCodecEntry kVUBarWidth[] = {{0, "Narrow"}, {1, "Medium"}, {2, "Wide"}};
const tyCodecEntry kCtrlPanelPos[] = {{0, "Top"}, {1, "Bottom"}, {2, "None"}};
const tyCodecEntry kMainToolbarInfo[] = {{0, "None"}, {1, "Min"}, {2, "All"}};
const tyCodecEntry kGraphDisplayMode[] = {{0, "Adj"}, {1, "AdjN"}, {2, "File"}, {3, "FileN"}};

// Column index of each code in the main cue list (grid type 4) and in the
// printed cue list (grid type 3), which has no cue-state column.
const tyCodecEntry kGridColsMain[] = {
    {0, "CU"}, {1, "DE"}, {2, "CT"}, {3, "CS"}, {4, "AC"},  {5, "FN"},
    {6, "DU"}, {7, "SD"}, {8, "WR"}, {9, "MC"}, {10, "FT"}, {11, "PG"},
};
const tyCodecEntry kGridColsPrint[] = {
    {0, "CU"}, {1, "DE"}, {2, "CT"}, {3, "AC"}, {4, "FN"},  {5, "DU"},
    {6, "SD"}, {7, "WR"}, {8, "MC"}, {9, "FT"}, {10, "PG"},
};

const tyCodecEntry kDriveType[] = {
    {0, "Unknown"}, {1, "Invalid"}, {2, "Removable"}, {3, "Fixed"},
    {4, "Remote"},  {5, "CD-ROM"},  {6, "RAM"},
};

std::string trimDots(const std::string& s) {
  const auto b = s.find_first_not_of('.');
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of('.');
  return s.substr(b, e - b + 1);
}

bool isFileNameBadChar(unsigned char c) {
  return c < 32 || c == '"' || std::strchr("*/:<>?\\|", c) != nullptr;
}

}  // namespace

std::string decodeOperMode(int n) { return codecDecode(kOperMode, n); }
int encodeOperMode(const std::string& s) { return codecEncode(kOperMode, s); }

std::string decodeRunMode(int n) { return codecDecode(kRunMode, n, "Linear"); }
int encodeRunMode(const std::string& s) { return codecEncode(kRunModeEncode, s); }

std::string decodeFocusPoint(int n) { return codecDecode(kFocusPoint, n, "NextManual"); }
int encodeFocusPoint(const std::string& s) { return codecEncode(kFocusPoint, s); }

std::string decodeGridClickAction(int n) { return codecDecode(kGridClickAction, n); }
int encodeGridClickAction(const std::string& s) { return codecEncode(kGridClickAction, s); }

std::string decodeMonitorSize(int n) { return codecDecode(kMonitorSize, n, "Std"); }
int encodeMonitorSize(const std::string& s) { return codecEncode(kMonitorSize, s, 2); }
std::string decodeMonitorSizeL(int n) { return Lang("MonitorSize", decodeMonitorSize(n)); }

std::string decodeMTCDispLocn(int n) { return codecDecode(kMTCDispLocn, n, "Meters"); }
int encodeMTCDispLocn(const std::string& s) { return codecEncode(kMTCDispLocn, s); }
std::string decodeMTCDispLocnL(int n) { return Lang("MTCDispLocn", decodeMTCDispLocn(n)); }

std::string decodeTimerDispLocn(int n) { return codecDecode(kTimerDispLocn, n, "Status"); }
int encodeTimerDispLocn(const std::string& s) { return codecEncode(kTimerDispLocn, s); }
std::string decodeTimerDispLocnL(int n) { return Lang("TimerDispLocn", decodeTimerDispLocn(n)); }

std::string decodeVisMode(int n) { return codecDecode(kVisMode, n, "LEVELS"); }
int encodeVisMode(const std::string& s) { return codecEncodeNoCase(kVisMode, s, 16); }
std::string decodeVisModeL(int n) { return Lang("WOP", "VisMode" + decodeVisMode(n)); }

std::string decodePeakMode(int n) { return codecDecode(kPeakMode, n); }
int encodePeakMode(const std::string& s) { return codecEncode(kPeakMode, s, 2); }

std::string decodeVUBarWidth(int n) { return codecDecode(kVUBarWidth, n); }
int encodeVUBarWidth(const std::string& s) { return codecEncode(kVUBarWidth, s); }

std::string decodeCtrlPanelPos(int n) { return codecDecode(kCtrlPanelPos, n); }
int encodeCtrlPanelPos(const std::string& s) { return codecEncode(kCtrlPanelPos, s); }

std::string decodeMainToolbarInfo(int n) { return codecDecode(kMainToolbarInfo, n); }
int encodeMainToolbarInfo(const std::string& s) { return codecEncode(kMainToolbarInfo, s, 2); }

std::string decodeGraphDisplayMode(int n) { return codecDecode(kGraphDisplayMode, n); }
int encodeGraphDisplayMode(const std::string& s) { return codecEncode(kGraphDisplayMode, s, 2); }

int encodeGridColumnCode(int nGridType, const std::string& sCode) {
  if (nGridType == 4) return codecEncode(kGridColsMain, sCode, -1);
  if (nGridType == 3) return codecEncode(kGridColsPrint, sCode, -1);
  return -1;
}

std::string decodeNumChans(int nChans) {
  if (nChans == 1) return "1 (mono)";
  if (nChans == 2) return "2 (stereo)";
  if (nChans >= 3 && nChans <= 16) return std::to_string(nChans) + " (multi)";
  return std::to_string(nChans);
}

std::string decodeNumChansShown(int nChans) {
  const auto word = [](const char* sKey) { return lowerCaseText(Lang("Common", sKey)); };
  if (nChans == 1) return "1 (" + word("mono") + ")";
  if (nChans == 2) return "2 (" + word("stereo") + ")";
  if (nChans >= 3 && nChans <= 16) return std::to_string(nChans) + " (" + word("multiChans") + ")";
  return std::to_string(nChans);
}

std::string decodeDriveType(int nDriveType) {
  return codecDecode(kDriveType, nDriveType, std::to_string(nDriveType));
}

std::string makeValidFileName(const std::string& sText) {
  bool bValid = !sText.empty();
  for (unsigned char c : sText)
    if (isFileNameBadChar(c)) bValid = false;
  if (bValid) return trimBlanks(sText);

  std::string s;
  for (unsigned char c : sText)
    if (!isFileNameBadChar(c)) s += static_cast<char>(c);
  s = trimBlanks(trimDots(trimBlanks(s)));

  static const char* const kReserved[] = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
      "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",
      "LPT8", "LPT9",
  };
  const std::string u = upperCaseText(s);
  for (const char* r : kReserved)
    if (u == r) return "";
  return trimBlanks(s);
}
