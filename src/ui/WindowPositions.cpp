// Window positions: reading a window's place into its remembered record (and
// the preferences), and placing a window from that record on the monitors.
#include "mainwin/PrefsFile.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Carries a window's place both ways between the screen and a tyWindowPos record. getFormPosition
// reads a window into the record, with left, top, width and height divided by the DPI factors, and
// hands the record on to the preferences as text. setFormPosition multiplies them back, tests the
// result against the monitors and either resizes the window to it or falls back to centreForm. A
// left, width or height of -1 in the record means that none is known.
int unscaled(int v, double f) { return (int)std::lround(v / f); }
int scaled(int v, double f) { return (int)std::lround(v * f); }

std::string storedForm(const tyWindowPos& r) {
  const auto s = [](int v) { return std::to_string(v); };
  // Tested first because getFormPosition leaves bSaveSize untouched for a maximised window, so the
  // flag may still be set from an earlier reading. The forms are "Max;0;0", "10;20;800;600" and
  // "10;20".
  if (r.bMaximised) return "Max;" + s(r.nLeft) + ";" + s(r.nTop);
  if (r.bSaveSize) return s(r.nLeft) + ";" + s(r.nTop) + ";" + s(r.nWidth) + ";" + s(r.nHeight);
  if (r.bPosSaved) return s(r.nLeft) + ";" + s(r.nTop);
  return "";
}

// Inside another writer the file stays open and goes back to that writer's
// group, so its later keys do not land among the window positions.
void writeWindowPref(const std::string& sName, const std::string& sValue) {
  // A record without a name is kept for the run only.
  if (sName.empty()) return;
  const tyPrefsWriteState rState = beginPrefsWrite();
  if (!rState.bOpen) return;
  selectPrefsGroup("Windows");
  writePrefTextOrRemove(sName, sValue);
  endPrefsWrite(rState);
}

bool onMonitor(const tyMonitor& m, int x, int y) {
  // The right and bottom edges are exclusive: a monitor at 0 with width 1920 covers x 0 to 1919,
  // and 1920 belongs to a neighbour starting there.
  return x >= m.nLeft && x < m.nLeft + m.nWidth && y >= m.nTop && y < m.nTop + m.nHeight;
}

}  // namespace

int getMonitorNrForXY(int x, int y) {
  for (int n = 1; n <= gnMonitors && n < (int)gaMonitors.size(); ++n)
    if (onMonitor(gaMonitors[n], x, y)) return n;
  return -1;
}

void getFormPosition(int nWindowNo, tyWindowPos& r, bool bSaveSize) {
  if (!guiIsWindow(nWindowNo)) return;
  const int nState = guiGetWindowState(nWindowNo);
  if (nState == GUI_STATE_MINIMIZE) return;
  if (nState == GUI_STATE_MAXIMIZE) {
    r.bMaximised = true;
    // The inner area's screen position: a maximised window's frame lies
    // off-screen, giving small negative values that mean the screen edge.
    const auto edge = [](int v) { return (v >= -120 && v <= -1) ? 0 : v; };
    // A -8 becomes 0, while a -1920 from a monitor further left stays. The result cannot be -1,
    // which setFormPosition would read as no position.
    r.nLeft = edge(unscaled(guiWindowInnerX(nWindowNo), _ScaleDPI_X_));
    r.nTop = edge(unscaled(guiWindowInnerY(nWindowNo), _ScaleDPI_Y_));
    r.bPosSaved = true;
  } else {
    r.bMaximised = false;
    r.nLeft = unscaled(guiWindowX(nWindowNo), _ScaleDPI_X_);
    r.nTop = unscaled(guiWindowY(nWindowNo), _ScaleDPI_Y_);
    r.bPosSaved = !(r.nLeft == r.nCentredLeft && r.nTop == r.nCentredTop);
    r.bSaveSize = bSaveSize;
    r.nWidth = bSaveSize ? unscaled(guiWindowWidth(nWindowNo), _ScaleDPI_X_) : -1;
    r.nHeight = bSaveSize ? unscaled(guiWindowHeight(nWindowNo), _ScaleDPI_Y_) : -1;
  }
  writeWindowPref(r.sWindowName, storedForm(r));
}

