// The TVideoGrabber call set over engine channels: each grabber's player is
// one channel, its displays the channel's windows 0 and 1.
#include "JixTVideoGrabber.h"
#include "JixAudio.h"
#include "JixVideo.h"
#include "VideoChannel.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace {

// These are the values _GetPlayerState returns and the state handler receives, so callers see the
// numbers themselves.
constexpr int kClosed = 0, kStopped = 1, kPaused = 2, kPlaying = 3;

// One display's settings, kept whether or not a file is open; applyDisplay hands them to the
// channel. left and top are desktop pixels, hostLeft and hostTop the desktop position of the
// surface, and the difference places the picture.
struct tyDisplay {
  bool active = false;
  int alpha = 255;
  bool alphaEnabled = false;
  int aspect = 0;
  int monitor = -1;
  int left = 0, top = 0, width = 0, height = 0;
  uintptr_t host = 0;
  int hostLeft = 0, hostTop = 0;
  // An index belongs to one channel, so closeChannel sets display 1 back to 0. Display 0 keeps 0,
  // the channel's main window.
  DWORD window = 0;          // the channel's window index (display 1: 0 until added)
};

// What probe found in the file. The defaults describe a file with neither stream, so a failed
// probe reads as "false" for both rather than as undefined.
struct tyStreams {
  int video = 1, audio = 1;  // 1 false, 2 true
  std::string videoCodec, audioCodec;
  int64_t frames = 0;
  double rate = 0;
};

// Everything kept for one handle. Volume, mute, balance and the display settings outlive a file:
// they may be set before any open, and openAt applies them to each new channel.
struct tyGrabber {
  DWORD sender = 0;
  std::string file, forcedCodec;
  bool autoStart = true, mute = false;
  int renderer = -1, videoRenderer = 0;
  int volume = 65535, balance = 0;
  int zoom = 1000, zoomX = 0, zoomY = 0;
  // 0 while no file is open; the calls that reach the engine test it first.
  DWORD channel = 0;
  int state = kClosed;
  tyStreams streams;
  tyDisplay display[2];
  tyTVGStateProc* onState = nullptr;
  tyTVGNotifyProc* onEnd = nullptr;
  tyTVGNotifyProc* onOpened = nullptr;
  tyTVGNotifyProc* onInactive = nullptr;
  tyTVGNotifyProc* onLastCommand = nullptr;
  tyTVGNotifyProc* onReinit = nullptr;
  tyTVGLogProc* onLog = nullptr;
  tyTVGMouseProc* onMouse = nullptr;
};

// Guards the grabbers, the handle counter and the monitor list. It is held across engine calls but
// released before a handler runs, because a handler may call back into this set and the mutex is
// not recursive.
std::mutex gLock;
std::map<DWORD, tyGrabber> gGrabbers;
DWORD gNextHandle = 1;
std::vector<tyTVGMonitor> gMonitors;

// The caller must hold gLock, and the pointer is good only while it does: _DestroyVideoGrabber
// erases the entry under the same lock.
tyGrabber* find(DWORD h) {
  auto it = gGrabbers.find(h);
  return it == gGrabbers.end() ? nullptr : &it->second;
}

// Takes gLock itself, so it must not be called with the lock held. The list calls use it to check
// the handle and then enumerate devices without the lock.
bool exists(DWORD h) {
  std::lock_guard lk(gLock);
  return find(h) != nullptr;
}

bool validDisplay(int d) { return d == 0 || d == 1; }

