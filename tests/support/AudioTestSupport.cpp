/*
 * Writes WAV files byte by byte, reads one back into samples, and drives the fixture that renders
 * through the output device. The writers that build samples end in writeWav(), some by way of
 * writeFloatWav() or writePcm16Wav(), while runFfmpeg() leaves the encoding to a child process.
 * The output path is fixed and put in the environment during static initialization; tests share
 * that one file, so a test calls finish() to free the device before it looks at the samples.
 */
#include "AudioTestSupport.h"

#include "ChildWait.h"

#include "TempHome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace audiotest {

namespace {

// Appends the low bytes of v, lowest first, as WAV numbers are stored: -2 in three bytes becomes
// FE FF FF.
void put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t get(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  // The step through unsigned char stops sign extension: a byte of 0x80 could otherwise become
  // 0xFFFFFF80 and fill the higher bytes with ones.
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

void writeWav(const std::string& path, const void* data, size_t bytes, int chans, int rate, int bits, int fmt,
              const std::string& title) {
  std::string info;
  if (!title.empty()) {
    std::string t = title + '\0';
    // RIFF chunks start at even offsets, so the text is padded: "ab" with its zero is 3 bytes and
    // grows to 4, and the lengths below count the pad.
    if (t.size() % 2) t.push_back('\0');
    info = "LIST";
    put(info, static_cast<uint32_t>(4 + 8 + t.size()), 4);
    info += "INFOINAM";
    put(info, static_cast<uint32_t>(t.size()), 4);
    info += t;
  }
  std::string h = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 36 is 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header.
  put(h, static_cast<uint32_t>(36 + info.size() + bytes), 4);
  h += "WAVEfmt ";
  put(h, 16, 4);
  put(h, static_cast<uint32_t>(fmt), 2);
  put(h, static_cast<uint32_t>(chans), 2);
  put(h, static_cast<uint32_t>(rate), 4);
  put(h, static_cast<uint32_t>(rate * chans * bits / 8), 4);
  put(h, static_cast<uint32_t>(chans * bits / 8), 2);
  put(h, static_cast<uint32_t>(bits), 2);
  h += info;
  h += "data";
  put(h, static_cast<uint32_t>(bytes), 4);
  std::ofstream f(path, std::ios::binary);
  f.write(h.data(), static_cast<std::streamsize>(h.size()));
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
}

// One output file for the whole test program: the device list is read once.
// Its folder goes when the program ends.
struct tyOutputDir {
  std::string dir, path;
  tyOutputDir() {
    dir = jixtest::makeTempDir("jixaudio-test");
    path = (dir.empty() ? jixtest::tempDir() : dir) + "/heard.wav";
    setenv("JIX_AUDIO_FILE", path.c_str(), 1);
  }
  ~tyOutputDir() {
    std::error_code ec;
    // dir is empty when makeTempDir() gave no folder and the path fell back to the shared
    // temporary folder, which must not be removed.
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

std::string outputPath() {
  static tyOutputDir out;
  return out.path;
}

// Set before any test touches the library.
const std::string kOut = outputPath();

}  // namespace

void writeFloatWav(const std::string& path, const std::vector<float>& samples, int chans, int rate) {
  writeWav(path, samples.data(), samples.size() * sizeof(float), chans, rate, 32, 3, "");
}

void writeIndexWav(const std::string& path, int64_t frames, int chans, int64_t base, int rate) {
  std::vector<float> s(static_cast<size_t>(frames * chans));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < chans; ++c) s[static_cast<size_t>(i * chans + c)] = (c % 2 ? -1.0f : 1.0f) * indexValue(i, base);
  writeFloatWav(path, s, chans, rate);
}

void writeConstWav(const std::string& path, int64_t frames, float value, int chans) {
  writeFloatWav(path, std::vector<float>(static_cast<size_t>(frames * chans), value), chans);
}

void writePcm16Wav(const std::string& path, const std::vector<int16_t>& samples, int chans, int rate,
                   const std::string& title) {
  writeWav(path, samples.data(), samples.size() * 2, chans, rate, 16, 1, title);
}

void writeIntPcmWav(const std::string& path, const std::vector<int32_t>& samples, int chans, int bits, int rate) {
  const int bytes = bits / 8;
  std::string data;
  data.reserve(samples.size() * static_cast<size_t>(bytes));
  for (int32_t v : samples) put(data, static_cast<uint32_t>(v), bytes);
  writeWav(path, data.data(), data.size(), chans, rate, bits, 1, "");
}

void writeLongIndexPcm16(const std::string& path, int64_t frames, int rate) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames * 2));
  for (int64_t i = 0; i < frames; ++i) {
    // Both halves start at 1, so a written frame is never silent. Frame 30000 holds 1 and 2, frame
    // 65000 holds 5001 and 3. The right value has to stay within 16 bits.
    pcm[static_cast<size_t>(2 * i)] = static_cast<int16_t>(i % kLongSpan + 1);
    pcm[static_cast<size_t>(2 * i + 1)] = static_cast<int16_t>(i / kLongSpan + 1);
  }
  writePcm16Wav(path, pcm, 2, rate);
}

