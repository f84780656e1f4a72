// The MIDI cue-control part of the cue-control pane: the control method
// and what it shows and presets, the show-control device id, format and
// 'Go' macro, the channel, the twenty command rows, and the read-only text
// explaining how incoming messages are read. Edits the current cue-control
// device's working record only.
#include <cstdio>
#include <string>
#include <vector>

#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"

namespace {

// Indexes into aMidiCommand and the gadget arrays. Slots 0 to 7 take their number from the
// incoming message; from 8 on a slot answers one fixed first data byte. Slots 16, 18 and 19 are
// set apart because they offer no value list.
constexpr int kCmdGo = 8, kCmdMaster = 16, kCmdOpenFav = 18, kCmdHotkeyBank = 19;
// The upper half of the MIDI status byte. The codes run without a gap from 8 to 14, which the
// range test in WEP_displaySpecialCueCmds relies on.
constexpr int kNoteOff = 8, kNoteOn = 9, kKeyPressure = 10, kCtrlChange = 11, kPrgChange = 12, kChanPressure = 13,
              kPitchBend = 14;

// Points into the working record itself, so writing through it is the edit; null while no
// cue-control device is current.
tyCueCtrlLogicalDev* current() {
  const int n = grWEPCtrl.nCurrCueDevNo;
  return n >= 0 ? &grProdForDevChgs.aCueCtrlLogicalDevs[static_cast<size_t>(n)] : nullptr;
}

// Unset values must be sorted out before the call, as the mask would turn -1 into "FF".
std::string hex2(int n) {
  char a[4];
  std::snprintf(a, sizeof a, "%02X", n & 0xFF);
  return a;
}

std::string rowDescr(int nCmdNo) { return midiCmdDescrForCmdNo(nCmdNo, 0, "", 0, -1, -1, -1); }

void hide(int g, bool bHide) {
  if (guiIsGadget(g)) guiHideGadget(g, bHide);
}
// The assignment text takes the command frame's space while the frame is
// hidden (methods without command rows).
int gnTallAssigns = 0;  // the cntMidiAssigns made tall, 0 none
void setAssignsTall(bool bTall) {
  const auto& d = gWEPDev;
  // Remembering the gadget rather than a flag means that a rebuilt pane with a new gadget number
  // counts as not yet tall.
  const bool bIsTall = gnTallAssigns == d.cntMidiAssigns && d.cntMidiAssigns != 0;
  if (bTall == bIsTall || !guiIsGadget(d.cntMidiAssigns)) return;
  // The same height is added and later taken off: with a command frame of 300, plus 300 and then
  // minus 300. A repeated call would add it twice, hence the return above when the state already
  // fits.
  const int nExtra = (bTall ? 1 : -1) * guiGadgetHeight(d.cntMidiSpecial);
  for (int g : {d.cntMidiAssigns, d.frMidiAssigns, d.edgMidiAssigns})
    if (guiIsGadget(g)) guiResizeGadget(g, GUI_KEEP, GUI_KEEP, GUI_KEEP, guiGadgetHeight(g) + nExtra);
  gnTallAssigns = bTall ? d.cntMidiAssigns : 0;
}

// -1 throughout is an unused slot; the lists show it as blank and the overlap check skips it.
void clearSlot(tyMidiCommand& m) { m.nMidiCmd = m.nMidiCC = m.nMidiVV = -1; }

// Writes only the slots a method uses, so the caller must have cleared the others. Slot 0 mostly
// gets -1 as first data byte, because the cue number arrives there.
void presetSlots(tyCueCtrlLogicalDev& c) {
  auto set = [&](int nSlot, int nCmd, int nCC, int nVV) {
    tyMidiCommand& m = c.aMidiCommand[static_cast<size_t>(nSlot)];
    m.nMidiCmd = nCmd;
    m.nMidiCC = nCC;
    m.nMidiVV = nVV;
  };
  switch (c.nCtrlMethod) {
    // Notes 1 to 127 call cues, which leaves note 0 free for 'Go'.
    case 4: set(0, kNoteOn, -1, -1); set(kCmdGo, kNoteOn, 0, -1); break;
    case 5:
    case 7: set(0, kPrgChange, -1, -1); set(kCmdGo, kPrgChange, 0, -1); break;
    // Programs are listed from 1 under this method, so 'Go' on 128 is sent as 127 and stays clear
    // of cues 1 to 127.
    case 6: set(0, kPrgChange, -1, -1); set(kCmdGo, kPrgChange, 128, -1); break;
    // Both slots use controller 77: value 0 is 'Go', values from 1 on are cue numbers.
    case 8: set(0, kCtrlChange, 77, -1); set(kCmdGo, kCtrlChange, 77, 0); break;
    // The widest preset, with a different message for each kind of number. Slot 9 answers
    // controller 123 with value 0, which the MIDI standard defines as All Notes Off.
    case 9:
      set(0, kNoteOn, -1, -1);
      set(kCmdGo, kNoteOn, 0, -1);
      set(9, kCtrlChange, 123, 0);
      set(1, kNoteOff, -1, 0);
      set(5, kPrgChange, -1, 0);
      set(6, kKeyPressure, -1, -1);
      set(7, kChanPressure, -1, -1);
      break;
    default: break;
  }
}

// Under PC128 a program-change slot holds the program as that method lists
// it, 1 to 128; Custom lists and reads programs as sent, 0 to 127. A row's
// program that Custom keeps from PC128 goes on answering the same message.
void programsAsSent(tyCueCtrlLogicalDev& c) {
  // Program 128 becomes 127 and 1 becomes 0; -1 is left alone. It must run just once per change of
  // method, since a second pass would shift the programs again.
  for (tyMidiCommand& m : c.aMidiCommand)
    if (m.nMidiCmd == kPrgChange && m.nMidiCC >= 1) --m.nMidiCC;
}

// A list the method puts out of use offers no choice: the selection the
// method shows there is posted as a change all the same, and would wipe
// what the device keeps for another method (an MSC device id, a channel).
bool inUse(int g) { return getEnabled(g) != 0; }

// Runs even when the value was the same, so text and buttons always follow the record. The
// handlers of the two data bytes pass false and leave the retry button as it is.
void afterFieldStored(bool bRetry) {
  WEP_displayMidiAssigns();
  WEP_setDevChgsBtns();
  if (bRetry) WEP_setRetryActivateBtn();
}

// Stores v into the field when it differs; true when it did.
bool store(int& nField, int v) {
  // An unchanged value returns before the flag, so a change notice that brings nothing new does
  // not mark the production as edited.
  if (nField == v) return false;
  nField = v;
  gbProdPropsChanged = true;
  return true;
}

}  // namespace

