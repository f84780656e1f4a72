#include "MpegFrames.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// What a frame header says, as FFmpeg's MPEG audio parser reads it.
struct tyFrameHead {
  int bytes = 0;     // the whole frame, header included
  int samples = 0;   // per channel
  int rate = 0;
};

// The bits a stream's frames share: sync, version, layer and rate. The
// parser counts a frame that differs in them as a new stream's start.
constexpr uint32_t kSameHeaderMask = 0xFFE00000u | (3u << 17) | (3u << 10) | (3u << 19);

// Kilobits a second by [low sampling frequency][layer - 1][index].
constexpr int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
constexpr int kRates[3] = {44100, 48000, 32000};

// False for anything the parser does not take as a frame's start (free
// format included: it has no length in its header).
bool readHead(uint32_t h, tyFrameHead* out) {
  if ((h & 0xFFE00000u) != 0xFFE00000u) return false;
  const int version = (h >> 19) & 3, layerBits = (h >> 17) & 3, index = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
  if (version == 1 || layerBits == 0 || index == 15 || rateIndex == 3 || index == 0) return false;
  const int lsf = version == 3 ? 0 : 1, mpeg25 = version == 0 ? 1 : 0;
  const int layer = 4 - layerBits;
  const int rate = kRates[rateIndex] >> (lsf + mpeg25);
  const int padding = (h >> 9) & 1;
  int bytes = kBitrates[lsf][layer - 1][index];
  switch (layer) {
    case 1: bytes = (bytes * 12000 / rate + padding) * 4; break;
    case 2: bytes = bytes * 144000 / rate + padding; break;
    default: bytes = bytes * 144000 / (rate << lsf) + padding; break;
  }
  out->bytes = bytes;
  out->samples = layer == 1 ? 384 : (layer == 3 && lsf) ? 576 : 1152;
  out->rate = rate;
  return true;
}

uint32_t bigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The file's bytes through the demuxer's own I/O, a large block at a time.
class tyBlockReader {
public:
  explicit tyBlockReader(AVIOContext* pb) : pb_(pb), block_(kBlockBytes) {}
  // n bytes at pos into out; false when the file holds fewer.
  bool read(int64_t pos, uint8_t* out, int n) {
    if (n > kBlockBytes) {
      start_ = have_ = 0;
      return avio_seek(pb_, pos, SEEK_SET) == pos && avio_read(pb_, out, n) == n;
    }
    if (pos < start_ || pos + n > start_ + have_) {
      if (avio_seek(pb_, pos, SEEK_SET) != pos) return false;
      start_ = pos;
      have_ = std::max(0, avio_read(pb_, block_.data(), kBlockBytes));
      if (pos + n > start_ + have_) return false;
    }
    std::memcpy(out, block_.data() + (pos - start_), static_cast<size_t>(n));
    return true;
  }

private:
  static constexpr int kBlockBytes = 1 << 16;
  AVIOContext* pb_;
  std::vector<uint8_t> block_;
  int64_t start_ = 0;
  int have_ = 0;
};

// The bytes after the last frame: none, or an ID3v1 or APEv2 tag with no
// frame header inside, which the parser drops at the end of the file.
bool tailIsATag(tyBlockReader& in, int64_t pos, int64_t size) {
  const int64_t rest = size - pos;
  if (rest == 0) return true;
  if (rest > (1 << 20)) return false;
  std::vector<uint8_t> tail(static_cast<size_t>(rest));
  if (!in.read(pos, tail.data(), static_cast<int>(rest))) return false;
  const bool id3v1 = rest >= 128 && std::memcmp(tail.data(), "TAG", 3) == 0;
  const bool ape = rest >= 32 && std::memcmp(tail.data(), "APETAGEX", 8) == 0;
  if (!id3v1 && !ape) return false;
  tyFrameHead h;
  for (int64_t i = 0; i + 4 <= rest; ++i)
    if (readHead(bigEndian32(tail.data() + i), &h)) return false;
  return true;
}

