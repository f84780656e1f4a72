// A file's attached picture, decoded and scaled to the size asked.
#include "JixVideo.h"
#include "VideoChannel.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Tries the streams in order and returns the first attached picture that decodes and scales; a
// stream that fails at any step is passed over. The picture is stretched to exactly width by
// height, so its proportions are not kept.
std::shared_ptr<tyVideoFrame> decodeCover(AVFormatContext* fmt, int width, int height) {
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    AVStream* st = fmt->streams[i];
    if (!(st->disposition & AV_DISPOSITION_ATTACHED_PIC) || !st->attached_pic.size) continue;
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) continue;
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    AVFrame* f = av_frame_alloc();
    std::shared_ptr<tyVideoFrame> out;
    bool decoded = dec && f && avcodec_parameters_to_context(dec, st->codecpar) >= 0 &&
                   avcodec_open2(dec, codec, nullptr) >= 0 && avcodec_send_packet(dec, &st->attached_pic) >= 0;
    if (decoded) {
      avcodec_send_packet(dec, nullptr);   // one picture: no more input
      // A decoder may hold its picture back until draining has begun, so this comes after the null
      // packet.
      decoded = avcodec_receive_frame(dec, f) >= 0;
    }
    if (decoded) {
      SwsContext* sws = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (sws) {
        out = std::make_shared<tyVideoFrame>();
        out->width = width;
        out->height = height;
        // Four bytes a pixel, rows unpadded: 200 by 100 takes 80000 bytes with a stride of 800.
        // The cast makes the product size_t, not int.
        out->rgba.resize(static_cast<size_t>(width) * height * 4);
        uint8_t* dst[4] = {out->rgba.data(), nullptr, nullptr, nullptr};
        int stride[4] = {width * 4, 0, 0, 0};
        sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
        sws_freeContext(sws);
      }
    }
    // Reached after failures too; both calls accept null.
    av_frame_free(&f);
    avcodec_free_context(&dec);
    if (out) return out;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const tyVideoFrame> JIX_Video_AttachedPicture(const char* file, int width, int height) {
  if (!file || width < 1 || height < 1) return nullptr;
  // FFmpeg would also open URLs, or wait on a pipe; only an existing regular file goes on.
  if (!jixvideo::videoIsRegularFile(file)) return nullptr;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, file, nullptr, nullptr) < 0) return nullptr;
  std::shared_ptr<const tyVideoFrame> out;
  if (avformat_find_stream_info(fmt, nullptr) >= 0) out = decodeCover(fmt, width, height);
  // The returned frame owns its pixels, so it outlives the closed file.
  avformat_close_input(&fmt);
  return out;
}
