// The entry mode and line ends of a serial or plain network message: each
// click stored under undo and remembered for the next message, and the text
// box held to upper-case hexadecimal digits and blanks in Hex mode (the
// stored text cleaned of anything else when Hex is chosen).
#include <string>

#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/CuePanelControl.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace ctrlsend;

namespace {

constexpr int kHex = 1;
constexpr const char* kHexChars = "0123456789ABCDEF ";

tyCtrlSend* shownMessage() {
  const int r = grWQM.nCtrlSendRow;
  if (nEditSubPtr <= 0 || r < 0 || r >= JIX_MAX_CTRL_SEND) return nullptr;
  return &aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)];
}

// One click: the new value under undo described by the caption, remembered
// for the next message; the message's text and row follow. Only the pane of
// the message's own device kind speaks for it: the other pane's lists report
// their own fills late, and would otherwise set the shown message's mode.
void storeSetting(int nDevType, int nCaption, int tyCtrlSend::*pMode, bool tyCtrlSend::*pFlag, int nNew) {
  tyCtrlSend* m = shownMessage();
  if (gbInMsgTypeClick || !m || m->nCSDevType != nDevType || (nDevType == kDevNetwork && m->bIsOSC)) return;
  const int nOld = pMode ? m->*pMode : (m->*pFlag ? 1 : 0);
  if (nOld == nNew) return;  // the panel showing the message: no click
  const int r = grWQM.nCtrlSendRow;
  // The list is named by its label, a check box by its own drawn caption.
  const std::string sCaption = pMode ? guiGetGadgetText(nCaption) : getOwnText(nCaption);
  const int32_t h = preChangeSubL(nOld, sCaption, -5, JIX_UNDO_ACTION_CHANGE, r);
  if (pMode) {
    m->*pMode = nNew;
    grCtrlSendLastUsed.nEntryMode = nNew;
    WQM_fcEntryMode();
  } else {
    m->*pFlag = nNew != 0;
    (pFlag == &tyCtrlSend::bAddCR ? grCtrlSendLastUsed.bAddCR : grCtrlSendLastUsed.bAddLF) = nNew != 0;
  }
  buildCtrlSendMessage(-1);
  buildDisplayInfoForCtrlSend(aSub[nEditSubPtr], r);
  updateCtrlSendGrid(-1, 0);
  postChangeSubL(h, nNew, -5, r);
}

int modeChosen(int nCombo) {
  const int n = guiGetGadgetState(nCombo);
  return n >= 0 ? static_cast<int>(guiGetGadgetItemData(nCombo, n)) : -1;
}

}  // namespace

void WQM_cboRSEntryMode_Click() {
  storeSetting(kDevRS232, gWQM.lblRSEntryMode, &tyCtrlSend::nEntryMode, nullptr, modeChosen(gWQM.cboRSEntryMode));
}
void WQM_cboNWEntryMode_Click() {
  storeSetting(kDevNetwork, gWQM.lblNWEntryMode, &tyCtrlSend::nEntryMode, nullptr, modeChosen(gWQM.cboNWEntryMode));
}
void WQM_chkRSAddCR_Click() {
  storeSetting(kDevRS232, gWQM.chkRSAddCR, nullptr, &tyCtrlSend::bAddCR, getOwnState(gWQM.chkRSAddCR) == 1 ? 1 : 0);
}
void WQM_chkRSAddLF_Click() {
  storeSetting(kDevRS232, gWQM.chkRSAddLF, nullptr, &tyCtrlSend::bAddLF, getOwnState(gWQM.chkRSAddLF) == 1 ? 1 : 0);
}
void WQM_chkNWAddCR_Click() {
  storeSetting(kDevNetwork, gWQM.chkNWAddCR, nullptr, &tyCtrlSend::bAddCR, getOwnState(gWQM.chkNWAddCR) == 1 ? 1 : 0);
}
void WQM_chkNWAddLF_Click() {
  storeSetting(kDevNetwork, gWQM.chkNWAddLF, nullptr, &tyCtrlSend::bAddLF, getOwnState(gWQM.chkNWAddLF) == 1 ? 1 : 0);
}

void WQM_fcEntryMode(bool bCleanText) {
  if (nEditSubPtr <= 0) return;
  const int r = guiGetGadgetState(gWQM.grdCtrlSends);
  if (r < 0 || r >= JIX_MAX_CTRL_SEND) return;
  tyCtrlSend& m = aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)];
  const int nText = m.nCSDevType == kDevRS232     ? gWQM.txtRSEnteredString
                    : m.nCSDevType == kDevNetwork ? gWQM.txtNWEnteredString
                                                  : 0;
  if (!nText) return;
  if (m.nEntryMode != kHex) {
    setUpperCase(nText, 0);
    setValidChars(nText, "");
    return;
  }
  setUpperCase(nText, 1);
  setValidChars(nText, kHexChars);
  if (!bCleanText) return;
  // Exact: a lower-case letter is no digit of the set and goes.
  std::string sClean;
  for (const char c : m.sEnteredString)
    if (std::string(kHexChars).find(c) != std::string::npos) sClean += c;
  if (sClean == m.sEnteredString) return;
  m.sEnteredString = sClean;
  guiSetGadgetText(nText, sClean);
}
