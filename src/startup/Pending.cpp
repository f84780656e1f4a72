#include "startup/Pending.h"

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
