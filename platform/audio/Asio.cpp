// The multichannel "ASIO" calls, over JACK (loaded at run time, so the
// program starts without it) and over the WAV-file device for tests. The
// engine thread calls the enabled channel procedures once per block, ahead of
// the hardware; the JACK process callback only copies the result out.
#include "Engine.h"
#include "Outputs.h"

#include <jack/jack.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

namespace {

using Lock = tyEngineLock;
thread_local int tlAsioError = 0;
thread_local int tlAsioDevice = -1;

BOOL asioFail(int code) {
  tlAsioError = code;
  return FALSE;
}
BOOL asioOk() {
  tlAsioError = BASS_OK;
  return TRUE;
}

// ---- JACK, bound by name ------------------------------------------------------

struct tyJackApi {
  bool loaded = false;
  decltype(&jack_client_open) client_open = nullptr;
  decltype(&jack_client_close) client_close = nullptr;
  decltype(&jack_get_sample_rate) get_sample_rate = nullptr;
  decltype(&jack_get_buffer_size) get_buffer_size = nullptr;
  decltype(&jack_port_register) port_register = nullptr;
  decltype(&jack_port_get_buffer) port_get_buffer = nullptr;
  decltype(&jack_port_name) port_name = nullptr;
  decltype(&jack_set_process_callback) set_process_callback = nullptr;
  decltype(&jack_on_shutdown) on_shutdown = nullptr;
  decltype(&jack_activate) activate = nullptr;
  decltype(&jack_deactivate) deactivate = nullptr;
  decltype(&jack_get_ports) get_ports = nullptr;
  decltype(&jack_connect) connect = nullptr;
  decltype(&jack_free) free_ = nullptr;
};

tyJackApi& jackApi() {
  static tyJackApi api = [] {
    tyJackApi a;
    void* lib = dlopen("libjack.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return a;
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    a.loaded = bind(a.client_open, "jack_client_open") && bind(a.client_close, "jack_client_close") &&
               bind(a.get_sample_rate, "jack_get_sample_rate") && bind(a.get_buffer_size, "jack_get_buffer_size") &&
               bind(a.port_register, "jack_port_register") && bind(a.port_get_buffer, "jack_port_get_buffer") &&
               bind(a.port_name, "jack_port_name") && bind(a.set_process_callback, "jack_set_process_callback") &&
               bind(a.on_shutdown, "jack_on_shutdown") && bind(a.activate, "jack_activate") &&
               bind(a.deactivate, "jack_deactivate") && bind(a.get_ports, "jack_get_ports") &&
               bind(a.connect, "jack_connect") && bind(a.free_, "jack_free");
    // A missing server is an ordinary answer here, not something to print.
    using tyMsgFn = void (*)(void (*)(const char*));
    auto quiet = [](const char*) {};
    if (auto f = reinterpret_cast<tyMsgFn>(dlsym(lib, "jack_set_error_function"))) f(quiet);
    if (auto f = reinterpret_cast<tyMsgFn>(dlsym(lib, "jack_set_info_function"))) f(quiet);
    return a;
  }();
  return api;
}

// One JACK client: N playback ports fed from a single-producer ring.
class tyJackOut {
public:
  ~tyJackOut() { close(); }

  bool open() {
    tyJackApi& j = jackApi();
    if (!j.loaded) return false;
    jack_status_t status;
    client_ = j.client_open("jixplay", JackNoStartServer, &status);
    if (!client_) return false;
    rate_ = static_cast<int>(j.get_sample_rate(client_));
    period_ = static_cast<int>(j.get_buffer_size(client_));
    periodNs_ = static_cast<int64_t>(period_) * 1000000000LL / std::max(rate_, 1);
    margin_ = std::min(kStartMarginNs, periodNs_);
    const char** phys = j.get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    int n = 0;
    while (phys && phys[n]) ++n;
    if (phys) j.free_(phys);
    chans_ = std::clamp(n, 2, kMaxChans);
    return true;
  }

  bool start() {
    tyJackApi& j = jackApi();
    if (!client_) return false;
    for (int i = 0; i < chans_ && !ports_[chans_ - 1]; ++i) {
      std::string name = "out_" + std::to_string(i + 1);
      if (!ports_[i]) ports_[i] = j.port_register(client_, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
      if (!ports_[i]) return false;
    }
    capacity_ = 1;
    while (capacity_ < static_cast<size_t>(std::max(rate_ / 2, 4 * period_))) capacity_ <<= 1;
    ring_.assign(capacity_ * chans_, 0.0f);
    j.set_process_callback(client_, &tyJackOut::process, this);
    j.on_shutdown(client_, &tyJackOut::shutdown, this);
    if (j.activate(client_) != 0) return false;
    // Connect in order to the physical playback ports.
    const char** phys = j.get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    for (int i = 0; phys && phys[i] && i < chans_; ++i) j.connect(client_, j.port_name(ports_[i]), phys[i]);
    if (phys) j.free_(phys);
    active_ = true;
    return true;
  }

  void stop() {
    if (client_ && active_) jackApi().deactivate(client_);
    active_ = false;
  }

  void close() {
    stop();
    if (client_) jackApi().client_close(client_);
    client_ = nullptr;
  }

  // Keeps one period queued, rendered as late as is safe: each process
  // cycle takes the queued period and wakes the engine, which renders the
  // next one a margin before the server's next cycle is due. A change made
  // before then is heard in that cycle.
  int64_t writable() const {
    if (!active_ || gone_.load()) return 0;
    const int64_t fill = queued();
    if (fill >= period_ || monotonicNs() < dueNs()) return 0;
    return period_ - fill;
  }

  // When the engine should render next; INT64_MAX: at the next cycle's wake.
  int64_t nextDueNs() const {
    if (!active_ || gone_.load() || queued() >= period_) return INT64_MAX;
    return dueNs();
  }

  void write(const float* f, int64_t n) {
    size_t w = w_.load(std::memory_order_relaxed);
    for (int64_t i = 0; i < n; ++i)
      std::memcpy(&ring_[((w + i) & (capacity_ - 1)) * chans_], f + i * chans_, sizeof(float) * chans_);
    w_.store(w + n, std::memory_order_release);
  }

  // Once a cycle, when its period is complete: how much time was left before
  // the server's next cycle. Too little and the margin grows; after an
  // underrun the next periods are rendered a whole period ahead; with time
  // to spare the margin shrinks slowly (seconds), down to a floor.
  void noteWritten() {
    const uint64_t cycle = cycles_.load(std::memory_order_acquire);
    if (queued() < period_ || cycle == adaptedCycle_ || cycle == 0) return;
    adaptedCycle_ = cycle;
    const int64_t slack = cycleNs_.load(std::memory_order_acquire) + periodNs_ - monotonicNs();
    const int underruns = underruns_.load(std::memory_order_relaxed);
    if (underruns != seenUnderruns_) margin_ = periodNs_;
    seenUnderruns_ = underruns;
    if (slack < kSafetyNs)
      margin_ += kSafetyNs - slack;
    else if (slack > 3 * kSafetyNs)
      margin_ -= periodNs_ * periodNs_ / kShrinkOverNs;  // a whole period in kShrinkOverNs
    margin_ = std::clamp(margin_, std::min(kMinMarginNs, periodNs_), periodNs_);
  }

  int rate() const { return rate_; }
  int chans() const { return chans_; }
  int period() const { return period_; }
  bool gone() const { return gone_.load(); }

private:
  // The JACK process callback: copy out, silence on underrun, wake the
  // engine for the next period; no lock, no allocation, no system call but
  // the wake.
  static int process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<tyJackOut*>(arg);
    tyJackApi& j = jackApi();
    const int64_t now = monotonicNs();
    const int64_t since = now - self->cycleNs_.exchange(now, std::memory_order_acq_rel);
    size_t r = self->r_.load(std::memory_order_relaxed);
    size_t w = self->w_.load(std::memory_order_acquire);
    size_t n = std::min<size_t>(frames, w - r);
    // An underrun in a cycle that came on time: the engine rendered too
    // late. The first cycles come before it has rendered anything, and a
    // server catching up after its own xrun runs cycles back to back.
    if (n < frames && self->cycles_.load(std::memory_order_relaxed) > 2 && since > self->periodNs_ * 3 / 4)
      self->underruns_.fetch_add(1, std::memory_order_relaxed);
    self->cycles_.fetch_add(1, std::memory_order_release);
    for (int c = 0; c < self->chans_; ++c) {
      auto* out = static_cast<float*>(j.port_get_buffer(self->ports_[c], frames));
      for (size_t i = 0; i < n; ++i) out[i] = self->ring_[((r + i) & (self->capacity_ - 1)) * self->chans_ + c];
      std::memset(out + n, 0, sizeof(float) * (frames - n));
    }
    self->r_.store(r + n, std::memory_order_release);
    engineDeviceTookPeriod();
    return 0;
  }
  static void shutdown(void* arg) { static_cast<tyJackOut*>(arg)->gone_ = true; }

  int64_t queued() const {
    return static_cast<int64_t>(w_.load(std::memory_order_relaxed) - r_.load(std::memory_order_acquire));
  }
  // Before the first cycle there is no time to wait for.
  int64_t dueNs() const {
    const int64_t at = cycleNs_.load(std::memory_order_acquire);
    return at == 0 ? 0 : at + periodNs_ - margin_;
  }

  static constexpr int64_t kMinMarginNs = 1000000;   // the least time left for a render
  static constexpr int64_t kStartMarginNs = 2000000;
  static constexpr int64_t kSafetyNs = 300000;      // less left than this at the end: start earlier
  static constexpr int64_t kShrinkOverNs = 4000000000LL;

  jack_client_t* client_ = nullptr;
  jack_port_t* ports_[kMaxChans] = {};
  int rate_ = 48000, period_ = 256, chans_ = 2;
  int64_t periodNs_ = 5333333;
  // Engine side, under the engine mutex.
  int64_t margin_ = kStartMarginNs;
  uint64_t adaptedCycle_ = 0;
  int seenUnderruns_ = 0;
  // Written by the process callback.
  std::atomic<int64_t> cycleNs_{0};
  std::atomic<uint64_t> cycles_{0};
  std::atomic<int> underruns_{0};
  bool active_ = false;
  size_t capacity_ = 0;
  std::vector<float> ring_;
  std::atomic<size_t> w_{0}, r_{0};
  std::atomic<bool> gone_{false};
};

// ---- devices ------------------------------------------------------------------

enum { ASIO_WAVFILE, ASIO_JACK };

struct tyAsioChan {
  ASIOPROC* proc = nullptr;
  void* user = nullptr;
  int joinedTo = -1;   // the channel whose procedure also fills this one
  DWORD format = BASS_ASIO_FORMAT_FLOAT;
  float volume = 1.0f;
  float level = 0.0f;
};

struct tyAsioDev {
  std::string name, driver;
  int kind = ASIO_WAVFILE;
  bool inited = false, started = false;
  int rate = 48000, outputs = 2;
  float master = 1.0f;
  tyAsioChan ch[kMaxChans];
  std::unique_ptr<tySink> wav;
  std::unique_ptr<tyJackOut> jack;
  std::vector<float> mix, buf;
  std::vector<DWORD> pulled;   // decoding channels the procedures read
};

std::deque<tyAsioDev> gAsio;
std::atomic<uint64_t> gAsioOpenings{0};  // bumped by every init and free: remembered levels go stale
bool gAsioListed = false, gJackListed = false;
std::atomic<int64_t> gAsioNextDue{INT64_MAX};  // as of the engine's last pass

// The list is walked upwards until a number fails: a JACK server that was
// not running at an earlier walk is looked for again at the end of the list.
void listAsio() {
  if (!gAsioListed) {
    gAsioListed = true;
    if (const char* f = std::getenv("JIX_AUDIO_FILE"); f && *f) {
      tyAsioDev d;
      d.name = "WAV file";
      d.driver = f;
      gAsio.push_back(std::move(d));
    }
  }
  if (gJackListed) return;
  // JACK is listed only when a server answers; none is started for us.
  tyJackOut probe;
  if (probe.open()) {
    tyAsioDev d;
    d.name = "JACK";
    d.driver = "jack";
    d.kind = ASIO_JACK;
    d.rate = probe.rate();
    d.outputs = probe.chans();
    gAsio.push_back(std::move(d));
    gJackListed = true;
  }
}

tyAsioDev* current() {
  if (tlAsioDevice < 0 || tlAsioDevice >= static_cast<int>(gAsio.size())) return nullptr;
  tyAsioDev* d = &gAsio[tlAsioDevice];
  return d->inited ? d : nullptr;
}

bool validOutput(const tyAsioDev* d, BOOL input, DWORD channel) {
  return !input && channel < static_cast<DWORD>(d->outputs);
}

// Renders n frames of one device: each enabled channel's procedure fills
// itself and the channels joined to it, interleaved.
void renderAsio(tyAsioDev& d, int64_t n) {
  const int outs = d.outputs;
  std::fill(d.mix.begin(), d.mix.begin() + n * outs, 0.0f);
  for (int c = 0; c < outs; ++c) {
    tyAsioChan& head = d.ch[c];
    if (!head.proc || head.joinedTo >= 0) continue;
    int width = 1;
    while (c + width < outs && d.ch[c + width].joinedTo == c) ++width;
    DWORD bytes = static_cast<DWORD>(n * width * sizeof(float));
    ASIOPROC* proc = head.proc;
    void* user = head.user;
    DWORD got = runUnlocked([&] { return proc(FALSE, static_cast<DWORD>(c), d.buf.data(), bytes, user); });
    // Another thread may have freed or remade the device meanwhile.
    if (!d.inited || d.outputs != outs) return;
    int64_t frames = std::min<int64_t>(n, got / (width * sizeof(float)));
    for (int k = 0; k < width; ++k) {
      tyAsioChan& ch = d.ch[c + k];
      float g = ch.volume * d.master, peak = 0;
      for (int64_t i = 0; i < frames; ++i) {
        float v = d.buf[static_cast<size_t>(i * width + k)] * g;
        d.mix[static_cast<size_t>(i * outs + c + k)] = v;
        peak = std::max(peak, std::fabs(v));
      }
      ch.level = peak;
    }
  }
  if (d.wav) d.wav->write(d.mix.data(), n);
  if (d.jack) d.jack->write(d.mix.data(), n);
}

}  // namespace

void quietJackMessages() { jackApi(); }

bool asioAnyInited() {
  for (const tyAsioDev& d : gAsio)
    if (d.inited) return true;
  return false;
}

bool asioNeedsTime() {
  for (const tyAsioDev& d : gAsio) {
    if (!d.inited || !d.started) continue;
    for (const tyAsioChan& c : d.ch)
      if (c.proc) return true;
  }
  return false;
}

// Called by the engine with gEngineMutex held (let go around the procedures).
bool renderAsioDevices(int64_t frames, bool virtualClock, int64_t cap) {
  bool more = false;
  // By index: another thread may list a device while a procedure runs.
  for (size_t i = 0; i < gAsio.size(); ++i) {
    tyAsioDev& d = gAsio[i];
    if (!d.inited || !d.started) continue;
    if (d.jack && d.jack->gone()) {
      d.started = false;  // the server went away: the device is no longer running
      continue;
    }
    int64_t want = virtualClock ? frames : d.wav ? d.wav->writable() : d.jack ? d.jack->writable() : 0;
    if (want > cap) {
      want = cap;
      more = true;
    }
    while (want > 0 && d.inited) {
      // The mixers the procedures read fire their due syncs first, and the
      // block ends at the next one, so that a callback on one mixer acts on
      // another from the same frame.
      int64_t k = std::min<int64_t>(want, kBlock);
      auto& p = d.pulled;
      p.erase(std::remove_if(p.begin(), p.end(), [](DWORD h) { return findChan(h) == nullptr; }), p.end());
      for (DWORD h : p)
        if (tyChan* c = findChan(h)) fireDueSyncs(c);
      for (DWORD h : p)
        if (tyChan* c = findChan(h)) k = framesToNextSync(c, k);
      gPullRecorder = &d.pulled;
      renderAsio(d, k);
      gPullRecorder = nullptr;
      want -= k;
    }
    if (d.inited && d.jack) d.jack->noteWritten();
  }
  int64_t due = INT64_MAX;
  for (size_t i = 0; i < gAsio.size(); ++i)
    if (gAsio[i].inited && gAsio[i].started && gAsio[i].jack) due = std::min(due, gAsio[i].jack->nextDueNs());
  gAsioNextDue.store(due, std::memory_order_relaxed);
  return more;
}

int64_t asioNextDueNs() { return gAsioNextDue.load(std::memory_order_relaxed); }

DWORD BASS_ASIO_GetVersion() { return 0x01040000; }

BOOL BASS_ASIO_GetDeviceInfo(DWORD device, BASS_ASIO_DEVICEINFO* info) {
  Lock lk;
  if (device >= gAsio.size()) listAsio();
  if (!info || device >= gAsio.size()) return asioFail(BASS_ERROR_DEVICE);
  info->name = gAsio[device].name.c_str();
  info->driver = gAsio[device].driver.c_str();
  return asioOk();
}

BOOL BASS_ASIO_Init(int device, DWORD) {
  {
    Lock lk;
    if (device == -1) device = 0;
    if (device >= static_cast<int>(gAsio.size())) listAsio();
    if (device < 0 || device >= static_cast<int>(gAsio.size())) return asioFail(BASS_ERROR_DEVICE);
    tyAsioDev& d = gAsio[device];
    tlAsioDevice = device;
    if (d.inited) return asioFail(BASS_ERROR_ALREADY);
    if (d.kind == ASIO_JACK) {
      // Connecting to the server can take a while: with the engine lock let
      // go, so that the other outputs play on meanwhile.
      auto jack = std::make_unique<tyJackOut>();
      lk.unlock();
      const bool opened = jack->open();
      lk.lock();
      // d still names the device: a deque keeps its elements in place.
      if (!opened) return asioFail(BASS_ERROR_DRIVER);
      if (d.inited) return asioFail(BASS_ERROR_ALREADY);  // another thread was quicker
      d.jack = std::move(jack);
      d.rate = d.jack->rate();
      d.outputs = d.jack->chans();
    } else {
      const char* ch = std::getenv("JIX_AUDIO_FILE_CHANS");
      d.outputs = ch ? std::clamp(std::atoi(ch), 1, kMaxChans) : 2;
    }
    for (tyAsioChan& c : d.ch) c = tyAsioChan{};
    d.master = 1.0f;
    d.mix.assign(static_cast<size_t>(kBlock) * d.outputs, 0.0f);
    d.buf.assign(static_cast<size_t>(kBlock) * d.outputs, 0.0f);
    d.inited = true;
    ++gAsioOpenings;
  }
  startNotifier();
  startEngineThread();
  return asioOk();
}

BOOL BASS_ASIO_Free() {
  {
    Lock lk;
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (d->wav) d->wav->close();
    d->wav.reset();
    d->jack.reset();
    d->inited = d->started = false;
    ++gAsioOpenings;
  }
  stopEngineThreadIfIdle();
  return asioOk();
}

BOOL BASS_ASIO_SetDevice(DWORD device) {
  Lock lk;
  if (device >= gAsio.size()) return asioFail(BASS_ERROR_DEVICE);
  if (!gAsio[device].inited) return asioFail(BASS_ERROR_INIT);
  tlAsioDevice = static_cast<int>(device);
  return asioOk();
}

DWORD BASS_ASIO_GetDevice() {
  Lock lk;
  if (!current()) {
    tlAsioError = BASS_ERROR_INIT;
    return static_cast<DWORD>(-1);
  }
  asioOk();
  return static_cast<DWORD>(tlAsioDevice);
}

BOOL BASS_ASIO_GetInfo(BASS_ASIO_INFO* info) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (!info) return asioFail(BASS_ERROR_ILLPARAM);
  *info = BASS_ASIO_INFO{};
  std::strncpy(info->name, d->name.c_str(), sizeof info->name - 1);
  info->version = 1;
  info->inputs = 0;
  info->outputs = static_cast<DWORD>(d->outputs);
  DWORD period = d->jack ? static_cast<DWORD>(d->jack->period()) : kBlock;
  info->bufmin = info->bufmax = info->bufpref = period;
  info->bufgran = 0;
  return asioOk();
}

