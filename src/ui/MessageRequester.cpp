// Text measurement, tool tips, the message box, column fitting and sizing,
// web addresses: small services every window builder uses.
#include "startup/Prefs.h"
#include "platform/gui/Gui.h"
#include "playback/LockTable.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

#include <atomic>
#include <cmath>

// 1 from just before jixMessageRequester opens its box until the box is answered; atomic, so
// another thread may read it meanwhile.
std::atomic<int> gbInMessageRequester{0};

namespace {

// Scratch images, 0 until the first measurement and then kept for later calls; GetTextWidth and
// GetTextHeight each have their own.
int gnTextWidthImage = 0;
int gnTextHeightImage = 0;

// Text is measured inside an open drawing, so a small image serves as the surface; its size does
// not limit the result. nImageNo is a reference, so an image made here is remembered, and one that
// no longer exists is replaced. Empty text, or no image to draw on, gives 0.
int measure(int& nImageNo, const std::string& sText, int nFontNo, bool bHeight) {
  if (!nImageNo || !guiIsImage(nImageNo)) nImageNo = jixCreateImage(16, 16, 24);
  if (!nImageNo || !guiStartDrawingImage(nImageNo)) return 0;
  if (nFontNo > 0) jixDrawingFont(nFontNo);
  const int n = sText.empty() ? 0 : bHeight ? guiTextHeight(sText) : guiTextWidth(sText);
  guiStopDrawing();
  return n;
}

// Rounds halves away from zero.
int roundAway(double v) { return (int)std::round(v); }

}  // namespace

int GetTextWidth(const std::string& sText, int nFontNo) { return measure(gnTextWidthImage, sText, nFontNo, false); }
int GetTextHeight(const std::string& sText, int nFontNo) { return measure(gnTextHeightImage, sText, nFontNo, true); }

int jixMessageRequester(const std::string& sTitle, const std::string& sText, int nFlags) {
  gbInMessageRequester = 1;
  // The box may stay up for long: the current mutex waits are not timed out.
  suspendMutexLockTimeoutChecks();
  const int nAnswer = guiMessageBox(guiGetActiveWindow(), sTitle, sText, nFlags);
  gbInMessageRequester = 0;
  return nAnswer;
}

// With tool tips switched off this does nothing, whether the text would set a tip or clear one.
void jixGadgetToolTip(int nGadgetNo, const std::string& sText) {
  if (gbShowToolTips) guiGadgetToolTip(nGadgetNo, sText);
}

void setToolTipControls() { guiSetToolTipDisplay(500, 32767); }

void setToolTipFromTextIfReqd(int nGadgetNo, int bClearWhenFits) {
  if (!guiIsGadget(nGadgetNo)) return;
  if (guiGadgetWidth(nGadgetNo) < guiGadgetRequiredWidth(nGadgetNo))
    jixGadgetToolTip(nGadgetNo, guiGetGadgetText(nGadgetNo));
  else if (bClearWhenFits)
    jixGadgetToolTip(nGadgetNo, "");
}

// Makes the columns fill the list's inner width by changing one column: nColumn itself, the widest
// for -1 (the first of equals), the last for -2. With 400 available and widths 100, 200 and 50, -1
// widens the second to 250.
void autoFitGridCol(int nGadgetNo, int nColumn) {
  if (!guiIsGadget(nGadgetNo)) return;
  int nAvailable = guiGadgetWidth(nGadgetNo) - 2 * guiEdgeWidth();
  if (guiGadgetHasVerticalScrollBar(nGadgetNo)) nAvailable -= guiScrollBarWidth();
  const int nCols = guiColumnCount(nGadgetNo);
  if (nCols <= 0) return;
  std::vector<int> aNewColWidth(nCols);
  int nSum = 0, nChosen = 0, nChosenWidth = 0;
  for (int c = 0; c < nCols; ++c) {
    aNewColWidth[c] = guiColumnWidth(nGadgetNo, c);
    nSum += aNewColWidth[c];
    const bool bPick = (nColumn >= 0 && c == nColumn) || (nColumn == -1 && aNewColWidth[c] > nChosenWidth) ||
                       (nColumn == -2 && c == nCols - 1);
    if (bPick) {
      nChosen = c;
      nChosenWidth = aNewColWidth[c];
    }
  }
  if (nSum < nAvailable) {
    guiSetColumnWidth(nGadgetNo, nChosen, nChosenWidth + (nAvailable - nSum));
  } else if (nSum > nAvailable) {
    // The chosen column alone takes the shortage while it keeps at least 20; otherwise all columns
    // shrink in proportion.
    const int nNew = nChosenWidth + (nAvailable - nSum);
    if (nNew >= 20) {
      guiSetColumnWidth(nGadgetNo, nChosen, nNew);
      return;
    }
    // The minimum of 20 can push the sum over again, hence the repeats. With 200 available, widths
    // 100, 150 and 10 become 77, 115 and 20 (212), then 73, 108 and 20 (201), then 73, 107 and 20
    // (200).
    for (int pass = 0; pass < 4 && nSum > nAvailable; ++pass) {
      const int nOldSum = nSum;
      nSum = 0;
      for (int& w : aNewColWidth) {
        w = std::max(20, roundAway((double)w * nAvailable / nOldSum));
        nSum += w;
      }
    }
    for (int c = 0; c < nCols; ++c) guiSetColumnWidth(nGadgetNo, c, aNewColWidth[c]);
  }
}

