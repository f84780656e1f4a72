// JPEG 2000 through OpenJPEG, reading from and writing to memory streams.
#include <algorithm>
#include <cstring>

#include <openjpeg.h>

#include "ImageCodecs.h"

namespace {
// Decodes and encodes JPEG 2000 in memory, with OpenJPEG reading and writing through the callbacks
// below. They share this record as their user data: a set out pointer means writing to a growing
// vector, a null one means reading the fixed block at data. jp2Decode reads the header, checks the
// size, decodes, then has toPixels turn the component planes into interleaved 8-bit RGB or RGBA.
// jp2Encode goes the other way, splitting interleaved pixels into planes. The record has to
// outlive the stream made over it, since makeStream hands over its address only.
struct tyMemStream {
  const uint8_t* data = nullptr;  // reading
  std::vector<uint8_t>* out = nullptr;  // writing
  size_t size = 0;
  size_t pos = 0;
};

OPJ_SIZE_T memRead(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<tyMemStream*>(user);
  // OpenJPEG takes -1, not 0, as the end of the data.
  if (s->pos >= s->size) return (OPJ_SIZE_T)-1;
  size_t k = std::min((size_t)n, s->size - s->pos);
  std::memcpy(buffer, s->data + s->pos, k);
  s->pos += k;
  return k;
}

OPJ_SIZE_T memWrite(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<tyMemStream*>(user);
  // Grows only when the write passes the end: after a seek back, bytes already written are
  // replaced in place, as when a box length is filled in later.
  if (s->pos + n > s->out->size()) s->out->resize(s->pos + n);
  std::memcpy(s->out->data() + s->pos, buffer, n);
  s->pos += n;
  return n;
}

OPJ_OFF_T memSkip(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<tyMemStream*>(user);
  size_t limit = s->out ? SIZE_MAX / 2 : s->size;
  if (n < 0 && (size_t)(-n) > s->pos) return -1;
  size_t next = s->pos + n;
  // A skip past the end of the input stops there and returns the distance really moved: at 90 of
  // 100 bytes, a skip of 20 returns 10.
  if (next > limit) next = limit;
  OPJ_OFF_T moved = (OPJ_OFF_T)next - (OPJ_OFF_T)s->pos;
  s->pos = next;
  if (s->out && s->pos > s->out->size()) s->out->resize(s->pos);
  return moved;
}

OPJ_BOOL memSeek(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<tyMemStream*>(user);
  // Seeking to exactly the end of the input is allowed; the next read then reports the end.
  if (n < 0 || (!s->out && (size_t)n > s->size)) return OPJ_FALSE;
  s->pos = (size_t)n;
  if (s->out && s->pos > s->out->size()) s->out->resize(s->pos);
  return OPJ_TRUE;
}

opj_stream_t* makeStream(tyMemStream& mem, bool input) {
  opj_stream_t* st = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE);
  if (!st) return nullptr;
  opj_stream_set_user_data(st, &mem, nullptr);
  if (input) {
    opj_stream_set_read_function(st, memRead);
    // The library works out from this length how many bytes are left, so mem.size must be set
    // before makeStream is called.
    opj_stream_set_user_data_length(st, mem.size);
  } else {
    opj_stream_set_write_function(st, memWrite);
  }
  opj_stream_set_skip_function(st, memSkip);
  opj_stream_set_seek_function(st, memSeek);
  return st;
}

// The first error OpenJPEG reports, for the caller's message.
void onError(const char* msg, void* user) {
  auto* text = static_cast<std::string*>(user);
  // Trailing newlines and blanks are cut, as the text becomes part of a one-line message.
  if (text->empty()) {
    *text = msg;
    while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
  }
}
void onQuiet(const char*, void*) {}

void setHandlers(opj_codec_t* codec, std::string* message) {
  opj_set_error_handler(codec, onError, message);
  opj_set_warning_handler(codec, onQuiet, nullptr);
  opj_set_info_handler(codec, onQuiet, nullptr);
}

// One component sample scaled to 8 bits.
inline int sample8(const opj_image_comp_t& c, int raw) {
  int64_t v = raw;
  // Signed samples are moved up to start at 0: at 8 bits, -128 becomes 0 and 127 becomes 255.
  if (c.sgnd) v += int64_t(1) << (c.prec - 1);
  // Deeper samples lose their low bits (12 bits: 4095 >> 4 = 255). Shallower ones are stretched so
  // that their maximum reaches 255 (4 bits: 7 * 255 / 15 = 119); a plain shift would leave white
  // at 240.
  if (c.prec > 8) v >>= (c.prec - 8);
  else if (c.prec < 8) v = v * 255 / ((1 << c.prec) - 1);
  return (int)std::clamp<int64_t>(v, 0, 255);
}

