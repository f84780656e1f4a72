/*
 * Checks how a cue file's bytes become tags, and how cue files are opened, refused and cleared.
 * The tokenizer keeps its state in globals, so a run goes in a fixed order: open the text, read
 * its mark for the format, reset the tokenizer, then take a tag and its content in turn until EOF.
 * ReferenceTokenizer puts the same rules as slow, plain code, and both the tokenizer and the
 * whole-file scan are compared with it on awkward and randomly damaged inputs. The later tests
 * drive the global open and clear calls and watch them through hooks, logged boxes and queued
 * answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>
using namespace std::string_literals;

#include "BoxLog.h"
#include "TempHome.h"
#include "common/common.h"
#include "control/RemoteApp.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileScan.h"

namespace {

// One tag with the text after it. ReferenceTokenizer alone sets whole; tokenize and scanAll leave
// it true, and scanAll leaves attrs empty as well.
struct Tok {
  std::string name, attrs, content;
  bool whole = true;  // the tag's ">" was read before the end of the file
};

// Runs the tokenizer over bytes as the reader does: tag, content, until EOF.
std::vector<Tok> tokenize(const std::string& bytes) {
  tyTextFile f;
  openTextMemory(f, bytes);
  int fmt = readByteOrderMark(f);
  // The EOF flag is global: left true by an earlier run, it would keep the loop below from
  // starting.
  resetCueFileTokenizer();
  std::vector<Tok> out;
  while (!gbCueFileEOF) {
    // A true result means that no further tag was found. A tag cut off by the end of the file
    // still counts as found and is added to the list.
    if (nextInputTag(f, fmt)) break;
    getTagContent(f, fmt);
    out.push_back({gsTagName, gsTagAttributes, gsTagContent});
  }
  closeTextFile(f);
  return out;
}

}  // namespace

TEST(Tokenizer, EntitiesDecodeInAnyCaseAndUnknownOnesStay) {
  // The second text shows three limits: &AMP; decodes despite its capitals, &nbsp; stays because
  // it is not a known entity, and the last &amp stays because it has no semicolon.
  auto t = tokenize("<Title>A&amp;B</Title>\r\n<T>x&AMP;y&#xa;z&nbsp;w &amp</T>\r\n");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].name, "Title");
  EXPECT_EQ(t[0].content, "A&B");
  EXPECT_EQ(t[1].name, "/Title");
  EXPECT_EQ(t[2].content, "x&y\nz&nbsp;w &amp");
  EXPECT_EQ(XMLDecode("&lt;&GT;&Apos;&quot;&#XD;&#xA;"), "<>'\"\r\n");
  EXPECT_EQ(XMLDecode("&#38;"), "&#38;");  // numbered entities other than CR and LF stay
}

TEST(Tokenizer, LineBreaksBackspacesTabsAndEmptyLines) {
  // The four spaces before "second" are one for the line end and the three that start the next
  // line. The backspace turns into a space, while the tab is kept.
  auto t = tokenize("<D>first\r\n   second\b\tthird</D>\r\n\r\n<E></E>");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].content, "first    second \tthird");
  // Content of a closing tag is the layout up to the next tag: the line end
  // as one space (the empty line adds nothing).
  EXPECT_EQ(t[1].content, " ");
  EXPECT_EQ(t[2].name, "E");
  EXPECT_EQ(t[2].content, "");
  // The last tag has no line end, yet EOF is reached after its content.
  EXPECT_EQ(t[3].name, "/E");
  EXPECT_TRUE(gbCueFileEOF);
}

TEST(Tokenizer, DeclarationAttributesAndSelfClosingNames) {
  // The name ends at the first space or ">", so the slash of <B/> stays in the name and the
  // closing "?" of the declaration lands in its attributes. The tags are ?xml, A, /A and B/, which
  // puts B/ at index 3.
  auto t = tokenize("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A  x=&quot;1&quot;>v</A><B/>");
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(t[0].name, "?xml");
  EXPECT_EQ(t[0].attrs, "version=\"1.0\" encoding=\"UTF-8\"?");
  EXPECT_EQ(t[1].name, "A");
  EXPECT_EQ(t[1].attrs, "x=\"1\"");
  EXPECT_EQ(t[3].name, "B/");
}

TEST(Tokenizer, EncodingsAreReadIntoUtf8) {
  const std::string expect = "caf\xC3\xA9 \xE2\x82\xAC";
  // Works for ASCII only: the high byte of a unit is written as zero.
  auto utf16le = [](const std::string& ascii16) {
    std::string s;
    for (char c : ascii16) { s += c; s += '\0'; }
    return s;
  };
  struct Case { std::string bytes; const char* what; };
  // The length 6 is needed because the literal holds a zero byte, at which a plain C string would
  // end. The units are written low byte first, so 0x20AC appears as AC 20.
  std::string le = "\xFF\xFE" + utf16le("<a>caf") + std::string("\xE9\x00 \x00\xAC\x20", 6) +
                   utf16le("</a>\r\n");
  std::string be;
  // Starts at 2 to pass over the little-endian mark, then swaps the two bytes of each unit; the
  // big-endian mark is put in front afterwards.
  for (size_t i = 2; i + 1 < le.size(); i += 2) { be += le[i + 1]; be += le[i]; }
  be = "\xFE\xFF" + be;
  std::string be32 = std::string("\x00\x00\xFE\xFF", 4);
  // Code points are written as four bytes, highest first: 0x20AC becomes 00 00 20 AC.
  for (unsigned cp : std::vector<unsigned>{'<', 'a', '>', 'c', 'a', 'f', 0xE9u, ' ', 0x20ACu, '<', '/', 'a', '>'}) {
    be32 += static_cast<char>(cp >> 24); be32 += static_cast<char>(cp >> 16);
    be32 += static_cast<char>(cp >> 8); be32 += static_cast<char>(cp);
  }
  const Case cases[] = {
      {"\xEF\xBB\xBF<a>" + expect + "</a>", "utf8 mark"},
      {"<a>" + expect + "</a>", "8-bit text that is UTF-8"},
      {"<a>caf\xE9 \x80</a>", "Windows-1252"},
      {le, "utf16le"},
      {be, "utf16be"},
      {be32, "utf32be"},
  };
  for (const auto& c : cases) {
    auto t = tokenize(c.bytes);
    ASSERT_GE(t.size(), 1u) << c.what;
    EXPECT_EQ(t[0].content, expect) << c.what;
  }
}

TEST(Tokenizer, InvalidTextIsReplacedAndItsLineRemembered) {
  tyTextFile f;
  // The s suffix keeps the zero byte in the third line. The mark matters too: it fixes the text as
  // UTF-8, so bad bytes are replaced instead of being read as Windows-1252.
  openTextMemory(f, "\xEF\xBB\xBFline one\r\nbad \xC3\x28 and \xED\xA0\x80\r\nnul\0x\r\n"s);
  readByteOrderMark(f);
  std::string line;
  ASSERT_TRUE(readTextLine(f, line));
  // Lines count from 1, so 0 means that no bad text has been met.
  EXPECT_EQ(f.nBadTextLine, 0);
  ASSERT_TRUE(readTextLine(f, line));
  EXPECT_TRUE(isValidUtf8(line));
  EXPECT_NE(line.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(f.nBadTextLine, 2);
  ASSERT_TRUE(readTextLine(f, line));
  EXPECT_EQ(f.nBadTextLine, 2);  // the first bad line is kept
  EXPECT_FALSE(readTextLine(f, line));
}

TEST(Tokenizer, TruncatedAndBinaryInputEndsCleanly) {
  const std::string inputs[] = {"<Production><Head><Title>Half", "<Produc", "<", "",
                                std::string("\x00\x01\x02<\x00>\xff\xfe<<<>>>", 14),
                                "no tags at all\r\n\r\n"};
  for (const auto& in : inputs) {
    auto t = tokenize(in);
    // The flag must be set even when the loop in tokenize ended because no tag was found, as with
    // the empty input or the text without tags.
    EXPECT_TRUE(gbCueFileEOF) << in.size();
    for (const auto& tok : t) EXPECT_TRUE(isValidUtf8(tok.name + tok.attrs + tok.content));
  }
}

namespace {

// The tokenizer's rules read one character at a time, as plainly as they
// can be put: the reference the tokenizer's faster scans must agree with.
class ReferenceTokenizer {
public:
  explicit ReferenceTokenizer(const std::string& bytes) {
    openTextMemory(f_, bytes);
    readByteOrderMark(f_);
  }
  ~ReferenceTokenizer() { closeTextFile(f_); }
  std::vector<Tok> all() {
    std::vector<Tok> out;
    while (!eof_) {
      Tok t;
      if (!tag(t)) break;
      content(t);
      out.push_back(t);
    }
    return out;
  }

private:
  // False while ch_ is empty and for characters of more than one byte, so no byte inside such a
  // character can pass for a delimiter.
  bool is(char c) const { return ch_.size() == 1 && ch_[0] == c; }
  // Moves to the next character, loading lines as needed. At the end of the file ch_ keeps its old
  // value, so callers must look at eof_ before they use it.
  void next() {
    while (pos_ >= line_.size()) {
      std::string l;
      if (!readTextLine(f_, l)) {
        eof_ = true;
        return;
      }
      for (char& c : l)
        if (c == '\b') c = ' ';
      // The added space stands for the line end. The lines "a", "" and "b" therefore read as "a b
      // ", with one space between the letters.
      line_ = l.empty() ? l : l + ' ';  // an empty line gives no character
      pos_ = 0;
    }
    const unsigned char c = static_cast<unsigned char>(line_[pos_]);
    // The lead byte gives the length: 0xC3 starts two bytes and 0xE2 three. The limit below keeps
    // a character from running past the end of the line.
    size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    n = std::min(n, line_.size() - pos_);
    ch_ = line_.substr(pos_, n);
    pos_ += n;
    eof_ = false;
  }
  // Reads one tag and returns false if the file ends before a "<". The "<" may already be in ch_,
  // because content() stops on it without going past it.
  bool tag(Tok& t) {
    while (!is('<')) {
      next();
      if (eof_) return false;
    }
    while (!is(' ') && !is('>') && !eof_) {
      // Drops repeated "<" before a name, so <<<C>>> gives the name C and the content ">>". Once
      // the name has begun, a "<" belongs to it. In "< D>" the space ends the name while it is
      // still empty, and D becomes the attributes.
      if (!(is('<') && t.name.empty())) t.name += ch_;
      next();
    }
    while (is(' ') && !eof_) next();
    while (!is('>') && !eof_) {
      t.attrs += ch_;
      next();
    }
    // Reading the ">" does not set eof_, even at the very end of the text, because the line still
    // has its added space. So eof_ here means that the tag was cut off.
    t.whole = !eof_;
    t.attrs = XMLDecode(t.attrs);
    // Without this the ">" would become the first character of the content.
    ch_.clear();
    return true;
  }
  void content(Tok& t) {
    while (!is('<') && !eof_) {
      t.content += ch_;
      next();
    }
    // Decoding waits until the content is complete, so a "<" that comes from &lt; cannot start a
    // tag.
    t.content = XMLDecode(t.content);
  }
  tyTextFile f_;
  // line_ holds the current line with its added space, ch_ the current character as one or more
  // bytes, and pos_ the offset of the byte after it.
  std::string line_, ch_;
  size_t pos_ = 0;
  bool eof_ = false;
};

// The cues mix indentation, empty lines, an entity and characters of two and three bytes, so that
// cuts and changes can fall on any of these. The text starts with a three-byte mark, which a
// caller can drop with substr(3).
std::string productionLikeText() {
  std::string prod = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Production>\r\n";
  for (int i = 0; i < 40; ++i)
    prod += "   <Cue>\r\n      <CueId>Q" + std::to_string(i) +
            "</CueId>\r\n      <Description>caf\xC3\xA9 &amp; \xE2\x82\xAC " + std::to_string(i) +
            "</Description>\r\n\r\n   </Cue>\r\n";
  prod += "</Production>\r\n";
  return prod;
}

// A production-like text, awkward layouts, and many cuts and byte changes
// of the text.
std::vector<std::string> awkwardInputs() {
  const std::string prod = productionLikeText();
  std::vector<std::string> inputs = {
      prod,
      "<A  x=&quot;1&quot;\r\n\r\n  y=2 >v\r\nw</A ><B/><<<C>>>< D>\b<E\tF>",
      "<a>\r\n<\r\n>x<   \r\n\r\n   >y",
      "text first < spaced name>z</spaced>",
      "<T>caf\xE9 \x80</T>\r\n<U>\xC3\x28</U>",
      std::string("<N>a\0b</N>\r\n", 12),
      "<Production><Head><Title>Half",
  };
  // The fixed seed gives the same 300 inputs on every run, so a failure can be repeated.
  std::mt19937 rng(11);
  for (int k = 0; k < 300; ++k) {
    // The cut is shorter than the full text, may be empty, and may fall inside the mark, a tag or
    // a character. Up to three bytes are then overwritten.
    std::string s = prod.substr(0, rng() % prod.size());  // a cut
    for (int m = rng() % 4; m > 0 && !s.empty(); --m) {
      const char pick[] = {'<', '>', ' ', '\n', '\r', '&', '\b', '\xC3', 'x'};
      s[rng() % s.size()] = pick[rng() % sizeof(pick)];
    }
    inputs.push_back(s);
  }
  return inputs;
}

}  // namespace

// The tokenizer gives the same tags, attributes and contents as the rules
// read character by character.
TEST(Tokenizer, AgreesWithTheCharacterByCharacterRules) {
  const std::string prod = productionLikeText();
  for (const auto& in : awkwardInputs()) {
    const std::vector<Tok> want = ReferenceTokenizer(in).all();
    const std::vector<Tok> got = tokenize(in);
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(got.size(), want.size()) << in;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].name, want[i].name) << i << " in " << in;
      EXPECT_EQ(got[i].attrs, want[i].attrs) << i << " in " << in;
      EXPECT_EQ(got[i].content, want[i].content) << i << " in " << in;
    }
  }
  // Read from a file on disk the same.
  jixtest::TempHome home;
  const std::string path = home.path() + "/p.jix11";
  jixtest::writeFile(path, prod);
  tyTextFile f;
  ASSERT_TRUE(openTextFile(f, path));
  const int fmt = readByteOrderMark(f);
  resetCueFileTokenizer();
  size_t n = 0;
  const std::vector<Tok> want = ReferenceTokenizer(prod).all();
  while (!gbCueFileEOF && !nextInputTag(f, fmt)) {
    getTagContent(f, fmt);
    // Stops the test before an extra tag would index past the end of want; the count after the
    // loop catches tags that are missing.
    ASSERT_LT(n, want.size());
    EXPECT_EQ(gsTagName, want[n].name);
    EXPECT_EQ(gsTagContent, want[n].content);
    ++n;
  }
  closeTextFile(f);
  EXPECT_EQ(n, want.size());
}

namespace {

// The reader's whole-file scan over bytes: its tags with their decoded contents.
std::vector<Tok> scanAll(const std::string& bytes) {
  tyTextFile f;
  openTextMemory(f, bytes);
  const int fmt = readByteOrderMark(f);
  tyCueFileScan scan;
  loadCueFileScan(f, fmt, scan);
  // The text is closed before the tags are walked, so the scan has to work from what it loaded.
  closeTextFile(f);
  std::vector<Tok> out;
  std::string_view name;
  while (scanNextTag(scan, name)) {
    Tok t;
    t.name = std::string(name);
    // The scan hands out the content undecoded, so it is decoded here to match the reference.
    t.content = XMLDecode(std::string(scanTagContent(scan)));
    out.push_back(t);
  }
  return out;
}

// UTF-8 text (up to three-byte sequences) as UTF-16 with its mark.
std::string utf16(const std::string& utf8, bool bigEndian) {
  // Code points are written as single units, so characters of four bytes, which need surrogate
  // pairs, must not be passed in.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned cp = c;
    size_t n = 1;
    if (c >= 0xE0) { cp = c & 0x0F; n = 3; }
    else if (c >= 0xC0) { cp = c & 0x1F; n = 2; }
    // Each following byte adds its low six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
    // 0xE9.
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

}  // namespace

// The scan the reader runs over the whole file gives the tags and contents
// of the rules, in every encoding; a tag that the end of the file cuts off
// before its ">" is no tag for the reader.
TEST(Tokenizer, WholeFileScanGivesTheTagsOfTheRules) {
  std::vector<std::string> inputs = awkwardInputs();
  // utf16() puts its own mark in front, so one left in the text would turn into an extra character
  // before the first tag.
  const std::string prod = productionLikeText().substr(3);  // without its mark
  inputs.push_back(utf16(prod, false));
  inputs.push_back(utf16(prod, true));
  inputs.push_back(utf16(prod.substr(0, 301), false));
  inputs.push_back(prod);  // 8-bit text that is UTF-8
  inputs.push_back("<a>plain</a>\r\n<b>caf\xE9 \x80</b>\r\n<c>caf\xC3\xA9</c>\n\n<d>\b</d>");  // one Windows-1252 line
  inputs.push_back("\xEF\xBB\xBF<a>\r\n<b>\xC3\x28</b>\r\n</a>");  // bad text in a marked file
  for (const auto& in : inputs) {
    std::vector<Tok> want = ReferenceTokenizer(in).all();
    // Looking at the last tag is enough, because a cut tag means the end of the file and nothing
    // can follow it.
    if (!want.empty() && !want.back().whole) want.pop_back();
    const std::vector<Tok> got = scanAll(in);
    ASSERT_EQ(got.size(), want.size()) << in;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].name, want[i].name) << i << " in " << in;
      EXPECT_EQ(got[i].content, want[i].content) << i << " in " << in;
    }
  }
}

// A refusal names the line the reading had reached: that of the ">" of the
// tag at fault, over empty lines and tags split over lines; bad text counts
// from the tag whose reading reached its line, or at the end of the file.
TEST(Tokenizer, StructureRefusalsNameTheirLine) {
  // 0xC3 announces a second byte, but 0x28 is not a valid one.
  const std::string bad = "\xC3\x28";
  struct Case {
    std::string bytes;
    std::string err;
  };
  const Case cases[] = {
      {"<a>\r\n\r\n<b\r\n  x=1>\r\n</a>", "Encountered </a> but expecting </b> (file p.jix11, line 5)"},
      {"<a>\r\n</b\r\n\r\n>", "Encountered </b> but expecting </a> (file p.jix11, line 4)"},
      {"<a></a>\n\n\n</a>", "Encountered </a> without matching <a> (file p.jix11, line 4)"},
      {"\xEF\xBB\xBF<a>\r\n</b>\r\n<c>" + bad + "</c>",
       "Encountered </b> but expecting </a> (file p.jix11, line 2)"},
      {"\xEF\xBB\xBF<a>\r\n<c>" + bad + "</c>\r\n</b>",
       "File p.jix11 holds text that is not valid in its encoding (line 2)"},
      {"\xEF\xBB\xBF<a>\r\n</b>" + bad + "\r\n",
       "File p.jix11 holds text that is not valid in its encoding (line 2)"},
      {"\xEF\xBB\xBF<a></a>\r\n\r\n" + bad, "File p.jix11 holds text that is not valid in its encoding (line 3)"},
      {utf16("<a>\r\n\r\n</b>", false), "Encountered </b> but expecting </a> (file p.jix11, line 3)"},
      {utf16("<a>\r\n", true) + std::string("\xD8\x00\x00<", 4) + utf16("/a>", true).substr(2),
       "File p.jix11 holds text that is not valid in its encoding (line 2)"},
      {"<a>caf\xE9</a>\r\n<b/>", ""},  // Windows-1252 is not bad text
  };
  for (const auto& c : cases) {
    tyTextFile f;
    openTextMemory(f, c.bytes);
    const int fmt = readByteOrderMark(f);
    std::string err;
    // The result must be true exactly when no message is expected, and the messages name the file
    // without its folder.
    EXPECT_EQ(checkCueFileStructure(f, fmt, "/some/where/p.jix11", err), c.err.empty()) << c.bytes;
    EXPECT_EQ(err, c.err) << c.bytes;
    closeTextFile(f);
  }
}

TEST(FirstLine, XmlPassesOldFormatAndOthersAreRefused) {
  // The declaration is matched in any case. An old file is recognized by its quoted fields, and
  // its version must be closed by a quote and not empty, or the file counts as corrupt.
  EXPECT_EQ(firstLineRefusal("<?XmL version=\"1.0\"?>", "a.jix"), "");
  EXPECT_EQ(firstLineRefusal("\"H\",\"JIX\",\"10.2\",\"x\"", "Old.jix"),
            "File Old.jix was created by JIX 10.2. This format is not supported by JIX 11.");
  EXPECT_EQ(firstLineRefusal("\"H\",\"JIX\",\"10.2", "Old.jix"),
            "File Old.jix is corrupt or has a format unrecognized by JIX 11");
  EXPECT_EQ(firstLineRefusal("\"H\",\"JIX\",\"\"", "Old.jix"),
            "File Old.jix is corrupt or has a format unrecognized by JIX 11");
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape.
  EXPECT_EQ(firstLineRefusal("\x7f" "ELF", "b.bin"),
            "File b.bin is corrupt or has a format unrecognized by JIX 11");
}

// Gives the open and close calls known globals, a temporary home, and logs of the events and
// message boxes they cause.
class OpenCueFile : public ::testing::Test {
protected:
  void SetUp() override {
    gfnCueFileKeyEvent = [this](const std::string& t) { events.push_back(t); };
    gbRecoveryInUse = false;
    gnRAIStatus = 0;
  }
  void TearDown() override {
    // Runs even when a test stopped at a failed ASSERT, so an open file does not pass to the next
    // test. The hook is cleared after it because it captures this fixture, which is about to be
    // destroyed.
    closeJIXCueFile(ghCueFile);
    gfnCueFileKeyEvent = nullptr;
    // An answer no box took is not left for a later test.
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
  }
  jixtest::TempHome home;
  jixtest::BoxLog boxLog;
  std::vector<std::string> events;
};

TEST_F(OpenCueFile, OpensXmlAndSetsFolderLogAndStatus) {
  const std::string path = home.path() + "/Show.jix11";
  jixtest::writeFile(path, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Production>\r\n");
  // openJIXCueFile takes no arguments: the path goes in through this global.
  gsCueFile = path;
  openJIXCueFile();
  EXPECT_TRUE(gbCueFileOpen);
  EXPECT_TRUE(gbXMLCueFile);
  EXPECT_EQ(gnCueFileStringFormat, JIX_STRFMT_UTF8);
  EXPECT_EQ(gsCueFolder, home.path() + "/");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "Cue File Opened: " + path);
  // SetUp set the status to 0, so this bit can only have been set since then.
  EXPECT_EQ(gnRAIStatus & 1, 1);  // what a remote app's status request reports
  EXPECT_EQ(boxLog.text(), "");
  // No mark is read and no reset is made here: opening must leave the file and the tokenizer ready
  // for the first tag, although the first line has already been checked.
  ASSERT_FALSE(nextInputTag(ghCueFile, gnCueFileStringFormat));
  EXPECT_EQ(gsTagName, "?xml");  // the mark is skipped
  closeJIXCueFile(ghCueFile);
  EXPECT_FALSE(gbCueFileOpen);
}

TEST_F(OpenCueFile, RefusesMissingOldAndBinaryFiles) {
  gsCueFile = home.path() + "/missing.jix11";
  openJIXCueFile();
  EXPECT_FALSE(gbCueFileOpen);
  // The log keeps growing over the three refusals, so the newest box is at index 0, 1 and then 2.
  std::vector<jixtest::tyLoggedBox> boxes = boxLog.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sTitle, "File Open");
  EXPECT_EQ(boxes[0].sText, "Error opening file " + gsCueFile);

  gsCueFile = home.path() + "/old.jix";
  jixtest::writeFile(gsCueFile, "\"H\",\"JIX\",\"10.2\",\"\"\r\n\"C\",\"Q1\"\r\n");
  openJIXCueFile();
  EXPECT_FALSE(gbCueFileOpen);
  EXPECT_FALSE(gbXMLCueFile);
  boxes = boxLog.boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].sTitle, "JIX 11");
  EXPECT_EQ(boxes[1].sText,
            "File old.jix was created by JIX 10.2. This format is not supported by JIX 11.");

  gsCueFile = home.path() + "/bin.jix11";
  // The explicit length keeps the two zero bytes at the end.
  jixtest::writeFile(gsCueFile, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  openJIXCueFile();
  EXPECT_FALSE(gbCueFileOpen);
  boxes = boxLog.boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].sText, "File bin.jix11 is corrupt or has a format unrecognized by JIX 11");
}

TEST_F(OpenCueFile, RecoveryKeepsTheProductionsOwnName) {
  const std::string rec = home.path() + "/recovery.jixr";
  jixtest::writeFile(rec, "<?xml version=\"1.0\"?>\r\n<RecoveryInfo>\r\n");
  gsCueFile = rec;
  gbRecoveryInUse = true;
  // This path need not exist: the recovery file is what gets opened, and the name and folder are
  // then taken from here.
  gsRecoveryCueFile = "/shows/Panto/Panto.jix11";
  openJIXCueFile();
  EXPECT_TRUE(gbCueFileOpen);
  EXPECT_EQ(gsCueFile, "/shows/Panto/Panto.jix11");
  EXPECT_EQ(gsCueFolder, "/shows/Panto/");
  // SetUp clears this flag only for tests of this fixture, so it is put back for the others.
  gbRecoveryInUse = false;
}

TEST_F(OpenCueFile, ConfirmOldFormatAsksAndHonoursTheAnswer) {
  // A queued answer is used up by the next question, so an empty queue afterwards proves that the
  // question was really put.
  guiQueueRequesterAnswer(std::to_string(JIX_ANS_NO));
  EXPECT_FALSE(confirmOldFormat("/a/b/Show.jixq", 1, "Save JIX Cue File"));
  EXPECT_FALSE(guiHasQueuedAnswer()) << "the question was asked";
  const std::vector<jixtest::tyLoggedBox> boxes = boxLog.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sTitle, "Save JIX Cue File");
  EXPECT_EQ(boxes[0].sText,
            "Show.jixq may contain features which are not compatible with JIX 10.9. Do you want "
            "to save the cue file in this format?\r\n\r\nTo save in JIX 10.9 format, click Yes. "
            "To cancel, click No.");
  // The same arguments but for the folder and title must lead to a new question; the earlier No is
  // not remembered.
  guiQueueRequesterAnswer(std::to_string(JIX_ANS_YES));
  EXPECT_TRUE(confirmOldFormat("Show.jixq", 1, "t"));
  EXPECT_FALSE(guiHasQueuedAnswer()) << "asked again";
}

TEST(ReadNoCueFile, ClearsThroughTheModelWithLoadingFlagSet) {
  // The empty production's device map is made in the user's folders: here.
  const jixtest::TempHome home;
  bool sawLoading = false;
  // The flag is set only during the call, so it has to be sampled from inside the hook. The hook
  // refers to a local variable and is therefore cleared before the test returns.
  gfnClearCueFile = [&] { sawLoading = gbLoadingCueFile; };
  readNoCueFile();
  gfnClearCueFile = nullptr;
  EXPECT_TRUE(sawLoading);
  EXPECT_FALSE(gbLoadingCueFile);
}
