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

// A playing cue whose one sub-cue is a memo still running, after the last
// cue (its text a plain paragraph); returns the memo sub-cue's index.
inline int addRunningMemoCue(const std::string& sLabel) {
  const int i = ++gnLastCue;
  gnCueEnd = gnLastCue + 1;
  aCue[i].sCue = sLabel;
  aCue[i].nCueState = JIX_CUE_STATE_PLAYING;
  const int j = ++gnLastSub;
  tySub& s = aSub[j];
  s.sSubType = "E";
  s.bSubTypeE = true;
  s.nCueIndex = i;
  s.sCue = sLabel;
  s.nSubNo = 1;
  s.sMemoRTFText = R"({\rtf1 Running\par})";
  s.nSubState = JIX_CUE_STATE_PLAYING;
  aCue[i].nFirstSubIndex = j;
  return j;
}

}  // namespace jixtest
