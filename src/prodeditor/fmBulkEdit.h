#pragma once
// The bulk edit window (window 2): one field of many cues, sub-cues or
// items changed at once. The operator picks a field, ticks rows and enters
// one new value; each row shows its old and planned value in the colour of
// the key, and Apply or OK writes the changing rows as one undo group. Main
// thread only; the window is modal to the editor.
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

constexpr int WBE = 2;

struct tyWBEGadgets {
  int txtDummy = 0, cmdSelectAll = 0, cmdClearAll = 0;
  int lblField = 0, cboField = 0, lblDevice = 0, cboDevice = 0;
  int lblNewValue = 0, lblNewValue2 = 0, cboNewValue = 0, txtNewValue = 0, lblOr = 0, txtNewValue2 = 0,
      chkNewValue = 0;
  int btnViewChanges = 0, lblTotalPlayLength = 0, txtTotalPlayLength = 0, grdBulkEdit = 0;
  int cntColorKey = 0, frColorKey = 0;
  int txtColorKey[3] = {};
  int btnOK = 0, btnCancel = 0, btnApply = 0, cmdHelp = 0;
};
extern tyWBEGadgets gWBE;

// One listed record: row n is grid row n.
struct tyBulkEditRow {
  int nRecPtr = 0;           // index in aCue, aSub or aAud, as sRecType says
  std::string sRecType;      // "CUE", "SUB" or "AUD"
  std::string sLabel;        // cue label (with "+" for several sub-cues) or sub-cue label
  std::string sType;         // display name of the sub-cue type
  std::string sDescr;
  int nDevNo = 0;            // device slot 0 to 15 (levels only)
  std::string sDevName;
  bool bSelected = false;
  std::string sOldDBLevel, sNewDBLevel;  // dB texts; the new one also carries a page text
  int nOldValue = 0, nNewValue = 0;
  bool bOldValue = false, bNewValue = false;
  std::string sOldText, sNewText;        // as the grid shows them
  bool bCapped = false;                  // the planned level was held at the range's end
};
extern std::vector<tyBulkEditRow> gaBulkEditRow;

struct tyWBE {
  int nField = 0;
  std::string sFieldText;    // the chosen field's text, trimmed (the undo description)
  int nRows = 0;
  bool bAllDevices = true;
  std::string sDevice;
  int nColorNoChange = 0, nColorChange = 0, nColorCapped = 0;
  int nOldValueCol = 0, nNewValueCol = 0, nLastCol = 0;
  bool bValidating = false;
  bool bFieldChanging = false;
};
extern tyWBE grWBE;

// The field codes (the field list's item data).
constexpr int WBE_FLD_AUDIO_LEVELS = 1, WBE_FLD_CUE_ENABLED = 2, WBE_FLD_EXCLUSIVE = 3, WBE_FLD_PAGE = 4,
              WBE_FLD_HIDE_CUE = 5, WBE_FLD_REL_START = 6, WBE_FLD_FADE_IN_TIME = 7, WBE_FLD_FADE_IN_TYPE = 8,
              WBE_FLD_FADE_OUT_TIME = 9, WBE_FLD_FADE_OUT_TYPE = 10, WBE_FLD_SUB_FADE_IN = 11,
              WBE_FLD_SUB_FADE_OUT = 12, WBE_FLD_LC_TYPE = 13, WBE_FLD_SFR_TIME = 14, WBE_FLD_SFR_COMPLETE = 15,
              WBE_FLD_SFR_HOLD = 16, WBE_FLD_SFR_GO_NEXT = 17, WBE_FLD_WARN_B4_END = 19;
// The field list's codes in their order, after the empty entry.
extern const std::vector<int> gaWBEFieldOrder;
// The language key of a field's name.
std::string WBE_fieldKey(int nField);

// Builds window 2 (hidden); false when it cannot be opened.
bool createfmBulkEdit();

// ---- The model: rows, planned values, colours, total play length.
std::string WBE_decodeEnabledL(bool b);
std::string WBE_decodeExclusiveL(bool b);
std::string WBE_decodeWarnBeforeEndL(bool b);
std::string WBE_decodeCompleteAssocL(bool b);
std::string WBE_decodeHoldAssocL(bool b);
std::string WBE_decodeGoNextL(bool b);
void WBE_sizeRowArray();
void WBE_populateBulkEditScreen();
void WBE_populateNewValueForRow(int nRow);
void WBE_populateNewValuesForAllRows();
// The planned enabled state of the cue of that label (0 when not listed).
int WBE_getNewEnabledForCue(const std::string& sLabel);
int WBE_calcTotalPlayLength();
void WBE_colorRows();
// Whether the row is ticked and its planned text differs from the old one.
bool WBE_rowChanges(const tyBulkEditRow& r);

// ---- Writing and checking.
bool WBE_applyBulkEdit();
void WBE_btnOK_Click();
void WBE_btnApply_Click();
void WBE_btnViewChanges_Click();
bool WBE_txtNewValue_Validate();
bool WBE_txtNewValue2_Validate();
void WBE_cboNewValue_Click();
void WBE_chkNewValue_Click();
// A new-value box typed into and not yet checked is checked now (as when its
// focus leaves); true when it passes or needs no check.
bool WBE_validateMarked(int nGadgetNo);

// ---- The window.
void WBE_Form_Show(int bModal);
void WBE_Form_Load();
void WBE_Form_Unload();
void WBE_EventHandler(const tyGuiEvent& ev);
void WBE_cboField_Click();
void WBE_cboDevice_Click();
void WBE_grdBulkEdit_LeftClick();
void WBE_cmdSelectAll_Click();
void WBE_cmdClearAll_Click();
void WBE_cmdHelp_Click();
void WBE_setupGrdBulkEdit();
void WBE_populateGrdBulkEdit();
void WBE_setButtons();
// Shows the total play length for Cue Enabled, hides it otherwise.
void WBE_showTotalPlayLength();
