// The graph records: their layout in bands, the item on view, the view and
// zoom arithmetic and the pixel columns of the item's markers. Main thread.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "audio/AudOpen.h"
#include "editor/EditorShared.h"
#include "graph/Graph2.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"

tyMG rMG2;
tyMG rMG3;
int gnGraphPosX = JIX_GRAPH_X_NOT_SET, gnGraphStartX = JIX_GRAPH_X_NOT_SET, gnGraphEndX = JIX_GRAPH_X_NOT_SET;
int gnGraphLoopStartX = JIX_GRAPH_X_NOT_SET, gnGraphLoopEndX = JIX_GRAPH_X_NOT_SET;
int gnGraphFadeInX = JIX_GRAPH_X_NOT_SET, gnGraphFadeOutX = JIX_GRAPH_X_NOT_SET;

tyMG& graphRecord(int nGraphType) { return nGraphType == JIX_GRAPH_EDITOR ? rMG2 : rMG3; }

namespace {

bool isEditor(int nGraphType) { return nGraphType == JIX_GRAPH_EDITOR; }
int scaled(int n, double f) { return static_cast<int>(std::lround(n * (f > 0.0 ? f : 1.0))); }
int toColumn(double ms, float fMsPerPixel) { return static_cast<int>(std::lround(ms / fMsPerPixel)); }

void sizeSliceArrays(tyMG& rMG, int nCount) {
  const size_t n = static_cast<size_t>(std::max(0, nCount));
  rMG.aSlicePeakL.resize(n);
  rMG.aSliceMinL.resize(n);
  rMG.aSlicePeakR.resize(n);
  rMG.aSliceMinR.resize(n);
}

// A view shorter than the widest inner area can draw at its own scale: the
// columns are worked out at the file's duration over the capped inner width,
// so the view takes that scale, from its start as far as the canvas reaches,
// inside the file. Left at its own scale, the place worked out for its start
// lay that many times too far in, beyond the file at the deepest zooms.
void fitViewToCappedInnerWidth(tyMG& g) {
  g.fMsPerPixel = static_cast<float>(g.nFileDuration) / g.nInnerWidth;
  const int nLength =
      std::clamp(static_cast<int>(std::lround(g.nVisibleWidth * g.fMsPerPixel)), 1, g.nFileDuration);
  g.nViewStart = std::clamp(g.nViewStart, 0, g.nFileDuration - nLength);
  g.nViewEnd = g.nViewStart + nLength - 1;
  g.nViewLength = nLength;
}

int zoomLimit(int nAttribute) {
  return guiIsGadget(gWQF.trbZoom) ? guiGetGadgetAttribute(gWQF.trbZoom, nAttribute) : 0;
}

}  // namespace

void createGraphImageIfReqd(tyMG& rMG, int nGraphType) {
  if (!isEditor(nGraphType) || rMG.nVisibleWidth <= 0 || rMG.nScaleTop <= 0) return;
  if (rMG.nGraphImage && guiIsImage(rMG.nGraphImage) && guiImageWidth(rMG.nGraphImage) == rMG.nVisibleWidth &&
      guiImageHeight(rMG.nGraphImage) == rMG.nScaleTop)
    return;
  if (rMG.nGraphImage) condFreeImage(rMG.nGraphImage);
  rMG.nGraphImage = jixCreateImage(rMG.nVisibleWidth, rMG.nScaleTop, 24);
}

