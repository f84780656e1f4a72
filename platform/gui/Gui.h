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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// compare against; `gadget` holds the window's focused gadget (-1 none) and
// `data` the key as a shortcut code (virtual key | GUI_MOD_ bits), for a right
// button down the modifiers alone. Every window gets them; a window that has
// no use for them ignores them.
constexpr int GUI_RAW_KEYDOWN = 256;
constexpr int GUI_RAW_KEYUP = 257;
constexpr int GUI_RAW_SYSKEYDOWN = 260;
constexpr int GUI_RAW_SYSKEYUP = 261;
constexpr int GUI_RAW_MOUSEMOVE = 512;
constexpr int GUI_RAW_LBUTTONUP = 514;
constexpr int GUI_RAW_RBUTTONDOWN = 516;
constexpr int GUI_RAW_NCRBUTTONDOWN = 164;

// Gadget event types (`type` of a GUI_EVENT_GADGET record).
// `data` of a text field's change: GUI_CHANGE_TYPED when the field had the
// keyboard as its text changed (typed, pasted), 0 when the program set it.
constexpr int GUI_TYPE_CHANGE = 768;
constexpr int64_t GUI_CHANGE_TYPED = 1;
constexpr int GUI_TYPE_FOCUS = 14000;
// `data` of a lost focus: the gadget that took the focus from it, 0 for none.
constexpr int GUI_TYPE_LOST_FOCUS = 14001;
constexpr int GUI_TYPE_DRAG_START = 14002;
constexpr int GUI_TYPE_LEFT_CLICK = 14100;
constexpr int GUI_TYPE_RIGHT_CLICK = 14101;
constexpr int GUI_TYPE_LEFT_DOUBLE_CLICK = 14102;
constexpr int GUI_TYPE_RIGHT_DOUBLE_CLICK = 14103;
// A list's entry chosen again by the user, the one it already showed: no
// change, which a list posts only when its entry changes. Posted only by a
// combo box created with GUI_COMBO_REPICK.
constexpr int GUI_TYPE_REPICK = 14104;
// A tree node expanded or collapsed, by the user or the program: `data` is
// the node's item data.
constexpr int GUI_TYPE_EXPANSION = 14105;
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
constexpr int GUI_TYPE_FILES_CHOSEN = 65550;    // a file chooser's Open
constexpr int GUI_TYPE_FILES_CANCELLED = 65551; // a file chooser's Cancel or Escape

// One event. `menu` is the menu item or shortcut id, `timer` the timer
// number, `data` the custom datum, `text` the dropped files (line feeds) and
// `x`, `y` the drop point in the gadget.
struct tyGuiEvent {
  int kind = GUI_EVENT_NONE;
  int window = -1;
  int gadget = -1;
  int type = 0;
  int menu = 0;
  int timer = 0;
  int64_t data = 0;
  std::string text;
  int x = 0;
  int y = 0;
};

// ---------------------------------------------------------------------------
// Start and stop.

// Creates the application object. Without a display (neither DISPLAY nor
// WAYLAND_DISPLAY set) and with QT_QPA_PLATFORM unset, it selects the offscreen
// platform and says so on stderr. argc and argv must outlive the layer.
bool guiStart(int& argc, char** argv);
void guiStop();
bool guiStarted();
// What the program holds that its other threads need (its cue list), let go
// while a box or requester waits for its answer: each calls fn before it
// waits and keeps what fn returns until it is answered. None at first.
void guiSetModalWaitGuard(std::function<std::shared_ptr<void>()> fn);
// The toolkit's own texts (the buttons of message boxes, the file, colour
// and print dialogs) and its way of writing dates and numbers in the
// language of a locale ("de", "ja", "en_GB"); false when the system has no
// translation of the toolkit for it (Debian: qt6-translations-l10n). English
// needs none.
bool guiUseToolkitLanguage(const std::string& locale);
// A text of the toolkit's own (a key's name in the context "QShortcut") in
// the language guiUseToolkitLanguage chose; the text itself when it has none.
std::string guiToolkitText(const char* context, const std::string& text);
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
// Never takes the keyboard (a splash): the window system gives it no focus,
// shown or clicked, and activating it leaves the active window as it is.
constexpr int GUI_WINDOW_NO_FOCUS = 0x00002000;
// While it is open no other window of the program takes keys or clicks (a
// question that waits for its answer).
constexpr int GUI_WINDOW_MODAL = 0x00004000;
constexpr int GUI_KEEP = -65535;   // "leave this coordinate as it is"

// Opens window nWindow (closing an open one of that number first) and makes
// its content the current gadget list. parentWindow -1: none.
bool guiOpenWindow(int nWindow, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, int flags, int parentWindow = -1);
void guiCloseWindow(int nWindow);   // destroys its gadgets, menu and timers
bool guiIsWindow(int nWindow);
void guiHideWindow(int nWindow, bool hide, bool activate = false);
bool guiWindowHidden(int nWindow);
// The window is shown and the display has exposed it (it can be painted).
bool guiWindowExposed(int nWindow);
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
int guiWindowInnerX(int nWindow);   // the inner area's screen position
int guiWindowInnerY(int nWindow);
int guiWindowWidth(int nWindow);    // inner
int guiWindowHeight(int nWindow);   // inner, menu bar included
constexpr int GUI_STATE_NORMAL = 0, GUI_STATE_MAXIMIZE = 1, GUI_STATE_MINIMIZE = 2;
void guiSetWindowState(int nWindow, int state);
int guiGetWindowState(int nWindow);
void guiSetWindowColor(int nWindow, int bgr);
// Runs fn on the main thread whenever the window moves, as the move happens
// (the GUI_EVENT_MOVE record is queued as well); an empty fn unbinds it.
void guiBindWindowMoveEvent(int nWindow, std::function<void()> fn);
// Message procedures: a right-button press (GUI_MSG_RBUTTONDOWN) about to
// reach a window's own inner area or a gadget is offered first to the
// procedure set for it, on the main thread. The raw message is queued for
// the window's handler either way; the procedure decides whether the control
// itself sees the press (a list would select the row under it). A window's
// procedure lets the press through by answering GUI_PROCESS_DEFAULT. A
// gadget's procedure replaces the one it is given back and lets the press
// through by calling that one; not calling it keeps the press from the
// control, and the context menu the window system asks for with the press
// (a scroll bar's, a text's) from it too. nullptr takes a procedure away.
// The frame's presses are the window manager's and reach no procedure.
constexpr int GUI_MSG_RBUTTONDOWN = 0x204;
constexpr int64_t GUI_PROCESS_DEFAULT = -1;
using tyGuiMessageProc = int64_t (*)(int nWindowOrGadget, int nMessage, int64_t wParam, int64_t lParam);
void guiSetWindowCallback(int nWindow, tyGuiMessageProc proc);
tyGuiMessageProc guiSetGadgetProc(int gadget, tyGuiMessageProc proc);
int guiMenuHeight(int nWindow);     // 0 without a menu bar
// Makes nWindow's content the current gadget list (and empties the container
// stack). Returns the previous window, -1 none.
int guiUseWindow(int nWindow);
// The window whose gadget list (its content or a container in it) new
// gadgets go into; -1 none.
int guiGadgetListWindow();
bool guiSaveWindowPNG(int nWindow, const std::string& path);

