/*
 * Writes a WAV file of float or 16-bit samples whose length is known only at the end. open() puts
 * down the header with an empty data size, write() and writeZeros() append and count bytes, and
 * close() goes back to fill in both sizes from that count. reopen() carries on a closed file.
 */
#include "WavWriter.h"

#include <cstring>

#include <unistd.h>

namespace {

void put16(unsigned char* p, uint16_t v) {
  p[0] = v & 0xFF;
  p[1] = v >> 8;
}
void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

constexpr long kHeaderBytes = 44;
// Keeps the RIFF size that close() writes, data bytes plus 36, within 32 bits.
constexpr uint64_t kMaxData = 0xFFFFFFFFull - kHeaderBytes;

}  // namespace

bool tyWavWriter::open(const std::string& path, int rate, int chans, bool isFloat) {
  close();
  f_ = std::fopen(path.c_str(), "wb");
  if (!f_) return false;
  const int bytesPerSample = isFloat ? 4 : 2;
  unsigned char h[kHeaderBytes];
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, isFloat ? 3 : 1);
  put16(h + 22, static_cast<uint16_t>(chans));
  put32(h + 24, static_cast<uint32_t>(rate));
  // Stereo float at 48000: 48000 * 2 * 4 = 384000 bytes a second.
  put32(h + 28, static_cast<uint32_t>(rate * chans * bytesPerSample));
  put16(h + 32, static_cast<uint16_t>(chans * bytesPerSample));
  put16(h + 34, static_cast<uint16_t>(8 * bytesPerSample));
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, 0);
  dataBytes_ = 0;
  full_ = false;
  if (std::fwrite(h, 1, sizeof h, f_) != sizeof h) {
    std::fclose(f_);
    f_ = nullptr;
    return false;
  }
  return true;
}

bool tyWavWriter::reopen(const std::string& path, uint64_t dataBytes) {
  close();
  f_ = std::fopen(path.c_str(), "r+b");
  if (!f_) return false;
  const auto end = static_cast<off_t>(kHeaderBytes + dataBytes);
  // Refuses a file whose length does not match the caller's count; the seek also leaves the
  // position where write() appends.
  if (std::fseek(f_, 0, SEEK_END) != 0 || ftello(f_) != end) {
    std::fclose(f_);
    f_ = nullptr;
    return false;
  }
  dataBytes_ = dataBytes;
  full_ = false;
  return true;
}

bool tyWavWriter::write(const void* data, size_t bytes) {
  if (!f_ || full_) return false;
  if (dataBytes_ + bytes > kMaxData) {
    // The block is refused whole, and later ones too, even smaller, until the next open() or
    // reopen().
    full_ = true;
    return false;
  }
  size_t n = std::fwrite(data, 1, bytes, f_);
  dataBytes_ += n;
  return n == bytes;
}

bool tyWavWriter::writeZeros(uint64_t bytes) {
  if (!f_ || full_) return false;
  if (bytes == 0) return true;
  if (dataBytes_ + bytes > kMaxData) {
    full_ = true;
    return false;
  }
  // The file grows with a hole, which reads as zeros.
  const off_t end = static_cast<off_t>(kHeaderBytes + dataBytes_ + bytes);
  // Buffered samples must reach the file before it is resized; ftruncate does not move the
  // position, hence the seek.
  if (std::fflush(f_) != 0 || ftruncate(fileno(f_), end) != 0 || std::fseek(f_, end, SEEK_SET) != 0) return false;
  dataBytes_ += bytes;
  return true;
}

void tyWavWriter::close() {
  if (!f_) return;
  unsigned char b[4];
  put32(b, static_cast<uint32_t>(dataBytes_ + 36));
  std::fseek(f_, 4, SEEK_SET);
  std::fwrite(b, 1, 4, f_);
  put32(b, static_cast<uint32_t>(dataBytes_));
  std::fseek(f_, 40, SEEK_SET);
  std::fwrite(b, 1, 4, f_);
  std::fclose(f_);
  f_ = nullptr;
}
