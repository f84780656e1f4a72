// A progress slider's waveform behind its pointer and the level and pan
// lines of its item's level points, with the two queues of sliders that wait
// for a waveform rebuild or a redraw. Main thread only; the file-loader
// thread only raises a slider's reload request and the reload counter.
#include <algorithm>
#include <cmath>

#include "common/Levels.h"
#include "graph/LvlEnv.h"
#include "graph/Graph2.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"

// Peaks and minima go into the one shared graph rMG3, are painted from there into an image the
// slider keeps, and are copied to the canvas when the slider is drawn. Loading a waveform doesn't
// draw it: it flags the slider and raises a counter, and the redraw pass later calls drawSlider.
// Each queue is such a flag and counter pair, which must change together. Level points work in two
// steps as well: sldLoadLvlPts turns times, levels and pans into pixel coordinates, and
// drawSldLvlPts only joins them with lines.
int gnSldReloadRequests = 0;
int gnSldRedrawRequests = 0;

namespace {

// Red sits in the lowest byte, so rgb(255, 128, 0) gives 255 + 128 * 256 = 33023.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int kGraphBack = rgb(0, 0, 255);
constexpr int kLevelPrim = rgb(255, 255, 0), kPanPrim = rgb(255, 128, 0);
constexpr int kLevelOther = rgb(170, 170, 0), kPanOther = rgb(170, 96, 0);
// Stands in a Y coordinate whose line is hidden; the X beside it is still set.
constexpr int kNotShown = -999;

// Does no range check, so a caller must have tested the number with known() or a loop bound. Slot
// 0 exists but counts as no slider.
tySldVars& sld(int nSlider) { return aSldVars[static_cast<size_t>(nSlider)]; }
bool known(int nSlider) { return nSlider > 0 && nSlider < static_cast<int>(aSldVars.size()); }

// An index outside the array reads as 0, so a shorter minimum or right-channel array leaves
// columns blank instead of being read past its end.
int8_t sliceAt(const std::vector<int8_t>& a, int i) {
  return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<size_t>(i)] : 0;
}

// The stretch of the file a slider shows: the item's start to its end,
// widened by a loop that reaches before or past them.
struct tyView {
  int nStart, nEnd;
};
// An item from 2000 to 8000 with a loop from 1000 to 5000 gives a view from 1000 to 8000. Both
// ends belong to the view.
tyView viewOf(const tyAud& a) {
  tyView v{a.nAbsStartAt, a.nAbsEndAt};
  if (a.bContainsLoop) {
    v.nStart = std::min(v.nStart, a.nAbsLoopStart);
    v.nEnd = std::max(v.nEnd, a.nAbsLoopEnd);
  }
  return v;
}

}  // namespace

