// PNG through libpng's simplified API, which reports errors in its own record
// instead of jumping.
#include <png.h>

#include "ImageCodecs.h"

// Converts between PNG bytes and packed rows of RGB or RGBA bytes, in two libpng steps each way:
// decoding reads the header, checks the claimed size and then reads the pixels; encoding measures
// the result and then writes it. Decoding fills out only after both steps have succeeded.
bool pngDecode(const uint8_t* data, size_t size, tyImagePixels& out, std::string& error) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    error = std::string("PNG: ") + img.message;
    return false;
  }
  bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (!imageSizeAllowed(img.width, img.height, alpha ? 4 : 3, "PNG", error)) {
    // libpng holds its read state from the begin call until the finish call, so leaving between
    // them must free it.
    png_image_free(&img);
    return false;
  }
  // Setting the format before the finish call makes libpng convert: grey and palette pixels arrive
  // as RGB or RGBA.
  img.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
    error = std::string("PNG: ") + img.message;
    png_image_free(&img);
    return false;
  }
  out.width = (int)img.width;
  out.height = (int)img.height;
  out.channels = alpha ? 4 : 3;
  out.data = std::move(buf);
  return true;
}

bool pngEncode(const tyImagePixels& pixels, std::vector<uint8_t>& out, std::string& error) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32)pixels.width;
  img.height = (png_uint_32)pixels.height;
  img.format = pixels.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // Without a buffer this call only stores the needed byte count in size.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data.data(), 0, nullptr)) {
    error = std::string("PNG: ") + img.message;
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data.data(), 0, nullptr)) {
    error = std::string("PNG: ") + img.message;
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}
