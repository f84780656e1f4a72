#pragma once
// The program's own pictures.

// The level-point markers of the audio graph, 8 x 8: "L" and "P".
extern int gnAudGraphLMarkerImage;
extern int gnAudGraphPMarkerImage;
// Creates the two marker pictures, each time under new image numbers.
void drawAudGraphMarkers();

// The pictures of the standard buttons, 16 x 16 with alpha, each in an
// enabled and a disabled (greyed) form; made on first use.
struct tyStdButtonImages {
  int nEnabled = 0;
  int nDisabled = 0;
};
// code: a transport code (0x4000 + 1 to 11) or a side-bar code (1 to 17);
// {0, 0} for any other code.
tyStdButtonImages getStdButtonImages(int nButtonCode);
