// The WinMM-style calls over the chosen back end: handles, device snapshots,
// the SysEx receive buffers and the byte stream parser of the inputs.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "MidiBackend.h"

namespace {

// Turns the WinMM-style calls into back end calls, and arriving bytes into callbacks. Counting
// devices takes the snapshot that ids index; opening one makes a handle, which is also the back
// end's token. Input runs from midiCoreReceive through parse to the thru outputs and the callback,
// under the InPort's lock; output runs through sendBytes under the OutPort's lock. gm may be taken
// while a port's lock is held, never the other way round. Ports are shared pointers, so one that
// is closed lives until its last user is done.
struct InPort {
  std::recursive_mutex m;  // held while a callback runs; close waits for it
  bool bClosed = false;
  bool bClosing = false;  // its close has begun: no buffer may be armed
  bool bStarted = false;
  std::chrono::steady_clock::time_point tStart{};
  MidiInCallback fn = nullptr;
  std::uintptr_t instance = 0;
  std::vector<MIDIHDR*> armed;
  std::vector<HMIDIOUT> thru;
  // Parser state.
  std::uint8_t status = 0;      // running status of the message being read
  std::uint8_t data[2]{};
  int nData = 0;
  bool bSysEx = false;          // inside F0 ... F7
  MIDIHDR* sysHdr = nullptr;    // the armed buffer being filled, if any
  std::vector<std::uint8_t> sysBytes;  // the SysEx as received (for thru)
};

// The lock keeps the sends of one handle whole and in turn, and makes closing wait for them;
// different handles do not hold each other up here.
struct OutPort {
  std::mutex m;
};

std::mutex gm;  // guards everything below
std::unique_ptr<MidiBackend> gBackend;
// Tells "not chosen yet" from "chosen, but null", so a sequencer that could not be opened is not
// tried again on each call.
bool gbChosen = false;
std::vector<MidiPortRef> gIns, gOuts;  // the snapshots
std::map<HMIDIIN, std::shared_ptr<InPort>> gInPorts;
std::map<HMIDIOUT, std::shared_ptr<OutPort>> gOutPorts;
// Starts at 1 because 0 is never a handle. Inputs and outputs share the counter and it is not set
// back when the back end changes, so a stale handle finds nothing.
std::uintptr_t gNextHandle = 1;

// Empty names are dropped: "A;;B;" gives A and B.
std::vector<std::string> splitNames(const char* s) {
  std::vector<std::string> names;
  std::string cur;
  for (const char* p = s; *p; ++p) {
    if (*p == ';') {
      if (!cur.empty()) names.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) names.push_back(cur);
  return names;
}

// Under gm.
MidiBackend* backend() {
  if (!gbChosen) {
    gbChosen = true;
    const char* loop = std::getenv("JIX_MIDI_LOOPBACK");
    // A variable that is set but empty counts as not set.
    gBackend = loop && *loop ? midiLoopbackBackend(splitNames(loop)) : midiAlsaBackend();
  }
  return gBackend.get();
}

// The pointer is copied under gm and keeps the port alive after gm is released, even if another
// thread closes the handle meanwhile.
std::shared_ptr<InPort> findIn(HMIDIIN h) {
  std::lock_guard<std::mutex> g(gm);
  auto it = gInPorts.find(h);
  return it == gInPorts.end() ? nullptr : it->second;
}
std::shared_ptr<OutPort> findOut(HMIDIOUT h) {
  std::lock_guard<std::mutex> g(gm);
  auto it = gOutPorts.find(h);
  return it == gOutPorts.end() ? nullptr : it->second;
}

unsigned snapshot(bool bInput) {
  std::lock_guard<std::mutex> g(gm);
  MidiBackend* b = backend();
  std::vector<MidiPortRef>& v = bInput ? gIns : gOuts;
  // Only the list of the direction asked for is replaced. From here on ids mean the new list, so
  // an id kept from an earlier count may name another device.
  v = b ? b->listPorts(bInput) : std::vector<MidiPortRef>{};
  return static_cast<unsigned>(v.size());
}

MMRESULT caps(bool bInput, unsigned id, char* name, unsigned cbCaps, unsigned cbNeeded) {
  if (!name || cbCaps < cbNeeded) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> g(gm);
  const std::vector<MidiPortRef>& v = bInput ? gIns : gOuts;
  if (id >= v.size()) return MMSYSERR_BADDEVICEID;
  // The zero fill supplies the terminator, as at most 31 of the 32 bytes are copied.
  std::memset(name, 0, MAXPNAMELEN);
  std::memcpy(name, v[id].sName.data(), std::min<std::size_t>(v[id].sName.size(), MAXPNAMELEN - 1));
  return MMSYSERR_NOERROR;
}

std::uintptr_t msSince(const InPort& in) {
  return static_cast<std::uintptr_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - in.tStart).count());
}

