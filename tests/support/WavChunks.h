#pragma once
// WAV files built chunk by chunk, so that a test can write cue points,
// labels, upper-case identifiers and damaged sizes exactly as it wants them.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace wavchunks {

inline std::string le(uint32_t v, int nBytes = 4) {
  std::string s;
  for (int i = 0; i < nBytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// An identifier, its size and its body, with the pad byte of an odd body.
inline std::string chunk(const std::string& sId, const std::string& sBody) {
  std::string s = sId + le(static_cast<uint32_t>(sBody.size())) + sBody;
  if (sBody.size() % 2) s.push_back('\0');
  return s;
}

// A chunk header with any size, for damaged files.
inline std::string header(const std::string& sId, uint32_t nSize) { return sId + le(nSize); }

inline std::string fmtPcm16(int nChans, int nRate, const std::string& sId = "fmt ") {
  return chunk(sId, le(1, 2) + le(nChans, 2) + le(nRate) + le(nRate * nChans * 2) + le(nChans * 2, 2) + le(16, 2));
}

inline std::string pcm16Data(const std::vector<int16_t>& aSamples, const std::string& sId = "data") {
  std::string s;
  for (int16_t v : aSamples) s += le(static_cast<uint16_t>(v), 2);
  return chunk(sId, s);
}

struct tyCue {
  int32_t nId;
  int32_t nSample;
  std::string sChunk = "data";
};
inline std::string cueChunk(const std::vector<tyCue>& aCues, const std::string& sId = "cue ") {
  std::string s = le(static_cast<uint32_t>(aCues.size()));
  for (const tyCue& c : aCues)
    s += le(static_cast<uint32_t>(c.nId)) + le(static_cast<uint32_t>(c.nSample)) + c.sChunk + le(0) + le(0) +
         le(static_cast<uint32_t>(c.nSample));
  return chunk(sId, s);
}

inline std::string labl(int32_t nId, const std::string& sText, const std::string& sId = "labl") {
  return chunk(sId, le(static_cast<uint32_t>(nId)) + sText + '\0');
}

inline std::string adtlList(const std::string& sSubChunks, const std::string& sId = "LIST",
                            const std::string& sType = "adtl") {
  return chunk(sId, sType + sSubChunks);
}

inline std::string riffWave(const std::string& sChunks) { return "RIFF" + le(4 + sChunks.size()) + "WAVE" + sChunks; }

inline void writeBytes(const std::string& sPath, const std::string& sBytes) {
  std::ofstream(sPath, std::ios::binary).write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
}

}  // namespace wavchunks
