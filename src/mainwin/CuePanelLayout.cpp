// Display panel layout: a panel built at its design size follows the main
// window's size, its device rows switch between a wide level column and two
// even columns of level faders, and its colours follow the shown state.
#include <algorithm>
#include <cmath>

#include "dialogs/ColorHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "ui/Resizer.h"
#include "windows/MainWindowBuilder.h"
#include "ui/InterfaceUtils.h"

namespace {
int roundNear(double v) { return static_cast<int>(std::lround(v)); }
bool knownPanel(int nPnl) { return Pnl_Exists(nPnl) != 0; }
void fitBorders(const tyPnlVars& p) {
  const int w = guiGadgetWidth(p.cntCuePanel);
  if (w <= 0) return;
  guiResizeGadget(p.lnTopBorder, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  guiResizeGadget(p.lnBottomBorder, GUI_KEEP, guiGadgetHeight(p.cntCuePanel) - 1, w, GUI_KEEP);
}
}  // namespace

void Pnl_Resize(int nPnl, float fY, float fX) {
  if (!knownPanel(nPnl)) return;
  const std::string sProc = buildPanelProcName("Pnl_Resize", nPnl);
  assertThreadProc(JIX_THREAD_MAIN, sProc);
  tyPnlVars& p = gaPnlVars[nPnl];
  if (!isGadget(p.cntCuePanel)) return;
  const int bVisible = getVisible(p.cntCuePanel);
  setVisible(p.cntCuePanel, 0);
  const int nAreaWidth = gWMN.scaCuePanels ? guiGetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_WIDTH) : -1;
  resizeControl(p.cntCuePanel, 0, fY, nAreaWidth > 0 ? nAreaWidth : -1, 0, fX);
  p.nWidth = guiGadgetWidth(p.cntCuePanel);
  p.nHeight = guiGadgetHeight(p.cntCuePanel);
  if (nPnl == 0 && p.nHeight != grPanelArea.nPanelHeight) {
    grPanelArea.nPanelHeight = p.nHeight;
    grPanelArea.nPanelPitch = p.nHeight + grPanelArea.nPanelGap;
  }
  // Labels, buttons, the combo, the lines and the inner containers; the
  // slider canvases are laid out by their sliders.
  const int nWindow = getWindowNo(p.cntCuePanel);
  for (int g = 4097; g <= gnLastGadgetNo; g++) {
    const tyGadgetProps& r = gaGadgetProps[g - 4096];
    if (g == p.cntCuePanel || r.nCuePanelNo != nPnl || r.nWindowNo != nWindow || r.nSliderNo > 0 || r.bSliderGadget)
      continue;
    resizeControl(g, 0, fY, -1, 0, fX);
  }
  // The refresh after a resize shows again the sliders the shown cue needs.
  Sld_SetVisible(p.sldProgress, 0);
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    Sld_SetVisible(p.sldLevel[r], 0);
    Sld_SetVisible(p.sldPan[r], 0);
  }
  Sld_Resize(p.sldProgress, 1, fX, fY, 1);
  resizeControl(p.cntFaderAndPanCtls, 0, fY, -1, 0, fX);
  p.nFaderAndPanHeight = guiGadgetHeight(p.cntFaderAndPanCtls);
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    Sld_Resize(p.sldLevel[r], 1, fX, fY, 0);
    Sld_Resize(p.sldPan[r], 1, fX, fY, 0);
  }
  const int b = Sld_GadgetY(p.sldProgress) + Sld_GadgetHeight(p.sldProgress);
  if (guiGadgetY(p.cntTransportCtls) != b) guiResizeGadget(p.cntTransportCtls, GUI_KEEP, b, GUI_KEEP, GUI_KEEP);
  const int x = guiGadgetX(p.btnRewind);
  guiResizeGadget(p.lblLinked, x, guiGadgetY(p.cboSwitch), guiGadgetX(p.cboSwitch) + guiGadgetWidth(p.cboSwitch) - x,
                  guiGadgetHeight(p.cboSwitch));
  setVisible(p.cntCuePanel, bVisible);

  const double sx = _ScaleDPI_X_, sy = _ScaleDPI_Y_;
  guiResizeGadget(p.lblRunningInd, roundNear(sx + Sld_GadgetX(p.sldProgress) + Sld_GadgetWidth(p.sldProgress)), GUI_KEEP,
                  GUI_KEEP, GUI_KEEP);
  const int h = roundNear(guiGadgetY(p.lblRunningInd) - guiGadgetY(p.lblSoundCue) - sy);
  const int x2 = roundNear(sx + guiGadgetX(p.lblSoundCue) + guiGadgetWidth(p.lblSoundCue));
  const int nRight = guiGadgetX(p.lblRunningInd) + guiGadgetWidth(p.lblRunningInd);
  guiResizeGadget(p.lblSoundCue, GUI_KEEP, GUI_KEEP, GUI_KEEP, h);
  for (int g : {p.lblDescriptionA, p.lblDescriptionB}) guiResizeGadget(g, x2, GUI_KEEP, nRight - x2, h);
  fitBorders(p);
  setPosTops(nPnl, fY);
}

