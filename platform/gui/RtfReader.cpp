// RTF reader: one pass over the text with an explicit group stack (no
// recursion, so nesting depth costs no machine stack), feeding either a
// QTextDocument or a plain-text buffer.
#include "Rtf.h"
#include "RtfPicture.h"
#include "GuiInternal.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <unordered_set>
#include <vector>

namespace {

// 0x80..0x9F of code page 1252; the rest of its upper half is Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

// Bytes below 0x80 and from 0xA0 up have the same number in Unicode, so only the 32 in between
// need the table. 0x80 gives U+20AC.
char16_t rtfCp1252ToUnicode(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80];
  return b;
}

// The reverse lookup returns -1 when the code page lacks the character. U+FFFD marks the table's
// unassigned slots, so it is kept from matching one of them. U+0080 to U+009F also give -1, as no
// slot holds them.
int rtfUnicodeToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c && c != 0xFFFD) return 0x80 + i;
  return -1;
}

namespace {

// Parameters are clamped while read; each use clamps again to its own range.
constexpr long long kParamLimit = 2000000000LL;
constexpr int kMaxTwips = 1440 * 100;      // 100 inches of indent or spacing
constexpr int kMaxHalfPoints = 3276;       // 1638 points
constexpr int kMaxFallback = 16;           // \ucN
constexpr int kMaxPictureSide = 20000;     // pixels
constexpr int kDefaultHalfPoints = 24;

// The clamp runs in 64 bits before the cast, so a large parameter ends at the limit and does not
// wrap.
int clampInt(long long v, int lo, int hi) { return (int)std::clamp<long long>(v, lo, hi); }

// What the text and control words of a group are used for. A nested group inherits the value, so
// everything inside a skipped group is skipped too.
enum class Dest {
  Text,          // document text
  Skip,          // ignored destination
  FontTable,
  ColorTable,
  Pict,
  ListText,      // \pntext / \listtext: the number or bullet as plain text
  Pn,            // old-style paragraph numbering
  PnBullet,      // \pntxtb inside \pn: the bullet character
  ListTable,
  ListOverride,
};

// Character formatting as the control words state it, without resolving fonts or colours. The
// comparison decides whether new text can join the text already waiting, so a field that changes
// the look must be part of it.
struct RtfChar {
  int font = -1;  // -1: the default font (\deff)
  int halfPoints = kDefaultHalfPoints;
  bool bold = false, italic = false, strike = false;
  int underline = QTextCharFormat::NoUnderline;
  int fg = -1, bg = -1, ulc = -1;  // colour table indexes, -1 automatic
  int vpos = 0;          // 1 superscript, 2 subscript
  int caps = 0;          // 1 all capitals, 2 small capitals
  bool hidden = false;   // \v: text not shown
  bool operator==(const RtfChar&) const = default;
};

// Paragraph settings, with distances in twips. They reach the document when the paragraph ends, so
// a word anywhere before the \par still counts.
struct RtfPara {
  int align = 0;  // 0 left, 1 centre, 2 right, 3 justified
  int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
  bool slMult = false;
  int ls = 0, ilvl = -1;  // \ls list override, \ilvl level (-1 not given)
  int pnStyle = 0;        // QTextListFormat::Style from \pn, 0 none
  int pnLevel = 0;
  int pnBullet = 0;       // first character of \pntxtb
  bool listText = false;  // a \pntext or \listtext fallback was seen
};

// One level of braces. Opening a brace copies the enclosing level and closing it drops the copy,
// which is how formatting set inside a group ends with it.
struct RtfGroup {
  RtfChar ch;
  RtfPara para;
  int uc = 1;
  Dest dest = Dest::Text;
  int openLine = 1;
  int paraOwner = -1;  // group whose paragraph \pn and \pntext describe
};

// The name arrives in pieces: raw code-page bytes collect in nameBytes and are decoded onto
// nameText when a Unicode character or the end of the name comes.
struct RtfFont {
  QString name;
  QString nameText;     // the name so far, up to nameBytes
  QByteArray nameBytes;
  int codepage = 0;  // 0: the document's
};

struct RtfPicture {
  int kind = 0;  // 1 PNG, 2 JPEG, 3 Windows metafile, 4 DIB, 0 a kind we do not show
  int goalw = 0, goalh = 0, scalex = 100, scaley = 100;  // twips, percent
  QByteArray data;
  // The first hex digit of a byte still waiting for its second, or -1. It is kept between text
  // runs, so a line break may split a pair.
  int nibble = -1;
};

// Maps a font's \fcharset number to a code page. Numbers without an entry fall back to the
// document's own page.
int codepageOfCharset(int charset, int ansi) {
  switch (charset) {
    case 0: case 1: case 2: return ansi;  // symbol fonts map byte for byte
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return ansi;
  }
}

// Multi-byte pages need both bytes of a character in one call, so callers collect bytes before
// decoding. If Qt lacks the page or reports an error, the whole buffer is read again as code page
// 1252, one character per byte.
QString decodeCodepage(const QByteArray& bytes, int cp) {
  if (cp == 65001) return QString::fromUtf8(bytes);
  if (cp != 1252 && cp != 0) {
    QByteArray name;
    switch (cp) {
      case 932: name = "Shift_JIS"; break;
      case 936: name = "GBK"; break;
      case 949: name = "windows-949"; break;
      case 950: name = "Big5"; break;
      case 10000: name = "macintosh"; break;
      case 437: name = "IBM437"; break;
      case 850: name = "IBM850"; break;
      default: name = "windows-" + QByteArray::number(cp); break;
    }
    QStringDecoder dec(name.constData());
    if (dec.isValid()) {
      QString s = dec.decode(bytes);
      if (!dec.hasError()) return s;
    }
  }
  // Code page 1252, also the fallback where Qt knows no other page.
  QString s;
  s.reserve(bytes.size());
  for (char b : bytes) s.append(QChar(rtfCp1252ToUnicode((unsigned char)b)));
  return s;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const char* p, size_t n) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n;) {
    const unsigned c = u[i];
    size_t len;
    unsigned cp;
    if (c < 0x80) { ++i; continue; }
    // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 would pass U+10FFFF, so
    // neither is accepted as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((u[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
      cp = (cp << 6) | (u[i + k] & 0x3F);
    }
    // The lead byte alone does not rule out every overlong form: E0 80 80 passes the checks above
    // but yields 0, which is below 0x800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The result is never 0, which the callers read as "not a list".
