#pragma once
// Empties the cue, sub-cue and item arrays for a test that builds its
// records by hand: nSlots default records each, no cue in use.
#include "model/CueCommon.h"

namespace jixtest {

inline void emptyRecords(int nSlots) {
  aCue.ensureSize(nSlots);
  aSub.ensureSize(nSlots);
  aAud.ensureSize(nSlots);
  for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
  for (int i = 0; i < aSub.size(); i++) aSub[i] = tySub{};
  for (int i = 0; i < aAud.size(); i++) aAud[i] = tyAud{};
  gnLastCue = gnLastSub = gnLastAud = 0;
}

}  // namespace jixtest
