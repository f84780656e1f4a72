// The two tables of the network panes: the responses a control-send
// device gives to messages from its remote party (a projector's login
// prompt), and the cue-control device's list of the messages that fire
// cues, or the six X32 user buttons it answers to.
#include <string>
#include <vector>

#include "control/Network.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"

namespace {

// Edits the response rows of the selected control-send device and the cue message list of the
// selected cue-control device, working directly on the pending copy in grProdForDevChgs. The
// handlers find their device through currentSend or currentCue and back out when none is selected.
// A changed value is stored first, and then the gadgets that depend on it and the device change
// buttons are refreshed. The message list is rebuilt from the stored device, not from the gadgets,
// so an X32 button has to be stored before WEP_displayNetworkAssigns runs.
size_t ix(int i) { return static_cast<size_t>(i); }

// Null stands for no selected device. Only a negative number is tested, so the selection must
// otherwise be a valid index.
tyCtrlSendLogicalDev* currentSend() {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  return n >= 0 ? &grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)] : nullptr;
}
tyCueCtrlLogicalDev* currentCue() {
  const int n = grWEPCtrl.nCurrCueDevNo;
  return n >= 0 ? &grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)] : nullptr;
}

const char* const kX32Descr[JIX_MAX_X32_CMD] = {"'Go' Button", "Stop Everything", "Pause/Resume All",
                                                "Go To Top",   "Go Back",         "Go To Next"};

// Keeps the index of the last row with a receive text, not a count. Gaps are allowed: rows 0 and 2
// filled give 2, and all rows blank give -1.
void recountResponses(tyCtrlSendLogicalDev& l) {
  l.nMaxMsgResponse = -1;
  for (int r = 0; r < static_cast<int>(l.aMsgResponse.size()); r++)
    if (!l.aMsgResponse[ix(r)].sReceiveMsg.empty()) l.nMaxMsgResponse = r;
}

void storeFlag(bool& bFlag, int nCheckBox) {
  const bool b = getOwnState(nCheckBox) != 0;
  // An unchanged tick leaves the production unmarked.
  if (b == bFlag) return;
  bFlag = b;
  gbProdPropsChanged = true;
  WEP_setDevChgsBtns();
}

}  // namespace

void WEP_fcNetworkMsgAction(int n) {
  tyCtrlSendLogicalDev* l = currentSend();
  if (!l || n < 0 || n >= JIX_DEV_MSG_RESPONSE_ROWS) return;
  tyMsgResponse& m = l->aMsgResponse[ix(n)];
  const int g = gWEPDev.txtNetworkReplyMsg[ix(n)];
  // Action 2 is the one that uses a reply text. Any other action wipes the stored reply as well as
  // the field, so going back to 2 starts with a blank reply.
  if (m.nMsgAction == 2) {
    setEnabled(g, 1, 1);
    return;
  }
  m.sReplyMsg.clear();
  if (!guiGetGadgetText(g).empty()) guiSetGadgetText(g, "");
  setEnabled(g, 0, 1);
}

void WEP_cboNetworkMsgAction_Click(int n) {
  tyCtrlSendLogicalDev* l = currentSend();
  if (!l || n < 0 || n >= JIX_DEV_MSG_RESPONSE_ROWS) return;
  const int v = static_cast<int>(getCurrentItemData(gWEPDev.cboNetworkMsgAction[ix(n)], 0));
  if (v == l->aMsgResponse[ix(n)].nMsgAction) return;
  // Stored before the call below, which reads the action from the row and not from the chooser.
  l->aMsgResponse[ix(n)].nMsgAction = v;
  WEP_fcNetworkMsgAction(n);
  gbProdPropsChanged = true;
  WEP_setDevChgsBtns();
}

int WEP_txtNetworkReceiveMsg_Validate(int n) {
  tyCtrlSendLogicalDev* l = currentSend();
  if (!l || n < 0 || n >= JIX_DEV_MSG_RESPONSE_ROWS) return 1;
  tyMsgResponse& m = l->aMsgResponse[ix(n)];
  m.sReceiveMsg = guiGetGadgetText(gWEPDev.txtNetworkReceiveMsg[ix(n)]);
  // The comparable form is derived from the typed text and must be renewed with it, or the two
  // would describe different messages.
  m.sReceiveMsgComparable = prepareNetworkMsgForCompare(m.sReceiveMsg);
  // Blanking the last filled row moves the maximum down to an earlier row, so the rows are counted
  // afresh.
  recountResponses(*l);
  WEP_setDevChgsBtns();
  return 1;
}

int WEP_txtNetworkReplyMsg_Validate(int n) {
  tyCtrlSendLogicalDev* l = currentSend();
  if (!l || n < 0 || n >= JIX_DEV_MSG_RESPONSE_ROWS) return 1;
  l->aMsgResponse[ix(n)].sReplyMsg = guiGetGadgetText(gWEPDev.txtNetworkReplyMsg[ix(n)]);
  WEP_setDevChgsBtns();
  return 1;
}

void WEP_chkNetworkReplyMsgAddCR_Click() {
  if (tyCtrlSendLogicalDev* l = currentSend()) storeFlag(l->bReplyMsgAddCR, gWEPDev.chkNetworkReplyMsgAddCR);
}
void WEP_chkNetworkReplyMsgAddLF_Click() {
  if (tyCtrlSendLogicalDev* l = currentSend()) storeFlag(l->bReplyMsgAddLF, gWEPDev.chkNetworkReplyMsgAddLF);
}

