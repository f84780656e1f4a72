#pragma once
// Audio devices and outputs: the audio driver, the physical devices it
// offers, one mixer stream per output of the current device map, the binding
// of the production's logical audio devices to those outputs, the output,
// input and master gains, and the audio library's error texts.
//
// Everything here runs on the main thread, except the ASIO output procedures
// (the library's own threads) and the devices-lost check (control thread).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/ChunkedArray.h"
#include "model/SharedConsts.h"

// ---------------------------------------------------------------- drivers

extern int gnCurrAudioDriver;     // 0 until the first device map is applied
extern int gnPrevAudioDriver;     // the driver before the last change
extern int gnDefaultAudioDriver;  // 1 when shared-mode devices exist at start, else 3
extern int gnDSDevCount;          // devices counted at start
extern int gnASIODevCount;
// gbUseBASS and gbUseSMS are start-up globals (startup/Globals.h); this
// subsystem derives them with gbUseBASSMixer in setAudioDriverGlobalFlags.
extern bool gbUseBASSMixer;       // one mixer per physical output
extern bool gbBassNoSoundInit;    // the no-sound device 0 is up
extern int gnPlaybackBufLength;   // driver defaults, ms
extern int gnUpdatePeriodLength;
extern int gnStopSlideTime;       // slide time of stops, ms

// Start of the media layer: counts the devices and picks the default driver;
// false when the computer has no audio device at all.
bool mmInit();
void mmTerminate();
// Makes nAudioDriver (1-4) current: probes its devices and sets the library
// up for it. Returns the driver set up, -1 or -2 as initBassForAudioDriver.
int setCurrAudioDriver(int nAudioDriver);
void setAudioDriverGlobalFlags();
// The driver actually set up; -1 the user chose to close the production,
// -2 the user chose to change the device map (audio-server question).
int initBassForAudioDriver(int nAudioDriver);
void setAudioDriverBuffersEtc(int nAudioDriver);
void mmSetPlaybackBufLength();
void mmSetUpdatePeriodLength();
// Set by the mixer set-up when every output of the map is on an audio
// interface: the update period is then off.
extern std::atomic<bool> gbInterfaceOutputsOnly;
// 0, or -999 when the no-sound device cannot be initialised.
int initBassNoSoundDev();
void initBassIfReqd();

// ---------------------------------------------------------------- output layouts

struct tyOutputLayout {
  std::string sDisplayText;
  int nChannels = 0;
};
extern int gnMaxOutputIndex;  // highest index in use, -1 before the table is built
void buildOutputArray();
void addOutput(int nIndex, const std::string& sText, int nChannels);
const tyOutputLayout& getOutput(int nIndex);
int getOutputArrayIndexForSpeakerDesc(const std::string& sText);
std::string decodeStreamCreateFlags(uint32_t nFlags, bool bMixerStreamFlags, bool bMixerChannelFlags);

// ---------------------------------------------------------------- error texts

std::string getBassErrorDesc(int nErrorCode, const std::string& sContext = "");
// These end the program through the fatal error report (they return only
// when a fatal report is already under way).
void reportBassError(const std::string& sProcName, int nErrorCode, const std::string& sContext);
void reportLastBassError(const std::string& sProcName, const std::string& sContext);
void reportLastBassASIOError(const std::string& sProcName, const std::string& sContext);

// ---------------------------------------------------------------- physical devices

struct tyPhysicalDev {
  int nAudioDriver = 0;        // 1 BASS_DS, 3 BASS_ASIO, 4 SMS_ASIO
  std::string sDesc;           // unique within the driver's entries
  bool bInitialized = false;   // open in the audio library now
  int nInputs = 0;
  int nOutputs = 0;
  bool bASIODev = false;
  bool bDefaultDev = false;
  int nSMSInterface = 0;
  bool bInASIOGroup = false;
  int nASIOGroupFirstOutput = 0;
  int nDefaultSampleRate = 0;
  int nBassASIODevice = -1;
  int nBassDecodeDevice = -1;
  int nBassDevice = -1;
  int nInitError = 0;          // 0 none (error 14 counts as none)
  int nSpeakers = 0;
  int nSampleRate = 0;         // output rate once opened, 0 unknown
  bool bCreativeCard = false;
  int nInitFlags = 0;          // 0, 0x400 or 0x800
};
// Entries 0 to gnPhysicalDevCount - 1 are in use; the list grows in chunks.
extern std::vector<tyPhysicalDev> gaPhysicalDevs;
extern int gnPhysicalDevCount;

