// The events of the lighting, control-send and cue-control gadgets routed
// to their handlers, the validation of their text fields, and the groups'
// device-type lists.
#include <algorithm>
#include <string>

#include "common/Codecs.h"
#include "editor/CueEditor.h"
#include "mainwin/CueGrid.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"

namespace {

// Gives a gadget's row within its array, or -1 when the event belongs to another gadget. Events
// carry the number of the array's first gadget plus an index, so only a[0] is compared and the
// index must lie below N: in an array of two, index 1 gives 1 and index 2 gives -1.
template <size_t N>
int rowOf(const tyGadgetRow<N>& a, int nBase, int nIndex) {
  return nBase == a[0] && nIndex >= 0 && nIndex < static_cast<int>(N) ? nIndex : -1;
}

// The validation of a text field by its event gadget and row, null when the
// field is not one of the groups'.
int (*validatorOf(int nBase, int nIndex))(int) {
  // The one list of fields that are validated: WEP_isCtrlDevTextField and WEP_valCtrlDevGadget
  // both rely on it. A field added here still needs its own branch in the event handlers to be
  // checked when it loses focus.
  const auto& d = gWEPDev;
  if (rowOf(d.txtLightingLogicalDev, nBase, nIndex) >= 0) return WEP_txtLightingLogicalDev_Validate;
  if (rowOf(d.txtCtrlLogicalDev, nBase, nIndex) >= 0) return WEP_txtCtrlLogicalDev_Validate;
  // This validation takes no row, so a lambda without captures, which converts to a plain function
  // pointer, gives it the common signature.
  if (nBase == d.txtHTTPStart) return [](int) { return WEP_txtHTTPStart_Validate(); };
  if (rowOf(d.txtRemoteHost, nBase, nIndex) >= 0) return WEP_txtRemoteHost_Validate;
  if (rowOf(d.txtRemotePort, nBase, nIndex) >= 0) return WEP_txtRemotePort_Validate;
  if (rowOf(d.txtLocalPort, nBase, nIndex) >= 0) return WEP_txtLocalPort_Validate;
  if (rowOf(d.txtNetworkReceiveMsg, nBase, nIndex) >= 0) return WEP_txtNetworkReceiveMsg_Validate;
  if (rowOf(d.txtNetworkReplyMsg, nBase, nIndex) >= 0) return WEP_txtNetworkReplyMsg_Validate;
  if (rowOf(d.txtDMXChannel, nBase, nIndex) >= 0) return WEP_txtDMXChannel_Validate;
  return nullptr;
}

// Runs fn when the field left still has a validation due. Of several failing fields the first
// keeps its claim on the focus, because the claim is made only while none is recorded.
void validateOnLostFocus(int (*fn)(int), int nRow) {
  // Gadget numbers start at 4096, so gadget 4100 has its properties in entry 4. The gadget itself
  // is used here, not the first of its array by which events are routed.
  if (!gaGadgetProps[gnCurrentEventGadget - 4096].bValidationReqd) return;
  // Nonzero from fn means accepted. A DMX channel of 513 makes WEP_txtDMXChannel_Validate return
  // 0, so the field is not marked and is recorded for the focus instead.
  if (fn(nRow)) markValidationOK(gnCurrentEventGadget);
  else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = gnCurrentEventGadget;
}

// The DMX panes' gadgets; true when the gadget is one of them.
bool dmxEvent(int g, int t, int nIndex) {
  // A gadget found here is claimed with true even when the event type calls for no action, so the
  // caller stops looking.
  const auto& d = gWEPDev;
  const bool bChosen = t == GUI_TYPE_CHANGE || t == GUI_TYPE_LEFT_CLICK;
  if (const int r = rowOf(d.txtDMXChannel, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_LOST_FOCUS) validateOnLostFocus(WEP_txtDMXChannel_Validate, r);
    return true;
  }
  // At most one of the two arrays matches and the other gives -1, so the larger value is the row:
  // -1 and 1 give 1.
  if (const int r = std::max(rowOf(d.cboDMXPhysDev, g, nIndex), rowOf(d.cboDMXPort, g, nIndex)); r >= 0) {
    if (t == GUI_TYPE_CHANGE) g == d.cboDMXPhysDev[0] ? WEP_cboDMXPhysDev_Click(r) : WEP_cboDMXPort_Click(r);
    return true;
  }
  // The row here is the notation, not the pane. The handler accepts only pane 1, DMX In, and reads
  // the chosen notation from the gadgets itself.
  if (const int r = rowOf(d.optDMXInPref, g, nIndex); r >= 0) {
    if (bChosen) WEP_optDMXPref_Click(1);
    return true;
  }
  if (rowOf(d.optDMXTrgCtrl, g, nIndex) >= 0) {
    if (bChosen) WEP_optDMXTrgCtrl_Click();
    return true;
  }
  if (g == d.cboDMXTrgValue) {
    if (t == GUI_TYPE_CHANGE) WEP_cboDMXTrgValue_Click();
    return true;
  }
  if (g == d.cmdTestDMX) {
    if (t == GUI_TYPE_LEFT_CLICK) WEP_cmdTestDMX_Click();
    return true;
  }
  return false;
}

// Clearing first lets the list be filled again without duplicates. The blank item carries -1, so a
// row can be set to no type.
void fillTypeList(int nCombo, std::initializer_list<int> aTypes) {
  guiClearGadgetItems(nCombo);
  jixAddGadgetItem(nCombo, "", -1);
  for (int t : aTypes) jixAddGadgetItem(nCombo, decodeDevTypeL(t), t);
}

}  // namespace

