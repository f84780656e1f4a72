// Binding the production's logical audio and video-audio devices to the
// physical devices of this computer through the current device map, the
// lookups by logical name, the devices-lost check, and the per-cue marks of
// which channels start together inside their mixers.
#include "audio/AudioDevMap.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "platform/audio/JixAudio.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "platform/gui/Gui.h"

#include <vector>

// True while one of the three binding functions below is at work; tyFlagSet raises and lowers it.
bool gbMappingDevs = false;
bool gbDevsMapped = false;
// True while a question or message of the binding is on screen. Those who set it save the earlier
// value and put it back, so that a box opened over another does not clear the flag too soon.
bool gbModalDisplayed = false;
// Further results of getBassDeviceForLogicalDev for the calling thread. Being per thread, a lookup
// on one thread cannot change what another is about to read.
thread_local constinit int gnLogicalDevSpeakerFlags = 0;
thread_local constinit int gnLogicalDevOutputChans = 0;

namespace {

// These numbers follow the order of the buttons in askDevQuestion, "TryAgain" first and
// "UsePrimary" second; change both together.
constexpr int kAnswerTryAgain = 1;
constexpr int kAnswerUsePrimary = 2;
// A stored name, compared letter by letter. Binding replaces it by the first renderer's name, and
// vidAudDevShown and vidAudDevFromShown translate it for display, so it must not be reworded or
// put into another language.
const char* const kDefaultRenderer = "Windows Default Sound Device";

// The question's lines: what is missing, then the list of the devices, each
// given as "|" + name. The language text ends with its own colon.
std::string missingDevsText(int nDevGrp, const std::string& sMissing) {
  return LangWithParams("DevMap", "DevsNotFound", decodeDevGrpL(nDevGrp)) + "|" + sMissing + "|";
}

// The operator's answer to a device question; a requester that cannot be
// shown at all counts as "Use Primary Device", so that a binding never
// loops without anybody to answer.
int askDevQuestion(const std::string& sMessage) {
  const std::string sText = getFileNamePart(gsCueFile) + "|" + sMessage;
  const std::string sButtons = Lang("DevMap", "TryAgain") + "|" + Lang("DevMap", "UsePrimary");
  const int nCursor = getMouseCursor();
  setMouseCursorNormal();
  const bool bWasModal = gbModalDisplayed;
  gbModalDisplayed = true;
  unstickSplashWindow();
  int nAnswer = OptionRequester(0, 0, sText, sButtons, 200, GUI_ICON_WARNING, 0, "");
  gbModalDisplayed = bWasModal;
  setMouseCursor(nCursor);
  if (nAnswer < 0) nAnswer = kAnswerUsePrimary;
  // Only the low 16 bits are compared with the kAnswer values.
  return nAnswer & 0xFFFF;
}

// Goes through the whole list at level 1 before trying level 2, so a level 1 match far down the
// list wins over a level 2 match near its top. Within a level the first entry wins. The result is
// an index into gaPhysicalDevs, or -1.
int matchPhysDev(const std::string& sPhysDev, int nAudioDriver) {
  for (int nLevel = 1; nLevel <= 2; nLevel++)
    for (int i = 0; i < gnPhysicalDevCount; i++)
      if (gaPhysicalDevs[i].nAudioDriver == nAudioDriver &&
          comparePhysDevDescs(gaPhysicalDevs[i].sDesc, sPhysDev, nLevel))
        return i;
  return -1;
}

// Try again looks for the devices anew (one plugged in meanwhile is found);
// while one of them is open they are only sorted again.
void reloadPhysDevsForRetry(int nAudioDriver) {
  if (reprobePhysDevs(nAudioDriver)) return;
  if (loadArrayPhysicalDevs(nAudioDriver, false) == 0 && gnCurrAudioDriver != nAudioDriver)
    loadArrayPhysicalDevs(gnCurrAudioDriver, false);
}

void copyPhysDevFields(tyDev& dev, const tyPhysicalDev& p) {
  dev.nBassDevice = p.nBassDevice;
  dev.bASIODev = p.bASIODev;
  dev.nBassASIODevice = p.nBassASIODevice;
  dev.nBassDecodeDevice = p.nBassDecodeDevice;
  dev.bCreativeCard = p.bCreativeCard;
  // A device that reports no inputs still counts as having one.
  dev.nNrOfInputChans = std::max(1, p.nInputs);
  dev.bSpeakersAssumed = false;
}

// An output put on another device for this run: the device the map names is
// remembered, so that the map is saved naming it and the next opening with it
// back plays there again.
void nameStandIn(tyDev& dev, const std::string& sStandIn) {
  // Only the first replacement is remembered. If A was replaced by B and B is now replaced by C,
  // sStoodInFor stays A. The old name must be read here, before the last line overwrites it.
  if (dev.sStoodInFor.empty() && !dev.sPhysicalDev.empty() && dev.sPhysicalDev != sStandIn)
    dev.sStoodInFor = dev.sPhysicalDev;
  if (!dev.sStoodInFor.empty()) dev.sStandIn = sStandIn;
  dev.sPhysicalDev = sStandIn;
}

// A device found under a name of its own, not the stand-in's of an earlier
// binding, stands in for nothing.
void foundAsNamed(tyDev& dev) {
  // After A was replaced by B, the next binding finds B under sPhysicalDev, which equals sStandIn,
  // so A stays remembered. If the device has meanwhile been set to C, the names differ and the
  // memory of A is dropped.
  if (dev.sPhysicalDev != dev.sStandIn) forgetStandIn(dev);
}

// A device that stands in for another: its name, numbers and channel count.
void bindToStandIn(tyDev& dev, int nPhysDevPtr) {
  const tyPhysicalDev& p = gaPhysicalDevs[nPhysDevPtr];
  nameStandIn(dev, p.sDesc);
  copyPhysDevFields(dev, p);
  dev.nNrOfOutputChans = p.nOutputs != 0 ? p.nOutputs : p.nSpeakers;
}

// Works out the channel numbers from the range text. It reads bASIODev, so a device that was
// matched must have had its fields copied first. ASIO channels count from 0: a range starting at
// output 3 with two channels gives ASIO channels 2 to 3. Other devices keep -1 for both.
void setOutputRange(tyDev& dev) {
  dev.nFirstASIOChan = dev.nLastASIOChan = -1;
  dev.sMergedPhysDev.clear();
  dev.nFirst1BasedOutputChan = getFirst1BasedChanFromRange(dev.sOutputs);
  dev.nNrOfOutputChans = getNumChansFromRange(dev.sOutputs);
  if (dev.bASIODev) {
    dev.nFirstASIOChan = dev.nFirst1BasedOutputChan - 1;
    dev.nLastASIOChan = dev.nFirstASIOChan + dev.nNrOfOutputChans - 1;
  }
}

// An entry without a logical name must not keep numbers from an earlier binding. They go to -1 and
// not 0, since 0 is a valid index and BASS's no-sound device.
void clearUnnamedDev(tyDev& dev) {
  dev.sPhysicalDev.clear();
  dev.nPhysDevPtr = dev.nBassDevice = dev.nBassASIODevice = dev.nBassDecodeDevice = -1;
  dev.nMixerStreamPtr = dev.nMergedIntoDevPtr = -1;
  dev.bASIODev = dev.bCreativeCard = false;
}

// Returns 0 when the device is open already, so repeated passes and several outputs on one device
// do not open it again. Any other result is the error code of the attempt.
int initIfNeeded(int nPhysDevPtr) {
  return gaPhysicalDevs[nPhysDevPtr].bInitialized ? 0 : initDevice(nPhysDevPtr, false);
}

// An empty result means that there is nothing to ask about. Outputs with no physical name are left
// out, as there is no name to show; bindOneAudioDev gives them the primary device without a
// message.
std::string missingAudioDevs(int nAudioDriver) {
  std::string sList;
  for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
    const tyDev& dev = gaDev[d];
    if (!isMapAudioOutput(dev) || dev.sLogicalDev.empty() || dev.bIgnoreDevThisRun) continue;
    if (dev.sPhysicalDev.empty() || matchPhysDev(dev.sPhysicalDev, nAudioDriver) >= 0) continue;
    sList += "|" + dev.sPhysicalDev + " (assigned To " + dev.sLogicalDev + ")";
  }
  return sList;
}

