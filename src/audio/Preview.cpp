// The open-file dialog's preview of an audio file. Through the audio
// library the file gets a stream of its own, added to the preview device's
// mixer or played straight on the device; through the audio server it is
// loaded into free playbacks (converted to WAV first when the server cannot
// play it) and routed to the preview device's outputs.
#include "audio/Preview.h"

#include <cctype>
#include <cmath>

#include "audio/AudChannels.h"
#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/AudFileRequester.h"
#include "platform/audio/JixAudio.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueLoad.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"

tyPreview grPreview;
int gnPreviewEndSync = 0;

namespace {

// The preview's exchanges with the audio server share its reply slots with
// the show's: the cue list is held from each command to the reading of its
// reply, as the show's own senders do (the file requester lets go of it).
constexpr int kLockSitePreview = 824;

constexpr int kHandleKindStream = 1;
constexpr int kHandleKindSync = 9;
constexpr int kServerSyncAtTime = 0;
constexpr int kPreviewOwner = 1;  // the server playbacks' owner value for the preview

void freePreviewStream(const std::string& sProcName) {
  const uint32_t h = grPreview.nPreviewStream.exchange(0);
  if (h == 0) return;
  BASS_StreamFree(h);
  logFreeHandle(static_cast<int>(h), sProcName);
}

// The preview device's mixer, built again when it failed; false (with the
// error shown when there is none at all) when there is nothing to play into.
bool findPreviewMixer(const std::string& sDev, int nDevMapDev) {
  tyPreview& p = grPreview;
  p.nPreviewMixerStreamPtr = getMixerStreamPtrForLogicalDev(sDev);
  if (p.nPreviewMixerStreamPtr < 0) {
    mapAudLogicalDevsToPhysicalDevs(gnCurrAudioDriver);
    setCueBassDevsAndMidiPortNos();
    p.nPreviewMixerStreamPtr = getMixerStreamPtrForLogicalDev(sDev);
  }
  if (p.nPreviewMixerStreamPtr < 0) {
    jixMessageRequester("JIX 11", "playPreview: \\nPreviewMixerStreamPtr=" + std::to_string(p.nPreviewMixerStreamPtr) +
                                      ", sPreviewDevice=" + sDev,
                        MB_ICONERROR);
    return false;
  }
  remakeMixer(p.nPreviewMixerStreamPtr, nDevMapDev);
  return true;
}

bool playPreviewThroughLibrary(const std::string& sFileName, const std::string& sDev, int nDevMapDev) {
  const std::string sProcName = "playPreview";
  tyPreview& p = grPreview;
  if (gbUseBASSMixer) {
    if (!findPreviewMixer(sDev, nDevMapDev)) return false;
  } else {
    p.nPreviewBassDevice = gaDev[static_cast<size_t>(nDevMapDev)].nBassDevice;
    BASS_SetDevice(static_cast<DWORD>(p.nPreviewBassDevice));
  }
  freePreviewStream(sProcName);
  const tyDev& rDev = gaDev[static_cast<size_t>(nDevMapDev)];
  DWORD nFlags = BASS_SAMPLE_FLOAT | BASS_UNICODE | BASS_ASYNCFILE;
  // Played on the device itself, the stream is placed on the preview
  // device's outputs as a cue's stream is; else it would sound on the
  // device's first outputs, whichever device those belong to.
  if (gbUseBASSMixer) nFlags |= BASS_STREAM_DECODE;
  else nFlags |= static_cast<DWORD>(rDev.nBassSpeakerFlags);
  const HSTREAM h = BASS_StreamCreateFile(FALSE, sFileName.c_str(), 0, 0, nFlags);
  logNewHandle(kHandleKindStream, static_cast<int>(h), sProcName);
  if (h == 0) return false;
  if (!gbUseBASSMixer && !placeOnOutputs(h, rDev)) {
    BASS_StreamFree(h);
    logFreeHandle(static_cast<int>(h), sProcName);
    return false;
  }
  p.nPreviewStream = h;
  p.qPreviewLength = static_cast<int64_t>(BASS_ChannelGetLength(h, BASS_POS_BYTE));
  BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, previewPlayLevel(grProd.fPreviewLevel));
  setPreviewPosAtTrackbarPos();
  gnPreviewEndSync = static_cast<int>(BASS_ChannelSetSync(h, BASS_SYNC_END, 0, endSyncPreview, nullptr));
  logNewHandle(kHandleKindSync, gnPreviewEndSync, sProcName);
  if (gbUseBASSMixer)
    addChannelToMixer(gaMixerStreams[p.nPreviewMixerStreamPtr], h, BASS_MIXER_CHAN_DOWNMIX | BASS_MIXER_CHAN_BUFFER);
  else
    BASS_ChannelPlay(h, TRUE);
  previewStarted();
  return true;
}

// The file the server plays: the file itself when the server reads its
// format (PCM WAV or AIFF, as for a cue's file: a WAV of float samples is
// converted too), else its WAV copy in the folder of converted files, found
// through the copies' index as a cue's file is: a copy named after the file
// alone would serve another file of the same name, or an older version of
// it. Empty when the copy cannot be made.
std::string serverPlayableFile(const std::string& sFileName) {
  if (getInfoAboutFile(sFileName) && grInfoAboutFile.bPCMFile) return sFileName;
  return getPlayableFile(sFileName, false);
}

