#include "windows/Pending.h"

#include "common/MenuItems.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

// No pop-up menu is offered yet: the drop-down buttons open nothing.
void WMN_buildPopupMenu_Help() {}
void WMN_buildPopupMenu_Mtrs() {}
void WMN_buildPopupMenu_Navigate() {}
void WMN_buildPopupMenu_Open() {}
void WMN_buildPopupMenu_SaveSettings() {}
// The menu bar holds its first title only, so that its place is kept.
void WMN_buildWindowMenu() {
  if (!jixCreateMenu(WMN_mnuWindowMenu, WMN)) return;
  guiMenuTitle(Lang("Menu", "mnuFile"));
}

// ---- i13-editor
// The editor's open-file pop-up is not offered yet.
void WET_buildPopupMenu_Open() {}
