// Slider events: the mouse, the wheel, the arrow keys and the focus on a
// slider's canvas, the Ctrl+press shortcut, and the small tool tip that shows
// the value while a slider is moved. Main thread only, inside the event loop.
#include <algorithm>
#include <cmath>

#include "common/Levels.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tySldTooltip grSldTooltip;

namespace {

constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int kFocusBack = 51 | (153 << 8) | (255 << 16);
constexpr int kTooltipBack = 255 | (255 << 8) | (223 << 16);

tySldVars& sld(int nSlider) { return aSldVars[static_cast<size_t>(nSlider)]; }
bool known(int nSlider) { return nSlider > 0 && nSlider < static_cast<int>(aSldVars.size()); }
int roundInt(double d) { return static_cast<int>(std::lround(d)); }

bool hasBaseMarker(const tySldVars& s) { return (s.bHorizontal ? s.nBaseMarkX1 : s.nBaseMarkY1) >= 0; }

void showValueTip(int nSlider) {
  const tySldVars& s = sld(nSlider);
  if (s.nTooltipType > 0) sldTooltip(nSlider, 0, std::to_string(s.nTooltipType == 2 ? -s.nValue : s.nValue));
}

void showNewValue(int nSlider) {
  setSliderValueInternal(nSlider, sld(nSlider).nValue);
  drawButton(nSlider);
  showValueTip(nSlider);
}

// The canvas's screen position: the window's inner area plus the offsets of
// the containers the canvas lies in.
void gadgetScreenPos(int nGadget, int nWindow, int& x, int& y) {
  x = guiWindowInnerX(nWindow);
  y = guiWindowInnerY(nWindow);
  for (int g = nGadget, nGuard = 0; g >= 4096 && g <= gnLastGadgetNo && nGuard < JIX_CONTAINER_LEVELS; ++nGuard) {
    x += guiGadgetX(g);
    y += guiGadgetY(g);
    g = gaGadgetProps[static_cast<size_t>(g - 4096)].nContainerGadgetNo;
  }
}

void unmarkFocus(int nSlider) {
  tySldVars& s = sld(nSlider);
  if (!s.bVerticalFader) {
    s.nBackColor = JIX_SLD_DEFAULT_BACK;
    drawSlider(nSlider);
  }
  if (gnSliderWithFocus == nSlider) gnSliderWithFocus = 0;
}

}  // namespace

int Sld_Event(int nSlider, int, int nWindow, int, int nEventType, int bFromLoop) {
  if (!known(nSlider)) return JIX_SLD_EVENT_NONE;
  tySldVars& s = sld(nSlider);
  if (!s.bEnabled && bFromLoop) return JIX_SLD_EVENT_NONE;
  s.nEventWindow = nWindow;
  const int cvs = s.cvsSlider;
  switch (nEventType) {
    case GUI_TYPE_LEFT_BUTTON_DOWN: return cvsSlider_MouseDown(nSlider, 1, guiCanvasMouseX(cvs), guiCanvasMouseY(cvs));
    case GUI_TYPE_LEFT_BUTTON_UP: return cvsSlider_MouseUp(nSlider, 1, guiCanvasMouseX(cvs), guiCanvasMouseY(cvs));
    case GUI_TYPE_MOUSE_MOVE: return cvsSlider_MouseMove(nSlider, 1, guiCanvasMouseX(cvs), guiCanvasMouseY(cvs));
    case GUI_TYPE_MOUSE_WHEEL: return cvsSlider_MouseWheel(nSlider);
    case GUI_TYPE_MOUSE_LEAVE: sldTooltip(nSlider, 1, ""); return JIX_SLD_EVENT_NONE;
    case GUI_TYPE_FOCUS: Sld_GotFocus(nSlider); return JIX_SLD_EVENT_GOT_FOCUS;
    case GUI_TYPE_LOST_FOCUS: Sld_LostFocus(nSlider); return JIX_SLD_EVENT_LOST_FOCUS;
    case GUI_TYPE_KEY_DOWN: return cvsSlider_KeyDown(nSlider, guiCanvasKey(cvs));
    default: return JIX_SLD_EVENT_NONE;
  }
}