// The operator's choices, which last from one pass to the next. bUsePrimary is set for devices
// that were not found, bUseFirstGood for devices that were found but did not open.
struct tyBindState {
  int nPrimary = 0;  // physical device 0 until the operator chooses "Use Primary Device"
  bool bUsePrimary = false;
  bool bUseFirstGood = false;
};

// What a single walk over the devices has gathered. It is made anew for each pass, so failures
// from before a "Try again" do not show up in the next question.
struct tyBindPass {
  int nFirstGood = -1;
  int nFailures = 0;
  bool bHints = false;
  std::string sFailures;
  std::vector<int> aAwaitingStandIn;  // failed before any device of the pass opened
};

// Guards against an empty list, where the initial 0 names no device, and against a negative index.
bool primaryExists(const tyBindState& st) { return st.nPrimary >= 0 && st.nPrimary < gnPhysicalDevCount; }

// Brings one output to its device. Unnamed entries are cleared, ignored ones go to the no-sound
// device, ones not found go to the primary device, and ones found are opened. What happens when
// opening fails depends on whether the operator has already chosen to fall back.
void bindOneAudioDev(int d, int nAudioDriver, const tyBindState& st, tyBindPass& pass) {
  tyDev& dev = gaDev[d];
  if (dev.sLogicalDev.empty()) {
    clearUnnamedDev(dev);
    return;
  }
  if (dev.bIgnoreDevThisRun) {
    // Device 0 is BASS's no-sound device. The output range is still worked out, so the channel
    // numbers match the map although nothing sounds.
    dev.nBassDevice = 0;
    dev.bSpeakersAssumed = true;
    setOutputRange(dev);
    return;
  }
  const int e = matchPhysDev(dev.sPhysicalDev, nAudioDriver);
  if (e < 0) {
    // The question about missing devices has normally been settled before the passes start. This
    // message is for a device that disappears from the list during a later "Try again", when the
    // operator has not chosen the primary device.
    if (!st.bUsePrimary && !dev.sPhysicalDev.empty()) {
      const bool bWasModal = gbModalDisplayed;
      gbModalDisplayed = true;
      jixMessageRequester("JIX 11",
                          "Audio device '" + dev.sPhysicalDev + "' not found.  Using primary device for '" +
                              dev.sLogicalDev + "'",
                          MB_OK);
      gbModalDisplayed = bWasModal;
    }
    if (primaryExists(st)) {
      bindToStandIn(dev, st.nPrimary);
      if (initIfNeeded(st.nPrimary) == 0 && pass.nFirstGood < 0) pass.nFirstGood = st.nPrimary;
    }
    return;
  }
  foundAsNamed(dev);
  dev.nPhysDevPtr = e;
  copyPhysDevFields(dev, gaPhysicalDevs[e]);
  const int nResult = initIfNeeded(e);
  setOutputRange(dev);
  if (nResult == 0) {
    if (pass.nFirstGood < 0) pass.nFirstGood = e;
    return;
  }
  // Before the operator has chosen to fall back, a failure is only noted for the question.
  // Afterwards it is not counted, so the pass that follows the choice is the last one.
  if (!st.bUseFirstGood) {
    pass.nFailures++;
    pass.sFailures += "\r\n" + dev.sPhysicalDev + " (assigned to " + dev.sLogicalDev + ") ";
    pass.sFailures += gbUseBASS ? "Error: " + getBassErrorDesc(nResult) : std::string("Error reported by SoundMan-Server");
    // Code 3 has two possible causes, and failureMessage explains both when this is set.
    if (nResult == BASS_ERROR_DRIVER) pass.bHints = true;
    return;
  }
  // The primary device is used here only if it is open already. Opening it is left to
  // bindAwaitingStandIns, because an output further along the chain may still open on its own
  // device.
  if (pass.nFirstGood < 0 && primaryExists(st) && gaPhysicalDevs[st.nPrimary].bInitialized)
    pass.nFirstGood = st.nPrimary;
  if (pass.nFirstGood >= 0) bindToStandIn(dev, pass.nFirstGood);
  else pass.aAwaitingStandIn.push_back(d);
}

