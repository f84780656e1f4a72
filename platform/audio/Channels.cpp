// Streams, channel control, attributes, positions, syncs, DSPs and links.
#include "DecodeAhead.h"
#include "Engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <thread>

namespace {

using Lock = tyEngineLock;

int bytesPerFrame(const tyChan* c) { return c->chans * (c->floatOut ? 4 : 2); }

QWORD failQ(int code) {
  tlError = code;
  return static_cast<QWORD>(-1);
}

}  // namespace

tyChan* makeChan(tyKind kind, DWORD flags, int rate, int chans, bool history) {
  auto* c = new tyChan;
  c->kind = kind;
  c->flags = flags;
  c->rate = rate;
  c->chans = chans;
  c->decode = (flags & BASS_STREAM_DECODE) != 0;
  c->floatOut = (flags & BASS_SAMPLE_FLOAT) != 0;
  c->vol.value = 1.0f;
  c->pan.value = 0.0f;
  if (history) c->hist.assign(static_cast<size_t>(kHistFrames) * chans, 0.0f);
  // Decoding channels are active from the start: a mixer or a reader pulls them.
  c->state = c->decode ? ST_PLAYING : ST_STOPPED;
  // Room for what calls add later, so that adding never allocates.
  c->syncs.reserve(16);
  c->dsps.reserve(4);
  c->links.reserve(4);
  c->splits.reserve(4);
  if (kind == KIND_MIXER) {
    c->sources.reserve(64);
    c->runOut.make(chans);
  }
  return c;
}

bool installChan(tyChan* c, int device) {
  c->device = device;
  return newChanHandle(c) != 0;
}

HSTREAM installOnCurrentDevice(tyChan* c, DWORD flags) {
  const HSTREAM h = onEngine([&]() -> HSTREAM {
    int dev = engineCurrentDevice();
    if (dev < 0) return fail(BASS_ERROR_INIT);
    if (!(flags & BASS_STREAM_DECODE) && !speakersFit(dev, flags, c->chans)) return fail(BASS_ERROR_SPEAKER);
    if (!installChan(c, dev)) return fail(BASS_ERROR_MEM);
    ok();
    return c->handle;
  });
  if (!h) delete c;
  return h;
}