bool toPixels(const opj_image_t* img, tyImagePixels& out, std::string& error) {
  if (img->numcomps < 1 || !img->comps) {
    error = "JPEG 2000: no image components";
    return false;
  }
  const opj_image_comp_t& c0 = img->comps[0];
  int w = (int)c0.w, h = (int)c0.h;
  if (w <= 0 || h <= 0 || w > JIX_IMAGE_MAX_SIDE || h > JIX_IMAGE_MAX_SIDE) {
    error = "JPEG 2000: bad image size";
    return false;
  }
  int n = (int)img->numcomps;
  bool grey = n < 3;
  // One component is grey, two are grey and alpha, three are colour, four or more are colour and
  // alpha; those after the fourth are ignored.
  bool alpha = n == 2 || n >= 4;
  int colour = grey ? 1 : 3;
  for (int i = 0; i < (alpha ? colour + 1 : colour); ++i) {
    const opj_image_comp_t& c = img->comps[i];
    // Checks just the components read below. The precision range keeps the shifts in sample8
    // defined, and dx and dy are divisors in the lambda.
    if (!c.data || c.prec < 1 || c.prec > 31 || c.dx == 0 || c.dy == 0) {
      error = "JPEG 2000: bad or missing component data";
      return false;
    }
  }
  bool ycc = !grey && img->color_space == OPJ_CLRSPC_SYCC;
  out.width = w;
  out.height = h;
  out.channels = alpha ? 4 : 3;
  out.data.assign((size_t)w * h * out.channels, 255);
  auto at = [&](int comp, int x, int y) {
    const opj_image_comp_t& c = img->comps[comp];
    // Subsampled components (4:2:0 and the like) are read at the nearest sample.
    int sx = std::min<int>((int)(x * c0.dx / c.dx), (int)c.w - 1);
    // With c0.dy 1 and c.dy 2, rows 6 and 7 both read row 3. The minimum keeps the last rows
    // inside a component that has fewer.
    int sy = std::min<int>((int)(y * c0.dy / c.dy), (int)c.h - 1);
    return sample8(c, c.data[(size_t)sy * c.w + sx]);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = out.data.data() + ((size_t)y * w + x) * out.channels;
      if (grey) {
        p[0] = p[1] = p[2] = (uint8_t)at(0, x, y);
      } else if (ycc) {
        // Chroma is centred on 128. Y 76, Cb 85, Cr 255 gives 254, 0, 0, nearly pure red; the
        // clamp catches sums just outside the byte range.
        double Y = at(0, x, y), cb = at(1, x, y) - 128.0, cr = at(2, x, y) - 128.0;
        p[0] = (uint8_t)std::clamp((int)(Y + 1.402 * cr + 0.5), 0, 255);
        p[1] = (uint8_t)std::clamp((int)(Y - 0.344136 * cb - 0.714136 * cr + 0.5), 0, 255);
        p[2] = (uint8_t)std::clamp((int)(Y + 1.772 * cb + 0.5), 0, 255);
      } else {
        for (int k = 0; k < 3; ++k) p[k] = (uint8_t)at(k, x, y);
      }
      // The alpha plane follows the colour planes: index 1 for grey, 3 for colour.
      if (alpha) p[3] = (uint8_t)at(colour, x, y);
    }
  }
  return true;
}
// The picture a header describes, against the decode bound: its size, and
// its component count (the library keeps every component whole).
bool headerSizeAllowed(const opj_image_t* img, std::string& error) {
  // Must come before the subtractions below: the coordinates are unsigned, and a reversed pair
  // would wrap to a huge size.
  if (img->x1 <= img->x0 || img->y1 <= img->y0 || img->numcomps < 1) {
    error = "JPEG 2000: bad image size";
    return false;
  }
  // Grey counts as three channels because toPixels widens it to RGB.
  return imageSizeAllowed(img->x1 - img->x0, img->y1 - img->y0, std::max<uint32_t>(img->numcomps, 3),
                          "JPEG 2000", error);
}
}  // namespace

