// Compressed files made with FFmpeg's own encoders: exact lengths after a
// prescan and sample-exact seeks inside compressed frames.
#include "AudioTestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace audiotest;

namespace {

// Copies 16-bit interleaved samples into an encoder's frame, in its sample format.
bool fillFrame(AVFrame* fr, const int16_t* pcm, int n, int chans) {
  for (int i = 0; i < n; ++i)
    for (int ch = 0; ch < chans; ++ch) {
      int16_t v = pcm[i * chans + ch];
      switch (fr->format) {
        case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(fr->data[0])[i * chans + ch] = v; break;
        case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(fr->data[ch])[i] = v; break;
        case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*>(fr->data[ch])[i] = v * 65536; break;
        case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(fr->data[0])[i * chans + ch] = v / 32768.0f; break;
        case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(fr->data[ch])[i] = v / 32768.0f; break;
        default: return false;
      }
    }
  return true;
}

// With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it), each file
// encoded here is kept there too, as a seed of the decoder's fuzz target.
void keepAsFuzzSeed(const std::string& path) {
  const char* dir = std::getenv("JIX_FUZZ_SEED_DIR");
  if (!dir || !*dir) return;
  static int count = 0;
  const std::string name = std::filesystem::path(path).filename().string();
  std::error_code ec;
  std::filesystem::copy_file(path, std::string(dir) + "/" + std::to_string(++count) + "-" + name,
                             std::filesystem::copy_options::overwrite_existing, ec);
}

// A small grey picture stream ahead of the sound, as a video file has.
struct tyPictures {
  AVStream* st = nullptr;
  AVCodecContext* c = nullptr;
  int64_t next = 0;
};

bool openPictures(AVFormatContext* fmt, tyPictures* v) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return false;
  v->st = avformat_new_stream(fmt, nullptr);
  v->c = avcodec_alloc_context3(codec);
  v->c->width = 64;
  v->c->height = 48;
  v->c->pix_fmt = AV_PIX_FMT_YUV420P;
  v->c->time_base = AVRational{1, 25};
  v->c->framerate = AVRational{25, 1};
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) v->c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(v->c, codec, nullptr) < 0 || avcodec_parameters_from_context(v->st->codecpar, v->c) < 0)
    return false;
  v->st->time_base = v->c->time_base;
  return true;
}

// Encodes 16-bit interleaved samples with the named encoder into path (the
// container follows the extension), with a picture stream when asked. False
// when the encoder is not built in.
bool encodeFile(const std::string& path, const char* encoder, const std::vector<int16_t>& pcm, int rate,
                bool pictures = false, int chans = 2) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) return false;
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, nullptr, path.c_str()) < 0) return false;
  tyPictures video;
  bool ok = !pictures || openPictures(fmt, &video);
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_rate = rate;
  av_channel_layout_default(&c->ch_layout, chans);
  c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  c->bit_rate = 96000 * chans;  // within what MPEG-2 layer 3 allows for mono
  c->time_base = AVRational{1, rate};
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ok = ok && avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0 &&
       avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  st->time_base = AVRational{1, rate};
  ok = ok && avformat_write_header(fmt, nullptr) >= 0;
  AVFrame* fr = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  const int64_t frames = static_cast<int64_t>(pcm.size() / chans);
  const int chunk = c->frame_size > 0 ? c->frame_size : 1024;
  auto drain = [&](AVCodecContext* enc, AVStream* to) {
    while (avcodec_receive_packet(enc, pkt) == 0) {
      av_packet_rescale_ts(pkt, enc->time_base, to->time_base);
      pkt->stream_index = to->index;
      av_interleaved_write_frame(fmt, pkt);
    }
  };
  // Pictures up to the time of the sound sent so far.
  auto sendPictures = [&](int64_t upToFrame, bool flush) {
    if (!video.c) return;
    while (ok && video.next * rate < upToFrame * 25) {
      AVFrame* pic = av_frame_alloc();
      pic->format = video.c->pix_fmt;
      pic->width = video.c->width;
      pic->height = video.c->height;
      ok = av_frame_get_buffer(pic, 0) >= 0;
      for (int p = 0; ok && p < 3; ++p)
        std::memset(pic->data[p], 128, static_cast<size_t>(pic->linesize[p]) * (p ? pic->height / 2 : pic->height));
      pic->pts = video.next++;
      ok = ok && avcodec_send_frame(video.c, pic) >= 0;
      av_frame_free(&pic);
      drain(video.c, video.st);
    }
    if (flush) {
      avcodec_send_frame(video.c, nullptr);
      drain(video.c, video.st);
    }
  };
  for (int64_t at = 0; ok && at < frames; at += chunk) {
    int n = static_cast<int>(std::min<int64_t>(chunk, frames - at));
    sendPictures(at + n, false);
    fr->nb_samples = n;
    fr->format = c->sample_fmt;
    av_channel_layout_copy(&fr->ch_layout, &c->ch_layout);
    fr->sample_rate = rate;
    ok = ok && av_frame_get_buffer(fr, 0) >= 0 && av_frame_make_writable(fr) >= 0 &&
         fillFrame(fr, &pcm[static_cast<size_t>(at * chans)], n, chans);
    fr->pts = at;
    ok = ok && avcodec_send_frame(c, fr) >= 0;
    av_frame_unref(fr);
    drain(c, st);
  }
  avcodec_send_frame(c, nullptr);
  drain(c, st);
  sendPictures(frames, true);
  if (ok) av_write_trailer(fmt);
  av_frame_free(&fr);
  av_packet_free(&pkt);
  avcodec_free_context(&c);
  avcodec_free_context(&video.c);
  avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  if (ok) keepAsFuzzSeed(path);
  return ok;
}

