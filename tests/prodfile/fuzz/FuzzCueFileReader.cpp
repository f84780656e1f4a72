// libFuzzer target: the production file reader over arbitrary bytes. It
// must end, never crash, and either read the file or refuse it with a
// message while the records stay usable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "prodfile/CueFileHandler.h"
#include "devmap/DevMapHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadENUS();
  setIndependantDefaults();
  setDefaultsForFile();
  // A pending request to change the device map ends the stage after the
  // device-map read (no audio driver is current here, so no device is
  // found); the consistency check it would end with runs below.
  gbChgDevMapReqd = true;
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);  // consistency faults are expected here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tyTextFile f;
  openTextMemory(f, bytes);
  const int fmt = readByteOrderMark(f);
  const bool ok = readXMLCueFile(f, true, fmt, "fuzz.jix11");
  closeTextFile(f);
  if (ok) sanityCheck();
  if (!ok && gsCueFileReadError.empty()) std::abort();  // refused without a reason
  if (gnXMLTagDepth != -1 || gbLoadingCueFile) std::abort();
  for (int i = 1; i <= gnLastCue; ++i)
    for (int s = aCue[i].nFirstSubIndex, n = 0; s > 0; s = aSub[s].nNextSubIndex)
      if (s > gnLastSub || ++n > gnLastSub) std::abort();  // chains stay inside the table
  return 0;
}
