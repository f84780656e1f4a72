// The control-surface protocol: incoming control changes turned into actions
// by model, configuration and fader assignment, the feedback sent back, the
// reset of every control and the fader-assignment lights.
#include "control/CtrlSurface.h"

#include <cmath>

#include "control/MIDI.h"
#include "mainwin/fmMain.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Prefs.h"

namespace {

constexpr int kControlChange = 11;
constexpr int kChannel = 1;
// The main window's wake-only event, here carrying a surface action to the
// faders window.
constexpr int kActionEvent = 65545;

// What one incoming controller does.
struct tyAction {
  int nKind = 0;   // a control kind with its index (group for kind 6), or 0
  int nIndex = 0;
  int nEvent = 0;  // an event for the main window, or 0
  bool bLightOff = false;
  int nSetAssignment = -1;  // the BCF2000's assignment buttons
};

// Holds only for one of the two supported models with a configuration number inside the range from
// the first preset to the last, so the preset constants must stay contiguous.
bool modelAndConfigInForce() {
  const tyCtrlSetup& s = grCtrlSetup;
  return (s.nController == JIX_CTRL_BCF2000 || s.nController == JIX_CTRL_BCR2000) &&
         s.nCtrlConfig >= JIX_CTRLCONF_BCF2000_PRESET_A && s.nCtrlConfig <= JIX_CTRLCONF_BCR2000_PRESET_B;
}

tyAction kindAction(int nKind, int nIndex) {
  tyAction a;
  a.nKind = nKind;
  a.nIndex = nIndex;
  return a;
}

// A side button: its event when the buttons fire Go and the rest, else nothing.
tyAction buttonAction(int nEvent) {
  tyAction a;
  if (!grCtrlSetup.bCtrlIncludeGoEtc) return a;
  a.nEvent = nEvent;
  a.bLightOff = true;
  return a;
}

// Maps a controller number to an action by range. A number without a use gives the empty action,
// with kind and event both 0, which processMidiControllerMsg then drops. feedbackController holds
// the reverse mapping, so a change to the ranges here usually needs its match there.
tyAction lookUpController(int c) {
  const int nConfig = grCtrlSetup.nCtrlConfig;
  const bool bBCF = nConfig == JIX_CTRLCONF_BCF2000_PRESET_A;
  const bool bPresetB = nConfig == JIX_CTRLCONF_BCR2000_PRESET_B;
  const bool bInputs = grGeneralOptions.nFaderAssignments == JIX_FADERS_IN_1_8;
  if (c >= 1 && c <= 8) return kindAction(JIX_CTRL_EQ_KNOB, c);
  if (c == 33) return kindAction(JIX_CTRL_EQ_GROUP, 1);
  if (c >= 34 && c <= 36) return kindAction(JIX_CTRL_EQ_GROUP, 2);
  if (c >= 37 && c <= 39) return kindAction(JIX_CTRL_EQ_GROUP, 3);
  // Preset B swaps the two button rows: 65 to 72 select inputs 9 to 16 and 73 to 80 select 1 to 8.
  // In the other presets the first row selects 1 to 8 and the second mutes, so 67 is select 3, but
  // select 11 under preset B.
  if (c >= 65 && c <= 72) return kindAction(JIX_CTRL_SELECT, bPresetB ? c - 56 : c - 64);
  if (c >= 73 && c <= 80) return bPresetB ? kindAction(JIX_CTRL_SELECT, c - 72) : kindAction(JIX_CTRL_MUTE, c - 72);
  if (c >= 81 && c <= 87)
    return bBCF && bInputs ? kindAction(JIX_CTRL_LIVE_INPUT, c - 80) : kindAction(JIX_CTRL_OUTPUT, c - 80);
  // The master has no number of its own, yet needs index 1, because an action with index 0 is
  // discarded before posting.
  if (c == 88) return bBCF && bInputs ? kindAction(JIX_CTRL_LIVE_INPUT, 8) : kindAction(JIX_CTRL_MASTER, 1);
  if (c >= 89 && c <= 96) {
    // Off the BCF2000 preset these are the upper inputs: 89 gives 9 and 96 gives 16. Inputs 1 to 8
    // come from 97 to 104.
    if (!bBCF) return kindAction(JIX_CTRL_LIVE_INPUT, c - 80);
    tyAction a;
    if (c == 89 || c == 90) {
      a.nSetAssignment = c == 89 ? JIX_FADERS_IN_1_8 : JIX_FADERS_OUT_1_7_M;
      a.nEvent = JIX_EVENT_FADER_ASSIGNMENTS;
    } else if (c == 91) {
      a = buttonAction(JIX_EVENT_STOP_EVERYTHING);
    } else if (c == 92) {
      a = buttonAction(JIX_EVENT_GO);
    }
    return a;
  }
  if (c >= 97 && c <= 104) return kindAction(JIX_CTRL_LIVE_INPUT, c - 96);
  if (c == 105) return buttonAction(JIX_EVENT_PREV_CUE);
  if (c == 106) return buttonAction(JIX_EVENT_NEXT_CUE);
  if (c == 107) return buttonAction(JIX_EVENT_STOP_EVERYTHING);
  if (c == 108) return buttonAction(JIX_EVENT_GO);
  return tyAction{};
}

void postToMainWindow(int nEvent, int64_t nData) {
  tyGuiEvent ev;
  ev.kind = nEvent;
  ev.window = WMN;
  ev.data = nData;
  guiPostEvent(ev);
}

// The surface's output port, looked up by name while not yet known; -1 none.
int outPort() {
  // A failed lookup leaves -1 in place, so the next call tries the name again; a found port is
  // kept.
  if (grCtrlSetup.nCtrlMidiOutPort == -1) grCtrlSetup.nCtrlMidiOutPort = getMidiOutPortNo(grCtrlSetup.sCtrlMidiOut, false);
  return grCtrlSetup.nCtrlMidiOutPort;
}

// Sends to the stored port without resolving it, so a caller must have a port already, by
// outPort() or by its own test.
void send(int nController, int nValue) { SendCtrlChange(grCtrlSetup.nCtrlMidiOutPort, nController, nValue, kChannel); }

// The feedback controller of a control, 0 when the surface has none for it.
int feedbackController(int nKind, int bFader, int n) {
  const bool bBCF = grCtrlSetup.nController == JIX_CTRL_BCF2000;
  const bool bPresetB = grCtrlSetup.nCtrlConfig == JIX_CTRLCONF_BCR2000_PRESET_B;
  const int nAssignment = grGeneralOptions.nFaderAssignments;
  switch (nKind) {
    case JIX_CTRL_LIVE_INPUT:
      if (!bFader) return 0;
      // The BCF2000 shares one row of faders between inputs and outputs, so a fader that the
      // current assignment doesn't show gets no feedback. With inputs assigned, input 3 goes to
      // 83; on the other model it goes to 99, and input 12 to 92.
      if (bBCF) return nAssignment == JIX_FADERS_IN_1_8 && n >= 1 && n <= 8 ? 80 + n : 0;
      if (n >= 1 && n <= 8) return 96 + n;
      return n >= 9 && n <= 16 ? 80 + n : 0;
    case JIX_CTRL_OUTPUT:
      if (!bFader) return 0;
      if (bBCF && nAssignment != JIX_FADERS_OUT_1_7_M) return 0;
      return n >= 1 && n <= 7 ? 80 + n : 0;
    case JIX_CTRL_MASTER:
      return bBCF && nAssignment != JIX_FADERS_OUT_1_7_M ? 0 : 88;
    case JIX_CTRL_SELECT:
      if (bPresetB) {
        if (n >= 1 && n <= 8) return 72 + n;
        return n >= 9 && n <= 16 ? 56 + n : 0;
      }
      return n >= 1 && n <= 8 ? 64 + n : 0;
    case JIX_CTRL_EQ_KNOB: return n >= 1 && n <= 7 ? n : 0;
    case JIX_CTRL_MUTE: return !bPresetB && n >= 1 && n <= 8 ? 72 + n : 0;
    default: return 0;
  }
}

// Packs a surface action into one event datum: kind, index, value.
int64_t packAction(int nKind, int nIndex, int nValue) {
  // The masks keep index and value to 16 bits each, so neither can spill into the kind above them.
  // Index 3 with value 127 makes the low half 0x0003007F. WCN_doSurfaceAction unpacks with the
  // same shifts.
  return (static_cast<int64_t>(nKind) << 32) | (static_cast<int64_t>(nIndex & 0xFFFF) << 16) | (nValue & 0xFFFF);
}

}  // namespace

