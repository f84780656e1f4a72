#include "startup/Pending.h"

// Seams: the video kit, the trace listing of split screens and the main
// window's shortcut conversions are not built yet.
void setVideoRendererFlag(int) {}
void listSplitScreenArray(const std::string&) {}
int textToShortcut(const std::string&) { return 0; }
int shortcutToVKey(int) { return 0; }
void populateFavFileShortcuts() {}

// Seams: these subsystems are not built yet; their start-up steps keep their
// places in the order and do nothing.
void samInit() {}
void casInit() {}
void initColorHandler(const std::string&) {}
void clearArrayCueForMTC() {}
void initMidiControl() {}
void initRS232Control() {}
void initNetworkControl() {}
void initDMXControl() {}
void loadArrayMidiDevs() {}
void populateScreenArray() {}
void loadArrayDMXDevs() {}
void queueStartUpRequest(int) {}
void setVidPicTargets() {}
void openNextCues() {}
void setMenuRFL() {}
void setMenuFavFiles() {}
std::string getMidiInfo() { return ""; }
std::string getRS232Info() { return ""; }
std::string getDMXInfo() { return ""; }
std::string getNetworkInfo() { return ""; }
void WMN_setStatusField(const std::string&, int, int) {}
void applyThreadExecutionState() {}
std::string gsAudioPluginExts;

std::string hotkeyIndexToText(int nIndex)
{
    if (nIndex >= 0 && nIndex <= 35) return std::string(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890"[nIndex]);
    if (nIndex >= 36 && nIndex <= 47) return "F" + std::to_string(nIndex - 35);
    return "";
}

int samAddRequest(const std::string&, int, int, float, int, const std::string&, int64_t) { return 0; }
