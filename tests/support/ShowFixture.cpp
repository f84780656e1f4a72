#include "ShowFixture.h"

#include "GuiEnv.h"
#include "SavedProduction.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "playback/HttpWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "JixAudio.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/ControlStates.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "playback/WorkerThreads.h"
#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "video/XVideoSetup.h"
#include "common/Levels.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/AudFileRequester.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/midi/Midi.h"
#include "platform/midi/SmfPlayer.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "playback/RunEnables.h"
#include "playback/Threads.h"
#include "playback/SamQueue.h"
#include "playback/sam.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "startup/StartUpPhases.h"

extern const int kJixBuildDate;  // the build's own date, made by the build

namespace fs = std::filesystem;

namespace showtest {
namespace {

ShowRunner* gpCurrent = nullptr;
// The show whose frames the wall clock follows, and the local time at its first frame.
const ShowRunner* gpWallShow = nullptr;
int64_t gqWallAtShowStart = 0;
int64_t showWallClock() { return gqWallAtShowStart + gpWallShow->frame() * 1000 / gpWallShow->deviceRate(); }

// The program's millisecond clock follows the frames the engine has rendered,
// at the device's rate. The frame count runs on across the shows of a test
// program, so a change of rate starts from the time reached so far.
struct tyClockBase {
  int nRate = kRate;
  uint64_t qFrames = 0;
  int64_t qMs = 0;
};
tyClockBase gClock;
int64_t virtualMilliseconds() {
  return gClock.qMs + static_cast<int64_t>((JIX_Audio_VirtualFrames() - gClock.qFrames) * 1000 / gClock.nRate);
}
// The MIDI-file players keep the same time, to the frame.
double virtualPlayerMilliseconds() {
  return static_cast<double>(gClock.qMs) +
         static_cast<double>(JIX_Audio_VirtualFrames() - gClock.qFrames) * 1000.0 / gClock.nRate;
}
void setClockRate(int nRate) {
  if (nRate == gClock.nRate) return;
  gClock = {nRate, JIX_Audio_VirtualFrames(), virtualMilliseconds()};
}

void logStateChange(int pCuePtr, int nOldState, int nNewState) {
  if (gpCurrent) gpCurrent->noteStateChange({gpCurrent->frame(), pCuePtr, nOldState, nNewState});
}

}  // namespace

ShowRunner::ShowRunner() {
  gpCurrent = this;
  loadENUS();
  folder_ = home_.path() + "/Show/";
  fs::create_directories(folder_);
  sBoxLog_ = home_.path() + "/boxes.log";
  setenv("JIX_MESSAGEBOX_LOG", sBoxLog_.c_str(), 1);
  const char* heard = std::getenv("JIX_AUDIO_FILE");
  sHeard_ = heard ? heard : "";
  JIX_Audio_SetVirtualClock(TRUE);
  sysSetMillisecondClock(virtualMilliseconds);
  setSmfClock(virtualPlayerMilliseconds);
  // A Go taken before, on the system's clock (by a test outside a show),
  // would be far ahead of the virtual clock and hold back every Go as a
  // double click: the show starts with none, as the program does.
  gqLastGoTime = std::numeric_limits<int64_t>::min() / 2;
  // Nor a button click, which would drop a first click on a button of the
  // same gadget number as the second half of a double click.
  gnLastButtonClickGadget = 0;
  gqLastButtonClickTaken = std::numeric_limits<int64_t>::min() / 2;
  gpfnCueStateObserver = logStateChange;
  // As start-up does: the production is saved by this build, so that its
  // load does not take it for an older file (which would take its
  // control-send settings from the device map).
  nSavedBuildDate_ = grBuild.nBuildDate;
  grBuild.nBuildDate = kJixBuildDate;

  setIndependantDefaults();
  setDefaultsForFile();
  grProd = grProdDef;
  grProd.sTitle = "Whole Show";
  grProd.sProdId = "5H0W";
  setClockRate(kRate);
  grDriverSettings.nSampleRate = kRate;
  gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  gsDevMapsPath = home_.path() + "/DevMaps/";
  fs::create_directories(gsDevMapsPath);
  // The preferences of a fresh start (a show may change its pre-opening
  // limits) and the system's own time of day until a show sets its own.
  grGeneralOptions = tyGeneralOptions{};
  gbFadersDisplayed = false;  // no faders window to open again at the load
  sysSetWallClock(nullptr);
  // No network device of an earlier show in this process.
  initNetworkControl();
  // Nor its MIDI: each show finds the ports listed by its own test, none
  // open, no cue control bound and nothing sent yet.
  closeMidiPorts();
  resetMidiInQueue();
  gaMidiControl.clear();
  rebuildMidiInFilter();
  gaMidiInDevice.clear();
  gaMidiOutDevice.clear();
  gnNumMidiInDevs = gnNumMidiOutDevs = 0;
  grSession.nMidiInEnabled = 0;
  gnMidiSendState = 0;
  midiLoopbackClearSends();
  // The status line is empty, as at start-up: a text an earlier show left
  // would still be showing on the virtual clock and hold back this show's.
  WMN_setStatusField("", 0, 0, 0);
  // The open-file dialog's position bar stands at the start, as each opening
  // of the dialog sets it: a preview starts where the bar stands, and a bar
  // an earlier show moved would start this show's preview part-way through.
  setPreviewPosAtParamPos(0);
}

// What the program's start-up does for the audio engine and the queues,
// without its windows: the no-sound device, the shared-mode driver (whose
// device list holds the WAV-file device) with a mixer per output.
void ShowRunner::startAudio() {
  bAudioStarted_ = true;
  // A second passes between start-up and the show, with no device open (so
  // a Go of an earlier show in this process is not taken for a double
  // click). The engine's frame count runs on across shows; this show's
  // rendered file begins after it.
  JIX_Audio_Render(static_cast<DWORD>(nDevRate_));
  qFirstFrame_ = static_cast<int64_t>(JIX_Audio_VirtualFrames());
  // The WAV-file device takes its channel count when it is opened.
  setenv("JIX_AUDIO_FILE_CHANS", std::to_string(nChannels_).c_str(), 1);
  gbInitialising = false;
  initBassNoSoundDev();
  gnDefaultAudioDriver = JIX_DRV_BASS_DS;
  // As at a fresh start no driver is current until a device map is applied:
  // an earlier show's (the audio server's, say) would be probed first.
  gnCurrAudioDriver = 0;
  grDriverSettings.bUseBASSMixer = bUseMixers_;
  gnStopSlideTime = 100;
  gnPlaybackBufLength = 5000;
  gnUpdatePeriodLength = 100;
  buildOutputArray();
  initMixerStreamsArray();
  initStreamFreeList();
  initLoopSyncList();
  // The formats of the audio library's plug-ins, then the file-type lists.
  loadAudioPluginFormats();
  setFileTypeList();
  samInit();
  // The request that would have ended a MIDI file's repositioning in an
  // earlier show went with the queue: this show starts with none, as the
  // program does.
  gnPositioningMidi = 0;
  casInit();
  // The device list as a fresh start finds it, with this show's channels
  // on the WAV-file device.
  gnPhysicalDevCount = 0;
  for (tyAudioDriverProbe& p : gaAudioDriverProbe) p.bPhysDevsLoaded = false;
  gnPrimaryPhysDev = -1;
  loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false);
}

