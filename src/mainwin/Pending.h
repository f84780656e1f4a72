#pragma once
// Stand-ins for the parts of the main window, its event loop, the show-time
// windows and the cue display panels that are not built yet. Each is the
// least that keeps its call at its place; when the part lands, its own
// definition replaces the entry here (delete the entry, keep the call).
#include <functional>
#include <string>

// ---- Event loop: the validation state and the gadget of the current event.
extern int gnValidateGadgetNo;
extern int gnEventGadgetNo;

// ---- Special start: the dialog shown when Shift is held at start; 1 as
// after Cancel.
int WSS_Form_Show();
// The splash window.
extern bool gbSplashShowing;
void WSP_setDevMap(const std::string& sDevMapName);

// ---- Cue grid, Go button and status bar.
extern int gnGoButtonState;
extern int gnHighlightedGridCue;
void loadGridRow(int nCuePtr);
// Numbers the grid's rows over the cues that are shown.
void setGrdCuesRowNos();
void WMN_setStatusField(const std::string& sText, int nSeverity, int nDisplayMs);
// The main loop opens the editor on a cue at its next pass (-1 no particular cue).
void askForEditor(int nEditCue);
extern int gnEditorCueReqd;  // 0 none asked for

// ---- Menus: recent files, favourites, the save menu and saved settings.
void setMenuRFL();
void setMenuFavFiles();
void deleteFromRFL(const std::string& sFile);
void setFileSave(bool bFromThread);
void clearSaveSettings();
void setSaveSettings();

// ---- Shortcuts: texts to codes, and the favourite-file shortcuts.
int textToShortcut(const std::string& sShortcut);
int shortcutToVKey(int nShortcut);
void populateFavFileShortcuts();
// The shortcut text of a menu item in the main window's and the editor's
// shortcut tables (empty when none). Until the tables exist a test may answer
// through the hook, with the window number and the item.
std::string getMainShortcutText(int nItemNo);
std::string getEditorShortcutText(int nItemNo);
extern std::function<std::string(int nWindowNo, int nItemNo)> gfnShortcutText;

// ---- Screens and the split-screen table.
void populateScreenArray();
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);

// ---- Show-time windows: the memo windows.
void WEN_closeMemoWindowsIfOpen();

// ---- Cue display panels and the master fader slider.
void setDispPanelCuesToNone();
void setDisplayPanFlags();
void setMasterFaderSlider(int nSliderValue);
// The name of a display panel (the cue-panel part of gadget names).
std::string getCuePanelName(int nCuePanelNo);
struct tySub;
void buildDisplayInfoForCtrlSend(tySub& rSub, int nMsg);
void buildDisplayInfoForSub(int pSubPtr);
