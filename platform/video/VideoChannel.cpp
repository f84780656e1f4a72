#include "VideoChannel.h"

#include "platform/audio/JixAudio.h"

extern "C" {
#include <pthread.h>
#include <sys/stat.h>

#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

namespace jixvideo {

namespace {

// Decoded frames kept ahead of the clock, and sound kept ahead of the audio
// stream: enough to ride out a slow frame without holding much memory.
constexpr size_t kAheadFrames = 6;
constexpr size_t kMaxFrames = 24;
constexpr double kAheadAudioMs = 400;
// How often a playing channel looks at its clock when no frame is due sooner.
constexpr auto kPoll = std::chrono::milliseconds(5);

std::mutex gRingsLock;
std::map<DWORD, std::shared_ptr<tyAudioRing>>& rings() {
  static std::map<DWORD, std::shared_ptr<tyAudioRing>> m;
  return m;
}

std::shared_ptr<tyAudioRing> findRing(DWORD handle) {
  std::lock_guard lk(gRingsLock);
  auto it = rings().find(handle);
  return it == rings().end() ? nullptr : it->second;
}

// Runs on the audio engine's thread: hands over what is decoded, silence when
// the decoder is behind (the clock then waits for it).
DWORD videoSoundProc(HSTREAM, void* buffer, DWORD length, void* user) {
  auto ring = findRing(static_cast<DWORD>(reinterpret_cast<uintptr_t>(user)));
  if (!ring) return 0;
  std::lock_guard lk(ring->m);
  size_t frames = std::min<size_t>(length / (2 * sizeof(float)), ring->frames());
  std::memcpy(buffer, ring->data.data() + ring->rd, frames * 2 * sizeof(float));
  ring->rd += frames * 2;
  ring->taken += static_cast<int64_t>(frames);
  ring->headMs += frames * 1000.0 / ring->rate;
  if (ring->rd > 96000 && ring->rd * 2 > ring->data.size()) {
    ring->data.erase(ring->data.begin(), ring->data.begin() + static_cast<ptrdiff_t>(ring->rd));
    ring->rd = 0;
  }
  return static_cast<DWORD>(frames * 2 * sizeof(float));
}

// The default output of the audio library when it is open, else -1.
int defaultOutput() {
  BASS_DEVICEINFO di{};
  for (DWORD n = 1; BASS_GetDeviceInfo(n, &di); ++n)
    if ((di.flags & BASS_DEVICE_DEFAULT) && (di.flags & BASS_DEVICE_INIT)) return static_cast<int>(n);
  return -1;
}

}  // namespace

bool videoIsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

int openError(int r) {
  if (r == AVERROR(ENOENT) || r == AVERROR(EACCES) || r == AVERROR(EISDIR))
    return xVideo_ERROR_FILEOPEN;
  return xVideo_ERROR_FORMAT;
}

AVCodecContext* openDecoder(AVStream* st, int threads) {
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  if (avcodec_parameters_to_context(c, st->codecpar) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  c->pkt_timebase = st->time_base;
  c->thread_count = threads;
  if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
  return c;
}

// Converts a decoded picture to RGBA at the given size.
std::shared_ptr<tyVideoFrame> toRgba(SwsContext*& sws, const AVFrame* f, int w, int h) {
  sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                             AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws) return nullptr;
  auto out = std::make_shared<tyVideoFrame>();
  out->width = w;
  out->height = h;
  out->rgba.resize(static_cast<size_t>(w) * h * 4);
  uint8_t* dst[4] = {out->rgba.data(), nullptr, nullptr, nullptr};
  int stride[4] = {w * 4, 0, 0, 0};
  sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
  return out;
}

}  // namespace

void registerRing(DWORD handle, std::shared_ptr<tyAudioRing> ring) {
  std::lock_guard lk(gRingsLock);
  rings()[handle] = std::move(ring);
}

void unregisterRing(DWORD handle) {
  std::lock_guard lk(gRingsLock);
  rings().erase(handle);
}

tyChannel::~tyChannel() {
  for (auto& q : queue_) av_frame_free(&q.frame);
  av_frame_free(&work_);
  av_packet_free(&pkt_);
  for (auto& d : drawn_) sws_freeContext(d.sws);
  sws_freeContext(bitmapSws_);
  swr_free(&swr_);
  avcodec_free_context(&vdec_);
  avcodec_free_context(&adec_);
  avformat_close_input(&fmt_);
}

int tyChannel::open(const std::string& path, DWORD flags) {
  mix = (flags & xVideo_STREAM_MIX) == xVideo_STREAM_MIX;
  if (!videoIsRegularFile(path)) return xVideo_ERROR_FILEOPEN;
  int r = avformat_open_input(&fmt_, path.c_str(), nullptr, nullptr);
  if (r < 0) return openError(r);
  if (avformat_find_stream_info(fmt_, nullptr) < 0) return xVideo_ERROR_FORMAT;
  vIdx_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (vIdx_ < 0 || (fmt_->streams[vIdx_]->disposition & AV_DISPOSITION_ATTACHED_PIC)) return xVideo_ERROR_FORMAT;
  AVStream* vs = fmt_->streams[vIdx_];
  vdec_ = openDecoder(vs, 4);
  if (!vdec_) return xVideo_ERROR_CODEC;
  vtb_ = av_q2d(vs->time_base) * 1000.0;
  startPts_ = fmt_->start_time == AV_NOPTS_VALUE ? 0 : fmt_->start_time;
  AVRational fr = vs->avg_frame_rate.num ? vs->avg_frame_rate : vs->r_frame_rate;
  if (fr.num > 0 && fr.den > 0) frameMs_ = 1000.0 * fr.den / fr.num;
  info_.nFrameRateMilli = static_cast<DWORD>(std::lround(1000000.0 / frameMs_));
  info_.Width = static_cast<DWORD>(vs->codecpar->width);
  info_.Height = static_cast<DWORD>(vs->codecpar->height);
  info_.nStreams = 1;
  if (fmt_->duration != AV_NOPTS_VALUE) info_.fDurationMs = fmt_->duration / 1000.0;

  aIdx_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, vIdx_, nullptr, 0);
  if (aIdx_ >= 0) {
    AVStream* as = fmt_->streams[aIdx_];
    info_.nAudioFreq = static_cast<DWORD>(as->codecpar->sample_rate);
    info_.nAudioChans = static_cast<DWORD>(as->codecpar->ch_layout.nb_channels);
  }
  // Sound is decoded only when there is an output to take it.
  if (aIdx_ >= 0 && defaultOutput() >= 0) {
    AVStream* as = fmt_->streams[aIdx_];
    adec_ = openDecoder(as, 1);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (adec_ && swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, adec_->sample_rate, &adec_->ch_layout,
                                     adec_->sample_fmt, adec_->sample_rate, 0, nullptr) >= 0 &&
        swr_init(swr_) >= 0) {
      atb_ = av_q2d(as->time_base) * 1000.0;
      info_.nStreams = 2;
    } else {
      swr_free(&swr_);
      avcodec_free_context(&adec_);
      aIdx_ = -1;
    }
  }
  pkt_ = av_packet_alloc();
  work_ = av_frame_alloc();
  if (!pkt_ || !work_) return xVideo_ERROR_FORMAT;
  if (adec_) {
    ring_ = std::make_shared<tyAudioRing>();
    ring_->rate = adec_->sample_rate;
  }
  // The first frame is decoded now, so a file without pictures fails here
  // and play starts within a frame.
  while (queue_.empty() && !demuxEof_) decodeSome();
  if (queue_.empty()) return xVideo_ERROR_CODEC;
  takeFront();
  return xVideo_OK;
}

