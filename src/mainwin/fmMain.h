#pragma once
// The main window, the splash window, the special-start dialog and close-down.
#include "mainwin/Shortcuts.h"

constexpr int WMN = 36;  // main window
constexpr int WSP = 44;  // splash window
constexpr int WSS = 45;  // special-start window

#include "mainwin/MainWindowLayout.h"
#include "windows/MainWindowBuilder.h"

void WSP_Form_Load();
void WSP_continueLoadingA();
void WSP_continueLoadingB();
void closeDown();
[[noreturn]] void earlyCloseDown();
void setRunState(const char* sState, bool bWithSession);
extern bool gbMainWindowOpened;
// Set by the splash when the previous run did not finish starting, or by the
// special-start choice: the most recent production is not reopened.
extern bool gbDoNotOpenRecentFile;

// ---- i13-files: recent and favourite files, saved cue settings, the file
// commands and the update and about windows.
#include "mainwin/FileCommands.h"
