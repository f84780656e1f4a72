// Output gains of the map's audio outputs scaled by the master fader, the
// live inputs' gains on the audio server, and the master fader's step, mute
// and reset.
#include "prodfile/ChangeState.h"
#include "devmap/DevMapHandler.h"
#include "audio/AudioDevMap.h"
#include "audio/DeviceState.h"
#include "audio/VUMeters.h"
#include "audio/VUDisplay.h"
#include "platform/audio/JixAudio.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"

#include <algorithm>
#include <cmath>

tyMasterFader grMasterFader;
bool gbMasterFaderMuted = false;
int gnMasterFaderPreMuteValue = 0;
bool gbCtrlHoldsMasterFader = false;

namespace {

constexpr int kSliderMax = 10000;

// The live records, or the production-properties editor's copies.
const tyProd& prodFor(bool bForDevChgs) { return bForDevChgs ? grProdForDevChgs : grProd; }

int mapDevFor(bool bForDevChgs, int nDevGrp, const std::string& sName) {
  return bForDevChgs ? getDevMapDevPtrForDevChgsLogicalDev(nDevGrp, sName, -1)
                     : getDevMapDevPtrForLogicalDev(nDevGrp, sName);
}

tyDev& devFor(bool bForDevChgs, int d) { return bForDevChgs ? gaDevForDevChgs[d] : gaDev[d]; }

float outputGain(const tyDev& dev, bool bMute) {
  if (dev.nFaderState != 0 || dev.bFaderSoloMute || bMute) return 0.0f;
  if (dev.bFaderOrigSaved) return dev.fFaderOrigGain * grMasterFader.fFadersMasterLevel;
  return dev.fDevOutputGain * grMasterFader.fMasterFaderLevel;
}

void applyLibraryGain(const tyDev& dev, float fGain) {
  if (dev.bASIODev) {
    if (!gbASIOStarted) return;
    BASS_ASIO_SetDevice(static_cast<DWORD>(dev.nBassASIODevice));
    for (int c = dev.nFirstASIOChan; c <= dev.nLastASIOChan && c >= 0; c++) BASS_ASIO_ChannelSetVolume(FALSE, c, fGain);
    return;
  }
  if (!gbUseBASSMixer || dev.nMixerStreamPtr < 0 || dev.nMixerStreamPtr > JIX_MAX_MIXER_STREAM) return;
  const uint32_t h = gaMixerStreams[dev.nMixerStreamPtr].nMixerHandle;
  if (h) BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, fGain);
}

std::string serverGainPart(const char* sDir, const std::string& sChans, const std::string& sDB) {
  return std::string(" chan ") + sDir + sChans + (sDB == "-INF" ? " gain 0" : " gaindb " + sDB);
}

void sendServerGains(const std::string& sList, const char* sProcName) {
  if (!gbUseSMS || sList.empty()) return;
  sendSMSCommandProc("set " + trimBlanks(sList), 1, sProcName, 0);
}

}  // namespace

void setOutputGain(int nDevNo, bool bForDevChgs, bool bMute) {
  const tyProd& prod = prodFor(bForDevChgs);
  if (bForDevChgs && prod.nDevMapPtr < 0) return;
  if (!bForDevChgs && !haveCurrentDevMap()) return;
  const int nFirst = nDevNo < 0 ? 0 : nDevNo;
  const int nLast = nDevNo < 0 ? JIX_MAX_AUDIO_LOGICAL_DEV - 1 : std::min(nDevNo, JIX_MAX_AUDIO_LOGICAL_DEV - 1);
  std::string sList;
  for (int n = nFirst; n <= nLast; n++) {
    const std::string& sName = prod.aAudioLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    if (trimBlanks(sName).empty()) continue;
    const int d = mapDevFor(bForDevChgs, JIX_DEVGRP_AUDIO_OUTPUT, sName);
    if (d < 0) continue;
    const tyDev& dev = devFor(bForDevChgs, d);
    if (!dev.bExists) continue;
    const float fGain = outputGain(dev, bMute && !bForDevChgs);
    if (gbUseBASS) {
      applyLibraryGain(dev, fGain);
    } else if (smsConnectionIsOpen() && !trimBlanks(dev.sSMSOutputChans).empty()) {
      sList += serverGainPart("o", dev.sSMSOutputChans, levelToDBString(fGain, false, true));
    }
  }
  sendServerGains(sList, "setOutputGain");
}

void setAllOutputGains(bool bForDevChgs) { setOutputGain(-1, bForDevChgs, false); }

float liveOutputGain(const tyDev& dev) { return outputGain(dev, false); }

