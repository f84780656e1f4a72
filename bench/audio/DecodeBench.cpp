// What opening a compressed or long file costs beside decoding it whole:
// the time to open (which gives the exact length) a ten-minute MP3, FLAC and
// 16-bit PCM WAV, with and without the prescan, and a full decode of the
// same file in the same run (open_to_decode, the goal being at most 5%).
// Such files are read ahead in blocks by a thread of their own, not into
// memory before the open returns; the decoder open is the decoder's own share.
#include "platform/audio/Decoder.h"
#include "platform/audio/JixAudio.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes one ten-minute stereo signal to MP3, FLAC and WAV files, then times opening them through
// the stream API, opening them through the decoder alone, and decoding them whole. The files are
// made on first request into a temporary folder and shared by the benchmarks through
// tenMinuteFile, whose index is also each benchmark's first argument. The two stream benchmarks go
// through setUp, which must succeed before a stream is made and must then be matched by BASS_Free.
// Stream lengths come in bytes and are divided by 8, the size of one stereo float frame.
constexpr int kFileRate = 44100;
constexpr int64_t kFileFrames = 600LL * kFileRate;  // ten minutes

// Owns the folder and its contents. If it can't be created, dir stays empty, and both file writers
// test for that before they open anything.
struct tyBenchFolder {
  std::string dir;
  tyBenchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/jixdecode-bench-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) dir = buf.data();
  }
  ~tyBenchFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

tyBenchFolder& folder() {
  static tyBenchFolder f;
  return f;
}

// Two slowly moving tones with a little noise, so that neither codec finds
// the file easy.
float sampleAt(int64_t i, int ch) {
  const double t = static_cast<double>(i) / kFileRate;
  const double f = ch ? 330.0 : 440.0;
  // Depends only on i and ch, so every run encodes the same signal. The low 16 bits are scaled to
  // between -0.5 and just under 0.5: frame 0 of channel 0 gives 12345 / 65536 - 0.5, about -0.31.
  const double noise = static_cast<double>((i * 1103515245 + 12345 + ch) & 0xFFFF) / 65536.0 - 0.5;
  // The peak is at most 0.3 + 0.01, so the conversions to 16 bits by 32767 can't overflow.
  return static_cast<float>(0.3 * std::sin(2 * M_PI * f * t * (1 + 0.1 * std::sin(t / 7))) + 0.02 * noise);
}

// Encodes the ten-minute stereo file with the named encoder (the container
// follows the extension). Empty when the encoder is missing.
std::string encodeTenMinutes(const char* encoder, const char* name) {
  const std::string path = folder().dir + "/" + name;
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec || folder().dir.empty()) return "";
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, nullptr, path.c_str()) < 0) return "";
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_rate = kFileRate;
  av_channel_layout_default(&c->ch_layout, 2);
  c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  c->bit_rate = 192000;
  c->time_base = AVRational{1, kFileRate};
  // The order matters: opening the encoder settles its frame size and extra data, which the
  // stream's parameters must carry before the header is written. The first failure stops the
  // chain.
  bool ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0 &&
            avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  st->time_base = c->time_base;
  ok = ok && avformat_write_header(fmt, nullptr) >= 0;
  AVFrame* fr = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  const int chunk = c->frame_size > 0 ? c->frame_size : 4096;
  // Takes out every packet the encoder has ready. Writing the header may have changed the stream's
  // time base, hence the rescaling. The interleaved write takes over the packet's reference,
  // leaving pkt blank for reuse.
  auto drain = [&] {
    while (avcodec_receive_packet(c, pkt) == 0) {
      av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_interleaved_write_frame(fmt, pkt);
    }
  };
  for (int64_t at = 0; ok && at < kFileFrames; at += chunk) {
    // Only the last chunk may be short: with 1152-frame chunks, 22968 full ones leave 864 frames.
    const int n = static_cast<int>(std::min<int64_t>(chunk, kFileFrames - at));
    // av_frame_unref below clears these fields each round, and av_frame_get_buffer needs them to
    // size the buffers.
    fr->nb_samples = n;
    fr->format = c->sample_fmt;
    av_channel_layout_copy(&fr->ch_layout, &c->ch_layout);
    fr->sample_rate = kFileRate;
    ok = av_frame_get_buffer(fr, 0) >= 0;
    for (int i = 0; ok && i < n; ++i)
      for (int ch = 0; ch < 2; ++ch) {
        const float v = sampleAt(at + i, ch);
        switch (fr->format) {
          case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(fr->data[0])[2 * i + ch] = static_cast<int16_t>(v * 32767); break;
          case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(fr->data[ch])[i] = static_cast<int16_t>(v * 32767); break;
          // Puts the 16-bit value in the upper half of the 32-bit sample.
          case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*>(fr->data[ch])[i] = static_cast<int32_t>(v * 32767) * 65536; break;
          case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(fr->data[ch])[i] = v; break;
          default: ok = false; break;
        }
      }
    // The time base is one sample frame, so the frame index is the timestamp.
    fr->pts = at;
    ok = ok && avcodec_send_frame(c, fr) >= 0;
    av_frame_unref(fr);
    drain();
  }
  // A null frame tells the encoder the input has ended; the drain after it collects the packets
  // still held back.
  avcodec_send_frame(c, nullptr);
  drain();
  if (ok) av_write_trailer(fmt);
  av_frame_free(&fr);
  av_packet_free(&pkt);
  avcodec_free_context(&c);
  avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return ok ? path : "";
}

