#pragma once
// A production that sends MIDI timecode: a control-send device marked for
// timecode on the MIDI layer's loopback port, bound to that port in the
// device map as the operator binds it, and the sending and the MIDI devices
// put away after the test.
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ShowFixture.h"
#include "TimecodeFeed.h"
#include "control/ControlStates.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/midi/Midi.h"

namespace showtest {

constexpr const char* kTimecodePort = "Loop MTC";

// The timecode device in control-send slot nSlot (the slots before it hold
// HTTP devices), with the loopback port as the only MIDI port there is.
inline void addTimecodeDevice(int nSlot) {
  for (int n = 0; n < nSlot; n++) {
    tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(n)];
    d.sLogicalDev = "Web" + std::to_string(n + 1);
    d.nDevType = JIX_DEVTYPE_HTTP_REQUEST;
    d.sHTTPStart = "http://127.0.0.1:9/";
  }
  tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(nSlot)];
  d.sLogicalDev = "Timecode";
  d.nDevType = JIX_DEVTYPE_MIDI_OUT;
  d.bForMTC = true;
  midiLoopbackUse({kTimecodePort});
  loadArrayMidiDevs();
  openWinmm();
}

// A timecode sub-cue of cue nCue that sends 25 fps timecode from nStartMs
// on, with no pre-roll and no end; returns it.
inline int addTimecodeSub(ShowRunner& show, int nCue, int64_t nStartMs) {
  const int u = show.addSub(nCue, "U");
  aSub[u].nMTCStartTime = mtcTime(nStartMs);
  aSub[u].nMTCFrameRate = 2;
  aSub[u].nMTCPreRoll = 0;
  aSub[u].nMTCDuration = 0;
  return u;
}

// After a first load: the loaded device map's MIDI control-send devices go
// to the loopback port (HTTP devices to "HTTP"), and the map is saved, so
// that the next load finds the timecode port. False when the save failed.
inline bool bindTimecodeDeviceInDevMap() {
  for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
    if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].nDevType == JIX_DEVTYPE_MIDI_OUT) {
      gaDev[d].nPhysDevPtr = 0;
      gaDev[d].sPhysicalDev = kTimecodePort;
    } else if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].nDevType == JIX_DEVTYPE_HTTP_REQUEST) {
      gaDev[d].sPhysicalDev = "HTTP";
    }
  return !writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false).empty();
}

// The first load of the production, which makes its device map, and the
// timecode device bound in that map as the operator binds it; the next load
// finds the timecode port.
inline ::testing::AssertionResult loadAndBindTimecodeDevice(ShowRunner& show) {
  std::string sError;
  if (!show.loadShow(&sError)) return ::testing::AssertionFailure() << "the first load: " << sError;
  if (!bindTimecodeDeviceInDevMap()) return ::testing::AssertionFailure() << "the device map was not saved";
  show.takeBoxes();  // the first load's note that it made the map
  return ::testing::AssertionSuccess();
}

// The timecode thread ended with its port closed, the send record and the
// MIDI devices as at start.
inline void endTimecodeSending() {
  closeMTCCuesPortAndWait(2000);
  resetMTCSendSettings();
  closeMidiPorts();
  gaMidiOutDevice.clear();
  gaMidiInDevice.clear();
  gnNumMidiOutDevs = gnNumMidiInDevs = 0;
  gnMidiSendState = 0;
}

}  // namespace showtest
