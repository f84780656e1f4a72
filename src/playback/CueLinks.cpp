// Record links and cue references: the production file stores labels and
// ordinal numbers; these procedures turn them into array indexes, chains and
// back links, and keep the derived copies that depend on them in step.
// Labels are compared exactly (case counts) and the first of two cues with
// one label wins. References are found through indexes by label built once
// per rebuild, so that a rebuild takes time in proportion to the records,
// not to their square.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudLinks.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "control/MTC.h"
#include "dialogs/ColorHandler.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/FirstIndexMap.h"
#include "model/RecordEdits.h"
#include "model/RecordIndex.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/WorkerThreads.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "startup/Globals.h"

int gnLastSubRef = 0;

namespace {

// The records of the production or of the second production.
struct tyLinkArrays {
  JixChunkedArray<tyCue>& cues;
  JixChunkedArray<tySub>& subs;
  JixChunkedArray<tyAud>& auds;
  int nLastCue;
  int nLastSub;
  int nLastAud;
};

tyLinkArrays primaryArrays() { return {aCue, aSub, aAud, gnLastCue, gnLastSub, gnLastAud}; }
tyLinkArrays secondArrays() {
  return {a2ndCue, a2ndSub, a2ndAud, gn2ndLastCue, gn2ndLastSub, gn2ndLastAud};
}

// A label with a number (a sub-cue number or reference number). The indexes
// view the labels in the records, which no step of a rebuild changes, so
// that building them copies no text.
struct tyLabelNo {
  std::string_view sLabel;
  int n;
  bool operator==(const tyLabelNo& o) const { return n == o.n && sLabel == o.sLabel; }
};
struct tyLabelNoHash {
  size_t operator()(const tyLabelNo& k) const {
    return std::hash<std::string_view>()(k.sLabel) ^ (static_cast<size_t>(k.n) * 0x9E3779B97F4A7C15ULL);
  }
};
using tyFirstByLabel = FirstIndexMap<std::string_view>;
using tyFirstByLabelNo = FirstIndexMap<tyLabelNo, tyLabelNoHash>;

// The first existing sub-cue of each key, for the references that need the
// type flags (read once the cues are derived). Each index is built at its
// first lookup: most relinks look up by reference number alone, the sub-cue
// numbers and the first audio-file sub-cue serving only references that
// have not been numbered yet. No step that looks up changes a key indexed,
// so an index built later holds what one built at the start would.
class tySubIndex {
public:
  explicit tySubIndex(const tyLinkArrays& p) : p_(p), subRef_(p.subs, p.nLastSub) {}
  int bySubNo(std::string_view sCue, int nSubNo) const {
    return numbers(subNo_, false, [](const tySub& s) { return s.nSubNo; }).find(tyLabelNo{sCue, nSubNo});
  }
  // The same among sub-cues that own items.
  int bySubNoWithAuds(std::string_view sCue, int nSubNo) const {
    return numbers(subNoWithAuds_, true, [](const tySub& s) { return s.nSubNo; }).find(tyLabelNo{sCue, nSubNo});
  }
  int bySubRef(std::string_view sCue, int nSubRef) const { return subRef_.find(sCue, nSubRef); }
  // Walks the sub-cues in turn, giving the index by reference number what
  // it needs of each as it passes.
  template <class Fn>
  void walkSubs(Fn fn) const {
    subRef_.walkSubs(fn);
  }
  // The first audio-file or video/image sub-cue of a cue label.
  int firstAorF(std::string_view sCue) const {
    if (!firstAorF_) {
      firstAorF_.emplace(static_cast<size_t>(p_.nLastSub));
      for (int j = 1; j <= p_.nLastSub; j++) {
        const tySub& s = p_.subs[j];
        if (s.bExists && s.bSubTypeAorF) firstAorF_->addFirst(s.sCue, j);
      }
    }
    return firstAorF_->find(sCue);
  }

private:
  // The index by cue label and the number nOf gives, of the existing
  // sub-cues (those that own items when bWithAuds), built when first asked.
  template <class F>
  const tyFirstByLabelNo& numbers(std::optional<tyFirstByLabelNo>& x, bool bWithAuds, F nOf) const {
    if (x) return *x;
    x.emplace(static_cast<size_t>(p_.nLastSub));
    for (int j = 1; j <= p_.nLastSub; j++) {
      const tySub& s = p_.subs[j];
      if (s.bExists && (!bWithAuds || s.bSubTypeHasAuds)) x->addFirst(tyLabelNo{s.sCue, nOf(s)}, j);
    }
    return *x;
  }

