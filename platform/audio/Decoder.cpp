#include "Decoder.h"

#include "JixAudio.h"
#include "MpegFrames.h"
#include "ReadAhead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

struct tyDecoder {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* codec = nullptr;
  // Converts decoded frames to the stream's format. Files may change channel
  // count, rate or sample format partway (two MP3s joined byte-wise), so it
  // is set up again for every frame whose format differs from the last.
  SwrContext* swr = nullptr;
  AVChannelLayout outLayout{};
  AVChannelLayout swrInLayout{};
  int swrInRate = 0;
  int swrInFmt = -1;
  bool swrBuffered = false;    // the resampler may hold samples to flush
  AVIOContext* avio = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;
  int streamIndex = -1;
  AVRational tb{1, 1};
  int64_t startPts = 0;
  tyDecodedFacts facts;
  // Decoded frames not yet handed out, and the frame index of the next one.
  std::vector<float> pend;
  size_t pendOff = 0;          // in frames
  int64_t pos = 0;
  int64_t endAt = -1;          // the file's last frame + 1 when padding follows it
  bool eof = false;            // demuxer drained and decoder flushed
  bool drained = false;        // flush packet sent
  // A damaged packet inside the file is heard as silence of its length, so
  // that reading on and seeking by time agree: frames lost since the last
  // decoded frame, and the gap ahead of the frame just decoded.
  int64_t lostFrames = 0;
  int64_t gapFrames = 0;
  int64_t firstStart = 0;      // the time of the frame the last seek landed on
  // A file read ahead on its own thread.
  tyReadAhead* ahead = nullptr;
  // Memory image.
  const uint8_t* mem = nullptr;
  int64_t memSize = 0, memPos = 0;
  // A WAV of plain PCM (16, 24 or 32-bit) or float samples is read as
  // samples, past the demuxer and the decoder: straight from a memory image
  // (its samples at rawData), or from the file's bytes at rawOffset on.
  bool raw = false;
  const uint8_t* rawData = nullptr;
  int64_t rawOffset = 0;
  int64_t rawFrames = 0;
  bool rawFloat = false;
  int rawBytes = 2;
  std::vector<uint8_t> rawBuf;  // the bytes of a read from the file
};