std::vector<int16_t> indexPcm(int64_t frames) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames * 2));
  for (int64_t i = 0; i < frames; ++i) {
    pcm[static_cast<size_t>(2 * i)] = static_cast<int16_t>(i + 1);
    pcm[static_cast<size_t>(2 * i + 1)] = static_cast<int16_t>(-(i + 1));
  }
  return pcm;
}

}  // namespace

TEST_F(AudioFileTest, FlacSeeksToTheSampleInsideCompressedFrames) {
  const int64_t frames = 30000;
  ASSERT_TRUE(encodeFile(file("i.flac"), "flac", indexPcm(frames), kRate));
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM h = BASS_StreamCreateFile(FALSE, file("i.flac").c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  EXPECT_EQ(BASS_ChannelGetLength(h, BASS_POS_BYTE), static_cast<QWORD>(frames) * 8);
  float buf[2 * 64];
  for (int64_t at : {int64_t{0}, int64_t{12345}, int64_t{4095}, int64_t{4096}, int64_t{29990}, int64_t{1}}) {
    ASSERT_TRUE(BASS_ChannelSetPosition(h, static_cast<QWORD>(at) * 8, BASS_POS_BYTE));
    DWORD got = BASS_ChannelGetData(h, buf, sizeof buf);
    int64_t n = std::min<int64_t>(64, frames - at);
    ASSERT_EQ(got, static_cast<DWORD>(n * 8)) << "at " << at;
    for (int64_t i = 0; i < n; ++i) {
      ASSERT_EQ(std::lround(buf[2 * i] * 32768.0f), at + i + 1) << "at " << at << " + " << i;
      ASSERT_EQ(std::lround(buf[2 * i + 1] * 32768.0f), -(at + i + 1));
    }
  }
  BASS_Free();
}

TEST_F(AudioFileTest, Mp3PrescanGivesTheEncodedLengthWithDelayAndPaddingTrimmed) {
  const int64_t frames = 44100;
  std::vector<int16_t> pcm(static_cast<size_t>(frames * 2));
  for (int64_t i = 0; i < frames; ++i)
    pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / 44100.0));
  if (!encodeFile(file("t.mp3"), "libmp3lame", pcm, 44100)) GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM h = BASS_StreamCreateFile(FALSE, file("t.mp3").c_str(), 0, 0,
                                    BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_STREAM_PRESCAN);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
  EXPECT_EQ(info.ctype, BASS_CTYPE_STREAM_MP3);
  EXPECT_EQ(BASS_ChannelGetLength(h, BASS_POS_BYTE), static_cast<QWORD>(frames) * 8);
  std::vector<float> all(static_cast<size_t>(frames + 5000) * 2);
  DWORD got = BASS_ChannelGetData(h, all.data(), static_cast<DWORD>(all.size() * 4));
  EXPECT_EQ(got, static_cast<DWORD>(frames * 8));
  // A seek lands on the same sample that reading from the start reaches.
  for (int64_t at : {int64_t{20000}, int64_t{1152 * 7 + 5}, int64_t{3}}) {
    ASSERT_TRUE(BASS_ChannelSetPosition(h, static_cast<QWORD>(at) * 8, BASS_POS_BYTE));
    float buf[2 * 256];
    ASSERT_EQ(BASS_ChannelGetData(h, buf, sizeof buf), sizeof buf);
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(buf[2 * i], all[static_cast<size_t>(2 * (at + i))], 2e-3) << at + i;
  }
  BASS_Free();
}

