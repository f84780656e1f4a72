#pragma once
// The TVideoGrabber call set (playback library 4) on the video engine: a
// grabber per handle, its player an engine channel, its two displays.
//
// Displays: the kit's displays float over the program's windows at desktop
// pixels. This platform has no floating video windows, so a display is
// drawn into the surface it lies over: the program names that surface and
// the surface's own desktop origin with JIX_TVG_SetDisplayHost, and the
// display's location (desktop pixels) is taken relative to that origin.
// Display 0 is active from the start; display 1 once _SetDisplayActive turns
// it on. Aspect mode 2 stretches the picture over the display, any other mode
// keeps the film's shape, centred. Zoom values are kept and read back, the
// picture is not zoomed.
//
// Player states: 0 closed, 1 stopped (also after the end), 2 paused (also
// just after an open), 3 playing. Events come on the caller's thread, except
// the end of stream and its state change, which come on the engine channel's
// thread. No kit lock is held while a handler runs.
//
// Times are 64-bit counts of 100 ns. Flags: -1 true, 0 false.
#include "VideoSink.h"

#include <cstdint>
#include <memory>
#include <string>

typedef uint32_t DWORD;

// ---- control ------------------------------------------------------------------
// 0 when the engine is missing (JIX_VIDEO_FAIL_INIT=1) or cannot start.
DWORD _CreateVideoGrabber(DWORD unused);
void _DestroyVideoGrabber(DWORD h);
void _SetCallbackSender(DWORD h, DWORD sender);
void _SetParentWindow(DWORD h, uintptr_t window);

// ---- displays -------------------------------------------------------------------
void _SetDisplayEmbedded(DWORD h, int d, int flag);
void _SetDisplayStayOnTop(DWORD h, int d, int flag);
void _SetDisplayAlphaBlendEnabled(DWORD h, int d, int flag);
void _SetDisplayAlphaBlendValue(DWORD h, int d, int value);   // 0 invisible .. 255
int _GetDisplayAlphaBlendValue(DWORD h, int d);
void _SetDisplayMouseMovesWindow(DWORD h, int d, int flag);
void _SetDisplayAspectRatio(DWORD h, int d, int mode);
void _SetDisplayActive(DWORD h, int d, int flag);
void _SetDisplayMonitor(DWORD h, int d, int monitor);
void _SetDisplayLocation(DWORD h, int d, int left, int top, int width, int height);
int _GetDisplayLeft(DWORD h, int d);
int _GetDisplayTop(DWORD h, int d);
int _GetDisplayWidth(DWORD h, int d);
int _GetDisplayHeight(DWORD h, int d);
// A number standing for the display's window (non-zero while the grabber
// exists); 0 for none.
uintptr_t _GetDisplayVideoWindowHandle(DWORD h, int d);
// Display d's picture goes above every other picture on its surface.
void JIX_TVG_DisplayOnTop(DWORD h, int d);
void _SetZoomCoeff(DWORD h, int z);
int _GetZoomCoeff(DWORD h);
void _SetZoomXCenter(DWORD h, int x);
void _SetZoomYCenter(DWORD h, int y);
// The surface under display d and that surface's desktop position.
void JIX_TVG_SetDisplayHost(DWORD h, int d, uintptr_t surface, int originLeft, int originTop);