namespace {

// Starts, pauses or stops a channel and the channels linked to it, in one step.
template <class F>
void withLinks(tyChan* c, F f) {
  f(c);
  for (tyChan* l : c->links)
    if (!l->dead) {
      markDirty(l);
      f(l);
    }
}

// A played channel, or a BUFFER source of a played mixer, reports the frame
// being heard: its decode position less what waits in the device's queue.
// Decoding channels report where they will decode next.
int64_t heardPosition(const tyChan* c) {
  int64_t pos = nextFramePos(c);
  const tyChan* out = c;
  if (c->mixer && (c->mixFlags & BASS_MIXER_BUFFER)) out = c->mixer;
  if (out->decode) return std::max<int64_t>(0, pos);
  int64_t queued = gPublishDrained ? 0 : deviceQueuedFrames(out->device);
  int devRate = deviceRate(out->device);
  if (devRate > 0 && devRate != c->rate) queued = queued * c->rate / devRate;
  return std::max<int64_t>({int64_t{0}, c->heardFrom, pos - queued});
}

DWORD activityOf(const tyChan* c) {
  if (!c->decode && !deviceUsable(c->device)) return BASS_ACTIVE_STOPPED;
  switch (c->state.load()) {
    case ST_PLAYING: return BASS_ACTIVE_PLAYING;
    case ST_PAUSED: return BASS_ACTIVE_PAUSED;
    default: return BASS_ACTIVE_STOPPED;
  }
}

float reportedFreq(const tyChan* c) { return c->freqAttr > 0 ? c->freqAttr : static_cast<float>(c->rate); }

// ---- snapshots for the lock-free reads --------------------------------------

constexpr size_t kSnapshotSlots = 0x10000;   // every slot a handle can name

// Never freed: a reader may still look at it while the process ends.
tyChanSnapshot* snapshots() {
  static tyChanSnapshot* table = new tyChanSnapshot[kSnapshotSlots];
  return table;
}
// The channels whose snapshots are out of date, by handle (under the
// mutex); room for every handle is set aside, so marking never allocates.
std::vector<DWORD>& dirtyList() {
  static std::vector<DWORD>* v = [] {
    auto* d = new std::vector<DWORD>;
    d->reserve(kSnapshotSlots);
    return d;
  }();
  return *v;
}

// The stream's length, or -1 when it has none to give (error 37).
int64_t lengthBytes(const tyChan* c) {
  const tyChan* f = c->kind == KIND_SPLIT ? c->splitSource : c;
  if (!f || f->kind != KIND_FILE || f->facts.lengthFrames < 0) return -1;
  return f->facts.lengthFrames * bytesPerFrame(c);
}

// What the reading calls report of a channel, as its snapshot holds it.
void liveFacts(const tyChan* c, tySnapshotView* v) {
  v->active = activityOf(c);
  v->heardBytes = heardPosition(c) * bytesPerFrame(c);
  v->vol = c->vol.value;
  v->pan = c->pan.value;
  v->freq = reportedFreq(c);
  v->volSliding = c->vol.moving();
  v->panSliding = c->pan.moving();
  v->mixerSource = c->mixer != nullptr;
  v->mixFlags = c->mixFlags;
  v->readsConsume = c->decode && !c->mixer;
  v->decode = c->decode;
  v->playable = deviceUsable(c->device);
  v->userStream = c->kind == KIND_USER;
  v->aheadWanted = c->kind == KIND_FILE && c->dec && !c->ahead && !decReadsMemory(c->dec);
  v->matrixCells = c->mixer ? c->mixer->chans * c->chans : 0;
  v->rate = c->rate;
  v->bytesPerFrame = bytesPerFrame(c);
  v->chans = c->chans;
  v->lengthBytes = lengthBytes(c);
  v->mixer = c->mixer ? c->mixer->handle : 0;
  // Going to sleep idle, a played mixer goes on in time all the same.
  v->idleSinceNs = gPublishDrained && c->kind == KIND_MIXER && !c->decode && v->active == BASS_ACTIVE_PLAYING
                       ? monotonicNs()
                       : 0;
}

void writeSnapshot(tyChanSnapshot& s, const tyChan* c) {
  constexpr auto rel = std::memory_order_relaxed;
  const uint32_t seq = s.seq.load(rel);
  s.seq.store(seq + 1, rel);
  std::atomic_thread_fence(std::memory_order_release);
  if (!c) {
    s.handle.store(0, rel);
  } else {
    tySnapshotView f;
    liveFacts(c, &f);
    s.handle.store(c->handle, rel);
    s.active.store(f.active, rel);
    s.heardBytes.store(f.heardBytes, rel);
    s.vol.store(f.vol, rel);
    s.pan.store(f.pan, rel);
    s.freq.store(f.freq, rel);
    s.volSliding.store(f.volSliding, rel);
    s.panSliding.store(f.panSliding, rel);
    s.mixerSource.store(f.mixerSource, rel);
    s.mixFlags.store(f.mixFlags, rel);
    s.readsConsume.store(f.readsConsume, rel);
    s.decode.store(f.decode, rel);
    s.playable.store(f.playable, rel);
    s.userStream.store(f.userStream, rel);
    s.aheadWanted.store(f.aheadWanted, rel);
    s.matrixCells.store(f.matrixCells, rel);
    s.rate.store(f.rate, rel);
    s.bytesPerFrame.store(f.bytesPerFrame, rel);
    s.chans.store(f.chans, rel);
    s.lengthBytes.store(f.lengthBytes, rel);
    s.mixer.store(f.mixer, rel);
    s.idleSinceNs.store(f.idleSinceNs, rel);
  }
  s.seq.store(seq + 2, std::memory_order_release);
}

void playOne(tyChan* c, bool restart) {
  if (c->decode) return;
  prepareRate(c, deviceRate(c->device));
  if (restart || c->ended) setChanPosition(c, 0);
  if (c->state.load() == ST_STOPPED) c->heardFrom = c->pos;
  if (c->state.load() != ST_PLAYING) startWhereHeard(c);
  if (c->haltKind == HALT_PAUSE || c->haltKind == HALT_STOP) c->haltKind = HALT_NONE;  // played on: no halt waits
  c->state = ST_PLAYING;
  attachPlayed(c);
}

// PCM WAV files up to this size are read into memory whole as they open
// (a few seconds of reading beside nothing to decode); longer ones and every
// compressed file are read ahead in blocks as they play.
constexpr int64_t kWholeFileBytes = 16ll << 20;

int64_t fileBytes(const std::string& path) {
  const int fd = decOpenRegularFile(path);
  if (fd < 0) return -1;
  struct stat st {};
  const int64_t size = fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  ::close(fd);
  return size;
}

// The read-ahead window: the file data option (bytes), at least 8 MB.
size_t aheadBytes() {
  return std::max<size_t>(gConfig[BASS_CONFIG_ASYNCFILE_BUFFER], size_t{8} << 20);
}

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// Whether a file is a RIFF WAV of plain PCM or float samples, by its format
// chunk (which may follow others, as a broadcast WAV's does).
bool isPlainWav(std::FILE* f) {
  uint8_t head[12];
  if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return false;
  for (int chunks = 0; chunks < 64; ++chunks) {
    uint8_t ck[8];
    if (std::fread(ck, 1, 8, f) != 8) return false;
    const uint32_t len = le32(ck + 4);
    if (std::memcmp(ck, "fmt ", 4) == 0) {
      uint8_t fmt[40] = {};
      if (len < 16 || std::fread(fmt, 1, std::min<uint32_t>(len, 40), f) < 16) return false;
      uint32_t tag = fmt[0] | (fmt[1] << 8);
      if (tag == 0xFFFE && len >= 26) tag = fmt[24] | (fmt[25] << 8);  // the extensible format's sub-format
      return tag == 1 || tag == 3;
    }
    if (std::fseek(f, static_cast<long>(len + (len & 1)), SEEK_CUR) != 0) return false;
  }
  return false;
}

// The memory images of the files held whole, by the file's identity
// (device, inode, size and time of change): a file opened again while an
// image of it is held (the same sound in several cues, a loop's alternate,
// a file on several outputs) shares that image instead of reading it again.
struct tyImageKey {
  dev_t dev;
  ino_t ino;
  off_t size;
  int64_t mtimeNs;
  bool operator<(const tyImageKey& o) const {
    return std::tie(dev, ino, size, mtimeNs) < std::tie(o.dev, o.ino, o.size, o.mtimeNs);
  }
};
std::mutex gImagesMutex;  // API threads only
using tyImage = std::shared_ptr<const std::vector<uint8_t>>;
std::map<tyImageKey, std::weak_ptr<const std::vector<uint8_t>>> gImages;

// The images opened last are kept after their last stream goes, up to
// kKeptBytes: a cue started again (by name after its stop, or a rehearsal's
// repeats) finds its files in memory at its Go instead of reading them
// again. The least recently opened go first. Under gImagesMutex.
constexpr size_t kKeptBytes = size_t{256} << 20;
std::deque<tyImage> gKept;  // the oldest first
size_t gKeptBytes = 0;

// Notes image as opened now; gives the images no longer kept, for the
// caller to let go of outside the mutex.
std::vector<tyImage> keepImage(const tyImage& image) {
  std::vector<tyImage> gone;
  if (auto it = std::find(gKept.begin(), gKept.end(), image); it != gKept.end()) {
    gKept.erase(it);
  } else {
    gKeptBytes += image->size();
  }
  gKept.push_back(image);
  while (gKeptBytes > kKeptBytes && gKept.size() > 1) {
    gKeptBytes -= gKept.front()->size();
    gone.push_back(std::move(gKept.front()));
    gKept.pop_front();
  }
  return gone;
}

// The file's bytes when it is a plain PCM WAV, not empty and small enough to
// hold; null else.
std::shared_ptr<const std::vector<uint8_t>> wholeFile(const std::string& path) {
  const int fd = decOpenRegularFile(path);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (!f) {
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  struct stat st {};
  tyImage image;
  std::vector<tyImage> letGo;
  if (fstat(fileno(f), &st) == 0 && st.st_size > 0 && st.st_size <= kWholeFileBytes && isPlainWav(f)) {
    const tyImageKey key{st.st_dev, st.st_ino, st.st_size,
                         static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    {
      std::lock_guard<std::mutex> lk(gImagesMutex);
      auto it = gImages.find(key);
      if (it != gImages.end()) image = it->second.lock();
    }
    if (!image && std::fseek(f, 0, SEEK_SET) == 0) {
      auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(st.st_size));
      if (std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size()) {
        image = bytes;
        std::lock_guard<std::mutex> lk(gImagesMutex);
        for (auto it = gImages.begin(); it != gImages.end();) it = it->second.expired() ? gImages.erase(it) : std::next(it);
        gImages[key] = image;
      }
    }
    if (image) {
      std::lock_guard<std::mutex> lk(gImagesMutex);
      letGo = keepImage(image);
    }
  }
  std::fclose(f);
  return image;
}

}  // namespace

void markDirty(tyChan* c) {
  if (c->mixer) c->mixer->sourcesQuiet = false;
  if (c->dirty) return;
  c->dirty = true;
  dirtyList().push_back(c->handle);
}

// Writes the snapshot of every channel touched since the last publish, in
// the order they were touched: a freed channel's slot is cleared before a
// channel made since in the same slot is written.
void publishSnapshots() {
  tyChanSnapshot* table = snapshots();
  for (DWORD h : dirtyList()) {
    const size_t slot = h & 0xFFFF;
    tyChan* c = slot < gChans.size() ? gChans[slot] : nullptr;
    const bool live = c && c->handle == h && !c->dead;
    if (c && c->handle == h) c->dirty = false;
    if (live) {
      writeSnapshot(table[slot], c);
    } else if (table[slot].handle.load(std::memory_order_relaxed) == h) {
      writeSnapshot(table[slot], nullptr);
    }
  }
  dirtyList().clear();
  notePublished();
}

bool readSnapshot(DWORD handle, tySnapshotView* out) {
  const size_t slot = handle & 0xFFFF;
  if (handle == 0 || slot >= kSnapshotSlots) return false;
  const tyChanSnapshot& s = snapshots()[slot];
  constexpr auto rel = std::memory_order_relaxed;
  for (int tries = 0;; ++tries) {
    const uint32_t before = s.seq.load(std::memory_order_acquire);
    if (before & 1) {
      // The mutex holder is writing this slot: a few stores, unless it was
      // preempted in the middle of them.
      if (tries > 64) std::this_thread::yield();
      continue;
    }
    const DWORD h = s.handle.load(rel);
    tySnapshotView v{s.active.load(rel),       s.heardBytes.load(rel),    s.vol.load(rel),
                     s.pan.load(rel),          s.freq.load(rel),          s.volSliding.load(rel),
                     s.panSliding.load(rel),   s.mixerSource.load(rel),   s.mixFlags.load(rel),
                     s.readsConsume.load(rel), s.decode.load(rel),        s.playable.load(rel),
                     s.userStream.load(rel),   s.aheadWanted.load(rel),   s.matrixCells.load(rel),
                     s.rate.load(rel),
                     s.bytesPerFrame.load(rel), s.chans.load(rel),      s.lengthBytes.load(rel),
                     s.mixer.load(rel),        s.idleSinceNs.load(rel)};
    std::atomic_thread_fence(std::memory_order_acquire);
    if (s.seq.load(rel) != before) continue;
    if (h != handle) return false;
    if (v.idleSinceNs > 0) {
      const int64_t frames = (monotonicNs() - v.idleSinceNs) * v.rate / 1000000000;
      v.heardBytes += std::max<int64_t>(0, frames) * v.bytesPerFrame;
    }
    *out = v;
    return overlayPendingChanges(handle, out);
  }
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
  // The length argument is not used to cut the stream short: the stream ends
  // where the decoded file does.
  (void)length;
  const int dev = onEngine([] { return engineCurrentDevice(); });
  if (dev < 0) return fail(BASS_ERROR_INIT);
  if (!file) return fail(BASS_ERROR_FILEOPEN);
  // Open and prescan outside the engine lock: this reads the disk.
  tyDecoder* dec = nullptr;
  std::shared_ptr<const std::vector<uint8_t>> copy;
  int err;
  std::string name;
  if (mem) {
    if (length == 0) return fail(BASS_ERROR_FILEFORM);
    const auto* p = static_cast<const uint8_t*>(file) + offset;
    copy = std::make_shared<const std::vector<uint8_t>>(p, p + length);
    err = decOpenMemory(copy->data(), static_cast<int64_t>(copy->size()), (flags & BASS_STREAM_PRESCAN) != 0, &dec);
  } else {
    name = static_cast<const char*>(file);
    // PCM WAV files up to kWholeFileBytes are read into memory here: the
    // render copies their samples straight from there. Every other file is
    // read ahead of its decoder in blocks by a thread of its own, from the
    // moment it opens (the open reads only what it must), and decoded ahead
    // of the render while it plays (DecodeAhead.h). A file asked for in
    // blocks is read by its decoder as it goes, on the thread that reads the
    // stream, which is never the engine's.
    const bool prescan = (flags & BASS_STREAM_PRESCAN) != 0;
    if ((flags & BASS_STREAM_BLOCK) && !(flags & BASS_STREAM_DECODE)) return fail(BASS_ERROR_ILLPARAM);
    if (flags & BASS_STREAM_BLOCK)
      err = decOpenFile(name, prescan, &dec);
    else if ((copy = wholeFile(name)))
      err = decOpenMemory(copy->data(), static_cast<int64_t>(copy->size()), prescan, &dec);
    else if (fileBytes(name) > 0)
      err = decOpenFileReadAhead(name, prescan, aheadBytes(), &dec);
    else
      err = decOpenFile(name, prescan, &dec);
  }
  if (err != BASS_OK) return fail(err);
  const tyDecodedFacts& f = decFacts(dec);
  int chans = (flags & BASS_SAMPLE_MONO) ? 1 : f.chans;
  if (f.chans > kMaxChans) {
    decClose(dec);
    return fail(BASS_ERROR_FORMAT);
  }
  // Made here, installed under the engine's state: a render must not
  // allocate. A file read straight from its memory image keeps its history
  // as places in it.
  const bool fromImage = decReadsMemory(dec) && chans == f.chans;
  tyChan* c = makeChan(KIND_FILE, flags, f.rate, chans, !fromImage);
  c->histFromImage = fromImage;
  c->dec = dec;
  c->facts = f;
  c->filename = name;
  c->memCopy = std::move(copy);
  const HSTREAM h = onEngine([&]() -> HSTREAM {
    if (!deviceUsable(dev)) return fail(BASS_ERROR_INIT);
    if (!(flags & BASS_STREAM_DECODE) && !speakersFit(dev, flags, chans)) return fail(BASS_ERROR_SPEAKER);
    if (!installChan(c, dev)) return fail(BASS_ERROR_MEM);
    ok();
    return c->handle;
  });
  if (!h) {
    decClose(dec);  // here, not on the render thread
    delete c;
  }
  return h;
}

HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user) {
  if (!proc) return fail(BASS_ERROR_ILLPARAM);
  if (chans < 1 || chans > kMaxChans) return fail(BASS_ERROR_FORMAT);
  if (freq < 1000 || freq > 384000) return fail(BASS_ERROR_FREQ);
  tyChan* c = makeChan(KIND_USER, flags, static_cast<int>(freq), static_cast<int>(chans), true);
  c->proc = proc;
  c->user = user;
  c->userBuf.assign(static_cast<size_t>(kBlock) * chans * 4, 0);
  return installOnCurrentDevice(c, flags);
}