// What the file holds, read once at open.
tyStreams probe(const std::string& path) {
  tyStreams s;
  AVFormatContext* fmt = nullptr;
  // When avformat_open_input fails it frees the context itself, so this early return has nothing
  // to close.
  if (!jixvideo::videoIsRegularFile(path) || avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return s;
  if (avformat_find_stream_info(fmt, nullptr) >= 0) {
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
      const AVStream* st = fmt->streams[i];
      const AVCodec* dec = avcodec_find_decoder(st->codecpar->codec_id);
      // A stream without a decoder still counts as present and only its name becomes "n/a"; an
      // empty name therefore means there is no such stream.
      const std::string name = dec ? dec->name : "n/a";
      // Cover art is stored as a video stream with the attached-picture mark; without this test a
      // music file with a cover would count as a film. The first real video stream wins.
      if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
          s.video != 2) {
        s.video = 2;
        s.videoCodec = name;
        // The average rate comes first; r_frame_rate steps in when the average is unknown
        // (numerator 0). A zero denominator gives rate 0 instead of a division by zero.
        const AVRational r = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
        s.rate = r.den ? av_q2d(r) : 0;
        s.frames = st->nb_frames;
        // Many containers store no frame count and leave nb_frames at 0. The count is then
        // estimated as seconds times rate, from the stream's own duration if known, else the
        // container's: 10 s at 25 frames per second gives 250.
        if (s.frames <= 0) {
          double secs = st->duration != AV_NOPTS_VALUE ? st->duration * av_q2d(st->time_base)
                        : fmt->duration > 0                ? fmt->duration / static_cast<double>(AV_TIME_BASE)
                                                           : 0;
          // A film of known length counts at least one frame, even when its rate is unknown or it
          // is shorter than a frame; an unknown length gives 0.
          s.frames = std::max<int64_t>(secs > 0 ? 1 : 0, std::llround(secs * s.rate));
        }
      } else if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && s.audio != 2) {
        s.audio = 2;
        s.audioCodec = name;
      }
    }
  }
  // Also reached when the stream info could not be read, since the file is open by then.
  avformat_close_input(&fmt);
  return s;
}

