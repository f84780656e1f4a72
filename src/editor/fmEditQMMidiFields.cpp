// The control-send panel's MIDI fields: the message type, the channel (or
// MSC device id), the two parameters and the FIRE macro, each choice stored
// under undo with what the next new message starts from; a value typed into
// one of the four value lists must match an item of the list.
#include <string>

#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/CuePanelControl.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace ctrlsend;

bool gbInMsgTypeClick = false;

namespace {

tyCtrlSend* shownMessage() {
  const int r = grWQM.nCtrlSendRow;
  if (nEditSubPtr <= 0 || r < 0 || r >= JIX_MAX_CTRL_SEND) return nullptr;
  return &aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)];
}

void refresh(int32_t h, int nNew) {
  buildCtrlSendMessage(-1);
  buildDisplayInfoForCtrlSend(aSub[nEditSubPtr], grWQM.nCtrlSendRow);
  updateCtrlSendGrid(-1, 0);
  postChangeSubL(h, nNew, -5, grWQM.nCtrlSendRow);
}

// One value click: the list position (less one for all but the channel)
// stored under undo described by the row's caption.
void storeValue(int nCombo, int nLabel, int tyCtrlSend::*pField, int nOffset, int* pLastUsed) {
  tyCtrlSend* m = shownMessage();
  if (!m) return;
  const int nNew = guiGetGadgetState(nCombo) < 0 ? (nOffset ? -1 : 0) : guiGetGadgetState(nCombo) - nOffset;
  if (pLastUsed) {
    *pLastUsed = nNew;
    if (pLastUsed != &grCtrlSendLastUsed.nChannel) grCtrlSendLastUsed.nParamsMsgType = m->nMSMsgType;
  }
  if (m->*pField == nNew) return;  // the same value again: nothing to store or undo
  const int32_t h = preChangeSubL(m->*pField, guiGetGadgetText(nLabel), -5, JIX_UNDO_ACTION_CHANGE, grWQM.nCtrlSendRow);
  m->*pField = nNew;
  if (pField == &tyCtrlSend::nMSParam2) WQM_fcCboMsCommand();  // for MSC it is the command
  refresh(h, nNew);
}

// A typed value: it must name an item of the list; then it counts as chosen.
int validateTyped(int nCombo, int nLabel, void (*click)()) {
  if (grWQM.bValidating) return 1;
  grWQM.bValidating = true;
  const int nFocus = guiGetActiveGadget(WET);
  const int n = validateCBOField(nCombo, guiGetGadgetText(nLabel));
  if (n < 0) {
    grWQM.bValidating = false;
    return 0;
  }
  if (n != guiGetGadgetState(nCombo)) guiSetGadgetState(nCombo, n);
  click();
  if (nFocus > 0 && guiIsGadget(nFocus)) guiSetActiveGadget(nFocus);
  grWQM.bValidating = false;
  return 1;
}

}  // namespace

void WQM_cboMSChannel_Click() {
  storeValue(gWQM.cboMSChannel, gWQM.lblChannel, &tyCtrlSend::nMSChannel, 0, &grCtrlSendLastUsed.nChannel);
}
void WQM_cboMSParam1_Click() {
  if (gbInMsgTypeClick || guiGetGadgetState(gWQM.cboMSParam1) < 0) return;
  storeValue(gWQM.cboMSParam1, gWQM.lblParam1, &tyCtrlSend::nMSParam1, 1, &grCtrlSendLastUsed.nParam1);
}
void WQM_cboMSParam2_Click() {
  if (gbInMsgTypeClick) return;
  storeValue(gWQM.cboMSParam2, gWQM.lblParam2, &tyCtrlSend::nMSParam2, 1, &grCtrlSendLastUsed.nParam2);
}
void WQM_cboMSMacro_Click() {
  if (gbInMsgTypeClick) return;
  storeValue(gWQM.cboMSMacro, gWQM.lblMSMacro, &tyCtrlSend::nMSMacro, 1, nullptr);
}

int WQM_cboMSChannel_Validate() { return validateTyped(gWQM.cboMSChannel, gWQM.lblChannel, WQM_cboMSChannel_Click); }
int WQM_cboMSParam1_Validate() { return validateTyped(gWQM.cboMSParam1, gWQM.lblParam1, WQM_cboMSParam1_Click); }
int WQM_cboMSParam2_Validate() { return validateTyped(gWQM.cboMSParam2, gWQM.lblParam2, WQM_cboMSParam2_Click); }
int WQM_cboMSMacro_Validate() { return validateTyped(gWQM.cboMSMacro, gWQM.lblMSMacro, WQM_cboMSMacro_Click); }

void WQM_cboMSMsgType_Click() {
  tyCtrlSend* m = shownMessage();
  if (gbInDisplaySub || !m) return;
  const int c = gWQM.cboMSMsgType, n = guiGetGadgetState(c);
  // The stored type again is the panel's own selection coming back as a
  // change: it must not count as a choice (it would overwrite what the next
  // message starts from).
  if ((n >= 0 ? static_cast<int>(guiGetGadgetItemData(c, n)) : -1) == m->nMSMsgType) return;
  WQM_applyMsgType();
}

void WQM_applyMsgType() {
  tyCtrlSend* m = shownMessage();
  if (gbInDisplaySub || !m) return;
  const int c = gWQM.cboMSMsgType, n = guiGetGadgetState(c);
  int t = n >= 0 ? static_cast<int>(guiGetGadgetItemData(c, n)) : -1;
  gbInMsgTypeClick = true;
  if (t == kFile) {
    // A sub-cue holds at most one MIDI file.
    for (int i = 0; i < JIX_MAX_CTRL_SEND; i++)
      if (i != grWQM.nCtrlSendRow && isMidiFileMessage(aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(i)])) {
        valErrMsg(c, Lang("WQM", "OnlyOneFile"));
        guiSetGadgetState(c, 0);
        t = 0;
        break;
      }
  }
  const int32_t h = preChangeSubL(m->nMSMsgType, guiGetGadgetText(gWQM.lblMsgType), -5, JIX_UNDO_ACTION_CHANGE,
                                  grWQM.nCtrlSendRow);
  if (t != m->nMSMsgType && (m->nMSMsgType == kNoteOn || m->nMSMsgType == kNoteOff)) m->nMSParam2 = -1;
  m->nMSMsgType = t;
  grCtrlSendLastUsed.nMsgType = t;
  // An MSC device id above 16 names no MIDI channel: a channelled type takes
  // the remembered channel then, as a message without a channel does.
  const bool bChannelled = t >= kPC127 && t <= kNoteOff;
  if (m->nCSDevType == kDevMidi && (m->nMSChannel < 1 || (bChannelled && m->nMSChannel > 16)))
    m->nMSChannel = grCtrlSendLastUsed.nChannel;
  if (bChannelled && m->nMSChannel > 16) m->nMSChannel = 0;
  WQM_fcCboMsMsgType();
  WQM_fcCboMsCommand();
  refresh(h, t);
  WQM_resetSubDescrIfReqd();
  WQM_setCtrlSendTestButtons();
  gbInMsgTypeClick = false;
}
