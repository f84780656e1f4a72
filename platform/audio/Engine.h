#pragma once
// Inner records of the audio engine. Everything here is guarded by
// gEngineMutex: the engine thread holds it while it renders, API calls hold
// it for their short edits. It is let go around every user callback the
// engine runs (syncs, DSPs, stream and ASIO procedures), so a call from
// another thread never waits for a callback. Device callbacks never take it:
// they only copy from their rings (Outputs.cpp).
//
// The reads the control passes make (activity, position, attributes,
// slides, length and unit conversions) do not take it: whoever lets go of the mutex last publishes a
// snapshot of every channel (tyChanSnapshot), and those reads come from it.
// The changes they make (volume, pan, slides, mixer-source flags and
// matrices, play, pause, stop, positions, frees, removals from a mixer,
// sync removals) do not wait for it either: while another thread holds it
// they are queued (tyChange), and the holder applies them as it lets go, or
// the next one as it takes it.
#include "Decoder.h"
#include "JixAudio.h"

#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

constexpr int kMaxChans = 32;          // channels of any stream, mixer or device
constexpr int kBlock = 256;            // largest block rendered in one step
constexpr int kHistFrames = 4096;      // recent output kept for levels, data and FFT
constexpr int kSplitRing = 16384;      // decoded frames a split source keeps
constexpr int kRampFrames = 64;        // ramp-in of mixer sources without NORAMPIN (rampInFrames)
constexpr int kDevNoSound = 0;
constexpr int kLetGoFrames = 16384;    // decoded per let-go of the mutex by a consuming reader

enum tyKind { KIND_FILE, KIND_USER, KIND_MIXER, KIND_SPLIT };
enum tyState { ST_STOPPED, ST_PLAYING, ST_PAUSED };
enum tyHalt : uint8_t { HALT_NONE, HALT_PAUSE, HALT_STOP, HALT_MIXER_PAUSE };

struct tySlide {
  bool active = false;
  float from = 0, to = 0;
  int64_t total = 0, done = 0;  // frames of the clock below
  int rate = 0;                 // the clock the frames count: slideClockRate
  bool stopAtEnd = false;   // a slide to a negative volume stops the channel
};

struct tyAttr {
  float value = 1.0f;
  tySlide slide;
  // A change a sync's procedure made, due where that sync is heard: in
  // nextIn frames it takes over from the running slide (a total of 0: a
  // set to next.to).
  tySlide next;
  int64_t nextIn = -1;          // -1: none
  bool moving() const { return slide.active || nextIn >= 0; }
};

struct tySync {
  HSYNC handle = 0;
  DWORD chan = 0;
  DWORD type = 0;
  int64_t frame = 0;        // POS: the frame where it fires
  SYNCPROC* proc = nullptr;
  void* user = nullptr;
  bool mixtime = false, onetime = false;
  bool armed = true;
  bool dead = false;
};

struct tyDsp {
  HDSP handle = 0;
  DSPPROC* proc = nullptr;
  void* user = nullptr;
  int priority = 0;
};

struct tyEncoder;
struct SwrContext;
struct tyAhead;

// The last frames of channels that left their mixer or device (taken out or
// freed) while their resampler still held them: a channel stopped at its end
// hands those frames out some way behind reading its last one, and they are
// the end of its sound. Kept in the owner's layout, with the channel's gains
// and routing applied, and mixed in at the owner's frames where they are due.
struct tyRunOut {
  static constexpr int64_t kFrames = 1024;
  std::vector<float> buf;     // kFrames x chans, made with its owner
  int chans = 0;
  int64_t from = 0, len = 0;  // the owner's frames from .. from + len - 1
  void make(int nChans);
  bool pending() const { return len > 0; }
  // Room for n frames from the owner's frame at (silence where new), null
  // when they do not fit.
  float* reserve(int64_t at, int64_t n);
  // Adds what is due at the owner's frames at .. at + n - 1 into out, and
  // forgets everything due before at + n.
  void mixInto(float* out, int64_t at, int64_t n);
};

