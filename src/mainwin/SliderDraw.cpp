// Slider layout and drawing: caption areas, track, groove and pointer size
// for the canvas size; value to caption texts; the drawing of background,
// captions, groove, ticks or fader marks, marker lines, level points, base
// marker and pointer. Main thread only.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "common/ErrorRecord.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "ui/Resizer.h"

namespace {

// Red sits in the low byte, the 0x00BBGGRR order of the colour fields, so rgb(0, 255, 255) gives
// 0xFFFF00.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int kYellow = rgb(255, 255, 0);
constexpr int kWhite = rgb(255, 255, 255);
constexpr int kBlack = 0;
constexpr int kSilver = rgb(192, 192, 192);
constexpr int kDisabledPointer = rgb(208, 208, 208);
// Near-black outlines that differ from the groove's black, so that a
// pointer's flood fill stops only at its own outline.
constexpr int kPointerOutline = rgb(2, 1, 1);
constexpr int kBaseMarkOutline = rgb(1, 1, 1);
constexpr int kActivePanelBack = rgb(128, 109, 109);
constexpr int kLoopMarkerColor = rgb(0, 255, 255);
constexpr int kMaxCanvasSide = 2000;
// The minus-infinity label, drawn in the symbol font's place.
const std::string kInfinityLabel = "- \u221E";

// -1 means not measured yet. drawSldPointer sets it once and the value then serves every slider
// for the rest of the run.
int gnRoundBoxRadius = -1;   // measured on the first pointer drawn
bool gbMissingCanvasShown = false;

// Does no range check, so the number must be a valid one by the time it gets here. The reference
// points into a vector and dies if the table is reallocated, so don't hold it across the creation
// of a slider.
tySldVars& sld(int nSlider) { return aSldVars[static_cast<size_t>(nSlider)]; }
// Halves round away from zero: 105.5 becomes 106 and -2.5 becomes -3.
int roundInt(double d) { return static_cast<int>(std::lround(d)); }

// The cue panel flag wins when both flags are set; symbolFont decides in the same order, so the
// two fonts stay a pair.
int captionFont(const tySldVars& s) { return s.bCuePanelFonts ? 37 : s.bMainWindowFonts ? 29 : 8; }
int symbolFont(const tySldVars& s) { return s.bCuePanelFonts ? 43 : s.bMainWindowFonts ? 36 : 20; }

// When the chosen font doesn't exist, nothing is selected and the text comes out in whatever font
// the drawing has.
void selectFont(const tySldVars& s) {
  const int nFont = s.bSymbolFontInUse ? s.nSymbolFontNo : s.nFontNo;
  if (nFont > 0 && guiIsFont(nFont)) guiDrawingFont(nFont);
}

// Opens drawing on the canvas unless already open; true when it opened it.
bool sldStartDrawing(tySldVars& s) {
  // Lets drawing steps nest: an inner step finds the canvas open, gets false and so leaves the
  // closing to the outer one. False also comes back when opening failed, so callers must test
  // bDrawingStarted, not the result, before they draw.
  if (s.bDrawingStarted) return false;
  s.bDrawingStarted = guiStartDrawingCanvas(s.cvsSlider);
  return s.bDrawingStarted;
}
// bOpened must be the result of the matching sldStartDrawing. Passing true from a nested step
// would end the drawing under its caller.
void sldStopDrawing(tySldVars& s, bool bOpened) {
  if (!bOpened) return;
  guiStopDrawing();
  s.bDrawingStarted = false;
}

void drawSldBoxes(tySldVars& s, int x, int y, int w, int h, int nColor) {
  const bool bOpened = sldStartDrawing(s);
  if (s.bDrawingStarted) guiBox(x, y, w, h, nColor);
  sldStopDrawing(s, bOpened);
}

// A caption at y in its area, centred when narrower than the area.
void drawCaptionText(const std::string& sText, int nAreaX, int nAreaWidth, int y, int nBack) {
  if (sText.empty()) return;
  const int w = guiTextWidth(sText);
  // In an area 60 wide at x 140, a text 40 wide starts at 150. A text as wide as the area or wider
  // starts at its left edge and may run past the right one.
  const int x = w < nAreaWidth ? nAreaX + (nAreaWidth - w) / 2 : nAreaX;
  guiDrawText(x, y, sText, kYellow, nBack);
}

// Checks that may end drawing before it starts: a missing canvas (told once
// per run) and a canvas size no slider can have.
bool canvasUsable(int nSlider, bool bRaiseWhenMissing) {
  const tySldVars& s = sld(nSlider);
  if (!guiIsGadget(s.cvsSlider)) {
    const std::string sText = s.sName + ", IsGadget(\\cvsSlider) returned #False, \\cvsSlider=G" +
                              std::to_string(s.cvsSlider) + ", h=" + std::to_string(nSlider);
    // drawCaption asks for the program error, drawButton for the message box. The flag behind the
    // box is shared by all sliders, so a second slider without a canvas is passed over silently.
    if (bRaiseWhenMissing) {
      setGlobalError(JIX_ERROR_MISC, 0, 0, sText, buildSliderProcName("drawCaption", nSlider));
      raiseProgramError(JIX_ERROR_MISC);
    }
    if (!gbMissingCanvasShown) {
      gbMissingCanvasShown = true;
      jixMessageRequester("JIX 11", sText, MB_ICONERROR);
    }
    return false;
  }
  // Sides from 1 to 2000 pass. The sizes tested are those stored by the last layout, not read
  // afresh from the canvas.
  if (s.nCanvasWidth < 1 || s.nCanvasWidth > kMaxCanvasSide || s.nCanvasHeight < 1 ||
      s.nCanvasHeight > kMaxCanvasSide) {
    setGlobalError(JIX_ERROR_MISC, 0, 0,
                   s.sName + " \\nCanvasWidth=" + std::to_string(s.nCanvasWidth) +
                       ", \\nCanvasHeight=" + std::to_string(s.nCanvasHeight),
                   buildSliderProcName("drawButton", nSlider));
    raiseProgramError(JIX_ERROR_MISC);
  }
  return true;
}

void drawSldPointer(tySldVars& s, int x1, int y1, int x2, int y2, int nColor1, int nColor2, int nOutline);

void drawMarkLines(tySldVars& s) {
  // A maximum of 0 or less would make the division below meaningless.
  if (s.bUnboundedMax || s.nMax <= 0) return;
  for (int i = 0; i < s.nLineCount && i < JIX_SLD_MAX_LINES; ++i) {
    const int nPos = s.nLinePos[static_cast<size_t>(i)];
    if (nPos > s.nMax) continue;
    // The position becomes a share of the travel, held to its last pixel as the pointer is. With
    // nMax 10000 and a travel of 201, position 5000 gives 100.5, and position 10000 gives 200
    // instead of 201.
    const double p = std::min(static_cast<double>(nPos) / s.nMax * s.nTravel, static_cast<double>(s.nTravel - 1));
    if (s.bHorizontal) {
      const int x = roundInt(s.nTrackLeft + p);
      guiLine(x, 2, x, s.nCanvasHeight - 4, kLoopMarkerColor);
    } else if (s.bVerticalFader) {
      const int y = roundInt(s.nFaderTopY + p);
      guiLine(s.nSlotLeft, y, s.nSlotRight, y, kSilver);
    } else {
      const int y = roundInt(s.nTrackTop + p);
      guiLine(2, y, s.nCanvasWidth - 4, y, kYellow);
    }
  }
}

void drawTickLines(tySldVars& s) {
  if (s.bUnboundedMax) return;
  const int w = s.nCanvasWidth, h = s.nCanvasHeight;
  if (s.bFaderLaw) {
    // Fader-law marks are pixel offsets worked out beforehand, one per slot. A slot of length 0 is
    // an unused mark and is skipped.
    for (int i = 0; i <= s.nTicks && i < JIX_SLD_MAX_MARKS; ++i) {
      const int nLen = s.nFaderMarkLength[static_cast<size_t>(i)];
      if (nLen <= 0) continue;
      const int p = s.nFaderMarks[static_cast<size_t>(i)];
      if (s.bHorizontal) {
        guiLine(s.nTrackLeft + p, h - nLen, s.nTrackLeft + p, h, kYellow);
      } else if (s.bVerticalFader) {
        // A vertical fader's marks are centred on its slot and measured upwards from the foot, as
        // its values are. With a slot from 10 to 30 the centre is 20, and a mark of length 8
        // starts at x 16.
        const int c = s.nSlotLeft + ((s.nSlotRight - s.nSlotLeft) >> 1);
        const int y = s.nFaderBottomY - p;
        const int x = c - (nLen >> 1);
        guiLine(x, y, x + nLen + 1, y, kSilver);
      } else {
        guiLine(w - nLen, s.nTrackTop + p, w, s.nTrackTop + p, kYellow);
      }
    }
  } else {
    // nTicks counts the gaps, so there is one line more than that: 10 ticks over a travel of 200
    // are 20 pixels apart and give 11 lines, from 0 to 200.
    for (int i = 0; i <= s.nTicks; ++i) {
      if (s.bHorizontal) {
        const int x = roundInt(i * s.fTickSpacing + s.nTrackLeft);
        guiLine(x, h - h / 10 - 2, x, h, kYellow);
      } else {
        const int y = roundInt(i * s.fTickSpacing + s.nTrackTop);
        guiLine(w - w / 10 - 2, y, w, y, kYellow);
      }
    }
  }
  if (s.nLineCount > 0) drawMarkLines(s);
}

// The white line one pixel below or to the right of the black one makes the groove look cut into
// the surface.
void drawGroove(const tySldVars& s) {
  guiLine(s.nGrooveX1, s.nGrooveY1, s.nGrooveX2, s.nGrooveY2, kBlack);
  if (s.bHorizontal) guiLine(s.nGrooveX1, s.nGrooveY1 + 1, s.nGrooveX2, s.nGrooveY2 + 1, kWhite);
  else guiLine(s.nGrooveX1 + 1, s.nGrooveY1, s.nGrooveX2 + 1, s.nGrooveY2, kWhite);
}

// Draws both the base marker and the pointer, in the shape of nPointerStyle. Which arguments count
// depends on the style: the pentagon uses nColor1 and the outline, the gradient box both colours
// but no outline, the knob image only y1. A style without a case draws nothing.
void drawSldPointer(tySldVars& s, int x1, int y1, int x2, int y2, int nColor1, int nColor2, int nOutline) {
  if (gnRoundBoxRadius < 0) gnRoundBoxRadius = roundInt(_ScaleDPI_X_ * 6);
  switch (s.nPointerStyle) {
    case 0:
      if (s.bHorizontal) {
        // The right edge is x1 + 2 * h, not x2, which keeps the tip in the middle when the width
        // is odd: from 20 to 31, h is 5, the tip is at 25 and the right edge at 30.
        const int h = (x2 - x1) >> 1;
        guiLine(x1 + h, y2, x1, y2 - h, nOutline);
        guiLine(x1, y2 - h + 1, x1, y1, nOutline);
        guiLine(x1, y1, x1 + 2 * h, y1, nOutline);
        guiLine(x1 + 2 * h, y1, x1 + 2 * h, y2 - h + 1, nOutline);
        guiLine(x1 + 2 * h, y2 - h, x1 + h, y2, nOutline);
        // The fill spreads from just inside the corner until it meets nOutline, so the five lines
        // above must form a closed shape; a gap would let the colour run over the canvas.
        guiFillArea(x1 + 1, y1 + 1, nOutline, nColor1);
      } else {
        // The sideways pentagon takes its size from the height alone and ignores x2: a height of
        // 10 gives a body 10 wide and a tip 15 to the right of x1.
        const int t = y2 - y1, e = t >> 1;
        const int xy[] = {x1 + t + e, y1 + e, x1 + t, y1, x1, y1, x1, y1 + 2 * e, x1 + t, y1 + 2 * e};
        guiDrawingMode(GUI_DRAW_OUTLINED);
        guiPolygon(xy, 5, nOutline);
        guiDrawingMode(GUI_DRAW_DEFAULT);
        guiFillArea(x1 + t + e - 2, y1 + e, nOutline, nColor1);
      }
      break;
    case 1:
      guiDrawingMode(GUI_DRAW_GRADIENT);
      guiGradientColors(nColor2, nColor1);
      guiLinearGradient(x1, y1, x2, y2);
      if (s.bHorizontal) guiRoundBox(x1, y1 + 1, x2 - x1 + 1, y2 - y1 + 1, gnRoundBoxRadius, gnRoundBoxRadius, nColor1);
      else guiRoundBox(x1 + 1, y1, x2 - x1 + 1, y2 - y1 + 1, gnRoundBoxRadius, gnRoundBoxRadius, nColor1);
      // The mode belongs to the whole drawing session, so each case that changes it puts the
      // default back for the steps that follow.
      guiDrawingMode(GUI_DRAW_DEFAULT);
      break;
    case 3:
    case 4:
    case 5:
      guiDrawingMode(GUI_DRAW_TRANSPARENT);
      // drawVertical leaves groove and marks out for a vertical fader, so they are laid down here,
      // under the knob: marks first, then the slot line, then the image. Without a knob image only
      // the marks appear.
      drawTickLines(s);
      if (guiIsImage(s.nKnobImage)) {
        guiLine(s.nFaderLineX, s.nFaderLineTop, s.nFaderLineX, s.nFaderLineBottom, kBlack);
        guiLine(s.nFaderLineX + 1, s.nFaderLineTop, s.nFaderLineX + 1, s.nFaderLineBottom, kWhite);
        guiDrawImage(s.nKnobImage, s.nKnobX, y1);
      }
      guiDrawingMode(GUI_DRAW_DEFAULT);
      break;
    case 6:
      // The box in the outline colour comes first and the thumb is drawn one pixel inside it,
      // which leaves a thin frame.
      guiBox(x1, y1, x2 - x1 + 1, y2 - y1 + 1, nOutline);
      guiDrawingMode(GUI_DRAW_GRADIENT);
      guiGradientColors(nColor2, nColor1);
      guiLinearGradient(x1, y1 + 1, x1, y2 - 1);
      guiRoundBox(x1 + 1, y1 + 1, x2 - x1 - 1, y2 - y1 - 1, 2, 2, nColor1);
      guiDrawingMode(GUI_DRAW_DEFAULT);
      break;
    default:
      break;
  }
}

void drawKnob(tySldVars& s) { guiBox(0, 0, s.nCanvasWidth, s.nCanvasHeight, s.nBackColor); }

void drawScrollBar(tySldVars& s) {
  guiBox(0, 0, s.nCanvasWidth, s.nCanvasHeight, s.nBackColor);
  drawGroove(s);
  // A value below the minimum means that no pointer is shown. The extent is set to the not-drawn
  // mark so that it doesn't keep the place of an earlier pointer.
  if (s.nValue < s.nMin) {
    s.nPointerX1 = s.nPointerX2 = JIX_SLD_NOT_DRAWN;
    return;
  }
  // This is the thumb's left edge, with no track offset, because calcUnitWidth has already taken
  // the thumb's width out of the travel. At 0.297 pixels per unit, value 750 puts it at 223.
  const int x1 = roundInt((s.nValue - s.nMin) * static_cast<double>(s.fUnitWidth));
  const int x2 = x1 + s.nPointerWidth;
  const int y1 = s.nHalfHeight - s.nHalfPointerHeight - 1;
  const int y2 = s.nHalfHeight + s.nHalfPointerHeight - 1;
  const int c1 = s.bEnabled ? s.nPointerColor : kDisabledPointer;
  const int c2 = s.bEnabled ? s.nPointerColor2 : kDisabledPointer;
  drawSldPointer(s, x1, y1, x2, y2, c1, c2, kPointerOutline);
  s.nPointerX1 = x1;
  s.nPointerX2 = x2;
}

// For the two target types, which show a line of text and no pointer. The background is cleared
// even when the text is empty, so an old caption doesn't stay behind.
void drawCaption(int nSlider) {
  tySldVars& s = sld(nSlider);
  if (!canvasUsable(nSlider, true)) return;
  const bool bOpened = sldStartDrawing(s);
  if (!s.bDrawingStarted) return;
  guiBox(0, 0, s.nCanvasWidth, s.nCanvasHeight, s.nBackColor);
  selectFont(s);
  if (!s.sTargetCaption.empty()) drawCaptionText(s.sTargetCaption, 0, s.nCanvasWidth, 0, s.nBackColor);
  sldStopDrawing(s, bOpened);
}

// The highlight replaces the default background only; a slider given its own colour keeps it.
// buttonShownAsIs asks here too, so a panel that becomes active makes its sliders count as
// changed.
int backgroundFor(const tySldVars& s) {
  if (s.nPanelIndex >= 0 && s.nBackColor == JIX_SLD_DEFAULT_BACK && Pnl_ActiveOrComplete(s.nPanelIndex) &&
      getBackColorFromColorScheme(JIX_COL_DA) != getBackColorFromColorScheme(JIX_COL_DP))
    return kActivePanelBack;
  return s.nBackColor;
}

// Paints from back to front: captions, waveform or groove with ticks, level points, base marker,
// pointer. A later step covers an earlier one, so the pointer must stay last.
void drawHorizontal(int nSlider, int nBack) {
  tySldVars& s = sld(nSlider);
  if (s.nLeftCaptionWidth > 0) drawCaptionText(s.sCaptionLeft, s.nLeftCaptionX, s.nLeftCaptionWidth, 0, nBack);
  if (s.nRightCaptionWidth > 0) {
    // drawButton has selected the text font for the left caption; the symbol font is needed from
    // here on, for the minus-infinity label on the right.
    if (s.bSymbolFontInUse) selectFont(s);
    drawCaptionText(s.sCaptionRight, s.nRightCaptionX, s.nRightCaptionWidth, 0, nBack);
  }
  // The waveform is tried only when all the conditions before it hold. If drawing it fails, the
  // slider falls back to groove and ticks, and the pointer below takes its usual shape.
  const bool bGraph = s.nSliderType == JIX_ST_PROGRESS && s.nFormat == 1 && s.bGraphLoaded && drawSldAudioGraph(nSlider);
  if (!bGraph) {
    drawGroove(s);
    drawTickLines(s);
  }
  if (s.nMaxSldLvlPt > 0) drawSldLvlPts(nSlider);
  if (s.nBaseValue == JIX_SLD_NO_BASE) {
    s.nBaseMarkX1 = s.nBaseMarkX2 = JIX_SLD_NOT_DRAWN;
  } else {
    // Value to left edge: with a range of 0 to 100, 2 pixels per unit, a track starting at 5 and a
    // half width of 5, base value 50 gives 100 + 5 - 5 = 100. The pointer uses the same sum, so
    // equal values coincide.
    const int x1 = roundInt((s.nBaseValue - s.nMin) * static_cast<double>(s.fUnitWidth) + s.nTrackLeft - s.nHalfPointerWidth);
    const int x2 = x1 + s.nPointerWidth;
    drawSldPointer(s, x1, s.nHalfHeight - s.nHalfPointerHeight - 1, x2, s.nHalfHeight + s.nHalfPointerHeight - 1,
                   s.nBaseMarkColor, s.nBaseMarkColor, kBaseMarkOutline);
    s.nBaseMarkX1 = x1;
    s.nBaseMarkX2 = x2;
  }
  if (s.nValue < s.nMin) {
    s.nPointerX1 = s.nPointerX2 = JIX_SLD_NOT_DRAWN;
  } else if (bGraph) {
    // Over a waveform the pointer is a single line, measured from the end of the left caption with
    // no half width taken off, so both ends of its extent are equal.
    const int x = roundInt((s.nValue - s.nMin) * static_cast<double>(s.fUnitWidth) + s.nLeftCaptionWidth);
    guiLine(x, 0, x, s.nCanvasHeight - 1, kWhite);
    s.nPointerX1 = s.nPointerX2 = x;
  } else {
    const int x1 = roundInt((s.nValue - s.nMin) * static_cast<double>(s.fUnitWidth) + s.nTrackLeft - s.nHalfPointerWidth);
    const int x2 = x1 + s.nPointerWidth;
    drawSldPointer(s, x1, s.nHalfHeight - s.nHalfPointerHeight - 1, x2, s.nHalfHeight + s.nHalfPointerHeight - 1,
                   s.bEnabled ? s.nPointerColor : kDisabledPointer, s.bEnabled ? s.nPointerColor2 : kDisabledPointer,
                   kPointerOutline);
    s.nPointerX1 = x1;
    s.nPointerX2 = x2;
  }
}

void drawVertical(int nSlider, int nBack) {
  tySldVars& s = sld(nSlider);
  if (s.nTopCaptionHeight > 0) drawCaptionText(s.sCaptionTop, 0, s.nTopCaptionWidth, 0, nBack);
  if (s.nBottomCaptionHeight > 0) drawCaptionText(s.sCaptionBottom, 0, s.nBottomCaptionWidth, s.nBottomCaptionY, nBack);
  if (!s.bVerticalFader) {
    drawGroove(s);
    drawTickLines(s);
  }
  // Base marker and pointer share these sides; only their heights along the track differ.
  const int x1 = s.nHalfWidth - s.nHalfPointerWidth - 1, x2 = s.nHalfWidth + s.nHalfPointerWidth - 1;
  if (s.nBaseValue == JIX_SLD_NO_BASE) {
    s.nBaseMarkY1 = s.nBaseMarkY2 = JIX_SLD_NOT_DRAWN;
  } else {
    // Measured along the travel as the pointer is, so a base value sits where
    // the pointer stands at that value (a fader's travel runs up from its foot).
    const double fBaseAlong = (s.nBaseValue - s.nMin) * static_cast<double>(s.fUnitWidth);
    const int y1 = s.bVerticalFader ? roundInt(s.nFaderBottomY - fBaseAlong - s.nHalfPointerHeight)
                                    : roundInt(fBaseAlong + s.nTrackTop - s.nHalfPointerHeight);
    drawSldPointer(s, x1, y1, x2, y1 + s.nPointerHeight, s.nBaseMarkColor, s.nBaseMarkColor, kBaseMarkOutline);
    s.nBaseMarkY1 = y1;
    s.nBaseMarkY2 = y1 + s.nPointerHeight;
  }
  if (s.nValue < s.nMin) {
    s.nPointerY1 = s.nPointerY2 = JIX_SLD_NOT_DRAWN;
    return;
  }
  const double fAlong = (s.nValue - s.nMin) * static_cast<double>(s.fUnitWidth);
  // A fader counts up from its foot, other vertical sliders down from the top of the track. With
  // the foot at 150, 0.01 pixels per unit and a half height of 10, value 10000 puts the top edge
  // at 150 - 100 - 10 = 40.
  const int y1 = s.bVerticalFader ? roundInt(s.nFaderBottomY - fAlong - s.nHalfPointerHeight)
                                  : roundInt(fAlong + s.nTrackTop - s.nHalfPointerHeight);
  drawSldPointer(s, x1, y1, x2, y1 + s.nPointerHeight, s.bEnabled ? s.nPointerColor : kDisabledPointer,
                 s.bEnabled ? s.nPointerColor2 : kDisabledPointer, kPointerOutline);
  s.nPointerY1 = y1;
  s.nPointerY2 = y1 + s.nPointerHeight;
}

}  // namespace

