// The multichannel "ASIO" calls, over JACK (loaded at run time, so the
// program starts without it) and over the WAV-file device for tests. The
// engine thread calls the enabled channel procedures once per block, ahead of
// the hardware; the JACK process callback only copies the result out.
#include "Engine.h"
#include "Outputs.h"

#include <jack/jack.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

thread_local constinit int tlAsioError = 0;
thread_local constinit int tlAsioDevice = -1;

namespace {

using Lock = tyEngineLock;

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
  decltype(&jack_set_thread_init_callback) set_thread_init_callback = nullptr;
  decltype(&jack_on_shutdown) on_shutdown = nullptr;
  decltype(&jack_activate) activate = nullptr;
  decltype(&jack_deactivate) deactivate = nullptr;
  decltype(&jack_get_ports) get_ports = nullptr;
  decltype(&jack_connect) connect = nullptr;
  decltype(&jack_free) free_ = nullptr;
  decltype(&jack_set_port_connect_callback) set_port_connect_callback = nullptr;
  decltype(&jack_port_get_connections) port_get_connections = nullptr;
  decltype(&jack_get_client_name) get_client_name = nullptr;
  const char* (*version_string)() = nullptr;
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
               bind(a.set_thread_init_callback, "jack_set_thread_init_callback") &&
               bind(a.on_shutdown, "jack_on_shutdown") && bind(a.activate, "jack_activate") &&
               bind(a.deactivate, "jack_deactivate") && bind(a.get_ports, "jack_get_ports") &&
               bind(a.connect, "jack_connect") && bind(a.free_, "jack_free") &&
               bind(a.set_port_connect_callback, "jack_set_port_connect_callback") &&
               bind(a.port_get_connections, "jack_port_get_connections") &&
               bind(a.get_client_name, "jack_get_client_name");
    // A missing server is an ordinary answer here, not something to print.
    using tyMsgFn = void (*)(void (*)(const char*));
    auto quiet = [](const char*) {};
    if (auto f = reinterpret_cast<tyMsgFn>(dlsym(lib, "jack_set_error_function"))) f(quiet);
    if (auto f = reinterpret_cast<tyMsgFn>(dlsym(lib, "jack_set_info_function"))) f(quiet);
    a.version_string = reinterpret_cast<const char* (*)()>(dlsym(lib, "jack_get_version_string"));
    return a;
  }();
  return api;
}

