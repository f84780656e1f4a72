#pragma once
// Stand-ins of the window builders not built yet.
#include "windows/Menus.h"  // the menus, which older includes found here

// ---- The print window the main menu opens.
void WPR_Form_Show(int nParentWindow, int bModal);