void WEP_displayNetworkAssigns() {
  const tyCueCtrlLogicalDev* c = currentCue();
  if (!c) return;
  std::vector<std::string> a;
  // Kinds 2 and 3 list only the buttons assigned, so with none assigned the text is blank. The
  // other kinds show a fixed list chosen by message format.
  if (c->nRemoteDev == 2 || c->nRemoteDev == 3) {
    for (int n = 0; n < JIX_MAX_X32_CMD; n++) {
      const int b = c->aX32Btn[ix(n)];
      if (b <= 0) continue;
      // The button number is padded to two digits: 7 gives userpar/07 and 12 gives userpar/12.
      a.push_back(std::string(kX32Descr[n]) + ": /-stat/userpar/" + (b < 10 ? "0" : "") + std::to_string(b) +
                  "/value ,i 127");
    }
  } else if (c->nNetworkMsgFormat == 1) {
    a = {"'Go' button:         /ctrl/go",
         "Stop All:            /ctrl/stopall",
         "Pause/Resume All:    /ctrl/pauseresumeall",
         "Go To Top:           /ctrl/gotop",
         "Go Back:             /ctrl/goback",
         "Go To Next:          /ctrl/gotonext",
         "Go To End:           /ctrl/gotoend",
         "Play Cue x:          /cue/go ,s x",
         "Stop Cue x:          /cue/stop ,s x",
         "Pause/Resume Cue x:  /cue/pauseresume ,s x",
         "Activate Hotkey x:   /hkey/go ,s x",
         "Start Note Hotkey x: /hkey/on ,s x",
         "Stop Note Hotkey x:  /hkey/off ,s x",
         "Set Master Fader dB: /fader/setmaster ,f n.n",
         " ",
         "Messages may optionally be preceded by /jix",
         "eg /jix/ctrl/go"};
  } else {
    a = {"'Go' button:     jixGo(\"0\") NB 0 is zero",
         "Activate Cue x:  jixGo(\"x\")",
         "Go To Top:       jixGoTop",
         "Go Back:         jixGoBack",
         "Go To Next:      jixGoToNext",
         "Stop Cue x:      jixStop(\"x\")",
         "Stop Everything: jixStopAll",
         " ",
         "Individual Network commands MAY be terminated",
         "by a carriage return (0DH) or 'pipe character' (|)",
         " ",
         "If multiple Network commands are received",
         "together, each command MUST be terminated by",
         "a carriage return (0DH) or 'pipe character' (|)"};
  }
  std::string sText;
  for (const std::string& s : a) sText += (sText.empty() ? "" : "\n") + s;
  guiSetGadgetText(gWEPDev.edgNetworkAssigns, sText);
}

void WEP_displayX32SpecialCueCmds(bool bRepopulate) {
  const tyCueCtrlLogicalDev* c = currentCue();
  if (!c) return;
  const std::string sButton = Lang("OSC", "Button") + " ";
  // Kind 3 labels its buttons 1 to 8 in each bank and the other kind 5 to 12. The first label
  // therefore tells which model a filled list was built for.
  const int nFirst = c->nRemoteDev == 3 ? 1 : 5;
  const std::string sFirst = sButton + "A-" + std::to_string(nFirst);
  const auto& d = gWEPDev;
  for (int n = 0; n < JIX_MAX_X32_CMD; n++) {
    const int g = d.cboX32Command[ix(n)];
    // Lists left from a device of the other model name the wrong buttons:
    // they are built again for this one's, also when shown without a
    // change of kind.
    const bool bOtherModel = guiCountGadgetItems(g) > 0 && guiGetGadgetItemText(g, 0) != sFirst;
    if (guiCountGadgetItems(g) == 0 || bRepopulate || bOtherModel) {
      guiClearGadgetItems(g);
      // The data value runs on through the banks from 1 to 24 and is what the device stores. It
      // marks a position, not a label: 10 is B-2 on kind 3 but B-6 on the other.
      int nData = 0;
      for (char cBank : {'A', 'B', 'C'})
        for (int b = nFirst; b < nFirst + 8; b++)
          jixAddGadgetItem(g, sButton + cBank + "-" + std::to_string(b), ++nData);
    }
    guiSetGadgetText(d.lblX32Command[ix(n)], kX32Descr[n]);
    // Zero or less means no button assigned, so no lookup is made and the state is set to -1.
    guiSetGadgetState(g, c->aX32Btn[ix(n)] > 0 ? indexForComboBoxData(g, c->aX32Btn[ix(n)], -1) : -1);
  }
}

void WEP_cboX32Command_Click(int n) {
  tyCueCtrlLogicalDev* c = currentCue();
  if (!c || n < 0 || n >= JIX_MAX_X32_CMD) return;
  const int v = static_cast<int>(getCurrentItemData(gWEPDev.cboX32Command[ix(n)], 0));
  // Setting the list to the stored button is no edit and must not mark the production changed.
  if (v == c->aX32Btn[ix(n)]) return;
  c->aX32Btn[ix(n)] = v;
  gbProdPropsChanged = true;
  // The list text includes the button numbers, so it is rebuilt once the new one is stored.
  WEP_displayNetworkAssigns();
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}
