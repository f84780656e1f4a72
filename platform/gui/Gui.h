#pragma once
// The window-and-control layer: windows, gadgets (controls) and menus by
// number, one event queue, canvases, images, fonts and requesters, on Qt 6
// Widgets. No Qt type appears here, so the system's own code never sees Qt.
//
// Threads: only the main thread (the one that called guiStart) touches
// windows and gadgets. guiPostEvent and guiMessageBox may be called from any
// thread; canvases may be drawn from any thread between guiStartDrawing and
// guiStopDrawing.
//
// Colours are Win32 style 0x00BBGGRR (red in the low byte) everywhere.
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Event kinds. The kinds of the layer lie between the raw window-message
// numbers (all below 1024) and the program's own kinds (65536 and up).
constexpr int GUI_EVENT_NONE = 0;
constexpr int GUI_EVENT_MENU = 13100;          // menu choice or window shortcut
constexpr int GUI_EVENT_GADGET = 13101;
constexpr int GUI_EVENT_CLOSE_WINDOW = 13102;  // close box or termination signal
constexpr int GUI_EVENT_SIZE = 13103;
constexpr int GUI_EVENT_MOVE = 13104;
constexpr int GUI_EVENT_MINIMIZE = 13105;
constexpr int GUI_EVENT_MAXIMIZE = 13106;
constexpr int GUI_EVENT_RESTORE = 13107;
constexpr int GUI_EVENT_ACTIVATE = 13108;
constexpr int GUI_EVENT_REPAINT = 13109;
constexpr int GUI_EVENT_WINDOW_DROP = 13110;
constexpr int GUI_EVENT_GADGET_DROP = 13111;
constexpr int GUI_EVENT_TIMER = 13112;
constexpr int GUI_EVENT_SYSTRAY = 13113;        // named for completeness; never raised
constexpr int GUI_EVENT_CUSTOM_BASE = 65536;   // the program's own kinds start here

// Raw window-message kinds, with the Win32 numbers the program's handlers
// compare against; `gadget` holds the window's focused gadget (-1 none).
constexpr int GUI_RAW_KEYDOWN = 256;
constexpr int GUI_RAW_KEYUP = 257;
constexpr int GUI_RAW_SYSKEYDOWN = 260;
constexpr int GUI_RAW_SYSKEYUP = 261;
constexpr int GUI_RAW_MOUSEMOVE = 512;
constexpr int GUI_RAW_LBUTTONUP = 514;
constexpr int GUI_RAW_RBUTTONDOWN = 516;
constexpr int GUI_RAW_NCRBUTTONDOWN = 164;

// Gadget event types (`type` of a GUI_EVENT_GADGET record).
constexpr int GUI_TYPE_CHANGE = 768;
constexpr int GUI_TYPE_FOCUS = 14000;
constexpr int GUI_TYPE_LOST_FOCUS = 14001;
constexpr int GUI_TYPE_DRAG_START = 14002;
constexpr int GUI_TYPE_LEFT_CLICK = 14100;
constexpr int GUI_TYPE_RIGHT_CLICK = 14101;
constexpr int GUI_TYPE_LEFT_DOUBLE_CLICK = 14102;
constexpr int GUI_TYPE_RIGHT_DOUBLE_CLICK = 14103;
constexpr int GUI_TYPE_MOUSE_ENTER = 65537;
constexpr int GUI_TYPE_MOUSE_LEAVE = 65538;
constexpr int GUI_TYPE_MOUSE_MOVE = 65539;
constexpr int GUI_TYPE_LEFT_BUTTON_DOWN = 65540;
constexpr int GUI_TYPE_LEFT_BUTTON_UP = 65541;
constexpr int GUI_TYPE_RIGHT_BUTTON_DOWN = 65542;
constexpr int GUI_TYPE_RIGHT_BUTTON_UP = 65543;
constexpr int GUI_TYPE_MIDDLE_BUTTON_DOWN = 65544;
constexpr int GUI_TYPE_MIDDLE_BUTTON_UP = 65545;
constexpr int GUI_TYPE_MOUSE_WHEEL = 65546;
constexpr int GUI_TYPE_KEY_DOWN = 65547;
constexpr int GUI_TYPE_KEY_UP = 65548;
constexpr int GUI_TYPE_INPUT = 65549;           // a typed character