  const tyLinkArrays& p_;
  mutable std::optional<tyFirstByLabelNo> subNo_, subNoWithAuds_;
  const SubOfLabelRef subRef_;
  mutable std::optional<tyFirstByLabel> firstAorF_;
};

// The highest cue index below nBelow that is currently enabled and passes
// accept; -1 when there is none.
template <class F>
int previousEnabledCue(const tyLinkArrays& p, int nBelow, F accept) {
  const int nFrom = nBelow - 1 < p.nLastCue ? nBelow - 1 : p.nLastCue;
  for (int i = nFrom; i >= 1; i--)
    if (p.cues[i].bCueCurrentlyEnabled && accept(p.cues[i])) return i;
  return -1;
}

// A cue a "previous cue" stop, fade or release can act on: one that holds a
// sub-cue that plays or sends something.
bool holdsStoppableSub(const tyCue& c) {
  return c.bSubTypeA || c.bSubTypeE || c.bSubTypeF || c.bSubTypeI || c.bSubTypeK || c.bSubTypeM ||
         c.bSubTypeP || c.bSubTypeU;
}

void resolvePrevAutoStart(const tyLinkArrays& p, int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > p.nLastCue) return;
  tyCue& c = p.cues[pCuePtr];
  const int nPrev = previousEnabledCue(p, pCuePtr, [](const tyCue&) { return true; });
  c.nAutoActCuePtr = nPrev;
  if (nPrev > 0) copyLabel(c.sAutoActCue, p.cues[nPrev].sCue);
}

void resolvePrevSFR(const tyLinkArrays& p, int pSubPtr, int nRow) {
  if (pSubPtr < 1 || pSubPtr > p.nLastSub || nRow < 0 || nRow >= JIX_MAX_SFR) return;
  tySub& s = p.subs[pSubPtr];
  const int nPrev = previousEnabledCue(p, s.nCueIndex, holdsStoppableSub);
  s.nSFRCuePtr[nRow] = nPrev;
  if (nPrev < 0) return;
  // The row now stops the whole cue.
  copyLabel(s.sSFRCue[nRow], p.cues[nPrev].sCue);
  s.nSFRSubNo[nRow] = -1;
  s.nSFRSubPtr[nRow] = -1;
  s.nSFRSubRef[nRow] = -1;
}

// The cues the auto-starts follow; in the same walk of the cues their link
// fields start afresh, as the link sets are worked out after every other
// step of a relink and no step before them reads the fields.
void resolveAutoStartsAndClearCueLinks(const tyLinkArrays& p, const CueOfLabel& cueOf, bool bPrevKind) {
  for (int i = 1; i <= p.nLastCue; i++) {
    tyCue& c = p.cues[i];
    if (bPrevKind && c.nAutoActCueSelType == 1) {
      resolvePrevAutoStart(p, i);
    } else {
      c.nAutoActCuePtr = c.sAutoActCue.empty() ? -1 : cueOf.find(c.sAutoActCue);
    }
    c.nLinkedCueCount = 0;
    c.nLinkedToCuePtr = -1;
    c.nFirstLinkedCuePtr = -1;
  }
}

