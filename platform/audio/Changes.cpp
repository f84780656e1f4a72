// Changes from other threads that never wait for the engine. While another
// thread holds the engine mutex (the engine rendering a block, or a caller's
// BASS_ChannelLock), a change of volume, pan, a slide, a mixer source's flags
// or matrix, a play, pause, stop or position, a free, a removal from a mixer
// or of a sync is queued here and answered from the snapshots (a free or a
// sync's removal from the live tables, which it takes the object out of at
// once). Whoever lets go of the mutex (or takes it) next applies it
// before anything else, so a thread's later calls still come after it; until
// the snapshots show it, the same thread's reads see it through its own list
// of pending changes.
#include "Engine.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

// The queue: a ring of slots that any thread fills and only the holder of
// the engine mutex empties, without a lock. A change's ticket is its place
// in the queue (1 for the first); a slot is ready when its sequence word
// holds that ticket. A thread reserves its slots with one step of the
// enqueue position, fills them and marks them ready last slot first, so a
// batch is never applied in part: the consumer stops at the first slot that
// is not ready and goes on from there next time.
constexpr size_t kMaxQueued = 1024;
static_assert((kMaxQueued & (kMaxQueued - 1)) == 0);

struct tySlot {
  std::atomic<uint64_t> ticket{0};
  tyChange change{};
};

tySlot* slots() {
  static tySlot* s = new tySlot[kMaxQueued];  // never freed: a producer may still write at exit
  return s;
}

std::atomic<uint64_t> gEnqueuePos{0};   // slots reserved so far
std::atomic<uint64_t> gDequeuePos{0};   // slots applied so far (written by the mutex holder)
uint64_t gAppliedTicket = 0;            // under gEngineMutex
std::atomic<uint64_t> gPublishedTicket{0};

// Reserves n slots; false when they do not fit.
bool reserve(size_t n, uint64_t* first) {
  uint64_t pos = gEnqueuePos.load();
  do {
    if (pos + n - gDequeuePos.load(std::memory_order_acquire) > kMaxQueued) return false;
  } while (!gEnqueuePos.compare_exchange_weak(pos, pos + n));
  *first = pos;
  return true;
}

void fill(uint64_t pos, const tyChange& ch) { slots()[pos % kMaxQueued].change = ch; }

// Marks slots [first, first + n) ready, the first one last.
void markReady(uint64_t first, size_t n) {
  for (size_t i = n; i-- > 0;) slots()[(first + i) % kMaxQueued].ticket.store(first + i + 1, std::memory_order_release);
}

// This thread's queued changes that the snapshots may not show yet; ticket
// 0 while they wait in its open batch.
struct tyQueuedChange {
  uint64_t ticket;
  tyChange change;
};
thread_local std::vector<tyQueuedChange> tlPending;

// A BASS_ChannelLock taken while another thread held the mutex opens a
// batch on this thread: its changes are answered at once but kept here
// until the lock is let go, then queued together, so that they go in at
// one boundary. Other threads' changes never wait for it.
thread_local bool tlBatchOpen = false;
thread_local size_t tlBatchSize = 0;

// A play, or a mixer source's unpause: the engine should render it at its
// next boundary rather than at its next pass.
bool startsSound(const tyChange& ch) {
  return ch.kind == CHANGE_PLAY ||
         (ch.kind == CHANGE_MIXFLAGS && (ch.mask & BASS_MIXER_PAUSE) && !(ch.flags & BASS_MIXER_PAUSE));
}

// Applies this thread's batch now, under the mutex, after what was queued.
void applyOwnBatch() {
  applyQueuedChanges();
  const int savedError = tlError;
  for (const tyQueuedChange& q : tlPending)
    if (q.ticket == 0) applyChange(q.change);
  tlError = savedError;
  tlPending.erase(std::remove_if(tlPending.begin(), tlPending.end(), [](const tyQueuedChange& q) { return q.ticket == 0; }),
                  tlPending.end());
  tlBatchOpen = false;
  tlBatchSize = 0;
}

