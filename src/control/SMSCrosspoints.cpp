// Crosspoints on the audio server: from a playback set to one logical
// output device's server outputs (a left and a right list, so that pan can
// treat the sides apart), duplicates within one item moved to copies of the
// playback or to placeholder outputs, and the live-input crosspoints of a
// sub-cue or cue joined for one unmute.
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "common/Labels.h"
#include "model/SharedConsts.h"

// Builds and rewrites lists of crosspoint words such as "px4.2", playback 4 to output 2, held as
// blank-separated text. buildPXChanList makes a fresh list from the device map and the playback
// table. splitDuplicatePXChans and silenceDuplicatePXChans then replace words that earlier calls
// already returned, the former with a new playback on the server, the latter with a placeholder
// output. Each keeps its own record of returned words between calls, so a run of related calls
// starts with bReset set. The live-input functions at the end only join stored lists along the
// cue, sub and aud links.
std::string gsPXChansSplitUsed;
std::string gsPXChansSilenceUsed;
int gnNextDummyOutput = kSMSFirstDummyOutput;

namespace {

// The first AudioOut device of the current map with that logical name.
int outputDevOfCurrentMap(const std::string& sLogicalDev) {
  const int m = grProd.nDevMapPtr;
  if (m < 0 || m >= static_cast<int>(gaDevMap.size())) return -1;
  // The map's devices form a chain through nNextDevIndex; an index outside gaDev, such as -1, ends
  // the walk.
  for (int d = gaDevMap[static_cast<size_t>(m)].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size());
       d = gaDev[static_cast<size_t>(d)].nNextDevIndex) {
    const tyDev& r = gaDev[static_cast<size_t>(d)];
    if (r.bExists && r.nDevType == JIX_DEVTYPE_AUDIO_OUT && r.sLogicalDev == sLogicalDev) return d;
  }
  return -1;
}

// The result points into gaPhysicalDevs, so it must not be kept across a change to that vector.
const tyPhysicalDev* serverInterface(const std::string& sPhysicalDev) {
  for (int p = 0; p < gnPhysicalDevCount && p < static_cast<int>(gaPhysicalDevs.size()); ++p) {
    const tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(p)];
    if (d.nAudioDriver == JIX_DRV_SMS_ASIO && d.sDesc == sPhysicalDev) return &d;
  }
  return nullptr;
}

// The device's server outputs, folded into its interface and the group;
// empty without a physical device.
std::vector<int> deviceOutputs(const tyDev& r) {
  // Tested before the physical name, so a no-sound device gets a placeholder output even when it
  // names no interface.
  if (r.bNoSoundDev) return {kSMSFirstDummyOutput};
  if (trimBlanks(r.sPhysicalDev).empty()) return {};
  const tyPhysicalDev* pInterface = serverInterface(r.sPhysicalDev);
  if (!pInterface) return {};
  std::vector<int> a;
  // The device counts its channels from 1 and the server from 0: first channel 3 is passed on as
  // 2.
  const int nStart = serverRangeStart(pInterface->nOutputs, r.nFirst1BasedOutputChan - 1, r.nNrOfOutputChans);
  for (int k = 0; k < r.nNrOfOutputChans; ++k)
    a.push_back(serverOutput(pInterface->nASIOGroupFirstOutput, pInterface->nOutputs, nStart + k));
  return a;
}

std::string px(int nPlayback, int nOutput) {
  return " px" + std::to_string(nPlayback) + "." + std::to_string(nOutput);
}

// Blanks on both sides keep the match to whole words: "px1.2" is not found in "px1.20 ". The
// record must therefore end in a blank, or its last word would never match.
bool usedAsWord(const std::string& sUsed, const std::string& sWord) {
  return (" " + sUsed).find(" " + sWord + " ") != std::string::npos;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> w;
  size_t k = 0;
  while (k < s.size()) {
    while (k < s.size() && s[k] == ' ') ++k;
    const size_t e = s.find(' ', k);
    if (k < s.size()) w.push_back(s.substr(k, e == std::string::npos ? std::string::npos : e - k));
    k = e == std::string::npos ? s.size() : e;
  }
  return w;
}

std::string joined(const std::vector<std::string>& w) {
  std::string s;
  for (const std::string& x : w) s += (s.empty() ? "" : " ") + x;
  return s;
}

