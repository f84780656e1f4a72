// The audio editor's graph drawn on an offscreen canvas from a generated
// stereo tone: the waveform's column heights from the tone's amplitudes, the
// playable range, the start and end markers at their times, the level and pan
// curves through the item's level points, the play position and the time
// scale; the picture is kept as a test artefact. Then the mouse zones and
// the level and pan a mouse height stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "GuiEnv.h"
#include "WaveformFixture.h"
#include "common/Levels.h"
#include "editor/fmEditQF.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueListHandler.h"
#include "platform/gui/Gui.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kWindow = 59;
constexpr int kWidth = 600;
constexpr int kCyan = jixRGB(0, 255, 255);

using wavetest::drain;
using wavetest::pixel;

// Whether the colour lies in column x within rows y - 2 to y + 2.
bool colourNear(int nCanvas, int x, int y, int nColor) {
  for (int d = -2; d <= 2; ++d)
    if (pixel(nCanvas, x, y + d) == nColor) return true;
  return false;
}

tyLvlPtItem frontItem(float fRelDB, float fPan) {
  tyLvlPtItem it;
  it.sLvlPtItemLogicalDev = "Front";
  it.nLvlPtItemDevNo = 0;
  it.nLvlPtItemNrOfOutputChans = 2;
  it.fLvlPtItemRelDBLevel = fRelDB;
  it.fLvlPtItemPan = fPan;
  return it;
}

class GraphDraw : public wavetest::Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    for (int n : {1, 7, 8}) ASSERT_TRUE(guiLoadFont(n, jixtest::testFontFamily(), 7, 0));
    setProdGlobalsForRange(12, false);
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 40 + kWidth, 260, "Graph", GUI_WINDOW_SYSTEM_MENU));
    registerWindow(kWindow, "WQF(Graph)");
    gWQF.cntGraph = jixContainerGadget(40, 10, kWidth, 170, 0, "cntGraph");
    gWQF.cvsGraph = jixCanvasGadget(0, 0, kWidth, 170, 0, "cvsGraph");
    jixCloseGadgetList();
    gWQF.cvsSideLabels = jixCanvasGadget(0, 10, 40, 170, 0, "cvsSideLabels");
    gWQF.txtStartAt = jixStringGadget(0, 220, 80, 20, "", 0, "txtStartAt");
    gWQF.txtEndAt = jixStringGadget(90, 220, 80, 20, "", 0, "txtEndAt");
    drain();
    // A 10 s stereo tone: left at half scale, right at a quarter.
    addToneItem(10, 8000, {16384, 8192});
    tyAud& a = aAud[1];
    a.nStartAt = a.nAbsStartAt = a.nAbsMin = 2000;
    a.nEndAt = a.nAbsEndAt = a.nAbsMax = 8000;
    const struct { int nTime, nType; float fRelDB, fPan; } pts[] = {
        {2000, JIX_LVLPT_START, 0.0f, 0.0f}, {5000, JIX_LVLPT_STD, -6.0f, 0.5f}, {8000, JIX_LVLPT_END, 0.0f, 0.0f}};
    a.aPoint.assign(3, tyLvlPt{});
    for (int i = 0; i < 3; ++i) {
      tyLvlPt& p = a.aPoint[static_cast<size_t>(i)];
      p.nLvlPtTime = pts[i].nTime;
      p.nLvlPtType = pts[i].nType;
      p.nLvlPtId = 501 + i;
      p.aItem[0] = frontItem(pts[i].fRelDB, pts[i].fPan);
      p.nMaxLvlPtItem = 0;
    }
    a.nMaxLevelPoint = 2;
    nEditAudPtr = 1;
    gsEditorSubType = "F";
    rWQF = tyWQFState{};
    rWQF.nCurrDevNo = 0;
    grMG2.nGraphChannels = 2;
    grEditorOptions.nGraphDisplayMode = 2;  // the file's own levels
    grEditorOptions.bEditShowLvlCurvesSel = grEditorOptions.bEditShowPanCurvesSel = true;
    grEditorOptions.bEditShowLvlCurvesOther = grEditorOptions.bEditShowPanCurvesOther = true;
    // The editor shows the item: the record is laid out and prepared for it.
    graphInit(rMG2, JIX_GRAPH_EDITOR);
    rMG2.nGraphChannels = grMG2.nGraphChannels;
    newGraph(rMG2, JIX_GRAPH_EDITOR, 1, rMG2.nVisibleWidth);
    prepareAndDisplayGraph();
    drain();
  }
  void TearDown() override {
    drain();
    guiCloseWindow(kWindow);
    gWQF = tyWQFGadgets{};
    nEditAudPtr = -1;
    setProdGlobalsForRange(0, true);
    Production::TearDown();
  }
  int levelY(float fLevel) const {
    return rMG2.nGraphBottom - rMG2.nGraphHeight * levelToSliderValue(fLevel, 1.0f) / 10000;
  }
  int panY(float fPan) const { return static_cast<int>(std::lround(rMG2.nGraphHalfHeight * fPan + rMG2.nGraphCentreY)); }
};