namespace {

// A rising sweep: no stretch of it repeats, so a shift of even one sample
// between what went in and what comes out shows.
std::vector<int16_t> sweepPcm(int64_t frames, int rate) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames * 2));
  const double f0 = 200.0, f1 = 2000.0, secs = static_cast<double>(frames) / rate;
  for (int64_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double phase = 2 * M_PI * (f0 * t + (f1 - f0) * t * t / (2 * secs));
    pcm[static_cast<size_t>(2 * i)] = static_cast<int16_t>(8000 * std::sin(phase));
    pcm[static_cast<size_t>(2 * i + 1)] = static_cast<int16_t>(-6000 * std::sin(phase));
  }
  return pcm;
}

// The shift at which `got` (count left-channel samples, interleaved stereo)
// best matches the reference from frame `at`: 0 when got[i] is ref(at + i),
// and never one that would read before the reference's frame 0. Gives the
// mean squared difference there too. A lossy codec never matches
// exactly, so alignment is judged by the best shift.
int64_t bestShift(const float* got, int64_t count, const std::function<double(int64_t)>& ref, int64_t at,
                  int64_t maxLag, double* meanErr) {
  int64_t best = 0;
  double bestSum = 1e300;
  for (int64_t lag = -maxLag; lag <= std::min(maxLag, at); ++lag) {
    double sum = 0;
    for (int64_t i = 0; i < count; ++i) {
      double d = got[2 * i] - ref(at + i - lag);
      sum += d * d;
    }
    if (sum < bestSum) bestSum = sum, best = lag;
  }
  *meanErr = bestSum / static_cast<double>(count);
  return best;
}