// The picture's rectangle inside the display, relative to the host surface.
tyVideoRect pictureRect(const tyDisplay& d, DWORD channel) {
  // Starts as the whole display moved into surface coordinates: left 500 on a surface whose origin
  // is 400 gives 100. The result is negative when the display begins left of or above its surface.
  tyVideoRect r{d.left - d.hostLeft, d.top - d.hostTop, d.left - d.hostLeft + d.width, d.top - d.hostTop + d.height};
  xVideo_ChannelInfo info;
  // Mode 2 keeps the full rectangle, and so does a channel that gives no picture size, which also
  // keeps the divisions below away from zero.
  if (d.aspect == 2 || !xVideo_ChannelGetInfo(channel, &info) || !info.Width || !info.Height) return r;
  // The smaller ratio makes the whole picture fit. A 1920x1080 film in an 800x600 display gives
  // min(0.4167, 0.5556), so 800x450, and the spare 150 lines put the top 75 pixels down.
  const double s = std::min(d.width / static_cast<double>(info.Width), d.height / static_cast<double>(info.Height));
  const int w = static_cast<int>(std::lround(info.Width * s)), h = static_cast<int>(std::lround(info.Height * s));
  r.left += (d.width - w) / 2;
  r.top += (d.height - h) / 2;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

// The channel shows display d as it now is. Under gLock.
void applyDisplay(tyGrabber& g, int n) {
  tyDisplay& d = g.display[n];
  if (!g.channel) return;
  // Being active is not enough: a display also needs a surface and a non-empty size.
  const bool shown = d.active && d.host && d.width > 0 && d.height > 0;
  // Display 1 gets its window only when it is first shown. Returning while the index is still 0
  // matters, because 0 is the main window and the calls below would otherwise change display 0's
  // picture.
  if (n == 1 && !d.window) {
    if (!shown) return;
    d.window = xVideo_ChannelAddWindow(g.channel, d.host, 0);
    if (!d.window) return;
  }
  // A hidden display keeps its window index and only loses its surface (handle 0), so showing it
  // again needs no new window.
  xVideo_ChannelSetWindow(g.channel, d.window, shown ? d.host : 0);
  // Only the main window takes a rectangle. Display 1's picture fills its surface, so its location
  // counts here only through a non-zero width and height.
  if (shown && n == 0) {
    const tyVideoRect r = pictureRect(d, g.channel);
    xVideo_ChannelResizeWindow(g.channel, 0, r.left, r.top, r.right, r.bottom);
  }
  // The engine's opacity runs to 100: alpha 255 gives 100 and 51 gives 20. With blending off the
  // picture is opaque, while the alpha value is kept for when blending returns. It is set for
  // hidden displays too, so they come back with the right opacity.
  xVideo_MixSetLayerAlpha(g.channel, d.window, 0, d.alphaEnabled ? d.alpha / 2.55f : 100.0f);
}

// Converts the kit's ranges to the engine's: volume 65535 becomes 100 and balance -32767 becomes
// -100. Mute sends volume 0 but leaves g.volume alone, so unmuting restores the old level. Call
// under gLock.
void applySound(tyGrabber& g) {
  if (!g.channel) return;
  xVideo_ChannelSetAttribute(g.channel, xVideo_ATTRIB_VOL, g.mute ? 0.0f : g.volume / 655.35f);
  xVideo_ChannelSetAttribute(g.channel, xVideo_ATTRIB_PAN, g.balance / 327.67f);
}

// A copy of what a state change must report, taken under gLock and fired after it is released, so
// that it no longer depends on the grabber still existing.
struct tyStateEvent {
  tyTVGStateProc* proc = nullptr;
  DWORD sender = 0;
  int from = 0, to = 0;
  void fire() const {
    // A change to the state already held is silent: pausing a paused player, or opening a new file
    // while paused, sends no event.
    if (proc && from != to) proc(nullptr, sender, from, to);
  }
};

// Under gLock: the new state, and the event to fire once the lock is gone.
tyStateEvent setState(tyGrabber& g, int state) {
  tyStateEvent e{g.onState, g.sender, g.state, state};
  g.state = state;
  return e;
}

// The channel's END: the player stops and says so, on the channel's thread.
DWORD endSync(DWORD, DWORD type, DWORD, void* user) {
  if (type != xVideo_SYNC_END) return 0;
  // The user value is the handle, not a pointer to the grabber, so an END that arrives after the
  // grabber was destroyed simply finds nothing.
  const DWORD h = static_cast<DWORD>(reinterpret_cast<uintptr_t>(user));
  tyStateEvent e;
  tyTVGNotifyProc* onEnd = nullptr;
  DWORD sender = 0;
  {
    std::lock_guard lk(gLock);
    tyGrabber* g = find(h);
    // An END that lost the race against a pause, stop or close on another thread is dropped;
    // otherwise it would overwrite the newer state.
    if (!g || g->state != kPlaying) return 0;
    e = setState(*g, kStopped);
    onEnd = g->onEnd;
    sender = g->sender;
  }
  // The state handler runs first, so by the time the end handler is called the change to stopped
  // has been reported.
  e.fire();
  if (onEnd) onEnd(nullptr, sender);
  return 0;
}

// A closed player leaves nothing behind: its displays go with it.
void closeChannel(tyGrabber& g) {
  if (g.channel) jixvideo::freeChannel(g.channel, false);
  g.channel = 0;
  g.display[1].window = 0;
  g.streams = tyStreams{};
}

// Lines of names as the kit gives its lists.
std::string joinLines(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += n + "\r\n";
  return s;
}

std::vector<std::string> audioRenderers() {
  std::vector<std::string> names;
  BASS_DEVICEINFO info{};
  // Device 0 of the audio library is its "no sound" device, so counting starts at 1; the first
  // number it refuses ends the list.
  for (DWORD n = 1; BASS_GetDeviceInfo(n, &info); n++)
    if (info.name && info.name[0]) names.emplace_back(info.name);
  return names;
}

std::vector<std::string> captureDevices() {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path dir("/sys/class/video4linux");
  // A system without video4linux has no such directory, which gives an empty list rather than an
  // error.
  if (!std::filesystem::is_directory(dir, ec)) return names;
  std::vector<std::filesystem::path> nodes;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) nodes.push_back(e.path());
  // A directory is read in no fixed order; sorting keeps the list the same from call to call. The
  // order is by text, so video10 comes before video2.
  std::sort(nodes.begin(), nodes.end());
  for (const auto& p : nodes) {
    std::ifstream in(p / "name");
    std::string name;
    if (std::getline(in, name) && !name.empty()) names.push_back(name);
  }
  return names;
}

