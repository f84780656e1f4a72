// libFuzzer target: arbitrary bytes read as a Standard MIDI File. Nothing may
// crash; a file that is read has its events in time order, none after its
// length, none empty, and a tempo map starting at 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/midi/SmfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  SmfSequence seq;
  std::string sError;
  if (!readSmf(pData, nSize, seq, sError)) {
    if (sError.empty()) std::abort();
    return 0;
  }
  if (seq.aTempo.empty() || seq.aTempo.front().dMs != 0 || seq.nTracks < 1) std::abort();
  double dLast = 0;
  for (const SmfEvent& e : seq.aEvents) {
    if (e.aBytes.empty() || e.dMs < dLast || e.dMs > seq.dLengthMs) std::abort();
    dLast = e.dMs;
  }
  (void)smfTempoAt(seq, seq.dLengthMs / 2);
  return 0;
}