void setInputGain(int nInputNo, bool bForDevChgs) {
  if (!gbUseSMS || !smsConnectionIsOpen()) return;
  const tyProd& prod = prodFor(bForDevChgs);
  const int nFirst = nInputNo < 0 ? 0 : nInputNo;
  const int nLast =
      nInputNo < 0 ? JIX_MAX_LIVE_INPUT_LOGICAL_DEV - 1 : std::min(nInputNo, JIX_MAX_LIVE_INPUT_LOGICAL_DEV - 1);
  std::string sList;
  for (int n = nFirst; n <= nLast; n++) {
    const std::string& sName = prod.aLiveInputLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    if (trimBlanks(sName).empty()) continue;
    const int d = mapDevFor(bForDevChgs, JIX_DEVGRP_LIVE_INPUT, sName);
    if (d < 0) continue;
    const tyDev& dev = devFor(bForDevChgs, d);
    if (trimBlanks(dev.sSMSInputChans).empty()) continue;
    const std::string sDB = dev.nFaderInState != 0 || dev.bFaderInSoloMute ? std::string("-INF")
                            : dev.bFaderInOrigSaved                       ? dev.sFaderInOrigDBLevel
                                                                          : dev.sInputDBLevel;
    sList += serverGainPart("i", dev.sSMSInputChans, sDB);
  }
  sendServerGains(sList, "setInputGain");
}

void setAllInputGains(bool bForDevChgs) {
  if (gbUseSMS) setInputGain(-1, bForDevChgs);
}

void setMasterFader(float fLevel, bool bNoSettingsChange) {
  if (fLevel > 0.0f) gbMasterFaderMuted = false;
  if (grMasterFader.bFadersMasterActive) grMasterFader.fFadersMasterLevel = fLevel;
  else grMasterFader.fMasterFaderLevel = fLevel;
  grMasterFader.fLastMasterFaderLevel = fLevel;
  if (grMasterFader.bFadersMasterActive && onMainThread()) WCN_followMasterLevel(fLevel);
  if (gbUseBASS && !gbUseBASSMixer) {
    const long v = std::lround(static_cast<double>(fLevel) * 10000.0);
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, static_cast<DWORD>(std::clamp<long>(v, 0, 10000)));
    setVolumeFactor();
  } else if (gbUseBASS) {
    // The mixers' output gains carry the master: the library's own stream
    // volume, left by a master set while no mixers were in use, would lower
    // every stream a second time.
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 10000);
    setAllOutputGains(false);
    setVolumeFactor();
  } else {
    setAllOutputGains(false);
  }
  const int nLib = grVideoDriver.nVideoPlaybackLibrary;
  if (nLib == JIX_VPL_XVIDEO || nLib == JIX_VPL_DSHOW || nLib == JIX_VPL_TVG) reapplyVideoLevelsForMaster();
  if (!bNoSettingsChange && mainWindowLoaded() && !gbFadersWindowOpen) setSaveSettings();
  flagRemoteAppChange(0x8);
}

// The main window's master level, applied. The faders window's master, once
// it holds the master, stays at the operator's level there.
void setMainMasterFaderLevel(float fLevel) {
  grMasterFader.fMasterFaderLevel = fLevel;
  setMasterFader(grMasterFader.bFadersMasterActive ? grMasterFader.fFadersMasterLevel : fLevel, false);
}

// A level the main window's fader itself takes (a key step, its mute or
// reset, a MIDI fader): as a drag does, it sets the main level too, so that the
// outputs the faders window never held follow it after that window has had the
// master.
void setMasterFaderFromMain(float fLevel) {
  grMasterFader.fMasterFaderLevel = fLevel;
  setMasterFader(fLevel, false);
}

void adjustMasterFader(int nSteps) {
  // Fewer than one increment would divide by zero: one step is then the
  // whole travel.
  const int nIncrements = std::max(1, masterFaderIncrements());
  const int nValue = std::clamp(masterFaderSliderValue() + nSteps * (kSliderMax / nIncrements), 0, kSliderMax);
  setMasterFaderSliderValue(nValue, false);
  setMasterFaderFromMain(sliderValueToLevel(nValue, 1.0f));
}

void muteMasterFader() {
  if (gbMasterFaderMuted) {
    setMasterFaderSliderValue(gnMasterFaderPreMuteValue, false);
    gbMasterFaderMuted = false;
  } else {
    gnMasterFaderPreMuteValue = masterFaderSliderValue();
    setMasterFaderSliderValue(0, false);
    gbMasterFaderMuted = true;
  }
  setMasterFaderFromMain(sliderValueToLevel(masterFaderSliderValue(), 1.0f));
}

void resetMasterFader() {
  const int nBase = masterFaderSliderBaseValue();
  setMasterFaderSliderValue(nBase, false);
  setMasterFaderFromMain(sliderValueToLevel(nBase, 1.0f));
}

// The level is worked out for the production properties; video sound takes
// the master level through the video players instead.
void setVidAudOutputGain(int nDevNo, bool bForDevChgs) {
  const tyProd& prod = prodFor(bForDevChgs);
  const int nFirst = nDevNo < 0 ? 0 : nDevNo;
  const int nLast = nDevNo < 0 ? JIX_MAX_VIDAUD_LOGICAL_DEV - 1 : std::min(nDevNo, JIX_MAX_VIDAUD_LOGICAL_DEV - 1);
  for (int n = nFirst; n <= nLast; n++) {
    const std::string& sName = prod.aVidAudLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    if (trimBlanks(sName).empty()) continue;
    const int d = mapDevFor(bForDevChgs, JIX_DEVGRP_VIDEO_AUDIO, sName);
    if (d < 0) continue;
    [[maybe_unused]] const float fGain = devFor(bForDevChgs, d).fDevOutputGain * grMasterFader.fMasterFaderLevel;
  }
}