// ---------------------------------------------------------------------------
// Events.

// Waits for the next event: 0 on time-out, else its kind. timeoutMs -1 waits
// without a time-out, 0 only looks. Runs the window system's processing while
// waiting and sleeps in it: no busy waiting. May be nested (inside handlers).
int guiWaitEvent(int timeoutMs, tyGuiEvent& ev);
// Queues an event (any thread) and ends a wait at once.
void guiPostEvent(const tyGuiEvent& ev);
// The main loop's wait while it has nothing due. It takes the rest's mark
// before it looks at what is due, then waits as guiWaitEvent does; the wait
// also ends (0) at a guiEndRest made after the mark, at once when one came
// before the wait began. guiEndRest is for any thread and costs one atomic
// step while no such wait runs: an ordinary wait goes on.
uint64_t guiRestMark();
int guiRestEvent(int timeoutMs, uint64_t mark, tyGuiEvent& ev);
void guiEndRest();
// The same for the main loop's beat, its wait while something is due: a
// guiEndBeat (any thread) ends it, and a rest too. For what may not wait
// for the beat's end (an operator's command from an outside control).
uint64_t guiBeatMark();
int guiBeatEvent(int timeoutMs, uint64_t mark, tyGuiEvent& ev);
void guiEndBeat();
// The number of queued events not yet taken.
int guiPendingEvents();
// Holds a gadget's change events (main thread): while held, what the program
// itself sets in it (its items, selection or text) queues no
// GUI_TYPE_CHANGE, so that a fill runs no handler of a user's change once it
// is over. Holds nest; each hold is ended by a release.
void guiHoldChangeEvents(int gadget);
void guiReleaseChangeEvents(int gadget);
// SIGTERM, SIGINT and SIGHUP (unless started ignoring it, as by nohup)
// become a GUI_EVENT_CLOSE_WINDOW for nWindow (a pipe written from the
// signal handler: async-signal-safe).
void guiWatchTerminationSignals(int nWindow);

// ---------------------------------------------------------------------------
// Message box (Win32 MB_ flags and answers). Any thread: from a worker it
// blocks on a call run by the main thread. With the environment variable
// JIX_MESSAGEBOX_LOG=<file> set, nothing is shown: "title\ttext\n" is appended
// to that file and the default button's answer returned, so tests and
// unattended runs are never held up by a box nobody can click. Either way
// the box is also said on the error output.
constexpr int GUI_MB_OK = 0x0, GUI_MB_OKCANCEL = 0x1, GUI_MB_ABORTRETRYIGNORE = 0x2,
              GUI_MB_YESNOCANCEL = 0x3, GUI_MB_YESNO = 0x4, GUI_MB_RETRYCANCEL = 0x5;
constexpr int GUI_MB_ICONERROR = 0x10, GUI_MB_ICONQUESTION = 0x20,
              GUI_MB_ICONWARNING = 0x30, GUI_MB_ICONINFORMATION = 0x40;
constexpr int GUI_MB_DEFBUTTON1 = 0x000, GUI_MB_DEFBUTTON2 = 0x100, GUI_MB_DEFBUTTON3 = 0x200;
// The text is on standard error already: the box does not say it again there.
constexpr int GUI_MB_ALREADY_SAID = 0x10000;
constexpr int GUI_IDOK = 1, GUI_IDCANCEL = 2, GUI_IDABORT = 3, GUI_IDRETRY = 4,
              GUI_IDIGNORE = 5, GUI_IDYES = 6, GUI_IDNO = 7;
// Without the log, every box's title and text also go to standard error; a
// box asked for after a termination signal is not shown and answers as its
// Cancel would (guiMessageBoxCancelAnswer), and one that a signal meets while
// it is up ends the same way; offscreen, a box with only OK is passed (IDOK).
int guiMessageBox(int ownerWindow, const std::string& title, const std::string& text, int flags);
// The answer the default button of these flags gives (what an unattended box answers).
int guiMessageBoxDefaultAnswer(int flags);
// The answer of Escape or the close box: Cancel, else No, else Abort, else OK.
int guiMessageBoxCancelAnswer(int flags);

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
// A field (or editable combo) that holds a number: it shows the number with
// this decimal separator and gives it back with a point, whichever of the
// two its user typed ('.' or 0: as it stands). Only a text of digits, one
// separator, a sign, colons and blanks is a number; any other stays as it is.
void guiSetGadgetDecimalMark(int gadget, char mark);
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
// The mouse resting at x, y over the gadget until its tip is due, as the
// window system tells an active window.
void guiInjectToolTipRest(int gadget, int x, int y);
// Turns the mouse wheel over the gadget by whole notches (positive: away
// from the user), as the window system delivers a user's wheel.
void guiInjectWheel(int gadget, int x, int y, int notches, int modifiers = 0);
// Asks window nWindow to close, as its close box does.
void guiInjectCloseRequest(int nWindow);
// Is the mouse pointer over the gadget now (screen position, any thread).
bool guiPointerOverGadget(int gadget);
// Moves the pointer to a screen position (tests and automation).
void guiInjectPointerPos(int x, int y);