// The engine's decoders are FFmpeg's, the library that those filters wrap.
const std::vector<std::string>& engineFilters() {
  static const std::vector<std::string> k{"LAV Video Decoder", "LAV Audio Decoder", "LAV Splitter Source"};
  return k;
}

// f runs under gLock, so it may call the engine but none of the public calls here, which would
// lock again and hang. An unknown handle is ignored.
template <class F>
void withGrabber(DWORD h, F f) {
  std::lock_guard lk(gLock);
  if (tyGrabber* g = find(h)) f(*g);
}

// The reading twin of withGrabber: it returns a copy made under the lock, or none for an unknown
// handle. The same limit on f applies.
template <class R, class F>
R readGrabber(DWORD h, R none, F f) {
  std::lock_guard lk(gLock);
  tyGrabber* g = find(h);
  return g ? f(*g) : none;
}

// The display number is checked before it indexes the two-element array; a number other than 0 or
// 1 is ignored.
template <class F>
void withDisplay(DWORD h, int d, F f) {
  if (!validDisplay(d)) return;
  withGrabber(h, [&](tyGrabber& g) { f(g, g.display[d]); });
}

// The member pointer picks which int of the display to read; a bad handle or display number gives
// 0.
int displayValue(DWORD h, int d, int tyDisplay::*field) {
  if (!validDisplay(d)) return 0;
  return readGrabber(h, 0, [&](tyGrabber& g) { return g.display[d].*field; });
}

// Works in three steps: under gLock it closes the old channel and copies the file name, then it
// opens and probes without the lock so other calls are not held up by the disk, then it locks
// again to install the channel. Handlers and the automatic start follow after the last unlock.
int openAt(DWORD h, int64_t start) {
  std::string file;
  {
    std::lock_guard lk(gLock);
    tyGrabber* g = find(h);
    if (!g) return 0;
    closeChannel(*g);
    file = g->file;
  }
  if (!xVideo_Init(0, 0)) return 0;
  const DWORD ch = xVideo_StreamCreateFile(file.c_str(), 0, 0, xVideo_UNICODE);
  if (!ch) return 0;
  const tyStreams streams = probe(file);
  tyStateEvent e;
  tyTVGNotifyProc* onOpened = nullptr;
  DWORD sender = 0;
  bool run = false;
  {
    std::lock_guard lk(gLock);
    // Looked up afresh because the grabber may have been destroyed while the lock was free; the
    // new channel then has no owner and must be freed here.
    tyGrabber* g = find(h);
    if (!g) {
      jixvideo::freeChannel(ch, false);
      return 0;
    }
    g->channel = ch;
    g->streams = streams;
    xVideo_ChannelSetCallbackSync(ch, endSync, reinterpret_cast<void*>(static_cast<uintptr_t>(h)));
    // Times are in 100 ns units, 10000 to the millisecond: a start of 50,000,000 seeks to 5000 ms.
    // Zero or a negative start leaves the channel at the beginning.
    if (start > 0) xVideo_ChannelSetPosition(ch, start / 10000.0, xVideo_POS_MILISEC);
    applySound(*g);
    applyDisplay(*g, 0);
    applyDisplay(*g, 1);
    e = setState(*g, kPaused);
    onOpened = g->onOpened;
    sender = g->sender;
    run = g->autoStart;
  }
  // The opened handler comes before the change to paused, and the automatic start comes last, so
  // its change to playing is reported after both.
  if (onOpened) onOpened(nullptr, sender);
  e.fire();
  // The result is not passed on: the open still counts as successful when play fails to start.
  if (run) _RunPlayer(h);
  return 1;
}

// A transport call: the channel call and the state it leads to.
int transport(DWORD h, BOOL (*call)(DWORD), int state) {
  tyStateEvent e;
  {
    std::lock_guard lk(gLock);
    tyGrabber* g = find(h);
    // The engine call and the state change share one lock. If a very short file ends at once after
    // play, endSync waits for gLock and then finds kPlaying, so the end is not lost.
    if (!g || !g->channel || !call(g->channel)) return 0;
    e = setState(*g, state);
  }
  e.fire();
  return 1;
}

}  // namespace

