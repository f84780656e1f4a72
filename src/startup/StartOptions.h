#pragma once
// The start-options dialog (45, WSS), shown when Shift is held at start.

// The options the dialog sets; all false unless it ticks them.
struct tySpecialStart {
  bool bDoNotOpenMRF = false;   // do not open the most recent file
  bool bFactoryReset = false;   // delete the preferences file
  bool bIgnoreWindows = false;  // clear the saved window positions
};
extern tySpecialStart grSpecialStart;

// The dialog's gadgets.
struct tyWSS {
  int lblSpecialStart = 0;
  int chkDoNotOpenMRF = 0;
  int chkIgnoreWindows = 0;
  int chkFactoryReset = 0;
  int btnOK = 0;
  int btnCancel = 0;
  int btnCloseJIX = 0;
};
extern tyWSS gWSS;

// Builds the dialog, shown and held on top; Return is menu item 1, Escape menu item 2.
void createfmSpecialStart();
// Runs the dialog in its own event loop: 1 to go on with the start, 0 to end the program.
int WSS_Form_Show();
// Carries out the ticked options once the user confirms: 1 leaves the dialog, 0 stays.
int AreYouSure();
