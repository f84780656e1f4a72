// Where a TVideoGrabber control's displays lie: display 0 over the screen's
// video canvas (or the editor's preview), display 1 over the monitor
// thumbnail (or the preview's output screen), kept in place when those
// windows move; an item's size and position as zoom.
//
// Desktop positions are a gadget's window inner position plus its offset
// and the start-up corrections. The kit draws a display into the canvas it
// lies over, so each placement also names that canvas and its own desktop
// origin: the offset between the two is what places the picture.
#include "video/TVG.h"

#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixTVideoGrabber.h"
#include "startup/Monitors.h"
#include "video/MonitorManager.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

int gnPreviewOutputScreen = 0;

namespace {

struct tyArea {
  int nGadget = 0;   // the canvas under the display (0: none)
  int x = 0, y = 0, w = 0, h = 0;
};

tyArea gadgetArea(int g) {
  tyArea r;
  if (g <= 0 || !guiIsGadget(g)) return r;
  const int w = guiGadgetWindow(g);
  r.nGadget = g;
  r.x = (w >= 0 ? guiWindowInnerX(w) : 0) + guiGadgetX(g) + gnXAdjForAbsScreenPos;
  r.y = (w >= 0 ? guiWindowInnerY(w) : 0) + guiGadgetY(g) + gnYAdjForAbsScreenPos;
  r.w = guiGadgetWidth(g);
  r.h = guiGadgetHeight(g);
  return r;
}

// The picture's place in an area: the item's rectangle, or all of it.
tyArea pictureIn(const tyArea& area, int a) {
  if (!validAud(a)) return area;
  calcDisplayPosAndSize3(a, aAud[a].nSourceWidth, aAud[a].nSourceHeight, area.w, area.h);
  tyArea r = area;
  r.x += grDispPosAndSize.nDisplayLeft;
  r.y += grDispPosAndSize.nDisplayTop;
  r.w = grDispPosAndSize.nDisplayWidth;
  r.h = grDispPosAndSize.nDisplayHeight;
  return r;
}

// The canvas of a screen slot's item, else the screen window's main canvas.
int screenCanvas(const tyTVGSlot& s, int nScreenIndex) {
  if (validAud(s.nAudPtr) && aAud[s.nAudPtr].nCanvasNo > 0 && guiIsGadget(aAud[s.nAudPtr].nCanvasNo))
    return aAud[s.nAudPtr].nCanvasNo;
  if (nScreenIndex < 0 || nScreenIndex >= static_cast<int>(aVideo.size())) return 0;
  return mainCanvasOf(aVideo[static_cast<size_t>(nScreenIndex)].cvsCanvas);
}

int monitorCanvas(const tyTVGSlot& s, int nScreenIndex) {
  if (validAud(s.nAudPtr) && aAud[s.nAudPtr].nMonitorCanvasNo > 0 && guiIsGadget(aAud[s.nAudPtr].nMonitorCanvasNo))
    return aAud[s.nAudPtr].nMonitorCanvasNo;
  if (nScreenIndex < 0 || nScreenIndex >= static_cast<int>(aMonitor.size())) return 0;
  return mainCanvasOf(aMonitor[static_cast<size_t>(nScreenIndex)].cvsCanvas);
}

void placeDisplay(uint32_t h, int d, const tyArea& host, const tyArea& pic) {
  JIX_TVG_SetDisplayHost(h, d, static_cast<uintptr_t>(host.nGadget), host.x, host.y);
  _SetDisplayLocation(h, d, pic.x, pic.y, pic.w, pic.h);
}

void placeIfMoved(uint32_t h, int d, const tyArea& host, const tyArea& want) {
  JIX_TVG_SetDisplayHost(h, d, static_cast<uintptr_t>(host.nGadget), host.x, host.y);
  if (_GetDisplayLeft(h, d) != want.x || _GetDisplayTop(h, d) != want.y || _GetDisplayWidth(h, d) != want.w ||
      _GetDisplayHeight(h, d) != want.h)
    _SetDisplayLocation(h, d, want.x, want.y, want.w, want.h);
}

}  // namespace

