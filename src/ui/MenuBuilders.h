#pragma once
// Menu builders shared by several windows. The group builders add to the menu
// (or submenu) being built; the others create their menus first.

// nMenuNo is the menu being built, whose item of bank nBankInForce is checked.
void WMN_buildMenuGroup_Navigate(int nMenuNo, int nBankInForce);
void WMN_buildMenuGroup_Help();
// The open, favourite-files and recent-files items of window 36 (main) or 11 (editor).
void buildMenuGroup_Open(int nWindowNo);
void WET_buildEditorMenus();
// Builds the editor's menus again when they exist, the editor shown or hidden.
void WET_rebuildEditorMenusIfBuilt();
void WPR_buildWindowMenu();
void WQA_buildMenuGroup_Rotate();

// The 16 x 16 type icon of a sub-cue type letter ("F", "A", ...); 0 for none.
int editorTypeIcon(char cType);
