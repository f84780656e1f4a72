#include "DecodeAhead.h"

#include "Engine.h"
#include "LockFree.h"

#include <semaphore.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int64_t kRingFrames = 1 << 15;  // decoded frames a ring holds
constexpr int64_t kKeepBehind = 1 << 13;  // of which kept behind the read point
constexpr int64_t kChunk = 4096;          // decoded per turn of the worker
constexpr int64_t kPadFrames = 8192;      // frames of a landing block
constexpr int kPads = 4;
// The worker is woken when a ring holds fewer decoded frames than this
// ahead of the read point: it then fills every ring up, so that it wakes
// about once for half a ring read (a few times a second), however many
// rings play, rather than for every few blocks of each.
constexpr int64_t kWakeBelow = (kRingFrames - kKeepBehind) / 2;
// Frames the render decodes itself after a jump the worker could not
// foresee, while the worker starts the ring again after them.
constexpr int64_t kLead = 8192;

enum { PAD_EMPTY, PAD_WANTED, PAD_FILLING, PAD_READY };

// A landing block: the frames from `at` on, decoded by the worker. The
// render chooses its place (while it is empty or ready) and reads it once it
// is ready; the worker fills it when it is wanted.
struct tyPad {
  std::atomic<int> state{PAD_EMPTY};
  int64_t at = -1;
  int64_t frames = 0;
  bool fileEnds = false;  // the file ends after its frames
  std::vector<float> data;
  uint64_t used = 0;      // render side: the least used is taken for a new place
};

std::atomic<uint64_t> gDecodesInRender{0};

}  // namespace

struct tyAhead {
  tyChan* c = nullptr;
  int ch = 0;
  // The ring: the worker writes it (with the channel's decoder, which is the
  // worker's alone), the render reads it.
  std::vector<float> ring;          // kRingFrames frames
  int64_t start = 0;                // source frame of fill index 0 (changes only as the worker restarts)
  std::atomic<int64_t> filled{0};   // frames decoded from start
  std::atomic<int64_t> endAt{-1};   // fill index where the file ends, -1 not met yet
  std::atomic<int64_t> readAt{0};   // the render's read point as a fill index: the worker keeps
                                    // kKeepBehind frames behind it and fills up to kRingFrames ahead
  bool mustSeek = false;            // worker side: the decoder is not at start + filled
  // A restart asked for by the render: the ring starts again at restartAt.
  std::atomic<int64_t> restartAt{0};
  std::atomic<uint64_t> restartWanted{0}, restartDone{0};
  tyPad pads[kPads];
  // The render's own decoder of the same file, opened by the worker, for
  // the frames the worker has not decoded when the render needs them.
  std::atomic<tyDecoder*> own{nullptr};
  bool prescan = false;             // how the channel's decoder was opened
  int64_t ownAt = -1;               // render side: where it stands
  std::atomic<bool> ownFailed{false};
  uint64_t padClock = 0;            // render side
  bool wakeAsked = false;           // render side: woken for this ring since it was last full enough
  std::atomic<bool> leaving{false}, released{false};
  std::atomic<int> pins{0};         // threads waiting for it to fill (BASS_ChannelUpdate)

  bool restarting() const {
    return restartWanted.load(std::memory_order_acquire) != restartDone.load(std::memory_order_acquire);
  }
  void askRestart(int64_t frame) {
    restartAt.store(frame, std::memory_order_relaxed);
    restartWanted.fetch_add(1, std::memory_order_release);
  }
};

