// The audio-file panel's view of the waveform: the zoom track bar, the
// position slider that scrolls a zoomed view, the View All and View
// Playable buttons, their enabled states, and the progress slider that moves
// the item's position.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/AudLinks.h"
#include "audio/VUDisplay.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kOutsideAudioServer = 4;

// The view last applied from the position slider.
int gnLastPosValue = 0;
bool gbPosValueApplied = false;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool active(const tyAud& a) { return a.nAudState >= 7 && a.nAudState <= 18; }
bool graphHoldsItem() { return editing() && rMG2.nSlicesFileDataPtr >= 0 && rMG2.nSlicesFileDataPtr == aAud[nEditAudPtr].nFileDataPtr; }

int zoomMin() { return guiGetGadgetAttribute(gWQF.trbZoom, GUI_ATTR_MINIMUM); }
int zoomMax() { return guiGetGadgetAttribute(gWQF.trbZoom, GUI_ATTR_MAXIMUM); }

void showView(int nStart, int nEnd, int bWhole) {
  resetGraphView(rMG2, JIX_GRAPH_EDITOR, nStart, nEnd, bWhole, 0);
  WQF_setZoomTrackBar();
  WQF_setPosSlider();
  WQF_setViewControls();
  guiSetActiveGadget(gWQF.txtDummy);
}

// The view is what the inner area's place puts in sight, as after a drag of
// the waveform: a zoom that follows keeps a marker in place only when it is
// on screen. Worked out from the place itself, drawn or not.
void viewFromInnerLeft(tyMG& g) {
  g.nViewStart = std::max(0, static_cast<int>(std::lround(-g.nGraphLeft * g.fMsPerPixel)));
  g.nViewEnd = std::min(g.nFileDuration - 1,
                        static_cast<int>(std::lround((g.nVisibleWidth - g.nGraphLeft) * g.fMsPerPixel)) - 1);
  g.nViewLength = g.nViewEnd - g.nViewStart + 1;
}

// The part of the file the item plays: from its start to its end, widened by
// its loop. The button's enabled state and its click take the same span, so
// that View Playable is offered only when it shows less than View All (a loop
// from the file's start makes the whole file playable).
std::pair<int, int> playableSpan(const tyAud& a) {
  int nStart = a.nAbsStartAt, nEnd = a.nAbsEndAt;
  if (a.bContainsLoop) {
    nStart = std::min(nStart, a.nAbsLoopStart);
    nEnd = std::max(nEnd, a.nAbsLoopEnd);
  }
  return {nStart, nEnd};
}

// The view shows part of the file only, so the position slider has a way to go.
bool viewScrolls() { return rMG2.nFileDuration > 0 && rMG2.nViewLength > 0 && rMG2.nViewLength < rMG2.nFileDuration; }

}  // namespace

int WQF_processZoom(int bForce) {
  if (!editing()) return 0;
  const int nZoom = getZoomValue();
  if (nZoom == rWQF.nLastZoom && !bForce) return 0;
  rWQF.nLastZoom = nZoom;
  calcViewStartAndEnd(JIX_GRAPH_EDITOR, nEditAudPtr, rMG2);
  rMG2.nFileDuration = aAud[nEditAudPtr].nFileDuration;
  rMG2.dSamplesPerSlice = 0.0;
  resetGraphView(rMG2, JIX_GRAPH_EDITOR, rMG2.nViewStart, rMG2.nViewEnd, 0, 0);
  WQF_setViewControls();
  return 1;
}

void WQF_trbZoom_Change() {
  if (WQF_processZoom(0)) {
    WQF_setPosSlider();
    loadSlicePeakAndMinArraysAndDrawGraph();
  }
}

void WQF_setZoomTrackBar() {
  if (!bQFCreated) return;
  int nZoom = zoomMin();
  bool bEnabled = false;
  if (editing() && aAud[nEditAudPtr].nFileDuration > 0 && graphHoldsItem() && rMG2.nMaxInnerWidth > 0) {
    bEnabled = true;
    const double f = (static_cast<double>(rMG2.nViewLength) / rMG2.nVisibleWidth) /
                     (static_cast<double>(rMG2.nMaxInnerWidth) / rMG2.nVisibleWidth);
    const int nRange = zoomMax() - zoomMin() + 1;
    nZoom = std::clamp(static_cast<int>(std::lround(nRange * (1.0 - f))), zoomMin(), zoomMax());
  }
  guiSetGadgetState(gWQF.trbZoom, nZoom);
  setEnabled(gWQF.trbZoom, bEnabled ? 1 : 0);
  rWQF.nLastZoom = nZoom;
}

void WQF_setPosSlider() {
  const int s = gWQF.sldPosition;
  if (s <= 0) return;
  const int nMin = Sld_GetMin(s), nMax = Sld_GetMax(s), nRange = nMax - nMin + 1;
  int nValue = nMin;
  bool bEnabled = false;
  const int D = rMG2.nFileDuration;
  if (viewScrolls()) {
    bEnabled = true;
    const int nFree = D - rMG2.nViewLength;
    nValue = nFree < rMG2.nViewStart
                 ? nMax
                 : static_cast<int>(std::nearbyint((nRange - 1) * (static_cast<double>(rMG2.nViewStart) / nFree) + nMin));
  }
  nValue = std::clamp(nValue, nMin, nMax);
  Sld_SetValue(s, nValue, 0);
  Sld_SetEnabled(s, bEnabled ? 1 : 0);
}

