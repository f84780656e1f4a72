#pragma once
// Moves and stretches a window's gadgets in proportion to its size, from the
// geometry they were created with.

#include "startup/Fonts.h"   // gfMainYFactor, which the fonts follow too

extern float gfMainXFactor;
extern int gbInResizeForm;

constexpr int JIX_RESIZE_KEEP_X = 1, JIX_RESIZE_KEEP_Y = 2, JIX_RESIZE_KEEP_WIDTH = 4,
              JIX_RESIZE_KEEP_HEIGHT = 8, JIX_RESIZE_NONE = 16;

void resizeControl(int nGadgetNo, int nYBase, double fYFactor, int nWidthOverride, int bMainWindow,
                   double fXFactor);
void resizeForm(int nWindowNo);
