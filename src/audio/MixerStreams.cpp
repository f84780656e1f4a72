// Opening the physical audio devices and building one mixer stream behind
// each audio output of the current device map; the ASIO outputs that pull
// their mixers; an item's device-slot range; closing everything again.
#include "prodfile/ChangeState.h"
#include "common/Decoders.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/SliderControl.h"
#include "devmap/DevMapHandler.h"
#include "audio/AudioDevMap.h"
#include "audio/BassChanInfo.h"
#include "audio/AudLoops.h"
#include "audio/DeviceState.h"
#include "audio/Gapless.h"
#include "audio/VUMeters.h"
#include "audio/VUDisplay.h"
#include "platform/audio/JixAudio.h"
#include "control/ControlDevices.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "model/RecordEdits.h"
#include "playback/GoControl.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/mmedia2.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <vector>

JixChunkedArray<tyMixerStream, 6, 16> gaMixerStreams{"gaMixerStreams"};
int gnMixerStreamCount = 0;
bool gbASIOInitialised = false;
bool gbASIOStarted = false;
bool gbClosingDevices = false;
std::atomic<int64_t> gnASIOLastCallbackTime{0};
std::atomic<bool> gbInASIOCallback{false};
std::atomic<int> gnASIOCallbackMixer{-1};

namespace {

constexpr int kHandleKindMixer = 3;

int64_t msCounter() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int preferredRate() { return grDriverSettings.nSampleRate > 0 ? grDriverSettings.nSampleRate : 44100; }

// Error 14 (already initialised) counts as success wherever a device opens.
int initErrorNow() {
  const int n = BASS_ErrorGetCode();
  return n == BASS_ERROR_ALREADY ? 0 : n;
}

void showInitFailure(const tyPhysicalDev& d, int nError) {
  std::string s = d.sDesc + " cannot be used as it could not be initialized. ";
  if (nError == BASS_ERROR_DRIVER)
    s += "This may because a free sound driver cannot be found (which can occur for emulated sound devices like "
         "'Modem #0 Line Playback'), or the device is already in use (which can occur with some sound cards if a "
         "required output channel is already assigned to ASIO output).";
  else
    s += getBassErrorDesc(nError);
  unstickSplashWindow();
  const bool bWasModal = gbModalDisplayed;
  gbModalDisplayed = true;
  jixMessageRequester("Initialize Device", s, MB_ICONERROR);
  gbModalDisplayed = bWasModal;
}

void readOutputRate(tyPhysicalDev& d) {
  BASS_INFO info{};
  d.nSampleRate = BASS_GetInfo(&info) ? static_cast<int>(info.freq) : 0;
}

// The master fader, the input gains and the live inputs' equalisation, set
// again once an output that carries them is open.
void reapplyMasterAndInputGains() {
  setMasterFader(grMasterFader.fLastMasterFaderLevel, false);
  setAllInputGains(false);
  setAllLiveEQ();
}

int initDSDevice(tyPhysicalDev& d, bool bShowMessage) {
  const int nRate = d.nSampleRate > 0 ? d.nSampleRate : preferredRate();
  DWORD nFlags = static_cast<DWORD>(d.nInitFlags);
  if (d.bCreativeCard) nFlags |= BASS_DEVICE_CPSPEAKERS;
  BASS_Init(d.nBassDevice, static_cast<DWORD>(nRate), nFlags, nullptr, nullptr);
  d.nInitError = initErrorNow();
  if (d.nInitError == 0) {
    d.bInitialized = true;
    readOutputRate(d);
    // The device runs at a rate of its own: open it at that rate.
    if (d.nSampleRate > 0 && d.nSampleRate != nRate) {
      const int nOwnRate = d.nSampleRate;
      BASS_Free();
      d.bInitialized = false;
      BASS_Init(d.nBassDevice, static_cast<DWORD>(nOwnRate), nFlags, nullptr, nullptr);
      d.nInitError = initErrorNow();
      if (d.nInitError == 0) {
        d.bInitialized = true;
        readOutputRate(d);
      }
    }
  }
  if (d.nInitError == 0) return 0;
  if (bShowMessage) showInitFailure(d, d.nInitError);
  return d.nInitError;
}

int initASIODevice(tyPhysicalDev& d, bool bShowMessage) {
  // The mixers of an ASIO output decode on the no-sound device.
  d.nBassDevice = initBassNoSoundDev() == 0 ? 0 : -1;
  if (!BASS_ASIO_Init(d.nBassASIODevice, BASS_ASIO_THREAD) && BASS_ASIO_ErrorGetCode() != BASS_ERROR_ALREADY) {
    const int nError = BASS_ASIO_ErrorGetCode();
    d.nInitError = nError;
    if (bShowMessage) {
      const bool bWasModal = gbModalDisplayed;
      gbModalDisplayed = true;
      reportLastBassASIOError("initDevice",
                              "Can't initialize ASIO device " + std::to_string(d.nBassASIODevice) + ", " + d.sDesc);
      gbModalDisplayed = bWasModal;
    }
    return nError;
  }
  d.nInitError = 0;
  gbASIOInitialised = true;
  d.bInitialized = true;
  const double dRate = BASS_ASIO_GetRate();
  d.nSampleRate = dRate == -1.0 ? preferredRate() : static_cast<int>(std::lround(dRate));
  if (d.nAudioDriver == gnCurrAudioDriver) reapplyMasterAndInputGains();
  return 0;
}

// An interface of the audio server: the server plays the sound, so nothing
// opens on this computer but the no-sound device its information streams
// use (a local ASIO output is not touched, nor needed).
int initServerDevice(tyPhysicalDev& d) {
  d.nBassDevice = initBassNoSoundDev() == 0 ? 0 : -1;
  d.nInitError = 0;
  d.bInitialized = true;
  if (d.nAudioDriver == gnCurrAudioDriver) reapplyMasterAndInputGains();
  return 0;
}

void logMixerCreate(uint32_t h, int nRate, int nChans, int nFlags) {
  logNewHandle(kHandleKindMixer, static_cast<int>(h), "createOneMixerStream");
  if (h)
    logKeyEvent("createOneMixerStream", "BASS_Mixer_StreamCreate(" + std::to_string(nRate) + ", " +
                                            std::to_string(nChans) + ", " +
                                            decodeStreamCreateFlags(static_cast<uint32_t>(nFlags), true, false) +
                                            ") returned " + handleLogName(static_cast<int>(h)));
}

uint32_t createMixer(int nRate, int nChans, int nFlags) {
  const uint32_t h = BASS_Mixer_StreamCreate(static_cast<DWORD>(nRate), static_cast<DWORD>(nChans),
                                             static_cast<DWORD>(nFlags));
  logMixerCreate(h, nRate, nChans, nFlags);
  return h;
}

constexpr int kSpeakerMask = 0x3F000000;

// A played mixer with the fall-backs for a device that refuses the float
// format or the speaker assignment.
uint32_t createPlayedMixer(tyMixerStream& m) {
  uint32_t h = createMixer(m.nMixerRate, m.nMixerChans, m.nMixerFlags);
  if (!h && (BASS_ErrorGetCode() == BASS_ERROR_FORMAT || BASS_ErrorGetCode() == BASS_ERROR_UNKNOWN) &&
      (m.nMixerFlags & static_cast<int>(BASS_SAMPLE_FLOAT))) {
    m.nMixerFlags &= ~static_cast<int>(BASS_SAMPLE_FLOAT);
    h = createMixer(m.nMixerRate, m.nMixerChans, m.nMixerFlags);
  }
  if (h || BASS_ErrorGetCode() != BASS_ERROR_SPEAKER) return h;
  int nSpeakers = m.nMixerFlags & kSpeakerMask;
  const int nOther = m.nMixerFlags & ~kSpeakerMask;
  if (m.nMixerChans == 1) {
    // A mono output as one side of a stereo mixer on its pair.
    if (nSpeakers & static_cast<int>(BASS_SPEAKER_LEFT)) {
      nSpeakers &= ~static_cast<int>(BASS_SPEAKER_LEFT);
      m.bMatrixMono = true;
      m.fMatrixLeft = 1.0f;
      m.fMatrixRight = 0.0f;
      m.nMatrixChans = 2;
    } else if (nSpeakers & static_cast<int>(BASS_SPEAKER_RIGHT)) {
      nSpeakers &= ~static_cast<int>(BASS_SPEAKER_RIGHT);
      m.bMatrixMono = true;
      m.fMatrixLeft = 0.0f;
      m.fMatrixRight = 1.0f;
      m.nMatrixChans = 2;
    }
    const int nChans = m.bMatrixMono ? m.nMatrixChans : m.nMixerChans;
    m.nMixerFlags = nOther | nSpeakers;
    h = createMixer(m.nMixerRate, nChans, m.nMixerFlags);
    if (!h && BASS_ErrorGetCode() == BASS_ERROR_SPEAKER) {
      m.nSpeakerFlags = 0;
      m.nMixerFlags = nOther;
      h = createMixer(m.nMixerRate, nChans, m.nMixerFlags);
    }
    return h;
  }
  m.nMixerFlags = nOther;
  return createMixer(m.nMixerRate, m.nMixerChans, m.nMixerFlags);
}

void reportASIOChanError(int nChannel) {
  jixMessageRequester("JIX Device Initialization",
                      LangWithParams("Errors", "CannotEnableASIOChan", std::to_string(nChannel)), MB_ICONERROR);
}

// An interface's mixer was made since its channels were last enabled: the
// next build stops the interface and enables them all again. Without one,
// a build that finds every mixer in place leaves the started interface
// playing (no gap in its sound, no refused channel reported again).
bool sbInterfaceMixerMade = false;

// The slot's mixer freed, its handle cleared first so that an interface
// still pulling the slot reads nothing from the freed stream.
void freeMixerOfSlot(int nSlot, const char* sProcName) {
  tyMixerStream& m = gaMixerStreams[nSlot];
  if (!m.nMixerHandle) return;
  const DWORD hMixer = m.nMixerHandle;
  std::atomic_ref<uint32_t>(m.nMixerHandle).store(0, std::memory_order_release);
  BASS_StreamFree(hMixer);
  logFreeHandle(static_cast<int>(hMixer), sProcName);
}

// Enables, joins and formats the ASIO channels of one mixer; false when the
// build must stop.
bool enableASIOChannels(int nSlot) {
  tyMixerStream& m = gaMixerStreams[nSlot];
  m.bASIOChanError = false;
  BASS_ASIO_SetDevice(static_cast<DWORD>(m.nBassASIODevice));
  BASS_CHANNELINFO info{};
  int nChans = m.nMixerChans;
  if (BASS_ChannelGetInfo(m.nMixerHandle, &info)) {
    m.nMixerRate = static_cast<int>(info.freq);
    nChans = static_cast<int>(info.chans);
  }
  const DWORD nFirst = static_cast<DWORD>(m.nFirstASIOChanOut);
  if (!BASS_ASIO_ChannelEnable(FALSE, nFirst, AsioProc_, reinterpret_cast<void*>(static_cast<intptr_t>(nSlot)))) {
    if (BASS_ASIO_ErrorGetCode() != BASS_ERROR_ILLPARAM) {
      reportLastBassASIOError("createMixerStreams", "Can't enable ASIO channel");
      return false;
    }
    reportASIOChanError(m.nFirstASIOChanOut);
    m.bASIOChanError = true;
    return true;
  }
  for (int j = 1; j < nChans; j++) {
    if (BASS_ASIO_ChannelJoin(FALSE, nFirst + static_cast<DWORD>(j), static_cast<int>(nFirst))) continue;
    if (BASS_ASIO_ErrorGetCode() != BASS_ERROR_ILLPARAM) continue;
    reportASIOChanError(m.nFirstASIOChanOut + j);
    m.bASIOChanError = true;
  }
  BASS_ASIO_ChannelSetFormat(FALSE, nFirst, BASS_ASIO_FORMAT_FLOAT);
  BASS_ASIO_ChannelSetRate(FALSE, nFirst, m.nMixerRate);
  return true;
}

// The first slot from nFrom that no device of the current map holds. A
// device whose mixer could not be built is tried again at the next build,
// when the devices after it already hold the slots counted up to it.
int freeMixerSlot(int nFrom) {
  for (int n = nFrom; n <= JIX_MAX_MIXER_STREAM; n++) {
    bool bHeld = false;
    for (int d = currentDevMapFirstDev(); d >= 0 && !bHeld; d = gaDev[d].nNextDevIndex)
      bHeld = gaDev[d].nMixerStreamPtr == n;
    if (!bHeld) return n;
  }
  return JIX_MAX_MIXER_STREAM + 1;
}

}  // namespace

