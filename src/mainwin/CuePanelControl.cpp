// Display panels: the records, the gadgets of one panel, its layout, and the
// transport buttons, running indicator and colours that follow the state.
#include "mainwin/CuePanelControl.h"

#include <algorithm>
#include <cmath>

#include "common/DisplayTexts.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

tyPanelArea grPanelArea;
// Zero means the row count is not set yet; Pnl_New tests for it and falls back to four rows.
int gnPnlDevRows = 0;
// At -1 a loop over the device rows runs no pass, so the count must be set before a panel is
// built.
int gnPnlLastDevRow = -1;
int gnPnlDevSliders = 0;
std::vector<tyPnlVars> gaPnlVars;
// Shares its index with gaPnlVars; Pnl_New keeps it at least as long, so a known panel number is
// valid in both.
std::vector<tyDispPanel> gaDispPanel;
int gnLastDispPanel = -1;

namespace {
// Design units become pixels, rounded to the nearest: at a scale of 1.25, sx(67) is 83.75 and
// gives 84.
int sx(int n) { return static_cast<int>(std::lround(n * _ScaleDPI_X_)); }
int sy(int n) { return static_cast<int>(std::lround(n * _ScaleDPI_Y_)); }
// The range test alone is not enough, because Pnl_New grows the list with spare records that have
// no gadgets yet.
bool knownPanel(int nPnl) { return nPnl >= 0 && nPnl < static_cast<int>(gaPnlVars.size()) && gaPnlVars[nPnl].bExists; }
// Device-row gadgets carry the row in brackets, two digits up to 9.
std::string rowName(const std::string& sBase, int r) {
  // Row 3 of "Level" becomes "Level[03]" and row 12 "Level[12]".
  return sBase + "[" + (r < 10 ? "0" : "") + std::to_string(r) + "]";
}
// Takes the handle by reference and zeroes it, so a second call does nothing and a rebuild never
// meets a stale number.
void freeGadget(int& g) {
  if (g && guiIsGadget(g)) guiFreeGadget(g);
  g = 0;
}
// The cue font of the default size, its 10-point one, and the general font.
constexpr int kPanelFont = 37, kPanelLabelFont = 40, kGeneralFont = 1;
void setDefaultPanelFont(int nFontNo) {
  if (guiIsFont(nFontNo)) jixSetGadgetFont(-1, nFontNo);
}
void freeSlider(int& s) {
  if (s > 0) Sld_Release(s);
  s = 0;
}
}  // namespace

void initCuePanels(int nDevRows) {
  // Four rows is the least: asking for 2 still gives 4, a last row of 3 and 8 sliders, since each
  // row holds two.
  const int n = std::max(nDevRows, 4);
  // Panels already built are not touched here; they take a new count when Pnl_New builds them
  // again.
  if (n == gnPnlDevRows) return;
  gnPnlDevRows = n;
  gnPnlLastDevRow = n - 1;
  gnPnlDevSliders = 2 * n;
}

std::string buildPanelProcName(const std::string& sProcName, int nPnl) {
  // Panel 3 turns "x" into "x{3}"; a negative number leaves the name bare.
  return nPnl < 0 ? sProcName : sProcName + "{" + std::to_string(nPnl) + "}";
}

int Pnl_Exists(int nPnl) { return knownPanel(nPnl) ? 1 : 0; }

std::string getCuePanelName(int nCuePanelNo) { return knownPanel(nCuePanelNo) ? gaPnlVars[nCuePanelNo].sPanelName : ""; }

// Calling it again for the same number rebuilds that panel in its old record. Returns 0 only for a
// negative number.
int Pnl_New(int nPnl, const std::string& sName, int nParent, int nLeft, int nTop, int nWidth, int nHeight) {
  if (nPnl < 0) return 0;
  // Panel 0 makes 21 records, so panels 1 to 20 need no further growth. Growing can move the
  // records, which is why the reference p is taken only afterwards.
  if (static_cast<int>(gaPnlVars.size()) <= nPnl) gaPnlVars.resize(nPnl + 21);
  if (gaDispPanel.size() < gaPnlVars.size()) gaDispPanel.resize(gaPnlVars.size());
  if (gnPnlDevRows == 0) initCuePanels(4);
  tyPnlVars& p = gaPnlVars[nPnl];
  p.bExists = 1;
  p.sPanelName = sName;
  const size_t m = gnOperMode == 1 ? 1 : 0;
  // With no options for the mode, both flags keep the values they had.
  if (m < gaOperModeOptions.size()) {
    p.bShowTransportControls = gaOperModeOptions[m].bShowTransportControls ? 1 : 0;
    p.bShowFaderAndPanControls = gaOperModeOptions[m].bShowFaderAndPanControls ? 1 : 0;
  }
  createCuePanelGadgets(nPnl, nParent, nLeft, nTop, nWidth, nHeight);
  Pnl_UserControl_Initialize(nPnl);
  return 1;
}

