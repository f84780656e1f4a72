// The near-end warning window: how long the playing cue has left (or has
// run) in large yellow digits, under a title strip naming the cue.
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "mainwin/TimecodeWindowFamily.h"
#include "model/CueCommon.h"
#include "playback/WorkerThreads.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"

tyWNE grWNE;
const tyDisplayWindowDesc gWNEDesc{WNE,            "WNE(fmNearEndWarning)", "cvsNearEnd", &grWNE, &grWNE.cvsNearEnd,
                                   "NearEndWarning", "9999",                46,           setUpWNEFont,
                                   createfmNearEndWarning};

namespace {

// The time in the production's warning format: 0 whole seconds rounded up,
// 1 the time format with hundredths, 2 hours, minutes and seconds.
std::string formatNearEndTime(int nTime) {
  switch (grProd.nVisualWarningFormat) {
    case 1: return timeToString(nTime);
    case 2: return timeToStringHHMMSS(nTime);
    default: {
      const int nSecs = nTime > 0 ? (nTime + 999) / 1000 : -((-nTime) / 1000);
      return formatNumberMask(nSecs, "####0");
    }
  }
}

std::string cueTitle(int pCuePtr) { return grText.sCue + " " + getCueLabel(pCuePtr); }

// Whether the title strip names the cue as it is labelled now: another cue,
// one relabelled since, or another production's in the same place, is not.
bool titleShowsCue(int pCuePtr) { return pCuePtr == grWNE.nCuePtr && cueTitle(pCuePtr) == grWNE.sTitle; }

void drawTitle(int pCuePtr, int nWidth) {
  const std::string sTitle = cueTitle(pCuePtr);
  grWNE.sTitle = sTitle;
  dispClearTitleStrip(nWidth, grWNE.nTitleHeight);
  guiDrawingFont(kDispTitleFont);
  guiDrawText(dispCentredX(nWidth, guiTextWidth(sTitle)), 0, sTitle, kDispYellow, kDispStripColor);
}

}  // namespace

int createfmNearEndWarning() { return dispCreateWindow(gWNEDesc); }

void WNE_Form_Load(int bShow) {
  // A window made anew shows no title and no reading yet: the next call
  // draws both, whatever it was before.
  if (dispCreateIfClosed(gWNEDesc)) grWNE.sTitle.clear();
  dispPlaceAndShow(gWNEDesc, bShow);
}

void WNE_Form_Unload() { dispUnload(gWNEDesc); }

namespace {

// The time area with the text, the title strip when the cue changed or the
// window was laid out again; a text that does not fit widens the window
// first, or with bMayWiden off leaves the window blank for the next call.
void drawNearEndText(const std::string& sText, int pCuePtr, bool bMayWiden) {
  if (!guiIsWindow(WNE)) return;
  if (grWNE.nTextTop < 0) grWNE.nTextTop = dispScaledY(4) + grWNE.nTitleHeight;
  if (!guiStartDrawingCanvas(grWNE.cvsNearEnd)) return;
  int w = guiOutputWidth();
  guiDrawingFont(gWNEDesc.nFontNo);
  const int tw = guiTextWidth(sText);
  if (w - dispScaledX(16) < tw) {
    guiStopDrawing();
    if (!bMayWiden) {
      dispClearWindow(gWNEDesc);
      return;
    }
    // Widened, the window draws the text in the same call.
    dispWiden(gWNEDesc, dispScaledX(16) + tw);
    grWNE.bRedrawTitle = true;
    if (!guiStartDrawingCanvas(grWNE.cvsNearEnd)) return;
    w = guiOutputWidth();
  }
  dispClearTimeArea(gWNEDesc, w);
  guiDrawingFont(gWNEDesc.nFontNo);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText((w - tw) >> 1, grWNE.nTextTop, sText, kDispYellow);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  if (!titleShowsCue(pCuePtr) || grWNE.bRedrawTitle) {
    grWNE.nCuePtr = pCuePtr;
    drawTitle(pCuePtr, w);
    grWNE.bRedrawTitle = false;
  }
  guiStopDrawing();
}

}  // namespace

// The text shown is drawn again at the new size whatever its time: a cue
// paused in its warning sends the same text, and the window would keep the
// old digits beside a blank band. One that no longer fits leaves the window
// blank while it is being sized (a drag to a narrower size is not undone
// under the mouse), and widens it to the text when the mouse lets go.
void WNE_Form_Resize() {
  if (!guiIsWindow(WNE)) return;
  dispResize(gWNEDesc);
  // A cue gone since (another production) leaves the window to the next call.
  if (!grWNE.sCurrText.empty() && validCue(grWNE.nCuePtr))
    drawNearEndText(grWNE.sCurrText, grWNE.nCuePtr, dispSizingEnded());
}

void WNE_displayNearEndTime(int nTime, int pCuePtr) {
  if (gbClosingDown) return;
  assertThreadProc(JIX_THREAD_MAIN, "WNE_displayNearEndTime");
  const std::string sText = formatNearEndTime(nTime);
  // Within the last second every call redraws, so the reading never sticks;
  // a title that no longer names the cue is drawn again at once, and so is a
  // window laid out since it was last drawn (a reading that no longer fitted
  // after a resize waits for this call, also from a cue paused in its warning).
  if (sText == grWNE.sCurrText && nTime > 999 && titleShowsCue(pCuePtr) && !grWNE.bRedrawTitle) return;
  grWNE.sCurrText = sText;
  grWNE.nCurrTime = nTime;
  drawNearEndText(sText, pCuePtr, true);
}

void WNE_EventHandler(const tyGuiEvent& ev) { dispEventHandler(gWNEDesc, ev, WNE_Form_Unload, WNE_cvsNearEnd_Event); }

void WNE_cvsNearEnd_Event(const tyGuiEvent& ev) { dispCanvasEvent(gWNEDesc, ev, WNE_Form_Resize); }