struct tyChan {
  DWORD handle = 0;
  tyKind kind = KIND_FILE;
  int device = 0;
  DWORD flags = 0;
  int rate = 0, chans = 0;
  int speakerBase = -1;     // JIX_Audio_ChannelSetSpeakerBase: its first device channel; -1 the flags place it
  bool decode = false;      // data only through GetData, a mixer or a split
  bool floatOut = false;
  std::atomic<int> state{ST_STOPPED};
  bool ended = false;
  int64_t pos = 0;          // source frame of the next frame produced
  int64_t heardFrom = 0;    // where play last started or jumped: heard positions start there
  uint32_t seekEpoch = 0;   // bumped by every position change
  std::string filename;
  // The memory image the decoder reads, shared by the channels of one file.
  std::shared_ptr<const std::vector<uint8_t>> memCopy;

  tyDecoder* dec = nullptr;
  tyDecodedFacts facts;
  tyAhead* ahead = nullptr;    // decoded ahead by the worker (DecodeAhead.h); it owns dec then

  STREAMPROC* proc = nullptr;
  void* user = nullptr;
  std::vector<uint8_t> userBuf;

  // A mixer's sources, and for a source its mixer and routing.
  std::vector<tyChan*> sources;
  tyChan* mixer = nullptr;
  DWORD mixFlags = 0;
  std::vector<float> matrix;   // rows = mixer outputs, columns = source channels
  int rampLeft = 0;
  // On a source or a played channel: the frame of its mixer or device that
  // its next frame goes to. On a mixer: its sources' last frames (tyRunOut).
  int64_t mixedTo = 0;
  tyRunOut runOut;

  // Splits of a source, and for a split its source and read point.
  std::vector<tyChan*> splits;
  tyChan* splitSource = nullptr;
  int64_t readIdx = 0;
  std::vector<float> ring;     // on a split source: decoded frames
  std::vector<int64_t> ringPos;
  int64_t produced = 0;

  // A resampler to the rate of the mixer or device the channel plays into.
  SwrContext* swr = nullptr;
  int swrRate = 0;
  bool swrInputEnded = false;
  int64_t swrIn = 0, swrOut = 0;  // frames it took and gave since it started
  // Stopped or paused at a sync while its resampler still held frames from
  // before: those are heard first (its consumer pulls it until they are out).
  bool tailHeld = false;
  // Started by a sync of another channel of its mixer or device: it sounds
  // from the frame where that sync's frame is heard, this many frames into
  // its consumer's block; startPending until it has been pulled so.
  int64_t startDelay = 0;
  bool startPending = false;
  // Paused or stopped by a sync of another channel of its mixer or device
  // before it was mixed in the block where that sync is heard: it plays
  // haltDelay more frames, the ones before the sync is heard, then halts so.
  // Its source set elsewhere meanwhile (haltReset), a split then starts
  // afresh from where the source's new frames begin.
  int64_t haltDelay = 0;
  tyHalt haltKind = HALT_NONE;
  bool haltReset = false;
  int64_t haltResetIdx = 0, haltResetPos = 0;
  uint64_t mixedInTurn = 0;  // the last mixer block or device round that took its frames
  // On a mixer: every source stood still through its last block (stopped, or
  // paused with nothing of it moving) and none has changed since, so its
  // blocks pass them by. A change to a source (markDirty) or a new source
  // clears it; a block that visits the sources sets it again.
  bool sourcesQuiet = false;

  tyAttr vol, pan{0.0f, {}, {}, -1};
  float freqAttr = 0;
  std::vector<tySync*> syncs;
  std::vector<tyDsp> dsps;
  std::vector<tyChan*> links;

  std::vector<float> hist;     // recent output before volume and pan
  int64_t histWrite = 0;       // frames of output so far
  // A file channel whose frames come straight from a memory image (and no
  // DSP changes them) keeps, in place of a copy of its output, where in the
  // image its recent frames came from: a read of its history takes them
  // from there. Saves a copy of every frame of every such mixer source.
  struct tyHistRun {
    int64_t pos;     // the image's frame of the run's first, -1: silence
    int64_t frames;
  };
  static constexpr int kHistRuns = 16;
  bool histFromImage = false;
  tyHistRun histRuns[kHistRuns] = {};
  int histRunLast = 0;         // the newest run's index
  // The level last read from the history and what it was read from: the
  // meters ask once a main-loop turn, far more often than the history moves.
  int64_t levelHistWrite = -1;
  const float* levelHist = nullptr;
  int levelRate = 0;
  DWORD levelRead = 0;

