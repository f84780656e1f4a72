#include "Outputs.h"

#include "Engine.h"
#include "JixAudio.h"
#include "WavWriter.h"

#include <alsa/asoundlib.h>
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace {

using Clock = std::chrono::steady_clock;
// Frames per hardware callback: 256 up to 48 kHz, and as many more at a
// higher rate as keep a period about 5.3 ms long. The period is the time a
// late feeder has, and a sound server's cycle follows it (PipeWire's ALSA
// plug-in asks its server for cycles of one period): at 96 kHz a period of
// 256 frames gives the server 2.7 ms cycles, which a loaded machine misses
// now and then, losing a cycle of sound.
int periodFrames(double rate) {
  int frames = 256;
  while (frames * 48000.0 < 256 * rate * 0.99) frames *= 2;
  return frames;
}
// PortAudio's ALSA stream takes the latency asked as the nearest whole
// number of periods, and its device buffer holds one period more. A
// device's default low latency is a time, reckoned at its default rate: at
// a higher rate the same time is more frames, and past one and a half
// periods it rounds up to a whole period more of buffer, which every sound
// waits for (a sound server's device, reckoned at 44.1 kHz, does so at
// 48 kHz). Asked as the whole periods that fit within that time, the
// latency is never more than the default, at any rate.
double wholePeriods(double seconds, double rate, int period) {
  return std::max(1.0, std::floor(seconds * rate / period + 1e-6)) * period / rate;
}
// Frames rounded up to whole periods.
int64_t wholePeriodFrames(int64_t frames, int period) { return (frames + period - 1) / period * period; }
// A hardware stream rests after a quarter second of nothing but silence past
// its latency: a short pause between two cues keeps it going.
constexpr int kRestAfterDivisor = 4;

// PortAudio's thread that feeds the device from our ring, named for its job
// and at real-time priority when the system grants it (above the engine's:
// it only copies, and a late copy under load lets the device, or a sound
// server's cycle, find the device buffer empty); without the grant it runs
// at normal priority.
void prepareFeederThread() {
  pthread_setname_np(pthread_self(), "audio feeder");
  sched_param sp{};
  sp.sched_priority = 70;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
}

// Whether this process's threads get the real-time priority they ask for
// (the feeder's, the engine's): tried once on the calling thread and put
// back. A desktop rarely grants it; its sound server has it from its own
// helper, and our threads at normal priority are then late now and then
// under load, where the server's cycle finds nothing to take.
bool realTimeGranted() {
  static const bool granted = [] {
    int policy = 0;
    sched_param old{};
    if (pthread_getschedparam(pthread_self(), &policy, &old) != 0) return false;
    sched_param sp{};
    sp.sched_priority = 1;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) != 0) return false;
    pthread_setschedparam(pthread_self(), policy, &old);
    return true;
  }();
  return granted;
}
// Without it, the periods more that the device buffer holds (and with it
// our ring, which holds as much): the time a feeder or an engine at normal
// priority may be late.
constexpr int kDeviceSlackPeriods = 2;

// Real time without hardware: the frames due since the start, less those
// already rendered. After a long stall the backlog is dropped, not rushed.
class tyClockPace {
public:
  explicit tyClockPace(int rate) : rate_(rate) { restart(); }
  void restart() {
    t0_ = Clock::now();
    done_ = 0;
  }
  // Goes on from where another pace of the same rate stood.
  void continueFrom(Clock::time_point t0, int64_t done) {
    t0_ = t0;
    done_ = done;
  }
  Clock::time_point start() const { return t0_; }
  int64_t done() const { return done_; }
  // What is due now; *dropped (when given) takes the frames the stall rule
  // dropped.
  int64_t due(int64_t* dropped = nullptr) {
    double secs = std::chrono::duration<double>(Clock::now() - t0_).count();
    int64_t target = static_cast<int64_t>(secs * rate_);
    if (target - done_ > rate_ / 2) {
      if (dropped) *dropped = target - rate_ / 50 - done_;
      done_ = target - rate_ / 50;
    }
    return std::max<int64_t>(0, target - done_);
  }
  void advance(int64_t n) { done_ += n; }
  // Every frame due until now, without the stall rule's drop.
  int64_t dueWhole() {
    double secs = std::chrono::duration<double>(Clock::now() - t0_).count();
    return std::max<int64_t>(0, static_cast<int64_t>(secs * rate_) - done_);
  }

private:
  int rate_;
  Clock::time_point t0_;
  int64_t done_ = 0;
};

