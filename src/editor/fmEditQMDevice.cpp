// The control-send panel's device list, its remote-device and OSC command
// lists, and the pane its chosen device's type shows.
#include "editor/fmEditQM.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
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

void WQM_populateCtrlSendComboBoxes() {
  const tyWQMGadgets& w = gWQM;
  static const char* const kRemote[] = {"Any", "JIX", "PJNet", "OSC-X32", "OSC-X32C", "OSC-Other", "LF"};
  static const char* const kCommand[] = {"", "GoCue", "GoScene", "GoSnippet", "MuteChannel", "MuteMG", "Free"};
  guiClearGadgetItems(w.cboCtrlRemoteDev);
  guiClearGadgetItems(w.cboOSCCmdType);
  for (int n = 0; n < 7; n++) {
    // A product's examples in parentheses are left out.
    const std::string sRemote = Lang("Network", kRemote[n]);
    guiSetGadgetItemData(w.cboCtrlRemoteDev, guiAddGadgetItem(w.cboCtrlRemoteDev, -1, trimBlanks(sRemote.substr(0, sRemote.find('(')))), n);
    guiSetGadgetItemData(w.cboOSCCmdType, guiAddGadgetItem(w.cboOSCCmdType, -1, n ? Lang("OSC", kCommand[n]) : ""), n);
  }
  setComboBoxWidth(w.cboCtrlRemoteDev, 80);
  setComboBoxWidth(w.cboOSCCmdType, 80);
}