namespace {
// An editor the show's main window asked for, or opened, ends with the show,
// before the window layer it lives in.
void closeShowEditor() {
  gnEditorCueReqd = 0;
  if (gbEditorOpen) closeEditor();
}
}  // namespace

ShowRunner::~ShowRunner() {
  closeShowEditor();
  if (gpWallShow == this) {
    sysSetWallClock(nullptr);
    gpWallShow = nullptr;
  }
  // The splash a load asks for belongs to this show's main loop: a later
  // test's first loop turn would otherwise open it and run a start-up.
  gbShowSplashReqd = false;
  stopNetwork();
  stopHTTPWorker();  // as close-down does: no result of this show reaches the next
  stopShowThreads();
  if (bAudioStarted_) closeDevices();
  // The video engine goes with the show, as at close-down: its channels'
  // play threads end before the next show, or the process's exit, frees
  // what they use.
  freeXVideo();
  gpfnCueStateObserver = nullptr;
  sysSetMillisecondClock(nullptr);
  setSmfClock(nullptr);
  sysSetWallClock(nullptr);
  grBuild.nBuildDate = nSavedBuildDate_;
  if (gpCurrent == this) gpCurrent = nullptr;
}

void ShowRunner::stopShowThreads() {
  // The DMX send thread reads the sub-cues under the cue list's lock, which
  // the next show's making of its records does not take, and left running it
  // read them while the process's statics went at exit. The blender, left
  // blending a picture's fade, draws into the images and canvases of the
  // window layer (and asks it for fonts): it drew into the images the exit
  // freed, and while the window layer was taken down, and the heap was
  // corrupted. The next DMX output or fade of a later show starts them again.
  for (const int nThread : {JIX_THREAD_DMX_SEND, JIX_THREAD_BLENDER}) {
    stopAThread(nThread);
    waitForAThreadToStop(nThread, 1000, true);
  }
}

