/*
 * Turns the bitmap data of an RTF picture into a QImage, either from a bare DIB or from the first
 * bitmap that decodes in a Windows metafile. The metafile path walks the records, cuts out the
 * bytes behind a bitmap-drawing record and passes them to the DIB path, which lets Qt decode them
 * as a BMP file. Input that cannot be used gives a null QImage.
 */
#include "RtfPicture.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image/JixImage.h"

namespace {

// The caller must know that four bytes exist at the offset. The top byte is cast first so that the
// shift by 24 stays unsigned.
uint32_t le32(const QByteArray& b, qsizetype at) {
  const auto* u = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return u[0] | (u[1] << 8) | (u[2] << 16) | ((uint32_t)u[3] << 24);
}

uint16_t le16(const QByteArray& b, qsizetype at) {
  const auto* u = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return (uint16_t)(u[0] | (u[1] << 8));
}

void put32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append((char)((v >> (8 * i)) & 0xFF));
}

constexpr uint16_t kMetaEof = 0x0000;
constexpr uint16_t kMetaDibBitBlt = 0x0940;
constexpr uint16_t kMetaDibStretchBlt = 0x0B41;
constexpr uint16_t kMetaStretchDib = 0x0F43;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

}  // namespace

QImage rtfDecodeDib(const QByteArray& dib) {
  if (dib.size() < 12) return QImage();
  const uint32_t headerSize = le32(dib, 0);
  uint32_t colours = 0, entry = 4, masks = 0;
  // The size is held to the image layer's bound, as pictures of the other
  // formats are, before the bitmap is decoded.
  std::string error;
  if (headerSize == 12) {  // BITMAPCOREHEADER
    if (!imageSizeAllowed(le16(dib, 4), le16(dib, 6), 4, "DIB", error)) return QImage();
    const int bits = le16(dib, 10);
    colours = bits <= 8 ? (1u << bits) : 0;
    entry = 3;
  } else if (headerSize >= 40 && (qsizetype)headerSize <= dib.size()) {
    const int32_t width = (int32_t)le32(dib, 4), height = (int32_t)le32(dib, 8);  // rows bottom-up when > 0
    // Widened to 64 bits first, because the most negative int32_t has no positive counterpart.
    if (!imageSizeAllowed(std::abs((int64_t)width), std::abs((int64_t)height), 4, "DIB", error)) return QImage();
    const int bits = le16(dib, 14);
    const uint32_t compression = le32(dib, 16);
    const uint32_t used = le32(dib, 32);
    colours = used ? used : (bits <= 8 ? (1u << bits) : 0);
    // After a 40-byte header the three 4-byte colour masks lie in front of the colour table, so
    // the pixels start 12 bytes later.
    if (headerSize == 40 && compression == 3) masks = 12;  // BI_BITFIELDS
  } else {
    return QImage();
  }
  // The cap also keeps the offset small: a 40-byte header with 256 colours gives 14 + 40 + 256 * 4
  // = 1078.
  if (colours > 256) return QImage();
  // Qt reads a DIB as a BMP file: put the 14-byte file header in front.
  const uint32_t offset = 14 + headerSize + masks + colours * entry;
  QByteArray bmp("BM");
  put32(bmp, 14 + (uint32_t)dib.size());
  put32(bmp, 0);
  put32(bmp, offset);
  bmp.append(dib);
  QImage img;
  if (!img.loadFromData(bmp, "BMP")) return QImage();
  return img;
}

QImage rtfDecodeMetafileBitmap(const QByteArray& wmf) {
  qsizetype pos = 0;
  if (wmf.size() >= 22 && le32(wmf, 0) == kPlaceableKey) pos = 22;
  if (wmf.size() < pos + 18) return QImage();
  const uint16_t headerWords = le16(wmf, pos + 2);
  if (headerWords < 9) return QImage();
  pos += headerWords * 2;
  while (pos + 6 <= wmf.size()) {
    const uint32_t words = le32(wmf, pos);
    const uint16_t function = le16(wmf, pos + 4);
    // A record holds at least its size and function, 3 words, so the walk moves forward on each
    // turn and stays inside the data.
    if (words < 3 || (qsizetype)words * 2 > wmf.size() - pos) return QImage();
    const qsizetype end = pos + (qsizetype)words * 2;
    qsizetype dibAt = -1;
    // Records that carry a bitmap are longer than their bitmap-less form.
    if (function == kMetaDibBitBlt && words != (uint32_t)(function >> 8) + 3) dibAt = pos + 6 + 4 + 6 * 2;
    else if (function == kMetaDibStretchBlt && words != (uint32_t)(function >> 8) + 3) dibAt = pos + 6 + 4 + 8 * 2;
    else if (function == kMetaStretchDib) dibAt = pos + 6 + 4 + 9 * 2;
    else if (function == kMetaEof) return QImage();
    if (dibAt >= 0 && dibAt < end) {
      QImage img = rtfDecodeDib(wmf.mid(dibAt, end - dibAt));
      // A bitmap that does not decode leaves the search running, so a later record can still
      // supply the picture.
      if (!img.isNull()) return img;
    }
    pos = end;
  }
  return QImage();
}
