/*
 * Checks the functions that write a production as XML text: tags, value encoding, file names,
 * levels and whole formatted files. The Writer tests let the tag functions append to a string
 * through tyXMLOut and compare the result byte for byte. They share the program's globals for tag
 * depth, old format and production folder, so a test sets the ones it depends on before it calls.
 * The FormattedXml tests build a tree, save it in a temporary home and compare the file with the
 * formatted text.
 */
#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "TempHome.h"
#include "jixxml/XmlTree.h"
#include "prodfile/CueFileHandler.h"

namespace {

class Writer : public ::testing::Test {
protected:
  // The globals outlive a test, so the format flag and the folder are put back here. The tag depth
  // is not: a test that writes tags starts with the header or sets the depth itself.
  void SetUp() override {
    out.pText = &text;
    gbSaveInOldFormat = false;
    gsCueFolder.clear();
  }
  std::string text;
  tyXMLOut out;
};

}  // namespace

TEST_F(Writer, NestingIndentationAndDepthReturnToMinusOne) {
  writeXMLHeader(out);
  EXPECT_EQ(gnXMLTagDepth, -1);
  writeTag(out, "Production");
  writeTag(out, "Head");
  writeTagWithContent(out, "Title", "A");
  writeTagWithContent(out, "Empty", "");
  writeUnTag(out, "Head");
  writeUnTag(out, "Production");
  EXPECT_EQ(gnXMLTagDepth, -1);
  // Three spaces per level: Production at depth 0 has none, Head at 1 has three, Title at 2 has
  // six. An empty value still gets both its tags, and lines end in CR LF.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Production>\r\n   <Head>\r\n"
            "      <Title>A</Title>\r\n      <Empty></Empty>\r\n   </Head>\r\n</Production>\r\n");
  text.clear();
  gbSaveInOldFormat = true;
  writeXMLHeader(out);
  EXPECT_EQ(text, "<?xml version=\"1.0\"?>\r\n");
}

TEST_F(Writer, ValueEncodingAndDefaultsOmitted) {
  // Depth 0 stands for one element already open, so the tags below are written at depth 1, behind
  // three spaces.
  gnXMLTagDepth = 0;
  writeTagWithContent(out, "Description", "a\r\nb<c&\"d\"'");
  // CR and LF are written as character references because an XML parser turns a literal CR LF into
  // a single LF.
  EXPECT_EQ(text, "   <Description>a&#xD;&#xA;b&lt;c&amp;&quot;d&quot;&apos;</Description>\r\n");
  EXPECT_EQ(XMLDecode(XMLEncode("a\r\nb<c&\"d\"'>")), "a\r\nb<c&\"d\"'>");
  text.clear();
  // The value is trimmed before it is compared with the default: "  5" equals "5" and writes
  // nothing, " 7 " differs from "5" and is written as 7.
  writeTagIfReqd(out, "E", "", "");
  writeTagIfReqd(out, "V", "  5", "5");
  writeTagIfReqd(out, "W", " 7 ", "5");
  writeTagIfReqd(out, "C", "abc", "ABC");  // case-sensitive
  EXPECT_EQ(text, "   <W>7</W>\r\n   <C>abc</C>\r\n");
}

TEST_F(Writer, EncodeFileNameUsesTheProductionFolder) {
  gsCueFolder = "C:\\Shows\\Panto\\";
  EXPECT_EQ(encodeFileName("C:\\Shows\\Panto\\Sound\\a.wav"), "$(Cue)\\Sound\\a.wav");
  EXPECT_EQ(encodeFileName("D:\\Other\\c.wav"), "D:\\Other\\c.wav");
  gsCueFolder = "C:\\Shows\\Panto";  // without its separator: no doubled one
  EXPECT_EQ(encodeFileName("C:\\Shows\\Panto\\b.wav"), "$(Cue)\\b.wav");
  gsCueFolder = "/home/u/Shows/";
  // Only the separator right after $(Cue) becomes a backslash; the rest of the path keeps its own
  // slashes.
  EXPECT_EQ(encodeFileName("/home/u/Shows/Sound/x.wav"), "$(Cue)\\Sound/x.wav");
  gsCueFolder.clear();
  EXPECT_EQ(encodeFileName("/a/b.wav"), "/a/b.wav");
}