// ---- control -----------------------------------------------------------------------

DWORD _CreateVideoGrabber(DWORD) {
  // Both tests come before a handle is taken, so 0 always means failure; handles count up from 1.
  if (!JIX_Video_EngineAvailable() || !xVideo_Init(0, 0)) return 0;
  std::lock_guard lk(gLock);
  const DWORD h = gNextHandle++;
  tyGrabber& g = gGrabbers[h];
  g.display[0].active = true;
  return h;
}

// Closes the file without sending a state event, and nothing can be read from the handle
// afterwards.
void _DestroyVideoGrabber(DWORD h) {
  std::lock_guard lk(gLock);
  if (tyGrabber* g = find(h)) {
    closeChannel(*g);
    gGrabbers.erase(h);
  }
}

void _SetCallbackSender(DWORD h, DWORD sender) {
  withGrabber(h, [&](tyGrabber& g) { g.sender = sender; });
}

void _SetParentWindow(DWORD, uintptr_t) {}

// ---- displays -------------------------------------------------------------------------

void _SetDisplayEmbedded(DWORD, int, int) {}
void _SetDisplayStayOnTop(DWORD, int, int) {}
void _SetDisplayMouseMovesWindow(DWORD, int, int) {}

void _SetDisplayAlphaBlendEnabled(DWORD h, int d, int flag) {
  withDisplay(h, d, [&](tyGrabber& g, tyDisplay& r) {
    r.alphaEnabled = flag != 0;
    applyDisplay(g, d);
  });
}

void _SetDisplayAlphaBlendValue(DWORD h, int d, int value) {
  withDisplay(h, d, [&](tyGrabber& g, tyDisplay& r) {
    // Clamped so that the opacity derived from it stays within 0 to 100; the getter returns the
    // clamped value.
    r.alpha = std::clamp(value, 0, 255);
    applyDisplay(g, d);
  });
}

int _GetDisplayAlphaBlendValue(DWORD h, int d) { return displayValue(h, d, &tyDisplay::alpha); }

void _SetDisplayAspectRatio(DWORD h, int d, int mode) {
  withDisplay(h, d, [&](tyGrabber& g, tyDisplay& r) {
    r.aspect = mode;
    applyDisplay(g, d);
  });
}

void _SetDisplayActive(DWORD h, int d, int flag) {
  withDisplay(h, d, [&](tyGrabber& g, tyDisplay& r) {
    r.active = flag != 0;
    applyDisplay(g, d);
  });
}

void _SetDisplayMonitor(DWORD h, int d, int monitor) {
  withDisplay(h, d, [&](tyGrabber&, tyDisplay& r) { r.monitor = monitor; });
}

void _SetDisplayLocation(DWORD h, int d, int left, int top, int width, int height) {
  withDisplay(h, d, [&](tyGrabber& g, tyDisplay& r) {
    // A negative width or height becomes 0, which hides the display.
    r.left = left, r.top = top, r.width = std::max(0, width), r.height = std::max(0, height);
    applyDisplay(g, d);
  });
}

int _GetDisplayLeft(DWORD h, int d) { return displayValue(h, d, &tyDisplay::left); }
int _GetDisplayTop(DWORD h, int d) { return displayValue(h, d, &tyDisplay::top); }
int _GetDisplayWidth(DWORD h, int d) { return displayValue(h, d, &tyDisplay::width); }
int _GetDisplayHeight(DWORD h, int d) { return displayValue(h, d, &tyDisplay::height); }

uintptr_t _GetDisplayVideoWindowHandle(DWORD h, int d) {
  if (!validDisplay(d)) return 0;
  // Made from the handle and display number, so each display gets its own value: handle 3 gives 6
  // and 7. It stands for no real window. Handles start at 1, so it is not 0.
  return readGrabber<uintptr_t>(h, 0, [&](tyGrabber&) { return (static_cast<uintptr_t>(h) << 1) | d; });
}

