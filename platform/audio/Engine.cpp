// The render core: pulling channels, mixing sources, firing syncs at their
// exact frame, advancing slides, feeding splits. Runs under gEngineMutex
// (let go around user callbacks), either on the engine thread or on a thread
// that reads a decoding channel.
#include "Engine.h"
#include "DecodeAhead.h"
#include "LockFree.h"
#include "Outputs.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <thread>

#include <pthread.h>
#include <semaphore.h>
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#include <sanitizer/tsan_interface.h>
#define JIX_TELL_TSAN_OF_CLOCKLOCK 1
#endif
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

tyEngineMutex gEngineMutex;

tyEngineMutex::tyEngineMutex() {
  pthread_mutexattr_t a;
  pthread_mutexattr_init(&a);
  pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setprotocol(&a, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&m_, &a);
  pthread_mutexattr_destroy(&a);
}
// Never destroyed: a thread may still take it while the process ends.
tyEngineMutex::~tyEngineMutex() = default;
void tyEngineMutex::lock() { pthread_mutex_lock(&m_); }
void tyEngineMutex::unlock() { pthread_mutex_unlock(&m_); }
bool tyEngineMutex::try_lock() { return pthread_mutex_trylock(&m_) == 0; }
namespace {
// ThreadSanitizer's runtime (clang 14) does not intercept
// pthread_mutex_clocklock: it is told of the lock taken, or it would take
// everything done under it for a race with the other holders.
int clockLock(pthread_mutex_t* m, const timespec* until) {
#ifdef JIX_TELL_TSAN_OF_CLOCKLOCK
  __tsan_mutex_pre_lock(m, __tsan_mutex_try_lock);
  const int r = pthread_mutex_clocklock(m, CLOCK_MONOTONIC, until);
  __tsan_mutex_post_lock(m, r == 0 ? __tsan_mutex_try_lock : __tsan_mutex_try_lock | __tsan_mutex_try_lock_failed, 0);
  return r;
#else
  return pthread_mutex_clocklock(m, CLOCK_MONOTONIC, until);
#endif
}
}  // namespace

bool tyEngineMutex::lockWithin(int64_t ns) {
  auto deadline = [ns](clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    const int64_t at = static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec + ns;
    return timespec{static_cast<time_t>(at / 1000000000LL), static_cast<long>(at % 1000000000LL)};
  };
  timespec until = deadline(CLOCK_MONOTONIC);
  const int r = clockLock(&m_, &until);
  if (r != EINVAL) return r == 0;
  // A kernel whose priority-inheriting locks wait only on the wall clock.
  until = deadline(CLOCK_REALTIME);
  return pthread_mutex_timedlock(&m_, &until) == 0;
}
std::atomic<int> gRenderer{RENDERER_ENGINE};
std::vector<tyChan*> gChans(1, nullptr);
std::vector<tySync*> gSyncs(1, nullptr);
std::atomic<bool> gVirtualClock{false};
bool gPublishDrained = false;
std::atomic<uint64_t> gVirtualFrames{0};
// The options the engine starts with: 500 ms buffer (0), 10 ms update
// period (1), full global stream volume (5).
std::atomic<DWORD> gConfig[64] = {500, 10, 0, 0, 0, 10000};
static_assert(BASS_CONFIG_BUFFER == 0 && BASS_CONFIG_UPDATEPERIOD == 1 && BASS_CONFIG_GVOL_STREAM == 5);
thread_local constinit int tlError = 0;
thread_local constinit int tlDevice = -1;
thread_local constinit int tlEngineDepth = 0;
thread_local constinit bool tlEngineThread = false;
std::atomic<int> gEngineWaiters{0};
thread_local constinit int tlChannelLockDepth = 0;
thread_local constinit int tlInCallback = 0;
thread_local constinit bool tlInJackCycle = false;
thread_local constinit std::vector<DWORD>* gPullRecorder = nullptr;
thread_local tyHeardAt tlHeardAt;
uint64_t gMixTurns = 0;
uint64_t gDeviceRoundTurn = 0;

