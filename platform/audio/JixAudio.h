#pragma once
// The audio library the program calls: decoding streams, float mixers, splits,
// syncs, slides, levels, FFT, WAV encoding, tags and the multichannel "ASIO"
// calls (over JACK). All calls are safe from any thread.
//
// Procedures given to the library (MIXTIME syncs, DSPs, stream and ASIO
// procedures) run on the engine thread inside the render, at their exact
// frame, and may call the library again; a channel freed there is released
// after the render. The engine lets go of its lock while they run, so calls
// from other threads go on meanwhile (and act as if the procedure had made
// them). A thread inside BASS_ChannelLock keeps the engine still, procedures
// included.
//
// From any other thread, BASS_ChannelIsActive, BASS_ChannelGetPosition,
// BASS_Mixer_ChannelGetPosition, BASS_ChannelGetAttribute,
// BASS_ChannelIsSliding, BASS_ChannelGetLength, BASS_ChannelSeconds2Bytes
// and BASS_ChannelBytes2Seconds never wait: they read what the engine published at
// the end of its last block, or what the last call that changed a channel
// left (so a thread reads its own changes). Positions so read move in steps
// of one engine pass. BASS_ChannelSetAttribute, BASS_ChannelSlideAttribute,
// BASS_Mixer_ChannelFlags, BASS_Mixer_ChannelSetMatrix (up to 32 cells),
// BASS_ChannelPlay, BASS_ChannelPause, BASS_ChannelStop,
// BASS_ChannelSetPosition and BASS_Mixer_ChannelSetPosition never wait
// either: while the engine renders (or another thread is inside
// BASS_ChannelLock) they are queued, answered at once, read back by the
// calling thread at once, and take effect at the next block boundary, before
// any later call of that thread. BASS_ChannelGetLevel
// and BASS_ChannelGetData on a played channel or a mixer source (levels,
// samples, FFT) do not wait once a thread has read them: while the engine is
// busy they give what they gave that thread last; so does
// BASS_ASIO_ChannelGetLevel. Every other call
// takes the engine's lock and may wait for the render of one block (or for
// another thread's BASS_ChannelLock).
#include <cstdint>

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint64_t QWORD;
typedef int BOOL;
typedef DWORD HSTREAM;
typedef DWORD HSYNC;
typedef DWORD HDSP;
typedef DWORD HENCODE;
typedef DWORD HPLUGIN;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---- version ---------------------------------------------------------------
constexpr DWORD BASSVERSION = 0x0204;
DWORD BASS_GetVersion();
DWORD BASS_Mixer_GetVersion();
DWORD BASS_ASIO_GetVersion();
DWORD BASS_Encode_GetVersion();

// ---- error codes -----------------------------------------------------------
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;
constexpr int BASS_ERROR_DRIVER = 3;
constexpr int BASS_ERROR_HANDLE = 5;
constexpr int BASS_ERROR_FORMAT = 6;
constexpr int BASS_ERROR_POSITION = 7;
constexpr int BASS_ERROR_INIT = 8;
constexpr int BASS_ERROR_START = 9;
constexpr int BASS_ERROR_ALREADY = 14;
constexpr int BASS_ERROR_NOCHAN = 18;
constexpr int BASS_ERROR_ILLTYPE = 19;
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;
constexpr int BASS_ERROR_NOPLAY = 24;
constexpr int BASS_ERROR_FREQ = 25;
constexpr int BASS_ERROR_NOTFILE = 27;
constexpr int BASS_ERROR_CREATE = 33;
constexpr int BASS_ERROR_NOTAVAIL = 37;
constexpr int BASS_ERROR_DECODE = 38;
constexpr int BASS_ERROR_FILEFORM = 41;
constexpr int BASS_ERROR_SPEAKER = 42;
constexpr int BASS_ERROR_CODEC = 44;
constexpr int BASS_ERROR_ENDED = 45;
constexpr int BASS_ERROR_BUSY = 46;
constexpr int BASS_ERROR_UNKNOWN = -1;
constexpr int BASS_ERROR_WMA_LICENSE = 1000;

// ---- device flags and info -------------------------------------------------
constexpr DWORD BASS_DEVICE_CPSPEAKERS = 0x400;
constexpr DWORD BASS_DEVICE_SPEAKERS = 0x800;
constexpr DWORD BASS_DEVICE_ENABLED = 1;
constexpr DWORD BASS_DEVICE_DEFAULT = 2;
constexpr DWORD BASS_DEVICE_INIT = 4;

struct BASS_DEVICEINFO {
  const char* name;    // stable across replugging; device maps bind by it
  const char* driver;
  DWORD flags;         // BASS_DEVICE_ENABLED | DEFAULT | INIT
};