void resizeInnerAreaOfGraph(tyMG& rMG, int nGraphType) {
  assertThreadProc(JIX_THREAD_MAIN, "resizeInnerAreaOfGraph");
  if (isEditor(nGraphType) && guiIsGadget(gWQF.cvsGraph) && guiGadgetWidth(gWQF.cvsGraph) != rMG.nVisibleWidth)
    guiResizeGadget(gWQF.cvsGraph, GUI_KEEP, GUI_KEEP, rMG.nVisibleWidth, GUI_KEEP);
  rMG.nTotalWidth = rMG.nGraphWidth = rMG.nInnerWidth;
  rMG.nGraphRight = rMG.nGraphLeft + rMG.nGraphWidth - 1;
  rMG.nLoopBandWidth = rMG.nInnerWidth - rMG.nLoopBandLeft;
  rMG.nMarkerBandWidth = rMG.nInnerWidth - rMG.nMarkerBandLeft;
  rMG.nScaleWidth = rMG.nInnerWidth - rMG.nScaleLeft;
  createGraphImageIfReqd(rMG, nGraphType);
}

void forgetGraphedFiles() {
  // The arrays name the files they hold by their place in the file
  // information, which the next production fills with files of its own.
  {
    const auto lock = lockSamplesArray(true);
    rMG2.nSamplesFileDataPtr = -1;
    rMG2.sSamplesFileName.clear();
  }
  rMG2.nFileDataPtr = rMG2.nSlicesFileDataPtr = rMG2.nAudPtr = -1;
}

void graphInit(tyMG& rMG, int nGraphType) {
  assertThreadProc(JIX_THREAD_MAIN, "graphInit");
  const auto lock = lockSamplesArray(true);
  const bool bEditor = isEditor(nGraphType);
  const double f = _ScaleDPI_Y_;
  rMG.nMaxInnerWidth = bEditor ? 40000 : 300;
  rMG.nLoopBandHeight = bEditor ? scaled(11, f) : 0;
  rMG.nGraphHeight = scaled(bEditor ? 107 : 16, f);
  rMG.nMarkerBandHeight = bEditor ? scaled(11, f) : 0;
  rMG.nScaleHeight = bEditor ? scaled(19, f) : 0;
  if (bEditor)
    rMG.nVisibleWidth = guiIsGadget(gWQF.cntGraph) ? guiGadgetWidth(gWQF.cntGraph) : scaled(600, _ScaleDPI_X_);
  else
    rMG.nVisibleWidth = scaled(271, _ScaleDPI_X_);
  rMG.nGraphHeight = rMG.nGraphHeight / 2 * 2 + 1;
  rMG.nGraphHalfHeight = rMG.nGraphHeight / 2;
  rMG.nLoopBandTop = 0;
  rMG.nGraphTop = rMG.nLoopBandHeight;
  rMG.nMarkerBandTop = rMG.nGraphTop + rMG.nGraphHeight;
  rMG.nScaleTop = rMG.nMarkerBandTop + rMG.nMarkerBandHeight;
  rMG.nLoopBandBottom = rMG.nLoopBandTop + rMG.nLoopBandHeight - 1;
  rMG.nGraphBottom = rMG.nGraphTop + rMG.nGraphHeight - 1;
  rMG.nMarkerBandBottom = rMG.nMarkerBandTop + rMG.nMarkerBandHeight - 1;
  rMG.nScaleBottom = rMG.nScaleTop + rMG.nScaleHeight - 1;
  rMG.nGraphCentreY = rMG.nGraphTop + (rMG.nGraphHeight - 1) / 2;
  rMG.nTotalHeight = rMG.nScaleTop + rMG.nScaleHeight;
  rMG.nLoopBandLeft = rMG.nMarkerBandLeft = rMG.nScaleLeft = 0;
  rMG.nLoopBandWidth = rMG.nMarkerBandWidth = rMG.nScaleWidth = rMG.nVisibleWidth;
  rMG.nGraphLeft = 0;
  rMG.nGraphWidth = rMG.nVisibleWidth;
  rMG.nGraphRight = rMG.nGraphLeft + rMG.nGraphWidth - 1;
  rMG.nTotalWidth = rMG.nGraphWidth;
  if (bEditor) {
    if (guiIsGadget(gWQF.cvsGraph))
      guiResizeGadget(gWQF.cvsGraph, GUI_KEEP, GUI_KEEP, rMG.nTotalWidth, rMG.nTotalHeight);
    if (guiIsGadget(gWQF.cvsSideLabels))
      guiResizeGadget(gWQF.cvsSideLabels, GUI_KEEP, GUI_KEEP, GUI_KEEP, rMG.nTotalHeight);
    createGraphImageIfReqd(rMG, nGraphType);
  }
  rMG.nInnerWidth = rMG.nVisibleWidth;
  rMG.nLastSlice = rMG.nInnerWidth - 1;
  resizeInnerAreaOfGraph(rMG, nGraphType);
  sizeSliceArrays(rMG, rMG.nLastSlice + 1);
  rMG.nDragMode = 0;
  rMG.bDrawing = false;
  rMG.nFileDataPtr = rMG.nSlicesFileDataPtr = rMG.nAudPtr = -1;
  // The samples array lives in the editor's record alone (a slider reads it
  // there), so only the editor's layout forgets which file the array holds.
  if (bEditor) rMG.nSamplesFileDataPtr = -1;
}