// A failing device met before any device had opened goes to the first device
// that opened later in the walk, else to the primary device, so that none is
// left on a device that cannot sound once the operator chose to fall back.
void bindAwaitingStandIns(const tyBindState& st, tyBindPass& pass) {
  if (pass.aAwaitingStandIn.empty()) return;
  if (pass.nFirstGood < 0 && primaryExists(st) && initIfNeeded(st.nPrimary) == 0) pass.nFirstGood = st.nPrimary;
  // With no device open at all, the waiting outputs stay bound as they were and the binding ends
  // without a further question.
  if (pass.nFirstGood < 0) return;
  for (int d : pass.aAwaitingStandIn) bindToStandIn(gaDev[d], pass.nFirstGood);
}

std::string failureMessage(const tyBindPass& pass) {
  std::string s = "The following devices could not be initialized:" + pass.sFailures + "\r\n\r\n";
  if (pass.bHints)
    s += "'Device already in use' can occur with some sound cards if a required output channel is already assigned "
         "to ASIO output. 'Cannot find a free sound driver' can occur for emulated sound devices that do not have a "
         "WDM driver.\r\n\r\n";
  return s;
}

// Raises a flag for the length of a scope, so early returns lower it as well. It ends by setting
// false, not the earlier value, so two of them on the same flag must not be nested.
struct tyFlagSet {
  explicit tyFlagSet(bool& b) : flag(b) { flag = true; }
  ~tyFlagSet() { flag = false; }
  bool& flag;
};

