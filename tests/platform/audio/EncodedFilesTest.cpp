// Compressed files made with FFmpeg's own encoders: exact lengths after a
// prescan and sample-exact seeks inside compressed frames.
#include "AudioTestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>

using namespace audiotest;

namespace {

// Encodes 16-bit stereo samples with the named encoder into path (the
// container follows the extension). False when the encoder is not built in.
bool encodeFile(const std::string& path, const char* encoder, const std::vector<int16_t>& pcm, int rate) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) return false;
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, nullptr, path.c_str()) < 0) return false;
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_rate = rate;
  av_channel_layout_default(&c->ch_layout, 2);
  c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  c->bit_rate = 192000;
  c->time_base = AVRational{1, rate};
  bool ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0 &&
            avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(fmt, nullptr) >= 0;
  st->time_base = AVRational{1, rate};
  AVFrame* fr = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  const int64_t frames = static_cast<int64_t>(pcm.size() / 2);
  const int chunk = c->frame_size > 0 ? c->frame_size : 1024;
  auto drain = [&] {
    while (avcodec_receive_packet(c, pkt) == 0) {
      av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_interleaved_write_frame(fmt, pkt);
    }
  };
  for (int64_t at = 0; ok && at < frames; at += chunk) {
    int n = static_cast<int>(std::min<int64_t>(chunk, frames - at));
    fr->nb_samples = n;
    fr->format = c->sample_fmt;
    av_channel_layout_copy(&fr->ch_layout, &c->ch_layout);
    fr->sample_rate = rate;
    ok = av_frame_get_buffer(fr, 0) >= 0 && av_frame_make_writable(fr) >= 0;
    for (int i = 0; ok && i < n; ++i)
      for (int ch = 0; ch < 2; ++ch) {
        int16_t v = pcm[static_cast<size_t>((at + i) * 2 + ch)];
        switch (c->sample_fmt) {
          case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(fr->data[0])[i * 2 + ch] = v; break;
          case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(fr->data[ch])[i] = v; break;
          case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*>(fr->data[ch])[i] = v * 65536; break;
          case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(fr->data[ch])[i] = v / 32768.0f; break;
          default: ok = false;
        }
      }
    fr->pts = at;
    ok = ok && avcodec_send_frame(c, fr) >= 0;
    av_frame_unref(fr);
    drain();
  }
  avcodec_send_frame(c, nullptr);
  drain();
  if (ok) av_write_trailer(fmt);
  av_frame_free(&fr);
  av_packet_free(&pkt);
  avcodec_free_context(&c);
  avio_closep(&fmt->pb);
  avformat_free_context(fmt);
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
