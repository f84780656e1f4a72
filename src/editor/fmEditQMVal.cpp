// The checks of one control message before it can be sent, and the undoing
// of a message the grid added that the operator then left as it was, so that
// a stray click on an empty row leaves no half-built message behind.
#include <cctype>
#include <string>
#include <utility>

#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "platform/gui/Gui.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "windows/SubPanels.h"

std::array<tyCtrlSend, JIX_MAX_CTRL_SEND> gaNewCtrlSendItem{};
std::array<bool, JIX_MAX_CTRL_SEND> gaNewCtrlSendItemPending{};
std::array<int, JIX_MAX_CTRL_SEND> gaNewCtrlSendItemSubId{};

using namespace ctrlsend;

namespace {

// The largest number two 7-bit data bytes hold.
constexpr int kMax14Bit = 16383;

// The message's error: the text with the message's number after it.
bool fault(int nGadget, const std::string& sText, int nItem) {
  valErrMsg(nGadget, sText + " (Control Message #" + std::to_string(nItem + 1) + ")");
  return false;
}
// An error that names no message.
bool plainFault(int nGadget, const std::string& sText) {
  valErrMsg(nGadget, sText);
  return false;
}
std::string caption(int nLabel) { return guiIsGadget(nLabel) ? guiGetGadgetText(nLabel) : ""; }

// Blanks removed, an even number of hexadecimal digits and nothing else.
bool isHexBytes(const std::string& sText) {
  size_t nDigits = 0;
  for (const char c : sText) {
    if (c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    nDigits++;
  }
  return nDigits % 2 == 0;
}

// MIDI Show Control sends each character of a Q field as one 7-bit data
// byte: a character outside ASCII (which a production file may hold) has no
// such byte, and the message would never go out.
bool qFieldSendable(int nGadget, const std::string& sText, const char* sField, int nItem) {
  for (const char c : sText)
    if (static_cast<unsigned char>(c) > 0x7F)
      return fault(nGadget, std::string(sField) + " must contain only ASCII characters (MSC sends 7-bit bytes)", nItem);
  return true;
}

// A message whose Q texts make it longer than the send takes is not sent;
// the fault is put on the field that ends the message.
bool fitsOneMessage(const tyCtrlSend& m, int nGadget, int nItem) {
  const size_t n = buildMSC(0, 0, m.nMSParam2, m.sMSQNumber, m.sMSQList, m.sMSQPath, m.nMSMacro).size();
  if (n <= kMSCMaxBytes) return true;
  return fault(nGadget, "The Q fields are too long: the MSC message would be " + std::to_string(n) + " bytes, " +
                            std::to_string(kMSCMaxBytes) + " at most", nItem);
}
// The last of the Q number, list and path that goes into the message.
int lastQField(const tyCtrlSend& m) {
  if (!m.sMSQPath.empty()) return gWQM.txtQPath;
  return m.sMSQList.empty() ? gWQM.txtQNumber : gWQM.txtQList;
}

// A data byte's value none of the lists of 0 to 127 shows (a hand-made or
// damaged file) is no value chosen: the send would refuse it.
bool noDataByte(int nValue) { return nValue < 0 || nValue > 127; }

bool valMSC(const tyCtrlSend& m, int nItem) {
  // Device ids 0 to 7F stand at positions 1 to 128.
  if (m.nMSChannel <= 0 || m.nMSChannel > 128) return fault(gWQM.cboMSChannel, "A Device Id must be selected", nItem);
  if (noDataByte(m.nMSParam1)) return fault(gWQM.cboMSParam1, "A Command Format must be selected", nItem);
  // A command above 30 (a controller value kept through a type change) is
  // none the list shows, and no command the standard has.
  if (m.nMSParam2 < 0 || m.nMSParam2 > 30) return fault(gWQM.cboMSParam2, "A Command must be selected", nItem);
  switch (mscCommandGroup(m.nMSParam2)) {
    case tyMSCGroup::QNumber:
      if (m.sMSQNumber.empty() && !m.sMSQList.empty())
        return fault(gWQM.txtQNumber, "A Q Number must be entered if a Q List is supplied", nItem);
      if (m.sMSQList.empty() && !m.sMSQPath.empty())
        return fault(gWQM.txtQList, "A Q List must be entered if a Q Path is supplied", nItem);
      return qFieldSendable(gWQM.txtQNumber, m.sMSQNumber, "Q Number", nItem) &&
             qFieldSendable(gWQM.txtQList, m.sMSQList, "Q List", nItem) &&
             qFieldSendable(gWQM.txtQPath, m.sMSQPath, "Q Path", nItem) && fitsOneMessage(m, lastQField(m), nItem);
    case tyMSCGroup::Set:
      if (m.sMSQNumber.empty()) return fault(gWQM.txtQNumber, "A Control Number must be entered", nItem);
      if (leadingDigits(m.sMSQNumber) > kMax14Bit)
        return fault(gWQM.txtQNumber, "Control Number must be less than " + std::to_string(kMax14Bit + 1), nItem);
      if (m.sMSQList.empty()) return plainFault(gWQM.txtQList, "A Control Value must be entered");
      if (leadingDigits(m.sMSQList) > kMax14Bit)
        return fault(gWQM.txtQList, "Control Value must be less than " + std::to_string(kMax14Bit + 1), nItem);
      return true;
    case tyMSCGroup::Fire:
      if (noDataByte(m.nMSMacro)) return fault(gWQM.cboMSMacro, "A Macro Number must be selected", nItem);
      return true;
    case tyMSCGroup::CueList:
      if (m.sMSQList.empty()) return fault(gWQM.txtQList, "A Q List must be entered", nItem);
      return qFieldSendable(gWQM.txtQList, m.sMSQList, "Q List", nItem) && fitsOneMessage(m, gWQM.txtQList, nItem);
    case tyMSCGroup::CuePath:
      if (m.sMSQPath.empty()) return fault(gWQM.txtQPath, "A Q Path must be entered", nItem);
      return qFieldSendable(gWQM.txtQPath, m.sMSQPath, "Q Path", nItem) && fitsOneMessage(m, gWQM.txtQPath, nItem);
    case tyMSCGroup::None: break;
  }
  return true;
}

bool valMidiFile(const tyCtrlSend& m) {
  const std::string sFile = m.nMidiFileAudPtr >= 0 ? aAud[m.nMidiFileAudPtr].sFileName : "";
  if (sFile.empty())
    return plainFault(gWQM.txtMidiFile, LangWithParams("Errors", "MustBeEntered", caption(gWQM.lblMidiFile)));
  if (!FileExists(sFile)) return plainFault(gWQM.txtMidiFile, LangWithParams("Errors", "FileNotFound", sFile));
  return true;
}

bool valMidi(const tyCtrlSend& m, int nItem) {
  const int t = m.nMSMsgType;
  const bool bChannelled = t == kPC127 || t == kPC128 || t == kCC || t == kNoteOn || t == kNoteOff;
  // A channel above 16 (an MSC device id kept through a type change, or a
  // hand-made file) is none the list shows: it is no channel chosen.
  if (bChannelled && (m.nMSChannel <= 0 || m.nMSChannel > 16))
    return fault(gWQM.cboMSChannel, "A Channel must be selected", nItem);
  switch (t) {
    case kPC127:
    case kPC128:
      if (noDataByte(m.nMSParam1)) return fault(gWQM.cboMSParam1, "A Program # must be selected", nItem);
      return true;
    case kCC:
      if (noDataByte(m.nMSParam1)) return fault(gWQM.cboMSParam1, "A Control # must be selected", nItem);
      if (noDataByte(m.nMSParam2)) return fault(gWQM.cboMSParam2, "A Value must be selected", nItem);
      return true;
    case kNoteOn:
    case kNoteOff:
      if (noDataByte(m.nMSParam1)) return fault(gWQM.cboMSParam1, "A Note # must be selected", nItem);
      if (noDataByte(m.nMSParam2)) return fault(gWQM.cboMSParam2, "A Velocity must be selected", nItem);
      return true;
    case kMSC: return valMSC(m, nItem);
    case kFree:
      if (trimBlanks(m.sEnteredString).empty())
        return fault(gWQM.txtMFEnteredString, "A MIDI Message must be entered", nItem);
      if (!isHexBytes(m.sEnteredString))
        return fault(gWQM.txtMFEnteredString, "A MIDI Message must be an even number of Hex digits long", nItem);
      return true;
    case kFile: return valMidiFile(m);
    default: return true;  // none chosen, MMC, OSC over MIDI
  }
}

bool valOSC(const tyCtrlSend& m) {
  if (m.nOSCCmdType >= 1 && m.nOSCCmdType <= 5) {
    if (!m.sOSCItemString.empty()) return true;
    const std::string sItem = caption(gWQM.lblOSCItemSelect);
    if (guiIsGadget(gWQM.cboOSCItemSelect) && guiCountGadgetItems(gWQM.cboOSCItemSelect) > 0)
      return plainFault(gWQM.cboOSCItemSelect, LangWithParams("Errors", "MustBeSelected", sItem));
    return plainFault(gWQM.txtOSCItemString, LangWithParams("Errors", "MustBeEntered", sItem));
  }
  if (m.nOSCCmdType == 6) {
    if (!m.sEnteredString.empty()) return true;
    return plainFault(gWQM.txtOSCEnteredString,
                      LangWithParams("Errors", "MustBeEntered", caption(gWQM.lblOSCEnteredString)));
  }
  return plainFault(gWQM.cboOSCCmdType, LangWithParams("Errors", "MustBeSelected", caption(gWQM.lblOSCCmdType)));
}

bool entered(const tyCtrlSend& m) { return !trimBlanks(m.sEnteredString).empty(); }
bool lineEndsDiffer(const tyCtrlSend& m, const tyCtrlSend& c) {
  return m.nEntryMode != c.nEntryMode || m.bAddCR != c.bAddCR || m.bAddLF != c.bAddLF;
}

// Whether a MIDI message holds more than what the grid filled in.
bool midiTouched(const tyCtrlSend& m, const tyCtrlSend& c) {
  if (m.nMSMsgType != c.nMSMsgType || m.nMSChannel != c.nMSChannel) return true;
  switch (m.nMSMsgType) {
    case kPC127:
    case kPC128: return m.nMSParam1 >= 0;
    case kCC: return m.nMSParam1 >= 0 || m.nMSParam2 >= 0;
    // A note's prefilled velocity (127 on, 0 off) counts as untouched.
    case kNoteOn: return m.nMSParam1 >= 0 || (m.nMSParam2 >= 0 && m.nMSParam2 != 127);
    case kNoteOff: return m.nMSParam1 >= 0 || (m.nMSParam2 >= 0 && m.nMSParam2 != 0);
    case kMSC: return m.nMSParam1 >= 0 || m.nMSParam2 >= 0;
    case kFree: return entered(m);
    case kFile: return m.nMidiFileAudPtr >= 0;
    default: return false;
  }
}

// Whether the message differs from the one the grid added enough to keep it.
bool touched(const tyCtrlSend& m, const tyCtrlSend& c) {
  if (m.nCSDevType != c.nCSDevType || m.sCMLogicalDev != c.sCMLogicalDev) return true;
  switch (m.nCSDevType) {
    case kDevMidi: return midiTouched(m, c);
    case kDevRS232: return lineEndsDiffer(m, c) || entered(m);
    case kDevNetwork:
      if (m.bIsOSC) return (m.nOSCCmdType >= 1 && m.nOSCCmdType <= 6 && !m.sOSCItemString.empty()) || entered(m);
      return lineEndsDiffer(m, c) || entered(m);
    case kDevDMX: return !m.sSendString.empty();
    // An HTTP message holds nothing but its request: one with no request
    // typed is what a stray click on an empty row left, and kept it would
    // fail its check and hold the grid on that row until something is typed.
    case kDevHTTP: return entered(m);
    default: return false;
  }
}

}  // namespace

bool valCtrlSendItem(int nItem) {
  if (nEditSubPtr <= 0 || nItem < 0 || nItem >= JIX_MAX_CTRL_SEND) return true;
  const tyCtrlSend& m = aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(nItem)];
  switch (m.nCSDevType) {
    case kDevMidi: return valMidi(m, nItem);
    case kDevRS232:
      if (!entered(m)) return fault(gWQM.txtRSEnteredString, "An RS232 Message must be entered", nItem);
      return true;
    case kDevNetwork:
      if (m.bIsOSC) return valOSC(m);
      if (!entered(m)) return fault(gWQM.txtNWEnteredString, "A Network Message must be entered", nItem);
      return true;
    case kDevHTTP:
      if (!entered(m)) return fault(gWQM.txtHTEnteredString, "An HTTP Message must be entered", nItem);
      return true;
    default: return true;  // lighting and any other device
  }
}