// The same ten minutes as a 16-bit PCM WAV (106 MB).
std::string writeTenMinuteWav() {
  const std::string path = folder().dir + "/ten-minutes.wav";
  std::FILE* f = folder().dir.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  if (!f) return "";
  const uint32_t bytes = static_cast<uint32_t>(kFileFrames * 4);
  // Writes the low n bytes of v, lowest first, as WAV requires: 44100 (0xAC44) in four bytes
  // becomes 44 AC 00 00.
  auto put = [f](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
  };
  std::fwrite("RIFF", 1, 4, f);
  // The size of all that follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  put(36 + bytes, 4);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(kFileRate, 4);
  put(kFileRate * 4, 4);
  put(4, 2);
  put(16, 2);
  std::fwrite("data", 1, 4, f);
  put(bytes, 4);
  std::vector<int16_t> block(2 * 4096);
  for (int64_t at = 0; at < kFileFrames; at += 4096) {
    const int64_t n = std::min<int64_t>(4096, kFileFrames - at);
    for (int64_t i = 0; i < n; ++i)
      for (int ch = 0; ch < 2; ++ch) block[static_cast<size_t>(2 * i + ch)] = static_cast<int16_t>(sampleAt(at + i, ch) * 32767);
    std::fwrite(block.data(), 4, static_cast<size_t>(n), f);
  }
  std::fclose(f);
  return path;
}

// The first call makes all three files, whichever is asked for, so callers fetch the path before
// their timed loop. An empty path is kept too: a failed encode is not tried again.
const std::string& tenMinuteFile(int which) {
  static const std::string mp3 = encodeTenMinutes("libmp3lame", "ten-minutes.mp3");
  static const std::string flac = encodeTenMinutes("flac", "ten-minutes.flac");
  static const std::string wav = writeTenMinuteWav();
  return which == 0 ? mp3 : which == 1 ? flac : wav;
}

const char* kNames[] = {"mp3", "flac", "wav16"};

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A full decode of the file through a stream, in seconds.
double decodeWholeSeconds(const std::string& path, int64_t* frames) {
  std::vector<float> buf(65536);
  HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  // The clock starts after the open, so the result covers decoding alone.
  const double t0 = secondsNow();
  *frames = 0;
  for (;;) {
    DWORD got = BASS_ChannelGetData(h, buf.data(), static_cast<DWORD>(buf.size() * 4));
    if (got == static_cast<DWORD>(-1) || got == 0) break;
    *frames += got / 8;
  }
  const double t = secondsNow() - t0;
  BASS_StreamFree(h);
  return t;
}