// The video kit's renderers, matched like the audio devices.
int videoAudioDevCount() { return std::min(gnVideoAudioDevCount, static_cast<int>(gaVideoAudioDevs.size())); }

// Searches in the same order as matchPhysDev, but the result is an index into gaVideoAudioDevs.
int matchRenderer(const std::string& sPhysDev) {
  const int n = videoAudioDevCount();
  for (int nLevel = 1; nLevel <= 2; nLevel++)
    for (int i = 0; i < n; i++)
      if (comparePhysDevDescs(gaVideoAudioDevs[static_cast<size_t>(i)].sVidAudName, sPhysDev, nLevel)) return i;
  return -1;
}

bool isVideoAudioDev(const tyDev& d) { return d.bExists && d.nDevGrp == JIX_DEVGRP_VIDEO_AUDIO; }

}  // namespace

// Both names are cleared together, since nameStandIn takes an empty sStoodInFor to mean that no
// device has been replaced.
void forgetStandIn(tyDev& dev) {
  dev.sStoodInFor.clear();
  dev.sStandIn.clear();
}

// The entry point for binding after the map or the device list has changed. Video-audio devices
// are bound whatever the audio driver is, and after the audio outputs.
void mapAudLogicalDevsToPhysicalDevs(int nAudioDriver) {
  if (nAudioDriver == JIX_DRV_BASS_DS || nAudioDriver == JIX_DRV_BASS_ASIO)
    mapAudLogicalDevsToPhysicalDevsForBASS(nAudioDriver);
  else if (nAudioDriver == JIX_DRV_SMS_ASIO)
    mapAudLogicalDevsToPhysicalDevsForSMS();
  mapVidAudLogicalDevsToPhysicalDevs();
  gbDevsMapped = true;
  // The meters were laid out for the bindings before: the next pass lays
  // them out again (a file opened for an unbound output binds it here).
  gbVUClearRequested = true;
}

// Works in two stages, each with its own question. First it asks about devices that are not in the
// list, until none is missing or the primary device is chosen. Then it opens the devices in
// passes, until one pass has no failures to ask about. Without a current map it does nothing.
void mapAudLogicalDevsToPhysicalDevsForBASS(int nAudioDriver) {
  if (!haveCurrentDevMap()) return;
  tyFlagSet mapping(gbMappingDevs);
  tyBindState st;
  for (;;) {
    const std::string sMissing = missingAudioDevs(nAudioDriver);
    if (sMissing.empty()) break;
    const int nAnswer = askDevQuestion(missingDevsText(JIX_DEVGRP_AUDIO_OUTPUT, sMissing));
    // An answer that is neither of the two buttons falls through, and the loop asks again.
    if (nAnswer == kAnswerTryAgain) {
      reloadPhysDevsForRetry(nAudioDriver);
    } else if (nAnswer == kAnswerUsePrimary) {
      st.bUsePrimary = true;
      // Looked up only now, because a "Try again" may have changed the order of the list since the
      // start.
      st.nPrimary = getPrimaryPhysDevPtr(nAudioDriver);
      break;
    }
  }
  setLogicalDevsDerivedFields();
  // Each pass walks the whole chain again, as a reloaded list can move devices to other indexes.
  // Devices already open are not opened a second time.
  for (;;) {
    tyBindPass pass;
    for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex)
      if (isMapAudioOutput(gaDev[d])) bindOneAudioDev(d, nAudioDriver, st, pass);
    bindAwaitingStandIns(st, pass);
    if (pass.nFailures == 0) break;
    if (pass.nFirstGood < 0 && primaryExists(st)) {
      initIfNeeded(st.nPrimary);
      pass.nFirstGood = st.nPrimary;
    }
    const int nAnswer = askDevQuestion(failureMessage(pass));
    if (nAnswer == kAnswerTryAgain) {
      reloadPhysDevsForRetry(nAudioDriver);
    } else if (nAnswer == kAnswerUsePrimary) {
      st.bUseFirstGood = true;
      st.nPrimary = getPrimaryPhysDevPtr(nAudioDriver);
    }
  }
  // The pass may find a device at another place in the list than the map
  // held (found after "Try again", listed in another order): the slots
  // follow, or the device editor would see changes waiting that nobody made.
  setLogicalDevsDerivedFields();
  // Mixers are made after the last pass, when the outputs have their final devices. ASIO gets them
  // even when gbUseBASSMixer is off.
  if (nAudioDriver == JIX_DRV_BASS_ASIO || gbUseBASSMixer) createMixerStreams(false);
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].bExists) setFirstAndLastDev(k);
}

