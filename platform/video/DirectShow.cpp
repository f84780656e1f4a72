// The DirectShow media table over engine channels. A media's graph is its
// event queue and, once a file is rendered, its engine channel; the queue is
// filled from the engine's end sync and drained by OnMediaEvent.
#include "JixDirectShow.h"
#include "JixVideo.h"
#include "VideoChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

namespace {

constexpr int kFailed = -2147467259;   // the usual "unspecified failure" result

struct tyMedia {
  DWORD channel = 0;
  uintptr_t window = 0;
  float aspect = 0;
  int left = 0, top = 0, width = 0, height = 0;
  // The picture inside the window: its top and height there (a kept shape
  // letterboxes it); a resize that gives no height keeps them.
  int destTop = 0, destHeight = 0;
  std::string error;
};

// Main thread only, as the callers are.
std::map<int, tyMedia>& table() {
  static std::map<int, tyMedia> t;
  return t;
}

tyMedia* media(int n) {
  auto it = table().find(n);
  return it == table().end() ? nullptr : &it->second;
}

DWORD channelOf(int n) {
  tyMedia* m = media(n);
  return m ? m->channel : 0;
}

// The graphs' event queues by media number. The end comes on the engine
// channel's thread, so the queues have their own lock; a media without a
// graph has no queue and its events are dropped.
std::mutex gEventsLock;
std::map<int, std::deque<long>> gEvents;

uint32_t graphEnded(uint32_t, uint32_t nSync, uint32_t, void* user) {
  if (nSync != xVideo_SYNC_END) return 0;
  std::lock_guard lk(gEventsLock);
  auto it = gEvents.find(static_cast<int>(reinterpret_cast<intptr_t>(user)));
  if (it != gEvents.end()) it->second.push_back(JIX_EC_COMPLETE);
  return 0;
}

bool takeEvent(int n, long& code) {
  std::lock_guard lk(gEventsLock);
  auto it = gEvents.find(n);
  if (it == gEvents.end() || it->second.empty()) return false;
  code = it->second.front();
  it->second.pop_front();
  return true;
}

void place(const tyMedia& m) {
  xVideo_ChannelResizeWindow(m.channel, 0, m.left, m.top + m.destTop, m.left + m.width,
                             m.top + m.destTop + m.destHeight);
}

}  // namespace

int InitMedia(int nMedia) {
  table()[nMedia];
  return 1;
}

void ReleaseMediaGraph(int nMedia) {
  tyMedia* m = media(nMedia);
  if (!m) return;
  // Cleared as it is let go: a second release finds nothing to release.
  if (const DWORD ch = m->channel) {
    m->channel = 0;
    jixvideo::freeChannel(ch, false);
  }
  m->window = 0;
  std::lock_guard lk(gEventsLock);
  gEvents.erase(nMedia);
}

// The engine needs nothing more to make a graph: the channel that holds the
// film is made by the render. A graph left by an earlier load of the same
// number goes first.
int CreateMediaGraph(int nMedia) {
  tyMedia* m = media(nMedia);
  if (!m) return 0;
  ReleaseMediaGraph(nMedia);
  std::lock_guard lk(gEventsLock);
  gEvents[nMedia];
  return 1;
}

int LoadMedia(int nMedia, const std::string& sFileName, uintptr_t, int) {
  tyMedia* m = media(nMedia);
  if (!m || !CreateMediaGraph(nMedia)) return 0;
  m->error.clear();
  // Without the engine nothing renders, even when it was running before.
  if (xVideo_Init(0, 0)) m->channel = xVideo_StreamCreateFile(sFileName.c_str(), 0, 0, xVideo_UNICODE);
  if (!m->channel) {
    m->error = "Error: Rendering file failed: " + std::to_string(xVideo_ErrorGetCode());
    return 0;
  }
  xVideo_ChannelSetCallbackSync(m->channel, graphEnded, reinterpret_cast<void*>(static_cast<intptr_t>(nMedia)));
  xVideo_ChannelInfo info;
  xVideo_ChannelGetInfo(m->channel, &info);
  m->width = static_cast<int>(info.Width);
  m->height = static_cast<int>(info.Height);
  m->aspect = info.Height ? static_cast<float>(info.Width) / info.Height : 0;
  return 1;
}

std::string MediaErrorText(int nMedia) {
  tyMedia* m = media(nMedia);
  return m ? m->error : std::string();
}

int PlayMedia(int nMedia) {
  if (!media(nMedia)) return 0;
  return xVideo_ChannelPlay(channelOf(nMedia)) ? 0 : kFailed;
}

int PauseMedia(int nMedia) {
  if (!media(nMedia)) return 0;
  return xVideo_ChannelPause(channelOf(nMedia)) ? 0 : kFailed;
}

int MediaState(int nMedia) {
  switch (xVideo_ChannelGetState(channelOf(nMedia))) {
    case xVideo_STATE_PLAYING: return 2;
    case xVideo_STATE_PAUSED: return 1;
    default: return 0;
  }
}

int MediaSeek(int nMedia, int64_t qPosition) {
  if (!media(nMedia)) return 0;
  return xVideo_ChannelSetPosition(channelOf(nMedia), static_cast<double>(qPosition), xVideo_POS_MILISEC) ? 0 : kFailed;
}

