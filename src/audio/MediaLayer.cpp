// The media layer as a whole: start and end, the choice of the audio driver,
// the flags derived from it and the library settings each driver needs.
#include "prodfile/ChangeState.h"
#include "mainwin/fmMain.h"
#include "devmap/DevMapHandler.h"
#include "audio/AudioDevMap.h"
#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "audio/Preview.h"
#include "audio/VUDisplay.h"
#include "platform/audio/JixAudio.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "video/DshowMedia.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/mmedia2.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"
#include "startup/StartUpPhases.h"
#include "ui/PreWindows.h"

int gnCurrAudioDriver = 0;
int gnPrevAudioDriver = 0;
int gnDefaultAudioDriver = 0;
int gnDSDevCount = 0;
int gnASIODevCount = 0;
bool gbUseBASSMixer = false;
bool gbBassNoSoundInit = false;
int gnPlaybackBufLength = 5000;
int gnUpdatePeriodLength = 100;
int gnStopSlideTime = 100;

namespace {

// Option of the WMA add-on for reading files through the library's own file
// routines; our library ignores it, it is set for the same configuration.
constexpr DWORD kConfigWmaBassFile = 0x10103;

// A length of the preferences counts only when its option reads "User".
int userLength(const std::string& sOption, int nLength) { return sOption == "User" ? nLength : 0; }

// Mixers forced on by the driver or by linked loops, not by the preference.
bool mixersForcedOn() { return !grDriverSettings.bUseBASSMixer && gbUseBASSMixer; }

// New device maps and every existing one use the default driver.
void setAudioDriverOfDevMaps(int nAudioDriver) {
  grDevMapDef.nAudioDriver = nAudioDriver;
  for (tyDevMap& m : gaDevMap) m.nAudioDriver = nAudioDriver;
}

int setUpLibraryForDriver(int nAudioDriver, int nProbed);

}  // namespace

bool mmInit() {
  createfmMain();
  gnDSDevCount = getDSDeviceCount();
  gnASIODevCount = getASIODeviceCount();
  if (gnDSDevCount == 0 && gnASIODevCount == 0) {
    jixMessageRequester("JIX 11", Lang("Errors", "CannotFindAudioDev"), MB_ICONERROR);
    return false;
  }
  gnDefaultAudioDriver = gnDSDevCount > 0 ? JIX_DRV_BASS_DS : JIX_DRV_BASS_ASIO;
  setAudioDriverOfDevMaps(gnDefaultAudioDriver);
  gnStopSlideTime = 100;
  clearAnalysedTables();
  gnPlaybackBufLength = 5000;
  gnUpdatePeriodLength = 100;
  buildOutputArray();
  initMixerStreamsArray();
  initStreamFreeList();
  // The file filters again, now that the audio plug-ins are known.
  setFileTypeList();
  setVidPicTargets();
  clearFilePreviewChannel();
  initLoopSyncList();
  const int nLib = grVideoDriver.nVideoPlaybackLibrary;
  grVideoDriver.nMaxAlpha = nLib == JIX_VPL_XVIDEO || nLib == JIX_VPL_TVG ? 255 : 100;
  // The video-audio devices are the kit's audio renderers.
  if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_XVIDEO) loadArrayVideoAudioDevsForXVideo();
  openMediaInfoLib();
  initTVG();
  return true;
}

void mmTerminate() {
  closeVideoTargetsForTerminate(grVideoDriver.nVideoPlaybackLibrary);
  closeMediaInfoLib();
  destroyAllTVGControls();
}

int setCurrAudioDriver(int nAudioDriver) {
  gnPrevAudioDriver = gnCurrAudioDriver;
  if (nAudioDriver == gnCurrAudioDriver) return nAudioDriver;
  gnCurrAudioDriver = nAudioDriver;
  gnASIOCallbackMixer = -1;
  setAudioDriverGlobalFlags();
  // A connection opened here is set up here too: the probe that follows
  // primes only a server that is not connected yet, and only when the
  // server's devices are not listed already; else the priming (its retries
  // and its question) is done here.
  if (nAudioDriver == JIX_DRV_SMS_ASIO && !smsConnectionIsOpen() && !openAndInitSMS() &&
      gaAudioDriverProbe[JIX_DRV_SMS_ASIO].bPhysDevsLoaded)
    primeAndInitSMS();
  const int nProbed = loadArrayPhysicalDevs(gnCurrAudioDriver, false);
  const int nResult = setUpLibraryForDriver(gnCurrAudioDriver, nProbed);
  for (int c = 1; c <= gnLastCue; c++) setDerivedCueFields(c, false);
  return nResult;
}

