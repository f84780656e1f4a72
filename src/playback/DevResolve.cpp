// Device resolution for cues: logical device names to audio devices, mixer
// streams and MIDI ports, and the production's devices in the default records.
// Main thread, after loads, device changes and the editor.
#include "playback/Threads.h"

#include "audio/VUDisplay.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "model/RecordEdits.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"

#include <utility>
#include <vector>

namespace {

constexpr int kDevKindAudio = 0;
constexpr int kDevKindCtrlSend = 1;
constexpr int kDevGrpAudioOutput = 1;
constexpr int kDevGrpCtrlSend = 5;
constexpr int kDevTypeAudioOut = 0;
constexpr int kDevTypeMIDIIn = 9;
constexpr int kMsgTypeMidiFile = 10;
constexpr int kFileFormatAudio = 1;
constexpr int kFileFormatMidi = 2;

// One logical name met during a resolution, with what the map gave for it.
struct tyDevLookup {
  std::string sLogicalDev;
  int nKind = kDevKindAudio;
  bool bFound = false;
  int nBassDevice = 1;
  int nMixerStreamPtr = 0;
  bool bASIODev = false;
  int nBassASIODevice = -1;
  bool bWASAPIDev = false;
  int nMidiPort = 0;
};

// The map's device of that logical name, -1 none. Names are unique only within
// a device group, so each name is looked up in its own group: a video-audio or
// live-input device named as an audio output, or a lighting device named as a
// MIDI output, is another device.
int findMapDev(int nDevMapPtr, const std::string& sLogicalDev, int nDevGrp) {
  if (nDevMapPtr < 0 || nDevMapPtr >= static_cast<int>(gaDevMap.size())) return -1;
  int nSteps = 0;
  for (int d = gaDevMap[nDevMapPtr].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size());
       d = gaDev[d].nNextDevIndex) {
    if (++nSteps > static_cast<int>(gaDev.size())) break;  // a broken chain must not loop
    const tyDev& dev = gaDev[d];
    if (dev.nDevGrp != nDevGrp) continue;
    if (dev.sLogicalDev == sLogicalDev) return d;
  }
  return -1;
}

tyDevLookup* findLookup(std::vector<tyDevLookup>& aTable, const std::string& sName, int nKind) {
  for (tyDevLookup& e : aTable)
    if (e.nKind == nKind && e.sLogicalDev == sName) return &e;
  return nullptr;
}

void addAudioLookup(std::vector<tyDevLookup>& aTable, const std::string& sName, bool bWalkMap) {
  if (sName.empty() || findLookup(aTable, sName, kDevKindAudio)) return;
  tyDevLookup e;
  e.sLogicalDev = sName;
  if (bWalkMap) {
    const int d = findMapDev(grProd.nDevMapPtr, sName, kDevGrpAudioOutput);
    if (d >= 0) {
      const tyDev& dev = gaDev[d];
      e.bFound = true;
      e.nBassDevice = dev.nBassDevice;
      e.nMixerStreamPtr = dev.nMixerStreamPtr;
      e.bASIODev = dev.bASIODev;
      e.nBassASIODevice = dev.nBassASIODevice;
      e.bWASAPIDev = dev.bWASAPIDev;
    }
  }
  aTable.push_back(e);
}

void addCtrlSendLookup(std::vector<tyDevLookup>& aTable, const std::string& sName) {
  if (sName.empty() || findLookup(aTable, sName, kDevKindCtrlSend)) return;
  tyDevLookup e;
  e.sLogicalDev = sName;
  e.nKind = kDevKindCtrlSend;
  const int d = findMapDev(grProd.nDevMapCPtr, sName, kDevGrpCtrlSend);
  if (d >= 0) {
    e.bFound = true;
    e.nMidiPort = gaDev[d].nPhysDevPtr;
  }
  aTable.push_back(e);
}

bool prodHasAudioOutDev() {
  for (const tyAudioLogicalDev& d : grProd.aAudioLogicalDevs)
    if (!d.sLogicalDev.empty() && d.nDevType == kDevTypeAudioOut) return true;
  return false;
}

