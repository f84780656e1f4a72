// A playlist or video and image sub-cue returned to its first item after a
// preview: every item that was opened is ready again at the start of its
// file, and the sub-cue's times and position are worked out afresh.
#include "editor/EditorShared.h"

#include "audio/AudOpen.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"

void resetPlayList(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    tyAud& a = aAud[k];
    // Opened for the sub-cue's own screen: a video has no picture without one.
    if (a.nAudState == 0) openMediaFile(k, 0, -1, 0, true, false);
    if (a.nAudState != 0 && a.nAudState != JIX_CUE_STATE_ERROR)
      a.nAudState = k == s.nFirstPlayIndex ? JIX_CUE_STATE_READY : JIX_CUE_STATE_PL_READY;
    a.nRelFilePos = 0;
    a.nLastCuePos = 0;
    // A segment preview jumps each file to its last part once per play.
    a.bPLTestJumpDone = false;
  }
  s.nCurrPlayIndex = s.nFirstPlayIndex;
  setCueState(s.nCueIndex);
  calcPLTotalTime(pSubPtr);
  calcPLUnplayedFilesTime(pSubPtr);
  calcPLPosition(pSubPtr);
}
