// The main window's and the editor's shortcut tables: the keys in force, the
// keys derived from them, the adding of the main window's keys to a window
// and the carrying out of a main-window shortcut function.
#include "mainwin/Shortcuts.h"
#include "mainwin/fmMain.h"  // hotkey press and key release

#include <algorithm>
#include <map>
#include <vector>

#include "audio/AudLevels.h"
#include "audio/VUDisplay.h"
#include "common/MenuItems.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/ToolBar.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmFind.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileValues.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "video/mmedia2.h"

int gnHeldShortcutFunction = 0;
int gnHeldShortcutVKey = 0;
int64_t gqLastShortcutTime = 0;

namespace {

constexpr int kMainWindow = 36;
// Entries of the main table that other keys are worked out from.
constexpr int kFavFile1Entry = 2;
constexpr int kGoEntry = 7;
constexpr int kStopAllEntry = 10;
constexpr int kHotkeyBank1Entry = 18;
constexpr int kExclCueOverrideEntry = 31;
// The key codes after bank 1's key select banks 2 to 12.
constexpr int kFurtherBanks = 11;
constexpr int kStopAllToolBarBtn = 3;
// A held key silent this long is taken to have been released unseen;
// auto-repeat comes far more often.
constexpr int64_t kHeldKeySilenceMs = 2000;

std::string shortcutTextIn(const std::vector<tyShortcut>& aTable, int nFunction) {
  for (const auto& s : aTable)
    if (s.nFunctionNo == nFunction) return s.sShortcutStr;
  return "";
}

void setKeyFromText(tyShortcut& s) {
  s.nShortcut = textToShortcut(s.sShortcutStr);
  s.nShortcutVK = shortcutToVKey(s.nShortcut);
}

// The table's and the favourite files' keys each window holding the main
// window's keys was given (the main window and the show's memo window), so
// that each can lose its own when the keys are set again: a favourite's key
// left behind after the first favourite's key moved would still open it.
// (A hotkey's key left behind does nothing once its cue is gone.)
std::map<int, std::vector<int>> gKeysAdded;

void removeAddedKeys(int nWindowNo) {
  const auto it = gKeysAdded.find(nWindowNo);
  if (it == gKeysAdded.end()) return;
  for (const int nCode : it->second) guiRemoveKeyboardShortcut(nWindowNo, nCode);
  gKeysAdded.erase(it);
}

void addTableKeys(int nWindowNo) {
  std::vector<int>& aAdded = gKeysAdded[nWindowNo];
  for (size_t i = 0; i < gaShortcutsMain.size(); ++i) {
    const tyShortcut& s = gaShortcutsMain[i];
    if (s.nShortcut == 0) continue;
    guiAddKeyboardShortcut(nWindowNo, s.nShortcut, s.nFunctionNo);
    aAdded.push_back(s.nShortcut);
    if (i == kHotkeyBank1Entry)
      for (int b = 1; b <= kFurtherBanks; ++b) {
        guiAddKeyboardShortcut(nWindowNo, s.nShortcut + b, JIX_WMNF_HB_01 + b);
        aAdded.push_back(s.nShortcut + b);
      }
  }
}

// The key of hotkey index 0 to 47: A to Z, 1 to 9, 0, then F1 to F12.
int hotkeyKeyCode(int nHotkey) { return nHotkey < 36 ? gaHotkeyKeyCode[nHotkey] : 112 + (nHotkey - 36); }

// The keys of the hotkeys in force: the current bank's and bank 0's beside it.
void addHotkeyKeys(int nWindowNo) {
  for (int k = 0; k < JIX_HOTKEY_KEYS; ++k) {
    if (gaCurrHotkey[k].nCuePtr < 0) continue;
    const int nKey = hotkeyKeyCode(k);
    guiAddKeyboardShortcut(nWindowNo, nKey, JIX_WMNF_HK_A + k);
    if (nKey >= '0' && nKey <= '9') guiAddKeyboardShortcut(nWindowNo, 96 + (nKey - '0'), JIX_WMNF_HK_A + k);
  }
}

void addFavFileKeys(int nWindowNo) {
  std::vector<int>& aAdded = gKeysAdded[nWindowNo];
  for (int i = 0; i < JIX_MAX_FAV_FILE; ++i)
    if (!gaFavFiles[i + 1].empty() && gaFavFileShortcut[i] != 0) {
      guiAddKeyboardShortcut(nWindowNo, gaFavFileShortcut[i], JIX_WMNF_FavFile1 + i);
      aAdded.push_back(gaFavFileShortcut[i]);
    }
}

void setStopAllCaption() {
  const std::string sKey = gaShortcutsMain.size() > kStopAllEntry ? gaShortcutsMain[kStopAllEntry].sShortcutStr : "";
  setToolBarBtnCaptionIfChanged(kStopAllToolBarBtn, LangWithParams("Menu", "mnuStopAll", shortcutTextShown(sKey)));
}

// The defaults: both tables hold every function with its name, default key,
// menu id and description; the key in force starts as the default.
void completeShortcut(tyShortcut& s) {
  if (s.sFunctionDescr.empty()) s.sFunctionDescr = Lang("Init", s.sFunction);
  s.sShortcutStr = s.sDefaultShortcutStr;
  setKeyFromText(s);
}

void fillShortcutsMain() {
  gaShortcutsMain.assign(32, tyShortcut{});
  const struct {
    const char* sFunction;
    const char* sKey;
    int nFunction;
  } rows[32] = {
      {"FnNew", "Ctrl+N", 13},
      {"FnOpen", "Ctrl+O", 14},
      {"FnFavFile1", "Ctrl+Shift+A", 329},
      {"FnSave", "Ctrl+S", 62},
      {"FnSaveAs", "Ctrl+W", 61},
      {"FnPrint", "Ctrl+P", 15},
      {"FnOptions", "Ctrl+T", 48},
      {"FnGo", "Space", 308},
      {"FnGoConfirm", "", 309},
      {"FnPauseResumeAll", "Ctrl+U", 310},
      {"FnStopAll", "Esc", 311},
      {"FnCueListUpOneRow", "Up", 321},
      {"FnCueListDownOneRow", "Down", 322},
      {"FnCueListUpOnePage", "Page Up", 323},
      {"FnCueListDownOnePage", "Page Down", 324},
      {"FnCueListTop", "Home", 325},
      {"FnCueListEnd", "End", 326},
      {"FnFindCue", "Ctrl+F", 327},
      {"FnHotkeyBank1", "Ctrl+Shift+F1", 400},
      {"FnEditor", "Ctrl+E", 9},
      {"FnSaveCueSettings", "Shift+F10", 320},
      {"FnMastFdrDown", "Subtract", 313},
      {"FnMastFdrUp", "Add", 312},
      {"FnMastFdrReset", "Multiply", 314},
      {"FnMastFdrMute", "Shift+Subtract", 315},
      {"FnDecPlayingCues", "Shift+F11", 316},
      {"FnIncPlayingCues", "Shift+F12", 317},
      {"FnDecLastPlayingCue", "Ctrl+F11", 318},
      {"FnIncLastPlayingCue", "Ctrl+F12", 319},
      {"FnPrevImage", "Ctrl+Left", 349},
      {"FnNextImage", "Ctrl+Right", 350},
      {"FnExclCueOverride", "", 328},
  };
  for (int i = 0; i < 32; ++i) setShortcutInfoMain(i, rows[i].sFunction, rows[i].sKey, rows[i].nFunction, "");
  // The override's key is worked out from Go's (populateExclCueOverrideShortcut).
  for (int i = 0; i < kExclCueOverrideEntry; ++i) completeShortcut(gaShortcutsMain[i]);
}

void fillShortcutsEditor() {
  gaShortcutsEditor.assign(57, tyShortcut{});
  struct tyRow {
    int nIndex;
    const char* sFunction;
    const char* sKey;
    int nFunction;
    const char* sMenuKey;  // the description's menu text, "" for the "Init" text
  };
  auto add = [](int nIndex, const std::string& sFunction, const std::string& sKey, int nFunction,
                const std::string& sMenuKey) {
    setShortcutInfoEditor(nIndex, sFunction, sKey, nFunction, sMenuKey.empty() ? "" : Lang("Menu", sMenuKey));
  };
  const tyRow rows[] = {
      {0, "FnRewind", "F4", 416, ""},
      {1, "FnPlayPause", "F5", 417, ""},
      {2, "FnStop", "F6", 418, ""},
      {3, "FnDecLevels", "Shift+F11", 419, ""},
      {4, "FnIncLevels", "Shift+F12", 420, ""},
      {5, "FnOpen", "Ctrl+O", 160, ""},
      {6, "FnSave", "Ctrl+S", 412, ""},
      {7, "FnSaveAs", "Ctrl+W", 184, ""},
      {8, "FnPrint", "Ctrl+P", 167, ""},
      {9, "FnOptions", "Ctrl+T", 161, ""},
      {10, "FnCut", "Ctrl+1", 146, ""},
      {11, "FnCopy", "Ctrl+2", 141, ""},
      {12, "FnPaste", "Ctrl+3", 163, ""},
      {13, "FnSelAll", "Ctrl+A", 421, ""},
      {14, "FnFindCue", "Ctrl+F", 415, ""},
      {15, "FnUndo", "Ctrl+Z", 413, ""},
      {16, "FnRedo", "Ctrl+Y", 414, ""},
      {17, "FnProdProps", "Ctrl+Q", 171, "mnuProdProperties"},
      {18, "FnImportDevs", "Ctrl+D", 156, "mnuImportDevs"},
      {19, "FnCollect", "Ctrl+L", 143, "mnuCreateProdFolder"},
      {20, "FnTimer", "Ctrl+H", 172, "mnuProdTimer"},  // Ctrl+T opens the options
      {52, "FnRenumber", "Ctrl+R", 183, "mnuRenumberCues"},
      {53, "FnBulkEdit", "Ctrl+B", 140, "mnuBulkEditCues"},
      {54, "FnCopyMoveEtc", "Ctrl+M", 157, "mnuMultiCueCopyEtc"},
      {55, "FnImportCues", "Ctrl+I", 155, "mnuImportCues"},
      {56, "FnExportCues", "Ctrl+E", 148, "mnuExportCues"},
  };
  for (const auto& r : rows) add(r.nIndex, r.sFunction, r.sKey, r.nFunction, r.sMenuKey);

  // Entries 21 to 51 add a cue of each type, each but a note followed by a
  // sub-cue of that type. Menu ids run in type-letter order; the key is the
  // type letter, but video and image take "V". No two functions of the
  // editor share a key: only one of them could run.
  const std::string sCueTypes = "AEFGIJKLMNPQRSTU";
  const std::string sSubTypes = "AEFGIJKLMPQRSTU";
  int nIndex = 21;
  for (char x : std::string("FAIKSLMNEPGTURQJ")) {
    const std::string sType(1, x);
    const std::string sKey(1, x == 'A' ? 'V' : x);
    add(nIndex++, "FnAddQ" + sType, "Alt+" + sKey, 109 + static_cast<int>(sCueTypes.find(x)), "mnuAddQ" + sType);
    if (x != 'N')
      add(nIndex++, "FnAddS" + sType, "Alt+Shift+" + sKey, 125 + static_cast<int>(sSubTypes.find(x)),
          "mnuAddS" + sType);
  }
  for (auto& s : gaShortcutsEditor) completeShortcut(s);
}

bool masterFaderShown() { return gaOperModeOptions[gnOperMode == 1 ? 1 : 0].bShowMasterFader; }

// A master-fader change counts as a run-time change: the recovery file is
// written again after it.
void masterFaderChanged() { gqLastChangeTime = gqTimeNow.load(); }

// Notes the event's function as held; false when it is an auto-repeat of the
// key already held.
bool noteHeldKey(int nFunction, int64_t qNow) {
  if (gnHeldShortcutFunction != 0 && qNow - gqLastShortcutTime > kHeldKeySilenceMs) WMN_processKeyboardReleased();
  gqLastShortcutTime = qNow;
  if (nFunction == gnHeldShortcutFunction) return false;
  gnHeldShortcutFunction = nFunction;
  const int nIndex = getIndexForShortcutFunction(nFunction);
  gnHeldShortcutVKey = nIndex >= 0 ? gaShortcutsMain[nIndex].nShortcutVK : 0;
  return true;
}

}  // namespace

