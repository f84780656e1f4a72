// Format detection, file reading and writing, and the choice of codec.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ImageCodecs.h"

namespace {
// Recognises, decodes, encodes, loads and saves images, passing the pixel work to one codec
// function per format. Reading goes by content: imageLoadFile takes in the whole file and
// imageDecode picks the codec from the leading bytes, so the extension plays no part. Saving goes
// by name: imageSaveFile takes the format from the extension, and imageEncode checks the pixels
// before a codec sees them. The one piece of shared state is this byte bound, atomic so that it
// can be changed while another thread reads it.
std::atomic<uint64_t> gnMaxDecodedBytes{JIX_IMAGE_DEFAULT_MAX_BYTES};
}  // namespace

uint64_t imageMaxDecodedBytes() { return gnMaxDecodedBytes.load(); }

void imageSetMaxDecodedBytes(uint64_t bytes) {
  // Zero restores the default bound; it does not mean "no limit".
  gnMaxDecodedBytes = bytes ? bytes : JIX_IMAGE_DEFAULT_MAX_BYTES;
}

bool imageSizeAllowed(uint64_t width, uint64_t height, uint64_t channels, const char* codec,
                      std::string& error) {
  if (width == 0 || height == 0 || width > JIX_IMAGE_MAX_SIDE || height > JIX_IMAGE_MAX_SIDE) {
    error = std::string(codec) + ": bad image size";
    return false;
  }
  const uint64_t bytes = width * height * channels;  // at most 2^30 * 2^16: no overflow
  // A picture of exactly the bound passes. With 4 channels, 10000 x 5000 pixels count as 200000000
  // bytes, which the message gives as 200 MB (millions, not 2^20).
  if (bytes > imageMaxDecodedBytes()) {
    error = std::string(codec) + ": the image is too large (" + std::to_string(width) + " x " +
            std::to_string(height) + " pixels, " + std::to_string(bytes / 1000000) +
            " MB; at most " + std::to_string(imageMaxDecodedBytes() / 1000000) + " MB)";
    return false;
  }
  return true;
}

tyImageFormat imageFormatOfData(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static const uint8_t jp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  static const uint8_t j2k[4] = {0xFF, 0x4F, 0xFF, 0x51};
  if (!p) return tyImageFormat::Unknown;
  // Each size test comes before its comparison, so that data shorter than a signature is not read
  // past its end.
  if (size >= 8 && std::memcmp(p, png, 8) == 0) return tyImageFormat::Png;
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return tyImageFormat::Jpeg;
  if (size >= 12 && std::memcmp(p, jp2, 12) == 0) return tyImageFormat::Jp2;
  if (size >= 4 && std::memcmp(p, j2k, 4) == 0) return tyImageFormat::J2k;
  return tyImageFormat::Unknown;
}

tyImageFormat imageFormatOfPath(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: "a.png/photo" has no extension and gives
  // Unknown.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return tyImageFormat::Unknown;
  std::string ext = path.substr(dot + 1);
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // may hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  if (ext == "png") return tyImageFormat::Png;
  if (ext == "jpg" || ext == "jpeg" || ext == "jpe") return tyImageFormat::Jpeg;
  if (ext == "jp2" || ext == "jpx") return tyImageFormat::Jp2;
  if (ext == "j2k" || ext == "j2c" || ext == "jpc") return tyImageFormat::J2k;
  return tyImageFormat::Unknown;
}

bool imageDecode(const void* data, size_t size, tyImagePixels& out, std::string& error) {
  // Emptied first, so that a refusal here does not leave the caller with an earlier picture.
  out = tyImagePixels();
  if (!data || size == 0) {
    error = "empty image data";
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  switch (imageFormatOfData(data, size)) {
    case tyImageFormat::Png: return pngDecode(p, size, out, error);
    case tyImageFormat::Jpeg: return jpegDecode(p, size, out, error);
    case tyImageFormat::Jp2: return jp2Decode(p, size, false, out, error);
    case tyImageFormat::J2k: return jp2Decode(p, size, true, out, error);
    case tyImageFormat::Unknown: break;
  }
  error = "not a PNG, JPEG or JPEG 2000 image";
  return false;
}

bool imageLoadFile(const std::string& path, tyImagePixels& out, std::string& error) {
  out = tyImagePixels();
  // Only a regular file is read: a FIFO or a device at a picture's name
  // would hold the reader for ever.
  struct stat st {};
  // When stat itself fails, the code goes on, and the open below reports the missing file.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = path + " is not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  // An empty file ends here too, as "empty image data" with the path in front.
  if (!imageDecode(bytes.data(), bytes.size(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

namespace {
bool checkPixels(const tyImagePixels& px, std::string& error) {
  if (px.width <= 0 || px.height <= 0 || px.width > JIX_IMAGE_MAX_SIDE || px.height > JIX_IMAGE_MAX_SIDE) {
    error = "bad image size";
    return false;
  }
  if (px.channels != 3 && px.channels != 4) {
    error = "image must have 3 or 4 channels";
    return false;
  }
  // The cast makes the whole product size_t: 32768 x 32768 x 4 is 2^32, more than an int holds.
  if (px.data.size() != (size_t)px.width * px.height * px.channels) {
    error = "pixel data does not match the image size";
    return false;
  }
  return true;
}
}  // namespace

bool imageEncode(const tyImagePixels& pixels, tyImageFormat format, std::vector<uint8_t>& out,
                 std::string& error, int quality) {
  out.clear();
  if (!checkPixels(pixels, error)) return false;
  switch (format) {
    case tyImageFormat::Png: return pngEncode(pixels, out, error);
    // Only JPEG uses the quality, brought into range first: 0 becomes 1 and 150 becomes 100.
    case tyImageFormat::Jpeg: return jpegEncode(pixels, std::clamp(quality, 1, 100), out, error);
    case tyImageFormat::Jp2: return jp2Encode(pixels, false, out, error);
    case tyImageFormat::J2k: return jp2Encode(pixels, true, out, error);
    case tyImageFormat::Unknown: break;
  }
  error = "no encoder for this format";
  return false;
}

bool imageSaveFile(const std::string& path, const tyImagePixels& pixels, std::string& error, int quality) {
  tyImageFormat format = imageFormatOfPath(path);
  if (format == tyImageFormat::Unknown) {
    error = "unknown image file extension: " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  // Encoding ends before the file is opened, because opening truncates it: a failed encode leaves
  // an existing file as it was.
  if (!imageEncode(pixels, format, bytes, error, quality)) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  // The flush brings out errors of bytes still buffered, which the destructor would swallow.
  if (!f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size()) || !f.flush()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