  tyEncoder* enc = nullptr;
  bool dead = false;
  bool dirty = false;          // in the list of channels whose snapshot is out of date

  // Set while a consuming reader (BASS_ChannelGetData) decodes the file with
  // the mutex let go: only that reader uses dec and enc meanwhile. A move
  // made in that time is carried out on dec once the read is back.
  bool readerBusy = false;
  int64_t seekAfterRead = -1;
};

// ---- shared state (Engine.cpp) ----------------------------------------------
// The engine's lock: recursive, and priority-inheriting, so that JACK's
// process callback, which may have to wait for a call's short edit, lends
// its real-time priority to the call's thread for as long as it waits,
// however busy the machine is.
class tyEngineMutex {
public:
  tyEngineMutex();
  ~tyEngineMutex();
  tyEngineMutex(const tyEngineMutex&) = delete;
  tyEngineMutex& operator=(const tyEngineMutex&) = delete;
  void lock();
  void unlock();
  bool try_lock();
  // Waits at most ns (monotonic) for it; false when it was not had by then.
  bool lockWithin(int64_t ns);

private:
  pthread_mutex_t m_;
};
extern tyEngineMutex gEngineMutex;
extern thread_local constinit int tlEngineDepth;       // how deep this thread holds gEngineMutex
extern thread_local constinit bool tlEngineThread;     // set on the engine thread: it frees nothing itself
// Who renders: the engine thread, or JACK's process callback.
enum tyRenderer { RENDERER_ENGINE, RENDERER_JACK };
extern std::atomic<int> gRenderer;
inline bool jackRenders() { return gRenderer.load(std::memory_order_acquire) == RENDERER_JACK; }
extern std::atomic<int> gEngineWaiters;      // threads blocked taking gEngineMutex
extern thread_local constinit int tlChannelLockDepth;  // nesting of BASS_ChannelLock on this thread
extern thread_local constinit int tlInCallback;        // > 0 while this thread runs a render's user callback

// ---- changes that never wait (Changes.cpp) -------------------------------
// A change made from another thread while the engine mutex is held elsewhere.
enum tyChangeKind {
  CHANGE_ATTRIB, CHANGE_SLIDE, CHANGE_MIXFLAGS, CHANGE_PLAY, CHANGE_PAUSE, CHANGE_STOP, CHANGE_POSITION,
  CHANGE_MIXER_POSITION, CHANGE_MATRIX, CHANGE_FREE, CHANGE_MIXER_REMOVE, CHANGE_REMOVE_SYNC
};
constexpr int kQueuedMatrixCells = 32;  // larger matrices are set under the lock
struct tyChange {
  tyChangeKind kind;
  DWORD handle;
  DWORD attrib = 0;      // ATTRIB, SLIDE
  float value = 0;       // ATTRIB, SLIDE
  DWORD time = 0;        // SLIDE, ms
  DWORD flags = 0;       // MIXFLAGS; PLAY: restart; REMOVE_SYNC: the sync
  DWORD mask = 0;        // MIXFLAGS; POSITION: the mode
  QWORD pos = 0;         // POSITION, bytes
  int cells = 0;         // MATRIX: mixer outputs x source channels
  float matrix[kQueuedMatrixCells] = {};
  bool retired = false;  // FREE, REMOVE_SYNC: the caller already took it out of the live table
};
bool changesQueued();  // a change waits in the queue
// Applies a change under the mutex and gives the call's answer (Channels.cpp,
// Mixers.cpp): the flags or -1 for MIXFLAGS, else a BOOL.
DWORD applyChange(const tyChange& ch);
DWORD mixerFlagsNow(const tyChange& ch);
BOOL mixerRemoveNow(const tyChange& ch);
BOOL removeSyncNow(const tyChange& ch);
BOOL freeNow(const tyChange& ch);
BOOL mixerPositionNow(const tyChange& ch);
BOOL mixerMatrixNow(const tyChange& ch);
BOOL positionNow(const tyChange& ch);
// Makes the change now when the mutex is free (or this thread must act at
// once), else queues it and answers from the snapshots.
DWORD makeChange(const tyChange& ch);
// Under the mutex, by its outermost holder: the queued changes, in order.
void applyQueuedChanges();
// After letting go of the mutex: applies what was queued meanwhile, if the
// mutex is free now.
void applyQueuedChangesIfFree();