// On false the benchmark is already marked as skipped and there is no device for the caller to
// free.
bool setUp(benchmark::State& state, std::string* path) {
  *path = tenMinuteFile(static_cast<int>(state.range(0)));
  if (path->empty()) {
    state.SkipWithError("no encoder for the file");
    return false;
  }
  if (!BASS_Init(0, 48000, 0, nullptr, nullptr)) {
    state.SkipWithError("no decode-only device");
    return false;
  }
  state.SetLabel(kNames[state.range(0)]);
  return true;
}

// Opening: the stream and its exact length, ready to play.
void BM_OpenTenMinuteFile(benchmark::State& state) {
  std::string path;
  if (!setUp(state, &path)) return;
  const DWORD flags = BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | (state.range(1) ? BASS_STREAM_PRESCAN : 0);
  QWORD length = 0;
  double opening = 0;
  for (auto _ : state) {
    const double t0 = secondsNow();
    HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, flags);
    // Sums the create call alone; the benchmark's own time also includes the length query and the
    // free.
    opening += secondsNow() - t0;
    if (!h) {
      state.SkipWithError("open failed");
      break;
    }
    length = BASS_ChannelGetLength(h, BASS_POS_BYTE);
    BASS_StreamFree(h);
  }
  int64_t decoded = 0;
  const double decode = decodeWholeSeconds(path, &decoded);
  // The maximum avoids dividing by zero when no iteration completed.
  const double open = opening / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["frames"] = static_cast<double>(length / 8);
  state.counters["open_ms"] = 1000 * open;
  state.counters["decode_ms"] = 1000 * decode;
  // Opening in 20 ms against a decode of 1000 ms gives 0.02, within the 5% goal.
  state.counters["open_to_decode"] = decode > 0 ? open / decode : 0;
  BASS_Free();
}
BENCHMARK(BM_OpenTenMinuteFile)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"file", "prescan"})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The decoder alone, reading the file through FFmpeg.
void BM_DecoderOpenTenMinuteFile(benchmark::State& state) {
  // Needs no setUp, since decOpenFile is called without a BASS device.
  const std::string& path = tenMinuteFile(static_cast<int>(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("no encoder for the file");
    return;
  }
  state.SetLabel(kNames[state.range(0)]);
  int64_t length = 0;
  for (auto _ : state) {
    tyDecoder* d = nullptr;
    if (decOpenFile(path, state.range(1) != 0, &d) != 0) {
      state.SkipWithError("open failed");
      break;
    }
    length = decFacts(d).lengthFrames;
    decClose(d);
  }
  state.counters["frames"] = static_cast<double>(length);
}
BENCHMARK(BM_DecoderOpenTenMinuteFile)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"file", "prescan"})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Decoding the whole file once it is open: what the open is measured against.
void BM_DecodeTenMinuteFile(benchmark::State& state) {
  std::string path;
  if (!setUp(state, &path)) return;
  std::vector<float> buf(65536);
  int64_t frames = 0;
  for (auto _ : state) {
    // Each pass needs a fresh stream, as the last one was read to its end; the pause keeps its
    // opening out of the time.
    state.PauseTiming();
    HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    state.ResumeTiming();
    // Reset each pass, so the counter reports one file's frames and not the sum.
    frames = 0;
    for (;;) {
      DWORD got = BASS_ChannelGetData(h, buf.data(), static_cast<DWORD>(buf.size() * 4));
      if (got == static_cast<DWORD>(-1) || got == 0) break;
      frames += got / 8;
    }
    BASS_StreamFree(h);
  }
  state.counters["frames"] = static_cast<double>(frames);
  BASS_Free();
}
BENCHMARK(BM_DecodeTenMinuteFile)->Arg(0)->Arg(1)->Arg(2)->ArgName("file")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