class tyClockSink : public tySink {
public:
  explicit tyClockSink(int rate) : pace_(rate) {}
  int64_t writable() override { return pace_.due(); }
  void write(const float*, int64_t n) override { pace_.advance(n); }
  void restartClock() override { pace_.restart(); }
  int64_t skipIdle() override {
    const int64_t n = pace_.dueWhole();
    pace_.advance(n);
    return n;
  }

private:
  tyClockPace pace_;
};

// The one WAV file is either the output device or the "ASIO" device, never
// both at once: the second opener finds it busy.
std::atomic<bool> gWavFileBusy{false};

// The file keeps the wall clock's time from the device's first opening in
// real time to its last closing: a device closed and opened again (the
// outputs reopened) goes on in the same file, the time it was closed in
// silence. What the last real-time close left, under gWavResumeMutex;
// forgotten by the virtual clock, whose renders start a file of their own.
struct tyWavResume {
  bool valid = false;
  std::string path;
  int rate = 0, chans = 0;
  uint64_t dataBytes = 0;
  Clock::time_point t0;
  int64_t done = 0;
};
std::mutex gWavResumeMutex;
tyWavResume gWavResume;
}  // namespace

void forgetWavFileTimeline() {
  std::lock_guard<std::mutex> lk(gWavResumeMutex);
  gWavResume = tyWavResume{};
}

namespace {

class tyWavSink : public tySink {
public:
  tyWavSink(int rate, int chans) : pace_(rate), rate_(rate), chans_(chans) {}
  ~tyWavSink() override { close(); }
  bool open(const std::string& path, int rate) {
    if (gWavFileBusy.exchange(true)) return false;
    owner_ = true;
    path_ = path;
    tyWavResume r;
    {
      std::lock_guard<std::mutex> lk(gWavResumeMutex);
      if (!gVirtualClock.load()) r = gWavResume;
      gWavResume.valid = false;
    }
    if (r.valid && r.path == path && r.rate == rate && r.chans == chans_ && wav_.reopen(path, r.dataBytes)) {
      // The time it was closed is silence, at once.
      pace_.continueFrom(r.t0, r.done);
      skipIdle();
      return true;
    }
    if (wav_.open(path, rate, chans_, true)) return true;
    close();
    return false;
  }
  // A stall of the engine is written as silence, as the time it slept is:
  // every later frame stays at its moment's place in the file.
  int64_t writable() override {
    int64_t dropped = 0;
    const int64_t n = pace_.due(&dropped);
    writeSilence(dropped);
    return n;
  }
  void write(const float* f, int64_t n) override {
    pace_.advance(n);
    wav_.write(f, sizeof(float) * n * chans_);
  }
  // In real time the file ends at the moment it closes: the time since the
  // last sound is silence.
  void close() override {
    if (wav_.isOpen() && !gVirtualClock.load()) {
      skipIdle();
      std::lock_guard<std::mutex> lk(gWavResumeMutex);
      gWavResume = {true, path_, rate_, chans_, wav_.dataBytes(), pace_.start(), pace_.done()};
    }
    wav_.close();
    if (owner_) gWavFileBusy = false;
    owner_ = false;
  }
  // A start of a started device changes nothing, and one after a stop goes
  // on from the time due: either way the file keeps its timeline.
  void restartClock() override { skipIdle(); }
  // The file keeps its timeline: the time slept is written as silence.
  int64_t skipIdle() override {
    const int64_t n = pace_.dueWhole();
    writeSilence(n);
    pace_.advance(n);
    return n;
  }

private:
  // At once however long: a long rest's silence does not hold up the sound
  // that ends it.
  void writeSilence(int64_t n) {
    if (n > 0) wav_.writeZeros(sizeof(float) * static_cast<uint64_t>(n) * static_cast<uint64_t>(chans_));
  }