void tyChannel::createAudioStream() {
  if (!ring_) return;
  int dev = output_ >= 0 ? output_ : defaultOutput();
  if (dev < 0) return;
  DWORD before = BASS_GetDevice();
  if (!BASS_SetDevice(static_cast<DWORD>(dev))) return;
  stream_ = BASS_StreamCreate(static_cast<DWORD>(ring_->rate), 2, BASS_SAMPLE_FLOAT, videoSoundProc,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
  BASS_INFO info{};
  streamDevice_ = static_cast<DWORD>(dev);
  streamDeviceRate_ = BASS_GetInfo(&info) && info.freq > 0 ? static_cast<int>(info.freq) : ring_->rate;
  if (before != static_cast<DWORD>(-1)) BASS_SetDevice(before);
  if (stream_) registerRing(handle, ring_);
}

bool tyChannel::setAudioOutput(int dev) {
  std::lock_guard lk(m_);
  if (!ring_ || state_ == xVideo_STATE_PLAYING) return false;
  const double now = clockLocked();
  if (const DWORD old = stream_.exchange(0)) {
    BASS_StreamFree(old);
    unregisterRing(handle);
  }
  output_ = dev;
  createAudioStream();
  if (stream_) {
    BASS_ChannelSetAttribute(stream_, BASS_ATTRIB_VOL, volume_ / 100.0f);
    BASS_ChannelSetAttribute(stream_, BASS_ATTRIB_PAN, pan_ / 100.0f);
  }
  monoBaseMs_ = now;
  monoBaseT_ = tyClock::now();
  audioClock_ = stream_ != 0;
  return stream_ != 0;
}

// Without a stream nothing would take the sound: it is no longer decoded.
void tyChannel::dropSoundIfUnheard() {
  if (stream_ || !ring_) return;
  ring_.reset();
  swr_free(&swr_);
  avcodec_free_context(&adec_);
  aIdx_ = -1;
}

void tyChannel::start(std::shared_ptr<tyChannel> self) {
  createAudioStream();
  dropSoundIfUnheard();
  {
    std::lock_guard lk(m_);
    audioClock_ = stream_ != 0;
  }
  channelThreadStarted();
  std::thread([ch = std::move(self)]() mutable {
    pthread_setname_np(pthread_self(), "video play");
    ch->run();
    ch.reset();
    channelThreadEnded();
  }).detach();
}

// ---- clock ------------------------------------------------------------------

double tyChannel::clockLocked() {
  if (audioClock_) return heardMsLocked();
  if (!running_) return monoBaseMs_;
  return monoBaseMs_ + std::chrono::duration<double, std::milli>(tyClock::now() - monoBaseT_).count();
}

// The sound's clock is the place being heard: what the stream procedure
// has handed over, less what the output has still to play of it (of what
// came since the last flush: the output's older frames were another place's).
double tyChannel::heardMsLocked() {
  std::lock_guard rl(ring_->m);
  const int64_t unheard = static_cast<int64_t>(JIX_Audio_DeviceUnheardFrames(streamDevice_)) * ring_->rate /
                          std::max(1, streamDeviceRate_);
  return ring_->headMs - static_cast<double>(std::min(unheard, ring_->taken)) * 1000.0 / ring_->rate;
}

void tyChannel::setClockLocked(double ms) {
  monoBaseMs_ = ms;
  monoBaseT_ = tyClock::now();
  if (ring_) {
    std::lock_guard rl(ring_->m);
    ring_->flush(ms);
  }
  audioClock_ = stream_ != 0;
}

void tyChannel::runClockLocked(bool on) {
  if (on == running_) return;
  monoBaseMs_ = clockLocked();
  monoBaseT_ = tyClock::now();
  running_ = on;
  if (!on) soundWaitsForPicture_ = false;
  if (stream_) {
    if (on && !soundWaitsForPicture_) BASS_ChannelPlay(stream_, FALSE);
    else if (!on) BASS_ChannelPause(stream_);
  }
}

// ---- calls ------------------------------------------------------------------

bool tyChannel::play() {
  std::lock_guard lk(m_);
  if (ended_) {
    ended_ = false;
    seekPending_ = true;
    seekMs_ = 0;
    setClockLocked(0);
  }
  state_ = xVideo_STATE_PLAYING;
  // Nothing is on a window before the first play: the sound waits until the
  // first frame is drawn, so that both start together however long the
  // drawing takes (the sound's clock stands until then).
  if (!everShown_ && !running_ && stream_) soundWaitsForPicture_ = true;
  runClockLocked(true);
  everShown_ = true;
  redraw_ = true;
  cv_.notify_all();
  return true;
}

void tyChannel::pause() {
  std::lock_guard lk(m_);
  if (state_ == xVideo_STATE_PLAYING) state_ = xVideo_STATE_PAUSED;
  runClockLocked(false);
  cv_.notify_all();
}

void tyChannel::stop() {
  std::lock_guard lk(m_);
  state_ = xVideo_STATE_STOPPED;
  runClockLocked(false);
  cv_.notify_all();
}

DWORD tyChannel::state() {
  std::lock_guard lk(m_);
  return state_;
}

double tyChannel::positionMs() {
  std::lock_guard lk(m_);
  return std::max(0.0, clockLocked());
}

void tyChannel::setPositionMs(double ms) {
  std::lock_guard lk(m_);
  ms = std::max(0.0, ms);
  if (info_.fDurationMs > 0) ms = std::min(ms, info_.fDurationMs);
  seekPending_ = true;
  seekMs_ = ms;
  ended_ = false;
  setClockLocked(ms);
  cv_.notify_all();
}

void tyChannel::setSync(xVideo_SYNCPROC* proc, void* user) {
  std::lock_guard lk(m_);
  syncProc_ = proc;
  syncUser_ = user;
}

bool tyChannel::setWindow(DWORD index, uintptr_t surface) {
  std::lock_guard dl(dm_);
  uintptr_t now = 0;
  {
    std::lock_guard lk(m_);
    if (index >= windows_.size()) return false;
    windows_[index].surface = surface;
    now = effectiveSurface(index);
    redraw_ = true;
    cv_.notify_all();
  }
  // The picture leaves the window it was in at once, leaving nothing behind:
  // what the program draws there next is not covered by a late frame.
  if (index < drawn_.size() && drawn_[index].surface && drawn_[index].surface != now && !released_) {
    if (tyVideoSink* s = JIX_Video_Sink()) s->dropLayer(drawn_[index].surface, layerId(index), false);
    drawn_[index].surface = 0;
  }
  return true;
}

bool tyChannel::raiseWindow(DWORD index) {
  std::lock_guard dl(dm_);
  uintptr_t surface = 0;
  {
    std::lock_guard lk(m_);
    if (index >= windows_.size()) return false;
    surface = effectiveSurface(index);
  }
  // Also before the window's first frame: the picture then comes on top.
  if (surface && !released_)
    if (tyVideoSink* s = JIX_Video_Sink()) s->raiseLayer(surface, layerId(index));
  return true;
}

DWORD tyChannel::addWindow(uintptr_t surface) {
  std::lock_guard lk(m_);
  if (windows_.size() >= 255) return 0;
  tyBinding b;
  b.surface = surface;
  windows_.push_back(b);
  redraw_ = true;
  cv_.notify_all();
  return static_cast<DWORD>(windows_.size() - 1);
}

bool tyChannel::resizeWindow(DWORD index, const tyVideoRect& r) {
  std::lock_guard lk(m_);
  if (index >= windows_.size()) return false;
  windows_[index].hasRect = true;
  windows_[index].rect = r;
  redraw_ = true;
  cv_.notify_all();
  return true;
}

bool tyChannel::setAlpha(DWORD index, float alpha) {
  std::lock_guard dl(dm_);
  {
    std::lock_guard lk(m_);
    if (index >= windows_.size()) return false;
    alpha = windows_[index].alpha = std::clamp(alpha, 0.0f, 1.0f);
  }
  if (index < drawn_.size() && drawn_[index].surface && !released_)
    if (tyVideoSink* s = JIX_Video_Sink()) s->setLayerAlpha(drawn_[index].surface, layerId(index), alpha);
  return true;
}

void tyChannel::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 100.0f);
  if (stream_) BASS_ChannelSetAttribute(stream_, BASS_ATTRIB_VOL, volume_ / 100.0f);
}

