// The Meters menu and the VU display settings: the meter mode, peak hold
// and bar width chosen for the current operational mode, the values in
// force limited to what the audio output can feed, the check marks, the
// faders window, and paging the meters from the labels canvas.
#include "mainwin/Meters.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/Codecs.h"
#include "common/MenuItems.h"
#include "control/CtrlSurface.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

constexpr int kStatusKindNotice = 2;
constexpr int kFadersWindow = 4;    // #WCN
constexpr int kMinVUWidthBase = 40; // below this (scaled) the meters are hidden
constexpr int kServerBankSize = 32; // the audio server's outputs per meter page
constexpr int kLeftLabel = 1, kRightLabel = 2;

tyOperModeOptions& currentModeRecord() { return gaOperModeOptions[gnOperMode == 1 ? 1 : 0]; }

// The menus the Meters items live in: the menu bar and the tool bar's pop-up.
template <class F>
void forEachMetersMenu(F fn) {
  for (int nMenu : {WMN_mnuWindowMenu, WMN_mnuMtrs})
    if (guiIsMenu(nMenu)) fn(nMenu);
}

void takeValuesInForce() {
  const tyOperModeOptions& o = WMN_currentDisplayOptions();
  gnVisMode = visModeTheOutputsFeed(o.nVisMode);
  gnPeakMode = o.nPeakMode;
  gnCtrlPanelPos = o.nCtrlPanelPos;
}

void placeVUCanvases() {
  if (!guiIsWindow(WMN) || !gWMN.cvsVUDisplay || !gWMN.cvsVULabels) return;
  const int x = gWMN.tbMain && guiIsGadget(gWMN.tbMain) ? guiGadgetX(gWMN.tbMain) + guiGadgetWidth(gWMN.tbMain) : 0;
  const int nWidth = guiWindowWidth(WMN) - x;
  const bool bRoom = nWidth > static_cast<int>(std::lround(kMinVUWidthBase * _ScaleDPI_X_));
  const bool bShow = bRoom && gnVisMode != JIX_VIS_NONE && gnCtrlPanelPos != JIX_CTRLPANEL_NONE;
  if (bRoom)
    for (int n : {gWMN.cvsVULabels, gWMN.cvsVUDisplay}) guiResizeGadget(n, x, GUI_KEEP, nWidth, GUI_KEEP);
  for (int n : {gWMN.cvsVULabels, gWMN.cvsVUDisplay})
    if (guiGadgetHidden(n) == bShow) setVisible(n, bShow ? 1 : 0);
}

void focusDummy() {
  if (gWMN.txtDummy && guiIsGadget(gWMN.txtDummy)) guiSetActiveGadget(gWMN.txtDummy);
}

// clearVUDisplay takes the current mode's record again: the values in force
// are taken after it, from the options window's copy while that is open.
void restartVUDisplay() {
  WMN_setupVUDisplay();
  clearVUDisplay();
  takeValuesInForce();
  startVUDisplayIfReqd(false);
  WMN_setVUMenuItemStates();
}

// The page after nPage (nStep 1) or before it (-1), wrapping both ways.
int steppedPage(int nPage, int nStep, int nPages) {
  if (nPages <= 0) return 0;
  return ((nPage + nStep) % nPages + nPages) % nPages;
}

// The next mixer that way: a slot left empty by a device merged into
// another's mixer is stepped over.
void pageLocalMeters(int nStep) {
  int nPage = gnVUMixerPtr < 0 ? 0 : gnVUMixerPtr;
  for (int n = 0; n < gnMixerStreamCount; n++) {
    nPage = steppedPage(nPage, nStep, gnMixerStreamCount);
    if (gaMixerStreams[nPage].nMixerHandle) break;
  }
  gnVUMixerPtr = nPage;
}

void pageServerMeters(int nStep) {
  const int nPages = (gnSMSOutputCount + kServerBankSize - 1) / kServerBankSize;
  gnSMSVUFirstOutput = steppedPage(gnSMSVUFirstOutput / kServerBankSize, nStep, nPages) * kServerBankSize;
  buildVUCommandString();
}

bool fadersNeedBassMixer() {
  return haveCurrentDevMap() && gaDevMap[grProd.nDevMapPtr].nAudioDriver == JIX_DRV_BASS_DS && !gbUseBASSMixer;
}

}  // namespace

void WMN_setupVUDisplay() {
  assertThreadProc(JIX_THREAD_MAIN, "WMN_setupVUDisplay");
  takeValuesInForce();
  WMN_setVUMenuItemStates();
  WMN_setPeakMenuItemStates();
  placeVUCanvases();
  if (!guiIsWindow(WMN) || !gWMN.cvsVUDisplay) return;
  initVU();
  startVUDisplayIfReqd(true);
}