// The JACK library of the JACK server itself makes its metadata folder in
// /dev/shm (jack_db-<uid>) at every client open, a server running or not,
// and leaves it there. Its server listens on a socket there named for the
// server and the user: without that socket no server runs, and the library
// is not asked. A library of another sound server (one that says it uses
// PipeWire), or a server shared between users, is always asked.
bool jackServerMayRun(const tyJackApi& j) {
  const char* version = j.version_string ? j.version_string() : nullptr;
  if (version && std::strstr(version, "PipeWire")) return true;
  if (std::getenv("JACK_PROMISCUOUS_SERVER")) return true;
  const char* named = std::getenv("JACK_DEFAULT_SERVER");
  const std::string socket = "/dev/shm/jack_" + std::string(named && *named ? named : "default") + "_" +
                             std::to_string(getuid()) + "_0";
  struct stat st {};
  return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool renderJackCycle(class tyJackOut* out);
bool quietJackCycle(class tyJackOut* out, int64_t t0);

// The library starts its threads for a client as the client opens (its
// notification and message threads) and activates (the process thread), and
// a new thread takes the name of the one that starts it: run on a thread of
// its own named for their job, a call leaves none of them with the caller's.
template <class F>
auto onThreadNamed(const char* name, F call) {
  decltype(call()) result{};
  std::thread starter([&] {
    pthread_setname_np(pthread_self(), name);  // before the call starts any
    result = call();
  });
  starter.join();
  return result;
}

// The device's side of a client the server let go of (or a server that went
// away) and of its coming back, under the engine's state (below).
void jackOutputLost(class tyJackOut* out, std::unique_ptr<tySink> pace);
void jackOutputBack(class tyJackOut* out);

// One JACK client: N playback ports. While it runs in real time its process
// callback renders every output, this one straight into the ports' buffers
// (renderJackCycle): nothing is rendered ahead of the server's cycle.
//
// A started client has a keeper thread. It notes where the ports are
// connected, as the connections change; and when the server lets go of the
// client or goes away, it hands the device to the clock (jackOutputLost) and opens the client again until a
// server at the same rate takes it, its ports connected as before
// (jackOutputBack).
class tyJackOut {
public:
  ~tyJackOut() { close(); }

  // The first open takes the name the server gives (another client may
  // hold "jixplay"); opened again, the client asks for that name alone, so
  // that its ports keep the names the other clients know them by.
  bool open() {
    tyJackApi& j = jackApi();
    if (!j.loaded || !jackServerMayRun(j)) return false;
    jack_status_t status;
    const auto options = static_cast<jack_options_t>(JackNoStartServer | (name_.empty() ? 0 : JackUseExactName));
    const std::string name = name_.empty() ? "jixplay" : name_;
    client_ = onThreadNamed("audio jack msgs", [&] { return j.client_open(name.c_str(), options, &status); });
    if (!client_) return false;
    name_ = j.get_client_name(client_);
    rate_ = static_cast<int>(j.get_sample_rate(client_));
    period_ = static_cast<int>(j.get_buffer_size(client_));
    const char** phys = j.get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    int n = 0;
    while (phys && phys[n]) ++n;
    if (phys) j.free_(phys);
    chans_ = std::clamp(n, 2, kMaxChans);
    return true;
  }

  bool start() {
    if (!activate()) return false;
    connectToPhysical();
    startKeeper();
    return true;
  }

  // Waits until no process callback runs; from then on none runs.
  void stop() {
    stopKeeper();
    if (client_ && active_) jackApi().deactivate(client_);
    active_ = false;
  }

  void close() {
    stop();
    if (client_) jackApi().client_close(client_);
    client_ = nullptr;
  }

  // Inside the process callback: the next n frames (interleaved) of the
  // cycle go to the ports; frames beyond the cycle are dropped.
  void write(const float* f, int64_t n) {
    const int64_t k = std::min<int64_t>(n, cycleFrames_ - cycleAt_);
    for (int c = 0; c < chans_; ++c) {
      float* out = buffers_[c] + cycleAt_;
      for (int64_t i = 0; i < k; ++i) out[i] = f[i * chans_ + c];
    }
    cycleAt_ += k;
  }
  int64_t cycleFramesLeft() const { return cycleFrames_ - cycleAt_; }
  int64_t cycleFrames() const { return cycleFrames_; }
  // The whole cycle silent, on the process thread.
  void writeSilence() {
    for (int c = 0; c < chans_; ++c) std::memset(buffers_[c], 0, sizeof(float) * static_cast<size_t>(cycleFrames_));
    cycleAt_ = cycleFrames_;
  }

  int rate() const { return rate_; }
  int chans() const { return chans_; }
  int period() const { return period_; }
  bool gone() const { return gone_.load(); }
  uint64_t silentCycles() const { return silentCycles_.load(std::memory_order_relaxed); }

private:
  // Registers the ports (once per client) and the callbacks, and activates.
  bool activate() {
    tyJackApi& j = jackApi();
    if (!client_) return false;
    for (int i = 0; i < chans_ && !ports_[chans_ - 1]; ++i) {
      std::string name = "out_" + std::to_string(i + 1);
      if (!ports_[i]) ports_[i] = j.port_register(client_, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
      if (!ports_[i]) return false;
    }
    {
      std::lock_guard<std::mutex> lk(threadsMutex_);
      threads_.clear();
      noteThreads_ = false;
    }
    // The library's message thread, shared by its clients, runs the
    // callback within this call: only the client's own threads are noted.
    j.set_thread_init_callback(client_, &tyJackOut::threadInit, this);
    noteThreads_ = true;
    j.set_process_callback(client_, &tyJackOut::process, this);
    j.on_shutdown(client_, &tyJackOut::shutdown, this);
    j.set_port_connect_callback(client_, &tyJackOut::portConnect, this);
    gone_ = false;
    if (onThreadNamed("audio jack", [&] { return j.activate(client_); }) != 0) return false;
    active_ = true;
    return true;
  }

  // The JACK process callback: renders the cycle, or plays silence while
  // it is not the renderer (or could not take the engine's state within
  // half a cycle). No allocation, no disk or decoder call, and no wait but
  // that short one for the engine's state, with its priority lent.
  static int process(jack_nframes_t frames, void* arg) {
    const int64_t t0 = monotonicNs();
    auto* self = static_cast<tyJackOut*>(arg);
    tyJackApi& j = jackApi();
    self->cycleFrames_ = frames;
    self->cycleAt_ = 0;
    for (int c = 0; c < self->chans_; ++c) self->buffers_[c] = static_cast<float*>(j.port_get_buffer(self->ports_[c], frames));
    if (quietJackCycle(self, t0)) return 0;
    if (!renderJackCycle(self)) {
      self->cycleAt_ = 0;
      self->silentCycles_.fetch_add(1, std::memory_order_relaxed);
    }
    for (int c = 0; c < self->chans_; ++c)
      std::memset(self->buffers_[c] + self->cycleAt_, 0, sizeof(float) * static_cast<size_t>(frames - self->cycleAt_));
    return 0;
  }
  // The server let go of the client or went away: the engine thread renders
  // the other outputs again, and the keeper opens the client again.
  static void shutdown(void* arg) {
    auto* self = static_cast<tyJackOut*>(arg);
    self->gone_ = true;
    gRenderer.store(RENDERER_ENGINE, std::memory_order_release);
    engineWake();
    self->wakeKeeper(false);
  }
  static void portConnect(jack_port_id_t, jack_port_id_t, int, void* arg) {
    static_cast<tyJackOut*>(arg)->wakeKeeper(true);
  }
  // On each of the client's threads, before the process thread's first
  // cycle: the render scratch is made there and then, and the thread noted.
  static void threadInit(void* arg) {
    prepareRenderThread(nullptr);
    auto* self = static_cast<tyJackOut*>(arg);
    if (!self->noteThreads_.load()) return;
    std::lock_guard<std::mutex> lk(self->threadsMutex_);
    self->threads_.push_back(static_cast<pid_t>(syscall(SYS_gettid)));
  }
  // A client its server let go of is closed only once the library's threads
  // of it have ended, as they do by themselves: the one that tells of the
  // loss holds a lock of the library's meanwhile, and a close cancels the
  // threads still running where they stand, which would leave that lock held
  // for good (the close, and every later open, waiting on it for ever).
  // Waits at most kThreadsEndMs.
  static constexpr int kThreadsEndMs = 2000;
  void awaitOwnThreadsEnded() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kThreadsEndMs);
    while (ownThreadRuns() && std::chrono::steady_clock::now() < until && !keeperAsked())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool ownThreadRuns() {
    std::lock_guard<std::mutex> lk(threadsMutex_);
    return std::any_of(threads_.begin(), threads_.end(),
                       [](pid_t t) { return syscall(SYS_tgkill, getpid(), t, 0) == 0; });
  }

  // ---- the keeper ----
  void wakeKeeper(bool linksMoved) {
    std::lock_guard<std::mutex> lk(keepMutex_);
    if (linksMoved) linksMoved_ = true;
    keepCv_.notify_all();
  }
  void startKeeper() {
    if (keeper_.joinable()) return;
    {
      // The server's port callbacks may already be waking the keeper.
      std::lock_guard<std::mutex> lk(keepMutex_);
      keepStop_ = false;
      linksMoved_ = true;
    }
    keeper_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "audio jack keep");
      keep();
    });
  }
  void stopKeeper() {
    if (!keeper_.joinable()) return;
    {
      std::lock_guard<std::mutex> lk(keepMutex_);
      keepStop_ = true;
      keepCv_.notify_all();
    }
    keeper_.join();
  }
  // Waits for the next thing to do; false when asked to stop.
  bool keeperWaits(std::chrono::milliseconds most) {
    std::unique_lock<std::mutex> lk(keepMutex_);
    keepCv_.wait_for(lk, most, [&] { return keepStop_ || linksMoved_ || gone_.load(); });
    return !keepStop_;
  }
  bool keeperAsked() {
    std::lock_guard<std::mutex> lk(keepMutex_);
    return keepStop_;
  }
  void keep() {
    while (keeperWaits(std::chrono::hours(24))) {
      if (gone_.load()) {
        comeBack();
        continue;
      }
      {
        std::lock_guard<std::mutex> lk(keepMutex_);
        linksMoved_ = false;
      }
      noteLinks();
    }
  }
  // Where each port is connected now; kept as it stood before the client
  // was let go (a list read after that is not taken).
  void noteLinks() {
    tyJackApi& j = jackApi();
    std::vector<std::string> now[kMaxChans];
    for (int c = 0; c < chans_; ++c) {
      const char** to = ports_[c] ? j.port_get_connections(ports_[c]) : nullptr;
      for (int i = 0; to && to[i]; ++i) now[c].emplace_back(to[i]);
      if (to) j.free_(to);
    }
    if (gone_.load()) return;
    for (int c = 0; c < chans_; ++c) links_[c] = std::move(now[c]);
  }
  // The client let go of: the device keeps time on the clock while the
  // client is opened again, every kRetryMs, until a server takes it.
  static constexpr int kRetryMs = 250;
  void comeBack() {
    jackOutputLost(this, makeClockSink(rate_));
    const int rate = rate_, chans = chans_;
    active_ = false;
    while (!keeperAsked()) {
      if (client_) {
        if (gone_.load()) awaitOwnThreadsEnded();
        jackApi().client_close(client_);
      }
      client_ = nullptr;
      for (jack_port_t*& p : ports_) p = nullptr;
      if (open()) {
        chans_ = chans;
        // The device's mixers play at its first rate: a server at another
        // is not taken.
        if (rate_ == rate && activate()) {
          relink();
          jackOutputBack(this);
          if (!gone_.load()) return;
        }
        rate_ = rate;
      }
      std::unique_lock<std::mutex> lk(keepMutex_);
      keepCv_.wait_for(lk, std::chrono::milliseconds(kRetryMs), [&] { return keepStop_; });
    }
  }
  // Connect in order to the physical playback ports.
  void connectToPhysical() {
    tyJackApi& j = jackApi();
    const char** phys = j.get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    for (int i = 0; phys && phys[i] && i < chans_; ++i) j.connect(client_, j.port_name(ports_[i]), phys[i]);
    if (phys) j.free_(phys);
  }
  // The ports connected again where they were; with none connected before,
  // as at the start.
  void relink() {
    tyJackApi& j = jackApi();
    const bool any = std::any_of(links_, links_ + chans_, [](const auto& l) { return !l.empty(); });
    if (!any) return connectToPhysical();
    for (int c = 0; c < chans_; ++c)
      for (const std::string& to : links_[c]) j.connect(client_, j.port_name(ports_[c]), to.c_str());
  }

  jack_client_t* client_ = nullptr;
  std::string name_;  // as the server named the client at its first open
  jack_port_t* ports_[kMaxChans] = {};
  float* buffers_[kMaxChans] = {};
  int rate_ = 48000, chans_ = 2;
  std::atomic<int> period_{256};  // read by any thread, set again as the client comes back
  int64_t cycleFrames_ = 0, cycleAt_ = 0;   // on the process thread
  bool active_ = false;
  std::atomic<bool> gone_{false};
  std::atomic<uint64_t> silentCycles_{0};
  std::thread keeper_;
  std::mutex keepMutex_;
  std::condition_variable keepCv_;
  bool keepStop_ = false, linksMoved_ = false;  // under keepMutex_
  std::vector<std::string> links_[kMaxChans];   // the keeper's
  std::mutex threadsMutex_;
  std::vector<pid_t> threads_;  // the client's own threads, as they started (under threadsMutex_)
  std::atomic<bool> noteThreads_{false};
};