// ---------------------------------------------------------------------------
// Gadget kinds. Flags are the layer's (Win32-like values where the program
// passes them through); 0 gives the kind's defaults.
constexpr int GUI_BUTTON_DEFAULT = 0x1;
constexpr int GUI_BUTTON_TOGGLE = 0x2;
constexpr int GUI_BUTTON_MULTILINE = 0x2000;
bool guiCreateButton(int gadget, int x, int y, int w, int h, const std::string& text, int flags);
bool guiCreateButtonImage(int gadget, int x, int y, int w, int h, int image, int flags);
void guiSetButtonImage(int gadget, int image);
bool guiCreateCheckBox(int gadget, int x, int y, int w, int h, const std::string& text, int flags);
// Consecutive options in one gadget list form one group; another kind ends it.
bool guiCreateOption(int gadget, int x, int y, int w, int h, const std::string& text);

constexpr int GUI_STRING_CENTER = 0x1;
constexpr int GUI_STRING_UPPERCASE = 0x8;
constexpr int GUI_STRING_PASSWORD = 0x20;
constexpr int GUI_STRING_READONLY = 0x800;
constexpr int GUI_STRING_NUMERIC = 0x2000;
constexpr int GUI_STRING_BORDERLESS = 0x20000;
bool guiCreateString(int gadget, int x, int y, int w, int h, const std::string& text, int flags);
void guiStringSelectAll(int gadget);
// A text field that only holds the keyboard focus out of sight (a window's
// dummy focus target): it takes no text and keeps no blinking cursor, whose
// timer would wake the program twice a second for a cursor nobody sees.
void guiStringHoldsFocusOnly(int gadget);
// Selects the text of a string gadget from byte nStart to byte nEnd of its
// UTF-8 text; the selected text, in UTF-8.
void guiStringSetSelection(int gadget, int nStart, int nEnd);
std::string guiStringSelectedText(int gadget);
void guiStringSetMaxLength(int gadget, int maxLength);
// Writes a string gadget's text as guiSetGadgetText does, but leaves a field
// that already stands as that writing would leave it (the text as written,
// the cursor at its end, nothing selected, not edited, nothing to undo or
// redo) as it is; any other gadget is written.
void guiSetStringText(int gadget, const std::string& text);

constexpr int GUI_COMBO_EDITABLE = 0x2;
constexpr int GUI_COMBO_UPPERCASE = 0x2000;
// A non-editable combo box that also posts GUI_TYPE_REPICK when the user
// chooses the entry it already shows; another posts nothing then.
constexpr int GUI_COMBO_REPICK = 0x4000;
bool guiCreateCombo(int gadget, int x, int y, int w, int h, int flags);
bool guiCreateListView(int gadget, int x, int y, int w, int h, int flags);

constexpr int GUI_LISTICON_CHECKBOXES = 0x1;
constexpr int GUI_LISTICON_MULTISELECT = 0x4;
constexpr int GUI_LISTICON_ALWAYS_SHOW_SELECTION = 0x8;
constexpr int GUI_LISTICON_GRIDLINES = 0x10000;
constexpr int GUI_LISTICON_HEADER_DRAG = 0x10000000;
constexpr int GUI_LISTICON_FULL_ROW_SELECT = 0x40000000;
bool guiCreateListIcon(int gadget, int x, int y, int w, int h, const std::string& title,
                       int titleWidth, int flags);
void guiAddColumn(int gadget, int position, const std::string& title, int width);
void guiRemoveColumn(int gadget, int position);
int guiColumnCount(int gadget);
int guiColumnWidth(int gadget, int column);
void guiSetColumnWidth(int gadget, int column, int width);

constexpr int GUI_TREE_NO_BUTTONS = 0x1;
constexpr int GUI_TREE_NO_LINES = 0x2;
constexpr int GUI_TREE_ALWAYS_SHOW_SELECTION = 0x20;
bool guiCreateTree(int gadget, int x, int y, int w, int h, int flags);
void guiTreeExpand(int gadget, int item, bool expand);
// How far right of the tree's inner left edge a node at this depth (0 the
// outermost) begins, its branch lines and expand buttons taken in.
int guiTreeIndent(int gadget, int level);
// The drop-highlight a tree shows on an item while something is dragged over
// it; the selection is not changed, the tree repaints at once.
void guiSetTreeItemDropHighlight(int gadget, int item, bool on);
bool guiTreeItemDropHighlighted(int gadget, int item);
// Shows a tree item's text in bold (on) or in the tree's own font, and whether it was marked bold.
void guiSetTreeItemBold(int gadget, int item, bool on);
bool guiTreeItemBold(int gadget, int item);
// The items shown at the top and the last shown whole at the bottom of a
// tree's view; -1 where no item is shown.
int guiTreeTopItem(int gadget);
int guiTreeBottomItem(int gadget);

// A tab panel. It opens its list at once: each tab added by guiAddGadgetItem
// while it is open takes the gadgets created after it, until
// guiCloseGadgetList. guiOpenGadgetList(panel, tab) reopens a tab's page.
bool guiCreatePanel(int gadget, int x, int y, int w, int h);

constexpr int GUI_CONTAINER_FLAT = 0x1, GUI_CONTAINER_RAISED = 0x2, GUI_CONTAINER_SINGLE = 0x4,
              GUI_CONTAINER_DOUBLE = 0x8;
// Containers and scroll areas open their own gadget list at once (close it
// with guiCloseGadgetList).
bool guiCreateContainer(int gadget, int x, int y, int w, int h, int flags);
constexpr int GUI_SCROLLAREA_FLAT = 0x1, GUI_SCROLLAREA_RAISED = 0x2, GUI_SCROLLAREA_SINGLE = 0x4,
              GUI_SCROLLAREA_BORDERLESS = 0x8;
