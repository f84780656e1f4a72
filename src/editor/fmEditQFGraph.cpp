// The audio-file panel's graph prepared for the shown item: a new graph
// record for the item's file, the view scrolled to its start and the
// drawing area made again; the waveform's display mode and auto-scroll
// chosen; the play length and progress slider refreshed while a flag or a
// fade is dragged.
#include <algorithm>

#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kOutsideAudioServer = 4;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }

}  // namespace

void WQF_initGraphInfo() {
  newGraph(rMG2, JIX_GRAPH_EDITOR, nEditAudPtr, rMG2.nVisibleWidth);
  if (gWQF.sldPosition > 0) Sld_SetValue(gWQF.sldPosition, 0, 1);
  WQF_sldPosition_Change();
  resizeInnerAreaOfGraph(rMG2, JIX_GRAPH_EDITOR);
}

void WQF_cboGraphDisplayMode_Click() {
  const int c = gWQF.cboGraphDisplayMode, nItem = guiGetGadgetState(c);
  if (nItem < 0) return;
  const int nMode = static_cast<int>(guiGetGadgetItemData(c, nItem));
  // The panel's own selection of the mode in use changes nothing.
  if (nMode == grEditorOptions.nGraphDisplayMode) return;
  grEditorOptions.nGraphDisplayMode = nMode;
  loadSlicePeakAndMinArraysAndDrawGraph();
}

void WQF_chkAutoScroll_Click() { grEditorOptions.bAutoScroll = getOwnState(gWQF.chkAutoScroll) != 0; }

void WQF_setProgressLoopMarks() {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const int s = gWQF.sldProgress;
  if (a.bContainsLoop) {
    Sld_Let_LinePos(s, 0, a.nAbsLoopStart - a.nAbsMin);
    Sld_Let_LinePos(s, 1, a.nAbsLoopEnd - a.nAbsMin);
    Sld_Let_LineCount(s, 2);
  } else {
    Sld_Let_LineCount(s, 0);
  }
}

void WQF_showPlayLengthAndProgress() {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  guiSetGadgetText(gWQF.txtCueDuration, timeToStringBWZT(a.nCueDuration, a.nFileDuration));
  Sld_Let_max(gWQF.sldProgress, a.nCueDuration);
  WQF_setProgressLoopMarks();
}

void refreshFileInfoAfterMouseMoveF() {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  WQF_showPlayLengthAndProgress();
  // The position as the item's main channel holds it after the move.
  if (gnCurrAudioDriver != kOutsideAudioServer) {
    int nChannel = a.nFirstDev >= 0 ? a.nChannel[static_cast<size_t>(std::min(a.nFirstDev, 15))] : 0;
    if (nChannel == 0) nChannel = a.nSourceChannel;
    if (nChannel != 0) a.nRelFilePos = std::max(0, GetPlayingPos(nChannel) - a.nAbsMin);
  }
  editUpdateDisplay(1);
}
