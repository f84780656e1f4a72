// The Shortcuts page of the options window: the main window's or the
// editor's shortcut table in its working copy, a new key captured for the
// selected function, its assignment unless another function of the same
// table holds it, clearing, resetting and the built-in keys.
#include "dialogs/fmOptions.h"

#include <algorithm>
#include <string>

#include "common/StringUtils.h"
#include "mainwin/Shortcuts.h"
#include "playback/HotkeyTable.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

constexpr size_t kMainFavFile1Entry = 2;
constexpr size_t kMainGoEntry = 7;
constexpr size_t kMainHotkeyBank1Entry = 18;
constexpr size_t kMainExclCueOverrideEntry = 31;

std::vector<tyShortcut>& tableOf(int nGroup) { return nGroup == 1 ? maShortcutsEditor : maShortcutsMain; }
std::vector<tyShortcut>& table() { return tableOf(grWOP.nShortGroup); }

// The exclusive-cue override: no row of its own, its key made from Go's.
bool skippedIn(int nGroup, size_t i) { return nGroup == 0 && i == kMainExclCueOverrideEntry; }
bool skipped(size_t i) { return skippedIn(grWOP.nShortGroup, i); }

// The level-step functions the page's "**" note refers to.
bool isLevelStep(size_t i) {
  return grWOP.nShortGroup == 0 ? i >= 25 && i <= 28 : i == 3 || i == 4;
}

int selectedRow() {
  const int r = guiGetGadgetState(gWOP.grdShortcuts);
  return r >= 0 && r < static_cast<int>(table().size()) ? r : -1;
}

void focusCapture() { guiSetActiveGadget(gWOP.shcSelectShortcut); }

// The override's key for a Go key once applied, 0 none.
int overrideKeyFor(const std::string& sGoShortcut, bool bTicked) {
  return textToShortcut(exclCueOverrideShortcutText(sGoShortcut, bTicked));
}

// The key an entry holds once the window's choices are applied: the
// exclusive-cue override (Ctrl with Go's key) follows the Go key and the
// "'Ctrl' overrides" box as they stand here, not as they were at opening.
int keyOf(int nGroup, size_t i) {
  const std::vector<tyShortcut>& t = tableOf(nGroup);
  if (skippedIn(nGroup, i) && t.size() > kMainGoEntry)
    return overrideKeyFor(t[kMainGoEntry].sShortcutStr, mrGeneralOptions.bCtrlOverridesExclCue);
  return t[i].nShortcut;
}

// Whether the key is one that follows from the entry's key once applied: the
// keys of hotkey banks 2 to 12 after bank 1's, and those of favourite files
// 2 to 20 after the first's (a slot filled later takes its key at once).
// Registered after the table's keys, they would take the key from any
// function given it.
bool followsFrom(int nGroup, size_t i, int nShortcut) {
  if (nGroup != 0) return false;
  const int nCode = tableOf(nGroup)[i].nShortcut;
  if (i == kMainHotkeyBank1Entry) return isFurtherHotkeyBankShortcut(nCode, nShortcut);
  if (i != kMainFavFile1Entry) return false;
  const auto aCodes = favFileShortcutsFrom(nCode);
  return std::find(aCodes.begin() + 1, aCodes.end(), nShortcut) != aCodes.end();
}

std::string hotkeyName(int nKey, const tyHotkey& h) {
  return Lang("Common", "Hotkey") + " " + hotkeyIndexToText(nKey) + " (" + h.sCue + ")";
}

// The hotkey cue of the production, in any bank, whose key (or, for a
// digit, its number-pad twin) is the shortcut: "" none. Its key is set after
// the table's whenever its bank is in force.
std::string hotkeyHolderOf(int nShortcut) {
  for (const auto& aBank : gaHotkey)
    for (int k = 0; k < JIX_HOTKEY_KEYS; k++) {
      const tyHotkey& h = aBank[static_cast<size_t>(k)];
      if (h.nCuePtr < 0) continue;
      const bool bDigit = h.nVKey >= '0' && h.nVKey <= '9';
      if (nShortcut == h.nVKey || (bDigit && nShortcut == 96 + (h.nVKey - '0'))) return hotkeyName(k, h);
    }
  return "";
}

