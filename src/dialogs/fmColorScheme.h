#pragma once
// The colour scheme designer (window 6): any scheme shown item by item, its
// colours and next-cue setting changed in a work copy, and saved, saved
// under another name, deleted, exported or imported.
#include <array>
#include <string>

#include "dialogs/ColorHandler.h"
#include "platform/gui/Gui.h"

constexpr int WCS = 6;
constexpr int JIX_WCS_ROWS = JIX_LAST_COLOR_ITEM + 1;

struct tyWCSGadgets {
  int txtDummy = 0, lblScheme = 0, cboScheme = 0, lblInfo = 0, lnHdgSep = 0;
  int lblUseDflt = 0, lblBackColor = 0, lblTextColor = 0, scaColorItemList = 0;
  std::array<int, JIX_WCS_ROWS> cntColorItem{}, lblItemDtl{}, chkUseDflt{}, cntBackColor{}, picBackColor{},
      cntTextColor{}, picTextColor{};
  int cntColNXAction = 0, lblColNXAction = 0, cboColNXAction = 0, cntSampleNX = 0, lblSampleNX = 0;
  int cntCtrlPanel = 0, lblSample = 0, cntSampleGrid = 0, lblSampleGrid = 0;
  int btnSwap = 0, btnResetItem = 0, btnCopy = 0, btnPaste = 0, cvsCopy = 0, cvsPaste = 0, lnCtrlSep = 0;
  int btnExport = 0, btnImport = 0, btnSave = 0, btnSaveAs = 0, btnDelete = 0, btnOK = 0, btnCancel = 0,
      btnHelp = 0;
};
extern tyWCSGadgets gWCS;

struct tyWCS {
  int nSelectedItem = 0;
  bool bChanged = false;
  bool bSchemesSaved = false;
  bool bSchemesDeleted = false;  // a Delete while open: the options' list names a scheme gone
  std::string sSchemeAtShow;
  int nSchemeIndex = -1;
  bool bItemCopied = false;
  tyColorItem rCopiedItem;
  std::array<std::string, JIX_WCS_ROWS> asItemName;
};
extern tyWCS grWCS;
// The scheme as it was loaded, which the work copy grWorkScheme is compared with.
extern tyColorScheme grWorkSchemeOrig;

bool createfmColorScheme(int nParentWindow);
void WCS_Form_Show(int bModal, int nParentWindow);
void WCS_Form_Unload();
void WCS_EventHandler(const tyGuiEvent& ev);
void WCS_loadScheme(const std::string& sSchemeName);
void WCS_displayColorItem(int nItem);
void WCS_selectItemColor(int nItem);
void WCS_displaySample();
void WCS_displayNXSample();
bool WCS_checkItemAltered(int nItem);
void WCS_setButtons();
void WCS_updateDefaultColors();
void WCS_clearUseDfltIfReqd(int nItem);
void WCS_rowGadget_Click(int nItem);
void WCS_picColor_Click(const std::string& sWhich);
void WCS_setItemColor(const std::string& sWhich, int nColor);
void WCS_chkUseDflt_Click(int nItem);
void WCS_cboScheme_Click();
void WCS_cboColNXAction_Click();
void WCS_btnSave_Click();
void WCS_saveAsPrompt();
void WCS_btnDelete_Click();
void WCS_btnImport_Click();
void WCS_btnOK_Click();
void WCS_btnCancel_Click();