// By the outermost taker of the mutex, just after taking it: applies the
// queued changes (and ends this thread's batch, see BASS_ChannelLock).
void takenEngineMutex();
// BASS_ChannelLock taken while another thread held the mutex: this thread's
// changes are answered at once but kept on it until the lock is let go, then
// queued together (batchLock).
bool inBatch();
// This thread's batch so far queued first, in order, and kept open (a batch
// grown too large while JACK renders).
void flushOwnBatch();
bool tryLockEngineMutex();  // takes one level if it is free, as lockEngineMutex
BOOL batchLock(DWORD handle, BOOL lock);

// Publishing: the snapshots now show every change applied so far.
void notePublished();
// Adds to a snapshot read this thread's queued changes of handle that the
// snapshots do not show yet (v null: only forgets those they show); false
// when this thread has freed handle meanwhile.
struct tySnapshotView;
bool overlayPendingChanges(DWORD handle, tySnapshotView* v);

// The syncs that may still fire, readable without the mutex: a removal from
// any thread takes a sync out at once, even while the engine renders, and a
// sync is fired only while it is in (Engine.cpp).
void noteSyncLive(HSYNC h);  // by newSyncHandle
bool syncLive(HSYNC h);
bool retireSync(HSYNC h);  // true when this call took h out
// The same for channels: a freed channel's procedures (stream, DSP, syncs)
// are not called again once the free returns, though the engine may hold it
// until the next boundary.
bool chanLive(DWORD handle);
bool retireChan(DWORD handle);

// Takes gEngineMutex; a thread that has to wait for it is counted, so that
// the engine thread lets it in between blocks. The outermost taker applies
// the queued changes first: they came before whatever it does now.
inline void lockEngineMutex() {
  if (!gEngineMutex.try_lock()) {
    ++gEngineWaiters;
    gEngineMutex.lock();
    --gEngineWaiters;
  }
  if (tlEngineDepth == 0) takenEngineMutex();
}

// Lets go of one level of gEngineMutex taken with lockEngineMutex and
// counted in tlEngineDepth. The last level publishes the snapshots of the
// channels touched meanwhile first, so that what this thread changed is what
// the lock-free reads see. Inside a render's callback the render publishes
// when it is over.
void publishSnapshots();
// By a thread other than the render's, before it lets go of the last level:
// a call that gave the outputs nothing to render (a paused source added, a
// sync set) made while JACK's outputs were quiet leaves them quiet (Asio.cpp).
void keepOutputsQuietAfterCall();
inline void releaseEngineMutex() {
  const bool outermost = --tlEngineDepth == 0;
  if (outermost && tlInCallback == 0) {
    if (!tlEngineThread) keepOutputsQuietAfterCall();
    publishSnapshots();
  }
  gEngineMutex.unlock();
  if (outermost && changesQueued()) applyQueuedChangesIfFree();
}

// Takes gEngineMutex and counts it, so that a callback can let go of every
// level this thread holds (runUnlocked).
class tyEngineLock {
public:
  tyEngineLock() { lock(); }
  // Takes the mutex only when it is free, or when this thread must act on
  // the live state anyway (it holds the mutex, or runs inside a render).
  explicit tyEngineLock(std::try_to_lock_t) {
    if (tlEngineThread || tlEngineDepth > 0 || tlInCallback > 0) {
      lock();
    } else if (tryLockEngineMutex()) {
      ++tlEngineDepth;
      owned_ = true;
    }
  }
  bool owns() const { return owned_; }
  ~tyEngineLock() {
    if (owned_) unlock();
  }
  tyEngineLock(const tyEngineLock&) = delete;
  tyEngineLock& operator=(const tyEngineLock&) = delete;
  void lock() {
    lockEngineMutex();
    ++tlEngineDepth;
    owned_ = true;
  }
  void unlock() {
    owned_ = false;
    releaseEngineMutex();
  }

private:
  bool owned_ = false;
};