thread_local tyJackOut* tlJackCycle = nullptr;  // the output whose cycle this thread renders

// The cycles rendered and the time they took, for JIX_Audio_JackCycles.
std::atomic<uint64_t> gJackCycles{0}, gJackCycleNs{0}, gJackCycleMaxNs{0};
// The quiet cycles (silence written without a render), for JIX_Audio_JackQuietCycles.
std::atomic<uint64_t> gJackQuietCycles{0}, gJackQuietNs{0};

// Quiet cycles. While every output is quiet and no call or change waits for
// the render, the callback writes silence without taking the engine's
// state. The outputs count as quiet only once they have rendered silence
// for as long as the recent output kept for the meters reaches back, so
// that any reading made meanwhile finds silence. The frames the quiet cycles
// left out are handed on at the next render, as the engine thread does after
// sleeping idle: the mixers the procedures read, and the other outputs, move
// on by as much. Both counts are the process thread's.
int64_t gJackSilentRun = 0;  // frames rendered in a row with nothing live and every level 0
int64_t gJackSkipped = 0;    // frames written as silence since the last render

bool asioJackNeedsTime();
void catchUpSkippedFrames(int64_t frames);

bool quietJackCycle(tyJackOut* out, int64_t t0) {
  if (!gOutputsQuiet.load(std::memory_order_acquire) || !jackRenders() || changesQueued()) return false;
  out->writeSilence();
  gJackSkipped += out->cycleFrames();
  gJackQuietCycles.fetch_add(1, std::memory_order_relaxed);
  gJackQuietNs.fetch_add(static_cast<uint64_t>(monotonicNs() - t0), std::memory_order_relaxed);
  return true;
}

