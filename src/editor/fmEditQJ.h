#pragma once
// The enable/disable sub-cue editor: shows a type-J sub-cue's five ranges
// (first cue, optional last cue, enable or disable) in the panel
// windows/SubPanels.h lays out and stores each choice under undo. It also
// builds the sub-cue's default description, which the grid and the cue
// list use as well. Main thread only.
#include <string>

void WQJ_Form_Load();
void WQJ_drawForm();
void displaySubJ(int pSubPtr);
void WQJ_EventHandler();
bool WQJ_valGadget(int nGadgetNo);
bool WQJ_formValidation();
void WQJ_adjustForSplitterSize();
void WQJ_cboFirstCue_Click(int nRow);
void WQJ_cboLastCue_Click(int nRow);
// bEnable 1 when Enable was chosen, 0 for Disable.
void WQJ_optEnableDisable_Click(int nRow, int bEnable);
// "Enable Q1 - Q5, Q7, Disable Q9": the rows whose first cue exists, one
// action word for each run of rows with the same action.
std::string WQJ_buildEnableDisableDesc(int pSubPtr);
void registerPanelJ();