bool guiCreateScrollArea(int gadget, int x, int y, int w, int h, int innerWidth, int innerHeight,
                         int step, int flags);
// Runs fn(x, y) on the main thread whenever the scroll area's view moves
// (scroll bars, wheel, keyboard, a focused control brought into view, the
// program), as it moves and before the view is drawn; an empty fn unbinds it.
void guiBindScrollAreaScroll(int gadget, std::function<void(int x, int y)> fn);
constexpr int GUI_SPLITTER_VERTICAL = 0x1;      // the two gadgets side by side
constexpr int GUI_SPLITTER_SEPARATOR = 0x2;     // a wide, visible separator
bool guiCreateSplitter(int gadget, int x, int y, int w, int h, int first, int second, int flags);
bool guiCreateFrame(int gadget, int x, int y, int w, int h, const std::string& text, int flags);
constexpr int GUI_PROGRESS_SMOOTH = 0x1;
bool guiCreateProgressBar(int gadget, int x, int y, int w, int h, int minimum, int maximum, int flags);
bool guiCreateTrackBar(int gadget, int x, int y, int w, int h, int minimum, int maximum, int flags);
constexpr int GUI_HYPERLINK_UNDERLINE = 0x1;
bool guiCreateHyperLink(int gadget, int x, int y, int w, int h, const std::string& text,
                        int hoverColor, int flags);
bool guiCreateImageGadget(int gadget, int x, int y, int w, int h, int image, int flags);
// Shows another image in an image gadget (an image that does not exist clears it).
void guiSetImageGadgetImage(int gadget, int image);
constexpr int GUI_SCROLLBAR_VERTICAL = 0x1;
bool guiCreateScrollBar(int gadget, int x, int y, int w, int h, int minimum, int maximum,
                        int page, int flags);
constexpr int GUI_CANVAS_BORDER = 0x1;
constexpr int GUI_CANVAS_CLIP_MOUSE = 0x2;     // keeps the mouse while a button is held
constexpr int GUI_CANVAS_KEYBOARD = 0x4;       // takes the keyboard focus
bool guiCreateCanvas(int gadget, int x, int y, int w, int h, int flags);
constexpr int GUI_EDITOR_READONLY = 0x800;
bool guiCreateEditor(int gadget, int x, int y, int w, int h, int flags);
// Captures one shortcut (Windows virtual-key code + GUI_MOD_ bits).
bool guiCreateShortcut(int gadget, int x, int y, int w, int h, int shortcut);
// An IPv4 address box; its state is the address with its first number in
// the lowest byte (1.2.3.4 is 0x04030201).
bool guiCreateIPAddress(int gadget, int x, int y, int w, int h);

// ---------------------------------------------------------------------------
// Files dropped on a gadget. A gadget that accepts drops takes local files
// dragged over it with the copy action; the callback hears the drag's states
// as they happen (1 entered, 2 moved, 3 left, 4 dropped, with the point in
// the gadget) on the main thread, and a drop is queued as a
// GUI_EVENT_GADGET_DROP record carrying the files, one path a line, and the
// point. Anything that holds no local file is refused.
constexpr int GUI_DROP_ENTER = 1, GUI_DROP_MOVE = 2, GUI_DROP_LEAVE = 3, GUI_DROP_DROP = 4;
using tyGuiDropCallback = std::function<void(int gadget, int state, int x, int y)>;
// An empty callback still accepts drops; false when the gadget does not exist.
bool guiEnableGadgetDrop(int gadget, tyGuiDropCallback callback);
void guiDisableGadgetDrop(int gadget);
// A drag of the files over the gadget to (x, y), delivered to its widget as
// the window system delivers one, ending in a drop (bDrop) or leaving.
void guiInjectFileDrag(int gadget, const std::vector<std::string>& files, int x, int y, bool bDrop);

// ---------------------------------------------------------------------------
// Gadget lists (the containers new gadgets go into).
bool guiOpenGadgetList(int gadget, int tab = -1);
void guiCloseGadgetList();

// ---------------------------------------------------------------------------
// Items, state, attributes, colours, fonts of gadgets.

// Adds an item (list line, combo entry, report row with cells joined by line
// feeds, tree node at `level`, tab) at position (-1: the end); returns its index.
int guiAddGadgetItem(int gadget, int position, const std::string& text, int image = 0, int level = 0);
// Appends items in one step, each with data 0 (a combo's long list filled at once).
void guiAddGadgetItems(int gadget, const std::vector<std::string>& texts);
void guiRemoveGadgetItem(int gadget, int item);
void guiClearGadgetItems(int gadget);
int guiCountGadgetItems(int gadget);
std::string guiGetGadgetItemText(int gadget, int item, int column = 0);
void guiSetGadgetItemText(int gadget, int item, const std::string& text, int column = 0);
// A tree node's picture (an image number, 0 none), set and read back.
void guiSetGadgetItemImage(int gadget, int item, int image);
int guiGetGadgetItemImage(int gadget, int item);
void guiSetGadgetItemData(int gadget, int item, int64_t data);
int64_t guiGetGadgetItemData(int gadget, int item);
// The data of every item in item order, read in one pass (a long tree's keys).
std::vector<int64_t> guiGetGadgetItemDatas(int gadget);
constexpr int GUI_ITEM_SELECTED = 0x1, GUI_ITEM_CHECKED = 0x2, GUI_ITEM_EXPANDED = 0x4;
int guiGetGadgetItemState(int gadget, int item);
void guiSetGadgetItemState(int gadget, int item, int state);
void guiSetGadgetItemColor(int gadget, int item, int which, int bgr);

// The state: check box 0/1/-1 (third state), option 0/1, combo, list, tree
// and report list the selected index (-1 none), panel the current tab,
// progress and track bar and scroll bar the value, splitter the position,
// string the caret position, shortcut field the shortcut code, IP field
// the address (a.b.c.d as a<<24 | b<<16 | c<<8 | d).
int guiGetGadgetState(int gadget);
void guiSetGadgetState(int gadget, int state);

