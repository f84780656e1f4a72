// The grouped-start queue: the last, quick actions of a start are collected in
// a ring and carried out back to back, so that everything one Go starts begins
// in the same pass. Used under the cue-list mutex only.
#include "playback/Threads.h"

#include "audio/BassChanInfo.h"
#include "common/Decoders.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/NetworkSend.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/Records.h"
#include "platform/audio/JixAudio.h"
#include "platform/midi/SmfMci.h"
#include "playback/MidiFile.h"
#include "playback/RunEnables.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "video/Blender.h"
#include "video/DshowMedia.h"
#include "video/Memos.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/VideoState.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

std::array<tyCasRequest, JIX_CAS_RING_SIZE> gaCasRequest;
tyCasRequest grCasRequest;
int nCasWritePtr = 0;
int nCasReadPtr = 0;
std::atomic<int> nCasCount{0};
bool bCasProcessing = false;
std::array<int, JIX_CAS_GROUP_SLOTS> gaCasGroup = jixFilled<int, JIX_CAS_GROUP_SLOTS>(-1);
int nCasLastGroupId = JIX_CAS_FIRST_GROUP_ID - 1;

namespace {

int nextCasSlot(int nSlot) { return nSlot + 1 < JIX_CAS_RING_SIZE ? nSlot + 1 : 0; }

// A slot that was never used (type 0) or whose request was carried out.
bool casSlotFree(const tyCasRequest& r) { return r.bCasDone || r.nCasAction == 0; }

// Sends the due MIDI-file commands before any channel starts: the sequencer is
// slow to answer, and the channels should not wait behind it.
void casSendDueMciStrings() {
  int nSlot = nCasReadPtr;
  for (int nSeen = 0, nPending = nCasCount.load(); nSeen < nPending && nSeen < JIX_CAS_RING_SIZE;) {
    const tyCasRequest& r = gaCasRequest[nSlot];
    if (!casSlotFree(r)) {
      ++nSeen;
      if (!r.bCasHeld && r.nCasAction == JIX_CAS_MCI_STRING) {
        const int nError = mciSendStringW(r.sCasMciString);
        if (nError != 0) countedMidiPlayFailed(r.nCasAudPtr, nError, r.sCasMciString, "casProcess");
      }
    }
    nSlot = nextCasSlot(nSlot);
  }
}

// Carries out one due request by its type; returns true when it started a video.
bool casCarryOut(const tyCasRequest& r) {
  switch (r.nCasAction) {
    case JIX_CAS_MIXER_UNPAUSE:
      BASS_Mixer_ChannelFlags(r.nCasChannel, 0, BASS_MIXER_CHAN_PAUSE);
      break;
    case JIX_CAS_MIXER_PAUSE:
      BASS_Mixer_ChannelFlags(r.nCasChannel, BASS_MIXER_CHAN_PAUSE, BASS_MIXER_CHAN_PAUSE);
      break;
    case JIX_CAS_FADE_OUT:
      BASS_ChannelSlideAttribute(r.nCasChannel, BASS_ATTRIB_VOL, 0.0f,
                                 static_cast<DWORD>(r.nCasFadeTime > 0 ? r.nCasFadeTime : 0));
      break;
    case JIX_CAS_PLAY_VIDEO:
      playVideo(r.nCasAudPtr, r.nCasVidPicTarget, 0, -1, 0);
      return true;
    case JIX_CAS_PLAY_AUD:
      BASS_ChannelPlay(r.nCasChannel, FALSE);
      logKeyEvent("casProcess", "BASS_ChannelPlay(" + decodeHandle(r.nCasChannel) + ", #BASSFALSE) [" +
                                    r.sCasCaller + "]");
      break;
    default:  // JIX_CAS_MCI_STRING went out before the loop
      break;
  }
  return false;
}

// A started video changes what the grid shows; the grid belongs to the main
// thread, and a Go on another thread asks for it.
void refreshGridForVideo() {
  if (gnThreadNo == JIX_THREAD_MAIN)
    WMN_refreshGrdCues();
  else
    setMainThreadRequest(JIX_MTR_REFRESH_GRID);
}

}  // namespace

void casInit() {
  for (tyCasRequest& r : gaCasRequest) r = tyCasRequest{};
  grCasRequest = tyCasRequest{};
  nCasWritePtr = 0;
  nCasReadPtr = 0;
  nCasCount.store(0);
  bCasProcessing = false;
  gaCasGroup.fill(-1);
  nCasLastGroupId = JIX_CAS_FIRST_GROUP_ID - 1;
}

int casNewGroup() {
  for (int& nGroup : gaCasGroup) {
    if (nGroup != -1) continue;
    nGroup = ++nCasLastGroupId;
    return nGroup;
  }
  return -1;
}

int casAddRequest() {
  // A full ring is refused rather than overwritten: the request in that slot
  // is still pending, and losing it would leave a channel paused for good.
  if (nCasCount.load() >= JIX_CAS_RING_SIZE || !casSlotFree(gaCasRequest[nCasWritePtr])) return 0;
  // A request of no known type could never be carried out and would hold
  // the count up for good.
  if (grCasRequest.nCasAction < JIX_CAS_MIXER_UNPAUSE || grCasRequest.nCasAction > JIX_CAS_PLAY_AUD) return 0;
  tyCasRequest& r = gaCasRequest[nCasWritePtr];
  r = grCasRequest;
  r.bCasDone = false;
  r.bCasHeld = (r.nCasGroupId != -1);
  nCasCount.fetch_add(1);
  nCasWritePtr = nextCasSlot(nCasWritePtr);
  return 1;
}

void casReadyGroup(int nGroupId) {
  if (nGroupId == -1) return;
  for (tyCasRequest& r : gaCasRequest)
    if (!casSlotFree(r) && r.nCasGroupId == nGroupId) r.bCasHeld = false;
  for (int& nGroup : gaCasGroup)
    if (nGroup == nGroupId) nGroup = -1;
}

void casProcess() {
  if (nCasCount.load() == 0 || bCasProcessing) return;
  bCasProcessing = true;
  casSendDueMciStrings();
  gqTimeNow = sysMilliseconds();

  int nHeld = 0;
  int nFirstHeldSlot = -1;
  bool bVideoStarted = false;
  // The pending requests lie between the read and the write pointer, so the
  // walk ends before it reaches a slot never written; one turn of the ring at
  // most.
  for (int nStep = 0; nCasCount.load() - nHeld > 0 && nStep < JIX_CAS_RING_SIZE; ++nStep) {
    tyCasRequest& r = gaCasRequest[nCasReadPtr];
    if (!casSlotFree(r)) {
      if (r.bCasHeld) {
        ++nHeld;
        if (nFirstHeldSlot < 0) nFirstHeldSlot = nCasReadPtr;
      } else {
        if (casCarryOut(r)) bVideoStarted = true;
        r.bCasDone = true;
        nCasCount.fetch_sub(1);
      }
    }
    nCasReadPtr = nextCasSlot(nCasReadPtr);
  }
  if (nFirstHeldSlot >= 0) nCasReadPtr = nFirstHeldSlot;

  if (bVideoStarted) refreshGridForVideo();
  bCasProcessing = false;
}

void casCarryOutAtOnce(const tyCasRequest& r) {
  if (r.nCasAction == JIX_CAS_MCI_STRING) {
    const int nError = mciSendStringW(r.sCasMciString);
    if (nError != 0) countedMidiPlayFailed(r.nCasAudPtr, nError, r.sCasMciString, "casCarryOutAtOnce");
    return;
  }
  if (casCarryOut(r)) refreshGridForVideo();
}