void JIX_TVG_DisplayOnTop(DWORD h, int d) {
  withDisplay(h, d, [&](tyGrabber& g, tyDisplay& r) {
    // Display 1 without a window of its own still holds index 0, and raising that would lift
    // display 0's picture instead.
    if (g.channel && (d == 0 || r.window)) xVideo_ChannelRaiseWindow(g.channel, r.window);
  });
}

void _SetZoomCoeff(DWORD h, int z) {
  withGrabber(h, [&](tyGrabber& g) { g.zoom = z; });
}
int _GetZoomCoeff(DWORD h) {
  return readGrabber(h, 0, [](tyGrabber& g) { return g.zoom; });
}
void _SetZoomXCenter(DWORD h, int x) {
  withGrabber(h, [&](tyGrabber& g) { g.zoomX = x; });
}
void _SetZoomYCenter(DWORD h, int y) {
  withGrabber(h, [&](tyGrabber& g) { g.zoomY = y; });
}

void JIX_TVG_SetDisplayHost(DWORD h, int d, uintptr_t surface, int originLeft, int originTop) {
  withDisplay(h, d, [&](tyGrabber& g, tyDisplay& r) {
    r.host = surface, r.hostLeft = originLeft, r.hostTop = originTop;
    applyDisplay(g, d);
  });
}

// ---- player -------------------------------------------------------------------------------

void _SetPlayerFileName(DWORD h, const std::string& path) {
  withGrabber(h, [&](tyGrabber& g) { g.file = path; });
}
std::string _GetPlayerFileName(DWORD h) {
  return readGrabber<std::string>(h, "", [](tyGrabber& g) { return g.file; });
}
void _SetPlayerForcedCodec(DWORD h, const std::string& codec) {
  withGrabber(h, [&](tyGrabber& g) { g.forcedCodec = codec; });
}
// Read at the end of openAt, so changing it does not start or stop a file that is already open.
void _SetAutoStartPlayer(DWORD h, int flag) {
  withGrabber(h, [&](tyGrabber& g) { g.autoStart = flag != 0; });
}
void _SetMuteAudioRendering(DWORD h, int flag) {
  withGrabber(h, [&](tyGrabber& g) {
    g.mute = flag != 0;
    applySound(g);
  });
}
void _SetAudioRenderer(DWORD h, int index) {
  withGrabber(h, [&](tyGrabber& g) { g.renderer = index; });
}
void _SetVideoRenderer(DWORD h, int value) {
  withGrabber(h, [&](tyGrabber& g) { g.videoRenderer = value; });
}

int _OpenPlayer(DWORD h) { return openAt(h, 0); }
int _OpenPlayerAtTimePositions(DWORD h, int64_t start, int64_t, int, int) { return openAt(h, start); }
int _RunPlayer(DWORD h) { return transport(h, xVideo_ChannelPlay, kPlaying); }
int _PausePlayer(DWORD h) { return transport(h, xVideo_ChannelPause, kPaused); }
int _StopPlayer(DWORD h) { return transport(h, xVideo_ChannelStop, kStopped); }

// Succeeds for an existing grabber even with nothing open; the state event then stays silent
// unless the state really changes.
int _ClosePlayer(DWORD h) {
  tyStateEvent e;
  {
    std::lock_guard lk(gLock);
    tyGrabber* g = find(h);
    if (!g) return 0;
    closeChannel(*g);
    e = setState(*g, kClosed);
  }
  e.fire();
  return 1;
}

int _GetPlayerState(DWORD h) {
  return readGrabber(h, kClosed, [](tyGrabber& g) { return g.state; });
}

int64_t _GetPlayerTimePosition(DWORD h) {
  return readGrabber<int64_t>(h, 0, [](tyGrabber& g) -> int64_t {
    if (!g.channel) return 0;
    const double ms = xVideo_ChannelGetPosition(g.channel, xVideo_POS_MILISEC);
    // The engine answers -1 when it has no position, and that becomes 0. Otherwise milliseconds
    // turn into 100 ns units: 1234.5 ms gives 12,345,000.
    return ms < 0 ? 0 : std::llround(ms * 10000.0);
  });
}

