#pragma once
// Comparable descriptions of a QTextDocument: one line per block with its
// paragraph format and list, then its text in runs of equal character format.
#include <QImage>
#include <QTextDocument>

#include <string>
#include <vector>

namespace rtftest {
std::vector<std::string> describe(const QTextDocument& doc);
// A small picture with distinct pixels.
QImage samplePicture(int w, int h);
// The picture's bytes in a format ("PNG", "JPG") as hex digits.
std::string hexOf(const QImage& img, const char* format);
// A 3 x 2 24-bit DIB: top row white, black, grey; bottom row red, green, blue.
std::string dib3x2();
// A Windows metafile that copies the DIB with one DIBSTRETCHBLT record, the
// way a bitmap pasted into a memo was stored.
std::string metafileOf(const std::string& dib);
// With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it) the text is kept
// there, to seed the memo fuzz target.
void keepAsFuzzSeed(const std::string& rtf);
}  // namespace rtftest
