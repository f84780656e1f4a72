#include "common/DisplayTexts.h"

#include <array>

#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "model/CueCommon.h"
#include "model/CueTypeTexts.h"
#include "control/MTC.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"

int gnCueToGo = 0;

namespace {

constexpr int kStillImageFormat = 4;

// The kinds of stop/fade/release action, in the order their texts are joined.
enum tySFRKind { kStop, kFadeOut, kRelease, kTrack, kPause, kResume, kHibernate, kStopAll, kPauseAll, kKinds };

const char* const kSFRShortKeys[kKinds] = {"Stop",   "FadeOut",   "Release", "Track",   "Pause",
                                           "Resume", "Hibernate", "StopAll", "PauseAll"};

// Texts decodeSubTypeL looks up on its first call and keeps until the
// language is loaded again (a language chosen later reaches the cue list too).
struct tySubTypeTexts {
  uint64_t nLoad = 0;
  std::array<std::string, kKinds> sSFRShort;
  std::string sEnable, sDisable;
};
tySubTypeTexts grSubTypeTexts;

// Texts getCueActivationMethodForDisplay looks up on its first call and keeps
// until the language is loaded again.
struct tyActivationTexts {
  uint64_t nLoad = 0;
  std::string sLinked, sCallQ;
  // By the automatic start's position 1 to 6 (after start, after end, before
  // end, after load, after and before a cue point): "$1" the time, "$2" the
  // cue followed (the cue-point positions have words of their own, so that
  // their time never runs straight into the cue's label). Then the previous
  // cue's word, the hotkey and the external-control texts.
  std::array<std::string, 7> sPosition;
  std::string sPrev, sHKTrig, sHKTogl, sHKNote, sExtTrig, sExtTogl, sExtNote;
};
tyActivationTexts grActivationTexts;

void loadActivationTexts() {
  tyActivationTexts& t = grActivationTexts;
  t.sLinked = Lang("Common", "Linked");
  t.sCallQ = Lang("WEC", "acmCallQ");
  const char* const kPositionKeys[7] = {"", "dspAS", "dspAE", "dspBE", "dspAftLoad", "dspACP", "dspBCP"};
  for (int n = 1; n <= 6; n++) t.sPosition[n] = Lang("WEC", kPositionKeys[n]);
  t.sPrev = Lang("WEC", "dspPrev");
  t.sHKTrig = Lang("WEC", "dspHKTrig");
  t.sHKTogl = Lang("WEC", "dspHKTogl");
  t.sHKNote = Lang("WEC", "dspHKNote");
  t.sExtTrig = Lang("WEC", "dspExtTrig");
  t.sExtTogl = Lang("WEC", "dspExtTogl");
  t.sExtNote = Lang("WEC", "dspExtNote");
}

// A kept text with its "$1" and "$2" filled in.
std::string filled(std::string s, const std::string& s1, const std::string& s2 = "") {
  replaceAllText(s, "$1", s1);
  replaceAllText(s, "$2", s2);
  return s;
}

// The short description of a stop/fade/release action (the same text the
// start-up action descriptions hold as their short form).
std::string sfrActionShort(int nAction) {
  const std::string k = decodeSFRAction(nAction);
  return k.empty() ? "" : Lang("WQS", "act" + k + "2");
}

// The kinds one action marks.
std::array<bool, kKinds> kindsOf(int nAction) {
  std::array<bool, kKinds> b{};
  switch (nAction) {
    case 1: b[kStop] = true; break;
    case 2: b[kFadeOut] = true; break;
    case 3: b[kRelease] = true; break;
    case 4: b[kTrack] = true; break;
    case 5: b[kPause] = true; break;
    case 6: case 9: case 10: b[kResume] = true; break;
    case 7: b[kPause] = b[kHibernate] = true; break;
    case 8: b[kFadeOut] = b[kHibernate] = true; break;
    case 11: b[kStopAll] = true; break;
    case 12: b[kPauseAll] = true; break;
    default: break;
  }
  return b;
}

// The "A" text: "Image" when the sub-cue's first item is a still picture.
std::string videoTypeText(const JixChunkedArray<tySub>& subs, const JixChunkedArray<tyAud>& auds,
                          int pSubPtr) {
  if (pSubPtr >= 0) {
    const int k = subs[pSubPtr].nFirstAudIndex;
    if (k >= 0 && auds[k].nFileFormat == kStillImageFormat) return Lang("CueType", "AI");
  }
  return Lang("CueType", "AV");
}

// Scans the five targets of a stop/fade/release sub-cue: the short text of the
// last counted target's action, and the kinds that all counted targets mark.
std::string scanSFRTargets(const tySub& sub, const std::string& sStart, std::array<bool, kKinds>& bMarked,
                           int& nKindsMarked) {
  std::string s = sStart;
  bMarked = {};
  nKindsMarked = 0;
  for (int i = 0; i < 5; ++i) {
    if (sub.sSFRCue[i].empty() && sub.nSFRCueType[i] == 0) continue;
    s = sfrActionShort(sub.nSFRAction[i]);
    const auto b = kindsOf(sub.nSFRAction[i]);
    for (int k = 0; k < kKinds; ++k)
      if (b[k] && !bMarked[k]) {
        bMarked[k] = true;
        ++nKindsMarked;
      }
  }
  return s;
}

std::string keptStateText(int nState) {
  switch (nState) {
    case 0: return grText.sCueStateNotLoaded;
    case 1: return grText.sCueStateBuffering;
    case 2: return grText.sCueStateReady;
    case 3: return grText.sCueStateCountdownToStart;
    case 4: return grText.sCueStateCountdownToStart2;
    case 5: return grText.sCueStateCountdownToStart3;
    case 6: return grText.sCueStateWaitingForConfirm;
    case 7: return grText.sCueStateFadingIn;
    case 8: return grText.sCueStateTransFadingIn;
    case 9: return grText.sCueStatePlaying;
    case 11: return grText.sCueStateChangingLevel;
    case 12: return grText.sCueStateReleasing;
    case 13: return grText.sCueStateStopping;
    case 14: return grText.sCueStatePaused;
    case 15: return grText.sCueStateHibernating;
    case 16: return grText.sCueStateTransMixingOut;
    case 17: return grText.sCueStateTransFadingOut;
    case 18: return grText.sCueStateFadingOut;
    case 19: return grText.sCueStateReady2;
    case 20: return grText.sCueStateStandby;
    case 21: return grText.sCueStateCompleted;
    case 22: return grText.sCueStateError;
    case 23: return grText.sCueStateIgnored;
    case 24: return grText.sCueStateStateNotSet;
    default: return "";  // 10 is not used; states are never negative
  }
}

}  // namespace

