// The editing lock: the lock window's two frames, locking and unlocking with
// the sound designer's password, setting a new password, and the options
// window's lock button and display of the lock state being edited. The lock
// state and the password's code are written to the preferences at once.
#include "dialogs/fmLockEditor.h"

#include <cstdint>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "dialogs/fmOptions.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/PrefsFile.h"
#include "platform/gui/GuiTextCase.h"
#include "platform/sys/Sys.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

std::string gsWLECurrentFrame = "frLock";

namespace {

// The derivation is slow on purpose, so that a stolen preferences file does
// not give the password away to quick guessing.
constexpr unsigned kRounds = 100000;
constexpr const char* kSalt = "jixplay: sound designer password";
constexpr int kCodeLetters = 12;

tyWindowPos& savedPosition() { return windowPrefs("Lock"); }

std::string L(const char* sKey) { return Lang("WLE", sKey); }

std::string fieldText(int nGadget) { return trimBlanks(guiGetGadgetText(nGadget)); }

std::string readPasswordCode() {
  const tyPrefsWriteState r = beginPrefsWrite();
  std::string sCode;
  if (r.bOpen) {
    selectPrefsGroup("GeneralOptions");
    sCode = iniReadString("MMFlags", "");
  }
  endPrefsWrite(r);
  return sCode;
}

void writeLockKey(const std::string& sKey, const std::string& sValue) {
  const tyPrefsWriteState r = beginPrefsWrite();
  if (r.bOpen) {
    selectPrefsGroup("GeneralOptions");
    writePrefText(sKey, sValue);
  }
  endPrefsWrite(r);
}

void setLockState(bool bLocked) {
  // A locked run writes no preferences at its close: what is in force goes
  // to the file before the lock state does, so the file holds the settings
  // the lock was put on with. That holds for a password set while unlocked
  // too, which locks as well (the first lock of all comes that way).
  if (bLocked) savePreferences();
  grWOP.bEditorAndOptionsLocked = bLocked;
  writeLockKey("AudioFlags", bLocked ? "Y" : "N");
}

void showLockChange(const std::string& sFirst) {
  WOP_processEditorAndOptionsLocked();
  WOP_setChanged();
  setEditButtons();
  const std::string sState = L(grWOP.bEditorAndOptionsLocked ? "NowLocked" : "NowUnlocked");
  jixMessageRequester(guiGetWindowTitle(WLE), sFirst.empty() ? sState : sFirst + "\n\n" + sState,
                      MB_OK | MB_ICONINFORMATION);
  WLE_Form_Unload();
}

// The code of a password already upper-cased.
std::string codeOfUpperCased(const std::string& sUpper) {
  const std::string sKey = sysDeriveKeySHA256(sUpper, kSalt, kRounds, 8);
  uint64_t v = 0;
  for (unsigned char c : sKey) v = (v << 8) | c;
  std::string sCode;
  for (int i = 0; i < kCodeLetters; i++) {
    sCode += static_cast<char>('A' + v % 26);
    v /= 26;
  }
  return sCode;
}

// Whether the entered password gives the stored code. Codes stored before
// every alphabet's letters were upper-cased (only a to z were) still match
// the password as it was set, so that no designer is locked out by them.
bool matchesStoredCode(const std::string& sEntered, const std::string& sStored) {
  if (sEntered.empty() || sStored.empty()) return false;
  const std::string sUpper = guiUpperCaseText(sEntered), sEarlierUpper = upperCaseText(sEntered);
  if (codeOfUpperCased(sUpper) == sStored) return true;
  return sEarlierUpper != sUpper && codeOfUpperCased(sEarlierUpper) == sStored;
}

}  // namespace

std::string WLE_encodePassword(const std::string& sPassword) {
  if (sPassword.empty()) return "";
  return codeOfUpperCased(guiUpperCaseText(sPassword));
}

void WOP_btnLockEditing_Click() {
  // Closing the editor only hides its window: the editor counts as open
  // while its editing period lasts.
  if (!grWOP.bEditorAndOptionsLocked && gbEditorOpen) {
    jixMessageRequester("JIX 11", Lang("WOP", "CannotLock"), MB_OK | MB_ICONWARNING);
    return;
  }
  WLE_Form_Show(1);
}

void WOP_processEditorAndOptionsLocked() {
  const tyWOPGadgets& g = gWOP;
  const bool bLocked = grWOP.bEditorAndOptionsLocked;
  setEnabled(g.cntOptions, bLocked ? 0 : 1);
  setEnabled(g.cboChangeOperMode, bLocked ? 0 : 1);
  setVisible(g.lblLocked, bLocked ? 1 : 0);
  WOP_setButtonCaption(g.btnLockEditing, LangEllipsis("WOP", bLocked ? "btnUnlockEditing" : "btnLockEditing"));
}

void WLE_Form_Show(int bModal) {
  if (!guiIsWindow(WLE) && !createfmLockEditor()) return;
  if (bModal && !gaWindowProps[WLE].bModal) setWindowModal(WLE, 1);
  setFormPosition(WLE, savedPosition(), -1, false);
  WLE_setKeyboardShortcuts();
  WLE_selectLockOrUnlock();
  setWindowVisible(WLE, 1);
  guiSetActiveWindow(WLE);
  guiSetActiveGadget(gWLE.txtLockPassword);
}