void processMidiControllerMsg(int nMsgType, int nChannel, int nController, int nValue) {
  if (!modelAndConfigInForce() || nMsgType != kControlChange || nChannel != kChannel) return;
  const tyAction a = lookUpController(nController);
  // The new assignment is stored before its event is posted, so the main window finds it in force
  // when it handles the event.
  if (a.nSetAssignment >= 0) grGeneralOptions.nFaderAssignments = a.nSetAssignment;
  if (a.nEvent) {
    // Go carries the input port the surface is on; the other events carry 0.
    postToMainWindow(a.nEvent, a.nEvent == JIX_EVENT_GO ? grCtrlSetup.nCtrlMidiInPort : 0);
    if (a.bLightOff) SendCtrlChange(grCtrlSetup.nCtrlMidiOutPort, nController, 0, kChannel);
    return;
  }
  if (a.nKind == 0 || a.nIndex <= 0) return;
  // The faders window and the device gains are the main thread's.
  tyGuiEvent ev;
  ev.kind = kActionEvent;
  // The window number is what separates this from the main window's own use of the same event
  // kind.
  ev.window = WCN;
  ev.data = packAction(a.nKind, a.nIndex, nValue);
  guiPostEvent(ev);
}

// True only when a message went out. The port is not looked up here: while it is still -1 nothing
// is sent, so an earlier call that resolved it is needed.
bool sendControllerMsg(int nKind, int bFader, int nIndex, int nValue) {
  if (!modelAndConfigInForce() || nValue < 0 || nValue > 127) return false;
  const int c = feedbackController(nKind, bFader, nIndex);
  if (c == 0 || grCtrlSetup.nCtrlMidiOutPort < 0) return false;
  send(c, nValue);
  return true;
}

