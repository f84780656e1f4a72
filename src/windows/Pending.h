#pragma once
// The main window's menus: the menu bar and its pop-up menus.
// Builds the pop-up menus of the tool bar's drop-down buttons.
void WMN_buildPopupMenu_Help();
void WMN_buildPopupMenu_Mtrs();
void WMN_buildPopupMenu_Navigate();
void WMN_buildPopupMenu_Open();
void WMN_buildPopupMenu_SaveSettings();
// Builds the main window's menu bar.
void WMN_buildWindowMenu();

// ---- i13-editor
// Builds the editor window's open-file pop-up menu.
void WET_buildPopupMenu_Open();
