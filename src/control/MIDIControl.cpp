// The MIDI cue-control table: each input port's control method, channel,
// Show Control settings and command slots, what a short message means under
// them, and the texts that describe actions and data bytes.
#include <algorithm>

#include "common/Codecs.h"
#include "common/Hex.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Lang.h"

// Turns the production's cue-control devices into one record per MIDI input port and reads short
// messages against it. initMidiControl fills the name tables and opens the MIDI system;
// loadMidiControl then builds a fresh table, swaps it in and has rebuildMidiInFilter condense it
// into channel bits. The input callback tests those bits through checkMidiChannelAndMsgTypeReqd
// and so stays off the table. For a message that is wanted, setActionAndCue leaves its answer in
// gnMidiAction and gsMidiCue, which the next call overwrites. The remaining functions look up cue
// numbers and word the texts shown to the user.
std::vector<tyMidiControl> gaMidiControl;
int gnMidiAction = -1;
// Empty beside a valid action means that the message named no cue, which the play, stop and
// pause/resume actions take as the whole system.
std::string gsMidiCue;
std::array<std::string, 31> gaMSCCommandName;
std::array<std::string, 72> gaMMCCommandName;

namespace {

constexpr int kCueCtrlGroup = 7;
constexpr int kDevTypeMidiIn = 9;
// Message kinds are the status byte's high nibble: 0xB0 to 0xBF is 11 whatever the channel.
constexpr int kMsgController = 11;
constexpr int kMsgProgram = 12;
constexpr int kMsgNoteOff = 8;
constexpr int kMsgNoteOn = 9;

// Template copied into each entry of a new table, so a port that no device binds has channel 0 and
// is passed over by the filter.
tyMidiControl grMidiControlDef;

// Per channel (1 to 16) a bit per message kind (8 to 14) that some port's
// slots take; what the input callback's filter reads.
std::array<std::atomic<std::uint16_t>, 17> gaMidiInFilter{};


// True for the methods whose program number is the cue number itself. PC128 (6) is left out
// because its cues count from 1, so program 0 there is cue 1.
bool programIsCue(int nMethod) { return nMethod == 4 || nMethod == 5 || (nMethod >= 7 && nMethod <= 10); }

// Actions that take the message's value rather than match it.
bool takesValue(int nSlot) { return nSlot == JIX_MIDI_MASTER_FADER || nSlot == JIX_MIDI_OPEN_FAV_FILE || nSlot == JIX_MIDI_SET_HOTKEY_BANK; }

// ETC banks of controllers: the action (-1 none) and cue number.
int etcBank(int nMethod, int nData1, int nData2, int& nCue) {
  // Seven controllers carry 128 cues each, following on from those reached by program change:
  // controller 70 value 1 is cue 129, 71 value 0 is cue 256, 76 value 127 is cue 1023.
  if (nMethod == JIX_MIDI_METHOD_ETC_AB && nData1 >= 70 && nData1 <= 76) {
    // Value 0 on the first controller would work out as cue 128 but is Go instead; nCue stays as
    // the caller set it, so no cue is named.
    if (nData1 == 70 && nData2 == 0) return JIX_MIDI_GO_BUTTON;
    nCue = (nData1 - 70) * 128 + nData2 + 128;
    return JIX_MIDI_PLAY_CUE;
  }
  // Here the banks start at the bottom: controller 77 value 5 is cue 5, 78 value 0 is cue 128. Cue
  // 0 would be 77 with value 0, which is taken as Go.
  if (nMethod == JIX_MIDI_METHOD_ETC_CD && nData1 >= 77 && nData1 <= 84) {
    if (nData1 == 77 && nData2 == 0) return JIX_MIDI_GO_BUTTON;
    nCue = (nData1 - 77) * 128 + nData2;
    return JIX_MIDI_PLAY_CUE;
  }
  return -1;
}

// Indexed by slot number and ends at Go Confirm (17). The two slots after it put a number in their
// text, so midiCmdDescrForCmdNo words them itself.
const char* const kActionDescr[] = {"Play Cue",         "Pause/Resume Cue", "Release Loop Cue", "Fade Out Cue",
                                    "Stop Cue",         "Go To Cue",        "Load Cue",         "Unload Cue",
                                    "'Go' Button",      "Stop Everything",  "Pause/Resume All", "Go To Top",
                                    "Go Back",          "Go To Next",       "Page Up",          "Page Down",
                                    "Master Fader",     "Go Confirm"};

std::string hh(int n) { return byteToHex2(n & 0xFF); }

// The position in msc is the command byte, so the four blanks hold places 12 to 15 and keep
// GO/JAM_CLOCK at 16. The list must have as many entries as gaMSCCommandName, whose size drives
// the copy.
void fillNameTables() {
  const char* const msc[] = {"reserved",     "GO",           "STOP",          "RESUME",
                             "TIMED_GO",     "LOAD",         "SET",           "FIRE",
                             "ALL_OFF",      "RESTORE",      "RESET",         "GO_OFF",
                             "",             "",             "",              "",
                             "GO/JAM_CLOCK", "STANDBY_+",    "STANDBY_-",     "SEQUENCE_+",
                             "SEQUENCE_-",   "START_CLOCK",  "STOP_CLOCK",    "ZERO_CLOCK",
                             "SET_CLOCK",    "MTC_CHASE_ON", "MTC_CHASE_OFF", "OPEN_JIX_CUE_LIST",
                             "CLOSE_JIX_CUE_LIST", "OPEN_JIX_CUE_PATH", "CLOSE_JIX_CUE_PATH"};
  for (size_t i = 0; i < gaMSCCommandName.size(); ++i) gaMSCCommandName[i] = msc[i];
  gaMMCCommandName.fill("");
  const std::pair<int, const char*> mmc[] = {{1, "Stop"},
                                             {2, "Play"},
                                             {3, "Deferred Play"},
                                             {4, "Fast Forward"},
                                             {5, "Rewind"},
                                             {6, "Record Strobe (Punch In)"},
                                             {7, "Record Exit (Punch Out)"},
                                             {8, "Record Ready (Record Pause)"},
                                             {9, "Pause"},
                                             {10, "Eject"},
                                             {11, "Chase"},
                                             {13, "MMC Reset"},
                                             {64, "Write"},
                                             {68, "Locate/Go To"},
                                             {71, "Shuttle"}};
  // The number is used as an index without a check, so a command added to the list must be below
  // 72.
  for (const auto& [n, s] : mmc) gaMMCCommandName[static_cast<size_t>(n)] = s;
}

}  // namespace