namespace {

// The worker: a list of its own, fed through a lock-free inbox, and a
// semaphore it sleeps on until a ring has room, a restart or a landing
// block is wanted, or a ring comes or goes.
struct tyWorker {
  tyMpmcRing<tyAhead*, 4096> inbox;
  sem_t wake;
  std::once_flag started;
  tyWorker() { sem_init(&wake, 0, 0); }
};
tyWorker& worker() {
  static tyWorker* w = new tyWorker;  // never destroyed: the worker runs until the process ends
  return *w;
}
void wakeWorker() { sem_post(&worker().wake); }

// Worker side: opens the render's own decoder of the channel's file, from
// its memory image or its path.
void openOwn(tyAhead* a) {
  const tyChan* c = a->c;
  tyDecoder* d = nullptr;
  const int err = c->memCopy ? decOpenMemory(c->memCopy->data(), static_cast<int64_t>(c->memCopy->size()), a->prescan, &d)
                            : decOpenFile(c->filename, a->prescan, &d);
  if (err != BASS_OK || !d) {
    a->ownFailed.store(true, std::memory_order_release);
    return;
  }
  a->own.store(d, std::memory_order_release);
}

// Worker side: the ring starts again at the place asked for.
void doRestart(tyAhead* a) {
  const uint64_t wanted = a->restartWanted.load(std::memory_order_acquire);
  const int64_t at = a->restartAt.load(std::memory_order_relaxed);
  decSeek(a->c->dec, at);
  a->start = at;
  a->filled.store(0, std::memory_order_relaxed);
  a->endAt.store(-1, std::memory_order_relaxed);
  a->readAt.store(0, std::memory_order_relaxed);
  a->mustSeek = false;
  a->restartDone.store(wanted, std::memory_order_release);
}

// Worker side: n frames decoded into the ring at fill index `at`, in at most
// two runs (the ring wraps); the count decoded.
int64_t decodeIntoRing(tyAhead* a, int64_t at, int64_t n) {
  int64_t done = 0;
  while (done < n) {
    const int64_t slot = (at + done) % kRingFrames;
    const int64_t k = std::min(n - done, kRingFrames - slot);
    const int64_t got = decodeFrames(a->c, a->c->dec, &a->ring[static_cast<size_t>(slot * a->ch)], k);
    done += got;
    if (got < k) break;
  }
  return done;
}

// Worker side: decodes up to n frames onto the ring's end, room allowing.
int64_t extend(tyAhead* a, int64_t n) {
  if (a->endAt.load(std::memory_order_relaxed) >= 0) return 0;
  const int64_t filled = a->filled.load(std::memory_order_relaxed);
  const int64_t room = a->readAt.load(std::memory_order_acquire) + kRingFrames - kKeepBehind - filled;
  n = std::min(n, room);
  if (n <= 0) return 0;
  if (a->mustSeek) {
    decSeek(a->c->dec, a->start + filled);
    a->mustSeek = false;
  }
  const int64_t got = decodeIntoRing(a, filled, n);
  if (got < n) a->endAt.store(filled + got, std::memory_order_release);
  a->filled.store(filled + got, std::memory_order_release);
  return got;
}

// One turn of the worker on one ring; true when it did something.
bool serve(tyAhead* a) {
  bool did = false;
  if (a->restarting()) {
    doRestart(a);
    did = true;
  }
  for (tyPad& p : a->pads) {
    if (p.state.load(std::memory_order_acquire) != PAD_WANTED) continue;
    p.state.store(PAD_FILLING, std::memory_order_relaxed);
    if (p.data.empty()) p.data.assign(static_cast<size_t>(kPadFrames * a->ch), 0.0f);
    decSeek(a->c->dec, p.at);
    p.frames = decodeFrames(a->c, a->c->dec, p.data.data(), kPadFrames);
    p.fileEnds = p.frames < kPadFrames;
    a->mustSeek = true;
    p.state.store(PAD_READY, std::memory_order_release);
    did = true;
    break;  // one block a turn, then the ring
  }
  if (extend(a, kChunk) > 0) did = true;
  // Once the ring is under way: the render's own decoder.
  if (!did && !a->own.load(std::memory_order_acquire) && !a->ownFailed.load()) {
    openOwn(a);
    did = true;
  }
  return did;
}

void workerMain() {
  std::vector<tyAhead*> rings;
  for (;;) {
    while (sem_wait(&worker().wake) != 0) {
    }
    for (bool busy = true; busy;) {
      busy = false;
      for (tyAhead* a = nullptr; worker().inbox.pop(&a);) rings.push_back(a);
      for (size_t i = 0; i < rings.size();) {
        tyAhead* a = rings[i];
        if (a->leaving.load(std::memory_order_acquire)) {
          rings[i] = rings.back();
          rings.pop_back();
          a->released.store(true, std::memory_order_release);
          continue;
        }
        busy = serve(a) || busy;
        ++i;
      }
      // While turns do something they come round again; what was asked
      // for meanwhile is served by them.
      while (busy && sem_trywait(&worker().wake) == 0) {
      }
    }
  }
}

void startWorker() {
  std::call_once(worker().started, [] {
    std::thread t(workerMain);
    nameThread(t, "audio decoder");
    t.detach();
  });
}

// Render side: the frames from `frame` on are wanted again some day: a
// landing block is decoded there (the least used slot is taken for it).
void wantPad(tyAhead* a, int64_t frame) {
  tyPad* slot = nullptr;
  for (tyPad& p : a->pads) {
    const int st = p.state.load(std::memory_order_acquire);
    if (st != PAD_EMPTY && p.at == frame) {
      p.used = ++a->padClock;
      return;
    }
    if (st != PAD_EMPTY && st != PAD_READY) continue;  // the worker fills it
    if (!slot || st == PAD_EMPTY || (slot->state.load() != PAD_EMPTY && p.used < slot->used)) slot = &p;
  }
  if (!slot) return;
  slot->at = frame;
  slot->used = ++a->padClock;
  slot->state.store(PAD_WANTED, std::memory_order_release);
}

const tyPad* padAt(tyAhead* a, int64_t frame) {
  for (tyPad& p : a->pads)
    if (p.state.load(std::memory_order_acquire) == PAD_READY && frame >= p.at && frame < p.at + p.frames) {
      p.used = ++a->padClock;
      return &p;
    }
  return nullptr;
}

// Render side: the ring's frames from `frame` on, as a fill index, or -1
// when the ring does not hold them (it is elsewhere or starting again).
// Frames behind the published read point by more than kKeepBehind may be
// overwritten by the worker at any time, so they do not count.
int64_t ringIndexOf(const tyAhead* a, int64_t frame) {
  if (a->restarting()) return -1;
  const int64_t rel = frame - a->start;
  const int64_t rd = a->readAt.load(std::memory_order_relaxed);
  if (rel < std::max<int64_t>(0, rd - kKeepBehind)) return -1;
  if (rel >= a->filled.load(std::memory_order_acquire)) return -1;
  return rel;
}

void ringTowards(tyAhead* a, int64_t frame);

// Render side, reading elsewhere than the ring at `frame`: when the worker
// is only behind (it fills towards there), the frames it still has to
// decode up to there count as read, so that it has room to get there;
// further off, the ring starts again `lead` frames on.
void followRead(tyAhead* a, int64_t frame, int64_t lead) {
  // Starting again at a place still ahead: the worker will be there first.
  if (a->restarting() && frame <= a->restartAt.load(std::memory_order_relaxed)) return;
  if (!a->restarting()) {
    const int64_t rel = frame - a->start;
    const int64_t filled = a->filled.load(std::memory_order_acquire);
    const int64_t end = a->endAt.load(std::memory_order_acquire);
    if (rel >= filled && rel - filled <= kLead && end < 0) {
      a->readAt.store(rel, std::memory_order_release);
      return;
    }
  }
  ringTowards(a, frame + lead);
}

// Render side: the worker is to fill the ring from `frame` on, unless it is
// on its way there (it will reach it) or asked to already.
void ringTowards(tyAhead* a, int64_t frame) {
  if (a->restarting()) {
    if (a->restartAt.load(std::memory_order_relaxed) != frame) a->askRestart(frame);
    return;
  }
  // Held, or just ahead of what is decoded: the worker gets there. Behind
  // what is kept, or far ahead, it starts again there.
  const int64_t rel = frame - a->start;
  const int64_t filled = a->filled.load(std::memory_order_acquire);
  const int64_t end = a->endAt.load(std::memory_order_acquire);
  const int64_t kept = std::max<int64_t>(0, a->readAt.load(std::memory_order_relaxed) - kKeepBehind);
  if (rel >= kept && rel <= filled + kChunk && (end < 0 || rel <= end)) return;
  a->askRestart(frame);
}

// Render side: frames decoded here with the render's own decoder (the
// worker has not got there); 0 when it is not open yet.
int64_t decodeHere(tyAhead* a, int64_t frame, float* out, int64_t n) {
  tyDecoder* own = a->own.load(std::memory_order_acquire);
  if (!own) return 0;
  if (a->ownAt != frame) decSeek(own, frame);
  const int64_t got = decodeFrames(a->c, own, out, n);
  a->ownAt = frame + got;
  gDecodesInRender.fetch_add(static_cast<uint64_t>(got), std::memory_order_relaxed);
  return got;
}

// Render side: the worker is woken once the ring runs low ahead of fill
// index `read`, and not again until the ring has been filled past the mark.
void wakeIfRunningLow(tyAhead* a, int64_t read) {
  const bool bLow = a->endAt.load(std::memory_order_acquire) < 0 &&
                    a->filled.load(std::memory_order_acquire) - read < kWakeBelow;
  if (bLow && !a->wakeAsked) wakeWorker();
  a->wakeAsked = bLow;
}

}  // namespace