namespace {

std::vector<uint16_t> gChanGen(1, 0), gSyncGen(1, 0);
std::vector<tyChan*> gGraveyard;

// Room for every handle there can be, so that making a channel or a sync
// never moves the tables (a render must not allocate); only the pages used
// are ever touched.
const bool gTablesReserved = [] {
  gChans.reserve(0x10000);
  gSyncs.reserve(0x10000);
  gChanGen.reserve(0x10000);
  gSyncGen.reserve(0x10000);
  gGraveyard.reserve(4096);
  return true;
}();
int gRenderDepth = 0;   // > 0 while any thread renders: frees wait for reapDead
size_t gNextChanSlot = 1, gNextSyncSlot = 1;

// Scratch buffers per nesting depth (mixer -> split -> mixer ...), made once.
constexpr int kMaxDepth = 8;
struct tyScratch {
  std::vector<float> buf[kMaxDepth];
  std::vector<int64_t> pos[kMaxDepth];
  std::vector<float> rsIn[kMaxDepth];
  std::vector<float> mono;
  int depth = 0;
  tyScratch() {
    for (int i = 0; i < kMaxDepth; ++i) {
      buf[i].assign(kBlock * kMaxChans, 0.0f);
      rsIn[i].assign(kBlock * kMaxChans, 0.0f);
      pos[i].assign(kBlock, 0);
    }
    mono.assign(kBlock * kMaxChans, 0.0f);
  }
};
thread_local tyScratch tlScratch;
// A resampler's last frames on their way to a run-out: on any thread that
// takes a channel out of its mixer or frees it.
thread_local std::vector<float> tlTailScratch(kBlock * kMaxChans);

// The channel being pulled through its resampler and the frames it has
// handed out so far in this pull; and, as a sync fires inside a read, the
// frames that read had produced before the sync's frame.
struct tyPulling {
  const tyChan* chan = nullptr;
  int64_t produced = 0;
};
thread_local tyPulling tlPulling;
thread_local int64_t tlReadBeforeSync = 0;
// The split whose read is pulling its source now, and the frames that read
// had given before it did.
struct tySplitRead {
  const tyChan* split = nullptr;
  int64_t done = 0;
};
thread_local tySplitRead tlSplitRead;

// Non-mixtime syncs wait here for the notifier thread (or, on the virtual
// clock, for the end of JIX_Audio_Render). A freed channel rides the same
// queue, so that closing its decoder and freeing its memory happen off the
// render thread. The queue takes no lock, so a render inside JACK's process
// callback hands its syncs on without waiting; the notifier sleeps on a
// semaphore, whose post never blocks.
struct tyQueuedSync {
  SYNCPROC* proc = nullptr;
  HSYNC handle = 0;
  DWORD chan = 0;
  DWORD data = 0;
  void* user = nullptr;
  tyChan* dispose = nullptr;
  bool onetime = false;  // out of the live table already: fires all the same
};
// The notifier thread lives until the process ends, so its queue is never
// destroyed.
struct tySyncQueue {
  tyMpmcRing<tyQueuedSync, 8192> q;
  sem_t wake;
  std::atomic<bool> threadStarted{false};
  std::atomic<uint64_t> dropped{0};  // syncs lost to a full queue
  tySyncQueue() { sem_init(&wake, 0, 0); }
};
tySyncQueue& syncQueue() {
  static tySyncQueue* q = new tySyncQueue;
  return *q;
}

template <class T>
DWORD allocSlot(std::vector<T*>& table, std::vector<uint16_t>& gen, size_t& next, T* obj) {
  // Grow first, then rotate through free slots, so that a stale handle is
  // not soon reused; the generation in the high half tells reuses apart.
  size_t n = table.size();
  if (n < 4096) {
    table.push_back(obj);
    gen.push_back(1);
    return (1u << 16) | static_cast<DWORD>(n);
  }
  for (size_t k = 0; k < n - 1; ++k) {
    size_t i = 1 + (next - 1 + k) % (n - 1);
    if (table[i] != nullptr) continue;
    next = i + 1;
    table[i] = obj;
    gen[i] = static_cast<uint16_t>(gen[i] % 0x7FFF + 1);
    return (static_cast<DWORD>(gen[i]) << 16) | static_cast<DWORD>(i);
  }
  if (n >= 0xFFFF) return 0;
  table.push_back(obj);
  gen.push_back(1);
  return (1u << 16) | static_cast<DWORD>(n);
}

void disposeChan(tyChan* c) {
  aheadDetach(c);  // the worker lets go of the decoder first
  if (c->enc) encoderClose(c->enc);
  decClose(c->dec);
  swr_free(&c->swr);
  delete c;
}

// The sync's handle per slot while it may fire. Never freed: the sync
// thread may look at it while the process ends.
std::atomic<HSYNC>* liveSyncs() {
  static auto* table = new std::atomic<HSYNC>[0x10000]();
  return table;
}
std::atomic<DWORD>* liveChans() {
  static auto* table = new std::atomic<DWORD>[0x10000]();
  return table;
}

// Takes h out of a live table; true when this call did.
template <class T>
bool retire(std::atomic<T>* table, T h) {
  T expected = h;
  return h != 0 && table[h & 0xFFFF].compare_exchange_strong(expected, 0);
}

void runQueued(const tyQueuedSync& q) {
  if (q.dispose)
    disposeChan(q.dispose);
  else if (q.onetime || (syncLive(q.handle) && chanLive(q.chan)))  // removed since it was queued: not fired
    q.proc(q.handle, q.chan, q.data, q.user);
}

void syncThreadMain() {
  for (;;) {
    while (sem_wait(&syncQueue().wake) != 0) {
    }
    tyQueuedSync q;
    // On the virtual clock the queue is run by JIX_Audio_Render's caller.
    while (!gVirtualClock.load() && syncQueue().q.pop(&q)) runQueued(q);
  }
}

void startSyncThread() {
  if (syncQueue().threadStarted.load() || syncQueue().threadStarted.exchange(true)) return;
  std::thread t(syncThreadMain);
  nameThread(t, "audio notify");
  t.detach();
}

// False when the queue is full: a disposal then waits for the next reap.
bool pushQueued(const tyQueuedSync& q) {
  if (!gVirtualClock.load()) startSyncThread();  // once; before any render in real time
  if (!syncQueue().q.push(q)) return false;
  if (!gVirtualClock.load()) sem_post(&syncQueue().wake);
  return true;
}

void removeSyncFrom(tyChan* c, tySync* s) {
  auto& v = c->syncs;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

bool isActiveSource(const tyChan* s) { return !s->dead && s->state.load() == ST_PLAYING; }

// Whether what a source reports moves while its mixer renders a block
// without mixing it (paused, stopped or ended): its level or pan slides on,
// or its heard position follows the mixer's output as the device plays out
// what it holds. A source heard through a decoding mixer stands still.
bool movesUnmixed(const tyChan* s, const tyChan* m) {
  return s->vol.moving() || s->pan.moving() || ((s->mixFlags & BASS_MIXER_BUFFER) && !m->decode);
}

bool anyActiveSource(const tyChan* m) {
  for (const tyChan* s : m->sources)
    if (isActiveSource(s)) return true;
  return false;
}

}  // namespace

// The source frame a channel plays next: a split's comes from its source's
// decoded frames, or the source's position when it has read them all.
int64_t nextFramePos(const tyChan* c) {
  if (c->kind != KIND_SPLIT || !c->splitSource) return c->pos;
  const tyChan* src = c->splitSource;
  return c->readIdx < src->produced ? src->ringPos[c->readIdx % kSplitRing] : src->pos;
}

int rampInFrames(const tyChan* s) {
  return (s->mixFlags & BASS_MIXER_NORAMPIN) || nextFramePos(s) == 0 ? 0 : kRampFrames;
}

namespace {

uint32_t epochOf(const tyChan* c) {
  return c->kind == KIND_SPLIT && c->splitSource ? c->splitSource->seekEpoch : c->seekEpoch;
}

// Fires the armed POS syncs that sit exactly at the channel's next frame. A
// callback that moves the channel may make other syncs due: go round again.
void fireDuePos(tyChan* c) {
  for (int round = 0; round < 8; ++round) {
    uint32_t epoch = epochOf(c);
    for (size_t i = 0; i < c->syncs.size();) {
      tySync* s = c->syncs[i];
      if (s->dead || s->type != BASS_SYNC_POS || !s->armed || s->frame != nextFramePos(c)) {
        ++i;
        continue;
      }
      s->armed = false;
      fireSync(s, 0);
      if (c->dead) return;
      // A callback may have removed this sync (or others): stay on the slot
      // unless it still holds the sync just fired.
      if (i < c->syncs.size() && c->syncs[i] == s) ++i;
    }
    if (epoch == epochOf(c)) return;
  }
}

int64_t framesToNextPos(const tyChan* c, int64_t limit) {
  const int64_t at = nextFramePos(c);
  for (const tySync* s : c->syncs)
    if (!s->dead && s->type == BASS_SYNC_POS && s->armed && s->frame > at) limit = std::min(limit, s->frame - at);
  return limit;
}

bool syncedSource(const tyChan* s) {
  return isActiveSource(s) && !(s->mixFlags & BASS_MIXER_PAUSE) && (s->kind == KIND_FILE || s->kind == KIND_SPLIT);
}

void fireEnd(tyChan* c) {
  for (size_t i = 0; i < c->syncs.size();) {
    tySync* s = c->syncs[i];
    if (s->dead || s->type != BASS_SYNC_END) {
      ++i;
      continue;
    }
    fireSync(s, 0);
    if (c->dead) return;
    if (i < c->syncs.size() && c->syncs[i] == s) ++i;
  }
}

int64_t decodeWith(const tyChan* c, tyDecoder* dec, float* out, int64_t n) {
  const int fileCh = c->facts.chans;
  if (c->chans == fileCh) return decRead(dec, out, n);
  // MONO: fold the file's channels into one, a block at a time.
  float* tmp = tlScratch.mono.data();
  int64_t done = 0;
  while (done < n) {
    const int64_t want = std::min<int64_t>(kBlock, n - done);
    const int64_t got = decRead(dec, tmp, want);
    for (int64_t i = 0; i < got; ++i) {
      float acc = 0;
      for (int j = 0; j < fileCh; ++j) acc += tmp[i * fileCh + j];
      out[done + i] = acc / static_cast<float>(fileCh);
    }
    done += got;
    if (got < want) break;
  }
  return done;
}

int64_t decodeInto(tyChan* c, float* out, int64_t n) { return decodeWith(c, c->dec, out, n); }

// Where a consuming reader's decoding goes, when it lets go of the mutex.
struct tyLetGo {
  tyDelivered delivered = nullptr;
  void* user = nullptr;
};

// Decodes n frames of c into out and hands them on with the mutex let go.
// readerBusy keeps c from being decoded, seeked or disposed of by anyone
// else meanwhile; it does not keep the render scope, so other channels
// freed meanwhile go at once.
int64_t decodeLetGo(tyChan* c, float* out, int64_t n, const tyLetGo& to) {
  c->readerBusy = true;
  --gRenderDepth;
  releaseEngineMutex();
  const int64_t got = decodeInto(c, out, n);
  if (got > 0) to.delivered(to.user, out, got);
  lockEngineMutex();
  ++tlEngineDepth;
  ++gRenderDepth;
  c->readerBusy = false;
  if (c->seekAfterRead >= 0) {
    decSeek(c->dec, c->seekAfterRead);
    c->seekAfterRead = -1;
  }
  return got;
}

// Whether a read has handed out the file's last frame, when the length is
// known to be where reads end: the end is then at this frame, not at the
// next read, which would find it a block later.
bool atFileEnd(const tyChan* c) {
  return c->facts.lengthExact && c->facts.lengthFrames >= 0 && c->pos >= c->facts.lengthFrames;
}

int64_t readFile(tyChan* c, float* out, int64_t n, int64_t* posOut, const tyLetGo* letGo = nullptr) {
  const int ch = c->chans;
  int64_t done = 0;
  int64_t doneAtWrap = -1;  // a loop that yields nothing between wraps ends
  // A sync that stops or pauses the channel at its frame ends the read there.
  while (done < n && soundsNow(c) && !c->dead) {
    tlReadBeforeSync = done;
    fireDuePos(c);
    tlReadBeforeSync = 0;
    if (!soundsNow(c) || c->dead) break;
    int64_t lim = framesToNextPos(c, n - done);
    if (letGo) {
      // The frames go to the reader as they come; out holds one run.
      lim = std::min<int64_t>(lim, kLetGoFrames);
      const uint32_t epoch = c->seekEpoch;
      const int64_t from = c->pos;
      const int64_t got = decodeLetGo(c, out, lim, *letGo);
      done += got;
      if (c->dead) break;
      if (c->histFromImage) histNoteRun(c, from, got);
      else if (!c->hist.empty()) histAppend(c, out, got);
      // Moved meanwhile: what was read came from before the move.
      if (c->seekEpoch != epoch) break;
      c->pos += got;
      if (got == lim && !atFileEnd(c)) continue;
    } else {
      int64_t got = c->ahead ? aheadRead(c, out + done * ch, lim) : decodeInto(c, out + done * ch, lim);
      if (c->histFromImage) histNoteRun(c, c->pos, got);
      if (posOut)
        for (int64_t i = 0; i < got; ++i) posOut[done + i] = c->pos + i;
      c->pos += got;
      done += got;
      if (got == lim && !atFileEnd(c)) continue;
    }
    // On the file's last frame the position syncs set at its end come first
    // (a loop that turns after that frame): moved or stopped by one, the
    // read goes on as the top of the loop decides.
    if (atFileEnd(c)) {
      const uint32_t before = c->seekEpoch;
      tlReadBeforeSync = done;
      fireDuePos(c);
      tlReadBeforeSync = 0;
      if (c->dead) break;
      if (c->seekEpoch != before || !soundsNow(c)) continue;
    }
    // The end of the file: END syncs may move the channel on.
    uint32_t epoch = c->seekEpoch;
    tlReadBeforeSync = done;
    fireEnd(c);
    tlReadBeforeSync = 0;
    if (c->dead) break;
    if (c->seekEpoch != epoch) continue;
    if ((c->flags & BASS_SAMPLE_LOOP) && done != doneAtWrap) {
      doneAtWrap = done;
      setChanPosition(c, 0);
      continue;
    }
    c->ended = true;
    c->state = ST_STOPPED;
    break;
  }
  return done;
}

int64_t readUser(tyChan* c, float* out, int64_t n) {
  const int ch = c->chans;
  const size_t bps = c->floatOut ? 4 : 2;
  DWORD want = static_cast<DWORD>(n * ch * bps);
  if (c->userBuf.size() < want) return 0;  // sized at creation for kBlock
  if (!chanLive(c->handle)) return 0;  // freed from another thread: gone at the next boundary
  DWORD r = runUnlocked([&] { return c->proc(c->handle, c->userBuf.data(), want, c->user); });
  if (c->dead) return 0;
  bool end = (r & BASS_STREAMPROC_END) != 0;
  DWORD bytes = std::min<DWORD>(r & ~BASS_STREAMPROC_END, want);
  int64_t frames = bytes / (ch * bps);
  if (c->floatOut) {
    std::memcpy(out, c->userBuf.data(), frames * ch * sizeof(float));
  } else {
    const auto* s = reinterpret_cast<const int16_t*>(c->userBuf.data());
    for (int64_t i = 0; i < frames * ch; ++i) out[i] = s[i] / 32768.0f;
  }
  c->pos += frames;
  if (end) {
    fireEnd(c);
    c->ended = true;
    c->state = ST_STOPPED;
  }
  return frames;
}

}  // namespace

int64_t decodeFrames(const tyChan* c, tyDecoder* dec, float* out, int64_t n) { return decodeWith(c, dec, out, n); }

void fireDueSyncs(tyChan* c) {
  fireDuePos(c);
  if (c->kind != KIND_MIXER || c->sourcesQuiet) return;
  for (size_t i = 0; i < c->sources.size(); ++i)
    if (syncedSource(c->sources[i])) fireDuePos(c->sources[i]);
}

int64_t framesToNextSync(const tyChan* c, int64_t limit) {
  limit = framesToNextPos(c, limit);
  if (c->kind == KIND_MIXER && !c->sourcesQuiet)
    for (const tyChan* s : c->sources)
      if (syncedSource(s)) limit = framesToNextPos(s, limit);
  return std::max<int64_t>(1, limit);
}

namespace {

// An attribute's value at each frame of a run starting `off` frames into the
// block: a slide's linear curve stepped from its position without a divide
// per frame, its end value exactly from the frame where it ends.
void slideValues(const tySlide& s, float value, int64_t done, int frames, float* v) {
  if (!s.active) {
    std::fill(v, v + frames, value);
    return;
  }
  const int curve = static_cast<int>(std::clamp<int64_t>(s.total - done, 0, frames));
  const double inv = 1.0 / static_cast<double>(s.total);
  const double t0 = static_cast<double>(done);
  const float from = s.from, delta = s.to - s.from;
  for (int i = 0; i < curve; ++i) v[i] = from + delta * static_cast<float>((t0 + static_cast<double>(i)) * inv);
  std::fill(v + curve, v + frames, s.to);
}

void attrValues(const tyAttr& a, int64_t off, int frames, float* v) {
  const int64_t at = a.nextIn < 0 ? frames : std::clamp<int64_t>(a.nextIn - off, 0, frames);
  slideValues(a.slide, a.value, a.slide.done + off, static_cast<int>(at), v);
  if (at < frames) slideValues(a.next, a.next.to, off + at - a.nextIn, static_cast<int>(frames - at), v + at);
}

// The left and right gains of a run (both the plain gain off a two-channel
// target): volume, ramp-in, then the balance law. False when the balance
// leaves both sides alone: gr is not filled then, gl holds both.
bool runGains(tyChan* s, int64_t off, int frames, bool stereoTarget, float extraGain, float* gl, float* gr) {
  attrValues(s->vol, off, frames, gl);
  if (extraGain != 1.0f)
    for (int i = 0; i < frames; ++i) gl[i] *= extraGain;
  for (int i = 0; i < frames && s->rampLeft > 0; ++i, --s->rampLeft)
    gl[i] *= static_cast<float>(kRampFrames - s->rampLeft + 1) / (kRampFrames + 1);
  if (!stereoTarget) return false;
  if (!s->pan.moving() && s->pan.value == 0.0f) return false;
  attrValues(s->pan, off, frames, gr);
  for (int i = 0; i < frames; ++i) {
    const float g = gl[i], p = gr[i];
    gl[i] = p > 0 ? g * (1.0f - p) : g;
    gr[i] = p < 0 ? g * (1.0f + p) : g;
  }
  return true;
}

void addRun(const tyChan* s, const float* in, int frames, float* out, int ostride, int obase, int ow, bool useMatrix,
            bool downmix, const float* gl, const float* gr) {
  const int sc = s->chans;
  const bool stereoTarget = ow == 2;
  if (!useMatrix && stereoTarget && sc == 2 && ostride == 2 && obase == 0 && gl == gr) {
    for (int i = 0; i < frames; ++i) {
      out[2 * i] += in[2 * i] * gl[i];
      out[2 * i + 1] += in[2 * i + 1] * gl[i];
    }
    return;
  }
  if (!useMatrix && stereoTarget && sc == 2 && ostride == 2 && obase == 0) {
    for (int i = 0; i < frames; ++i) {
      out[2 * i] += in[2 * i] * gl[i];
      out[2 * i + 1] += in[2 * i + 1] * gr[i];
    }
    return;
  }
  if (!useMatrix && stereoTarget && sc == 1) {
    for (int i = 0; i < frames; ++i) {
      float* y = out + static_cast<int64_t>(i) * ostride + obase;
      y[0] += in[i] * gl[i];
      y[1] += in[i] * gr[i];
    }
    return;
  }
  for (int i = 0; i < frames; ++i) {
    const float g = gl[i];
    auto gainOf = [&](int o) { return !stereoTarget ? g : (o == 0 ? gl[i] : gr[i]); };
    const float* x = in + static_cast<int64_t>(i) * sc;
    float* y = out + static_cast<int64_t>(i) * ostride + obase;
    if (useMatrix) {
      for (int o = 0; o < ow; ++o) {
        float acc = 0;
        for (int j = 0; j < sc; ++j) acc += s->matrix[o * sc + j] * x[j];
        y[o] += acc * gainOf(o);
      }
    } else if (sc == 1) {
      if (ow <= 2)
        for (int o = 0; o < ow; ++o) y[o] += x[0] * gainOf(o);
      else
        y[0] += x[0] * g;
    } else if (sc <= ow) {
      for (int j = 0; j < sc; ++j) y[j] += x[j] * gainOf(j);
    } else if (downmix) {
      const float k = static_cast<float>(ow) / static_cast<float>(sc);
      for (int j = 0; j < sc; ++j) y[j % ow] += x[j] * k * gainOf(j % ow);
    } else {
      for (int j = 0; j < ow; ++j) y[j] += x[j] * gainOf(j);
    }
  }
}

}  // namespace

// Adds a source block into a wider block: matrix, mono spread, downmix, then
// volume (with ramp-in) and the balance law on two-channel targets. Advances
// the source's slides by the block. The gains are worked out per run of
// frames first, so that the mixing loops carry no per-frame branches.
namespace {

// out[i] += in[i] * g over n floats, four at a time.
void mixScaled(float* out, const float* in, int64_t n, float g) {
  int64_t i = 0;
#if defined(__SSE2__)
  const __m128 vg = _mm_set1_ps(g);
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, _mm_add_ps(_mm_loadu_ps(out + i), _mm_mul_ps(_mm_loadu_ps(in + i), vg)));
#endif
  for (; i < n; ++i) out[i] += in[i] * g;
}

// The same for stereo frames whose gain runs along a slide's line: frame i
// has (from + delta * ((t0 + i) * inv)) * extra, two frames at a time (the
// same operations in the same order as one at a time, so the same values).
void mixStereoRamp(float* out, const float* in, int64_t frames, float from, float delta, float t0, float inv,
                   float extra) {
  int64_t i = 0;
#if defined(__SSE2__)
  const __m128 vFrom = _mm_set1_ps(from), vDelta = _mm_set1_ps(delta), vInv = _mm_set1_ps(inv),
               vExtra = _mm_set1_ps(extra), two = _mm_set1_ps(2.0f);
  __m128 t = _mm_setr_ps(t0, t0, t0 + 1.0f, t0 + 1.0f);
  for (; i + 2 <= frames; i += 2) {
    const __m128 g = _mm_mul_ps(_mm_add_ps(vFrom, _mm_mul_ps(vDelta, _mm_mul_ps(t, vInv))), vExtra);
    _mm_storeu_ps(out + 2 * i, _mm_add_ps(_mm_loadu_ps(out + 2 * i), _mm_mul_ps(_mm_loadu_ps(in + 2 * i), g)));
    t = _mm_add_ps(t, two);
  }
#endif
  for (; i < frames; ++i) {
    const float g = (from + delta * ((t0 + static_cast<float>(i)) * inv)) * extra;
    out[2 * i] += in[2 * i] * g;
    out[2 * i + 1] += in[2 * i + 1] * g;
  }
}

// The most frequent case, stereo into stereo with no balance, no ramp-in and
// no matrix: each frame's gain worked out as it is mixed (the slide's line
// stepped from its position).
bool addStereoPlain(tyChan* s, const float* in, int64_t frames, float* out, int ostride, int obase, int ow,
                    bool useMatrix, float extraGain) {
  if (useMatrix || s->chans != 2 || ow != 2 || ostride != 2 || obase != 0 || s->rampLeft > 0 ||
      s->pan.moving() || s->pan.value != 0.0f || s->vol.nextIn >= 0)
    return false;
  const tySlide& sl = s->vol.slide;
  if (!sl.active) {
    mixScaled(out, in, 2 * frames, s->vol.value * extraGain);
    return true;
  }
  // The line in floats: its frame count is exact in them far beyond any slide.
  const int64_t curve = std::clamp<int64_t>(sl.total - sl.done, 0, frames);
  mixStereoRamp(out, in, curve, sl.from, sl.to - sl.from, static_cast<float>(sl.done),
                static_cast<float>(1.0 / static_cast<double>(sl.total)), extraGain);
  mixScaled(out + 2 * curve, in + 2 * curve, 2 * (frames - curve), sl.to * extraGain);
  return true;
}

}  // namespace