struct tyPhysDevSorted {
  std::string sSortKey;
  int nAudioDriver = 0;
  std::string sDesc;
  bool bDefaultDev = false;
  int nPhysDevPtr = -1;
  int nOutputs = 0;
  int nInputs = 0;
};
extern std::vector<tyPhysDevSorted> gaPhysDevSorted;
extern int gnPhysDevSortedCount;

struct tyAudioDriverProbe {
  bool bPhysDevsLoaded = false;
  int nPhysDevCount = 0;
  bool bInitDone = false;
};
extern tyAudioDriverProbe gaAudioDriverProbe[5];  // by driver 1-4
extern int gnPrimaryPhysDev;        // the shared-mode default device, -1 none
extern int gnLastProbedBassDevice;  // last device that opened during the probe
extern bool gbLoadingPhysDevs;

// 1, or 0 when the audio-server connection fails.
int loadArrayPhysicalDevs(int nAudioDriver, bool bForce);
bool reprobePhysDevs(int nAudioDriver);
void sortPhysDevs(int nAudioDriver);
// Level 1 exact, level 2 loose (numbering and blanks ignored).
bool comparePhysDevDescs(const std::string& sDesc1, const std::string& sDesc2, int nLevel);
int getDSDeviceCount();
int getASIODeviceCount();
int getPrimaryPhysDevPtr(int nAudioDriver);
// Index in the list of that device type, or -1 (0 for an HTTP request).
int getPhysicalDevPtr(int nDevType, const std::string& sName, int nAudioDriver, const std::string& sSerial = "",
                      int nSerialNo = 0, bool bAcceptDummy = false);
void setIgnoreDevInds(int nAudPtr, bool bKeepExisting);
void listIgnoreDevInds();
// 1 when the current map's ASIO devices are consistent, 0 after a conflict.
int mergeDuplicateAsioDevs();
void reloadDevices(int nAudioDriver);
void redoPhysicalDevs();

// ---------------------------------------------------------------- mixer streams

constexpr int JIX_MAX_MIXER_STREAM = 512;

struct tyMixerStream {
  uint32_t nMixerHandle = 0;
  int nPhysDevPtr = -1;
  bool bMixerASIO = false;
  bool bMixerNoPhysDev = false;
  bool bMixerDecode = false;
  int nBassASIODevice = -1;
  int nBassDevice = -1;
  int nMixerRate = 44100;
  int nMixerChans = 0;
  int nMixerFlags = 0x100;
  int nFirstASIOChanOut = 0;
  int nDevOutputChans = 0;
  int nSpeakerFlags = 0;
  bool bCreativeCard = false;
  bool bMatrixMono = false;
  int nMatrixChans = 0;
  float fMatrixLeft = 0.0f;
  float fMatrixRight = 0.0f;
  bool bASIOChanError = false;
  uint32_t nTestToneStream = 0;
};
// Slots 0 to JIX_MAX_MIXER_STREAM, sized at start-up.
extern JixChunkedArray<tyMixerStream, 6, 16> gaMixerStreams;
extern int gnMixerStreamCount;
extern bool gbASIOInitialised;
extern bool gbASIOStarted;
extern bool gbClosingDevices;
// Written by the ASIO output procedures, read by the main loop's stall watch.
extern std::atomic<int64_t> gnASIOLastCallbackTime;
extern std::atomic<bool> gbInASIOCallback;
extern std::atomic<int> gnASIOCallbackMixer;
// The main loop's watch over the ASIO output procedures: a procedure silent
// for over a second while the outputs run is told on the status line (at
// most once in 5 minutes) under the ASIO driver.
void watchAsioStall();
// In how many ms watchAsioStall has something to look at (-1 nothing to watch).
int64_t asioStallWatchDueIn();

