#pragma once
// The user-interface toolkit: the gadget registry and its constructors, the
// window table and modal stack, message and option requesters, the program
// error report of the toolkit's own checks.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Win32 message-box flags and answers, the values the callers pass and test.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON2 = 0x100;  // the second button is the default
constexpr int IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7;

// Shows a message box centred on the active window; any thread may call it.
int jixMessageRequester(const std::string& sTitle, const std::string& sText, int nFlags);

// ---------------------------------------------------------------------------
// Gadget registry.

// One record per gadget number N, at index N - 4096 of gaGadgetProps.
struct tyGadgetProps {
  std::string sName;
  int nGType = 0;
  int nWindowNo = 0;
  std::string sWindowCode;
  int nContainerLevel = 0;
  int nContainerGadgetNo = 0;
  int nCuePanelNo = 0;
  int nSliderNo = 0;
  int nEditorPanelNo = 0;
  int nArrayIndex = 0;
  std::string sBaseName;
  int nGadgetNoForEvHdlr = 0;
  std::string sPath;
  int bAllowEditorColors = 0;
  int bReverseEditorColors = 0;
  int bIgnoreDisabledColor = 0;
  int bVisible = 0;
  int bEnabled = 0;
  int bDummyGadget = 0;
  int bSliderGadget = 0;
  int nResizeFlags = 0;
  int nOrigX = 0, nOrigY = 0, nOrigWidth = 0, nOrigHeight = 0;
  int nFontNo = 0;
  std::string sValidChars;
  int bValidChars = 0;
  int bUpperCase = 0;
  int nStdButtonType = 0;
  int nToolBarCat = 0;
  int nButtonType = 0;
  int nEnabledImageNo = 0, nDisabledImageNo = 0;
  int bValidationReqd = 0;
  int nOwnReqdWidth = 0;
  int nOwnFlags = 0;
  int nOwnState = 0;
  std::string sOwnText;
  int nOwnFrontColor = 0, nOwnBackColor = 0;
  std::string sFittedCaption;  // the caption fitCaptions last laid out (CaptionFit.h)
  // The gadget's guiCaptionSerial and the language table's version when its
  // caption was last found to be sFittedCaption (0: not since it was made).
  uint64_t nFittedSerial = 0;
  uint64_t nFittedTable = 0;
  // Of a container: how far from its left the captions fitted in it may take
  // their gadgets (0: its whole width), where a frame lies inside its edge.
  int nCaptionRoomWidth = 0;
};

// Gadget kind codes (nGType).
constexpr int JIX_GTYPE_OTHER = 0;
constexpr int JIX_GTYPE_TEXT = 1;
constexpr int JIX_GTYPE_STRING = 2;
constexpr int JIX_GTYPE_STRING_READONLY = 3;
constexpr int JIX_GTYPE_STRING_NO_SELECT = 4;
constexpr int JIX_GTYPE_PANEL = 5;
constexpr int JIX_GTYPE_OWN_CHECKBOX = 7;
constexpr int JIX_GTYPE_OWN_OPTION = 8;
constexpr int JIX_GTYPE_TOOLBAR_BUTTON = 10;
constexpr int JIX_GTYPE_TOOLBAR_CAPTION = 11;
// A multi-line rich-text field has a kind of its own, where other controls
// are 0: the editor window tells by it that Return, while such a field has
// the focus, starts a new line there instead of acting as its Return key.
constexpr int JIX_GTYPE_EDITOR = 12;

constexpr int JIX_STRING_READONLY = 0x800;   // the read-only flag of text fields

// The highest gadget number handed out; 4096 at start. The same counter
// start-up calls gnNextGadgetNo.
extern int& gnLastGadgetNo;
extern std::vector<tyGadgetProps> gaGadgetProps;
extern int gnNextX;
extern int gnLastImageNo;
constexpr int JIX_CONTAINER_LEVELS = 101;
extern int gaContainerStack[JIX_CONTAINER_LEVELS];
extern int gnContainerLevel;