void setTVGDisplayLocation(int i) {
  const uint32_t h = tvgHandle(i);
  if (!h) return;
  tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
  const int t = s.nVidPicTarget;
  tyArea host0, pic0, host1, pic1;
  bool b0 = false, b1 = false;
  int nScreen1 = 0;
  if (t >= 2 && t <= 9) {
    const int si = t - 2, a = s.nAudPtr;
    if (guiIsWindow(51 + si)) {
      s.nVideoWindowNo = 51 + si;
      host0 = gadgetArea(screenCanvas(s, si));
      if (host0.nGadget) {
        b0 = true;
        pic0 = pictureIn(host0, a);
        if (validAud(a)) {
          s.nDisplayLeft = pic0.x - host0.x, s.nDisplayTop = pic0.y - host0.y;
          s.nDisplayWidth = pic0.w, s.nDisplayHeight = pic0.h;
        }
      }
    }
    if (guiIsWindow(25 + si)) {
      s.nMonitorWindowNo = 25 + si;
      host1 = gadgetArea(monitorCanvas(s, si));
      if (host1.nGadget) {
        b1 = true;
        pic1 = pictureIn(host1, a);
      }
    }
    if (b1 && !s.bDualDisplay) setTVGDualDisplay(i, 1);
    if (!b1 && s.bDualDisplay) setTVGDualDisplay(i, 0);
    if (b0) {
      placeDisplay(h, 0, host0, pic0);
      if (validSub(s.nSubPtr)) s.nDisplayScreen = aSub[s.nSubPtr].nOutputScreen;
    }
    if (b1) placeDisplay(h, 1, host1, pic1);
  } else if (t == 1) {
    const int a = nEditAudPtr, sub = nEditSubPtr;
    host0 = gadgetArea(gWQA.cvsPreview);
    if (host0.nGadget) {
      b0 = true;
      pic0 = pictureIn(host0, a);
    }
    if (gnPreviewOutputScreen != 0 && validSub(sub)) {
      nScreen1 = aSub[sub].nOutputScreen;
      const int si = nScreen1 - 2;
      if (guiIsWindow(49 + nScreen1) && si >= 0 && si < static_cast<int>(aVideo.size())) {
        host1 = gadgetArea(mainCanvasOf(aVideo[static_cast<size_t>(si)].cvsCanvas));
        if (host1.nGadget) {
          b1 = true;
          pic1 = pictureIn(host1, a);
        }
      }
    }
    if (gnPreviewOutputScreen != 0 && !s.bDualDisplay) setTVGDualDisplay(i, 1);
    if (gnPreviewOutputScreen == 0 && s.bDualDisplay) setTVGDualDisplay(i, 0);
    if (b0) placeDisplay(h, 0, host0, pic0);
    if (b1) {
      placeDisplay(h, 1, host1, pic1);
      s.nDisplayScreen = nScreen1;
    }
  }
}

void setTVGDualDisplay(int i, int bDual) {
  const uint32_t h = tvgHandle(i);
  if (!h) return;
  tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
  if (bDual && !s.bDualDisplay) {
    _SetDisplayEmbedded(h, 1, 0);
    _SetDisplayStayOnTop(h, 1, -1);
    _SetDisplayAlphaBlendEnabled(h, 1, -1);
    // As visible as display 0: before a play that is 0, but a display added
    // while the video shows (the preview put on its output screen) would
    // stay invisible, as the blender applies only alphas that change.
    _SetDisplayAlphaBlendValue(h, 1, _GetDisplayAlphaBlendValue(h, 0));
    _SetDisplayMouseMovesWindow(h, 1, 0);
    if (validAud(s.nAudPtr)) _SetDisplayAspectRatio(h, 1, aAud[s.nAudPtr].nAspectRatioType == 1 ? 2 : 0);
    _SetDisplayActive(h, 1, -1);
    s.bDualDisplay = 1;
  } else if (!bDual && s.bDualDisplay) {
    _SetDisplayActive(h, 1, 0);
    s.bDualDisplay = 0;
  }
}

void setTVGVideoSizeAndPos(int i) {
  const uint32_t h = tvgHandle(i);
  if (!h || !validAud(gaTVG[static_cast<size_t>(i)].nAudPtr)) return;
  const tyAud& r = aAud[gaTVG[static_cast<size_t>(i)].nAudPtr];
  const int z = r.nSize < 0 ? 1000 + 2 * (-r.nSize) : 1000;
  if (_GetZoomCoeff(h) != z) _SetZoomCoeff(h, z);
  if (r.nXPos != 0) _SetZoomXCenter(h, (_GetDisplayWidth(h, 0) * z / 1000) * r.nXPos / 5000);
  if (r.nYPos != 0) _SetZoomYCenter(h, _GetDisplayHeight(h, 0) * r.nYPos / 5000);
  setTVGDisplayLocation(i);
}