std::string decodeSubTypeL(const std::string& sSubType, int pSubPtr) {
  if (langTextsLoadedSince(grSubTypeTexts.nLoad)) {
    for (int k = 0; k < kKinds; ++k) grSubTypeTexts.sSFRShort[k] = Lang("SFR_Short", kSFRShortKeys[k]) + "&";
    grSubTypeTexts.sEnable = Lang("Common", "Enable");
    grSubTypeTexts.sDisable = Lang("Common", "Disable");
  }
  const std::string u = upperCaseText(sSubType);
  if (u == "A") return videoTypeText(aSub, aAud, pSubPtr);
  if (u.size() == 1 && std::string("EFGILMNPQRTU").find(u) != std::string::npos) return cueTypeText(u);
  if (u == "J") {
    if (pSubPtr < 0) return cueTypeText(u);
    bool bEnable = false, bDisable = false;
    for (const auto& e : aSub[pSubPtr].aEDCueItem) {
      if (e.sEDCueFirst.empty()) continue;
      if (e.nEDAction == 0) bEnable = true;
      if (e.nEDAction == 1) bDisable = true;
    }
    if (bEnable && !bDisable) return grSubTypeTexts.sEnable;
    if (bDisable && !bEnable) return grSubTypeTexts.sDisable;
    return cueTypeText(u);
  }
  if (u == "S") {
    if (pSubPtr < 0) return cueTypeText(u);
    std::array<bool, kKinds> bMarked;
    int nKinds = 0;
    std::string s = scanSFRTargets(aSub[pSubPtr], cueTypeText(u), bMarked, nKinds);
    if (nKinds > 1) {
      s.clear();
      for (int k = 0; k < kKinds; ++k)
        if (bMarked[k]) s += grSubTypeTexts.sSFRShort[k];
      s.pop_back();
    }
    return s;
  }
  return Lang("CueType", sSubType);
}

std::string decode2ndSubType(const std::string& sSubType, int pSubPtr) {
  std::string s = Lang("CueType", sSubType);
  const std::string u = upperCaseText(sSubType);
  if (u == "A") return videoTypeText(a2ndSub, a2ndAud, pSubPtr);
  if (u == "S" && pSubPtr >= 0) {
    std::array<bool, kKinds> bMarked;
    int nKinds = 0;
    s = scanSFRTargets(a2ndSub[pSubPtr], s, bMarked, nKinds);
    // Stop all and pause all mark nothing in this listing.
    nKinds -= (bMarked[kStopAll] ? 1 : 0) + (bMarked[kPauseAll] ? 1 : 0);
    if (nKinds > 1) {
      struct tyLetter {
        tySFRKind nKind;
        const char* sLetter;
      };
      static const tyLetter kLetters[] = {{kStop, "S/"},      {kFadeOut, "F/"}, {kRelease, "R/"},
                                          {kTrack, "T/"},     {kHibernate, "H/"}, {kPause, "P/"},
                                          {kResume, "R/"}};
      s.clear();
      for (const auto& l : kLetters)
        if (bMarked[l.nKind]) s += l.sLetter;
      s.pop_back();
    }
  }
  return s;
}

