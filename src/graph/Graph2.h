#pragma once
// The waveform graph: the graph records of the audio editor (rMG2, graph
// type 2) and of the cue panels' progress sliders (rMG3, type 3), the one
// samples array a file is decoded into, the per-column slices reduced from it
// and cached in the temporary database, and the drawing, markers and mouse
// zones of the editor's graph. Main thread, except the file-loader thread,
// which fills the samples array for slider requests.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "playback/LockTable.h"

// Graph types.
constexpr int JIX_GRAPH_EDITOR = 2;
constexpr int JIX_GRAPH_PROGRESS = 3;

// The special columns the drawing paints and the mouse classification returns.
constexpr int JIX_SLICE_TYPE_NONE = 0;
constexpr int JIX_SLICE_TYPE_NORMAL = 1;
constexpr int JIX_SLICE_TYPE_CURR = 2;
constexpr int JIX_SLICE_TYPE_ST = 3;
constexpr int JIX_SLICE_TYPE_EN = 4;
constexpr int JIX_SLICE_TYPE_LS = 5;
constexpr int JIX_SLICE_TYPE_LE = 6;
constexpr int JIX_SLICE_TYPE_FI = 7;
constexpr int JIX_SLICE_TYPE_FO = 8;
constexpr int JIX_SLICE_TYPE_LP = 9;

// Marker kinds.
constexpr int JIX_MARKER_NONE = 0;
constexpr int JIX_MARKER_ST = 1;
constexpr int JIX_MARKER_EN = 2;
constexpr int JIX_MARKER_LS = 3;
constexpr int JIX_MARKER_LE = 4;
constexpr int JIX_MARKER_FI = 5;
constexpr int JIX_MARKER_FO = 6;
constexpr int JIX_MARKER_LP = 7;

// A marker x that is not set, and the last-time mark that is not drawn.
constexpr int JIX_GRAPH_X_NOT_SET = -99999999;
constexpr int JIX_GRAPH_NO_TIME_MARK = 10000000;

// The samples decode in blocks of this many bytes.
constexpr int JIX_SAMPLE_BLOCK_BYTES = 262144;

// A counter one thread writes and another reads; copied by value.
struct tyGraphCounter {
  std::atomic<int> v{0};
  tyGraphCounter(int n = 0) : v(n) {}
  tyGraphCounter(const tyGraphCounter& o) : v(o.v.load()) {}
  tyGraphCounter& operator=(const tyGraphCounter& o) {
    v.store(o.v.load());
    return *this;
  }
  tyGraphCounter& operator=(int n) {
    v.store(n);
    return *this;
  }
  operator int() const { return v.load(); }
};

struct tyMarker {
  int nMarkerType = JIX_MARKER_NONE;
  int nLvlPtIndex = -1;
  int nItemNo = -1;        // 0 level marker, 1 pan marker, -1 neither
  int nLvlPtItemIndex = -1;
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
  float fCentreX = 0.0f, fCentreY = 0.0f;
  int nMarkerTime = -1;
  int nHitLeft = 0, nHitTop = 0, nHitWidth = 0, nHitHeight = 0;
};

