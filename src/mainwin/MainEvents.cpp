// The main window's event handler: menu commands and keyboard shortcuts,
// right clicks as Go, Ctrl over an exclusive cue, gadget events, timers and
// the window's own events.
#include "mainwin/WindowEventHandler.h"

#include "startup/Tracing.h"

bool gbCtrlKeyDown = false;
bool gbRightClickSeen = false;
int64_t gqLastRightClickTime = 0;

void logNotAvailableYet(const std::string& sProcName) {
  // i13-pending
  logKeyEvent(sProcName, "not available yet");
}

int WMN_EventHandler() {
  // i13-pending
  return 0;
}

bool WMN_processMenuCommand(int) {
  // i13-pending
  return false;
}

const char* WMN_menuCommandTarget(int) {
  // i13-pending
  return nullptr;
}

int WMN_processRightClick() {
  // i13-pending
  return 0;
}

void WMN_mnuHBSelect_Click(int) {
  // i13-pending
}

void WMN_mnuOptions_Click() {
  // i13-pending
}

void WMN_callEditor() {
  // i13-pending
}

void WMN_mnuMtrsPeakReset_Click() {
  // i13-pending
}