namespace {

int memRead(void* opaque, uint8_t* buf, int size) {
  auto* d = static_cast<tyDecoder*>(opaque);
  int64_t left = d->memSize - d->memPos;
  if (left <= 0) return AVERROR_EOF;
  int n = static_cast<int>(std::min<int64_t>(left, size));
  std::memcpy(buf, d->mem + d->memPos, n);
  d->memPos += n;
  return n;
}

int64_t memSeek(void* opaque, int64_t offset, int whence) {
  auto* d = static_cast<tyDecoder*>(opaque);
  if (whence == AVSEEK_SIZE) return d->memSize;
  whence &= ~AVSEEK_FORCE;
  int64_t p = whence == SEEK_SET ? offset : whence == SEEK_CUR ? d->memPos + offset : d->memSize + offset;
  if (p < 0 || p > d->memSize) return -1;
  d->memPos = p;
  return p;
}

int aheadRead(void* opaque, uint8_t* buf, int size) {
  int n = static_cast<tyDecoder*>(opaque)->ahead->read(buf, size);
  return n == 0 ? AVERROR_EOF : n < 0 ? AVERROR(EIO) : n;
}

int64_t aheadSeek(void* opaque, int64_t offset, int whence) {
  tyReadAhead* a = static_cast<tyDecoder*>(opaque)->ahead;
  if (whence == AVSEEK_SIZE) return a->size();
  whence &= ~AVSEEK_FORCE;
  if (whence != SEEK_SET) return -1;  // FFmpeg asks with SEEK_SET once it knows the size
  return a->seek(offset);
}

uint32_t ctypeFor(const AVFormatContext* fmt, const AVCodecParameters* par) {
  std::string f = fmt->iformat->name;
  switch (par->codec_id) {
    case AV_CODEC_ID_VORBIS: return BASS_CTYPE_STREAM_OGG;
    case AV_CODEC_ID_MP1: return BASS_CTYPE_STREAM_MP1;
    case AV_CODEC_ID_MP2: return BASS_CTYPE_STREAM_MP2;
    case AV_CODEC_ID_MP3: return BASS_CTYPE_STREAM_MP3;
    case AV_CODEC_ID_WMAV1: case AV_CODEC_ID_WMAV2: case AV_CODEC_ID_WMAPRO:
      return BASS_CTYPE_STREAM_WMA;
    case AV_CODEC_ID_FLAC: return BASS_CTYPE_STREAM_FLAC;
    case AV_CODEC_ID_OPUS: return BASS_CTYPE_STREAM_OPUS;
    default: break;
  }
  if (f.find("aiff") != std::string::npos) return BASS_CTYPE_STREAM_AIFF;
  if (f == "wav" || f == "w64") {
    // The WAV bit with the file's codec tag in the low 16 bits (1 = PCM).
    return BASS_CTYPE_STREAM_WAV | 0x10000 | (par->codec_tag & 0xFFFF);
  }
  return BASS_CTYPE_STREAM;
}

std::string tag(AVDictionary* m, const char* key) {
  AVDictionaryEntry* e = av_dict_get(m, key, nullptr, 0);
  return e ? e->value : "";
}

void readTags(tyDecoder* d) {
  AVDictionary* m = d->fmt->metadata;
  AVDictionary* sm = d->fmt->streams[d->streamIndex]->metadata;
  auto get = [&](const char* k) {
    std::string v = tag(m, k);
    return v.empty() ? tag(sm, k) : v;
  };
  d->facts.title = get("title");
  d->facts.artist = get("artist");
  d->facts.album = get("album");
  d->facts.genre = get("genre");
  d->facts.year = get("date");
  d->facts.comment = get("comment");
  d->facts.track = get("track");
}

// No codec frame or lost packet lasts longer; a damaged file that claims
// more is not allowed to fill the memory.
constexpr int64_t kMaxFrameSpan = 1 << 20;

// The frames a decoded frame gives at the stream's rate.
int64_t streamFrames(const tyDecoder* d, const AVFrame* fr) {
  if (fr->sample_rate <= 0 || fr->sample_rate == d->facts.rate) return fr->nb_samples;
  return av_rescale_rnd(fr->nb_samples, d->facts.rate, fr->sample_rate, AV_ROUND_NEAR_INF);
}

size_t pendFrames(const tyDecoder* d) { return d->pend.size() / static_cast<size_t>(d->facts.chans); }

// Appends up to `room` converted frames of the given input (null: flush).
void convertInto(tyDecoder* d, const uint8_t** in, int inCount, int room) {
  const int ch = d->facts.chans;
  size_t old = d->pend.size();
  d->pend.resize(old + static_cast<size_t>(room) * ch);
  uint8_t* outp[1] = {reinterpret_cast<uint8_t*>(d->pend.data() + old)};
  int got = swr_convert(d->swr, outp, room, in, inCount);
  if (got < 0) got = 0;
  d->pend.resize(old + static_cast<size_t>(got) * ch);
}

// Hands out what a resampler still holds, before it is set up again or at
// the end of the file.
void flushConverter(tyDecoder* d) {
  if (!d->swr || !d->swrBuffered) return;
  d->swrBuffered = false;
  int room = swr_get_out_samples(d->swr, 0);
  if (room > 0) convertInto(d, nullptr, 0, room);
}

// The layout a frame's samples are read as: a layout without channel names
// is taken as the stream's when the count matches, else as the usual one.
void inputLayout(const tyDecoder* d, const AVFrame* fr, AVChannelLayout* out) {
  if (fr->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC && av_channel_layout_check(&fr->ch_layout)) {
    av_channel_layout_copy(out, &fr->ch_layout);
  } else if (fr->ch_layout.nb_channels == d->outLayout.nb_channels) {
    av_channel_layout_copy(out, &d->outLayout);
  } else {
    av_channel_layout_default(out, fr->ch_layout.nb_channels);
  }
}

// Makes the converter take frames of fr's format; false when it cannot.
bool setUpConverter(tyDecoder* d, const AVFrame* fr) {
  if (fr->ch_layout.nb_channels <= 0 || fr->sample_rate <= 0) return false;
  AVChannelLayout in{};
  inputLayout(d, fr, &in);
  const bool same = d->swr && d->swrInRate == fr->sample_rate && d->swrInFmt == fr->format &&
                    av_channel_layout_compare(&d->swrInLayout, &in) == 0;
  if (same) {
    av_channel_layout_uninit(&in);
    return true;
  }
  flushConverter(d);
  swr_free(&d->swr);
  av_channel_layout_uninit(&d->swrInLayout);
  d->swrInRate = 0;
  const bool ok = swr_alloc_set_opts2(&d->swr, &d->outLayout, AV_SAMPLE_FMT_FLT, d->facts.rate, &in,
                                      static_cast<AVSampleFormat>(fr->format), fr->sample_rate, 0, nullptr) >= 0 &&
                  swr_init(d->swr) >= 0;
  if (!ok) {
    swr_free(&d->swr);
    av_channel_layout_uninit(&in);
    return false;
  }
  d->swrInLayout = in;
  d->swrInRate = fr->sample_rate;
  d->swrInFmt = fr->format;
  return true;
}

// Drops the converter's state (after a seek): the next frame sets it up.
void resetConverter(tyDecoder* d) {
  swr_free(&d->swr);
  av_channel_layout_uninit(&d->swrInLayout);
  d->swrInRate = 0;
  d->swrInFmt = -1;
  d->swrBuffered = false;
}

// Converts one decoded frame, from its own format, into float interleaved
// frames of the stream's format appended to pend. A frame that cannot be
// converted becomes silence of its length, so that the file plays on and
// its length and times hold.
void appendFrame(tyDecoder* d, AVFrame* fr) {
  if (fr->nb_samples <= 0 || streamFrames(d, fr) > kMaxFrameSpan) return;
  if (!setUpConverter(d, fr)) {
    d->pend.resize(d->pend.size() + static_cast<size_t>(streamFrames(d, fr)) * d->facts.chans, 0.0f);
    return;
  }
  const int room = swr_get_out_samples(d->swr, fr->nb_samples);
  if (room <= 0) return;
  convertInto(d, const_cast<const uint8_t**>(fr->extended_data), fr->nb_samples, room);
  if (d->swrInRate != d->facts.rate) d->swrBuffered = true;
}

// Appends the silence of a lost packet, after what the converter still holds.
void appendGap(tyDecoder* d) {
  if (d->gapFrames <= 0) return;
  d->gapFrames = std::min(d->gapFrames, kMaxFrameSpan);
  flushConverter(d);
  d->pend.resize(d->pend.size() + static_cast<size_t>(d->gapFrames) * d->facts.chans, 0.0f);
  d->gapFrames = 0;
}

// Frame index of a decoded frame's first sample, false when it has no time.
// The index is negative for frames of encoder delay that lie before the
// file's first sample (as Opus marks its pre-skip).
bool frameStart(tyDecoder* d, AVFrame* fr, int64_t* start) {
  int64_t ts = fr->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) ts = fr->pts;
  if (ts == AV_NOPTS_VALUE) return false;
  *start = av_rescale_q(ts - d->startPts, d->tb, AVRational{1, d->facts.rate});
  return true;
}