// Rebuilds every chain from the labels and numbers. A record joins the chain
// of the first owner that matches it, so that it is on one chain only even
// when two cues share a label; each chain keeps array order.
void relinkChains(const tyLinkArrays& p, const CueOfLabel& cueOf) {
  std::vector<int> lastSubOf(static_cast<size_t>(p.nLastCue) + 1, -1);
  for (int i = 1; i <= p.nLastCue; i++) p.cues[i].nFirstSubIndex = -1;
  for (int j = 1; j <= p.nLastSub; j++) {
    tySub& s = p.subs[j];
    if (!s.bExists) continue;
    const int i = cueOf.find(s.sCue);
    if (i < 0) {
      // A sub-cue of no cue (read outside one, or of a label no cue has)
      // is on no chain and links to nothing.
      s.nCueIndex = s.nPrevSubIndex = s.nNextSubIndex = -1;
      continue;
    }
    int& nPrev = lastSubOf[static_cast<size_t>(i)];
    s.nCueIndex = i;
    s.nPrevSubIndex = nPrev;
    s.nNextSubIndex = -1;
    if (nPrev < 0) p.cues[i].nFirstSubIndex = j;
    else p.subs[nPrev].nNextSubIndex = j;
    nPrev = j;
  }
  tyFirstByLabelNo subOf(static_cast<size_t>(p.nLastSub));
  for (int j = 1; j <= p.nLastSub; j++) {
    tySub& s = p.subs[j];
    if (!s.bExists) continue;
    s.nFirstAudIndex = -1;
    subOf.addFirst(tyLabelNo{s.sCue, s.nSubNo}, j);
  }
  std::vector<int> lastAudOf(static_cast<size_t>(p.nLastSub) + 1, -1);
  for (int k = 1; k <= p.nLastAud; k++) {
    tyAud& a = p.auds[k];
    if (!a.bExists) continue;
    const int j = subOf.find(tyLabelNo{a.sCue, a.nSubNo});
    if (j < 0) {
      a.nCueIndex = a.nSubIndex = a.nPrevAudIndex = a.nNextAudIndex = -1;
      continue;
    }
    tySub& s = p.subs[j];
    int& nPrev = lastAudOf[static_cast<size_t>(j)];
    a.nCueIndex = s.nCueIndex;
    a.nSubIndex = j;
    a.nPrevAudIndex = nPrev;
    a.nNextAudIndex = -1;
    if (nPrev < 0) s.nFirstAudIndex = k;
    else p.auds[nPrev].nNextAudIndex = k;
    nPrev = k;
  }
}

// Keeps the chains and sets the back links along them.
void refreshBackLinks(const tyLinkArrays& p) {
  for (int i = 1; i <= p.nLastCue; i++) {
    for (int j = p.cues[i].nFirstSubIndex; j > 0; j = p.subs[j].nNextSubIndex) {
      tySub& s = p.subs[j];
      s.nCueIndex = i;
      if (!s.bSubTypeHasAuds) continue;
      for (int k = s.nFirstAudIndex; k > 0; k = p.auds[k].nNextAudIndex) {
        p.auds[k].nCueIndex = i;
        p.auds[k].nSubIndex = j;
      }
    }
  }
}

// A level change's target: without a sub-cue number it aims at the first
// audio-file or video/image sub-cue of its target cue; without a reference
// number it takes that of the sub-cue its number names; from there on the
// reference number holds the target, whatever its number.
void resolveLevelChange(const tyLinkArrays& p, const tySubIndex& x, tySub& s) {
  if (s.nLCSubNo == -1) {
    const int t = x.firstAorF(s.sLCCue);
    if (t > 0) s.nLCSubNo = p.subs[t].nSubNo;
  }
  if (s.nLCSubRef == -1) {
    const int t = x.bySubNoWithAuds(s.sLCCue, s.nLCSubNo);
    if (t > 0) s.nLCSubRef = p.subs[t].nSubRef;
  }
  s.nLCCuePtr = s.nLCSubPtr = s.nLCAudPtr = -1;
  const int t = x.bySubRef(s.sLCCue, s.nLCSubRef);
  if (t < 0) return;
  const tySub& target = p.subs[t];
  s.nLCCuePtr = target.nCueIndex;
  s.nLCSubPtr = t;
  s.nLCAudPtr = target.nFirstAudIndex;
}