void initMixerStreamsArray() {
  gaMixerStreams.ensureSize(JIX_MAX_MIXER_STREAM + 1);
  for (int n = 0; n <= JIX_MAX_MIXER_STREAM; n++) gaMixerStreams[n] = tyMixerStream{};
}

bool mixerNeedsRemaking(int nMixerPtr) {
  const tyMixerStream& m = gaMixerStreams[nMixerPtr];
  return m.nMixerHandle == 0 || m.bASIOChanError;
}

int mixersMade() {
  int n = 0;
  for (int m = 0; m < gnMixerStreamCount && m <= JIX_MAX_MIXER_STREAM; m++)
    if (gaMixerStreams[m].nMixerHandle) n++;
  return n;
}

void remakeMixer(int nMixerPtr, int nDevMapDevPtr) {
  if (!mixerNeedsRemaking(nMixerPtr)) return;
  tyMixerStream& m = gaMixerStreams[nMixerPtr];
  // A mixer whose interface channels were refused keeps what plays into it
  // (a cue's channels were added when it was opened): its channels are
  // tried again on the running interface, which takes a channel while it
  // plays, so its other outputs play on without a break.
  if (m.nMixerHandle && m.bMixerASIO && gbASIOStarted) {
    enableASIOChannels(nMixerPtr);
    return;
  }
  createOneMixerStream(nMixerPtr, nDevMapDevPtr, false);
  createMixerStreams(false);
}

