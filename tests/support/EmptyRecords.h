#pragma once
// Empties the cue, sub-cue and item arrays for a test that builds its
// records by hand: nSlots default records each, no cue in use.
#include <string>

#include "model/CueCommon.h"
#include "model/SharedConsts.h"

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

// A ready hotkey cue without sub-cues, after the last cue: key sKey of bank
// nBank, activated by nMethod; returns its index.
inline int addHotkeyCue(const std::string& sLabel, const std::string& sKey, int nBank, int nMethod,
                        const std::string& sHotkeyLabel) {
  const int i = ++gnLastCue;
  gnCueEnd = gnLastCue + 1;
  tyCue& c = aCue[i];
  c.sCue = sLabel;
  c.sHotkey = sKey;
  c.nHotkeyBank = nBank;
  c.sHotkeyLabel = sHotkeyLabel;
  c.nActivationMethod = c.nActivationMethodReqd = nMethod;
  c.bHotkey = (nMethod & JIX_ACT_HOTKEY_BIT) != 0;
  c.nCueState = JIX_CUE_STATE_READY;
  return i;
}

}  // namespace jixtest
