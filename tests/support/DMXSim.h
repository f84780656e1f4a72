#pragma once
// Simulated USB DMX interfaces for tests and benchmarks: put in place of the
// driver library and listed as the program lists interfaces, and let go
// again with everything DMX left as a fresh program has it.
#include <algorithm>
#include <mutex>
#include <vector>

#include "control/DMX.h"
#include "platform/dmx/Dmx.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"

namespace dmxsim {

inline void useInterfaces(const std::vector<tyDmxSimDevice>& devices) {
  dmxSimUse(devices);
  gbFTD2XXAvailable = gbDMXAvailable = true;
  loadArrayDMXDevs();
}

// No fade runs on and no frame is stacked for the next test; every
// interface is closed and the control table emptied.
inline void releaseInterfaces() {
  {
    std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
    for (tyDMXFadeItem& f : grDMXFadeItems.aFadeItem) f.bDone = 1;
    setDMXMaxFadeItem();
    for (tyDMXChannelItem& c : grDMXChannelItems.aDMXChannelItem) c = tyDMXChannelItem{};
    std::fill(gaDMXSendData.begin(), gaDMXSendData.end(), 0);
    gbDMXSendRequired = false;
  }
  closeDMXDevs();
  initDMXControl();
  redimDMXArraysIfRequired();
  clearDMXInStack();
  gbFTD2XXAvailable = gbDMXAvailable = false;
  gnDMXSendState = 0;
  gbDMXSent = false;
  FT_FreeLibrary();
  gaDMXDevice.clear();
  gnDMXDevs = 0;
}

}  // namespace dmxsim