void repositionMainDisplays(int w) {
  const int si = w - 51;
  if (si < 0 || si >= static_cast<int>(aVideo.size()) || !guiIsWindow(w)) return;
  if (!guiIsGadget(aVideo[static_cast<size_t>(si)].cntMainPicture)) return;
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    const tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
    const uint32_t h = gaTVGHandle[static_cast<size_t>(i)];
    if (!h || s.nVideoWindowNo != w) continue;
    const tyArea host = gadgetArea(screenCanvas(s, si));
    if (!host.nGadget) continue;
    tyArea want = host;
    if (s.nDisplayWidth > 0) {
      want.x += s.nDisplayLeft, want.y += s.nDisplayTop;
      want.w = s.nDisplayWidth, want.h = s.nDisplayHeight;
    }
    placeIfMoved(h, 0, host, want);
  }
}

void repositionMonitorDisplays(int w) {
  const int si = w - 25;
  if (si < 0 || si >= static_cast<int>(aMonitor.size()) || !guiIsWindow(w)) return;
  if (!guiIsGadget(aMonitor[static_cast<size_t>(si)].cntMonitor)) return;
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    const tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
    const uint32_t h = gaTVGHandle[static_cast<size_t>(i)];
    if (!h || s.nMonitorWindowNo != w) continue;
    // The picture as it was placed (the item's size and position), not the
    // whole thumbnail: a picture made smaller keeps its size on a drag.
    const tyArea host = gadgetArea(monitorCanvas(s, si));
    if (host.nGadget) placeIfMoved(h, 1, host, pictureIn(host, s.nAudPtr));
  }
}

void repositionPreviewDisplay() {
  const tyArea host = gadgetArea(gWQA.cvsPreview);
  if (!host.nGadget || !guiIsGadget(gWQA.cntPreview)) return;
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    const uint32_t h = gaTVGHandle[static_cast<size_t>(i)];
    // The picture as it was placed for the editor's item, not the whole
    // preview: a picture made smaller or moved keeps its place on a move.
    if (h && gaTVG[static_cast<size_t>(i)].nVidPicTarget == 1) placeIfMoved(h, 0, host, pictureIn(host, nEditAudPtr));
  }
}

// The displays are drawn inside the program's own windows here, so they
// have no task-bar entries of their own to take away.
void setOwnerWindow(uintptr_t, uintptr_t) {}

void hideTaskbarWindows(int i) {
  const uint32_t h = tvgHandle(i);
  if (!h) return;
  const tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
  const int t = s.nVidPicTarget;
  const int nOwner0 = t >= 2 && t <= 9 ? 49 + t : 11;
  if (guiIsWindow(nOwner0)) setOwnerWindow(_GetDisplayVideoWindowHandle(h, 0), static_cast<uintptr_t>(nOwner0));
  if (!s.bDualDisplay) return;
  const int nOwner1 = t >= 2 && t <= 9 ? 25 + (t - 2) : (s.nDisplayScreen >= 2 ? 11 : -1);
  if (nOwner1 > 0 && guiIsWindow(nOwner1))
    setOwnerWindow(_GetDisplayVideoWindowHandle(h, 1), static_cast<uintptr_t>(nOwner1));
}

void windowOnTop(int i) {
  const uint32_t h = tvgHandle(i);
  if (!h || !_GetDisplayVideoWindowHandle(h, 0)) return;
  // The control just run goes above the other pictures of its target: left
  // alone, a picture's place follows when its first frame came, not which
  // control ran last.
  JIX_TVG_DisplayOnTop(h, 0);
  if (gaTVG[static_cast<size_t>(i)].bDualDisplay) JIX_TVG_DisplayOnTop(h, 1);
  const int t = gaTVG[static_cast<size_t>(i)].nVidPicTarget;
  for (int k = 0; k <= grTVG.nLastTVGIndex; k++)
    if (gaTVG[static_cast<size_t>(k)].nVidPicTarget == t) gaTVG[static_cast<size_t>(k)].bTopOfTarget = k == i ? 1 : 0;
}
