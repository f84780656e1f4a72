// The canvas slider table: creating a slider with its canvas, applying its
// type, releasing it, and the setters and getters through which owners
// change and read it. Main thread only.
#include <algorithm>
#include <cmath>

#include "common/ErrorRecord.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/IconSets.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

// Indexed by slider number, and slot 0 stays unused because numbers start at 1. Sld_New may
// enlarge the table, so a reference got from sld() must not be kept while another slider is
// created.
std::vector<tySldVars> aSldVars;
// The last number given out. Sld_New raises it before use and Sld_Release does not lower it, so a
// released slider's number is not given to a later one.
int gnSldCurrID = 0;
int gnLastSliderCreated = 0;
int gnSliderWithFocus = 0;

namespace {

// Red goes in the lowest byte: rgb(255, 128, 0) is 255 + 128 * 256 = 33023.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// What a type sets when it is applied: pointer colours, ticks, and the
// maximum a fader-law or pan type forces (0: the maximum stays).
struct tyTypeLook {
  // A first colour of -1 keeps the pointer colours the slider has, and nTicks of -1 has the ticks
  // worked out from the maximum.
  int nColor1, nColor2, nTicks, nForcedMax, nPointerStyle;
  bool bFaderLaw, bHorizontal;
};
// The row number is the slider type, so rows must stay in type order. A missing last row would
// still compile, but as zeros, which means a black pointer rather than unchanged colours.
constexpr tyTypeLook kTypeLook[JIX_LAST_SLIDER_TYPE + 1] = {
    {rgb(0, 255, 0), rgb(0, 255, 0), 8, 0, 0, false, true},             // 0 progress
    {rgb(228, 239, 133), rgb(228, 239, 133), 8, 0, 0, false, true},     // 1 plain
    {rgb(255, 128, 0), rgb(255, 128, 0), 4, 1000, 0, false, true},      // 2 pan
    {rgb(255, 128, 0), rgb(255, 128, 0), 4, 1000, 0, false, true},      // 3 pan without L and R
    {-1, -1, 0, 0, 0, false, true},                                     // 4 no settings
    {rgb(255, 255, 0), rgb(255, 255, 0), 0, 10000, 0, true, true},      // 5 level with dB label
    {rgb(255, 255, 0), rgb(255, 255, 0), 0, 10000, 0, true, true},      // 6 level
    {-1, -1, 0, 0, 0, false, true},                                     // 7 knob: background only
    {rgb(181, 115, 175), rgb(181, 115, 175), -1, 0, 0, false, true},    // 8 percent: ticks from max
    {-1, -1, 0, 0, 0, false, true},                                     // 9 level-change target
    {-1, -1, 0, 0, 0, false, true},                                     // 10 target with asterisk
    {rgb(200, 58, 55), rgb(255, 255, 128), 2, 0, 1, false, true},       // 11 horizontal position
    {rgb(200, 58, 55), rgb(255, 255, 128), 2, 0, 1, false, false},      // 12 vertical position
    {-1, -1, 0, 10000, 3, true, false},                                 // 13 fader, knob 1
    {-1, -1, 0, 10000, 4, true, false},                                 // 14 fader, knob 2
    {-1, -1, 0, 10000, 5, true, false},                                 // 15 fader, knob 3
    {rgb(150, 231, 254), rgb(215, 245, 255), 0, 0, 6, false, true},     // 16 scroll bar
};

// Makes no range check itself, so known() or checkSliderNo has to come first; a negative number
// would turn into a huge index.
tySldVars& sld(int nSlider) { return aSldVars[static_cast<size_t>(nSlider)]; }

// The owners pass numbers Sld_New returned; anything else is ignored here.
bool known(int nSlider) { return nSlider > 0 && nSlider < static_cast<int>(aSldVars.size()); }

// The base value and what follows from it, without drawing.
void letBaseValue(tySldVars& s, int nBaseValue) {
  // The value is copied once, as it stands now; a later change of the value does not move the
  // base. The level in the next line has to be taken from this resolved figure, not from the
  // marker constant.
  s.nBaseValue = nBaseValue == JIX_SLD_BASE_AT_VALUE ? s.nValue : nBaseValue;
  s.fBaseLevel = sliderValueToLevel(s.nBaseValue, 1.0f);
  // Replaces an action set by Sld_SetControlKeyAction, so an owner that wants another action sets
  // it after the base value.
  s.nControlKeyAction = 1;
}

}  // namespace

