#pragma once
#include <cstdint>
#include <vector>

void setMaxInnerWidthForFile(int pFileDataPtr);

// ---- Used by the device maps and the opening and closing of productions.
void cancelAllLoadRequests();

// ---- The audio editor's graph (deferred DRAW_GRAPH) and its whole redraw.
void drawWholeGraphArea();
void calcViewStartAndEnd(int nMode);
void loadSlicePeakAndMinArraysAndDrawGraph();

// ---- No audio editor graph yet to draw its tip on (drawGraph with 2, -5).
void drawEditorGraphForTip();

// ---- No audio editor graph yet to mark a moved item's position on.
void drawPosSlice();

// ---- The progress graph (graph type 3) that the display panels' progress
// sliders take their waveforms from; the waveform subsystem fills it.
struct tyProgressGraph {
  // Peak and minimum per pixel column, left and right channel.
  std::vector<int8_t> aSlicePeakL, aSliceMinL, aSlicePeakR, aSliceMinR;
  int nSlices = 0;
  int nGraphChannels = 1;
  int nInnerHeight = 0;
  int nGraphTop = 0;
  int nChannelColor1 = 0x00FF00;    // 0x00BBGGRR
  int nChannelColor2 = 0x00FF00;
  int nLastSliderPrepared = 0;      // the slider that last prepared the graph
  int nFileDataPtr = -1;            // aFileData() index of the slices held, -1 none
};
extern tyProgressGraph rMG3;
constexpr int JIX_GRAPH_PROGRESS = 3;
// Prepares the graph for an item's file: empty slices, holding no file.
void newGraph(tyProgressGraph& rGraph, int nGraphType, int pAudPtr, int nWidth);
void resetGraphView(tyProgressGraph& rGraph, int nGraphType, int nViewStart, int nViewEnd, int bViewAll, int nFlag);
// The slices of a file for a width, from the side database or from the
// file's samples; false while neither has them (no cache and no samples yet).
bool loadSlicePeakAndMinArraysFromDatabase(tyProgressGraph& rGraph, int nGraphType, int nFileDataPtr, int nWidth,
                                           int pAudPtr);
bool loadSlicePeakAndMinArraysFromSamplesArray(tyProgressGraph& rGraph, int nGraphType, int nFileDataPtr, int nWidth,
                                               int pAudPtr, int bSave);