namespace {

int64_t inFormat(int nMedia, double ms, int nFormat) {
  if (ms < 0) return 0;
  if (nFormat == 10) return static_cast<int64_t>(ms);
  if (nFormat != 9) return 0;
  xVideo_ChannelInfo info;
  if (!xVideo_ChannelGetInfo(channelOf(nMedia), &info) || !info.nFrameRateMilli) return 0;
  return std::llround(ms / (1000000.0 / info.nFrameRateMilli));
}

}  // namespace

int64_t MediaPosition(int nMedia, int nFormat) {
  if (!media(nMedia)) return 0;
  return inFormat(nMedia, xVideo_ChannelGetPosition(channelOf(nMedia), xVideo_POS_MILISEC), nFormat);
}

int64_t MediaLength(int nMedia, int nFormat) {
  if (!media(nMedia)) return 0;
  return inFormat(nMedia, xVideo_ChannelGetLength(channelOf(nMedia), xVideo_POS_MILISEC), nFormat);
}

int MediaWidth(int nMedia) {
  tyMedia* m = media(nMedia);
  return m ? m->width : 0;
}

int MediaHeight(int nMedia) {
  tyMedia* m = media(nMedia);
  return m ? m->height : 0;
}

void MediaPutVolume(int nMedia, float fDB) {
  // Below -85 dB the graph's volume is left as it is. The graph cannot
  // amplify: a level above 0 dB (a production that goes to +12 dB) plays at
  // full volume, as the other video libraries play it, rather than keeping
  // whatever quieter volume the video had before.
  if (!(fDB > -85.0f)) return;
  // Hundredths of a dB as the graph takes them; nothing louder than 0 dB.
  float db = std::min(0.0f, std::round(fDB * 100.0f) / 100.0f);
  xVideo_ChannelSetAttribute(channelOf(nMedia), xVideo_ATTRIB_VOL, 100.0f * std::pow(10.0f, db / 20.0f));
}

void MediaPutBalance(int nMedia, int nBalance) {
  xVideo_ChannelSetAttribute(channelOf(nMedia), xVideo_ATTRIB_PAN, static_cast<float>(nBalance));
}

// Every renderer choice of the load draws into the window it is given, the
// windowless ones (the default among them) too: a video is never left
// unshown behind a warning that its renderer takes no owner window.
void SetMediaWindow(int nMedia, uintptr_t hWindow, uintptr_t) {
  tyMedia* m = media(nMedia);
  if (!m || !hWindow || !m->channel) return;
  m->window = hWindow;
  xVideo_ChannelSetWindow(m->channel, 0, hWindow);
  m->destTop = 0;
  m->destHeight = m->height;
  place(*m);
}

void ResizeMedia(int nMedia, int nLeft, int nTop, int nWidth, int nHeight, int bKeepAspect) {
  tyMedia* m = media(nMedia);
  if (!m || !m->channel) return;
  if (nLeft != -1) m->left = nLeft;
  if (nTop != -1) m->top = nTop;
  if (nWidth != -1) m->width = nWidth;
  if (nHeight != -1) {
    m->height = nHeight;
    if (bKeepAspect && m->aspect > 0) {
      m->destTop = static_cast<int>(std::lround(nHeight / 2.0 - m->width / m->aspect / 2.0));
      m->destHeight = static_cast<int>(std::lround(m->width / m->aspect));
    } else {
      m->destTop = 0;
      m->destHeight = nHeight;
    }
  }
  place(*m);
}

void OnMediaEvent(int nMedia) {
  if (!media(nMedia)) return;
  // A complete graph is stopped; every event is taken off the queue.
  for (long code = 0; takeEvent(nMedia, code);)
    if (code == JIX_EC_COMPLETE) xVideo_ChannelStop(channelOf(nMedia));
}

void CloseMedia(int nMedia) {
  tyMedia* m = media(nMedia);
  if (!m) return;
  if (m->channel && xVideo_ChannelGetState(m->channel) != xVideo_STATE_STOPPED) xVideo_ChannelStop(m->channel);
  // Freeing the channel takes its picture off the window.
  ReleaseMediaGraph(nMedia);
}

void FreeMedia(int nMedia) {
  if (nMedia == -1 || !media(nMedia)) return;
  CloseMedia(nMedia);
  table().erase(nMedia);
}

double MediaFrameRate(int nMedia) {
  xVideo_ChannelInfo info;
  if (!xVideo_ChannelGetInfo(channelOf(nMedia), &info)) return 0;
  return info.nFrameRateMilli / 1000.0;
}

void MediaSilence(int nMedia) {
  xVideo_ChannelSetAttribute(channelOf(nMedia), xVideo_ATTRIB_VOL, 0.0f);
  xVideo_ChannelSetAttribute(channelOf(nMedia), xVideo_ATTRIB_PAN, 0.0f);
}

std::shared_ptr<const tyVideoFrame> MediaCurrentImage(int nMedia) {
  const DWORD ch = channelOf(nMedia);
  return ch ? xVideo_ChannelGetBitmap(ch, 0) : nullptr;
}

uint32_t JIX_Media_Channel(int nMedia) { return channelOf(nMedia); }

int JIX_Media_EventCount(int nMedia) {
  std::lock_guard lk(gEventsLock);
  auto it = gEvents.find(nMedia);
  return it == gEvents.end() ? 0 : static_cast<int>(it->second.size());
}
