#pragma once
// What the MIDI input callback hands the control surface in the tests that
// open the surface's loopback port themselves: each short message of the
// port, split into type, channel and data.
#include <cstdint>

#include "control/CtrlSurface.h"
#include "platform/midi/Midi.h"

inline void surfaceInput(HMIDIIN, unsigned wMsg, std::uintptr_t, std::uintptr_t p1, std::uintptr_t) {
  if (wMsg != MIM_DATA) return;
  const int nStatus = static_cast<int>(p1 & 0xFF);
  processMidiControllerMsg(nStatus >> 4, (nStatus & 0x0F) + 1, static_cast<int>((p1 >> 8) & 0x7F),
                           static_cast<int>((p1 >> 16) & 0x7F));
}
