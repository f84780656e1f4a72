// The text shown under the control-send grid for one message: MIDI bytes in
// hexadecimal with named placeholders for what is still unset, or the serial,
// network, OSC, HTTP or lighting text as its sender builds it. Computed
// afresh each time, never stored.
#include <string>

#include "common/Hex.h"
#include "control/DMX.h"
#include "control/HTTPControl.h"
#include "control/MIDI.h"
#include "control/NetworkSend.h"
#include "control/RS232.h"
#include "editor/CueEditor.h"
#include "editor/fmEditQM.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace ctrlsend;

tyMSCGroup ctrlsend::mscCommandGroup(int nCommand) {
  switch (nCommand) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 11:
    case 16: return tyMSCGroup::QNumber;
    case 6: return tyMSCGroup::Set;
    case 7: return tyMSCGroup::Fire;
    case 27:
    case 28: return tyMSCGroup::CueList;
    case 29:
    case 30: return tyMSCGroup::CuePath;
    default: return tyMSCGroup::None;
  }
}

namespace {

// A blank and the byte's two digits, or a blank and the placeholder.
std::string byteOr(int nValue, const char* sPlaceholder) {
  return nValue < 0 ? std::string(" ") + sPlaceholder : " " + decToHex2(nValue);
}

// Each character of the text as a blank and its two hexadecimal digits.
std::string charBytes(const std::string& sText) {
  const std::string sHex = stringToHexString(sText, -1);
  std::string s;
  for (size_t i = 0; i + 1 < sHex.size(); i += 2) s += " " + sHex.substr(i, 2);
  return s;
}

// A 14-bit number as two data bytes, least significant first.
std::string fourteenBits(const std::string& sText, const char* sPlaceholder) {
  if (sText.empty()) return std::string(" ") + sPlaceholder;
  const int n = leadingDigits(sText);
  const int nCoarse = n > 127 ? n / 128 : 0;
  return " " + decToHex2(n - nCoarse * 128) + " " + decToHex2(nCoarse);
}

std::string mscCommandData(const tyCtrlSend& m) {
  switch (mscCommandGroup(m.nMSParam2)) {
    case tyMSCGroup::QNumber: {
      std::string s = charBytes(m.sMSQNumber);
      if (!m.sMSQList.empty() || !m.sMSQPath.empty()) s += " 00" + charBytes(m.sMSQList);
      if (!m.sMSQPath.empty()) s += " 00" + charBytes(m.sMSQPath);
      return s;
    }
    case tyMSCGroup::Set:
      return fourteenBits(m.sMSQNumber, "<control number>") + fourteenBits(m.sMSQList, "<control value>");
    case tyMSCGroup::Fire: return byteOr(m.nMSMacro, "<macro number>");
    case tyMSCGroup::CueList: return charBytes(m.sMSQList);
    case tyMSCGroup::CuePath: return charBytes(m.sMSQPath);
    case tyMSCGroup::None: break;
  }
  return "";
}

std::string midiText(const tyCtrlSend& m) {
  static const char kDigits[] = "0123456789ABCDEF";
  const std::string sChannel =
      m.nMSChannel <= 0 ? "<channel>" : std::string(1, kDigits[(m.nMSChannel - 1) & 15]);
  switch (m.nMSMsgType) {
    case kPC127:
    case kPC128: return "C" + sChannel + byteOr(m.nMSParam1, "<program_change_number>");
    case kCC: return "B" + sChannel + byteOr(m.nMSParam1, "<control_number>") + byteOr(m.nMSParam2, "<value>");
    case kNoteOn: return "9" + sChannel + byteOr(m.nMSParam1, "<note_number>") + byteOr(m.nMSParam2, "<velocity>");
    case kNoteOff: return "8" + sChannel + byteOr(m.nMSParam1, "<note_number>") + byteOr(m.nMSParam2, "<velocity>");
    case kMSC:
      return "F0 7F" + byteOr(m.nMSChannel <= 0 ? -1 : m.nMSChannel - 1, "<device_id>") + " 02" +
             byteOr(m.nMSParam1, "<command_format>") + byteOr(m.nMSParam2, "<command>") + mscCommandData(m) + " F7";
    case kFree: return m.sEnteredString;
    default: return "";  // none chosen, MMC, OSC over MIDI, MIDI file
  }
}

}  // namespace

tyCtrlSendText ctrlSendMessageText(int pSubPtr, int nItem) {
  tyCtrlSendText r;
  const tyCtrlSend& m = aSub[pSubPtr].aCtrlSend[static_cast<size_t>(nItem)];
  switch (m.nCSDevType) {
    case kDevMidi: r.sText = midiText(m); break;
    case kDevRS232: r.sText = buildSendString(pSubPtr, nItem, true); break;
    case kDevNetwork:
      r.sText = buildNetworkSendString(pSubPtr, nItem, true);
      if (aSub[pSubPtr].aCtrlSend[static_cast<size_t>(nItem)].bIsOSC) r.nBox = tyCtrlSendBox::OSC;
      break;
    case kDevHTTP:
      r.sText = buildHTTPSendString(pSubPtr, nItem, true);
      r.nBox = tyCtrlSendBox::HTTP;
      break;
    case kDevDMX: r.sText = buildDMXValuesString(pSubPtr, true); break;
    default: break;
  }
  return r;
}

void buildCtrlSendMessage(int nItem) {
  if (!guiIsGadget(gWQM.txtMidiMsg) || nEditSubPtr <= 0) return;
  if (nItem < 0) nItem = guiGetGadgetState(gWQM.grdCtrlSends);
  if (nItem < 0 || nItem >= JIX_MAX_CTRL_SEND) {
    guiSetGadgetText(gWQM.txtMidiMsg, "");
    guiSetGadgetText(gWQM.txtHTTPMsg, "");
    jixGadgetToolTip(gWQM.txtHTTPMsg, "");
    guiSetGadgetText(gWQM.txtOSCMsg, "");
    return;
  }
  const tyCtrlSendText t = ctrlSendMessageText(nEditSubPtr, nItem);
  setVisible(gWQM.cntMidiMsg, t.nBox == tyCtrlSendBox::Midi);
  setVisible(gWQM.cntOSCMsg, t.nBox == tyCtrlSendBox::OSC);
  setVisible(gWQM.cntHTTP2, t.nBox == tyCtrlSendBox::HTTP);
  switch (t.nBox) {
    case tyCtrlSendBox::Midi: guiSetGadgetText(gWQM.txtMidiMsg, t.sText); break;
    case tyCtrlSendBox::OSC: guiSetGadgetText(gWQM.txtOSCMsg, t.sText); break;
    case tyCtrlSendBox::HTTP:
      guiSetGadgetText(gWQM.txtHTTPMsg, t.sText);
      jixGadgetToolTip(gWQM.txtHTTPMsg, t.sText);
      break;
  }
}