ShowFixture::ShowFixture() : bGuiBefore_(guiStarted()) {}

ShowFixture::~ShowFixture() {
  closeShowEditor();
  // The base's destructor, which stops them too, runs after this body.
  stopShowThreads();
  if (!bGuiBefore_ && guiStarted()) jixtest::stopGui();
}

void ShowFixture::TearDown() { stopShowThreads(); }

void ShowFixture::load() {
  std::string sError;
  ASSERT_TRUE(loadShow(&sError)) << sError;
}

std::string ShowRunner::indexTone(const std::string& sName, int64_t nFrames, int64_t nBase) {
  const std::string p = folder_ + sName;
  audiotest::writeIndexWav(p, nFrames, 2, nBase);
  return p;
}

std::string ShowRunner::constTone(const std::string& sName, int64_t nFrames, float fValue) {
  const std::string p = folder_ + sName;
  audiotest::writeConstWav(p, nFrames, fValue, 2);
  return p;
}

std::string ShowRunner::pcmWav(const std::string& sName, int nRate, int nBits, int64_t nFrames,
                               const std::function<double(int64_t, int)>& fnSample) {
  const std::string p = folder_ + sName;
  audiotest::writePcmWav(p, nRate, nBits, nFrames, 2, fnSample);
  return p;
}

std::string ShowRunner::flacOf(const std::string& sWav, const std::string& sName) {
  const std::string p = folder_ + sName;
  return audiotest::runFfmpeg({"-i", sWav, "-c:a", "flac", p}) ? p : std::string();
}

std::string ShowRunner::rawFile(const std::string& sName, const std::string& sBytes) {
  const std::string p = folder_ + sName;
  std::ofstream(p, std::ios::binary) << sBytes;
  return p;
}

std::string ShowRunner::midiNote(const std::string& sName, int nQuarters) {
  const int nTicks = nQuarters * 480;  // at 480 ticks a quarter note
  std::string sTrack = {0, '\x90', 0x3C, 0x40};
  sTrack += {static_cast<char>(0x80 | (nTicks >> 7)), static_cast<char>(nTicks & 0x7F), '\x80', 0x3C, 0};
  sTrack += {0, '\xFF', 0x2F, 0};
  const std::string sHeader("MThd\0\0\0\6\0\0\0\1\x01\xE0", 14);
  return rawFile(sName, sHeader + std::string("MTrk\0\0\0", 7) + static_cast<char>(sTrack.size()) + sTrack);
}

namespace {
// The first channel and the count of a range such as "3-4" or "5".
std::pair<int, int> channelRange(const std::string& sOutputs) {
  const size_t nDash = sOutputs.find('-');
  const int nFirst = std::stoi(sOutputs.substr(0, nDash));
  const int nLast = nDash == std::string::npos ? nFirst : std::stoi(sOutputs.substr(nDash + 1));
  return {nFirst, nLast - nFirst + 1};
}
}  // namespace

void ShowRunner::addOutput(const std::string& sName, const std::string& sOutputs) {
  const auto [nFirst, nCount] = channelRange(sOutputs);
  // The device needs as many channels as the highest output asked for.
  nChannels_ = std::max(nChannels_, nFirst + nCount - 1);
  for (auto& d : grProd.aAudioLogicalDevs) {
    if (!d.sLogicalDev.empty() && d.sLogicalDev != sName) continue;
    d.sLogicalDev = sName;
    d.nDevType = JIX_DEVTYPE_AUDIO_OUT;
    d.nNumChans = nCount;
    break;
  }
  outputs_.emplace_back(sName, sOutputs);
}

