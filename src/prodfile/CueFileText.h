#pragma once
// Line input in the text encodings a production file may use, and the
// line output of the file writers.
#include <cstdio>
#include <string>

// Text encodings found at a file's start.
constexpr int JIX_STRFMT_ANSI = 0;     // no byte-order mark: 8-bit text
constexpr int JIX_STRFMT_UTF8 = 1;     // EF BB BF
constexpr int JIX_STRFMT_UTF16LE = 2;  // FF FE
constexpr int JIX_STRFMT_UTF16BE = 3;  // FE FF
constexpr int JIX_STRFMT_UTF32BE = 4;  // 00 00 FE FF

// A text file read line by line, from disk or from memory. Lines come back
// as UTF-8 without their line end. Text that is not valid in the file's
// encoding is replaced by U+FFFD and the first such line is remembered, so a
// reader can refuse the file; 8-bit text without a mark is taken as UTF-8
// when it is valid UTF-8, else as Windows-1252.
struct tyTextFile {
  std::FILE* fp = nullptr;
  bool bMemory = false;
  std::string sMemory;
  size_t nMemPos = 0;
  int nFormat = JIX_STRFMT_ANSI;
  int nLineNo = 0;       // lines read so far
  int nBadTextLine = 0;  // first line holding invalid text or a NUL, 0 when none
  bool bLineTooLong = false;  // the read stopped at a line longer than kMaxTextLineBytes
  std::string sNotAFile;      // what stood at the name, when it was no regular file
};

// No line of a text the program reads comes near this; a longer one (a file
// of zeros, a run-away export) ends the read instead of filling the memory.
constexpr size_t kMaxTextLineBytes = size_t{64} << 20;
// No production comes near this (one of 100,000 cues takes a small part of
// it); a larger file is refused before it is read.
constexpr int64_t kMaxProductionBytes = int64_t{1} << 30;
// The other files the program reads whole (device maps and their exports,
// memos) are far smaller still.
constexpr int64_t kMaxSideFileBytes = int64_t{256} << 20;

// Opens a regular file only, without waiting on whatever else stands at the
// name (a FIFO, a device): false then, with sNotAFile saying what it is.
bool openTextFile(tyTextFile& file, const std::string& path);
void openTextMemory(tyTextFile& file, const std::string& bytes);
void closeTextFile(tyTextFile& file);
bool textFileIsOpen(const tyTextFile& file);
// Reads the byte-order mark, skips it and returns the encoding.
int readByteOrderMark(tyTextFile& file);
bool textFileAtEnd(tyTextFile& file);
// Reads the next line; false at the end of the file, and at a line longer
// than kMaxTextLineBytes (bLineTooLong).
bool readTextLine(tyTextFile& file, std::string& line);
// True when text is valid UTF-8.
bool isValidUtf8(const std::string& text);
// 8-bit text from another program as UTF-8: kept when it is valid UTF-8,
// else read as Windows-1252.
std::string ansiTextToUtf8(const std::string& raw);

// Where the file writers put their lines: a file or a text in memory. A
// failed write is remembered in bFailed so a saver can refuse to put a torn
// file in place.
struct tyXMLOut {
  std::FILE* fp = nullptr;
  std::string* pText = nullptr;
  bool bFailed = false;
};

void writeOutText(tyXMLOut& out, const std::string& text);
// Writes text followed by CR LF.
void writeOutLine(tyXMLOut& out, const std::string& text);