TEST_F(GraphDraw, TheWaveformMarkersCurvesAndPositionOfAToneAtTheirPixels) {
  const tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  ASSERT_EQ(g.nVisibleWidth, kWidth);
  ASSERT_EQ(g.nSlicesFileDataPtr, 1);
  ASSERT_EQ(aFileData[1].nSamplesArrayState, 3);
  EXPECT_EQ(aFileData[1].qFileSamples, 80000);
  EXPECT_FLOAT_EQ(g.fMsPerPixel, 10000.0f / kWidth);
  EXPECT_EQ(g.nGraphLeft, 0);

  // Column heights: the left half shows +-64 (8-bit) scaled to a quarter of
  // the height, the right half +-32.
  const int nAmp = g.nGraphHeight / 4;
  const int cL = g.nGraphTop + g.nGraphHeight / 4, cR = g.nGraphTop + g.nGraphHeight * 3 / 4;
  const int pL = static_cast<int>(std::lround(64 * (nAmp / 128.0)));
  const int pR = static_cast<int>(std::lround(32 * (nAmp / 128.0)));
  const int x = 200;  // inside the playable range, away from every marker
  EXPECT_EQ(g.aSlicePeakL[x], 64);
  EXPECT_EQ(g.aSliceMinL[x], -64);
  EXPECT_EQ(g.aSlicePeakR[x], 32);
  EXPECT_EQ(g.aSliceMinR[x], -32);
  EXPECT_EQ(pixel(cvs, x, cL - pL + 1), g.nColWaveL);
  EXPECT_EQ(pixel(cvs, x, cL + pL), g.nColWaveL);
  EXPECT_EQ(pixel(cvs, x, cL - pL - 1), g.nColPlayableBack);
  EXPECT_EQ(pixel(cvs, x, cR - pR + 1), g.nColWaveR);
  EXPECT_EQ(pixel(cvs, x, cR + pR), g.nColWaveR);
  EXPECT_EQ(pixel(cvs, x, cR + pR + 2), g.nColPlayableBack);
  // Before the start the waveform is in its outside colour on black.
  EXPECT_EQ(pixel(cvs, 60, cL), g.nColWaveOutsideL);
  EXPECT_EQ(pixel(cvs, 60, cL - pL - 1), g.nColNotPlayableBack);
  EXPECT_EQ(pixel(cvs, 500, cR), g.nColWaveOutsideR);

  // Start at 2000 ms and end at 8000 ms: columns 120 and 480, their
  // triangles filled in the marker band.
  EXPECT_EQ(gnGraphStartX, 120);
  EXPECT_EQ(gnGraphEndX, 480);
  const int B = g.nMarkerBandBottom;
  EXPECT_EQ(pixel(cvs, 120, B - 4), kCyan);
  EXPECT_EQ(pixel(cvs, 122, B - 1), kCyan);
  EXPECT_EQ(pixel(cvs, 478, B - 1), kCyan);
  EXPECT_NE(pixel(cvs, 118, B - 1), kCyan);
  std::set<int> kinds;
  for (int i = 0; i <= g.nMaxMarker; ++i) kinds.insert(g.aMarker[static_cast<size_t>(i)].nMarkerType);
  EXPECT_TRUE(kinds.count(JIX_MARKER_ST) && kinds.count(JIX_MARKER_EN) && kinds.count(JIX_MARKER_LP));

  // The level curve from 0 dB at the start to -6 dB at 5000 ms (column 300),
  // and the pan curve from the centre to half right, halfway at column 210.
  const float fDown6 = std::pow(10.0f, -6.0f / 20.0f);
  EXPECT_TRUE(colourNear(cvs, 210, (levelY(1.0f) + levelY(fDown6)) / 2, g.nColLevelCurve));
  EXPECT_TRUE(colourNear(cvs, 210, (panY(0.0f) + panY(0.5f)) / 2, g.nColPanCurve));
  EXPECT_FALSE(colourNear(cvs, 210, levelY(fDown6) + 12, g.nColLevelCurve));

  // The play position moves to 3000 ms (column 180): a white line over the
  // waveform band and the yellow last-time mark in the marker band.
  aAud[1].nRelFilePos = 1000;
  EXPECT_EQ(drawPosSlice(), 0);
  EXPECT_EQ(gnGraphPosX, 180);
  EXPECT_EQ(pixel(cvs, 180, g.nGraphTop + 1), jixRGB(255, 255, 255));
  EXPECT_EQ(pixel(cvs, 180, g.nMarkerBandTop), jixRGB(255, 255, 0));
  EXPECT_EQ(g.nCursorTime, 3000);

  // The scale: a labelled tick every second (60 columns), nothing between.
  EXPECT_EQ(pixel(cvs, 60, g.nScaleTop + 1), 0);
  EXPECT_EQ(pixel(cvs, 68, g.nScaleTop + 1), jixRGB(192, 192, 192));

  drain();
  ASSERT_TRUE(guiSaveWindowPNG(kWindow, jixtest::artefactDir() + "/waveform-graph.png"));
}