// Raised as the outputs go quiet, lowered by the callback as it takes the
// state to render: while it is up nothing has been rendered since, so the
// silence the meters read still reaches as far back.
std::atomic<bool> gUnrenderedSinceQuiet{false};

void noteOutputsQuiet() {
  gUnrenderedSinceQuiet.store(true, std::memory_order_release);
  gOutputsQuiet.store(true, std::memory_order_release);
}

}  // namespace

void jackRenderingStarts() { gUnrenderedSinceQuiet.store(false, std::memory_order_release); }

void keepOutputsQuietAfterCall() {
  if (!gUnrenderedSinceQuiet.load(std::memory_order_acquire) || gOutputsQuiet.load(std::memory_order_acquire) ||
      !jackRenders())
    return;
  if (!engineNeedsTime() && !asioJackNeedsTime()) noteOutputsQuiet();
}

namespace {

// After a render, under the engine's state: whether the outputs now count
// as quiet.
void noteJackSilence(const tyJackOut* out) {
  if (engineNeedsTime() || asioJackNeedsTime()) {
    gJackSilentRun = 0;
    return;
  }
  gJackSilentRun += out->cycleFrames();
  if (gJackSilentRun >= kHistFrames) noteOutputsQuiet();
}

// The process callback's render: takes the engine's state, applies the
// queued changes, renders every output for the cycle and publishes. False
// when JACK does not render now, as rendering moves, or when a call kept
// the state past the wait allowed (the cycle is then silence).
bool renderJackCycle(tyJackOut* out) {
  if (!jackRenders()) return false;
  // Held by a call's short edit: its thread runs at this one's priority
  // until it lets go. Half the cycle at most, so that the render still has
  // the other half.
  if (!gEngineMutex.try_lock() && !gEngineMutex.lockWithin(out->cycleFrames() * 500000000LL / std::max(1, out->rate())))
    return false;
  gUnrenderedSinceQuiet.store(false, std::memory_order_release);
  const int64_t t0 = monotonicNs();
  tlInJackCycle = true;
  if (tlEngineDepth == 0) takenEngineMutex();
  ++tlEngineDepth;
  tlJackCycle = out;
  if (gJackSkipped > 0) {
    catchUpSkippedFrames(gJackSkipped);
    gJackSkipped = 0;
  }
  // The other outputs take what they can, up to two cycles at a time.
  renderAllDevices(0, false, std::max<int64_t>(kBlock, 2 * out->cycleFramesLeft()));
  noteJackSilence(out);
  tlJackCycle = nullptr;
  releaseEngineMutex();
  tlInJackCycle = false;
  const uint64_t took = static_cast<uint64_t>(monotonicNs() - t0);
  gJackCycles.fetch_add(1, std::memory_order_relaxed);
  gJackCycleNs.fetch_add(took, std::memory_order_relaxed);
  if (took > gJackCycleMaxNs.load(std::memory_order_relaxed)) gJackCycleMaxNs.store(took, std::memory_order_relaxed);
  return true;
}

// ---- devices ------------------------------------------------------------------

enum { ASIO_WAVFILE, ASIO_JACK };

struct tyAsioChan {
  ASIOPROC* proc = nullptr;
  void* user = nullptr;
  int joinedTo = -1;   // the channel whose procedure also fills this one
  DWORD format = BASS_ASIO_FORMAT_FLOAT;
  float volume = 1.0f;
  std::atomic<float> level{0.0f};   // read by the meters from any thread
  tyAsioChan() = default;
  tyAsioChan(const tyAsioChan& o) { *this = o; }
  tyAsioChan& operator=(const tyAsioChan& o) {
    proc = o.proc;
    user = o.user;
    joinedTo = o.joinedTo;
    format = o.format;
    volume = o.volume;
    level.store(o.level.load());
    return *this;
  }
};

struct tyAsioDev {
  std::string name, driver;
  int kind = ASIO_WAVFILE;
  bool inited = false, started = false;
  int rate = 48000, outputs = 2;
  float master = 1.0f;
  tyAsioChan ch[kMaxChans];
  std::unique_ptr<tySink> wav;
  std::shared_ptr<tyJackOut> jack;  // shared with a thread that ends it (endJackClient)
  // While the JACK client is let go of: the clock that the mixers its
  // procedures read keep time by, their sound unheard.
  std::unique_ptr<tySink> lostPace;
  std::vector<float> lostMix;  // what those mixers give meanwhile, dropped
  std::vector<float> mix, buf;
  std::vector<DWORD> pulled;   // decoding channels the procedures read
};

std::deque<tyAsioDev> gAsio;
std::atomic<uint64_t> gAsioOpenings{0};  // bumped by every init and free: remembered levels go stale
bool gAsioListed = false, gJackListed = false;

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
      ch.level.store(peak, std::memory_order_relaxed);
    }
  }
  if (d.wav) d.wav->write(d.mix.data(), n);
  if (d.jack) d.jack->write(d.mix.data(), n);
}