constexpr int jixRGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct tyMG {
  // ---- The samples array (only rMG2's is used).
  std::vector<int8_t> aFileSampleL, aFileSampleR;
  int nSamplesFileDataPtr = -1;
  int64_t qSampleCount = 0;
  std::string sSamplesFileName;
  int nSamplesChannels = 0;  // channels of the file the array holds
  tyGraphCounter bLoadingSamples, nSampleBlocksDone, nSampleBlocksTotal;

  // ---- Slices: peak and minimum per inner-area column.
  std::vector<int8_t> aSlicePeakL, aSliceMinL, aSlicePeakR, aSliceMinR;
  int nSlicesFileDataPtr = -1;
  int nSlicesGraphChannels = 0;  // the graph channels they were worked out for
  int nLastSlice = -1;
  int nSlicesDone = 0;
  bool bLoadingSlices = false;
  double dSamplesPerSlice = 0.0;
  int nSamplesPerSlice = 0;

  // ---- The item on view.
  int nAudPtr = -1;
  int nFileDataPtr = -1;
  int nFileDuration = 0;
  int nFileChannels = 0;
  int nGraphChannels = 1;
  float fNormalizeFactor = 0.0f;
  bool bPlaceHolder = false;
  bool bContainsLoop = false;
  bool bGraphDevPresent = false;
  std::string sGraphLogicalDev;

  // ---- Widths.
  int nVisibleWidth = 0, nInnerWidth = 0, nMaxInnerWidth = 40000;
  int nGraphWidth = 0, nTotalWidth = 0, nGraphLeft = 0, nGraphRight = 0;
  int nFirstVisibleX = 0, nLastVisibleX = 0;

  // ---- Bands, top to bottom.
  int nLoopBandTop = 0, nLoopBandHeight = 0, nLoopBandBottom = 0, nLoopBandLeft = 0, nLoopBandWidth = 0;
  int nGraphTop = 0, nGraphHeight = 0, nGraphBottom = 0, nGraphHalfHeight = 0, nGraphCentreY = 0;
  int nMarkerBandTop = 0, nMarkerBandHeight = 0, nMarkerBandBottom = 0, nMarkerBandLeft = 0, nMarkerBandWidth = 0;
  int nScaleTop = 0, nScaleHeight = 0, nScaleBottom = 0, nScaleLeft = 0, nScaleWidth = 0;
  int nTotalHeight = 0;

  // ---- The view.
  int nViewStart = 0, nViewEnd = 0, nViewLength = 0;
  float fMsPerPixel = 0.0f;

  // ---- Marker times (ms).
  int nPosMs = 0, nStartMs = 0, nEndMs = 0, nLoopStartMs = 0, nLoopEndMs = 0;
  int nFadeInEndMs = 0, nFadeOutStartMs = 0;
  int nCursorTime = 0;
  int nLastTimeMarkX = JIX_GRAPH_NO_TIME_MARK;
  int nLastTimeMark = -1;  // time (ms) of the marker the editor changed last

  // ---- Drawing.
  int nGraphImage = 0;
  bool bDrawingStarted = false;
  bool bDrawing = false;
  int nColNotPlayableBack = jixRGB(0, 0, 0);
  int nColPlayableBack = jixRGB(0, 0, 128);
  int nColWaveL = jixRGB(0, 255, 0);
  int nColWaveR = jixRGB(255, 0, 0);
  int nColWaveOutsideL = jixRGB(0, 128, 0);
  int nColWaveOutsideR = jixRGB(128, 0, 0);
  int nColStart = jixRGB(0, 255, 255);
  int nColEnd = jixRGB(0, 255, 255);
  int nColLoopStart = jixRGB(0, 255, 255);
  int nColLoopEnd = jixRGB(0, 255, 255);
  int nColLevelLine = jixRGB(64, 64, 255);
  int nColLevelCurve = jixRGB(255, 255, 0);
  int nColPanCurve = jixRGB(255, 128, 0);
  // The levels calcLevelsForPos and calcLevelsForDevNo leave.
  float fLevel = 0.0f, fLevelL = 0.0f, fLevelR = 0.0f;

  // ---- Markers and the mouse.
  std::vector<tyMarker> aMarker;
  int nMaxMarker = -1;
  int nMouseMarker = -1;
  int nDragMode = 0, nDragMs = 0;
  int nDragMarkerType = 0, nDragItemNo = -1, nDragLvlPtId = -1, nDragLvlPtItem = -1;
  int nDragMinMs = 0, nDragMaxMs = 0;
  // What the press under way drags: 0 nothing, 1 a time, 2 a level, 3 a pan.
  int nDragAction = 0;
  int nHoverLvlPtId = -1;
  // The press that opened the graph's menu: where, its time, its kind and the
  // level point it fell on (-1 none).
  int nMouseDownX = 0, nMouseDownY = 0, nMouseDownTime = 0, nMouseDownPosType = 0, nMouseDownLvlPtId = -1;
  bool bTipShown = false;
  int nTipType = 0;

  // ---- Slider only: the slider the record was last prepared for.
  int nSldPtr = 0;
};

extern tyMG rMG2;
extern tyMG rMG3;
// The record of a graph type (rMG2 for 2, rMG3 otherwise).
tyMG& graphRecord(int nGraphType);

// Marker x positions of the editor graph, in inner-area columns.
extern int gnGraphPosX, gnGraphStartX, gnGraphEndX, gnGraphLoopStartX, gnGraphLoopEndX;
extern int gnGraphFadeInX, gnGraphFadeOutX;
// A row was written to the temporary database's graph tables.
extern bool gbGraphDataUnsaved;