// One event. `menu` is the menu item or shortcut id, `timer` the timer
// number, `data` the custom datum, `text` the dropped files (line feeds).
struct tyGuiEvent {
  int kind = GUI_EVENT_NONE;
  int window = -1;
  int gadget = -1;
  int type = 0;
  int menu = 0;
  int timer = 0;
  int64_t data = 0;
  std::string text;
};

// ---------------------------------------------------------------------------
// Start and stop.

// Creates the application object. Without a display (neither DISPLAY nor
// WAYLAND_DISPLAY set) and with QT_QPA_PLATFORM unset, it selects the offscreen
// platform and says so on stderr. argc and argv must outlive the layer.
bool guiStart(int& argc, char** argv);
void guiStop();
bool guiStarted();
bool guiIsMainThread();

// ---------------------------------------------------------------------------
// Windows (numbers 0 and up). Position is the outer frame, size the inner
// client area (menu bar included).
constexpr int GUI_WINDOW_SYSTEM_MENU = 0x00000001;   // title bar and close box
constexpr int GUI_WINDOW_MINIMIZE_GADGET = 0x00000002;
constexpr int GUI_WINDOW_MAXIMIZE_GADGET = 0x00000004;
constexpr int GUI_WINDOW_SIZE_GADGET = 0x00000008;   // sizeable
constexpr int GUI_WINDOW_TITLE_BAR = 0x00000010;     // title bar without close box
constexpr int GUI_WINDOW_BORDERLESS = 0x00000020;
constexpr int GUI_WINDOW_INVISIBLE = 0x00000040;
constexpr int GUI_WINDOW_SCREEN_CENTERED = 0x00000080;
constexpr int GUI_WINDOW_WINDOW_CENTERED = 0x00000100;  // centred on the parent
constexpr int GUI_WINDOW_STAY_ON_TOP = 0x00000200;
constexpr int GUI_WINDOW_NO_ACTIVATE = 0x00000400;
constexpr int GUI_WINDOW_MAXIMIZE = 0x00000800;
constexpr int GUI_WINDOW_MINIMIZE = 0x00001000;
constexpr int GUI_KEEP = -65535;   // "leave this coordinate as it is"

// Opens window nWindow (closing an open one of that number first) and makes
// its content the current gadget list. parentWindow -1: none.
bool guiOpenWindow(int nWindow, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, int flags, int parentWindow = -1);
void guiCloseWindow(int nWindow);   // destroys its gadgets, menu and timers
bool guiIsWindow(int nWindow);
void guiHideWindow(int nWindow, bool hide, bool activate = false);
bool guiWindowHidden(int nWindow);
void guiDisableWindow(int nWindow, bool disable);
bool guiWindowDisabled(int nWindow);
void guiSetActiveWindow(int nWindow);
int guiGetActiveWindow();           // any thread; -1 when no window of ours is active
void guiStickyWindow(int nWindow, bool onTop);
void guiSetWindowTitle(int nWindow, const std::string& title);
std::string guiGetWindowTitle(int nWindow);
void guiResizeWindow(int nWindow, int x, int y, int innerWidth, int innerHeight);
int guiWindowX(int nWindow);
int guiWindowY(int nWindow);
int guiWindowWidth(int nWindow);    // inner
int guiWindowHeight(int nWindow);   // inner, menu bar included
constexpr int GUI_STATE_NORMAL = 0, GUI_STATE_MAXIMIZE = 1, GUI_STATE_MINIMIZE = 2;
void guiSetWindowState(int nWindow, int state);
int guiGetWindowState(int nWindow);
void guiSetWindowColor(int nWindow, int bgr);
int guiMenuHeight(int nWindow);     // 0 without a menu bar
// Makes nWindow's content the current gadget list (and empties the container
// stack). Returns the previous window, -1 none.
int guiUseWindow(int nWindow);
bool guiSaveWindowPNG(int nWindow, const std::string& path);

// ---------------------------------------------------------------------------
// Events.