// Takes the channel out of the live table (unless the caller already did,
// as it queued the free), then frees it.
BOOL freeNow(const tyChange& ch) {
  tyChan* c = findChan(ch.handle);
  if (!c) return fail(BASS_ERROR_HANDLE);
  if (!ch.retired && !retireChan(ch.handle)) return fail(BASS_ERROR_HANDLE);
  destroyChan(c);
  reapDead();
  return ok();
}

// Once it returns, the channel's procedures are not called again: only one
// that the engine had already begun may still be running.
BOOL BASS_StreamFree(HSTREAM handle) { return static_cast<BOOL>(makeChange({CHANGE_FREE, handle})); }

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info) {
  return onEngine([&]() -> BOOL {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    if (!info) return fail(BASS_ERROR_ILLPARAM);
    info->freq = static_cast<DWORD>(c->rate);
    info->chans = static_cast<DWORD>(c->chans);
    info->flags = c->flags;
    info->origres = 0;
    info->plugin = 0;
    info->filename = c->filename.empty() ? nullptr : c->filename.c_str();
    switch (c->kind) {
      case KIND_FILE:
        info->ctype = c->facts.ctype;
        info->plugin = JIX_Audio_PluginOfType(c->facts.ctype);
        info->origres = static_cast<DWORD>(std::max(0, c->facts.origres));
        break;
      case KIND_USER: info->ctype = BASS_CTYPE_STREAM; break;
      case KIND_MIXER: info->ctype = BASS_CTYPE_STREAM_MIXER; break;
      case KIND_SPLIT: info->ctype = BASS_CTYPE_STREAM_SPLIT; break;
    }
    return ok();
  });
}