// A stop/fade/release row's sub-cue without a reference number takes that
// of the sub-cue its number names; a row without a sub-cue number has none.
void resolveSFRSubRefs(const tyLinkArrays& p, const tySubIndex& x, tySub& s) {
  for (int r = 0; r < JIX_MAX_SFR; r++) {
    if (s.nSFRSubNo[r] <= 0) {
      s.nSFRSubRef[r] = -1;
    } else if (s.nSFRSubRef[r] == -1) {
      const int t = x.bySubNo(s.sSFRCue[r], s.nSFRSubNo[r]);
      if (t > 0) s.nSFRSubRef[r] = p.subs[t].nSubRef;
    }
  }
}

// Kinds 11 ("prev") and 12 ("sel") name a particular cue; the other kinds
// choose their cues when the sub-cue runs.
constexpr int kSFRPrev = 11;
constexpr int kSFRSel = 12;

void resolveSFRTargets(const tyLinkArrays& p, const CueOfLabel& cueOf, bool bPrimary, int j) {
  tySub& s = p.subs[j];
  for (int r = 0; r < JIX_MAX_SFR; r++) {
    if (s.nSFRCueType[r] == kSFRPrev) {
      resolvePrevSFR(p, j, r);
      continue;
    }
    s.nSFRCuePtr[r] = -1;
    if (bPrimary) s.nSFRSubPtr[r] = -1;
    if (s.nSFRCueType[r] != kSFRSel || s.sSFRCue[r].empty()) continue;
    const int c = cueOf.find(s.sSFRCue[r]);
    s.nSFRCuePtr[r] = c;
    // The second production is read only for import: its rows need the cue alone.
    if (!bPrimary || c < 0 || s.nSFRSubNo[r] <= 0) continue;
    for (int t = p.cues[c].nFirstSubIndex; t > 0; t = p.subs[t].nNextSubIndex) {
      if (p.subs[t].nSubRef == s.nSFRSubRef[r]) {
        s.nSFRSubPtr[r] = t;
        break;
      }
    }
  }
}

// The item that holds a control send's MIDI file plays on the message's device.
void setMidiFileItemDevices(const tyLinkArrays& p, const tySub& s) {
  for (const tyCtrlSend& m : s.aCtrlSend) {
    if (m.nMidiFileAudPtr >= 0 && m.nMidiFileAudPtr <= p.nLastAud)
      p.auds[m.nMidiFileAudPtr].sLogicalDev[0] = m.sCMLogicalDev;
  }
}

// The references of the level changes and stop/fade/release rows and the
// devices of the control sends' MIDI files, in one walk of the sub-cues:
// each sub-cue's references are worked out from its own fields and from
// keys and links of other records that no step here changes (labels,
// numbers, reference numbers, chains, the cues' flags), so a sub-cue's come
// out as they would after every other sub-cue's. A MIDI file's item takes
// its send's device over the devices the item copies gave it. The walk that
// finds the sub-cues with references gives the index by reference number
// every sub-cue as it reads it, and the references are worked out after
// it, so that the sub-cues are read once. The same walk gives each existing
// sub-cue without a reference number the next one, in the order of the
// records, before the index notes it: no step of a relink before it reads
// the numbers.
void resolveSubReferences(const tyLinkArrays& p, const tySubIndex& x, const CueOfLabel& cueOf, bool bPrimary) {
  std::vector<int> aRows;
  x.walkSubs([&aRows](int j, tySub& s) {
    if (!s.bExists) return;
    if (s.nSubRef == -1) s.nSubRef = ++gnLastSubRef;
    if (s.bSubTypeL || s.bSubTypeS || s.bSubTypeM) aRows.push_back(j);
  });
  for (int j : aRows) {
    tySub& s = p.subs[j];
    if (s.bSubTypeL) resolveLevelChange(p, x, s);
    if (s.bSubTypeS) {
      if (bPrimary) resolveSFRSubRefs(p, x, s);
      resolveSFRTargets(p, cueOf, bPrimary, j);
    }
    if (s.bSubTypeM) setMidiFileItemDevices(p, s);
  }
}

