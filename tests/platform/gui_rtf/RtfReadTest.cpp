// Hand-written RTF as other word processors write it, read into documents.
#include "platform/gui/internal/Rtf.h"
#include "RtfTestSupport.h"
#include "ImageClaims.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QUrl>

namespace {

std::string utf8(const QTextDocument& d) { return d.toPlainText().toStdString(); }

// A cursor reports the format of the character before it, hence the + 1: offset 0 puts the cursor
// after the block's first character.
QTextCharFormat formatAt(const QTextDocument& d, int block, int offset) {
  QTextCursor c(d.findBlockByNumber(block));
  c.setPosition(c.block().position() + offset + 1);
  return c.charFormat();
}

TEST(RtfRead, SmallEditorFileWithBulletsColoursAndSpacing) {
  // The conversion from a literal stops at the first zero byte, so the closing \0 is not part of
  // rtf and the text ends with the line break after the last brace.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
      "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
      "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
      "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs22\\lang9 Title \\cf1\\b red bold\\cf0\\b0\\par\r\n"
      "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\sa200"
      "\\sl276\\slmult1 first\\par\r\n"
      "{\\pntext\\f1\\'B7\\tab}second\\par\r\n"
      "\\pard\\sa200\\sl276\\slmult1\\highlight2 marked\\highlight0  plain\\par\r\n"
      "}\r\n\0";
  QTextDocument d;
  std::string err;
  rtftest::keepAsFuzzSeed(rtf);
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &d, &err)) << err;
  // The \pntext groups hold a bullet and a tab for readers without lists. Neither may turn up in
  // the text, because the paragraphs become real list items.
  EXPECT_EQ(utf8(d), "Title red bold\nfirst\nsecond\nmarked plain");

  const QTextBlock title = d.findBlockByNumber(0);
  EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(title.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
  // \sl276 with \slmult1 counts in 240ths of a line: 276 / 240 = 1.15, so 115 percent.
  EXPECT_DOUBLE_EQ(title.blockFormat().lineHeight(), 115.0);
  // Twips become pixels at 15 to one (1440 to the inch, 96 pixels to the inch), so \sa200 is 13.33
  // pixels.
  EXPECT_NEAR(title.blockFormat().bottomMargin(), 200 / 15.0, 1e-9);
  // "Title " fills offsets 0 to 5, so offset 7 is the 'e' of "red", after \cf1 and \b.
  const QTextCharFormat plain = formatAt(d, 0, 0), red = formatAt(d, 0, 7);
  EXPECT_EQ(plain.fontFamilies().toStringList().value(0), "Calibri");
  // \fs counts half points: 22 is 11 points.
  EXPECT_DOUBLE_EQ(plain.fontPointSize(), 11.0);
  EXPECT_NE(plain.fontWeight(), QFont::Bold);
  // No colour was chosen before "Title", so the property must be absent, not merely black.
  EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_EQ(red.fontWeight(), QFont::Bold);
  EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));

  const QTextBlock first = d.findBlockByNumber(1), second = d.findBlockByNumber(2);
  ASSERT_NE(first.textList(), nullptr);
  // The second item has no \pard, so it keeps the paragraph settings of the first and has to join
  // its list instead of starting another.
  EXPECT_EQ(first.textList(), second.textList());
  EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
  // \fi-360 is -360 / 15 = -24 pixels, the hanging indent of the bullet.
  EXPECT_NEAR(first.blockFormat().textIndent(), -24.0, 1e-9);
  // The \pard before "marked" ends the list.
  EXPECT_EQ(d.findBlockByNumber(3).textList(), nullptr);
  // The colour table opens with an empty entry 0, so \highlight2 means the second colour given,
  // blue.
  EXPECT_EQ(formatAt(d, 3, 0).background().color(), QColor(0, 0, 255));
  // Offset 8 is the 'l' of "plain". Of the two blanks after \highlight0 the first ends the control
  // word and the second is text, at offset 6.
  EXPECT_FALSE(formatAt(d, 3, 8).hasProperty(QTextFormat::BackgroundBrush));
}

