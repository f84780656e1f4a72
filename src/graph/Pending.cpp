#include "graph/Pending.h"

void setMaxInnerWidthForFile(int) {}

// ---- Used by the device maps and the opening and closing of productions.
void cancelAllLoadRequests() {}

void calcViewStartAndEnd(int) {}
void drawWholeGraphArea() {}
void loadSlicePeakAndMinArraysAndDrawGraph() {}

// ---- No audio editor graph yet to draw its tip on.
void drawEditorGraphForTip() {}

// ---- No audio editor graph yet to mark a moved item's position on.
void drawPosSlice() {}

// ---- No waveform is decoded or cached yet: the progress graph holds no
// file and its loads find nothing.
tyProgressGraph rMG3;
void newGraph(tyProgressGraph& rGraph, int, int, int) {
  rGraph.aSlicePeakL.clear();
  rGraph.aSliceMinL.clear();
  rGraph.aSlicePeakR.clear();
  rGraph.aSliceMinR.clear();
  rGraph.nSlices = 0;
  rGraph.nFileDataPtr = -1;
}
void resetGraphView(tyProgressGraph&, int, int, int, int, int) {}
bool loadSlicePeakAndMinArraysFromDatabase(tyProgressGraph&, int, int, int, int) { return false; }
bool loadSlicePeakAndMinArraysFromSamplesArray(tyProgressGraph&, int, int, int, int, int) { return false; }
