// A decoding stream read through BASS_ChannelGetData (a waveform scan, a
// WAV conversion): the file is decoded with the engine left free, so that
// played outputs go on while the reader waits; a move or a free made while
// it reads waits for nothing and takes effect after it; and a stream asked
// for in blocks gives the same frames as one read in whole, and is kept out
// of the engine's renders.
#include "AudioTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace audiotest;

namespace {

constexpr int64_t kFrames = 200000;
constexpr int kRunFrames = 65536;  // asked for per read: more than a pipe holds once encoded

template <class F>
bool eventually(F cond, int nSeconds = 20) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
  while (std::chrono::steady_clock::now() < tEnd) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return cond();
}

// A reader whose encoder writes into a pipe nobody empties: its read stalls
// inside BASS_ChannelGetData until the test drains the pipe.
class StalledReader : public AudioFileTest {
protected:
  void SetUp() override {
    AudioFileTest::SetUp();
    writeIndexWav(file("a.wav"), kFrames);
    openDevice();
    h_ = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0,
                               BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_STREAM_BLOCK);
    ASSERT_NE(h_, 0u) << BASS_ErrorGetCode();
    const std::string fifo = file("out.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    rd_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(rd_, 0);
    pipeBytes_ = fcntl(rd_, F_GETPIPE_SZ);
    ASSERT_GT(pipeBytes_, 0);
    ASSERT_LT(pipeBytes_, kRunFrames * 2 * 2);
    ASSERT_NE(BASS_Encode_Start(h_, fifo.c_str(), BASS_ENCODE_PCM, nullptr, nullptr), 0u) << BASS_ErrorGetCode();
  }
  void TearDown() override {
    drain();
    if (reader_.joinable()) reader_.join();
    if (h_) BASS_StreamFree(h_);
    stopDraining();
    if (rd_ >= 0) close(rd_);
    AudioFileTest::TearDown();
  }
  // Starts a read of kRunFrames and waits until the pipe is full: from then
  // on the read cannot end before the pipe is drained.
  void startStalledRead() {
    buf_.assign(static_cast<size_t>(kRunFrames) * 2, 0.0f);
    reader_ = std::thread([this] {
      got_ = BASS_ChannelGetData(h_, buf_.data(), static_cast<DWORD>(buf_.size() * sizeof(float)) | BASS_DATA_FLOAT);
      readDone_ = true;
    });
    ASSERT_TRUE(eventually([this] {
      int n = 0;
      return ioctl(rd_, FIONREAD, &n) == 0 && n >= pipeBytes_;
    }));
    ASSERT_FALSE(readDone_.load());
  }
  // Empties the pipe from now on, until stopDraining.
  void drain() {
    if (drainer_.joinable()) return;
    drainer_ = std::thread([this] {
      char sink[65536];
      while (!stopDrain_.load()) {
        pollfd p{rd_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0 && read(rd_, sink, sizeof sink) <= 0) std::this_thread::yield();
      }
    });
  }
  void stopDraining() {
    stopDrain_ = true;
    if (drainer_.joinable()) drainer_.join();
  }
  HSTREAM h_ = 0;
  int rd_ = -1;
  int pipeBytes_ = 0;
  std::vector<float> buf_;
  std::atomic<DWORD> got_{0};
  std::atomic<bool> readDone_{false}, stopDrain_{false};
  std::thread reader_, drainer_;
};