TEST(RtfRead, ListTablesCodePagesUnicodeFallbacksAndFields) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
      "{\\f1\\fswiss\\fcharset204 Arial Cyr;}}\n"
      "{\\stylesheet{\\s0 Normal;}{\\s1 Heading;}}\n"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc2\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}{\\levelnumbers;}}\\listid7}}\n"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}\n"
      "{\\info{\\title Secret}{\\author Nobody}}\n"
      "\\pard\\plain {\\listtext\\pard\\plain i.\\tab}\\ls1\\ilvl0 roman\\par\n"
      "{\\listtext\\pard\\plain \\'b7\\tab}\\ls1\\ilvl1 bullet\\par\n"
      "\\pard\\plain\\fs28 \\u8364\\'80 euro, {\\uc2\\u26085\\'93\\'fa} jp, "
      "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par\n"
      "\\pard \\f1 \\'c0\\'c1 cyr \\f0 caf\\'e9\\line next\\par\n"
      "}";
  QTextDocument d;
  std::string err;
  rtftest::keepAsFuzzSeed(rtf);
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &d, &err)) << err;
  // Without a Windows-1251 decoder in Qt the bytes fall back to page 1252.
  const bool cyrillic = QStringDecoder("windows-1251").isValid();
  // The bytes C0 and C1 are the first two capital Cyrillic letters in page 1251, and A with grave
  // and A with acute in page 1252. Both give two characters, so the offsets used below hold either
  // way.
  const std::string cyr = cyrillic ? "\xD0\x90\xD0\x91" : "\xC3\x80\xC3\x81";
  // The title and author from \info, the list labels and the field's instruction stay out; of the
  // field just the result "link" is shown. \line breaks the line inside a paragraph, so these five
  // lines are four blocks.
  EXPECT_EQ(utf8(d), "roman\nbullet\n\xE2\x82\xAC euro, \xE6\x97\xA5 jp, link\n" + cyr +
                         " cyr caf\xC3\xA9\nnext");
  const QTextList* roman = d.findBlockByNumber(0).textList();
  const QTextList* bullet = d.findBlockByNumber(1).textList();
  ASSERT_TRUE(roman && bullet);
  EXPECT_EQ(roman->format().style(), QTextListFormat::ListLowerRoman);
  // \ilvl counts from 0 and Qt's list indent from 1, so level 0 gives 1 and level 1 gives 2.
  EXPECT_EQ(roman->format().indent(), 1);
  EXPECT_EQ(bullet->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(bullet->format().indent(), 2);
  EXPECT_DOUBLE_EQ(formatAt(d, 2, 0).fontPointSize(), 14.0);
  EXPECT_EQ(formatAt(d, 3, 0).fontFamilies().toStringList().value(0), "Arial Cyr");
  // Two Cyrillic letters and " cyr " fill offsets 0 to 6, so offset 8 is the 'a' of "café", after
  // the switch back to \f0.
  EXPECT_EQ(formatAt(d, 3, 8).fontFamilies().toStringList().value(0), "Times New Roman");
}

TEST(RtfRead, UnknownControlWordsAndDestinationsAreSkipped) {
  // An unknown word after \* hides its whole group, nested groups included, while an unknown word
  // without \* is dropped alone and "four" stays. The blank that ends a control word goes with it,
  // which is why "three" and "four" run together.
  const std::string rtf =
      "{\\rtf1\\ansi{\\*\\unknowndest hidden {\\nested also hidden}}one \\foo two \\bar123 three\\zz-5 "
      "{\\unknowngroup four}\\par{\\*\\pn\\pnlvlbody\\pndec}"
      "{\\header not shown}{\\footnote nor this}five\\verylongcontrolwordthatnobodyknowsatall99 six"
      "\\~seven\\-eight\\_nine\\:\\|{\\v hidden text}\\v not\\v0 shown}";
  QTextDocument d;
  std::string err;
  rtftest::keepAsFuzzSeed(rtf);
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &d, &err)) << err;
  // Raw text: the plain-text view turns the no-break space into a blank.
  EXPECT_EQ(d.toRawText(), QString("one two threefour") + QChar(0x2029) + "fivesix" + QChar(0xA0) + "seven" + QChar(0xAD) +
                                 "eight" + QChar(0x2011) + "nineshown");
}