void addRouted(tyChan* s, const float* in, int64_t frames, float* out, int ostride, int obase,
               int ow, bool useMatrix, bool downmix, float extraGain) {
  if (addStereoPlain(s, in, frames, out, ostride, obase, ow, useMatrix, extraGain)) {
    advanceSlides(s, frames);
    return;
  }
  const int sc = s->chans;
  const bool stereoTarget = ow == 2;
  float gl[kBlock], gr[kBlock];
  for (int64_t off = 0; off < frames; off += kBlock) {
    const int run = static_cast<int>(std::min<int64_t>(kBlock, frames - off));
    const bool balanced = runGains(s, off, run, stereoTarget, extraGain, gl, gr);
    addRun(s, in + off * sc, run, out + off * ostride, ostride, obase, ow, useMatrix, downmix, gl, balanced ? gr : gl);
  }
  advanceSlides(s, frames);
}

namespace {

int64_t renderMixer(tyChan* m, float* out, int64_t n) {
  const int mc = m->chans;
  std::fill(out, out + n * mc, 0.0f);
  int64_t done = 0;
  float* tmp = tlScratch.buf[tlScratch.depth].data();
  while (done < n && m->state.load() != ST_STOPPED && !m->dead) {
    // Syncs due at this frame fire before any source of the block is mixed,
    // so what they change (unpause, seek, add) applies from this very frame.
    tlReadBeforeSync = done;
    fireDueSyncs(m);
    tlReadBeforeSync = 0;
    int64_t lim = framesToNextSync(m, n - done);
    bool anyEnded = false;
    int64_t lastEnd = 0;
    // A source that a sync of another one starts in this block, after its
    // own turn, has its turn once the others have had theirs.
    const uint64_t turn = ++gMixTurns;
    const auto mixSource = [&](tyChan* s) {
      s->mixedInTurn = turn;
      ++tlScratch.depth;
      int64_t got = pullStarting(s, m->rate, tmp, lim);
      --tlScratch.depth;
      if (s->dead) return;
      bool useMatrix = (s->mixFlags & BASS_MIXER_MATRIX) && !s->matrix.empty();
      addRouted(s, tmp, lim, out + done * mc, mc, 0, mc, useMatrix, (s->mixFlags & BASS_MIXER_DOWNMIX) != 0,
                1.0f);
      s->mixedTo = m->pos + lim;
      // Ended in this block: short of it, or on its last frame (a source
      // whose resampler still holds frames plays on into the next block).
      if (s->state.load() != ST_PLAYING && (got < lim || !s->tailHeld)) {
        anyEnded = true;
        lastEnd = std::max(lastEnd, got);
      } else {
        lastEnd = lim;
      }
    };
    // Sources that all stood still in the last block and have not changed
    // since stand still in this one too: a show's many pre-opened, paused
    // cues cost nothing while nothing plays.
    if (!m->sourcesQuiet) {
      bool quiet = true;
      for (size_t i = 0; i < m->sources.size(); ++i) {
        tyChan* s = m->sources[i];
        // A mixed source is published by its own pull; one left out only
        // where something of it moves (a show holds many such).
        if (movesUnmixed(s, m)) {
          markDirty(s);
          quiet = false;
        }
        if (!isActiveSource(s) && !s->tailHeld) continue;
        if ((s->mixFlags & BASS_MIXER_PAUSE) && !s->tailHeld) {
          advanceSlides(s, lim);
          continue;
        }
        quiet = false;
        mixSource(s);
      }
      for (size_t i = 0; i < m->sources.size(); ++i) {
        tyChan* s = m->sources[i];
        if (!s->startPending) continue;
        quiet = false;
        if (s->mixedInTurn != turn && isActiveSource(s)) mixSource(s);
      }
      // Quiet: nothing was mixed, so no callback ran to change a source.
      m->sourcesQuiet = quiet;
    }
    // The last frames of sources that have left, where they are due; a
    // mixer that ends when its sources have ended plays them first.
    if (m->runOut.pending()) {
      const int64_t runOutEnd = std::clamp<int64_t>(m->runOut.from + m->runOut.len - m->pos, 0, lim);
      m->runOut.mixInto(out + done * mc, m->pos, lim);
      if (!m->runOut.pending()) {
        anyEnded = true;
        lastEnd = std::max(lastEnd, runOutEnd);
      }
    }
    if (anyEnded && (m->flags & BASS_MIXER_END) && !anyActiveSource(m) && !m->runOut.pending()) {
      // Every source has ended: the mixer ends at the frame where the last
      // one did, unless an END callback gives it more to play.
      m->pos += lastEnd;
      done += lastEnd;
      tlReadBeforeSync = done;
      fireEnd(m);
      tlReadBeforeSync = 0;
      if (m->dead) break;
      if (!anyActiveSource(m) || m->ended) {
        m->ended = true;
        m->state = ST_STOPPED;
        break;
      }
      continue;
    }
    m->pos += lim;
    done += lim;
  }
  return done;
}

int64_t readSplit(tyChan* sp, float* out, int64_t n, int64_t* posOut) {
  tyChan* src = sp->splitSource;
  if (!src || src->dead) return 0;
  const int ch = sp->chans;
  const int64_t R = kSplitRing;
  int64_t done = 0;
  int depth = tlScratch.depth;
  float* tmp = tlScratch.buf[depth].data();
  int64_t* tmpPos = tlScratch.pos[depth].data();
  // The split has played its source's last frame: END syncs may move the
  // source on (true: the read goes on), else the split ends on that frame.
  const auto sourceEnded = [&] {
    const uint32_t epoch = src->seekEpoch;
    tlReadBeforeSync = done;
    fireEnd(sp);
    tlReadBeforeSync = 0;
    if (sp->dead) return false;
    if (src->seekEpoch != epoch || src->produced != sp->readIdx) return true;
    sp->ended = true;
    sp->state = ST_STOPPED;
    return false;
  };
  while (done < n && soundsNow(sp) && !sp->dead) {
    if (sp->readIdx < src->produced - R) sp->readIdx = src->produced - R;
    int64_t avail = src->produced - sp->readIdx;
    if (avail == 0) {
      ++tlScratch.depth;
      int64_t want = n - done;
      const tySplitRead outerRead = tlSplitRead;
      tlSplitRead = {sp, done};
      int64_t got = pullChan(src, tmp, want, tmpPos);
      tlSplitRead = outerRead;
      --tlScratch.depth;
      if (sp->dead || src->dead) break;
      if (got == 0) {
        if (sourceEnded()) continue;
        break;
      }
      for (int64_t i = 0; i < got; ++i) {
        int64_t k = (src->produced + i) % R;
        std::memcpy(&src->ring[k * ch], tmp + i * ch, sizeof(float) * ch);
        src->ringPos[k] = tmpPos[i];
      }
      src->produced += got;
      continue;
    }
    int64_t k = std::min(avail, n - done);
    tySync* hit = nullptr;
    for (int64_t j = 0; j < k && !hit; ++j) {
      int64_t p = src->ringPos[(sp->readIdx + j) % R];
      for (tySync* s : sp->syncs)
        if (!s->dead && s->type == BASS_SYNC_POS && s->armed && s->frame == p) {
          hit = s;
          k = j;
          break;
        }
    }
    for (int64_t j = 0; j < k; ++j) {
      int64_t r = (sp->readIdx + j) % R;
      std::memcpy(out + (done + j) * ch, &src->ring[r * ch], sizeof(float) * ch);
      if (posOut) posOut[done + j] = src->ringPos[r];
    }
    sp->readIdx += k;
    done += k;
    sp->pos = sp->readIdx < src->produced ? src->ringPos[sp->readIdx % R] : src->pos;
    if (hit) {
      hit->armed = false;
      tlReadBeforeSync = done;
      fireSync(hit, 0);
      tlReadBeforeSync = 0;
    } else if (sp->readIdx == src->produced && src->ended && !src->dead && !sourceEnded()) {
      break;
    }
  }
  return done;
}

}  // namespace