void setSliderSizes(int nPnl) {
  if (!knownPanel(nPnl)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  // A hidden hotkey list leaves its width to the panel area.
  const int extra = gWMN.treHotkeys && !getVisible(gWMN.treHotkeys) ? guiGadgetWidth(gWMN.treHotkeys) : 0;
  const double fX = gfMainXFactor;
  p.nSldLevelX[1] = roundNear(p.nOrigLevelX * fX + extra);
  p.nSldLevelWidth[1] = roundNear(p.nOrigLevelWidth * fX);
  p.nSldPanX[1] = roundNear(p.nOrigPanX * fX + extra);
  p.nSldPanWidth[1] = roundNear(p.nOrigPanWidth * fX);
  // The hotkey list may be wider than the panels were laid out for (its
  // headings in a longer language): the fader columns give up the room, so
  // that the pan column's right end stays inside the panel.
  const int nRoom = guiGadgetWidth(p.cntCuePanel) - guiGadgetX(p.cntFaderAndPanCtls);
  const int nNeed = p.nSldPanX[1] + p.nSldPanWidth[1];
  if (nRoom > 0 && nNeed > nRoom) {
    const double f = double(nRoom) / nNeed;
    p.nSldLevelX[1] = int(p.nSldLevelX[1] * f);
    p.nSldLevelWidth[1] = int(p.nSldLevelWidth[1] * f);
    p.nSldPanX[1] = int(p.nSldPanX[1] * f);
    p.nSldPanWidth[1] = std::min(int(p.nSldPanWidth[1] * f), nRoom - p.nSldPanX[1]);
  }
  // The level fader takes a quarter of its width from the pan column, whose
  // right edge stays where it was.
  const int q = p.nSldLevelWidth[1] / 4;
  p.nSldLevelX[0] = p.nSldLevelX[1];
  p.nSldLevelWidth[0] = p.nSldLevelWidth[1] + q;
  p.nSldPanX[0] = p.nSldPanX[1] + q;
  p.nSldPanWidth[0] = p.nSldPanWidth[1] - q;
}

void adjustSliderSizes(int nPnl, float fFactor) {
  if (!knownPanel(nPnl)) return;
  const std::string sProc = buildPanelProcName("adjustSliderSizes", nPnl);
  tyPnlVars& p = gaPnlVars[nPnl];
  // A panel filled before any resize works its layouts out here.
  if (p.nSldLevelWidth[1] == 0) setSliderSizes(nPnl);
  const int l = gaDispPanel[nPnl].nLastDevNo > gnPnlLastDevRow ? 1 : 0;
  guiResizeGadget(p.cntFaderAndPanCtls, GUI_KEEP, GUI_KEEP, p.nSldPanX[1] + p.nSldPanWidth[1], GUI_KEEP);
  const int nLabelX = roundNear(p.nSldLevelX[l] - guiGadgetWidth(p.lblDevice[0]) - 4 * _ScaleDPI_X_);
  auto place = [&](int nSlider, int x, int w) {
    Sld_ResizeGadget(nSlider, sProc, x, GUI_KEEP, w, GUI_KEEP);
    Sld_Resize(nSlider, 0, fFactor, fFactor, 0);
  };
  for (int r = 0; r < gnPnlDevRows; r++) {
    guiResizeGadget(p.lblDevice[r], nLabelX, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    place(p.sldLevel[r], p.nSldLevelX[l], p.nSldLevelWidth[l]);
    // In the even-columns layout the pan sliders are the level faders of the
    // devices after the rows.
    place(p.sldPan[r], p.nSldPanX[l], p.nSldPanWidth[l]);
  }
}

void setPosTops(int nPnl, float fY) {
  if (!knownPanel(nPnl)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  const double f = fY != 0.0f ? fY : gfMainYFactor;
  const int nPitch = roundNear(p.nDevRowHeight * f);
  for (int r = 0; r < static_cast<int>(p.nPosTop.size()); r++) p.nPosTop[r] = r * nPitch;
}

void arrangeSliders(int nPnl) {
  if (!knownPanel(nPnl)) return;
  const std::string sProc = buildPanelProcName("arrangeSliders", nPnl);
  tyPnlVars& p = gaPnlVars[nPnl];
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    const int y = p.nPosTop[r];
    guiResizeGadget(p.lblDevice[r], GUI_KEEP, y, GUI_KEEP, GUI_KEEP);
    Sld_ResizeGadget(p.sldLevel[r], sProc, GUI_KEEP, y, GUI_KEEP, GUI_KEEP);
    Sld_ResizeGadget(p.sldPan[r], sProc, GUI_KEEP, y, GUI_KEEP, GUI_KEEP);
  }
}

void adjustDevLabelSizes(int nPnl) {
  if (!knownPanel(nPnl)) return;
  static const int m = roundNear(50 * _ScaleDPI_X_);
  const tyPnlVars& p = gaPnlVars[nPnl];
  auto shown = [](int g) { return isGadget(g) && getVisible(g); };
  int w = 0;
  for (int r = 0; r <= gnPnlLastDevRow; r++)
    if (shown(p.lblDevice[r]))
      w = std::max({w, m, GetTextWidthForGadget(guiGetGadgetText(p.lblDevice[r]), p.lblDevice[r])});
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    const int g = p.lblDevice[r];
    if (!shown(g)) continue;
    guiResizeGadget(g, guiGadgetX(g) + guiGadgetWidth(g) - w, GUI_KEEP, w, GUI_KEEP);
  }
}

void drawPanelGradient(int nPnl) {
  if (!knownPanel(nPnl)) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  const int nItem = p.bActiveOrComplete ? JIX_COL_DA : JIX_COL_DP;
  const int nBack = getBackColorFromColorScheme(nItem), nText = getTextColorFromColorScheme(nItem);
  auto colour = [&](int g, bool bText) {
    if (!isGadget(g)) return;
    guiSetGadgetColor(g, GUI_COLOR_BACK, nBack);
    if (bText) guiSetGadgetColor(g, GUI_COLOR_FRONT, nText);
  };
  colour(p.cntCuePanel, true);
  colour(p.cntTransportCtls, false);
  colour(p.cntFaderAndPanCtls, false);
  // An error text stays white on red over the new background.
  colorOtherInfo(nPnl, otherInfoColoredAsError(nPnl));
  colour(p.lblDescriptionA, true);
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    colour(p.lblDevice[r], true);
    drawSlider(p.sldLevel[r]);
    drawSlider(p.sldPan[r]);
  }
}