int listStyleOfNfc(int nfc) {
  switch (nfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    default: return QTextListFormat::ListDisc;  // 23 bullet, and kinds we do not number
  }
}

// Shared by all parsers in the process, so that each inserted image gets a resource name of its
// own. Atomic, so that parallel readers do not draw the same number.
std::atomic<int> gImageSerial{0};

// Reads one RTF text once; the state is not reset, so each run needs a new object. run() hands
// braces, control words and text runs to their handlers, which act by the destination of the
// innermost group. Document text passes through bytes_ and text_, is flushed when the format
// changes or the paragraph ends, and goes to the document, or to plain_ when doc_ is null. Both
// outputs share the same parsing and the same errors.
class RtfParser {
public:
  RtfParser(const std::string& in, QTextDocument* doc) : in_(in), doc_(doc) {}

  bool run(std::string* error);
  QString plain() const { return plain_; }

private:
  // --- input -------------------------------------------------------------
  const std::string& in_;
  size_t pos_ = 0;
  // Counted wherever a line feed is consumed, as error messages quote it.
  int line_ = 1;
  std::string err_;

  // --- state -------------------------------------------------------------
  std::vector<RtfGroup> stack_;
  RtfGroup lastRoot_;  // the outer group as it closed
  bool star_ = false;  // \* seen: the next destination may be skipped
  int ucSkip_ = 0;     // fallback characters still to drop after \uN
  int ansiCp_ = 1252;
  int deff_ = 0;
  std::map<int, RtfFont> fonts_;
  // The font whose table entry is being read, or -1 between entries, where names and settings are
  // ignored.
  int curFont_ = -1;
  std::vector<QColor> colors_;  // invalid colour: automatic
  int red_ = 0, green_ = 0, blue_ = 0;
  // Tells an empty colour entry, meaning automatic, from an explicit black, as both leave the
  // three components at 0.
  bool colorSet_ = false;
  std::map<int, std::vector<int>> lists_;  // \listid -> number kind of each level
  // The number kinds of the list being read. They wait here because \listid, the key to store them
  // under, follows the levels.
  std::vector<int> listBuild_;
  std::map<int, int> overrides_;           // \ls -> \listid
  int overrideListId_ = 0;
  RtfPicture pict_;

  // --- output ------------------------------------------------------------
  QTextDocument* doc_;
  QTextCursor cursor_;
  QString plain_;
  QString text_;      // text waiting with the format textFmt_
  // These bytes come after text_ in reading order, so they must be decoded onto it before anything
  // else is appended.
  QByteArray bytes_;  // code-page bytes waiting, decoded before more text
  int bytesCp_ = 1252;
  // The format in force when the waiting text arrived. The group may have closed since, so
  // flushing must not use the current one.
  RtfChar textFmt_;
  // A \par only sets this flag; the new block is made when more content or another \par follows.
  // "a\par b" gives two paragraphs, while a final \par adds no empty one.
  bool needNewBlock_ = false;
  // Content has arrived since the last \par, so the end of the text still has a paragraph to
  // finish.
  bool blockUsed_ = false;
  QTextList* lastList_ = nullptr;
  // A paragraph joins the previous list only if style and level match and its block directly
  // follows the one recorded here.
  int lastListStyle_ = 0, lastListLevel_ = 0, lastListBlock_ = -1;

  // Needs an open group. run() starts at the opening brace and stops calling the handlers once the
  // outer group has closed.
  RtfGroup& cur() { return stack_.back(); }
  bool fail(const std::string& what) {
    err_ = "RTF line " + std::to_string(line_) + ": " + what;
    return false;
  }

  bool openGroup();
  bool closeGroup();
  bool controlWord();
  bool controlSymbol(char c);
  bool textRun();
  bool word(const std::string& w, bool hasParam, long long p);
  bool destinationWord(const std::string& w);
  bool skipBinary(long long n);

  int currentCodepage();
  void addBytes(const char* p, size_t n);
  void addChars(const QString& s);
  void decodeBytes();
  void flushText();
  void startContent();
  void endParagraph();
  void applyParagraph(const RtfPara& p);
  int listStyleOf(const RtfPara& p, int& level);
  QTextCharFormat charFormat(const RtfChar& c);
  // A character of the font name being read, after the bytes before it.
  void addFontNameChar(char16_t u);
  void finishFontName();
  bool pictText(const char* p, size_t n);
  void finishPicture();
};

bool RtfParser::run(std::string* error) {
  // Blank lines and a UTF-8 byte-order mark may come before the header.
  const size_t bom = in_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Without any visible character this is npos, and the test below reports a missing header.
  const size_t start = in_.find_first_not_of(" \t\r\n", bom);
  for (size_t i = 0; start != std::string::npos && i < start; ++i)
    if (in_[i] == '\n') ++line_;
  if (start == std::string::npos || in_.compare(start, 5, "{\\rtf") != 0) {
    fail("no {\\rtf header: the text does not start with \"{\\rtf\"");
    if (error) *error = err_;
    return false;
  }
  // The document is cleared only after the header test, so text that is not RTF leaves it alone.
  if (doc_) {
    doc_->clear();
    cursor_ = QTextCursor(doc_);
  }
  pos_ = start;
  bool done = false;
  bool ok = true;
  while (ok && pos_ < in_.size()) {
    char c = in_[pos_];
    // Once the outer group has closed, only white space and zero bytes may follow; the stack is
    // empty, so no handler may run.
    if (done) {
      if (c == '}') ok = fail("'}' closes no open group");
      else if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0')
        ok = fail("text after the closing brace of the document");
      if (c == '\n') ++line_;
      ++pos_;
      continue;
    }
    switch (c) {
      case '{': ok = openGroup(); break;
      case '}':
        ok = closeGroup();
        if (stack_.empty()) done = true;
        break;
      case '\\': ok = controlWord(); break;
      // Raw line breaks in RTF are not text. Paragraphs come from \par, so these are only counted
      // and dropped.
      case '\n': ++line_; ++pos_; break;
      case '\r': case '\0': ++pos_; break;
      default: ok = textRun(); break;
    }
  }
  if (ok && !stack_.empty()) {
    ok = fail("the text ends inside a group opened at line " +
              std::to_string(stack_.back().openLine) + " (" + std::to_string(stack_.size()) +
              " group(s) not closed)");
  }
  if (!ok) {
    if (error) *error = err_;
    // A failed run leaves no partial plain text behind.
    plain_.clear();
    return false;
  }
  // The last paragraph needs no \par; it takes the outer group's settings.
  stack_.push_back(lastRoot_);
  if (blockUsed_ && !needNewBlock_) endParagraph();
  else flushText();
  stack_.clear();
  if (error) error->clear();
  return true;
}

