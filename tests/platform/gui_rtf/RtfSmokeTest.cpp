/*
 * Reads a short RTF text, writes the document out and reads that back, expecting the same plain
 * text both times.
 */
#include "Rtf.h"
#include <gtest/gtest.h>
TEST(RtfSmoke, Reads) {
  QTextDocument d;
  std::string err;
  ASSERT_TRUE(rtfReadIntoDocument("{\\rtf1\\ansi {\\b Hello} caf\\'e9\\par x}", &d, &err)) << err;
  EXPECT_EQ(d.toPlainText().toStdString(), "Hello caf\xC3\xA9\nx");
  std::string w = rtfWriteDocument(&d);
  QTextDocument d2;
  ASSERT_TRUE(rtfReadIntoDocument(w, &d2, &err)) << err << w;
  EXPECT_EQ(d2.toPlainText(), d.toPlainText()) << w;
}
