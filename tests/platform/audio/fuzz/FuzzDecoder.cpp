// libFuzzer target: the file decoder over arbitrary bytes, opened from
// memory with and without the prescan. It must refuse the bytes or give a
// sane format, read no more than asked, keep its position, and seek then
// read again without crashing.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/Decoder.h"

namespace {

// Enough to pass the first codec frames of any format, few enough that a
// file claiming hours of sound stays quick.
constexpr int64_t kMaxFrames = 1 << 16;
constexpr int64_t kBlock = 4096;

// Reads up to kMaxFrames frames from the current position; gives how many.
int64_t readSome(tyDecoder* d, std::vector<float>& buf) {
  int64_t total = 0;
  while (total < kMaxFrames) {
    const int64_t before = decPosition(d);
    const int64_t got = decRead(d, buf.data(), kBlock);
    if (got < 0 || got > kBlock || decPosition(d) != before + got) std::abort();
    if (got == 0) break;
    total += got;
  }
  return total;
}

void exercise(const uint8_t* data, size_t size, bool prescan) {
  tyDecoder* d = nullptr;
  if (decOpenMemory(data, static_cast<int64_t>(size), prescan, &d) != 0) {
    if (d) std::abort();  // a refusal hands out nothing
    return;
  }
  const tyDecodedFacts& f = decFacts(d);
  if (f.rate <= 0 || f.chans <= 0) std::abort();
  std::vector<float> buf(static_cast<size_t>(kBlock * f.chans));
  const int64_t first = readSome(d, buf);
  // A seek to a place the input picks, inside or past what was read.
  const int64_t to = size ? static_cast<int64_t>(data[size - 1]) * (first + 1) / 255 : 0;
  if (decSeek(d, to)) {
    if (decPosition(d) != to) std::abort();
    readSome(d, buf);
  }
  decSeek(d, 0);
  readSome(d, buf);
  decClose(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exercise(data, size, false);
  exercise(data, size, true);
  return 0;
}
