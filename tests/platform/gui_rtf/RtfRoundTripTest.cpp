// A document built with every format the memo editor sets, written by our
// writer and read back: text and each format property must survive.
#include "platform/gui/internal/Rtf.h"
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QUrl>

namespace {

QTextCharFormat font(const char* family, double pt) {
  QTextCharFormat f;
  f.setFontFamilies({QString(family)});
  f.setFontPointSize(pt);
  return f;
}

void newBlock(QTextCursor& c, const QTextBlockFormat& bf = QTextBlockFormat()) {
  c.insertBlock(bf, font("Arial", 12));
}

void buildSample(QTextDocument& doc) {
  QTextCursor c(&doc);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centred);
  c.insertText("Plain ", font("Arial", 12));
  QTextCharFormat f = font("Arial", 14);
  f.setFontWeight(QFont::Bold);
  c.insertText("bold ", f);
  f = font("DejaVu Serif", 9.5);
  f.setFontItalic(true);
  c.insertText("italic ", f);
  for (auto ul : {QTextCharFormat::SingleUnderline, QTextCharFormat::WaveUnderline,
                  QTextCharFormat::DotLine, QTextCharFormat::DashUnderline}) {
    f = font("Arial", 12);
    f.setUnderlineStyle(ul);
    c.insertText("under ", f);
  }
  f = font("Arial", 12);
  f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  f.setUnderlineColor(QColor(255, 0, 0));
  c.insertText("misspelt ", f);
  c.insertText("named ", font("\u00c7ali Gr\u00fcn \u65e5", 12));
  f = font("Arial", 12);
  f.setFontStrikeOut(true);
  c.insertText("struck ", f);
  f = font("Arial", 12);
  f.setForeground(QColor(200, 0, 0));
  c.insertText("red ", f);
  f.setBackground(QColor(255, 255, 0));
  c.insertText("red on yellow ", f);
  f = font("Arial", 12);
  f.setBackground(QColor(0, 128, 255));
  c.insertText("highlighted ", f);
  f = font("Arial", 12);
  f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  c.insertText("sup", f);
  f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  c.insertText("sub", f);
  f = font("Arial", 12);
  f.setFontCapitalization(QFont::SmallCaps);
  c.insertText(" Small", f);
  f.setFontCapitalization(QFont::AllUppercase);
  c.insertText(" all", f);
  c.insertText(QString::fromUtf8(" Gr\u00fc\u00dfe \u20ac \u2013 \u65e5\u672c \U0001F600 "), font("Arial", 12));
  c.insertText(QString("a\tb") + QChar(0x2028) + "c {braces} back\\slash" + QChar(0x00A0) + "nb" +
                   QChar(0x00AD) + "soft",
               font("Courier New", 10));

  QTextBlockFormat margins;
  margins.setAlignment(Qt::AlignRight);
  margins.setLeftMargin(20);
  margins.setRightMargin(10);
  margins.setTextIndent(-5);
  margins.setTopMargin(6);
  margins.setBottomMargin(37.8);  // 10 mm
  margins.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
  newBlock(c, margins);
  c.insertText("right, indented, one and a half lines", font("Arial", 12));

  QTextBlockFormat fixed;
  fixed.setAlignment(Qt::AlignJustify);
  fixed.setLineHeight(30, QTextBlockFormat::FixedHeight);
  newBlock(c, fixed);
  c.insertText("justified, fixed line height", font("Arial", 12));

  QTextBlockFormat atLeast;
  atLeast.setLineHeight(20, QTextBlockFormat::MinimumHeight);
  newBlock(c, atLeast);
  c.insertText("at least 20 pixels", font("Arial", 12));

  // Lists: two items of each of bullets and numbers, then one item of each
  // other kind, one of them at the second level with its own margin.
  newBlock(c);
  QTextListFormat lf;
  lf.setStyle(QTextListFormat::ListDisc);
  QTextList* disc = c.createList(lf);
  c.insertText("bullet one", font("Arial", 12));
  newBlock(c);
  disc->add(c.block());
  c.insertText("bullet two", font("Arial", 12));
  newBlock(c);
  lf.setStyle(QTextListFormat::ListDecimal);
  QTextList* dec = c.createList(lf);
  c.insertText("first", font("Arial", 12));
  newBlock(c);
  dec->add(c.block());
  c.insertText("second", font("Arial", 12));
  const QTextListFormat::Style others[] = {QTextListFormat::ListLowerAlpha, QTextListFormat::ListCircle,
                                           QTextListFormat::ListSquare, QTextListFormat::ListUpperRoman,
                                           QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperAlpha};
  for (auto style : others) {
    QTextBlockFormat bf;
    if (style == QTextListFormat::ListLowerAlpha) bf.setLeftMargin(8);
    newBlock(c, bf);
    lf.setStyle(style);
    lf.setIndent(style == QTextListFormat::ListLowerAlpha ? 2 : 1);
    c.createList(lf);
    c.insertText("item", font("Arial", 12));
  }

