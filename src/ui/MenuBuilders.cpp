// Menu builders: each item carries its fixed number, its text comes from the
// language table, and "*E" / "*M" items show the user's current shortcuts.
#include "ui/MenuBuilders.h"

#include "common/MenuItems.h"
#include "platform/gui/Gui.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/Images.h"
#include "ui/PreWindows.h"

#include <string>
#include <vector>

namespace {

constexpr int WMN = 36, WED = 11, WPR = 41;

struct tyTypeItem {
  char cType;
  int nItemNo;
};

// The editor's add-cue and add-sub-cue items in menu order.
constexpr tyTypeItem kAddCueItems[] = {
    {'F', 111}, {'A', 109}, {'I', 113}, {'K', 115}, {'S', 122}, {'L', 116}, {'M', 117}, {'P', 119},
    {'N', 118}, {'E', 110}, {'G', 112}, {'T', 123}, {'U', 124}, {'R', 121}, {'Q', 120}, {'J', 114}};
// The cue-list context menu's submenu puts the note cue before the memo cue.
constexpr tyTypeItem kAddCueSubmenuItems[] = {
    {'F', 111}, {'A', 109}, {'I', 113}, {'K', 115}, {'S', 122}, {'L', 116}, {'M', 117}, {'N', 118},
    {'E', 110}, {'P', 119}, {'G', 112}, {'T', 123}, {'U', 124}, {'R', 121}, {'Q', 120}, {'J', 114}};
constexpr tyTypeItem kAddSubItems[] = {
    {'F', 127}, {'A', 125}, {'I', 129}, {'K', 131}, {'S', 137}, {'L', 132}, {'M', 133}, {'E', 126},
    {'P', 134}, {'G', 128}, {'T', 138}, {'U', 139}, {'R', 136}, {'Q', 135}, {'J', 130}};
constexpr tyTypeItem kFavCueItems[] = {
    {'F', 190}, {'A', 189}, {'I', 192}, {'K', 193}, {'S', 200}, {'L', 194}, {'M', 195}, {'N', 196},
    {'E', 197}, {'P', 198}, {'G', 191}, {'T', 201}, {'R', 199}, {'Q', 202}, {'U', 203}};
constexpr tyTypeItem kFavSubItems[] = {
    {'F', 205}, {'A', 204}, {'I', 207}, {'K', 208}, {'S', 214}, {'L', 209}, {'M', 210},
    {'E', 211}, {'P', 212}, {'G', 206}, {'T', 215}, {'R', 213}, {'Q', 216}, {'U', 217}};

// prefix "mnuAddQ" or "mnuAddS"; with bPlain no shortcut and no icon.
template <size_t N>
void addTypeItems(const tyTypeItem (&items)[N], const char* sKeyPrefix, bool bPlain) {
  for (const tyTypeItem& t : items) {
    const std::string sType(1, t.cType);
    jixCueTypeMenuItem(sType, t.nItemNo, sKeyPrefix + sType, bPlain ? "" : "*E", 1,
                       bPlain ? 0 : editorTypeIcon(t.cType));
  }
}

void subMenu(const char* sKey) { guiOpenSubMenu(Lang("Menu", sKey)); }

void buildEditorFileMenu() {
  jixMenuItem(WET_mnuNew, "mnuNew", "*E", 1, 0);
  subMenu("mnuOpenFile");
  buildMenuGroup_Open(WED);
  guiCloseSubMenu();
  guiMenuSeparator();
  jixMenuItem(WET_mnuSaveAs, "mnuSaveAs", "*E", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WET_mnuPrint, "mnuPrint", "*E", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WET_mnuOptions, "mnuOptions", "*E", 1, 0);
}

void buildEditorProdMenu() {
  jixMenuItem(WET_mnuProdProperties, "mnuProdProperties", "*E", 1, gaEditorCueListImage[PIC_PRODUCTION]);
  guiMenuSeparator();
  jixMenuItem(WET_mnuCreateProdFolder, "mnuCreateProdFolder", "*E", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WET_mnuImportDevs, "mnuImportDevs", "*E", 1, 0);
  guiMenuSeparator();
  jixMenuItem(172, "mnuProdTimer", "*E", 1, 0);   // the production timer item has no name of its own
}

void buildEditorCuesMenu() {
  addTypeItems(kAddCueItems, "mnuAddQ", false);
  guiMenuSeparator();
  jixMenuItem(WET_mnuRenumberCues, "mnuRenumberCues", "*E", 1, 0);
  jixMenuItem(WET_mnuBulkEditCues, "mnuBulkEditCues", "*E", 1, 0);
  jixMenuItem(WET_mnuMultiCueCopyEtc, "mnuMultiCueCopyEtc", "*E", 1, 0);
  jixMenuItem(WET_mnuCopyProps, "mnuCopyProps", "*E", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WET_mnuImportCues, "mnuImportCues", "*E", 1, 0);
  jixMenuItem(WET_mnuImportCSV, "mnuImportCSV", "*E", 1, 0);
  jixMenuItem(WET_mnuExportCues, "mnuExportCues", "*E", 1, 0);
}

// The cut, copy, paste and delete pictures are the standard buttons' (codes 8 to 11).
void buildEditorCueListMenu() {
  jixMenuItem(WET_mnuCut, grText.sCut, "*E", 0, getStdButtonImages(8).nEnabled);
  jixMenuItem(WET_mnuCopy, grText.sCopy, "*E", 0, getStdButtonImages(9).nEnabled);
  jixMenuItem(WET_mnuPaste, grText.sPaste, "*E", 0, getStdButtonImages(10).nEnabled);
  jixMenuItem(WET_mnuDelete, grText.sDelete, "", 0, getStdButtonImages(11).nEnabled);
  guiMenuSeparator();
  jixMenuItem(WET_mnuCopyProps, "mnuCopyProps", "*E", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WET_mnuImportDevs, "mnuImportDevs", "*E", 1, 0);
  guiMenuSeparator();
  subMenu("mnuAddCue");
  addTypeItems(kAddCueSubmenuItems, "mnuAddQ", false);
  guiCloseSubMenu();
  guiMenuSeparator();
  subMenu("mnuProdImportExport");
  jixMenuItem(WET_mnuImportCues, "mnuImportCues", "*E", 1, 0);
  jixMenuItem(WET_mnuImportCSV, "mnuImportCSV", "", 1, 0);
  jixMenuItem(WET_mnuExportCues, "mnuExportCues", "*E", 1, 0);
  guiCloseSubMenu();
  guiMenuSeparator();
  subMenu("mnuAddSubCue");
  addTypeItems(kAddSubItems, "mnuAddS", false);
  guiCloseSubMenu();
}

void buildEditorFavsMenu() {
  jixMenuItem(WET_mnuFavsInfo, "mnuFavsInfo", "", 1, 0);
  jixEnableMenuItem(WET_mnuFavsMenu, WET_mnuFavsInfo, 0);
  guiMenuSeparator();
  addTypeItems(kFavCueItems, "mnuAddQ", true);
  guiMenuSeparator();
  addTypeItems(kFavSubItems, "mnuAddS", true);
}

struct tyMenuItem {
  int nMenu, nItem;
};

constexpr int kEditorMenus[] = {WET_mnuOtherActions, WET_mnuProdMenu,         WET_mnuCuesMenu,
                                WET_mnuSubsMenu,     WET_mnuCueListPopupMenu, WET_mnuFavsMenu};

// The disabled items of the editor's menus as they stand; their numbers run
// from the first add-cue item to the favourites menu's own number.
std::vector<tyMenuItem> disabledEditorItems() {
  std::vector<tyMenuItem> a;
  for (int nMenu : kEditorMenus) {
    if (!guiIsMenu(nMenu)) continue;
    for (int nItem = WET_mnuAddQA; nItem <= WET_mnuFavsMenu; nItem++)
      if (guiHasMenuItem(nMenu, nItem) && guiMenuItemDisabled(nMenu, nItem)) a.push_back({nMenu, nItem});
  }
  return a;
}

}  // namespace

