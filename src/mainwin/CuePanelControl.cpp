#include "mainwin/CuePanelControl.h"

int gnCuePanelCount = 0;
int gnLastCuePanel = -1;
int gnCuePanelCountX2 = 0;

void initCuePanels(int nPanels) {
  gnCuePanelCount = nPanels < 4 ? 4 : nPanels;
  gnLastCuePanel = gnCuePanelCount - 1;
  gnCuePanelCountX2 = gnCuePanelCount * 2;
}