int firstFreePlayback() {
  for (size_t n = 0; n < gaSMSPChan.size(); ++n)
    if (gaSMSPChan[n].nOwner == 0) return static_cast<int>(n);
  return -1;
}

// A copy of the crosspoint's playback on a free playback, and the crosspoint
// moved to it; the word unchanged when none is free or the server refuses.
std::string splitOne(int pAudPtr, const std::string& sWord, bool bSecondSet) {
  const size_t nDot = sWord.find('.');
  // A dot at index 2 or less leaves no digits after "px". In "px12.3" the dot is at 4, and the two
  // characters from index 2 give playback 12.
  if (nDot == std::string::npos || nDot <= 2) return sWord;
  const int nFrom = std::atoi(sWord.substr(2, nDot - 2).c_str());
  const int nNew = firstFreePlayback();
  if (nFrom < 0 || nFrom >= static_cast<int>(gaSMSPChan.size()) || nNew < 0) return sWord;
  tySMSPChan copy = gaSMSPChan[static_cast<size_t>(nFrom)];
  // The copy keeps the source's owner, track and primary, but the set list is kept up to date on
  // the primary's entry alone.
  copy.sSetList.clear();
  gaSMSPChan[static_cast<size_t>(nNew)] = copy;
  const std::string sLog = pAudPtr >= 1 && pAudPtr < aAud.size() ? buildAudProcName("splitDuplicatePXChans", pAudPtr)
                                                                  : "splitDuplicatePXChans";
  sendSMSCommandProc("set chan p" + std::to_string(nNew) + copy.sTrackCommand, 1, sLog, 0);
  // Further commands and the set list wait for this reply, so a refused playback leaves no trace
  // and its slot is free again.
  if (grSMS.sReplyKeyword != "ok") {
    gaSMSPChan[static_cast<size_t>(nNew)] = tySMSPChan{};  // not taken after all
    return sWord;
  }
  // Brings the new playback's crosspoints to gain 0 on the whole output group, from output 0 to
  // nGroupOutputs - 1.
  sendSMSCommandProc("set chan px" + std::to_string(nNew) + ".0-" + std::to_string(grASIOGroup.nGroupOutputs - 1) +
                         " gain 0",
                     1, sLog, 0);
  // The new playback joins its primary's set list, and the aud's own list (first or second set) is
  // refreshed from it, so both name the same playbacks.
  const int nPrimary = copy.nPrimary;
  if (nPrimary >= 0 && nPrimary < static_cast<int>(gaSMSPChan.size())) {
    std::string& sSet = gaSMSPChan[static_cast<size_t>(nPrimary)].sSetList;
    sSet = trimBlanks(sSet + " p" + std::to_string(nNew));
    if (pAudPtr >= 0 && pAudPtr < aAud.size()) (bSecondSet ? aAud[pAudPtr].sPChanList2 : aAud[pAudPtr].sPChanList) = sSet;
  }
  return "px" + std::to_string(nNew) + sWord.substr(nDot);
}

}  // namespace

// An unknown primary or device gives an empty string; otherwise the result holds " | " between the
// sides, even when both are empty. Blank sTracks means "Dflt".
std::string buildPXChanList(int nPrimary, const std::string& sLogicalDev, const std::string& sTracks) {
  if (nPrimary < 0 || nPrimary >= static_cast<int>(gaSMSPChan.size())) return "";
  const int d = outputDevOfCurrentMap(sLogicalDev);
  if (d < 0) return "";
  const tyDev& dev = gaDev[static_cast<size_t>(d)];
  std::string sSetting = trimBlanks(sTracks);
  if (sSetting.empty()) sSetting = "Dflt";
  // The set's playbacks by track, those the setting includes.
  std::vector<int> aPlayback, aTrack;
  for (int t = 1; t <= gaSMSPChan[static_cast<size_t>(nPrimary)].nTracks; ++t) {
    for (size_t n = 0; n < gaSMSPChan.size(); ++n) {
      const tySMSPChan& p = gaSMSPChan[n];
      if (p.nPrimary != nPrimary || p.nTrack != t) continue;
      if (sSetting == "Dflt" || sSetting == "All" || sSetting == std::to_string(t)) {
        aPlayback.push_back(static_cast<int>(n));
        aTrack.push_back(t);
      }
      // One playback per track: copies made by splitOne share the primary and track, and would
      // otherwise be listed again.
      break;
    }
  }
  const std::vector<int> aOut = deviceOutputs(dev);
  const int nT = static_cast<int>(aPlayback.size()), nN = static_cast<int>(aOut.size());
  std::string sLeft, sRight;
  // Also keeps the modulo operations below from dividing by zero.
  if (nT > 0 && nN > 0) {
    if (sSetting == "Dflt") {
      // The longer side sets the count and the shorter one repeats. One track on two outputs goes
      // to both; three tracks on two outputs go to outputs 0, 1, 0. Only a two-output device fills
      // the right list, with its second output.
      const int nCount = nT >= nN ? nT : nN;
      for (int k = 0; k < nCount; ++k) {
        const int o = k % nN;
        (nN == 2 && o == 1 ? sRight : sLeft) += px(aPlayback[static_cast<size_t>(k % nT)], aOut[static_cast<size_t>(o)]);
      }
    } else if (sSetting == "All" || IsNumeric(sSetting)) {
      for (int k = 0; k < nT; ++k)
        if (sSetting == "All" || aTrack[static_cast<size_t>(k)] == std::atoi(sSetting.c_str()))
          for (int o : aOut) sLeft += px(aPlayback[static_cast<size_t>(k)], o);
    }
  }
  return trimBlanks(sLeft) + " | " + trimBlanks(sRight);
}