int64_t pullChan(tyChan* c, float* out, int64_t n, int64_t* posOut) {
  const int ch = c->chans;
  int64_t got = 0;
  tyRenderScope rendering;
  markDirty(c);
  if (!c->dead && c->state.load() != ST_STOPPED && tlScratch.depth < kMaxDepth - 1) {
    switch (c->kind) {
      case KIND_FILE: got = readFile(c, out, n, posOut); break;
      case KIND_USER: got = readUser(c, out, n); break;
      case KIND_MIXER: got = renderMixer(c, out, n); break;
      case KIND_SPLIT: got = readSplit(c, out, n, posOut); break;
    }
  }
  if (posOut && c->kind != KIND_FILE && c->kind != KIND_SPLIT)
    for (int64_t i = 0; i < got; ++i) posOut[i] = c->pos - got + i;
  std::fill(out + got * ch, out + n * ch, 0.0f);
  // By index, on a copy: a DSP may be removed while one runs.
  for (size_t i = 0; got > 0 && !c->dead && i < c->dsps.size(); ++i) {
    const tyDsp d = c->dsps[i];
    if (!chanLive(c->handle)) break;  // freed from another thread
    runUnlocked([&] { d.proc(d.handle, c->handle, out, static_cast<DWORD>(got * ch * sizeof(float)), d.user); });
  }
  if (c->dead) return got;
  if (!c->histFromImage)
    histAppend(c, out, n);
  else if (n > got)
    histNoteRun(c, -1, n - got);
  return got;
}