void tyChannel::setPan(float p) {
  pan_ = std::clamp(p, -100.0f, 100.0f);
  if (stream_) BASS_ChannelSetAttribute(stream_, BASS_ATTRIB_PAN, pan_ / 100.0f);
}

void tyChannel::mixingWindowChanged() {
  if (!mix) return;
  std::lock_guard lk(m_);
  redraw_ = true;
  cv_.notify_all();
}

void tyChannel::release(bool bake) {
  {
    std::lock_guard lk(m_);
    quit_ = true;
    cv_.notify_all();
  }
  dropLayers(bake);
  if (stream_) {
    BASS_StreamFree(stream_);
    unregisterRing(handle);
  }
}

void tyChannel::dropLayers(bool bake) {
  std::lock_guard dl(dm_);
  if (released_) return;
  released_ = true;
  tyVideoSink* s = JIX_Video_Sink();
  for (size_t i = 0; i < drawn_.size(); ++i) {
    if (drawn_[i].surface && s) s->dropLayer(drawn_[i].surface, layerId(i), bake);
    drawn_[i].surface = 0;
  }
}

std::shared_ptr<const tyVideoFrame> tyChannel::bitmap() {
  std::lock_guard dl(dm_);
  std::shared_ptr<AVFrame> f;
  {
    std::lock_guard lk(m_);
    f = shown_;
  }
  if (!f) return nullptr;
  return toRgba(bitmapSws_, f.get(), f->width, f->height);
}