struct tyEntry {
  int64_t pos, ts;
};

// Adds an entry as the demuxer does for each packet: first halving the
// index (every other entry kept) once it holds as many as it may.
void addEntry(std::vector<tyEntry>& v, size_t maxEntries, tyEntry e) {
  if (v.size() >= maxEntries) {
    size_t i = 0;
    for (; 2 * i < v.size(); ++i) v[i] = v[2 * i];
    v.resize(i);
  }
  v.push_back(e);
}

}  // namespace

bool indexMpegFrames(AVFormatContext* fmt, int stream, AVPacket* pkt, int64_t* lastTs) {
  if (std::strcmp(fmt->iformat->name, "mp3") != 0 || !fmt->pb) return false;
  // Beside the sound, a file may hold its cover picture (from its tag).
  for (unsigned i = 0; i < fmt->nb_streams; ++i)
    if (static_cast<int>(i) != stream && !(fmt->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)) return false;
  AVStream* st = fmt->streams[stream];
  int got = 0;
  while ((got = av_read_frame(fmt, pkt)) >= 0 && pkt->stream_index != stream) av_packet_unref(pkt);
  if (got < 0) return false;
  const int64_t pos0 = pkt->pos, dts0 = pkt->dts, dur0 = pkt->duration;
  const bool plain = pkt->pts == pkt->dts && pkt->size >= 4 && (pkt->flags & AV_PKT_FLAG_KEY);
  const uint32_t head0 = plain ? bigEndian32(pkt->data) : 0;
  const int size0 = pkt->size;
  if (pkt->pts != AV_NOPTS_VALUE) *lastTs = pkt->pts;
  else if (pkt->dts != AV_NOPTS_VALUE) *lastTs = pkt->dts;
  av_packet_unref(pkt);
  tyFrameHead h0;
  if (!plain || dts0 == AV_NOPTS_VALUE || pos0 < 0 || !readHead(head0, &h0) || h0.bytes != size0) return false;
  const int64_t dur = av_rescale_q(h0.samples, AVRational{1, h0.rate}, st->time_base);
  if (dur != dur0 || dur <= 0) return false;
  // The first packet is the only entry so far.
  if (avformat_index_get_entries_count(st) != 1) return false;
  const AVIndexEntry* e0 = avformat_index_get_entry(st, 0);
  if (!e0 || e0->pos != pos0 || e0->timestamp != dts0 || e0->size != 0 || e0->min_distance != 0 ||
      e0->flags != AVINDEX_KEYFRAME)
    return false;

  AVIOContext* pb = fmt->pb;
  const int64_t back = avio_tell(pb), size = avio_size(pb);
  if (back < 0 || size <= 0) return false;
  const size_t maxEntries = fmt->max_index_size / sizeof(AVIndexEntry);
  std::vector<tyEntry> entries{{pos0, dts0}};
  tyBlockReader in(pb);
  int64_t pos = pos0 + size0, ts = dts0 + dur;
  bool plainToTheEnd = false;
  for (;;) {
    uint8_t b[4];
    tyFrameHead h;
    if (size - pos < 4 || !in.read(pos, b, 4) || !readHead(bigEndian32(b), &h)) {
      plainToTheEnd = tailIsATag(in, pos, size);
      break;
    }
    if ((bigEndian32(b) & kSameHeaderMask) != (head0 & kSameHeaderMask) || pos + h.bytes > size) break;
    addEntry(entries, maxEntries, {pos, ts});
    pos += h.bytes;
    ts += dur;
  }
  // The demuxer reads on from where it stood.
  if (avio_seek(pb, back, SEEK_SET) != back || !plainToTheEnd) return false;
  // Should memory run out partway, the packets read then add the same
  // entries again, each over its own.
  for (const tyEntry& e : entries)
    if (av_add_index_entry(st, e.pos, e.ts, 0, 0, AVINDEX_KEYFRAME) < 0) return false;
  *lastTs = entries.back().ts;
  return true;
}
