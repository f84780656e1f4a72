// Writing the body of a production file: the Cue elements with the frame
// of their Sub elements.
#include <cstdio>

#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "model/ModelSeams.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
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

using cfv::boolText;
std::string str(int n) { return cfv::intText(n); }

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
    writeTagWithContent(file, "MTCStartTimeForCue", decodeMTCTime(c.nMTCStartTime));
  }
}

void unloadGrid(tyXMLOut& file, bool bRecovery, bool bExport, bool bCopyFiles) {
  for (int i = 1; i <= gnLastCue; ++i) {
    if (bExport && gfnIsCueCheckedForExport && !gfnIsCueCheckedForExport(i)) continue;
    unloadCue(file, i, bExport);
    for (int s = aCue[i].nFirstSubIndex; s > 0 && s <= gnLastSub; s = aSub[s].nNextSubIndex) {
      if (gbSaveInOldFormat && aSub[s].nPrevSubIndex == -1 &&
          (aSub[s].sSubType == "G" || aSub[s].sSubType == "T")) {
        // The older format knows these only as notes whose cue description
        // carries the command; the reader turns them back into sub-cues.
        const tySub& x = aSub[s];
        const std::string note = x.sSubType == "G"
                                     ? "$GoTo " + x.sGoToCue
                                     : "$SetPos " + x.sSetPosCue + " " + timeToString(x.nSetPosTime);
        if (note != aCue[i].sDescr) writeTagWithContent(file, "Description", note);
        writeTag(file, "Sub");
        writeTagWithContent(file, "SubType", "N");
        writeUnTag(file, "Sub");
        continue;
      }
      writeSubHeader(file, s, false);
      unloadSubContent(file, s, bRecovery, bExport, bCopyFiles);
      writeUnTag(file, "Sub");
    }
    writeUnTag(file, "Cue");
  }
  if (!bRecovery) unloadFilesList(file, bExport);
}

void unloadSubContent(tyXMLOut& file, int subPtr, bool bRecovery, bool, bool) {
  // Types E, F, G, J, P, Q, R, S, T and U are written here; the type-specific
  // tags of the other sub-cue types, and the items of video, playlist and
  // live-input sub-cues, follow once their element writers exist.
  const tySub& s = aSub[subPtr];
  const tySub& d = grSubDefForFile;
  if (s.sSubType == "F") {
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
      unloadAudioFileItem(file, k, bRecovery);
  } else if (s.sSubType == "P") {
    if (s.nFirstAudIndex < 0)
      writeTagIfReqd(file, "SubPlaceHolder", boolText(s.bSubPlaceHolder), boolText(d.bSubPlaceHolder));
    writeTagIfReqd(file, "PLRandom", boolText(s.bPLRandom), boolText(d.bPLRandom));
    writeTagIfReqd(file, "PLRepeat", boolText(s.bVideoRepeat), boolText(d.bVideoRepeat));
    for (int k = 0; k < 16; ++k) {
      if (s.sPLLogicalDev[k].empty()) continue;
      writeDeviceSlot(file, {"PLLogicalDev", "PLTracks", "PLDBTrim", "PLMastDBLevel", "PLPan"}, k,
                      s.sPLLogicalDev[k], s.sPLTracks[k], s.sPLDBTrim[k],
                      unloadDBLevel(s.sPLMastDBLevel[k]), s.fPLPan[k], d.sPLLogicalDev[k],
                      d.sPLDBTrim[k], d.fPLPan[k]);
    }
    writeTagIfReqd(file, "PLFadeInTime", str(s.nPLFadeInTime), str(d.nPLFadeInTime));
    writeTagIfReqd(file, "PLFadeOutTime", str(s.nPLFadeOutTime), str(d.nPLFadeOutTime));
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
      unloadPlaylistItem(file, k, bRecovery);
  } else if (s.sSubType == "G") {
    writeTagWithContent(file, "GoToCue", s.sGoToCue);
    writeTagIfReqd(file, "DoNotChgNext", boolText(s.bDoNotChgNext), boolText(d.bDoNotChgNext));
  } else if (s.sSubType == "J") {
    for (const tyEDCueItem& e : s.aEDCueItem) {
      if (e.sEDCueFirst.empty()) continue;
      writeTag(file, "EDCueItem");
      writeTagWithContent(file, "EDCueFirst", e.sEDCueFirst);
      writeTagIfReqd(file, "EDCueLast", e.sEDCueLast, "");
      writeTagWithContent(file, "EDAction", decodeEDAction(e.nEDAction));
      writeUnTag(file, "EDCueItem");
    }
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
      writeTagIfReqd(file, "RPParams", encodeFileName(s.sRPParams), "");
      writeTagIfReqd(file, "RPStartFolder", encodeFileName(s.sRPStartFolder), "");
      if (s.bRPHide) writeTagWithContent(file, "RPHide", boolText(true));
    }
  } else if (s.sSubType == "S") {
    for (int i = 0; i < 5; ++i) {
      if (s.nSFRAction[i] == 0 && s.nSFRCueType[i] == 0) continue;
      const std::string n = str(i);
      writeTagWithContent(file, "SFRAction" + n, decodeSFRAction(s.nSFRAction[i]));
      if (s.nSFRAction[i] != 11 && s.nSFRAction[i] != 12)
        writeTagWithContent(file, "SFRCueType" + n, decodeSFRCueType(s.nSFRCueType[i]));
      if (s.nSFRCueType[i] == 12) {
        writeTagWithContent(file, "SFRCue" + n, s.sSFRCue[i]);
        writeTagIfReqd(file, "SFRSubNo" + n, str(s.nSFRSubNo[i]), str(d.nSFRSubNo[i]));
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