// Runs a user callback with gEngineMutex let go, and takes it back as deep as
// before. Whatever other threads change meanwhile is what the callback could
// have changed itself, so the render code already copes with it. A thread
// inside BASS_ChannelLock keeps the lock: it asked for nothing to move; so
// does JACK's process callback, which must never wait to take it back in
// the middle of its cycle.
extern thread_local constinit bool tlInJackCycle;
template <class F>
decltype(auto) runUnlocked(F&& f) {
  struct tyRelock {
    int depth;
    explicit tyRelock(int d) : depth(d) {
      for (int i = 0; i < depth; ++i) gEngineMutex.unlock();
      tlEngineDepth -= depth;
    }
    ~tyRelock() {
      for (int i = 0; i < depth; ++i) gEngineMutex.lock();
      tlEngineDepth += depth;
    }
  };
  struct tyInCallback {
    tyInCallback() { ++tlInCallback; }
    ~tyInCallback() { --tlInCallback; }
  };
  tyRelock relock(tlChannelLockDepth > 0 || tlInJackCycle ? 0 : tlEngineDepth);
  tyInCallback inCallback;
  return f();
}

// What the lock-free reads of one channel see, as of the last time the
// engine mutex was let go. A seqlock: the writer (the mutex holder) makes
// seq odd while it writes, and a reader retries when seq moved under it.
struct tyChanSnapshot {
  std::atomic<uint32_t> seq{0};
  std::atomic<DWORD> handle{0};       // 0: the slot holds no live channel
  std::atomic<DWORD> active{0};       // BASS_ChannelIsActive's answer
  std::atomic<int64_t> heardBytes{0}; // BASS_ChannelGetPosition's answer
  std::atomic<float> vol{0}, pan{0}, freq{0};
  std::atomic<bool> volSliding{false}, panSliding{false};
  std::atomic<bool> mixerSource{false};
  std::atomic<DWORD> mixFlags{0};
  std::atomic<bool> readsConsume{false};  // a decoding channel outside a mixer
  std::atomic<bool> decode{false}, playable{false}, userStream{false};
  std::atomic<bool> aheadWanted{false};   // a file channel that would take a ring (DecodeAhead.h)
  std::atomic<int> matrixCells{0};      // a mixer source's matrix size
  std::atomic<int> rate{0}, bytesPerFrame{1}, chans{0};
  std::atomic<int64_t> lengthBytes{-1};  // -1: no length to give
  std::atomic<DWORD> mixer{0};          // a source's mixer
  // A played mixer left silent while the engine sleeps idle: its position
  // moves on with the clock from this time (monotonic ns; 0: it does not).
  std::atomic<int64_t> idleSinceNs{0};
};
struct tySnapshotView {
  DWORD active;
  int64_t heardBytes;
  float vol, pan, freq;
  bool volSliding, panSliding, mixerSource;
  DWORD mixFlags;
  bool readsConsume;
  bool decode, playable, userStream;  // playable: its device is usable
  bool aheadWanted;
  int matrixCells;
  int rate, bytesPerFrame, chans;
  int64_t lengthBytes;
  DWORD mixer;
  int64_t idleSinceNs;
};
// True when handle is a live channel in the snapshots, with what they hold.
bool readSnapshot(DWORD handle, tySnapshotView* out);
// True on a thread that must read the live state: one that holds the mutex
// (BASS_ChannelLock, nested calls) or runs inside a render's callback, where
// a call acts at the current frame.
inline bool readsLiveState() { return tlEngineThread || tlEngineDepth > 0 || tlInCallback > 0; }
// The facts of a channel for the calls that only read them: from the
// snapshots, or live on a thread that must see the live state (a channel
// made while this thread holds the mutex is published only as it lets go).
bool readFacts(DWORD handle, tySnapshotView* v);