int BASS_ASIO_ErrorGetCode() { return tlAsioError; }

double BASS_ASIO_GetRate() {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) {
    tlAsioError = BASS_ERROR_INIT;
    return -1.0;
  }
  asioOk();
  return d->rate;
}

BOOL BASS_ASIO_SetRate(double rate) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  int r = static_cast<int>(std::lround(rate));
  if (r == d->rate) return asioOk();
  // JACK's rate belongs to its server; the file device can change before it starts.
  if (d->kind == ASIO_JACK || d->started || r < 8000 || r > 384000) return asioFail(BASS_ERROR_FORMAT);
  d->rate = r;
  return asioOk();
}

DWORD BASS_ASIO_GetLatency(BOOL input) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d || input) {
    tlAsioError = d ? BASS_ERROR_ILLPARAM : BASS_ERROR_INIT;
    return static_cast<DWORD>(-1);
  }
  asioOk();
  return static_cast<DWORD>(d->jack ? 2 * d->jack->period() : 0);  // the queued period and the one playing
}

BOOL BASS_ASIO_ControlPanel() {
  Lock lk;
  return current() ? asioOk() : asioFail(BASS_ERROR_INIT);
}

BOOL BASS_ASIO_ChannelReset(BOOL input, int channel, DWORD flags) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (input) return asioOk();
  int from = channel < 0 ? 0 : channel, to = channel < 0 ? d->outputs - 1 : channel;
  if (channel >= d->outputs) return asioFail(BASS_ERROR_ILLPARAM);
  for (int c = from; c <= to; ++c) {
    if (flags & BASS_ASIO_RESET_ENABLE) d->ch[c].proc = nullptr;
    if (flags & BASS_ASIO_RESET_JOIN) d->ch[c].joinedTo = -1;
  }
  return asioOk();
}

