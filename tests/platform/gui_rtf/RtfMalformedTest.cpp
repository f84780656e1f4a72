// Input the reader must refuse with a clear message, and hostile input it
// must read without harm.
#include "platform/gui/internal/Rtf.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

namespace {

struct BadCase {
  const char* name;
  std::string rtf;
  const char* fault;  // a phrase the message must hold
  int line;
};

TEST(RtfMalformed, EachFaultIsNamedWithItsLine) {
  const BadCase cases[] = {
      {"not rtf", "hello world", "no {\\rtf header", 1},
      {"other group first", "\n\n{\\foo}", "no {\\rtf header", 3},
      {"empty", "", "no {\\rtf header", 1},
      {"group left open", "{\\rtf1 abc\n{\\b x}\nmore", "opened at line 1", 3},
      {"inner group left open", "{\\rtf1 abc\n{\\b x", "opened at line 2", 2},
      {"extra closing brace", "{\\rtf1 a}\n}", "closes no open group", 2},
      {"text after the end", "{\\rtf1 a} trailing", "after the closing brace", 1},
      {"hex cut short", "{\\rtf1 a\\'4", "truncated data", 1},
      {"hex not hex", "{\\rtf1 a\n\\'zz}", "two hex digits", 2},
      {"backslash at the end", "{\\rtf1 a\\", "ends after a backslash", 1},
      {"picture not hex", "{\\rtf1 {\\pict\\pngblip\n89504G}}", "not a hex digit", 2},
      {"binary past the end", "{\\rtf1 {\\pict\\pngblip\\bin999 ab}}", "truncated data", 1},
      {"nested too deep", "{\\rtf1 " + std::string(100000, '{'), "nested deeper than 512", 1},
  };
  for (const BadCase& c : cases) {
    QTextDocument doc;
    // Text put in beforehand makes a partial write show: a refused read has to leave the document
    // as it was, neither emptied nor half filled.
    doc.setPlainText("previous content");
    std::string err;
    EXPECT_FALSE(rtfReadIntoDocument(c.rtf, &doc, &err)) << c.name;
    EXPECT_NE(err.find(c.fault), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(doc.toPlainText(), "previous content") << c.name;
    EXPECT_EQ(rtfPlainText(c.rtf), "") << c.name;
    EXPECT_FALSE(rtfReadIntoDocument(c.rtf, &doc, nullptr)) << c.name;  // no message wanted
  }
}

TEST(RtfMalformed, NestingUpToTheLimitReads) {
  // The header's own group takes one level, so this many inner braces reach the limit exactly; the
  // second text opens one more and must be refused.
  const int inner = RTF_MAX_GROUP_DEPTH - 1;
  std::string rtf = "{\\rtf1 " + std::string(inner, '{') + "deep" + std::string(inner, '}') + "}";
  QTextDocument doc;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &doc, &err)) << err;
  EXPECT_EQ(doc.toPlainText(), "deep");
  rtf = "{\\rtf1 " + std::string(inner + 1, '{') + "deep" + std::string(inner + 1, '}') + "}";
  EXPECT_FALSE(rtfReadIntoDocument(rtf, &doc, &err));
}

TEST(RtfMalformed, StrayEightBitTextReadsAsUtf8OrCodePage) {
  struct Case {
    std::string rtf;
    std::string text;
  } cases[] = {
      {"{\\rtf1\\ansi caf\xE9 na\xEFve \xFF}", "caf\xC3\xA9 na\xC3\xAFve \xC3\xBF"},       // invalid UTF-8
      {"{\\rtf1\\ansi Gr\xC3\xBC\xC3\x9F e}", "Gr\xC3\xBC\xC3\x9F e"},                      // valid UTF-8
      {"{\\rtf1\\ansi cut \xE2\x82}", "cut \xC3\xA2\xE2\x80\x9A"},                          // cut-off sequence
      {"{\\rtf1\\ansi \xC0\x80 overlong}", "\xC3\x80\xE2\x82\xAC overlong"},
      {"{\\rtf1 lone \\u-10179?x}", "lone \xEF\xBF\xBD" "x"},                                // broken pair
      {"{\\rtf1 pair \\u-10179?\\u-8704?}", "pair \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    std::string err;
    ASSERT_TRUE(rtfReadIntoDocument(c.rtf, &doc, &err)) << err;
    EXPECT_EQ(doc.toPlainText().toStdString(), c.text) << c.rtf;
    EXPECT_EQ(rtfPlainText(c.rtf), c.text) << c.rtf;
  }
}

TEST(RtfMalformed, HugeParametersAreClampedNotObeyed) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f99999999999999 Big;}}{\\colortbl;\\red99999999999\\green-5\\blue300;}"
      "\\fs99999999999999999999\\li-99999999999999\\sa99999999999\\sl999999999999\\slmult1"
      "\\cf1\\highlight99999999999\\f999999999999 a\\u99999999?b\\par"
      "{\\uc999999999\\u65 abcdefghijklmnopqrstuvwxyz}\\par"
      "\\pard\\ls99999999999\\ilvl99999 c{\\pict\\pngblip\\picwgoal999999999999\\picscalex-5}\\fs-4 d"
      "\\bin-5 e}";
  QTextDocument doc;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument(rtf, &doc, &err)) << err;
  // The fallback count is capped at 16, so the text after \u65 is not all swallowed.
  EXPECT_EQ(doc.toPlainText().toStdString(), "a\xEF\xBF\xBD" "b\nAqrstuvwxyz\ncde");
  QTextCursor c(doc.begin());
  // A cursor's character format is that of the character before it, so position 1 gives the format
  // of the leading a.
  c.setPosition(1);
  const QTextCharFormat f = c.charFormat();
  EXPECT_LE(f.fontPointSize(), 1638.0);
  // Each colour part is clamped to 0 to 255 by itself: the huge red gives 255, green -5 gives 0
  // and blue 300 gives 255.
  EXPECT_EQ(f.foreground().color(), QColor(255, 0, 255));
  EXPECT_FALSE(f.hasProperty(QTextFormat::BackgroundBrush));  // no such colour
  const QTextBlockFormat bf = doc.begin().blockFormat();
  // The bound is 100 inches: 144000 twips at 15 to the pixel are 9600 pixels, on either side of
  // zero.
  EXPECT_GE(bf.leftMargin(), -1440 * 100 / 15.0);
  EXPECT_LE(bf.bottomMargin(), 1440 * 100 / 15.0);
  // With \slmult1 the spacing is a multiple of a single line, 240, held as a percentage, so 144000
  // allows at most 60000.
  EXPECT_LE(bf.lineHeight(), 1440 * 100 * 100 / 240.0);
  // The third paragraph, cde, is the one after \ls and \ilvl; its list level is capped too.
  const QTextBlock second = doc.begin().next().next();
  ASSERT_TRUE(second.textList());
  EXPECT_LE(second.textList()->format().indent(), 9);
}

}  // namespace