// The items' link fields start afresh (the link sets are rebuilt after
// this); the items take their sub-cue's type and a playlist's devices.
void refreshLinkFieldsAndItemCopies(const tyLinkArrays& p) {
  for (int k = 1; k <= p.nLastAud; k++) {
    tyAud& a = p.auds[k];
    if (!a.bExists) continue;
    a.nLinkedAudCount = 0;
    a.nLinkedToAudPtr = -1;
    a.nFirstLinkedAudPtr = -1;
    if (a.nSubIndex < 1 || a.nSubIndex > p.nLastSub) continue;
    const tySub& s = p.subs[a.nSubIndex];
    copyItemTypeFlags(a, s);
    if (a.bAudTypeP)
      for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) a.sLogicalDev[d] = s.sPLLogicalDev[d];
  }
}

// The steps both productions share up to the derived sub-cue fields that the
// references need (type flags), then the references themselves. pOnlyCues
// derives those cues alone: the others' derived fields are as the last
// relink left them (see setCuePtrsAfterCueAdded).
void linkRecords(const tyLinkArrays& p, int bRelink, bool bPrimary, const std::vector<int>* pOnlyCues = nullptr) {
  // No step changes a cue's label, so one index serves them all. An edit
  // and its Undo end with the consistency check, which answers from the
  // production's kept index when the labels still hold: the relink keeps
  // it, and finds there the labels of the edit or of the Undo before.
  const CueOfLabel cueOf = bPrimary ? CueOfLabel(p.cues, p.nLastCue, productionLabelsKept(), CueOfLabel::Kept::Refresh)
                                    : CueOfLabel(p.cues, p.nLastCue);
  resolveAutoStartsAndClearCueLinks(p, cueOf, bPrimary);
  if (bRelink == 1) relinkChains(p, cueOf);
  else refreshBackLinks(p);
  if (pOnlyCues) {
    for (int i : *pOnlyCues) setDerivedCueFields(i, false);
  } else {
    for (int i = 1; i <= p.nLastCue; i++) {
      if (bPrimary) setDerivedCueFields(i, false);
      else setDerivedCueFields2(i, false);
    }
  }
  // After the derivation, which gives the sub-cues read from a file their
  // type flags; the steps below change none of the keys indexed, but for
  // the reference numbers the walk of the references hands out before the
  // index notes them.
  const tySubIndex subs(p);
  // The link fields and item copies are read by none of the references.
  refreshLinkFieldsAndItemCopies(p);
  resolveSubReferences(p, subs, cueOf, bPrimary);
}

}  // namespace

