#pragma once
// The MIDI port layer: the WinMM-style calls the program uses, on the ALSA
// sequencer (one client of ours). Device numbers index the snapshot taken by
// the last midiInGetNumDevs / midiOutGetNumDevs. Names are UTF-8, at most 31
// bytes, without the sequencer's client:port numbers. When the sequencer
// cannot be opened both counts are 0 and every open fails.
//
// Input callbacks run on the layer's input thread. Sends may come from any
// thread (one lock per output handle).
#include <cstddef>
#include <cstdint>

using MMRESULT = unsigned;
using HMIDIIN = std::uintptr_t;  // 0 is never a handle
using HMIDIOUT = std::uintptr_t;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;
constexpr MMRESULT MIDIERR_NOTREADY = 67;  // output queue full: try again

// Input callback messages.
constexpr unsigned MIM_OPEN = 961;
constexpr unsigned MIM_CLOSE = 962;
constexpr unsigned MIM_DATA = 963;      // p1 = status | d1 << 8 | d2 << 16, p2 = ms since midiInStart
constexpr unsigned MIM_LONGDATA = 964;  // p1 = the MIDIHDR*, p2 = ms since midiInStart
constexpr unsigned MIM_ERROR = 965;
constexpr unsigned MIM_LONGERROR = 966;
constexpr unsigned MIM_MOREDATA = 972;

constexpr std::uint32_t CALLBACK_NULL = 0;
constexpr std::uint32_t CALLBACK_FUNCTION = 0x30000;

constexpr std::uint32_t MHDR_DONE = 1;
constexpr std::uint32_t MHDR_PREPARED = 2;
constexpr std::uint32_t MHDR_INQUEUE = 4;

struct MIDIHDR {
  char* lpData = nullptr;
  std::uint32_t dwBufferLength = 0;
  std::uint32_t dwBytesRecorded = 0;
  std::uintptr_t dwUser = 0;
  std::uint32_t dwFlags = 0;
};

constexpr int MAXPNAMELEN = 32;
struct MIDIINCAPSW {
  char szPname[MAXPNAMELEN]{};
};
struct MIDIOUTCAPSW {
  char szPname[MAXPNAMELEN]{};
};

using MidiInCallback = void (*)(HMIDIIN h, unsigned wMsg, std::uintptr_t dwInstance, std::uintptr_t dwParam1,
                                std::uintptr_t dwParam2);

unsigned midiInGetNumDevs();
unsigned midiOutGetNumDevs();
MMRESULT midiInGetDevCapsW(unsigned id, MIDIINCAPSW* caps, unsigned cbCaps);
MMRESULT midiOutGetDevCapsW(unsigned id, MIDIOUTCAPSW* caps, unsigned cbCaps);

// callback is a MidiInCallback cast to an integer (flags CALLBACK_FUNCTION).
MMRESULT midiInOpen(HMIDIIN* ph, unsigned id, std::uintptr_t callback, std::uintptr_t instance, std::uint32_t flags);
MMRESULT midiInPrepareHeader(HMIDIIN h, MIDIHDR* hdr, unsigned cbHdr);
MMRESULT midiInUnprepareHeader(HMIDIIN h, MIDIHDR* hdr, unsigned cbHdr);
// Arms a SysEx receive buffer: filled by the next SysEx, then handed back
// with MIM_LONGDATA (dwBytesRecorded = its length). SysEx that arrives while
// no buffer is armed is dropped.
MMRESULT midiInAddBuffer(HMIDIIN h, MIDIHDR* hdr, unsigned cbHdr);
MMRESULT midiInStart(HMIDIIN h);
MMRESULT midiInStop(HMIDIIN h);
// Stops input and hands every armed buffer back (MIM_LONGDATA, done).
MMRESULT midiInReset(HMIDIIN h);
// After it returns no callback of this handle runs any more.
MMRESULT midiInClose(HMIDIIN h);

MMRESULT midiOutOpen(HMIDIOUT* ph, unsigned id, std::uintptr_t callback, std::uintptr_t instance,
                     std::uint32_t flags);
MMRESULT midiOutClose(HMIDIOUT h);
MMRESULT midiOutShortMsg(HMIDIOUT h, std::uint32_t msg);
MMRESULT midiOutPrepareHeader(HMIDIOUT h, MIDIHDR* hdr, unsigned cbHdr);
MMRESULT midiOutUnprepareHeader(HMIDIOUT h, MIDIHDR* hdr, unsigned cbHdr);
// Sends the dwBufferLength bytes as they stand (SysEx or any other bytes).
MMRESULT midiOutLongMsg(HMIDIOUT h, MIDIHDR* hdr, unsigned cbHdr);

// Thru: every message arriving on the input is also sent on the output.
MMRESULT midiConnect(HMIDIIN hIn, HMIDIOUT hOut, void* reserved);
MMRESULT midiDisconnect(HMIDIIN hIn, HMIDIOUT hOut, void* reserved);

// Lets go of the sequencer client at close-down, after every port has been
// closed: its input thread ends and the system no longer lists our ports.
// Afterwards both counts are 0 and every open fails.
void midiRelease();

// English text of a result, truncated to cchText - 1 bytes.
MMRESULT midiOutGetErrorTextW(MMRESULT code, char* text, unsigned cchText);
MMRESULT midiInGetErrorTextW(MMRESULT code, char* text, unsigned cchText);

// ---- The in-process loopback back end for tests. Chosen at first use when
// the environment variable JIX_MIDI_LOOPBACK holds port names separated by
// ';' (each name is one output and one input of that name: bytes sent on
// the output arrive on the input's thread), or at any time by
// midiLoopbackUse. Never used by the program itself.
#include <string>
#include <vector>
struct MidiLoopbackSend {
  std::string sPort;
  std::vector<std::uint8_t> bytes;
};
void midiLoopbackUse(const std::vector<std::string>& portNames);
bool midiLoopbackActive();
std::vector<MidiLoopbackSend> midiLoopbackSends();  // every send that went out, in order
void midiLoopbackClearSends();
// The next n sends (on any port) fail with MIDIERR_NOTREADY; returns how many
// sends so far were refused by this hook.
void midiLoopbackFailSends(int n);
int midiLoopbackRefusedSends();
// Bytes arriving on an input from outside, as a device would send them.
void midiLoopbackInject(const std::string& sPort, const std::vector<std::uint8_t>& bytes);
// Waits, at most nTimeoutMs, until the input thread has handed on all bytes
// injected or sent so far, with all the receiver did with them; false when
// it had not by then, or without the loopback. Called from the thread that
// chooses the back end.
bool midiLoopbackWaitDelivered(int nTimeoutMs);

// ---- The high-resolution counter that paces MIDI timecode: ticks of the
// monotonic clock in nanoseconds (frequency 1e9). Tests may make it follow
// another clock (nanoseconds); nullptr goes back to the monotonic clock.
bool QueryPerformanceFrequency(std::int64_t* pFrequency);
bool QueryPerformanceCounter(std::int64_t* pCount);
void midiSetCounterClock(std::int64_t (*pfnNanoseconds)());
// The calling thread's timer slack (how late the kernel may end its sleeps),
// so that 1 ms sleeps hold; false when the system refused.
bool midiSetThreadTimerSlack(long nNanoseconds);