TEST_F(GraphDraw, MouseZonesOfTheMarkersAndTheHeightsOfLevelAndPan) {
  const tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  auto at = [&](int x, int y) {
    guiInjectMouse(cvs, GUI_INJECT_MOVE, x, y, 0);
    drain();
    return checkMousePosInGraph(false);
  };
  const int yBand = g.nMarkerBandTop + 2;
  const struct { int x, y, nSlice; } cases[] = {
      {120 + 9, yBand, JIX_SLICE_TYPE_ST},  // 9 columns right of the start line still grabs it
      {120 + 10, yBand, JIX_SLICE_TYPE_NONE},
      {480 - 9, yBand, JIX_SLICE_TYPE_EN},
      {200, g.nGraphTop + 3, JIX_SLICE_TYPE_NORMAL},
      {gnGraphPosX + 1, g.nGraphTop + 3, JIX_SLICE_TYPE_CURR},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.nSlice) << c.x << "," << c.y;
  EXPECT_EQ(guiGadgetCursor(cvs), GUI_CURSOR_HAND);  // over the play position
  at(200, g.nGraphTop + 3);
  EXPECT_EQ(guiGadgetCursor(cvs), GUI_CURSOR_DEFAULT);
  // The standard point's level marker sits 4 left and above its point.
  const int yStd = levelY(std::pow(10.0f, -6.0f / 20.0f));
  EXPECT_EQ(at(300, yStd), JIX_SLICE_TYPE_LP);
  EXPECT_EQ(g.nHoverLvlPtId, 502);
  EXPECT_EQ(guiGadgetCursor(cvs), GUI_CURSOR_HAND);
  // With the end field disabled the end marker cannot be grabbed.
  guiDisableGadget(gWQF.txtEndAt, true);
  EXPECT_NE(at(480 - 9, yBand), JIX_SLICE_TYPE_EN);

  // Heights: the bottom is silence, one pixel below the centre a little right.
  EXPECT_FLOAT_EQ(graphYToRelDBLevelExt(g.nGraphBottom), levelToDBSingle(0.0f) - levelToDBSingle(1.0f));
  EXPECT_FLOAT_EQ(graphYToPan(g.nGraphCentreY + 1), 1.0f / g.nGraphHalfHeight);
  EXPECT_FLOAT_EQ(graphYToPan(g.nGraphTop - 50), -1.0f);
}

