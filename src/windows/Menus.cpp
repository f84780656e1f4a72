// The main window's menu bar and pop-up menus, and the editor's open-file
// pop-up. The item groups shared with other menus are built in ui/; this file
// decides which menu holds which group.
#include "windows/Menus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/MenuItems.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "mainwin/FileCommands.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/Meters.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/StopAll.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/MenuBuilders.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"

namespace {

constexpr int WED = 11;

void subMenu(const char* sKey) { guiOpenSubMenu(Lang("Menu", sKey)); }

// Without the window layer (a run without windows) no menu can be made.
bool canBuildMenus() { return guiStarted() && guiIsMainThread(); }

// "Stop All\n($1)" with the key of the Stop All shortcut, empty when it has none.
std::string stopAllText() {
  std::string s = Lang("Menu", "mnuStopAll");
  if (const size_t at = s.find("$1"); at != std::string::npos) s.replace(at, 2, shortcutTextShown(getMainShortcutText(JIX_WMNF_StopAll)));
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// What a Save File group (the pop-up's or the bar's) is built from.
struct tySaveMenuItems {
  bool bSaveAllowed = false;
  bool bReason = false;
  std::string sSave, sSaveAs, sReason;
  bool operator==(const tySaveMenuItems&) const = default;
};

tySaveMenuItems saveMenuItems(int nState) {
  return {.bSaveAllowed = nState > 0,
          .bReason = nState == 2,
          .sSave = Lang("Menu", "mnuSave"),
          .sSaveAs = Lang("Menu", "mnuSaveAs"),
          .sReason = nState == 2 ? Lang("Menu", "mnuSaveReason") : std::string()};
}

// What the bar's own Save File group was last built with.
tySaveMenuItems gBarSaveItems;

void buildCueControlMenu() {
  guiMenuTitle(Lang("Menu", "mnuCueControl"));
  // Go and Standby Go name their cues, in a bar built again during the show too.
  jixMenuItemFast(WMN_mnuGo, WMN_goMenuItemText(), "", 0);
  // While everything is paused the item resumes it, as the tool bar's button does.
  jixMenuItem(WMN_mnuPauseAll, gbGlobalPause ? "mnuResumeAll" : "mnuPauseAll", "", 1, 0);
  jixMenuItemFast(WMN_mnuStopAll, stopAllText(), "", 0);
  subMenu("mnuNavigate");
  WMN_buildMenuGroup_Navigate(WMN_mnuWindowMenu, grProd.nCurrHotkeyBank);
  guiCloseSubMenu();
  jixMenuItemFast(WMN_mnuStandbyGo, WMN_standbyGoMenuItemText(), "", 0);
  jixMenuItem(WMN_mnuTimeProfile, "mnuTimeProfile", "", 1, 0);
}

void buildFileMenu() {
  guiMenuTitle(Lang("Menu", "mnuFile"));
  jixMenuItem(WMN_mnuFileNew, "mnuFileNew", "", 1, 0);
  subMenu("mnuOpenFile");
  buildMenuGroup_Open(WMN);
  guiCloseSubMenu();
  guiMenuSeparator();
  subMenu("mnuSaveFile");
  const int nSaveState = takeSaveState();
  gBarSaveItems = saveMenuItems(nSaveState);
  WMN_buildMenuGroup_SaveFile(WMN_mnuWindowMenu, nSaveState);
  guiCloseSubMenu();
  guiMenuSeparator();
  jixMenuItem(WMN_mnuFilePrint, "mnuFilePrint", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuOptions, "mnuOptions", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuFileExit, "mnuFileExit", "", 1, 0);
}

void buildEditingMenu() {
  guiMenuTitle(Lang("Menu", "mnuEditing"));
  jixMenuItem(WMN_mnuEditor, "mnuEditor", "", 1, 0);
  subMenu("mnuSaveSettings");
  WMN_buildMenuGroup_SaveSettings(WMN_mnuWindowMenu);
  guiCloseSubMenu();
}

// The master fader differs from the production's saved master level: it
// stands neither at that level's position nor at a position whose level
// reads as it. (The saved level is the one its 0.1 dB text gives, so a fader
// saved where it stands may lie a unit or more from that level's position.)
bool masterFaderChanged() {
  const int nValue = masterFaderSliderValue();
  return nValue != levelToSliderValue(grProd.fMasterLevel, 1.0f) &&
         levelAsShown(sliderValueToLevel(nValue, 1.0f)) != grProd.fMasterLevel;
}

// The items of the bar whose state its build works out: the master fader's
// two, the cues' settings and Save.
bool barItemStateBuilt(int nItem) {
  return nItem == WMN_mnuMastFaderReset || nItem == WMN_mnuMastFaderSave || nItem == WMN_mnuSave ||
         (nItem >= WMN_mnuSaveSettingsAllCues && nItem <= WMN_mnuSaveSettingsCue_19);
}

// The bar's items disabled by others (Go with no cue to go, Standby Go with
// no cue standing by, the editing items while editing is locked ...), which
// a build of the bar would enable.
std::vector<int> barItemsDisabledElsewhere() {
  std::vector<int> a;
  for (int nItem = 1; nItem < WMN_mnuWindowMenu; nItem++)
    if (!barItemStateBuilt(nItem) && guiHasMenuItem(WMN_mnuWindowMenu, nItem) &&
        guiMenuItemDisabled(WMN_mnuWindowMenu, nItem))
      a.push_back(nItem);
  return a;
}

}  // namespace

void WMN_buildWindowMenu() {
  if (!canBuildMenus()) return;
  // A bar built again, for its Save Settings group or the recent files,
  // keeps the items others have disabled on it as they were.
  const std::vector<int> aDisabled = guiIsMenu(WMN_mnuWindowMenu) ? barItemsDisabledElsewhere() : std::vector<int>{};
  if (!jixCreateMenu(WMN_mnuWindowMenu, WMN)) return;
  buildCueControlMenu();
  buildFileMenu();
  buildEditingMenu();
  guiMenuTitle(Lang("Menu", "mnuHelp"));
  WMN_buildMenuGroup_Help();
  guiMenuTitle(Lang("Menu", "mnuMtrs"));
  WMN_buildMenuGroup_Mtrs();
  for (int nItem : aDisabled) jixEnableMenuItem(WMN_mnuWindowMenu, nItem, 0);
  // The Meters items' marks show the meters' settings in force: a bar built
  // again during the show would otherwise show none of them checked.
  WMN_setVUMenuItemStates();
  WMN_setPeakMenuItemStates();
}

void WMN_buildPopupMenu_Help() {
  if (!canBuildMenus()) return;
  if (jixCreatePopupMenu(WMN_mnuHelp)) WMN_buildMenuGroup_Help();
}

void WMN_buildPopupMenu_Mtrs() {
  if (!canBuildMenus()) return;
  if (jixCreatePopupMenu(WMN_mnuMtrs)) WMN_buildMenuGroup_Mtrs();
}

void WMN_buildPopupMenu_Navigate() {
  if (!canBuildMenus()) return;
  if (jixCreatePopupMenu(WMN_mnuNavigate)) WMN_buildMenuGroup_Navigate(WMN_mnuNavigate, grProd.nCurrHotkeyBank);
}

void WMN_buildPopupMenu_SaveFile() {
  if (!canBuildMenus()) return;
  // Nothing else builds or changes this pop-up, so while it is there and
  // would get the same items, texts and Save state it is left as it is:
  // a production's edits ask for it many times over with nothing changed.
  static tySaveMenuItems built;
  const int nState = takeSaveState();
  const tySaveMenuItems wanted = saveMenuItems(nState);
  // The bar holds the same group, built with the bar: it follows the state
  // too, or an edit made since would find Save there still disabled.
  if (guiIsMenu(WMN_mnuWindowMenu) && !(wanted == gBarSaveItems)) WMN_buildWindowMenu();
  if (guiIsMenu(WMN_mnuSaveFile) && wanted == built) return;
  // An edit and its Undo change the Save state and the reasons' item
  // alone: Save and Save As stay, as a pop-up made anew would have them,
  // and what follows them is built again.
  constexpr int kSaveAndSaveAs = 2;
  if (guiIsMenu(WMN_mnuSaveFile) && wanted.sSave == built.sSave && wanted.sSaveAs == built.sSaveAs &&
      guiReopenPopupMenu(WMN_mnuSaveFile, kSaveAndSaveAs)) {
    jixEnableMenuItem(WMN_mnuSaveFile, WMN_mnuSave, 1);
    WMN_finishMenuGroup_SaveFile(WMN_mnuSaveFile, nState);
  } else {
    if (!jixCreatePopupMenu(WMN_mnuSaveFile)) return;
    WMN_buildMenuGroup_SaveFile(WMN_mnuSaveFile, nState);
  }
  built = wanted;
}

void WMN_buildPopupMenu_Open() {
  if (!canBuildMenus()) return;
  if (guiIsMenu(WMN_mnuOpen)) guiFreeMenu(WMN_mnuOpen);
  if (jixCreatePopupMenu(WMN_mnuOpen)) buildMenuGroup_Open(WMN);
}

void WET_buildPopupMenu_Open() {
  if (!canBuildMenus()) return;
  if (guiIsMenu(WET_mnuOpen)) guiFreeMenu(WET_mnuOpen);
  if (jixCreatePopupMenu(WET_mnuOpen)) buildMenuGroup_Open(WED);
}

namespace {
// The editing lock the save-settings pop-up was last built under.
bool gbSaveSettingsPopupLocked = false;
}  // namespace

void WMN_buildPopupMenu_SaveSettings() {
  if (!canBuildMenus()) return;
  gbSaveSettingsPopupLocked = gbEditorAndOptionsLocked;
  if (jixCreatePopupMenu(WMN_mnuSaveSettings)) WMN_buildMenuGroup_SaveSettings(WMN_mnuSaveSettings);
  // The bar holds the same group; a hidden bar stays hidden. (Building the
  // bar again takes the old one away.)
  if (guiIsMenu(WMN_mnuWindowMenu)) WMN_buildWindowMenu();
}

void WMN_followEditingLockInSaveSettings() {
  // Built before the lock went on (or came off), its items would offer what
  // the lock now refuses, or hide what it allows again.
  if (guiIsMenu(WMN_mnuSaveSettings) && gbSaveSettingsPopupLocked != gbEditorAndOptionsLocked)
    WMN_buildPopupMenu_SaveSettings();
}

void WMN_buildMenuGroup_SaveSettings(int nMenuNo) {
  jixMenuItem(WMN_mnuMastFaderReset, "mnuMastFaderReset", "", 1, 0);
  jixMenuItem(WMN_mnuMastFaderSave, "mnuMastFaderSave", "", 1, 0);
  const bool bChanged = masterFaderChanged();
  // While editing is locked nothing here may write the production: the
  // master fader can be reset, not saved, and no cue is offered (the trimmed
  // cues stay listed for when the lock comes off).
  const bool bLocked = gbEditorAndOptionsLocked;
  jixEnableMenuItem(nMenuNo, WMN_mnuMastFaderReset, bChanged);
  jixEnableMenuItem(nMenuNo, WMN_mnuMastFaderSave, bChanged && !bLocked);
  if (gnSaveSettingsCount <= 0 || bLocked) return;
  guiMenuSeparator();
  // One item per listed cue, at most the first twenty (items 66 to 85).
  const int nShown = std::min(gnSaveSettingsCount, JIX_MAX_SAVE_SETTINGS);
  for (int i = 0; i < nShown && i <= WMN_mnuSaveSettingsCue_19 - WMN_mnuSaveSettingsCue_00; ++i)
    jixMenuItem(WMN_mnuSaveSettingsCue_00 + i, Lang("Menu", "mnuSaveSettings") + " " + getCueLabel(gaSaveSettings[i]),
                "", 0, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuSaveSettingsAllCues, bChanged ? "mnuSaveSettingsAllCuesNMF" : "mnuSaveSettingsAllCues",
              shortcutTextShown(getMainShortcutText(JIX_WMNF_SaveCueSettings)), 1, 0);
}