struct BASS_INFO {
  DWORD flags;
  DWORD latency;       // ms from a play call to the output
  DWORD minbuf;        // ms of the device period
  DWORD speakers;      // usable output channels
  DWORD freq;          // current output rate
};

// ---- config options --------------------------------------------------------
constexpr DWORD BASS_CONFIG_BUFFER = 0;
constexpr DWORD BASS_CONFIG_UPDATEPERIOD = 1;
constexpr DWORD BASS_CONFIG_GVOL_STREAM = 5;
constexpr DWORD BASS_CONFIG_FLOATDSP = 9;
constexpr DWORD BASS_CONFIG_UPDATETHREADS = 24;
constexpr DWORD BASS_CONFIG_VISTA_SPEAKERS = 38;
constexpr DWORD BASS_CONFIG_ASYNCFILE_BUFFER = 45;

// ---- stream and sample flags -----------------------------------------------
constexpr DWORD BASS_SAMPLE_MONO = 0x2;
constexpr DWORD BASS_SAMPLE_LOOP = 0x4;
constexpr DWORD BASS_SAMPLE_SOFTWARE = 0x10;
constexpr DWORD BASS_SAMPLE_FLOAT = 0x100;
constexpr DWORD BASS_STREAM_PRESCAN = 0x20000;
constexpr DWORD BASS_STREAM_AUTOFREE = 0x40000;
// BLOCK (with DECODE): the file is read as it is decoded, never held whole (a file up to 128 MB is
// otherwise read in at creation). For a long scan read by BASS_ChannelGetData; mixers and splits
// refuse such a stream (BASS_ERROR_NOTAVAIL): the engine would wait for its disk.
constexpr DWORD BASS_STREAM_BLOCK = 0x100000;
constexpr DWORD BASS_STREAM_DECODE = 0x200000;
constexpr DWORD BASS_ASYNCFILE = 0x40000000;
constexpr DWORD BASS_UNICODE = 0x80000000;

// Speaker placement: pair n (1..16) is device channels 2n-1 and 2n.
constexpr DWORD BASS_SPEAKER_FRONT = 0x1000000;
constexpr DWORD BASS_SPEAKER_REAR = 0x2000000;
constexpr DWORD BASS_SPEAKER_CENLFE = 0x3000000;
constexpr DWORD BASS_SPEAKER_REAR2 = 0x4000000;
constexpr DWORD BASS_SPEAKER_LEFT = 0x10000000;
constexpr DWORD BASS_SPEAKER_RIGHT = 0x20000000;
constexpr DWORD BASS_SPEAKER_FRONTLEFT = 0x11000000;
constexpr DWORD BASS_SPEAKER_FRONTRIGHT = 0x21000000;
constexpr DWORD BASS_SPEAKER_REARLEFT = 0x12000000;
constexpr DWORD BASS_SPEAKER_REARRIGHT = 0x22000000;
constexpr DWORD BASS_SPEAKER_CENTER = 0x13000000;
constexpr DWORD BASS_SPEAKER_LFE = 0x23000000;
constexpr DWORD BASS_SPEAKER_REAR2LEFT = 0x14000000;
constexpr DWORD BASS_SPEAKER_REAR2RIGHT = 0x24000000;
constexpr DWORD BASS_SPEAKER_N(DWORD n) { return n << 24; }

// ---- channel info ----------------------------------------------------------
constexpr DWORD BASS_CTYPE_STREAM = 0x10000;
constexpr DWORD BASS_CTYPE_STREAM_OGG = 0x10002;
constexpr DWORD BASS_CTYPE_STREAM_MP1 = 0x10003;
constexpr DWORD BASS_CTYPE_STREAM_MP2 = 0x10004;
constexpr DWORD BASS_CTYPE_STREAM_MP3 = 0x10005;
constexpr DWORD BASS_CTYPE_STREAM_AIFF = 0x10006;
constexpr DWORD BASS_CTYPE_STREAM_WMA = 0x10300;
constexpr DWORD BASS_CTYPE_STREAM_MIXER = 0x10800;
constexpr DWORD BASS_CTYPE_STREAM_SPLIT = 0x10801;
constexpr DWORD BASS_CTYPE_STREAM_WAV = 0x40000;  // low 16 bits: the WAV codec
constexpr DWORD BASS_CTYPE_STREAM_WAV_PCM = 0x50001;
constexpr DWORD BASS_CTYPE_STREAM_WAV_FLOAT = 0x50003;
constexpr DWORD BASS_CTYPE_STREAM_FLAC = 0x10900;
constexpr DWORD BASS_CTYPE_STREAM_OPUS = 0x11200;

