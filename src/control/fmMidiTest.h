#pragma once
// The device test monitor: what a MIDI, serial or network cue-control device
// sends is listed in a window instead of being carried out while it is open.
#include <atomic>
#include <string>

#include "platform/gui/Gui.h"

constexpr int WMT = 37;

// The kinds of device the monitor watches.
constexpr int JIX_MONITOR_MIDI = 0, JIX_MONITOR_RS232 = 1, JIX_MONITOR_NETWORK = 2;

// Set while the window is shown: the input parts then list and do not act.
extern std::atomic<bool> gbTestMonitorOpen;

struct tyWMT {
  int lblMidiTestInfo = 0;
  int lstTestMidiInfo = 0;
  int lblMTC = 0;
  int lblMTCValue = 0;
  int cmdClear = 0;
  int cmdOK = 0;
};
extern tyWMT gWMT;
// The device kind the window was last opened for.
extern int gnWMTMonitorKind;

bool createfmMidiTest(int nParentWindow);
void WMT_Form_Show(int nKind, int bModal, int nParentWindow);
void WMT_PopulateForDevice();
void WMT_EventHandler(const tyGuiEvent& ev);
void WMT_Form_Unload();
void WMT_clearList();
// The lines and the timecode may come from any thread: off the main thread
// they are handed to it and shown at its next window event.
void WMT_addListItem(const std::string& sSource, const std::string& sText, const std::string& sExtra);
void WMT_addMiscListItem(const std::string& sText);
void WMT_setMTCValue(int nPackedTime);