// Gives the combos one common width and returns it. A 0 stands for an unused place, and a negative
// minimum means the present width of c1.
int setComboBoxesWidth(int nMinimumWidth, int c1, int c2, int c3, int c4, int c5) {
  const int combos[5] = {c1, c2, c3, c4, c5};
  const int nMinimum = nMinimumWidth < 0 ? guiGadgetWidth(c1) : nMinimumWidth;
  int nWidest = 0;
  for (int c : combos)
    if (c && guiIsGadget(c)) nWidest = std::max(nWidest, guiComboTextWidth(c));
  int nWidth = nWidest + guiScrollBarWidth() + 4 * guiEdgeWidth();
  // Wide enough for each entry with the room its arrow and frame take as the
  // toolkit draws them, where that is more than the scroll bar's width.
  for (int c : combos)
    if (c && guiIsGadget(c))
      for (int i = 0; i < guiCountGadgetItems(c); ++i) nWidth = std::max(nWidth, guiComboItemWidth(c, i));
  if (nWidth < nMinimum) nWidth = nMinimum;
  for (int c : combos)
    if (c && guiIsGadget(c)) guiResizeGadget(c, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
  return nWidth;
}

void resetScaWidth(int nScrollArea, int nLastGadget, int nMargin) {
  if (!guiIsGadget(nScrollArea) || !guiIsGadget(nLastGadget)) return;
  // The content ends nMargin past the last gadget's right edge: x 300, width 80 and margin 10 give
  // 390. The area itself is wider by its scroll bar and both edges.
  const int nInner = guiGadgetX(nLastGadget) + guiGadgetWidth(nLastGadget) + nMargin;
  guiSetGadgetAttribute(nScrollArea, GUI_ATTR_INNER_WIDTH, nInner);
  guiResizeGadget(nScrollArea, GUI_KEEP, GUI_KEEP, nInner + guiScrollBarWidth() + 2 * guiEdgeWidth(), GUI_KEEP);
}

std::string urlForAddress(const std::string& sAddress) {
  if (sAddress.rfind("http://", 0) == 0 || sAddress.rfind("https://", 0) == 0) return sAddress;
  return "http://" + sAddress;
}

void tellWebPageNotShown(const std::string& sAddress) {
  unstickSplashWindow();
  jixMessageRequester("JIX 11", LangWithParams("Errors", "NoWebBrowser", sAddress), MB_OK | MB_ICONINFORMATION);
}

std::function<void()> tellWebPageNotShownLater(const std::string& sAddress) {
  // The address is captured by copy because the function may run after the caller has returned. It
  // only posts an event and opens no box itself.
  return [sAddress] {
    tyGuiEvent ev;
    ev.kind = JIX_EVENT_WEB_PAGE_NOT_SHOWN;
    ev.text = sAddress;
    guiPostEvent(ev);
  };
}

void OpenURL(const std::string& sAddress) {
  const std::string sURL = urlForAddress(sAddress);
  // A false return is reported at once; the callback passed in reports through the event queue.
  if (!guiOpenURL(sURL, tellWebPageNotShownLater(sURL))) tellWebPageNotShown(sURL);
}

int isPrimaryMouseButtonDown() { return guiPrimaryButtonDown() ? 1 : 0; }