  tyClockPace pace_;
  tyWavWriter wav_;
  std::string path_;
  int rate_, chans_;
  bool owner_ = false;
};

// ---- PortAudio ----------------------------------------------------------------

}  // namespace

// PortAudio's table of host APIs to start, in place of its own: ALSA alone.
// Its JACK host API would connect a client of its own to a running JACK
// server at Pa_Initialize, a second client beside our JACK layer's.
extern "C" {
typedef int tyPaHostApiInit(void** hostApi, int index);
tyPaHostApiInit PaAlsa_Initialize;
tyPaHostApiInit* paHostApiInitializers[] = {PaAlsa_Initialize, nullptr};
}

namespace {

std::mutex gPaMutex;
bool gPaReady = false;
// Held while a stream opens, and the streams open: PortAudio can list its
// devices again only while it has none (the numbers move).
std::mutex gPaOpening;
std::atomic<int> gPaStreamsOpen{0};

// ALSA reports every configuration it cannot open on stderr while PortAudio
// looks for devices; a missing card is an ordinary answer here.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool paEnsure() {
  std::lock_guard<std::mutex> lk(gPaMutex);
  if (!gPaReady) {
    snd_lib_error_set_handler(quietAlsa);
    quietJackMessages();
    gPaReady = Pa_Initialize() == paNoError;
  }
  return gPaReady;
}