// Brings the whole pane into line with the method: containers first, then device id, format, macro
// and channel, then the slots, and last the command rows and the text. Pass true to show a stored
// device and false after a new choice of method, which replaces the slots by presets. Main thread
// only.
void WEP_fcCtrlMethod(bool bKeepAssigns) {
  assertThreadProc(JIX_THREAD_MAIN, "WEP_fcCtrlMethod");
  tyCueCtrlLogicalDev* p = current();
  if (!p) return;
  tyCueCtrlLogicalDev& c = *p;
  const auto& d = gWEPDev;
  guiSetGadgetText(d.edgMidiAssigns, "");
  const int m = c.nCtrlMethod;
  if (m == 0) {
    hide(d.cntMSC, true);
    hide(d.cntNonMSC, true);
    setEnabled(d.cmdTestMidi, 0);
  } else if (m == 1) {
    hide(d.cntMSC, true);
    hide(d.cntNonMSC, true);
    // Row 0 is blank, so id n sits at row n + 1 and an unset id, -1, selects the blank.
    selectGadgetItem(d.cboMidiDevId, c.nMidiDevId + 1);
    setEnabled(d.cboMidiDevId, 1);
    setEnabled(d.cmdTestMidi, 1);
  } else if (m == 2 || m == 3) {
    hide(d.cntNonMSC, true);
    hide(d.cntMSC, false);
    // Both show-control methods share the container, but method 3 has no command format.
    for (int g : {d.lblMSCCommandFormat, d.cboMSCCommandFormat}) hide(g, m == 3);
    if (m == 2) {
      hide(d.lblMidiDevId, false);
      hide(d.cboMidiDevId, false);
      // Anything below 1 becomes 16, shown at row 17. The default goes straight into the record,
      // not through store, so it does not set gbProdPropsChanged.
      if (c.nMscCommandFormat < 1) c.nMscCommandFormat = 16;
      selectGadgetItem(d.cboMSCCommandFormat, c.nMscCommandFormat + 1);
      setEnabled(d.cboMSCCommandFormat, 1);
    }
    selectGadgetItem(d.cboMidiDevId, c.nMidiDevId + 1);
    setEnabled(d.cboMidiDevId, 1);
    setEnabled(d.cmdTestMidi, 1);
  } else {
    hide(d.cntMSC, true);
    hide(d.cntNonMSC, false);
    // Selecting the blank row posts a change of its own. The list is disabled right after, so the
    // handler's inUse test turns that change away and nMidiDevId is kept for a return to methods 2
    // or 3.
    selectGadgetItem(d.cboMidiDevId, 0);
    setEnabled(d.cboMidiDevId, 0);
    setEnabled(d.cmdTestMidi, 1);
  }
  if (m == 2) {
    hide(d.lblGoMacro, false);
    // An unset macro starts at 0. This list has no blank row, so macro and row number are the
    // same.
    if (c.nGoMacro == -1) c.nGoMacro = 0;
    selectGadgetItem(d.cboGoMacro, c.nGoMacro);
    hide(d.cboGoMacro, false);
    setEnabled(d.cboGoMacro, 1);
  } else {
    hide(d.lblGoMacro, true);
    // Unlike device id and channel, the macro is not kept: leaving method 2 and coming back starts
    // at 0 again.
    c.nGoMacro = -1;
    selectGadgetItem(d.cboGoMacro, -1);
    setEnabled(d.cboGoMacro, 0);
    hide(d.cboGoMacro, true);
  }
  if (m <= 3) {
    // Only the display is emptied; nMidiChannel stays in the record for the methods from 4 on.
    selectGadgetItem(d.cboMidiChannel, -1);
    setEnabled(d.cboMidiChannel, 0);
    hide(d.cntMidiSpecial, true);
    setAssignsTall(true);
    // Methods up to 3 have no command rows, so their slots are cleared even when bKeepAssigns is
    // set.
    for (size_t n = 0; n < c.aMidiCommand.size(); n++) {
      clearSlot(c.aMidiCommand[n]);
      for (int g : {d.cboMidiCommand[n], d.cboMidiCC[n], d.cboMidiVV[n]}) selectGadgetItem(g, -1);
    }
  } else {
    selectGadgetItem(d.cboMidiChannel, c.nMidiChannel > 0 ? c.nMidiChannel : -1);
    setEnabled(d.cboMidiChannel, 1);
    setAssignsTall(false);
    hide(d.cntMidiSpecial, false);
  }
  for (size_t n = 0; n < c.aMidiCommand.size(); n++) {
    // Method 10 keeps the slots of the previous method as its starting point; the others start
    // from blank slots.
    if (!bKeepAssigns && m != 10) clearSlot(c.aMidiCommand[n]);
    // Everything is switched off first; WEP_displaySpecialCueCmds then enables the lists that are
    // in use, and for methods up to 3 it returns at once, leaving them off.
    for (int g : {d.cboMidiCommand[n], d.cboMidiCC[n], d.cboMidiVV[n]}) setEnabled(g, 0);
  }
  // Has to follow the clearing, which would otherwise wipe the presets.
  if (!bKeepAssigns) presetSlots(c);
  // Must come before the text is built, as it also resets data bytes that the slot's message does
  // not use.
  WEP_displaySpecialCueCmds();
  WEP_displayMidiAssigns();
}

