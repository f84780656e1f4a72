#pragma once
// Decoding ahead of the render. A file channel whose frames are not plainly
// in memory (a compressed file, a PCM file too long to hold) gets a ring of
// its own that a worker thread ("audio decoder") keeps filled ahead of the
// frame the render reads next, and keeps the last frames read behind it, so
// that the render reads decoded frames and never waits for the disk or the
// decoder. A move within the ring (a loop that jumps back by less than the
// frames kept, a move ahead into what is decoded) is only a new read point.
// A move elsewhere starts the ring again there; the worker also keeps a few
// landing blocks decoded at the places moved to before (and at the start),
// so that a loop that jumps to its start again, or a restart, lands in
// decoded frames. Only when the render needs frames the worker has not
// decoded yet (a first jump to a new place, a worker left behind) does the
// render decode them itself, once: the frames are the same either way, so
// sound stays exact to the sample.
#include <atomic>
#include <cstdint>
#include <vector>

struct tyChan;
struct tyAhead;

// A ring for a channel of `chans` channels, made on the calling thread (a
// render must not allocate); installed on a channel when it joins a mixer
// or is split (under the engine's state: the worker then fills it from the
// channel's position), or thrown away when the channel needs none (its
// frames are in memory already, or it has one).
tyAhead* aheadPrepare(int chans);
bool aheadInstall(tyChan* c, tyAhead* a);
void aheadDiscard(tyAhead* a);
// Takes the ring away once no render reads it any more (the channel is being
// disposed of): waits for the worker to let go of it.
void aheadDetach(tyChan* c);
// The render thread's reads and moves (under the engine's state).
int64_t aheadRead(tyChan* c, float* out, int64_t n);
void aheadSeek(tyChan* c, int64_t frame);
// Frames the render decoded itself so far (the worker had not got there).
uint64_t aheadDecodesInRender();
// BASS_ChannelUpdate's wait: the channel's ring is kept from going while
// another thread waits (pinned under the engine's state) until the worker
// has filled it as far as it goes and decoded the landing blocks wanted
// (ten seconds at most); or, when the caller may not wait, only asked for.
tyAhead* aheadPin(tyChan* c);
void aheadFillAndUnpin(tyAhead* a, bool wait);