tyAhead* aheadPrepare(int chans) {
  auto* a = new tyAhead;
  a->ch = chans;
  a->ring.assign(static_cast<size_t>(kRingFrames * chans), 0.0f);
  return a;
}

void aheadDiscard(tyAhead* a) { delete a; }

bool aheadInstall(tyChan* c, tyAhead* a) {
  if (!a || c->ahead || c->kind != KIND_FILE || !c->dec || decReadsMemory(c->dec) || a->ch != c->chans ||
      c->readerBusy)
    return false;
  a->c = c;
  a->prescan = (c->flags & BASS_STREAM_PRESCAN) != 0;
  a->start = c->pos;
  a->askRestart(c->pos);  // the worker seeks the decoder to where the channel is
  a->pads[0].at = 0;      // a restart lands at the start
  a->pads[0].state.store(PAD_WANTED);
  c->ahead = a;
  startWorker();
  // The inbox has room for every ring there can be: the push never waits.
  while (!worker().inbox.push(a)) std::this_thread::yield();
  wakeWorker();
  return true;
}

void aheadDetach(tyChan* c) {
  tyAhead* a = c->ahead;
  if (!a) return;
  c->ahead = nullptr;
  a->leaving.store(true, std::memory_order_release);
  wakeWorker();
  while (!a->released.load(std::memory_order_acquire) || a->pins.load(std::memory_order_acquire) > 0)
    std::this_thread::yield();
  decClose(a->own.load());
  delete a;
}