void newGraph(tyMG& rMG, int nGraphType, int pAudPtr, int nReqdWidth) {
  rMG.sGraphLogicalDev.clear();
  rMG.nMaxMarker = -1;
  rMG.nFileDataPtr = -1;
  rMG.bContainsLoop = false;
  rMG.bPlaceHolder = false;
  rMG.nInnerWidth = nReqdWidth;
  rMG.nLastSlice = nReqdWidth - 1;
  rMG.nCursorTime = 0;
  rMG.nLastTimeMarkX = JIX_GRAPH_NO_TIME_MARK;
  rMG.dSamplesPerSlice = 0.0;
  rMG.nAudPtr = pAudPtr;
  rMG.nFileDuration = validAud(pAudPtr) ? aAud[pAudPtr].nFileDuration : 0;
  if (isEditor(nGraphType)) {
    rMG.nMaxInnerWidth = 40000;
    if (guiIsGadget(gWQF.trbZoom)) guiSetGadgetState(gWQF.trbZoom, 1);
    WQF_processZoom(1);
    if (gWQF.sldPosition >= 0) {
      Sld_SetValue(gWQF.sldPosition, 0, 1);
      Sld_SetEnabled(gWQF.sldPosition, 0);
    }
    clearSlicePeakAndMinArrays(JIX_GRAPH_EDITOR);
  } else {
    rMG.nMaxInnerWidth = rMG.nVisibleWidth = nReqdWidth;
    rMG.nSlicesFileDataPtr = -1;
    // The slices are reduced for the file's channels before the view is set.
    const int f = validAud(pAudPtr) ? aAud[pAudPtr].nFileDataPtr : -1;
    if (f >= 0 && f < aFileData.size()) rMG.nGraphChannels = aFileData[f].nFileChannels >= 2 ? 2 : 1;
  }
  resizeInnerAreaOfGraph(rMG, nGraphType);
}

void resizeGraph(tyMG& rMG, int nGraphType) {
  assertThreadProc(JIX_THREAD_MAIN, "resizeGraph");
  if (guiIsGadget(gWQF.cntGraph)) rMG.nVisibleWidth = guiGadgetWidth(gWQF.cntGraph);
  // The columns worked out for the old width do not fill the new one: they
  // are worked out again below rather than taken as held.
  if (rMG.nInnerWidth != rMG.nVisibleWidth) rMG.nSlicesFileDataPtr = -1;
  rMG.nInnerWidth = rMG.nVisibleWidth;
  resizeInnerAreaOfGraph(rMG, nGraphType);
  rMG.nLastSlice = rMG.nGraphWidth - 1;
  sizeSliceArrays(rMG, rMG.nLastSlice + 1);
  rMG.nDragMode = 0;
  rMG.bDrawing = false;
  if (rMG2.nFileDataPtr >= 0)
    loadSlicePeakAndMinArraysFromSamplesArray(rMG, nGraphType, rMG2.nFileDataPtr, -1, nEditAudPtr,
                                              getZoomValue() <= 1 ? 1 : 0);
  drawWholeGraphArea();
}