// The map made on the first load hands out the device's channels in the
// order the outputs were added; a test relies on the ranges it asked for.
std::string ShowRunner::outputsNotAsAsked() const {
  std::string sWrong;
  for (const auto& [sName, sOutputs] : outputs_) {
    const std::string& sDev = sName;
    const auto it = std::find_if(gaDev.begin(), gaDev.end(), [&](const tyDev& d) {
      return d.bExists && d.nDevType == JIX_DEVTYPE_AUDIO_OUT && d.sLogicalDev == sDev;
    });
    if (it == gaDev.end())
      sWrong += "\n" + sName + " is not in the device map";
    else if (std::pair(it->nFirst1BasedOutputChan, it->nNrOfOutputChans) != channelRange(sOutputs))
      sWrong += "\n" + sName + " is on outputs " + it->sOutputs + ", not " + sOutputs;
  }
  return sWrong;
}

int ShowRunner::addNetworkCueControl(int nPort, int nProtocol) {
  // The first slot without a device (a production names its slots itself).
  auto& slots = grProd.aCueCtrlLogicalDevs;
  for (int i = 0; i < static_cast<int>(slots.size()); i++) {
    auto& d = slots[static_cast<size_t>(i)];
    if (d.nDevType != JIX_DEVTYPE_NONE) continue;
    if (d.sLogicalDev.empty()) d.sLogicalDev = "C" + std::to_string(i + 1);
    d.nDevType = JIX_DEVTYPE_NETWORK_IN;
    d.nNetworkRole = 1;      // server
    d.nNetworkProtocol = nProtocol;
    netCueCtrl_.emplace_back(i, nPort);
    return i;
  }
  return -1;
}

// The map the load made holds the network devices without their address,
// all with the same description and so bound to one table entry. Each is
// given its address and taken from that entry, and the table (none of whose
// entries could open anything) is loaded from the map again as the load
// loads it, before the load's queued start of the network.
void ShowRunner::bindNetworkCueControl() {
  if (netCueCtrl_.empty()) return;
  for (const auto& [nSlot, nPort] : netCueCtrl_) {
    const std::string& sName = grProd.aCueCtrlLogicalDevs[static_cast<size_t>(nSlot)].sLogicalDev;
    for (tyDev& d : gaDev)
      if (d.bExists && d.nDevGrp == JIX_DEVGRP_CUE_CTRL && d.nDevType == JIX_DEVTYPE_NETWORK_IN && d.sLogicalDev == sName) {
        d.sRemoteHost = "127.0.0.1";
        d.nLocalPort = nPort;
        d.sPhysicalDev.clear();
        d.nPhysDevPtr = -1;
      }
  }
  initNetworkControl();
  loadNetworkControl(0);
}

tyCueCtrlLogicalDev& ShowRunner::addMscCueControl(int nSlot) {
  tyCueCtrlLogicalDev& d = grProd.aCueCtrlLogicalDevs[static_cast<size_t>(nSlot)];
  d.sLogicalDev = "C" + std::to_string(nSlot + 1);
  d.nDevType = JIX_DEVTYPE_MIDI_IN;
  d.nCtrlMethod = JIX_MIDI_METHOD_MSC;
  d.nMidiDevId = 1;
  d.nMscCommandFormat = 0x10;
  return d;
}

bool ShowRunner::bindMidiCueControl(const std::vector<std::pair<std::string, std::string>>& aDevToPort,
                                    std::string* sError) {
  for (const auto& [sLogicalDev, sPort] : aDevToPort)
    for (tyDev& d : gaDev) {
      if (!d.bExists || d.nDevGrp != JIX_DEVGRP_CUE_CTRL || d.sLogicalDev != sLogicalDev) continue;
      d.sPhysicalDev = sPort;
      d.nMidiPortNo = d.nPhysDevPtr = getMidiInPortNo(sPort, false);
      d.bDummy = false;
    }
  if (writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false).empty()) {
    if (sError) *sError = "the device map was not saved";
    return false;
  }
  return openShow(sShowFile_, sError);
}

bool ShowRunner::bindDMXDevices(const std::vector<tyDMXBinding>& aBindings, std::string* sError) {
  for (const tyDMXBinding& b : aBindings)
    for (tyDev& d : gaDev) {
      if (!d.bExists || d.sLogicalDev != b.sLogicalDev ||
          (d.nDevType != JIX_DEVTYPE_DMX_OUT && d.nDevType != JIX_DEVTYPE_DMX_IN))
        continue;
      const tyDMXDevice& x = gaDMXDevice[static_cast<size_t>(b.nDMXDev)];
      d.sPhysicalDev = x.sName;
      d.sDMXSerial = x.sSerial;
      d.nDMXNumSerial = x.nNumSerial;
      d.nDMXDevType = x.nDMXDevType;
      d.nDMXPort = b.nPort;
      d.nPhysDevPtr = b.nDMXDev;
      d.bDummy = x.bDummy;
    }
  if (writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false).empty()) {
    if (sError) *sError = "the device map was not saved";
    return false;
  }
  return openShow(sShowFile_, sError);
}