// Queues this thread's batch as one run of the queue; false when it does not
// fit. *starts tells whether the batch starts a sound.
bool queueOwnBatch(bool* starts) {
  uint64_t pos = 0;
  if (tlBatchSize > 0 && !reserve(tlBatchSize, &pos)) return false;
  uint64_t at = pos;
  for (tyQueuedChange& q : tlPending)
    if (q.ticket == 0) {
      fill(at, q.change);
      q.ticket = ++at;
      *starts = *starts || startsSound(q.change);
    }
  markReady(pos, tlBatchSize);
  tlBatchOpen = false;
  tlBatchSize = 0;
  return true;
}

// Queues ch; 0 when the queue is full.
uint64_t enqueue(const tyChange& ch) {
  uint64_t pos = 0;
  if (!reserve(1, &pos)) return 0;
  fill(pos, ch);
  markReady(pos, 1);
  return pos + 1;
}

}  // namespace

bool changesQueued() { return gEnqueuePos.load() != gDequeuePos.load(std::memory_order_acquire); }

namespace {

// What a change does to the reads of its channel.
void overlay(const tyChange& ch, tySnapshotView* v) {
  switch (ch.kind) {
    case CHANGE_ATTRIB:
      if (ch.attrib == BASS_ATTRIB_VOL) {
        v->vol = std::max(0.0f, ch.value);
        v->volSliding = false;
      } else if (ch.attrib == BASS_ATTRIB_PAN) {
        v->pan = std::clamp(ch.value, -1.0f, 1.0f);
        v->panSliding = false;
      } else if (ch.attrib == BASS_ATTRIB_FREQ) {
        v->freq = ch.value > 0 ? ch.value : static_cast<float>(v->rate);
      }
      break;
    case CHANGE_SLIDE: {
      const bool vol = ch.attrib == BASS_ATTRIB_VOL;
      (vol ? v->volSliding : v->panSliding) = ch.time > 0;
      if (ch.time == 0) (vol ? v->vol : v->pan) = vol ? std::max(0.0f, ch.value) : std::clamp(ch.value, -1.0f, 1.0f);
      if (ch.time == 0 && vol && ch.value < 0) v->active = BASS_ACTIVE_STOPPED;
      break;
    }
    case CHANGE_MIXFLAGS:
      v->mixFlags = (v->mixFlags & ~ch.mask) | (ch.flags & ch.mask);
      break;
    case CHANGE_PLAY:
      v->active = BASS_ACTIVE_PLAYING;
      if (ch.flags) v->heardBytes = 0;
      break;
    case CHANGE_PAUSE: v->active = BASS_ACTIVE_PAUSED; break;
    case CHANGE_STOP: v->active = BASS_ACTIVE_STOPPED; break;
    case CHANGE_MATRIX:
    case CHANGE_FREE:           // the handle reads as invalid (overlayPendingChanges)
    case CHANGE_REMOVE_SYNC: break;
    case CHANGE_MIXER_REMOVE:
      v->mixerSource = false;
      v->mixer = 0;
      break;
    case CHANGE_POSITION:
    case CHANGE_MIXER_POSITION:
      v->heardBytes = static_cast<int64_t>(ch.pos / v->bytesPerFrame) * v->bytesPerFrame;
      if (v->decode) v->active = BASS_ACTIVE_PLAYING;
      break;
  }
}

// The error the live call would give, judged from the snapshots.
int refusal(const tyChange& ch, const tySnapshotView& v) {
  switch (ch.kind) {
    case CHANGE_ATTRIB:
      return ch.attrib == BASS_ATTRIB_VOL || ch.attrib == BASS_ATTRIB_PAN || ch.attrib == BASS_ATTRIB_FREQ
                 ? BASS_OK
                 : BASS_ERROR_ILLTYPE;
    case CHANGE_SLIDE:
      return ch.attrib == BASS_ATTRIB_VOL || ch.attrib == BASS_ATTRIB_PAN ? BASS_OK : BASS_ERROR_ILLTYPE;
    case CHANGE_MIXFLAGS:
    case CHANGE_MATRIX:
    case CHANGE_STOP:
    case CHANGE_FREE:
    case CHANGE_MIXER_REMOVE:
    case CHANGE_REMOVE_SYNC: return BASS_OK;
    case CHANGE_PLAY: return v.decode ? BASS_ERROR_DECODE : !v.playable ? BASS_ERROR_START : BASS_OK;
    case CHANGE_PAUSE:
      if (v.decode) return BASS_ERROR_DECODE;
      if (v.active == BASS_ACTIVE_PAUSED) return BASS_ERROR_ALREADY;
      return v.active == BASS_ACTIVE_PLAYING ? BASS_OK : BASS_ERROR_NOPLAY;
    case CHANGE_POSITION:
    case CHANGE_MIXER_POSITION:
      if (ch.mask != BASS_POS_BYTE) return BASS_ERROR_NOTAVAIL;
      if (v.userStream) return BASS_ERROR_NOTFILE;
      if (v.lengthBytes >= 0 && ch.pos / v.bytesPerFrame > static_cast<QWORD>(v.lengthBytes / v.bytesPerFrame))
        return BASS_ERROR_POSITION;
      return BASS_OK;
  }
  return BASS_OK;
}

// The call's answer for a queued change, from the snapshots as this thread
// sees them; false (with the error set) when the call fails.
bool answerQueued(const tyChange& ch, DWORD* answer) {
  if (ch.kind == CHANGE_REMOVE_SYNC || ch.kind == CHANGE_FREE) {
    // Out of the live table now, so its procedures are called no more; of
    // two threads that race, one wins and the other gets the live call's error.
    const bool won = ch.kind == CHANGE_FREE ? retireChan(ch.handle) : retireSync(ch.flags);
    *answer = won ? ok() : fail(BASS_ERROR_HANDLE);
    return won;
  }
  const bool sourceOnly = ch.kind == CHANGE_MIXFLAGS || ch.kind == CHANGE_MIXER_POSITION ||
                          ch.kind == CHANGE_MATRIX || ch.kind == CHANGE_MIXER_REMOVE;
  *answer = ch.kind == CHANGE_MIXFLAGS ? static_cast<DWORD>(-1) : FALSE;
  tySnapshotView v;
  const bool live = readSnapshot(ch.handle, &v) && (!sourceOnly || v.mixerSource);
  tlError = live ? refusal(ch, v) : BASS_ERROR_HANDLE;
  if (tlError != BASS_OK) return false;
  overlay(ch, &v);
  *answer = ch.kind == CHANGE_MIXFLAGS ? v.mixFlags : TRUE;
  return true;
}

}  // namespace