void clickSlider(int nSlider, int x, int y) {
  tySldVars& s = sld(nSlider);
  const int c = s.bHorizontal ? x : y;
  const int c1 = s.bHorizontal ? s.nClickX1 : s.nClickY1, c2 = s.bHorizontal ? s.nClickX2 : s.nClickY2;
  if (c < c1 || c > c2) return;
  s.bDragging = true;
  s.bClickOnBaseMark = false;
  const int p1 = s.bHorizontal ? s.nPointerX1 : s.nPointerY1, p2 = s.bHorizontal ? s.nPointerX2 : s.nPointerY2;
  const int b1 = s.bHorizontal ? s.nBaseMarkX1 : s.nBaseMarkY1, b2 = s.bHorizontal ? s.nBaseMarkX2 : s.nBaseMarkY2;
  if ((c < p1 || c > p2) && c >= b1 && c <= b2) s.bClickOnBaseMark = true;
}

namespace {

double unitWidth(const tySldVars& s) { return s.fUnitWidth != 0.0f ? s.fUnitWidth : 1.0; }

// A coordinate along the track, kept within the pointer's travel.
int onTravel(const tySldVars& s, int c) {
  if (s.bHorizontal) return std::clamp(c, s.nGrooveX1, s.nGrooveX2);
  return s.bVerticalFader ? std::clamp(c, s.nFaderTopY, s.nFaderBottomY) : std::clamp(c, s.nGrooveY1, s.nGrooveY2);
}

// The value a coordinate along the track stands for.
int valueAt(const tySldVars& s, int c) {
  const double fUnit = unitWidth(s);
  c = onTravel(s, c);
  int nValue;
  if (s.bHorizontal) nValue = roundInt(s.nMin + (c - s.nGrooveX1) / fUnit);
  else if (s.bVerticalFader) nValue = roundInt(s.nMin + (s.nFaderBottomY - c) / fUnit);
  else nValue = roundInt(s.nMin + (c - s.nGrooveY1) / fUnit);
  return std::clamp(nValue, s.nMin, s.nMax);
}

// The coordinate along the track where the value stands.
int coordinateOf(const tySldVars& s) {
  const int nAlong = roundInt((std::clamp(s.nValue, s.nMin, s.nMax) - s.nMin) * unitWidth(s));
  if (s.bHorizontal) return s.nGrooveX1 + nAlong;
  return s.bVerticalFader ? s.nFaderBottomY - nAlong : s.nGrooveY1 + nAlong;
}

}  // namespace

void adjustButton(int nSlider, int x, int y) {
  tySldVars& s = sld(nSlider);
  s.nValue = valueAt(s, s.bHorizontal ? x : y);
}

int cvsSlider_ProcessControlKeyIfReqd(int nSlider) {
  tySldVars& s = sld(nSlider);
  // Ctrl counts as held when the window system says so now or when the
  // event that brought us here carried it.
  const bool bCtrl = isCtrlKeyDown() || (guiCanvasModifiers(s.cvsSlider) & GUI_MOD_CTRL) != 0;
  if (!bCtrl) return 0;
  switch (s.nControlKeyAction) {
    case 1:
      if (!hasBaseMarker(s)) return 0;
      s.nValue = s.nBaseValue;
      return 1;
    case 2: s.nValue = 0; return 1;
    case 3: s.nValue = levelToSliderValue(1.0f, 1.0f); return 1;
    default: return 0;
  }
}

int cvsSlider_MouseDown(int nSlider, int, int x, int y) {
  tySldVars& s = sld(nSlider);
  if (!s.bEnabled) return JIX_SLD_EVENT_NONE;
  const int c = s.bHorizontal ? x : y;
  if (c < (s.bHorizontal ? s.nClickX1 : s.nClickY1) || c > (s.bHorizontal ? s.nClickX2 : s.nClickY2))
    return JIX_SLD_EVENT_NONE;
  s.bMouseDown = true;
  (s.bHorizontal ? s.nMouseX : s.nMouseY) = c;
  clickSlider(nSlider, x, y);
  if (!cvsSlider_ProcessControlKeyIfReqd(nSlider)) {
    if (s.bClickOnBaseMark && hasBaseMarker(s)) s.nValue = s.nBaseValue;
    else adjustButton(nSlider, x, y);
  }
  showNewValue(nSlider);
  return JIX_SLD_EVENT_MOUSE_DOWN;
}

