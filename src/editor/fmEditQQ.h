#pragma once
// The call cue (type Q) and set position (type T) sub-cue editors: each names
// another cue chosen from a combo box (a callable cue; a cue holding an audio
// file or a video/image sub-cue of one file), the set position also its new
// position, all stored under undo. Main thread only.
#include <string>

#include "windows/SubPanelFrame.h"

constexpr int JIX_WQQ_PANEL = 1012, JIX_WQT_PANEL = 1015;

void WQQ_Form_Load();
void displaySubQ(int pSubPtr);
void WQQ_EventHandler();
void WQQ_cboCallCue_Click();
void registerPanelQ();

void WQT_Form_Load();
void displaySubT(int pSubPtr);
void WQT_EventHandler();
void WQT_cboSetPosCue_Click();
int WQT_txtSetPosTime_Validate();
void registerPanelT();

// The header's events and validation as the simple panels route them; true
// when the gadget was the header's. Shared by the call cue and set position
// panels.
bool WQQ_headerEvent(const tySubPanelFrame& f, const char* sHandler);
int WQQ_headerValidate(const tySubPanelFrame& f, int g);
// Fills a sub-cue header from the record.
void WQQ_fillHeader(const tySubPanelFrame& f, int pSubPtr);
// The scroll-area rule of the simple panels: at least 448 scaled pixels.
void WQQ_adjustScrollArea(int nSca, int nDetail);
// A time field of a simple panel: checked (start and end refused, blank
// allowed), re-shown normalised, and stored in nField as ms (blank -2) under
// undo with its label's text; 0 when refused.
int WQQ_validateTimeInto(int nTxt, int nLbl, int& nField, bool bShowZero);
// The label of the first cue whose combo text is sText, empty for none.
std::string WQQ_cueForText(const std::string& sText);
