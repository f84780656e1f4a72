/*
 * Counts nested holds, and only the destructor that brings the count to zero does the put-off
 * painting.
 */
#include "mainwin/PaintAfterStart.h"

#include "mainwin/CueGrid.h"
#include "mainwin/ToolBar.h"

namespace {
int gnPaintHolds = 0;
}  // namespace

tyPaintAfterStart::tyPaintAfterStart() { ++gnPaintHolds; }

tyPaintAfterStart::~tyPaintAfterStart() {
  if (--gnPaintHolds > 0) return;
  paintToolBarBtnsHeld();
  paintGridIfHeld();
}

bool paintHeld() { return gnPaintHolds > 0; }
