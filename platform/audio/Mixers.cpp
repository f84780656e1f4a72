// Mixers and their sources, and split streams.
#include "DecodeAhead.h"
#include "Engine.h"

#include <algorithm>

// Adds decoding channels to mixers, takes them out again, and makes splits, which read one source
// through a shared ring. Calls that change a mixer source mostly go through makeChange as a
// tyChange, and the matching ...Now function does the work; the others run as a lambda under
// onEngine. Buffers a render will need are allocated before entering the engine, then handed over
// inside it. A channel counts as a source while its mixer pointer is set, so that pointer and the
// mixer's sources list must change together.
int channelBytesPerFrame(const tyChan* c);

namespace {

using Lock = tyEngineLock;

// A mixer source, or an error 5 ("not plugged into a mixer").
tyChan* findSource(DWORD handle) {
  // Sets tlError itself, so callers just return their own failure value when they get null.
  tyChan* c = findChan(handle);
  if (!c || !c->mixer) {
    tlError = BASS_ERROR_HANDLE;
    return nullptr;
  }
  return c;
}

// Masks a source's flags only. Some bits mean something else on a mixer: 0x20000 is PAUSE here but
// NONSTOP there, and 0x10000 is MATRIX here but END there.
constexpr DWORD kSourceFlagMask = BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN | BASS_MIXER_DOWNMIX |
                                  BASS_MIXER_BUFFER | BASS_MIXER_MATRIX | BASS_MIXER_LIMIT;

}  // namespace

DWORD BASS_Mixer_GetVersion() { return 0x02040C00; }

HSTREAM BASS_Mixer_StreamCreate(DWORD freq, DWORD chans, DWORD flags) {
  if (chans < 1 || chans > static_cast<DWORD>(kMaxChans)) return fail(BASS_ERROR_FORMAT);
  if (freq < 1000 || freq > 384000) return fail(BASS_ERROR_FREQ);
  tyChan* c = makeChan(KIND_MIXER, flags, static_cast<int>(freq), static_cast<int>(chans), true);
  return installOnCurrentDevice(c, flags);
}

namespace {

// A ring for a file channel about to be rendered, made here (a render must
// not allocate) when the channel will take one.
tyAhead* ringFor(DWORD channel) {
  // Null when the channel has no snapshot or wants no ring; callers go on without one.
  tySnapshotView v;
  return readSnapshot(channel, &v) && v.aheadWanted ? aheadPrepare(v.chans) : nullptr;
}

}  // namespace

BOOL BASS_Mixer_StreamAddChannel(HSTREAM handle, DWORD channel, DWORD flags) {
  tyAhead* ring = ringFor(channel);
  const BOOL added = onEngine([&]() -> BOOL {
    // A channel being read elsewhere joins once that read is done.
    if (channel == handle) return fail(BASS_ERROR_HANDLE);
    tyChan* s = chanWhenNotRead(channel);
    if (!s) return FALSE;
    tyChan* m = findChan(handle);
    if (!m || m->kind != KIND_MIXER) return fail(BASS_ERROR_HANDLE);
    if (!s->decode) return fail(BASS_ERROR_DECODE);
    if (s->flags & BASS_STREAM_BLOCK) return fail(BASS_ERROR_NOTAVAIL);
    if (s->mixer) return fail(BASS_ERROR_ALREADY);
    // Comes before anything is linked, so a refused rate leaves the channel outside the mixer.
    if (!prepareRate(s, m->rate)) return fail(BASS_ERROR_FORMAT);
    s->mixer = m;
    s->heardFrom = nextFramePos(s);
    s->mixFlags = flags & kSourceFlagMask;
    s->rampLeft = rampInFrames(s);
    // A matrix kept from an earlier mixer stays only if its cell count fits: a stereo source in an
    // 8-channel mixer needs 16 cells, so one of 4 cells left from a stereo mixer is dropped.
    if (s->matrix.size() != static_cast<size_t>(m->chans * s->chans)) s->matrix.clear();
    m->sources.push_back(s);
    m->sourcesQuiet = false;
    // On success the channel owns the ring, and clearing the pointer keeps the discard below from
    // touching it. On an early return or a refusal the ring is still ours to discard.
    if (aheadInstall(s, ring)) ring = nullptr;
    engineNoteWork();
    // A mixer that had ended gets going again with its new source; only a decoding one has its
    // state set to playing here.
    if (m->ended) {
      m->ended = false;
      if (m->decode) m->state = ST_PLAYING;
    }
    return ok();
  });
  if (ring) aheadDiscard(ring);
  return added;
}

BOOL mixerRemoveNow(const tyChange& ch) {
  tyChan* s = findSource(ch.handle);
  if (!s) return FALSE;
  // A halt still pending is carried out now, and the tail handed over, while the source still has
  // its mixer.
  if (s->haltKind != HALT_NONE) haltNow(s);
  handOverTail(s);
  auto& v = s->mixer->sources;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
  s->mixer = nullptr;
  // Out of the mixer, the channel goes back to its own rate: a 44100 source from a 48000 mixer is
  // prepared for 44100 again.
  prepareRate(s, s->rate);
  return ok();
}