// Some containers (MP4) give the sound's true duration while the
// codec's last frame runs on with padding the decoder cannot tell apart.
// The declared duration ends the stream when it falls inside that last
// stretch; further off, or guessed from the bit rate, it is not trusted
// over what was decoded.
constexpr int64_t kMaxEndPadding = 4096;

int64_t declaredFrames(const tyDecoder* d, const AVStream* st) {
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    return av_rescale_q(st->duration, d->tb, AVRational{1, d->facts.rate});
  if (d->fmt->duration != AV_NOPTS_VALUE && d->fmt->duration > 0)
    return av_rescale(d->fmt->duration, d->facts.rate, AV_TIME_BASE);
  return -1;
}

// FFmpeg's MPEG audio decoder labels the first frame after a change of rate
// with the rate before it (the context is told the new rate only after the
// frame's buffer is made), and the frame after a seek with the rate last
// decoded; its context then holds the rate of the frame just decoded.
void fixFrameRate(const tyDecoder* d, AVFrame* fr) {
  switch (d->codec->codec_id) {
    case AV_CODEC_ID_MP1: case AV_CODEC_ID_MP2: case AV_CODEC_ID_MP3:
      if (d->codec->sample_rate > 0) fr->sample_rate = d->codec->sample_rate;
      break;
    default: break;
  }
}

// Decodes the next frame into d->frame. False at the end of the file.
bool decodeNext(tyDecoder* d) {
  for (;;) {
    int r = avcodec_receive_frame(d->codec, d->frame);
    if (r == 0) {
      fixFrameRate(d, d->frame);
      d->gapFrames = d->lostFrames;
      d->lostFrames = 0;
      return true;
    }
    if (r == AVERROR_EOF) { d->eof = true; return false; }
    if (r != AVERROR(EAGAIN)) { d->eof = true; return false; }
    if (d->drained) { d->eof = true; return false; }
    r = av_read_frame(d->fmt, d->pkt);
    if (r < 0) {
      avcodec_send_packet(d->codec, nullptr);
      d->drained = true;
      continue;
    }
    if (d->pkt->stream_index == d->streamIndex) {
      // A damaged packet is skipped rather than ending the stream.
      r = avcodec_send_packet(d->codec, d->pkt);
      if (r < 0 && r != AVERROR(EAGAIN) && d->pkt->duration > 0)
        d->lostFrames += av_rescale_q(d->pkt->duration, d->tb, AVRational{1, d->facts.rate});
    }
    av_packet_unref(d->pkt);
  }
}

// Counts every frame from the current position to the end.
int64_t lengthByDecoding(tyDecoder* d) {
  int64_t n = 0;
  while (decodeNext(d)) {
    // As appendGap and appendFrame give them.
    const int64_t frames = streamFrames(d, d->frame);
    n += std::min(d->gapFrames, kMaxFrameSpan) + (frames > kMaxFrameSpan ? 0 : frames);
    av_frame_unref(d->frame);
  }
  return n;
}

