// The MIDI area of the control-send panel follows the current message's type
// (which container shows, the captions and value lists of the channel and
// parameter rows) and, for MIDI Show Control, its command (which data rows
// show, in which places). Every list starts with an empty item for unset.
#include <functional>
#include <string>
#include <utility>

#include "common/Codecs.h"
#include "common/Hex.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/fmEditQM.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorFrameHelpers.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace ctrlsend;

namespace {

const char* const kQChars = "0123456789.";

std::string W(const char* sKey) { return Lang("WQM", sKey); }

// The message of the grid's current row, nullptr with none.
tyCtrlSend* currentMessage() {
  if (nEditSubPtr <= 0 || !guiIsGadget(gWQM.grdCtrlSends)) return nullptr;
  const int r = guiGetGadgetState(gWQM.grdCtrlSends);
  if (r < 0 || r >= JIX_MAX_CTRL_SEND) return nullptr;
  return &aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)];
}

// The list: the empty item, then item(v) for each v from nFirst to nLast.
void fillList(int nCombo, int nFirst, int nLast, const std::function<std::string(int)>& item) {
  guiClearGadgetItems(nCombo);
  guiAddGadgetItem(nCombo, -1, "");
  for (int v = nFirst; v <= nLast; v++) guiAddGadgetItem(nCombo, -1, item(v));
}
// "D  (HHH)" and "HHH  name".
std::string decimalFirst(int v) { return std::to_string(v) + "  (" + decToHex2(v) + "H)"; }
std::string hexFirst(int v, const std::string& sName) { return decToHex2(v) + "H  " + sName; }
// The command format's description; none for a format without one.
std::string formatName(int f) { return Lang("MIDI", "MSC_Cmd$" + decToHex2(f), ""); }

// Selects item nIndex when the value fits the list (0..nMax), else none.
void selectIf(int nCombo, int nValue, int nMax, int nIndex) {
  guiSetGadgetState(nCombo, nValue >= 0 && nValue <= nMax ? nIndex : -1);
}

void showRow(int nLabel, int nCombo, const std::string& sCaption, int nWidth = -1) {
  guiSetGadgetText(nLabel, sCaption);
  if (nWidth > 0) guiResizeGadget(nCombo, GUI_KEEP, GUI_KEEP, subpanel::sx(nWidth), GUI_KEEP);
  setVisible(nLabel, 1);
  setVisible(nCombo, 1);
}

void channelRow(const tyCtrlSend& m) {
  showRow(gWQM.lblChannel, gWQM.cboMSChannel, W("Channel"));
  fillList(gWQM.cboMSChannel, 1, 16, [](int v) { return std::to_string(v); });
  guiSetGadgetState(gWQM.cboMSChannel, m.nMSChannel >= 1 && m.nMSChannel <= 16 ? m.nMSChannel : -1);
}

// A parameter row of 0 to 127 in decimal first.
void valueRow(int nLabel, int nCombo, const std::string& sCaption, int nValue) {
  showRow(nLabel, nCombo, sCaption, 80);
  fillList(nCombo, 0, 127, decimalFirst);
  selectIf(nCombo, nValue, 127, nValue + 1);
}

void hideParam2() {
  guiClearGadgetItems(gWQM.cboMSParam2);
  setVisible(gWQM.lblParam2, 0);
  setVisible(gWQM.cboMSParam2, 0);
}

void noteRows(tyCtrlSend& m) {
  channelRow(m);
  valueRow(gWQM.lblParam1, gWQM.cboMSParam1, W("Note#"), m.nMSParam1);
  const bool bOn = m.nMSMsgType == kNoteOn;
  // A note's velocity is never shown unset: on plays at full, off at none.
  if (m.nMSParam2 < 0 || m.nMSParam2 > 127) m.nMSParam2 = bOn ? 127 : 0;
  valueRow(gWQM.lblParam2, gWQM.cboMSParam2, "Velocity", m.nMSParam2);
  const int n = gWQM.lblMSMsgTypeEmphasis;
  guiSetGadgetText(n, "(" + W(bOn ? "NoteON" : "NoteOFF") + ")");
  guiSetGadgetColor(n, GUI_COLOR_FRONT, bOn ? editorbuild::rgb(0, 128, 0) : editorbuild::rgb(255, 0, 0));
  guiSetGadgetColor(n, GUI_COLOR_BACK, editorbuild::rgb(255, 255, 255));
  setVisible(n, 1);
}

