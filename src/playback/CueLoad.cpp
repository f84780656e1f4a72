// Loading and unloading one cue, and the item settings derived from the
// production. Main thread, inside the caller's hold of the cue-list mutex.
#include "playback/Threads.h"

#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "audio/Gapless.h"
#include "audio/Playlists.h"
#include "prodfile/ChangeState.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/SMSControl.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "playback/sam.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "model/SharedConsts.h"

#include <unordered_set>
#include <vector>

namespace {

constexpr int kStateNotLoaded = 0;
constexpr int kStateReady = 2;
constexpr int kStateFirstActive = 7;
constexpr int kStateCompleted = 21;
constexpr int kStateIgnored = 23;
constexpr int kFileFormatStillImage = 4;
constexpr int kActAuto = 1;
constexpr int kActAutoConfirm = 4097;
constexpr int kAutoActPosnEnd = 2;
constexpr int kAutoActPosnBeforeEnd = 3;
constexpr int kSFRCueTypePrev = 11;
constexpr int kSFRCueTypeSel = 12;
constexpr int kMaxOpensPerSub = 2;

bool hasMediaToOpen(const tyAud& a) { return !a.sFileName.empty() || a.bLiveInput; }

// While one gapless video sequence plays, the video items of another may
// not open: they would take its player. Sounds and playlists of a gapless
// sequence have players of their own.
bool otherGaplessVideoSeqPlays(const tySub& s) {
  if (!s.bSubTypeA || !s.bGapless || gnOpenGaplessVideoSeq < 0 || s.nGaplessSeqPtr == gnOpenGaplessVideoSeq)
    return false;
  if (gnOpenGaplessVideoSeq >= static_cast<int>(gaGaplessSeq.size())) return false;
  const int nFirstAud = gaGaplessSeq[gnOpenGaplessVideoSeq].nFirstAudPtr;
  if (nFirstAud < 1 || nFirstAud > gnLastAud) return false;
  const int nSeqSub = aAud[nFirstAud].nSubIndex;
  return nSeqSub >= 1 && isActiveState(aSub[nSeqSub].nSubState);
}

// A video/image or playlist sub-cue that is not playing starts again from the
// top of its play order, with its fades, total time and levels reset, and
// without the marks of a fade or stop of its last run (as the pre-opening
// leaves it). Its state is derived from the current item on: the top of the
// play order, never none.
void resetPlaylistForLoad(int s) {
  tySub& sub = aSub[s];
  sub.bStopOrFadeRequested = sub.bPLFadeInReqd = sub.bHibernateAfterFade = false;
  sub.nSubPlayCount = 0;
  sub.nPassCount = 0;
  if (sub.sPlayOrder.empty()) generatePlayOrder(s, true);
  sub.nCurrPlayIndex = sub.nFirstPlayIndex;
  setPLFades(s);
  calcPLTotalTime(s);
  sub.fPLCurrBVLevel = sub.fPLMastBVLevel;
  sub.fPLCurrPan = sub.fPLPan;
}

// c can start or act on pCuePtr: auto-start, level change, or a
// stop/fade/release row of kind "prev" or "sel".
bool dependsOnCue(int c, int pCuePtr) {
  if (aCue[c].nAutoActCuePtr == pCuePtr) return true;
  for (int j = aCue[c].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (s.bSubTypeL && s.nLCCuePtr == pCuePtr) return true;
    if (!s.bSubTypeS) continue;
    for (int r = 0; r < JIX_MAX_SFR; ++r)
      if ((s.nSFRCueType[r] == kSFRCueTypePrev || s.nSFRCueType[r] == kSFRCueTypeSel) &&
          s.nSFRCuePtr[r] == pCuePtr)
        return true;
  }
  return false;
}

void loadDependentCue(int c) {
  for (int j = aCue[c].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    if (!s.bSubTypeHasAuds) {
      s.nSubState = kStateReady;
      continue;
    }
    for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
      const tyAud& a = aAud[k];
      if (a.nFileState == 0 && a.nAudState < kStateCompleted && hasMediaToOpen(a))
        openMediaFile(k, 0, -1, 0, 0, 0);
    }
    if (s.bSubTypeAorP && s.nSubState < kStateFirstActive) resetPlaylistForLoad(j);
  }
  aCue[c].qTimeCueStarted = grCueDef.qTimeCueStarted;
  aCue[c].bTimeCueStartedSet = grCueDef.bTimeCueStartedSet;
}

