#pragma once
// Importing cues from another production (window 21): the other production
// is read into the second-production records, its cues are listed with
// check boxes, and the ticked ones are copied in before a chosen cue, with
// their labels kept or generated, their references to one another
// translated and the devices they use added where this production lacks
// them. Main thread; the window is modal to the editor.
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

constexpr int WIM = 21;

struct tyWIMGadgets {
  int lblCueFile = 0, txtCueFile = 0, cmdBrowse = 0, cmdFavorites = 0;
  int lblProdTitle = 0, txtProdTitle = 0;
  int cmdSelectAll = 0, cmdClearAll = 0, lblGridTitle = 0, grdAddCues = 0;
  int cntBelowGrid = 0, cvsProgress = 0, lblTargetCue = 0, cboTargetCue = 0;
  int cntOptionGadgets = 0, optGenerateCueNumbers = 0, optPreserveCueNumbers = 0;
  int cmdAddSelected = 0, cmdClose = 0, cmdHelp = 0;
};
extern tyWIMGadgets gWIM;

// One named logical device of the other production, and its match here.
struct tyImportDev {
  int nDevGrp = 0;   // 1 audio output, 2 video audio, 3 video capture, 4 lighting, 5 control send, 6 live input
  int nDevType = 0;
  std::string s2ndLogicalDev;
  bool b2ndUsedInCues = false;
  std::string s2ndCues;         // labels of the selected cues that use it, ", " between
  std::string s1stLogicalDev;   // the matching device of this production, "" none
};
extern std::vector<tyImportDev> gaImportDev;

// An imported cue's label in the other production and here.
struct tyImportCueLabel {
  std::string sOldCue, sNewCue;
};
extern std::vector<tyImportCueLabel> gaImportCueLabel;

bool createfmImport();

void WIM_Form_Show(int bModal);
void WIM_Form_Load();
void WIM_Form_Unload();
void WIM_Form_Resized(int bForce);
void WIM_EventHandler(const tyGuiEvent& ev);
// The production file the user chooses to import from ("" none), opened
// where the last one was found, else beside this production.
std::string askForProductionToImport();
void WIM_cmdBrowse_Click();
void WIM_displayOtherProdInfo();
void WIM_setupDevices();
void WIM_setupGrdAddCues();
void WIM_loadTargetCueCombo();
void WIM_setButtons();
void WIM_clearAll();
void WIM_drawProgress(int64_t nDone, int64_t nTotal);
// The import windows' progress bar: grey, filled from the left in light green.
void drawImportProgress(int nCanvas, int64_t nDone, int64_t nTotal);
void WIM_cmdAddSelected_Click();
void WIM_createDevices();
std::string WIM_translateCueLabel(const std::string& sLabel);