bool readFacts(DWORD handle, tySnapshotView* v) {
  if (!readsLiveState()) return readSnapshot(handle, v);
  Lock lk;
  tyChan* c = findChan(handle);
  if (!c) return false;
  liveFacts(c, v);
  return true;
}

QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode) {
  tySnapshotView v;
  if (!readFacts(handle, &v)) return failQ(BASS_ERROR_HANDLE);
  if (mode != BASS_POS_BYTE || v.lengthBytes < 0) return failQ(BASS_ERROR_NOTAVAIL);
  ok();
  return static_cast<QWORD>(v.lengthBytes);
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode) {
  tySnapshotView v;
  if (!readFacts(handle, &v)) return failQ(BASS_ERROR_HANDLE);
  if (mode != BASS_POS_BYTE) return failQ(BASS_ERROR_NOTAVAIL);
  ok();
  return static_cast<QWORD>(v.heardBytes);
}

BOOL positionNow(const tyChange& ch) {
  tyChan* c = findChan(ch.handle);
  if (!c) return fail(BASS_ERROR_HANDLE);
  if (ch.mask != BASS_POS_BYTE) return fail(BASS_ERROR_NOTAVAIL);
  if (c->kind == KIND_USER) return fail(BASS_ERROR_NOTFILE);
  int64_t frame = static_cast<int64_t>(ch.pos / bytesPerFrame(c));
  const tyChan* f = c->kind == KIND_SPLIT ? c->splitSource : c;
  if (f && f->kind == KIND_FILE && f->facts.lengthFrames >= 0 && frame > f->facts.lengthFrames)
    return fail(BASS_ERROR_POSITION);
  setChanPosition(c, frame);
  return ok();
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) {
  tyChange ch{CHANGE_POSITION, handle};
  ch.pos = pos;
  ch.mask = mode;
  return static_cast<BOOL>(makeChange(ch));
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos) {
  tySnapshotView v;
  if (!readFacts(handle, &v)) return failQ(BASS_ERROR_HANDLE);
  if (pos < 0) return failQ(BASS_ERROR_ILLPARAM);
  ok();
  auto frames = static_cast<QWORD>(std::floor(pos * v.rate + 1e-6));
  return frames * static_cast<QWORD>(v.bytesPerFrame);
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
  tySnapshotView v;
  if (!readFacts(handle, &v)) {
    tlError = BASS_ERROR_HANDLE;
    return -1.0;
  }
  ok();
  return static_cast<double>(pos / static_cast<QWORD>(v.bytesPerFrame)) / v.rate;
}

