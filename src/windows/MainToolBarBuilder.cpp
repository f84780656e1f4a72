// The main window's own-drawn tool bar: its categories and buttons for the
// tool-bar display mode and the production.
#include <string>

#include "mainwin/MainWindowLayout.h"
#include "common/MenuItems.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

// Decides from the display mode and two facts about the cues whether the tool bar has to be built
// anew, and if so deletes it and adds its categories and buttons again. The facts come from a scan
// of the cue table and are remembered in grWMN beside the mode, which makes repeated calls cheap
// to turn away. The add functions rely on the bar having been created first, and drawing comes
// after the last button.
constexpr int kMainWindow = 36;

// Flags held as 0 or 1, so they compare directly with the copies kept in grWMN.
struct tyProdFacts {
  int bStandby = 0;
  int bTime = 0;
};

// Only cues enabled at run time count: a disabled standby cue shows no button.
tyProdFacts scanProduction(int nMode) {
  tyProdFacts r;
  // Cues are numbered from 1 and gnLastCue is included; with no cues the loop does not run and
  // both facts stay 0.
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!c.bCueCurrentlyEnabled) continue;
    if (c.nStandby != 0) r.bStandby = 1;
    // Counts only in the full mode, the one mode with a time button. In another mode a timed cue
    // changes nothing, and so causes no rebuild.
    if (c.nActivationMethod == JIX_ACT_TIME && nMode == JIX_TOOLBAR_MODE_ALL) r.bTime = 1;
  }
  return r;
}

// The key text of the Stop All shortcut; empty when the table has none.
std::string stopAllKeyText() {
  const int n = getIndexForShortcutFunction(JIX_WMNF_StopAll);
  // Covers both a function that was not found (a negative index) and an index past the end of the
  // table.
  if (n < 0 || n >= static_cast<int>(gaShortcutsMain.size())) return "";
  return shortcutTextShown(shortcutToText(gaShortcutsMain[n].nShortcut));
}

int img(tyMainToolBarPicture n, int nSet) { return gaMainToolBarImage[n][nSet]; }
std::string menuText(const char* sKey) { return Lang("Menu", sKey); }

// The four flags at the end are drop-down, bold, enabled and visible, in that order. With
// bSameImage the picture of set 0 is passed for both images; otherwise the second comes from set
// 1. The width is given unscaled.
void addBtn(int nBtn, int nCat, tyMainToolBarPicture nPic, bool bSameImage, const std::string& sCaption,
            const std::string& sTip, int nWidth, bool bDropDown, bool bBold, bool bEnabled, bool bVisible) {
  addToolBarBtn(nBtn, nCat, img(nPic, 0), img(nPic, bSameImage ? 0 : 1), sCaption, sTip, scaledX(nWidth),
                scaledX(24), scaledY(24), bDropDown, bBold, bEnabled, bVisible);
}

void addCueControl(int nMode, const tyProdFacts& f) {
  const bool bAll = nMode == JIX_TOOLBAR_MODE_ALL;
  addToolBarCat(JIX_TBMC_CUE_CONTROL, JIX_MAIN_TOOLBAR, menuText("mnuCueControl"), scaledX(140), true, false);
  // Go, Pause All and Stop All are created disabled, unlike the other buttons here.
  addBtn(JIX_TBMB_GO, JIX_TBMC_CUE_CONTROL, MTB_GO, false, menuText("mnuGo"), "", 102, false, true, false, true);
  addBtn(JIX_TBMB_PAUSE_RESUME, JIX_TBMC_CUE_CONTROL, MTB_PAUSE_ALL, false, menuText("mnuPauseAll"),
         menuText("mnuPauseAllTT"), 54, false, true, false, true);
  // Gives the existing Pause button its second face, Resume All, so this has to come after the
  // button is added.
  setToolBarBtnSecondImage(JIX_TBMB_PAUSE_RESUME, img(MTB_RESUME_ALL, 0), img(MTB_RESUME_ALL, 1),
                           menuText("mnuResumeAll"), menuText("mnuResumeAllTT"));
  // The key text is put into the caption at build time and is empty when no shortcut is found.
  addBtn(JIX_TBMB_STOP_EVERYTHING, JIX_TBMC_CUE_CONTROL, MTB_STOP_ALL, false,
         LangWithParams("Menu", "mnuStopAll", stopAllKeyText()), "", 54, false, true, false, true);
  if (bAll)
    addBtn(JIX_TBMB_NAVIGATE, JIX_TBMC_CUE_CONTROL, MTB_NAVIGATE, false, menuText("mnuNavigate"), "", 52, true,
           false, true, true);
  // Added in every mode that has a bar, and merely hidden when no enabled cue has a standby
  // setting. The time button below is treated the same way, but exists in the full mode only.
  addBtn(JIX_TBMB_STANDBY_GO, JIX_TBMC_CUE_CONTROL, MTB_STANDBY_GO, false, menuText("mnuStandbyGo"), "", 52, false,
         false, true, f.bStandby != 0);
  if (bAll)
    addBtn(JIX_TBMB_TIME, JIX_TBMC_CUE_CONTROL, MTB_TIME_PROFILE, false, menuText("mnuTimeProfile"), "", 52, false,
           false, true, f.bTime != 0);
}