// Lays the slider out afresh and redraws it. The order matters: canvas size and fonts first, then
// caption areas, then the track between them, then pixels per unit, and marks and drawing last,
// since each step reads what the one before stored. With nResize other than 1 the canvas keeps its
// size and only the layout is redone.
void Sld_Resize(int nSlider, int nResize, float fXFactor, float fYFactor, int bOddHeight) {
  const std::string sProc = buildSliderProcName("Sld_Resize", nSlider);
  checkSliderNo(nSlider, sProc);
  assertThreadProc(JIX_THREAD_MAIN, sProc);
  tySldVars& s = sld(nSlider);
  const int cvs = s.cvsSlider;
  // Remembered so that a slider that was hidden before the call stays hidden after it.
  const bool bWasVisible = guiIsGadget(cvs) && !guiGadgetHidden(cvs);
  if (bWasVisible) guiHideGadget(cvs, true);
  if (nResize == 1 && (s.bMainWindowFonts || s.bCuePanelFonts) && guiIsGadget(cvs)) {
    resizeControl(cvs, 0, fYFactor, -1, s.bMainWindowFonts ? 1 : 0, fXFactor);
    // Rounds the height up to an odd number: 24 becomes 25, and 25 stays.
    if (bOddHeight) guiResizeGadget(cvs, GUI_KEEP, GUI_KEEP, GUI_KEEP, ((guiGadgetHeight(cvs) >> 1) * 2) + 1);
  }
  s.nFontNo = captionFont(s);
  s.nSymbolFontNo = symbolFont(s);
  s.nDrawingFontID = s.bSymbolFontInUse ? s.nSymbolFontNo : s.nFontNo;

  // A window built before its fonts exist measures in the default font.
  const int nMeasureFont = guiIsFont(s.nFontNo) ? s.nFontNo : 0;
  // Cleared first because the type may have changed since the last layout, and types without a
  // case below have no caption area.
  s.nLeftCaptionWidth = s.nRightCaptionWidth = 0;
  s.nTopCaptionHeight = s.nBottomCaptionHeight = 0;
  switch (s.nSliderType) {
    // The areas are measured from sample texts, not from the present captions, so the track
    // doesn't shift as the value changes.
    case JIX_ST_PROGRESS: s.nLeftCaptionWidth = s.nRightCaptionWidth = GetTextWidth("_8:88.88_", nMeasureFont); break;
    case JIX_ST_PAN: s.nLeftCaptionWidth = s.nRightCaptionWidth = GetTextWidth("_R_", nMeasureFont); break;
    case JIX_ST_LEVEL_DB: s.nRightCaptionWidth = GetTextWidth("_-INF_", nMeasureFont); break;
    case JIX_ST_PERCENT: s.nRightCaptionWidth = GetTextWidth("_100%_", nMeasureFont); break;
    default: break;
  }
  if (s.bVerticalFader) s.nTopCaptionHeight = GetTextHeight("Wg", nMeasureFont);

  // Without a canvas the sizes of the last layout stay in force.
  if (guiIsGadget(cvs)) {
    s.nCanvasX = guiGadgetX(cvs);
    s.nCanvasY = guiGadgetY(cvs);
    s.nCanvasWidth = guiGadgetWidth(cvs);
    s.nCanvasHeight = guiGadgetHeight(cvs);
  }
  s.nHalfWidth = s.nCanvasWidth >> 1;
  s.nHalfHeight = s.nCanvasHeight >> 1;
  const int w = s.nCanvasWidth, h = s.nCanvasHeight;
  if (s.bHorizontal) {
    s.nLeftCaptionX = 0;
    s.nRightCaptionX = w - s.nRightCaptionWidth;
    s.nPointerHeight = s.nSliderType == JIX_ST_SCROLLBAR ? roundInt(h - _ScaleDPI_Y_ * 2) : (h * 3) >> 2;
    s.nPointerWidth = roundInt(_ScaleDPI_X_ * 10);
    s.nHalfPointerHeight = s.nPointerHeight >> 1;
    s.nHalfPointerWidth = s.nPointerWidth >> 1;
    s.nTrackLeft = s.nHalfPointerWidth + s.nLeftCaptionWidth;
    s.nTrackRightMargin = s.nHalfPointerWidth + s.nRightCaptionWidth;
    // Example at scale 1 with captions 40 wide on a canvas of 200: the pointer is 10 wide, the
    // track starts at 45, the right margin is 45 and the length is 200 - 45 - 45 - 2 = 108.
    s.nTrackLength = w - s.nTrackLeft - s.nTrackRightMargin - 2;
    s.nTravel = s.nTrackLength;
    s.nGrooveX1 = s.nTrackLeft;
    s.nGrooveX2 = s.nTrackLeft + s.nTrackLength;
    s.nGrooveY1 = s.nGrooveY2 = static_cast<int>(std::floor(h * 0.4));
    // The click area reaches from caption to caption, wider than the track by half a pointer at
    // each end, so a pointer at its limit can still be caught.
    s.nClickX1 = s.nLeftCaptionWidth;
    s.nClickX2 = w - s.nRightCaptionWidth;
  } else {
    s.nTopCaptionY = 0;
    s.nBottomCaptionY = h - s.nBottomCaptionHeight;
    s.nPointerWidth = (w * 3) >> 2;
    s.nPointerHeight = roundInt(_ScaleDPI_Y_ * 10);
    s.nHalfPointerHeight = s.nPointerHeight >> 1;
    s.nHalfPointerWidth = s.nPointerWidth >> 1;
    s.nTrackTop = s.nHalfPointerHeight + s.nTopCaptionHeight;
    s.nTrackBottomMargin = s.nHalfPointerHeight + s.nBottomCaptionHeight;
    s.nTrackLength = h - s.nTrackTop - s.nTrackBottomMargin - 2;
    s.nTravel = s.nTrackLength;
    s.nGrooveY1 = s.nTrackTop;
    s.nGrooveY2 = s.nTrackTop + s.nTrackLength;
    s.nGrooveX1 = s.nGrooveX2 = static_cast<int>(std::floor(w * 0.4));
    s.nClickY1 = s.nTopCaptionHeight;
    s.nClickY2 = h - s.nBottomCaptionHeight;
  }
  // Must follow the track layout, whose travel it divides. For a scroll bar it also replaces the
  // pointer width and track set above.
  calcUnitWidth(nSlider);
  if (s.bVerticalFader) {
    // The fader's travel is that of its knob, not the generic track's: its
    // geometry is worked out again for the new size.
    setFaderVariables(nSlider);
    s.nPointerHeight = s.nKnobHeight;
    s.nPointerWidth = s.nKnobWidth;
  } else if (s.bFaderLaw) {
    defineLevelMarkers(nSlider);
  } else {
    s.fTickSpacing = s.nTicks > 0 ? static_cast<float>(s.nTravel) / static_cast<float>(s.nTicks) : 0.0f;
  }
  // Drawn while the canvas is still hidden, so the half-finished state isn't seen.
  if (s.bCreated) setButtonPos(nSlider);
  if (bWasVisible) guiHideGadget(cvs, false);
}