int initDevice(int nPhysDevPtr, bool bShowMessage) {
  if (nPhysDevPtr < 0 || nPhysDevPtr >= gnPhysicalDevCount) return BASS_ERROR_DEVICE;
  const int nCursor = getMouseCursor();
  setMouseCursorBusy();
  tyPhysicalDev& d = gaPhysicalDevs[nPhysDevPtr];
  const int nResult = d.nAudioDriver == JIX_DRV_SMS_ASIO ? initServerDevice(d)
                      : d.bASIODev                        ? initASIODevice(d, bShowMessage)
                                                          : initDSDevice(d, bShowMessage);
  setMouseCursor(nCursor);
  return nResult;
}

int initVidAudDevice(int n) {
  if (n >= 0 && n < static_cast<int>(gaVideoAudioDevs.size())) gaVideoAudioDevs[static_cast<size_t>(n)].bInitialized = true;
  return 0;
}

int initVidCapDevice(int n) {
  markVideoCaptureDevInitialised(n);
  return 0;
}

bool setBassDevice(int nBassDevice, const std::string& sProcName, const std::string& sCueLabel) {
  const bool bOk = BASS_SetDevice(static_cast<DWORD>(nBassDevice));
  if (!bOk)
    reportLastBassError(sProcName, "Failed to set device " + std::to_string(nBassDevice) + ", cue=" + sCueLabel);
  return bOk;
}