struct BASS_CHANNELINFO {
  DWORD freq;
  DWORD chans;
  DWORD flags;
  DWORD ctype;
  DWORD origres;       // bits per sample of the source file, 0 if unknown
  HPLUGIN plugin;
  const char* filename;
};

// ---- positions, activity, attributes, data ---------------------------------
constexpr DWORD BASS_POS_BYTE = 0;
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;
constexpr DWORD BASS_ACTIVE_PAUSED = 3;
constexpr DWORD BASS_ATTRIB_FREQ = 1;
constexpr DWORD BASS_ATTRIB_VOL = 2;
constexpr DWORD BASS_ATTRIB_PAN = 3;
constexpr DWORD BASS_DATA_AVAILABLE = 0;
constexpr DWORD BASS_DATA_FLOAT = 0x40000000;
// With a sample read: a decoding channel gives its recent output, as a played
// one does, and keeps its data for whatever pulls it.
constexpr DWORD BASS_DATA_NOREMOVE = 0x10000000;
constexpr DWORD BASS_DATA_FFT2048 = 0x80000003;  // 1024 magnitudes of 2048 samples
constexpr DWORD BASS_STREAMPROC_END = 0x80000000;

// ---- syncs -----------------------------------------------------------------
constexpr DWORD BASS_SYNC_POS = 0;
constexpr DWORD BASS_SYNC_END = 2;
constexpr DWORD BASS_SYNC_ONETIME = 0x80000000;
constexpr DWORD BASS_SYNC_MIXTIME = 0x40000000;

typedef void SYNCPROC(HSYNC handle, DWORD channel, DWORD data, void* user);
typedef void DSPPROC(HDSP handle, DWORD channel, void* buffer, DWORD length, void* user);
typedef DWORD STREAMPROC(HSTREAM handle, void* buffer, DWORD length, void* user);

// ---- core calls ------------------------------------------------------------
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* dsguid);
BOOL BASS_Free();
BOOL BASS_Start();
BOOL BASS_Stop();
BOOL BASS_SetDevice(DWORD device);
DWORD BASS_GetDevice();
BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info);
BOOL BASS_GetInfo(BASS_INFO* info);
BOOL BASS_SetConfig(DWORD option, DWORD value);
DWORD BASS_GetConfig(DWORD option);
int BASS_ErrorGetCode();

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user);
BOOL BASS_StreamFree(HSTREAM handle);

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info);
QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode);
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
BOOL BASS_ChannelUpdate(DWORD handle, DWORD length);
BOOL BASS_ChannelLock(DWORD handle, BOOL lock);
DWORD BASS_ChannelFlags(DWORD handle, DWORD flags, DWORD mask);
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value);
BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value);
BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD time);
BOOL BASS_ChannelIsSliding(DWORD handle, DWORD attrib);
DWORD BASS_ChannelGetLevel(DWORD handle);
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync);
HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority);
BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp);
BOOL BASS_ChannelSetLink(DWORD handle, DWORD chan);
BOOL BASS_ChannelRemoveLink(DWORD handle, DWORD chan);

// ---- plug-ins ---------------------------------------------------------------
// FFmpeg decodes every format, so no plug-in file is ever loaded. The formats
// it decodes beyond the library's own (WAV, AIFF, MP3, MP2, MP1, OGG, WMA)
// are offered as plug-ins built into the library: JIX_Audio_BuiltInPlugins
// gives their handles, which BASS_PluginGetInfo describes and a stream of
// their format names in its BASS_CHANNELINFO.
struct BASS_PLUGINFORM {
  DWORD ctype;
  const char* name;
  const char* exts;  // "*.flac" patterns, ";" between them
};
struct BASS_PLUGININFO {
  DWORD version;
  DWORD formatc;
  const BASS_PLUGINFORM* formats;
};
HPLUGIN BASS_PluginLoad(const char* file, DWORD flags);
BOOL BASS_PluginFree(HPLUGIN handle);  // 0: all; a built-in one stays
const BASS_PLUGININFO* BASS_PluginGetInfo(HPLUGIN handle);
// Up to max built-in plug-in handles into handles; gives their count.
DWORD JIX_Audio_BuiltInPlugins(HPLUGIN* handles, DWORD max);
// The built-in plug-in that decodes streams of ctype, 0 none.
HPLUGIN JIX_Audio_PluginOfType(DWORD ctype);

