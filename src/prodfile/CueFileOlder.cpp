// Conversions of productions saved by versions 9 and 10.
#include "prodfile/CueFileOlder.h"

#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "prodfile/ChangeState.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "audio/VUDisplay.h"
#include "ui/InterfaceUtils.h"


namespace {

// The records of the production itself, or of the second one read for import.
struct tyProdRecords {
  JixChunkedArray<tyCue>& cues;
  JixChunkedArray<tySub>& subs;
  JixChunkedArray<tyAud>& auds;
  tyProd& head;
  int lastCue, lastSub, lastAud;
};

tyProdRecords records(bool bPrimary) {
  if (bPrimary) return {aCue, aSub, aAud, grProd, gnLastCue, gnLastSub, gnLastAud};
  return {a2ndCue, a2ndSub, a2ndAud, gr2ndProd, gn2ndLastCue, gn2ndLastSub, gn2ndLastAud};
}

// A MIDI output of that name among the header's control-send devices.
// A slot of that name without a type (left by a message whose type implies
// no device) is free: it becomes the MIDI output, or the file would play on
// no device.
void ensureMidiOutDevice(tyProd& head, const std::string& name) {
  for (tyCtrlSendLogicalDev& d : head.aCtrlSendLogicalDevs) {
    if (d.sLogicalDev != name) continue;
    if (d.nDevType == -1) {
      d.nDevType = 5;
      if (d.nDevId <= 0) d.nDevId = ++gnLastDevId;
    }
    return;
  }
  for (size_t i = 0; i < head.aCtrlSendLogicalDevs.size(); ++i) {
    tyCtrlSendLogicalDev& d = head.aCtrlSendLogicalDevs[i];
    if (!d.sLogicalDev.empty()) continue;
    d = grProdDef.aCtrlSendLogicalDevs[i];
    d.sLogicalDev = name;
    d.nDevType = 5;
    d.nDevId = ++gnLastDevId;
    return;
  }
}

// The output a converted MIDI file plays on: the one its item names, else
// the production's first MIDI output, else one called "MIDI". A message
// left without a device would send nothing and be dropped at the next save,
// and the cue would lose its file.
std::string midiFileOutput(const tyProd& head, const tyAud& item) {
  if (!trimBlanks(item.sLogicalDev[0]).empty()) return item.sLogicalDev[0];
  for (const tyCtrlSendLogicalDev& d : head.aCtrlSendLogicalDevs)
    if (d.nDevType == 5 && !trimBlanks(d.sLogicalDev).empty()) return d.sLogicalDev;
  return "MIDI";
}

int countDots(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '.';
  return n;
}

}  // namespace

std::string normaliseSerialPortName(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ' ') out += c;
  return upperCaseText(out);
}

void normaliseSerialOutputDevNames(tyProd& head) {
  for (tyCtrlSendLogicalDev& d : head.aCtrlSendLogicalDevs)
    if (d.nDevType == JIX_DEVTYPE_RS232_OUT) d.sLogicalDev = normaliseSerialPortName(d.sLogicalDev);
}

int olderCtrlSendDevNo(tyProd& head, const std::string& sLogicalDev) {
  const int slot = getDevNoForLogicalDevIn(head, JIX_DEVGRP_CTRL_SEND, sLogicalDev);
  if (slot >= 0) return slot;
  const int nSerial = getDevNoForLogicalDevIn(head, JIX_DEVGRP_CTRL_SEND, normaliseSerialPortName(sLogicalDev));
  return nSerial >= 0 && head.aCtrlSendLogicalDevs[nSerial].nDevType == JIX_DEVTYPE_RS232_OUT ? nSerial : -1;
}

bool askForVersion(bool bMarkChanged, const std::string& sFileName, std::string* pRefusal) {
  // The question is asked a few times at most: an answer that cannot be
  // taken, or a cancel that leaves the version read (which may not be one
  // either), ends the open instead of asking for ever.
  constexpr int kMaxAsks = 3;
  const bool bWasModal = gbModalDisplayed;
  gbModalDisplayed = true;
  unstickSplashWindow();
  std::string reason;
  bool bAccepted = false;
  for (int nAsk = 0; nAsk < kMaxAsks && !bAccepted; ++nAsk) {
    const std::string prompt =
        reason + "Please enter the JIX 9 version number that file '" + getFileNamePart(sFileName) +
        "' was last saved with.\r\n\r\nThis should be a number like 9.3.6, or 9.1.2.";
    const std::string typed = trimBlanks(guiInputRequester("JIX 11", prompt, ""));
    const std::string answer = typed.empty() ? gsCueFileVersionText : typed;
    const int n = versionTextToNumber(answer);
    if (countDots(answer) > 2) {
      reason = "Format of version number (" + answer + ") is incorrect.\r\n\r\n";
    } else if (n < 80000 || n >= 90500) {
      reason = "Version number (" + answer + ") is out of range.\r\n\r\n";
    } else {
      gsCueFileVersionText = answer;
      gnCueFileVersion = n;
      bAccepted = true;
    }
    // Asking again would only meet the same refused version.
    if (typed.empty()) break;
  }
  gbModalDisplayed = bWasModal;
  if (!bAccepted) {
    if (pRefusal)
      *pRefusal = reason + "File '" + getFileNamePart(sFileName) +
                  "' has not been opened: the version that saved it is not known.";
    return false;
  }
  if (bMarkChanged) markForCurrentFormatSave();
  return true;
}