void createMixerStreams(bool bQuiet) {
  gbInterfaceOutputsOnly = false;
  if (!gbUseBASSMixer || !haveCurrentDevMap()) return;
  mergeDuplicateAsioDevs();
  gnMixerStreamCount = 0;
  bool bASIO = false, bNonASIO = false;
  for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
    if (gnMixerStreamCount > JIX_MAX_MIXER_STREAM) break;
    const tyDev& dev = gaDev[d];
    if (isMapAudioOutput(dev)) {
      (dev.bASIODev ? bASIO : bNonASIO) = true;
      if (dev.nMixerStreamPtr < 0) {
        createOneMixerStream(freeMixerSlot(gnMixerStreamCount), d, bQuiet);
      } else {
        // A mixer the library no longer knows is built again in its slot.
        BASS_CHANNELINFO info{};
        if (!BASS_ChannelGetInfo(gaMixerStreams[dev.nMixerStreamPtr].nMixerHandle, &info))
          createOneMixerStream(dev.nMixerStreamPtr, d, bQuiet);
      }
    }
    if (!dev.sLogicalDev.empty() && dev.nMixerStreamPtr >= 0) gnMixerStreamCount++;
  }
  // The count covers every slot held, so that the ASIO start and the frees
  // reach a slot handed out above it.
  for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex)
    gnMixerStreamCount = std::max(gnMixerStreamCount, gaDev[d].nMixerStreamPtr + 1);
  gbInterfaceOutputsOnly = bASIO && !bNonASIO;
  mmSetUpdatePeriodLength();
  if (gbASIOStarted && !sbInterfaceMixerMade) return;
  sbInterfaceMixerMade = false;
  if (gbASIOInitialised) {
    for (int i = 0; i < gnPhysicalDevCount; i++) {
      const tyPhysicalDev& p = gaPhysicalDevs[i];
      if (!p.bASIODev || !p.bInitialized || p.nAudioDriver != JIX_DRV_BASS_ASIO) continue;
      BASS_ASIO_SetDevice(static_cast<DWORD>(p.nBassASIODevice));
      if (!BASS_ASIO_IsStarted()) continue;
      BASS_ASIO_Stop();
      BASS_ASIO_ChannelReset(FALSE, -1, BASS_ASIO_RESET_ENABLE | BASS_ASIO_RESET_JOIN);
    }
  }
  gbASIOStarted = false;
  if (!bASIO) return;
  for (int n = 0; n < gnMixerStreamCount; n++) {
    const tyMixerStream& m = gaMixerStreams[n];
    if (!m.bMixerASIO || !m.nMixerHandle) continue;
    if (!enableASIOChannels(n)) return;
  }
  startAsioDevices();
}

