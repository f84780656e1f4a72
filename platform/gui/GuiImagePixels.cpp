// The pixels of an image as plain 32-bit words, for the program's own turns
// and mirrors of pictures.
#include <QImage>

#include "GuiInternal.h"
#include "platform/gui/Gui.h"

using namespace guiint;

// Copies the image out row by row into a packed buffer, so the pixel at (x, y) lands at index y *
// width + x. On false the three outputs are left as they were.
bool guiGetImagePixels(int image, std::vector<uint32_t>& pixels, int& width, int& height) {
  std::lock_guard<std::recursive_mutex> lock(imageMutex());
  QImage* img = imageOf(image);
  if (!img || img->isNull()) return false;
  width = img->width();
  height = img->height();
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // The cast reads the row as 32-bit pixels, so it relies on the image being held in a 32-bit
    // format.
    const auto* row = reinterpret_cast<const uint32_t*>(img->constScanLine(y));
    std::copy_n(row, width, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width));
  }
  return true;
}

bool guiCreateImageFromPixels(int image, const std::vector<uint32_t>& pixels, int width, int height, int depth) {
  // The count must match exactly: 3 by 2 takes 6 words, and 5 or 7 are refused before
  // guiCreateImage is called.
  if (image <= 0 || width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  if (!guiCreateImage(image, width, height, depth)) return false;
  std::lock_guard<std::recursive_mutex> lock(imageMutex());
  // Looked up only now, under the lock, because the lock was not held here while guiCreateImage
  // ran.
  QImage* img = imageOf(image);
  if (!img) return false;
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width,
                reinterpret_cast<uint32_t*>(img->scanLine(y)));
  return true;
}