// The end of the sound, found by decoding only from about a second before
// `near` to the end of the file: the end of the last frame, placed by its
// time. The decoder has already dropped the padding the file marks
// (LAME/Xing, skip samples, Ogg end trimming), as it dropped the encoder
// delay at the start, and reading places frames by the same times, damaged
// packets included. Gives the length from where reading starts, or -1 when
// frames carry no times or none lies there.
int64_t lengthFromTail(tyDecoder* d, int64_t near) {
  if (!decSeek(d, std::max<int64_t>(0, near - d->facts.rate))) return -1;
  bool any = pendFrames(d) > d->pendOff;
  int64_t end = d->pos + static_cast<int64_t>(pendFrames(d) - d->pendOff);
  while (decodeNext(d)) {
    any = true;
    int64_t start = 0;
    if (!frameStart(d, d->frame, &start)) {
      av_frame_unref(d->frame);
      return -1;
    }
    end = std::max(end, start + streamFrames(d, d->frame));
    av_frame_unref(d->frame);
  }
  if (!any) return -1;
  // Reading starts at the first frame's time: a file whose sound starts
  // late is that much shorter.
  if (!decSeek(d, 0)) return -1;
  return end - std::max<int64_t>(0, d->firstStart);
}

// The same after reading every packet without decoding it, for a file that
// declares no exact length; the reading also gives the demuxer the seek
// index that exact seeks need where it otherwise seeks by its table of
// contents or the bit rate (MP3).
int64_t lengthFromPackets(tyDecoder* d) {
  int64_t lastTs = AV_NOPTS_VALUE;
  // An MP3's frames are counted by their headers where they are plain.
  const bool indexed = indexMpegFrames(d->fmt, d->streamIndex, d->pkt, &lastTs);
  while (!indexed && av_read_frame(d->fmt, d->pkt) >= 0) {
    if (d->pkt->stream_index == d->streamIndex) {
      const int64_t ts = d->pkt->pts != AV_NOPTS_VALUE ? d->pkt->pts : d->pkt->dts;
      if (ts != AV_NOPTS_VALUE && (lastTs == AV_NOPTS_VALUE || ts > lastTs)) lastTs = ts;
    }
    av_packet_unref(d->pkt);
  }
  if (lastTs == AV_NOPTS_VALUE) return -1;
  return lengthFromTail(d, av_rescale_q(lastTs - d->startPts, d->tb, AVRational{1, d->facts.rate}));
}

// A WAV whose one stream is plain PCM states everything in its header; the
// stream search would only look through the first megabytes of its samples
// for another codec hidden in them.
bool statesItsStream(const AVFormatContext* fmt) {
  if (std::strcmp(fmt->iformat->name, "wav") != 0 || fmt->nb_streams != 1) return false;
  const AVCodecParameters* par = fmt->streams[0]->codecpar;
  return par->codec_type == AVMEDIA_TYPE_AUDIO && av_get_exact_bits_per_sample(par->codec_id) > 0 &&
         par->codec_id < AV_CODEC_ID_ADPCM_IMA_QT && par->sample_rate > 0 && par->ch_layout.nb_channels > 0 &&
         par->block_align > 0;
}

// The frames a PCM file holds, from its bytes: from its first sample's byte
// to the file's end, or as many as its header declares when fewer (chunks
// may follow the samples; a truncated file holds fewer than it declares).
// -1 when the container does not say where the samples begin.
int64_t pcmLengthFromBytes(tyDecoder* d, int64_t declared) {
  const AVCodecParameters* par = d->fmt->streams[d->streamIndex]->codecpar;
  const int64_t size = d->fmt->pb ? avio_size(d->fmt->pb) : -1;
  if (par->block_align <= 0 || size <= 0) return -1;
  int64_t first = statesItsStream(d->fmt) ? avio_tell(d->fmt->pb) : -1;
  while (first < 0 && av_read_frame(d->fmt, d->pkt) >= 0) {
    if (d->pkt->stream_index == d->streamIndex) first = d->pkt->pos;
    av_packet_unref(d->pkt);
  }
  if (first < 0) return -1;
  const int64_t frames = std::max<int64_t>(0, size - first) / par->block_align;
  return declared > 0 ? std::min(declared, frames) : frames;
}

// MPEG audio's demuxer places frames only roughly after a seek until it has
// read the packets up to there.
bool seeksNeedTheIndex(const AVCodecParameters* par) {
  return par->codec_id == AV_CODEC_ID_MP1 || par->codec_id == AV_CODEC_ID_MP2 || par->codec_id == AV_CODEC_ID_MP3;
}

void useRawSamples(tyDecoder* d);
void useRawFile(tyDecoder* d);

