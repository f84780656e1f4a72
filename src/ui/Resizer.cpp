// The resizer.
#include "ui/Resizer.h"

#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

#include <cmath>

float gfMainXFactor = 1.0f;
int gbInResizeForm = 0;

namespace {
constexpr int WMN = 36;
int roundNear(double v) { return (int)std::lround(v); }
}  // namespace

void resizeControl(int nGadgetNo, int nYBase, double fYFactor, int nWidthOverride, int /*bMainWindow*/,
                   double fXFactor) {
  const tyGadgetProps& r = gaGadgetProps[getGadgetPropsIndex("resizeControl", nGadgetNo)];
  const int nFlags = r.nResizeFlags;
  if (nFlags & JIX_RESIZE_NONE) return;
  // A control freed on its own keeps its record: there is nothing to move.
  if (!guiIsGadget(nGadgetNo)) return;
  const double fx = fXFactor != 0.0 ? fXFactor : gfMainXFactor;
  const double fy = fYFactor != 0.0 ? fYFactor : gfMainYFactor;
  int x = r.nOrigX, y = r.nOrigY, w = r.nOrigWidth, h = r.nOrigHeight;
  if (!(nFlags & JIX_RESIZE_KEEP_X)) x = roundNear(r.nOrigX * fx);
  if (!(nFlags & JIX_RESIZE_KEEP_Y)) y = roundNear((r.nOrigY - nYBase) * fy + nYBase);
  if (nWidthOverride >= 0) w = nWidthOverride;
  else if (!(nFlags & JIX_RESIZE_KEEP_WIDTH)) w = roundNear(r.nOrigWidth * fx);
  if (!(nFlags & JIX_RESIZE_KEEP_HEIGHT)) h = roundNear(r.nOrigHeight * fy);
  guiResizeGadget(nGadgetNo, x, y, w, h);
  // Re-applying a font: a gadget in the default font (0) has none to re-apply,
  // and asking for font 0 would end the program as a bad font number.
  if (!(nFlags & JIX_RESIZE_KEEP_HEIGHT) && r.nFontNo > 0) jixSetGadgetFont(nGadgetNo, r.nFontNo);
}

void resizeForm(int nWindowNo) {
  if (gbInResizeForm) return;
  gbInResizeForm = 1;
  const int bMainWindow = nWindowNo == WMN ? 1 : 0;
  const bool bValid = nWindowNo >= 0 && nWindowNo <= JIX_LAST_WINDOW;
  const int nYBase = bValid ? gaWindowProps[nWindowNo].nToolBarHeight : 0;
  const int bVisible = bValid ? gaWindowProps[nWindowNo].bVisible : 0;
  for (int n = 4097; n <= gnLastGadgetNo; ++n) {
    const tyGadgetProps& r = gaGadgetProps[n - 4096];
    if (r.nWindowNo != nWindowNo || r.nCuePanelNo != -1 || r.nSliderNo != -1) continue;
    resizeControl(n, r.nContainerLevel == 0 ? nYBase : 0, 0.0, -1, bMainWindow, 0.0);
  }
  if (bValid && gaWindowProps[nWindowNo].bVisible != bVisible) setWindowVisible(nWindowNo, bVisible);
  gbInResizeForm = 0;
}