// ALSA device names carry "(hw:X,Y)", which changes when a card is replugged:
// device maps bind by name, so the suffix is dropped.
std::string stableName(std::string n) {
  size_t p = n.find(" (hw:");
  if (p != std::string::npos) n.erase(p);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// A PortAudio stream and the ring that feeds it. The calls that can block
// in the sound server behind it (a start after a rest, the question of the
// server's cycle and a reopen for a longer one, the close: a server that
// has gone can keep a start waiting for ever) are made on a thread of the
// stream's own, never by the engine with its lock held: the engine only
// asks for them and renders for the stream once they are done. That thread
// holds the stream too, so that one left waiting in a gone server uses
// nothing freed.
class tyPaStream {
public:
  bool open(int index, uint32_t flags, int* rate, int* speakers, int* err) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (!info || info->maxOutputChannels <= 0) {
      *err = BASS_ERROR_DEVICE;
      return false;
    }
    viaServer_ = serverDevice(info->name);
    lowLatency_ = info->defaultLowOutputLatency;
    const tySoundServerFormat server = viaServer_ ? soundServerFormat() : tySoundServerFormat{};
    chans_ = channelsToOpen(*info, viaServer_, flags, server);
    out_ = PaStreamParameters{};
    out_.device = index;
    out_.channelCount = chans_;
    out_.sampleFormat = paFloat32;
    double r = server.rate > 0 ? server.rate : *rate;
    if (Pa_IsFormatSupported(nullptr, &out_, r) != paFormatIsSupported) r = info->defaultSampleRate;
    const PaError e = openStream(r, serverCycleFrames(r));
    if (e != paNoError) {
      *err = e == paDeviceUnavailable ? BASS_ERROR_BUSY : BASS_ERROR_DRIVER;
      if (e == paInvalidSampleRate) *err = BASS_ERROR_FREQ;
      return false;
    }
    capacity_ = 1;
    while (capacity_ < static_cast<size_t>(rate_ / 2)) capacity_ <<= 1;
    ring_.assign(capacity_ * chans_, 0.0f);
    *rate = rate_;
    *speakers = chans_;
    return true;
  }

  int64_t writable() {
    if (busy_.load(std::memory_order_acquire) || !wake() || !keepUpWithServerCycle()) return 0;
    int64_t fill = static_cast<int64_t>(w_.load(std::memory_order_relaxed) - r_.load(std::memory_order_acquire));
    return std::max<int64_t>(0, target_.load(std::memory_order_relaxed) - fill);
  }

  void write(const float* f, int64_t n) {
    size_t w = w_.load(std::memory_order_relaxed);
    for (int64_t i = 0; i < n; ++i)
      std::memcpy(&ring_[((w + i) & (capacity_ - 1)) * chans_], f + i * chans_, sizeof(float) * chans_);
    w_.store(w + n, std::memory_order_release);
  }

  // A stream that stopped by itself, or whose device is gone, answers other
  // than 1; an unplugged card ends the stream this way. A stream at rest
  // stopped on purpose, and fails only if it cannot start again. While its
  // thread acts on it, it is judged once that is done.
  bool failed() {
    if (broken_.load(std::memory_order_acquire)) return true;  // also a stream that could not open again
    if (busy_.load(std::memory_order_acquire) || !stream_) return false;
    return !resting_.load(std::memory_order_acquire) && Pa_IsStreamActive(stream_) != 1;
  }
  int64_t latencyFrames() const { return latency_.load(std::memory_order_relaxed) + target_.load(std::memory_order_relaxed); }
  void underflows(uint64_t* ringShort, uint64_t* deviceShort) const {
    *ringShort = ringShort_.load(std::memory_order_relaxed);
    *deviceShort = deviceShort_.load(std::memory_order_relaxed);
  }
  // What the ring holds, and of what the callbacks took, what the device has
  // not played yet: up to the moment the device said the last buffer taken
  // ends, else the stream's latency.
  int64_t queuedFrames() const {
    const int64_t ring =
        static_cast<int64_t>(w_.load(std::memory_order_acquire) - r_.load(std::memory_order_acquire));
    const int64_t endNs = playedOutNs_.load(std::memory_order_acquire);
    if (endNs == 0) return latency_.load(std::memory_order_relaxed) + ring;
    return ring + std::max<int64_t>(0, (endNs - monotonicNs()) * rate_ / 1000000000LL);
  }

  // ---- the stream's own thread --------------------------------------------
  enum tyOp { OP_NONE, OP_START, OP_REOPEN, OP_CLOSE };

  // Asks the thread for an operation (a close comes after any asked for
  // before it). Until it is done, busy() and the engine renders nothing
  // for the stream.
  void ask(tyOp op) {
    std::lock_guard<std::mutex> lk(opMutex_);
    if (op == OP_CLOSE && !closeAsked_) closeAskedAt_ = std::chrono::steady_clock::now();
    if (op == OP_CLOSE) closeAsked_ = true;
    else op_ = op;
    busy_.store(true, std::memory_order_release);
    opCv_.notify_one();
  }
  bool busy() const { return busy_.load(std::memory_order_acquire); }
  // Waits until the operations asked for are done, at most `ms`; false when
  // they are not.
  bool waitDone(int ms) {
    std::unique_lock<std::mutex> lk(opMutex_);
    return opCv_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return !busy_.load(std::memory_order_acquire); });
  }
  // Waits until the close is done, at most until `ms` after it was asked
  // for; false when it is not.
  bool waitClosed(int ms) {
    std::unique_lock<std::mutex> lk(opMutex_);
    return opCv_.wait_until(lk, closeAskedAt_ + std::chrono::milliseconds(ms), [&] { return closed_; });
  }

  // The thread's loop, until the close: it holds the stream (`self`).
  static void serve(std::shared_ptr<tyPaStream> self) {
    pthread_setname_np(pthread_self(), "audio stream");
    for (;;) {
      tyOp op = OP_NONE;
      {
        std::unique_lock<std::mutex> lk(self->opMutex_);
        self->opCv_.wait(lk, [&] { return self->op_ != OP_NONE || self->closeAsked_; });
        op = self->op_ != OP_NONE ? self->op_ : OP_CLOSE;
        self->op_ = OP_NONE;
      }
      self->run(op);
      std::lock_guard<std::mutex> lk(self->opMutex_);
      if (op == OP_CLOSE) {
        self->closed_ = true;
        self->opCv_.notify_all();
        return;
      }
      if (self->op_ == OP_NONE && !self->closeAsked_) self->busy_.store(false, std::memory_order_release);
      self->opCv_.notify_all();
      engineWake();  // for a start the engine gave up waiting for
    }
  }