constexpr int GUI_ATTR_MINIMUM = 1, GUI_ATTR_MAXIMUM = 2, GUI_ATTR_PAGE = 3,
              GUI_ATTR_INNER_WIDTH = 4, GUI_ATTR_INNER_HEIGHT = 5, GUI_ATTR_SCROLL_X = 6,
              GUI_ATTR_SCROLL_Y = 7, GUI_ATTR_FIRST_MINIMUM = 8, GUI_ATTR_SECOND_MINIMUM = 9,
              GUI_ATTR_TAB_CONTENT_WIDTH = 10, GUI_ATTR_TAB_CONTENT_HEIGHT = 11,
              GUI_ATTR_TAB_ROW_HEIGHT = 12;
int guiGetGadgetAttribute(int gadget, int attribute);
void guiSetGadgetAttribute(int gadget, int attribute, int value);

constexpr int GUI_COLOR_FRONT = 1, GUI_COLOR_BACK = 2;
constexpr int GUI_COLOR_DEFAULT = -1;
void guiSetGadgetColor(int gadget, int which, int bgr);   // GUI_COLOR_DEFAULT restores
int guiGetGadgetColor(int gadget, int which);             // -1 when not set
void guiGadgetToolTip(int gadget, const std::string& text);   // empty removes
std::string guiGetGadgetToolTip(int gadget);
// A report list (list icon) shows the whole text of a cell its column cuts
// off as that cell's tip.
void guiSetListIconLabelTips(int gadget);
// The tip on the screen now (its text as shown), empty when none shows.
std::string guiShownToolTip();
void guiSetGadgetData(int gadget, int64_t data);
int64_t guiGetGadgetData(int gadget);
void guiSetActiveGadget(int gadget);
int guiGetActiveGadget(int nWindow);   // the focused gadget of the window, -1 none
// Whether the gadget's focus came last by Tab or Shift+Tab (not a click or
// the program), so that a gadget the keyboard walks onto can leave the focus there.
bool guiFocusCameByTab(int gadget);
int guiGadgetRequiredWidth(int gadget);
int guiGadgetRequiredHeight(int gadget);

// A gadget's caption as the toolkit draws it, for laying captions out: the
// width it needs on one line with the room its kind keeps around it (a
// button's bevel, a check box's indicator, a frame's title margins; 0 for a
// gadget without a caption), the height it needs at a width (a label wraps
// its words), the width of its widest word, and its alignment (-1 left, 0
// centred, 1 right). An item of a combo box: the width the combo needs to
// show it whole.
int guiCaptionWidth(int gadget);
int guiCaptionHeight(int gadget, int width);
int guiCaptionWordWidth(int gadget);
int guiCaptionAlignment(int gadget);
int guiComboItemWidth(int gadget, int item);
// What a gadget's caption is, without measuring it: whether guiCaptionWidth
// may give more than 0 (a caption of a kind it measures), and whether the
// gadget is a combo box, whose items guiComboItemWidth measures.
bool guiHasCaption(int gadget);
bool guiIsComboBox(int gadget);
// A number, never 0 for a gadget (0 for none), that is new whenever what
// its caption is made of may have changed: its text, its items, its picture,
// the gadget made again under its number. While it stands, the gadget's
// text, items and caption are the same as when it was read.
uint64_t guiCaptionSerial(int gadget);
// A number that is new whenever a gadget is made or freed, a window's
// gadgets with it: while it stands, the same gadgets lie in the same
// widgets.
uint64_t guiGadgetSetSerial();
// Which gadgets share the widget a gadget lies in (equal keys: siblings),
// and that widget's size.
intptr_t guiGadgetParentKey(int gadget);
void guiGadgetParentSize(int gadget, int& width, int& height);

// Fonts by number.
constexpr int GUI_FONT_BOLD = 0x1, GUI_FONT_ITALIC = 0x2, GUI_FONT_UNDERLINE = 0x4,
              GUI_FONT_STRIKEOUT = 0x8;
bool guiLoadFont(int font, const std::string& face, int points, int style);
bool guiIsFont(int font);
void guiFreeFont(int font);
void guiSetGadgetFont(int gadget, int font);   // 0: the default font
void guiSetDefaultGadgetFont(int font);
int guiFontPixelHeight(int font);

// ---------------------------------------------------------------------------
// Images by number (any thread may draw on them).
bool guiCreateImage(int image, int w, int h, int depth);   // depth 24 or 32
bool guiLoadImage(int image, const std::string& path);
bool guiCatchImage(int image, const void* data, size_t size);   // PNG/JPEG in memory
bool guiSaveImage(int image, const std::string& path);           // by the file's extension
bool guiIsImage(int image);
void guiFreeImage(int image);
int guiImageWidth(int image);
int guiImageHeight(int image);
int guiImageDepth(int image);
bool guiCopyImage(int source, int target);
bool guiResizeImage(int image, int w, int h);   // smooth
// The pixels of an image, rows top first, one 32-bit word per pixel in the
// layer's own order (for turning and mirroring pictures, not for reading
// colours); and a new image (24 or 32 bits) made from such words.
bool guiGetImagePixels(int image, std::vector<uint32_t>& pixels, int& width, int& height);
bool guiCreateImageFromPixels(int image, const std::vector<uint32_t>& pixels, int width, int height, int depth);

// ---------------------------------------------------------------------------
// 2D drawing on a canvas or an image, from any thread, between start and
// stop. One output per thread at a time.
bool guiStartDrawingCanvas(int gadget);
bool guiStartDrawingImage(int image);
bool guiStartDrawingWindow(int nWindow);   // for text measuring only
void guiStopDrawing();
int guiOutputWidth();
int guiOutputHeight();
constexpr int GUI_DRAW_DEFAULT = 0, GUI_DRAW_TRANSPARENT = 1, GUI_DRAW_OUTLINED = 2,
              GUI_DRAW_ALPHABLEND = 4, GUI_DRAW_GRADIENT = 8;
