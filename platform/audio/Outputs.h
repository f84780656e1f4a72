#pragma once
// Where a device's final mix goes. The engine thread calls writable() and
// write(); a hardware sink hands the frames to its callback through a
// single-producer, single-consumer ring, so the callback never locks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct tySink {
  virtual ~tySink() = default;
  virtual int64_t writable() = 0;                 // frames the engine should render now
  virtual void write(const float* frames, int64_t n) = 0;
  virtual void close() {}
  // The same without waiting for it, for a caller that holds the engine's
  // lock (a sink whose close may block closes on a thread of its own).
  virtual void closeSoon() { close(); }
  // Only begins a close that may block, and lets go of nothing: the sink
  // takes no more frames, and the close() that follows waits only for what
  // is left of the close's time. Nothing for a sink that closes at once.
  virtual void beginClose() {}
  virtual bool failed() { return false; }         // the device went away
  virtual int64_t latencyFrames() { return 0; }
  virtual int64_t queuedFrames() { return 0; }     // rendered but not yet heard
  virtual void restartClock() {}
  // Buffers the device took short while the engine ran (the ring had less
  // than a buffer), and buffers the device itself says it ran dry before.
  virtual void underflows(uint64_t* ringShort, uint64_t* deviceShort) {
    *ringShort = *deviceShort = 0;
  }
  // After the engine slept idle: the frames due meanwhile, taken as silence
  // at once (a clock-paced sink; a hardware sink played silence by itself).
  virtual int64_t skipIdle() { return 0; }
};

// Paced by the monotonic clock; the frames are dropped ("No sound").
std::unique_ptr<tySink> makeClockSink(int rate);
// Paced by the monotonic clock (or the virtual one); writes a float WAV. In
// real time the file keeps the wall clock's time from its first opening to
// its last closing: reopened in the same format, it goes on after the
// silence of the time it was closed.
std::unique_ptr<tySink> makeWavSink(const std::string& path, int rate, int chans, int* err);
// The virtual clock's renders start a file of their own.
void forgetWavFileTimeline();

struct tyPaDeviceFacts {
  int index;
  std::string name, driver;
  bool isDefault;
};
std::vector<tyPaDeviceFacts> paListOutputs();
// Lets PortAudio look for its devices again, which it does only as it
// starts; refused (false) while a stream of it is open or opening, whose
// device numbers would move under it.
bool paListAgain();
// Waits up to ms for the streams closed to be closed (a stream drains what it
// holds on a thread of its own): true when none is open.
bool paStreamsClosedWithin(int ms);
// Opens at *rate, else at the device's own rate (returned in *rate). A card,
// or a plug-in of one, opens with all its channels. A sound server's device
// (the ALSA "default", "pipewire" or "pulse" that hands the stream to the
// desktop's server) opens at the rate the server plays at, with two
// channels, front left and right, or with the server's own speakers for
// BASS_DEVICE_CPSPEAKERS, or eight for BASS_DEVICE_SPEAKERS. The stream
// rests while the engine sleeps idle and starts again when sound comes.
std::unique_ptr<tySink> makePaSink(int paIndex, uint32_t flags, int* rate, int* speakers, int* err);

// The rate and channels of the desktop sound server's default output; zeros
// when no server answers (SoundServer.cpp).
struct tySoundServerFormat {
  int rate = 0, channels = 0;
};
tySoundServerFormat soundServerFormat();
// The shortest cycle a PipeWire server runs at, in frames at `rate`: its
// forced one, else its least; 0 when no PipeWire server answers
// (ServerCycle.cpp).
int soundServerCycleFrames(int rate);

bool asioAnyInited();
bool asioNeedsTime();       // a started "ASIO" device has a procedure to call
void quietJackMessages();   // binds JACK, whose missing server is no news
bool renderAsioDevices(int64_t frames, bool virtualClock, int64_t cap);  // true: more was writable than cap