int setFileInfoForGraph(int pAudPtr) {
  int f = -1;
  if (validAud(pAudPtr)) {
    const tyAud& a = aAud[pAudPtr];
    if (a.nFileFormat == 1 && a.nAudState != JIX_CUE_STATE_ERROR && !a.bAudPlaceHolder) f = a.nFileDataPtr;
  }
  if (f >= aFileData.size()) f = -1;
  if (f >= 0 && checkFileChanged(pAudPtr)) {
    aFileData[f].nSamplesArrayState = 0;
    aFileData[f].bGraphReloadReqd = true;
    // The graph's cached columns are found by the file's time and size as
    // the entry holds them: kept at the old ones, they would find the
    // columns of what the file held before, and draw those.
    fileModifiedAndSize(aAud[pAudPtr].sFileName, aFileData[f].sFileModified, aFileData[f].qFileSize);
    // What the arrays hold of the old contents is not this file any more.
    aFileData[f].fNormalizeFactor = 0.0f;
    if (rMG2.nSamplesFileDataPtr == f) {
      const auto lock = lockSamplesArray(true);
      rMG2.nSamplesFileDataPtr = -1;
    }
    if (rMG2.nSlicesFileDataPtr == f) rMG2.nSlicesFileDataPtr = -1;
  }
  rMG2.nFileDataPtr = f;
  rMG2.nFileDuration = f >= 0 ? aFileData[f].nFileDuration : 0;
  rMG2.nFileChannels = f >= 0 ? aFileData[f].nFileChannels : 0;
  return f;
}

void prepareAndDisplayGraph() {
  if (!grTempDatabase.bLoadedFromProd) loadTempDatabaseFromProdDatabase();
  // The channels the editor's chosen device gives the graph.
  rMG2.nGraphChannels = grMG2.nGraphChannels;
  if (validAud(nEditAudPtr)) {
    rMG2.bPlaceHolder = aAud[nEditAudPtr].bAudPlaceHolder;
    const int f = setFileInfoForGraph(nEditAudPtr);
    if (f >= 0) {
      if (rMG2.nSlicesFileDataPtr != f || rMG2.nSlicesGraphChannels != rMG2.nGraphChannels)
        loadSlicePeakAndMinArraysFromDatabase(rMG2, JIX_GRAPH_EDITOR, f, -1, nEditAudPtr);
      if (rMG2.nSamplesFileDataPtr != f) {
        if (guiIsGadget(gWQF.trbZoom)) {
          guiDisableGadget(gWQF.trbZoom, true);
          guiSetGadgetState(gWQF.trbZoom, 1);
        }
        WQF_processZoom(1);
        if (gWQF.sldPosition >= 0) {
          Sld_SetEnabled(gWQF.sldPosition, 0);
          Sld_SetValue(gWQF.sldPosition, 0, 1);
        }
        return;
      }
    }
  }
  if (rMG2.nSlicesFileDataPtr == -1) loadSlicePeakAndMinArraysAndDrawGraph();
  else drawWholeGraphArea();
}