void mscRows(const tyCtrlSend& m) {
  showRow(gWQM.lblChannel, gWQM.cboMSChannel, W("DeviceId"));
  fillList(gWQM.cboMSChannel, 0, 127, [](int v) { return hexFirst(v, std::to_string(v)); });
  guiSetGadgetState(gWQM.cboMSChannel, m.nMSChannel >= 1 && m.nMSChannel <= 128 ? m.nMSChannel : -1);
  showRow(gWQM.lblParam1, gWQM.cboMSParam1, W("CommandFormat"), 190);
  fillList(gWQM.cboMSParam1, 0, 127, [](int v) { return hexFirst(v, formatName(v)); });
  selectIf(gWQM.cboMSParam1, m.nMSParam1, 127, m.nMSParam1 + 1);
  showRow(gWQM.lblParam2, gWQM.cboMSParam2, W("Command"), 190);
  fillList(gWQM.cboMSParam2, 0, 30, [](int v) { return hexFirst(v, decodeMSCCommand(v)); });
  selectIf(gWQM.cboMSParam2, m.nMSParam2, 30, m.nMSParam2 + 1);
}

void structuredRows(tyCtrlSend& m) {
  switch (m.nMSMsgType) {
    case kPC127:
    case kPC128:
      channelRow(m);
      showRow(gWQM.lblParam1, gWQM.cboMSParam1, W("Program#"), 80);
      if (m.nMSMsgType == kPC128)
        fillList(gWQM.cboMSParam1, 1, 128, [](int n) { return std::to_string(n) + "  (" + decToHex2(n - 1) + "H)"; });
      else
        fillList(gWQM.cboMSParam1, 0, 127, decimalFirst);
      selectIf(gWQM.cboMSParam1, m.nMSParam1, 127, m.nMSParam1 + 1);
      hideParam2();
      break;
    case kCC:
      channelRow(m);
      showRow(gWQM.lblParam1, gWQM.cboMSParam1, W("Control#"), 80);
      fillList(gWQM.cboMSParam1, 0, 127, decimalFirst);
      selectIf(gWQM.cboMSParam1, m.nMSParam1, 127, m.nMSParam1 + 1);
      valueRow(gWQM.lblParam2, gWQM.cboMSParam2, W("Value"), m.nMSParam2);
      break;
    case kNoteOn:
    case kNoteOff: noteRows(m); break;
    case kMSC: mscRows(m); break;
    default: break;
  }
}

// A data row of the MSC area at row r (from 1), its caption, tip and characters.
void dataRow(int nLabel, int nField, int r, const std::string& sCaption, const std::string& sTip,
             const char* sChars) {
  const int y = gWQM.nMSCRowsTop + (r - 1) * gWQM.nMSCRowHeight;
  guiResizeGadget(nField, GUI_KEEP, y, GUI_KEEP, GUI_KEEP);
  guiResizeGadget(nLabel, GUI_KEEP, y + gWQM.nMSCLabelYOffset, GUI_KEEP, GUI_KEEP);
  guiSetGadgetText(nLabel, sCaption);
  jixGadgetToolTip(nField, sTip);
  setValidChars(nField, sChars);
  // A Q number is a cue number sent as written, its parts between points:
  // it is no fraction, and shows no language's decimal comma.
  guiSetGadgetDecimalMark(nField, '.');
  setVisible(nLabel, 1);
  setVisible(nField, 1);
}
void qNumberRow(int r) { dataRow(gWQM.lblQNumber, gWQM.txtQNumber, r, W("lblQNumber1"), W("txtQNumber1TT"), kQChars); }
void qListRow(int r) { dataRow(gWQM.lblQList, gWQM.txtQList, r, W("lblQList1"), W("txtQList1TT"), kQChars); }
void qPathRow(int r) { dataRow(gWQM.lblQPath, gWQM.txtQPath, r, W("lblQPath1"), W("txtQPath1TT"), kQChars); }

