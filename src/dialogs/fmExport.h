#pragma once
// Exporting cues as a new production (window 13): the ticked cues are
// checked for references to cues left out, auto-start cues whose cue is
// left out become manual-start cues when the user agrees, and the writer
// writes them, with the title given and, when asked, their media files
// copied beside the new file. The open production is not changed. Main
// thread; the window is modal to the editor.
#include "platform/gui/Gui.h"

constexpr int WEX = 13;

struct tyWEXGadgets {
  int cmdSelectAll = 0, cmdClearAll = 0, lblGridTitle = 0, grdExport = 0;
  int lblProdTitle = 0, txtProdTitle = 0, chkCopyFiles = 0;
  int cmdExport = 0, cmdClose = 0, cmdHelp = 0, lblExportStatus = 0;
};
extern tyWEXGadgets gWEX;

bool createfmExport();

void WEX_Form_Show(int bModal);
void WEX_Form_Load();
void WEX_Form_Unload();
void WEX_setupgrdExport();
void WEX_displayCurrProdInfo();
void WEX_setButtons();
// Whether the row of the cue is ticked (the writer and the reference check ask).
bool WEX_isCueChecked(int pCuePtr);
void WEX_cmdExport_Click();
void WEX_EventHandler(const tyGuiEvent& ev);
