#include "mainwin/TimecodeWindowFamily.h"

#include <algorithm>
#include <cmath>

#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

namespace {

// The drag state, one for the three windows: only one is dragged at a time.
struct tyDispDrag {
  bool bDragging = false;
  bool bResizing = false;
  int nStartX = 0, nStartY = 0;  // window position or canvas size at the press
  int nMouseX = 0, nMouseY = 0;  // desktop mouse position at the press
  bool bSizingEnded = false;     // the layout after the mouse let go of a sizing drag
};
tyDispDrag grDispDrag;

// The mouse position on the desktop: the canvas sits at the window's inner
// origin, so the window's place plus the canvas position of the mouse.
int desktopMouseX(const tyDisplayWindowDesc& d) {
  return guiWindowInnerX(d.nWindowNo) + guiGadgetX(*d.pCanvas) + guiCanvasMouseX(*d.pCanvas);
}
int desktopMouseY(const tyDisplayWindowDesc& d) {
  return guiWindowInnerY(d.nWindowNo) + guiGadgetY(*d.pCanvas) + guiCanvasMouseY(*d.pCanvas);
}

void measure(const tyDisplayWindowDesc& d) {
  tyDisplayWindow& r = *d.pRec;
  r.nTitleHeight = dispScaledY(4) + GetTextHeight("8g", kDispTitleFont);
  r.nBaseTimeHeight = dispScaledY(8) + GetTextHeight("8", d.nFontNo);
  r.nTimeHeight = r.nBaseTimeHeight;
  r.nBaseWidth = dispScaledX(16) + GetTextWidth(d.sSample, d.nFontNo);
}

void firstPaint(const tyDisplayWindowDesc& d) {
  const tyDisplayWindow& r = *d.pRec;
  if (!guiStartDrawingCanvas(*d.pCanvas)) return;
  const int w = guiOutputWidth();
  dispClearTitleStrip(w, r.nTitleHeight);
  dispClearTimeArea(d, w);
  guiStopDrawing();
}

}  // namespace