void createOneMixerStream(int nMixerPtr, int nDevMapDevPtr, bool bQuiet) {
  if (!gbUseBASSMixer || nMixerPtr < 0 || nDevMapDevPtr < 0 || !haveCurrentDevMap()) return;
  if (nMixerPtr > JIX_MAX_MIXER_STREAM) return;
  tyDev& dev = gaDev[nDevMapDevPtr];
  if (dev.nMergedIntoDevPtr >= 0) {
    const tyDev& target = gaDev[dev.nMergedIntoDevPtr];
    dev.nMixerStreamPtr = target.nMixerStreamPtr;
    dev.nNrOfOutputChans = target.nNrOfOutputChans;
    dev.bCreativeCard = target.bCreativeCard;
    return;
  }
  tyMixerStream& m = gaMixerStreams[nMixerPtr];
  const std::string sPhysDev = dev.sMergedPhysDev.empty() ? dev.sPhysicalDev : dev.sMergedPhysDev;
  getBassDeviceForLogicalDev(dev.sLogicalDev);
  m.nSpeakerFlags = gnLogicalDevSpeakerFlags;
  m.nDevOutputChans = dev.nNrOfOutputChans;
  m.nFirstASIOChanOut = dev.nFirstASIOChan;
  m.bMixerNoPhysDev = dev.bIgnoreDevThisRun;
  if (m.bMixerNoPhysDev) {
    m.nPhysDevPtr = -1;
    m.nBassDevice = 0;
    m.bMixerDecode = true;
    m.bMixerASIO = false;
    initBassNoSoundDev();
  } else {
    m.nPhysDevPtr = getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, sPhysDev, gaDevMap[grProd.nDevMapPtr].nAudioDriver);
    dev.bPhysDevFound = m.nPhysDevPtr >= 0;
    if (m.nPhysDevPtr < 0) {
      if (!bQuiet) jixMessageRequester("JIX 11", "Cannot find physical device " + sPhysDev, MB_ICONERROR);
      return;
    }
    tyPhysicalDev& p = gaPhysicalDevs[m.nPhysDevPtr];
    if (p.nInitError == BASS_ERROR_DRIVER) return;
    if (!p.bInitialized) initDevice(m.nPhysDevPtr, true);
    // A device that would not open has been reported by its open: a mixer
    // made on it could only fail again, and that failure ends the program.
    if (!p.bInitialized) return;
    // A mixer made again (its interface channels were refused while the
    // interface was stopped) replaces the one the slot held.
    if (m.bASIOChanError) freeMixerOfSlot(nMixerPtr, "createOneMixerStream");
    m.bMixerASIO = p.bASIODev;
    m.nBassASIODevice = p.nBassASIODevice;
    m.nBassDevice = p.nBassDevice;
    m.nMixerRate = p.nSampleRate;
    m.bCreativeCard = p.bCreativeCard;
  }
  if (m.nMixerRate <= 0) m.nMixerRate = preferredRate();
  m.nMixerChans = m.nDevOutputChans;
  m.bMatrixMono = false;
  if (m.bMixerASIO) {
    m.nMixerFlags = static_cast<int>(BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
    // The decoding mixer lives on the no-sound device, whichever device this
    // thread chose last.
    BASS_SetDevice(static_cast<DWORD>(m.nBassDevice));
    m.nMixerHandle = createMixer(m.nMixerRate, m.nMixerChans, m.nMixerFlags);
    m.bMixerDecode = true;
    sbInterfaceMixerMade = true;
  } else {
    m.nMixerFlags = m.nSpeakerFlags | static_cast<int>(BASS_MIXER_NONSTOP);
    if (!grDriverSettings.bNoFloat && !m.bCreativeCard) m.nMixerFlags |= static_cast<int>(BASS_SAMPLE_FLOAT);
    if (grDriverSettings.bSWMixer && !m.bCreativeCard) m.nMixerFlags |= static_cast<int>(BASS_SAMPLE_SOFTWARE);
    if (m.bMixerNoPhysDev) m.nMixerFlags |= static_cast<int>(BASS_STREAM_DECODE);
    m.bMixerDecode = m.bMixerNoPhysDev;
    BASS_SetDevice(static_cast<DWORD>(m.nBassDevice));
    m.nMixerHandle = createPlayedMixer(m);
    if (!placeOnOutputs(m.nMixerHandle, dev))
      reportLastBassError("createOneMixerStream", "Cannot place the mixer of " + dev.sLogicalDev + " on its outputs");
  }
  if (!m.nMixerHandle) reportLastBassError("createOneMixerStream", "BASS_Mixer_StreamCreate failed for " + dev.sLogicalDev);
  // A mixer made again (the driver changed and changed back, its device was
  // lost) plays at its output's gain, as the one it replaces did. An
  // interface's outputs take the gain on their channels instead.
  else if (!m.bMixerASIO) BASS_ChannelSetAttribute(m.nMixerHandle, BASS_ATTRIB_VOL, liveOutputGain(dev));
  dev.nMixerStreamPtr = nMixerPtr;
  for (int e = currentDevMapFirstDev(); e >= 0; e = gaDev[e].nNextDevIndex) {
    tyDev& other = gaDev[e];
    if (e == nDevMapDevPtr || other.nMergedIntoDevPtr != nDevMapDevPtr) continue;
    other.nMixerStreamPtr = nMixerPtr;
    other.nNrOfOutputChans = dev.nNrOfOutputChans;
  }
  if (!m.bMixerDecode && !BASS_ChannelPlay(m.nMixerHandle, FALSE))
    reportLastBassError("createOneMixerStream", "BASS_ChannelPlay failed");
  m.bASIOChanError = false;
}

