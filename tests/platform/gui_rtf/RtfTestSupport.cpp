/*
 * Gives the RTF tests their sample data and a way to compare documents as text. The describe
 * function turns a document into lines, one for each paragraph and one for each run of equal
 * format, so two documents match when their lines do. The picture helpers build small images, a
 * bitmap and a metafile around it byte by byte, so the expected pixels are known in advance. RTF
 * texts can also be saved to a folder named by an environment variable.
 */
#include "RtfTestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace rtftest {
namespace {

// Two decimals hide the tiny differences left by converting units: 13.3333 and 13.3334 both give
// "13.33".
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

// Properties that are not set show as "-" or are left out, so a lost property and one set to its
// default can be told apart where the test is on hasProperty.
std::string charDesc(const QTextDocument& doc, const QTextCharFormat& f) {
  std::string s;
  const QStringList fam = f.fontFamilies().toStringList();
  s += "font=" + (fam.isEmpty() ? std::string("-") : fam.first().toStdString());
  s += " pt=" + (f.hasProperty(QTextFormat::FontPointSize) ? num(f.fontPointSize()) : "-");
  s += f.fontWeight() >= QFont::DemiBold ? " bold" : "";
  s += f.fontItalic() ? " italic" : "";
  s += f.fontStrikeOut() ? " strike" : "";
  s += " ul=" + std::to_string((int)f.underlineStyle());
  if (f.underlineColor().isValid()) s += "/" + f.underlineColor().name().toStdString();
  // A brush set to NoBrush paints nothing and is treated like no colour at all.
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    s += " fg=" + f.foreground().color().name().toStdString();
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
    s += " bg=" + f.background().color().name().toStdString();
  s += " va=" + std::to_string((int)f.verticalAlignment());
  if (f.hasProperty(QTextFormat::FontCapitalization))
    s += " caps=" + std::to_string((int)f.fontCapitalization());
  if (f.isImageFormat()) {
    const QTextImageFormat im = f.toImageFormat();
    QImage img = doc.resource(QTextDocument::ImageResource, QUrl(im.name())).value<QImage>();
    // One fixed pixel format makes the hash depend on the colours and not on how the image was
    // stored. At four bytes a pixel the rows also have no padding that could differ.
    img = img.convertToFormat(QImage::Format_ARGB32);
    QByteArray bits(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    s += " image " + num(im.width()) + "x" + num(im.height()) + " pixels " +
         std::to_string(img.width()) + "x" + std::to_string(img.height()) + " " +
         QCryptographicHash::hash(bits, QCryptographicHash::Md5).toHex().toStdString();
  }
  return s;
}

std::string blockDesc(const QTextBlock& b) {
  const QTextBlockFormat f = b.blockFormat();
  int align = (int)(f.alignment() & Qt::AlignHorizontal_Mask);
  // No alignment set and explicit left describe alike.
  if (align == 0) align = Qt::AlignLeft;
  std::string s = "align=" + std::to_string(align) + " li=" + num(f.leftMargin()) +
                  " ri=" + num(f.rightMargin()) + " fi=" + num(f.textIndent()) +
                  " sb=" + num(f.topMargin()) + " sa=" + num(f.bottomMargin());
  if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
    s += " lh=" + std::to_string(f.lineHeightType()) + "/" + num(f.lineHeight());
  if (QTextList* l = b.textList())
    s += " list=" + std::to_string((int)l->format().style()) + "/" +
         std::to_string(l->format().indent()) + " item=" + std::to_string(l->itemNumber(b));
  return s;
}

void le16(std::string& s, int v) {
  s += (char)(v & 0xFF);
  s += (char)((v >> 8) & 0xFF);
}
// Low half first, so 0x00CC0020 becomes the bytes 20 00 CC 00.
void le32(std::string& s, uint32_t v) {
  le16(s, (int)(v & 0xFFFF));
  le16(s, (int)(v >> 16));
}

}  // namespace

std::vector<std::string> describe(const QTextDocument& doc) {
  std::vector<std::string> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    out.push_back(blockDesc(b));
    std::string run, last;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const std::string d = charDesc(doc, fr.charFormat());
      // Fragments are joined while their descriptions are equal, so formats that differ just in
      // something charDesc leaves out do not split a run. The check on run keeps the first
      // fragment from writing out an empty line.
      if (d != last && !run.empty()) {
        out.push_back("  [" + last + "] " + run);
        run.clear();
      }
      last = d;
      run += fr.text().toStdString();
    }
    // The last run has no following change to write it out. An empty paragraph has no run and
    // gives its paragraph line alone.
    if (!run.empty()) out.push_back("  [" + last + "] " + run);
  }
  return out;
}