// Works the masks out in a local array and stores each channel once, so the callback on its own
// thread sees a channel's old mask or its new one, not a half-built one. A slot for note on (9)
// gives bits 9 and 8, which is 0x300.
void rebuildMidiInFilter() {
  std::array<std::uint16_t, 17> a{};
  for (const tyMidiControl& m : gaMidiControl) {
    if (m.nMidiChannel < 1 || m.nMidiChannel > 16) continue;
    // The ETC methods read their cue banks from controllers that no slot
    // lists (ETC AB plays its first cues by program change and its higher
    // ones by controller): those controllers must reach the matching too.
    if (m.nCtrlMethod == JIX_MIDI_METHOD_ETC_AB || m.nCtrlMethod == JIX_MIDI_METHOD_ETC_CD)
      a[m.nMidiChannel] |= 1u << kMsgController;
    for (const tyMidiCtrlCmd& s : m.aMidiCommand) {
      // Unassigned slots hold -1 or 0; the range test also keeps a negative number out of the
      // shift below.
      if (s.nCmd < kMsgNoteOff || s.nCmd > 14) continue;
      a[m.nMidiChannel] |= static_cast<std::uint16_t>(1u << s.nCmd);
      // Note off comes along with note on because setActionAndCue can turn it into a stop for a
      // cue that a note plays.
      if (s.nCmd == kMsgNoteOn) a[m.nMidiChannel] |= 1u << kMsgNoteOff;
    }
  }
  // Relaxed order is enough: each mask stands alone and no other data is read on the strength of
  // it.
  for (size_t i = 0; i < a.size(); ++i) gaMidiInFilter[i].store(a[i], std::memory_order_relaxed);
}

void initMidiControl() {
  grMidiControlDef = tyMidiControl{};
  fillNameTables();
  openWinmm();
}