bool addChannelToMixer(const tyMixerStream& rMixer, uint32_t hChannel, uint32_t nFlags) {
  BASS_CHANNELINFO info{};
  const int nInputs = BASS_ChannelGetInfo(hChannel, &info) ? static_cast<int>(info.chans) : 0;
  const bool bOneSide = rMixer.bMatrixMono && rMixer.nMatrixChans == 2 && nInputs >= 1 && nInputs <= 8;
  if (!BASS_Mixer_StreamAddChannel(rMixer.nMixerHandle, hChannel, nFlags | (bOneSide ? BASS_MIXER_MATRIX : 0)))
    return false;
  if (!bOneSide) return true;
  std::vector<float> aMatrix(static_cast<size_t>(2 * nInputs));
  for (int c = 0; c < nInputs; c++) {
    aMatrix[static_cast<size_t>(c)] = rMixer.fMatrixLeft;
    aMatrix[static_cast<size_t>(nInputs + c)] = rMixer.fMatrixRight;
  }
  return BASS_Mixer_ChannelSetMatrix(hChannel, aMatrix.data());
}

uint32_t AsioProc_(int, uint32_t, void* pBuffer, uint32_t nLength, void* pUser) {
  const int nSlot = static_cast<int>(reinterpret_cast<intptr_t>(pUser));
  gnASIOLastCallbackTime = msCounter();
  gbInASIOCallback = true;
  gnASIOCallbackMixer = nSlot;
  // The close may free the mixer while the device still calls: the handle is
  // read whole, and a freed one gives no data.
  const DWORD hMixer = std::atomic_ref<uint32_t>(gaMixerStreams[nSlot].nMixerHandle).load(std::memory_order_acquire);
  DWORD n = BASS_ChannelGetData(hMixer, pBuffer, nLength);
  if (n == static_cast<DWORD>(-1)) n = 0;
  gbInASIOCallback = false;
  return n;
}