void initMixerStreamsArray();
// 0, or the library's error code.
int initDevice(int nPhysDevPtr, bool bShowMessage);
int initVidAudDevice(int n);
int initVidCapDevice(int n);
bool setBassDevice(int nBassDevice, const std::string& sProcName, const std::string& sCueLabel);
void createMixerStreams(bool bQuiet);
void createOneMixerStream(int nMixerPtr, int nDevMapDevPtr, bool bQuiet);
// A mixer that could not be built, or whose interface channels were refused:
// whoever plays into it makes it ready first (remakeMixer).
bool mixerNeedsRemaking(int nMixerPtr);
// The slots of the last build that hold a mixer: a device merged into
// another's mixer leaves the slot counted for it empty.
int mixersMade();
// Makes such a mixer of the device-map device ready to be played into: built
// again, or its refused channels tried again on the running interface.
void remakeMixer(int nMixerPtr, int nDevMapDevPtr);
// Adds a decoding channel to a mixer with nFlags; a mono output played as
// one side of a stereo mixer gets the channel on that side alone (every
// source channel to it), as its cues do. The library's result.
bool addChannelToMixer(const tyMixerStream& rMixer, uint32_t hChannel, uint32_t nFlags);
uint32_t AsioProc_(int bInput, uint32_t nChannel, void* pBuffer, uint32_t nLength, void* pUser);
void startAsioDevices();
void setFirstAndLastDev(int nAudPtr);
void freeMixerStreams();
void closeDevices(int nAudioDriver);
void closeAllDevices();

// ---------------------------------------------------------------- binding

extern bool gbMappingDevs;     // a binding runs (the splash window waits)
extern bool gbDevsMapped;      // the logical audio devices are bound
extern bool gbModalDisplayed;  // a modal box or requester is up
// The second results of getBassDeviceForLogicalDev, for the calling thread.
extern thread_local constinit int gnLogicalDevSpeakerFlags;
extern thread_local constinit int gnLogicalDevOutputChans;

void mapAudLogicalDevsToPhysicalDevs(int nAudioDriver);
void mapAudLogicalDevsToPhysicalDevsForBASS(int nAudioDriver);
void mapAudLogicalDevsToPhysicalDevsForSMS();
void mapVidAudLogicalDevsToPhysicalDevs();
void setLogicalDevsDerivedFields();
void setEditLogicalDevsDerivedFields();
// A device chosen for an output by the operator stands in for nothing: the
// map is saved naming it.
struct tyDev;
void forgetStandIn(tyDev& dev);
void clearProdLogicalDevs();
int devIndexForLogicalDev(int nDevType, const std::string& sName);
int getProdLogicalDevPtrForLogicalDev(const std::string& sName, int nDevGrp);
int getBassDeviceForLogicalDev(const std::string& sName);
int getMixerStreamPtrForLogicalDev(const std::string& sName);
void checkDevicesStillAvailable();
uint32_t buildAudDevMaskForCue(int nCuePtr);
void setLockMixerStreamInds(int nCuePtr);

// ---------------------------------------------------------------- gains

struct tyMasterFader {
  float fMasterFaderLevel = 1.0f;
  float fLastMasterFaderLevel = 1.0f;
  float fFadersMasterLevel = 1.0f;
  bool bFadersMasterActive = false;
};
extern tyMasterFader grMasterFader;
extern bool gbMasterFaderMuted;
extern int gnMasterFaderPreMuteValue;
extern bool gbCtrlHoldsMasterFader;  // a control surface holds the master fader

void setOutputGain(int nDevNo, bool bForDevChgs, bool bMute = false);
void setAllOutputGains(bool bForDevChgs);
// The gain a live map device's output plays at: its own (or the faders
// window's) scaled by the master level, 0 while muted there.
float liveOutputGain(const tyDev& dev);
void setInputGain(int nInputNo, bool bForDevChgs);
void setAllInputGains(bool bForDevChgs);
void setMasterFader(float fLevel, bool bNoSettingsChange = false);
void setMainMasterFaderLevel(float fLevel);
void setMasterFaderFromMain(float fLevel);
void adjustMasterFader(int nSteps);
void muteMasterFader();
void resetMasterFader();
void setVidAudOutputGain(int nDevNo, bool bForDevChgs);
