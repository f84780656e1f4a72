#pragma once
// A production file decoded whole into memory and tokenized over views, for
// the reader's two passes (the structure check and the read). It gives the
// same tags and contents as the line tokenizer (CueFileTokenizer.cpp): the
// text is the file's non-empty lines as UTF-8, backspaces read as spaces,
// each line followed by the one space that stands for its line end.
#include <string>
#include <string_view>
#include <vector>

#include "prodfile/CueFileText.h"

struct tyCueFileScan {
  std::string sText;
  // Where each line of the file starts in sText (an empty line where the
  // next line with characters starts).
  std::vector<size_t> aLineStart;
  int nBadTextLine = 0;  // first line holding invalid text or a NUL, 0 when none
  size_t nPos = 0;       // the next character to read
  bool bAtLt = false;    // the "<" at nPos - 1 opens the next tag
  bool bEOF = false;
  bool bTooLarge = false;  // the file held more than kMaxProductionBytes: not all of it was read
  bool bStopped = false;   // a close request came in while the file was read
};

// A tag as a pass found it: its name and the text up to the next tag, both
// views of the scan's text.
struct tyScannedTag {
  std::string_view name;
  std::string_view content;
};

// Reads the rest of the file (after its byte-order mark) in the given
// encoding; the file is left at its end. No more than kMaxProductionBytes
// are read (bTooLarge), and a close request ends the read (bStopped).
void loadCueFileScan(tyTextFile& file, int format, tyCueFileScan& scan);
// The next whole tag's name (the text after "<" up to a space or ">"); false
// at the end of the text, or when the end cuts a tag off before its ">".
bool scanNextTag(tyCueFileScan& scan, std::string_view& name);
// The text up to the next tag, not yet decoded (XMLDecode).
std::string_view scanTagContent(tyCueFileScan& scan);
// A content decoded as XMLDecode does, into out, whose room is kept: the
// read decodes value after value into one string.
void XMLDecodeInto(std::string_view text, std::string& out);
// The lines of the file read so far: the line of the last character read,
// every line at the end.
int scanLineNo(const tyCueFileScan& scan);
// True once the program has been asked to close: a long read gives up, so
// that the request is answered at once.
bool cueFileReadMustStop();
// The refusal of a file larger than kMaxProductionBytes, named as given.
std::string productionTooLargeText(const std::string& name);