void resetController() {
  if (outPort() < 0) return;
  const int nController = grCtrlSetup.nController;
  if (nController != JIX_CTRL_BCF2000 && nController != JIX_CTRL_BCR2000) return;
  const int nLast = nController == JIX_CTRL_BCF2000 ? 94 : 110;
  // The knob rings to their middle, everything else down and dark.
  for (int c = 1; c <= nLast; c++) send(c, c <= 8 ? 64 : 0);
}

void resetControllerSelectButtons(int nSelected) {
  if (outPort() < 0) return;
  const int nConfig = grCtrlSetup.nCtrlConfig;
  // Darkens eight buttons from nFirst except the selected one, which is left untouched. A button's
  // index is its controller less nOffset; a selection outside the row clears all eight.
  const auto clear = [&](int nFirst, int nOffset) {
    for (int c = nFirst; c < nFirst + 8; c++)
      if (c - nOffset != nSelected) send(c, 0);
  };
  if (nConfig == JIX_CTRLCONF_BCF2000_PRESET_A || nConfig == JIX_CTRLCONF_BCR2000_PRESET_A) {
    clear(65, 64);
  } else if (nConfig == JIX_CTRLCONF_BCR2000_PRESET_B) {
    // With input 12 selected, the first call clears 73 to 80 and the second skips only 68, since
    // 68 - 56 is 12.
    clear(73, 72);
    clear(65, 56);
  }
}

void setFaderAssignments() {
  // The lights exist only on the BCF2000, but the window below is refreshed whatever the surface
  // or port.
  if (grCtrlSetup.bCtrlActive && outPort() >= 0 && grCtrlSetup.nController == JIX_CTRL_BCF2000) {
    const bool bInputs = grGeneralOptions.nFaderAssignments == JIX_FADERS_IN_1_8;
    send(89, bInputs ? 127 : 0);
    send(90, bInputs ? 0 : 127);
  }
  WCN_setAllFaders();
  WCN_drawFaderAssignmentsIfReqd();
}

int sliderValueToMidiValue(int nValue) {
  if (nValue < 0 || nValue > 10000) return 0;
  // Rounds to the nearest step: 10000 gives 127, and 5000 gives 63.5, which becomes 64 under the
  // default rounding.
  return static_cast<int>(std::nearbyint(static_cast<float>(nValue) / 10000.0f * 127.0f));
}

// One MIDI step is about 79 slider units, so a slider position doesn't survive the round trip:
// 5000 goes out as 64 and comes back as 5039. A MIDI value does survive it.
int midiValueToSliderValue(int nMidiValue) {
  if (nMidiValue < 0 || nMidiValue > 127) return 0;
  return static_cast<int>(std::nearbyint(static_cast<float>(nMidiValue) / 127.0f * 10000.0f));
}

// Answers false for an event that isn't a surface action, leaving it to the caller. A surface
// action counts as handled even when its index or kind leads to nothing.
bool WCN_doSurfaceAction(const tyGuiEvent& ev) {
  if (ev.window != WCN || ev.kind != kActionEvent) return false;
  const int nKind = static_cast<int>(ev.data >> 32);
  const int nIndex = static_cast<int>((ev.data >> 16) & 0xFFFF);
  const int nValue = static_cast<int>(ev.data & 0xFFFF);
  switch (nKind) {
    case JIX_CTRL_SELECT:
      // The surface has buttons for up to 16 inputs; those beyond the window's input count are
      // ignored.
      if (nIndex <= grWCN.nInputCount) WCN_selectController(nIndex, nValue);
      break;
    case JIX_CTRL_MUTE:
      if (nIndex <= grWCN.nInputCount) WCN_processMuteButton(nIndex);
      break;
    case JIX_CTRL_EQ_KNOB: WCN_setKnob(nIndex, nValue, false); break;
    case JIX_CTRL_EQ_GROUP: WCN_selectEQGroup(nIndex, -1); break;
    case JIX_CTRL_LIVE_INPUT:
    case JIX_CTRL_OUTPUT:
    // Faders take slider units, so the value is converted first, 127 becoming 10000; the knobs
    // above get the raw MIDI value.
    case JIX_CTRL_MASTER: WCN_setFader(nKind, nIndex, midiValueToSliderValue(nValue), false); break;
    default: break;
  }
  return true;
}