TEST_F(GraphDraw, TwoMarkersAtTheSameDistanceGoToTheFirstAdded) {
  clearMarkers(JIX_GRAPH_EDITOR);
  addMarker(JIX_MARKER_LS, -1, -1, -1, 10, 10, 9, 9, 100);
  addMarker(JIX_MARKER_LE, -1, -1, -1, 30, 10, 9, 9, 200);
  EXPECT_EQ(findNearestMarker(24, 14), 0);
  EXPECT_EQ(findNearestMarker(25, 14), 1);
  // Updating a marker of the same kind keeps its place in the list.
  addMarker(JIX_MARKER_LS, -1, -1, -1, 12, 10, 9, 9, 150);
  EXPECT_EQ(rMG2.nMaxMarker, 1);
  EXPECT_EQ(rMG2.aMarker[0].nMarkerTime, 150);
}

}  // namespace

namespace {

TEST_F(GraphDraw, ZoomFromTheTrackBarKeepsTheCursorInPlace) {
  gWQF.trbZoom = jixTrackBarGadget(200, 220, 100, 20, 0, 10, 0, "trbZoom");
  drain();
  tyMG& g = rMG2;
  const int D = aAud[1].nFileDuration;
  const struct { int nZoom, nCursor, nStart, nEnd; } cases[] = {
      {0, 0, 0, D - 1},        // the minimum: the whole file
      {10, 0, 0, 1817},        // the maximum counts as one below it: 2/11 of the widest view
      {10, 3000, 2455, 4272},  // the cursor keeps its fraction (0.3) of the view
  };
  for (const auto& c : cases) {
    guiSetGadgetState(gWQF.trbZoom, c.nZoom);
    g.nViewStart = 0;
    g.nViewEnd = D - 1;
    g.nViewLength = D;
    g.nCursorTime = c.nCursor;
    calcViewStartAndEnd(JIX_GRAPH_EDITOR, 1, g);
    EXPECT_EQ(g.nViewStart, c.nStart) << c.nZoom << "," << c.nCursor;
    EXPECT_EQ(g.nViewEnd, c.nEnd) << c.nZoom << "," << c.nCursor;
    EXPECT_FLOAT_EQ(g.fMsPerPixel, (c.nEnd - c.nStart + 1.0f) / g.nVisibleWidth);
  }
  // Zooming out from a short view at the file's end with the cursor on its
  // last millisecond: the view is moved back inside the file whole.
  g.nViewStart = 9000;
  g.nViewEnd = D - 1;
  g.nViewLength = 1000;
  g.nCursorTime = D - 1;
  calcViewStartAndEnd(JIX_GRAPH_EDITOR, 1, g);
  EXPECT_EQ(g.nViewStart, D - 1818);
  EXPECT_EQ(g.nViewEnd, D - 1);
  EXPECT_EQ(g.nViewLength, 1818);
  // Zooming out with the cursor in the middle of a view at the file's end:
  // the view keeps the length of its zoom (6/11 of the widest) and ends at
  // the file's end, as a view at the file's start keeps it from 0, rather
  // than being cut short there and shown deeper than the track bar says.
  guiSetGadgetState(gWQF.trbZoom, 5);
  g.nViewStart = 9000;
  g.nViewEnd = D - 1;
  g.nViewLength = 1000;
  g.nCursorTime = 9500;
  calcViewStartAndEnd(JIX_GRAPH_EDITOR, 1, g);
  EXPECT_EQ(g.nViewLength, 5455);
  EXPECT_EQ(g.nViewStart, D - 5455);
  EXPECT_EQ(g.nViewEnd, D - 1);
  EXPECT_FLOAT_EQ(g.fMsPerPixel, 5455.0f / g.nVisibleWidth);
}

// With auto-scroll off the view stays where it is when the play position
// leaves it: the old position line is taken away and the time follows,
// rather than a line left standing at the view's edge.
TEST_F(GraphDraw, APositionLeavingTheViewWithoutAutoScrollLeavesNoLineBehind) {
  tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  grEditorOptions.bAutoScroll = false;
  g.nGraphLeft = -200;  // the view starts at column 200 (3333 ms)
  drawGraph(g, JIX_GRAPH_EDITOR, -5);
  aAud[1].nRelFilePos = 1600;  // 3600 ms: column 216, canvas column 16
  EXPECT_EQ(drawPosSlice(), 0);
  ASSERT_EQ(pixel(cvs, 16, g.nGraphTop + 1), jixRGB(255, 255, 255));
  aAud[1].nRelFilePos = 1000;  // 3000 ms: column 180, left of the view
  EXPECT_EQ(drawPosSlice(), 1);
  EXPECT_EQ(gnGraphPosX, 180);
  EXPECT_EQ(g.nGraphLeft, -200) << "the view was not scrolled";
  EXPECT_NE(pixel(cvs, 16, g.nGraphTop + 1), jixRGB(255, 255, 255));
  EXPECT_EQ(g.nCursorTime, 3000);
}

// The loop band shows the loop that plays: for the item from 2000 to 8000
// ms, an unset loop start is the file's start and an unset loop end the
// file's end (the playback's loop points), "start" and "end" the item's.
TEST_F(GraphDraw, TheLoopIsDrawnWhereItPlays) {
  tyAud& a = aAud[1];
  a.bContainsLoop = true;
  const struct {
    const char* sWhat;
    int nLoopStart, nLoopEnd, nStartMs, nEndMs, nStartX, nEndX;
  } kCases[] = {{"start only", 3000, -2, 3000, 9999, 180, 599},
                {"end only", -2, 6000, 0, 6000, 0, 360},
                {"both set", 3000, 6000, 3000, 6000, 180, 360},
                {"\"start\" to \"end\"", -3, -1, 2000, 8000, 120, 480}};
  for (const auto& c : kCases) {
    a.nLoopStart = c.nLoopStart;
    a.nLoopEnd = c.nLoopEnd;
    setDerivedAudFields(1);
    ASSERT_EQ(a.nAbsLoopStart, c.nStartMs) << c.sWhat << ": where the playback loops from";
    ASSERT_EQ(a.nAbsLoopEnd, c.nEndMs) << c.sWhat << ": where the playback loops back";
    ASSERT_EQ(setGraphPoints(), 0) << c.sWhat;
    EXPECT_EQ(rMG2.nLoopStartMs, c.nStartMs) << c.sWhat;
    EXPECT_EQ(rMG2.nLoopEndMs, c.nEndMs) << c.sWhat;
    EXPECT_EQ(gnGraphLoopStartX, c.nStartX) << c.sWhat;
    EXPECT_EQ(gnGraphLoopEndX, c.nEndX) << c.sWhat;
  }
  // Without a duration every marker sits at 0.
  a.nFileDuration = 0;
  EXPECT_EQ(setGraphPoints(), 1);
  EXPECT_EQ(gnGraphStartX, 0);
  EXPECT_EQ(gnGraphLoopEndX, 0);
}

}  // namespace

