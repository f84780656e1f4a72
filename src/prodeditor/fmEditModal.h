#pragma once
// The position and fade picker (window 10): one time field of the edited
// item set from the cue points and markers its file carries or typed
// (start, end, loop start, loop end), or a fade time and fade type with the
// production's default at hand. The value is stored through the opening
// panel's own validators, so it is checked and undone as a typed one.
// Built once, then hidden and shown. Main thread.
#include <cstdint>
#include <string>

#include "platform/gui/Gui.h"

constexpr int WEM = 10;

// Picker modes.
constexpr int JIX_WEM_START = 1, JIX_WEM_END = 2, JIX_WEM_LOOP_START = 3, JIX_WEM_LOOP_END = 4;
constexpr int JIX_WEM_FADE_IN = 5, JIX_WEM_FADE_OUT = 6, JIX_WEM_FADE_IN_I = 7, JIX_WEM_FADE_OUT_I = 8;
// The panels that open it, as its return codes.
constexpr int JIX_WEM_FOR_AUDIO_FILE = 1004, JIX_WEM_FOR_LIVE_INPUT = 1006;

struct tyWEMGadgets {
  int txtDummy = 0;
  int cntCuePoints = 0, lblField = 0, txtValue = 0, lblCPName = 0, lblCuePoints = 0, grdCuePoints = 0;
  int btnReset = 0, btnClear = 0, btnClearSelection = 0;
  int cntFadeTime = 0, lblFadeField = 0, txtFadeValue = 0, lblFadeType = 0, cboFadeType = 0;
  int btnUseDefaults = 0, btnFadeReset = 0, btnFadeClear = 0;
  int btnOK = 0, btnCancel = 0;
};
extern tyWEMGadgets gWEM;

// A cue point as the picker holds it: name, sample position, time in seconds
// (negative: none).
struct tyWEMCuePoint {
  std::string sName;
  int64_t qSamplePos = -2;
  double dTime = -2.0;
};

struct tyWEMState {
  int nReturnFunction = 0;
  int nEditModalType = 0;
  std::string sFieldName;
  bool bCuePointMode = false, bFadeMode = false;
  bool bChanged = false;  // typed since the last Reset, Clear or Use Defaults
  int nDefaultTime = -2, nDefaultFadeType = 1;
  int nFirstCuePoint = -1, nLastCuePoint = -1;  // in gaCuePoint
  int nSelectedRow = -1, nOrigSelectedRow = -1;
  tyWEMCuePoint rCP, rOrigCP;
  int nTime = -2, nOrigTime = -2;
  int nFadeType = 1, nOrigFadeType = 1;
};
extern tyWEMState grWEM;
// The cue point the picker offers its validators (the current one).
inline const tyWEMCuePoint& wemCuePoint() { return grWEM.rCP; }

// Lays the window out (hidden) over the parent window; false when it cannot open.
bool createfmEditModal(int nParentWindow);

int WEM_Form_Show(int bModal, int nParentWindow, int nReturnFunction, int nMode);
void WEM_Form_Unload();
void WEM_EventHandler(const tyGuiEvent& ev);
void WEM_btnOK_Click();
void WEM_displaySelection();
void WEM_displayFadeInfo();
void WEM_setButtons();
void WEM_grdCuePoints_Change();
void WEM_btnReset_Click();
void WEM_btnClear_Click();
void WEM_btnClearSelection_Click();
void WEM_btnUseDefaults_Click();
void WEM_cboFadeType_Click();
void WEM_txtValue_Change();
void WEM_txtFadeValue_Change();
bool WEM_txtValue_Validate();
bool WEM_txtFadeValue_Validate();
// Warns once a run per file of cue points or markers sharing a name.
void WEM_checkForDuplicateCuePointNames(const std::string& sFileName);
