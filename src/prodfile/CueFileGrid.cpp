// Writing the body of a production file: the Cue elements with the frame
// of their Sub elements.
#include <array>
#include <cstdio>

#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"

tySub grSubDefForFile;
tyAud grAudDefForFile;
std::function<bool(int)> gfnIsCueCheckedForExport;

namespace {

void startFromIndependent(tySub& sub, tyAud& aud) {
  sub = grSubIndepDef;
  aud = grAudIndepDef;
  compactLazyArrays(sub);
  compactLazyArrays(aud);
}

template <class Dev, std::size_t N>
const Dev* firstAutoIncluded(const std::array<Dev, N>& aDevs) {
  for (const Dev& d : aDevs)
    if (d.bAutoInclude && !d.sLogicalDev.empty()) return &d;
  return nullptr;
}

void takeSubSlotZeroOf(tySub& sub, const std::string& sTrim, float fTrimFactor, float fPan) {
  sub.sPLDBTrim[0] = sTrim;
  sub.fPLTrimFactor[0] = fTrimFactor;
  sub.fPLPan[0] = fPan;
}

}  // namespace

void setDefaultsForFile() { startFromIndependent(grSubDefForFile, grAudDefForFile); }

void fileDefaultsForProd(const tyProd& prod, tySub& sub, tyAud& aud) {
  startFromIndependent(sub, aud);
  if (const tyAudioLogicalDev* a = firstAutoIncluded(prod.aAudioLogicalDevs)) {
    aud.sDBTrim[0] = a->sDfltDBTrim;
    aud.fTrimFactor[0] = a->fDfltTrimFactor;
    aud.fPan[0] = aud.fSavedPan[0] = a->fDfltPan;
    takeSubSlotZeroOf(sub, a->sDfltDBTrim, a->fDfltTrimFactor, a->fDfltPan);
  }
  // Playlists and videos keep their first slot's settings in the same
  // fields: the video audio's default device has the last word there.
  if (const tyVidAudLogicalDev* v = firstAutoIncluded(prod.aVidAudLogicalDevs))
    takeSubSlotZeroOf(sub, v->sDfltDBTrim, v->fDfltTrimFactor, v->fDfltPan);
}

void setDefaultsForFileFromProd(const tyProd& prod) { fileDefaultsForProd(prod, grSubDefForFile, grAudDefForFile); }