std::vector<tyDevLookup> collectDevLookups() {
  std::vector<tyDevLookup> aTable;
  for (int s = 1; s <= gnLastSub; ++s) {
    if (!aSub[s].bExists || !aSub[s].bSubTypeP) continue;
    for (const std::string& sName : std::as_const(aSub[s].sPLLogicalDev)) addAudioLookup(aTable, sName, true);
  }
  const bool bWalkForItems = prodHasAudioOutDev();
  for (int a = 1; a <= gnLastAud; ++a) {
    if (!aAud[a].bExists || aAud[a].nFileFormat != kFileFormatAudio) continue;
    // A const view: reading the slots no device uses puts none on the heap.
    for (const std::string& sName : std::as_const(aAud[a].sLogicalDev)) addAudioLookup(aTable, sName, bWalkForItems);
  }
  for (int s = 1; s <= gnLastSub; ++s) {
    if (!aSub[s].bExists || !aSub[s].bSubTypeM) continue;
    for (const tyCtrlSend& cs : std::as_const(aSub[s].aCtrlSend))
      if (cs.nMSMsgType == kMsgTypeMidiFile) addCtrlSendLookup(aTable, cs.sCMLogicalDev);
  }
  return aTable;
}

// A named row's output number: its mapped output's, or 1 when the map has
// none of that name (the row still counts as one of the list's outputs).
void applyToPlaylistRow(std::vector<tyDevLookup>& aTable, tySub& sub, int d) {
  sub.nPLBassDevice[d] = 1;
  const tyDevLookup* e = findLookup(aTable, sub.sPLLogicalDev[d], kDevKindAudio);
  if (e && e->bFound) {
    sub.nPLBassDevice[d] = e->nBassDevice;
    sub.bPLASIODev[d] = e->bASIODev;
    sub.bPLWASAPIDev[d] = e->bWASAPIDev;
  }
}

void applyToPlaylists(std::vector<tyDevLookup>& aTable) {
  for (int s = 1; s <= gnLastSub; ++s) {
    tySub& sub = aSub[s];
    if (!sub.bExists || !sub.bSubTypeP) continue;
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
      if (std::as_const(sub.sPLLogicalDev)[d].empty()) continue;
      applyToPlaylistRow(aTable, sub, d);
    }
  }
}

void applyToItems(std::vector<tyDevLookup>& aTable) {
  const int nDefaultBassDevice = (gnLastProbedBassDevice != 0) ? 1 : 0;
  for (int a = 1; a <= gnLastAud; ++a) {
    tyAud& aud = aAud[a];
    if (!aud.bExists) continue;
    if (aud.nFileFormat == kFileFormatAudio) {
      for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
        if (std::as_const(aud.sLogicalDev)[d].empty()) continue;
        aud.nBassDevice[d] = nDefaultBassDevice;
        aud.nMixerStreamPtr[d] = 0;
        aud.bAsioDev[d] = false;
        aud.nBassASIODevice[d] = -1;
        aud.bWASAPIDev[d] = false;
        const tyDevLookup* e = findLookup(aTable, aud.sLogicalDev[d], kDevKindAudio);
        if (e && e->bFound) {
          aud.nBassDevice[d] = e->nBassDevice;
          aud.nMixerStreamPtr[d] = e->nMixerStreamPtr;
          aud.bAsioDev[d] = e->bASIODev;
          aud.nBassASIODevice[d] = e->nBassASIODevice;
          aud.bWASAPIDev[d] = e->bWASAPIDev;
        }
      }
    } else if (aud.nFileFormat == kFileFormatMidi && !aud.sLogicalDev[0].empty()) {
      // An item whose device this map does not hold plays nowhere (its open
      // reports the missing device), so it claims no port: the first port
      // stays open for control send.
      aud.nMidiPhysDevPtr = -1;
      const tyDevLookup* e = findLookup(aTable, aud.sLogicalDev[0], kDevKindCtrlSend);
      if (e && e->bFound) aud.nMidiPhysDevPtr = e->nMidiPort;
    }
  }
}

// A port that plays MIDI files is left to the sequencer: its control-send role
// is closed, and control send does not open it while the mark is set.
void markMidiFilePorts() {
  const int nPorts = std::min(gnNumMidiOutDevs, static_cast<int>(gaMidiOutDevice.size()));
  for (int p = 0; p < nPorts; ++p) {
    bool bInUse = false;
    for (int a = 1; a <= gnLastAud && !bInUse; ++a) {
      const tyAud& aud = aAud[a];
      bInUse = aud.bExists && aud.bAudTypeM && !aud.sLogicalDev[0].empty() && aud.nMidiPhysDevPtr == p;
    }
    if (bInUse && gaMidiOutDevice[p].bOpen) MidiOut_Port("close", p, "ctrlsend");
    gaMidiOutDevice[p].bUsedForMidiFiles = bInUse;
  }
}

