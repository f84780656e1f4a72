#include "control/DMX.h"

#include "platform/sys/Sys.h"

void* gnFTD2XXLib = nullptr;

namespace {
bool gbFTD2XXTried = false;
bool gbFTD2XXLoaded = false;
}  // namespace

// The Linux FTDI library stands where the other platform's driver did; the
// DMX layer binds its calls when the DMX subsystem opens a port.
bool loadFTD2XXLibrary() {
  if (gbFTD2XXTried) return gbFTD2XXLoaded;
  gbFTD2XXTried = true;
  gnFTD2XXLib = sysLoadLibrary("libftdi1.so.2");
  gbFTD2XXLoaded = gnFTD2XXLib != nullptr;
  return gbFTD2XXLoaded;
}