void remarkCtrlSendItemsAsAdded(int pSubPtr) {
  if (pSubPtr <= 0) return;
  const tySub& s = aSub[pSubPtr];
  for (size_t i = 0; i < JIX_MAX_CTRL_SEND; i++)
    if (gaNewCtrlSendItemSubId[i] == s.nSubId && !trimBlanks(s.aCtrlSend[i].sCMLogicalDev).empty() &&
        !touched(s.aCtrlSend[i], gaNewCtrlSendItem[i]))
      gaNewCtrlSendItemPending[i] = true;
}

bool clearCtrlSendItemIfNotBuilt(int nItem) {
  if (nEditSubPtr <= 0 || nItem < 0 || nItem >= JIX_MAX_CTRL_SEND) return false;
  const auto i = static_cast<size_t>(nItem);
  if (!gaNewCtrlSendItemPending[i]) return false;
  tySub& s = aSub[nEditSubPtr];
  if (touched(s.aCtrlSend[i], gaNewCtrlSendItem[i])) return false;
  s.aCtrlSend[i] = std::as_const(grSubDef).aCtrlSend[i];
  buildCtrlSendMessage(nItem);
  buildDisplayInfoForCtrlSend(s, nItem);
  updateCtrlSendGrid(nItem, 0);
  return true;
}
