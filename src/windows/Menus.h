#pragma once
// The main window's menu bar, the pop-up menus of the main tool bar's
// drop-down buttons, and the editor's open-file pop-up. Each menu is known
// by its number (common/MenuItems.h); its items by theirs. Main thread only.

// Creates the menu bar of window 36 and fills it; nothing when it cannot be created.
void WMN_buildWindowMenu();
// (Re)create their pop-up and fill it with its group.
void WMN_buildPopupMenu_Help();
void WMN_buildPopupMenu_Mtrs();
void WMN_buildPopupMenu_Navigate();
void WMN_buildPopupMenu_SaveFile();
// Free the open-file pop-up of the main window (46) / the editor (159) and build it again.
void WMN_buildPopupMenu_Open();
void WET_buildPopupMenu_Open();
// Rebuilds the save-settings pop-up, and the menu bar when it exists.
void WMN_buildPopupMenu_SaveSettings();
void WMN_followEditingLockInSaveSettings();
// Adds the master-fader and saved-cue-settings items to the menu being built;
// nMenuNo is that menu's number, for enabling its items.
void WMN_buildMenuGroup_SaveSettings(int nMenuNo);
