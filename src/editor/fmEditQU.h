#pragma once
// The MIDI timecode (type U) sub-cue editor: the start time in four parts,
// the frame rate, the pre-roll and the duration, stored under undo.
// Main thread only.

constexpr int JIX_WQU_PANEL = 1016;

void WQU_Form_Load();
void displaySubU(int pSubPtr);
void WQU_EventHandler();
int WQU_txtMTCStartPart_Validate();
void WQU_cboMTCFrameRate_Click();
int WQU_txtMTCPreRoll_Validate();
int WQU_txtMTCDuration_Validate();
void registerPanelU();
