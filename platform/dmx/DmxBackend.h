#pragma once
// Inside the DMX layer: what a back end (libftdi1 or the simulated
// interfaces) gives the FTDI-style calls of DmxCore.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dmx.h"

struct tyDmxDeviceInfo {
  std::string sDescription;
  std::string sSerial;
};

// Bytes an interface sends to us go into its handle's receive ring.
using DmxReceive = std::function<void(const std::uint8_t* p, std::size_t n)>;

// One open interface. The core serialises every call but read; read runs on
// the handle's reader thread at the same time as the others.
class DmxPort {
 public:
  virtual ~DmxPort() = default;
  // Bytes written within the deadline, -1 on failure.
  virtual int write(const std::uint8_t* p, int n, int nTimeoutMs) = 0;
  // A reader thread is needed when the interface must be polled (libftdi);
  // the simulated interfaces hand their bytes to the ring themselves.
  virtual bool needsReader() const = 0;
  // What has arrived (at most n bytes, waiting at most a few ms), -1 on failure.
  virtual int read(std::uint8_t* p, int n) { (void)p, (void)n; return 0; }
  virtual bool purge(unsigned nMask) = 0;
  virtual bool reset() = 0;
  virtual bool setDivisor(unsigned short nDivisor) = 0;
  virtual bool setLine(unsigned char nBits, unsigned char nStop, unsigned char nParity) = 0;
  virtual bool setFlowControl(unsigned short nFlow) = 0;
  virtual bool setRts(bool bOn) = 0;
  virtual bool setBreak(bool bOn) = 0;
  virtual void setTimeouts(unsigned nReadMs, unsigned nWriteMs) { (void)nReadMs, (void)nWriteMs; }
  // Called once, as the handle closes.
  virtual void close() = 0;
};

class DmxBackend {
 public:
  virtual ~DmxBackend() = default;
  // The interfaces present, in a stable order; false when the bus cannot be
  // read (the list is then empty).
  virtual bool list(std::vector<tyDmxDeviceInfo>& out) = 0;
  // Opens the interface at an index of the last list; null on failure.
  virtual std::unique_ptr<DmxPort> open(int nIndex, DmxReceive fnReceive) = 0;
};

// Null when libftdi1 cannot be loaded.
std::unique_ptr<DmxBackend> dmxFtdiBackend();
std::unique_ptr<DmxBackend> dmxSimulatedBackend();
// The back end in use (chosen at first use), null none.
DmxBackend* dmxBackend();
// Installs the simulated back end (dmxSimUse).
void dmxUseBackend(std::unique_ptr<DmxBackend> pBackend);