void checkSliderNo(int nSlider, const std::string& sProcName) {
  // The size is made signed before 1 is taken off: an empty table then gives a highest index of -1
  // instead of a huge unsigned number.
  checkSubscript(nSlider, static_cast<int64_t>(aSldVars.size()) - 1, "aSldVars()", sProcName);
}

std::string buildSliderProcName(const std::string& sProcName, int nSlider) {
  // This is called to build the name for a range check, so the number may still be bad; the plain
  // name is returned then, without reading the table.
  if (nSlider < 0 || nSlider >= static_cast<int>(aSldVars.size())) return sProcName;
  return sProcName + "[" + sld(nSlider).sName + "]";
}

// Works in a fixed order: the record is filled, the type applied, the canvas created, the value
// set and, for a vertical fader, the geometry computed; only then is the slider marked created and
// its button placed.
int Sld_New(const std::string& sName, int nContainer, int nContainerItem, int x, int y, int nWidth, int nHeight,
            int nSliderType, int nMin, int nMax, int nValue, int nBaseValue, int bEnabled, int bMainWindowFonts,
            int bCuePanelFonts, const std::string& sCaption1, const std::string& sCaption2) {
  initFaderConstants();
  const int n = ++gnSldCurrID;
  gnLastSliderCreated = n;
  // Grows with room to spare: slider 1 makes 52 slots, so numbers up to 51 fit without moving the
  // records, and number 52 enlarges the table to 103. The reference below must be taken after
  // this.
  if (n >= static_cast<int>(aSldVars.size())) aSldVars.resize(static_cast<size_t>(n) + 51);
  tySldVars& s = sld(n);
  s = tySldVars{};
  s.bExists = true;
  s.sName = sName;
  s.bMainWindowFonts = bMainWindowFonts != 0;
  s.bCuePanelFonts = bCuePanelFonts != 0;
  s.fKeyFactorS = static_cast<float>(nMax - nMin);
  s.nSliderType = nSliderType;
  s.nMin = nMin;
  s.nMax = nMax;
  s.nValue = nValue;
  s.nBaseValue = nBaseValue;
  s.bEnabled = bEnabled != 0;
  // Each caption is stored for both orientations. fcSliderType may then replace the left and right
  // ones, as it does for a pan slider.
  s.sCaptionLeft = s.sCaptionTop = sCaption1;
  s.sCaptionRight = s.sCaptionBottom = sCaption2;
  s.nCanvasX = x;
  s.nCanvasY = y;
  s.nCanvasWidth = nWidth;
  s.nCanvasHeight = nHeight;
  s.nHalfWidth = nWidth >> 1;
  s.nHalfHeight = nHeight >> 1;
  fcSliderType(n);
  // Reads the maximum from the record, not the parameter, because the type applied just before may
  // have forced another one.
  sld(n).bUnboundedMax = sld(n).nMax >= JIX_SLD_UNBOUNDED_MAX;
  createSliderGadgets(n, nContainer, nContainerItem);
  setSliderValueInternal(n, sld(n).nValue);
  // Needs the knob size that fcSliderType read from the image, and so cannot move ahead of it.
  if (sld(n).bVerticalFader) setFaderVariables(n);
  sld(n).nMaxSldLvlPt = -1;
  sld(n).bCreated = true;
  setButtonPos(n);
  // Leaves the right edge for whoever places the next control: x 10 and width 80 give 90.
  gnNextX = x + nWidth;
  return n;
}