namespace {

// The entries a device keeps on the level points after it is taken off its
// row (so that it finds its levels when put back) are not one of the item's
// devices: the graph draws no curve for them, while the same entries of a
// device on the item are drawn with the other devices' curves.
TEST_F(GraphDraw, ADeviceTakenOffItsRowLeavesNoCurveOnTheGraph) {
  const tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  tyAud& a = aAud[1];
  for (int i = 0; i <= a.nMaxLevelPoint; ++i) {
    tyLvlPt& p = a.aPoint[static_cast<size_t>(i)];
    tyLvlPtItem it = frontItem(-20.0f, 0.0f);
    it.sLvlPtItemLogicalDev = "Rear";
    p.aItem[1] = it;
    p.nMaxLvlPtItem = 1;
  }
  // Rear's curve lies at -20 dB all along, well below Front's between its
  // start (column 120) and the standard point (column 300).
  const int yRear = levelY(std::pow(10.0f, -20.0f / 20.0f));
  ASSERT_GT(yRear, levelY(std::pow(10.0f, -6.0f / 20.0f)) + 10);
  const struct { const char* sCase; const char* sRow1; bool bDrawn; } cases[] = {
      {"Rear on the item's second row", "Rear", true},
      {"Rear taken off its row", "", false},
  };
  for (const auto& c : cases) {
    a.sLogicalDev[1] = c.sRow1;
    a.nLastDev = 1;
    setLevelPointItemDevNos(1);
    ASSERT_EQ(a.aPoint[1].aItem[1].nLvlPtItemDevNo, c.bDrawn ? 1 : -1) << c.sCase;
    drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
    EXPECT_EQ(colourNear(cvs, 210, yRear, g.nColLevelCurve), c.bDrawn) << c.sCase;
    // Front's own curve is drawn either way.
    const float fDown6 = std::pow(10.0f, -6.0f / 20.0f);
    EXPECT_TRUE(colourNear(cvs, 210, (levelY(1.0f) + levelY(fDown6)) / 2, g.nColLevelCurve)) << c.sCase;
  }
}

}  // namespace

