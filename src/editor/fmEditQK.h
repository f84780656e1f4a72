#pragma once
// The lighting sub-cue editor: a type-K sub-cue's device, its 32 DMX item
// rows with their value sliders and side buttons, the default and
// fade-out-others fades, the DMX values summary, the live DMX test and the
// reset of the rows. Laid out by windows/SubPanels.h; main thread only.
#include <array>

#include "model/Records.h"

struct tyWQKState {
  bool bInValidate = false;   // one of the panel's validations runs
  int nCurrentItem = 0;       // the current row, 0 to 31
  bool bLiveDMXTest = false;  // the live DMX test is on
  int nInitSubPtr = -1;       // the sub-cue whose rows Reset returns to
  int nInitItemCount = 0;
  std::array<tyDMXSendItem, JIX_MAX_DMX_ITEM> aInitDMXItem{};
};
extern tyWQKState rWQK;

void WQK_Form_Load();
void WQK_drawForm();
void displaySubK(int pSubPtr);
void WQK_EventHandler();
bool WQK_valGadget(int nGadgetNo);
bool WQK_formValidation();
void WQK_adjustForSplitterSize();
void WQK_populateCboLogicalDev();
void WQK_fcLogicalDev();
void WQK_cboLogicalDev_Click();
void registerPanelK();

// ---- The rows.
void WQK_populateDMXItemsEtc(int pSubPtr, int nRow);
void WQK_setCurrentItemInfo(int nRow);
void WQK_cvsItemNo_Click(int nRow);
int WQK_txtDMXItemStr_Validate(int nRow);
void WQK_setDMXItemToolTip(int nRow);
void WQK_makeTBS();
void WQK_setTBSButtons();
void WQK_imgButtonTBS_Click(int nButtonType);
void buildLightingMessage();

// ---- Fades, sliders, live test and reset.
void WQK_fcDefFadeAction();
void WQK_fcFadeOutOthersAction();
void WQK_cboDefFadeAction_Click();
void WQK_cboFadeOutOthersAction_Click();
int WQK_txtDefFadeUserTime_Validate();
int WQK_txtFadeOutOthersUserTime_Validate();
void WQK_setDMXSldValMax(int pSubPtr, int nRow);
void WQK_sldDMXValueCommon(int nRow);
void WQK_chkLiveDMXTest_Click();
void WQK_doLiveDMXTestIfReqd(int bReset);
void WQK_setLightingTestButtons();
void WQK_saveInitDMXItems(int pSubPtr);
void WQK_resetInitDMXItems(int pSubPtr);
void WQK_btnReset_Click();
void WQK_setResetButtonEnabledState();
// The DMX value of a slider position: v itself for an item written in DMX
// units, else v percent (v x 2.55, rounded).
int wqkSliderDMXValue(int v, bool bDMXNotation);
