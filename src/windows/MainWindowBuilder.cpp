// The main window's controls in their fixed creation order.
#include "windows/MainWindowBuilder.h"

#include <cmath>

#include "startup/Globals.h"

tyWMNGadgets gWMN;
tyWMNInfo grWMN;
int gnMaxCuePanelCreated = -1;

int scaledX(int nBase) { return static_cast<int>(std::nearbyint(nBase * _ScaleDPI_X_)); }
int scaledY(int nBase) { return static_cast<int>(std::nearbyint(nBase * _ScaleDPI_Y_)); }

void createfmMain() {
  // i13-pending
}

void WMN_createCuePanel(int nIndex, int bVisible) {
  // i13-pending
  (void)nIndex;
  (void)bVisible;
}
