// The xVideo call set over the channels of the engine.
#include "JixVideo.h"
#include "VideoChannel.h"

#include "platform/audio/JixAudio.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>

namespace jixvideo {

namespace {

// One code per thread: xVideo_ErrorGetCode() must be called on the thread whose call failed.
thread_local int tlError = xVideo_OK;
// Guards the channel table, the next handle, the initialised flag and the settings. Channel
// methods are called after it is let go, on a shared pointer copied or moved out of the table, so
// a slow channel does not hold up calls for the others.
std::mutex gTableLock;
std::map<DWORD, std::shared_ptr<tyChannel>> gChannels;
DWORD gNextHandle = 1;
bool gInitialised = false;
std::atomic<uintptr_t> gMixingWindow{0};
std::atomic<tyVideoSink*> gSink{nullptr};
std::map<DWORD, DWORD> gConfig;   // under gTableLock

// The channels' play threads run detached, and one may still be at its end
// while the process exits: the count, its lock and its signal are made once
// and never destroyed, so that the exit does not take them from under it.
struct tyThreadCount {
  std::mutex lock;
  std::condition_variable done;
  int n = 0;
};
tyThreadCount& threadCount() {
  static tyThreadCount* const p = new tyThreadCount;
  return *p;
}

// Returns FALSE so that a caller can record the code and leave in one statement; where a handle or
// an index is returned, the same value reads as 0, meaning none.
BOOL fail(int code) {
  tlError = code;
  return FALSE;
}

BOOL ok() {
  tlError = xVideo_OK;
  return TRUE;
}

// Sets the error code both ways, which is why callers just return on null and need no ok() on
// success. The returned copy keeps the channel alive for the length of the call, even if another
// thread frees the handle meanwhile.
std::shared_ptr<tyChannel> find(DWORD handle) {
  std::lock_guard lk(gTableLock);
  auto it = gChannels.find(handle);
  if (it == gChannels.end()) {
    tlError = xVideo_ERROR_HANDLE;
    return nullptr;
  }
  tlError = xVideo_OK;
  return it->second;
}

// Reference time has 10,000 units to the millisecond: 1,500 ms is 15,000,000.
double toMs(double position, DWORD mode) { return mode == xVideo_POS_REFTIME ? position / 10000.0 : position; }
double fromMs(double ms, DWORD mode) { return mode == xVideo_POS_REFTIME ? ms * 10000.0 : ms; }
bool knownMode(DWORD mode) { return mode == xVideo_POS_MILISEC || mode == xVideo_POS_REFTIME; }

}  // namespace

uintptr_t mixingWindow() { return gMixingWindow.load(); }

bool freeChannel(DWORD handle, bool bake) {
  std::shared_ptr<tyChannel> ch;
  {
    // The entry leaves the table under the lock, so of two threads freeing the same handle only
    // one gets the channel; the other returns false. release() then runs with the lock let go.
    std::lock_guard lk(gTableLock);
    auto it = gChannels.find(handle);
    if (it == gChannels.end()) return false;
    ch = std::move(it->second);
    gChannels.erase(it);
  }
  ch->release(bake);
  return true;
}

void channelThreadStarted() {
  tyThreadCount& c = threadCount();
  std::lock_guard lk(c.lock);
  ++c.n;
}

void channelThreadEnded() {
  tyThreadCount& c = threadCount();
  std::lock_guard lk(c.lock);
  // Signalled while the lock is held, when the last thread has counted itself out; xVideo_Free()
  // waits for that.
  if (--c.n == 0) c.done.notify_all();
}

}  // namespace jixvideo

using namespace jixvideo;

void JIX_Video_SetSink(tyVideoSink* sink) { gSink = sink; }
tyVideoSink* JIX_Video_Sink() { return gSink.load(); }

BOOL JIX_Video_EngineAvailable() {
  // Only the first character counts: a value beginning with '1' makes xVideo_Init() fail as if
  // there were no engine.
  const char* s = std::getenv("JIX_VIDEO_FAIL_INIT");
  return !(s && s[0] == '1');
}

BOOL xVideo_Init(uintptr_t, DWORD) {
  if (!JIX_Video_EngineAvailable()) return fail(xVideo_ERROR_INIT);
  static std::once_flag quiet;
  // FFmpeg's log level holds for the whole process, so it is set once, however often the engine is
  // freed and initialised again.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  std::lock_guard lk(gTableLock);
  gInitialised = true;
  return ok();
}

BOOL xVideo_Free() {
  std::map<DWORD, std::shared_ptr<tyChannel>> all;
  {
    // Emptying the table and clearing the flag in one locked step means that later lookups find
    // nothing and a file still being opened is turned away when it comes to register. The channels
    // are released afterwards, outside the lock.
    std::lock_guard lk(gTableLock);
    all.swap(gChannels);
    gConfig.clear();
    gInitialised = false;
  }
  for (auto& [h, ch] : all) ch->release(true);
  // The references held here go before the wait, so that they do not keep the channels alive
  // during it.
  all.clear();
  gMixingWindow = 0;
  tyThreadCount& c = threadCount();
  std::unique_lock lk(c.lock);
  // The wait ends after two seconds at the latest, and the call succeeds either way; a thread
  // still running then counts itself out later, on the counter that is never destroyed.
  c.done.wait_for(lk, std::chrono::seconds(2), [&c] { return c.n == 0; });
  return ok();
}

