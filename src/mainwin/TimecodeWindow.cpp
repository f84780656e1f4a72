// The timecode display window: the timecode being sent or received, in large
// yellow digits under a title strip that names the sending sub-cue.
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "mainwin/TimecodeWindowFamily.h"
#include "model/CueCommon.h"
#include "playback/WorkerThreads.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

tyWTC grWTC;
const tyDisplayWindowDesc gWTCDesc{WTC,           "WTC(fmMTCDisplay)", "cvsMTC",     &grWTC, &grWTC.cvsMTC,
                                   "MTCDisplay", "23:59:59:29",       44,           setUpWTCFont,
                                   createfmMTCDisplay};

namespace {

// The centred title of a sending sub-cue: its label and the sender's extra text.
std::string subTitle(int pSubPtr, const std::string& sExtraText) {
  return trimBlanks(getSubLabel(pSubPtr) + "  " + sExtraText);
}

// The title strip: "External MTC" for received timecode, else "MTC" and the
// sending sub-cue's label with the sender's extra text, centred.
void drawTitle(int pSubPtr, const std::string& sExtraText, int nWidth) {
  guiDrawingFont(kDispTitleFont);
  dispClearTitleStrip(nWidth, grWTC.nTitleHeight);
  if (pSubPtr < 0) {
    if (gbMTCReceiveRunning) {
      if (grWTC.sExternalMTC.empty()) grWTC.sExternalMTC = Lang("MIDI", "ExternalMTC");
      guiDrawText(4, 0, grWTC.sExternalMTC, kDispYellow, kDispStripColor);
    }
    return;
  }
  const std::string sTitle = subTitle(pSubPtr, sExtraText);
  grWTC.sTitle = sTitle;
  guiDrawText(4, 0, "MTC", kDispYellow, kDispStripColor);
  guiDrawText(dispCentredX(nWidth, guiTextWidth(sTitle)), 0, sTitle, kDispYellow, kDispStripColor);
}

// After a layout the record takes the canvas's size, and the next frame is
// a full display: the title strip of a window just made or sized is drawn
// again with it.
void noteLayout() {
  grWTC.nCanvasWidth = guiGadgetWidth(grWTC.cvsMTC);
  grWTC.nCanvasHeight = guiGadgetHeight(grWTC.cvsMTC);
  grWTC.bNoExtraText = false;
}

}  // namespace

int createfmMTCDisplay() { return dispCreateWindow(gWTCDesc); }

void WTC_Form_Load(int bShow) {
  dispCreateIfClosed(gWTCDesc);
  grWTC.nMarginX = dispScaledX(16);
  grWTC.nMarginY = dispScaledY(4);
  dispPlaceAndShow(gWTCDesc, bShow);
  if (guiIsWindow(WTC)) noteLayout();
}

void WTC_Form_Unload() { dispUnload(gWTCDesc); }

namespace {

// The full display of a text: the time area, and the title strip as the
// sub-cue and extra text ask; nothing when the text is wider than the
// window allows. Returns the width the text needs then, else 0.
int drawFull(const std::string& sTimeCode, int pSubPtr, const std::string& sExtraText) {
  if (!guiIsWindow(WTC) || !guiStartDrawingCanvas(grWTC.cvsMTC)) return 0;
  const int w = guiOutputWidth();
  guiDrawingFont(gWTCDesc.nFontNo);
  const int tw = guiTextWidth(sTimeCode);
  int nNeededWidth = 0;
  if (w - grWTC.nMarginX < tw) {
    nNeededWidth = tw + grWTC.nMarginX;
  } else {
    const int x0 = (w - tw) >> 1;
    dispClearTimeArea(gWTCDesc, w);
    guiDrawingFont(gWTCDesc.nFontNo);
    const int y0 = grWTC.nTitleHeight + grWTC.nMarginY;
    guiDrawText(x0, y0, sTimeCode, kDispYellow, kDispBlack);
    grWTC.nTimeX = x0;
    grWTC.nTimeY = y0;
    if (pSubPtr < 0) {
      drawTitle(-1, "", w);
      // The title no longer names a sub-cue: a later send redraws it.
      grWTC.nSubPtr = -1;
      grWTC.sTitle.clear();
      grWTC.bRedrawTitle = false;
    } else {
      // A sub-cue relabelled since (its cue renumbered), or another
      // production's in the same place, is named as it is now.
      if (pSubPtr != grWTC.nSubPtr || sExtraText != grWTC.sExtraText || grWTC.bRedrawTitle ||
          subTitle(pSubPtr, sExtraText) != grWTC.sTitle) {
        grWTC.nSubPtr = pSubPtr;
        grWTC.sExtraText = sExtraText;
        drawTitle(pSubPtr, sExtraText, w);
        grWTC.bRedrawTitle = false;
      }
      grWTC.bNoExtraText = sExtraText.empty();
    }
  }
  guiStopDrawing();
  return nNeededWidth > w ? nNeededWidth : 0;
}

}  // namespace