// What holds a key, as the user knows it: the function's description, or
// for the override, which has none and no row, the option that makes it.
std::string holderName(int nGroup, size_t i) {
  if (skippedIn(nGroup, i)) return Lang("WOP", "chkCtrlOverridesExclCue");
  return tableOf(nGroup)[i].sFunctionDescr;
}

// What holds the key once applied, "" nothing: an entry of the table but the
// two given, or, for the main window, a hotkey cue.
std::string holderOf(int nGroup, int nShortcut, int nExcept, int nAlsoExcept = -1) {
  if (nShortcut == 0) return "";
  const std::vector<tyShortcut>& t = tableOf(nGroup);
  for (size_t i = 0; i < t.size(); i++) {
    const int n = static_cast<int>(i);
    if (n != nExcept && n != nAlsoExcept && (keyOf(nGroup, i) == nShortcut || followsFrom(nGroup, i, nShortcut)))
      return holderName(nGroup, i);
  }
  return nGroup == 0 ? hotkeyHolderOf(nShortcut) : "";
}

// What holds the key or one of the keys that follow from it when the entry
// is the first hotkey bank's, the first favourite's or Go's (those move along
// with the key given to it), "" nothing.
std::string holderFor(int nEntry, int nShortcut) {
  const int nGroup = grWOP.nShortGroup;
  const bool bGo = nGroup == 0 && nEntry == static_cast<int>(kMainGoEntry);
  // The override's key is made anew from Go's: the one it has now is no holder.
  const int nFollower = bGo ? static_cast<int>(kMainExclCueOverrideEntry) : -1;
  std::string sHolder = holderOf(nGroup, nShortcut, nEntry, nFollower);
  if (!sHolder.empty() || nShortcut == 0 || nGroup != 0) return sHolder;
  std::vector<int> aFollowing;
  if (bGo) {
    aFollowing.push_back(overrideKeyFor(shortcutToText(nShortcut), mrGeneralOptions.bCtrlOverridesExclCue));
  } else if (nEntry == static_cast<int>(kMainHotkeyBank1Entry)) {
    for (int b = 1; isFurtherHotkeyBankShortcut(nShortcut, nShortcut + b); b++) aFollowing.push_back(nShortcut + b);
  } else if (nEntry == static_cast<int>(kMainFavFile1Entry)) {
    const auto aCodes = favFileShortcutsFrom(nShortcut);
    aFollowing.assign(aCodes.begin() + 1, aCodes.end());
  }
  for (const int nCode : aFollowing)
    if (sHolder = holderOf(nGroup, nCode, nEntry, nFollower); !sHolder.empty()) return sHolder;
  return "";
}

void tellKeyInUse(const std::string& sHolder) {
  jixMessageRequester(Lang("WOP", "tabShortcuts"), Lang("WOP", "ShortcutAlreadyUsed") + " " + sHolder, MB_OK);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A key with no name (the minus key, Pause) could be neither shown nor
// saved, so it is no shortcut key.
bool assignable(int nShortcut) { return nShortcut == 0 || !shortcutToText(nShortcut).empty(); }

void setKey(tyShortcut& s, int nShortcut) {
  s.nShortcut = nShortcut;
  s.sShortcutStr = shortcutToText(nShortcut);
  s.nShortcutVK = shortcutToVKey(nShortcut);
}

}  // namespace