int Pnl_GetVisible(int nPnl) { return knownPanel(nPnl) ? getVisible(gaPnlVars[nPnl].cntCuePanel) : 0; }

void Pnl_ResizeGadget(const std::string&, int nPnl, int x, int y, int nWidth, int nHeight) {
  if (!knownPanel(nPnl)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  auto keep = [](int v) { return v == JIX_PNL_KEEP ? GUI_KEEP : v; };
  guiResizeGadget(p.cntCuePanel, keep(x), keep(y), keep(nWidth), keep(nHeight));
  p.nWidth = guiGadgetWidth(p.cntCuePanel);
  p.nHeight = guiGadgetHeight(p.cntCuePanel);
  fitBorders(p);
}

namespace {
// A display option shows or hides one of the panel's areas; the flag keeps it.
void setAreaVisible(int nPnl, int tyPnlVars::*pFlag, int nContainer, int bShow, int bRecordOnly) {
  if (gbClosingDown || !knownPanel(nPnl)) return;
  int& bFlag = gaPnlVars[nPnl].*pFlag;
  if ((bShow != 0) == (bFlag != 0)) return;
  bFlag = bShow ? 1 : 0;
  if (!bRecordOnly) setVisible(nContainer, bFlag);
}
}  // namespace

void setTransportControlsVisible(int nPnl, int bShow, int bRecordOnly) {
  if (knownPanel(nPnl))
    setAreaVisible(nPnl, &tyPnlVars::bShowTransportControls, gaPnlVars[nPnl].cntTransportCtls, bShow, bRecordOnly);
}

void setFaderAndPanControlsVisible(int nPnl, int bShow, int bRecordOnly) {
  if (knownPanel(nPnl))
    setAreaVisible(nPnl, &tyPnlVars::bShowFaderAndPanControls, gaPnlVars[nPnl].cntFaderAndPanCtls, bShow,
                   bRecordOnly);
}
