// The main thread's reader of the MIDI input queue: each message is described,
// read against its port's cue-control settings (short messages through the
// command slots; system-exclusive messages as MIDI Show Control, MIDI Machine
// Control or a timecode full frame) and carried out, or, while the device
// test monitor is open, only listed there.
#include <algorithm>
#include <cstdio>

#include "audio/VUDisplay.h"
#include "common/Hex.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "control/ControlStates.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "windows/MainWindowBuilder.h"

namespace {

// doMidiIn_Proc shows a port's status text from severity 1 up; handleEntry's -1 means nothing to
// show yet.
constexpr int kStatusNotice = 2;

// Stops a nested pass. An entry is marked done only after its action returns, so an action that
// led back into doMidiIn_Proc would otherwise carry out the same message again.
bool gbInMidiInProc = false;

// Grows the list on demand, so a port without settings yet gets default ones. Growth can move the
// elements: do not keep a returned reference across a call for a higher port. nPort must be 0 or
// more, which doMidiIn_Proc checks before it handles an entry.
tyMidiControl& portControl(int nPort) {
  if (nPort >= static_cast<int>(gaMidiControl.size())) gaMidiControl.resize(static_cast<size_t>(nPort) + 1);
  return gaMidiControl[static_cast<size_t>(nPort)];
}

std::string hexOf(std::uintptr_t n) {
  char s[24];
  std::snprintf(s, sizeof s, "%llX", static_cast<unsigned long long>(n));
  return s;
}

// The external-command flags, raised while an action runs so that the
// cue-list moves leave the keyboard focus alone.
class ExternalCommand {
 public:
  // The flags are plain booleans, not a count, so two of these objects must not overlap: the inner
  // one's end would lower the flags while the outer action still runs.
  ExternalCommand() { gbInputInProgress = gbExternalControlAction = true; }
  ~ExternalCommand() { gbInputInProgress = gbExternalControlAction = false; }
  ExternalCommand(const ExternalCommand&) = delete;
  ExternalCommand& operator=(const ExternalCommand&) = delete;
};

// Scales the 7-bit value to the slider's 0 to 10000 in whole numbers: 127 gives 10000, 64 gives
// 5039. The slider position and the level are set separately, both from the same v.
void setMasterFaderFromMidi(int nValue) {
  const int v = nValue * 10000 / 127;
  Sld_SetValue(gWMN.sldMasterFader, v, 0);
  setMasterFaderFromMain(sliderValueToLevel(v, 1.0f));
}

// An nAction of -1, meaning no command matched, falls through to default and does nothing, so
// callers need not test for it. nData2 matters only to the master fader, favourite file and hotkey
// bank actions.
void carryOutAction(int nPort, int nAction, const std::string& sCue, int nData2) {
  ExternalCommand ext;
  switch (nAction) {
    case JIX_MIDI_PLAY_CUE: processMidiPlayCueCmd(nPort, sCue); break;
    case JIX_MIDI_PAUSE_RESUME_CUE: processMidiPauseResumeCueCmd(sCue); break;
    case JIX_MIDI_RELEASE_CUE: processMidiReleaseCueCmd(sCue); break;
    case JIX_MIDI_FADE_OUT_CUE: processMidiFadeOutCueCmd(sCue); break;
    case JIX_MIDI_STOP_CUE: processMidiStopCueCmd(sCue); break;
    case JIX_MIDI_GO_TO_CUE: processMidiGoToCueCmd(sCue); break;
    case JIX_MIDI_LOAD_CUE: processMidiLoadCueCmd(sCue); break;
    case JIX_MIDI_UNLOAD_CUE: processMidiUnloadCueCmd(sCue); break;
    case JIX_MIDI_GO_BUTTON: processMidiGoButtonCmd(nPort); break;
    case JIX_MIDI_STOP_ALL: stopEverything(-1, 1, 1); break;
    case JIX_MIDI_PAUSE_RESUME_ALL:
      if (gbGlobalPause)
        resumeAll();
      else
        pauseAll();
      break;
    case JIX_MIDI_GO_TOP: GoToCue(getFirstEnabledCue(), 1, 0); break;
    case JIX_MIDI_GO_BACK: WMN_PrevCue(); break;
    case JIX_MIDI_GO_NEXT: WMN_NextCue(); break;
    case JIX_MIDI_PAGE_UP: WMN_reposCueList(JIX_WMNF_CueListUpOnePage); break;
    case JIX_MIDI_PAGE_DOWN: WMN_reposCueList(JIX_WMNF_CueListDownOnePage); break;
    case JIX_MIDI_MASTER_FADER: setMasterFaderFromMidi(nData2); break;
    case JIX_MIDI_GO_CONFIRM: confirmGo(0); break;
    case JIX_MIDI_OPEN_FAV_FILE: processOpenFavFile(nData2); break;
    case JIX_MIDI_SET_HOTKEY_BANK: setHotkeyBank(nData2); break;
    default: break;
  }
}

// A short message: its description, and its action carried out unless the
// monitor is open. Returns the description.
std::string handleShortMsg(tyMidiInMsg& e) {
  const int p = e.nPort;
  std::string sDescr = describeMidiShortMsg(e.nMsgType, e.nChannel, e.nData1, e.nData2);
  // Done after the description is built, so the text still reports the note on and its conversion,
  // while the command lookup below sees a note off.
  if (e.nMsgType == 9 && e.nData2 == 0) e.nMsgType = 8;
  int nAction = -1;
  std::string sCue;
  const int nMethod = portControl(p).nCtrlMethod;
  // Short messages can trigger commands only on ports whose method is none of these three, and
  // only on the port's own channel. Otherwise nAction stays -1 and the message is merely
  // described.
  const bool bMatched = nMethod != JIX_MIDI_METHOD_MTC && nMethod != JIX_MIDI_METHOD_MSC &&
                        nMethod != JIX_MIDI_METHOD_MMC && e.nChannel == portControl(p).nMidiChannel;
  if (bMatched) {
    // The result comes back in gnMidiAction and gsMidiCue, which are read straight away;
    // changeActionIfReqd may then turn a play into a stop.
    setActionAndCue(p, e.nMsgType, e.nData1, e.nData2);
    sCue = gsMidiCue;
    nAction = changeActionIfReqd(gnMidiAction, sCue);
  }
  // The release of a key that has no command is not worth a notice. Zero-velocity note ons count
  // too, since their type is 8 by now. With the monitor open the text is kept, so that it can be
  // listed.
  if (bMatched && !gbTestMonitorOpen && nAction < 0 && e.nMsgType == 8) sDescr.clear();
  // The value is put into the wording only within these ranges; otherwise -1 is passed in its
  // place. The action itself receives nData2 either way.
  const bool bValued = (nAction == JIX_MIDI_OPEN_FAV_FILE && e.nData2 >= 1 && e.nData2 <= 20) ||
                       (nAction == JIX_MIDI_SET_HOTKEY_BANK && e.nData2 >= 0 && e.nData2 <= 12);
  const std::string sAction = bValued ? midiCmdDescrForCmdNo(nAction, -1, sCue, 0, 0, 0, e.nData2)
                                      : midiCmdDescrForCmdNo(nAction, -1, sCue, 0, 0, -1, -1);
  sDescr = trimBlanks(sDescr + "  " + sAction);
  if (!gbTestMonitorOpen) {
    tyMidiControl& m = portControl(p);
    // handleEntry reset the severity to -1, so a status raised since then is not overwritten. The
    // notice is written before the action runs.
    if (!sDescr.empty() && m.nStatusSeverity < 0) {
      m.sStatusText = " MIDI IN  " + m.sPhysicalDev + ": " + sDescr;
      m.nStatusSeverity = kStatusNotice;
    }
    carryOutAction(p, nAction, sCue, e.nData2);
  }
  return sDescr;
}

// A system-exclusive message; sDescr2 gets the Show Control or Machine
// Control reading. True after a complete timecode full frame.
bool handleSysEx(int p, int nDevId, int nCmdFormat, std::string& sDescr, std::string& sDescr2) {
  // With no header or no data for the port, pBytes is null and n is 0; the decoder then returns a
  // bare "SysEx " that matches no protocol.
  MIDIHDR* pHdr = p < static_cast<int>(gaMidiInHdr.size()) ? &gaMidiInHdr[static_cast<size_t>(p)] : nullptr;
  const std::uint8_t* pBytes = pHdr && pHdr->lpData ? reinterpret_cast<const std::uint8_t*>(pHdr->lpData) : nullptr;
  const std::size_t n = pBytes ? std::min(pHdr->dwBytesRecorded, pHdr->dwBufferLength) : 0;
  const tyMidiSysEx x = decodeMidiSysEx(pBytes, n, nDevId, nCmdFormat);
  // The decoder has already copied all that is needed into x, so the bytes can be wiped before the
  // buffer is handed back.
  if (pBytes) std::fill(pHdr->lpData, pHdr->lpData + n, 0);
  sDescr = x.sDescription;
  const std::string sPort = portControl(p).sPhysicalDev;
  if (x.bFullFrame) {
    grMTCReceive.nCurrTime = x.nTime;
    grMTCReceive.nPrevTime = x.nTime - 1;  // a cue at exactly this time still fires
    grMTCReceive.bReceiving = true;
    grMTCReceive.nMTCDevCtrlPtr = p;
    grMTCReceive.sMTCDevName = sPort;
    sDescr += " MTC Full Frame " + decodeMTCTime(x.nTime);
  } else if (x.bMSC) {
    std::string sCue = x.sQNumber;
    sDescr2 = "MSC ";
    if (x.nCommand >= 0 && x.nCommand <= 30) sDescr2 += "Command = " + gaMSCCommandName[static_cast<size_t>(x.nCommand)];
    if (x.nCommand == 7) {
      if (x.nMacro >= 0) sDescr2 += ", Macro = " + std::to_string(x.nMacro);
      // The port's Go macro clears the cue number, which makes the play call below a plain Go. Any
      // other macro keeps its number as the cue: with nGoMacro 5, macro 5 is a Go and macro 12
      // plays MIDI cue "12".
      if (x.nMacro >= 0 && x.nMacro == portControl(p).nGoMacro) {
        sCue.clear();
        sDescr2 += " GO";
      }
    } else {
      if (!x.sQNumber.empty()) sDescr2 += ", Q_number = " + x.sQNumber;
      if (!x.sQList.empty()) sDescr2 += ", Q_list = " + x.sQList;
      if (!x.sQPath.empty()) sDescr2 += ", Q_path = " + x.sQPath;
    }
    if (!gbTestMonitorOpen) {
      ExternalCommand ext;
      if (x.nCommand == 1 || x.nCommand == 7) processMidiPlayCueCmd(p, sCue);
      else if (x.nCommand == 2) processMidiStopCueCmd(sCue);
    }
  } else if (x.bMMC) {
    sDescr2 = "MMC ";
    if (x.nCommand >= 0 && x.nCommand <= 71 && !gaMMCCommandName[static_cast<size_t>(x.nCommand)].empty())
      sDescr2 += "Command = " + gaMMCCommandName[static_cast<size_t>(x.nCommand)];
    if (!gbTestMonitorOpen) {
      ExternalCommand ext;
      switch (x.nCommand) {
        case 1: processMidiStopCueCmd(""); break;
        case 2: case 3: processMidiPlayCueCmd(p, ""); break;
        case 4: processMidiNextCueCmd(); break;
        case 5: processMidiPrevCueCmd(); break;
        case 9: processMidiPauseResumeCueCmd(""); break;
        default: break;
      }
    }
  }
  // Reached on every path, with the monitor open or for an unrecognised message too. The port has
  // to get its buffer back or no further SysEx can arrive on it.
  rearmMidiInBuffer(p, "doMidiIn_Proc");
  return x.bFullFrame;
}

void handleEntry(tyMidiInMsg& e) {
  const int p = e.nPort;
  {
    tyMidiControl& m = portControl(p);
    m.sStatusText.clear();
    m.nStatusSeverity = -1;
  }
  const tyMidiControl& m = portControl(p);
  // Only the low byte is used, and an id above 127 cannot occur as a MIDI data byte, so 200
  // becomes 0. The command format is treated likewise, but falls back to 0x10, also when it is 0.
  int nDevId = m.nMidiDevId & 0xFF;
  if (nDevId > 127) nDevId = 0;
  int nCmdFormat = m.nMscCommandFormat & 0xFF;
  if (nCmdFormat == 0 || nCmdFormat > 127) nCmdFormat = 0x10;
  std::string sDescr, sDescr2;
  bool bFullFrame = false;
  switch (e.nMsg) {
    case MIM_OPEN: sDescr = "OPEN"; break;
    case MIM_CLOSE: sDescr = "CLOSE"; break;
    case MIM_DATA: sDescr = handleShortMsg(e); break;
    case MIM_LONGDATA: bFullFrame = handleSysEx(p, nDevId, nCmdFormat, sDescr, sDescr2); break;
    case MIM_ERROR: sDescr = "error " + hexOf(e.nParam1) + " " + hexOf(e.nParam2); break;
    case MIM_LONGERROR: sDescr = "longerror"; break;
    default: sDescr = "???"; break;
  }
  // An empty description means there is nothing to list or show; any action has already run inside
  // handleShortMsg.
  if (sDescr.empty()) return;
  const std::string sPort = portControl(p).sPhysicalDev;
  if (gbTestMonitorOpen) {
    WMT_addListItem(sPort, sDescr, sDescr2);
    // Cues waiting on timecode are checked for a full frame even while the monitor is open.
    if (bFullFrame) checkArrayCueForMTC();
  } else if (bFullFrame) {
    checkArrayCueForMTC();
    tyMidiControl& mc = portControl(p);
    // Tested after the cue check, so a status that the check itself raised on this port stays.
    if (mc.nStatusSeverity < 0) {
      mc.sStatusText = trimBlanks(" MIDI IN  " + sPort + ": " + sDescr + "  " + sDescr2);
      mc.nStatusSeverity = kStatusNotice;
    }
  }
}

bool isMscDigit(std::uint8_t b) { return (b >= 0x30 && b <= 0x39) || b == 0x2E; }

}  // namespace

