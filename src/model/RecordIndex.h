#pragma once
// Lookups of records by label or reference number for a pass that makes many
// of them while the keys it looks up by stay as they are: each index is
// built at its first lookup, in one walk of the records, and answers in one
// hash after that, so that a pass over a long production takes time in
// proportion to its records, not to their square. Each finds the record a
// walk from the first index finds: the first that matches.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CueCommon.h"
#include "model/FirstIndexMap.h"

// A label's bytes hashed one by one, which for labels a few letters long is
// less work than hashing them in words.
struct tyLabelHash {
  size_t operator()(std::string_view s) const;
};

// Two labels alike, compared in line: a label is a few letters long, and
// the library's compare is a call out of line for each of the thousands of
// labels a relink, repair or check compares. A text of 4 bytes or more is
// compared in words, the last word ending at the last byte (overlapping the
// one before it), so that every byte is compared and none past the end is
// read.
namespace labelword {
template <class W>
W at(const char* p) {
  W w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
}  // namespace labelword

inline bool sameLabelText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* pa = a.data();
  const char* pb = b.data();
  if (n >= 8) {
    for (size_t k = 0; k + 8 < n; k += 8)
      if (labelword::at<uint64_t>(pa + k) != labelword::at<uint64_t>(pb + k)) return false;
    return labelword::at<uint64_t>(pa + n - 8) == labelword::at<uint64_t>(pb + n - 8);
  }
  if (n >= 4)
    return labelword::at<uint32_t>(pa) == labelword::at<uint32_t>(pb) &&
           labelword::at<uint32_t>(pa + n - 4) == labelword::at<uint32_t>(pb + n - 4);
  for (size_t k = 0; k < n; k++)
    if (pa[k] != pb[k]) return false;
  return true;
}

// Writes a label into a record's copy of it only where the copy differs:
// nearly every copy a repair or relink reaches holds the label already, and
// comparing reads what copying would write.
inline void copyLabel(std::string& sCopy, const std::string& sLabel) {
  if (!sameLabelText(sCopy, sLabel)) sCopy = sLabel;
}

// Labels compared with a-z taken as A-Z, hashed alike.
struct tyAnyCaseLabelHash {
  size_t operator()(std::string_view s) const;
};
struct tyAnyCaseLabelEq {
  bool operator()(std::string_view a, std::string_view b) const;
};

// The first cue of each label among cues 1 to nLast, exactly and with a-z
// matching A-Z, built on a copy of the labels that it keeps, so that one
// pass can answer from the index another pass built. It keeps two copies,
// the labels an edit leaves and those its Undo puts back being the two a
// pass meets in turn: refresh makes current the copy that holds every
// label, and the number of cues, as they are now, and builds the older one
// again on them when neither does. Whatever wrote the records between two
// passes, it answers as an index built on them now would, and it never
// views a record's text. Each match is indexed at its first lookup.
class KeptCueLabels {
public:
  void refresh(const JixChunkedArray<tyCue>& cues, int nLast);
  // Whether the current copy was built on these labels, every one as it is now.
  bool holds(const JixChunkedArray<tyCue>& cues, int nLast) const { return gens_[nCurrent_].holds(cues, nLast); }
  // Makes current the copy built on these labels; false, with nothing
  // changed, when neither was.
  bool takeHolding(const JixChunkedArray<tyCue>& cues, int nLast);
  // Where the labels differ from the current copy's by one cue put in
  // (nDelta 1) or taken out (nDelta -1), everything before and after it as
  // it was: the cue's place, 0 when they differ otherwise.
  int placeOfOneCue(const JixChunkedArray<tyCue>& cues, int nLast, int nDelta) const {
    return gens_[nCurrent_].placeOfOneCue(cues, nLast, nDelta);
  }
  // From the current copy; -1 when no cue has the label.
  int find(std::string_view sLabel) const { return gens_[nCurrent_].find(sLabel); }
  int findAnyCase(std::string_view sLabel) const { return gens_[nCurrent_].findAnyCase(sLabel); }