// Called for the full mode alone. New, Open and Print use one picture for both images, while Save
// and Options have a second one.
void addFileAndEditing() {
  addToolBarCat(JIX_TBMC_FILE, JIX_MAIN_TOOLBAR, menuText("mnuFile"), -1, true, false);
  addBtn(JIX_TBMB_NEW, JIX_TBMC_FILE, MTB_NEW, true, menuText("mnuNew"), "", 44, false, false, true, true);
  addBtn(JIX_TBMB_OPEN, JIX_TBMC_FILE, MTB_OPEN, true, menuText("mnuOpen"), "", 44, true, false, true, true);
  addBtn(JIX_TBMB_SAVE, JIX_TBMC_FILE, MTB_SAVE, false, menuText("mnuSave"), "", 44, true, false, true, true);
  addBtn(JIX_TBMB_PRINT, JIX_TBMC_FILE, MTB_PRINT, true, menuText("mnuPrint"), "", 44, false, false, true, true);
  addBtn(JIX_TBMB_OPTIONS, JIX_TBMC_FILE, MTB_OPTIONS, false, menuText("mnuOptions"), "", 44, false, false, true, true);
  addToolBarCat(JIX_TBMC_EDITING, JIX_MAIN_TOOLBAR, menuText("mnuEditing"), -1, true, false);
  addBtn(JIX_TBMB_EDITOR, JIX_TBMC_EDITING, MTB_EDITOR, false, menuText("mnuEditor"), menuText("mnuEditorTT"), 44,
         false, false, true, true);
  addBtn(JIX_TBMB_SAVE_SETTINGS, JIX_TBMC_EDITING, MTB_SAVE_SETTINGS, false, menuText("mnuSaveSettings"),
         menuText("mnuSaveSettingsTT"), 44, true, false, true, true);
}

// Added in every mode that has a bar, after the other categories.
void addHelpAndMeters() {
  addToolBarCat(JIX_TBMC_HELP, JIX_MAIN_TOOLBAR, menuText("mnuHelp"), -1, true, false);
  addBtn(JIX_TBMB_HELP, JIX_TBMC_HELP, MTB_HELP, true, menuText("mnuHelp"), "", 44, true, false, true, true);
  addToolBarCat(JIX_TBMC_METERS, JIX_MAIN_TOOLBAR, menuText("mnuMtrs"), -1, true, false);
  addBtn(JIX_TBMB_MTRS, JIX_TBMC_METERS, MTB_METERS, true, menuText("mnuMtrs"), "", 44, true, false, true, true);
}

}  // namespace

void WMN_createToolBar(int nLeft, int nTop, int nWidth, int nHeight, int nParentHandle) {
  const int nMode = WMN_currentDisplayOptions().nMainToolbarInfo;
  const tyProdFacts f = scanProduction(nMode);
  // Leaves the bar alone when mode and facts match the last build. If the only standby cue becomes
  // disabled, bStandby turns 0 against a stored 1 and the bar is rebuilt with Standby Go hidden.
  // Position and size are not compared, so new bounds alone do not cause a rebuild.
  if (nMode == grWMN.nToolBarMode && f.bStandby == grWMN.bToolBarStandby && f.bTime == grWMN.bToolBarTime) return;
  deleteToolBar(JIX_MAIN_TOOLBAR);
  // Cleared together with the deletion, so that no old number remains if the mode asks for no bar.
  gWMN.tbMain = 0;
  // Returns before any gadget list is opened, so there is none to close on this path.
  if (nMode == JIX_TOOLBAR_MODE_NONE) {
    grWMN.bToolBarDisplayed = 0;
    grWMN.nToolBarMode = 0;
    return;
  }
  // A rebuild after the window was built must still land in its container.
  jixOpenGadgetList(nParentHandle);
  gWMN.tbMain = addToolBar(JIX_MAIN_TOOLBAR, nLeft, nTop, nWidth, nHeight, nParentHandle, 1, 2);
  addCueControl(nMode, f);
  if (nMode == JIX_TOOLBAR_MODE_ALL) addFileAndEditing();
  addHelpAndMeters();
  jixCloseGadgetList();
  drawToolBar(JIX_MAIN_TOOLBAR);
  // The buttons are built with their first captions: a cue standing by
  // keeps its name on the Standby Go button.
  WMN_followStandbyCueLabel();
  // Stored at the end as the state the next call compares with. These must be the values the
  // buttons were built from, or a needed rebuild would be skipped.
  grWMN.bToolBarStandby = f.bStandby;
  grWMN.bToolBarTime = f.bTime;
  grWMN.bToolBarDisplayed = 1;
  grWMN.nToolBarMode = nMode;
  gaWindowProps[kMainWindow].nToolBarHeight = nHeight;
}