// ---- Records, view and zoom (GraphView.cpp). Main thread.
void graphInit(tyMG& rMG, int nGraphType);
// A production change: the editor's graph holds no file, so that the next
// one shown is read and drawn afresh.
void forgetGraphedFiles();
void newGraph(tyMG& rMG, int nGraphType, int pAudPtr, int nReqdWidth);
void resizeGraph(tyMG& rMG, int nGraphType);
void resizeInnerAreaOfGraph(tyMG& rMG, int nGraphType);
void createGraphImageIfReqd(tyMG& rMG, int nGraphType);
int setFileInfoForGraph(int pAudPtr);
void prepareAndDisplayGraph();
// 0 done, 1 refused (negative start, empty or reversed range, no duration).
// A range shorter than the widest inner area can show at its own scale is
// shown at that area's scale from its start, inside the file.
int resetGraphView(tyMG& rMG, int nGraphType, int nViewStart, int nViewEnd, int bForceSave, int bNoSave);
void calcViewStartAndEnd(int nGraphType, int pAudPtr, tyMG& rMG);
void setViewStartAndEndFromVisibleGraph();
int getZoomValue();
// 0 done, 1 when the edited item has no duration.
int setGraphPoints();
void redrawGraphAfterMouseChange();
int condStartGraphDrawing();
void condStopGraphDrawing(int bStarted);

// ---- Samples and the file-loader thread (SampleArrays.cpp).
void loadSamplesArrayFromFile(int nGraphType, int pFileDataPtr);
// Counts the loads of the samples array begun: columns worked out from the
// samples of one count are the same whenever they are worked out again.
extern std::atomic<int64_t> gqSamplesLoads;
void calcNormalizeFactor(bool bLock);
void runFileLoaderThread();
void cancelAllLoadRequests();
// A production change: every load request withdrawn and the file loader
// stopped (waited for up to a second), so that no load of the production
// left finishes into the file entries of the one that replaces it.
void stopFileLoadsForProductionChange();
// Main thread: marks for reload the progress sliders of the files the
// file-loader thread has loaded since the last call.
void markSlidersForLoadedSamples();
// Takes the samples-array mutex (bWait) or tries it once; on the main thread
// a running background load is first asked to stop after its block.
using tySamplesArrayLock = MutexUniqueLock<std::recursive_mutex>;
tySamplesArrayLock lockSamplesArray(bool bWait);
// The 8-bit value of a 16-bit sample.
int8_t sampleTo8Bit(int16_t s);

// ---- Slices and their cache (SliceArrays.cpp). Main thread.
int loadSlicePeakAndMinArraysFromSamplesArray(tyMG& rMG, int nGraphType, int pFileDataPtr, int nReqdInnerWidth,
                                              int pAudPtr, int bSave);
int loadSlicePeakAndMinArraysFromDatabase(tyMG& rMG, int nGraphType, int pFileDataPtr, int nReqdInnerWidth,
                                          int pAudPtr);
void clearSlicePeakAndMinArrays(int nGraphType);
void saveMG2SlicePeakAndMinArraysToTempDatabase(int pFileDataPtr);
void saveMG3SlicePeakAndMinArraysToTempDatabase(int nSldPtr);
void loadSlicePeakAndMinArraysAndDrawGraph();
void setMaxInnerWidthForFile(int pFileDataPtr);

// ---- Drawing (GraphDraw.cpp). Main thread.
// 0 drawn, 1 refused.
int drawWholeGraphArea();
// pAudPtr -5: the edited item.
void drawGraph(tyMG& rMG, int nGraphType, int pAudPtr);
void drawScale();
void drawSideLabels();
void drawLastTimeMark();
void drawProgressBar();
// 0, or 1 when the new position lies off the canvas.
int drawPosSlice();
void drawSpecialSlice(int nSliceType, int x, int xRef, int nLvlPtIndex);
void drawLevelPointMarkers();
void calcLevelsForPos(int nGraphType, int pAudPtr, int nDevNo, int nPosMs);
void calcLevelsForDevNo(int nGraphType, int pAudPtr, int nDevNo, int nGraphChannels);
// The deferred DRAW_GRAPH of the main-thread request word.
void drawEditorGraphForTip();

// ---- Markers, tips and the mouse (GraphMouse.cpp). Main thread.
int addMarker(int nMarkerType, int nLvlPtIndex, int nItemNo, int nLvlPtItemIndex, int x, int y, int nWidth,
              int nHeight, int nTime);
void clearMarkers(int nGraphType);
void addMarkersForLevelPoints();
void addMarkerForLevelPoint(int nLvlPtIndex);
int checkMouseOnMarker(int x, int y);
int findNearestMarker(int x, int y);
int checkMousePosInGraph(bool bSetDragInfo);
int drawTip(int nSliceType, int nLvlPtIndex);
void drawClickInfoTip();
float graphYToRelDBLevelExt(int y);
float graphYToPan(int y);
