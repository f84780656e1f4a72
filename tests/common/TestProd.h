#pragma once
// A small production built in memory for the label and display-text tests:
// cues, their chained sub-cues and items, in the main or second production.
#include "model/CueCommon.h"

namespace jixtest {

struct TestProd {
  JixChunkedArray<tyCue>& cues;
  JixChunkedArray<tySub>& subs;
  JixChunkedArray<tyAud>& auds;
  int& nLastCue;
  int& nLastSub;
  int& nLastAud;

  static TestProd main() { return {aCue, aSub, aAud, gnLastCue, gnLastSub, gnLastAud}; }
  static TestProd second() {
    return {a2ndCue, a2ndSub, a2ndAud, gn2ndLastCue, gn2ndLastSub, gn2ndLastAud};
  }

  // Empties the production (every slot back to its default record).
  void clear() {
    for (int i = 0; i < cues.size(); ++i) cues[i] = tyCue{};
    for (int i = 0; i < subs.size(); ++i) subs[i] = tySub{};
    for (int i = 0; i < auds.size(); ++i) auds[i] = tyAud{};
    nLastCue = nLastSub = nLastAud = 0;
  }

  int addCue(const std::string& sLabel) {
    const int i = ++nLastCue;
    cues.ensureSize(i + 2);  // the end-of-list entry follows the last cue
    cues[i] = tyCue{};
    cues[i].sCue = sLabel;
    return i;
  }

  int addSub(int nCue, const std::string& sType) {
    const int j = ++nLastSub;
    subs.ensureSize(j + 1);
    subs[j] = tySub{};
    tySub& s = subs[j];
    s.sCue = cues[nCue].sCue;
    s.nCueIndex = nCue;
    s.sSubType = sType;
    s.bSubTypeHasAuds = sType == "A" || sType == "F" || sType == "I" || sType == "M" || sType == "P";
    s.nSubRef = 1000 + j;
    int nLast = -1, nNo = 1;
    for (int k = cues[nCue].nFirstSubIndex; k >= 0; k = subs[k].nNextSubIndex, ++nNo) nLast = k;
    s.nSubNo = nNo;
    if (nLast < 0) {
      cues[nCue].nFirstSubIndex = j;
    } else {
      subs[nLast].nNextSubIndex = j;
      s.nPrevSubIndex = nLast;
    }
    return j;
  }

  int addAud(int nSub) {
    const int k = ++nLastAud;
    auds.ensureSize(k + 1);
    auds[k] = tyAud{};
    tyAud& a = auds[k];
    a.sCue = subs[nSub].sCue;
    a.nSubNo = subs[nSub].nSubNo;
    a.nCueIndex = subs[nSub].nCueIndex;
    a.nSubIndex = nSub;
    int nLast = -1;
    for (int m = subs[nSub].nFirstAudIndex; m >= 0; m = auds[m].nNextAudIndex) nLast = m;
    if (nLast < 0) {
      subs[nSub].nFirstAudIndex = k;
    } else {
      auds[nLast].nNextAudIndex = k;
      a.nPrevAudIndex = nLast;
    }
    return k;
  }
};

}  // namespace jixtest