double tyChannel::shownUntilMs() {
  std::lock_guard lk(m_);
  return shown_ ? shownMs_ + frameMs_ : -1;
}

bool tyChannel::soundWaitsForPicture() {
  std::lock_guard lk(m_);
  return soundWaitsForPicture_;
}

double tyChannel::bufferedAudioMs() {
  if (!ring_) return 0;
  std::lock_guard rl(ring_->m);
  return ring_->frames() * 1000.0 / ring_->rate;
}

// ---- the channel's thread ---------------------------------------------------

uintptr_t tyChannel::effectiveSurface(size_t index) const {
  if (index == 0 && mix) return mixingWindow();
  return windows_[index].surface;
}

bool tyChannel::fillWanted() {
  if (demuxEof_) return false;
  if (queue_.size() >= kMaxFrames) return false;
  if (queue_.size() < kAheadFrames) return true;
  if (!ring_) return false;
  std::lock_guard rl(ring_->m);
  return ring_->frames() * 1000.0 / ring_->rate < kAheadAudioMs;
}

void tyChannel::receiveVideo() {
  while (avcodec_receive_frame(vdec_, work_) == 0) {
    pushVideo(work_);
    av_frame_unref(work_);
  }
}

void tyChannel::receiveAudio() {
  while (avcodec_receive_frame(adec_, work_) == 0) {
    pushAudio(work_);
    av_frame_unref(work_);
  }
}