// Fills device slot d of the default item and playlist records from a
// production audio device (or a blank one).
void setAudDefSlot(tyAud& aud, int d, const tyAudioLogicalDev& dev) {
  aud.sLogicalDev[d] = dev.sLogicalDev;
  aud.sDBTrim[d] = dev.sDfltDBTrim;
  aud.fTrimFactor[d] = dev.fDfltTrimFactor;
  aud.sDBLevel[d] = dev.sDfltDBLevel;
  aud.fSavedBVLevel[d] = dev.fDfltBVLevel;
  aud.fBVLevel[d] = dev.fDfltBVLevel;
  aud.fPan[d] = dev.fDfltPan;
  aud.nBassDevice[d] = dev.nBassDevice;
  aud.bAsioDev[d] = dev.bASIODev;
  aud.nBassASIODevice[d] = dev.nBassASIODevice;
}

void setSubPLDefSlot(tySub& sub, int d, const tyAudioLogicalDev& dev) {
  sub.sPLLogicalDev[d] = dev.sLogicalDev;
  sub.sPLDBTrim[d] = dev.sDfltDBTrim;
  sub.fPLTrimFactor[d] = dev.fDfltTrimFactor;
  sub.sPLMastDBLevel[d] = dev.sDfltDBLevel;
  sub.fPLMastBVLevel[d] = dev.fDfltBVLevel;
  sub.fPLPan[d] = dev.fDfltPan;
  sub.nPLBassDevice[d] = dev.nBassDevice;
  sub.bPLASIODev[d] = dev.bASIODev;
}

void resetAudDefSlot0(tyAud& aud, const tyAud& from) {
  aud.sLogicalDev[0] = from.sLogicalDev[0];
  aud.sDBTrim[0] = from.sDBTrim[0];
  aud.fTrimFactor[0] = from.fTrimFactor[0];
  aud.sDBLevel[0] = from.sDBLevel[0];
  aud.fSavedBVLevel[0] = from.fSavedBVLevel[0];
  aud.fBVLevel[0] = from.fBVLevel[0];
  aud.fPan[0] = from.fPan[0];
  aud.nBassDevice[0] = from.nBassDevice[0];
  aud.bAsioDev[0] = from.bAsioDev[0];
  aud.nBassASIODevice[0] = from.nBassASIODevice[0];
}

void resetSubPLDefSlot0(tySub& sub, const tySub& from) {
  sub.sPLLogicalDev[0] = from.sPLLogicalDev[0];
  sub.sPLDBTrim[0] = from.sPLDBTrim[0];
  sub.fPLTrimFactor[0] = from.fPLTrimFactor[0];
  sub.sPLMastDBLevel[0] = from.sPLMastDBLevel[0];
  sub.fPLMastBVLevel[0] = from.fPLMastBVLevel[0];
  sub.fPLPan[0] = from.fPLPan[0];
  sub.nPLBassDevice[0] = from.nPLBassDevice[0];
  sub.bPLASIODev[0] = from.bPLASIODev[0];
}

void propagateAudioOutputDevs() {
  int nTaken = 0;
  for (const tyAudioLogicalDev& dev : grProd.aAudioLogicalDevs) {
    if (nTaken >= JIX_MAX_DEV_PER_AUD) break;
    if (!dev.bAutoInclude || dev.sLogicalDev.empty()) continue;
    if (nTaken == 0) {
      setAudDefSlot(grAudDef, 0, dev);
      setSubPLDefSlot(grSubDef, 0, dev);
    }
    setAudDefSlot(grAudNew, nTaken, dev);
    setSubPLDefSlot(grSubNew, nTaken, dev);
    ++nTaken;
  }
  for (int d = nTaken; d < JIX_MAX_DEV_PER_AUD; ++d) {
    setAudDefSlot(grAudNew, d, grProdDef.aAudioLogicalDevs[d]);
    setSubPLDefSlot(grSubNew, d, grProdDef.aAudioLogicalDevs[d]);
  }
  // With none taken the first slot is as at start-up: kept, it would name an
  // output of an earlier production, or one since renamed or no longer
  // included, as the device of every new audio-file cue and playlist.
  if (nTaken == 0) {
    resetAudDefSlot0(grAudDef, grAudIndepDef);
    resetSubPLDefSlot0(grSubDef, grSubIndepDef);
  }
}

