#pragma once
// The control-surface setup window: the surface's model, its configuration,
// the MIDI ports that lead to it and whether its side buttons fire Go and
// the rest. The choices are edited in a working copy that becomes the
// surface settings only when applied; a picture of the chosen model labels
// each row of its controls.
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "prodfile/CueFileLifecycle.h"

constexpr int WCM = 3;

struct tyWCM {
  int txtDummy = 0;
  int lblController = 0, cboController = 0;
  int lblMidiInPort = 0, cboMidiInPort = 0;
  int lblMidiOutPort = 0, cboMidiOutPort = 0;
  int lblCtrlConfig = 0, cboCtrlConfig = 0;
  int chkIncludeGoEtc = 0;
  int cvsCtrlDetail = 0;
  int lblInfo = 0;
  int btnOK = 0, btnCancel = 0, btnHelp = 0;
};
extern tyWCM gWCM;

// The working copy of the surface settings while the window is open.
extern tyCtrlSetup grWCMCtrlSetup;

// One text the picture shows, in canvas pixels: a label box (its lines
// joined by line feeds) or a side-button cell. Rebuilt at every drawing.
struct tyWCMLabel {
  std::string sText;
  int x = 0, y = 0, nWidth = 0, nHeight = 0;
};
extern std::vector<tyWCMLabel> gaWCMLabel;

// Builds window 3 and its controls; false when the window cannot be opened.
bool createfmCtrlSetup();
void WCM_Form_Show();
void WCM_EventHandler(const tyGuiEvent& ev);
void WCM_btnOK_Click();
void WCM_btnCancel_Click();
void WCM_closeWindow();
void WCM_Form_Unload();
void WCM_applyChanges();
bool WCM_checkChanged();
void WCM_displayCtrlDetail();
void WCM_fcController();
// One label box on the picture; only while the picture canvas is being drawn.
void WCM_drawItem(const std::string& sText, int x, int y, int nWidth, int nHeight);