// The text shown is drawn again at the new size at once: paused or ended
// timecode sends no new frame, and the window would keep the old digits
// beside a blank band. One that no longer fits leaves the window blank while
// it is being sized (a drag to a narrower size is not undone under the
// mouse), and widens it to the text when the mouse lets go.
void WTC_Form_Resize() {
  if (!guiIsWindow(WTC)) return;
  dispResize(gWTCDesc);
  noteLayout();
  if (!grWTC.sCurrText.empty()) {
    // A sub-cue gone since (another production) names no title.
    const int pSubPtr = validSub(grWTC.nSubPtr) ? grWTC.nSubPtr : -1;
    if (const int nNeededWidth = drawFull(grWTC.sCurrText, pSubPtr, grWTC.sExtraText)) {
      if (!dispSizingEnded()) {
        dispClearWindow(gWTCDesc);
      } else {
        dispWiden(gWTCDesc, nNeededWidth);
        noteLayout();
        grWTC.bRedrawTitle = true;
        drawFull(grWTC.sCurrText, pSubPtr, grWTC.sExtraText);
      }
    }
    // The next frame is a full display still (frames between full displays
    // draw only the digits).
    grWTC.bNoExtraText = false;
  }
}

void WTC_displayMTC(const std::string& sTimeCode, int pSubPtr, const std::string& sExtraText) {
  if (gbClosingDown) return;
  assertThreadProc(JIX_THREAD_MAIN, "WTC_displayMTC");
  if (sTimeCode == grWTC.sCurrText && sExtraText == grWTC.sExtraText) return;
  grWTC.sCurrText = sTimeCode;
  dispShowIfMarkedHidden(gWTCDesc, WTC_Form_Load);
  if (const int nNeededWidth = drawFull(sTimeCode, pSubPtr, sExtraText)) {
    // Too wide: the window grows and the frame is drawn in it at once, title
    // and all. Left for the next frame, a frame that has none after it (a
    // single located time, timecode paused or stopped there) would never be
    // shown, and the widened part would stay unpainted.
    dispWiden(gWTCDesc, nNeededWidth);
    noteLayout();
    grWTC.nSubPtr = -1;
    drawFull(sTimeCode, pSubPtr, sExtraText);
  }
}

void WTC_drawTime(const std::string& sTimeCode) {
  grWTC.sCurrText = sTimeCode;
  if (!guiIsWindow(WTC) || !guiStartDrawingCanvas(grWTC.cvsMTC)) return;
  guiDrawingFont(gWTCDesc.nFontNo);
  guiDrawText(grWTC.nTimeX, grWTC.nTimeY, sTimeCode, kDispYellow, kDispBlack);
  guiStopDrawing();
}

bool WTC_titleShowsSub(int pSubPtr) {
  return pSubPtr >= 0 && pSubPtr == grWTC.nSubPtr && grWTC.bNoExtraText && validSub(pSubPtr) &&
         subTitle(pSubPtr, "") == grWTC.sTitle;
}

// The window goes when no timecode moves through it: nothing being sent and
// no received time still running. A received time that moves keeps it (a
// sub-cue ending meanwhile would only hide it until the next frame), and
// with no sending set up at all the last reading is not left standing.
void WTC_hideWindowIfInactive() {
  const bool bSending = grMTCSendControl.nSubPtr >= 0;
  const bool bReceiving = grMTCReceive.bReceiving && !grMTCReceive.bStopped;
  if (bSending || bReceiving || !guiIsWindow(WTC) || guiWindowHidden(WTC)) return;
  setWindowVisible(WTC, 0);
  grWTC.bHidden = true;
}

void WTC_EventHandler(const tyGuiEvent& ev) { dispEventHandler(gWTCDesc, ev, WTC_Form_Unload, WTC_cvsMTC_Event); }

void WTC_cvsMTC_Event(const tyGuiEvent& ev) { dispCanvasEvent(gWTCDesc, ev, WTC_Form_Resize); }
