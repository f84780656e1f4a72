// The production timer display window: the running time of the
// performance in large yellow digits under the title "Production Timer".
#include <atomic>

#include "mainwin/fmMain.h"
#include "mainwin/TimecodeWindowFamily.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

tyWTI grWTI;
const tyDisplayWindowDesc gWTIDesc{WTI,           "WTI(fmTimerDisplay)", "cvsTimer",   &grWTI, &grWTI.cvsTimer,
                                   "TimerDisplay", "2:59:59",             45,           setUpWTIFont,
                                   createfmTimerDisplay};

namespace {

constexpr int kTitleColor = 0x00AAAA;  // RGB(170, 170, 0)

// Each request off the main thread gets its own first parameter, so that
// none replaces another and every text is shown in call order.
std::atomic<int> gnDisplayTimerRequestCount{0};

void loadTitle() {
  if (!grWTI.sTitle.empty()) return;
  grWTI.sTitle = Lang("WTI", "Window");
  grWTI.nTitleWidth = GetTextWidth(grWTI.sTitle, kDispTitleFont);
}

// Within a drawing pass: the strip and the centred title.
void drawTitle(int nWidth) {
  loadTitle();
  dispClearTitleStrip(nWidth, grWTI.nTitleHeight);
  guiDrawingFont(kDispTitleFont);
  guiDrawText(dispCentredX(nWidth, grWTI.nTitleWidth), 0, grWTI.sTitle, kTitleColor, kDispStripColor);
}

}  // namespace

int createfmTimerDisplay() { return dispCreateWindow(gWTIDesc); }

void WTI_Form_Load(int bShow) {
  if (dispCreateIfClosed(gWTIDesc)) {
    // As wide as its title in the language where that is wider than the reading.
    loadTitle();
    if (const int w = grWTI.nTitleWidth + dispScaledX(16); w > guiWindowWidth(WTI)) {
      guiResizeWindow(WTI, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
      guiResizeGadget(grWTI.cvsTimer, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
    }
    if (guiStartDrawingCanvas(grWTI.cvsTimer)) {
      drawTitle(guiOutputWidth());
      guiStopDrawing();
    }
  }
  dispPlaceAndShow(gWTIDesc, bShow);
}

void WTI_Form_Unload() { dispUnload(gWTIDesc); }

namespace {

// The reading in the time area, and the title strip when it is to be drawn
// again; nothing when the text is wider than the window allows. Returns the
// width the text needs then, else 0.
int drawReading(const std::string& sTimer) {
  if (!guiIsWindow(WTI) || !guiStartDrawingCanvas(grWTI.cvsTimer)) return 0;
  const int w = guiOutputWidth();
  guiDrawingFont(gWTIDesc.nFontNo);
  const int tw = guiTextWidth(sTimer);
  int nNeededWidth = 0;
  if (w - dispScaledX(16) < tw) {
    nNeededWidth = dispScaledX(16) + tw;
  } else {
    dispClearTimeArea(gWTIDesc, w);
    guiDrawingFont(gWTIDesc.nFontNo);
    guiDrawingMode(GUI_DRAW_TRANSPARENT);
    guiDrawText((w - tw) >> 1, dispScaledY(4) + grWTI.nTitleHeight, sTimer, kDispYellow);
    guiDrawingMode(GUI_DRAW_DEFAULT);
    if (grWTI.bRedrawTitle) {
      drawTitle(w);
      grWTI.bRedrawTitle = false;
    }
  }
  guiStopDrawing();
  return nNeededWidth > w ? nNeededWidth : 0;
}

}  // namespace

// The reading is drawn again at the new size at once: a paused timer sends
// no new text, and the window would show the old digits beside a blank
// band until it ran again. A reading that no longer fits leaves the window
// blank while it is being sized (a drag to a narrower size is not undone
// under the mouse), and widens it to the reading when the mouse lets go.
void WTI_Form_Resize() {
  dispResize(gWTIDesc);
  if (grWTI.sCurrText.empty()) return;
  if (const int nNeededWidth = drawReading(grWTI.sCurrText)) {
    if (!dispSizingEnded()) {
      dispClearWindow(gWTIDesc);
    } else {
      dispWiden(gWTIDesc, nNeededWidth);
      grWTI.bRedrawTitle = true;
      drawReading(grWTI.sCurrText);
    }
  }
}

void WTI_displayTimer(const std::string& sTimer) {
  if (gbClosingDown) return;
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    samAddRequest("WTI_displayTimer", JIX_SAM_DISPLAY_TIMER, ++gnDisplayTimerRequestCount, 0.0f, 0, sTimer);
    return;
  }
  if (sTimer == grWTI.sCurrText) return;
  grWTI.sCurrText = sTimer;
  dispShowIfMarkedHidden(gWTIDesc, WTI_Form_Load);
  if (const int nNeededWidth = drawReading(sTimer)) {
    dispWiden(gWTIDesc, nNeededWidth);
    // The widened part of the strip is blank: the next text draws it whole.
    grWTI.bRedrawTitle = true;
    activateMainWindow();
  }
}

void WTI_EventHandler(const tyGuiEvent& ev) { dispEventHandler(gWTIDesc, ev, WTI_Form_Unload, WTI_cvsTimer_Event); }

void WTI_cvsTimer_Event(const tyGuiEvent& ev) { dispCanvasEvent(gWTIDesc, ev, WTI_Form_Resize); }
