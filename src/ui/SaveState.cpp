// The save rule and the main window's meter and save menu groups.
#include "ui/SaveState.h"

#include "common/MenuItems.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/SideDatabase.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

// False until the first takeSaveState, the one place in this file that sets it.
std::atomic<bool> gbSaveEnabled{false};
bool gbCtrlSurfaceSettingsChanged = false;
bool gbCtrlSurfaceEQChanged = false;

// The set-up's own flag is not among the conditions of productionHasUnsavedChanges, but it is
// reset here so that the three stay in step.
void clearCtrlSurfaceSaveMarks() {
  gbCtrlSurfaceSettingsChanged = false;
  gbCtrlSurfaceEQChanged = false;
  grCtrlSetup.bCtrlChanged = false;
}

// One condition is enough. The plain flags before changedSinceLastSave() spare that call when one
// of them is set. gbSettingsChanged is left out, so it can star the titles without enabling Save.
bool productionHasUnsavedChanges() {
  return gbRecoveredUnsaved || gbCuesImported || gbFilesRelocated || gbNeedsCurrFormatSave || gbGraphDataChanged ||
         gbImageDataChanged || changedSinceLastSave() || gbCtrlSurfaceSettingsChanged || gbCtrlSurfaceEQChanged;
}

bool titlesMarkUnsaved() { return productionHasUnsavedChanges() || gbSettingsChanged; }

int checkSaveToBeEnabled() {
  // The order decides: the lock beats everything, and unsaved changes beat the always-on option,
  // so the reasons' item still appears with that option set.
  if (gbEditorAndOptionsLocked) return 0;
  if (productionHasUnsavedChanges()) return 2;
  if (grEditingOptions.bSaveAlwaysOn) return 3;
  return 0;
}

void WMN_buildMenuGroup_Mtrs() {
  guiOpenSubMenu(Lang("Menu", "mnuMtrsVUHdg"));
  jixMenuItem(WMN_mnuMtrsVULevels, "mnuMtrsVULevels", "", 1, 0);
  jixMenuItem(WMN_mnuMtrsVUNone, "mnuMtrsVUNone", "", 1, 0);
  guiCloseSubMenu();
  guiOpenSubMenu(Lang("Menu", "mnuVUBarWidth"));
  jixMenuItem(WMN_mnuVUNarrow, "mnuVUNarrow", "", 1, 0);
  jixMenuItem(WMN_mnuVUMedium, "mnuVUMedium", "", 1, 0);
  jixMenuItem(WMN_mnuVUWide, "mnuVUWide", "", 1, 0);
  guiCloseSubMenu();
  guiOpenSubMenu(Lang("Menu", "mnuMtrsPeakHdg"));
  jixMenuItem(WMN_mnuMtrsPeakOff, "mnuMtrsPeakOff", "", 1, 0);
  jixMenuItem(WMN_mnuMtrsPeakAuto, "mnuMtrsPeakAuto", "", 1, 0);
  jixMenuItem(WMN_mnuMtrsPeakHold, "mnuMtrsPeakHold", "", 1, 0);
  guiCloseSubMenu();
  guiMenuSeparator();
  jixMenuItem(WMN_mnuMtrsPeakReset, "mnuMtrsPeakReset", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuMtrsFaders, "mnuMtrsFaders", "", 1, 0);
}

int takeSaveState() {
  const int nState = checkSaveToBeEnabled();
  // Changes the editing lock keeps from being saved are kept in the
  // recovery file all the same, so that a crash does not take them.
  const bool bKept = nState > 0 || productionHasUnsavedChanges();
  // Locked with unsaved changes, nState is 0 yet bKept is true: Save is disabled but the recovery
  // file stays. State 3 keeps it too.
  gbSaveEnabled = bKept;
  if (!bKept) killRecoveryFile();
  return nState;
}

void WMN_buildMenuGroup_SaveFile(int nMenuNo, int nState) {
  jixMenuItemFast(WMN_mnuSave, Lang("Menu", "mnuSave"), "", 0);
  jixMenuItemFast(WMN_mnuSaveAs, Lang("Menu", "mnuSaveAs"), "", 0);
  WMN_finishMenuGroup_SaveFile(nMenuNo, nState);
}

void WMN_finishMenuGroup_SaveFile(int nMenuNo, int nState) {
  // Needs the Save item to exist already, so this runs after the items are added.
  if (nState <= 0) jixEnableMenuItem(nMenuNo, WMN_mnuSave, 0);
  if (nState == 2) {
    guiMenuSeparator();
    jixMenuItemFast(WMN_mnuSaveReason, Lang("Menu", "mnuSaveReason"), "", 0);
  }
}

void WMN_buildMenuGroup_SaveFile(int nMenuNo) {
  // Taken once and passed on, so the flag, the recovery file and the menu rest on the same answer.
  const int nState = takeSaveState();
  WMN_buildMenuGroup_SaveFile(nMenuNo, nState);
}
