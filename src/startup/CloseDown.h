#pragma once
// Close-down in its fixed order, and the early end during start-up.

// The user's close (main window, File Exit, a termination signal): offers to
// save, then closes down. 1 when the program is closing, 0 when cancelled.
int doUnloadMain();
// Releases everything in the fixed order and sets gbClosingDown, which ends
// the main event loop. closeMainWindow 0 when the main window closes itself.
void closeDown(int closeMainWindow, int stopThreads);
// Records the places of the open windows and closes them (the main window
// last, and only when closeMainWindow is set).
void closeAllForms(int closeMainWindow);
// Ends the program during start-up, before there is anything to release.
[[noreturn]] void earlyCloseDown();
// The process's exit code once the event loop has ended.
extern int gnExitCode;