int editorTypeIcon(char cType) {
  static constexpr struct {
    char cType;
    tyTypePicture ePicture;
  } kIcons[] = {{'A', PIC_VIDEO},        {'E', PIC_MEMO},         {'F', PIC_AUDIO_FILE},   {'G', PIC_GOTO_CUE},
                {'I', PIC_LIVE_INPUT},   {'J', PIC_ENABLE_CUES},  {'K', PIC_LIGHTING},     {'L', PIC_LEVEL_CHANGE},
                {'M', PIC_CONTROL_SEND}, {'N', PIC_NOTE},         {'P', PIC_PLAYLIST},     {'Q', PIC_CALL_CUE},
                {'R', PIC_RUN_PROGRAM},  {'S', PIC_STOP},         {'T', PIC_SET_POSITION}, {'U', PIC_MTC}};
  for (const auto& icon : kIcons)
    if (icon.cType == cType) return gaEditorCueListImage[icon.ePicture];
  return 0;
}

void WMN_buildMenuGroup_Navigate(int nMenuNo, int nBankInForce) {
  jixMenuItem(WMN_mnuNavTop, "mnuNavTop", "", 1, 0);
  jixMenuItem(WMN_mnuNavBack, "mnuNavBack", "", 1, 0);
  jixMenuItem(WMN_mnuNavNext, "mnuNavNext", "", 1, 0);
  jixMenuItem(WMN_mnuNavEnd, "mnuNavEnd", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuNavFind, "mnuNavFind", "", 1, 0);
  if (gnLastHotkeyBank <= 0) return;
  guiMenuSeparator();
  subMenu("mnuHB_Parent");
  const std::string sBank = Lang("HKeys", "Bank");
  // Every bank has its item, the last one too: the bank keys and the menu
  // handler reach bank 12, so the menu must offer it as well.
  for (int i = 0; i <= gnLastHotkeyBank; ++i) {
    std::string sText = sBank;
    const std::string sNo = i == 0 ? "0 (" + Lang("HKeys", "Common") + ")" : std::to_string(i);
    if (const size_t at = sText.find("$1"); at != std::string::npos) sText.replace(at, 2, sNo);
    jixMenuItemFast(96 + i, sText, "", 0);
  }
  guiCloseSubMenu();
  // The bank in force is checked in the menu built, and only there: a menu
  // built again during the show (the bar, for a recent file or a saved
  // setting) must show the bank the keys fire, and leave the other menu's
  // check as it is.
  if (nBankInForce >= 0 && nBankInForce <= gnLastHotkeyBank) guiSetMenuItemState(nMenuNo, 96 + nBankInForce, true);
}

