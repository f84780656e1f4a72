// Writing the body of a production file: the Cue elements with the frame
// of their Sub elements.
#include <cstdio>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"

tySub grSubDefForFile;
tyAud grAudDefForFile;
std::function<bool(int)> gfnIsCueCheckedForExport;

void setDefaultsForFile() {
  grSubDefForFile = grSubIndepDef;
  grAudDefForFile = grAudIndepDef;
  // The production's default devices go into their device slots when the
  // production's devices are set up (run-time cue control).
}

namespace {

std::string str(int n) { return std::to_string(n); }
std::string boolText(bool b) { return booleanToString(b); }

// Packed timecode (hh, mm, ss, ff in bits 24/16/8/0) as HH:MM:SS:FF.
std::string mtcTimeText(int packed) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%02d", (packed >> 24) & 0xFF,
                (packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF);
  return buf;
}

}  // namespace

void writeSubHeader(tyXMLOut& file, int subPtr, bool bAsAudioFile) {
  const tySub& s = aSub[subPtr];
  const tySub& d = grSubDefForFile;
  writeTag(file, "Sub");
  writeTagWithContent(file, "SubType", bAsAudioFile ? std::string("F") : s.sSubType);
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
        writeTagIfReqd(file, "AutoActivateCue", c.sAutoActCue, d.sAutoActCue);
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
    writeTagWithContent(file, "MTCStartTimeForCue", mtcTimeText(c.nMTCStartTime));
  }
}

void unloadGrid(tyXMLOut& file, bool bRecovery, bool bExport, bool bCopyFiles) {
  for (int i = 1; i <= gnLastCue; ++i) {
    if (bExport && gfnIsCueCheckedForExport && !gfnIsCueCheckedForExport(i)) continue;
    unloadCue(file, i, bExport);
    for (int s = aCue[i].nFirstSubIndex; s > 0 && s <= gnLastSub; s = aSub[s].nNextSubIndex) {
      writeSubHeader(file, s, false);
      unloadSubContent(file, s, bRecovery, bExport, bCopyFiles);
      writeUnTag(file, "Sub");
    }
    writeUnTag(file, "Cue");
  }
  if (!bRecovery) unloadFilesList(file, bExport);
}

void unloadSubContent(tyXMLOut& file, int subPtr, bool bRecovery, bool, bool) {
  // Audio-file sub-cues write their items. The type-specific tags of the
  // other sub-cue types, and the items of video, playlist and live-input
  // sub-cues, are written here once their element writers exist.
  const tySub& s = aSub[subPtr];
  if (s.sSubType == "F")
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
      unloadAudioFileItem(file, k, bRecovery);
}