// Seeks without touching the player state, so no event is sent; with no file open the position is
// dropped, not kept for the next open.
void _SetPlayerTimePosition(DWORD h, int64_t position) {
  withGrabber(h, [&](tyGrabber& g) {
    if (g.channel) xVideo_ChannelSetPosition(g.channel, position / 10000.0, xVideo_POS_MILISEC);
  });
}

int64_t _GetPlayerDuration(DWORD h) {
  return readGrabber<int64_t>(h, 0, [](tyGrabber& g) -> int64_t {
    if (!g.channel) return 0;
    const double ms = xVideo_ChannelGetLength(g.channel, xVideo_POS_MILISEC);
    return ms < 0 ? 0 : std::llround(ms * 10000.0);
  });
}

namespace {
// Asks the engine rather than the probed streams; no open file or a failed query gives 0.
int videoSize(DWORD h, bool width) {
  return readGrabber(h, 0, [&](tyGrabber& g) {
    xVideo_ChannelInfo info;
    if (!g.channel || !xVideo_ChannelGetInfo(g.channel, &info)) return 0;
    return static_cast<int>(width ? info.Width : info.Height);
  });
}
}  // namespace

int _GetVideoWidth(DWORD h) { return videoSize(h, true); }
int _GetVideoHeight(DWORD h) { return videoSize(h, false); }

std::string _GetVideoCodec(DWORD h) {
  return readGrabber<std::string>(h, "", [](tyGrabber& g) { return g.streams.videoCodec; });
}
std::string _GetAudioCodec(DWORD h) {
  return readGrabber<std::string>(h, "", [](tyGrabber& g) { return g.streams.audioCodec; });
}
// 0 comes from the missing channel, while 1 and 2 are the values probe stored.
int _GetIsPlayerVideoStreamAvailable(DWORD h) {
  return readGrabber(h, 0, [](tyGrabber& g) { return g.channel ? g.streams.video : 0; });
}
int _GetIsPlayerAudioStreamAvailable(DWORD h) {
  return readGrabber(h, 0, [](tyGrabber& g) { return g.channel ? g.streams.audio : 0; });
}

// When it returns false, frameCount and frameRate keep what the caller had in them.
bool _AVIInfo(DWORD h, int64_t& frameCount, double& frameRate) {
  return readGrabber(h, false, [&](tyGrabber& g) {
    if (!g.channel) return false;
    frameCount = g.streams.frames;
    frameRate = g.streams.rate;
    return true;
  });
}