namespace {

using cfv::boolText;
std::string str(int n) { return cfv::intText(n); }

// Whether a level change writes device slot d: the slots its target can use.
bool lcSlotWritten(const tySub& s, int d) {
  if (s.bLCTargetIsF || s.bLCTargetIsI) {
    if (s.nLCAudPtr < 1 || s.nLCAudPtr > gnLastAud) return true;
    return !aAud[s.nLCAudPtr].sLogicalDev[d].empty();
  }
  if (s.bLCTargetIsA) return d == 0;
  if (s.bLCTargetIsP) {
    if (s.nLCSubPtr < 1 || s.nLCSubPtr > gnLastSub) return true;
    return !aSub[s.nLCSubPtr].sPLLogicalDev[d].empty();
  }
  return false;
}

// The entry-mode group of serial and plain network messages.
void writeEntryGroup(tyXMLOut& file, const std::string& prefix, const tyCtrlSend& m) {
  writeTagWithContent(file, prefix + "EntryMode", decodeEntryMode(m.nEntryMode));
  writeTagWithContent(file, prefix + "AddCR", boolText(m.bAddCR));
  writeTagWithContent(file, prefix + "AddLF", boolText(m.bAddLF));
  writeTagWithContent(file, prefix + "Data", m.sEnteredString);
}

void writeMidiMessage(tyXMLOut& file, const tyCtrlSend& m, const tyCtrlSend& d) {
  const int t = m.nMSMsgType;
  writeTagWithContent(file, "MSMsgType", gbSaveInOldFormat && t == 8 ? std::string("MIDI")
                                                                      : decodeMSMsgType(t));
  if (t >= 1 && t <= 7) {
    writeTagIfReqd(file, "MSChannel", str(m.nMSChannel), str(d.nMSChannel));
    writeTagIfReqd(file, "MSParam1", str(m.nMSParam1), str(d.nMSParam1));
  }
  if (t >= 3 && t <= 6) writeTagIfReqd(file, "MSParam2", str(m.nMSParam2), str(d.nMSParam2));
  if (t == 6) {
    const int c = m.nMSParam2;  // the show-control command
    if (c == 1 || c == 2 || c == 3 || c == 5 || c == 11 || c == 16) {
      writeTagIfReqd(file, "MSQNumber", m.sMSQNumber, d.sMSQNumber);
      writeTagIfReqd(file, "MSQList", m.sMSQList, d.sMSQList);
      writeTagIfReqd(file, "MSQPath", m.sMSQPath, d.sMSQPath);
    } else if (c == 6) {
      writeTagIfReqd(file, "MSCtrlNumber", m.sMSQNumber, d.sMSQNumber);
      writeTagIfReqd(file, "MSCtrlValue", m.sMSQList, d.sMSQList);
    } else if (c == 7) {
      writeTagIfReqd(file, "MSMacro", str(m.nMSMacro), str(d.nMSMacro));
    } else if (c == 27 || c == 28) {
      writeTagIfReqd(file, "MSQList", m.sMSQList, d.sMSQList);
    } else if (c == 29 || c == 30) {
      writeTagIfReqd(file, "MSQPath", m.sMSQPath, d.sMSQPath);
    }
  }
  if (t == 8) writeTagWithContent(file, "MIDIData", m.sEnteredString);
  // The OSC-over-MIDI text has no tag of its own; it goes in the free
  // format's, which the reader takes for every type, so that a typed text
  // survives a save.
  if (t == 9 && !m.sEnteredString.empty()) writeTagWithContent(file, "MIDIData", m.sEnteredString);
}

void writeOSCMessage(tyXMLOut& file, const tyCtrlSend& m, const tyCtrlSend& d) {
  writeTagWithContent(file, "OSCCmdType", cfv::oscCmdTypeText(m.nOSCCmdType));
  if (m.bOSCItemPlaceHolder) writeTagWithContent(file, "OSCItemPlaceHolder", boolText(true));
  else writeTagWithContent(file, "OSCItemString", m.sOSCItemString);
  if (m.nOSCCmdType == 4 || m.nOSCCmdType == 5)
    writeTagWithContent(file, "OSCMuteAction", decodeOSCMuteAction(m.nOSCMuteAction));
  else if (m.nOSCCmdType == 2)
    writeTagIfReqd(file, "OSCReloadNames", boolText(m.bOSCReloadNames), boolText(d.bOSCReloadNames));
  else if (m.nOSCCmdType == 6)
    writeTagWithContent(file, "OSCData", m.sEnteredString);
}

void writeMidiMessageWithFile(tyXMLOut& file, const tyCtrlSend& m, const tyCtrlSend& d, bool bRecovery) {
  writeMidiMessage(file, m, d);
  // A MIDI-file message carries its file as an item; the older format has none.
  if (m.nMSMsgType == 10 && !gbSaveInOldFormat && m.nMidiFileAudPtr > 0 && m.nMidiFileAudPtr <= gnLastAud)
    unloadMidiFileItem(file, m.nMidiFileAudPtr, bRecovery);
}

void unloadCtrlMessage(tyXMLOut& file, const tyCtrlSend& m, const tyCtrlSend& d, bool bRecovery) {
  writeTag(file, "ControlMessage");
  writeTagWithContent(file, "CMLogicalDev", m.sCMLogicalDev);
  if (m.nCSDevType == 5) {
    writeMidiMessageWithFile(file, m, d, bRecovery);
  } else if (m.nCSDevType == 6) {
    writeEntryGroup(file, "RS232", m);
  } else if (m.nCSDevType == 7 && m.bIsOSC) {
    writeOSCMessage(file, m, d);
  } else if (m.nCSDevType == 7) {
    writeEntryGroup(file, "Network", m);
  } else if (m.nCSDevType == 8) {
    writeTagWithContent(file, "HTTPData", m.sEnteredString);
  } else if (m.nCSDevType == -1) {
    // A device this production does not hold (a file naming one it has
    // lost): the message keeps what it says, whole again once the device is
    // back, instead of being saved as a bare device name.
    if (m.nMSMsgType > 0) writeMidiMessageWithFile(file, m, d, bRecovery);
    else if (m.bIsOSC) writeOSCMessage(file, m, d);
    else if (!m.sEnteredString.empty()) writeEntryGroup(file, "Network", m);
  }
  writeUnTag(file, "ControlMessage");
}

// Whether a control-send message plays a MIDI file that the file can name:
// a MIDI message (one moved to another kind of device keeps its type).
bool playsMidiFile(const tyCtrlSend& m) {
  return !trimBlanks(m.sCMLogicalDev).empty() && m.nCSDevType == 5 && m.nMSMsgType == 10 && m.nMidiFileAudPtr > 0 &&
         m.nMidiFileAudPtr <= gnLastAud;
}

// The header of a Sub element that carries the rest of the sub-cue whose
// Sub element was written just before it: it starts with that one.
void writeFollowingSubHeader(tyXMLOut& file, int subPtr, const std::string& sSubType) {
  const tySub& s = aSub[subPtr];
  const tySub& d = grSubDefForFile;
  writeTag(file, "Sub");
  writeTagWithContent(file, "SubType", sSubType);
  writeTagIfReqd(file, "RelStartMode", decodeRelStartMode(JIX_RELSTART_AS_PREV_SUB),
                 decodeRelStartMode(d.nRelStartMode));
  writeTagIfReqd(file, "RelStartTime", str(0), str(d.nRelStartTime));
  writeTagIfReqd(file, "SubDescription", s.sSubDescr, d.sSubDescr);
  writeTagIfReqd(file, "DefSubDes", boolText(s.bDefaultSubDescr), boolText(d.bDefaultSubDescr));
}

// The messages of a control send, at most ten to a Sub element in the
// older format: the rest go into further Sub elements that follow it.
// With bWithoutMidiFiles the messages that play a MIDI file are left out.
// The Sub element is open before and after.
void unloadCtrlMessages(tyXMLOut& file, int subPtr, bool bRecovery, bool bWithoutMidiFiles) {
  const tySub& s = aSub[subPtr];
  const tySub& d = grSubDefForFile;
  int nInSub = 0;
  for (int k = 0; k < JIX_MAX_CTRL_SEND; ++k) {
    const tyCtrlSend& m = s.aCtrlSend[k];
    if (trimBlanks(m.sCMLogicalDev).empty() || (bWithoutMidiFiles && playsMidiFile(m))) continue;
    // The element that carries the eleventh and later messages starts with
    // the one before it: the sub-cue's own start (a delay, a manual start)
    // is the first element's, and taken again it would send them later.
    if (gbSaveInOldFormat && nInSub == 10) {
      writeUnTag(file, "Sub");
      writeFollowingSubHeader(file, subPtr, "M");
      nInSub = 0;
    }
    unloadCtrlMessage(file, m, d.aCtrlSend[k], bRecovery);
    ++nInSub;
  }
}

// The older format knows a control send that plays a MIDI file only as an
// audio-file sub-cue of that file (the reader turns it back). Its other
// messages have no place there: they go first, as a control send under the
// sub-cue's own header, and the file follows, starting with them, so that a
// sub-cue after it still follows the file. False when the sub-cue plays no
// MIDI file.
bool unloadMidiFileSubAsAudioFile(tyXMLOut& file, int subPtr, bool bRecovery) {
  const tySub& s = aSub[subPtr];
  if (s.sSubType != "M") return false;
  bool any = false, others = false;
  for (const tyCtrlSend& m : s.aCtrlSend) {
    if (playsMidiFile(m)) any = true;
    else if (!trimBlanks(m.sCMLogicalDev).empty()) others = true;
  }
  if (!any) return false;
  if (others) {
    writeSubHeader(file, subPtr, false);
    unloadCtrlMessages(file, subPtr, bRecovery, true);
    writeUnTag(file, "Sub");
    writeFollowingSubHeader(file, subPtr, "F");
  } else {
    writeSubHeader(file, subPtr, true);
  }
  for (const tyCtrlSend& m : s.aCtrlSend) {
    if (!playsMidiFile(m)) continue;
    // The item names its device when it has one; else the message's device
    // goes with it, so that reading the file back finds the MIDI output.
    const std::string& own = aAud[m.nMidiFileAudPtr].sLogicalDev[0];
    unloadMidiFileAsAudioFile(file, m.nMidiFileAudPtr, own.empty() ? m.sCMLogicalDev : own,
                              bRecovery);
  }
  writeUnTag(file, "Sub");
  return true;
}

// The Sub elements the older format writes for a sub-cue: a control send
// puts ten messages to an element, and one that plays a MIDI file puts the
// file in an element of its own after its other messages.
int oldFormatSubElements(const tySub& s) {
  if (s.sSubType != "M") return 1;
  int nFiles = 0, nOthers = 0;
  for (const tyCtrlSend& m : s.aCtrlSend) {
    if (playsMidiFile(m)) ++nFiles;
    else if (!trimBlanks(m.sCMLogicalDev).empty()) ++nOthers;
  }
  const int nForMessages = nOthers > 0 ? (nOthers + 9) / 10 : nFiles > 0 ? 0 : 1;
  return nForMessages + (nFiles > 0 ? 1 : 0);
}

// A sub-cue number that a level change or a stop row names, as the older
// format numbers the Sub elements of its cue: those written for the
// sub-cues before it, then the last of its own (a MIDI file's, which a
// stop is aimed at). As it stands where the cue or sub-cue is not found.
int oldFormatSubNo(const std::string& sCue, int nSubNo) {
  const int c = nSubNo > 0 ? getCuePtr(sCue) : -1;
  if (c < 1 || c > gnLastCue) return nSubNo;
  int n = 0;
  for (int j = aCue[c].nFirstSubIndex; j > 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex) {
    n += oldFormatSubElements(aSub[j]);
    if (aSub[j].nSubNo == nSubNo) return n;
  }
  return nSubNo;
}

// A sub-cue number written into the file.
int writtenSubNo(const std::string& sCue, int nSubNo) {
  return gbSaveInOldFormat ? oldFormatSubNo(sCue, nSubNo) : nSubNo;
}

void unloadLevelChange(tyXMLOut& file, const tySub& s, const tySub& d) {
  writeNameIfReqd(file, "LCCue", s.sLCCue, d.sLCCue);
  writeTagIfReqd(file, "LCSubNo", str(writtenSubNo(s.sLCCue, s.nLCSubNo)), str(d.nLCSubNo));
  writeTagIfReqd(file, "LCAbsRel", str(s.nLCAbsRel), str(d.nLCAbsRel));
  writeTagWithContent(file, "LCSameLevel", boolText(s.bLCSameLevel));
  writeTagWithContent(file, "LCSameTime", boolText(s.bLCSameTime));
  for (int k = 0; k < 16; ++k) {
    if (!lcSlotWritten(s, k)) continue;
    const std::string n = str(k);
    writeTagIfReqd(file, "LCInclude" + n, boolText(s.bLCInclude[k]), boolText(d.bLCInclude[k]));
    if (!s.bLCInclude[k]) continue;
    // A relative change is kept as typed ("+3.0"); an absolute level is normalised.
    writeTagWithContent(file, "LCReqdDBLevel" + n,
                        s.nLCAbsRel == 0 ? unloadDBLevel(s.sLCReqdDBLevel[k]) : s.sLCReqdDBLevel[k]);
    writeTagIfReqd(file, "LCReqdPan" + n, panToSliderValueString(s.fLCReqdPan[k]),
                   panToSliderValueString(d.fLCReqdPan[k]));
    writeTagIfReqd(file, "LCTime" + n, str(s.nLCTime[k]), str(d.nLCTime[k]));
  }
  writeTagIfReqd(file, "LCType", decodeFadeType(s.nLCType), decodeFadeType(d.nLCType));
  writeTagIfReqd(file, "LCStartAt", str(s.nLCStartAt), str(d.nLCStartAt));
}

}  // namespace