TEST(RtfRead, PicturesBecomeDocumentImages) {
  const QImage png = rtftest::samplePicture(4, 3);
  const std::string pngHex = rtftest::hexOf(png, "PNG");
  const std::string jpgHex = rtftest::hexOf(rtftest::samplePicture(8, 8), "JPG");
  // The raw bytes of the same PNG, needed for the \bin form, where the data is not written as hex.
  QByteArray pngBytes = QByteArray::fromHex(QByteArray::fromStdString(pngHex));
  // The first picture's hex is broken by a line end and blanks, which the reader must pass over.
  // The \bin data may hold braces or zero bytes, so its length has to match exactly. The
  // \nonshppict copy must not show as a second picture, and the two bytes after \emfblip decode to
  // none, so D and E end up side by side.
  const std::string rtf =
      "{\\rtf1\\ansi A{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025}\\pngblip\\picw4\\pich3\\picwgoal600"
      "\\pichgoal450\\picscalex50\\picscaley200\n" + pngHex.substr(0, 20) + "\n  " + pngHex.substr(20) +
      "}}{\\nonshppict{\\pict\\wmetafile8\\picw4\\pich3 0102030405}}B"
      "{\\pict\\jpegblip " + jpgHex + "}C{\\pict\\pngblip\\bin" + std::to_string(pngBytes.size()) + " " +
      pngBytes.toStdString() + "}D{\\pict\\emfblip 00ff}E}";
  QTextDocument d;
  std::string err;
  rtftest::keepAsFuzzSeed(rtf);
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &d, &err)) << err;
  const QString ob(QChar::ObjectReplacementCharacter);
  EXPECT_EQ(d.toPlainText(), "A" + ob + "B" + ob + "C" + ob + "DE");
  std::vector<QTextImageFormat> images;
  // This walks the first block alone, which is enough as the text has no \par. Letters part the
  // pictures, so each is a fragment of its own.
  for (auto it = d.begin().begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().isImageFormat()) images.push_back(it.fragment().charFormat().toImageFormat());
  ASSERT_EQ(images.size(), 3u);
  // 600 twips = 40 pixels at half scale; 450 twips = 30 pixels at double.
  EXPECT_DOUBLE_EQ(images[0].width(), 20.0);
  EXPECT_DOUBLE_EQ(images[0].height(), 60.0);
  const QImage first = d.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
  // PNG loses nothing, so the pixels can be compared exactly; for the JPEG just the size is
  // checked.
  EXPECT_EQ(first.convertToFormat(QImage::Format_ARGB32), png);
  EXPECT_DOUBLE_EQ(images[1].width(), 8.0);  // no goal: the picture's own size
  const QImage third = d.resource(QTextDocument::ImageResource, QUrl(images[2].name())).value<QImage>();
  EXPECT_EQ(third.convertToFormat(QImage::Format_ARGB32), png);
  // The first and third pictures have the same pixels but must not share a resource name.
  EXPECT_NE(images[0].name(), images[2].name());
}