void initShortcutTables() {
  // The key field of the shortcut options writes its key as the lists do.
  guiSetShortcutFieldText([](int nShortcut) { return shortcutTextShown(shortcutToText(nShortcut)); });
  fillShortcutsMain();
  fillShortcutsEditor();
  // Until the preferences are read the favourites take the codes that follow
  // the first one's default key.
  for (int i = 0; i < JIX_MAX_FAV_FILE; ++i) gaFavFileShortcut[i] = gaShortcutsMain[kFavFile1Entry].nShortcut + i;
}

int getIndexForShortcutFunction(int nFunction) {
  for (size_t i = 0; i < gaShortcutsMain.size(); ++i)
    if (gaShortcutsMain[i].nFunctionNo == nFunction) return static_cast<int>(i);
  return -1;
}

std::string getMainShortcutText(int nFunction) { return shortcutTextIn(gaShortcutsMain, nFunction); }

std::string getEditorShortcutText(int nFunction) { return shortcutTextIn(gaShortcutsEditor, nFunction); }

// As the menus show it: in the words the language writes keys in ("Strg+R").
std::string currentShortcutText(int nWindowNo, int nItemNo) {
  return shortcutTextShown(nWindowNo == kMainWindow ? getMainShortcutText(nItemNo) : getEditorShortcutText(nItemNo));
}