int ShowRunner::networkCueControlEntry(int nSlot) const { return getNetworkControlPtrForDevNo(JIX_DEVTYPE_NETWORK_IN, nSlot, false); }

void ShowRunner::stopNetwork() {
  if (isThreadAlive(JIX_THREAD_NETWORK)) waitForAThreadToStop(JIX_THREAD_NETWORK, 2000, true);
  RAI_Terminate();
  closeNetwork();
}

bool ShowRunner::stepUntilInRealTime(const std::function<bool()>& pred, int nWallMs) {
  using Clock = std::chrono::steady_clock;
  const auto tEnd = Clock::now() + std::chrono::milliseconds(nWallMs);
  auto tNext = Clock::now();
  while (!pred()) {
    if (Clock::now() >= tEnd) return pred();
    std::this_thread::sleep_until(tNext);
    tNext = Clock::now() + std::chrono::milliseconds(1);
    step();
  }
  return true;
}

int ShowRunner::addCue(const std::string& sLabel, int nActivationMethod) {
  const int i = ++gnLastCue;
  aCue.ensureSize(i + 2);
  aCue[i] = grCueDef;
  aCue[i].sCue = sLabel;
  aCue[i].nActivationMethod = nActivationMethod;
  return i;
}

int ShowRunner::addSub(int nCue, const std::string& sSubType) {
  const int s = ++gnLastSub;
  aSub.ensureSize(s + 2);
  aSub[s] = grSubDefForFile;
  aSub[s].sSubType = sSubType;
  aSub[s].sCue = aCue[nCue].sCue;
  int last = -1, count = 0;
  for (int j = aCue[nCue].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex, ++count) last = j;
  if (last < 0)
    aCue[nCue].nFirstSubIndex = s;
  else
    aSub[last].nNextSubIndex = s;
  aSub[s].nPrevSubIndex = last;
  aSub[s].nSubNo = count + 1;
  return s;
}

int ShowRunner::addMidiFileMessage(int nSub, const std::string& sFile, const std::string& sDevice) {
  const int k = addItem(nSub, tyItemSpec{sFile});
  aAud[k].nFileFormat = JIX_FORMAT_MIDI;
  aAud[k].sFileExt = "mid";
  aAud[k].sLogicalDev[0] = sDevice;
  tyCtrlSend& m = aSub[nSub].aCtrlSend[0];
  m.sCMLogicalDev = sDevice;
  m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
  m.nMSMsgType = 10;  // a MIDI file
  m.nMidiFileAudPtr = k;
  return k;
}

int ShowRunner::addItem(int nSub, const tyItemSpec& item) {
  const int k = ++gnLastAud;
  aAud.ensureSize(k + 2);
  tyAud& a = aAud[k];
  a = grAudDefForFile;
  a.sFileName = item.sFile;
  a.sCue = aSub[nSub].sCue;
  a.nSubNo = aSub[nSub].nSubNo;
  a.nFileFormat = 1;
  a.sFileExt = "wav";
  a.sLogicalDev = {};
  a.sDBLevel.fill("-INF");
  a.fBVLevel.fill(0.0f);
  a.sLogicalDev[0] = item.sOutput;
  a.sDBLevel[0] = item.sDBLevel;
  a.fBVLevel[0] = a.fSavedBVLevel[0] = dbStringToLevel(item.sDBLevel);
  a.nStartAt = item.nStartAt;
  a.nEndAt = item.nEndAt;
  a.nFadeInTime = item.nFadeInTime;
  a.nFadeOutTime = item.nFadeOutTime;
  a.nFadeInType = item.nFadeInType;
  a.nFadeOutType = item.nFadeOutType;
  int last = -1;
  for (int j = aSub[nSub].nFirstAudIndex; j > 0; j = aAud[j].nNextAudIndex) last = j;
  if (last < 0)
    aSub[nSub].nFirstAudIndex = k;
  else
    aAud[last].nNextAudIndex = k;
  aAud[k].nPrevAudIndex = last;
  return k;
}

