#pragma once
// The mutex monitor: a thread that looks at the lock table once a second for
// a cycle of waits (a deadlock) or a wait that does not end, writes a
// diagnostic file with the lock table when it finds one and tells the main
// window. It runs from the main window's load to close-down, outside the
// thread table (its id is reserved there), and never takes a mutex.
#include <string>

// The event the monitor posts to the main window; its text is the file's path.
constexpr int JIX_EVENT_LOCK_REPORT = 65546;
// How long a wait may last before it is reported.
constexpr int JIX_LOCK_TIME_OUT_MS = 8000;

void startMutexMonitor();
// Ends the monitor's thread and waits for it; nothing when it does not run.
void stopMutexMonitor();
bool mutexMonitorRunning();
// The thread's procedure: checks the table once a second until stopped.
void runMutexMonitorThread();
// One look at the table (the thread makes one a second); true when it
// reported something.
bool checkMutexLocks();
// The diagnostic file the monitor wrote last in this run, empty when none.
std::string lastLockReportFile();
