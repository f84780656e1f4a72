#pragma once
// Serial tests on pseudo-terminal pairs: the program finds the slaves as its
// only ports (no port of the machine is looked at) and opens them; the test
// writes and reads the masters. The clock is a virtual one the test moves.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "EmptyRecords.h"
#include "PtyPair.h"
#include "control/RS232.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/net/Serial.h"
#include "platform/sys/Sys.h"
#include "startup/Lang.h"

namespace serialtest {

inline int64_t gqNow = 1000000;
inline int64_t virtualNow() { return gqNow; }

using jixtest::PtyPair;

// Waits (generously) until the port of a table entry has n bytes waiting.
inline bool waitForBytes(int nRS232Ptr, int n) {
  for (int nTries = 0; nTries < 500; nTries++) {
    if (serialBytesWaiting(gaRS232Control[static_cast<size_t>(nRS232Ptr)].nSerialPortNo) >= n) return true;
    usleep(2000);
  }
  return false;
}

class SerialFixture : public ::testing::Test {
protected:
  // nPorts pseudo-terminals become the machine's serial ports.
  void usePorts(int nPorts) {
    std::string sList;
    for (int i = 0; i < nPorts; i++) {
      ptys_.push_back(std::make_unique<PtyPair>());
      sList += (i ? ":" : "") + ptys_.back()->sSlave;
    }
    jixtest::useOnlySerialPorts(sList);
    initRS232Control();
  }
  PtyPair& pty(int i) { return *ptys_[static_cast<size_t>(i)]; }

  // A control map holding the devices given (group, type, logical name,
  // port address, bound to the dummy).
  struct tyDevSpec {
    int nDevGrp;
    int nDevType;
    std::string sLogicalDev;
    std::string sPhysicalDev;
    bool bDummy = false;
  };
  void useControlMap(const std::vector<tyDevSpec>& aDevs) {
    gaDevMap.assign(1, tyDevMap{});
    gaDev.assign(aDevs.size(), tyDev{});
    for (size_t i = 0; i < aDevs.size(); i++) {
      tyDev& d = gaDev[i];
      d.bExists = true;
      d.nDevGrp = aDevs[i].nDevGrp;
      d.nDevType = aDevs[i].nDevType;
      d.sLogicalDev = aDevs[i].sLogicalDev;
      d.sPhysicalDev = aDevs[i].sPhysicalDev;
      d.bDummy = aDevs[i].bDummy;
      d.nPhysDevPtr = getRS232ControlIndexForRS232PortAddress(d.sPhysicalDev, d.bDummy);
      d.nNextDevIndex = i + 1 < aDevs.size() ? static_cast<int>(i + 1) : -1;
    }
    gaDevMap[0].nFirstDevIndex = aDevs.empty() ? -1 : 0;
    gnLastDevMap = 0;
    gnLastDev = static_cast<int>(aDevs.size()) - 1;
    grProd.nDevMapCPtr = 0;
  }

  void SetUp() override {
    loadENUS();
    setenv("JIX_MESSAGEBOX_LOG", boxes_.path().c_str(), 1);
    sysSetMillisecondClock(&virtualNow);
    gnRS232InState = gnRS232SendState = 1;
    gnRS232InCount = 0;
    gbRS232InPartial = false;
    jixtest::emptyRecords(8);
  }
  void TearDown() override {
    closeRS232();
    gaRS232Control.clear();
    gnMaxRS232Control = -1;
    gaDevMap.clear();
    gaDev.clear();
    grProd.nDevMapCPtr = -1;
    gnRS232InState = gnRS232SendState = 0;
    gnRS232InCount = 0;
    sysSetMillisecondClock(nullptr);
    jixtest::forgetSerialPorts();
    unsetenv("JIX_MESSAGEBOX_LOG");
  }

  jixtest::BoxLog boxes_;
  std::vector<std::unique_ptr<PtyPair>> ptys_;
};

}  // namespace serialtest