namespace {

// What a cue's derivation reads besides the cue's own records: the run mode
// and pre-open options, the colour scheme and the mixer choice, folded into
// one number.
uint64_t derivationInputs() {
  uint64_t h = 1469598103934665603ULL;
  const auto mix = [&h](int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ULL; };
  mix(grProd.nRunMode);
  mix(grProd.bPreOpenNonLinearCues);
  mix(grProd.bNoPreLoadVideoHotkeys);
  mix(gbUseSMS);
  mix(gbUseBASSMixer);
  for (const tyColorItem& c : grColorScheme.aColorItem) {
    mix(c.nBackColor);
    mix(c.nTextColor);
  }
  return h;
}

// What the last relinking ran on.
struct tyRelinkStamp {
  uint32_t nEdits = 0;
  uint32_t nEpoch = 0;
  int nLastCue = -1, nLastSub = -1, nLastAud = -1;
  uint64_t nDerivationInputs = 0;
  bool operator==(const tyRelinkStamp&) const = default;
};
tyRelinkStamp grLastRelink;
bool gbRelinked = false;

tyRelinkStamp relinkStampNow() {
  return {gnRecordEdits.load(std::memory_order_relaxed), gnCueRecordsEpoch.load(std::memory_order_relaxed),
          gnLastCue, gnLastSub, gnLastAud, derivationInputs()};
}

bool relinkedAndUnchanged() { return gbRelinked && relinkStampNow() == grLastRelink; }

// What the cues' derived fields and labels were last worked out on: the
// relink's stamp without the count of run-time changes (a cue's state, the
// cue to go), which the links read but no derivation does. Enabling or
// disabling a cue works out at once the one derived field that reads it.
struct tyDerivationStamp {
  uint32_t nEdits = 0;
  int nLastCue = -1, nLastSub = -1, nLastAud = -1;
  uint64_t nDerivationInputs = 0;
  bool operator==(const tyDerivationStamp&) const = default;
};
tyDerivationStamp grLastDerivation;

tyDerivationStamp derivationStampNow() {
  return {gnRecordEdits.load(std::memory_order_relaxed), gnLastCue, gnLastSub, gnLastAud, derivationInputs()};
}

bool gbLastRelinkShort = false;

// The counts alone, for the base an edit takes before it starts; the
// settings the derivation reads are compared when the relink decides, as
// no add, delete or Undo of them changes one.
bool derivationCountsUnchanged() {
  const tyDerivationStamp& d = grLastDerivation;
  return gbRelinked && gnRecordEdits.load(std::memory_order_relaxed) == d.nEdits && gnLastCue == d.nLastCue &&
         gnLastSub == d.nLastSub && gnLastAud == d.nLastAud;
}

bool derivationInputsUnchanged() { return derivationInputs() == grLastDerivation.nDerivationInputs; }

// The relink of the production; pOnlyCues derives and labels those cues
// alone (the flags setNonLinearCueFlags sets are part of the derivation).
void relinkPrimary(int bRelink, const std::vector<int>* pOnlyCues) {
  noteCueRecordsChanged();
  const tyLinkArrays p = primaryArrays();
  linkRecords(p, bRelink, true, pOnlyCues);
  for (int i = 1; i <= gnLastCue; i++) setLinksForCue(i);
  for (int i = 1; i <= gnLastCue; i++) setLinksForAudsWithinSubsForCue(i);
  // The cues' derivation has set their run-mode and pre-open flags.
  if (pOnlyCues) {
    for (int i : *pOnlyCues) setLabels(i);
  } else {
    for (int i = 1; i <= gnLastCue; i++) setLabels(i);
    setNonLinearCueFlags();
    setAnyMidiCue();  // a cue taken out may have held the last number
  }
  buildAudSetArray();
  // A cue added, taken out or moved changes which pictures another cue
  // follows at once (a cue that follows "the previous cue" most of all).
  setDelayHideInds();
  setGrdCuesRowNos();
  // The timecode cues are listed by their place, which an edit may change;
  // so are the cues whose run-time settings wait to be saved, and the cue
  // a grid click or a non-linear go-to set the Go to.
  loadArrayCueForMTC();
  if (followSaveSettingsToCues() && onMainThread()) buildSaveSettingsMenu();
  followGoCuesToCues();
  // Taken after the work, which itself raises the counts it reads.
  grLastRelink = relinkStampNow();
  grLastDerivation = derivationStampNow();
  gbRelinked = true;
}

// The new cue's sub-cues and items are the records appended since base, and
// only those.
bool onlyNewRecordsOf(int pCuePtr, const tyCueAddBase& base) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue || gnLastCue != base.nLastCue + 1) return false;
  int nSubs = 0, nAuds = 0;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    if (j <= base.nLastSub || j > gnLastSub || ++nSubs > gnLastSub - base.nLastSub) return false;
    if (!aSub[j].bSubTypeHasAuds) continue;
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
      if (k <= base.nLastAud || k > gnLastAud || ++nAuds > gnLastAud - base.nLastAud) return false;
  }
  return nSubs == gnLastSub - base.nLastSub && nAuds == gnLastAud - base.nLastAud;
}

}  // namespace