void createSliderGadgets(int nSlider, int nContainer, int nContainerItem) {
  checkSliderNo(nSlider, "createSliderGadgets(" + std::to_string(nSlider) + ")");
  // The canvas's registry record carries the slider number, by which the
  // event loop routes the canvas's events to the slider.
  gnCurrentSliderNo = nSlider;
  gbCurrentSliderGadget = 1;
  // An item number of 0 or less is passed on as -1, so only items from 1 up are named to the
  // container.
  jixOpenGadgetList(nContainer, nContainerItem > 0 ? nContainerItem : -1);
  tySldVars& s = sld(nSlider);
  // When the slider already has a canvas, that one is freed first, so a second call replaces it
  // instead of leaving two.
  if (s.cvsSlider) condFreeGadget(s.cvsSlider);
  s.cvsSlider = jixCanvasGadget(s.nCanvasX, s.nCanvasY, s.nCanvasWidth, s.nCanvasHeight, GUI_CANVAS_KEYBOARD,
                                s.sName + "\\cvsSlider");
  Sld_Resize(nSlider, 1, 1.0f, 1.0f, 0);
  jixCloseGadgetList();
  // Ends the marking, so that gadgets created after this are not registered as belonging to this
  // slider.
  gnCurrentSliderNo = -1;
  gbCurrentSliderGadget = 0;
}

// Puts the type-dependent fields back to defaults, then lays the type's table row over them. A
// maximum forced by one type stays when a later type forces none.
void fcSliderType(int nSlider) {
  checkSliderNo(nSlider, "fcSliderType(" + std::to_string(nSlider) + ")");
  tySldVars& s = sld(nSlider);
  if (s.nFontNo > 0 && guiIsFont(s.nFontNo)) s.nDrawingFontID = s.nFontNo;
  s.bSymbolFontInUse = false;
  s.bHorizontal = true;
  s.nPointerStyle = 0;
  // Also drops a colour given by Sld_SetBackColor, so owners set their colour after the type.
  s.nBackColor = JIX_SLD_DEFAULT_BACK;
  s.bVerticalFader = false;
  // Keeps the table index in range: type 20 takes the look of the last row and -3 that of row 0,
  // while nSliderType itself keeps the number given.
  const int t = std::clamp(s.nSliderType, 0, JIX_LAST_SLIDER_TYPE);
  const tyTypeLook& k = kTypeLook[t];
  if (k.nColor1 >= 0) {
    s.nPointerColor = k.nColor1;
    s.nPointerColor2 = k.nColor2;
  }
  // For the percent type a maximum of 100 gives 100 / 20 = 5 ticks.
  s.nTicks = k.nTicks >= 0 ? k.nTicks : s.nMax / 20;
  if (k.nForcedMax > 0) s.nMax = k.nForcedMax;
  s.bFaderLaw = k.bFaderLaw;
  s.bHorizontal = k.bHorizontal;
  s.nPointerStyle = k.nPointerStyle;
  // Both pan types share the same look; only this one overrides the caller's captions, the other
  // keeps them.
  if (t == JIX_ST_PAN) {
    s.sCaptionLeft = "L";
    s.sCaptionRight = "R";
  }
  if (t >= JIX_ST_FADER_1 && t <= JIX_ST_FADER_3) {
    s.nBackColor = 0x606060;
    // The knob images are fetched when a fader first finds its own missing; this must precede the
    // size queries below, on which the fader's geometry rests.
    if (!guiIsImage(gaFaderKnobImage[static_cast<size_t>(t - JIX_ST_FADER_1)])) catchMiscellaneousImages();
    s.nKnobImage = gaFaderKnobImage[static_cast<size_t>(t - JIX_ST_FADER_1)];
    s.nKnobWidth = guiImageWidth(s.nKnobImage);
    s.nKnobHeight = guiImageHeight(s.nKnobImage);
    s.nHalfKnobHeight = s.nKnobHeight >> 1;
    s.bVerticalFader = true;
  }
  calcUnitWidth(nSlider);
  // Overrides the 0 in the table rows of all fader-law types, level sliders as well as vertical
  // faders.
  if (s.bFaderLaw) s.nTicks = faderMarkSlots();
}

