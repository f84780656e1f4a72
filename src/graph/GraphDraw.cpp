// The audio editor's graph: the waveform in the colours of the playable
// range, shaded by fades and levels, the start, end and loop markers, the
// level and pan curves, the time scale, the side labels, the texts shown
// without a graph and the load progress bar. The waveform is painted into
// the record's off-screen image; the canvas gets a copy of it with the play
// position and the last-time mark on top, so moving the position never
// repaints the waveform. Main thread.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "ui/Images.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kWhite = jixRGB(255, 255, 255);
constexpr int kGrey = jixRGB(128, 128, 128);
constexpr int kScaleBack = jixRGB(192, 192, 192);
constexpr int kYellow = jixRGB(255, 255, 0);
constexpr int kSamplesBar = jixRGB(255, 255, 68);
constexpr int kSlicesBar = jixRGB(0, 255, 0);
// Side in pixels of the start, end and loop triangles and of the hit boxes added with them, so the
// picture and the area that answers the mouse stay the same size.
constexpr int kMarkerSize = 9;
constexpr int kDriverSMS = 4;

bool editedItemShown() { return validAud(nEditAudPtr) && gsEditorSubType == "F"; }
int chosenDevNo() { return rWQF.nCurrDevNo; }
// Guards the index into the per-device arrays (sLogicalDev, fBVLevel, fPan); call it before
// casting a device number to size_t, since a negative one would turn into a huge index.
bool devNoOk(int d) { return d >= 0 && d <= 15; }
// Gives a column of the graph, not of the canvas: add nGraphLeft to get the canvas x. At 4 ms per
// pixel, 1000 ms is column 250, and with nGraphLeft at -100 it lands on x 150. fMsPerPixel must
// not be zero.
int column(double ms, float fMsPerPixel) { return static_cast<int>(std::lround(ms / fMsPerPixel)); }

void useFont(int nFont) {
  if (guiIsFont(nFont)) guiDrawingFont(nFont);
}

// Draws into the record's image; a canvas pass under way is set aside and
// taken up again after (one output per thread at a time).
class ImageOutput {
 public:
  // The canvas pass has to be closed before the image is opened. If the image is missing or won't
  // open, on() stays false and the caller must draw nothing, but the canvas is still restored at
  // the end.
  explicit ImageOutput(int nImage) {
    mbCanvasWasOn = rMG2.bDrawingStarted;
    if (mbCanvasWasOn) guiStopDrawing();
    mbOn = guiIsImage(nImage) && guiStartDrawingImage(nImage);
  }
  // Undoes the constructor in reverse: image closed first, canvas reopened after. If the canvas
  // can't be reopened, bDrawingStarted is cleared so that later code doesn't take it for open.
  ~ImageOutput() {
    if (mbOn) guiStopDrawing();
    if (mbCanvasWasOn && !guiStartDrawingCanvas(gWQF.cvsGraph)) rMG2.bDrawingStarted = false;
  }
  bool on() const { return mbOn; }

 private:
  bool mbOn = false, mbCanvasWasOn = false;
};

// The slider value runs over 10000 steps of the graph height, counted up from the bottom. With
// bottom 220, height 200 and a slider value of 7500, y is 220 - 150 = 70.
int levelY(const tyMG& g, float fLevel) {
  return g.nGraphBottom - g.nGraphHeight * levelToSliderValue(fLevel, 1.0f) / 10000;
}
// Negative pan, which lowers the right side in calcLevelsForPos, goes above the centre line. With
// centre 120 and half height 100, a pan of -0.5 gives y 70.
int panY(const tyMG& g, float fPan) { return static_cast<int>(std::lround(g.nGraphHalfHeight * fPan + g.nGraphCentreY)); }

// The level of a point's item, relative to the base level in dB.
float itemLevel(float fBaseDB, float fRelDB) {
  // The two values are added in dB and only then turned into a level; the clamp keeps a point with
  // a large boost at the top of the graph instead of above it.
  return std::clamp(dbSingleToLevel(fBaseDB + fRelDB), 0.0f, gfMaxLevel);
}

// A triangle outlined and filled from a point inside it.
void triangle(int x1, int y1, int x2, int y2, int x3, int y3, int fx, int fy, int nColor) {
  guiLine(x1, y1, x2, y2, nColor);
  guiLine(x2, y2, x3, y3, nColor);
  guiLine(x3, y3, x1, y1, nColor);
  // The fill spreads from the seed point up to the outline, so the outline must be closed and in
  // the same colour first. With the seed off the output, as for a marker cut by the edge, just the
  // outline is drawn.
  if (fx >= 0 && fy >= 0 && fx < guiOutputWidth() && fy < guiOutputHeight()) guiFillArea(fx, fy, nColor, nColor);
}

bool levelCurvesSel() { return grEditorOptions.bEditShowLvlCurvesSel; }
bool panCurvesSel() { return grEditorOptions.bEditShowPanCurvesSel; }
bool levelCurvesOther() { return grEditorOptions.bEditShowLvlCurvesOther; }
bool panCurvesOther() { return grEditorOptions.bEditShowPanCurvesOther; }