// ---- mixer -----------------------------------------------------------------
constexpr DWORD BASS_MIXER_RESUME = 0x1000;
constexpr DWORD BASS_MIXER_POSEX = 0x2000;
constexpr DWORD BASS_MIXER_END = 0x10000;
constexpr DWORD BASS_MIXER_NONSTOP = 0x20000;
constexpr DWORD BASS_MIXER_MATRIX = 0x10000;
constexpr DWORD BASS_MIXER_DOWNMIX = 0x400000;
constexpr DWORD BASS_MIXER_BUFFER = 0x2000;
constexpr DWORD BASS_MIXER_LIMIT = 0x4000;
constexpr DWORD BASS_MIXER_NORAMPIN = 0x800000;
constexpr DWORD BASS_MIXER_PAUSE = 0x20000;
constexpr DWORD BASS_MIXER_CHAN_MATRIX = BASS_MIXER_MATRIX;
constexpr DWORD BASS_MIXER_CHAN_DOWNMIX = BASS_MIXER_DOWNMIX;
constexpr DWORD BASS_MIXER_CHAN_BUFFER = BASS_MIXER_BUFFER;
constexpr DWORD BASS_MIXER_CHAN_NORAMPIN = BASS_MIXER_NORAMPIN;
constexpr DWORD BASS_MIXER_CHAN_PAUSE = BASS_MIXER_PAUSE;

HSTREAM BASS_Mixer_StreamCreate(DWORD freq, DWORD chans, DWORD flags);
BOOL BASS_Mixer_StreamAddChannel(HSTREAM handle, DWORD channel, DWORD flags);
BOOL BASS_Mixer_ChannelRemove(DWORD handle);
DWORD BASS_Mixer_ChannelFlags(DWORD handle, DWORD flags, DWORD mask);
QWORD BASS_Mixer_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL BASS_Mixer_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);
// Rows are mixer outputs, columns source channels, row-major.
BOOL BASS_Mixer_ChannelSetMatrix(DWORD handle, const void* matrix);
BOOL BASS_Mixer_ChannelGetMatrix(DWORD handle, void* matrix);
HSYNC BASS_Mixer_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
BOOL BASS_Mixer_ChannelRemoveSync(DWORD handle, HSYNC sync);
DWORD BASS_Mixer_ChannelGetMixer(DWORD handle);

HSTREAM BASS_Split_StreamCreate(DWORD channel, DWORD flags, const int* chanmap);
BOOL BASS_Split_StreamReset(DWORD handle);
DWORD BASS_Split_StreamGetSource(HSTREAM handle);

// ---- encoding --------------------------------------------------------------
constexpr DWORD BASS_ENCODE_PCM = 0x40;
constexpr DWORD BASS_ENCODE_AUTOFREE = 0x40000;
typedef void ENCODEPROC(HENCODE handle, DWORD channel, const void* buffer, DWORD length, void* user);
// Writes a 16-bit PCM WAV of what passes through the channel; the file is
// finished when the channel is freed (AUTOFREE) or BASS_Encode_Stop.
HENCODE BASS_Encode_Start(DWORD handle, const char* cmdline, DWORD flags, ENCODEPROC* proc, void* user);
BOOL BASS_Encode_Stop(DWORD handle);

// ---- tags ------------------------------------------------------------------
// Formats a text from the file's tags: %TITL %ARTI %ALBM %GNRE %YEAR %CMNT
// %TRCK; other text is kept. Empty when the handle has no such tags.
const char* TAGS_Read(DWORD handle, const char* fmt);

// ---- multichannel "ASIO" devices (JACK, or the WAV-file device) ------------
constexpr DWORD BASS_ASIO_THREAD = 1;
constexpr DWORD BASS_ASIO_FORMAT_16BIT = 16;
constexpr DWORD BASS_ASIO_FORMAT_FLOAT = 19;
constexpr DWORD BASS_ASIO_RESET_ENABLE = 1;
constexpr DWORD BASS_ASIO_RESET_JOIN = 2;

struct BASS_ASIO_DEVICEINFO {
  const char* name;
  const char* driver;
};

struct BASS_ASIO_INFO {
  char name[32];
  DWORD version;
  DWORD inputs;
  DWORD outputs;
  DWORD bufmin;
  DWORD bufmax;
  DWORD bufpref;
  int bufgran;
  DWORD initflags;
};

typedef DWORD ASIOPROC(BOOL input, DWORD channel, void* buffer, DWORD length, void* user);

