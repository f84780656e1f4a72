#pragma once
// One opened file of the video engine: demux and decode on a thread of its
// own, frames shown by the channel's clock, sound fed to an audio stream.
#include "JixVideo.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace jixvideo {

// Whether path names a regular file: the demuxer's open waits for ever on a
// FIFO nobody writes, so nothing else at a medium's name is opened.
bool videoIsRegularFile(const std::string& path);

using tyClock = std::chrono::steady_clock;

// Decoded sound waiting for the audio library's stream procedure. The
// procedure takes from the front; the pts of the front sample is the clock.
struct tyAudioRing {
  std::mutex m;
  int rate = 0;
  std::vector<float> data;   // stereo interleaved, consumed from rd
  size_t rd = 0;
  double headMs = 0;         // position of data[rd]
  int64_t taken = 0;         // frames handed over since the last flush
  bool fed = false;          // a sample arrived since the last flush
  size_t frames() const { return (data.size() - rd) / 2; }
  void flush(double ms) {
    data.clear();
    rd = 0;
    headMs = ms;
    taken = 0;
    fed = false;
  }
};

struct tyBinding {
  uintptr_t surface = 0;
  bool hasRect = false;
  tyVideoRect rect{};
  float alpha = 1.0f;
};

// Where a window's layer now is (0 none) and its scaler, under the draw lock.
struct tyDrawn {
  uintptr_t surface = 0;
  SwsContext* sws = nullptr;
};

struct tyQueuedFrame {
  AVFrame* frame = nullptr;
  double ms = 0;
};

class tyChannel {
public:
  ~tyChannel();
  // Opens the file and decodes its first frame; 0 or an error code.
  int open(const std::string& path, DWORD flags);
  void start(std::shared_ptr<tyChannel> self);

  DWORD handle = 0;
  bool mix = false;

  // ---- calls from the façade (any thread) ----
  bool play();
  void pause();
  void stop();
  void release(bool bake);             // StreamFree bakes the last frame
  DWORD state();
  double positionMs();
  void setPositionMs(double ms);
  void setSync(xVideo_SYNCPROC* proc, void* user);
  bool setWindow(DWORD index, uintptr_t surface);
  DWORD addWindow(uintptr_t surface);
  bool resizeWindow(DWORD index, const tyVideoRect& r);
  // The window's picture goes above the other pictures of its surface.
  bool raiseWindow(DWORD index);
  bool setAlpha(DWORD index, float alpha);
  void setVolume(float v);
  void setPan(float p);
  float volume() const { return volume_; }
  float pan() const { return pan_; }
  void mixingWindowChanged();
  std::shared_ptr<const tyVideoFrame> bitmap();
  // Up to when the frame on the windows stands (ms of the file), -1 none.
  double shownUntilMs();
  xVideo_ChannelInfo info() const { return info_; }
  double durationMs() const { return info_.fDurationMs; }
  double bufferedAudioMs();
  bool soundWaitsForPicture();
  DWORD audioStream() const { return stream_; }
  // Moves the sound to output dev of the audio library (-1 its default
  // output); only while the channel does not play. False when the channel
  // has no sound or that output takes no stream.
  bool setAudioOutput(int dev);

private:
  void run();
  void decodeSome();
  bool fillWanted();
  void receiveVideo();
  void receiveAudio();
  void pushVideo(AVFrame* f);
  void pushAudio(AVFrame* f);
  void doSeek(double ms);
  bool present();
  void takeFront();
  void drawShown();
  void noteDrawTime(double ms);
  void catchUpIfLate();
  void dropLayers(bool bake);
  double clockLocked();
  double heardMsLocked();
  void setClockLocked(double ms);
  void runClockLocked(bool on);
  uint64_t layerId(size_t index) const { return videoLayerId(handle, static_cast<uint32_t>(index)); }
  uintptr_t effectiveSurface(size_t index) const;
  void createAudioStream();
  void dropSoundIfUnheard();

  // FFmpeg state: only the channel's thread touches it after open.
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* vdec_ = nullptr;
  AVCodecContext* adec_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVPacket* pkt_ = nullptr;
  AVFrame* work_ = nullptr;
  int vIdx_ = -1, aIdx_ = -1;
  double vtb_ = 0, atb_ = 0;          // ms per time-base unit
  int64_t startPts_ = 0;              // container start, in AV_TIME_BASE
  double frameMs_ = 40;
  bool demuxEof_ = false;
  double trimVideoMs_ = -1, trimAudioMs_ = -1;
  xVideo_ChannelInfo info_{};

  // Commands and clock, under m_.
  std::mutex m_;
  std::condition_variable cv_;
  bool quit_ = false;
  DWORD state_ = xVideo_STATE_STOPPED;
  bool ended_ = false;
  bool everShown_ = false;
  bool redraw_ = false;
  bool seekPending_ = false;
  double seekMs_ = 0;
  bool audioClock_ = false;           // the stream's rendered position is the clock
  bool running_ = false;
  bool soundWaitsForPicture_ = false; // a first play: the sound starts with the first frame drawn
  double drawLeadMs_ = 0;             // how long a frame takes to reach the windows
  std::atomic<double> sinkDelayMs_{0}; // of that, the sink's own, as it measured it
  double lastDecodedMs_ = -1;         // the latest frame out of the decoder
  double monoBaseMs_ = 0;
  tyClock::time_point monoBaseT_{};
  std::deque<tyQueuedFrame> queue_;   // decoded, not yet shown
  xVideo_SYNCPROC* syncProc_ = nullptr;
  void* syncUser_ = nullptr;
  std::vector<tyBinding> windows_{1};
  std::atomic<float> volume_{100.0f}, pan_{0.0f};

  std::shared_ptr<AVFrame> shown_;    // the frame on the windows
  double shownMs_ = -1;

  // Drawing into the sink, under dm_ (taken before m_, never inside it).
  std::mutex dm_;
  bool released_ = false;
  std::vector<tyDrawn> drawn_;
  SwsContext* bitmapSws_ = nullptr;

  std::shared_ptr<tyAudioRing> ring_;
  std::atomic<DWORD> stream_{0};
  int output_ = -1;                   // the audio library's device, -1 its default
  DWORD streamDevice_ = 0;            // the device the stream plays on,
  int streamDeviceRate_ = 48000;      // at its rate
};

// The audio library's stream procedure of every video channel (user = handle).
void channelThreadStarted();
void channelThreadEnded();
void registerRing(DWORD handle, std::shared_ptr<tyAudioRing> ring);
void unregisterRing(DWORD handle);
uintptr_t mixingWindow();
// Takes a channel out of the table and frees it; false when there is none.
bool freeChannel(DWORD handle, bool bake);

}  // namespace jixvideo