// The curve segments and markers of one level point (slice type LP).
void drawLevelPointSlice(int X, int nLvlPtIndex) {
  const int k = nEditAudPtr;
  const tyAud& a = aAud[k];
  // nMaxLevelPoint is the highest index in use, not a count; the vector's size is tested as well
  // because the two are kept separately.
  if (nLvlPtIndex < 0 || nLvlPtIndex > a.nMaxLevelPoint || nLvlPtIndex >= static_cast<int>(a.aPoint.size())) return;
  const tyLvlPt& pt = a.aPoint[static_cast<size_t>(nLvlPtIndex)];
  if (pt.nLvlPtType < JIX_LVLPT_START || pt.nLvlPtType > JIX_LVLPT_END) return;
  const tyMG& g = rMG2;
  const int d = chosenDevNo();
  const size_t ds = static_cast<size_t>(d);
  const float fBaseDB = levelToDBSingle(a.fBVLevel[ds]);
  const int nChosenItem = getLevelPointItemIndex(k, nLvlPtIndex, a.sLogicalDev[ds], a.sTracks[ds]);
  const bool bTwoGraph = g.nGraphChannels == 2;
  // Pass 1 draws the items of the other devices, pass 2 the chosen device's item, so the chosen
  // curve ends up on top. Pass 1 is left out when both switches for other curves are off.
  for (int nPass = 1; nPass <= 2; ++nPass) {
    if (nPass == 1 && !levelCurvesOther() && !panCurvesOther()) continue;
    for (int i = 0; i <= pt.nMaxLvlPtItem && i < static_cast<int>(pt.aItem.size()); ++i) {
      // Skips the chosen item in pass 1 and all but the chosen item in pass 2.
      if ((nPass == 1) == (i == nChosenItem)) continue;
      const tyLvlPtItem& it = pt.aItem[static_cast<size_t>(i)];
      // The entries of a device taken off its row stay on the points until
      // it is put back; they are none of the item's devices and draw nothing.
      if (!it.bLvlPtItemInclude || it.nLvlPtItemDevNo < 0) continue;
      const float fLevel = itemLevel(fBaseDB, it.fLvlPtItemRelDBLevel);
      const bool bPan = it.nLvlPtItemNrOfOutputChans == 2 && bTwoGraph;
      const int y = levelY(g, fLevel), yPan = panY(g, it.fLvlPtItemPan);
      // Besides returning the index, the lookup leaves the matching item in grLvlPtItemFound,
      // which is read just below. Another lookup put in between would replace it and bend the
      // curve.
      const int nPrev = getPrevIncludedLevelPointIndex(k, it.nLvlPtItemDevNo, pt.nLvlPtTime);
      int nPrevX = 0, nPrevY = 0, nPrevPanY = 0, nPrevType = 0;
      if (nPrev >= 0) {
        const tyLvlPt& pp = a.aPoint[static_cast<size_t>(nPrev)];
        nPrevType = pp.nLvlPtType;
        nPrevX = column(pp.nLvlPtTime, g.fMsPerPixel) + g.nGraphLeft;
        nPrevY = levelY(g, itemLevel(fBaseDB, grLvlPtItemFound.fLvlPtItemRelDBLevel));
        nPrevPanY = panY(g, grLvlPtItemFound.fLvlPtItemPan);
      }
      if (nPass == 2 && (levelCurvesSel() || panCurvesSel())) guiLine(X, g.nGraphTop, X, g.nGraphBottom, kGrey);
      // Joins the previous point to this one. The chosen curve gets a second line beside the first
      // to look thicker: one pixel up if the segment is flat, one pixel right if it is steep. From
      // (100, 80) to (160, 90) the rise of 10 is less than the run of 60, so the copy goes up.
      auto segment = [&](int x0, int y0, int y1, int nColor) {
        guiLine(x0, y0, X, y1, nColor);
        if (nPass != 2) return;
        if (std::abs(y1 - y0) < std::abs(X - x0)) guiLine(x0, y0 - 1, X, y1 - 1, nColor);
        else guiLine(x0 + 1, y0, X + 1, y1, nColor);
      };
      // nPrevType is still 0 when no earlier point was found, so the first point draws no segment
      // back. In pass 1 both the switch for the chosen curves and the one for the others must be
      // on.
      if (nPrevType > 2 && levelCurvesSel() && (nPass == 2 || levelCurvesOther()))
        segment(nPrevX, nPrevY, y, g.nColLevelCurve);
      if (bPan && nPrevType > 2 && panCurvesSel() && (nPass == 2 || panCurvesOther()))
        segment(nPrevX, nPrevPanY, yPan, g.nColPanCurve);
      if (nPass == 2) {
        // Just the chosen item gets markers: 8 by 8 boxes centred on the point, the third argument
        // being 0 for level and 1 for pan. They are added whatever the curve switches say;
        // drawLevelPointMarkers leaves out the hidden kind.
        addMarker(JIX_MARKER_LP, nLvlPtIndex, 0, i, X - 4, y - 4, 8, 8, -1);
        if (bPan) addMarker(JIX_MARKER_LP, nLvlPtIndex, 1, i, X - 4, yPan - 4, 8, 8, -1);
      }
    }
  }
}

// The play position's inner column from the item's channel (or the server).
int playPositionX(const tyMG& g, const tyAud& a) {
  // During a drag of the position the mouse decides, and the channel's own position is ignored.
  if (g.nDragMode == JIX_SLICE_TYPE_CURR) return column(g.nDragMs, g.fMsPerPixel);
  if (gnCurrAudioDriver != kDriverSMS) {
    // The first device's channel is preferred and the source channel stands in for it. With
    // neither, the last known column is returned, so the line stays where it was.
    int nChannel = a.nFirstDev >= 0 ? a.nChannel[static_cast<size_t>(std::min(a.nFirstDev, 15))] : 0;
    if (nChannel == 0) nChannel = a.nSourceChannel;
    if (nChannel == 0 || g.dSamplesPerSlice <= 0.0) return gnGraphPosX;
    const int64_t qPos = static_cast<int64_t>(BASS_ChannelGetPosition(static_cast<DWORD>(nChannel), BASS_POS_BYTE));
    // BASS reports a failure as all bits set, which reads as -1 once cast to a signed type.
    if (qPos < 0) return gnGraphPosX;
    const int b = std::max(1, a.nBytesPerFrame);
    // Bytes become sample frames, rounded to the nearest by adding half a frame first. With 4-byte
    // frames, byte 4003 gives 4005 / 4 = frame 1001; at 500 samples per slice that is column 2.
    const int64_t qSample = (qPos + b / 2) / b;
    return static_cast<int>(std::lround(qSample / g.dSamplesPerSlice));
  }
  int nMs = a.nCuePos >= 0 ? a.nRelFilePos + a.nAbsMin : getSMSTrackTimeInMS(a.sPrimaryPChan);
  // A time of 0 is taken as not yet running, and the line is put at the item's start point instead
  // of the beginning of the file.
  if (nMs == 0 && a.nAbsStartAt >= 1) nMs = a.nAbsStartAt;
  return column(nMs, g.fMsPerPixel);
}