// The creation context newGadget copies into each record.
extern int gnCurrentWindow;
extern std::string gsCurrentWindowCode;
extern int gnCurrentCuePanelNo;
extern int gnCurrentSliderNo;
extern int gbCurrentSliderGadget;
extern int gnCurrentEditorPanelNo;
extern int gnCurrentGadgetFont;
extern int gnDefaultGadgetFont;
// Splitter separator thickness, measured at start-up.
extern int gnSplitterSeparatorHeight;
extern int gnSplitterSeparatorWidth;

int newGadget(const std::string& sName, int x, int y, int nWidth, int nHeight, int nGType,
              int nEventGadgetNo);
int getGadgetPropsIndex(const std::string& sProcName, int nGadgetNo);
void setGadgetNoForEvHdlr(int nGadgetNo, int nEventGadgetNo);
int getGadgetArrayIndex(int nGadgetNo);
std::string getGadgetName(int nGadgetNo);
int getGType(const std::string& sProcName, int nGadgetNo);
void setGType(int nGadgetNo, int nGType);
// Counts the kinds and dummy marks set after a gadget was made
// (setGType, setDummyGadgetFlag): the caption fitting keeps which gadgets
// it fits while this stands.
extern uint64_t gnGadgetKindsVersion;
std::string buildGadgetProcName(const std::string& sProcName, int nGadgetNo);
std::string buildWindowProcName(const std::string& sProcName, int nWindowNo);
int getWindowNo(int nGadgetNo);

// Constructors: each registers the gadget, creates it under that number and
// returns the number.
int jixButtonGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                    const std::string& sName, int nEventGadgetNo = 0);
int jixButtonImageGadget(int x, int y, int w, int h, int nImageNo, int nFlags, const std::string& sName);
int jixCanvasGadget(int x, int y, int w, int h, int nFlags, const std::string& sName,
                    int nEventGadgetNo = 0, int nGType = 0);
int jixCheckBoxGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                      const std::string& sName);
int jixCheckBoxGadget2(int x, int y, int w, int h, const std::string& sText, int nFlags,
                       const std::string& sName, int nEventGadgetNo = 0);
int jixComboBoxGadget(int x, int y, int w, int h, int nFlags, const std::string& sName);
int jixContainerGadget(int x, int y, int w, int h, int nFlags, const std::string& sName,
                       int nEventGadgetNo = 0);
int jixEditorGadget(int x, int y, int w, int h, int nFlags, const std::string& sName);
// The program's own grid (MyGrid) on a canvas in window nWindow.
int jixMyGridGadget(int nWindow, int x, int y, int w, int h, int nRows, int nCols, int bNoDraw,
                    int bNoHScroll, int bNoVScroll, const std::string& sName, int nEventGadget = 0);
int jixFrameGadget(int x, int y, int w, int h, const std::string& sText, int nFlags, const std::string& sName);
int jixHyperLinkGadget(int x, int y, int w, int h, const std::string& sText, int nColor, int nFlags,
                       const std::string& sName);
int jixImageGadget(int x, int y, int w, int h, int nImageNo, int nFlags, const std::string& sName,
                   int nEventGadgetNo = 0);
int jixIPAddressGadget(int x, int y, int w, int h, const std::string& sName);
int jixLineGadget(int x, int y, int w, int h, int nColor, int nFlags, const std::string& sName);
int jixListIconGadget(int x, int y, int w, int h, const std::string& sTitle, int nTitleWidth,
                      int nFlags, const std::string& sName);
int jixListViewGadget(int x, int y, int w, int h, int nFlags, const std::string& sName);
int jixOptionGadget(int x, int y, int w, int h, const std::string& sText, const std::string& sName);
int jixOptionGadget2(int x, int y, int w, int h, const std::string& sText, const std::string& sName);
int jixPanelGadget(int x, int y, int w, int h, const std::string& sName);
int jixProgressBarGadget(int x, int y, int w, int h, int nMinimum, int nMaximum, int nFlags,
                         const std::string& sName);