void createCuePanelGadgets(int nPnl, int nParent, int nLeft, int nTop, int nWidth, int nHeight) {
  tyPnlVars& p = gaPnlVars[nPnl];
  // Names the panel under construction while its gadgets are made; the last line sets it back to
  // -1.
  gnCurrentCuePanelNo = nPnl;
  jixOpenGadgetList(nParent);
  // The panel's texts are in the cue fonts, which are made again for the
  // panels' height: the resize gives each text its font anew.
  setDefaultPanelFont(kPanelFont);
  p.nLeft = nLeft, p.nTop = nTop, p.nWidth = nWidth, p.nHeight = nHeight;
  // A rebuild starts clean.
  for (int* g : {&p.lnTopBorder, &p.btnRewind, &p.btnPause, &p.btnPlay, &p.btnRelease, &p.btnFadeOut, &p.btnStop,
                 &p.btnShuffle, &p.cboSwitch, &p.lblLinked})
    freeGadget(*g);
  freeSlider(p.sldProgress);
  // Goes through 16 rows, not the current count, so rows left from a build with more rows are
  // freed too.
  for (int r = 0; r < 16; r++) {
    freeGadget(p.lblDevice[r]);
    freeSlider(p.sldLevel[r]);
    freeSlider(p.sldPan[r]);
  }
  // The containers come after the gadgets that were placed in them, and the panel's own container
  // after the two inner ones.
  for (int* g : {&p.lblSoundCue, &p.lblDescriptionA, &p.lblDescriptionB, &p.lblRunningInd, &p.lblOtherInfo,
                 &p.imgType, &p.cntTransportCtls, &p.cntFaderAndPanCtls, &p.cntCuePanel, &p.lnBottomBorder})
    freeGadget(*g);

  // Every slider starts with the range 0 to 1000 and is tied to its panel number;
  // Pnl_UserControl_Initialize widens the level faders later.
  auto slider = [&](const std::string& sName, int nCnt, int x, int y, int w, int h, int nType, int nValue) {
    const int s = Sld_New(sName, nCnt, 0, x, y, w, h, nType, 0, 1000, nValue, -9999999, 1, 1, 1, "", "");
    Sld_SetPanelIndex(s, nPnl);
    return s;
  };
  p.cntCuePanel = jixContainerGadget(nLeft, nTop, nWidth, nHeight, 0, "cntCuePanel");
  p.lnTopBorder = jixLineGadget(0, 0, nWidth, 1, 0x808080, 0, "lnTopBorder");
  int t = 1;
  p.lblSoundCue = jixTextGadget(0, t, sx(80), sy(20), "", GUI_TEXT_CENTER, "lblSoundCue");
  p.imgType = jixImageGadget(sx(2), sy(2) + t, sx(16), sy(16), 0, 0, "imgType");
  p.lblDescriptionA = jixTextGadget(sx(81), t, sx(302), sy(20), "", 0, "lblDescriptionA");
  p.lblDescriptionB = jixTextGadget(sx(81), t, sx(302), sy(20), "", GUI_TEXT_CENTER, "lblDescriptionB");
  setVisible(p.lblDescriptionB, 0);
  t = sy(20) + t;
  int h = sy(16);
  // Forces an odd height: 16 becomes 17, while 25 stays 25.
  h = 2 * (h / 2) + 1;
  p.sldProgress = slider("CP_Progress", p.cntCuePanel, 0, t, sx(271), h, JIX_ST_PROGRESS, 0);
  t += h;
  // Opens its own gadget list, so the buttons below are placed relative to it until the list is
  // closed.
  p.cntTransportCtls = jixContainerGadget(0, t, sx(158), sy(21), 0, "cntTransportCtls");
  p.btnRewind = jixStandardButton(0, 0, sx(20), sy(17), 16385, "btnRewind");
  p.btnPause = jixStandardButton(sx(20), 0, sx(20), sy(17), 16387, "btnPause");
  // Pause and Play occupy the same place, so only one may be visible at a time; Play shows first.
  setVisible(p.btnPause, 0);
  p.btnPlay = jixStandardButton(sx(20), 0, sx(20), sy(17), 16386, "btnPlay");
  p.btnRelease = jixStandardButton(sx(40), 0, sx(20), sy(17), 16388, "btnRelease");
  p.btnFadeOut = jixStandardButton(sx(60), 0, sx(20), sy(17), 16389, "btnFadeOut");
  p.btnStop = jixStandardButton(sx(80), 0, sx(20), sy(17), 16390, "btnStop");
  p.btnShuffle = jixStandardButton(sx(100), 0, sx(20), sy(17), 16391, "btnShuffle");
  p.cboSwitch = jixComboBoxGadget(sx(120), 0, sx(38), sy(19), 0, "cboSwitch");
  p.lblLinked = jixTextGadget(0, sy(3), sx(158), sy(15), "", GUI_TEXT_CENTER, "lblLinked");
  jixCloseGadgetList();
  // Back to the top of the panel: the faders stand to the right of the texts, not below them.
  t = guiGadgetY(p.lblSoundCue);
  p.nDevRowHeight = sy(14);
  // The height is that of four rows of 14 units.
  p.cntFaderAndPanCtls = jixContainerGadget(sx(384), t, sx(306), sy(56), 0, "cntFaderAndPanCtls");
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    const int yr = r * p.nDevRowHeight;
    p.lblDevice[r] = jixTextGadget(0, yr, sx(67), sy(13), "", GUI_TEXT_RIGHT, rowName("lblDevice", r));
    p.sldLevel[r] = slider(rowName("Level", r), p.cntFaderAndPanCtls, sx(70), yr, sx(117), sy(13), JIX_ST_LEVEL_DB, 0);
    // 500 is the middle of the range. This slider can also serve as a second level fader:
    // Pnl_SliderEventHandler checks its type and then treats it as device r + 4.
    p.sldPan[r] = slider(rowName("Pan", r), p.cntFaderAndPanCtls, sx(189), yr, sx(117), sy(13), JIX_ST_PAN, 500);
  }
  jixCloseGadgetList();
  p.nFaderAndPanHeight = guiGadgetHeight(p.cntFaderAndPanCtls);
  // One text line below the top, level with the progress slider, which ends at 271 units where the
  // indicator starts at 272.
  t = sy(20) + guiGadgetY(p.lblSoundCue);
  p.lblRunningInd = jixTextGadget(sx(272), t, sx(111), sy(16), "", GUI_TEXT_CENTER, "lblRunningInd");
  p.lblOtherInfo = jixTextGadget(sx(163), sy(19) + t, sx(219), sy(15), "", 0, "lblOtherInfo");
  p.lnBottomBorder = jixLineGadget(0, nHeight - 1, nWidth, 1, 0x808080, 0, "lnBottomBorder");
  jixCloseGadgetList();  // cntCuePanel
  // These three differ from the default font set above, so they are changed singly once they
  // exist.
  for (const int g : {p.lblSoundCue, p.lblDescriptionA, p.lblDescriptionB})
    if (guiIsFont(kPanelLabelFont)) jixSetGadgetFont(g, kPanelLabelFont);
  for (int r = 0; r <= gnPnlLastDevRow; r++) {
    setVisible(p.lblDevice[r], 0);
    Sld_SetVisible(p.sldLevel[r], 0);
    Sld_SetVisible(p.sldPan[r], 0);
  }
  // Without this, gadgets made later elsewhere would take the panel's font.
  setDefaultPanelFont(kGeneralFont);
  jixCloseGadgetList();  // nParent
  gnCurrentCuePanelNo = -1;
}

