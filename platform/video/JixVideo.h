#pragma once
// The video kits the program calls, on one FFmpeg engine: the xVideo call set
// (the default library); the DirectShow and TVideoGrabber sets build on it
// (JixDirectShow.h, JixTVideoGrabber.h).
//
// xVideo: a channel per opened file, with a decode thread of its own. The
// picture goes to the sink (VideoSink.h) of the "window handles" given; the
// sound goes to the audio library as a stream on its default output, and
// that stream's rendered position is the channel's clock (files without sound,
// or with no output open, run on the monotonic clock). A channel opened or
// paused keeps its frame decoded, so play starts within a frame. The END sync
// comes once per play-through, on the channel's own thread, while the kit
// holds none of its locks; every call may be made from there, StreamFree
// included. No call waits for a channel's thread.
//
// States: 1 playing, 2 paused, 3 stopped (also after the end, with the last
// frame kept on the window).
#include "VideoSink.h"

#include <cstdint>
#include <memory>

typedef uint32_t DWORD;
typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---- stream-create flags ----------------------------------------------------
constexpr DWORD xVideo_UNICODE = 0x80000000;
constexpr DWORD xVideo_STREAM_AUTOFREE = 0x40000;
constexpr DWORD xVideo_STREAM_DECODE = 0x200000;
constexpr DWORD xVideo_STREAM_MIX = 0x60000000;
constexpr DWORD xVideo_NOAUDIO_PROC = 0x80000;
constexpr DWORD xVideo_STREAM_AUTODVD = 0x4000000;
constexpr DWORD xVideo_STREAM_LOOP = 0x8000000;
constexpr DWORD xVideo_STREAM_3DSBS = 0x100000;
constexpr DWORD xVideo_STREAM_3DTB = 0x400000;
constexpr DWORD xVideo_STREAM_3D2D = 0x800000;

// ---- syncs --------------------------------------------------------------------
constexpr DWORD xVideo_SYNC_END = 1;
constexpr DWORD xVideo_SYNC_DVD_CHAPTER_START = 2;
constexpr DWORD xVideo_SYNC_DVD_TITLE_CHANGE = 3;
constexpr DWORD xVideo_SYNC_DVD_ERROR = 4;
constexpr DWORD xVideo_SYNC_REPAINT = 5;
constexpr DWORD xVideo_SYNC_VIDEO_SIZE_CHANGED = 6;
constexpr DWORD xVideo_SYNC_FORMATCHANGED = 7;
constexpr DWORD xVideo_SYNC_PAUSE = 8;
constexpr DWORD xVideo_SYNC_DEVICE_LOST = 9;
constexpr DWORD xVideo_SYNC_SLIDE = 10;
typedef DWORD xVideo_SYNCPROC(DWORD channel, DWORD type, DWORD data, void* user);

// ---- positions, states, attributes, options -----------------------------------
constexpr DWORD xVideo_POS_MILISEC = 2;
constexpr DWORD xVideo_POS_REFTIME = 3;   // 100-ns units
constexpr DWORD xVideo_STATE_PLAYING = 1;
constexpr DWORD xVideo_STATE_PAUSED = 2;
constexpr DWORD xVideo_STATE_STOPPED = 3;
constexpr DWORD xVideo_ATTRIB_VOL = 1;    // 0..100
constexpr DWORD xVideo_ATTRIB_PAN = 2;    // -100..100
constexpr DWORD xVideo_CONFIG_RENDERER = 4096;
constexpr DWORD xVideo_CONFIG_WINDOWLESS_HANDLE = 4097;
constexpr DWORD xVideo_CONFIG_WINDOWLESS_STREAMS = 4098;

// ---- error codes (xVideo_ErrorGetCode, per thread) ------------------------------
constexpr int xVideo_OK = 0;
constexpr int xVideo_ERROR_FILEOPEN = 2;    // the file cannot be opened or read
constexpr int xVideo_ERROR_HANDLE = 5;      // no such channel
constexpr int xVideo_ERROR_FORMAT = 6;      // no video stream, or a file FFmpeg cannot read
constexpr int xVideo_ERROR_INIT = 8;        // xVideo_Init not called, or the engine failed
constexpr int xVideo_ERROR_ILLPARAM = 20;
constexpr int xVideo_ERROR_CODEC = 44;      // no decoder, or no frame could be decoded

// Height in the second word, width in the third.
struct xVideo_ChannelInfo {
  DWORD nStreams = 0;        // 1 video only, 2 video and sound
  DWORD Height = 0;
  DWORD Width = 0;
  DWORD nFrameRateMilli = 0; // frames per 1000 s
  DWORD nAudioFreq = 0;      // 0 without sound
  DWORD nAudioChans = 0;
  double fDurationMs = 0;
};