void markForCurrentFormatSave() {
  gbNeedsCurrFormatSave = true;
  gqLastChangeTime = sysMilliseconds();
}

void convertJIX10MidiFileCues(bool bPrimary) {
  tyProdRecords r = records(bPrimary);
  for (int c = 1; c <= r.lastCue; ++c) {
    bool bConverted = false;
    for (int s = r.cues[c].nFirstSubIndex; s > 0 && s <= r.lastSub; s = r.subs[s].nNextSubIndex) {
      tySub& sub = r.subs[s];
      if (sub.sSubType != "F") continue;
      const int k = sub.nFirstAudIndex;
      if (k < 1 || k > r.lastAud || !r.auds[k].bExists || r.auds[k].nFileFormat != JIX_FORMAT_MIDI)
        continue;
      tyAud& item = r.auds[k];
      sub.sSubType = "M";
      sub.bSubTypeM = true;
      sub.bSubTypeF = false;
      sub.bSubTypeAorF = false;
      tyCtrlSend& m = sub.aCtrlSend[0];
      m.nCSDevType = 5;
      m.bMidiSend = true;
      m.nMSMsgType = 10;
      m.sCMLogicalDev = midiFileOutput(r.head, item);
      m.nMidiFileAudPtr = k;
      ensureMidiOutDevice(r.head, m.sCMLogicalDev);
      // The item opens and claims its port by its own device name, as the
      // reader gives it for a file's MIDI-file message: an item that named
      // no output would otherwise play nowhere until the next save and open.
      item.sLogicalDev[0] = m.sCMLogicalDev;
      item.bAudTypeM = true;
      item.bAudTypeF = false;
      item.bAudTypeAorF = false;
      buildDisplayInfoForCtrlSend(sub, 0);
      bConverted = true;
    }
    // The cue's and its sub-cues' type flags again from the types they now
    // have: set by hand from the audio-file sub-cues left, they took the
    // video-or-audio flag from a cue that keeps a video sub-cue, and left
    // the audio-or-playlist flag on the sub-cue that now sends the file.
    if (!bConverted) continue;
    if (bPrimary) setDerivedCueFields(c, false);
    else setDerivedCueFields2(c, false);
  }
}

void convertJIX10VideoImageCues(bool bPrimary) {
  tyProdRecords r = records(bPrimary);
  for (int s = 1; s <= r.lastSub; ++s) {
    tySub& sub = r.subs[s];
    if (sub.sSubType != "A" || !sub.bVideoRepeat) continue;
    for (int k = sub.nFirstAudIndex; k > 0 && k <= r.lastAud; k = r.auds[k].nNextAudIndex) {
      tyAud& a = r.auds[k];
      if (!a.bContinuous) continue;
      if (a.nFileFormat == JIX_FORMAT_VIDEO) a.bContinuous = false;
      else if (a.nFileFormat == JIX_FORMAT_IMAGE) sub.bVideoRepeat = false;
    }
  }
}

void addVidAudLogicalDevIfReqd(const std::string& name, bool bPrimary) {
  tyProd& head = bPrimary ? grProd : gr2ndProd;
  for (const tyVidAudLogicalDev& d : head.aVidAudLogicalDevs)
    if (d.sLogicalDev == name) return;
  for (size_t i = 0; i < head.aVidAudLogicalDevs.size(); ++i) {
    tyVidAudLogicalDev& d = head.aVidAudLogicalDevs[i];
    if (!d.sLogicalDev.empty()) continue;
    if (i == 0) d = grProdDef.aVidAudLogicalDevs[0];
    d.sLogicalDev = name;
    d.nDevId = ++gnLastDevId;
    // A video-audio device as its header tag gives one: without a type the
    // slot would count as free (an import would take it over) and the
    // device would change at the next save and open.
    d.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
    if (d.nNumChans == 0) d.nNumChans = 2;
    return;
  }
}

void mapLiveLogicalDevsToPhysicalDevs() {}
