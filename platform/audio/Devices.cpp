// Output devices: 0 "No sound" (kept in time by the monotonic clock), the
// WAV-file device (JIX_AUDIO_FILE: writes exactly what would be heard), and
// the PortAudio (ALSA) outputs. One engine thread renders them all.
#include "Engine.h"
#include "Outputs.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

enum { DEV_NOSOUND, DEV_WAVFILE, DEV_PORTAUDIO };

struct tyDevice {
  std::string name, driver;
  int kind = DEV_NOSOUND;
  int paIndex = -1;
  bool isDefault = false;
  bool inited = false, started = false, lost = false;
  bool absent = false;  // not found when the devices were last listed
  int rate = 48000, speakers = 2;
  std::vector<tyChan*> played;
  std::unique_ptr<tySink> sink;
  std::vector<float> mix;
  int64_t rendered = 0;  // frames rendered since it was opened
  tyRunOut runOut;       // the last frames of played channels that went
};

std::deque<tyDevice> gDevices;   // deque: names stay where BASS_GetDeviceInfo points
bool gEnumerated = false;
bool gPaEnumerated = false;
int gPaListings = 0;             // how often PortAudio has listed its devices again
int gLastDevice = -1;            // the device of threads that never chose one
// Never destroyed: the engine thread may still be waiting on it when the
// process ends without BASS_Free.
// The engine sleeps on a semaphore between passes: posting one never
// blocks and is safe inside a device callback, and a post that comes while
// the engine renders is kept, so its next wait returns at once.
struct tyEngineThread {
  std::thread thread;
  std::mutex mutex;     // guards running and the thread object
  bool running = false;
  sem_t wake;
  tyEngineThread() { sem_init(&wake, 0, 0); }
};
tyEngineThread& engineThread() {
  static tyEngineThread* e = new tyEngineThread;
  return *e;
}