int finishOpen(tyDecoder* d, bool prescan) {
  if (!statesItsStream(d->fmt) && avformat_find_stream_info(d->fmt, nullptr) < 0) return BASS_ERROR_FILEFORM;
  const AVCodec* dec = nullptr;
  d->streamIndex = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
  if (d->streamIndex == AVERROR_DECODER_NOT_FOUND) return BASS_ERROR_CODEC;
  if (d->streamIndex < 0) return BASS_ERROR_FILEFORM;
  AVStream* st = d->fmt->streams[d->streamIndex];
  for (unsigned i = 0; i < d->fmt->nb_streams; ++i)
    if (static_cast<int>(i) != d->streamIndex) d->fmt->streams[i]->discard = AVDISCARD_ALL;
  if (!dec) return BASS_ERROR_CODEC;
  d->codec = avcodec_alloc_context3(dec);
  if (!d->codec) return BASS_ERROR_MEM;
  if (avcodec_parameters_to_context(d->codec, st->codecpar) < 0) return BASS_ERROR_CODEC;
  d->codec->pkt_timebase = st->time_base;
  if (avcodec_open2(d->codec, dec, nullptr) < 0) return BASS_ERROR_CODEC;
  if (d->codec->sample_rate <= 0 || d->codec->ch_layout.nb_channels <= 0) return BASS_ERROR_FILEFORM;
  d->tb = st->time_base;
  d->startPts = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
  d->facts.rate = d->codec->sample_rate;
  d->facts.chans = d->codec->ch_layout.nb_channels;
  d->facts.ctype = ctypeFor(d->fmt, st->codecpar);
  d->facts.origres = st->codecpar->bits_per_raw_sample ? st->codecpar->bits_per_raw_sample
                                                       : st->codecpar->bits_per_coded_sample;
  // The stream's layout: the codec's at open, or the usual one for its
  // channel count when the codec names no channels.
  if (d->codec->ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
    av_channel_layout_copy(&d->outLayout, &d->codec->ch_layout);
  else
    av_channel_layout_default(&d->outLayout, d->facts.chans);
  d->pkt = av_packet_alloc();
  d->frame = av_frame_alloc();
  readTags(d);
  // Plain PCM has an exact length in its header; other codecs are counted.
  bool pcm = av_get_exact_bits_per_sample(st->codecpar->codec_id) > 0 &&
             st->codecpar->codec_id < AV_CODEC_ID_ADPCM_IMA_QT;
  const int64_t declared = declaredFrames(d, st);
  d->facts.lengthFrames = declared;
  // A WAV of plain samples is read as samples, its length from its bytes.
  if (d->mem)
    useRawSamples(d);
  else
    useRawFile(d);
  d->facts.lengthExact = d->raw;
  if (!d->raw && (prescan || !pcm || d->facts.lengthFrames < 0)) {
    // A compressed file is measured by the times of its last frames, found
    // near the length it declares or, without one, after reading its
    // packets; PCM by the bytes its samples take, up to the file's end; a
    // file whose frames carry no times is counted frame by frame. These are
    // lengths that trimming and damaged headers cannot get wrong.
    const bool exactDuration = d->fmt->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
    int64_t n = pcm ? pcmLengthFromBytes(d, declared) : -1;
    const bool nearDeclared = !pcm && exactDuration && declared > 0 && !seeksNeedTheIndex(st->codecpar);
    if (nearDeclared) n = lengthFromTail(d, declared);
    if (!pcm && n < 0) {
      if (nearDeclared && !decSeek(d, 0)) return BASS_ERROR_FILEFORM;  // the packets from the first on
      n = lengthFromPackets(d);
    }
    if (n < 0) {
      // Counted from the start, where the seek leaves the first frames waiting.
      if (!decSeek(d, 0)) return BASS_ERROR_FILEFORM;
      n = static_cast<int64_t>(pendFrames(d) - d->pendOff);
      n += lengthByDecoding(d);
    }
    // Trimmed frames at the start are already removed by the decoder.
    if (exactDuration && declared > 0 && n > declared && n - declared <= kMaxEndPadding) {
      n = declared;
      d->endAt = declared;
    }
    d->facts.lengthFrames = n;
    d->facts.lengthExact = true;
    if (!decSeek(d, 0)) return BASS_ERROR_FILEFORM;
  }
  return BASS_OK;
}

// A file whose first bytes say plainly what it is needs no probing by every
// demuxer in turn (which scans a long stretch of a WAV for other formats).
const AVInputFormat* knownFormat(const uint8_t* head, size_t n) {
  // Found once: the look-up walks the demuxers' names, at every open.
  static const AVInputFormat* const wav = av_find_input_format("wav");
  if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return wav;
  return nullptr;
}

const AVInputFormat* knownFormatOf(const std::string& path) {
  uint8_t head[12];
  const int fd = decOpenRegularFile(path);
  if (fd < 0) return nullptr;
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return knownFormat(head, n > 0 ? static_cast<size_t>(n) : 0);
}

int openCommon(tyDecoder* d, const char* url, bool prescan, const AVInputFormat* format) {
  // A stream whose codec the demuxer asks to be probed from its packets
  // (16-bit PCM WAV, in case it carries a compressed bit stream) is probed on
  // its first packet: by default the probe runs again at every doubling of
  // the data read, through the whole of a short file, for every format.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "max_probe_packets", "1", 0);
  int r = avformat_open_input(&d->fmt, url, format, &options);
  av_dict_free(&options);
  if (r < 0) {
    if (r == AVERROR(ENOENT) || r == AVERROR(EACCES) || r == AVERROR(EISDIR)) return BASS_ERROR_FILEOPEN;
    return BASS_ERROR_FILEFORM;
  }
  return finishOpen(d, prescan);
}

}  // namespace