bool jp2Decode(const uint8_t* data, size_t size, bool codestream, tyImagePixels& out, std::string& error) {
  tyMemStream mem;
  mem.data = data;
  mem.size = size;
  std::string message;
  opj_codec_t* codec = opj_create_decompress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  opj_stream_t* stream = makeStream(mem, true);
  opj_image_t* img = nullptr;
  bool ok = false;
  bool sizeRefused = false;
  if (codec && stream) {
    setHandlers(codec, &message);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    // Strict decoding refuses a codestream that ends before the picture does.
    ok = opj_setup_decoder(codec, &params) && opj_decoder_set_strict_mode(codec, OPJ_TRUE) &&
         opj_read_header(stream, codec, &img) && img;
    // The header's size is checked before the library allocates the samples.
    if (ok && !headerSizeAllowed(img, error)) {
      // Keeps the message headerSizeAllowed has set from being replaced by the general one below.
      sizeRefused = true;
      ok = false;
    }
    ok = ok && opj_decode(codec, stream, img) && opj_end_decompress(codec, stream);
  }
  // toPixels sets its own error, so the library's message is used only when a library step failed.
  if (ok) ok = toPixels(img, out, error);
  else if (!sizeRefused)
    error = "JPEG 2000: " + (message.empty() ? std::string("cannot decode the image") : message);
  if (img) opj_image_destroy(img);
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  if (!ok) out = tyImagePixels();
  return ok;
}

bool jp2Encode(const tyImagePixels& pixels, bool codestream, std::vector<uint8_t>& out, std::string& error) {
  const int n = pixels.channels;
  opj_image_cmptparm_t cp[4];
  std::memset(cp, 0, sizeof(cp));
  // Needs 3 or 4 channels and data of matching size, which imageEncode has checked: cp has room
  // for four, and the copy below does not test bounds.
  for (int i = 0; i < n; ++i) {
    cp[i].dx = cp[i].dy = 1;
    cp[i].w = (OPJ_UINT32)pixels.width;
    cp[i].h = (OPJ_UINT32)pixels.height;
    cp[i].prec = 8;
    cp[i].sgnd = 0;
  }
  opj_image_t* img = opj_image_create((OPJ_UINT32)n, cp, OPJ_CLRSPC_SRGB);
  if (!img) {
    error = "JPEG 2000: out of memory";
    return false;
  }
  // Creating the image sets up the components only; the picture's area on the reference grid has
  // to be set by hand.
  img->x0 = img->y0 = 0;
  img->x1 = (OPJ_UINT32)pixels.width;
  img->y1 = (OPJ_UINT32)pixels.height;
  if (n == 4) img->comps[3].alpha = 1;
  const size_t count = (size_t)pixels.width * pixels.height;
  // Sample c of pixel i lies at i * n + c: in RGBA, the green of pixel 2 is byte 9.
  for (int c = 0; c < n; ++c)
    for (size_t i = 0; i < count; ++i) img->comps[c].data[i] = pixels.data[i * n + c];

  opj_cparameters_t params;
  // The defaults include 6 resolutions, which the loop below lowers: a shorter side of 16 gives 5,
  // since 1 << 4 still fits.
  opj_set_default_encoder_parameters(&params);
  params.tcp_numlayers = 1;
  params.tcp_rates[0] = 0;  // lossless
  params.cp_disto_alloc = 1;
  // The colour transform works on the first three components, which must be of equal size, as they
  // are here.
  params.tcp_mct = 1;
  // Fewer resolutions than the default for small images (icons, thumbnails).
  int side = std::min(pixels.width, pixels.height);
  while (params.numresolution > 1 && (1 << (params.numresolution - 1)) > side) --params.numresolution;

  std::string message;
  tyMemStream mem;
  mem.out = &out;
  out.clear();
  opj_codec_t* codec = opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  opj_stream_t* stream = makeStream(mem, false);
  bool ok = false;
  if (codec && stream) {
    setHandlers(codec, &message);
    // The order is fixed, and out is complete only after opj_end_compress has flushed the stream.
    ok = opj_setup_encoder(codec, &params, img) && opj_start_compress(codec, img, stream) &&
         opj_encode(codec, stream) && opj_end_compress(codec, stream);
  }
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  opj_image_destroy(img);
  if (!ok) {
    // Drops the bytes written before the failure, so that the caller does not get half a file.
    out.clear();
    error = "JPEG 2000: " + (message.empty() ? std::string("cannot encode the image") : message);
  }
  return ok;
}
