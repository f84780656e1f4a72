// Levels, sample data and FFT for the meters, decoding reads, WAV encoding
// and tags.
#include "Engine.h"
#include "WavWriter.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

int channelBytesPerFrame(const tyChan* c);

struct tyEncoder {
  tyWavWriter wav;
};

namespace {

using Lock = tyEngineLock;
constexpr int kFftSize = 2048;

DWORD failD(int code) {
  tlError = code;
  return static_cast<DWORD>(-1);
}

int16_t toS16(float v) {
  float s = std::round(v * 32768.0f);
  return static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
}

// FFTW plans are made once; executing a plan is safe from any thread.
struct tyFft {
  float* in = nullptr;
  fftwf_complex* out = nullptr;
  fftwf_plan plan = nullptr;
  float window[kFftSize];
  std::mutex mutex;
  tyFft() {
    in = fftwf_alloc_real(kFftSize);
    out = fftwf_alloc_complex(kFftSize / 2 + 1);
    plan = fftwf_plan_dft_r2c_1d(kFftSize, in, out, FFTW_ESTIMATE);
    for (int i = 0; i < kFftSize; ++i)
      window[i] = 0.5f - 0.5f * std::cos(2.0f * static_cast<float>(M_PI) * i / (kFftSize - 1));
  }
};

tyFft& fft() {
  static tyFft f;
  return f;
}

// 1024 magnitudes of 2048 frames (channels averaged, Hann window), scaled
// so that a full-scale sine gives about 1 in its bin. Bin 0 is DC.
void fftOfFrames(const float* frames, int ch, float* out) {
  tyFft& f = fft();
  std::lock_guard<std::mutex> lk(f.mutex);
  for (int i = 0; i < kFftSize; ++i) {
    float acc = 0;
    for (int j = 0; j < ch; ++j) acc += frames[static_cast<size_t>(i) * ch + j];
    f.in[i] = acc / ch * f.window[i];
  }
  fftwf_execute(f.plan);
  const float scale = 4.0f / kFftSize;
  for (int k = 0; k < kFftSize / 2; ++k) out[k] = std::hypot(f.out[k][0], f.out[k][1]) * scale;
}

// The same of a channel's last 2048 frames.
void fftOfRecent(const tyChan* c, float* out) {
  static thread_local std::vector<float> frames(static_cast<size_t>(kFftSize) * kMaxChans);
  histRead(c, frames.data(), kFftSize);
  fftOfFrames(frames.data(), c->chans, out);
}

// Where a consuming read puts its frames: the caller's buffer, as float or
// 16-bit, and the channel's encoder.
struct tyReadOut {
  void* buffer;
  int ch;
  int bps;
  tyEncoder* enc;
  int64_t done = 0;
};

void deliverFrames(void* user, const float* in, int64_t got) {
  auto& o = *static_cast<tyReadOut*>(user);
  static thread_local std::vector<int16_t> s16;
  const int64_t samples = got * o.ch;
  if (o.bps == 4) {
    std::memcpy(static_cast<float*>(o.buffer) + o.done * o.ch, in, sizeof(float) * samples);
  } else {
    int16_t* p = static_cast<int16_t*>(o.buffer) + o.done * o.ch;
    for (int64_t i = 0; i < samples; ++i) p[i] = toS16(in[i]);
  }
  if (o.enc) {
    s16.resize(static_cast<size_t>(samples));
    for (int64_t i = 0; i < samples; ++i) s16[i] = toS16(in[i]);
    encoderWrite(o.enc, s16.data(), static_cast<size_t>(samples));
  }
  o.done += got;
}

// Reads a decoding channel: the data is consumed, as a reader expects. A
// file is decoded, and its frames converted and encoded, with the mutex let
// go (pullFileLetGo), so that the engine's outputs go on meanwhile.
thread_local std::vector<float> tlReadScratch(static_cast<size_t>(kBlock) * kMaxChans);

DWORD readDecoding(tyChan* c, void* buffer, DWORD length, bool asFloat) {
  if (gPullRecorder && std::find(gPullRecorder->begin(), gPullRecorder->end(), c->handle) == gPullRecorder->end())
    gPullRecorder->push_back(c->handle);
  const int ch = c->chans;
  tyReadOut out{buffer, ch, asFloat || c->floatOut ? 4 : 2, c->enc};
  int64_t want = length / (ch * out.bps);
  if (mayReadLetGo(c)) {
    pullFileLetGo(c, want, deliverFrames, &out);
    if (c->dead) reapDead();  // freed while it read: it was kept for this read
  } else {
    std::vector<float>& tmp = tlReadScratch;
    while (out.done < want && !c->dead) {
      int64_t n = std::min<int64_t>(kBlock, want - out.done);
      int64_t got = pullChan(c, tmp.data(), n);
      if (got == 0) break;
      out.enc = c->enc;
      deliverFrames(&out, tmp.data(), got);
      if (got < n) break;
    }
  }
  if (out.done == 0) return failD(BASS_ERROR_ENDED);
  ok();
  return static_cast<DWORD>(out.done * ch * out.bps);
}

// Reads of recent output (the level, samples or FFT of a played channel or
// a mixer source) made from another thread while the engine holds its lock
// do not wait: the thread gets what the same read gave it last, at most one
// block old. Only a thread's first such read of a channel waits.
constexpr DWORD kLevelRead = 0xFFFFFFFF;  // the key of BASS_ChannelGetLevel's answers
using tyRecentKey = std::pair<DWORD, DWORD>;  // handle, what was asked
thread_local std::map<tyRecentKey, std::vector<uint8_t>> tlRecent;

// True with the answer (its size in *bytes) when the engine is busy and this
// thread has one; lk then stays unlocked. Otherwise lk holds the lock.
bool recentWhileBusy(Lock& lk, DWORD handle, DWORD what, void* out, DWORD* bytes) {
  if (lk.owns()) return false;
  tySnapshotView v;
  auto it = tlRecent.find({handle, what});
  if (it != tlRecent.end() && readSnapshot(handle, &v) && (what == kLevelRead || !v.readsConsume)) {
    if (out) std::memcpy(out, it->second.data(), it->second.size());
    *bytes = static_cast<DWORD>(it->second.size());
    return true;
  }
  lk.lock();
  return false;
}

// Keeps an answer for recentWhileBusy; answers of freed channels are dropped
// now and then.
void keepRecent(DWORD handle, DWORD what, const void* data, DWORD bytes) {
  if (tlEngineThread) return;  // the engine thread never finds itself busy
  if (tlRecent.size() > 256)
    for (auto it = tlRecent.begin(); it != tlRecent.end();)
      it = findChan(it->first.first) ? std::next(it) : tlRecent.erase(it);
  const auto* p = static_cast<const uint8_t*>(data);
  tlRecent[{handle, what}].assign(p, p + bytes);
}

DWORD levelNow(tyChan* c);

}  // namespace

