#include "startup/Pending.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// Seam: the production level globals under the 0 dB range.
std::string gsDfltDBLevel = "-3.0";
void setProdGlobals(bool) { gsDfltDBLevel = "-3.0"; }

// Seam: dB texts to levels and back, enough for the default records.
float dbStringToLevel(const std::string& sDB)
{
    if (sDB.empty()) return 1.0f;
    if (sDB == "-INF" || sDB == "-75.0") return 0.0f;
    float level = static_cast<float>(std::pow(10.0, std::atof(sDB.c_str()) / 20.0));
    return level < 0.000179f ? 0.0f : level;
}

// Seam: the fader law is not there yet; only a trim of 0 dB has a known factor.
float dbTrimStringToFactor(const std::string&) { return 1.0f; }

std::string levelToDBString(float fLevel, bool, bool)
{
    if (fLevel < 0.000179f) return "-INF";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(200.0 * std::log10(fLevel)) / 10.0);
    return buf;
}

namespace {

struct tySeamCode {
    int nCode;
    const char* sKeyword;
};

int seamEncode(const std::string& s, std::initializer_list<tySeamCode> table)
{
    for (const auto& e : table)
        if (s == e.sKeyword) return e.nCode;
    return 0;
}

}  // namespace

// Seams: the keyword tables of the setting codecs, until the codecs arrive.
int encodeFaderAssignments(const std::string& s) { return seamEncode(s, {{1, "IN_1_8"}, {0, "OUT_1_7_M"}}); }
int encodeOperMode(const std::string& s) { return seamEncode(s, {{0, "Design"}, {1, "Performance"}}); }
int encodeCtrlPanelPos(const std::string& s) { return seamEncode(s, {{0, "Top"}, {1, "Bottom"}, {2, "None"}}); }
int encodeMainToolbarInfo(const std::string& s) { return seamEncode(s, {{0, "None"}, {1, "Min"}, {2, "All"}}); }
int encodeVisMode(const std::string& s)
{
    return seamEncode(s, {{0, "NONE"}, {3, "FFTGRAPH"}, {5, "FFTBARS"}, {8, "WAVE"}, {16, "LEVELS"}});
}
int encodePeakMode(const std::string& s) { return seamEncode(s, {{0, "None"}, {1, "Auto"}, {2, "Hold"}}); }
int encodeVUBarWidth(const std::string& s) { return seamEncode(s, {{0, "Narrow"}, {1, "Medium"}, {2, "Wide"}}); }
int encodeMonitorSize(const std::string& s)
{
    return seamEncode(s, {{0, "None"}, {1, "Small"}, {2, "Std"}, {3, "Large"}});
}
int encodeMTCDispLocn(const std::string& s) { return seamEncode(s, {{0, "Meters"}, {1, "Window"}}); }
int encodeTimerDispLocn(const std::string& s) { return seamEncode(s, {{0, "Status"}, {1, "Window"}}); }
int encodeGraphDisplayMode(const std::string& s)
{
    return seamEncode(s, {{0, "Adj"}, {1, "AdjN"}, {2, "File"}, {3, "FileN"}});
}
int encodeVideoLibrary(const std::string& s)
{
    return seamEncode(s, {{1, "Image"}, {2, "xVideo"}, {3, "DirectShow"}, {4, "TVG"}});
}
int encodeVideoRenderer(const std::string& s, int)
{
    return seamEncode(s, {{0, "tvc_vr_AutoSelect"}, {1, "tvc_vr_EVR"}, {2, "tvc_vr_VMR9"},
                          {3, "tvc_vr_VMR7"}, {4, "tvc_vr_Standard"}, {5, "tvc_vr_Overlay"},
                          {6, "VMR-7 Windowed"}, {7, "VMR-7 Windowless"}, {8, "VMR-9 Windowed"},
                          {9, "VMR-9 Windowless"}, {10, "XV_Default"}, {11, "XV_VMR-7 Windowed"},
                          {12, "XV_VMR-7 Windowless"}, {13, "XV_VMR-9 Windowed"},
                          {14, "XV_VMR-9 Windowless"}, {15, "XV_EVR"}});
}
int encodeNetworkProtocol(const std::string& s) { return s == "UDP" ? 1 : 0; }

bool isValidInteger(const std::string& s)
{
    std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Seams: the video kit, the trace listing of split screens and the main
// window's shortcut conversions are not built yet.
void setVideoRendererFlag(int) {}
void listSplitScreenArray(const std::string&) {}
int textToShortcut(const std::string&) { return 0; }
int shortcutToVKey(int) { return 0; }
void populateFavFileShortcuts() {}