// Computes the fader's slot, line and knob travel from the canvas, the knob image and the top
// caption. With canvas height 200, knob height 40 and a caption ending at 10, the line runs from
// 30 to 180 and the travel from 34 to 176, which is 143 positions.
void setFaderVariables(int nSlider) {
  checkSliderNo(nSlider, "setFaderVariables(" + std::to_string(nSlider) + ")");
  tySldVars& s = sld(nSlider);
  // The slot is 22 pixels wide at scale 1 and 33 at scale 1.5.
  const int nSlotWidth = static_cast<int>(std::lround(_ScaleDPI_X_ * 22));
  s.nSlotLeft = (s.nCanvasWidth - nSlotWidth) >> 1;
  s.nSlotRight = s.nSlotLeft + nSlotWidth - 1;
  // Half the knob plus a fifth of that half: a knob of 40 gives 20 + 4 = 24. A knob centred at
  // either end of the travel thus keeps a gap of about a tenth of its height from the caption and
  // the canvas edge.
  const int a = s.nHalfKnobHeight + s.nHalfKnobHeight / 5;
  s.nKnobMargin = s.nKnobHeight / 10;
  s.nFaderLineTop = a + s.nTopCaptionY + s.nTopCaptionHeight - s.nKnobMargin;
  s.nFaderLineBottom = s.nCanvasHeight + s.nKnobMargin - a;
  s.nFaderLineLength = s.nFaderLineBottom - s.nFaderLineTop + 1;
  s.nFaderLineX = s.nSlotLeft + ((s.nSlotRight - s.nSlotLeft) >> 1);
  s.nKnobX = s.nFaderLineX - (s.nKnobWidth >> 1) + 1;
  s.nFaderTopY = s.nFaderLineTop + s.nKnobMargin;
  s.nFaderBottomY = s.nFaderLineBottom - s.nKnobMargin;
  // Both end positions count, hence the 1 added.
  s.nTravel = s.nFaderBottomY - s.nFaderTopY + 1;
  s.nRange = s.nMax - s.nMin;
  s.nTrackTop = s.nFaderLineTop;
  s.nTrackBottomMargin = s.nCanvasHeight - s.nFaderLineBottom;
  s.nHalfPointerHeight = s.nKnobHeight >> 1;
  s.nHalfPointerWidth = s.nKnobWidth >> 1;
  s.nTopCaptionWidth = s.nCanvasWidth;
  // fcSliderType made this call before the travel and range existed, so it is repeated now that
  // they are set; keep it below them.
  calcUnitWidth(nSlider);
  defineLevelMarkers(nSlider);
}

void Sld_Release(int nSlider) {
  // A second release, or a number never given out, does nothing.
  if (!known(nSlider) || !sld(nSlider).bExists) return;
  condFreeGadget(sld(nSlider).cvsSlider);
  sld(nSlider).bExists = false;
}

// ---------------------------------------------------------------------------
// Properties.

void Sld_SetValue(int nSlider, int nValue, int bForce) {
  if (!known(nSlider)) return;
  tySldVars& s = sld(nSlider);
  // Stored before the drag test, so Sld_GetValue returns the owner's value even while the pointer
  // stays with the mouse.
  s.nValue = nValue;
  // While the operator drags, an owner's value is kept but not shown, so the
  // pointer does not jump away from the mouse.
  if (s.bDragging && !bForce) return;
  setSliderValue(nSlider, nValue);
  // An owner refreshing its panel sets every slider again, most to the value
  // they show: those are not drawn again.
  if (!buttonShownAsIs(nSlider)) setButtonPos(nSlider);
}