void WMN_buildMenuGroup_Help() {
  jixMenuItem(WMN_mnuHelpContents, "mnuHelpContents", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuCurrInfo, "mnuCurrInfo", "", 1, 0);
  jixMenuItem(WMN_mnuDiagFile, "mnuDiagFile", "", 1, 0);
  jixMenuItem(WMN_mnuHelpClearDTMAInds, "mnuHelpClearDTMAInds", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuHelpCheckForUpdates, "mnuHelpCheckForUpdates", "", 1, 0);
  jixMenuItem(WMN_mnuHelpForums, "mnuHelpForums", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WMN_mnuHelpAbout, "mnuHelpAbout", "", 1, 0);
}

void buildMenuGroup_Open(int nWindowNo) {
  const bool bMain = nWindowNo == WMN, bEditor = nWindowNo == WED;
  const std::string sShortcut = bMain ? "*M" : "*E";
  if (bMain || bEditor) {
    jixMenuItem(bMain ? WMN_mnuFileOpen : WET_mnuOpenFile, "mnuOpenFile", sShortcut, 1, 0);
    guiMenuSeparator();
    jixMenuItem(bMain ? WMN_mnuFavFiles : WET_mnuFavFiles, "mnuFavFiles", sShortcut, 1, 0);
  }
  bool bAny = false;
  for (int n = 1; n <= JIX_MAX_RECENT_FILE; ++n) bAny = bAny || !gaRecentFiles[n].empty();
  if (!bAny) return;
  guiMenuSeparator();
  const int nFirstItem = bMain ? WMN_mnuRecentFile_0 : WET_mnuRecentFile_0;
  for (int n = 1; n <= JIX_MAX_RECENT_FILE; ++n) {
    if (gaRecentFiles[n].empty()) continue;   // an empty entry keeps its number
    const int i = n - 1;
    jixNumberedMenuItem(nFirstItem + i, i + 1, gaRecentFiles[n]);
  }
}

