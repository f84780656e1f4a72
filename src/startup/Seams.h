#pragma once
// Start-up steps whose own subsystems are not built yet. Each is called at its
// place in the start-up order; the definitions in Seams.cpp do the least the
// order needs and are replaced one by one as those subsystems arrive.
#include <string>


// Toolkit steps of start-up: measuring splitters and panels (the splash
// images and the program's own cursors are in ui/IconSets.h).
void obtainSplitterSeparatorSizes();
void obtainPanelContentOffsets();