void writeSubHeader(tyXMLOut& file, int subPtr, bool bAsAudioFile) {
  const tySub& s = aSub[subPtr];
  const tySub& d = grSubDefForFile;
  writeTag(file, "Sub");
  writeTagWithContent(file, "SubType", bAsAudioFile ? std::string("F") : s.sSubType.str());
  if (s.nRelStartTime > 0 || (s.nRelStartMode >= 2 && s.nRelStartMode <= 4)) {
    writeTagIfReqd(file, "RelStartMode", decodeRelStartMode(s.nRelStartMode),
                   decodeRelStartMode(d.nRelStartMode));
    if (s.nRelStartMode >= 0 && s.nRelStartMode <= 3)
      writeTagIfReqd(file, "RelStartTime", str(s.nRelStartTime), str(d.nRelStartTime));
  }
  if (s.sSubType != "N") {
    writeTagIfReqd(file, "SubDescription", s.sSubDescr, d.sSubDescr);
    writeTagIfReqd(file, "DefSubDes", boolText(s.bDefaultSubDescr), boolText(d.bDefaultSubDescr));
  }
}

void unloadCue(tyXMLOut& file, int cuePtr, bool bExport) {
  const tyCue& c = aCue[cuePtr];
  const tyCue& d = grCueDef;
  writeTag(file, "Cue");
  writeTagWithContent(file, "CueId", c.sCue);
  writeTagIfReqd(file, "MIDICue", c.sMidiCue, d.sMidiCue);
  writeTagIfReqd(file, "Description", c.sDescr, d.sDescr);
  writeTagIfReqd(file, "DefDes", boolText(c.bDefaultDescr), boolText(d.bDefaultDescr));
  writeTagIfReqd(file, "PageNo", c.sPageNo, d.sPageNo);
  writeTagIfReqd(file, "WhenReqd", c.sWhenReqd, d.sWhenReqd);
  writeTagIfReqd(file, "HotkeyBank", str(c.nHotkeyBank), str(d.nHotkeyBank));
  writeTagIfReqd(file, "Hotkey", c.sHotkey, d.sHotkey);
  writeTagIfReqd(file, "HotkeyLabel", c.sHotkeyLabel, d.sHotkeyLabel);
  if (!(bExport && c.bExportManualStart)) {
    writeTagIfReqd(file, "ActivationMethod", decodeActivationMethod(c.nActivationMethod),
                   decodeActivationMethod(d.nActivationMethod));
    if (c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF) {
      writeTagIfReqd(file, "AutoActivateCueType", decodeAutoActivateCueType(c.nAutoActCueSelType),
                     decodeAutoActivateCueType(d.nAutoActCueSelType));
      if (c.nAutoActCueSelType == 0)
        writeNameIfReqd(file, "AutoActivateCue", c.sAutoActCue, d.sAutoActCue);
      writeTagIfReqd(file, "AutoActivatePosn", decodeAutoActivatePosn(c.nAutoActPosn),
                     decodeAutoActivatePosn(d.nAutoActPosn));
      writeTagIfReqd(file, "AutoActivateTime", str(c.nAutoActTime), str(d.nAutoActTime));
    }
  }
  writeTagIfReqd(file, "Standby", decodeStandby(c.nStandby), decodeStandby(d.nStandby));
  writeTagIfReqd(file, "Enabled", boolText(c.bEnabled), boolText(d.bEnabled));
  writeTagIfReqd(file, "Exclusive", boolText(c.bExclusive), boolText(d.bExclusive));
  writeTagIfReqd(file, "WarningBeforeEnd", boolText(c.bWarningBeforeEnd),
                 boolText(d.bWarningBeforeEnd));
  writeTagIfReqd(file, "HideCueOpt", decodeHideCueOpt(c.nHideCueOpt),
                 decodeHideCueOpt(d.nHideCueOpt));
  writeTagIfReqd(file, "ProdTimerAction", decodeProdTimerAction(c.nProdTimerAction),
                 decodeProdTimerAction(d.nProdTimerAction));
  if (c.nActivationMethod == JIX_ACT_TIME) {
    int n = 0;
    for (int r = 0; r < JIX_MAX_TIME_PROFILE; ++r) {
      if (c.sACTimeStart[r].empty()) continue;
      writeTagIfReqd(file, "ACTimeProfile" + str(n), c.sACTimeProfile[r], d.sACTimeProfile[r]);
      writeTagIfReqd(file, "ACTimeStart" + str(n), c.sACTimeStart[r], d.sACTimeStart[r]);
      ++n;
    }
  } else if (c.nActivationMethod == JIX_ACT_MTC) {
    writeTagWithContent(file, "MTCStartTimeForCue", decodeMTCTime(c.nMTCStartTime));
  }
}

