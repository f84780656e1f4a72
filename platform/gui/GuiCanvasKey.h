#pragma once
// Whether a canvas still shows what its owner drew on it last. The canvas's
// key changes whenever anything draws on the canvas or its picture is made
// anew (a resize); the fonts' serial changes whenever a font that drawing
// can use is loaded, freed or swapped. An owner that keeps both with a
// record of what it drew can leave out a draw that would paint the same.
#include <cstdint>

int64_t guiCanvasDrawnKey(int gadget);  // 0 for no canvas
int64_t guiFontsSerial();