void calcUnitWidth(int nSlider) {
  tySldVars& s = sld(nSlider);
  if (s.nSliderType == JIX_ST_SCROLLBAR) {
    s.nRange = s.nMax - s.nMin;
    if (s.nRange > 0) {
      // Held to the range so that the thumb can't grow wider than the canvas. The initial page
      // length of -1 counts as 0.
      const int nPage = std::clamp(s.nPageLength, 0, s.nRange);
      // Multiplied in 64 bits because the product can pass the int limit: a width of 1000 and a
      // page of 3600000 make 3.6 billion. With a canvas of 400, a range of 1000 and a page of 250
      // the thumb is 100 wide.
      s.nPointerWidth = static_cast<int>(static_cast<int64_t>(s.nCanvasWidth) * nPage / s.nRange);
    }
    s.nHalfPointerWidth = s.nPointerWidth >> 1;
    s.nLeftCaptionWidth = s.nRightCaptionWidth = 0;
    s.nTrackLeft = s.nTrackRightMargin = s.nHalfPointerWidth;
    s.nTrackLength = s.nCanvasWidth - s.nTrackLeft - s.nTrackRightMargin;
    s.nTravel = s.nTrackLength;
    s.nGrooveX1 = s.nTrackLeft;
    s.nGrooveX2 = s.nTrackLeft + s.nTrackLength;
    s.nClickX1 = 0;
    s.nClickX2 = s.nCanvasWidth;
    // Three pixels are held back at the right: in that example the travel is 300, a unit 297 /
    // 1000, and a thumb at value 1000 would end at 397 of 400.
    s.fUnitWidth = s.nRange > 0 ? static_cast<float>(s.nTravel - 3) / static_cast<float>(s.nRange)
                                : static_cast<float>(s.nTravel);
    return;
  }
  // A range of 0 stands for an unbounded or empty one and keeps it out of the division below.
  s.nRange = s.nMax < JIX_SLD_UNBOUNDED_MAX ? s.nMax - s.nMin : 0;
  // One less than the travel, so that the maximum falls on its last pixel: a travel of 201 over
  // 100 units gives 2 pixels each and puts value 100 at 200.
  s.fUnitWidth = s.nRange > 0 ? static_cast<float>(s.nTravel - 1) / static_cast<float>(s.nRange)
                              : static_cast<float>(s.nTravel);
}