// The engine is the program's own: its version is the program's, major,
// minor and patch in the top three bytes.
DWORD xVideo_GetVersion() {
  ok();
  return JIX_VIDEO_ENGINE_VERSION;
}

DWORD xVideo_LoadPlugin(const char* path, DWORD) {
  // No plugin is loaded: a path that is not null just gets the next number of this counter.
  static std::atomic<DWORD> next{1};
  if (!path) return fail(xVideo_ERROR_ILLPARAM);
  ok();
  return next++;
}

BOOL xVideo_SetConfig(DWORD option, DWORD value) {
  const bool known = option == xVideo_CONFIG_RENDERER || option == xVideo_CONFIG_WINDOWLESS_HANDLE ||
                     option == xVideo_CONFIG_WINDOWLESS_STREAMS;
  // The renderer is the one option whose value is checked, 1 to 5; the other two known options
  // take any value.
  if (!known || (option == xVideo_CONFIG_RENDERER && (value < 1 || value > 5))) return fail(xVideo_ERROR_ILLPARAM);
  std::lock_guard lk(gTableLock);
  gConfig[option] = value;
  return ok();
}

DWORD JIX_Video_GetConfig(DWORD option) {
  std::lock_guard lk(gTableLock);
  auto it = gConfig.find(option);
  // An option never set, or cleared by xVideo_Free(), reads as 0, the same as one set to 0.
  return it == gConfig.end() ? 0 : it->second;
}

// Every output of the audio library but "No sound" (device 0), in its order.
DWORD xVideo_GetAudioRenderers(DWORD, DWORD, DWORD) {
  // Counts up until the library refuses a number: with devices 0, 1 and 2 the loop asks for 1, 2
  // and 3 and ends with n = 2.
  DWORD n = 0;
  BASS_DEVICEINFO di{};
  while (BASS_GetDeviceInfo(n + 1, &di)) ++n;
  ok();
  return n;
}

BOOL JIX_Video_ChannelSetAudioRenderer(DWORD channel, DWORD renderer) {
  if (renderer > 0) {
    BASS_DEVICEINFO di{};
    if (!BASS_GetDeviceInfo(renderer, &di)) return fail(xVideo_ERROR_ILLPARAM);
  }
  auto ch = find(channel);
  if (!ch) return FALSE;
  // Renderer 0 stands for the default output, which the channel knows as -1; from 1 on the number
  // is the audio library's own device number.
  return ch->setAudioOutput(renderer == 0 ? -1 : static_cast<int>(renderer)) ? TRUE : fail(xVideo_ERROR_ILLPARAM);
}

int xVideo_ErrorGetCode() { return tlError; }

DWORD xVideo_StreamCreateFile(const char* file, DWORD, DWORD, DWORD flags) {
  {
    std::lock_guard lk(gTableLock);
    if (!gInitialised) return fail(xVideo_ERROR_INIT);
  }
  if (!file || !*file) return fail(xVideo_ERROR_FILEOPEN);
  auto ch = std::make_shared<tyChannel>();
  if (int r = ch->open(file, flags); r != xVideo_OK) return fail(r);
  {
    std::lock_guard lk(gTableLock);
    // Checked again because the file was opened without the lock, and xVideo_Free() may have run
    // in between. The new channel is then dropped without ever having had a handle.
    if (!gInitialised) return fail(xVideo_ERROR_INIT);
    ch->handle = gNextHandle++;
    // 0 is what a failed call returns, so the counter passes over it when it wraps, and over
    // 0xFFFFFFFF too.
    if (gNextHandle == 0 || gNextHandle == 0xFFFFFFFF) gNextHandle = 1;
    gChannels[ch->handle] = ch;
  }
  // Started only once the handle is set, since the channel builds its layer ids from it. The
  // channel is handed a shared pointer to itself.
  ch->start(ch);
  ok();
  return ch->handle;
}

BOOL xVideo_StreamFree(DWORD channel) { return freeChannel(channel, true) ? ok() : fail(xVideo_ERROR_HANDLE); }

BOOL xVideo_ChannelSetCallbackSync(DWORD channel, xVideo_SYNCPROC* proc, void* user) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  ch->setSync(proc, user);
  return TRUE;
}

BOOL xVideo_ChannelSetWindow(DWORD channel, DWORD index, uintptr_t window) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  return ch->setWindow(index, window) ? TRUE : fail(xVideo_ERROR_ILLPARAM);
}

DWORD xVideo_ChannelAddWindow(DWORD channel, uintptr_t window, DWORD) {
  auto ch = find(channel);
  if (!ch) return 0;
  DWORD index = ch->addWindow(window);
  // Index 0 is the main window, so an added window never has it and 0 can mean failure.
  if (!index) fail(xVideo_ERROR_ILLPARAM);
  return index;
}

