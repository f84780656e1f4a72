#pragma once
// The missing-file locator (window 16): after a load whose audio, video or
// image files are not where the production says, it lists each missing file
// once; the user finds one with a requester, and every item that uses it,
// and every other missing file that lies in the chosen file's folder, takes
// the new path. The new paths are kept when the production is saved. The
// window is not modal: nothing waits on it. Main thread.
#include <string>

#include "platform/gui/Gui.h"

constexpr int WFL = 16;
constexpr int WFR = 17;

struct tyWFLGadgets {
  int lblFileList = 0, tvwFileList = 0, btnLocate = 0, btnClose = 0;
};
extern tyWFLGadgets gWFL;

struct tyWFLState {
  int nMode = 1;   // 1: the current production (the only mode in use)
};
extern tyWFLState grWFL;

// The file rename window's controls (its logic comes later).
struct tyWFRGadgets {
  int lblCurrFilename = 0, txtCurrFilename = 0, lblReqdFilename = 0, txtReqdFilename = 0, cntInfo = 0;
  int lblInfo[5] = {0, 0, 0, 0, 0};
  int cmdRename = 0, cmdCancel = 0;
};
extern tyWFRGadgets gWFR;

void WFL_populateFileList(int nMode);
void WFL_Form_Show(int nMode);
void WFL_Form_Load();
void WFL_EventHandler(const tyGuiEvent& ev);
void WFL_btnLocate_Click();
void WFL_btnClose_Click();
// bFromClear: the production is being closed or replaced; nothing is refreshed.
void WFL_Form_Unload(int bFromClear);
void WFL_displaySaveMsg();
// Closes the window when it is open, as closing the production does.
void WFL_closeIfOpen();

bool createfmFileLocator();
bool createfmFileRename();
