/*
 * Turns text of several encodings, from a disk file or from bytes in memory, into UTF-8 lines
 * without their line ends, and writes text out to a string or a stream. A caller opens a source,
 * lets readByteOrderMark choose the format and step past the mark, then calls readTextLine until
 * it gives false. That call sends UTF-16 and UTF-32 through a code unit decoder and other text
 * through a byte path that cleans what is not valid UTF-8. The tyTextFile carries the state
 * between calls: position, format, line count and first bad line.
 */
#include "prodfile/CueFileText.h"

#include <stdio.h>
#include <cstdint>
#include <cstring>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include "common/StringUtils.h"
#include "platform/sys/Sys.h"

namespace {

constexpr unsigned kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80 to 0x9F; the others map to the same code point.
const unsigned short kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Length of the valid UTF-8 sequence at p, or 0.
size_t utf8SeqLen(const std::string& s, size_t p) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(p);
  if (c < 0x80) return 1;
  size_t n;
  unsigned cp;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so none of them
  // counts as a lead byte.
  if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
  else return 0;
  if (p + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(p + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(p + i) & 0x3F);
  }
  // The bit patterns alone still admit overlong forms and surrogates: E0 80 80 decodes to 0, below
  // 0x800, and ED A0 80 to 0xD800, so both are refused.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

int getByte(tyTextFile& f) {
  if (f.bMemory) {
    if (f.nMemPos >= f.sMemory.size()) return EOF;
    // The cast keeps a 0xFF byte at 255; as a negative char it would look like EOF.
    return static_cast<unsigned char>(f.sMemory[f.nMemPos++]);
  }
  return f.fp ? std::getc(f.fp) : EOF;
}

// Reads the bytes of one line of a file on disk up to its LF (left out);
// false at the end of the file, and at a line that runs past
// kMaxTextLineBytes, whose bytes are not kept.
bool readRawLine(tyTextFile& f, std::string& raw) {
  raw.clear();
  if (!f.fp) return false;
  int c = getc_unlocked(f.fp);
  // Only an end before the first byte means no line: a last line without LF is still returned by
  // the loop below.
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = getc_unlocked(f.fp)) {
    if (raw.size() == kMaxTextLineBytes) {
      f.bLineTooLong = true;
      raw.clear();
      raw.shrink_to_fit();
      return false;
    }
    raw += static_cast<char>(c);
  }
  return true;
}

// Reads one code unit of the given width and byte order; false at the end.
bool getUnit(tyTextFile& f, int width, bool bigEndian, unsigned& unit) {
  unit = 0;
  for (int i = 0; i < width; ++i) {
    int c = getByte(f);
    // A unit cut off by the end of the file reads as U+FFFD; the next call then meets the end at
    // its first byte and gives false.
    if (c == EOF) return i > 0 && (unit = kReplacement, true);
    if (bigEndian) unit = (unit << 8) | static_cast<unsigned>(c);
    else unit |= static_cast<unsigned>(c) << (8 * i);
  }
  return true;
}

// Keeps the first bad line only. Readers must count the line before they decode it, or the number
// recorded is one too low.
void markBad(tyTextFile& f) {
  if (f.nBadTextLine == 0) f.nBadTextLine = f.nLineNo;
}

bool readWideLine(tyTextFile& f, std::string& line, int width, bool bigEndian) {
  unsigned u;
  if (!getUnit(f, width, bigEndian, u)) return false;
  ++f.nLineNo;
  unsigned pendingHigh = 0;
  while (true) {
    if (u == '\n') break;
    if (width == 2 && u >= 0xD800 && u <= 0xDBFF) {
      if (pendingHigh) { appendUtf8(line, kReplacement); markBad(f); }
      pendingHigh = u;
    } else if (width == 2 && u >= 0xDC00 && u <= 0xDFFF) {
      // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      if (pendingHigh) appendUtf8(line, 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
      else { appendUtf8(line, kReplacement); markBad(f); }
      pendingHigh = 0;
    } else {
      if (pendingHigh) { appendUtf8(line, kReplacement); markBad(f); pendingHigh = 0; }
      // Only 32-bit units can get here out of range or as surrogates; the branches above took the
      // 16-bit ones.
      if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) { u = kReplacement; markBad(f); }
      if (u == 0) markBad(f);
      appendUtf8(line, u);
    }
    // The limit counts the UTF-8 bytes produced, not the bytes read from the file.
    if (line.size() >= kMaxTextLineBytes) {
      f.bLineTooLong = true;
      line.clear();
      line.shrink_to_fit();
      return false;
    }
    if (!getUnit(f, width, bigEndian, u)) break;
  }
  // A high surrogate still waiting when the line or the file ends has lost its partner.
  if (pendingHigh) { appendUtf8(line, kReplacement); markBad(f); }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string windows1252ToUtf8(const std::string& raw) {
  std::string out;
  out.reserve(raw.size() + 8);
  for (unsigned char c : raw) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0xA0) appendUtf8(out, kCp1252High[c - 0x80]);
    else appendUtf8(out, c);
  }
  return out;
}

// Makes a line of bytes into valid UTF-8: invalid sequences become U+FFFD
// (strict) or are read as Windows-1252 (8-bit text).
std::string cleanUtf8(tyTextFile& f, std::string raw, bool strict) {
  if (raw.find('\0') != std::string::npos) markBad(f);
  if (isValidUtf8(raw)) return raw;
  // One invalid byte has the whole line read as Windows-1252, its valid multi-byte sequences
  // included, and the line is not marked bad.
  if (!strict) return windows1252ToUtf8(raw);
  markBad(f);
  std::string out;
  out.reserve(raw.size() + 8);
  for (size_t p = 0; p < raw.size();) {
    size_t n = utf8SeqLen(raw, p);
    // Stepping a single byte finds the next good character again: E2 82 41 gives two U+FFFD and
    // then "A".
    if (n == 0) { appendUtf8(out, kReplacement); ++p; }
    else { out.append(raw, p, n); p += n; }
  }
  return out;
}

}  // namespace