TEST_F(StalledReader, PlayedOutputsRenderWhileAReadWaits) {
  writeIndexWav(file("b.wav"), 20000, 2, 500000);
  HSTREAM played = BASS_StreamCreateFile(FALSE, file("b.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(played, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(played, FALSE));
  startStalledRead();
  // The engine renders, and a stream is made, while the read cannot end.
  std::atomic<bool> rendered{false};
  std::thread engine([&] {
    JIX_Audio_Render(4800);
    HSTREAM m = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
    BASS_StreamFree(m);
    rendered = true;
  });
  const bool bRenderedDuringRead = eventually([&] { return rendered.load(); });
  const bool bReadStillWaiting = !readDone_.load();
  drain();
  engine.join();
  reader_.join();
  EXPECT_TRUE(bRenderedDuringRead);
  EXPECT_TRUE(bReadStillWaiting);
  EXPECT_EQ(BASS_ChannelGetPosition(played, BASS_POS_BYTE), 4800u * 8);
  // The read itself is whole and in order.
  ASSERT_EQ(got_.load(), static_cast<DWORD>(kRunFrames) * 8);
  for (int64_t i = 0; i < kRunFrames; i += 997) ASSERT_EQ(indexOf(buf_[static_cast<size_t>(i) * 2]), i);
  tyWav w = finish();
  ASSERT_GE(w.frames(), 4800);
  EXPECT_EQ(indexOf(w.at(4799, 0), 500000), 4799);
}

TEST_F(StalledReader, AMoveMadeDuringAReadTakesEffectAfterIt) {
  startStalledRead();
  ASSERT_TRUE(BASS_ChannelSetPosition(h_, 150000 * 8, BASS_POS_BYTE));
  drain();
  reader_.join();
  // What the read gave came from before the move, and it stopped there.
  const DWORD got = got_.load();
  ASSERT_GT(got, 0u);
  ASSERT_EQ(got % 8, 0u);
  for (DWORD i = 0; i < got / 8; ++i) ASSERT_EQ(indexOf(buf_[i * 2]), i);
  std::vector<float> next(2000);
  ASSERT_EQ(BASS_ChannelGetData(h_, next.data(), 8000 | BASS_DATA_FLOAT), 8000u);
  EXPECT_EQ(indexOf(next[0]), 150000);
  EXPECT_EQ(indexOf(next[1998]), 150999);
}

TEST_F(StalledReader, AFreeDuringAReadReturnsAtOnceAndTheReadEnds) {
  startStalledRead();
  std::atomic<bool> freed{false};
  std::thread freer([&] {
    freed = BASS_StreamFree(h_) != 0;
  });
  const bool bFreedDuringRead = eventually([&] { return freed.load(); });
  drain();
  freer.join();
  reader_.join();
  EXPECT_TRUE(bFreedDuringRead);
  EXPECT_EQ(BASS_ChannelGetData(h_, buf_.data(), 8), static_cast<DWORD>(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  h_ = 0;
}

// A stream read in blocks gives the frames a stream read in whole gives,
// with 16-bit reads whose size does not divide the file.
TEST_F(AudioFileTest, AStreamReadInBlocksGivesTheWholeFilesFrames) {
  std::vector<int16_t> s(static_cast<size_t>(100003) * 2);
  uint32_t x = 12345;
  for (auto& v : s) {
    x = x * 1103515245u + 12345u;
    v = static_cast<int16_t>(x >> 16);
  }
  writePcm16Wav(file("r.wav"), s, 2);
  openDevice();
  auto readAll = [&](DWORD extra) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, file("r.wav").c_str(), 0, 0, BASS_STREAM_DECODE | extra);
    EXPECT_NE(h, 0u);
    std::vector<int16_t> out, block(12345 * 2);
    for (;;) {
      const DWORD n = BASS_ChannelGetData(h, block.data(), static_cast<DWORD>(block.size() * 2));
      if (n == static_cast<DWORD>(-1)) break;
      out.insert(out.end(), block.begin(), block.begin() + n / 2);
    }
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
    BASS_StreamFree(h);
    return out;
  };
  const std::vector<int16_t> whole = readAll(0);
  EXPECT_EQ(whole, s);
  EXPECT_EQ(readAll(BASS_STREAM_BLOCK | BASS_STREAM_PRESCAN), whole);
}

// Every 16-bit sample, read as a float, is its value over 32768 exactly,
// however the reads cut the file (runs of eight and what is left over).
TEST_F(AudioFileTest, EverySixteenBitSampleReadsAsItsValueOverFullScale) {
  std::vector<int16_t> s;
  for (int v = -32768; v <= 32767; ++v) s.push_back(static_cast<int16_t>(v));
  for (const int16_t v : {int16_t{-32768}, int16_t{32767}, int16_t{-1}}) s.push_back(v);
  writePcm16Wav(file("all.wav"), s, 1);
  openDevice();
  for (const DWORD nBlock : {13u, 4096u}) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, file("all.wav").c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    ASSERT_NE(h, 0u);
    std::vector<float> out, block(nBlock);
    for (;;) {
      const DWORD n = BASS_ChannelGetData(h, block.data(), static_cast<DWORD>(block.size() * 4) | BASS_DATA_FLOAT);
      if (n == static_cast<DWORD>(-1)) break;
      out.insert(out.end(), block.begin(), block.begin() + n / 4);
    }
    BASS_StreamFree(h);
    ASSERT_EQ(out.size(), s.size()) << "in reads of " << nBlock;
    size_t nWrong = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (out[i] != static_cast<float>(s[i]) / 32768.0f) ++nWrong;
    EXPECT_EQ(nWrong, 0u) << "in reads of " << nBlock;
  }
}

// The engine never renders a stream that reads its disk as it decodes.
TEST_F(AudioFileTest, AStreamReadInBlocksStaysOutOfMixersAndSplits) {
  writeIndexWav(file("a.wav"), 1000);
  openDevice();
  const std::string path = file("a.wav");
  EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_BLOCK | BASS_SAMPLE_FLOAT), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_BLOCK | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_NE(h, 0u);
  HSTREAM m = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
  ASSERT_NE(m, 0u);
  EXPECT_FALSE(BASS_Mixer_StreamAddChannel(m, h, 0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
  EXPECT_EQ(BASS_Split_StreamCreate(h, BASS_STREAM_DECODE, nullptr), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
  std::vector<float> f(2000);
  EXPECT_EQ(BASS_ChannelGetData(h, f.data(), 8000 | BASS_DATA_FLOAT), 8000u);
  EXPECT_EQ(indexOf(f[1998]), 999);
  BASS_StreamFree(m);
  BASS_StreamFree(h);
}

}  // namespace
