// Files too long to hold in memory are read ahead through a window by a
// thread: the decoded frames and seeks must be exactly those of the file.
#include "AudioTestSupport.h"
#include "Decoder.h"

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