// Rebuilds the whole table from the live production or the editor's copy. Every entry starts from
// the template, so earlier status texts go too. When two devices name the same port, the later one
// in the list overwrites the settings of the earlier.
void loadMidiControl(int bForDevChgs) {
  // The table does not shrink below its earlier size, and has an entry for each listed input port.
  const size_t nSize = std::max(gaMidiControl.size(), gaMidiInDevice.size());
  std::vector<tyMidiControl> a(nSize, grMidiControlDef);
  const tyProd& prod = bForDevChgs ? grProdForDevChgs : grProd;
  const std::vector<tyDev>& devs = bForDevChgs ? gaDevForDevChgs : gaDev;
  // The ports the table binds are marked afresh, from the live production
  // or from the editor's copy alike: a mark an earlier production, device
  // map or copy left on a port (one that never opened keeps it through the
  // ports' close, one the editor's MIDI test opened keeps it until the next
  // close) would have it reported and opened for cue control again.
  for (tyMidiDevice& port : gaMidiInDevice) port.bCueControl = false;
  for (const tyCueCtrlLogicalDev& d : prod.aCueCtrlLogicalDevs) {
    if (d.nDevType != kDevTypeMidiIn) continue;
    // Settings come from the logical device, but the port number comes from the device map, so a
    // device that is not mapped, or whose port is out of range, is skipped.
    const int nDev = bForDevChgs ? getDevMapDevPtrForDevChgsLogicalDev(kCueCtrlGroup, d.sLogicalDev, -1)
                                 : getDevMapDevPtrLogicalDev(kCueCtrlGroup, d.sLogicalDev);
    if (nDev < 0 || nDev >= static_cast<int>(devs.size())) continue;
    const tyDev& dev = devs[static_cast<size_t>(nDev)];
    const int nPort = dev.nMidiPortNo;
    if (nPort < 0 || nPort >= static_cast<int>(a.size())) continue;
    tyMidiControl& m = a[static_cast<size_t>(nPort)];
    m.sPhysicalDev = dev.sPhysicalDev;
    m.nMidiChannel = d.nMidiChannel;
    m.nCtrlMethod = d.nCtrlMethod;
    m.nMidiDevId = d.nMidiDevId;
    m.nMscCommandFormat = d.nMscCommandFormat;
    m.nGoMacro = d.nGoMacro;
    for (int n = 0; n < JIX_MIDI_CTRL_CMDS; ++n) {
      const tyMidiCommand& c = d.aMidiCommand[static_cast<size_t>(n)];
      m.aMidiCommand[static_cast<size_t>(n)] = {c.nMidiCmd, c.nMidiCC, c.nMidiVV, 1};
    }
    m.bProgramIsCue = programIsCue(m.nCtrlMethod);
    if (nPort < static_cast<int>(gaMidiInDevice.size())) gaMidiInDevice[static_cast<size_t>(nPort)].bCueControl = true;
  }
  gaMidiControl = std::move(a);
  // Must follow the move, since the filter is made from gaMidiControl and would otherwise show the
  // old table.
  rebuildMidiInFilter();
}

// The range test comes before the lookup because it guards both the index and the shift. Note on
// for channel 3 reads bit 9 of entry 3.
int checkMidiChannelAndMsgTypeReqd(int nChannel, int nMsgType) {
  if (nChannel < 1 || nChannel > 16 || nMsgType < kMsgNoteOff || nMsgType > 14) return 0;
  return (gaMidiInFilter[static_cast<size_t>(nChannel)].load(std::memory_order_relaxed) >> nMsgType) & 1;
}