// Whether a started JACK output has anything to render: a channel its
// procedures read that sounds or moves, or a level of its last block above
// 0. Procedures that read no channel make their sound themselves: always.
bool asioJackNeedsTime() {
  for (const tyAsioDev& d : gAsio) {
    if (!d.inited || !d.started || !d.jack) continue;
    if (d.pulled.empty()) return true;
    for (DWORD h : d.pulled)
      if (const tyChan* c = findChan(h); c && channelLive(c)) return true;
    for (const tyAsioChan& c : d.ch)
      if (c.level.load(std::memory_order_relaxed) > 0.0f) return true;
  }
  return false;
}

void catchUpSkippedFrames(int64_t frames) {
  for (tyAsioDev& d : gAsio) {
    if (!d.inited || !d.started || !d.jack) continue;
    for (DWORD h : d.pulled) {
      tyChan* c = findChan(h);
      if (!c || c->dead || c->kind != KIND_MIXER || c->state.load() != ST_PLAYING) continue;
      c->pos += frames * c->rate / std::max(1, d.rate);
      histAppendSilence(c, frames * c->rate / std::max(1, d.rate));
    }
  }
  resumeDevicesFromIdle();
}

}  // namespace

void quietJackMessages() { jackApi(); }

void JIX_Audio_JackQuietCycles(QWORD* cycles, QWORD* totalNs) {
  if (cycles) *cycles = gJackQuietCycles.load();
  if (totalNs) *totalNs = gJackQuietNs.load();
}

bool asioAnyInited() {
  for (const tyAsioDev& d : gAsio)
    if (d.inited) return true;
  return false;
}

void JIX_Audio_JackCycles(QWORD* cycles, QWORD* totalNs, QWORD* maxNs) {
  if (cycles) *cycles = gJackCycles.load();
  if (totalNs) *totalNs = gJackCycleNs.load();
  if (maxNs) *maxNs = gJackCycleMaxNs.exchange(0);
}

bool asioJackStarted() {
  for (const tyAsioDev& d : gAsio)
    if (d.inited && d.started && d.jack && !d.jack->gone() && !d.lostPace) return true;
  return false;
}

// A started WAV-file "ASIO" device with a procedure, or a JACK output whose
// client is let go of while a mixer its procedures read plays on: a JACK
// output otherwise renders in its own callback, not on the engine thread.
bool asioNeedsTime() {
  for (const tyAsioDev& d : gAsio) {
    if (!d.inited || !d.started) continue;
    if (d.lostPace) {
      for (DWORD h : d.pulled)
        if (const tyChan* c = findChan(h); c && channelLive(c)) return true;
      continue;
    }
    if (d.jack) continue;
    for (const tyAsioChan& c : d.ch)
      if (c.proc) return true;
  }
  return false;
}

