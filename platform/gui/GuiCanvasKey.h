#pragma once
// Whether a canvas still shows what its owner drew on it last. The canvas's
// key changes whenever anything draws on the canvas or its picture is made
// anew (a resize); the fonts' serial changes whenever a font that drawing
// can use changes (loaded unlike it was, freed or swapped). An owner that keeps both with a
// record of what it drew can leave out a draw that would paint the same,
// or paint only what changed and move what only moved.
#include <cstdint>

int64_t guiCanvasDrawnKey(int gadget);  // 0 for no canvas
int64_t guiFontsSerial();
// Within the drawing open on a canvas or image: the pixel rows y .. y+h-1,
// the whole width, copied dy rows down (up when dy < 0) as they are; what
// falls outside the picture is left out.
void guiShiftPixelRows(int y, int h, int dy);