std::string getCueActivationMethodForDisplay(int pCuePtr) {
  if (pCuePtr < 0) return "";
  if (langTextsLoadedSince(grActivationTexts.nLoad)) loadActivationTexts();
  const tyActivationTexts& t = grActivationTexts;
  const tyCue& cue = aCue[pCuePtr];
  if (cue.nFirstSubIndex >= 0) {
    const int k = aSub[cue.nFirstSubIndex].nFirstAudIndex;
    if (k >= 0 && aAud[k].nLinkedToAudPtr >= 0) return grActivationTexts.sLinked;
  }
  switch (cue.nActivationMethod) {
    case 0: return grText.sManual;
    case 4096: return Lang("Common", "Manual+Conf");
    case 4: return grActivationTexts.sCallQ;
    case 8194: return filled(t.sHKTrig, cue.sHotkey);
    case 8195: return filled(t.sHKTogl, cue.sHotkey);
    case 8196: return filled(t.sHKNote, cue.sHotkey);
    case 16389: return cue.sCurrTimeOfDay;
    case 65538: return t.sExtTrig;
    case 65539: return t.sExtTogl;
    case 65540: return t.sExtNote;
    case 65552: return "MTC " + decodeMTCTime(cue.nMTCStartTime);
    case 1:
    case 4097: break;
    default: return dollarHex64(cue.nActivationMethod);
  }
  // Automatic start: the time, the position word and the cue followed.
  const std::string sTime = timeToString(cue.nAutoActTime, 0, false);
  std::string sCue;
  if (cue.nAutoActCueSelType == 1) sCue = t.sPrev;
  else if (cue.nAutoActCuePtr >= 0) sCue = getCueLabel(cue.nAutoActCuePtr);
  const int nPosn = cue.nAutoActPosn;
  std::string s = nPosn >= 1 && nPosn <= 6 ? filled(t.sPosition[nPosn], sTime, sCue) : sTime + sCue;
  // The mark of a wait for confirmation goes with every position: a cue
  // started after the load waits for it as much as one that follows a cue.
  if (cue.nActivationMethod == 4097) s += ",+C";
  return s;
}

std::string decodeCueStateL(int nState, int bLiveFlag) {
  if (nState > 24) return std::to_string(nState);
  if (bLiveFlag != 0 && nState == 9) return grText.sCueStateLive;
  return keptStateText(nState);
}

std::string getCueStateForGrid(int pCuePtr) {
  if (pCuePtr < 0) return "";
  const tyCue& cue = aCue[pCuePtr];
  if (cue.nCueState > 24) return std::to_string(cue.nCueState);
  if (cue.bLiveInputCue && cue.nCueState == 9) return grText.sCueStateLive;
  if (pCuePtr == gnCueToGo && cue.nCueState == 2) return grText.sNextManual;
  return keptStateText(cue.nCueState);
}

std::string fileTypeShown(const std::string& sFileType) {
  // The parts after the rate, as the file reader writes them: "16 bits",
  // "mono", "stereo", "6 multichannel"; "kbps" and "Hz" are the same
  // everywhere.
  std::string s, sRest = sFileType;
  while (!sRest.empty()) {
    const size_t nComma = sRest.find(", ");
    std::string sPart = sRest.substr(0, nComma);
    sRest = nComma == std::string::npos ? "" : sRest.substr(nComma + 2);
    const size_t nBlank = sPart.rfind(' ');
    const std::string sNumber = nBlank == std::string::npos ? "" : sPart.substr(0, nBlank);
    const std::string sWord = nBlank == std::string::npos ? sPart : sPart.substr(nBlank + 1);
    const bool bNumber = !sNumber.empty() && sNumber.find_first_not_of("0123456789") == std::string::npos;
    if (sPart == "mono" || sPart == "stereo")
      sPart = lowerCaseText(Lang("Common", sPart == "mono" ? "mono" : "stereo"));
    else if (bNumber && sWord == "bits")
      sPart = LangWithParams("Common", "NBits", sNumber);
    else if (bNumber && sWord == "multichannel")
      sPart = LangWithParams("Common", "NChannels", sNumber);
    s += (s.empty() ? "" : ", ") + sPart;
  }
  return s;
}