namespace {

constexpr int64_t kAsioSilentMs = 1000;         // longer than any block takes
constexpr int64_t kAsioStallReportMs = 300000;  // one report in 5 minutes
// The last report, as far back at first that a stall is told at once.
int64_t gqLastAsioStallReport = msCounter() - kAsioStallReportMs - 1;

// The mixer whose procedure ran last, -1 while the outputs do not run.
int watchedAsioMixer() {
  const int n = gnASIOCallbackMixer.load();
  return gbASIOStarted && n >= 0 && n < gnMixerStreamCount ? n : -1;
}

}  // namespace

int64_t asioStallWatchDueIn() {
  if (watchedAsioMixer() < 0) return -1;
  const int64_t qDue =
      std::max(gnASIOLastCallbackTime.load() + kAsioSilentMs, gqLastAsioStallReport + kAsioStallReportMs) + 1;
  return std::max<int64_t>(0, qDue - msCounter());
}

void watchAsioStall() {
  const int nMixer = watchedAsioMixer();
  if (nMixer < 0) return;
  const int64_t qNow = msCounter();
  const int64_t qSilent = qNow - gnASIOLastCallbackTime.load();
  if (qSilent <= kAsioSilentMs || qNow - gqLastAsioStallReport <= kAsioStallReportMs) return;
  const std::string sText = std::string(gbInASIOCallback ? "ASIO may have stalled in ASIOPROC, Mixer Stream = "
                                                         : "ASIO driver may have stopped. Mixer Stream = ") +
                            decodeHandle(static_cast<int>(gaMixerStreams[nMixer].nMixerHandle)) +
                            " Time since \nAsioProcTime=" + std::to_string(qSilent) + "ms";
  if (gnCurrAudioDriver == JIX_DRV_BASS_ASIO) WMN_setStatusField(sText, 4, 3000);
  gqLastAsioStallReport = qNow;
}

void startAsioDevices() {
  if (!gbASIOInitialised || gbASIOStarted) return;
  int nLastDevice = -1;
  bool bLastStarted = false;
  for (int n = 0; n < gnMixerStreamCount; n++) {
    const tyMixerStream& m = gaMixerStreams[n];
    if (!m.bMixerASIO) continue;
    if (m.nBassASIODevice == nLastDevice && bLastStarted) continue;
    nLastDevice = m.nBassASIODevice;
    BASS_ASIO_SetDevice(static_cast<DWORD>(m.nBassASIODevice));
    if (BASS_ASIO_IsStarted()) {
      bLastStarted = true;
      continue;
    }
    BASS_ASIO_SetRate(m.nMixerRate);
    if (!BASS_ASIO_Start(0, 0)) {
      reportLastBassASIOError("startAsioDevices", "Can't start ASIO output");
    }
    bLastStarted = true;
  }
  // The stall watch counts from the start, not from the outputs' last run
  // before they were closed; the first procedure run names its mixer.
  gnASIOCallbackMixer = -1;
  gnASIOLastCallbackTime = msCounter();
  gbASIOStarted = true;
  reapplyMasterAndInputGains();
}

namespace {
// Left out for its silence, and the device map in force has no such device.
bool leftOutAndUnmapped(const tyAud& r, int d) {
  const size_t i = static_cast<size_t>(d);
  return r.bIgnoreDev[i] && grProd.nDevMapPtr >= 0 && getDevMapDevPtrForLogicalDev(1, r.sLogicalDev[i]) < 0;
}
}  // namespace