// Works out the texts and the level that belong to a value. It neither stores nValue nor draws,
// and it doesn't check the number; setSliderValue does that for outside callers.
void setSliderValueInternal(int nSlider, int nValue) {
  tySldVars& s = sld(nSlider);
  switch (s.nSliderType) {
    case JIX_ST_PROGRESS:
      // Left the time reached, right the time left: a range of 60000 and a value of 15000 give
      // 15000 and 45000. nRange comes from calcUnitWidth, which must have run for the present
      // maximum.
      s.sCaptionLeft = timeToString(nValue, s.nRange);
      s.sCaptionRight = s.bUnboundedMax ? std::string() : timeToString(s.nRange - nValue, s.nRange);
      break;
    case JIX_ST_LEVEL_DB:
      s.fLevel = sliderValueToLevel(nValue, s.fTrimFactor);
      Sld_SetDBLabel(nSlider, levelToDBString(s.fLevel, false, true));
      break;
    // Without a label, but the level is kept all the same: a new maximum
    // level puts every level fader back at the position of its level.
    case JIX_ST_LEVEL: s.fLevel = sliderValueToLevel(nValue, s.fTrimFactor); break;
    case JIX_ST_PERCENT: s.sCaptionRight = std::to_string(nValue) + "%"; break;
    case JIX_ST_FADER_1:
    case JIX_ST_FADER_2:
    case JIX_ST_FADER_3:
      s.fLevel = sliderValueToLevel(nValue, s.fTrimFactor);
      s.sCaptionTop = shownNumber(levelToDBString(s.fLevel, false, true));
      break;
    default: break;
  }
}