int64_t aheadRead(tyChan* c, float* out, int64_t n) {
  tyAhead* a = c->ahead;
  const int ch = a->ch;
  int64_t done = 0;
  int64_t at = c->pos;
  while (done < n) {
    // The ring, where it holds the frames.
    const int64_t idx = ringIndexOf(a, at);
    if (idx >= 0) {
      const int64_t k = std::min(a->filled.load(std::memory_order_acquire) - idx, n - done);
      for (int64_t i = 0; i < k;) {
        const int64_t slot = (idx + i) % kRingFrames;
        const int64_t run = std::min(k - i, kRingFrames - slot);
        std::memcpy(out + (done + i) * ch, &a->ring[static_cast<size_t>(slot * ch)], sizeof(float) * run * ch);
        i += run;
      }
      a->readAt.store(idx + k, std::memory_order_release);
      done += k;
      at += k;
      wakeIfRunningLow(a, idx + k);
      continue;
    }
    if (!a->restarting()) {
      const int64_t end = a->endAt.load(std::memory_order_acquire);
      if (end >= 0 && at == a->start + end) break;  // the file's end
    }
    // A landing block; the ring follows on after it.
    if (const tyPad* p = padAt(a, at)) {
      const int64_t k = std::min(p->at + p->frames - at, n - done);
      std::memcpy(out + done * ch, &p->data[static_cast<size_t>((at - p->at) * ch)], sizeof(float) * k * ch);
      done += k;
      at += k;
      if (p->fileEnds && at == p->at + p->frames) break;
      ringTowards(a, p->at + p->frames);
      wakeWorker();
      continue;
    }
    // Neither: the render decodes here while the worker catches up, or
    // starts the ring again a little further on.
    followRead(a, at, kLead);
    wakeWorker();
    const int64_t want = std::min<int64_t>(n - done, kLead);
    const int64_t got = decodeHere(a, at, out + done * ch, want);
    if (got > 0) {
      done += got;
      at += got;
      if (got < want) break;  // the file's end
      continue;
    }
    // Its own decoder has nothing more from here: the file ends here, though
    // the ring, starting again further on, has not said so.
    if (a->own.load(std::memory_order_acquire)) break;
    if (a->ownFailed.load(std::memory_order_acquire)) break;
    // Its own decoder is not open yet (the channel has only just joined):
    // on the virtual clock the render waits for it; in real time the rest
    // is silence and the channel goes on from where it will be.
    if (gVirtualClock.load()) {
      std::this_thread::yield();
      continue;
    }
    std::fill(out + done * ch, out + n * ch, 0.0f);
    followRead(a, at + (n - done), 0);
    return n;
  }
  return done;
}