bool RtfParser::openGroup() {
  // The depth is bounded because each level holds a full copy of the state.
  if ((int)stack_.size() >= RTF_MAX_GROUP_DEPTH)
    return fail("groups nested deeper than " + std::to_string(RTF_MAX_GROUP_DEPTH) + " levels");
  if (stack_.empty()) {
    stack_.push_back(RtfGroup{});
  } else {
    RtfGroup g = cur();
    stack_.push_back(g);
  }
  cur().openLine = line_;
  ucSkip_ = 0;
  star_ = false;
  ++pos_;
  return true;
}

bool RtfParser::closeGroup() {
  ++pos_;
  ucSkip_ = 0;
  star_ = false;
  Dest d = cur().dest;
  Dest parent = stack_.size() > 1 ? stack_[stack_.size() - 2].dest : Dest::Text;
  // Covers a font entry that ends with its brace and no semicolon.
  if (d == Dest::FontTable) finishFontName();
  // Groups nested in a picture inherit its destination, so only the outermost one completes it.
  // This runs before the pop, while the current group still has the character format for the
  // image.
  if (d == Dest::Pict && parent != Dest::Pict) finishPicture();
  if (stack_.size() == 1) lastRoot_ = cur();
  stack_.pop_back();
  return true;
}

// Raw bytes after \binN may hold braces and backslashes, so they are stepped over as a block and
// never parsed. A negative count is treated as 0, and a count beyond the remaining text is an
// error.
bool RtfParser::skipBinary(long long n) {
  if (n < 0) n = 0;
  if ((unsigned long long)n > in_.size() - pos_)
    return fail("truncated data: \\bin" + std::to_string(n) + " runs past the end of the text");
  if (!stack_.empty() && cur().dest == Dest::Pict) pict_.data.append(in_.data() + pos_, (qsizetype)n);
  // Line feeds inside the data still count, so later error messages name the right line.
  for (long long i = 0; i < n; ++i)
    if (in_[pos_ + i] == '\n') ++line_;
  pos_ += (size_t)n;
  return true;
}

bool RtfParser::controlWord() {
  ++pos_;  // the backslash
  if (pos_ >= in_.size()) return fail("truncated data: the text ends after a backslash");
  char c = in_[pos_];
  if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return controlSymbol(c);
  size_t s = pos_;
  while (pos_ < in_.size() && ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
    ++pos_;
  std::string w = in_.substr(s, pos_ - s);
  bool hasParam = false, neg = false;
  long long p = 0;
  // A minus sign belongs to the word only if a digit follows. In "\b-x" it stays behind and
  // becomes text.
  if (pos_ + 1 < in_.size() && in_[pos_] == '-' && in_[pos_ + 1] >= '0' && in_[pos_ + 1] <= '9') {
    neg = true;
    ++pos_;
  }
  while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
    hasParam = true;
    // Capped at every digit, so a long number cannot overflow. The cap of 2000000000 also fits an
    // int, which the plain casts in word() rely on.
    p = std::min(p * 10 + (in_[pos_] - '0'), kParamLimit);
    ++pos_;
  }
  if (neg) p = -p;
  // One space ends a control word and is swallowed; a second one is document text.
  if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;

  // Comes before the tests for skipped groups, since the bytes must be stepped over whether or not
  // anyone wants them.
  if (w == "bin") return skipBinary(hasParam ? p : 0);
  if (star_) {
    star_ = false;
    if (!destinationWord(w)) {
      // An unfamiliar starred destination hides the rest of its group, including nested groups,
      // which copy this value.
      cur().dest = Dest::Skip;
      return true;
    }
  }
  if (cur().dest == Dest::Skip) return true;
  if (ucSkip_ > 0 && (cur().dest == Dest::Text || cur().dest == Dest::FontTable)) {
    --ucSkip_;
    return true;
  }
  return word(w, hasParam, p);
}

