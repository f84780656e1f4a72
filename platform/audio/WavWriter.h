#pragma once
// A RIFF/WAVE writer: 16-bit PCM or 32-bit float, sizes fixed up on close.
// Refuses to grow past the 4 GB that the RIFF sizes can describe.
#include <cstdint>
#include <cstdio>
#include <string>

class tyWavWriter {
public:
  bool open(const std::string& path, int rate, int chans, bool isFloat);
  // Opens a file this writer closed, to go on after its dataBytes of samples
  // (which it checks are all the file holds); false when it cannot.
  bool reopen(const std::string& path, uint64_t dataBytes);
  uint64_t dataBytes() const { return dataBytes_; }
  bool write(const void* data, size_t bytes);
  // As many bytes of silence (zero samples in either format), made by
  // growing the file rather than writing them: a long one costs no more
  // than a short one.
  bool writeZeros(uint64_t bytes);
  void close();
  bool isOpen() const { return f_ != nullptr; }
  ~tyWavWriter() { close(); }

private:
  std::FILE* f_ = nullptr;
  uint64_t dataBytes_ = 0;
  bool full_ = false;
};