void WOP_showShortcuts() {
  const tyWOPGadgets& g = gWOP;
  if (!grWOP.bShortcutsPopulated) {
    guiClearGadgetItems(g.cboShortGroup);
    jixAddGadgetItem(g.cboShortGroup, Lang("WOP", "cboShortGroupMain"), 0);
    jixAddGadgetItem(g.cboShortGroup, Lang("WOP", "cboShortGroupEditor"), 1);
    // At least as wide and high as the list needs to show its longest item.
    setComboBoxWidth(g.cboShortGroup, guiGadgetRequiredWidth(g.cboShortGroup));
    guiResizeGadget(g.cboShortGroup, GUI_KEEP, GUI_KEEP, GUI_KEEP,
                    std::max(guiGadgetHeight(g.cboShortGroup), guiGadgetRequiredHeight(g.cboShortGroup)));
    WOP_showItem(g.cboShortGroup, 0);
    grWOP.nShortGroup = 0;
    WOP_setupGrdShortcuts();
    guiSetGadgetState(g.grdShortcuts, 0);
    WOP_displayShortcuts(0);
    grWOP.bShortcutsPopulated = true;
  }
  // The window may open at another page and never show General, which
  // loads these two boxes as well.
  guiSetGadgetState(g.chkDisableRightClick, mrGeneralOptions.bDisableRightClickAsGo ? 1 : 0);
  guiSetGadgetState(g.chkCtrlOverridesExclCue, mrGeneralOptions.bCtrlOverridesExclCue ? 1 : 0);
  setVisible(g.cntShortcuts, 1);
}

void WOP_cboShortGroup_Click() {
  grWOP.nShortGroup = static_cast<int>(getCurrentItemData(gWOP.cboShortGroup, 0)) == 1 ? 1 : 0;
  WOP_setupGrdShortcuts();
  guiSetGadgetState(gWOP.grdShortcuts, 0);
  WOP_displayShortcuts(0);
}

void WOP_setupGrdShortcuts() {
  const tyWOPGadgets& g = gWOP;
  guiClearGadgetItems(g.grdShortcuts);
  const std::vector<tyShortcut>& t = table();
  for (size_t i = 0; i < t.size(); i++) {
    if (t[i].sFunctionDescr.empty() || skipped(i)) continue;
    guiAddGadgetItem(g.grdShortcuts, -1, t[i].sFunctionDescr + (isLevelStep(i) ? " **" : "") + "\n" + shortcutTextShown(t[i].sShortcutStr));
  }
  setVisible(g.lblShortcutInfo, grWOP.nShortGroup == 0 ? 1 : 0);
  autoFitGridCol(g.grdShortcuts, 0);
}

void WOP_displayShortcuts(int nIndex) {
  const tyWOPGadgets& g = gWOP;
  const std::vector<tyShortcut>& t = table();
  if (nIndex >= 0 && nIndex < static_cast<int>(t.size())) {
    guiSetGadgetText(g.lblSelectedInfo, " " + t[nIndex].sFunctionDescr);
    guiSetGadgetState(g.shcSelectShortcut, t[nIndex].nShortcut);
    setEnabled(g.shcSelectShortcut, 1);
    setEnabled(g.btnKeyRemove, t[nIndex].sShortcutStr.empty() ? 0 : 1);
  } else {
    guiSetGadgetText(g.lblSelectedInfo, "");
    guiSetGadgetState(g.shcSelectShortcut, 0);
    setEnabled(g.shcSelectShortcut, 0);
    setEnabled(g.btnKeyRemove, 0);
  }
  guiSetGadgetText(g.lblCurrentInfo, "");
  setEnabled(g.btnKeyAssign, 0);
  setEnabled(g.btnKeyReset, 0);
  guiClearGadgetItems(g.cboDBIncrement);
  // The steps read with the language's decimal separator; the option keeps the point.
  for (int n = 1; n <= 10; n++)
    jixAddGadgetItem(g.cboDBIncrement, std::to_string(n / 10) + gsDecimalMarker + std::to_string(n % 10) + "dB", n);
  std::string sStep = mrGeneralOptions.sDBIncrement;
  replaceAllText(sStep, ".", gsDecimalMarker);
  WOP_showItem(g.cboDBIncrement, indexForComboBoxText(g.cboDBIncrement, sStep + "dB", -1));
  WOP_setShortcutsButtons();
}

void WOP_grdShortcuts_CurCellChange() {
  WOP_displayShortcuts(selectedRow());
  focusCapture();
}