// Sleeps until the monotonic time untilNs (INT64_MAX: no time), or until a
// wake is posted; then
// forgets every wake posted so far, since the pass about to run serves them
// all.
void engineSleep(int64_t untilNs) {
  sem_t* s = &engineThread().wake;
  if (untilNs == INT64_MAX) {
    while (sem_wait(s) != 0 && errno == EINTR) {
    }
    while (sem_trywait(s) == 0) {
    }
    return;
  }
  timespec until{};
  until.tv_sec = static_cast<time_t>(untilNs / 1000000000);
  until.tv_nsec = static_cast<long>(untilNs % 1000000000);
  while (sem_clockwait(s, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
  }
  while (sem_trywait(s) == 0) {
  }
}

void enumerateFixed() {
  if (gEnumerated) return;
  gEnumerated = true;
  tyDevice ns;
  ns.name = "No sound";
  ns.driver = "";
  gDevices.push_back(std::move(ns));
  if (const char* f = std::getenv("JIX_AUDIO_FILE"); f && *f) {
    tyDevice w;
    w.name = "WAV file";
    w.driver = f;
    w.kind = DEV_WAVFILE;
    w.isDefault = true;
    gDevices.push_back(std::move(w));
  }
}

// A device keeps its number for the whole run: one listed again is found
// by name (its PortAudio number may have moved), a new one is added at the
// end, and one no longer there is left absent.
void takePortAudioList(const std::vector<tyPaDeviceFacts>& facts) {
  const bool haveDefault = gDevices.size() > 1 && gDevices[1].kind == DEV_WAVFILE;
  std::vector<bool> found(gDevices.size(), false);
  for (const tyPaDeviceFacts& f : facts) {
    size_t i = 0;
    while (i < found.size() && (found[i] || gDevices[i].kind != DEV_PORTAUDIO || gDevices[i].name != f.name))
      ++i;
    if (i == found.size()) {
      gDevices.emplace_back();
      found.push_back(false);
      gDevices[i].name = f.name;
      gDevices[i].kind = DEV_PORTAUDIO;
    }
    found[i] = true;
    tyDevice& d = gDevices[i];
    d.driver = f.driver;
    d.paIndex = f.index;
    d.isDefault = f.isDefault && !haveDefault;
    d.absent = false;
  }
  for (size_t i = 0; i < found.size(); ++i)
    if (gDevices[i].kind == DEV_PORTAUDIO && !found[i]) {
      gDevices[i].absent = true;
      gDevices[i].isDefault = false;
    }
}

void enumeratePortAudio() {
  enumerateFixed();
  if (gPaEnumerated) return;
  gPaEnumerated = true;
  takePortAudioList(paListOutputs());
}

bool portAudioDeviceOpen() {
  for (const tyDevice& d : gDevices)
    if (d.kind == DEV_PORTAUDIO && (d.inited || d.sink)) return true;
  return false;
}

bool validDevice(int n) {
  enumerateFixed();
  if (n >= static_cast<int>(gDevices.size())) enumeratePortAudio();
  return n >= 0 && n < static_cast<int>(gDevices.size());
}

int currentDevice() {
  int d = tlDevice >= 0 ? tlDevice : gLastDevice;
  if (d < 0 || d >= static_cast<int>(gDevices.size()) || !gDevices[d].inited) return -1;
  return d;
}

void markLost(tyDevice& d) {
  d.lost = true;
  for (size_t i = 0; i < gDevices.size(); ++i)
    if (&gDevices[i] == &d) markDeviceChannelsDirty(static_cast<int>(i));
  for (tyChan* c : d.played) c->state = ST_STOPPED;
  d.played.clear();
  if (d.sink) d.sink->closeSoon();
}

// The device channels that speaker flags name: pair n is channels 2n-1 and
// 2n, LEFT or RIGHT one side of it; a mono stream fills both sides of its
// pair. The pair field (0x0F000000) holds pairs 1 to 15: the flags of pair
// 16, the last of a 32-channel device, are 16 x 0x1000000, which carries
// into the side bits, so side bits over an empty pair field name pair 16
// with one side less (0x10000000 the pair, 0x20000000 its left, 0x30000000
// its right). False when there are no speaker flags.
static_assert(kMaxChans <= 32, "a pair past 16 would read as a side of pairs 1 to 15");
bool speakerSpan(DWORD flags, int chans, int* base, int* width) {
  int pair = static_cast<int>((flags >> 24) & 0x0F);
  int side = static_cast<int>((flags >> 28) & 0x03);
  if (pair == 0 && side == 0) return false;
  if (pair == 0) {
    pair = 16;
    side -= 1;
  }
  *base = 2 * (pair - 1) + (side == 2 ? 1 : 0);
  *width = side ? 1 : (chans == 1 ? 2 : chans);
  return true;
}

// The device channels a channel's flags give it, from the first when they
// name no speakers; a mono stream fills a pair.
void flagPlacement(const tyChan* c, int* base, int* width) {
  if (speakerSpan(c->flags, c->chans, base, width)) return;
  *base = 0;
  *width = c->chans == 1 ? 2 : c->chans;
}

// Where a played channel lands on the device: as its flags place it, from
// the first channel JIX_Audio_ChannelSetSpeakerBase gave it if any.
void placement(const tyChan* c, int spk, int* base, int* width) {
  flagPlacement(c, base, width);
  if (c->speakerBase >= 0) *base = c->speakerBase;
  *width = std::max(0, std::min(*width, spk - *base));
}

// What each output held unheard as its last block was written, and when:
// read by any thread without the engine (JIX_Audio_DeviceUnheardFrames).
struct tyUnheard {
  std::atomic<int64_t> frames{0}, atNs{0};
  std::atomic<int> rate{48000};
};
constexpr size_t kUnheardDevices = 64;
tyUnheard gUnheard[kUnheardDevices];

void noteUnheard(size_t idx, tySink& sink, int rate) {
  if (idx >= kUnheardDevices) return;
  gUnheard[idx].rate.store(rate, std::memory_order_relaxed);
  gUnheard[idx].frames.store(sink.queuedFrames(), std::memory_order_relaxed);
  gUnheard[idx].atNs.store(monotonicNs(), std::memory_order_release);
}

thread_local std::vector<float> tlDeviceScratch(kBlock * kMaxChans);
thread_local std::vector<float> tlTailScratch(kBlock * kMaxChans);

// By index into gDevices: a callback runs with the engine lock let go, and
// another thread may meanwhile list more devices (moving the table) or free
// this one; the block is dropped when the device is no longer the same.
void renderDevice(size_t idx, int64_t n) {
  tyDevice* dp = &gDevices[idx];
  const int spk = dp->speakers;
  const tySink* sink = dp->sink.get();
  std::fill(dp->mix.begin(), dp->mix.begin() + n * spk, 0.0f);
  std::vector<float>& tmp = tlDeviceScratch;
  const float gvol = static_cast<float>(std::min<DWORD>(gConfig[BASS_CONFIG_GVOL_STREAM], 10000)) / 10000.0f;
  // False when the device changed under a callback: the block is dropped.
  const uint64_t turn = ++gMixTurns;
  gDeviceRoundTurn = turn;
  struct tyRoundOver {
    ~tyRoundOver() { gDeviceRoundTurn = 0; }
  } roundOver;
  const auto mixPlayed = [&](tyChan* c) {
    c->mixedInTurn = turn;
    pullStarting(c, gDevices[idx].rate, tmp.data(), n);
    tyDevice& d = gDevices[idx];
    if (!d.inited || d.lost || d.sink.get() != sink || d.speakers != spk) return false;
    c->mixedTo = d.rendered + n;
    int base = 0, width = 0;
    placement(c, spk, &base, &width);
    if (width > 0)
      addRouted(c, tmp.data(), n, d.mix.data(), spk, base, width, false, true, c->kind == KIND_MIXER ? 1.0f : gvol);
    return true;
  };
  for (size_t i = 0; i < gDevices[idx].played.size(); ++i) {
    tyChan* c = gDevices[idx].played[i];
    if (c->dead || (c->state.load() != ST_PLAYING && !c->tailHeld)) continue;
    if (!mixPlayed(c)) return;
  }
  // A channel that a sync of another one started in this block, after its
  // own turn, has its turn once the others have had theirs.
  for (size_t i = 0; i < gDevices[idx].played.size(); ++i) {
    tyChan* c = gDevices[idx].played[i];
    if (!c->dead && c->startPending && c->mixedInTurn != turn && c->state.load() == ST_PLAYING && !mixPlayed(c))
      return;
  }
  // Drop what stopped or ended during the block (erasing keeps the storage),
  // once its last frames have been heard.
  tyDevice& d = gDevices[idx];
  d.runOut.mixInto(d.mix.data(), d.rendered, n);
  auto& v = d.played;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [](tyChan* c) { return c->dead || (c->state.load() == ST_STOPPED && !c->tailHeld); }),
          v.end());
  d.rendered += n;
  if (d.sink) {
    d.sink->write(d.mix.data(), n);
    noteUnheard(idx, *d.sink, d.rate);
  }
}