int resetGraphView(tyMG& rMG, int nGraphType, int nViewStart, int nViewEnd, int bForceSave, int bNoSave) {
  if (nViewStart < 0 || !(nViewStart < nViewEnd && rMG.nFileDuration > 0)) return 1;
  const int nOldDuration = rMG.nFileDuration, nOldInner = rMG.nInnerWidth;
  const float fOldMsPerPixel = rMG.fMsPerPixel;
  rMG.nViewStart = nViewStart;
  rMG.nViewEnd = nViewEnd;
  rMG.nViewLength = nViewEnd - nViewStart + 1;
  rMG.fMsPerPixel = static_cast<float>((nViewEnd - nViewStart + 1.0) / std::max(1, rMG.nVisibleWidth));
  const int nWanted = static_cast<int>(std::lround(rMG.nFileDuration / rMG.fMsPerPixel));
  rMG.nInnerWidth = std::min(nWanted, rMG.nMaxInnerWidth);
  if (nWanted > rMG.nInnerWidth && rMG.nInnerWidth > 0) fitViewToCappedInnerWidth(rMG);
  if (rMG.nFileDuration != nOldDuration || rMG.nInnerWidth != nOldInner || rMG.fMsPerPixel != fOldMsPerPixel)
    rMG.nSlicesFileDataPtr = -1;
  resizeInnerAreaOfGraph(rMG, nGraphType);
  const int bSave = bNoSave ? 0 : (getZoomValue() < 2 || bForceSave) ? 1 : 0;
  if (validAud(rMG.nAudPtr)) {
    rMG.nFileDataPtr = aAud[rMG.nAudPtr].nFileDataPtr;
    if (!isEditor(nGraphType) && rMG.nFileDataPtr >= 0 && rMG.nFileDataPtr < aFileData.size())
      rMG.nGraphChannels = aFileData[rMG.nFileDataPtr].nFileChannels >= 2 ? 2 : 1;
  }
  rMG.nGraphLeft = -static_cast<int>(std::lround(rMG.nViewStart / rMG.fMsPerPixel));
  rMG.nGraphRight = rMG.nGraphLeft + rMG.nGraphWidth - 1;
  if (rMG.nSlicesFileDataPtr != rMG.nFileDataPtr) {
    loadSlicePeakAndMinArraysFromDatabase(rMG, nGraphType, rMG.nFileDataPtr, rMG.nInnerWidth, rMG.nAudPtr);
    if (rMG.nSlicesFileDataPtr != rMG.nFileDataPtr)
      loadSlicePeakAndMinArraysFromSamplesArray(rMG, nGraphType, rMG.nFileDataPtr, rMG.nInnerWidth, rMG.nAudPtr,
                                                bSave);
  }
  if (isEditor(nGraphType)) drawWholeGraphArea();
  return 0;
}

int getZoomValue() { return guiIsGadget(gWQF.trbZoom) ? guiGetGadgetState(gWQF.trbZoom) : 0; }

