#pragma once
// The splash window (44, WSP) and the start-up continuation that runs while
// it shows: unclean-run check, preferences and audio driver, audio plug-ins,
// the command-line file, the tables and devices, recovery, the first
// production, the main window and the control thread.
#include <cstdint>
#include <string>

struct tyGuiEvent;

// Start-up flags (main thread). gbStartingUp lives with the main window's load.
extern bool gbStartUpBlocksInput;       // until the continuation has ended
extern bool gbMayOpenMostRecentFile;    // false after a start that died initialising
extern bool gbDialogShownWhileLoading;  // a box was shown while a production loaded
extern bool gbSplashCloseAtOnce;        // the splash closes on its next tick
extern bool gbSplashShowing;            // the splash window is open and drawable
extern int64_t gqSplashPrimedTime;      // when the splash was last primed
extern int64_t gqSplashLastDotTime;     // when the waiting dot was last added
extern std::string gsSplashStatusText;  // the status text as last drawn
// Audio file patterns ("*.xyz;...") and open-file filter text that audio
// plug-ins add; both start empty at each start.
extern std::string gsExtraAudioPatterns;
extern std::string gsExtraAudioFilter;
// The support address named in the unclean-run message.
extern std::string gsSupportAddress;

// Runs the whole start-up continuation at start; afterwards only shows the splash.
void WSP_Form_Load();
// Library checks, plug-ins, command-line file, phases 1A and 1B, then B;
// 1 when it ran to its end, 0 when a phase reported failure.
int WSP_continueLoadingA();
// Recovery, last preferences, colour scheme, the first production, the main
// window, the Go pointer and the control thread.
void WSP_continueLoadingB();
// Writes title, loading text and time profile, shows the splash on top and
// starts its timer.
void WSP_primeSplash();
// The splash's timer 1 (100 ms): waits until the engine has settled, then closes it.
void WSP_tmrSplash_Timer();
// Closes the splash, except during start-up (the timer closes it then).
void WSP_Form_Unload();
// The splash window's events: close, timer 1; gadget events are ignored.
void WSP_EventHandler(const tyGuiEvent& ev);
// Lets the window system paint what was drawn, for work that runs on the
// main thread without returning to the event loop; the events taken
// meanwhile are put back in their order.
void repaintWindowsNow();
// Builds the splash window (hidden) with its one canvas.
void createfmSplash();

// Drawing on the splash canvas; each draws only while the canvas exists.
void WSP_drawSplash();
void WSP_drawText(int x, int y, int nWidth, int nHeight, const std::string& sText, int nFont, bool bTransparent,
                  bool bCentred);
void WSP_wrapTextLeft(int x, int y, int nWidth, int nHeight, const std::string& sText, int nFont,
                      bool bTransparent);
void WSP_setTitle(const std::string& sTitle);
void WSP_setStatusText(const std::string& sText);
void WSP_setDevMap(const std::string& sDevMapName);
void WSP_setTimeProfile(const std::string& sTimeProfile);