void WET_buildEditorMenus() {
  // Built again for new key texts or recent files, the menus keep the items
  // the editor has disabled since (the add sub-cue items with no cue chosen,
  // renumbering with the labels frozen ...): a new build enables them all.
  const std::vector<tyMenuItem> aDisabled = disabledEditorItems();
  if (jixCreatePopupImageMenu(WET_mnuOtherActions)) buildEditorFileMenu();
  if (jixCreatePopupImageMenu(WET_mnuProdMenu)) buildEditorProdMenu();
  if (jixCreatePopupImageMenu(WET_mnuCuesMenu)) buildEditorCuesMenu();
  if (jixCreatePopupImageMenu(WET_mnuSubsMenu)) addTypeItems(kAddSubItems, "mnuAddS", false);
  if (jixCreatePopupImageMenu(WET_mnuCueListPopupMenu)) buildEditorCueListMenu();
  if (jixCreatePopupMenu(WET_mnuFavsMenu)) buildEditorFavsMenu();
  for (const tyMenuItem& m : aDisabled) jixEnableMenuItem(m.nMenu, m.nItem, 0);
}

void WET_rebuildEditorMenusIfBuilt() {
  if (guiIsMenu(WET_mnuOtherActions)) WET_buildEditorMenus();
}

void WPR_buildWindowMenu() {
  if (!jixCreateMenu(WPR_mnuWindowMenu, WPR)) return;
  guiMenuTitle(Lang("Menu", "mnuFile"));
  jixMenuItem(WPR_mnuFilePrint, "mnuFilePrint", "", 1, 0);
  guiMenuSeparator();
  jixMenuItem(WPR_mnuFileClose, "mnuFileClose", "", 1, 0);
  guiMenuTitle(Lang("Menu", "mnuColsForPrint"));
  jixMenuItemFast(WPR_mnuColCU, grText.sCue, "");
  jixMenuItemFast(WPR_mnuColPG, Lang("Common", "Page"), "");
  jixMenuItemFast(WPR_mnuColDE, grText.sDescription, "");
  static constexpr struct {
    int nItemNo;
    const char* sKey;
  } kColumns[] = {{WPR_mnuColCT, "CueType"}, {WPR_mnuColAC, "Activation"}, {WPR_mnuColFN, "File"},
                  {WPR_mnuColDU, "Length"},  {WPR_mnuColSD, "Device"},     {WPR_mnuColWR, "WhenReqd"},
                  {WPR_mnuColMC, "MIDICue"}, {WPR_mnuColFT, "FileType"}};
  for (const auto& c : kColumns) jixMenuItemFast(c.nItemNo, Lang("Common", c.sKey), "");
  guiMenuSeparator();
  jixMenuItem(WPR_mnuColRevert, "mnuColRevert", "", 1, 0);
  jixMenuItem(WPR_mnuColDefaults, "mnuColDefaults", "", 1, 0);
}

void WQA_buildMenuGroup_Rotate() {
  jixMenuItem(WQA_mnuRotateL90, "mnuRotateL90", "", 1, gnRotateL90Image);
  jixMenuItem(WQA_mnuRotateR90, "mnuRotateR90", "", 1, gnRotateR90Image);
  jixMenuItem(WQA_mnuRotate180, "mnuRotate180", "", 1, gnRotate180Image);
  guiMenuSeparator();
  jixMenuItem(WQA_mnuFlipH, "mnuFlipH", "", 1, gnFlipHImage);
  jixMenuItem(WQA_mnuFlipV, "mnuFlipV", "", 1, gnFlipVImage);
  guiMenuSeparator();
  jixMenuItem(WQA_mnuRotateReset, "mnuRotateReset", "", 1, 0);
}
