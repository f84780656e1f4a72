// The control-send panel's device list, its remote-device and OSC command
// lists, and the pane its chosen device's type shows.
#include "editor/fmEditQM.h"
#include "audio/AudOpen.h"
#include "common/StringUtils.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "editor/EditorShared.h"
#include "mainwin/CuePanelControl.h"
#include "model/UndoRedo.h"
#include "ui/InterfaceUtils.h"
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
  if (nType != ctrlsend::kDevMidi) WQM_endMidiCaptureIfArmed();  // the MIDI pane is hidden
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

namespace {

constexpr int kOSCFreeFormat = 6;

tyCtrlSend& message(int i) { return aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(i)]; }

// The message's MIDI file plays on the message's device: its item takes the
// device chosen and is opened again on that device's port. The item's change
// goes into the same undo step as the message's, so that one Undo takes both
// back, the file opened again on the port of the device put back.
void followWithMidiFile(const tyCtrlSend& m, const std::string& sDescr) {
  const int k = m.nMidiFileAudPtr;
  if (k < 1 || k > gnLastAud || !aAud[k].bExists || aAud[k].sLogicalDev[0] == m.sCMLogicalDev) return;
  const int32_t h = preChangeAudS(aAud[k].sLogicalDev[0], sDescr, k, JIX_UNDO_ACTION_CHANGE, 0, JIX_UNDO_FLAG_OPEN_FILE);
  aAud[k].sLogicalDev[0] = m.sCMLogicalDev;
  if (!aAud[k].sFileName.empty()) openMediaFile(k, 1, 0, 0, true, true);
  postChangeAudS(h, m.sCMLogicalDev, k, 0);
}

// A serial or plain network message takes the remembered entry mode and
// line ends, and the pane's fields show them with the kept text.
void prepareLine(tyCtrlSend& m, int nMode, int nAddCR, int nAddLF, int nText) {
  const tyCtrlSendLastUsed& u = grCtrlSendLastUsed;
  m.nEntryMode = u.nEntryMode;
  m.bAddCR = u.bAddCR;
  m.bAddLF = u.bAddLF;
  guiSetGadgetState(nMode, m.nEntryMode);
  WQM_fcEntryMode();
  setOwnState(nAddCR, m.bAddCR ? 1 : 0);
  setOwnState(nAddLF, m.bAddLF ? 1 : 0);
  guiSetGadgetText(nText, m.sEnteredString);
}

void prepareMidi(tyCtrlSend& m, int i) {
  const tyWQMGadgets& w = gWQM;
  m.bMidiSend = true;
  bool bFileElsewhere = false;
  for (int k = 0; k < JIX_MAX_CTRL_SEND; k++)
    if (k != i && ctrlsend::isMidiFileMessage(message(k))) bFileElsewhere = true;
  if (!(grCtrlSendLastUsed.nMsgType == ctrlsend::kFile && bFileElsewhere) && m.nMSMsgType == 0)
    m.nMSMsgType = grCtrlSendLastUsed.nMsgType;
  guiSetGadgetState(w.cboMSMsgType, indexForComboBoxData(w.cboMSMsgType, m.nMSMsgType, 0));
  WQM_applyMsgType();
}

void prepareNetwork(tyCtrlSend& m) {
  const tyWQMGadgets& w = gWQM;
  listNetworkControl();
  m.bNetworkSend = true;
  int nKind = -1;
  bool bOSC = false;
  if (m.nCSPhysDevPtr >= 0 && m.nCSPhysDevPtr < static_cast<int>(gaNetworkControl.size())) {
    nKind = gaNetworkControl[static_cast<size_t>(m.nCSPhysDevPtr)].nCtrlNetworkRemoteDev;
    bOSC = nKind >= 3 && nKind <= 5;
  }
  guiSetGadgetState(w.cboCtrlRemoteDev, indexForComboBoxData(w.cboCtrlRemoteDev, nKind, -1));
  m.bIsOSC = bOSC;
  if (bOSC) {
    m.nOSCCmdType = grCtrlSendLastUsed.nOSCCmdType;
    m.bOSCReloadNames = grCtrlSendLastUsed.bOSCReloadNames;
    m.sOSCItemString.clear();
    guiSetGadgetState(w.cboOSCCmdType, indexForComboBoxData(w.cboOSCCmdType, m.nOSCCmdType, -1));
    WQM_fcOSCCmdType();
  } else {
    prepareLine(m, w.cboNWEntryMode, w.chkNWAddCR, w.chkNWAddLF, w.txtNWEnteredString);
  }
  setVisible(w.cntOther, bOSC ? 0 : 1);
  setVisible(w.cntOSC, bOSC ? 1 : 0);
}

}  // namespace