BOOL BASS_ASIO_GetDeviceInfo(DWORD device, BASS_ASIO_DEVICEINFO* info);
BOOL BASS_ASIO_Init(int device, DWORD flags);
BOOL BASS_ASIO_Free();
BOOL BASS_ASIO_SetDevice(DWORD device);
DWORD BASS_ASIO_GetDevice();
BOOL BASS_ASIO_GetInfo(BASS_ASIO_INFO* info);
int BASS_ASIO_ErrorGetCode();
double BASS_ASIO_GetRate();
BOOL BASS_ASIO_SetRate(double rate);
DWORD BASS_ASIO_GetLatency(BOOL input);
BOOL BASS_ASIO_ControlPanel();
BOOL BASS_ASIO_ChannelReset(BOOL input, int channel, DWORD flags);
BOOL BASS_ASIO_ChannelEnable(BOOL input, DWORD channel, ASIOPROC* proc, void* user);
BOOL BASS_ASIO_ChannelJoin(BOOL input, DWORD channel, int channel2);
BOOL BASS_ASIO_ChannelSetFormat(BOOL input, DWORD channel, DWORD format);
BOOL BASS_ASIO_ChannelSetRate(BOOL input, DWORD channel, double rate);
BOOL BASS_ASIO_ChannelSetVolume(BOOL input, int channel, float volume);
float BASS_ASIO_ChannelGetLevel(BOOL input, DWORD channel);
BOOL BASS_ASIO_Start(DWORD buflen, DWORD threads);
BOOL BASS_ASIO_Stop();
BOOL BASS_ASIO_IsStarted();

// ---- extensions of ours ------------------------------------------------------
// The frames output `device` has been given and not yet played, now, at its
// rate: how far what a played channel rendered is ahead of what is heard (0
// for "No sound" and the WAV file, which play what they take at once). Any
// thread, no wait.
DWORD JIX_Audio_DeviceUnheardFrames(DWORD device);
// Begins the close of every open output's device at once, without waiting,
// before each is freed: a BASS_Free after it waits only for what is left of
// its own close's time, so that a sound server that froze keeps the frees
// of all its outputs waiting that time once, not once each. The outputs
// play nothing more until they are freed.
void JIX_Audio_BeginClosingOutputs();
// Places a channel's first channel on device channel `first` (0-based) in
// place of the pair its speaker flags name, as wide as the flags make it (a
// mono stream fills two channels, one with LEFT or RIGHT): the flags name
// only pairs, so a range starting on a pair's right side or of more than two
// channels is placed here. -1 goes back to the flags. Error 42 when the
// channels would reach past the device's speakers (not for a decoding
// channel, which is placed where it is played).
BOOL JIX_Audio_ChannelSetSpeakerBase(DWORD handle, int first);

// ---- extensions of ours, for tests -----------------------------------------
// Switches every device to a virtual clock: nothing renders until
// JIX_Audio_Render, which renders that many frames on every started device
// (at its own rate) and dispatches the non-mixtime syncs, all before it returns.
void JIX_Audio_SetVirtualClock(BOOL on);
BOOL JIX_Audio_IsVirtualClock();
void JIX_Audio_Render(DWORD frames);
// Frames rendered so far by the virtual clock (for a millisecond test clock).
QWORD JIX_Audio_VirtualFrames();
// Marks a device as gone (as when a card is unplugged): it turns disabled
// and stops taking data, and the engine goes on with the others.
BOOL JIX_Audio_SimulateDeviceLoss(DWORD device);
// Looks again for the sound system's outputs (one plugged in since is added
// at the end; the devices listed keep their numbers, one gone turns
// disabled). FALSE, and nothing looked for, while one of them is open.
BOOL JIX_Audio_ListDevicesAgain();
// Of an open output: the buffers its device took while the engine ran and
// found fewer frames rendered than it took (filled with silence: ours), and
// those the device's own stream says it ran dry before (the feeder thread
// or what lies behind the device was late).
BOOL JIX_Audio_DeviceUnderflows(DWORD device, QWORD* ringShort, QWORD* deviceShort);
// Frames that a render decoded itself so far, because the decoding ahead of
// it had not reached them yet (a first jump to a new place, a worker left
// behind); every other frame of a compressed or long file came decoded.
QWORD JIX_Audio_DecodedInRender();
// The cycles JACK's process callback has rendered, the time they took in
// all, and the longest one since the last call (nanoseconds).
void JIX_Audio_JackCycles(QWORD* cycles, QWORD* totalNs, QWORD* maxNs);
// The cycles the callback found every output silent and wrote silence
// without rendering (counted apart from those above), and their time in all.
void JIX_Audio_JackQuietCycles(QWORD* cycles, QWORD* totalNs);
// TRUE while every output plays silence and will until something is played,
// unpaused, slid or synced, or a device is started: nothing sounds and no
// level, position or sync of a playing channel moves. Any thread, no wait.
BOOL JIX_Audio_OutputsQuiet();