void guiDrawingMode(int mode);
void guiDrawingFont(int font);
void guiFrontColor(int bgr);
void guiBackColor(int bgr);
// Colours with alpha for alpha-blend mode: 0xAABBGGRR.
void guiBox(int x, int y, int w, int h, int64_t color);
void guiRoundBox(int x, int y, int w, int h, int rx, int ry, int64_t color);
void guiLine(int x1, int y1, int x2, int y2, int64_t color);
void guiCircle(int x, int y, int radius, int64_t color);
void guiEllipse(int x, int y, int rx, int ry, int64_t color);
void guiPlot(int x, int y, int64_t color);
int guiPoint(int x, int y);
// Fills from (x, y) over the colour found there (outline -1) or up to outline.
void guiFillArea(int x, int y, int outline, int64_t color);
// A text is measured and drawn as far as its first GUI_MOST_SHOWN_CHARS
// characters: wider than any surface, as no character is narrower than a
// pixel, so what shows is the same and a text of any length costs no more.
constexpr size_t GUI_MOST_SHOWN_CHARS = 16384;
// The text up to the end of its first nMost characters of UTF-8.
std::string_view guiFirstChars(std::string_view text, size_t nMost = GUI_MOST_SHOWN_CHARS);
// Returns the x after the text.
int guiDrawText(int x, int y, const std::string& text, int64_t front, int64_t back = -1);
int guiTextWidth(const std::string& text);
int guiTextHeight(const std::string& text);
void guiDrawImage(int image, int x, int y, int w = -1, int h = -1);
void guiDrawAlphaImage(int image, int x, int y, int alpha);
void guiLinearGradient(int x1, int y1, int x2, int y2);
void guiConicalGradient(int x, int y, double angleDegrees);
void guiGradientColors(int64_t front, int64_t back);

// Printing (main thread): a print job is a drawing output whose size is the
// page's printable area in the printer's pixels; text is measured and fonts
// are sized (by their points) in those pixels. The job goes to the printer
// chosen last in the print dialog, else to a PDF file named for it, else to
// the system's default printer.
bool guiPrintRequester(int nWindow);               // false when cancelled
void guiPrintIntoPdf(const std::string& path);
bool guiStartPrintJob(const std::string& name);    // false when it cannot start
bool guiPrintNewPage();
int guiPrinterDpiX();
int guiPrinterDpiY();
void guiEndPrintJob();                             // sends the last page

// Input on a canvas, as of its latest event.
int guiCanvasMouseX(int gadget);
int guiCanvasMouseY(int gadget);
int guiCanvasWheelDelta(int gadget);   // notches
int guiCanvasKey(int gadget);          // Windows virtual-key code
int guiCanvasInput(int gadget);        // the typed character (Unicode)
int guiCanvasModifiers(int gadget);    // GUI_MOD_ bits
int guiCanvasButtons(int gadget);      // GUI_BUTTON_ bits held

constexpr int GUI_CURSOR_DEFAULT = 0, GUI_CURSOR_ARROW = 32512, GUI_CURSOR_IBEAM = 32513,
              GUI_CURSOR_WAIT = 32514, GUI_CURSOR_LEFTRIGHT = 32644, GUI_CURSOR_UPDOWN = 32645,
              GUI_CURSOR_HAND = 32649;
void guiSetGadgetCursor(int gadget, int cursor);
int guiGadgetCursor(int gadget);   // the number last set, GUI_CURSOR_DEFAULT for none
// A cursor of the program's own under a number that is not one of the system
// cursors above: the picture of an image, the hot spot in its pixels. Main
// thread.
bool guiCreateImageCursor(int cursor, int image, int hotX, int hotY);
// The one cursor every window of the program shows (GUI_CURSOR_ARROW: each
// window its own again); any thread.
void guiSetAllWindowsCursor(int cursor);
int guiAllWindowsCursor();

// ---------------------------------------------------------------------------
// Keys and shortcuts. A shortcut code is a Windows virtual-key code plus
// GUI_MOD_SHIFT / GUI_MOD_CTRL / GUI_MOD_ALT.
std::string guiShortcutText(int shortcut);   // "Ctrl+Shift+F5"; empty for 0
// How a shortcut-capture field writes the key it holds for its reader (the
// key names in the chosen language's words, as the program's lists write
// them); guiShortcutText until one is given.
void guiSetShortcutFieldText(std::string (*fnText)(int shortcut));
// Window shortcuts: a press arrives as a GUI_EVENT_MENU with `menu` = id,
// ahead of the focused gadget, auto-repeat included.
void guiAddKeyboardShortcut(int nWindow, int shortcut, int menuId);
void guiRemoveKeyboardShortcut(int nWindow, int shortcut);   // 0 removes all
bool guiKeyDown(int vk);   // is the key held now (while the program has the focus)
// A key pressed or let go with the modifiers held; after a release no
// modifier counts as held any more (the stroke's keys are all let go).
void guiInjectKey(int gadget, int vk, bool press, int modifiers = 0);
void guiInjectText(int gadget, const std::string& text);   // typed characters

// Window timers: GUI_EVENT_TIMER with `timer` = number, every ms milliseconds.
void guiAddWindowTimer(int nWindow, int timer, int ms);
void guiRemoveWindowTimer(int nWindow, int timer);
// Drops the sunken frame of a gadget and raises it above its siblings.
void guiMakeGadgetBorderless(int gadget);
// Raises a gadget above its siblings (drawn over those it overlaps).
void guiRaiseGadget(int gadget);
// Puts `second` right after `first` in the keyboard focus order (Tab), so
// that gadgets created later can follow the ones they stand beside. Returns
// the gadget a chain goes on from: `second` when it takes the focus, else
// `first` (a gadget that takes no focus has no place in the order).
int guiSetTabOrder(int first, int second);

// System colours (0x00BBGGRR) and metrics.
constexpr int GUI_SYSCOLOR_WINDOW = 5, GUI_SYSCOLOR_WINDOWTEXT = 8, GUI_SYSCOLOR_HIGHLIGHT = 13,
              GUI_SYSCOLOR_HIGHLIGHTTEXT = 14, GUI_SYSCOLOR_BTNFACE = 15, GUI_SYSCOLOR_GRAYTEXT = 17,
              GUI_SYSCOLOR_WINDOWFRAME = 6;