TEST(RtfRead, PlainTextOfRtf) {
  // The \par at the very end adds no line break, and the picture leaves no mark in the text.
  EXPECT_EQ(rtfPlainText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 one\\tab two\\line three\\par\\par four"
                         "{\\pict\\pngblip 00}\\par}"),
            "one\ttwo\nthree\n\nfour");
  EXPECT_EQ(rtfPlainText("{\\rtf1 a\\u8364?b}"), "a\xE2\x82\xAC" "b");
  // A UTF-8 byte order mark, line ends and blanks before the first brace are accepted.
  EXPECT_EQ(rtfPlainText("\xEF\xBB\xBF\r\n {\\rtf1 marked}"), "marked");
  // An unclosed group and text that is not RTF both give an empty string.
  EXPECT_EQ(rtfPlainText("{\\rtf1 a"), "");
  EXPECT_EQ(rtfPlainText("plain words"), "");
}

}  // namespace

namespace {

std::string hex(const std::string& b) { return QByteArray::fromStdString(b).toHex().toStdString(); }

TEST(RtfRead, BitmapsInMetafilesAndBareDibsAreShown) {
  const std::string dib = rtftest::dib3x2();
  const std::string rtf = "{\\rtf1{\\pict\\wmetafile8\\picw3\\pich2\\picwgoal45\\pichgoal30 " +
                          hex(rtftest::metafileOf(dib)) + "}{\\pict\\dibitmap0\\picw3\\pich2 " + hex(dib) +
                          "}{\\pict\\wmetafile8 " + hex(rtftest::metafileOf("")) + "}}";
  QTextDocument d;
  std::string err;
  rtftest::keepAsFuzzSeed(rtf);
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &d, &err)) << err;
  std::vector<QTextImageFormat> images;
  // Pictures side by side with equal formats would share one fragment, so each character of an
  // image fragment is counted as a picture.
  for (auto it = d.begin().begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().isImageFormat())
      for (int k = 0; k < it.fragment().length(); ++k) images.push_back(it.fragment().charFormat().toImageFormat());
  ASSERT_EQ(images.size(), 2u);  // the metafile without a bitmap shows nothing
  // \picwgoal45 is 45 / 15 = 3 pixels and \pichgoal30 is 2, the bitmap's own size.
  EXPECT_DOUBLE_EQ(images[0].width(), 3.0);
  EXPECT_DOUBLE_EQ(images[0].height(), 2.0);
  for (const auto& f : images) {
    const QImage img = d.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    ASSERT_EQ(img.size(), QSize(3, 2));
    // The mask drops the alpha byte. Row 0 is the top row, which dib3x2 stores last, so a reader
    // that does not turn the rows over fails here.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(2, 0) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(0, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(img.pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
  }
}

}  // namespace

namespace {

// A refusal comes back as text too, so a case that fails to read shows the reader's message in the
// failed search.
std::string described(const std::string& rtf) {
  QTextDocument d;
  std::string err, all;
  if (!rtfReadIntoDocument(rtf, &d, &err)) return "refused: " + err;
  for (const std::string& l : rtftest::describe(d)) all += l + "\n";
  return all;
}

// Forms other writers use that ours does not write.
TEST(RtfRead, OtherWritersForms) {
  const std::string colours = "{\\colortbl;\\red1\\green2\\blue3;}";
  // A wanted part that runs on into the next run, as in "] a\n  [font=-", also proves that the
  // format was switched off again at the right character. Distances are in pixels: \lin300 gives
  // 20.00, \rin150 gives 10.00 and \sl-300 a fixed line height of 20.00.
  const struct {
    std::string body;
    std::string want;  // part of the description
  } cases[] = {
      {colours + "\\cb1 x", "bg=#010203 va=0] x"},
      {colours + "\\chcbpat1 x", "bg=#010203 va=0] x"},
      {colours + "\\cf1 a\\cf0 b", "fg=#010203 va=0] a\n  [font=- pt=12.00 ul=0 va=0] b"},
      {"\\b a\\b0 b", "bold ul=0 va=0] a\n  [font=- pt=12.00 ul=0 va=0] b"},
      {"\\ul a\\ul0 b\\uldb c\\ulnone d", "ul=1 va=0] a\n  [font=- pt=12.00 ul=0 va=0] b\n"
                                          "  [font=- pt=12.00 ul=1 va=0] c\n  [font=- pt=12.00 ul=0 va=0] d"},
      {"\\striked1 a", "strike ul=0"},
      {"\\super a\\nosupersub b", "va=1] a\n  [font=- pt=12.00 ul=0 va=0] b"},
      {"\\caps a\\caps0 b", "caps=1] a\n  [font=- pt=12.00 ul=0 va=0] b"},
      {"\\qd\\lin300\\rin150 a", "align=8 li=20.00 ri=10.00"},
      {"\\sl-300\\slmult0 a", "lh=2/20.00"},
      {"a\\sect b\\page c", "] a\nalign=1 li=0.00 ri=0.00 fi=0.00 sb=0.00 sa=0.00\n  [font=- pt=12.00 ul=0 va=0] b\n"},
      {"a\\cell b\\row c", "] a\tb\nalign"},
      {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
       "] \xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"},
      {"\\mac \\'8a", "] \xC3\xA4"},
      {"\\pc \\'81", "] \xC3\xBC"},
  };
  // The \mac and \pc cases need decoders that some Qt builds lack; if either is missing, both
  // cases are left out.
  const bool pages = QStringDecoder("macintosh").isValid() && QStringDecoder("IBM437").isValid();
  for (const auto& c : cases) {
    if (!pages && (c.body.rfind("\\mac", 0) == 0 || c.body.rfind("\\pc", 0) == 0)) continue;
    const std::string got = described("{\\rtf1 " + c.body + "}");
    EXPECT_NE(got.find(c.want), std::string::npos) << c.body << "\n" << got;
  }
}

}  // namespace

