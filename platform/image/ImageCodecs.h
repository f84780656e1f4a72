// The codecs behind JixImage.h, one per library.
#pragma once

#include "JixImage.h"

bool pngDecode(const uint8_t* data, size_t size, tyImagePixels& out, std::string& error);
bool pngEncode(const tyImagePixels& pixels, std::vector<uint8_t>& out, std::string& error);
bool jpegDecode(const uint8_t* data, size_t size, tyImagePixels& out, std::string& error);
bool jpegEncode(const tyImagePixels& pixels, int quality, std::vector<uint8_t>& out, std::string& error);
// codestream: a bare J2K codestream instead of the JP2 file format.
bool jp2Decode(const uint8_t* data, size_t size, bool codestream, tyImagePixels& out, std::string& error);
bool jp2Encode(const tyImagePixels& pixels, bool codestream, std::vector<uint8_t>& out, std::string& error);

// Largest width or height we accept.
constexpr int JIX_IMAGE_MAX_SIDE = 32768;
