#pragma once
// Stand-ins of the window builders not built yet.
#include "windows/Menus.h"  // the menus, which older includes found here

// ---- The audio-file panel's gadget numbers, 0 until its builder makes them.
struct tyWQFGadgets {
  int txtStartAt = 0, txtEndAt = 0, txtLoopStart = 0, txtLoopEnd = 0;
  int txtFadeInTime = 0, txtFadeOutTime = 0;
  int chkLoop = 0;
  int sldProgress = 0;  // the slider "QF_Progress"
};
extern tyWQFGadgets gWQF;

// ---- The print window the main menu opens.
void WPR_Form_Show(int nParentWindow, int bModal);