// Once, on the engine thread: denormal floats flushed to zero (a fading tail
// must not cost a hundred times more), and real-time priority when the
// system grants it; without it the engine runs at normal priority.
void prepareEngineThread() {
  prepareRenderThread(nullptr);
  sched_param sp{};
  sp.sched_priority = 60;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
}

void letWaitersIn() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
  while (gEngineWaiters.load() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(10));
}

// Whether a played channel still has anything to render: a mixer only while
// a source sounds (playing and not paused), a paused source slides, the
// mixer itself slides, or a position sync of its own lies ahead.
bool sourceLive(const tyChan* s) {
  if (s->dead) return false;
  if (s->tailHeld) return true;
  if (s->state.load() != ST_PLAYING) return false;
  return !(s->mixFlags & BASS_MIXER_PAUSE) || s->vol.slide.active || s->pan.slide.active;
}

}  // namespace

std::atomic<bool> gOutputsQuiet{false};

bool channelLive(const tyChan* c) {
  if (c->dead) return false;
  if (c->tailHeld) return true;
  if (c->state.load() != ST_PLAYING) return false;
  if (c->kind != KIND_MIXER) return true;
  if (c->vol.slide.active || c->pan.slide.active || !c->dsps.empty() || c->runOut.pending()) return true;
  for (const tySync* y : c->syncs)
    if (!y->dead && y->type == BASS_SYNC_POS && y->armed) return true;
  for (const tyChan* s : c->sources)
    if (sourceLive(s)) return true;
  return false;
}

// True while some output has sound to render or a procedure to call; false
// lets the engine sleep until a change gives it work. Under gEngineMutex.
bool engineNeedsTime() {
  if (asioNeedsTime()) return true;
  for (const tyDevice& d : gDevices) {
    if (!d.inited || !d.started || d.lost) continue;
    if (d.runOut.pending()) return true;
    for (const tyChan* c : d.played)
      if (channelLive(c)) return true;
  }
  return false;
}