  // One set of labels kept, with its indexes.
  class tyCopy {
  public:
    // A copy of a copy takes its labels and builds its indexes on its own
    // text when first asked, as the indexes view the text they were built on.
    tyCopy() = default;
    tyCopy(const tyCopy& o) : text_(o.text_), ends_(o.ends_), bBuilt_(o.bBuilt_) {}
    tyCopy& operator=(const tyCopy& o);
    bool holds(const JixChunkedArray<tyCue>& cues, int nLast) const;
    int placeOfOneCue(const JixChunkedArray<tyCue>& cues, int nLast, int nDelta) const;
    void build(const JixChunkedArray<tyCue>& cues, int nLast);
    int find(std::string_view sLabel) const;
    int findAnyCase(std::string_view sLabel) const;

  private:
    void dropIndexes();
    // Label n of the copy, 1 the first.
    std::string_view label(size_t n) const {
      const uint32_t nStart = n > 1 ? ends_[n - 2] : 0;
      return std::string_view(text_.data() + nStart, ends_[n - 1] - nStart);
    }
    std::string text_;            // the labels one after another
    std::vector<uint32_t> ends_;  // where each label ends in text_, cue 1 first
    // Both view text_, which no index outlives or sees moved: a copy is
    // built in place, its old indexes let go first.
    mutable FirstIndexMap<std::string_view, tyLabelHash> exact_;
    mutable FirstIndexMap<std::string_view, tyAnyCaseLabelHash, tyAnyCaseLabelEq> anyCase_;
    mutable bool bExact_ = false, bAnyCase_ = false;
    bool bBuilt_ = false;
  };
  // The current copy, which a pass answers from to its end, whichever copy
  // another pass makes current meanwhile.
  const tyCopy& current() const { return gens_[nCurrent_]; }

private:
  tyCopy gens_[2];
  int nCurrent_ = 0;
};

// This thread's kept index of the production's labels: the relinks leave
// it on the labels they linked, and the consistency check after them and
// the reference repair answer from it when the labels still hold.
KeptCueLabels& productionLabelsKept();

// The first cue of each label among cues 1 to nLastCue of an array. Exact
// compares the labels as they are; AnyCase as getCuePtr does, a letter a-z
// matching its capital.
class CueOfLabel {
public:
  enum class Match { Exact, AnyCase };
  CueOfLabel(JixChunkedArray<tyCue>& cues, int nLastCue, Match match = Match::Exact)
      : cues_(cues), nLastCue_(nLastCue), match_(match) {}
  // The production's cues.
  explicit CueOfLabel(Match match = Match::Exact) : CueOfLabel(aCue, gnLastCue, match) {}
  // With a kept index: at the first lookup, Refresh brings kept up to the
  // labels and answers from it; IfHolds answers from it when one of its
  // copies holds, or when the labels are those of its current copy with one
  // cue put in or taken out (as at an edit's reference repair), building an
  // index of its own otherwise, without a copy.
  enum class Kept { Refresh, IfHolds };
  CueOfLabel(JixChunkedArray<tyCue>& cues, int nLastCue, KeptCueLabels& kept, Kept use, Match match = Match::Exact)
      : cues_(cues), nLastCue_(nLastCue), match_(match), kept_(&kept), keptUse_(use) {}
  // The cue, -1 when none has the label (or the label is empty, for AnyCase
  // as for getCuePtr).
  int find(std::string_view sLabel) const;

private:
  void build() const;
  bool sameLabel(std::string_view a, std::string_view b) const {
    return match_ == Match::Exact ? a == b : tyAnyCaseLabelEq()(a, b);
  }
  // The kept copy's first cue of the label i0, taken to the labels as they
  // are: one cue put in or taken out at nOneCueAt_ moves the cues after it.
  int pastOneCue(std::string_view sLabel, int i0) const;
  JixChunkedArray<tyCue>& cues_;
  int nLastCue_;
  Match match_;
  KeptCueLabels* kept_ = nullptr;
  Kept keptUse_ = Kept::IfHolds;
  mutable const KeptCueLabels::tyCopy* pCopy_ = nullptr;  // the kept copy answered from
  mutable int nLast_ = 0;
  // The kept copy answers with one cue put in (nOneCueDelta_ 1) or taken
  // out (-1) at nOneCueAt_; the label put in; the first cue at or after the
  // place that matches the cue taken out, -2 until it is looked for.
  mutable int nOneCueAt_ = 0, nOneCueDelta_ = 0;
  mutable std::string sPutIn_;
  mutable int nAfterTakenOut_ = -2;
  // Both view the labels in the records.
  mutable FirstIndexMap<std::string_view, tyLabelHash> exact_;
  mutable FirstIndexMap<std::string_view, tyAnyCaseLabelHash, tyAnyCaseLabelEq> anyCase_;
  mutable bool bBuilt_ = false;
};