// Shows the slots in the rows and tidies the record on the way: a data byte without a list in use
// is set to -1, so a hidden leftover cannot reach the text or the overlap check.
void WEP_displaySpecialCueCmds() {
  tyCueCtrlLogicalDev* p = current();
  if (!p || p->nCtrlMethod <= 3) return;
  tyCueCtrlLogicalDev& c = *p;
  const auto& d = gWEPDev;
  for (int n = 0; n < JIX_DEV_MIDI_CMD_ROWS; n++) {
    const size_t i = static_cast<size_t>(n);
    tyMidiCommand& s = c.aMidiCommand[i];
    guiSetGadgetText(d.lblCommand[i], rowDescr(n));
    selectGadgetItem(d.cboMidiCommand[i], indexForComboBoxData(d.cboMidiCommand[i], s.nMidiCmd, -1));
    setEnabled(d.cboMidiCommand[i], 1);
    bool bCC = false, bVV = false;
    // For these rows the first data byte is the incoming number itself, except with a control
    // change, where the controller has to be chosen and the value is the number.
    if (n <= 7) {
      bCC = s.nMidiCmd == kCtrlChange;
    } else {
      // From row 8 on each message needs its first data byte. The second is chosen for control
      // changes only, and not in the three rows that are left without a value list.
      bCC = s.nMidiCmd >= kNoteOff && s.nMidiCmd <= kPitchBend;
      bVV = s.nMidiCmd == kCtrlChange && n != kCmdMaster && n != kCmdOpenFav && n != kCmdHotkeyBank;
    }
    const int nCC = d.cboMidiCC[i];
    if (bCC) {
      const bool bFrom1 = c.nCtrlMethod == 6 && s.nMidiCmd == kPrgChange;
      // Rebuilt every time because the range depends on method and message: 1 to 128 for program
      // changes under method 6, else 0 to 127. Clearing drops the selection, so it is made again
      // below.
      guiClearGadgetItems(nCC);
      jixAddGadgetItem(nCC, "", -1);
      for (int v = bFrom1 ? 1 : 0; v <= (bFrom1 ? 128 : 127); v++) jixAddGadgetItem(nCC, std::to_string(v), v);
      guiSetGadgetText(d.lblCC[i], midiCCAbbrForCmd(s.nMidiCmd, n));
      hide(d.lblCC[i], false);
      // Selected by text, as the row of a number shifts by one between the two ranges: 60 is row
      // 61 in one and row 60 in the other.
      selectGadgetItem(nCC, s.nMidiCC >= 0 ? indexForComboBoxText(nCC, std::to_string(s.nMidiCC), -1, false) : -1);
      jixGadgetToolTip(nCC, midiCCDescrForCmd(s.nMidiCmd));
      hide(nCC, false);
      setEnabled(nCC, 1);
    } else {
      guiSetGadgetText(d.lblCC[i], "");
      jixGadgetToolTip(d.lblCC[i], "");
      hide(d.lblCC[i], true);
      // The number is given up with the list, so going back to a message that needs it starts with
      // nothing chosen.
      s.nMidiCC = -1;
      selectGadgetItem(nCC, 0);
      hide(nCC, true);
      setEnabled(nCC, 0);
    }
    const int nVV = d.cboMidiVV[i];
    if (bVV) {
      // Selected by item data, since "*" is -99 and the blank -1, neither of which is a row number
      // or readable as text.
      selectGadgetItem(nVV, indexForComboBoxData(nVV, s.nMidiVV, -1));
      jixGadgetToolTip(nVV, midiVVDescrForCmd(s.nMidiCmd));
      hide(nVV, false);
      setEnabled(nVV, 1);
    } else {
      s.nMidiVV = -1;
      selectGadgetItem(nVV, 0);
      hide(nVV, true);
      setEnabled(nVV, 0);
    }
  }
}

