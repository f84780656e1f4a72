// Cues that wait for a Go confirmation: the whole-cue move into the waiting
// state and the confirmation that starts them.
#include "playback/GoControl.h"

#include "common/StringUtils.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "playback/CuePlay.h"
#include "playback/StatusCheck.h"

namespace {
constexpr int kSourceMidi = 0;
constexpr int kSourceKeyboard = 1;
// How long the "nothing waits" notice stays in the status line (ms).
constexpr int kNothingWaitsShowMs = 3000;
}  // namespace

void setWholeCueState(int pCuePtr, int nFromState, int nToState) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  tyCue& c = aCue[pCuePtr];
  if (c.nCueState != nFromState) return;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    if (s.nSubState != nFromState) continue;
    // Only the item types follow their sub-cue into the new state.
    if (s.bSubTypeA || s.bSubTypeF || s.bSubTypeP)
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        if (aAud[k].nAudState == nFromState) aAud[k].nAudState = nToState;
    s.nSubState = nToState;
  }
  c.nCueState = nToState;
  noteCueRecordsChanged();
}

int confirmGo(int nSource) {
  bool bStarted = false;
  for (int i = 1; i <= gnLastCue; i++) {
    if (aCue[i].nCueState != JIX_CUE_STATE_WAITING_FOR_CONFIRM) continue;
    playCue(i, 1, -1, 0);
    bStarted = true;
  }
  if (bStarted) return 1;
  std::string sSource;
  if (nSource == kSourceMidi) sSource = "MIDI";
  else if (nSource == kSourceKeyboard) sSource = "Keyboard";
  WMN_setStatusField(
      trimBlanks(sSource + " 'Go Confirm' command received but no cue found waiting for 'Go Confirm'"), 3,
      kNothingWaitsShowMs, 0);
  return 0;
}