namespace {

BOOL playNow(const tyChange& ch) {
  tyChan* c = findChan(ch.handle);
  if (!c) return fail(BASS_ERROR_HANDLE);
  if (c->decode) return fail(BASS_ERROR_DECODE);
  if (!deviceUsable(c->device)) return fail(BASS_ERROR_START);
  withLinks(c, [&](tyChan* x) { playOne(x, ch.flags != 0); });
  engineWake();  // render the start now rather than at the next pass
  return ok();
}

BOOL pauseNow(const tyChange& ch) {
  tyChan* c = findChan(ch.handle);
  if (!c) return fail(BASS_ERROR_HANDLE);
  if (c->decode) return fail(BASS_ERROR_DECODE);
  if (c->state.load() == ST_PAUSED) return fail(BASS_ERROR_ALREADY);
  if (c->state.load() != ST_PLAYING) return fail(BASS_ERROR_NOPLAY);
  withLinks(c, [](tyChan* x) {
    if (x->decode || x->state.load() != ST_PLAYING) return;
    if (haltWhereHeard(x, HALT_PAUSE)) return;
    x->haltKind = HALT_NONE;
    holdTail(x);
    x->state = ST_PAUSED;
  });
  return ok();
}

BOOL stopNow(const tyChange& ch) {
  tyChan* c = findChan(ch.handle);
  if (!c) return fail(BASS_ERROR_HANDLE);
  withLinks(c, [](tyChan* x) {
    if (!haltWhereHeard(x, HALT_STOP)) stopChannel(x);
  });
  return ok();
}

}  // namespace

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  tyChange ch{CHANGE_PLAY, handle};
  ch.flags = restart ? 1 : 0;
  return static_cast<BOOL>(makeChange(ch));
}

