// Damaged copies of real RTF (bytes changed, dropped, doubled, cut off) must
// each either read or be refused with a message; nothing else may happen.
#include "platform/gui/internal/Rtf.h"
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

#include <QTextCursor>

#include <random>

namespace {

// Builds a small document, writes it with rtfWriteDocument and splices in more forms by hand, so
// that the damage also lands on list tables, fallback bytes and raw bytes.
std::string seedText() {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat f;
  f.setFontFamilies({QString("Arial")});
  f.setFontWeight(QFont::Bold);
  f.setForeground(QColor(10, 20, 30));
  c.insertText(QString::fromUtf8("Caf\u00e9 \u65e5\u672c {x} \\ tab\there"), f);
  QTextBlockFormat bf;
  bf.setAlignment(Qt::AlignRight);
  bf.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
  c.insertBlock(bf);
  QTextListFormat lf;
  lf.setStyle(QTextListFormat::ListDecimal);
  c.createList(lf);
  c.insertText("item");
  doc.addResource(QTextDocument::ImageResource, QUrl("p"), QImage(2, 2, QImage::Format_RGB32));
  QTextImageFormat im;
  im.setName("p");
  c.insertImage(im);
  std::string rtf = rtfWriteDocument(&doc);
  rtf.insert(rtf.rfind('}'),
             "{\\*\\listtable{\\list{\\listlevel\\levelnfc4}\\listid3}}{\\*\\listoverridetable"
         "{\\listoverride\\listid3\\ls2}}\\ls2\\ilvl0 \\uc2\\u8364\\'80\\'81\\bin2 ab");
  std::string err;
  QTextDocument check;
  // The undamaged seed has to read, or the refusals counted later would say nothing about the
  // damage.
  EXPECT_TRUE(rtfReadIntoDocument(rtf, &check, &err)) << err;
  rtftest::keepAsFuzzSeed(rtf);
  return rtf;
}

TEST(RtfMutation, DamagedTextReadsOrIsRefused) {
  const std::string seed = seedText();
  std::mt19937 rng(20261216);
  const char alphabet[] = "{}\\'*;0123456789-abfluscpr \n\x80\xff";
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string t = seed;
    const int edits = 1 + (int)(rng() % 6);
    // A cut at 0 leaves no text, and rng() % t.size() would then divide by zero, so an empty copy
    // ends the edits.
    for (int e = 0; e < edits && !t.empty(); ++e) {
      const size_t at = rng() % t.size();
      switch (rng() % 4) {
        case 0: t[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
        // A count that runs past the end is cut to what is left, here and in the substr below.
        case 1: t.erase(at, 1 + rng() % 8); break;
        case 2: t.insert(at, t.substr(at, 1 + rng() % 16)); break;
        default: t.resize(at); break;
      }
    }
    QTextDocument doc;
    std::string err;
    if (!rtfReadIntoDocument(t, &doc, &err)) {
      ++refused;
      ASSERT_EQ(err.rfind("RTF line ", 0), 0u) << err;
      ASSERT_EQ(rtfPlainText(t), "");
    } else {
      ASSERT_TRUE(err.empty());
      // Whatever was read writes out and reads back again.
      QTextDocument again;
      ASSERT_TRUE(rtfReadIntoDocument(rtfWriteDocument(&doc), &again, &err)) << err;
      ASSERT_EQ(again.toPlainText(), doc.toPlainText());
    }
  }
  // The damage is real: a good share of the copies is refused, not all.
  EXPECT_GT(refused, 300);
  EXPECT_LT(refused, 2900);
}

}  // namespace

#include "platform/gui/internal/RtfPicture.h"
#include "RtfTestSupport.h"

namespace {

TEST(RtfMutation, DamagedMetafilesAndBitmapsDecodeOrGiveNothing) {
  const std::string wmf = rtftest::metafileOf(rtftest::dib3x2());
  std::mt19937 rng(7);
  int decoded = 0, dibs = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string t = wmf;
    // The bound is drawn again before each pass. The first pass always runs (0 < 1 + r), and a
    // fifth cannot, since 4 < 1 + 3 is false.
    for (int e = 0; e < 1 + (int)(rng() % 4); ++e) {
      const size_t at = rng() % t.size();
      if (rng() % 5 == 0) t.resize(at);
      else t[at] = (char)(rng() & 0xFF);
      if (t.empty()) break;
    }
    const QByteArray b = QByteArray::fromStdString(t);
    const QImage a = rtfDecodeMetafileBitmap(b);
    // metafileOf puts 18 bytes of file header, 6 of record header and 20 of record fields before
    // the bitmap: 44 in all. For a copy cut shorter than that, mid() gives an empty array.
    const QImage d = rtfDecodeDib(b.mid(44));  // where the record holds the bitmap
    if (!a.isNull()) ++decoded;
    if (!d.isNull()) ++dibs;
    EXPECT_TRUE(a.isNull() || (a.width() > 0 && a.height() > 0));
    EXPECT_TRUE(d.isNull() || (d.width() > 0 && d.height() > 0));
  }
  EXPECT_GT(decoded, 0);
  EXPECT_GT(dibs, 0);
}

}  // namespace
