// libFuzzer target: arbitrary bytes arriving on a MIDI cue-control input.
// The first bytes set the port's control method, channel, device id,
// command format and three command slots; the rest is cut into messages as
// the MIDI layer delivers them (short messages, and system-exclusive ones
// in the port's 255-byte receive buffer) and given to the input callback,
// whose queue is then checked and emptied as the reader empties it. The
// target stays on the parsing: the callback's filter and queue, the
// system-exclusive decoder and the command matcher; the reader's handling,
// which carries actions out or builds the device monitor's texts, is left
// to the tests. Nothing may crash; the queue holds only what the callback
// may queue; an action is one of the twenty or none; a cue number holds
// only digits (and a point for Show Control); a timecode full frame needs
// its whole layout.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/MIDI.h"
#include "control/DMX.h"
#include "control/SMSControl.h"
#include "platform/gui/Gui.h"
#include "playback/RunEnables.h"

namespace {

char gaBuffer[255];

void setUp() {
  initMidiControl();
  gaMidiInDevice.assign(2, tyMidiDevice{});
  gaMidiInHdr.assign(2, MIDIHDR{});
  gaMidiInHdr[0] = MIDIHDR{gaBuffer, sizeof gaBuffer, 0, 0, 0};
  gaMidiControl.assign(2, tyMidiControl{});
  gaMidiControl[0].sPhysicalDev = "Fuzz";
  grSession.nMidiInEnabled = 1;
}

void configure(const uint8_t* p) {
  tyMidiControl& m = gaMidiControl[0];
  m = tyMidiControl{};
  m.sPhysicalDev = "Fuzz";
  m.nCtrlMethod = p[0] % 11;
  m.bProgramIsCue = m.nCtrlMethod == 4 || m.nCtrlMethod == 5 || m.nCtrlMethod >= 7;
  m.nMidiChannel = p[1] % 17;
  m.nMidiDevId = p[2];
  m.nMscCommandFormat = p[3];
  m.nGoMacro = p[4] & 0x80 ? -1 : p[4];
  for (int i = 0; i < 3; ++i) {
    const uint8_t* s = p + 5 + 3 * i;
    m.aMidiCommand[s[0] % 20] = {8 + s[0] / 20 % 7, s[1] & 0x7F, s[2] & 0x80 ? -99 : s[2], 1};
  }
  rebuildMidiInFilter();
}

bool allOf(const std::string& s, const char* sAllowed) { return s.find_first_not_of(sAllowed) == std::string::npos; }

void checkSysEx(const uint8_t* p, size_t n) {
  const tyMidiSysEx x = decodeMidiSysEx(p, n, gaMidiControl[0].nMidiDevId & 0x7F, gaMidiControl[0].nMscCommandFormat & 0x7F);
  if (x.sDescription.rfind("SysEx ", 0) != 0) std::abort();
  if (x.bMSC + x.bMMC + x.bFullFrame > 1) std::abort();
  if (!allOf(x.sQNumber + x.sQList + x.sQPath, "0123456789.")) std::abort();
  if (x.bFullFrame && (n < 10 || p[0] != 0xF0 || p[3] != 0x01 || p[4] != 0x01)) std::abort();
  if ((x.bMSC || x.bMMC) && (n < 6 || p[0] != 0xF0 || p[1] != 0x7F)) std::abort();
}

void shortMessage(uint8_t status, uint8_t d1, uint8_t d2) {
  MidiIn_Proc(1, MIM_DATA, 0, status | d1 << 8 | d2 << 16, 0);
  setActionAndCue(0, status >> 4, d1, d2);
  if (gnMidiAction < -1 || gnMidiAction > 19) std::abort();
  if (!allOf(gsMidiCue, "0123456789")) std::abort();
}

// What the reader would take: short messages of a channel type with their
// fields, system-exclusive buffers and errors, all from the one port; then
// the queue is emptied as the reader empties it.
void drain() {
  const int n = gnMidiInQueueCount;
  if (n < 0 || n > JIX_MIDI_IN_QUEUE_LAST + 1) std::abort();
  for (int i = 0; i < n; ++i) {
    const tyMidiInMsg& e = gaMidiInQueue[static_cast<size_t>(i)];
    if (e.nPort != 0) std::abort();
    if (e.nMsg == MIM_DATA) {
      if (e.nMsgType < 8 || e.nMsgType > 14 || e.nChannel < 1 || e.nChannel > 16) std::abort();
      if (e.nData1 > 0x7F || e.nData2 > 0x7F) std::abort();
    } else if (e.nMsg != MIM_LONGDATA && e.nMsg != MIM_ERROR && e.nMsg != MIM_LONGERROR) {
      std::abort();
    }
  }
  resetMidiInQueue();
  if (gnMidiInQueueCount != 0 || gbMidiInOverflow) std::abort();
  // The callback's wake events, which no event loop takes here.
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool bSetUp = false;
  if (!bSetUp) {
    setUp();
    bSetUp = true;
  }
  constexpr size_t kHeader = 14;
  if (size < kHeader) return 0;
  configure(data);
  resetMidiInQueue();
  size_t i = kHeader;
  int nMessages = 0;
  while (i < size) {
    const uint8_t b = data[i];
    if (b == 0xF0) {
      // A SysEx: up to its F7, the next status byte or a full buffer.
      size_t n = 0;
      while (i < size && n < sizeof gaBuffer) {
        const uint8_t c = data[i];
        if (n > 0 && c >= 0x80 && c != 0xF7) break;
        gaBuffer[n++] = static_cast<char>(c);
        ++i;
        if (c == 0xF7) break;
      }
      gaMidiInHdr[0].dwBytesRecorded = static_cast<uint32_t>(n);
      checkSysEx(reinterpret_cast<const uint8_t*>(gaBuffer), n);
      MidiIn_Proc(1, MIM_LONGDATA, 0, reinterpret_cast<std::uintptr_t>(&gaMidiInHdr[0]), 0);
    } else if (b >= 0x80) {
      const uint8_t d1 = i + 1 < size ? data[i + 1] & 0x7F : 0;
      const uint8_t d2 = i + 2 < size ? data[i + 2] & 0x7F : 0;
      shortMessage(b, d1, d2);
      i += b >= 0xF0 ? 2 : 3;
    } else {
      MidiIn_Proc(1, b & 1 ? MIM_ERROR : MIM_LONGERROR, 0, b, 0);
      ++i;
    }
    // The reader runs now and then, as the main loop would; sometimes only
    // after the queue has overflowed.
    if (++nMessages % (data[0] % 7 + 1) == 0 && data[1] & 1) drain();
  }
  drain();
  return 0;
}