bool mayReadLetGo(const tyChan* c) {
  return c->kind == KIND_FILE && c->decode && !c->ahead && !c->mixer && c->splits.empty() && c->dsps.empty() &&
         !c->readerBusy && !tlEngineThread && tlInCallback == 0 && tlChannelLockDepth == 0 && tlEngineDepth == 1 &&
         !inBatch() && !gPullRecorder;
}

int64_t pullFileLetGo(tyChan* c, int64_t n, tyDelivered delivered, void* user) {
  static thread_local std::vector<float> run;
  run.resize(static_cast<size_t>(kLetGoFrames) * c->chans);
  if (c->dead || c->state.load() == ST_STOPPED) return 0;
  tyRenderScope rendering;  // for the syncs it fires
  const tyLetGo to{delivered, user};
  return readFile(c, run.data(), n, nullptr, &to);
}

tyChan* chanWhenNotRead(DWORD handle) {
  for (;;) {
    tyChan* c = findChan(handle);
    if (!c) {
      tlError = BASS_ERROR_HANDLE;
      return nullptr;
    }
    if (!c->readerBusy) return c;
    // Only a thread that holds the mutex once, outside a render, can let go.
    if (tlEngineThread || tlInCallback > 0 || tlChannelLockDepth > 0 || tlEngineDepth != 1 || inBatch()) {
      tlError = BASS_ERROR_BUSY;
      return nullptr;
    }
    releaseEngineMutex();
    std::this_thread::yield();
    lockEngineMutex();
    ++tlEngineDepth;
  }
}

bool prepareRate(tyChan* c, int outRate) {
  if (c->rate == outRate) {
    swr_free(&c->swr);
    c->swrRate = 0;
    return true;
  }
  if (c->swr && c->swrRate == outRate) return true;
  swr_free(&c->swr);
  AVChannelLayout layout;
  av_channel_layout_default(&layout, c->chans);
  if (swr_alloc_set_opts2(&c->swr, &layout, AV_SAMPLE_FMT_FLT, outRate, &layout, AV_SAMPLE_FMT_FLT, c->rate, 0,
                          nullptr) < 0 ||
      swr_init(c->swr) < 0) {
    swr_free(&c->swr);
    return false;
  }
  c->swrRate = outRate;
  c->swrInputEnded = false;
  c->swrIn = c->swrOut = 0;
  return true;
}

void restartResampler(tyChan* c) {
  if (!c->swr) return;
  swr_close(c->swr);
  swr_init(c->swr);
  c->swrInputEnded = false;
  c->tailHeld = false;
  c->swrIn = c->swrOut = 0;
}

// Pulls through the resampler: first what it still holds, then small input
// blocks, so the source's syncs keep firing close to their frame. Output the
// resampler cannot hand out yet stays inside it for the next call.
int64_t pullAtRate(tyChan* c, int outRate, float* out, int64_t n, int64_t blockOffset) {
  const tyPulling outer = tlPulling;
  if (!c->swr || c->swrRate != outRate) {
    c->tailHeld = false;  // nothing held back without a resampler
    tlPulling = {c, blockOffset};
    const int64_t got = pullChan(c, out, n);
    tlPulling = outer;
    return got;
  }
  const int ch = c->chans;
  float* in = tlScratch.rsIn[tlScratch.depth].data();
  const uint8_t* inp[1] = {reinterpret_cast<const uint8_t*>(in)};
  int64_t produced = 0;
  bool drained = false;
  while (produced < n && !c->dead) {
    uint8_t* outp[1] = {reinterpret_cast<uint8_t*>(out + produced * ch)};
    int space = static_cast<int>(n - produced);
    int got = swr_convert(c->swr, outp, space, inp, 0);
    if (got > 0) {
      produced += got;
      c->swrOut += got;
      continue;
    }
    // Stopped or paused (at a sync, or at the file's end): what the
    // resampler holds is the last of the sound, handed out to its end.
    if (!soundsNow(c)) c->swrInputEnded = true;
    if (c->swrInputEnded) {
      got = swr_convert(c->swr, outp, space, nullptr, 0);
      if (got > 0) produced += got;
      drained = got < space;
      break;
    }
    const int64_t chunk = 64;
    tlPulling = {c, blockOffset + produced};
    int64_t k = pullChan(c, in, chunk);
    tlPulling = outer;
    // A read that took the file's last frame may still be whole (a length
    // that is a whole number of reads): the channel has stopped all the
    // same, and what the resampler holds must still be handed out, or the
    // mixer would take the channel as ended without it.
    if (k < chunk || !soundsNow(c)) c->swrInputEnded = true;
    got = swr_convert(c->swr, outp, space, inp, static_cast<int>(k));
    c->swrIn += k;
    if (got > 0) {
      produced += got;
      c->swrOut += got;
    }
  }
  // Out to its last frame: a later start begins afresh. Its input over but
  // not yet out: the rest is heard in the next blocks, wherever the channel
  // goes meanwhile.
  if (drained && !c->dead) restartResampler(c);
  else if (c->swrInputEnded && !c->dead) c->tailHeld = true;
  std::fill(out + produced * ch, out + n * ch, 0.0f);
  return produced;
}

namespace {

// Copies n floats into the history with stores that bypass the cache: the
// history is read seldom (a meter, a read of samples), while every source of
// every mixer writes its own each block; through the cache, hundreds of
// them would evict what the mix needs.
void storeHistory(float* to, const float* from, int64_t n) {
#if defined(__x86_64__)
  int64_t i = 0;
  for (; i < n && (reinterpret_cast<uintptr_t>(to + i) & 15) != 0; ++i) to[i] = from[i];
  for (; i + 4 <= n; i += 4) _mm_stream_ps(to + i, _mm_loadu_ps(from + i));
  for (; i < n; ++i) to[i] = from[i];
#else
  std::memcpy(to, from, sizeof(float) * n);
#endif
}

}  // namespace