// Reads and decodes one packet; at the end of the file drains the decoders.
void tyChannel::decodeSome() {
  int r = av_read_frame(fmt_, pkt_);
  if (r < 0) {
    avcodec_send_packet(vdec_, nullptr);
    receiveVideo();
    if (adec_) {
      avcodec_send_packet(adec_, nullptr);
      receiveAudio();
    }
    demuxEof_ = true;
    return;
  }
  if (pkt_->stream_index == vIdx_) {
    catchUpIfLate();
    avcodec_send_packet(vdec_, pkt_);
    receiveVideo();
  } else if (pkt_->stream_index == aIdx_ && adec_) {
    avcodec_send_packet(adec_, pkt_);
    receiveAudio();
  }
  av_packet_unref(pkt_);
}

void tyChannel::pushVideo(AVFrame* f) {
  int64_t pts = f->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) pts = f->pts;
  double ms = pts == AV_NOPTS_VALUE ? (queue_.empty() ? 0 : queue_.back().ms + frameMs_)
                                    : pts * vtb_ - startPts_ / 1000.0;
  if (trimVideoMs_ >= 0) {
    if (ms + frameMs_ <= trimVideoMs_ + 0.5) return;
    trimVideoMs_ = -1;
  }
  AVFrame* keep = av_frame_clone(f);
  if (!keep) return;
  std::lock_guard lk(m_);
  queue_.push_back({keep, ms});
  lastDecodedMs_ = ms;
}

// A decoder that has fallen behind the clock leaves out what it may (frames
// no other frame refers to, and the smoothing of block edges) until the
// picture has caught up with its sound.
void tyChannel::catchUpIfLate() {
  bool late;
  {
    std::lock_guard lk(m_);
    late = running_ && queue_.empty() && lastDecodedMs_ >= 0 && lastDecodedMs_ + frameMs_ < clockLocked();
  }
  vdec_->skip_frame = late ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
  vdec_->skip_loop_filter = late ? AVDISCARD_ALL : AVDISCARD_DEFAULT;
}