namespace {

// Breaks the line after every 64 bytes (128 digits), with none at the start, so the pictures also
// test hex spread over lines.
std::string hexOfBytes(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i && i % 64 == 0) s += '\n';
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

// Counts image fragments in the first paragraph. The memos here have one paragraph with text
// between the pictures, so one fragment is one picture.
int imageCount(const QTextDocument& d) {
  int n = 0;
  for (auto it = d.begin().begin(); !it.atEnd(); ++it) n += it.fragment().charFormat().isImageFormat();
  return n;
}

}  // namespace

// A memo of a few hundred bytes whose pictures claim 32767 x 32767 pixels
// (a 200-byte JPEG, a PNG of one pixel's data) reads its text and leaves the
// pictures out, without decoding or allocating what they claim.
TEST(RtfRead, PicturesThatClaimHugeSizesAreLeftOut) {
  const std::string jpeg = hexOfBytes(jixtest::jpegClaiming(32767, 32767, 200));
  const std::string png = hexOfBytes(jixtest::pngClaiming(32767, 32767));
  const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Before "
                          "{\\*\\shppict{\\pict\\jpegblip\\picw32767\\pich32767\n" + jpeg +
                          "}} middle {\\pict\\pngblip\n" + png + "} after\\par}";
  // Hex doubles the data: the 200-byte JPEG alone takes 400 digits and 3 line breaks.
  ASSERT_LT(rtf.size(), 1000u);
  QTextDocument d;
  std::string err;
  rtftest::keepAsFuzzSeed(rtf);
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &d, &err)) << err;
  // The blanks on both sides of a left-out picture remain, hence the double spaces.
  EXPECT_EQ(d.toPlainText().toStdString(), "Before  middle  after");
  EXPECT_EQ(imageCount(d), 0);

  // The same memo with real pictures in their place shows both.
  const std::string small = "{\\rtf1\\ansi Before {\\pict\\jpegblip " +
                            rtftest::hexOf(rtftest::samplePicture(8, 8), "JPG") + "} middle {\\pict\\pngblip " +
                            rtftest::hexOf(rtftest::samplePicture(4, 3), "PNG") + "} after\\par}";
  // The document still holds the first memo, which the new read has to replace.
  ASSERT_TRUE(rtfReadIntoDocument(small, &d, &err)) << err;
  EXPECT_EQ(imageCount(d), 2);
}
