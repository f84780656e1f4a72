// Files too long to hold in memory are read ahead through a window by a
// thread: the decoded frames and seeks must be exactly those of the file.
#include "AudioTestSupport.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/ReadAhead.h"

#include <chrono>
#include <thread>

using namespace audiotest;

TEST_F(AudioFileTest, ReadAheadWindowDecodesAndSeeksExactly) {
  const int64_t frames = 400000;  // 3.2 MB: many windows of 512 KB
  writeIndexWav(file("long.wav"), frames);
  tyDecoder* d = nullptr;
  ASSERT_EQ(decOpenFileReadAhead(file("long.wav"), false, 512 * 1024, &d), BASS_OK);
  EXPECT_EQ(decFacts(d).lengthFrames, frames);
  std::vector<float> buf(2 * 4096);
  int64_t at = 0;
  for (;;) {
    int64_t got = decRead(d, buf.data(), 4096);
    if (got == 0) break;
    for (int64_t i = 0; i < got; ++i) ASSERT_EQ(indexOf(buf[2 * i]), at + i);
    at += got;
  }
  EXPECT_EQ(at, frames);
  for (int64_t to : {int64_t{350000}, int64_t{10}, int64_t{200001}, int64_t{199999}, int64_t{399990}}) {
    ASSERT_TRUE(decSeek(d, to));
    int64_t got = decRead(d, buf.data(), 2000);
    ASSERT_EQ(got, std::min<int64_t>(2000, frames - to));
    for (int64_t i = 0; i < got; ++i) ASSERT_EQ(indexOf(buf[2 * i]), to + i) << "after a seek to " << to;
  }
  decClose(d);
  EXPECT_EQ(decOpenFileReadAhead(file("missing.wav"), false, 512 * 1024, &d), BASS_ERROR_FILEOPEN);
}

// Half the window stays behind the reader: a jump back by less than that (a
// loop to its start) is served from memory, without a read of the disk.
TEST_F(AudioFileTest, ReadAheadKeepsWhatWasJustReadForAJumpBack) {
  const int64_t frames = 500000;  // 4 MB
  writeIndexWav(file("long.wav"), frames);
  tyReadAhead ra;
  ASSERT_TRUE(ra.open(file("long.wav"), 1 << 20));
  // Until the reading thread has filled what it will ahead (more than a
  // quarter of the window, and no longer growing).
  auto waitAhead = [&ra] {
    int64_t last = -1;
    for (int i = 0; i < 500; ++i) {
      const int64_t now = ra.heldAhead();
      if (now > 256 * 1024 && now == last) return true;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  std::vector<uint8_t> buf(64 * 1024);
  ASSERT_TRUE(waitAhead());
  for (int k = 0; k < 6; ++k) ASSERT_EQ(ra.read(buf.data(), static_cast<int>(buf.size())), 64 * 1024);
  ASSERT_TRUE(waitAhead());  // the window has moved on ahead
  EXPECT_EQ(ra.misses(), 0);
  // Back by 284 KB to frame 12800 (44 header bytes, 8 bytes a frame).
  ASSERT_EQ(ra.seek(44 + 12800 * 8), 44 + 12800 * 8);
  ASSERT_EQ(ra.read(buf.data(), 8000), 8000);
  EXPECT_EQ(ra.misses(), 0);
  const auto* samples = reinterpret_cast<const float*>(buf.data());
  for (int i = 0; i < 1000; i += 111) EXPECT_EQ(indexOf(samples[2 * i]), 12800 + i);
}