// The first existing sub-cue of the production with each reference number,
// as getSubPtrForSubRef finds it.
class SubOfRef {
public:
  // -1 when no existing sub-cue has the number.
  int find(int nSubRef) const;

private:
  mutable FirstIndexMap<int> m_;
  mutable bool bBuilt_ = false;
};

// The first existing sub-cue of each cue label and reference number among
// sub-cues 1 to nLastSub of an array. Reference numbers are handed out one
// by one, so that nearly every number is one sub-cue's: the index is by the
// number alone, and only the sub-cues whose number an earlier one has are
// indexed by label as well, so that building it hashes almost no label.
class SubOfLabelRef {
public:
  SubOfLabelRef(JixChunkedArray<tySub>& subs, int nLastSub) : subs_(subs), nLastSub_(nLastSub) {}
  // The production's sub-cues.
  SubOfLabelRef() : SubOfLabelRef(aSub, gnLastSub) {}
  // -1 when no existing sub-cue has both.
  int find(std::string_view sCue, int nSubRef) const;
  // Calls fn(j, record) for sub-cues 1 to nLastSub in turn, those that no
  // longer exist too, noting what the index needs of each as fn leaves it,
  // so that a pass that walks the sub-cues anyway has the index built at
  // its first lookup after the walk without reading every sub-cue again.
  // fn may give its sub-cue a reference number, and changes no other
  // sub-cue's existence, label or number; a lookup during the walk builds
  // the index as without one.
  template <class Fn>
  void walkSubs(Fn fn) const {
    const int nLast = lastSub();
    const bool bNote = !bBuilt_;
    bWalked_ = false;
    if (bNote) noted_.resize(static_cast<size_t>(nLast > 0 ? nLast : 0));
    // A lookup during the walk builds the index without the notes, and
    // leaves them where they are.
    std::pair<int, int>* pNote = noted_.data();
    size_t n = 0;
    for (int j = 1; j <= nLast; j++) {
      tySub& s = subs_[j];
      fn(j, s);
      if (bNote && s.bExists) pNote[n++] = {j, s.nSubRef};
    }
    nNoted_ = n;
    bWalked_ = bNote;
  }

private:
  struct tyKey {
    std::string_view sCue;
    int nSubRef;
    bool operator==(const tyKey& o) const { return nSubRef == o.nSubRef && sCue == o.sCue; }
  };
  struct tyKeyHash {
    size_t operator()(const tyKey& k) const;
  };
  void build() const;
  int lastSub() const { return nLastSub_ < subs_.size() ? nLastSub_ : subs_.size() - 1; }
  JixChunkedArray<tySub>& subs_;
  int nLastSub_;
  // Whether a walk noted every sub-cue, and the index and reference number
  // of each existing one, the first nNoted_.
  mutable bool bWalked_ = false;
  mutable std::vector<std::pair<int, int>> noted_;
  mutable size_t nNoted_ = 0;
  // The first sub-cue of each number, and by label and number the first of
  // those after it that share its number.
  mutable FirstIndexMap<int> firstOfRef_;
  mutable FirstIndexMap<tyKey, tyKeyHash> later_;
  mutable bool bBuilt_ = false;
};