void setSliderValue(int nSlider, int nValue) {
  if (nSlider > 0 && nSlider < static_cast<int>(aSldVars.size())) setSliderValueInternal(nSlider, nValue);
}

void Sld_SetDBLabel(int nSlider, const std::string& sLevel) {
  if (nSlider <= 0 || nSlider >= static_cast<int>(aSldVars.size())) return;
  const std::string sText = shownNumber(sLevel);  // as the language writes it
  tySldVars& s = sld(nSlider);
  // Reset on every call, or a slider that leaves minus infinity would go on writing its numbers in
  // the symbol font.
  s.bSymbolFontInUse = false;
  s.nDrawingFontID = s.nFontNo;
  if (s.nSliderType == JIX_ST_LVL_TARGET) {
    s.sTargetCaption = LangWithParams("WQL", "sldTarget", sText);
  } else if (s.nSliderType == JIX_ST_LVL_TARGET_STAR) {
    s.sTargetCaption = LangWithParams("WQL", "sldTargetStar", sText);
  } else if (sText == "-INF") {
    s.bSymbolFontInUse = true;
    s.nDrawingFontID = s.nSymbolFontNo;
    s.sCaptionRight = kInfinityLabel;
  } else {
    s.sCaptionRight = sText;
  }
}

// Sets level and label but leaves nValue, and so the pointer, where it was; nothing is drawn. On a
// type without a right caption area the label is stored but not shown.
void Sld_SetLevel(int nSlider, float fLevel) {
  if (nSlider <= 0 || nSlider >= static_cast<int>(aSldVars.size())) return;
  tySldVars& s = sld(nSlider);
  s.fLevel = fLevel;
  const bool bGainForm = s.nSliderType == JIX_ST_LVL_TARGET || s.nSliderType == JIX_ST_LVL_TARGET_STAR;
  Sld_SetDBLabel(nSlider, bGainForm ? levelToDBString(fLevel, true) : levelToDBString(fLevel, false, true));
}