void calcViewStartAndEnd(int nGraphType, int pAudPtr, tyMG& rMG) {
  if (!isEditor(nGraphType)) return;  // a slider keeps the view it was given
  static bool bRangeRead = false;
  static int nZoomMin = 0, nZoomMax = 0;
  if (!bRangeRead && guiIsGadget(gWQF.trbZoom)) {
    nZoomMin = zoomLimit(GUI_ATTR_MINIMUM);
    nZoomMax = zoomLimit(GUI_ATTR_MAXIMUM);
    bRangeRead = true;
  }
  const int nRange = nZoomMax - nZoomMin + 1;
  const int z = std::min(getZoomValue(), nZoomMax - 1);
  const double fVisible = 1.0 - static_cast<double>(z) / nRange;
  int nValue = 0, nMin = 0, nMax = 0;
  if (gWQF.sldPosition >= 0) {
    nValue = Sld_GetValue(gWQF.sldPosition);
    nMin = Sld_GetMin(gWQF.sldPosition);
    nMax = Sld_GetMax(gWQF.sldPosition);
  }
  const int nSliderRange = nMax - nMin + 1;
  // The time that keeps its place on the screen through the zoom: the marker
  // edited last when it is in the old view, so that the operator zooms in on
  // what was just set; else the cursor when it is in view.
  double g = 0.0;
  int nAnchor = -1;
  const int m = rMG.nLastTimeMark;
  if (rMG.nViewLength > 0 && m >= 0 && m <= rMG.nFileDuration && m > rMG.nViewStart && m <= rMG.nViewEnd) {
    nAnchor = m;
  } else if (rMG.nViewLength > 0 && rMG.nCursorTime >= 0 && rMG.nCursorTime <= rMG.nFileDuration &&
             rMG.nViewStart <= rMG.nCursorTime && rMG.nCursorTime <= rMG.nViewEnd) {
    nAnchor = rMG.nCursorTime;
  }
  if (nAnchor >= 0) g = static_cast<double>(nAnchor - rMG.nViewStart) / rMG.nViewLength;
  const int D = validAud(pAudPtr) ? aAud[pAudPtr].nFileDuration : 0;
  if (D <= 0) return;
  if (z <= nZoomMin) {
    rMG.nViewStart = 0;
    rMG.nViewEnd = rMG.nFileDuration - 1;
  } else {
    rMG.nViewLength = static_cast<int>(
        std::lround(static_cast<double>(rMG.nMaxInnerWidth) / rMG.nVisibleWidth * fVisible * rMG.nVisibleWidth));
    // No shorter than the widest inner area draws at its own scale: a
    // shorter view would be drawn at that scale from its start (see
    // resetGraphView), and the anchor would not keep its place.
    if (rMG.nMaxInnerWidth > 0)
      rMG.nViewLength = std::max(rMG.nViewLength, static_cast<int>(std::ceil(static_cast<double>(D) *
                                                                              rMG.nVisibleWidth / rMG.nMaxInnerWidth)));
    rMG.nViewStart = static_cast<int>(static_cast<int64_t>(nValue - nMin) *
                                      (rMG.nFileDuration - rMG.nViewLength) / std::max(1, nSliderRange));
    if (g > 0.0) rMG.nViewStart = static_cast<int>(std::lround(nAnchor - rMG.nViewLength * g));
    // Near either end of the file the view keeps the length its zoom gives
    // and moves inside the file: a view cut at the file's end would fill the
    // canvas deeper than the track bar says.
    rMG.nViewStart = std::min(rMG.nViewStart, D - rMG.nViewLength);
    if (rMG.nViewStart < 0) rMG.nViewStart = 0;
    rMG.nViewEnd = rMG.nViewStart + rMG.nViewLength - 1;
  }
  if (rMG.nViewStart < 0) {
    rMG.nViewStart = 0;
    rMG.nViewEnd = rMG.nViewStart + rMG.nViewLength - 1;
  }
  if (rMG.nViewEnd >= D) rMG.nViewEnd = D - 1;
  rMG.nViewLength = rMG.nViewEnd - rMG.nViewStart + 1;
  rMG.fMsPerPixel = static_cast<float>(rMG.nViewLength) / std::max(1, rMG.nVisibleWidth);
}

void setViewStartAndEndFromVisibleGraph() {
  rMG2.nViewStart = static_cast<int>(std::lround(rMG2.nFirstVisibleX * rMG2.fMsPerPixel));
  rMG2.nViewEnd = static_cast<int>(std::lround((rMG2.nLastVisibleX + 1) * rMG2.fMsPerPixel));
  rMG2.nViewLength = rMG2.nViewEnd - rMG2.nViewStart + 1;
}