private:
  // The ALSA devices that hand the stream to the desktop's sound server
  // (or, without one, to the card's default conversions).
  static bool serverDevice(const char* name) {
    for (const char* n : {"default", "pipewire", "pulse"})
      if (std::strcmp(name, n) == 0) return true;
    return false;
  }

  // A card, or a plug-in of one, has the channels it reports. A server's
  // device takes any count and would give the server that many unplaced
  // channels to mix down: it opens as stereo, which the server places front
  // left and right, or with the speakers asked for: the server's own, or
  // eight.
  static int channelsToOpen(const PaDeviceInfo& info, bool viaServer, uint32_t flags,
                            const tySoundServerFormat& server) {
    int want = 2;
    if (!viaServer) want = info.maxOutputChannels;
    else if (flags & BASS_DEVICE_SPEAKERS) want = 8;
    else if ((flags & BASS_DEVICE_CPSPEAKERS) && server.channels > 0) want = server.channels;
    return std::clamp(want, 1, std::min(info.maxOutputChannels, kMaxChans));
  }

  // The shortest cycle the server behind a server's device runs at, in
  // whole periods; none for a card.
  int64_t serverCycleFrames(double rate) const {
    return viaServer_ ? wholePeriodFrames(soundServerCycleFrames(static_cast<int>(rate)), periodFrames(rate)) : 0;
  }

  // Opens the stream at `rate` with a buffer that holds the server's
  // `cycle`, and sets how far the ring runs ahead of it.
  PaError openStream(double rate, int64_t cycle) {
    const int period = periodFrames(rate);
    const bool slack = !realTimeGranted();
    out_.suggestedLatency = std::max(wholePeriods(lowLatency_, rate, period), cycle / rate) +
                            (slack ? kDeviceSlackPeriods * period / rate : 0.0);
    const PaError e = Pa_OpenStream(&stream_, nullptr, &out_, rate, period, paNoFlag, &tyPaStream::callback, this);
    if (e != paNoError) {
      stream_ = nullptr;
      return e;
    }
    ++gPaStreamsOpen;
    const PaStreamInfo* si = Pa_GetStreamInfo(stream_);
    rate_ = static_cast<int>(si ? si->sampleRate : rate);
    const auto latency = static_cast<int64_t>((si ? si->outputLatency : 0.02) * rate_);
    latency_.store(latency, std::memory_order_relaxed);
    cycle_ = cycle;
    // The ring runs as far ahead as the device buffer holds (PortAudio's
    // ALSA stream reports the buffer less one period as its latency), and at
    // least a server's cycle, which takes a whole cycle of frames in one
    // burst of callbacks. Each callback takes a period and wakes the engine,
    // which renders the next while the device plays. A feeder held back (a
    // loaded machine keeps even a real-time thread waiting some
    // milliseconds now and then) finds the device buffer as empty as the
    // device played it meanwhile, and asks for all of that at once,
    // callback after callback, far quicker than the engine renders between
    // them: a ring that held less would answer a delay the device buffer
    // rode out with silence.
    target_.store(std::max({int64_t{period}, wholePeriodFrames(latency + period, period), cycle}),
                  std::memory_order_relaxed);
    return paNoError;
  }

  bool startStream() {
    silentFrames_ = 0;
    resting_.store(false, std::memory_order_release);
    feederReady_ = false;
    seenAtNs_ = monotonicNs();
    return Pa_StartStream(stream_) == paNoError;
  }

  // On the stream's own thread.
  void run(tyOp op) {
    switch (op) {
      case OP_START:
        // Its callback thread has returned; stopping joins it, as a restart requires.
        if (resting_.load(std::memory_order_acquire)) Pa_AbortStream(stream_);
        broken_.store(!startStream(), std::memory_order_release);
        break;
      case OP_REOPEN: {
        // The server's answer may be long in coming (a frozen server's
        // never comes, and the question gives up): asked here, it holds up
        // only this stream, which plays nothing meanwhile anyway.
        const int64_t cycle = serverCycleFrames(rate_);
        if (cycle <= cycle_) break;
        Pa_AbortStream(stream_);
        Pa_CloseStream(stream_);
        --gPaStreamsOpen;
        broken_.store(openStream(rate_, cycle) != paNoError || !startStream(), std::memory_order_release);
        break;
      }
      case OP_CLOSE:
        if (!stream_) break;
        Pa_StopStream(stream_);
        Pa_CloseStream(stream_);
        --gPaStreamsOpen;
        stream_ = nullptr;
        break;
      case OP_NONE: break;
    }
  }

  // Back from rest: the stream that ended itself starts again, on its own
  // thread, which the engine waits for a little (a start takes a
  // millisecond or two): the first frames are then rendered at once, as
  // the stream's first callbacks take them. A start that does not come in
  // time (its server has gone) is left to its thread, and the engine
  // renders nothing for the stream until it has. On the engine thread.
  bool wake() {
    if (broken_.load(std::memory_order_acquire)) return false;
    if (!resting_.load(std::memory_order_acquire)) return true;
    ask(OP_START);
    return waitDone(kEngineWaitMs) && !broken_.load(std::memory_order_acquire);
  }

  // Another program can force the server's cycle longer while we play (a
  // browser, a recorder): a cycle longer than our device buffer finds it
  // short every time, and the server stops calling for it. A running stream
  // whose callback has not come for much longer than its buffer asks the
  // server its cycle again, and when it grew, is opened again on the same
  // ring with a buffer that holds it: what the ring holds plays on after
  // the gap. Only looked at while the engine runs: the stream at rest costs
  // nothing. On the engine thread, which asks the stream's thread to find
  // out and waits for it only a little.
  bool keepUpWithServerCycle() {
    if (!viaServer_) return true;
    const int64_t now = monotonicNs();
    const uint32_t calls = calls_.load(std::memory_order_relaxed);
    if (calls != seenCalls_) {
      seenCalls_ = calls;
      seenAtNs_ = now;
      return true;
    }
    const int64_t bufferNs = latencyFrames() * 1000000000LL / rate_;
    if (now - seenAtNs_ < std::max(kStalledNs, 4 * bufferNs)) return true;
    seenAtNs_ = now;
    ask(OP_REOPEN);
    return waitDone(kEngineWaitMs) && !broken_.load(std::memory_order_acquire);
  }

  // The device callback: copies from the ring, fills silence on underrun,
  // wakes the engine for the next buffer. No lock, no allocation, no system
  // call but the wake (and, once per start of the stream, its thread's
  // priority). While the engine sleeps idle and the ring is empty,
  // the device only plays silence: once it has played long enough that its
  // buffer holds nothing else, the stream ends itself, so that neither its
  // threads nor the server's wake for nothing; the engine starts it again
  // when it has sound to give (wake).
  static int callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                      PaStreamCallbackFlags status, void* user) {
    auto* self = static_cast<tyPaStream*>(user);
    self->calls_.fetch_add(1, std::memory_order_relaxed);
    self->notePlayedOut(time, frames);
    if (!self->feederReady_) {
      self->feederReady_ = true;
      prepareFeederThread();
    }
    auto* out = static_cast<float*>(output);
    const int ch = self->chans_;
    size_t r = self->r_.load(std::memory_order_relaxed);
    size_t w = self->w_.load(std::memory_order_acquire);
    size_t n = std::min<size_t>(frames, w - r);
    for (size_t i = 0; i < n; ++i)
      std::memcpy(out + i * ch, &self->ring_[((r + i) & (self->capacity_ - 1)) * ch], sizeof(float) * ch);
    std::memset(out + n * ch, 0, sizeof(float) * (frames - n) * ch);
    self->r_.store(r + n, std::memory_order_release);
    if (status & paOutputUnderflow) self->deviceShort_.fetch_add(1, std::memory_order_relaxed);
    if (n < frames && !engineSleepsIdle()) self->ringShort_.fetch_add(1, std::memory_order_relaxed);
    engineDeviceTookPeriod();
    if (n > 0 || !engineSleepsIdle()) {
      self->silentFrames_ = 0;
      return paContinue;
    }
    self->silentFrames_ += static_cast<int64_t>(frames);
    if (self->silentFrames_ < self->latency_.load(std::memory_order_relaxed) + self->rate_ / kRestAfterDivisor)
      return paContinue;
    self->resting_.store(true, std::memory_order_release);
    return paAbort;  // nothing but silence is lost
  }

  // When the device will have played the buffer this callback fills, on
  // the monotonic clock: what the device says its first frame waits, from
  // now, and the buffer's length. Nothing when it says nothing.
  void notePlayedOut(const PaStreamCallbackTimeInfo* time, unsigned long frames) {
    if (!time || time->outputBufferDacTime <= 0 || time->currentTime <= 0) return;
    const double wait = time->outputBufferDacTime - time->currentTime;
    if (wait < 0 || wait > 1.0) return;
    playedOutNs_.store(monotonicNs() + static_cast<int64_t>((wait + static_cast<double>(frames) / rate_) * 1e9),
                       std::memory_order_release);
  }

  // A callback that has not come for this long, while the stream runs,
  // may have stalled on a server cycle longer than its buffer.
  static constexpr int64_t kStalledNs = 100000000;
  // How long the engine, its lock held, waits for the stream's thread to
  // start or reopen the stream.
  static constexpr int kEngineWaitMs = 100;

  // The stream and what its opening set: the engine's and the stream
  // thread's in turn (the engine's while busy_ is down), but for the
  // latency and target, which any thread reads.
  PaStream* stream_ = nullptr;
  PaStreamParameters out_{};
  double lowLatency_ = 0;
  bool viaServer_ = false;
  int chans_ = 2, rate_ = 48000;
  std::atomic<int64_t> latency_{0}, target_{1024};
  int64_t cycle_ = 0;
  size_t capacity_ = 0;
  std::vector<float> ring_;
  std::atomic<size_t> w_{0}, r_{0};
  int64_t silentFrames_ = 0;        // the callback's own
  bool feederReady_ = false;        // the callback's own, set before each start
  std::atomic<bool> resting_{false};
  std::atomic<bool> broken_{false};
  std::atomic<uint32_t> calls_{0};  // callbacks so far
  std::atomic<uint64_t> ringShort_{0}, deviceShort_{0};  // see underflows()
  std::atomic<int64_t> playedOutNs_{0};  // the last buffer taken is played by then (0: not known)
  uint32_t seenCalls_ = 0;          // calls_ when last looked at,
  int64_t seenAtNs_ = 0;            // and when it last changed
  // The stream thread's requests, under opMutex_.
  std::mutex opMutex_;
  std::condition_variable opCv_;
  tyOp op_ = OP_NONE;
  bool closeAsked_ = false, closed_ = false;
  std::chrono::steady_clock::time_point closeAskedAt_;  // the first ask's
  std::atomic<bool> busy_{false};   // an operation asked for is not done yet
};