MMRESULT sendBytes(HMIDIOUT h, const std::uint8_t* p, std::size_t n);

// Under in.m.
void forward(InPort& in, const std::uint8_t* p, std::size_t n) {
  // Results are ignored: an output that is closed or busy must not hold up the input.
  for (HMIDIOUT h : in.thru) sendBytes(h, p, n);
}

// Thru gets only the bytes the message has, the callback always three, with 0 for the missing
// ones. 90 3C 40 gives p1 = 0x403C90; C0 05 gives 0x05C0 and sends two bytes. The status is
// written out even when it came from running status.
void deliverShort(HMIDIIN h, InPort& in, std::uint8_t status, int nData, const std::uint8_t* d) {
  const std::uint8_t bytes[3] = {status, nData > 0 ? d[0] : std::uint8_t{0}, nData > 1 ? d[1] : std::uint8_t{0}};
  forward(in, bytes, 1 + nData);
  if (in.fn) in.fn(h, MIM_DATA, in.instance, bytes[0] | bytes[1] << 8 | bytes[2] << 16, msSince(in));
}

// Hands the filled buffer back (at F7, a full buffer or an interrupting status).
void endSysEx(HMIDIIN h, InPort& in) {
  if (in.sysHdr) {
    MIDIHDR* hdr = in.sysHdr;
    // The header is let go and its flags are set before the callback, which may unprepare it or
    // arm it again at once; both are refused while MHDR_INQUEUE is set.
    in.sysHdr = nullptr;
    hdr->dwFlags = (hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    if (in.fn) in.fn(h, MIM_LONGDATA, in.instance, reinterpret_cast<std::uintptr_t>(hdr), msSince(in));
  }
}

// sysBytes takes every byte, for thru, whether or not a buffer is armed; the buffer takes only
// what fits.
void sysExByte(InPort& in, std::uint8_t b) {
  in.sysBytes.push_back(b);
  if (in.sysHdr && in.sysHdr->dwBytesRecorded < in.sysHdr->dwBufferLength)
    in.sysHdr->lpData[in.sysHdr->dwBytesRecorded++] = static_cast<char>(b);
}

int dataCount(std::uint8_t status) {
  // The mask joins Cx and Dx, the two kinds with one data byte: 0xD3 & 0xE0 is 0xC0, so 1; 0x93 &
  // 0xE0 is 0x80, so 2.
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 1 : 2;
  if (status == 0xF1 || status == 0xF3) return 1;
  if (status == 0xF2) return 2;
  return 0;
}

// All state is kept in the port, so a message may be split over calls at any byte. With running
// status, 90 3C 40 3E 40 gives two messages, 90 3C 40 and 90 3E 40.
void parse(HMIDIIN h, InPort& in, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = p[i];
    if (b >= 0xF8) {  // real time: may come anywhere, even inside SysEx
      // Leaves status and nData alone, so the message it interrupts goes on afterwards.
      deliverShort(h, in, b, 0, nullptr);
      continue;
    }
    if (in.bSysEx) {
      if (b < 0x80 || b == 0xF7) {
        sysExByte(in, b);
        // With a 4-byte buffer, F0 7E 01 02 03 F7 is handed back at 02; 03 and F7 then reach only
        // sysBytes. If F7 itself fills the buffer, the F7 branch below is taken and the buffer is
        // still handed back once.
        const bool bFull = in.sysHdr && in.sysHdr->dwBytesRecorded >= in.sysHdr->dwBufferLength;
        if (b == 0xF7) {
          in.bSysEx = false;
          // Thru sends a SysEx whole, once F7 has come; one that is cut off by another status is
          // not forwarded.
          forward(in, in.sysBytes.data(), in.sysBytes.size());
          endSysEx(h, in);
        } else if (bFull) {
          endSysEx(h, in);  // the rest is dropped: there is only one buffer
        }
        continue;
      }
      // The byte is not used up here: it goes on below as the start of the next message.
      in.bSysEx = false;  // a status byte ends an unterminated SysEx
      endSysEx(h, in);
    }
    if (b == 0xF0) {
      in.bSysEx = true;
      in.status = 0;
      in.sysBytes.clear();
      // Buffers are filled in the order they were armed. With none armed sysHdr stays null, and
      // the message goes to thru alone.
      if (!in.armed.empty()) {
        in.sysHdr = in.armed.front();
        in.armed.erase(in.armed.begin());
        in.sysHdr->dwBytesRecorded = 0;
      }
      sysExByte(in, b);
      continue;
    }
    if (b >= 0x80) {
      // A stray F7 is not delivered, but it ends running status.
      in.status = b == 0xF7 ? 0 : b;
      in.nData = 0;
      // A system message without data bytes is complete already.
      if (in.status && dataCount(b) == 0) {
        deliverShort(h, in, b, 0, nullptr);
        in.status = 0;
      }
      continue;
    }
    if (!in.status) continue;  // data without a status
    in.data[in.nData++] = b;
    if (in.nData == dataCount(in.status)) {
      deliverShort(h, in, in.status, in.nData, in.data);
      // The status stays, so further data bytes start another message of the same kind.
      in.nData = 0;
      if (in.status >= 0xF0) in.status = 0;  // no running status for system messages
    }
  }
}

