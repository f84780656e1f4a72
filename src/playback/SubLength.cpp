// Sub-cue lengths and the positions of playing items.
#include "playback/Threads.h"

#include "audio/AudOpen.h"
#include "audio/BassChanInfo.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "playback/CueLoad.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"

#include <algorithm>

namespace {

constexpr int kSFRFadeOut = 2;
constexpr int kSFRFadeOutHib = 8;
constexpr int kSFRCueTypeSel = 12;
constexpr int kStateError = 22;
constexpr int kStatePaused = 14;

int firstItemDuration(const tySub& s) { return s.nFirstAudIndex >= 0 ? aAud[s.nFirstAudIndex].nCueDuration : 0; }

// A control send lasts as long as the MIDI file one of its messages plays.
int midiFileLength(int pSubPtr) {
  const int k = midiFileItemOf(pSubPtr);
  return k > 0 ? aAud[k].nCueDuration : 0;
}

// A and P: the total of the items in play order, worked out on demand.
int playlistLength(int pSubPtr) {
  if (aSub[pSubPtr].nPLTotalTime == 0) calcPLTotalTime(pSubPtr);
  return aSub[pSubPtr].nPLTotalTime;
}

int lightingLength(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  const int nDefFadeTime = getDMXDefFadeTime(pSubPtr);
  int nLength = 0;
  const int nRows = std::min(s.nLTDMXItemCount, JIX_MAX_DMX_ITEM);
  for (int i = 0; i < nRows; ++i) {
    const int nFade = s.aDMXSendItem[i].nFadeTime == -2 ? nDefFadeTime : s.aDMXSendItem[i].nFadeTime;
    nLength = std::max(nLength, nFade);
  }
  return std::max(nLength, getDMXFadeOutOthersTime(pSubPtr));
}

// The longest fade-out among the items of the target cue's sub-cues with items.
int longestFadeOutOfCue(int pCuePtr) {
  int nLongest = 0;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeHasAuds) continue;
    for (int k = aSub[j].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      if (!aAud[k].bAudPlaceHolder) nLongest = std::max(nLongest, aAud[k].nFadeOutTime);
  }
  return nLongest;
}

int stopFadeReleaseLength(const tySub& s) {
  // An override of 0 is set: the fades it governs happen at once.
  if (s.nSFRTimeOverride >= 0) return s.nSFRTimeOverride;
  int nLength = 0;
  for (int r = 0; r < JIX_MAX_SFR; ++r) {
    if (s.nSFRAction[r] != kSFRFadeOut && s.nSFRAction[r] != kSFRFadeOutHib) continue;
    if (s.nSFRCueType[r] != kSFRCueTypeSel) continue;
    const int nTarget = s.nSFRCuePtr[r];
    if (nTarget < 1 || nTarget > gnLastCue) continue;
    nLength = std::max(nLength, longestFadeOutOfCue(nTarget));
  }
  return nLength;
}

// Items without a player position (MIDI files, still images, live inputs)
// run on the clock from their start, less the time spent paused.
void clockPosition(tyAud& a) {
  a.nRelFilePos = static_cast<int>(gqTimeNow - a.qTimeAudStarted - a.nTotalTimeOnPause + a.nRelPassStart);
  a.nCuePos = a.nRelFilePos;
  a.qCurrFilePos = a.nCuePos;
}

// Where the player stands once it has reported the item's end: the end in
// force, in the player's time base (file time).
int endPlayerPos(const tyAud& a) { return a.nCurrEndAt; }

void videoPosition(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  switch (a.nVideoPlaybackLibrary) {
    case 4:  // TVideoGrabber: player time in 100 ns units
      if (a.nPlayingTVGIndex >= 0) {
        const int nPlayerPos = audPlayEndSyncOccurred(pAudPtr)
                                   ? endPlayerPos(a)
                                   : static_cast<int>(getTVGPlayerTimePosition(a.nPlayingTVGIndex) / 10000);
        a.nRelFilePos = nPlayerPos - a.nFilePosOffset;
      }
      break;
    case 2: {  // xVideo: milliseconds
      const int nPlayerPos = audPlayEndSyncOccurred(pAudPtr) ? endPlayerPos(a) : getXVideoChannelPositionMs(a.nPlayingVideoId);
      a.nRelFilePos = nPlayerPos - a.nFilePosOffset;
      break;
    }
    case 3:
      a.nRelFilePos = getVideoPosition(pAudPtr);
      break;
    default:
      a.nRelFilePos = a.bUseHeldVideoPos ? a.nHeldVideoPos : getVideoPosition(pAudPtr);
      break;
  }
  a.nCuePos = a.nRelFilePos;
  a.qCurrFilePos = a.nCuePos;
}