void setCuePtrsIfChanged() {
  if (relinkedAndUnchanged()) return;
  setCuePtrs(0);
}

int setCuePtrs(int bRelink) {
  // The control thread walks the links under the cue-list lock while cues
  // play: the editor's relink on the main thread rewrites them under it too.
  constexpr int kLockSite = 724;
  CueListLock lock(kLockSite);
  relinkPrimary(bRelink, nullptr);
  gbLastRelinkShort = false;
  return 0;
}

tyCueAddBase cueAddBase() { return {derivationCountsUnchanged(), gnLastCue, gnLastSub, gnLastAud}; }

bool setCuePtrsAfterCueAdded(int pCuePtr, const tyCueAddBase& base) {
  // A cue's derived fields and labels read its own records and the inputs
  // the stamp holds, never another cue's: with the records as the last
  // relink left them and only the new cue's records since, the cues already
  // there would get again what they have. The links are all worked out, as
  // the new cue moves the cues after it and can be what a reference names.
  const bool bShort = base.bRelinked && onlyNewRecordsOf(pCuePtr, base) && derivationInputsUnchanged();
  const std::vector<int> aNew{pCuePtr};
  relinkPrimary(0, bShort ? &aNew : nullptr);
  gbLastRelinkShort = bShort;
  return bShort;
}

bool setCuePtrsAfterWholeCues(const tyCueAddBase& base, const std::vector<int>& aOwnChanged) {
  // As after an add: a cue's derived fields and labels come from its own
  // records, wherever it stands, so a cue taken out or put back with all it
  // holds changes no other cue's. The records of a cue taken out stay in
  // their slots, no longer existing; a record appended since (a slot
  // reached again) makes the relink full.
  const bool bShort = base.bRelinked && gnLastSub == base.nLastSub && gnLastAud == base.nLastAud &&
                      std::all_of(aOwnChanged.begin(), aOwnChanged.end(), [](int i) { return i >= 1 && i <= gnLastCue; }) &&
                      derivationInputsUnchanged();
  relinkPrimary(0, bShort ? &aOwnChanged : nullptr);
  gbLastRelinkShort = bShort;
  return bShort;
}

bool setCuePtrsAfterCueRemoved(const tyCueAddBase& base) {
  if (gnLastCue == base.nLastCue - 1) return setCuePtrsAfterWholeCues(base, {});
  setCuePtrs(0);
  return false;
}

bool lastRelinkWasShort() { return gbLastRelinkShort; }

bool derivationCurrent() { return derivationCountsUnchanged() && derivationInputsUnchanged(); }

void keepDerivationCurrent() { grLastDerivation = derivationStampNow(); }

int setCuePtrs2nd(int bRelink) {
  const tyLinkArrays p = secondArrays();
  linkRecords(p, bRelink, false);
  for (int i = 1; i <= gn2ndLastCue; i++) set2ndLabels(i);
  return 0;
}

void setCuePtrForAutoStartPrevCueType(int pCuePtr) {
  resolvePrevAutoStart(primaryArrays(), pCuePtr);
}

void setCuePtrForSFRPrevCueType(int pSubPtr, int nRow) {
  resolvePrevSFR(primaryArrays(), pSubPtr, nRow);
}

void setCuePtrForSFRPrevCueType2(int pSubPtr, int nRow) {
  resolvePrevSFR(secondArrays(), pSubPtr, nRow);
}

void setCuePtrsForPrevCueRefs() {
  const tyLinkArrays p = primaryArrays();
  for (int i = 1; i <= p.nLastCue; i++)
    if (p.cues[i].nAutoActCueSelType == 1) resolvePrevAutoStart(p, i);
  for (int j = 1; j <= p.nLastSub; j++) {
    const tySub& s = p.subs[j];
    if (!s.bExists || !s.bSubTypeS) continue;
    for (int r = 0; r < JIX_MAX_SFR; r++)
      if (s.nSFRCueType[r] == kSFRPrev) resolvePrevSFR(p, j, r);
  }
}
