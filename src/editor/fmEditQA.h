#pragma once
// The video and image sub-cue editor: shows a type-A sub-cue as a timeline
// of its file items in the panel windows/SubPanelVideo.h lays out. Main
// thread only.
#include <string>
#include <vector>

// The panel's own state.
struct tyWQAState {
  int nPreviewLeft = 0, nPreviewTop = 0, nPreviewWidth = 0, nPreviewHeight = 0;  // cvsPreview's place
  // Slider units per pixel of the output target, and a two-hundredth of each range.
  float fXUnitsPerPixel = 0, fYUnitsPerPixel = 0, fSizeUnitsPerPixel = 0;
  float fXStep = 0, fYStep = 0, fSizeStep = 0;
  int nAnchorItem = 0;  // where a range selection of items starts
  int nSelectedItems = 0;  // rows selected at the last highlight; 0 with no current row
  int nContinuousState = 0;  // chkContinuous: 0, 1, or -1 when the selected images differ
  int nValidatingGadget = 0;  // the field whose check runs now
  // Where the rename window was opened from, to show the sub-cue there again.
  int nRenameItem = -1, nRenameTimeLineX = 0;
  // A drag of the picture on cvsPreview: the item's position and the
  // pointer's at the press, and the slider units a pixel moves.
  int nDragStartXPos = 0, nDragStartYPos = 0, nDragStartMouseX = 0, nDragStartMouseY = 0;
  float fDragXUnitsPerPixel = 0, fDragYUnitsPerPixel = 0;
  bool bDragActive = false, bDragStarted = false;
};
extern tyWQAState rWQA;

// The 1-based item the editor's preview of the sub-cue plays from.
extern int gnWQAPlayFromItem;

// The test strip's transport codes.
constexpr int kWQABtnPlay = 16386, kWQABtnPause = 16387, kWQABtnStop = 16390;

// ---- Loading, display and routing.
void WQA_Form_Load();
// Shows the sub-cue with row nItem current (none outside the rows) and the
// timeline scrolled to nScrollPos when that is above 0.
void displaySubA(int pSubPtr, int nItem, int nScrollPos);
// The row and scroll position the sub-cue is shown again with: during an
// undo or redo of the sub-cue the panel shows, its current item and scroll
// stay; otherwise the first row, unscrolled.
void WQA_rowAndScrollToShow(int pSubPtr, int& nItem, int& nScrollPos);
void displayDevA();
void WQA_EventHandler();
bool WQA_valGadget(int nGadgetNo);
bool WQA_formValidation();
// Keyboard steps of the position and size sliders for an output screen
// (2 to 9; any other number: the editor's preview).
void WQA_setIncrements(int nScreen);
// The timeline row the event's gadget lies in, nLevels containers up.
int WQA_calcGadgetItem(int nLevels);
// The production's video-audio device of that logical name, -1 none.
int getIndexForVideoLogicalAudioDev(const std::string& sLogicalDev);
// Shows the combo's entry whose item data is nData, none when no entry has it,
// without a change event.
void WQA_selectComboData(int nCombo, int nData);
// Only the last item of a sub-cue may stay up until stopped: after files
// went in, a picture that took "Continuous" (the last picture's setting, or
// that of the picture it replaced) or that ended the list before them, and
// now has an item after it, shows for its display time and hands on to that
// item. The step's own undo entries cover aItemsOfStep; any other picture
// changed gets an entry of its own, so that Undo puts it back staying up.
void WQA_continuousOnlyOnTheLast(int nSub, const std::vector<int>& aItemsOfStep);
// ---- The current item.
// Enables the item and sub-cue fields by the sub-cue's state and the current item's kind.
void WQA_setEnabledStates();
// The checks of a time field for the item nEditAudPtr: bSeveral while the
// selected items are processed in turn, bFirst for the first (or only) one,
// which alone checks the text and the range over all selected items; nRow
// the item's row, -1 the current one. True when the value was accepted.
int WQA_txtStartAt_Validate(int bSeveral, int bFirst, int nRow);
int WQA_txtEndAt_Validate(int bSeveral, int bFirst, int nRow);
int WQA_txtDisplayTime_Validate(int bSeveral, int bFirst, int nRow);
// ---- The set and order of items.
// Places the drop marker at the item boundary under a drag over the timeline.
void WQA_DropCallback(int nGadget, int nState, int x, int y);
// Inserts the dropped files (the event's text, one a line) at the drop's boundary.
void WQA_processDroppedFiles();
// A side button: 5 move left, 6 move right, 12 insert, 13 remove.
void WQA_imgButtonTBS_Click(int nButton);
void WQA_setTBSButtons();
// Fills the new item nEditAudPtr from its file (a still image takes the last
// one's display settings).
void createAudTypeA(const std::string& sFileName);
// The default description of sub-cue nEditSubPtr follows its items: the
// file's title or name for one, "[Place Holder]" for none, "Slide show" for more.
void WQA_resetSubDescrIfReqd();
// Relinks the sub-cue's items in the order of the rows.
void WQA_updateAudsFromWQAFile(int pSubPtr);
// Moves the rows flagged to their slots.
void WQA_updateTimeLineElements();

// ---- The sound of the sub-cue's videos (device slot 0).
// Enables the level and pan fields unless the sub-cue's video sound is muted.
void WQA_fcMuteVideoAudio();
// The dB text and the pan text stored and applied to the items.
void WQA_fcTxtDBLevelA();
void WQA_fcTxtPanA();
// The current item's extension and kind of file taken from its file name.
void WQA_fcFileExtA();

// ---- The selection.
// Makes the row the only selected one and the start of a range selection.
void WQA_selectOnlyRow(int nRow);

// ---- Options.
// The selected rows that show an item.
int WQA_countSelectedItems();

// ---- Screen, rotation, the Other menu and the current item's placement.
// Shows sldAspect only for the custom aspect ratio.
void WQA_fcAspectRatioType();
// Marks the current item for fitting again and gives it its canvases again.
void WQA_SizeOrPosChanged();
// Redraws the current item at its position and size.
void WQA_setPosAndSize2();
// Lays the panel's scroll areas out again for the editor's size.
void WQA_adjustForSplitterSize();

// ---- Transitions.
// Enables the transition time for a transition, emptying it for none.
void WQA_fcQATransType();

// ---- The preview's transport.
// The operator holds the current item's position slider down.
extern bool gbWQAProgressHeld;

// The panel's procedures on the editor's switchboard.
void registerPanelA();