namespace {

// Back from sleeping idle: the clock-paced outputs take the silence of the
// time slept at once (the WAV file keeps its timeline), and the played
// mixers, silent meanwhile, move on by as much.
void resumeFromIdle() {
  for (tyDevice& d : gDevices) {
    if (!d.inited || !d.started || d.lost || !d.sink) continue;
    const int64_t slept = d.sink->skipIdle();
    if (slept <= 0) continue;
    for (tyChan* c : d.played) {
      if (c->dead || c->kind != KIND_MIXER || c->state.load() != ST_PLAYING) continue;
      c->pos += slept * c->rate / std::max(1, d.rate);
      histAppendSilence(c, slept);
    }
  }
}

// The engine sleeps until a change gives it work: set by the engine as it
// decides so (under gEngineMutex), cleared as it wakes and catches up.
std::atomic<bool> gEngineIdle{false};

// As the engine goes to sleep: the played channels and the sources of played
// mixers are published as heard once the outputs have played out what they
// hold, which they do meanwhile.
void publishDrained() {
  for (tyDevice& d : gDevices)
    for (tyChan* c : d.played) {
      markDirty(c);
      for (tyChan* s : c->sources) markDirty(s);
    }
  gPublishDrained = true;
  publishSnapshots();
  gPublishDrained = false;
}
std::atomic<bool> gIdleWakePosted{false};  // one wake is enough
}  // namespace

void resumeDevicesFromIdle() { resumeFromIdle(); }

namespace {

void engineMain() {
  prepareEngineThread();
  for (;;) {
    {
      std::unique_lock<std::mutex> lk(engineThread().mutex);
      if (!engineThread().running) return;
    }
    if (jackRenders()) {
      // JACK's process callback renders every output; the engine is woken
      // when rendering comes back to it.
      engineSleep(INT64_MAX);
      continue;
    }
    if (gVirtualClock.load()) {
      // JIX_Audio_Render renders on its caller's thread; turning the
      // virtual clock off wakes the engine.
      engineSleep(INT64_MAX);
      continue;
    }
    if (gEngineIdle.load()) {
      tyEngineLock lk;
      gEngineIdle = false;
      gIdleWakePosted = false;
      resumeFromIdle();
    }
    // At most one block per device each time the lock is held, and a call
    // waiting for the lock goes first between blocks: no call waits longer
    // than one block's render.
    bool idle = false;
    for (bool more = true; more && !gVirtualClock.load();) {
      {
        tyEngineLock lk;
        more = renderAllDevices(0, false, kBlock);
        // Decided under the lock: a change made after it finds the flag up
        // and wakes the engine (engineNoteWork).
        if (!more && !gVirtualClock.load() && !engineNeedsTime()) {
          idle = true;
          gIdleWakePosted = false;
          gEngineIdle = true;
          // Once JACK renders (its start takes the lock too) its callback
          // alone finds its outputs quiet.
          if (!jackRenders()) gOutputsQuiet = true;
          publishDrained();
        }
      }
      letWaitersIn();
    }
    if (idle) {
      engineSleep(INT64_MAX);
      continue;
    }
    int period = static_cast<int>(std::clamp<DWORD>(gConfig[BASS_CONFIG_UPDATEPERIOD], 0, 100));
    int waitMs = std::max(1, std::min(period == 0 ? 5 : period, 10) / 2);
    const int64_t nowNs = monotonicNs();
    engineSleep(nowNs + 1000000LL * waitMs);
  }
}

}  // namespace

void warmDeviceScratch() {
  (void)tlDeviceScratch.size();
  (void)tlTailScratch.size();
}

void handOverPlayedTail(tyChan* c) {
  if (!deviceUsable(c->device)) return;
  tyDevice& d = gDevices[c->device];
  if (std::find(d.played.begin(), d.played.end(), c) == d.played.end()) return;
  int base = 0, width = 0;
  placement(c, d.speakers, &base, &width);
  if (width <= 0) return;
  const float gvol = static_cast<float>(std::min<DWORD>(gConfig[BASS_CONFIG_GVOL_STREAM], 10000)) / 10000.0f;
  float* tmp = tlTailScratch.data();
  const int64_t room = static_cast<int64_t>(tlTailScratch.size()) / std::max(1, c->chans);
  int64_t at = c->mixedTo;
  for (int64_t k; (k = drainTail(c, tmp, room)) > 0; at += k) {
    float* to = d.runOut.reserve(at, k);
    if (!to) break;
    addRouted(c, tmp, k, to, d.speakers, base, width, false, true, c->kind == KIND_MIXER ? 1.0f : gvol);
  }
}

