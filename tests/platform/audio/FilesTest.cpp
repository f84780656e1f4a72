// Opening files: bad input gives the library's error codes, never a crash or
// a hang; facts, tags, decoding reads and WAV encoding.
#include "AudioTestSupport.h"
#include "ChildWait.h"
#include "TempHome.h"
#include "platform/audio/ReadAhead.h"

#include <gtest/gtest-spi.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace audiotest;

namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A WAV file of 1000 stereo 16-bit frames whose format tag names a codec
// that nothing decodes.
std::string wavOfUnknownCodec() {
  std::string h = "RIFF";
  auto put = [&h](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(36 + 4000, 4);
  h += "WAVEfmt ";
  put(16, 4);
  put(0x7A21, 2);
  put(2, 2);
  put(48000, 4);
  put(48000 * 4, 4);
  put(4, 2);
  put(16, 2);
  h += "data";
  put(4000, 4);
  return h + std::string(4000, '\x11');
}

// A 1x1 PNG picture: a real media file with no sound in it.
const char kPng[] =
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
    "\0\0\0\rIDAT\x78\x9c\x63\xf8\x0f\0\0\x01\x01\0\x05\x18\xd8\x4e"
    "\0\0\0\0IEND\xae\x42\x60\x82";
const std::string kPicture(kPng, sizeof kPng - 1);

}  // namespace

struct tyBadFile {
  const char* name;
  std::string bytes;  // empty name of bytes: the file is not created
  bool create;
  int error;
};
void PrintTo(const tyBadFile& c, std::ostream* os) { *os << c.name; }

class BadFileTest : public AudioFileTest, public ::testing::WithParamInterface<tyBadFile> {};