MMRESULT sendBytes(HMIDIOUT h, const std::uint8_t* p, std::size_t n) {
  std::shared_ptr<OutPort> out = findOut(h);
  if (!out) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::mutex> g(out->m);
  MidiBackend* b;
  {
    // gm is held only to read the pointer, so a slow send does not block the rest of the layer.
    std::lock_guard<std::mutex> g2(gm);
    b = gBackend.get();
  }
  return b ? b->send(h, p, n) : MMSYSERR_NODRIVER;
}

MMRESULT errorText(MMRESULT code, char* text, unsigned cch) {
  if (!text || cch == 0) return MMSYSERR_INVALPARAM;
  const char* s;
  switch (code) {
    case MMSYSERR_NOERROR: s = "The specified command was carried out."; break;
    case MMSYSERR_ERROR: s = "Undefined external error."; break;
    case MMSYSERR_BADDEVICEID: s = "A device ID has been used that is out of range for your system."; break;
    case MMSYSERR_INVALHANDLE: s = "An invalid handle was passed to a system function."; break;
    case MMSYSERR_NODRIVER: s = "There is no driver installed on your system."; break;
    case MMSYSERR_NOMEM: s = "Not enough memory available for this task."; break;
    case MMSYSERR_INVALFLAG: s = "An invalid flag was passed to a system function."; break;
    case MMSYSERR_INVALPARAM: s = "An invalid parameter was passed to a system function."; break;
    case MIDIERR_UNPREPARED: s = "The header was not prepared."; break;
    case MIDIERR_STILLPLAYING: s = "The buffer is still in use."; break;
    case MIDIERR_NOTREADY: s = "The port is busy: its output queue is full. Try again later."; break;
    default: s = "Unknown MIDI error."; break;
  }
  // Leaves room for the terminator: with cch = 11, "The buffer is still in use." becomes "The
  // buffer"; with cch = 1 the text is empty.
  std::size_t len = std::min<std::size_t>(std::strlen(s), cch - 1);
  std::memcpy(text, s, len);
  text[len] = 0;
  return MMSYSERR_NOERROR;
}

}  // namespace