bool deviceUsable(int dev) {
  return dev >= 0 && dev < static_cast<int>(gDevices.size()) && gDevices[dev].inited && !gDevices[dev].lost;
}
int deviceRate(int dev) { return deviceUsable(dev) ? gDevices[dev].rate : 48000; }
int deviceSpeakers(int dev) { return deviceUsable(dev) ? gDevices[dev].speakers : 2; }
int engineCurrentDevice() { return currentDevice(); }
int64_t monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
int64_t deviceQueuedFrames(int dev) {
  return deviceUsable(dev) && gDevices[dev].sink ? gDevices[dev].sink->queuedFrames() : 0;
}

// Error 42 cases: one side of a pair for more than one channel, or speakers
// beyond the device.
bool speakersFit(int dev, DWORD flags, int chans) {
  int base = 0, width = 0;
  if (!speakerSpan(flags, chans, &base, &width)) return true;
  if (width == 1 && chans > 1) return false;  // one side only
  return base + width <= deviceSpeakers(dev);
}

void attachPlayed(tyChan* c) {
  if (!deviceUsable(c->device)) return;
  auto& v = gDevices[c->device].played;
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

void detachPlayed(tyChan* c) {
  if (c->device < 0 || c->device >= static_cast<int>(gDevices.size())) return;
  auto& v = gDevices[c->device].played;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

namespace {

bool renderRounds(int64_t frames, bool virtualClock, int64_t cap) {
  bool more = false;
  int64_t want[64] = {};
  int nDev = std::min<int>(static_cast<int>(gDevices.size()), 64);
  for (int i = 0; i < nDev; ++i) {
    tyDevice& d = gDevices[i];
    if (!d.inited || !d.started || d.lost) continue;
    if (d.sink && d.sink->failed()) {
      markLost(d);
      continue;
    }
    want[i] = virtualClock ? frames : (d.sink ? d.sink->writable() : 0);
    if (want[i] > cap) {
      want[i] = cap;
      more = true;
    }
  }
  // Devices advance side by side, one block each per round. A round ends
  // where any played channel has a sync due, and the syncs due at a round's
  // first frame fire before any device renders it: what a callback on one
  // device changes on another lands on the same frame. The syncs due where
  // the last round ended fire before the call returns, so that no reader of
  // a position sees a channel standing at a sync that has not yet fired.
  bool rendered[64] = {};
  for (;;) {
    int64_t round = kBlock;
    bool any = false;
    for (int i = 0; i < nDev; ++i) {
      if (want[i] <= 0 && !rendered[i]) continue;
      if (want[i] > 0) {
        any = true;
        round = std::min(round, want[i]);
      }
      for (size_t j = 0; j < gDevices[i].played.size(); ++j) {
        tyChan* c = gDevices[i].played[j];
        if (!c->dead && c->state.load() == ST_PLAYING) fireDueSyncs(c);
      }
    }
    if (!any) break;
    for (int i = 0; i < nDev; ++i)
      for (tyChan* c : gDevices[i].played)
        if (want[i] > 0 && !c->dead && c->state.load() == ST_PLAYING) round = framesToNextSync(c, round);
    int64_t advanced = 0;
    for (int i = 0; i < nDev; ++i) {
      if (want[i] <= 0) continue;
      int64_t k = std::min(want[i], round);
      renderDevice(static_cast<size_t>(i), k);
      want[i] -= k;
      rendered[i] = true;
      advanced = std::max(advanced, k);
    }
    // On the virtual clock time moves with the rounds, so that a sync read
    // the clock at its own frame, wherever in the call it fires.
    if (virtualClock) gVirtualFrames += static_cast<uint64_t>(advanced);
  }
  return more;
}

}  // namespace

bool renderAllDevices(int64_t frames, bool virtualClock, int64_t cap) {
  bool more = false;
  {
    tyRenderScope rendering;
    more = renderRounds(frames, virtualClock, cap);
    more = renderAsioDevices(frames, virtualClock, cap) || more;
  }
  reapDead();
  return more;
}

// At process exit the engine thread ends before the device tables are
// destroyed under it (a program or test that never frees the library).
void stopEngineThreadAtExit() {
  {
    std::lock_guard<std::mutex> lk(engineThread().mutex);
    if (!engineThread().running) return;
    engineThread().running = false;
  }
  sem_post(&engineThread().wake);
  if (engineThread().thread.joinable()) engineThread().thread.join();
}

void startEngineThread() {
  static const bool registered = (std::atexit(stopEngineThreadAtExit), true);
  (void)registered;
  std::lock_guard<std::mutex> lk(engineThread().mutex);
  if (engineThread().running) return;
  engineThread().running = true;
  engineThread().thread = std::thread(engineMain);
  nameThread(engineThread().thread, "audio engine");
}

// A wake that comes while the engine renders is kept, so its next wait
// returns at once instead of sleeping a period. No lock, no allocation.
void engineWake() { sem_post(&engineThread().wake); }

// Called under gEngineMutex by whatever may give the engine work (a play,
// an unpause, a slide, a sync or DSP, a device started): wakes it when it
// sleeps idle, and costs a load when it is awake. On the virtual clock the
// engine thread has nothing to do.
void engineNoteWork() {
  gOutputsQuiet.store(false);
  if (gEngineIdle.load() && !gVirtualClock.load() && !gIdleWakePosted.exchange(true)) engineWake();
}

// A device callback that has taken a period wakes the engine for the next,
// unless it sleeps idle: then the callback plays silence by itself.
void engineDeviceTookPeriod() {
  if (!gEngineIdle.load(std::memory_order_relaxed)) engineWake();
}

bool engineSleepsIdle() { return gEngineIdle.load(std::memory_order_acquire); }

// Ends the engine thread once no device is open, so that nothing renders
// while the process tears its tables down.
void stopEngineThreadIfIdle() {
  const bool inUse = onEngine([] {
    for (const tyDevice& d : gDevices)
      if (d.inited) return true;
    return asioAnyInited();
  });
  if (inUse) return;
  {
    std::lock_guard<std::mutex> lk(engineThread().mutex);
    if (!engineThread().running) return;
    engineThread().running = false;
  }
  engineWake();
  if (engineThread().thread.joinable()) engineThread().thread.join();
}

// ---- the calls ------------------------------------------------------------------

DWORD BASS_GetVersion() { return 0x02041100; }

BOOL BASS_Init(int device, DWORD freq, DWORD flags, void*, const void*) {
  int rate = freq ? static_cast<int>(freq) : 48000;
  int kind = DEV_NOSOUND, paIndex = -1, paListing = 0;
  std::string driver;
  const BOOL found = onEngine([&]() -> BOOL {
    enumerateFixed();
    if (device == -1) {
      enumeratePortAudio();
      device = -1;
      for (size_t i = 1; i < gDevices.size(); ++i)
        if (gDevices[i].isDefault && !gDevices[i].lost && !gDevices[i].absent) {
          device = static_cast<int>(i);
          break;
        }
      if (device < 0) return fail(BASS_ERROR_DEVICE);
    }
    if (!validDevice(device)) return fail(BASS_ERROR_DEVICE);
    const tyDevice& d = gDevices[device];
    tlDevice = device;
    gLastDevice = device;
    if (d.inited) return fail(BASS_ERROR_ALREADY);
    if (d.lost) return fail(BASS_ERROR_DRIVER);
    if (d.absent) return fail(BASS_ERROR_DEVICE);
    if (rate < 1000 || rate > 384000) return fail(BASS_ERROR_FREQ);
    kind = d.kind;
    paIndex = d.paIndex;
    paListing = gPaListings;
    driver = d.driver;
    return TRUE;
  });
  if (!found) return FALSE;
  // Opening a card can take a while: it is done on this thread, between two
  // turns with the engine's state, so that the other outputs play on.
  int err = BASS_OK, speakers = 2;
  std::unique_ptr<tySink> sink;
  switch (kind) {
    case DEV_NOSOUND:
      sink = makeClockSink(rate);
      break;
    case DEV_WAVFILE: {
      const char* ch = std::getenv("JIX_AUDIO_FILE_CHANS");
      speakers = ch ? std::clamp(std::atoi(ch), 1, kMaxChans) : 2;
      sink = makeWavSink(driver, rate, speakers, &err);
      break;
    }
    case DEV_PORTAUDIO:
      sink = makePaSink(paIndex, flags, &rate, &speakers, &err);
      break;
  }
  if (!sink) return fail(err ? err : BASS_ERROR_DRIVER);
  const BOOL opened = onEngine([&]() -> BOOL {
    tyDevice& d = gDevices[device];
    if (d.inited) return fail(BASS_ERROR_ALREADY);  // another thread opened it meanwhile
    // Listed again meanwhile: the number opened may be another device's now.
    if (kind == DEV_PORTAUDIO && paListing != gPaListings) return fail(BASS_ERROR_DEVICE);
    d.sink = std::move(sink);
    d.speakers = speakers;
    d.rate = rate;
    d.mix.assign(static_cast<size_t>(kBlock) * speakers, 0.0f);
    d.runOut.make(speakers);
    d.rendered = 0;
    d.inited = true;
    d.started = true;
    engineNoteWork();
    return ok();
  });
  if (!opened) {
    if (sink) sink->close();
    return FALSE;
  }
  startNotifier();
  startEngineThread();
  return ok();
}

BOOL BASS_Free() {
  std::unique_ptr<tySink> sink;  // closed here, not on the render thread
  const BOOL freed = onEngine([&]() -> BOOL {
    int dev = currentDevice();
    if (dev < 0) return fail(BASS_ERROR_INIT);
    tyDevice& d = gDevices[dev];
    // By handle: freeing a source also frees its splits.
    std::vector<DWORD> handles;
    for (tyChan* c : gChans)
      if (c && !c->dead && c->device == dev) handles.push_back(c->handle);
    for (DWORD h : handles)
      if (tyChan* c = findChan(h)) destroyChan(c);
    d.played.clear();
    sink = std::move(d.sink);
    d.inited = false;
    d.started = false;
    d.lost = false;  // a later BASS_Init tries the device again
    reapDead();
    return TRUE;
  });
  if (!freed) return FALSE;
  if (sink) sink->close();
  sink.reset();
  stopEngineThreadIfIdle();
  return ok();
}

void JIX_Audio_BeginClosingOutputs() {
  onEngine([] {
    for (tyDevice& d : gDevices)
      if (d.inited && d.sink) d.sink->beginClose();
  });
}

BOOL BASS_Start() {
  return onEngine([&]() -> BOOL {
    int dev = currentDevice();
    if (dev < 0) return fail(BASS_ERROR_INIT);
    gDevices[dev].started = true;
    if (gDevices[dev].sink) gDevices[dev].sink->restartClock();
    engineNoteWork();
    return ok();
  });
}

BOOL BASS_Stop() {
  return onEngine([&]() -> BOOL {
    int dev = currentDevice();
    if (dev < 0) return fail(BASS_ERROR_INIT);
    gDevices[dev].started = false;
    return ok();
  });
}

BOOL BASS_SetDevice(DWORD device) {
  return onEngine([&]() -> BOOL {
    if (!validDevice(static_cast<int>(device))) return fail(BASS_ERROR_DEVICE);
    if (!gDevices[device].inited) return fail(BASS_ERROR_INIT);
    tlDevice = static_cast<int>(device);
    return ok();
  });
}

DWORD BASS_GetDevice() {
  return onEngine([&]() -> DWORD {
    int dev = currentDevice();
    if (dev < 0) {
      tlError = BASS_ERROR_INIT;
      return static_cast<DWORD>(-1);
    }
    tlError = BASS_OK;
    return static_cast<DWORD>(dev);
  });
}

BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info) {
  return onEngine([&]() -> BOOL {
    if (!info || !validDevice(static_cast<int>(device))) return fail(BASS_ERROR_DEVICE);
    tyDevice& d = gDevices[device];
    // A device can go while the engine sleeps idle: its stream tells.
    if (d.inited && !d.lost && d.sink && d.sink->failed()) markLost(d);
    info->name = d.name.c_str();
    info->driver = d.driver.c_str();
    info->flags = (d.lost || d.absent ? 0 : BASS_DEVICE_ENABLED) | (d.isDefault ? BASS_DEVICE_DEFAULT : 0) |
                  (d.inited ? BASS_DEVICE_INIT : 0);
    return ok();
  });
}

BOOL BASS_GetInfo(BASS_INFO* info) {
  return onEngine([&]() -> BOOL {
    int dev = currentDevice();
    if (dev < 0) return fail(BASS_ERROR_INIT);
    if (!info) return fail(BASS_ERROR_ILLPARAM);
    const tyDevice& d = gDevices[dev];
    info->flags = 0;
    info->speakers = static_cast<DWORD>(d.speakers);
    info->freq = static_cast<DWORD>(d.rate);
    int64_t lat = d.sink ? d.sink->latencyFrames() : 0;
    info->latency = static_cast<DWORD>(lat * 1000 / std::max(1, d.rate));
    info->minbuf = static_cast<DWORD>(kBlock * 1000 / std::max(1, d.rate));
    return ok();
  });
}

// The options are atomic words: neither call waits for the engine.
BOOL BASS_SetConfig(DWORD option, DWORD value) {
  if (option >= 64) return fail(BASS_ERROR_ILLTYPE);  // add-on options are accepted and ignored
  gConfig[option] = value;
  return ok();
}

DWORD BASS_GetConfig(DWORD option) {
  if (option >= 64) {
    tlError = BASS_ERROR_ILLTYPE;
    return static_cast<DWORD>(-1);
  }
  tlError = BASS_OK;
  return gConfig[option];
}

int BASS_ErrorGetCode() { return tlError; }

// Since the last block was written the output has played on at its rate.
DWORD JIX_Audio_DeviceUnheardFrames(DWORD device) {
  if (device >= kUnheardDevices) return 0;
  const tyUnheard& u = gUnheard[device];
  const int64_t at = u.atNs.load(std::memory_order_acquire);
  const int64_t left =
      u.frames.load(std::memory_order_relaxed) - (monotonicNs() - at) * u.rate.load(std::memory_order_relaxed) / 1000000000LL;
  return static_cast<DWORD>(std::clamp<int64_t>(left, 0, 0xFFFFFFFF));
}

BOOL JIX_Audio_DeviceUnderflows(DWORD device, QWORD* ringShort, QWORD* deviceShort) {
  return onEngine([&]() -> BOOL {
    if (!validDevice(static_cast<int>(device)) || !gDevices[device].sink) return fail(BASS_ERROR_DEVICE);
    uint64_t ring = 0, dev = 0;
    gDevices[device].sink->underflows(&ring, &dev);
    if (ringShort) *ringShort = ring;
    if (deviceShort) *deviceShort = dev;
    return ok();
  });
}

BOOL JIX_Audio_ChannelSetSpeakerBase(DWORD handle, int first) {
  return onEngine([&]() -> BOOL {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    if (first < -1) return fail(BASS_ERROR_ILLPARAM);
    if (first >= 0 && !c->decode) {
      int base = 0, width = 0;
      flagPlacement(c, &base, &width);
      if (first + width > deviceSpeakers(c->device)) return fail(BASS_ERROR_SPEAKER);
    }
    c->speakerBase = first;
    return ok();
  });
}

// PortAudio lists its devices only as it starts: it is started again, which
// moves their numbers, so only while none of its devices is open, and once
// the streams of those just freed have drained on their own threads.
BOOL JIX_Audio_ListDevicesAgain() {
  if (onEngine([] {
        enumeratePortAudio();
        return portAudioDeviceOpen();
      }))
    return fail(BASS_ERROR_ALREADY);
  if (!paStreamsClosedWithin(2000)) return fail(BASS_ERROR_ALREADY);
  return onEngine([]() -> BOOL {
    if (portAudioDeviceOpen() || !paListAgain()) return fail(BASS_ERROR_ALREADY);
    ++gPaListings;
    takePortAudioList(paListOutputs());
    return ok();
  });
}

BOOL JIX_Audio_SimulateDeviceLoss(DWORD device) {
  return onEngine([&]() -> BOOL {
    if (!validDevice(static_cast<int>(device)) || device == 0) return fail(BASS_ERROR_DEVICE);
    markLost(gDevices[device]);
    return ok();
  });
}