struct tyFormatCase {
  const char* name;
  const char* file;
  const char* encoder;
  int rate;
  bool pictures;   // a video file: the sound is its second stream
  DWORD ctype;     // 0: not checked
  bool msEnd;      // the container keeps the sound's end only to the millisecond
};
void PrintTo(const tyFormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public AudioFileTest, public ::testing::WithParamInterface<tyFormatCase> {};

// Checks one encoded file against the samples that went in (see below).
void expectDecodedExactly(const std::string& path, const tyFormatCase& fc, const std::vector<int16_t>& pcm) {
  const int64_t frames = static_cast<int64_t>(pcm.size() / 2);
  HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0,
                                    BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_STREAM_PRESCAN);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
  EXPECT_EQ(info.freq, static_cast<DWORD>(fc.rate));
  EXPECT_EQ(info.chans, 2u);
  if (fc.ctype) {
    EXPECT_EQ(info.ctype, fc.ctype);
  }
  // FFmpeg writes MP4 durations in milliseconds: up to a millisecond of the
  // codec's padding may remain after the last frame.
  const int64_t slack = fc.msEnd ? fc.rate / 1000 + 1 : 0;
  const QWORD length = BASS_ChannelGetLength(h, BASS_POS_BYTE);
  EXPECT_GE(length, static_cast<QWORD>(frames) * 8);
  EXPECT_LE(length, static_cast<QWORD>(frames + slack) * 8);
  std::vector<float> all(static_cast<size_t>(frames + 5000) * 2);
  DWORD got = BASS_ChannelGetData(h, all.data(), static_cast<DWORD>(all.size() * 4));
  EXPECT_EQ(got, length);
  // Against what was encoded: no shift near the start nor near the end. (The
  // window starts after the first codec frame, which FFmpeg's AAC encoder
  // distorts; a wrongly trimmed delay would shift every later frame too.)
  auto encoded = [&](int64_t i) { return i < 0 || i >= frames ? 0.0 : pcm[static_cast<size_t>(2 * i)] / 32768.0; };
  const int64_t span = 3000;
  for (int64_t from : {int64_t{1500}, frames - span}) {
    double err = 0;
    EXPECT_EQ(bestShift(&all[static_cast<size_t>(2 * from)], span, encoded, from, 1500, &err), 0)
        << "frames " << from << " to " << from + span;
    EXPECT_LT(err, 1e-4);
  }
  // A seek lands on the sample that reading from the start reaches.
  auto decoded = [&](int64_t i) { return i < 0 || i >= frames ? 0.0 : all[static_cast<size_t>(2 * i)]; };
  for (int64_t at : {int64_t{17}, frames / 2 + 3, frames - 300}) {
    ASSERT_TRUE(BASS_ChannelSetPosition(h, static_cast<QWORD>(at) * 8, BASS_POS_BYTE));
    float buf[2 * 256];
    ASSERT_EQ(BASS_ChannelGetData(h, buf, sizeof buf), sizeof buf);
    double err = 0;
    EXPECT_EQ(bestShift(buf, 256, decoded, at, 64, &err), 0) << "seek to " << at;
    EXPECT_LT(err, 1e-4);
  }
}

}  // namespace

// Every format: the prescanned length is the number of frames encoded, the
// first decoded frame is the first frame encoded (encoder delay trimmed),
// nothing is added at the end (padding trimmed), and a seek lands on the
// sample that reading from the start reaches. Together these are what a
// gapless join of two such files needs.
TEST_P(FormatTest, DecodesTheEncodedFramesExactly) {
  const tyFormatCase& fc = GetParam();
  const int64_t frames = fc.rate + 1234;  // not a whole number of codec frames
  const std::vector<int16_t> pcm = sweepPcm(frames, fc.rate);
  if (!encodeFile(file(fc.file), fc.encoder, pcm, fc.rate, fc.pictures))
    GTEST_SKIP() << "no " << fc.encoder << " encoder in this FFmpeg";
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  expectDecodedExactly(file(fc.file), fc, pcm);
  BASS_Free();
}