// Counts shown at the last repaint of the progress bar. The -1 can't match the 0 of a load that
// has just begun, so the first call paints.
int gnLastProgress1 = -1, gnLastProgress2 = -1;

}  // namespace

// Returns 1 when no item is shown in the editor and nothing was drawn, 0 otherwise. Scale, labels
// and view controls are brought up to date even when the graph itself is just cleared.
int drawWholeGraphArea() {
  if (!editedItemShown()) return 1;
  const tyAud& a = aAud[nEditAudPtr];
  tyMG& g = rMG2;
  g.bPlaceHolder = a.bAudPlaceHolder;
  setGraphPoints();
  const int d = chosenDevNo();
  g.bGraphDevPresent = devNoOk(d) && !a.sLogicalDev[static_cast<size_t>(d)].empty();
  g.sGraphLogicalDev = g.bGraphDevPresent ? a.sLogicalDev[static_cast<size_t>(d)] : std::string();
  // With nothing to plot, the canvas alone is cleared; the record's image is left as it was.
  if (g.bPlaceHolder || !g.bGraphDevPresent || g.nSlicesFileDataPtr == -1) {
    const int b = condStartGraphDrawing();
    if (rMG2.bDrawingStarted) guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
    condStopGraphDrawing(b);
  } else {
    drawGraph(g, JIX_GRAPH_EDITOR, -5);
    // The slices held belong to another file, so a text says why there is no graph for this one.
    // It must come after drawGraph, which copies the image over the whole canvas and would wipe it
    // out.
    if (g.nSlicesFileDataPtr != a.nFileDataPtr) {
      const int nLimit = grEditingOptions.nFileScanMaxLength;
      const std::string s = nLimit <= 0 ? Lang("Graph", "NoGraph2")
                                        : LangWithParams("Graph", "NoGraph1", std::to_string(nLimit));
      const int b = condStartGraphDrawing();
      if (rMG2.bDrawingStarted) {
        useFont(8);
        guiDrawingMode(GUI_DRAW_TRANSPARENT);
        const int w = guiTextWidth(s);
        // Centred in the visible width, or flush left when too wide: 200 pixels of text in a width
        // of 600 starts at x 200. Vertically it is centred in the space above the time scale.
        guiDrawText(w > g.nVisibleWidth ? 0 : (g.nVisibleWidth - w) / 2, (g.nScaleTop - guiTextHeight(s)) / 2, s,
                    kYellow);
        guiDrawingMode(GUI_DRAW_DEFAULT);
      }
      condStopGraphDrawing(b);
    }
  }
  drawScale();
  // Needs the graph canvas closed, since drawSideLabels returns at once while a graph pass is
  // open.
  drawSideLabels();
  WQF_setViewControls();
  return 0;
}

