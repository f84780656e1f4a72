#pragma once
// What the main window's tool bar's cue buttons follow: whether some enabled
// cue stands by (Standby Go) and whether one starts at a time of day (the
// time profile). One rule for the walk of its own and for the cue list's
// numbering, which takes it in the same walk.
#include "model/Records.h"
#include "model/SharedConsts.h"

struct tyToolBarCues {
  bool bStandby = false, bTimed = false;

  // Whether the cue counts once it is enabled: the two fields lie apart from
  // the enabled flag in the record, so a walk of its own reads that flag only
  // for the few cues that would count.
  static bool wouldCount(const tyCue& c) { return c.nStandby != 0 || c.nActivationMethod == JIX_ACT_TIME; }
  // Counts an enabled cue (without a branch: the numbering asks it of each).
  void count(const tyCue& c) {
    bStandby |= c.nStandby != 0;
    bTimed |= c.nActivationMethod == JIX_ACT_TIME;
  }
};
