#pragma once
// The favourite production files: the window that edits the twenty slots
// (window 14) and opens the selected file as the production or as the one
// to import cues from, and the selector (window 18) from which the device
// import picks a production. The slots are gaFavFiles[1..20], kept in the
// preferences; both windows work on copies. Main thread.
#include <array>
#include <string>

#include "platform/gui/Gui.h"

constexpr int WFF = 14;
constexpr int WFS = 18;
constexpr int kFavSlots = 20;

struct tyWFFGadgets {
  int lblFavFiles = 0, grdFavFiles = 0, btnOpen = 0, btnAddFile = 0, btnAddCurrent = 0, btnClearEntry = 0,
      btnRemoveEntry = 0, lblFileInfo = 0, cmdOK = 0, cmdCancel = 0, cmdApply = 0, btnHelp = 0;
};
extern tyWFFGadgets gWFF;
struct tyWFSGadgets {
  int lblFavFiles = 0, grdFavFiles = 0, lblFileInfo = 0, cmdOpen = 0, cmdCancel = 0;
};
extern tyWFSGadgets gWFS;

// The window's state: nMode 1 opens as the production, 0 as the one to import from.
struct tyWFFState {
  int nMode = 1;
  bool bChanged = false;
  std::array<std::string, kFavSlots> aFavFile{};   // slot n (0-based) is gaFavFiles[n + 1]
};
extern tyWFFState grWFF;
struct tyWFSState {
  int nMode = 0;
  std::array<std::string, kFavSlots> aFavFile{};
};
extern tyWFSState grWFS;
// The window was opened from the editor: the editor opens again after the load.
extern bool gbFavFilesFromEditor;
// The folder of the production to import from (gs2ndCueFile), chosen here.
extern std::string gsImportFolder;

bool createfmFavFiles(int nParentWindow);
bool createfmFavFileSelector(int nParentWindow);

void WFF_setupFavFilesForm(int nParentWindow, int nMode);
void WFF_Form_Show(int nParentWindow, int bModal, int nReturnFunction);
void WFF_Form_Load(int nParentWindow);
void WFF_Form_Unload();
void WFF_EventHandler(const tyGuiEvent& ev);
void WFF_applyChanges();
void WFF_setupFavFilesGrid();
void WFF_setButtonsEtc();
void WFF_displayFavFileInfo(int nSlot);
void WFF_btnOpen_Click();
void WFF_btnAddFile_Click();
void WFF_btnAddCurrent_Click();
void WFF_btnClearEntry_Click();
void WFF_btnRemoveEntry_Click();

void WFS_setupFavFileSelectorForm(int nParentWindow, int nMode);
void WFS_Form_Show(int nParentWindow, int bModal, int nReturnFunction);
void WFS_Form_Unload();
void WFS_EventHandler(const tyGuiEvent& ev);
void WFS_cmdOpen_Click();
