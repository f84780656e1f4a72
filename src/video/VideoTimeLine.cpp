// Gapless video sequences on xVideo time lines: every clip of a sequence is
// a mixing channel drawn into the one mixing window; all are started
// together and all but the first paused at once, so that each next clip
// follows its predecessor without the delay of an open or a first decode.
// One sequence is open at a time.
#include <algorithm>
#include <string>

#include "audio/AudOpen.h"
#include "audio/Gapless.h"
#include "common/Decoders.h"
#include "common/Labels.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixVideo.h"
#include "playback/CueStop.h"
#include "playback/PlayOrder.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

constexpr int kHandleTimeLine = 10;
constexpr int kFormatVideo = 3;

bool validSeq(int r) { return r >= 0 && r < gnGaplessSeqCount && r < static_cast<int>(gaGaplessSeq.size()); }
bool screenTarget(int t) { return t >= 2 && t <= JIX_LAST_VIDPIC_TARGET; }
DWORD channelOf(int n) { return static_cast<DWORD>(n); }

// The clips of a sequence from its first, along the gapless chain; a chain
// that comes back on itself ends where it closes.
template <class F>
void forEachClip(const tyGaplessSeq& g, F f) {
  int nGuard = gnLastAud;
  for (int k = g.nFirstAudPtr; validAud(k) && nGuard-- >= 0; k = aAud[k].nNextGaplessAudPtr) f(k);
}

// A clip of a gapless video sequence whose file is open.
bool openGaplessVideo(const tyAud& r) {
  return r.bGaplessVideo && r.bAudTypeAorP && r.bExists && r.nFileState == 1 && r.nFileFormat == kFormatVideo;
}

void logKit(int a, const std::string& sCall, int nChannel, int nResult) {
  logKeyEvent(buildAudProcName("playXVideoTimeLine", a),
              sCall + "(" + decodeHandle(nChannel) + ") returned " + std::to_string(nResult));
}

// The clip's mixing channel on the sequence's time line, kept as its
// channel for the target.
int openClipOnTimeLine(int k, const tyGaplessSeq& g, int pVidPicTarget) {
  tyAud& r = aAud[k];
  r.bGaplessVideo = true;
  const int ch = openFileForXVideo(k);
  if (screenTarget(pVidPicTarget)) {
    r.nTimeLineId = g.nVideoTimeLine;
    r.nMainVideoId = ch;
  } else if (pVidPicTarget == 1) {
    r.nPreviewVideoId = ch;
  }
  return ch;
}

}  // namespace

int createTimeLineForXVideo(int pGaplessSeqPtr, int pVidPicTarget) {
  if (!validSeq(pGaplessSeqPtr)) return 0;
  tyGaplessSeq& g = gaGaplessSeq[static_cast<size_t>(pGaplessSeqPtr)];
  const bool bScreen = screenTarget(pVidPicTarget);
  if (g.nVideoTimeLine >= 0) {
    if (!validAud(g.nFirstAudPtr)) return 0;
    return bScreen ? aAud[g.nFirstAudPtr].nMainVideoId : aAud[g.nFirstAudPtr].nPreviewVideoId;
  }
  g.nVideoTimeLine = gnVideoIdCounter++;
  logNewHandle(kHandleTimeLine, g.nVideoTimeLine, "createTimeLineForXVideo");
  if (validAud(g.nFirstAudPtr)) adjustVideoPosAndSize3(g.nFirstAudPtr, pVidPicTarget);
  int nFirst = 0;
  forEachClip(g, [&](int k) {
    const int ch = openClipOnTimeLine(k, g, pVidPicTarget);
    if (nFirst == 0) nFirst = ch;
  });
  return nFirst;
}

int addClipToTimeLineForXVideo(int pAudPtr, int pVidPicTarget) {
  if (!validAud(pAudPtr) || !validSeq(aAud[pAudPtr].nGaplessSeqPtr)) return 0;
  const tyGaplessSeq& g = gaGaplessSeq[static_cast<size_t>(aAud[pAudPtr].nGaplessSeqPtr)];
  return g.nVideoTimeLine < 0 ? 0 : openClipOnTimeLine(pAudPtr, g, pVidPicTarget);
}