void aheadSeek(tyChan* c, int64_t frame) {
  tyAhead* a = c->ahead;
  const int64_t idx = ringIndexOf(a, frame);
  if (idx >= 0) {
    a->readAt.store(idx, std::memory_order_release);
  } else if (const tyPad* p = padAt(a, frame)) {
    ringTowards(a, p->at + p->frames);
  } else {
    // Elsewhere: the worker starts the ring again there (the render decodes
    // itself if it needs the frames first), and the place is kept decoded
    // for a next time.
    ringTowards(a, frame);
    wantPad(a, frame);
  }
  wakeWorker();
}

uint64_t aheadDecodesInRender() { return gDecodesInRender.load(std::memory_order_relaxed); }

tyAhead* aheadPin(tyChan* c) {
  tyAhead* a = c->ahead;
  if (!a) return nullptr;
  // The ring is to hold the frames from the channel's position on: a
  // restart under way elsewhere starts there instead.
  if (ringIndexOf(a, c->pos) < 0) {
    if (a->restarting())
      ringTowards(a, c->pos);
    else
      followRead(a, c->pos, 0);
  }
  a->pins.fetch_add(1, std::memory_order_acq_rel);
  return a;
}

void aheadFillAndUnpin(tyAhead* a, bool wait) {
  const int64_t until = monotonicNs() + (wait ? 10000000000LL : 0);
  auto full = [a] {
    if (a->restarting()) return false;
    if (!a->own.load(std::memory_order_acquire) && !a->ownFailed.load()) return false;
    for (const tyPad& p : a->pads) {
      const int st = p.state.load(std::memory_order_acquire);
      if (st == PAD_WANTED || st == PAD_FILLING) return false;
    }
    const int64_t filled = a->filled.load(std::memory_order_acquire);
    return a->endAt.load(std::memory_order_acquire) >= 0 ||
           filled - a->readAt.load(std::memory_order_acquire) >= kRingFrames - kKeepBehind - kChunk;
  };
  wakeWorker();
  while (!a->leaving.load(std::memory_order_acquire) && !full() && monotonicNs() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  a->pins.fetch_sub(1, std::memory_order_acq_rel);
}
