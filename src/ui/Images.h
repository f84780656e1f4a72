#pragma once
// The program's own pictures.

// The level-point markers of the audio graph, 8 x 8: "L" and "P".
extern int gnAudGraphLMarkerImage;
extern int gnAudGraphPMarkerImage;
// Creates the two marker pictures, each time under new image numbers.
void drawAudGraphMarkers();
