#pragma once
// The monitors of this computer, and the split-screen table brought into
// line with them.
#include <vector>

struct tyMonitor {
    int nDisplayNo = 0;  // the entry's own number, 1..gnMonitors
    int nLeft = 0;
    int nTop = 0;
    int nWidth = 0;
    int nHeight = 0;
};

// A desktop as the window layer reports it.
struct tyDesktop {
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
};

constexpr int JIX_MAX_MONITORS = 9;

extern std::vector<tyMonitor> gaMonitors;  // 1..gnMonitors, entry 0 unused
extern int gnMonitors;
extern int gnRealMonitors;
// Added by the video windows to absolute screen positions; nothing sets them.
extern int gnXAdjForAbsScreenPos;
extern int gnYAdjForAbsScreenPos;

void populateMonitorInfo();
// The work of populateMonitorInfo for a given list of desktops.
void setMonitorsFromDesktops(const std::vector<tyDesktop>& aDesktops);
// How many monitors setMonitorsFromDesktops makes of the desktops: the first
// JIX_MAX_MONITORS, less those without a size.
int monitorCountOf(const std::vector<tyDesktop>& aDesktops);
void updateSplitScreenArray();

// The desktops of the display: the window system's screens, in its order;
// none before the window layer has started.
std::vector<tyDesktop> listDesktops();
