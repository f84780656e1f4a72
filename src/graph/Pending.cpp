#include "graph/Pending.h"

void setDerivedLevelPointInfo2(int) {}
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