namespace {
// Failures come back as error codes; FFmpeg's own log would only be noise.
void quietLog() {
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}
}  // namespace

int decOpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int decOpenFile(const std::string& path, bool prescan, tyDecoder** out) {
  quietLog();
  *out = nullptr;
  const int fd = decOpenRegularFile(path);
  if (fd < 0) return BASS_ERROR_FILEOPEN;
  struct stat st {};
  const int64_t size = fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  ::close(fd);
  if (size <= 0) return BASS_ERROR_FILEFORM;
  auto* d = new tyDecoder;
  // "file:" keeps a name that looks like a protocol from being taken as one.
  int r = openCommon(d, ("file:" + path).c_str(), prescan, knownFormatOf(path));
  if (r != BASS_OK) { decClose(d); return r; }
  *out = d;
  return BASS_OK;
}

namespace {

// Opens d through our own read and seek procedures; d is freed on failure.
int openWithIo(tyDecoder* d, int (*readFn)(void*, uint8_t*, int), int64_t (*seekFn)(void*, int64_t, int),
               bool prescan, const AVInputFormat* format, tyDecoder** out) {
  const int bufSize = 32768;
  auto* buf = static_cast<uint8_t*>(av_malloc(bufSize));
  d->avio = avio_alloc_context(buf, bufSize, 0, d, readFn, nullptr, seekFn);
  d->fmt = avformat_alloc_context();
  d->fmt->pb = d->avio;
  int r = openCommon(d, nullptr, prescan, format);
  if (r != BASS_OK) {
    decClose(d);
    return r;
  }
  *out = d;
  return BASS_OK;
}

}  // namespace

int decOpenFileReadAhead(const std::string& path, bool prescan, size_t windowBytes, tyDecoder** out) {
  quietLog();
  *out = nullptr;
  auto* d = new tyDecoder;
  d->ahead = new tyReadAhead;
  if (!d->ahead->open(path, windowBytes)) {
    decClose(d);
    return BASS_ERROR_FILEOPEN;
  }
  if (d->ahead->size() <= 0) {
    decClose(d);
    return BASS_ERROR_FILEFORM;
  }
  return openWithIo(d, aheadRead, aheadSeek, prescan, knownFormatOf(path), out);
}

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// Where a RIFF WAV image's sample data lies; false when it is not one.
bool wavDataChunk(const uint8_t* mem, int64_t size, int64_t* at, int64_t* bytes) {
  if (size < 12 || std::memcmp(mem, "RIFF", 4) != 0 || std::memcmp(mem + 8, "WAVE", 4) != 0) return false;
  for (int64_t p = 12; p + 8 <= size;) {
    const int64_t len = le32(mem + p + 4);
    if (std::memcmp(mem + p, "data", 4) == 0) {
      *at = p + 8;
      *bytes = std::min(len, size - *at);
      return true;
    }
    p += 8 + len + (len & 1);
  }
  return false;
}

// The bytes of a sample when a WAV's stream is packed PCM or float samples
// read as they stand; 0 else.
int rawSampleBytes(const tyDecoder* d) {
  const AVCodecParameters* par = d->fmt->streams[d->streamIndex]->codecpar;
  int bytes = 0;
  switch (par->codec_id) {
    case AV_CODEC_ID_PCM_S16LE: bytes = 2; break;
    case AV_CODEC_ID_PCM_S24LE: bytes = 3; break;
    case AV_CODEC_ID_PCM_S32LE: case AV_CODEC_ID_PCM_F32LE: bytes = 4; break;
    default: return 0;
  }
  if (std::string(d->fmt->iformat->name) != "wav" || d->endAt >= 0) return 0;
  return par->block_align == d->facts.chans * bytes ? bytes : 0;
}

void setRaw(tyDecoder* d, int bytes, int64_t frames) {
  const AVCodecParameters* par = d->fmt->streams[d->streamIndex]->codecpar;
  d->raw = true;
  d->rawFrames = frames;
  d->rawFloat = par->codec_id == AV_CODEC_ID_PCM_F32LE;
  d->rawBytes = bytes;
}