void drawGraph(tyMG& g, int nGraphType, int pAudPtr) {
  // -5 stands for the item being edited; other values are used as item indexes.
  const int k = pAudPtr == -5 ? nEditAudPtr : pAudPtr;
  const bool bEditor = nGraphType == JIX_GRAPH_EDITOR;
  if (!validAud(k) || aAud[k].bAudPlaceHolder || g.bDrawing) return;
  if (bEditor && !devNoOk(chosenDevNo())) return;
  const tyAud& a = aAud[k];
  // Turns away a nested call while this one runs. Every return from here on has to clear it again,
  // or the graph would never be repainted.
  g.bDrawing = true;
  g.bTipShown = false;
  // The marker list is rebuilt during the painting below, by drawSpecialSlice and the level point
  // calls, so old entries must go first or they would pile up with each repaint.
  clearMarkers(nGraphType);
  if (a.nFirstDev < 0) {
    g.bDrawing = false;
    return;
  }
  const int nDevNo = bEditor ? chosenDevNo() : a.nFirstDev;
  const int b = std::max(1, a.nBytesPerFrame);
  // Fallback when no slice size is set: the whole file spread over the graph's width. 8,000,000
  // bytes in 4-byte frames over 1000 columns give 2000 samples per slice.
  if (g.dSamplesPerSlice == 0.0 && g.nGraphWidth > 0) g.dSamplesPerSlice = static_cast<double>(a.qFileBytes) / b / g.nGraphWidth;
  {
    // Lives to the end of the inner block, so the image is closed again before it is copied and
    // before the canvas pass starts.
    ImageOutput out(g.nGraphImage);
    if (out.on()) {
      guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
      const bool bTwo = g.nGraphChannels == 2;
      // Two channels get half the height each, with their centre lines at one and three quarters.
      // For top 20 and height 200 the centres are 70 and 170 and the amplitude is 50 pixels.
      const int nCentreL = bTwo ? g.nGraphTop + g.nGraphHeight / 4 : g.nGraphTop + g.nGraphHeight / 2;
      const int nCentreR = g.nGraphTop + g.nGraphHeight * 3 / 4;
      const int nAmp = bTwo ? g.nGraphHeight / 4 : g.nGraphHeight / 2;
      const int nMode = grEditorOptions.nGraphDisplayMode;
      // Modes 0 and 1 follow the item's levels and fades, modes 1 and 3 apply the normalising
      // factor; for other values the samples are shown as they are.
      const bool bAdjusted = nMode == 0 || nMode == 1, bNormalised = nMode == 1 || nMode == 3;
      // Peaks are signed bytes, so dividing by 128 makes a full-scale peak fill the amplitude:
      // with 50 pixels, a peak of 64 is 25 pixels high. A factor of zero or less counts as 1.
      const double fScale = nAmp / 128.0 * (bNormalised && g.fNormalizeFactor > 0.0f ? g.fNormalizeFactor : 1.0f);
      // The playable columns and the fade ramps.
      int nPlayFrom = std::max(0, gnGraphStartX);
      // A loop reaching outside the start and end widens the playable range: start at column 100
      // and loop start at 80 make it begin at 80. The loop end does the same on the other side.
      if (gnGraphLoopStartX != JIX_GRAPH_X_NOT_SET && gnGraphLoopStartX < nPlayFrom) nPlayFrom = gnGraphLoopStartX;
      int nPlayTo = gnGraphEndX != JIX_GRAPH_X_NOT_SET ? gnGraphEndX : g.nLastSlice;
      if (gnGraphLoopEndX != JIX_GRAPH_X_NOT_SET && gnGraphLoopEndX > nPlayTo) nPlayTo = gnGraphLoopEndX;
      // A width of 0 means no fade, and also keeps the ramp below from dividing by zero.
      const int nFadeInW = gnGraphFadeInX >= 1 ? gnGraphFadeInX - gnGraphStartX : 0;
      const int nFadeOutW = gnGraphFadeOutX >= 1 ? gnGraphEndX - gnGraphFadeOutX : 0;
      // The column under canvas x 0. With nGraphLeft at -300 and 800 visible pixels, columns 300
      // to 1099 are in view, cut short at the last slice there is.
      g.nFirstVisibleX = -g.nGraphLeft;
      g.nLastVisibleX = std::min(g.nFirstVisibleX + g.nVisibleWidth - 1, static_cast<int>(g.aSlicePeakL.size()) - 1);
      // The whole width gets the not-playable colour first, then the playable part, clipped to the
      // canvas, is laid over it.
      guiBox(0, g.nGraphTop, g.nVisibleWidth, g.nGraphHeight, g.nColNotPlayableBack);
      const int x0 = std::max(0, nPlayFrom + g.nGraphLeft), x1 = std::min(g.nVisibleWidth - 1, nPlayTo + g.nGraphLeft);
      if (x1 >= x0) guiBox(x0, g.nGraphTop, x1 - x0 + 1, g.nGraphHeight, g.nColPlayableBack);
      // When the graph begins to the right of the canvas edge the first visible column is
      // negative; starting at 0 keeps the index inside the slice arrays.
      for (int v = std::max(0, g.nFirstVisibleX); v <= g.nLastVisibleX; ++v) {
        const int x = v + g.nGraphLeft;
        const size_t j = static_cast<size_t>(v);
        double fL = 1.0, fR = 1.0;
        if (bAdjusted) {
          // Leaves its result in fLevel, fLevelL and fLevelR of the record belonging to
          // nGraphType, so g must be that same record for the next lines to read the right values.
          calcLevelsForPos(nGraphType, k, nDevNo, static_cast<int>(std::lround(v * g.fMsPerPixel)));
          fL = bTwo ? g.fLevelL : g.fLevel;
          fR = g.fLevelR;
          double fRamp = 1.0;
          // Linear ramp from 0 at the start to 1 at the end of the fade-in: start 100 and fade end
          // 150 give 0.2 at column 110. Where the fades overlap, the fade-in wins. Adding 0.0
          // forces a floating-point division.
          if (nFadeInW > 0 && v >= gnGraphStartX && v < gnGraphFadeInX) fRamp = (v - gnGraphStartX + 0.0) / nFadeInW;
          else if (nFadeOutW > 0 && v > gnGraphFadeOutX && v <= gnGraphEndX) fRamp = (gnGraphEndX - v + 0.0) / nFadeOutW;
          fL *= fRamp;
          fR *= fRamp;
        }
        const bool bInside = v >= nPlayFrom && v <= nPlayTo;
        // Scales a sample to pixels, then applies the level. A sample of 100 at scale 0.5 and
        // level 0.5 becomes 25. The clamp is needed because a boosted or normalised value can
        // exceed a signed byte and would change sign in the cast.
        auto column8 = [&](int8_t s, double f) {
          return static_cast<int8_t>(std::clamp<long>(std::lround(std::lround(s * fScale) * f), -128, 127));
        };
        const int pL = column8(g.aSlicePeakL[j], fL), nL = column8(g.aSliceMinL[j], fL);
        if (pL != 0 || nL != 0)
          guiLine(x, nCentreL - nL, x, nCentreL - pL + 1, bInside ? g.nColWaveL : g.nColWaveOutsideL);
        if (bTwo && j < g.aSlicePeakR.size()) {
          const int pR = column8(g.aSlicePeakR[j], fR), nR = column8(g.aSliceMinR[j], fR);
          if (pR != 0 || nR != 0)
            guiLine(x, nCentreR - nR, x, nCentreR - pR + 1, bInside ? g.nColWaveR : g.nColWaveOutsideR);
        }
      }
      if (bEditor) drawClickInfoTip();
      // Has to follow the loop, which leaves the last column's levels in the record; this puts the
      // device's base level back, and the level line is drawn from it.
      calcLevelsForDevNo(nGraphType, k, nDevNo, g.nGraphChannels);
      const int yLevel = levelY(g, g.fLevel);
      guiLine(0, yLevel, g.nVisibleWidth - 1, yLevel, g.nColLevelLine);
      if (bTwo) guiLine(0, g.nGraphCentreY, g.nVisibleWidth - 1, g.nGraphCentreY, kGrey);
      if (bEditor) {
        const std::pair<int, int> aSpecial[] = {{JIX_SLICE_TYPE_ST, gnGraphStartX}, {JIX_SLICE_TYPE_EN, gnGraphEndX},
                                                {JIX_SLICE_TYPE_LS, gnGraphLoopStartX},
                                                {JIX_SLICE_TYPE_LE, gnGraphLoopEndX}};
        for (auto [nType, x] : aSpecial)
          if (x != JIX_GRAPH_X_NOT_SET) drawSpecialSlice(nType, x, -1, -1);
        // Fills the marker list that the next call draws from, so the two can't be swapped.
        addMarkersForLevelPoints();
        drawLevelPointMarkers();
      }
    }
  }
  if (a.nFileDataPtr >= 0 && a.nFileDataPtr < aFileData.size()) {
    // If the file has an image of its own, the finished picture is copied to it, without the play
    // position and time mark, which go on the canvas alone.
    const int nCached = aFileData[a.nFileDataPtr].nGraphImageNo;
    if (nCached > 0 && guiIsImage(nCached) && guiIsImage(g.nGraphImage)) guiCopyImage(g.nGraphImage, nCached);
  }
  if (bEditor) {
    const int bStarted = condStartGraphDrawing();
    if (rMG2.bDrawingStarted) {
      // The copy wipes the old position line and time mark, so it must come before both are drawn
      // anew.
      guiDrawImage(g.nGraphImage, 0, 0);
      const int x = playPositionX(g, a);
      if (x >= 0) gnGraphPosX = x;
      drawSpecialSlice(JIX_SLICE_TYPE_CURR, gnGraphPosX, JIX_GRAPH_X_NOT_SET, -1);
      drawLastTimeMark();
    }
    condStopGraphDrawing(bStarted);
  }
  g.bDrawing = false;
}