  // An empty paragraph keeps its own size; then a picture between words.
  c.insertBlock(QTextBlockFormat(), font("Arial", 20));
  newBlock(c);
  c.insertText("before ", font("Arial", 12));
  doc.addResource(QTextDocument::ImageResource, QUrl("sample"), rtftest::samplePicture(3, 2));
  QTextImageFormat img;
  img.setName("sample");
  img.setWidth(30);
  img.setHeight(20);
  img.setFontFamilies({QString("Arial")});
  img.setFontPointSize(12);
  c.insertImage(img);
  c.insertText(" after", font("Arial", 12));
}

TEST(RtfRoundTrip, EveryFormatSurvives) {
  QTextDocument doc;
  buildSample(doc);
  const std::string rtf = rtfWriteDocument(&doc);
  rtftest::keepAsFuzzSeed(rtf);
  QTextDocument back;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &back, &err)) << err;
  EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  const auto want = rtftest::describe(doc), got = rtftest::describe(back);
  ASSERT_EQ(got.size(), want.size()) << rtf;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
  // The empty paragraph's own size.
  const QTextBlock empty = back.findBlockByNumber(doc.blockCount() - 2);
  EXPECT_TRUE(empty.text().isEmpty());
  EXPECT_DOUBLE_EQ(empty.charFormat().fontPointSize(), 20.0);
  // Consecutive items stay in one list; different kinds start new ones.
  EXPECT_EQ(back.findBlockByNumber(4).textList(), back.findBlockByNumber(5).textList());
  EXPECT_EQ(back.findBlockByNumber(7).textList()->itemNumber(back.findBlockByNumber(7)), 1);
  EXPECT_NE(back.findBlockByNumber(5).textList(), back.findBlockByNumber(6).textList());
  // A second generation writes the same text as the first.
  EXPECT_EQ(rtfWriteDocument(&back), rtf);
}

TEST(RtfRoundTrip, OutputIsSevenBitAndEmptyDocumentsStayEmpty) {
  QTextDocument doc;
  buildSample(doc);
  for (unsigned char ch : rtfWriteDocument(&doc)) ASSERT_LT(ch, 0x80);

  QTextDocument empty, back;
  back.setPlainText("old content");
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument(rtfWriteDocument(&empty), &back, &err)) << err;
  EXPECT_EQ(back.blockCount(), 1);
  EXPECT_TRUE(back.toPlainText().isEmpty());
}

TEST(RtfRoundTrip, TrailingEmptyParagraphsAreKept) {
  QTextDocument doc;
  doc.setPlainText("one\n\ntwo\n\n");
  QTextDocument back;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument(rtfWriteDocument(&doc), &back, &err)) << err;
  EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  EXPECT_EQ(back.blockCount(), 5);
}

// Two runs whose formats differ only in what RTF does not keep (here the
// letter spacing) are written as one run: the text read back writes out the
// same, as every later generation does.
TEST(RtfRoundTrip, RunsThatRtfCannotTellApartAreWrittenAsOne) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat f;
  f.setFontWeight(QFont::Bold);
  c.insertText("one ", f);
  f.setFontLetterSpacing(120);
  c.insertText("two", f);
  const std::string rtf = rtfWriteDocument(&doc);
  EXPECT_NE(rtf.find("\\b one two}"), std::string::npos) << rtf;
  QTextDocument back;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &back, &err)) << err;
  EXPECT_EQ(rtfWriteDocument(&back), rtf);
}

// Font names the table cannot hold as they are (a ';', a control character,
// blanks around the name, nothing left at all) and a non-breaking space in
// a name write out as the reader reads them, so the text read back writes
// out the same again.
TEST(RtfRoundTrip, FontNamesWriteOutAsTheyReadBack) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat f;
  for (const char16_t* family : {u" Ar;ial\t", u"Gill\u00A0Sans", u"\u007F", u"Mono"}) {
    f.setFontFamilies({QString::fromUtf16(family)});
    c.insertText("x ", f);
  }
  const std::string rtf = rtfWriteDocument(&doc);
  EXPECT_NE(rtf.find(" Arial;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find(" Gill\\~Sans;}"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("fcharset0 ;}"), std::string::npos) << rtf;
  QTextDocument back;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &back, &err)) << err;
  EXPECT_EQ(back.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0), "Arial");
  EXPECT_EQ(rtfWriteDocument(&back), rtf);
}

// A bitmap of an older memo is held to the image layer's bound, as the
// pictures the writer makes of it are when read back.
TEST(RtfRoundTrip, BitmapsBeyondThePictureBoundAreLeftOut) {
  std::string wide = rtftest::dib3x2();
  const uint32_t width = 40000;  // a side over 32768
  for (int i = 0; i < 4; ++i) wide[4 + i] = (char)(width >> (8 * i));
  std::string hex;
  for (unsigned char b : wide) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  QTextDocument doc;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument("{\\rtf1 a{\\pict\\dibitmap0 " + hex + "}b}", &doc, &err)) << err;
  EXPECT_EQ(doc.toPlainText(), "ab");
}

}  // namespace