// Clears the last answer first, so an unknown port or an unmatched message leaves action -1 and an
// empty cue. Slots 0 to 7 take a cue number from the message; slots 8 and up are actions without
// one, and are tried first so that a specific assignment wins over a cue number.
void setActionAndCue(int nPort, int nMsgType, int nData1, int nData2) {
  gnMidiAction = -1;
  gsMidiCue.clear();
  if (nPort < 0 || nPort >= static_cast<int>(gaMidiControl.size())) return;
  const tyMidiControl& m = gaMidiControl[static_cast<size_t>(nPort)];
  const auto& s = m.aMidiCommand;
  int nAction = -1;
  int nCue = -1;
  if (nMsgType == kMsgController) {
    // First pass: action slots whose controller and value both fit, -99 standing for any value. It
    // runs before the ETC banks, so a slot set to controller 70 value 5 beats cue 133.
    for (int n = 8; n < JIX_MIDI_CTRL_CMDS && nAction < 0; ++n)
      if (s[n].nCmd == kMsgController && s[n].nCC == nData1 && (s[n].nVV == nData2 || s[n].nVV == -99)) nAction = n;
    if (nAction < 0) nAction = etcBank(m.nCtrlMethod, nData1, nData2, nCue);
    // Second pass: cue slots, whose value is the cue number, and the slots that take a value. A
    // Master Fader slot on controller 7 is found here for value 90 even if another value is stored
    // with it.
    for (int n = 0; n < JIX_MIDI_CTRL_CMDS && nAction < 0; ++n) {
      if (s[n].nCmd != kMsgController || s[n].nCC != nData1) continue;
      if (n > 7 && !takesValue(n) && s[n].nVV != nData2 && s[n].nVV != -99) continue;
      nAction = n;
      if (n <= 7) nCue = nData2;
    }
  } else if (nMsgType == kMsgProgram) {
    // A slot holds the program as the editor lists it: 1 to 128 under
    // PC128, as its cues count.
    const int nProgram = m.nCtrlMethod == JIX_MIDI_METHOD_PC128 ? nData1 + 1 : nData1;
    // Runs downwards so that action slots come before cue slots. Program 5 gives cue 5 where the
    // program is the cue, and cue 6 otherwise; in the first case program 0 matches no cue slot.
    for (int n = JIX_MIDI_CTRL_CMDS - 1; n >= 0 && nAction < 0; --n) {
      if (s[n].nCmd != kMsgProgram) continue;
      if (n > 7) {
        if (takesValue(n) || s[n].nCC == nProgram) nAction = n;
      } else if (m.bProgramIsCue && nData1 > 0) {
        nAction = n;
        nCue = nData1;
      } else if (!m.bProgramIsCue && nData1 < 128) {
        nAction = n;
        nCue = nData1 + 1;
      }
    }
  } else {
    // Action slots compare the key but not the velocity. Cue slots compare only the message kind,
    // as the key is the cue number: key 60 is cue 60, and the lowest slot of that kind wins.
    for (int n = 8; n < JIX_MIDI_CTRL_CMDS && nAction < 0; ++n)
      if (s[n].nCmd == nMsgType && s[n].nCC == nData1) nAction = n;
    for (int n = 0; n <= 7 && nAction < 0; ++n) {
      if (s[n].nCmd != nMsgType) continue;
      nAction = n;
      nCue = nData1;
    }
  }
  // A note off stops a hotkey-note or external-note cue that a note on plays.
  if (nAction < 0 && (nMsgType == kMsgNoteOff || (nMsgType == kMsgNoteOn && nData2 == 0))) {
    for (int n = 0; n <= 7; ++n) {
      // One note-on cue slot is enough to look the cue up, hence the break after the first,
      // whether or not a cue was found.
      if (s[n].nCmd != kMsgNoteOn) continue;
      const int c = getCuePtrForMidiCue(std::to_string(nData1), true);
      if (c > 0 && (aCue[c].nActivationMethod == JIX_ACT_HK_NOTE || aCue[c].nActivationMethod == JIX_ACT_EXT_NOTE)) {
        nAction = JIX_MIDI_STOP_CUE;
        nCue = nData1;
      }
      break;
    }
  }
  // Drops the action when its value is outside 1 to 20 for a favourite file or 0 to 12 for a
  // hotkey bank.
  if ((nAction == JIX_MIDI_OPEN_FAV_FILE && (nData2 < 1 || nData2 > 20)) ||
      (nAction == JIX_MIDI_SET_HOTKEY_BANK && (nData2 < 0 || nData2 > 12)))
    nAction = -1;
  gnMidiAction = nAction;
  if (nAction >= 0 && nCue >= 0) gsMidiCue = std::to_string(nCue);
}