void warmDataScratch() { (void)tlReadScratch.size(); }

DWORD BASS_ChannelGetLevel(DWORD handle) {
  Lock lk(std::try_to_lock);
  DWORD level = 0, bytes = 0;
  if (recentWhileBusy(lk, handle, kLevelRead, &level, &bytes)) {
    ok();
    return level;
  }
  tyChan* c = findChan(handle);
  if (!c) return failD(BASS_ERROR_HANDLE);
  level = levelNow(c);
  keepRecent(handle, kLevelRead, &level, sizeof level);
  ok();
  return level;
}

namespace {

DWORD levelNow(tyChan* c) {
  if (!c->decode && c->state.load() != ST_PLAYING) return 0;
  // The peak of the last 20 ms, before the channel's own volume and pan,
  // read where the history keeps it.
  if (c->histWrite == c->levelHistWrite && c->hist.data() == c->levelHist && c->rate == c->levelRate)
    return c->levelRead;
  const int64_t n = std::min<int64_t>(kHistFrames, std::max(1, c->rate / 50));
  float peak[2] = {0, 0};
  const int ch = c->chans;
  // Read through the history's own reader: a channel played from its file's
  // image keeps no frames of its own, only where in the image it played.
  // In runs that fit on the stack, since the render thread reads levels too.
  constexpr int64_t kRun = 128;
  float run[kRun * kMaxChans];
  for (int64_t back = 0; back < n; back += kRun) {
    const int64_t take = std::min(kRun, n - back);
    histRead(c, run, take, back);
    for (int64_t i = 0; i < take * ch; ++i) {
      const int side = ch == 1 ? 0 : static_cast<int>((i % ch) & 1);
      peak[side] = std::max(peak[side], std::fabs(run[i]));
    }
  }
  if (ch == 1) peak[1] = peak[0];
  auto word = [](float p) { return static_cast<DWORD>(std::min(32768.0f, std::round(p * 32768.0f))); };
  c->levelHistWrite = c->histWrite;
  c->levelHist = c->hist.data();
  c->levelRate = c->rate;
  c->levelRead = word(peak[0]) | (word(peak[1]) << 16);
  return c->levelRead;
}

}  // namespace

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
  Lock lk(std::try_to_lock);
  DWORD bytes = 0;
  if (buffer && length != BASS_DATA_AVAILABLE && recentWhileBusy(lk, handle, length, buffer, &bytes)) {
    ok();
    return bytes;
  }
  if (!lk.owns()) lk.lock();
  // Another thread's read of this channel goes first.
  tyChan* c = chanWhenNotRead(handle);
  if (!c) return failD(tlError);
  if (length == BASS_DATA_FFT2048) {
    if (!buffer) return failD(BASS_ERROR_ILLPARAM);
    fftOfRecent(c, static_cast<float*>(buffer));
    keepRecent(handle, length, buffer, kFftSize / 2 * sizeof(float));
    ok();
    return kFftSize / 2 * sizeof(float);
  }
  bool asFloat = (length & BASS_DATA_FLOAT) != 0;
  const bool noRemove = (length & BASS_DATA_NOREMOVE) != 0;
  length &= ~(BASS_DATA_FLOAT | BASS_DATA_NOREMOVE);
  // A decoding channel outside a mixer is read (consumed) unless asked not
  // to; a played channel or a mixer source gives its recent output without
  // consuming it.
  if (c->decode && !c->mixer && !noRemove) {
    if (length == BASS_DATA_AVAILABLE) {
      ok();
      return 0;
    }
    if (!buffer) return failD(BASS_ERROR_ILLPARAM);
    return readDecoding(c, buffer, length, asFloat);
  }
  const int ch = c->chans;
  const int bps = asFloat || c->floatOut ? 4 : 2;
  int64_t n = std::min<int64_t>(kHistFrames, length / (ch * bps));
  if (length == BASS_DATA_AVAILABLE) {
    ok();
    return static_cast<DWORD>(kHistFrames * ch * bps);
  }
  if (!buffer) return failD(BASS_ERROR_ILLPARAM);
  static thread_local std::vector<float> frames(static_cast<size_t>(kHistFrames) * kMaxChans);
  histRead(c, frames.data(), n);
  if (bps == 4) {
    std::memcpy(buffer, frames.data(), sizeof(float) * n * ch);
  } else {
    auto* o = static_cast<int16_t*>(buffer);
    for (int64_t i = 0; i < n * ch; ++i) o[i] = toS16(frames[i]);
  }
  keepRecent(handle, length | (asFloat ? BASS_DATA_FLOAT : 0) | (noRemove ? BASS_DATA_NOREMOVE : 0), buffer,
             static_cast<DWORD>(n * ch * bps));
  ok();
  return static_cast<DWORD>(n * ch * bps);
}

