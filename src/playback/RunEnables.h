#pragma once
// This run's enables of cue control (input) and sending (output) on the four
// control paths: 0 the production has no device of the kind (not required),
// 1 enabled, 2 disabled by the operator for this run. Not saved; brought in
// line with the production's devices whenever they change.
#include <cstdint>

#include "common/SharedValue.h"

// Set on the main thread, read by the input threads as input arrives.
struct tySession {
  tyShared<int32_t> nMidiInEnabled{0};
  tyShared<int32_t> nMidiOutEnabled{0};
  tyShared<int32_t> nRS232InEnabled{0};
  tyShared<int32_t> nRS232OutEnabled{0};
  tyShared<int32_t> nNetworkInEnabled{0};
  tyShared<int32_t> nNetworkOutEnabled{0};
  tyShared<int32_t> nDMXInEnabled{0};
  tyShared<int32_t> nDMXOutEnabled{0};
};
extern tySession grSession;
// The options window's working copy, in force while that window is open.
extern tySession grSessionOptions;
// The record the procedures below work on now.
tySession& sessionForEnables();

// bDevChgs: the device editor's working copy of the production's devices.
void setMidiEnabled(int bDevChgs);
void setRS232Enabled(int bDevChgs);
void setNetworkEnabled(int bDevChgs);
void setDMXEnabled(int bDevChgs);
void resetSessionOptions(int bDevChgs);
// A production opened: nothing is switched off any more; the procedures
// above then take the enables from its devices.
void resetRunEnables();
// The options window's choices (grSessionOptions) become this run's enables.
void applySessionOptions();