// ---- who renders ---------------------------------------------------------------
// While a JACK output is started in real time, JACK's process callback
// renders everything: it takes gEngineMutex at the start of each cycle.
// A call from another thread takes gEngineMutex itself, as it does while
// the engine thread renders, and holds it only for its short edit: the
// callback that finds it held waits, lending the call's thread its
// real-time priority (tyEngineMutex), for at most half a cycle.
// (gRenderer and jackRenders() are declared with the shared state above.)

// As rendering moves to the JACK callback: what other renders played since
// the outputs were last quiet counts as rendered.
void jackRenderingStarts();

// Runs f with the engine's state in hand (taken for it, unless this thread
// holds it already) and gives its answer.
template <class F>
auto onEngine(F&& f) -> decltype(f()) {
  tyEngineLock lk;
  return f();
}

extern std::vector<tyChan*> gChans;          // slot = handle & 0xFFFF
extern std::vector<tySync*> gSyncs;
extern std::atomic<bool> gVirtualClock;
extern std::atomic<uint64_t> gVirtualFrames;
// The configuration options: BASS_SetConfig writes them from any thread while
// the engine reads them as it renders.
extern std::atomic<DWORD> gConfig[64];
extern thread_local constinit int tlError;
extern thread_local constinit int tlDevice;            // current device, -1 none
extern thread_local constinit int tlAsioError;         // the "ASIO" calls' own error code
extern thread_local constinit int tlAsioDevice;        // current "ASIO" device, -1 none

inline BOOL fail(int code) { tlError = code; return FALSE; }
inline BOOL ok() { tlError = BASS_OK; return TRUE; }

// Names a thread as `top -H` and a profiler show it (at most 15 characters).
void nameThread(std::thread& t, const char* name);
// A live channel or nullptr. What is found is taken to change: its snapshot
// is written again at the next publish.
tyChan* findChan(DWORD handle);
// A channel made on the calling thread (a render must not allocate): its
// kind, format and room for what later calls add, with no handle yet; and,
// under the engine's state, its device and handle (false when the table of
// handles is full: the channel is then the caller's to delete).
tyChan* makeChan(tyKind kind, DWORD flags, int rate, int chans, bool history);
bool installChan(tyChan* c, int device);
// The same on the calling thread's device, which must have room for c's
// speakers unless it only decodes: c's handle, or 0 (c deleted, the error set).
HSTREAM installOnCurrentDevice(tyChan* c, DWORD flags);
void markDirty(tyChan* c);                   // its snapshot is written again at the next publish
// Every channel of an output whose state changed (opened, lost, freed).
void markDeviceChannelsDirty(int dev);
// Set while the engine goes to sleep idle: the heard positions it publishes
// then leave out what the outputs still had queued, which plays out meanwhile.
extern bool gPublishDrained;
DWORD newChanHandle(tyChan* c);
HSYNC newSyncHandle(tySync* s);
void destroyChan(tyChan* c);                 // unlinks now; reapDead deletes
void reapDead();                             // deletes the dead, unless inside a render
// Marks a render in progress: while a callback runs unlocked, a channel that
// another thread frees stays in memory until the render is over.
struct tyRenderScope {
  tyRenderScope();
  ~tyRenderScope();
};