int guiSystemColor(int which);
struct tyGuiRect {
  int x = 0, y = 0, w = 0, h = 0;
};
tyGuiRect guiWorkArea();            // the primary screen without panels and task bars
int guiCaptionHeight();
int guiDialogFrameHeight();
int guiScreenCount();
tyGuiRect guiScreenRect(int index);   // 0-based
double guiLogicalDPI();

// Runs fn on the main thread after ms milliseconds, from within whatever
// event processing runs then (tests use it to act while a requester waits).
void guiRunLater(int ms, std::function<void()> fn);
// Draws a system icon (32512 application, 32513 error, 32514 question,
// 32515 warning, 32516 information, 32517 logo) into a new 32 x 32 image
// filled with the menu colour.
bool guiCreateSystemIconImage(int image, int iconId);
// The two a question shows most: its question mark and its warning sign.
constexpr int GUI_ICON_QUESTION = 32514, GUI_ICON_WARNING = 32515;

// More system facts and services.
int guiScrollBarWidth();      // a vertical scroll bar's width
int guiEdgeWidth();           // a sunken edge's thickness
int guiGadgetFrameWidth(int gadget);  // the thickness of a framed gadget's frame, 0 for none
bool guiGadgetHasVerticalScrollBar(int gadget);
int guiComboTextWidth(int gadget);   // the widest item text of a combo, in its font
// Hands an http or https address to the desktop's opener (xdg-open, no
// shell), which shows it in the desktop's browser; other schemes and
// malformed addresses are refused (false), and so is an address when no
// opener can be started. An opener that starts but finds no program for the
// address says so later: notShown is then called, on another thread.
bool guiOpenURL(const std::string& address, std::function<void()> notShown = nullptr);
// The same for a help page of the program's own: an existing HTML file.
bool guiOpenHelp(const std::string& helpFile, std::function<void()> notShown = nullptr);
bool guiPrimaryButtonDown();
// Tool tips set from now on: wrapped at maxWidth pixels, shown for durationMs.
void guiSetToolTipDisplay(int maxWidth, int durationMs);

// ---------------------------------------------------------------------------
// Menus by number; menus and items share one number space. Building adds to
// the menu created last (and its open submenus). A choice arrives as a
// GUI_EVENT_MENU with `menu` = the item number and `window` = the window
// showing the menu. Item texts may hold "&" mnemonics and "text\tshortcut".
bool guiCreateMenuBar(int menu, int nWindow);
bool guiCreatePopupMenu(int menu, bool withImages = false);
// Keeps a popup's first nKeep entries, takes away the others with their
// items, and builds on at its end as on a popup just made; false (and the
// popup left as it was) when there is no such popup, it has fewer entries
// or one to take away is a submenu.
bool guiReopenPopupMenu(int menu, int nKeep);
bool guiIsMenu(int menu);
void guiFreeMenu(int menu);
void guiMenuTitle(const std::string& title);
void guiMenuItem(int item, const std::string& text, int image = 0);
void guiMenuSeparator();
void guiOpenSubMenu(const std::string& text, int image = 0);
void guiCloseSubMenu();
bool guiHasMenuItem(int menu, int item);
void guiDisableMenuItem(int menu, int item, bool disable);
bool guiMenuItemDisabled(int menu, int item);
void guiSetMenuItemState(int menu, int item, bool checked);
bool guiGetMenuItemState(int menu, int item);
void guiSetMenuItemText(int menu, int item, const std::string& text);
std::string guiGetMenuItemText(int menu, int item);
// The item's text as the menu draws it (its access-key mark taken out), and
// that access key (0 when it has none).
std::string guiMenuItemShownText(int menu, int item);
char guiMenuItemAccessKey(int menu, int item);
// The menu's entries in order, one line each: "<item> <text>" for an item,
// "-" for a separator, "[<title>" opening and "]" closing a submenu (or a
// menu bar title); for tests and diagnostics.
std::vector<std::string> guiMenuLayout(int menu);
// Shows a popup menu at the pointer (x, y -1) or at a point of the window's
// client area; returns at once, the choice comes later as an event.
void guiDisplayPopupMenu(int menu, int nWindow, int x = -1, int y = -1);
void guiHidePopupMenus();
// Chooses an item as a user's click does (tests and automation).
void guiInjectMenuChoice(int menu, int item);

// ---------------------------------------------------------------------------
// Tool bars and status bars: gadgets made along the top, respectively the
// bottom, of the current gadget list's container and as wide as it. A tool
// bar is as high as a button of a 16 x 16 picture whatever it holds; its
// buttons are numbered items, and a click on one arrives as a GUI_EVENT_MENU
// of the bar's window with `menu` the item (a toggle has changed its state
// first). A status bar holds fields of given widths, GUI_STATUSBAR_REST
// taking what the others leave.
bool guiCreateToolBar(int gadget);
void guiAddToolBarButton(int gadget, int item, int image, bool toggle);   // image 0: none yet
void guiAddToolBarSeparator(int gadget);
void guiToolBarButtonToolTip(int gadget, int item, const std::string& text);
std::string guiGetToolBarButtonToolTip(int gadget, int item);
void guiDisableToolBarButton(int gadget, int item, bool disable);
bool guiToolBarButtonDisabled(int gadget, int item);
void guiSetToolBarButtonState(int gadget, int item, bool pressed);
bool guiGetToolBarButtonState(int gadget, int item);
// The button's place in the bar, where a click on it lands; false for no such item.
bool guiToolBarButtonRect(int gadget, int item, int& x, int& y, int& w, int& h);
constexpr int GUI_STATUSBAR_REST = -1;
bool guiCreateStatusBar(int gadget);
void guiAddStatusBarField(int gadget, int width);
int guiCountStatusBarFields(int gadget);
int guiStatusBarFieldWidth(int gadget, int field);   // as laid out
void guiSetStatusBarText(int gadget, int field, const std::string& text);
std::string guiGetStatusBarText(int gadget, int field);

