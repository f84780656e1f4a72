#pragma once
// Whether Save is offered, and the menu groups that show it.
#include <atomic>

// 0 Save not allowed, 2 something to save, 3 nothing to save but the
// "'Save' button always enabled" option keeps Save on.
int checkSaveToBeEnabled();
// Whether the production holds changes not yet saved, the editing lock on or
// not: the lock refuses Save, yet the changes made before it are still to be
// shown and asked about before they are left.
bool productionHasUnsavedChanges();
// Whether the window titles end in " *": unsaved changes, or cue settings
// copied into the production whose write has not happened (a failed write
// leaves them so). Levels trimmed during the show and not yet copied are not
// part of the production, and mark neither title.
bool titlesMarkUnsaved();
// Whether the production may be saved now or holds changes the editing lock
// keeps from being saved, as the save menu was last built; the control
// thread reads it to keep the recovery file.
extern std::atomic<bool> gbSaveEnabled;

// Unsaved-change marks of the control-surface windows: the control surface
// subsystem sets them when its device settings or equaliser settings change,
// and the production file code clears them on save, open and close.
extern bool gbCtrlSurfaceSettingsChanged;
extern bool gbCtrlSurfaceEQChanged;
// Clears both marks and the set-up's own applied-changes flag.
void clearCtrlSurfaceSaveMarks();

void WMN_buildMenuGroup_Mtrs();
// Works out the Save state (as checkSaveToBeEnabled) and sets what rides on
// it: gbSaveEnabled, and this run's recovery file let go when nothing may be
// saved and nothing is unsaved. Returns the state.
int takeSaveState();
// The Save group of a menu for a Save state: Save (disabled in state 0),
// Save As, and in state 2 the item that lists the reasons to save.
void WMN_buildMenuGroup_SaveFile(int nMenuNo, int nState);
// What of the group follows Save and Save As (those two just built): Save
// disabled in state 0, the reasons' item in state 2.
void WMN_finishMenuGroup_SaveFile(int nMenuNo, int nState);
// The group for the state taken now (takeSaveState).
void WMN_buildMenuGroup_SaveFile(int nMenuNo);