namespace {

// Whether column x of the canvas shows the left channel's waveform.
bool waveDrawnAt(int nCanvas, const tyMG& g, int x) {
  for (int y = g.nGraphTop; y < g.nGraphTop + g.nGraphHeight / 2; ++y) {
    const int c = pixel(nCanvas, x, y);
    if (c == g.nColWaveL || c == g.nColWaveOutsideL) return true;
  }
  return false;
}

// A short file (10 s: at most one column a millisecond) zoomed deeper than
// that, by the track bar or by View Playable of a short range: the graph is
// drawn at one millisecond a column around the cursor or from the range's
// start, rather than far beyond the file.
TEST_F(GraphDraw, AViewDeeperThanTheFilesColumnsStaysOnTheFile) {
  gWQF.trbZoom = jixTrackBarGadget(200, 220, 100, 20, 1, 100, 0, "trbZoom");  // the panel's range
  drain();
  tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  ASSERT_EQ(g.nMaxInnerWidth, 10000);
  for (int z : {95, 99, 100}) {
    g.nCursorTime = 5000;
    guiSetGadgetState(gWQF.trbZoom, z);
    ASSERT_EQ(WQF_processZoom(1), 1);
    EXPECT_FLOAT_EQ(g.fMsPerPixel, 1.0f) << z;
    EXPECT_EQ(g.nViewStart, 4700) << z;
    EXPECT_EQ(g.nViewEnd, 5299) << z;
    EXPECT_EQ(-g.nGraphLeft, 4700) << z << ": the canvas starts at the view's start";
    EXPECT_TRUE(waveDrawnAt(cvs, g, kWidth / 2 + 10)) << z;
  }
  // View Playable of the 100 ms from 4950: the canvas starts there.
  aAud[1].nAbsStartAt = 4950;
  aAud[1].nAbsEndAt = 5049;
  WQF_cmdViewPlayable_Click();
  EXPECT_FLOAT_EQ(g.fMsPerPixel, 1.0f);
  EXPECT_EQ(g.nViewStart, 4950);
  EXPECT_EQ(g.nViewEnd, 5549);
  EXPECT_EQ(-g.nGraphLeft, 4950);
  EXPECT_TRUE(waveDrawnAt(cvs, g, 80));
  EXPECT_TRUE(waveDrawnAt(cvs, g, kWidth - 10));
  // Near the file's end the view stays inside it.
  aAud[1].nAbsStartAt = 9950;
  aAud[1].nAbsEndAt = 9999;
  WQF_cmdViewPlayable_Click();
  EXPECT_EQ(g.nViewStart, 9400);
  EXPECT_EQ(g.nViewEnd, 9999);
  EXPECT_TRUE(waveDrawnAt(cvs, g, kWidth - 10));
}

}  // namespace
namespace {

// The level point at 5000 ms (column 300) scrolled to each side of the view:
// a marker cut by an edge is pulled inside it, one wholly beyond an edge is
// not there to see or take, on the right as on the left.
TEST_F(GraphDraw, ALevelPointBeyondTheViewsEdgeHasNoMarkerInIt) {
  const struct { int nPointX, nLeft; } aCase[] = {
      {kWidth - 2, kWidth - 8}, {kWidth + 6, kWidth + 2}, {2, 0}, {-6, -10}};
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.nPointX);
    rMG2.nGraphLeft = c.nPointX - 300;
    drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
    int nFound = 0;
    for (int i = 0; i <= rMG2.nMaxMarker; ++i) {
      const tyMarker& m = rMG2.aMarker[static_cast<size_t>(i)];
      if (m.nMarkerType != JIX_MARKER_LP || m.nLvlPtIndex != 1) continue;
      ++nFound;
      EXPECT_EQ(m.nLeft, c.nLeft) << m.nItemNo;
      const bool bOnView = c.nLeft >= 0 && c.nLeft + m.nWidth <= kWidth;
      EXPECT_EQ(checkMouseOnMarker(bOnView ? c.nLeft + 4 : c.nPointX < 0 ? 1 : kWidth - 2, m.nTop + 4) >= 0, bOnView)
          << m.nItemNo;
    }
    EXPECT_EQ(nFound, 2);
  }
}

}  // namespace