void Pnl_UserControl_Initialize(int nPnl) {
  if (gbClosingDown) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  Sld_Let_max(p.sldProgress, 1000);
  for (int r = 0; r <= gnPnlLastDevRow; r++) Sld_Let_max(p.sldLevel[r], 10000);
  setVisible(p.lblLinked, 0);
  const int x = guiGadgetX(p.btnRewind);
  // The text covers the whole button row: at scale 1, from 0 to 120 + 38, a width of 158.
  guiResizeGadget(p.lblLinked, x, guiGadgetY(p.cboSwitch), guiGadgetX(p.cboSwitch) + guiGadgetWidth(p.cboSwitch) - x,
                  guiGadgetHeight(p.cboSwitch));
  setPosTops(nPnl, 0);
  setOrigDisplaySettings(nPnl);
}

void setOrigDisplaySettings(int nPnl) {
  if (gbClosingDown || !knownPanel(nPnl)) return;
  tyPnlVars& p = gaPnlVars[nPnl];
  // Row 0 stands for all rows, since each is built with the same columns; the minimum of four rows
  // ensures that it exists.
  const int cl = Sld_GetCanvas(p.sldLevel[0]), cp = Sld_GetCanvas(p.sldPan[0]);
  p.nOrigLevelX = guiGadgetX(cl), p.nOrigLevelWidth = guiGadgetWidth(cl);
  p.nOrigPanX = guiGadgetX(cp), p.nOrigPanWidth = guiGadgetWidth(cp);
}

// ---- Layout.

void Pnl_SetVisible(int nPnl, int bVisible) {
  if (knownPanel(nPnl)) setVisible(gaPnlVars[nPnl].cntCuePanel, bVisible);
}

int Pnl_GadgetHeight(int nPnl) { return knownPanel(nPnl) ? guiGadgetHeight(gaPnlVars[nPnl].cntCuePanel) : 0; }

// The panel area's width changed (the hotkey list shown or hidden): the
// panel takes it, and its fader columns follow at the next fill.
void Pnl_SetWidth(int nPnl, int nWidth) {
  if (!knownPanel(nPnl)) return;
  Pnl_ResizeGadget("Pnl_SetWidth", nPnl, JIX_PNL_KEEP, JIX_PNL_KEEP, nWidth, JIX_PNL_KEEP);
  setSliderSizes(nPnl);
}