int dispScaledX(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int dispScaledY(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

int dispCreateWindow(const tyDisplayWindowDesc& d) {
  if (!guiStarted()) return 0;
  const int nParent = guiIsWindow(WMN) ? WMN : -1;
  if (!guiOpenWindow(d.nWindowNo, 0, 0, 200, 80, "", GUI_WINDOW_BORDERLESS | GUI_WINDOW_INVISIBLE, nParent)) return 0;
  registerWindow(d.nWindowNo, d.sFormName, WMN);
  guiSetWindowColor(d.nWindowNo, kDispBlack);
  *d.pCanvas = jixCanvasGadget(0, 0, 200, 80, 0, d.sCanvasName);
  return *d.pCanvas ? 1 : 0;
}

bool dispCreateIfClosed(const tyDisplayWindowDesc& d) {
  if (guiIsWindow(d.nWindowNo)) return false;
  d.pfnSetUpFont(1.0f);
  if (!d.pfnCreate()) return false;
  measure(d);
  const tyDisplayWindow& r = *d.pRec;
  const int h = r.nTitleHeight + r.nTimeHeight;
  guiResizeGadget(*d.pCanvas, 0, 0, r.nBaseWidth, h);
  guiResizeWindow(d.nWindowNo, GUI_KEEP, GUI_KEEP, r.nBaseWidth, h);
  firstPaint(d);
  return true;
}

void dispPlaceAndShow(const tyDisplayWindowDesc& d, int bShow) {
  if (!guiIsWindow(d.nWindowNo)) return;
  setFormPosition(d.nWindowNo, windowPrefs(d.sPosKey), -1, false);
  dispResize(d);
  if (bShow) setWindowVisible(d.nWindowNo, 1);
}

void dispUnload(const tyDisplayWindowDesc& d) {
  if (!guiIsWindow(d.nWindowNo)) return;
  getFormPosition(d.nWindowNo, windowPrefs(d.sPosKey), true);
  jixCloseWindow(d.nWindowNo);
  *d.pCanvas = 0;
}

void dispResize(const tyDisplayWindowDesc& d) {
  if (!guiIsWindow(d.nWindowNo)) return;
  tyDisplayWindow& r = *d.pRec;
  const int w = guiWindowWidth(d.nWindowNo), h = guiWindowHeight(d.nWindowNo);
  r.nTimeHeight = h - r.nTitleHeight;
  guiResizeGadget(*d.pCanvas, 0, 0, w, h);
  if (r.nBaseWidth > 0 && r.nBaseTimeHeight > 0) {
    const double fScale = std::min(static_cast<double>(w) / r.nBaseWidth,
                                   static_cast<double>(r.nTimeHeight) / r.nBaseTimeHeight);
    d.pfnSetUpFont(static_cast<float>(fScale));
  }
  r.bRedrawTitle = true;
}

void dispShowIfMarkedHidden(const tyDisplayWindowDesc& d, void (*pfnLoad)(int)) {
  tyDisplayWindow& r = *d.pRec;
  if (!r.bHidden) return;
  if (!guiIsWindow(d.nWindowNo)) pfnLoad(1);
  else if (guiWindowHidden(d.nWindowNo)) setWindowVisible(d.nWindowNo, 1);
  r.bHidden = false;
}

void dispCanvasEvent(const tyDisplayWindowDesc& d, const tyGuiEvent& ev, void (*pfnResize)()) {
  const int cvs = *d.pCanvas;
  switch (ev.type) {
    case GUI_TYPE_LEFT_BUTTON_DOWN: {
      const int mx = guiCanvasMouseX(cvs), my = guiCanvasMouseY(cvs);
      if (my < dispScaledX(15)) {
        grDispDrag = {true, false, guiWindowX(d.nWindowNo), guiWindowY(d.nWindowNo), desktopMouseX(d),
                      desktopMouseY(d)};
      } else if (my >= guiGadgetHeight(cvs) - 20 && mx >= guiGadgetWidth(cvs) - 20) {
        grDispDrag = {false, true, guiGadgetWidth(cvs), guiGadgetHeight(cvs), desktopMouseX(d), desktopMouseY(d)};
        d.pRec->bRedrawTitle = true;
      }
      break;
    }
    case GUI_TYPE_MOUSE_MOVE: {
      if (!grDispDrag.bDragging && !grDispDrag.bResizing) break;
      const int dx = desktopMouseX(d) - grDispDrag.nMouseX, dy = desktopMouseY(d) - grDispDrag.nMouseY;
      if (grDispDrag.bDragging) {
        guiResizeWindow(d.nWindowNo, grDispDrag.nStartX + dx, grDispDrag.nStartY + dy, GUI_KEEP, GUI_KEEP);
      } else {
        const int w = std::max(grDispDrag.nStartX + dx, dispScaledX(110));
        const int h = std::max(grDispDrag.nStartY + dy, dispScaledY(50));
        guiResizeWindow(d.nWindowNo, GUI_KEEP, GUI_KEEP, w, h);
        pfnResize();
      }
      break;
    }
    case GUI_TYPE_LEFT_BUTTON_UP: {
      const bool bWasSizing = grDispDrag.bResizing;
      grDispDrag.bDragging = false;
      grDispDrag.bResizing = false;
      // Laid out once more now the mouse has let go: a reading that no
      // longer fits widens the window at once, also when no new text comes
      // (paused or stopped timecode, a paused timer).
      if (bWasSizing) {
        grDispDrag.bSizingEnded = true;
        pfnResize();
        grDispDrag.bSizingEnded = false;
      }
      // The keyboard stays with the operator's main window.
      activateMainWindow();
      break;
    }
    default: break;
  }
}

void dispEventHandler(const tyDisplayWindowDesc& d, const tyGuiEvent& ev, void (*pfnUnload)(),
                      void (*pfnCanvasEvent)(const tyGuiEvent&)) {
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    pfnUnload();
    return;
  }
  // A right click anywhere in the window acts as on the main window (Go).
  // The window layer reports it once for the window, whatever gadget is
  // under the pointer, so the canvas's own right-button events are left out
  // here: one click never counts twice.
  if (ev.kind == GUI_RAW_RBUTTONDOWN || ev.kind == GUI_RAW_NCRBUTTONDOWN) {
    WMN_processRightClick();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  if (ev.type == GUI_TYPE_RIGHT_BUTTON_DOWN || ev.type == GUI_TYPE_RIGHT_CLICK) return;
  if (ev.gadget == *d.pCanvas && *d.pCanvas) pfnCanvasEvent(ev);
}

void dispClearTimeArea(const tyDisplayWindowDesc& d, int nWidth) {
  const tyDisplayWindow& r = *d.pRec;
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, r.nTitleHeight, nWidth, r.nTimeHeight, kDispBlack);
  drawWindowBorders(kDispYellow);
}

void dispClearTitleStrip(int nWidth, int nTitleHeight) {
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, nWidth, nTitleHeight, kDispStripColor);
}

bool dispSizingEnded() { return grDispDrag.bSizingEnded; }

void dispClearWindow(const tyDisplayWindowDesc& d) {
  if (!guiStartDrawingCanvas(*d.pCanvas)) return;
  const int w = guiOutputWidth();
  dispClearTitleStrip(w, d.pRec->nTitleHeight);
  dispClearTimeArea(d, w);
  guiStopDrawing();
  d.pRec->bRedrawTitle = true;
}

void dispWiden(const tyDisplayWindowDesc& d, int nWidth) {
  guiResizeGadget(*d.pCanvas, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
  guiResizeWindow(d.nWindowNo, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
}

int dispCentredX(int nWidth, int nTextWidth) { return nTextWidth < nWidth ? (nWidth - nTextWidth) >> 1 : 0; }