namespace {

int64_t pullFromStart(tyChan* c, int outRate, float* out, int64_t n) {
  if (!c->startPending) return pullAtRate(c, outRate, out, n);
  const int64_t wait = std::min(c->startDelay, n);
  c->startDelay -= wait;
  c->startPending = c->startDelay > 0;
  std::fill(out, out + wait * c->chans, 0.0f);
  if (wait == n) return n;
  return wait + pullAtRate(c, outRate, out + wait * c->chans, n - wait, wait);
}

}  // namespace

int64_t pullStarting(tyChan* c, int outRate, float* out, int64_t n) {
  if (c->haltKind == HALT_NONE) return pullFromStart(c, outRate, out, n);
  // A pause or stop that waits for where its sync is heard: the frames
  // before it play, silence after.
  const int64_t k = std::min(c->haltDelay, n);
  const int64_t got = pullFromStart(c, outRate, out, k);
  c->haltDelay -= k;
  if (c->haltDelay == 0 && c->haltKind != HALT_NONE) haltNow(c);
  std::fill(out + k * c->chans, out + n * c->chans, 0.0f);
  return got;
}

void histAppend(tyChan* c, const float* in, int64_t frames) {
  if (c->hist.empty()) return;
  const int ch = c->chans;
  // Only the last kHistFrames frames can stay; they go in as at most two
  // contiguous runs, up to the ring's end and on from its start.
  const int64_t keep = std::min<int64_t>(frames, kHistFrames);
  const float* src = in + (frames - keep) * ch;
  const int64_t at = (c->histWrite + frames - keep) % kHistFrames;
  const int64_t first = std::min(keep, kHistFrames - at);
  storeHistory(&c->hist[at * ch], src, first * ch);
  storeHistory(c->hist.data(), src + first * ch, (keep - first) * ch);
#if defined(__x86_64__)
  _mm_sfence();  // the stores are in order with what follows, as plain ones
#endif
  c->histWrite += frames;
}

void histNoteRun(tyChan* c, int64_t pos, int64_t frames) {
  if (frames <= 0) return;
  tyChan::tyHistRun& last = c->histRuns[c->histRunLast];
  const bool joins = last.frames > 0 && (pos < 0 ? last.pos < 0 : last.pos >= 0 && last.pos + last.frames == pos);
  if (joins) {
    last.frames += frames;
  } else {
    c->histRunLast = (c->histRunLast + 1) % tyChan::kHistRuns;
    c->histRuns[c->histRunLast] = {pos, frames};
  }
  c->histWrite += frames;
}

void histAppendSilence(tyChan* c, int64_t frames) {
  if (c->histFromImage) {
    histNoteRun(c, -1, frames);
    return;
  }
  if (c->hist.empty() || frames <= 0) return;
  const int ch = c->chans;
  const int64_t keep = std::min<int64_t>(frames, kHistFrames);
  const int64_t at = (c->histWrite + frames - keep) % kHistFrames;
  const int64_t first = std::min(keep, kHistFrames - at);
  std::fill_n(&c->hist[at * ch], first * ch, 0.0f);
  std::fill_n(c->hist.data(), (keep - first) * ch, 0.0f);
  c->histWrite += frames;
}

namespace {

// The history of a channel with histFromImage, from the image: the runs
// newest first, each taken from its end, back to where the frames asked for
// begin; frames older than the runs kept are silence.
void histReadFromImage(const tyChan* c, float* out, int64_t frames, int64_t back) {
  const int ch = c->chans;
  int64_t end = frames;  // out is filled from its end
  int64_t skip = back;   // frames newer than those asked for
  int r = c->histRunLast;
  for (int k = 0; k < tyChan::kHistRuns && end > 0; ++k, r = (r + tyChan::kHistRuns - 1) % tyChan::kHistRuns) {
    const tyChan::tyHistRun& run = c->histRuns[r];
    if (run.frames <= 0) break;
    int64_t have = run.frames;
    if (skip >= have) {
      skip -= have;
      continue;
    }
    have -= skip;  // the run's frames up to have are the ones asked for
    const int64_t take = std::min(have, end);
    float* to = out + (end - take) * ch;
    if (run.pos < 0 || decReadAt(c->dec, run.pos + have - take, to, take) != take)
      std::fill(to, to + take * ch, 0.0f);
    end -= take;
    skip = 0;
  }
  std::fill(out, out + end * ch, 0.0f);
}

}  // namespace

void histRead(const tyChan* c, float* out, int64_t frames, int64_t back) {
  if (c->histFromImage) {
    histReadFromImage(c, out, frames, back);
    return;
  }
  const int ch = c->chans;
  for (int64_t i = 0; i < frames; ++i) {
    int64_t idx = c->histWrite - back - frames + i;
    if (idx < 0 || c->hist.empty()) {
      std::fill(out + i * ch, out + (i + 1) * ch, 0.0f);
      continue;
    }
    std::memcpy(out + i * ch, &c->hist[(idx % kHistFrames) * ch], sizeof(float) * ch);
  }
}

namespace {
float slideValue(const tySlide& s, float value, int64_t t) {
  if (!s.active) return value;
  if (t >= s.total) return s.to;
  return s.from + (s.to - s.from) * static_cast<float>(static_cast<double>(t) / static_cast<double>(s.total));
}
}  // namespace

float slideValueAt(const tyAttr& a, int64_t i) {
  if (a.nextIn >= 0 && i >= a.nextIn) return slideValue(a.next, a.next.to, i - a.nextIn);
  return slideValue(a.slide, a.value, a.slide.done + i);
}

void advanceSlides(tyChan* c, int64_t frames) {
  for (tyAttr* a : {&c->vol, &c->pan}) {
    int64_t step = frames;
    if (a->nextIn >= 0 && a->nextIn <= frames) {
      // The change due in this block takes over where it is due.
      step = frames - a->nextIn;
      a->slide = a->next;
      a->slide.done = 0;
      a->value = a->slide.from;
      a->nextIn = -1;
    } else if (a->nextIn >= 0) {
      a->nextIn -= frames;
    }
    tySlide& s = a->slide;
    if (!s.active) continue;
    // Set before the channel went where it plays now (into a mixer, onto
    // its device): its frames become those of the clock it runs on here.
    if (const int rate = slideClockRate(c); rate != s.rate && s.rate > 0) {
      s.total = std::max<int64_t>(1, s.total * rate / s.rate);
      s.done = s.done * rate / s.rate;
      s.rate = rate;
    }
    s.done += step;
    a->value = slideValueAt(*a, 0);
    if (s.done >= s.total) {
      a->value = s.to;
      s.active = false;
      if (s.stopAtEnd) {
        s.stopAtEnd = false;
        stopChannel(c);
      }
    }
  }
}

// The clock a channel's slides run on, the rate of the place where its
// volume and pan are applied: its mixer's for a source, its device's for a
// played channel (which the device resamples), else its own.
int slideClockRate(const tyChan* c) {
  if (c->mixer) return c->mixer->rate;
  if (!c->decode && deviceUsable(c->device)) return deviceRate(c->device);
  return c->rate > 0 ? c->rate : 48000;
}

void holdTail(tyChan* c) {
  if (c->swr && tlInCallback > 0 && soundsNow(c)) c->tailHeld = true;
}

void stopChannel(tyChan* c) {
  markDirty(c);
  c->haltKind = HALT_NONE;
  holdTail(c);
  c->state = ST_STOPPED;
  // A played one whose last frames are still to be heard leaves its device
  // once they are (renderDevice). While a device round runs, its walk of the
  // played list by index would pass over the channel after this one for the
  // block, which would then sound a block late: the round's end drops it.
  if (!c->decode && !c->mixer && !c->tailHeld && gDeviceRoundTurn == 0) detachPlayed(c);
}

int64_t drainTail(tyChan* c, float* out, int64_t n) {
  if (!c->tailHeld || !c->swr) return 0;
  uint8_t* outp[1] = {reinterpret_cast<uint8_t*>(out)};
  const int got = swr_convert(c->swr, outp, static_cast<int>(n), nullptr, 0);
  return std::max(got, 0);
}

void handOverTail(tyChan* c) {
  if (!c->tailHeld || !c->swr) return;
  if (tyChan* m = c->mixer) {
    float* tmp = tlTailScratch.data();
    const int64_t room = static_cast<int64_t>(tlTailScratch.size()) / std::max(1, c->chans);
    const bool useMatrix = (c->mixFlags & BASS_MIXER_MATRIX) && !c->matrix.empty();
    const bool downmix = (c->mixFlags & BASS_MIXER_DOWNMIX) != 0;
    int64_t at = c->mixedTo;
    for (int64_t k; (k = drainTail(c, tmp, room)) > 0; at += k) {
      float* to = m->runOut.reserve(at, k);
      if (!to) break;
      addRouted(c, tmp, k, to, m->chans, 0, m->chans, useMatrix, downmix, 1.0f);
    }
    m->sourcesQuiet = false;
  } else if (!c->decode) {
    handOverPlayedTail(c);
  }
  restartResampler(c);
}

