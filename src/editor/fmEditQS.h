#pragma once
// The stop/fade/release sub-cue editor: a type-S sub-cue's five rows of an
// action and the cues it acts on, its fade-time override, its associated
// auto-start options and its Go of the next manual cue, shown in the panel
// windows/SubPanels.h lays out and stored under undo. The cue combos name
// cues and sub-cues by their run-time identifiers (cues above 200000,
// sub-cues above 300000), so they never meet a selector code. Main thread.

constexpr int JIX_WQS_PANEL = 1014;

void WQS_Form_Load();
void displaySubS(int pSubPtr);
void WQS_EventHandler();
bool WQS_valGadget(int nGadgetNo);
bool WQS_formValidation();
void WQS_adjustForSplitterSize();
void registerPanelS();

void WQS_cboSFRAction_Click(int n);
void WQS_cboSFRCue_Click(int n);
void WQS_fcSFRAction();
void WQS_fcGoNext();
int WQS_txtTimeOverride_Validate();
int WQS_txtGoNextDelay_Validate();