std::string (*gpfnCurrentShortcutText)(int, int) = currentShortcutText;

std::array<int, JIX_MAX_FAV_FILE> favFileShortcutsFrom(int nFavFile1Code) {
  std::array<int, JIX_MAX_FAV_FILE> aCodes{};
  if (nFavFile1Code == 0) return aCodes;
  const int nModifiers = nFavFile1Code & JIX_SHORTCUT_MODIFIERS;
  const int nKey = nFavFile1Code & ~JIX_SHORTCUT_MODIFIERS;
  int k = 0;
  while (k < 36 && gaHotkeyKeyCode[k] != nKey) ++k;
  for (int i = 0; i < JIX_MAX_FAV_FILE && k + i < 36; ++i)
    aCodes[static_cast<size_t>(i)] = gaHotkeyKeyCode[k + i] | nModifiers;
  return aCodes;
}

bool isFurtherHotkeyBankShortcut(int nBank1Code, int nShortcut) {
  return nBank1Code != 0 && nShortcut > nBank1Code && nShortcut <= nBank1Code + kFurtherBanks;
}

void populateFavFileShortcuts() {
  gaFavFileShortcut.fill(0);
  if (gaShortcutsMain.size() <= kFavFile1Entry) return;
  const auto aCodes = favFileShortcutsFrom(gaShortcutsMain[kFavFile1Entry].nShortcut);
  std::copy(aCodes.begin(), aCodes.end(), gaFavFileShortcut.begin());
}

