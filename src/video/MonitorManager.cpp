// The row of monitor thumbnails (or, in windowed mode, of the output windows)
// right-aligned at the pin point, the saved pin, the clean-up of video
// windows no sub-cue names, and the watch on the number of screens.
#include "video/MonitorManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "dialogs/fmOptions.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/PreOpen.h"
#include "playback/SamQueue.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "platform/video/JixVideo.h"
#include "platform/video/JixTVideoGrabber.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "windows/MainWindowBuilder.h"
#include "ui/InterfaceUtils.h"

bool gbMonitorWindows = false;
bool gbMonitorRowMoved = false;
bool gbScreensWarningShown = false;
int64_t gqScreensWarningTime = 0;

namespace {

constexpr int kVideoLibXVideo = 2;
constexpr int kVideoLibTVG = 4;

// The pin point of the row: the stored "TR;x;y", else the top-right corner
// of the main window's client area below its top bar.
bool parsePin(const std::string& sPin, int& x, int& y) {
  std::vector<std::string> f;
  size_t p = 0;
  while (true) {
    const size_t q = sPin.find(';', p);
    f.push_back(sPin.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  if (f.size() < 3 || f[0] != "TR") return false;
  // A number too large for a pixel position is as malformed as a word.
  auto whole = [](const std::string& s, int& n) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (size_t k = i; k < s.size(); k++)
      if (s[k] < '0' || s[k] > '9') return false;
    const size_t b = s[0] == '+' ? 1 : 0;  // from_chars takes no plus sign
    const auto r = std::from_chars(s.data() + b, s.data() + s.size(), n);
    return r.ec == std::errc{};
  };
  return whole(f[1], x) && whole(f[2], y);
}

void defaultPin(int& x, int& y) {
  const int e = guiEdgeWidth();
  x = guiIsWindow(WMN) ? guiWindowInnerX(WMN) + guiWindowWidth(WMN) - 2 * e : 0;
  y = e;
  if (isGadget(gWMN.splMain1)) y += guiWindowInnerY(guiGadgetWindow(gWMN.splMain1)) + guiGadgetY(gWMN.splMain1);
  else if (guiIsWindow(WMN)) y += guiWindowInnerY(WMN);
}

void clampPinToDesktops(int& x, int& y) {
  const std::vector<tyDesktop> aDesk = listDesktops();
  if (aDesk.empty()) return;
  int R = INT_MIN, U = INT_MAX;
  for (const tyDesktop& d : aDesk) {
    R = std::max(R, d.nLeft + d.nWidth - 1);
    U = std::min(U, d.nTop);
  }
  if (x > R) x = R;
  if (y < U) y = U;
}

int firstDragBarHeight(int bMonitors) {
  if (bMonitors) {
    for (const tyMonitorWindow& m : aMonitor)
      if (isGadget(m.cvsDragBar)) return guiGadgetHeight(m.cvsDragBar);
  } else {
    for (const tyVideoWindow& v : aVideo)
      if (isGadget(v.cvsDragBar)) return guiGadgetHeight(v.cvsDragBar);
  }
  return 0;
}

void resizeIfDiffers(int nGadget, int w, int h) {
  if (isGadget(nGadget) && (guiGadgetWidth(nGadget) != w || guiGadgetHeight(nGadget) != h))
    guiResizeGadget(nGadget, GUI_KEEP, GUI_KEEP, w, h);
}

}  // namespace

int monitorHeightForSize(int nMonitorSize) {
  switch (nMonitorSize) {
    case 1: return 80;
    case 3: return 240;
    default: return 160;
  }
}

void setDisplayMonitorWindows() {
  const int nLib = grVideoDriver.nVideoPlaybackLibrary;
  const int nSize = gaOperModeOptions[static_cast<size_t>(gnOperMode == 1 ? 1 : 0)].nMonitorSize;
  grMMedia.bDisplayMonitorWindows =
      (!gbWindowedVideo && nSize != 0 && (nLib == kVideoLibXVideo || nLib == kVideoLibTVG)) ? 1 : 0;
  gbMonitorWindows = grMMedia.bDisplayMonitorWindows != 0;
}

void positionVideoMonitorsOrWindows(int bMonitors) {
  if (bMonitors && !grMMedia.bDisplayMonitorWindows) return;
  if (!bMonitors && !gbWindowedVideo) return;
  int px = 0, py = 0;
  if (!parsePin(gsMonitorPin, px, py)) defaultPin(px, py);
  clampPinToDesktops(px, py);
  const int N = std::max(1, grMMedia.nMaxOutputScreen - 1);
  const int M = monitorHeightForSize(gaOperModeOptions[static_cast<size_t>(gnOperMode == 1 ? 1 : 0)].nMonitorSize);
  const int D = firstDragBarHeight(bMonitors);
  std::vector<int> aWidth(static_cast<size_t>(N), 0);
  int T = 0;
  for (int i = 0; i < N; i++) {
    const int w = WVN_FIRST + i;
    if (!guiIsWindow(w)) continue;
    int sw = 0, sh = 0;
    if (bMonitors) {
      sw = guiWindowWidth(w);
      sh = guiWindowHeight(w) - D;
    } else if (gaScreens.size() > 1) {
      sw = gaScreens[1].nWidth;
      sh = gaScreens[1].nHeight;
    }
    if (sh > 0) {
      aWidth[static_cast<size_t>(i)] = M * sw / sh;
      T += aWidth[static_cast<size_t>(i)];
    }
  }
  int x = px - T;
  bool bThumbnailResized = false;
  for (int i = 0; i < N; i++) {
    const int v = (bMonitors ? WMO_FIRST : WVN_FIRST) + i;
    const int wi = aWidth[static_cast<size_t>(i)];
    if (guiIsWindow(v)) {
      guiResizeWindow(v, x, py, wi, M + D);
      int nContainer = 0, nCanvas = 0, nBar = 0;
      std::vector<tyCanvasEntry>* pCanvases = nullptr;
      if (bMonitors && i < static_cast<int>(aMonitor.size())) {
        tyMonitorWindow& m = aMonitor[static_cast<size_t>(i)];
        nContainer = m.cntMonitor, nCanvas = mainCanvasOf(m.cvsCanvas), nBar = m.cvsDragBar, pCanvases = &m.cvsCanvas;
      } else if (!bMonitors && i < static_cast<int>(aVideo.size())) {
        tyVideoWindow& vw = aVideo[static_cast<size_t>(i)];
        nContainer = vw.cntMainPicture, nCanvas = mainCanvasOf(vw.cvsCanvas), nBar = vw.cvsDragBar,
        pCanvases = &vw.cvsCanvas;
      }
      resizeIfDiffers(nContainer, wi, M);
      if (isGadget(nCanvas) && (guiGadgetWidth(nCanvas) != wi || guiGadgetHeight(nCanvas) != M)) {
        resizeMainCanvas(*pCanvases, wi, M);
        if (guiStartDrawingCanvas(nCanvas)) {
          guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
          guiStopDrawing();
        }
      }
      if (isGadget(nBar)) {
        guiResizeGadget(nBar, GUI_KEEP, GUI_KEEP, wi, GUI_KEEP);
        drawDragBarLabel(nBar, i + 2);
      }
      const int t = i + 2;
      if (t <= JIX_LAST_VIDPIC_TARGET) {
        tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
        if (grMMedia.bDisplayMonitorWindows) {
          if (r.nMonitorWidth != wi || r.nMonitorHeight != M) bThumbnailResized = true;
          r.nMonitorWindowNo = WMO_FIRST + i, r.nMonitorWidth = wi, r.nMonitorHeight = M;
        } else {
          r.nMonitorWindowNo = r.nMonitorWidth = r.nMonitorHeight = 0;
        }
        if (isGadget(r.nVideoCanvasNo)) {
          r.nCanvasWidth = guiGadgetWidth(r.nVideoCanvasNo);
          r.nCanvasHeight = guiGadgetHeight(r.nVideoCanvasNo);
        }
      }
    }
    x += wi;
  }
  // A video narrower or shorter than its screen has a thumbnail canvas of
  // its own, cut to the thumbnail's old size: the items take canvases of the
  // new size (before the first rebuild of the outputs no item has one).
  if (bMonitors && bThumbnailResized && gnLastVidPicTarget >= 2) {
    assignCanvases(-1, -1);
    moveThumbnailsOfPlayingVideos();
  }
  if (T > 0) {
    grMMedia.bMonitorsPlaced = 1;
    setMonitorPin();
  }
}

namespace {

// The thumbnails switched off: no player draws on them any more (a playing
// video keeps its thumbnail binding, empty, for a later priming), and the
// windows and the targets' thumbnail fields go.
void closeMonitorWindows() {
  for (int a = 1; a <= gnLastAud; a++) {
    tyAud& r = aAud[a];
    const int ch = r.nPlayingVideoId != 0 ? r.nPlayingVideoId.load() : r.nMainVideoId;
    if (r.bExists && r.nVideoPlaybackLibrary == JIX_VPL_XVIDEO && r.nMonitorWindowId > 0 && ch > 0)
      xVideo_ChannelSetWindow(static_cast<DWORD>(ch), static_cast<DWORD>(r.nMonitorWindowId), 0);
  }
  for (int i = 0; i <= grTVG.nLastTVGIndex && i < static_cast<int>(gaTVG.size()); i++) {
    const int t = gaTVG[static_cast<size_t>(i)].nVidPicTarget;
    if (t >= 2 && t <= JIX_LAST_VIDPIC_TARGET) {
      setTVGDualDisplay(i, 0);
      gaTVG[static_cast<size_t>(i)].nMonitorWindowNo = 0;
    }
  }
  for (int t = 2; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    if (guiIsWindow(WMO_FIRST + t - 2)) WMO_Form_Unload(WMO_FIRST + t - 2);
    tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
    r.nMonitorWindowNo = r.nMonitorWidth = r.nMonitorHeight = r.nMonitorCanvasNo = 0;
    r.bMonitorInUse = 0;
  }
}

// TVideoGrabber's screen displays lie over the thumbnails as they are now: a
// video under way when they are switched on gets its second display there,
// on a thumbnail shown (a play shows it only as it starts).
void placeTVGScreenDisplays() {
  for (int i = 0; i <= grTVG.nLastTVGIndex && i < static_cast<int>(gaTVG.size()); i++) {
    const tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
    if (s.nVidPicTarget < 2 || s.nVidPicTarget > JIX_LAST_VIDPIC_TARGET) continue;
    setTVGDisplayLocation(i);
    constexpr int kPaused = 2, kPlaying = 3;  // the kit's player states
    const int nState = _GetPlayerState(tvgHandle(i));
    if (s.bDualDisplay && (nState == kPaused || nState == kPlaying) && guiIsWindow(s.nMonitorWindowNo) &&
        guiWindowHidden(s.nMonitorWindowNo))
      guiHideWindow(s.nMonitorWindowNo, false);
  }
}

}  // namespace

void applyMonitorSizeChange() {
  const bool bWereShown = grMMedia.bDisplayMonitorWindows != 0;
  setDisplayMonitorWindows();
  // On one screen the output windows are of the thumbnails' height: their
  // targets, canvases and pictures are laid out again.
  if (gbWindowedVideo || (grMMedia.bDisplayMonitorWindows != 0) != bWereShown) {
    if (bWereShown && !grMMedia.bDisplayMonitorWindows) closeMonitorWindows();
    setVidPicTargets();
  } else {
    positionVideoMonitorsOrWindows(1);
  }
  if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) placeTVGScreenDisplays();
  if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_XVIDEO) reprimeReadyVideos();
}

