#pragma once
// The run program (type R) sub-cue editor: the program or file to run, its
// parameters, its start folder and the hide option, stored under undo.
// Main thread only.

constexpr int JIX_WQR_PANEL = 1013;

void WQR_Form_Load();
void displaySubR(int pSubPtr);
void WQR_EventHandler();
void WQR_cmdBrowse_Click(int nIndex);
int WQR_txtFileName_Validate();
int WQR_txtParams_Validate();
int WQR_txtStartFolder_Validate();
void WQR_chkHideJIX_Click();
void registerPanelR();