std::string exclCueOverrideShortcutText(const std::string& sGoShortcut, bool bCtrlOverridesExclCue) {
  // Judged by the key, not its text: "Cmd+" also holds Ctrl, and an override
  // on Go's own key would take it over and start past an exclusive cue.
  const bool bWanted = bCtrlOverridesExclCue && !sGoShortcut.empty() &&
                       (textToShortcut(sGoShortcut) & JIX_SHORTCUT_CTRL) == 0;
  return bWanted ? "Ctrl+" + sGoShortcut : "";
}

void populateExclCueOverrideShortcut() {
  if (gaShortcutsMain.size() <= kExclCueOverrideEntry) return;
  tyShortcut& s = gaShortcutsMain[kExclCueOverrideEntry];
  s.sShortcutStr =
      exclCueOverrideShortcutText(gaShortcutsMain[kGoEntry].sShortcutStr, grGeneralOptions.bCtrlOverridesExclCue);
  setKeyFromText(s);
}

void WMN_setKeyboardShortcuts(int nWindowNo) {
  removeAddedKeys(nWindowNo);
  populateExclCueOverrideShortcut();
  addTableKeys(nWindowNo);
  addHotkeyKeys(nWindowNo);
  addFavFileKeys(nWindowNo);
  if (nWindowNo == kMainWindow) setStopAllCaption();
  loadSFRActionDescrs();
}