BOOL BASS_Mixer_ChannelRemove(DWORD handle) {
  return static_cast<BOOL>(makeChange({CHANGE_MIXER_REMOVE, handle}));
}

DWORD BASS_Mixer_ChannelGetMixer(DWORD handle) {
  return onEngine([&]() -> DWORD {
    tyChan* s = findSource(handle);
    if (!s) return 0;
    ok();
    return s->mixer->handle;
  });
}

// Gives the flags after the change, or -1 for no source. Only masked bits move: with 0x24000 set,
// mask 0x20000 and flags 0 leave 0x4000. A mask of 0 just reads them.
DWORD mixerFlagsNow(const tyChange& ch) {
  tyChan* s = findSource(ch.handle);
  if (!s) return static_cast<DWORD>(-1);
  const DWORD mask = ch.mask & kSourceFlagMask;
  DWORD before = s->mixFlags;
  DWORD flags = ch.flags;
  const bool pausing = (mask & flags & BASS_MIXER_PAUSE) && !(before & BASS_MIXER_PAUSE);
  // A pause put off until it is heard has not set the PAUSE bit, so any new word on that bit must
  // drop the pending halt first. Unpausing then needs no more, as the source never stopped;
  // pausing again asks afresh below.
  if ((mask & BASS_MIXER_PAUSE) && s->haltKind == HALT_MIXER_PAUSE) s->haltKind = HALT_NONE;
  // Paused by a sync of another channel: from where that sync is heard.
  if (pausing && haltWhereHeard(s, HALT_MIXER_PAUSE)) flags &= ~BASS_MIXER_PAUSE;
  else if (pausing) holdTail(s);
  s->mixFlags = (s->mixFlags & ~mask) | (flags & mask);
  bool unpaused = (before & BASS_MIXER_PAUSE) && !(s->mixFlags & BASS_MIXER_PAUSE);
  if (unpaused) s->rampLeft = rampInFrames(s);
  if (unpaused) {
    s->heardFrom = nextFramePos(s);
    startWhereHeard(s);
    engineWake();  // as a play does: rendered at the next boundary, not the next pass
  }
  ok();
  return s->mixFlags;
}

DWORD BASS_Mixer_ChannelFlags(DWORD handle, DWORD flags, DWORD mask) {
  return makeChange({CHANGE_MIXFLAGS, handle, 0, 0, 0, flags, mask & kSourceFlagMask});
}

QWORD BASS_Mixer_ChannelGetPosition(DWORD handle, DWORD mode) {
  // Without live state the snapshot answers and no lock is taken; otherwise the lock is held only
  // for the source check.
  if (!readsLiveState()) {
    tySnapshotView v;
    if (!readSnapshot(handle, &v) || !v.mixerSource) {
      tlError = BASS_ERROR_HANDLE;
      return static_cast<QWORD>(-1);
    }
    return BASS_ChannelGetPosition(handle, mode);
  }
  {
    Lock lk;
    if (!findSource(handle)) return static_cast<QWORD>(-1);
  }
  return BASS_ChannelGetPosition(handle, mode);
}

BOOL mixerPositionNow(const tyChange& ch) {
  // Checked when the change is applied, since the channel may have left its mixer while the change
  // was queued.
  if (!findSource(ch.handle)) return FALSE;
  return positionNow(ch);
}

BOOL BASS_Mixer_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) {
  tyChange ch{CHANGE_MIXER_POSITION, handle};
  ch.pos = pos;
  // The position mode travels in the mask field.
  ch.mask = mode;
  return static_cast<BOOL>(makeChange(ch));
}

BOOL mixerMatrixNow(const tyChange& ch) {
  tyChan* s = findSource(ch.handle);
  if (!s) return FALSE;
  // Queued for a source that has since moved to a mixer of another width.
  if (ch.cells != s->mixer->chans * s->chans) return fail(BASS_ERROR_ILLPARAM);
  s->matrix.assign(ch.matrix, ch.matrix + ch.cells);
  return ok();
}

