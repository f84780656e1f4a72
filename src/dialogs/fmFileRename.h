#pragma once
// Renaming the media file of the item being edited (window 17): the window
// takes the new name, closes every open channel on the file and renames it in
// its folder; once the window has closed, the deferred return gives the new
// path to every item and file-information entry that used the old one,
// closes the affected cues, saves the production and clears the undo
// history. Main thread; the window is modal to the editor.
#include <string>

#include "dialogs/fmFileLocator.h"

struct tyWFRState {
  std::string sCurrFile;    // full path of the file to rename
  std::string sNewFile;     // full path after the rename; sCurrFile until one succeeds
  std::string sCallerType;  // sub-cue type of the calling editor: "F", "P" or "A"
  bool bSelectAll = false;  // the next focus on the required name selects it whole
  // The video editor's timeline row and scroll position, shown again after the rename.
  int nTimelineRow = 0, nTimelineScroll = 0;
};
extern tyWFRState grWFR;

// The editors' entry: 0 when the window opened or nothing was done, else the
// answer of the box that said why not.
int WFR_renameAudFile(const std::string& sFileName, const std::string& sSubType);
void WFR_Form_Show(int bModal, int nReturnFunction);
void WFR_EventHandler(const tyGuiEvent& ev);
void WFR_cmdRename_Click();
void WFR_txtReqdFilename_GotFocus();
void WFR_Form_Unload();
// The deferred return of the window: 1 when it carried a rename into the production.
int WFR_renameAudFileModReturn(int nParam);