int ShowRunner::addAudioSub(int nCue, const tyItemSpec& item) {
  const int s = addSub(nCue, "F");
  addItem(s, item);
  return s;
}

int ShowRunner::itemOf(int nSub) const { return aSub[nSub].nFirstAudIndex; }

int ShowRunner::addPlaylist(int nCue, const std::vector<std::string>& files) {
  const int s = addSub(nCue, "P");
  tySub& sub = aSub[s];
  sub.sPLLogicalDev[0] = "Front";
  sub.sPLMastDBLevel[0] = "0";
  sub.fPLMastBVLevel[0] = 1.0f;
  for (const std::string& sFile : files) aAud[addItem(s, {sFile})].fRelLevel = 100.0f;
  return s;
}

int ShowRunner::addLevelChange(int nCue, const std::string& sTarget, const std::string& sLevel, int nTime, int nType,
                               bool bRelative, float fPan) {
  const int j = addSub(nCue, "L");
  tySub& s = aSub[j];
  s.sLCCue = sTarget;
  s.nLCSubNo = 1;
  s.nLCAbsRel = bRelative ? 1 : 0;
  s.bLCInclude.fill(false);
  s.bLCInclude[0] = true;
  s.sLCReqdDBLevel[0] = sLevel;
  s.fLCReqdPan[0] = fPan;
  s.nLCTime[0] = nTime;
  s.nLCType = nType;
  // As the editor leaves it: the file keeps the device settings of the
  // slots an audio-file target can use.
  s.bLCTargetIsF = true;
  s.nLCAudPtr = -1;
  return j;
}

bool ShowRunner::loadShow(std::string* sError) {
  sShowFile_ = folder_ + "Show.jix11";
  const int nSaved = jixtest::saveRecordsAsProduction(sShowFile_);
  if (nSaved != JIX_SAVE_OK) {
    if (sError) *sError = "the production was not saved (" + std::to_string(nSaved) + ")";
    return false;
  }
  return openShow(sShowFile_, sError);
}

bool ShowRunner::openShow(const std::string& sFile, std::string* sError) {
  sShowFile_ = sFile;
  if (!bAudioStarted_) startAudio();
  // The load closes the open items of the production before it; the
  // records are cleared for it here, so a second load in one test closes
  // them first (their streams would be lost with the records).
  for (int k = 1; k <= gnLastAud && k < aAud.size(); k++)
    if (aAud[k].bExists && aAud[k].nFileState == 1) closeAud(k, false, false);
  gnLastCue = gnLastSub = gnLastAud = 0;
  log_.clear();
  gsCueFile = sShowFile_;
  initControlThreadPass();
  loadCueFile();
  bindNetworkCueControl();
  mainThreadTurn();
  // The load closes the file once read; a refused file leaves its refusal.
  if (!gsLoadRefusal.empty() || gnLastCue == 0) {
    if (sError) {
      *sError = "the production did not load: " + gsLoadRefusal;
      *sError += "\n" + takeBoxes();
    }
    return false;
  }
  if (const std::string sWrong = outputsNotAsAsked(); !sWrong.empty()) {
    if (sError) *sError = "the device map does not hold the outputs asked for:" + sWrong;
    return false;
  }
  return true;
}

void ShowRunner::mainThreadTurn() {
  // The event loop serves a stop of everything asked for off the main thread
  // first thing in its turn.
  if (gbStopEverythingRequested) stopEverything(-1, 1, 1);
  if (bServeTimecode_) doMTCMainLoopWork();
  // MIDI input that the input callback queued, as the event loop drains it,
  // and one message of a DMX-in interface, as the event loop reads it.
  if (gnMidiInQueueCount.load() > 0) doMidiIn_Proc();
  if (gnDMXInControlPtr >= 0) DMX_pollInput();
  samProcess();
  casProcess();
  doMainThreadRequests();
  // The event loop's service of a stop of everything asked for while the
  // turn worked and of the daily reset that the control thread found due.
  if (gbStopEverythingRequested) stopEverything(-1, 1, 1);
  if (gbResetTODDue.exchange(false)) resetTOD();
  // The splash a load asks for: a show without windows takes the request as
  // the loop's turn does, without opening one.
  gbShowSplashReqd = false;
  ++nTurns_;
  // As the loop goes on to its wait: the mark first, then what is due.
  nTurnMark_ = guiRestMark();
  qTurnRestsUntil_ = mainLoopRestsUntil(sysMilliseconds());
}