int jixScrollAreaGadget(int x, int y, int w, int h, int nInnerWidth, int nInnerHeight, int nStep,
                        int nFlags, const std::string& sName);
int jixShortcutGadget(int x, int y, int w, int h, int nShortcut, const std::string& sName);
int jixSplitterGadget(int x, int y, int w, int h, int nGadget1, int nGadget2, int nFlags,
                      const std::string& sName);
int jixStringGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                    const std::string& sName, int nEventGadgetNo = 0);
int jixTextGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                  const std::string& sName, int nEventGadgetNo = 0);
int jixTrackBarGadget(int x, int y, int w, int h, int nMinimum, int nMaximum, int nFlags,
                      const std::string& sName);
int jixTreeGadget(int x, int y, int w, int h, int nFlags, const std::string& sName);

// A tool bar along the top, a status bar along the bottom of the open
// container, as wide as it; their items and fields are the window layer's.
int jixToolBarGadget(const std::string& sName);
int jixStatusBarGadget(const std::string& sName);

void jixAddGadgetItem(int nGadgetNo, const std::string& sText, long long nValue);

// The change events of gadgets held while the program fills them: what the
// fill sets is no user's choice, so no change handler runs for it after.
class HeldChangeEvents {
 public:
  explicit HeldChangeEvents(std::vector<int> aGadgets);
  ~HeldChangeEvents();
  HeldChangeEvents(const HeldChangeEvents&) = delete;
  HeldChangeEvents& operator=(const HeldChangeEvents&) = delete;

 private:
  std::vector<int> aGadgets_;
};
void jixOpenGadgetList(int nContainerGadgetNo, int nTabItem = -1);
void jixCloseGadgetList();
int jixUseGadgetList(int nWindowNo, int nContainerGadgetNo);

// Images and fonts of 2D drawing.
int jixCreateImage(int nWidth, int nHeight, int nDepth);
int jixLoadImage(const std::string& sFileName);
void jixDrawingFont(int nFontNo);
void condFreeImage(int nImageNo);

// Own check and option boxes.
void drawCheckBoxGadget2(int nGadgetNo);
void drawOptionGadget2(int nGadgetNo);
void setOwnState(int nGadgetNo, int nState);
int getOwnState(int nGadgetNo);
void setOwnText(int nGadgetNo, const std::string& sText);
// nColorType 1 front, 2 back (RGB, -1 default); redraws an own box.
void setOwnColor(int nGadgetNo, int nColorType, int nColor);
std::string getOwnText(int nGadgetNo);

void obtainSplitterSeparatorSizes();

// The program error report of the toolkit's checks: shows it and ends the
// program. Never returns.
[[noreturn]] void jixErrorHandler(int nErrorCode, const std::string& sProcName, long long nValue1,
                                  long long nValue2, const std::string& sArrayName);
// The report text it shows.
std::string jixErrorReportText(int nErrorCode, const std::string& sProcName, long long nValue1,
                               long long nValue2, const std::string& sArrayName);
// How the report ends the program; tests replace it to observe the end.
extern void (*gpfnJixErrorExit)(int nExitCode);