namespace {

tyAsioDev* deviceOf(const tyJackOut* out) {
  for (tyAsioDev& d : gAsio)
    if (d.inited && d.jack.get() == out) return &d;
  return nullptr;
}

// While the client is let go of, the mixers the procedures read move on as
// they would be heard, so that the show's streams keep their time: pulled
// here, their sound dropped. The procedures themselves are not called, as a
// driver that has stopped calls none (the main loop notices).
void keepTimeWhileLost(tyAsioDev& d, int64_t n) {
  for (DWORD h : d.pulled)
    if (tyChan* c = findChan(h); c && !c->dead) pullChan(c, d.lostMix.data(), n);
  d.lostPace->write(nullptr, n);
}

void jackOutputLost(tyJackOut* out, std::unique_ptr<tySink> pace) {
  Lock lk;
  tyAsioDev* d = deviceOf(out);
  if (!d || d->lostPace) return;
  d->lostMix.resize(static_cast<size_t>(kBlock) * kMaxChans);
  d->lostPace = std::move(pace);
  for (tyAsioChan& c : d->ch) c.level.store(0.0f, std::memory_order_relaxed);
  engineNoteWork();
}

void jackOutputBack(tyJackOut* out) {
  // Its quiet run starts afresh: no callback of the new client runs yet
  // that renders (the renderer is still the engine thread).
  Lock lk;
  tyAsioDev* d = deviceOf(out);
  if (!d || out->gone()) return;
  d->lostPace.reset();
  if (d->started && !gVirtualClock.load()) {
    gJackSilentRun = 0;
    gJackSkipped = 0;
    jackRenderingStarts();
    gRenderer.store(RENDERER_JACK, std::memory_order_release);
  }
  engineNoteWork();
}

}  // namespace

// Called by the engine with gEngineMutex held (let go around the procedures).
bool renderAsioDevices(int64_t frames, bool virtualClock, int64_t cap) {
  bool more = false;
  // By index: another thread may list a device while a procedure runs.
  for (size_t i = 0; i < gAsio.size(); ++i) {
    tyAsioDev& d = gAsio[i];
    if (!d.inited || !d.started) continue;
    // A JACK output renders only its own cycle, inside its callback; while
    // its client is let go of, it keeps time on the clock.
    const bool lost = d.jack && d.lostPace;
    int64_t want = lost     ? (virtualClock ? frames : d.lostPace->writable())
                   : d.jack ? (tlJackCycle == d.jack.get() ? d.jack->cycleFramesLeft() : 0)
                            : virtualClock ? frames : d.wav ? d.wav->writable() : 0;
    if (want > cap && (!d.jack || lost)) {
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
      if (lost) {
        keepTimeWhileLost(d, k);
      } else {
        gPullRecorder = &d.pulled;
        renderAsio(d, k);
        gPullRecorder = nullptr;
      }
      want -= k;
    }
  }
  return more;
}

DWORD BASS_ASIO_GetVersion() { return 0x01040000; }

BOOL BASS_ASIO_GetDeviceInfo(DWORD device, BASS_ASIO_DEVICEINFO* info) {
  return onEngine([&]() -> BOOL {
    if (device >= gAsio.size()) listAsio();
    if (!info || device >= gAsio.size()) return asioFail(BASS_ERROR_DEVICE);
    info->name = gAsio[device].name.c_str();
    info->driver = gAsio[device].driver.c_str();
    return asioOk();
  });
}