int cvsSlider_MouseMove(int nSlider, int bLeftButton, int x, int y) {
  tySldVars& s = sld(nSlider);
  if (!s.bEnabled || !bLeftButton || !s.bMouseDown) return JIX_SLD_EVENT_NONE;
  int& nRemembered = s.bHorizontal ? s.nMouseX : s.nMouseY;
  const int c = s.bHorizontal ? x : y;
  if (c == nRemembered) return JIX_SLD_EVENT_NONE;
  nRemembered = c;
  if (!s.bDragging) return JIX_SLD_EVENT_NONE;
  s.bClickOnBaseMark = false;
  adjustButton(nSlider, x, y);
  showNewValue(nSlider);
  return JIX_SLD_EVENT_SCROLL;
}

int cvsSlider_MouseUp(int nSlider, int bLeftButton, int x, int y) {
  tySldVars& s = sld(nSlider);
  if (!s.bEnabled || !bLeftButton || !s.bMouseDown) return JIX_SLD_EVENT_NONE;
  // A Ctrl action taken at the release sets the value as well: the captions,
  // the level kept beside the value and the pointer follow it either way.
  if (s.bDragging) {
    if (!cvsSlider_ProcessControlKeyIfReqd(nSlider)) {
      if (s.bClickOnBaseMark && hasBaseMarker(s)) s.nValue = s.nBaseValue;
      else adjustButton(nSlider, x, y);
    }
    showNewValue(nSlider);
  }
  s.bDragging = false;
  s.bMouseDown = false;
  return JIX_SLD_EVENT_MOUSE_UP;
}

int cvsSlider_MouseWheel(int nSlider) {
  tySldVars& s = sld(nSlider);
  if (!s.bEnabled) return JIX_SLD_EVENT_NONE;
  const int d = guiCanvasWheelDelta(s.cvsSlider);
  int& nRemembered = s.bHorizontal ? s.nMouseX : s.nMouseY;
  if (d == 0) return JIX_SLD_EVENT_NONE;
  // The wheel goes on from where the pointer stands: when the value moved
  // since the last press, drag or notch (by a key, by the owner, never
  // pressed at all), the position remembered is stale, and a notch from it
  // would throw a playing level or position to a far end. Nor do notches
  // past an end pile up there.
  nRemembered = valueAt(s, nRemembered) == s.nValue ? onTravel(s, nRemembered) : coordinateOf(s);
  // Wheel away from the user moves the pointer up on a fader, so its level rises.
  nRemembered += s.bVerticalFader ? -d : d;
  s.bClickOnBaseMark = false;
  adjustButton(nSlider, s.nMouseX, s.nMouseY);
  showNewValue(nSlider);
  return JIX_SLD_EVENT_SCROLL;
}

int cvsSlider_KeyDown(int nSlider, int nKey) {
  tySldVars& s = sld(nSlider);
  const bool bShift = guiKeyDown(0x10) || (guiCanvasModifiers(s.cvsSlider) & GUI_MOD_SHIFT) != 0;
  const float fFactor = bShift ? s.fKeyFactorS : s.fKeyFactorL;
  // A step of a half unit rounds to the even one (2.5 is 2, 0.5 is 0 and so 1).
  int nStep = fFactor != 0.0f ? static_cast<int>(std::nearbyint((s.nMax - s.nMin) / static_cast<double>(fFactor))) : 1;
  if (nStep == 0) nStep = 1;
  int nDelta;
  if (s.bHorizontal) {
    if (nKey == kVkLeft) nDelta = -nStep;
    else if (nKey == kVkRight) nDelta = nStep;
    else return JIX_SLD_EVENT_NONE;
  } else {
    // A vertical fader's value grows upwards, other vertical sliders' downwards.
    const int nUp = s.bVerticalFader ? nStep : -nStep;
    if (nKey == kVkUp) nDelta = nUp;
    else if (nKey == kVkDown) nDelta = -nUp;
    else return JIX_SLD_EVENT_NONE;
  }
  const int nValue = std::clamp(s.nValue + nDelta, s.nMin, s.nMax);
  if (nValue == s.nValue) return JIX_SLD_EVENT_NONE;
  s.nValue = nValue;
  setSliderValue(nSlider, nValue);
  setButtonPos(nSlider);
  showValueTip(nSlider);
  return JIX_SLD_EVENT_SCROLL;
}

void Sld_GotFocus(int nSlider) {
  if (!known(nSlider)) return;
  tySldVars& s = sld(nSlider);
  if (s.bVerticalFader || s.nBackColor == kFocusBack) return;
  s.nBackColor = kFocusBack;
  drawSlider(nSlider);
  gnSliderWithFocus = nSlider;
}