void sldLoadAudioGraph(int nSlider, int bSameSlider) {
  if (!known(nSlider)) return;
  tySldVars& s = sld(nSlider);
  if (s.nAudPtr < 0 || s.nAudPtr >= aAud.size() || aAud[s.nAudPtr].nFileDataPtr < 0) return;
  const tyAud& a = aAud[s.nAudPtr];
  // The captions' widths are left out because the image is later placed just right of the left
  // caption.
  const int w = s.nCanvasWidth - s.nLeftCaptionWidth - s.nRightCaptionWidth, h = s.nCanvasHeight;
  if (w <= 0 || h <= 0) return;
  s.nGraphFileDataPtr = a.nFileDataPtr;
  // An image of the right size is reused; one of another size is freed and its number zeroed, so
  // that the next step creates a new one.
  if (s.nGraphImage && (guiImageWidth(s.nGraphImage) != w || guiImageHeight(s.nGraphImage) != h)) {
    condFreeImage(s.nGraphImage);
    s.nGraphImage = 0;
  }
  if (!s.nGraphImage) s.nGraphImage = jixCreateImage(w, h, 24);
  if (!s.nGraphImage) return;
  tyMG& g = rMG3;
  // The graph is kept only when the caller asks for it and rMG3 was last set up for this same
  // slider; otherwise another slider's settings would carry over.
  if (!(bSameSlider == 1 && g.nSldPtr == nSlider)) {
    newGraph(g, JIX_GRAPH_PROGRESS, s.nAudPtr, w);
    g.nSldPtr = nSlider;
  }
  g.nGraphHeight = h;
  // The samples array is worked through only when the database has no slices to give.
  if (!loadSlicePeakAndMinArraysFromDatabase(g, JIX_GRAPH_PROGRESS, s.nGraphFileDataPtr, w, s.nAudPtr))
    loadSlicePeakAndMinArraysFromSamplesArray(g, JIX_GRAPH_PROGRESS, s.nGraphFileDataPtr, w, s.nAudPtr, 1);
  // The graph still holds another file's slices, so the image isn't painted and no redraw is
  // queued.
  if (g.nSlicesFileDataPtr != s.nGraphFileDataPtr) return;
  const tyView v = viewOf(a);
  resetGraphView(g, JIX_GRAPH_PROGRESS, v.nStart, v.nEnd, 0, 0);
  // With an empty peak array this is -1, and only the background is painted.
  const int nLast = std::min(g.nLastSlice, static_cast<int>(g.aSlicePeakL.size()) - 1);
  const bool bMono = g.nGraphChannels < 2;
  // With a height of 40 and no top offset, mono is centred on 20, stereo on 10 and 30.
  const int nCentreL = (bMono ? g.nGraphHeight / 2 : g.nGraphHeight / 4) + g.nGraphTop;
  const int nCentreR = g.nGraphHeight * 3 / 4 + g.nGraphTop;
  if (!guiStartDrawingImage(s.nGraphImage)) return;
  guiBox(0, 0, w, h, kGraphBack);
  // The slices span the whole file; the image shows the view, the part the
  // item plays, as the pointer and the level lines do.
  for (int x = 0, i = -g.nGraphLeft; x < w && i <= nLast; ++x, ++i) {
    const int nPeakL = sliceAt(g.aSlicePeakL, i), nMinL = sliceAt(g.aSliceMinL, i);
    // Y grows downwards, so values are subtracted: with centre 20, peak 6 and minimum -5 the line
    // runs from 25 to 15.
    if (nPeakL != 0 || nMinL != 0) guiLine(x, nCentreL - nMinL, x, nCentreL - nPeakL + 1, g.nColWaveL);
    if (!bMono) {
      const int nPeakR = sliceAt(g.aSlicePeakR, i), nMinR = sliceAt(g.aSliceMinR, i);
      if (nPeakR != 0 || nMinR != 0) guiLine(x, nCentreR - nMinR, x, nCentreR - nPeakR + 1, g.nColWaveR);
    }
  }
  guiStopDrawing();
  s.bGraphLoaded = true;
  // The flag is tested first so that a slider already waiting isn't counted twice.
  if (!s.bRedrawRequested) {
    s.bRedrawRequested = true;
    ++gnSldRedrawRequests;
  }
  s.bGraphToSave = true;
}

// Returns 0 without drawing when the shared graph holds another file's slices. The test is by
// file, not by slider, so two sliders showing the same file both pass.
int drawSldAudioGraph(int nSlider) {
  const tySldVars& s = sld(nSlider);
  if (rMG3.nSlicesFileDataPtr != s.nGraphFileDataPtr || s.nGraphFileDataPtr < 0 || !guiIsImage(s.nGraphImage)) return 0;
  guiDrawImage(s.nGraphImage, s.nLeftCaptionWidth, 0);
  return 1;
}

void reloadSlidersWhereRequested() {
  markSlidersForLoadedSamples();
  if (gnSldReloadRequests > 0) {
    for (int n = 1; n <= gnLastSliderCreated && n < static_cast<int>(aSldVars.size()); ++n) {
      if (!sld(n).bReloadRequested) continue;
      sldLoadAudioGraph(n, 1);
      // The request is dropped even when the load returned early; another try needs a new request.
      sld(n).bReloadRequested = false;
      --gnSldReloadRequests;
    }
  }
  // A counter left at -1 would swallow the next request: raised to 0, it would fail the test
  // above.
  if (gnSldReloadRequests < 0) gnSldReloadRequests = 0;
}

void redrawSlidersWhereRequested() {
  if (gnSldRedrawRequests > 0) {
    for (int n = 1; n <= gnLastSliderCreated && n < static_cast<int>(aSldVars.size()); ++n) {
      if (!sld(n).bRedrawRequested) continue;
      // Cleared before drawing, so a request raised during the draw isn't lost. A slider that no
      // longer exists just leaves the queue.
      sld(n).bRedrawRequested = false;
      --gnSldRedrawRequests;
      if (sld(n).bExists) drawSlider(n);
    }
  }
  if (gnSldRedrawRequests < 0) gnSldRedrawRequests = 0;
}