// ---------------------------------------------------------------------------
// Gadget state setters that also record (the own-drawn controls redraw).
void setEnabled(int nGadgetNo, int bEnabled, int bUpdateTextBoxColor = 0);
void setOwnEnabled(int nGadgetNo, int bEnabled);
void setOwnFont(int nGadgetNo, int nFontNo);
void jixSetGadgetFont(int nGadgetNo, int nFontNo);
void setResizeFlags(int nGadgetNo, int nFlags);
int getResizeFlags(int nGadgetNo);
void setIgnoreDisabledColor(int nGadgetNo, int bFlag);
void setAllowEditorColors(int nGadgetNo, int bFlag);
void setUpperCase(int nGadgetNo, int bFlag);
void setValidChars(int nGadgetNo, const std::string& sChars);
// A field that holds a number with decimals (a level, a gain, a time): it
// shows the number with the language's decimal separator and gives it back
// with a point (fields whose valid characters are those of such numbers
// are made so by setValidChars).
void setNumberField(int nGadgetNo);
int getVisible(int nGadgetNo);
int getButtonType(int nGadgetNo);
int getOwnGadgetReqdWidth(int nGadgetNo);
void makeGadgetBorderless(int nGadgetNo);
void redrawOwnGadget(int nGadgetNo, int nGType);
// Re-colours a text field's background for its enabled state.
void setTextBoxBackColor(int nGadgetNo);

// The ten box images of the own check and option boxes (drawn by the
// program), made once; 0 until then.
constexpr int JIX_BOX_CHECK_CLEAR = 0, JIX_BOX_CHECK_SET = 1, JIX_BOX_CHECK_MIXED = 2,
              JIX_BOX_OPTION_CLEAR = 3, JIX_BOX_OPTION_SET = 4;
extern int gaOwnBoxImage[5][2];   // [kind][1 = disabled]
void makeOwnBoxImages();
extern int gnGrayTextColor;       // the grey of disabled text (0x00BBGGRR), a fixed value

// Gadget visibility and marks, recorded.
void setVisible(int nGadgetNo, int bVisible);
// A list, combo or tree put on item nItem as guiSetGadgetState puts it, but
// left as it is where it stands on that item already: a panel shown again
// finds nearly all of its lists on the item it shows.
void selectGadgetItem(int nGadgetNo, int nItem);
int getEnabled(int nGadgetNo);
void setVisibleAndEnabled(int nGadgetNo, int nState);
void setDummyGadgetFlag(int nGadgetNo, int bFlag);
void setReverseEditorColors(int nGadgetNo, int bFlag);

// ---------------------------------------------------------------------------
// Window table and modal stack.
constexpr int JIX_LAST_WINDOW = 61;
struct tyWindowProps {
  std::string sFormName;   // e.g. "WMN(fmMain)": code without "#", form name
  int bVisible = 0;
  int bSticky = 0;
  int bEnabled = 0;
  int nOrigX = 0, nOrigY = 0, nOrigWidth = 0, nOrigHeight = 0;
  int nToolBarHeight = 0;
  int nParentWindowNo = 0;
  int bModal = 0;
  int nModReturnFunction = 0;
  int nModReturnParam = 0;
  int bCloseOnEscape = 0;  // Esc closes it (closeOnEscape)
};
extern tyWindowProps gaWindowProps[JIX_LAST_WINDOW + 1];
constexpr int JIX_MODAL_LEVELS = 21;
struct tyModalCell {
  int bOpen = 0;
  int bEnabled = 0;
};
extern tyModalCell gaModalWindowStack[JIX_MODAL_LEVELS][JIX_LAST_WINDOW + 1];
extern int gnModalWindowStackPtr;
extern int gbModalWindowActive;
extern int gnPanelContentXOffset;
extern int gnPanelContentYOffset;