void setMonitorPin() {
  // Only a place the user chose is kept: the default place is worked out
  // from the main window each time, as the window is then.
  int nPinX = 0, nPinY = 0;
  if (!gbMonitorRowMoved && !parsePin(gsMonitorPin, nPinX, nPinY)) return;
  int nFirst = 0, nLast = 0;
  if (gbWindowedVideo) {
    nFirst = WVN_FIRST, nLast = WVN_LAST;
  } else if (grMMedia.bDisplayMonitorWindows && grMMedia.bMonitorsPlaced) {
    nFirst = WMO_FIRST, nLast = WMO_LAST;
  } else {
    return;
  }
  int w = nLast;
  while (w >= nFirst && !guiIsWindow(w)) w--;
  if (w < nFirst) return;
  const std::string sPin = "TR;" + std::to_string(guiWindowX(w) + guiWindowWidth(w)) + ";" +
                           std::to_string(guiWindowY(w));
  if (sPin == gsMonitorPin) return;
  const tyPrefsWriteState rState = beginPrefsWrite();
  if (rState.bOpen) {
    selectPrefsGroup("Windows");
    writePrefText("MonitorPin", sPin);
  }
  endPrefsWrite(rState);
  gsMonitorPin = sPin;
}

// The row may first be placed while the main window is still being shaped
// (before the window manager has maximised it): from a corner that is no
// longer there it would hang over the middle of the cue list.
void followMainWindowWithMonitorRow() {
  int x = 0, y = 0;
  if (gbMonitorRowMoved || parsePin(gsMonitorPin, x, y)) return;
  if (!gbWindowedVideo) {
    if (grMMedia.bMonitorsPlaced) positionVideoMonitorsOrWindows(1);
    return;
  }
  positionVideoMonitorsOrWindows(0);
  // The output windows are the screens' areas: their targets move with them.
  for (int t = 2; t <= grMMedia.nMaxOutputScreen && t <= JIX_LAST_VIDPIC_TARGET; t++) {
    const int w = 49 + t;
    if (!guiIsWindow(w)) continue;
    tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
    r.nScreenLeft = guiWindowX(w);
    r.nScreenTop = guiWindowY(w);
  }
}