BOOL BASS_ASIO_ChannelEnable(BOOL input, DWORD channel, ASIOPROC* proc, void* user) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (!validOutput(d, input, channel)) return asioFail(BASS_ERROR_ILLPARAM);
  d->ch[channel].proc = proc;
  d->ch[channel].user = user;
  engineNoteWork();
  return asioOk();
}

BOOL BASS_ASIO_ChannelJoin(BOOL input, DWORD channel, int channel2) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (!validOutput(d, input, channel) || channel2 >= d->outputs || channel2 == static_cast<int>(channel))
    return asioFail(BASS_ERROR_ILLPARAM);
  d->ch[channel].joinedTo = channel2;
  return asioOk();
}

BOOL BASS_ASIO_ChannelSetFormat(BOOL input, DWORD channel, DWORD format) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (!validOutput(d, input, channel)) return asioFail(BASS_ERROR_ILLPARAM);
  if (format != BASS_ASIO_FORMAT_FLOAT) return asioFail(BASS_ERROR_FORMAT);  // procedures give float
  d->ch[channel].format = format;
  return asioOk();
}

BOOL BASS_ASIO_ChannelSetRate(BOOL input, DWORD channel, double rate) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (!validOutput(d, input, channel)) return asioFail(BASS_ERROR_ILLPARAM);
  // Channels run at the device rate: the mixers feeding them are made at it.
  if (static_cast<int>(std::lround(rate)) != d->rate) return asioFail(BASS_ERROR_FORMAT);
  return asioOk();
}