std::string describeMidiShortMsg(int nMsgType, int nChannel, int nData1, int nData2) {
  const std::string d1 = std::to_string(nData1), d2 = std::to_string(nData2), ch = "  Channel:" + std::to_string(nChannel);
  switch (nMsgType) {
    case 8: return "NOTE OFF " + d1 + "  Velocity:" + d2 + ch;
    case 9: {
      std::string s = "NOTE ON " + d1 + "  Velocity:" + d2 + ch;
      // Recurses once only, as the inner call passes type 8.
      if (nData2 == 0) s += " (converted to " + describeMidiShortMsg(8, nChannel, nData1, nData2) + ")";
      return s;
    }
    case 10: return "KEY PRESSURE " + d1 + "  Pressure:" + d2 + ch;
    case 11: return "CONTROLLER CHANGE   Controller:" + d1 + "  Value:" + d2 + ch;
    case 12: return "PROGRAM CHANGE   Program:" + d1 + ch;
    case 13: return "CHANNEL PRESSURE " + d1 + "  Pressure:" + d2 + ch;
    case 14: return "PITCH BEND " + d1 + "  Delta (LSB):" + d2 + ch;
    default: return "";
  }
}

// Starts with all three protocols possible and lets each byte rule some out. With device id 5 and
// format 0x10, F0 7F 05 02 10 01 31 2E 35 00 32 F7 leaves Show Control: command 1, Q_number "1.5",
// Q_list "2".
tyMidiSysEx decodeMidiSysEx(const std::uint8_t* pBytes, std::size_t nCount, int nDevId, int nCommandFormat) {
  tyMidiSysEx r;
  r.sDescription = "SysEx ";
  bool bFF = true, bMSC = true, bMMC = true;
  bool bEnded = false;  // the F7 that ends a Show Control or Machine Control message was read
  int nField = 0;       // Show Control: 1 Q_number, 2 Q_list, 3 Q_path being collected
  std::string* aField[] = {nullptr, &r.sQNumber, &r.sQList, &r.sQPath};
  for (std::size_t i = 0; pBytes && i < nCount; ++i) {
    const std::uint8_t b = pBytes[i];
    r.sDescription += byteToHex2(b);
    if (b != 0xF7) r.sDescription += " ";
    if (i == 0) {
      if (b != 0xF0) bFF = bMSC = bMMC = false;
    } else if (i == 1) {
      if (b != 0x7F) bFF = bMSC = bMMC = false;
    } else if (i == 2) {
      // A full frame must be addressed to all devices (7F); the other two also accept this port's
      // own id.
      if (b != 0x7F) bFF = false;
      if (b != nDevId && b != 0x7F) bMSC = bMMC = false;
    } else if (i == 3) {
      if (b != 0x01) bFF = false;
      if (b != 0x02) bMSC = false;
      if (b != 0x06) bMMC = false;
    } else if (i == 4) {
      if (bFF) {
        if (b != 0x01) bFF = false;
      } else if (bMSC) {
        if (b != nCommandFormat && b != 0x7F) bMSC = false;
      } else if (bMMC) {
        r.nCommand = b;
      }
    } else if (i == 5) {
      if (bFF) {
        // The time is packed one byte per unit, hours highest: 01:02:03:04 becomes 0x01020304. The
        // mask drops the rate bits that share the hours byte.
        r.nTime = (b & 0x1F) << 24;
      } else if (bMSC) {
        r.nCommand = b;
        nField = 1;
      } else if (bMMC) {
        // A Machine Control message counts only if F7 follows the command at once. The break
        // leaves the byte loop, so longer messages end here with bEnded false and are rejected.
        bEnded = b == 0xF7;
        break;
      }
    } else {
      if (b == 0xF7) {
        r.bFullFrame = bFF && i >= 9;  // hours, minutes, seconds and frames all came
        bEnded = true;
        break;
      }
      if (bFF) {
        if (i == 6) r.nTime |= b << 16;
        else if (i == 7) r.nTime |= b << 8;
        else if (i == 8) r.nTime |= b;
      } else if (bMSC) {
        // The single macro byte also becomes the cue number, as decimal text. Setting nField to 0
        // makes the loop ignore whatever follows until F7.
        if (r.nCommand == 7 && i == 6) {
          r.nMacro = b;
          r.sQNumber = std::to_string(b);
          nField = 0;
        } else if (nField > 0) {
          // A zero byte moves on to the next field. A zero while Q_path is being collected, or any
          // character other than a digit or point, disqualifies the message.
          if (b == 0x00 && nField < 3) ++nField;
          else if (isMscDigit(b)) *aField[nField] += b == 0x2E ? '.' : static_cast<char>(b);
          else bMSC = false;
        }
      }
    }
  }
  // Only a whole message counts: one cut short (by a status byte or a full
  // buffer) is not acted on, nor a FIRE that names no macro (its empty
  // number would be taken for a Go).
  r.bMSC = bMSC && bEnded && !(r.nCommand == 7 && r.nMacro < 0);
  r.bMMC = bMMC && !bMSC && bEnded;
  // Fields may be partly filled before a message is ruled out; clearing them keeps callers from
  // seeing leftovers.
  if (!r.bMSC) {
    r.sQNumber.clear();
    r.sQList.clear();
    r.sQPath.clear();
    r.nMacro = -1;
  }
  if (!r.bMSC && !r.bMMC) r.nCommand = -1;
  if (!r.bFullFrame) r.nTime = 0;
  return r;
}