// ---- start-up and close-down ----------------------------------------------------
// Starts the engine (FALSE when it cannot, and for the test switch: the
// environment variable JIX_VIDEO_FAIL_INIT set to 1). Window and flags are
// accepted and ignored.
BOOL xVideo_Init(uintptr_t window, DWORD flags);
// FALSE when the test switch says the engine is missing, so the program can
// treat the kit as not bound.
BOOL JIX_Video_EngineAvailable();
// Frees every channel and waits (up to 2 s) for their threads to end.
BOOL xVideo_Free();
// The program's version: major, minor and patch in the top three bytes.
DWORD xVideo_GetVersion();
// Plug-ins are not needed: any path gives a non-zero handle.
DWORD xVideo_LoadPlugin(const char* path, DWORD flags);
// Options 4096 (renderer 1..5), 4097 (window of the windowless renderers)
// and 4098 (windowless stream count) are kept until xVideo_Free (the sink
// draws every frame whatever they say); any other option or a renderer
// outside 1..5 fails with xVideo_ERROR_ILLPARAM.
BOOL xVideo_SetConfig(DWORD option, DWORD value);
// The value an option was given, 0 when none.
DWORD JIX_Video_GetConfig(DWORD option);
// The audio renderers: renderer n (1 onward) is output device n of the
// audio library; 0, the default renderer, is its default output.
DWORD xVideo_GetAudioRenderers(DWORD a, DWORD b, DWORD c);
// Moves a channel's sound to a renderer, while the channel does not play.
// FALSE with xVideo_ERROR_ILLPARAM for a renderer that does not exist, a
// channel without sound, or an output not open.
BOOL JIX_Video_ChannelSetAudioRenderer(DWORD channel, DWORD renderer);
// The code of this thread's last call: xVideo_OK after one that succeeded.
int xVideo_ErrorGetCode();

// ---- channels --------------------------------------------------------------------
// File names are UTF-8. The offset and length arguments are not used. 0 on
// failure, with the code from xVideo_ErrorGetCode.
DWORD xVideo_StreamCreateFile(const char* file, DWORD offset, DWORD length, DWORD flags);
// Bakes the channel's last frame into each of its surfaces, then frees it.
BOOL xVideo_StreamFree(DWORD channel);
BOOL xVideo_ChannelSetCallbackSync(DWORD channel, xVideo_SYNCPROC* proc, void* user = nullptr);
// Window index 0 is the main window: its picture goes into the rectangle of
// ChannelResizeWindow, else it fills the surface. Added windows show the
// whole frame scaled to their surface.
BOOL xVideo_ChannelSetWindow(DWORD channel, DWORD index, uintptr_t window);
DWORD xVideo_ChannelAddWindow(DWORD channel, uintptr_t window, DWORD renderer);
BOOL xVideo_ChannelResizeWindow(DWORD channel, DWORD index, int left, int top, int right, int bottom);
// The window's picture goes above the other pictures drawn on its surface.
BOOL xVideo_ChannelRaiseWindow(DWORD channel, DWORD index);
// The surface of every channel created with xVideo_STREAM_MIX; 0 detaches.
BOOL xVideo_SetMixingWindow(uintptr_t window);
BOOL xVideo_MixSetLayerAlpha(DWORD channel, DWORD index, DWORD unused, float opacity);
BOOL xVideo_ChannelSetAttribute(DWORD channel, DWORD attrib, float value);
BOOL xVideo_ChannelGetAttribute(DWORD channel, DWORD attrib, float* value);
// Play after the end starts again from the beginning.
BOOL xVideo_ChannelPlay(DWORD channel);
BOOL xVideo_ChannelPause(DWORD channel);
// Halts where it is (state 3); the frame stays.
BOOL xVideo_ChannelStop(DWORD channel);
// 0 for an unknown channel.
DWORD xVideo_ChannelGetState(DWORD channel);
// Mode 2 ms, mode 3 100-ns units; -1 for an unknown channel or mode.
double xVideo_ChannelGetPosition(DWORD channel, DWORD mode);
BOOL xVideo_ChannelSetPosition(DWORD channel, double position, DWORD mode);
double xVideo_ChannelGetLength(DWORD channel, DWORD mode);
BOOL xVideo_ChannelGetInfo(DWORD channel, xVideo_ChannelInfo* info);
// The current frame at the file's picture size; null when there is none.
std::shared_ptr<const tyVideoFrame> xVideo_ChannelGetBitmap(DWORD channel, DWORD flags);

// ---- thumbnails ----------------------------------------------------------------------
// A file's attached picture (a cover stored with it) scaled to width x
// height; null when the file has none. Stands in for the shell's thumbnail.
std::shared_ptr<const tyVideoFrame> JIX_Video_AttachedPicture(const char* file, int width, int height);

// ---- extensions of ours ----------------------------------------------------------------
// Up to when the frame that GetBitmap gives stands, in ms of the file; -1
// when none is shown yet. Right after a seek it is still the frame from
// before it, though the position already reads the new place.
double JIX_Video_ShownUntilMs(DWORD channel);

// ---- extensions of ours, for tests -------------------------------------------------
// Milliseconds of decoded sound waiting for the audio stream (0 without sound).
double JIX_Video_BufferedAudioMs(DWORD channel);
// The audio library's stream of the channel, 0 when it has none.
DWORD JIX_Video_AudioStream(DWORD channel);
// The channel plays but its sound waits for its first frame to be drawn.
bool JIX_Video_SoundWaitsForPicture(DWORD channel);