// Rendering (engine thread, or a caller of GetData, both under the mutex).
// Produces up to n frames of c in c->chans channels; zero-fills the rest and
// returns the count produced. posOut (optional) gets the source frame of each.
int64_t pullChan(tyChan* c, float* out, int64_t n, int64_t* posOut = nullptr);
// Up to n frames of a file channel in its own layout (a MONO channel folds
// the file's channels) from a decoder of its file, wherever it stands.
int64_t decodeFrames(const tyChan* c, tyDecoder* dec, float* out, int64_t n);
// A consuming read of a file channel outside any mixer (BASS_ChannelGetData):
// as pullChan, but the decoding, and `delivered` with each decoded run, go
// on with the mutex let go, so that the engine renders meanwhile and never
// waits for a disk. The caller holds the mutex exactly once (mayReadLetGo).
// Gives the frames delivered.
bool mayReadLetGo(const tyChan* c);
using tyDelivered = void (*)(void* user, const float* frames, int64_t n);
int64_t pullFileLetGo(tyChan* c, int64_t n, tyDelivered delivered, void* user);
// The channel `handle` once no other thread reads it with the mutex let go:
// waits for that read, letting go of the mutex meanwhile (the caller holds
// it once). Null when the channel is gone (error HANDLE) or this thread may
// not let go (error BUSY).
tyChan* chanWhenNotRead(DWORD handle);
// The same, converted to outRate when the channel runs at another rate.
// blockOffset: where out begins in its consumer's block.
int64_t pullAtRate(tyChan* c, int outRate, float* out, int64_t n, int64_t blockOffset = 0);
// Makes (API threads) or drops the resampler for playing c at outRate.
bool prepareRate(tyChan* c, int outRate);
// Empties c's resampler: its next frame is the first of a new start.
void restartResampler(tyChan* c);
// As pullAtRate, for a channel whose start waits (startDelay): silence first.
int64_t pullStarting(tyChan* c, int outRate, float* out, int64_t n);
// Whether c makes frames now: playing, and not paused in its mixer.
inline bool soundsNow(const tyChan* c) {
  return c->state.load() == ST_PLAYING && !(c->mixer && (c->mixFlags & BASS_MIXER_PAUSE));
}
// While a mixtime sync procedure runs: the frames from its consumer's block
// start (its mixer's, or its device's) to the frame where the sync's own
// frame is heard. A resampler hands out a file's frames some way behind
// reading them, so a sync fired as its frame is read is heard later.
struct tyHeardAt {
  const tyChan* chan = nullptr;   // the sync's channel
  const tyChan* mixer = nullptr;  // the consumer: a mixer, or none (a device)
  int device = -1;
  int64_t frames = 0;
  // A channel read by splits (a gapless stream): the index its splits read
  // the sync's frame at; -1 none.
  int64_t splitIdx = -1;
  bool set = false;
};
extern thread_local tyHeardAt tlHeardAt;
// Counts the mixer blocks and device rounds mixed (under gEngineMutex).
extern uint64_t gMixTurns;
// The turn of the device round being mixed, 0 between rounds (under gEngineMutex).
extern uint64_t gDeviceRoundTurn;
// What a change made by that procedure to channel c waits for: the frames
// until the sync is heard when c sounds in the same mixer or on the same
// device, else 0.
int64_t heardDelayFor(const tyChan* c);
// A start (a play or an unpause) of c: from where such a sync is heard, and
// without what its resampler still held from before.
void startWhereHeard(tyChan* c);
// A pause or stop of c by such a sync's procedure: set to take effect where
// the sync is heard when c has yet to play the frames before it (true), else
// left to the caller to make now (false).
bool haltWhereHeard(tyChan* c, tyHalt kind);
// Makes c's waiting pause or stop now.
void haltNow(tyChan* c);
// Fires the POS syncs due at the next frame of c (and of a mixer's sources),
// and tells how many frames may render before the next one is due.
void fireDueSyncs(tyChan* c);
int64_t nextFramePos(const tyChan* c);       // the source frame c plays next
// The ramp-in of a mixer source without NORAMPIN as it comes in (added,
// unpaused, or moved while it sounds): a short one where it comes in
// mid-sound; none from its file's first frame, where it starts as its file
// does.
int rampInFrames(const tyChan* s);
int64_t framesToNextSync(const tyChan* c, int64_t limit);
void setChanPosition(tyChan* c, int64_t frame);
void resetSplits(tyChan* source);
void advanceSlides(tyChan* c, int64_t frames);
float slideValueAt(const tyAttr& a, int64_t i);
int slideClockRate(const tyChan* c);
void rearmSyncs(tyChan* c);
void runQueuedSyncs();
bool asioJackStarted();                      // a JACK output runs (Asio.cpp)
void startNotifier();                        // the thread for non-mixtime syncs, before a real-time render
// Once, on a thread that renders (the engine's, JACK's process thread):
// denormals flushed to zero (a fading tail must not cost a hundred times
// more), the engine-thread rules (it frees nothing itself), the name (null:
// kept) and the scratch its renders use, made now rather than in a render.
void prepareRenderThread(const char* name);
void warmDeviceScratch();                    // Devices.cpp
void warmDataScratch();                      // Data.cpp
void fireSync(tySync* s, DWORD data);
void stopChannel(tyChan* c);
// Before c stops sounding: stopped or paused by a sync's procedure, the
// frames its resampler still holds from before the sync are heard first.
void holdTail(tyChan* c);
// Before c leaves its mixer or device (taken out, freed): the frames its
// resampler still holds from before its stop go to that mixer's or device's
// run-out. handOverPlayedTail is the device's part (Devices.cpp); drainTail
// hands out up to n of those frames in c's own layout (0: none left).
void handOverTail(tyChan* c);
void handOverPlayedTail(tyChan* c);
int64_t drainTail(tyChan* c, float* out, int64_t n);