std::shared_ptr<const tyVideoFrame> _GetLastFrameAsHBITMAP(DWORD h, int, int, int, int, int, int, int width, int height,
                                                            int) {
  // Only the channel number is read under gLock; fetching and scaling the picture happen outside
  // it, so a large picture does not block other calls.
  DWORD ch = readGrabber<DWORD>(h, 0, [](tyGrabber& g) { return g.channel; });
  if (!ch) return nullptr;
  auto f = xVideo_ChannelGetBitmap(ch, 0);
  if (!f || f->width < 1 || f->height < 1) return nullptr;
  // A width or height below 1 asks for the film's own size. The engine's frame is then shared
  // rather than copied, which works because the pointer is to a const frame.
  if (width < 1 || height < 1 || (width == f->width && height == f->height)) return f;
  SwsContext* sws = sws_getContext(f->width, f->height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
  if (!sws) return nullptr;
  auto out = std::make_shared<tyVideoFrame>();
  out->width = width;
  out->height = height;
  // Four bytes a pixel with no padding between rows, so 320x240 takes 307,200 bytes. The cast
  // comes first so the product is worked out in size_t, not int.
  out->rgba.resize(static_cast<size_t>(width) * height * 4);
  // The scaler takes up to four planes; RGBA is packed into one, so the other entries stay empty.
  const uint8_t* src[4] = {f->rgba.data(), nullptr, nullptr, nullptr};
  const int srcStride[4] = {f->width * 4, 0, 0, 0};
  uint8_t* dst[4] = {out->rgba.data(), nullptr, nullptr, nullptr};
  const int dstStride[4] = {width * 4, 0, 0, 0};
  sws_scale(sws, src, srcStride, 0, f->height, dst, dstStride);
  sws_freeContext(sws);
  return out;
}

// The clamped level is kept even while muted or with no file open, and applySound uses it when it
// next counts.
void _SetAudioVolume(DWORD h, int value) {
  withGrabber(h, [&](tyGrabber& g) {
    g.volume = std::clamp(value, 0, 65535);
    applySound(g);
  });
}

void _SetAudioBalance(DWORD h, int value) {
  withGrabber(h, [&](tyGrabber& g) {
    g.balance = std::clamp(value, -32767, 32767);
    applySound(g);
  });
}

// ---- lists -------------------------------------------------------------------------------------

void _RefreshDevicesAndCompressorsLists(DWORD) {}

// Each call enumerates the devices again, so the count and the names can differ if a device comes
// or goes between the two calls.
int _GetAudioRenderersCount(DWORD h) {
  return exists(h) ? static_cast<int>(audioRenderers().size()) : 0;
}
std::string _GetAudioRenderers(DWORD h) { return exists(h) ? joinLines(audioRenderers()) : ""; }
int _GetVideoDevicesCount(DWORD h) { return exists(h) ? static_cast<int>(captureDevices().size()) : 0; }
std::string _GetVideoDevices(DWORD h) { return exists(h) ? joinLines(captureDevices()) : ""; }
int _GetDirectShowFiltersCount(DWORD h) { return exists(h) ? static_cast<int>(engineFilters().size()) : 0; }
std::string _GetDirectShowFilters(DWORD h) { return exists(h) ? joinLines(engineFilters()) : ""; }

// Copies the array, so the caller may release it afterwards. The list is shared by all grabbers,
// and a count of 0 or less empties it.
void JIX_TVG_SetMonitors(const tyTVGMonitor* monitors, int count) {
  std::lock_guard lk(gLock);
  gMonitors.assign(monitors, monitors + std::max(0, count));
}

// The handle only has to exist; the answer is the same for every grabber.
int _MonitorsCount(DWORD h) {
  std::lock_guard lk(gLock);
  return find(h) ? static_cast<int>(gMonitors.size()) : 0;
}

int _MonitorBounds(DWORD h, int index, int& left, int& top, int& right, int& bottom) {
  std::lock_guard lk(gLock);
  // On a bad handle or index the four bounds are left untouched. The sign is tested before the
  // index is converted to size_t.
  if (!find(h) || index < 0 || index >= static_cast<int>(gMonitors.size())) return 0;
  const tyTVGMonitor& m = gMonitors[static_cast<size_t>(index)];
  left = m.left, top = m.top, right = m.right, bottom = m.bottom;
  return 1;
}

// ---- events -------------------------------------------------------------------------------------

void _SetOnPlayerStateChanged(DWORD h, tyTVGStateProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onState = proc; });
}
void _SetOnPlayerEndOfStream(DWORD h, tyTVGNotifyProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onEnd = proc; });
}
void _SetOnPlayerOpened(DWORD h, tyTVGNotifyProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onOpened = proc; });
}
void _SetOnInactive(DWORD h, tyTVGNotifyProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onInactive = proc; });
}
void _SetOnLastCommandCompleted(DWORD h, tyTVGNotifyProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onLastCommand = proc; });
}
void _SetOnReinitializing(DWORD h, tyTVGNotifyProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onReinit = proc; });
}
void _SetOnLog(DWORD h, tyTVGLogProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onLog = proc; });
}
void _SetOnMouseDown(DWORD h, tyTVGMouseProc* proc) {
  withGrabber(h, [&](tyGrabber& g) { g.onMouse = proc; });
}
std::string _GetLogString(DWORD, int) { return ""; }

DWORD JIX_TVG_Channel(DWORD h) {
  return readGrabber<DWORD>(h, 0, [](tyGrabber& g) { return g.channel; });
}

// For an unknown handle x and y stay as the caller set them.
void JIX_TVG_ZoomCenter(DWORD h, int& x, int& y) {
  withGrabber(h, [&](tyGrabber& g) { x = g.zoomX, y = g.zoomY; });
}