int64_t longIndexOf(float left, float right) {
  if (left == 0.0f && right == 0.0f) return -1;
  // Undoes the division by 32768 made on reading; rounding absorbs small float errors. Samples
  // 5001 and 3 give low 5000 and high 2, so frame 65000.
  const int64_t low = std::lround(left * 32768.0f) - 1, high = std::lround(right * 32768.0f) - 1;
  return high * kLongSpan + low;
}

void writePcmWav(const std::string& path, int rate, int nBits, int64_t frames, int chans,
                 const std::function<double(int64_t, int)>& fn) {
  if (nBits == 32) {
    std::vector<float> s(static_cast<size_t>(frames * chans));
    for (int64_t i = 0; i < frames; ++i)
      for (int c = 0; c < chans; ++c) s[static_cast<size_t>(i * chans + c)] = static_cast<float>(fn(i, c));
    writeFloatWav(path, s, chans, rate);
    return;
  }
  const int nBytes = nBits / 8;
  const double fScale = nBits == 24 ? 8388608.0 : 32768.0;
  std::string d;
  d.reserve(static_cast<size_t>(frames * chans * nBytes));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < chans; ++c) {
      // The positive end has one step less: 1.0 at 16 bits scales to 32768 and is held at 32767,
      // while -1.0 stays -32768.
      const double v = std::clamp(std::round(fn(i, c) * fScale), -fScale, fScale - 1);
      // Goes through int32_t because converting a negative double straight to an unsigned type is
      // undefined.
      put(d, static_cast<uint32_t>(static_cast<int32_t>(v)), nBytes);
    }
  writeWav(path, d.data(), d.size(), chans, rate, nBits, 1, "");
}

bool runFfmpeg(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"ffmpeg", "-v", "error", "-nostdin", "-y"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : all) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
  const int status = jixtest::waitChild(pid, "ffmpeg making a test file", 120);
  // -1 is waitChild()'s failure value, not a wait status, so it is ruled out before the macros
  // look at it.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<int> channelsHeard(const tyWav& w) {
  std::vector<int> heard;
  for (int ch = 0; ch < w.chans; ch++)
    for (int64_t f = 0; f < w.frames(); f++)
      if (w.at(f, ch) != 0.0f) {
        heard.push_back(ch);
        break;
      }
  return heard;
}

tyWav readWav(const std::string& path) {
  tyWav w;
  std::ifstream f(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0) return w;
  size_t at = 12;
  int fmt = 0;
  while (at + 8 <= s.size()) {
    std::string id = s.substr(at, 4);
    uint32_t len = get(s, at + 4, 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      fmt = static_cast<int>(get(s, body, 2));
      w.chans = static_cast<int>(get(s, body + 2, 2));
      w.rate = static_cast<int>(get(s, body + 4, 4));
      w.bits = static_cast<int>(get(s, body + 14, 2));
    } else if (id == "data") {
      size_t n = std::min<size_t>(len, s.size() - body);
      if (fmt == 3) {
        w.samples.resize(n / 4);
        if (!w.samples.empty()) std::memcpy(w.samples.data(), s.data() + body, w.samples.size() * 4);
      } else {
        w.samples.resize(n / 2);
        for (size_t i = 0; i < w.samples.size(); ++i)
          w.samples[i] = static_cast<int16_t>(get(s, body + 2 * i, 2)) / 32768.0f;
      }
      break;
    }
    // Steps over a chunk and its pad byte: a 5-byte body at offset 20 puts the next chunk at 26.
    at = body + len + (len & 1);
  }
  return w;
}

void AudioFileTest::SetUp() {
  dir_ = jixtest::makeTempDir("jixaudio-case");
  ASSERT_FALSE(dir_.empty());
  JIX_Audio_SetVirtualClock(TRUE);
}

void AudioFileTest::openDevice(int chans) {
  setenv("JIX_AUDIO_FILE_CHANS", std::to_string(chans).c_str(), 1);
  BASS_DEVICEINFO info{};
  ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
  ASSERT_STREQ(info.name, "WAV file");
  ASSERT_TRUE(BASS_Init(1, kRate, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  // Reached only when the assertions above passed; a failed one returns early, and finish() then
  // has no device to free.
  open_ = true;
}

tyWav AudioFileTest::finish() {
  // TearDown() calls this again after a test that already did; open_ keeps the device from being
  // freed twice.
  if (open_) {
    BASS_SetDevice(1);
    BASS_Free();
    open_ = false;
  }
  return readWav(kOut);
}

void AudioFileTest::TearDown() {
  finish();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace audiotest
