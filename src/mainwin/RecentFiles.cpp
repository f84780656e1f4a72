// The recent-files list (kept automatically as productions are loaded and
// saved) and the storage of the favourite files, both in the preferences.
#include "mainwin/fmMain.h"

#include <cstdio>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "mainwin/PrefsFile.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Prefs.h"
#include "ui/MenuBuilders.h"
#include "ui/PreWindows.h"
#include "windows/Menus.h"

namespace {


// The production in use was reopened from the recovery file: its name is not
// a file the user chose, so the list leaves it out.
bool currentFileIsRecovery() {
  return gbRecoveryInUse || (!gsRecoveryFile.empty() && gsCueFile == gsRecoveryFile);
}

// Entries above the count are cleared, so that the menus, which walk every
// slot, never show a stale one.
void clearUnusedRecentSlots() {
  for (int n = gnRecentFileCount + 1; n <= JIX_MAX_RECENT_FILE; ++n) gaRecentFiles[n].clear();
}

void storeRecentFiles() {
  const tyPrefsWriteState rState = beginPrefsWrite();
  if (!rState.bOpen) return;
  selectPrefsGroup("RecentFiles");
  for (int n = 1; n <= JIX_MAX_RECENT_FILE; ++n) {
    const std::string sKey = "File" + std::to_string(n);
    if (n <= gnRecentFileCount && !trimBlanks(gaRecentFiles[n]).empty())
      writePrefText(sKey, gaRecentFiles[n]);
    else
      removePrefKey(sKey);
  }
  endPrefsWrite(rState);
}

}  // namespace

void updateRFL(const std::string& sFileName) {
  if (currentFileIsRecovery()) return;
  const std::string sTop = sFileName.empty() ? gsCueFile : sFileName;
  // The list is read back only up to its first name without a production
  // ending: such a name on top would lose every entry at the next start.
  if (!isProductionFileName(trimBlanks(sTop))) return;
  // The new entry goes first; the old ones follow in their order, without the
  // one naming the same file (equal character for character).
  std::array<std::string, JIX_MAX_RECENT_FILE + 1> aOld = gaRecentFiles;
  const int nOldCount = gnRecentFileCount;
  gaRecentFiles[1] = sTop;
  int nCount = 1;
  for (int n = 1; n <= nOldCount && nCount < JIX_MAX_RECENT_FILE; ++n)
    if (aOld[n] != sTop) gaRecentFiles[++nCount] = aOld[n];
  gnRecentFileCount = nCount;
  clearUnusedRecentSlots();
  if (mainWindowLoaded()) setMenuRFL();
  storeRecentFiles();
}

void deleteFromRFL(const std::string& sFileName) {
  int nKept = 0;
  for (int n = 1; n <= gnRecentFileCount; ++n)
    if (gaRecentFiles[n] != sFileName) gaRecentFiles[++nKept] = gaRecentFiles[n];
  gnRecentFileCount = nKept;
  clearUnusedRecentSlots();
  storeRecentFiles();
}

void keepRecentFiles() { gfnUpdateRFL = updateRFL; }

void setMenuRFL() {
  // Without the window layer there are no menus to show the list.
  if (!guiStarted()) return;
  if (jixCreatePopupMenu(WMN_mnuOpen)) buildMenuGroup_Open(WMN);
  // The menu bar's file menu lists the files too, by their place in the
  // list: left as it was after a file is removed, its items would open the
  // files that moved up into those places.
  if (guiIsMenu(WMN_mnuWindowMenu)) WMN_buildWindowMenu();
  // The editor's file menu too, also while the editor is hidden: shown
  // again, it would list the files as they stood when it was last open.
  WET_rebuildEditorMenusIfBuilt();
}

void setMenuFavFiles() { jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuFavFiles, 1); }

void savePreferencesForFavFiles() {
  const tyPrefsWriteState rState = beginPrefsWrite();
  if (!rState.bOpen) return;
  selectPrefsGroup("FavoriteFiles");
  for (int n = 1; n <= JIX_MAX_FAV_FILE; ++n) {
    char sKey[8];
    std::snprintf(sKey, sizeof sKey, "File%02d", n);
    writePrefTextOrRemove(sKey, trimBlanks(gaFavFiles[n]).empty() ? "" : gaFavFiles[n]);
  }
  endPrefsWrite(rState);
}
