#pragma once
// WAV files built chunk by chunk, so that a test can write cue points,
// labels, upper-case identifiers and damaged sizes exactly as it wants them.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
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

// A stereo PCM WAV file of nSeconds at nRate and nBits (16 or 24) as a show
// holds them, of which only the header and a first block of a tone are
// written: the rest of its sound is a hole of the file system, silence that
// takes no room, so that thousands of such files fit a small disk. False when
// it could not be written.
inline bool writeSparsePcmWav(const std::string& sPath, int nBits, int nRate, int nSeconds) {
  constexpr int kChans = 2, kBlock = 4096;
  const uint32_t nFrameBytes = kChans * static_cast<uint32_t>(nBits) / 8;
  const uint32_t nDataBytes = static_cast<uint32_t>(nRate) * static_cast<uint32_t>(nSeconds) * nFrameBytes;
  std::string s = "RIFF" + le(36 + nDataBytes) + "WAVE" + "fmt " + le(16) + le(1, 2) + le(kChans, 2) +
                  le(static_cast<uint32_t>(nRate)) + le(static_cast<uint32_t>(nRate) * nFrameBytes) +
                  le(nFrameBytes, 2) + le(static_cast<uint32_t>(nBits), 2) + "data" + le(nDataBytes);
  const double dFull = nBits == 16 ? 32767.0 : 8388607.0;
  for (uint32_t f = 0; f * nFrameBytes < kBlock; ++f) {
    const auto v = static_cast<int32_t>(0.25 * dFull * std::sin(2.0 * M_PI * 440.0 * f / nRate));
    for (int c = 0; c < kChans; ++c) s += le(static_cast<uint32_t>(v), nBits / 8);
  }
  const int fd = ::open(sPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool bOk = ::write(fd, s.data(), s.size()) == static_cast<ssize_t>(s.size()) &&
                   ::ftruncate(fd, 44 + static_cast<off_t>(nDataBytes)) == 0;
  ::close(fd);
  return bOk;
}

}  // namespace wavchunks
