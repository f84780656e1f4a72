#include "startup/Pending.h"

int encodeNetworkProtocol(const std::string& s) { return s == "UDP" ? 1 : 0; }

// Seams: the video kit, the trace listing of split screens and the main
// window's shortcut conversions are not built yet.
void setVideoRendererFlag(int) {}
void listSplitScreenArray(const std::string&) {}
int textToShortcut(const std::string&) { return 0; }
int shortcutToVKey(int) { return 0; }
void populateFavFileShortcuts() {}
