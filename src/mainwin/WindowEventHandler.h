#pragma once
// The main thread's event loop, the main window's event handler with the
// carrying out of its menu commands, and the output screens with the
// placement of windows away from the video screens. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

// ---- The event loop.
void handleWindowEvents();
// One turn of the loop: waits up to nTimeoutMs for an event and dispatches it;
// returns the event's kind (0 none).
int handleOneWindowEvent(int nTimeoutMs);
// What every turn does after its wait, event or not: the input queues, the
// request word, the grouped starts and the deferred requests, and the other
// work only the main thread serves.
void doMainLoopTurnWork();
// When the loop has nothing due: the time (sysMilliseconds) at which its next
// turn is due unless a wake comes first, INT64_MAX when only a wake makes
// one due; 0 while anything is due, when the turns follow one another every
// 10 ms. Nothing is due while nothing plays, fades or counts down (the
// control pass rests), no meter or timecode display moves, no input, request,
// grouped start or due deferred request waits, and no device is polled.
int64_t mainLoopRestsUntil(int64_t qNow);
// Type and gadget of the event being handled, for the diagnostics decoders.
extern int gnCurrentEventType;
extern int gnCurrentEventGadget;
// The validation state and the gadget of the current event.
extern int gnValidateGadgetNo;
extern int gnEventGadgetNo;
// The rest of the event being handled, as the window handlers read it: its
// kind, window, menu id, timer number, and for a gadget its canvas-slider
// number (0 none), display-panel number (-1 none) and tool-bar button (0 none).
extern int gnCurrentEventKind;
extern int gnCurrentEventWindow;
extern int gnCurrentEventMenu;
extern int gnCurrentEventTimer;
extern int gnCurrentEventSlider;
extern int gnCurrentEventPanel;
extern int gnCurrentEventButton;
// The slider event kind reported for the current event's canvas slider.
extern int gnCurrentSliderEvent;
// The datum of the current event: for a raw key message the key's shortcut
// code, for a custom event the value posted with it.
extern int64_t gqCurrentEventData;
// The array index of the current event's gadget (0 for a gadget that is no
// array element; gnEventGadgetNo is its array's first
// element), the dropped files of a drop (one a line), and the editor gadget
// that had the latest gadget event.
extern int gnEventGadgetArrayIndex;
extern std::string gsCurrentEventText;
// Where the files of a drop were let go, in the gadget (its visible area for a scroll area).
extern int gnCurrentEventDropX, gnCurrentEventDropY;
extern int gnLastEditorGadget;
// The button (its gadget) of the last button click taken, and when its turn
// ended (ms); the next click on that button within the double-click time is
// dropped as the second half of a double click.
extern int gnLastButtonClickGadget;
extern int64_t gqLastButtonClickTaken;

// ---- The main window's event handler.
// Handles the current event of window 36; 0, or the result of the routine
// that ended it early.
int WMN_EventHandler();
// Carries out a main-window menu command or shortcut id; false when the id
// names no command of the main window.
bool WMN_processMenuCommand(int nMenuId);
// The name of the routine a main-window menu id reaches; nullptr for none.
const char* WMN_menuCommandTarget(int nMenuId);
// A right click as Go; 1 when it was passed on as a mouse-down of button 2.
int WMN_processRightClick();
// Selects hotkey bank nBank (0 to 12); the checked bank again selects bank 0.
void WMN_mnuHBSelect_Click(int nBank);
// Opens the options window.
void WMN_mnuOptions_Click();
// Opens the editor on the cue the grid shows, unless editing is locked.
void WMN_callEditor();
// Resets the meters' peak hold.
void WMN_mnuMtrsPeakReset_Click();
// Ctrl was down at the main window's last key-down.
extern bool gbCtrlKeyDown;
// The last right click passed on as Go, and its time (ms).
extern bool gbRightClickSeen;
extern int64_t gqLastRightClickTime;

// ---- Output screens: the monitors and their split-screen counts turned into
// the equal side-by-side outputs video and image cues play on.
struct tyScreen {
  int nDisplayNo = 0;  // the display it lies on
  int nOutputNo = 0;   // 1-based position within that display's split
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
};
extern std::vector<tyScreen> gaScreens;  // 1..gnScreenCount, entry 0 unused
extern int gnScreenCount;
void populateScreenArray();
// The first monitor on which no open video window is centred, -1 none.
int findFirstNonVideoMonitor();
// Moves the window onto a monitor free of video when a video window covers its centre.
void ensureWindowNotBehindVideoScreen(int nWindowNo);
// Draws the resize grip of a borderless display window on the current drawing output.
void drawWindowBorders(int nColor);