void tyRunOut::make(int nChans) {
  chans = nChans;
  buf.assign(static_cast<size_t>(kFrames * nChans), 0.0f);
  from = len = 0;
}

float* tyRunOut::reserve(int64_t at, int64_t n) {
  if (buf.empty() || n <= 0) return nullptr;
  if (len == 0) from = at;
  if (at < from) return nullptr;  // due before what is kept: passed already
  const int64_t end = std::max(len, at + n - from);
  if (end > kFrames) return nullptr;
  std::fill(buf.begin() + len * chans, buf.begin() + end * chans, 0.0f);
  len = end;
  return buf.data() + (at - from) * chans;
}

void tyRunOut::mixInto(float* out, int64_t at, int64_t n) {
  if (len == 0) return;
  const int64_t first = std::max(at, from), last = std::min(at + n, from + len);
  for (int64_t f = first; f < last; ++f)
    for (int ch = 0; ch < chans; ++ch) out[(f - at) * chans + ch] += buf[(f - from) * chans + ch];
  const int64_t gone = std::clamp<int64_t>(at + n - from, 0, len);
  if (gone == 0) return;
  std::copy(buf.begin() + gone * chans, buf.begin() + len * chans, buf.begin());
  from += gone;
  len -= gone;
}

void rearmSyncs(tyChan* c) {
  for (tySync* s : c->syncs)
    if (s->type == BASS_SYNC_POS) s->armed = s->frame >= c->pos;
}

// Drops what the source decoded ahead of its furthest split, so the next
// frames every split reads come from the source's new position. A split that
// lags (one rendered later in the same block) still plays the frames up to
// that point first: all splits switch at the same frame.
void resetSplits(tyChan* src) {
  if (src->splits.empty()) return;
  int64_t furthest = 0;
  for (const tyChan* sp : src->splits) furthest = std::max(furthest, sp->readIdx);
  src->produced = std::min(src->produced, furthest);
  for (tyChan* sp : src->splits) {
    markDirty(sp);
    sp->readIdx = std::max(sp->readIdx, src->produced - kSplitRing);
    if (sp->haltKind != HALT_NONE) {
      // It plays up to its halt, then starts afresh from here.
      sp->haltReset = true;
      sp->haltResetIdx = src->produced;
      sp->haltResetPos = src->pos;
    }
    // A split that does not sound now starts afresh from the source's new
    // place, as a channel set there does: neither the frames decoded before
    // it nor what its resampler still holds are heard first. One that sounds
    // (the source's loop jump) plays on through them; one whose last frames
    // are still to be heard drops its resampler once they are.
    if (!soundsNow(sp)) {
      sp->readIdx = src->produced;
      if (sp->swr && !sp->tailHeld) restartResampler(sp);
    }
    if (sp->readIdx >= src->produced) sp->pos = src->pos;
    if (sp->ended) {
      sp->ended = false;
      if (sp->decode) sp->state = ST_PLAYING;
    }
    for (tySync* s : sp->syncs)
      if (s->type == BASS_SYNC_POS) s->armed = s->frame >= src->pos;
  }
}

void setChanPosition(tyChan* c, int64_t frame) {
  markDirty(c);
  // A channel of its own decoder plays the new place's frames from now on,
  // so a halt waiting for its sync's frame cannot wait.
  if (c->haltKind != HALT_NONE && c->kind != KIND_SPLIT) haltNow(c);
  // A jump while it sounds ramps in; a move before it sounds ramps in as it
  // comes in (rampInFrames).
  const bool bJumps = soundsNow(c) && !(c->mixFlags & BASS_MIXER_NORAMPIN);
  switch (c->kind) {
    case KIND_FILE:
      // A reader decoding with the mutex let go moves its decoder when it is
      // back; a ring moves its read point or starts again.
      if (c->readerBusy) c->seekAfterRead = frame;
      else if (c->ahead) aheadSeek(c, frame);
      else decSeek(c->dec, frame);
      c->pos = frame;
      break;
    case KIND_MIXER:
      c->pos = frame;
      if (c->ended && !c->decode) c->state = ST_PLAYING;
      break;
    case KIND_SPLIT:
      if (c->splitSource) setChanPosition(c->splitSource, frame);
      return;
    case KIND_USER:
      return;
  }
  ++c->seekEpoch;
  c->heardFrom = frame;
  // A channel that does not sound now starts afresh from its new place:
  // what the resampler still holds from before would be heard first. One
  // that sounds (a loop's jump back, made as its frames are mixed) keeps it,
  // so the frames before the jump lead into those after it; one whose last
  // frames are still to be heard starts afresh once they are.
  if (c->swr && !soundsNow(c) && !c->tailHeld) restartResampler(c);
  if (c->ended || c->decode) {
    if (c->decode) c->state = ST_PLAYING;
  }
  c->ended = false;
  if (c->mixer) c->rampLeft = bJumps ? kRampFrames : rampInFrames(c);
  rearmSyncs(c);
  resetSplits(c);
}

void noteSyncLive(HSYNC h) { liveSyncs()[h & 0xFFFF].store(h); }

bool syncLive(HSYNC h) { return h != 0 && liveSyncs()[h & 0xFFFF].load() == h; }

bool retireSync(HSYNC h) { return retire(liveSyncs(), h); }

bool chanLive(DWORD handle) { return handle != 0 && liveChans()[handle & 0xFFFF].load() == handle; }

bool retireChan(DWORD handle) { return retire(liveChans(), handle); }

// A sync removed from another thread stays in its channel's list until the
// next boundary, but is out of the live table at once: it fires no more. A
// onetime sync takes itself out as it fires, so that it fires once even
// when a removal races with it.
namespace {

// Where the sync now firing on c is heard: the frames c has handed out in
// this pull, what its resampler still holds, and the frames read before the
// sync's own in this read, from its consumer's block start.
tyHeardAt heardAtOf(const tyChan* c) {
  tyHeardAt h;
  h.chan = c;
  h.mixer = c->mixer;
  h.device = c->mixer ? -1 : c->device;
  h.set = true;
  const bool inPull = tlPulling.chan == c;
  const int64_t read = inPull ? tlReadBeforeSync : 0;
  const int64_t blockAt = inPull ? tlPulling.produced : 0;  // where this pull stands in the block
  if (c->swr && c->rate > 0) {
    // The resampler's n-th frame out is its (n x rate / out rate)-th in.
    const int64_t heard = ((c->swrIn + read) * c->swrRate * 2 + c->rate) / (2 * c->rate);
    h.frames = blockAt + std::max<int64_t>(0, heard - c->swrOut);
  } else {
    h.frames = blockAt + read;
  }
  // Pulled by a split's read: the frames of this pull before the sync's go
  // to its splits from the index of the pull's first.
  if (!c->splits.empty()) h.splitIdx = c->produced + tlReadBeforeSync;
  return h;
}

// For a split of the channel whose sync fires: the frames from its
// consumer's block start to where it hands out the sync's frame. It reads
// the source frames up to that one first (those of the read pulling the
// source now, if it is that read's split), and its resampler hands them
// out some way behind.
int64_t splitHeardDelay(const tyChan* sp) {
  int64_t ahead = tlHeardAt.splitIdx - sp->readIdx;
  if (tlSplitRead.split == sp) ahead += tlSplitRead.done;
  const int64_t blockAt = tlPulling.chan == sp ? tlPulling.produced : 0;
  if (sp->swr && sp->rate > 0) {
    const int64_t heard = ((sp->swrIn + ahead) * sp->swrRate * 2 + sp->rate) / (2 * sp->rate);
    return blockAt + std::max<int64_t>(0, heard - sp->swrOut);
  }
  return blockAt + std::max<int64_t>(0, ahead);
}

}  // namespace

int64_t heardDelayFor(const tyChan* c) {
  if (!tlHeardAt.set || tlInCallback == 0) return 0;
  if (c->kind == KIND_SPLIT && c->splitSource == tlHeardAt.chan && tlHeardAt.splitIdx >= 0) return splitHeardDelay(c);
  const bool same = c->mixer ? c->mixer == tlHeardAt.mixer : (!tlHeardAt.mixer && c->device == tlHeardAt.device);
  if (same) return tlHeardAt.frames;
  // Another mixer played on the sync's mixer's device and not mixed in the
  // round under way (an item's split on its other outputs), or a sync fired
  // between rounds: its block begins where the sync's mixer's does.
  const tyChan* fired = tlHeardAt.mixer;
  const tyChan* other = c->mixer;
  if (fired && other && !fired->decode && !other->decode && !fired->mixer && !other->mixer &&
      fired->device == other->device && (gDeviceRoundTurn == 0 || other->mixedInTurn != gDeviceRoundTurn))
    return tlHeardAt.frames;
  return 0;
}