bool RtfParser::controlSymbol(char c) {
  ++pos_;
  Dest d = cur().dest;
  if (c == '\'') {
    if (pos_ + 2 > in_.size()) return fail("truncated data: \\' needs two hex digits");
    int hi = hexValue(in_[pos_]), lo = hexValue(in_[pos_ + 1]);
    // Digits are checked before the destination is looked at, so a broken escape is an error even
    // in a skipped group.
    if (hi < 0 || lo < 0) return fail("\\' is not followed by two hex digits");
    pos_ += 2;
    // \'e9 gives 14 * 16 + 9 = 233, a byte in the current code page and not yet a character.
    char b = (char)(hi * 16 + lo);
    if (d == Dest::Skip || d == Dest::ListText) return true;
    if (ucSkip_ > 0 && (d == Dest::Text || d == Dest::FontTable)) {
      --ucSkip_;
      return true;
    }
    if (d == Dest::Text) {
      addBytes(&b, 1);
    } else if (d == Dest::FontTable && curFont_ >= 0) {
      // Stored undecoded, because one character of the name may take two such bytes.
      fonts_[curFont_].nameBytes.append(b);
    } else if (d == Dest::PnBullet && cur().paraOwner >= 0) {
      RtfPara& pp = stack_[cur().paraOwner].para;
      if (pp.pnBullet == 0) pp.pnBullet = (unsigned char)b;
    }
    return true;
  }
  // Only remembered here; the control word that follows decides whether the group is read or
  // skipped.
  if (c == '*') { star_ = true; return true; }
  // A backslash before a line break means \par. With CR LF the CR ends the paragraph and the main
  // loop drops and counts the LF, so only one paragraph ends.
  if (c == '\n' || c == '\r') {
    if (c == '\n') ++line_;
    return d == Dest::Text ? word("par", false, 0) : true;
  }
  if (d == Dest::Skip || d == Dest::ListText) return true;
  if (c == '\\' || c == '{' || c == '}') {
    if (d == Dest::Text) {
      if (ucSkip_ > 0) { --ucSkip_; return true; }
      addBytes(&c, 1);
    } else if (d == Dest::FontTable && curFont_ >= 0) {
      fonts_[curFont_].nameBytes.append(c);
    }
    return true;
  }
  if (d != Dest::Text && d != Dest::FontTable) return true;
  char16_t u = 0;
  // Non-breaking space, optional hyphen and non-breaking hyphen. They go in as Unicode, so the
  // current code page does not matter.
  if (c == '~') u = 0x00A0;
  else if (c == '-') u = 0x00AD;
  else if (c == '_') u = 0x2011;
  if (u) {
    if (ucSkip_ > 0) { --ucSkip_; return true; }
    if (d == Dest::Text) addChars(QString(QChar(u)));
    else addFontNameChar(u);  // a font's name may hold them too
  }
  return true;  // \: \| and other symbols carry nothing we show
}

// Destinations that may follow \*; any other starred one is skipped.
bool RtfParser::destinationWord(const std::string& w) {
  // word() has no case for shppict and fldrslt, so their groups keep the enclosing destination and
  // their contents are read as usual. The counterparts nonshppict and fldinst are skipped there,
  // so a picture is not shown twice and a field shows its result only.
  return w == "pn" || w == "shppict" || w == "listtable" || w == "listoverridetable" ||
         w == "pntext" || w == "listtext" || w == "fldrslt";
}

bool RtfParser::textRun() {
  size_t s = pos_;
  while (pos_ < in_.size()) {
    char c = in_[pos_];
    // Stops at the characters that the main loop handles itself, without consuming them.
    if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n' || c == '\0') break;
    ++pos_;
  }
  const char* p = in_.data() + s;
  size_t n = pos_ - s;
  Dest d = cur().dest;
  switch (d) {
    case Dest::Text: {
      while (n > 0 && ucSkip_ > 0) { ++p; --n; --ucSkip_; }
      // Stray 8-bit text: UTF-8 when it is valid UTF-8, else code-page bytes.
      bool high = false;
      for (size_t i = 0; i < n; ++i)
        if ((unsigned char)p[i] >= 0x80) high = true;
      // The run is judged as a whole, so one invalid sequence sends all of it through the code
      // page. Plain ASCII takes that path too.
      if (high && validUtf8(p, n)) {
        addChars(QString::fromUtf8(p, (qsizetype)n));
      } else {
        addBytes(p, n);
      }
      return true;
    }
    case Dest::FontTable:
      while (n > 0 && ucSkip_ > 0) { ++p; --n; --ucSkip_; }
      for (size_t i = 0; i < n; ++i) {
        if (p[i] == ';') {
          // The semicolon ends an entry. Resetting curFont_ makes what follows it count for
          // nothing until the next \f.
          finishFontName();
          curFont_ = -1;
        } else if (curFont_ >= 0) fonts_[curFont_].nameBytes.append(p[i]);
      }
      return true;
    case Dest::ColorTable:
      for (size_t i = 0; i < n; ++i) {
        if (p[i] != ';') continue;
        // Each semicolon adds one entry, in index order. For ";\red255\green0\blue0;" entry 0 is
        // automatic and entry 1 is red, so \cf1 picks red.
        colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
      }
      return true;
    case Dest::Pict: return pictText(p, n);
    case Dest::PnBullet:
      // Only the first character of the bullet text is kept, and it is stored with the paragraph
      // that the \pn group describes.
      if (n > 0 && cur().paraOwner >= 0 && stack_[cur().paraOwner].para.pnBullet == 0)
        stack_[cur().paraOwner].para.pnBullet = (unsigned char)p[0];
      return true;
    default: return true;
  }
}