// No physical device is matched or opened for this driver, and no question is asked; only the
// values derived from the map are refreshed.
void mapAudLogicalDevsToPhysicalDevsForSMS() {
  tyFlagSet mapping(gbMappingDevs);
  setLogicalDevsDerivedFields();
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].bExists) setFirstAndLastDev(k);
}

// Also works in two steps: a loop that asks about missing renderers, then a walk that binds each
// device. Nothing is opened here, so there is no second question about failures as there is for
// audio outputs.
void mapVidAudLogicalDevsToPhysicalDevs() {
  if (!haveCurrentDevMap()) return;
  tyFlagSet mapping(gbMappingDevs);
  const std::string sDefault = videoAudioDevCount() > 0 ? gaVideoAudioDevs[0].sVidAudName : std::string();
  bool bUsePrimary = false;
  for (bool bAsk = true; bAsk;) {
    bAsk = false;
    std::string sMissing;
    for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
      tyDev& dev = gaDev[d];
      if (!isVideoAudioDev(dev) || dev.sLogicalDev.empty() || dev.bIgnoreDevThisRun) continue;
      // The stored default name is turned into the first renderer's real name before matching, so
      // a map that uses the default raises no question on a computer whose default renderer has
      // another name.
      if (dev.sPhysicalDev == kDefaultRenderer) dev.sPhysicalDev = sDefault;
      if (matchRenderer(dev.sPhysicalDev) >= 0) continue;
      if (dev.sPhysicalDev == kDefaultRenderer) {
        bUsePrimary = true;
        sMissing.clear();
        break;
      }
      if (!dev.sPhysicalDev.empty()) sMissing += "|" + dev.sPhysicalDev + " (assigned To " + dev.sLogicalDev + ")";
    }
    if (sMissing.empty()) break;
    const int nAnswer = askDevQuestion(missingDevsText(JIX_DEVGRP_VIDEO_AUDIO, sMissing));
    if (nAnswer == kAnswerTryAgain) {
      loadArrayVideoAudioDevsForXVideo();
      bAsk = true;
    } else if (nAnswer == kAnswerUsePrimary) {
      bUsePrimary = true;
    } else {
      // Any other answer repeats the question.
      bAsk = true;
    }
  }
  setLogicalDevsDerivedFields();
  for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
    tyDev& dev = gaDev[d];
    if (!isVideoAudioDev(dev)) continue;
    if (dev.sLogicalDev.empty()) {
      dev.sPhysicalDev.clear();
      dev.nPhysDevPtr = -1;
      continue;
    }
    if (dev.bIgnoreDevThisRun) {
      // Unlike an ignored audio output, which is put on the no-sound device, an ignored
      // video-audio device is simply left without a renderer.
      dev.nPhysDevPtr = -1;
      continue;
    }
    if (dev.sPhysicalDev == kDefaultRenderer) dev.sPhysicalDev = sDefault;
    const int r = matchRenderer(dev.sPhysicalDev);
    if (r >= 0) {
      foundAsNamed(dev);
      dev.nPhysDevPtr = r;
      continue;
    }
    if (dev.sPhysicalDev == kDefaultRenderer) bUsePrimary = true;
    if (!bUsePrimary && !dev.sPhysicalDev.empty())
      jixMessageRequester("JIX 11",
                          "Audio device '" + dev.sPhysicalDev + "' not found.  Using primary device for '" +
                              dev.sLogicalDev + "'",
                          MB_OK);
    // The first renderer takes the place of the one not found; nameStandIn keeps the map's own
    // name.
    nameStandIn(dev, sDefault);
  }
  setLogicalDevsDerivedFields();  // as after the audio binding
}