std::string ansiTextToUtf8(const std::string& raw) { return isValidUtf8(raw) ? raw : windows1252ToUtf8(raw); }

bool isValidUtf8(const std::string& text) {
  for (size_t p = 0; p < text.size();) {
    // Plain ASCII goes eight bytes at a time.
    std::uint64_t word;
    // A clear high bit in all eight bytes means eight whole characters, so the jump cannot land
    // inside a sequence. The memcpy allows any alignment.
    if (p + 8 <= text.size() && (std::memcpy(&word, text.data() + p, 8), (word & 0x8080808080808080ull) == 0)) {
      p += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[p]) < 0x80) { ++p; continue; }
    size_t n = utf8SeqLen(text, p);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

bool openTextFile(tyTextFile& file, const std::string& path) {
  // Closing must come before the reset, which would otherwise drop the only pointer to an open
  // stream.
  closeTextFile(file);
  file = tyTextFile{};
  const int fd = sysOpenRegularFile(path, &file.sNotAFile);
  if (fd < 0) return false;
  file.fp = ::fdopen(fd, "rb");
  // Once fdopen succeeds the stream owns the descriptor; when it fails the descriptor is still
  // ours to close.
  if (!file.fp) ::close(fd);
  return file.fp != nullptr;
}

void openTextMemory(tyTextFile& file, const std::string& bytes) {
  closeTextFile(file);
  file = tyTextFile{};
  file.bMemory = true;
  file.sMemory = bytes;
}

// The line count, the first bad line and the format stay readable after closing, and a second call
// does no harm.
void closeTextFile(tyTextFile& file) {
  if (file.fp) std::fclose(file.fp);
  file.fp = nullptr;
  file.bMemory = false;
  file.sMemory.clear();
  file.nMemPos = 0;
}

bool textFileIsOpen(const tyTextFile& file) { return file.fp || file.bMemory; }

int readByteOrderMark(tyTextFile& file) {
  unsigned char b[4] = {0, 0, 0, 0};
  int got = 0;
  long start = 0;
  if (file.fp) start = std::ftell(file.fp);
  size_t memStart = file.nMemPos;
  for (; got < 4; ++got) {
    int c = getByte(file);
    if (c == EOF) break;
    b[got] = static_cast<unsigned char>(c);
  }
  int fmt = JIX_STRFMT_ANSI;
  int skip = 0;
  if (got >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) { fmt = JIX_STRFMT_UTF8; skip = 3; }
  else if (got >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) { fmt = JIX_STRFMT_UTF32BE; skip = 4; }
  else if (got >= 2 && b[0] == 0xFF && b[1] == 0xFE) { fmt = JIX_STRFMT_UTF16LE; skip = 2; }
  else if (got >= 2 && b[0] == 0xFE && b[1] == 0xFF) { fmt = JIX_STRFMT_UTF16BE; skip = 2; }
  // Bytes read beyond the mark are given back, all four when there is none. The seek also clears
  // the end-of-file state that a file shorter than four bytes has set.
  if (file.fp) std::fseek(file.fp, start + skip, SEEK_SET);
  else file.nMemPos = memStart + static_cast<size_t>(skip);
  file.nFormat = fmt;
  return fmt;
}

bool textFileAtEnd(tyTextFile& file) {
  if (file.bMemory) return file.nMemPos >= file.sMemory.size();
  if (!file.fp) return true;
  // The stream reports its end only after a read has failed, so one byte is read and pushed back.
  int c = std::getc(file.fp);
  if (c == EOF) return true;
  std::ungetc(c, file.fp);
  return false;
}

bool readTextLine(tyTextFile& file, std::string& line) {
  line.clear();
  switch (file.nFormat) {
    case JIX_STRFMT_UTF16LE: return readWideLine(file, line, 2, false);
    case JIX_STRFMT_UTF16BE: return readWideLine(file, line, 2, true);
    case JIX_STRFMT_UTF32BE: return readWideLine(file, line, 4, true);
    default: break;
  }
  // The bytes go straight into the caller's line, whose room is reused from
  // line to line; only text that needs cleaning is copied.
  std::string& raw = line;
  if (file.bMemory) {
    if (file.nMemPos >= file.sMemory.size()) return false;
    size_t e = file.sMemory.find('\n', file.nMemPos);
    if (e == std::string::npos) e = file.sMemory.size();
    raw.assign(file.sMemory, file.nMemPos, e - file.nMemPos);
    // Stepping over the LF means that "a\n" gives one line, not a second empty one.
    file.nMemPos = e < file.sMemory.size() ? e + 1 : e;
  } else if (!readRawLine(file, raw)) {
    return false;
  }
  // Counted before cleanUtf8, which may record this number through markBad.
  ++file.nLineNo;
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  line = cleanUtf8(file, std::move(raw), file.nFormat == JIX_STRFMT_UTF8);
  return true;
}

void writeOutText(tyXMLOut& out, const std::string& text) {
  if (out.pText) {
    out.pText->append(text);
  } else if (out.fp) {
    // bFailed is set and never cleared here, so a caller can check once after many writes. The
    // stream buffers, so a full disk may show only when it is flushed or closed.
    if (std::fwrite(text.data(), 1, text.size(), out.fp) != text.size()) out.bFailed = true;
  } else {
    out.bFailed = true;
  }
}

void writeOutLine(tyXMLOut& out, const std::string& text) {
  writeOutText(out, text);
  writeOutText(out, "\r\n");
}