BOOL BASS_ChannelPause(DWORD handle) { return static_cast<BOOL>(makeChange({CHANGE_PAUSE, handle})); }

BOOL BASS_ChannelStop(DWORD handle) { return static_cast<BOOL>(makeChange({CHANGE_STOP, handle})); }

DWORD BASS_ChannelIsActive(DWORD handle) {
  tySnapshotView v;
  if (!readFacts(handle, &v)) {
    tlError = BASS_ERROR_HANDLE;
    return BASS_ACTIVE_STOPPED;
  }
  ok();
  return v.active;
}

BOOL BASS_ChannelUpdate(DWORD handle, DWORD) {
  // A channel with frames in memory has no buffer to fill: the engine reads
  // it from the exact position it was left at. One decoded ahead is filled
  // now (this thread waits for the worker): its ring as far as it goes and
  // the landing blocks it will want, so that a start or a jump prepared this
  // way is not decoded by the render.
  // A thread that holds the engine's state (a render's callback, a thread
  // inside BASS_ChannelLock) only asks for it: the render must not wait.
  tyAhead* ahead = nullptr;
  const bool mayWait = !readsLiveState();
  const BOOL found = onEngine([&]() -> BOOL {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    ahead = aheadPin(c);
    return ok();
  });
  if (ahead) aheadFillAndUnpin(ahead, mayWait);
  return found;
}

BOOL BASS_ChannelLock(DWORD handle, BOOL lock) {
  // Holding the engine lock keeps every mixer at one block boundary, so all
  // changes made meanwhile take effect in the same mixing block. The device
  // callbacks go on playing from their rings meanwhile. While another thread
  // holds it, the lock is not waited for: the changes made inside wait in the
  // queue as one batch instead, and go in together once it is let go.
  if (inBatch()) return batchLock(handle, lock);
  if (lock) {
    if (readsLiveState()) {
      lockEngineMutex();
    } else if (jackRenders() || !tryLockEngineMutex()) {
      // While JACK renders, the lock is never held for a whole batch (its
      // callback would wait for it): the changes go in together as it is
      // let go, and the next cycle renders them all.
      return batchLock(handle, TRUE);
    }
    if (!findChan(handle)) {
      gEngineMutex.unlock();
      return fail(BASS_ERROR_HANDLE);
    }
    ++tlChannelLockDepth;
    ++tlEngineDepth;
    return ok();
  }
  if (tlChannelLockDepth == 0) return fail(BASS_ERROR_NOTAVAIL);
  --tlChannelLockDepth;
  releaseEngineMutex();
  return ok();
}

DWORD BASS_ChannelFlags(DWORD handle, DWORD flags, DWORD mask) {
  return onEngine([&]() -> DWORD {
    tyChan* c = findChan(handle);
    if (!c) {
      tlError = BASS_ERROR_HANDLE;
      return static_cast<DWORD>(-1);
    }
    // Only the loop flag can change after creation.
    mask &= BASS_SAMPLE_LOOP;
    c->flags = (c->flags & ~mask) | (flags & mask);
    ok();
    return c->flags;
  });
}

