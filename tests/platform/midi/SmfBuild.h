/*
 * Encodes chained Track calls into event bytes, which smf wraps in length-prefixed chunks behind a
 * header and writeSmf stores on disk. No step adds the end-of-track event, so a caller finishes
 * each track with end().
 */
#pragma once
// Standard MIDI Files written by the tests, with a known tempo map.
#include <cstdint>
#include <string>
#include <vector>

#include "TempHome.h"

namespace smftest {

using Bytes = std::vector<uint8_t>;

// A track's events, each after a delta time in ticks.
class Track {
 public:
  Track& at(uint32_t nDelta, Bytes aEvent) {
    Bytes v;
    v.push_back(static_cast<uint8_t>(nDelta & 0x7F));
    // Seven bits per byte, high group first, with the top bit set on all but the last: 200 becomes
    // 0x81 0x48, and 0 stays one byte.
    for (nDelta >>= 7; nDelta; nDelta >>= 7) v.insert(v.begin(), static_cast<uint8_t>(0x80 | (nDelta & 0x7F)));
    m.insert(m.end(), v.begin(), v.end());
    m.insert(m.end(), aEvent.begin(), aEvent.end());
    return *this;
  }
  Track& tempo(uint32_t nDelta, uint32_t nMicros) {
    // The tempo field holds 24 bits, so higher bits of nMicros are lost; 500000 gives 07 A1 20.
    return at(nDelta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(nMicros >> 16), static_cast<uint8_t>(nMicros >> 8),
                       static_cast<uint8_t>(nMicros)});
  }
  Track& end(uint32_t nDelta) { return at(nDelta, {0xFF, 0x2F, 0x00}); }
  Bytes m;
};

inline void be(Bytes& v, uint32_t n, int nBytes) {
  for (int k = nBytes - 1; k >= 0; k--) v.push_back(static_cast<uint8_t>(n >> (8 * k)));
}

inline Bytes chunk(const char* sId, const Bytes& aBody) {
  // Reads exactly four characters, so sId must have at least that many.
  Bytes v(sId, sId + 4);
  be(v, static_cast<uint32_t>(aBody.size()), 4);
  v.insert(v.end(), aBody.begin(), aBody.end());
  return v;
}

// nDivision: ticks per quarter note, or 0x8000 | (-fps << 8) | ticks per frame.
inline Bytes smf(int nFormat, uint16_t nDivision, const std::vector<Track>& aTracks) {
  Bytes h;
  be(h, static_cast<uint32_t>(nFormat), 2);
  be(h, static_cast<uint32_t>(aTracks.size()), 2);
  be(h, nDivision, 2);
  Bytes v = chunk("MThd", h);
  for (const Track& t : aTracks) {
    const Bytes c = chunk("MTrk", t.m);
    v.insert(v.end(), c.begin(), c.end());
  }
  return v;
}

inline uint16_t smpte(int nFps, int nTicksPerFrame) {
  // The high byte is the negated frame rate in two's complement: 25 and 40 give 0xE728. Ticks
  // above 255 would spill into it.
  return static_cast<uint16_t>(((256 - nFps) << 8) | nTicksPerFrame);
}

inline std::string writeSmf(const std::string& sDir, const std::string& sName, const Bytes& aFile) {
  const std::string sPath = sDir + "/" + sName;
  jixtest::writeFile(sPath, std::string(aFile.begin(), aFile.end()));
  return sPath;
}

}  // namespace smftest