// The numbers become the items' data and are the device types used elsewhere: 4 and 12 must stay
// equal to kDMXOut and kDMXIn in the DMX panes' code.
void WEP_fillCtrlDevTypeLists() {
  for (int g : gWEPDev.cboLightingDevType) fillTypeList(g, {4});
  for (int g : gWEPDev.cboCtrlDevType) fillTypeList(g, {5, 6, 7, 8});
  for (int g : gWEPDev.cboCueDevType) fillTypeList(g, {9, 10, 11, 12});
}

// The range is checked before the number is used as an index, so any gadget number may be passed.
bool WEP_isCtrlDevTextField(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return false;
  const tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  return validatorOf(r.nGadgetNoForEvHdlr, r.nArrayIndex) != nullptr;
}

// Finds the gadget's owner by testing one array after another and returns true once it is claimed,
// whether or not the event caused an action. The lists tested inside the change block are the
// exception: their other events end in false.
bool WEP_ctrlDevEventHandler() {
  const auto& d = gWEPDev;
  const int g = gnEventGadgetNo, t = gnCurrentEventType, nIndex = gnEventGadgetArrayIndex;
  const bool bSelect = t == GUI_TYPE_FOCUS || t == GUI_TYPE_LEFT_CLICK;
  if (const int r = rowOf(d.lblLightingDevNo, g, nIndex); r >= 0) {
    if (bSelect) WEP_lblLightingDevNo_Click(r);
    return true;
  }
  if (const int r = rowOf(d.lblCtrlDevNo, g, nIndex); r >= 0) {
    if (bSelect) WEP_lblCtrlDevNo_Click(r);
    return true;
  }
  if (const int r = rowOf(d.lblCueDevNo, g, nIndex); r >= 0) {
    if (bSelect) WEP_lblCueDevNo_Click(r);
    return true;
  }
  // A change goes to the type handler, while focus alone only makes the row current and leaves its
  // type as it is.
  if (const int r = rowOf(d.cboLightingDevType, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_CHANGE) WEP_cboLightingDevType_Click(r);
    else if (t == GUI_TYPE_FOCUS) WEP_setCurrentLightingDevInfo(r);
    return true;
  }
  if (const int r = rowOf(d.cboCtrlDevType, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_CHANGE) WEP_cboCtrlDevType_Click(r);
    else if (t == GUI_TYPE_FOCUS) WEP_setCurrentCtrlDevInfo(r);
    return true;
  }
  if (const int r = rowOf(d.cboCueDevType, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_CHANGE) WEP_cboCueDevType_Click(r);
    else if (t == GUI_TYPE_FOCUS) WEP_setCurrentCueDevInfo(r);
    return true;
  }
  // A name field entered makes its row current, as a control-send name does:
  // checking it there would find nothing typed yet, while its row's pane
  // must be the one shown.
  if (const int r = rowOf(d.txtLightingLogicalDev, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentLightingDevInfo(r);
    else if (t == GUI_TYPE_LOST_FOCUS) validateOnLostFocus(WEP_txtLightingLogicalDev_Validate, r);
    return true;
  }
  if (const int r = rowOf(d.txtCtrlLogicalDev, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentCtrlDevInfo(r);
    else if (t == GUI_TYPE_LOST_FOCUS) validateOnLostFocus(WEP_txtCtrlLogicalDev_Validate, r);
    return true;
  }
  if (g == d.txtHTTPStart) {
    if (t == GUI_TYPE_CHANGE) WEP_txtHTTPStart_Change();
    else if (t == GUI_TYPE_LOST_FOCUS) validateOnLostFocus([](int) { return WEP_txtHTTPStart_Validate(); }, 0);
    return true;
  }
  // The three fields share one branch, and g then tells which handler to call. validatorOf cannot
  // return null here, as it tests the same arrays with the same index.
  if (rowOf(d.txtRemoteHost, g, nIndex) >= 0 || rowOf(d.txtRemotePort, g, nIndex) >= 0 ||
      rowOf(d.txtLocalPort, g, nIndex) >= 0) {
    if (t == GUI_TYPE_CHANGE)
      g == d.txtRemoteHost[0] ? WEP_txtRemoteHost_Change() : g == d.txtRemotePort[0] ? WEP_txtRemotePort_Change()
                                                                                    : WEP_txtLocalPort_Change();
    else if (t == GUI_TYPE_LOST_FOCUS) validateOnLostFocus(validatorOf(g, nIndex), nIndex);
    return true;
  }
  if (const int r = std::max(rowOf(d.txtNetworkReceiveMsg, g, nIndex), rowOf(d.txtNetworkReplyMsg, g, nIndex)); r >= 0) {
    if (t == GUI_TYPE_LOST_FOCUS) validateOnLostFocus(validatorOf(g, nIndex), r);
    return true;
  }
  if (g == d.chkNetworkReplyMsgAddCR || g == d.chkNetworkReplyMsgAddLF) {
    if (t == GUI_TYPE_LEFT_CLICK)
      g == d.chkNetworkReplyMsgAddCR ? WEP_chkNetworkReplyMsgAddCR_Click() : WEP_chkNetworkReplyMsgAddLF_Click();
    return true;
  }
  if (rowOf(d.chkNetworkDummy, g, nIndex) >= 0 || rowOf(d.cmdCompIPAddresses, g, nIndex) >= 0) {
    if (t == GUI_TYPE_LEFT_CLICK) g == d.chkNetworkDummy[0] ? WEP_chkNetworkDummy_Click() : WEP_cmdCompIPAddresses_Click();
    return true;
  }
  // This must come before the change block, which returns false for a change it does not know:
  // placed after it, the DMX lists would lose their change events.
  if (dmxEvent(g, t, nIndex)) return true;
  if (t == GUI_TYPE_CHANGE) {
    // The table fits only arrays of exactly two gadgets, the type its reference member names; the
    // row found is handed to the handler.
    const struct {
      const tyGadgetRow<2>& a;
      void (*fn)(int);
    } kSerial[] = {{d.cboRS232Port, WEP_cboRS232Port_Click},
                   {d.cboRS232BaudRate, WEP_cboRS232BaudRate_Click},
                   {d.cboRS232DataBits, WEP_cboRS232DataBits_Click},
                   {d.cboRS232StopBits, WEP_cboRS232StopBits_Click},
                   {d.cboRS232Parity, WEP_cboRS232Parity_Click},
                   {d.cboRS232Handshaking, WEP_cboRS232Handshaking_Click},
                   {d.cboRS232RTSEnable, WEP_cboRS232RTSEnable_Click},
                   {d.cboRS232DTREnable, WEP_cboRS232DTREnable_Click}};
    for (const auto& r : kSerial)
      if (const int n = rowOf(r.a, g, nIndex); n >= 0) {
        r.fn(n);
        return true;
      }
    if (rowOf(d.cboNetworkRole, g, nIndex) >= 0 || rowOf(d.cboNetworkProtocol, g, nIndex) >= 0) {
      g == d.cboNetworkRole[0] ? WEP_cboNetworkRole_Click() : WEP_cboNetworkProtocol_Click();
      return true;
    }
    // These are single gadgets, told by number alone. Null means none matched, and the search goes
    // on with the lists that have rows.
    void (*fn)() = g == d.cboCtrlMethod         ? WEP_cboCtrlMethod_Click
                   : g == d.cboMidiDevId        ? WEP_cboMidiDevId_Click
                   : g == d.cboMSCCommandFormat ? WEP_cboMSCCommandFormat_Click
                   : g == d.cboGoMacro          ? WEP_cboGoMacro_Click
                   : g == d.cboMidiChannel      ? WEP_cboMidiChannel_Click
                   : g == d.cboMidiOutPort      ? WEP_cboMidiOutPort_Click
                   : g == d.cboMidiInPort       ? WEP_cboMidiInPort_Click
                   : g == d.cboCtrlRemoteDev    ? WEP_cboCtrlRemoteDev_Click
                   : g == d.cboCueRemoteDev     ? WEP_cboCueRemoteDev_Click
                   : g == d.cboNetworkMsgFormat ? WEP_cboNetworkMsgFormat_Click
                   : g == d.cboDelayBeforeReloadNames ? WEP_cboDelayBeforeReloadNames_Click
                                                : nullptr;
    if (fn) {
      fn();
      return true;
    }
    // The last lists to be tried need their row. A change matching none of them returns false at
    // once, so the branches below never see change events.
    if (const int r = rowOf(d.cboMidiCommand, g, nIndex); r >= 0) WEP_cboMidiCommand_Click(r);
    else if (const int r2 = rowOf(d.cboMidiCC, g, nIndex); r2 >= 0) WEP_cboMidiCC_Click(r2);
    else if (const int r3 = rowOf(d.cboMidiVV, g, nIndex); r3 >= 0) WEP_cboMidiVV_Click(r3);
    else if (const int r4 = rowOf(d.cboNetworkMsgAction, g, nIndex); r4 >= 0) WEP_cboNetworkMsgAction_Click(r4);
    else if (const int r5 = rowOf(d.cboX32Command, g, nIndex); r5 >= 0) WEP_cboX32Command_Click(r5);
    else return false;
    return true;
  }
  // From here on the gadgets act on a left click only; their other events, changes apart, are
  // claimed and ignored.
  if (const int r = rowOf(d.cmdRS232Default, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_LEFT_CLICK) WEP_cmdRS232Default_Click(r);
    return true;
  }
  if (g == d.cmdTestRS232) {
    if (t == GUI_TYPE_LEFT_CLICK) WEP_cmdTestRS232_Click();
    return true;
  }
  if (g == d.cmdTestNetwork) {
    if (t == GUI_TYPE_LEFT_CLICK) WEP_cmdTestNetwork_Click();
    return true;
  }
  if (g == d.cmdTestMidi) {
    if (t == GUI_TYPE_LEFT_CLICK) WEP_cmdTestMidi_Click();
    return true;
  }
  if (g == d.chkForMTC) {
    if (t == GUI_TYPE_LEFT_CLICK) WEP_chkForMTC_Click();
    return true;
  }
  return false;
}

// Validates a field on request rather than on leaving it. Returns 1 when the gadget has no
// validation here or none is due, and 0 while one remains due. The number indexes the properties
// unchecked, so it must be one that WEP_isCtrlDevTextField would find in range.
int WEP_valCtrlDevGadget(int nGadgetNo) {
  const tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  int (*fn)(int) = validatorOf(r.nGadgetNoForEvHdlr, r.nArrayIndex);
  if (!fn || !r.bValidationReqd) return 1;
  if (fn(r.nArrayIndex)) markValidationOK(nGadgetNo);
  else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = nGadgetNo;
  // The flag is read again after the check, so the answer follows what the flag now says and not
  // fn's result.
  return gaGadgetProps[nGadgetNo - 4096].bValidationReqd ? 0 : 1;
}