// sName: the window's code without "#" and its form name, "WMN(fmMain)".
void registerWindow(int nWindowNo, const std::string& sName, int nParentWindow = 0);
void jixCloseWindow(int nWindowNo);
void setWindowEnabled(int nWindowNo, int bEnabled);
int getWindowEnabled(int nWindowNo);
void setWindowVisible(int nWindowNo, int bVisible);
int getWindowVisible(int nWindowNo);
void setWindowSticky(int nWindowNo, int bSticky);
int getWindowSticky(int nWindowNo);
void setWindowModal(int nWindowNo, int bModal, int nReturnFunction = 0, int nReturnParam = 0);
void unsetWindowModal(int nWindowNo, int nValue = 0);
// A window opened while modal windows are up (and not made modal itself)
// takes no input until the last of them ends, as if it had been open when
// the first was pushed.
void joinModalLevels(int nWindowNo);
// True when the keyboard focus of the button's window is on the button (a
// press on it, or Tab, took it there); while a lost focus is handled, when
// that button is the one that took the focus.
bool focusGoneToButton(int nButton);
// Esc closes the window as its close box does: a dialog's Cancel. The
// window's handler gets the close event it gets from the close box.
void closeOnEscape(int nWindowNo);
// True when the window asked closeOnEscape for it: only there is the
// shortcut's menu event a close (another window's list may number an entry
// alike, as the editor's undo list does).
bool closesOnEscape(int nWindowNo);
// Esc raises menu event JIX_mnuKeyboardEscape, for a window whose close box
// does more than its Cancel or Close button (asks, saves): the window's
// handler takes the event as that button.
void cancelOnEscape(int nWindowNo);
// A window the modal stack disabled, made active by the window manager (a
// click on its title), hands the keyboard to the modal window over it.
void keepModalWindowActive(int nActivatedWindowNo);
void centreForm(int nWindowNo);
struct tyWindowPos;
// Reads the window's place into r and writes it to the preferences (group
// "Windows", key r.sWindowName); a minimised window writes nothing.
void getFormPosition(int nWindowNo, tyWindowPos& r, bool bSaveSize);
// Places the window from r: the saved place when it fits the monitors, else
// centred. nRequiredWidth -1 keeps the saved or current width.
void setFormPosition(int nWindowNo, tyWindowPos& r, int nRequiredWidth, bool bWholeDesktop);
// The monitor (1..gnMonitors) holding the point, -1 for none.
int getMonitorNrForXY(int x, int y);
void obtainPanelContentOffsets();

// ---------------------------------------------------------------------------
// The program's own question box: title and lines in sText ("title|line|..."),
// buttons in sButtons ("caption~tip|..."). Returns the button (1..n), plus
// 0x10000 when the check box was ticked; 0 cancelled; -1..-3 failures; -4
// when a termination signal ended it (or had come before it was asked, when it
// is not shown at all). Its text and choices also go to standard error.
constexpr int WZZ = 61;   // the option requester's window
int OptionRequester(int x, int y, const std::string& sText, const std::string& sButtons,
                    int nWrapWidth, int nIcon, int nParentWindow, const std::string& sCheckBoxText);

// ---------------------------------------------------------------------------
// Text measurement, tool tips, sizing.
extern std::atomic<int> gbInMessageRequester;   // read by the control thread
int GetTextWidth(const std::string& sText, int nFontNo);
int GetTextHeight(const std::string& sText, int nFontNo);
void jixGadgetToolTip(int nGadgetNo, const std::string& sText);
void setToolTipControls();
void setToolTipFromTextIfReqd(int nGadgetNo, int bClearWhenFits);
void autoFitGridCol(int nGadgetNo, int nColumn);
int setComboBoxesWidth(int nMinimumWidth, int nCombo1, int nCombo2 = 0, int nCombo3 = 0,
                       int nCombo4 = 0, int nCombo5 = 0);
void resetScaWidth(int nScrollArea, int nLastGadget, int nMargin);
std::string urlForAddress(const std::string& sAddress);   // what OpenURL opens
void OpenURL(const std::string& sAddress);
// A web page (or the help page) that the desktop found no program to show:
// a box names its address. The later form is for the opener's thread, whose
// answer the main loop shows as the custom event below.
void tellWebPageNotShown(const std::string& sAddress);
std::function<void()> tellWebPageNotShownLater(const std::string& sAddress);
constexpr int JIX_EVENT_WEB_PAGE_NOT_SHOWN = 65556;
int isPrimaryMouseButtonDown();