// How long a close waits for the stream's thread, from when it was asked
// for: a server that has gone can keep it for ever, and the program's
// close-down must go on.
constexpr int kCloseWaitMs = 300;
// How long an opening waits for the stream to start.
constexpr int kStartWaitMs = 2000;

class tyPaSink : public tySink {
public:
  ~tyPaSink() override { close(); }

  bool open(int index, uint32_t flags, int* rate, int* speakers, int* err) {
    if (!s_->open(index, flags, rate, speakers, err)) return false;
    thread_ = std::thread(tyPaStream::serve, s_);
    s_->ask(tyPaStream::OP_START);
    if (s_->waitDone(kStartWaitMs) && !s_->failed()) return true;
    close();
    *err = BASS_ERROR_DRIVER;
    return false;
  }

  int64_t writable() override { return s_->writable(); }
  void write(const float* f, int64_t n) override { s_->write(f, n); }
  bool failed() override { return s_->failed(); }
  int64_t latencyFrames() override { return s_->latencyFrames(); }
  int64_t queuedFrames() override { return s_->queuedFrames(); }
  void underflows(uint64_t* ringShort, uint64_t* deviceShort) override { s_->underflows(ringShort, deviceShort); }

  // Closed on the stream's thread, waited for a little: a stream left
  // waiting in a gone server is let go of, its thread with it.
  void close() override {
    if (!thread_.joinable()) return;
    s_->ask(tyPaStream::OP_CLOSE);
    if (s_->waitClosed(kCloseWaitMs)) thread_.join();
    else thread_.detach();
  }
  // The same without the wait, for the engine with its lock held.
  void closeSoon() override { beginClose(); }
  void beginClose() override {
    if (thread_.joinable()) s_->ask(tyPaStream::OP_CLOSE);
  }

private:
  std::shared_ptr<tyPaStream> s_ = std::make_shared<tyPaStream>();
  std::thread thread_;
};

}  // namespace