void WQM_cboLogicalDev_Click() {
  const tyWQMGadgets& w = gWQM;
  const int i = grWQM.nCtrlSendRow;
  int32_t h = 0;
  if (i >= 0 && i < JIX_MAX_CTRL_SEND && nEditSubPtr > 0) {
    tyCtrlSend& m = message(i);
    const int nOldType = m.nCSDevType;
    h = preChangeSubS(m.sCMLogicalDev, guiGetGadgetText(w.lblLogicalDev), -5, JIX_UNDO_ACTION_CHANGE, i);
    const int n = guiGetGadgetState(w.cboLogicalDev);
    const int64_t d = n >= 0 ? guiGetGadgetItemData(w.cboLogicalDev, n) : -1;
    m.sCMLogicalDev = n >= 0 ? guiGetGadgetItemText(w.cboLogicalDev, n) : "";
    m.nCSDevType =
        d >= 0 && d < JIX_MAX_CTRL_SEND_LOGICAL_DEV ? grProd.aCtrlSendLogicalDevs[static_cast<size_t>(d)].nDevType : -1;
    grCtrlSendLastUsed.sLogicalDev = m.sCMLogicalDev;
    m.bMidiSend = m.bRS232Send = m.bNetworkSend = m.bHTTPSend = false;
    m.nCSPhysDevPtr = getPhysDevPtrForDevChgsLogicalDev(JIX_DEVGRP_CTRL_SEND, m.sCMLogicalDev);
    followWithMidiFile(m, guiGetGadgetText(w.lblLogicalDev));
    // The entered text does not survive a change of device type; an OSC
    // device leaves it as it is.
    const std::string sKept = m.nCSDevType == nOldType ? m.sEnteredString : "";
    switch (m.nCSDevType) {
      case ctrlsend::kDevMidi:
        m.sEnteredString = sKept;
        prepareMidi(m, i);
        break;
      case ctrlsend::kDevRS232:
        m.bRS232Send = true;
        m.sEnteredString = sKept;
        prepareLine(m, w.cboRSEntryMode, w.chkRSAddCR, w.chkRSAddLF, w.txtRSEnteredString);
        break;
      case ctrlsend::kDevNetwork: {
        // Its entry of the network table, where a console's names are looked up.
        m.nNetworkControlIndex = m.nCSPhysDevPtr;
        const std::string sBefore = m.sEnteredString;
        m.sEnteredString = sKept;
        prepareNetwork(m);
        if (m.bIsOSC) m.sEnteredString = sBefore;
        // A free-format message is named by its item, which is its text: the
        // new device's default item would leave its row and readable command
        // empty while the text is sent.
        if (m.bIsOSC && m.nOSCCmdType == kOSCFreeFormat) m.sOSCItemString = m.sEnteredString;
        break;
      }
      case ctrlsend::kDevHTTP:
        m.bHTTPSend = true;
        m.sEnteredString = sKept;
        guiSetGadgetText(w.txtHTEnteredString, m.sEnteredString);
        guiSetActiveGadget(w.txtHTEnteredString);
        break;
      default: break;
    }
  }
  buildCtrlSendMessage(-1);
  if (i >= 0 && i < JIX_MAX_CTRL_SEND && nEditSubPtr > 0) {
    buildDisplayInfoForCtrlSend(aSub[nEditSubPtr], i);
    updateCtrlSendGrid(-1, 1);
    // The default description names the new device's kind inside this step,
    // so that a redo brings it back with the device.
    WQM_resetSubDescrIfReqd();
    postChangeSubS(h, message(i).sCMLogicalDev, -5, i);
  }
  WQM_fcLogicalDev();
  WQM_setCtrlSendTestButtons();
}

// The operator's choice: the panel's own selection of the shown message's
// device, coming back as a change, is none.
void WQM_cboLogicalDev_Chosen() {
  const int i = grWQM.nCtrlSendRow;
  if (i < 0 || i >= JIX_MAX_CTRL_SEND || nEditSubPtr <= 0 || gbDisplayingCtrlSendItem) return;
  // A list showing no entry chose nothing: it shows a message whose device
  // the production does not have, and that message keeps its device.
  if (guiGetGadgetState(gWQM.cboLogicalDev) < 0) return;
  if (guiGetGadgetText(gWQM.cboLogicalDev) == message(i).sCMLogicalDev) return;
  WQM_cboLogicalDev_Click();
}