int setGraphPoints() {
  for (int* p : {&gnGraphPosX, &gnGraphStartX, &gnGraphEndX, &gnGraphLoopStartX, &gnGraphLoopEndX, &gnGraphFadeInX,
                 &gnGraphFadeOutX})
    *p = JIX_GRAPH_X_NOT_SET;
  tyMG& g = rMG2;
  if (!validAud(nEditAudPtr)) {
    g.nFileDuration = grAudDef.nFileDuration;
    g.bContainsLoop = grAudDef.bContainsLoop;
    return 0;
  }
  const tyAud& a = aAud[nEditAudPtr];
  resizeInnerAreaOfGraph(g, JIX_GRAPH_EDITOR);
  g.nFileDuration = a.nFileDuration;
  g.bContainsLoop = a.bContainsLoop;
  g.fMsPerPixel = g.nInnerWidth > 0 ? static_cast<float>(g.nFileDuration) / g.nInnerWidth : 0.0f;
  if (g.nFileDuration <= 0 || g.fMsPerPixel <= 0.0f) {
    g.nPosMs = g.nStartMs = g.nEndMs = g.nLoopStartMs = g.nLoopEndMs = g.nFadeInEndMs = g.nFadeOutStartMs = 0;
    gnGraphPosX = gnGraphStartX = gnGraphEndX = gnGraphLoopStartX = gnGraphLoopEndX = gnGraphFadeInX =
        gnGraphFadeOutX = 0;
    return 1;
  }
  if (a.nFirstDev < 0) return 0;
  const float mpp = g.fMsPerPixel;
  int nChannel = a.nChannel[static_cast<size_t>(std::min(a.nFirstDev, 15))];
  if (nChannel == 0) nChannel = a.nSourceChannel;
  if (g.nDragMode == JIX_SLICE_TYPE_CURR) {
    gnGraphPosX = toColumn(g.nDragMs, mpp);
  } else {
    if (nChannel != 0) {
      const QWORD qPos = BASS_ChannelGetPosition(static_cast<DWORD>(nChannel), BASS_POS_BYTE);
      g.nPosMs = static_cast<int>(BASS_ChannelBytes2Seconds(static_cast<DWORD>(nChannel), qPos) * 1000.0);
    } else {
      g.nPosMs = a.nAbsStartAt;
    }
    gnGraphPosX = toColumn(g.nPosMs, mpp);
  }
  g.nStartMs = a.nStartAt;
  gnGraphStartX = g.nStartMs >= 1 ? toColumn(g.nStartMs, mpp) : 0;
  // The loop is drawn where it plays: an unset loop start is the file's
  // start, an unset loop end the file's end, "start" and "end" the item's.
  g.nLoopStartMs = a.nAbsLoopStart;
  g.nLoopEndMs = a.nAbsLoopEnd;
  if (g.bContainsLoop) {
    gnGraphLoopStartX = g.nLoopStartMs >= 1 ? toColumn(g.nLoopStartMs, mpp) : 0;
    gnGraphLoopEndX = std::min(toColumn(g.nLoopEndMs, mpp), g.nInnerWidth - 1);
  }
  g.nEndMs = a.nEndAt == -2 ? g.nFileDuration - 1 : a.nEndAt;
  if (g.nEndMs >= 0) gnGraphEndX = std::min(toColumn(g.nEndMs, mpp), g.nInnerWidth - 1);
  if (a.nFadeInTime < 1) {
    g.nFadeInEndMs = g.nStartMs;
    gnGraphFadeInX = gnGraphStartX;
  } else {
    const int t = a.nAbsStartAt + a.nFadeInTime;
    if (t <= a.nAbsEndAt && t >= 0) {
      g.nFadeInEndMs = t;
      gnGraphFadeInX = toColumn(t, mpp);
    }
  }
  if (a.nFadeOutTime < 1) {
    g.nFadeOutStartMs = g.nEndMs;
    gnGraphFadeOutX = gnGraphEndX;
  } else {
    const int t = a.nAbsEndAt - a.nFadeOutTime;
    if (t >= a.nAbsStartAt && t >= 0) {
      g.nFadeOutStartMs = t;
      gnGraphFadeOutX = toColumn(t, mpp);
    }
  }
  return 0;
}

void redrawGraphAfterMouseChange() {
  setGraphPoints();
  drawGraph(rMG2, JIX_GRAPH_EDITOR, nEditAudPtr);
}

int condStartGraphDrawing() {
  if (rMG2.bDrawingStarted) return 0;
  if (!guiIsGadget(gWQF.cvsGraph) || !guiStartDrawingCanvas(gWQF.cvsGraph)) return 0;
  rMG2.bDrawingStarted = true;
  return 1;
}

void condStopGraphDrawing(int bStarted) {
  if (bStarted != 1) return;
  guiStopDrawing();
  rMG2.bDrawingStarted = false;
}
