/*
 * Connects the side database to the window layer by filling the hooks of grImageSeam. Encoding
 * goes from image to scratch file to bytes, and gives an empty blob on failure. Decoding turns
 * bytes into a new image and returns its number, or 0 for an empty or unreadable blob.
 */
#include "ui/SideDatabaseImages.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gui/Gui.h"
#include "prodfile/SideDatabase.h"
#include "ui/PreWindows.h"

namespace {

// The window layer writes an image as JPEG only to a file: one beside the
// side database, read back and removed at once.
std::string scratchJpeg() { return grTempDatabase.sFileName.empty() ? "" : grTempDatabase.sFileName + ".jpg"; }

jixdb::Blob encodeJpeg(int nImage) {
  const std::string sPath = scratchJpeg();
  if (sPath.empty() || !guiIsImage(nImage) || !guiSaveImage(nImage, sPath)) return {};
  jixdb::Blob blob;
  {
    // The inner block closes the stream before the file is removed; Windows refuses to delete a
    // file opened this way.
    std::ifstream f(sPath, std::ios::binary);
    blob.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  std::remove(sPath.c_str());
  return blob;
}

int decodeJpeg(const jixdb::Blob& blob) {
  if (blob.empty()) return 0;
  // A 1 x 1 placeholder supplies the image number to load into; it is freed again if the bytes do
  // not decode.
  const int n = jixCreateImage(1, 1, 24);
  if (n <= 0) return 0;
  if (guiCatchImage(n, blob.data(), blob.size())) return n;
  guiFreeImage(n);
  return 0;
}

}  // namespace

void wireSideDatabaseImages() {
  grImageSeam.encodeJpeg = encodeJpeg;
  grImageSeam.decodeJpeg = decodeJpeg;
  grImageSeam.freeImage = [](int n) { condFreeImage(n); };
  grImageSeam.imageExists = [](int n) { return n > 0 && guiIsImage(n); };
  grImageSeam.imageSize = [](int n, int& w, int& h) {
    w = guiImageWidth(n);
    h = guiImageHeight(n);
  };
}
