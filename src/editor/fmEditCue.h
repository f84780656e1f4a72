#pragma once
// The cue properties panel (panel 1001, code WEC) above the sub-cue panel:
// the edited cue's label, description, page, "When Required" note, MIDI/DMX
// cue, flags, hide and standby options, and its activation settings. Every
// edit is stored at once under undo and mirrored in the tree, the main grid
// and the display panels. Main thread only.
#include <string>

#include "windows/EditorBuilders.h"  // the panel's gadgets (gWEC)

// The auto-start position last chosen (initially 2, after end); the
// production reader also sets it from each cue it reads, through
// rememberAutoActPosn.
extern int nLastAutoActPosn;
// Keeps a position read as the one a new auto-start cue takes, when the
// position list offers it (a position at a cue point only a file holds is
// not kept: a new cue would take a position nothing starts it at).
void rememberAutoActPosn(int nPosn);

void WEC_Form_Load();
void WEC_displayCueDetail(int pCuePtr, int pSubPtr);
void WEC_drawForm();
int WEC_EventHandler();
int WEC_formValidation();
int WEC_valGadget(int nGadgetNo);
void WEC_splEditH_Event();

void WEC_txtCue_Change();
int WEC_txtCue_Validate();
void WEC_txtDescr_Change();
int WEC_txtDescr_Validate();
void WEC_txtPageNo_Change();
int WEC_txtPageNo_Validate();
void WEC_txtWhenReqd_Change();
int WEC_txtWhenReqd_Validate();
void WEC_txtMidiCue_Change();
int WEC_txtMidiCue_Validate();
void WEC_chkEnabled_Click();
void WEC_chkExclusive_Click();
void WEC_chkWarningBeforeEnd_Click();
void WEC_cboHideCueOpt_Click();
void WEC_cboStandby_Click();
void WEC_fcEnabled();
void WEC_fcExclusive();
void WEC_fcHideCue();

// ---- Activation settings.
void WEC_loadActivationMethodCBO();
void WEC_fcActivationMethod();
void WEC_fcActivatePosn();
void WEC_fcHotkey();
void WEC_loadHotkeyCBO(const std::string& sHotkey);
int WEC_valHotkey();
void WEC_populateTBCList();
void WEC_cboActivationMethod_Click();
void WEC_cboAutoActivatePosn_Click();
void WEC_cboAutoActivateCue_Click();
int WEC_txtAutoActivateTime_Validate();
void WEC_cboHotkeyBank_Click();
void WEC_cboHotkey_Click();
void WEC_txtHotkeyLabel_Change();
int WEC_txtHotkeyLabel_Validate();
int WEC_txtTimeOfDay_Validate(int nIndex);
int WEC_txtMTCStartPart_Validate();
// Fills the activation part of the panel for the edited cue.
void WEC_displayActivation(int pCuePtr);
// The grid row and the display panel of the cue (with its first sub-cue).
void WEC_refreshGridAndPanel(int pCuePtr, int bRedraw);
