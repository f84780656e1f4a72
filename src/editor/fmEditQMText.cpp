// The control-send panel's free-text fields: the entered strings of each
// kind of message and the MSC Q number, list and path. Each keystroke is
// stored into the message under undo and its texts and grid row follow; only
// a free-format OSC text is refused, when the field is left, if it does not
// parse.
#include <string>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/OSC.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace ctrlsend;

namespace {

// Which messages a field belongs to: the panel fills the fields of the
// message shown, and those fills come back as change events, possibly after
// another message was chosen; a field only writes into a message of its kind.
enum class tyKind { MidiFree, OSCMidi, Serial, Network, OSC, HTTP, MSC };

bool ofKind(const tyCtrlSend& m, tyKind k) {
  switch (k) {
    case tyKind::MidiFree: return m.nCSDevType == kDevMidi && m.nMSMsgType == kFree;
    case tyKind::OSCMidi: return m.nCSDevType == kDevMidi && m.nMSMsgType == kOSCMidi;
    case tyKind::Serial: return m.nCSDevType == kDevRS232;
    case tyKind::Network: return m.nCSDevType == kDevNetwork && !m.bIsOSC;
    case tyKind::OSC: return m.nCSDevType == kDevNetwork && m.bIsOSC;
    case tyKind::HTTP: return m.nCSDevType == kDevHTTP;
    case tyKind::MSC: return m.nCSDevType == kDevMidi && m.nMSMsgType == kMSC;
  }
  return false;
}

tyCtrlSend* shownMessage() {
  const int r = grWQM.nCtrlSendRow;
  if (nEditSubPtr <= 0 || r < 0 || r >= JIX_MAX_CTRL_SEND) return nullptr;
  return &aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)];
}

// Stores the field's text (trimmed for the Q fields) under one undo step
// described by the field's caption; the message's texts and row follow.
void storeText(int nField, int nCaption, std::string tyCtrlSend::*pValue, tyKind k) {
  tyCtrlSend* m = shownMessage();
  if (!m || !ofKind(*m, k)) return;
  const bool bTrim = k == tyKind::MSC;
  const std::string sText = bTrim ? trimBlanks(guiGetGadgetText(nField)) : guiGetGadgetText(nField);
  if (m->*pValue == sText) return;  // the panel's own fill: nothing changed
  const int r = grWQM.nCtrlSendRow;
  const int32_t h = preChangeSubS(m->*pValue, guiGetGadgetText(nCaption), -5, JIX_UNDO_ACTION_CHANGE, r);
  m->*pValue = sText;
  if (pValue == &tyCtrlSend::sMSQNumber) grCtrlSendLastUsed.sQNumber = sText;
  // The sender and the checks take a free-format OSC message from the
  // entered string, its summary from the item string: both hold the text.
  if (k == tyKind::OSC) m->sOSCItemString = m->sEnteredString;
  buildCtrlSendMessage(-1);
  buildDisplayInfoForCtrlSend(aSub[nEditSubPtr], r);
  updateCtrlSendGrid(-1, 0);
  // The free-format text is the OSC message's item, which its summary names:
  // a default description follows it as it follows the item of the others.
  if (k == tyKind::OSC) WQM_resetSubDescrIfReqd();
  postChangeSubS(h, sText, -5, r);
}

}  // namespace

void WQM_txtMFEnteredString_Change() {
  storeText(gWQM.txtMFEnteredString, gWQM.lblMFEnteredString, &tyCtrlSend::sEnteredString, tyKind::MidiFree);
}
// The OSC-over-MIDI text is kept in the message as the other entered
// strings are, so that an edit of it reaches the file.
void WQM_txtOMEnteredString_Change() {
  storeText(gWQM.txtOMEnteredString, gWQM.lblOMEnteredString, &tyCtrlSend::sEnteredString, tyKind::OSCMidi);
}
void WQM_txtRSEnteredString_Change() {
  storeText(gWQM.txtRSEnteredString, gWQM.lblRSEnteredString, &tyCtrlSend::sEnteredString, tyKind::Serial);
}
void WQM_txtNWEnteredString_Change() {
  storeText(gWQM.txtNWEnteredString, gWQM.lblNWEnteredString, &tyCtrlSend::sEnteredString, tyKind::Network);
}
void WQM_txtOSCEnteredString_Change() {
  // Stored whether or not it parses; checked when the field is left.
  storeText(gWQM.txtOSCEnteredString, gWQM.lblOSCEnteredString, &tyCtrlSend::sEnteredString, tyKind::OSC);
}
void WQM_txtHTEnteredString_Change() {
  storeText(gWQM.txtHTEnteredString, gWQM.lblHTEnteredString, &tyCtrlSend::sEnteredString, tyKind::HTTP);
}
void WQM_txtQNumber_Change() { storeText(gWQM.txtQNumber, gWQM.lblQNumber, &tyCtrlSend::sMSQNumber, tyKind::MSC); }
void WQM_txtQList_Change() { storeText(gWQM.txtQList, gWQM.lblQList, &tyCtrlSend::sMSQList, tyKind::MSC); }
void WQM_txtQPath_Change() { storeText(gWQM.txtQPath, gWQM.lblQPath, &tyCtrlSend::sMSQPath, tyKind::MSC); }

int WQM_txtOSCEnteredString_Validate() {
  logKeyEvent(buildSubProcName("WQM_txtEnteredString_Validate", nEditSubPtr), "OSC");
  const int g = gWQM.txtOSCEnteredString;
  const std::string sText = guiGetGadgetText(g);
  grWQM.bValidating = false;
  if (oscEnteredStringIsValid(sText)) {
    storeText(g, gWQM.lblOSCEnteredString, &tyCtrlSend::sEnteredString, tyKind::OSC);
    markValidationOK(g);
    return 1;
  }
  const tyCtrlSend* m = shownMessage();
  jixMessageRequester(Lang("Common", "ValErr"),
                      LangWithParams("Errors", "OSCFFInvalid", "'" + (m ? m->sEnteredString : sText) + "'"),
                      MB_OK | MB_ICONERROR);
  return 0;
}
