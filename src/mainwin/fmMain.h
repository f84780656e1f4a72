#pragma once
// The main window, the splash window, the special-start dialog and close-down.
#include <atomic>
#include <cstdint>

#include "mainwin/Shortcuts.h"

constexpr int WMN = 36;  // main window
constexpr int WSP = 44;  // splash window
constexpr int WSS = 45;  // special-start window

#include "mainwin/MainWindowLayout.h"
#include "mainwin/RequestWord.h"
#include "windows/MainWindowBuilder.h"
// Hotkey presses, the hotkey list and the Meters menu.
#include "mainwin/Hotkeys.h"
#include "mainwin/Meters.h"

// The splash and start-up continuation, the special start, close-down.
#include "startup/CloseDown.h"
#include "startup/StartOptions.h"
#include "startup/Splash.h"
void setRunState(const char* sState, bool bWithSession);
extern bool gbMainWindowOpened;

// ---- The event loop, the main window's event handler and the output screens.
#include "mainwin/WindowEventHandler.h"
// ---- The show-time windows (memo, displays, timer actions, time profile).
#include "mainwin/ShowWindows.h"

// ---- Go, stop, pause and cue-list navigation; the Go button and the
// navigation items; the main tool bar's clicks and the master fader; the
// status line, its warnings and the focus watch. Main thread unless a
// procedure says otherwise.
#include <atomic>
#include <cstdint>
#include <string>

// Go from the keyboard or a display panel (bFromUser 1) or the deferred GO
// (0); bOverride 1 lets Go start the cue to go over a playing exclusive cue.
void WMN_processGo(int bFromUser, int bOverride);
// A network Go naming the cue it means: asks first when that is not the cue to go.
void WMN_processGoWithExpectedCue(int pCuePtr);
// Stops everything (the Stop All key, menu and request bit).
void WMN_processStopAll();
// Pauses everything, or resumes it when everything is paused.
void WMN_processPauseResumeAll();
// A cue-list move (ids 321 to 326) under the cue-list lock, deferred when
// another thread holds it.
void WMN_reposCueList(int nShortcutId);
// The cue-list move itself (ids 321 one row up to 326 end).
void WMN_gotoCueListForShortcut(int nShortcutId);
// Moves the cue-list position to the first cue, the previous started manual
// cue, the next manual cue or the end of the list.
void WMN_TopCue();
void WMN_PrevCue();
void WMN_NextCue();
void WMN_EndCue();
// Gives the keyboard focus to the hidden field, so that the next key press
// reaches the shortcuts and not the grid or a button.
void focusMainDummyField();

// Puts the Go button, the Go, Pause All and Stop All items and the
// next-manual-cue box in step with the cue to go and the Go state.
void setGoButton();
// The Go button's tool tip (it names the right click unless that is off).
void setGoButtonTip();
// Enables the navigation items and the standby Go for the position.
void setNavigateButtons();
// Disables Go and standby Go while the list is repositioned or everything stops.
void WMN_disableGoButtons();
// Gives them back as the Go state says, the standby Go and the navigation
// items with them; the cue-list position is left alone.
void WMN_enableGoButtons();
// Enables or disables the standby Go button and item, with their caption.
void WMN_setStandbyGo(bool bEnabled, const std::string& sCaption);
// The texts of the Go and Standby Go items as the Go state sets them: each
// names its cue while there is one (the cue to go, the cue standing by).
std::string WMN_goMenuItemText();
std::string WMN_standbyGoMenuItemText();
// The standby Go caption names the cue standing by with its label as it is
// now (an edit may have changed it); enabling is left as it is.
void WMN_followStandbyCueLabel();
// A mouse button pressed in a show window (2: the right button, taken as Go).
void MouseDown(int nButton);
// The right click as Go, with the double-click guard.
void MouseRightClick();

// A left click on main tool bar button nButton (1 to 16).
void WMN_tbMain_ButtonClick(int nButton);
// The master fader was moved: its level is applied or sent to the audio server.
void WMN_sldMasterFader_Common();