// The track length in ms from the reply to "track length", 0 when the
// reply holds no number or is no track-length reply (an error, say): the
// length of the file previewed before would misplace the track bar's moves
// and the end of this one.
int trackLengthFromReply() {
  if (grSMS.sReplyKeyword != "tracklength") return 0;
  const std::string sField = getSMSResponseField(1, 2);
  const size_t nEq = sField.find('=');
  const std::string sValue = nEq == std::string::npos ? "" : trimBlanks(sField.substr(nEq + 1));
  if (sValue.empty() || !IsNumeric(sValue)) return 0;
  return static_cast<int>(std::lround(std::strtod(sValue.c_str(), nullptr) * 1000.0));
}

bool playPreviewOnServer(const std::string& sFileName, const std::string& sDev) {
  const std::string sProcName = "playPreview";
  tyPreview& p = grPreview;
  setEditLogicalDevsDerivedFields();
  freePreviewPlaybacks();
  const std::string sPlayFile = serverPlayableFile(sFileName);
  if (sPlayFile.empty()) return false;
  getInfoAboutFile(sPlayFile);
  const int nPlayback = assignFileTracksToPlaybacks(-1, sPlayFile, grInfoAboutFile.nFileChannels, kPreviewOwner);
  if (nPlayback < 0) return false;
  p.sPreviewPChan = "p" + std::to_string(nPlayback);
  p.sPreviewPChans = nPlayback < static_cast<int>(gaSMSPChan.size()) ? gaSMSPChan[nPlayback].sSetList : "";
  const std::string sPX = buildPXChanList(nPlayback, sDev, "");
  const size_t nBar = sPX.find('|');
  p.sPreviewPXChans = trimBlanks(sPX.substr(0, nBar));
  if (nBar != std::string::npos) {
    const std::string sRight = trimBlanks(sPX.substr(nBar + 1, sPX.find('|', nBar + 1) - nBar - 1));
    p.sPreviewPXChans = trimBlanks(p.sPreviewPXChans + " " + sRight);
  }
  sendSMSCommandProc("get chan " + p.sPreviewPChan + " track length", 1, sProcName, 0);
  p.nPreviewTrackLength = trackLengthFromReply();
  sendSMSCommandProc("set chan " + p.sPreviewPChans + " gain 1", 1, sProcName, 0);
  const std::string sGain = makeSMSGainString(previewPlayLevel(grProd.fPreviewLevel));
  sendSMSCommandProc("set chan " + p.sPreviewPXChans + " gain " + sGain, 1, sProcName, 0);
  setPreviewPosAtTrackbarPos();
  sendSMSCommandProc("play " + p.sPreviewPChans, 1, sProcName, 0);
  previewStarted();
  buildGetSMSCurrInfoCommandStrings();
  gnPreviewEndSync = setSMSSyncPoint(kSMSPreviewSyncItem, kServerSyncAtTime, p.nPreviewTrackLength, "endSyncPreview", -1);
  return true;
}

}  // namespace

void clearFilePreviewChannel() {
  tyPreview& p = grPreview;
  p.nPreviewStream = 0;
  p.qPreviewLength = 0;
  p.nPreviewMixerStreamPtr = -1;
  p.nPreviewBassDevice = -1;
  p.nPreviewTrackLength = 0;
  p.sPreviewPChan.clear();
  p.sPreviewPChans.clear();
  p.sPreviewPXChans.clear();
  gnPreviewEndSync = 0;
}

void playPreview(const std::string& sFileName) {
  const CueListLock lock(kLockSitePreview);
  const std::string& sDev = grProd.sPreviewDevice;
  if (getProdLogicalDevPtrForLogicalDev(sDev, JIX_DEVGRP_AUDIO_OUTPUT) < 0) return;
  const int nDevMapDev = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, sDev);
  if (nDevMapDev < 0) return;
  switch (gnCurrAudioDriver) {
    case JIX_DRV_BASS_DS:
    case JIX_DRV_BASS_ASIO:
      if (!playPreviewThroughLibrary(sFileName, sDev, nDevMapDev)) return;
      break;
    case JIX_DRV_SMS_ASIO:
      if (!playPreviewOnServer(sFileName, sDev)) return;
      break;
    default:
      return;
  }
  // The control thread follows the preview's progress and the server's polls.
  resumeAThread(JIX_THREAD_CONTROL);
  startVUDisplayIfReqd(false);
}

void stopPreview() {
  const CueListLock lock(kLockSitePreview);
  const std::string sProcName = "stopPreview";
  tyPreview& p = grPreview;
  const uint32_t h = p.nPreviewStream;
  if (gbUseBASS && h != 0) {
    if (gbUseBASSMixer) {
      BASS_Mixer_ChannelFlags(h, BASS_MIXER_CHAN_PAUSE, BASS_MIXER_CHAN_PAUSE);
      BASS_Mixer_ChannelRemove(h);
    } else {
      BASS_ChannelStop(h);
    }
    freePreviewStream(sProcName);
  }
  if (gbUseSMS && !p.sPreviewPChan.empty()) {
    removeSMSSyncPoint(kSMSPreviewSyncItem, gnPreviewEndSync);
    sendSMSCommandProc("stop " + p.sPreviewPChans, 1, sProcName, 0);
    sendSMSCommandProc("set chan " + p.sPreviewPXChans + " gain 0", 1, sProcName, 0);
    freePreviewPlaybacks();
    buildGetSMSCurrInfoCommandStrings();
  }
  previewEnded();
}