// Looks at the first byte that would be cut off and steps back while it continues a character.
// With 30 ASCII bytes and then a two-byte character, n goes from 31 to 30 and the whole character
// is left out.
std::string midiPortName(const std::string& s) {
  if (s.size() <= MAXPNAMELEN - 1) return s;
  std::size_t n = MAXPNAMELEN - 1;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // not inside a character
  return s.substr(0, n);
}

void midiCoreReceive(std::uintptr_t token, const std::uint8_t* p, std::size_t n) {
  std::shared_ptr<InPort> in = findIn(token);
  if (!in) return;
  // Held through the parsing and its callbacks. It is recursive, so a callback may arm a buffer or
  // stop the input on its own handle.
  std::lock_guard<std::recursive_mutex> g(in->m);
  // bClosed catches a delivery that found the port just before midiInClose removed it. Bytes that
  // arrive while input is stopped are lost, not kept for later.
  if (in->bClosed || !in->bStarted) return;
  parse(token, *in, p, n);
}

unsigned midiInGetNumDevs() { return snapshot(true); }
unsigned midiOutGetNumDevs() { return snapshot(false); }
MMRESULT midiInGetDevCapsW(unsigned id, MIDIINCAPSW* c, unsigned cb) {
  return caps(true, id, c ? c->szPname : nullptr, cb, sizeof(MIDIINCAPSW));
}
MMRESULT midiOutGetDevCapsW(unsigned id, MIDIOUTCAPSW* c, unsigned cb) {
  return caps(false, id, c ? c->szPname : nullptr, cb, sizeof(MIDIOUTCAPSW));
}