// Lets one play message switch a cue on and off: if the cue it names is an external toggle that is
// already on, the play becomes a stop. Other actions pass unchanged.
int changeActionIfReqd(int nAction, const std::string& sMidiCue) {
  if (nAction != JIX_MIDI_PLAY_CUE) return nAction;
  const int c = getCuePtrForMidiCue(sMidiCue, true);
  if (c > 0 && aCue[c].nActivationMethod == JIX_ACT_EXT_TOGGLE && aCue[c].bExtToggleOn)
    return JIX_MIDI_STOP_CUE;
  return nAction;
}

void doMidiIn_Proc() {
  if (gbMidiInQueueBusy || gbInMidiInProc) return;
  gbInMidiInProc = true;
  int nLastPort = 0;
  // The count is read afresh each time round, so messages the input thread appends during the pass
  // are handled in it as well.
  for (int i = 0; i < gnMidiInQueueCount.load() && i <= JIX_MIDI_IN_QUEUE_LAST; ++i) {
    tyMidiInMsg& e = gaMidiInQueue[static_cast<size_t>(i)];
    if (!e.bDone && e.nPort >= 0) {
      // What the message starts runs from its arrival, however long the
      // main loop had rested before it took the queue.
      if (e.qTimeReceived > 0) gqTimeNow.store(std::min(e.qTimeReceived, sysMilliseconds()));
      handleEntry(e);
      nLastPort = e.nPort;
    }
    // Entries stay in place once handled; this mark makes a later pass skip them if the queue
    // could not be emptied.
    e.bDone = true;
  }
  // Only the last handled port's status reaches the main window, even if the pass served several
  // ports.
  const tyMidiControl& m = portControl(nLastPort);
  if (m.nStatusSeverity >= 1) WMN_setStatusField(m.sStatusText, m.nStatusSeverity, 0);
  {
    // appendToQueue takes the same lock, so no message can slip in between finding all entries
    // done and setting the count to 0, which would lose it.
    std::lock_guard<std::mutex> lock(gmMidiInQueue);
    bool bAllDone = !gbMidiInQueueBusy;
    for (int i = 0; bAllDone && i < gnMidiInQueueCount.load() && i <= JIX_MIDI_IN_QUEUE_LAST; ++i)
      bAllDone = gaMidiInQueue[static_cast<size_t>(i)].bDone;
    if (bAllDone) {
      gnMidiInQueueCount = 0;
      // The input thread drops messages while this is set, so intake resumes only once the queue
      // has been emptied.
      gbMidiInOverflow = false;
    }
  }
  gbInMidiInProc = false;
}
