// The output screens that video and image cues play on, and keeping windows
// off the screens that show video.
#include "mainwin/WindowEventHandler.h"

#include "mainwin/MainWindowLayout.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"

std::vector<tyScreen> gaScreens(7);
int gnScreenCount = 0;

namespace {

constexpr int kFirstVideoWindow = 51;
// The table always keeps at least this many slots free beyond the count.
constexpr int kSpareScreens = 6;

struct tyRect {
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
};

tyRect windowRect(int nWindowNo) {
  return {guiWindowX(nWindowNo), guiWindowY(nWindowNo), guiWindowWidth(nWindowNo), guiWindowHeight(nWindowNo)};
}

// Edges included on both sides, so a centre on the shared edge of two
// monitors counts for both.
bool centreOnMonitor(int x, int y, const tyMonitor& m) {
  return x >= m.nLeft && x <= m.nLeft + m.nWidth && y >= m.nTop && y <= m.nTop + m.nHeight;
}

std::vector<tyRect> openVideoWindows() {
  std::vector<tyRect> aRects;
  for (int w = kFirstVideoWindow; w <= gnLastVideoWindow; ++w)
    if (guiIsWindow(w)) aRects.push_back(windowRect(w));
  return aRects;
}

void addScreen(int& n, const tyScreen& rScreen) {
  ++n;
  if (static_cast<int>(gaScreens.size()) < n + 1 + kSpareScreens) gaScreens.resize(n + 1 + kSpareScreens);
  gaScreens[n] = rScreen;
}

}  // namespace

void populateScreenArray() {
  const tyVideoDriver& v = grVideoDriver;
  int n = 0;
  for (int d = 1; d <= gnMonitors; ++d) {
    for (int i = 0; i <= v.nMaxSplitScreenInfo && i <= JIX_MAX_SPLIT_SCREEN_INFO; ++i) {
      const tySplitScreenInfo& e = v.aSplitScreenInfo[i];
      const int m = e.nCurrentMonitorIndex;
      // A display that is not present now has no monitor and adds no screens.
      if (e.nDisplayNo != d || m < 1 || m > gnMonitors || m >= static_cast<int>(gaMonitors.size())) continue;
      const tyMonitor& rMon = gaMonitors[m];
      const int k = e.nSplitScreenCount < 1 ? 1 : e.nSplitScreenCount;
      for (int s = 0; s < k; ++s)
        addScreen(n, {d, s + 1, rMon.nLeft + (s * rMon.nWidth) / k, rMon.nTop, rMon.nWidth / k, rMon.nHeight});
    }
  }
  gnScreenCount = n;
}

int findFirstNonVideoMonitor() {
  const std::vector<tyRect> aVideo = openVideoWindows();
  for (int m = 1; m <= gnMonitors && m < static_cast<int>(gaMonitors.size()); ++m) {
    bool bHoldsVideo = false;
    for (const tyRect& r : aVideo)
      if (centreOnMonitor(r.nLeft + r.nWidth / 2, r.nTop + r.nHeight / 2, gaMonitors[m])) bHoldsVideo = true;
    if (!bHoldsVideo) return m;
  }
  return -1;
}

void ensureWindowNotBehindVideoScreen(int nWindowNo) {
  if (!guiIsWindow(nWindowNo)) return;
  const tyRect rWin = windowRect(nWindowNo);
  const int x = rWin.nLeft + rWin.nWidth / 2, y = rWin.nTop + rWin.nHeight / 2;
  bool bBehind = false;
  for (const tyRect& r : openVideoWindows())
    if (x >= r.nLeft && x <= r.nLeft + r.nWidth - 1 && y >= r.nTop && y <= r.nTop + r.nHeight - 1) bBehind = true;
  if (!bBehind) return;
  const int m = findFirstNonVideoMonitor();
  if (m <= 0) return;  // every monitor shows video: the window stays where it is
  const tyMonitor& rMon = gaMonitors[m];
  const bool bWider = rWin.nWidth > rMon.nWidth, bTaller = rWin.nHeight > rMon.nHeight;
  const int nLeft = bWider ? rMon.nLeft : rMon.nLeft + (rMon.nWidth - rWin.nWidth) / 2;
  const int nTop = bTaller ? rMon.nTop : rMon.nTop + (rMon.nHeight - rWin.nHeight) / 2;
  guiResizeWindow(nWindowNo, nLeft, nTop, bWider ? rMon.nWidth : rWin.nWidth, bTaller ? rMon.nHeight : rWin.nHeight);
  WMN_Form_Resize();
}

void drawWindowBorders(int nColor) {
  const int w = guiOutputWidth(), h = guiOutputHeight();
  for (int d = 5; d <= 15; d += 5) guiLine(w - d, h, w, h - d, nColor);
}