// Copies the physical index from the map's devices to the production's logical devices, matched by
// group and name. It must run again after each change of binding, since the production holds
// copies. A logical device that the map does not contain keeps its old index.
void setLogicalDevsDerivedFields() {
  if (!haveCurrentDevMap()) return;
  for (auto& l : grProd.aAudioLogicalDevs) {
    if (trimBlanks(l.sLogicalDev).empty()) continue;
    const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, l.sLogicalDev);
    if (d >= 0) l.nPhysDevPtr = gaDev[d].nPhysDevPtr;
  }
  for (auto& l : grProd.aVidAudLogicalDevs) {
    if (trimBlanks(l.sLogicalDev).empty()) continue;
    const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_VIDEO_AUDIO, l.sLogicalDev);
    if (d >= 0) l.nPhysDevPtr = gaDev[d].nPhysDevPtr;
  }
  for (auto& l : grProd.aLiveInputLogicalDevs) {
    if (trimBlanks(l.sLogicalDev).empty()) continue;
    const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_LIVE_INPUT, l.sLogicalDev);
    if (d >= 0) l.nPhysDevPtr = gaDev[d].nPhysDevPtr;
  }
}

// Does the same for the device editor's own copies of production and map, so changes being edited
// do not touch the running show. The device type is filled in here too.
void setEditLogicalDevsDerivedFields() {
  if (grProdForDevChgs.nDevMapPtr < 0) return;
  for (auto& l : grProdForDevChgs.aAudioLogicalDevs) {
    if (trimBlanks(l.sLogicalDev).empty()) continue;
    const int d = getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, l.sLogicalDev, -1);
    if (d < 0) continue;
    l.nPhysDevPtr = gaDevForDevChgs[d].nPhysDevPtr;
    l.nDevType = JIX_DEVTYPE_AUDIO_OUT;
  }
  for (auto& l : grProdForDevChgs.aVidAudLogicalDevs) {
    if (trimBlanks(l.sLogicalDev).empty()) continue;
    const int d = getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_VIDEO_AUDIO, l.sLogicalDev, -1);
    if (d < 0) continue;
    l.nPhysDevPtr = gaDevForDevChgs[d].nPhysDevPtr;
    l.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
  }
}

void clearProdLogicalDevs() {
  for (auto& l : grProd.aAudioLogicalDevs) {
    l.sLogicalDev.clear();
    l.nDevType = -1;
    // The value -1 stands for no device; 0 would point to the first physical device.
    l.nPhysDevPtr = l.nBassDevice = l.nBassASIODevice = -1;
    l.sOrigLogicalDev.clear();
  }
  for (auto& l : grProd.aLiveInputLogicalDevs) {
    l.sLogicalDev.clear();
    l.nDevType = -1;
    l.sOrigLogicalDev.clear();
  }
  for (auto& l : grProd.aLightingLogicalDevs) {
    l.sLogicalDev.clear();
    l.nDevType = -1;
    l.sOrigLogicalDev.clear();
  }
  for (auto& l : grProd.aCtrlSendLogicalDevs) {
    l.sLogicalDev.clear();
    l.nDevType = -1;
    l.sOrigLogicalDev.clear();
  }
}

// Gives the position in the production's table. The spelling must match exactly, and an empty name
// finds the first unnamed slot, so check for a blank name first if a real device is wanted.
int devIndexForLogicalDev(int nDevType, const std::string& sName) {
  if (nDevType == JIX_DEVTYPE_AUDIO_OUT) {
    for (int n = 0; n < JIX_MAX_AUDIO_LOGICAL_DEV; n++)
      if (grProd.aAudioLogicalDevs[static_cast<size_t>(n)].sLogicalDev == sName) return n;
  } else if (nDevType == JIX_DEVTYPE_VIDEO_AUDIO) {
    for (int n = 0; n < JIX_MAX_VIDAUD_LOGICAL_DEV; n++)
      if (grProd.aVidAudLogicalDevs[static_cast<size_t>(n)].sLogicalDev == sName) return n;
  }
  return -1;
}