// Gives just the cue number a message stands for, without choosing an action or touching
// gnMidiAction and gsMidiCue. A negative data byte means not known and yields an empty text.
std::string setMidiCueForCueRelated(int nPort, int nMsgType, int nData1, int nData2) {
  if (nPort < 0 || nPort >= static_cast<int>(gaMidiControl.size())) return "";
  const tyMidiControl& m = gaMidiControl[static_cast<size_t>(nPort)];
  const auto& s = m.aMidiCommand;
  int nCue = -1;
  if (nMsgType == kMsgController) {
    // Only nCue matters here and the action is dropped. A cue slot on the same controller, checked
    // next, replaces the bank's number.
    if (nData2 >= 0) etcBank(m.nCtrlMethod, nData1, nData2, nCue);
    for (int n = 0; n <= 7; ++n) {
      if (s[n].nCmd != kMsgController || s[n].nCC != nData1) continue;
      if (nData2 >= 0) nCue = nData2;
      break;
    }
  } else if (nMsgType == kMsgProgram) {
    for (int n = 0; n <= 7; ++n) {
      if (s[n].nCmd != kMsgProgram) continue;
      if (m.bProgramIsCue) nCue = nData1;
      else if (nData1 >= 0 && nData1 <= 127) nCue = nData1 + 1;
      break;
    }
  } else {
    for (int n = 0; n <= 7; ++n) {
      if (s[n].nCmd != nMsgType) continue;
      if (nData1 >= 0) nCue = nData1;
      break;
    }
  }
  return nCue >= 0 ? std::to_string(nCue) : "";
}

// Compares texts, not numbers, so "05" does not find a cue numbered "5". Entry 0 is not searched,
// and among duplicates the lowest index wins.
int getCuePtrForMidiCue(const std::string& sMidiCue, bool bEnabledOnly) {
  if (sMidiCue.empty()) return -1;  // an empty text names no cue (cues without a MIDI cue hold it)
  for (int c = 1; c <= gnLastCue && c < static_cast<int>(aCue.size()); ++c)
    if (aCue[c].sMidiCue == sMidiCue && (!bEnabledOnly || aCue[c].bCueCurrentlyEnabled)) return c;
  return -1;
}

// Skips what stands before the number but refuses anything after it: "Q12" gives "12" and "Q12a"
// gives an empty text. "Q1.5" gives "1.5" for MSC and an empty text for other kinds.
std::string getMidiCueFromLabel(const std::string& sLabel, const std::string& sKind) {
  const std::string sAllowed = sKind == "MSC" ? "0123456789." : "0123456789";
  std::string sResult;
  for (char ch : trimBlanks(sLabel)) {
    if (sAllowed.find(ch) != std::string::npos) {
      sResult += ch;
    } else if (!sResult.empty()) {
      return "";
    }
  }
  // The length is tested before std::stoi, which would throw on a number too long for an int.
  if (sKind == "Note" && !sResult.empty() && (sResult.size() > 3 || std::stoi(sResult) > 127)) return "";
  return sResult;
}

std::string getMidiInfo() {
  std::string s;
  // The three sizes can differ, for instance when the device list was rebuilt after the control
  // table, so only ports present in all of them are read.
  const int n = std::min({gnNumMidiInDevs, static_cast<int>(gaMidiInDevice.size()), static_cast<int>(gaMidiControl.size())});
  for (int p = 0; p < n; ++p) {
    if (!gaMidiInDevice[static_cast<size_t>(p)].bCueControl) continue;
    const tyMidiControl& m = gaMidiControl[static_cast<size_t>(p)];
    if (s.empty()) s = "MIDI Control Enabled.";
    s += " Cue Control Method: ";
    switch (m.nCtrlMethod) {
      case JIX_MIDI_METHOD_NONE: break;
      case JIX_MIDI_METHOD_MTC: s += Lang("Ctrl", "MTC") + ", "; break;
      case JIX_MIDI_METHOD_MSC:
        s += Lang("Ctrl", "MSC") + ", Device ID: " + hh(m.nMidiDevId) + "H, Command Format: " +
             hh(m.nMscCommandFormat) + "H, ";
        if (m.nGoMacro >= 0) s += "Go Macro: " + hh(m.nGoMacro) + "H";
        break;
      case JIX_MIDI_METHOD_MMC: s += Lang("Ctrl", "MMC") + ", Device ID: " + hh(m.nMidiDevId) + "H"; break;
      default: s += decodeMidiCtrlMethodL(m.nCtrlMethod) + ", Channel: " + std::to_string(m.nMidiChannel); break;
    }
  }
  return s;
}