// Waits for the next event: 0 on time-out, else its kind. timeoutMs -1 waits
// without a time-out, 0 only looks. Runs the window system's processing while
// waiting and sleeps in it: no busy waiting. May be nested (inside handlers).
int guiWaitEvent(int timeoutMs, tyGuiEvent& ev);
// Queues an event (any thread) and ends a wait at once.
void guiPostEvent(const tyGuiEvent& ev);
// The number of queued events not yet taken.
int guiPendingEvents();
// SIGTERM and SIGINT become a GUI_EVENT_CLOSE_WINDOW for nWindow (a pipe
// written from the signal handler: async-signal-safe).
void guiWatchTerminationSignals(int nWindow);

// ---------------------------------------------------------------------------
// Message box (Win32 MB_ flags and answers). Any thread: from a worker it
// blocks on a call run by the main thread. With the environment variable
// JIX_MESSAGEBOX_LOG=<file> set, nothing is shown: "title\ttext\n" is appended
// to that file and the default button's answer returned, so tests and
// unattended runs are never held up by a box nobody can click.
constexpr int GUI_MB_OK = 0x0, GUI_MB_OKCANCEL = 0x1, GUI_MB_ABORTRETRYIGNORE = 0x2,
              GUI_MB_YESNOCANCEL = 0x3, GUI_MB_YESNO = 0x4, GUI_MB_RETRYCANCEL = 0x5;
constexpr int GUI_MB_ICONERROR = 0x10, GUI_MB_ICONQUESTION = 0x20,
              GUI_MB_ICONWARNING = 0x30, GUI_MB_ICONINFORMATION = 0x40;
constexpr int GUI_MB_DEFBUTTON1 = 0x000, GUI_MB_DEFBUTTON2 = 0x100, GUI_MB_DEFBUTTON3 = 0x200;
constexpr int GUI_IDOK = 1, GUI_IDCANCEL = 2, GUI_IDABORT = 3, GUI_IDRETRY = 4,
              GUI_IDIGNORE = 5, GUI_IDYES = 6, GUI_IDNO = 7;
int guiMessageBox(int ownerWindow, const std::string& title, const std::string& text, int flags);
// The answer the default button of these flags gives (what an unattended box answers).
int guiMessageBoxDefaultAnswer(int flags);

// ---------------------------------------------------------------------------
// Gadgets by number, created in the current gadget list at pixel positions
// relative to it. Number GUI_ANY (-1) picks a free number and returns it;
// otherwise the creators return the number given, or 0 on failure.
constexpr int GUI_ANY = -1;

constexpr int GUI_TEXT_CENTER = 0x1;
constexpr int GUI_TEXT_RIGHT = 0x2;
constexpr int GUI_TEXT_BORDER = 0x20000;
bool guiCreateText(int gadget, int x, int y, int w, int h, const std::string& text, int flags);

bool guiIsGadget(int gadget);
void guiFreeGadget(int gadget);
int guiGadgetWindow(int gadget);    // -1 when unknown
void guiSetGadgetText(int gadget, const std::string& text);
std::string guiGetGadgetText(int gadget);
void guiResizeGadget(int gadget, int x, int y, int w, int h);   // GUI_KEEP keeps
int guiGadgetX(int gadget);
int guiGadgetY(int gadget);
int guiGadgetWidth(int gadget);
int guiGadgetHeight(int gadget);
void guiHideGadget(int gadget, bool hide);
bool guiGadgetHidden(int gadget);
void guiDisableGadget(int gadget, bool disable);
bool guiGadgetDisabled(int gadget);

// ---------------------------------------------------------------------------
// Synthetic input for tests and unattended runs: delivered to the gadget's
// widget as the window system delivers a user's input, so it takes the same
// path into the event queue. x, y are relative to the gadget.
constexpr int GUI_INJECT_PRESS = 1, GUI_INJECT_RELEASE = 2, GUI_INJECT_DOUBLE = 3,
              GUI_INJECT_MOVE = 4;
constexpr int GUI_BUTTON_LEFT = 1, GUI_BUTTON_RIGHT = 2, GUI_BUTTON_MIDDLE = 4;
constexpr int GUI_MOD_SHIFT = 0x10000, GUI_MOD_CTRL = 0x20000, GUI_MOD_ALT = 0x40000;
void guiInjectMouse(int gadget, int action, int x, int y, int button, int modifiers = 0);
void guiInjectClick(int gadget, int x, int y, int button = GUI_BUTTON_LEFT);
// Asks window nWindow to close, as its close box does.
void guiInjectCloseRequest(int nWindow);