// The status line. Kinds: 0 clears; 2 notice; 3 timed warning (orange); 4
// held warning (yellow); 5 error (red); 6 held (yellow on black); 1 and
// above 6 in the scheme's colours. Any thread: off the main thread the call
// is kept in one slot and shown by the main thread's next turn.
void WMN_setStatusField(const std::string& sText, int nKind, int nDurationMs, int bReplaceable = 0);
// Draws the status line again as it stands, for a canvas the layout has
// resized (the part it grew by is blank until then). Main thread.
void WMN_redrawStatusLine();
// Shows a held warning (kind 4).
void WMN_displayWarningMsg(const std::string& sText);
// Clears the warning, never less than half a second after it was shown. Any thread.
// Before then it waits for nothing: a deferred request clears it once the
// half second is up.
void WMN_hideWarningMsg();
// When a shown warning may be cleared (ms of sysMilliseconds), 0 when now.
int64_t warningMayGoAt();
// The deferred request's clearing of the warning: 0 when done, else the time
// to wait until. A warning shown since the clearing was asked for is not the
// one asked to go, and stays.
int64_t WMN_hideWarningMsgWhenDue();
// Clears the status line when it holds a held (kind 4) warning shown more
// than nAgeMs ago.
void clearOldStatusWarning(int nAgeMs);
// Names the control inputs and outputs that are disabled for this run.
void WMN_setMidiEtcDisabledLabel();
// Opens, updates or hides the near-end warning window for the playing cues.
void displayVisualWarningIfReqd();
// Whether that has anything to do: the warning shows, or the production
// warns and a cue that warns is active. Under the cue-list mutex.
bool visualWarningWanted();
// Warns in the status line when the main window has lost the keyboard
// focus during a show. Any thread.
void checkMainHasFocus();
// Makes the main window the active window, then checks the focus.
void makeMainWindowActive();
// The same from any thread (off the main thread it is queued).
void activateMainWindow();
// What the foreground window is when it is not ours ("" unknown).
std::string getActiveWindowApplication();
std::string getActiveWindowTitle();
// Draws the production timer at the status line's right end (every turn).
void WMN_displayProdTimer();
// Whether that drawing would show anything new now.
bool WMN_prodTimerDisplayBehind();
// Clears the production timer (hides its window when bHideWindow is 1).
void WMN_clearProdTimer(int bHideWindow);
// The status line's state, set by the main thread and read by the control
// pass: while gbStatusLineSelfClearing is set the line is cleared 4 s after
// gqStatusLineShownTime (the time at which the text's own duration ran out).
extern std::atomic<bool> gbStatusLineSelfClearing;
extern std::atomic<int64_t> gqStatusLineShownTime;
// Kind and text now shown (0 and "" when clear); a kind-4 warning is held.
extern int gnStatusKind;
extern std::string gsStatusText;
extern bool gbStatusWarningHeld;
// The status line's colours now (those of the text shown, else the scheme's).
int statusLineBackColor();
int statusLineTextColor();
// The main window lost the focus and the status line says so.
extern std::atomic<bool> gbMainLostFocus;
// The status line still shows the lost-focus warning (not a text shown since).
extern std::atomic<bool> gbStatusShowsLostFocus;
// The focus watch: armed when the splash closes and whenever the editor
// closes; disarmed while the editor or the options window is open.
extern bool gbFocusWatchArmed;
// The options window opened from the main window rests the watch, and its
// close gives the watch back as it was.
void focusWatchRestForOptions();
void focusWatchBackAfterOptions();
// Off by the network text command "jixcheckfocus=0".
extern bool gbCheckFocus;
// Shows the status-line request that another thread noted (the service of
// request bit JIX_MTR_STATUS_FIELD).
void WMN_showPendingStatus();

// ---- Recent and favourite files, saved cue settings, the file
// commands and the update and about windows.
#include "mainwin/FileCommands.h"
