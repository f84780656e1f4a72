#include "model/RecordIndex.h"

#include <cstdint>
#include <functional>


int CueOfLabel::find(std::string_view sLabel) const {
  if (!bBuilt_) build();
  if (match_ == Match::AnyCase && sLabel.empty()) return -1;
  if (pCopy_) {
    const int i0 = match_ == Match::Exact ? pCopy_->find(sLabel) : pCopy_->findAnyCase(sLabel);
    return nOneCueDelta_ == 0 ? i0 : pastOneCue(sLabel, i0);
  }
  if (match_ == Match::Exact) return exact_.find(sLabel);
  return anyCase_.find(sLabel);
}

int CueOfLabel::pastOneCue(std::string_view sLabel, int i0) const {
  const int p = nOneCueAt_;
  if (i0 > 0 && i0 < p) return i0;
  if (nOneCueDelta_ > 0) {
    if (sameLabel(sLabel, sPutIn_)) return p;
    return i0 > 0 ? i0 + 1 : -1;
  }
  if (i0 != p) return i0 > p ? i0 - 1 : -1;
  // The cue taken out was the first of the label: the first after it is
  // looked for once, as every label it matches matches the same cues.
  if (nAfterTakenOut_ == -2) {
    nAfterTakenOut_ = -1;
    for (int i = p; i <= nLast_ && nAfterTakenOut_ < 0; i++)
      if (sameLabel(sLabel, cues_[i].sCue)) nAfterTakenOut_ = i;
  }
  return nAfterTakenOut_;
}

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A label's bytes, each as fold gives it, hashed one by one: for labels a
// few letters long less work than hashing them in words.
template <class Fold>
size_t labelHash(std::string_view s, Fold fold) {
  uint64_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ULL;
  return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

size_t tyAnyCaseLabelHash::operator()(std::string_view s) const { return labelHash(s, upperAscii); }

bool tyAnyCaseLabelEq::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

void CueOfLabel::build() const {
  // The records' own count bounds the walk, as getCuePtr's does.
  const int nLast = nLastCue_ < cues_.size() ? nLastCue_ : cues_.size() - 1;
  nLast_ = nLast;
  if (kept_ && keptUse_ == Kept::Refresh) kept_->refresh(cues_, nLast);
  bool bFromKept = kept_ && (keptUse_ == Kept::Refresh || kept_->takeHolding(cues_, nLast));
  for (int nDelta : {1, -1}) {
    if (bFromKept || !kept_) break;
    nOneCueAt_ = kept_->placeOfOneCue(cues_, nLast, nDelta);
    if (nOneCueAt_ <= 0) continue;
    nOneCueDelta_ = nDelta;
    if (nDelta > 0) sPutIn_ = cues_[nOneCueAt_].sCue;
    bFromKept = true;
  }
  if (bFromKept) pCopy_ = &kept_->current();
  bBuilt_ = true;
  if (bFromKept) return;
  if (match_ == Match::Exact) {
    exact_ = decltype(exact_)(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) exact_.addFirst(std::string_view(cues_[i].sCue), i);
  } else {
    anyCase_ = decltype(anyCase_)(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) anyCase_.addFirst(std::string_view(cues_[i].sCue), i);
  }
}

bool KeptCueLabels::tyCopy::holds(const JixChunkedArray<tyCue>& cues, int nLast) const {
  if (!bBuilt_ || ends_.size() != static_cast<size_t>(nLast > 0 ? nLast : 0)) return false;
  // The lengths first, the bytes only where they agree; the ends lie in the
  // text by construction.
  const char* pText = text_.data();
  uint32_t nStart = 0;
  for (int i = 1; i <= nLast; i++) {
    const std::string& sLabel = cues[i].sCue;
    const uint32_t nEnd = ends_[static_cast<size_t>(i - 1)];
    if (!sameLabelText(sLabel, std::string_view(pText + nStart, nEnd - nStart))) return false;
    nStart = nEnd;
  }
  return true;
}

KeptCueLabels::tyCopy& KeptCueLabels::tyCopy::operator=(const tyCopy& o) {
  if (this == &o) return *this;
  dropIndexes();
  text_ = o.text_;
  ends_ = o.ends_;
  bBuilt_ = o.bBuilt_;
  return *this;
}

void KeptCueLabels::tyCopy::dropIndexes() {
  exact_ = decltype(exact_)();
  anyCase_ = decltype(anyCase_)();
  bExact_ = bAnyCase_ = false;
}

int KeptCueLabels::tyCopy::placeOfOneCue(const JixChunkedArray<tyCue>& cues, int nLast, int nDelta) const {
  const int nKept = static_cast<int>(ends_.size());
  if (!bBuilt_ || nLast < 0 || nLast != nKept + nDelta) return 0;
  // The first place where the labels and the copy part, then the rest
  // compared one cue further on or back.
  const int nBoth = nLast < nKept ? nLast : nKept;
  int p = 1;
  while (p <= nBoth && sameLabelText(cues[p].sCue, label(static_cast<size_t>(p)))) p++;
  for (int i = nDelta > 0 ? p + 1 : p; i <= nLast; i++)
    if (!sameLabelText(cues[i].sCue, label(static_cast<size_t>(i - nDelta)))) return 0;
  return p;
}

void KeptCueLabels::tyCopy::build(const JixChunkedArray<tyCue>& cues, int nLast) {
  // The old indexes view the text about to be replaced: they go first.
  dropIndexes();
  const size_t nCues = static_cast<size_t>(nLast > 0 ? nLast : 0);
  size_t nText = 0;
  for (int i = 1; i <= nLast; i++) nText += cues[i].sCue.size();
  text_.clear();
  text_.reserve(nText);
  ends_.clear();
  ends_.reserve(nCues);
  for (int i = 1; i <= nLast; i++) {
    text_ += cues[i].sCue;
    ends_.push_back(static_cast<uint32_t>(text_.size()));
  }
  bBuilt_ = true;
}

namespace {

// Adds each label of a kept copy to an index, cue 1 first, the first of
// two labels alike kept.
template <class Index>
void indexLabels(Index& index, const std::string& sText, const std::vector<uint32_t>& ends) {
  index = Index(ends.size());
  uint32_t nStart = 0;
  for (size_t n = 0; n < ends.size(); n++) {
    index.addFirst(std::string_view(sText.data() + nStart, ends[n] - nStart), static_cast<int>(n) + 1);
    nStart = ends[n];
  }
}

}  // namespace

int KeptCueLabels::tyCopy::find(std::string_view sLabel) const {
  if (!bExact_) {
    indexLabels(exact_, text_, ends_);
    bExact_ = true;
  }
  return exact_.find(sLabel);
}

int KeptCueLabels::tyCopy::findAnyCase(std::string_view sLabel) const {
  if (!bAnyCase_) {
    indexLabels(anyCase_, text_, ends_);
    bAnyCase_ = true;
  }
  return anyCase_.find(sLabel);
}

bool KeptCueLabels::takeHolding(const JixChunkedArray<tyCue>& cues, int nLast) {
  for (int n : {nCurrent_, 1 - nCurrent_}) {
    if (!gens_[n].holds(cues, nLast)) continue;
    nCurrent_ = n;
    return true;
  }
  return false;
}

void KeptCueLabels::refresh(const JixChunkedArray<tyCue>& cues, int nLast) {
  if (takeHolding(cues, nLast)) return;
  // The copy made current longer ago gives way.
  nCurrent_ = 1 - nCurrent_;
  gens_[nCurrent_].build(cues, nLast);
}

size_t tyLabelHash::operator()(std::string_view s) const {
  return labelHash(s, [](char c) { return c; });
}

KeptCueLabels& productionLabelsKept() {
  thread_local KeptCueLabels kept;
  return kept;
}

int SubOfRef::find(int nSubRef) const {
  if (!bBuilt_) {
    const int nLast = gnLastSub < aSub.size() ? gnLastSub : aSub.size() - 1;
    m_ = FirstIndexMap<int>(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int j = 1; j <= nLast; j++)
      if (aSub[j].bExists) m_.addFirst(aSub[j].nSubRef, j);
    bBuilt_ = true;
  }
  return m_.find(nSubRef);
}

size_t SubOfLabelRef::tyKeyHash::operator()(const tyKey& k) const {
  return std::hash<std::string_view>()(k.sCue) ^ (static_cast<size_t>(k.nSubRef) * 0x9E3779B97F4A7C15ULL);
}

void SubOfLabelRef::build() const {
  const int nLast = lastSub();
  firstOfRef_ = FirstIndexMap<int>(static_cast<size_t>(nLast > 0 ? nLast : 0));
  const auto add = [this](int j, int nSubRef) {
    if (firstOfRef_.addFirst(nSubRef, j) >= 0) later_.addFirst(tyKey{subs_[j].sCue, nSubRef}, j);
  };
  if (bWalked_) {
    for (size_t n = 0; n < nNoted_; n++) add(noted_[n].first, noted_[n].second);
  } else {
    for (int j = 1; j <= nLast; j++)
      if (subs_[j].bExists) add(j, subs_[j].nSubRef);
  }
  bBuilt_ = true;
}

int SubOfLabelRef::find(std::string_view sCue, int nSubRef) const {
  if (!bBuilt_) build();
  // The first with the number is the first with both when its label is the
  // one asked for; otherwise the first with both is among those after it.
  const int j = firstOfRef_.find(nSubRef);
  if (j < 0) return -1;
  if (subs_[j].sCue == sCue) return j;
  return later_.find(tyKey{sCue, nSubRef});
}
