#include "prodfile/CueFileScan.h"

#include "platform/gui/Gui.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The bytes of the file from where it stands to its end, in blocks, no more
// than a production may hold; a close request ends the read.
std::string readRest(tyTextFile& f, tyCueFileScan& s) {
  if (f.bMemory) {
    const size_t from = std::min(f.nMemPos, f.sMemory.size());
    f.nMemPos = f.sMemory.size();
    return f.sMemory.substr(from);
  }
  std::string bytes;
  if (!f.fp) return bytes;
  // Room for the size the file has; it is read as far as it goes, should it
  // have grown or shrunk meanwhile.
  struct stat st {};
  const long at = std::ftell(f.fp);
  if (fstat(fileno(f.fp), &st) == 0 && at >= 0 && st.st_size > at)
    bytes.reserve(static_cast<size_t>(std::min<int64_t>(st.st_size - at, kMaxProductionBytes)));
  constexpr size_t kBlock = size_t{8} << 20;
  while (true) {
    if (cueFileReadMustStop()) {
      s.bStopped = true;
      break;
    }
    const size_t had = bytes.size();
    if (static_cast<int64_t>(had) >= kMaxProductionBytes) {
      s.bTooLarge = std::fgetc(f.fp) != EOF;
      break;
    }
    const size_t want = std::min<size_t>(kBlock, static_cast<size_t>(kMaxProductionBytes) - had);
    bytes.resize(had + want);
    const size_t got = std::fread(bytes.data() + had, 1, want, f.fp);
    bytes.resize(had + got);
    if (got < want) break;
  }
  return bytes;
}

void addLine(tyCueFileScan& s, const char* p, size_t n) {
  s.aLineStart.push_back(s.sText.size());
  if (n == 0) return;  // an empty line gives no character
  s.sText.append(p, n);
  s.sText += ' ';
}

// Valid UTF-8 without a NUL: its lines need no cleaning, so the bytes
// become the text in place. A line never grows (its line end, one or two
// bytes, becomes one space, an empty line nothing), but for a last line
// without a line end, whose space is added at the end.
void splitCleanLines(tyCueFileScan& s, std::string bytes) {
  const size_t size = bytes.size();
  size_t out = 0;
  // A saved production's lines run to about 30 characters; past room for
  // one in 16 the list grows.
  s.aLineStart.reserve(size / 16);
  for (size_t p = 0; p < size;) {
    size_t e = bytes.find('\n', p);
    const size_t next = e == std::string::npos ? size : e + 1;
    if (e == std::string::npos) e = size;
    if (e > p && bytes[e - 1] == '\r') --e;
    s.aLineStart.push_back(out);
    if (e > p) {
      if (out != p) std::memmove(&bytes[out], &bytes[p], e - p);  // down, never past p
      out += e - p;
      if (out < next) bytes[out] = ' ';
      else bytes += ' ';  // only at the very end
      ++out;
    }
    p = next;
  }
  bytes.resize(out);
  s.sText = std::move(bytes);
}

// Any other text goes line by line through the text reader, which converts
// the encodings and marks the first bad line.
void splitLinesByReader(tyCueFileScan& s, std::string bytes, int format) {
  tyTextFile mem;
  mem.bMemory = true;
  mem.sMemory = std::move(bytes);
  mem.nFormat = format;
  s.sText.reserve(mem.sMemory.size() + 1);
  for (std::string line; readTextLine(mem, line);) addLine(s, line.data(), line.size());
  s.nBadTextLine = mem.nBadTextLine;
}

// Where a tag name that starts at from ends: the first space or ">" at or
// after it, or the text's end. Eight characters at a time while eight are
// left, then one by one.
size_t nameEnd(const std::string& t, size_t from) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t end = from;
  for (; end + 8 <= t.size(); end += 8) {
    uint64_t word;
    std::memcpy(&word, t.data() + end, 8);
    const uint64_t space = word ^ (kOnes * ' ');
    const uint64_t gt = word ^ (kOnes * '>');
    // The high bit of each byte that is 0 in either; the lowest one set is
    // always the first such byte (a false mark can only follow a true one).
    const uint64_t hit = (((space - kOnes) & ~space) | ((gt - kOnes) & ~gt)) & kHigh;
    if (hit != 0) return end + static_cast<size_t>(__builtin_ctzll(hit)) / 8;
  }
  while (end < t.size() && t[end] != ' ' && t[end] != '>') ++end;
  return end;
}

// The text has nothing more to read: no tag.
bool reachEnd(tyCueFileScan& s) {
  s.nPos = s.sText.size();
  s.bEOF = true;
  return false;
}

}  // namespace

void loadCueFileScan(tyTextFile& file, int format, tyCueFileScan& scan) {
  scan = tyCueFileScan{};
  std::string bytes = readRest(file, scan);
  if (scan.bStopped || scan.bTooLarge) return;
  const bool eightBit = format == JIX_STRFMT_ANSI || format == JIX_STRFMT_UTF8;
  if (eightBit && bytes.find('\0') == std::string::npos && isValidUtf8(bytes)) {
    splitCleanLines(scan, std::move(bytes));
  } else {
    splitLinesByReader(scan, std::move(bytes), format);
  }
  if (scan.sText.find('\b') != std::string::npos)
    std::replace(scan.sText.begin(), scan.sText.end(), '\b', ' ');
  file.nLineNo = static_cast<int>(scan.aLineStart.size());
  file.nBadTextLine = scan.nBadTextLine;
}

bool cueFileReadMustStop() { return guiTerminationSignalled(); }

std::string productionTooLargeText(const std::string& name) {
  return name + " is larger than any production (more than " + std::to_string(kMaxProductionBytes >> 20) +
         " MB): it is not read";
}

bool scanNextTag(tyCueFileScan& s, std::string_view& name) {
  const std::string& t = s.sText;
  if (s.bEOF) return false;
  if (!s.bAtLt) {
    const size_t lt = t.find('<', s.nPos);
    if (lt == std::string::npos) return reachEnd(s);
    s.nPos = lt + 1;
  }
  s.bAtLt = false;
  // More "<" before the name are dropped.
  size_t from = s.nPos;
  while (from < t.size() && t[from] == '<') ++from;
  // Every line ends in a space, so a name never runs past the text's end.
  const size_t end = nameEnd(t, from);
  if (end == t.size()) return reachEnd(s);
  name = std::string_view(t).substr(from, end - from);
  s.nPos = end + 1;
  if (t[end] == '>') return true;
  // Attributes, over line ends too, up to the ">".
  const size_t gt = t.find('>', s.nPos);
  if (gt == std::string::npos) return reachEnd(s);
  s.nPos = gt + 1;
  return true;
}

std::string_view scanTagContent(tyCueFileScan& s) {
  if (s.bAtLt || s.bEOF) return {};
  const std::string_view t = s.sText;
  const size_t from = s.nPos;
  const size_t lt = t.find('<', from);
  if (lt == std::string::npos) {
    s.nPos = t.size();
    s.bEOF = true;
    return t.substr(from);
  }
  s.nPos = lt + 1;
  s.bAtLt = true;
  return t.substr(from, lt - from);
}

int scanLineNo(const tyCueFileScan& s) {
  if (s.bEOF) return static_cast<int>(s.aLineStart.size());
  if (s.nPos == 0) return 0;
  const auto it = std::upper_bound(s.aLineStart.begin(), s.aLineStart.end(), s.nPos - 1);
  return static_cast<int>(it - s.aLineStart.begin());
}
