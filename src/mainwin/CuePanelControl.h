#pragma once
// Cue display panels.
extern int gnCuePanelCount;
extern int gnLastCuePanel;
extern int gnCuePanelCountX2;
void initCuePanels(int nPanels);
