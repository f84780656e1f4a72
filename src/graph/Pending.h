#pragma once
// Stand-ins for the waveform graph and the level envelope (not built yet).
// When they land, their own definition replaces the entry here (delete the
// entry, keep the call).

void setDerivedLevelPointInfo2(int pAudPtr);
void setMaxInnerWidthForFile(int pFileDataPtr);

// ---- Used by the device maps and the opening and closing of productions.
void cancelAllLoadRequests();

// ---- The audio editor's graph (deferred DRAW_GRAPH).
void calcViewStartAndEnd(int nMode);
void loadSlicePeakAndMinArraysAndDrawGraph();