void startWhereHeard(tyChan* c) {
  if (c->tailHeld) restartResampler(c);
  c->startDelay = heardDelayFor(c);
  c->startPending = c->startDelay > 0;
}

// Not the sync's own channel, which halts inside its read at the sync's
// frame while its resampler's tail plays out, nor one already mixed in the
// block under way, which has played past that frame: both halt now.
bool haltWhereHeard(tyChan* c, tyHalt kind) {
  const tyChan* fired = tlHeardAt.chan;
  const int64_t wait = heardDelayFor(c);
  if (wait <= 0 || !fired || fired == c || c->mixedInTurn == fired->mixedInTurn) return false;
  if (c->haltKind == HALT_NONE) c->haltReset = false;
  c->haltDelay = wait;
  c->haltKind = kind;
  return true;
}

void haltNow(tyChan* c) {
  const tyHalt kind = c->haltKind;
  c->haltKind = HALT_NONE;
  markDirty(c);
  if (kind == HALT_PAUSE) c->state = ST_PAUSED;
  else if (kind == HALT_STOP) c->state = ST_STOPPED;  // a played one leaves its device at the round's end
  else if (kind == HALT_MIXER_PAUSE) c->mixFlags |= BASS_MIXER_PAUSE;
  if (!c->haltReset) return;
  // Set while it played its last frames: it starts afresh from the source's
  // new place, as a split that was silent at the setting does.
  c->haltReset = false;
  if (tyChan* src = c->splitSource) {
    c->readIdx = std::max(c->haltResetIdx, src->produced - kSplitRing);
    c->pos = c->haltResetPos;
    for (tySync* s : c->syncs)
      if (s->type == BASS_SYNC_POS) s->armed = s->frame >= c->haltResetPos;
  }
  restartResampler(c);
}

void fireSync(tySync* s, DWORD data) {
  if (s->dead) return;
  SYNCPROC* proc = s->proc;
  void* user = s->user;
  HSYNC h = s->handle;
  DWORD chan = s->chan;
  bool mixtime = s->mixtime;
  const bool onetime = s->onetime;
  if (!chanLive(chan) || (onetime ? !retireSync(h) : !syncLive(h))) return;
  if (onetime) {
    s->dead = true;
    if (tyChan* c = findChan(chan)) removeSyncFrom(c, s);
    gSyncs[h & 0xFFFF] = nullptr;
    delete s;
  }
  if (!proc) return;
  if (mixtime) {
    const tyHeardAt outer = tlHeardAt;
    if (const tyChan* c = findChan(chan)) tlHeardAt = heardAtOf(c);
    runUnlocked([&] {
      if ((onetime || syncLive(h)) && chanLive(chan)) proc(h, chan, data, user);  // removed as the mutex was let go
    });
    tlHeardAt = outer;
    return;
  }
  tyQueuedSync q{proc, h, chan, data, user};
  q.onetime = onetime;
  if (!pushQueued(q)) syncQueue().dropped.fetch_add(1, std::memory_order_relaxed);
}

// Runs the queued non-mixtime syncs now, on the calling thread (virtual clock).
void runQueuedSyncs() {
  tyQueuedSync q;
  while (syncQueue().q.pop(&q)) runQueued(q);
}

// The notifier thread is started before anything renders in real time, so
// that a render never has to start it.
void startNotifier() {
  if (!gVirtualClock.load()) startSyncThread();
}

void nameThread(std::thread& t, const char* name) { pthread_setname_np(t.native_handle(), name); }

void prepareRenderThread(const char* name) {
#if defined(__x86_64__) || defined(__i386__)
  _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero
#endif
  tlEngineThread = true;
  if (name) pthread_setname_np(pthread_self(), name);
  (void)tlScratch.depth;
  (void)tlTailScratch.size();
  warmDeviceScratch();
  warmDataScratch();
}

tyChan* findChan(DWORD handle) {
  size_t slot = handle & 0xFFFF;
  if (slot == 0 || slot >= gChans.size()) return nullptr;
  tyChan* c = gChans[slot];
  if (!c || c->handle != handle || c->dead) return nullptr;
  markDirty(c);
  return c;
}

void markDeviceChannelsDirty(int dev) {
  for (tyChan* c : gChans)
    if (c && !c->dead && c->device == dev) markDirty(c);
}

DWORD newChanHandle(tyChan* c) {
  DWORD h = allocSlot(gChans, gChanGen, gNextChanSlot, c);
  c->handle = h;
  if (h) {
    liveChans()[h & 0xFFFF].store(h);
    markDirty(c);
  }
  return h;
}

HSYNC newSyncHandle(tySync* s) {
  HSYNC h = allocSlot(gSyncs, gSyncGen, gNextSyncSlot, s);
  s->handle = h;
  if (h) noteSyncLive(h);
  return h;
}

void destroyChan(tyChan* c) {
  if (c->dead) return;
  markDirty(c);  // published as gone
  handOverTail(c);
  retireChan(c->handle);
  // Splits go with their source.
  std::vector<tyChan*> splits = c->splits;
  for (tyChan* sp : splits) destroyChan(sp);
  c->dead = true;
  c->state = ST_STOPPED;
  if (c->mixer) {
    auto& v = c->mixer->sources;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    c->mixer = nullptr;
  }
  for (tyChan* s : c->sources) {
    s->mixer = nullptr;
    markDirty(s);
  }
  c->sources.clear();
  if (c->splitSource) {
    auto& v = c->splitSource->splits;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    c->splitSource = nullptr;
  }
  detachPlayed(c);
  for (tyChan* o : gChans)
    if (o && o != c) {
      auto& l = o->links;
      l.erase(std::remove(l.begin(), l.end(), c), l.end());
    }
  for (tySync* s : c->syncs) {
    retireSync(s->handle);
    s->dead = true;
    gSyncs[s->handle & 0xFFFF] = nullptr;
    delete s;
  }
  c->syncs.clear();
  if (c->enc && !c->readerBusy) {  // else its reader is writing: closed with the channel
    encoderClose(c->enc);
    c->enc = nullptr;
  }
  gChans[c->handle & 0xFFFF] = nullptr;
  gGraveyard.push_back(c);
}

tyRenderScope::tyRenderScope() { ++gRenderDepth; }
tyRenderScope::~tyRenderScope() { --gRenderDepth; }

void reapDead() {
  if (gRenderDepth > 0) return;
  std::vector<tyChan*> kept;  // still in their reader's hands
  for (tyChan* c : gGraveyard) {
    if (c->readerBusy) {
      kept.push_back(c);
    } else if (tlEngineThread) {
      tyQueuedSync q{};
      q.dispose = c;
      if (!pushQueued(q)) kept.push_back(c);  // the notifier is behind: next time
    } else {
      disposeChan(c);
    }
  }
  gGraveyard.swap(kept);
}

// ---- the virtual clock --------------------------------------------------------

void JIX_Audio_SetVirtualClock(BOOL on) {
  // On the virtual clock JACK's callback plays silence: renders are asked for.
  if (on) gRenderer.store(RENDERER_ENGINE, std::memory_order_release);
  if (on) forgetWavFileTimeline();
  {
    tyEngineLock lk;
    gVirtualClock = on != 0;
    if (!on && asioJackStarted()) {
      jackRenderingStarts();
      gRenderer.store(RENDERER_JACK, std::memory_order_release);
    }
  }
  engineWake();
  if (!on) {
    // Syncs queued on the virtual clock now go to the notifier thread.
    startSyncThread();
    sem_post(&syncQueue().wake);
  }
}

BOOL JIX_Audio_IsVirtualClock() { return gVirtualClock.load() ? TRUE : FALSE; }
QWORD JIX_Audio_VirtualFrames() { return gVirtualFrames.load(); }
BOOL JIX_Audio_OutputsQuiet() { return gOutputsQuiet.load() ? TRUE : FALSE; }
QWORD JIX_Audio_DecodedInRender() { return aheadDecodesInRender(); }

void JIX_Audio_Render(DWORD frames) {
  if (!gVirtualClock.load()) return;
  {
    tyEngineLock lk;
    const uint64_t before = gVirtualFrames.load();
    renderAllDevices(frames, true);
    // The rounds moved the clock as they rendered; without a device to
    // render it still moves by the frames asked for.
    gVirtualFrames = before + frames;
    reapDead();
    if (!engineNeedsTime()) gOutputsQuiet = true;
  }
  runQueuedSyncs();
}
