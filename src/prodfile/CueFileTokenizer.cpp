// The production file's own tokenizer: one tag at a time, with the text
// inside its angle brackets and the text that follows it.
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileScan.h"

std::string gsCueFileLine;
size_t gnCueFileLinePos = 0;
std::string gsCueFileChar;
bool gbCueFileEOF = false;
std::string gsTagName;
std::string gsTagAttributes;
std::string gsTagContent;

void resetCueFileTokenizer() {
  gsCueFileLine.clear();
  gnCueFileLinePos = 0;
  gsCueFileChar.clear();
  gbCueFileEOF = false;
  gsTagName.clear();
  gsTagAttributes.clear();
  gsTagContent.clear();
}

bool cueFileLineEmpty() { return gnCueFileLinePos >= gsCueFileLine.size(); }

namespace {

// Byte length of the UTF-8 sequence that starts with c (lines are valid
// UTF-8 by the time they get here).
size_t seqLen(unsigned char c) {
  if (c < 0xC0) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return 4;
}

bool charIs(char c) { return gsCueFileChar.size() == 1 && gsCueFileChar[0] == c; }

// Moves to the next line that holds characters; false (and gbCueFileEOF) at
// the end of the file.
bool nextInputLine(tyTextFile& file) {
  while (true) {
    // Read straight into the line, so that its room is reused.
    const bool got = readTextLine(file, gsCueFileLine);
    gnCueFileLinePos = 0;
    if (!got) {
      gsCueFileLine.clear();
      gbCueFileEOF = true;
      return false;
    }
    if (!gsCueFileLine.empty()) {
      // A backspace reads as a space; the line end reads as one space.
      for (char& c : gsCueFileLine)
        if (c == '\b') c = ' ';
      gsCueFileLine += ' ';
      return true;
    }
  }
}

}  // namespace

void nextInputChar(tyTextFile& file, int format) {
  file.nFormat = format;
  if (cueFileLineEmpty() && !nextInputLine(file)) return;
  size_t n = seqLen(static_cast<unsigned char>(gsCueFileLine[gnCueFileLinePos]));
  if (gnCueFileLinePos + n > gsCueFileLine.size()) n = gsCueFileLine.size() - gnCueFileLinePos;
  gsCueFileChar.assign(gsCueFileLine, gnCueFileLinePos, n);
  gnCueFileLinePos += n;
  gbCueFileEOF = false;
}

// The tag and content scans below work on whole runs of the line instead of
// one character at a time: lines are valid UTF-8, so the bytes of "<", ">"
// and " " are always characters of their own, and every line ends in the
// space that stands for its line end, so a tag name never runs past it.
bool nextInputTag(tyTextFile& file, int format) {
  gsTagName.clear();
  gsTagAttributes.clear();
  // Readers loop until gbCueFileEOF, so an exhausted file must also set it
  // (an empty file would otherwise never end the loop).
  if (textFileAtEnd(file) && cueFileLineEmpty()) {
    gbCueFileEOF = true;
    return true;
  }
  file.nFormat = format;
  if (!charIs('<')) {
    while (true) {
      if (cueFileLineEmpty() && !nextInputLine(file)) {
        gsCueFileChar.assign(1, ' ');  // the last character read: a line end
        return true;
      }
      const size_t lt = gsCueFileLine.find('<', gnCueFileLinePos);
      if (lt != std::string::npos) {
        gnCueFileLinePos = lt + 1;
        break;
      }
      gnCueFileLinePos = gsCueFileLine.size();
    }
  }
  // The "<" that opens the tag has been read; more of them before the name
  // are dropped.
  const std::string& line = gsCueFileLine;
  size_t from = gnCueFileLinePos;
  while (from < line.size() && line[from] == '<') ++from;
  size_t end = line.find_first_of(" >", from);
  if (end == std::string::npos) end = line.size();  // not reached: the line ends in a space
  gsTagName.assign(line, from, end - from);
  gnCueFileLinePos = end + 1;
  if (end < line.size() && line[end] == '>') {
    gsCueFileChar.clear();
    return false;
  }
  // Spaces and attributes may run over line ends: read them one by one.
  gsCueFileChar.assign(1, ' ');
  gbCueFileEOF = false;
  while (charIs(' ') && !gbCueFileEOF) nextInputChar(file, format);
  while (!charIs('>') && !gbCueFileEOF) {
    gsTagAttributes += gsCueFileChar;
    nextInputChar(file, format);
  }
  gsTagAttributes = XMLDecode(gsTagAttributes);
  gsCueFileChar.clear();
  return false;
}

void getTagContent(tyTextFile& file, int format) {
  gsTagContent.clear();
  if (charIs('<') || gbCueFileEOF) return;
  file.nFormat = format;
  gsTagContent = gsCueFileChar;
  while (true) {
    if (cueFileLineEmpty() && !nextInputLine(file)) break;
    const size_t lt = gsCueFileLine.find('<', gnCueFileLinePos);
    if (lt != std::string::npos) {
      gsTagContent.append(gsCueFileLine, gnCueFileLinePos, lt - gnCueFileLinePos);
      gnCueFileLinePos = lt + 1;
      gsCueFileChar.assign(1, '<');
      break;
    }
    gsTagContent.append(gsCueFileLine, gnCueFileLinePos, std::string::npos);
    gnCueFileLinePos = gsCueFileLine.size();
    gsCueFileChar.assign(1, ' ');
  }
  gsTagContent = XMLDecode(gsTagContent);
}

void skipTagContent(tyTextFile& file, int format) {
  gsTagContent.clear();
  if (charIs('<') || gbCueFileEOF) return;
  file.nFormat = format;
  while (true) {
    if (cueFileLineEmpty() && !nextInputLine(file)) break;
    const size_t lt = gsCueFileLine.find('<', gnCueFileLinePos);
    if (lt != std::string::npos) {
      gnCueFileLinePos = lt + 1;
      gsCueFileChar.assign(1, '<');
      break;
    }
    gnCueFileLinePos = gsCueFileLine.size();
    gsCueFileChar.assign(1, ' ');
  }
}

std::string XMLDecode(const std::string& text) {
  if (text.find('&') == std::string::npos) return text;
  std::string out;
  XMLDecodeInto(text, out);
  return out;
}

void XMLDecodeInto(std::string_view text, std::string& out) {
  struct Entity {
    const char* name;
    size_t len;
    const char* value;
  };
  static const Entity kEntities[] = {{"&lt;", 4, "<"},      {"&gt;", 4, ">"},
                                     {"&amp;", 5, "&"},     {"&apos;", 6, "'"},
                                     {"&quot;", 6, "\""},   {"&#xd;", 5, "\r"},
                                     {"&#xa;", 5, "\n"}};
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      bool found = false;
      for (const auto& e : kEntities) {
        if (i + e.len > text.size()) continue;
        bool same = true;
        for (size_t k = 0; k < e.len && same; ++k) {
          char c = text[i + k];
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
          same = c == e.name[k];
        }
        if (same) {
          out += e.value;
          i += e.len;
          found = true;
          break;
        }
      }
      if (found) continue;
    }
    out += text[i++];
  }
}