// ---- encoding -------------------------------------------------------------------

void encoderWrite(tyEncoder* e, const int16_t* data, size_t samples) {
  // WAV data is little-endian, as is every machine this runs on.
  e->wav.write(data, samples * sizeof(int16_t));
}

void encoderClose(tyEncoder* e) {
  e->wav.close();
  delete e;
}

DWORD BASS_Encode_GetVersion() { return 0x02041100; }

HENCODE BASS_Encode_Start(DWORD handle, const char* cmdline, DWORD flags, ENCODEPROC* proc, void*) {
  return onEngine([&]() -> HENCODE {
    tyChan* c = findChan(handle);
    if (!c) return fail(BASS_ERROR_HANDLE);
    // Only the plain WAV writer is offered: no outside encoder is run.
    if (!(flags & BASS_ENCODE_PCM) || proc || !cmdline || !*cmdline) return fail(BASS_ERROR_NOTAVAIL);
    if (c->enc) return fail(BASS_ERROR_ALREADY);
    auto* e = new tyEncoder;
    if (!e->wav.open(cmdline, c->rate, c->chans, false)) {
      delete e;
      return fail(BASS_ERROR_CREATE);
    }
    c->enc = e;
    ok();
    return handle;
  });
}

BOOL BASS_Encode_Stop(DWORD handle) {
  return onEngine([&]() -> BOOL {
    tyChan* c = chanWhenNotRead(handle);  // a read may be writing to the encoder
    if (!c) return FALSE;
    if (!c->enc) return fail(BASS_ERROR_HANDLE);
    encoderClose(c->enc);
    c->enc = nullptr;
    return ok();
  });
}

// ---- tags -----------------------------------------------------------------------

const char* TAGS_Read(DWORD handle, const char* fmt) {
  // This thread's own text: the body may run on the render thread.
  static thread_local std::string tlResult;
  std::string& result = tlResult;
  result.clear();
  onEngine([&] {
    tyChan* c = findChan(handle);
    if (!c || !fmt) return;
    const tyChan* f = c->kind == KIND_SPLIT ? c->splitSource : c;
    if (!f || f->kind != KIND_FILE) return;
    const tyDecodedFacts& t = f->facts;
    struct {
      const char* key;
      const std::string* value;
    } keys[] = {{"%TITL", &t.title}, {"%ARTI", &t.artist}, {"%ALBM", &t.album}, {"%GNRE", &t.genre},
                {"%YEAR", &t.year},  {"%CMNT", &t.comment}, {"%TRCK", &t.track}};
    for (const char* p = fmt; *p;) {
      bool matched = false;
      for (const auto& k : keys)
        if (std::strncmp(p, k.key, 5) == 0) {
          result += *k.value;
          p += 5;
          matched = true;
          break;
        }
      if (!matched) result += *p++;
    }
  });
  return result.c_str();
}