// First the data part, then the message name before it. Slot 9 with controller 123 and value 0
// reads "Ctrl Chg 123, value 0"; slot 0 on notes reads "Note On 1-127". An unused slot gives an
// empty text.
std::string WEP_buildAssignForSpecial(int nCmdNo, int nCmd, int nCC, int nVV) {
  std::string sData;
  if (nCmdNo >= 8) {
    if (nCC >= 0) sData = std::to_string(nCC);
    if (nCmd == kCtrlChange) {
      if (nVV == -99) sData += ", value *";
      else if (nVV >= 0) sData += ", value " + std::to_string(nVV);
    }
  } else if (nCmd == kCtrlChange) {
    if (nCC >= 0) sData = std::to_string(nCC) + ", value 1-127";
  } else {
    sData = "1-127";
  }
  std::string s;
  switch (nCmd) {
    case kNoteOff: s = "Note Off " + sData; break;
    case kNoteOn: s = "Note On " + sData; break;
    case kKeyPressure: s = "Key Pressure " + sData; break;
    case kCtrlChange: s = "Ctrl Chg " + sData; break;
    case kPrgChange: s = "Prg Chg " + sData; break;
    case kChanPressure: s = "Channel Pressure " + sData; break;
    // The first data byte of a pitch bend is its low-order part, hence the note after the number.
    case kPitchBend: s = sData.empty() ? "Pitch Bend" : "Pitch Bend " + sData + "(LSB)"; break;
    default: break;
  }
  // In these two rows the second data byte picks the file or bank, so its range is shown instead
  // of a chosen value.
  if (nCmd > 0 && nCmdNo == kCmdOpenFav) s += ", velocity 1-20";
  if (nCmd > 0 && nCmdNo == kCmdHotkeyBank) s += ", velocity 0-12";
  // Removes the blank left after the message name while no data byte is chosen.
  return trimBlanks(s);
}