BOOL BASS_ASIO_Init(int device, DWORD) {
  // Connecting to the server can take a while: it is done on this thread,
  // between two turns with the engine's state, so that the outputs play on.
  const int kind = onEngine([&]() -> int {
    if (device == -1) device = 0;
    if (device >= static_cast<int>(gAsio.size())) listAsio();
    if (device < 0 || device >= static_cast<int>(gAsio.size())) return asioFail(BASS_ERROR_DEVICE), -1;
    tyAsioDev& d = gAsio[device];
    tlAsioDevice = device;
    if (d.inited) return asioFail(BASS_ERROR_ALREADY), -1;
    return d.kind;
  });
  if (kind < 0) return FALSE;
  std::unique_ptr<tyJackOut> jack;
  if (kind == ASIO_JACK) {
    jack = std::make_unique<tyJackOut>();
    if (!jack->open()) return asioFail(BASS_ERROR_DRIVER);
  }
  const BOOL opened = onEngine([&]() -> BOOL {
    // d still names the device: a deque keeps its elements in place.
    tyAsioDev& d = gAsio[device];
    if (d.inited) return asioFail(BASS_ERROR_ALREADY);  // another thread was quicker
    if (jack) {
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
    return asioOk();
  });
  if (!opened) return FALSE;  // a client not taken closes here
  startNotifier();
  startEngineThread();
  return asioOk();
}

namespace {

// Before the JACK output that renders stops or goes: rendering comes back to
// the engine thread. From its next cycle the callback plays silence, so this
// thread can take the engine's state once the current cycle is over, and
// the client be stopped from here (never from inside its callback).
void endJackRendering() {
  if (!jackRenders() || readsLiveState()) return;
  const bool renders = onEngine([] {
    const tyAsioDev* d = current();
    return d && d->jack && d->started;
  });
  if (renders) gRenderer.store(RENDERER_ENGINE, std::memory_order_release);
}

}  // namespace

namespace {

// How long a deactivation or close of a JACK client is waited for.
constexpr int kJackEndWaitMs = 300;

// Deactivates (or closes, when `close`) a JACK client on a thread of its
// own, outside the engine's lock, waiting for it at most kJackEndWaitMs: a
// server that has stopped answering keeps either waiting in a read of its
// socket for seconds, and the program's close-down goes on without it.
// The thread holds the client until it is done.
void endJackClient(std::shared_ptr<tyJackOut> jack, bool close) {
  if (!jack) return;
  struct tyDone {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
  };
  auto st = std::make_shared<tyDone>();
  std::thread t([jack = std::move(jack), st, close]() mutable {
    pthread_setname_np(pthread_self(), "audio jack end");
    if (close) jack->close();
    else jack->stop();
    jack.reset();
    std::lock_guard<std::mutex> lk(st->m);
    st->done = true;
    st->cv.notify_all();
  });
  std::unique_lock<std::mutex> lk(st->m);
  const bool done = st->cv.wait_for(lk, std::chrono::milliseconds(kJackEndWaitMs), [&] { return st->done; });
  lk.unlock();
  if (done) t.join();
  else t.detach();
}

}  // namespace

BOOL BASS_ASIO_Free() {
  endJackRendering();
  std::shared_ptr<tyJackOut> jack;
  {
    Lock lk;
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (d->wav) d->wav->close();
    d->wav.reset();
    jack = std::move(d->jack);
    d->lostPace.reset();
    d->inited = d->started = false;
    ++gAsioOpenings;
  }
  endJackClient(std::move(jack), true);
  engineWake();
  stopEngineThreadIfIdle();
  return asioOk();
}

BOOL BASS_ASIO_SetDevice(DWORD device) {
  // The meters set each output's device every turn of the main loop. A
  // thread that set this device since the last init or free of any device
  // is answered at once, without the engine's lock.
  static thread_local int tlSetDevice = -1;
  static thread_local uint64_t tlSetOpening = 0;
  const uint64_t opening = gAsioOpenings.load();
  if (tlSetDevice == static_cast<int>(device) && tlAsioDevice == tlSetDevice && tlSetOpening == opening)
    return asioOk();
  const BOOL set = onEngine([&]() -> BOOL {
    if (device >= gAsio.size()) return asioFail(BASS_ERROR_DEVICE);
    if (!gAsio[device].inited) return asioFail(BASS_ERROR_INIT);
    tlAsioDevice = static_cast<int>(device);
    return asioOk();
  });
  tlSetDevice = set ? static_cast<int>(device) : -1;
  tlSetOpening = opening;
  return set;
}

DWORD BASS_ASIO_GetDevice() {
  return onEngine([&]() -> DWORD {
    if (!current()) {
      tlAsioError = BASS_ERROR_INIT;
      return static_cast<DWORD>(-1);
    }
    asioOk();
    return static_cast<DWORD>(tlAsioDevice);
  });
}

BOOL BASS_ASIO_GetInfo(BASS_ASIO_INFO* info) {
  return onEngine([&]() -> BOOL {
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
  });
}

int BASS_ASIO_ErrorGetCode() { return tlAsioError; }

double BASS_ASIO_GetRate() {
  return onEngine([&]() -> double {
    tyAsioDev* d = current();
    if (!d) {
      tlAsioError = BASS_ERROR_INIT;
      return -1.0;
    }
    asioOk();
    return d->rate;
  });
}

BOOL BASS_ASIO_SetRate(double rate) {
  return onEngine([&]() -> BOOL {
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    int r = static_cast<int>(std::lround(rate));
    if (r == d->rate) return asioOk();
    // JACK's rate belongs to its server; the file device can change before it starts.
    if (d->kind == ASIO_JACK || d->started || r < 8000 || r > 384000) return asioFail(BASS_ERROR_FORMAT);
    d->rate = r;
    return asioOk();
  });
}

DWORD BASS_ASIO_GetLatency(BOOL input) {
  return onEngine([&]() -> DWORD {
    tyAsioDev* d = current();
    if (!d || input) {
      tlAsioError = d ? BASS_ERROR_ILLPARAM : BASS_ERROR_INIT;
      return static_cast<DWORD>(-1);
    }
    asioOk();
    return static_cast<DWORD>(d->jack ? 2 * d->jack->period() : 0);  // the queued period and the one playing
  });
}

BOOL BASS_ASIO_ControlPanel() {
  return onEngine([&]() -> BOOL {
    return current() ? asioOk() : asioFail(BASS_ERROR_INIT);
  });
}

BOOL BASS_ASIO_ChannelReset(BOOL input, int channel, DWORD flags) {
  return onEngine([&]() -> BOOL {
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
  });
}

BOOL BASS_ASIO_ChannelEnable(BOOL input, DWORD channel, ASIOPROC* proc, void* user) {
  return onEngine([&]() -> BOOL {
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (!validOutput(d, input, channel)) return asioFail(BASS_ERROR_ILLPARAM);
    d->ch[channel].proc = proc;
    d->ch[channel].user = user;
    engineNoteWork();
    return asioOk();
  });
}

BOOL BASS_ASIO_ChannelJoin(BOOL input, DWORD channel, int channel2) {
  return onEngine([&]() -> BOOL {
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (!validOutput(d, input, channel) || channel2 >= d->outputs || channel2 == static_cast<int>(channel))
      return asioFail(BASS_ERROR_ILLPARAM);
    d->ch[channel].joinedTo = channel2;
    return asioOk();
  });
}

BOOL BASS_ASIO_ChannelSetFormat(BOOL input, DWORD channel, DWORD format) {
  return onEngine([&]() -> BOOL {
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (!validOutput(d, input, channel)) return asioFail(BASS_ERROR_ILLPARAM);
    if (format != BASS_ASIO_FORMAT_FLOAT) return asioFail(BASS_ERROR_FORMAT);  // procedures give float
    d->ch[channel].format = format;
    return asioOk();
  });
}

BOOL BASS_ASIO_ChannelSetRate(BOOL input, DWORD channel, double rate) {
  return onEngine([&]() -> BOOL {
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (!validOutput(d, input, channel)) return asioFail(BASS_ERROR_ILLPARAM);
    // Channels run at the device rate: the mixers feeding them are made at it.
    if (static_cast<int>(std::lround(rate)) != d->rate) return asioFail(BASS_ERROR_FORMAT);
    return asioOk();
  });
}

BOOL BASS_ASIO_ChannelSetVolume(BOOL input, int channel, float volume) {
  return onEngine([&]() -> BOOL {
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
  });
}

float BASS_ASIO_ChannelGetLevel(BOOL input, DWORD channel) {
  // The meters read this every pass: once a thread has found the channel of
  // this opening of its device, it reads the level the render left without
  // a lock (a device's place in the list never moves).
  struct tyLast {
    uint64_t opening;
    const std::atomic<float>* live;
  };
  static thread_local std::map<std::pair<int, DWORD>, tyLast> tlLast;
  const std::pair<int, DWORD> key{tlAsioDevice, channel};
  auto it = tlLast.find(key);
  if (it != tlLast.end() && it->second.opening == gAsioOpenings.load() && !input) {
    asioOk();
    return it->second.live->load(std::memory_order_relaxed);
  }
  Lock lk;
  tyAsioDev* d = current();
  if (!d || !validOutput(d, input, channel)) {
    tlAsioError = d ? BASS_ERROR_ILLPARAM : BASS_ERROR_INIT;
    return -1.0f;
  }
  asioOk();
  tlLast[key] = {gAsioOpenings.load(), &d->ch[channel].level};
  return d->ch[channel].level.load(std::memory_order_relaxed);
}

namespace {

// Under the engine's state; a JACK client is activated before, with it let
// go (activating talks to the server).
BOOL startNow(const std::shared_ptr<tyJackOut>& activated) {
  tyAsioDev* d = current();
  if (!d) return asioFail(BASS_ERROR_INIT);
  if (d->started) return asioFail(BASS_ERROR_ALREADY);
  if (d->kind == ASIO_JACK) {
    if (!d->jack || d->jack != activated) return asioFail(BASS_ERROR_DRIVER);
  } else {
    int err = BASS_OK;
    d->wav = makeWavSink(d->driver, d->rate, d->outputs, &err);
    if (!d->wav) return asioFail(err);
  }
  d->started = true;
  // In real time the JACK callback renders from its next cycle on.
  if (d->jack && !gVirtualClock.load()) {
    jackRenderingStarts();
    gRenderer.store(RENDERER_JACK, std::memory_order_release);
  }
  engineNoteWork();
  return asioOk();
}

}  // namespace

BOOL BASS_ASIO_Start(DWORD, DWORD) {
  // A JACK client is activated on this thread, never inside its callback,
  // and without the engine's lock.
  std::shared_ptr<tyJackOut> jack;
  {
    Lock lk;
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (d->started) return asioFail(BASS_ERROR_ALREADY);
    jack = d->kind == ASIO_JACK ? d->jack : nullptr;
    if (d->kind == ASIO_JACK && !jack) return asioFail(BASS_ERROR_DRIVER);
  }
  if (jack) {
    // No callback of this client runs yet: its quiet run starts afresh.
    gJackSilentRun = 0;
    gJackSkipped = 0;
    if (!jack->start()) return asioFail(BASS_ERROR_DRIVER);
  }
  Lock lk;
  return startNow(jack);
}

BOOL BASS_ASIO_Stop() {
  endJackRendering();
  std::shared_ptr<tyJackOut> jack;
  {
    Lock lk;
    tyAsioDev* d = current();
    if (!d) return asioFail(BASS_ERROR_INIT);
    if (!d->started) return asioFail(BASS_ERROR_START);
    jack = d->jack;
    if (d->wav) d->wav->close();
    d->wav.reset();
    d->lostPace.reset();
    d->started = false;
  }
  endJackClient(std::move(jack), false);
  engineWake();  // the engine thread renders the other outputs again
  return asioOk();
}

BOOL BASS_ASIO_IsStarted() {
  return onEngine([&]() -> BOOL {
    tyAsioDev* d = current();
    return d && d->started ? TRUE : FALSE;
  });
}