namespace {
// Works on any of the production's device tables, as it needs only the sLogicalDev field. The same
// exact comparison applies.
template <class A>
int findNamed(const A& a, const std::string& sName) {
  for (size_t n = 0; n < a.size(); n++)
    if (a[n].sLogicalDev == sName) return static_cast<int>(n);
  return -1;
}
}  // namespace

// Groups without a case give -1, video audio among them; devIndexForLogicalDev covers that one.
int getProdLogicalDevPtrForLogicalDev(const std::string& sName, int nDevGrp) {
  switch (nDevGrp) {
    case JIX_DEVGRP_AUDIO_OUTPUT: return findNamed(grProd.aAudioLogicalDevs, sName);
    case JIX_DEVGRP_LIVE_INPUT: return findNamed(grProd.aLiveInputLogicalDevs, sName);
    case JIX_DEVGRP_LIGHTING: return findNamed(grProd.aLightingLogicalDevs, sName);
    case JIX_DEVGRP_CTRL_SEND: return findNamed(grProd.aCtrlSendLogicalDevs, sName);
    default: return -1;
  }
}

namespace {
// Searches the current map, not the production's table, so the result is an index into gaDev and
// must not be mixed up with the positions findNamed gives.
int mapAudioOutputNamed(const std::string& sName) {
  if (!haveCurrentDevMap()) return -1;
  for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
    const tyDev& dev = gaDev[d];
    if (dev.bExists && dev.nDevType == JIX_DEVTYPE_AUDIO_OUT && dev.sLogicalDev == sName) return d;
  }
  return -1;
}
}  // namespace

// Read the two thread variables on the same thread before the next lookup there. A name not found
// resets both to 0, so nothing is left from an earlier device. A result of -1 means not found,
// while 0 is the no-sound device.
int getBassDeviceForLogicalDev(const std::string& sName) {
  const int d = mapAudioOutputNamed(sName);
  gnLogicalDevSpeakerFlags = d >= 0 ? gaDev[d].nBassSpeakerFlags : 0;
  gnLogicalDevOutputChans = d >= 0 ? gaDev[d].nNrOfOutputChans : 0;
  return d >= 0 ? gaDev[d].nBassDevice : -1;
}

bool placeOnOutputs(uint32_t nHandle, const tyDev& dev) {
  const int nFirst0 = dev.nFirst1BasedOutputChan - 1, nChans = dev.nNrOfOutputChans;
  // ASIO outputs are placed by their channels; the no-sound device plays nowhere.
  if (nHandle == 0 || dev.bASIODev || dev.nBassDevice <= 0) return true;
  // Outputs 3-4 give nFirst0 = 2, an even start for a pair, so the flags are enough. Outputs 2-3
  // give nFirst0 = 1, and outputs 29-32 give nFirst0 = 28 with four channels; both go on to the
  // call below. A single output or a range starting at output 1 is left to the flags.
  if (nFirst0 <= 0 || nChans < 2 || (nChans == 2 && nFirst0 % 2 == 0)) return true;  // the flags place it
  return JIX_Audio_ChannelSetSpeakerBase(nHandle, nFirst0);
}

int getMixerStreamPtrForLogicalDev(const std::string& sName) {
  const int d = mapAudioOutputNamed(sName);
  return d >= 0 ? gaDev[d].nMixerStreamPtr : -1;
}

