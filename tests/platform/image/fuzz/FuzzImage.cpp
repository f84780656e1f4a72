// libFuzzer target: arbitrary bytes as a picture file, decoded by whichever
// codec its first bytes name (PNG, JPEG, JPEG 2000 file or codestream) under
// a decode bound of 4 MB. A decode either fails with a reason and no pixels,
// or gives pixels of its stated size within the bound; a small picture
// decoded then encodes in every codec and decodes again at its size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image/JixImage.h"

namespace {

constexpr uint64_t kBound = 4 << 20;
constexpr int64_t kReencodeUpTo = 64 * 64;  // pixels; the JPEG 2000 encoder is slow

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool bSet = (imageSetMaxDecodedBytes(kBound), true);
  (void)bSet;
  tyImagePixels px;
  std::string error;
  if (!imageDecode(data, size, px, error)) {
    if (error.empty() || !px.data.empty() || px.width != 0) std::abort();
    return 0;
  }
  if (px.width <= 0 || px.height <= 0 || (px.channels != 3 && px.channels != 4)) std::abort();
  const uint64_t bytes = uint64_t(px.width) * uint64_t(px.height) * uint64_t(px.channels);
  if (px.data.size() != bytes || bytes > kBound) std::abort();
  if (int64_t(px.width) * px.height > kReencodeUpTo) return 0;
  for (tyImageFormat f : {tyImageFormat::Png, tyImageFormat::Jpeg, tyImageFormat::Jp2, tyImageFormat::J2k}) {
    std::vector<uint8_t> out;
    if (!imageEncode(px, f, out, error)) std::abort();
    tyImagePixels back;
    if (!imageDecode(out.data(), out.size(), back, error)) std::abort();
    if (back.width != px.width || back.height != px.height) std::abort();
  }
  return 0;
}