namespace {
// The fields tySldShown keeps, read from a slider or from what it showed.
template <class T>
auto shownFields(T& v) {
  // The tuple holds references, so one list serves both to compare and to copy. A field that the
  // drawing reads but that is absent here would let buttonShownAsIs answer true while the canvas
  // is out of date; a new one must go into tySldShown under the same name as well.
  return std::tie(v.nValue, v.nBaseValue, v.nMin, v.nMax, v.nRange, v.nSliderType, v.nPointerStyle, v.nPointerColor,
                  v.nPointerColor2, v.nPointerWidth, v.nPointerHeight, v.nBaseMarkColor, v.nDrawingFontID,
                  v.cvsSlider, v.nCanvasWidth, v.nCanvasHeight, v.nTrackLeft, v.nTravel, v.nLineCount,
                  v.nGraphImage, v.nMaxSldLvlPt, v.nFormat, v.nPageLength, v.nKnobImage, v.bEnabled,
                  v.bUnboundedMax, v.bSymbolFontInUse, v.bGraphLoaded, v.bHorizontal, v.fLevel, v.fTrimFactor,
                  v.nLinePos, v.sCaptionLeft, v.sCaptionRight, v.sCaptionTop, v.sCaptionBottom, v.aSldLvlPt);
}

void noteShown(tySldVars& s, int nBack) {
  // Assigning one tuple of references to the other copies each field's value into rShown.
  shownFields(s.rShown) = shownFields(std::as_const(s));
  s.rShown.nBack = nBack;
  s.bShownKnown = true;
}
}  // namespace