TEST_P(BadFileTest, GivesTheLibraryErrorCode) {
  const tyBadFile& bf = GetParam();
  std::string path = file(std::string(bf.name) + ".wav");
  if (bf.create) writeBytes(path, bf.bytes);
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  for (DWORD flags : {BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN, 0u}) {
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, flags), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), bf.error) << bf.name;
  }
  BASS_Free();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(tyBadFile{"Missing", "", false, BASS_ERROR_FILEOPEN},
                      tyBadFile{"Empty", "", true, BASS_ERROR_FILEFORM},
                      tyBadFile{"Text", std::string(4000, 'x') + "not audio at all", true, BASS_ERROR_FILEFORM},
                      tyBadFile{"CutHeader", "RIFF\x24\x00\x00\x00WAVEfm", true, BASS_ERROR_FILEFORM},
                      tyBadFile{"Picture", kPicture, true, BASS_ERROR_FILEFORM},
                      tyBadFile{"UnknownCodec", wavOfUnknownCodec(), true, BASS_ERROR_CODEC}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO nobody writes and a device that never ends, at a medium's name,
// are refused as files that cannot be opened, at once: the open runs in a
// child of its own, so that one that waited fails the test instead of
// holding it.
TEST_F(AudioFileTest, AFifoOrADeviceAtAMediumsNameIsRefusedWithoutWaitingOnIt) {
  const std::string fifo = file("pipe.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) _exit(2);
    for (const std::string& path : {fifo, std::string("/dev/zero")})
      for (DWORD flags : {BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN, 0u})
        if (BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, flags) != 0 || BASS_ErrorGetCode() != BASS_ERROR_FILEOPEN)
          _exit(1);
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  const int status = jixtest::waitChild(pid, "the opens of a FIFO and of a device", 30);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST_F(AudioFileTest, TruncatedFilePlaysWhatItHoldsAndEnds) {
  writeIndexWav(file("a.wav"), 10000);
  std::string whole = readBytes(file("a.wav"));
  writeBytes(file("cut.wav"), whole.substr(0, 44 + 8 * 4000 + 3));  // ends inside a frame
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM h = BASS_StreamCreateFile(FALSE, file("cut.wav").c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  std::vector<float> buf(2 * 20000);
  DWORD got = BASS_ChannelGetData(h, buf.data(), static_cast<DWORD>(buf.size() * 4));
  EXPECT_EQ(got, 4000u * 8);
  for (int i = 0; i < 4000; i += 333) EXPECT_EQ(indexOf(buf[2 * i]), i);
  EXPECT_EQ(BASS_ChannelGetData(h, buf.data(), 800), static_cast<DWORD>(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
  BASS_Free();
}

TEST_F(AudioFileTest, DeadHandlesFailWithErrorFive) {
  writeIndexWav(file("a.wav"), 1000);
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM h = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0, BASS_STREAM_DECODE);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(BASS_StreamFree(h));
  BASS_CHANNELINFO info{};
  EXPECT_FALSE(BASS_ChannelGetInfo(h, &info));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  EXPECT_EQ(BASS_ChannelGetLength(h, BASS_POS_BYTE), static_cast<QWORD>(-1));
  EXPECT_EQ(BASS_ChannelSeconds2Bytes(h, 1.0), static_cast<QWORD>(-1));
  EXPECT_FALSE(BASS_StreamFree(h));
  // A handle made later in the same slot is a different handle.
  HSTREAM h2 = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0, BASS_STREAM_DECODE);
  EXPECT_NE(h2, h);
  EXPECT_FALSE(BASS_ChannelGetInfo(h, &info));
  // Not in a mixer: error 5 as well.
  EXPECT_EQ(BASS_Mixer_ChannelFlags(h2, 0, 0), static_cast<DWORD>(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  BASS_Free();
}

TEST_F(AudioFileTest, FactsPositionsAndConversionsAreWholeFrames) {
  std::vector<int16_t> pcm(2 * 44100);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(i % 1000);
  writePcm16Wav(file("p.wav"), pcm, 2, 44100, "A Song Title");
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM f = BASS_StreamCreateFile(FALSE, file("p.wav").c_str(), 0, 0,
                                    BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_STREAM_PRESCAN);
  ASSERT_NE(f, 0u);
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(f, &info));
  EXPECT_EQ(info.freq, 44100u);
  EXPECT_EQ(info.chans, 2u);
  EXPECT_EQ(info.ctype, BASS_CTYPE_STREAM_WAV_PCM);
  EXPECT_EQ(info.origres, 16u);
  EXPECT_EQ(BASS_ChannelGetLength(f, BASS_POS_BYTE), 44100u * 8);
  EXPECT_EQ(BASS_ChannelSeconds2Bytes(f, 0.5), 22050u * 8);
  EXPECT_EQ(BASS_ChannelSeconds2Bytes(f, 1.0 / 3.0), 14700u * 8);
  EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(f, 22050 * 8 + 5), 0.5);
  EXPECT_STREQ(TAGS_Read(f, "%TITL"), "A Song Title");
  EXPECT_STREQ(TAGS_Read(f, "[%TITL] by %ARTI"), "[A Song Title] by ");
  HSTREAM s16 = BASS_StreamCreateFile(FALSE, file("p.wav").c_str(), 0, 0, BASS_STREAM_DECODE);
  EXPECT_EQ(BASS_ChannelGetLength(s16, BASS_POS_BYTE), 44100u * 4);
  ASSERT_TRUE(BASS_ChannelSetPosition(s16, 1001 * 4 + 3, BASS_POS_BYTE));
  EXPECT_EQ(BASS_ChannelGetPosition(s16, BASS_POS_BYTE), 1001u * 4);
  int16_t two[4];
  ASSERT_EQ(BASS_ChannelGetData(s16, two, sizeof two), 8u);
  EXPECT_EQ(two[0], pcm[2002]);
  EXPECT_EQ(two[3], pcm[2005]);
  EXPECT_FALSE(BASS_ChannelSetPosition(s16, 44101u * 4, BASS_POS_BYTE));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
  BASS_Free();
}

// WAV samples read straight from the file's image: every 16-bit value comes
// out as value / 32768, the chunk after the samples is not read as sound,
// and a memory image at an offset reads the same as the file.
TEST_F(AudioFileTest, PlainWavSamplesReadExactlyToTheEndOfTheirChunk) {
  std::vector<int16_t> pcm;
  for (int v = -32768; v <= 32767; v += 7) pcm.push_back(static_cast<int16_t>(v));
  pcm.push_back(32767);
  if (pcm.size() % 2) pcm.push_back(-1);
  writePcm16Wav(file("w.wav"), pcm, 2, kRate, "Title");
  std::string bytes = readBytes(file("w.wav"));
  bytes += std::string("junk\x04\0\0\0\x7f\x7f\x7f\x7f", 12);  // a chunk after the samples
  const uint32_t riff = static_cast<uint32_t>(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
  writeBytes(file("w.wav"), bytes);
  const std::string image = "pad" + bytes;
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM byName = BASS_StreamCreateFile(FALSE, file("w.wav").c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  HSTREAM fromMem = BASS_StreamCreateFile(TRUE, image.data(), 3, bytes.size(), BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  for (HSTREAM h : {byName, fromMem}) {
    ASSERT_NE(h, 0u);
    EXPECT_EQ(BASS_ChannelGetLength(h, BASS_POS_BYTE), pcm.size() * 4);
    std::vector<float> out(pcm.size() + 64, 9.0f);
    const DWORD got = BASS_ChannelGetData(h, out.data(), static_cast<DWORD>(out.size() * 4));
    ASSERT_EQ(got, pcm.size() * 4);
    for (size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(out[i], pcm[i] / 32768.0f) << i;
    ASSERT_TRUE(BASS_ChannelSetPosition(h, 10 * 8, BASS_POS_BYTE));
    float two[2];
    ASSERT_EQ(BASS_ChannelGetData(h, two, sizeof two), 8u);
    EXPECT_EQ(two[0], pcm[20] / 32768.0f);
    EXPECT_EQ(two[1], pcm[21] / 32768.0f);
  }
  BASS_Free();
}

TEST_F(AudioFileTest, EncodingADecodingStreamWritesThe16BitWav) {
  std::vector<int16_t> pcm(3 * 30011);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 37) % 60000 - 30000);
  writePcm16Wav(file("in.wav"), pcm, 3, 22050);
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM h = BASS_StreamCreateFile(FALSE, file("in.wav").c_str(), 0, 0, BASS_STREAM_DECODE);
  ASSERT_NE(h, 0u);
  ASSERT_NE(BASS_Encode_Start(h, file("out.wav").c_str(), BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE, nullptr, nullptr),
            0u);
  char buf[20000];
  while (BASS_ChannelIsActive(h) && BASS_ChannelGetData(h, buf, sizeof buf) != static_cast<DWORD>(-1)) {
  }
  ASSERT_TRUE(BASS_StreamFree(h));
  tyWav w = readWav(file("out.wav"));
  EXPECT_EQ(w.chans, 3);
  EXPECT_EQ(w.rate, 22050);
  EXPECT_EQ(w.bits, 16);
  ASSERT_EQ(w.samples.size(), pcm.size());
  for (size_t i = 0; i < pcm.size(); i += 101) ASSERT_EQ(static_cast<int>(std::lround(w.samples[i] * 32768)), pcm[i]);
  BASS_Free();
}

// A test that reads the heard file outside what it holds fails, naming the
// frame asked for and the frames the file holds, and gets a value no check
// of sound takes; inside the file every sample is as written.
TEST_F(AudioFileTest, AReadOutsideAHeardFileFailsTheTestThatAsked) {
  const std::vector<int16_t> pcm = {100, -100, 200, -200, 300, -300, 400, -400};
  writePcm16Wav(file("four.wav"), pcm, 2, kRate);
  struct tyOutside {
    int64_t frame;
    int ch;
    const char* sSaid;
  };
  for (const tyOutside& c : {tyOutside{4, 0, "frame 4 channel 0 asked of a heard file that holds 4 frames of 2"},
                             tyOutside{1000, 1, "frame 1000 channel 1 asked of a heard file that holds 4 frames"},
                             tyOutside{-1, 0, "frame -1 channel 0 asked of a heard file that holds 4 frames"},
                             tyOutside{0, 2, "frame 0 channel 2 asked of a heard file that holds 4 frames of 2"}}) {
    const tyWav w = readWav(file("four.wav"));
    ASSERT_EQ(w.frames(), 4);
    float v = 0.0f;
    EXPECT_NONFATAL_FAILURE(v = w.at(c.frame, c.ch), c.sSaid);
    EXPECT_TRUE(std::isnan(v)) << "frame " << c.frame << " channel " << c.ch << " gave " << v;
    for (int64_t f = 0; f < 4; f++)
      for (int ch = 0; ch < 2; ch++)
        EXPECT_EQ(std::lround(w.at(f, ch) * 32768), pcm[static_cast<size_t>(f * 2 + ch)]) << f << "/" << ch;
  }
}

TEST(AudioDevices, NoSoundIsDeviceZeroAndStartsWithoutHardware) {
  BASS_DEVICEINFO info{};
  ASSERT_TRUE(BASS_GetDeviceInfo(0, &info));
  EXPECT_STREQ(info.name, "No sound");
  EXPECT_EQ(BASS_GetDevice(), static_cast<DWORD>(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  EXPECT_FALSE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  EXPECT_TRUE(BASS_Start());
  EXPECT_EQ(BASS_GetDevice(), 0u);
  BASS_INFO bi{};
  ASSERT_TRUE(BASS_GetInfo(&bi));
  EXPECT_EQ(bi.freq, 48000u);
  EXPECT_EQ(bi.speakers, 2u);
  EXPECT_EQ(BASS_GetVersion() >> 16, BASSVERSION);
  // Speakers beyond the device: error 42, for the rear pair and for the last
  // pair of 32 channels (its flags are those of LEFT); a stereo stream on one
  // side too.
  EXPECT_EQ(BASS_Mixer_StreamCreate(48000, 2, BASS_SPEAKER_REAR), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_SPEAKER);
  EXPECT_EQ(BASS_Mixer_StreamCreate(48000, 2, BASS_SPEAKER_LEFT), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_SPEAKER);
  EXPECT_EQ(BASS_Mixer_StreamCreate(48000, 2, BASS_SPEAKER_FRONTLEFT), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_SPEAKER);
  EXPECT_NE(BASS_Mixer_StreamCreate(48000, 1, BASS_SPEAKER_FRONTRIGHT), 0u);
  EXPECT_TRUE(BASS_Free());
  EXPECT_FALSE(BASS_SetDevice(0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

namespace {
std::atomic<int> gRealTimeEnds{0};
void countEnd(HSYNC, DWORD, DWORD, void*) { ++gRealTimeEnds; }
}  // namespace

TEST(AudioRealTime, NoSoundDeviceKeepsTimeAndRunsSyncsOnItsOwnThread) {
  const std::string dir = jixtest::makeTempDir("jixaudio-rt");
  ASSERT_FALSE(dir.empty());
  std::string path = dir + "/short.wav";
  audiotest::writeIndexWav(path, 2400);  // 50 ms
  gRealTimeEnds = 0;
  JIX_Audio_SetVirtualClock(FALSE);
  ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(h, 0u);
  ASSERT_NE(BASS_ChannelSetSync(h, BASS_SYNC_END, 0, countEnd, nullptr), 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  // Real time passes: the stream plays out and its end sync runs, with no
  // call of ours driving the engine.
  for (int i = 0; i < 400 && gRealTimeEnds.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(gRealTimeEnds.load(), 1);
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelGetPosition(h, BASS_POS_BYTE), 2400u * 8);
  EXPECT_TRUE(BASS_Free());
  JIX_Audio_SetVirtualClock(TRUE);
  std::filesystem::remove_all(dir);
}

// The options are read by the engine thread on every pass while any thread
// may set them: a thread setting them over and over reads its own values
// back while the engine plays on (a race a thread sanitizer run reports).
TEST(AudioRealTime, OptionsSetFromAnotherThreadWhileTheEngineRenders) {
  const std::string dir = jixtest::makeTempDir("jixaudio-rt");
  ASSERT_FALSE(dir.empty());
  std::string path = dir + "/loop.wav";
  audiotest::writeIndexWav(path, 4800);
  JIX_Audio_SetVirtualClock(FALSE);
  ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  std::atomic<bool> allReadBack{true};
  std::thread setter([&] {
    for (DWORD i = 0; i < 2000; ++i) {
      const DWORD period = 1 + i % 20, volume = 5000 + i % 5000;
      BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, period);
      BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, volume);
      if (BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD) != period || BASS_GetConfig(BASS_CONFIG_GVOL_STREAM) != volume)
        allReadBack = false;
      if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  setter.join();
  const QWORD before = BASS_ChannelGetPosition(h, BASS_POS_BYTE);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(allReadBack.load());
  EXPECT_NE(BASS_ChannelGetPosition(h, BASS_POS_BYTE), before);  // still playing
  BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 10);
  BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 10000);
  EXPECT_TRUE(BASS_Free());
  JIX_Audio_SetVirtualClock(TRUE);
  std::filesystem::remove_all(dir);
}

namespace {
// How many of this process's threads carry the name.
int threadsNamed(const std::string& name) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (std::getline(comm, line) && line == name) ++n;
  }
  return n;
}
}  // namespace

// top -H and a profiler tell the engine's threads apart by their names.
TEST(AudioRealTime, TheEnginesThreadsAreNamedForTheirJob) {
  const std::string dir = jixtest::makeTempDir("jixaudio-rt");
  ASSERT_FALSE(dir.empty());
  std::string path = dir + "/short.wav";
  audiotest::writeIndexWav(path, 2400);
  gRealTimeEnds = 0;
  JIX_Audio_SetVirtualClock(FALSE);
  ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  EXPECT_EQ(threadsNamed("audio engine"), 1);
  HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(BASS_ChannelSetSync(h, BASS_SYNC_END, 0, countEnd, nullptr), 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  for (int i = 0; i < 400 && gRealTimeEnds.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(gRealTimeEnds.load(), 1);
  EXPECT_EQ(threadsNamed("audio notify"), 1);  // it ran the end sync
  {
    tyReadAhead ahead;
    ASSERT_TRUE(ahead.open(path, 1 << 20));
    EXPECT_EQ(threadsNamed("audio reader"), 1);
  }
  EXPECT_EQ(threadsNamed("audio reader"), 0);
  EXPECT_TRUE(BASS_Free());
  JIX_Audio_SetVirtualClock(TRUE);
  std::filesystem::remove_all(dir);
}
