#pragma once
// The sound facts that a PCM WAV or AIFF file states in its header: rate,
// channels, sample size and length. Reading them takes a few small reads
// instead of a decoder's open, which probes the whole file for 16-bit PCM.
// Only headers whose facts the decoder is known to agree with are taken; any
// other file (compressed, unusual, damaged, cut short) is left to the decoder.
#include <cstdint>
#include <string>

struct tyHeaderFacts {
  uint32_t nCType = 0;     // the stream type the audio library reports for the file
  int nRate = 0;
  int nChans = 0;
  int nBits = 0;           // the resolution the audio library reports
  int64_t qFrames = 0;     // sample frames of the sound data
  bool bWav = false;
  // The title the decoder's tags would give is known (sTitle, empty for none);
  // false when the file carries tags that only the decoder reads.
  bool bTitleKnown = false;
  std::string sTitle;
};

// True with the facts filled when the file is a PCM WAV or AIFF file whose
// header states them consistently; false otherwise (the caller then opens it).
bool readHeaderFacts(const std::string& sFileName, tyHeaderFacts& rFacts);

// Length in ms of qFrames at nRate, truncated as the stream's length is.
int headerDurationMs(const tyHeaderFacts& f);
// Bytes that qFrames and 10 s take in a float decoding stream of the file.
int64_t headerFloatBytes(const tyHeaderFacts& f);
int64_t headerFloatBytesPer10Secs(const tyHeaderFacts& f);
