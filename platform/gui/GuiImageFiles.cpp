// Image files for the window layer: PNG, JPEG and JPEG 2000 go through our own
// codecs (jix_image); BMP, which those do not read, stays with Qt's reader.
#include <QByteArray>
#include <QImage>

#include "GuiInternal.h"
#include "platform/image/JixImage.h"

namespace {
QImage fromPixels(const tyImagePixels& px) {
  const QImage::Format f = px.channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
  // The view borrows px.data; copy() gives the image its own pixels.
  QImage view(px.data.data(), px.width, px.height, px.width * px.channels, f);
  return view.copy();
}

// A bitmap that Qt's reader took (under Qt's own allocation limit) is held
// to the image layer's bound too, so that every picture meets one rule.
QImage withinBound(const QImage& img) {
  std::string error;
  if (img.isNull() || imageSizeAllowed(img.width(), img.height(), 4, "BMP", error)) return img;
  return QImage();
}

tyImagePixels toPixels(const QImage& img) {
  tyImagePixels px;
  const bool alpha = img.hasAlphaChannel();
  QImage c = img.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  px.width = c.width();
  px.height = c.height();
  px.channels = alpha ? 4 : 3;
  const size_t row = (size_t)px.width * px.channels;
  px.data.resize(row * px.height);
  for (int y = 0; y < px.height; ++y)
    std::copy_n(c.constScanLine(y), row, px.data.data() + row * y);
  return px;
}
}  // namespace

namespace guiint {

QImage guiDecodeImageData(const void* data, size_t size) {
  if (!data || size == 0) return QImage();
  if (imageFormatOfData(data, size) != tyImageFormat::Unknown) {
    tyImagePixels px;
    std::string error;
    if (!imageDecode(data, size, px, error)) return QImage();
    return fromPixels(px);
  }
  QImage img;
  img.loadFromData(static_cast<const uchar*>(data), (int)size, "BMP");
  return withinBound(img);
}

QImage guiReadImageFile(const std::string& path) {
  QImage img;
  tyImagePixels px;
  std::string error;
  if (imageLoadFile(path, px, error)) return fromPixels(px);
  // Ours refused it: a BMP (or a file named wrongly) may still be Qt's to read.
  img.load(QString::fromStdString(path), "BMP");
  return withinBound(img);
}

bool guiWriteImageFile(const QImage& img, const std::string& path) {
  if (img.isNull()) return false;
  if (imageFormatOfPath(path) == tyImageFormat::Unknown) return img.save(QString::fromStdString(path));
  std::string error;
  return imageSaveFile(path, toPixels(img), error);
}

}  // namespace guiint