std::unique_ptr<tySink> makeClockSink(int rate) { return std::make_unique<tyClockSink>(rate); }

std::unique_ptr<tySink> makeWavSink(const std::string& path, int rate, int chans, int* err) {
  auto s = std::make_unique<tyWavSink>(rate, chans);
  if (gWavFileBusy.load()) {
    *err = BASS_ERROR_BUSY;
    return nullptr;
  }
  if (!s->open(path, rate)) {
    *err = BASS_ERROR_CREATE;
    return nullptr;
  }
  return s;
}

std::vector<tyPaDeviceFacts> paListOutputs() {
  std::vector<tyPaDeviceFacts> v;
  if (!paEnsure()) return v;
  PaHostApiIndex alsa = Pa_HostApiTypeIdToHostApiIndex(paALSA);
  if (alsa < 0) return v;
  const PaHostApiInfo* api = Pa_GetHostApiInfo(alsa);
  for (int i = 0; api && i < api->deviceCount; ++i) {
    PaDeviceIndex d = Pa_HostApiDeviceIndexToDeviceIndex(alsa, i);
    const PaDeviceInfo* info = Pa_GetDeviceInfo(d);
    if (!info || info->maxOutputChannels <= 0) continue;
    v.push_back({d, stableName(info->name), "ALSA", d == api->defaultOutputDevice});
  }
  return v;
}

bool paStreamsClosedWithin(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (gPaStreamsOpen.load() > 0) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool paListAgain() {
  std::unique_lock<std::mutex> opening(gPaOpening, std::try_to_lock);
  if (!opening.owns_lock() || gPaStreamsOpen.load() > 0) return false;
  {
    std::lock_guard<std::mutex> lk(gPaMutex);
    if (gPaReady) Pa_Terminate();
    gPaReady = false;
  }
  paEnsure();
  return true;
}

std::unique_ptr<tySink> makePaSink(int paIndex, uint32_t flags, int* rate, int* speakers, int* err) {
  std::lock_guard<std::mutex> opening(gPaOpening);
  if (!paEnsure()) {
    *err = BASS_ERROR_DRIVER;
    return nullptr;
  }
  auto s = std::make_unique<tyPaSink>();
  if (!s->open(paIndex, flags, rate, speakers, err)) return nullptr;
  return s;
}