DWORD makeChange(const tyChange& ch) {
  if (!tlBatchOpen) {
    tyEngineLock lk(std::try_to_lock);
    if (lk.owns()) {
      return applyChange(ch);
    }
  }
  DWORD answer = 0;
  if (!answerQueued(ch, &answer)) return answer;
  if (ch.kind == CHANGE_MIXFLAGS && ch.mask == 0) return answer;  // only a read
  tyChange queued = ch;
  queued.retired = ch.kind == CHANGE_REMOVE_SYNC || ch.kind == CHANGE_FREE;
  if (tlBatchOpen && tlBatchSize < kMaxQueued) {
    overlayPendingChanges(0, nullptr);
    tlPending.push_back({0, queued});
    ++tlBatchSize;
    return answer;
  }
  const uint64_t ticket = tlBatchOpen ? 0 : enqueue(queued);  // a batch too large: the lock after all
  if (ticket == 0 && tlBatchOpen && jackRenders()) {
    // A batch too large while JACK renders: what it holds so far goes in
    // as one run of the queue, then this change; the callback empties the
    // queue each cycle.
    flushOwnBatch();
    uint64_t t = 0;
    while ((t = enqueue(queued)) == 0) std::this_thread::yield();
    overlayPendingChanges(0, nullptr);
    tlPending.push_back({t, queued});
    return answer;
  }
  if (ticket == 0) {
    tyEngineLock lk;  // a full queue: wait, as a change did before the queue
    applyChange(queued);
    return answer;
  }
  overlayPendingChanges(0, nullptr);  // forgets what the snapshots show by now
  tlPending.push_back({ticket, queued});
  // The holder may have let go between our try and the queueing.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  applyQueuedChangesIfFree();
  if (startsSound(ch)) engineWake();  // render the start at the next boundary, not the next pass
  return answer;
}

