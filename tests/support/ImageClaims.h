#pragma once
// Picture files whose headers claim far more than they hold, as damaged or
// hostile files do: made from a real small picture by our own encoder, with
// the header's size changed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/JixImage.h"

namespace jixtest {

// A small RGB picture with some detail in it.
inline tyImagePixels smallPicture(int w, int h) {
  tyImagePixels px;
  px.width = w;
  px.height = h;
  px.channels = 3;
  px.data.resize((size_t)w * h * 3);
  for (size_t i = 0; i < px.data.size(); ++i) px.data[i] = (uint8_t)(i * 37 % 251);
  return px;
}

// A baseline JPEG of totalSize bytes whose frame header claims width x
// height pixels: the small picture's quantisation tables, frame and scan
// headers (its Huffman tables left out, so that the decoder's standard ones,
// which the encoder used, stand in) and as much scan data as fits.
inline std::vector<uint8_t> jpegClaiming(int width, int height, size_t totalSize) {
  std::vector<uint8_t> src, out;
  std::string error;
  if (!imageEncode(smallPicture(16, 16), tyImageFormat::Jpeg, src, error)) return {};
  out = {0xFF, 0xD8};
  size_t p = 2;
  while (p + 4 <= src.size() && src[p] == 0xFF) {
    const uint8_t marker = src[p + 1];
    const size_t len = (size_t)src[p + 2] << 8 | src[p + 3];
    if (p + 2 + len > src.size()) return {};
    std::vector<uint8_t> seg(src.begin() + (long)p, src.begin() + (long)(p + 2 + len));
    if (marker == 0xC0) {  // SOF0: height, then width, after the precision byte
      seg[5] = (uint8_t)(height >> 8);
      seg[6] = (uint8_t)height;
      seg[7] = (uint8_t)(width >> 8);
      seg[8] = (uint8_t)width;
    }
    if (marker != 0xC4) out.insert(out.end(), seg.begin(), seg.end());
    p += 2 + len;
    if (marker == 0xDA) {  // SOS: the entropy-coded data follows
      while (out.size() < totalSize && p < src.size()) out.push_back(src[p++]);
      break;
    }
  }
  return out;
}

// PNG chunks end with the CRC-32 of their type and data.
inline uint32_t pngCrc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG of one RGB pixel's data whose header claims width x height pixels.
inline std::vector<uint8_t> pngClaiming(int width, int height) {
  std::vector<uint8_t> png;
  std::string error;
  if (!imageEncode(smallPicture(1, 1), tyImageFormat::Png, png, error) || png.size() < 33) return {};
  // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = (uint8_t)((uint32_t)width >> (24 - 8 * i));
    png[20 + i] = (uint8_t)((uint32_t)height >> (24 - 8 * i));
  }
  const uint32_t crc = pngCrc(png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = (uint8_t)(crc >> (24 - 8 * i));
  return png;
}

}  // namespace jixtest
