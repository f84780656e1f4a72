#pragma once
// The small windows used during a show: the memo windows, the timecode,
// timer and near-end warning displays (one family of frameless windows with
// a title strip and a large reading), the production timer actions window
// and the time profile window. Each window's handler takes the event record
// the event loop took off the queue; dispatchShowWindowEvent routes an event
// to the handler of its window. Main thread only unless a procedure says
// otherwise.
#include <atomic>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"

struct RichEditObject;

// Window numbers.
constexpr int WE1 = 8;    // memo window of the running show (owned by the main window)
constexpr int WE2 = 9;    // memo preview of the editor (modal over the editor)
constexpr int WNE = 38;   // near-end warning display
constexpr int WPT = 42;   // production timer actions
constexpr int WTC = 47;   // timecode display
constexpr int WTI = 48;   // production timer display
constexpr int WTP = 49;   // time profile selection

// Hands the event to the handler of its window when that is one of these
// windows; 1 when it did, else 0.
int dispatchShowWindowEvent(const tyGuiEvent& ev);

// ---------------------------------------------------------------------------
// Memo windows.

// The gadgets of one memo window; index 0 is WE1, 1 is WE2.
struct tyWEN {
  int cvsDragBar = 0;
  int cvsCloseIcon = 0;
  int cvsResizeIcon = 0;
  int cvsStatusBar = 0;
  int rchMemo = 0;                        // the rich-text control's gadget
  RichEditObject* rchMemoObject = nullptr;  // the object that owns it
};
extern tyWEN gaWEN[2];
// The sub-cue each memo window shows, -1 none.
extern int gnWE1SubPtr;
extern int gnWE2SubPtr;

// Builds memo window 8 or 9 and fills its gadget record; 1, or 0 when the
// window could not be opened.
int createfmMemo(int nWindowNo);
// Shows the memo of the sub-cue in the window.
void WEN_Form_Show(int nWindowNo, int pSubPtr);
// Creates the window when it is not open, restores its place and shows it.
void WEN_Form_Load(int nWindowNo);
// Sizes the window for the memo's display size when the memo has one.
void WEN_setInitialSize(int nWindowNo, int pSubPtr);
// Loads the memo's text and colours into the window's rich-text control.
void WEN_displayMemo(int pSubPtr, int nWindowIndex);
// Saves the place, hides the window and forgets its sub-cue.
void WEN_Form_Unload(int nWindowNo);
// Hides every memo window that shows a memo, activating no other window.
void WEN_closeMemoWindowsIfOpen();
// A load refused after that close: the production stays, and the show's memo
// that the close hid is shown again.
void WEN_showMemoClosedForLoad();
// The production is left after all: the memo the close hid stays closed.
void WEN_forgetMemoClosedForLoad();
// True when the show's memo window shows this sub-cue.
bool memoWindowShowsSub(int pSubPtr);
void WEN_EventHandler(const tyGuiEvent& ev);
// Moving by the drag bar and sizing by the resize icon.
void WEN_cvsDragBar_Event(int nWindowNo, const tyGuiEvent& ev);
void WEN_cvsResizer_Event(int nWindowNo, const tyGuiEvent& ev);
// Lays the bars and the text area out for the window's size.
void WEN_Form_Resize(int nWindowNo);
// Paints the bars (bAll: also the close and resize icons).
void WEN_drawCanvases(int nWindowNo, int bAll);

// ---------------------------------------------------------------------------
// The display-window family: timecode, timer and near-end warning.

// What every member keeps of its frame and reading.
struct tyDisplayWindow {
  int nTitleHeight = 0;
  int nTimeHeight = 0;
  int nBaseTimeHeight = 0;
  int nBaseWidth = 0;
  std::string sCurrText;
  bool bHidden = true;       // the next text to show opens or shows the window
  bool bRedrawTitle = false; // set by a resize: the next display redraws the title
};
struct tyWTC : tyDisplayWindow {
  int cvsMTC = 0;
  int nMarginX = 0;
  int nMarginY = 0;
  int nCanvasWidth = 0;
  int nCanvasHeight = 0;
  int nTimeX = 0;  // where the time text was last drawn
  int nTimeY = 0;
  int nSubPtr = -1;  // sub-cue shown in the title
  std::string sExtraText;
  std::string sTitle;  // the title the strip shows, as it read when drawn
  bool bNoExtraText = false;  // the fast path may draw the next frames
  std::string sExternalMTC;   // "External MTC", loaded on first use
};
struct tyWTI : tyDisplayWindow {
  int cvsTimer = 0;
  std::string sTitle;  // "Production Timer", loaded on first use
  int nTitleWidth = 0;
};
struct tyWNE : tyDisplayWindow {
  int cvsNearEnd = 0;
  int nCurrTime = 0;   // ms last shown
  int nCuePtr = -1;    // cue shown in the title
  std::string sTitle;  // the title the strip shows, as it read when drawn
  int nTextTop = -1;   // computed on first use
};
extern tyWTC grWTC;
extern tyWTI grWTI;
extern tyWNE grWNE;