namespace {

// Sets a volume or pan now; set by a sync's procedure as its channel's
// frames are mixed, from the frame where that sync is heard (the frames of
// the block before it keep the value they had).
void setAttrWhereHeard(tyChan* c, tyAttr& a, float to) {
  const int64_t wait = heardDelayFor(c);
  if (wait == 0) {
    a.slide.active = false;
    a.nextIn = -1;
    a.value = to;
    return;
  }
  a.next = tySlide{};
  a.next.from = a.next.to = to;
  a.nextIn = wait;
}

BOOL setAttributeNow(const tyChange& ch) {
  tyChan* c = findChan(ch.handle);
  if (!c) return fail(BASS_ERROR_HANDLE);
  switch (ch.attrib) {
    case BASS_ATTRIB_VOL:
      setAttrWhereHeard(c, c->vol, std::max(0.0f, ch.value));
      return ok();
    case BASS_ATTRIB_PAN:
      setAttrWhereHeard(c, c->pan, std::clamp(ch.value, -1.0f, 1.0f));
      return ok();
    case BASS_ATTRIB_FREQ:
      // Kept and reported; playback stays at the channel's own rate.
      c->freqAttr = ch.value;
      return ok();
  }
  return fail(BASS_ERROR_ILLTYPE);
}

BOOL slideAttributeNow(const tyChange& ch) {
  tyChan* c = findChan(ch.handle);
  if (!c) return fail(BASS_ERROR_HANDLE);
  tyAttr* a = ch.attrib == BASS_ATTRIB_VOL ? &c->vol : ch.attrib == BASS_ATTRIB_PAN ? &c->pan : nullptr;
  if (!a) return fail(BASS_ERROR_ILLTYPE);
  bool stop = ch.attrib == BASS_ATTRIB_VOL && ch.value < 0;
  float to = ch.attrib == BASS_ATTRIB_VOL ? std::max(0.0f, ch.value) : std::clamp(ch.value, -1.0f, 1.0f);
  if (ch.time == 0) {
    if (stop && haltWhereHeard(c, HALT_STOP)) {
      setAttrWhereHeard(c, *a, to);
    } else if (stop) {
      a->slide.active = false;
      a->nextIn = -1;
      a->value = to;
      stopChannel(c);
    } else {
      setAttrWhereHeard(c, *a, to);
    }
    return ok();
  }
  // A new slide carries on from where the old one was; set by a sync's
  // procedure, it moves from where the sync is heard, from the value the
  // channel has there.
  const int64_t wait = heardDelayFor(c);
  tySlide& s = wait > 0 ? a->next : a->slide;
  s.from = wait > 0 ? slideValueAt(*a, wait) : a->value;
  s.to = to;
  s.rate = slideClockRate(c);
  s.total = std::max<int64_t>(1, static_cast<int64_t>(ch.time) * s.rate / 1000);
  s.done = 0;
  a->nextIn = wait > 0 ? wait : -1;
  s.stopAtEnd = stop;
  s.active = true;
  return ok();
}

}  // namespace

DWORD applyChange(const tyChange& ch) {
  engineNoteWork();
  switch (ch.kind) {
    case CHANGE_ATTRIB: return static_cast<DWORD>(setAttributeNow(ch));
    case CHANGE_SLIDE: return static_cast<DWORD>(slideAttributeNow(ch));
    case CHANGE_MIXFLAGS: return mixerFlagsNow(ch);
    case CHANGE_PLAY: return static_cast<DWORD>(playNow(ch));
    case CHANGE_PAUSE: return static_cast<DWORD>(pauseNow(ch));
    case CHANGE_STOP: return static_cast<DWORD>(stopNow(ch));
    case CHANGE_POSITION: return static_cast<DWORD>(positionNow(ch));
    case CHANGE_MIXER_POSITION: return static_cast<DWORD>(mixerPositionNow(ch));
    case CHANGE_MATRIX: return static_cast<DWORD>(mixerMatrixNow(ch));
    case CHANGE_FREE: return static_cast<DWORD>(freeNow(ch));
    case CHANGE_MIXER_REMOVE: return static_cast<DWORD>(mixerRemoveNow(ch));
    case CHANGE_REMOVE_SYNC: return static_cast<DWORD>(removeSyncNow(ch));
  }
  return 0;
}

BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value) {
  return static_cast<BOOL>(makeChange({CHANGE_ATTRIB, handle, attrib, value}));
}

BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value) {
  tySnapshotView v;
  if (!readFacts(handle, &v)) return fail(BASS_ERROR_HANDLE);
  if (!value) return fail(BASS_ERROR_ILLPARAM);
  switch (attrib) {
    case BASS_ATTRIB_VOL: *value = v.vol; return ok();
    case BASS_ATTRIB_PAN: *value = v.pan; return ok();
    case BASS_ATTRIB_FREQ: *value = v.freq; return ok();
  }
  return fail(BASS_ERROR_ILLTYPE);
}

BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD time) {
  return static_cast<BOOL>(makeChange({CHANGE_SLIDE, handle, attrib, value, time}));
}