// Drawing time (the channel's and the sink's) is followed smoothly, and
// never leads by more than a frame.
void tyChannel::noteDrawTime(double ms) {
  drawLeadMs_ = std::min(frameMs_, 0.8 * drawLeadMs_ + 0.2 * (ms + sinkDelayMs_.load()));
}

void tyChannel::pushAudio(AVFrame* f) {
  int64_t pts = f->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) pts = f->pts;
  const int rate = ring_->rate;
  int outMax = swr_get_out_samples(swr_, f->nb_samples);
  if (outMax <= 0) return;
  std::vector<float> buf(static_cast<size_t>(outMax) * 2);
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(buf.data())};
  int got = swr_convert(swr_, out, outMax, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
  if (got <= 0) return;
  double ms = pts == AV_NOPTS_VALUE ? -1 : pts * atb_ - startPts_ / 1000.0;
  size_t skip = 0;
  if (trimAudioMs_ >= 0 && ms >= 0) {
    double endMs = ms + got * 1000.0 / rate;
    if (endMs <= trimAudioMs_) return;
    if (ms < trimAudioMs_) {
      skip = static_cast<size_t>((trimAudioMs_ - ms) * rate / 1000.0);
      ms = trimAudioMs_;
    }
    trimAudioMs_ = -1;
  }
  // Sound decoded for the place before a seek that is not yet carried out
  // belongs to neither: it would set the clock back to where the decoder was.
  std::lock_guard lk(m_);
  if (seekPending_) return;
  std::lock_guard rl(ring_->m);
  if (!ring_->fed) {
    if (ms >= 0) ring_->headMs = ms;
    ring_->fed = true;
  }
  ring_->data.insert(ring_->data.end(), buf.begin() + static_cast<ptrdiff_t>(skip * 2),
                     buf.begin() + static_cast<ptrdiff_t>(got) * 2);
}

