// The control-send panel's device list and the pane its chosen device's
// type shows.
#include "editor/fmEditQM.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

void WQM_populateCboLogicalDev() {
  const int c = gWQM.cboLogicalDev;
  guiClearGadgetItems(c);
  for (int i = 0; i < JIX_MAX_CTRL_SEND_LOGICAL_DEV; i++) {
    const tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(i)];
    if (d.sLogicalDev.empty() || d.nDevType == ctrlsend::kDevDMX) continue;  // lighting has its own sub-cue
    const int n = guiAddGadgetItem(c, -1, d.sLogicalDev);
    guiSetGadgetItemData(c, n, i);
  }
}

void WQM_fcLogicalDev() {
  const tyWQMGadgets& w = gWQM;
  const int n = guiGetGadgetState(w.cboLogicalDev);
  const int64_t d = n >= 0 ? guiGetGadgetItemData(w.cboLogicalDev, n) : -1;
  const int nType =
      d >= 0 && d < JIX_MAX_CTRL_SEND_LOGICAL_DEV ? grProd.aCtrlSendLogicalDevs[static_cast<size_t>(d)].nDevType : -1;
  const int aPane[] = {w.cntMidi, w.cntRS232, w.cntNetwork, w.cntHTTP1};
  if (nType < ctrlsend::kDevMidi || nType > ctrlsend::kDevHTTP) return;
  for (int i = 0; i < 4; i++) setVisible(aPane[i], i == nType - ctrlsend::kDevMidi ? 1 : 0);
}