MMRESULT midiInOpen(HMIDIIN* ph, unsigned id, std::uintptr_t callback, std::uintptr_t instance, std::uint32_t flags) {
  if (!ph) return MMSYSERR_INVALPARAM;
  *ph = 0;
  if (flags != CALLBACK_FUNCTION && flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  auto in = std::make_shared<InPort>();
  in->fn = flags == CALLBACK_FUNCTION ? reinterpret_cast<MidiInCallback>(callback) : nullptr;
  in->instance = instance;
  // Held across openIn as well, so openIn must not wait for a delivery: that would need gm in
  // findIn.
  std::lock_guard<std::mutex> g(gm);
  MidiBackend* b = backend();
  if (!b || id >= gIns.size()) return MMSYSERR_BADDEVICEID;
  const HMIDIIN h = gNextHandle++;
  gInPorts[h] = in;  // before the back end can deliver for it
  if (!b->openIn(gIns[id], h)) {
    gInPorts.erase(h);
    return MMSYSERR_NOMEM;
  }
  *ph = h;
  return MMSYSERR_NOERROR;
}

MMRESULT midiInPrepareHeader(HMIDIIN h, MIDIHDR* hdr, unsigned cb) {
  if (!findIn(h)) return MMSYSERR_INVALHANDLE;
  // Input needs a real buffer, as sysExByte writes to lpData.
  if (!hdr || cb < sizeof(MIDIHDR) || !hdr->lpData) return MMSYSERR_INVALPARAM;
  hdr->dwFlags |= MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiInUnprepareHeader(HMIDIIN h, MIDIHDR* hdr, unsigned cb) {
  std::shared_ptr<InPort> in = findIn(h);
  if (!in) return MMSYSERR_INVALHANDLE;
  if (!hdr || cb < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::recursive_mutex> g(in->m);
  // A queued header may still be written to by the parser, so it has to come back through the
  // callback first.
  if (hdr->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  hdr->dwFlags &= ~MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiInAddBuffer(HMIDIIN h, MIDIHDR* hdr, unsigned cb) {
  std::shared_ptr<InPort> in = findIn(h);
  if (!in) return MMSYSERR_INVALHANDLE;
  if (!hdr || cb < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  if (!(hdr->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
  std::lock_guard<std::recursive_mutex> g(in->m);
  // Read under the same lock under which midiInClose checks for armed buffers and sets it, so none
  // can slip in between.
  if (in->bClosing) return MMSYSERR_INVALHANDLE;
  if (hdr->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  hdr->dwFlags = (hdr->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
  hdr->dwBytesRecorded = 0;
  // Only the pointer is kept: the caller's header and its data must stay in place until they are
  // handed back.
  in->armed.push_back(hdr);
  return MMSYSERR_NOERROR;
}

MMRESULT midiInStart(HMIDIIN h) {
  std::shared_ptr<InPort> in = findIn(h);
  if (!in) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(in->m);
  // Starting twice keeps the first start time, so time stamps do not jump back; a start after a
  // stop counts from 0 again.
  if (!in->bStarted) {
    in->bStarted = true;
    in->tStart = std::chrono::steady_clock::now();
  }
  return MMSYSERR_NOERROR;
}

MMRESULT midiInStop(HMIDIIN h) {
  std::shared_ptr<InPort> in = findIn(h);
  if (!in) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(in->m);
  // Armed buffers stay armed; midiInReset is what hands them back.
  in->bStarted = false;
  return MMSYSERR_NOERROR;
}

// The callbacks run on the calling thread here. A partly filled buffer comes back first, with the
// bytes it has, then the unused ones with a length of 0.
MMRESULT midiInReset(HMIDIIN h) {
  std::shared_ptr<InPort> in = findIn(h);
  if (!in) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(in->m);
  in->bStarted = false;
  in->bSysEx = false;
  // With no status, data bytes left over from a message cut short are ignored after the next
  // start.
  in->status = 0;
  endSysEx(h, *in);
  while (!in->armed.empty()) {
    in->sysHdr = in->armed.front();
    in->armed.erase(in->armed.begin());
    endSysEx(h, *in);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN h) {
  // A port's own lock is never taken under the layer's: a callback holds
  // the port's lock and may call back into the layer, which takes gm.
  std::shared_ptr<InPort> in = findIn(h);
  if (!in) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::recursive_mutex> gi(in->m);
    // Refused before anything has changed, so the handle stays fully usable.
    if (!in->armed.empty() || in->sysHdr) return MIDIERR_STILLPLAYING;  // reset first
    in->bClosing = true;  // no buffer is armed from now on
  }
  MidiBackend* b;
  {
    std::lock_guard<std::mutex> g(gm);
    auto it = gInPorts.find(h);
    if (it == gInPorts.end() || it->second != in) return MMSYSERR_INVALHANDLE;
    // Later calls no longer find the handle. If two threads close it at once, the second ends at
    // the check above.
    gInPorts.erase(it);
    b = gBackend.get();
  }
  // Called with no lock held, so a delivery in progress can take the locks it needs and finish.
  if (b) b->closeIn(h);
  std::lock_guard<std::recursive_mutex> gi(in->m);  // waits for a running callback
  in->bClosed = true;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* ph, unsigned id, std::uintptr_t, std::uintptr_t, std::uint32_t flags) {
  if (!ph) return MMSYSERR_INVALPARAM;
  *ph = 0;
  if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  std::lock_guard<std::mutex> g(gm);
  MidiBackend* b = backend();
  if (!b || id >= gOuts.size()) return MMSYSERR_BADDEVICEID;
  const HMIDIOUT h = gNextHandle++;
  if (!b->openOut(gOuts[id], h)) return MMSYSERR_NOMEM;
  // Registered only after the back end has opened it: unlike an input, nothing can arrive for it
  // earlier, and a failure leaves nothing to undo.
  gOutPorts[h] = std::make_shared<OutPort>();
  *ph = h;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT h) {
  std::shared_ptr<OutPort> out;
  MidiBackend* b;
  {
    std::lock_guard<std::mutex> g(gm);
    auto it = gOutPorts.find(h);
    if (it == gOutPorts.end()) return MMSYSERR_INVALHANDLE;
    out = it->second;
    // New sends fail from here on. One that found the port earlier either finishes before closeOut
    // or gets the lock after it, when the back end no longer knows the token.
    gOutPorts.erase(it);
    b = gBackend.get();
  }
  std::lock_guard<std::mutex> go(out->m);  // after a send in progress
  if (b) b->closeOut(h);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT h, std::uint32_t msg) {
  const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(msg), static_cast<std::uint8_t>(msg >> 8),
                                 static_cast<std::uint8_t>(msg >> 16)};
  // The low byte must be a status, so running status is not accepted; SysEx goes through
  // midiOutLongMsg. 0x403C90 sends 90 3C 40, and 0x05C0 sends only C0 05.
  if (bytes[0] < 0x80 || bytes[0] == 0xF0 || bytes[0] == 0xF7) return MMSYSERR_INVALPARAM;
  return sendBytes(h, bytes, 1 + static_cast<std::size_t>(dataCount(bytes[0])));
}

MMRESULT midiOutPrepareHeader(HMIDIOUT h, MIDIHDR* hdr, unsigned cb) {
  if (!findOut(h)) return MMSYSERR_INVALHANDLE;
  if (!hdr || cb < sizeof(MIDIHDR) || (!hdr->lpData && hdr->dwBufferLength)) return MMSYSERR_INVALPARAM;
  hdr->dwFlags |= MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT h, MIDIHDR* hdr, unsigned cb) {
  if (!findOut(h)) return MMSYSERR_INVALHANDLE;
  if (!hdr || cb < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  // No MHDR_INQUEUE check as for input: midiOutLongMsg sends within the call and never sets that
  // flag.
  hdr->dwFlags &= ~MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT h, MIDIHDR* hdr, unsigned cb) {
  if (!hdr || cb < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  // An unknown handle is reported ahead of an unprepared header.
  if (!(hdr->dwFlags & MHDR_PREPARED)) return findOut(h) ? MIDIERR_UNPREPARED : MMSYSERR_INVALHANDLE;
  hdr->dwFlags &= ~MHDR_DONE;
  const MMRESULT r = sendBytes(h, reinterpret_cast<const std::uint8_t*>(hdr->lpData), hdr->dwBufferLength);
  // After a failure MHDR_DONE stays clear and the header stays prepared, so the same call can be
  // repeated.
  if (r == MMSYSERR_NOERROR) hdr->dwFlags |= MHDR_DONE;
  return r;
}

MMRESULT midiConnect(HMIDIIN hIn, HMIDIOUT hOut, void*) {
  std::shared_ptr<InPort> in = findIn(hIn);
  if (!in || !findOut(hOut)) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(in->m);
  // Connecting the same pair twice has no further effect, otherwise each message would go out
  // twice.
  if (std::find(in->thru.begin(), in->thru.end(), hOut) == in->thru.end()) in->thru.push_back(hOut);
  return MMSYSERR_NOERROR;
}

MMRESULT midiDisconnect(HMIDIIN hIn, HMIDIOUT hOut, void*) {
  std::shared_ptr<InPort> in = findIn(hIn);
  // The output is not looked up, so one that has been closed can still be taken off the list.
  if (!in) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(in->m);
  auto it = std::find(in->thru.begin(), in->thru.end(), hOut);
  if (it == in->thru.end()) return MMSYSERR_INVALPARAM;
  in->thru.erase(it);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetErrorTextW(MMRESULT code, char* text, unsigned cch) { return errorText(code, text, cch); }
MMRESULT midiInGetErrorTextW(MMRESULT code, char* text, unsigned cch) { return errorText(code, text, cch); }

namespace {

// Puts b in place of the back end, forgetting every handle and snapshot;
// returns the old back end, for the caller to destroy unlocked (its input
// thread may be delivering).
std::unique_ptr<MidiBackend> replaceBackend(std::unique_ptr<MidiBackend> b) {
  std::lock_guard<std::mutex> g(gm);
  std::unique_ptr<MidiBackend> old = std::move(gBackend);
  gBackend = std::move(b);
  gbChosen = true;  // not chosen again from the environment
  // Old handles become invalid at once, without callbacks for their armed buffers. A delivery in
  // progress keeps its own port alive.
  gInPorts.clear();
  gOutPorts.clear();
  gIns.clear();
  gOuts.clear();
  return old;
}

}  // namespace

// The old back end is destroyed after gm has been released: its destructor joins the input thread,
// which may be waiting for gm in findIn. gbChosen stays set, so the null back end is final until
// midiLoopbackUse.
void midiRelease() { replaceBackend(nullptr).reset(); }

void midiLoopbackUse(const std::vector<std::string>& portNames) {
  replaceBackend(midiLoopbackBackend(portNames)).reset();
}