void setFormPosition(int nWindowNo, tyWindowPos& r, int nRequiredWidth, bool bWholeDesktop) {
  if (!guiIsWindow(nWindowNo)) return;
  int nDeskLeft = 0, nDeskTop = 0, nDeskWidth = 0, nDeskHeight = 0;
  for (int n = 1; n <= gnMonitors && n < (int)gaMonitors.size(); ++n) {
    nDeskLeft = std::min(nDeskLeft, gaMonitors[n].nLeft);
    nDeskTop = std::min(nDeskTop, gaMonitors[n].nTop);
    nDeskWidth += gaMonitors[n].nWidth;
    nDeskHeight += gaMonitors[n].nHeight;
  }
  int nLeft = guiWindowX(nWindowNo), nTop = guiWindowY(nWindowNo);
  int nWidth = guiWindowWidth(nWindowNo), nHeight = guiWindowHeight(nWindowNo);
  bool bCheck = false, bCentre = false;
  if (r.bMaximised) {
    if (r.bPosSaved && r.nLeft != -1) {
      nLeft = scaled(r.nLeft, _ScaleDPI_X_);
      nTop = scaled(r.nTop, _ScaleDPI_Y_);
      bCheck = true;
    }
  } else if (r.bPosSaved) {
    if (nRequiredWidth != -1) nWidth = nRequiredWidth;
    if (r.nLeft != -1) {
      nLeft = scaled(r.nLeft, _ScaleDPI_X_);
      nTop = scaled(r.nTop, _ScaleDPI_Y_);
      bCheck = true;
    } else {
      bCentre = true;
    }
    if (r.nWidth != -1 && nRequiredWidth == -1) { nWidth = scaled(r.nWidth, _ScaleDPI_X_); bCheck = true; }
    if (r.nHeight != -1) { nHeight = scaled(r.nHeight, _ScaleDPI_Y_); bCheck = true; }
  } else {
    bCentre = true;
  }
  const int nMonitor = getMonitorNrForXY(nLeft, nTop);
  if (bCheck && !bCentre) {
    if (nMonitor > 0 && !bWholeDesktop) {
      const tyMonitor& m = gaMonitors[nMonitor];
      // The top left corner already lies on this monitor, so the right and bottom edges are left
      // to test: left 1800 with width 400 ends at 2200, past 1920, and the window is centred.
      bCentre = nLeft + nWidth > m.nLeft + m.nWidth || nTop + nHeight > m.nTop + m.nHeight;
    } else {
      bCentre = nLeft < nDeskLeft || nLeft > nDeskLeft + nDeskWidth || nTop < nDeskTop ||
                nTop > nDeskTop + nDeskHeight || nLeft + nWidth > nDeskLeft + nDeskWidth ||
                nTop + nHeight > nDeskTop + nDeskHeight;
    }
  }
  // On a single screen the first video window stays where it is.
  if (bCentre && nWindowNo == 51 && gbWindowedVideo) return;
  // centreForm works from the window's present size, so the remembered size and the maximised
  // state are not applied on this path.
  if (bCentre) {
    centreForm(nWindowNo);
    r.nCentredLeft = guiWindowX(nWindowNo);
    r.nCentredTop = guiWindowY(nWindowNo);
    return;
  }
  if (r.bMaximised) {
    // Moved before it is maximised, as a window maximises on the monitor it stands on.
    guiResizeWindow(nWindowNo, nLeft, nTop, guiWindowWidth(nWindowNo), guiWindowHeight(nWindowNo));
    guiSetWindowState(nWindowNo, GUI_STATE_MAXIMIZE);
    return;
  }
  if (nMonitor > 0) {
    const tyMonitor& m = gaMonitors[nMonitor];
    // Takes effect for bWholeDesktop alone, as otherwise the test above has centred a window
    // larger than its monitor. With a 1920 monitor at 0 in a 3840 desktop, left 100 and width 2500
    // become 0 and 1920.
    if (nWidth > m.nWidth) { nLeft = m.nLeft; nWidth = m.nWidth; }
    if (nHeight > m.nHeight) { nTop = m.nTop; nHeight = m.nHeight; }
  }
  guiResizeWindow(nWindowNo, nLeft, nTop, nWidth, nHeight);
}
