// libFuzzer target: arbitrary bytes as another production opened to import
// cues from it: the reader fills the second tables (cues, sub-cues, items,
// file facts) as the import window has it do. It must end and never crash,
// refuse a file it cannot read with a reason, leave the open production
// alone, and every link of the second tables must stay inside them: the
// import walks the chains of the cues ticked and copies what they reach.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"

namespace {

// A link that leaves its table ends the run, naming what it found.
void need(bool bHolds, const char* sWhat, int nRecord) {
  if (bHolds) return;
  std::fprintf(stderr, "second tables: %s (record %d)\n", sWhat, nRecord);
  std::abort();
}

bool inside(int n, int nLast) { return n == -1 || (n >= 1 && n <= nLast); }

// The items of sub-cue s of cue c: in file order, each linked back to both,
// the chain ending within the table; the play order names items of the table.
void checkItems(int c, int s) {
  const tySub& sub = a2ndSub[s];
  need(inside(sub.nFirstAudIndex, gn2ndLastAud), "sub-cue's first item", s);
  need(inside(sub.nFirstPlayIndex, gn2ndLastAud), "sub-cue's first item in play order", s);
  need(inside(sub.nLastPlayIndex, gn2ndLastAud), "sub-cue's last item in play order", s);
  need(inside(sub.nCurrPlayIndex, gn2ndLastAud), "sub-cue's current item", s);
  int nPrev = -1, nSteps = 0;
  for (int k = sub.nFirstAudIndex; k > 0; k = a2ndAud[k].nNextAudIndex) {
    need(k <= gn2ndLastAud && ++nSteps <= gn2ndLastAud, "item chain leaves the table or loops", s);
    const tyAud& a = a2ndAud[k];
    need(a.nSubIndex == s && a.nCueIndex == c, "item's owners", k);
    need(a.nPrevAudIndex == nPrev, "item's previous item", k);
    nPrev = k;
  }
  nSteps = 0;
  for (int k = sub.nFirstPlayIndex; k > 0; k = a2ndAud[k].nNextPlayIndex)
    need(k <= gn2ndLastAud && ++nSteps <= gn2ndLastAud, "play order leaves the table or loops", s);
}

// The links a sub-cue holds to cues, sub-cues and items of its production.
void checkSubLinks(int s) {
  const tySub& sub = a2ndSub[s];
  need(inside(sub.nCueIndex, gn2ndLastCue), "sub-cue's cue", s);
  need(inside(sub.nPrevSubIndex, gn2ndLastSub) && inside(sub.nNextSubIndex, gn2ndLastSub), "sub-cue's neighbours", s);
  need(inside(sub.nLCCuePtr, gn2ndLastCue) && inside(sub.nLCSubPtr, gn2ndLastSub) &&
           inside(sub.nLCAudPtr, gn2ndLastAud),
       "level change's target", s);
  need(inside(sub.nMTCLinkedToAFSubPtr, gn2ndLastSub), "timecode's followed sub-cue", s);
  need(inside(sub.nCallCuePtr, gn2ndLastCue), "called cue", s);
  for (size_t r = 0; r < sub.nSFRCuePtr.size(); ++r)
    need(inside(sub.nSFRCuePtr[r], gn2ndLastCue) && inside(sub.nSFRSubPtr[r], gn2ndLastSub), "stop row's target", s);
  for (const tyCtrlSend& m : sub.aCtrlSend) need(inside(m.nMidiFileAudPtr, gn2ndLastAud), "MIDI file's item", s);
}

void checkItemLinks(int k) {
  const tyAud& a = a2ndAud[k];
  need(inside(a.nCueIndex, gn2ndLastCue) && inside(a.nSubIndex, gn2ndLastSub), "item's owners", k);
  need(inside(a.nPrevAudIndex, gn2ndLastAud) && inside(a.nNextAudIndex, gn2ndLastAud), "item's neighbours", k);
  need(inside(a.nPrevPlayIndex, gn2ndLastAud) && inside(a.nNextPlayIndex, gn2ndLastAud),
       "item's neighbours in play order", k);
  need(inside(a.nNextGaplessAudPtr, gn2ndLastAud), "item's gapless successor", k);
  need(inside(a.nLinkedToAudPtr, gn2ndLastAud) && inside(a.nFirstLinkedAudPtr, gn2ndLastAud), "item's link set", k);
  need(inside(a.nLevelSetByLCSubPtr, gn2ndLastSub), "item's level change", k);
  need(inside(a.nFileDataPtr, gn2ndLastFileData), "item's file facts", k);
}

void checkSecondTables() {
  need(gn2ndLastCue >= 0 && gn2ndLastSub >= 0 && gn2ndLastAud >= 0 && gn2ndLastFileData >= 0, "counts", 0);
  // The cue table holds its end-of-list slot; the others their records.
  const auto holds = [](int nSize, int nLast) { return nLast == 0 || nSize > nLast; };
  need(a2ndCue.size() > gn2ndLastCue + 1 && holds(a2ndSub.size(), gn2ndLastSub) &&
           holds(a2ndAud.size(), gn2ndLastAud) && holds(a2ndFileData.size(), gn2ndLastFileData),
       "table sizes", 0);
  for (int c = 1; c <= gn2ndLastCue; ++c) {
    const tyCue& cue = a2ndCue[c];
    need(inside(cue.nFirstSubIndex, gn2ndLastSub), "cue's first sub-cue", c);
    need(inside(cue.nAutoActCuePtr, gn2ndLastCue), "cue's auto-start cue", c);
    need(inside(cue.nLinkedToCuePtr, gn2ndLastCue) && inside(cue.nFirstLinkedCuePtr, gn2ndLastCue), "cue's links", c);
    need(inside(cue.nCalledBySubPtr, gn2ndLastSub), "cue's caller", c);
    int nPrev = -1, nSteps = 0;
    for (int s = cue.nFirstSubIndex; s > 0; s = a2ndSub[s].nNextSubIndex) {
      need(s <= gn2ndLastSub && ++nSteps <= gn2ndLastSub, "sub-cue chain leaves the table or loops", c);
      need(a2ndSub[s].nCueIndex == c && a2ndSub[s].nPrevSubIndex == nPrev, "sub-cue's cue and previous", s);
      checkItems(c, s);
      nPrev = s;
    }
  }
  for (int s = 1; s <= gn2ndLastSub; ++s) checkSubLinks(s);
  for (int k = 1; k <= gn2ndLastAud; ++k) checkItemLinks(k);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadENUS();
  setIndependantDefaults();
  setDefaultsForFile();
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);  // reading faults are expected here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int nLastCue = gnLastCue, nLastSub = gnLastSub, nLastAud = gnLastAud;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tyTextFile f;
  openTextMemory(f, bytes);
  const int fmt = readByteOrderMark(f);
  WIM_clearDevMapsForImport();
  const bool ok = readXMLCueFile(f, false, fmt, "other.jix11");
  closeTextFile(f);
  if (!ok && gsCueFileReadError.empty()) std::abort();  // refused without a reason
  if (gnXMLTagDepth != -1 || gbLoadingCueFile) std::abort();
  if (gnLastCue != nLastCue || gnLastSub != nLastSub || gnLastAud != nLastAud) std::abort();
  if (ok) checkSecondTables();
  return 0;
}