// Words are compared with the results of earlier calls since the last reset, not with each other,
// because this list joins the record after the loop. The "|" separator does not begin with "px"
// and passes through unchanged.
std::string splitDuplicatePXChans(int pAudPtr, const std::string& sList, int bReset, int bSecondSet) {
  if (bReset) gsPXChansSplitUsed.clear();
  std::vector<std::string> out;
  for (const std::string& w : words(sList)) {
    if (w.rfind("px", 0) == 0 && usedAsWord(gsPXChansSplitUsed, w)) out.push_back(splitOne(pAudPtr, w, bSecondSet != 0));
    else out.push_back(w);
  }
  const std::string s = trimBlanks(joined(out));
  // What is recorded is the list after splitting, so a later call is checked against the new
  // playbacks too.
  gsPXChansSplitUsed += s + " ";
  return s;
}

std::string silenceDuplicatePXChans(const std::string& sList, int bReset) {
  if (bReset) {
    gsPXChansSilenceUsed.clear();
    gnNextDummyOutput = kSMSFirstDummyOutput;
  }
  std::vector<std::string> out;
  for (const std::string& w : words(sList)) {
    const size_t nDot = w.find('.');
    if (w.rfind("px", 0) == 0 && nDot != std::string::npos && usedAsWord(gsPXChansSilenceUsed, w)) {
      // Only the output changes: the text up to and including the dot is kept, so the playback
      // stays the same.
      out.push_back(w.substr(0, nDot + 1) + std::to_string(gnNextDummyOutput));
      // The counter stops at the last placeholder, which any further duplicates then share until a
      // reset.
      if (gnNextDummyOutput < kSMSLastDummyOutput) ++gnNextDummyOutput;
    } else {
      out.push_back(w);
    }
  }
  const std::string s = trimBlanks(joined(out));
  gsPXChansSilenceUsed += s + " ";
  return s;
}

// Gives an empty string for an index out of range or a sub that is not of type I. Splitting and
// rejoining removes the extra blanks that auds with empty lists leave; repeated words are kept.
std::string buildXChanListForSub(int pSubPtr) {
  if (pSubPtr < 0 || pSubPtr >= aSub.size() || !aSub[pSubPtr].bSubTypeI) return "";
  std::string s;
  for (int k = aSub[pSubPtr].nFirstAudIndex; k >= 0 && k < aAud.size(); k = aAud[k].nNextAudIndex)
    s += " " + aAud[k].sSyncInputXChanList;
  return joined(words(s));
}

std::string buildXChanListForCue(int pCuePtr) {
  if (pCuePtr < 0 || pCuePtr >= aCue.size() || !aCue[pCuePtr].bSubTypeI) return "";
  std::string s;
  // Subs of other types in the same cue are passed over, and the chain ends at the first index
  // outside aSub.
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0 && j < aSub.size(); j = aSub[j].nNextSubIndex)
    if (aSub[j].bSubTypeI) s += " " + buildXChanListForSub(j);
  return joined(words(s));
}