// ---------------------------------------------------------------------------
// Menus.
int jixCreateMenu(int nMenuNo, int nWindowNo);
int jixCreatePopupMenu(int nMenuNo);
int jixCreatePopupImageMenu(int nMenuNo, int nFlags = 0);
void jixEnableMenuItem(int nMenuNo, int nItemNo, int bEnabled);
void jixEnableMenuItem2(int nMenuNo, int nItemNo, int bEnabled, int nMenuNo2);
// sShortcut "*M" / "*E": the main / editor window's current shortcut of the
// item; anything else is shown as it is. With bTextIsKey the text is a key
// of language group "Menu".
void jixMenuItem(int nItemNo, const std::string& sText, const std::string& sShortcut, int bTextIsKey,
                 int nImageNo = 0);
void jixMenuItemFast(int nItemNo, const std::string& sText, const std::string& sShortcut, int nImageNo = 0);
// "n text", the number (1 to 9) its access key: a list of recent files.
void jixNumberedMenuItem(int nItemNo, int nNumber, const std::string& sText);
// A sub-cue type's command item, added through jixMenuItem; returns 1.
int jixCueTypeMenuItem(const std::string& sSubType, int nItemNo, const std::string& sKey,
                       const std::string& sShortcut, int bTextIsKey, int nImageNo = 0);
// Sets an item's text when the menu exists and the text is not empty.
void jixSetMenuItemText(int nMenuNo, int nItemNo, const std::string& sText);
constexpr int JIX_MENUBUTTON_LEFT = 0x100, JIX_MENUBUTTON_RIGHT = 0x200;
int jixMenuButtonGadget(int x, int y, int w, int h, const std::string& sCaption, int nFlags,
                        const std::string& sName);

// ---------------------------------------------------------------------------
// Measuring in a gadget's font, sizing to content, word wrap.
int calcTextWidth(int nWindowNo, int nGadgetNo, const std::string& sText);
int GetTextWidthForGadget(const std::string& sText, int nGadgetNo);
// Widens a grid's column to its widest cell (a longer language's cue-type
// name), never narrowing it; autoFitGridCol then gives another column what
// is left of the grid's width.
void fitGridColToItems(int nGadgetNo, int nColumn);
int getMaxTextWidth(int nStartWidth, const std::string& s1, const std::string& s2 = "",
                    const std::string& s3 = "", const std::string& s4 = "");
int getComboBoxTextWidth(int nGadgetNo);
void setComboBoxWidth(int nGadgetNo, int nMinWidth);
void setGadgetWidth(int nGadgetNo, int nMinWidth = 0, int bSetNextX = 0);
// A UTF-8 text split into its characters, so that a break never falls inside one.
std::vector<std::string> utf8Characters(const std::string& s);
// The text's width in the gadget's font on the window; -1 when drawing cannot start.
int getWrapTextWidth(int nWindowNo, int nGadgetNo, const std::string& sText);
// The text whole when it fits the room (or has no more than nLeast
// characters), else its longest start of at least nLeast characters that
// fits with "..." after it (nLeast characters when none does). The count
// kept is found by halving, among as many characters as the room has
// pixels, so a text of any length costs what its room shows.
std::string cutToFit(const std::string& sText, int nRoom, size_t nLeast,
                     const std::function<int(const std::string&)>& fnWidth);
// The most leading characters that fit the width; -1 when drawing cannot start.
int getFitLength(int nWindowNo, int nGadgetNo, const std::string& sText, int nWidth);
std::string wordWrapLine(int nWindowNo, int nGadgetNo, const std::string& sText, int nMaxWidth,
                         int nHardWidth, const std::string& sBreakChars, const std::string& sLineSeparator,
                         const std::string& sIndent);
std::string wordWrap(int nWindowNo, int nGadgetNo, const std::string& sText, int nWidth, int nMaxWidth,
                     const std::string& sBreakChars, const std::string& sSeparator, const std::string& sMarker);

// Standard buttons: transport codes 0x4000 + 1 to 11, side-bar codes 1 to 17.
int jixStandardButton(int x, int y, int w, int h, int nButtonCode, const std::string& sName);