void freeUnwantedVideoWindows() {
  for (int t = 2; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    const int w = 49 + t;
    if (!guiIsWindow(w)) continue;
    bool bNamed = false;
    for (int j = 1; j <= gnLastSub && !bNamed; j++) {
      const tySub& s = aSub[j];
      if (!s.bExists) continue;
      bNamed = (s.bSubTypeA && s.nOutputScreen == t) || (s.bSubTypeE && s.nMemoScreen == t);
    }
    if (!bNamed) WVN_Form_Unload(w);
  }
}

void checkMonitorInfo() {
  if (grMMedia.nMaxOutputScreen <= 1) return;
  checkMonitorInfo(listDesktops());
}

void checkMonitorInfo(const std::vector<tyDesktop>& aDesktops) {
  if (grMMedia.nMaxOutputScreen <= 1) return;
  // Counted as the monitors were: a desktop without a size is none, and
  // counted here it would be a change seen at every look.
  if (monitorCountOf(aDesktops) == gnMonitors) return;
  const int64_t qNow = sysMilliseconds();
  // The change is seen again at every look until the rebuild has run: a
  // repeat must not postpone the pending rebuild.
  if (samAddRequest("checkMonitorInfo", JIX_SAM_SETUP_AVAILABLE_MONITORS, 0, 0.0f, 0, "", qNow + 750, 0, -1,
                    false) == 1) {
    if (!gbScreensWarningShown || qNow - gqScreensWarningTime > 10000) {
      WMN_displayWarningMsg(Lang("Errors", "ScreensChanged"));
      gbScreensWarningShown = true;
      gqScreensWarningTime = qNow;
    }
  }
}

void updateForMonitorsFound() {
  updateSplitScreenArray();
  populateScreenArray();
  WOP_screensChanged();
}

void setupForAvailableMonitors() {
  populateMonitorInfo();
  updateForMonitorsFound();
  setVidPicTargets();
  // The pictures opened ahead were fitted to the screens as they were.
  openNextCues(1, -1, -2, 0, 1, -1, 1);
}