// Warns once for each loss: bDevLost remembers what has been reported. If A is already lost and B
// goes too, one box lists both, and the next check stays silent. A device that comes back is
// unmarked, so losing it again brings a new warning.
void checkDevicesStillAvailable() {
  if (!gbUseBASS || !haveCurrentDevMap()) return;
  std::string sList;
  bool bShow = false;
  for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
    tyDev& dev = gaDev[d];
    if (!isMapAudioOutput(dev) || dev.bASIODev || dev.nBassDevice < 0) continue;
    BASS_DEVICEINFO info{};
    // A query that fails counts as a loss, just like a device that is present but disabled.
    if (BASS_GetDeviceInfo(static_cast<DWORD>(dev.nBassDevice), &info) && (info.flags & BASS_DEVICE_ENABLED)) {
      dev.bDevLost = false;
      continue;
    }
    sList += "\r\n" + dev.sLogicalDev + " (" + dev.sPhysicalDev + ")";
    if (!dev.bDevLost) {
      dev.bDevLost = true;
      bShow = true;
    }
  }
  if (!bShow) return;
  const std::string sText = "WARNING! Device(s) lost!\r\n\r\nThe following device(s) are not available:" + sList +
                            "\r\n\r\nYou may need to close and restart JIX after the device(s) have been reconnected.";
  // The text is captured by copy because the box may be shown after this function has returned.
  const auto show = [sText] {
    unstickSplashWindow();
    jixMessageRequester("JIX Device Check", sText, MB_ICONWARNING);
  };
  // The control thread checks: the show must run on (fades, follow-ons,
  // timers) while the box waits for its OK, so the main thread shows it.
  if (guiStarted() && !guiIsMainThread()) guiRunLater(0, show);
  else show();
}

// Builds a bit set of the audio devices a cue plays on, from the first audio of each "F" sub-cue.
// A cue index out of range gives 0, the same as a cue without devices.
uint32_t buildAudDevMaskForCue(int nCuePtr) {
  if (nCuePtr < 0 || nCuePtr > gnLastCue) return 0;
  uint32_t nMask = 0;
  for (int s = aCue[nCuePtr].nFirstSubIndex; s >= 0; s = aSub[s].nNextSubIndex) {
    const tySub& sub = aSub[s];
    if (sub.sSubType != "F" || sub.nFirstAudIndex < 0) continue;
    const tyAud& a = aAud[sub.nFirstAudIndex];
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
      const std::string& sDev = a.sLogicalDev[static_cast<size_t>(d)];
      if (sDev.empty()) continue;
      const int j = findNamed(grProd.aAudioLogicalDevs, sDev);
      // The bit is the device's position in the production's table, wrapped at 32: position 33
      // shares bit 1 with position 1. Two cues with a common bit may therefore still use different
      // devices once the table goes beyond 32.
      if (j >= 0) nMask |= 1u << (j % 32);
    }
  }
  return nMask;
}

// A negative index refreshes the cues from 1 to gnLastCue, otherwise just the one given; an index
// past the last cue changes nothing. Run it again after changes to start modes, links or the
// driver, as the marks are worked out from them.
void setLockMixerStreamInds(int nCuePtr) {
  const int nFirst = nCuePtr < 0 ? 1 : nCuePtr;
  const int nLast = nCuePtr < 0 ? gnLastCue : std::min(nCuePtr, gnLastCue);
  for (int c = nFirst; c <= nLast; c++) {
    tyCue& cue = aCue[c];
    cue.bLockMixerStreams = false;
    for (int s = cue.nFirstSubIndex; s >= 0; s = aSub[s].nNextSubIndex) {
      tySub& sub = aSub[s];
      sub.bSubUsesMixer = gbUseBASSMixer && (sub.sSubType == "F" || sub.sSubType == "P");
      if (!sub.bSubUsesMixer) continue;
      // One sub-cue that starts without a delay is enough to mark the whole cue. In modes 1 and 2
      // a start time of 0 or less counts as no delay, while 500 does not mark it; other non-zero
      // modes do not mark it either.
      if (sub.nRelStartMode == 0 || ((sub.nRelStartMode == 1 || sub.nRelStartMode == 2) && sub.nRelStartTime <= 0))
        cue.bLockMixerStreams = true;
    }
    if (gbUseBASSMixer && (cue.nLinkedToCuePtr >= 0 || cue.nLinkedCueCount > 0)) cue.bLockMixerStreams = true;
    // This comes last on purpose: under ASIO it overrides the marks set by the sub-cues and by
    // links.
    if (cue.bSubTypeA && gnCurrAudioDriver == JIX_DRV_BASS_ASIO) cue.bLockMixerStreams = false;
  }
}

std::string vidAudDevShown(const std::string& sPhysDev) {
  return sPhysDev == kDefaultRenderer ? Lang("WEP", "DfltAudioOutput") : sPhysDev;
}

// Recognises the default only by its text in the language now in use, so a shown name must be
// turned back before the language changes. Any other text is returned as it is.
std::string vidAudDevFromShown(const std::string& sShown) {
  return sShown == Lang("WEP", "DfltAudioOutput") ? std::string(kDefaultRenderer) : sShown;
}