void propagateLiveInputDevs() {
  for (int i = 0; i < JIX_MAX_DEV_PER_AUD; ++i) {
    const tyLiveInputLogicalDev& dev = grProdDef.aLiveInputLogicalDevs[i];
    grAudNew.sInputLogicalDev[i] = dev.sLogicalDev;
    grAudNew.sInputDBLevel[i] = dev.sDfltInputDevDBLevel;
    grAudNew.fInputBVLevel[i] = dev.fDfltInputDevLevel;
  }
}

// Only the device's name: a video keeps its sound's trim, level and pan in
// the fields of a playlist's first device, which the audio outputs fill here;
// written again from the video audio device, a new playlist would start at
// that device's level and pan. A new video sub-cue takes its device's
// defaults from the production itself.
void propagateVideoAudioDev() {
  for (const tyVidAudLogicalDev& dev : grProd.aVidAudLogicalDevs) {
    if (!dev.bAutoInclude || dev.sLogicalDev.empty()) continue;
    grSubDef.sVideoLogicalAudioDev = dev.sLogicalDev;
    grSubNew.sVideoLogicalAudioDev = dev.sLogicalDev;
    return;
  }
  // With none included the name is as at start-up: kept, an earlier
  // production's device would be given to every new video sub-cue here.
  grSubDef.sVideoLogicalAudioDev = grSubIndepDef.sVideoLogicalAudioDev;
  grSubNew.sVideoLogicalAudioDev = grSubIndepDef.sVideoLogicalAudioDev;
}

template <class T, std::size_t N>
bool anyDevOfType(const std::array<T, N>& aDevs, int nDevType) {
  for (const T& d : aDevs)
    if (d.nDevType == nDevType) return true;
  return false;
}

}  // namespace

void setCueBassDevsAndMidiPortNos() {
  // The map in force is the production's selected map (set by the device-map load).
  if (grProd.nDevMapPtr < 0) return;
  std::vector<tyDevLookup> aTable = collectDevLookups();
  applyToPlaylists(aTable);
  applyToItems(aTable);
  markMidiFilePorts();
  // The playlists' resolved devices are read by their cues' derived fields.
  noteRecordEdited();
}

// One playlist row given a device in the editor, or emptied: an empty row
// has no output.
void setPlaylistRowBassDev(int pSubPtr, int d) {
  tySub& sub = aSub[pSubPtr];
  if (std::as_const(sub.sPLLogicalDev)[d].empty()) {
    sub.nPLBassDevice[d] = -1;
  } else {
    if (grProd.nDevMapPtr < 0) return;
    std::vector<tyDevLookup> aTable;
    addAudioLookup(aTable, sub.sPLLogicalDev[d], true);
    applyToPlaylistRow(aTable, sub, d);
  }
  noteRecordEdited();
}

void setDefaults_PropogateProdDevs() {
  propagateAudioOutputDevs();
  propagateLiveInputDevs();
  propagateVideoAudioDev();
  setDefaultsForFileFromProd(grProd);
}

int checkDevTypePresent(int nDevGrp, int nDevType, bool bUseDevChgs) {
  const tyProd& prod = bUseDevChgs ? grProdForDevChgs : grProd;
  bool bFound = false;
  switch (nDevGrp) {
    case 4: bFound = anyDevOfType(prod.aLightingLogicalDevs, nDevType); break;
    case 5: bFound = anyDevOfType(prod.aCtrlSendLogicalDevs, nDevType); break;
    case 7: bFound = anyDevOfType(prod.aCueCtrlLogicalDevs, nDevType); break;
    default: break;
  }
  // The control surface's MIDI input passes the same MIDI-control switch as
  // the cue-control devices: with a surface port set, MIDI control is needed
  // (and can be switched off) even without a MIDI cue-control device.
  if (!bFound && nDevType == kDevTypeMIDIIn && !grCtrlSetup.sCtrlMidiIn.empty()) bFound = true;
  return bFound ? 1 : 0;
}
