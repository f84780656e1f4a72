// The exact-seek index of MPEG audio files, worked out from the frame
// headers, against the one FFmpeg's demuxer builds as it reads every
// packet: MP3s of every usual kind made by the ffmpeg tool (one with a
// cover picture in its tag), layer-1 frames made here, and files the header
// walk leaves to the packets (joined, damaged, cut short).
#include "AudioTestSupport.h"
#include "platform/audio/Decoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace audiotest;

namespace {

// The index as reading every packet with the library leaves it.
std::vector<tySeekPoint> indexFromPackets(const std::string& path, int64_t* lastTs) {
  std::vector<tySeekPoint> points;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return points;
  if (avformat_find_stream_info(fmt, nullptr) >= 0) {
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(fmt, pkt) >= 0) {
      if (pkt->pts != AV_NOPTS_VALUE) *lastTs = std::max(*lastTs, pkt->pts);
      av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    AVStream* st = fmt->streams[0];
    for (int i = 0; i < avformat_index_get_entries_count(st); ++i) {
      const AVIndexEntry* e = avformat_index_get_entry(st, i);
      points.push_back({e->pos, e->timestamp, e->size, e->min_distance, e->flags});
    }
  }
  avformat_close_input(&fmt);
  return points;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// n frames of MPEG-1 layer 1 at 48 kHz and 32 kbit/s (32 bytes each, no
// bits allocated: silence): more frames than the demuxer's index keeps
// before it halves itself, in a small file.
void writeLayerOneFrames(const std::string& path, int n) {
  std::string frame(32, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFF';  // MPEG-1, layer 1, no CRC
  frame[2] = '\x14';  // 32 kbit/s, 48 kHz, no padding
  frame[3] = '\xC0';  // mono
  std::string all;
  for (int i = 0; i < n; ++i) all += frame;
  writeBytes(path, all);
}

struct tyMpegCase {
  const char* name;
  std::vector<std::string> encode;  // ffmpeg's output options; empty: made otherwise
  int rate, chans;
  std::vector<std::string> picture = {};  // a second input: the cover picture
};

}  // namespace

// Every file the decoder opens with a prescan holds the index the packets
// give, entry for entry, and the same length.
TEST_F(AudioFileTest, TheIndexFromMpegFrameHeadersIsTheOneThePacketsGive) {
  const std::vector<tyMpegCase> cases = {
      {"cbr-stereo-44k-id3v2.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, 44100, 2},
      {"vbr-mono-48k-id3v2.mp3", {"-c:a", "libmp3lame", "-q:a", "2"}, 48000, 1},
      {"cbr-mono-22k-bare.mp3", {"-c:a", "libmp3lame", "-b:a", "32k", "-write_xing", "0", "-id3v2_version", "0"},
       22050, 1},
      {"vbr-stereo-48k-id3v1.mp3", {"-c:a", "libmp3lame", "-q:a", "5", "-write_id3v1", "1"}, 48000, 2},
      {"cbr-stereo-44k-ape.mp3", {"-c:a", "libmp3lame", "-b:a", "96k", "-write_apetag", "1"}, 44100, 2},
      {"mpeg25-mono-8k.mp3", {"-c:a", "libmp3lame", "-b:a", "16k"}, 8000, 1},
      {"layer2-stereo-48k.mp2", {"-c:a", "mp2", "-b:a", "192k"}, 48000, 2},
      {"cbr-stereo-44k-cover.mp3",
       {"-map", "0:a", "-map", "1:v", "-frames:v", "1", "-c:v", "png", "-disposition:v", "attached_pic", "-c:a",
        "libmp3lame", "-b:a", "128k", "-id3v2_version", "3"},
       44100, 2, {"-f", "lavfi", "-i", "color=c=red:s=64x64:d=1"}},
      {"layer1-frames.mp3", {}, 0, 0},
      {"joined-44k-22k.mp3", {}, 0, 0},
      {"junk-inside.mp3", {}, 0, 0},
      {"cut-short.mp3", {}, 0, 0},
  };
  for (const tyMpegCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file(c.name);
    if (!c.encode.empty()) {
      std::vector<std::string> args = {"-f", "lavfi", "-i",
                                       "sine=frequency=440:duration=12:sample_rate=" + std::to_string(c.rate)};
      args.insert(args.end(), c.picture.begin(), c.picture.end());
      args.insert(args.end(), {"-ac", std::to_string(c.chans)});
      args.insert(args.end(), c.encode.begin(), c.encode.end());
      args.push_back(path);
      if (!runFfmpeg(args)) GTEST_SKIP() << "the ffmpeg tool cannot make " << c.name;
    } else if (std::string(c.name) == "layer1-frames.mp3") {
      writeLayerOneFrames(path, 50000);
    } else {
      const std::string a = readBytes(file("cbr-stereo-44k-id3v2.mp3")), b = readBytes(file("cbr-mono-22k-bare.mp3"));
      ASSERT_GT(a.size(), 100000u);
      if (std::string(c.name) == "joined-44k-22k.mp3") writeBytes(path, a + b);
      if (std::string(c.name) == "junk-inside.mp3") writeBytes(path, a.substr(0, 60001) + std::string(300, 'x') + a.substr(60001));
      if (std::string(c.name) == "cut-short.mp3") writeBytes(path, a.substr(0, a.size() - 200));
    }
    int64_t lastTs = 0;
    const std::vector<tySeekPoint> want = indexFromPackets(path, &lastTs);
    ASSERT_GT(want.size(), 100u);
    // Opened from the file and from a memory image of it.
    const std::string image = readBytes(path);
    for (const bool fromMemory : {false, true}) {
      SCOPED_TRACE(fromMemory ? "from memory" : "from the file");
      tyDecoder* d = nullptr;
      ASSERT_EQ(fromMemory ? decOpenMemory(image.data(), static_cast<int64_t>(image.size()), true, &d)
                           : decOpenFile(path, true, &d),
                0);
      const std::vector<tySeekPoint> got = decSeekPoints(d);
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "entry " << i;
      // The length is what a full decode gives.
      const int64_t length = decFacts(d).lengthFrames;
      std::vector<float> buf(static_cast<size_t>(4096) * decFacts(d).chans);
      int64_t decoded = 0;
      for (int64_t n; (n = decRead(d, buf.data(), 4096)) > 0;) decoded += n;
      EXPECT_EQ(length, decoded);
      decClose(d);
    }
  }
}
