#pragma once
// Stand-ins of the window builders not built yet (none today).

// ---- i13-events: the print window the main menu opens.
void WPR_Form_Show(int nParentWindow, int bModal);