// ---- player ----------------------------------------------------------------------
void _SetPlayerFileName(DWORD h, const std::string& path);
std::string _GetPlayerFileName(DWORD h);
void _SetPlayerForcedCodec(DWORD h, const std::string& codec);
void _SetAutoStartPlayer(DWORD h, int flag);
void _SetMuteAudioRendering(DWORD h, int flag);
// Video sound always goes to the audio library's default output: the
// renderer choice is kept only.
void _SetAudioRenderer(DWORD h, int index);
void _SetVideoRenderer(DWORD h, int value);
// Non-zero when the file opened. The stop position is not used.
int _OpenPlayer(DWORD h);
int _OpenPlayerAtTimePositions(DWORD h, int64_t start, int64_t stop, int unused1, int unused2);
int _RunPlayer(DWORD h);
int _PausePlayer(DWORD h);
int _StopPlayer(DWORD h);
int _ClosePlayer(DWORD h);
int _GetPlayerState(DWORD h);
int64_t _GetPlayerTimePosition(DWORD h);
void _SetPlayerTimePosition(DWORD h, int64_t position);
int64_t _GetPlayerDuration(DWORD h);
int _GetVideoWidth(DWORD h);
int _GetVideoHeight(DWORD h);
// The decoder's name, "n/a" when the stream exists but has no decoder, ""
// without the stream.
std::string _GetVideoCodec(DWORD h);
std::string _GetAudioCodec(DWORD h);
// 0 undefined (nothing open), 1 false, 2 true.
int _GetIsPlayerVideoStreamAvailable(DWORD h);
int _GetIsPlayerAudioStreamAvailable(DWORD h);
// Frame count and frame rate of the open file; false when nothing is open.
bool _AVIInfo(DWORD h, int64_t& frameCount, double& frameRate);
// The frame on the player now, scaled to width x height; null for none.
std::shared_ptr<const tyVideoFrame> _GetLastFrameAsHBITMAP(DWORD h, int, int, int, int, int, int, int width,
                                                            int height, int);
// 0..65535 and -32767..32767.
void _SetAudioVolume(DWORD h, int value);
void _SetAudioBalance(DWORD h, int value);

// ---- lists -------------------------------------------------------------------------
void _RefreshDevicesAndCompressorsLists(DWORD h);
// The audio library's output devices, by their names.
int _GetAudioRenderersCount(DWORD h);
std::string _GetAudioRenderers(DWORD h);
// Video capture devices (video4linux), one name a line.
int _GetVideoDevicesCount(DWORD h);
std::string _GetVideoDevices(DWORD h);
// The decoders the engine brings, under the names of the broad FFmpeg-based
// decoder filters the program looks for.
int _GetDirectShowFiltersCount(DWORD h);
std::string _GetDirectShowFilters(DWORD h);
// The monitors as the program's platform gives them (JIX_TVG_SetMonitors).
int _MonitorsCount(DWORD h);
int _MonitorBounds(DWORD h, int index, int& left, int& top, int& right, int& bottom);
struct tyTVGMonitor {
  int left = 0, top = 0, right = 0, bottom = 0;
};
void JIX_TVG_SetMonitors(const tyTVGMonitor* monitors, int count);

// ---- events ------------------------------------------------------------------------
typedef void tyTVGNotifyProc(void* object, DWORD sender);
typedef void tyTVGStateProc(void* object, DWORD sender, int oldState, int newState);
typedef void tyTVGLogProc(void* object, DWORD sender, int logType, const std::string& severity,
                          const std::string& infoMsg);
typedef void tyTVGMouseProc(void* object, DWORD sender, int display, int button, int shift, int x, int y);
void _SetOnPlayerStateChanged(DWORD h, tyTVGStateProc* proc);
void _SetOnPlayerEndOfStream(DWORD h, tyTVGNotifyProc* proc);
void _SetOnPlayerOpened(DWORD h, tyTVGNotifyProc* proc);
void _SetOnInactive(DWORD h, tyTVGNotifyProc* proc);
void _SetOnLastCommandCompleted(DWORD h, tyTVGNotifyProc* proc);
void _SetOnReinitializing(DWORD h, tyTVGNotifyProc* proc);
void _SetOnLog(DWORD h, tyTVGLogProc* proc);
void _SetOnMouseDown(DWORD h, tyTVGMouseProc* proc);
std::string _GetLogString(DWORD h, int logType);

// ---- extension of ours, for tests ----------------------------------------------------
// The engine channel that plays the grabber's file, 0 when none is open.
DWORD JIX_TVG_Channel(DWORD h);
// The zoom centre last set.
void JIX_TVG_ZoomCenter(DWORD h, int& x, int& y);
