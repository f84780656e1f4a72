// Display panels in the show: the progress position that repositioning sets.
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"

namespace {
bool validPanel(int n) { return Pnl_Exists(n) && n < static_cast<int>(gaDispPanel.size()); }
}  // namespace

int getPanelProgressPos(int nPnl) { return validPanel(nPnl) ? Sld_GetValue(gaPnlVars[nPnl].sldProgress) : 0; }
void setPanelProgressPos(int nPnl, int nPos) {
  if (validPanel(nPnl)) Sld_SetValue(gaPnlVars[nPnl].sldProgress, nPos, 0);
}