void tyChannel::doSeek(double ms) {
  int64_t ts = startPts_ + static_cast<int64_t>(ms * 1000.0);
  av_seek_frame(fmt_, -1, ts, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(vdec_);
  if (adec_) {
    avcodec_flush_buffers(adec_);
    swr_init(swr_);
  }
  // Sound decoded before the seek may have come in since the call. A seek
  // asked for meanwhile has set the clock to its own place, which stands.
  if (ring_) {
    std::lock_guard lk(m_);
    std::lock_guard rl(ring_->m);
    if (!seekPending_) ring_->flush(ms);
  }
  {
    std::lock_guard lk(m_);
    lastDecodedMs_ = -1;
  }
  demuxEof_ = false;
  trimVideoMs_ = ms;
  trimAudioMs_ = adec_ ? ms : -1;
}

// The first decoded frame becomes the shown one. Under m_ (or before the
// thread starts).
void tyChannel::takeFront() {
  AVFrame* f = queue_.front().frame;
  shown_ = std::shared_ptr<AVFrame>(f, [](AVFrame* p) { av_frame_free(&p); });
  shownMs_ = queue_.front().ms;
  queue_.pop_front();
}

// Moves the shown frame on to the clock; true when it changed. While the
// clock runs a frame is taken as early as its drawing takes, so that it
// reaches the windows at its time; of frames already due only the latest is
// drawn. Under m_.
bool tyChannel::present() {
  double clock = clockLocked() + (running_ ? drawLeadMs_ : 0);
  bool changed = false;
  while (!queue_.empty() && queue_.front().ms <= clock + 0.5) {
    takeFront();
    changed = true;
  }
  return changed;
}

// Draws the shown frame into every window. Called without m_.
void tyChannel::drawShown() {
  std::lock_guard dl(dm_);
  tyVideoSink* sink = JIX_Video_Sink();
  if (released_ || !sink) return;
  struct tyTarget {
    uintptr_t surface;
    tyVideoRect rect;
    bool hasRect;
    float alpha;
  };
  std::vector<tyTarget> targets;
  std::shared_ptr<AVFrame> f;
  {
    std::lock_guard lk(m_);
    f = shown_;
    for (size_t i = 0; i < windows_.size(); ++i)
      targets.push_back({effectiveSurface(i), windows_[i].rect, i == 0 && windows_[i].hasRect, windows_[i].alpha});
  }
  if (!f) return;
  drawn_.resize(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    tyDrawn& d = drawn_[i];
    const tyTarget& t = targets[i];
    if (d.surface && d.surface != t.surface) {
      sink->dropLayer(d.surface, layerId(i), false);
      d.surface = 0;
    }
    int sw = 0, sh = 0;
    if (!t.surface || !sink->surfaceSize(t.surface, sw, sh)) continue;
    tyVideoRect r = t.hasRect ? t.rect : tyVideoRect{0, 0, sw, sh};
    if (r.width() <= 0 || r.height() <= 0) continue;
    if (auto frame = toRgba(d.sws, f.get(), r.width(), r.height())) {
      sink->showLayer(t.surface, layerId(i), std::move(frame), r, t.alpha);
      d.surface = t.surface;
      if (i == 0) sinkDelayMs_ = sink->paintDelayMs(t.surface);
    }
  }
}

void tyChannel::run() {
  std::unique_lock lk(m_);
  while (!quit_) {
    if (seekPending_) {
      seekPending_ = false;
      double ms = seekMs_;
      for (auto& q : queue_) av_frame_free(&q.frame);
      queue_.clear();
      lk.unlock();
      doSeek(ms);
      lk.lock();
      if (everShown_) redraw_ = true;
      // The frame at the new place is shown even when paused.
      while (queue_.empty() && !demuxEof_ && !quit_ && !seekPending_) {
        lk.unlock();
        decodeSome();
        lk.lock();
      }
      if (!queue_.empty() && queue_.front().ms > clockLocked() + 0.5) takeFront();
      continue;
    }
    // Sound ran out (its track is shorter, or the file ended): the picture
    // goes on by the monotonic clock from there.
    if (audioClock_ && (demuxEof_ || queue_.size() >= kMaxFrames)) {
      bool dry;
      {
        std::lock_guard rl(ring_->m);
        dry = ring_->frames() == 0;
      }
      if (dry) {
        double now = clockLocked();
        audioClock_ = false;
        monoBaseMs_ = now;
        monoBaseT_ = tyClock::now();
      }
    }
    bool changed = present();
    if ((changed || redraw_) && everShown_) {
      redraw_ = false;
      const auto t0 = tyClock::now();
      lk.unlock();
      drawShown();
      lk.lock();
      if (state_ == xVideo_STATE_PLAYING) noteDrawTime(std::chrono::duration<double, std::milli>(tyClock::now() - t0).count());
      if (soundWaitsForPicture_) {
        soundWaitsForPicture_ = false;
        if (running_ && stream_) BASS_ChannelPlay(stream_, FALSE);
      }
      continue;
    }
    if (state_ == xVideo_STATE_PLAYING && demuxEof_ && queue_.empty() && !audioClock_) {
      double endMs = shownMs_ + frameMs_;
      double clock = clockLocked();
      if (clock >= endMs - 0.5) {
        runClockLocked(false);
        monoBaseMs_ = endMs;
        state_ = xVideo_STATE_STOPPED;
        ended_ = true;
        xVideo_SYNCPROC* proc = syncProc_;
        void* user = syncUser_;
        if (proc) {
          lk.unlock();
          proc(handle, xVideo_SYNC_END, 0, user);
          lk.lock();
        }
        continue;
      }
      cv_.wait_for(lk, std::chrono::duration<double, std::milli>(std::min(endMs - clock, 5.0)));
      continue;
    }
    if (fillWanted()) {
      lk.unlock();
      decodeSome();
      lk.lock();
      continue;
    }
    if (state_ == xVideo_STATE_PLAYING) {
      // Until the next frame is due (as present() takes it), within a poll.
      std::chrono::duration<double, std::milli> wait = kPoll;
      if (!queue_.empty()) {
        const double due = queue_.front().ms - (clockLocked() + drawLeadMs_);
        wait = std::chrono::duration<double, std::milli>(std::clamp(due, 0.5, wait.count()));
      }
      cv_.wait_for(lk, wait);
    } else {
      // A redraw waits for the first play: nothing is on a window before it.
      cv_.wait(lk, [this] {
        return quit_ || seekPending_ || (redraw_ && everShown_) || state_ == xVideo_STATE_PLAYING;
      });
    }
  }
}

}  // namespace jixvideo