// Each pixel differs from its neighbours, so swapped or shifted pixels show: (3, 2) is red 130,
// green 145. In larger pictures the values wrap at 256, as qRgba keeps the low byte: x = 7 gives
// 290, stored as 34.
QImage samplePicture(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgba(40 * x + 10, 70 * y + 5, 200, 255));
  return img;
}

std::string hexOf(const QImage& img, const char* format) {
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format);
  return data.toHex().toStdString();
}

// Rows go bottom first, each padded to four bytes.
std::string dib3x2() {
  std::string d;
  // These fields make up the 40 bytes that the first one states: width 3, height 2, one plane, 24
  // bits a pixel, then six zero fields.
  le32(d, 40); le32(d, 3); le32(d, 2); le16(d, 1); le16(d, 24);
  le32(d, 0); le32(d, 0); le32(d, 0); le32(d, 0); le32(d, 0); le32(d, 0);
  const unsigned char rows[2][3][3] = {{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}},          // bottom: BGR
                                       {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};  // top
  for (auto& row : rows) {
    for (auto& px : row) d.append(reinterpret_cast<const char*>(px), 3);
    // Three pixels take 9 bytes, so 3 more fill the row to 12. The whole bitmap is 40 + 2 * 12 =
    // 64 bytes.
    d.append(3, '\0');
  }
  return d;
}

std::string metafileOf(const std::string& dib) {
  std::string rec;
  le32(rec, 0x00CC0020);  // SRCCOPY
  for (int v : {2, 3, 0, 0, 2, 3, 0, 0}) le16(rec, v);
  rec += dib;
  std::string body;
  // Sizes in a metafile count 16-bit words, and the record's own size and type fields take 3 of
  // them. With dib3x2 the record data is 20 + 64 = 84 bytes, so this is 3 + 42 = 45.
  le32(body, (uint32_t)(3 + rec.size() / 2));
  le16(body, 0x0B41);
  body += rec;
  le32(body, 3);  // end of file
  le16(body, 0);
  std::string wmf;
  le16(wmf, 1); le16(wmf, 9); le16(wmf, 0x0300);
  // The header's 18 bytes count in the total: with dib3x2 that is (18 + 96) / 2 = 57 words. The
  // next size is that of the largest record, the bitmap's.
  le32(wmf, (uint32_t)((18 + body.size()) / 2)); le16(wmf, 0);
  le32(wmf, (uint32_t)(3 + rec.size() / 2)); le16(wmf, 0);
  return wmf + body;
}

// Does nothing unless the variable is set and not empty. Files are numbered from 1 within one run
// of the program, and one that cannot be opened is skipped without failing the test.
void keepAsFuzzSeed(const std::string& rtf) {
  const char* dir = std::getenv("JIX_FUZZ_SEED_DIR");
  if (!dir || !*dir) return;
  static int nSeed = 0;
  if (std::FILE* f = std::fopen((std::string(dir) + "/memo-" + std::to_string(++nSeed) + ".rtf").c_str(), "wb")) {
    std::fwrite(rtf.data(), 1, rtf.size(), f);
    std::fclose(f);
  }
}

}  // namespace rtftest