void WQF_setViewControls() {
  if (!bQFCreated) return;  // the graph drawn without its panel
  const int s = gWQF.sldPosition;
  auto disableAll = [&] {
    guiSetGadgetState(gWQF.trbZoom, 1);
    setEnabled(gWQF.trbZoom, 0);
    if (s > 0) Sld_SetEnabled(s, 0);
    setEnabled(gWQF.cmdViewPlayable, 0);
    setEnabled(gWQF.cmdViewAll, 0);
  };
  if (!editing() || rMG2.nSlicesFileDataPtr < 0) {
    disableAll();
    return;
  }
  const tyAud& a = aAud[nEditAudPtr];
  if (a.nFileDuration <= 0 || !graphHoldsItem()) {
    disableAll();
  } else {
    const int nLast = a.nFileDuration - 1;
    setEnabled(gWQF.cmdViewAll, rMG2.nViewStart > 0 || rMG2.nViewEnd < nLast ? 1 : 0);
    const auto [nStart, nEnd] = playableSpan(a);
    setEnabled(gWQF.cmdViewPlayable, nStart > 0 || nEnd < nLast ? 1 : 0);
  }
  const bool bZoom = a.nFileDataPtr >= 0 && a.nFileDuration > 0;
  setEnabled(gWQF.trbZoom, bZoom ? 1 : 0);
  // A file shorter than the deepest zoom's span stays whole in view through
  // the low zoom values: there is nothing to scroll until the view is shorter.
  if (s > 0) Sld_SetEnabled(s, bZoom && guiGetGadgetState(gWQF.trbZoom) > 1 && viewScrolls() ? 1 : 0);
}

void WQF_cmdViewAll_Click() {
  if (!editing()) return;
  rMG2.dSamplesPerSlice = 0.0;
  showView(0, aAud[nEditAudPtr].nFileDuration - 1, 1);
}

void WQF_cmdViewPlayable_Click() {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const auto [nStart, nEnd] = playableSpan(a);
  rMG2.dSamplesPerSlice = 0.0;
  showView(nStart, nEnd, nStart == 0 && nEnd == a.nFileDuration - 1 ? 1 : 0);
}

void WQF_processPositionChange(int nNewValue) {
  if (editing() && aAud[nEditAudPtr].nFileDataPtr < 0) return;
  const int s = gWQF.sldPosition;
  if (s <= 0) return;
  tyMG& g = rMG2;
  const int nMin = Sld_GetMin(s), nMax = Sld_GetMax(s), nRange = nMax - nMin + 1;
  const int D = g.nFileDuration;
  int nStart = static_cast<int>(std::nearbyint(-g.nGraphLeft * g.fMsPerPixel));
  int nEnd = static_cast<int>(std::nearbyint((g.nVisibleWidth - g.nGraphLeft) * g.fMsPerPixel));
  nStart = std::max(nStart, 0);
  if (nEnd > D) nEnd = D - 1;
  const int nVisible = nEnd - nStart + 1;
  int nNewX = 0;
  if (nVisible < D && g.fMsPerPixel > 0.0f) {
    if (nNewValue < nMax) {
      const int64_t nNewStart = static_cast<int64_t>(nNewValue - nMin) * (D - nVisible) / nRange;
      nNewX = static_cast<int>(std::nearbyint(-nNewStart / g.fMsPerPixel));
    } else {
      nNewX = g.nVisibleWidth - g.nInnerWidth;
    }
  }
  if (g.nSlicesFileDataPtr < 0) return;
  if (g.nAudPtr == nEditAudPtr && gbPosValueApplied && nNewValue == gnLastPosValue && nNewX == g.nGraphLeft) return;
  g.nGraphLeft = nNewX;
  viewFromInnerLeft(g);
  drawWholeGraphArea();
  gnLastPosValue = nNewValue;
  gbPosValueApplied = true;
}

void WQF_sldPosition_Event(int nSliderEvent) {
  if (nSliderEvent == JIX_SLD_EVENT_MOUSE_DOWN || nSliderEvent == JIX_SLD_EVENT_MOUSE_UP ||
      nSliderEvent == JIX_SLD_EVENT_SCROLL)
    WQF_sldPosition_Change();
}

void WQF_sldPosition_Change() {
  if (gWQF.sldPosition > 0) WQF_processPositionChange(Sld_GetValue(gWQF.sldPosition));
}

void WQF_sldProgress_Common(int nSliderEvent) {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const bool bActs = nSliderEvent == JIX_SLD_EVENT_MOUSE_UP ||
                     (nSliderEvent == JIX_SLD_EVENT_SCROLL && !active(a) && gnCurrAudioDriver != kOutsideAudioServer);
  if (!bActs) return;
  reposAuds(nEditAudPtr, Sld_GetValue(gWQF.sldProgress) + a.nAbsMin, 0, 0, -1);
}