// Collects the lines for the method and joins them into the read-only text. The record is only
// read, so this can be called after any edit; method 0 or 1 leaves the text empty.
void WEP_displayMidiAssigns() {
  const tyCueCtrlLogicalDev* p = current();
  if (!p) return;
  const tyCueCtrlLogicalDev& c = *p;
  std::vector<std::string> a;
  // An unset id has to be caught here, as hex2 would show it as FF.
  const std::string sDevId = c.nMidiDevId < 0 ? " ? " : hex2(c.nMidiDevId) + "H";
  const int m = c.nCtrlMethod;
  if (m == 2 || m == 3) {
    a.push_back(m == 2 ? "MIDI Show Control System Exclusive message format:"
                       : "MIDI Machine Control System Exclusive message format:");
    a.push_back("Byte Type  Value  Explanation");
    a.push_back(" Start      F0H   Start of System Exclusive Message");
    a.push_back("            7FH   Start of message");
    a.push_back(" Dev.ID     " + sDevId + "   JIX device ID");
  }
  if (m == 2) {
    a.push_back(" MSC ID     02H   Indicates SysEx is MSC");
    if (c.nMscCommandFormat >= 1 && c.nMscCommandFormat <= 255)
      a.push_back(" Format     " + hex2(c.nMscCommandFormat) + "H   " + mscCmdDescrForCmdNo(c.nMscCommandFormat));
    for (const char* s : {" Command    01H(GO), 02H(STOP), 07H(FIRE)", "Data for GO and STOP commands:",
                          " Q_number         Cue no.(if reqd) ASCII 0-9 and .",
                          "                  Example: 74.5 = hex 37 34 2E 35",
                          " Delimiter  00H   May omit if Q_list omitted", " Q_list           Cue list (not used)",
                          " Delimiter  00H   May omit if Q_path omitted", " Q_path           Cue path (not used)",
                          "Data for FIRE command:"})
      a.push_back(s);
    if (c.nGoMacro >= 0 && c.nGoMacro <= 127)
      a.push_back(" Macro #    mmH   Macro " + std::to_string(c.nGoMacro) + "(" + hex2(c.nGoMacro) +
                  "H)=GO, else=MIDI Cue #");
    a.push_back(" Stop byte  F7H   (All commands) End of SysEx message");
    a.push_back("See 'Help' for more info on MSC or other MIDI formats");
  } else if (m == 3) {
    a.push_back(" MMC ID     06H   Indicates SysEx is MMC");
    a.push_back(" Command    01H(Stop), 02H(Play), etc");
    a.push_back(" Stop byte  F7H   End of SysEx message");
    a.push_back("See 'Help' for more info on MMC or other MIDI formats");
  } else if (m >= 4) {
    if (c.nMidiChannel > 0) a.push_back("MIDI Channel: " + std::to_string(c.nMidiChannel));
    auto line = [&](int n) {
      const tyMidiCommand& s = c.aMidiCommand[static_cast<size_t>(n)];
      std::string sDescr = rowDescr(n);
      // Pads a short name and cuts a long one to 23 characters, so that the messages line up in a
      // column.
      sDescr.resize(23, ' ');
      a.push_back(sDescr + WEP_buildAssignForSpecial(n, s.nMidiCmd, s.nMidiCC, s.nMidiVV));
    };
    // Cues above 127 take 128 to a controller. Cue 300 is 256 + 44, so the second controller with
    // value 44: 71 under method 7, 79 under method 8. The last one ends at value 103, because 896
    // + 103 = 999.
    auto ranges = [&](int nFirstCC) {
      static const char* const kRanges[] = {"Play Cue 128-255", "Play Cue 256-383", "Play Cue 384-511", "Play Cue 512-639",
                                            "Play Cue 640-767", "Play Cue 768-895", "Play Cue 896-999"};
      for (int r = 0; r < 7; r++) {
        std::string s = kRanges[r];
        s.resize(23, ' ');
        a.push_back(s + "Ctrl Chg " + std::to_string(nFirstCC + r) + (r == 6 ? ", value 0-103" : ", value 0-127"));
      }
    };
    // 'Go' heads the list because its preset data byte comes just before cue 1. Under method 6 its
    // preset is 128, after the cues, so it stays in row order.
    const bool bGoFirst = m != 6 && c.aMidiCommand[kCmdGo].nMidiCmd >= 0;
    if (bGoFirst) line(kCmdGo);
    for (int n = 0; n < JIX_DEV_MIDI_CMD_ROWS; n++) {
      // Already written above the loop; without this the row would be listed twice.
      if (n == kCmdGo && bGoFirst) continue;
      if (c.aMidiCommand[static_cast<size_t>(n)].nMidiCmd >= 0) line(n);
      // The ranges continue Play Cue, so they follow row 0 directly. Method 8 starts at 78 because
      // the row itself already shows controller 77 for cues 1 to 127.
      if (n == 0 && m == 7) ranges(70);
      if (n == 0 && m == 8) ranges(78);
    }
    // Warnings count here too, unlike in WEP_valMidiDev. The call fills gsMidiDupMsg, so the text
    // is read after it.
    if (WEP_checkForMidiDuplicates(false) > 0) a.push_back(gsMidiDupMsg);
  }
  std::string sText;
  for (const std::string& s : a) sText += (sText.empty() ? "" : "\n") + s;
  guiSetGadgetText(gWEPDev.edgMidiAssigns, sText);
}

