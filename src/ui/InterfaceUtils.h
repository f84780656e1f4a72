#pragma once
// Small chores the windows of every subsystem share: list and combo items by
// text or data, gadget and window chores, and the cue list's colour rules.
#include <cstdint>
#include <string>

// Index of the first item whose trimmed text equals the trimmed text; with
// bFirstWord, failing that, of the first whose first word equals the text's.
// nDefault when nothing matches, -1 for an empty list.
int indexForComboBoxText(int nGadgetNo, const std::string& sText, int nDefault, bool bFirstWord = false);
// Index of the first item with that item data; nDefault, or -1 for an empty list.
int indexForComboBoxData(int nGadgetNo, int64_t nData, int nDefault);
// Selects the item with that data (nDefault when none or the list is empty).
int setComboBoxByData(int nGadgetNo, int64_t nData, int nDefault);
int setComboBoxByDataRet(int nGadgetNo, int64_t nData, int nDefault);
// The selected item's data; nDefault when nothing is selected.
int64_t getCurrentItemData(int nGadgetNo, int64_t nDefault);
void setComboToolTipFromText(int nGadgetNo);

// A gadget number that names a gadget in existence (0 and below name none).
bool isGadget(int nGadgetNo);
void condFreeGadget(int nGadgetNo);
// bTopMost 1 keeps the window above the others; anything else releases it.
bool SetTopMostWindow(int nWindowNo, int bTopMost);
void shortDelay();
// Lets the windows repaint during long work: takes and drops window events
// until nDurationMs have passed.
void allowWindowToUpdate(int64_t nDurationMs);
bool isCtrlKeyDown();
// The pointer lies on the gadget (left and top edges in, right and bottom out).
bool isMouseOverGadget(int nGadgetNo);
void selectAllText(int nGadgetNo);
// Sets (bFlag 1) or clears the drop-highlight of a tree item; the selection stays.
void HighlightTreeviewItem(int nGadgetNo, int nItemIndex, int bFlag);

// Set while the splash window stays above the others; message boxes release it
// first so that they are not hidden behind it.
extern bool gbSplashSticky;
void unstickSplashWindow();

// The help file at its contents page or at a topic page; a missing help file
// is reported in a message box.
void displayHelpContents();
void displayHelpTopic(const std::string& sTopic);

// The cursor every window shows: 32512 arrow (also for 0), 32514 wait. With no
// window of ours active the change is put off for a second.
extern int gnMouseCursor;
void setMouseCursor(int nCursor);
// The change put off for a second, made only when it is still the cursor
// last asked for.
void setPutOffMouseCursor(int nCursor);
int getMouseCursor();
void setMouseCursorBusy();
void setMouseCursorNormal();

// Colours are RGB with red in the low byte. A factor of 0 or more moves each
// channel towards 255, a negative one towards 0; rounded half to even.
int lightenOrDarkenColor(int nColor, float fFactor);
// Black or white text for a background.
int getContrastingTextColor(int nBackColor);