void setMainWindowKeysOnEveryHolder() {
  if (guiIsWindow(WMN)) WMN_setKeyboardShortcuts(WMN);
  // The show's memo window holds the main window's keys as well.
  if (guiIsWindow(WE1)) WMN_setKeyboardShortcuts(WE1);
}

void WMN_processShortcut(int nFunction) {
  if (gbInitialising) return;
  const int64_t qNow = sysMilliseconds();
  gqTimeNow.store(qNow);
  const bool bFirst = noteHeldKey(nFunction, qNow);
  // The functions that an auto-repeat of their key must not run again.
  auto once = [bFirst](auto&& fn) {
    if (bFirst) fn();
  };
  switch (nFunction) {
    case JIX_WMNF_Go: once([] { WMN_processGo(1, 0); }); return;
    case JIX_WMNF_ExclCueOverride: once([] { WMN_processGo(1, 1); }); return;
    case JIX_WMNF_GoConfirm: once([] { confirmGo(1); }); return;
    case JIX_WMNF_PauseResumeAll: once(WMN_processPauseResumeAll); return;
    case JIX_WMNF_StopAll: once(WMN_processStopAll); return;
    case JIX_WMNF_MastFdrUp:
    case JIX_WMNF_MastFdrDown:
      if (!masterFaderShown()) return;
      adjustMasterFader(nFunction == JIX_WMNF_MastFdrUp ? 1 : -1);
      masterFaderChanged();
      return;
    case JIX_WMNF_MastFdrReset:
    case JIX_WMNF_MastFdrMute:
      if (!bFirst || !masterFaderShown()) return;
      if (nFunction == JIX_WMNF_MastFdrReset) resetMasterFader();
      else muteMasterFader();
      masterFaderChanged();
      return;
    case JIX_WMNF_DecPlayingCues: adjustLevelOfPlayingCues(-1, false); return;
    case JIX_WMNF_IncPlayingCues: adjustLevelOfPlayingCues(1, false); return;
    case JIX_WMNF_DecLastPlayingCue: adjustLevelOfPlayingCues(-1, true); return;
    case JIX_WMNF_IncLastPlayingCue: adjustLevelOfPlayingCues(1, true); return;
    case JIX_WMNF_SaveCueSettings:
      // A locked production is not written: the trims stay listed until editing is unlocked.
      if (!gbEditorAndOptionsLocked) WMN_doSaveSettings(-1);
      return;
    case JIX_WMNF_FindCue: WFI_Form_Show(1, kMainWindow); return;
    case JIX_WMNF_PrevImage: displayPrevImage(); return;
    case JIX_WMNF_NextImage: displayNextImage(); return;
    default: break;
  }
  if (nFunction >= JIX_WMNF_CueListUpOneRow && nFunction <= JIX_WMNF_CueListEnd) {
    once([nFunction] { WMN_reposCueList(nFunction); });
  } else if (nFunction >= JIX_WMNF_FavFile1 && nFunction <= JIX_WMNF_FavFile1 + JIX_MAX_FAV_FILE - 1) {
    once([nFunction] { openFavouriteFile(nFunction - JIX_WMNF_FavFile1 + 1, "WMN_processShortcut"); });
  } else if (nFunction >= JIX_WMNF_HK_A && nFunction < JIX_WMNF_HK_A + JIX_HOTKEY_KEYS) {
    once([nFunction] { WMN_processHotkey(nFunction - JIX_WMNF_HK_A); });
  } else if (nFunction >= JIX_WMNF_HB_00 && nFunction <= JIX_WMNF_HB_12) {
    once([nFunction] { samAddRequest("WMN_processShortcut", JIX_SAM_SET_HOTKEY_BANK, nFunction - JIX_WMNF_HB_00); });
  }
}

bool heldShortcutKeyReleasedUnseen() {
  return gnHeldShortcutFunction != 0 && gnHeldShortcutVKey != 0 && !guiKeyDown(gnHeldShortcutVKey);
}

void releaseHeldShortcutKeyIfUp() {
  if (heldShortcutKeyReleasedUnseen()) WMN_processKeyboardReleased();
}