// The file's name and times, as a browse shows them; all blank without a
// file, so that a message given the type shows no other message's file.
void showMidiFile(int k) {
  const tyAud* a = k >= 0 ? &aAud[k] : nullptr;
  guiSetGadgetText(gWQM.txtMidiFile, a ? getFileNamePart(a->sFileName) : "");
  guiSetGadgetText(gWQM.txtFileDuration, a ? timeToStringBWZ(a->nFileDuration) : "");
  guiSetGadgetText(gWQM.txtCueDuration, a ? timeToStringBWZ(a->nCueDuration) : "");
  guiSetGadgetText(gWQM.txtStartAt, a ? timeToStringBWZ(a->nStartAt) : "");
  guiSetGadgetText(gWQM.txtEndAt, a ? timeToStringBWZ(a->nEndAt) : "");
  // A start or end is kept in the file's item: before the first choice of a
  // file there is none to keep a typed time in.
  setEnabled(gWQM.txtStartAt, k > 0 ? 1 : 0);
  setEnabled(gWQM.txtEndAt, k > 0 ? 1 : 0);
}

}  // namespace

void WQM_fcCboMsMsgType() {
  if (grProd.nDevMapPtr < 0) return;
  tyCtrlSend* p = currentMessage();
  if (!p) return;
  tyCtrlSend& m = *p;
  setVisible(gWQM.lblMSMsgTypeEmphasis, 0);
  const int t = m.nMSMsgType;
  if (t != kFree) WQM_endMidiCaptureIfArmed();  // its field is hidden
  if ((t >= kPC127 && t <= kMSC) || t == kFree || t == kOSCMidi || t == kFile) m.bMidiSend = true;
  structuredRows(m);
  if (t == kFree) {
    guiSetGadgetState(gWQM.cboMFEntryMode, indexForComboBoxData(gWQM.cboMFEntryMode, 1, -1));
    setEnabled(gWQM.cboMFEntryMode, 0);
    guiSetGadgetText(gWQM.txtMFEnteredString, m.sEnteredString);
    setUpperCase(gWQM.txtMFEnteredString, 1);
    setValidChars(gWQM.txtMFEnteredString, "0123456789ABCDEF ");
  } else if (t == kOSCMidi) {
    guiSetGadgetText(gWQM.txtOMEnteredString, m.sEnteredString);
  } else if (t == kFile) {
    nEditAudPtr = m.nMidiFileAudPtr;
    showMidiFile(m.nMidiFileAudPtr);
  }
  setVisible(gWQM.cntMidiFreeFormat, t == kFree);
  setVisible(gWQM.cntOSCOverMidi, t == kOSCMidi);
  setVisible(gWQM.cntMidiFile, t == kFile);
  setVisible(gWQM.cntMidiStructured, t >= kPC127 && t <= kMMC);
}

void WQM_fcCboMsCommand() {
  for (int g : {gWQM.lblQNumber, gWQM.txtQNumber, gWQM.lblQList, gWQM.txtQList, gWQM.lblQPath, gWQM.txtQPath,
                gWQM.lblMSMacro, gWQM.cboMSMacro})
    setVisible(g, 0);
  const tyCtrlSend* p = currentMessage();
  if (!p || p->nMSMsgType != kMSC) return;
  // The fields a command shows hold this message's texts, never those an
  // earlier message left in them; their change events find nothing new.
  for (const auto& [g, sText] : {std::pair{gWQM.txtQNumber, &p->sMSQNumber}, std::pair{gWQM.txtQList, &p->sMSQList},
                                 std::pair{gWQM.txtQPath, &p->sMSQPath}})
    if (guiGetGadgetText(g) != *sText) guiSetGadgetText(g, *sText);
  switch (mscCommandGroup(p->nMSParam2)) {
    case tyMSCGroup::QNumber:
      qNumberRow(1);
      qListRow(2);
      qPathRow(3);
      break;
    case tyMSCGroup::Set:
      dataRow(gWQM.lblQNumber, gWQM.txtQNumber, 1, W("lblQNumber6"), W("txtQNumber6TT"), "0123456789");
      dataRow(gWQM.lblQList, gWQM.txtQList, 2, W("lblQList6"), W("txtQList6TT"), "0123456789");
      break;
    case tyMSCGroup::Fire:
      // The list built afresh shows the macro the message holds (and sends):
      // one chosen before another command or type was tried is kept.
      fillList(gWQM.cboMSMacro, 0, 127, decimalFirst);
      if (p->nMSMacro >= 0 && p->nMSMacro <= 127) guiSetGadgetState(gWQM.cboMSMacro, p->nMSMacro + 1);
      setVisible(gWQM.lblMSMacro, 1);
      setVisible(gWQM.cboMSMacro, 1);
      break;
    case tyMSCGroup::CueList: qListRow(1); break;
    case tyMSCGroup::CuePath: qPathRow(1); break;
    case tyMSCGroup::None: break;
  }
}