namespace {

// Whether a go-to or set-position sub-cue written as a command note comes
// back as the same sub-cue: the reader converts a note only when its target
// is a cue of the file and its time is a time, not a word or a blank, and
// the sub-cue it makes starts with its cue (a note carries no start of its
// own). Any other one (a time not set yet, a target deleted, a start
// delayed or left to the operator) is written whole, as the older format
// writes these sub-cues after the first: as a note it would come back a
// note, (a blank time after a label with blanks) a jump to another cue, or
// one that no longer waits.
bool commandNoteReadsBack(const tySub& x) {
  if (x.sSubType != "G" && x.sSubType != "T") return false;
  if (x.nRelStartTime > 0 || (x.nRelStartMode >= 2 && x.nRelStartMode <= 4)) return false;
  const std::string& sTarget = x.sSubType == "G" ? x.sGoToCue : x.sSetPosCue;
  if (x.sSubType == "T" && x.nSetPosTime < 0) return false;
  // An export refuses a cue that names one left out, so every target found
  // here is in the file written.
  return !sTarget.empty() && getCuePtr(sTarget) >= 1;
}

}  // namespace

void unloadGrid(tyXMLOut& file, bool bRecovery, bool bExport, bool bCopyFiles) {
  for (int i = 1; i <= gnLastCue; ++i) {
    if (bExport && gfnIsCueCheckedForExport && !gfnIsCueCheckedForExport(i)) continue;
    unloadCue(file, i, bExport);
    for (int s = aCue[i].nFirstSubIndex; s > 0 && s <= gnLastSub; s = aSub[s].nNextSubIndex) {
      if (gbSaveInOldFormat && aSub[s].nPrevSubIndex == -1 && commandNoteReadsBack(aSub[s])) {
        // The older format writes these at the head of a cue as notes whose
        // cue description carries the command; the reader turns them back
        // into sub-cues. The time is written with a point whatever the
        // language's decimal mark, so the file reads back the same under any
        // language, and in thousandths, which the older format's time reader
        // takes as they stand: in hundredths a time typed to the millisecond
        // would move.
        const tySub& x = aSub[s];
        const std::string note = x.sSubType == "G"
                                     ? "$GoTo " + x.sGoToCue
                                     : "$SetPos " + x.sSetPosCue + " " + typedNumber(timeToStringT(x.nSetPosTime));
        if (note != aCue[i].sDescr) writeTagWithContent(file, "Description", note);
        writeTag(file, "Sub");
        writeTagWithContent(file, "SubType", "N");
        writeUnTag(file, "Sub");
        continue;
      }
      if (gbSaveInOldFormat && unloadMidiFileSubAsAudioFile(file, s, bRecovery)) continue;
      writeSubHeader(file, s, false);
      unloadSubContent(file, s, bRecovery, bExport, bCopyFiles);
      writeUnTag(file, "Sub");
    }
    writeUnTag(file, "Cue");
  }
  if (!bRecovery) unloadFilesList(file, bExport);
}