// Takes the direct path when the image is a WAV of packed PCM or float
// samples whose sample count the demuxer agrees with; every other file is
// decoded as before.
void useRawSamples(tyDecoder* d) {
  const int bytes = rawSampleBytes(d);
  const int64_t frameBytes = d->facts.chans * bytes;
  int64_t at = 0, size = 0;
  if (!bytes || !wavDataChunk(d->mem, d->memSize, &at, &size)) return;
  if (size / frameBytes != d->facts.lengthFrames) return;
  d->rawData = d->mem + at;
  setRaw(d, bytes, size / frameBytes);
}

// The same for a WAV read from its file: its samples begin where the
// demuxer left the file after reading the header, as no packet has been
// read yet (statesItsStream).
void useRawFile(tyDecoder* d) {
  const int bytes = rawSampleBytes(d);
  if (!bytes || !statesItsStream(d->fmt) || !d->fmt->pb) return;
  const int64_t at = avio_tell(d->fmt->pb), size = avio_size(d->fmt->pb);
  const int64_t frameBytes = d->facts.chans * bytes;
  if (at <= 0 || size <= at) return;
  const int64_t frames = (size - at) / frameBytes;
  const int64_t declared = d->facts.lengthFrames;
  d->rawOffset = at;
  setRaw(d, bytes, declared >= 0 ? std::min(declared, frames) : frames);
  d->facts.lengthFrames = d->rawFrames;
}

// The bytes of n frames from frame d->pos on: in the memory image, or read
// from the file into rawBuf; fewer at the file's end.
const uint8_t* rawBytesAt(tyDecoder* d, int64_t* n) {
  const int64_t frameBytes = d->facts.chans * d->rawBytes;
  if (d->rawData) return d->rawData + d->pos * frameBytes;
  d->rawBuf.resize(static_cast<size_t>(*n * frameBytes));
  AVIOContext* pb = d->fmt->pb;
  int64_t got = 0;
  if (avio_seek(pb, d->rawOffset + d->pos * frameBytes, SEEK_SET) >= 0) {
    while (got < *n * frameBytes) {
      const int r = avio_read(pb, d->rawBuf.data() + got, static_cast<int>(*n * frameBytes - got));
      if (r <= 0) break;
      got += r;
    }
  }
  *n = got / frameBytes;
  return d->rawBuf.data();
}

// Samples as they stand, as floats.
void convertRaw(const tyDecoder* d, const uint8_t* p, float* out, int64_t samples) {
  const int bps = d->rawBytes;
  if (d->rawFloat) {
    std::memcpy(out, p, sizeof(float) * samples);
  } else if (bps == 2) {
    int64_t i = 0;
#if defined(__x86_64__)
    // Eight at a time: each sample widened with its sign, then scaled (the
    // same floats as one by one). A show's files are mostly 16-bit: this is
    // most of what reading them costs the render.
    const __m128 scale = _mm_set1_ps(1.0f / 32768.0f);
    for (; i + 8 <= samples; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
      const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
      const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
      _mm_storeu_ps(out + i, _mm_mul_ps(_mm_cvtepi32_ps(lo), scale));
      _mm_storeu_ps(out + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(hi), scale));
    }
#endif
    for (; i < samples; ++i)
      out[i] = static_cast<float>(static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8))) * (1.0f / 32768.0f);
  } else if (bps == 3) {
    for (int64_t i = 0; i < samples; ++i) {
      const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[3 * i]) << 8 | static_cast<uint32_t>(p[3 * i + 1]) << 16 |
                                             static_cast<uint32_t>(p[3 * i + 2]) << 24);
      out[i] = static_cast<float>(v >> 8) * (1.0f / 8388608.0f);
    }
  } else {
    for (int64_t i = 0; i < samples; ++i) {
      int32_t v;
      std::memcpy(&v, p + 4 * i, 4);
      out[i] = static_cast<float>(static_cast<double>(v) * (1.0 / 2147483648.0));
    }
  }
}

int64_t readRaw(tyDecoder* d, float* out, int64_t frames) {
  const int ch = d->facts.chans, bps = d->rawBytes;
  int64_t n = std::clamp<int64_t>(d->rawFrames - d->pos, 0, frames);
  const uint8_t* p = rawBytesAt(d, &n);
  const int64_t samples = n * ch;
  convertRaw(d, p, out, samples);
  d->pos += n;
  // Many streams each read a little of an image of their own per block:
  // asking for the next block's lines now keeps the next read from waiting
  // on memory.
  if (d->rawData) {
    const uint8_t* next = p + samples * bps;
    const uint8_t* end = d->rawData + d->rawFrames * ch * bps;
    const int64_t ahead = std::min<int64_t>(end - next, samples * bps);
    for (int64_t b = 0; b < ahead; b += 64) __builtin_prefetch(next + b);
  }
  return n;
}

}  // namespace

int decOpenMemory(const void* data, int64_t size, bool prescan, tyDecoder** out) {
  quietLog();
  *out = nullptr;
  if (!data || size <= 0) return BASS_ERROR_FILEFORM;
  auto* d = new tyDecoder;
  d->mem = static_cast<const uint8_t*>(data);
  d->memSize = size;
  return openWithIo(d, memRead, memSeek, prescan, knownFormat(d->mem, static_cast<size_t>(size)), out);
}

