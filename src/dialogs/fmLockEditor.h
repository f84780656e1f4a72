#pragma once
// The editing lock's window (window 23): the sound designer's password locks
// or unlocks editing and the options, and is set or changed there. Only the
// password's code is ever stored; the password itself is not written or
// logged anywhere.
#include <string>

#include "platform/gui/Gui.h"

constexpr int WLE = 23;

struct tyWLEGadgets {
  int cntLock = 0, frLock = 0, lblLockIntro = 0, lblLockPassword = 0, txtLockPassword = 0, cmdLock = 0, cmdForgot = 0;
  int cntSetPassword = 0, frSetPassword = 0, lblSetPassword = 0, lblNew1 = 0, txtNew1 = 0, lblNew2 = 0, txtNew2 = 0,
      cmdSetPassword = 0;
  int cmdCancel = 0;
};
extern tyWLEGadgets gWLE;
// The frame in use: "frLock" or "frSetPassword".
extern std::string gsWLECurrentFrame;

// Builds window 23 (hidden, the lock panel showing); false when it cannot be opened.
bool createfmLockEditor();
void WLE_Form_Show(int bModal);
void WLE_Form_Unload();
void WLE_EventHandler(const tyGuiEvent& ev);
void WLE_selectLockOrUnlock();
void WLE_selectSetPassword();
void WLE_setButtons();
void WLE_cmdLock_Click();
void WLE_cmdSetPassword_Click();
void WLE_setKeyboardShortcuts();
// The stored code of a password: 12 upper-case letters derived from the
// password, its letters of every alphabet upper-cased, with PBKDF2 over
// SHA-256; "" for an empty password.
std::string WLE_encodePassword(const std::string& sPassword);
