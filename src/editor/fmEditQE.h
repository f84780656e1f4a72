#pragma once
// The memo sub-cue editor: a type-E sub-cue's rich text, edited between its
// formatting tool bar and status bar, its display settings, and the preview
// of the memo where the show will put it. Laid out by windows/SubPanels.h;
// main thread only.
#include <string>

#include "video/Memos.h"

// The panel's state: the preview's button and the screen a preview is open
// on (0 none, 1 the pop-up window, 2 to 9 an output screen).
struct tyWQEPreview {
  int nPreviewBtnState = 0;  // -1 pop-up open, 0 none, 1 full-screen open
  int nPreviewScreen = 0;
  int nPreviewSubPtr = 0;  // the memo previewed on an output screen
  tyUnderMemoPreview rShownBefore;  // what the show plays under the preview
};
extern tyWQEPreview rWQE;

void WQE_Form_Load();
void WQE_drawForm();
void displaySubE(int pSubPtr);
void WQE_EventHandler();
bool WQE_valGadget(int nGadgetNo);
void WQE_adjustForSplitterSize();
void WQE_populateCboAspectRatio();
void WQE_cboAspectRatio_Click();
void WQE_cboMemoScreen_Click();
void WQE_chkContinuous_Click();
void WQE_chkResizeFont_Click();
int WQE_txtDisplayTime_Validate();
void WQE_fcAspectRatio();
void WQE_fcMemoScreen();
void registerPanelE();

// ---- The rich text, its tool bar and status bar.
void WQE_catchImages();
void WQE_setStatusbarText();
void WQE_updateToolbar();
void WQE_mnuPageColor();
void WQE_mnuTextBackColor();
void WQE_mnuTextColor();
void WQE_mnuFont();
void WQE_rchMemo_Change();
// The box's content as the display loaded it: until the operator changes
// it, the box's change events (the loading's own) store nothing.
void noteMemoShown(const std::string& sRtf);
void WQE_resetSubDescrIfReqd();
// A tool-bar item (252 to 271) chosen.
void WQE_toolbarAction(int nItem);
// The status bar and tool bar follow the caret after a click or key in the text.
void WQE_afterMouseOrKey(int nActiveGadget);
// The default description a memo's plain text gives: its first line that is
// not blank, without blanks around it, at most 40 characters and "..." after
// a longer one; "" for no text.
std::string memoDefaultDescr(const std::string& sPlainText);

// ---- Preview.
void WQE_cmdPreview_Click();