// The channel whose position is the item's: the source stream where all
// devices share it, else the first device's channel.
int positionChannel(const tyAud& a) {
  if (gbUseBASSMixer) return a.bGapless ? a.nSourceChannel : a.nChannel[a.nFirstDev];
  return a.bSplitStreams ? a.nChannel[a.nFirstDev] : a.nSourceChannel;
}

void audioFilePosition(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  bool bTaken = false;
  int nPlayerPos = 0;
  const bool bLibraryPlays = gbUseBASS && a.nFirstDev >= 0 && a.nFirstDev < JIX_MAX_DEV_PER_AUD;
  // Read once: the engine's thread may set it between two reads.
  const bool bEnded = audPlayEndSyncOccurred(pAudPtr);
  if (bEnded) {
    nPlayerPos = endPlayerPos(a);
    bTaken = true;
  } else if (bLibraryPlays) {
    // An item opened ahead of its channels has no position yet: it keeps its own.
    nPlayerPos = GetPlayingPos(positionChannel(a));
    bTaken = nPlayerPos >= 0;
    if (bTaken) a.qCurrFilePos = gqPlayingPosBytes;
  } else if (!gbUseBASS && getSMSLastStatusTime() >= a.qSMSPosTime) {
    nPlayerPos = a.nSMSPushedPos >= 0 ? a.nSMSPushedPos : getSMSTrackTimeInMS(a.sPrimaryPChan);
    a.nSMSPushedPos = -1;
    bTaken = true;
  }
  if (bTaken) a.nRelFilePos = nPlayerPos - a.nFilePosOffset;
  if (a.nRelFilePos < 0) a.nRelFilePos = 0;
  if (a.nCurrEndAt > 0 && a.nRelFilePos > relCurrEndAt(a)) a.nRelFilePos = relCurrEndAt(a);
  a.nCuePos = a.nPrevPassesTime + a.nRelFilePos - a.nRelPassStart;
  if (bEnded && bLibraryPlays)
    a.qCurrFilePos = static_cast<int64_t>(
        BASS_ChannelSeconds2Bytes(a.nSourceChannel, (a.nRelFilePos + a.nFilePosOffset) / 1000.0));
}

}  // namespace

int relCurrEndAt(const tyAud& a) { return a.nCurrEndAt - a.nFilePosOffset; }

int midiFileItemOf(int pSubPtr) {
  if (pSubPtr <= 0) return -1;
  // A message has a device type only while it names a device (-1 without).
  constexpr int kDevMidi = 5, kMsgFile = 10;
  for (const tyCtrlSend& m : aSub[pSubPtr].aCtrlSend) {
    const int k = m.nMidiFileAudPtr;
    if (m.nCSDevType == kDevMidi && m.nMSMsgType == kMsgFile && k > 0 && k <= gnLastAud && aAud[k].bExists) return k;
  }
  return -1;
}

int getSubLength(int pSubPtr, bool bIncludeContinuous) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return 0;
  const tySub& s = aSub[pSubPtr];
  if (s.bSubTypeA) {
    const int nLength = playlistLength(pSubPtr);
    if (!bIncludeContinuous && s.nFirstAudIndex >= 0 && aAud[s.nFirstAudIndex].bPlayContinuous) return 0;
    return nLength;
  }
  if (s.bSubTypeE) return (!s.bMemoContinuous && s.nMemoDisplayTime > 0) ? s.nMemoDisplayTime : 0;
  if (s.bSubTypeF) return firstItemDuration(s);
  if (s.bSubTypeK) return lightingLength(pSubPtr);
  if (s.bSubTypeL) return s.nLCMaxTime >= 0 ? s.nLCMaxTime : 0;
  if (s.bSubTypeM) return midiFileLength(pSubPtr);
  if (s.bSubTypeP) return playlistLength(pSubPtr);
  if (s.bSubTypeS) return stopFadeReleaseLength(s);
  if (s.bSubTypeU) return s.nMTCDuration > 0 ? s.nMTCDuration : 0;
  return 0;
}

void calcCuePosition(int pAudPtr) {
  if (gbClosingDown || pAudPtr < 1 || pAudPtr > gnLastAud) return;
  tyAud& a = aAud[pAudPtr];
  if (a.nAudState == kStateError) {
    a.nRelFilePos = 0;
    a.nCuePos = 0;
    a.qCurrFilePos = 0;
    return;
  }
  if (a.nAudState == kStatePaused) return;
  switch (a.nFileFormat) {
    case 2:
    case 4:
    case 5:
      clockPosition(a);
      break;
    case 3:
      videoPosition(pAudPtr);
      break;
    case 1:
      audioFilePosition(pAudPtr);
      break;
    default:
      break;
  }
}

int placeInFile(int pAudPtr) {
  if (pAudPtr < 1 || pAudPtr > gnLastAud) return 0;
  calcCuePosition(pAudPtr);
  return aAud[pAudPtr].nRelFilePos + aAud[pAudPtr].nAbsMin;
}