// Only a path that begins with the production's folder is stored against
// it: the folder's text further on in a path names another folder, and the
// path still names that one once the production has moved.
TEST_F(Writer, EncodeFileNameStoresOnlyAPathThatBeginsWithTheFolder) {
  struct Case { const char* path; const char* stored; const char* moved; };
  // In the third path the folder occurs twice and only the leading one is replaced. The fourth
  // shares the folder's letters but has no separator after them, so it is outside the folder.
  const Case cases[] = {
      {"/srv/show/a.wav", "$(Cue)\\a.wav", "/new/place/a.wav"},
      {"/mnt/copy/srv/show/b.wav", "/mnt/copy/srv/show/b.wav", "/mnt/copy/srv/show/b.wav"},
      {"/srv/show/old/srv/show/c.wav", "$(Cue)\\old/srv/show/c.wav", "/new/place/old/srv/show/c.wav"},
      {"/srv/showcase/d.wav", "/srv/showcase/d.wav", "/srv/showcase/d.wav"},
  };
  for (const Case& c : cases) {
    gsCueFolder = "/srv/show/";
    const std::string stored = encodeFileName(c.path);
    EXPECT_EQ(stored, c.stored) << c.path;
    // Another folder between encoding and decoding plays the move: $(Cue)\a.wav now gives
    // /new/place/a.wav, with a slash again.
    gsCueFolder = "/new/place/";
    EXPECT_EQ(decodeFileName(stored, true, true, false), c.moved) << c.path;
  }
}

// Folders that differ only in letter case are two folders: a file of the
// one is not stored against the other, and opened again it is the same file.
TEST_F(Writer, AFolderOfAnotherLetterCaseIsAnotherFolder) {
  struct Case { const char* path; const char* params; };
  const Case cases[] = {
      {"/srv/show/a.wav", "/srv/show/a.wav --in=/srv/show/b.txt"},
      {"/srv/SHOW/Sound/c.wav", "\"/srv/SHOW/Sound/c.wav\""},
      {"/srv/show", "/srv/show"},
  };
  for (const Case& c : cases) {
    gsCueFolder = "/srv/Show/";
    const std::string stored = encodeFileName(c.path);
    EXPECT_EQ(stored, c.path);
    EXPECT_EQ(decodeFileName(stored, true, true, false), c.path);
    EXPECT_EQ(encodeProgramParams(c.params), c.params);
  }
  // With the letters exactly right the same calls do store against the folder. In program
  // parameters it is also found further on in the text, here behind --in=, where encodeFileName
  // takes it only at the start.
  gsCueFolder = "/srv/Show/";
  EXPECT_EQ(encodeFileName("/srv/Show/a.wav"), "$(Cue)\\a.wav");
  EXPECT_EQ(encodeProgramParams("--in=/srv/Show/b.txt"), "--in=$(Cue)\\b.txt");
}