void unloadSubContent(tyXMLOut& file, int subPtr, bool bRecovery, bool, bool) {
  const tySub& s = aSub[subPtr];
  const tySub& d = grSubDefForFile;
  if (s.sSubType == "F") {
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
      unloadAudioFileItem(file, k, bRecovery);
  } else if (s.sSubType == "A") {
    unloadVideoSub(file, subPtr, bRecovery);
  } else if (s.sSubType == "P") {
    if (s.nFirstAudIndex < 0)
      writeTagIfReqd(file, "SubPlaceHolder", boolText(s.bSubPlaceHolder), boolText(d.bSubPlaceHolder));
    writeTagIfReqd(file, "PLRandom", boolText(s.bPLRandom), boolText(d.bPLRandom));
    writeTagIfReqd(file, "PLRepeat", boolText(s.bVideoRepeat), boolText(d.bVideoRepeat));
    for (int k = 0; k < 16; ++k) {
      if (s.sPLLogicalDev[k].empty()) continue;
      writeDeviceSlot(file, {"PLLogicalDev", "PLTracks", "PLDBTrim", "PLMastDBLevel", "PLPan"}, k,
                      s.sPLLogicalDev[k], s.sPLTracks[k], s.sPLDBTrim[k],
                      unloadDBLevel(s.sPLMastDBLevel[k]), s.fPLPan[k], d.sPLDBTrim[k], d.fPLPan[k]);
    }
    writeTagIfReqd(file, "PLFadeInTime", str(s.nPLFadeInTime), str(d.nPLFadeInTime));
    writeTagIfReqd(file, "PLFadeOutTime", str(s.nPLFadeOutTime), str(d.nPLFadeOutTime));
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
      unloadPlaylistItem(file, k, bRecovery);
  } else if (s.sSubType == "I") {
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
      unloadLiveInputItem(file, k);
  } else if (s.sSubType == "G") {
    writeTagWithContent(file, "GoToCue", s.sGoToCue);
    writeTagIfReqd(file, "DoNotChgNext", boolText(s.bDoNotChgNext), boolText(d.bDoNotChgNext));
  } else if (s.sSubType == "J") {
    for (const tyEDCueItem& e : s.aEDCueItem) {
      if (e.sEDCueFirst.empty()) continue;
      writeTag(file, "EDCueItem");
      writeTagWithContent(file, "EDCueFirst", e.sEDCueFirst);
      writeNameIfReqd(file, "EDCueLast", e.sEDCueLast, "");
      writeTagWithContent(file, "EDAction", decodeEDAction(e.nEDAction));
      writeUnTag(file, "EDCueItem");
    }
  } else if (s.sSubType == "K") {
    writeTagWithContent(file, "LTLogicalDev", s.sLTLogicalDev);
    for (const tyDMXSendItem& item : s.aDMXSendItem)
      if (!item.sDMXItemStr.empty()) writeTagWithContent(file, "LTDMXItemStr", item.sDMXItemStr);
    writeTagIfReqd(file, "LTDefFadeAction", cfv::dmxDefFadeActionText(s.nLTDefFadeAction),
                   cfv::dmxDefFadeActionText(d.nLTDefFadeAction));
    writeTagIfReqd(file, "LTDefFadeUserTime", str(s.nLTDefFadeUserTime), str(d.nLTDefFadeUserTime));
    writeTagIfReqd(file, "LTFadeOutOthersAction", cfv::dmxFadeOutOthersText(s.nLTFadeOutOthersAction),
                   cfv::dmxFadeOutOthersText(d.nLTFadeOutOthersAction));
    writeTagIfReqd(file, "LTFadeOutOthersUserTime", str(s.nLTFadeOutOthersUserTime),
                   str(d.nLTFadeOutOthersUserTime));
  } else if (s.sSubType == "L") {
    unloadLevelChange(file, s, d);
  } else if (s.sSubType == "M") {
    unloadCtrlMessages(file, subPtr, bRecovery, false);
  } else if (s.sSubType == "Q") {
    if (!s.sCallCue.empty()) writeTagWithContent(file, "CallCue", s.sCallCue);
  } else if (s.sSubType == "E") {
    writeTagWithContent(file, "MemoRTFText", s.sMemoRTFText);
    writeTagIfReqd(file, "MemoContinuous", boolText(s.bMemoContinuous), boolText(d.bMemoContinuous));
    if (!s.bMemoContinuous)
      writeTagIfReqd(file, "MemoDisplayTime", str(s.nMemoDisplayTime), str(d.nMemoDisplayTime));
    writeTagWithContent(file, "MemoAspectRatio", decodeMemoAspectRatio(s.nMemoAspectRatio));
    writeTagWithContent(file, "MemoDesignWidth", str(s.nMemoDesignWidth));
    writeTagIfReqd(file, "MemoDisplayHeight", str(s.nMemoDisplayHeight), str(d.nMemoDisplayHeight));
    writeTagIfReqd(file, "MemoDisplayWidth", str(s.nMemoDisplayWidth), str(d.nMemoDisplayWidth));
    writeTagIfReqd(file, "MemoPageColor", str(s.nMemoPageColor), str(d.nMemoPageColor));
    writeTagIfReqd(file, "MemoTextBackColor", str(s.nMemoTextBackColor), str(d.nMemoTextBackColor));
    writeTagIfReqd(file, "MemoTextColor", str(s.nMemoTextColor), str(d.nMemoTextColor));
    writeTagIfReqd(file, "MemoScreen", str(s.nMemoScreen), str(d.nMemoScreen));
    writeTagIfReqd(file, "MemoResizeFont", boolText(s.bMemoResizeFont), boolText(d.bMemoResizeFont));
  } else if (s.sSubType == "R") {
    if (!s.sRPFileName.empty()) {
      writeTagWithContent(file, "RPFileName", encodeFileName(s.sRPFileName));
      writeTagIfReqd(file, "RPParams", encodeProgramParams(s.sRPParams), "");
      writeTagIfReqd(file, "RPStartFolder", encodeFileName(s.sRPStartFolder), "");
      if (s.bRPHide) writeTagWithContent(file, "RPHide", boolText(true));
    }
  } else if (s.sSubType == "S") {
    // Each row keeps its own slot number, empty rows before it or not: an
    // EXCEPT row acts on the rows above it and is offered below row 0 only.
    for (int i = 0; i < 5; ++i) {
      if (s.nSFRAction[i] == 0 && s.nSFRCueType[i] == 0) continue;
      const std::string n = str(i);
      writeTagWithContent(file, "SFRAction" + n, decodeSFRAction(s.nSFRAction[i]));
      if (s.nSFRAction[i] != 11 && s.nSFRAction[i] != 12)
        writeTagWithContent(file, "SFRCueType" + n, decodeSFRCueType(s.nSFRCueType[i]));
      if (s.nSFRCueType[i] == 12) {
        writeTagWithContent(file, "SFRCue" + n, s.sSFRCue[i]);
        writeTagIfReqd(file, "SFRSubNo" + n, str(writtenSubNo(s.sSFRCue[i], s.nSFRSubNo[i])),
                       str(d.nSFRSubNo[i]));
      }
    }
    writeTagIfReqd(file, "SFRTimeOverride", str(s.nSFRTimeOverride), str(d.nSFRTimeOverride));
    writeTagIfReqd(file, "SFRCompleteAssocAutoStartCues", boolText(s.bSFRCompleteAssocAutoStartCues),
                   boolText(d.bSFRCompleteAssocAutoStartCues));
    writeTagIfReqd(file, "SFRHoldAssocAutoStartCues", boolText(s.bSFRHoldAssocAutoStartCues),
                   boolText(d.bSFRHoldAssocAutoStartCues));
    if (s.bSFRGoNext) {
      writeTagWithContent(file, "SFRGoNext", boolText(true));
      writeTagIfReqd(file, "SFRGoNextDelay", str(s.nSFRGoNextDelay), str(d.nSFRGoNextDelay));
    }
  } else if (s.sSubType == "U") {
    writeTagWithContent(file, "MTCStartTime", decodeMTCTime(s.nMTCStartTime));
    writeTagWithContent(file, "MTCFrameRate", cfv::mtcFrameRateText(s.nMTCFrameRate));
    writeTagIfReqd(file, "MTCPreRoll", str(s.nMTCPreRoll), str(d.nMTCPreRoll));
    writeTagIfReqd(file, "MTCDuration", str(s.nMTCDuration), str(d.nMTCDuration));
  } else if (s.sSubType == "T") {
    writeTagWithContent(file, "SetPosCue", s.sSetPosCue);
    writeTagWithContent(file, "SetPosTime", str(s.nSetPosTime));
  }
}