// With -1 as the last entry nothing is drawn; the array keeps its size for the next load.
void sldClearLvlPts(int nSlider) {
  if (known(nSlider)) sld(nSlider).nMaxSldLvlPt = -1;
}

void sldLoadLvlPts(int nSlider) {
  if (!known(nSlider)) return;
  tySldVars& s = sld(nSlider);
  if (s.nAudPtr < 0 || s.nAudPtr >= aAud.size()) return;
  const tyAud& a = aAud[s.nAudPtr];
  const int nStart = a.nAbsStartAt, nEnd = a.nAbsEndAt;
  // The lines lie over the waveform, in its view.
  const tyView v = viewOf(a);
  const int nViewStart = v.nStart, nLength = v.nEnd - v.nStart + 1;
  const int nPoints = a.nMaxLevelPoint + 1;
  const tyOperModeOptions& o = gaOperModeOptions[gnOperMode == 1 ? 1 : 0];
  // The other devices' curves appear only together with the first device's.
  const bool bLevelPrim = o.bShowLvlCurvesPrim, bLevelOther = bLevelPrim && o.bShowLvlCurvesOther;
  const bool bPanPrim = o.bShowPanCurvesPrim, bPanOther = bPanPrim && o.bShowPanCurvesOther;
  s.nFirstLvlPtDev = a.nFirstDev;
  // A last device of -1 keeps the device loops here and in drawSldLvlPts from running at all.
  if (!bLevelPrim && !bPanPrim) s.nLastLvlPtDev = -1;
  else if (!bLevelOther && !bPanOther) s.nLastLvlPtDev = a.nFirstDev;
  else s.nLastLvlPtDev = a.nLastDev;
  // Four points and a last device of 1 reserve (4 + 1) * 2 = 10 entries. The array never shrinks,
  // so entries beyond nMaxSldLvlPt may be stale.
  const size_t nWanted = static_cast<size_t>(std::max(0, (nPoints + 1) * (s.nLastLvlPtDev + 1)));
  if (s.aSldLvlPt.size() < nWanted) s.aSldLvlPt.resize(nWanted);
  const bool bGraph = s.nFormat == 1;
  const int nLeft = bGraph ? s.nLeftCaptionWidth : s.nTrackLeft;
  const int nRight = bGraph ? s.nRightCaptionWidth : s.nTrackRightMargin;
  const int w = s.nCanvasWidth, h = s.nCanvasHeight;
  int nLastEntry = -1;
  bool bShowAny = false;
  // The length test also guards the division by nLength below.
  for (int d = std::max(0, s.nFirstLvlPtDev); d <= s.nLastLvlPtDev && d < 16 && nLength > 0; ++d) {
    if (a.sLogicalDev[static_cast<size_t>(d)].empty()) continue;
    const bool bPrim = d == s.nFirstLvlPtDev;
    const bool bShowLevel = bPrim ? bLevelPrim : bLevelOther, bShowPan = bPrim ? bPanPrim : bPanOther;
    const float fBaseDB = levelToDBSingle(a.fBVLevel[static_cast<size_t>(d)]);
    const float fDevLevel = dbSingleToLevel(fBaseDB);
    // The level the envelope plays at the point: below the silence level it
    // is silence, as the level-point run makes it.
    auto levelAt = [&](const tyLvlPtItem& it) {
      return std::min(relDBLevelToLevel(it.fLvlPtItemRelDBLevel, a.fBVLevel[static_cast<size_t>(d)]), gfMaxLevel);
    };
    // Gives null for a point outside the item's own start and end, even if a loop widens the view,
    // and for one with no included entry for this device.
    auto itemOf = [&](int p) -> const tyLvlPtItem* {
      const tyLvlPt& pt = a.aPoint[static_cast<size_t>(p)];
      if (pt.nLvlPtTime < nStart || pt.nLvlPtTime > nEnd) return nullptr;
      const int i = getItemIndexForDevNo(s.nAudPtr, p, d);
      if (i < 0 || !pt.aItem[static_cast<size_t>(i)].bLvlPtItemInclude) return nullptr;
      return &pt.aItem[static_cast<size_t>(i)];
    };
    // The scale is per device: the highest of its base level and its points' levels lies at the
    // top edge.
    float fTop = fDevLevel;
    for (int p = 0; p < nPoints; ++p)
      if (const tyLvlPtItem* it = itemOf(p)) fTop = std::max(fTop, levelAt(*it));
    bool bInner = false;
    float fStartLevel = fDevLevel, fEndLevel = fDevLevel;
    for (int p = 0; p < nPoints; ++p) {
      const tyLvlPtItem* it = itemOf(p);
      if (!it) continue;
      const int nType = a.aPoint[static_cast<size_t>(p)].nLvlPtType;
      const float fLevel = levelAt(*it);
      if (nType == JIX_LVLPT_FADE_IN || nType == JIX_LVLPT_STD || nType == JIX_LVLPT_FADE_OUT) bInner = true;
      if (nType == JIX_LVLPT_START) fStartLevel = fLevel;
      if (nType == JIX_LVLPT_END) fEndLevel = fLevel;
      // Must come before the reference below is taken, since growing the array may move its
      // entries.
      if (nLastEntry + 1 >= static_cast<int>(s.aSldLvlPt.size())) s.aSldLvlPt.resize(s.aSldLvlPt.size() + 11);
      tySldLvlPt& e = s.aSldLvlPt[static_cast<size_t>(++nLastEntry)];
      e.nLvlPtIndex = p;
      e.nDevNo = d;
      // The product is taken in 64 bits because width times time can exceed an int. With 400
      // usable pixels, a left margin of 50 and a view from 1000 to 5000, time 3000 gives 400 *
      // 2000 / 4001 = 199, plus 50 is 249.
      e.nLevelX = static_cast<int>(static_cast<int64_t>(w - nLeft - nRight) *
                                   (a.aPoint[static_cast<size_t>(p)].nLvlPtTime - nViewStart) / nLength) + nLeft;
      // With a height of 40 and a top level of 1.0, a level of 0.25 lies at 40 - 10 = 30.
      e.nLevelY = bShowLevel && fTop > 0.0f ? static_cast<int>(std::lround(h - h * fLevel / fTop)) : kNotShown;
      e.nPanX = e.nLevelX;
      // Pan is plotted only for two output channels: 0 lies at nHalfHeight, -1 at the top edge.
      e.nPanY = bShowPan && it->nLvlPtItemNrOfOutputChans == 2
                    ? static_cast<int>(std::lround(s.nHalfHeight * it->fLvlPtItemPan + s.nHalfHeight))
                    : kNotShown;
    }
    // A flat line at the device's level tells nothing, so it doesn't count. One device with an
    // inner point or a differing start or end level is enough to show the lines of all loaded
    // devices.
    if (bInner || fStartLevel != fEndLevel || fStartLevel != fDevLevel) bShowAny = true;
  }
  s.nMaxSldLvlPt = bShowAny ? nLastEntry : -1;
}

