// Image files to and from plain pixel rows: PNG (libpng), JPEG (libjpeg-turbo)
// and JPEG 2000 as a .jp2 file or a bare codestream (.j2k, .j2c, .jpc; .jpx is
// read as a .jp2 file), through OpenJPEG. No error ever crashes: every call
// returns false and says why in `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pixels top row first, each row width * channels bytes, no padding.
// channels is 3 (R, G, B) or 4 (R, G, B, A; alpha not premultiplied).
struct tyImagePixels {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> data;
};

enum class tyImageFormat { Unknown, Png, Jpeg, Jp2, J2k };

// The format by the file's first bytes (Unknown when none of ours).
tyImageFormat imageFormatOfData(const void* data, size_t size);
// The format a file name asks for, by its extension (case-insensitive).
tyImageFormat imageFormatOfPath(const std::string& path);

// The most pixel data a decode may make: width x height x channels bytes. A
// file whose header asks for more is refused before anything is allocated,
// so a damaged or hostile file cannot take gigabytes of memory or minutes of
// work. The default, 100 megapixels of RGBA, fits any picture a show uses.
constexpr uint64_t JIX_IMAGE_DEFAULT_MAX_BYTES = 400000000;
uint64_t imageMaxDecodedBytes();
// Sets the bound (tests, and a show that needs more); 0 gives the default.
void imageSetMaxDecodedBytes(uint64_t bytes);
// False, with the reason in error, when a picture of that size does not fit
// the bound or has a side of 0 or over 32768; decoders of other formats
// check with it before they allocate too.
bool imageSizeAllowed(uint64_t width, uint64_t height, uint64_t channels, const char* codec,
                      std::string& error);

// Decodes PNG, JPEG or JPEG 2000 by its first bytes. Grey images come back as
// RGB, grey with alpha and palettes with transparency as RGBA. Data that
// ends before the picture does is refused, as is a picture over the bound.
bool imageDecode(const void* data, size_t size, tyImagePixels& out, std::string& error);
bool imageLoadFile(const std::string& path, tyImagePixels& out, std::string& error);

// Encodes in a given format; quality 1-100 is for JPEG (JPEG 2000 is written
// lossless). JPEG has no alpha: an RGBA image is written without it.
bool imageEncode(const tyImagePixels& pixels, tyImageFormat format, std::vector<uint8_t>& out,
                 std::string& error, int quality = 90);
// Saves in the format of the path's extension.
bool imageSaveFile(const std::string& path, const tyImagePixels& pixels, std::string& error,
                   int quality = 90);