// Applies a control word to the current group. Words that start a destination are tried first in
// any context, then those belonging to the table or picture being read, and only in document text
// the settings, formatting and special characters. Unknown words are accepted and ignored.
bool RtfParser::word(const std::string& w, bool hasParam, long long p) {
  // The reference points into stack_, so nothing called from here may open or close a group.
  RtfGroup& g = cur();
  // A toggle is on without a parameter or with a non-zero one: \b and \b1 switch bold on, \b0
  // switches it off.
  const bool on = !hasParam || p != 0;

  // Destinations (the first word of a group).
  if (w == "fonttbl") { g.dest = Dest::FontTable; return true; }
  if (w == "colortbl") {
    g.dest = Dest::ColorTable;
    colors_.clear();
    return true;
  }
  if (w == "pict") {
    g.dest = Dest::Pict;
    pict_ = RtfPicture{};
    return true;
  }
  if (w == "pntext" || w == "listtext") {
    g.dest = Dest::ListText;
    // The mark goes to the enclosing group, since this group and its copy of the paragraph are
    // dropped at the closing brace.
    if (stack_.size() > 1) stack_[stack_.size() - 2].para.listText = true;
    return true;
  }
  if (w == "pn") {
    if (g.dest == Dest::Text) {
      g.dest = Dest::Pn;
      // The paragraph belongs to the group around this one: with three groups open, this group has
      // index 2 and its owner index 1. Nested groups inherit the number. In the outermost group it
      // becomes -1, which the users of the field test for.
      g.paraOwner = (int)stack_.size() - 2;
    }
    return true;
  }
  if (w == "listtable") { g.dest = Dest::ListTable; return true; }
  if (w == "listoverridetable") { g.dest = Dest::ListOverride; return true; }
  static const std::unordered_set<std::string> kSkipped = {
      "info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl",
      "footerr", "footerf", "footnote", "annotation", "object", "fldinst", "nonshppict", "xe",
      "tc", "txe", "private", "pntxta", "leveltext", "levelnumbers", "listname", "themedata",
      "colorschememapping", "datastore", "latentstyles", "rsidtbl", "generator"};
  if (kSkipped.count(w)) {
    // Text and words of these groups never reach the document or the table around them;
    // \leveltext, for instance, cannot disturb the list being built.
    g.dest = Dest::Skip;
    return true;
  }

  switch (g.dest) {
    case Dest::FontTable:
      if (w == "f") {
        // Stores the previous name first, in case no semicolon ended it.
        finishFontName();
        curFont_ = (int)p;
        // The lookup alone creates the entry, so the font exists even if no name follows.
        fonts_[curFont_];
      } else if (w == "fcharset" && curFont_ >= 0) {
        // Some charsets resolve to the document's code page as known now, so \ansicpg has an
        // effect here only if it came before the font table.
        fonts_[curFont_].codepage = codepageOfCharset((int)p, ansiCp_);
      } else if (w == "cpg" && curFont_ >= 0 && p > 0) {
        fonts_[curFont_].codepage = clampInt(p, 1, 65535);
      } else if (w == "u" && curFont_ >= 0) {
        long long v = p < 0 ? p + 65536 : p;
        addFontNameChar(v >= 0 && v <= 0xFFFF ? (char16_t)v : (char16_t)0xFFFD);
        ucSkip_ = g.uc;
      } else if (w == "uc") {
        g.uc = clampInt(p, 0, kMaxFallback);
      }
      return true;
    case Dest::ColorTable:
      // Any component marks the entry as set, even with value 0, so \red0\green0\blue0 is black
      // and not automatic.
      if (w == "red") { red_ = clampInt(p, 0, 255); colorSet_ = true; }
      else if (w == "green") { green_ = clampInt(p, 0, 255); colorSet_ = true; }
      else if (w == "blue") { blue_ = clampInt(p, 0, 255); colorSet_ = true; }
      return true;
    case Dest::Pict:
      if (w == "pngblip") pict_.kind = 1;
      else if (w == "jpegblip") pict_.kind = 2;
      else if (w == "wmetafile") pict_.kind = 3;
      else if (w == "dibitmap") pict_.kind = 4;
      else if (w == "emfblip" || w == "wbitmap" || w == "macpict" || w == "pmmetafile")
        pict_.kind = 0;
      else if (w == "picwgoal") pict_.goalw = clampInt(p, 0, kMaxPictureSide * 15);
      else if (w == "pichgoal") pict_.goalh = clampInt(p, 0, kMaxPictureSide * 15);
      else if (w == "picscalex") pict_.scalex = clampInt(p, 1, 1000);
      else if (w == "picscaley") pict_.scaley = clampInt(p, 1, 1000);
      return true;
    case Dest::Pn: {
      // Without an enclosing group there is no paragraph to describe.
      if (g.paraOwner < 0) return true;
      RtfPara& pp = stack_[g.paraOwner].para;
      if (w == "pntxtb") { g.dest = Dest::PnBullet; return true; }
      if (w == "pnlvlblt") { pp.pnStyle = QTextListFormat::ListDisc; pp.pnLevel = 0; }
      else if (w == "pnlvlbody" || w == "pnlvlcont") { if (!pp.pnStyle) pp.pnStyle = QTextListFormat::ListDecimal; }
      else if (w == "pnlvl") { pp.pnLevel = clampInt(p - 1, 0, 8); if (!pp.pnStyle) pp.pnStyle = QTextListFormat::ListDecimal; }
      else if (w == "pndec") pp.pnStyle = QTextListFormat::ListDecimal;
      else if (w == "pnlcltr") pp.pnStyle = QTextListFormat::ListLowerAlpha;
      else if (w == "pnucltr") pp.pnStyle = QTextListFormat::ListUpperAlpha;
      else if (w == "pnlcrm") pp.pnStyle = QTextListFormat::ListLowerRoman;
      else if (w == "pnucrm") pp.pnStyle = QTextListFormat::ListUpperRoman;
      return true;
    }
    case Dest::ListTable:
      // \list starts an empty list, each \listlevel adds a level that the following number kind
      // fills in, and \listid stores the result.
      if (w == "list") listBuild_.clear();
      else if (w == "listlevel") listBuild_.push_back(0);
      else if ((w == "levelnfc" || w == "levelnfcn") && !listBuild_.empty()) listBuild_.back() = clampInt(p, 0, 255);
      else if (w == "listid") lists_[(int)p] = listBuild_;
      return true;
    case Dest::ListOverride:
      if (w == "listoverride") overrideListId_ = 0;
      else if (w == "listid") overrideListId_ = (int)p;
      else if (w == "ls") overrides_[(int)p] = overrideListId_;
      return true;
    // Only document text goes on from here. Formatting words in other destinations must not change
    // the document.
    case Dest::Text: break;
    default: return true;
  }

  // Document-wide settings.
  if (w == "ansi") { ansiCp_ = 1252; return true; }
  if (w == "mac") { ansiCp_ = 10000; return true; }
  if (w == "pc") { ansiCp_ = 437; return true; }
  if (w == "pca") { ansiCp_ = 850; return true; }
  if (w == "ansicpg") { if (p > 0) ansiCp_ = clampInt(p, 1, 65535); return true; }
  if (w == "deff") { deff_ = (int)p; return true; }
  if (w == "uc") { g.uc = clampInt(p, 0, kMaxFallback); return true; }

  // Characters.
  RtfChar& c = g.ch;
  // Also drops the font, colours and hidden state, back to the defaults of RtfChar.
  if (w == "plain") { c = RtfChar{}; return true; }
  if (w == "f") { c.font = (int)p; return true; }
  if (w == "fs") { c.halfPoints = hasParam ? clampInt(p, 1, kMaxHalfPoints) : kDefaultHalfPoints; return true; }
  if (w == "b") { c.bold = on; return true; }
  if (w == "i") { c.italic = on; return true; }
  if (w == "strike" || w == "striked") { c.strike = on; return true; }
  if (w == "ul" || w == "ulw" || w == "uldb" || w == "ulth") {
    c.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    return true;
  }
  if (w == "ulnone") { c.underline = QTextCharFormat::NoUnderline; return true; }
  if (w == "ulwave" || w == "ulhwave" || w == "ululdbwave") { c.underline = QTextCharFormat::WaveUnderline; return true; }
  if (w == "uld" || w == "ulthd") { c.underline = QTextCharFormat::DotLine; return true; }
  if (w == "uldash" || w == "ulthdash" || w == "ulldash") { c.underline = QTextCharFormat::DashUnderline; return true; }
  if (w == "uldashd" || w == "ulthdashd") { c.underline = QTextCharFormat::DashDotLine; return true; }
  if (w == "uldashdd" || w == "ulthdashdd") { c.underline = QTextCharFormat::DashDotDotLine; return true; }
  // Stored as a bare index. charFormat() tests it against the colour table, so an index without an
  // entry means automatic.
  if (w == "cf") { c.fg = clampInt(p, -1, 65535); return true; }
  if (w == "ulc") { c.ulc = clampInt(p, -1, 65535); return true; }
  if (w == "cb" || w == "highlight" || w == "chcbpat") { c.bg = clampInt(p, -1, 65535); return true; }
  if (w == "super") { c.vpos = on ? 1 : 0; return true; }
  if (w == "sub") { c.vpos = on ? 2 : 0; return true; }
  if (w == "nosupersub") { c.vpos = 0; return true; }
  if (w == "caps") { c.caps = on ? 1 : 0; return true; }
  if (w == "scaps") { c.caps = on ? 2 : 0; return true; }
  if (w == "v") { c.hidden = on; return true; }

  // Paragraphs.
  RtfPara& pa = g.para;
  // Clears the list settings as well, so a paragraph after \pard is a list item only if it says so
  // again.
  if (w == "pard") { pa = RtfPara{}; return true; }
  if (w == "ql") { pa.align = 0; return true; }
  if (w == "qc") { pa.align = 1; return true; }
  if (w == "qr") { pa.align = 2; return true; }
  if (w == "qj" || w == "qd") { pa.align = 3; return true; }
  if (w == "li" || w == "lin") { pa.li = clampInt(p, -kMaxTwips, kMaxTwips); return true; }
  if (w == "ri" || w == "rin") { pa.ri = clampInt(p, -kMaxTwips, kMaxTwips); return true; }
  if (w == "fi") { pa.fi = clampInt(p, -kMaxTwips, kMaxTwips); return true; }
  if (w == "sb") { pa.sb = clampInt(p, 0, kMaxTwips); return true; }
  if (w == "sa") { pa.sa = clampInt(p, 0, kMaxTwips); return true; }
  // The sign is kept because it selects the kind of spacing: positive is a minimum height,
  // negative an exact one.
  if (w == "sl") { pa.sl = clampInt(p, -kMaxTwips, kMaxTwips); return true; }
  if (w == "slmult") { pa.slMult = on; return true; }
  if (w == "ls") { pa.ls = (int)p; return true; }
  if (w == "ilvl") { pa.ilvl = clampInt(p, 0, 8); return true; }

  // Breaks and special characters.
  if (w == "par" || w == "sect" || w == "page" || w == "row") { endParagraph(); return true; }
  char16_t u = 0;
  // The Unicode line separator breaks the line inside a paragraph without starting a new block;
  // plain output turns it into a line feed.
  if (w == "line") u = 0x2028;
  else if (w == "tab" || w == "cell") u = '\t';
  else if (w == "emdash") u = 0x2014;
  else if (w == "endash") u = 0x2013;
  else if (w == "emspace") u = 0x2003;
  else if (w == "enspace") u = 0x2002;
  else if (w == "bullet") u = 0x2022;
  else if (w == "lquote") u = 0x2018;
  else if (w == "rquote") u = 0x2019;
  else if (w == "ldblquote") u = 0x201C;
  else if (w == "rdblquote") u = 0x201D;
  if (u) {
    addChars(QString(QChar(u)));
    return true;
  }
  if (w == "u") {
    long long v = p;
    if (v < 0) v += 65536;
    addChars(QString(QChar(v >= 0 && v <= 0xFFFF ? (char16_t)v : (char16_t)0xFFFD)));
    // The next g.uc characters stand in for readers without Unicode and are dropped.
    ucSkip_ = g.uc;
    return true;
  }
  return true;  // an unknown word: skipped
}

