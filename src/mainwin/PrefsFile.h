#pragma once
// The preferences writer: the discipline that every writer of the preferences
// file follows (so that one writer can run inside another), the value forms
// of its keys, and the whole save of the user's settings.
#include <string>
#include <vector>

#include "startup/Prefs.h"

// What a writer found on entry: whether the file was already open (then it is
// left open, back on the group the outer writer had selected) and that group.
struct tyPrefsWriteState {
    bool bWasOpen = false;
    std::string sPrevGroup;
    bool bOpen = false;  // the file is open for this writer's keys
};

// The file a damaged preferences file was kept under at this run ("" none).
extern std::string gsPrefsCorruptFile;

// Opens the preferences file in its own text form, for reading and writing;
// creates it empty when it is missing and bCreateWhenMissing. A damaged file
// is kept beside itself and replaced by an empty one. Sets gbPrefsOpen.
bool openPrefsFile(bool bCreateWhenMissing);
// Tells the user, once a run, that a damaged preferences file was kept aside
// and the defaults are in force. Called when the language table is loaded.
void warnIfPrefsFileWasDamaged();
// Closes the preferences file (writing it out when anything changed); false
// when what changed could not be written.
bool closePrefsFile();
// A writer begins: remembers whether the file was open and the group selected
// so far, then opens the file when it is not open.
tyPrefsWriteState beginPrefsWrite();
// Selects a group and stores it as the group a writer selected last.
void selectPrefsGroup(const std::string& sGroup);
// A writer ends: back to the outer writer's group, or close the file; false when
// the file could be neither opened nor written out.
bool endPrefsWrite(const tyPrefsWriteState& rState);

// Value forms of the selected group's keys.
void writePrefText(const std::string& sKey, const std::string& sValue);
void writePrefInt(const std::string& sKey, int nValue);
void writePrefFlag(const std::string& sKey, bool bValue);
// Fixed point with six decimals, whatever the locale.
void writePrefReal(const std::string& sKey, double dValue);
void removePrefKey(const std::string& sKey);
// A flag kept only while set: written as 1, else removed.
void writePrefFlagWhenSet(const std::string& sKey, bool bValue);
// A text removed when empty.
void writePrefTextOrRemove(const std::string& sKey, const std::string& sValue);

// Writes one shortcut table into its group: a key per function in table
// order, removed where the key text equals the function's default.
void writeShortcutGroup(const std::string& sGroup, const std::vector<tyShortcut>& aShortcuts);

// Writes every preference from the program's current settings, in order;
// false when they could not be saved.
bool savePreferences();