void applyQueuedChanges() {
  const int savedError = tlError;  // the changes' answers were given when they were queued
  uint64_t pos = gDequeuePos.load(std::memory_order_relaxed);
  for (;;) {
    tySlot& slot = slots()[pos % kMaxQueued];
    if (slot.ticket.load(std::memory_order_acquire) != pos + 1) break;
    const tyChange ch = slot.change;
    applyChange(ch);
    gAppliedTicket = ++pos;
    gDequeuePos.store(pos, std::memory_order_release);  // the slot may be filled again
  }
  tlError = savedError;
}

void applyQueuedChangesIfFree() {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  while (changesQueued() && tlEngineDepth == 0 && !tlBatchOpen && gEngineMutex.try_lock()) {
    applyQueuedChanges();
    if (tlInCallback == 0) publishSnapshots();
    gEngineMutex.unlock();
  }
}

void takenEngineMutex() {
  // While JACK renders, a thread inside its batch takes the mutex only for
  // a call that is never queued (a stream made, a sync set): the call acts
  // at once and the batch stays whole, to go in at one boundary as the
  // lock is let go, for the callback's render never waits for a batch.
  if (!tlBatchOpen || (jackRenders() && tlChannelLockDepth > 0)) {
    if (changesQueued()) applyQueuedChanges();
    return;
  }
  // A thread inside its batch that needs the mutex after all (a call that
  // is never queued): its batch goes in now, and from here on it holds the
  // mutex for its BASS_ChannelLock, as if it had taken it then.
  applyOwnBatch();
  for (int i = 0; i < tlChannelLockDepth; ++i) gEngineMutex.lock();
  tlEngineDepth += tlChannelLockDepth;
}

void flushOwnBatch() {
  if (!tlBatchOpen || tlBatchSize == 0) return;
  bool starts = false;
  while (!queueOwnBatch(&starts)) std::this_thread::yield();  // full: the render thread empties it each cycle
  tlBatchOpen = true;
}

bool inBatch() { return tlBatchOpen; }

bool tryLockEngineMutex() {
  if (!gEngineMutex.try_lock()) return false;
  if (tlEngineDepth == 0) takenEngineMutex();
  return true;
}

BOOL batchLock(DWORD handle, BOOL lock) {
  if (lock) {
    tySnapshotView v;
    if (!readSnapshot(handle, &v)) return fail(BASS_ERROR_HANDLE);
    tlBatchOpen = true;
    ++tlChannelLockDepth;
    return ok();
  }
  if (--tlChannelLockDepth > 0) return ok();
  bool starts = false;
  if (!queueOwnBatch(&starts)) {
    tyEngineLock lk;  // the queue is full: wait for the mutex, which applies the batch
  }
  applyQueuedChangesIfFree();
  if (starts) engineWake();
  return ok();
}

void notePublished() { gPublishedTicket.store(gAppliedTicket, std::memory_order_release); }

bool overlayPendingChanges(DWORD handle, tySnapshotView* v) {
  if (tlPending.empty()) return true;
  const uint64_t published = gPublishedTicket.load(std::memory_order_acquire);
  auto shown = [&](const tyQueuedChange& q) { return q.ticket != 0 && q.ticket <= published; };
  tlPending.erase(std::remove_if(tlPending.begin(), tlPending.end(), shown), tlPending.end());
  if (!v) return true;
  for (const tyQueuedChange& q : tlPending) {
    const tyChange& ch = q.change;
    if (ch.kind == CHANGE_FREE && ch.handle == handle) return false;
    if (ch.kind == CHANGE_FREE && ch.handle == v->mixer) overlay({CHANGE_MIXER_REMOVE, handle}, v);  // its sources leave it
    if (ch.handle == handle) overlay(ch, v);
  }
  return true;
}