// Answers false in any doubt: a bad number, no complete drawing on record or a canvas that is
// gone. A caller then draws once too often rather than not at all.
bool buttonShownAsIs(int nSlider) {
  if (nSlider <= 0 || nSlider >= static_cast<int>(aSldVars.size())) return false;
  const tySldVars& s = sld(nSlider);
  return s.bShownKnown && guiIsGadget(s.cvsSlider) && s.rShown.nBack == backgroundFor(s) &&
         shownFields(s) == shownFields(s.rShown);
}

// Ignores a number outside the table, whereas drawButton and drawSlider report it as an error.
void setButtonPos(int nSlider) {
  if (nSlider <= 0 || nSlider >= static_cast<int>(aSldVars.size())) return;
  const int t = sld(nSlider).nSliderType;
  if (t == JIX_ST_LVL_TARGET || t == JIX_ST_LVL_TARGET_STAR) drawCaption(nSlider);
  else drawButton(nSlider);
}

void drawSlider(int nSlider) {
  checkSliderNo(nSlider, buildSliderProcName("drawSlider", nSlider));
  tySldVars& s = sld(nSlider);
  if (!s.bCreated || !guiIsGadget(s.cvsSlider)) return;
  // This clearing is a drawing session of its own. It matters for a slider with an unbounded
  // maximum: drawButton leaves the canvas alone there, so the plain background is what remains.
  drawSldBoxes(s, 0, 0, s.nCanvasWidth, s.nCanvasHeight, s.nBackColor);
  drawButton(nSlider);
}

