// The fade times in force for one run (nCurrFadeInTime and nCurrFadeOutTime
// of items, nPLCurrFadeInTime and nPLCurrFadeOutTime of video and playlist
// sub-cues) replaced by a stop/fade/release sub-cue's override, so that the
// fades it starts run over that time.
#include "audio/TimeOverrides.h"

#include <algorithm>

#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/EarlierCues.h"

namespace {

constexpr int kFileFormatMidi = 2;

bool stateTaken(int nState, bool bPlayingOnly) {
  if (bPlayingOnly) return nState >= JIX_CUE_STATE_FIRST_ACTIVE && nState <= JIX_CUE_STATE_LAST_ACTIVE;
  return nState < JIX_CUE_STATE_COMPLETED;
}

bool cueTaken(int c, const tySFRKindFilter& f, int nThisCue, bool bUseExceptList) {
  const tyCue& cue = aCue[c];
  if (c == nThisCue || !stateTaken(cue.nCueState, f.bPlayingOnly)) return false;
  if (nThisCue >= 1 && cue.nActivationMethod == JIX_ACT_AUTO && cue.nAutoActCuePtr == nThisCue) return false;
  return !(bUseExceptList && inSFRExceptList(c));
}

bool subTaken(const tySub& s, const tySFRKindFilter& f, int nSubNo) {
  if (nSubNo > 0 && s.nSubNo != nSubNo) return false;
  if (!stateTaken(s.nSubState, f.bPlayingOnly)) return false;
  if (f.bAudioOnly && !s.bSubTypeForP) return false;
  if (f.bVideoOnly && !s.bSubTypeA) return false;
  return !(f.bLiveOnly && !s.bSubTypeI);
}

int overrideOr(int nTime, int nOwnTime) { return nTime >= 0 ? nTime : nOwnTime; }

}  // namespace

int setTimeOverrides(int nKind, int nTime, int nFirstCue, int nLastCue, int nSFRCueType, int nSubNo, int nThisCue,
                     bool bUseExceptList) {
  const tySFRKindFilter f = sfrKindFilter(nSFRCueType);
  const int nOneSub = nFirstCue == nLastCue ? nSubNo : -1;
  for (int c = std::max(nFirstCue, 1); c <= std::min(nLastCue, gnLastCue); ++c) {
    if (!cueTaken(c, f, nThisCue, bUseExceptList)) continue;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      if (!subTaken(s, f, nOneSub)) continue;
      // A fade-in override is a wake's: given to a sub-cue that is awake, it
      // would reshape that sub-cue's own fade-in under way at its next pause
      // and resume.
      if (nKind == 0 && s.nSubState != JIX_CUE_STATE_HIBERNATING) continue;
      if (s.bSubTypeAorP) {
        if (nKind == 0)
          s.nPLCurrFadeInTime = overrideOr(nTime, s.nPLFadeInTime);
        else
          s.nPLCurrFadeOutTime = overrideOr(nTime, s.nPLFadeOutTime);
      }
      if (!(s.bSubTypeAorF || s.bSubTypeI)) continue;
      for (int k = s.nFirstPlayIndex > 0 ? s.nFirstPlayIndex : s.nFirstAudIndex; k > 0; k = aAud[k].nNextPlayIndex) {
        tyAud& a = aAud[k];
        if (!stateTaken(a.nAudState, f.bPlayingOnly) || a.nFileFormat == kFileFormatMidi) continue;
        if (nKind == 0)
          a.nCurrFadeInTime = overrideOr(nTime, a.nFadeInTime);
        else
          a.nCurrFadeOutTime = overrideOr(nTime, a.nFadeOutTime);
      }
    }
  }
  return 0;
}