void drawSldLvlPts(int nSlider) {
  const tySldVars& s = sld(nSlider);
  // Runs downwards so that the first device is drawn last and lies on top.
  for (int d = s.nLastLvlPtDev; d >= s.nFirstLvlPtDev && d >= 0; --d) {
    const bool bPrim = d == s.nFirstLvlPtDev;
    // Starts empty for each device, so no line joins points of two devices.
    const tySldLvlPt* pPrev = nullptr;
    for (int i = 0; i <= s.nMaxSldLvlPt && i < static_cast<int>(s.aSldLvlPt.size()); ++i) {
      const tySldLvlPt& e = s.aSldLvlPt[static_cast<size_t>(i)];
      if (e.nDevNo != d) continue;
      if (pPrev) {
        // Level visibility is settled per device, so testing this entry covers the previous one
        // too.
        if (e.nLevelY != kNotShown)
          guiLine(pPrev->nLevelX, pPrev->nLevelY, e.nLevelX, e.nLevelY, bPrim ? kLevelPrim : kLevelOther);
        if (e.nPanY != kNotShown) guiLine(pPrev->nPanX, pPrev->nPanY, e.nPanX, e.nPanY, bPrim ? kPanPrim : kPanOther);
      }
      pPrev = &e;
    }
  }
}
