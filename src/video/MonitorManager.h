#pragma once
// The row of monitor thumbnails on the operator's screen (or, on a single
// screen, the row of small output windows), its pin point, the closing of
// video windows nobody needs, and the watch on connected screens.
#include <cstdint>
#include <vector>

#include "startup/Monitors.h"

void setDisplayMonitorWindows();
void positionVideoMonitorsOrWindows(int bMonitors);
void setMonitorPin();
// The thumbnail size of the operational mode changed (the options' Apply):
// thumbnails switched on or off (the size None), and on one screen the
// output windows of the thumbnails' height, are made, closed or resized with
// a rebuild of the outputs; another size places the row again, with the
// TVideoGrabber thumbnail displays; ready xVideo videos are primed again.
void applyMonitorSizeChange();
// A row the user has not moved stands at the main window's top-right corner
// as the window is now; called after each layout of the main window.
void followMainWindowWithMonitorRow();
void freeUnwantedVideoWindows();
void checkMonitorInfo();
// The same check against the desktops as listed.
void checkMonitorInfo(const std::vector<tyDesktop>& aDesktops);
// The split-screen table, the output screens and an open options window
// brought to the monitors found.
void updateForMonitorsFound();
void setupForAvailableMonitors();
// The height of a monitor thumbnail for the monitor-size option.
int monitorHeightForSize(int nMonitorSize);
// The monitor windows are shown (kept equal to grMMedia.bDisplayMonitorWindows).
extern bool gbMonitorWindows;
// The user has dragged the row (or the output windows) in this run.
extern bool gbMonitorRowMoved;
// The screens-changed warning was shown in this run, and when: it is shown
// again only once 10 s have passed.
extern bool gbScreensWarningShown;
extern int64_t gqScreensWarningTime;
