#pragma once

void setDerivedLevelPointInfo2(int pAudPtr);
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