BOOL BASS_Mixer_ChannelSetMatrix(DWORD handle, const void* matrix) {
  // Pan sliders set it as they move: a matrix small enough to queue goes the
  // way of the other changes that never wait.
  if (matrix && !readsLiveState()) {
    tySnapshotView v;
    if (!readSnapshot(handle, &v) || !v.mixerSource) return fail(BASS_ERROR_HANDLE);
    // With a limit of 32 cells, stereo into 8 outputs (16 cells) is queued, while 8 into 8 (64)
    // falls through to the engine call below.
    if (v.matrixCells > 0 && v.matrixCells <= kQueuedMatrixCells) {
      tyChange ch{CHANGE_MATRIX, handle};
      ch.cells = v.matrixCells;
      // Copied into the change, so the caller may reuse its array at once.
      std::copy_n(static_cast<const float*>(matrix), ch.cells, ch.matrix);
      return static_cast<BOOL>(makeChange(ch));
    }
  }
  return onEngine([&]() -> BOOL {
    tyChan* s = findSource(handle);
    if (!s) return FALSE;
    if (!matrix) return fail(BASS_ERROR_ILLPARAM);
    const auto* m = static_cast<const float*>(matrix);
    // Reads mixer channels times source channels floats, so the caller's array must hold that
    // many.
    s->matrix.assign(m, m + s->mixer->chans * s->chans);
    return ok();
  });
}

// The caller's buffer needs room for the same number of floats; a source with no matrix set gives
// NOTAVAIL.
BOOL BASS_Mixer_ChannelGetMatrix(DWORD handle, void* matrix) {
  return onEngine([&]() -> BOOL {
    tyChan* s = findSource(handle);
    if (!s) return FALSE;
    if (s->matrix.empty()) return fail(BASS_ERROR_NOTAVAIL);
    std::copy(s->matrix.begin(), s->matrix.end(), static_cast<float*>(matrix));
    return ok();
  });
}

HSYNC BASS_Mixer_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user) {
  return onEngine([&]() -> HSYNC {
    if (!findSource(handle)) return 0;
    return BASS_ChannelSetSync(handle, type, param, proc, user);
  });
}

BOOL BASS_Mixer_ChannelRemoveSync(DWORD handle, HSYNC sync) { return BASS_ChannelRemoveSync(handle, sync); }

// ---- splits -------------------------------------------------------------------

HSTREAM BASS_Split_StreamCreate(DWORD channel, DWORD flags, const int* chanmap) {
  // What the split takes is made here: a render must not allocate.
  tyAhead* ring = ringFor(channel);
  tySnapshotView v;
  if (!readFacts(channel, &v)) return fail(BASS_ERROR_HANDLE);
  tyChan* sp = makeChan(KIND_SPLIT, flags, v.rate, std::max(1, v.chans), true);
  // One sample per channel for each of kSplitRing frames, with one source position per frame in
  // places.
  std::vector<float> frames(static_cast<size_t>(kSplitRing) * std::max(1, v.chans), 0.0f);
  std::vector<int64_t> places(kSplitRing, 0);
  const HSTREAM split = onEngine([&]() -> HSTREAM {
    tyChan* src = chanWhenNotRead(channel);  // a split reads its source on the engine
    if (!src) return 0;
    if (!src->decode) return fail(BASS_ERROR_DECODE);
    if (src->flags & BASS_STREAM_BLOCK) return fail(BASS_ERROR_NOTAVAIL);
    if (chanmap) return fail(BASS_ERROR_ILLPARAM);  // channel maps are not offered
    int dev = engineCurrentDevice();
    if (dev < 0) return fail(BASS_ERROR_INIT);
    if (!(flags & BASS_STREAM_DECODE) && !speakersFit(dev, flags, src->chans)) return fail(BASS_ERROR_SPEAKER);
    if (src->chans != sp->chans || src->rate != sp->rate) return fail(BASS_ERROR_HANDLE);  // changed meanwhile
    sp->floatOut = src->floatOut;
    sp->splitSource = src;
    // The first split gives the source its ring and later ones share it. Swapping allocates
    // nothing on the engine, and unused vectors are freed after it.
    if (src->ring.empty()) {
      src->ring.swap(frames);
      src->ringPos.swap(places);
    }
    // A new split starts at the source's next frame and does not get what was produced before it.
    sp->readIdx = src->produced;
    sp->pos = src->pos;
    if (!installChan(sp, dev)) return fail(BASS_ERROR_MEM);
    // Linked only once installed, so a failed split, deleted below, is never left in the source's
    // list.
    src->splits.push_back(sp);
    if (aheadInstall(src, ring)) ring = nullptr;
    ok();
    return sp->handle;
  });
  if (ring) aheadDiscard(ring);
  if (!split) delete sp;
  return split;
}

BOOL BASS_Split_StreamReset(DWORD handle) {
  return onEngine([&]() -> BOOL {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    // Takes a split or its source; either way the source is what gets reset, not one split alone.
    tyChan* src = c->kind == KIND_SPLIT ? c->splitSource : c;
    if (!src || src->splits.empty()) return fail(BASS_ERROR_HANDLE);
    resetSplits(src);
    return ok();
  });
}

DWORD BASS_Split_StreamGetSource(HSTREAM handle) {
  return onEngine([&]() -> DWORD {
    tyChan* c = findChan(handle);
    if (!c || c->kind != KIND_SPLIT || !c->splitSource) return fail(BASS_ERROR_HANDLE);
    ok();
    return c->splitSource->handle;
  });
}
