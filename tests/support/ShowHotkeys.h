#pragma once
// Hotkey cues of a whole show and their keys, as the show-level hotkey
// tests use them.
#include <cstdint>
#include <string>

#include "ShowFixture.h"
#include "mainwin/Hotkeys.h"
#include "model/CueCommon.h"

namespace showtest {

// A hotkey cue on key sKey of bank nBank playing a constant tone of value v
// for nMs, its last 100 ms a fade-out; returns the cue.
inline int addHotkeyToneCue(ShowRunner& r, const std::string& sLabel, const std::string& sKey, int nMethod,
                            int nBank, float v, int nMs) {
  const int q = r.addCue(sLabel, nMethod);
  aCue[q].sHotkey = sKey;
  aCue[q].nHotkeyBank = nBank;
  aCue[q].sHotkeyLabel = "Key " + sLabel;
  tyItemSpec item{r.constTone(sLabel + ".wav", framesOf(nMs), v)};
  item.nFadeOutTime = 100;
  r.addAudioSub(q, item);
  return q;
}

// Presses a hotkey and gives the main thread its turn; returns the frame
// at which the key went down.
inline int64_t pressHotkey(ShowRunner& r, int nKey) {
  const int64_t f = r.frame();
  WMN_processHotkey(nKey);
  r.mainThreadTurn();
  return f;
}

// How many times the cue entered the state.
inline int timesEntered(const ShowRunner& r, int nCue, int nState) {
  int n = 0;
  for (const tyStateChange& c : r.log_) n += c.nCue == nCue && c.nNewState == nState;
  return n;
}

}  // namespace showtest