BOOL xVideo_ChannelRaiseWindow(DWORD channel, DWORD index) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  return ch->raiseWindow(index) ? TRUE : fail(xVideo_ERROR_ILLPARAM);
}

BOOL xVideo_ChannelResizeWindow(DWORD channel, DWORD index, int left, int top, int right, int bottom) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  return ch->resizeWindow(index, {left, top, right, bottom}) ? TRUE : fail(xVideo_ERROR_ILLPARAM);
}

BOOL xVideo_SetMixingWindow(uintptr_t window) {
  // Stored before any channel is told, so that mixingWindow() already gives the new window when
  // they ask. The mixed channels are collected under the lock and called after it.
  gMixingWindow = window;
  std::vector<std::shared_ptr<tyChannel>> mixed;
  {
    std::lock_guard lk(gTableLock);
    for (auto& [h, ch] : gChannels)
      if (ch->mix) mixed.push_back(ch);
  }
  for (auto& ch : mixed) ch->mixingWindowChanged();
  return ok();
}

BOOL xVideo_MixSetLayerAlpha(DWORD channel, DWORD index, DWORD, float opacity) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  // The caller gives percent, the channel takes 0 to 1: 50 becomes 0.5.
  return ch->setAlpha(index, opacity / 100.0f) ? TRUE : fail(xVideo_ERROR_ILLPARAM);
}

BOOL xVideo_ChannelSetAttribute(DWORD channel, DWORD attrib, float value) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  if (attrib == xVideo_ATTRIB_VOL) ch->setVolume(value);
  else if (attrib == xVideo_ATTRIB_PAN) ch->setPan(value);
  else return fail(xVideo_ERROR_ILLPARAM);
  return TRUE;
}

BOOL xVideo_ChannelGetAttribute(DWORD channel, DWORD attrib, float* value) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  if (!value) return fail(xVideo_ERROR_ILLPARAM);
  if (attrib == xVideo_ATTRIB_VOL) *value = ch->volume();
  else if (attrib == xVideo_ATTRIB_PAN) *value = ch->pan();
  else return fail(xVideo_ERROR_ILLPARAM);
  return TRUE;
}

BOOL xVideo_ChannelPlay(DWORD channel) {
  auto ch = find(channel);
  return ch && ch->play() ? TRUE : FALSE;
}

BOOL xVideo_ChannelPause(DWORD channel) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  ch->pause();
  return TRUE;
}

BOOL xVideo_ChannelStop(DWORD channel) {
  auto ch = find(channel);
  if (!ch) return FALSE;
  ch->stop();
  return TRUE;
}

DWORD xVideo_ChannelGetState(DWORD channel) {
  auto ch = find(channel);
  return ch ? ch->state() : 0;
}

double xVideo_ChannelGetPosition(DWORD channel, DWORD mode) {
  // The comma records the error and then yields -1.0, since 0 would be a valid position. The mode
  // is checked before the handle, so a bad mode is the error reported when both are wrong.
  if (!knownMode(mode)) return fail(xVideo_ERROR_ILLPARAM), -1.0;
  auto ch = find(channel);
  return ch ? fromMs(ch->positionMs(), mode) : -1.0;
}

BOOL xVideo_ChannelSetPosition(DWORD channel, double position, DWORD mode) {
  if (!knownMode(mode) || position < 0) return fail(xVideo_ERROR_ILLPARAM);
  auto ch = find(channel);
  if (!ch) return FALSE;
  ch->setPositionMs(toMs(position, mode));
  return TRUE;
}

double xVideo_ChannelGetLength(DWORD channel, DWORD mode) {
  if (!knownMode(mode)) return fail(xVideo_ERROR_ILLPARAM), -1.0;
  auto ch = find(channel);
  return ch ? fromMs(ch->durationMs(), mode) : -1.0;
}

BOOL xVideo_ChannelGetInfo(DWORD channel, xVideo_ChannelInfo* info) {
  if (!info) return fail(xVideo_ERROR_ILLPARAM);
  auto ch = find(channel);
  if (!ch) return FALSE;
  *info = ch->info();
  return TRUE;
}

std::shared_ptr<const tyVideoFrame> xVideo_ChannelGetBitmap(DWORD channel, DWORD) {
  auto ch = find(channel);
  return ch ? ch->bitmap() : nullptr;
}

double JIX_Video_BufferedAudioMs(DWORD channel) {
  auto ch = find(channel);
  return ch ? ch->bufferedAudioMs() : 0;
}

double JIX_Video_ShownUntilMs(DWORD channel) {
  auto ch = find(channel);
  // -1 has two meanings here: no such channel, or a channel with no frame on its windows.
  return ch ? ch->shownUntilMs() : -1;
}

bool JIX_Video_SoundWaitsForPicture(DWORD channel) {
  auto ch = find(channel);
  return ch && ch->soundWaitsForPicture();
}

DWORD JIX_Video_AudioStream(DWORD channel) {
  auto ch = find(channel);
  return ch ? ch->audioStream() : 0;
}