bool ShowRunner::controlPassDue() const {
  const int64_t q = controlPassRestsUntil();
  return !bRest_ || q == 0 || threadWakeMark(JIX_THREAD_CONTROL) != nPassMark_ || sysMilliseconds() >= q;
}

bool ShowRunner::mainTurnDue() const {
  return !bRest_ || qTurnRestsUntil_ == 0 || guiRestMark() != nTurnMark_ || sysMilliseconds() >= qTurnRestsUntil_;
}

void ShowRunner::useMixers(bool bUse) { bUseMixers_ = bUse; }

void ShowRunner::setDeviceRate(int nRate) {
  nDevRate_ = nRate;
  grDriverSettings.nSampleRate = nRate;
  setClockRate(nRate);
}

void ShowRunner::step() {
  JIX_Audio_Render(static_cast<DWORD>(stepFrames()));
  // The MIDI-file players look at the clock once a millisecond of real
  // time: what they had to send by now goes out before the show goes on.
  const double dNow = virtualPlayerMilliseconds();
  for (auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       !smfPlayersCaughtUp(dNow) && std::chrono::steady_clock::now() < tEnd;)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  if (controlPassDue()) {
    nPassMark_ = threadWakeMark(JIX_THREAD_CONTROL);
    doControlThreadPass();
    ++nPasses_;
  }
  if (mainTurnDue()) mainThreadTurn();
}

void ShowRunner::shiftPasses(int64_t nFrames) {
  if (nFrames > 0) JIX_Audio_Render(static_cast<DWORD>(nFrames));
}

void ShowRunner::run(int nMs) {
  for (int t = 0; t < nMs; t += kStepMs) step();
}

int ShowRunner::msToPressAgain(int nGadget) const {
  if (nGadget != gnLastButtonClickGadget) return 0;
  const int64_t qLeft = gqLastButtonClickTaken + grGeneralOptions.nDoubleClickTime + 1 - sysMilliseconds();
  return qLeft > 0 ? static_cast<int>(qLeft) : 0;
}

bool ShowRunner::runUntil(const std::function<bool()>& pred, int nLimitMs) {
  for (int t = 0; t <= nLimitMs; t += kStepMs) {
    if (pred()) return true;
    step();
  }
  return pred();
}

int64_t ShowRunner::frame() const { return static_cast<int64_t>(JIX_Audio_VirtualFrames()) - qFirstFrame_; }

void ShowRunner::startWallClockAt(int64_t qLocalMs) {
  gqWallAtShowStart = qLocalMs;
  gpWallShow = this;
  sysSetWallClock(showWallClock);
}

int64_t ShowRunner::localMs(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
  std::tm t{};
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMinute;
  t.tm_sec = nSecond;
  return static_cast<int64_t>(timegm(&t)) * 1000;
}

int64_t ShowRunner::frameOfState(int nCue, int nState) const {
  for (const tyStateChange& c : log_)
    if (c.nCue == nCue && c.nNewState == nState) return c.qFrame;
  return -1;
}

int64_t ShowRunner::go() {
  const int64_t f = frame();
  goClicked(true);
  mainThreadTurn();
  return f;
}

bool ShowRunner::reaches(int nCue, int nState, int nLimitMs) {
  return runUntil([&] { return aCue[nCue].nCueState == nState; }, nLimitMs);
}

std::vector<int> ShowRunner::statesOf(int nCue) const {
  std::vector<int> v;
  for (const tyStateChange& c : log_)
    if (c.nCue == nCue) v.push_back(c.nNewState);
  return v;
}

void ShowRunner::closeDevices() {
  closeAllDevices();
  for (DWORD n = 1; n < 4; n++)
    if (BASS_SetDevice(n)) BASS_Free();
}

audiotest::tyWav ShowRunner::heard() {
  closeDevices();
  return audiotest::readWav(sHeard_);
}

std::string ShowRunner::takeBoxes() {
  std::ifstream f(sBoxLog_);
  std::stringstream ss;
  ss << f.rdbuf();
  f.close();
  std::ofstream(sBoxLog_, std::ios::trunc);
  return ss.str();
}

void leaveAudioServer() {
  closeSMSConnection();
  grASIOGroup = tyASIOGroup{};
  grSMSInfo = tySMSInfo{};
  gaSMSPChan.clear();
  clearSMSSyncPoints();
}

}  // namespace showtest
