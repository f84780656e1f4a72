// Counting the pixels of a saved picture that are near a colour.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

namespace jixtest {

// The pixels of the picture at path whose every channel lies within
// tolerance of the colour (BGR); -1 when the picture cannot be read.
inline int picturePixelsNear(const std::string& path, int bgr, int tolerance = 24) {
  const int n = jixLoadImage(path);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!n || !guiGetImagePixels(n, px, w, h)) return -1;
  guiFreeImage(n);
  const int rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
  int nNear = 0;
  for (uint32_t p : px) {
    bool bNear = true;
    for (int shift = 0; shift < 24; shift += 8)
      bNear = bNear && std::abs(static_cast<int>((p >> shift) & 0xFF) - ((rgb >> shift) & 0xFF)) <= tolerance;
    if (bNear) nNear++;
  }
  return nNear;
}

}  // namespace jixtest