// A cue's "auto" activation that makes a still image wait for the next one.
bool autoStartsAtEndOf(const tyCue& follower, const std::string& sCue) {
  if (follower.nActivationMethod != kActAuto && follower.nActivationMethod != kActAutoConfirm) return false;
  if (follower.sAutoActCue != sCue) return false;
  return (follower.nAutoActPosn == kAutoActPosnEnd && follower.nAutoActTime == 0) ||
         follower.nAutoActPosn == kAutoActPosnBeforeEnd;
}

// The label of the cue an auto-start follows. One that follows "the previous
// cue" and has none now (moved to the top, the cues before it switched off)
// keeps the label of the cue it last followed, and follows none.
const std::string& followedLabel(int c) {
  static const std::string kNone;
  tyCue& rCue = aCue[c];
  if (rCue.nAutoActCueSelType != 1) return rCue.sAutoActCue;
  if (rCue.nAutoActCuePtr < 1) setCuePtrForAutoStartPrevCueType(c);
  return rCue.nAutoActCuePtr < 1 ? kNone : rCue.sAutoActCue;
}

// The labels of the cues that another cue (enabled or not) follows at once.
std::unordered_set<std::string> cuesFollowedAtEnd() {
  std::unordered_set<std::string> aFollowed;
  for (int c = 1; c <= gnLastCue; ++c) {
    const std::string& sLabel = followedLabel(c);
    if (!sLabel.empty() && autoStartsAtEndOf(aCue[c], sLabel)) aFollowed.insert(sLabel);
  }
  return aFollowed;
}

std::string_view fileShortName(const tyAud& a) { return withoutExtension(fileNamePartOf(a.sFileName)); }

// The title when there is one and titles are wanted, else the short name,
// written into the item's description in place (a load writes every one).
void describeByTitleOrShortName(tyAud& a) {
  if (!a.sFileTitle.empty() && !grEditingOptions.bIgnoreTitleTags) a.sAudDescr = a.sFileTitle;
  else a.sAudDescr.assign(fileShortName(a));
}

void setAudDescrsIn(JixChunkedArray<tySub>& subs, JixChunkedArray<tyAud>& auds, int pSubPtr) {
  const tySub& s = subs[pSubPtr];
  if (s.bSubTypeAorP) {
    for (int k = s.nFirstPlayIndex; k >= 0; k = auds[k].nNextPlayIndex) {
      tyAud& a = auds[k];
      if (s.nAudCount == 1) {
        describeByTitleOrShortName(a);
        continue;
      }
      a.sAudDescr = s.sSubDescr;
      if (s.nAudCount > 1) a.sAudDescr += " " + std::to_string(a.nPlayNo) + "/" + std::to_string(s.nAudCount);
      // Several items: the title is shown whatever the preference, as it
      // tells the items apart.
      a.sAudDescr += ": ";
      if (a.sFileTitle.empty()) a.sAudDescr += fileShortName(a);
      else a.sAudDescr += a.sFileTitle;
    }
  } else if (s.bSubTypeF && s.nFirstAudIndex >= 0) {
    describeByTitleOrShortName(auds[s.nFirstAudIndex]);
  }
}

}  // namespace