void addRouted(tyChan* s, const float* in, int64_t frames, float* out, int ostride, int obase, int ow,
               bool useMatrix, bool downmix, float extraGain);

// Devices (Devices.cpp).
int engineCurrentDevice();                   // the calling thread's device, -1 none
int64_t deviceQueuedFrames(int dev);         // rendered for the device, not yet heard
bool speakersFit(int dev, DWORD flags, int chans);
bool deviceUsable(int dev);
int deviceRate(int dev);
int deviceSpeakers(int dev);
void attachPlayed(tyChan* c);
void detachPlayed(tyChan* c);
// Renders what every device can take (frames each on the virtual clock), at
// most cap frames per device; true when a device could take more.
bool renderAllDevices(int64_t frames, bool virtualClock, int64_t cap = INT64_MAX);
// The monotonic clock in nanoseconds; no system call (vDSO), so device
// callbacks read it too.
int64_t monotonicNs();
void startEngineThread();
void stopEngineThreadIfIdle();               // call without gEngineMutex held
void engineWake();
// Under gEngineMutex, by anything that may give the engine work (a play, an
// unpause, a slide, a sync or DSP, a device started): wakes the engine when
// it sleeps idle.
void engineNoteWork();
// Whether every output plays silence until a change gives the engine work:
// raised (under gEngineMutex) by whichever thread renders as it finds
// nothing left that sounds or moves, lowered by engineNoteWork. Read
// without the lock.
extern std::atomic<bool> gOutputsQuiet;
// Under gEngineMutex: whether any output has anything to render, the
// channels that JACK's procedures read among them.
bool engineNeedsTime();
bool channelLive(const tyChan* c);
// After the outputs were quiet without the engine thread (JACK rendered
// nothing): the clock-paced outputs take the silence of that time at once,
// and their played mixers move on by as much. Under gEngineMutex.
void resumeDevicesFromIdle();
// By a device callback that has taken a period: wakes the engine for the
// next one unless it sleeps idle.
void engineDeviceTookPeriod();
// Whether the engine sleeps until a change gives it work (any thread).
bool engineSleepsIdle();

// While an "ASIO" device renders, the decoding channels its procedures read
// are noted here, so that the next block can stop at their syncs.
extern thread_local constinit std::vector<DWORD>* gPullRecorder;

// Encoding (Encode.cpp).
void encoderWrite(tyEncoder* e, const int16_t* data, size_t samples);
void encoderClose(tyEncoder* e);

// Recent output kept for levels and data (Engine.cpp).
void histAppend(tyChan* c, const float* in, int64_t frames);
void histAppendSilence(tyChan* c, int64_t frames);
// A channel with histFromImage: its next frames came from the image at pos.
void histNoteRun(tyChan* c, int64_t pos, int64_t frames);
// The frames frames that end `back` frames before the newest, oldest first.
void histRead(const tyChan* c, float* out, int64_t frames, int64_t back = 0);
