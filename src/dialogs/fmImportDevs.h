#pragma once
// Importing devices and device maps from another production (window 20):
// the other production and its device-map file are read into the second
// production's records and the import set of maps, its maps and logical
// devices are listed with tick boxes, and the ticked ones go into the
// production editor's pending device changes, where Apply makes them live
// and Undo Device Changes drops them. Main thread; the window is modal to
// the editor.
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

constexpr int WID = 20;

struct tyWIDGadgets {
  int lblCueFile = 0, txtCueFile = 0, cmdBrowse = 0, cmdFavorites = 0;
  int lblProdTitle = 0, txtProdTitle = 0;
  int cmdSelectAll = 0, cmdClearAll = 0, lblGridTitle = 0, grdDevs = 0;
  int cntBelowGrid = 0, cmdImportDevs = 0, cmdCancel = 0, cmdHelp = 0;
};
extern tyWIDGadgets gWID;

// Row kinds of the grid.
constexpr int WID_ROW_HEADING = 1, WID_ROW_DEVMAP = 2, WID_ROW_DEV = 3;

// One grid row (rows from 1; gaWIDRowInfo[0] is unused).
struct tyWIDRowInfo {
  int nRow = 0;
  int nRowType = 0;
  int nDevGrp = 0;         // device group of a heading or device row, 0 for the maps
  int nDevNo = -1;         // slot of the device in gr2ndProd's table of its group
  std::string sLogicalDev;
  std::string sDevMapName;
  int nDevMapPtr = -1;     // index in gaDevMapForImport
  bool bImported = false, bUpdated = false;
};
extern std::vector<tyWIDRowInfo> gaWIDRowInfo;
extern int gnWIDMaxRow;

bool createfmImportDevs();

void WID_Form_Show(int bModal);
void WID_Form_Load();
void WID_Form_Unload();
void WID_Form_Resized(int bForce);
void WID_EventHandler(const tyGuiEvent& ev);
void WID_cmdBrowse_Click();
void WID_displayOtherProdInfo();
void WID_storeRowInfo(int nRow, int nRowType, int nDevGrp, int nDevNo, const std::string& sLogicalDev,
                      const std::string& sDevMapName, int nDevMapPtr);
void WID_setupGrdDevs();
int WID_calcRowsReqd();
int WID_countImportDevices(int nDevGrp);
void WID_loadGrdDevs();
void WID_refreshGrdDevs();
int WID_getFirstSelectedDevMapPtr();
void WID_setButtons();
void WID_cmdSelectAll_Click();
void WID_cmdClearAll_Click();
// The display text of a device group, input groups included.
std::string WID_devGrpText(int nDevGrp);
// Whether the row's tick box is ticked.
bool WID_rowTicked(int nRow);

// The import itself (ImportDevsAdd.cpp).
void WID_cmdImportDevs_Click();
void WID_importDevs();
void WID_importDevMaps();
void WID_importDevMapDevs(int nDestMapPtr, int nSrcMapPtr);
void WID_clearDevMapsForImport();