// The builders of the three frameless, black display windows owned by the
// main window, each with one canvas at (0, 0); 1, or 0 when not opened.
int createfmMTCDisplay();
int createfmTimerDisplay();
int createfmNearEndWarning();

// Timecode display.
void WTC_Form_Load(int bShow);
void WTC_Form_Unload();
void WTC_Form_Resize();
// The full display of a timecode text with its title (sub-cue -1: received).
void WTC_displayMTC(const std::string& sTimeCode, int pSubPtr, const std::string& sExtraText);
// The fast path: only the time text, where the last full display put it.
void WTC_drawTime(const std::string& sTimeCode);
// The title strip names the sub-cue as it is labelled now, with no extra
// text: the fast path may draw its frames.
bool WTC_titleShowsSub(int pSubPtr);
// Hides the window, marked hidden, when no timecode is sent or received now.
void WTC_hideWindowIfInactive();
void WTC_EventHandler(const tyGuiEvent& ev);
void WTC_cvsMTC_Event(const tyGuiEvent& ev);

// Production timer display.
void WTI_Form_Load(int bShow);
void WTI_Form_Unload();
void WTI_Form_Resize();
// Shows a timer text. Any thread: off the main thread it queues a request.
void WTI_displayTimer(const std::string& sTimer);
void WTI_EventHandler(const tyGuiEvent& ev);
void WTI_cvsTimer_Event(const tyGuiEvent& ev);

// Near-end warning display.
void WNE_Form_Load(int bShow);
void WNE_Form_Unload();
void WNE_Form_Resize();
// Shows the time (ms) the cue has left, or has run, in the production's format.
void WNE_displayNearEndTime(int nTime, int pCuePtr);
void WNE_EventHandler(const tyGuiEvent& ev);
void WNE_cvsNearEnd_Event(const tyGuiEvent& ev);

// ---------------------------------------------------------------------------
// Production timer actions window.

struct tyWPT {
  int txtDummy = 0;
  int lblProdTimer = 0;
  int scaCueList = 0;
  int cntHistFile = 0;
  int chkSaveProdTimerHistory = 0;
  int chkTimeStampProdTimerHistoryFiles = 0;
  int lblHistFileName = 0;
  int lblHistFileName2 = 0;
  int cmdOK = 0;
  int cmdCancel = 0;
  int cmdApply = 0;
  int btnHelp = 0;
};
extern tyWPT gWPT;
// One row per enabled cue (1 to the row count; slot 0 unused).
struct tyWPTRow {
  int cboProdTimer = 0;
  int lnSeparator = 0;
  int nCuePtr = -1;
  int txtCue = 0;
  int txtDescr = 0;
};
extern std::vector<tyWPTRow> gaWPTRow;
// The window differs from the production.
extern bool gbWPTChanges;

// Builds the window with one row per enabled cue (closing an open one first).
void createfmProdTimer(int nParentWindow);
// Loads the window and makes it modal over the parent.
void WPT_Form_Show(int nParentWindow, int bModal, int nReturnFunction = 0, int nReturnParam = 0);
void WPT_Form_Load(int nParentWindow);
// Fills the rows and the two check boxes from the production.
void WPT_populateCueList();
// The history-file check boxes' consequences: enables and file labels.
void WPT_fcSaveProdTimerHistory();
// Works out whether anything changed and enables Apply.
void WPT_setButtonsEtc();
// Applies the window's choices to the production as one undoable step; 1.
int WPT_applyChanges();
// Asks about unapplied changes and closes the window.
void WPT_Form_Unload();
void WPT_EventHandler(const tyGuiEvent& ev);
void WPT_cboProdTimer_Change();
void WPT_chkSavePTHist_Click();
void WPT_chkTimeStampPTHist_Click();

// ---------------------------------------------------------------------------
// Time profile window.

struct tyWTP {
  int lblTimeProfile = 0;
  int cboTimeProfile = 0;
  int btnOK = 0;
  int btnCancel = 0;
};
extern tyWTP gWTP;
// The time profile in force (written on the main thread before the change
// flag is raised; the control thread reads it after taking the flag).
extern std::string gsCurrTimeProfile;
// Set by the window; taken by the control thread's pass.
extern tyPassRequest<bool> gbTimeProfileChangePending;

void createfmTimeProfile(int nParentWindow);
void WTP_Form_Show(int bModal, int nParentWindow);
void WTP_EventHandler(const tyGuiEvent& ev);
void WTP_btnOK_Click();
void WTP_Form_Unload();
// Makes the chosen profile current (control thread's pass).
void WTP_changeTimeProfile();
