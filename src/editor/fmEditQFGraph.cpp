// The audio-file panel's graph prepared for the shown item: a new graph
// record for the item's file, the view scrolled to its start and the
// drawing area made again.
#include "editor/Pending.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "windows/AudFilePanelBuilder.h"

void WQF_initGraphInfo() {
  newGraph(rMG2, JIX_GRAPH_EDITOR, nEditAudPtr, rMG2.nVisibleWidth);
  if (gWQF.sldPosition > 0) Sld_SetValue(gWQF.sldPosition, 0, 1);
  WQF_sldPosition_Change();
  resizeInnerAreaOfGraph(rMG2, JIX_GRAPH_EDITOR);
}