// Draws on whatever output is open and opens none itself: the image for the markers, the canvas
// for the play position. x is a graph column; nLvlPtIndex matters for level points alone.
void drawSpecialSlice(int nSliceType, int x, int xRef, int nLvlPtIndex) {
  (void)xRef;
  const tyMG& g = rMG2;
  if (!validAud(nEditAudPtr) || !devNoOk(chosenDevNo())) return;
  const int X = x + g.nGraphLeft;
  // Far off the canvas, nothing is drawn and no marker is added: column 3000 with nGraphLeft at
  // -20000 gives -17000 and is skipped.
  if (X < -16000 || X > 16000) return;
  const int B = g.nMarkerBandBottom, T = g.nLoopBandTop, S = kMarkerSize;
  switch (nSliceType) {
    case JIX_SLICE_TYPE_CURR:
      if (X >= 0 && X < g.nVisibleWidth) guiLine(X, g.nGraphTop, X, g.nGraphBottom, kWhite);
      break;
    case JIX_SLICE_TYPE_ST:
      guiLine(X, g.nGraphTop, X, B, g.nColStart);
      // The start triangle stands on the marker band's bottom and points right, the end triangle
      // points left, both into the range. The hit box lies on the same side of the line: from X
      // for the start, from X - S for the end. The loop markers mirror this from the loop band's
      // top.
      triangle(X, B - S, X + S, B, X, B, X + 1, B - 1, g.nColStart);
      addMarker(JIX_MARKER_ST, -1, 0, -1, X, B - S, S, S, -1);
      break;
    case JIX_SLICE_TYPE_EN:
      guiLine(X, g.nGraphTop, X, B, g.nColEnd);
      triangle(X, B - S, X - S, B, X, B, X - 1, B - 1, g.nColEnd);
      addMarker(JIX_MARKER_EN, -1, 0, -1, X - S, B - S, S, S, -1);
      break;
    case JIX_SLICE_TYPE_LS:
      guiLine(X, T, X, g.nGraphBottom, g.nColLoopStart);
      triangle(X, T, X + S, T, X, T + S, X + 1, T + 1, g.nColLoopStart);
      addMarker(JIX_MARKER_LS, -1, -1, -1, X, T, S, S, -1);
      break;
    case JIX_SLICE_TYPE_LE:
      guiLine(X, T, X, g.nGraphBottom, g.nColLoopEnd);
      triangle(X, T, X - S, T, X, T + S, X - 1, T + 1, g.nColLoopEnd);
      addMarker(JIX_MARKER_LE, -1, -1, -1, X - S, T, S, S, -1);
      break;
    case JIX_SLICE_TYPE_LP: drawLevelPointSlice(X, nLvlPtIndex); break;
    default: break;
  }
}