void Sld_Let_max(int nSlider, int nMax) {
  if (!known(nSlider)) return;
  tySldVars& s = sld(nSlider);
  if (s.nMax == nMax) return;
  // Must be read before the new maximum overwrites the flag; the comparison below detects a change
  // between bounded and unbounded.
  const bool bWasUnbounded = s.bUnboundedMax;
  s.nMax = nMax;
  s.bUnboundedMax = nMax >= JIX_SLD_UNBOUNDED_MAX;
  // Replaces a factor set by Sld_Let_KeyFactorS, so a special factor has to be given after the
  // maximum.
  s.fKeyFactorS = static_cast<float>(nMax - s.nMin);
  calcUnitWidth(nSlider);
  // A value of 800 drops to 500 when the maximum becomes 500.
  if (s.nValue > s.nMax) s.nValue = s.nMax;
  if (s.bUnboundedMax != bWasUnbounded) {
    // The caption is cleared for good: going back to a bounded maximum redraws the slider but does
    // not restore the text.
    if (s.bUnboundedMax) s.sCaptionRight.clear();
    drawSlider(nSlider);
  }
  // After the cut above, only a value below the minimum can fail this test. The update is not
  // forced, so a drag in progress is left alone.
  if (s.nValue >= s.nMin && s.nValue <= s.nMax) Sld_SetValue(nSlider, s.nValue, 0);
}

void Sld_Let_BaseVal(int nSlider, int nBaseValue) {
  if (!known(nSlider)) return;
  letBaseValue(sld(nSlider), nBaseValue);
  setButtonPos(nSlider);
}

void Sld_SetBaseAndValue(int nSlider, int nBaseValue, int nValue) {
  if (!known(nSlider)) return;
  letBaseValue(sld(nSlider), nBaseValue);
  // The base goes in first because this call may draw; it is forced, so the value shows even
  // during a drag.
  Sld_SetValue(nSlider, nValue, 1);
}

void Sld_Let_SliderType(int nSlider, int nSliderType) {
  // Reports a bad number through the subscript check, where most setters here quietly ignore it.
  checkSliderNo(nSlider, buildSliderProcName("Sld_Let_SliderType", nSlider));
  sld(nSlider).nSliderType = nSliderType;
  fcSliderType(nSlider);
}

void Sld_SetEnabled(int nSlider, int bEnabled) {
  // Any nonzero argument counts as enabled, and an unchanged state returns before drawing.
  if (!known(nSlider) || sld(nSlider).bEnabled == (bEnabled != 0)) return;
  sld(nSlider).bEnabled = bEnabled != 0;
  drawButton(nSlider);
}
int Sld_GetEnabled(int nSlider) { return known(nSlider) && sld(nSlider).bEnabled ? 1 : 0; }

void Sld_SetBackColor(int nSlider, int nColor) {
  if (!known(nSlider) || sld(nSlider).nBackColor == nColor) return;
  sld(nSlider).nBackColor = nColor;
  drawButton(nSlider);
}
int Sld_GetBackColor(int nSlider) { return known(nSlider) ? sld(nSlider).nBackColor : 0; }