void setAudioDriverGlobalFlags() {
  gbUseBASS = false;
  gbUseSMS = false;
  gbUseBASSMixer = false;
  gbLinkedMixers = false;  // no driver links its mixers: each stream is repositioned alone
  switch (gnCurrAudioDriver) {
    case JIX_DRV_BASS_DS:
      gbUseBASS = true;
      gbUseBASSMixer = grDriverSettings.bUseBASSMixer || findFirstLoopLinkedAud() >= 0;
      break;
    case JIX_DRV_BASS_WASAPI:
    case JIX_DRV_BASS_ASIO:
      gbUseBASS = true;
      gbUseBASSMixer = true;
      break;
    case JIX_DRV_SMS_ASIO:
      gbUseSMS = true;
      break;
    default:
      break;
  }
}

namespace {

// nProbed is what a probe of the driver's devices just gave (-1: none was
// made). A failed probe of the audio server has asked the user already, and
// that answer stands: the set-up does not probe, and so ask, again.
int setUpLibraryForDriver(int nAudioDriver, int nProbed) {
  setAudioDriverGlobalFlags();
  int nResult = nAudioDriver;
  if (nAudioDriver != JIX_DRV_BASS_DS && !gbBassNoSoundInit) initBassNoSoundDev();
  setAudioDriverBuffersEtc(nAudioDriver);
  if (nAudioDriver < 1 || nAudioDriver > 4) return nResult;
  tyAudioDriverProbe& probe = gaAudioDriverProbe[nAudioDriver];
  if (!probe.bInitDone) {
    if ((nProbed == 0 ? 0 : loadArrayPhysicalDevs(nAudioDriver, false)) == 0) {
      if (gbCloseCueFileReqd) return -1;
      if (gbChgDevMapReqd) return -2;
      if (nAudioDriver != gnCurrAudioDriver) {
        loadArrayPhysicalDevs(gnCurrAudioDriver, false);
        nResult = gnCurrAudioDriver;
      }
    }
    probe.bInitDone = true;
  }
  return nResult;
}

}  // namespace

int initBassForAudioDriver(int nAudioDriver) { return setUpLibraryForDriver(nAudioDriver, -1); }

void setAudioDriverBuffersEtc(int nAudioDriver) {
  if (nAudioDriver == JIX_DRV_BASS_DS) {
    BASS_SetConfig(BASS_CONFIG_UPDATETHREADS, 1);
    if (grDriverSettings.bUseBASSMixer) {
      gnPlaybackBufLength = 300;
      gnUpdatePeriodLength = 80;
    } else {
      gnPlaybackBufLength = 5000;
      gnUpdatePeriodLength = 100;
    }
    mmSetPlaybackBufLength();
    mmSetUpdatePeriodLength();
  }
  if (nAudioDriver >= JIX_DRV_BASS_DS && nAudioDriver <= JIX_DRV_BASS_ASIO) {
    BASS_SetConfig(BASS_CONFIG_FLOATDSP, 1);
    if (gbVistaOrLater && !gbUseBASSMixer) BASS_SetConfig(BASS_CONFIG_VISTA_SPEAKERS, 1);
    BASS_SetConfig(kConfigWmaBassFile, 1);
  }
}

void mmSetPlaybackBufLength() {
  const int nUser = userLength(grDriverSettings.sPlaybackBufOption, grDriverSettings.nPlaybackBufLength);
  int nLength = nUser > 0 ? nUser : gnPlaybackBufLength;
  if (mixersForcedOn()) nLength = 300;
  BASS_SetConfig(BASS_CONFIG_BUFFER, static_cast<DWORD>(nLength));
}

std::atomic<bool> gbInterfaceOutputsOnly{false};

void mmSetUpdatePeriodLength() {
  // Interface outputs are fed by the interface's own callbacks: the library's
  // update period stays off for them, whatever the options say.
  if (gbInterfaceOutputsOnly) {
    BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 0);
    return;
  }
  const int nUser = userLength(grDriverSettings.sUpdatePeriodOption, grDriverSettings.nUpdatePeriodLength);
  int nLength = nUser > 0 ? nUser : gnUpdatePeriodLength;
  if (mixersForcedOn()) nLength = 80;
  BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, static_cast<DWORD>(nLength));
}

int initBassNoSoundDev() {
  if (gbBassNoSoundInit) return 0;
  // Our library takes no window handle: the main or splash window's would
  // only matter to a library that draws its own dialogs.
  if (!BASS_Init(0, 48000, 0, nullptr, nullptr) && BASS_ErrorGetCode() != BASS_ERROR_ALREADY) return -999;
  gbBassNoSoundInit = true;
  BASS_Start();
  return 0;
}

void initBassIfReqd() {
  if (static_cast<int>(BASS_GetDevice()) != -1 || BASS_ErrorGetCode() != BASS_ERROR_INIT) return;
  // The no-sound device stays open when a device probed after it is freed,
  // which leaves no device current.
  if (gbBassNoSoundInit && BASS_SetDevice(0)) return;
  gbBassNoSoundInit = false;
  initBassNoSoundDev();
}