BOOL BASS_ASIO_ChannelSetVolume(BOOL input, int channel, float volume) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (volume < 0) return asioFail(BASS_ERROR_ILLPARAM);
  if (channel == -1 && !input) {
    d->master = volume;
    return asioOk();
  }
  if (channel < 0 || !validOutput(d, input, static_cast<DWORD>(channel))) return asioFail(BASS_ERROR_ILLPARAM);
  d->ch[channel].volume = volume;
  return asioOk();
}

float BASS_ASIO_ChannelGetLevel(BOOL input, DWORD channel) {
  // The meters read this every pass: while the engine renders, a thread gets
  // the level it read last of the same channel of the same opening.
  struct tyLast {
    uint64_t opening;
    float level;
  };
  static thread_local std::map<std::pair<int, DWORD>, tyLast> last;
  const std::pair<int, DWORD> key{tlAsioDevice, channel};
  Lock lk(std::try_to_lock);
  if (!lk.owns()) {
    auto it = last.find(key);
    if (it != last.end() && it->second.opening == gAsioOpenings.load()) {
      asioOk();
      return it->second.level;
    }
    lk.lock();
  }
  tyAsioDev* d = current();
  if (!d || !validOutput(d, input, channel)) {
    tlAsioError = d ? BASS_ERROR_ILLPARAM : BASS_ERROR_INIT;
    return -1.0f;
  }
  asioOk();
  last[key] = {gAsioOpenings.load(), d->ch[channel].level};
  return d->ch[channel].level;
}

BOOL BASS_ASIO_Start(DWORD, DWORD) {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (d->started) return asioFail(BASS_ERROR_ALREADY);
  if (d->kind == ASIO_JACK) {
    if (!d->jack || !d->jack->start()) return asioFail(BASS_ERROR_DRIVER);
  } else {
    int err = BASS_OK;
    d->wav = makeWavSink(d->driver, d->rate, d->outputs, &err);
    if (!d->wav) return asioFail(err);
  }
  d->started = true;
  engineNoteWork();
  return asioOk();
}

BOOL BASS_ASIO_Stop() {
  Lock lk;
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (!d->started) return asioFail(BASS_ERROR_START);
  if (d->jack) d->jack->stop();
  if (d->wav) d->wav->close();
  d->wav.reset();
  d->started = false;
  return asioOk();
}

BOOL BASS_ASIO_IsStarted() {
  Lock lk;
  tyAsioDev* d = current();
  return d && d->started ? TRUE : FALSE;
}