void playXVideoTimeLine(int pGaplessSeqPtr, int pVidPicTarget) {
  if (!validSeq(pGaplessSeqPtr)) return;
  const tyGaplessSeq& g = gaGaplessSeq[static_cast<size_t>(pGaplessSeqPtr)];
  // Only the first clip is seen and heard at once; the others wait paused,
  // transparent and silent, until their turn.
  forEachClip(g, [&](int k) {
    tyAud& r = aAud[k];
    const int ch = getAudVideoChannelForTarget(k, pVidPicTarget);
    r.nPlayingVideoId = ch;
    if (ch == 0) return;
    float fOpacity = 0.0f, fVolume = 0.0f;
    if (k == g.nFirstAudPtr && r.nCurrFadeInTime <= 0) {
      fOpacity = 100.0f;
      fVolume = std::clamp(videoStartLevel(k) * 100.0f * videoMasterLevel(), 0.0f, 100.0f);
      r.nLastAlpha = 255;
    } else {
      r.nLastAlpha = 0;
    }
    xVideo_MixSetLayerAlpha(channelOf(ch), 0, 0, fOpacity);
    xVideo_ChannelSetAttribute(channelOf(ch), xVideo_ATTRIB_VOL, fVolume);
  });
  forEachClip(g, [&](int k) {
    tyAud& r = aAud[k];
    const int ch = getAudVideoChannelForTarget(k, pVidPicTarget);
    r.nPlayingVideoId = ch;
    if (ch == 0) return;
    logKit(k, "xVideo_ChannelPlay", ch, xVideo_ChannelPlay(channelOf(ch)));
    if (k != g.nFirstAudPtr) logKit(k, "xVideo_ChannelPause", ch, xVideo_ChannelPause(channelOf(ch)));
  });
}

int checkOKToOpenGaplessVideo(int pAudPtr) {
  if (!validAud(pAudPtr) || aAud[pAudPtr].nGaplessSeqPtr < 0) return 1;
  const int r = aAud[pAudPtr].nGaplessSeqPtr;
  if (gnMMediaGaplessSeqPtr >= 0 && gnMMediaGaplessSeqPtr != r) return 0;
  gnMMediaGaplessSeqPtr = r;
  return 1;
}

int checkVideoGaplessStreamPlaying() {
  for (int a = 1; a <= gnLastAud; a++) {
    const tyAud& r = aAud[a];
    if (openGaplessVideo(r) && r.nAudState >= JIX_CUE_STATE_FIRST_ACTIVE && r.nAudState <= JIX_CUE_STATE_LAST_ACTIVE)
      return a;
  }
  return -1;
}

// The sequence open is another one and its sub-cue is under way (playing,
// paused or fading), whichever of its clips is on screen.
bool previewWaitsForPlayingStream(int pAudPtr) {
  if (!validAud(pAudPtr)) return false;
  const tyAud& r = aAud[pAudPtr];
  const int g = gnMMediaGaplessSeqPtr;
  if (r.nGaplessSeqPtr < 0 || !r.bAudTypeA || g == r.nGaplessSeqPtr || !validSeq(g)) return false;
  const int f = gaGaplessSeq[static_cast<size_t>(g)].nFirstAudPtr;
  return validAud(f) && validSub(aAud[f].nSubIndex) && isActiveState(aSub[aAud[f].nSubIndex].nSubState);
}

int unloadCurrVideoGaplessStreamIfNotPlaying() {
  for (int a = 1; a <= gnLastAud; a++) {
    const tyAud& r = aAud[a];
    if (!openGaplessVideo(r) || r.nSubIndex < 1 || r.nSubIndex > gnLastSub) continue;
    const int nSubState = aSub[r.nSubIndex].nSubState;
    if (nSubState >= JIX_CUE_STATE_READY && nSubState <= 6) {
      closeSub(r.nSubIndex, true, false, true);
      continue;
    }
    return r.nSubIndex;
  }
  return -1;
}

bool openVideoGaplessStreamForEditor(int pVidPicTarget) {
  if (nEditSubPtr < 0 || nEditSubPtr > gnLastSub) return true;
  const int nPlaying = checkVideoGaplessStreamPlaying();
  const int nKeeping = nPlaying >= 0 ? -1 : unloadCurrVideoGaplessStreamIfNotPlaying();
  if (nPlaying >= 0 || nKeeping >= 0) {
    const std::string sWho = nPlaying >= 0 ? aAud[nPlaying].sAudLabel : getSubLabel(nKeeping);
    jixMessageRequester(getSubLabel(nEditSubPtr),
                        LangWithParams("MMedia", "StreamPlaying", sWho), GUI_MB_OK | GUI_MB_ICONWARNING);
    return false;
  }
  setSlideShowGaplessInfo(nEditSubPtr);
  for (int k = aSub[nEditSubPtr].nFirstAudIndex; validAud(k); k = aAud[k].nNextAudIndex)
    openMediaFile(k, 0, pVidPicTarget, 0, false, false);
  return true;
}

void openNextAudsForSubA(int pSubPtr, int pVidPicTarget) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  if (s.nFirstAudIndex >= 0 && s.nFirstPlayIndex == -1) generatePlayOrder(pSubPtr, true);
  const int nCurr = s.nCurrPlayIndex;
  if (validAud(nCurr)) {
    openMediaFile(nCurr, 0, pVidPicTarget, 0, false, false);
    if (validAud(aAud[nCurr].nNextPlayIndex)) openMediaFile(aAud[nCurr].nNextPlayIndex, 0, pVidPicTarget, 0, false, false);
  }
}