std::string midiCmdDescrForCmdNo(int nCmdNo, int nRangeNo, const std::string& sCue, int nMethod, int nMsgType,
                                 int nData1, int nValue) {
  // A range of -1 shows the cue text, 0 to 7 picks an entry of kRanges and other numbers add
  // nothing. The ETC methods work the range out from the controller: under ETC AB, 70 gives 1,
  // shown as 128-255, and under ETC CD, 77 gives 0, shown as 1-127.
  int r = nRangeNo;
  if (nMethod == JIX_MIDI_METHOD_ETC_AB) r = nCmdNo == 0 && nMsgType == kMsgController ? nData1 - 69 : 0;
  else if (nMethod == JIX_MIDI_METHOD_ETC_CD) r = nCmdNo == 0 ? nData1 - 77 : 0;
  static const char* const kRanges[] = {" 1-127",   " 128-255", " 256-383", " 384-511",
                                        " 512-639", " 640-767", " 768-895", " 896-999"};
  std::string sSuffix;
  if (r == -1) sSuffix = " " + sCue;
  else if (r >= 0 && r <= 7) sSuffix = kRanges[r];
  std::string s;
  if (nCmdNo >= 0 && nCmdNo <= 7) s = std::string(kActionDescr[nCmdNo]) + sSuffix;
  else if (nCmdNo >= 8 && nCmdNo <= 17) s = kActionDescr[nCmdNo];
  else if (nCmdNo == JIX_MIDI_OPEN_FAV_FILE)
    s = nValue >= 1 && nValue <= 20 ? "Open Fav. File #" + std::to_string(nValue) : "Open Fav. File #1-#20";
  else if (nCmdNo == JIX_MIDI_SET_HOTKEY_BANK)
    s = nValue >= 0 && nValue <= 12 ? "Set Hotkey Bank " + std::to_string(nValue) : "Set Hotkey Bank 0-12";
  else if (nCmdNo != -1) s = std::to_string(nCmdNo);
  // Removes the blank left at the end when the range is -1 and the cue text is empty.
  return trimBlanks(s);
}

std::string midiCCDescrForCmd(int nMsgType) {
  switch (nMsgType) {
    case 8: case 9: case 10: return "Key number";
    case 11: return "Controller number";
    case 12: return "Program number";
    case 13: return "Channel pressure value";
    case 14: return "Least significant byte";
    default: return "";
  }
}

std::string midiCCAbbrForCmd(int nMsgType, int nCmdNo) {
  switch (nMsgType) {
    case 8: case 9: case 10: return "kk";
    // Slots above 7 match on the controller's value as well, so both bytes are shown; for a cue
    // slot the value is the cue number.
    case 11: return nCmdNo > 7 ? "cc/vv" : "cc";
    case 12: return "pp";
    case 13: return "ww";
    case 14: return "lsb";
    default: return "";
  }
}

std::string midiVVDescrForCmd(int nMsgType) {
  switch (nMsgType) {
    case 8: case 9: return "Velocity";
    case 10: return "Key pressure value";
    case 11: return "Controller value (* = any value)";
    case 13: return "Channel pressure value";
    case 14: return "Most significant byte";
    default: return "";
  }
}

std::string midiVVAbbrForCmd(int nMsgType) {
  switch (nMsgType) {
    case 8: case 9: case 11: return "vv";
    case 10: case 13: return "ww";
    case 14: return "msb";
    default: return "";
  }
}

std::string mscCmdDescrForCmdNo(int nFormat) {
  // Serves as the default text for the lookup: getting it back means the command has no
  // description, and the caller gets an empty text instead of the marker.
  const std::string sMissing = "\x01missing";
  const std::string s = Lang("MIDI", "MSC_Cmd$" + byteToHex2(nFormat & 0xFF), sMissing);
  return s == sMissing ? "" : s;
}