// The font's own page takes precedence over the document's, as each font may cover a different
// script.
int RtfParser::currentCodepage() {
  int f = cur().ch.font >= 0 ? cur().ch.font : deff_;
  auto it = fonts_.find(f);
  if (it != fonts_.end() && it->second.codepage > 0) return it->second.codepage;
  return ansiCp_;
}

// Must run before any content is added. It flushes waiting text of another format, takes over the
// current format and opens the block that an earlier \par left pending.
void RtfParser::startContent() {
  if (!text_.isEmpty() || !bytes_.isEmpty()) {
    // Waiting text already has its block open, since ending a paragraph flushes, so there is
    // nothing left to prepare.
    if (textFmt_ == cur().ch) return;
    flushText();
  }
  textFmt_ = cur().ch;
  if (needNewBlock_) {
    // Blank formats keep the previous paragraph's settings from carrying over; the real ones are
    // set when this paragraph ends.
    if (doc_) cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    else plain_ += '\n';
    needNewBlock_ = false;
  }
  blockUsed_ = true;
}

void RtfParser::addBytes(const char* p, size_t n) {
  // Hidden text returns before startContent(), so it neither opens a paragraph nor splits the text
  // around it.
  if (n == 0 || cur().ch.hidden) return;
  startContent();
  int cp = currentCodepage();
  // The buffer holds bytes of one code page only, so a change of page decodes what is there first.
  if (!bytes_.isEmpty() && cp != bytesCp_) decodeBytes();
  bytesCp_ = cp;
  bytes_.append(p, (qsizetype)n);
}

