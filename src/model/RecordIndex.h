#pragma once
// Lookups of records by label or reference number for a pass that makes many
// of them while the keys it looks up by stay as they are: each index is
// built at its first lookup, in one walk of the records, and answers in one
// hash after that, so that a pass over a long production takes time in
// proportion to its records, not to their square. Each finds the record a
// walk from the first index finds: the first that matches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/CueCommon.h"
#include "model/FirstIndexMap.h"

// A label's bytes hashed one by one, which for labels a few letters long is
// less work than hashing them in words.
struct tyLabelHash {
  size_t operator()(std::string_view s) const;
};

// The first cue of each exact label among cues 1 to nLast, built on a copy
// of the labels that it keeps, so that one pass can answer from the index
// another pass built: refresh builds it again unless every label, and the
// number of cues, is the one copied. Whatever wrote the records between
// the two passes, it answers as an index built on them now would, and it
// never views a record's text.
class KeptCueLabels {
public:
  void refresh(const JixChunkedArray<tyCue>& cues, int nLast);
  // Whether it was built on these labels, every one as it is now.
  bool holds(const JixChunkedArray<tyCue>& cues, int nLast) const;
  // -1 when no cue has the label.
  int find(std::string_view sLabel) const { return index_.find(sLabel); }

private:
  std::string text_;            // the labels one after another
  std::vector<uint32_t> ends_;  // where each label ends in text_, cue 1 first
  FirstIndexMap<std::string_view, tyLabelHash> index_;  // views into text_
  bool bBuilt_ = false;
};

// This thread's kept index of the production's labels: the relink of an
// Undo leaves it on the labels it linked, and the consistency check that
// ends the Undo answers from it when the labels still hold.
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
  // Exact, with a kept index: at the first lookup, Refresh brings kept up to
  // the labels and answers from it; IfHolds answers from it only when it
  // holds, building an index of its own otherwise, without the copy.
  enum class Kept { Refresh, IfHolds };
  CueOfLabel(JixChunkedArray<tyCue>& cues, int nLastCue, KeptCueLabels& kept, Kept use)
      : cues_(cues), nLastCue_(nLastCue), match_(Match::Exact), kept_(&kept), keptUse_(use) {}
  // The cue, -1 when none has the label (or the label is empty, for AnyCase
  // as for getCuePtr).
  int find(std::string_view sLabel) const;

private:
  void build() const;
  JixChunkedArray<tyCue>& cues_;
  int nLastCue_;
  Match match_;
  KeptCueLabels* kept_ = nullptr;
  Kept keptUse_ = Kept::IfHolds;
  mutable bool bFromKept_ = false;
  // Labels compared with a-z taken as A-Z, hashed alike.
  struct tyAnyCaseHash {
    size_t operator()(std::string_view s) const;
  };
  struct tyAnyCaseEq {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // Both view the labels in the records.
  mutable FirstIndexMap<std::string_view, tyLabelHash> exact_;
  mutable FirstIndexMap<std::string_view, tyAnyCaseHash, tyAnyCaseEq> anyCase_;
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
  JixChunkedArray<tySub>& subs_;
  int nLastSub_;
  // The first sub-cue of each number, and by label and number the first of
  // those after it that share its number.
  mutable FirstIndexMap<int> firstOfRef_;
  mutable FirstIndexMap<tyKey, tyKeyHash> later_;
  mutable bool bBuilt_ = false;
};