void drawButton(int nSlider) {
  checkSliderNo(nSlider, buildSliderProcName("drawButton", nSlider));
  tySldVars& s = sld(nSlider);
  s.bShownKnown = false;  // until drawn whole below
  if (!s.bCreated) return;
  if (s.nSliderType == JIX_ST_LVL_TARGET || s.nSliderType == JIX_ST_LVL_TARGET_STAR) {
    drawCaption(nSlider);
    return;
  }
  if (s.bUnboundedMax) return;
  if (!canvasUsable(nSlider, false)) return;
  const bool bOpened = sldStartDrawing(s);
  if (!s.bDrawingStarted) return;
  if (s.nSliderType == JIX_ST_KNOB) {
    drawKnob(s);
  } else if (s.nSliderType == JIX_ST_SCROLLBAR) {
    drawScrollBar(s);
  } else {
    const int nBack = backgroundFor(s);
    guiBox(0, 0, s.nCanvasWidth, s.nCanvasHeight, nBack);
    const bool bSymbol = s.bSymbolFontInUse;
    // The flag is put aside so that selectFont picks the text font, then restored, because
    // drawHorizontal and the record of what was shown both read it.
    s.bSymbolFontInUse = false;
    selectFont(s);
    s.bSymbolFontInUse = bSymbol;
    if (s.bHorizontal) drawHorizontal(nSlider, nBack);
    else drawVertical(nSlider, nBack);
    // Recorded only after everything is painted, and only for the types drawn in this branch. A
    // knob or scroll bar leaves the record unset, so buttonShownAsIs doesn't spare it a redraw.
    noteShown(s, nBack);
  }
  sldStopDrawing(s, bOpened);
}