void RtfParser::addChars(const QString& s) {
  if (cur().ch.hidden) return;
  startContent();
  // Earlier bytes must go in front of the new characters.
  decodeBytes();
  text_ += s;
}

// Decoding late lets two escapes form one character: in code page 932, \'82\'a0 is the single
// character U+3042.
void RtfParser::decodeBytes() {
  if (bytes_.isEmpty()) return;
  text_ += decodeCodepage(bytes_, bytesCp_);
  bytes_.clear();
}

// Resolves font and colour numbers against the tables. A number without an entry, or an automatic
// colour, leaves the property unset so that the document's default applies. Sizes are halved: 24
// half-points are 12 points.
QTextCharFormat RtfParser::charFormat(const RtfChar& c) {
  QTextCharFormat f;
  auto it = fonts_.find(c.font >= 0 ? c.font : deff_);
  if (it != fonts_.end() && !it->second.name.isEmpty()) f.setFontFamilies({it->second.name});
  f.setFontPointSize(c.halfPoints / 2.0);
  f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.italic);
  f.setFontStrikeOut(c.strike);
  f.setUnderlineStyle((QTextCharFormat::UnderlineStyle)c.underline);
  if (c.fg >= 0 && c.fg < (int)colors_.size() && colors_[c.fg].isValid()) f.setForeground(colors_[c.fg]);
  if (c.bg >= 0 && c.bg < (int)colors_.size() && colors_[c.bg].isValid()) f.setBackground(colors_[c.bg]);
  if (c.ulc >= 0 && c.ulc < (int)colors_.size() && colors_[c.ulc].isValid()) f.setUnderlineColor(colors_[c.ulc]);
  if (c.vpos == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (c.vpos == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (c.caps == 1) f.setFontCapitalization(QFont::AllUppercase);
  if (c.caps == 2) f.setFontCapitalization(QFont::SmallCaps);
  return f;
}

void RtfParser::flushText() {
  decodeBytes();
  // Control characters other than the tab carry nothing in a memo.
  text_.removeIf([](QChar ch) { return (ch.unicode() < 0x20 && ch != '\t') || ch.unicode() == 0x7F; });
  // A lone surrogate (a broken \uN pair) would make invalid UTF-16.
  for (qsizetype i = 0; i < text_.size(); ++i) {
    QChar ch = text_[i];
    // A complete pair is stepped over as a whole, so its second half is not taken for a lone
    // surrogate.
    if (ch.isHighSurrogate() && i + 1 < text_.size() && text_[i + 1].isLowSurrogate()) { ++i; continue; }
    if (ch.isSurrogate()) text_[i] = QChar(0xFFFD);
  }
  // Nothing may be left once control characters are gone; no empty fragment is inserted.
  if (text_.isEmpty()) return;
  if (doc_) cursor_.insertText(text_, charFormat(textFmt_));
  else plain_ += QString(text_).replace(QChar(0x2028), QChar('\n'));
  text_.clear();
}

// Returns the QTextListFormat style, or 0 for a paragraph that is not a list item. Old-style \pn
// settings win over \ls, and a mere \pntext or \listtext fallback comes last and gives a disc.
int RtfParser::listStyleOf(const RtfPara& p, int& level) {
  // An explicit \ilvl takes precedence, and the level from \pn is used only without one.
  level = p.ilvl >= 0 ? p.ilvl : p.pnLevel;
  if (p.pnStyle) {
    if (p.pnStyle == QTextListFormat::ListDisc) {
      if (p.pnBullet == 'o') return QTextListFormat::ListCircle;
      if (p.pnBullet == 0xA7) return QTextListFormat::ListSquare;
    }
    return p.pnStyle;
  }
  if (p.ls > 0) {
    auto o = overrides_.find(p.ls);
    if (o != overrides_.end()) {
      auto l = lists_.find(o->second);
      int lv = std::max(level, 0);
      // An unknown list, or a level the list does not define, ends in the disc below, so the
      // paragraph stays a list item.
      if (l != lists_.end() && lv < (int)l->second.size()) return listStyleOfNfc(l->second[lv]);
    }
    return QTextListFormat::ListDisc;
  }
  if (p.listText) return QTextListFormat::ListDisc;
  return 0;
}

// Sets the format of the block at the cursor and puts it into a list if needed. It uses doc_
// directly, so it must not be called for plain output.
void RtfParser::applyParagraph(const RtfPara& p) {
  QTextBlockFormat bf;
  static const Qt::Alignment kAlign[4] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  bf.setAlignment(kAlign[p.align]);
  int level = 0;
  const int style = listStyleOf(p, level);
  // A list indents by its own levels; the left margin keeps what is beyond that.
  double li = p.li / RTF_TWIPS_PER_PIXEL;
  // Qt adds (level + 1) indents by itself. With an indent width of 40, a level 0 item at 48 pixels
  // keeps a margin of 8, and one at 30 keeps 0.
  if (style) li = std::max(0.0, li - (level + 1) * doc_->indentWidth());
  bf.setLeftMargin(li);
  bf.setRightMargin(p.ri / RTF_TWIPS_PER_PIXEL);
  bf.setTextIndent(p.fi / RTF_TWIPS_PER_PIXEL);
  bf.setTopMargin(p.sb / RTF_TWIPS_PER_PIXEL);
  bf.setBottomMargin(p.sa / RTF_TWIPS_PER_PIXEL);
  if (p.sl != 0) {
    // Multiples are counted in 240ths of a line: \sl360\slmult1 gives 360 * 100 / 240 = 150
    // percent.
    if (p.slMult) bf.setLineHeight(std::abs(p.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.sl > 0) bf.setLineHeight(p.sl / RTF_TWIPS_PER_PIXEL, QTextBlockFormat::MinimumHeight);
    else bf.setLineHeight(-p.sl / RTF_TWIPS_PER_PIXEL, QTextBlockFormat::FixedHeight);
  }
  cursor_.setBlockFormat(bf);
  // The list record is left as it is; the block numbers will show the gap, so an item after this
  // plain paragraph starts a new list.
  if (!style) return;
  const int blockNo = cursor_.block().blockNumber();
  // Items of one list share a QTextList, which keeps their numbering running. A different style,
  // another level or a block in between starts a fresh list.
  if (lastList_ && lastListStyle_ == style && lastListLevel_ == level && lastListBlock_ == blockNo - 1) {
    lastList_->add(cursor_.block());
  } else {
    QTextListFormat lf;
    lf.setStyle((QTextListFormat::Style)style);
    lf.setIndent(level + 1);
    lastList_ = cursor_.createList(lf);
    lastListStyle_ = style;
    lastListLevel_ = level;
  }
  lastListBlock_ = blockNo;
}

void RtfParser::endParagraph() {
  // Waiting text belongs to the paragraph being ended, so it goes out before the block is
  // formatted.
  flushText();
  // Still set means that nothing came since the last \par, so this paragraph is empty and needs
  // its block now. "a\par\par b" thus becomes "a", an empty line and "b".
  if (needNewBlock_) {
    if (doc_) cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    else plain_ += '\n';
  }
  if (doc_) {
    applyParagraph(cur().para);
    // Gives an empty paragraph the right text height, as it has no characters to carry a format.
    cursor_.setBlockCharFormat(charFormat(cur().ch));
  }
  needNewBlock_ = true;
  blockUsed_ = false;
}

void RtfParser::addFontNameChar(char16_t u) {
  if (curFont_ < 0) return;
  RtfFont& f = fonts_[curFont_];
  // Decodes the bytes before this character first, so the name keeps its order.
  f.nameText += decodeCodepage(f.nameBytes, f.codepage > 0 ? f.codepage : ansiCp_);
  f.nameBytes.clear();
  f.nameText += QChar(u);
}

void RtfParser::finishFontName() {
  if (curFont_ < 0) return;
  RtfFont& f = fonts_[curFont_];
  const QString name =
      (f.nameText + decodeCodepage(f.nameBytes, f.codepage > 0 ? f.codepage : ansiCp_)).trimmed();
  // An empty result keeps the name stored earlier, so finishing the same entry twice does no harm.
  if (!name.isEmpty()) f.name = name;
  f.nameText.clear();
  f.nameBytes.clear();
}

// Turns hex digits into picture bytes. Line breaks never arrive here, as they end a text run, and
// the waiting digit carries over: "4" and "d" on two lines still give 0x4D. Any other character
// fails the whole text.
bool RtfParser::pictText(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char c = p[i];
    if (c == ' ' || c == '\t') continue;
    int v = hexValue(c);
    if (v < 0) return fail(std::string("picture data holds '") + c + "', which is not a hex digit");
    if (pict_.nibble < 0) {
      pict_.nibble = v;
    } else {
      pict_.data.append((char)(pict_.nibble * 16 + v));
      pict_.nibble = -1;
    }
  }
  return true;
}

void RtfParser::finishPicture() {
  // Taken out and reset first, so that every early return leaves a clean picture behind.
  RtfPicture pic = std::move(pict_);
  pict_ = RtfPicture{};
  // Plain text shows no pictures; enhanced metafiles and the like are not shown.
  if (!doc_ || pic.kind == 0 || pic.data.isEmpty()) return;
  QImage img;
  if (pic.kind == 3) img = rtfDecodeMetafileBitmap(pic.data);
  else if (pic.kind == 4) img = rtfDecodeDib(pic.data);
  else img = guiint::guiDecodeImageData(pic.data.constData(), (size_t)pic.data.size());
  if (img.isNull()) return;
  // The goal size, where given, replaces the size in pixels, and the scale applies to either. An
  // image 200 pixels wide without a goal and with \picscalex50 becomes 100 wide.
  double w = pic.goalw > 0 ? pic.goalw / RTF_TWIPS_PER_PIXEL : img.width();
  double h = pic.goalh > 0 ? pic.goalh / RTF_TWIPS_PER_PIXEL : img.height();
  w = std::clamp(w * pic.scalex / 100.0, 1.0, (double)kMaxPictureSide);
  h = std::clamp(h * pic.scaley / 100.0, 1.0, (double)kMaxPictureSide);
  // Opens a pending paragraph, then writes out waiting text even if its format matches, so that
  // the image lands after it.
  startContent();
  flushText();
  const QString name = QStringLiteral("rtfimage:%1").arg(++gImageSerial);
  // The image format refers to the picture by name only, so the document must hold the image under
  // that name.
  doc_->addResource(QTextDocument::ImageResource, QUrl(name), img);
  QTextImageFormat f;
  f.merge(charFormat(cur().ch));
  f.setName(name);
  f.setWidth(w);
  f.setHeight(h);
  cursor_.insertImage(f);
}

}  // namespace

bool rtfReadIntoDocument(const std::string& rtf, QTextDocument* doc, std::string* error) {
  if (!doc) {
    if (error) *error = "RTF: no document to read into";
    return false;
  }
  // A first pass without the document finds any fault, so a malformed text
  // leaves the document's content as it was.
  RtfParser check(rtf, nullptr);
  if (!check.run(error)) return false;
  RtfParser parser(rtf, doc);
  return parser.run(error);
}

// Malformed input gives an empty string, the same as a document without text; the error message is
// not passed on.
std::string rtfPlainText(const std::string& rtf) {
  RtfParser parser(rtf, nullptr);
  if (!parser.run(nullptr)) return "";
  return parser.plain().toStdString();
}