TEST_F(Writer, LevelTextsAndDecimalSeparators) {
  struct Case { const char* in; const char* unload; const char* read; };
  // Both functions give one decimal behind a point, also for a comma, a plus sign or a leading
  // zero, and a blank text stays empty instead of becoming 0.0. They differ at the low end:
  // readDBLevel turns -75.0 and anything lower into -INF, while -74.9 is kept.
  const Case cases[] = {
      {"-6.04", "-6.0", "-6.0"}, {"-INF", "-INF", "-INF"}, {"+3", "3.0", "3.0"},
      {"  ", "", ""},          {"-6,5", "-6.5", "-6.5"},  {"-80", "-80.0", "-INF"},
      {"-75.0", "-75.0", "-INF"}, {"12", "12.0", "12.0"},
      // Texts in the written form or near it.
      {"-74.9", "-74.9", "-74.9"}, {"-0.0", "-0.0", "-0.0"},   {"0.0", "0.0", "0.0"},
      {"-99.5", "-99.5", "-INF"},  {"06.0", "6.0", "6.0"},     {"-6.05", "-6.0", "-6.0"},
      {"6.", "6.0", "6.0"},        {"-.5", "-0.5", "-0.5"},    {"99.9", "99.9", "99.9"},
      {"100.0", "100.0", "100.0"}, {" -6.0", "-6.0", "-6.0"},  {"-6,0", "-6.0", "-6.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unloadDBLevel(c.in), c.unload) << c.in;
    EXPECT_EQ(readDBLevel(c.in), c.read) << c.in;
  }
  EXPECT_EQ(convertDecimalPoint("1,25"), "1.25");
  EXPECT_EQ(convertDecimalPoint("1.25"), "1.25");
}

TEST_F(Writer, LineCountOfMissingShortAndNormalFiles) {
  jixtest::TempHome home;
  // A missing file gives -1, which keeps it apart from an empty one with 0 lines.
  EXPECT_EQ(lineCount(home.path() + "/none"), -1);
  jixtest::writeFile(home.path() + "/two", "a\r\nb\r\n");
  EXPECT_EQ(lineCount(home.path() + "/two"), 2);
  // The last line counts without a line end, so this makes 3. The literal is split because the hex
  // escape would otherwise take the letter a as a further digit.
  jixtest::writeFile(home.path() + "/three", "\xEF\xBB\xBF" "a\r\nb\r\nc");
  EXPECT_EQ(lineCount(home.path() + "/three"), 3);
  jixtest::writeFile(home.path() + "/empty", "");
  EXPECT_EQ(lineCount(home.path() + "/empty"), 0);
}

TEST(FormattedXml, IndentedTextEmptyElementsAndCData) {
  jixxml::XmlDocument doc;
  auto* root = doc.createRoot("Root");
  addXMLItem(root, "A", "1");
  addXMLItem(root, "B", "x<y");
  addXMLNode(root, "Empty");
  auto* c = addXMLNode(root, "C");
  addXMLItem(c, "D", "2");
  auto* raw = addXMLItem(root, "Raw", "a<b");
  raw->cdata = true;
  // A value equal to the default adds no element and returns null. Unlike writeTagIfReqd, nothing
  // is trimmed here: " 5" differs from "5" and keeps its space.
  EXPECT_EQ(addXMLItemIfReqd(root, "Same", "5", "5"), nullptr);
  EXPECT_NE(addXMLItemIfReqd(root, "Spaced", " 5", "5"), nullptr);
  auto* dev = addXMLNodeWithAttribute(root, "Dev", "name", "Front");
  EXPECT_EQ(dev->attribute("name"), "Front");
  EXPECT_EQ(formatXMLText(doc, 2),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Root>\n"
            "  <A>1</A>\n"
            "  <B>x&lt;y</B>\n"
            "  <Empty/>\n"
            "  <C>\n"
            "    <D>2</D>\n"
            "  </C>\n"
            "  <Raw>\n"
            "    <![CDATA[a<b]]>\n"
            "  </Raw>\n"
            "  <Spaced> 5</Spaced>\n"
            "  <Dev name=\"Front\"/>\n"
            "</Root>\n");
  jixtest::TempHome home;
  const std::string path = home.path() + "/m.jixd";
  ASSERT_TRUE(saveFormattedXML(doc, path, 1, 2, false));
  const std::string onDisk = jixtest::readFile(path);
  // With 1 as third argument the file begins with the three bytes of the UTF-8 byte order mark,
  // which substr(3) takes off before parsing; with 0, as in the next test, it holds the text
  // alone.
  EXPECT_EQ(onDisk, "\xEF\xBB\xBF" + formatXMLText(doc, 2));
  jixxml::XmlDocument back;
  ASSERT_TRUE(back.parse(onDisk.substr(3)));
  EXPECT_EQ(back.root()->child("C")->child("D")->text, "2");
  // The layout around a CDATA line is part of its element's text once read.
  EXPECT_EQ(back.root()->child("Raw")->text, "\n    a<b\n  ");
  jixxml::XmlDocument none;
  // A document without a root is refused, as is a path whose folder does not exist.
  EXPECT_FALSE(saveFormattedXML(none, path, 0, 2, false));
  EXPECT_FALSE(saveFormattedXML(doc, home.path() + "/no/such/dir/m.jixd", 0, 2, false));
}

// An audio-server index written over the last one when the disk fills up on
// the way: the last one is still whole, not cut where the disk ran out.
TEST(FormattedXml, AFailedWriteLeavesTheEarlierFileWhole) {
  jixtest::TempHome home;
  const std::string path = home.path() + "/index.jixe";
  jixxml::XmlDocument first;
  addXMLItem(first.createRoot("EncFiles"), "SourceFile", "first.flac");
  ASSERT_TRUE(saveFormattedXML(first, path, 0, 2, false));
  const std::string before = jixtest::readFile(path);
  jixxml::XmlDocument bigger;
  auto* root = bigger.createRoot("EncFiles");
  for (int i = 0; i < 200; ++i) addXMLItem(root, "SourceFile", "file" + std::to_string(i) + ".flac");
  const std::string wanted = formatXMLText(bigger, 2);
  ASSERT_GT(wanted.size(), before.size() + 1000);
  {
    // The limit leaves room for the old text and 100 bytes more, while the new text is over 1000
    // bytes longer, so the write must run out part way. The block ends the limit before the file
    // is read and saved again.
    jixtest::FileSizeLimit full(before.size() + 100);
    EXPECT_FALSE(saveFormattedXML(bigger, path, 0, 2, false));
  }
  EXPECT_EQ(jixtest::readFile(path), before);
  // With room again the new text takes the old one's place.
  ASSERT_TRUE(saveFormattedXML(bigger, path, 0, 2, false));
  EXPECT_EQ(jixtest::readFile(path), wanted);
}