// ---------------------------------------------------------------------------
// Requesters and the clipboard. Filters are "description|pattern|..."
// (patterns separated by ";"). Empty results mean cancelled. With
// JIX_MESSAGEBOX_LOG set the input requester is logged as a message box is
// and answers as cancelled.
std::string guiInputRequester(const std::string& title, const std::string& prompt,
                              const std::string& defaultText);
// Returns the path; *patternIndex receives the chosen filter's position.
// The dialog asks before it gives back a file that is there already, unless
// askReplace is false: for a caller that asks in its own words.
std::string guiSaveFileRequester(const std::string& title, const std::string& proposed,
                                 const std::string& filter, int firstFilter, int* patternIndex = nullptr,
                                 bool askReplace = true);
// Several files (multiSelect) come joined by line feeds.
std::string guiOpenFileRequester(const std::string& title, const std::string& initial,
                                 const std::string& filter, int firstFilter, bool multiSelect);
std::string guiPathRequester(const std::string& title, const std::string& initial);
// The colour dialog opened on a colour: the chosen colour, -1 when cancelled.
int guiColorRequester(const std::string& title, int bgr);
// The font dialog opened on a face and size: false when cancelled, else the
// chosen face and size in points.
bool guiFontRequester(const std::string& title, std::string& face, int& points);
// The font dialog with its effects (colour, underline, strike-out) opened on
// a face, size, style (GUI_FONT_ bits) and colour: false when cancelled, else
// the chosen four. Unattended its answer is "face,points,style,#RRGGBB".
bool guiFontEffectsRequester(const std::string& title, std::string& face, int& points, int& style, int& bgr);
// While the box log (JIX_MESSAGEBOX_LOG) is set, every requester above is
// written to the log like a box and, like a box, is not shown: it takes the
// next answer queued here (a text: the path, the typed text, "#RRGGBB",
// "face,points"), else it is cancelled; a message box takes the next answer
// as its button's number ("6" Yes, "7" No, "2" Cancel), else its default.
// Tests and unattended runs queue what a person would have answered.
void guiQueueRequesterAnswer(const std::string& answer);
std::string guiTakeQueuedAnswer();   // "" when none is queued
bool guiHasQueuedAnswer();
void guiSetClipboardText(const std::string& text);
std::string guiGetClipboardText();
// Converts "desc|pattern|desc|pattern" into the window system's filter list.
std::string guiFilterToNameFilters(const std::string& filter);
// Selects the current font of a gadget for the drawing output.
void guiDrawingGadgetFont(int gadget);
// A filled (or, in outlined mode, outlined) polygon through n points.
void guiPolygon(const int* xy, int n, int64_t color);
// A copy of an image with every pixel in one colour, keeping its alpha:
// the greyed form of a picture.
bool guiGreyedImage(int source, int target, int bgr);

// ---------------------------------------------------------------------------
// Starting without Qt's abort, and the program's icon.
// Empty when the display the window system would use can be opened (or none
// is needed, as offscreen); else what cannot be opened. Reads the same
// "-platform"/"-display" options and environment that guiStart does.
std::string guiDisplayProblem(int argc, char** argv);
// guiStart, but a failure Qt would end with an abort calls onFatal (with
// Qt's own text), which must not return; from then on Qt's warnings that tell
// a user nothing (what the offscreen platform cannot do) are dropped.
bool guiStartOrFail(int& argc, char** argv, void (*onFatal)(const std::string&));
// The icon of every window (PNG or JPEG data); false when it cannot be read.
bool guiSetProgramIcon(const void* data, size_t size);
// The width of the largest size of the windows' icon, 0 when none is set.
int guiProgramIconWidth();
// True once SIGTERM, SIGINT or SIGHUP has come in after guiWatchTerminationSignals.
// The signal also ends the modal box or dialog that is up, as its Cancel
// would; the program's own question windows end their waits on it.
bool guiTerminationSignalled();
// True when the window system draws into memory only (no display).
bool guiOffscreen();
// Whether anyone can see the windows: false before the layer starts and
// offscreen, where nothing reaches a screen, unless something reads the
// offscreen windows as a user would look at them (a test: guiWatchOffscreen).
// Any thread.
bool guiWindowsSeen();
void guiWatchOffscreen(bool bWatch);

// ---------------------------------------------------------------------------
// A file chooser: the open-file dialog of the layer (never the desktop's own)
// laid out as a gadget, so that a window can hold it beside gadgets of its
// own. Each change of its selection or folder is a GUI_TYPE_CHANGE event;
// its Open gives GUI_TYPE_FILES_CHOSEN and its Cancel (or Escape)
// GUI_TYPE_FILES_CANCELLED.
bool guiCreateFileChooser(int gadget, int x, int y, int w, int h, const std::string& folder,
                          const std::string& filter, int firstFilter, bool multiSelect);
// The folder shown, ending in "/".
std::string guiFileChooserFolder(int gadget);
// The names (file-name part) of the files selected now: the one the user
// clicked last first, then the others in the order listed.
std::vector<std::string> guiFileChooserSelection(int gadget);
// The chooser's own result: full paths of what its name field and list hold.
std::vector<std::string> guiFileChooserResult(int gadget);
// A user's click on the listed file of that name (GUI_MOD_CTRL adds to the
// selection); false while it is not listed (the folder is still being read).
bool guiInjectFileChooserClick(int gadget, const std::string& name, int modifiers = 0);
// A click on the chooser's Open (accept) or Cancel button; false when the
// button is not there or is disabled.
bool guiInjectFileChooserButton(int gadget, bool accept);
// Text typed into the chooser's file-name field, in place of what it held.
bool guiInjectFileChooserTyping(int gadget, const std::string& text);
// A track bar also reports its left button going down and up
// (GUI_TYPE_LEFT_BUTTON_DOWN / _UP), and shows a tick every tickInterval
// (0: no ticks).
void guiTrackBarReportsButtons(int gadget, int tickInterval);