void WEP_cboCtrlMethod_Click() {
  tyCueCtrlLogicalDev* p = current();
  if (!p) return;
  const int nPrev = p->nCtrlMethod;
  if (store(p->nCtrlMethod, static_cast<int>(getCurrentItemData(gWEPDev.cboCtrlMethod, -1)))) {
    // Only this change needs the conversion: a 'Go' listed as 128 becomes 127, the program
    // actually sent. Other changes to method 10 already hold programs as sent, and changes to
    // other methods replace the slots.
    if (nPrev == 6 && p->nCtrlMethod == 10) programsAsSent(*p);
    WEP_displaySpecialCueCmds();
    WEP_fcCtrlMethod(false);
  }
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

void WEP_cboMidiDevId_Click() {
  tyCueCtrlLogicalDev* p = current();
  if (!p || !inUse(gWEPDev.cboMidiDevId)) return;
  // Row 0 is the blank, so it stores -1 and row 128 stores id 127.
  store(p->nMidiDevId, guiGetGadgetState(gWEPDev.cboMidiDevId) - 1);
  afterFieldStored(true);
}

void WEP_cboMSCCommandFormat_Click() {
  tyCueCtrlLogicalDev* p = current();
  if (!p || !inUse(gWEPDev.cboMSCCommandFormat)) return;
  store(p->nMscCommandFormat, guiGetGadgetState(gWEPDev.cboMSCCommandFormat) - 1);
  afterFieldStored(true);
}

void WEP_cboGoMacro_Click() {
  tyCueCtrlLogicalDev* p = current();
  if (!p || !inUse(gWEPDev.cboGoMacro)) return;
  // No offset here, as the list has no blank row; without a selection the state is -1, the unset
  // macro.
  store(p->nGoMacro, guiGetGadgetState(gWEPDev.cboGoMacro));
  afterFieldStored(true);
}

void WEP_cboMidiChannel_Click() {
  tyCueCtrlLogicalDev* p = current();
  if (!p || !inUse(gWEPDev.cboMidiChannel)) return;
  // The row is the channel. The blank row stores 0, which the pane and the checks treat as no
  // channel.
  store(p->nMidiChannel, guiGetGadgetState(gWEPDev.cboMidiChannel));
  afterFieldStored(true);
}

// Another message changes which data bytes the row needs, so the rows are rebuilt, but only when
// the message really differs. n must be a row of the pane; others are ignored.
void WEP_cboMidiCommand_Click(int n) {
  tyCueCtrlLogicalDev* p = current();
  if (!p || n < 0 || n >= JIX_DEV_MIDI_CMD_ROWS) return;
  const int g = gWEPDev.cboMidiCommand[static_cast<size_t>(n)];
  if (store(p->aMidiCommand[static_cast<size_t>(n)].nMidiCmd, static_cast<int>(getCurrentItemData(g, -1))))
    WEP_displaySpecialCueCmds();
  afterFieldStored(true);
}

void WEP_cboMidiCC_Click(int n) {
  tyCueCtrlLogicalDev* p = current();
  if (!p || n < 0 || n >= JIX_DEV_MIDI_CMD_ROWS) return;
  const int g = gWEPDev.cboMidiCC[static_cast<size_t>(n)];
  const int nItem = guiGetGadgetState(g);
  const std::string s = nItem >= 0 ? guiGetGadgetItemText(g, nItem) : "";
  // The text is the number itself, whichever range the list has. The blank row must be caught
  // first, because std::stoi throws on an empty string.
  store(p->aMidiCommand[static_cast<size_t>(n)].nMidiCC, s.empty() ? -1 : std::stoi(s));
  afterFieldStored(false);
}

void WEP_cboMidiVV_Click(int n) {
  tyCueCtrlLogicalDev* p = current();
  if (!p || n < 0 || n >= JIX_DEV_MIDI_CMD_ROWS) return;
  const int g = gWEPDev.cboMidiVV[static_cast<size_t>(n)];
  // Stored by item data, so "*" arrives as -99 and the blank as -1. The rows need no rebuilding,
  // since a value does not change which lists apply.
  store(p->aMidiCommand[static_cast<size_t>(n)].nMidiVV, static_cast<int>(getCurrentItemData(g, -1)));
  afterFieldStored(false);
}
