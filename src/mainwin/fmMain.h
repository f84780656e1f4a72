#pragma once
// The main window, the splash window, the special-start dialog and close-down.
#include "mainwin/Shortcuts.h"

constexpr int WMN = 36;  // main window
constexpr int WSP = 44;  // splash window
constexpr int WSS = 45;  // special-start window

#include "mainwin/MainWindowLayout.h"
#include "windows/MainWindowBuilder.h"

// i13-startup: the splash and start-up continuation, the special start, close-down.
#include "startup/CloseDown.h"
#include "startup/SpecialStart.h"
#include "startup/Splash.h"
void setRunState(const char* sState, bool bWithSession);
extern bool gbMainWindowOpened;
// Set by the splash when the previous run did not finish starting, or by the
// special-start choice: the most recent production is not reopened.
extern bool gbDoNotOpenRecentFile;

// ---- i13-events: the event loop, the main window's event handler and the output screens.
#include "mainwin/WindowEventHandler.h"
// ---- i13-showwin: the show-time windows (memo, displays, timer actions, time profile).
#include "mainwin/ShowWindows.h"
