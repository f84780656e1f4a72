#pragma once
// File decoding on FFmpeg: float interleaved frames at the file's own rate and
// channel count, with sample-exact seeks and, with a prescan, an exact length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct tyDecoder;

struct tyDecodedFacts {
  int rate = 0;
  int chans = 0;
  uint32_t ctype = 0;
  int origres = 0;
  int64_t lengthFrames = -1;   // exact when known, else the container's estimate
  bool lengthExact = false;    // lengthFrames is where reads end (counted or from the samples' bytes)
  std::string title, artist, album, genre, year, comment, track;
};

// Opens path for reading only when it is a regular file: a FIFO or a device
// at a medium's name is never waited on. The descriptor, or -1.
int decOpenRegularFile(const std::string& path);
// Opens a file (path) or a memory image (data, size). Returns 0 or the
// library's error code (2 cannot open, 41 not audio, 44 no codec).
int decOpenFile(const std::string& path, bool prescan, tyDecoder** out);
// The same, with the file read ahead by a thread through a window of
// windowBytes: decoding then rarely waits for the disk.
int decOpenFileReadAhead(const std::string& path, bool prescan, size_t windowBytes, tyDecoder** out);
int decOpenMemory(const void* data, int64_t size, bool prescan, tyDecoder** out);
void decClose(tyDecoder* d);
const tyDecodedFacts& decFacts(const tyDecoder* d);

// Reads up to `frames` frames; fewer (0 at the end) when the file ends.
int64_t decRead(tyDecoder* d, float* out, int64_t frames);
// Moves to frame `frame` exactly; the next read starts there.
bool decSeek(tyDecoder* d, int64_t frame);
int64_t decPosition(const tyDecoder* d);
// True when reads copy samples straight from a memory image (plain 16-bit or
// float WAV): no decoder runs and no disk is read.
bool decReadsMemory(const tyDecoder* d);
// Such a decoder's frames from `frame` on, read from the image without
// moving the decoder (any thread, any time); fewer at the end, 0 for any
// other decoder.
int64_t decReadAt(const tyDecoder* d, int64_t frame, float* out, int64_t frames);
// True when reads take the samples as they stand from the file's bytes (a
// WAV of plain samples), memory image or not.
bool decReadsSamples(const tyDecoder* d);

// The places the demuxer can seek from, as it holds them (the file's byte,
// the time in its stream's time base, and its own size, distance and flags),
// first to last.
struct tySeekPoint {
  int64_t pos, timestamp;
  int size, distance, flags;
  bool operator==(const tySeekPoint&) const = default;
};
std::vector<tySeekPoint> decSeekPoints(const tyDecoder* d);