// Must be called with the record's image as the open output, since it may close that pass and
// start it again.
void drawLevelPointMarkers() {
  tyMG& g = rMG2;
  if (!gnAudGraphLMarkerImage || !guiIsImage(gnAudGraphLMarkerImage)) {
    // The marker pictures are drawn on images of their own: the image pass is set aside meanwhile.
    guiStopDrawing();
    drawAudGraphMarkers();
    guiStartDrawingImage(g.nGraphImage);
  }
  const bool bSelected = rWQF.bLevelPointCurrent;
  // The current level point is drawn in the second pass, so it lies above its neighbours. It is
  // recognised by time, so its level and pan markers are both framed.
  for (int nPass = 1; nPass <= 2; ++nPass) {
    for (int i = 0; i <= g.nMaxMarker && i < static_cast<int>(g.aMarker.size()); ++i) {
      tyMarker& m = g.aMarker[static_cast<size_t>(i)];
      if (m.nMarkerType != JIX_MARKER_LP) continue;
      const bool bThis = bSelected && m.nMarkerTime == rWQF.nCurrLevelPointTime;
      if ((nPass == 2) != bThis) continue;
      // A marker cut by an edge is pulled inside; one wholly beyond an edge
      // belongs to a point out of view, on either side.
      if (m.nLeft < 0 && m.nLeft > -m.nWidth) m.nLeft = 0;
      if (m.nLeft + m.nWidth > g.nVisibleWidth && m.nLeft < g.nVisibleWidth) m.nLeft = g.nVisibleWidth - m.nWidth;
      const bool bPan = m.nItemNo == 1;
      if (bPan ? !panCurvesSel() : !levelCurvesSel()) continue;
      // The hit box reaches beyond the picture on each side, making small markers easier to catch:
      // a width of 8 becomes 12, or 16 for the current point.
      const int nGrow = nPass == 1 ? 2 : 4;
      if (nPass == 2) {
        guiDrawingMode(GUI_DRAW_OUTLINED);
        guiBox(m.nLeft - 2, m.nTop - 2, m.nWidth + 4, m.nHeight + 4, bPan ? g.nColPanCurve : g.nColLevelCurve);
        guiDrawingMode(GUI_DRAW_DEFAULT);
      }
      guiDrawImage(bPan ? gnAudGraphPMarkerImage : gnAudGraphLMarkerImage, m.nLeft, m.nTop);
      m.nHitLeft = m.nLeft - nGrow;
      m.nHitTop = m.nTop - nGrow;
      m.nHitWidth = m.nWidth + 2 * nGrow;
      m.nHitHeight = m.nHeight + 2 * nGrow;
    }
  }
}

void drawScale() {
  const tyMG& g = rMG2;
  const int bStarted = condStartGraphDrawing();
  if (!rMG2.bDrawingStarted) return;
  guiBox(0, g.nScaleTop, g.nVisibleWidth, g.nScaleHeight, kScaleBack);
  bool bShow = validAud(nEditAudPtr) && g.fMsPerPixel > 0.0f;
  if (bShow) {
    const tyAud& a = aAud[nEditAudPtr];
    bShow = !a.bAudPlaceHolder && a.nFileState == 1 && a.nFileDuration > 0 && a.nFileFormat == 1;
  }
  if (bShow) {
    // The step sizes depend on the time in view, not on the file's length. 800 pixels at 25 ms are
    // 20000 ms, which gives a tick each second and a label every 5 seconds.
    const int nVisible = static_cast<int>(std::lround(g.fMsPerPixel * g.nVisibleWidth));
    int nMinor, nMedium, nLabel;
    if (nVisible <= 5000) nMinor = 100, nMedium = 500, nLabel = 500;
    else if (nVisible <= 10000) nMinor = 250, nMedium = 1000, nLabel = 1000;
    else if (nVisible <= 30000) nMinor = 1000, nMedium = 5000, nLabel = 5000;
    else if (nVisible <= 90000) nMinor = 1000, nMedium = 5000, nLabel = 10000;
    else if (nVisible <= 180000) nMinor = 1000, nMedium = 5000, nLabel = 20000;
    else if (nVisible <= 600000) nMinor = 2000, nMedium = 10000, nLabel = 30000;
    else {
      // Beyond ten minutes the steps grow with the number of ten-minute spans in view. 1,500,000
      // ms is 2.5 spans, rounded to 3: ticks every 30 seconds, labels every 3 minutes.
      const int n = std::max(1, static_cast<int>(std::lround(nVisible / 600000.0)));
      nMinor = 10000 * n, nMedium = 20000 * n, nLabel = 60000 * n;
    }
    useFont(1);
    guiDrawingMode(GUI_DRAW_TRANSPARENT);
    const int nDuration = aAud[nEditAudPtr].nFileDuration;
    // The position is worked out from the tick's number, so rounding errors don't add up along the
    // scale. The 64-bit time can't overflow when the last step passes a very long duration.
    for (int64_t t = 0, kTick = 0; t <= nDuration; t += nMinor, ++kTick) {
      const int x = g.nGraphLeft + static_cast<int>(std::lround(kTick * nMinor / g.fMsPerPixel));
      // The margin of 100 pixels keeps a label whose tick is just left of the view, as its text
      // may still reach into it.
      if (x <= -100 || x >= g.nVisibleWidth + 100) continue;
      // Label times are multiples of the medium step too, so the label test is asked first when
      // the tick length is chosen.
      const bool bLabel = t % nLabel == 0, bMedium = t % nMedium == 0;
      guiLine(x, g.nScaleTop, x, g.nScaleTop + (bLabel ? 7 : bMedium ? 5 : 3) - 1, 0);
      if (bLabel) guiDrawText(x, g.nScaleTop + 6, timeToString(static_cast<int>(t)), 0);
    }
    guiDrawingMode(GUI_DRAW_DEFAULT);
  }
  condStopGraphDrawing(bStarted);
}

