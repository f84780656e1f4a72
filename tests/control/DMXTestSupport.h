#pragma once
// DMX tests on simulated interfaces: the interfaces listed as the program
// lists them, a production's lighting and DMX cue-control devices bound to
// them through a control device map, lighting sub-cues, and a millisecond
// clock the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DMXSim.h"
#include "control/DMX.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/dmx/Dmx.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"

namespace dmxtest {

inline std::atomic<int64_t> gqClockMs{100000};
inline int64_t testClock() { return gqClockMs.load(); }

// The levels of a frame written to a simulated interface.
inline int levelIn(const tyDmxSimMessage& m, int nChannel) {
  return nChannel < static_cast<int>(m.data.size()) ? m.data[static_cast<size_t>(nChannel)] : -1;
}

class DMXFixture : public ::testing::Test {
 protected:
  // The interfaces present, in the order the bus lists them.
  void useInterfaces(const std::vector<tyDmxSimDevice>& devices) {
    dmxsim::useInterfaces(devices);
    for (size_t i = 0; i < devices.size(); i++) {
      dmxSimClearCalls(static_cast<int>(i));
      dmxSimClearWritten(static_cast<int>(i));
    }
  }

  void SetUp() override {
    loadENUS();
    setIndependantDefaults();
    sysSetMillisecondClock(testClock);
    gqClockMs = 100000;
    gnDMXSendState = 1;
    grProd = tyProd{};
    gaDevMap.assign(1, tyDevMap{});
    gaDevMap[0].sDevMapName = "Here";
    gaDevMap[0].bDevMapC = true;
    gaDevMap[0].nDevMapId = 7;
    gnLastDevMap = 0;
    grProd.nDevMapPtr = grProd.nDevMapCPtr = 0;
    gaDev.clear();
    aCue.ensureSize(8);
    aSub.ensureSize(16);
    gnLastCue = gnLastSub = 0;
    initDMXControl();
  }

  void TearDown() override {
    // A send the test prepared started the send thread: it ends with the
    // test, before the interfaces it writes to and the records it reads go.
    stopAThread(JIX_THREAD_DMX_SEND);
    waitForAThreadToStop(JIX_THREAD_DMX_SEND, 1000, true);
    dmxsim::releaseInterfaces();
    gaDev.clear();
    gnLastCue = gnLastSub = 0;
    sysSetMillisecondClock(nullptr);
  }

  // A device of the control map bound to the interface at nDev of the list.
  int addDev(int nDevGrp, int nDevType, const std::string& sLogicalDev, int nDev, int nPort = 1) {
    tyDev d;
    d.bExists = true;
    d.nDevGrp = nDevGrp;
    d.nDevType = nDevType;
    d.sLogicalDev = sLogicalDev;
    d.nDevMapId = 7;
    if (nDev >= 0) {
      const tyDMXDevice& x = gaDMXDevice[static_cast<size_t>(nDev)];
      d.sPhysicalDev = x.sName;
      d.sDMXSerial = x.sSerial;
      d.nDMXNumSerial = x.nNumSerial;
      d.bDummy = x.bDummy;
      d.nPhysDevPtr = nDev;
    }
    d.nDMXPort = nPort;
    const int n = static_cast<int>(gaDev.size());
    if (n > 0) gaDev.back().nNextDevIndex = n;
    else gaDevMap[0].nFirstDevIndex = 0;
    gaDev.push_back(d);
    gaDevMap[0].nLastDevIndex = n;
    return n;
  }
  void addLighting(int nSlot, const std::string& sName, int nDev, int nPort = 1) {
    grProd.aLightingLogicalDevs[static_cast<size_t>(nSlot)].sLogicalDev = sName;
    grProd.aLightingLogicalDevs[static_cast<size_t>(nSlot)].nDevType = JIX_DEVTYPE_DMX_OUT;
    if (nDev != -2) addDev(JIX_DEVGRP_LIGHTING, JIX_DEVTYPE_DMX_OUT, sName, nDev, nPort);
  }
  // A DMX-in cue-control device in slot nSlot ("C" and nSlot + 1).
  tyCueCtrlLogicalDev& addDMXIn(int nSlot, int nDev) {
    tyCueCtrlLogicalDev& p = grProd.aCueCtrlLogicalDevs[static_cast<size_t>(nSlot)];
    p.nDevType = JIX_DEVTYPE_DMX_IN;
    p.sLogicalDev = "C" + std::to_string(nSlot + 1);
    addDev(JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_DMX_IN, p.sLogicalDev, nDev);
    return p;
  }

  // A cue with one lighting sub-cue of the items given; returns the sub-cue.
  int addLightingCue(const std::string& sLabel, const std::string& sDev, const std::vector<std::string>& items,
                     int nDefFadeAction = 0, int nDefFadeTime = -2) {
    const int c = ++gnLastCue;
    aCue[c] = grCueDef;
    aCue[c].sCue = sLabel;
    const int s = ++gnLastSub;
    aSub[s] = grSubDef;
    tySub& r = aSub[s];
    r.sCue = sLabel;
    r.nCueIndex = c;
    r.sSubType = "K";
    r.bSubTypeK = true;
    r.bLTDMXSend = true;
    r.sLTLogicalDev = sDev;
    r.nLTDefFadeAction = nDefFadeAction;
    r.nLTDefFadeUserTime = nDefFadeTime;
    r.nNextSubIndex = -1;
    for (size_t i = 0; i < items.size(); i++) {
      r.aDMXSendItem[i].sDMXItemStr = items[i];
      unpackDMXSendItemStr(r.aDMXSendItem[i]);
    }
    r.nLTDMXItemCount = static_cast<int>(items.size());
    aCue[c].nFirstSubIndex = s;
    setDMXControlPtrForSub(s);
    return s;
  }

  // The level of a channel (1-512) of a port in the send buffer.
  int sent(int nPort, int nChannel) {
    std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
    return gaDMXSendData[static_cast<size_t>((nPort - std::max(gnFirstDMXOutPort, 1)) * 512 + nChannel)];
  }

  // Waits (real time: the send thread's passes) until the interface has at
  // least nCount messages; false when they did not come.
  bool messagesReach(int nDev, size_t nCount, int nWaitMs = 3000) {
    for (int t = 0; t < nWaitMs; t++) {
      if (dmxSimWritten(nDev).size() >= nCount) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The newest message of a label (-1 an Open DMX frame) once the clock
  // stands at qStart + nMs: two passes more are awaited, so that at least
  // one began after the clock moved, or the pass that found every fade done
  // (the last that is sent). An empty message when none came.
  tyDmxSimMessage frameAt(int nDev, int64_t qStart, int nMs, int nLabel, int nPerPass = 1) {
    const size_t n = dmxSimWritten(nDev).size();
    gqClockMs = qStart + nMs;
    for (int t = 0; t < 3000; t++) {
      const size_t m = dmxSimWritten(nDev).size();
      if (m >= n + 2 * static_cast<size_t>(nPerPass) || (m > n && !gbDMXSendRequired)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::vector<tyDmxSimMessage> w = dmxSimWritten(nDev);
    for (auto it = w.rbegin(); it != w.rend(); ++it)
      if (it->nLabel == nLabel) return *it;
    return {};
  }
  // Waits until no send pass is asked for.
  bool settles(int nWaitMs = 3000) {
    for (int t = 0; t < nWaitMs; t++) {
      if (!gbDMXSendRequired) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

}  // namespace dmxtest