void loadOneCue(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  tyCue& cue = aCue[pCuePtr];
  if (gbDevChgsRequired || !cue.bCueCurrentlyEnabled || cue.nCueState == kStateIgnored) return;
  cue.bUnloadWhenStopped = false;
  cue.bUnloaded = false;
  bool bChanged = false;
  for (int j = cue.nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeHasAuds) continue;
    int nOpens = 0;
    for (int k = aSub[j].nFirstPlayIndex; k >= 0 && nOpens < kMaxOpensPerSub; k = aAud[k].nNextPlayIndex) {
      const tyAud& a = aAud[k];
      if (a.nFileState != 0 || !hasMediaToOpen(a)) continue;
      if (otherGaplessVideoSeqPlays(aSub[j])) break;
      openMediaFile(k, 0, aSub[j].nOutputScreen, 0, 0, 0);
      bChanged = true;
      ++nOpens;  // a failed open counts too: the next attempt would fail alike
    }
    setCueState(pCuePtr);
    if (aSub[j].bSubTypeAorP && aSub[j].nSubState < kStateFirstActive) {
      resetPlaylistForLoad(j);
      bChanged = true;
    }
  }
  if (gbUseSMS) setSyncPChanListForCue(pCuePtr);
  if (bChanged) loadGridRow(pCuePtr);
  if (pCuePtr == gnHighlightedCue) highlightLine(pCuePtr);
}

void unloadOneCue(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  tyCue& cue = aCue[pCuePtr];
  if (cue.bHotkey || cue.bExtAct || cue.bCallable) return;
  if (isActiveState(cue.nCueState)) {
    cue.bUnloadWhenStopped = true;
    return;
  }
  closeCue(pCuePtr, true, false);
  // Opened again by the pre-opening, it is closed by its stop, not rewound.
  cue.bUnloaded = true;
  updateGrid(pCuePtr);
  samAddRequest(buildCueProcName("unloadOneCue", pCuePtr), JIX_SAM_LOAD_CUE_PANELS);
}

void loadDependentCues(int pCuePtr) {
  // The cues entered during one outer call: a cue whose items stayed closed
  // (no playback left) is still NOT_LOADED, and a circle of dependencies
  // through it would otherwise never end.
  static std::vector<bool> aEntered;
  static int nDepth = 0;
  if (nDepth == 0) aEntered.assign(static_cast<size_t>(gnCueEnd) + 1, false);
  if (pCuePtr >= 0 && pCuePtr < static_cast<int>(aEntered.size())) aEntered[pCuePtr] = true;
  ++nDepth;
  for (int c = 1; c < gnCueEnd && c < static_cast<int>(aEntered.size()); ++c) {
    const tyCue& cue = aCue[c];
    if (!cue.bCueCurrentlyEnabled || cue.nCueState != kStateNotLoaded || aEntered[c]) continue;
    if (!dependsOnCue(c, pCuePtr)) continue;
    loadDependentCue(c);
    setCueState(c);
    loadDependentCues(c);
  }
  --nDepth;
}

void setDelayHideInds() {
  // A picture in play keeps a wait set already: a cross-fade sets one on
  // the picture it takes over from, which is hidden when the fade is over.
  for (int k = 1; k <= gnLastAud; ++k)
    if (!isActiveState(aAud[k].nAudState)) aAud[k].bDelayHide = false;
  const std::unordered_set<std::string> aFollowed = cuesFollowedAtEnd();
  for (int c = 1; c <= gnLastCue; ++c) {
    if (!aCue[c].bCueCurrentlyEnabled) continue;
    for (int j = aCue[c].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (!s.bSubTypeA) continue;
      for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
        tyAud& a = aAud[k];
        if (a.nFileFormat != kFileFormatStillImage) continue;
        if (a.nNextPlayIndex >= 0 || s.bVideoRepeat || aFollowed.count(aCue[c].sCue) > 0) a.bDelayHide = true;
      }
    }
  }
}

void setAudDescrsForAorP(int pSubPtr, int bPrimaryFile) {
  if (pSubPtr < 0) return;
  if (bPrimaryFile)
    setAudDescrsIn(aSub, aAud, pSubPtr);
  else
    setAudDescrsIn(a2ndSub, a2ndAud, pSubPtr);
}