void WMN_mnuMtrsVUVarious_Click(int nMenuItem) {
  int nMode;
  switch (nMenuItem) {
    case WMN_mnuMtrsVUNone: nMode = JIX_VIS_NONE; break;
    case WMN_mnuMtrsVULevels: nMode = JIX_VIS_LEVELS; break;
    case WMN_mnuMtrsVUFFTGraph: nMode = JIX_VIS_FFTGRAPH; break;
    case WMN_mnuMtrsVUFFTBar: nMode = JIX_VIS_FFTBARS; break;
    default: return;  // the wave form has no handler
  }
  currentModeRecord().nVisMode = nMode;
  restartVUDisplay();
  WMN_setStatusField(LangWithParams("WMN", "GraphInfo", decodeVisModeL(gnVisMode)), kStatusKindNotice, 0);
  focusDummy();
}

void WMN_mnuVUWidth_Click(int nMenuItem) {
  int nWidth;
  switch (nMenuItem) {
    case WMN_mnuVUNarrow: nWidth = 0; break;
    case WMN_mnuVUMedium: nWidth = 1; break;
    case WMN_mnuVUWide: nWidth = 2; break;
    default: return;
  }
  currentModeRecord().nVUBarWidth = nWidth;
  restartVUDisplay();
  focusDummy();
}

void WMN_mnuMtrsPeakVarious_Click(int nMenuItem) {
  int nPeak;
  switch (nMenuItem) {
    case WMN_mnuMtrsPeakOff: nPeak = JIX_PEAK_NONE; break;
    case WMN_mnuMtrsPeakAuto: nPeak = JIX_PEAK_AUTO; break;
    case WMN_mnuMtrsPeakHold: nPeak = JIX_PEAK_HOLD; break;
    default: return;
  }
  currentModeRecord().nPeakMode = nPeak;
  gnPeakMode = nPeak;
  WMN_setPeakMenuItemStates();
  resetPeaks(true);
  if (!gbVURunning) drawVUDisplay();
  focusDummy();
}

void WMN_mnuMtrsFaders_Click() {
  if (guiIsWindow(kFadersWindow) || gbFadersWindowOpen) {
    WCN_Form_Unload();
  } else if (fadersNeedBassMixer()) {
    jixMessageRequester(Lang("WCN", "Window"), Lang("WCN", "NotAvailable"), MB_ICONWARNING);
  } else {
    WCN_Form_Show();
  }
  if (guiIsWindow(WMN)) guiSetActiveWindow(WMN);
  focusDummy();
}

void WMN_cvsVULabels_LeftClick() {
  if (!gWMN.cvsVULabels) return;
  const int nHit = hitTestVULabels(guiCanvasMouseX(gWMN.cvsVULabels), guiCanvasMouseY(gWMN.cvsVULabels));
  if (nHit != kLeftLabel && nHit != kRightLabel) return;
  const int nStep = nHit == kLeftLabel ? -1 : 1;
  if (gbUseBASS) pageLocalMeters(nStep);
  else pageServerMeters(nStep);
  clearVUDisplay();
  takeValuesInForce();
  startVUDisplayIfReqd(false);
}

void WMN_setVUMenuItemStates() {
  const int nBarWidth = currentModeRecord().nVUBarWidth;
  forEachMetersMenu([&](int nMenu) {
    guiSetMenuItemState(nMenu, WMN_mnuMtrsVULevels, gnVisMode == JIX_VIS_LEVELS);
    guiSetMenuItemState(nMenu, WMN_mnuMtrsVUNone, gnVisMode == JIX_VIS_NONE);
    guiSetMenuItemState(nMenu, WMN_mnuVUNarrow, nBarWidth == 0);
    guiSetMenuItemState(nMenu, WMN_mnuVUMedium, nBarWidth == 1);
    guiSetMenuItemState(nMenu, WMN_mnuVUWide, nBarWidth == 2);
  });
}

void WMN_setPeakMenuItemStates() {
  forEachMetersMenu([](int nMenu) {
    guiSetMenuItemState(nMenu, WMN_mnuMtrsPeakOff, gnPeakMode == JIX_PEAK_NONE);
    guiSetMenuItemState(nMenu, WMN_mnuMtrsPeakAuto, gnPeakMode == JIX_PEAK_AUTO);
    guiSetMenuItemState(nMenu, WMN_mnuMtrsPeakHold, gnPeakMode == JIX_PEAK_HOLD);
    guiDisableMenuItem(nMenu, WMN_mnuMtrsPeakReset, gnPeakMode != JIX_PEAK_HOLD);
  });
}