// The length given at open, which comes from the packets' times and a
// decode of the last stretch only, is the number of frames a full decode
// gives, with and without the prescan; the stream ends there.
TEST_P(FormatTest, LengthAtOpenIsWhatAFullDecodeGives) {
  const tyFormatCase& fc = GetParam();
  const int64_t frames = 3 * fc.rate + 777;
  if (!encodeFile(file(fc.file), fc.encoder, sweepPcm(frames, fc.rate), fc.rate, fc.pictures))
    GTEST_SKIP() << "no " << fc.encoder << " encoder in this FFmpeg";
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  for (DWORD extra : {0u, static_cast<DWORD>(BASS_STREAM_PRESCAN)}) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, file(fc.file).c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | extra);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    const QWORD length = BASS_ChannelGetLength(h, BASS_POS_BYTE);
    std::vector<float> buf(2 * 8192);
    QWORD decoded = 0;
    for (DWORD got; (got = BASS_ChannelGetData(h, buf.data(), static_cast<DWORD>(buf.size() * 4))) != static_cast<DWORD>(-1);) {
      ASSERT_GT(got, 0u);
      decoded += got;
    }
    EXPECT_EQ(length, decoded) << "prescan " << (extra != 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
    EXPECT_TRUE(BASS_StreamFree(h));
  }
  BASS_Free();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(tyFormatCase{"Aiff", "s.aiff", "pcm_s16be", 44100, false, BASS_CTYPE_STREAM_AIFF, false},
                      tyFormatCase{"Flac", "s.flac", "flac", 48000, false, 0, false},
                      tyFormatCase{"OggVorbis", "s.ogg", "libvorbis", 44100, false, BASS_CTYPE_STREAM_OGG, false},
                      tyFormatCase{"Opus", "s.opus", "libopus", 48000, false, 0, false},
                      tyFormatCase{"Mp3", "s.mp3", "libmp3lame", 44100, false, BASS_CTYPE_STREAM_MP3, false},
                      tyFormatCase{"AacM4a", "s.m4a", "aac", 44100, false, 0, true},
                      tyFormatCase{"VideoMp4", "v.mp4", "aac", 48000, true, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A compressed file cut off mid-frame (an interrupted copy) opens, plays the
// frames it holds and ends: no error at open, no hang, no crash.
TEST_F(AudioFileTest, TruncatedCompressedFilePlaysWhatItHoldsAndEnds) {
  const int64_t frames = 48000;
  ASSERT_TRUE(encodeFile(file("whole.flac"), "flac", indexPcm(frames), kRate));
  {
    std::ifstream in(file("whole.flac"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(file("cut.flac"), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2 + 7));
  }
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  for (DWORD extra : {0u, static_cast<DWORD>(BASS_STREAM_PRESCAN)}) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, file("cut.flac").c_str(), 0, 0,
                                      BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | extra);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    std::vector<float> all(static_cast<size_t>(frames) * 2);
    DWORD got = BASS_ChannelGetData(h, all.data(), static_cast<DWORD>(all.size() * 4));
    EXPECT_GT(got, static_cast<DWORD>(frames / 4 * 8));
    EXPECT_LT(got, static_cast<DWORD>(frames * 8));
    for (DWORD i = 0; i < got / 8; i += 997) ASSERT_EQ(std::lround(all[2 * i] * 32768.0f), i + 1) << i;
    EXPECT_EQ(BASS_ChannelGetData(h, all.data(), 800), static_cast<DWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
    EXPECT_TRUE(BASS_StreamFree(h));
  }
  BASS_Free();
}

namespace {

// A sine tone of `chans` channels, every channel alike.
std::vector<int16_t> tonePcm(double hz, int rate, int chans, double secs) {
  const auto frames = static_cast<int64_t>(secs * rate);
  std::vector<int16_t> pcm(static_cast<size_t>(frames * chans));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < chans; ++c)
      pcm[static_cast<size_t>(i * chans + c)] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
  return pcm;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The frequency of the tone on channel 0 of `count` interleaved frames,
// from its rising zero crossings.
double toneHz(const float* frames, int chans, int64_t count, int rate) {
  int64_t first = -1, last = -1, crossings = 0;
  for (int64_t i = 1; i < count; ++i)
    if (frames[(i - 1) * chans] < 0 && frames[i * chans] >= 0) {
      if (first < 0) first = i;
      last = i;
      ++crossings;
    }
  if (crossings < 2) return 0;
  return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

struct tyTonePart {
  int rate, chans;
  double hz;
};

}  // namespace

// Two MP3 files joined byte-wise, one 44.1 kHz stereo and one 22.05 kHz
// mono, in either order: the stream keeps the first part's format, converts
// the second part into it, and the second tone sounds where the second file
// starts, also after a seek into it.
TEST_F(AudioFileTest, JoinedMp3sOfDifferentRatesAndChannelsPlayInTheFirstFormat) {
  const tyTonePart parts[2] = {{44100, 2, 440.0}, {22050, 1, 1500.0}};
  const double secs = 1.5;
  for (int i = 0; i < 2; ++i) {
    const std::string name = "part" + std::to_string(i) + ".mp3";
    if (!encodeFile(file(name), "libmp3lame", tonePcm(parts[i].hz, parts[i].rate, parts[i].chans, secs),
                    parts[i].rate, false, parts[i].chans))
      GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
  }
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  for (int firstPart : {0, 1}) {
    const tyTonePart& a = parts[firstPart];
    const tyTonePart& b = parts[1 - firstPart];
    const std::string joined = file("joined" + std::to_string(firstPart) + ".mp3");
    {
      std::ofstream out(joined, std::ios::binary);
      out << readBytes(file("part" + std::to_string(firstPart) + ".mp3"))
          << readBytes(file("part" + std::to_string(1 - firstPart) + ".mp3"));
    }
    for (DWORD extra : {0u, static_cast<DWORD>(BASS_STREAM_PRESCAN)}) {
      SCOPED_TRACE("first part " + std::to_string(a.rate) + " Hz, prescan " + std::to_string(extra != 0));
      HSTREAM h = BASS_StreamCreateFile(FALSE, joined.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | extra);
      ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
      BASS_CHANNELINFO info{};
      ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
      EXPECT_EQ(info.freq, static_cast<DWORD>(a.rate));
      EXPECT_EQ(info.chans, static_cast<DWORD>(a.chans));
      const auto bpf = static_cast<int64_t>(info.chans) * 4;
      const auto total = static_cast<int64_t>(2 * secs * a.rate);
      std::vector<float> all(static_cast<size_t>(total * 2) * a.chans);
      DWORD got = BASS_ChannelGetData(h, all.data(), static_cast<DWORD>(all.size() * 4));
      ASSERT_NE(got, static_cast<DWORD>(-1));
      const int64_t frames = got / bpf;
      // Both parts. The join keeps the second file's info frame, encoder
      // delay and padding, and the first file's padding: a few codec frames
      // (26 ms each at either rate).
      const auto codecFrame = static_cast<int64_t>(0.0262 * a.rate);
      EXPECT_GE(frames, total);
      EXPECT_LE(frames, total + 6 * codecFrame);
      EXPECT_EQ(BASS_ChannelGetLength(h, BASS_POS_BYTE), static_cast<QWORD>(got));
      // Half a second inside each part.
      const int64_t win = a.rate / 2;
      const auto at = [&](double t) { return &all[static_cast<size_t>(t * a.rate) * a.chans]; };
      EXPECT_NEAR(toneHz(at(0.5), a.chans, win, a.rate), a.hz, a.hz * 0.01);
      EXPECT_NEAR(toneHz(at(secs + 0.5), a.chans, win, a.rate), b.hz, b.hz * 0.01);
      // The change is near the join: the first tone up to shortly before it,
      // the second from shortly after.
      EXPECT_NEAR(toneHz(at(secs - 0.25), a.chans, a.rate / 5, a.rate), a.hz, a.hz * 0.02);
      EXPECT_NEAR(toneHz(at(secs + 0.15), a.chans, a.rate / 5, a.rate), b.hz, b.hz * 0.02);
      // Every channel of the stream carries the converted second part.
      if (a.chans == 2) {
        const float* p = at(secs + 0.5);
        double diff = 0;
        for (int64_t k = 0; k < win; ++k) diff = std::max<double>(diff, std::fabs(p[2 * k] - p[2 * k + 1]));
        EXPECT_LT(diff, 1e-3);
      }
      // A seek into the second part lands on its tone.
      ASSERT_TRUE(BASS_ChannelSetPosition(h, static_cast<QWORD>((secs + 0.4) * a.rate) * bpf, BASS_POS_BYTE));
      std::vector<float> part(static_cast<size_t>(win) * a.chans);
      ASSERT_EQ(BASS_ChannelGetData(h, part.data(), static_cast<DWORD>(part.size() * 4)),
                static_cast<DWORD>(part.size() * 4));
      EXPECT_NEAR(toneHz(part.data(), a.chans, win, a.rate), b.hz, b.hz * 0.01);
      double err = 0;
      for (int64_t k = 0; k < win * a.chans; ++k)
        err = std::max<double>(err, std::fabs(part[static_cast<size_t>(k)] - at(secs + 0.4)[k]));
      EXPECT_LT(err, 0.05) << "the seek lands where reading from the start reaches";
      EXPECT_TRUE(BASS_StreamFree(h));
    }
  }
  BASS_Free();
}
