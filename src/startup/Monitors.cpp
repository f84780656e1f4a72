/*
 * Turns the window system's screens into the numbered monitor table and matches the stored
 * split-screen entries to it. populateMonitorInfo passes the screens to setMonitorsFromDesktops,
 * which rebuilds gaMonitors from nothing. updateSplitScreenArray reads that table and changes
 * grVideoDriver, so it has to run after the monitors are known and the stored entries have been
 * read.
 */
#include "startup/Monitors.h"

#include "platform/gui/Gui.h"

#include <algorithm>
#include <string>

#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/WindowEventHandler.h"
#include "startup/Prefs.h"

std::vector<tyMonitor> gaMonitors(1);
int gnMonitors = 0;
int gnRealMonitors = 0;
int gnXAdjForAbsScreenPos = 0;
int gnYAdjForAbsScreenPos = 0;

// The desktops are the window system's screens, in its order.
std::vector<tyDesktop> listDesktops() {
    std::vector<tyDesktop> desktops;
    if (!guiStarted()) return desktops;
    for (int i = 0; i < guiScreenCount(); ++i) {
        const tyGuiRect r = guiScreenRect(i);
        desktops.push_back({r.x, r.y, r.w, r.h});
    }
    return desktops;
}

namespace {
bool hasSize(const tyDesktop& d) { return d.nWidth > 0 && d.nHeight > 0; }
}  // namespace

// The limit is applied before the size test, as in setMonitorsFromDesktops, and the two must stay
// in step. Of 11 desktops whose second has no size, the first 9 are looked at and the result is 8.
int monitorCountOf(const std::vector<tyDesktop>& aDesktops)
{
    const int nCount = std::min(static_cast<int>(aDesktops.size()), JIX_MAX_MONITORS);
    return static_cast<int>(std::count_if(aDesktops.begin(), aDesktops.begin() + nCount, hasSize));
}

void setMonitorsFromDesktops(const std::vector<tyDesktop>& aDesktops)
{
    const int nCount = std::min(static_cast<int>(aDesktops.size()), JIX_MAX_MONITORS);
    // Desktops without a size are counted here but not in gnMonitors, so this can be the larger
    // number.
    gnRealMonitors = nCount;
    gaMonitors.assign(1, tyMonitor{});
    for (int i = 0; i < nCount; ++i) {
        const tyDesktop& d = aDesktops[i];
        if (!hasSize(d)) continue;
        tyMonitor m;
        // Entry 0 is already there, so the size before the push is the new entry's own index. A
        // skipped desktop leaves no gap: of three with the second sizeless, the others become 1
        // and 2.
        m.nDisplayNo = static_cast<int>(gaMonitors.size());
        m.nLeft = d.nLeft;
        m.nTop = d.nTop;
        m.nWidth = d.nWidth;
        m.nHeight = d.nHeight;
        gaMonitors.push_back(m);
    }
    gnMonitors = static_cast<int>(gaMonitors.size()) - 1;
    gnXAdjForAbsScreenPos = 0;
    gnYAdjForAbsScreenPos = 0;
}

void populateMonitorInfo()
{
    listSplitScreenArray("populateMonitorInfo");
    setMonitorsFromDesktops(listDesktops());
    listSplitScreenArray("populateMonitorInfo");
}

void updateSplitScreenArray()
{
    tyVideoDriver& v = grVideoDriver;
    listSplitScreenArray("updateSplitScreenArray");
    // nMaxSplitScreenInfo is the highest index in use, not a count, and -1 for an empty table.
    // Entries whose monitor is absent keep the -1 set here.
    for (int i = 0; i <= v.nMaxSplitScreenInfo; ++i) v.aSplitScreenInfo[i].nCurrentMonitorIndex = -1;
    for (int m = 1; m <= gnMonitors; ++m) {
        const tyMonitor& mon = gaMonitors[m];
        const std::string sSize = std::to_string(mon.nWidth) + "x" + std::to_string(mon.nHeight);
        bool bFound = false;
        for (int i = 0; i <= v.nMaxSplitScreenInfo; ++i) {
            tySplitScreenInfo& e = v.aSplitScreenInfo[i];
            // Both number and size must match, so a monitor whose resolution changed gets a new
            // entry while the old one stays for its return.
            if (e.nDisplayNo == mon.nDisplayNo && e.sRealScreenSize == sSize) {
                e.nCurrentMonitorIndex = m;
                bFound = true;
                break;
            }
        }
        // When the table is full, a monitor without an entry stays without one.
        if (bFound || v.nMaxSplitScreenInfo >= JIX_MAX_SPLIT_SCREEN_INFO) continue;
        tySplitScreenInfo& e = v.aSplitScreenInfo[++v.nMaxSplitScreenInfo];
        e = tySplitScreenInfo{};  // nothing of an entry that held this slot before, its key least of all
        e.nDisplayNo = mon.nDisplayNo;
        e.sRealScreenSize = sSize;
        e.nRealScreenWidth = mon.nWidth;
        e.nRealScreenHeight = mon.nHeight;
        e.nSplitScreenCount = 1;
        e.nCurrentMonitorIndex = m;
    }
    v.nSplitScreenMonitors = gnMonitors;
    // Above 0 means at least two entries. Sorting moves them, so an index into this table taken
    // earlier no longer holds.
    if (v.nMaxSplitScreenInfo > 0) {
        std::sort(v.aSplitScreenInfo.begin(), v.aSplitScreenInfo.begin() + v.nMaxSplitScreenInfo + 1,
                  [](const tySplitScreenInfo& a, const tySplitScreenInfo& b) { return a.nDisplayNo < b.nDisplayNo; });
    }
    listSplitScreenArray("updateSplitScreenArray");
}
