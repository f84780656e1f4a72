// JPEG through libjpeg-turbo. The library reports fatal errors by calling
// error_exit, which must not return: we jump back to the caller's setjmp. Only
// plain data lives between setjmp and the jump, so nothing is left undestroyed.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "ImageCodecs.h"

namespace {
struct tyJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

void jpegErrorExit(j_common_ptr info) {
  auto* err = reinterpret_cast<tyJpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings would otherwise go to stderr. A file whose data ends early, at
// the end of the file or at a marker (an end marker right after a few bytes
// of picture), decodes with grey in place of its missing rows: we note it
// and refuse the file.
void jpegQuiet(j_common_ptr info, int level) {
  auto* err = reinterpret_cast<tyJpegError*>(info->err);
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) err->truncated = true;
}
}  // namespace

bool jpegDecode(const uint8_t* data, size_t size, tyImagePixels& out, std::string& error) {
  jpeg_decompress_struct info{};
  tyJpegError err{};
  std::vector<uint8_t> buf;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.emit_message = jpegQuiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    error = std::string("JPEG: ") + err.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, (unsigned long)size);
  jpeg_read_header(&info, TRUE);
  // CMYK files are rare here; libjpeg turns everything else into RGB.
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&info);
    error = "JPEG: CMYK images are not supported";
    return false;
  }
  info.out_color_space = JCS_RGB;
  // The header's claim is checked before the library or we allocate for it;
  // the library's own working memory (whole-image buffers of progressive
  // files) is held to the same bound.
  if (!imageSizeAllowed(info.image_width, info.image_height, 3, "JPEG", error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.mem->max_memory_to_use = (long)std::min<uint64_t>(imageMaxDecodedBytes(), LONG_MAX);
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    error = "JPEG: bad image size";
    return false;
  }
  size_t stride = (size_t)info.output_width * 3;
  buf.resize(stride * info.output_height);
  // Data that ends early is refused as soon as the library runs out of it,
  // not after the rest of the picture has been filled in with grey.
  while (info.output_scanline < info.output_height && !err.truncated) {
    JSAMPROW row = buf.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (!err.truncated) jpeg_finish_decompress(&info);
  if (err.truncated) {
    jpeg_destroy_decompress(&info);
    error = "JPEG: the file is truncated";
    return false;
  }
  out.width = (int)info.output_width;
  out.height = (int)info.output_height;
  out.channels = 3;
  out.data = std::move(buf);
  jpeg_destroy_decompress(&info);
  return true;
}

bool jpegEncode(const tyImagePixels& pixels, int quality, std::vector<uint8_t>& out, std::string& error) {
  jpeg_compress_struct info{};
  tyJpegError err{};
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  std::vector<uint8_t> row((size_t)pixels.width * 3);
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.emit_message = jpegQuiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(mem);
    error = std::string("JPEG: ") + err.message;
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &mem, &memSize);
  info.image_width = (JDIMENSION)pixels.width;
  info.image_height = (JDIMENSION)pixels.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t stride = (size_t)pixels.width * pixels.channels;
  while (info.next_scanline < info.image_height) {
    const uint8_t* src = pixels.data.data() + stride * info.next_scanline;
    for (int x = 0; x < pixels.width; ++x)
      for (int c = 0; c < 3; ++c) row[(size_t)x * 3 + c] = src[(size_t)x * pixels.channels + c];
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  out.assign(mem, mem + memSize);
  jpeg_destroy_compress(&info);
  std::free(mem);
  return true;
}
