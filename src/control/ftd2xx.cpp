// The binding of the FTDI driver library: libftdi1, loaded at run time by
// the DMX layer. Without it the program runs with the Dummy interface only.
#include "control/DMX.h"
#include "platform/dmx/Dmx.h"

namespace {
bool gbFTD2XXTried = false;
bool gbFTD2XXLoaded = false;
}  // namespace

bool loadFTD2XXLibrary() {
  if (gbFTD2XXTried) return gbFTD2XXLoaded;
  gbFTD2XXTried = true;
  gbFTD2XXLoaded = FT_LoadLibrary();
  return gbFTD2XXLoaded;
}

void freeFTD2XXLibrary() {
  if (!gbFTD2XXLoaded) return;
  FT_FreeLibrary();
  gbFTD2XXTried = gbFTD2XXLoaded = false;
}