void Sld_LostFocus(int nSlider) {
  if (!known(nSlider)) return;
  tySldVars& s = sld(nSlider);
  const int nWindow = guiGadgetWindow(s.cvsSlider);
  if (nWindow >= 0 && guiGetActiveGadget(nWindow) == s.cvsSlider) return;
  unmarkFocus(nSlider);
  s.bDragging = false;
}

void clearFocusSlider(int nForce) {
  const int n = gnSliderWithFocus;
  if (!known(n)) return;
  tySldVars& s = sld(n);
  const int nWindow = guiGadgetWindow(s.cvsSlider);
  const bool bStillActive = nWindow >= 0 && guiGetActiveGadget(nWindow) == s.cvsSlider;
  if ((nForce != 1 && bStillActive) || !guiIsGadget(s.cvsSlider)) return;
  unmarkFocus(n);
  s.bDragging = false;
}

void sldTooltip(int nSlider, int bHide, const std::string& sText) {
  if (!known(nSlider) || sld(nSlider).nTooltipType <= 0) return;
  const tySldVars& s = sld(nSlider);
  const int nActive = guiGetActiveWindow();
  tySldTooltip& t = grSldTooltip;
  if (bHide) {
    if (guiIsWindow(JIX_SLD_TOOLTIP_WINDOW)) guiHideWindow(JIX_SLD_TOOLTIP_WINDOW, true);
  } else {
    if (s.nEventWindow != t.nParentWindow) {
      if (guiIsWindow(JIX_SLD_TOOLTIP_WINDOW)) jixCloseWindow(JIX_SLD_TOOLTIP_WINDOW);
      t.nParentWindow = s.nEventWindow;
    }
    if (!guiIsWindow(JIX_SLD_TOOLTIP_WINDOW)) {
      const int nPrevList = guiGadgetListWindow();
      guiOpenWindow(JIX_SLD_TOOLTIP_WINDOW, 0, 0, 8, 8, "",
                    GUI_WINDOW_BORDERLESS | GUI_WINDOW_INVISIBLE | GUI_WINDOW_NO_ACTIVATE, t.nParentWindow);
      registerWindow(JIX_SLD_TOOLTIP_WINDOW, "WST(Slider Tooltip)", t.nParentWindow);
      t.cvsToolTip = jixCanvasGadget(0, 0, 8, 8, 0, "cvsToolTip");
      if (nPrevList >= 0) guiUseWindow(nPrevList);
    }
    if (guiStartDrawingCanvas(t.cvsToolTip)) {
      if (s.nFontNo > 0 && guiIsFont(s.nFontNo)) guiDrawingFont(s.nFontNo);
      if (t.nTextHeight == 0) t.nTextHeight = guiTextHeight("8");
      const int w = std::max(roundInt(_ScaleDPI_X_ * 4 + guiTextWidth(sText)), roundInt(_ScaleDPI_X_ * 40));
      guiStopDrawing();
      if (guiGadgetWidth(t.cvsToolTip) != w) {
        guiResizeWindow(JIX_SLD_TOOLTIP_WINDOW, GUI_KEEP, GUI_KEEP, w, t.nTextHeight);
        guiResizeGadget(t.cvsToolTip, 0, 0, w, t.nTextHeight);
      }
      if (guiStartDrawingCanvas(t.cvsToolTip)) {
        if (s.nFontNo > 0 && guiIsFont(s.nFontNo)) guiDrawingFont(s.nFontNo);
        guiBox(0, 0, w, t.nTextHeight, kTooltipBack);
        guiDrawingMode(GUI_DRAW_TRANSPARENT);
        guiDrawText((w - guiTextWidth(sText)) / 2, 0, sText, 0);
        guiStopDrawing();
      }
    }
    t.sText = sText;
    if (!sText.empty()) {
      int x = 0, y = 0;
      gadgetScreenPos(s.cvsSlider, s.nEventWindow, x, y);
      guiResizeWindow(JIX_SLD_TOOLTIP_WINDOW, x + guiCanvasMouseX(s.cvsSlider) + roundInt(_ScaleDPI_X_ * 8),
                      y + guiCanvasMouseY(s.cvsSlider) + roundInt(_ScaleDPI_Y_ * 8), GUI_KEEP, GUI_KEEP);
      guiHideWindow(JIX_SLD_TOOLTIP_WINDOW, false, false);
    }
  }
  if (nActive >= 0 && guiIsWindow(nActive)) guiSetActiveWindow(nActive);
}