void decClose(tyDecoder* d) {
  if (!d) return;
  av_frame_free(&d->frame);
  av_packet_free(&d->pkt);
  resetConverter(d);
  av_channel_layout_uninit(&d->outLayout);
  avcodec_free_context(&d->codec);
  avformat_close_input(&d->fmt);
  if (d->avio) {
    av_freep(&d->avio->buffer);
    avio_context_free(&d->avio);
  }
  delete d->ahead;
  delete d;
}

const tyDecodedFacts& decFacts(const tyDecoder* d) { return d->facts; }
std::vector<tySeekPoint> decSeekPoints(const tyDecoder* d) {
  std::vector<tySeekPoint> points;
  if (d->raw || d->streamIndex < 0) return points;
  AVStream* st = d->fmt->streams[d->streamIndex];
  for (int i = 0; i < avformat_index_get_entries_count(st); ++i) {
    const AVIndexEntry* e = avformat_index_get_entry(st, i);
    points.push_back({e->pos, e->timestamp, e->size, e->min_distance, e->flags});
  }
  return points;
}

int64_t decPosition(const tyDecoder* d) { return d->pos; }
bool decReadsMemory(const tyDecoder* d) { return d->rawData != nullptr; }

int64_t decReadAt(const tyDecoder* d, int64_t frame, float* out, int64_t frames) {
  if (!d || !d->rawData || frame < 0) return 0;
  const int ch = d->facts.chans;
  const int64_t n = std::clamp<int64_t>(d->rawFrames - frame, 0, frames);
  convertRaw(d, d->rawData + frame * ch * d->rawBytes, out, n * ch);
  return n;
}
bool decReadsSamples(const tyDecoder* d) { return d->raw; }

int64_t decRead(tyDecoder* d, float* out, int64_t frames) {
  const int ch = d->facts.chans;
  if (d->endAt >= 0) frames = std::max<int64_t>(0, std::min(frames, d->endAt - d->pos));
  if (d->raw) return readRaw(d, out, frames);
  int64_t done = 0;
  while (done < frames) {
    size_t have = pendFrames(d) - d->pendOff;
    if (have == 0) {
      d->pend.clear();
      d->pendOff = 0;
      if (d->eof || !decodeNext(d)) {
        flushConverter(d);
        if (d->pend.empty()) break;
        continue;
      }
      appendGap(d);
      appendFrame(d, d->frame);
      av_frame_unref(d->frame);
      continue;
    }
    int64_t n = std::min<int64_t>(have, frames - done);
    std::memcpy(out + done * ch, d->pend.data() + d->pendOff * ch, sizeof(float) * n * ch);
    d->pendOff += n;
    done += n;
  }
  d->pos += done;
  return done;
}

bool decSeek(tyDecoder* d, int64_t frame) {
  if (frame < 0) return false;
  if (d->raw) {
    d->pos = frame;
    return true;
  }
  const int rate = d->facts.rate;
  // Land a little before the target: codecs with overlapping frames need the
  // previous frame to decode the first wanted sample properly. Near the
  // start that may be before frame 0, where the encoder delay lies.
  int64_t back = frame - rate / 10;
  int64_t ts = d->startPts + av_rescale_q(back, AVRational{1, rate}, d->tb);
  if (av_seek_frame(d->fmt, d->streamIndex, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
      av_seek_frame(d->fmt, d->streamIndex, d->startPts, AVSEEK_FLAG_BACKWARD) < 0)
    return false;
  avcodec_flush_buffers(d->codec);
  resetConverter(d);
  d->pend.clear();
  d->pendOff = 0;
  d->eof = false;
  d->drained = false;
  d->lostFrames = d->gapFrames = 0;
  int64_t counted = -1;  // running index when frames carry no time
  int64_t drop = -1;     // frames still to drop before `frame`, once known
  while (decodeNext(d)) {
    AVFrame* fr = d->frame;
    if (drop < 0) {
      int64_t start = 0;
      if (!frameStart(d, fr, &start)) start = counted < 0 ? 0 : counted;
      counted = start + streamFrames(d, fr);
      if (counted <= frame) { av_frame_unref(fr); continue; }
      drop = std::max<int64_t>(0, frame - start);
      d->firstStart = start;
      d->gapFrames = 0;  // the frame's own time places it
    }
    appendGap(d);
    appendFrame(d, fr);
    av_frame_unref(fr);
    // A resampler may give less than a whole frame at first.
    const int64_t have = static_cast<int64_t>(pendFrames(d));
    if (have > drop) {
      d->pendOff = static_cast<size_t>(drop);
      break;
    }
    drop -= have;
    d->pend.clear();
  }
  d->pos = frame;
  return true;
}
