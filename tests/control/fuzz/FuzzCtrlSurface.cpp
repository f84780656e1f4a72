// libFuzzer target: arbitrary bytes arriving on a control surface's MIDI
// input port. The first bytes set the surface's model and configuration,
// the BCF2000's fader assignment, whether the side buttons fire Go and the
// rest, and the faders window's strips (kinds and numbers); the rest is cut
// into MIDI messages as the MIDI layer delivers them and given to the input
// callback, and the actions it hands to the main thread are carried out on
// the faders window's strips as the main thread carries them out. Nothing
// may crash; an action names a control kind the surface has, an index of
// its table and a value of a control change; the fader assignment stays
// one of the two; a strip's level slider stays within its range.
#include <cstdint>
#include <cstdlib>

#include "control/CtrlSurface.h"
#include "control/MIDI.h"
#include "playback/RunEnables.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Prefs.h"

namespace {

constexpr size_t kHeader = 12;
constexpr int kActionEvent = 65545;  // a surface action handed to the faders window

void configure(const uint8_t* p) {
  grCtrlSetup = tyCtrlSetup{};
  grCtrlSetup.bCtrlActive = true;
  grCtrlSetup.nController = p[0] % 4;
  grCtrlSetup.nCtrlConfig = p[1] % 4;
  grCtrlSetup.bCtrlIncludeGoEtc = p[2] & 1;
  grCtrlSetup.nCtrlMidiInPort = 0;
  grCtrlSetup.nCtrlMidiOutPort = -2;  // no output port: the feedback goes nowhere
  grGeneralOptions.nFaderAssignments = p[2] & 2 ? JIX_FADERS_IN_1_8 : JIX_FADERS_OUT_1_7_M;
  // Up to eight strips of the three fader kinds, numbered within their kind.
  const int nStrips = p[3] % 9;
  gaFaderCtrl.assign(static_cast<size_t>(nStrips + 1), tyFaderCtrl{});
  grWCN = tyWCN{};
  for (int i = 1; i <= nStrips; ++i) {
    tyFaderCtrl& f = gaFaderCtrl[static_cast<size_t>(i)];
    f.nCtrlType = 1 + p[4 + (i - 1) % 8] % 3;
    f.nCtrlNo = 1 + (p[4 + (i - 1) % 8] >> 2) % 16;
    if (f.nCtrlType == JIX_CTRL_LIVE_INPUT) ++grWCN.nInputCount;
  }
  grWCN.nCtrlCount = nStrips;
}

void checkAction(const tyGuiEvent& ev) {
  const int nKind = static_cast<int>(ev.data >> 32);
  const int nIndex = static_cast<int>((ev.data >> 16) & 0xFFFF);
  const int nValue = static_cast<int>(ev.data & 0xFFFF);
  if (nKind < JIX_CTRL_LIVE_INPUT || nKind > JIX_CTRL_MUTE || nIndex < 1 || nIndex > 16 || nValue < 0 || nValue > 127)
    std::abort();
}

// The main thread's turn: the surface's actions go to the faders window.
void mainThreadTurn() {
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
    if (ev.window == WCN && ev.kind == kActionEvent) checkAction(ev);
    WCN_doSurfaceAction(ev);
  }
  if (grGeneralOptions.nFaderAssignments != JIX_FADERS_IN_1_8 && grGeneralOptions.nFaderAssignments != JIX_FADERS_OUT_1_7_M)
    std::abort();
  for (int i = 1; i <= grWCN.nCtrlCount; ++i) {
    const int v = gaFaderCtrl[static_cast<size_t>(i)].nSliderValue;
    if (v < 0 || v > 10000) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  initMidiControl();
  gaMidiInDevice.assign(1, tyMidiDevice{});
  gaMidiControl.assign(1, tyMidiControl{});
  grSession.nMidiInEnabled = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  configure(data);
  resetMidiInQueue();
  for (size_t i = kHeader; i < size;) {
    const uint8_t b = data[i];
    if (b < 0x80) {  // a data byte without its status: dropped as the MIDI layer drops it
      ++i;
      continue;
    }
    const uint8_t d1 = i + 1 < size ? data[i + 1] & 0x7F : 0;
    const uint8_t d2 = i + 2 < size ? data[i + 2] & 0x7F : 0;
    MidiIn_Proc(1, MIM_DATA, 0, b | d1 << 8 | d2 << 16, 0);
    i += b >= 0xF0 ? 1 : 3;
    if (data[kHeader - 1] & 1 || i >= size) mainThreadTurn();
  }
  mainThreadTurn();
  resetMidiInQueue();
  return 0;
}
