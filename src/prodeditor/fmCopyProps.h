#pragma once
// The copy properties tool (window 5): chosen groups of properties of another
// sub-cue of the same type (the source) copied onto the sub-cue the editor
// shows (the target), replacing the target's values. Audio-file values go
// through the audio-file panel's own setters, lighting values are copied
// under an undo item of the sub-cue; either way one Copy is one undo step.
// The window is built at every opening and closed at its end; the ticked
// groups of each type are remembered for the run. Main thread only.
#include <string>

#include "platform/gui/Gui.h"

constexpr int WCP = 5;
constexpr int JIX_WCP_PROP_BOXES = 8;

struct tyWCPGadgets {
  int txtDummy = 0;
  int lblCFCue = 0, lblThisCue = 0, lblCueType = 0;
  int cboCFCue = 0, txtThisCue = 0, txtCueType = 0;
  int lblInfo = 0, btnSelectAll = 0, btnClearAll = 0;
  int chkProperty[JIX_WCP_PROP_BOXES] = {};
  int btnCopy = 0, btnCancel = 0, btnHelp = 0;
};
extern tyWCPGadgets gWCP;

struct tyWCPState {
  int nSourceSubPtr = -1;      // aSub index of the chosen source, -1 none
  std::string sSourceSubType;  // the target's type letter: the sources' type
  int nPropCount = 0;          // property groups of that type
  std::string sPropCodesF, sPropCodesK;
  // The codes ticked at the last Copy of each type, each followed by a comma.
  std::string sSelPropsF, sSelPropsK;
  std::string sCopyTitle, sCopyReport;
  int nCannotCopyCount = 0, nCopiedCount = 0;
};
extern tyWCPState grWCP;

// Lays the window out (hidden) over the editor; false when it cannot open.
bool createfmCopyProps();

// True for the types the tool serves: "F" (audio file) and "K" (lighting).
bool WCP_checkSubTypeSupported(const std::string& sSubType);
void WCP_Form_Show(int bModal);
void WCP_populateForm();
void WCP_loadCheckBoxes(const std::string& sCodes, const std::string& sSelected);
std::string WCP_getPropDesc(const std::string& sCode);
void WCP_setButtons();
void WCP_btnCopy_Click();
void WCP_copyPropsForF();
void WCP_copyPropsForK();
void WCP_EventHandler(const tyGuiEvent& ev);
void WCP_Form_Unload();