void drawSideLabels() {
  if (!guiIsGadget(gWQF.cvsSideLabels) || rMG2.bDrawingStarted) return;
  const tyMG& g = rMG2;
  static std::string s[5];
  // The texts are fetched on the first call and kept; the first one being filled marks the set as
  // loaded.
  if (s[0].empty()) {
    s[0] = Lang("WQF", "Loop", "Loop");
    s[1] = Lang("WQF", "Left", "Left");
    s[2] = Lang("WQF", "Right", "Right");
    s[3] = Lang("WQF", "Start", "Start") + "/";
    s[4] = Lang("WQF", "End", "End");
  }
  if (!guiStartDrawingCanvas(gWQF.cvsSideLabels)) return;
  const int w = guiOutputWidth();
  useFont(7);
  const int h = guiTextHeight("Pg");
  // Centres a text in the width left of the one-pixel separator line: 25 pixels of text in a width
  // of 40 start at x 7.
  auto at = [&](int n, int y, int nColor) { guiDrawText((w - guiTextWidth(s[n]) - 1) / 2, y, s[n], nColor); };
  guiBox(0, 0, w, guiOutputHeight(), 0);
  guiLine(w - 1, 0, w - 1, g.nTotalHeight - 1, kScaleBack);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  if (validAud(nEditAudPtr) && aAud[nEditAudPtr].bContainsLoop) at(0, g.nLoopBandTop, g.nColLoopStart);
  if (g.nGraphChannels == 2) {
    // Puts the text's middle on the left channel's centre line; the right one lies half the graph
    // height lower, matching the centre lines in drawGraph.
    const int y = g.nGraphTop + g.nGraphHeight / 4 - h / 2;
    at(1, y, g.nColWaveL);
    at(2, y + g.nGraphHeight / 2, g.nColWaveR);
  }
  at(3, g.nMarkerBandTop - h / 2, g.nColStart);
  at(4, g.nMarkerBandTop - h / 2 + h, g.nColEnd);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

// Moves the position line by copying the finished image and drawing over it, without repainting
// the waveform unless the view scrolls. Returns 1 if the position is out of view, 0 if it is
// visible or nothing had to be done.
int drawPosSlice() {
  tyMG& g = rMG2;
  if (!devNoOk(chosenDevNo()) || g.nDragMode == JIX_SLICE_TYPE_CURR || !validAud(nEditAudPtr)) return 0;
  const tyAud& a = aAud[nEditAudPtr];
  if (a.nFileDataPtr != g.nFileDataPtr || g.fMsPerPixel <= 0.0f) return 0;
  const float fMs = static_cast<float>(a.nRelFilePos + a.nAbsMin);
  const int nNewX = column(fMs, g.fMsPerPixel);
  // Several calls can fall on the same column; without a move of at least one pixel there is
  // nothing to redraw.
  if (nNewX == gnGraphPosX) return 0;
  gnGraphPosX = nNewX;
  int X = nNewX + g.nGraphLeft;
  // Captures X by reference, so each call tests its present value, including the one worked out
  // after scrolling.
  auto offCanvas = [&] { return X < 0 || X > g.nVisibleWidth; };
  if (offCanvas() && a.bAudTypeF && grEditorOptions.bAutoScroll) {
    // Brings the position to the canvas's left edge: column 1200 sets nGraphLeft to -1200, so X
    // becomes 0. The image must be repainted for the new offset before scale, view range and
    // slider follow.
    g.nGraphLeft = -nNewX;
    drawGraph(g, JIX_GRAPH_EDITOR, -5);
    drawScale();
    setViewStartAndEndFromVisibleGraph();
    WQF_setPosSlider();
    X = nNewX + g.nGraphLeft;
    if (offCanvas()) return 1;
  }
  // A position that left the view without scrolling it still takes the
  // old line away and moves the time mark.
  const int bStarted = condStartGraphDrawing();
  if (rMG2.bDrawingStarted) {
    guiDrawImage(g.nGraphImage, 0, 0);
    if (!offCanvas()) guiLine(X, g.nGraphTop, X, g.nGraphBottom, kWhite);
    if (fMs >= 0.0f) {
      // Has to be set first, as drawLastTimeMark takes the time from the record.
      g.nCursorTime = static_cast<int>(std::lround(fMs));
      drawLastTimeMark();
    }
  }
  condStopGraphDrawing(bStarted);
  return offCanvas() ? 1 : 0;
}

void drawLastTimeMark() {
  tyMG& g = rMG2;
  // A time before the beginning or at or past the file's end leaves the mark alone.
  if (g.nCursorTime < 0 || g.nCursorTime >= g.nFileDuration || g.fMsPerPixel <= 0.0f) return;
  const int bStarted = condStartGraphDrawing();
  if (rMG2.bDrawingStarted) {
    const int x = column(g.nCursorTime, g.fMsPerPixel) + g.nGraphLeft;
    auto near = [&](int v) { return v >= -9 && v <= g.nVisibleWidth + 9; };
    // Blacks out the mark at its old column, needed when the canvas hasn't just been refreshed
    // from the image. Positions well outside the view are skipped, as nothing was drawn there.
    if (g.nLastTimeMarkX != JIX_GRAPH_NO_TIME_MARK && g.nLastTimeMarkX != x && near(g.nLastTimeMarkX))
      guiBox(g.nLastTimeMarkX - 1, g.nMarkerBandTop, 3, 2, 0);
    if (near(x)) guiBox(x - 1, g.nMarkerBandTop, 3, 2, kYellow);
    g.nLastTimeMarkX = x;
  }
  condStopGraphDrawing(bStarted);
}

void drawProgressBar() {
  const tyMG& g = rMG2;
  if ((!g.bLoadingSamples && !g.bLoadingSlices) || !guiIsGadget(gWQF.cvsGraph)) return;
  const int nTotal1 = g.nSampleBlocksTotal;
  const int p1 = g.bLoadingSamples && nTotal1 > 0 ? static_cast<int>(g.nSampleBlocksDone) : 0;
  const int p2 = g.bLoadingSlices ? g.nSlicesDone : 0;
  // Called repeatedly during loading, it opens the canvas just when one of the counts has changed.
  if (p1 == gnLastProgress1 && p2 == gnLastProgress2) return;
  const int bStarted = condStartGraphDrawing();
  if (rMG2.bDrawingStarted) {
    static int h = 0;
    // Measured once, inside an open drawing pass because the text height depends on the output's
    // font. The minimum of 2 leaves each half of the bar at least one pixel.
    if (h == 0) {
      useFont(7);
      h = std::max(2, guiTextHeight("Gg"));
    }
    const int nHalf = h / 2;
    guiBox(g.nMarkerBandLeft, g.nMarkerBandTop, g.nGraphWidth, h, 0);
    // The upper half shows the sample blocks: 25 of 100 blocks in a width of 800 fill 200 pixels.
    // The product is taken in 64 bits so that large counts can't overflow, and the cap keeps the
    // bar within its width.
    if (p1 != gnLastProgress1 && nTotal1 > 0)
      guiBox(g.nMarkerBandLeft, g.nMarkerBandTop,
             static_cast<int>(static_cast<int64_t>(g.nGraphWidth) * std::min(p1, nTotal1) / nTotal1), nHalf,
             kSamplesBar);
    if (p2 != gnLastProgress2 && g.nLastSlice > 0)
      guiBox(g.nMarkerBandLeft, g.nMarkerBandTop + nHalf,
             static_cast<int>(static_cast<int64_t>(g.nGraphWidth) * p2 / g.nLastSlice), nHalf, kSlicesBar);
  }
  condStopGraphDrawing(bStarted);
  gnLastProgress1 = p1;
  gnLastProgress2 = p2;
}

// Interpolates level and pan in a straight line between the level points around nPosMs and stores
// the result in the record of nGraphType.
void calcLevelsForPos(int nGraphType, int pAudPtr, int nDevNo, int nPosMs) {
  if (nGraphType != JIX_GRAPH_EDITOR && nGraphType != JIX_GRAPH_PROGRESS) return;
  tyMG& g = graphRecord(nGraphType);
  if (!validAud(pAudPtr) || !devNoOk(nDevNo)) {
    g.fLevel = 0.0f;
    g.fLevelL = g.fLevelR = 1.0f;
    return;
  }
  const tyAud& a = aAud[pAudPtr];
  const size_t d = static_cast<size_t>(nDevNo);
  const float fBase = a.fBVLevel[d], fBaseDB = levelToDBSingle(fBase);
  int nPrevTime, nNextTime;
  float fPrevLevel, fPrevPan, fNextLevel, fNextPan;
  const int nPrev = getPrevIncludedLevelPointIndex(pAudPtr, nDevNo, nPosMs);
  if (nPrev >= 0) {
    nPrevTime = a.aPoint[static_cast<size_t>(nPrev)].nLvlPtTime;
    // Both lookups report through grLvlPtItemFound, so the values of the earlier point must be
    // copied out before the later one is searched for.
    fPrevLevel = std::min(dbSingleToLevel(fBaseDB + grLvlPtItemFound.fLvlPtItemRelDBLevel), gfMaxLevel);
    fPrevPan = grLvlPtItemFound.fLvlPtItemPan;
  } else {
    // Without an earlier point the line begins at the item's start, from silence if there is a
    // fade-in and otherwise from the device's own level and pan.
    nPrevTime = a.nAbsStartAt;
    fPrevLevel = a.nFadeInTime > 0 ? 0.0f : fBase;
    fPrevPan = a.fPan[d];
  }
  const int nNext = getNextIncludedLevelPointIndex(pAudPtr, nDevNo, nPosMs - 1);
  if (nNext >= 0) {
    nNextTime = a.aPoint[static_cast<size_t>(nNext)].nLvlPtTime;
    fNextLevel = std::min(dbSingleToLevel(fBaseDB + grLvlPtItemFound.fLvlPtItemRelDBLevel), gfMaxLevel);
    fNextPan = grLvlPtItemFound.fLvlPtItemPan;
  } else {
    // Without a later point the level and pan stay flat to the item's end.
    nNextTime = a.nAbsEndAt;
    fNextLevel = fPrevLevel;
    fNextPan = fPrevPan;
  }
  float fLevel = fPrevLevel, fPan = fPrevPan;
  // Equal times would divide by zero; the earlier values then stand. For level 0.2 at 1000 ms and
  // 0.6 at 3000 ms, a position of 1500 gives f = 0.25 and a level of 0.3.
  if (nNextTime != nPrevTime) {
    const float f = static_cast<float>(nPosMs - nPrevTime) / static_cast<float>(nNextTime - nPrevTime);
    fLevel = fPrevLevel + (fNextLevel - fPrevLevel) * f;
    fPan = fPrevPan + (fNextPan - fPrevPan) * f;
  }
  g.fLevel = fLevel;
  // Pan lowers the side it moves away from and leaves the other at full level: level 0.8 with pan
  // 0.5 gives left 0.4 and right 0.8.
  g.fLevelL = fPan > 0.0f ? fLevel * (1.0f - fPan) : fLevel;
  g.fLevelR = fPan < 0.0f ? fLevel * (1.0f + fPan) : fLevel;
}

// Sets the levels from the device's base level and pan alone, ignoring level points. Unlike
// calcLevelsForPos, it leaves the record unchanged for an invalid item or device. With one channel
// pan counts as 0, so both sides are equal.
void calcLevelsForDevNo(int nGraphType, int pAudPtr, int nDevNo, int nGraphChannels) {
  if (nGraphType != JIX_GRAPH_EDITOR && nGraphType != JIX_GRAPH_PROGRESS) return;
  if (!validAud(pAudPtr) || !devNoOk(nDevNo)) return;
  tyMG& g = graphRecord(nGraphType);
  const tyAud& a = aAud[pAudPtr];
  const float fLevel = a.fBVLevel[static_cast<size_t>(nDevNo)];
  const float fPan = nGraphChannels == 2 ? a.fPan[static_cast<size_t>(nDevNo)] : 0.0f;
  g.fLevel = fLevel;
  g.fLevelL = fPan > 0.0f ? fLevel * (1.0f - fPan) : fLevel;
  g.fLevelR = fPan < 0.0f ? fLevel * (1.0f + fPan) : fLevel;
}

// A full repaint of image and canvas; while another drawGraph is running, bDrawing makes it do
// nothing.
void drawEditorGraphForTip() { drawGraph(rMG2, JIX_GRAPH_EDITOR, -5); }