void Sld_SetVisible(int nSlider, int bVisible) {
  if (known(nSlider) && sld(nSlider).cvsSlider) setVisible(sld(nSlider).cvsSlider, bVisible);
}
void Sld_SetControlKeyAction(int nSlider, int nAction) {
  if (known(nSlider)) sld(nSlider).nControlKeyAction = nAction;
}
void Sld_SetTooltipType(int nSlider, int nType) {
  if (known(nSlider)) sld(nSlider).nTooltipType = nType;
}
void Sld_Let_KeyFactorS(int nSlider, float fFactor) {
  if (known(nSlider)) sld(nSlider).fKeyFactorS = fFactor;
}
void Sld_Let_KeyFactorL(int nSlider, float fFactor) {
  if (known(nSlider)) sld(nSlider).fKeyFactorL = fFactor;
}
void Sld_Let_PageLength(int nSlider, int nLength) {
  if (!known(nSlider)) return;
  sld(nSlider).nPageLength = nLength;
  // The unit width is worked out again because the page length has changed.
  calcUnitWidth(nSlider);
}
void Sld_Let_Format(int nSlider, int nFormat) {
  if (!known(nSlider)) return;
  sld(nSlider).nFormat = nFormat;
  drawSlider(nSlider);
}
void Sld_Let_AudPtr(int nSlider, int pAudPtr) {
  if (known(nSlider)) sld(nSlider).nAudPtr = pAudPtr;
}
int Sld_GetAudPtr(int nSlider) { return known(nSlider) ? sld(nSlider).nAudPtr : -1; }
void Sld_Let_LineCount(int nSlider, int nCount) {
  if (!known(nSlider)) return;
  // Limited before the comparison, so the stored count cannot exceed the positions that nLinePos
  // holds.
  nCount = std::clamp(nCount, 0, JIX_SLD_MAX_LINES);
  if (sld(nSlider).nLineCount == nCount) return;
  sld(nSlider).nLineCount = nCount;
  setButtonPos(nSlider);
}
// Only stores the position, without drawing. Setting the positions before Sld_Let_LineCount lets
// the redraw on a changed count use them.
void Sld_Let_LinePos(int nSlider, int nIndex, int nValue) {
  if (known(nSlider) && nIndex >= 0 && nIndex < JIX_SLD_MAX_LINES)
    sld(nSlider).nLinePos[static_cast<size_t>(nIndex)] = nValue;
}
void Sld_SetTrimFactor(int nSlider, float fFactor) {
  if (known(nSlider)) sld(nSlider).fTrimFactor = fFactor;
}
void Sld_SetXFactor(int nSlider, float fFactor) {
  if (known(nSlider)) sld(nSlider).fXFactor = fFactor;
}
void Sld_SetYFactor(int nSlider, float fFactor) {
  if (known(nSlider)) sld(nSlider).fYFactor = fFactor;
}
// An unknown slider answers 1, which leaves a size multiplied by it unchanged.
float Sld_GetXFactor(int nSlider) { return known(nSlider) ? sld(nSlider).fXFactor : 1.0f; }
float Sld_GetYFactor(int nSlider) { return known(nSlider) ? sld(nSlider).fYFactor : 1.0f; }
void Sld_SetPanelIndex(int nSlider, int nPanel) {
  if (known(nSlider)) sld(nSlider).nPanelIndex = nPanel;
}
void Sld_ResizeGadget(int nSlider, const std::string&, int x, int y, int nWidth, int nHeight) {
  // Moves the canvas gadget alone; the sizes kept in the record are not updated here.
  if (known(nSlider) && sld(nSlider).cvsSlider) guiResizeGadget(sld(nSlider).cvsSlider, x, y, nWidth, nHeight);
}
int Sld_GetValue(int nSlider) { return known(nSlider) ? sld(nSlider).nValue : 0; }
bool Sld_GetMouseDown(int nSlider) { return known(nSlider) && sld(nSlider).bMouseDown; }
int Sld_GetMin(int nSlider) { return known(nSlider) ? sld(nSlider).nMin : 0; }
int Sld_GetMax(int nSlider) { return known(nSlider) ? sld(nSlider).nMax : 0; }
// An unknown slider answers with the no-base marker, since 0 could be a real base value.
int Sld_GetBaseVal(int nSlider) { return known(nSlider) ? sld(nSlider).nBaseValue : JIX_SLD_NO_BASE; }
float Sld_GetLevel(int nSlider) { return known(nSlider) ? sld(nSlider).fLevel : 0.0f; }
int Sld_GetSliderType(int nSlider) { return known(nSlider) ? sld(nSlider).nSliderType : 0; }
int Sld_GetCanvas(int nSlider) { return known(nSlider) ? sld(nSlider).cvsSlider : 0; }
// Position and size are asked of the gadget, not read from the record, so they follow
// Sld_ResizeGadget.
int Sld_GadgetX(int nSlider) { return known(nSlider) ? guiGadgetX(sld(nSlider).cvsSlider) : 0; }
int Sld_GadgetY(int nSlider) { return known(nSlider) ? guiGadgetY(sld(nSlider).cvsSlider) : 0; }
int Sld_GadgetWidth(int nSlider) { return known(nSlider) ? guiGadgetWidth(sld(nSlider).cvsSlider) : 0; }
int Sld_GadgetHeight(int nSlider) { return known(nSlider) ? guiGadgetHeight(sld(nSlider).cvsSlider) : 0; }