void WLE_Form_Unload() {
  if (!guiIsWindow(WLE)) return;
  getFormPosition(WLE, savedPosition(), false);
  unsetWindowModal(WLE);
  jixCloseWindow(WLE);
  gWLE = tyWLEGadgets();
}

void WLE_setKeyboardShortcuts() {
  guiAddKeyboardShortcut(WLE, 13, WLE_mnuLock);       // Return
  guiAddKeyboardShortcut(WLE, 27, WLE_mnuCancel);     // Escape
}

void WLE_selectLockOrUnlock() {
  const tyWLEGadgets& g = gWLE;
  setVisible(g.cntSetPassword, 0);
  setEnabled(g.cntSetPassword, 0);
  const bool bLocked = grWOP.bEditorAndOptionsLocked;
  const std::string sTitle = L(bLocked ? "WindowUnlock" : "WindowLock");
  guiSetWindowTitle(WLE, sTitle);
  guiSetGadgetText(g.frLock, sTitle);
  guiSetGadgetText(g.cmdLock, L(bLocked ? "Unlock" : "Lock"));
  guiSetGadgetText(g.lblLockIntro, L(bLocked ? "IntroUnlock" : "IntroLock"));
  gsWLECurrentFrame = "frLock";
  setVisible(g.cntLock, 1);
  setEnabled(g.cntLock, 1);
  WLE_setButtons();
  guiSetActiveGadget(g.txtLockPassword);
}

void WLE_selectSetPassword() {
  const tyWLEGadgets& g = gWLE;
  setVisible(g.cntLock, 0);
  setEnabled(g.cntLock, 0);
  gsWLECurrentFrame = "frSetPassword";
  setVisible(g.cntSetPassword, 1);
  setEnabled(g.cntSetPassword, 1);
  WLE_setButtons();
  guiSetActiveGadget(g.txtNew1);
}

void WLE_setButtons() {
  const tyWLEGadgets& g = gWLE;
  if (gsWLECurrentFrame == "frLock") setEnabled(g.cmdLock, fieldText(g.txtLockPassword).empty() ? 0 : 1);
  else setEnabled(g.cmdSetPassword, fieldText(g.txtNew1).empty() || fieldText(g.txtNew2).empty() ? 0 : 1);
}

void WLE_cmdLock_Click() {
  const std::string sStored = readPasswordCode();
  const std::string sEntered = fieldText(gWLE.txtLockPassword);
  if (!matchesStoredCode(sEntered, sStored)) {
    jixMessageRequester(guiGetWindowTitle(WLE), L("PassWrong"), MB_OK | MB_ICONERROR);
    guiSetActiveGadget(gWLE.txtLockPassword);
    return;
  }
  setLockState(!grWOP.bEditorAndOptionsLocked);
  showLockChange("");
}

void WLE_cmdSetPassword_Click() {
  const tyWLEGadgets& g = gWLE;
  const std::string sNew1 = fieldText(g.txtNew1), sNew2 = fieldText(g.txtNew2);
  const std::string sTitle = guiGetGadgetText(g.frSetPassword);
  if (sNew1 != sNew2) {
    jixMessageRequester(sTitle, L("PassDiff"), MB_OK | MB_ICONERROR);
    guiSetActiveGadget(g.txtNew1);
    return;
  }
  if (utf8Characters(sNew1).size() < 6) {
    jixMessageRequester(sTitle, L("PassLength"), MB_OK | MB_ICONERROR);
    guiSetActiveGadget(g.txtNew1);
    return;
  }
  writeLockKey("MMFlags", WLE_encodePassword(sNew1));
  setLockState(!grWOP.bEditorAndOptionsLocked);
  showLockChange(L("PassOK"));
}

void WLE_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WLE || !guiIsWindow(WLE)) return;
  const tyWLEGadgets& g = gWLE;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WLE_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    // Return acts only from the lock frame: with the set-password frame
    // shown, the hidden Lock button keeps the state a password typed before
    // gave it, and Return would lock or unlock with a field no longer seen.
    if (ev.menu == WLE_mnuLock && gsWLECurrentFrame == "frLock" && getEnabled(g.cmdLock)) WLE_cmdLock_Click();
    else if (ev.menu == WLE_mnuCancel) WLE_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    const int n = ev.gadget;
    if (ev.type == GUI_TYPE_LEFT_CLICK) {
      if (n == g.cmdCancel) WLE_Form_Unload();
      else if (n == g.cmdForgot) WLE_selectSetPassword();
      else if (n == g.cmdLock) WLE_cmdLock_Click();
      else if (n == g.cmdSetPassword) WLE_cmdSetPassword_Click();
    } else if (ev.type == GUI_TYPE_CHANGE && (n == g.txtLockPassword || n == g.txtNew1 || n == g.txtNew2)) {
      WLE_setButtons();
    }
  }
}