void setFirstAndLastDev(int nAudPtr) {
  tyAud& a = aAud[nAudPtr];
  if (a.nFileFormat == 3 || a.nFileFormat == 4) {
    a.nFirstDev = a.nLastDev = 0;
    a.nFirstIncludedDev = a.nLastIncludedDev = 0;
    a.nIncludedDevCount = 1;
    a.nFirstInputDev = -1;
    a.nLastInputDev = -2;
    return;
  }
  // Read through a const view: reading slots no device uses puts none of
  // them on the heap.
  const tyAud& r = a;
  // None in use reads first -1 and last -2, so that a walk from the first
  // slot to the last visits none (with -1 for both it would visit slot -1).
  int nFirst = -1, nLast = -2, nFirstInc = -1, nLastInc = -2, nCount = 0;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    if (r.sLogicalDev[static_cast<size_t>(d)].empty()) continue;
    // The first device carries the item's stream, position and end: one
    // left out for its silence that this computer's map lacks cannot, and
    // the next device takes them on.
    if (nFirst < 0 && !leftOutAndUnmapped(r, d)) nFirst = d;
    nLast = d;
    if (r.bIgnoreDev[static_cast<size_t>(d)]) continue;
    if (nFirstInc < 0) nFirstInc = d;
    nLastInc = d;
    nCount++;
  }
  // Every named device left out and unmapped: the first named one stays first.
  for (int d = 0; nFirst < 0 && d <= nLast; d++)
    if (!r.sLogicalDev[static_cast<size_t>(d)].empty()) nFirst = d;
  int nFirstIn = -1, nLastIn = -2;
  if (a.bLiveInput)
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
      if (r.sInputLogicalDev[static_cast<size_t>(d)].empty()) continue;
      if (nFirstIn < 0) nFirstIn = d;
      nLastIn = d;
    }
  const bool bChanged = nFirst != a.nFirstDev || nLast != a.nLastDev || nFirstInc != a.nFirstIncludedDev ||
                        nLastInc != a.nLastIncludedDev || nCount != a.nIncludedDevCount;
  if (bChanged) {
    // A cue's derived fields count its items' devices.
    noteRecordEdited();
    if (!gbLoadingCueFile) removeAudChannelLoopSyncs(nAudPtr, false);
    a.nFirstDev = nFirst;
    a.nLastDev = nLast;
    a.nFirstIncludedDev = nFirstInc;
    a.nLastIncludedDev = nLastInc;
    a.nIncludedDevCount = nCount;
    if (!gbLoadingCueFile) {
      if (a.bContainsLoop) setBassLoopEnd(nAudPtr);
      setBassPlayEnd(nAudPtr);
    }
  }
  a.nFirstInputDev = nFirstIn;
  a.nLastInputDev = nLastIn;
}

void freeMixerStreams() {
  for (int n = 0; n < gnMixerStreamCount && n <= JIX_MAX_MIXER_STREAM; n++) freeMixerOfSlot(n, "freeMixerStreams");
}

void closeDevices(int nAudioDriver) {
  gbClosingDevices = true;
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].bExists) closeAud(k, 0, 0);
  freeGaplessStreams(!gbClosingDown);
  if (nAudioDriver >= JIX_DRV_BASS_DS && nAudioDriver <= JIX_DRV_BASS_ASIO) {
    freeStreams(1);
    freeMixerStreams();
    // Every output's close begins at once: outputs on a sound server that
    // froze wait for it together, not one after the other.
    JIX_Audio_BeginClosingOutputs();
    for (int i = 0; i < gnPhysicalDevCount; i++) {
      tyPhysicalDev& p = gaPhysicalDevs[i];
      if (!p.bInitialized) continue;
      if (p.bASIODev) {
        BASS_ASIO_SetDevice(static_cast<DWORD>(p.nBassASIODevice));
        BASS_ASIO_Free();
      } else {
        BASS_SetDevice(static_cast<DWORD>(p.nBassDevice));
        BASS_Free();
      }
      p.bInitialized = false;
    }
    gbASIOInitialised = false;
    gbASIOStarted = false;
    if (haveCurrentDevMap()) {
      const tyDev kDefault{};
      for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
        tyDev& dev = gaDev[d];
        if (dev.nDevGrp != JIX_DEVGRP_AUDIO_OUTPUT) continue;
        dev.nMixerStreamPtr = kDefault.nMixerStreamPtr;
        dev.nBassDevice = kDefault.nBassDevice;
        dev.bASIODev = kDefault.bASIODev;
        dev.nBassASIODevice = kDefault.nBassASIODevice;
        dev.nBassDecodeDevice = kDefault.nBassDecodeDevice;
      }
    }
    for (int n = 0; n <= JIX_MAX_MIXER_STREAM && n < gaMixerStreams.size(); n++) gaMixerStreams[n] = tyMixerStream{};
    gnMixerStreamCount = 0;
  } else if (nAudioDriver == JIX_DRV_SMS_ASIO) {
    resetSMS();
    closeSMSConnection();
  }
  releaseStandbyCue();
  gbClosingDevices = false;
}

void closeAllDevices() {
  closeMidiPortsAndMTC();
  closeSerialAndNetworkDevices();
  closeDMXDevs();
  closeDevices(gnCurrAudioDriver);
}