BOOL BASS_ChannelIsSliding(DWORD handle, DWORD attrib) {
  tySnapshotView v;
  if (!readFacts(handle, &v)) return fail(BASS_ERROR_HANDLE);
  tlError = BASS_OK;
  if (attrib == BASS_ATTRIB_VOL) return v.volSliding;
  if (attrib == BASS_ATTRIB_PAN) return v.panSliding;
  return v.volSliding || v.panSliding;
}

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user) {
  const DWORD base = type & 0x00FFFFFF;
  if (base != BASS_SYNC_POS && base != BASS_SYNC_END) return fail(BASS_ERROR_ILLTYPE);
  auto* s = new tySync;  // here: a render must not allocate
  const HSYNC made = onEngine([&]() -> HSYNC {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    s->chan = handle;
    s->type = base;
    s->frame = base == BASS_SYNC_POS ? static_cast<int64_t>(param / bytesPerFrame(c)) : 0;
    s->proc = proc;
    s->user = user;
    s->mixtime = (type & BASS_SYNC_MIXTIME) != 0;
    s->onetime = (type & BASS_SYNC_ONETIME) != 0;
    s->armed = s->frame >= c->pos;
    if (!newSyncHandle(s)) return fail(BASS_ERROR_MEM);
    c->syncs.push_back(s);
    engineNoteWork();
    ok();
    return s->handle;
  });
  if (!made) delete s;
  return made;
}

// Takes the sync out of the live table (unless the caller already did, as it
// queued the removal), then out of its channel.
BOOL removeSyncNow(const tyChange& ch) {
  const HSYNC sync = ch.flags;
  const size_t slot = sync & 0xFFFF;
  tySync* s = slot < gSyncs.size() ? gSyncs[slot] : nullptr;
  if (!s || s->handle != sync) return fail(BASS_ERROR_HANDLE);
  if (!ch.retired && !retireSync(sync)) return fail(BASS_ERROR_HANDLE);
  if (tyChan* c = findChan(s->chan)) {
    auto& v = c->syncs;
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
  }
  gSyncs[slot] = nullptr;
  delete s;
  return ok();
}

// Any channel's call removes any sync, as the callers expect. Once it
// returns, the sync is not fired again, from any thread: only a call of its
// procedure that the engine (mixtime) or the sync thread had already begun
// may still be running then, as neither is waited for.
BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync) {
  tyChange ch{CHANGE_REMOVE_SYNC, handle};
  ch.flags = sync;
  return static_cast<BOOL>(makeChange(ch));
}

HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority) {
  if (!proc) return fail(BASS_ERROR_ILLPARAM);
  // A channel that kept its history as places in its image keeps it as
  // frames from now on (the DSP changes them): the room is made here, also
  // for a channel made while this thread holds the mutex.
  tySnapshotView v;
  std::vector<float> room;
  if (readFacts(handle, &v)) room.assign(static_cast<size_t>(kHistFrames) * std::max(1, v.chans), 0.0f);
  return onEngine([&]() -> HDSP {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    static DWORD nextDsp = 1;
    tyDsp d{nextDsp++, proc, user, priority};
    auto it = std::find_if(c->dsps.begin(), c->dsps.end(), [&](const tyDsp& x) { return x.priority < priority; });
    c->dsps.insert(it, d);
    if (c->histFromImage && room.size() == static_cast<size_t>(kHistFrames) * c->chans) {
      c->hist.swap(room);
      c->histFromImage = false;
    }
    engineNoteWork();
    ok();
    return d.handle;
  });
}

BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp) {
  return onEngine([&]() -> BOOL {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    auto it = std::find_if(c->dsps.begin(), c->dsps.end(), [&](const tyDsp& x) { return x.handle == dsp; });
    if (it == c->dsps.end()) return fail(BASS_ERROR_HANDLE);
    c->dsps.erase(it);
    return ok();
  });
}

BOOL BASS_ChannelSetLink(DWORD handle, DWORD chan) {
  return onEngine([&]() -> BOOL {
    tyChan* a = findChan(handle);
    tyChan* b = findChan(chan);
    if (!a || !b || a == b) return fail(BASS_ERROR_HANDLE);
    if (a->decode || b->decode) return fail(BASS_ERROR_DECODE);
    if (std::find(a->links.begin(), a->links.end(), b) != a->links.end()) return fail(BASS_ERROR_ALREADY);
    a->links.push_back(b);
    return ok();
  });
}

BOOL BASS_ChannelRemoveLink(DWORD handle, DWORD chan) {
  return onEngine([&]() -> BOOL {
    tyChan* a = findChan(handle);
    tyChan* b = findChan(chan);
    if (!a || !b) return fail(BASS_ERROR_HANDLE);
    auto it = std::find(a->links.begin(), a->links.end(), b);
    if (it == a->links.end()) return fail(BASS_ERROR_ALREADY);
    a->links.erase(it);
    return ok();
  });
}

int channelBytesPerFrame(const tyChan* c) { return bytesPerFrame(c); }