void WOP_shcSelectShortcut_Event() {
  const int r = selectedRow();
  const std::vector<tyShortcut>& t = table();
  if (r >= 0) {
    const int k = guiGetGadgetState(gWOP.shcSelectShortcut);
    std::string sUse = holderFor(r, k);
    replaceAllText(sUse, "*", "");
    sUse = trimBlanks(sUse);
    guiSetGadgetText(gWOP.lblCurrentInfo, " " + sUse);
    const bool bNewKey = k != t[r].nShortcut;
    if (bNewKey && sUse.empty() && assignable(k)) {
      jixGadgetToolTip(gWOP.btnKeyAssign, LangWithParams("WOP", "btnKeyAssignTT", quoted(shortcutTextShown(shortcutToText(k))),
                                                         quoted(t[r].sFunctionDescr)));
      setEnabled(gWOP.btnKeyAssign, 1);
      jixGadgetToolTip(gWOP.btnKeyReset, LangWithParams("WOP", "btnKeyResetTT", quoted(t[r].sFunctionDescr),
                                                        quoted(shortcutTextShown(t[r].sShortcutStr))));
    } else {
      setEnabled(gWOP.btnKeyAssign, 0);
    }
    setEnabled(gWOP.btnKeyReset, bNewKey ? 1 : 0);
  }
  WOP_setShortcutsButtons();
  focusCapture();
}

void WOP_btnKeyAssign_Click() {
  const int r = selectedRow();
  const int k = guiGetGadgetState(gWOP.shcSelectShortcut);
  if (r >= 0 && assignable(k)) {
    std::vector<tyShortcut>& t = table();
    const std::string sHolder = holderFor(r, k);
    if (!sHolder.empty()) {
      tellKeyInUse(sHolder);
    } else {
      if (k != t[r].nShortcut) {
        setKey(t[r], k);
        guiSetGadgetItemText(gWOP.grdShortcuts, r, shortcutTextShown(t[r].sShortcutStr), 1);
        WOP_setChanged();
      }
      WOP_displayShortcuts(r);
    }
  }
  focusCapture();
}

void WOP_btnKeyRemove_Click() {
  const int r = selectedRow();
  if (r >= 0) {
    setKey(table()[r], 0);
    guiSetGadgetItemText(gWOP.grdShortcuts, r, "", 1);
    WOP_setChanged();
    WOP_displayShortcuts(r);
  }
  focusCapture();
}

void WOP_btnKeyReset_Click() {
  const int r = selectedRow();
  if (r >= 0) {
    guiSetGadgetItemText(gWOP.grdShortcuts, r, shortcutTextShown(table()[r].sShortcutStr), 1);
    WOP_displayShortcuts(r);
  }
  focusCapture();
}

void WOP_btnDefaultShortcuts_Click() {
  std::vector<tyShortcut>& t = table();
  bool bChanged = false;
  for (size_t i = 0; i < t.size(); i++) {
    if (skipped(i) || t[i].sShortcutStr == t[i].sDefaultShortcutStr) continue;
    setKey(t[i], textToShortcut(t[i].sDefaultShortcutStr));
    t[i].sShortcutStr = t[i].sDefaultShortcutStr;
    if (static_cast<int>(i) < guiCountGadgetItems(gWOP.grdShortcuts))
      guiSetGadgetItemText(gWOP.grdShortcuts, static_cast<int>(i), shortcutTextShown(t[i].sShortcutStr), 1);
    bChanged = true;
  }
  if (bChanged) WOP_setChanged();
  WOP_displayShortcuts(selectedRow());
  focusCapture();
}

void WOP_setShortcutsButtons() {
  const std::vector<tyShortcut>& t = table();
  bool bDiffers = false;
  for (size_t i = 0; i < t.size(); i++)
    if (!skipped(i) && t[i].sShortcutStr != t[i].sDefaultShortcutStr) bDiffers = true;
  setEnabled(gWOP.btnDefaultShortcuts, bDiffers ? 1 : 0);
}

bool WOP_overrideKeyFree() {
  const std::vector<tyShortcut>& t = maShortcutsMain;
  if (t.size() <= kMainGoEntry) return true;
  const int nKey = overrideKeyFor(t[kMainGoEntry].sShortcutStr, true);
  const std::string sHolder = holderOf(0, nKey, static_cast<int>(kMainExclCueOverrideEntry));
  if (sHolder.empty()) return true;
  tellKeyInUse(sHolder);
  return false;
}
